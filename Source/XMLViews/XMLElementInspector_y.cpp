/*
 * Shows the attributes of one XML element as a two-column grid of names and values, and lets the
 * values be edited in place. Open installs a model and sets one tree row per attribute; the rows
 * hold no data, so the hooked events look up the attribute by row index in the shared model
 * whenever the tree asks. An accepted edit is written to the model first and then reported through
 * OnAttributeChanged. Empty values get a painted hint drawn from the attribute's default and
 * enumeration. CreateWinControl has to run before the members that use the tree.
 */
#include "XMLViews/XMLElementInspector_y.h"

#include "Coloring/ColorCategories_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditLink_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "System/Exceptions_y.h"
#include "XMLViews/ViewGrid_y.h"

namespace {

// Five values are still listed in full; a sixth reduces the whole hint to "...".
constexpr Integer InspectorMaxHintValues = 5;

}  // namespace

// Builds the hint as pieces because the font style changes within the line. With the values a, b,
// c and the default b, the result is "a", ", ", "b", ", ", "c", all italic and only "b"
// underlined. A missing row or a non-empty value gives no pieces.
std::vector<TyXMLElementInspectorHintPiece> XMLElementInspectorHint(const Ref<IyXMLElementAttribute>& Row) {
  std::vector<TyXMLElementInspectorHintPiece> R;
  if (!Row || !Row->getValue().empty()) return R;
  const String Default = Row->getDefaultValue();
  const Ref<IyXMLAttributeValueEnumeration> Values = Row->getValueEnumeration();
  const Integer Count = Values ? Values->getCount() : 0;
  // Without an enumeration the default alone is the hint, underlined just as it would be inside a
  // list.
  if (Count == 0) {
    if (!Default.empty()) R.push_back({Default, static_cast<TFontStyles>(fsItalic | fsUnderline)});
    return R;
  }
  if (Count > InspectorMaxHintValues) {
    R.push_back({u"...", fsItalic});
    return R;
  }
  for (Integer I = 0; I < Count; ++I) {
    if (I > 0) R.push_back({u", ", fsItalic});
    const String V = Values->getValues(I);
    R.push_back({V, static_cast<TFontStyles>(fsItalic | (V == Default ? fsUnderline : 0))});
  }
  return R;
}

TyXMLElementInspector::TyXMLElementInspector(TWinControl* Owner) : TWinControlWrapper(Owner) {}

std::function<void(TVirtualStringTree*)>& TyXMLElementInspector::OnLeftButtonDoubleClick() {
  return _TreeView->OnDblClick;
}

TWinControl* TyXMLElementInspector::CreateWinControl() {
  _TreeView = new TVirtualStringTreeEx(this);
  _TreeView->SetParent(this);
  // No per-node storage is needed, since Node->Index alone identifies the attribute.
  _TreeView->NodeDataSize = 0;
  _TreeView->Header().SetOptions(_TreeView->Header().Options() | hoOwnerDraw | hoVisible);
  _TreeView->MiscOptions |= toEditable;
  // The mask is applied after the additions, so toShowRoot is removed while the other existing
  // paint options stay.
  _TreeView->PaintOptions = (_TreeView->PaintOptions | toHideFocusRect | toHotTrack | toShowHorzGridLines |
                             toShowVertGridLines | toAlwaysHideSelection) &
                            ~toShowRoot;
  _TreeView->SelectionOptions |= toExtendedFocus | toRightClickSelect;
  SetViewGridColors(this, _TreeView);
  HookEvents();
  return _TreeView;
}

// The index fits only while the tree's rows match the current model, which is why Open and Close
// change both together. Callers must handle a null result.
Ref<IyXMLElementAttribute> TyXMLElementInspector::getAttributes(PVirtualNode Node) {
  if (!Node || !_XMLElementWithAttributes) return nullptr;
  return _XMLElementWithAttributes->getAttributes()->getAttributes(static_cast<Integer>(Node->Index));
}

Int64 TyXMLElementInspector::getPosition() {
  return _XMLElementWithAttributes ? _XMLElementWithAttributes->getPosition() : -1;
}

