/*
 * Checks that version queries on a Linux executable give empty text, that a packed version number
 * is formatted correctly, and that file times can be found by exact name or by wildcard. The times
 * test builds its own folder, sets known times on one file and removes the folder at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "System/FileVersion_y.h"
#include "System/Utf_y.h"

TEST(FileVersion, ExecutablesHaveNoVersionResource) {
  EXPECT_EQ(FileVersionInfoString(u"/proc/self/exe", u"ProductName"), u"");
  EXPECT_EQ(FileVersionNumber(u"/proc/self/exe"), u"");
  // Each 32-bit value holds two 16-bit parts, high part first: 0x0006 is 6, 0x001E is 30, 0x4A61
  // is 19041 and 0x0001 is 1.
  EXPECT_EQ(FormatFileVersion(0x0006001E, 0x4A610001), u"6.30.19041.1");
}

TEST(FileVersion, TimesOfAFileAWildcardAndAMissingFile) {
  char Template[] = "/tmp/tavrix-times-XXXXXX";
  const std::string Folder = mkdtemp(Template);
  const std::string File = Folder + "/b-report.xml";
  close(open(File.c_str(), O_CREAT | O_WRONLY, 0644));
  // Last write 2020-02-29 12:34:56.789 UTC, last access a day later.
  const timespec Times[2] = {{1583066096, 789000000}, {1582979696, 789999999}};
  // utimensat takes the access time first and the write time second.
  ASSERT_EQ(utimensat(AT_FDCWD, File.c_str(), Times, 0), 0);
  // This file matches the wildcard too but carries the current time, so the wildcard round passes
  // only if b-report.xml is the match used.
  close(open((Folder + "/c-report.xml").c_str(), O_CREAT | O_WRONLY, 0644));

  for (const std::string& Name : {File, Folder + "/?-rep*.xml"}) {
    Ref<IyLocalDateTime> Created, Accessed, Written;
    ASSERT_TRUE(GetFileTimes(UTF8ToCharStrict(Name), Created, Accessed, Written)) << Name;
    const SYSTEMTIME W = Written->ToUTCDateTime()->getAsSystemTime();
    EXPECT_EQ(W.wYear, 2020);
    EXPECT_EQ(W.wMonth, 2);
    EXPECT_EQ(W.wDay, 29);
    EXPECT_EQ(W.wHour, 12);
    EXPECT_EQ(W.wMilliseconds, 789);  // cut, not rounded
    // 2020 is a leap year, so the day after 29 February is 1 March.
    EXPECT_EQ(Accessed->ToUTCDateTime()->getAsSystemTime().wDay, 1);
    EXPECT_GE(Created->DiffInMSec(Written), 0);
  }
  Ref<IyLocalDateTime> Created, Accessed, Written;
  EXPECT_FALSE(GetFileTimes(UTF8ToCharStrict(Folder + "/missing.xml"), Created, Accessed, Written));
  EXPECT_FALSE(GetFileTimes(UTF8ToCharStrict(Folder + "/z*.xml"), Created, Accessed, Written));
  EXPECT_FALSE(Created);
  std::filesystem::remove_all(Folder);
}
