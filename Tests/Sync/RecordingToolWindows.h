// Tool windows for the tools' tests: the Errors and Output tool windows as
// the tools see them (ToolHosts_y), with real error tree views and real
// read-only editors on an offscreen form, pages and page controls that keep
// their state, a window manager and a browser that record what they were
// asked. Registering happens in the constructor, unregistering in the
// destructor.
#pragma once

#include <string>
#include <vector>

#include "../Completion/CompletionSupport.h"
#include "Controls/Form_y.h"
#include "Sync/ToolHosts_y.h"
#include "System/Utf_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

// The caption is copied into an owned String, so the text passed in need not outlive the page.
// Both fields are public, and a test can preset or read them without going through the interface.
class TyRecordingToolsPage final : public IyToolsPage {
 public:
  explicit TyRecordingToolsPage(StringView Caption) : Caption(Caption) {}
  String getCaption() override { return Caption; }
  void setCaption(StringView V) override { Caption = String(V); }
  bool getTabVisible() override { return TabVisible; }
  void setTabVisible(bool V) override { TabVisible = V; }
  String Caption;
  bool TabVisible = true;
};

// Holds the active page as a borrowed pointer, which is stored unchecked: it may be null, and the
// page must outlive its use here. SetFocus moves no real focus but counts the requests, so a test
// can tell one call from two.
class TyRecordingToolsPageControl final : public IyToolsPageControl {
 public:
  IyToolsPage* getActivePage() override { return ActivePage; }
  void setActivePage(IyToolsPage* Page) override { ActivePage = Page; }
  bool getTabsVisible() override { return TabsVisible; }
  void setTabsVisible(bool V) override { TabsVisible = V; }
  void SetFocus() override { ++Focused; }
  IyToolsPage* ActivePage = nullptr;
  bool TabsVisible = true;
  int Focused = 0;
};

// Records "show:<window>:<focus>" per Show.
class TyRecordingToolsWindowManager final : public IyToolsWindowManager {
 public:
  // The registration is one global slot. The destructor sets it to null rather than restoring an
  // earlier manager, so two instances with overlapping lifetimes would leave the survivor
  // unregistered.
  TyRecordingToolsWindowManager() { setToolsWindowManager(this); }
  ~TyRecordingToolsWindowManager() override { setToolsWindowManager(nullptr); }
  void Show(const TGUID& WindowID, bool Focus) override {
    // Only ErrorsID is compared, so any other ID is logged as output. Show(ErrorsID, true) appends
    // "show:errors:focus", and Show(OutputID, false) appends "show:output".
    Log.push_back(std::string("show:") + (WindowID == ErrorsID ? "errors" : "output") + (Focus ? ":focus" : ""));
  }
  // The two window classes below return these same IDs from getWindowID, which is what lets the
  // log name the window that was asked for.
  static constexpr TGUID ErrorsID = MakeGUID("{0A1B2C3D-0000-4000-8000-000000000001}");
  static constexpr TGUID OutputID = MakeGUID("{0A1B2C3D-0000-4000-8000-000000000002}");
  std::vector<std::string> Log;
};

class TyRecordingToolsBrowser final : public IyToolsDefaultWebBrowser {
 public:
  TyRecordingToolsBrowser() { setToolsDefaultWebBrowser(this); }
  ~TyRecordingToolsBrowser() override { setToolsDefaultWebBrowser(nullptr); }
  void OpenSameTab(const Ref<IyURL>& URL, bool Focus) override {
    // An entry is the URL's text in UTF-8, followed by ":focus" when focus was requested; nothing
    // is opened.
    Log.push_back(CharToUTF8Lenient(URL->getToStr()) + (Focus ? ":focus" : ""));
  }
  std::vector<std::string> Log;
};

// A form with one error tree view per tree the window has.
class TyRecordingToolsForm {
 public:
  TyRecordingToolsForm() { Form.SetBounds(0, 0, 600, 300); }
  // The view is constructed, then parented, then sized. Each view fills the same 600 by 300 area,
  // so two views on one form overlap. The caller gets a plain pointer that is tied to this form
  // and must not be used after it.
  TyXMLErrorTreeView* NewTreeView() {
    auto* View = new TyXMLErrorTreeView(&Form);
    View->Construct();
    View->SetParent(&Form);
    View->SetBounds(0, 0, 600, 300);
    return View;
  }
  TyForm Form{nullptr};
};

