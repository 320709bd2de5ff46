/*
 * Fills the menus whose entries are known only at run time and applies the window's bar, image and
 * font settings. TyRuntimeMenus ties a helper to a model and an anchor action for most of these
 * menus; the helper's callbacks read the model's rows by column number. Menus computed from live
 * state also compare a text key on update and rebuild their rows only when it differs. The recent
 * projects and bookmarks are built directly on the menu bar's items, together with the actions
 * behind them. The callbacks hold the address of the TyRuntimeMenus object, so it must stay in
 * place while they can run.
 */
#include "App/MainWindow/RuntimeMenus_y.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

#include "Controls/MessageBoxes_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URLGUI_y.h"
#include "IO/URLSyntax_y.h"
#include "IO/UTFDisplay_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "System/ResourceStrings_y.h"
#include "System/Values_y.h"

// The line named in the assertion text of a misplaced recent-projects
// placeholder.
constexpr Integer AssertLineRecentProjectsPlace = 2728;

namespace {

// A child element Name with the escaped Text.
void RuntimeMenusAppendChild(const Ref<IXMLDOMNode>& Item, StringView Name, StringView Text) {
  const Ref<IXMLDOMElement> E = Item->Get_ownerDocument()->createElement(Name);
  // Coded here and decoded in RuntimeMenusChildText; text written without the coding would not
  // read back correctly.
  E->Set_text(CyMSXMLHexEncoder::Encode(Text));
  Item->appendChild(E);
}

// The element belongs to the document but has no place in the tree until the caller appends or
// inserts it.
Ref<IXMLDOMElement> RuntimeMenusNewItem(const Ref<IXMLDOMNode>& Node) {
  return Node->Get_ownerDocument()->createElement(u"item");
}

// The decoded text of the child Name of Item (empty when it has none).
String RuntimeMenusChildText(const Ref<IXMLDOMNode>& Item, StringView Name) {
  const Ref<IXMLDOMNodeList> Children = Item->Get_childNodes();
  for (Integer I = 0; I < Children->Get_length(); ++I) {
    const Ref<IXMLDOMNode> C = Children->Get_item(I);
    // Only direct children are looked at, and the first one of that name wins. A child with empty
    // text cannot be told from a missing one.
    if (C->Get_nodeName() == Name) return CyMSXMLHexDecoder::Decode(C->Get_text());
  }
  return String();
}

// Gives null for a sender that is no TCustomAction, so callers test the result before they use it.
TCustomAction* RuntimeMenusActionOf(TBasicAction* Sender) { return dynamic_cast<TCustomAction*>(Sender); }

// The menu bar's item whose action is Action (nil when none).
TActionClientItem* RuntimeMenusFindItem(TActionMainMenuBarW* MenuBar, TCustomAction* Action, Integer* MenuIndex,
                                        Integer* ItemIndex) {
  if (!MenuBar || !Action || !MenuBar->ActionClient()) return nullptr;
  TActionClientItem* Bar = MenuBar->ActionClient();
  // Looks at the top menus and their direct items, not at deeper submenus. The two indexes count
  // from 0 and are written only when the item is found, so callers preset them.
  for (Integer M = 0; M < Bar->ItemCount(); ++M) {
    TActionClientItem* Menu = Bar->Items(M);
    for (Integer I = 0; I < Menu->ItemCount(); ++I)
      if (Menu->Items(I)->Action() == Action) {
        if (MenuIndex) *MenuIndex = M;
        if (ItemIndex) *ItemIndex = I;
        return Menu->Items(I);
      }
  }
  return nullptr;
}

// Frees the sub-item at Index and its action when the action's manager
// holds it.
void RuntimeMenusFreeItem(TActionClientItem* Parent, Integer Index) {
  // Fetched first, because the item is gone after Delete. The action is released only once the
  // item no longer refers to it.
  TCustomAction* Action = Parent->Items(Index)->Action();
  Parent->Delete(Index);
  if (Action && Action->ActionList()) Action->ActionList()->ReleaseAction(Action);
}

// A run-time menu's rows are built again only when what they show changed:
// Key is that content now, Shown what the menu was last built from.
bool RowsKeyChanged(String& Shown, String Key) {
  // Callers start Shown with a one-character text instead of an empty one. The first empty key
  // therefore counts as a change, and a menu without rows is still built once.
  if (Key == Shown) return false;
  Shown = std::move(Key);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- rows

void AppendURLItem(const Ref<IXMLDOMNode>& Node, StringView Text) {
  // An empty text makes no row, so the menu gets no entry without a target.
  if (Text.empty()) return;
  const Ref<IXMLDOMElement> Item = RuntimeMenusNewItem(Node);
  RuntimeMenusAppendChild(Item, u"URL", Text);
  Node->appendChild(Item);
}

// Rows follow the order of the dictionary's values; a null dictionary adds none.
void AppendURLItems(const Ref<IXMLDOMNode>& Node, const Ref<IyFastStringDictionary>& List) {
  if (!List) return;
  for (Integer I = 0; I < List->getCount(); ++I) AppendURLItem(Node, List->getValues(I));
}

void InsertWindowItem(const Ref<IXMLDOMNode>& Node, StringView Caption, StringView URL, Integer ImageIndex,
                      bool Modified) {
  if (URL.empty()) return;
  String Shown(Caption);
  // The mark becomes part of the stored caption, so it also takes part in the ordering below.
  if (Modified) Shown += u" \u2022";
  const Ref<IXMLDOMElement> Item = RuntimeMenusNewItem(Node);
  // The order of these children is the column order the Window menu reads: URL in 0, caption in 1,
  // image index in 2.
  RuntimeMenusAppendChild(Item, u"URL", URL);
  RuntimeMenusAppendChild(Item, u"caption", Shown);
  RuntimeMenusAppendChild(Item, u"imageIndex", yInteger::ToStr(ImageIndex));
  // The rows are in caption order already: the first greater caption is
  // found by halving (the Window menu's rows are rebuilt on every update).
  const Ref<IXMLDOMNodeList> Rows = Node->Get_childNodes();
  // Finds the place behind equal captions. Inserting "c" into "a", "c", "e": the middle row 1 is
  // not greater, so Low becomes 2; row 2, "e", is greater, so High becomes 2, and the new row goes
  // before "e". Documents with the same caption thus keep the order they were added in. This
  // relies on rows being added to Node through this function only.
  Integer Low = 0, High = Rows->Get_length();
  while (Low < High) {
    const Integer Mid = Low + (High - Low) / 2;
    if (RuntimeMenusChildText(Rows->Get_item(Mid), u"caption") > Shown) High = Mid;
    else Low = Mid + 1;
  }
  // Low equal to the row count means that no caption is greater, which also covers the first row
  // of an empty list.
  if (Low < Rows->Get_length()) Node->insertBefore(Item, TyDOMVariant(Ref<IyObject>(Rows->Get_item(Low))));
  else Node->appendChild(Item);
}

// ---------------------------------------------------------------- texts

String DoubleAmpersands(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (Char C : Text) {
    R += C;
    // A single ampersand in a menu caption marks the access key and is not shown, so "a&b" has to
    // become "a&&b" to read as typed.
    if (C == u'&') R += C;
  }
  return R;
}

String RecentDocumentCaption(StringView URL) {
  try {
    // A history entry that is no valid URL still gets a visible caption, and the row keeps its
    // place. The catch below gives the same text, so one bad entry cannot stop the menu from being
    // filled.
    if (!CyURLSyntax::IsValidURL(URL)) return u"???";
    // The file name with its extension and fragment comes first, so the entry can be recognised at
    // its start; the address in full follows the dash.
    String Caption = CyUTFDisplay::DisplayURL(URL, TyURLParts{urlFileName, urlFileExt, urlFragment},
                                              TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders});
    Caption += u" - ";
    Caption += CyUTFDisplay::DisplayURL(URL,
                                        TyURLParts{urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr,
                                                   urlFolders, urlFileName, urlFileExt, urlQuery, urlFragment},
                                        TyURLParts{});
    // Doubled once, after both parts are joined, so an ampersand in either part is covered.
    return DoubleAmpersands(Caption);
  } catch (const std::exception&) {
    return u"???";
  }
}

// Index 3 gives "3", two spaces and the displayed URL. Only the URL can contain ampersands, so
// only it is doubled.
String GoToCaption(Integer Index, StringView URL) {
  String R = yInteger::ToStr(Index);
  R += u"  ";
  R += DoubleAmpersands(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL));
  return R;
}

