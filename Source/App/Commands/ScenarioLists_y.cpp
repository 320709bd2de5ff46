#include "App/Commands/ScenarioLists_y.h"

#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Exceptions_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

constexpr StringView ScenariosFileName = u"Scenarios.xml";
constexpr StringView XMLScenariosXPath = u"/VX:scenarios/VX:xml_x_xslt_scenarios";
constexpr StringView XSLTScenariosXPath = u"/VX:scenarios/VX:xslt_x_xml_scenarios";
constexpr StringView ScenarioListsUnit = u"Source/App/Commands/ScenarioLists_y";

// Renames the row keyed OldKey in List and writes NewKey over OldKey in column
// OtherColumn of every row; true when anything changed.
bool Move(const Ref<IyStringDictionary>& List, Integer OtherColumn, StringView OldKey, StringView NewKey) {
  if (OldKey == NewKey) return false;
  bool Changed = false;
  if (List->Find(OldKey)) {
    List->Rename(OldKey, NewKey);
    constexpr Integer AssertKeyAdded = 22;
    yAssert(List->Find(NewKey), ScenarioListsUnit, AssertKeyAdded);
    Changed = true;
  }
  for (Integer I = 0; I < List->getCount0(); ++I)
    if (List->getValues(I, OtherColumn) == OldKey) {
      List->setValues(I, OtherColumn, NewKey);
      Changed = true;
    }
  return Changed;
}

void Refresh() {
  LoadTransformationScenarios();
  ClearXSLTScenarioCache();
}

Ref<IySettingsBlock> ScenariosBlock() { return GetSettings()->Open(ScenariosFileName, false); }

Ref<IyStringDictionary> OpenList(const Ref<IySettingsBlock>& Block, StringView XPath, Integer KeyColumn) {
  TySettingsBlockLock Guard(Block);
  return New<CyStringDictionary>(New<CySettingsNodeList>(Block->Open(XPath)), KeyColumn);
}

// Moves the scenarios of one list under the block's lock, so that a worker
// reading the settings never meets a half-moved row.
void MoveIn(StringView XPath, Integer KeyColumn, StringView OldKey, StringView NewKey) {
  Ref<IySettingsBlock> Block = ScenariosBlock();
  bool Changed;
  {
    TySettingsBlockLock Guard(Block);
    Changed = Move(OpenList(Block, XPath, KeyColumn), 1 - KeyColumn, OldKey, NewKey);
  }
  if (Changed) Refresh();
}

}  // namespace

Ref<IyStringDictionary> OpenXMLScenarioList() { return OpenList(ScenariosBlock(), XMLScenariosXPath, 1); }
Ref<IyStringDictionary> OpenXSLTScenarioList() { return OpenList(ScenariosBlock(), XSLTScenariosXPath, 0); }

void MoveXMLScenarios(StringView OldURL, StringView NewURL) { MoveIn(XMLScenariosXPath, 1, OldURL, NewURL); }
void MoveXSLTScenarios(StringView OldURL, StringView NewURL) { MoveIn(XSLTScenariosXPath, 0, OldURL, NewURL); }
