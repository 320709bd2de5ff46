// The dialog runs shared by the command object (TxFiles) and the commands
// by name (NamedCommands_y, PreferencesCommands_y): each shows its dialog
// modally and acts only after OK, so a cancelled dialog changes
// nothing. Main thread only, with the settings service and the GUI running.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "System/Object_xI.h"
#include "System/Types_y.h"

class TyModel;
class TCheckBoxW;
class TComboBoxW;
struct IyFiletype;

// "Manage XML Catalogs" on XMLCatalogsModel (nil: the dialog's own model of
// "XMLCatalogs.xml"). On OK "XMLCatalogs.xml" is written at once and the
// catalog chain rebuilt (ApplyXMLCatalogs); true when confirmed.
bool RunXMLCatalogsDialog(TyModel* ServersModel, TyModel* XMLCatalogsModel);
// The one place where the catalogs take effect: the in-memory catalog and
// "XMLCatalog.xml" rebuilt from XMLCatalogsModel's node, or from the node of
// "XMLCatalogs.xml" with a nil model.
void ApplyXMLCatalogs(TyModel* XMLCatalogsModel = nullptr);

// "XPath Evaluation Options" over the process-wide XPath options: the
// processors and the default-namespace prefix, written back only on OK;
// true when confirmed.
bool RunXPathEvaluationOptionsDialog();

// Whether the file type's grammar is at hand and valid, never building one.
bool HasViewableSchema(const Ref<IyFiletype>& Filetype);
// The schema viewer over the global elements of the file type's syntax
// (with the document's prefix mappings); BuildIfNeeded builds a syntax that
// is not built yet. False, showing nothing, when there is no valid syntax.
bool ShowSchemaViewer(const Ref<IyFiletype>& Filetype, bool BuildIfNeeded);

// The check boxes of a set of flags, in bit order (nil: a bit no box
// shows): ticked from Bits, and the bits of the ticked ones.
void TickFlags(std::initializer_list<TCheckBoxW*> Boxes, uint32_t Bits);
uint32_t TickedFlags(std::initializer_list<TCheckBoxW*> Boxes);
// Stores the selected entry's text of a list with Set; a list without a
// selection (the stored name was not among its entries) keeps the stored
// name rather than blanking it.
void StoreSelectedName(TComboBoxW* Box, const std::function<void(StringView)>& Set);
// The names of a processor manager's processors, in its order.
template <typename M>
std::vector<String> ProcessorNames(const Ref<M>& Manager) {
  std::vector<String> Names;
  for (Integer I = 0; I < Manager->getCount(); ++I)
    Names.push_back(Manager->getProcessors(I)->getProcessorInfo()->getName());
  return Names;
}
// Fills a list with the captions of processor names (ProcessorCaption),
// Current (a stored name) selected; StoreSelectedProcessor stores the
// processor name of the selected caption.
void FillProcessorList(TComboBoxW* Box, const std::vector<String>& Names, StringView Current);
void StoreSelectedProcessor(TComboBoxW* Box, const std::function<void(StringView)>& Set);
