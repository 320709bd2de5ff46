/*
 * Sorts the registered page controls by editor window and gives the pages of all of them one
 * common numbering from 1, with the file and the page control of each number. The numbering is a
 * cache: Invalidate drops it, and Update, which the file getters call first, rebuilds it on
 * demand. Changes to the set of controls or to the active one run between BeginNoUpdate and
 * EndNoUpdate, where a rebuild raises an assertion; the end of the bracket invalidates the
 * numbering. The active control determines the active file, and a switch also tells the sync
 * manager which editor is hidden and which is shown.
 */
#include "ToolWindows/Editor/EditorGroups_y.h"

#include <algorithm>

#include "Controls/NoFlicker_y.h"
#include "Editor/Editor_xT.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"

namespace {

Ref<CyKOLVO> GEditorGroups;

// The group number a window id asks for: 1 … 3 for the editor windows,
// 4 for any other (those follow in registration order).
Integer GroupRank(TPageControlW* PageControl) {
  TyEditorToolWindow* Window = EditorToolWindowOf(PageControl);
  if (Window == nullptr) return 4;
  const Ref<IyWindowManagerWindowID> ID = Window->getWindowID();
  if (ID == nullptr) return 4;
  const char16_t* GUIDs[] = {EditorWindow1GUID, EditorWindow2GUID, EditorWindow3GUID};
  for (Integer I = 0; I < 3; ++I) {
    if (SameID(ID, MakeWindowID(GUIDs[I]))) return I + 1;
  }
  return 4;
}

// A page control outside any editor tool window counts as hidden, so it ends the run that
// getVisibleFileGroupCount counts.
bool IsWindowVisible(TPageControlW* PageControl) {
  TyEditorToolWindow* Window = EditorToolWindowOf(PageControl);
  return Window != nullptr && Window->Visible();
}

}  // namespace

TyEditorToolWindow* EditorToolWindowOf(TWinControl* Control) {
  for (TWinControl* C = Control; C != nullptr; C = C->Parent()) {
    if (auto* Window = dynamic_cast<TyEditorToolWindow*>(C)) return Window;
  }
  return nullptr;
}

Ref<IyFastObjectList<IyURL>> CyKOLVOFileGroup::getURLs(bool MustBeTitled) {
  Ref<IyFastObjectList<IyURL>> URLs = New<CyFastObjectList<IyURL>>();
  for (Integer I = 0; I < _PageControl->getPageCount(); ++I) {
    TxEditor* Editor = EditorOnPage(_PageControl->getPages(I));
    // Skipped pages leave no gap, so a position in the list is not a page index.
    if (Editor == nullptr || (MustBeTitled && Editor->getIsUntitled())) continue;
    URLs->InsertAtEnd(Editor->getURL());
  }
  return URLs;
}

// Members are initialised in the order the class declares them, so _FileNil must be declared
// before _FilesActive, which copies it. "No active file" is this object and not null: Update and
// Invalidate call _FilesActive without a null check.
CyKOLVO::CyKOLVO() : _FileNil(FileNil()), _FilesActive(_FileNil) {}

CyKOLVO::~CyKOLVO() = default;

Ref<IySyncManager> CyKOLVO::getSyncManager() {
  if (_SyncManager == nullptr) _SyncManager = SyncManagerInstance();
  return _SyncManager;
}

void CyKOLVO::Order() {
  // The sort must be stable, because all windows other than the three known ones share rank 4 and
  // keep their registration order only that way. Registered as window 2, other, window 1, the
  // controls end up as window 1, window 2, other.
  std::stable_sort(_PageControls.begin(), _PageControls.end(),
                   [](TPageControlW* A, TPageControlW* B) { return GroupRank(A) < GroupRank(B); });
}

void CyKOLVO::HACK1__FOCUS_PG__(TPageControlW* PageControl) {
  if (PageControl != nullptr) PageControl->SetFocus();
}

