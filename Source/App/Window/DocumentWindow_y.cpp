#include "App/Window/DocumentWindow_y.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "App/Commands/FileTexts_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "App/Commands/PreferencesCommands_y.h"
#include "App/Window/DocumentCommands_y.h"
#include "App/Window/FileCommands_y.h"
#include "App/Window/TableConversionCommands_y.h"
#include "App/Window/ToolDialogCommands_y.h"
#include "Completion/ActiveEditor_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/SyncManager_y.h"
#include "System/GUID_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "Windows/Editor/EditorCMDInterpreterED_xT.h"
#include "Windows/Editor/EditorSaveQuestions_y.h"
#include "Windows/Menus/ActionManagerW_y.h"
#include "Windows/MessageBoxes_y.h"
#include "Windows/Views/EditorPopupMenu_y.h"
#include "Windows/Views/XMLErrorBar_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"
#include "XMLProcessor/Files_xT.h"

namespace {

// Where the windows open: each next one a little lower and to the right,
// so that none hides the one before completely.
constexpr Integer DocumentWindowLeft = 40, DocumentWindowTop = 30, DocumentWindowStep = 24;
constexpr Integer DocumentWindowWidth = 720, DocumentWindowHeight = 520;
constexpr Integer DocumentWindowCascade = 8;

// Marks a window's box as open for as long as it is shown.
struct TyAskingFlag {
  bool& Flag;
  explicit TyAskingFlag(bool& F) : Flag(F) { Flag = true; }
  ~TyAskingFlag() { Flag = false; }
};

}  // namespace

// The error bar's severity icons in its order: warning, error, success.
TSVGIconImageList& SeverityIcons() {
  static TSVGIconImageList* Icons = [] {
    auto* L = new TSVGIconImageList();
    L->setSize(16, 16);
    L->BeginUpdate();
    L->AddSVG(
        u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><path d='M8 1 L15 14 L1 14 Z' fill='#E8A317'/>"
        u"<rect x='7.2' y='5' width='1.6' height='5' fill='#fff'/><rect x='7.2' y='11' width='1.6' height='1.6' "
        u"fill='#fff'/></svg>");
    L->AddSVG(
        u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><circle cx='8' cy='8' r='7' fill='#D32F2F'/>"
        u"<path d='M5 5 L11 11 M11 5 L5 11' stroke='#fff' stroke-width='2'/></svg>");
    L->AddSVG(
        u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><circle cx='8' cy='8' r='7' fill='#2E7D32'/>"
        u"<path d='M4.5 8.5 L7 11 L11.5 5.5' stroke='#fff' stroke-width='2' fill='none'/></svg>");
    L->EndUpdate();
    return L;
  }();
  return *Icons;
}

const TyResourceString DocumentWindowResourceStrings[2] = {ReadOnlyRefusedMessage, SaveChangesQuestion};

Integer EditorCursorShape(TxEditorCursor Cursor) {
  switch (Cursor) {
    case TxEditorCursor::crIBeam:
      return crIBeam;
    case TxEditorCursor::crHandPoint:
      return crHandPoint;
    case TxEditorCursor::crDefault:
    case TxEditorCursor::crGutter:
      break;
  }
  return crArrow;
}

Integer GutterColumnAt(TxEditor& Editor, Integer X) {
  if (X < 0 || X >= Editor.getXGutter()) return -1;
  TxGutter& Gutter = Editor.getGutter();
  Integer Start = 0, Index = 0;
  for (const Ref<TxGutterItem>& Item : Gutter.getItems()) {
    if (Item->getActive(Gutter.getFiletypeID(), Editor.getMarginOptions(), Editor.getTextOptions())) {
      const Integer Width = Item->getWidth();
      if (Start <= X && X < Start + Width) return Index;
      Start += Width;
    }
    ++Index;
  }
  return -1;
}

