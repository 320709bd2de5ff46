// The combo box.
//
// `TComboBoxW` is a container of four parts it makes and lays out: the edit
// part `TEditCBW` (editable style `boxDropDown`), the read-only text part
// `TTextW` (list style `boxDropDownList`), the arrow button and the popup
// list (`DropDownW_y.h`). The list's lines are the items; the list's hovered
// line is the current position in the items, also while the list is closed
// (the list takes the combo box's line limit only when it opens). The item
// index always follows the text (the first item equal to it, ignoring case).
//
// The edit part completes typed text from the items: each typed character
// first deletes the selection (a change the edit part reports, firing
// `OnSelect` when some item starts with the text, else `OnChange`), is then
// inserted, and the first item starting with the text completes it with the
// added part selected (`OnKeyPress` with the whole text, then `OnSelect`);
// without such an item the combo box fires `OnKeyPress` with the character
// and `OnChange`. The text part jumps to the next item starting with a typed
// character, wrapping around.
//
// Up, Down, Page Up and Page Down move through the items in either part,
// open or closed; Alt+Up and Alt+Down, a press on the arrow button and (list
// style) a press on the text part open or close the list; Enter, Escape and
// the loss of the focus close it without a choice; a release on a line of
// the open list chooses that line (`OnRollUp` after the text changed). While
// the list is open the parts claim every key, so Enter and Escape close the
// list and never reach a dialog's default or cancel button.
//
// Main thread only.
#pragma once

#include <array>

#include "Controls/Widgets/DropDownW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"

class TComboBoxW;

enum TComboBoxWStyle { boxDropDown, boxDropDownList };

using TComboBoxWChangeEvent = std::function<void(TComboBoxW* Sender)>;
using TComboBoxWDropDownEvent = std::function<void(TComboBoxW* Sender)>;
using TComboBoxWRollUpEvent = std::function<void(TComboBoxW* Sender)>;
using TComboBoxWSelectEvent = std::function<void(TComboBoxW* Sender)>;
using TComboBoxWFilterEvent = std::function<void(TComboBoxW* Sender, Integer Position, Char Ch, bool& Accept)>;

// The edit part: typing deletes the selection as its own change, then
// inserts the character with the change report held back (the combo box
// reacts to the character instead); a press without the focus only takes
// the focus and selects all.
class TEditCBW : public TEditW {
 public:
  explicit TEditCBW(TWinControl* Owner) : TEditW(Owner) {}
  void KeyPressEvent(const String& Text) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MouseEnterEvent() override;
  void MouseLeaveEvent() override;
  void WndProc(TMessage& Message) override;
};

class TComboBoxW : public TWinControlW {
 public:
  explicit TComboBoxW(TWinControl* Owner);
  ~TComboBoxW() noexcept override;