void CyKOLVO::
    HACK1c_MOET_REKENING_HOUDEN_MET_FOCUS_EDITORs__DE_AANROEPER_MOET_ZEKER_WETEN_DAT_GEWENSTE_EDITOR_AL_ACTIVE_IS_(
        TPageControlW* PageControl, bool FocusEditor) {
  // With FocusEditor the active group is not set here, only the focus is moved; the caller must
  // know that the wanted editor is already the active one.
  if (FocusEditor) {
    HACK1__FOCUS_PG__(PageControl);
  } else {
    setActivePageControl(PageControl);
  }
}

Integer CyKOLVO::HACK2__GET_INDEX__(TPageW* Page) {
  Update();
  if (Page == nullptr) return -1;
  Integer Base = 0;
  for (TPageControlW* PageControl : _PageControls) {
    // The number is computed from the controls themselves: with 2 pages in the first group, the
    // page at index 1 of the second gets 2 + 1 + 1 = 4. A page whose control is not registered
    // gives -1, as null does.
    if (Page->getPageControl() == PageControl) return Base + Page->getPageIndex() + 1;
    Base += PageControl->getPageCount();
  }
  return -1;
}

void CyKOLVO::ActivatePageControlForPage(Integer PageIndex_GLOBAL_) {
  // A stale numbering may name pages that are gone: rebuild it first.
  Update();
  if (PageIndex_GLOBAL_ < 1 || PageIndex_GLOBAL_ > _FilesCount) return;
  setActivePageControl(_FilesPageControl[static_cast<size_t>(PageIndex_GLOBAL_ - 1)]);
}

void CyKOLVO::ActivateAndFocusPage(Integer PageIndex_GLOBAL_) {
  Update();
  if (PageIndex_GLOBAL_ < 1 || PageIndex_GLOBAL_ > _FilesCount) return;
  // Held in a reference of its own, because a rebuild set off by the focus change would replace
  // the entries of _Files.
  const Ref<IxFile> File = _Files[static_cast<size_t>(PageIndex_GLOBAL_ - 1)];
  HACK1__FOCUS_PG__(_FilesPageControl[static_cast<size_t>(PageIndex_GLOBAL_ - 1)]);
  File->setIsActive(true);
}

TyEditorToolWindow* CyKOLVO::HACK4b__GET_EDITOR_TOOL_WINDOW__(Integer Index) {
  return EditorToolWindowOf(getPageControls(Index));
}

void CyKOLVO::RegisterPageControl(TPageControlW* PageControl) {
  BeginNoUpdate();
  _PageControls.push_back(PageControl);
  const bool First = _ActivePageControl == nullptr;
  // The first control registered becomes the active one whatever its rank, and stays so until a
  // switch or its removal.
  if (First) _ActivePageControl = PageControl;
  EndNoUpdate();
  // Done after the bracket has ended, so that a getter called in response can rebuild the
  // numbering instead of raising the assertion in Update.
  if (First) PageControl->setActive(true);
}

void CyKOLVO::UnregisterPageControl(TPageControlW* PageControl) {
  const auto It = std::find(_PageControls.begin(), _PageControls.end(), PageControl);
  constexpr Integer AssertPageControlKnown = 120;
  if (It == _PageControls.end()) RaiseAssertion(u"EditorGroups_y", AssertPageControlKnown);
  BeginNoUpdate();
  _PageControls.erase(It);
  // The activity passes to the first group left, never to a control that
  // is about to be destroyed.
  if (_ActivePageControl == PageControl) {
    // Sorted first, so that front() is the lowest ranked group and not merely the one registered
    // earliest.
    Order();
    _ActivePageControl = _PageControls.empty() ? nullptr : _PageControls.front();
    if (_ActivePageControl != nullptr) _ActivePageControl->setActive(true);
  }
  // The numbering may hold command objects over the leaving pages.
  _Files.clear();
  _FilesPageControl.clear();
  // EndNoUpdate calls Invalidate, which asks _FilesActive for its editor; with the nil file in
  // place it no longer reaches an editor on a leaving page.
  _FilesActive = _FileNil;
  _FilesActivePageIndex = -1;
  _FilesCount = 0;
  EndNoUpdate();
}

