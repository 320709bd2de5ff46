// Local paths of any length work in every file operation: there is no
// classic path limit to work around, so a path of 300 or 1,000 characters
// goes through the file-system registry like a short one. Past the kernel's
// own limit an operation raises a clear error and loses nothing.
#include <climits>

#include "LocalFixture.h"

namespace {
const auto* const LongPathEnv = ::testing::AddGlobalTestEnvironment(new LocalFileSystemsEnvironment);

// A folder below Root whose path, with "/f.xml" added, is Length bytes:
// nested folders of at most 200 characters (a single name is limited to
// 255 bytes), made one by one through the registry.
std::string MakeLongFolder(const std::string& Root, size_t Length, Ref<IyFileSystems> Registry,
                           Ref<IyURL> (*FolderURL)(const std::string&)) {
  std::string Folder = Root;
  const size_t Target = Length - 6;  // "/f.xml"
  for (char Letter = 'a'; Folder.size() < Target; ++Letter) {
    const size_t Room = Target - Folder.size() - 1;
    // Never leave less than two characters for the next step.
    const size_t Take = Room <= 200 ? Room : (Room - 200 < 2 ? 150 : 200);
    Folder += "/" + std::string(Take, Letter);
    const std::string Parent = Folder.substr(0, Folder.rfind('/'));
    Registry->CreateFolder(Registry->URLToID(FolderURL(Parent)), UTF8ToCharStrict(Folder.substr(Parent.size() + 1)), 0);
  }
  return Folder;
}
}  // namespace

using LongPaths = LocalTree;

TEST_F(LongPaths, CreateReadCopyMoveAndDeleteAtAnyLength) {
  const Ref<IyFileSystems> Registry = FileSystems();
  for (size_t Length : {size_t(300), size_t(1000), size_t(PATH_MAX - 1)}) {
    SCOPED_TRACE(Length);
    const std::string Base = Root + "/" + std::to_string(Length);
    ::mkdir(Base.c_str(), 0700);
    const std::string Folder = MakeLongFolder(Base, Length, Registry, FolderURL);
    const std::string File = Folder + "/f.xml";
    ASSERT_EQ(File.size(), Length);
    EXPECT_TRUE(Registry->FolderExists(FolderURL(Folder)));

    SaveThroughFileSystem(FileURL(File), nullptr, [](const Ref<IyOutputStream>& Out) { Out->Write("<a/>", 4); });
    EXPECT_EQ(ReadBytes(File), "<a/>");
    Ref<IyBufferedInputStream> In = Registry->OpenBufferedInputStream(FileURL(File));
    char Got[8] = {};
    EXPECT_EQ(In->Read(Got, sizeof Got), 4);
    EXPECT_STREQ(Got, "<a/>");
    In = nullptr;
    EXPECT_TRUE(Registry->FileExists(FileURL(File)));
    EXPECT_TRUE(Registry->GetFileAttributes(FileURL(File)));

    // Copy and move keep the length: the names are as long as the ones
    // they replace.
    const std::string Copy = Folder + "/c.xml", Moved = Folder + "/m.xml";
    Registry->CopyFile(FileURL(File), FileURL(Copy), 0);
    Registry->MoveFile(FileURL(Copy), FileURL(Moved), 0);
    EXPECT_FALSE(Exists(Copy));
    EXPECT_EQ(ReadBytes(Moved), "<a/>");
    Registry->DeleteFile(FileURL(Moved), false, 0);
    Registry->DeleteFile(FileURL(File), false, 0);
    EXPECT_FALSE(Registry->FileExists(FileURL(File)));
    Registry->DeleteFolder(FolderURL(Folder), 0);
    EXPECT_FALSE(Exists(Folder));
  }
}

// One step past the kernel's limit: a clear error, the folder above
// untouched.
TEST_F(LongPaths, PastTheKernelLimitAnOperationRaises) {
  const Ref<IyFileSystems> Registry = FileSystems();
  const std::string Folder = MakeLongFolder(Root, PATH_MAX - 1, Registry, FolderURL);
  WriteBytes(Folder + "/f.xml", "keep");
  const std::string TooLong = Folder + "/" + std::string(20, 'z');
  EXPECT_THROW(
      SaveThroughFileSystem(FileURL(TooLong), nullptr, [](const Ref<IyOutputStream>& Out) { Out->Write("x", 1); }),
      QuillException);
  EXPECT_THROW(Registry->OpenInputStream(FileURL(TooLong)), QuillException);
  EXPECT_EQ(ReadBytes(Folder + "/f.xml"), "keep");
}