  virtual void DropDown();
  virtual void RollUp();
  virtual void ItemsBeginUpdate() {}
  virtual void ItemsEndUpdate() {}
  virtual void ItemsAdd(TFontStyles FontStyles, Integer ImageIndex, StringView Text, const Ref<IyObject>& Obj);
  void ItemsAdd(TFontStyles FontStyles) { ItemsAdd(FontStyles, -1, u"", nullptr); }
  void ItemsAdd(Integer ImageIndex, StringView Text) { ItemsAdd(0, ImageIndex, Text, nullptr); }
  void ItemsAdd(Integer ImageIndex) { ItemsAdd(0, ImageIndex, u"", nullptr); }
  void ItemsAdd(StringView Text) { ItemsAdd(0, -1, Text, nullptr); }
  void ItemsAdd(StringView Text, const Ref<IyObject>& Obj) { ItemsAdd(0, -1, Text, Obj); }
  void ItemsAdd(const Ref<IyObject>& Obj) { ItemsAdd(0, -1, u"", Obj); }
  void ItemsAdd() { ItemsAdd(0, -1, u"", nullptr); }
  virtual void ItemsAssign(const std::vector<String>& List);
  virtual void ItemsInsert(Integer Index, TFontStyles FontStyles, Integer ImageIndex, StringView Text,
                           const Ref<IyObject>& Obj);
  void ItemsInsert(Integer Index, TFontStyles FontStyles) { ItemsInsert(Index, FontStyles, -1, u"", nullptr); }
  void ItemsInsert(Integer Index, Integer ImageIndex) { ItemsInsert(Index, 0, ImageIndex, u"", nullptr); }
  void ItemsInsert(Integer Index, StringView Text) { ItemsInsert(Index, 0, -1, Text, nullptr); }
  void ItemsInsert(Integer Index, const Ref<IyObject>& Obj) { ItemsInsert(Index, 0, -1, u"", Obj); }
  void ItemsInsert(Integer Index) { ItemsInsert(Index, 0, -1, u"", nullptr); }
  virtual void ItemsDelete(Integer Index);
  // Removes every item, then ItemIndex := -1 (which empties the text).
  virtual void ItemsClear();
  virtual Integer ItemsIndexOf(StringView Text);
  virtual Integer ItemsIndexOfObject(const Ref<IyObject>& Obj);
  virtual void SetTextAndSelection(StringView Text, Integer SelStart, Integer SelLength);
  virtual void SetTextUnescapedAndSelection(StringView TextUnescaped, Integer SelStart, Integer SelLength);
  virtual void SelectAll();
  // Completes the edit part's text from the first item starting with it;
  // answers whether it did.
  virtual bool AutoComplete();

  virtual Integer getItemsCount() { return _DropDownW->getCount(); }
  virtual Integer getItemIndex();
  virtual void setItemIndex(Integer Value);
  virtual String getItems(Integer Index) { return _DropDownW->getLines(Index); }
  virtual void setItems(Integer Index, StringView Value) { _DropDownW->setLines(Index, Value); }
  virtual Integer getItemsImageIndexes(Integer Index) { return _DropDownW->getImageIndexes(Index); }
  virtual void setItemsImageIndexes(Integer Index, Integer Value) { _DropDownW->setImageIndexes(Index, Value); }
  virtual Ref<IyObject> getItemsObjects(Integer Index) { return _DropDownW->getObjects(Index); }
  virtual void setItemsObjects(Integer Index, const Ref<IyObject>& Value) { _DropDownW->setObjects(Index, Value); }
  virtual TFontStyles getItemsFontStyles(Integer Index) { return _DropDownW->getFontStyles(Index); }
  virtual void setItemsFontStyles(Integer Index, TFontStyles Value) { _DropDownW->setFontStyles(Index, Value); }
  virtual String getDelimitedText() { return _DropDownW->getDelimitedText(); }
  virtual void setDelimitedText(StringView Value) { _DropDownW->setDelimitedText(Value); }
  virtual Char getDelimiter() { return _DropDownW->getDelimiter(); }
  virtual void setDelimiter(Char Value) { _DropDownW->setDelimiter(Value); }
  virtual Integer getSelStart();
  virtual void setSelStart(Integer Value);
  virtual Integer getSelLength();
  virtual void setSelLength(Integer Value);
  virtual String getSelText();
  virtual void setSelText(StringView Value);
  virtual Integer getOffsetErrorUnderline();
  virtual void setOffsetErrorUnderline(Integer Value);
  virtual Integer getOffsetErrorUnderlineSidekick();
  virtual void setOffsetErrorUnderlineSidekick(Integer Value);
  virtual String getOffsetErrorUnderlineText();
  virtual void setOffsetErrorUnderlineText(StringView Value);
  virtual bool getDropped() { return _DropDownW->getDropped(); }
  virtual Integer getDropDownCount() { return _DropDownCount; }
  virtual void setDropDownCount(Integer Value) { _DropDownCount = Value; }
  virtual TyE2UEscapeType getEscapeType() { return _DropDownW->getEscapeType(); }
  virtual void setEscapeType(TyE2UEscapeType Value);
  virtual String getFilter() { return _EditW->getFilter(); }
  virtual void setFilter(StringView Value) { _EditW->setFilter(Value); }
  virtual TSVGIconImageList* getImages() { return _DropDownW->getImages(); }
  virtual void setImages(TSVGIconImageList* Value);
  virtual bool getSelectionVisible() { return _SelectionVisible; }
  virtual void setSelectionVisible(bool Value);
  virtual bool getShowFocusRect() { return _ShowFocusRect; }
  virtual void setShowFocusRect(bool Value);
  virtual TComboBoxWStyle getStyle() { return _Style; }
  virtual void setStyle(TComboBoxWStyle Value);
  virtual String getText();
  virtual void setText(StringView Value);
  virtual String getTextUnescaped() { return CyE2U::Unescape(getText(), getEscapeType()); }
  virtual void setTextUnescaped(StringView Value) { setText(CyE2U::Escape(Value, getEscapeType())); }