Integer ImageColumnIndex(StringView Text, Integer Offset) {
  // A decimal number with an optional minus sign and at most nine digits.
  size_t I = !Text.empty() && Text[0] == u'-' ? 1 : 0;
  // Refuses an empty text and a lone minus sign. Nine digits reach 999999999 at most, which a
  // 32-bit number holds without overflow.
  if (I == Text.size() || Text.size() - I > 9) return -1;
  Integer N = 0;
  for (size_t J = I; J < Text.size(); ++J) {
    if (Text[J] < u'0' || Text[J] > u'9') return -1;
    N = N * 10 + (Text[J] - u'0');
  }
  // Offset is added to a parsed number only: "12" with an offset of 100 gives 112, while
  // unreadable text gives plain -1 whatever the offset.
  return (I ? -N : N) + Offset;
}

// ---------------------------------------------------------------- binders

TyRuntimeMenus::TyRuntimeMenus(TyRuntimeMenusSources Sources) : _S(std::move(Sources)) {
  // Settled once here because the Go To callbacks use it without a null test. The command object,
  // schemes and colouring manager are looked up at each use instead.
  if (!_S.ExternalURLs) _S.ExternalURLs = FiletypeExternalURLs();
  auto Bind = [this](TyActionMenuHelper& Helper, TyModel* Model, StringView AnchorName, TyRelation Relation) {
    // The bracket holds synchronisation back until model, relation, menu bar and action are all
    // set, so the helper does not work from a half-made binding. The menus below assign their
    // callbacks before they call Bind, so whatever the end of the bracket sets off finds them in
    // place.
    Helper.BeginNoSynchronize();
    Helper.setModel(Model);
    Helper.setRelation(Relation);
    Helper.setActionMainMenuBar(_S.MenuBar);
    Helper.setAction(Anchor(AnchorName));
    Helper.EndNoSynchronize();
  };

  // Recent documents: the caption and the URL from column 3, the image
  // from column 4.
  if (_S.FileHistoryModel) {
    TyActionMenuHelper& H = File_OpenRecentDocumentMenuBarHelper;
    H.OnGetText = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
      Text = RecentDocumentCaption(L->getValueByIndex(I, 2));
    };
    H.OnGetImageIndex = [](TyModelM*, const Ref<IyStringList>& L, Integer I, Integer& Image) {
      Image = ImageColumnIndex(L->getValueByIndex(I, 3), FiletypeImageOffset);
    };
    // H refers to a helper that outlives this constructor, which keeps the captured reference
    // valid when the menu is used later. The URL is read from the row at that moment.
    H.OnExecute = [this, &H](TBasicAction*, Integer I, const String&) {
      OpenURLFromMenu(H.getAsMV()->getAsList()->getValueByIndex(I, 2));
    };
    Bind(H, _S.FileHistoryModel, u"File_OpenRecentPlaceholder", relChildren);
  }

  // Snippets: name, shortcut text, snippet text.
  if (_S.SnippetsModel) {
    TyActionMenuHelper& H = Options_SnippetsMenuBarHelper;
    H.OnGetHint = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
      Text = L->getValueByIndex(I, 0);
    };
    H.OnGetShortcut = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
      Text = L->getValueByIndex(I, 1);
    };
    H.OnUpdateAction = [this, &H](TBasicAction* Sender) {
      // Decides on the menu entry as a whole: it needs an open editor and at least one snippet.
      // The rows themselves are judged by OnUpdate below.
      if (TCustomAction* A = RuntimeMenusActionOf(Sender))
        A->SetEnabled(Files() && Files()->getActive()->getEditor() && H.getAsMV()->getAsList()->getCount0() > 0);
    };
    H.OnUpdate = [this](TBasicAction* Sender, Integer, const String&) {
      if (TCustomAction* A = RuntimeMenusActionOf(Sender)) A->SetEnabled(Files() && Files()->getActive()->CanSnippet());
    };
    H.OnExecute = [this, &H](TBasicAction*, Integer I, const String&) {
      if (!Files()) return;
      const Ref<IxFile> F = Files()->getActive();
      // Asked again at execution, since the active document may have changed after the last update
      // of the item.
      if (F->CanSnippet()) F->Snippet(H.getAsMV()->getAsList()->getValueByIndex(I, 2));
    };
    Bind(H, _S.SnippetsModel, u"Edit_SnippetsPlaceholder", relChildren);
  }

  // The four Go To menus differ only in the list they ask for, their image and their anchor;
  // BindGoTo supplies the rest.
  BindGoTo(GoToDTDModel, GoToDTDMenuBarHelper, u"Schema_GoToDTDPlaceholder", DTDImageIndex,
           [this](const Ref<IyFiletype>& F) { return _S.ExternalURLs->GetDTDs(F); });
  BindGoTo(GoToRelaxNGSchemaModel, GoToRelaxNGSchemaMenuBarHelper, u"Schema_GoToRelaxNGSchemaPlaceholder",
           RelaxNGSchemaImageIndex, [this](const Ref<IyFiletype>& F) { return _S.ExternalURLs->GetRelaxNGSchemas(F); });
  BindGoTo(GoToSchematronSchemaModel, GoToSchematronSchemaMenuBarHelper, u"Schema_GoToSchematronSchemaPlaceholder",
           SchematronSchemaImageIndex,
           [this](const Ref<IyFiletype>& F) { return _S.ExternalURLs->GetSchematronSchemas(F); });
  BindGoTo(GoToXMLSchemaModel, GoToXMLSchemaMenuBarHelper, u"Schema_GoToXMLSchemaPlaceholder", XMLSchemaImageIndex,
           [this](const Ref<IyFiletype>& F) { return _S.ExternalURLs->GetXMLSchemas(F); });

  // Colour themes: one row per scheme, the active one checked.
  {
    Options_ColorSchemesModel.setOnCreateXMLData([this](TyModelA*, const Ref<IXMLDOMNode>& Root) {
      const Ref<IySchemes> Schemes = _S.Schemes ? _S.Schemes : GetSchemes();
      for (Integer I = 0; I < Schemes->getCount(); ++I) {
        const Ref<IXMLDOMElement> Item = RuntimeMenusNewItem(Root);
        // The name is the only child, so it is column 0 for the callbacks below and the text from
        // which OnExecute activates the scheme.
        RuntimeMenusAppendChild(Item, u"name", Schemes->getSchemes(I)->getName());
        Root->appendChild(Item);
      }
    });
    TyActionMenuHelper& H = Options_ColorSchemesMenuBarHelper;
    H.OnGetHint = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
      Text = L->getValueByIndex(I, 0);
    };
    // A scheme named like a key (F2) gets that key; other names give none.
    H.OnGetShortcut = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
      Text = TextToShortCut(L->getValueByIndex(I, 0)) ? L->getValueByIndex(I, 0) : String();
    };
    H.OnGetImageIndex = [this](TyModelM*, const Ref<IyStringList>& L, Integer I, Integer& Image) {
      const Ref<IyColoringManager> M = _S.ColoringManager ? _S.ColoringManager : GetColoringManager();
      const Ref<IyScheme> Active = M ? M->getScheme() : nullptr;
      // The check mark is worked out from the active scheme when images are asked for; it is not
      // stored in the rows.
      Image = Active && Active->getName() == L->getValueByIndex(I, 0) ? CheckMarkImageIndex : -1;
    };
    // The last key sits behind a shared pointer so that the callback can change it and copies of
    // the callback share one value. With a copy each, they would rebuild rows already shown.
    H.OnUpdateHelper = [this, Shown = std::make_shared<String>(u"\x01")](TyModelM*) {
      // The scheme names and the active one, in the rows' order.
      String Key;
      const Ref<IySchemes> Schemes = _S.Schemes ? _S.Schemes : GetSchemes();
      // The line break keeps neighbouring names apart: "ab", "c" and "a", "bc" would otherwise
      // give the same key.
      for (Integer I = 0; I < Schemes->getCount(); ++I) Key.append(Schemes->getSchemes(I)->getName()).push_back(u'\n');
      const Ref<IyColoringManager> M = _S.ColoringManager ? _S.ColoringManager : GetColoringManager();
      // A change of the active scheme leaves the names as they were. Without this part of the key
      // the check mark would stay on the old row.
      if (const Ref<IyScheme> Active = M ? M->getScheme() : nullptr) Key.append(Active->getName());
      if (RowsKeyChanged(*Shown, std::move(Key))) Options_ColorSchemesModel.getAsMV()->Update(true);
    };
    H.OnUpdateAction = [](TBasicAction* Sender) {
      if (TCustomAction* A = RuntimeMenusActionOf(Sender)) A->SetEnabled(true);
    };
    H.OnExecute = [this](TBasicAction*, Integer, const String& Name) {
      const Ref<IyColoringManager> M = _S.ColoringManager ? _S.ColoringManager : GetColoringManager();
      // The menu is not touched here; the next update sees another active name in the key and
      // rebuilds it.
      if (M) M->Activate(Name);
    };
    Bind(H, &Options_ColorSchemesModel, u"Options_ColorSchemesPlaceHolder", relChildren);
  }

  // The Window menu: the open documents ordered by caption, at most 100.
  {
    // The rows of the listed documents: caption, URL, icon, modified.
    auto EachWindowRow = [this](const std::function<void(const String&, const String&, Integer, bool)>& Row) {
      if (!Files()) return;
      // The limit counts files, and getFiles numbers them from 1. A file without an editor is
      // skipped but still uses up a place, so fewer rows than Count can appear.
      const Integer Count = std::min(Files()->getCount(), WindowsMenuMaxCount);
      for (Integer I = 1; I <= Count; ++I) {
        const Ref<IxFile> F = Files()->getFiles(I);
        TxEditor* E = F->getEditor();
        if (!E) continue;
        const Ref<IyFiletype> T = E->getMarkupDocument()->getFiletype();
        Row(F->getCaptionShortUSER(), E->getURL()->getToStr(), T ? T->getImageIndex() : -1, E->getIsDirty());
      }
    };
    // The row walker is captured by copy, because the local one ends with this block while the
    // callback lives on.
    WindowsModel.setOnCreateXMLData([EachWindowRow](TyModelA*, const Ref<IXMLDOMNode>& Root) {
      EachWindowRow([&](const String& Caption, const String& URL, Integer Image, bool Modified) {
        InsertWindowItem(Root, Caption, URL, Image, Modified);
      });
    });
    TyActionMenuHelper& H = WindowsMenuBarHelper;
    H.OnGetText = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
      // The rows hold the caption as it is, and ampersands are doubled only for display, so the
      // ordering works on the real text.
      Text = DoubleAmpersands(L->getValueByIndex(I, 1));
    };
    H.OnGetImageIndex = [](TyModelM*, const Ref<IyStringList>& L, Integer I, Integer& Image) {
      Image = ImageColumnIndex(L->getValueByIndex(I, 2), FiletypeImageOffset);
    };
    H.OnUpdateHelper = [this, EachWindowRow, Shown = std::make_shared<String>(u"\x01")](TyModelM*) {
      String Key;
      // Key and rows come from the same walk, so a change in caption, URL, image or modified state
      // is noticed. The key follows the order of the files, not the sorted rows; its last mark is
      // a star for a modified document and a line break otherwise.
      EachWindowRow([&](const String& Caption, const String& URL, Integer Image, bool Modified) {
        Key.append(Caption).push_back(u'\t');
        Key.append(URL).push_back(u'\t');
        Key.append(yInteger::ToStr(Image)).push_back(Modified ? u'*' : u'\n');
      });
      if (RowsKeyChanged(*Shown, std::move(Key))) WindowsModel.getAsMV()->Update(true);
    };
    H.OnExecute = [this](TBasicAction*, Integer, const String& URL) { OpenURLFromMenu(URL); };
    // The rows are bound as siblings of the anchor, where the other menus bind theirs as children.
    Bind(H, &WindowsModel, u"Window_WindowsAnchor", relSiblings);
  }
}