void WireEditorInput(TxEditor& Editor) {
  TxEditor* E = &Editor;
  TxEditorInputHooks& H = E->InputHooks;
  H.GutterClick = [E](Integer X, Integer Y, uint16_t) { E->getGutter().Click(X, Y); };
  // The hover marks follow the pointer: when it comes to another gutter
  // column (or leaves them), the gutter's strip is painted again through
  // the window's paint, which reads the pointer's position.
  auto Hovered = std::make_shared<Integer>(-2);
  H.GutterPaint = [E, Hovered] {
    const Integer Column = GutterColumnAt(*E, E->MouseClientPosition ? E->MouseClientPosition().X : -1);
    if (Column == *Hovered) return;
    *Hovered = Column;
    if (!E->HandleAllocated() || E->getXGutter() <= 0) return;
    const TRect Strip{0, 0, E->getXGutter(), E->ClientRect().Bottom};
    InvalidateRect(E->Handle(), &Strip, false);
  };
  H.IsInGutter = [E](Integer X, Integer Y) { return E->IsInGutter(X, Y); };
  H.GutterCursor = [E](Integer X, Integer Y) {
    return E->getGutter().GetCursor(X, Y) == GutterCursorHandPoint ? TxEditorCursor::crHandPoint
                                                                   : TxEditorCursor::crDefault;
  };
  H.FontZoomStep = [E](Integer Step) { E->setFontZoom(E->getFontZoom() + Step); };
  H.SetCursor = [E](TxEditorCursor C) {
    if (E->HandleAllocated()) SetWindowCursor(E->Handle(), EditorCursorShape(C));
  };
  // A font change (the zoom) repaints once, when it is done.
  E->SuspendRedraw = [E](bool Suspend) {
    if (E->HandleAllocated()) SendMessageW(E->Handle(), WM_SETREDRAW, Suspend ? 0 : 1, 0);
  };
  // Outside the window's client area the pointer is nowhere.
  E->MouseClientPosition = [E] {
    TPoint P{};
    if (!E->HandleAllocated() || !GetCursorPos(&P)) return TPoint{-1, -1};
    P = E->TWinControl::ScreenToClient(P);
    const TRect R = E->ClientRect();
    if (P.X < R.Left || P.Y < R.Top || P.X >= R.Right || P.Y >= R.Bottom) return TPoint{-1, -1};
    return P;
  };
}

TyDocumentWindow::TyDocumentWindow(const TyEditorDefaults& Defaults) : TyForm(nullptr), _PageGUID(NewGUIDString()) {
  _Editor = new TxEditor(this);
  _Editor->SetParent(this);
  _Editor->SetAlign(alClient);
  _Editor->SetTabStop(true);
  // The colour scheme's editor colours, not the system's.
  _Editor->setHighlightingOptions(hoHighlightText);
  ApplyEditorDefaults(*_Editor, Defaults);
  WireEditorInput(*_Editor);
  _Editor->InputHooks.ReadOnlyRefused = [this] { AnswerReadOnly(); };
  // The editor's context menu until the main window brings its own.
  _Actions = std::make_unique<TActionManagerW>(nullptr);
  _EditorMenu = std::make_unique<TxEditorPopupMenuW>(this);
  _EditorMenu->ActionManagerW = _Actions.get();
  _EditorMenu->_Editor = _Editor;
  _Editor->SetPopupMenu(_EditorMenu.get());
  // Automatic validation's messages under the editor.
  if (Defaults.TextOptions & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) {
    _XMLErrorBar = new TyXMLErrorBar(this);
    _XMLErrorBar->SetParent(this);
    _XMLErrorBar->SetAlign(alBottom);
    _XMLErrorBar->setSeverityImages(&SeverityIcons());
    _XMLErrorBar->UpdateLayout();
  }
}

TyDocumentWindow::~TyDocumentWindow() noexcept {
  if (_Editor) _Editor->SetPopupMenu(nullptr);
}

bool TyDocumentWindow::Open(const Ref<IyURL>& URL, String& Error) {
  if (!_Editor->LoadURL(URL, Error, nullptr)) return false;
  _Editor->OnSave = [this](TxEditor*) { UpdateCaption(); };
  UpdateCaption();
  // Bytes the load could not decode are said at once, not first at a save.
  ShowReplacedBytesNotice(*_Editor);
  return true;
}

bool TyDocumentWindow::OpenText(StringView Text, String& Error) {
  Error.clear();
  if (!_Editor->LoadText(PlaceholderFileURL(), false, Text)) {
    Error = u"The text could not be loaded.";
    return false;
  }
  _Editor->OnSave = [this](TxEditor*) { UpdateCaption(); };
  UpdateCaption();
  return true;
}

bool TyDocumentWindow::OpenTemplate(const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters,
                                    TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout, String& Error) {
  Error.clear();
  if (!_Editor->LoadTemplate(Template, Parameters, true, true, Formatting, Layout, PlaceholderFileURL(), true, Error)) {
    if (Error.empty()) Error = u"The template could not be loaded.";
    return false;
  }
  _Editor->OnSave = [this](TxEditor*) { UpdateCaption(); };
  UpdateCaption();
  return true;
}

