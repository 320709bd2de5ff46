// An editor command interpreter that maps no key and records the command of
// every Exec it sees, for tests that check which commands reach a slot
// (`setEditorCMDInterpreterCC` and the like).
#pragma once

#include <vector>

#include "Editor/EditorCMD_xT.h"

class TyCommandRecorder final : public TxObject, public virtual IxEditorCMDInterpreter {
 public:
  Ref<IxEditorCMD> MapKeyDown(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> MapKeyUp(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> MapKeyPress(Char, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& C) override {
    Seen.push_back(C->getCommand());
    return C;
  }
  Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& C) override { return C; }
  std::vector<TxEditorCommand> Seen;
};