TyRuntimeMenus::~TyRuntimeMenus() = default;

// Looked up at each call, so a command object made after this one is still found. The result can
// be null, and callers test for that.
Ref<IxFiles> TyRuntimeMenus::Files() const { return _S.Files ? _S.Files : FilesInstance(); }

TCustomAction* TyRuntimeMenus::Anchor(StringView Name) {
  // Null without an action manager; the helper is then bound to no action.
  return _S.ActionManager ? _S.ActionManager->FindAction(Name) : nullptr;
}

TxEditor* TyRuntimeMenus::ActiveTextEditor() {
  if (!Files()) return nullptr;
  TxEditor* E = Files()->getActive()->getEditor();
  // Binary documents count as having no text editor, so the Go To menus list nothing for them.
  if (!E || E->getFiletypeID() == idBinary) return nullptr;
  return E;
}

void TyRuntimeMenus::BindGoTo(TyModelA& Model, TyActionMenuHelper& Helper, StringView AnchorName, Integer ImageIndex,
                              std::function<Ref<IyFastStringDictionary>(const Ref<IyFiletype>&)> Urls) {
  // This callback and the update callback below hold copies of the same Urls function, so the rows
  // and the key that guards them come from one source. Root stays empty when no text document is
  // active.
  Model.setOnCreateXMLData([this, Urls](TyModelA*, const Ref<IXMLDOMNode>& Root) {
    TxEditor* E = ActiveTextEditor();
    if (!E) return;
    AppendURLItems(Root, Urls(E->getMarkupDocument()->getFiletype()));
  });
  Helper.OnGetText = [](TyModelM*, const Ref<IyStringList>& L, Integer I, String& Text) {
    Text = GoToCaption(I, L->getValueByIndex(I, 0));
  };
  Helper.OnGetImageIndex = [ImageIndex](TyModelM*, const Ref<IyStringList>&, Integer, Integer& Image) {
    Image = ImageIndex;
  };
  // The rows are built again only when the URLs differ from those the menu
  // shows (the update runs on every idle cycle).
  Helper.OnUpdateHelper = [this, &Model, Urls, Shown = std::make_shared<String>(u"\x01")](TyModelM*) {
    // Stays empty without a text document, so leaving the last one empties the menu once and later
    // updates do nothing.
    String Key;
    if (TxEditor* E = ActiveTextEditor())
      if (const Ref<IyFastStringDictionary> L = Urls(E->getMarkupDocument()->getFiletype()))
        for (Integer I = 0; I < L->getCount(); ++I) Key.append(L->getValues(I)).push_back(u'\n');
    if (RowsKeyChanged(*Shown, std::move(Key))) Model.getAsMV()->Update(true);
  };
  Helper.OnExecute = [this](TBasicAction*, Integer, const String& URL) { OpenURLFromMenu(URL); };
  // Same bracket as in the constructor, and again after the callbacks are assigned.
  Helper.BeginNoSynchronize();
  Helper.setModel(&Model);
  Helper.setRelation(relChildren);
  Helper.setActionMainMenuBar(_S.MenuBar);
  Helper.setAction(Anchor(AnchorName));
  Helper.EndNoSynchronize();
}

