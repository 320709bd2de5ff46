// The schema commands of the program, over the open documents as the
// program's window serves them (TyCommandEditors). Each obtains its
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

#include "App/Window/CommandEditors_y.h"
#include "Platform/Gui/Messages_y.h"

// Each answers true when it did its work (a document opened or changed,
// the frameworks saved).
bool RunGenerateSampleXML(const TyCommandEditors& Documents);
bool RunNewXMLFileWithDTDOrSchema(const TyCommandEditors& Documents);
// Format: "dtd", "rng" or "xsd".
bool RunGenerateSchemaFromSampleXML(const TyCommandEditors& Documents, StringView Format);
bool RunAssociateDTDOrSchema(const TyCommandEditors& Documents);
bool RunCustomizeFrameworks(const TyCommandEditors& Documents);

// Lists the open documents for the schema chooser ("&Choose >").
void RegisterSchemaChooserDocuments(const TyCommandEditors& Documents);

class TyNamedCommands;
// Adds the commands above to the table by their names, over Documents
// (copied), and lists the open documents for the schema chooser.
void AddSchemaCommands(TyNamedCommands& Commands, const TyCommandEditors& Documents);
