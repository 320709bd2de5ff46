// Two small painted controls: `TBackground`, which fills its area with its
// colour group's normal background and never takes the focus (the output
// window's empty page), and `THyperlinks`, a vertical list of clickable
// links, each a caption with an optional image, reporting the clicked
// link's URL.
//
// Link layout: row pitch = ⌊4 × font height / 3⌋, link i starts at i × pitch
// and is as high as its caption; with images the caption starts
// ⌊4 × image width / 3⌋ right of the image's left edge. The link under the
// mouse is underlined; the mouse shows the hand over a link. Releasing the
// left button over a link (not over the gap between two) fires OnClick.
// Changes repaint at once, or once at the closing EndUpdate.
//
// Both join the class registry by name (RegisterHyperlinksClasses, from
// the start-up). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Controls/WinControlW_y.h"

class TSVGIconImageList;

class TBackground : public TWinControlW {
 public:
  explicit TBackground(TWinControl* Owner);
  void PaintBGEvent() override;
  void PaintFGEvent() override {}
  bool CanFocus() override { return false; }
};

struct TyHyperlinkRecord {
  String Caption;
  Integer ImageIndex = -1;
  String URL;
};
using TyArrayOfHyperlinkRecord = std::vector<TyHyperlinkRecord>;
using THyperlinksClickEvent = std::function<void(TWinControl* Sender, StringView URL)>;

class THyperlinks : public TWinControlW {
 public:
  explicit THyperlinks(TWinControl* Owner);

  virtual void Append(StringView Caption, Integer ImageIndex, StringView URL);
  virtual void Clear();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  // The first link, in order, whose rectangle holds (X, Y).
  virtual bool FindHyperlink(Integer X, Integer Y, Integer& Index);
  virtual TRect getHyperlinkRect(Integer Index);
  virtual TSVGIconImageList* getImages() { return _Images; }
  virtual void setImages(TSVGIconImageList* Images);
  virtual THyperlinksClickEvent getOnClick() { return _OnClick; }
  virtual void setOnClick(THyperlinksClickEvent OnClick) { _OnClick = std::move(OnClick); }
  Integer getCount() const { return static_cast<Integer>(_Hyperlinks.size()); }
  const TyHyperlinkRecord& getHyperlinks(Integer Index) const { return _Hyperlinks[static_cast<size_t>(Index)]; }

  void MouseEnterEvent() override { Changed(); }
  void MouseLeaveEvent() override;
  void MouseMoveEvent(Integer X, Integer Y, TShiftState Shift) override;
  void LeftButtonUpEvent(Integer X, Integer Y, TShiftState Shift) override;
  void PaintFGEvent() override;
  bool getIsTransparent() override { return true; }

 protected:
  // Repaints, or waits for the closing EndUpdate.
  void Changed();
  virtual void RepaintNow() { Invalidate(); }

 private:
  TyArrayOfHyperlinkRecord _Hyperlinks;
  TSVGIconImageList* _Images = nullptr;
  Integer _UpdateCount = 0;
  THyperlinksClickEvent _OnClick;
  // Where the mouse was last seen inside the control ((-1, -1): outside).
  TPoint _Mouse{-1, -1};
};

// Registers TBackground and THyperlinks with the class registry.
void RegisterHyperlinksClasses();
