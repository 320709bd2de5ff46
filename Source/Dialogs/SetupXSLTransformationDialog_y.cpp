/*
 * Collects the XML file, the stylesheet with its parameters and the output choices for one XSL
 * transformation, which the caller reads back through the getters. ShowModal opens the groups
 * according to _ByXML and _ByXSLT, lists the open documents that could serve as sources and loads
 * the parameters. Browse, Servers and Choose are three ways to fill the same two path boxes.
 * Typing, ticking and picking end in DialogActionManagerWUpdate, which works out anew what is
 * enabled. Local files are shown as paths, while getXMLURL and getXSLTURL answer URLs without a
 * password.
 */
#include "Dialogs/SetupXSLTransformationDialog_y.h"

#include <algorithm>

#include "Commands/Command_xI.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FileDialogs_y.h"
#include "Dialogs/FileFilter_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Dialogs/ServersComboBox_y.h"
#include "Dialogs/XSLTParametersDialog_y.h"
#include "Editor/Editor_xT.h"
#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "System/ResourceStrings_y.h"

namespace {

// The groups are 560 - 2 * 8 = 544 wide. Their tops and heights in the constructor leave gaps of
// 8: the first ends at 8 + 88 = 96 and the second starts at 104. A changed height means moving
// everything below it.
constexpr Integer SetupWidth = 560, SetupHeight = 486, SetupMargin = 8, SetupButtonWidth = 89, SetupButtonHeight = 26;

// The server dialogs remember their place per caller: one for each box.
constexpr TGUID SetupXMLServersCaller = MakeGUID("{7A0C5E21-3B94-4D18-9F6E-C2A17D53E940}");
constexpr TGUID SetupXSLTServersCaller = MakeGUID("{7A0C5E21-3B94-4D18-9F6E-C2A17D53E941}");

// The control and everything inside it.
void SetupEnableAll(TWinControl* Control, bool Enabled) {
  Control->SetEnabled(Enabled);
  for (Integer I = 0; I < Control->ControlCount(); ++I) SetupEnableAll(Control->Controls(I), Enabled);
}

// A file URL as a path; any other text unchanged.
String SetupShown(StringView Value) {
  if (Value.starts_with(u"file:///") || Value.starts_with(u"file://")) {
    try {
      return CyURLSyntax::ToPathSyntax(Value);
    } catch (const std::exception&) {
      // A file URL that cannot be converted is shown as it was given.
      return String(Value);
    }
  }
  return String(Value);
}

// The URL of a path or URL without its password (the login manager keeps
// it); empty for a text that is neither.
String SetupURLWithoutPassword(StringView PathOrURL) {
  // Failure and an empty text give the same empty result, so callers test for an empty string and
  // need no try.
  try {
    const String URL = PathOrURLToURL(PathOrURL);
    if (URL.empty()) return URL;
    return StripPassword(New<CyURL>(URL))->getToStr();
  } catch (const std::exception&) {
    return String();
  }
}

}  // namespace

// The caption is also the item's identity: CompareToObject sorts by it, and
// SetupPossibleRealSources drops an item whose caption is already there. Without a URL it ends
// after the dash.
String CyEditorItem::getCaption() {
  const Ref<IyURL> URL = getURL();
  const String Shown = URL ? CyUTFDisplay::DisplayURL(URL,
                                                      {urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr,
                                                       urlFolders, urlFileName, urlFileExt, urlQuery, urlFragment},
                                                      {})
                           : String();
  return _Editor->getCaptionShortUSER() + u" - " + Shown;
}

Integer CyEditorItem::getImageIndex() {
  const Ref<IyFiletype> F = _Editor->getMarkupDocument()->getFiletype();
  return F ? F->getImageIndex() : -1;
}

// The file type's URL comes first, as SetupPossibleRealSources judges that one by getURLIsReal;
// the editor's own URL stands in when there is no file type.
Ref<IyURL> CyEditorItem::getURL() {
  const Ref<IyFiletype> F = _Editor->getMarkupDocument()->getFiletype();
  return F ? F->getURL() : _Editor->getURL();
}

