/*
 * Opens spreadsheet workbooks and presents their worksheets as grids of text, with numbers and
 * dates already turned into strings by their number formats. OpenWorkbookBytes looks at the
 * leading bytes and picks the zipped XML reader or the pluggable binary reader; both deliver
 * TyWorksheetCells through a loader function. For zipped files the workbook list, shared strings
 * and styles are read at opening, because the later reading of a sheet depends on all three. A
 * sheet is loaded on first request, put in order by Finish and then kept, and rows are found in it
 * by binary search. CyTableExcel puts one such worksheet behind the table interface of the import.
 */
#include "Tables/Workbook_y.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/URLGUI_y.h"
#include "Platform/Zip/ZipArchive.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"
#include "System/Utf_y.h"
#include "System/XMLDateTime_y.h"
#include "XML/MSXML6_y.h"
#include "XMLSyntax/XMLEscaper_y.h"

namespace {

// Guards WorkbookLimits, which is handed out and replaced as a whole, so a reader gets a
// consistent set of values.
std::mutex WorkbookLimitsLock;
TyWorkbookLimits WorkbookLimits;
// Consulted at each opening of a binary workbook; while it is empty such files are refused with a
// message of their own.
TyPlatformSlot<IyXlsReader> XlsReaderSlot;

[[noreturn]] void Damaged(StringView Why) { throw QuillException(u"The workbook is damaged: %s", {String(Why)}); }

// Widens byte by byte, so it fits only ASCII text such as formatted numbers; UTF-8 from the
// archive goes through UTF8ToCharLenient instead.
String Ascii(const std::string& S) { return String(S.begin(), S.end()); }

// ---------------------------------------------------------------- SAX

// Hands the elements and texts of a part to three functions.
class CySAXCollector : public CyObject, public virtual ISAXContentHandler {
 public:
  using TyAttributes = std::vector<std::pair<String, String>>;
  // The three functions are optional: an event whose function is not set is passed over.
  std::function<void(StringView, const TyAttributes&)> OnStart;
  std::function<void(StringView)> OnEnd;
  std::function<void(StringView)> OnText;

  HRESULT putDocumentLocator(const Ref<ISAXLocator>&) override { return S_OK; }
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startPrefixMapping(StringView, StringView) override { return S_OK; }
  HRESULT endPrefixMapping(StringView) override { return S_OK; }
  // Elements and attributes are reported by local name, so prefixes in the file do not matter:
  // "r:id" arrives as "id". The attribute list is reused between elements and is valid only during
  // the OnStart call.
  HRESULT startElement(StringView, StringView LocalName, StringView, const Ref<ISAXAttributes>& Attributes) override {
    if (!OnStart) return S_OK;
    _Attributes.clear();
    const Integer N = Attributes ? Attributes->getLength() : 0;
    for (Integer I = 0; I < N; ++I) _Attributes.emplace_back(Attributes->getLocalName(I), Attributes->getValue(I));
    return Guard([&] { OnStart(LocalName, _Attributes); });
  }
  HRESULT endElement(StringView, StringView LocalName, StringView) override {
    return OnEnd ? Guard([&] { OnEnd(LocalName); }) : S_OK;
  }
  HRESULT characters(StringView Chars) override {
    return OnText ? Guard([&] { OnText(Chars); }) : S_OK;
  }
  // Blanks may carry meaning inside a text element, so they take the same way as other characters.
  HRESULT ignorableWhitespace(StringView Chars) override { return characters(Chars); }
  HRESULT processingInstruction(StringView, StringView) override { return S_OK; }
  HRESULT skippedEntity(StringView) override { return S_OK; }

  // The first failure of a function, raised again after the parse.
  std::unique_ptr<QuillException> Failure;

