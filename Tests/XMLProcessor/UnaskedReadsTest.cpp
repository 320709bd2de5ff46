// The scope of a run the user did not ask for: an inner scope on the same
// thread leaves the outer one in force, also once the inner one ends.
#include <gtest/gtest.h>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {

TEST(UnaskedReads, AnInnerScopesEndLeavesTheOuterOneInForce) {
  TyTempFolder Dir;
  const auto URL = [&](const char* Name) { return UTF8ToCharStrict("file://" + (Dir / Name).string()); };
  const struct {
    String URL;
    bool MayRead;
  } Cases[] = {{URL("doc/near.xml"), true}, {URL("other/far.xml"), false}, {URL("sheet/s.xml"), true}};
  const auto Answers = [&] {
    std::string A;
    for (const auto& C : Cases) A += TyUnaskedReads::MayRead(C.URL) == C.MayRead ? '=' : 'x';
    return A;
  };
  EXPECT_TRUE(TyUnaskedReads::MayRead(URL("other/far.xml"))) << "no scope: nothing refused";
  {
    const TyUnaskedReads Outer(URL("doc/d.xml"));
    TyUnaskedReads::AllowFolderOf(URL("sheet/s.sch"));
    EXPECT_EQ(Answers(), "===");
    {
      const TyUnaskedReads Inner(URL("other/inner.xml"));
      EXPECT_EQ(Answers(), "===") << "the inner scope changes nothing";
    }
    EXPECT_TRUE(TyUnaskedReads::Active());
    EXPECT_EQ(Answers(), "===") << "the inner scope's end leaves the outer one";
  }
  EXPECT_FALSE(TyUnaskedReads::Active());
  EXPECT_TRUE(TyUnaskedReads::MayRead(URL("other/far.xml")));
}

}  // namespace
