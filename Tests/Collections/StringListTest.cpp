/*
 * Checks a list of string rows with a fixed number of columns: its text form, exact search,
 * resizing, cloning and the change event, and the nil list that stands in for it. Rows flattens a
 * list to one string, with a bar between rows and a space between columns, and Listed fills a list
 * before a counter is attached, so counting starts from zero. Unlike the dictionary, the list
 * keeps rows in the order they were inserted.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/StringList_y.h"

namespace {

using namespace probes;

constexpr StringView StringListUnit = u"Source\\Collections\\StringList_y";

String Rows(IyStringList& L) {
  String S;
  for (Integer R = 0; R < L.getCount0(); ++R) {
    if (R) S += u"|";
    for (Integer C = 0; C < L.getCount1(); ++C) S += (C ? u" " : u"") + L.getValueByIndex(R, C);
  }
  return S;
}

// The rows go in through InsertAtEnd, so they must have Count1 strings and keep the order given
// here.
Ref<IyStringList> Listed(Integer Count1, std::vector<std::vector<String>> RowsIn) {
  Ref<IyStringList> L = New<CyStringList>(Count1);
  for (const auto& Row : RowsIn) L->InsertAtEnd(Row);
  return L;
}

TEST(CyStringListTest, TextFormReadsBackPieceForPiece) {
  Ref<IyStringList> L = New<CyStringList>(1);
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  L->setText(u";", u"a;b;c");
  EXPECT_EQ(u"a|b", Rows(*L));  // c follows the last separator
  EXPECT_EQ(3, Counter.Calls);  // the clear and each row
  EXPECT_EQ(u"a;b;", L->getText(u";"));
  EXPECT_EQ(u"a,b", L->getToStr());
  // A separator may be longer than one character. The two adjacent ones enclose an empty piece,
  // which becomes a row of its own, so writing the text out again gives back the same string.
  L->setText(u"<>", u"x<><>y<>");
  EXPECT_EQ(u"x||y", Rows(*L));
  EXPECT_EQ(u"x<><>y<>", L->getText(u"<>"));

  Counter.Calls = 0;
  L->setText(u";", u"");
  EXPECT_EQ(0, L->getCount0());
  // With no piece to add, the one call comes from the clear.
  EXPECT_EQ(1, Counter.Calls);
  EXPECT_EQ(u"", L->getText(u";"));
  EXPECT_EQ(u"", L->getToStr());
}

TEST(CyStringListTest, SetTextRefusesWhatItCannotStoreBeforeClearing) {
  constexpr Integer AssertSeparator = 300;
  constexpr Integer AssertOneColumn = 301;
  Ref<IyStringList> One = Listed(1, {{u"keep"}});
  // An empty separator could not divide a text. The check comes before the clear, so the old row
  // survives the failure.
  ExpectAssertion([&] { One->setText(u"", u"a;b;"); }, StringListUnit, AssertSeparator);
  EXPECT_EQ(u"keep", Rows(*One));
  Ref<IyStringList> Two = Listed(2, {{u"k", u"v"}});
  ExpectAssertion([&] { Two->setText(u";", u"a;"); }, StringListUnit, AssertOneColumn);
  EXPECT_EQ(u"k v", Rows(*Two));
  // This text holds no separator and so no complete piece. Nothing has to be stored, the
  // one-column rule is not applied, and the list just ends up empty.
  Two->setText(u";", u"no piece");
  EXPECT_EQ(0, Two->getCount0());
}

TEST(CyStringListTest, FindIsExactAndSearchesTheGivenColumn) {
  Ref<IyStringList> L = Listed(2, {{u"a", u"x"}, {u"B", u"y"}, {u"b", u"y"}});
  Integer Where = -1;
  EXPECT_TRUE(L->Find(u"b", Where, 0));
  EXPECT_EQ(2, Where);
  Where = -1;
  EXPECT_FALSE(L->Find(u"A", Where, 0));
  // A miss leaves Where as the caller set it; no insertion position is reported, since the rows
  // are in no particular order.
  EXPECT_EQ(-1, Where);
  EXPECT_TRUE(L->Find(u"y", Where, 1));
  // Rows 1 and 2 both hold y in column 1, and the lower one is reported.
  EXPECT_EQ(1, Where);
  EXPECT_FALSE(L->Find(u"x", 0));
  EXPECT_TRUE(L->Find(u"x", 1));
}

TEST(CyStringListTest, ResizeFiresOnceToGrowAndTwiceToShrink) {
  constexpr Integer AssertInsertColumns = 72;
  Ref<IyStringList> L = Listed(2, {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}});
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  L->Resize(1, {u"n", u"0"});
  EXPECT_EQ(u"a 1", Rows(*L));
  EXPECT_EQ(2, Counter.Calls);
  // The second argument is the row used to fill new places. Strings beyond the column count are
  // ignored, but a row that is too short is refused, as the last call here shows.
  L->Resize(3, {u"n", u"0", u"ignored"});
  EXPECT_EQ(u"a 1|n 0|n 0", Rows(*L));
  EXPECT_EQ(3, Counter.Calls);
  L->Resize(3, {u"m", u"9"});
  // Resizing to the present count still fires the event once.
  EXPECT_EQ(4, Counter.Calls);
  ExpectAssertion([&] { L->Resize(4, {u"short"}); }, u"Source\\Collections\\ObjectList18_y", AssertInsertColumns);
  EXPECT_EQ(3, L->getCount0());
}

TEST(CyStringListTest, EditsThroughASharedTableFireOnceEach) {
  Ref<IyObjectList18<IyString>> Table = New<CyObjectList18<IyString>>(2);
  TyChangeCounter ListCounter;
  Ref<IyStringList> L = New<CyStringList>(Table);
  L->setOnChange(ListCounter.Event());
  EXPECT_EQ(0, L->InsertAtEnd({u"a", u"b"}));
  EXPECT_EQ(0, L->InsertAtBegin({u"c", u"d"}));
  // The insertions return the row at which the new one stands: after row 0 means row 1. The rows
  // now read c d, e f, a b.
  EXPECT_EQ(1, L->InsertAfter(0, {u"e", u"f"}));
  L->setValueByIndex(2, 1, u"B");
  L->RemoveAtBegin();
  EXPECT_EQ(u"e f|a B", Rows(*L));
  L->RemoveAtEnd();
  L->Clear(0);
  // Three insertions, one write, two removals and one clear make seven.
  EXPECT_EQ(7, ListCounter.Calls);
  // The list keeps its handler to itself and puts none on the table. That is why changing the
  // table directly reaches the rows but not the counter.
  EXPECT_FALSE(Table->getOnChange());
  // A change made through the table is seen through the list, without its event.
  Table->InsertAtEnd({New<CyString>(u"shared"), New<CyString>(u"row")});
  EXPECT_EQ(u"shared row", Rows(*L));
  EXPECT_EQ(7, ListCounter.Calls);
}

TEST(CyStringListTest, CloneIsIndependentAndHasNoHandler) {
  Ref<IyStringList> L = Listed(1, {{u"a"}, {u"b"}});
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  Ref<IyStringList> C = L->Clone();
  // The handler is not copied, so edits to the clone cannot notify the owner of the original.
  EXPECT_FALSE(C->getOnChange());
  C->InsertAtEnd({u"c"});
  C->setValueByIndex(0, 0, u"z");
  EXPECT_EQ(u"a|b", Rows(*L));
  EXPECT_EQ(u"z|b|c", Rows(*C));
  EXPECT_EQ(0, Counter.Calls);
}

TEST(CyStringListTest, ByNameIsNotSupported) {
  Ref<IyStringList> L = Listed(1, {{u"a"}});
  // Columns have no names here, so access by name raises the nil object exception even on a list
  // with rows.
  EXPECT_THROW(L->getValueByName(0, u"x"), CyNilObjectException);
  EXPECT_THROW(L->setValueByName(0, u"x", u"y"), CyNilObjectException);
  EXPECT_EQ(u"a", Rows(*L));
}

TEST(CyNilStringListTest, CountsNothingAndRefusesTheRest) {
  Ref<IyStringList> L = New<CyNilStringList>();
  EXPECT_EQ(0, L->getCount0());
  EXPECT_EQ(0, L->getCount1());
  EXPECT_EQ(u"", L->getText(u";"));
  EXPECT_EQ(u"", L->getToStr());
  // The calls are wrapped so that the loop can test them one by one. Setting an empty text is
  // among them: the nil list refuses it although there would be nothing to store.
  const std::vector<std::function<void()>> Refused = {
      [&] { L->InsertAtEnd({u"a"}); },
      [&] { L->Find(u"a", 0); },
      [&] { L->setText(u";", u"a;"); },
      [&] { L->setText(u";", u""); },
      [&] { L->Clone(); },
      [&] { L->RemoveAtBegin(); },
      [&] { L->Clear(0); },
      [&] { L->Resize(1, {u"a"}); },
      [&] { L->getValueByIndex(0, 0); },
      [&] { L->setValueByIndex(0, 0, u"a"); },
      [&] { L->getValueByName(0, u"a"); },
      [&] { L->setValueByName(0, u"a", u"b"); },
  };
  for (const auto& Code : Refused) EXPECT_THROW(Code(), CyNilObjectException);
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  L->DoChange();
  // The event is the part of the nil list that does work: a handler can be set and is run.
  EXPECT_EQ(1, Counter.Calls);
}

}  // namespace