 private:
  // Keeps exceptions from passing through the parser's callback interface: the exception is stored
  // in Failure and the parser gets E_FAIL, which ends the parse. Parse then raises the stored one.
  template <class F>
  HRESULT Guard(F Work) {
    try {
      Work();
      return S_OK;
    } catch (const QuillException& E) {
      Failure = std::make_unique<QuillException>(E);
      return E_FAIL;
    } catch (const std::exception& E) {
      Failure = std::make_unique<QuillException>(u"The workbook is damaged: %s", TyFormatArgs{ExceptionMessageW(E)});
      return E_FAIL;
    }
  }
  TyAttributes _Attributes;
};

// Gives a view into the attribute list, so callers copy what they keep beyond the event. A missing
// attribute and an empty one look the same.
StringView Attribute(const CySAXCollector::TyAttributes& A, StringView Name) {
  for (const auto& [N, V] : A)
    if (N == Name) return V;
  return StringView();
}

void Parse(const std::string& Bytes, const Ref<CySAXCollector>& Collector, StringView PartName) {
  const Ref<ISAXXMLReader> Reader = XMLEngine()->CreateSAXXMLReader();
  // Parts with a document type declaration are refused, so no entity definitions from the file are
  // expanded.
  Reader->putFeature(u"prohibit-dtd", true);
  Reader->putContentHandler(Collector);
  try {
    Reader->parse(TyDOMVariant(Ref<IyObject>(New<CyAnsiStringBufferedInputStream>(Bytes))));
  } catch (const std::exception& E) {
    // The collector's own failure comes first: it holds the precise reason, while the parser's
    // error is only the consequence of the E_FAIL it was given.
    if (Collector->Failure) throw QuillException(*Collector->Failure);
    Damaged(FormatText(u"%s: %s", {String(PartName), ExceptionMessageW(E)}));
  }
  // Covers a parse that returns normally although a handler failed.
  if (Collector->Failure) throw QuillException(*Collector->Failure);
}

// A cell reference such as "B12" as a 0-based column and row; false when it
// is none.
bool ParseCellReference(StringView Ref, Int64& Row, Int64& Column) {
  // The letters are a base 26 number with digits 1 to 26 and no zero. "AB12" gives 1 * 26 + 2 =
  // 28, so column 27, and row 11 after both are reduced to start at 0.
  size_t I = 0;
  Column = 0;
  while (I < Ref.size() && ((Ref[I] >= u'A' && Ref[I] <= u'Z') || (Ref[I] >= u'a' && Ref[I] <= u'z'))) {
    Column = Column * 26 + ((Ref[I] | 0x20) - u'a' + 1);
    // These bounds inside the loops only keep a long reference from overflowing; they are wider
    // than a worksheet, so the caller still checks the exact range.
    if (Column > Int64(WorkbookMaxColumns) * 26) return false;
    ++I;
  }
  // Both parts are required: "12" has no letters and "AB" has no digits.
  if (I == 0 || I == Ref.size()) return false;
  Row = 0;
  for (; I < Ref.size(); ++I) {
    if (Ref[I] < u'0' || Ref[I] > u'9') return false;
    Row = Row * 10 + (Ref[I] - u'0');
    if (Row > Int64(WorkbookMaxRows) * 10) return false;
  }
  --Column;
  --Row;
  // Rows count from 1 in the reference, so "A0" ends at -1 and is rejected.
  return Row >= 0;
}

// ---------------------------------------------------------------- number formats

// The number format codes that the format identifiers below 50 stand for.
StringView BuiltInFormat(Integer ID) {
  // Only consulted when the workbook defines no code of its own under the identifier. Identifier 0
  // and the gaps, such as 23 to 36, get "General".
  switch (ID) {
    case 1:
      return u"0";
    case 2:
      return u"0.00";
    case 3:
      return u"#,##0";
    case 4:
      return u"#,##0.00";
    case 5:
      return u"\"$\"#,##0_);(\"$\"#,##0)";
    case 6:
      return u"\"$\"#,##0_);[Red](\"$\"#,##0)";
    case 7:
      return u"\"$\"#,##0.00_);(\"$\"#,##0.00)";
    case 8:
      return u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)";
    case 9:
      return u"0%";
    case 10:
      return u"0.00%";
    case 11:
      return u"0.00E+00";
    case 12:
      return u"# ?/?";
    case 13:
      return u"# ?\?/?\?";
    case 14:
      return u"mm-dd-yy";
    case 15:
      return u"d-mmm-yy";
    case 16:
      return u"d-mmm";
    case 17:
      return u"mmm-yy";
    case 18:
      return u"h:mm AM/PM";
    case 19:
      return u"h:mm:ss AM/PM";
    case 20:
      return u"h:mm";
    case 21:
      return u"h:mm:ss";
    case 22:
      return u"m/d/yy h:mm";
    case 37:
      return u"#,##0 ;(#,##0)";
    case 38:
      return u"#,##0 ;[Red](#,##0)";
    case 39:
      return u"#,##0.00;(#,##0.00)";
    case 40:
      return u"#,##0.00;[Red](#,##0.00)";
    case 45:
      return u"mm:ss";
    case 46:
      return u"[h]:mm:ss";
    case 47:
      return u"mmss.0";
    case 48:
      return u"##0.0E+0";
    case 49:
      return u"@";
    default:
      return u"General";
  }
}

std::string Fixed(double Value, int Decimals) {
  // Large enough for the largest double, which has 309 digits before the point, plus the few
  // decimals a format asks for; snprintf cuts off anything longer.
  char Buffer[400];
  std::snprintf(Buffer, sizeof Buffer, "%.*f", Decimals, Value);
  std::string S = Buffer;
  // A small negative value that rounds to zero loses its sign: -0.004 with two decimals prints as
  // "-0.00" and becomes "0.00".
  if (S == "-0" || (S.size() > 2 && S.find_first_not_of("-0.") == std::string::npos && S[0] == '-')) S.erase(0, 1);
  return S;
}

std::string General(double Value) {
  // Also catches negative zero, which would print as "-0".
  if (Value == 0) return "0";
  char Buffer[64];
  // Fifteen significant digits hide the binary rounding noise: 0.30000000000000004 becomes "0.3".
  // Very large or small values take an exponent, so 1e20 becomes "1E+20".
  std::snprintf(Buffer, sizeof Buffer, "%.15G", Value);
  std::string S = Buffer;
  // No trailing zeros in the mantissa; an exponent with at least two digits.
  const size_t E = S.find('E');
  std::string Mantissa = S.substr(0, E), Exponent = E == std::string::npos ? "" : S.substr(E);
  if (Mantissa.find('.') != std::string::npos) {
    while (Mantissa.back() == '0') Mantissa.pop_back();
    if (Mantissa.back() == '.') Mantissa.pop_back();
  }
  return Mantissa + Exponent;
}

// The first section of a format code with its quoted texts, escaped
// characters and bracketed parts ("[Red]", "[$-409]") taken out; elapsed
// time brackets ("[h]") keep their letters.
String FormatSkeleton(StringView Code) {
  // For "\"$\"#,##0_);[Red](...)" the quoted dollar goes, "_)" goes and the semicolon ends the
  // section, which leaves "#,##0". Without this, letters in quoted text would be taken for date or
  // exponent codes.
  String S;
  for (size_t I = 0; I < Code.size(); ++I) {
    const Char C = Code[I];
    if (C == u';') break;
    if (C == u'"') {
      // Runs to the closing quote, so a semicolon inside quotes does not end the section. An
      // unclosed quote swallows the rest of the code.
      while (++I < Code.size() && Code[I] != u'"') {
      }
    } else if (C == u'\\' || C == u'_' || C == u'*') {
      // The character after a backslash, an underscore or an asterisk is literal, a width or a
      // filler, and says nothing about the kind of format.
      ++I;
    } else if (C == u'[') {
      const size_t Close = Code.find(u']', I);
      if (Close == StringView::npos) break;
      const StringView Inner = Code.substr(I + 1, Close - I - 1);
      if (!Inner.empty() && (Inner[0] == u'h' || Inner[0] == u'H' || Inner[0] == u'm' || Inner[0] == u'M' ||
                             Inner[0] == u's' || Inner[0] == u'S'))
        S += Inner;
      I = Close;
    } else {
      S += C;
    }
  }
  return S;
}

