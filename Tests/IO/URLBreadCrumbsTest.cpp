// URL breadcrumbs: remote URLs by their folders (a server with user and
// folders, escaped names, a kept file name) and a local folder by the
// shell namespace's names.
#include <gtest/gtest.h>

#include <filesystem>

#include "IO/URLBreadCrumbs_y.h"

namespace {

struct TyCrumbRow {
  const char16_t* URL;
  std::vector<String> Names, URLs;
};

TEST(URLBreadCrumbs, RemoteURLsByTheirFolders) {
  const std::vector<TyCrumbRow> Rows = {
      {u"ftps://joe@example.org/a/b/",
       {u"ftps://example.org/", u"a", u"b"},
       {u"ftps://joe@example.org/", u"ftps://joe@example.org/a/", u"ftps://joe@example.org/a/b/"}},
      {u"ftp://example.org/my%20docs/x/",
       {u"ftp://example.org/", u"my docs", u"x"},
       {u"ftp://example.org/", u"ftp://example.org/my%20docs/", u"ftp://example.org/my%20docs/x/"}},
      {u"sftp://example.org:2222/a/file.xml",
       {u"sftp://example.org/", u"a"},
       {u"sftp://example.org:2222/", u"sftp://example.org:2222/a/file.xml"}},
  };
  for (const TyCrumbRow& R : Rows) {
    TyArrayOfString Names, URLs;
    CyURLBreadCrumbs::GetNamesAndURLs(New<CyURL>(R.URL), Names, URLs);
    EXPECT_EQ(Names, R.Names) << std::string(R.URL, R.URL + std::char_traits<char16_t>::length(R.URL)).size();
    EXPECT_EQ(URLs, R.URLs);
  }
}

TEST(URLBreadCrumbs, ALocalFolderByTheShellNames) {
  const auto Dir = std::filesystem::temp_directory_path() / "crumbs-test" / "inner";
  std::filesystem::create_directories(Dir);
  const std::string Path = Dir.string() + "/";
  const String URL = u"file://" + String(Path.begin(), Path.end());
  TyArrayOfString Names, URLs;
  CyURLBreadCrumbs::GetNamesAndURLs(New<CyURL>(URL), Names, URLs);
  ASSERT_GE(Names.size(), 2u);
  EXPECT_EQ(Names.size(), URLs.size());
  EXPECT_EQ(Names.back(), u"inner");
  EXPECT_EQ(URLs.back(), URL);
  EXPECT_EQ(Names[Names.size() - 2], u"crumbs-test");
  std::filesystem::remove_all(Dir.parent_path());
  // A folder that does not exist: the failure passes to the caller.
  EXPECT_ANY_THROW(CyURLBreadCrumbs::GetNamesAndURLs(New<CyURL>(URL + u"gone/"), Names, URLs));
}

}  // namespace
