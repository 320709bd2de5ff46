// Icons and type names of files and folders from the installed icon theme
// and MIME database.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "Platform/Gui/Gdi_y.h"
#include "Platform/ShellIcons/ShellIcons.h"
#include "System/Utf_y.h"

namespace {
class ShellIcons : public ::testing::Test {
 protected:
  void SetUp() override { RegisterShellIcons(); }
  void TearDown() override { UnregisterShellIcons(); }
  static IShellInfoProvider& Shell() { return ShellInfoProvider(); }
  // The drawn picture's opaque pixel count and its pixels.
  static std::vector<uint32_t> Picture(Integer Index, Integer Size) {
    TyShellIcons& Icons = dynamic_cast<TyShellIcons&>(Shell());
    return Icons.Render(Index, Size, Size, Size);
  }
  static size_t Opaque(const std::vector<uint32_t>& P) {
    size_t N = 0;
    for (uint32_t V : P) N += (V >> 24) > 0x80 ? 1 : 0;
    return N;
  }
};

TEST_F(ShellIcons, FileTypesByNameGiveTheirIconsAndTypeNames) {
  TyShellIcons& Icons = dynamic_cast<TyShellIcons&>(Shell());
  const Integer Xml = Shell().FileImageIndex(u".xml", false);
  EXPECT_GT(Xml, 0);
  EXPECT_EQ(Shell().FileImageIndex(u".XML", true), Xml) << "globs ignore case; files have one picture";
  // The type's icon, the generic icon the database gives it, the generic
  // file icon.
  EXPECT_EQ(Icons.IconNames(Xml), (std::vector<String>{u"application-xml", u"text-html", u"text-x-generic"}));
  EXPECT_EQ(Shell().FileTypeName(u".xml"), u"XML document");
  const Integer Png = Shell().FileImageIndex(u".png", false);
  EXPECT_EQ(Icons.IconNames(Png), (std::vector<String>{u"image-png", u"image-x-generic", u"text-x-generic"}));
  EXPECT_EQ(Shell().FileTypeName(u".png"), u"PNG image");
  // A name the database does not know: the generic file icon.
  const Integer Unknown = Shell().FileImageIndex(u".zq9", false);
  EXPECT_EQ(Icons.IconNames(Unknown).back(), u"text-x-generic");
  EXPECT_EQ(Shell().FileImageIndex(u"", false), Unknown);
  EXPECT_FALSE(Shell().FileTypeName(u".zq9").empty());
  // Folders: their own pictures and the directory type's name.
  EXPECT_NE(Shell().FolderImageIndex(false), Shell().FolderImageIndex(true));
  EXPECT_EQ(Shell().FolderTypeName(), u"folder");
}

TEST_F(ShellIcons, ThePictureIsTheFirstIconTheThemeHas) {
  const std::vector<uint32_t> Xml = Picture(Shell().FileImageIndex(u".xml", false), 32);
  const std::vector<uint32_t> Png = Picture(Shell().FileImageIndex(u".png", false), 32);
  const std::vector<uint32_t> Unknown = Picture(Shell().FileImageIndex(u".zq9", false), 32);
  const std::vector<uint32_t> Folder = Picture(Shell().FolderImageIndex(false), 32);
  for (const auto* P : {&Xml, &Png, &Unknown, &Folder}) {
    ASSERT_EQ(P->size(), 32u * 32u);
    EXPECT_GT(Opaque(*P), 100u) << "a visible icon";
  }
  EXPECT_NE(Png, Unknown) << "the image type's generic icon, not the generic file";
  EXPECT_NE(Folder, Unknown);
  // Scaled into the rectangle asked; an index it does not have: nothing.
  TyShellIcons& Icons = dynamic_cast<TyShellIcons&>(Shell());
  EXPECT_EQ(Icons.Render(Shell().FolderImageIndex(false), 48, 20, 10).size(), 200u);
  EXPECT_TRUE(Icons.Render(0, 16, 16, 16).empty());
  EXPECT_TRUE(Icons.Render(100000, 16, 16, 16).empty());
}

TEST_F(ShellIcons, ItemsOnDiskByWhatTheyAre) {
  const std::string Home = std::getenv("HOME") ? std::getenv("HOME") : "/root";
  const Integer Folder = Shell().FolderImageIndex(false);
  EXPECT_EQ(Shell().ItemImageIndex(u"/tmp", false), Folder);
  EXPECT_NE(Shell().ItemImageIndex(UTF8ToCharStrict(Home), false), Folder);
  EXPECT_NE(Shell().ItemImageIndex(u"/", false), Folder);
  EXPECT_EQ(Shell().ItemImageIndex(u"/no/such/file.xml", false), Shell().FileImageIndex(u".xml", false));
  EXPECT_EQ(Shell().ItemImageIndex(u"/etc/hostname", false), Shell().FileImageIndex(u"", false));
  EXPECT_EQ(Shell().ItemDisplayName(u"/tmp/a b.xml"), u"a b.xml");
  EXPECT_EQ(Shell().ItemDisplayName(DesktopShellPath), u"Desktop");
  // Both icons from one look: the open folder icon only for plain folders
  // (and names that are no path), one icon for everything else.
  const Integer Open = Shell().FolderImageIndex(true);
  ASSERT_NE(Open, Folder);
  const Integer Xml = Shell().FileImageIndex(u".xml", false);
  const Integer HomeIcon = Shell().ItemImageIndex(UTF8ToCharStrict(Home), false);
  const struct {
    String Item;
    Integer Normal, Selected;
  } Cases[] = {{u"/tmp", Folder, Open},
               {u"relative", Folder, Open},
               {u"/no/such/file.xml", Xml, Xml},
               {UTF8ToCharStrict(Home), HomeIcon, HomeIcon}};
  for (const auto& C : Cases) {
    Integer Normal = -1, Selected = -1;
    Shell().ItemImageIndexes(C.Item, Normal, Selected);
    EXPECT_EQ(Normal, C.Normal) << CharToUTF8Lenient(C.Item);
    EXPECT_EQ(Selected, C.Selected) << CharToUTF8Lenient(C.Item);
    EXPECT_EQ(Shell().ItemImageIndex(C.Item, true), C.Selected) << CharToUTF8Lenient(C.Item);
  }
  // An item known to be a file takes, without a look at it, the icons
  // its look gives.
  char T[] = "/tmp/tavrix-icons-XXXXXX";
  ASSERT_TRUE(::mkdtemp(T));
  for (const char* Name : {"a.xml", "b.tar.gz", "none", ".hidden", "trailing.", "UPPER.XML", "f\xe3\x83\x95.txt"}) {
    const std::string Path = std::string(T) + "/" + Name;
    FILE* F = std::fopen(Path.c_str(), "w");
    ASSERT_TRUE(F);
    std::fclose(F);
    Integer Normal = -1, Selected = -1, LookNormal = -2, LookSelected = -2;
    Shell().FileItemImageIndexes(UTF8ToCharStrict(Path), Normal, Selected);
    Shell().ItemImageIndexes(UTF8ToCharStrict(Path), LookNormal, LookSelected);
    EXPECT_EQ(Normal, LookNormal) << Name;
    EXPECT_EQ(Selected, LookSelected) << Name;
    ::unlink(Path.c_str());
  }
  ::rmdir(T);
  // A file's icon is its extension's, asked again from the kept index.
  EXPECT_EQ(Shell().FileImageIndex(u".xml", false), Shell().FileImageIndex(u".xml", true));
}

TEST_F(ShellIcons, UnregisteringRestoresTheHeadlessDefault) {
  UnregisterShellIcons();
  EXPECT_EQ(ShellInfoProvider().FileImageIndex(u".xml", false), 0);
  EXPECT_EQ(SetSystemImageSource(nullptr), nullptr);
  RegisterShellIcons();
}
}  // namespace
