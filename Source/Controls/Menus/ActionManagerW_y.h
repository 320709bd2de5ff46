// The action-manager wrappers: an action manager with a second, large
// image list; the action class of every form, with wide caption and hint
// and the editor's completion hidden before it runs; the client item with a
// wide caption; the accelerator test of captions; the wide menu item and
// the placeholder image list.
#pragma once

#include <functional>

#include "Drawing/SVGImageList_y.h"
#include "Platform/Actions/Actions_y.h"

// Whether CharCode is the accelerator of Caption: every "&&" is dropped,
// the character after the first remaining "&" is lower-cased and compared
// unchanged with CharCode (callers pass the typed character).
bool IsAccelW(WORD CharCode, StringView Caption);

class TActionManagerW : public TActionManager {
 public:
  using TActionManager::TActionManager;
  // The large list (not owned): cleared when that list goes. Setting
  // another list has every attached bar recreate its controls.
  virtual TCustomImageList* getLargeImages() { return _LargeLink.Images(); }
  virtual void setLargeImages(TCustomImageList* List);
  // The lists as SVG lists (checked: another kind is an error).
  virtual TySVGImageList* getLargeSVGImageList();
  virtual TySVGImageList* getSmallSVGImageList();
  std::unique_ptr<TActionClientItem> NewClientItem(TActionClientItem* ParentItem) override;

 private:
  TChangeLink _LargeLink;
};

class TActionW : public TAction {
 public:
  virtual String getCaptionW() { return Caption(); }
  virtual void setCaptionW(StringView Value) { SetCaption(Value); }
  virtual String getHintW() { return Hint(); }
  virtual void setHintW(StringView Value) { SetHint(Value); }
  // Hides the active editor's completion (errors there are swallowed), then
  // runs the action.
  bool Execute() override;
};

class TActionClientItemW : public TActionClientItem {
 public:
  using TActionClientItem::TActionClientItem;
  virtual String getCaptionW() { return Caption(); }
  virtual void setCaptionW(StringView Value) { SetCaption(Value); }
};

// Hides the code completion of the active document's editor; set by the
// layer that holds the open documents (nothing until then).
void SetCancelEditorModeHook(std::function<void()> Hook);
void CancelActiveEditorMode();

// The menu item with the wide text properties of the own controls.
class TMenuItemW : public TMenuItem {
 public:
  virtual String getCaptionW() { return Caption(); }
  // Through the caption, so the menu is told.
  virtual void setCaptionW(StringView Value) { SetCaption(Value); }
  virtual String getHintW() { return Hint; }
  // Stored without telling the menu.
  virtual void setHintW(StringView Value) { Hint = String(Value); }
};

// An image list that never holds images: it only reserves an icon's room.
class TyFakeImageList : public TCustomImageList {
 public:
  TyFakeImageList() { AdjustSize(16, 16); }
  virtual void AdjustSize(Integer Width, Integer Height) { setSize(Width, Height); }
};

// Registers the classes of this unit with the class registry.
void RegisterActionClasses();
