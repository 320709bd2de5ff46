// The completion popup: the one list window, shared by all editors, through
// which every code completion offers its proposals beside the caret.
//
// A completion fills it (BeginUpdate, Clear, Add per proposal, Layout,
// select row 0, EndUpdate, Show at the caret rectangle), the editor moves
// its selection through the completion, and Hide empties and hides it. It
// is an owner-drawn drop-down that never takes the focus: the keys stay in
// the editor. While it is visible a mouse filter closes it on a left click
// anywhere else (the click is consumed), scrolls it while the left button
// drags past its top or bottom edge, and scrolls it once per wheel notch
// whichever window the wheel reaches; the wheel message then goes on to
// that window (an editor's completion interpreter swallows its scrolling
// while the list shows), except when it is the list's own, which would
// scroll a second time. A double click accepts the selected row through
// the editor's code-completion interpreter (cmdExecCodeCompletion).
//
// Rows have three captions: 0 is the text a completion inserts (rows are
// sorted and matched by it), 1 a detail drawn in the second column, 2 the
// annotation (never drawn in the list). At most 15 rows are visible; from
// 16 rows on a vertical scroll bar is shown. Main thread only.
#pragma once

#include <unordered_map>
#include <vector>

#include "Controls/WinControlW_y.h"
#include "Drawing/ColoringItem_y.h"
#include "Editor/Editor_xT.h"

// How a row is drawn: usageDefault underlined (an attribute's default
// value), usageMandatory bold, the others regular.
enum class TyPopupUse : uint8_t { usageDefault, usageFixed, usageMandatory, usageNormal, usageOptional };

struct TyPopupColumn {
  Integer ColumnWidth = 0;
  Integer Margin = 0;  // the gap before the column
};
using TyPopupColumns = std::vector<TyPopupColumn>;

struct IyPopupItem : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{AEC6187E-F3A1-4FF4-B2E1-C6A446F93DF1}");
  // SubItem is 0, 1 or 2.
  virtual String getCaptionW(Integer SubItem) = 0;
  virtual void setCaptionW(Integer SubItem, StringView CaptionW) = 0;
  virtual TColor getColors(Integer SubItem) = 0;
  virtual void setColors(Integer SubItem, TColor Color) = 0;
  virtual TyPopupUse getUse() = 0;
  virtual void setUse(TyPopupUse Use) = 0;
};
Y_REGISTER_INTERFACE(IyPopupItem);

struct IyPopupItems : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{ADA74123-A623-4009-B5B0-0DB9E0FD6F8B}");
  // Appends a row.
  virtual Ref<IyPopupItem> Add(StringView Caption0, StringView Caption1, StringView Caption2, TColor Color0,
                               TColor Color1, TColor Color2, TyPopupUse Use) = 0;
  // Removes every row; nothing is selected.
  virtual void Clear() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual Integer getCount() = 0;
  // The row at Index (0-based, in the current order).
  virtual Ref<IyPopupItem> getItems(Integer Index) = 0;
  // The selected row; CyException when none is selected.
  virtual Ref<IyPopupItem> getSelected() = 0;
};
Y_REGISTER_INTERFACE(IyPopupItems);

// The row order of the captions 0: plain names first, then prefixed names,
// closing tags ("/"), comments ("!-"), CDATA sections ("!["), "#" and "_"
// items; each group in ordinal, case-sensitive order. Negative, 0 or
// positive.
Integer CompareCompletionPopupItems(StringView A, StringView B);

class TyPopup : public TWinControlW {
 public:
  explicit TyPopup(TWinControl* Owner = nullptr);
  ~TyPopup() noexcept override;

  // Shows the list beside LTRB (client coordinates of the editor of the
  // last Layout): from its right edge, pushed left to stay on the desktop;
  // below it, or above it when the list would pass the desktop's bottom.
  // Nothing when already visible or without an editor.
  virtual void Show(const TRect& LTRB);
  // Resets the offsets; a visible popup removes its mouse filter, clears
  // its rows and hides.
  virtual void Hide();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  // Takes the editor's font, sorts the rows when asked, measures the
  // visible columns and sizes the window (at most 15 rows high) at the
  // anchor of the last Show.
  virtual void Layout(TxEditor* Editor, bool Sort, Integer PopupColumnsVisibleCount);
  virtual void LayoutOffset(Integer XOffset, Integer YOffset);
  virtual void SelectHome();
  virtual void SelectEnd();
  virtual void SelectPrev();
  virtual void SelectNext();
  virtual void SelectPageUp();
  virtual void SelectPageDown();

