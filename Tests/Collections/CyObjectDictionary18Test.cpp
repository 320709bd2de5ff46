/*
 * Exercises a table whose rows stay sorted by the key object in column 0, with the other columns
 * holding values. Tests build it with NewDict, change it, and compare the text from Rows with the
 * expected rows. Keys are tokens that compare by number alone, so a token's name reveals which of
 * two equal key objects is stored. The last two tests build the dictionary over a list they keep
 * hold of, to count that list's change events and to check the key order demanded at construction.
 */
#include <vector>

#include "CollectionProbes.h"
#include "Collections/ObjectDictionary_y.h"

namespace {

using namespace probes;

using Dict = IyObjectDictionary18<IyObject>;

Ref<Dict> NewDict(Integer Count1 = 2) { return New<CyObjectDictionary18<IyObject>>(Count1); }

// Rows as "key:value ...", keys by their text.
String Rows(Dict& D) {
  String S;
  for (Integer R = 0; R < D.getCount0(); ++R) {
    if (R) S += u" ";
    S += D.getItems(R, 0)->getToStr();
    for (Integer C = 1; C < D.getCount1(); ++C) {
      // A value may be nil and then prints as "-"; the key in column 0 is used unchecked, so it
      // must not be nil.
      Ref<IyObject> V = D.getItems(R, C);
      S += u":" + (V ? V->getToStr() : u"-");
    }
  }
  return S;
}

// Values share the key -1, so their text is what tells them apart.
Ref<IyObject> V(const char16_t* Name) { return Token(-1, Name); }

TEST(CyObjectDictionary18Test, NewTableFindsNothingAtRowZero) {
  Ref<Dict> D = NewDict();
  EXPECT_EQ(0, D->getCount0());
  EXPECT_EQ(2, D->getCount1());
  // Starting from 42 proves that Find writes the position even when it finds nothing.
  Integer Where = 42;
  EXPECT_FALSE(D->Find(Token(5), Where));
  EXPECT_EQ(0, Where);
  // Nothing to compare with: even a nil key is no error yet.
  EXPECT_FALSE(D->Find(nullptr));
}

TEST(CyObjectDictionary18Test, KeysStandInTheirOwnOrder) {
  Ref<Dict> D = NewDict();
  // Token names a key by its letter: 1 is b, 3 is d, 5 is f, 7 is h and 9 is j.
  for (Integer K : {5, 3, 9, 1, 7}) D->Insert({Token(K), V(u"v")});
  EXPECT_EQ(u"b:v d:v f:v h:v j:v", Rows(*D));
  struct Case {
    Integer Key;
    bool Found;
    Integer Where;
  };
  // For an absent key, Where is the row it would take: 4 falls between 3 in row 1 and 5 in row 2,
  // so it gets 2, and 10 gets the row count, 5.
  for (const Case& C : {Case{0, false, 0}, Case{1, true, 0}, Case{4, false, 2}, Case{9, true, 4}, Case{10, false, 5}}) {
    Integer Where = -1;
    EXPECT_EQ(C.Found, D->Find(Token(C.Key), Where)) << C.Key;
    EXPECT_EQ(C.Where, Where) << C.Key;
  }
}

TEST(CyObjectDictionary18Test, InsertingAPresentKeyReplacesOnlyTheValues) {
  // This is the source line that the assertion message must report, not a number of columns.
  constexpr Integer AssertColumnCount = 120;
  Ref<Dict> D = NewDict(3);
  Ref<IyObject> First = Token(2, u"first");
  D->Insert({First, V(u"x"), V(u"y")});
  // The equal key overwrites both values, the last one with nil, but the stored key object stays
  // First.
  D->Insert({Token(2, u"second"), V(u"p"), nullptr});
  EXPECT_EQ(1, D->getCount0());
  EXPECT_TRUE(D->getItems(0, 0) == First);
  EXPECT_EQ(u"first:p:-", Rows(*D));

  // With a single column there are no values to replace, so inserting an equal key changes
  // nothing.
  Ref<Dict> One = NewDict(1);
  One->Insert({First});
  One->Insert({Token(2, u"second")});
  EXPECT_EQ(u"first", Rows(*One));
  // The number of items must match the columns exactly: two are too few for D with three columns
  // and too many for One with one. The failed call must leave no partial row behind.
  ExpectAssertion(
      [&] {
        D->Insert({Token(3), V(u"x")});
      },
      u"Source\\Collections\\ObjectDictionary_y", AssertColumnCount);
  ExpectAssertion(
      [&] {
        One->Insert({Token(3), V(u"x")});
      },
      u"Source\\Collections\\ObjectDictionary_y", AssertColumnCount);
  EXPECT_EQ(u"first:p:-", Rows(*D));
}

TEST(CyObjectDictionary18Test, RenameMovesMergesOrKeepsTheRow) {
  auto ABC = [] {
    Ref<Dict> D = NewDict();
    for (Integer K : {1, 2, 3}) D->Insert({Token(K), V(K == 1 ? u"v1" : K == 2 ? u"v2" : u"v3")});
    return D;
  };
  Ref<Dict> D = ABC();
  // The row travels with its value: key 9 sorts last, so v1 goes from the first row to the third.
  D->Rename(Token(1), Token(9));
  EXPECT_EQ(u"c:v2 d:v3 j:v1", Rows(*D));

  D = ABC();
  // The new key equals the old one, so the row keeps its place and value while the key object is
  // exchanged.
  Ref<IyObject> NewKey = Token(2, u"B");
  D->Rename(Token(2), NewKey);
  EXPECT_EQ(u"b:v1 B:v2 d:v3", Rows(*D));
  EXPECT_TRUE(D->getItems(1, 0) == NewKey);

  D = ABC();
  // Key 3 already has a row, so v1 replaces v3 there, the row of key 1 disappears, and the stored
  // key keeps its name "d".
  D->Rename(Token(1), Token(3, u"ignored"));
  EXPECT_EQ(u"c:v2 d:v1", Rows(*D));

  D = ABC();
  // Renaming an absent key must not insert the new one, so no "a" row appears.
  D->Rename(Token(7), Token(0));
  D->Remove(Token(7));
  EXPECT_EQ(u"b:v1 c:v2 d:v3", Rows(*D));
}

TEST(CyObjectDictionary18Test, AnAbsentKeyBetweenStoredKeysTouchesNoRow) {
  Ref<Dict> D = NewDict();
  for (Integer K : {1, 3, 5}) D->Insert({Token(K), V(u"v")});
  // Token(2) and Token(4) would be found at the places of Token(3) and Token(5).
  D->Remove(Token(2));
  EXPECT_EQ(u"b:v d:v f:v", Rows(*D));
  // Neither target key is in the table, so a row renamed by mistake would show as "j" at the end
  // or "a" at the front.
  D->Rename(Token(4), Token(9));
  EXPECT_EQ(u"b:v d:v f:v", Rows(*D));
  D->Rename(Token(2), Token(0));
  EXPECT_EQ(u"b:v d:v f:v", Rows(*D));
}

TEST(CyObjectDictionary18Test, AFailedRenameLosesNoRow) {
  Ref<Dict> D = NewDict();
  for (Integer K : {1, 2, 3}) D->Insert({Token(K), V(u"v")});
  // The poison key throws as soon as it is asked to compare, so its place cannot be found; the row
  // being renamed must still be there afterwards.
  EXPECT_THROW(D->Rename(Token(2), New<CyPoison>()), QuillException);
  EXPECT_EQ(u"b:v c:v d:v", Rows(*D));
  EXPECT_THROW(D->Insert({New<CyPoison>(), V(u"v")}), QuillException);
  // With rows to compare against, a nil key is an error, unlike the search in an empty table.
  EXPECT_THROW(D->Rename(Token(2), nullptr), CyNilObjectException);
  EXPECT_EQ(u"b:v c:v d:v", Rows(*D));
}

TEST(CyObjectDictionary18Test, ClearKeepsTheColumns) {
  Ref<Dict> D = NewDict(3);
  D->Insert({Token(1), V(u"x"), V(u"y")});
  D->Clear();
  EXPECT_EQ(0, D->getCount0());
  EXPECT_EQ(3, D->getCount1());
  D->Insert({Token(4), V(u"x"), V(u"y")});
  EXPECT_EQ(u"e:x:y", Rows(*D));
  EXPECT_THROW(D->getText(u";"), CyNilObjectException);
  EXPECT_THROW(D->setText(u";", u"a;"), CyNilObjectException);
  EXPECT_EQ(u"e:x:y", Rows(*D));
}

TEST(CyObjectDictionary18Test, OverASharedListEachListOperationFiresOnce) {
  Ref<IyObjectList18<IyObject>> L = New<CyObjectList18<IyObject>>(2);
  TyChangeCounter Counter;
  L->setOnChange(Counter.Event());
  Ref<Dict> D = New<CyObjectDictionary18<IyObject>>(L);
  struct Step {
    const char* What;
    std::function<void()> Code;
    int Events;
  };
  // The steps share one table, so their order matters. Renaming to a new key takes two list
  // operations and so fires twice; operations on absent keys fire nothing.
  const std::vector<Step> Steps = {
      {"new key",
       [&] {
         D->Insert({Token(2), V(u"x")});
       },
       1},
      {"second key",
       [&] {
         D->Insert({Token(4), V(u"y")});
       },
       1},
      {"update",
       [&] {
         D->Insert({Token(2), V(u"z")});
       },
       1},
      {"rename to a new key", [&] { D->Rename(Token(2), Token(6)); }, 2},
      {"absent key", [&] { D->Remove(Token(9)); }, 0},
      {"absent rename", [&] { D->Rename(Token(9), Token(1)); }, 0},
      {"remove", [&] { D->Remove(Token(4)); }, 1},
      {"clear", [&] { D->Clear(); }, 1},
  };
  for (const Step& S : Steps) {
    SCOPED_TRACE(S.What);
    const int Before = Counter.Calls;
    S.Code();
    EXPECT_EQ(Before + S.Events, Counter.Calls);
  }
  // The table's rows are the list's rows, and its handler stays attached.
  D->Insert({Token(3), V(u"v")});
  EXPECT_EQ(1, L->getCount0());
  EXPECT_TRUE(L->getOnChange() == Counter.Event());
}

TEST(CyObjectDictionary18Test, AHandedOverListMustBeInKeyOrder) {
  constexpr Integer AssertKeyInOrder = 110;
  Ref<IyObjectList18<IyObject>> L = New<CyObjectList18<IyObject>>(2);
  L->InsertAtEnd({Token(1), V(u"x")});
  L->InsertAtEnd({Token(3), V(u"y")});
  EXPECT_TRUE(New<CyObjectDictionary18<IyObject>>(L)->Find(Token(3)));
  // Equal neighbours are refused too: keys must strictly increase from row to row.
  L->InsertAtEnd({Token(3, u"equal"), V(u"z")});
  ExpectAssertion([&] { New<CyObjectDictionary18<IyObject>>(L); }, u"Source\\Collections\\ObjectDictionary_y",
                  AssertKeyInOrder);
  // Now the keys read 1, 3, 2, so the last pair descends.
  L->setItemByIndex(2, 0, Token(2));
  ExpectAssertion([&] { New<CyObjectDictionary18<IyObject>>(L); }, u"Source\\Collections\\ObjectDictionary_y",
                  AssertKeyInOrder);
}

}  // namespace
