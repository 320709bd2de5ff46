// The schema association and generation commands of a document: a grammar
// associated with a plain XML document, a sample generated from the
// grammar the document is, a grammar generated from the document as a
// sample with Trang, and the grammar service learning the structure.
#include "App/Commands/FileSchema_y.h"

#include "App/Commands/Facades_y.h"
#include "App/Commands/File_y.h"
#include "App/Commands/Files_y.h"
#include "Controls/MessageBoxes_y.h"
#include "Dialogs/ChooseSchemaDialog_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FrameworkDialogs_y.h"
#include "Dialogs/GenerateSampleXMLDialog_y.h"
#include "Dialogs/GenerateXYZDialog_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaChooser_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URLGUI_y.h"
#include "Markup/MarkupXMLRootElementEditor_y.h"
#include "Sync/ToolHosts_y.h"
#include "Sync/TrangProcessor_y.h"
#include "Sync/XMLValidator_y.h"
#include "System/Wait_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "ToolWindows/Errors/ErrorsToolWindow_y.h"
#include "Workbench/WindowIDs_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLFront/XMLRootElementExpert_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

constexpr StringView AssociateCaption = u"Associate DTD or Schema";
// Used both for a grammar the expert refuses and for one that could not be read; the latter adds
// the exception's text.
constexpr StringView CannotAssociateMessage = u"Cannot associate \"%s\" with this file.";
constexpr StringView SampleSaveQuestion =
    u"%s\r\n\r\nTo generate sample XML, the file must first be saved.\r\nDo you want to save the file?";
constexpr StringView CannotSampleDTDMessage = u"Cannot generate sample XML from DTD.";
constexpr StringView CannotSampleRelaxNGMessage = u"Cannot generate sample XML from Relax NG Schema.";
constexpr StringView CannotSampleXMLSchemaMessage = u"Cannot generate sample XML from XML Schema.";
constexpr StringView GenerateDTDCaption = u"Generate DTD from Sample XML";
constexpr StringView GenerateRelaxNGCaption = u"Generate Relax NG Schema from Sample XML";
constexpr StringView GenerateXMLSchemaCaption = u"Generate XML Schema from Sample XML";

// Schemas written in XML have the ID idXML as well, so the namespace kind is what tells a plain
// document from them. A null filetype is not plain XML.
bool IsPlainXML(const Ref<IyFiletype>& F) { return F && F->getID() == idXML && F->getIDNamespace() == idnXMLFile; }

bool IsXMLOf(const Ref<IyFiletype>& F, TyFiletypeIDNamespace Kind) {
  return F && F->getID() == idXML && F->getIDNamespace() == Kind;
}

// The messages' reasons, one a line.
String ReasonsText(const Ref<IyXMLErrs>& Errs) {
  // A null or empty list gives "". The line break goes in front of a reason once there is text, so
  // the result neither starts nor ends with one added here.
  String Text;
  for (Integer I = 0; Errs && I < Errs->getCount(); ++I) {
    if (!Text.empty()) Text += u"\r\n";
    Text += Errs->getXMLErr(I)->getReason();
  }
  return Text;
}

// A fixed schema by its published address or by the program's own copy,
// which the frameworks resolver names for the vocabularies it knows.
bool IsFixedRelaxNGSchema(StringView URL) {
  // Whole addresses are compared, so a private copy of one of these schemas under another URL is
  // treated as an ordinary schema and learned.
  return URL == RelaxNGSchemaForRelaxNGURL || URL == RelaxNGAnnotationsSchemaURL ||
         URL == CyXMLSyntaxManager::FixedSchemaURL(u"RelaxNG/relaxng.rng") ||
         URL == CyXMLSyntaxManager::FixedSchemaURL(u"RelaxNG/annotations.rng");
}

bool IsFixedXMLSchema(StringView URL) {
  return URL == XMLNamespaceSchemaURL || URL == XMLSchemaForXMLSchemasURL ||
         URL == CyXMLSyntaxManager::FixedSchemaURL(u"XMLSchema/xml.xsd") ||
         URL == CyXMLSyntaxManager::FixedSchemaURL(u"XMLSchema/XMLSchema.xsd");
}

