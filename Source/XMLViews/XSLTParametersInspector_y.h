// The XSLT parameters grid (name, value) of a stylesheet: its global
// parameters with the values chosen for them, the values edited as XPath
// expressions.
//
// Open builds a new parameter set: the stylesheet's declarations (over all
// its modules, static ones left out) with their select expressions, then
// the given parameter data (Clark name, U+D800, value, U+D801 per entry)
// laid over them; a name the stylesheet does not declare becomes an extra
// row. Row i shows parameter i; the grid holds no node data.
//
// A row whose value is the stylesheet's default (empty, or equal to the
// select expression) shows the select expression in italics in the text
// colour in both columns; another value is painted as an XPath 3.1
// expression with its tokens coloured and its error underlined, its name
// upright in the attribute value colour.
//
// Editing: only the value column and only when not read-only; reaching a
// value cell with the keyboard focus in the grid starts the editor (a
// one-line edit with the XPath painter). The text committed becomes the
// value, also when it equals the default (the row is then a default again).
//
// Main thread only.
#pragma once

#include <functional>

#include "Controls/WinControlVirtual_y.h"
#include "IO/URL_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

class TVirtualStringTreeEx;
class TyXSLTParametersInspector;

using TyXSLTParametersInspectorEvent = std::function<void(TyXSLTParametersInspector* Sender)>;

class TyXSLTParametersInspector : public TWinControlWrapper {
 public:
  explicit TyXSLTParametersInspector(TWinControl* Owner);

  // XSLTURL may be nil (then only the given parameters are listed); a
  // stylesheet that cannot be read declares nothing.
  virtual void Open(const Ref<IyURL>& XSLTURL, StringView OldParameters);
  // Drops the parameters and the URL; the rows stay until the next Open.
  virtual void Close();
  virtual TVirtualStringTreeEx* getTreeView() { return _TreeView; }
  virtual Ref<IyXSLTParameters> getXSLTParameters() { return _XSLTParameters; }
  virtual Ref<IyURL> getXSLTURL() { return _XSLTURL; }
  virtual bool getReadOnly() { return _ReadOnly; }
  virtual void setReadOnly(bool Value) { _ReadOnly = Value; }
  // The text a cell shows (the rules above); empty past the parameters.
  String CellText(Integer Row, TColumnIndex Column);
  // The row shows the stylesheet's default.
  bool RowIsDefault(Integer Row);
  // How many rows the grid has.
  Integer RowCount();

  TWinControl* CreateWinControl() override;
  void FontChangedEvent() override;

  TyXSLTParametersInspectorEvent OnFocusChanged;
  TyXSLTParametersInspectorEvent OnLeftButtonDoubleClick;

 private:
  void HookEvents();
  void DrawCellText(TCanvas& Canvas, PVirtualNode Node, TColumnIndex Column, const TRect& CellRect);
  TVirtualStringTreeEx* _TreeView = nullptr;
  bool _ReadOnly = false;
  Ref<IyXSLTParameters> _XSLTParameters;
  Ref<IyURL> _XSLTURL;
};
