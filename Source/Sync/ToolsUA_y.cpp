/*
 * Brings the results of a run before the user: error lists in the Errors tool window, output in a
 * browser, an editor page or the Output tool window, or text in an editor the caller supplies. A
 * run calls a Begin method first, which marks the window as running and clears leftovers, and then
 * an End method, which takes that mark away before it shows anything. Both look the window up
 * anew, so no window pointer is kept between them. Loads into the read-only editors go through one
 * helper that opens the editor for writing, closes it again and then sets its look.
 */
#include "Sync/ToolsUA_y.h"

#include "Commands/Command_xI.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/UserInterfaceHost_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

// The extern declaration in the header repeats the size 4, so adding a string means changing both
// places.
const TyResourceString ToolsResourceStrings[4] = {rsToolsValid, rsToolsWellFormed, rsToolsMessages, rsToolsOutput};

namespace {

// The look the writers give a read-only editor after loading.
struct TyToolsEditorLook {
  TxTextOptions TextOptions;
  // When false, ScrollBars is ignored and the editor keeps the scroll bars it has; such callers
  // just pass {} for it.
  bool ChangeScrollBars;
  TxControlScrollBars ScrollBars;
};

// Makes the editor writable for Body only; it is read-only again
// afterwards, also when Body raises. Then the look is set.
template <class F>
void ToolsWriteReadOnlyEditor(TxEditor& Editor, const TyToolsEditorLook& Look, F&& Body) {
  Editor.setIsReadOnly(false);
  try {
    Body();
  } catch (...) {
    // The look is not set on this path: after a failed load the editor is read-only again but
    // keeps its former margin, wrapping and tab width.
    Editor.setIsReadOnly(true);
    throw;
  }
  Editor.setIsReadOnly(true);
  // Set after the load, so these values win over whatever the load may have set.
  Editor.setMarginOptions(0);
  Editor.setTextOptions(Look.TextOptions);
  Editor.setTabWidth(16);
  if (Look.ChangeScrollBars) Editor.setScrollBars(Look.ScrollBars);
}

// Loading a stream over a FIFO nobody has written to empties an editor. Each call makes a new one,
// so no reading position is shared between loads.
Ref<IyBufferedInputStream> ToolsEmptyStream() { return New<CyFIFOBufferedInputStream>(New<CyFIFO>()); }

void ToolsShowWindow(IyToolsToolWindow& Window) {
  // Without a window manager nothing is shown, and the caller still goes on to fill the window.
  if (IyToolsWindowManager* Manager = ToolsWindowManager()) Manager->Show(Window.getWindowID(), false);
}

// Used by the forms that carry a result; they get a reference and need no null test of their own.
IyErrorsToolWindow& RequireErrorsToolWindow() {
  IyErrorsToolWindow* Window = ErrorsToolWindow();
  if (!Window) throw QuillException(u"The Errors tool window is not available; the result cannot be shown.");
  return *Window;
}

}  // namespace

// --- CyToolsUAError -----------------------------------------------------------

void CyToolsUAError::BeginShowError() {
  IyErrorsToolWindow* Window = ErrorsToolWindow();
  if (!Window) return;
  Window->setIsRunning(true);
  Window->getPage1XMLErrorEditor()->setTabVisible(false);
  // Closing the tree at the start keeps the errors of the previous run from being taken for those
  // of this one, also when this run raises.
  Window->getXMLErrorTreeView()->Close();
}

void CyToolsUAError::EndShowError() {
  IyErrorsToolWindow* Window = ErrorsToolWindow();
  // Here a missing window is passed over quietly, since there is no result that could be lost.
  if (!Window) return;
  Window->setIsRunning(false);
  Window->getXMLErrorTreeView()->Close();
}

void CyToolsUAError::EndShowError(const Ref<IyXMLErrCluster>& XMLErrCluster) {
  IyErrorsToolWindow& Window = RequireErrorsToolWindow();
  // Cleared before the window is shown and the tree opened, so an exception from either does not
  // leave the window marked as running.
  Window.setIsRunning(false);
  ToolsShowWindow(Window);
  Window.getXMLErrorTreeView()->Open(XMLErrCluster, UserInterfaceHost().IsMainThread());
}

void CyToolsUAError::EndShowError(const Ref<IyXMLErrs>& XMLErrs) {
  IyErrorsToolWindow& Window = RequireErrorsToolWindow();
  Window.setIsRunning(false);
  ToolsShowWindow(Window);
  Window.getXMLErrorTreeView()->Open(XMLErrs, UserInterfaceHost().IsMainThread());
}

