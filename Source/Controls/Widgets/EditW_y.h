// The single-line edit control and its companions.
//
// `TEditW` keeps its own text, caret and selection on the owner-drawn base:
// offsets count character boundaries from 1 (before the first character)
// to Length + 1; the caret is the moving end of the selection, the
// sidekick its anchor. Two texts of equal length are kept: the real text
// and the displayed one (one U+25CF per character in password mode); all
// measuring, scrolling and painting use the displayed one, the clipboard
// and `getText` the real one.
//
// Undo holds two states (before and after the last edit); typing at the
// caret extends the same step, and Undo alternates between the two.
// Characters listed in `Filter` never enter the text, whether typed,
// pasted or composed by an input method; `OnFilter` is asked about typed
// characters only. The horizontal scroll position is the canvas's x
// offset and always stands on a character boundary.
//
// Painting runs the painter chain (background, selection, error
// underline); the caret is a bar drawn onto the back buffer after the
// text, saving the pixels below and putting them back while blinking off.
// The context menu is one process-wide handler that builds a fresh popup
// menu each time (Undo, Cut, Copy, Paste, Delete, Select All).
//
// Main thread only.
#pragma once

#include <array>

#include "Controls/Caret_y.h"
#include "Controls/WinControlW_y.h"
#include "Drawing/TextPainters_y.h"
#include "Text/E2U_y.h"

class TEditW;
class TSVGIconImageList;
class TActionManagerW;

// --- Caret ---------------------------------------------------------------

struct IyEditWCaret : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3A6E1C90-7F24-4B8D-9E15-C28D0B4A7F61}");
  virtual void Paint() = 0;
};
Y_REGISTER_INTERFACE(IyEditWCaret);

class CyEditWCaretNil final : public CyObject, public virtual IyEditWCaret {
 public:
  void Paint() override {}
};

// A bar max(1, SizeY / 10) wide and SizeY high at Pos (window pixels).
// Blink time 0 keeps it shown. It never repaints the control: in the
// visible phase it saves the pixels below and copies its image over them,
// in the invisible phase it copies the saved pixels back.
class CyEditWCaret final : public CyObject, public virtual IyEditWCaret {
 public:
  CyEditWCaret(const Ref<IxCanvas>& Canvas, TColor Color, const TPoint& Pos, Integer SizeY, HWND Window);
  ~CyEditWCaret() noexcept override;
  void Paint() override;
  void TimeOutEvent();
  bool getBlinkVisible() const { return _BlinkVisible; }
  TPoint getPos() const { return _Pos; }
  TSize getSize() const { return _Size; }
  bool getHasTimer() const { return _BlinkTimer != nullptr; }
  HWND getWindow() const { return _Window; }

 private:
  Ref<IyTimer> _BlinkTimer;
  bool _BlinkVisible = true;
  Ref<IxCanvas> _Canvas;
  COLORREF _Color;
  TyCaretBitmaps _Bitmaps;
  TPoint _Pos;
  TSize _Size;
  HWND _Window;
};

// --- Painters ------------------------------------------------------------

// The style bit that marks an error range for the painter chain.
constexpr TFontStyles EditWErrorUnderlineStyle = 8;

class CyEditWBackgroundPainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit CyEditWBackgroundPainter(TEditW* EditW) : _EditW(EditW) {}
  void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override;

 private:
  TEditW* _EditW;
};

class CyEditWSelectionPainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit CyEditWSelectionPainter(TEditW* EditW) : _EditW(EditW) {}
  void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override;

 private:
  TEditW* _EditW;
};

class CyEditWWavyUnderlinePainter final : public CyObject, public virtual IyTextPainter {
 public:
  explicit CyEditWWavyUnderlinePainter(TEditW* EditW) : _EditW(EditW) {}
  void PaintText(StringView Text, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                 TyArrayOfFontStyles& Styles) override;

 private:
  TEditW* _EditW;
};

// Text colours by control kind and state: the system colour while enabled
// (push buttons: the theme's button text colour), grey when disabled
// (0x9B9B9B dark, 0x646464 light).
TColor CheckBoxTextColor(bool DarkMode, bool Enabled);
TColor EditWColorByState(bool DarkMode, bool Enabled);
TColor GroupBoxTextColor(bool DarkMode, bool Enabled);
TColor HeaderTextColor(bool DarkMode, bool Enabled);
TColor PushButtonTextColor(bool DarkMode, bool Enabled);

