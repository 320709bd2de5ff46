/*
 * Checks, validates or transforms documents on request and has the result shown at once. CyTools
 * picks a tool by the file type of the active document, or by whether a URL is a file or a folder,
 * and runs it. The check and validation tools share one frame, which starts the error sink, lets a
 * body fill an error cluster and hands that cluster to the sink. The active document is looked up
 * afresh at each step, from asking whether a tool can run to running it, so it must not change in
 * between. The shared CyTools is made on demand and stays until it is released.
 */
#include "Sync/Tools_y.h"

#include "Commands/Command_xI.h"
#include "Editor/Editor_xT.h"
#include "IO/FileSystem_y.h"
#include "IO/FileSystemEntries_y.h"
#include "Sync/ToolsUA_y.h"
#include "Sync/XMLValidator_y.h"
#include "Sync/XSLTTransformTools_y.h"
#include "System/Exceptions_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

// Goes with a number into each internal check of this unit. The numbers 1 to 8 are each used once,
// so unit and number together identify the check; a new check needs a new number.
constexpr StringView ToolsUnit = u"Source\\Sync\\Tools_y";

// --- The open documents ---------------------------------------------------------

// The file type of a document's editor; nil without an editor.
Ref<IyFiletype> ToolsEditorFiletype(const Ref<IxFile>& File) {
  // A null File is accepted and counts as a document without an editor.
  TxEditor* Editor = File ? File->getEditor() : nullptr;
  return Editor ? Editor->getMarkupDocument()->getFiletype() : nullptr;
}

// Without the open documents no document is active.
Ref<IyFiletype> ToolsActiveFiletype() {
  const Ref<IxFiles> Files = FilesInstance();
  return Files ? ToolsEditorFiletype(Files->getActive()) : nullptr;
}

// A stylesheet also has the ID idXML, so the plain XML tools answer true for it as well. CyTools
// keeps the two apart by testing the namespace when it picks the tool.
bool ToolsActiveKindIs(TyFiletypeID ID) {
  const Ref<IyFiletype> F = ToolsActiveFiletype();
  return F && F->getID() == ID;
}

bool ToolsActiveIsXSLT() {
  const Ref<IyFiletype> F = ToolsActiveFiletype();
  return F && F->getID() == idXML && F->getIDNamespace() == idnXSLTStylesheet;
}

// --- One document ---------------------------------------------------------------

enum class TyToolsOperation : uint8_t { Check, Validate };

// Opens URL through the redirector, checks or validates it into the
// cluster and adds the success list when it passes.
void ToolsRunOne(IyXMLValidator& Validator, const Ref<IyURL>& URL, TyToolsOperation Operation,
                 const TyResourceString& Message, const Ref<IyXMLErrCluster>& XMLErrCluster) {
  // An exception from opening the document leaves this function before anything is added to the
  // cluster.
  const Ref<IyXMLInputData> XMLInputData = RedirectorInstance()->OpenAsXMLInputData(URL);
  const bool Passed = Operation == TyToolsOperation::Check ? Validator.Check(XMLInputData, XMLErrCluster)
                                                           : Validator.Validate(XMLInputData, XMLErrCluster);
  // A document that fails gets no list from here; what is shown for it is whatever the validator
  // put into the cluster.
  if (!Passed) return;
  const Ref<IyFiletype> Filetype = XMLInputData->getFiletype();
  // The message is about the document as a whole, so the location names its URL and passes -1 for
  // everything else.
  const Ref<IyXMLLocation> Location = New<CyXMLLocation>(Filetype->getURL()->getToStr(), -1, -1, -1, -1);
  // With rsToolsWellFormed and a document whose long display name is a.xml, Reason becomes "a.xml
  // is well-formed."
  const String Reason = yString::Format(LoadResString(Message), {Filetype->getLongDisplayName__NEW__()});
  const Ref<IyXMLErr> Success = New<CyXMLErr>(nullptr, Location, Reason, u"", u"", nullptr, errOk);
  const Ref<IyXMLErrs> XMLErrs = New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{Success});
  XMLErrs->setDescription(Filetype->getShortDisplayName__NEW__());
  XMLErrCluster->Add(XMLErrs);
}

