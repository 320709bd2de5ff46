// The window registry (forms by group class, show and hide, the no-paint
// and no-align brackets, empty boxes, the start-up's registrations) and the
// window layout file: round trips, damaged layouts refused before any
// window is made, a damaged file set aside with the default read instead.
#include <gtest/gtest.h>

#include <filesystem>

#include "../Settings/SettingsTestSupport.h"
#include "Controls/Menus/FontManager_y.h"
#include "Settings/SettingsBlock_y.h"
#include "System/Exceptions_y.h"
#include "Workbench/WindowManager_y.h"
#include "XML/MSXML6_y.h"

namespace {

// Group ids begin with 1 and window ids with 2, so no group id equals a window id. Tests also
// search the written XML for these strings as they stand.
constexpr char16_t MainGroup[] = u"{10000000-0000-0000-0000-000000000001}";
constexpr char16_t BoxGroup[] = u"{10000000-0000-0000-0000-000000000002}";
constexpr char16_t ToolGroup[] = u"{10000000-0000-0000-0000-000000000003}";
constexpr char16_t MainID[] = u"{20000000-0000-0000-0000-000000000001}";
constexpr char16_t BoxID[] = u"{20000000-0000-0000-0000-000000000002}";
constexpr char16_t FilesID[] = u"{20000000-0000-0000-0000-000000000003}";
constexpr char16_t OutlineID[] = u"{20000000-0000-0000-0000-000000000004}";
constexpr char16_t HiddenID[] = u"{20000000-0000-0000-0000-000000000005}";

// A managed form with a docking frame kept as a list of windows (the gaps
// at even host indexes), counting what the registry asks of it.
class TyTestForm final : public TyManagedForm {
 public:
  // The factories in MakeRegistry fix these values for each class: the main window and the box
  // have a frame, a tool window has none.
  TyTestForm(String ClassName, bool Box, bool Frame, TyDockHostDirection Direction)
      : _ClassName(std::move(ClassName)), _Box(Box), _Frame(Frame), _Direction(Direction) {}
  void setGeometry2D(Ref<IyDockHostGeometry2D> G) override { _G = std::move(G); }
  Ref<IyDockHostGeometry2D> getGeometry2D() override { return _G; }
  void setGroupID(Ref<IyWindowManagerGroupID> ID) override { GroupID = std::move(ID); }
  void setWindowID(Ref<IyWindowManagerWindowID> ID) override { WindowID = std::move(ID); }
  String getCaption() override { return Caption; }
  String getClassName() override { return _ClassName; }
  bool getIsBox() override { return _Box; }
  bool getIsFloating() override { return IsFloating; }
  void setIsFloating(bool F) override { IsFloating = F; }
  bool getVisible() override { return Visible; }
  TyDockedRecord& Docked() override { return D; }
  TyFloatingRecord& Floating() override { return F; }
  // Lists the children in frame order. The cast holds because the forms docked here all come from
  // the factories in MakeRegistry, which make this class.
  std::vector<Ref<IyWindowManagerWindowID>> getChildWindowIDs() override {
    std::vector<Ref<IyWindowManagerWindowID>> IDs;
    for (const TyManagedFormRef& C : Children) IDs.push_back(static_cast<TyTestForm*>(C.get())->WindowID);
    return IDs;
  }
  bool getHasFrame() override { return _Frame; }
  TyDockHostDirection getFrameDirection() override { return _Direction; }
  // Each window has a gap before it and the last one also a gap behind it. Two children give 5
  // hosts: gaps at 0, 2 and 4, windows at 1 and 3.
  Integer getFrameDockHostCount() override { return 2 * static_cast<Integer>(Children.size()) + 1; }
  // Index is the host index of a gap, so half of it is the place in Children: gap 0 inserts at 0,
  // gap 2 at 1, gap 4 at 2. It must lie between 0 and twice the number of children, or the insert
  // runs past the end. This form needs its WindowID beforehand, because the child records it as
  // its parent. The sibling lists in the child's record are not touched; a test that needs them
  // fills them in.
  void DockWindow(const TyManagedFormRef& Form, Integer Index) override {
    Children.insert(Children.begin() + Index / 2, Form);
    auto* C = static_cast<TyTestForm*>(Form.get());
    C->Visible = true;
    C->IsFloating = false;
    C->D.ParentWindowID = WindowID;
  }
  void RealignFrame() override { ++Realigned; }
  void ShowDockOrFloat() override { Visible = true; }
  void ShowFloating() override { Visible = true; }
  void Hide() override { Visible = false; }
  // Takes the focus without clearing the flag on other forms. Tests that move the focus therefore
  // reset the old holder by hand, or two forms would claim it.
  void SetFocus() override { ++Focused, HoldsFocus = true; }
  void CloseWindow() override { ++CloseEvents; }
  void CloseWindowWriteSettingsEvent() override { ++WriteEvents; }
  // Sets a flag and frees nothing, so a test that still holds a reference can look at the form
  // after the registry has destroyed it.
  void Close() override { Closed = true; }
  // NoRedraw is the number of brackets still open and falls again at the end; NoRedrawBegins is
  // the running total, which shows how often the registry called at all.
  void BeginNoRedraw() override { ++NoRedraw, ++NoRedrawBegins; }
  void EndNoRedraw() override {
    // An end without its begin is an internal-check failure of the
    // platform.
    if (NoRedraw == 0) throw EAssertionFailed(u"unbalanced EndNoRedraw");
    --NoRedraw;
  }
  void DisableAlign() override { ++NoAlign; }
  // There is no check here as in EndNoRedraw; an end too many would leave a negative count, which
  // the tests' comparison with 0 reports.
  void EnableAlign() override { --NoAlign; }
  void InvalidateAll() override { ++Invalidated; }
  bool getHoldsFocus() override { return HoldsFocus; }
  bool getAlphaBlend() override { return Alpha; }
  uint8_t getAlphaBlendValue() override { return AlphaValue; }
  void setAlphaBlend(bool On, uint8_t Value) override { Alpha = On, AlphaValue = Value; }
  bool getStayOnTop() override { return StayOnTop; }
  void setToolWindowStyle(bool On) override { ToolStyle = On; }