String TyDocumentWindow::DocumentCaption() {
  String Caption = _Editor->getCaptionLong();
  if (_Editor->getMarkupDocument()->getIsReadOnlyFile()) Caption += ReadOnlyCaptionSuffix;
  return Caption;
}

void TyDocumentWindow::UpdateCaption() { SetCaption(DocumentCaption()); }

void TyDocumentWindow::AnswerReadOnly() {
  // Keys typed while the box is up reach the box, not the editor; a key
  // that still arrives meanwhile is the same refusal.
  if (_Asking) return;
  const TyAskingFlag Asking(_Asking);
  MessageBoxFormatOK(LoadResString(ReadOnlyRefusedMessage), {_Editor->getCaptionShortUSER()}, tmbWarning);
}

bool TyDocumentWindow::SaveDocument() {
  if (_Editor->getIsReadOnly()) {
    AnswerReadOnly();
    return false;
  }
  String Error;
  if (_Editor->Save(Error)) return true;
  // An empty error is a save the user declined (replaced bytes, a file
  // changed on disk): nothing more to say.
  if (!Error.empty()) MessageBoxOK(Error, tmbError);
  return false;
}

bool TyDocumentWindow::SaveDocumentAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL,
                                      String& Error) {
  if (!_Editor->SaveAs(URL, BOM, Encoding, NL, Error)) return false;
  SyncManager30Instance()->SaveAsEditor(_Editor->getMarkupDocument()->getFiletype());
  UpdateCaption();
  return true;
}

bool TyDocumentWindow::CloseQuery() {
  if (!_Editor->getIsDirty()) return true;
  const Integer Answer = MessageBoxFormat(LoadResString(SaveChangesQuestion), {_Editor->getCaptionShortUSER()},
                                          tmbQuestion, tmbYes | tmbNo | tmbCancel);
  if (Answer == IDNO) return true;
  if (Answer != IDYES) return false;
  String Error;
  if (_Editor->Save(Error)) return true;
  // The text stays in the window, so nothing is lost; the user can try
  // again or discard it with No. An empty error is a save the user
  // declined (replaced bytes, a file changed on disk): nothing to show.
  if (!Error.empty()) MessageBoxOK(Error, tmbError);
  return false;
}

void TyDocumentWindow::WndProc(TMessage& Message) {
  if (Message.Msg == CM_CHILDKEY && CommandKeys &&
      CommandKeys(static_cast<WORD>(Message.WParam), KeyboardStateToShiftState())) {
    Message.Result = 1;
    return;
  }
  // Ctrl+S, the main window's key for Save, before the editor sees it.
  if (Message.Msg == CM_CHILDKEY && Message.WParam == 'S' && KeyboardStateToShiftState() == ssCtrl) {
    SaveDocument();
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_CHILDKEY && OnCommandKey &&
      OnCommandKey(static_cast<WORD>(Message.WParam), KeyboardStateToShiftState())) {
    Message.Result = 1;
    return;
  }
  if (Message.Msg == CM_FOCUSCHANGED && OnFocused) {
    auto* Focused = reinterpret_cast<TWinControl*>(Message.LParam);
    if (Focused == this || Focused == _Editor) OnFocused(this);
  }
  if (Message.Msg != WM_CLOSE) {
    TyForm::WndProc(Message);
    return;
  }
  // A second close while the question is open is the same request.
  if (_Asking) return;
  bool MayClose = false;
  {
    const TyAskingFlag Asking(_Asking);
    MayClose = CloseQuery();
  }
  if (!MayClose) return;
  Close();
  if (OnClosed) OnClosed(this);
}

TyDocumentWindows::TyDocumentWindows() : _Files(New<TxMarkupFiles>()) {
  // Readers of a URL see the text of its open window.
  SetOpenDocumentsInstance(_Files);
  // Ctrl+Alt+N in an editor: its window takes the size, keeping its left
  // and top edges.
  SetEditorMainWindowResizer([this](Integer Width, Integer Height) {
    if (TyDocumentWindow* W = getActiveWindow()) W->SetBounds(W->Left(), W->Top(), Width, Height);
  });
  // Until the main window exists, the active document is the one whose
  // window holds the focus, and the completion options are the defaults
  // the windows were opened with.
  SetActiveEditorLookup({[this]() -> TxEditor* {
                           TyDocumentWindow* W = getActiveWindow();
                           return W ? &W->Editor() : nullptr;
                         },
                         [this]() -> TxXMLCompletionOptions { return _Defaults.XMLCompletionOptions; }});
  // The view synchronisation's active document is the synchronised window.
  SyncManagerInstance()->setActiveDocumentLookup([this]() -> TySyncManagerActiveDocument {
    if (!_Synchronized) return {};
    return {&_Synchronized->Editor(), _Synchronized->ErrorBar(), _Synchronized->PageGUID()};
  });
  _Commands = std::make_unique<TyDocumentCommands>(*this);
}