// The Errors tool window, when the program made one.
TyErrorsToolWindow* ErrorsWindow() { return dynamic_cast<TyErrorsToolWindow*>(ErrorsToolWindow()); }

}  // namespace

void LearnXMLStructureWith(IyXMLSyntaxManager& Manager, const Ref<IyFiletype>& Filetype) {
  // The document's own syntax comes first. The footprint is needed just for the further schemas,
  // so a document without one is finished after this step.
  Manager.OpenXMLSyntax(Filetype, smBuildLearn, true);
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  if (!Footprint) return;
  // Both loops below pass over this address, so that the root element's schema is not opened a
  // second time as one of the further schemas, and over entries without an address.
  const String RootSchema = Footprint->getRootElementSchemaURL();
  if (const Ref<IyRelaxNGSchemas> Schemas = Footprint->getRelaxNGSchemas())
    for (Integer I = 0; I < Schemas->getCount(); ++I) {
      const String URL = Schemas->getSchemaURLs(I);
      if (URL.empty() || URL == RootSchema) continue;
      Manager.OpenRelaxNGSchema(Schemas->getNamespaceURIs(I), URL,
                                IsFixedRelaxNGSchema(URL) ? smBuildIfNeeded : smBuildLearn, true);
    }
  if (const Ref<IyXMLSchemas> Schemas = Footprint->getXMLSchemas())
    for (Integer I = 0; I < Schemas->getCount(); ++I) {
      const String URL = Schemas->getSchemaURLs(I);
      if (URL.empty() || URL == RootSchema) continue;
      // The same choice as for Relax NG, but an XML Schema is opened by its address alone, with no
      // namespace passed.
      Manager.OpenXMLSchema(URL, IsFixedXMLSchema(URL) ? smBuildIfNeeded : smBuildLearn, true);
    }
}

