// The CSV table reader: a delimited text file as a table (Tables/TableModel_y).
//
// The file is read whole, a byte-order mark is skipped (its encoding is not
// used), the rest is decoded with the scenario's encoding (invalid UTF-8
// becomes U+FFFD) and every U+0000 is dropped. One pass then records where
// each cell begins and ends: the delimiter ends a cell; LF, CR and CR LF end
// a row (LF CR is two); a quotation mark opens a quoted section wherever it
// stands, "" inside it is one quotation mark, and the section runs to the
// next lone quotation mark or to the end of the text. Trailing empty rows
// go. The table's column count is the most cells of any row.
//
// A cell's text is made when asked for: tabs and spaces around it go, then
// one leading and one trailing quotation mark, then every "" becomes ".
//
// A file that cannot be opened or decoded raises QuillException "<URL>
// CR LF CR LF Cannot open the file." (the cause chained) when MustBeValid,
// and gives the empty table otherwise.
#pragma once

#include <vector>

#include "IO/URL_y.h"
#include "Tables/TableModel_y.h"
#include "Text/Encodings_y.h"
#include "Text/Streams_y.h"

struct IyDelimiter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0E4C2A8B-6D1F-4B3E-A5C7-9F1E3D5B7A20}");
  virtual String getName() = 0;
  virtual Char getValue() = 0;
};
Y_REGISTER_INTERFACE(IyDelimiter);

struct IyDelimiters : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6B8D0F2A-4C6E-4A1B-8D3F-5E7A9C1B3D40}");
  // The name of the first entry of that value; "" when no entry has it.
  virtual String Value2Name(Char Value) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyDelimiter> getDelimiters(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyDelimiters);

class CyDelimiter : public CyObject, public virtual IyDelimiter {
 public:
  CyDelimiter(StringView Name, Char Value) : _Name(Name), _Value(Value) {}
  String getName() override { return _Name; }
  Char getValue() override { return _Value; }

 private:
  String _Name;
  Char _Value;
};

// Comma, Pipe, Semicolon, Space and Tab, in that order.
class CyDelimiters : public CyObject, public virtual IyDelimiters {
 public:
  CyDelimiters();
  String Value2Name(Char Value) override;
  Integer getCount() override { return static_cast<Integer>(_Delimiters.size()); }
  Ref<IyDelimiter> getDelimiters(Integer Index) override { return _Delimiters.at(static_cast<size_t>(Index)); }

 private:
  std::vector<Ref<IyDelimiter>> _Delimiters;
};

// The process-wide list, made on the first call.
Ref<IyDelimiters> GetDelimiters();

// UTF-16LE text from a file of the given encoding, after a byte-order mark.
class CyDecodeInputStream : public CyObject, public virtual IyInputStream {
 public:
  CyDecodeInputStream(const Ref<IyEncoding>& Encoding, const Ref<IyBufferedInputStream>& BufferedInputStream);
  Int64 Read(void* P, Int64 Count) override { return _InputStream->Read(P, Count); }

 private:
  Ref<IyInputStream> _InputStream;
};

class CyTableCSV : public CyObject, public virtual IyTable {
 public:
  CyTableCSV(const Ref<IyURL>& URL, Char Delimiter, const Ref<IyEncoding>& Encoding, bool MustBeValid);
  // A table over text already decoded.
  CyTableCSV(String Text, Char Delimiter);
  Integer getRowCount() override { return static_cast<Integer>(_RowHeads.size()) - 1; }
  Integer getColumnCount() override { return _ColumnCount; }
  Ref<IyTableRow> getRows(Integer Row) override;

  // The cell's text; "" for a column the row lacks.
  String CellText(Integer Row, Integer Column) const;
  Integer CellCount(Integer Row) const;

 private:
  void Split(Char Delimiter);
  Integer _ColumnCount = 0;
  // Cell c of row r has its run of _Text at [_Heads[i], _Tails[i]) with
  // i = _RowHeads[r] + c; _RowHeads ends with the total count of cells.
  std::vector<uint32_t> _Heads, _Tails, _RowHeads;
  String _Text;
};

class CyTableRowCSV : public CyObject, public virtual IyTableRow {
 public:
  CyTableRowCSV(const Ref<CyTableCSV>& Table, Integer Row) : _Table(Table), _Row(Row) {}
  Integer getColumnCount() override { return _Table->getColumnCount(); }
  String getCells(Integer Column) override { return _Table->CellText(_Row, Column); }
  String getCellsXMLValueEscaped(Integer Column) override;

 private:
  Ref<CyTableCSV> _Table;
  Integer _Row;
};
