/*
 * Keeps the installed lookup in a function-local static and tests its two functions separately, so
 * a half-filled lookup still answers its unset half with nullptr or zero options.
 */
#include "Completion/ActiveEditor_y.h"

#include <utility>

namespace {
TyActiveEditorLookup& ActiveEditorLookup() {
  static TyActiveEditorLookup Lookup;
  return Lookup;
}
}  // namespace

void SetActiveEditorLookup(TyActiveEditorLookup Lookup) { ActiveEditorLookup() = std::move(Lookup); }

TxEditor* ActiveEditor() {
  const auto& L = ActiveEditorLookup();
  return L.ActiveEditor ? L.ActiveEditor() : nullptr;
}

TxXMLCompletionOptions ActiveXMLCompletionOptions() {
  const auto& L = ActiveEditorLookup();
  return L.XMLCompletionOptions ? L.XMLCompletionOptions() : TxXMLCompletionOptions(0);
}