// Installs a function rather than a list: the open documents are gathered whenever the chooser
// calls it, so files opened or closed in between are taken into account.
void RegisterSchemaChooserDocuments() {
  SetSchemaChooserDocuments([] {
    std::vector<TySchemaChooserDocument> Documents;
    const Ref<IxFiles> Files = FilesInstance();
    // Files are numbered from 1, so the loop includes getCount() itself. Without a files instance
    // the list is empty.
    for (Integer I = 1; Files && I <= Files->getCount(); ++I) {
      TxEditor* E = Files->getFiles(I)->getEditor();
      // A command object whose page has gone may still be in the list and has no editor, so it is
      // left out.
      if (E == nullptr) continue;
      const Ref<IyFiletype> F = E->getMarkupDocument()->getFiletype();
      TySchemaChooserDocument D;
      D.Caption = E->getCaptionShortUSER();
      D.URL = E->getURL();
      D.Untitled = E->getIsUntitled();
      // Without a filetype the entry is still listed, with the ID, kind and image its type starts
      // with.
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

// Takes the function back, so that the chooser no longer calls into the application commands.
void UnregisterSchemaChooserDocuments() { SetSchemaChooserDocuments(nullptr); }

bool CustomizeFrameworksOfOpenDocuments() {
  TyFrameworksDialog* D = GetFrameworksDialog(nullptr, MainWindowModels().Servers);
  // Anything but OK returns before a document is touched, so no filetype is detected again.
  if (D->ShowModal() != mrOk) return false;
  const Ref<IxFiles> Files = FilesInstance();
  for (Integer I = 1; Files && I <= Files->getCount(); ++I) Files->getFiles(I)->UpdateFiletypeAfterChangeInSettings();
  return true;
}

// Null when the page has gone. The enabling queries below test for null through IsPlainXML and
// IsXMLOf or by themselves, which is why some may use getEditor() right after a successful test.
Ref<IyFiletype> TxFile::Filetype() {
  TxEditor* E = getEditor();
  return E != nullptr ? E->getMarkupDocument()->getFiletype() : nullptr;
}

// --- Association ----------------------------------------------------------------------

bool TxFile::CanAssociateDTDOrSchema() { return IsPlainXML(Filetype()) && !getEditor()->getIsReadOnly(); }

// Choosing, detecting and checking all come before the first change to the document, so a refused
// or unreadable grammar leaves it as it was.
void TxFile::AssociateDTDOrSchema() {
  TyChooseSchemaDialog* D = GetChooseSchemaDialog(MainWindowModels().Servers, AssociateCaption);
  if (D->ShowModal() != mrOk) return;
  // Declared outside the try block so that the handler can name the grammar. It is still empty
  // when the failure came before the address was known.
  String Chosen;
  try {
    // The document names the grammar without a password (the login
    // manager supplies it on use).
    Chosen = URLWithoutPassword(D->getURL()->getToStr());
    TxEditor* Editor = getEditor();
    // Stays in force to the end of the try block, over the reading of the grammar, the check and
    // the change to the document.
    CyWaitGuard Wait;
    const Ref<IyURL> URL = New<CyURL>(Chosen);
    const Ref<IyFiletype> Grammar =
        CyFiletypeDetector::DetectInEncodedRootOnly(RedirectorInstance()->OpenAsRewindableInputSource(URL));
    // The expert works on the open markup document through this editor object, not on the file on
    // disk.
    const Ref<IyXMLRootElementExpert> Expert = New<CyXMLRootElementExpert>(
        Ref<IyXMLRootElementEditor>(New<CyMarkupXMLRootElementEditor>(Editor->getMarkupDocument())));
    // Asked first because Associate goes straight on to change the document.
    if (!Expert->CanAssociate(Grammar)) {
      MessageBoxOK(FormatText(CannotAssociateMessage, {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Grammar->getURL())}),
                   tmbError);
      return;
    }
    // The check box decides whether the grammar is named by a relative path.
    Expert->Associate(Grammar, D->UseRelativePathCB->getChecked());
    // The document now names another grammar.
    Editor->UpdateFiletypeAfterChangeInSettings();
  } catch (const std::exception& E) {
    // A grammar that cannot be read cannot be associated either.
    const String Shown = Chosen.empty() ? String() : CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Chosen);
    MessageBoxOK(FormatText(CannotAssociateMessage, {Shown}) + u"\r\n\r\n" + ExceptionMessageW(E), tmbError);
  }
}

// --- Samples from a grammar -----------------------------------------------------------

bool TxFile::CanGenerateSampleXMLFromDTD() {
  // A DTD is no XML document, so its ID alone identifies it; the two schema languages below share
  // idXML and need the namespace kind too.
  const Ref<IyFiletype> F = Filetype();
  return F && F->getID() == idDTD;
}
bool TxFile::CanGenerateSampleXMLFromRelaxNCSchema() { return false; }
bool TxFile::CanGenerateSampleXMLFromRelaxNGSchema() { return IsXMLOf(Filetype(), idnRelaxNGSchema); }
bool TxFile::CanGenerateSampleXMLFromXMLSchema() { return IsXMLOf(Filetype(), idnXMLSchema); }

// The query is handed over as a member pointer, so the shared routine can ask it again once the
// file is saved.
void TxFile::GenerateSampleXMLFromDTD() {
  GenerateSampleXML(&TxFile::CanGenerateSampleXMLFromDTD, CannotSampleDTDMessage);
}
void TxFile::GenerateSampleXMLFromRelaxNCSchema() {}
void TxFile::GenerateSampleXMLFromRelaxNGSchema() {
  GenerateSampleXML(&TxFile::CanGenerateSampleXMLFromRelaxNGSchema, CannotSampleRelaxNGMessage);
}
void TxFile::GenerateSampleXMLFromXMLSchema() {
  GenerateSampleXML(&TxFile::CanGenerateSampleXMLFromXMLSchema, CannotSampleXMLSchemaMessage);
}

void TxFile::GenerateSampleXML(bool (TxFile::*Can)(), StringView Message) {
  // The order matters: a save under another name may change the filetype, so whether a sample is
  // possible is asked after it. A file left unsaved ends the command without a further message.
  if (!FileIsSaved(SampleSaveQuestion, {getCaptionLong()}) || !(this->*Can)()) return;
  TxEditor* Editor = getEditor();
  // Read after the save, so that it is the address the file now has; the grammar is opened from
  // there.
  const String URL = Editor->getURL()->getToStr();
  TyXMLSyntaxManagerSchemaType SchemaType = smInvalid;
  Ref<IxXMLSyntax> Syntax;
  {
    // The inner block ends the wait state as soon as the model is opened, before a message box or
    // dialog can appear.
    CyWaitGuard Wait;
    Syntax = GetXMLSyntaxManager()->OpenSchema(URL, smBuildAlways, false, SchemaType);
  }
  if (!Syntax || !Syntax->getIsValid()) {
    // Why the grammar gives no model: its first validation error.
    const Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
    bool Valid;
    {
      CyWaitGuard Wait;
      Valid = New<CyXMLValidator>()->Validate(Editor->CreateXMLInputData(), Cluster);
    }
    String Text(Message);
    // Both counts are tested before index 0 is used. When the validator finds nothing wrong, the
    // box shows the general message alone.
    if (!Valid && Cluster->getCount() > 0 && Cluster->getXMLErrs(0)->getCount() > 0)
      Text += u"\r\n\r\n" + Cluster->getXMLErrs(0)->getXMLErr(0)->getReason();
    MessageBoxOK(Text, tmbWarning);
    return;
  }
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(Editor->getURL());
  TyEditorPageOptions Options;
  // The dialog starts from the layout, formatting and indentation of this page.
  GetPageOptions(Options);
  D->WorkbenchXMLFormattingOptions = Options.XMLFormattingOptions;
  D->WorkbenchXMLLayoutOptions = Options.XMLLayoutOptions;
  D->IndentUsingSpaces = Options.IndentUsingSpaces;
  D->IndentWidth = Options.IndentWidth;
  if (D->ShowModal() != mrOk) return;
  // Asked for after the dialog has closed; without an active editor window there is nowhere to put
  // the sample, and the command ends.
  TyEditorToolWindow* Window = EditorGroups()->getActiveEditorToolWindow();
  if (Window == nullptr) return;
  bool Created = false;
  String Error;
  Ref<IyFiletype> NewFiletype;
  {
    CyWaitGuard Wait;
    // The sample makes the random choices of the last preview.
    D->RepeatRandomSeed();
    // Formatting and layout come from the dialog, where the user may have changed them; the other
    // page options are those of the grammar's page.
    Created = Window->LoadTemplate(-1, D->getTemplateURL()->getToStr(), D->getParameters(false), true, true,
                                   D->getXMLFormattingOptions(), D->getXMLLayoutOptions(), Options, false, Error,
                                   NewFiletype);
  }
  // The event is raised for a page that was really created, with the filetype LoadTemplate
  // reported for it.
  if (Created && _Files->getOnOpenWithTemplate()) _Files->getOnOpenWithTemplate()(_Files, NewFiletype);
}

// --- Grammars from the sample ---------------------------------------------------------

bool TxFile::CanGenerate() { return IsPlainXML(Filetype()) && !getEditor()->getIsUntitled(); }
// The queries share one condition. The document must have an address because the sample is handed
// to the converter by URL, not as the editor's text.
bool TxFile::CanGenerateDTD() { return CanGenerate(); }
bool TxFile::CanGenerateRelaxNCSchema() { return CanGenerate(); }
bool TxFile::CanGenerateRelaxNGSchema() { return CanGenerate(); }
bool TxFile::CanGenerateXMLSchema() { return CanGenerate(); }
// The generating commands differ just in their caption and in the format name that Generate passes
// on through the dialog.
void TxFile::GenerateDTD() { Generate(GenerateDTDCaption, u"dtd"); }
void TxFile::GenerateRelaxNCSchema() {}
void TxFile::GenerateRelaxNGSchema() { Generate(GenerateRelaxNGCaption, u"rng"); }
void TxFile::GenerateXMLSchema() { Generate(GenerateXMLSchemaCaption, u"xsd"); }

void TxFile::Generate(StringView Caption, StringView OutputFormat) {
  TyGenerateXYZDialog* D = GetGenerateXYZDialog();
  D->SetText(Caption);
  // Cleared before the document is added, so that the dialog starts with this document as its one
  // input.
  D->ClearInputs();
  D->AddInput(URLToPathOrURL(getEditor()->getURL()));
  D->setOutputFormat(OutputFormat);
  if (D->ShowModal() != mrOk) return;
  // These outlive the try block because the reports below need them, while the wait guard inside
  // it ends before a message box opens.
  Ref<IyTrangProcessor> Trang;
  bool Converted = false;
  Ref<IyXMLErrs> Errs;
  try {
    CyWaitGuard Wait;
    Trang = TrangProcessorInstance();
    // Failure comes in two forms: an exception is shown in a box by the handler, while a false
    // result leaves its messages in Errs for the Errors window.
    Converted = Trang->Convert(u"xml", D->getInputURLs(), D->getOutputFormat(), D->getOutputPath(), nullptr, Errs);
  } catch (const std::exception& E) {
    // A sample that cannot be read: nothing was converted.
    MessageBoxOK(ExceptionMessageW(E), tmbError);
    return;
  }
  TyErrorsToolWindow* Errors = ErrorsWindow();
  if (!Converted) {
    if (Errors == nullptr) {
      // Without the Errors tool window the messages still reach the user.
      MessageBoxOK(ReasonsText(Errs), tmbError);
      return;
    }
    if (IyToolsWindowManager* Manager = ToolsWindowManager()) Manager->Show(Errors->getWindowID(), false);
    // Heads the error list with the converter's name in brackets; the messages themselves go into
    // the tree.
    Errors->QualityBar->Change(TxQualityBarSeverity::sevError, u"[%s]", {Trang->getProcessorInfo()->getName()});
    Errors->XMLErrorTreeView->Open(Errs, true);
    return;
  }
  // An open document of the output that is not in front asks, when its
  // page is shown, whether to take the changed file (once).
  const String Output = D->getOutputURL()->getToStr();
  Integer Index = 0;
  // Must be taken before OpenURL, which may bring the page to the front and so change the answer.
  // Index is used after a successful Find alone.
  const bool AskedWhenShown = _Files->Find(Output, Index) && !_Files->getFiles(Index)->getIsActive();
  String Error;
  if (!_Files->OpenURL(Output, Error, nullptr)) {
    MessageBoxOK(Error, tmbWarning);
    return;
  }
  if (Errors != nullptr) {
    // The conversion succeeded, so the bar is cleared and the window put away; messages of an
    // earlier run would otherwise remain on view.
    Errors->QualityBar->Change(TxQualityBarSeverity::sevInvisible, u"");
    if (CyWindowManagerWindows* Manager = WindowManagerRegistry()) Manager->Hide(MakeWindowID(ErrorsToolWindowID));
    else Errors->Hide();
  }
  // The grammar was open in front and edited: it asks before it takes the
  // new file.
  if (AskedWhenShown) return;
  const Ref<IxFile> Active = _Files->getActive();
  // A page that OpenURL has just created has no edits and needs no reload. One with edits would go
  // on showing its old text, so it is reloaded from the new file.
  if (TxEditor* E = Active->getEditor(); E != nullptr && E->getIsDirty()) Active->ReloadFromURL();
}

// --- Learning ---------------------------------------------------------------------------

bool TxFile::CanLearnXMLStructure() {
  TxEditor* E = getEditor();
  // An untitled document is excluded, and the syntax manager has the last word on the filetype.
  // The null test comes first since the page may have gone.
  return E != nullptr && !E->getIsUntitled() && GetTVX33ToTVX66SyntaxManager()->CanOpenXMLSyntax(Filetype());
}

void TxFile::LearnXMLStructure() {
  CyWaitGuard Wait;
  LearnXMLStructureWith(*GetXMLSyntaxManager(), Filetype());
}
