// The table conversion commands: a CSV file or an Excel workbook converted
// to XML through the three dialogs of the import (choose the file, choose
// or make a scenario, which the edit-scenario dialog edits), the result
// opened as a new untitled document. Cancel at any step ends the command
// and writes nothing: the file history changes only after Next and
// Convert, a scenario only after OK in its edit dialog.
//
// Run by name through "Run Command" (Ctrl+Shift+P): ConvertCSVFileToXML,
// ConvertExcelFileToXML. A conversion that fails shows its error in a box
// before any document opens.
//
// Main thread only, with the settings service and the GUI running.
#pragma once

#include "Platform/Gui/Messages_y.h"

class TyDocumentWindows;

// Each answers true when a document was opened.
bool RunCSVFileConversion(TyDocumentWindows& Windows);
bool RunExcelFileConversion(TyDocumentWindows& Windows);