// RunOne for one of several documents: a document that cannot be opened or
// validated becomes its own list of one fatal error, and the run goes on.
void ToolsRunOneOfMany(IyXMLValidator& Validator, const Ref<IyURL>& URL, const Ref<IyXMLErrCluster>& XMLErrCluster) {
  // Only Exception and its subclasses become a list; anything else thrown passes through and ends
  // the whole run.
  try {
    ToolsRunOne(Validator, URL, TyToolsOperation::Validate, rsToolsValid, XMLErrCluster);
  } catch (const Exception& E) {
    // Built from URL rather than from a file type, because there may be no input data to ask when
    // the opening itself failed.
    const Ref<IyXMLLocation> Location = New<CyXMLLocation>(URL->getToStr(), -1, -1, -1, -1);
    const Ref<IyXMLErr> Failure = New<CyXMLErr>(nullptr, Location, E.Message(), u"", u"", nullptr, errFatal);
    const Ref<IyXMLErrs> XMLErrs = New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{Failure});
    XMLErrs->setDescription(URL->getFileNameExt());
    // Lists the validator added for this document before it raised are not taken out again; this
    // one is added to them.
    XMLErrCluster->Add(XMLErrs);
  }
}

// The frame of every run: the sink's start, the body filling the cluster,
// the sink's end with the cluster. A body that raises leaves the Errors
// tool window as the start left it; only its run state is cleared.
template <class F>
void ToolsRunWithSink(F&& Body) {
  const Ref<IyToolsUAError> Sink = New<CyToolsUAError>();
  Sink->BeginShowError();
  const Ref<IyXMLErrCluster> XMLErrCluster = New<CyXMLErrCluster>();
  try {
    // One validator serves the whole run, so in a run over several documents they all go through
    // the same object.
    CyXMLValidator Validator;
    Body(static_cast<IyXMLValidator&>(Validator), XMLErrCluster);
  } catch (...) {
    // EndShowError is not called here: a partly filled cluster is dropped, and the exception goes
    // on to the caller.
    Sink->EndRun();
    throw;
  }
  // Stands outside the try, so an exception from showing the result goes straight to the caller.
  // An empty cluster is handed over too, for example after a folder without files.
  Sink->EndShowError(XMLErrCluster);
}

void ToolsRunActive(TyToolsOperation Operation, const TyResourceString& Message) {
  const Ref<IyFiletype> Filetype = ToolsActiveFiletype();
  constexpr Integer AssertFiletype = 1;
  // Catches a caller that runs a tool without asking CanRun first. It comes before the sink is
  // started, so a failed check leaves the Errors tool window untouched.
  yAssert(Filetype != nullptr, ToolsUnit, AssertFiletype);
  const Ref<IyURL> URL = Filetype->getURL();
  // Capturing by reference is sound because the frame calls the body before it returns and does
  // not keep it.
  ToolsRunWithSink([&](IyXMLValidator& Validator, const Ref<IyXMLErrCluster>& XMLErrCluster) {
    ToolsRunOne(Validator, URL, Operation, Message, XMLErrCluster);
  });
}

}  // namespace

// --- The tools ------------------------------------------------------------------

bool CyCheckActiveJSONFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveKindIs(idJSON); }
void CyCheckActiveJSONFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Check, rsToolsValid); }
bool CyCheckActiveXMLFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveKindIs(idXML); }
// The only tool that reports "well-formed"; the checks of JSON and of a stylesheet report "valid",
// just as their validations do.
void CyCheckActiveXMLFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Check, rsToolsWellFormed); }
bool CyCheckActiveXSLTFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveIsXSLT(); }
void CyCheckActiveXSLTFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Check, rsToolsValid); }
bool CyValidateActiveDTDFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveKindIs(idDTD); }
void CyValidateActiveDTDFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Validate, rsToolsValid); }
bool CyValidateActiveJSONFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveKindIs(idJSON); }
void CyValidateActiveJSONFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Validate, rsToolsValid); }
bool CyValidateActiveXMLFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveKindIs(idXML); }
void CyValidateActiveXMLFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Validate, rsToolsValid); }
bool CyValidateActiveXSLTFileTool::CanRun(const Ref<IyURL>&) { return ToolsActiveIsXSLT(); }
void CyValidateActiveXSLTFileTool::Run(const Ref<IyURL>&) { ToolsRunActive(TyToolsOperation::Validate, rsToolsValid); }

bool CyValidateAllFilesTool::CanRun(const Ref<IyURL>&) {
  const Ref<IxFiles> Files = FilesInstance();
  // Counts documents, not editors, so this can be true although no open document has a file type;
  // the run then ends with an empty cluster.
  return Files && Files->getCount() != 0;
}

void CyValidateAllFilesTool::Run(const Ref<IyURL>&) {
  ToolsRunWithSink([](IyXMLValidator& Validator, const Ref<IyXMLErrCluster>& XMLErrCluster) {
    // Relies on CanRun having found the open documents; there is no null test here.
    const Ref<IxFiles> Files = FilesInstance();
    // Open documents are numbered from 1, so getCount() itself is the last index: three documents
    // give 1, 2 and 3.
    for (Integer Index = 1; Index <= Files->getCount(); ++Index) {
      const Ref<IyFiletype> Filetype = ToolsEditorFiletype(Files->getFiles(Index));
      // A document without an editor has no file type and is passed over without a message.
      if (Filetype) ToolsRunOneOfMany(Validator, Filetype->getURL(), XMLErrCluster);
    }
  });
}

