// The two completion interpreters of the editor.
//
// TxEditorCMDInterpreterAC turns the auto-completion commands into calls on
// the document's automatic completion and, after typed text, runs the
// follow-up the completion asks for (typing ">", "/" or Enter in XML gives
// the smart begin tag, end tag or newline). While the editor is in panic
// only formatting and smart indentation run.
//
// TxEditorCMDInterpreterCC connects the code completion's popup: while it
// is visible it takes the navigation keys and the accepting characters, and
// it swallows every command that must not reach the text (the editor's Exec
// then answers false); after deletions and typed text it opens, narrows or
// updates the popup. In panic it does nothing (keys are still mapped).
//
// Follow-ups run through the interpreter's own Exec, inside the block
// update of the command that caused them; no other interpreter sees them.
// Main thread only.
#pragma once

#include "Editor/XMLCompletion_xI.h"

class TxEditor;

class TxEditorCMDInterpreterAC final : public TxObject, public virtual IxEditorCMDInterpreter {
 public:
  TxEditorCMDInterpreterAC(TxEditor& Editor, const Ref<IxXMLAutoCompletion>& XMLAutoCompletion)
      : _Editor(Editor), _XMLAutoCompletion(XMLAutoCompletion) {}
  Ref<IxEditorCMD> MapKeyDown(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> MapKeyUp(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> MapKeyPress(Char, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& EditorCMD) override;
  Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& EditorCMD) override;

 private:
  TxEditor& _Editor;
  const Ref<IxXMLAutoCompletion> _XMLAutoCompletion;
};

class TxEditorCMDInterpreterCC final : public TxObject, public virtual IxEditorCMDInterpreter {
 public:
  TxEditorCMDInterpreterCC(TxEditor& Editor, const Ref<IxXMLCodeCompletion>& XMLCodeCompletion)
      : _Editor(Editor), _XMLCodeCompletion(XMLCodeCompletion) {}
  // While the popup is visible: Escape, Home, End, Up, Down, Page Up and
  // Page Down, whatever the modifiers.
  Ref<IxEditorCMD> MapKeyDown(uint16_t CharCode, TxShiftState Keys) override;
  Ref<IxEditorCMD> MapKeyUp(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  // While the popup is visible: Tab and Enter accept (with #0), and outside
  // XPath completion also space, "/" and ">".
  Ref<IxEditorCMD> MapKeyPress(Char Ch, TxShiftState Keys) override;
  Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& EditorCMD) override;
  Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& EditorCMD) override;

 private:
  void HideHyperlinks();
  // The character at column C of the caret's line; #0 outside it.
  Char CharAt(Integer C);
  bool WithinElementOpenOrEntity();
  void Run(TxEditorCommand Command);

  TxEditor& _Editor;
  const Ref<IxXMLCodeCompletion> _XMLCodeCompletion;
};