void TyXMLElementInspector::Open(const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes) {
  TVirtualStringTreeEx* T = _TreeView;
  T->BeginUpdate();
  try {
    String Focused;
    // The name is read while the old model is still in place, because the same attribute may have
    // another index in the new one.
    if (const Ref<IyXMLElementAttribute> Row = getAttributes(T->FocusedNode())) Focused = Row->getName();
    // A running edit belongs to a row of the old model, so it is dropped before the model is
    // exchanged.
    if (T->IsEditing()) T->CancelEditNode();
    _XMLElementWithAttributes = XMLElementWithAttributes;
    AddViewGridNameValueColumns(this, T, Width() / 2);
    T->Clear();
    const Integer Count = _XMLElementWithAttributes ? _XMLElementWithAttributes->getAttributes()->getCount() : 0;
    T->SetRootNodeCount(static_cast<Cardinal>(Count));
    if (!Focused.empty() && _XMLElementWithAttributes)
      FocusViewGridRow(T, _XMLElementWithAttributes->getAttributes()->IndexOf(Focused));
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate on the failure path too, or the tree would stay locked
    // against repainting.
    T->EndUpdate();
    throw;
  }
  T->EndUpdate();
}

void TyXMLElementInspector::Close() {
  if (_TreeView->IsEditing()) _TreeView->CancelEditNode();
  _XMLElementWithAttributes = nullptr;
  _TreeView->Clear();
  _TreeView->Header().ClearColumns();
}

void TyXMLElementInspector::FilterEvent(TWinControlW*, Integer, Char Ch, bool& Accept) {
  Accept = Ch != u'"' && Ch != u'\'' && Ch != u'<' && Ch != u'>';
}

// Name column: bold marks a mandatory attribute and italic one whose source lacks the srcXML bit,
// so a mandatory attribute absent from the XML gets both. Value column: underline marks a value
// equal to the default.
TFontStyles TyXMLElementInspector::CellFontStyle(PVirtualNode Node, TColumnIndex Column) {
  const Ref<IyXMLElementAttribute> Row = getAttributes(Node);
  if (!Row) return 0;
  if (Column == 0) {
    TFontStyles S = Row->getUse() == useMandatory ? fsBold : 0;
    if (!(Row->getSource() & XMLAttributeSourceBit(srcXML))) S |= fsItalic;
    return S;
  }
  return Row->getValue() == Row->getDefaultValue() ? fsUnderline : 0;
}

