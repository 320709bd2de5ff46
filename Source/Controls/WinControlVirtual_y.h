// The bases of every own windowed control.
//
// `TWinControlVirtual` turns the class library's property accessors into
// virtual getters and setters, routes pixel values through the DPI of the
// control's form (`AdjustDPIValue` …), chooses the control's colours from
// its colour group at paint time (a theme switch needs only a repaint),
// draws a themed single-line border in the non-client part when
// `BorderStyle` is `bsSingle` and the subclass names a theme class and
// details, and focuses only controls whose chain up to the form is shown
// and enabled.
//
// `TWinControlWrapper` hosts exactly one inner control made by
// `CreateWinControl`, keeps it filling its client area and passes its own
// property changes on to it.
#pragma once

#include "Controls/ThemeRenderer_y.h"
#include "Drawing/ColorManager_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Object_y.h"

// Themes of the non-client border are opened through the colouring layer's
// theme renderer (its light or dark class for the scheme), unless another
// opener is installed (`SetNCThemeOpener`, for tests).
Ref<IyThemeRendererThemeDetails> MakeThemeDetails(Integer Part, Integer State);
using TyNCThemeOpener = Ref<IyThemeRendererThemeData> (*)(HWND Window, StringView ClassName);
// Installs an opener (nil: the theme renderer's).
void SetNCThemeOpener(TyNCThemeOpener Opener);

class TWinControlVirtual : public TWinControl {
 public:
  explicit TWinControlVirtual(TWinControl* Owner);

  virtual Integer AdjustDPIFontHeight(Integer FontHeight);
  virtual Integer AntiAdjustDPIFontHeight(Integer FontHeight);
  virtual Integer AdjustDPIValue(Integer Value);
  virtual Integer AntiAdjustDPIValue(Integer Value);
  virtual TPoint64 ClientToScreen(const TPoint64& Point);
  virtual TPoint64 ScreenToClient(const TPoint64& Point);
  virtual bool getIsActuallyVisible();
  virtual bool getIsFocusedControlOrAncestorOfFocusedControl() { return ContainsFocus(); }
  virtual bool getEmbedded() { return _Embedded; }
  virtual void setEmbedded(bool Embedded);
  virtual bool getHeightFixedByFont() { return false; }
  virtual bool getIsRecreatingWindow() { return _IsRecreatingWindow; }
  virtual Ref<IyThemeRendererThemeData> getNCThemeData();
  virtual String getNCThemeDataName() { return String(); }
  virtual Ref<IyThemeRendererThemeDetails> getNCThemeDetails() { return nullptr; }
  virtual TColor getHotBackgroundColor() { return getColorManagerGroup()->getHotBackgroundColor(); }
  virtual TColor getHotTextColor() { return getColorManagerGroup()->getHotTextColor(); }
  virtual TColor getNormalBackgroundColor() { return getColorManagerGroup()->getNormalBackgroundColor(); }
  virtual TColor getNormalTextColor() { return getColorManagerGroup()->getNormalTextColor(); }
  virtual TColor getFocusedSelectionBackgroundColor() {
    return getColorManagerGroup()->getFocusedSelectionBackgroundColor();
  }
  virtual TColor getFocusedSelectionTextColor() { return getColorManagerGroup()->getFocusedSelectionTextColor(); }
  virtual TColor getUnfocusedSelectionBackgroundColor() {
    return getColorManagerGroup()->getUnfocusedSelectionBackgroundColor();
  }
  virtual TColor getUnfocusedSelectionTextColor() { return getColorManagerGroup()->getUnfocusedSelectionTextColor(); }
  virtual TColor getWindowExplorerHotBackgroundColor() {
    return getColorManagerGroup()->getWindowExplorerHotBackgroundColor();
  }
  virtual TColor getWindowExplorerHotTextColor() { return getColorManagerGroup()->getWindowExplorerHotTextColor(); }
  virtual TColor getWindowExplorerPressedBackgroundColor() {
    return getColorManagerGroup()->getWindowExplorerPressedBackgroundColor();
  }
  virtual TColor getWindowExplorerPressedTextColor() {
    return getColorManagerGroup()->getWindowExplorerPressedTextColor();
  }
  virtual TColor getXXXBackgroundColor() { return getColorManagerGroup()->getXXXBackgroundColor(); }
  virtual bool getUseSelectionTextColor() { return getColorManagerGroup()->getUseSelectionTextColor(); }
  virtual TAlign getAlign() { return Align(); }
  virtual void setAlign(TAlign Value);
  virtual TAnchors getAnchors() { return Anchors(); }
  virtual void setAnchors(TAnchors Value) { SetAnchors(Value); }
  virtual TBorderStyle getBorderStyle() { return _BorderStyle; }
  virtual void setBorderStyle(TBorderStyle Value);
  virtual TColor getColor() { return Color(); }
  virtual void setColor(TColor Value) { SetColor(Value); }
  virtual TyColorGroup getColorGroup() { return _ColorGroup; }
  virtual void setColorGroup(TyColorGroup Value);
  virtual Ref<IyColorManagerGroup> getColorManagerGroup();
  virtual bool getCtl3D() { return Ctl3D(); }
  virtual void setCtl3D(bool Value) { SetCtl3D(Value); }
  virtual TFont& getFont() { return Font(); }
  virtual void setFont(const TFont& Value) { SetFont(Value); }
  virtual String getHintW() { return HintText(); }
  virtual void setHintW(const String& Value) { HintText() = Value; }
  virtual bool getParentColor() { return ParentColor(); }
  virtual void setParentColor(bool Value) { SetParentColor(Value); }
  virtual bool getParentCtl3D() { return ParentCtl3D(); }
  virtual void setParentCtl3D(bool Value) { SetParentCtl3D(Value); }
  virtual bool getParentFont() { return ParentFont(); }
  virtual void setParentFont(bool Value) { SetParentFont(Value); }
  virtual bool getParentShowHint() { return ParentShowHint(); }
  virtual void setParentShowHint(bool Value) { SetParentShowHint(Value); }
  virtual bool getShowHint() { return ShowHint(); }
  virtual void setShowHint(bool Value) { SetShowHint(Value); }
  virtual TTabOrder getTabOrder() { return GetTabOrder(); }
  virtual void setTabOrder(TTabOrder Value) { SetTabOrder(Value); }
  virtual bool getTabStop() { return TabStop(); }
  virtual void setTabStop(bool Value) { SetTabStop(Value); }
  virtual bool getVisible() { return Visible(); }
  virtual void setVisible(bool Value) { SetVisible(Value); }

