// The string check list and the string club.
#include <gtest/gtest.h>

#include "Controls/Widgets/EditLink_y.h"
#include "Controls/Widgets/StringClub_y.h"

namespace {

// Each row has two columns, the string in column 0 and its flag in column 1. A row counts as
// checked on an exact, case-sensitive match with true, so True and 1 read as unchecked.
TEST(StringCheckList, OnlyTheExactTrueIsChecked) {
  Ref<IyStringList> List = New<CyStringList>(2);
  for (const Char* Flag : {u"true", u"True", u"1", u"false", u""}) List->InsertAtEnd({u"item", Flag});
  Ref<IyStringCheckList> Check = New<CyStringCheckList>(List);
  ASSERT_EQ(Check->getCount(), 5);
  EXPECT_TRUE(Check->getValueChecked(0));
  for (Integer I = 1; I < 5; ++I) EXPECT_FALSE(Check->getValueChecked(I)) << "row " << I;
  // Row 1 held True and read as unchecked; checking it replaces that text with the exact true,
  // visible through List because both objects share the rows.
  Check->setValueChecked(1, true);
  Check->setValueChecked(0, false);
  EXPECT_EQ(List->getValueByIndex(1, 1), u"true") << "written through to the shared list";
  EXPECT_EQ(List->getValueByIndex(0, 1), u"false");
  EXPECT_EQ(Check->getValues(3), u"item");
  // Without a list it makes one whose rows hold a string and a flag.
  Ref<IyStringCheckList> Own = New<CyStringCheckList>(nullptr);
  EXPECT_EQ(Own->getCount(), 0);
}

TEST(StringClub, SetTextSortsSkipsDuplicatesAndKeepsTheLastPart) {
  struct Case {
    const char* Name;
    const Char* Text;
    const Char* Members;  // getText("|")
  };
  // getText ends each member with the separator, the last one too, so pre comes back as pre| while
  // an empty club gives an empty text.
  const Case Cases[] = {
      {"two words in order", u"pre|code|", u"code|pre|"},
      {"out of order, as a hand-edited file has it", u"xsl:text|pre|code|", u"code|pre|xsl:text|"},
      {"a duplicate is kept once", u"pre|code|pre|", u"code|pre|"},
      {"a last part without its separator counts", u"xsl:text|pre", u"pre|xsl:text|"},
      {"an empty text: no members", u"", u""},
      {"one word alone", u"pre", u"pre|"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<IyStringClub> Club = New<CyStringClub>(nullptr);
    Club->setText(u"|", C.Text);
    EXPECT_EQ(Club->getText(u"|"), C.Members);
  }
  // Membership is answered by bisection over the sorted members.
  Ref<IyStringDictionary> Words = New<CyStringDictionary>(1);
  Ref<IyStringClub> Club = New<CyStringClub>(Words);
  Club->setText(u"|", u"zeta|alpha|mu|beta");
  for (const Char* Word : {u"alpha", u"beta", u"mu", u"zeta"}) EXPECT_TRUE(Club->getIsMember(Word));
  // gamma sorts between beta and mu, so the search has to fail inside the list and not just past
  // an end.
  EXPECT_FALSE(Club->getIsMember(u"gamma"));
  EXPECT_EQ(Club->getCount(), 4);
  EXPECT_EQ(Club->getValues(0), u"alpha");
  EXPECT_EQ(Words->getCount0(), 4) << "the caller's dictionary holds them";
  Club->setIsMember(u"gamma", true);
  // Adding a member twice keeps one copy, and removing omega, which was never in, changes nothing.
  Club->setIsMember(u"gamma", true);
  Club->setIsMember(u"omega", false);
  EXPECT_EQ(Club->getText(u"|"), u"alpha|beta|gamma|mu|zeta|");
  Club->setIsMember(u"alpha", false);
  EXPECT_FALSE(Club->getIsMember(u"alpha"));
  Club->Clear();
  EXPECT_EQ(Club->getCount(), 0);
}

TEST(StringClub, TheAbstractClubRaises) {
  Ref<IyStringClub> Club = New<CyCustomStringClub>();
  // Reading and writing both raise, as the base class leaves these operations to its descendants.
  EXPECT_THROW(Club->getCount(), EAbstractError);
  EXPECT_THROW(Club->setText(u"|", u"a|"), EAbstractError);
}

}  // namespace
