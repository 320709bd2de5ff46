// Window identities: id equality by kind, the text form of id lists, and
// the docking rule between the groups the workbench registers.
#include <gtest/gtest.h>

#include "System/Exceptions_y.h"
#include "Workbench/WindowIDs_y.h"

namespace {

constexpr char16_t A[] = u"{11111111-2222-3333-4444-555555555555}";
constexpr char16_t B[] = u"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";

TEST(WindowIDs, IdsAreTheSameByGUIDAndKind) {
  EXPECT_TRUE(SameID(MakeWindowID(A), MakeWindowID(A)));
  EXPECT_TRUE(SameID(MakeWindowID(A), MakeWindowID(u"{11111111-2222-3333-4444-555555555555}")));
  EXPECT_FALSE(SameID(MakeWindowID(A), MakeWindowID(B)));
  // A group id and a window id of one GUID are not the same id.
  EXPECT_FALSE(SameID(MakeWindowID(A), MakeGroupID(A)));
  EXPECT_EQ(MakeWindowID(A)->getToStr(), A);
  EXPECT_TRUE(IsNullID(NullWindowID()));
  EXPECT_FALSE(IsNullID(MakeGroupID(A)));
}

TEST(WindowIDs, ListText) {
  CyWindowManagerWindowIDs L;
  EXPECT_EQ(L.getText(u";"), u"");
  EXPECT_EQ(L.getFirstWindowID(), nullptr);
  EXPECT_EQ(L.getLastWindowID(), nullptr);
  L.setText(u";", u"");
  EXPECT_EQ(L.getCount(), 0);

  const String TA(A), TB(B);
  // Text after the last separator is ignored.
  L.setText(u";", TA + u";" + TB);
  ASSERT_EQ(L.getCount(), 1);
  EXPECT_TRUE(SameID(L.getFirstWindowID(), L.getLastWindowID()));
  L.setText(u";", TA + u";" + TB + u";");
  ASSERT_EQ(L.getCount(), 2);
  EXPECT_TRUE(SameID(L.getWindowIDs(1), MakeWindowID(B)));
  EXPECT_EQ(L.getText(u";"), TA + u";" + TB + u";");
  EXPECT_EQ(L.getToStr(), TA + u"," + TB);
  // An empty piece is no GUID: the error keeps what was read before it.
  EXPECT_THROW(L.setText(u";", TA + u";;"), EConvertError);
  ASSERT_EQ(L.getCount(), 1);
  EXPECT_TRUE(SameID(L.getFirstWindowID(), MakeWindowID(A)));
}

// The groups of the workbench, in their registration order.
struct TGroups {
  Ref<CyWindowManagerGroups> R = New<CyWindowManagerGroups>();
  Ref<IyWindowManagerGroupID> Main = Id(1), Outer = Id(2), Middle = Id(3), Inner = Id(4), Outline = Id(5),
                              Editor = Id(6), Errors = Id(7);
  static Ref<IyWindowManagerGroupID> Id(int N) {
    return MakeGroupID(String(u"{0000000") + String(1, static_cast<Char>(u'0' + N)) + u"-0000-0000-0000-000000000000}");
  }
  TGroups() {
    R->RegisterGroup(Main, u"TyMainToolWindow", nullptr, MakeGeometry(0, -1), MakeGeometry(0, -1));
    R->RegisterGroup(Outer, u"TyWindowBox", Main, MakeGeometry(0, -1), MakeGeometry(0, -1));
    R->RegisterGroup(Middle, u"TyWindowBox", Outer, MakeGeometry(0, -1), MakeGeometry(0, -1));
    R->RegisterGroup(Inner, u"TyWindowBox", Middle, MakeGeometry(0, -1), MakeGeometry(0, -1));
    R->RegisterGroup(Outline, u"TyOutlineToolWindow", Inner, MakeGeometry(0, 200), MakeGeometry(21, 200));
    R->RegisterGroup(Editor, u"TyEditorToolWindow", Middle, MakeGeometry(100, -1), MakeGeometry(0, -1));
    R->RegisterGroup(Errors, u"TyErrorsToolWindow", Outer, MakeGeometry(100, -1), MakeGeometry(21, 200));
  }
  Ref<IyWindowManagerGroup> G(const Ref<IyWindowManagerGroupID>& ID) { return R->getGroups(ID); }
};

TEST(WindowGroups, CanDockByParentOrGrandparent) {
  TGroups T;
  EXPECT_TRUE(SameID(T.R->getMainGroup()->getGroupID(), T.Main));
  EXPECT_EQ(T.G(T.Main)->getParentGroup(), nullptr);
  EXPECT_EQ(T.G(T.Outline)->getGeometry2D()->getToStr(), u"(0,200),(21,200)");
  EXPECT_EQ(T.G(T.Outline)->getName(), u"TyOutlineToolWindow");

  struct Case {
    Ref<IyWindowManagerGroupID> Into, Child, Extra;
    bool Can;
  };
  const Case Cases[] = {
      {T.Inner, T.Outline, nullptr, true},
      {T.Middle, T.Outline, T.Inner, true},
      {T.Outer, T.Outline, nullptr, false},
      {T.Main, T.Outline, nullptr, false},
      {T.Middle, T.Editor, nullptr, true},
      {T.Outer, T.Editor, T.Middle, true},
      {T.Outer, T.Errors, nullptr, true},
      // The main group has no parent: it takes no grandchildren.
      {T.Main, T.Errors, nullptr, false},
      {T.Main, T.Outer, nullptr, true},
  };
  for (size_t I = 0; I < std::size(Cases); ++I) {
    const Case& C = Cases[I];
    Ref<IyWindowManagerGroup> Extra = T.G(T.Errors);  // left alone on false
    EXPECT_EQ(T.G(C.Into)->CanDock(T.G(C.Child), Extra), C.Can) << I;
    if (!C.Can) {
      EXPECT_TRUE(SameID(Extra->getGroupID(), T.Errors)) << I;
    } else if (C.Extra) {
      EXPECT_TRUE(Extra && SameID(Extra->getGroupID(), C.Extra)) << I;
    } else {
      EXPECT_EQ(Extra, nullptr) << I;
    }
  }
  // The main group is never a child.
  Ref<IyWindowManagerGroup> Extra;
  EXPECT_FALSE(T.G(T.Outer)->CanDock(T.G(T.Main), Extra));
  // An unregistered group id is a failed internal check.
  EXPECT_THROW(T.R->getGroups(TGroups::Id(9)), EAssertionFailed);
}

}  // namespace