void CyToolsUAError::EndRun() {
  if (IyErrorsToolWindow* Window = ErrorsToolWindow()) Window->setIsRunning(false);
}

// --- CyToolsUAOutput ----------------------------------------------------------

void CyToolsUAOutput::BeginShowOutput() {
  IyOutputToolWindow* Window = OutputToolWindow();
  if (!Window) return;
  Window->setIsRunning(true);
  // The output page and the message page are not in this list: the view forms set the message page
  // each time, and the output page when there is output.
  for (IyToolsPage* Page : {Window->getStdClearPage(), Window->getStdErrTextPage(), Window->getStdErrTreeViewPage(),
                            Window->getStdFatalTextPage()})
    Page->setTabVisible(false);
  Window->getStdMessTreeView()->Close();
}

void CyToolsUAOutput::EndShowOutput(const Ref<IyXMLErrs>& XSLTMessages) {
  EndRun();
  // For a failed transformation only the view form does something; the browser and editor forms
  // that take just the messages are empty.
  if (OpenInBrowser) EndShowOutputInBrowser(XSLTMessages);
  if (OpenInEditor) EndShowOutputInEditor(XSLTMessages);
  if (OpenInView) EndShowOutputInView(XSLTMessages);
}

void CyToolsUAOutput::EndShowOutput(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool OutputSave,
                                    StringView OutputURL) {
  EndRun();
  // The flags are independent and the forms run in this order. With browser and view both asked
  // for and no browser registered, the exception leaves here before the view is filled.
  if (OpenInBrowser) EndShowOutputInBrowser(OutputBlob, XSLTMessages, OutputSave, OutputURL);
  if (OpenInEditor) EndShowOutputInEditor(OutputBlob, XSLTMessages, OutputSave, OutputURL);
  if (OpenInView) EndShowOutputInView(OutputBlob, XSLTMessages, OutputSave, OutputURL);
}

void CyToolsUAOutput::EndRun() {
  if (IyOutputToolWindow* Window = OutputToolWindow()) Window->setIsRunning(false);
}

void CyToolsUAOutput::EndShowOutputInBrowser(const Ref<IyBlob>&, const Ref<IyXMLErrs>&, bool, StringView OutputURL) {
  IyToolsDefaultWebBrowser* Browser = ToolsDefaultWebBrowser();
  if (!Browser) throw QuillException(u"No web browser is available to open \"%s\".", {String(OutputURL)});
  // The browser is given the address alone; the blob and the messages are not passed to it.
  Browser->OpenSameTab(New<CyURL>(OutputURL), false);
}

void CyToolsUAOutput::EndShowOutputInEditor(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>&, bool OutputSave,
                                            StringView OutputURL) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) throw QuillException(u"No editor is available to show \"%s\".", {String(OutputURL)});
  Integer Index = 0;
  if (Files->Find(OutputURL, Index)) {
    // Reloading a document in another editor group must not move the user:
    // the group that was active gets the focus back.
    TPageW* ActivePage = Files->getActive()->getPage();
    // Both page controls are noted before the reload, as the reload may change which page is
    // active.
    TPageControlW* ActivePages = ActivePage ? ActivePage->getPageControl() : nullptr;
    const Ref<IxFile> Found = Files->getFiles(Index);
    TPageW* FoundPage = Found->getPage();
    TPageControlW* FoundPages = FoundPage ? FoundPage->getPageControl() : nullptr;
    Found->ReloadFromBufferedInputStream(OutputBlob->CreateBufferedInputStream());
    // If the active page sits in control A and the reloaded one in B, A gets the focus back; if
    // both sit in A, nothing is done.
    if (ActivePages && ActivePages != FoundPages) ActivePages->SetFocus();
  } else {
    // Only a document that is not open yet needs OutputSave; the reload above does without it.
    Files->LoadOrReloadBufferedInputStream(OutputURL, OutputSave, OutputBlob->CreateBufferedInputStream(), nullptr);
  }
}

