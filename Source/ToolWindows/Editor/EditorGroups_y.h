// The editor groups: the registry of the editor windows' tab controls. Each
// editor tool window registers its tab control when it is created; each tab
// control with its pages is one group. The manager numbers the open
// documents across all groups (1 … N: groups in order, pages in page order;
// -1 for none), knows the active group (the one that receives new
// documents and whose active page is the active document), and shows or
// merges groups for the View menu's "1/2/3 Editors".
//
// Group k is the tab control of editor window k, told by the window's id
// (the three editor window GUIDs below), whatever the order in which the
// layout created the windows; windows of other ids follow in registration
// order. The visible groups are the leading ones whose window is visible.
//
// The manager keeps no documents: the numbering holds one command object
// per page (`MakeFile` of the command layer), rebuilt lazily after each
// invalidation. `FileNil()` stands wherever no document matches.
//
// Merging moves the source's pages themselves into the target, in order,
// behind the target's pages: pages that share a URL (texts loaded without a
// file) move like the others and nothing stays in the hidden group.
//
// Unregistering the active tab control hands the activity to the first
// group left (none when none is left), so a destroyed control is never
// used. `ActivatePageControlForPage` and `ActivateAndFocusPage` do nothing
// for numbers outside 1 … count. A count other than 1, 2 or 3, or a current
// visible count outside 1 … 3, raises the assertion failure.
//
// Showing a page, hiding it and changing the active group tell the view
// synchronisation manager (ShowEditor/HideEditor with the page's GUID).
// Main thread only; the busy counters guard against re-entry.
#pragma once

#include <vector>

#include "Collections/Fast/FastList_y.h"
#include "Commands/Command_xI.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "IO/URL_y.h"
#include "Sync/SyncManager_y.h"
#include "Workbench/WindowIDs_y.h"

class TyEditorToolWindow;

// The window ids of the three editor windows and their window group.
inline constexpr const char16_t* EditorWindow1GUID = u"{05F363E5-CDB8-4805-8A45-A8313BE9D9F1}";
inline constexpr const char16_t* EditorWindow2GUID = u"{14F05FD8-7CA6-4C41-993A-9E3C42A906BE}";
inline constexpr const char16_t* EditorWindow3GUID = u"{D73338A1-614D-4449-8322-D6F421B6D590}";
inline constexpr const char16_t* EditorWindowGroupGUID = u"{F56B7022-BE19-4E35-A7FC-2DF359220564}";

// One group: a throw-away view over one tab control.
struct IyKOLVOFileGroup : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{AD10A213-911B-470A-A99F-B15C61E5E052}");
  virtual TPageControlW* getPageControl() = 0;
  // The URLs of the pages' editors in page order; untitled ones left out
  // when MustBeTitled. Pages without an editor are skipped.
  virtual Ref<IyFastObjectList<IyURL>> getURLs(bool MustBeTitled) = 0;
};
Y_REGISTER_INTERFACE(IyKOLVOFileGroup);

class CyKOLVOFileGroup final : public CyObject, public virtual IyKOLVOFileGroup {
 public:
  explicit CyKOLVOFileGroup(TPageControlW* PageControl) : _PageControl(PageControl) {}
  TPageControlW* getPageControl() override { return _PageControl; }
  Ref<IyFastObjectList<IyURL>> getURLs(bool MustBeTitled) override;

 private:
  TPageControlW* _PageControl;
};

struct IyKOLVO : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{45E5FEC9-1A5B-4F02-A104-5CF9D4200C8C}");
  // Gives the tab control the keyboard focus; focus tracking then makes it
  // the active group.
  virtual void HACK1__FOCUS_PG__(TPageControlW* PageControl) = 0;
  // With FocusEditor as above, else only makes it the active group.
  virtual void
  HACK1c_MOET_REKENING_HOUDEN_MET_FOCUS_EDITORs__DE_AANROEPER_MOET_ZEKER_WETEN_DAT_GEWENSTE_EDITOR_AL_ACTIVE_IS_(
      TPageControlW* PageControl, bool FocusEditor) = 0;
  // The number of the document on Page, -1 when no group holds it.
  virtual Integer HACK2__GET_INDEX__(TPageW* Page) = 0;
  virtual void ActivatePageControlForPage(Integer PageIndex_GLOBAL_) = 0;
  virtual void ActivateAndFocusPage(Integer PageIndex_GLOBAL_) = 0;
  virtual Integer HACK4a__PAGECONTROL_COUNT__() = 0;
  virtual TyEditorToolWindow* HACK4b__GET_EDITOR_TOOL_WINDOW__(Integer Index) = 0;
  virtual void RegisterPageControl(TPageControlW* PageControl) = 0;
  virtual void UnregisterPageControl(TPageControlW* PageControl) = 0;
  virtual void ChangeVisibleFileGroups(Integer NewVisibleFileGroupCount) = 0;
  virtual void Invalidate() = 0;
  virtual void Update() = 0;
  virtual void BeginNoUpdate() = 0;
  virtual void EndNoUpdate() = 0;
  virtual void BeginNoLayout() = 0;
  virtual void EndNoLayout() = 0;
  virtual void BeginNoPaint() = 0;
  virtual void EndNoPaint() = 0;
  virtual TyEditorToolWindow* getActiveEditorToolWindow() = 0;
  virtual TPageControlW* getActivePageControl() = 0;
  virtual void setActivePageControl(TPageControlW* ActivePageControl) = 0;
  virtual Ref<IxFile> getActiveFile() = 0;
  virtual Integer getActivePageIndex() = 0;
  virtual Integer getFileCount() = 0;
  // Document Index (1 … count), FileNil() outside that range.
  virtual Ref<IxFile> getFiles(Integer Index) = 0;
  virtual Integer getPageControlCount() = 0;
  virtual TPageControlW* getPageControls(Integer Index) = 0;
  virtual Integer getFileGroupCount() = 0;
  virtual Ref<IyKOLVOFileGroup> getFileGroups(Integer Index) = 0;
  virtual Integer getVisibleFileGroupCount() = 0;
  virtual Ref<IyKOLVOFileGroup> getVisibleFileGroups(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyKOLVO);

