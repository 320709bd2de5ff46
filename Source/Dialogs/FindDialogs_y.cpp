#include "Dialogs/FindDialogs_y.h"

#include "Editor/Editor_xT.h"
#include "System/Wait_y.h"
#include "XMLViews/StringUsage_y.h"

namespace {

TyFindDocuments& FindDocumentsSlot() {
  static TyFindDocuments Documents;
  return Documents;
}

std::function<void(Integer)>& DialogHelpSlot() {
  static std::function<void(Integer)> Hook;
  return Hook;
}

// The histories hold at most this many texts.
constexpr Integer FindHistoryMaxCount = 10;

// The layout (pixels at 96 PPI): boxes on the left, buttons on the right.
constexpr Integer FindLabelWidth = 90, FindBoxLeft = 100, FindBoxWidth = 250, FindRowHeight = 24;
constexpr Integer FindButtonLeft = 390, FindButtonWidth = 110, FindButtonHeight = 26, FindDialogWidth = 516;

void ChangeBar(TxQualityBar* Bar, TxQualityBarSeverity Severity, StringView Text) { Bar->Change(Severity, Text); }

}  // namespace

void SetFindDocuments(TyFindDocuments Documents) { FindDocumentsSlot() = std::move(Documents); }

TxEditor* FindActiveEditor() {
  const TyFindDocuments& D = FindDocumentsSlot();
  return D.Active ? D.Active() : nullptr;
}

void FocusActiveEditor() {
  TxEditor* E = FindActiveEditor();
  if (E && E->CanFocus()) E->SetFocus();
}

bool CanSearch(TxEditor* Editor, StringView SearchWhat) { return Editor && !SearchWhat.empty(); }

bool CanReplace(TxEditor* Editor, StringView SearchWhat, StringView) {
  return CanSearch(Editor, SearchWhat) && !Editor->getIsReadOnly();
}

bool CanReplaceTextInOpenDocuments() {
  const TyFindDocuments& D = FindDocumentsSlot();
  if (!D.All) return false;
  for (TxEditor* E : D.All())
    if (E && !E->getIsReadOnly()) return true;
  return false;
}

void SetDialogHelpHook(std::function<void(Integer Topic)> Hook) { DialogHelpSlot() = std::move(Hook); }

void ShowDialogHelp(Integer Topic) {
  if (const std::function<void(Integer)> Hook = DialogHelpSlot()) Hook(Topic);
}

void UnderlineBoxFrom(TyComboBoxView* Box, Integer Offset) {
  if (!Box) return;
  TComboBoxW* C = Box->getComboBoxW();
  if (Offset == -1) {
    C->setOffsetErrorUnderline(-1);
    return;
  }
  // The edit field counts from 1; the underline runs to the text's end.
  C->setOffsetErrorUnderlineSidekick(static_cast<Integer>(C->getText().size()) + 1);
  C->setOffsetErrorUnderline(Offset + 1);
}

void ReportSearch(TxQualityBar* Bar, bool Found, const TxEditorSearchReport& Report, bool Backward,
                  TyComboBoxView* FindWhat, TyComboBoxView* ReplaceWith) {
  if (Found) {
    String Text = u"Text was found.";
    if (Report.WrappedAround) {
      Text += u" ";
      Text += Backward ? WrapMarkBackward : WrapMarkForward;
    }
    ChangeBar(Bar, TxQualityBar::sevSuccess, Text);
    UnderlineBoxFrom(FindWhat, -1);
    UnderlineBoxFrom(ReplaceWith, -1);
    return;
  }
  ChangeBar(Bar, TxQualityBar::sevError, u"Text was not found.");
  if (!Report.SearchWhatErrorMessage.empty()) ChangeBar(Bar, TxQualityBar::sevError, Report.SearchWhatErrorMessage);
  if (Report.SearchWhatErrorOffset != -1) UnderlineBoxFrom(FindWhat, Report.SearchWhatErrorOffset);
}

void ReportReplaceCount(TxQualityBar* Bar, Int64 Count) {
  if (Count == 0) ChangeBar(Bar, TxQualityBar::sevError, u"No items were replaced.");
  else if (Count == 1) ChangeBar(Bar, TxQualityBar::sevSuccess, u"One item was replaced.");
  else Bar->Change(TxQualityBar::sevSuccess, u"%d items were replaced.", {Count});
}

