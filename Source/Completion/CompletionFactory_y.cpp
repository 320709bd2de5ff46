#include "Completion/CompletionFactory_y.h"

#include "Completion/XMLCodeCompletion_xT.h"
#include "Windows/Editor/CompletionInterpreters_xT.h"

Ref<IxEditorCMDInterpreter> CreateCompletionInterpreter(TxEditor& Editor, TxCompletionKind Kind, bool AutoCompletion,
                                                        StringView) {
  switch (Kind) {
    case TxCompletionKind::ckXML:
      if (!AutoCompletion) return New<TxEditorCMDInterpreterCC>(Editor, New<TxXMLCodeCompletion>(Editor));
      return nullptr;
    default:
      return nullptr;
  }
}

void RegisterCompletionFactory() { TxEditor::SetDefaultInterpreterFactory(CreateCompletionInterpreter); }

void ReleaseCompletionFactory() { TxEditor::SetDefaultInterpreterFactory(nullptr); }