  Ref<IyWindowManagerGroupID> GroupID;
  Ref<IyWindowManagerWindowID> WindowID;
  String Caption;
  bool IsFloating = false, Visible = false, Closed = false, HoldsFocus = false;
  bool Alpha = false, StayOnTop = false, ToolStyle = false;
  uint8_t AlphaValue = 255;
  TyDockedRecord D;
  TyFloatingRecord F;
  // The docked windows in frame order. The gaps are not stored; getFrameDockHostCount and
  // DockWindow work them out from the position.
  std::vector<TyManagedFormRef> Children;
  int Realigned = 0, Focused = 0, CloseEvents = 0, WriteEvents = 0, NoRedraw = 0, NoRedrawBegins = 0, NoAlign = 0,
      Invalidated = 0;

 private:
  Ref<IyDockHostGeometry2D> _G;
  String _ClassName;
  bool _Box, _Frame;
  TyDockHostDirection _Direction;
};

// An unchecked cast, valid for forms made by MakeRegistry's factories. The pointer is borrowed:
// the form must be kept alive by the registry or by a reference in the test.
TyTestForm* T(const TyManagedFormRef& F) { return static_cast<TyTestForm*>(F.get()); }

// One axis of a form's size. A Preferred of -1 stands for a flexible size, which the layout writer
// leaves out; 200 is a fixed one.
Ref<IyDockHostGeometry> Rule(Integer Min, Integer Preferred) { return New<CyDockHostGeometry>(Min, Preferred); }

// Main window (horizontal frame) > box (vertical frame) > tool windows;
// Made counts the forms the class registry made.
Ref<CyWindowManagerWindows> MakeRegistry(int* Made = nullptr) {
  Ref<CyWindowManagerWindows> R = New<CyWindowManagerWindows>();
  // The third argument is the group whose windows may hold this one, and the null id stands for no
  // such group. The chain main, box, tool is what later makes a tool window placed straight into
  // the main window a damaged layout.
  R->Groups().RegisterGroup(MakeGroupID(MainGroup), u"TyMainWindow", NullGroupID(), Rule(0, -1), Rule(0, -1));
  R->Groups().RegisterGroup(MakeGroupID(BoxGroup), u"TyWindowBox", MakeGroupID(MainGroup), Rule(0, -1), Rule(0, -1));
  // The first rule is for the width and the second for the height, so a tool window is 200 by 200
  // with a minimum height of 21.
  R->Groups().RegisterGroup(MakeGroupID(ToolGroup), u"TyToolWindow", MakeGroupID(BoxGroup), Rule(0, 200),
                            Rule(21, 200));
  // The lambdas copy the pointer, not the counter, so the caller's integer must live as long as
  // the registry can still make forms.
  R->RegisterClass(u"TyMainWindow", [Made] {
    if (Made) ++*Made;
    return std::make_shared<TyTestForm>(u"TyMainWindow", false, true, dirHorizontal);
  });
  R->RegisterClass(u"TyWindowBox", [Made] {
    if (Made) ++*Made;
    return std::make_shared<TyTestForm>(u"TyWindowBox", true, true, dirVertical);
  });
  R->RegisterClass(u"TyToolWindow", [Made] {
    if (Made) ++*Made;
    return std::make_shared<TyTestForm>(u"TyToolWindow", false, false, dirVertical);
  });
  // The shell's fixed windows: the main window first.
  R->RegisterWindow(MakeWindowID(MainID), MakeGroupID(MainGroup));
  // Registering adds a row but makes no form. BoxID is left out on purpose of these rows: one test
  // expects it to be refused, and others register it themselves or have it come in with a layout.
  R->RegisterWindow(MakeWindowID(FilesID), MakeGroupID(ToolGroup));
  R->RegisterWindow(MakeWindowID(OutlineID), MakeGroupID(ToolGroup));
  R->RegisterWindow(MakeWindowID(HiddenID), MakeGroupID(ToolGroup));
  return R;
}

TEST(WindowManager, FormsByGroupShowHideDestroy) {
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  EXPECT_EQ(R->getMainWindow(), nullptr);
  // An id without a row is an error, while a registered window that has no form yet gives null, as
  // the check on FilesID shows.
  EXPECT_THROW(R->getWindows(MakeWindowID(BoxID)), EAssertionFailed);
  EXPECT_THROW(R->CreateWindow(MakeWindowID(BoxID)), EAssertionFailed);
  EXPECT_EQ(R->getWindows(MakeWindowID(FilesID)), nullptr);

  // Show of a window never created makes it in its group's class, floating.
  R->Show(MakeWindowID(FilesID), true);
  const TyManagedFormRef Files = R->getWindows(MakeWindowID(FilesID));
  ASSERT_NE(Files, nullptr);
  EXPECT_EQ(Files->getClassName(), u"TyToolWindow");
  EXPECT_TRUE(SameID(T(Files)->WindowID, MakeWindowID(FilesID)));
  EXPECT_TRUE(SameID(T(Files)->GroupID, MakeGroupID(ToolGroup)));
  // The 21 is the minimum height from the tool group's second rule, so the new form got its
  // geometry from its group.
  EXPECT_EQ(Files->getGeometry2D()->getGeometryY()->getMin(), 21);
  EXPECT_TRUE(Files->getIsFloating());
  EXPECT_TRUE(Files->getVisible());
  EXPECT_EQ(T(Files)->Focused, 1);
  // Show without focus of a visible window changes nothing.
  R->Show(MakeWindowID(FilesID), false);
  EXPECT_EQ(T(Files)->Focused, 1);
  R->ShowOrHide(MakeWindowID(FilesID));
  EXPECT_FALSE(Files->getVisible());
  R->ShowOrHide(MakeWindowID(FilesID));
  EXPECT_TRUE(Files->getVisible());
  // Hiding keeps the form: the registry still hands out the same object after a hide and a show.
  EXPECT_EQ(R->getWindows(MakeWindowID(FilesID)), Files);

  // A window by group: a fresh id, registered.
  const Integer Rows = R->getCount();
  // Given a group id instead of a window id, CreateWindow adds a row of its own, so the count
  // grows by one and the form can be found under the new id.
  const TyManagedFormRef Box = R->CreateWindow(MakeGroupID(BoxGroup));
  EXPECT_EQ(R->getCount(), Rows + 1);
  const Ref<IyWindowManagerWindowID> BoxWindow = R->getWindowID(Box.get());
  EXPECT_FALSE(IsNullID(BoxWindow));
  EXPECT_EQ(R->getWindows(BoxWindow), Box);
  // Destroying this window closes the form and also removes its row. That is why both the lookup
  // by id and a second destroy throw afterwards, although the test still holds the form.
  R->DestroyWindow(Box);
  EXPECT_TRUE(T(Box)->Closed);
  EXPECT_EQ(R->getCount(), Rows);
  EXPECT_THROW(R->getWindows(BoxWindow), EAssertionFailed);
  EXPECT_THROW(R->DestroyWindow(Box), EAssertionFailed);
}

// The main window's alpha by activity and stay-on-top style; the visible
// floating windows follow it, hidden and docked ones keep theirs.
TEST(WindowManager, VisibilityMakesMainAndFloatingWindowsTransparentTogether) {
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  bool Active = true;
  // The registry asks this hook whenever it works out the alpha, so changing the local variable is
  // enough to switch the application between active and inactive.
  R->IsApplicationActive = [&] { return Active; };
  EXPECT_TRUE(R->getVisible());  // no main window: nothing transparent
  R->Show(MakeWindowID(MainID), false);
  R->Show(MakeWindowID(FilesID), false);
  R->Show(MakeWindowID(OutlineID), false);
  // Outline stays created and floating but is no longer visible, which makes it the window that
  // must keep its own alpha below.
  R->Hide(MakeWindowID(OutlineID));
  TyTestForm* Main = T(R->getMainWindow());
  TyTestForm* Files = T(R->getWindows(MakeWindowID(FilesID)));
  TyTestForm* Outline = T(R->getWindows(MakeWindowID(OutlineID)));

  // Transparent here means blending with value 0. The forms stay shown, so Visible remains true
  // while the registry's own getVisible turns false.
  R->UpdateVisibility(false);
  EXPECT_TRUE(Main->Alpha && Main->AlphaValue == 0 && Main->Visible);
  EXPECT_TRUE(Files->Alpha && Files->AlphaValue == 0 && Files->Visible);
  EXPECT_FALSE(Outline->Alpha);
  EXPECT_FALSE(R->getVisible());
  // Without an argument the current state is applied again; it must not bring the windows back.
  R->UpdateVisibility();  // stays transparent
  EXPECT_FALSE(R->getVisible());
  EXPECT_EQ(Files->AlphaValue, 0);

  // Blending is on in one case alone: the application is inactive and the main window stays on
  // top, which gives the value 200. An active application, or an inactive one without stay-on-top,
  // leaves the windows opaque.
  struct Case {
    bool Active, StayOnTop, Alpha;
    uint8_t Value;
  } Cases[] = {{true, true, false, 255}, {false, true, true, 200}, {false, false, false, 255}};
  for (const Case& C : Cases) {
    Active = C.Active;
    Main->StayOnTop = C.StayOnTop;
    R->setVisible(true);
    EXPECT_EQ(Main->Alpha, C.Alpha);
    EXPECT_EQ(Files->Alpha, C.Alpha);
    // With blending off the value has no effect, so the 255 in the other two rows is not compared.
    if (C.Alpha) {
      EXPECT_EQ(Files->AlphaValue, C.Value);
    }
    EXPECT_TRUE(R->getVisible());
  }
}

TEST(WindowManager, NoPaintEndsExactlyWhatItsBeginStopped) {
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  R->Show(MakeWindowID(MainID), false);
  R->Show(MakeWindowID(FilesID), false);
  const TyManagedFormRef Main = R->getMainWindow(), Files = R->getWindows(MakeWindowID(FilesID));
  const TyManagedFormRef Outline = R->CreateWindow(MakeWindowID(OutlineID));  // made, hidden

  // Only the outermost begin reaches the forms: three calls give one BeginNoRedraw on the main
  // window. Outline is hidden at that moment and is not stopped.
  for (int I = 0; I < 3; ++I) R->BeginNoPaint();
  EXPECT_EQ(T(Main)->NoRedrawBegins, 1);
  EXPECT_EQ(T(Outline)->NoRedrawBegins, 0);
  // Meanwhile one stopped window goes and a hidden one is shown.
  R->DestroyWindow(Files);
  // Outline becomes visible inside the bracket without having had a begin. If the last end went to
  // the windows visible by then, its EndNoRedraw would throw at a count of 0.
  R->Show(MakeWindowID(OutlineID), false);
  R->EndNoPaint();
  R->EndNoPaint();
  // Two of three ends leave the bracket at depth 1, so the main window is still stopped; the third
  // one releases it.
  EXPECT_EQ(T(Main)->NoRedraw, 1);
  EXPECT_NO_THROW(R->EndNoPaint());
  EXPECT_EQ(T(Main)->NoRedraw, 0);
  EXPECT_EQ(T(Files)->NoRedraw, 1);  // destroyed: never called back
  EXPECT_EQ(T(Outline)->NoRedraw, 0);
  EXPECT_EQ(R->getNoPaint(), 0);
  // An end too many changes nothing.
  EXPECT_NO_THROW(R->EndNoPaint());
  EXPECT_EQ(R->getNoPaint(), 0);

  // No-align: every created window but boxes, nested.
  const TyManagedFormRef Box = R->CreateWindow(MakeGroupID(BoxGroup));
  // Unlike the paint bracket, every begin is passed on to the forms, so two begins give a count of
  // 2 and both ends are needed to return to 0.
  R->BeginNoAlign();
  R->BeginNoAlign();
  EXPECT_EQ(T(Main)->NoAlign, 2);
  EXPECT_EQ(T(Box)->NoAlign, 0);
  R->EndNoAlign();
  R->EndNoAlign();
  EXPECT_EQ(T(Main)->NoAlign, 0);
  EXPECT_EQ(T(Outline)->NoAlign, 0);
}

TEST(WindowManager, DisposableBoxesAndWholeRegistryCalls) {
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  const TyManagedFormRef Main = R->CreateWindow(MakeWindowID(MainID));
  // Two boxes without children. This one is named by no window's docked record, and that is the
  // difference that lets it be destroyed while Kept survives.
  const TyManagedFormRef Empty = R->CreateWindow(MakeGroupID(BoxGroup));
  const TyManagedFormRef Kept = R->CreateWindow(MakeGroupID(BoxGroup));
  const TyManagedFormRef Hidden = R->CreateWindow(MakeWindowID(HiddenID));
  // A hidden window still names the box it goes back to.
  T(Hidden)->D.ParentWindowID = R->getWindowID(Kept.get());
  const Integer Rows = R->getCount();
  // One row goes, that of Empty. Kept has no children either, but Hidden's record would point to a
  // missing parent if it were removed.
  R->DestroyDisposableWindows();
  EXPECT_EQ(R->getCount(), Rows - 1);
  EXPECT_TRUE(T(Empty)->Closed);
  EXPECT_FALSE(T(Kept)->Closed);

  R->CloseAll();
  R->WriteAll();
  for (const TyManagedFormRef& F : {Main, Kept, Hidden}) {
    EXPECT_EQ(T(F)->CloseEvents, 1);
    EXPECT_EQ(T(F)->WriteEvents, 1);
  }
  // The destroyed box has left the registry, so CloseAll did not reach it even though the test
  // still holds the form.
  EXPECT_EQ(T(Empty)->CloseEvents, 0);
}

TEST(WindowManager, SiblingSelectionSkipsBoxesAndActiveWindowRepaints) {
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  // CreateWindow refuses an id without a row, and MakeRegistry does not register this one.
  R->RegisterWindow(MakeWindowID(BoxID), MakeGroupID(BoxGroup));
  const TyManagedFormRef Box = R->CreateWindow(MakeWindowID(BoxID));
  const TyManagedFormRef Files = R->CreateWindow(MakeWindowID(FilesID));
  const TyManagedFormRef Outline = R->CreateWindow(MakeWindowID(OutlineID));
  const TyManagedFormRef Hidden = R->CreateWindow(MakeWindowID(HiddenID));
  // Builds an id list in the order given; that order is the frame order the selection walks
  // through.
  auto IDs = [](std::initializer_list<const char16_t*> L) {
    Ref<IyWindowManagerWindowIDs> List = New<CyWindowManagerWindowIDs>();
    for (const char16_t* ID : L) List->InsertAtEnd(MakeWindowID(ID));
    return List;
  };
  // Frame order: Files, Box, Outline, Hidden; Hidden is active.
  T(Hidden)->D = {MakeWindowID(BoxID), IDs({FilesID, BoxID, OutlineID}), IDs({})};
  // The siblings come from the active form's docked record: nothing was docked in this test, so no
  // frame has children to go by.
  T(Hidden)->HoldsFocus = true;
  // Nothing after it: the selection wraps to the first non-box window.
  R->SelectNextSiblingWindow();
  EXPECT_EQ(T(Files)->Focused, 1);
  // Hidden still has its own flag set, so clearing this one makes Hidden the active window again,
  // and the step back starts from there. It meets Outline first; Box is passed over in both
  // directions.
  T(Files)->HoldsFocus = false;
  R->SelectPreviousSiblingWindow();
  EXPECT_EQ(T(Outline)->Focused, 1);
  EXPECT_EQ(T(Box)->Focused, 0);
  // Alone in its frame: nothing happens.
  T(Outline)->HoldsFocus = false;
  // Empty sibling lists on both sides. The sum of 2 checked below is the one focus each from the
  // calls before.
  T(Hidden)->D = {MakeWindowID(BoxID), IDs({}), IDs({})};
  R->SelectNextSiblingWindow();
  R->SelectPreviousSiblingWindow();
  EXPECT_EQ(T(Files)->Focused + T(Outline)->Focused, 2);

  // The active window changes: the old and the new one repaint, once.
  R->ActiveControlChange();
  // No window was active before, so only the new one repaints. The second call finds the same
  // active window and leaves the count at 1.
  EXPECT_TRUE(SameID(R->getActiveWindowID(), MakeWindowID(HiddenID)));
  EXPECT_EQ(T(Hidden)->Invalidated, 1);
  R->ActiveControlChange();
  EXPECT_EQ(T(Hidden)->Invalidated, 1);
  T(Hidden)->HoldsFocus = false;
  T(Files)->HoldsFocus = true;
  R->ActiveControlChange();
  // Hidden goes from 1 to 2 for losing the activity and Files from 0 to 1 for gaining it.
  EXPECT_EQ(T(Hidden)->Invalidated, 2);
  EXPECT_EQ(T(Files)->Invalidated, 1);
  T(Files)->HoldsFocus = false;
  R->ActiveControlChange();
  // With no form holding the focus the active id becomes the null id, and the window that was
  // active repaints a last time.
  EXPECT_TRUE(IsNullID(R->getActiveWindowID()));
  EXPECT_EQ(T(Files)->Invalidated, 2);
}

TEST(WindowManager, StartUpFillsSettingsAndFontBrackets) {
  StartWindowManager();
  CyWindowManagerWindows& R = WindowManagerWindows();
  // The settings service reaches the registry.
  ISettingsWindows* Registered = SetSettingsWindows(nullptr);
  // SetSettingsWindows returns the previous entry, so the test reads it by replacing it with null
  // and must put it back before the remaining checks.
  EXPECT_EQ(Registered, static_cast<ISettingsWindows*>(&R));
  SetSettingsWindows(Registered);
  const TyFontManagerHooks Hooks = GetFontManagerHooks();
  ASSERT_TRUE(Hooks.BeginNoAlignAndPaint && Hooks.EndNoAlignAndPaint);
  Hooks.BeginNoAlignAndPaint();
  EXPECT_EQ(R.getNoPaint(), 1);
  Hooks.EndNoAlignAndPaint();
  EXPECT_EQ(R.getNoPaint(), 0);
  // Stopping takes back both registrations, the settings entry and the font hooks, so nothing in
  // them points to a stopped registry when the next test runs.
  StopWindowManager();
  EXPECT_EQ(SetSettingsWindows(nullptr), nullptr);
  EXPECT_FALSE(GetFontManagerHooks().BeginNoAlignAndPaint);
}

// A settings-style document and its VX:workspace/VX:windows element.
constexpr char16_t NS[] = u"http://tavrix.invalid/settings/Windows";

// Relies on the windows element being the first child of the root; LayoutDocument writes no text
// or other element before it.
Ref<IXMLDOMNode> LayoutRoot(const Ref<IXMLDOMDocument2>& D) { return D->Get_documentElement()->Get_firstChild(); }

// The argument goes in as raw markup and must be well-formed, or the check on loadXML fails.
// Damaged layouts in these tests are therefore damaged in content, not in syntax.
Ref<IXMLDOMDocument2> LayoutDocument(StringView Windows) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  const String Text =
      String(u"<workspace xmlns='") + NS + u"' version='1'><windows>" + String(Windows) + u"</windows></workspace>";
  EXPECT_TRUE(D->loadXML(Text));
  return D;
}