class CyKOLVO final : public CyObject, public virtual IyKOLVO {
 public:
  CyKOLVO();
  ~CyKOLVO() override;

  void HACK1__FOCUS_PG__(TPageControlW* PageControl) override;
  void HACK1c_MOET_REKENING_HOUDEN_MET_FOCUS_EDITORs__DE_AANROEPER_MOET_ZEKER_WETEN_DAT_GEWENSTE_EDITOR_AL_ACTIVE_IS_(
      TPageControlW* PageControl, bool FocusEditor) override;
  Integer HACK2__GET_INDEX__(TPageW* Page) override;
  void ActivatePageControlForPage(Integer PageIndex_GLOBAL_) override;
  void ActivateAndFocusPage(Integer PageIndex_GLOBAL_) override;
  Integer HACK4a__PAGECONTROL_COUNT__() override { return getPageControlCount(); }
  TyEditorToolWindow* HACK4b__GET_EDITOR_TOOL_WINDOW__(Integer Index) override;
  void RegisterPageControl(TPageControlW* PageControl) override;
  void UnregisterPageControl(TPageControlW* PageControl) override;
  void ChangeVisibleFileGroups(Integer NewVisibleFileGroupCount) override;
  void Invalidate() override;
  void Update() override;
  void BeginNoUpdate() override;
  void EndNoUpdate() override;
  void BeginNoLayout() override;
  void EndNoLayout() override;
  void BeginNoPaint() override;
  void EndNoPaint() override;
  TyEditorToolWindow* getActiveEditorToolWindow() override;
  TPageControlW* getActivePageControl() override { return _ActivePageControl; }
  void setActivePageControl(TPageControlW* ActivePageControl) override;
  Ref<IxFile> getActiveFile() override;
  Integer getActivePageIndex() override;
  Integer getFileCount() override;
  Ref<IxFile> getFiles(Integer Index) override;
  Integer getPageControlCount() override;
  TPageControlW* getPageControls(Integer Index) override;
  Integer getFileGroupCount() override { return getPageControlCount(); }
  Ref<IyKOLVOFileGroup> getFileGroups(Integer Index) override;
  Integer getVisibleFileGroupCount() override;
  Ref<IyKOLVOFileGroup> getVisibleFileGroups(Integer Index) override { return getFileGroups(Index); }

  // The view synchronisation manager told about shown and hidden pages
  // (the process-wide one unless set; tests give their own).
  void setSyncManager(Ref<IySyncManager> SyncManager) { _SyncManager = std::move(SyncManager); }
  Ref<IySyncManager> getSyncManager();
  // How windows of groups 2 and 3 are shown and hidden (the window
  // registry's Show with focus and Hide unless set).
  std::function<void(const Ref<IyWindowManagerWindowID>& WindowID, bool Show)> ShowOrHideWindow;
  // Called after each renumbering of the documents (the command layer
  // follows the open documents' texts with it).
  std::function<void()> OnFilesUpdated;

 private:
  // Puts the registered tab controls in group order (by editor window id).
  void Order();
  void Merge(Integer From, Integer To);
  void ShowGroupWindow(StringView GUID, bool Show);

  TPageControlW* _ActivePageControl = nullptr;
  Integer _BusyNoUpdate = 0;
  Integer _BusyUpdate = 0;
  Ref<IxFile> _FileNil;
  std::vector<Ref<IxFile>> _Files;
  Ref<IxFile> _FilesActive;
  Integer _FilesActivePageIndex = -1;
  Integer _FilesCount = -1;
  std::vector<TPageControlW*> _FilesPageControl;
  bool _FilesValid = false;
  std::vector<TPageControlW*> _PageControls;
  Ref<IySyncManager> _SyncManager;
};

// The process-wide manager, made on first use.
Ref<CyKOLVO> EditorGroups();
// Drops the process-wide manager (shut-down, tests); the next use makes a
// new one.
void ReleaseEditorGroups();
// The editor tool window that holds a tab control (nil for none).
TyEditorToolWindow* EditorToolWindowOf(TWinControl* Control);