TyDocumentWindows::~TyDocumentWindows() noexcept {
  _Commands.reset();
  SetEditorMainWindowResizer(nullptr);
  SetActiveEditorLookup({});
  for (TyDocumentWindow* W : _Windows) {
    Forget(W);
    delete W;
  }
  SyncManagerInstance()->setActiveDocumentLookup(nullptr);
  SetOpenDocumentsInstance(nullptr);
}

void TyDocumentWindows::Activate(TyDocumentWindow* W) {
  // The focus moves within the window or comes back to it often; the
  // synchronisation restarts only when another window takes over.
  if (_Synchronized == W) return;
  const Ref<CySyncManager> Manager = SyncManagerInstance();
  if (_Synchronized) Manager->HideEditor(_Synchronized->PageGUID());
  _Synchronized = W;
  Manager->ShowEditor(W->PageGUID());
}

void TyDocumentWindows::Forget(TyDocumentWindow* W) {
  TxEditor& E = W->Editor();
  // The sync thread and the validation runner end (their queued results
  // dropped, the editor's hooks given back) before the editor goes.
  if (_Synchronized == W) {
    SyncManagerInstance()->HideEditor(W->PageGUID());
    _Synchronized = nullptr;
  }
  SyncManager30Instance()->CloseEditor(E.getMarkupDocument()->getFiletype());
  _Files->Remove(E.getMarkupDocument());
}

TyDocumentWindow* TyDocumentWindows::getActiveWindow() const {
  TWinControl* Focused = FocusedControl();
  for (TyDocumentWindow* W : _Windows)
    if (Focused == &W->Editor() || Focused == W) return W;
  return nullptr;
}

TyDocumentWindow* TyDocumentWindows::getCurrentWindow() const {
  if (TyDocumentWindow* W = getActiveWindow()) return W;
  return _LastFocused;
}

Integer TyDocumentWindows::Open(const std::vector<Ref<IyURL>>& URLs, const TyEditorDefaults& Defaults) {
  _Defaults = Defaults;
  Integer Opened = 0;
  for (const Ref<IyURL>& URL : URLs) {
    auto Owned = std::make_unique<TyDocumentWindow>(Defaults);
    String Error;
    if (!Owned->Open(URL, Error)) {
      Owned.reset();
      MessageBoxOK(Error, tmbWarning);
      continue;
    }
    Adopt(Owned.release());
    ++Opened;
  }
  for (TyDocumentWindow* W : _Windows) ApplyRealTextWrap(W->Editor(), Defaults);
  // The window opened last comes to the front: it is validated first.
  if (Opened > 0) Activate(_Windows.back());
  return Opened;
}

TyDocumentWindow* TyDocumentWindows::OpenText(StringView Text) {
  return OpenUntitled([&](TyDocumentWindow& W, String& Error) { return W.OpenText(Text, Error); });
}

TyDocumentWindow* TyDocumentWindows::OpenTemplate(const Ref<IyURL>& Template, const Ref<IyParameters>& Parameters,
                                                  TyXMLFormattingOptions Formatting, TyXMLLayoutOptions Layout) {
  return OpenUntitled([&](TyDocumentWindow& W, String& Error) {
    return W.OpenTemplate(Template, Parameters, Formatting, Layout, Error);
  });
}

TyDocumentWindow* TyDocumentWindows::OpenUntitled(const std::function<bool(TyDocumentWindow&, String&)>& Load) {
  auto Owned = std::make_unique<TyDocumentWindow>(_Defaults);
  String Error;
  if (!Load(*Owned, Error)) {
    Owned.reset();
    MessageBoxOK(Error, tmbWarning);
    return nullptr;
  }
  TyDocumentWindow* W = Owned.release();
  Adopt(W);
  ApplyRealTextWrap(W->Editor(), _Defaults);
  Activate(W);
  return W;
}

