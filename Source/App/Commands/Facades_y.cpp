/*
 * Implements the object tree through which tool windows reach the application. The root is made
 * once and owns one object for each branch, and these look up their target when an operation runs,
 * not when they are made. A missing target therefore shows only at the call, and the operations
 * answer it differently: moving the focus or showing a window does nothing, opening a URL returns
 * false with a text, and running a snippet throws.
 */
#include "App/Commands/Facades_y.h"

#include "App/Commands/DialogCommands_y.h"
#include "Commands/Command_xI.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ServersDialog_y.h"
#include "Dialogs/SnippetsDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Workbench/WindowIDs_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

// The active document's editor, nil without the command object or a page.
TxEditor* FacadeActiveEditor() {
  const Ref<IxFiles> Files = FilesInstance();
  // The pointer is not owned. The callers here use it at once and look it up again next time,
  // since another page may be active by then.
  return Files != nullptr ? Files->getActive()->getEditor() : nullptr;
}

// The customisation dialogs, shown modally; each answers whether it was
// confirmed (the dialogs write their settings themselves, and Cancel
// restores what they showed).
class CyDialogs final : public CyObject, public virtual IyDialogs {
 public:
  // ShowModal returns once the dialog is closed, so the result is already final; any result other
  // than mrOk counts as not confirmed.
  bool OpenServersDialog(TyModel* ServersModel) override { return GetServersDialog(ServersModel)->ShowModal() == mrOk; }
  bool CanOpenServersDialog() override { return true; }
  bool OpenSnippetsDialog(TyModel* SnippetsModel) override {
    return GetSnippetsDialog(SnippetsModel)->ShowModal() == mrOk;
  }
  bool CanOpenSnippetsDialog() override { return true; }
  bool OpenXPathSettingsDialog() override { return RunXPathEvaluationOptionsDialog(); }
  bool CanOpenXPathSettingsDialog() override { return true; }
};

class CyDocument final : public CyObject, public virtual IyDocument {
 public:
  void SetFocus() override {
    // The lookup stands inside the try as well, so a failure to find the editor is swallowed just
    // like a failure to focus it.
    try {
      if (TxEditor* Editor = FacadeActiveEditor()) Editor->SetFocus();
    } catch (const std::exception&) {
      // No document, or one that cannot take the focus now: nothing to do.
    }
  }
  void ExecuteSnippet(StringView SnippetText) override {
    TxEditor* Editor = FacadeActiveEditor();
    // Unlike SetFocus, this reports a missing editor, so the caller learns that no snippet was
    // run. CanExecuteSnippet answers the same case with false.
    if (Editor == nullptr) throw CyNoDocumentException();
    Editor->Snippet(SnippetText);
  }
  bool CanExecuteSnippet() override {
    TxEditor* Editor = FacadeActiveEditor();
    return Editor != nullptr && Editor->getCanSnippet();
  }
};

class CyDocuments final : public CyObject, public virtual IyDocuments {
 public:
  bool OpenURL(const Ref<IyURL>& URL, String& Error) override {
    const Ref<IxFiles> Files = FilesInstance();
    if (Files == nullptr) {
      Error = NoDocumentIsOpenMessage;
      return false;
    }
    return Files->OpenURL(URL->getToStr(), Error, nullptr);
  }
  // The object holds no document. One that is kept follows the user to whichever page is active at
  // its next call.
  Ref<IyDocument> getActive() override { return New<CyDocument>(); }
};

class CyWindows final : public CyObject, public virtual IyWindows {
 public:
  void ShowOrHide(TyWindowID WindowID) override {
    // Stays null for a value outside the enumeration, which the test after the switch turns into a
    // quiet return.
    const char16_t* GUID = nullptr;
    switch (WindowID) {
      case TyWindowID::widFilesToolWindow:
        GUID = u"{EB4A5871-BB82-4FDA-85D9-96FDB1A4FEBC}";
        break;
      case TyWindowID::widMainToolWindow:
        GUID = u"{2DE6B7D4-995A-4B58-B08E-8FE29ADA0A0E}";
        break;
      case TyWindowID::widSnippetsToolWindow:
        GUID = u"{E5B4967A-874B-4E16-A1AF-5877B4577520}";
        break;
    }
    CyWindowManagerWindows* Windows = WindowManagerRegistry();
    if (GUID == nullptr || Windows == nullptr) return;
    Windows->ShowOrHide(MakeWindowID(GUID));
  }
};

class CyModels final : public CyObject, public virtual IyModels {
 public:
  // Read from the shared record on each call, so pointers set after this facade was made are still
  // seen.
  TyModel* getServers() override { return MainWindowModels().Servers; }
  TyModel* getSnippets() override { return MainWindowModels().Snippets; }
  TyModel* getWorkspace() override { return MainWindowModels().Workspace; }
};

class CyTavrix final : public CyObject, public virtual IyTavrix {
 public:
  Ref<IyDialogs> getDialogs() override { return _Dialogs; }
  Ref<IyDocuments> getDocuments() override { return _Documents; }
  Ref<IyModels> getModels() override { return _Models; }
  Ref<IyWindows> getWindows() override { return _Windows; }

 private:
  // Made together with the root and held as long as it lives, so each getter returns the same
  // object every time.
  Ref<IyDialogs> _Dialogs = New<CyDialogs>();
  Ref<IyDocuments> _Documents = New<CyDocuments>();
  Ref<IyModels> _Models = New<CyModels>();
  Ref<IyWindows> _Windows = New<CyWindows>();
};

}  // namespace

Ref<IyTavrix> GetTavrix() {
  // A local static is initialised on the first call only; later calls share that one tree.
  static const Ref<IyTavrix> Tavrix = New<CyTavrix>();
  return Tavrix;
}

TyMainWindowModels& MainWindowModels() {
  // One record for the whole process, returned by reference so that a write through it is what
  // CyModels reads. It starts with nil pointers.
  static TyMainWindowModels Models;
  return Models;
}