// Builds main > box > (Files fixed 200x200, Outline flexible) and a hidden
// floating window with a floating record.
void BuildLayout(CyWindowManagerWindows& R) {
  R.Show(MakeWindowID(MainID), false);
  const TyManagedFormRef Main = R.getMainWindow();
  // The control character tests the cleaning of captions. The blank behind it also ends the hex
  // escape, which would otherwise take in further hex digits.
  T(Main)->Caption = u"Main\x01 window";
  T(Main)->F = {u"Screen-1", u"Normal", 10, -20, 800, 600};
  R.RegisterWindow(MakeWindowID(BoxID), MakeGroupID(BoxGroup));
  const TyManagedFormRef Box = R.CreateWindow(MakeWindowID(BoxID));
  // The frame is still empty, so it has the single gap 0.
  Main->DockWindow(Box, 0);
  const TyManagedFormRef Files = R.CreateWindow(MakeWindowID(FilesID));
  const TyManagedFormRef Outline = R.CreateWindow(MakeWindowID(OutlineID));
  // Replaces the fixed 200 by 200 of the tool group, so that the box holds one fixed and one
  // flexible window.
  Outline->setGeometry2D(New<CyDockHostGeometry2D>(Rule(0, -1), Rule(21, -1)));
  Box->DockWindow(Files, 0);
  // Gap 2 lies behind Files, so Outline becomes the second child.
  Box->DockWindow(Outline, 2);
  // The fake form records only the parent when docking, so the sibling list is filled in here for
  // the round trip to carry.
  T(Outline)->D.PreviousSiblingWindowIDs = New<CyWindowManagerWindowIDs>();
  T(Outline)->D.PreviousSiblingWindowIDs->InsertAtEnd(MakeWindowID(FilesID));
  const TyManagedFormRef Hidden = R.CreateWindow(MakeWindowID(HiddenID));
  // Made and marked as floating but not shown, so it must come back hidden as well.
  Hidden->setIsFloating(true);
  T(Hidden)->F = {u"Screen-2", u"Maximized", 1, 2, 300, 400};
}

