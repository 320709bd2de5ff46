/*
 * Turns a CSV file or an Excel worksheet into XML text, guided by a scenario. The scenario's
 * settings go into a table writer, the writer streams its text into an in-memory blob, and the
 * blob travels as the parameter "XML". The conversions by name look the scenario up in its store,
 * run that same path, read the text back from the blob and save it as UTF-8. The result is
 * complete in memory before saving begins.
 */
#include "Tables/ConvertTable_y.h"

#include <cstring>

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "Tables/TableCSV_y.h"
#include "Tables/Workbook_y.h"
#include "Text/Encodings_y.h"

Ref<IyTableWriter> CreateCSVTableWriter(const Ref<IyImportCSVScenario>& Scenario, const Ref<IyURL>& URL,
                                        Integer MaxRowCount, bool MustBeValid) {
  // Without a scenario there are no settings to read, so this returns early and MaxRowCount is not
  // applied to the empty table's writer.
  if (!Scenario) return New<CyTableWriter>(New<CyTableNIL>());
  const Char Delimiter = Scenario->getDelimiter();
  const Ref<IyEncoding> Encoding = Encodings()->getEncodingByName(Scenario->getEncoding());
  auto Writer = New<CyTableWriter>(New<CyTableCSV>(URL, Delimiter, Encoding, MustBeValid));
  Writer->setMaxRowCount(MaxRowCount);
  // The scenario parses its stored row texts on each call, so a row that is no number raises here,
  // before anything is written.
  Writer->setRowContainingHeaders(Scenario->getRowContainingHeaders());
  Writer->setRowDataStarts(Scenario->getRowDataStarts());
  Writer->setRowDataEnds(Scenario->getRowDataEnds());
  Writer->setTemplate(Scenario->getTemplate());
  return Writer;
}

Ref<IyTableWriter> CreateExcelTableWriter(const Ref<IyImportExcelScenario>& Scenario, const Ref<IyURL>& URL,
                                          Integer MaxRowCount, bool MustBeValid) {
  if (!Scenario) return New<CyTableWriter>(New<CyTableNIL>());
  auto Writer = New<CyTableWriter>(New<CyTableExcel>(URL, Scenario->getWorksheet(), MustBeValid));
  Writer->setMaxRowCount(MaxRowCount);
  Writer->setRowDataStarts(Scenario->getRowDataStarts());
  Writer->setRowDataEnds(Scenario->getRowDataEnds());
  Writer->setRowContainingHeaders(Scenario->getRowContainingHeaders());
  Writer->setTemplate(Scenario->getTemplate());
  return Writer;
}

namespace {

Ref<IyParameters> WriteToParameters(const Ref<IyTableWriter>& Writer) {
  auto Blob = New<CyBlobByMemory>();
  {
    auto Text = New<CyTextOutputStream>(Blob->CreateOutputStream());
    Writer->WriteToTextOutputStream(Text);
    Text->Finish();
  }
  auto Parameters = New<CyParameters>();
  Parameters->Add(u"XML", Blob);
  return Parameters;
}

void SaveText(const Ref<IyParameters>& Parameters, const Ref<IyURL>& Output) {
  // The text is encoded in full before the file system is asked to save. The lambda borrows Bytes,
  // so it must run before SaveText returns.
  const std::string Bytes = CharToUTF8Lenient(ConversionText(Parameters));
  SaveThroughFileSystem(Output, nullptr, [&Bytes](const Ref<IyOutputStream>& Stream) {
    Stream->Write(Bytes.data(), Int64(Bytes.size()));
  });
}

}  // namespace

Ref<IyParameters> ConvertCSVFileToXML(const Ref<IyImportCSVScenario>& Scenario, const Ref<IyURL>& URL) {
  return WriteToParameters(CreateCSVTableWriter(Scenario, URL, -1, true));
}

Ref<IyParameters> ConvertExcelFileToXML(const Ref<IyImportExcelScenario>& Scenario, const Ref<IyURL>& URL) {
  return WriteToParameters(CreateExcelTableWriter(Scenario, URL, -1, true));
}

String ConversionText(const Ref<IyParameters>& Parameters) {
  for (Integer I = 0; I < Parameters->getCount(); ++I) {
    if (Parameters->getNames(I) != u"XML") continue;
    std::string Bytes;
    const Ref<IyInputStream> In = Parameters->getValues(I)->CreateInputStream();
    char Buffer[65536];
    for (Int64 N; (N = In->Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, size_t(N));
    // Two bytes make one Char: 6 bytes give 3 characters, and an odd last byte would be left out.
    // The raw copy relies on a 2-byte Char and a little-endian machine, because the blob holds
    // UTF-16LE.
    String Text(Bytes.size() / 2, Char(0));
    std::memcpy(Text.data(), Bytes.data(), Text.size() * 2);
    return Text;
  }
  return String();
}

void ConvertCSVFileToXMLFile(StringView ScenarioName, const Ref<IyURL>& Input, const Ref<IyURL>& Output) {
  const Ref<IyImportTableScenario> Scenario = GetImportCSVScenarios()->FindScenarioByName(ScenarioName);
  // An unknown name raises before the input is read or the output touched.
  if (!Scenario) throw QuillException(u"Scenario \"%s\" could not be found.", {String(ScenarioName)});
  SaveText(ConvertCSVFileToXML(QueryOrRaise<IyImportCSVScenario>(Scenario), Input), Output);
}

void ConvertExcelFileToXMLFile(StringView ScenarioName, const Ref<IyURL>& Input, const Ref<IyURL>& Output) {
  const Ref<IyImportTableScenario> Scenario = GetImportExcelScenarios()->FindScenarioByName(ScenarioName);
  if (!Scenario) throw QuillException(u"Scenario \"%s\" could not be found.", {String(ScenarioName)});
  // The store hands out the common scenario interface, so the Excel one has to be queried before
  // the worksheet and rows can be read.
  SaveText(ConvertExcelFileToXML(QueryOrRaise<IyImportExcelScenario>(Scenario), Input), Output);
}
