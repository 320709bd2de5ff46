// The filter strings of the open and save dialogs: one entry per kind, the
// per-use lists in order, and the forms a dialog splits into pairs.
#include <gtest/gtest.h>

#include "Dialogs/FileFilter_y.h"
#include "System/Utf_y.h"

namespace {

// The filter split at "|" into (description, pattern) pairs.
std::vector<std::pair<String, String>> FilterPairs(const String& Filter) {
  std::vector<String> Parts;
  size_t Start = 0;
  for (size_t Bar; (Bar = Filter.find(u'|', Start)) != String::npos; Start = Bar + 1)
    Parts.push_back(Filter.substr(Start, Bar - Start));
  Parts.push_back(Filter.substr(Start));
  std::vector<std::pair<String, String>> Pairs;
  for (size_t I = 0; I + 1 < Parts.size(); I += 2) Pairs.emplace_back(Parts[I], Parts[I + 1]);
  EXPECT_EQ(Parts.size() % 2, 0u) << "odd number of parts";
  return Pairs;
}

TEST(FileFilter, OneKindGivesItsEntry) {
  const struct {
    StringView Kind;
    StringView Entry;
  } Cases[] = {
      {u"*", u"All Files|*.*"},
      {u"{EXE}", u"Executable Files (*.bat;*.cmd;*.com;*.exe;*.pif)|*.bat;*.cmd;*.com;*.exe;*.pif"},
      {u".xml", u"XML File (*.xml)|*.xml"},
      {u".dtd", u"Document Type Definition (*.dtd)|*.dtd"},
      {u".rnc", u"Relax NC Schema (*.rnc)|*.rnc"},
      {u".sch", u"Schematron (*.sch)|*.sch"},
      {u".xsl", u"XSLT Stylesheet (*.xsl)|*.xsl"},
      {u".xslt", u"XSLT Stylesheet (*.xslt)|*.xslt"},
      {u".txt", u"Text (*.txt)|*.txt"},
      {u".csv", u"CSV file (*.csv)|*.csv"},
      // Known kinds are matched case-sensitively: the upper-case form is a
      // generic extension.
      {u".XML", u"XML file (*.XML)|*.XML"},
      // The extension is what follows the last dot.
      {u"name.tar.gz", u"GZ file (*.gz)|*.gz"},
      {u"archive.xsd", u"XML Schema (*.xsd)|*.xsd"},
      // No dot, no entry; "**" is not the all-files kind.
      {u"xml", u""},
      {u"**", u""},
      {u"", u""},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(CyFileFilter::GetFilter(C.Kind), C.Entry) << "kind " << CharToUTF8Lenient(C.Kind);
}

TEST(FileFilter, ListsJoinTheirEntriesInOrder) {
  EXPECT_EQ(CyFileFilter::GetFilters(std::vector<String>{}), u"");
  EXPECT_EQ(CyFileFilter::GetFilters({u".csv", u"*"}), u"CSV file (*.csv)|*.csv|All Files|*.*");
  // A bar goes only between entries of a non-empty result: a leading kind
  // without an entry leaves no stray bar.
  EXPECT_EQ(CyFileFilter::GetFilters({u"noext", u"*"}), u"All Files|*.*");

  const auto Project = FilterPairs(CyFileFilter::GetFilter_Project());
  ASSERT_EQ(Project.size(), 1u);
  EXPECT_EQ(Project[0], std::make_pair(String(u"Tavrix Project (*.vxprj)"), String(u"*.vxprj")));

  const auto Any = FilterPairs(CyFileFilter::GetFilter_LoadFromAnyPath());
  ASSERT_EQ(Any.size(), 10u);
  EXPECT_EQ(Any.front().second, u"*.xml");
  EXPECT_EQ(Any[7].second, u"*.xslt");
  EXPECT_EQ(Any.back(), std::make_pair(String(u"All Files"), String(u"*.*")));
}

TEST(FileFilter, EachUseOffersItsKinds) {
  const auto Patterns = [](const String& Filter) {
    String Joined;
    for (const auto& [Description, Pattern] : FilterPairs(Filter)) Joined += Pattern + u" ";
    return Joined;
  };
  const struct {
    String Filter;
    StringView Patterns;
  } Cases[] = {
      {CyFileFilter::GetFilter_ExecutableFiles(), u"*.bat;*.cmd;*.com;*.exe;*.pif *.* "},
      {CyFileFilter::GetFilter_Framework(), u"*.rnc *.rng *.xsd *.* "},
      {CyFileFilter::GetFilter_ImportCSVChooseFileDialog(), u"*.csv *.* "},
      {CyFileFilter::GetFilter_ImportExcelChooseFileDialog(), u"*.xls *.xlsx *.* "},
      {CyFileFilter::GetFilter_SchemaChooserDialog(true, true), u"*.dtd *.rnc *.rng *.xsd *.* "},
      {CyFileFilter::GetFilter_SchemaChooserDialog(true, false), u"*.dtd *.rng *.xsd *.* "},
      {CyFileFilter::GetFilter_SchemaChooserDialog(false, true), u"*.rnc *.rng *.xsd *.* "},
      {CyFileFilter::GetFilter_SchemaChooserDialog(false, false), u"*.rng *.xsd *.* "},
      {CyFileFilter::GetFilter_XMLCatalogsDialog(), u"*.* "},
      {CyFileFilter::GetFilter_XSLTransformation_XMLFile(), u"*.xml *.* "},
      {CyFileFilter::GetFilter_XSLTransformation_XSLTStylesheet(), u"*.xsl *.xslt *.* "},
  };
  for (const auto& C : Cases) EXPECT_EQ(Patterns(C.Filter), C.Patterns) << CharToUTF8Lenient(C.Filter);
}

}  // namespace