namespace {

// The error part of a replace report, in its fixed order: the replacement
// text's message is the one left when both texts are in error.
void ReportReplaceErrors(TxQualityBar* Bar, const TxEditorReplaceReport& Report, TyComboBoxView* FindWhat,
                         TyComboBoxView* ReplaceWith) {
  if (!Report.SearchWhatErrorMessage.empty()) ChangeBar(Bar, TxQualityBar::sevError, Report.SearchWhatErrorMessage);
  if (Report.SearchWhatErrorOffset != -1) UnderlineBoxFrom(FindWhat, Report.SearchWhatErrorOffset);
  if (!Report.ReplaceWithErrorMessage.empty()) ChangeBar(Bar, TxQualityBar::sevError, Report.ReplaceWithErrorMessage);
  if (Report.ReplaceWithErrorOffset != -1) UnderlineBoxFrom(ReplaceWith, Report.ReplaceWithErrorOffset);
}

}  // namespace

void ReportReplace(TxQualityBar* Bar, bool Replaced, const TxEditorReplaceReport& Report, TyComboBoxView* FindWhat,
                   TyComboBoxView* ReplaceWith) {
  if (Replaced) {
    if (Report.ReplaceCount == 1) ChangeBar(Bar, TxQualityBar::sevSuccess, u"One item was replaced.");
    else Bar->Change(TxQualityBar::sevSuccess, u"%d items were replaced.", {Int64(Report.ReplaceCount)});
    UnderlineBoxFrom(FindWhat, -1);
    UnderlineBoxFrom(ReplaceWith, -1);
    return;
  }
  ChangeBar(Bar, TxQualityBar::sevError, u"No items were replaced.");
  ReportReplaceErrors(Bar, Report, FindWhat, ReplaceWith);
}

void RememberText(TyComboBoxView* View) {
  const String Text = View->getCurrentText();
  if (Text.empty()) return;
  const Ref<IyStringList> List = View->getAsMV()->getAsList();
  New<CyStringUsage>(FindHistoryMaxCount, List, 0)->Insert({Text});
  View->getAsMV()->Update(false);
}

// --- The shared part ------------------------------------------------------

TyFindDialogBase::TyFindDialogBase(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetBorderStyle(bsDialog);
  SetStayOnTop(true);
  DialogActionManagerW = std::make_unique<TActionManagerW>(this);
  WorkspaceModel = new TyModelD;
  WorkspaceModel->setName(u"WorkspaceModel");
  WorkspaceModel->setOwner(this);
  WorkspaceModel->setXPath(u"VX:workspace");
  WorkspaceModel->setFileName(u"Workspace.xml");
}

TyFindDialogBase::~TyFindDialogBase() noexcept {
  // The views go with the form's children; the models after them.
  FindMenu.reset();
  ReplaceMenu.reset();
  DialogActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  delete OptionsModel;
  delete WorkspaceModel;
}

TActionW* TyFindDialogBase::NewAction(StringView Caption, std::function<void()> Execute) {
  auto A = std::make_unique<TActionW>();
  A->SetCaption(Caption);
  A->OnExecute = [Execute = std::move(Execute)](TBasicAction*) { Execute(); };
  return DialogActionManagerW->AddAction(std::move(A));
}

TPushButtonW* TyFindDialogBase::NewButton(TActionW* Action, Integer Top) {
  auto* B = new TPushButtonW(this);
  B->SetParent(this);
  B->SetBounds(FindButtonLeft, Top, FindButtonWidth, FindButtonHeight);
  B->setAction(Action);
  B->SetTabStop(true);
  return B;
}

