// The program's document windows: a stand-in for the main window until it
// exists, with no menus or toolbars. Each document opens in a top-level
// form of its own whose client is one editor with the editor defaults of
// the settings, captioned with the editor's long caption.
//
// Closing a window (its close button, the window manager's close) asks
// about unsaved changes with the short caption: Yes saves, No discards;
// any other answer (Cancel, Escape, a box that could not be shown), a save
// that fails (its error shown) and one the user declines at the editor's
// questions (Windows/Editor/EditorSaveQuestions_y), keep the window and its
// text. A file whose bytes could not all be decoded says so in a warning
// once it is open. When the last window has closed, RunDocumentWindows
// returns.
//
// Until the main window exists the document window also serves the editor
// as the main window would: the editor's mouse and gutter hooks (a click on
// a line number selects the line, fold marks follow the pointer and fold
// on a click, Ctrl+wheel zooms, the pointer's shape over text, gutter and
// links), the main-window resizer of Ctrl+Alt+N, Ctrl+S to save, and a
// read-only document shown as such in the caption, a key that would change
// it answered with a box. A right click (or the menu key) pops up the
// editor's context menu of Copy and Select All (Windows/Views/EditorPopupMenu_y).
//
// The windows also stand in for the main window's document list and the
// editor tool window of the view synchronisation (Sync/SyncManager_y):
// their editors are the open documents that readers of a URL see (runs read
// the unsaved text), each load is announced with OpenEditor and each close
// with CloseEditor, and the window that last took the focus is the one
// synchronised: the previous one's page is hidden (HideEditor) and its page
// shown (ShowEditor), which starts the sync thread and the background
// validation over its editor. The windows answer the manager's active
// document while they exist. With automatic validation on, an error bar
// under the editor shows the message at the caret.
//
// Main thread only, with the GUI application running.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/Commands/EditorDefaults_y.h"
#include "System/ResourceStrings_y.h"
#include "Text/Parameters_y.h"
#include "Windows/Form_y.h"

class TActionManagerW;
class TxEditorPopupMenuW;
class TxMarkupFiles;
class TyXMLErrorBar;
class TyDocumentCommands;
class TSVGIconImageList;
struct IyEncoding;

// The error bar's severity icons in its order: warning, error, success
// (made once, shared by every error bar of the program).
TSVGIconImageList& SeverityIcons();

class TyDocumentWindow final : public TyForm {
 public:
  explicit TyDocumentWindow(const TyEditorDefaults& Defaults);

  TxEditor& Editor() { return *_Editor; }
  // The GUID text of the window's page, fixed for the window's life.
  const String& PageGUID() const { return _PageGUID; }
  // Nil while automatic validation is off.
  TyXMLErrorBar* ErrorBar() { return _XMLErrorBar; }
  // Loads the document and captions the window; false with the loader's
  // error (the window then shows nothing and should be freed).
  bool Open(const Ref<IyURL>& URL, String& Error);
  // Loads Text as a new untitled document (a conversion's result).
  bool OpenText(StringView Text, String& Error);
  // Loads a template with its parameters as a new untitled document (the
  // schema dialogs' new documents): checked, formatted with the options
  // given, the caret at the template's start point.
  bool OpenTemplate(const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters, TyXMLFormattingOptions Formatting,
                    TyXMLLayoutOptions Layout, String& Error);
  // Asks about unsaved changes; true when the window may close.
  bool CloseQuery();
  // Called once the window has closed (hidden; free it later, not inside).
  std::function<void(TyDocumentWindow* Sender)> OnClosed;
  // The focus moved into the window.
  std::function<void(TyDocumentWindow* Sender)> OnFocused;
  // A key before the editor sees it: true when the handler took it.
  std::function<bool(WORD Key, TShiftState Shift)> OnCommandKey;
  // Keys the window hands to the commands before its editor sees them
  // (CM_CHILDKEY, ahead of Ctrl+S): true when a command took the key.
  std::function<bool(WORD Key, TShiftState Shift)> CommandKeys;

  // Saves the document (Ctrl+S): true when saved. A read-only document is
  // refused as a key that would change it; a failed save shows its error.
  bool SaveDocument();
  // Saves the document under URL with the mark, encoding and line breaks
  // given, recaptions the window and tells the view synchronisation of its
  // new file type; false with the error (empty: the user declined).
  bool SaveDocumentAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error);
  // The caption: the long caption, " [Read-Only]" after it for a read-only
  // document.
  String DocumentCaption();
  // Tells the user that the read-only document refused a change.
  void AnswerReadOnly();

  TWinControl* getDefaultFocus() override { return _Editor; }
  void WndProc(TMessage& Message) override;
  ~TyDocumentWindow() noexcept override;

 private:
  void UpdateCaption();
  TxEditor* _Editor;
  TyXMLErrorBar* _XMLErrorBar = nullptr;
  String _PageGUID;
  std::unique_ptr<TActionManagerW> _Actions;
  std::unique_ptr<TxEditorPopupMenuW> _EditorMenu;
  bool _Asking = false;
};