// An ordinary string order on the captions, giving -1, 0 or 1. Objects that are not editor items
// are left to the base class.
Int64 CyEditorItem::CompareToObject(const Ref<IyObject>& O) {
  if (const Ref<IyEditorItem> Other = Query<IyEditorItem>(O)) {
    const String A = getCaption(), B = Other->getCaption();
    return A < B ? -1 : (A == B ? 0 : 1);
  }
  return CyObject::CompareToObject(O);
}

// Answers the open documents usable as a source, sorted by caption and without duplicates; empty
// when there is no files object.
std::vector<Ref<IyEditorItem>> SetupPossibleRealSources(bool XSLT) {
  std::vector<Ref<IyEditorItem>> Items;
  const Ref<IxFiles> Files = FilesInstance();
  if (!Files) return Items;
  // The files count from 1, so the last index is getCount itself.
  for (Integer I = 1; I <= Files->getCount(); ++I) {
    TxEditor* Editor = Files->getFiles(I)->getEditor();
    if (!Editor) continue;
    const Ref<IyFiletype> F = Editor->getMarkupDocument()->getFiletype();
    if (!F || !F->getURLIsReal()) continue;
    // A stylesheet must be XML in the XSLT namespace. As an XML source, XML of whatever namespace
    // will do, so an open stylesheet is offered there too, and JSON as well.
    const bool Offered = XSLT ? F->getID() == idXML && F->getIDNamespace() == idnXSLTStylesheet
                              : F->getID() == idXML || F->getID() == idJSON;
    if (!Offered) continue;
    const Ref<IyEditorItem> Item = New<CyEditorItem>(Editor);
    // The first item not less than the new one is both the place to insert and the one place where
    // an equal item could stand. With "a" and "c" present, "b" finds "c", differs and goes before
    // it.
    const auto At = std::lower_bound(Items.begin(), Items.end(), Item,
                                     [](const auto& A, const auto& B) { return A->CompareToObject(B) < 0; });
    if (At != Items.end() && (*At)->CompareToObject(Item) == 0) continue;
    Items.insert(At, Item);
  }
  return Items;
}

// In a menu caption a single "&" marks the access key and is not shown. Doubled, it appears as
// itself: "R&D.xml" becomes "R&&D.xml".
String SetupMenuCaption(StringView Caption) {
  String R;
  for (const Char C : Caption) {
    R += C;
    if (C == u'&') R += u'&';
  }
  return R;
}

