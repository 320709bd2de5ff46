/*
 * Fills the template menus and the processor drop-downs while their actions are being updated, and
 * carries out the choices made in them. An update handler finds its item by fixed position, asks
 * the command object for the present state and then appends or adjusts sub-items. The actions made
 * here carry what the execute handlers need: a template action holds its template, a processor
 * action only its caption, which is turned back into a processor name. Template lists are filled
 * once, while processor lists are compared with the wanted names at each update, so unchanged
 * items keep their actions.
 */
#include "App/MainWindow/TemplateMenus_y.h"

#include "Commands/FilesNil_y.h"

#include <exception>

#include "Commands/FilesNil_y.h"
#include "Editor/Editor_xT.h"
#include "Localization/PO_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"

// The lines named in this unit's assertion texts.
constexpr Integer AssertLineNewFileMenuItem = 10;
constexpr Integer AssertLineNewFromTemplatesMenuItem = 20;
constexpr Integer AssertLineNewFileButton = 30;
constexpr Integer AssertLineValidateButton = 40;
constexpr Integer AssertLineXSLTButton = 50;
constexpr Integer AssertLineTemplateKind = 60;

namespace {

// Added to a file type to get the image index of a template item: file type 3 gives image 32. A
// file type of -1 is handled apart and gives no image, where the sum would give 28.
constexpr Integer TemplateMenusFiletypeImageOffset = 29;

// Frees an action made for a processor item (no name of its own, held by
// a manager); designed actions stay.
void TemplateMenusFreeMadeAction(TCustomAction* Action) {
  // The empty name is the mark of an action made here, so do not name the actions made for
  // processor items: they would be left behind in their list. Action must not be used after this
  // call.
  if (Action && Action->Name.empty() && Action->ActionList()) Action->ActionList()->ReleaseAction(Action);
}

// The action is read first because the item is gone after the deletion, and it is freed last so
// that no item still refers to it.
void TemplateMenusDeleteSubItem(TActionClientItem* Item, Integer Index) {
  TCustomAction* Action = Item->Items(Index)->Action();
  Item->Delete(Index);
  TemplateMenusFreeMadeAction(Action);
}

// The result is null when the item's action is in no list and Manager is null too.
// FillTemplateList uses the result unchecked, so it needs one of the two.
TActionManager* TemplateMenusListOf(TActionClientItem* Item, TActionManager* Manager) {
  return Item->Action() && Item->Action()->ActionList() ? Item->Action()->ActionList() : Manager;
}

// The common fill over a count and a name per index.
void TemplateMenusFillProcessors(TActionClientItem* Item, TActionManager* Manager, Integer Count,
                                 const std::function<String(Integer)>& NameAt, const TActionEvent& Execute,
                                 const TActionEvent& Update) {
  while (Item->ItemCount() < Count) Item->Add();
  while (Item->ItemCount() > Count) TemplateMenusDeleteSubItem(Item, Item->ItemCount() - 1);
  // By now the item has exactly Count sub-items, trimmed from the end, so the indexes below are
  // valid and a kept item stays at its place.
  TActionManager* List = TemplateMenusListOf(Item, Manager);
  for (Integer I = 0; I < Count; ++I) {
    TActionClientItem* Sub = Item->Items(I);
    const String Name = NameAt(I);
    // Items are matched by position and caption. With items A, C and the wanted names A, B, C,
    // item 0 is kept, item 1 changes from C to B and the added item 2 gets C. A kept action also
    // keeps the handlers from the fill that made it.
    if (Sub->Action() && Sub->Action()->Caption() == Name) continue;
    auto A = std::make_unique<TActionW>();
    A->SetCaption(Name);
    A->SetImageIndex(-1);
    A->OnExecute = Execute;
    A->OnUpdate = Update;
    // The old action is remembered here and freed only after the sub-item has been given the new
    // one, so the item does not point at a freed action in between.
    TCustomAction* Old = Sub->Action();
    Sub->SetCaption(u"");
    Sub->SetAction(List ? List->AddAction(std::move(A)) : nullptr);
    TemplateMenusFreeMadeAction(Old);
  }
  // A drop-down button needs at least one item.
  if (Item->ItemCount() == 0) Item->Add();
}

// Works for any manager type with getCount and getProcessors. A null M gives a count of 0, so the
// lambda that dereferences M is not called and the list ends up as one empty item. The lambda may
// hold M by reference because the fill uses it only before returning.
template <typename TManager>
void TemplateMenusFillFrom(const Ref<TManager>& M, TActionClientItem* Item, TActionManager* Manager,
                           const TActionEvent& Execute, const TActionEvent& Update) {
  TemplateMenusFillProcessors(
      Item, Manager, M ? M->getCount() : 0,
      [&M](Integer I) { return ProcessorCaption(M->getProcessors(I)->getProcessorInfo()->getName()); }, Execute,
      Update);
}

// Stylesheets have the same ID as other XML documents, so the namespace must be tested too. A null
// file type answers false, which lets callers pass the file type of a document without an editor.
bool TemplateMenusIsStylesheet(const Ref<IyFiletype>& F) {
  return F && F->getID() == idXML && F->getIDNamespace() == idnXSLTStylesheet;
}

}  // namespace

