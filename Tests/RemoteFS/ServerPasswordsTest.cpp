// Server passwords in the desktop's secret store, over a private session
// bus with gnome-keyring's Secret Service, and in memory for the run when
// no service answers. Each case runs in a child process of its own: a
// process joins its session bus once, and the test's bus must be the
// first it sees.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "RemoteFS/ServerPasswords_y.h"
#include "Support/SecretBus.h"
#include "System/Utf_y.h"

namespace {

// In the child: a failed check is printed and ends it with status 1.
#define CHILD_CHECK(Condition)                                              \
  do {                                                                      \
    if (!(Condition)) {                                                     \
      std::fprintf(stderr, "failed: %s (line %d)\n", #Condition, __LINE__); \
      std::_Exit(1);                                                        \
    }                                                                       \
  } while (0)

void WithServiceStoresLooksUpReplacesAndForgets() {
  TySecretBus Bus(true);
  if (!Bus.Ready()) {
    std::fprintf(stderr, "no keyring\n");
    std::_Exit(2);
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", Bus.Address().c_str(), 1);
  // Two servers on the same folder and one server on two folders are four
  // different keys; the non-ASCII password comes back as stored.
  CHILD_CHECK(StoreServerPassword(u"Work", u"ftps://127.0.0.1/docs/", u"p\u00e4ss w\u00f6rd"));
  CHILD_CHECK(StoreServerPassword(u"Home", u"ftps://127.0.0.1/docs/", u"other"));
  CHILD_CHECK(LookupServerPassword(u"Work", u"ftps://127.0.0.1/docs/") == u"p\u00e4ss w\u00f6rd");
  CHILD_CHECK(LookupServerPassword(u"Home", u"ftps://127.0.0.1/docs/") == u"other");
  CHILD_CHECK(LookupServerPassword(u"Work", u"ftps://127.0.0.1/docs") == u"");
  CHILD_CHECK(LookupServerPassword(u"work", u"ftps://127.0.0.1/docs/") == u"");
  // A second store replaces the first; an empty one removes it.
  CHILD_CHECK(StoreServerPassword(u"Work", u"ftps://127.0.0.1/docs/", u"changed"));
  CHILD_CHECK(LookupServerPassword(u"Work", u"ftps://127.0.0.1/docs/") == u"changed");
  CHILD_CHECK(StoreServerPassword(u"Work", u"ftps://127.0.0.1/docs/", u""));
  CHILD_CHECK(LookupServerPassword(u"Work", u"ftps://127.0.0.1/docs/") == u"");
  ForgetServerPassword(u"Home", u"ftps://127.0.0.1/docs/");
  CHILD_CHECK(LookupServerPassword(u"Home", u"ftps://127.0.0.1/docs/") == u"");
  // Kept on disk by the keyring, not only in this process: a stored item
  // changes the login keyring file.
  const auto Before = std::filesystem::last_write_time(Bus.KeyringFolder() / "login.keyring");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  CHILD_CHECK(StoreServerPassword(u"Disk", u"sftp://127.0.0.1/", u"kept"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  CHILD_CHECK(std::filesystem::last_write_time(Bus.KeyringFolder() / "login.keyring") != Before);
  std::_Exit(0);
}

void WithoutServiceKeepsThePasswordInMemory(bool BusRuns) {
  TySecretBus Bus(false);
  CHILD_CHECK(Bus.Ready());
  setenv("DBUS_SESSION_BUS_ADDRESS", BusRuns ? Bus.Address().c_str() : "unix:path=/nonexistent/bus", 1);
  // Not kept beyond the run (false), yet answered for the rest of it.
  CHILD_CHECK(!StoreServerPassword(u"Work", u"webdav://127.0.0.1/", u"secret"));
  CHILD_CHECK(LookupServerPassword(u"Work", u"webdav://127.0.0.1/") == u"secret");
  CHILD_CHECK(LookupServerPassword(u"Work", u"webdav://127.0.0.1/other/") == u"");
  CHILD_CHECK(!StoreServerPassword(u"Work", u"webdav://127.0.0.1/", u""));
  CHILD_CHECK(LookupServerPassword(u"Work", u"webdav://127.0.0.1/") == u"");
  std::_Exit(0);
}

TEST(ServerPasswords, SecretServiceKeepsThemByServerAndFolder) {
  EXPECT_EXIT(WithServiceStoresLooksUpReplacesAndForgets(), ::testing::ExitedWithCode(0), "");
}

TEST(ServerPasswords, WithoutSecretServiceTheRunKeepsThem) {
  // A bus without the service, and no bus at all.
  EXPECT_EXIT(WithoutServiceKeepsThePasswordInMemory(true), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(WithoutServiceKeepsThePasswordInMemory(false), ::testing::ExitedWithCode(0), "");
}

}  // namespace
