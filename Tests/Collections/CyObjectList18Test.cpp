/*
 * Exercises a table of object rows with a fixed number of columns, where rows stand where the
 * caller puts them rather than in key order. Tests fill it through NewTable and T and compare the
 * text from Rows. A change counter attached as the table's handler shows when events fire, and in
 * one test also records the contents at that moment. Failing calls are matched against the unit
 * and source line in the assertion message, followed by a check that rows and event count are
 * unchanged.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/ObjectList18_y.h"

namespace {

using namespace probes;

using Table = IyObjectList18<IyObject>;
// ExpectAssertion compares the whole message, so this text must match the reported unit name
// exactly.
constexpr StringView Unit = u"Source\\Collections\\ObjectList18_y";

Ref<Table> NewTable(Integer Count1) { return New<CyObjectList18<IyObject>>(Count1); }

// The rows as texts, "a0 b0|a1 b1|...", nil cells as "-".
String Rows(Table& T) {
  String S;
  for (Integer R = 0; R < T.getCount0(); ++R) {
    if (R) S += u"|";
    for (Integer C = 0; C < T.getCount1(); ++C) {
      if (C) S += u" ";
      Ref<IyObject> Cell = T.getItemByIndex(R, C);
      S += Cell ? Cell->getToStr() : u"-";
    }
  }
  return S;
}

// These tokens share the key 0 and so compare equal; a test that searches by key has to use Token
// with distinct numbers.
Ref<IyObject> T(const char16_t* Name) { return Token(0, Name); }

TEST(CyObjectList18Test, NewTableIsEmpty) {
  constexpr Integer AssertColumns = 60;
  Ref<Table> L = NewTable(2);
  EXPECT_EQ(2, L->getCount1());
  EXPECT_EQ(0, L->getCount0());
  EXPECT_EQ(u"", L->getToStr());
  Integer Where = 42;
  // A failed search leaves Where untouched, so 42 survives; the dictionary tests instead expect an
  // insertion position.
  EXPECT_FALSE(L->Find(Token(1), Where));
  EXPECT_EQ(42, Where);
  EXPECT_FALSE(L->getOnChange());
  // A table needs at least one column.
  ExpectAssertion([] { NewTable(0); }, Unit, AssertColumns);
}

TEST(CyObjectList18Test, InsertionsPlaceRowsAndAnswerTheirIndex) {
  Ref<Table> L = NewTable(2);
  EXPECT_EQ(0, L->InsertAtEnd({T(u"a1"), T(u"b1")}));
  EXPECT_EQ(1, L->InsertAtEnd({T(u"a2"), T(u"b2")}));
  EXPECT_EQ(0, L->InsertAtBegin({T(u"a0"), T(u"b0")}));
  EXPECT_EQ(u"a0 b0|a1 b1|a2 b2", Rows(*L));
  EXPECT_EQ(u"b1", L->getItemByIndex(1, 1)->getToStr());
  // After row 0 means the new row becomes row 1, which is the index returned.
  EXPECT_EQ(1, L->InsertAfter(0, {T(u"x"), T(u"y")}));
  EXPECT_EQ(u"a0 b0|x y|a1 b1|a2 b2", Rows(*L));
  // An index equal to the row count, here 4, appends. Items beyond the column count are dropped
  // without an error.
  EXPECT_EQ(4, L->InsertBefore(4, {T(u"e"), T(u"f"), T(u"ignored")}));
  // Index -1 is allowed here and means the front; a cell may be nil, even in column 0.
  EXPECT_EQ(0, L->InsertAfter(-1, {nullptr, T(u"g")}));
  EXPECT_EQ(u"- g|a0 b0|x y|a1 b1|a2 b2|e f", Rows(*L));
  EXPECT_TRUE(L->getItemByIndex(0, 0) == nullptr);
}

TEST(CyObjectList18Test, RemovalsAndClearWorkOnEveryColumn) {
  Ref<Table> L = NewTable(2);
  // Both cells of a row carry the same text, so a removal that missed one column would show up as
  // a mixed row.
  for (const char16_t* N : {u"0", u"1", u"2"}) L->InsertAtEnd({T(N), T(N)});
  L->Remove(1);
  EXPECT_EQ(u"0 0|2 2", Rows(*L));
  L->InsertBefore(1, {T(u"1"), T(u"1")});
  // The argument is the number of leading rows to keep: 5 exceeds the three rows and removes
  // nothing, 1 leaves row 0, and 0 empties the table but keeps its columns.
  L->Clear(5);
  EXPECT_EQ(u"0 0|1 1|2 2", Rows(*L));
  L->Clear(1);
  EXPECT_EQ(u"0 0", Rows(*L));
  L->Clear(0);
  EXPECT_EQ(0, L->getCount0());
  EXPECT_EQ(2, L->getCount1());
}

TEST(CyObjectList18Test, ValuesAreReleasedWithTheirRows) {
  int Destroyed = 0;
  struct CyCounted : CyObject {
    explicit CyCounted(int* D) : _D(D) {}
    ~CyCounted() override { ++*_D; }
    int* _D;
  };
  Ref<Table> L = NewTable(2);
  // The table holds the sole references to these objects, so the counter shows exactly when cells
  // are let go.
  for (int I = 0; I < 3; ++I) L->InsertAtEnd({New<CyCounted>(&Destroyed), New<CyCounted>(&Destroyed)});
  // The running total is two for the removed row, one for the cell set to nil, two for the row cut
  // by Clear(1), and the one remaining cell when the table itself goes: 2, 3, 5, 6.
  L->Remove(0);
  EXPECT_EQ(2, Destroyed);
  L->setItemByIndex(0, 1, nullptr);
  EXPECT_EQ(3, Destroyed);
  L->Clear(1);
  EXPECT_EQ(5, Destroyed);
  L = nullptr;
  EXPECT_EQ(6, Destroyed);
}

TEST(CyObjectList18Test, EveryChangeFiresOnceAfterItIsMade) {
  Ref<Table> L = NewTable(2);
  TyChangeCounter Counter;
  String Seen;
  // The handler reads the table during the event, so Seen proves that the change is already in
  // place when the event fires.
  Counter.Also = [&] { Seen = Rows(*L); };
  L->setOnChange(Counter.Event());
  EXPECT_TRUE(L->getOnChange() == Counter.Event());

  struct Step {
    const char* What;
    std::function<void()> Code;
    const char16_t* After;
  };
  // The steps run in order on one table, and After is the full content left by the steps so far.
  // Clear(9) and DoChange alter no row but still fire once each.
  const std::vector<Step> Steps = {
      {"InsertAtEnd",
       [&] {
         L->InsertAtEnd({T(u"a"), T(u"b")});
       },
       u"a b"},
      {"InsertAtBegin",
       [&] {
         L->InsertAtBegin({T(u"c"), T(u"d")});
       },
       u"c d|a b"},
      {"InsertAfter",
       [&] {
         L->InsertAfter(0, {T(u"e"), T(u"f")});
       },
       u"c d|e f|a b"},
      {"InsertBefore",
       [&] {
         L->InsertBefore(3, {T(u"g"), T(u"h")});
       },
       u"c d|e f|a b|g h"},
      {"setItemByIndex", [&] { L->setItemByIndex(0, 1, T(u"x")); }, u"c x|e f|a b|g h"},
      {"Remove", [&] { L->Remove(1); }, u"c x|a b|g h"},
      {"RemoveAtBegin", [&] { L->RemoveAtBegin(); }, u"a b|g h"},
      {"RemoveAtEnd", [&] { L->RemoveAtEnd(); }, u"a b"},
      {"Clear beyond the count", [&] { L->Clear(9); }, u"a b"},
      {"DoChange", [&] { L->DoChange(); }, u"a b"},
      {"Clear", [&] { L->Clear(0); }, u""},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.What);
    const int Before = Counter.Calls;
    S.Code();
    EXPECT_EQ(Before + 1, Counter.Calls);
    EXPECT_EQ(S.After, Seen);
  }

  L->InsertAtEnd({T(u"a"), T(u"b")});
  const int Before = Counter.Calls;
  // Reading, searching, printing and cloning must not fire.
  L->getItemByIndex(0, 0);
  L->Find(T(u"a"));
  L->getToStr();
  L->Clone();
  EXPECT_EQ(Before, Counter.Calls);
  // Without a handler, DoChange and Remove must still run; the count simply stays where it was.
  L->setOnChange(nullptr);
  L->DoChange();
  L->Remove(0);
  EXPECT_EQ(Before, Counter.Calls);
}

TEST(CyObjectList18Test, FindAsksTheItemAboutColumnZeroOnly) {
  Ref<Table> L = NewTable(2);
  L->InsertAtEnd({Token(1), Token(7)});
  L->InsertAtEnd({Token(2), Token(8)});
  L->InsertAtEnd({Token(2, u"again"), Token(9)});
  Integer Where = -1;
  // Rows 1 and 2 both have key 2, and the first match is answered.
  EXPECT_TRUE(L->Find(Token(2, u"other object, same key"), Where));
  EXPECT_EQ(1, Where);
  Where = -1;
  // Key 8 occurs only in column 1, which the search ignores.
  EXPECT_FALSE(L->Find(Token(8), Where));
  EXPECT_EQ(-1, Where);
  EXPECT_TRUE(L->Find(Token(1)));
  EXPECT_THROW(L->Find(nullptr), CyNilObjectException);
}

TEST(CyObjectList18Test, TextIsColumnZeroWithTrailingCommasRemoved) {
  struct Case {
    std::vector<const char16_t*> Texts;
    const char16_t* Expected;
  };
  // Commas at the end are stripped even when they belong to an item: "a" and "b," give "a,b".
  // Leading ones stay: "," and "y" joined by a comma give ",,y".
  for (const Case& C : {Case{{u"a", u"b", u"c"}, u"a,b,c"}, Case{{u"a", u""}, u"a"}, Case{{u"a", u"b,"}, u"a,b"},
                        Case{{u"", u""}, u""}, Case{{u"x,,"}, u"x"}, Case{{u",", u"y"}, u",,y"}}) {
    Ref<Table> L = NewTable(2);
    for (const char16_t* Text : C.Texts) L->InsertAtEnd({T(Text), T(u"never shown")});
    EXPECT_EQ(C.Expected, L->getToStr());
  }
}

TEST(CyObjectList18Test, CloneSharesItemsButNotRowsOrHandler) {
  Ref<Table> L = NewTable(2);
  for (const char16_t* N : {u"0", u"1", u"2"}) L->InsertAtEnd({T(N), T(N)});
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  Ref<Table> C = L->Clone();
  EXPECT_EQ(0, Counter.Calls);
  EXPECT_FALSE(C->getOnChange());
  EXPECT_EQ(2, C->getCount1());
  EXPECT_EQ(Rows(*L), Rows(*C));
  // The clone's cells are the same objects, not copies of them.
  for (Integer R = 0; R < 3; ++R)
    for (Integer K = 0; K < 2; ++K) EXPECT_TRUE(L->getItemByIndex(R, K) == C->getItemByIndex(R, K));
  // From here each table is changed in turn, and the other must keep its own rows.
  C->RemoveAtBegin();
  C->InsertAtEnd({T(u"new"), T(u"new")});
  EXPECT_EQ(u"0 0|1 1|2 2", Rows(*L));
  L->Clear(0);
  EXPECT_EQ(u"1 1|2 2|new new", Rows(*C));
  // The one event comes from L->Clear(0); the clone's two changes went unreported because it has
  // no handler.
  EXPECT_EQ(1, Counter.Calls);
}

TEST(CyObjectList18Test, UnsupportedOperationsRaiseAndChangeNothing) {
  // Runs once on an empty table and once with a row, so the calls must raise whether or not row 0
  // exists.
  for (Integer Rows0 : {0, 1}) {
    Ref<Table> L = NewTable(1);
    if (Rows0) L->InsertAtEnd({T(u"a")});
    TyChangeCounter Counter;
    L->setOnChange(Counter.Event());
    EXPECT_THROW(L->getItemByName(0, u"a"), CyNilObjectException);
    EXPECT_THROW(L->setItemByName(0, u"a", T(u"b")), CyNilObjectException);
    EXPECT_THROW(L->getText(u";"), CyNilObjectException);
    EXPECT_THROW(L->setText(u";", u"a;"), CyNilObjectException);
    EXPECT_EQ(Rows0, L->getCount0());
    EXPECT_EQ(0, Counter.Calls);
  }
}

TEST(CyObjectList18Test, PositionsOutsideTheTableFailBeforeAnyChange) {
  // These numbers are source lines expected in assertion messages, as are those in the cases
  // below.
  constexpr Integer AssertRemoveFrom0 = 80;
  constexpr Integer AssertRemoveBelowCount = 81;
  struct Case {
    const char* What;
    std::function<void(Table&)> Code;
    Integer Line;
  };
  // Each case gets two rows of two columns, so 2 is the first index outside. InsertBefore accepts
  // 2 as appending, hence 3 there. The lower and upper bounds are told apart by their line.
  const std::vector<Case> Cases = {
      {"InsertBefore -1",
       [](Table& L) {
         L.InsertBefore(-1, {T(u"x"), T(u"x")});
       },
       70},
      {"InsertBefore Count0+1",
       [](Table& L) {
         L.InsertBefore(3, {T(u"x"), T(u"x")});
       },
       71},
      {"too few values", [](Table& L) { L.InsertAtEnd({T(u"x")}); }, 72},
      {"Remove -1", [](Table& L) { L.Remove(-1); }, 80},
      {"Remove Count0", [](Table& L) { L.Remove(2); }, 81},
      {"row -1", [](Table& L) { L.getItemByIndex(-1, 0); }, 90},
      {"row Count0", [](Table& L) { L.setItemByIndex(2, 0, nullptr); }, 91},
      {"column -1", [](Table& L) { L.getItemByIndex(0, -1); }, 92},
      {"column Count1", [](Table& L) { L.setItemByIndex(0, 2, nullptr); }, 93},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    Ref<Table> L = NewTable(2);
    L->InsertAtEnd({T(u"a"), T(u"b")});
    L->InsertAtEnd({T(u"c"), T(u"d")});
    TyChangeCounter Counter;
    L->setOnChange(Counter.Event());
    ExpectAssertion([&] { C.Code(*L); }, Unit, C.Line);
    // Unchanged rows and no event show that the check comes before any change.
    EXPECT_EQ(u"a b|c d", Rows(*L));
    EXPECT_EQ(0, Counter.Calls);
  }
  Ref<Table> Empty = NewTable(1);
  // With no rows the two calls break different bounds: the first row, 0, is not below the count 0,
  // while the last row would be 0 - 1 = -1.
  ExpectAssertion([&] { Empty->RemoveAtBegin(); }, Unit, AssertRemoveBelowCount);
  ExpectAssertion([&] { Empty->RemoveAtEnd(); }, Unit, AssertRemoveFrom0);
}

}  // namespace
