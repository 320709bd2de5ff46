// A small command object over the editor groups for the tool windows'
// tests and benchmarks: documents are the groups' pages, OpenURLs opens into
// the position's editor window or moves an open document's page there, and
// the calls the windows make of the commands are logged.
#pragma once

#include <string>
#include <vector>

#include "Collections/StringDictionary_y.h"
#include "Collections/StringList_y.h"
#include "Commands/FilesNil_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"

namespace twtest {

// The vector is a static local of an inline function, so the whole program shares one log however
// many source files include this header. Entries pile up in call order until the TyTestCommands
// constructor clears them.
inline std::vector<std::string>& CommandLog() {
  static std::vector<std::string> Log;
  return Log;
}

// Keeps no state beyond the raw page pointer: editor, caption, status and activity are read from
// the page at each call, so they follow whatever the page shows now.
class TyTestFile final : public TxFileNil {
 public:
  explicit TyTestFile(TPageW* Page) : _Page(Page) {}
  void CheckReloadFromURLNeeded() override { CommandLog().push_back("CheckReload"); }
  void UpdateAfterActivation() override { CommandLog().push_back("UpdateAfterActivation"); }
  void UpdateAfterSave() override { CommandLog().push_back("UpdateAfterSave"); }
  void UpdateAfterSaveAs() override { CommandLog().push_back("UpdateAfterSaveAs"); }
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>&) override { return false; }
  // Closing a document means deleting its page. The pointer is not reset, so after Close no method
  // that reads _Page may be called on this object.
  bool Close() override {
    CommandLog().push_back("Close");
    delete _Page;
    return true;
  }
  bool CanClose() override { return true; }
  void Generate(StringView, StringView) override {}
  bool CanGenerate() override { return false; }
  bool getIsActive() override { return _Page->getIsActivePage(); }
  // Only true has an effect. A page stops being the active one when another page is activated, so
  // setIsActive(false) leaves everything as it is.
  void setIsActive(bool Value) override {
    if (Value) _Page->getPageControl()->setActivePage(_Page);
  }
  String getCaptionShortUSER() override { return getEditor() ? getEditor()->getCaptionShortUSER() : String(); }
  TyArrayOfString getStatus() override { return {getCaptionShortUSER()}; }
  TxEditor* getEditor() override { return EditorOnPage(_Page); }
  TyXMLElementNavigator* getXMLElementNavigator() override { return nullptr; }
  TyXMLErrorBar* getXMLErrorBar() override { return nullptr; }
  TPageW* getPage() override { return _Page; }

 private:
  TPageW* _Page;
};