  TDropDownButtonW* getDropDownButtonW() { return _DropDownButtonW; }
  TDropDownW* getDropDownW() { return _DropDownW; }
  TEditCBW* getEditW() { return _EditW; }
  TTextW* getTextW() { return _TextW; }
  // Repaints the combo box and its visible parts.
  void RepaintParts();

  bool getEmbedded() override { return TWinControlW::getEmbedded(); }
  void setEmbedded(bool Value) override;
  bool getHeightFixedByFont() override { return true; }
  String getNCThemeDataName() override { return u"COMBOBOX"; }
  // Raises CyShouldNeverHappenException for a style outside the two.
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;
  TBorderStyle getBorderStyle() override { return bsNone; }
  void setColorGroup(TyColorGroup Value) override;
  bool getUseAnimation() override { return TWinControlW::getUseAnimation(); }
  void setUseAnimation(bool Value) override;
  bool getWantTabs() override { return TWinControlW::getWantTabs(); }
  void setWantTabs(bool Value) override;
  void setUseThemes(bool Value) override;
  bool CanFocus() override { return false; }
  bool Focused() override;
  void SetFocus() override;
  void MouseEnterEvent() override { RepaintParts(); }
  void MouseLeaveEvent() override { RepaintParts(); }
  void EnabledChangedEvent() override;
  void FontChangedEvent() override;
  void TabStopChangedEvent() override;
  void PaintBGEvent() override;
  void SizeEvent() override;
  // The parts are laid out by the combo box itself (at every size), so the
  // class library's DPI scaling leaves them.
  void ScaleControlsForDpi(Integer) override {}
  void WndProc(TMessage& Message) override;

  TComboBoxWChangeEvent OnChange;
  TComboBoxWDropDownEvent OnDropDown;
  TComboBoxWFilterEvent OnFilter;
  TComboBoxWRollUpEvent OnRollUp;
  TComboBoxWSelectEvent OnSelect;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  friend class TEditCBW;
  // The button, the list, the edit part and the text part.
  std::array<TWinControlW*, 4> Parts();
  void Layout();
  void HoverItem(Integer Index);
  bool MoveHover(Integer Delta);
  // The move keys shared by both parts; answers whether Key was one.
  bool MoveKey(WORD Key);
  void ShowHoveredInEditPart();
  void ShowHoveredInTextPart();
  void ToggleDropDown();
  void DropDownWDropDownEvent();
  void DropDownWRollUpEvent(Integer HoverIndex);
  void EditWChangeEvent();
  void EditWKeyDownEvent(WORD Key, TShiftState Keys);
  void EditWKeyPressEvent(const String& Text);
  void SysKeyDownEventOfPart(WORD Key, TShiftState Keys);
  void TextWChangeEvent();
  void TextWKeyDownEvent(WORD Key, TShiftState Keys);
  void TextWKeyPressEvent(const String& Text);

  TDropDownButtonW* _DropDownButtonW = nullptr;
  TDropDownW* _DropDownW = nullptr;
  TEditCBW* _EditW = nullptr;
  TTextW* _TextW = nullptr;
  Integer _DropDownCount = 32;
  bool _SelectionVisible = true;
  bool _ShowFocusRect = true;
  TComboBoxWStyle _Style = boxDropDown;
};

// Registers TComboBoxW, TDropDownW, TDropDownButtonW and the drop label
// with their published properties.
void RegisterComboBoxControls();