void TyDocumentWindows::Adopt(TyDocumentWindow* W) {
  const Integer Offset = (static_cast<Integer>(_Windows.size()) % DocumentWindowCascade) * DocumentWindowStep;
  W->SetBounds(DocumentWindowLeft + Offset, DocumentWindowTop + Offset, DocumentWindowWidth, DocumentWindowHeight);
  W->OnClosed = [this](TyDocumentWindow* Closed) {
    Forget(Closed);
    _Windows.erase(std::remove(_Windows.begin(), _Windows.end(), Closed), _Windows.end());
    if (_LastFocused == Closed) _LastFocused = nullptr;
    if (_KeyWindow == Closed) _KeyWindow = nullptr;
    // Freed after the message that closed it has been handled.
    PostToMainThread([Closed] { delete Closed; });
  };
  // The window taking the focus (its editor or itself) is synchronised.
  W->OnFocused = [this](TyDocumentWindow* Focused) {
    _LastFocused = Focused;
    Activate(Focused);
  };
  W->OnCommandKey = [this](WORD Key, TShiftState Shift) { return _Commands->Key(Key, Shift); };
  // Until the main window exists the document windows open the links.
  W->Editor().OnOpenHyperlink = [this](TxEditor*, const Ref<IxObject>& Target, bool) { OpenHyperlinkTarget(Target); };
  // The document is open for readers, and validated while its window
  // is the active one.
  _Files->Add(W->Editor().getMarkupDocument());
  SyncManager30Instance()->OpenEditor(W->Editor().getMarkupDocument()->getFiletype());
  W->CommandKeys = [this, W](WORD Key, TShiftState Shift) {
    if (!CommandKeys) return false;
    TyDocumentWindow* const Before = std::exchange(_KeyWindow, W);
    const bool Taken = CommandKeys(Key, Shift);
    _KeyWindow = Before;
    return Taken;
  };
  _Windows.push_back(W);
  W->Show();
}

TyDocumentWindow* TyDocumentWindows::FindWindow(const Ref<IyURL>& URL) const {
  for (TyDocumentWindow* W : _Windows)
    if (const Ref<IyURL> Own = W->Editor().getURL(); Own && Own->CompareToObject(URL) == 0) return W;
  return nullptr;
}

Integer TyDocumentWindows::OpenOrShow(const std::vector<Ref<IyURL>>& URLs) {
  Integer Shown = 0;
  for (const Ref<IyURL>& URL : URLs) {
    TyDocumentWindow* W = FindWindow(URL);
    if (!W) {
      if (Open({URL}, _Defaults) == 0) continue;
      W = _Windows.back();
    }
    W->Show();
    if (W->Editor().CanFocus()) W->Editor().SetFocus();
    ++Shown;
  }
  return Shown;
}

bool TyDocumentWindows::OpenHyperlinkTarget(const Ref<IxObject>& Target) {
  const Ref<IyEditorHyperlinkLocation> Location = Query<IyEditorHyperlinkLocation>(Target);
  if (!Location || !Location->getURL()) return false;
  const Ref<IyURL> URL = Location->getURL();
  TyDocumentWindow* W = FindWindow(URL);
  if (!W) {
    if (Open({URL}, _Defaults) == 0) return false;
    W = _Windows.back();
  }
  W->Show();
  W->Editor().SetFocus();
  if (Location->getLine() >= 1)
    W->Editor().Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretTo, {Int64(std::max(Location->getLinepos(), 1)),
                                                                    Int64(Location->getLine()), false, false}));
  return true;
}

void TyDocumentWindows::Run() {
  RunLoopUntil([this] { return _Windows.empty(); });
  // The windows closed last are freed by routines still queued.
  ProcessMessages();
}