TEST(WindowLayout, WritesAndReadsBackTheSameLayout) {
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  BuildLayout(*R);
  const Ref<IXMLDOMDocument2> D = LayoutDocument(u"");
  R->Write(LayoutRoot(D));
  const String XML = D->Get_xml();
  // The caption loses the character XML cannot carry; fixed sizes written,
  // flexible ones not; floating first, then the hidden docked ones.
  EXPECT_NE(XML.find(u"hint=\"Main window\""), String::npos) << CharToUTF8Lenient(XML);
  // These are the sizes of Files, taken from its group's rule. Outline is flexible and adds no
  // such pair.
  EXPECT_NE(XML.find(u"preferred_width=\"200\" preferred_height=\"200\""), String::npos);
  EXPECT_NE(XML.find(u"window_top=\"-20\""), String::npos);
  EXPECT_LT(XML.find(MainID), XML.find(HiddenID));
  // The tool windows have no caption here; their hint is the class name without its first two
  // letters.
  EXPECT_NE(XML.find(u"hint=\"ToolWindow\""), String::npos);

  int Made = 0;
  const Ref<CyWindowManagerWindows> Back = MakeRegistry(&Made);
  Back->Read(LayoutRoot(D));
  // Main, box, Files, Outline and Hidden. The new registry has no row for the box, so reading has
  // to register it as well.
  EXPECT_EQ(Made, 5);
  const TyManagedFormRef Main = Back->getMainWindow();
  ASSERT_NE(Main, nullptr);
  EXPECT_TRUE(Main->getIsFloating() && Main->getVisible());
  EXPECT_EQ(T(Main)->F.Monitor, u"Screen-1");
  EXPECT_EQ(T(Main)->F.WindowTop, -20);
  ASSERT_EQ(T(Main)->Children.size(), 1u);
  const TyManagedFormRef Box = T(Main)->Children[0];
  EXPECT_TRUE(SameID(T(Box)->WindowID, MakeWindowID(BoxID)));
  // Flexible Outline docked first, fixed Files put back before it.
  ASSERT_EQ(T(Box)->Children.size(), 2u);
  EXPECT_TRUE(SameID(T(T(Box)->Children[0])->WindowID, MakeWindowID(FilesID)));
  EXPECT_TRUE(SameID(T(T(Box)->Children[1])->WindowID, MakeWindowID(OutlineID)));
  // The frame is realigned once for the whole box, not once for each window docked into it.
  EXPECT_EQ(T(Box)->Realigned, 1);
  const TyManagedFormRef Files = Back->getWindows(MakeWindowID(FilesID));
  EXPECT_EQ(Files->getGeometry2D()->getGeometryY()->getMin(), 21);
  EXPECT_EQ(Files->getGeometry2D()->getGeometryY()->getPreferred(), 200);
  const TyManagedFormRef Outline = Back->getWindows(MakeWindowID(OutlineID));
  // The group's rule prefers 200, so the -1 shows that a size missing from the file is read as
  // flexible and not replaced by the group's value.
  EXPECT_EQ(Outline->getGeometry2D()->getGeometryX()->getPreferred(), -1);
  // The separator follows every id, the last one included.
  EXPECT_EQ(T(Outline)->D.PreviousSiblingWindowIDs->getText(u";"), String(FilesID) + u";");
  // A window that never floated: empty record, -1 numbers.
  EXPECT_TRUE(T(Files)->F.Monitor.empty());
  EXPECT_EQ(T(Files)->F.WindowWidth, -1);
  // The hidden floating window is made, not shown.
  const TyManagedFormRef Hidden = Back->getWindows(MakeWindowID(HiddenID));
  EXPECT_TRUE(Hidden->getIsFloating());
  EXPECT_FALSE(Hidden->getVisible());
  EXPECT_EQ(T(Hidden)->F.State, u"Maximized");

  // Writing again gives the same document (the caption is the form's own).
  T(Main)->Caption = u"Main window";
  const Ref<IXMLDOMDocument2> Again = LayoutDocument(u"");
  Back->Write(LayoutRoot(Again));
  // Comparing the whole text also covers what is not checked one by one above, such as the order
  // of windows and attributes.
  EXPECT_EQ(Again->Get_xml(), XML);
}

