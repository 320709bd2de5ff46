// The page control: an owner-drawn tab control whose children are pages,
// one shown at a time, with a strip of tabs it paints itself.
//
// `TPageControlW` keeps its pages (`TPageW`, each with a version-4 GUID) in
// tab order, one active; every other page holds one no-paint level, so only
// the active page paints. On top of a plain tab control it offers close
// buttons, a strip that scrolls with two scroll buttons (a press steps once,
// again after 500 ms and then every 100 ms while held, on the window's
// timers 0 and 1), hot tracking, a back/forward history of the shown pages
// (`IyPageHistory`), bulk updates, moving a page to a position in this or
// another control, drop markers while URLs are dragged over the strip, and
// Ctrl+Tab / Ctrl+F6 switching.
//
// Geometry: lengths are pixels at 96 DPI through `AdjustDPIValue`. A tab is
// 2 + image + text + close + 2 px wide (a hidden page 4 px, counted only in
// `TotalTabWidth`); captions are measured by their first 40 characters when
// the control holds more than one page. Tab edges are cached relative to
// the unscrolled strip, so scrolling recomputes nothing; all caches are
// rebuilt in one pass when any is stale.
//
// X11 reports no sizing loop: `EnterSizeMove`/`ExitSizeMove` stay for the
// main window to call; outside a loop every page follows each resize.
//
// Drop markers (`CyPageDragDrop`) exist from a URL drag's entry to its
// leaving or drop. With pages but no tab displayed there are no markers and
// the drop position is the page count (the drop appends).
#pragma once

#include <vector>

#include "Controls/Widgets/PageHistory_y.h"
#include "Controls/WinControlW_y.h"

class TySVGImageList;
class TPageControlW;
class TPageW;

enum TPageControlWTabPosition { tpBottom, tpTop };
enum TPageControlAreaType { pcatPage, pcatPageClient, pcatTabs, pcatTabsAndScrollButtons, pcatTabsBase };
enum TPageAreaType { patTab, patTabImage, patTabText, patTabCloseButton };
enum TScrollButtontype { btLeftScrollButton, btRightScrollButton };

using TPageControlWPageEvent = std::function<void(TWinControl* Sender, TPageW* Page)>;

// A tab position within one page control: the place before the page at
// that index now; the page count is the place after the last page; -1 is
// no particular place.
struct IyPageIndex_LOCAL_ : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C4E9A27-6B3D-4F81-9E52-A71D3C8B6F04}");
  virtual Integer getPRAXO() = 0;
};
Y_REGISTER_INTERFACE(IyPageIndex_LOCAL_);

class CyPageIndex_LOCAL_ : public CyObject, public virtual IyPageIndex_LOCAL_ {
 public:
  explicit CyPageIndex_LOCAL_(Integer PRAXO) : _PRAXO(PRAXO) {}
  Integer getPRAXO() override { return _PRAXO; }

 private:
  Integer _PRAXO;
};

// A tab position in a given page control.
struct IyPageIndex_GLOBAL_ : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9A51D6E3-2C70-4B18-8F4D-3E6B0A9C5D72}");
  virtual TPageControlW* getPageControlW() = 0;
  virtual Ref<IyPageIndex_LOCAL_> getPageIndex_LOCAL_() = 0;
  // The page of the control at the local index (nil when there is none).
  virtual TPageW* getPageW() = 0;
};
Y_REGISTER_INTERFACE(IyPageIndex_GLOBAL_);

class CyPageIndex_GLOBAL_ : public CyObject, public virtual IyPageIndex_GLOBAL_ {
 public:
  CyPageIndex_GLOBAL_(TPageControlW* PageControlW, Ref<IyPageIndex_LOCAL_> PageIndex_LOCAL_)
      : _PageControlW(PageControlW), _PageIndex_LOCAL_(std::move(PageIndex_LOCAL_)) {}
  TPageControlW* getPageControlW() override { return _PageControlW; }
  Ref<IyPageIndex_LOCAL_> getPageIndex_LOCAL_() override { return _PageIndex_LOCAL_; }
  TPageW* getPageW() override;

 private:
  TPageControlW* _PageControlW;
  Ref<IyPageIndex_LOCAL_> _PageIndex_LOCAL_;
};

