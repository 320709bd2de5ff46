/*
 * Gathers the entities of an XML syntax into a vector of name and value pairs, sorted by name, and
 * shows them in a virtual tree whose nodes hold no data. A node's index is its place in the
 * vector, and the text, colour and selection methods go back to the vector through it. Open
 * therefore fills the vector before it sets the number of rows, and Close empties both. A font
 * change calls Open again with the syntax kept from the last call.
 */
#include "XMLViews/XMLEntitiesInspector_y.h"

#include <algorithm>
#include <map>

#include "Coloring/ColorCategories_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "XMLSyntax/XMLDatatypes_y.h"
#include "XMLViews/ViewGrid_y.h"

namespace {

bool IsPredefinedEntity(StringView Name) {
  return Name == u"amp" || Name == u"apos" || Name == u"gt" || Name == u"lt" || Name == u"quot";
}

}  // namespace

TyXMLEntitiesInspector::TyXMLEntitiesInspector(TWinControl* Owner) : TWinControlWrapper(Owner) {}

std::function<void(TVirtualStringTree*)>& TyXMLEntitiesInspector::OnLeftButtonDoubleClick() {
  return _TreeView->OnDblClick;
}

TWinControl* TyXMLEntitiesInspector::CreateWinControl() {
  _TreeView = new TVirtualStringTreeEx(this);
  _TreeView->SetParent(this);
  // A node needs no data of its own: its Index finds the pair in _XMLEntities.
  _TreeView->NodeDataSize = 0;
  _TreeView->Header().SetOptions(_TreeView->Header().Options() | hoOwnerDraw | hoVisible);
  _TreeView->MiscOptions &= ~toEditable;
  _TreeView->PaintOptions =
      (_TreeView->PaintOptions | toHideFocusRect | toHotTrack | toAlwaysHideSelection) & ~toShowRoot;
  _TreeView->SelectionOptions |= toExtendedFocus | toFullRowSelect | toRightClickSelect;
  SetViewGridColors(this, _TreeView);
  HookEvents();
  return _TreeView;
}

String TyXMLEntitiesInspector::NameAt(Integer Index) {
  return Index >= 0 && Index < static_cast<Integer>(_XMLEntities.size())
             ? _XMLEntities[static_cast<size_t>(Index)].first
             : String();
}

String TyXMLEntitiesInspector::ValueAt(Integer Index) {
  return Index >= 0 && Index < static_cast<Integer>(_XMLEntities.size())
             ? _XMLEntities[static_cast<size_t>(Index)].second
             : String();
}

// The name alone decides, so a predefined name that the grammar declares anew keeps the text
// colour. An index out of range gives an empty name, which takes the entity colour.
TColor TyXMLEntitiesInspector::RowTextColor(Integer Index) {
  const Ref<IyXMLColoring> XC = GetXMLColoring();
  return (IsPredefinedEntity(NameAt(Index)) ? XC->getText() : XC->getEntity())->getForegroundColor();
}

void TyXMLEntitiesInspector::Open(const Ref<IyXMLSyntax>& XMLSyntax) {
  TVirtualStringTreeEx* T = _TreeView;
  T->BeginUpdate();
  try {
    String Focused;
    // Keep the name and not the index, since the new list may hold the entity in another row. It
    // has to be read before _XMLEntities is replaced below.
    if (T->FocusedNode()) Focused = NameAt(static_cast<Integer>(T->FocusedNode()->Index));
    std::map<String, String> Entities;
    if (XMLSyntax) {
      // The predefined entities go in first so that a declaration of the same name overwrites them
      // in the map, which also does the sorting.
      Entities = {{u"amp", u"&"}, {u"apos", u"'"}, {u"gt", u">"}, {u"lt", u"<"}, {u"quot", u"\""}};
      if (const Ref<IyXMLEntities> Declared = XMLSyntax->getGlobalEntities())
        for (Integer I = 0; I < Declared->getCount(); ++I) {
          const Ref<IyXMLEntity> E = Declared->getEntities(I);
          const Ref<IyXMLUniversalNameOrType> Name = E ? E->getName() : nullptr;
          if (Name) Entities[Name->getLocalName()] = E->getValue();
        }
    }
    _XMLEntities.assign(Entities.begin(), Entities.end());
    _XMLSyntax = XMLSyntax;
    AddViewGridNameValueColumns(this, T, Width() / 3);
    T->Clear();
    T->SetRootNodeCount(static_cast<Cardinal>(_XMLEntities.size()));
    if (!Focused.empty()) {
      // A name that is gone gives the place where it would stand, hence the comparison afterwards.
      // Say "gt" was focused in row 2, after amp and apos: if the new syntax adds "copy", the rows
      // are amp, apos, copy, gt and the focus goes to row 3.
      const auto It = std::lower_bound(_XMLEntities.begin(), _XMLEntities.end(), Focused,
                                       [](const std::pair<String, String>& A, const String& N) { return A.first < N; });
      if (It != _XMLEntities.end() && It->first == Focused)
        FocusViewGridRow(T, static_cast<Integer>(It - _XMLEntities.begin()));
    }
  } catch (...) {
    // Ends the update on failure too, or the tree would stay locked.
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
}

void TyXMLEntitiesInspector::Close() {
  _XMLSyntax = nullptr;
  _XMLEntities.clear();
  _TreeView->Clear();
  _TreeView->Header().ClearColumns();
}

String TyXMLEntitiesInspector::getSelectedName() {
  const PVirtualNode N = _TreeView->GetFirstSelected();
  return N ? NameAt(static_cast<Integer>(N->Index)) : String();
}

String TyXMLEntitiesInspector::getSelectedValue() {
  const PVirtualNode N = _TreeView->GetFirstSelected();
  return N ? ValueAt(static_cast<Integer>(N->Index)) : String();
}

void TyXMLEntitiesInspector::HookEvents() {
  TVirtualStringTreeEx* T = _TreeView;
  T->OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, TVSTTextType, String& Text) {
    const Integer I = static_cast<Integer>(Node->Index);
    Text = Column == 0 ? NameAt(I) : ValueAt(I);
  };
  T->OnPaintText = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex, TVSTTextType) {
    const TColor Back = ViewGridRowBackground(this, _TreeView, Node, false);
    Canvas.Brush().setColor(Back);
    Canvas.Pen().setColor(Back);
    Canvas.Font().setColor(RowTextColor(static_cast<Integer>(Node->Index)));
    Canvas.Font().setStyle(Canvas.Font().getStyle() & ~fsUnderline);
  };
  HookViewGridLook(this, T);
  HookViewGridCellBackground(this, T, false);
  T->OnEditing = [](TVirtualStringTree*, PVirtualNode, TColumnIndex, bool& Allowed) { Allowed = false; };
}

void TyXMLEntitiesInspector::FontChangedEvent() {
  if (!_TreeView) return;
  _TreeView->BeginUpdate();
  try {
    ApplyViewGridFont(this, _TreeView);
    if (_XMLSyntax) Open(_XMLSyntax);
  } catch (...) {
    _TreeView->EndUpdate();
    throw;
  }
  _TreeView->EndUpdate();
}
