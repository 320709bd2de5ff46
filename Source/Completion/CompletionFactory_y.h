// The default completion factory of the editors: the interpreters over the
// completion engines of each document kind. The start-up step of this
// layer registers it as the editor's default factory
// (TxEditor::SetDefaultInterpreterFactory); an editor with its own factory
// keeps that one. Main thread only.
#pragma once

#include "Editor/Editor_xT.h"

// The interpreter of Kind for Editor, or nil for the do-nothing one (and
// for the editing interpreter, Kind ckNone). XML code completion (ckXML,
// not automatic): the code-completion interpreter over a new
// TxXMLCodeCompletion, for XML and DTD documents alike; XML automatic
// completion (ckXML, automatic; XML documents only): the auto-completion
// interpreter over a new TxXMLAutoCompletion. JSON (ckJSON, automatic):
// the auto-completion interpreter over a new TxJSONSyntaxAutoCompletion.
// The grammar languages (ckSyntax, the built-in grammar named Grammar):
// the code-completion interpreter over a new TxSyntaxCodeCompletion and the
// auto-completion interpreter over a new TxSyntaxAutoCompletion.
Ref<IxEditorCMDInterpreter> CreateCompletionInterpreter(TxEditor& Editor, TxCompletionKind Kind, bool AutoCompletion,
                                                        StringView Grammar);

// Makes CreateCompletionInterpreter the editors' default factory; the
// release removes it.
void RegisterCompletionFactory();
void ReleaseCompletionFactory();