void CyKOLVO::ShowGroupWindow(StringView GUID, bool Show) {
  const Ref<IyWindowManagerWindowID> ID = MakeWindowID(GUID);
  if (ShowOrHideWindow) {
    ShowOrHideWindow(ID, Show);
  } else if (Show) {
    WindowManagerWindows().Show(ID, true);
  } else {
    WindowManagerWindows().Hide(ID);
  }
}

void CyKOLVO::Merge(Integer From, Integer To) {
  TPageControlW* Source = getVisibleFileGroups(From - 1)->getPageControl();
  TPageControlW* Target = getVisibleFileGroups(To - 1)->getPageControl();
  // The source's pages themselves move, in order, each behind the previous
  // one; the last moved ends in front of the target.
  std::vector<TPageW*> Pages;
  // The pages are collected before the first move, since each move shortens the source and shifts
  // the indexes of the rest.
  for (Integer I = 0; I < Source->getPageCount(); ++I) Pages.push_back(Source->getPages(I));
  for (TPageW* Page : Pages) Target->MovePage(Page, New<CyPageIndex_LOCAL_>(Target->getPageCount()));
  Invalidate();
}

void CyKOLVO::ChangeVisibleFileGroups(Integer NewVisibleFileGroupCount) {
  constexpr Integer AssertVisibleGroupCount = 170;
  if (NewVisibleFileGroupCount < 1 || NewVisibleFileGroupCount > 3)
    RaiseAssertion(u"EditorGroups_y", AssertVisibleGroupCount);
  const Integer C = getVisibleFileGroupCount();
  constexpr Integer AssertGroupCount = 172;
  if (C < 1 || C > 3) RaiseAssertion(u"EditorGroups_y", AssertGroupCount);
  __UpdateWindow__::BeginNoFlicker();
  try {
    if (NewVisibleFileGroupCount < C) {
      // Runs downwards, so that pages can pass through several groups. Going from 3 to 1 merges 3
      // into 2 and hides window 3, then merges 2, now with the pages of both, into 1 and hides
      // window 2. Each merge comes before the hiding because Merge finds its groups among the
      // visible ones. Window 1 is never hidden here.
      for (Integer G = C; G > NewVisibleFileGroupCount; --G) {
        Merge(G, G - 1);
        ShowGroupWindow(G == 3 ? EditorWindow3GUID : EditorWindow2GUID, false);
      }
    } else {
      for (Integer G = C + 1; G <= NewVisibleFileGroupCount; ++G) {
        ShowGroupWindow(G == 3 ? EditorWindow3GUID : EditorWindow2GUID, true);
      }
    }
    for (TPageControlW* PageControl : _PageControls) {
      PageControl->setBackgroundLineVisible(NewVisibleFileGroupCount != 1);
    }
  } catch (...) {
    __UpdateWindow__::EndNoFlicker();
    throw;
  }
  __UpdateWindow__::EndNoFlicker();
}

void CyKOLVO::Invalidate() {
  if (_FilesValid) {
    // The flag belongs to the editor that Update marked as active. It has to be cleared while
    // _FilesActive still names that editor, as the next rebuild overwrites the reference.
    if (TxEditor* Editor = _FilesActive->getEditor()) Editor->setAlwaysUseFocusedSelectionColor(false);
  }
  _FilesValid = false;
}