namespace {

TyComboBoxView* NewHistoryBox(TWinControl* Owner, TyModel* Model, StringView XPath, Integer Top) {
  auto* V = new TyComboBoxView(Owner);
  V->Construct();
  V->SetParent(Owner);
  V->SetBounds(FindBoxLeft, Top, FindBoxWidth, FindRowHeight);
  V->SetTabStop(true);
  V->setXPath(XPath);
  V->setModel(Model);
  return V;
}

TLabelW* NewLabel(TWinControl* Owner, StringView Caption, TWinControl* Focus, Integer Top) {
  auto* L = new TLabelW(Owner);
  L->SetParent(Owner);
  L->SetBounds(8, Top + 4, FindLabelWidth, FindRowHeight - 4);
  L->setCaption(Caption);
  L->setFocusControl(Focus);
  return L;
}

TSpeedButtonW* NewMenuButton(TWinControl* Owner, Integer Top) {
  auto* B = new TSpeedButtonW(Owner);
  B->SetParent(Owner);
  B->SetBounds(FindBoxLeft + FindBoxWidth + 4, Top, FindRowHeight, FindRowHeight);
  B->setCaptionW(u"\u25B8");
  return B;
}

TyCheckBoxView* NewOptionBox(TWinControl* Parent, TyModel* Model, StringView XPath, StringView Caption, Integer Top) {
  auto* V = new TyCheckBoxView(Parent);
  V->Construct();
  V->SetParent(Parent);
  V->SetBounds(10, Top, 200, 20);
  V->SetTabStop(true);
  V->setCaptionW(Caption);
  V->setXPath(XPath);
  V->setModel(Model);
  return V;
}

}  // namespace

void TyFindDialogBase::Build(StringView Caption, StringView OptionsPath, bool Replace, bool Directions, bool Wrap) {
  SetCaption(Caption);
  OptionsModel = new TyModelM;
  OptionsModel->setName(OptionsPath == u"VX:find" ? u"FindModel" : u"FindInFilesModel");
  OptionsModel->setOwner(this);
  OptionsModel->setXPath(OptionsPath);
  OptionsModel->setModel(WorkspaceModel);

  Integer Top = 10;
  FindWhat = NewHistoryBox(this, OptionsModel, u"VX:find_history", Top);
  FindWhatLabel = NewLabel(this, u"Fi&nd what:", FindWhat, Top);
  FindMenuButton = NewMenuButton(this, Top);
  FindMenuButton->OnClick = [this](TWinControl* S) { FindMenuButtonClick(S); };
  FindMenu = std::make_unique<TRegExprEntryMenu>(this);
  FindMenu->setComboBoxView(FindWhat);
  FindMenu->setMenuType(mtSearch);
  if (Replace) {
    Top += FindRowHeight + 8;
    ReplaceWith = NewHistoryBox(this, OptionsModel, u"VX:replace_history", Top);
    ReplaceWithLabel = NewLabel(this, u"R&eplace with:", ReplaceWith, Top);
    ReplaceMenuButton = NewMenuButton(this, Top);
    ReplaceMenuButton->OnClick = [this](TWinControl* S) { ReplaceMenuButtonClick(S); };
    ReplaceMenu = std::make_unique<TRegExprEntryMenu>(this);
    ReplaceMenu->setComboBoxView(ReplaceWith);
    ReplaceMenu->setMenuType(mtReplace);
  }
  Top += FindRowHeight + 12;

  const Integer OptionsCount = Wrap ? 4 : 3;
  Options = new TGroupBoxW(this);
  Options->SetParent(this);
  Options->setCaptionW(u"Options");
  Options->SetBounds(8, Top, 220, 26 + OptionsCount * 22);
  CaseSensitiveCB = NewOptionBox(Options, OptionsModel, u"VX:match_case", u"Match &case", 20);
  WholeWordOnlyCB = NewOptionBox(Options, OptionsModel, u"VX:match_whole_word", u"Match w&hole word", 42);
  Integer OptionTop = 64;
  if (Wrap) {
    WrapAroundCB = NewOptionBox(Options, OptionsModel, u"VX:wrap_around", u"&Wrap around", OptionTop);
    OptionTop += 22;
  }
  RegExprCB = NewOptionBox(Options, OptionsModel, u"VX:use_regex", u"Reg&ular expressions", OptionTop);

  if (Directions) {
    Direction = new TGroupBoxW(this);
    Direction->SetParent(this);
    Direction->setCaptionW(u"Direction");
    Direction->SetBounds(236, Top, 140, 70);
    ForwardRB = new TRadioButtonW(Direction);
    ForwardRB->SetParent(Direction);
    ForwardRB->SetBounds(10, 20, 110, 20);
    ForwardRB->setCaptionW(u"F&orward");
    ForwardRB->setChecked(true);
    BackwardRB = new TRadioButtonW(Direction);
    BackwardRB->SetParent(Direction);
    BackwardRB->SetBounds(10, 42, 110, 20);
    BackwardRB->setCaptionW(u"&Backward");
  }
  const Integer BarTop = Top + Options->Height() + 10;

  QualityBar = new TxQualityBar(this);
  QualityBar->SetParent(this);
  QualityBar->SetAlign(alBottom);
  QualityBar->setShowIndicator(true);

  CloseAction = NewAction(u"Close", [this] { CloseActionExecute(nullptr); });
  HelpAction = NewAction(u"&Help", [this] { HelpActionExecute(nullptr); });
  HelpAction->SetShortCut(ShortCut(VK_F1, 0));
  SetBounds(Left(), this->Top(), FindDialogWidth, BarTop + 24);
}

