/*
 * Runs the commands that work with DTDs and schemas: making sample XML, new documents, converting
 * samples to a grammar, associating a grammar and managing frameworks. The Run functions share one
 * path: fill a dialog, show it modally, and return false without further work unless it answers
 * mrOk. Results then leave through the callbacks in TyCommandEditors or go straight into the
 * active editor. Standard exceptions raised in a try block end as an error box and a false result.
 * AddSchemaCommands binds this work to command names and also registers the list of documents that
 * the schema chooser asks for.
 */
#include "App/Window/SchemaCommands_y.h"

#include "App/Window/NamedCommands_y.h"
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

// A null result has already been reported to the user, so callers just return false without a
// second message.
TxEditor* CurrentEditor(const TyCommandEditors& Documents) {
  TxEditor* E = Documents.getActive();
  if (!E) MessageBoxOK(NoDocumentMessage, tmbWarning);
  return E;
}

// The callback may be unset; the test then gives false and nothing opens.
bool OpenTemplate(const TyCommandEditors& Documents, const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters,
                  TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout) {
  return Documents.OpenTemplate && Documents.OpenTemplate(Template, Parameters, Formatting, Layout);
}

// The reasons of a conversion's messages, one a line.
String MessagesText(const Ref<IyXMLErrs>& Errs) {
  String Text;
  // A null list gives an empty text. The line break goes in only once Text has content, so two
  // reasons "a" and "b" give "a", a break and "b", with none at the end.
  for (Integer I = 0; Errs && I < Errs->getCount(); ++I) {
    if (!Text.empty()) Text += u"\r\n";
    Text += Errs->getXMLErr(I)->getReason();
  }
  return Text;
}

}  // namespace

