/*
 * Modal runs that load settings into dialog controls and, after OK, store them again. The XPath
 * run works on the shared options object, while the catalogs run leaves editing to the dialog and
 * its models, then saves the file and rebuilds the catalog. The list helpers at the end translate
 * between stored processor names and the captions shown, and the flag helpers map check boxes to
 * bits by position.
 */
#include "App/Commands/DialogCommands_y.h"

#include "App/Commands/XMLCatalogFile_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "Dialogs/SchemaViewer_y.h"
#include "Dialogs/XMLCatalogsDialog_y.h"
#include "Editor/ModelView_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Settings/Settings_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

bool RunXMLCatalogsDialog(TyModel* ServersModel, TyModel* XMLCatalogsModel) {
  TyXMLCatalogsDialog* D = GetXMLCatalogsDialog(nullptr, ServersModel, XMLCatalogsModel);
  if (D->ShowModal() != mrOk) return false;
  GetSettings()->Open(u"XMLCatalogs.xml", false)->Save(false, nullptr);
  // A nil model is passed on as nil, so the rebuild then reads the settings document saved just
  // above.
  ApplyXMLCatalogs(XMLCatalogsModel);
  return true;
}

void ApplyXMLCatalogs(TyModel* XMLCatalogsModel) {
  UpdateXMLCatalogFrom(XMLCatalogsModel != nullptr
                           ? XMLCatalogsModel->getXMLData()
                           : GetSettings()->Open(u"XMLCatalogs.xml", false)->Open(u"/VX:xml_catalogs"));
}

bool RunXPathEvaluationOptionsDialog() {
  TxXPathEvaluationOptionsDialog* D = GetXPathEvaluationOptionsDialog();
  const Ref<IyXPathEvaluationOptions> Options = XPathEvaluationOptionsInstance();
  D->XPathVersionCB->setItemIndex(D->XPathVersionCB->ItemsIndexOf(Options->getVersion()));
  FillProcessorList(D->XPath10ProcessorCB, ProcessorNames(XPath10ProcessorManagerInstance()),
                    Options->getXPath10ProcessorName());
  FillProcessorList(D->XPath20ProcessorCB, ProcessorNames(XPath20ProcessorManagerInstance()),
                    Options->getXPath20ProcessorName());
  FillProcessorList(D->XPath31ProcessorCB, ProcessorNames(XPath31ProcessorManagerInstance()),
                    Options->getXPath31ProcessorName());
  D->PrefixForDefaultNamespace->setText(Options->getPrefixDefaultNamespace());
  if (D->ShowModal() != mrOk) return false;
  // Nothing reaches the shared options before this point, so the early return on cancel needs no
  // undo.
  StoreSelectedName(D->XPathVersionCB, [&](StringView V) { Options->setVersion(V); });
  StoreSelectedProcessor(D->XPath10ProcessorCB, [&](StringView V) { Options->setXPath10ProcessorName(V); });
  StoreSelectedProcessor(D->XPath20ProcessorCB, [&](StringView V) { Options->setXPath20ProcessorName(V); });
  StoreSelectedProcessor(D->XPath31ProcessorCB, [&](StringView V) { Options->setXPath31ProcessorName(V); });
  Options->setPrefixDefaultNamespace(D->PrefixForDefaultNamespace->getText());
  return true;
}

bool HasViewableSchema(const Ref<IyFiletype>& Filetype) {
  if (Filetype == nullptr) return false;
  const Ref<IxXMLSyntax> Syntax =
      GetTVX33ToTVX66SyntaxManager()->OpenXMLSyntax_PreferSchema_smBuildNever_False(Filetype);
  return Syntax != nullptr && Syntax->getIsValid();
}

bool ShowSchemaViewer(const Ref<IyFiletype>& Filetype, bool BuildIfNeeded) {
  if (Filetype == nullptr) return false;
  // Without building, this is the same lookup as in HasViewableSchema, so both judge a file type
  // by the same syntax.
  const Ref<IxXMLSyntax> Syntax =
      BuildIfNeeded ? GetTVX33ToTVX66SyntaxManager()->OpenXMLSyntax_smBuildIfNeeded_False(Filetype)
                    : GetTVX33ToTVX66SyntaxManager()->OpenXMLSyntax_PreferSchema_smBuildNever_False(Filetype);
  if (Syntax == nullptr || !Syntax->getIsValid()) return false;
  // The document's own prefixes name the elements; a DTD has none.
  const Ref<IyXMLFootprint> XML = Filetype->getAsXML();
  Ref<IyXMLPrefixMappings> Prefixes = XML != nullptr ? XML->getXMLPrefixMappings() : nullptr;
  // Empty mappings replace missing ones, so the schema item is created with a mappings object in
  // every case.
  if (Prefixes == nullptr) Prefixes = New<CyXMLPrefixMappings>();
  const Ref<IyXMLSyntaxItem> Schema = CreateXMLSyntaxItem(Syntax->getGlobalElements(), Prefixes, Syntax);
  TySchemaViewer* V = GetSchemaViewer(nullptr, Schema);
  V->setFiletype(Filetype);
  // The dialog's result is ignored: true means that the viewer was shown, not that anything was
  // confirmed.
  V->ShowModal();
  return true;
}

void TickFlags(std::initializer_list<TCheckBoxW*> Boxes, uint32_t Bits) {
  uint32_t Bit = 1;
  for (TCheckBoxW* B : Boxes) {
    if (B) B->setChecked((Bits & Bit) != 0);
    // The shift also happens for a nil box, which keeps later boxes on their own bits. With boxes
    // {A, nil, C} and Bits 5, A tests 1 and C tests 4, so both are ticked.
    Bit <<= 1;
  }
}

uint32_t TickedFlags(std::initializer_list<TCheckBoxW*> Boxes) {
  uint32_t Bits = 0, Bit = 1;
  for (TCheckBoxW* B : Boxes) {
    // A nil box contributes 0, so its bit is lost on a round trip: {A, nil, C} ticked from 7 gives
    // back 5. A caller that needs such a bit must keep it itself.
    if (B && B->getChecked()) Bits |= Bit;
    Bit <<= 1;
  }
  return Bits;
}

void StoreSelectedName(TComboBoxW* Box, const std::function<void(StringView)>& Set) {
  const String Name = SelectedName(Box);
  if (!Name.empty()) Set(Name);
}

void FillProcessorList(TComboBoxW* Box, const std::vector<String>& Names, StringView Current) {
  std::vector<String> Captions;
  for (const String& N : Names) Captions.push_back(ProcessorCaption(N));
  // Current goes through the same caption conversion as the entries, so that the two can match.
  FillNameList(Box, Captions, ProcessorCaption(Current));
}

void StoreSelectedProcessor(TComboBoxW* Box, const std::function<void(StringView)>& Set) {
  // Capturing Set by reference is enough because StoreSelectedName calls the lambda before it
  // returns, if at all.
  StoreSelectedName(Box, [&Set](StringView Caption) { Set(ProcessorNameOfCaption(Caption)); });
}
