// The docking frame's numbers: areas from sizes, shared sizes of a clone,
// and the layout algorithm's worked examples and edge cases.
#include <gtest/gtest.h>

#include <array>

#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Workbench/ElbowLayout_y.h"

namespace {

Ref<CyDockHostGeometries> Rules(std::initializer_list<std::pair<Integer, Integer>> L) {
  Ref<CyDockHostGeometries> G = New<CyDockHostGeometries>();
  for (auto [Min, Pref] : L) G->InsertAtEnd(MakeGeometry(Min, Pref));
  return G;
}

std::string Sizes(const Ref<CyDockHostABCs>& S) { return CharToUTF8Lenient(S->getToStr()); }

TEST(DockGeometry, AreasSizesAndClones) {
  EXPECT_EQ(New<CyDockHostABC>()->getWidthOrHeight(), -999);
  Ref<CyDockHostABCs> S = MakeABCs({0, 300, 5, 200, 0});
  CyDockHostAreas A(*S, dirHorizontal, 505, 400);
  const Integer Want[][4] = {{0, 0, 0, 400}, {0, 0, 300, 400}, {300, 0, 5, 400}, {305, 0, 200, 400}, {505, 0, 0, 400}};
  ASSERT_EQ(A.getCount(), 5);
  for (Integer I = 0; I < 5; ++I) {
    auto R = A.getDockHostAreas(I);
    EXPECT_EQ((std::array<Integer, 4>{R->Left, R->Top, R->Width, R->Height}),
              (std::array<Integer, 4>{Want[I][0], Want[I][1], Want[I][2], Want[I][3]}))
        << I;
  }
  EXPECT_EQ(A.getDockHostAreas(3)->getRightOrBottom(dirHorizontal), 505);
  CyDockHostAreas V(*S, dirVertical, 505, 400);
  EXPECT_EQ(V.getDockHostAreas(3)->Top, 305);
  EXPECT_EQ(V.getDockHostAreas(3)->Width, 505);

  // A clone shares the sizes, not the list.
  Ref<CyDockHostABCs> C = S->Clone();
  C->SetSize(1, 42);
  EXPECT_EQ(S->Size(1), 42);
  C->Remove(0);
  C->InsertAtEnd(New<CyDockHostABC>(1));
  C->InsertAtEnd(New<CyDockHostABC>(2));
  EXPECT_EQ(S->getCount(), 5);
  EXPECT_EQ(Sizes(S), "0, 42, 5, 200, 0, ");

  EXPECT_EQ(New<CyDockHostGeometry2D>(MakeGeometry(0, 200), MakeGeometry(21, 200))->getToStr(), u"(0,200),(21,200)");
  TRect R{1, 2, 3, 4};
  CyDockHostRect View(&R);
  View.setRightOrBottom(dirVertical, 9);
  View.setLeftOrTop(dirHorizontal, 7);
  EXPECT_EQ(R, (TRect{7, 2, 3, 9}));
}

TEST(ElbowLayout, WorkedExamples) {
  CyElbowLayout L(96);
  // Docking into an empty frame: (0, W, 0) whatever the rule.
  {
    auto S = MakeABCs({123});
    auto G = Rules({{0, -1}});
    EXPECT_EQ(Sizes(L.Dock(*S, *G, 0, MakeGeometry(100, 250), 800)), "0, 800, 0, ");
  }
  // A window with a preference docks at the last gap.
  {
    auto S = MakeABCs({0, 800, 0});
    auto G = Rules({{0, 0}, {50, -1}, {0, 0}});
    EXPECT_EQ(Sizes(L.Dock(*S, *G, 2, MakeGeometry(100, 250), 800)), "0, 545, 5, 250, 0, ");
    EXPECT_EQ(G->getToStr(), u"(0,0)(50,545)(5,5)(100,250)(0,0)");
  }
  // Without a preference it takes an equal share.
  auto S = MakeABCs({0, 800, 0});
  auto G = Rules({{0, 0}, {50, -1}, {0, 0}});
  Ref<CyDockHostABCs> Docked = L.Dock(*S, *G, 2, MakeGeometry(100, -1), 800);
  EXPECT_EQ(Sizes(Docked), "0, 397, 5, 398, 0, ");
  EXPECT_EQ(G->getToStr(), u"(0,0)(50,400)(5,5)(100,400)(0,0)");
  // Undocking it gives the lone host all the room.
  EXPECT_EQ(Sizes(L.Undock(*Docked, *G, 3, 800)), "0, 800, 0, ");
  EXPECT_EQ(G->getCount(), 3);

  // Fixed and flexible hosts.
  auto S7 = MakeABCs({0, 0, 0, 0, 0, 0, 0});
  auto G7 = Rules({{0, 0}, {100, 300}, {5, 5}, {50, -1}, {5, 5}, {80, 200}, {0, 0}});
  EXPECT_EQ(Sizes(L.Stretch(*S7, *G7, 1000)), "0, 300, 5, 490, 5, 200, 0, ");
  // Less room than the preferences: in proportion.
  auto S5 = MakeABCs({0, 0, 0, 0, 0});
  auto G5 = Rules({{0, 0}, {100, 300}, {5, 5}, {80, 200}, {0, 0}});
  EXPECT_EQ(Sizes(L.Stretch(*S5, *G5, 400)), "0, 234, 5, 161, 0, ");
}

TEST(ElbowLayout, StretchBranches) {
  CyElbowLayout L(96);
  struct Case {
    std::initializer_list<std::pair<Integer, Integer>> Rules;
    Integer W;
    const char* Want;
  };
  const Case Cases[] = {
      // Equal shares of 820 extra pixels: the last host takes the remainder.
      {{{0, 0}, {10, -1}, {5, 5}, {10, -1}, {5, 5}, {10, -1}, {0, 0}}, 860, "0, 283, 5, 283, 5, 284, 0, "},
      // Only fixed hosts and more room than they want: beyond their
      // preferences in proportion; Preferred = Min stays at Min.
      {{{0, 0}, {100, 200}, {5, 5}, {50, 50}, {5, 5}, {100, 300}, {0, 0}}, 660, "0, 233, 5, 50, 5, 367, 0, "},
      // The minimums fill the room exactly: every entry its minimum.
      {{{0, 0}, {100, 300}, {5, 5}, {95, 200}, {0, 0}}, 200, "0, 100, 5, 95, 0, "},
      // Room short of the minimums: the minimums, past the frame's edge.
      {{{0, 0}, {100, 300}, {5, 5}, {95, 200}, {0, 0}}, 150, "0, 100, 5, 95, 0, "},
      // A preference below the minimum (an old layout) counts as the
      // minimum: no division by a span of 0.
      {{{0, 0}, {100, 300}, {5, 5}, {80, 21}, {0, 0}}, 300, "0, 215, 5, 80, 0, "},
      {{{0, 0}, {100, 50}, {5, 5}, {80, 130}, {0, 0}}, 300, "0, 100, 5, 195, 0, "},
  };
  for (const Case& C : Cases) {
    auto G = Rules(C.Rules);
    auto S = New<CyDockHostABCs>();
    for (Integer I = 0; I < G->getCount(); ++I) S->InsertAtEnd(New<CyDockHostABC>(0));
    EXPECT_EQ(Sizes(L.Stretch(*S, *G, C.W)), C.Want) << C.Want;
  }
  // Lists of different lengths are a failed internal check.
  auto S = MakeABCs({0, 0});
  auto G = Rules({{0, 0}});
  EXPECT_THROW(L.Stretch(*S, *G, 10), EAssertionFailed);
}

TEST(ElbowLayout, GapsByPlaceAndDPI) {
  CyElbowLayout L(96);
  auto S = MakeABCs({0, 400, 5, 395, 0});
  // At the first gap: an edge of 0 before the new window, 5 after it.
  auto G = Rules({{0, 0}, {50, 400}, {5, 5}, {50, 395}, {0, 0}});
  auto D = L.Dock(*S, *G, 0, MakeGeometry(100, 200), 800);
  EXPECT_EQ(D->Size(0), 0);
  EXPECT_EQ(D->Size(1), 200);
  EXPECT_EQ(D->Size(2), 5);
  // At the last gap: 5 before, an edge of 0 after.
  // (The sizes of S were rewritten through the clone: a fresh list.)
  auto S2 = MakeABCs({0, 400, 5, 395, 0});
  auto G2 = Rules({{0, 0}, {50, 400}, {5, 5}, {50, 395}, {0, 0}});
  auto D2 = L.Dock(*S2, *G2, 4, MakeGeometry(100, 200), 800);
  EXPECT_EQ(D2->Size(4), 5);
  EXPECT_EQ(D2->Size(5), 200);
  EXPECT_EQ(D2->Size(6), 0);
  // Undocking the first of two windows leaves edges of 0.
  auto U = L.Undock(*D2, *G2, 1, 800);
  EXPECT_EQ(U->getCount(), 5);
  EXPECT_EQ(U->Size(0), 0);
  EXPECT_EQ(U->Size(4), 0);
  // At 144 DPI the 5 px gap is 8 (7.5 away from zero).
  CyElbowLayout L144(144);
  EXPECT_EQ(L144.AdjustDPIValue(5), 8);
  EXPECT_EQ(L144.AdjustDPIValue(0), 0);
}

}  // namespace