// Holds no document list of its own: count, items and active file come from EditorGroups(), so
// pages added, moved or deleted there show up here at once.
class TyTestFiles final : public TxFilesNil {
 public:
  Ref<IxFile> getActive() override { return EditorGroups()->getActiveFile(); }
  Integer getCount() override { return EditorGroups()->getFileCount(); }
  Ref<IxFile> getFiles(Integer Index) override { return EditorGroups()->getFiles(Index); }
  // Indexes run from 1 to getCount(), both ends included. Untitled documents and pages without an
  // editor are passed over, the text must match exactly, and the first match wins. Index is
  // written only on success.
  bool Find(StringView URL, Integer& Index) override {
    for (Integer I = 1; I <= getCount(); ++I) {
      TxEditor* Editor = getFiles(I)->getEditor();
      if (Editor != nullptr && !Editor->getIsUntitled() && Editor->getURL()->getToStr() == URL) {
        Index = I;
        return true;
      }
    }
    return false;
  }
  bool getIsXMLElementNavigatorVisible() override { return Options.IsXMLElementNavigatorVisible; }
  bool getIsXMLErrorBarVisible() override { return Options.IsXMLErrorBarVisible; }
  void BeginNoAutomaticValidation(bool& Saved) override { Saved = false; }
  void EndNoAutomaticValidation(bool) override {}
  bool LoadOrReloadBufferedInputStream(StringView, bool, const Ref<IyBufferedInputStream>&,
                                       const Ref<IyFiletype>&) override {
    return false;
  }
  // Records the request and reports success without opening a page; a test that needs real pages
  // goes through OpenURLs.
  bool OpenURL(StringView URL, TyXMLErrSeverity, bool, const Ref<IyGUID>&, bool, bool, String&) override {
    CommandLog().push_back("OpenURL " + ToUTF8(URL));
    return true;
  }
  // Opens or moves each URL at the position, which then moves behind it.
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& Position, const TyArrayOfString& URLs) override {
    TPageControlW* Target = Position->getPageControlW();
    TyEditorToolWindow* Window = EditorToolWindowOf(Target);
    // At is the index for the next page; -1 stands for appending at the end.
    Integer At = Position->getPageIndex_LOCAL_()->getPRAXO();
    bool Any = false;
    // Every path through the loop, a failed load included, reaches EndBulkUpdate below, which
    // keeps the pair balanced.
    Target->BeginBulkUpdate();
    for (const String& URL : URLs) {
      Integer Index = -1;
      TPageW* Page = nullptr;
      if (Find(URL, Index)) {
        Page = getFiles(Index)->getPage();
        // An open document is moved, not loaded a second time, so its page and editor survive.
        // This also applies to a URL listed twice: the second occurrence finds the page made by
        // the first.
        Target->MovePage(Page, New<CyPageIndex_LOCAL_>(At));
      } else {
        String Error;
        // The count before loading is the index an appended page receives: with three pages and At
        // == -1 the new page is getPages(3).
        const Integer Before = Target->getPageCount();
        if (!Window->LoadURL(At, URL, Options, Error, nullptr)) {
          // A failed URL leaves its message in Errors and At unchanged, so the next URL takes the
          // place it would have had.
          Errors.push_back(Error);
          continue;
        }
        Page = Target->getPages(At == -1 ? Before : At);
      }
      Any = true;
      // Read back from the page because a move can shift indexes and -1 is no real index.
      // Appending to three pages gives index 3, so At becomes 4 and the next URL lands right
      // behind.
      At = Page->getPageIndex() + 1;
    }
    Target->EndBulkUpdate();
    // True as soon as one URL was opened or moved, even if others failed; false for an empty list.
    return Any;
  }
  // This list counts from 0, unlike getFiles, which counts from 1.
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& Position, const Ref<IyFastObjectList<IyURL>>& URLs) override {
    TyArrayOfString Texts;
    for (Integer I = 0; I < URLs->getCount(); ++I) Texts.push_back(URLs->getItems(I)->getToStr());
    return OpenURLs(Position, Texts);
  }
  void ValidateURL(const Ref<IyURL>&) override {}
  // Hands the caller's own error object back as the improved one and leaves the GUID argument
  // untouched.
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool, Ref<IyGUID>&, Ref<IyXMLErr>& Improved) override {
    Improved = XMLErr;
  }
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) override {}
  void DestroyAllMarkers(StringView URL) override { CommandLog().push_back("DestroyAllMarkers " + ToUTF8(URL)); }
  Ref<IyStringDictionary> GetXMLScenarios() override { return XMLScenarios; }
  Ref<IyStringDictionary> GetXSLTScenarios() override { return XSLTScenarios; }
  void UpdateXMLScenarios(StringView, StringView) override { CommandLog().push_back("UpdateXMLScenarios"); }
  void UpdateXSLTScenarios(StringView, StringView) override { CommandLog().push_back("UpdateXSLTScenarios"); }
  // The setters only store the handlers; they are public fields, so a test can call them itself to
  // play the command.
  void setOnOpen(TxFilesFiletypeEvent E) override { OnOpen = std::move(E); }
  void setOnOpenWithTemplate(TxFilesFiletypeEvent E) override { OnOpenWithTemplate = std::move(E); }
  void setOnOpenZip(TxFilesURLEvent E) override { OnOpenZip = std::move(E); }
  void setOnReopen(TxFilesGUIDFiletypeEvent E) override { OnReopen = std::move(E); }
  void setOnSave(TxFilesGUIDFiletypeEvent E) override { OnSave = std::move(E); }
  void setOnClose(TxFilesFiletypeEvent E) override { OnClose = std::move(E); }
  void setOnSaveAs(TxFilesSaveAsEvent E) override { OnSaveAs = std::move(E); }

  static std::string ToUTF8(StringView Text) {
    std::string Out;
    for (char16_t C : Text) Out += C < 0x80 ? static_cast<char>(C) : '?';
    return Out;
  }

  // Read by the two visibility getters and passed to LoadURL, so a change made by a test affects
  // pages loaded afterwards.
  TyEditorPageOptions Options;
  // Collects across calls of OpenURLs and is not cleared in between.
  std::vector<String> Errors;
  Ref<IyStringDictionary> XMLScenarios = New<CyStringDictionary>(New<CyStringList>(2), 0);
  Ref<IyStringDictionary> XSLTScenarios = New<CyStringDictionary>(New<CyStringList>(2), 0);
  TxFilesFiletypeEvent OnOpen, OnOpenWithTemplate, OnClose;
  TxFilesURLEvent OnOpenZip;
  TxFilesGUIDFiletypeEvent OnReopen, OnSave;
  TxFilesSaveAsEvent OnSaveAs;
};