// The base is virtual so that a window class can combine this state with another interface that
// shares the same virtual base, and have these overrides answer for both.
class TyRecordingToolWindowState : public virtual IyToolsToolWindow {
 public:
  bool getVisible() override { return Visible; }
  bool getIsRunning() override { return IsRunning; }
  void setIsRunning(bool V) override {
    // Every call is logged, even one that changes nothing: true, true, false gives "++-". RunLog
    // therefore shows the order and number of calls, while IsRunning keeps just the last value.
    IsRunning = V;
    RunLog += V ? "+" : "-";
  }
  // Visible has no setter here, so a test assigns it directly; a window starts hidden and idle.
  bool Visible = false, IsRunning = false;
  std::string RunLog;
};

class TyRecordingErrorsToolWindow final : public TyRecordingToolWindowState, public IyErrorsToolWindow {
 public:
  // The constructor body runs after all members are initialised, and the destructor body before
  // any is destroyed, so the registered window is complete for as long as it can be found.
  TyRecordingErrorsToolWindow() { setErrorsToolWindow(this); }
  ~TyRecordingErrorsToolWindow() override { setErrorsToolWindow(nullptr); }
  TGUID getWindowID() override { return TyRecordingToolsWindowManager::ErrorsID; }
  IyToolsPageControl* getPageControlW() override { return &Pages; }
  IyToolsPage* getPage0XMLErrorTreeView() override { return &Page0; }
  IyToolsPage* getPage1XMLErrorEditor() override { return &Page1; }
  TyXMLErrorTreeView* getXMLErrorTreeView() override { return TreeView; }
  TxEditor* getXMLErrorEditor() override { return Editor.get(); }

  TyRecordingToolsForm Form;
  // Form must stay declared above this line: members are initialised in declaration order, and
  // this initialiser already calls into the form.
  TyXMLErrorTreeView* TreeView = Form.NewTreeView();
  Ref<TxEditor> Editor = MakeCompletionEditor(u"");
  TyRecordingToolsPageControl Pages;
  TyRecordingToolsPage Page0{u"Errors"}, Page1{u"Text"};
};

class TyRecordingOutputToolWindow final : public TyRecordingToolWindowState, public IyOutputToolWindow {
 public:
  TyRecordingOutputToolWindow() { setOutputToolWindow(this); }
  ~TyRecordingOutputToolWindow() override { setOutputToolWindow(nullptr); }
  TGUID getWindowID() override { return TyRecordingToolsWindowManager::OutputID; }
  IyToolsPageControl* getOutputPageControlW() override { return &Pages; }
  IyToolsPage* getStdClearPage() override { return &Clear; }
  IyToolsPage* getStdErrTreeViewPage() override { return &ErrTree; }
  IyToolsPage* getStdErrTextPage() override { return &ErrText; }
  IyToolsPage* getStdFatalTextPage() override { return &FatalText; }
  IyToolsPage* getStdOutTextPage() override { return &OutText; }
  IyToolsPage* getStdMessTreeViewPage() override { return &MessTree; }
  TyXMLErrorTreeView* getStdErrTreeView() override { return ErrTreeView; }
  TyXMLErrorTreeView* getStdMessTreeView() override { return MessTreeView; }
  TxEditor* getStdErrTextEditor() override { return ErrEditor.get(); }
  TxEditor* getStdFatalTextEditor() override { return FatalEditor.get(); }
  TxEditor* getStdOutTextEditor() override { return OutEditor.get(); }

  TyRecordingToolsForm Form;
  // Both views live on the one form and, as in the errors window, depend on it being declared
  // first.
  TyXMLErrorTreeView *ErrTreeView = Form.NewTreeView(), *MessTreeView = Form.NewTreeView();
  // The output editor starts with text while the other two start empty, so a test can see whether
  // old output was cleared or replaced.
  Ref<TxEditor> ErrEditor = MakeCompletionEditor(u""), FatalEditor = MakeCompletionEditor(u""),
                OutEditor = MakeCompletionEditor(u"old output");
  // No page is active at first; getActivePage returns null until setActivePage is called.
  TyRecordingToolsPageControl Pages;
  TyRecordingToolsPage Clear{u"Clear"}, ErrTree{u"Errors"}, ErrText{u"Error text"}, FatalText{u"Fatal"},
      OutText{u"Output"}, MessTree{u"Messages"};
};
