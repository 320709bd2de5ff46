// The one-line XPath box.
//
// `TxEditorSingleLine` is the system's editor restricted to one line: Tab and
// Shift+Tab select the next / previous "#" of the line (wrapping around; the
// placeholders of inserted function calls), the Tab character never reaches
// the text, and after every scroll-bar update it settles its geometry: the
// box height is the character height, the colour group's extra (0 in group A,
// 2 at 96 dpi in group B) and the frame padding (8 with Ctl3D, else 6, minus
// 2); the text line sits (box height - character height) div 2 below the
// box's top.
//
// `TyXPathEditor` hosts one `TxEditorSingleLine`. Its text is loaded as a
// document whose URL ends in ".xpath" (the editor's XPath colouring and
// completion), then the document is made single-line. Offsets are 1-based
// columns of that line, from 1 to the text length + 1; the caret and
// selection operations clamp into that range. One error underline (an error
// marker on line 1 from `OffsetErrorUnderline` to its sidekick, carrying
// `OffsetErrorUnderlineText`) is rebuilt whenever one of its three values is
// set; with both offsets equal there is none. The frame is themed as an edit control (focused, normal, disabled);
// the wrapper paints the strip above the inner editor. No history of
// expressions is kept. Main thread only.
#pragma once

#include <functional>

#include "Controls/WinControlVirtual_y.h"
#include "Editor/Editor_xT.h"

class TxEditorSingleLine : public TxEditor {
 public:
  explicit TxEditorSingleLine(TWinControl* Owner) : TxEditor(Owner) {}
  // 0 in colour group A, 2 scaled to the DPI in group B; any other group
  // raises EAssertionFailed.
  virtual Integer getCanvasCharHeightExtra();
  // The box height and the text's offset below the box's top, as settled by
  // the last scroll-bar update (0 before the first).
  Integer getBoxHeight() const { return _BoxHeight; }
  Integer getBoxTop() const { return _BoxTop; }
  // Called when the settled geometry changes.
  std::function<void(TxEditorSingleLine*)> OnGeometryChanged;

  void KeyDownEvent(uint16_t CharCode, TxShiftState Keys) override;
  void KeyPressEvent(Char Ch, TxShiftState Keys) override;
  void UpdateVisualScrollBars(const Ref<IyXY>& XY) override;

 private:
  Integer _BoxHeight = 0, _BoxTop = 0;
};

class TyXPathEditor : public TWinControlWrapper {
 public:
  explicit TyXPathEditor(TWinControl* Owner) : TWinControlWrapper(Owner) {}

  virtual void SelectAll();
  virtual TxEditorSingleLine* getEditorSingleLine() { return _Editor; }
  virtual Integer getOffsetCaret();
  virtual void setOffsetCaret(Integer Value);
  virtual Integer getOffsetCaretSidekick();
  virtual void setOffsetCaretSidekick(Integer Value);
  virtual Integer getOffsetErrorUnderline() { return _OffsetErrorUnderline; }
  virtual void setOffsetErrorUnderline(Integer Value);
  virtual Integer getOffsetErrorUnderlineSidekick() { return _OffsetErrorUnderlineSidekick; }
  virtual void setOffsetErrorUnderlineSidekick(Integer Value);
  virtual String getOffsetErrorUnderlineText() { return _OffsetErrorUnderlineText; }
  virtual void setOffsetErrorUnderlineText(const String& Value);
  // 0-based start and length of the selection.
  virtual Integer getSelStart();
  virtual void setSelStart(Integer Value);
  virtual Integer getSelLength();
  virtual void setSelLength(Integer Value);
  virtual String getSelText();
  virtual void setSelText(const String& Value);
  virtual Integer getFirstOffset() { return 1; }
  virtual Integer getLastOffset();
  virtual void FocusChangeEvent(TxControl* Sender);
  virtual void SizeEvent(TxEditorSingleLine* Sender);
  virtual void TextChangedEvent(TxEditor* Sender);
  virtual String getText();
  // Loads the text as an ".xpath" document. Line breaks in it become spaces:
  // the box has one line, and every offset counts on it.
  virtual void setText(const String& Value);

  String getNCThemeDataName() override { return u"EDIT"; }
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  TWinControl* CreateWinControl() override;
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnChange, OnSize;

 protected:
  void CreateWnd() override;

 private:
  Integer Clamp(Integer Value);
  void MoveSelection(Integer Caret, Integer Sidekick);
  void RebuildErrorUnderline();
  // Puts the inner editor below the strip the text's offset leaves.
  void PlaceEditor();
  void PaintStrips(HDC DC);

  TxEditorSingleLine* _Editor = nullptr;
  Integer _OffsetErrorUnderline = -1, _OffsetErrorUnderlineSidekick = -1;
  String _OffsetErrorUnderlineText;
};

// Registers the box with the class registry.
void RegisterXPathEditorClasses();