TSetupXSLTransformationDialog::TSetupXSLTransformationDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetBorderStyle(bsDialog);
  SetCaption(LoadResText(SetupXSLTransformationDialogCaption));
  SetBounds(Left(), Top(), SetupWidth, SetupHeight);
  // Made before the helpers below are used, as NewAction adds each action to this manager.
  DialogActionManagerW = std::make_unique<TActionManagerW>(this);
  ChooseDTDOrSchemaPopupMenu = std::make_unique<TActionPopupMenuW>(this);
  ChooseDTDOrSchemaPopupMenu->Name = u"ChooseDTDOrSchemaPopupMenu";
  ChooseDTDOrSchemaPopupMenu->ActionManagerW = DialogActionManagerW.get();
  SmallSVGImageListClone.setImageSize(TySVGImageListImageSize::isSmall);

  auto NewAction = [this](StringView Caption, std::function<void()> Execute) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(LoadResText(Caption));
    // The sender is dropped, so handlers can be plain methods without parameters.
    A->OnExecute = [Execute = std::move(Execute)](TBasicAction*) { Execute(); };
    // Ownership moves to the manager; the pointer answered is for use and must not be deleted.
    return DialogActionManagerW->AddAction(std::move(A));
  };
  auto NewGroup = [this](StringView Name, StringView Caption, Integer T, Integer H) {
    auto* G = new TGroupBoxW(this);
    G->Name = String(Name);
    G->SetParent(this);
    G->SetBounds(SetupMargin, T, SetupWidth - 2 * SetupMargin, H);
    G->setCaptionW(LoadResText(Caption));
    return G;
  };
  auto NewButton = [this](TWinControl* Parent, StringView Name, TActionW* Action, Integer L, Integer T) {
    auto* B = new TPushButtonW(this);
    B->Name = String(Name);
    B->SetParent(Parent);
    B->SetBounds(L, T, SetupButtonWidth, SetupButtonHeight);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  auto NewPathOrURL = [this](TWinControl* Parent, StringView Name, bool AcceptFiles, Integer T) {
    auto* E = new TPathOrURLEditW(this);
    E->Name = String(Name);
    E->Construct();
    E->SetParent(Parent);
    // Takes its width from the parent, which therefore must have its bounds already: 544 - 2 * 8 =
    // 528 in a group.
    E->SetBounds(SetupMargin, T, Parent->Width() - 2 * SetupMargin, 23);
    E->setAcceptFiles(AcceptFiles);
    E->setAcceptFolders(false);
    E->SetTabStop(true);
    // The handler reads controls from all the groups, including some created after this box. It is
    // set after Construct, and no box should get a text before the constructor has made them all.
    E->getEditW()->OnChange = [this](TEditW*) { DialogActionManagerWUpdate(); };
    return E;
  };
  auto NewCheckBox = [this](TWinControl* Parent, StringView Name, StringView Caption, Integer L, Integer T, Integer W) {
    auto* C = new TCheckBoxW(this);
    C->Name = String(Name);
    C->SetParent(Parent);
    C->SetBounds(L, T, W, 19);
    C->setCaptionW(LoadResText(Caption));
    C->SetTabStop(true);
    // Ticking changes what OK needs and whether the output path can be edited.
    C->OnClick = [this](TWinControl*) { DialogActionManagerWUpdate(); };
    return C;
  };

  // The actions come before the controls because NewButton ties each button to an action that must
  // exist.
  BrowseXMLAction = NewAction(u"&Browse...", [this] { BrowseXMLActionExecute(); });
  ServersXMLAction = NewAction(u"&Servers...", [this] { ServersXMLActionExecute(); });
  ChooseXMLFileAction = NewAction(u"&Choose >", [this] { ChooseXMLFileActionExecute(); });
  BrowseXSLTAction = NewAction(u"&Browse...", [this] { BrowseXSLTActionExecute(); });
  ServersXSLTAction = NewAction(u"&Servers...", [this] { ServersXSLTActionExecute(); });
  ChooseXSLTStylesheetAction = NewAction(u"&Choose >", [this] { ChooseXSLTStylesheetActionExecute(); });
  EditXSLTParametersAction = NewAction(u"&Edit", [this] { EditXSLTParametersActionExecute(); });
  OKAction = NewAction(u"OK", [this] { SetModalResult(mrOk); });
  CancelAction = NewAction(u"Cancel", [this] { SetModalResult(mrCancel); });
  // OK's update hook refreshes all the actions, not OK alone.
  OKAction->OnUpdate = [this](TBasicAction*) { DialogActionManagerWUpdate(); };

  const Integer ButtonRow = 52;
  SourceXMLGroup = NewGroup(u"SourceXMLGroup", u"XML File (path or url)", 8, 88);
  SourceXMLPathOrURL = NewPathOrURL(SourceXMLGroup, u"SourceXMLPathOrURL", true, 22);
  BrowseXMLButton = NewButton(SourceXMLGroup, u"BrowseXMLButton", BrowseXMLAction, SetupMargin, ButtonRow);
  ServersXMLButton = NewButton(SourceXMLGroup, u"ServersXMLButton", ServersXMLAction, 105, ButtonRow);
  ChooseXMLFileButton = NewButton(SourceXMLGroup, u"ChooseXMLFileButton", ChooseXMLFileAction, 202, ButtonRow);

  SourceXSLTGroup = NewGroup(u"SourceXSLTGroup", u"XSLT Stylesheet (path or url)", 104, 88);
  SourceXSLTPathOrURL = NewPathOrURL(SourceXSLTGroup, u"SourceXSLTPathOrURL", true, 22);
  BrowseXSLTButton = NewButton(SourceXSLTGroup, u"BrowseXSLTButton", BrowseXSLTAction, SetupMargin, ButtonRow);
  ServersXSLTButton = NewButton(SourceXSLTGroup, u"ServersXSLTButton", ServersXSLTAction, 105, ButtonRow);
  ChooseXSLTStylesheetButton =
      NewButton(SourceXSLTGroup, u"ChooseXSLTStylesheetButton", ChooseXSLTStylesheetAction, 202, ButtonRow);

  SourceXSLTParametersGroup = NewGroup(u"SourceXSLTParametersGroup", u"XSLT Parameters", 200, 120);
  XSLTParametersInspector = new TyXSLTParametersInspector(this);
  XSLTParametersInspector->Name = u"XSLTParametersInspector";
  XSLTParametersInspector->Construct();
  XSLTParametersInspector->SetParent(SourceXSLTParametersGroup);
  // 544 - 3 * 8 - 89 = 431 wide, so it ends at 439 and leaves a gap of 8 before the Edit button at
  // 447.
  XSLTParametersInspector->SetBounds(SetupMargin, 22, SourceXSLTParametersGroup->Width() - 3 * SetupMargin - 89, 88);
  // Shows the values here; they are changed in the parameters dialog that
  // EditXSLTParametersActionExecute opens.
  XSLTParametersInspector->setReadOnly(true);
  XSLTParametersInspector->SetTabStop(true);
  XSLTParametersInspector->OnLeftButtonDoubleClick = [this](TyXSLTParametersInspector*) {
    // Brings the action's state up to date first, so a double click does nothing for a stylesheet
    // without parameters.
    DialogActionManagerWUpdate();
    if (EditXSLTParametersAction->Enabled()) EditXSLTParametersActionExecute();
  };
  EditParametersButton = NewButton(SourceXSLTParametersGroup, u"EditParametersButton", EditXSLTParametersAction,
                                   SourceXSLTParametersGroup->Width() - SetupMargin - SetupButtonWidth, 22);

  OutputGroup = NewGroup(u"OutputGroup", u"Output", 328, 116);
  SaveOutputCB = NewCheckBox(OutputGroup, u"SaveOutputCB", u"Save output to file (path or url):", SetupMargin, 20, 400);
  SaveOutputPathOrURLEditW = NewPathOrURL(OutputGroup, u"SaveOutputPathOrURLEditW", true, 42);
  OpenOutputInBrowserCB =
      NewCheckBox(OutputGroup, u"OpenOutputInBrowserCB", u"Open output in default browser", SetupMargin, 72, 260);
  OpenOutputInEditorCB = NewCheckBox(OutputGroup, u"OpenOutputInEditorCB", u"Open output in editor", 276, 72, 250);
  OpenOutputInOutputViewCB =
      NewCheckBox(OutputGroup, u"OpenOutputInOutputViewCB", u"Open output in output view", SetupMargin, 92, 260);

  // 486 - 8 - 26 = 452, which is 8 below the output group's end at 328 + 116 = 444. OK stands at
  // 560 - 2 * 97 = 366 and Cancel at 463, again 8 apart.
  const Integer ButtonsTop = SetupHeight - SetupMargin - SetupButtonHeight;
  OKButton = NewButton(this, u"OKButton", OKAction, SetupWidth - 2 * (SetupMargin + SetupButtonWidth), ButtonsTop);
  OKButton->setDefault(true);
  CancelButton =
      NewButton(this, u"CancelButton", CancelAction, SetupWidth - SetupMargin - SetupButtonWidth, ButtonsTop);
  CancelButton->setCancel(true);
}