void TyRuntimeMenus::OpenURLFromMenu(StringView URL) {
  if (!Files()) return;
  String Error;
  // A failed open without an error text ends quietly; a warning needs both the failure and a text.
  if (Files()->OpenURL(URL, Error, nullptr) || Error.empty()) return;
  if (_S.ShowWarning) _S.ShowWarning(Error);
  else MessageBoxOK(Error, tmbWarning);
}

// Updates the helpers whether or not the contents changed. The stored keys are left alone, so a
// content change not yet seen still triggers its own rebuild at the next update.
void TyRuntimeMenus::SynchronizeAll() {
  for (TyActionMenuHelper* H :
       {&File_OpenRecentDocumentMenuBarHelper, &Options_SnippetsMenuBarHelper, &GoToDTDMenuBarHelper,
        &GoToRelaxNGSchemaMenuBarHelper, &GoToSchematronSchemaMenuBarHelper, &GoToXMLSchemaMenuBarHelper,
        &Options_ColorSchemesMenuBarHelper, &WindowsMenuBarHelper})
    H->getAsMV()->Update(true);
}

// ---------------------------------------------------------------- recent projects

void UpdateRecentProjectsMenu(TActionMainMenuBarW* MenuBar, TCustomAction* Placeholder, const Ref<IyProjects>& Projects,
                              const std::function<void(const Ref<IyURL>& URL)>& OpenProject,
                              const std::function<void()>& ClearHistory) {
  // Held over the whole rebuild, so the count taken now still fits when the projects are fetched
  // by index below. Both ways out must call Leave.
  Projects->Enter();
  try {
    const Integer Count = Projects->getCount();
    Placeholder->SetEnabled(Count > 0);
    Integer MenuIndex = -1, ItemIndex = -1;
    TActionClientItem* Item = RuntimeMenusFindItem(MenuBar, Placeholder, &MenuIndex, &ItemIndex);
    // The fourth item of the ninth menu (Project: New, a separator, Open,
    // Open Recent Project).
    yAssert(Item && MenuIndex == 8 && ItemIndex == 3, u"MainToolWindow_y", AssertLineRecentProjectsPlace);
    // The submenu holds Count + 2 items: with 3 projects, items 0 to 2 are projects, 3 is the
    // separator and 4 clears the history. Surplus items are taken from the end, so the positions
    // of the others do not shift. With no projects the last two remain under a disabled parent.
    TActionManager* Manager = Placeholder->ActionList();
    while (Item->ItemCount() > Count + 2) RuntimeMenusFreeItem(Item, Item->ItemCount() - 1);
    while (Item->ItemCount() < Count + 2) Item->Add();
    // An item keeps its action when it has one of the manager's; else it
    // gets a new one.
    auto ActionAt = [&](Integer I) -> TCustomAction* {
      TActionClientItem* Sub = Item->Items(I);
      // Reusing the action avoids making new ones at each rebuild. Without a manager there is
      // nobody to hold an action, and the item is left with none.
      if (Sub->Action() && Sub->Action()->ActionList() == Manager && Manager) return Sub->Action();
      TCustomAction* A = Manager ? Manager->AddAction(std::make_unique<TActionW>()) : nullptr;
      Sub->SetAction(A);
      return A;
    };
    for (Integer I = 0; I < Count; ++I) {
      TCustomAction* A = ActionAt(I);
      // Removes the "-" of a former separator: when the count grows from 2 to 3, item 2 turns from
      // separator into project.
      Item->Items(I)->SetCaption(u"");
      const Ref<IyURL> URL = Projects->getProjects(I);
      if (!A) continue;
      A->SetCaption(DoubleAmpersands(URLToPathOrURL(URL)));
      A->SetImageIndex(-1);
      A->Tag = I;
      // The callback outlives this call, so it keeps its own copies of OpenProject and the URL
      // rather than an index into a list that may change.
      A->OnExecute = [OpenProject, URL](TBasicAction*) {
        if (OpenProject) OpenProject(URL);
      };
      A->OnUpdate = [](TBasicAction* Sender) {
        if (TCustomAction* S = RuntimeMenusActionOf(Sender)) S->SetEnabled(true);
      };
    }
    // The separator holds no action.
    if (TCustomAction* Old = Item->Items(Count)->Action(); Old && Old->ActionList()) {
      // The position may have held a project or the clear entry before: growing from 2 to 3
      // projects makes the old clear entry, item 3, the separator. Its action is taken off the
      // item before it is released, so the item does not keep a dead pointer.
      Item->Items(Count)->SetAction(nullptr);
      Old->ActionList()->ReleaseAction(Old);
    }
    Item->Items(Count)->SetCaption(u"-");
    if (TCustomAction* A = ActionAt(Count + 1)) {
      Item->Items(Count + 1)->SetCaption(u"");
      A->SetCaption(LoadResText(u"Clear History"));
      A->SetImageIndex(-1);
      A->OnExecute = [ClearHistory](TBasicAction*) {
        if (ClearHistory) ClearHistory();
      };
      A->OnUpdate = [](TBasicAction* Sender) {
        if (TCustomAction* S = RuntimeMenusActionOf(Sender)) S->SetEnabled(true);
      };
    }
  } catch (...) {
    // Without this the project list would stay entered after a failure.
    Projects->Leave();
    throw;
  }
  Projects->Leave();
}

