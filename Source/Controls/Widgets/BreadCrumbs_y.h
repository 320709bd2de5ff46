// The breadcrumb bar: a one-line bar showing the levels of a path or URL
// as clickable names separated by small right arrows.
//
// Clicking a name goes back to that level: the bar cuts itself back to the
// levels before it and reports the chosen name and URL through `OnSelect`;
// the owner opens that place and adds it again. A failing handler leaves
// the bar as it was before the click and the failure travels on. Names are
// never shortened: a bar too narrow cuts them off at the right. The bar
// cannot take the focus; its height follows its font (character height +
// 8 px). Over a name the pointer is the hand.
#pragma once

#include <vector>

#include "Controls/WinControlW_y.h"
#include "IO/URL_y.h"

using TyBreadCrumbsSelectEvent = std::function<void(TWinControl* Sender, const String& Name, const Ref<IyURL>& URL)>;

class TyBreadCrumbs : public TWinControlW {
 public:
  explicit TyBreadCrumbs(TWinControl* Owner);

  virtual void Open(const String& Name, const Ref<IyURL>& URL);
  // One level per breadcrumb of the URL (URL breadcrumbs).
  virtual void Open(const Ref<IyURL>& URL);
  virtual void Add(const String& Name, const Ref<IyURL>& URL);
  virtual void Remove();
  virtual void Close();
  virtual void GoToLevel(Integer Level);
  virtual void GoToParent() { GoToLevel(_Count - 2); }
  virtual void UpdateLayout();
  virtual bool MouseIsWithinNameRect(Integer& Index);
  virtual Integer getCount() { return _Count; }
  virtual String getNames(Integer Index) { return _Names[static_cast<size_t>(Index)]; }
  virtual Ref<IyURL> getURLs(Integer Index) { return _URLs[static_cast<size_t>(Index)]; }
  virtual TyBreadCrumbsSelectEvent getOnSelect() { return _OnSelect; }
  virtual void setOnSelect(TyBreadCrumbsSelectEvent Value) { _OnSelect = std::move(Value); }
  TRect NameRect(Integer Index) const { return _NameRects[static_cast<size_t>(Index)]; }
  TRect SeparatorRect(Integer Index) const { return _SeparatorRects[static_cast<size_t>(Index)]; }

  bool CanFocus() override { return false; }
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void MouseLeaveEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) override;
  void FontChangedEvent() override;
  void PaintBGEvent() override;
  void PaintFGEvent() override;

 private:
  // The level whose name holds the point (-1 none).
  Integer NameAt(Integer X, Integer Y);
  void Cut(Integer Level);
  Integer BarHeight();

  Integer _Count = 0;
  std::vector<String> _Names;
  std::vector<Ref<IyURL>> _URLs;
  std::vector<TRect> _NameRects;
  std::vector<TRect> _SeparatorRects;
  TyBreadCrumbsSelectEvent _OnSelect;
};

// Registers TyBreadCrumbs.
void RegisterBreadCrumbsClasses();
