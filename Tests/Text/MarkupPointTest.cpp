#include <gtest/gtest.h>

#include "System/Quill_y.h"
#include "Text/Markup_xT.h"

namespace {

Ref<IxMarkupPoint> At(Int64 Line, Int64 Linepos) { return TxMarkupPoint::Create(Linepos, Line); }

TEST(MarkupPoint, CompareIsADifferenceLinesFirst) {
  EXPECT_EQ(1, TxMarkupPoint::Compare(At(3, 10).get(), At(2, 1).get()));
  EXPECT_EQ(4, TxMarkupPoint::Compare(At(2, 7).get(), At(2, 3).get()));
  EXPECT_EQ(3, TxMarkupPoint::Compare(At(5, 1).get(), At(2, 50).get()));
  EXPECT_EQ(0, TxMarkupPoint::Compare(At(2, 3).get(), At(2, 3).get()));
  EXPECT_EQ(1, TxMarkupPoint::CompareSignOnly(At(3, 10).get(), At(2, 1).get()));
  EXPECT_EQ(1, TxMarkupPoint::CompareSignOnly(At(2, 7).get(), At(2, 3).get()));
  EXPECT_EQ(-1, TxMarkupPoint::CompareSignOnly(At(2, 50).get(), At(5, 1).get()));
  EXPECT_EQ(0, TxMarkupPoint::CompareSignOnly(At(2, 3).get(), At(2, 3).get()));
}

TEST(MarkupPoint, MinAndMaxReturnTheGivenObjects) {
  Ref<IxMarkupPoint> A = At(4, 2), B = At(4, 2), C = At(1, 9);
  EXPECT_EQ(A.get(), TxMarkupPoint::Min(A, B).get());
  EXPECT_EQ(B.get(), TxMarkupPoint::Max(A, B).get());
  EXPECT_EQ(C.get(), TxMarkupPoint::Min(A, C).get());
  EXPECT_EQ(A.get(), TxMarkupPoint::Max(C, A).get());
}

// The range from (2, 5) to (4, 1), given in both orders, against points
// before, at the ends, inside and after, for every pair of flags.
TEST(MarkupPoint, RangeTest) {
  Ref<IxMarkupPoint> Lo = At(2, 5), Hi = At(4, 1);
  struct TyCase {
    Ref<IxMarkupPoint> P;
    Int64 Both, FirstOnly, SecondOnly, Neither;
  };
  const TyCase Cases[] = {{At(2, 4), -1, -1, -1, -1},
                          {At(2, 5), 0, 0, -1, -1},
                          {At(3, 1), 0, 0, 0, 0},
                          {At(4, 1), 0, 1, 0, 1},
                          {At(4, 2), 1, 1, 1, 1}};
  for (const TyCase& C : Cases) {
    for (bool Reverse : {false, true}) {
      IxMarkupPoint* P1 = Reverse ? Hi.get() : Lo.get();
      IxMarkupPoint* P2 = Reverse ? Lo.get() : Hi.get();
      EXPECT_EQ(C.Both, TxMarkupPoint::CompareSignOnly(C.P.get(), P1, P2, true, true));
      EXPECT_EQ(C.FirstOnly, TxMarkupPoint::CompareSignOnly(C.P.get(), P1, P2, true, false));
      EXPECT_EQ(C.SecondOnly, TxMarkupPoint::CompareSignOnly(C.P.get(), P1, P2, false, true));
      EXPECT_EQ(C.Neither, TxMarkupPoint::CompareSignOnly(C.P.get(), P1, P2, false, false));
    }
  }
  // An empty range and a point on it: only both ends included is inside.
  Ref<IxMarkupPoint> E = At(3, 3);
  EXPECT_EQ(1, TxMarkupPoint::CompareSignOnly(E.get(), E.get(), E.get(), false, false));
  EXPECT_EQ(1, TxMarkupPoint::CompareSignOnly(E.get(), E.get(), E.get(), true, false));
  EXPECT_EQ(-1, TxMarkupPoint::CompareSignOnly(E.get(), E.get(), E.get(), false, true));
  EXPECT_EQ(0, TxMarkupPoint::CompareSignOnly(E.get(), E.get(), E.get(), true, true));
}

TEST(MarkupPoint, AValueWithoutChecks) {
  Ref<IxMarkupPoint> P = At(7, 0);  // outside any document, accepted as it is
  EXPECT_EQ(0, P->getC());
  EXPECT_EQ(0, P->getLinepos());
  EXPECT_EQ(7, P->getL());
  EXPECT_EQ(7, P->getLine());
  EXPECT_EQ((TPoint64{0, 7}), P->getPoint64());
  Ref<IxMarkupPoint> Far = At(Int64(1) << 33, 5);
  EXPECT_EQ((Int64(1) << 33), Far->getPoint64().Y);
  EXPECT_EQ(0, Far->getPoint().Y);  // truncated to 32 bits
  EXPECT_EQ(nullptr, dynamic_cast<TxMarkupPoint*>(P.get())->MarkupDocumentPtr());
}

}  // namespace
