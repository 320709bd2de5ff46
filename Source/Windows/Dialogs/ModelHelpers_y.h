// Model-bound helpers: components without a window that keep part of the
// user interface in step with a value in the settings model. They are models
// on a sub-path of another model (TyModelM), so the model-view tree
// re-synchronises them like views, and BeginNoSynchronize /
// EndNoSynchronize hold them still (the last end brings them up to date).
//
// TyColorBoxWHelper binds a colour box to a node's colour text ("#RRGGBB",
// the forms the colour box accepts): the node's colour is selected in the
// box, and a colour the user chooses is written back. Without the node the
// box is disabled with nothing selected. The helper does not own the box:
// give it nil before the box goes. Main thread only.
#pragma once

#include "Windows/Controls/ColorBoxW_y.h"
#include "Windows/ModelView_y.h"

class TyColorBoxWHelper : public TyModelM {
 public:
  TyColorBoxWHelper() = default;
  ~TyColorBoxWHelper() override;
  void Synchronize(bool Reset) override;
  // The box's OnSelect: the node's text := the box's colour text.
  virtual void SelectEvent(TComboBoxW* Sender);
  virtual TColorBoxW* getColorBoxW() { return _ColorBoxW; }
  // Takes the box's OnSelect (the previous box loses it) and synchronises.
  virtual void setColorBoxW(TColorBoxW* Box);

 private:
  TColorBoxW* _ColorBoxW = nullptr;
};
