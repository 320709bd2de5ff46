// The commands of the XML catalogs dialog, the XSLT transformation set-up
// and the schema viewer, served by the document windows until the main
// window's command object takes them over. Run by name through "Run
// Command" (Ctrl+Shift+P): CustomizeXMLCatalogs, SetupXSLTransformation,
// OpenSchemaViewer.
//
// - CustomizeXMLCatalogs: the catalogs dialog on "XMLCatalogs.xml"; after
//   OK the settings file is written and the catalogs are applied
//   (App/Commands' ApplyXMLCatalogs). Cancel changes nothing.
// - SetupXSLTransformation: the tools' set-up (Sync/ToolsDialogs_y) for the
//   command's document: its scenario, confirmed, goes to "Scenarios.xml"
//   (written at once).
// - OpenSchemaViewer: the schema viewer over the global elements of the
//   document's syntax (built first when it is not yet); a document without
//   a valid syntax gets a message instead.
//
// While one of them runs, the document windows stand in as the open
// documents (FilesInstance): "Choose >" lists them, a catalog opened by a
// double click opens in a window. Main thread only.
#pragma once

#include "System/Types_y.h"

class TyDocumentWindows;
class TyDocumentWindow;

bool CustomizeXMLCatalogs(TyDocumentWindows& Windows);
bool SetupXSLTransformation(TyDocumentWindows& Windows, TyDocumentWindow* Active);
bool OpenSchemaViewer(TyDocumentWindows& Windows, TyDocumentWindow* Active);