// Must be given the raw code, since the skeleton has lost quoted symbols and "[$...]" parts. Date
// codes may carry a "[$-409]" too, which does no harm because ExcelNumberText settles dates before
// it asks here.
bool HasCurrency(StringView Code) {
  for (size_t I = 0; I < Code.size(); ++I) {
    const Char C = Code[I];
    if (C == u'$' || C == 0x20AC || C == 0xA3 || C == 0xA5) return true;
    if (C == u'[' && I + 1 < Code.size() && Code[I + 1] == u'$') return true;
  }
  return false;
}

// Counts the placeholders directly behind the first point and stops at any other character, so
// "0.00E+00" has 2 decimals and "0" has none.
int DecimalsOf(StringView Skeleton) {
  const size_t Point = Skeleton.find(u'.');
  if (Point == StringView::npos) return 0;
  int D = 0;
  for (size_t I = Point + 1; I < Skeleton.size() && (Skeleton[I] == u'0' || Skeleton[I] == u'#' || Skeleton[I] == u'?');
       ++I)
    ++D;
  return D;
}

// Converts a workbook's day number to a TDateTime, whose day 2 is 1 January 1900. Serial 1
// therefore becomes 2, while 61, the first of March 1900, stays 61. In the 1904 system day 0 is 1
// January 1904, which is TDateTime 1462.
TDateTime SerialToDateTime(double Serial, bool Date1904) {
  if (Date1904) return Serial + 1462;
  // Serial 60 is the 29 February 1900 that never was; days before it lie
  // one day later in the calendar.
  return Serial < 61 ? Serial + 1 : Serial;
}

// A digit pattern such as "00000" or "#,##0.000" drawn with the value.
std::string DrawPattern(double Value, StringView Skeleton) {
  const int Decimals = DecimalsOf(Skeleton);
  const size_t Point = Skeleton.find(u'.');
  const StringView IntPart = Skeleton.substr(0, Point);
  size_t MinDigits = size_t(std::count(IntPart.begin(), IntPart.end(), u'0'));
  const bool Thousands = IntPart.find(u',') != StringView::npos;
  // The digits are drawn from the absolute value, so that padding zeros go in front of the digits
  // and not in front of a minus sign: -42 with "00000" gives "-00042".
  std::string S = Fixed(std::fabs(Value), Decimals);
  const size_t Dot = S.find('.');
  std::string Whole = S.substr(0, Dot), Fraction = Dot == std::string::npos ? "" : S.substr(Dot);
  // A pattern without a zero before the point shows no leading zero: 0.5 with "#.00" gives ".50",
  // and 0 with "#" gives an empty text.
  if (Whole == "0" && MinDigits == 0) Whole.clear();
  while (Whole.size() < MinDigits) Whole.insert(0, "0");
  if (Thousands)
    for (int I = int(Whole.size()) - 3; I > 0; I -= 3) Whole.insert(size_t(I), ",");
  std::string R = Whole + Fraction;
  // The sign comes back only if a nonzero digit is left after rounding, so -0.001 with "#.00"
  // gives ".00".
  if (Value < 0 && R.find_first_not_of("0.,") != std::string::npos) R.insert(0, "-");
  return R;
}

}  // namespace

// Picks the kind of text from the first section of the format code. The order of the tests
// matters: dates come before the exponent and currency tests, whose characters can occur in date
// codes as well, and the digit pattern is what remains. The result is meant as data, so currency
// signs and thousands separators are left out.
String ExcelNumberText(double Value, StringView FormatCode, bool Date1904) {
  const String Skeleton = FormatSkeleton(FormatCode);
  String Lower;
  for (Char C : Skeleton) Lower += (C >= u'A' && C <= u'Z') ? Char(C | 0x20) : C;
  // Codes without a usable pattern, text codes and fractions with "?" all fall back to the plain
  // number.
  if (Lower.empty() || Lower.find(u"general") != String::npos || Lower == u"@" || Lower.find(u'?') != String::npos)
    return Ascii(General(Value));
  // The letter m is a month unless hours or seconds stand beside it: "mmm-yy" is a date, "mm:ss" a
  // time, and "m/d/yy h:mm" is both and takes the date way.
  const bool HasDate = Lower.find_first_of(u"yd") != String::npos ||
                       (Lower.find(u'm') != String::npos && Lower.find_first_of(u"hs") == String::npos);
  const bool HasTime = Lower.find_first_of(u"hs") != String::npos;
  if (HasDate || HasTime) {
    // Values that cannot be a day number in this range are written as plain numbers instead of
    // failing.
    if (!std::isfinite(Value) || Value < 0 || Value > 2958465) return Ascii(General(Value));
    const TDateTime D = SerialToDateTime(Value, Date1904);
    // Taking off the whole days leaves the fraction that is the time of day: 0.75 is 18 hours.
    return HasDate ? XMLDateTimeToText(D) : XMLTimeToText(D - std::floor(D));
  }
  const int Decimals = DecimalsOf(Skeleton);
  // For example 12345 with "0.00E+00" gives "1.23E+04".
  if (Lower.find(u'e') != String::npos) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, "%.*E", Decimals, Value);
    return Ascii(Buffer);
  }
  // The cell stores the fraction, so 0.25 with "0%" gives "25%".
  if (Lower.find(u'%') != String::npos) return Ascii(Fixed(Value * 100, Decimals) + "%");
  // For example 1234.5 with "#,##0.00" gives "1234.50", with no comma.
  if (HasCurrency(FormatCode) || Lower.find(u',') != String::npos) return Ascii(Fixed(Value, Decimals));
  if (Skeleton == u"0" || Skeleton.find_first_not_of(u"0.") == String::npos) {
    // "0", "0.00": the plain number; a pattern that pads ("00000") draws it.
    const size_t Point = Skeleton.find(u'.');
    if (Skeleton.substr(0, Point) == u"0") return Ascii(Fixed(Value, Decimals));
  }
  return Ascii(DrawPattern(Value, Skeleton));
}