// --- Context menu --------------------------------------------------------

struct IyEditWPopupMenuHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B41D7E08-5C93-4A2F-8D60-1E7A93C5F2B4}");
  virtual void Popup(TEditW* EditW, const TPoint& Point) = 0;
  // X, Y in the control's client coordinates.
  virtual void Popup(TEditW* EditW, Integer X, Integer Y) = 0;
};
Y_REGISTER_INTERFACE(IyEditWPopupMenuHandler);

// The context menu's item: caption, whether it is enabled when the menu
// opens, and what it runs (a separator has neither).
struct TyEditWMenuEntry {
  String Caption;
  bool Enabled = false;
};

// The items of the menu for a control, in order, with their states now.
std::vector<TyEditWMenuEntry> EditWMenuEntries(TEditW* EditW);

// The process-wide handler (made on first use).
Ref<IyEditWPopupMenuHandler> EditWPopupMenuHandler();
void ReleaseEditWPopupMenuHandler();
// The action manager whose images and style the menus take (nil: a private
// one, so the menu works before the main window exists).
void SetEditWPopupMenuActionManager(TActionManagerW* Manager);
TActionManagerW* EditWPopupMenuActionManager();

// --- The edit control ----------------------------------------------------

struct TEditWUndo {
  Integer OffsetCaret = 0;  // 0: the entry is empty
  Integer OffsetCaretSidekick = 0;
  Integer OffsetErrorUnderline = 0;
  Integer OffsetErrorUnderlineSidekick = 0;
  String OffsetErrorUnderlineText;
  String TextEncrypted;
  String Text;
};
using TArrayOfEditWUndo = std::array<TEditWUndo, 2>;

using TEditWChangeEvent = std::function<void(TEditW* Sender)>;
using TEditWFilterEvent = std::function<void(TEditW* Sender, Integer Position, Char Ch, bool& Accept)>;
using TEditWUndoEvent = std::function<void(TEditW* Sender)>;

// The password character of the displayed text.
constexpr Char EditWPasswordChar = u'\u25CF';

class TEditW : public TWinControlW {
 public:
  explicit TEditW(TWinControl* Owner);
  ~TEditW() noexcept override;