// Docked and Floating are raw attribute text, so a case can spoil or omit a single attribute.
// Inner takes further windows made by the same function.
String Window(StringView Group, StringView ID, StringView Inner = u"", StringView Docked = u"",
              StringView Floating = u"floating='true' visible='true'") {
  return String(u"<window group_id='") + String(Group) + u"' window_id='" + String(ID) + u"' " + String(Floating) +
         u"><docked " + String(Docked) + u"/><floating/><windows>" + String(Inner) + u"</windows></window>";
}

TEST(WindowLayout, DamagedLayoutsAreRefusedBeforeAnyWindowIsMade) {
  const String Tool = Window(ToolGroup, FilesID, u"", u"", u"floating='false' visible='true'");
  const String GoodBox = Window(BoxGroup, BoxID, Tool, u"", u"floating='false' visible='true'");
  // Apart from the good one, each case is meant to break one rule. The main window nested in
  // itself uses BoxID, for instance, so that its id is not a duplicate as well. The good case
  // shows that the markup made by Window is accepted when nothing is spoiled.
  struct TyCase {
    const char* Name;
    String Layout;
  } Cases[] = {
      {"good", Window(MainGroup, MainID, GoodBox)},
      {"unknown group", Window(MainGroup, MainID, Window(u"{30000000-0000-0000-0000-000000000000}", BoxID))},
      {"id twice", Window(MainGroup, MainID, Window(BoxGroup, MainID))},
      {"main not first", Window(ToolGroup, HiddenID) + Window(MainGroup, MainID)},
      {"bad id list", Window(MainGroup, MainID, u"", u"next_sibling_window_ids='{nonsense};'")},
      {"bad integer", Window(MainGroup, MainID, u"", u"preferred_width='2x' preferred_height='1'")},
      {"no visible", Window(MainGroup, MainID, u"", u"", u"floating='true'")},
      {"tool straight into main", Window(MainGroup, MainID, Tool)},
      {"main nested in itself", Window(MainGroup, MainID, Window(MainGroup, BoxID))},
      {"no windows child", String(u"<window group_id='") + MainGroup + u"' window_id='" + MainID +
                               u"' floating='true' visible='true'><docked/><floating/></window>"},
  };
  for (const TyCase& C : Cases) {
    int Made = 0;
    const Ref<CyWindowManagerWindows> R = MakeRegistry(&Made);
    const Integer Rows = R->getCount();
    const Ref<IXMLDOMDocument2> D = LayoutDocument(C.Layout);
    // Name is a plain character pointer; without the string the comparison would be one of
    // addresses.
    if (std::string(C.Name) == "good") {
      EXPECT_NO_THROW(R->Read(LayoutRoot(D)));
      EXPECT_EQ(Made, 3);
      continue;
    }
    // Caught by hand instead of with EXPECT_THROW so that the message can be checked too. An
    // exception of another type is not caught here and fails the test.
    try {
      R->Read(LayoutRoot(D));
      ADD_FAILURE() << C.Name << ": read";
    } catch (const EWindowLayoutError& E) {
      EXPECT_FALSE(E.Message().empty()) << C.Name;
    }
    // In several cases the outer main window is valid by itself. A count of 0 and an unchanged
    // number of rows show that the whole tree is checked before the first window is registered or
    // made.
    EXPECT_EQ(Made, 0) << C.Name;
    EXPECT_EQ(R->getCount(), Rows) << C.Name;
  }
}

