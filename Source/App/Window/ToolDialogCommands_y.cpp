#include "App/Window/ToolDialogCommands_y.h"

#include "App/Window/DocumentWindow_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SchemaViewer_y.h"
#include "Dialogs/XMLCatalogsDialog_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/Folders_y.h"
#include "Settings/Settings_y.h"
#include "Sync/ToolsDialogs_y.h"
#include "System/ResourceStrings_y.h"
#include "Windows/Command_xI.h"
#include "Windows/MessageBoxes_y.h"
#include "XMLProcessor/XMLCatalog_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

// One document window as an open document.
class TyWindowFile final : public TxObject, public virtual IxFile {
 public:
  TyWindowFile(TyDocumentWindow* Window, bool Active) : _Window(Window), _Active(Active) {}
  void CheckReloadFromURLNeeded() override {}
  void UpdateAfterActivation() override {}
  void UpdateAfterSave() override {}
  void UpdateAfterSaveAs() override {}
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>&) override { return false; }
  bool Close() override { return false; }
  bool CanClose() override { return false; }
  void Generate(StringView, StringView) override {}
  bool CanGenerate() override { return false; }
  bool getIsActive() override { return _Active; }
  void setIsActive(bool) override {}
  String getCaptionShortUSER() override { return _Window->Editor().getCaptionShortUSER(); }
  TyArrayOfString getStatus() override { return {}; }
  TxEditor* getEditor() override { return &_Window->Editor(); }
  TyXMLElementNavigator* getXMLElementNavigator() override { return nullptr; }
  TyXMLErrorBar* getXMLErrorBar() override { return nullptr; }
  TPageW* getPage() override { return nullptr; }

 private:
  TyDocumentWindow* _Window;
  bool _Active;
};

// The document windows as the open documents, Active the active one; what
// the dialogs ask of them: the list, the active document, opening a URL.
class TyWindowFiles final : public TxObject, public virtual IxFiles {
 public:
  TyWindowFiles(TyDocumentWindows& Windows, TyDocumentWindow* Active) : _Windows(Windows), _Active(Active) {}
  Ref<IxFile> getActive() override { return _Active ? Ref<IxFile>(New<TyWindowFile>(_Active, true)) : FileNil(); }
  Integer getCount() override { return _Windows.getCount(); }
  Ref<IxFile> getFiles(Integer Index) override {
    if (Index < 1 || Index > _Windows.getCount()) return FileNil();
    TyDocumentWindow* W = _Windows.getWindow(Index - 1);
    return New<TyWindowFile>(W, W == _Active);
  }
  bool Find(StringView URL, Integer& Index) override {
    for (Integer I = 0; I < _Windows.getCount(); ++I) {
      TxEditor& E = _Windows.getWindow(I)->Editor();
      if (!E.getIsUntitled() && E.getURL()->getToStr() == URL) {
        Index = I + 1;
        return true;
      }
    }
    return false;
  }
  bool getIsXMLElementNavigatorVisible() override { return false; }
  bool getIsXMLErrorBarVisible() override { return false; }
  void BeginNoAutomaticValidation(bool& Saved) override { Saved = false; }
  void EndNoAutomaticValidation(bool) override {}
  bool LoadOrReloadBufferedInputStream(StringView, bool, const Ref<IyBufferedInputStream>&,
                                       const Ref<IyFiletype>&) override {
    return false;
  }
  bool OpenURL(StringView URL, TyXMLErrSeverity, bool, const Ref<IyGUID>&, bool, bool, String& Error) override {
    try {
      const Ref<IyURL> U = New<CyURL>(URL);
      if (TyDocumentWindow* W = _Windows.FindWindow(U)) {
        W->Show();
        return true;
      }
      if (_Windows.Open({U}, ReadEditorDefaults()) > 0) return true;
      Error = FormatText(LoadResText(u"\"%s\" cannot be opened."), {String(URL)});
    } catch (const std::exception& E) {
      Error = ExceptionMessageW(E);
    }
    return false;
  }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const Ref<IyFastObjectList<IyURL>>&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const TyArrayOfString&) override { return false; }
  void ValidateURL(const Ref<IyURL>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) override {}
  void DestroyAllMarkers(StringView) override {}
  Ref<IyStringDictionary> GetXMLScenarios() override { return nullptr; }
  Ref<IyStringDictionary> GetXSLTScenarios() override { return nullptr; }
  void UpdateXMLScenarios(StringView, StringView) override {}
  void UpdateXSLTScenarios(StringView, StringView) override {}
  void setOnOpen(TxFilesFiletypeEvent) override {}
  void setOnOpenWithTemplate(TxFilesFiletypeEvent) override {}
  void setOnOpenZip(TxFilesURLEvent) override {}
  void setOnReopen(TxFilesGUIDFiletypeEvent) override {}
  void setOnSave(TxFilesGUIDFiletypeEvent) override {}
  void setOnClose(TxFilesFiletypeEvent) override {}
  void setOnSaveAs(TxFilesSaveAsEvent) override {}

 private:
  TyDocumentWindows& _Windows;
  TyDocumentWindow* _Active;
};