// The drop markers of a URL drag over a page control: the x positions of
// the places between the displayed tabs, computed once when the drag
// enters, and the one shown.
struct IyPageDragDrop : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E2B7403C-815F-4A96-B0D1-6C3F29E8A517}");
  // Asks the control's OnDragDropEvent; an accepted drag-over shows the
  // marker nearest to its point.
  virtual void DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) = 0;
  virtual bool FindMarker(Integer X, Integer Y, Integer& MarkerIndex) = 0;
  // The tab position of a drop at (X, Y).
  virtual bool FindPage(Integer X, Integer Y, Integer& PageIndex) = 0;
  virtual void PaintActiveMarker() = 0;
  virtual Integer getActiveMarker() = 0;
  virtual void setActiveMarker(Integer Index) = 0;
  virtual const std::vector<Integer>& getMarkers() = 0;
};
Y_REGISTER_INTERFACE(IyPageDragDrop);

class CyPageDragDrop : public CyObject, public virtual IyPageDragDrop {
 public:
  explicit CyPageDragDrop(TPageControlW* PageControlW);
  ~CyPageDragDrop() noexcept override;
  void DragDrop(IyDragDropEvent* DragDropEvent, bool& Accept) override;
  bool FindMarker(Integer X, Integer Y, Integer& MarkerIndex) override;
  bool FindPage(Integer X, Integer Y, Integer& PageIndex) override;
  void PaintActiveMarker() override;
  Integer getActiveMarker() override { return _ActiveMarker; }
  void setActiveMarker(Integer Index) override;
  const std::vector<Integer>& getMarkers() override { return _Markers; }

 private:
  Integer _ActiveMarker = -1;
  TPageControlW* _PageControlW;
  std::vector<Integer> _Markers;
};

// One tab's close button, made per use.
struct IyCloseButton : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{47C0E9B2-3D18-4A6F-95E7-0B2F8D1C6A39}");
  virtual void Paint() = 0;
  virtual TRect getRect() = 0;
  virtual bool getIsActive() = 0;
  virtual bool getIsCaptured() = 0;
  virtual bool getIsDirty() = 0;
  virtual bool getIsHot() = 0;
  virtual bool getIsPressed() = 0;
};
Y_REGISTER_INTERFACE(IyCloseButton);

// One of the strip's two scroll buttons, made per use.
struct IyScrollButton : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B816F3D0-5E2A-4C97-8A04-D93E1C7B2F65}");
  virtual void Paint() = 0;
  virtual TRect getRect() = 0;
  virtual TRect getImageRect() = 0;
  virtual bool getIsEnabled() = 0;
  virtual bool getIsHot() = 0;
};
Y_REGISTER_INTERFACE(IyScrollButton);

class TPageW : public TWinControlW {
 public:
  explicit TPageW(TWinControl* Owner);
  ~TPageW() noexcept override;

  virtual void InvalidateTabAreaCache(bool InvalidateTabWidth);
  virtual TPageControlW* getPageControl();
  virtual TPageW* getPrevVisiblePage(bool Wrap);
  virtual TPageW* getNextVisiblePage(bool Wrap);
  virtual String getGUID() { return _GUID; }
  virtual TRect getArea(TPageAreaType AreaType);
  virtual Integer getAreaWidth(TPageAreaType AreaType);
  virtual bool getIsActivePage();
  virtual void setIsActivePage(bool Value);
  virtual bool getIsCapturedPage();
  virtual bool getIsHotPage();
  virtual bool getIsFirstVisiblePage();
  virtual bool getIsLastVisiblePage();
  // -1 left of the strip, 1 right of it, 0 inside (Fully: wholly inside).
  virtual Integer getIsDisplayed(bool Fully);
  virtual String getCaptionW() { return _CaptionW; }
  virtual void setCaptionW(const String& Value);
  virtual Integer getImageIndex() { return _ImageIndex; }
  virtual void setImageIndex(Integer Value);
  virtual bool getIsDirty() { return _IsDirty; }
  virtual void setIsDirty(bool Value);
  virtual Integer getPageIndex();
  virtual void setPageIndex(Integer Value);
  virtual Ref<IyPageIndex_LOCAL_> getPageIndex_LOCAL_();
  virtual void setPageIndex_LOCAL_(const Ref<IyPageIndex_LOCAL_>& Value);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetFocus() override;
  bool CanFocus() override { return false; }
  bool Focused() override { return ContainsFocus(); }
  void ChildKeyEvent(WORD CharCode, TShiftState Keys, bool& Handled) override;
  void EnterEvent() override;
  void FocusChangedEvent() override { Invalidate(); }
  void VisibleChangedEvent() override;
  void PaintBGEvent() override {}
  void PaintFGEvent() override;
  void SizeEvent() override { Realign(); }
  // Only the active page adds its controls, so the Tab key never enters a
  // hidden page.
  virtual void GetTabOrderList(std::vector<TWinControl*>& List);