// ---------------------------------------------------------------- templates

void FillTemplateList(TActionClientItem* Item, const Ref<IyTemplateGroup>& Group, TActionManager* Manager,
                      const TActionEvent& Execute, const TActionEvent& Update) {
  // A null group adds nothing, so callers may pass on whatever the command object answers. This
  // function appends and does not clear: calling it twice on one item doubles the list.
  if (!Group) return;
  TActionManager* List = TemplateMenusListOf(Item, Manager);
  for (Integer I = 0; I < Group->getCount(); ++I) {
    const Ref<IyTemplate> T = Group->getTemplates(I);
    auto A = std::make_unique<TTemplateActionW>();
    A->SetCaption(T->getName());
    A->_Template = T;
    A->OnExecute = Execute;
    A->OnUpdate = Update;
    // An element that answers both interfaces counts as a file, since this query comes first.
    if (const Ref<IyTemplateFile> F = Query<IyTemplateFile>(T)) {
      A->SetImageIndex(F->getFiletype() == -1 ? -1 : TemplateMenusFiletypeImageOffset + F->getFiletype());
      // Only a template file without a name becomes a separator; a nameless folder still becomes a
      // submenu. The action made above is not handed over in this case and is destroyed at the end
      // of the pass.
      if (T->getName().empty()) {
        Item->Add()->SetCaption(u"-");
        continue;
      }
      Item->Add()->SetAction(List->AddAction(std::move(A)));
    } else if (const Ref<IyTemplateGroup> G = Query<IyTemplateGroup>(T)) {
      A->SetImageIndex(-1);
      TActionClientItem* Sub = Item->Add();
      // The action is set before the recursion, which looks for the action list through the
      // sub-item's own action and falls back to Manager.
      Sub->SetAction(List->AddAction(std::move(A)));
      FillTemplateList(Sub, G, Manager, Execute, Update);
    } else {
      yAssert(false, u"TemplateMenus_y", AssertLineTemplateKind);
    }
  }
}

// ---------------------------------------------------------------- processors

String GetJSONProcessorName() {
  // JSON and XProc processors are asked for without a file type, so one answer serves all
  // documents of that kind. The XML and XSLT processors below depend on the file type.
  return ProcessorCaption(CyProcessorSelector::GetJSONProcessor()->getProcessorInfo()->getName());
}

String GetXMLProcessorName(const Ref<IyFiletype>& Filetype) {
  const Ref<IyXMLProcessor> P = CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Filetype);
  // Without a processor the caption is empty. The button that shows it is still enabled, because
  // its update decides that from the document and not from the caption.
  return P ? ProcessorCaption(P->getProcessorInfo()->getName()) : String();
}

String GetXProcProcessorName() {
  return ProcessorCaption(CyProcessorSelector::GetXProcProcessor()->getProcessorInfo()->getName());
}

