// Transformation scenarios and the XML catalog file.
#include "App/Commands/DialogCommands_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/ScenarioLists_y.h"
#include "App/Commands/XMLCatalogFile_y.h"
#include "Editor/ModelView_y.h"

Ref<IyStringDictionary> TxFiles::GetXMLScenarios() { return OpenXMLScenarioList(); }
Ref<IyStringDictionary> TxFiles::GetXSLTScenarios() { return OpenXSLTScenarioList(); }
void TxFiles::CleanUpXMLScenarios() {}
void TxFiles::CleanUpXSLTScenarios() {}
void TxFiles::UpdateXMLScenarios(StringView OldURL, StringView NewURL) { MoveXMLScenarios(OldURL, NewURL); }
void TxFiles::UpdateXSLTScenarios(StringView OldURL, StringView NewURL) { MoveXSLTScenarios(OldURL, NewURL); }

void TxFiles::UpdateXMLCatalog(TyModel* XMLCatalogsModel) {
  if (XMLCatalogsModel != nullptr) UpdateXMLCatalogFrom(XMLCatalogsModel->getXMLData());
}

bool TxFiles::CanCustomizeXMLCatalogs() { return true; }

// After OK every open document looks for its grammar again: a catalog may
// now resolve it differently.
bool TxFiles::CustomizeXMLCatalogs(TyModel* ServersModel, TyModel* XMLCatalogsModel) {
  if (!RunXMLCatalogsDialog(ServersModel, XMLCatalogsModel)) return false;
  UpdateFiletypeAfterChangeInSettings();
  return true;
}