// The windows stand in as the open documents while the scope lives; an
// installed command object (the main window's) is left as it is.
class TyWindowFilesScope {
 public:
  TyWindowFilesScope(TyDocumentWindows& Windows, TyDocumentWindow* Active) : _Installed(!FilesInstance()) {
    if (_Installed) SetFilesInstance(New<TyWindowFiles>(Windows, Active));
  }
  ~TyWindowFilesScope() {
    if (_Installed) SetFilesInstance(nullptr);
  }
  TyWindowFilesScope(const TyWindowFilesScope&) = delete;
  TyWindowFilesScope& operator=(const TyWindowFilesScope&) = delete;

 private:
  bool _Installed;
};

}  // namespace

void ApplyXMLCatalogs() {
  const Ref<IXMLDOMNode> Node = GetSettings()->Open(u"XMLCatalogs.xml", false)->Open(u"/VX:xml_catalogs");
  std::vector<String> URLs;
  const Ref<IXMLDOMNode> Use = Node->selectSingleNode(u"VX:enabled");
  if (Use && Use->Get_text() == u"true") {
    const Ref<IXMLDOMNodeList> Rows = Node->selectNodes(u"VX:xml_catalogs/VX:xml_catalog");
    for (Integer I = 0; I < Rows->Get_length(); ++I) {
      const Ref<IXMLDOMNode> Row = Rows->Get_item(I);
      const Ref<IXMLDOMNode> Enabled = Row->selectSingleNode(u"VX:enabled");
      const Ref<IXMLDOMNode> Location = Row->selectSingleNode(u"VX:location");
      if (!Enabled || Enabled->Get_text() != u"true" || !Location) continue;
      const String URL = PathOrURLToURL(ExpandMacros(Location->Get_text()));
      if (!URL.empty()) URLs.push_back(URL);
    }
  }
  ReloadXMLCatalogInstance(URLs);
}

bool CustomizeXMLCatalogs(TyDocumentWindows& Windows) {
  const TyWindowFilesScope Scope(Windows, Windows.getActiveWindow());
  TyXMLCatalogsDialog* D = GetXMLCatalogsDialog(nullptr, nullptr, nullptr);
  if (D->ShowModal() != mrOk) return false;
  GetSettings()->Open(u"XMLCatalogs.xml", false)->Save(false, nullptr);
  ApplyXMLCatalogs();
  return true;
}

bool SetupXSLTransformation(TyDocumentWindows& Windows, TyDocumentWindow* Active) {
  const TyWindowFilesScope Scope(Windows, Active);
  const Ref<IyToolsDialogs> Tools = ToolsDialogsInstance();
  if (!Tools->CanSetupXSLTTransformation()) {
    MessageBoxOK(LoadResText(u"Only a saved XML document can be set up for an XSLT transformation."), tmbInformation);
    return false;
  }
  Tools->SetupXSLTTransformation();
  // "Scenarios.xml" belongs to the project: the project's files are written.
  GetSettings()->SaveAll(true);
  return true;
}

bool OpenSchemaViewer(TyDocumentWindows& Windows, TyDocumentWindow* Active) {
  if (!Active) return false;
  const TyWindowFilesScope Scope(Windows, Active);
  const Ref<IyFiletype> Filetype = Active->Editor().getMarkupDocument()->getFiletype();
  // Asked for by name, the command has no enabled state to keep cheap: a
  // syntax that is not built yet is built now.
  const Ref<IxXMLSyntax> Syntax =
      Filetype ? GetTVX33ToTVX66SyntaxManager()->OpenXMLSyntax_smBuildIfNeeded_False(Filetype) : nullptr;
  if (!Syntax || !Syntax->getIsValid()) {
    MessageBoxOK(LoadResText(u"The document has no schema to view."), tmbInformation);
    return false;
  }
  const Ref<IyXMLSyntaxItem> Schema =
      CreateXMLSyntaxItem(Syntax->getGlobalElements(), New<CyXMLPrefixMappings>(), Syntax);
  TySchemaViewer* V = GetSchemaViewer(nullptr, Schema);
  V->setFiletype(Filetype);
  V->ShowModal();
  return true;
}
