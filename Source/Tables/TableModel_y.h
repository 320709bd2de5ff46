// The table model of the table import: a table of text cells with rows and
// columns counted from 0, implemented by the CSV and workbook readers and
// read by the template writer (Tables/TableWriter_y).
//
// A row answers the empty string for every column it does not have, never
// a failure. getCellsXMLValueEscaped is getCells escaped for an XML
// attribute value (CyXMLEscaper::EscapeAttributeValue), without the
// characters XML 1.0 cannot carry (XMLTextOnly: controls other than tab, LF
// and CR, U+FFFE, U+FFFF, unpaired surrogates), which are left out so that
// the output stays well-formed; getCells keeps them.
#pragma once

#include <vector>

#include "System/Object_y.h"

struct IyTableRow : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5E0B7C1A-2F4D-4E8B-9A63-1C7D2E9F4B10}");
  virtual Integer getColumnCount() = 0;
  virtual String getCells(Integer Column) = 0;
  virtual String getCellsXMLValueEscaped(Integer Column) = 0;
};
Y_REGISTER_INTERFACE(IyTableRow);

struct IyTable : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A3C95D2E-6B1F-4C70-8E24-9F0A7B3D5C61}");
  virtual Integer getRowCount() = 0;
  // The number of columns every row is visited for, the header row too.
  virtual Integer getColumnCount() = 0;
  // Defined for 0 <= Row < getRowCount; a new row object on every call.
  virtual Ref<IyTableRow> getRows(Integer Row) = 0;
};
Y_REGISTER_INTERFACE(IyTable);

// The row of no cells.
class CyTableRowNIL : public CyObject, public virtual IyTableRow {
 public:
  Integer getColumnCount() override { return 0; }
  String getCells(Integer) override { return String(); }
  String getCellsXMLValueEscaped(Integer) override { return String(); }
};

// The table of no rows: it stands in when there is no scenario or the
// table could not be read.
class CyTableNIL : public CyObject, public virtual IyTable {
 public:
  Integer getRowCount() override { return 0; }
  Integer getColumnCount() override { return 0; }
  Ref<IyTableRow> getRows(Integer) override { return New<CyTableRowNIL>(); }
};

// A row over cell texts held in memory; columns past the end are empty.
class CyTableRowOfStrings : public CyObject, public virtual IyTableRow {
 public:
  CyTableRowOfStrings(std::vector<String> Cells, Integer ColumnCount)
      : _Cells(std::move(Cells)), _ColumnCount(ColumnCount) {}
  Integer getColumnCount() override { return _ColumnCount; }
  String getCells(Integer Column) override;
  String getCellsXMLValueEscaped(Integer Column) override;

 private:
  std::vector<String> _Cells;
  Integer _ColumnCount;
};
