// The workbook reader of the table import: one worksheet of a workbook as
// a table (Tables/TableModel_y), read without a spreadsheet program.
//
// Workbooks in the Office Open XML form (".xlsx", a zip archive) are read
// with the zip stand-in and the XML engine's SAX reader; the older binary
// form (".xls") through the IyXlsReader of Platform/FreeXL. The file's
// first bytes decide, not its name.
//
// A worksheet's row and column counts are the number of the last row and
// of the last column holding content, so a table always starts at A1. The
// cells are converted to text once, when the worksheet is read:
//   - texts (shared, inline, formula results) without surrounding tabs, line
//     breaks and spaces; Booleans "TRUE"/"FALSE"; error values as written;
//   - numbers by their number format: fixed ("0.00"), thousands ("#,##0.00")
//     and currency formats give the plain number with the format's decimals
//     and "." as separator; "0" and General give the number (General with
//     up to 15 significant digits); percentages the percent text ("12.5%");
//     scientific formats "1.23E+05"; other digit patterns ("00000") the
//     number drawn by the pattern;
//   - dates and times by their format: a format with a date part gives
//     "yyyy-mm-dd" (at midnight) or "yyyy-mm-ddThh:nn:ss[.zzz]Z", a time
//     format "hh:nn:ss[.zzz]Z"; the 1904 date system is honoured;
//   - merged cells: the value stands in the range's first cell, the others
//     are empty.
// Binary workbooks carry no number formats through their reader: numbers
// give their General text, dates and times the forms above.
//
// Damaged or hostile workbooks end in QuillException, bounded: every part
// of an archive is inflated to at most TyWorkbookLimits::MaxPartBytes, a
// cell beyond column XFD or row 1048576, a worksheet of more than MaxCells
// cells and a shared-string part of more than MaxSharedStrings entries are
// refused, and a shared-string index must exist. Cells
// naming a shared string share its one copy; the text of a worksheet, a
// shared string counted at every cell that names it, may hold at most
// MaxPartBytes characters, as a part may hold that many bytes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IO/URL_y.h"
#include "System/PlatformSlot_y.h"
#include "Tables/TableModel_y.h"

struct TyWorkbookLimits {
  uint64_t MaxPartBytes = uint64_t(512) << 20;
  uint64_t MaxCells = 50000000;
  // Entries of the shared-string part: each costs a step of the reader even
  // when empty, so millions of "<si/>" in a part under MaxPartBytes would
  // still take seconds and hundreds of megabytes.
  uint64_t MaxSharedStrings = 10000000;
};
TyWorkbookLimits GetWorkbookLimits();
void SetWorkbookLimits(const TyWorkbookLimits& Limits);

constexpr Integer WorkbookMaxRows = 1048576;
constexpr Integer WorkbookMaxColumns = 16384;

// The shared strings of a workbook, trimmed, end to end in one buffer: an
// entry costs its text and one offset, whatever the number of entries.
class TySharedStrings {
 public:
  // Raises when the texts together pass 2^32 - 1 characters.
  void Add(StringView Text);
  size_t Count() const { return _Ends.size(); }
  StringView At(size_t Index) const {
    const size_t Begin = Index == 0 ? 0 : _Ends[Index - 1];
    return StringView(_Chars).substr(Begin, _Ends[Index] - Begin);
  }

 private:
  String _Chars;
  std::vector<uint32_t> _Ends;
};

// The converted cells of one worksheet, row by row (rows without content
// left out), each row's cells by ascending column.
struct TyWorksheetCells {
  struct TyCell {
    Integer Column;
    String Text;
    // The index of the shared string in SharedStrings that stands for the
    // text, or -1 for the cell's own Text.
    Int64 Shared = -1;
  };
  struct TyRow {
    Integer Row;
    std::vector<TyCell> Cells;
  };
  String Name;
  std::vector<TyRow> Rows;
  // Counts the last row and the last column with content.
  Integer RowCount = 0;
  Integer ColumnCount = 0;
  // The strings that cells name by index (null when none does).
  std::shared_ptr<const TySharedStrings> SharedStrings;
  // Adds a cell (0-based); raises when it lies beyond the limits. Empty
  // texts are no content and are not kept.
  void Add(Integer Row, Integer Column, String Text);
  // Adds a cell that names an existing entry of SharedStrings.
  void AddShared(Integer Row, Integer Column, size_t Index);
  StringView TextOf(const TyCell& Cell) const {
    return Cell.Shared < 0 ? StringView(Cell.Text) : SharedStrings->At(size_t(Cell.Shared));
  }
  // Puts rows and cells added out of order in order.
  void Finish();