// Installs a test command object and its page factory; the destructor
// withdraws both.
struct TyTestCommands {
  // Initialised before the constructor body runs, so a live object is there to install. It stays
  // reachable for the test to set options and read errors.
  Ref<TyTestFiles> Files = New<TyTestFiles>();
  TyTestCommands() {
    SetFilesInstance(Files);
    SetFileFactory([](const Ref<IxFiles>&, TPageW* Page) -> Ref<IxFile> { return New<TyTestFile>(Page); });
    CommandLog().clear();
  }
  ~TyTestCommands() {
    SetFileFactory(nullptr);
    SetFilesInstance(nullptr);
  }
};

// A synchronisation manager that logs the calls of the windows and groups.
class TyLogSyncManager final : public CyObject, public virtual IySyncManager, public virtual IySyncManager30 {
 public:
  void OpenEditor(StringView GUID) override { Calls.push_back(u"OpenEditor " + String(GUID)); }
  void CloseEditor(StringView GUID) override { Calls.push_back(u"CloseEditor " + String(GUID)); }
  void ShowEditor(StringView GUID) override { Calls.push_back(u"ShowEditor " + String(GUID)); }
  void HideEditor(StringView GUID) override { Calls.push_back(u"HideEditor " + String(GUID)); }
  void StartSynchronizing(bool) override { Calls.push_back(u"StartSynchronizing"); }
  // Reports that synchronisation was not running, whatever StartSynchronizing calls came before;
  // the two are logged but not linked.
  void StopSynchronizing(bool& ActualSync) override {
    ActualSync = false;
    Calls.push_back(u"StopSynchronizing");
  }
  String getActivePageGUID() override { return {}; }
  // Like the getters below, returns a new do-nothing control at each call instead of null, so
  // callers can use the result but must not compare identities.
  Ref<IySyncControl> getActiveEditor() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLElementInspector() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLElementNavigator() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLEntitiesInspector() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLModelInspector() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLOutline() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXPathEvaluator() override { return New<CySyncControlNIL>(); }
  // The suffix 30 tells these overloads from those taking a GUID; the file type itself is not
  // logged.
  void OpenEditor(const Ref<IyFiletype>&) override { Calls.push_back(u"OpenEditor30"); }
  void CloseEditor(const Ref<IyFiletype>&) override { Calls.push_back(u"CloseEditor30"); }
  void SaveAsEditor(const Ref<IyFiletype>&) override { Calls.push_back(u"SaveAsEditor30"); }
  void StartSynchronization(TxEditor*, TyXMLErrorBar*) override {}
  void StopSynchronization() override {}

  // Belongs to this object, apart from CommandLog(), so the order between entries of the two logs
  // cannot be told.
  std::vector<String> Calls;
};

}  // namespace twtest
