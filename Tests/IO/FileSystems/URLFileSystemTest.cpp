// The shared operations of the base class for file systems whose
// identities carry URLs (the remote and archive file systems).
#include <gtest/gtest.h>

#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"

namespace {
// An identity that is little more than its URL: parent, host and nodes are null and listing
// throws, so an operation under test can get by only on what getURL and getData return, which is
// one shared object.
class CyURLID : public CyFileSystemID {
 public:
  explicit CyURLID(const Ref<IyURL>& URL) : _URL(URL) {}
  Ref<IyFileSystemIterator> OpenIterator(StringView) override { throw QuillException(u"no listing"); }
  Ref<IyFileSystemID> getParent() override { return nullptr; }
  Ref<IyFileSystemIDHost> getHost() override { return nullptr; }
  Ref<IyFileSystemIDNodes> getNodes() override { return nullptr; }
  Ref<IyURL> getURL() override { return _URL; }
  Ref<IyObject> getData() override { return _URL; }

 private:
  Ref<IyURL> _URL;
};

// Holds one name below a folder as a URL node. A folder's node carries its closing slash, as in
// "c/" below.
class CyURLIDNode : public CyFileSystemIDNode {
 public:
  explicit CyURLIDNode(StringView Node) : _Node(New<CyURLNode>(Node)) {}
  Ref<IyObject> getData() override { return _Node; }

 private:
  Ref<IyURLNode> _Node;
};

// Records the moves it is asked for; everything else is left to the base.
class CyRecordingFileSystem : public CyFileSystem {
 public:
  // One "from > to" text for each move, in call order, so a test can check both URLs and the
  // sequence by index.
  std::vector<String> Moves;
  void CreateFile(const Ref<IyURL>&) override {}
  void CreateFolder(const Ref<IyURL>&) override {}
  void DeleteFile(const Ref<IyURL>&, bool) override {}
  void DeleteFolder(const Ref<IyURL>&) override {}
  void MoveFile(const Ref<IyURL>& From, const Ref<IyURL>& To) override {
    Moves.push_back(From->getToStr() + u" > " + To->getToStr());
  }
  // Folder moves go through MoveFile so that both kinds land in the same list.
  void MoveFolder(const Ref<IyURL>& From, const Ref<IyURL>& To) override { MoveFile(From, To); }
  void Lock(const Ref<IyURL>&) override {}
  void Unlock(const Ref<IyURL>&, StringView) override {}
  void ToggleHiddenFileAttribute(const Ref<IyURL>&) override {}
  void ToggleReadOnlyFileAttribute(const Ref<IyURL>&) override {}
  // Only "/" is refused. A space or "%" therefore passes the name check and has to be escaped
  // afterwards, while "a/b" is stopped by the check itself.
  bool IsValidFileNameExtCharacter(Char Ch) override { return Ch != u'/'; }
  Ref<IyFileSystemID> URLToID(const Ref<IyURL>& URL) override { return New<CyURLID>(URL); }
  Ref<IyBufferedInputStream> OpenBufferedInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    throw QuillException(u"no file");
  }
  Ref<IyInputStream> OpenInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    throw QuillException(u"no file");
  }
  Ref<IyRewindableInputStream> OpenRewindableInputStream(const Ref<IyURL>&, const Ref<IyADSStore>&, String&) override {
    throw QuillException(u"no file");
  }
  Ref<IyOutputStream> OpenOutputStream(const Ref<IyURL>&, const Ref<IyADSStore>&) override {
    throw QuillException(u"no file");
  }
  bool getAtomicSave() override { return false; }
  bool getCaseSenstive() override { return true; }
  bool getHiddenFileAttributeSupport() override { return false; }
  bool getLockSupport() override { return false; }
  bool getReadOnlyFileAttributeSupport() override { return false; }
};
}  // namespace

TEST(URLFileSystem, RenamesMoveToTheEscapedNameInTheSameFolder) {
  Ref<CyRecordingFileSystem> FS = New<CyRecordingFileSystem>();
  // The renames below are called on the registry, not on FS, so the prefix must be registered
  // before them for the recorder to receive the moves.
  FileSystems()->setFileSystems(u"sftp://", FS);
  Ref<IyFileSystemID> Folder = New<CyURLID>(New<CyURL>(u"sftp://host/a/"));
  // The new name is plain text, not URL text: the space becomes "%20" and the "%" itself becomes
  // "%25", so it cannot be read back as the start of an escape.
  FileSystems()->RenameFile(Folder, New<CyURLIDNode>(u"b.xml"), u"new name%.xml", false, 0);
  // The new name comes without a slash, yet the target must end in one to stay a folder. U+00E9 is
  // escaped as its two UTF-8 bytes, C3 A9.
  FileSystems()->RenameFolder(Folder, New<CyURLIDNode>(u"c/"), u"d\u00E9", 0);
  ASSERT_EQ(FS->Moves.size(), 2u);
  EXPECT_EQ(FS->Moves[0], u"sftp://host/a/b.xml > sftp://host/a/new%20name%25.xml");
  EXPECT_EQ(FS->Moves[1], u"sftp://host/a/c/ > sftp://host/a/d%C3%A9/");
  // Declared outside the try block so that the message checks also run, and fail, when nothing is
  // thrown.
  QuillException E;
  try {
    FileSystems()->RenameFile(Folder, New<CyURLIDNode>(u"b.xml"), u"a/b", false, 0);
  } catch (const QuillException& X) {
    E = X;
  }
  // Message is the outer error, FirstMessageW the cause beneath it that names the refused
  // character.
  EXPECT_EQ(E.Message(), u"Cannot rename file.");
  EXPECT_EQ(E.FirstMessageW(), u"A file name cannot contain character \"/\".");
}

TEST(URLFileSystem, DisplayNamesComeFromTheURL) {
  Ref<CyRecordingFileSystem> FS = New<CyRecordingFileSystem>();
  struct Case {
    const char16_t* URL;
    const char16_t* Name;
    bool IsFolder;
  };
  // The root folder has no name of its own, so the host stands in for it.
  for (Case C : {Case{u"sftp://host/a/b%20c/", u"b c", true}, Case{u"sftp://host/", u"host", true},
                 Case{u"sftp://host/a/x%C3%A9.xml", u"x\u00E9.xml", false}}) {
    String Name, Unique;
    Integer I1, I2;
    // Starts as the opposite of the expected answer, so a call that never sets it fails the check.
    bool IsFolder = !C.IsFolder;
    FS->GetFileInfo_UTF16LE_UNESCAPED(New<CyURLID>(New<CyURL>(C.URL)), Name, Unique, I1, I2, IsFolder);
    EXPECT_EQ(Name, C.Name);
    EXPECT_EQ(Unique, Name);
    EXPECT_EQ(IsFolder, C.IsFolder);
  }
  // One slash is the root; two slashes would enclose an empty folder name.
  EXPECT_TRUE(FS->IsValidFolders(u"/"));
  EXPECT_FALSE(FS->IsValidFolders(u"//"));
}
