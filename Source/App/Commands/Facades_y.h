// The object-model facades: a tree of small objects rooted in `GetTavrix()`
// through which the tool windows reach dialogs, the active document, the
// documents, the main window's settings models and the showing of windows,
// without depending on the main window or on `TxFiles`. Every facade is
// stateless: each operation forwards to the published application command
// object (`FilesInstance()`), to the window manager or to the main window's
// models, at the time it runs. Obtain the facades through the typed
// getters only: `IyDocument` and `IyDocuments` share one interface
// identifier, and so do `IyModels` and `IyWindows`.
//
// Main thread only.
#pragma once

#include "IO/URL_y.h"
#include "System/Object_xI.h"
#include "System/Types_y.h"

class TyModel;

struct IyDialogs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B4822CA6-153D-4AE0-9524-B53DAB118024}");
  virtual bool OpenServersDialog(TyModel* ServersModel) = 0;
  virtual bool CanOpenServersDialog() = 0;
  virtual bool OpenSnippetsDialog(TyModel* SnippetsModel) = 0;
  virtual bool CanOpenSnippetsDialog() = 0;
  virtual bool OpenXPathSettingsDialog() = 0;
  virtual bool CanOpenXPathSettingsDialog() = 0;
};

// The active document, whichever it is when an operation runs.
struct IyDocument : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4D7CAA2-148A-4D85-A3DB-80BE5DFB5052}");
  // The keyboard focus to the active document's editor; nothing (and no
  // exception) without one.
  virtual void SetFocus() = 0;
  virtual void ExecuteSnippet(StringView SnippetText) = 0;
  virtual bool CanExecuteSnippet() = 0;
};

struct IyDocuments : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4D7CAA2-148A-4D85-A3DB-80BE5DFB5052}");
  // Opens or activates the URL; false with Error.
  virtual bool OpenURL(const Ref<IyURL>& URL, String& Error) = 0;
  // A new facade object on every call.
  virtual Ref<IyDocument> getActive() = 0;
};

enum class TyWindowID : uint8_t { widFilesToolWindow, widMainToolWindow, widSnippetsToolWindow };

struct IyWindows : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{81A8A05F-2808-4781-AAA4-0CE11C2C8492}");
  // Hides the window when it exists and is visible, else shows it with the
  // focus.
  virtual void ShowOrHide(TyWindowID WindowID) = 0;
};

// The main window's settings models; nil while there is no main window.
struct IyModels : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{81A8A05F-2808-4781-AAA4-0CE11C2C8492}");
  virtual TyModel* getServers() = 0;
  virtual TyModel* getSnippets() = 0;
  virtual TyModel* getWorkspace() = 0;
};

struct IyTavrix : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D4065703-C79F-4243-9564-9822A19BD813}");
  virtual Ref<IyDialogs> getDialogs() = 0;
  virtual Ref<IyDocuments> getDocuments() = 0;
  virtual Ref<IyModels> getModels() = 0;
  virtual Ref<IyWindows> getWindows() = 0;
};

// The process-wide root, made on the first call.
Ref<IyTavrix> GetTavrix();

// The main window's settings models the models facade hands out; the main
// window sets them when it has read its settings.
struct TyMainWindowModels {
  TyModel* Servers = nullptr;
  TyModel* Snippets = nullptr;
  TyModel* Workspace = nullptr;
};
TyMainWindowModels& MainWindowModels();
