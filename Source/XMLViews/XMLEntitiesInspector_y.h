// The entities inspector: the five predefined entities of XML and the
// entities a grammar declares, as a read-only grid of name and replacement
// text, sorted by name (ordinal, so upper case first). A declaration
// replaces a predefined entity or an earlier declaration of its name. Open
// with nil shows nothing, not even the predefined ones. Predefined names
// are painted in the XML text colour, the others in the entity colour.
// The host inserts "&name;" for getSelectedName on a double click.
//
// Main thread only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "Controls/WinControlVirtual_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "XMLSyntax/XMLSyntaxView_y.h"

class TVirtualStringTreeEx;

class TyXMLEntitiesInspector : public TWinControlWrapper {
 public:
  explicit TyXMLEntitiesInspector(TWinControl* Owner);

  virtual void Open(const Ref<IyXMLSyntax>& XMLSyntax);
  virtual void Close();
  virtual TVirtualStringTreeEx* getTreeView() { return _TreeView; }
  // Of the first selected row; empty without one.
  virtual String getSelectedName();
  virtual String getSelectedValue();
  virtual bool getIsReadOnly() { return _IsReadOnly; }
  virtual void setIsReadOnly(bool Value) { _IsReadOnly = Value; }
  std::function<void(TVirtualStringTree*)>& OnLeftButtonDoubleClick();
  // The row's name and value; empty past the rows.
  String NameAt(Integer Index);
  String ValueAt(Integer Index);
  // The text colour of a row: the XML text colour for the five predefined
  // names, the entity colour for the rest.
  TColor RowTextColor(Integer Index);

  TWinControl* CreateWinControl() override;
  void FontChangedEvent() override;

 private:
  void HookEvents();
  TVirtualStringTreeEx* _TreeView = nullptr;
  bool _IsReadOnly = false;
  Ref<IyXMLSyntax> _XMLSyntax;
  // Name and value, sorted by name; a name occurs once.
  std::vector<std::pair<String, String>> _XMLEntities;
};
