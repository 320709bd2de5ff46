/*
 * Checks a table of string rows that keeps itself sorted by the character codes of its key column
 * and holds a key at most once. The tests change a dictionary, flatten it with Rows into one
 * string and compare that, so row order, keys and the other columns are checked together. Keys
 * builds one-column dictionaries, while the last two tests lay a dictionary over an existing
 * string list that both then share.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/StringDictionary_y.h"

namespace {

using namespace probes;

constexpr StringView StringDictionaryUnit = u"Source\\Collections\\StringDictionary_y";

String Rows(IyStringDictionary& D) {
  String S;
  for (Integer R = 0; R < D.getCount0(); ++R) {
    if (R) S += u"|";
    for (Integer C = 0; C < D.getCount1(); ++C) S += (C ? u" " : u"") + D.getValues(R, C);
  }
  return S;
}

Ref<IyStringDictionary> Keys(std::vector<String> K) {
  Ref<IyStringDictionary> D = New<CyStringDictionary>(1);
  for (const String& Key : K) D->Insert({Key});
  return D;
}

TEST(CyStringDictionaryTest, KeysStandInOrdinalOrder) {
  EXPECT_EQ(u"a|b|c", Rows(*Keys({u"b", u"a", u"c"})));
  // Order goes by character code, so B (66) and Z (90) stand before a (97). The second b adds no
  // row.
  EXPECT_EQ(u"B|Z|a|b", Rows(*Keys({u"b", u"a", u"Z", u"B", u"b"})));
  Ref<IyStringDictionary> D = Keys({u"a", u"c"});
  struct Case {
    const char16_t* Key;
    bool Found;
    Integer Where;
  };
  // For a missing key, Where is the row at which it would have to be inserted: b falls between a
  // and c and gives 1, d follows both and gives 2, A (65) precedes a (97) and gives 0.
  for (const Case& C :
       {Case{u"b", false, 1}, Case{u"d", false, 2}, Case{u"", false, 0}, Case{u"c", true, 1}, Case{u"A", false, 0}}) {
    Integer Where = -1;
    EXPECT_EQ(C.Found, D->Find(C.Key, Where)) << testing::PrintToString(String(C.Key));
    EXPECT_EQ(C.Where, Where) << testing::PrintToString(String(C.Key));
  }
}

TEST(CyStringDictionaryTest, InsertingAPresentKeyUpdatesTheOtherColumns) {
  constexpr Integer AssertColumnCount = 120;
  Ref<IyStringDictionary> D = New<CyStringDictionary>(3);
  D->Insert({u"k", u"1", u"2"});
  D->Insert({u"j", u"0", u"0"});
  D->Insert({u"k", u"x", u"y"});
  EXPECT_EQ(u"j 0 0|k x y", Rows(*D));
  // A row must have exactly as many strings as the table has columns, here 3. The comparison after
  // both calls shows that m was not stored in part.
  ExpectAssertion([&] { D->Insert({u"m", u"1"}); }, StringDictionaryUnit, AssertColumnCount);
  ExpectAssertion([&] { D->Insert({u"m", u"1", u"2", u"3"}); }, StringDictionaryUnit, AssertColumnCount);
  EXPECT_EQ(u"j 0 0|k x y", Rows(*D));
}

TEST(CyStringDictionaryTest, RenameMovesOrMergesRows) {
  auto AB = [] {
    Ref<IyStringDictionary> D = New<CyStringDictionary>(2);
    D->Insert({u"a", u"1"});
    D->Insert({u"b", u"2"});
    return D;
  };
  Ref<IyStringDictionary> D = AB();
  D->Rename(u"a", u"z");
  EXPECT_EQ(u"b 2|z 1", Rows(*D));
  D = AB();
  D->Rename(u"a", u"b");
  // The target b exists, so the renamed row takes its place: the 1 of a survives and the 2 of b is
  // gone.
  EXPECT_EQ(u"b 1", Rows(*D));
  D = AB();
  // Renaming or removing an absent key is no error and leaves the rows as they were.
  D->Rename(u"x", u"y");
  D->Remove(u"x");
  EXPECT_EQ(u"a 1|b 2", Rows(*D));
  D->Remove(u"a");
  EXPECT_EQ(u"b 2", Rows(*D));
}

TEST(CyStringDictionaryTest, SetValuesRenamesInTheKeyColumnOnly) {
  Ref<IyStringDictionary> D = New<CyStringDictionary>(2);
  D->Insert({u"a", u"1"});
  D->Insert({u"b", u"2"});
  // Column 0 is the key, so writing it moves the row: a 1 becomes c 1 and goes behind b 2. Row 0
  // is therefore the b row when the next write reaches it.
  D->setValues(0, 0, u"c");
  EXPECT_EQ(u"b 2|c 1", Rows(*D));
  D->setValues(0, 1, u"two");
  EXPECT_EQ(u"b two|c 1", Rows(*D));
}

TEST(CyStringDictionaryTest, TextFormRebuildsTheSameRows) {
  Ref<IyStringDictionary> D = Keys({u"b", u"a"});
  EXPECT_EQ(u"a;b;", D->getText(u";"));
  Ref<IyStringDictionary> E = New<CyStringDictionary>(1);
  E->setText(u";", D->getText(u";"));
  EXPECT_EQ(u"a|b", Rows(*E));
  // A text out of order, with a key twice, still gives sorted distinct keys.
  E->setText(u";", u"c;a;b;a;");
  EXPECT_EQ(u"a|b|c", Rows(*E));
  Integer Where = -1;
  EXPECT_TRUE(E->Find(u"c", Where));
  EXPECT_EQ(2, Where);
  E->Clear();
  EXPECT_EQ(0, E->getCount0());
}

TEST(CyStringDictionaryTest, OverASharedListChangesFireItsEvent) {
  Ref<IyStringList> L = New<CyStringList>(2);
  L->InsertAtEnd({u"1", u"a"});
  L->InsertAtEnd({u"2", u"c"});
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  // The key is column 1 of L. The handler sits on L while the changes go through D, so the counts
  // show how many list operations a dictionary call makes.
  Ref<IyStringDictionary> D = New<CyStringDictionary>(L, 1);
  D->Insert({u"3", u"b"});
  EXPECT_EQ(u"1 a|3 b|2 c", Rows(*D));
  EXPECT_EQ(1, Counter.Calls);
  D->Insert({u"4", u"b"});
  EXPECT_EQ(u"1 a|4 b|2 c", Rows(*D));
  EXPECT_EQ(2, Counter.Calls);  // one column written
  D->Rename(u"b", u"d");
  EXPECT_EQ(u"1 a|2 c|4 d", Rows(*D));
  EXPECT_EQ(4, Counter.Calls);  // the removal and the insertion
  EXPECT_EQ(3, L->getCount0());
}

TEST(CyStringDictionaryTest, AHandedOverListMustBeInKeyOrder) {
  constexpr Integer AssertIDIndex = 40;
  constexpr Integer AssertInOrder = 41;
  Ref<IyStringList> L = New<CyStringList>(2);
  L->InsertAtEnd({u"b", u"1"});
  L->InsertAtEnd({u"a", u"2"});
  ExpectAssertion([&] { New<CyStringDictionary>(L, 0); }, StringDictionaryUnit, AssertInOrder);
  ExpectAssertion([&] { New<CyStringDictionary>(L, 2); }, StringDictionaryUnit, AssertIDIndex);
  // The same list is refused on column 0, which reads b, a, but accepted on column 1, which reads
  // 1, 2. Only the key column has to be in order.
  Ref<IyStringDictionary> D = New<CyStringDictionary>(L, 1);
  EXPECT_TRUE(D->Find(u"2"));
}

}  // namespace
