// New-document templates: the built-in ones the program ships, groups over
// template folders, and documents made from them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "IO/Folders_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XML/Filetype_y.h"
#include "XMLProcessor/Templates_y.h"

namespace {

// Checks template groups from two sides: the shipped list from CreateApplicationTemplates, walked
// entry by entry, and a CyTemplateGroupFolder over a temporary folder that the test fills itself.
// Entries come from getCount and getTemplates, and are queried as a file or a group before their
// path, type or children are read. The helpers convert between String and UTF-8, write files with
// their parent folders, and collect a group's names in its own order.
std::string TemplatesU8(StringView S) { return CharToUTF8Lenient(S); }
String TemplatesU(const std::string& S) { return UTF8ToCharStrict(S); }

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read by the next one.
void Write(const std::filesystem::path& P, const std::string& Text) {
  std::filesystem::create_directories(P.parent_path());
  std::ofstream(P, std::ios::binary) << Text;
}

std::vector<std::string> Names(const Ref<IyTemplateGroup>& G) {
  std::vector<std::string> R;
  for (Integer I = 0; I < G->getCount(); ++I) R.push_back(TemplatesU8(G->getTemplates(I)->getName()));
  return R;
}

// Every built-in template is shipped, its icon is that of its detected
// type, and a document made from it holds the template's text.
TEST(Templates, TheBuiltInTemplatesAreShippedAndOpen) {
  const TyApplicationTemplates T = CreateApplicationTemplates();
  const Ref<IyTemplateGroup> G = T.FiletypeTemplates;
  // The count includes the separators: 19 entries less the 5 counted below leave 14 templates that
  // are opened.
  ASSERT_EQ(G->getCount(), 19);
  Integer Separators = 0;
  for (Integer I = 0; I < G->getCount(); ++I) {
    const Ref<IyTemplateFile> F = QueryOrRaise<IyTemplateFile>(G->getTemplates(I));
    SCOPED_TRACE(TemplatesU8(F->getName()));
    // An entry without a name is a separator. It still answers as a template file, but has no path
    // to open, so the loop must leave before the file checks.
    if (F->getName().empty()) {
      ++Separators;
      EXPECT_EQ(F->getPath(), u"");
      EXPECT_EQ(F->getURL(), u"");
      EXPECT_EQ(F->getFiletype(), -1);
      continue;
    }
    // With a start position of 0, rfind can match only at the very beginning, so 0 means the path
    // starts with the folder.
    EXPECT_EQ(F->getPath().rfind(AppFiletypesPath(), 0), 0u);
    ASSERT_TRUE(std::filesystem::is_regular_file(TemplatesU8(F->getPath())));
    const Ref<IyFiletype> Detected = CyFiletypeDetector::DetectInEncodedFull(Ref<IyURL>(New<CyURL>(F->getURL())));
    EXPECT_EQ(Detected->getImageIndex(), F->getFiletype());
    const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
    String Error;
    EXPECT_TRUE(D->LoadURL__PARALLEL__(New<CyURL>(F->getURL()), Error, nullptr)) << TemplatesU8(Error);
  }
  EXPECT_EQ(Separators, 5);
  EXPECT_EQ(G->getTemplates(2)->getName(), u"");
  const Ref<IyTemplateFile> First = QueryOrRaise<IyTemplateFile>(G->getTemplates(0));
  EXPECT_EQ(First->getName(), u"XML File");
  // The URL form escapes the spaces, while the name and path keep them.
  EXPECT_NE(TemplatesU8(First->getURL()).find("XML%20File/XML%20File.xml"), std::string::npos)
      << TemplatesU8(First->getURL());
  EXPECT_EQ(T.NewFileTemplate->getPath(), AppFiletypesPath() + u"File");
  EXPECT_TRUE(std::filesystem::is_regular_file(TemplatesU8(T.NewFileTemplate->getPath())));
  EXPECT_THROW(G->getTemplates(19), EAssertionFailed);
}

TEST(Templates, AFolderGroupListsFilesAndFoldersByName) {
  TyTempFolder Dir;
  const std::filesystem::path Root = Dir / "Templates";
  Write(Root / "b.xml", "<b/>");
  Write(Root / "A.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  Write(Root / "c" / "d.txt", "plain text");
  Write(Root / "x.xml", "<x/>");
  // The file x.xml and this empty folder share the name x, and the expected lists hold x once.
  std::filesystem::create_directories(Root / "x");
  Write(Root / "locked.xml", "<l/>");
  chmod((Root / "locked.xml").c_str(), 0);

  const Ref<IyTemplateGroup> G = New<CyTemplateGroupFolder>(TemplatesU(Root.string() + "/"));
  EXPECT_EQ(G->getName(), u"Templates");
  EXPECT_EQ(Names(G), (std::vector<std::string>{"A", "b", "c", "locked", "x"}));
  const Ref<IyTemplateFile> A = QueryOrRaise<IyTemplateFile>(G->getTemplates(0));
  EXPECT_EQ(A->getFiletype(), 5);
  EXPECT_EQ(TemplatesU8(A->getPath()), (Root / "A.xsl").string());
  const Ref<IyTemplateGroup> C = QueryOrRaise<IyTemplateGroup>(G->getTemplates(2));
  EXPECT_EQ(C->getName(), u"c");
  ASSERT_EQ(Names(C), (std::vector<std::string>{"d"}));
  EXPECT_EQ(QueryOrRaise<IyTemplateFile>(C->getTemplates(0))->getFiletype(), 2);
  // Unreadable (unless the tests run as root): listed without an icon.
  if (geteuid() != 0) {
    EXPECT_EQ(QueryOrRaise<IyTemplateFile>(G->getTemplates(3))->getFiletype(), -1);
  }

  Write(Root / "a.json", "{}");
  G->Refresh();
  // Names that differ only in case stay separate entries: A comes from A.xsl and a from a.json.
  EXPECT_EQ(Names(G), (std::vector<std::string>{"A", "a", "b", "c", "locked", "x"}));
  EXPECT_LT(G->getTemplates(0)->CompareToObject(G->getTemplates(1)), 0);
  // A folder that does not exist gives an empty group and no exception.
  EXPECT_EQ(New<CyTemplateGroupFolder>(TemplatesU((Dir / "none").string() + "/"))->getCount(), 0);
}

}  // namespace
