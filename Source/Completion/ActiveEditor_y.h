// The active editor and the XML completion options of the preferences, as
// completion asks for them: the XPath box's focus reads the document of the
// active page. The open-documents service of the processors knows documents
// by URL only, so this is a seam of its own. The main window fills it
// while it exists (the active editor group's editor). Unfilled, there is no active editor and the options are
// empty. Main thread only.
#pragma once

#include <functional>

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"

struct TyActiveEditorLookup {
  // The editor of the active document, or nil; valid during the call.
  std::function<TxEditor*()> ActiveEditor;
  std::function<TxXMLCompletionOptions()> XMLCompletionOptions;
};

// Replaces the lookup; an empty one withdraws it.
void SetActiveEditorLookup(TyActiveEditorLookup Lookup);
TxEditor* ActiveEditor();
TxXMLCompletionOptions ActiveXMLCompletionOptions();
