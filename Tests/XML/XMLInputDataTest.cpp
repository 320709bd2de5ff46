/*
 * Checks how input becomes lines and how a document's encoding is found before it is read. The
 * line tests feed text or raw bytes through a stream into a line iterator and compare texts and
 * line numbers. The input data tests build an object from a byte string, a ready stream or a URL,
 * look at the detected filetype, then open its stream with or without the byte order mark. The
 * opened stream has one read position, so the order of opens and reads matters.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "IO/FileSystemShell_y.h"
#include "Text/TextTestSupport.h"
#include "Text/UTFUnknown_y.h"
#include "XML/XMLInputData_y.h"

namespace {

// Walks the iterator to its end and checks on each step that line numbers run from 1 without a
// gap. LastLine receives the number reported once the iterator is done, which stays at the last
// line: 3 for "x\ny\nz", not 4.
std::vector<String> Lines(const String& Text, Integer* LastLine = nullptr) {
  const Ref<IyLineIterator> L = New<CyInputStreamLineIterator>(New<CyStringBufferedInputStream>(Text));
  std::vector<String> R;
  for (; !L->getIsDone(); L->Next()) {
    EXPECT_EQ(L->getCurrentLine(), Integer(R.size() + 1));
    EXPECT_TRUE(L->getMustParseCurrent());
    EXPECT_FALSE(L->getIsLastLine());
    R.push_back(L->getCurrentText());
  }
  if (LastLine) *LastLine = L->getCurrentLine();
  return R;
}

}  // namespace

TEST(InputStreamLineIteratorTest, SplitsAtEveryKindOfBreak) {
  using V = std::vector<String>;
  EXPECT_EQ(Lines(u""), V{u""});
  EXPECT_EQ(Lines(u"a\nb"), (V{u"a", u"b"}));
  EXPECT_EQ(Lines(u"a\r\nb"), (V{u"a", u"b"}));
  EXPECT_EQ(Lines(u"a\rb"), (V{u"a", u"b"}));
  EXPECT_EQ(Lines(u"a\n"), (V{u"a", u""}));
  // "\r\n" is one break but "\n\r" is two, hence the empty line between "b" and "c".
  EXPECT_EQ(Lines(u"a\r\n\r\nb\n\rc"), (V{u"a", u"", u"b", u"", u"c"}));
  // The length is given because a conversion from the bare literal would stop at the zero
  // character, which counts as a break here.
  EXPECT_EQ(Lines(String(u"a\0b", 3)), (V{u"a", u"b"}));
  Integer Last = 0;
  Lines(u"x\ny\nz", &Last);
  EXPECT_EQ(Last, 3);
}

// A stream that gives its bytes in reads of an odd size, so code units
// arrive split between two reads; a last odd byte is dropped.
TEST(InputStreamLineIteratorTest, CodeUnitsSplitBetweenReadsAreJoined) {
  struct TyDribble final : CyObject, virtual IyInputStream {
    std::string Bytes;
    size_t At = 0, Step;
    TyDribble(std::string B, size_t S) : Bytes(std::move(B)), Step(S) {}
    Int64 Read(void* P, Int64 Count) override {
      // Returns 0 once the bytes are used up, which is how the reader learns of the end.
      const size_t N = std::min({Step, size_t(Count), Bytes.size() - At});
      std::memcpy(P, Bytes.data() + At, N);
      At += N;
      return Int64(N);
    }
  };
  const String Text = u"\u00E9t\u00E9\n\u65E5\u672C";
  // Two bytes for each UTF-16 code unit, in the byte order of the machine.
  std::string Bytes(reinterpret_cast<const char*>(Text.data()), Text.size() * 2);
  // The text is 6 units, or 12 bytes. Step 1 cuts each unit, step 3 can end reads inside one
  // (after bytes 3 and 9), and 16384 can deliver all in one read.
  for (const std::string& B : {Bytes, Bytes + "x"})
    for (size_t Step : {1, 3, 16384}) {
      const Ref<IyLineIterator> L = New<CyInputStreamLineIterator>(New<TyDribble>(B, Step));
      EXPECT_EQ(String(L->getCurrentText()), u"\u00E9t\u00E9") << Step;
      L->Next();
      EXPECT_EQ(String(L->getCurrentText()), u"\u65E5\u672C") << Step << " " << B.size();
      L->Next();
      EXPECT_TRUE(L->getIsDone());
    }
}

TEST(XMLInputDataTest, AnsiStringWithUTF8MarkOpensWithAndWithoutIt) {
  const Ref<IyXMLInputData> D = New<CyXMLInputDataFromAnsiString>("\xEF\xBB\xBF<root/>");
  EXPECT_TRUE(D->getFiletype()->getBOM());
  EXPECT_EQ(D->getFiletype()->getEncoding()->getName(), u"UTF-8");
  EXPECT_EQ(D->getFiletype()->getID(), idXML);
  EXPECT_EQ(D->getFiletype()->getURL()->getToStr(), PlaceholderFileURL()->getToStr());
  // The second round proves that opening rewinds: the first round left the position behind "<",
  // yet the next read gives 0xEF again.
  for (int Twice = 0; Twice < 2; ++Twice) {
    const Ref<IyRewindableInputStream> S1 = D->OpenRewindableInputStream();
    char B[4] = {};
    ASSERT_EQ(S1->Read(B, 1), 1);
    EXPECT_EQ(uint8_t(B[0]), 0xEF);
    const Ref<IyRewindableInputStream> S2 = D->OpenRewindableInputStreamAndSkipBOM();
    // Both opens return the same object, so the second one also moves the position seen through
    // S1.
    EXPECT_EQ(S1.get(), S2.get());
    ASSERT_EQ(S2->Read(B, 1), 1);
    EXPECT_EQ(B[0], '<');
  }
  // A document declared UTF-16 without its mark cannot be detected.
  EXPECT_EQ(MessageOf<QuillException>([] {
              std::string Bytes;
              // Each ASCII character followed by a zero byte is UTF-16LE, here without the leading
              // FF FE.
              for (char C : std::string("<?xml version='1.0' encoding='UTF-16'?>")) Bytes += std::string{C, '\0'};
              New<CyXMLInputDataFromAnsiString>(Bytes);
            }),
            u"Mandatory BOM (Byte Order Mark) is missing.");
}

TEST(XMLInputDataTest, MarkThatDisagreesWithTheFiletypeIsAnAssertion) {
  // The filetype promises a UTF-16LE mark, FF FE, but the stream holds the single byte FF.
  const auto Filetype = New<CyFiletype>(New<CyURL>(u"file:///a.xml"), true, idXML, true, UTF16LEEncoding());
  const Ref<IyXMLInputData> D =
      New<CyXMLInputDataFromRewindableInputStream>(Filetype, New<CyAnsiStringRewindableInputStream>("\xFF"));
  EXPECT_THROW(D->OpenRewindableInputStreamAndSkipBOM(), EAssertionFailed);
}

TEST(XMLInputDataTest, FromURLOpensThroughTheFileSystemsAndDetects) {
  RegisterLocalFileSystems();
  char Folder[] = "/tmp/tavrix-inputdata-XXXXXX";
  ASSERT_NE(::mkdtemp(Folder), nullptr);
  const std::string Path = std::string(Folder) + "/g.dtd";
  std::string Bytes = "\xFE\xFF";
  for (char C : std::string("<?xml encoding='UTF-16BE'?><!ELEMENT a ANY>")) Bytes += std::string{'\0', C};
  // The temporary stream is destroyed at the end of the statement, so the bytes are written out
  // before the file is opened below.
  std::ofstream(Path, std::ios::binary) << Bytes;

  const Ref<IyXMLInputData> D = New<CyXMLInputDataFromURL>(New<CyURL>(ASCIIToChar("file://" + Path)));
  EXPECT_EQ(D->getFiletype()->getID(), idDTD);
  EXPECT_TRUE(D->getFiletype()->getBOM());
  EXPECT_EQ(D->getFiletype()->getEncoding()->getName(), u"UTF-16BE");
  char B[2] = {};
  ASSERT_EQ(D->OpenRewindableInputStreamAndSkipBOM()->Read(B, 2), 2);
  // The length is explicit because the first byte after the mark is zero: "<" in UTF-16BE is 00
  // 3C.
  EXPECT_EQ(std::string(B, 2), std::string("\0<", 2));

  ::unlink(Path.c_str());
  ::rmdir(Folder);
  // Opening failures pass through.
  EXPECT_THROW(New<CyXMLInputDataFromURL>(New<CyURL>(ASCIIToChar("file://" + Path))), QuillException);
}