TyWorkbookLimits GetWorkbookLimits() {
  std::lock_guard<std::mutex> Guard(WorkbookLimitsLock);
  return WorkbookLimits;
}

// Takes effect at once, even for a sheet that is being read, since AddCell asks for the limits
// with each cell it stores.
void SetWorkbookLimits(const TyWorkbookLimits& NewLimits) {
  std::lock_guard<std::mutex> Guard(WorkbookLimitsLock);
  WorkbookLimits = NewLimits;
}

IyXlsReader* SetXlsReader(IyXlsReader* Reader) noexcept { return XlsReaderSlot.Set(Reader); }

// All texts lie in one buffer, and _Ends holds where each one stops: "ab" and then "c" give the
// buffer "abc" with the ends 2 and 3. An empty text gets an entry too, because cells refer to
// texts by position.
void TySharedStrings::Add(StringView Text) {
  // The ends are stored in 32 bits, so the buffer must not grow beyond what they can address.
  if (_Chars.size() + Text.size() > UINT32_MAX)
    throw QuillException(u"The shared strings of the workbook are too large.");
  _Chars.append(Text);
  _Ends.push_back(uint32_t(_Chars.size()));
}

void TyWorksheetCells::Add(Integer Row, Integer Column, String Text) {
  // Read before Text is moved away in the next statement.
  const size_t Length = Text.size();
  AddCell(Row, Column, {Column, std::move(Text)}, Length);
}

// Stores only the index, so SharedStrings must be set and Index must be valid beforehand. The
// length still counts toward the sheet's text limit for each cell that uses the text.
void TyWorksheetCells::AddShared(Integer Row, Integer Column, size_t Index) {
  AddCell(Row, Column, {Column, String(), Int64(Index)}, SharedStrings->At(Index).size());
}

// Cells are expected in file order, which is normally row by row and left to right. Other orders
// are accepted and only clear _Sorted, which leaves the repair to Finish.
void TyWorksheetCells::AddCell(Integer Row, Integer Column, TyCell Cell, size_t Length) {
  if (Row < 0 || Row >= WorkbookMaxRows)
    throw QuillException(u"The worksheet \"%s\" has a cell beyond the last row.", {Name});
  if (Column < 0 || Column >= WorkbookMaxColumns)
    throw QuillException(u"The worksheet \"%s\" has a cell beyond the last column.", {Name});
  // Empty cells are dropped after their place was checked; they do not extend the row and column
  // counts.
  if (Length == 0) return;
  // A new entry begins whenever the row number changes, so a row that the file returns to later
  // has two entries until Finish joins them.
  if (Rows.empty() || Rows.back().Row != Row) {
    if (!Rows.empty() && Rows.back().Row > Row) _Sorted = false;
    Rows.push_back({Row, {}});
  }
  std::vector<TyCell>& Cells = Rows.back().Cells;
  // An equal column counts as unsorted as well, so that Finish gets to remove the duplicate.
  if (!Cells.empty() && Cells.back().Column >= Column) _Sorted = false;
  Cells.push_back(std::move(Cell));
  RowCount = std::max(RowCount, Row + 1);
  ColumnCount = std::max(ColumnCount, Column + 1);
  _TextLength += Length;
  const TyWorkbookLimits Limits = GetWorkbookLimits();
  // The second test measures the whole rectangle, not only the filled cells: a single cell in row
  // 1000 and column 100 already counts as 100000 places, since users of the table walk over the
  // empty ones too.
  if (++_CellCount > Limits.MaxCells || uint64_t(RowCount) * uint64_t(ColumnCount) > Limits.MaxCells ||
      _TextLength > Limits.MaxPartBytes)
    throw QuillException(u"The worksheet \"%s\" is too large.", {Name});
}

// Must run before any lookup, because rows and cells are found by binary search and need strictly
// ascending numbers.
void TyWorksheetCells::Finish() {
  if (_Sorted) return;
  // Rows and cells written out of order: in order, a later cell of the same
  // place replacing an earlier one.
  std::stable_sort(Rows.begin(), Rows.end(), [](const TyRow& A, const TyRow& B) { return A.Row < B.Row; });
  // Rows of the same number are joined in file order. If the file gives row 2 with B "x", then row
  // 3, then row 2 with B "y", the joined row 2 holds "x" before "y".
  std::vector<TyRow> Merged;
  for (TyRow& R : Rows) {
    if (Merged.empty() || Merged.back().Row != R.Row) Merged.push_back({R.Row, {}});
    for (TyCell& C : R.Cells) Merged.back().Cells.push_back(std::move(C));
  }
  for (TyRow& R : Merged) {
    std::stable_sort(R.Cells.begin(), R.Cells.end(),
                     [](const TyCell& A, const TyCell& B) { return A.Column < B.Column; });
    std::vector<TyCell> Unique;
    for (TyCell& C : R.Cells) {
      // The stable sort kept equal columns in file order, so overwriting leaves the last one, "y"
      // in that case.
      if (!Unique.empty() && Unique.back().Column == C.Column) Unique.back() = std::move(C);
      else Unique.push_back(std::move(C));
    }
    R.Cells = std::move(Unique);
  }
  Rows = std::move(Merged);
  _Sorted = true;
}