TEST(WindowLayout, DamagedFileIsSetAsideAndTheDefaultRead) {
  TySettingsFolders Folders;
  const std::filesystem::path Defaults = Folders / "defaults", Project = Folders / "project";
  std::filesystem::create_directories(Defaults);
  std::filesystem::copy_file(ShippedSettings() / "Windows.xsd", Defaults / "Windows.xsd");
  auto File = [](const String& Windows) {
    return CharToUTF8Lenient(String(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workspace xmlns=\"") + NS +
                             u"\" version=\"1\"><windows>" + Windows + u"</windows></workspace>\n");
  };
  // The default holds the main window alone, so FilesID can come from nowhere but the damaged
  // file.
  WriteBytes(Defaults / "Windows.xml", File(Window(MainGroup, MainID)));
  // Valid by the schema, but the main window is not first.
  const std::string Damaged = File(Window(ToolGroup, FilesID) + Window(MainGroup, MainID));
  WriteBytes(Project / "Windows.xml", Damaged);
  TyDefaultsScope Scope(Defaults);

  const Ref<IySettingsBlock> Block = New<CySettingsBlock>(New<CyURL>(FolderURLOf(Project)), u"Windows.xml", false);
  const Ref<CyWindowManagerWindows> R = MakeRegistry();
  String Reason;
  // The text is copied into a String because the view need not outlive the call.
  R->OnDamagedLayout = [&](StringView Text) { Reason = String(Text); };
  R->ReadBlock(Block);
  EXPECT_EQ(Reason, u"The main window is not the first window of the layout.");
  ASSERT_NE(R->getMainWindow(), nullptr);
  EXPECT_EQ(R->getWindows(MakeWindowID(FilesID)), nullptr);
  // The block now reports the defaults as its source, although the project folder has a file of
  // that name.
  EXPECT_EQ(Block->getSource(), ssDefaults);
  // Nothing lost: the first save keeps the damaged copy beside the new one.
  R->WriteBlock(Block);
  // Saving is what puts the damaged bytes into the .invalid file, which must match them exactly;
  // the new file then holds the layout just written.
  Block->Save(true, New<CyURL>(FolderURLOf(Project)));
  EXPECT_EQ(ReadBytes(Project / "Windows.xml.invalid"), Damaged);
  const std::string Saved = ReadBytes(Project / "Windows.xml");
  EXPECT_NE(Saved.find(CharToUTF8Lenient(MainID)), std::string::npos);
  EXPECT_EQ(Saved.find(CharToUTF8Lenient(FilesID)), std::string::npos);
}

// A layout text keeps every character an XML attribute may hold (pairs of
// surrogates among them) and drops the rest: controls, lone surrogates and
// the two non-characters U+FFFE and U+FFFF.
TEST(WindowManager, LayoutTextsDropWhatXMLCannotCarry) {
  // The literal is split after \x01 because the following c is a hex digit and would become part
  // of the escape. The lone surrogate is appended as a number, since a universal character name
  // may not denote one.
  const String In = String(
                        u"a\tb\x01"
                        u"c\uFFFEd\uFFFFe\uFFFDf") +
                    Char(0xD800) + u"g\U0001F600\uE000";
  // Dropped are U+0001, U+FFFE, U+FFFF and the lone U+D800, which is followed by g and so has no
  // partner. U+FFFD and U+E000 lie just outside the forbidden ranges and stay, as does the
  // complete pair of U+1F600.
  EXPECT_EQ(XMLAttributeText(In), String(u"a\tbcde\uFFFDfg\U0001F600\uE000"));
}

}  // namespace
