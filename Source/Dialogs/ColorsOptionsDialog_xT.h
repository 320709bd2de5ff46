// The colour preferences: the background and foreground colour of every
// item of every colour category of the active scheme, with a preview of a
// sample document of the chosen category ("COLORS.<category>" in the
// program's preview folder; the category "Editor", in any letter case, as
// the editor's plain-text sample).
//
// The dialog edits the scheme's settings document ("Themes/<file>") in
// place, so the open editors show each change at once (the colouring
// manager reloads the document; nothing is written to disk). The colours
// it started with are kept when it shows: any answer but OK puts them back
// into the document, so a cancelled dialog leaves the scheme as it was. "Use
// defaults" copies the colours of the program's copy of the scheme into
// the document, item by item, under the same keeping: the document stays
// the user's, and the defaults reach the user's file only when the dialog
// is confirmed with them.
//
// Main thread only.
#pragma once

#include <vector>

#include "Controls/Widgets/ColorBoxW_y.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Dialogs/DesignedDialog_y.h"
#include "XML/XMLDOM_y.h"

class TyPreviewer;

// The colours of one item of a scheme document.
struct TyColorEntry {
  String Category, Item, Background, Foreground;
  bool operator==(const TyColorEntry&) const = default;
};
// Every item of a `VX:categories` node, in document order.
std::vector<TyColorEntry> SchemeColors(const Ref<IXMLDOMNode>& Categories);
// Writes the colours of Entries into the items of the same category and
// item names (the first of equal names); items not named keep theirs.
void PutSchemeColors(const Ref<IXMLDOMNode>& Categories, const std::vector<TyColorEntry>& Entries);
// The relative settings URL of the active scheme ("Themes/<file name>").
String ActiveSchemeRelativeURL();

class TxColorsOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxColorsOptionsDialog(TWinControl* Owner);

  // Keeps the scheme's colours, selects the first category, shows; puts
  // the kept colours back unless OK.
  TModalResult ShowModal();
  void CategoriesCBSelect();
  void ItemsLVSelect();
  void UseDefaults();
  // Sets the colour of the selected item (the boxes' select events).
  void SetItemColor(bool Background, TColor Color);
  // The `VX:item` node of the selected item, nil without one.
  Ref<IXMLDOMNode> SelectedItemNode();

  TComboBoxW* CategoriesCB;
  TListViewW* ItemsLV;
  TColorBoxW *ItemBackgroundColor, *ItemForegroundColor;
  TyPreviewer* Previewer;
  TPushButtonW* UseDefaultsButton;

 private:
  void Changed();
  Ref<IXMLDOMNode> _Categories;
  std::vector<TyColorEntry> _Kept;
};