// The index of the gutter column (among all the gutter's items) at window
// X, -1 outside the active columns.
Integer GutterColumnAt(TxEditor& Editor, Integer X);
// The pointer shape (Platform/Gui cursor number) of an editor's cursor.
Integer EditorCursorShape(TxEditorCursor Cursor);
// The editor's input hooks filled as its window serves them: the gutter's
// click, repaint, hit test and cursor, the font zoom, the pointer shape,
// the pointer's client position and the redraw suspension of a font change.
// The editor must be a window control.
void WireEditorInput(TxEditor& Editor);

// The texts of the document window.
inline constexpr StringView ReadOnlyCaptionSuffix = u" [Read-Only]";
inline constexpr TyResourceString ReadOnlyRefusedMessage{1000, u"\"%s\" is read-only: it cannot be changed."};

// The question asked when a modified document closes.
inline constexpr TyResourceString SaveChangesQuestion{1001, u"%s\r\n\r\nDo you want to save changes?"};

// The resource strings of the document windows (registered at start-up).
extern const TyResourceString DocumentWindowResourceStrings[2];

// The open document windows of the process.
class TyDocumentWindows {
 public:
  // Registers the editors' main-window resizer (Ctrl+Alt+N) for the
  // windows; the destructor takes it back.
  TyDocumentWindows();
  TyDocumentWindows(const TyDocumentWindows&) = delete;
  TyDocumentWindows& operator=(const TyDocumentWindows&) = delete;
  // Frees the windows still open, unasked.
  ~TyDocumentWindows() noexcept;

  // Opens each URL in its own shown window, in order; a URL that cannot be
  // opened shows its error in a warning box and gets no window. Text wrap
  // of the defaults is switched on once all are open. Answers the number of
  // windows opened.
  Integer Open(const std::vector<Ref<IyURL>>& URLs, const TyEditorDefaults& Defaults);
  // Opens Text in a new untitled window with the defaults of the last
  // Open and brings it to the front; nil (the error shown) when it fails.
  TyDocumentWindow* OpenText(StringView Text);
  // The same for a template with its parameters (TyDocumentWindow::OpenTemplate).
  TyDocumentWindow* OpenTemplate(const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters,
                                 TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout);
  Integer getCount() const { return static_cast<Integer>(_Windows.size()); }
  // The defaults the windows opened later take.
  void setDefaults(const TyEditorDefaults& Defaults) { _Defaults = Defaults; }
  // The command keys of every window (TyDocumentWindow::CommandKeys).
  std::function<bool(WORD Key, TShiftState Shift)> CommandKeys;
  TyDocumentWindow* getWindow(Integer Index) const { return _Windows[static_cast<size_t>(Index)]; }
  // The window holding the focus, or nil.
  TyDocumentWindow* getActiveWindow() const;
  // The window whose command key is being answered (nil outside one): the
  // window the user typed in, even when the toolkit's focus lags behind.
  TyDocumentWindow* getKeyWindow() const { return _KeyWindow; }
  // The active document of the dialogs: the window holding the focus, else
  // the one that held it last while still open; nil without either.
  TyDocumentWindow* getCurrentWindow() const;
  // The window whose page is shown (synchronised), or nil.
  TyDocumentWindow* getSynchronizedWindow() const { return _Synchronized; }
  // The commands of the find, replace and go-to-line dialogs.
  TyDocumentCommands& Commands() { return *_Commands; }
  // Runs the event loop until the last window has closed.
  void Run();
  // Opens a hyperlink's target (an IyEditorHyperlinkLocation): its
  // document's window, or a new one with the defaults of the last Open,
  // gets the focus and the caret at the target's line and column (when it
  // names one). False when the target opens nowhere (its error shown).
  bool OpenHyperlinkTarget(const Ref<IxObject>& Target);
  // Brings each URL's window to the front, opening a new one (with the
  // defaults of the last Open) for a URL that has none; a URL that cannot
  // be opened shows its error. Answers the number of URLs shown.
  Integer OpenOrShow(const std::vector<Ref<IyURL>>& URLs);
  // The window of a URL, or nil.
  TyDocumentWindow* FindWindow(const Ref<IyURL>& URL) const;

 private:
  // A new window whose Load fills it with an untitled document, shown and
  // brought to the front; nil (Load's error shown) when Load fails.
  TyDocumentWindow* OpenUntitled(const std::function<bool(TyDocumentWindow&, String&)>& Load);
  // Places and shows W (owned from now on) and wires it to the windows.
  void Adopt(TyDocumentWindow* W);
  // Makes W the synchronised window: hides the previous one's page and
  // shows W's (nothing when W is synchronised already).
  void Activate(TyDocumentWindow* W);
  // Ends W's part in the synchronisation and the open documents.
  void Forget(TyDocumentWindow* W);

  std::vector<TyDocumentWindow*> _Windows;
  TyEditorDefaults _Defaults;
  Ref<TxMarkupFiles> _Files;
  TyDocumentWindow* _LastFocused = nullptr;
  TyDocumentWindow* _KeyWindow = nullptr;
  // The window whose page is shown (the manager's active document), or nil.
  TyDocumentWindow* _Synchronized = nullptr;
  std::unique_ptr<TyDocumentCommands> _Commands;
};

// The program's run with files: opens them (settings read, GUI running) and
// answers 1 when no window opened, else 0 once the last one has closed.
int RunDocumentWindows(const std::vector<Ref<IyURL>>& URLs);
