#include "Completion/CompletionFactory_y.h"

#include "Completion/XMLAutoCompletion_xT.h"
#include "Completion/XMLCodeCompletion_xT.h"
#include "Windows/Editor/CompletionInterpreters_xT.h"

Ref<IxEditorCMDInterpreter> CreateCompletionInterpreter(TxEditor& Editor, TxCompletionKind Kind, bool AutoCompletion,
                                                        StringView) {
  switch (Kind) {
    case TxCompletionKind::ckXML:
      if (!AutoCompletion) return New<TxEditorCMDInterpreterCC>(Editor, New<TxXMLCodeCompletion>(Editor));
      return New<TxEditorCMDInterpreterAC>(Editor, New<TxXMLAutoCompletion>(Editor));
    default:
      return nullptr;
  }
}

void RegisterCompletionFactory() { TxEditor::SetDefaultInterpreterFactory(CreateCompletionInterpreter); }

void ReleaseCompletionFactory() { TxEditor::SetDefaultInterpreterFactory(nullptr); }
