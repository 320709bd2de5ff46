// The schema commands of the program, served by the document windows until
// the main window's command object takes them over. Each obtains its
// dialog from the dialog registry, shows it and acts only after OK:
//
// - GenerateSampleXML: "Generate Sample XML" on the current document (a
//   DTD, a Relax NG schema or an XML Schema); OK repeats the last preview's
//   random seed and opens the sample as a new untitled document.
// - NewXMLFileWithDTDOrSchema: the wizard "New XML File with DTD or
//   Schema"; Finish opens the new untitled document.
// - GenerateDTDFromSampleXML, GenerateRelaxNGSchemaFromSampleXML,
//   GenerateXMLSchemaFromSampleXML: the samples (the current document
//   first) converted with Trang into the output file, which then opens.
// - AssociateDTDOrSchema: "Associate DTD or Schema" writes the chosen
//   grammar's reference into the current document (no password).
// - CustomizeFrameworks: "Manage Frameworks"; OK saves "Frameworks.xml" and
//   detects the file type of every open document again (the settings
//   reach "Frameworks.xml" with the others at exit).
//
// Main thread only, with the settings service and the GUI running.
#pragma once

#include "Platform/Gui/Messages_y.h"

class TyDocumentWindows;

// Each answers true when it did its work (a document opened or changed,
// the frameworks saved).
bool RunGenerateSampleXML(TyDocumentWindows& Windows);
bool RunNewXMLFileWithDTDOrSchema(TyDocumentWindows& Windows);
// Format: "dtd", "rng" or "xsd".
bool RunGenerateSchemaFromSampleXML(TyDocumentWindows& Windows, StringView Format);
bool RunAssociateDTDOrSchema(TyDocumentWindows& Windows);
bool RunCustomizeFrameworks(TyDocumentWindows& Windows);

// Lists the open documents for the schema chooser ("&Choose >").
void RegisterSchemaChooserDocuments(TyDocumentWindows& Windows);
