// The element inspector: the attributes grid (name, value) of the element
// at the caret, over an IyXMLElementWithAttributes handed in by Open.
//
// Row i is row i of the model (ordered by name, case ignored); the grid
// never sorts and holds no node data. Names: bold for mandatory, italic in
// the text colour for declared but unwritten attributes. Values: underlined
// when equal to the default. An empty value cell (not being edited) shows a
// hint: the default (italic, underlined), or the allowed values joined by
// ", " (the default underlined), or "..." for more than five.
//
// Editing: only the value column, not on a read-only inspector nor on a
// fixed attribute. A click in a value cell starts the editor at once: a
// combo box over the allowed values, else a single-line edit; both refuse
// the two quotes and the angle brackets as typed. A committed text that
// differs from the cell goes to the model's AppendAttribute (which escapes
// it for the enclosing quote) and then OnAttributeChanged.
//
// The grid keeps the row count of Open while the model re-reads its rows
// after every edit: rows beyond the model's count show empty cells and
// cannot be edited until the next Open.
//
// Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "Controls/WinControlVirtual_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "XMLViews/XMLElementWithAttributes_y.h"

class TVirtualStringTreeEx;
class TWinControlW;
class TyXMLElementInspector;

using TyXMLElementInspectorAttributeChangedEvent =
    std::function<void(TyXMLElementInspector* Sender, const String& Name, const String& Value)>;
using TyXMLElementInspectorFocusChangedEvent = std::function<void(TyXMLElementInspector* Sender)>;

// One piece of an empty value cell's hint.
struct TyXMLElementInspectorHintPiece {
  String Text;
  TFontStyles Style = 0;
  friend bool operator==(const TyXMLElementInspectorHintPiece&, const TyXMLElementInspectorHintPiece&) = default;
};
// The hint of a row's empty value cell (empty for a written value or no
// default and no values).
std::vector<TyXMLElementInspectorHintPiece> XMLElementInspectorHint(const Ref<IyXMLElementAttribute>& Row);

class TyXMLElementInspector : public TWinControlWrapper {
 public:
  explicit TyXMLElementInspector(TWinControl* Owner);

  virtual void Open(const Ref<IyXMLElementWithAttributes>& XMLElementWithAttributes);
  virtual void Close();
  // The model's position, -1 without a model.
  virtual Int64 getPosition();
  // The model row behind a grid node; nil past the model's rows.
  virtual Ref<IyXMLElementAttribute> getAttributes(PVirtualNode Node);
  virtual TVirtualStringTreeEx* getTreeView() { return _TreeView; }
  virtual Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() { return _XMLElementWithAttributes; }
  virtual bool getIsReadOnly() { return _IsReadOnly; }
  virtual void setIsReadOnly(bool Value) { _IsReadOnly = Value; }
  // The character filter of the value editors: no quotes, no angle brackets.
  virtual void FilterEvent(TWinControlW* Sender, Integer Position, Char Ch, bool& Accept);
  // The font style of a cell's text (the name and value rules above).
  TFontStyles CellFontStyle(PVirtualNode Node, TColumnIndex Column);

  TWinControl* CreateWinControl() override;
  void FontChangedEvent() override;

  TyXMLElementInspectorAttributeChangedEvent OnAttributeChanged;
  TyXMLElementInspectorFocusChangedEvent OnFocusChanged;
  std::function<void(TVirtualStringTree*)>& OnLeftButtonDoubleClick();

 private:
  void HookEvents();
  TVirtualStringTreeEx* _TreeView = nullptr;
  bool _IsReadOnly = false;
  Ref<IyXMLElementWithAttributes> _XMLElementWithAttributes;
};
