/*
 * Edits the colours of the active scheme directly in its open settings document and undoes the
 * edits unless the dialog ends with OK. ShowModal opens the categories node, takes a snapshot of
 * its colours and selects the first category; from there control runs from CategoriesCBSelect to
 * ItemsLVSelect, which loads the two colour boxes. A colour picked in a box travels back through
 * SetItemColor into the document. Nodes are looked up again by category and item name at each
 * step, so the names in the two lists must match the document. Code that writes colours has to
 * call Changed afterwards, or the views keep the old ones.
 */
#include "Dialogs/ColorsOptionsDialog_xT.h"

#include "Coloring/ColoringManager_y.h"
#include "Coloring/SchemeNodes_y.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "IO/Folders_y.h"
#include "Settings/Settings_y.h"
#include "System/Color_xT.h"
#include "System/StringCompare_y.h"
#include "XMLViews/Previewers_y.h"

namespace {

// A missing child and an empty one both give an empty string, so callers cannot tell them apart.
String ChildText(const Ref<IXMLDOMNode>& Node, StringView Name) {
  const Ref<IXMLDOMNode> C = SchemeChildElement(Node, Name);
  return C ? C->Get_text() : String();
}

// The child elements named Element, in document order.
std::vector<Ref<IXMLDOMNode>> Children(const Ref<IXMLDOMNode>& Node, StringView Element) {
  std::vector<Ref<IXMLDOMNode>> Result;
  // A null node counts as one without children, so the result of a failed lookup can be passed
  // straight in.
  if (!Node) return Result;
  // The base name leaves out the namespace prefix: a VX:category element matches "category". Text
  // and comment nodes are skipped by the type test.
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Element) Result.push_back(C);
  return Result;
}

void SetChildText(const Ref<IXMLDOMNode>& Node, StringView Name, StringView Text) {
  // Only an existing child is written, and only when its text differs. An item that has no
  // background element therefore does not gain one, and equal text causes no change in the
  // document.
  if (const Ref<IXMLDOMNode> C = SchemeChildElement(Node, Name); C && C->Get_text() != Text) C->Set_text(Text);
}

// Text that cannot be read as a colour becomes NoneColorValue, so one bad entry does not throw out
// of the list's select handler.
TColor ColorOfText(StringView Text) {
  try {
    return SchemeTextToColor(Text);
  } catch (const std::exception&) {
    return NoneColorValue;
  }
}

}  // namespace

std::vector<TyColorEntry> SchemeColors(const Ref<IXMLDOMNode>& Categories) {
  std::vector<TyColorEntry> Entries;
  for (const Ref<IXMLDOMNode>& Category : Children(Categories, u"category")) {
    const String CategoryName = ChildText(Category, u"name");
    for (const Ref<IXMLDOMNode>& Item : Children(SchemeChildElement(Category, u"items"), u"item"))
      Entries.push_back(
          {CategoryName, ChildText(Item, u"name"), ChildText(Item, u"background"), ChildText(Item, u"foreground")});
  }
  return Entries;
}

// Matches by name, not by position, so Entries may come from another document with other items or
// another order. Entries without a counterpart are skipped. An empty colour is written like any
// other and clears the text of an existing child.
void PutSchemeColors(const Ref<IXMLDOMNode>& Categories, const std::vector<TyColorEntry>& Entries) {
  for (const TyColorEntry& E : Entries) {
    const Ref<IXMLDOMNode> Item = SchemeNamedChild(
        SchemeChildElement(SchemeNamedChild(Categories, u"category", E.Category), u"items"), u"item", E.Item);
    if (!Item) continue;
    SetChildText(Item, u"background", E.Background);
    SetChildText(Item, u"foreground", E.Foreground);
  }
}

String ActiveSchemeRelativeURL() {
  const Ref<IyScheme> Scheme = GetColoringManager() ? GetColoringManager()->getScheme() : nullptr;
  if (!Scheme) return {};
  // Only the file name and extension of the scheme's local URL are kept: a scheme file Dark.xml in
  // whatever folder gives "Themes/Dark.xml". The empty result above means no manager or no scheme,
  // and callers test for it before opening settings.
  return u"Themes/" + Scheme->getLocalURL()->getAsURL()->getParts({urlFileName, urlFileExt});
}