 private:
  void AddCell(Integer Row, Integer Column, TyCell Cell, size_t Length);
  bool _Sorted = true;
  uint64_t _CellCount = 0;
  uint64_t _TextLength = 0;
};

// The binary workbook reader (Platform/FreeXL): every worksheet of the file
// at Path. Raises QuillException when the file cannot be read.
struct IyXlsReader : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4A6C8E0B-2D4F-4B6A-8C0E-3F5A7B9D1C2E}");
  virtual std::vector<TyWorksheetCells> Read(const std::string& Path) = 0;
};
Y_REGISTER_INTERFACE(IyXlsReader);
IyXlsReader* SetXlsReader(IyXlsReader* Reader) noexcept;

struct IyExcelWorksheetRow : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9C1E3A5B-7D9F-4B1C-8E2A-4C6E8A0B2D4F}");
  virtual Integer getColumnCount() = 0;
  virtual String getCells(Integer Column) = 0;
};
Y_REGISTER_INTERFACE(IyExcelWorksheetRow);

struct IyExcelWorksheet : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2E4A6C8D-0F1B-4D3E-9A5C-7E9B1D3F5A60}");
  virtual String getName() = 0;
  virtual Integer getRowCount() = 0;
  virtual Integer getColumnCount() = 0;
  virtual Ref<IyExcelWorksheetRow> getRows(Integer Row) = 0;
};
Y_REGISTER_INTERFACE(IyExcelWorksheet);

struct IyExcelWorksheets : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6F8B0D2E-4A6C-4E8F-A1B3-5D7F9B1C3E71}");
  // Raises QuillException "<Name> CR LF CR LF Cannot open the worksheet."
  virtual Ref<IyExcelWorksheet> OpenWorksheet(StringView Name) = 0;
  virtual Integer getCount() = 0;
  // The empty worksheet (name "") for an index without a worksheet.
  virtual Ref<IyExcelWorksheet> getWorksheets(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyExcelWorksheets);

struct IyExcelWorkbook : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A0C2E4F6-8B1D-4F3A-B5C7-9E1A3C5E7F82}");
  virtual Ref<IyExcelWorksheets> getWorksheets() = 0;
};
Y_REGISTER_INTERFACE(IyExcelWorkbook);

struct IyExcel : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C4E6A8B0-2D3F-4A5B-8C7D-1E3F5A7B9C93}");
  // Reads the workbook; raises QuillException when it cannot.
  virtual Ref<IyExcelWorkbook> OpenWorkbook(const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyExcel);

Ref<IyExcel> GetExcel();
// A workbook from its bytes; a binary workbook is read from Path, the local
// file the bytes came from.
Ref<IyExcelWorkbook> OpenWorkbookBytes(std::string Bytes, StringView Path);
// Workbooks are read by the program itself, so the conversion is always
// offered.
bool IsExcelInstalled();
// "A" for 1 ... "Z", "AA" for 27, "ZZ" for 702, "AAA" for 703.
String ExcelColumnLetters(Integer N);

// The text of a number under a number format code (see above).
String ExcelNumberText(double Value, StringView FormatCode, bool Date1904);

// One worksheet as a table. A workbook or worksheet that cannot be opened
// raises (MustBeValid: "<URL> CR LF CR LF Cannot open the file." or the
// worksheet's message) or gives the empty table.
class CyTableExcel : public CyObject, public virtual IyTable {
 public:
  CyTableExcel(const Ref<IyURL>& URL, StringView Worksheet, bool MustBeValid);
  Integer getRowCount() override { return _ExcelWorksheet ? _ExcelWorksheet->getRowCount() : 0; }
  Integer getColumnCount() override { return _ExcelWorksheet ? _ExcelWorksheet->getColumnCount() : 0; }
  Ref<IyTableRow> getRows(Integer Row) override;

 private:
  Ref<IyExcelWorksheet> _ExcelWorksheet;
};

class CyTableRowExcel : public CyObject, public virtual IyTableRow {
 public:
  explicit CyTableRowExcel(const Ref<IyExcelWorksheetRow>& Row) : _ExcelWorksheetRow(Row) {}
  Integer getColumnCount() override { return _ExcelWorksheetRow->getColumnCount(); }
  String getCells(Integer Column) override { return _ExcelWorksheetRow->getCells(Column); }
  String getCellsXMLValueEscaped(Integer Column) override;

 private:
  Ref<IyExcelWorksheetRow> _ExcelWorksheetRow;
};
