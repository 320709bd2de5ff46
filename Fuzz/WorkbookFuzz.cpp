// The workbook reader on ".xlsx" bytes: it answers a workbook or one of its
// own errors, bounded; every worksheet's rows have the worksheet's column
// count and its cells lie inside the counts.
#include "FuzzSupport.h"
#include "Tables/Workbook_y.h"

TAVRIX_FUZZ_AREAS(FreeXL Script Grammars SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RunStartup();
  SetWorkbookLimits({uint64_t(4) << 20, 100000});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  FuzzRun([&] {
    const Ref<IyExcelWorksheets> Sheets = OpenWorkbookBytes(FuzzBytes(Data, Size), u"")->getWorksheets();
    for (Integer I = 0; I < Sheets->getCount() && I < 8; ++I) {
      const Ref<IyExcelWorksheet> Sheet = Sheets->getWorksheets(I);
      FUZZ_CHECK(Sheet->getRowCount() >= 0 && Sheet->getRowCount() <= WorkbookMaxRows);
      FUZZ_CHECK(Sheet->getColumnCount() >= 0 && Sheet->getColumnCount() <= WorkbookMaxColumns);
      for (Integer R = 0; R < Sheet->getRowCount() && R < 50; ++R) {
        const Ref<IyExcelWorksheetRow> Row = Sheet->getRows(R);
        FUZZ_CHECK(Row->getColumnCount() == Sheet->getColumnCount());
        for (Integer C = 0; C < Row->getColumnCount() && C < 50; ++C) Row->getCells(C);
      }
    }
  });
  return 0;
}
