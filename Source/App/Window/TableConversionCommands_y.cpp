/*
 * Converts a CSV file or an Excel workbook to XML text and opens that text in a window.
 * RunConversion holds the whole flow, and the two public functions supply only their pair of
 * dialogs and a conversion lambda. The URL passes from the first dialog to the second, which then
 * gives both scenario and file to the lambda.
 */
#include "App/Window/TableConversionCommands_y.h"

#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ImportChooseFileDialogs_y.h"
#include "Dialogs/ImportChooseScenarioDialogs_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "Tables/ConvertTable_y.h"
#include "Windows/MessageBoxes_y.h"

namespace {

// The three steps over one kind of dialog; Convert turns the scenario and
// the file into the result's parameters.
template <class TyChooseFile, class TyChooseScenario, class TyConvert>
bool RunConversion(TyDocumentWindows& Windows, TyChooseFile* ChooseFile, TyChooseScenario* ChooseScenario,
                   TyConvert Convert) {
  if (ChooseFile->ShowModal() != mrOk) return false;
  // Set before the second dialog shows, so it opens with the chosen file.
  ChooseScenario->setURL(ChooseFile->getURL());
  if (ChooseScenario->ShowModal() != mrOk) return false;
  String Text;
  // Text outlives this block, so the wait guard ends before the window opens, and a failed
  // conversion returns before OpenText.
  try {
    CyWaitGuard Wait;
    // The URL is read back from the scenario dialog, not from the first one.
    Text = ConversionText(Convert(ChooseScenario->GetCurrentScenario(), ChooseScenario->getURL()));
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  // A null window counts as failure.
  return Windows.OpenText(Text) != nullptr;
}

}  // namespace

bool RunCSVFileConversion(TyDocumentWindows& Windows) {
  return RunConversion(Windows, GetImportCSVChooseFileDialog(), GetImportCSVChooseScenarioDialog(),
                       [](const Ref<IyImportTableScenario>& S, const Ref<IyURL>& URL) {
                         // The scenario arrives as the general table type and is narrowed here.
                         // The lambda runs inside RunConversion's try block, so that is where a
                         // raise from the narrowing lands.
                         return ConvertCSVFileToXML(QueryOrRaise<IyImportCSVScenario>(S), URL);
                       });
}

bool RunExcelFileConversion(TyDocumentWindows& Windows) {
  return RunConversion(Windows, GetImportExcelChooseFileDialog(), GetImportExcelChooseScenarioDialog(),
                       [](const Ref<IyImportTableScenario>& S, const Ref<IyURL>& URL) {
                         return ConvertExcelFileToXML(QueryOrRaise<IyImportExcelScenario>(S), URL);
                       });
}