bool CyValidateFileURLTool::CanRun(const Ref<IyURL>&) { return true; }

void CyValidateFileURLTool::Run(const Ref<IyURL>& ActualURL) {
  ToolsRunWithSink([&](IyXMLValidator& Validator, const Ref<IyXMLErrCluster>& XMLErrCluster) {
    ToolsRunOne(Validator, ActualURL, TyToolsOperation::Validate, rsToolsValid, XMLErrCluster);
  });
}

bool CyValidateFolderURLTool::CanRun(const Ref<IyURL>&) { return true; }

void CyValidateFolderURLTool::Run(const Ref<IyURL>& ActualURL) {
  ToolsRunWithSink([&](IyXMLValidator& Validator, const Ref<IyXMLErrCluster>& XMLErrCluster) {
    const Ref<IyFileSystemIterator> Iterator = FileSystems()->URLToID(ActualURL)->OpenIterator(u"");
    // The end is tested before the first entry is read, so an empty folder gives no pass at all.
    for (; !Iterator->getIsDone(); Iterator->Next()) {
      const Ref<IyURL> URL = Iterator->getCurrentAttributes()->getURL();
      if (URL->getIsFile()) ToolsRunOneOfMany(Validator, URL, XMLErrCluster);
    }
  });
}

// --- CyTools --------------------------------------------------------------------

namespace {

// Stands in for a transformation tool that is not there: never runs.
class CyToolsAbsentTool final : public CyObject, public virtual IyTool {
 public:
  bool CanRun(const Ref<IyURL>&) override { return false; }
  // Reached only by a caller that skips CanRun; CyTools asks it first, so there the check in
  // XSLTTransformActiveFile fails before this one.
  void Run(const Ref<IyURL>&) override {
    constexpr Integer AssertNoRun = 2;
    RaiseAssertion(ToolsUnit, AssertNoRun);
  }
};

}  // namespace

// Every tool is made here and none of the members is ever null afterwards, so the methods below
// use them without a test. Only the two transformation tools can be replaced later.
CyTools::CyTools()
    : CheckActiveJSONFileTool(New<CyCheckActiveJSONFileTool>()),
      CheckActiveXMLFileTool(New<CyCheckActiveXMLFileTool>()),
      CheckActiveXSLTFileTool(New<CyCheckActiveXSLTFileTool>()),
      ValidateActiveDTDFileTool(New<CyValidateActiveDTDFileTool>()),
      ValidateActiveJSONFileTool(New<CyValidateActiveJSONFileTool>()),
      ValidateActiveXMLFileTool(New<CyValidateActiveXMLFileTool>()),
      ValidateActiveXSLTFileTool(New<CyValidateActiveXSLTFileTool>()),
      ValidateAllFilesTool(New<CyValidateAllFilesTool>()),
      ValidateFileURLTool(New<CyValidateFileURLTool>()),
      ValidateFolderURLTool(New<CyValidateFolderURLTool>()),
      XSLTTransformActiveXMLFileTool(New<CyXSLTTransformActiveXMLFileTool>()),
      XSLTTransformActiveXSLTFileTool(New<CyXSLTTransformActiveXSLTFileTool>()) {}

void CyTools::setXSLTTransformTools(const Ref<IyTool>& XMLFileTool, const Ref<IyTool>& XSLTFileTool) {
  // A null is replaced by a tool that refuses to run, separately for each of the two. Passing null
  // only for XSLTFileTool leaves XML documents transformable and stylesheets not.
  XSLTTransformActiveXMLFileTool = XMLFileTool ? XMLFileTool : New<CyToolsAbsentTool>();
  XSLTTransformActiveXSLTFileTool = XSLTFileTool ? XSLTFileTool : New<CyToolsAbsentTool>();
}

Ref<IyTool> CyTools::CheckTool() {
  const Ref<IyFiletype> F = ToolsActiveFiletype();
  if (!F) return nullptr;
  if (F->getID() == idJSON) return CheckActiveJSONFileTool;
  if (F->getID() == idXML)
    return F->getIDNamespace() == idnXSLTStylesheet ? CheckActiveXSLTFileTool : CheckActiveXMLFileTool;
  // Any other kind has no check: with a DTD active this gives null, and CanCheckActiveFile answers
  // false.
  return nullptr;
}