TxColorsOptionsDialog::TxColorsOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Colors Preferences", 640, 470) {
  CategoriesCB = AddDropDownList(nullptr, u"CategoriesCB", u"Categories:", 12, 8, 220);
  // Replaces the UpdateControls handler that AddDropDownList has just installed.
  CategoriesCB->OnSelect = [this](TComboBoxW*) { CategoriesCBSelect(); };
  AddLabel(nullptr, u"Items:", 12, 58);
  ItemsLV = new TListViewW(this);
  ItemsLV->Name = u"ItemsLV";
  ItemsLV->SetParent(this);
  ItemsLV->SetBounds(12, 76, 220, 200);
  ItemsLV->setViewStyle(vsReport);
  ItemsLV->setShowColumnHeaders(false);
  ItemsLV->setReadOnly(true);
  ItemsLV->setRowSelect(true);
  ItemsLV->setGridLines(false);
  ItemsLV->SetTabStop(true);
  ItemsLV->InsertColumnAtEnd()->setWidth(200);
  ItemsLV->OnSelectItem = [this](TWinControl*) { ItemsLVSelect(); };
  auto Box = [&](StringView Name, StringView Label, Integer Top, bool Background) {
    AddLabel(nullptr, Label, 12, Top);
    TColorBoxW* B = new TColorBoxW(this);
    B->Construct();
    B->Name = String(Name);
    B->SetParent(this);
    B->SetBounds(12, Top + 18, 220, 23);
    B->setStyles(ColorBoxWStyles(cbsCustom) | ColorBoxWStyles(cbsTransparent));
    B->SetTabStop(true);
    // The handler outlives this constructor, so it captures the box and the flag by value; the
    // enclosing lambda may capture by reference because it is called only here.
    B->setOnSelect([this, B, Background](TComboBoxW*) { SetItemColor(Background, B->getSelectedColor()); });
    return B;
  };
  ItemBackgroundColor = Box(u"ItemBackgroundColor", u"Item background color:", 286, true);
  ItemForegroundColor = Box(u"ItemForegroundColor", u"Item foreground color:", 336, false);
  AddLabel(nullptr, u"Preview:", 248, 8);
  Previewer = new TyPreviewer(this);
  Previewer->Construct();
  Previewer->Name = u"Previewer";
  Previewer->SetParent(this);
  Previewer->SetBounds(248, 26, 380, 370);
  AddDialogButtons(u"&Help");
  // Shares the row of the dialog buttons: Help covers 10 to 99, so 108 leaves a gap of 9, and
  // Height() - 35 is the same top that AddDialogButtons computes.
  UseDefaultsButton = AddButton(u"UseDefaultsButton", u"&Use defaults", 108, Height() - 35, 100);
  UseDefaultsButton->OnClick = [this](TWinControl*) { UseDefaults(); };
}

TModalResult TxColorsOptionsDialog::ShowModal() {
  const String RelativeURL = ActiveSchemeRelativeURL();
  // Without an active scheme the node is null, the snapshot and both lists are empty, and
  // UseDefaults returns at once.
  _Categories =
      RelativeURL.empty() ? nullptr : GetSettings()->Open(RelativeURL, false)->Open(u"/VX:colors/VX:categories");
  _Kept = SchemeColors(_Categories);
  std::vector<String> Names;
  for (const Ref<IXMLDOMNode>& C : Children(_Categories, u"category")) Names.push_back(ChildText(C, u"name"));
  // The preview measures its text on its window: made before the first
  // sample is loaded.
  Previewer->getEditor()->HandleNeeded();
  CategoriesCB->ItemsAssign(Names);
  CategoriesCB->setItemIndex(Names.empty() ? -1 : 0);
  // Called directly, so that the item list, preview and colour boxes are filled before the dialog
  // shows, whether or not setting the index raises the select event.
  CategoriesCBSelect();
  TModalResult Result = mrCancel;
  try {
    Result = TyDesignedDialog::ShowModal();
  } catch (...) {
    // An exception counts as a cancel: the kept colours go back before it travels on.
    PutSchemeColors(_Categories, _Kept);
    Changed();
    throw;
  }
  // Comparing first spares the reload and repaint when nothing was changed, or when each change
  // was undone by hand.
  if (Result != mrOk && SchemeColors(_Categories) != _Kept) {
    PutSchemeColors(_Categories, _Kept);
    Changed();
  }
  return Result;
}