String GetXSLTProcessorName(const Ref<IyFiletype>& Filetype) {
  const Ref<IyXSLTProcessor> P = CyProcessorSelector::GetXSLTProcessor_SPECIFIED_BY_USER_(Filetype);
  return P ? ProcessorCaption(P->getProcessorInfo()->getName()) : String();
}

// Name is the text shown in the drop-down, not the stored processor name. ProcessorNameOfCaption
// has to undo what ProcessorCaption did when the list was filled, otherwise the choice would name
// no known processor.
void SetXMLProcessorName(const Ref<IyFiletype>& Filetype, StringView Name) {
  CyProcessorSelector::SetXMLProcessor_SPECIFIED_BY_USER_(Filetype, ProcessorNameOfCaption(Name));
}

void SetXSLTProcessorName(const Ref<IyFiletype>& Filetype, StringView Name) {
  CyProcessorSelector::SetXSLTProcessor_SPECIFIED_BY_USER_(Filetype, ProcessorNameOfCaption(Name));
}

// This and the next three functions differ only in the manager they ask for; the comparing and
// replacing of items is shared.
void FillJSONProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                            const TActionEvent& Execute, const TActionEvent& Update) {
  TemplateMenusFillFrom(CyProcessorSelector::GetJSONProcessorManager(Filetype), Item, Manager, Execute, Update);
}

void FillXMLProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                           const TActionEvent& Execute, const TActionEvent& Update) {
  TemplateMenusFillFrom(CyProcessorSelector::GetXMLProcessorManager(Filetype), Item, Manager, Execute, Update);
}

void FillXProcProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                             const TActionEvent& Execute, const TActionEvent& Update) {
  TemplateMenusFillFrom(CyProcessorSelector::GetXProcProcessorManager(Filetype), Item, Manager, Execute, Update);
}

void FillXSLTProcessorItems(const Ref<IyFiletype>& Filetype, TActionManager* Manager, TActionClientItem* Item,
                            const TActionEvent& Execute, const TActionEvent& Update) {
  TemplateMenusFillFrom(CyProcessorSelector::GetXSLTProcessorManager(Filetype), Item, Manager, Execute, Update);
}

// Runs at each update of a disabled processor button. A list that is already one empty item is
// emptied and refilled to one, so the item count stays 1 and UpdateProcessorButton sees no change.
void ClearProcessorItems(TActionClientItem* Item) {
  while (Item->ItemCount() > 0) TemplateMenusDeleteSubItem(Item, Item->ItemCount() - 1);
  Item->Add();
}

// ---------------------------------------------------------------- the handlers

TyTemplateMenus::TyTemplateMenus(const Ref<IxFiles>& Files, TActionMainMenuBarW* MenuBar, TActionToolBarW* Toolbar,
                                 TActionManager* Manager, TyModel* ServersModel)
    : _Files(Files), _MenuBar(MenuBar), _Toolbar(Toolbar), _Manager(Manager), _ServersModel(ServersModel) {}

// The result is never null, so the handlers call it without a check. An object given to the
// constructor wins; otherwise the installed one is looked up at each call, so one installed later
// is found too.
Ref<IxFiles> TyTemplateMenus::Files() {
  if (_Files) return _Files;
  // Without a command object the menus ask one that answers every query
  // with false.
  if (const Ref<IxFiles> Installed = FilesInstance()) return Installed;
  static const Ref<IxFiles> Nil = New<TxFilesNil>();
  return Nil;
}

// The handler holds a plain pointer to this object, and the actions made for the items keep the
// handler. This object must therefore outlive those actions or at least their last call.
TActionEvent TyTemplateMenus::Handler(void (TyTemplateMenus::*Method)(TBasicAction*)) {
  return [this, Method](TBasicAction* Sender) { (this->*Method)(Sender); };
}

