// Grammar generation with Trang in the Java host: samples with XML Schema
// instance attributes, two inputs, an unsaved editor's text, a warning that
// fails the conversion and keeps the earlier grammar file, and no copy or
// aside file left behind after success or failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ValidatorSupport.h"
#include "IO/Folders_y.h"
#include "Support/TempFolder.h"
#include "Sync/TrangProcessor_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/Files_xI.h"
#include "XMLProcessor/XMLCatalog_y.h"

namespace {

std::string TrangRead(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

std::string TrangReasons(const Ref<IyXMLErrs>& E) {
  std::string R;
  for (Integer I = 0; E && I < E->getCount(); ++I) R += CharToUTF8Lenient(E->getXMLErr(I)->getReason()) + "\n";
  return R;
}

class TrangProcessorTest : public ::testing::Test {
 protected:
  String Write(const std::string& Name, const std::string& Text) { return WriteValidatedFile(Dir, Name, Text); }
  Ref<IyURLs> Inputs(std::initializer_list<std::string> Names) {
    Ref<IyURLs> URLs = New<CyURLs>();
    for (const std::string& N : Names) URLs->Insert(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / N).string())));
    return URLs;
  }
  Ref<IyPath> Output(const std::string& Name) { return New<CyPath>(UTF8ToCharStrict((Dir / Name).string())); }
  // Everything left in the private Trang folder and in the test's folder
  // that the test did not write itself.
  std::vector<std::string> Leftovers(const std::vector<std::string>& Expected) {
    std::vector<std::string> Names;
    for (const auto& E : std::filesystem::directory_iterator(CharToUTF8Lenient(UserTrangPath(true))))
      Names.push_back("Trang/" + E.path().filename().string());
    for (const auto& E : std::filesystem::directory_iterator(Dir.Path())) {
      const std::string N = E.path().filename().string();
      if (std::find(Expected.begin(), Expected.end(), N) == Expected.end()) Names.push_back(N);
    }
    return Names;
  }
  TyTempFolder Dir;
  TyTempFolder Cache;
  TyScopedEnv CacheHome{"XDG_CACHE_HOME", Cache.String()};
};

// Two samples, the first with a schema-location hint across two lines: the
// schema knows the elements of both and nothing of the hint.
TEST_F(TrangProcessorTest, TwoSamplesGiveOneSchemaWithoutInstanceAttributes) {
  Write("a.xml",
        "<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:schemaLocation='urn:a\n"
        "  old.xsd' n='1'><a/></r>");
  Write("b.xml", "<r n='2'><b/></r>");
  Ref<IyXMLErrs> E;
  ASSERT_TRUE(
      TrangProcessorInstance()->Convert(u"xml", Inputs({"a.xml", "b.xml"}), u"xsd", Output("r.xsd"), nullptr, E))
      << TrangReasons(E);
  EXPECT_FALSE(E);
  const std::string XSD = TrangRead(Dir / "r.xsd");
  EXPECT_NE(XSD.find("name=\"a\""), std::string::npos) << XSD;
  EXPECT_NE(XSD.find("name=\"b\""), std::string::npos) << XSD;
  EXPECT_NE(XSD.find("name=\"n\""), std::string::npos) << XSD;
  EXPECT_EQ(XSD.find("xsi:"), std::string::npos) << XSD;
  EXPECT_EQ(XSD.find("XMLSchema-instance"), std::string::npos) << XSD;
  EXPECT_EQ(Leftovers({"a.xml", "b.xml", "r.xsd"}), std::vector<std::string>());
}

// Without an output path the main document goes to the stream; the text
// converted is the open editor's, not the file's.
TEST_F(TrangProcessorTest, AnUnsavedEditorIsConvertedIntoAStream) {
  class TyEditor final : public TxObject, public virtual IxOpenDocuments {
   public:
    explicit TyEditor(String URL) : _URL(std::move(URL)) {}
    bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
      if (URL->getToStr() != _URL) return false;
      Data = New<CyXMLInputDataFromURL>(
          URL,
          New<CyXMLInputDataFromAnsiString>(AnsiString("<edited><unsaved/></edited>"))->OpenRewindableInputStream());
      return true;
    }
    bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
      return OpenXMLInputData(URL, Data);
    }
    bool OpenXOMInputTree(const Ref<IyURL>&, Ref<IyXOMInputTree>&) override { return false; }

   private:
    String _URL;
  };
  SetOpenDocumentsInstance(New<TyEditor>(Write("e.xml", "<stored/>")));
  AnsiString RNC;
  Ref<IyXMLErrs> E;
  bool OK;
  {
    Ref<IyOutputStream> S = New<CyAnsiStringOutputStream>(RNC);
    OK = TrangProcessorInstance()->Convert(u"xml", Inputs({"e.xml"}), u"rnc", nullptr, S, E);
    FinishIfFinishable(S);
  }
  SetOpenDocumentsInstance(nullptr);
  ASSERT_TRUE(OK) << TrangReasons(E);
  EXPECT_NE(RNC.find("element edited"), std::string::npos) << RNC;
  EXPECT_NE(RNC.find("element unsaved"), std::string::npos) << RNC;
  EXPECT_EQ(RNC.find("stored"), std::string::npos) << RNC;
  EXPECT_EQ(Leftovers({"e.xml"}), std::vector<std::string>());
}

