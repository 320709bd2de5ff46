// The tool-window frame: the base form of every tool window. It draws its
// own frame in its non-client part instead of the window manager's: a thin
// border in the palette's frame colour and a caption with the title, a dock
// button and a close button, in an active (the focus is inside), hot (the
// mouse is over the caption) or inactive look, scaled to the window's DPI.
// A floating tool window is a top-level window without the window manager's
// frame: its caption moves it and its border sizes it. Docked in a dock
// host it has no frame: the host draws its caption with the close and
// float buttons.
//
// Areas in window coordinates (origin at the window's top-left corner), S(v)
// = v scaled from 96 DPI: the caption is inset by S(border) left, right and
// top and is the caption font's line height + S(12) high; the client area
// is inset by the borders and, at the top, the caption; the text area runs
// from S(8) after the caption's left edge to S(G) + S(8) before its right
// edge (G: the menu font's small glyph size); the close button (the window
// renderer's size, scaled) ends S(8) before the caption's right edge, the
// dock button sits directly left of it, both centred vertically.
//
// Children are laid out top to bottom: an action toolbar (aligned to the
// top), one other top-aligned control, then one client control (aligned to
// the client or not at all) taking the rest. A second control of a role is
// an assertion failure. Main thread only.
//
// A press on the caption of a floating tool window starts a dock drag (the
// managed window's): the drop docks it into the frame gap under the pointer
// or moves it where the preview showed; a press on its border sizes it through
// the window manager. The caption buttons keep the last position the frame saw
// the mouse at (cleared when it leaves).
#pragma once

#include "Workbench/Window_y.h"

enum TyButtonType { btClose, btDock };

class TyToolWindow;

// One caption button: its area, its states and its mouse events.
class CyCaptionButton {
 public:
  CyCaptionButton(TyToolWindow* ToolWindow, TyButtonType ButtonType);
  void Paint(TCanvas& Canvas);
  void NCLButtonDownEvent();
  void NCLButtonUpEvent();
  void NCMouseLeaveEvent();
  TRect getArea();
  bool getIsActive();
  // The pressed flag (pressed with the mouse, not yet released or left).
  bool getIsDown();
  // The cursor is over the button and the other button is not held.
  bool getIsHot();
  bool getIsPressed() { return getIsDown() && getIsHot(); }
  TyButtonType getButtonType() const { return _ButtonType; }

 private:
  TyToolWindow* _ToolWindow;
  TyButtonType _ButtonType;
};

class TyToolWindow : public TyWindow {
 public:
  explicit TyToolWindow(TWinControl* Owner = nullptr);
  ~TyToolWindow() noexcept override;

  String getClassName() override { return u"TyToolWindow"; }
  // The close button closes (hides) the form; the dock button moves it
  // between docked and floating.
  virtual void ButtonWasClicked(TyButtonType ButtonType);
  virtual void PaintBorderAndCaption();
  virtual void PaintBorder(TCanvas& Canvas);
  virtual void PaintCaptionBackground(TCanvas& Canvas);
  virtual void PaintCaptionImage(TCanvas& Canvas) { (void)Canvas; }
  virtual void PaintCaptionText(TCanvas& Canvas);
  // Called after a DPI change.
  virtual void UpdateLayout() {}
  CyCaptionButton& getCaptionButton(TyButtonType ButtonType) { return *_CaptionButtons[ButtonType]; }
  TRect getCaptionArea();
  Integer getCaptionHeight();
  Integer getCaptionHeightIfSizeable();
  // A dock host draws the sizeable caption above the docked tool window.
  Integer getDockCaptionHeight() override { return getCaptionHeightIfSizeable(); }
  TRect getClientArea();
  TRect getTextArea();
  TRect getWindowArea();
  // The keyboard focus is in the window.
  bool getIsActive();
  bool getIsCaptionHot();
  // The window's border (4 for a sizeable frame, 0 without one), at 96 DPI.
  Integer getXBorderNODPI() const { return _dXBorderNODPI; }
  Integer getYBorderNODPI() const { return _dYBorderNODPI; }
  // The pressed flags of the caption buttons.
  bool& CaptionButtonPressed(TyButtonType ButtonType) { return _CaptionButtonsPressed[ButtonType]; }
  // Where the mouse was last seen over the frame (window coordinates);
  // false after it left the frame.
  bool getCursor(TPoint& Position);

  void setCaptionW(const String& CaptionW) override;
  String getCaptionW() override { return Text(); }
  void AlignControls(TRect& Rect) override;
  void WndProc(TMessage& Message) override;

 protected:
  void CreateWnd() override;

 private:
  // The window's top-left corner on the screen.
  TPoint WindowOrigin();
  void NCCalcSize(TRect& Rect);
  Integer NCHitTest(TPoint Screen);
  void NoteCursor(LPARAM Screen);

  Integer _dXBorderNODPI = 4, _dYBorderNODPI = 4;
  CyCaptionButton* _CaptionButtons[2] = {nullptr, nullptr};
  bool _CaptionButtonsPressed[2] = {false, false};
  bool _HasCursor = false;
  TPoint _Cursor;
};