TSetupXSLTransformationDialog::~TSetupXSLTransformationDialog() noexcept {
  // The menu goes first because its items refer to the actions in _ChooseActions and it refers to
  // a manager; both are freed after it.
  ChooseDTDOrSchemaPopupMenu.reset();
  _ChooseActions.clear();
  DialogActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

void TSetupXSLTransformationDialog::setActionManagerW(TActionManagerW* Value) {
  // Kept as a plain pointer, not owned. It is also handed to the parameters dialog.
  _ActionManagerW = Value;
  // Without the main manager the menu shows through the dialog's own.
  ChooseDTDOrSchemaPopupMenu->ActionManagerW = Value ? Value : DialogActionManagerW.get();
}

// The focus goes to the box that is still to be filled: with _ByXSLT the XML group is the open
// one, with _ByXML the stylesheet group. With both set the XML box wins; with neither there is no
// default focus.
TWinControl* TSetupXSLTransformationDialog::getDefaultFocus() {
  if (_ByXSLT) return SourceXMLPathOrURL;
  if (_ByXML) return SourceXSLTPathOrURL;
  return nullptr;
}

String TSetupXSLTransformationDialog::getXMLURL() {
  return SetupURLWithoutPassword(SourceXMLPathOrURL->getPathOrURL());
}

void TSetupXSLTransformationDialog::setXMLURL(StringView Value) {
  // A file URL is turned into a path for display; getXMLURL makes a URL of it again.
  SourceXMLPathOrURL->setPathOrURL(SetupShown(Value));
  SourceXMLPathOrURL->setPathOrURLIsReal(true);
}

String TSetupXSLTransformationDialog::getXSLTURL() {
  return SetupURLWithoutPassword(SourceXSLTPathOrURL->getPathOrURL());
}

void TSetupXSLTransformationDialog::setXSLTURL(StringView Value) {
  SourceXSLTPathOrURL->setPathOrURL(SetupShown(Value));
  SourceXSLTPathOrURL->setPathOrURLIsReal(true);
}

String TSetupXSLTransformationDialog::getParameters() {
  const Ref<IyXSLTParameters> P = XSLTParametersInspector->getXSLTParameters();
  // As long as the inspector has no parameters object, the stored text is answered unchanged.
  return P ? P->getDataFiltered() : _Parameters;
}

// Unlike the two source getters, this one answers a path or URL, and a text that cannot be
// converted comes back as typed instead of empty.
String TSetupXSLTransformationDialog::getSaveOutputPathOrURL() {
  // The text as typed, but a URL's password goes to the login manager.
  const String Text = SaveOutputPathOrURLEditW->getPathOrURL();
  try {
    const String URL = PathOrURLToURL(Text);
    if (URL.empty()) return Text;
    const Ref<IyURL> U = New<CyURL>(URL);
    // Without a password there is nothing to take out, so the user's own spelling is kept rather
    // than a rebuilt one.
    if (U->getPassword().empty()) return Text;
    return URLToPathOrURL(StripPassword(U));
  } catch (const std::exception&) {
    return Text;
  }
}

void TSetupXSLTransformationDialog::setSaveOutputPathOrURL(StringView Value) {
  SaveOutputPathOrURLEditW->setPathOrURL(SetupShown(Value));
  SaveOutputPathOrURLEditW->setPathOrURLIsReal(true);
}

// Nil covers both an empty box and a text that makes no URL; the inspector is opened with nil in
// that case.
Ref<IyURL> TSetupXSLTransformationDialog::XSLTURLOrNil() {
  try {
    const String URL = getXSLTURL();
    return URL.empty() ? nullptr : Ref<IyURL>(New<CyURL>(URL));
  } catch (const std::exception&) {
    return nullptr;
  }
}

// _ByXML, _ByXSLT and the starting values must be set before this call, since the groups and
// parameters are set up from them here.
TModalResult TSetupXSLTransformationDialog::ShowModal() {
  SetupEnableAll(SourceXSLTGroup, _ByXML);
  // Enabled as a whole first, so that the group and its children agree. UpdateGUI compares the
  // group's state alone and disables everything again when there are no parameters.
  SetupEnableAll(SourceXSLTParametersGroup, true);
  SetupEnableAll(SourceXMLGroup, _ByXSLT);
  // Both lists are taken once per showing. The Choose menus refer to them by index, so they must
  // not change while the dialog is open.
  PossibleRealXMLSources = SetupPossibleRealSources(false);
  PossibleRealXSLTSources = SetupPossibleRealSources(true);
  // Before UpdateGUI, which asks the inspector whether there are parameters.
  UpdateXSLTParameters();
  UpdateGUI();
  return TyDialogWindow::ShowModal();
}

void TSetupXSLTransformationDialog::UpdateXSLTParameters() {
  XSLTParametersInspector->Open(XSLTURLOrNil(), _Parameters);
}

// The XML box may be empty, the stylesheet box may not. At least one of the four outputs must be
// ticked, and saving also needs a valid file path or URL. So "Open output in editor" alone is
// enough, whatever stands in the disabled output path box.
bool TSetupXSLTransformationDialog::OKEnabled() {
  if (!IsValidFilePathOrFileURLOrEmpty(SourceXMLPathOrURL->getPathOrURL())) return false;
  if (!IsValidFilePathOrFileURL(SourceXSLTPathOrURL->getPathOrURL())) return false;
  if (!SaveOutputCB->getChecked() && !OpenOutputInBrowserCB->getChecked() && !OpenOutputInEditorCB->getChecked() &&
      !OpenOutputInOutputViewCB->getChecked())
    return false;
  return !SaveOutputCB->getChecked() || IsValidFilePathOrFileURL(SaveOutputPathOrURLEditW->getPathOrURL());
}

void TSetupXSLTransformationDialog::UpdateGUI() {
  const Ref<IyXSLTParameters> P = XSLTParametersInspector->getXSLTParameters();
  const bool HasParameters = P && P->getCount() > 0;
  // This runs at each update, so the walk through the group's controls is made just when the state
  // really changes.
  if (SourceXSLTParametersGroup->GetEnabled() != HasParameters)
    SetupEnableAll(SourceXSLTParametersGroup, HasParameters);
  EditXSLTParametersAction->SetEnabled(HasParameters);
  SaveOutputPathOrURLEditW->SetEnabled(SaveOutputCB->getChecked());
  OpenOutputInBrowserCB->SetEnabled(true);
  OpenOutputInEditorCB->SetEnabled(true);
  OpenOutputInOutputViewCB->SetEnabled(true);
}

void TSetupXSLTransformationDialog::DialogActionManagerWUpdate() {
  // The parameters group is settled before the actions below are set.
  UpdateGUI();
  OKAction->SetEnabled(OKEnabled());
  CancelAction->SetEnabled(true);
  // Within their boxes' roles: an action enabled here would enable its
  // button in a disabled group again.
  ChooseXMLFileAction->SetEnabled(_ByXSLT && !PossibleRealXMLSources.empty());
  ChooseXSLTStylesheetAction->SetEnabled(_ByXML && !PossibleRealXSLTSources.empty());
  // The same rule as for the Choose actions, but without the need for an open document to offer.
  for (TActionW* A : {BrowseXMLAction, ServersXMLAction}) A->SetEnabled(_ByXSLT);
  for (TActionW* A : {BrowseXSLTAction, ServersXSLTAction}) A->SetEnabled(_ByXML);
}

// Starts in the folder of the active editor's document if that is local or on the network;
// otherwise the initial folder passed is empty.
void TSetupXSLTransformationDialog::Browse(TPathOrURLEditW* Box, bool XSLT) {
  String InitialDir;
  if (const Ref<IxFiles> Files = FilesInstance())
    if (TxEditor* Editor = Files->getActive()->getEditor())
      if (const Ref<IyURL> URL = Editor->getURL(); URL && URL->getIsLocalOrNetwork()) {
        try {
          const String Path = CyURLSyntax::ToPathSyntax(URL->getToStr());
          const TyPathSyntaxParts Parts = CyPathSyntax::Split(Path);
          // Drive and folders without the file name: for "C:\Docs\a.xml" this is "C:\Docs\".
          InitialDir = Parts.Drive + Parts.Folders;
        } catch (const std::exception&) {
          InitialDir.clear();
        }
      }
  const String Filter = XSLT ? CyFileFilter::GetFilter_XSLTransformation_XSLTStylesheet()
                             : CyFileFilter::GetFilter_XSLTransformation_XMLFile();
  // Each role passes its own storage for the last folder, so browsing for stylesheets does not
  // move the place for XML files.
  TOpenFileDialog* D =
      GetOpenFileDialog(LoadResText(XSLT ? u"Select XSLT Stylesheet" : u"Select XML File"), Filter, -1, InitialDir,
                        false, XSLT ? &InitialLocalDirXSLTStorage : &InitialLocalDirXMLStorage);
  // After Cancel or an empty answer, the box keeps its text.
  if (!D->Execute() || D->getPaths().empty()) return;
  Box->setPathOrURL(D->getPaths().front());
  Box->setPathOrURLIsReal(true);
  DialogActionManagerWUpdate();
}

void TSetupXSLTransformationDialog::Servers(TPathOrURLEditW* Box, bool XSLT) {
  // The dialog belongs to the registry, which keeps one per caller, so it is not deleted here.
  TyOpenFromFTPOrWebDAVServerDialog* D =
      GetOpenFromServerDialog(XSLT ? SetupXSLTServersCaller : SetupXMLServersCaller, _ServersModel,
                              LoadResText(XSLT ? u"Select XSLT Stylesheet" : u"Select XML File"), u"", false,
                              XSLT ? &InitialFTPOrWebDAVDirXSLTStorage : &InitialFTPOrWebDAVDirXMLStorage);
  // This ShowModal answers 1 for a choice, not mrOk.
  if (D->ShowModal() != 1 || D->getURLs().empty()) return;
  // The server dialog answers URLs without passwords.
  const String URL = D->getURLs().front();
  // Either form will do for the box, because getXMLURL and getXSLTURL pass its text through
  // PathOrURLToURL.
  Box->setPathOrURL(XSLT ? URLToPathOrURL(URL) : URL);
  Box->setPathOrURLIsReal(true);
  DialogActionManagerWUpdate();
}

// Rebuilds the one popup menu that both Choose buttons share, with an item for each source of the
// given role.
void TSetupXSLTransformationDialog::FillChooseMenu(bool XSLT) {
  const std::vector<Ref<IyEditorItem>>& Set = XSLT ? PossibleRealXSLTSources : PossibleRealXMLSources;
  TActionClientItem& Items = ChooseDTDOrSchemaPopupMenu->Items();
  while (Items.ItemCount() > 0) Items.Delete(Items.ItemCount() - 1);
  // The actions are freed after the items that point to them are gone.
  _ChooseActions.clear();
  for (size_t I = 0; I < Set.size(); ++I) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(SetupMenuCaption(Set[I]->getCaption()));
    A->SetImageIndex(Set[I]->getImageIndex() + SetupChooseImageOffset);
    // The action captures the index and not the item, so it is valid for the lists taken by the
    // last ShowModal.
    const Integer Index = static_cast<Integer>(I);
    A->OnExecute = [this, XSLT, Index](TBasicAction*) {
      if (XSLT) ChooseXSLTFromTABs(Index);
      else ChooseXMLFromTABs(Index);
    };
    ChooseDTDOrSchemaPopupMenu->AddItem(A.get());
    // The menu got a plain pointer, so the action must be kept here while the menu can use it.
    // Moving the unique_ptr does not move the action, so that pointer stays good.
    _ChooseActions.push_back(std::move(A));
  }
}