void TyXMLElementInspector::HookEvents() {
  TVirtualStringTreeEx* T = _TreeView;
  T->OnGetText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, TVSTTextType, String& Text) {
    const Ref<IyXMLElementAttribute> Row = getAttributes(Node);
    Text = !Row ? String() : Column == 0 ? Row->getName() : Row->getValue();
  };
  T->OnPaintText = [this](TVirtualStringTree*, TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, TVSTTextType) {
    const Ref<IyXMLElementAttribute> Row = getAttributes(Node);
    const Ref<IyXMLColoring> XC = GetXMLColoring();
    const TyColorItem Item = Column == 0 ? XC->getStartTagAttributeName() : XC->getStartTagAttributeValue();
    Canvas.Font().setColor(Item->getForegroundColor());
    if (Column == 0 && Row && !(Row->getSource() & XMLAttributeSourceBit(srcXML)))
      Canvas.Font().setColor(XC->getText()->getForegroundColor());
    Canvas.Font().setStyle(CellFontStyle(Node, Column));
  };
  HookViewGridLook(this, T);
  HookViewGridCellBackground(this, T, true);
  T->OnAfterCellPaint = [this](TVirtualStringTree* Tree, TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column,
                               TRect CellRect) {
    // The hint is left out for the row being edited, where it would compete with the editor.
    if (Column != 1 || (Tree->IsEditing() && Tree->EditingNode() == Node)) return;
    const std::vector<TyXMLElementInspectorHintPiece> Hint = XMLElementInspectorHint(getAttributes(Node));
    if (Hint.empty()) return;
    // A clear brush keeps TextOut from filling the cell background behind the letters.
    Canvas.Brush().setStyle(TBrushStyle::bsClear);
    Canvas.Font().Assign(Tree->Font());
    Canvas.Font().setColor(GetXMLColoring()->getText()->getForegroundColor());
    Integer X = CellRect.Left + 2;
    for (const TyXMLElementInspectorHintPiece& P : Hint) {
      Canvas.Font().setStyle(P.Style);
      Canvas.TextOut(X, CellRect.Top + 1, P.Text);
      // The width is measured with the piece's own style still set, so the next piece starts where
      // this one ends.
      X += Canvas.TextWidth(P.Text);
    }
  };
  T->OnEditing = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, bool& Allowed) {
    const Ref<IyXMLElementAttribute> Row = getAttributes(Node);
    Allowed = Column == 1 && !_IsReadOnly && Row && Row->getUse() != useFixed;
  };
  T->OnFocusChanged = [this](TVirtualStringTree* Tree, PVirtualNode Node, TColumnIndex Column) {
    // Focus changes that arrive while neither the tree nor this control has the focus neither
    // start an editor nor notify the owner.
    if (!Tree->Focused() && !Focused()) return;
    if (Column == 1 && Node && !Tree->IsEditing()) Tree->EditNode(Node, 1);
    if (OnFocusChanged) OnFocusChanged(this);
  };
  // Attributes with enumerated values get a combo box with the default underlined; the others get
  // a plain edit. Both send typed characters through FilterEvent.
  T->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex, Ref<IVTEditLink>& Link) {
    const Ref<IyXMLElementAttribute> Row = getAttributes(Node);
    const Ref<IyXMLAttributeValueEnumeration> Values = Row ? Row->getValueEnumeration() : nullptr;
    const Integer Count = Values ? Values->getCount() : 0;
    auto Filter = [this](TWinControlW* Sender, Integer Position, Char Ch, bool& Accept) {
      FilterEvent(Sender, Position, Ch, Accept);
    };
    const TColor Text = GetXMLColoring()->getStartTagAttributeValue()->getForegroundColor();
    if (Count == 0) {
      const Ref<CyEditWEditLink> L = NewEditLink<CyEditWEditLink>(getColorGroup(), false, true);
      L->setFontColor(Text);
      L->setOnFilter(Filter);
      Link = L;
      return;
    }
    const Ref<CyComboBoxWEditLink> L = NewEditLink<CyComboBoxWEditLink>(getColorGroup(), false, true);
    // A count above zero implies that Row is set, so it can be dereferenced from here on.
    const String Default = Row->getDefaultValue();
    for (Integer I = 0; I < Count; ++I) {
      const String V = Values->getValues(I);
      L->getComboBoxW()->ItemsAdd(V == Default ? fsUnderline : 0, -1, V, nullptr);
    }
    L->setFontColor(Text);
    L->setOnFilter(Filter);
    Link = L;
  };
  T->OnNewText = [this](TVirtualStringTree*, PVirtualNode Node, TColumnIndex Column, const String& NewText) {
    // OnEditing admits only column 1, so new text for the name column means a programming error.
    if (Column == 0) throw CyShouldNeverHappenException();
    const Ref<IyXMLElementAttribute> Row = getAttributes(Node);
    if (!Row || !_XMLElementWithAttributes) return;
    const String Name = Row->getName();
    // The model is held for the call: the handler may reopen the inspector.
    const Ref<IyXMLElementWithAttributes> Model = _XMLElementWithAttributes;
    Model->AppendAttribute(Name, NewText);
    if (OnAttributeChanged) OnAttributeChanged(this, Name, NewText);
    // Hint and underline depend on the value, so the tree is repainted after the change.
    _TreeView->Invalidate();
  };
}

// Does nothing until the tree exists. An open model is closed and reopened so that columns and
// rows are rebuilt under the new font; the update pair inside Open nests within this one.
void TyXMLElementInspector::FontChangedEvent() {
  if (!_TreeView) return;
  _TreeView->BeginUpdate();
  try {
    ApplyViewGridFont(this, _TreeView);
    if (_XMLElementWithAttributes) {
      // Close clears the member, so this local reference keeps the model alive for Open.
      const Ref<IyXMLElementWithAttributes> Model = _XMLElementWithAttributes;
      Close();
      Open(Model);
    }
  } catch (...) {
    _TreeView->EndUpdate();
    throw;
  }
  _TreeView->EndUpdate();
}