  Ref<IyPopupItems> getPopupItems() { return _PopupItems; }
  // The selected row (-1: none); setting it scrolls the row into view.
  Integer getItemIndex() const { return _ItemIndex; }
  void setItemIndex(Integer Index);
  // Caption 0 and caption 1 of the selected row (empty without one).
  String getText();
  String getText1();
  Integer getFirstVisibleItem() const { return _FirstVisibleItem; }
  void setFirstVisibleItem(Integer Value);
  Integer getLastVisibleItem() { return _FirstVisibleItem + getVisibleItemsCount() - 1; }
  void setLastVisibleItem(Integer Value) { setFirstVisibleItem(Value - getVisibleItemsCount() + 1); }
  Integer getVisibleItemsCount();
  // The row at client Y, or -1.
  Integer FindItem(Integer Y);
  TRect getItemRect(Integer Index);
  bool getDropDown() const { return _DropDown; }
  bool getIsVisible() { return Visible(); }
  const TyPopupColumns& getPopupColumns() const { return _PopupColumns; }
  Integer getRowHeight();
  // The editor of the last Layout (nil once it went).
  TxEditor* getEditor() const { return _Editor; }
  // An editor is going: a popup laid out for it hides and forgets it.
  void EditorGone(TxEditor* Editor);
  // Scrolls by the wheel as the editor does: Lines > 0 up, < 0 down; -1
  // lines per notch scroll a page.
  void WheelScroll(Integer WheelDelta);

  // Scroll-bar visibility and range for the row count; true when shown.
  bool UpdateVerticalScrollbar();

  // The mouse filter's answer (public for tests): true consumes the
  // message. Window receives it; WheelDelta is a wheel message's delta.
  bool FilterMouse(UINT Msg, TPoint Screen, HWND Window = nullptr, Integer WheelDelta = 0);

  void PaintBGEvent() override;
  void PaintFGEvent() override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDoubleClickEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MouseWheelEvent(Integer X, Integer Y, TShiftState Keys, Integer ScrollCount) override;
  void VertScrollEvent(UINT ScrollCode, WORD ThumbPosition) override;
  void FontChangedEvent() override;

 private:
  friend class TyPopupItems;
  void Sort_PRIVATE_ONLY_();
  void MoveWindow_PRIVATE_ONLY_();
  Integer Border_PRIVATE_ONLY_() { return AdjustDPIValue(1); }
  void Measure_PRIVATE_ONLY_();
  // The width of Caption in the popup's font with Style, measured once per
  // font: the lists of one grammar show the same names again and again.
  Integer CaptionWidth_PRIVATE_ONLY_(const Ref<IxCanvas>& C, StringView Caption, TFontStyles Style);
  // The annotation popup beside the visible list, with the selected row's
  // annotation.
  void ShowAnnotation_PRIVATE_ONLY_();

  TxEditor* _Editor = nullptr;
  Integer _CharHeight = 0, _MarginLeft = 0, _MarginMiddle = 0, _MarginRight = 0;
  bool _Measured = false;
  // Caption widths by style and text, valid for the font in use.
  std::unordered_map<String, Integer> _CaptionWidths[4];
  TyPopupColumns _PopupColumns = TyPopupColumns(3);
  Integer _PopupColumnsVisibleCount = -1;
  Ref<IyPopupItems> _PopupItems;
  std::vector<Ref<IyPopupItem>> _Rows;
  Integer _ItemIndex = -1;
  Integer _X = -1, _XOffset = 0, _Y = -1, _YOffset = 0;
  Integer _Width = 0, _Height = 0;
  bool _DropDown = true;
  Integer _FirstVisibleItem = 0;
  Integer _UpdateCount = 0;
  Integer _MouseFilter = 0;
  bool _ScrollBarShown = false;
};

// The shared popup, made on first use (parentless; a drop-down window).
TyPopup* GetCompletionPopup();
// The shared popup when it exists, else nil (never makes it).
TyPopup* FindCompletionPopup();
// Makes the shared popup and its window system's window, hidden, when they
// are not made yet: the first list a key shows then does not wait for the
// display server to make its window. The grammar preload of an editor that
// gains the focus calls it, before the first key can show a list.
void PrepareCompletionPopup();
// Frees the shared popup and the annotation popup (the program's end).
void ReleaseCompletionPopup();
// Adds the row (Caption, "", Annotation) in Markup's foreground colour.
void AddCompletionPopupItem(StringView Caption, const Ref<IyColoringManagerItemMarkup>& Markup, TyPopupUse Use,
                            StringView Annotation);
void AddTwoColumnCompletionPopupItem(StringView Caption0, StringView Caption1,
                                     const Ref<IyColoringManagerItemMarkup>& Markup0,
                                     const Ref<IyColoringManagerItemMarkup>& Markup1, TyPopupUse Use,
                                     StringView Annotation);
// The first row (in the current order) whose caption 0 equals Caption
// exactly, case-sensitive.
bool FindCompletionPopupItem(StringView Caption, Ref<IyPopupItem>& Item);