void TSetupXSLTransformationDialog::Choose(TPushButtonW* Button, bool XSLT) {
  FillChooseMenu(XSLT);
  // The point is the button's lower left corner, (0, 26) in its own coordinates, so the menu drops
  // down right below it.
  const TPoint P = Button->TWinControl::ClientToScreen(TPoint{0, Button->Height()});
  ChooseDTDOrSchemaPopupMenu->Popup(P.X, P.Y);
}

void TSetupXSLTransformationDialog::ChooseXMLFromTABs(Integer Index) {
  // Index counts from 0 in PossibleRealXMLSources; one outside the list leaves the box unchanged.
  if (Index < 0 || Index >= static_cast<Integer>(PossibleRealXMLSources.size())) return;
  SourceXMLPathOrURL->setPathOrURL(URLToPathOrURL(PossibleRealXMLSources[static_cast<size_t>(Index)]->getURL()));
  SourceXMLPathOrURL->setPathOrURLIsReal(true);
  DialogActionManagerWUpdate();
}

void TSetupXSLTransformationDialog::ChooseXSLTFromTABs(Integer Index) {
  // The same check against the stylesheet list, which has its own length.
  if (Index < 0 || Index >= static_cast<Integer>(PossibleRealXSLTSources.size())) return;
  SourceXSLTPathOrURL->setPathOrURL(URLToPathOrURL(PossibleRealXSLTSources[static_cast<size_t>(Index)]->getURL()));
  SourceXSLTPathOrURL->setPathOrURLIsReal(true);
  DialogActionManagerWUpdate();
}

// The URL is read once, so the dialog and afterwards the inspector are opened for the same
// stylesheet.
void TSetupXSLTransformationDialog::EditXSLTParametersActionExecute() {
  const Ref<IyURL> URL = XSLTURLOrNil();
  TyXSLTParametersDialog* D = GetXSLTParametersDialog(_ActionManagerW);
  // Starts from the values the inspector holds now, which getParameters prefers to the stored
  // text.
  D->XSLTParametersInspector->Open(URL, getParameters());
  // On Cancel neither _Parameters nor the inspector has been touched.
  if (D->ShowModal() != mrOk) return;
  _Parameters = D->getDataFiltered();
  // Reopened with the new text so that the inspector, which getParameters reads first, shows and
  // answers the edited values.
  XSLTParametersInspector->Open(URL, _Parameters);
  DialogActionManagerWUpdate();
}