namespace {

// ---------------------------------------------------------------- worksheets

class CyExcelWorksheetRow : public CyObject, public virtual IyExcelWorksheetRow {
 public:
  // Row is null for a row without cells; such a row still reports the sheet's column count and
  // gives empty texts.
  CyExcelWorksheetRow(const TyWorksheetCells* Sheet, const TyWorksheetCells::TyRow* Row, Integer ColumnCount)
      : _Sheet(Sheet), _Row(Row), _ColumnCount(ColumnCount) {}
  Integer getColumnCount() override { return _ColumnCount; }
  String getCells(Integer Column) override {
    if (!_Row) return String();
    auto It = std::lower_bound(_Row->Cells.begin(), _Row->Cells.end(), Column,
                               [](const TyWorksheetCells::TyCell& C, Integer N) { return C.Column < N; });
    return It != _Row->Cells.end() && It->Column == Column ? String(_Sheet->TextOf(*It)) : String();
  }

 private:
  // Owned by the worksheet, which the table holds.
  const TyWorksheetCells* _Sheet;
  const TyWorksheetCells::TyRow* _Row;
  Integer _ColumnCount;
};

// Owns the cells and does not change them after construction, which keeps the pointers given to
// row objects valid for as long as the worksheet lives.
class CyExcelWorksheet : public CyObject, public virtual IyExcelWorksheet {
 public:
  explicit CyExcelWorksheet(TyWorksheetCells Cells) : _Cells(std::move(Cells)) {}
  String getName() override { return _Cells.Name; }
  Integer getRowCount() override { return _Cells.RowCount; }
  Integer getColumnCount() override { return _Cells.ColumnCount; }
  // Any row number is accepted: one without stored cells, even outside the sheet, gives an empty
  // row instead of null.
  Ref<IyExcelWorksheetRow> getRows(Integer Row) override {
    auto It = std::lower_bound(_Cells.Rows.begin(), _Cells.Rows.end(), Row,
                               [](const TyWorksheetCells::TyRow& R, Integer N) { return R.Row < N; });
    const TyWorksheetCells::TyRow* Found = It != _Cells.Rows.end() && It->Row == Row ? &*It : nullptr;
    return New<CyExcelWorksheetRow>(&_Cells, Found, _Cells.ColumnCount);
  }

 private:
  TyWorksheetCells _Cells;
};

// A worksheet row keeps a pointer into its worksheet: the row object holds
// the worksheet too.
class CyHoldingWorksheetRow : public CyObject, public virtual IyExcelWorksheetRow {
 public:
  CyHoldingWorksheetRow(const Ref<IyExcelWorksheet>& Sheet, const Ref<IyExcelWorksheetRow>& Row)
      : _Sheet(Sheet), _Row(Row) {}
  Integer getColumnCount() override { return _Row->getColumnCount(); }
  String getCells(Integer Column) override { return _Row->getCells(Column); }

 private:
  Ref<IyExcelWorksheet> _Sheet;
  Ref<IyExcelWorksheetRow> _Row;
};

// The empty worksheet that stands in for an index out of range, so callers can loop over zero rows
// without testing for null.
class CyExcelWorksheetNIL : public CyObject, public virtual IyExcelWorksheet {
 public:
  String getName() override { return String(); }
  Integer getRowCount() override { return 0; }
  Integer getColumnCount() override { return 0; }
  // The null sheet is never touched, since getCells returns first when the row is null.
  Ref<IyExcelWorksheetRow> getRows(Integer) override { return New<CyExcelWorksheetRow>(nullptr, nullptr, 0); }
};

// The worksheets of one workbook, read when first asked for.
class CyExcelWorksheets : public CyObject, public virtual IyExcelWorksheets, public virtual IyExcelWorkbook {
 public:
  using TyLoader = std::function<TyWorksheetCells(Integer Index)>;
  CyExcelWorksheets(std::vector<String> Names, TyLoader Loader)
      : _Names(std::move(Names)), _Loader(std::move(Loader)), _Sheets(_Names.size()) {}
  // One object is both the workbook and its list of worksheets, so holding either keeps the loader
  // alive.
  Ref<IyExcelWorksheets> getWorksheets() override { return Ref<IyExcelWorksheets>(this); }
  // Compares names without regard to case and takes the first match. An unknown name raises,
  // unlike an index out of range, which gives the empty worksheet.
  Ref<IyExcelWorksheet> OpenWorksheet(StringView Name) override {
    for (size_t I = 0; I < _Names.size(); ++I)
      if (CyStringCompare::SameTextIgnoreCase(_Names[I], Name)) return Sheet(I);
    throw QuillException(u"%s\r\n\r\nCannot open the worksheet.", {String(Name)});
  }
  Integer getCount() override { return static_cast<Integer>(_Names.size()); }
  Ref<IyExcelWorksheet> getWorksheets(Integer Index) override {
    if (Index < 0 || static_cast<size_t>(Index) >= _Names.size()) return New<CyExcelWorksheetNIL>();
    return Sheet(static_cast<size_t>(Index));
  }

 private:
  // Loads a worksheet once. If the loader raises, the slot stays empty and the next request tries
  // again. There is no lock here, so calls from several threads need one outside.
  Ref<IyExcelWorksheet> Sheet(size_t I) {
    if (!_Sheets[I]) {
      TyWorksheetCells Cells = _Loader(static_cast<Integer>(I));
      Cells.Name = _Names[I];
      Cells.Finish();
      _Sheets[I] = New<CyExcelWorksheet>(std::move(Cells));
    }
    return _Sheets[I];
  }
  // Must stay declared before _Sheets: members are initialised in the order of declaration, and
  // the constructor sizes _Sheets by _Names.size().
  std::vector<String> _Names;
  TyLoader _Loader;
  std::vector<Ref<IyExcelWorksheet>> _Sheets;
};

// ---------------------------------------------------------------- .xlsx

class TyXlsxReader {
 public:
  explicit TyXlsxReader(std::string Bytes) {
    std::string Error;
    _Archive = TyZipArchive::OpenMemory(std::move(Bytes), Error);
    if (!_Archive) Damaged(UTF8ToCharLenient(Error));
    ReadWorkbook();
    ReadSharedStrings();
    ReadStyles();
  }
  std::vector<String> Names() const {
    std::vector<String> R;
    for (const auto& S : _Sheets) R.push_back(S.Name);
    return R;
  }
  TyWorksheetCells ReadSheet(Integer Index);

