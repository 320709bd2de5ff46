/*
 * Tests a registry kept in two hive text files, one for the current user and one for the machine.
 * Each test gets its own folder and an open key, Software\Test, in the user hive. Values go
 * through key objects into the file; the tests then read them back through another registry object
 * or look at the file's bytes, and some rewrite the file behind an open key, which notices on its
 * next access. Failures arrive as a QuillException whose message names the key or value and whose
 * first message, where there is one, gives the cause.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Support/TempFolder.h"
#include "System/Registry_y.h"
#include "System/Utf_y.h"

namespace fs = std::filesystem;

namespace {

class Registry : public ::testing::Test {
 protected:
  // The paths must be set before the registry is used, or the key would be created in another
  // hive. The folder "user" is not made here: saving the first key creates it.
  void SetUp() override {
    UserHive = Folder / "user" / "Registry.hive";
    MachineHive = Folder / "Registry.hive";
    SetRegistryHiveFiles(UTF8ToCharStrict(UserHive.string()), UTF8ToCharStrict(MachineHive.string()));
    Full = New<CyRegistry>(KEY_ALL_ACCESS);
    Full->getCURRENT_USER()->CreateSubKey(u"Software\\Test");
    Key = Full->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test");
  }
  // Runs before the members are destroyed, so the hive paths are switched away while the folder
  // object still exists.
  void TearDown() override { SetRegistryHiveFiles(u"", u""); }

  // Reads in binary so that line ends and escapes can be compared byte for byte. A file that
  // cannot be opened gives an empty string.
  static std::string Read(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
  }

  // The message and the first message of an exception.
  template <class F>
  static std::pair<String, String> Messages(F&& Call) {
    try {
      Call();
    } catch (const QuillException& E) {
      return {E.Message(), E.FirstMessageW()};
    }
    // Differs from the messages the tests expect, so a call that wrongly succeeds shows up in the
    // comparison.
    return {u"(no exception)", u""};
  }

  // Declared first and so destroyed last: the registry and key objects go before the folder.
  TyTempFolder Folder;
  fs::path UserHive, MachineHive;
  Ref<IyRegistry> Full;
  Ref<IyRegistryKey> Key;
};

TEST_F(Registry, OpensKeysByFullPath) {
  EXPECT_EQ(u"Software\\Test", Key->getPath());
  Key->setValueAsString(u"v", u"x");
  EXPECT_EQ(u"x", Full->OpenKey(u"Computer\\HKEY_CURRENT_USER\\Software\\Test")->getValueAsString(u"v"));
  EXPECT_EQ(u"x", Full->OpenKey(u"HKEY_CURRENT_USER\\SOFTWARE\\test")->getValueAsString(u"V"));  // case ignored
  // The root's name is matched with its case, unlike the key names below it. This error quotes the
  // whole path and has no inner message.
  EXPECT_EQ(std::make_pair(String(u"Cannot open registry key \"hkey_current_user\\Software\"."), String()),
            Messages([&] { Full->OpenKey(u"hkey_current_user\\Software"); }));
  EXPECT_EQ(u"Cannot open registry key \"HKEY_CURRENT_USER\".",
            Messages([&] { Full->OpenKey(u"HKEY_CURRENT_USER"); }).first);
  // A trailing separator counts as a programming error and raises an assertion, not a registry
  // message.
  EXPECT_THROW(Full->OpenKey(u"HKEY_CURRENT_USER\\Software\\"), EAssertionFailed);
  auto Missing = Messages([&] { Full->OpenKey(u"HKEY_CURRENT_USER\\Software\\Nothing"); });
  // Once the root is found, the message names just the path below it.
  EXPECT_EQ(u"Cannot open registry key \"Software\\Nothing\".", Missing.first);
  EXPECT_EQ(u"No such file or directory.", Missing.second);
}

TEST_F(Registry, StringIntegerAndBooleanValues) {
  Key->setValueAsString(u"s", u"abc");
  // A null buffer of size 0 asks for the size: three UTF-16 characters and the terminating zero, 4
  // * 2 = 8 bytes.
  EXPECT_EQ(8u, Key->ReadData(u"s", nullptr, 0));
  EXPECT_EQ(u"abc", Key->getValueAsString(u"s"));
  Key->setValueAsBoolean(u"b", true);
  // Booleans are stored as integers: true reads back as 1, and the 7 written next reads back as
  // true.
  EXPECT_EQ(1, Key->getValueAsInteger(u"b"));
  Key->setValueAsInteger(u"b", 7);
  EXPECT_TRUE(Key->getValueAsBoolean(u"b"));
  Key->setValueAsInteger(u"n", -5);
  EXPECT_EQ(-5, Key->getValueAsInteger(u"n"));
  const uint64_t Q = 1;
  Key->WriteData(u"q", REG_QWORD, &Q, 8);
  // The stored type decides, not the number: 1 would fit an Integer, yet a REG_QWORD is not
  // converted.
  EXPECT_EQ(u"Cannot read registry value \"q\".", Messages([&] { Key->getValueAsInteger(u"q"); }).first);
  EXPECT_TRUE(Key->ValueExists(u"s"));
  EXPECT_FALSE(Key->ValueExists(u"none"));

  // Writing an empty string deletes the value. The second such write finds nothing to delete and
  // fails.
  Key->setValueAsString(u"s", u"");
  EXPECT_FALSE(Key->ValueExists(u"s"));
  EXPECT_EQ(u"Cannot write registry value \"s\".", Messages([&] { Key->setValueAsString(u"s", u""); }).first);

  for (StringView Bad : {u"a\rb", u"a\nb"}) {
    auto M = Messages([&] { Key->setValueAsString(u"bad", Bad); });
    EXPECT_EQ(u"Cannot write registry value \"bad\".", M.first);
    EXPECT_EQ(u"Invalid registry value.", M.second);
  }
  EXPECT_FALSE(Key->ValueExists(u"bad"));
  // A line break after the terminating zero is not part of the text.
  const char16_t Tail[] = u"ok\0\n";
  // The array has five characters, the last being the literal's own zero, and all 10 bytes are
  // written. Reading drops that last zero and keeps the inner one, which leaves four characters.
  Key->WriteData(u"t", REG_SZ, Tail, sizeof Tail);
  EXPECT_EQ(String(u"ok\0\n", 4), Key->getValueAsString(u"t"));
}

TEST_F(Registry, ValuesPersistInTheHiveFile) {
  Key->setValueAsString(u"Name=with[odd]\\chars:%", u"Ümlaut");
  Key->setValueAsString(u"", u"default");
  Key->CreateSubKey(u"Deep\\Er");
  // The save created this folder, open to its owner alone.
  EXPECT_EQ(fs::perms::owner_all, fs::status(UserHive.parent_path()).permissions());
  // A fresh start reads the file back.
  SetRegistryHiveFiles(UTF8ToCharStrict(UserHive.string()), UTF8ToCharStrict(MachineHive.string()));
  auto K = New<CyRegistry>(KEY_READ)->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test");
  EXPECT_EQ(u"Ümlaut", K->getValueAsString(u"Name=with[odd]\\chars:%"));
  EXPECT_EQ(u"default", K->getValueAsString(u""));
  EXPECT_EQ(1, K->OpenSubKey(u"Deep")->OpenSubKeys()->getCount());
  // Another process's change is seen on the next access.
  std::string Text = Read(UserHive);
  // A value line holds the name, the type and the bytes in hex: 6100 is "a" in little-endian
  // UTF-16, 0000 the terminating zero. A second section for the same key adds to what the first
  // one gave it.
  Text += "[Software\\Test]\nx=1:61000000\n";
  std::ofstream(UserHive, std::ios::binary) << Text;
  EXPECT_EQ(u"a", K->getValueAsString(u"x"));
}

TEST_F(Registry, DamagedHiveIsReportedAndKept) {
  std::ofstream(UserHive, std::ios::binary) << "[Software]\nnot a value line\n";
  auto M = Messages([&] { Full->getCURRENT_USER(); });
  EXPECT_EQ(u"Cannot open registry key \"\".", M.first);
  EXPECT_NE(String::npos, M.second.find(u"is damaged at line 2."));
  // A save would replace the damaged text, so writing must fail too and the file must keep its
  // bytes.
  EXPECT_THROW(Key->setValueAsString(u"v", u"x"), QuillException);
  EXPECT_EQ("[Software]\nnot a value line\n", Read(UserHive));
}

TEST_F(Registry, NamesWithTheHiveSyntaxRoundTripEscaped) {
  const String Name = u"a=b[c]\\d:%\u00E9\n";
  Key->setValueAsString(Name, u"x");
  const std::string Text = Read(UserHive);
  // Characters the syntax uses, and the line feed, become a percent sign and two hex digits: "="
  // is %3D, and "%" itself is %25. The accented letter stays as its two UTF-8 bytes.
  EXPECT_NE(std::string::npos, Text.find("a%3Db%5Bc%5D%5Cd%3A%25\xC3\xA9%0A=")) << Text;
  // Written again from outside, the file is read back on the next access.
  std::ofstream(UserHive, std::ios::binary) << Text << "[Software\\Other]\n";
  EXPECT_EQ(u"x", Key->getValueAsString(Name));
  // A name with a malformed escape damages the hive at its line, and so
  // does a key name escaped into one holding the path's separator, which
  // no path could open.
  for (const char* Bad : {"%4=1:61000000", "%G1=1:61000000", "[Software\\a%5Cb]"}) {
    std::ofstream(UserHive, std::ios::binary) << "[Software]\n" << Bad << "\n";
    EXPECT_NE(String::npos, Messages([&] { Full->getCURRENT_USER(); }).second.find(u"is damaged at line 2.")) << Bad;
  }
}

TEST_F(Registry, HiveFilesOfEveryShapeReadBack) {
  auto Reread = [&] {
    // Setting the same paths again makes the next access load the file instead of using what is
    // already in memory.
    SetRegistryHiveFiles(UTF8ToCharStrict(UserHive.string()), UTF8ToCharStrict(MachineHive.string()));
    return New<CyRegistry>(KEY_READ)->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test");
  };
  // A value name that starts as a comment line does.
  Key->setValueAsString(u";not a comment", u"kept");
  EXPECT_EQ(u"kept", Reread()->getValueAsString(u";not a comment"));
  // A hive saved with CR LF line ends.
  std::ofstream(UserHive, std::ios::binary) << "; hive\r\n[Software\\Test]\r\nx=1:610062000000\r\n";
  // The CR must be taken off with the line end, or it would count as part of the section line and
  // of the hex digits.
  EXPECT_EQ(u"ab", Reread()->getValueAsString(u"x"));
}

TEST_F(Registry, KeysNestAtMost512Levels) {
  // Software\Test is two levels deep already: 510 more make 512.
  String Path = u"k";
  // Path starts with one level and the loop adds 509, which gives the 510.
  for (int I = 1; I < 510; ++I) Path += u"\\k";
  Key->CreateSubKey(Path);
  EXPECT_THROW(Key->CreateSubKey(Path + u"\\k"), QuillException);
  Key->OpenSubKey(Path)->setValueAsString(u"deep", u"x");
  SetRegistryHiveFiles(UTF8ToCharStrict(UserHive.string()), UTF8ToCharStrict(MachineHive.string()));
  // Loading the file must accept the same 512 levels as creating keys does, or a hive the program
  // saved could not be read again.
  EXPECT_EQ(u"x", Full->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test\\" + Path)->getValueAsString(u"deep"));

  // A hand-edited file nested far deeper is refused, not followed down.
  std::string Deep = "[Software";
  for (int I = 0; I < 100000; ++I) Deep += "\\k";
  std::ofstream(UserHive, std::ios::binary) << "; hive\n" << Deep << "]\n";
  EXPECT_NE(String::npos, Messages([&] { Full->getCURRENT_USER(); }).second.find(u"is damaged at line 2."));
  EXPECT_THROW(Key->setValueAsString(u"v", u"x"), QuillException);
}

TEST_F(Registry, OnlyARegularFileIsRead) {
  // SetUp has already saved a hive here, and mkfifo fails on a name that exists.
  fs::remove(UserHive);
  ASSERT_EQ(0, mkfifo(UserHive.c_str(), 0600));  // a reader of a FIFO would wait for ever
  auto M = Messages([&] { Full->getCURRENT_USER(); });
  EXPECT_NE(String::npos, M.second.find(u"cannot be read: It is not a regular file.")) << CharToUTF8Lenient(M.second);
  // The FIFO has to go first: opening it for writing would wait for a reader.
  fs::remove(UserHive);
  std::ofstream(UserHive, std::ios::binary) << "; hive\n";
  // 64 << 20 is 67108864, the limit the message names; this is one byte more. Resizing fills the
  // file with zeros, so the size has to be refused before the content matters.
  fs::resize_file(UserHive, (64u << 20) + 1);
  M = Messages([&] { Full->getCURRENT_USER(); });
  EXPECT_NE(String::npos, M.second.find(u"It is larger than 67108864 bytes.")) << CharToUTF8Lenient(M.second);
}

TEST_F(Registry, FilesArePrivateAndTheTemporaryFileIsMadeNew) {
  // A link planted where the save writes its temporary file neither
  // receives the hive nor breaks the save.
  const fs::path Victim = Folder / "victim";
  // The link's target does not exist, so a save that wrote through the link would create it.
  fs::create_symlink(Victim, UserHive.string() + ".tmp");
  Key->setValueAsString(u"v", u"x");
  EXPECT_FALSE(fs::exists(Victim));
  // symlink_status looks at the link itself. Plain exists would follow a dangling link and report
  // false even with the link still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(UserHive.string() + ".tmp")));
  EXPECT_NE(std::string::npos, Read(UserHive).find("v=1:"));
  for (const std::string& F : {UserHive.string(), UserHive.string() + ".lock"}) {
    struct stat St;
    // lstat, not stat: a link in place of the file would otherwise pass as the regular file it
    // points to.
    ASSERT_EQ(0, lstat(F.c_str(), &St)) << F;
    EXPECT_TRUE(S_ISREG(St.st_mode)) << F;
    EXPECT_EQ(0600u, St.st_mode & 0777) << F;
  }
  // A regular file left there, open to all and a hard link of another file,
  // is not reused: the other file keeps its text, the hive stays private.
  const fs::path Other = Folder / "other";
  std::ofstream(Other, std::ios::binary) << "other text";
  fs::permissions(Other, fs::perms::all);
  // Both names now share one file. Writing into it would change the other text, and renaming it
  // over the hive would give the hive its open permissions and a link count of 2.
  fs::create_hard_link(Other, UserHive.string() + ".tmp");
  Key->setValueAsString(u"v", u"y");
  EXPECT_EQ("other text", Read(Other));
  EXPECT_EQ(u"y", New<CyRegistry>(KEY_READ)->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test")->getValueAsString(u"v"));
  struct stat St;
  ASSERT_EQ(0, lstat(UserHive.c_str(), &St));
  EXPECT_EQ(0600u, St.st_mode & 0777);
  EXPECT_EQ(1u, St.st_nlink);
}

TEST_F(Registry, SubKeysAndValueSnapshots) {
  for (StringView N : {u"b", u"C", u"a"}) Key->CreateSubKey(N);
  Key->CreateSubKey(u"A");  // the same key as "a"
  auto Keys = Key->OpenSubKeys();
  ASSERT_EQ(3, Keys->getCount());
  // The list puts upper case before lower case, so "C" comes ahead of "a", although opening a key
  // ignores case. The key created as "a" keeps that spelling after the call with "A".
  EXPECT_EQ(u"C", Keys->getRegistryKeys(0));
  EXPECT_EQ(u"a", Keys->getRegistryKeys(1));
  EXPECT_EQ(u"b", Keys->getRegistryKeys(2));
  Key->CreateSubKey(u"d");
  EXPECT_EQ(3, Keys->getCount());  // a snapshot

  Key->setValueAsString(u"", u"default");
  Key->setValueAsInteger(u"z", 1);
  auto Values = Key->OpenValues();
  // The default value counts like the others and is listed under its empty name.
  ASSERT_EQ(2, Values->getCount());
  EXPECT_EQ(u"", Values->getRegistryValues(0));
  EXPECT_EQ(u"z", Values->getRegistryValues(1));
  EXPECT_EQ(4, Full->OpenSubKeys(u"HKEY_CURRENT_USER\\Software\\Test")->getCount());
}

TEST_F(Registry, CreateAndDeleteKeys) {
  Key->CreateSubKey(u"One\\Two\\Three");
  EXPECT_EQ(u"One\\Two", Key->OpenSubKey(u"One\\Two")->getPath());
  // A key that still has subkeys is not deleted, so a tree has to be removed from the deepest key
  // upwards.
  auto M = Messages([&] { Key->DeleteSubKey(u"One\\Two"); });
  EXPECT_EQ(u"Cannot delete registry key \"One\\Two\".", M.first);
  EXPECT_FALSE(M.second.empty());
  Key->DeleteSubKey(u"One\\Two\\Three");
  Key->DeleteSubKey(u"One\\Two");
  EXPECT_THROW(Key->OpenSubKey(u"One\\Two"), QuillException);
  EXPECT_THROW(Key->DeleteSubKey(u"One\\Two"), QuillException);
  // Two separators in a row leave an empty name in the path, which is refused; so is a name of 256
  // characters.
  EXPECT_THROW(Key->CreateSubKey(u"x\\\\y"), QuillException);
  EXPECT_THROW(Key->CreateSubKey(String(256, u'k')), QuillException);
  // A key object whose key was deleted fails on use.
  auto Gone = Key->OpenSubKey(u"One");
  Key->DeleteSubKey(u"One");
  EXPECT_THROW(Gone->setValueAsInteger(u"v", 1), QuillException);
}

TEST_F(Registry, AccessRightsAndReadOnlyRoots) {
  // The rights given to the registry object carry over to the keys opened from it, so this key
  // reads the same hive but cannot change it.
  auto Reader = New<CyRegistry>(KEY_READ)->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test");
  auto M = Messages([&] { Reader->setValueAsInteger(u"v", 1); });
  EXPECT_EQ(u"Cannot write registry value \"v\".", M.first);
  EXPECT_EQ(u"Permission denied.", M.second);
  EXPECT_THROW(Reader->CreateSubKey(u"x"), QuillException);
  // The machine root refuses new keys even to a registry opened with full access.
  EXPECT_THROW(Full->getLOCAL_MACHINE()->CreateSubKey(u"x"), QuillException);
  EXPECT_EQ(0, Full->getCLASSES_ROOT()->OpenSubKeys()->getCount());
  EXPECT_EQ(0, Full->getUSERS()->OpenValues()->getCount());
}

TEST_F(Registry, UserValueElseMachineValue) {
  // Written as a file because the machine root takes no changes through the registry. The hex of
  // Path is "/opt" with its terminating zero; Empty holds the zero alone, an empty string.
  std::ofstream(MachineHive, std::ios::binary) << "[Software\\Vendor]\nPath=1:"
                                               << "2f006f00700074000000"
                                               << "\nEmpty=1:0000\n";
  // The user hive has no Vendor key yet, so the machine's value is returned.
  EXPECT_EQ(u"/opt", Full->Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(u"Software\\Vendor", u"Path"));
  Full->getCURRENT_USER()->CreateSubKey(u"Software\\Vendor");
  auto User = Full->OpenKey(u"HKEY_CURRENT_USER\\Software\\Vendor");
  User->setValueAsString(u"Path", u"/home");
  // This overload fills the key path from its arguments, so it names the same key as above. The
  // user's value now comes first.
  EXPECT_EQ(u"/home", Full->Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(u"Software\\%s", {u"Vendor"}, u"Path"));
  // Deleting by an empty string needs a value to be there, hence the "x" first. The lookup then
  // reaches the machine's empty string, which counts as no value, and the error carries the
  // function's name as its message.
  User->setValueAsString(u"Empty", u"x");
  User->setValueAsString(u"Empty", u"");
  EXPECT_EQ(
      u"Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString",
      Messages([&] { Full->Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(u"Software\\Vendor", u"Empty"); }).first);
  EXPECT_THROW(Full->Get_CURRENT_USER_or_LOCAL_MACHINE_ValueAsString(u"Software\\None", u"Path"), QuillException);
}

// The hive's lock file is never opened through a symbolic link (a link
// planted there could make the program create or lock a file elsewhere),
// and a link left at the temporary file's name is removed, never written
// through.
TEST_F(Registry, LinksAtTheLockAndTemporaryNamesAreNeverFollowed) {
  Key->setValueAsString(u"v", u"1");
  const fs::path Victim = Folder / "victim";
  // The write above left a lock file, which must go before a link can take its name.
  fs::remove(UserHive.string() + ".lock");
  fs::create_symlink(Victim, UserHive.string() + ".lock");
  EXPECT_EQ(u"Cannot write registry value \"v\".", Messages([&] { Key->setValueAsString(u"v", u"2"); }).first);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Victim)));
  // The refused write left the old value, and it can still be read with the link in place.
  EXPECT_EQ(u"1", Key->getValueAsString(u"v"));
  // With the lock link gone, writing works again and the link at the temporary name is tested by
  // itself. The victim now exists, so a write through the link would show as changed text.
  fs::remove(UserHive.string() + ".lock");
  std::ofstream(Victim, std::ios::binary) << "keep";
  fs::create_symlink(Victim, UserHive.string() + ".tmp");
  Key->setValueAsString(u"v", u"3");
  EXPECT_EQ("keep", Read(Victim));
  EXPECT_FALSE(fs::exists(fs::symlink_status(UserHive.string() + ".tmp")));
  EXPECT_EQ(u"3", New<CyRegistry>(KEY_READ)->OpenKey(u"HKEY_CURRENT_USER\\Software\\Test")->getValueAsString(u"v"));
}

}  // namespace
