// A managed window for the docking tests: a real form that docks (its
// drags use the workbench's transparent drag object), answers the frame's
// questions as configured, and records the events it hears. With a frame
// it is a main window or a box holding a TyElbow.
#pragma once

#include <string>
#include <vector>

#include "Controls/Form_y.h"
#include "Platform/Docking/Docking_y.h"
#include "Workbench/DockPreview_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/WindowManager_y.h"

// Whether Elbow is set decides how the window answers as a managed form: with it, it is a box with
// a frame whose direction and host count come from Elbow. Without it, it is a plain window that
// reports no hosts.
class TyDockTestWindow : public TyForm, public TDockClient, public TyDockingWindow, public TyManagedForm {
 public:
  TyDockTestWindow(StringView Caption, bool Frame, Integer CaptionHeight)
      : TyForm(nullptr), _CaptionHeight(CaptionHeight) {
    SetCaption(Caption);
    SetBounds(0, 0, 200, 150);
    if (Frame) {
      Elbow = new TyElbow(this);
      Elbow->SetParent(this);
      Elbow->SetAlign(alClient);
    }
  }

  TDragDockObject* DoStartDock(TWinControl* Self) override { return new TDragDockObjectTransparent(Self); }

  // TyDockingWindow
  Ref<IyDockHostGeometry2D> getGeometry2D() override { return _G; }
  void setGeometry2D(Ref<IyDockHostGeometry2D> G) override { _G = std::move(G); }
  Integer getDockCaptionHeight() override { return _CaptionHeight; }
  // A test takes the caption buttons away by setting Tag to anything but 0.
  bool getHasCaptionButtons() override { return Tag == 0; }
  void ShowWindowWithoutEvents() override { SetVisible(true); }
  // Only the call is recorded; the window stays docked or floating as it was.
  void ToggleDockOrFloat() override { Events.push_back("toggle"); }
  void HideEvent() override { Events.push_back("hide"); }
  // Index is recorded before any answer, so Asked also holds the places that were refused.
  bool CanDock(TWinControl* Child, Integer Index) override {
    Asked.push_back(Index);
    // The Elbow test must come before the comparison: a host without a parent would otherwise
    // equal a null Elbow, and Find would be called through a null pointer.
    if (TyDockHost* H = FindEnclosingDockHost(Child); H && Elbow && H->Parent() == Elbow) {
      Integer Own = -1;
      Elbow->getDockHostWrappers()->Find(H, Own);
      // The gaps on either side of a window's own host would leave it where it is. A child in host
      // 3 is refused at 2 and 4 even when Consent is true; for its other places Consent decides.
      if (Index == Own - 1 || Index == Own + 1) return false;
    }
    return Consent;
  }
  Ref<IyWindowManagerGroupID> NestingGroup(TWinControl* Child) override {
    (void)Child;
    return Nesting;
  }
  void DockEvent() override { Events.push_back("dock"); }
  void FloatEvent() override { Events.push_back("float"); }
  void UpdateChildGeometries() override { Events.push_back("geometries"); }
  // Begin and end calls are counted, not flagged, so nested pairs work: the count is back at 0
  // only when each begin has had its end.
  void BeginFloatingUpdate() override { ++FloatingUpdates; }
  void EndFloatingUpdate() override { --FloatingUpdates; }

  // TyManagedForm (what the docking asks of the registry's side)
  void setGroupID(Ref<IyWindowManagerGroupID>) override {}
  void setWindowID(Ref<IyWindowManagerWindowID>) override {}
  String getCaption() override { return Caption(); }
  String getClassName() override { return u"TyDockTestWindow"; }
  bool getIsBox() override { return Elbow != nullptr; }
  // Derived from the actual docking, not stored, so setIsFloating below changes nothing.
  bool getIsFloating() override { return HostDockSite(this) == nullptr; }
  void setIsFloating(bool) override {}
  bool getVisible() override { return Visible(); }
  TyDockedRecord& Docked() override { return _D; }
  TyFloatingRecord& Floating() override { return _F; }
  std::vector<Ref<IyWindowManagerWindowID>> getChildWindowIDs() override { return {}; }
  bool getHasFrame() override { return Elbow != nullptr; }
  TyDockHostDirection getFrameDirection() override { return Elbow ? Elbow->getDirection() : dirHorizontal; }
  Integer getFrameDockHostCount() override { return Elbow ? Elbow->getDockHostWrappers()->getCount() : 0; }
  void DockWindow(const std::shared_ptr<TyManagedForm>& Form, Integer Index) override {
    // TyManagedForm and TWinControl are separate bases, so the cast across them has to be dynamic;
    // it gives null for a form that is no control. Needs a window built with Frame true.
    Elbow->DockWindow(dynamic_cast<TWinControl*>(Form.get()), Index);
  }
  void RealignFrame() override {}
  void ShowDockOrFloat() override { Show(); }
  void ShowFloating() override { Show(); }
  // The qualified name reaches the form's own method; a bare Hide() would call this override again
  // without end.
  void Hide() override { TyForm::Hide(); }
  void SetFocus() override { TyForm::SetFocus(); }
  void CloseWindow() override {}
  void CloseWindowWriteSettingsEvent() override {}
  void Close() override { TyForm::Close(); }
  void BeginNoRedraw() override {}
  void EndNoRedraw() override {}
  void DisableAlign() override {}
  void EnableAlign() override {}
  void InvalidateAll() override {}
  bool getHoldsFocus() override { return false; }
  bool getAlphaBlend() override { return AlphaBlend(); }
  uint8_t getAlphaBlendValue() override { return AlphaBlendValue(); }
  void setAlphaBlend(bool On, uint8_t Value) override { SetAlphaBlend(On, Value); }
  bool getStayOnTop() override { return StayOnTop(); }
  void setToolWindowStyle(bool) override {}

  TyElbow* Elbow = nullptr;
  Integer Tag = 0;
  bool Consent = true;
  Ref<IyWindowManagerGroupID> Nesting;
  std::vector<std::string> Events;
  std::vector<Integer> Asked;
  Integer FloatingUpdates = 0;

 private:
  Integer _CaptionHeight;
  // Minimum 0 and no preferred size (-1) in both directions, until setGeometry2D replaces it.
  Ref<IyDockHostGeometry2D> _G = New<CyDockHostGeometry2D>(MakeGeometry(0, -1), MakeGeometry(0, -1));
  TyDockedRecord _D;
  TyFloatingRecord _F;
};