  // The x of an offset in canvas coordinates (0 for offset 1).
  virtual Integer MapC2X(Integer Offset);
  // Gravity < 0 rounds down, 0 to the nearest boundary, > 0 up.
  virtual Integer MapX2C(Integer X, Integer Gravity);
  // The offset whose x is the largest one not greater than X.
  virtual Integer MapX2C(Integer X);
  virtual void Clear();
  virtual void SelectAll();
  virtual void SelectWord();
  virtual void ClearUndo();
  virtual void Undo();
  virtual bool CanUndo();
  // Removes the Filter characters, those OnFilter refuses, tabs and line
  // breaks. Offset: the 0-based position where the text goes.
  virtual String FilterText(Integer Offset, StringView Text);
  virtual void AdjustHeight();
  virtual Ref<IyTextPainters> getTextPainters() { return _TextPainters; }
  virtual Integer getFirstVisibleChar();
  virtual void setFirstVisibleChar(Integer Offset);
  virtual Integer getLastVisibleCharOffset();
  virtual void setLastVisibleCharOffset(Integer Offset);
  virtual Integer getVisibleCharCount();
  virtual Integer getOffsetCaret() { return _OffsetCaret; }
  virtual void setOffsetCaret(Integer Offset);
  virtual Integer getOffsetCaretSidekick() { return _OffsetCaretSidekick; }
  virtual void setOffsetCaretSidekick(Integer Offset);
  virtual Integer getOffsetErrorUnderline() { return _OffsetErrorUnderline; }
  virtual void setOffsetErrorUnderline(Integer Offset);
  virtual Integer getOffsetErrorUnderlineSidekick() { return _OffsetErrorUnderlineSidekick; }
  virtual void setOffsetErrorUnderlineSidekick(Integer Offset);
  virtual String getOffsetErrorUnderlineText() { return _OffsetErrorUnderlineText; }
  virtual void setOffsetErrorUnderlineText(StringView Value);
  virtual Integer getSelStart();
  virtual void setSelStart(Integer Value);
  virtual Integer getSelLength();
  virtual void setSelLength(Integer Value);
  virtual String getSelText();
  virtual void setSelText(StringView Value);
  virtual Integer getFirstOffset() { return 1; }
  virtual Integer getLastOffset() { return static_cast<Integer>(_TextEncrypted.size()) + 1; }
  virtual Integer getXOffset();
  virtual Integer getYOffset();
  virtual bool getIgnoreUndo() { return _IgnoreUndo; }
  virtual void setIgnoreUndo(bool Value) { _IgnoreUndo = Value; }
  virtual Char getPasswordChar() { return _Password ? EditWPasswordChar : u' '; }
  virtual TyE2UEscapeType getEscapeType() { return _EscapeType; }
  virtual void setEscapeType(TyE2UEscapeType Value) { _EscapeType = Value; }
  virtual String getFilter() { return _Filter; }
  virtual void setFilter(StringView Value);
  virtual Integer getFixedHeight() { return _FixedHeight; }
  virtual void setFixedHeight(Integer Value);
  virtual Integer getImageIndex() { return _ImageIndex; }
  virtual void setImageIndex(Integer Value);
  virtual TSVGIconImageList* getImages() { return _Images; }
  virtual void setImages(TSVGIconImageList* Value);
  virtual bool getPassword() { return _Password; }
  virtual void setPassword(bool Value);
  virtual bool getReadOnly() { return _ReadOnly; }
  virtual void setReadOnly(bool Value);
  virtual String getText() { return _Text; }
  virtual void setText(StringView Value);
  virtual String getTextUnescaped();
  virtual void setTextUnescaped(StringView Value);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  bool getHeightFixedByFont() override { return true; }
  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  bool getIsIMESupported() override { return true; }
  void CreateAndShowCaret() override;
  void HideAndDestroyCaret() override;
  void IMECompositionEvent(const String& Text) override;
  void EnterEvent() override;
  void CopyToClipboardEvent() override;
  void CutToClipboardEvent() override;
  void PasteFromClipboardEvent() override;
  bool CanCopyToClipboard() override;
  bool CanCutToClipboard() override;
  bool CanPasteFromClipboard() override;
  void KeyDownEvent(WORD CharCode, TShiftState Keys) override;
  void KeyPressEvent(const String& Text) override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDoubleClickEvent() override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PopupMenuEvent(Integer X, Integer Y) override;
  void EnabledChangedEvent() override;
  void FontChangedEvent() override;
  void PaintBGEvent() override;
  void PaintFGEvent() override;
  void SizeEvent() override;

  // The caret shown now (the null caret while none is).
  Ref<IyEditWCaret> getCaret() { return _Caret; }
  const TArrayOfEditWUndo& getUndos() const { return _Undos; }
  Integer getUndoActive() const { return _UndoActive; }

  TEditWChangeEvent OnChange;
  TEditWFilterEvent OnFilter;
  TEditWUndoEvent OnUndo;

 protected:
  void CreateWnd() override;

 private:
  void Changed();
  void ScrollToCaret();
  void RecreateCaret();
  void PositionsNeeded();
  Integer ClampOffset(Integer Offset);
  Integer TextAreaWidth();
  // The registered private format of the escape type (0 for etNewlines).
  UINT PrivateFormat();

  Ref<IyEditWCaret> _Caret;
  bool _IgnoreUndo = false;
  Ref<IyTextPainters> _TextPainters;
  TyE2UEscapeType _EscapeType = etNewlines;
  String _Filter;
  Integer _FixedHeight = -1;
  TSVGIconImageList* _Images = nullptr;
  Integer _ImageIndex = -1;
  Integer _OffsetCaret = 1;
  Integer _OffsetCaretSidekick = 1;
  Integer _OffsetErrorUnderline = 1;
  Integer _OffsetErrorUnderlineSidekick = 1;
  String _OffsetErrorUnderlineText;
  bool _Password = false;
  String _TextEncrypted;
  String _Text;
  Integer _UndoActive = 0;
  TArrayOfEditWUndo _Undos;
  bool _ReadOnly = false;
  Integer _XOffset = -1;
  Integer _YOffset = -1;
  // The x of every offset of the displayed text (element k-1 for offset
  // k); measured once per text and font.
  std::vector<Integer> _Xs;
  bool _XsValid = false;
};

// The formats the edit controls place beside Unicode text for the regular
// expression and whitespace escapes (registered by RegisterEditControls).
UINT EditWRegExprClipboardFormat();
UINT EditWWhitespaceClipboardFormat();

// Registers the clipboard formats and this unit's classes with their
// published properties (start-up).
void RegisterEditControls();