TxSearchOptions TyFindDialogBase::SearchOptions(bool Forward, bool WrapAround) {
  TxSearchOptions O = 0;
  if (CaseSensitiveCB->getChecked()) O |= soCaseSensitive;
  if (Forward) O |= soForward;
  if (RegExprCB->getChecked()) O |= soRegExpr;
  if (WholeWordOnlyCB->getChecked()) O |= soWholeWord;
  if (WrapAround) O |= soWrapAround;
  return O;
}

void TyFindDialogBase::Show() {
  // Another dialog may have written the shared settings meanwhile.
  WorkspaceModel->getAsMV()->Update(false);
  TyDialogWindow::Show();
  FindWhat->SetFocus();
  QualityBar->Change();
}

void TyFindDialogBase::RememberSettings() {
  RememberText(FindWhat);
  if (ReplaceWith) RememberText(ReplaceWith);
}

void TyFindDialogBase::setActionManagerW(TActionManagerW* Value) {
  _ActionManagerW = Value;
  FindMenu->ActionManagerW = Value;
  if (ReplaceMenu) ReplaceMenu->ActionManagerW = Value;
}

void TyFindDialogBase::DialogActionManagerWUpdate() {
  const bool RegExpr = RegExprCB->getChecked();
  FindMenu->setRegExpr(RegExpr);
  FindWhat->setEscapeType(etWhitespace);
  if (ReplaceMenu) {
    ReplaceMenu->setRegExpr(RegExpr);
    ReplaceWith->setEscapeType(etWhitespace);
  }
  // Whole words are a plain-text option.
  WholeWordOnlyCB->setEnabledExtra(!RegExpr);
  CloseAction->SetEnabled(true);
  HelpAction->SetEnabled(true);
}

namespace {

void PopUpBelow(TSpeedButtonW* Button, TRegExprEntryMenu* Menu) {
  const TPoint P = Button->TWinControl::ClientToScreen(TPoint{0, Button->Height()});
  Menu->Popup(P.X, P.Y);
  Button->setDown(false);
}

}  // namespace

void TyFindDialogBase::SearchOnce() {
  const CyWaitGuard Wait;
  const bool Backward = getBackward();
  QualityBar->Change(TxQualityBar::sevWaiting, Backward ? u"Find prev..." : u"Find next...");
  RememberSettings();
  TxEditorSearchReport Report;
  bool Found = false;
  if (TxEditor* E = FindActiveEditor())
    Found = E->Search(FindWhat->getCurrentText(), SearchOptions(!Backward, WrapAroundCB->getChecked()), Report);
  ReportSearch(QualityBar, Found, Report, Backward, FindWhat, ReplaceWith);
}

void TyFindDialogBase::AddButtons(std::initializer_list<TActionW*> Actions) {
  Integer Top = 10;
  for (TActionW* A : Actions) {
    TPushButtonW* B = NewButton(A, Top);
    // The first action is the default button, Close the cancel button.
    if (A == *Actions.begin()) B->setDefault(true);
    if (A == CloseAction) B->setCancel(true);
    Top += FindButtonHeight + 6;
  }
  if (Top + 30 > Height()) SetBounds(Left(), this->Top(), FindDialogWidth, Top + 30);
}