 private:
  struct TySheet {
    String Name, Part;
  };
  // Returns false only for an optional part that does not exist. A part that exists but cannot be
  // read within the size limit raises even when it is optional.
  bool ReadPart(const std::string& Name, std::string& Data, bool Required) {
    const int64_t Index = _Archive->Find(Name);
    if (Index < 0) {
      if (Required) Damaged(FormatText(u"the part \"%s\" is missing.", {UTF8ToCharLenient(Name)}));
      return false;
    }
    std::string Error;
    if (!_Archive->Read(size_t(Index), GetWorkbookLimits().MaxPartBytes, Data, Error))
      Damaged(FormatText(u"%s: %s", {UTF8ToCharLenient(Name), UTF8ToCharLenient(Error)}));
    return true;
  }
  void ReadWorkbook();
  void ReadSharedStrings();
  void ReadStyles();
  // The index that a shared-string cell's value names; raises when the
  // value is no index of an entry.
  size_t SharedIndex(const String& Value);
  String CellText(StringView Type, StringView Style, const String& Value, const String& Inline);

  std::unique_ptr<TyZipArchive> _Archive;
  std::vector<TySheet> _Sheets;
  // Shared with the cells of each sheet read, which hold indexes into it, so a worksheet can
  // outlive this reader.
  std::shared_ptr<TySharedStrings> _SharedStrings = std::make_shared<TySharedStrings>();
  // The codes defined by the workbook itself, by format identifier.
  std::map<Integer, String> _NumberFormats;
  std::vector<Integer> _CellFormats;  // number format of each cell style
  bool _Date1904 = false;
};

// A part name of a relationship target, relative to "xl/".
std::string PartOfTarget(StringView Target) {
  // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", "/xl/a.xml" becomes "xl/a.xml" and
  // "../a.xml" becomes "a.xml".
  std::string T = CharToUTF8Lenient(Target);
  if (!T.empty() && T[0] == '/') return T.substr(1);
  std::string Base = "xl/";
  // The first "../" leaves "xl/"; further ones are taken off without effect, since there is
  // nothing above the root of the archive.
  while (T.rfind("../", 0) == 0) {
    T.erase(0, 3);
    Base.clear();
  }
  return Base + T;
}

void TyXlsxReader::ReadWorkbook() {
  std::string Data;
  // Relationship identifier to target. It has to be filled first, because the sheet elements of
  // the workbook part name only the identifier.
  std::map<String, String> Targets;
  if (ReadPart("xl/_rels/workbook.xml.rels", Data, true)) {
    auto C = New<CySAXCollector>();
    C->OnStart = [&](StringView Name, const CySAXCollector::TyAttributes& A) {
      if (Name != u"Relationship") return;
      const StringView Type = Attribute(A, u"Type");
      // Only the end of the type is compared, since the address in front of it differs between the
      // variants of the file format.
      if (Type.size() >= 10 && Type.substr(Type.size() - 10) == u"/worksheet")
        Targets[String(Attribute(A, u"Id"))] = String(Attribute(A, u"Target"));
    };
    Parse(Data, C, u"xl/_rels/workbook.xml.rels");
  }
  ReadPart("xl/workbook.xml", Data, true);
  auto C = New<CySAXCollector>();
  C->OnStart = [&](StringView Name, const CySAXCollector::TyAttributes& A) {
    if (Name == u"workbookPr") {
      const StringView V = Attribute(A, u"date1904");
      _Date1904 = V == u"1" || V == u"true";
    } else if (Name == u"sheet") {
      auto It = Targets.find(String(Attribute(A, u"id")));
      // Chart and dialog sheets are no worksheets.
      if (It != Targets.end()) _Sheets.push_back({String(Attribute(A, u"name")), It->second});
    }
  };
  Parse(Data, C, u"xl/workbook.xml");
}

void TyXlsxReader::ReadSharedStrings() {
  std::string Data;
  // A workbook without text cells may lack this part. The list then stays empty, and a cell that
  // refers to it raises in SharedIndex.
  if (!ReadPart("xl/sharedStrings.xml", Data, false)) return;
  auto C = New<CySAXCollector>();
  bool InText = false;
  // Depth of phonetic guides, whose text elements only tell the pronunciation and must not be
  // mixed into the cell's text.
  Integer Phonetic = 0;
  String Current;
  C->OnStart = [&](StringView Name, const CySAXCollector::TyAttributes&) {
    if (Name == u"si") Current.clear();
    else if (Name == u"rPh") ++Phonetic;
    else if (Name == u"t") InText = Phonetic == 0;
  };
  const uint64_t MaxCount = GetWorkbookLimits().MaxSharedStrings;
  C->OnEnd = [&](StringView Name) {
    if (Name == u"si") {
      // Tested before adding, so the list holds at most MaxCount entries.
      if (_SharedStrings->Count() >= MaxCount)
        Damaged(FormatText(u"the part \"xl/sharedStrings.xml\" holds more than %d shared strings.", {Int64(MaxCount)}));
      // An entry can consist of several formatted runs, "Hel" and "lo" for instance, which Current
      // has joined by now. It is added even when empty, or the indexes of later entries would
      // shift.
      _SharedStrings->Add(yString::Trim(Current));
    } else if (Name == u"rPh") --Phonetic;
    else if (Name == u"t") InText = false;
  };
  C->OnText = [&](StringView Chars) {
    if (InText) Current += Chars;
  };
  Parse(Data, C, u"xl/sharedStrings.xml");
}

void TyXlsxReader::ReadStyles() {
  std::string Data;
  // Without styles the cells' numbers are written in the "General" way.
  if (!ReadPart("xl/styles.xml", Data, false)) return;
  auto C = New<CySAXCollector>();
  // The same xf element also occurs in the list of named styles; the style number of a cell counts
  // only those inside cellXfs.
  bool InCellXfs = false;
  C->OnStart = [&](StringView Name, const CySAXCollector::TyAttributes& A) {
    if (Name == u"numFmt") {
      _NumberFormats[yString::ToInteger(Attribute(A, u"numFmtId"))] = String(Attribute(A, u"formatCode"));
    } else if (Name == u"cellXfs") {
      InCellXfs = true;
    } else if (Name == u"xf" && InCellXfs) {
      const StringView ID = Attribute(A, u"numFmtId");
      // An entry without a format is stored as 0 rather than skipped, so that positions keep
      // matching the style numbers.
      _CellFormats.push_back(ID.empty() ? 0 : yString::ToInteger(ID));
    }
  };
  C->OnEnd = [&](StringView Name) {
    if (Name == u"cellXfs") InCellXfs = false;
  };
  Parse(Data, C, u"xl/styles.xml");
}

size_t TyXlsxReader::SharedIndex(const String& Value) {
  const String T = yString::Trim(Value);
  Int64 Index = -1;
  // Up to 11 digits fit into the integer, so the conversion cannot overflow. Anything else, such
  // as "-1", "1.5" or an empty value, leaves -1 and is reported as damage.
  if (!T.empty() && T.size() < 12 && T.find_first_not_of(u"0123456789") == String::npos)
    Index = std::stoll(std::string(T.begin(), T.end()));
  if (Index < 0 || Index >= Int64(_SharedStrings->Count()))
    Damaged(FormatText(u"the shared string \"%s\" does not exist.", {T}));
  return size_t(Index);
}

// Turns the value of a cell that is not a shared string into its text. Only cells with no special
// type are formatted as numbers; for those the style leads to the format identifier and that to
// the format code. With a style that stands for format 14 the code is "mm-dd-yy", so the number
// becomes a date.
String TyXlsxReader::CellText(StringView Type, StringView Style, const String& Value, const String& Inline) {
  if (Type == u"inlineStr") return yString::Trim(Inline);
  if (Type == u"str" || Type == u"e" || Type == u"d") return yString::Trim(Value);
  if (Type == u"b") return yString::Trim(Value) == u"1" ? u"TRUE" : u"FALSE";
  const String T = yString::Trim(Value);
  if (T.empty()) return T;
  char* End = nullptr;
  const std::string Narrow(T.begin(), T.end());
  const double Number = std::strtod(Narrow.c_str(), &End);
  // A value that is not a number from its first to its last character is kept as it stands.
  if (End == Narrow.c_str() || *End) return T;
  Integer FormatID = 0;
  if (!Style.empty()) {
    const Int64 S = Int64(std::strtoll(std::string(Style.begin(), Style.end()).c_str(), nullptr, 10));
    // A style number outside the list is ignored and leaves format 0, "General".
    if (S >= 0 && S < Int64(_CellFormats.size())) FormatID = _CellFormats[size_t(S)];
  }
  // A code defined in the workbook takes precedence over the built-in one of the same identifier.
  auto It = _NumberFormats.find(FormatID);
  const String Code = It != _NumberFormats.end() ? It->second : String(BuiltInFormat(FormatID));
  return ExcelNumberText(Number, Code, _Date1904);
}

TyWorksheetCells TyXlsxReader::ReadSheet(Integer Index) {
  TyWorksheetCells Cells;
  Cells.Name = _Sheets[size_t(Index)].Name;
  Cells.SharedStrings = _SharedStrings;
  std::string Data;
  ReadPart(PartOfTarget(_Sheets[size_t(Index)].Part), Data, true);
  auto C = New<CySAXCollector>();
  // The current place, counted from 0. Both start at -1 so that a first row or cell without a
  // reference lands on 0.
  Int64 Row = -1, Column = -1;
  String Type, Style, Value, Inline;
  bool InCell = false, InValue = false, InInlineText = false;
  C->OnStart = [&](StringView Name, const CySAXCollector::TyAttributes& A) {
    if (Name == u"row") {
      const StringView R = Attribute(A, u"r");
      // Row numbers in the file count from 1. A row without a number follows the one before it.
      Row = R.empty() ? Row + 1 : Int64(yString::ToInteger(R)) - 1;
      Column = -1;
    } else if (Name == u"c") {
      Int64 R, Col;
      const StringView Ref = Attribute(A, u"r");
      if (Ref.empty()) {
        ++Column;
      } else if (ParseCellReference(Ref, R, Col)) {
        // The cell's own reference overrides the row element, and later cells without a reference
        // continue from this column.
        Row = R;
        Column = Col;
      } else {
        Damaged(FormatText(u"the cell reference \"%s\" is not valid.", {String(Ref)}));
      }
      // No type means a number. These values are collected here and used only at the end of the
      // cell, when its text is complete.
      Type = Attribute(A, u"t");
      Style = Attribute(A, u"s");
      Value.clear();
      Inline.clear();
      InCell = true;
    } else if (InCell && Name == u"v") {
      InValue = true;
    } else if (InCell && Name == u"t") {
      InInlineText = true;
    }
  };
  C->OnEnd = [&](StringView Name) {
    if (Name == u"v") InValue = false;
    else if (Name == u"t") InInlineText = false;
    else if (Name == u"c" && InCell) {
      InCell = false;
      // Checked while the numbers are still 64 bits wide; after the conversion to Integer a huge
      // row could pass for a valid one.
      if (Row >= WorkbookMaxRows || Row < 0)
        throw QuillException(u"The worksheet \"%s\" has a cell beyond the last row.", {Cells.Name});
      if (Column >= WorkbookMaxColumns || Column < 0)
        throw QuillException(u"The worksheet \"%s\" has a cell beyond the last column.", {Cells.Name});
      if (Type == u"s") Cells.AddShared(Integer(Row), Integer(Column), SharedIndex(Value));
      else Cells.Add(Integer(Row), Integer(Column), CellText(Type, Style, Value, Inline));
    }
  };
  C->OnText = [&](StringView Chars) {
    // The parser may deliver one text in several pieces, so they are appended.
    if (InValue) Value += Chars;
    else if (InInlineText) Inline += Chars;
  };
  Parse(Data, C, UTF8ToCharLenient(PartOfTarget(_Sheets[size_t(Index)].Part)));
  // The cells are returned in file order; CyExcelWorksheets calls Finish on them.
  return Cells;
}

// ---------------------------------------------------------------- the reader

std::string ReadAllBytes(const Ref<IyURL>& URL) {
  const Ref<IyBufferedInputStream> In = FileSystems()->OpenBufferedInputStream(URL);
  std::string Bytes;
  char Buffer[65536];
  for (;;) {
    // Zero or a negative count ends the loop; a short read does not, so streams that deliver in
    // small pieces are read to the end.
    const Int64 N = In->Read(Buffer, sizeof Buffer);
    if (N <= 0) break;
    Bytes.append(Buffer, size_t(N));
  }
  return Bytes;
}

class CyExcel : public CyObject, public virtual IyExcel {
 public:
  Ref<IyExcelWorkbook> OpenWorkbook(const Ref<IyURL>& URL) override {
    return OpenWorkbookBytes(ReadAllBytes(URL), URLToPathOrURL(URL));
  }
};

}  // namespace

