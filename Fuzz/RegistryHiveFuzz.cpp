// The registry's file hive on a hive file of arbitrary bytes: a damaged
// file raises a message on every access and is never overwritten; a file
// that reads gives keys with non-empty names without a backslash, at most
// RegistryMaxDepth levels deep, and a change written back reads again as
// the same keys and values plus the change.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "FuzzSupport.h"
#include "System/Registry_y.h"

TAVRIX_FUZZ_AREAS(System StackTrace Random RegistryHive)

namespace {

std::string Folder;
IRegistryHive* Hive = nullptr;

// Keys (their paths, each name followed by "\") and values (their path and
// "=" and the name) of the user's root, with the values' types and bytes;
// false when more than Limit keys would have to be read.
using TyTree = std::map<std::pair<String, String>, std::pair<uint32_t, std::string>>;

bool Walk(size_t Limit, TyTree& Tree) {
  Tree.clear();
  std::vector<TyRegistryKeyHandle> Work{{TyRegistryRoot::CurrentUser, {}}};
  for (size_t Seen = 0; !Work.empty(); ++Seen) {
    if (Seen >= Limit) return false;
    const TyRegistryKeyHandle Key = std::move(Work.back());
    Work.pop_back();
    FUZZ_CHECK(Key.Names.size() <= RegistryMaxDepth);
    String Path;
    for (const String& N : Key.Names) Path += N + u"\\";
    Tree[{Path, String()}] = {0, std::string()};
    for (const String& Name : Hive->ValueNames(Key)) Tree[{Path, u"=" + Name}] = {0, Hive->ReadValue(Key, Name)};
    for (const String& Name : Hive->SubKeyNames(Key)) {
      FUZZ_CHECK(!Name.empty() && Name.find(u'\\') == String::npos);
      TyRegistryKeyHandle Sub = Key;
      Sub.Names.push_back(Name);
      Work.push_back(std::move(Sub));
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RunStartup();
  char Template[] = "/tmp/tavrix-fuzz-hive-XXXXXX";
  FUZZ_CHECK(mkdtemp(Template) != nullptr);
  Folder = Template;
  // The hive's folder goes with the run.
  atexit([] { std::filesystem::remove_all(Folder); });
  Hive = SetRegistryHive(nullptr);
  SetRegistryHive(Hive);
  FUZZ_CHECK(Hive != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Path = Folder + "/Registry.hive", New = Folder + "/input";
  const std::string Bytes = FuzzBytes(Data, Size);
  std::ofstream(New, std::ios::binary | std::ios::trunc) << Bytes;
  // A new file each time: the hive sees another file and reads it.
  FUZZ_CHECK(rename(New.c_str(), Path.c_str()) == 0);
  const String Machine = UTF8ToCharLenient(Folder + "/Machine.hive");
  Hive->Configure(UTF8ToCharLenient(Path), Machine);
  TyTree Before;
  bool Complete = false;
  if (!FuzzRun([&] { Complete = Walk(4096, Before); })) {
    // Damaged: every access raises, and a change leaves the file alone.
    FuzzRun([&] { Hive->CreateKeys({TyRegistryRoot::CurrentUser, {}}, {u"Written"}); });
    std::ifstream In(Path, std::ios::binary);
    const std::string After((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    FUZZ_CHECK(After == Bytes);
    return 0;
  }
  const String Mark = u"{written by the harness}";
  if (!Complete || Before.count({Mark + u"\\", String()})) return 0;
  FUZZ_CHECK(FuzzRun([&] {
    Hive->CreateKeys({TyRegistryRoot::CurrentUser, {}}, {Mark});
    Hive->WriteValue({TyRegistryRoot::CurrentUser, {Mark}}, u"v", REG_BINARY, std::string("x\0y", 3));
  }));
  Hive->Configure(UTF8ToCharLenient(Path), Machine);
  TyTree After;
  FUZZ_CHECK(FuzzRun([&] { FUZZ_CHECK(Walk(4097, After)); }));
  Before[{Mark + u"\\", String()}] = {0, std::string()};
  Before[{Mark + u"\\", u"=v"}] = {0, std::string("x\0y", 3)};
  FUZZ_CHECK(After == Before);
  return 0;
}