bool RunGenerateSampleXML(const TyCommandEditors& Documents) {
  TxEditor* W = CurrentEditor(Documents);
  if (!W) return false;
  TxEditor& Editor = *W;
  const Ref<IyFiletype> F = Editor.getMarkupDocument()->getFiletype();
  // A DTD qualifies by its ID alone, while an XML document must also have one of the two schema
  // namespaces. An idXML document with any other namespace is therefore refused, as is a document
  // with no file type.
  const bool IsSchema =
      F && (F->getID() == idDTD ||
            (F->getID() == idXML && (F->getIDNamespace() == idnRelaxNGSchema || F->getIDNamespace() == idnXMLSchema)));
  // The dialog below is built on the document's URL, so an untitled document is turned away as
  // well.
  if (!IsSchema || Editor.getIsUntitled()) {
    MessageBoxFormatOK(NotASchemaMessage, {Editor.getCaptionShortUSER()}, tmbWarning);
    return false;
  }
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(Editor.getURL());
  // Read again at each run and copied in before ShowModal, so the dialog works from the current
  // settings rather than those of an earlier run.
  const TyEditorDefaults Defaults = ReadEditorDefaults();
  D->WorkbenchXMLFormattingOptions = Defaults.XMLFormattingOptions;
  D->WorkbenchXMLLayoutOptions = Defaults.XMLLayoutOptions;
  D->IndentUsingSpaces = Defaults.IndentUsingSpaces;
  D->IndentWidth = Defaults.IndentWidth;
  if (D->ShowModal() != mrOk) return false;
  Ref<IyParameters> Parameters;
  // Parameters is declared outside this block so that the wait guard ends before the document
  // opens. On an exception, unwinding destroys the guard before the handler shows its box.
  try {
    CyWaitGuard Wait;
    // The document makes the random choices of the last preview.
    D->RepeatRandomSeed();
    // Must stay after RepeatRandomSeed; asked for earlier, the parameters would not be made from
    // the repeated seed.
    Parameters = D->getParameters(false);
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return OpenTemplate(Documents, D->getTemplateURL(), Parameters, D->getXMLFormattingOptions(),
                      D->getXMLLayoutOptions());
}

bool RunNewXMLFileWithDTDOrSchema(const TyCommandEditors& Documents) {
  // Needs no active editor, so unlike the sample command this one also runs with no document open.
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
  return OpenTemplate(Documents, D->getTemplateURL(), Parameters, D->getXMLFormattingOptions(),
                      D->getXMLLayoutOptions());
}

bool RunGenerateSchemaFromSampleXML(const TyCommandEditors& Documents, StringView Format) {
  TxEditor* W = CurrentEditor(Documents);
  if (!W) return false;
  TyGenerateXYZDialog* D = GetGenerateXYZDialog();
  // Only "dtd" and "rng" are tested; any other value gets the XML Schema title, yet is still
  // passed on unchanged as the output format.
  D->SetText(Format == u"dtd"   ? u"Generate DTD from Sample XML"
             : Format == u"rng" ? u"Generate Relax NG Schema from Sample XML"
                                : u"Generate XML Schema from Sample XML");
  D->setOutputFormat(Format);
  // Clearing comes before adding, so inputs left from an earlier run are dropped and the current
  // document heads the list. The user can still change the inputs, which is why Convert reads them
  // back from the dialog.
  D->ClearInputs();
  D->AddInput(URLToPathOrURL(W->getURL()));
  if (D->ShowModal() != mrOk) return false;
  const Ref<IyURL> Output = D->getOutputURL();
  try {
    CyWaitGuard Wait;
    Ref<IyXMLErrs> Errs;
    // Failure arrives in two ways: a false answer with its reasons in Errs, or an exception caught
    // below.
    if (!TrangProcessorInstance()->Convert(u"xml", D->getInputURLs(), Format, D->getOutputPath(), nullptr, Errs)) {
      MessageBoxOK(MessagesText(Errs), tmbError);
      return false;
    }
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return Documents.OpenOrShow && Documents.OpenOrShow({Output});
}

bool RunAssociateDTDOrSchema(const TyCommandEditors& Documents) {
  TxEditor* W = CurrentEditor(Documents);
  if (!W) return false;
  TyChooseSchemaDialog* D = GetChooseSchemaDialog(nullptr, u"Associate DTD or Schema");
  if (D->ShowModal() != mrOk) return false;
  try {
    // The document names the grammar without a password.
    const Ref<IyURL> URL = New<CyURL>(URLWithoutPassword(D->getURL()->getToStr()));
    // Declared outside the inner block so that the wait guard covers only the detection and is
    // gone before the document is edited.
    Ref<IyFiletype> Filetype;
    {
      CyWaitGuard Wait;
      Filetype = CyFiletypeDetector::DetectInEncodedRootOnly(RedirectorInstance()->OpenAsRewindableInputSource(URL));
    }
    TxEditor& Editor = *W;
    // The expert works through an editor laid over the open markup document, so the association is
    // made there.
    const Ref<IyXMLRootElementExpert> Expert = New<CyXMLRootElementExpert>(
        Ref<IyXMLRootElementEditor>(New<CyMarkupXMLRootElementEditor>(Editor.getMarkupDocument())));
    Expert->Associate(Filetype, D->UseRelativePathCB->getChecked());
    // Comes after Associate so that the refresh sees the reference just written.
    Editor.UpdateFiletypeAfterChangeInSettings();
  } catch (const std::exception& E) {
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return false;
  }
  return true;
}

bool RunCustomizeFrameworks(const TyCommandEditors& Documents) {
  TyFrameworksDialog* D = GetFrameworksDialog(nullptr, nullptr);
  if (D->ShowModal() != mrOk) return false;
  // The open documents take the changed frameworks into account.
  for (TxEditor* E : Documents.getEditors()) E->UpdateFiletypeAfterChangeInSettings();
  return true;
}

void RegisterSchemaChooserDocuments(const TyCommandEditors& Open) {
  // Captures a copy of the Editors callback alone, so the routine does not depend on the lifetime
  // of Open. The list is built anew at each call and follows documents opened or closed since
  // registration.
  SetSchemaChooserDocuments([Editors = Open.Editors] {
    std::vector<TySchemaChooserDocument> Documents;
    // An unset callback yields an empty list instead of a call through an empty function.
    for (TxEditor* Each : Editors ? Editors() : std::vector<TxEditor*>{}) {
      TxEditor& E = *Each;
      const Ref<IyFiletype> F = E.getMarkupDocument()->getFiletype();
      TySchemaChooserDocument D;
      D.Caption = E.getCaptionShortUSER();
      D.URL = E.getURL();
      D.Untitled = E.getIsUntitled();
      // Without a file type, these three fields keep the defaults of TySchemaChooserDocument.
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

void AddSchemaCommands(TyNamedCommands& Commands, const TyCommandEditors& Documents) {
  // Each lambda holds its own copy of Documents, so the commands can run after the caller's object
  // is gone.
  Commands.Add(u"GenerateSampleXML", [Documents] { return RunGenerateSampleXML(Documents); });
  Commands.Add(u"NewXMLFileWithDTDOrSchema", [Documents] { return RunNewXMLFileWithDTDOrSchema(Documents); });
  // This and the next two names share one function and differ only in the format they fix.
  Commands.Add(u"GenerateDTDFromSampleXML", [Documents] { return RunGenerateSchemaFromSampleXML(Documents, u"dtd"); });
  Commands.Add(u"GenerateRelaxNGSchemaFromSampleXML",
               [Documents] { return RunGenerateSchemaFromSampleXML(Documents, u"rng"); });
  Commands.Add(u"GenerateXMLSchemaFromSampleXML",
               [Documents] { return RunGenerateSchemaFromSampleXML(Documents, u"xsd"); });
  Commands.Add(u"AssociateDTDOrSchema", [Documents] { return RunAssociateDTDOrSchema(Documents); });
  Commands.Add(u"CustomizeFrameworks", [Documents] { return RunCustomizeFrameworks(Documents); });
  RegisterSchemaChooserDocuments(Documents);
}
