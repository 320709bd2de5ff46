// The conversion entry points of the table import: a scenario and the URL of
// a CSV file or a workbook give a configured template writer, or the whole
// conversion as the parameter "XML" (a blob of UTF-16LE text without
// byte-order mark).
//
// MustBeValid decides whether a file or worksheet that cannot be opened
// raises ("Cannot open the file.", "Cannot open the worksheet.") or gives
// the empty table; the conversions pass true, the dialogs' previews false.
// A nil scenario gives a writer over the empty table.
#pragma once

#include "IO/URL_y.h"
#include "Tables/ImportScenarios_y.h"
#include "Tables/TableWriter_y.h"
#include "Text/Parameters_y.h"

Ref<IyTableWriter> CreateCSVTableWriter(const Ref<IyImportCSVScenario>& Scenario, const Ref<IyURL>& URL,
                                        Integer MaxRowCount, bool MustBeValid);
Ref<IyTableWriter> CreateExcelTableWriter(const Ref<IyImportExcelScenario>& Scenario, const Ref<IyURL>& URL,
                                          Integer MaxRowCount, bool MustBeValid);
Ref<IyParameters> ConvertCSVFileToXML(const Ref<IyImportCSVScenario>& Scenario, const Ref<IyURL>& URL);
Ref<IyParameters> ConvertExcelFileToXML(const Ref<IyImportExcelScenario>& Scenario, const Ref<IyURL>& URL);

// The conversion by scenario name that the automation object offers: the
// scenario of that name in the store (Tables/ImportScenarioFiles_y) converts
// the input, and the text is saved to Output as UTF-8 through the output's
// file system, so that a failure leaves an existing file as it was. Raises
// QuillException "Scenario "<Name>" could not be found." for an unknown name.
void ConvertCSVFileToXMLFile(StringView ScenarioName, const Ref<IyURL>& Input, const Ref<IyURL>& Output);
void ConvertExcelFileToXMLFile(StringView ScenarioName, const Ref<IyURL>& Input, const Ref<IyURL>& Output);

// The text of a conversion's result (its "XML" parameter).
String ConversionText(const Ref<IyParameters>& Parameters);
