/*
 * Chooses the completion engine by document kind and wraps it in the code-completion or
 * auto-completion interpreter, each built over the same editor. Combinations without an engine
 * yield nullptr. Registration hands the function itself to the editor class.
 */
#include "Completion/CompletionFactory_y.h"

#include "Coloring/Syntax/Grammars_y.h"
#include "Completion/JSONAutoCompletion_xT.h"
#include "Completion/SyntaxAutoCompletion_xT.h"
#include "Completion/SyntaxCodeCompletion_xT.h"
#include "Completion/XMLAutoCompletion_xT.h"
#include "Completion/XMLCodeCompletion_xT.h"
#include "Completion/XPathCodeCompletion_xT.h"
#include "Editor/CompletionInterpreters_xT.h"

Ref<IxEditorCMDInterpreter> CreateCompletionInterpreter(TxEditor& Editor, TxCompletionKind Kind, bool AutoCompletion,
                                                        StringView Grammar) {
  switch (Kind) {
    case TxCompletionKind::ckXML:
      if (!AutoCompletion) return New<TxEditorCMDInterpreterCC>(Editor, New<TxXMLCodeCompletion>(Editor));
      return New<TxEditorCMDInterpreterAC>(Editor, New<TxXMLAutoCompletion>(Editor));
    case TxCompletionKind::ckJSON:
      // JSON has just the automatic form, the reverse of XPath below, which has just the requested
      // one.
      if (!AutoCompletion) return nullptr;
      return New<TxEditorCMDInterpreterAC>(Editor, New<TxJSONSyntaxAutoCompletion>(Editor));
    case TxCompletionKind::ckSyntax: {
      const Ref<IySyntax> Syntax = BuiltInSyntax(Grammar);
      // An unknown grammar name ends here, before either engine is constructed with a nil syntax.
      if (!Syntax) return nullptr;
      if (!AutoCompletion) return New<TxEditorCMDInterpreterCC>(Editor, New<TxSyntaxCodeCompletion>(Editor, Syntax));
      return New<TxEditorCMDInterpreterAC>(Editor, New<TxSyntaxAutoCompletion>(Editor, Syntax));
    }
    case TxCompletionKind::ckXPath:
      if (AutoCompletion) return nullptr;
      return New<TxEditorCMDInterpreterCC>(Editor, New<TxXPathCodeCompletion>(Editor));
    default:
      return nullptr;
  }
}

void RegisterCompletionFactory() { TxEditor::SetDefaultInterpreterFactory(CreateCompletionInterpreter); }

// Clears the default whichever factory is set at the time, without comparing it with the one
// registered above.
void ReleaseCompletionFactory() { TxEditor::SetDefaultInterpreterFactory(nullptr); }