// The leading bytes decide the format, not the file name. Path is needed only for binary
// workbooks, whose reader opens the file itself.
Ref<IyExcelWorkbook> OpenWorkbookBytes(std::string Bytes, StringView Path) {
  if (Bytes.rfind("PK\x03\x04", 0) == 0) {
    // Shared, since the loader function must be copyable and has to keep the archive open for
    // sheets that are asked for later.
    auto Reader = std::make_shared<TyXlsxReader>(std::move(Bytes));
    return New<CyExcelWorksheets>(Reader->Names(), [Reader](Integer I) { return Reader->ReadSheet(I); });
  }
  if (Bytes.rfind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0) == 0) {
    IyXlsReader* Xls = XlsReaderSlot.Get();
    if (!Xls) throw QuillException(u"No reader of binary workbooks is available.");
    // The binary reader takes a path and not the bytes, so anything but an absolute local path is
    // refused here.
    if (Path.empty() || Path[0] != u'/') throw QuillException(u"Binary workbooks are read from local files only.");
    auto Sheets = std::make_shared<std::vector<TyWorksheetCells>>(Xls->Read(CharToUTF8Lenient(Path)));
    std::vector<String> Names;
    for (const TyWorksheetCells& S : *Sheets) Names.push_back(S.Name);
    // All sheets were read at once above; the loader hands out a copy of the one asked for.
    return New<CyExcelWorksheets>(Names, [Sheets](Integer I) { return (*Sheets)[size_t(I)]; });
  }
  throw QuillException(u"The file is not a workbook.");
}

