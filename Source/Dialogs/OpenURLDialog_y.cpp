#include "Dialogs/OpenURLDialog_y.h"

#include "Controls/DragDrop_y.h"
#include "Editor/ModelView_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFUser_y.h"
#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"
#include "XMLViews/StringUsage_y.h"

namespace {

constexpr Integer URLDialogWidth = 460, URLDialogHeight = 112, URLMargin = 8, URLButtonWidth = 89, URLButtonHeight = 26;

bool IsTypedBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }

bool QuotedBy(const String& S, Char Q) { return S.size() >= 2 && S.front() == Q && S.back() == Q; }

}  // namespace

bool NormalizeTypedURL(StringView Text, String& Normal) {
  Normal.clear();
  try {
    size_t B = 0, E = Text.size();
    while (B < E && IsTypedBlank(Text[B])) ++B;
    while (E > B && IsTypedBlank(Text[E - 1])) --E;
    String S(Text.substr(B, E - B));
    if (QuotedBy(S, u'\'')) S = S.substr(1, S.size() - 2);
    if (QuotedBy(S, u'"')) S = S.substr(1, S.size() - 2);
    if (S.empty()) return false;
    if (CyPathSyntax::IsValidPath(S)) S = CyPathSyntax::ToURLSyntax(S);
    S = CyUTFUserURL::__INPUT__(GetURLEncodingByProtocol(S), S);
    S = CyURLSyntax::Simplify(S);
    if (S.empty()) return false;
    Normal = CyURLSyntax::GetLongURL(S);
    return !Normal.empty();
  } catch (const std::exception&) {
    Normal.clear();
    return false;
  }
}

bool CanOpenTypedURL(StringView Text) {
  String Normal;
  if (!NormalizeTypedURL(Text, Normal)) return false;
  try {
    return !CyURLSyntax::IsURN(Normal) && CyURLSyntax::IsValidFileURLAndHierarchical(Normal);
  } catch (const std::exception&) {
    return false;
  }
}

String URLWithoutPassword(StringView URL) {
  try {
    const Ref<IyURL> U = New<CyURL>(URL);
    if (U->getPassword().empty()) return String(URL);
    return U->Replace(urlPassword, u"")->getToStr();
  } catch (const std::exception&) {
    return String(URL);
  }
}

TOpenURLDialog::TOpenURLDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetBorderStyle(bsDialog);
  SetCaption(LoadResText(OpenURLDialogCaption));
  SetBounds(Left(), Top(), URLDialogWidth, URLDialogHeight);
  ActionManagerW = std::make_unique<TActionManagerW>(this);

  URLHistoryModel = new TyModelD;
  URLHistoryModel->setName(u"URLHistoryModel");
  URLHistoryModel->setOwner(this);
  URLHistoryModel->setXPath(URLHistoryXPath);
  URLHistoryModel->setFileName(u"Workspace.xml");

  URLComboBoxView = new TyComboBoxView(this);
  URLComboBoxView->Construct();
  URLComboBoxView->SetParent(this);
  URLComboBoxView->SetBounds(URLMargin, URLMargin + 18, URLDialogWidth - 2 * URLMargin, 24);
  URLComboBoxView->SetAnchors(akLeft | akTop | akRight);
  URLComboBoxView->SetTabStop(true);
  URLComboBoxView->setXPath(u".");
  URLComboBoxView->setModel(URLHistoryModel);
  URLComboBoxView->setEscapeType(etNewlines);
  URLComboBoxView->OnDragDrop = [this](TWinControlW*, IyDragDropEvent* Event, bool& Accept) {
    URLComboBoxViewDragDrop(Event, Accept);
  };

  URLLabel = new TLabelW(this);
  URLLabel->SetParent(this);
  URLLabel->SetBounds(URLMargin, URLMargin, URLDialogWidth - 2 * URLMargin, 16);
  URLLabel->setCaption(LoadResText(u"&URL:"));
  URLLabel->setFocusControl(URLComboBoxView->getWinControl());

  auto NewAction = [this](StringView Caption) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(LoadResText(Caption));
    return ActionManagerW->AddAction(std::move(A));
  };
  OpenAction = NewAction(u"&Open");
  OpenAction->OnExecute = [this](TBasicAction*) { OpenActionExecute(); };
  OpenAction->OnUpdate = [this](TBasicAction*) { OpenActionUpdate(); };
  CancelAction = NewAction(u"Cancel");
  CancelAction->OnExecute = [this](TBasicAction*) { SetModalResult(mrCancel); };

  auto NewButton = [this](TActionW* Action, Integer L) {
    auto* B = new TPushButtonW(this);
    B->SetParent(this);
    B->SetBounds(L, URLDialogHeight - URLMargin - URLButtonHeight, URLButtonWidth, URLButtonHeight);
    B->SetAnchors(akRight | akBottom);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  OpenButton = NewButton(OpenAction, URLDialogWidth - 2 * (URLMargin + URLButtonWidth));
  OpenButton->setDefault(true);
  CancelButton = NewButton(CancelAction, URLDialogWidth - URLMargin - URLButtonWidth);
  CancelButton->setCancel(true);
}

TOpenURLDialog::~TOpenURLDialog() noexcept {
  // The views go with the form's children; the model after them.
  ActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  delete URLHistoryModel;
}

TWinControl* TOpenURLDialog::getDefaultFocus() { return URLComboBoxView->getWinControl(); }

String TOpenURLDialog::getURL() { return URLComboBoxView->getCurrentText(); }

void TOpenURLDialog::setURL(const Ref<IyURL>& URL) {
  const String Text = URL->getToStr();
  URLComboBoxView->setCurrentText(
      CyUTFUserURL::__OUTPUT__(Text, GetURLEncodingByProtocol(Text),
                               TyURLParts{urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr, urlFolders,
                                          urlFileName, urlFileExt, urlQuery, urlFragment}));
}

void TOpenURLDialog::RememberSettings() {
  const String Text = getURL();
  if (Text.empty()) return;
  const Ref<IyStringList> List = URLComboBoxView->getAsMV()->getAsList();
  New<CyStringUsage>(URLHistoryMaxCount, List, 0)->Insert({URLWithoutPassword(Text)});
  URLComboBoxView->getAsMV()->Update(false);
}

void TOpenURLDialog::OpenActionUpdate() { OpenAction->SetEnabled(CanOpenTypedURL(getURL())); }

void TOpenURLDialog::OpenActionExecute() {
  String Normal;
  if (!NormalizeTypedURL(getURL(), Normal) || !CanOpenTypedURL(Normal)) return;
  URLComboBoxView->setCurrentText(Normal);
  RememberSettings();
  SetModalResult(mrOk);
}

void TOpenURLDialog::URLComboBoxViewDragDrop(IyDragDropEvent* Event, bool& Accept) {
  if (auto* Over = dynamic_cast<IyDragEnterURLsEvent*>(Event)) {
    Accept = Over->getActionType() == daCopy;
  } else if (auto* Over2 = dynamic_cast<IyDragOverURLsEvent*>(Event)) {
    Accept = Over2->getActionType() == daCopy;
  } else if (auto* Drop = dynamic_cast<IyDropURLsEvent*>(Event)) {
    const TyArrayOfString URLs = Drop->getURLs();
    if (!URLs.empty()) URLComboBoxView->setCurrentText(URLs.front());
    Accept = true;
  }
}
