#include "Platform/FreeXL/FreeXLReader.h"

#include <cstdio>
#include <cstring>

#include "freexl.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/String_y.h"
#include "System/Utf_y.h"

namespace {

String Trimmed(const char* UTF8) {
  return yString::Trim(UTF8ToCharLenient(UTF8 ? std::string_view(UTF8) : std::string_view()));
}

// The reader's text of a date or date-time; serial 60, the 29 February 1900
// that the format counts but the calendar lacks, becomes 1 March as in the
// ".xlsx" reader, since "1900-02-29" is no date of XML Schema.
String DateText(const char* UTF8) {
  String S = Trimmed(UTF8);
  if (S.compare(0, 10, u"1900-02-29") == 0) S.replace(0, 10, u"1900-03-01");
  return S;
}

String CellText(const FreeXL_CellValue& V) {
  switch (V.type) {
    case FREEXL_CELL_INT:
      return FormatText(u"%d", {Integer(V.value.int_value)});
    case FREEXL_CELL_DOUBLE:
      return ExcelNumberText(V.value.double_value, u"General", false);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      return Trimmed(V.value.text_value);
    case FREEXL_CELL_DATE:
      return DateText(V.value.text_value);
    case FREEXL_CELL_DATETIME: {
      String S = DateText(V.value.text_value);
      if (S.size() == 19 && S[10] == u' ') {
        if (S.substr(11) == u"00:00:00") return S.substr(0, 10);
        S[10] = u'T';
        return S + u"Z";
      }
      return S;
    }
    case FREEXL_CELL_TIME:
      return Trimmed(V.value.text_value) + u"Z";
    default:
      return String();
  }
}

class CyFreeXLReader : public CyObject, public virtual IyXlsReader {
 public:
  std::vector<TyWorksheetCells> Read(const std::string& Path) override {
    const void* Handle = nullptr;
    if (freexl_open(Path.c_str(), &Handle) != FREEXL_OK) {
      if (Handle) freexl_close(Handle);
      throw QuillException(u"The binary workbook cannot be read.");
    }
    struct TyCloser {
      const void* H;
      ~TyCloser() { freexl_close(H); }
    } Closer{Handle};
    unsigned int Count = 0;
    if (freexl_get_info(Handle, FREEXL_BIFF_SHEET_COUNT, &Count) != FREEXL_OK)
      throw QuillException(u"The binary workbook cannot be read.");
    std::vector<TyWorksheetCells> Sheets;
    const TyWorkbookLimits Limits = GetWorkbookLimits();
    for (unsigned int I = 0; I < Count && I < 65536; ++I) {
      TyWorksheetCells Sheet;
      const char* Name = nullptr;
      if (freexl_get_worksheet_name(Handle, static_cast<unsigned short>(I), &Name) != FREEXL_OK ||
          freexl_select_active_worksheet(Handle, static_cast<unsigned short>(I)) != FREEXL_OK)
        throw QuillException(u"The binary workbook cannot be read.");
      Sheet.Name = UTF8ToCharLenient(Name ? std::string_view(Name) : std::string_view());
      unsigned int Rows = 0;
      unsigned short Columns = 0;
      if (freexl_worksheet_dimensions(Handle, &Rows, &Columns) != FREEXL_OK)
        throw QuillException(u"The binary workbook cannot be read.");
      if (uint64_t(Rows) * uint64_t(Columns) > Limits.MaxCells || Rows > unsigned(WorkbookMaxRows))
        throw QuillException(u"The worksheet \"%s\" is too large.", {Sheet.Name});
      for (unsigned int R = 0; R < Rows; ++R)
        for (unsigned short C = 0; C < Columns; ++C) {
          FreeXL_CellValue V;
          std::memset(&V, 0, sizeof V);
          if (freexl_get_cell_value(Handle, R, C, &V) != FREEXL_OK) continue;
          Sheet.Add(Integer(R), Integer(C), CellText(V));
        }
      Sheets.push_back(std::move(Sheet));
    }
    return Sheets;
  }
};

Ref<CyFreeXLReader> Reader;

}  // namespace

void RegisterFreeXLReader() {
  Reader = New<CyFreeXLReader>();
  SetXlsReader(Reader.get());
}

void UnregisterFreeXLReader() {
  SetXlsReader(nullptr);
  Reader = nullptr;
}