Ref<IyTool> CyTools::ValidateTool() {
  const Ref<IyFiletype> F = ToolsActiveFiletype();
  if (!F) return nullptr;
  if (F->getID() == idDTD) return ValidateActiveDTDFileTool;
  if (F->getID() == idJSON) return ValidateActiveJSONFileTool;
  if (F->getID() == idXML)
    return F->getIDNamespace() == idnXSLTStylesheet ? ValidateActiveXSLTFileTool : ValidateActiveXMLFileTool;
  return nullptr;
}

Ref<IyTool> CyTools::TransformTool() {
  const Ref<IyFiletype> F = ToolsActiveFiletype();
  if (!F || F->getID() != idXML) return nullptr;
  // A stylesheet is an XML document too, so the namespace decides which of the two tools gets it.
  return F->getIDNamespace() == idnXSLTStylesheet ? XSLTTransformActiveXSLTFileTool : XSLTTransformActiveXMLFileTool;
}

bool CyTools::CanCheckActiveFile() {
  const Ref<IyTool> T = CheckTool();
  // No tool means false. The tools of the active document ignore their argument, so null is
  // enough.
  return T && T->CanRun(nullptr);
}

bool CyTools::CanValidateActiveFile() {
  const Ref<IyTool> T = ValidateTool();
  return T && T->CanRun(nullptr);
}

bool CyTools::CanValidateAllFiles() { return ValidateAllFilesTool->CanRun(nullptr); }

bool CyTools::CanValidateURL(const Ref<IyURL>& ActualURL) {
  if (!ActualURL) return false;
  if (ActualURL->getIsFile()) return ValidateFileURLTool->CanRun(ActualURL);
  if (ActualURL->getIsFolder()) return ValidateFolderURLTool->CanRun(ActualURL);
  // A URL that is neither a file nor a folder cannot be validated; ValidateURL relies on just
  // these two kinds getting through.
  return false;
}

bool CyTools::CanXSLTTransformActiveFile() {
  const Ref<IyTool> T = TransformTool();
  return T && T->CanRun(nullptr);
}

void CyTools::CheckActiveFile() {
  constexpr Integer AssertCanCheck = 3;
  yAssert(CanCheckActiveFile(), ToolsUnit, AssertCanCheck);
  // Picks the tool a second time; it is the one the check above approved as long as the active
  // document is still the same. The validate and transform methods work the same way.
  CheckTool()->Run(nullptr);
}

void CyTools::ValidateActiveFile() {
  constexpr Integer AssertCanValidate = 4;
  yAssert(CanValidateActiveFile(), ToolsUnit, AssertCanValidate);
  ValidateTool()->Run(nullptr);
}

void CyTools::ValidateAllFiles() {
  constexpr Integer AssertCanValidateAll = 5;
  yAssert(CanValidateAllFiles(), ToolsUnit, AssertCanValidateAll);
  ValidateAllFilesTool->Run(nullptr);
}

void CyTools::ValidateURL(const Ref<IyURL>& ActualURL) {
  constexpr Integer AssertCanValidateURL = 6;
  yAssert(CanValidateURL(ActualURL), ToolsUnit, AssertCanValidateURL);
  if (ActualURL->getIsFile()) {
    ValidateFileURLTool->Run(ActualURL);
  } else {
    constexpr Integer AssertFolder = 7;
    // CanValidateURL let only files and folders through, so this fails only if the URL answers
    // differently the second time.
    yAssert(ActualURL->getIsFolder(), ToolsUnit, AssertFolder);
    ValidateFolderURLTool->Run(ActualURL);
  }
}

void CyTools::XSLTTransformActiveFile() {
  constexpr Integer AssertCanTransform = 8;
  yAssert(CanXSLTTransformActiveFile(), ToolsUnit, AssertCanTransform);
  TransformTool()->Run(nullptr);
}

namespace {

// A local static is built on the first call, which makes it independent of the order in which
// other units set up their statics. The reference lets the release function empty the slot.
Ref<CyTools>& ToolsSlot() {
  static Ref<CyTools> Tools;
  return Tools;
}

}  // namespace

// The caller gets a plain reference that does not keep the object alive, so it must not be held
// across ReleaseToolsInstance.
CyTools& ToolsInstance() {
  Ref<CyTools>& Tools = ToolsSlot();
  // After a release the next call makes a new object with the default transformation tools; those
  // given to setXSLTTransformTools before are gone and must be set again.
  if (!Tools) Tools = New<CyTools>();
  return *Tools;
}

// Does nothing when no instance was made, and may be called more than once.
void ReleaseToolsInstance() { ToolsSlot() = nullptr; }