Ref<IyExcel> GetExcel() { return New<CyExcel>(); }

// Workbooks are read by this code itself, so no installed application is needed.
bool IsExcelInstalled() { return true; }

// N counts from 1, and a value below that has no letters. Taking 1 off before dividing makes up
// for the missing zero digit: 26 gives "Z", 27 gives 26 / 26 = 1 and 26 % 26 + 1 = 1, so "AA", and
// 702 gives "ZZ".
String ExcelColumnLetters(Integer N) {
  if (N <= 26) return String(1, static_cast<Char>(64 + N));
  return ExcelColumnLetters((N - 1) / 26) + ExcelColumnLetters((N - 1) % 26 + 1);
}

// With MustBeValid a failure to open the file or the worksheet is raised. Otherwise the
// constructor returns with _ExcelWorksheet unset, and the caller has to allow for that.
CyTableExcel::CyTableExcel(const Ref<IyURL>& URL, StringView Worksheet, bool MustBeValid) {
  Ref<IyExcelWorkbook> Workbook;
  try {
    Workbook = GetExcel()->OpenWorkbook(URL);
  } catch (const std::exception& E) {
    if (!MustBeValid) return;
    // Names the file for the user and passes the original exception along as the cause.
    throw QuillException(u"%s\r\n\r\nCannot open the file.", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)}, E);
  }
  try {
    _ExcelWorksheet = Workbook->getWorksheets()->OpenWorksheet(Worksheet);
  } catch (const std::exception&) {
    if (MustBeValid) throw;
  }
}

// Needs a worksheet that was opened. The plain row points into the worksheet's cells, so it is
// wrapped together with a reference that keeps the worksheet alive even if the table goes first.
Ref<IyTableRow> CyTableExcel::getRows(Integer Row) {
  return New<CyTableRowExcel>(New<CyHoldingWorksheetRow>(_ExcelWorksheet, _ExcelWorksheet->getRows(Row)));
}

String CyTableRowExcel::getCellsXMLValueEscaped(Integer Column) {
  // Escaping comes last, so the markup it produces is not altered by the step before it.
  return CyXMLEscaper::EscapeAttributeValue(XMLTextOnly(getCells(Column)));
}