// ---------------------------------------------------------------- bookmarks

bool UpdateBookmarks(TActionMainMenuBarW* MenuBar, TActionManager* ActionManager) {
  if (!ActionManager) return false;
  TCustomAction* Placeholder = ActionManager->FindAction(u"Find_BookmarksPlaceholder");
  TCustomAction* Create = ActionManager->FindAction(u"Find_CreateBookmark");
  TCustomAction* GoTo = ActionManager->FindAction(u"Find_GoToBookmark");
  TCustomAction* ClearAll = ActionManager->FindAction(u"Find_ClearAllBookmarks");
  TActionClientItem* Item = RuntimeMenusFindItem(MenuBar, Placeholder, nullptr, nullptr);
  // Nothing has been changed up to here, so a missing item or action leaves the menu as it was.
  if (!Item || !Create || !GoTo || !ClearAll) return false;
  // A set appended before (from its first made action on) goes with its
  // actions; designed items before it stay.
  Integer From = -1;
  // A name such as "Find_CreateBookmark1" marks the start of a set made by an earlier call. This
  // makes repeated calls replace the set instead of adding another.
  for (Integer I = 0; I < Item->ItemCount() && From < 0; ++I)
    if (Item->Items(I)->Action() && Item->Items(I)->Action()->Name == Create->Name + u"1") From = I;
  // Removes from the end back to From, so the items before it keep their positions. From stays -1
  // when there is no earlier set, and the loop is then skipped.
  while (From >= 0 && Item->ItemCount() > From) {
    TCustomAction* A = Item->Items(Item->ItemCount() - 1)->Action();
    // The numbered actions were made here and go with their items. ClearAll existed before and is
    // used again below, so only its item is removed; separators have no action to free.
    if (A && A != ClearAll) RuntimeMenusFreeItem(Item, Item->ItemCount() - 1);
    else Item->Delete(Item->ItemCount() - 1);
  }
  auto AddSet = [&](TCustomAction* Model, StringView Caption, StringView Modifiers) {
    for (Integer N = 1; N <= 9; ++N) {
      auto A = std::make_unique<TActionW>();
      A->Name = Model->Name + yInteger::ToStr(N);
      A->SetCaption(LoadResText(Caption) + u" " + yInteger::ToStr(N));
      A->SetShortCut(TextToShortCut(String(Modifiers) + yInteger::ToStr(N)));
      // The handlers are copied from Model, so the tag is what carries the bookmark number to
      // them.
      A->Tag = N;
      A->OnExecute = Model->OnExecute;
      A->OnUpdate = Model->OnUpdate;
      // Ownership passes to the manager, the one that holds Model if there is one; the menu item
      // only refers to the action.
      TCustomAction* Added = (Model->ActionList() ? Model->ActionList() : ActionManager)->AddAction(std::move(A));
      Item->Add()->SetAction(Added);
    }
  };
  // Appends 21 items in all: nine to create, a separator, nine to go to, a separator and the clear
  // entry. The create set must come first, because the search above takes its first item as the
  // start of everything to remove.
  AddSet(Create, u"Create Bookmark", u"Ctrl+Shift+");
  Item->Add()->SetCaption(u"-");
  AddSet(GoTo, u"Go To Bookmark", u"Ctrl+");
  Item->Add()->SetCaption(u"-");
  Item->Add()->SetAction(ClearAll);
  return true;
}

