// The TxEditor members of folding: the service and the options that open
// every fold.
#include "Editor/EditorPrivate_xT.h"
#include "Editor/FoldingServices_y.h"

Ref<IyFoldingService> TxEditor::getFoldingService() {
  if (!_Private->_FoldingService) _Private->_FoldingService = New<CyFoldingService>(*this);
  return _Private->_FoldingService;
}

void TxEditor::setMarginOptions(uint8_t V) {
  const bool MarginChanged = ((V ^ _Private->_MarginOptions) & MarginOptionBit(TxMarginOption::moMarginVisible)) != 0;
  _Private->_MarginOptions = V;
  if (MarginChanged) getFoldingService()->Stop();
  UpdateNonVisualGutter();
}
