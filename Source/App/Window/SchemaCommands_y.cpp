#include "App/Window/SchemaCommands_y.h"

#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/AssignSchemaDialog_xT.h"
#include "Dialogs/ChooseSchemaDialog_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FrameworkDialogs_y.h"
#include "Dialogs/GenerateSampleXMLDialog_y.h"
#include "Dialogs/GenerateXYZDialog_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaSample_y.h"
#include "Markup/MarkupXMLRootElementEditor_y.h"
#include "Sync/TrangProcessor_y.h"
#include "System/Exceptions_y.h"
#include "System/Wait_y.h"
#include "Windows/Editor/Editor_xT.h"
#include "Windows/MessageBoxes_y.h"
#include "XMLFront/XMLRootElementExpert_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

constexpr StringView NoDocumentMessage = u"There is no document to work on.";
constexpr StringView NotASchemaMessage = u"%s\r\n\r\nThe document is not a DTD, Relax NG Schema or XML Schema.";

TyDocumentWindow* CurrentWindow(TyDocumentWindows& Windows) {
  TyDocumentWindow* W = Windows.getCurrentWindow();
  if (!W) MessageBoxOK(NoDocumentMessage, tmbWarning);
  return W;
}

// The reasons of a conversion's messages, one a line.
String MessagesText(const Ref<IyXMLErrs>& Errs) {
  String Text;
  for (Integer I = 0; Errs && I < Errs->getCount(); ++I) {
    if (!Text.empty()) Text += u"\r\n";
    Text += Errs->getXMLErr(I)->getReason();
  }
  return Text;
}

}  // namespace

bool RunGenerateSampleXML(TyDocumentWindows& Windows) {
  TyDocumentWindow* W = CurrentWindow(Windows);
  if (!W) return false;
  TxEditor& Editor = W->Editor();
  const Ref<IyFiletype> F = Editor.getMarkupDocument()->getFiletype();
  const bool IsSchema =
      F && (F->getID() == idDTD ||
            (F->getID() == idXML && (F->getIDNamespace() == idnRelaxNGSchema || F->getIDNamespace() == idnXMLSchema)));
  if (!IsSchema || Editor.getIsUntitled()) {
    MessageBoxFormatOK(NotASchemaMessage, {Editor.getCaptionShortUSER()}, tmbWarning);
    return false;
  }
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(Editor.getURL());
  const TyEditorDefaults Defaults = ReadEditorDefaults();
  D->WorkbenchXMLFormattingOptions = Defaults.XMLFormattingOptions;
  D->WorkbenchXMLLayoutOptions = Defaults.XMLLayoutOptions;
  D->IndentUsingSpaces = Defaults.IndentUsingSpaces;
  D->IndentWidth = Defaults.IndentWidth;
  if (D->ShowModal() != mrOk) return false;
  Ref<IyParameters> Parameters;
  try {
    CyWaitGuard Wait;
    // The document makes the random choices of the last preview.
    D->RepeatRandomSeed();
    Parameters = D->getParameters(false);
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return Windows.OpenTemplate(D->getTemplateURL(), Parameters, D->getXMLFormattingOptions(),
                              D->getXMLLayoutOptions()) != nullptr;
}

bool RunNewXMLFileWithDTDOrSchema(TyDocumentWindows& Windows) {
  TxAssignSchemaDialog* D = GetAssignSchemaDialog(nullptr);
  const TyEditorDefaults Defaults = ReadEditorDefaults();
  D->WorkbenchXMLFormattingOptions = Defaults.XMLFormattingOptions;
  D->WorkbenchXMLLayoutOptions = Defaults.XMLLayoutOptions;
  if (D->ShowModal() != mrOk) return false;
  Ref<IyParameters> Parameters;
  try {
    CyWaitGuard Wait;
    Parameters = D->getParameters();
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return Windows.OpenTemplate(D->getTemplateURL(), Parameters, D->getXMLFormattingOptions(),
                              D->getXMLLayoutOptions()) != nullptr;
}

bool RunGenerateSchemaFromSampleXML(TyDocumentWindows& Windows, StringView Format) {
  TyDocumentWindow* W = CurrentWindow(Windows);
  if (!W) return false;
  TyGenerateXYZDialog* D = GetGenerateXYZDialog();
  D->SetText(Format == u"dtd"   ? u"Generate DTD from Sample XML"
             : Format == u"rng" ? u"Generate Relax NG Schema from Sample XML"
                                : u"Generate XML Schema from Sample XML");
  D->setOutputFormat(Format);
  D->ClearInputs();
  D->AddInput(URLToPathOrURL(W->Editor().getURL()));
  if (D->ShowModal() != mrOk) return false;
  const Ref<IyURL> Output = D->getOutputURL();
  try {
    CyWaitGuard Wait;
    Ref<IyXMLErrs> Errs;
    if (!TrangProcessorInstance()->Convert(u"xml", D->getInputURLs(), Format, D->getOutputPath(), nullptr, Errs)) {
      MessageBoxOK(MessagesText(Errs), tmbError);
      return false;
    }
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return Windows.OpenOrShow({Output}) > 0;
}

bool RunAssociateDTDOrSchema(TyDocumentWindows& Windows) {
  TyDocumentWindow* W = CurrentWindow(Windows);
  if (!W) return false;
  TyChooseSchemaDialog* D = GetChooseSchemaDialog(nullptr, u"Associate DTD or Schema");
  if (D->ShowModal() != mrOk) return false;
  try {
    // The document names the grammar without a password.
    const Ref<IyURL> URL = New<CyURL>(URLWithoutPassword(D->getURL()->getToStr()));
    Ref<IyFiletype> Filetype;
    {
      CyWaitGuard Wait;
      Filetype = CyFiletypeDetector::DetectInEncodedRootOnly(RedirectorInstance()->OpenAsRewindableInputSource(URL));
    }
    TxEditor& Editor = W->Editor();
    const Ref<IyXMLRootElementExpert> Expert = New<CyXMLRootElementExpert>(
        Ref<IyXMLRootElementEditor>(New<CyMarkupXMLRootElementEditor>(Editor.getMarkupDocument())));
    Expert->Associate(Filetype, D->UseRelativePathCB->getChecked());
    Editor.UpdateFiletypeAfterChangeInSettings();
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return true;
}

bool RunCustomizeFrameworks(TyDocumentWindows& Windows) {
  TyFrameworksDialog* D = GetFrameworksDialog(nullptr, nullptr);
  if (D->ShowModal() != mrOk) return false;
  // The open documents take the changed frameworks into account.
  for (Integer I = 0; I < Windows.getCount(); ++I) Windows.getWindow(I)->Editor().UpdateFiletypeAfterChangeInSettings();
  return true;
}

void RegisterSchemaChooserDocuments(TyDocumentWindows& Windows) {
  TyDocumentWindows* Ws = &Windows;
  SetSchemaChooserDocuments([Ws] {
    std::vector<TySchemaChooserDocument> Documents;
    for (Integer I = 0; I < Ws->getCount(); ++I) {
      TxEditor& E = Ws->getWindow(I)->Editor();
      const Ref<IyFiletype> F = E.getMarkupDocument()->getFiletype();
      TySchemaChooserDocument D;
      D.Caption = E.getCaptionShortUSER();
      D.URL = E.getURL();
      D.Untitled = E.getIsUntitled();
      if (F) {
        D.ID = F->getID();
        D.NamespaceKind = F->getIDNamespace();
        D.ImageIndex = F->getImageIndex();
      }
      Documents.push_back(D);
    }
    return Documents;
  });
}