 private:
  friend class TPageControlW;
  String _CaptionW;
  String _GUID;
  Integer _ImageIndex = -1;
  bool _IsDirty = false;
  Integer _TabAreaCacheLeft = -1, _TabAreaCacheRight = -1, _TabAreaCacheWidth = -1;
};

class TPageControlW : public TWinControlW {
 public:
  explicit TPageControlW(TWinControl* Owner);
  ~TPageControlW() noexcept override;

  virtual void BeginBulkUpdate();
  virtual void EndBulkUpdate();
  virtual void MovePage(TPageW* PageW, const Ref<IyPageIndex_LOCAL_>& PageIndex);
  virtual bool FindPage(Integer X, Integer Y, Integer& PageIndex);
  virtual bool FindPage(StringView GUID, Integer& PageIndex);
  virtual bool FindScrollButton(Integer X, Integer Y, TScrollButtontype& Buttontype);
  virtual void InvalidateAreaCache(TPageW* Page);
  virtual void SelectFollowingActivePage();
  virtual void SelectPrevVisiblePage(bool Wrap);
  virtual bool CanSelectPrevVisiblePage(bool Wrap);
  virtual void SelectNextVisiblePage(bool Wrap);
  virtual bool CanSelectNextVisiblePage(bool Wrap);
  virtual void SelectPrevPageInHistory();
  virtual bool CanSelectPrevPageInHistory();
  virtual void SelectNextPageInHistory();
  virtual bool CanSelectNextPageInHistory();
  virtual bool EnsureTabLeftDisplayed(Integer Index);
  virtual bool EnsureTabRightDisplayed(Integer Index);
  virtual void LayoutTabs(bool Reset);
  virtual void PaintTabBackground(const TRect& Rect, bool IsActive, bool IsCaptured, bool IsHot);
  virtual void RepaintTabsAndScrollButtons(bool Now);
  virtual void EnterSizeMove();
  virtual void ExitSizeMove();
  virtual bool getActive() { return _Active; }
  virtual void setActive(bool Value);
  virtual bool getBulkUpdate() { return _BulkUpdateCount > 0; }
  virtual Integer getPageCount() { return static_cast<Integer>(_Pages.size()); }
  virtual TPageW* getPages(Integer Index) { return _Pages[static_cast<size_t>(Index)]; }
  virtual TRect getArea(TPageControlAreaType AreaType);
  virtual Integer getAreaWidth(TPageControlAreaType AreaType);
  virtual Integer getTabsBaseHeight();
  virtual Integer getTabsHeight();
  virtual Integer getTotalTabWidth();
  virtual Integer getScrollButtonWidth();
  virtual Integer getActivePageIndex();
  virtual void setActivePageIndex(Integer Value);
  virtual Integer getPageOffset() { return _PageOffset; }
  virtual void setPageOffset(Integer Value);
  virtual Integer getVisiblePageCount();
  virtual TPageW* getFirstVisiblePage();
  virtual TPageW* getLastVisiblePage();
  virtual TPageW* getFirstDisplayedPage();
  virtual TPageW* getLastDisplayedPage();
  virtual Ref<IyCloseButton> getCloseButtons(Integer PageIndex);
  virtual Ref<IyScrollButton> getScrollButtons(TScrollButtontype Type);
  virtual bool getScrollButtonsVisible();
  virtual Ref<IyPageDragDrop> getPageDragDrop() { return _PageDragDrop; }
  virtual Integer getPageHistoryCount() { return _PageHistory->getCount(); }
  virtual Integer getPageHistory(Integer Index);
  virtual TColor getTabBackgroundColor();
  virtual TPageW* getActivePage() { return _ActivePage; }
  virtual void setActivePage(TPageW* Value);
  virtual bool getBackgroundLineVisible() { return _BackgroundLineVisible; }
  virtual void setBackgroundLineVisible(bool Value);
  virtual bool getBorderVisible() { return _BorderVisible; }
  virtual void setBorderVisible(bool Value);
  virtual TySVGImageList* getImages() { return _Images; }
  virtual void setImages(TySVGImageList* Value);
  virtual TPageControlWTabPosition getTabPosition() { return _TabPosition; }
  virtual void setTabPosition(TPageControlWTabPosition Value);
  virtual bool getTabsCloseable() { return _TabsCloseable; }
  virtual void setTabsCloseable(bool Value);
  virtual bool getTabsScrollable() { return _TabsScrollable; }
  virtual void setTabsScrollable(bool Value);
  virtual bool getTabsVisible() { return _TabsVisible; }
  virtual void setTabsVisible(bool Value);
  virtual TPopupMenu* getTabsPopupMenu() { return _TabsPopupMenu; }
  virtual void setTabsPopupMenu(TPopupMenu* Value) { _TabsPopupMenu = Value; }
  // The page whose close button holds the capture (-1 none).
  Integer CapturedPageIndex() const { return _CapturedPageIndex; }