// A warning alone fails the conversion: it comes back as the list, named
// after the output file, and the grammar file from before stays as it was.
TEST_F(TrangProcessorTest, AWarningFailsAndKeepsTheEarlierGrammar) {
  Write("g.rnc", "element r { attribute n { xsd:integer } }\n");
  std::ofstream(Dir / "g.dtd") << "<!-- earlier -->";
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(TrangProcessorInstance()->Convert(u"rnc", Inputs({"g.rnc"}), u"dtd", Output("g.dtd"), nullptr, E));
  ASSERT_TRUE(E);
  ASSERT_EQ(E->getCount(), 1) << TrangReasons(E);
  EXPECT_EQ(E->getXMLErr(0)->getSeverity(), errWarning);
  EXPECT_NE(TrangReasons(E).find("integer"), std::string::npos) << TrangReasons(E);
  EXPECT_EQ(E->getDescription(), u"g.dtd");
  EXPECT_EQ(TrangRead(Dir / "g.dtd"), "<!-- earlier -->");
  EXPECT_EQ(Leftovers({"g.rnc", "g.dtd"}), std::vector<std::string>());
}

// The same grammar converted without a warning replaces the earlier file.
TEST_F(TrangProcessorTest, ASuccessReplacesTheEarlierGrammar) {
  Write("g.rnc", "element r { attribute n { text } }\n");
  std::ofstream(Dir / "g.dtd") << "<!-- earlier -->";
  Ref<IyXMLErrs> E;
  ASSERT_TRUE(TrangProcessorInstance()->Convert(u"rnc", Inputs({"g.rnc"}), u"dtd", Output("g.dtd"), nullptr, E))
      << TrangReasons(E);
  EXPECT_NE(TrangRead(Dir / "g.dtd").find("<!ATTLIST r"), std::string::npos) << TrangRead(Dir / "g.dtd");
  EXPECT_EQ(Leftovers({"g.rnc", "g.dtd"}), std::vector<std::string>());
}

// A sample whose DOCTYPE names its DTD by a public identifier and an
// address nobody serves: the DTD is read where the catalogs map the
// identifier (the entity it declares is known), and nothing is fetched. A
// DTD that cannot be read fails the conversion with its address.
TEST_F(TrangProcessorTest, ASamplesDTDIsReadThroughTheCatalogs) {
  std::filesystem::create_directories(Dir / "dtd");
  Write("dtd/r.dtd", "<!ELEMENT r (#PCDATA)><!ENTITY e 'from the catalog'>");
  const String Catalog = Write("catalog.xml",
                               "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>"
                               "<public publicId='-//T//DTD R//EN' uri='dtd/r.dtd'/></catalog>");
  Write("a.xml", "<!DOCTYPE r PUBLIC '-//T//DTD R//EN' 'http://127.0.0.1:1/r.dtd'><r>&e;</r>");
  Write("b.xml", "<!DOCTYPE r SYSTEM 'http://127.0.0.1:1/unserved.dtd'><r/>");
  ReloadXMLCatalogInstance({Catalog});
  Ref<IyXMLErrs> A, B;
  const bool Converted =
      TrangProcessorInstance()->Convert(u"xml", Inputs({"a.xml"}), u"xsd", Output("a.xsd"), nullptr, A);
  const bool Unread = TrangProcessorInstance()->Convert(u"xml", Inputs({"b.xml"}), u"xsd", Output("b.xsd"), nullptr, B);
  SetXMLCatalogInstance(nullptr);
  EXPECT_TRUE(Converted) << TrangReasons(A);
  EXPECT_NE(TrangRead(Dir / "a.xsd").find("name=\"r\""), std::string::npos) << TrangRead(Dir / "a.xsd");
  EXPECT_FALSE(Unread);
  EXPECT_NE(TrangReasons(B).find("127.0.0.1:1/unserved.dtd"), std::string::npos) << TrangReasons(B);
}

// A sample that cannot be read raises before the converter runs; an
// ill-formed one is the converter's error. Neither leaves a copy.
TEST_F(TrangProcessorTest, FailuresLeaveNoCopy) {
  Write("ok.xml", "<r/>");
  Write("bad.xml", "<r><unclosed></r>");
  Ref<IyXMLErrs> E;
  EXPECT_THROW(TrangProcessorInstance()->Convert(u"xml", Inputs({"ok.xml", "zz-missing.xml"}), u"xsd",
                                                 Output("out.xsd"), nullptr, E),
               Exception);
  EXPECT_FALSE(
      TrangProcessorInstance()->Convert(u"xml", Inputs({"ok.xml", "bad.xml"}), u"xsd", Output("out.xsd"), nullptr, E));
  ASSERT_TRUE(E);
  EXPECT_GE(E->getCount(), 1);
  EXPECT_EQ(Leftovers({"ok.xml", "bad.xml"}), std::vector<std::string>());
}

}  // namespace
