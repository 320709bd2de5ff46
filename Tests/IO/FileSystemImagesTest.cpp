/*
 * Checks how files are classified by extension, how icons and type names are cached, how links and
 * shortcut files lead to URLs, and what the file system tracer answers. The cache test puts a
 * recording provider in place of the shell and compares the questions that reach it with those
 * asked of the cache. The link tests build real files, folders and links in a fresh folder under
 * /tmp and compare the resolved URLs as text, where "(nil)" means that there was nothing to
 * resolve.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "IO/FileSystemImages_y.h"
#include "IO/FileSystemTracer30_y.h"
#include "IO/FiletypeByFileExt_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/ShellInfo_y.h"
#include "IO/TestFileSystem.h"
#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"

namespace {

// The extension is lower-cased before the lookup and its dot belongs to the key, so ".PNG" is
// found and "png" is not.
TEST(FiletypeByFileExt, TablesByLowerCasedExtension) {
  RegisterTestFileSystems();
  EXPECT_TRUE(CyFiletypeByFileExt::IsBinaryByFileExt(u".PNG"));
  EXPECT_TRUE(CyFiletypeByFileExt::IsBinaryByFileExt(u".ds_store"));
  EXPECT_FALSE(CyFiletypeByFileExt::IsBinaryByFileExt(u"png"));
  EXPECT_FALSE(CyFiletypeByFileExt::IsBinaryByFileExt(u".xml"));
  // The longest extension of the tables, in any case; one character more is
  // none of them.
  EXPECT_TRUE(CyFiletypeByFileExt::IsJSONByFileExt(u".Sublime_SESSION"));
  // ".sublime_session" has 16 characters and this one has 17. It must not match by its first 16.
  EXPECT_FALSE(CyFiletypeByFileExt::IsJSONByFileExt(u".sublime_sessions"));
  EXPECT_FALSE(CyFiletypeByFileExt::IsJSONByFileExt(u""));
  EXPECT_TRUE(CyFiletypeByFileExt::IsDTD(u"http://server/schema.MOD"));
  EXPECT_TRUE(CyFiletypeByFileExt::IsDTDByFileExt(u".ent"));
  EXPECT_TRUE(CyFiletypeByFileExt::IsJSON(u"file:///home/settings.sublime-theme"));
  EXPECT_TRUE(CyFiletypeByFileExt::IsJSON(Ref<IyURL>(New<CyURL>(u"file:///a.JSON5"))));
  // The URL forms read the extension escaped, as stored.
  EXPECT_FALSE(CyFiletypeByFileExt::IsJSON(u"file:///a.j%C3%A9son"));
  // A URL without an extension belongs to no table.
  EXPECT_FALSE(CyFiletypeByFileExt::IsRelaxNCSchema(u"file:///home/schema"));
  EXPECT_TRUE(CyFiletypeByFileExt::IsRelaxNCSchema(Ref<IyURL>(New<CyURL>(u"file:///s.rnc"))));
  // The ending alone is not enough: this URN ends in ".png" and still does not count as binary.
  EXPECT_FALSE(CyFiletypeByFileExt::IsBinary(u"urn:x:y.png"));
  EXPECT_TRUE(CyFiletypeByFileExt::IsBinary(Ref<IyURL>(New<CyURL>(u"http://server/a.zip"))));
}

// Records every question and answers with numbers that tell them apart.
class RecordingShellInfo : public IShellInfoProvider {
 public:
  // Installs itself on construction and puts the previous provider back on destruction. Nested
  // recorders therefore have to go in reverse order, or a provider that no longer exists would be
  // reinstated.
  RecordingShellInfo() { _Previous = SetShellInfoProvider(this); }
  ~RecordingShellInfo() override { SetShellInfoProvider(_Previous); }

  // The length of the extension, plus 100 for the selected state: ".xml" gives 4 or 104, so a
  // mixed-up state shows in the number.
  Integer FileImageIndex(StringView FileExt, bool Selected) override {
    Calls.push_back(u"icon " + String(FileExt) + (Selected ? u" open" : u""));
    return static_cast<Integer>(FileExt.size()) + (Selected ? 100 : 0);
  }
  String FileTypeName(StringView FileExt) override {
    Calls.push_back(u"type " + String(FileExt));
    return u"Type of " + String(FileExt);
  }
  Integer FolderImageIndex(bool Selected) override {
    Calls.push_back(Selected ? u"folder icon open" : u"folder icon");
    return Selected ? 4 : 3;
  }
  String FolderTypeName() override {
    Calls.push_back(u"folder type");
    return u"Folder";
  }
  // The selected state is neither recorded nor answered, so this recorder can't show whether it
  // was passed on correctly.
  Integer ItemImageIndex(StringView ItemPath, bool) override {
    Calls.push_back(u"item icon " + String(ItemPath));
    return 7;
  }
  String ItemDisplayName(StringView ItemPath) override {
    Calls.push_back(u"item name " + String(ItemPath));
    return u"Name of " + String(ItemPath);
  }

  // Public, so that a test can clear it between steps and see only the questions that follow.
  std::vector<String> Calls;

 private:
  IShellInfoProvider* _Previous;
};

TEST(FileSystemImages, CachesPerExtensionAndState) {
  // Has to exist before the images object, whose constructor already asks the three folder
  // questions.
  RecordingShellInfo Shell;
  Ref<IyFileSystemImages> Images = New<CyFileSystemImages>();
  EXPECT_EQ(Shell.Calls, (std::vector<String>{u"folder icon", u"folder icon open", u"folder type"}));
  EXPECT_EQ(Images->GetFolderImageIndex(false), 3);
  EXPECT_EQ(Images->GetFolderImageIndex(true), 4);
  EXPECT_EQ(Images->GetFolderTypeName(), u"Folder");
  // Drops the folder questions, so that the next comparison covers files only.
  Shell.Calls.clear();

  EXPECT_EQ(Images->GetFileImageIndex(u".xml", false), 4);
  EXPECT_EQ(Images->GetFileImageIndex(u".xml", false), 4);
  EXPECT_EQ(Images->GetFileImageIndex(u".xml", true), 104);
  EXPECT_EQ(Images->GetFileImageIndex(u".XML", false), 4);
  EXPECT_EQ(Images->GetFileTypeName(u".xml"), u"Type of .xml");
  EXPECT_EQ(Images->GetFileTypeName(u".xml"), u"Type of .xml");
  // Six requests lead to four questions. The repeated ones are answered from the cache, the open
  // icon is an entry of its own, and ".XML" is kept apart from ".xml" because this cache does not
  // fold case.
  EXPECT_EQ(Shell.Calls, (std::vector<String>{u"icon .xml", u"icon .xml open", u"icon .XML", u"type .xml"}));
  Shell.Calls.clear();

  Ref<IyPath> Item = New<CyPath>(u"/home/a.xml");
  EXPECT_EQ(Images->GetPIDLImageIndex(Item, false), 7);
  EXPECT_EQ(Images->GetPIDLImageIndex(Item, false), 7);
  EXPECT_EQ(Images->GetPIDLTypeName(Item), u"Name of /home/a.xml");
  // Items are not cached: three requests make three questions, and the type name of an item is its
  // display name.
  EXPECT_EQ(Shell.Calls.size(), 3u);
}

TEST(FileSystemImages, HeadlessProviderKnowsNoIcons) {
  // No recorder is installed here, so this is the default provider, which answers 0 and an empty
  // text for files.
  IShellInfoProvider& Shell = ShellInfoProvider();
  EXPECT_EQ(Shell.FileImageIndex(u".xml", false), 0);
  EXPECT_EQ(Shell.FileTypeName(u".xml"), u"");
  EXPECT_EQ(Shell.ItemDisplayName(DesktopShellPath), u"Desktop");
  // A slash at the end is ignored when the last part of the path is taken, but the root keeps its
  // only one.
  EXPECT_EQ(Shell.ItemDisplayName(u"/home/user/"), u"user");
  EXPECT_EQ(Shell.ItemDisplayName(u"/"), u"/");
  EXPECT_EQ(FileSystemImagesInstance(), FileSystemImagesInstance());
}

// A folder of the test's own, removed with everything in it.
class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestFileSystems();
    // mkdtemp writes the folder's final name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char Dir[] = "/tmp/tavrix-links-XXXXXX";
    ASSERT_NE(mkdtemp(Dir), nullptr);
    _Dir = Dir;
  }
  // rm removes symbolic links themselves and does not follow them, so the targets of links made by
  // a test, such as /dev/zero, are left alone.
  void TearDown() override { (void)!system(("rm -rf '" + _Dir + "'").c_str()); }

  // The file is closed when the statement ends, so its text can be read as soon as this returns. A
  // subfolder in Name must already exist.
  std::string Write(const std::string& Name, const std::string& Text) {
    std::ofstream(_Dir + "/" + Name, std::ios::binary) << Text;
    return _Dir + "/" + Name;
  }
  Ref<IyPath> Item(const std::string& Name) { return New<CyPath>(UTF8ToCharStrict(_Dir + "/" + Name)); }
  String URLOf(const std::string& Name) { return CyPathSyntax::ToURLSyntax(UTF8ToCharStrict(_Dir + "/" + Name)); }
  // Turns nil into a text, so that "no result" can be compared and printed like any URL.
  static String Text(const Ref<IyURL>& URL) { return URL ? URL->getToStr() : u"(nil)"; }

  std::string _Dir;
};

TEST_F(Shortcuts, SymbolicLinks) {
  Write("target file.xml", "<a/>");
  ASSERT_EQ(mkdir((_Dir + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink((_Dir + "/target file.xml").c_str(), (_Dir + "/abs").c_str()), 0);
  ASSERT_EQ(symlink("sub", (_Dir + "/rel").c_str()), 0);
  ASSERT_EQ(symlink("missing.xml", (_Dir + "/dangling").c_str()), 0);
  EXPECT_EQ(Text(ResolveShortcut(Item("abs"))), URLOf("target file.xml"));
  // A link to a folder resolves to a URL with a slash at the end, although the link's own text has
  // none.
  EXPECT_EQ(Text(ResolveShortcut(Item("rel"))), URLOf("sub/"));
  EXPECT_EQ(Text(ResolveShortcut(Item("dangling"))), u"(nil)");
  // An ordinary file is no shortcut, so the result is nil and not the file's own URL.
  EXPECT_EQ(Text(ResolveShortcut(Item("target file.xml"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShellLink(Item("no such item"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShortcut(New<CyPath>(u"::{X}/a.url"))), u"(nil)");
}

TEST_F(Shortcuts, LinksResolveAsTheKernelDoes) {
  // "hop" is a link to deep/inner: hop/.. is deep/, not the folder itself.
  Write("x.xml", "<top/>");
  ASSERT_EQ(mkdir((_Dir + "/deep").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((_Dir + "/deep/inner").c_str(), 0700), 0);
  // Both places have an x.xml, so taking "hop/.." out of the text would still find a file, but the
  // wrong one.
  Write("deep/x.xml", "<deep/>");
  ASSERT_EQ(symlink("deep/inner", (_Dir + "/hop").c_str()), 0);
  ASSERT_EQ(symlink("hop/../x.xml", (_Dir + "/through").c_str()), 0);
  ASSERT_EQ(symlink("through", (_Dir + "/chain").c_str()), 0);
  EXPECT_EQ(Text(ResolveShortcut(Item("through"))), URLOf("deep/x.xml"));
  // Two links in a row are followed to the final file, not just to the next link.
  EXPECT_EQ(Text(ResolveShortcut(Item("chain"))), URLOf("deep/x.xml"));
  EXPECT_EQ(Text(ResolveShortcut(Item("hop"))), URLOf("deep/inner/"));
}

TEST_F(Shortcuts, OnlySmallRegularFilesAreRead) {
  // A valid entry, so that a nil result below comes from the kind or size of the file and not from
  // its text.
  const std::string Entry = "[InternetShortcut]\nURL=http://server/x.xml\n";
  // A FIFO would block the reader for ever; a device would never end.
  ASSERT_EQ(mkfifo((_Dir + "/pipe.url").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (_Dir + "/zero.url").c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", (_Dir + "/zero.desktop").c_str()), 0);
  ASSERT_EQ(mkdir((_Dir + "/folder.url").c_str(), 0700), 0);
  // A link to a small regular shortcut is read through.
  Write("real.url", Entry);
  ASSERT_EQ(symlink("real.url", (_Dir + "/alias.url").c_str()), 0);
  // At the cap and one byte above it.
  Write("full.url", Entry + std::string(64 * 1024 - Entry.size(), '\n'));
  // The entry is padded with line breaks: 43 bytes and 65493 more make 65536, which is still read,
  // while one more byte makes the result nil.
  Write("over.url", Entry + std::string(64 * 1024 - Entry.size() + 1, '\n'));
  EXPECT_EQ(Text(ResolveShortcut(Item("pipe.url"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShortcut(Item("zero.url"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShortcut(Item("zero.desktop"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShortcut(Item("folder.url"))), u"(nil)");
  // The result is the URL written in the shortcut, not the file URL of real.url to which the link
  // points.
  EXPECT_EQ(Text(ResolveShortcut(Item("alias.url"))), u"http://server/x.xml");
  EXPECT_EQ(Text(ResolveShortcut(Item("full.url"))), u"http://server/x.xml");
  EXPECT_EQ(Text(ResolveShortcut(Item("over.url"))), u"(nil)");
}

TEST_F(Shortcuts, InternetShortcutsAndDesktopEntries) {
  Write("web.url", "[InternetShortcut]\r\nURL=http://server/x.xml\r\n");
  // Section and key are matched in any case, a comment line is skipped, and the blanks around "="
  // do not count.
  Write("lower.url", "; comment\n[internetshortcut]\nurl = http://server/y.xml\n");
  Write("Upper.URL", "[InternetShortcut]\nURL=http://server/x.xml\n");
  Write("other.url", "[Other]\nURL=http://server/x.xml\n");
  Write("space.url", "[InternetShortcut]\nURL=http://server/a b.xml\n");
  Write("link.desktop", "[Desktop Entry]\nName=Docs\nType=Link\nURL=file:///home/docs/\n");
  // The file holds a backslash and an "s", the desktop entry escape for a blank. It is decoded
  // first and then escaped for the URL, which gives "my%20file.xml".
  Write("path.desktop", "[Desktop Entry]\nType=Link\nURL=/home/my\\sfile.xml\n");
  Write("app.desktop", "[Desktop Entry]\nType=Application\nExec=x\nURL=file:///x\n");
  Write("note.txt", "URL=http://server/x.xml\n");
  EXPECT_EQ(Text(ResolveShortcut(Item("web.url"))), u"http://server/x.xml");
  EXPECT_EQ(Text(ResolveShortcut(Item("lower.url"))), u"http://server/y.xml");
  // The extension is compared with case.
  EXPECT_EQ(Text(ResolveShortcut(Item("Upper.URL"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShortcut(Item("other.url"))), u"(nil)");
  EXPECT_EQ(Text(ResolveShortcut(Item("missing.url"))), u"(nil)");
  // A shortcut with a broken URL raises an error instead of giving nil, so callers have to expect
  // both outcomes. ADD_FAILURE catches the case in which nothing is thrown.
  try {
    ResolveShortcut(Item("space.url"));
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The URL is not valid (http://server/a b.xml).");
  }
  EXPECT_EQ(Text(ResolveShortcut(Item("link.desktop"))), u"file:///home/docs/");
  EXPECT_EQ(Text(ResolveShortcut(Item("path.desktop"))), u"file:///home/my%20file.xml");
  // Only entries of type Link are followed, even when another type has a URL too.
  EXPECT_EQ(Text(ResolveShortcut(Item("app.desktop"))), u"(nil)");
  // The extension decides whether a file is read as a shortcut, so matching text in a .txt file
  // has no effect.
  EXPECT_EQ(Text(ResolveShortcut(Item("note.txt"))), u"(nil)");
}

TEST(FileSystemTracer30, RecordsNothingAndNamesReasons) {
  Ref<IyFileSystemTracer30> Tracer = FileSystemTracer30Instance();
  EXPECT_EQ(Tracer, FileSystemTracer30Instance());
  // These calls have no result to check; the test only shows that they return.
  Tracer->OpenInput(u"file:///a.xml");
  Tracer->OpenInputFail(PlaceholderFileURL(), reFileNotFound);
  Tracer->OpenOutputFail(u"x+y", reURLInvalid);
  EXPECT_EQ(CyFileSystemTracer30::ReasonToText(reFileNotFound), u"FILE NOT FOUND");
  EXPECT_EQ(CyFileSystemTracer30::ReasonToText(reURLInvalid), u"URL INVALID");
  // 7 is none of the reasons, and asking for its text ends the process. The statement runs in a
  // child process, so the test itself goes on; the empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        CyFileSystemTracer30::ReasonToText(static_cast<TyFileSystemTracer30Reason>(7));
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

}  // namespace
