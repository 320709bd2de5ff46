// What the start-up routine leaves behind: the test runner ran it before
// the first test, as the program's main does.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "IO/MIMETypes_y.h"
#include "Sync/ToolHosts_y.h"
#include "Sync/ToolsUA_y.h"
#include "System/GUID_y.h"
#include "System/Registry_y.h"
#include "System/StackTrace_y.h"

namespace {

TEST(Startup, ArithmeticGivesIEEEResultsInsteadOfTraps) {
  EXPECT_EQ(0, fegetexcept());
  volatile double Zero = 0.0;
  EXPECT_TRUE(std::isinf(1.0 / Zero));
  EXPECT_TRUE(std::isnan(Zero / Zero));
}

TEST(Startup, EveryPlatformPieceIsRegistered) {
  EXPECT_EQ(38u, NewGUIDString().size());
  EXPECT_FALSE(StackTraceText(0).empty());
  EXPECT_NO_THROW(New<CyRegistry>(KEY_READ)->getLOCAL_MACHINE());
  // The system's media types came from their file (package media-types).
  if (FILE* F = fopen("/etc/mime.types", "r")) {
    fclose(F);
    EXPECT_EQ(u"application/xml", FileExtToMIME(u".xml", u""));
  }
}

TEST(Startup, TheToolsFindTheirBrowserAndTexts) {
  EXPECT_NE(ToolsDefaultWebBrowser(), nullptr);
  EXPECT_NE(ToolsWindowManager(), nullptr);
  EXPECT_EQ(LoadResString(rsToolsWellFormed), u"%s is well-formed.");
  EXPECT_EQ(LoadResString(rsToolsMessages), u"Messages");
}

}  // namespace