// ---------------------------------------------------------------- placeholders

bool FoldingPlaceholderEnabled(IxFiles& Files) {
  // Folding is offered for XML documents only. An exception while asking counts as disabled,
  // whereas the bookmark test below lets it through.
  try {
    TxEditor* E = Files.getActive()->getEditor();
    return E && E->getFiletypeID() == idXML;
  } catch (const std::exception&) {
    return false;
  }
}

bool BookmarksPlaceholderEnabled(IxFiles& Files) {
  TxEditor* E = Files.getActive()->getEditor();
  return E && E->getFiletypeID() != idBinary;
}

bool ZoomPlaceholderEnabled(IxFiles& Files) { return BookmarksPlaceholderEnabled(Files); }

// ---------------------------------------------------------------- the window's set-up

void UpdateActionMainMenuBarFont(TActionMainMenuBarW* MenuBar) {
  if (MenuBar) MenuBar->SetFont(ScreenMenuFont());
}

void UpdateImageLists(TySVGImageList& Images, TySVGImageList& Large, TySVGImageList& Small,
                      TActionManagerW* ActionManager) {
  // Both lists are filled from Images before it is cleared at the end. Calling this again without
  // refilling Images would have nothing to add.
  Large.Add(Images);
  Small.Add(Images);
  if (ActionManager) ActionManager->SetImages(&Small);
  Images.Clear();
}