void CyKOLVO::Update() {
  if (_FilesValid) return;
  // Set before the work starts, so that a getter called during the rebuild returns at once with
  // what is filled in so far and does not start a second rebuild.
  _FilesValid = true;
  constexpr Integer AssertNotBusy = 205;
  if (_BusyNoUpdate != 0 || _BusyUpdate != 0) RaiseAssertion(u"EditorGroups_y", AssertNotBusy);
  _BusyUpdate = 1;
  try {
    Order();
    _FilesActive = _FileNil;
    _FilesActivePageIndex = -1;
    Integer Count = 0;
    for (TPageControlW* PageControl : _PageControls) Count += PageControl->getPageCount();
    _FilesCount = Count;
    // Each slot starts with the nil file, so that a read during the rebuild never meets a null
    // reference.
    _Files.assign(static_cast<size_t>(Count), _FileNil);
    _FilesPageControl.assign(static_cast<size_t>(Count), nullptr);
    const Ref<IxFiles> Files = FilesInstance();
    Integer Base = 0;
    for (TPageControlW* PageControl : _PageControls) {
      for (Integer J = 0; J < PageControl->getPageCount(); ++J) {
        // Slots count from 0 and page numbers from 1. With groups of 2 and 3 pages, Base is 0 and
        // then 2, so page 1 of the second group lies in slot 3 and has the number 4.
        _Files[static_cast<size_t>(Base + J)] = MakeFile(Files, PageControl->getPages(J));
        _FilesPageControl[static_cast<size_t>(Base + J)] = PageControl;
      }
      const Integer Active = PageControl->getActivePageIndex();
      // A group without an active page reports a negative index; the active file then stays the
      // nil file and its number -1.
      if (PageControl == _ActivePageControl && Active >= 0) {
        _FilesActive = _Files[static_cast<size_t>(Base + Active)];
        _FilesActivePageIndex = Base + Active + 1;
        if (TxEditor* Editor = _FilesActive->getEditor()) Editor->setAlwaysUseFocusedSelectionColor(true);
      }
      Base += PageControl->getPageCount();
    }
    // Counted once before the loop, because the count sorts the very list that the loop walks.
    const Integer Visible = getVisibleFileGroupCount();
    for (TPageControlW* PageControl : _PageControls) PageControl->setBackgroundLineVisible(Visible != 1);
  } catch (...) {
    _BusyUpdate = 0;
    _FilesValid = false;
    throw;
  }
  constexpr Integer AssertBusyUpdate = 236;
  if (_BusyNoUpdate != 0 || _BusyUpdate != 1) RaiseAssertion(u"EditorGroups_y", AssertBusyUpdate);
  _BusyUpdate = 0;
  // Called last, when the busy flag is cleared and the numbering is valid, so the handler may use
  // the getters.
  if (OnFilesUpdated) OnFilesUpdated();
}

void CyKOLVO::BeginNoUpdate() {
  constexpr Integer AssertNotBusyAfterUpdate = 241;
  // The flag is no counter: brackets do not nest, and a second begin raises the assertion. Each
  // path out of a bracket, exceptions included, therefore has to reach EndNoUpdate before another
  // one can start.
  if (_BusyNoUpdate != 0 || _BusyUpdate != 0) RaiseAssertion(u"EditorGroups_y", AssertNotBusyAfterUpdate);
  _BusyNoUpdate = 1;
}

void CyKOLVO::EndNoUpdate() {
  constexpr Integer AssertBusyNoUpdate = 246;
  if (_BusyNoUpdate != 1 || _BusyUpdate != 0) RaiseAssertion(u"EditorGroups_y", AssertBusyNoUpdate);
  _BusyNoUpdate = 0;
  Invalidate();
}

void CyKOLVO::BeginNoLayout() {
  for (TPageControlW* PageControl : _PageControls) PageControl->setTabsScrollable(false);
}

void CyKOLVO::EndNoLayout() {
  for (TPageControlW* PageControl : _PageControls) PageControl->setTabsScrollable(true);
}

// The set of registered controls should stay the same until EndNoPaint, or a control would get one
// call of the pair without the other.
void CyKOLVO::BeginNoPaint() {
  for (TPageControlW* PageControl : _PageControls) PageControl->BeginNoPaint();
}

