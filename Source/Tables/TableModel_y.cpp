/*
 * Answers from a row's stored texts, with the empty string outside them, whatever column count the
 * row reports.
 */
#include "Tables/TableModel_y.h"

#include "XMLSyntax/XMLEscaper_y.h"

String CyTableRowOfStrings::getCells(Integer Column) {
  if (Column < 0 || static_cast<size_t>(Column) >= _Cells.size()) return String();
  return _Cells[static_cast<size_t>(Column)];
}

String CyTableRowOfStrings::getCellsXMLValueEscaped(Integer Column) {
  return CyXMLEscaper::EscapeAttributeValue(XMLTextOnly(getCells(Column)));
}