// Both indexes count from 0. A missing bar, a short menu or a different action ends in the same
// failed assertion, so callers use the result without checking it.
TActionClientItem* TyTemplateMenus::MenuItemAt(Integer Menu, Integer Index, StringView ActionName, Integer AssertLine) {
  TActionClientItem* Bar = _MenuBar ? _MenuBar->ActionClient() : nullptr;
  TActionClientItem* Item = nullptr;
  if (Bar && Menu < Bar->ItemCount() && Index < Bar->Items(Menu)->ItemCount()) Item = Bar->Items(Menu)->Items(Index);
  yAssert(Item && Item->Action() && Item->Action()->Name == ActionName, u"TemplateMenus_y", AssertLine);
  return Item;
}

TActionClientItem* TyTemplateMenus::ButtonAt(Integer Index, StringView ActionName, Integer AssertLine) {
  TActionClientItem* Bar = _Toolbar ? _Toolbar->ActionClient() : nullptr;
  TActionClientItem* Item = Bar && Index < Bar->ItemCount() ? Bar->Items(Index) : nullptr;
  yAssert(Item && Item->Action() && Item->Action()->Name == ActionName, u"TemplateMenus_y", AssertLine);
  return Item;
}

void TyTemplateMenus::File_NewFileUpdate(TBasicAction* Sender) {
  // Enabled before the position checks, so the action stays usable even if one of them fails.
  if (auto* A = dynamic_cast<TCustomAction*>(Sender)) A->SetEnabled(true);
  // Every position is checked before anything is built.
  TActionClientItem* NewFile = MenuItemAt(0, 1, u"File_NewFile", AssertLineNewFileMenuItem);
  TActionClientItem* FromTemplates = MenuItemAt(0, 2, u"File_NewFromTemplates", AssertLineNewFromTemplatesMenuItem);
  TActionClientItem* Button = ButtonAt(0, u"File_NewFile", AssertLineNewFileButton);
  const TActionEvent DocumentExecute = Handler(&TyTemplateMenus::File_NewDocumentExtraExecute);
  const TActionEvent DocumentUpdate = Handler(&TyTemplateMenus::File_NewDocumentExtraUpdate);
  if (!NewFile->HasItems())
    FillTemplateList(NewFile, Files()->getFiletypeTemplates(), _Manager, DocumentExecute, DocumentUpdate);
  // The two menu items start without sub-items, unlike the toolbar button below. If both groups
  // are empty the item stays empty and the fill is tried again at the next update.
  if (!FromTemplates->HasItems()) {
    const TActionEvent Execute = Handler(&TyTemplateMenus::File_NewFromTemplatesExecute);
    const TActionEvent Update = Handler(&TyTemplateMenus::File_NewFromTemplatesUpdate);
    const Ref<IyTemplateGroup> User = Files()->getUserTemplates(), Fixed = Files()->getFixedTemplates();
    FillTemplateList(FromTemplates, User, _Manager, Execute, Update);
    // The line is added only between two non-empty parts: 2 user and 5 fixed templates give 8
    // items, while 0 and 5 give 5 with no line on top.
    if (User && Fixed && User->getCount() != 0 && Fixed->getCount() != 0) FromTemplates->Add()->SetCaption(u"-");
    FillTemplateList(FromTemplates, Fixed, _Manager, Execute, Update);
  }
  // The designed placeholder is the button's one sub-item until the first
  // fill.
  if (Button->ItemCount() == 1) {
    FillTemplateList(Button, Files()->getFiletypeTemplates(), _Manager, DocumentExecute, DocumentUpdate);
    // The templates were appended behind the placeholder, so it is still at index 0: 6 templates
    // make 7 items, then 6. The changed item count also keeps the next update from filling the
    // list again.
    Button->Delete(0);
    // The button is measured again before the toolbar places its controls, so that the toolbar
    // works with the new size.
    if (auto* C = dynamic_cast<TCustomActionControl*>(Button->Control)) C->CalcBounds();
    if (_Toolbar) _Toolbar->Realign();
  }
}

void TyTemplateMenus::File_NewFileExecute(TBasicAction* Sender) {
  if (auto* Button = dynamic_cast<TStandardDropDownButton*>(Sender ? Sender->ActionComponent() : nullptr))
    Button->DropDownClick();
}