void CyToolsUAOutput::EndShowOutputInView(const Ref<IyXMLErrs>& XSLTMessages) {
  IyOutputToolWindow* Window = OutputToolWindow();
  if (!Window) return;
  // Without messages there is nothing to look at, so the window is not brought up, but its pages
  // are still reset below.
  if (XSLTMessages) ToolsShowWindow(*Window);
  TxEditor& Editor = *Window->getStdOutTextEditor();
  // Empties the output page, so the output of an earlier run does not stay beside the messages of
  // a failed one.
  ToolsWriteReadOnlyEditor(Editor, {0, true, TxControlScrollBars::ssNone},
                           [&] { Editor.LoadBufferedInputStream(PlaceholderFileURL(), true, ToolsEmptyStream()); });
  IyToolsPage& MessPage = *Window->getStdMessTreeViewPage();
  if (XSLTMessages) {
    Window->getStdMessTreeView()->Open(XSLTMessages, true);
    MessPage.setCaption(LoadResString(rsToolsMessages));
    MessPage.setTabVisible(true);
    Window->getOutputPageControlW()->setActivePage(&MessPage);
  } else {
    Window->getStdMessTreeView()->Close();
    MessPage.setCaption(u"");
    MessPage.setTabVisible(false);
    Window->getOutputPageControlW()->setActivePage(Window->getStdOutTextPage());
  }
  Window->getOutputPageControlW()->setTabsVisible(false);
}

void CyToolsUAOutput::EndShowOutputInView(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool,
                                          StringView) {
  IyOutputToolWindow* Window = OutputToolWindow();
  if (!Window) return;
  ToolsShowWindow(*Window);
  TxEditor& Editor = *Window->getStdOutTextEditor();
  ToolsWriteReadOnlyEditor(Editor, {0, true, TxControlScrollBars::ssBoth}, [&] {
    Editor.LoadBufferedInputStream(PlaceholderFileURL(), true, OutputBlob->CreateBufferedInputStream());
  });
  IyToolsPage& OutPage = *Window->getStdOutTextPage();
  OutPage.setCaption(LoadResString(rsToolsOutput));
  OutPage.setTabVisible(true);
  IyToolsPage& MessPage = *Window->getStdMessTreeViewPage();
  IyToolsPageControl& Pages = *Window->getOutputPageControlW();
  if (XSLTMessages) {
    Window->getStdMessTreeView()->Open(XSLTMessages, true);
    MessPage.setCaption(LoadResString(rsToolsMessages));
    MessPage.setTabVisible(true);
    // With both output and messages present, the page already active stays in front; the output
    // page is chosen only when none is active.
    if (!Pages.getActivePage()) Pages.setActivePage(&OutPage);
    Pages.setTabsVisible(true);
  } else {
    Window->getStdMessTreeView()->Close();
    MessPage.setCaption(u"");
    MessPage.setTabVisible(false);
    Pages.setActivePage(&OutPage);
    // Only the output page is left to show, so the row of tabs is hidden.
    Pages.setTabsVisible(false);
  }
}

// --- The editor-backed sinks --------------------------------------------------

void CyUAError::Write(StringView, const Ref<IyXMLErrs>& XMLErrs) {
  const Ref<IyXMLErr> First = XMLErrs->getXMLErr(0);
  Location = First->getLocation();
  Reason = First->getReason();
  ReasonID = First->getReasonID();
  // An error without a location leaves URL empty, so CanGetLocation and CanGetURL both answer
  // false.
  URL = Location ? Location->getURL() : String();
  // The explicit StringView selects the text form, which the subclass overrides. The fields are
  // already set by then, so they hold even if that write raises.
  Write(StringView(Reason));
}

// The view points into a temporary string that lives only until this call ends; an override must
// not keep it.
void CyUAError::Write(StringView FormatStr, TyFormatArgs Args) { Write(StringView(yString::Format(FormatStr, Args))); }

void CyUAError::Write(StringView) { throw CyShouldNeverHappenException(); }

void CyUAErrorEditor::Write(StringView Text) {
  ToolsWriteReadOnlyEditor(*Editor, {0, false, {}}, [&] { Editor->LoadText(Text); });
}

// Also reached through Write without arguments, which just calls Clear.
void CyUAOutput::Clear() { throw CyShouldNeverHappenException(); }

void CyUAOutput::Write(StringView, bool, const Ref<IyBlob>&, const Ref<IyFiletype>&) {
  throw CyShouldNeverHappenException();
}

void CyUAOutputEditor::Clear() {
  ToolsWriteReadOnlyEditor(*Editor, {TextOptionBit(TxTextOption::toTextWrap), false, {}}, [&] { Editor->Clear(); });
}

void CyUAOutputEditor::Write(StringView BaseURL, bool BaseURLIsReal, const Ref<IyBlob>& Blob, const Ref<IyFiletype>&) {
  ToolsWriteReadOnlyEditor(*Editor, {TextOptionBit(TxTextOption::toTextWrap), false, {}}, [&] {
    Editor->LoadBufferedInputStream(New<CyURL>(BaseURL), BaseURLIsReal, Blob->CreateBufferedInputStream());
  });
}
