// Resource strings: registration by identifier and the look-up rules of
// LoadResString (what is asked, what falls back).
#include <gtest/gtest.h>

#include <iterator>
#include <map>

#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"

namespace {

// Stands in for a translation source. It notes each text before searching, so misses are recorded
// too, and Asked keeps the order of the calls.
class TyRecordingLookup final : public IResourceTextLookup {
 public:
  std::map<String, String> Translations;
  std::vector<String> Asked;
  bool FindTranslation(StringView Text, String& Translation) override {
    Asked.emplace_back(Text);
    auto It = Translations.find(String(Text));
    if (It == Translations.end()) return false;
    Translation = It->second;
    return true;
  }
};

// Identifiers are deliberately out of order, so that 3 at the front and 40 at the back can only
// come from sorting. The look-up test picks entries by index.
constexpr TyResourceString ResourceStringsTestTable[] = {
    {17, u"&Open"}, {3, u"-"}, {5, u""}, {16, u"Save %s"}, {40, u"Empty here"}};

}  // namespace

TEST(ResourceStrings, RegistersByIdentifierAndRefusesTwins) {
  // The registry outlives a single test, so it is emptied first for the count of 5 to be exact,
  // and again at the end.
  UnregisterAllResourceStrings();
  RegisterResourceStrings(ResourceStringsTestTable, std::size(ResourceStringsTestTable));
  std::vector<TyResourceString> All = RegisteredResourceStrings();
  ASSERT_EQ(All.size(), 5u);
  EXPECT_EQ(All.front().Identifier, 3);
  EXPECT_EQ(All.back().Identifier, 40);
  // 41 is free but 16 is taken. The free entry comes first, so a registration that added entries
  // one by one before noticing the clash would leave 6.
  const TyResourceString Twin[] = {{41, u"new"}, {16, u"again"}};
  EXPECT_THROW(RegisterResourceStrings(Twin, 2), QuillException);
  EXPECT_EQ(RegisteredResourceStrings().size(), 5u);  // nothing of the refused table
  UnregisterAllResourceStrings();
}

TEST(ResourceStrings, LookUpAsksWithoutAmpersandsAndFallsBack) {
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[0]), u"&Open");  // no look-up: English
  auto Lookup = std::make_shared<TyRecordingLookup>();
  Lookup->Translations = {{u"Open", u"Öffnen"}, {u"Save %s", u"%s speichern"}, {u"Empty here", u""}};
  SetResourceTextLookup(Lookup);
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[0]), u"Öffnen");
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[1]), u"-");
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[2]), u"");
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[3]), u"%s speichern");
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[4]), u"Empty here");  // an empty translation falls back
  EXPECT_EQ(LoadResText(u"Not there"), u"Not there");
  // Six loads and one plain text give four questions: "&Open" is asked as "Open", while "-" and ""
  // are returned without asking.
  EXPECT_EQ(Lookup->Asked, (std::vector<String>{u"Open", u"Save %s", u"Empty here", u"Not there"}));
  // The look-up is shared state, so it is taken out again; the English text then returns with its
  // ampersand.
  SetResourceTextLookup(nullptr);
  EXPECT_EQ(LoadResString(ResourceStringsTestTable[0]), u"&Open");
}