void TxColorsOptionsDialog::CategoriesCBSelect() {
  const String Category = SelectedName(CategoriesCB);
  ItemsLV->BeginUpdate();
  ItemsLV->Clear();
  for (const Ref<IXMLDOMNode>& Item :
       Children(SchemeChildElement(SchemeNamedChild(_Categories, u"category", Category), u"items"), u"item"))
    ItemsLV->InsertBefore(nullptr)->setCaptionW(0, ChildText(Item, u"name"));
  ItemsLV->EndUpdate();
  if (!Category.empty()) {
    try {
      const Ref<IyURL> URL = New<CyURL>(AppPreviewURL(false) + u"COLORS." + Category);
      const String Ext = URL->getFileExt();
      // The extension of the sample's URL includes its dot. Category "editor" gives ".editor",
      // which matches the 7 characters of ".Editor" and passes true; any other category passes
      // false.
      Previewer->Preview(
          URL, CyStringCompare::SameTextIgnoreCase(Ext.data(), static_cast<Integer>(Ext.size()), u".Editor", 7));
    } catch (const std::exception&) {
      // A category without a sample keeps the preview it had.
    }
  }
  // The colour boxes follow the selected item, so they are reloaded even when the category is
  // empty; index -1 then disables them.
  ItemsLV->setItemIndex(ItemsLV->getCount() > 0 ? 0 : -1);
  ItemsLVSelect();
}

Ref<IXMLDOMNode> TxColorsOptionsDialog::SelectedItemNode() {
  const Integer Index = ItemsLV->getItemIndex();
  if (Index < 0) return nullptr;
  const Ref<IXMLDOMNode> Category = SchemeNamedChild(_Categories, u"category", SelectedName(CategoriesCB));
  // The caption serves as the key, so among items of equal name the first is the one found and
  // edited, whichever row is selected.
  return SchemeNamedChild(SchemeChildElement(Category, u"items"), u"item", ItemsLV->getItem(Index)->getCaptionW(0));
}

void TxColorsOptionsDialog::ItemsLVSelect() {
  const Ref<IXMLDOMNode> Item = SelectedItemNode();
  ItemBackgroundColor->SetEnabled(Item != nullptr);
  ItemForegroundColor->SetEnabled(Item != nullptr);
  if (!Item) return;
  ItemBackgroundColor->setSelectedColor(ColorOfText(ChildText(Item, u"background")));
  ItemForegroundColor->setSelectedColor(ColorOfText(ChildText(Item, u"foreground")));
}

void TxColorsOptionsDialog::SetItemColor(bool Background, TColor Color) {
  const Ref<IXMLDOMNode> Item = SelectedItemNode();
  if (!Item) return;
  SetChildText(Item, Background ? u"background" : u"foreground", ColorToText(Color));
  Changed();
}

void TxColorsOptionsDialog::UseDefaults() {
  const String RelativeURL = ActiveSchemeRelativeURL();
  if (!_Categories || RelativeURL.empty()) return;
  // Only the document changes; _Kept still holds the colours from before the dialog showed, so
  // Cancel also undoes the defaults. Items that the factory copy does not name keep their colours.
  PutSchemeColors(_Categories,
                  SchemeColors(GetSettings()->Open(RelativeURL, false)->OpenFactory(u"/VX:colors/VX:categories")));
  Changed();
  // The boxes still show the old colours of the selected item and have to be read again.
  ItemsLVSelect();
}

void TxColorsOptionsDialog::Changed() {
  // The manager reads the document again and the coloured views repaint.
  if (GetColoringManager()) GetColoringManager()->Invalidate(false);
  ItemsLV->Invalidate();
  Previewer->getEditor()->Invalidate();
}
