// The sentence an FTPS or SFTP server's reply becomes in an error: the
// line ends and blanks at its end go, it begins in capitals and ends in one
// full stop.
#include <gtest/gtest.h>

#include "RemoteFS/RemoteErrors_y.h"

namespace {

TEST(ServerReply, BeginsInCapitalsAndEndsInOneFullStop) {
  const struct {
    const char16_t* Reply;
    const char16_t* Shown;
  } Cases[] = {
      {u"failed to change directory", u"Failed to change directory."},
      {u"no such file.\r\n", u"No such file."},
      {u"permission denied..", u"Permission denied."},
      {u"quota exceeded. \n", u"Quota exceeded."},
      {u".", u"."},
      {u" \r\n", u""},
  };
  for (const auto& C : Cases) EXPECT_EQ(NormaliseServerReply(C.Reply), C.Shown);
}

}  // namespace
