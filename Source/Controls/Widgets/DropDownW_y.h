// The drop-down list window and the arrow button of the combo box.
//
// `TDropDownW` is the popup list under a combo box or a drop label: a
// framed, stay-on-top tool window that never takes the focus (its host
// keeps the keyboard and moves the hovered line with its keys). The host
// sets `Left`, `Top` (screen coordinates), `Width` and the list settings,
// then calls `DropDown`; the window computes only its height (the visible
// lines times the line height, one line when empty). It has no window
// parent: the control given to `SetParent` is its host (`GetParent`), which
// takes the focus back when the list rolls up.
//
// While the list is open an application-wide mouse filter stands in for
// the thread mouse hook: a left press anywhere outside the list rolls it up
// with -1 and is consumed (it reaches no window, so a press on the host's
// arrow button closes the list without reopening it); moves with the left
// button held above or below the list scroll it by one line each and are
// consumed; a wheel turn over any other window is handed to the list and
// goes on, one over the list reaches it once through its own window. A
// left release inside the list rolls it up with the hovered line. At most
// one list is open (`ActiveDropDownW`); nothing is animated and no paint
// messages are pumped on closing.
//
// Main thread only.
#pragma once

#include <vector>

#include "Controls/WinControlW_y.h"
#include "Text/E2U_y.h"

class TSVGIconImageList;
class TDropDownW;

struct TDropDownWItem {
  TFontStyles FontStyles = 0;
  Integer ImageIndex = -1;
  String Line;
  Ref<IyObject> Obj;
};

enum TDropDownOption { ddoShowFocusRect };
using TDropDownOptions = uint8_t;
constexpr TDropDownOptions DropDownOptions(TDropDownOption O) { return static_cast<TDropDownOptions>(1u << O); }

using TDropDownWDropDownEvent = std::function<void(TDropDownW* Sender)>;
using TDropDownWRollUpEvent = std::function<void(TDropDownW* Sender, Integer HoverIndex)>;
using TDropDownWSelectEvent = std::function<void(TDropDownW* Sender)>;

// The owner-draw state of a line.
constexpr uint32_t odHotLight = 0x200;

class TDropDownW : public TWinControlW {
 public:
  explicit TDropDownW(TWinControl* Owner);
  ~TDropDownW() noexcept override;

  virtual void Add(TFontStyles FontStyles, Integer ImageIndex, StringView Line, const Ref<IyObject>& Obj);
  virtual void Insert(Integer Index, TFontStyles FontStyles, Integer ImageIndex, StringView Line,
                      const Ref<IyObject>& Obj);
  virtual void Remove(Integer Index);
  virtual void Clear();
  // False with Item -1 outside the client area; else Item = the line at Y
  // (not limited to the line count).
  virtual bool FindItem(Integer X, Integer Y, Integer& Item);
  virtual Integer IndexOfFontStyles(TFontStyles FontStyles);
  virtual Integer IndexOfImageIndex(Integer ImageIndex);
  // Ignoring case.
  virtual Integer IndexOfLine(StringView Line);
  virtual Integer IndexOfObject(const Ref<IyObject>& Obj);
  virtual void DropDown();
  virtual void RollUp(Integer HoverIndex);
  // Shows or hides the scroll bar; answers whether it is needed.
  virtual bool UpdateVerticalScrollbar();
  virtual Integer getCount() { return static_cast<Integer>(_Items.size()); }
  virtual TFontStyles getFontStyles(Integer Index);
  virtual void setFontStyles(Integer Index, TFontStyles Value);
  virtual Integer getHoverIndex() { return _HoverIndex; }
  // Limited to -1 … Count - 1; a change repaints and fires OnSelect.
  virtual void setHoverIndex(Integer Value);
  virtual TSVGIconImageList* getImages() { return _Images; }
  virtual void setImages(TSVGIconImageList* Value);
  virtual Integer getImageIndexes(Integer Index);
  virtual void setImageIndexes(Integer Index, Integer Value);
  virtual TRect getItemRect(Integer Index);
  virtual uint32_t getItemState(Integer Index) { return Index >= 0 && Index == _HoverIndex ? odHotLight : 0; }
  virtual String getLines(Integer Index);
  virtual void setLines(Integer Index, StringView Value);
  virtual Integer getLineHeight();
  virtual Ref<IyObject> getObjects(Integer Index);
  virtual void setObjects(Integer Index, const Ref<IyObject>& Value);
  virtual TDropDownOptions getOptions() { return _Options; }
  virtual void setOptions(TDropDownOptions Value) { _Options = Value; }
  virtual String getDelimitedText();
  virtual void setDelimitedText(StringView Value);
  virtual Char getDelimiter() { return _Delimiter; }
  virtual void setDelimiter(Char Value) { _Delimiter = Value; }
  virtual Integer getDropDownCount() { return _DropDownCount; }
  virtual void setDropDownCount(Integer Value) { _DropDownCount = Value; }
  virtual bool getDropped() { return _Dropped; }
  virtual Integer getLeftTextMargin() { return _LeftTextMargin; }
  virtual void setLeftTextMargin(Integer Value) { _LeftTextMargin = Value; }
  virtual Integer getFirstVisibleItem() { return _FirstVisibleItem; }
  virtual void setFirstVisibleItem(Integer Value);
  virtual Integer getLastVisibleItem() { return _FirstVisibleItem + getVisibleItemsCount() - 1; }
  virtual void setLastVisibleItem(Integer Value) { setFirstVisibleItem(Value - getVisibleItemsCount() + 1); }
  virtual Integer getVisibleItemsCount();
  virtual TyE2UEscapeType getEscapeType() { return _EscapeType; }
  virtual void setEscapeType(TyE2UEscapeType Value) { _EscapeType = Value; }