// Shared by both groups of template items. A folder's action carries a group, which does not
// answer IyTemplateFile, so choosing it loads nothing; a sender of another class is ignored as
// well.
void TyTemplateMenus::LoadTemplateOf(TBasicAction* Sender) {
  auto* A = dynamic_cast<TTemplateActionW*>(Sender);
  if (!A) return;
  const Ref<IyTemplateFile> F = Query<IyTemplateFile>(A->_Template);
  if (!F) return;
  String Error;
  Files()->LoadTemplate(F->getURL(), _ServersModel, Error);
}

void TyTemplateMenus::File_NewDocumentExtraExecute(TBasicAction* Sender) { LoadTemplateOf(Sender); }

// The command object is asked at each update. With the stand-by object from Files, which answers
// false, the item is disabled.
void TyTemplateMenus::File_NewDocumentExtraUpdate(TBasicAction* Sender) {
  if (auto* A = dynamic_cast<TCustomAction*>(Sender)) A->SetEnabled(Files()->CanLoadTemplate());
}

void TyTemplateMenus::File_NewFromTemplatesExecute(TBasicAction* Sender) { LoadTemplateOf(Sender); }

void TyTemplateMenus::File_NewFromTemplatesUpdate(TBasicAction* Sender) {
  if (auto* A = dynamic_cast<TCustomAction*>(Sender)) A->SetEnabled(Files()->CanLoadTemplate());
}

void TyTemplateMenus::UpdateProcessorButton(TBasicAction* Sender, Integer Index, StringView ActionName,
                                            Integer AssertLine,
                                            const std::function<bool(TActionClientItem*, String&)>& Decide) {
  auto* Action = dynamic_cast<TCustomAction*>(Sender);
  if (!Action) return;
  TActionClientItem* Button = ButtonAt(Index, ActionName, AssertLine);
  // The old state is taken before Decide runs, because Decide changes the sub-items. Ampersands
  // are removed since Decide's caption is compared as plain text; a leftover one would make the
  // captions differ at every update.
  const String OldCaption = RemoveAmpersands(Button->Caption());
  const bool OldEnabled = Action->Enabled();
  const Integer OldCount = Button->ItemCount();
  String Caption;
  const bool Enabled = Decide(Button, Caption);
  // Sub-items replaced by the same number of others do not count as a change here: Decide has
  // already set them, and the button's own look is the same.
  if (Caption == OldCaption && Enabled == OldEnabled && Button->ItemCount() == OldCount) return;
  ++_ButtonChanges;
  Action->SetEnabled(Enabled);
  Button->SetOwnCaption(Caption);
  if (auto* C = dynamic_cast<TCustomActionControl*>(Button->Control)) {
    C->CalcBounds();
    C->Invalidate();
  }
  if (_Toolbar) _Toolbar->Realign();
}

void TyTemplateMenus::XML_ValidateUpdate(TBasicAction* Sender) {
  UpdateProcessorButton(
      Sender, 12, u"XML_Validate", AssertLineValidateButton, [this](TActionClientItem* Button, String& Caption) {
        // CanValidate is asked first, so the active document is touched only when there is
        // something to validate.
        TxEditor* E = Files()->CanValidate() ? Files()->getActive()->getEditor() : nullptr;
        const Ref<IyFiletype> F = E ? E->getMarkupDocument()->getFiletype() : nullptr;
        // The fallback only gives ID a value when there is no file type; the test of F below
        // already leads to the disabled state.
        const TyFiletypeID ID = F ? F->getID() : idBinary;
        if (!F || (ID != idDTD && ID != idHTML && ID != idJSON && ID != idRelaxNCSchema && ID != idXML)) {
          Caption.clear();
          ClearProcessorItems(Button);
          return false;
        }
        const TActionEvent Execute = Handler(&TyTemplateMenus::XML_Validate_ChooseXMLProcessorExtraExecute);
        const TActionEvent Update = Handler(&TyTemplateMenus::XML_Validate_ChooseXMLProcessorExtraUpdate);
        // XProc scripts and stylesheets also have idXML, so they are tested before the last
        // branch, which takes all other XML documents along with idHTML, idDTD and
        // idRelaxNCSchema.
        if (ID == idJSON) {
          Caption = GetJSONProcessorName();
          FillJSONProcessorItems(F, _Manager, Button, Execute, Update);
        } else if (ID == idXML && F->getIDNamespace() == idnXProcScript) {
          Caption = GetXProcProcessorName();
          FillXProcProcessorItems(F, _Manager, Button, Execute, Update);
        } else if (TemplateMenusIsStylesheet(F)) {
          Caption = GetXSLTProcessorName(F);
          FillXSLTProcessorItems(F, _Manager, Button, Execute, Update);
        } else {
          Caption = GetXMLProcessorName(F);
          FillXMLProcessorItems(F, _Manager, Button, Execute, Update);
        }
        return true;
      });
}