  void SetFocus() override;
  bool CanFocus() override { return true; }
  bool Focused() override;
  bool getIsFocusedControlOrAncestorOfFocusedControl() override;
  void InsertingControlEvent(TWinControl* Control) override;
  void InsertedControlEvent(TWinControl* Control) override;
  void RemovingControlEvent(TWinControl* Control) override;
  void RemovedControlEvent(TWinControl* Control) override;
  void HintShowEvent(Integer& X, Integer& Y, String& Tooltip, TRect& Rect) override;
  void EnterEvent() override;
  void DropTargetDragDropEvent(IyDropTarget* Sender, IyDragDropEvent* DragDropEvent, bool& Accept) override;
  void MouseEnterEvent() override { RepaintTabsAndScrollButtons(false); }
  void MouseLeaveEvent() override { RepaintTabsAndScrollButtons(false); }
  void MouseMoveEvent(Integer, Integer, TShiftState) override { RepaintTabsAndScrollButtons(false); }
  void LeftButtonDoubleClickEvent() override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MiddleButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void MiddleButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void RightButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void PopupMenuEvent(Integer X, Integer Y) override;
  void FocusChangedEvent() override { Invalidate(); }
  void FontChangedEvent() override;
  void PaintFGEvent() override;
  void SizeEvent() override;
  Integer getCanvasCharHeightExtra() override { return 0; }
  void WndProc(TMessage& Message) override;

  TPageControlWPageEvent OnInsertedPage, OnInsertingPage, OnRemovedPage, OnRemovingPage, OnClosePageRequest, OnMovePage,
      OnShowPage, OnHidePage;

 protected:
  // A new window measures its tabs anew.
  void CreateWnd() override;

 private:
  friend class TPageW;
  // Measures every stale tab width and places every tab in one pass.
  void UpdateTabCaches();
  void ScrollStep(TScrollButtontype Type);
  void TimerEvent(UINT ID);
  bool MouseOverScrollButtonHot();
  bool TakesFocusOnClick();

  bool _Active = false;
  TPageW* _ActivePage = nullptr;
  bool _BackgroundLineVisible = false;
  bool _BorderVisible = true;
  TySVGImageList* _Images = nullptr;
  Integer _PageOffset = 0;
  std::vector<TPageW*> _Pages;
  TPageControlWTabPosition _TabPosition = tpTop;
  bool _TabsCloseable = false;
  bool _TabsScrollable = false;
  bool _TabsVisible = true;
  TPopupMenu* _TabsPopupMenu = nullptr;
  Ref<IyPageDragDrop> _PageDragDrop;
  Ref<IyPageHistory> _PageHistory;
  Integer _TotalTabWidth = -1;
  Integer _CapturedPageIndex = -1;
  Integer _BulkUpdateCount = 0;
  Integer _SizeMoveCount = 0;
};

// Registers TPageControlW and TPageW with their published properties.
void RegisterPageControlClasses();
