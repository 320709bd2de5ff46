// The file a transformation result is written to: its extension by output
// method or detected kind, the temporary name "[a.xsl.output].html", the
// scenario's save location, and a failed write that keeps the file that was
// there.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "IO/RewindableInputSource_y.h"
#include "Support/TempFolder.h"
#include "Sync/XSLTOutput_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"

namespace {

std::string OutRead(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

Ref<IyFiletype> KindOf(const std::string& Result) {
  return CyFiletypeDetector::DetectInEncodedFull(New<CyRewindableInputSource>(
      PlaceholderFileURL(), false, New<CyAnsiStringRewindableInputStream>(Result), StringView()));
}

// The extensions come from /etc/mime.types ("text/xml" has none there, so
// the fallback applies).
TEST(XSLTOutputTest, TheExtensionFollowsTheMethodThenTheKind) {
  struct TyCase {
    const char* Method;
    std::string Result;
    const char16_t* Extension;
  } Cases[] = {
      {"html", "<r/>", u".html"},
      {"json", "<r/>", u".json"},
      {"text", "<r/>", u".txt"},
      {"xml", "<r/>", u".xml"},
      // An XML result with an HTML root is HTML; a result detected as
      // HTML itself is no XML result.
      {"xml", "<?xml version='1.0'?><html><body/></html>", u".html"},
      {"xml", "<html><body/></html>", u".xml"},
      // No method, or one of another case: by the kind of the result.
      {"", "<r/>", u".xml"},
      {"", "<html><body/></html>", u".html"},
      {"HTML", "<r/>", u".xml"},
      {"", "plain words", u".txt"},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Method) + " " + C.Result);
    EXPECT_EQ(XSLTOutputExtension(KindOf(C.Result), UTF8ToCharStrict(C.Method)), C.Extension);
  }
  // A binary result: a neutral extension unless the method names one.
  const Ref<IyFiletype> Binary = CyFiletypeDetector::Binary(PlaceholderFileURL());
  EXPECT_EQ(XSLTOutputExtension(Binary, u""), u".bin");
  EXPECT_EQ(XSLTOutputExtension(Binary, u"saxon:base64Binary"), u".bin");
  EXPECT_EQ(XSLTOutputExtension(Binary, u"text"), u".txt");
}

class XSLTOutputFileTest : public ::testing::Test {
 protected:
  String URLOf(const std::string& Name) { return UTF8ToCharStrict("file://" + (Dir / Name).string()); }
  TyTempFolder Dir;
  TyTempFolder Temp;
  TyScopedEnv TempHome{"TMPDIR", Temp.String()};
};

// Without a save location the result goes to the temporary folder under the
// stylesheet's name.
TEST_F(XSLTOutputFileTest, AnUnsavedResultGoesToTheTemporaryFolder) {
  String OutputURL = URLOf("a.xsl");
  Ref<IyFiletype> Filetype;
  XSLTOutputFileName(u"html", false, OutputURL, New<CyAnsiStringRewindableInputStream>(AnsiString("<p>x</p>")),
                     Filetype);
  EXPECT_EQ(OutputURL, UTF8ToCharStrict("file://" + Temp.String() + "/%5Ba.xsl.output%5D.html"));
  EXPECT_EQ(OutRead(Temp / "[a.xsl.output].html"), "<p>x</p>");
  EXPECT_EQ(Filetype->getID(), idXML);
}

TEST_F(XSLTOutputFileTest, ASavedResultReplacesTheFileAtTheSaveLocation) {
  std::ofstream(Dir / "out.txt") << "earlier";
  String OutputURL = URLOf("out.txt");
  Ref<IyFiletype> Filetype;
  XSLTOutputFileName(u"text", true, OutputURL, New<CyAnsiStringRewindableInputStream>(AnsiString("new result")),
                     Filetype);
  EXPECT_EQ(OutputURL, URLOf("out.txt"));
  EXPECT_EQ(OutRead(Dir / "out.txt"), "new result");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

// A result whose reading fails half-way through the write (as a full disk
// fails it): the error passes on and the file at the save location keeps
// what it held.
TEST_F(XSLTOutputFileTest, AFailedWriteKeepsTheSaveLocation) {
  // Fails once more than Limit bytes were read since the last rewind; the
  // kind detection reads only the result's head.
  class TyFailingResult final : public CyObject, public virtual IyRewindableInputStream {
   public:
    explicit TyFailingResult(AnsiString Text) : _Text(std::move(Text)) {}
    Int64 Read(void* P, Int64 Count) override {
      if (_At > Limit) throw QuillException(u"No space left on device.");
      const Int64 N = std::min<Int64>(Count, Int64(_Text.size()) - _At);
      if (N <= 0) return 0;
      std::memcpy(P, _Text.data() + _At, size_t(N));
      _At += N;
      return N;
    }
    void Rewind() override { _At = 0; }

   private:
    const Int64 Limit = 2500000;
    AnsiString _Text;
    Int64 _At = 0;
  };
  std::ofstream(Dir / "out.xml") << "<earlier/>";
  String OutputURL = URLOf("out.xml");
  Ref<IyFiletype> Filetype;
  EXPECT_THROW(XSLTOutputFileName(u"xml", true, OutputURL,
                                  New<TyFailingResult>("<r>" + std::string(3000000, 'a') + "</r>"), Filetype),
               Exception);
  EXPECT_EQ(OutRead(Dir / "out.xml"), "<earlier/>");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1);
}

}  // namespace