void TyTemplateMenus::XML_Validate_ChooseXMLProcessorExtraExecute(TBasicAction* Sender) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  TxEditor* E = Files()->getActive()->getEditor();
  if (!A || !E) return;
  // The file type is read again at the click, so the choice goes to the document active now. For a
  // stylesheet the drop-down listed XSLT processors, hence the separate setter.
  const Ref<IyFiletype> F = E->getMarkupDocument()->getFiletype();
  if (TemplateMenusIsStylesheet(F)) SetXSLTProcessorName(F, A->Caption());
  else SetXMLProcessorName(F, A->Caption());
}

void TyTemplateMenus::XML_Validate_ChooseXMLProcessorExtraUpdate(TBasicAction* Sender) {
  if (auto* A = dynamic_cast<TCustomAction*>(Sender)) A->SetEnabled(true);
}

void TyTemplateMenus::XSLT_RunXSLTTransformationUpdate(TBasicAction* Sender) {
  UpdateProcessorButton(
      Sender, 13, u"XSLT_RunXSLTTransformation", AssertLineXSLTButton,
      [this](TActionClientItem* Button, String& Caption) {
        // Tested before the active document is used. The cleared caption and the single empty item
        // are the button's disabled look.
        if (!Files()->CanXSLTransform()) {
          Caption.clear();
          ClearProcessorItems(Button);
          return false;
        }
        TxEditor* E = Files()->getActive()->getEditor();
        // Without an editor F is null, which counts as no stylesheet and leads to the one-item
        // list below.
        const Ref<IyFiletype> F = E ? E->getMarkupDocument()->getFiletype() : nullptr;
        Caption = GetXSLTProcessorName(F);
        const TActionEvent Execute = Handler(&TyTemplateMenus::XSLT_RunXSLTTransformation_ChooseProcessorExtraExecute);
        const TActionEvent Update = Handler(&TyTemplateMenus::XSLT_RunXSLTTransformation_ChooseProcessorExtraUpdate);
        if (TemplateMenusIsStylesheet(F)) {
          FillXSLTProcessorItems(F, _Manager, Button, Execute, Update);
        } else {
          // No choice can be stored for a document that is no stylesheet:
          // one item names the processor in use, and it is disabled.
          TemplateMenusFillProcessors(
              Button, _Manager, 1, [&Caption](Integer) { return Caption; }, Execute, Update);
        }
        return true;
      });
}

void TyTemplateMenus::XSLT_RunXSLTTransformation_ChooseProcessorExtraExecute(TBasicAction* Sender) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  TxEditor* E = Files()->getActive()->getEditor();
  if (!A || !E) return;
  const Ref<IyFiletype> F = E->getMarkupDocument()->getFiletype();
  // For a document that is no stylesheet the click does nothing. This repeats the test of the
  // update handler, since the active document may have changed after the last update.
  if (TemplateMenusIsStylesheet(F)) SetXSLTProcessorName(F, A->Caption());
}

void TyTemplateMenus::XSLT_RunXSLTTransformation_ChooseProcessorExtraUpdate(TBasicAction* Sender) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  TxEditor* E = Files()->getActive()->getEditor();
  A->SetEnabled(E && TemplateMenusIsStylesheet(E->getMarkupDocument()->getFiletype()));
}
