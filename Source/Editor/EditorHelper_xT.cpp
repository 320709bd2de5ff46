/*
 * Passes a model synchronisation on to the OnChanged handler, ignoring Reset.
 */
#include "Editor/EditorHelper_xT.h"

void TxEditorHelper::Synchronize(bool) {
  if (getSynchronizing() && _OnChanged) _OnChanged(this);
}