void TyFindDialogBase::FindMenuButtonClick(TWinControl*) { PopUpBelow(FindMenuButton, FindMenu.get()); }

void TyFindDialogBase::ReplaceMenuButtonClick(TWinControl*) {
  if (ReplaceMenu) PopUpBelow(ReplaceMenuButton, ReplaceMenu.get());
}

void TyFindDialogBase::CloseActionExecute(TBasicAction*) {
  Close();
  FocusActiveEditor();
}

void TyFindDialogBase::HelpActionExecute(TBasicAction*) { ShowDialogHelp(FindDialogsHelpTopic); }

// --- Find Text ------------------------------------------------------------

TxFindDialog::TxFindDialog(TWinControl* Owner) : TyFindDialogBase(Owner) {
  Build(FindDialogCaption, u"VX:find", false, true, true);
  FindAgainAction = NewAction(u"[FIND AGAIN]", [this] { FindAgainActionExecute(nullptr); });
  FindAgainAction->OnUpdate = [this](TBasicAction*) { DialogActionManagerWUpdate(); };
  AddButtons({FindAgainAction, CloseAction, HelpAction});
}

void TxFindDialog::Show() {
  QualityBar->Change();
  TyFindDialogBase::Show();
}

void TxFindDialog::DialogActionManagerWUpdate() {
  TyFindDialogBase::DialogActionManagerWUpdate();
  FindAgainAction->SetCaption(LoadResString(getBackward() ? rsFindPrevButton : rsFindNextButton));
  FindAgainAction->SetEnabled(CanSearch(FindActiveEditor(), FindWhat->getCurrentText()));
}

void TxFindDialog::FindAgainActionExecute(TBasicAction*) { SearchOnce(); }

bool TxFindDialog::FindText(bool Forward) {
  const CyWaitGuard Wait;
  TxEditor* E = FindActiveEditor();
  if (!E) return false;
  TxEditorSearchReport Report;
  return E->Search(FindWhat->getCurrentText(), SearchOptions(Forward, WrapAroundCB->getChecked()), Report);
}

bool TxFindDialog::FindNextText() { return FindText(true); }
bool TxFindDialog::FindPreviousText() { return FindText(false); }

// --- Replace Text ---------------------------------------------------------

TxSearchReplaceDialog::TxSearchReplaceDialog(TWinControl* Owner) : TyFindDialogBase(Owner) {
  Build(SearchReplaceDialogCaption, u"VX:find", true, true, true);
  FindNextAction = NewAction(u"[FIND NEXT]", [this] { FindNextActionExecute(nullptr); });
  FindNextAction->OnUpdate = [this](TBasicAction*) { DialogActionManagerWUpdate(); };
  ReplaceAction = NewAction(u"&Replace", [this] { ReplaceActionExecute(nullptr); });
  ReplaceAllAction = NewAction(u"Replace &All", [this] { ReplaceAllActionExecute(nullptr); });
  ReplaceRestAction = NewAction(u"Replace Re&st", [this] { ReplaceRestActionExecute(nullptr); });
  AddButtons({FindNextAction, ReplaceAction, ReplaceAllAction, ReplaceRestAction, CloseAction, HelpAction});
}

void TxSearchReplaceDialog::DialogActionManagerWUpdate() {
  TyFindDialogBase::DialogActionManagerWUpdate();
  FindNextAction->SetCaption(LoadResString(getBackward() ? rsFindPrevButton : rsFindNextButton));
  TxEditor* E = FindActiveEditor();
  const String What = FindWhat->getCurrentText(), With = ReplaceWith->getCurrentText();
  FindNextAction->SetEnabled(CanSearch(E, What));
  const bool Replace = CanReplace(E, What, With);
  ReplaceAction->SetEnabled(Replace);
  ReplaceAllAction->SetEnabled(Replace);
  ReplaceRestAction->SetEnabled(Replace);
}

void TxSearchReplaceDialog::FindNextActionExecute(TBasicAction*) { SearchOnce(); }