void CyKOLVO::EndNoPaint() {
  for (TPageControlW* PageControl : _PageControls) PageControl->EndNoPaint();
}

TyEditorToolWindow* CyKOLVO::getActiveEditorToolWindow() { return EditorToolWindowOf(_ActivePageControl); }

void CyKOLVO::setActivePageControl(TPageControlW* ActivePageControl) {
  if (ActivePageControl == _ActivePageControl) return;
  const Ref<IySyncManager> Sync = getSyncManager();
  BeginNoUpdate();
  try {
    if (_ActivePageControl != nullptr) {
      _ActivePageControl->setActive(false);
      TPageW* Page = _ActivePageControl->getActivePage();
      Sync->HideEditor(Page != nullptr ? Page->getGUID() : String());
    }
  } catch (...) {
    EndNoUpdate();
    throw;
  }
  EndNoUpdate();
  // Switched between the two brackets: the end of the first one has invalidated the numbering, so
  // the Update below rebuilds it with the new control as the active one. If hiding the old editor
  // fails, this line is not reached and the old control stays the current one. Null is allowed and
  // leaves no active file.
  _ActivePageControl = ActivePageControl;
  Update();
  BeginNoUpdate();
  try {
    if (_ActivePageControl != nullptr) {
      _ActivePageControl->setActive(true);
      if (TPageW* Page = _ActivePageControl->getActivePage()) {
        Sync->ShowEditor(Page->getGUID());
        const Ref<IxFiles> Files = FilesInstance();
        const Ref<IxFile> Active = Files != nullptr ? Files->getActive() : _FilesActive;
        Active->CheckReloadFromURLNeeded();
        Active->UpdateAfterActivation();
      } else {
        Sync->ShowEditor(String());
      }
    }
  } catch (...) {
    EndNoUpdate();
    throw;
  }
  EndNoUpdate();
}

Ref<IxFile> CyKOLVO::getActiveFile() {
  Update();
  return _FilesActive;
}

Integer CyKOLVO::getActivePageIndex() {
  Update();
  return _FilesActivePageIndex;
}

Integer CyKOLVO::getFileCount() {
  Update();
  return _FilesCount;
}

Ref<IxFile> CyKOLVO::getFiles(Integer Index) {
  Update();
  // Counts from 1, unlike getPageControls, which counts from 0. A number out of range gives the
  // nil file, not null.
  if (Index < 1 || Index > _FilesCount) return _FileNil;
  return _Files[static_cast<size_t>(Index - 1)];
}

Integer CyKOLVO::getPageControlCount() { return static_cast<Integer>(_PageControls.size()); }

TPageControlW* CyKOLVO::getPageControls(Integer Index) {
  Order();
  if (Index < 0 || Index >= getPageControlCount()) return nullptr;
  return _PageControls[static_cast<size_t>(Index)];
}

Ref<IyKOLVOFileGroup> CyKOLVO::getFileGroups(Integer Index) {
  TPageControlW* PageControl = getPageControls(Index);
  constexpr Integer AssertPageControl = 330;
  if (PageControl == nullptr) RaiseAssertion(u"EditorGroups_y", AssertPageControl);
  return New<CyKOLVOFileGroup>(PageControl);
}

Integer CyKOLVO::getVisibleFileGroupCount() {
  Order();
  Integer Count = 0;
  for (TPageControlW* PageControl : _PageControls) {
    // Only the unbroken run from the first group counts: with windows 1 and 3 visible and 2 hidden
    // the result is 1.
    if (!IsWindowVisible(PageControl)) break;
    ++Count;
  }
  return Count;
}

Ref<CyKOLVO> EditorGroups() {
  if (GEditorGroups == nullptr) GEditorGroups = New<CyKOLVO>();
  return GEditorGroups;
}

// Drops only the global reference: whoever still holds one keeps the old object, and a later call
// of EditorGroups makes a new one with no controls registered.
void ReleaseEditorGroups() { GEditorGroups = nullptr; }