void UpdateXPTheme() { InstallMenuStyle(); }

void UpdateToolbars(IxFiles& Files, TActionManagerW* ActionManager, TySVGImageList* Large, TActionToolBarW* Toolbar,
                    TActionMainMenuBarW* MenuBar, TWinControl* StatusBar) {
  const TxWorkspaceOptions W = Files.getWorkspaceOptions();
  auto Has = [W](TxWorkspaceOption O) { return (W & WorkspaceOptionBit(O)) != 0; };
  // With the option off the large list is taken away, which leaves the images set by
  // UpdateImageLists.
  if (ActionManager) ActionManager->setLargeImages(Has(TxWorkspaceOption::woLargeToolbarIcons) ? Large : nullptr);
  if (Toolbar) {
    Toolbar->SetVisible(Has(TxWorkspaceOption::woToolbarVisible));
    // A toolbar that ended up above the menu bar goes below it.
    if (MenuBar && MenuBar->Top() != 0) {
      // A menu bar that is not at the top edge has something above it. Assigning the alignment it
      // already has would not move the toolbar, so it goes to the bottom first and then back to
      // the top, where it is placed anew.
      Toolbar->SetAlign(alBottom);
      Toolbar->SetAlign(alTop);
    }
  }
  if (StatusBar) StatusBar->SetVisible(Has(TxWorkspaceOption::woStatusBarVisible));
  const TxTextOptions T = Files.getTextOptions();
  // The two switches are derived from the text options here as well as in ReadMainWindowOptions,
  // so they follow when the options change later in the run.
  Files.setIsXMLElementNavigatorVisible((T & TextOptionBit(TxTextOption::toXMLElementNavigatorVisible)) != 0);
  Files.setIsXMLErrorBarVisible((T & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0);
}

void UpdateXMLCatalog(IxFiles& Files, TyModel* XMLCatalogsModel) { Files.UpdateXMLCatalog(XMLCatalogsModel); }
