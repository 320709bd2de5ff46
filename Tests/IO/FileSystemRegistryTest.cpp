/*
 * Exercises the shared registry that maps a protocol prefix to its file system: exact lookup,
 * replacement, the sorted key list, and reading while another thread registers. The registry is
 * shared by the tests and they take nothing out of it again, so the keys they add have an "x-"
 * prefix of their own.
 */
#include <gtest/gtest.h>

#include <thread>

#include "IO/TestFileSystem.h"
#include "System/Quill_y.h"

namespace {

TEST(FileSystemRegistry, KeysAreExactAndCaseSensitive) {
  RegisterTestFileSystems();
  Ref<IyFileSystems> Registry = FileSystems();
  EXPECT_TRUE(Registry->getIsSupportedProtocol(u"file:///"));
  for (const char16_t* Key : {u"FILE:///", u"HTTP://", u"file:", u"ftp://", u""}) {
    SCOPED_TRACE(CharToUTF8Lenient(Key));
    EXPECT_FALSE(Registry->getIsSupportedProtocol(Key));
    // Find answers an unknown key with nil, while getFileSystems raises an error that names the
    // key.
    EXPECT_EQ(Registry->FindFileSystems(Key), nullptr);
    try {
      Registry->getFileSystems(Key);
      ADD_FAILURE();
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), u"Protocol \"" + String(Key) + u"\" is not supported.");
      EXPECT_EQ(static_cast<uint32_t>(E.FirstCode()), 0x800C000Du);
    }
  }
}

TEST(FileSystemRegistry, RegistrationReplacesAndListsKeysInOrdinalOrder) {
  RegisterTestFileSystems();
  Ref<IyFileSystems> Registry = FileSystems();
  uint32_t Before = FileSystemsGeneration();
  Ref<IyFileSystem> First = New<CyTestFileSystem>(true), Second = New<CyTestFileSystem>(false);
  Registry->setFileSystems(u"x-replace://", First);
  EXPECT_EQ(Registry->getFileSystems(u"x-replace://"), First);
  Registry->setFileSystems(u"x-replace://", Second);
  EXPECT_EQ(Registry->getFileSystems(u"x-replace://"), Second);
  // Only a difference is checked, because the generation need not grow by one per registration.
  EXPECT_NE(FileSystemsGeneration(), Before);

  TyArrayOfString Keys = Registry->getSupportedProtocols();
  EXPECT_TRUE(std::is_sorted(Keys.begin(), Keys.end()));
  auto At = [&Keys](StringView K) { return std::find(Keys.begin(), Keys.end(), K) - Keys.begin(); };
  EXPECT_LT(At(u"file://"), At(u"file:///"));
  EXPECT_LT(At(u"file:///"), static_cast<std::ptrdiff_t>(Keys.size()));
}

TEST(FileSystemRegistry, LooksUpFromManyThreadsWhileOneRegisters) {
  RegisterTestFileSystems();
  Ref<IyFileSystems> Registry = FileSystems();
  std::atomic<int> Misses{0};
  std::vector<std::thread> Readers;
  // Four readers make 8000 lookups of a key that stays registered, while this thread adds 200
  // others. A single miss fails the test.
  for (int T = 0; T < 4; ++T)
    Readers.emplace_back([&] {
      for (int I = 0; I < 2000; ++I)
        if (!Registry->FindFileSystems(u"http://")) ++Misses;
    });
  for (int I = 0; I < 200; ++I)
    Registry->setFileSystems(u"x-thread" + yInteger::ToStr(I) + u"://", New<CyTestFileSystem>(true));
  // All readers must have ended before Misses is final.
  for (auto& T : Readers) T.join();
  EXPECT_EQ(Misses, 0);
  EXPECT_TRUE(Registry->getIsSupportedProtocol(u"x-thread199://"));
}

}  // namespace
