// The CSV table reader: splitting always ends, every row has at least one
// cell and no more than the column count, every cell text is no longer than
// the text, and the writer's default template expands over the table.
#include "FuzzSupport.h"
#include "Tables/TableCSV_y.h"
#include "Tables/TableWriter_y.h"

TAVRIX_FUZZ_STARTUP(FreeXL Script Grammars SchemaModel RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const Char Delimiters[] = {u',', u'|', u';', u' ', u'\t', u'"'};
  const Char Delimiter = Delimiters[FuzzTakeByte(Data, Size) % 6];
  const String Text = FuzzTextOrUnits(Data, Size);
  FuzzRun([&] {
    auto Table = New<CyTableCSV>(Text, Delimiter);
    const Integer Columns = Table->getColumnCount();
    FUZZ_CHECK(Table->getRowCount() >= 0 && Columns >= 0);
    FUZZ_CHECK(Table->getRowCount() == 0 || Columns >= 1);
    for (Integer R = 0; R < Table->getRowCount() && R < 200; ++R) {
      FUZZ_CHECK(Table->CellCount(R) >= 1 && Table->CellCount(R) <= Columns);
      for (Integer C = 0; C <= Columns; ++C) FUZZ_CHECK(Table->CellText(R, C).size() <= Text.size());
    }
    auto Writer = New<CyTableWriter>(Table);
    Writer->setRowContainingHeaders(0);
    Writer->setRowDataStarts(1);
    Writer->setMaxRowCount(20);
    Writer->setTemplate(CyTableTemplateCreator::CreateTableTemplate(Table));
    String XML;
    Writer->WriteToXML(XML);
    FUZZ_CHECK(Writer->getActualRowCount() <= 20);
  });
  return 0;
}
