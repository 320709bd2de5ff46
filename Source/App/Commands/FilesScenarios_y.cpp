// Transformation scenarios and the XML catalog file.
#include "App/Commands/Files_y.h"

#include "Collections/StringDictionary_y.h"
#include "Collections/StringList_y.h"

Ref<IyStringDictionary> TxFiles::GetXMLScenarios() {
  if (_XMLScenarios == nullptr) _XMLScenarios = New<CyStringDictionary>(New<CyStringList>(2), 1);
  return _XMLScenarios;
}
Ref<IyStringDictionary> TxFiles::GetXSLTScenarios() {
  if (_XSLTScenarios == nullptr) _XSLTScenarios = New<CyStringDictionary>(New<CyStringList>(2), 0);
  return _XSLTScenarios;
}
void TxFiles::CleanUpXMLScenarios() {}
void TxFiles::CleanUpXSLTScenarios() {}
void TxFiles::UpdateXMLScenarios(StringView, StringView) {}
void TxFiles::UpdateXSLTScenarios(StringView, StringView) {}
void TxFiles::UpdateXMLCatalog(TyModel*) {}
bool TxFiles::CanCustomizeXMLCatalogs() { return false; }
bool TxFiles::CustomizeXMLCatalogs(TyModel*, TyModel*) { return false; }
