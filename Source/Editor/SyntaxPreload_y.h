// Grammar preloading: when an editor gains the focus or its document's kind
// changes it posts itself a message, and its handler asks the syntax
// manager to open the grammars of the document ahead of completion. The
// manager's openings reach the editor through IySyntaxPreloadManager (the
// syntax layer installs one); the grammars opened are not kept here.
#pragma once

#include "XML/Filetype_y.h"

struct IySyntaxPreloadManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A3F2E7DB-0CFD-41D6-8D98-D518143F7002}");
  // Opens the document's grammar, building it when no cached one exists
  // (learning it from the document when it declares none).
  virtual void OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>& Filetype) = 0;
  // Opens an existing grammar only.
  virtual void OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>& Filetype) = 0;
  virtual void OpenRelaxNGSchema_smBuildIfNeeded_False(StringView NamespaceURI, StringView SchemaURL) = 0;
  virtual void OpenXMLSchema_smBuildIfNeeded_False(StringView SchemaURL) = 0;
};
Y_REGISTER_INTERFACE(IySyntaxPreloadManager);

// Learning a grammar from a document without one is allowed below this
// many lines.
constexpr Int64 PreloadLearnLineLimit = 10000;

// The openings for a document of kind Filetype with LineCount lines:
// an XML document without a declared grammar gets its grammar built (when
// LearnStructure and fewer than PreloadLearnLineLimit lines) or only
// opened; every other kind gets its grammar built, then each Relax NG and
// XML Schema its footprint names, except empty URLs and the root element's
// own schema.
void PreloadXMLSyntax(IySyntaxPreloadManager& Manager, const Ref<IyFiletype>& Filetype, bool LearnStructure,
                      Int64 LineCount);

class TxEditor;
// The editor's own openings, else the process-wide default (nil: none).
Ref<IySyntaxPreloadManager> EditorSyntaxPreloadManager(const TxEditor& Editor);
