// Static text controls.
//
// `TLabelW`: a caption with an accelerator ("&" marks it, "&&" is one
// ampersand) that sizes itself to its caption when its window is made, its
// caption changes or its font changes (left-aligned labels grow to the
// right, right-aligned ones keep their right edge); Alt+accelerator focuses
// its focus control. It never takes the focus itself and is transparent.
// `TTextW`: one line of text that may take the focus and then shows it in
// selection colours. `TWrappedTextW`: word-wrapped text. `TTextPreviewW`: a
// framed sample text centred in the control's font.
//
// Main thread only.
#pragma once

#include "Controls/WinControlW_y.h"
#include "Text/E2U_y.h"

class TSVGIconImageList;
class TLabelW;
class TTextW;

enum TAlignmentVert { avTopJustify, avBottomJustify, avCenter };
using TLabelWChangeEvent = std::function<void(TLabelW* Sender)>;
using TTextWChangeEvent = std::function<void(TTextW* Sender)>;
enum TTextWFocusType { focAllowed, focHidden, focNotAllowed };

class TLabelW : public TWinControlW {
 public:
  explicit TLabelW(TWinControl* Owner);
  // Sizes the label to its caption (only once its window exists).
  virtual void CalcLayout();
  virtual TAlignment getAlignment() { return _Alignment; }
  virtual void setAlignment(TAlignment Value);
  virtual TAlignmentVert getAlignmentVert() { return _AlignmentVert; }
  virtual void setAlignmentVert(TAlignmentVert Value);
  virtual String getCaption() { return _Caption; }
  virtual void setCaption(StringView Value);
  virtual String getCaptionW() { return _Caption; }
  virtual void setCaptionW(StringView Value) { setCaption(Value); }
  // The focus control, nil once that control is gone.
  virtual TWinControl* getFocusControl();
  virtual void setFocusControl(TWinControl* Value) { _FocusControl = Value; }
  virtual bool getShowAccelChar() { return _ShowAccelChar; }
  virtual void setShowAccelChar(bool Value);

  void DialogCharEvent(WORD CharCode, TShiftState Keys, bool& Hit) override;
  void LeftButtonDownEvent(Integer, Integer, TShiftState) override {}
  void FontChangedEvent() override { CalcLayout(); }
  void PaintFGEvent() override;
  bool getIsTransparent() override { return true; }
  bool CanFocus() override { return false; }

  TLabelWChangeEvent OnChange;

 protected:
  void CreateWnd() override;

 private:
  bool AcceleratorsShown();
  TAlignment _Alignment = taLeftJustify;
  TAlignmentVert _AlignmentVert = avTopJustify;
  String _Caption;
  TWinControl* _FocusControl = nullptr;
  bool _ShowAccelChar = true;
};

class TTextW : public TWinControlW {
 public:
  explicit TTextW(TWinControl* Owner);
  virtual void CalculateMargins(Integer& X, Integer& Y);
  virtual TColor getColorSelectionBackground() { return _ColorSelectionBackground; }
  virtual void setColorSelectionBackground(TColor Value);
  virtual TColor getColorSelectionText() { return _ColorSelectionText; }
  virtual void setColorSelectionText(TColor Value);
  virtual TyE2UEscapeType getEscapeType() { return _EscapeType; }
  virtual void setEscapeType(TyE2UEscapeType Value) { _EscapeType = Value; }
  virtual TTextWFocusType getFocusType() { return _FocusType; }
  virtual void setFocusType(TTextWFocusType Value);
  virtual Integer getImageIndex() { return _ImageIndex; }
  virtual void setImageIndex(Integer Value);
  virtual TSVGIconImageList* getImages() { return _Images; }
  virtual void setImages(TSVGIconImageList* Value);
  virtual bool getSelectionVisible() { return _SelectionVisible; }
  virtual void setSelectionVisible(bool Value);
  virtual bool getShowFocusRect() { return _ShowFocusRect; }
  virtual void setShowFocusRect(bool Value);
  virtual String getText() { return _Text; }
  virtual void setText(StringView Value);
  virtual String getTextUnescaped() { return CyE2U::Unescape(_Text, _EscapeType); }
  virtual void setTextUnescaped(StringView Value) { setText(CyE2U::Escape(Value, _EscapeType)); }

  bool getHeightFixedByFont() override { return true; }
  void LeftButtonDownEvent(Integer, Integer, TShiftState) override {}
  void PaintBGEvent() override {}
  void PaintFGEvent() override;
  bool CanFocus() override;

  TTextWChangeEvent OnChange;

 private:
  bool ShowsSelection();
  TColor _ColorSelectionBackground;
  TColor _ColorSelectionText;
  TyE2UEscapeType _EscapeType = etNewlines;
  TTextWFocusType _FocusType = focNotAllowed;
  Integer _ImageIndex = -1;
  TSVGIconImageList* _Images = nullptr;
  bool _SelectionVisible = true;
  bool _ShowFocusRect = true;
  String _Text;
};

class TWrappedTextW : public TWinControlW {
 public:
  explicit TWrappedTextW(TWinControl* Owner) : TWinControlW(Owner) {}
  virtual String getTextW() { return _TextW; }
  virtual void setTextW(StringView Value);
  void PaintFGEvent() override;
  bool getIsTransparent() override { return true; }
  bool CanFocus() override { return true; }

 private:
  String _TextW;
};

class TTextPreviewW : public TWinControlW {
 public:
  explicit TTextPreviewW(TWinControl* Owner) : TWinControlW(Owner) {}
  virtual String getText() { return _Text; }
  virtual void setText(StringView Value);
  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  void PaintBGEvent() override {}
  void PaintFGEvent() override;

 private:
  String _Text;
};

// The control an accelerator focuses: Target while it is still among the
// controls of Owner's top parent, else nil (Target is cleared), so a
// destroyed control is never touched.
TWinControl* LiveFocusControl(TWinControl* Owner, TWinControl*& Target);

// Registers the static text classes with their published properties.
void RegisterLabelControls();