  // The host: the control the list belongs to (its window floats on the
  // desktop).
  void SetParent(TWinControl* NewParent) override;
  TWinControl* GetParent() override { return _Host; }
  bool getCtl3D() override { return false; }
  void setCtl3D(bool) override {}
  bool CanFocus() override { return true; }
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MouseWheelEvent(Integer X, Integer Y, TShiftState Keys, Integer ScrollCount) override;
  // A press inside the list does not take the focus from the host.
  void LeftButtonDownEvent(Integer, Integer, TShiftState) override {}
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PaintBGEvent() override;
  void PaintFGEvent() override;
  void HorzScrollEvent(UINT, WORD) override {}
  void VertScrollEvent(UINT ThumbPosition, WORD ScrollCode) override;
  void WndProc(TMessage& Message) override;

  TDropDownWDropDownEvent OnDropDown;
  TDropDownWRollUpEvent OnRollUp;
  TDropDownWSelectEvent OnSelect;

 protected:
  void CreateWnd() override;

 private:
  bool FilterMouse(UINT Msg, TPoint Screen, HWND Window, WPARAM WParam);
  TDropDownWItem& Item(Integer Index);

  Integer _HoverIndex = -1;
  TSVGIconImageList* _Images = nullptr;
  std::vector<TDropDownWItem> _Items;
  TDropDownOptions _Options = 0;
  Char _Delimiter = u',';
  Integer _DropDownCount = 0;
  bool _Dropped = false;
  Integer _LeftTextMargin = 0;
  Integer _FirstVisibleItem = 0;
  TyE2UEscapeType _EscapeType = etNewlines;
  TWinControl* _Host = nullptr;
  Integer _MouseFilter = 0;
};

// The open drop-down list (nil when none is open).
TDropDownW* ActiveDropDownW();

// The arrow button at the right end of a combo box, painted with the
// combo box's theme ("COMBOBOX") in the state its parent combo box is in.
class TDropDownButtonW : public TWinControlW {
 public:
  explicit TDropDownButtonW(TWinControl* Owner);
  virtual bool getPressed() { return _Pressed; }
  virtual void setPressed(bool Value);
  // Whether the mouse is over the button now.
  bool getHot() const { return _Hot; }

  bool CanFocus() override { return false; }
  // A press never takes the focus from the combo box's part.
  void LeftButtonDownEvent(Integer, Integer, TShiftState) override {}
  void MouseEnterEvent() override;
  void MouseLeaveEvent() override;
  void PaintBGEvent() override {}
  void PaintFGEvent() override;
  String getNCThemeDataName() override { return u"COMBOBOX"; }
  // Raises CyShouldNeverHappenException when the parent is no combo box
  // of a known style.
  Ref<IyThemeRendererThemeDetails> getNCThemeDetails() override;

 private:
  bool _Pressed = false;
  bool _Hot = false;
};
