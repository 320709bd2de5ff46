// The component that tells the main window that the editor settings
// changed: bound to the settings model, it calls OnChanged whenever the
// model synchronises it (once when bound, once per change) unless
// synchronising is suspended (BeginNoSynchronize … EndNoSynchronize, whose
// last end fires it once).
#pragma once

#include <functional>

#include "Editor/ModelView_y.h"

class TxEditorHelper final : public TyModelM {
 public:
  using TxChangedEvent = std::function<void(TxEditorHelper* Sender)>;
  void Synchronize(bool Reset) override;
  TxChangedEvent getOnChanged() const { return _OnChanged; }
  void setOnChanged(TxChangedEvent OnChanged) { _OnChanged = std::move(OnChanged); }

 private:
  TxChangedEvent _OnChanged;
};
