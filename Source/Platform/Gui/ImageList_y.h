// The class library's image-list base: a square or rectangular picture
// size, a count of images, drawing of one image, and change links. A link
// is told when the list changes (size, images) and when the list goes, so
// holders (action managers, menus, toolbars) never keep a dangling list.
// Every live list is known (`ImageLists`), so a form's lists can be found
// by their owner. Lists of pictures (the SVG lists) derive from it; a list without images
// (a placeholder that only reserves room) uses it as it is. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Gui/Graphics_y.h"

class TCustomImageList;
class TWinControl;

class TChangeLink {
 public:
  TChangeLink() = default;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;
  // Leaves the list it is linked to.
  virtual ~TChangeLink() noexcept;
  TCustomImageList* Images() const { return _Images; }
  // Links to List (nil: to none), leaving the previous one.
  void SetImages(TCustomImageList* List);
  // The list changed; the list is going (after this the link holds none).
  std::function<void(TChangeLink*)> OnChange, OnDestroy;

 private:
  friend class TCustomImageList;
  class TWinControl;
  TCustomImageList* _Images = nullptr;
};

class TCustomImageList {
 public:
  TCustomImageList();
  TCustomImageList(const TCustomImageList&) = delete;
  TCustomImageList& operator=(const TCustomImageList&) = delete;
  // Tells every link that the list goes.
  virtual ~TCustomImageList() noexcept;

  virtual Integer getCount() const { return 0; }
  virtual Integer getWidth() const { return _Width; }
  virtual Integer getHeight() const { return _Height; }
  // Sets the picture size (the class library's SetSize: a plain list is
  // emptied by it); links are told.
  virtual void setSize(Integer Width, Integer Height);
  // Draws image Index at (X, Y); a list without pictures draws nothing.
  virtual void Draw(TCanvas& Canvas, Integer X, Integer Y, Integer Index, bool Enabled);
  String Name;
  // The component that owns the list (its form, or a control), nil for none.
  TWinControl* Owner = nullptr;

  // Tells every link that the list changed.
  void Change();
  Integer LinkCount() const { return static_cast<Integer>(_Links.size()); }

 private:
  friend class TChangeLink;
  Integer _Width = 16, _Height = 16;
  std::vector<TChangeLink*> _Links;
};

// Every live image list, in the order they were made.
const std::vector<TCustomImageList*>& ImageLists();