  bool GetEnabled() override { return TWinControl::GetEnabled(); }
  void SetEnabled(bool Value) override { TWinControl::SetEnabled(Value); }
  bool CanFocus() override;
  void WndProc(TMessage& Message) override;

 protected:
  void DestroyWnd() override;
  // The border's width on each side (0 when there is no border).
  void BorderMetrics(Integer& CX, Integer& CY);
  bool HasThemedBorder();

 private:
  TBorderStyle _BorderStyle = bsNone;
  TyColorGroup _ColorGroup = colGroupA;
  Ref<IyColorManagerGroup> _ColorManagerGroup;
  bool _Embedded = false;
  bool _IsRecreatingWindow = false;
};

class TWinControlWrapper : public TWinControlVirtual {
 public:
  // Call Construct right after making a wrapper: the inner control is made
  // by the subclass's CreateWinControl, which cannot run inside this
  // constructor.
  explicit TWinControlWrapper(TWinControl* Owner);
  void Construct();

  virtual TWinControl* CreateWinControl() = 0;
  virtual void EnterWinControlEvent(TWinControl* Sender) { (void)Sender; }
  virtual void ExitWinControlEvent(TWinControl* Sender) { (void)Sender; }
  virtual void ResizeWinControlEvent(TWinControl* Sender);
  virtual void ColorChangedEvent() {}
  virtual void Ctl3DChangedEvent() {}
  virtual void EnabledChangedEvent() {}
  virtual void FocusChangedEvent() {}
  virtual void FontChangedEvent() {}
  virtual void ShowHintChangedEvent() {}
  virtual void SizeChangedEvent() {}
  virtual void TabStopChangedEvent() {}
  virtual void VisibleChangedEvent() {}
  virtual TWinControl* getWinControl() { return _WinControl; }

  TyColorGroup getColorGroup() override;
  void setColorGroup(TyColorGroup Value) override;
  bool getHeightFixedByFont() override;
  bool getIsRecreatingWindow() override;
  Integer AdjustDPIValue(Integer Value) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void AlignControls(TRect&) override {}
  // The inner control takes the wrapper's size and font (WM_SIZE,
  // CM_FONTCHANGED): a DPI change scales only the inner control's children,
  // so its font is not scaled twice.
  void ScaleControlsForDpi(Integer NewPPI) override;
  void SetFocus() override;
  bool CanFocus() override { return false; }
  bool Focused() override { return _WinControl && _WinControl->Focused(); }
  void WndProc(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TWinControl* _WinControl = nullptr;
};