void TxSearchReplaceDialog::ReplaceActionExecute(TBasicAction*) {
  RememberSettings();
  const CyWaitGuard Wait;
  QualityBar->Change(TxQualityBar::sevWaiting, u"Replace...");
  const bool Backward = getBackward();
  TxEditorSearchReport Report;
  bool Found = false;
  if (TxEditor* E = FindActiveEditor())
    Found = E->Replace(FindWhat->getCurrentText(), ReplaceWith->getCurrentText(),
                       SearchOptions(!Backward, WrapAroundCB->getChecked()), Report);
  ReportSearch(QualityBar, Found, Report, Backward, FindWhat, ReplaceWith);
}

void TxSearchReplaceDialog::ReplaceAllActionExecute(TBasicAction*) {
  RememberSettings();
  const CyWaitGuard Wait;
  QualityBar->Change(TxQualityBar::sevWaiting, u"Replace all...");
  TxEditorReplaceReport Report;
  bool Replaced = false;
  if (TxEditor* E = FindActiveEditor())
    Replaced =
        E->ReplaceAll(FindWhat->getCurrentText(), ReplaceWith->getCurrentText(), SearchOptions(true, false), Report);
  ReportReplace(QualityBar, Replaced, Report, FindWhat, ReplaceWith);
}

void TxSearchReplaceDialog::ReplaceRestActionExecute(TBasicAction*) {
  RememberSettings();
  const CyWaitGuard Wait;
  QualityBar->Change(TxQualityBar::sevWaiting, u"Replace rest...");
  TxEditorReplaceReport Report;
  bool Replaced = false;
  if (TxEditor* E = FindActiveEditor())
    Replaced = E->ReplaceRest(FindWhat->getCurrentText(), ReplaceWith->getCurrentText(),
                              SearchOptions(!getBackward(), false), Report);
  ReportReplace(QualityBar, Replaced, Report, FindWhat, ReplaceWith);
}

// --- Replace Text in All Open Documents -----------------------------------

TxSearchReplaceAllDialog::TxSearchReplaceAllDialog(TWinControl* Owner) : TyFindDialogBase(Owner) {
  Build(SearchReplaceAllDialogCaption, u"VX:find_in_files", true, false, false);
  ReplaceAllAction = NewAction(u"Replace &All", [this] { ReplaceAllActionExecute(nullptr); });
  ReplaceAllAction->OnUpdate = [this](TBasicAction*) { DialogActionManagerWUpdate(); };
  AddButtons({ReplaceAllAction, CloseAction, HelpAction});
}

void TxSearchReplaceAllDialog::DialogActionManagerWUpdate() {
  TyFindDialogBase::DialogActionManagerWUpdate();
  ReplaceAllAction->SetEnabled(!FindWhat->getCurrentText().empty() && CanReplaceTextInOpenDocuments());
}

void TxSearchReplaceAllDialog::ReplaceAllActionExecute(TBasicAction*) {
  const CyWaitGuard Wait;
  QualityBar->Change(TxQualityBar::sevWaiting, u"Replace all...");
  RememberSettings();
  const String What = FindWhat->getCurrentText(), With = ReplaceWith->getCurrentText();
  const TxSearchOptions O = SearchOptions(true, false);
  Int64 Total = 0;
  TxEditorReplaceReport Report;
  const TyFindDocuments& D = FindDocumentsSlot();
  for (TxEditor* E : D.All ? D.All() : std::vector<TxEditor*>{}) {
    if (!CanReplace(E, What, With)) continue;
    Report = TxEditorReplaceReport{};
    if (E->ReplaceAll(What, With, O, Report)) Total += Report.ReplaceCount;
    else if (!Report.SearchWhatErrorMessage.empty() || !Report.ReplaceWithErrorMessage.empty())
      // The texts are in error for every document: the later ones are
      // left untouched.
      break;
  }
  ReportReplaceCount(QualityBar, Total);
  // Never removes an underline itself: editing the box does.
  ReportReplaceErrors(QualityBar, Report, FindWhat, ReplaceWith);
}

void TakeFindTextFromSelection(TyFindDialogBase& Dialog, TxEditor& Editor) {
  if (Editor.getSelectedTextIsEmpty()) return;
  const String Text = Editor.getSelectedText();
  String Out;
  Out.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'\r') {
      Out += u'\n';
      if (I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    } else {
      Out += Text[I];
    }
  }
  Dialog.DialogActionManagerWUpdate();
  Dialog.FindWhat->setCurrentTextUnescaped(Out);
}
