// Zip locations and detection, the archive cache and the zip file system
// over real archives on the local disk.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "Platform/Zip/DeflateBlock.h"
#include "RemoteFS/ChilkatZip_y.h"
#include "RemoteFS/ZipFileSystem_y.h"
#include "RemoteFS/ZipLocation_y.h"
#include "System/Exceptions_y.h"
#include "ZipFixture.h"

namespace {
std::string U8(StringView S) { return CharToUTF8Lenient(S); }

TEST(ZipLocation, SplitsZipURLs) {
  struct Case {
    const char16_t* ZipURL;
    const char* Archive;
    const char* Relative;
    const char* Name;
  } Cases[] = {
      {u"zip:file:///tmp/a.zip/docs/x.xml", "file:///tmp/a.zip", "/docs/x.xml", "docs/x.xml"},
      {u"zip:file:///tmp/a.zip/", "file:///tmp/a.zip", "/", ""},
      {u"zip:file:///tmp/a.zip/b.zip/c.xml", "file:///tmp/a.zip", "/b.zip/c.xml", "b.zip/c.xml"},
      {u"zip:file:///tmp/data.JAR/x", "file:///tmp/data.JAR", "/x", "x"},
      {u"zip:https://host/f/a.zip/d/a%20b%C3%A9.xml", "https://host/f/a.zip", "/d/a%20b%C3%A9.xml",
       "d/a b\xC3\xA9.xml"},
  };
  for (const Case& C : Cases) {
    Ref<IyChilkatZipLocation> L = New<CyChilkatZipLocation>(URL(C.ZipURL));
    EXPECT_EQ(U8(L->getBaseURL()->getToStr()), C.Archive) << U8(C.ZipURL);
    EXPECT_EQ(U8(L->getFragment()->getAsRelativeURL()), C.Relative) << U8(C.ZipURL);
    EXPECT_EQ(U8(L->getFragment()->getAsZipName()), C.Name) << U8(C.ZipURL);
    EXPECT_EQ(L->getURL()->getToStr(), URL(C.ZipURL)->getToStr());
    // The entry name converts back to the same relative URL.
    EXPECT_EQ(U8(New<CyChilkatZipLocationFragment>(u"", UTF8ToCharStrict(C.Name))->getAsRelativeURL()),
              *C.Name ? C.Relative : "/");
  }
  // The archive name without a final "/" is no place inside it.
  EXPECT_THROW(New<CyChilkatZipLocation>(URL(u"zip:file:///tmp/a.zip")), QuillFileNotFoundException);
  EXPECT_EQ(U8(ZipURLToArchiveURL(ArchiveURLToZipURL(URL(u"https://h/a.zip")))->getToStr()), "https://h/a.zip");
  EXPECT_THROW(ArchiveURLToZipURL(URL(u"shell://x")), QuillException);
}

TEST(ZipDetection, NeedsExtensionAndSignature) {
  TyTempFolder Dir;
  WriteBytes(Dir / "a.DOCX", std::string("PK\x03\x04rest", 8));
  WriteBytes(Dir / "empty.zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  WriteBytes(Dir / "wrong.zip", std::string("XY\x05\x06", 4));
  WriteBytes(Dir / "short.zip", "PK\x03");
  WriteBytes(Dir / "a.xml", std::string("PK\x03\x04", 4));
  struct Case {
    std::string Name;
    bool IsZip;
  } Cases[] = {{"a.DOCX", true},     {"empty.zip", true}, {"wrong.zip", false},
               {"short.zip", false}, {"a.xml", false},    {"missing.zip", false}};
  for (const Case& C : Cases) EXPECT_EQ(CyZip::IsZip(FileURLOf(Dir / C.Name)), C.IsZip) << C.Name;
  EXPECT_FALSE(CyZip::IsZip(u"zip:" + FileURLOf(Dir / "empty.zip") + u"/x.zip"));
  EXPECT_FALSE(CyZip::IsZip(u"not a URL"));
  EXPECT_FALSE(CyZip::IsZip(u"gopher://h/a.zip"));
  EXPECT_TRUE(CyZip::IsZipByFileExt(u".Epub"));
  EXPECT_FALSE(CyZip::IsZipByFileExt(u""));
}

class ZipFS : public ::testing::Test {
 protected:
  TyTempFolder Dir;
  std::filesystem::path Archive = Dir / "a.zip";
  String Root() { return u"zip:" + FileURLOf(Archive) + u"/"; }
  Ref<IyURL> In(StringView Path) { return URL(Root() + String(Path)); }
};

TEST_F(ZipFS, ListsFoldersFromEntryNames) {
  WriteZip(Archive, {{"a.xml", "<a/>"}, {"docs/b.xml", "<b/>"}, {"docs/c/d.xml", "<d/>"}, {"own/", ""}});
  EXPECT_EQ(ListURL(In(u"")), (std::vector<std::string>{"a.xml", "docs/", "own/"}));
  EXPECT_EQ(ListURL(In(u"docs/")), (std::vector<std::string>{"b.xml", "c/"}));
  EXPECT_TRUE(ListURL(In(u"own/")).empty());
  EXPECT_FALSE(FileSystems()->FolderExists(In(u"none/")));
  auto It = FileSystems()->URLToID(In(u""))->OpenIterator(u"");
  auto A = It->getCurrentAttributes();
  EXPECT_EQ(A->getSize(), 4);
  EXPECT_EQ(A->getURL()->getToStr(), In(u"a.xml")->getToStr());
  It->Next();
  EXPECT_EQ(It->getCurrentAttributes()->getSize(), -1);
  EXPECT_FALSE(It->getCurrentAttributes()->getIsLocked());
  EXPECT_EQ(ReadURL(In(u"docs/c/d.xml")), "<d/>");
  It = nullptr;  // the listing gives the archive back
  // The folder's own entry does not list itself, with or without it.
  WriteZip(Archive, {{"docs/", ""}, {"docs/b.xml", ""}});
  EXPECT_EQ(ListURL(In(u"docs/")), (std::vector<std::string>{"b.xml"}));
}

TEST_F(ZipFS, ChangesReachTheArchiveOnDisk) {
  WriteZip(Archive, {{"docs/b.xml", "old"}, {"docsx/e.xml", "e"}});
  FileSystems()->getFileSystems(u"zip:file:///")->CreateFile(In(u"new.xml"));
  EXPECT_EQ(ReadZip(Archive), (std::vector<std::string>{"docs/b.xml=old", "docsx/e.xml=e", "new.xml="}));
  WriteURL(In(u"docs/b.xml"), "replaced");
  WriteURL(In(u"docs/n%C3%A9.xml"), "accent");
  FileSystems()->getFileSystems(u"zip:file:///")->CreateFolder(In(u"docs/sub/"));
  EXPECT_EQ(ListURL(In(u"docs/")), (std::vector<std::string>{"b.xml", "n\xC3\xA9.xml", "sub/"}));
  FileSystems()->getFileSystems(u"zip:file:///")->MoveFolder(In(u"docs/"), In(u"text/"));
  EXPECT_EQ(ReadZip(Archive), (std::vector<std::string>{"text/b.xml=replaced", "docsx/e.xml=e",
                                                        "new.xml=", "text/n\xC3\xA9.xml=accent", "text/sub/"}));
  // Deleting the last file of a folder without an entry of its own keeps
  // the folder.
  FileSystems()->getFileSystems(u"zip:file:///")->DeleteFile(In(u"docsx/e.xml"), false);
  EXPECT_TRUE(FileSystems()->FolderExists(In(u"docsx/")));
  EXPECT_EQ(ReadZip(Archive).back(), "docsx/");
}

TEST_F(ZipFS, RefusesWithTheArchiveMessages) {
  WriteZip(Archive, {{"a.xml", "a"}, {"d/b.xml", "b"}});
  Ref<IyFileSystem> FS = FileSystems()->getFileSystems(u"zip:file:///");
  struct Case {
    std::function<void()> Work;
    const char* Message;
  } Cases[] = {
      {[&] { FS->CreateFile(In(u"a.xml")); }, "The file already exists."},
      {[&] { FS->CreateFile(In(u"d")); }, "The file already exists."},
      {[&] { FS->CreateFolder(In(u"d/")); }, "The folder already exists."},
      {[&] { FS->DeleteFile(In(u"x.xml"), false); }, "The file does not exist."},
      {[&] { FS->DeleteFolder(In(u"x/")); }, "The folder does not exist."},
      {[&] { FS->MoveFile(In(u"a.xml"), In(u"d/b.xml")); }, "The file already exists."},
      {[&] { FS->Lock(In(u"a.xml")); }, "Protocol \"zip:file:///\" does not support locking."},
      {[&] { FS->ToggleHiddenFileAttribute(In(u"a.xml")); },
       "Protocol \"zip:file:///\" does not support hidden file attribute."},
  };
  for (const Case& C : Cases) EXPECT_EQ(CauseOf(C.Work), C.Message);
  std::string M = CauseOf([&] { FileSystems()->OpenOutputStream(In(u"none/x.xml")); });
  EXPECT_NE(M.find("Cannot open the file."), std::string::npos) << M;
  EXPECT_THROW(ReadURL(In(u"d/")), QuillFileNotFoundException);
  EXPECT_THROW(ReadURL(In(u"missing.xml")), QuillFileNotFoundException);
  EXPECT_FALSE(FS->IsValidFileNameExt(u"a:b.xml"));
  EXPECT_FALSE(FS->IsValidFileNameExt(u"a|b.xml"));
  EXPECT_TRUE(FS->IsValidFileNameExt(u"a b.xml"));
  // Nothing changed on disk.
  EXPECT_EQ(ReadZip(Archive), (std::vector<std::string>{"a.xml=a", "d/b.xml=b"}));
}

TEST_F(ZipFS, DamagedAndHostileArchives) {
  WriteBytes(Archive, "this is no archive");
  EXPECT_EQ(CauseOf([&] { ReadURL(In(u"a.xml")); }), "The archive is either in unknown format or damaged.");
  // A truncated archive: the start of a real one.
  WriteZip(Archive, {{"a.xml", std::string(5000, 'a')}});
  std::string Bytes;
  {
    std::ifstream F(Archive, std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(F), {});
  }
  WriteBytes(Archive, Bytes.substr(0, Bytes.size() / 2));
  EXPECT_THROW(ReadURL(In(u"a.xml")), QuillException);
  // Names that would climb out, absolute names and backslashes are not
  // listed and cannot be addressed; they survive a write-back unchanged.
  WriteZip(Archive, {{"../evil.xml", "e"}, {"/etc/abs.xml", "a"}, {"dir\\back.xml", "b"}, {"ok.xml", "o"}});
  EXPECT_EQ(ListURL(In(u"")), (std::vector<std::string>{"ok.xml"}));
  EXPECT_THROW(New<CyURL>(Root() + u"../evil.xml"), QuillException);
  FileSystems()->getFileSystems(u"zip:file:///")->CreateFile(In(u"new.xml"));
  EXPECT_EQ(ReadZip(Archive),
            (std::vector<std::string>{"../evil.xml=e", "/etc/abs.xml=a", "dir\\back.xml=b", "ok.xml=o", "new.xml="}));
  EXPECT_FALSE(std::filesystem::exists(Dir.Path().parent_path() / "evil.xml"));
}

TEST_F(ZipFS, OddEntryNamesAreLeftOutAndTheRestList) {
  WriteZip(Archive,
           {{"line\nbreak.xml", "n"}, {"cr\r.xml", "r"}, {"d/tab\t.xml", "t"}, {"ok.xml", "o"}, {"d/in.xml", "i"}});
  EXPECT_EQ(ListURL(In(u"")), (std::vector<std::string>{"d/", "ok.xml"}));
  EXPECT_EQ(ListURL(In(u"d/")), (std::vector<std::string>{"in.xml"}));
  // An archive of odd entries alone still has its root, empty.
  WriteZip(Archive, {{"line\nbreak.xml", "n"}, {"../up.xml", "u"}});
  EXPECT_TRUE(ListURL(In(u"")).empty());
}

TEST_F(ZipFS, AnEmptyArchiveHasItsRootAlone) {
  // The end record alone.
  WriteBytes(Archive, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_TRUE(ListURL(In(u"")).empty());
  EXPECT_TRUE(FileSystems()->FolderExists(In(u"")));
  EXPECT_FALSE(FileSystems()->FolderExists(In(u"docs/")));
  EXPECT_THROW(ListURL(In(u"docs/")), QuillException);
  FileSystems()->getFileSystems(u"zip:file:///")->CreateFolder(In(u"docs/"));
  EXPECT_EQ(ListURL(In(u"")), (std::vector<std::string>{"docs/"}));
  EXPECT_TRUE(ListURL(In(u"docs/")).empty());
  EXPECT_EQ(ReadZip(Archive), (std::vector<std::string>{"docs/"}));
}

// The archive's bytes with the stated size (local header and central
// directory) and, when given, the checksum of its first entry replaced.
void RestateFirstEntry(const std::filesystem::path& Path, uint32_t Size, std::optional<uint32_t> CRC = {}) {
  std::string B;
  {
    std::ifstream F(Path, std::ios::binary);
    B.assign(std::istreambuf_iterator<char>(F), {});
  }
  auto Put = [&](size_t At, uint32_t V) {
    for (int I = 0; I < 4; ++I) B[At + I] = static_cast<char>(V >> (8 * I) & 255);
  };
  size_t Local = B.find(std::string("PK\x03\x04", 4)), Central = B.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(Local, std::string::npos);
  ASSERT_NE(Central, std::string::npos);
  Put(Local + 22, Size);
  Put(Central + 24, Size);
  if (CRC) {
    Put(Local + 14, *CRC);
    Put(Central + 16, *CRC);
  }
  WriteBytes(Path, B);
}

TEST_F(ZipFS, EntriesWhoseDataDiffersFromWhatTheyStateAreDamaged) {
  const std::string Text = "<doc>" + std::string(300, 'x') + "</doc>";
  struct Case {
    const char* What;
    uint32_t Size;
    std::optional<uint32_t> CRC;
  } Cases[] = {
      {"states fewer bytes", 5, {}},
      {"states none", 0, {}},
      {"states more bytes", static_cast<uint32_t>(Text.size() + 10), {}},
      {"wrong checksum", static_cast<uint32_t>(Text.size()), 0x12345678u},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    WriteZip(Archive, {{"a.xml", Text}, {"b.xml", "b"}});
    RestateFirstEntry(Archive, C.Size, C.CRC);
    EXPECT_EQ(CauseOf([&] { ReadURL(In(u"a.xml")); }), "The archive is either in unknown format or damaged.");
    // Read whole (as a write-back of the archive would copy it).
    EXPECT_EQ(ReadZip(Archive).front(), "a.xml unreadable");
    EXPECT_EQ(ReadURL(In(u"b.xml")), "b");
  }
}

TEST_F(ZipFS, EntriesThatStateTooMuchAreRefused) {
  WriteZip(Archive, {{"bomb.xml", std::string(4 << 20, '\0')}, {"small.xml", "s"}});
  uint64_t Old = ZipEntryReadLimit();
  SetZipEntryReadLimit(1 << 20);
  EXPECT_EQ(CauseOf([&] { ReadURL(In(u"bomb.xml")); }), "The archive entry is too large to be read.");
  EXPECT_EQ(ReadURL(In(u"small.xml")), "s");
  SetZipEntryReadLimit(Old);
  EXPECT_EQ(ReadURL(In(u"bomb.xml")).size(), 4u << 20);
}

// An archive whose one stored entry of 2 GiB + 4 KiB zeros lies in a sparse
// file: its size does not fit a signed 32-bit number.
void WriteLargeZip(const std::filesystem::path& Path) {
  const uint32_t Size = 0x80001000u, CRC = 0x5C7B2279u;
  const std::string Name = "big.bin";
  auto U16 = [](std::string& S, uint16_t V) { S.append({char(V & 255), char(V >> 8)}); };
  auto U32 = [&](std::string& S, uint32_t V) {
    U16(S, static_cast<uint16_t>(V & 0xFFFF));
    U16(S, static_cast<uint16_t>(V >> 16));
  };
  std::string Local, Central, End;
  U32(Local, 0x04034b50);
  for (uint16_t V : {20, 0, 0, 0, 0x21}) U16(Local, V);
  for (uint32_t V : {CRC, Size, Size}) U32(Local, V);
  U16(Local, static_cast<uint16_t>(Name.size()));
  U16(Local, 0);
  Local += Name;
  U32(Central, 0x02014b50);
  for (uint16_t V : {20, 20, 0, 0, 0, 0x21}) U16(Central, V);
  for (uint32_t V : {CRC, Size, Size}) U32(Central, V);
  for (uint16_t V : {uint16_t(Name.size()), uint16_t(0), uint16_t(0), uint16_t(0), uint16_t(0)}) U16(Central, V);
  U32(Central, 0);
  U32(Central, 0);
  Central += Name;
  const uint64_t CentralAt = Local.size() + uint64_t(Size);
  U32(End, 0x06054b50);
  for (uint16_t V : {0, 0, 1, 1}) U16(End, V);
  U32(End, static_cast<uint32_t>(Central.size()));
  U32(End, static_cast<uint32_t>(CentralAt));
  U16(End, 0);
  std::ofstream F(Path, std::ios::binary);
  F << Local;
  F.seekp(static_cast<std::streamoff>(CentralAt));
  F << Central << End;
}

TEST_F(ZipFS, EntriesOverTwoGiBListAndRead) {
  WriteLargeZip(Archive);
  auto It = FileSystems()->URLToID(In(u""))->OpenIterator(u"");
  EXPECT_EQ(It->getCurrentAttributes()->getSize(), Int64(0x80001000u));
  It = nullptr;
  Ref<IyBufferedInputStream> S = FileSystems()->OpenBufferedInputStream(In(u"big.bin"));
  EXPECT_EQ(S->getCount(), Int64(0x80001000u));
  // The last bytes, read after the whole entry inflated (checksum included).
  EXPECT_EQ(S->Seek(Int64(0x80001000u) - 2), Int64(0x80001000u) - 2);
  char Tail[4] = {1, 1, 1, 1};
  EXPECT_EQ(S->Read(Tail, 4), 2);
  EXPECT_EQ(Tail[0], 0);
  EXPECT_EQ(Tail[1], 0);
  EXPECT_EQ(S->Read(Tail, 4), 0);
}

TEST_F(ZipFS, CacheSharesOneArchiveAndWritesOnLastClose) {
  WriteZip(Archive, {{"a.xml", "a"}});
  Ref<IyChilkatZip> Z1, Z2;
  Ref<IyChilkatZipLocation> L;
  Integer Before = GetChilkatZipCache()->getCount();
  GetChilkatZipCache()->Open(In(u"a.xml"), Z1, L);
  GetChilkatZipCache()->Open(In(u""), Z2, L);
  EXPECT_EQ(Z1, Z2);
  EXPECT_EQ(GetChilkatZipCache()->getCount(), Before + 1);
  Z1->CreateFile(u"/b.xml");
  GetChilkatZipCache()->Close(Z1);
  EXPECT_EQ(ReadZip(Archive).size(), 1u);
  GetChilkatZipCache()->Close(Z2);
  EXPECT_EQ(ReadZip(Archive).size(), 2u);
  EXPECT_EQ(GetChilkatZipCache()->getCount(), Before);
  // An unchanged archive is never written.
  auto Time = std::filesystem::last_write_time(Archive);
  GetChilkatZipCache()->Open(In(u"a.xml"), Z1, L);
  std::filesystem::last_write_time(Archive, Time - std::chrono::hours(1));
  GetChilkatZipCache()->Close(Z1);
  EXPECT_EQ(std::filesystem::last_write_time(Archive), Time - std::chrono::hours(1));
}

TEST_F(ZipFS, FailedWriteBackKeepsTheChanges) {
  std::filesystem::create_directory(Dir / "sub");
  Archive = Dir / "sub" / "a.zip";
  WriteZip(Archive, {{"a.xml", "a"}});
  Ref<IyOutputStream> Out = FileSystems()->getFileSystems(u"zip:file:///")->OpenOutputStream(In(u"b.xml"), nullptr);
  Out->Write("new", 3);
  // The archive's folder goes away before the archive is written back.
  std::filesystem::rename(Dir / "sub", Dir / "gone");
  EXPECT_THROW(FinishIfFinishable(Out), QuillFileNotFoundException);
  Out = nullptr;
  std::filesystem::rename(Dir / "gone", Dir / "sub");
  // The next use of the archive writes it, changes included.
  EXPECT_TRUE(FileSystems()->FileExists(In(u"b.xml")));
  EXPECT_EQ(ReadZip(Archive), (std::vector<std::string>{"a.xml=a", "b.xml=new"}));
}
}  // namespace

namespace {
TEST_F(ZipFS, ThreadsShareTheCacheAndTheArchive) {
  WriteZip(Archive, {{"a.xml", "a"}});
  std::vector<std::thread> Threads;
  std::atomic<int> Failures{0};
  for (int T = 0; T < 6; ++T)
    Threads.emplace_back([&, T] {
      try {
        for (int I = 0; I < 5; ++I) {
          String Name = u"t" + UTF8ToCharStrict(std::to_string(T * 10 + I)) + u".xml";
          WriteURL(In(Name), "x");
          if (ReadURL(In(u"a.xml")) != "a" || ListURL(In(u"")).empty()) ++Failures;
        }
      } catch (...) {
        ++Failures;
      }
    });
  for (auto& T : Threads) T.join();
  EXPECT_EQ(Failures, 0);
  EXPECT_EQ(ReadZip(Archive).size(), 31u);
}
}  // namespace

// Blocks deflated and inflated one after another by one thread's streams
// (empty, small, the usual 64 KiB, one past the scratch a thread keeps,
// then small again), on two threads at once: each comes back whole; a
// block cut short, altered or read as another length is damaged.
TEST(DeflateBlocks, ComeBackWholeAndTellDamage) {
  const auto Bytes = [](size_t Count, unsigned Seed) {
    std::vector<unsigned char> B(Count);
    for (size_t I = 0; I < Count; ++I) B[I] = (unsigned char)((I * Seed) % 251 < 200 ? 'a' + I % 7 : I * 31 + Seed);
    return B;
  };
  const auto RoundTrips = [&](unsigned Seed) {
    int Wrong = 0;
    for (const size_t Count : {size_t(0), size_t(1), size_t(65536), size_t(3) << 20, size_t(100), size_t(65536)}) {
      const std::vector<unsigned char> B = Bytes(Count, Seed), Packed = DeflateBlock(B.data(), B.size());
      std::vector<unsigned char> Back(Count + 1, 0xEE);
      InflateBlock(Packed, Back.data(), Count);
      Wrong += !std::equal(B.begin(), B.end(), Back.begin()) || Back[Count] != 0xEE;
    }
    return Wrong;
  };
  std::atomic<int> Wrong = 0;
  std::thread Other([&] { Wrong += RoundTrips(7); });
  Wrong += RoundTrips(3);
  Other.join();
  EXPECT_EQ(Wrong, 0);
  const std::vector<unsigned char> B = Bytes(65536, 5), Packed = DeflateBlock(B.data(), B.size());
  std::vector<unsigned char> Back(B.size() + 1);
  std::vector<unsigned char> Short(Packed.begin(), Packed.end() - 5), Altered = Packed;
  Altered[Altered.size() / 2] ^= 0x55;
  EXPECT_THROW(InflateBlock(Short, Back.data(), B.size()), QuillException);
  EXPECT_THROW(InflateBlock(Altered, Back.data(), B.size()), QuillException);
  EXPECT_THROW(InflateBlock(Packed, Back.data(), B.size() - 1), QuillException);
  EXPECT_THROW(InflateBlock(Packed, Back.data(), B.size() + 1), QuillException);
  const std::vector<unsigned char> Empty = DeflateBlock(nullptr, 0);
  InflateBlock(Empty, nullptr, 0);
  EXPECT_THROW(InflateBlock(Empty, Back.data(), 1), QuillException);
  // The streams are fit for the next block after a damaged one.
  InflateBlock(Packed, Back.data(), B.size());
  EXPECT_TRUE(std::equal(B.begin(), B.end(), Back.begin()));
}