int RunDocumentWindows(const std::vector<Ref<IyURL>>& URLs) {
  TyDocumentWindows Windows;
  TyNamedCommands Table;
  AddProgramCommands(Table);
  // The document the commands work on: the window that held the focus when
  // the command was asked for, else the focused one, else the first.
  TyDocumentWindow* Asked = nullptr;
  const auto ActiveWindow = [&Windows, &Asked]() -> TyDocumentWindow* {
    for (Integer I = 0; I < Windows.getCount(); ++I)
      if (Windows.getWindow(I) == Asked) return Asked;
    if (TyDocumentWindow* W = Windows.getActiveWindow()) return W;
    return Windows.getCount() > 0 ? Windows.getWindow(0) : nullptr;
  };
  Table.BeforeAsking = [&] { Asked = Windows.getActiveWindow(); };
  Table.AfterRunning = [&] {
    if (TyDocumentWindow* W = ActiveWindow(); W && W->Editor().CanFocus()) W->Editor().SetFocus();
  };
  TyCommandEditors Editors;
  Editors.Editors = [&Windows] {
    std::vector<TxEditor*> All;
    for (Integer I = 0; I < Windows.getCount(); ++I) All.push_back(&Windows.getWindow(I)->Editor());
    return All;
  };
  Editors.Active = [ActiveWindow]() -> TxEditor* {
    TyDocumentWindow* W = ActiveWindow();
    return W != nullptr ? &W->Editor() : nullptr;
  };
  Editors.SetDefaults = [&Windows](const TyEditorDefaults& Defaults) { Windows.setDefaults(Defaults); };
  TyPreferencesCommands Commands(Table, Editors);
  TyFileCommands FileCommands(Windows);
  // The document windows' own forms of the shared commands: their
  // documents are not the application command object's.
  Table.Add(u"SaveAll", [&FileCommands] { return FileCommands.SaveAllWithAsking(); });
  Table.Add(u"Print", [ActiveWindow] {
    TyDocumentWindow* W = ActiveWindow();
    return W != nullptr && PrintWithDialog(W->Editor());
  });
  Table.Add(u"ConvertCSVFileToXML", [&Windows] { return RunCSVFileConversion(Windows); });
  Table.Add(u"ConvertExcelFileToXML", [&Windows] { return RunExcelFileConversion(Windows); });
  Table.Add(u"CustomizeXMLCatalogs", [&Windows] { return CustomizeXMLCatalogs(Windows); });
  Table.Add(u"SetupXSLTransformation", [&] { return SetupXSLTransformation(Windows, ActiveWindow()); });
  Table.Add(u"OpenSchemaViewer", [&] { return OpenSchemaViewer(Windows, ActiveWindow()); });
  // The keys the windows answer, in the shortcuts list (the windows answer
  // the keys themselves, through CommandKeys below).
  constexpr WORD F3 = 114;
  TyDocumentCommands& Dialogs = Windows.Commands();
  Table.AddListed(u"&Save", u"Save", ShortCut('S', ssCtrl), [ActiveWindow] {
    if (TyDocumentWindow* W = ActiveWindow()) W->SaveDocument();
  });
  Table.AddListed(u"&Find...", u"Find Text", ShortCut('F', ssCtrl), [&Dialogs] { Dialogs.Find(); });
  Table.AddListed(u"Find &Next", u"Find Next", ShortCut(F3, 0), [&Dialogs] { Dialogs.FindNext(); });
  Table.AddListed(u"Find &Previous", u"Find Previous", ShortCut(F3, ssShift), [&Dialogs] { Dialogs.FindPrevious(); });
  Table.AddListed(u"&Replace...", u"Replace Text", ShortCut('H', ssCtrl), [&Dialogs] { Dialogs.Replace(); });
  Table.AddListed(u"Replace in &All Open Documents...", u"Replace Text in All Open Documents",
                  ShortCut('H', ssCtrl | ssShift), [&Dialogs] { Dialogs.ReplaceInAllDocuments(); });
  Table.AddListed(u"&Go To Line...", u"Go To Line", ShortCut('G', ssCtrl), [&Dialogs] { Dialogs.GoToLine(); });
  Table.AddListed(u"&Open...", u"Open File", ShortCut('O', ssCtrl), [&] { FileCommands.LoadFromAnyPath(); });
  Table.AddListed(u"Open &URL...", u"Open URL", ShortCut('O', ssCtrl | ssShift), [&] { FileCommands.OpenURL(); });
  Table.AddListed(u"Save &As...", u"Save As", ShortCut('S', ssCtrl | ssShift), [&] { FileCommands.SaveToAnyPath(); });
  Windows.CommandKeys = [&Table, &FileCommands](WORD Key, TShiftState Shift) {
    return Table.CommandKey(Key, Shift) || FileCommands.Key(Key, Shift);
  };
  // The XPath tool window's Settings opens the preferences dialog here.
  SetXPathSettingsDialogHook([&Commands] { Commands.OpenXPathEvaluationOptionsDialog(); });
  if (Windows.Open(URLs, ReadEditorDefaults()) == 0) return 1;
  Windows.Run();
  SetXPathSettingsDialogHook(nullptr);
  // The dialogs go before the windows and the GUI application.
  ReleaseDialogs();
  return 0;
}
