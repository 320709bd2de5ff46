// The editing interpreter: maps the keys and characters that no completion
// interpreter claimed to editing commands, and carries out the commands of
// loading and saving, caret, selection, scrolling, the clipboard, deleting,
// typing, undo and redo, indentation, bookmarks and the Ctrl hyperlinks.
//
// Every command but cmdNone, cmdUnknown and the two hyperlink commands runs
// inside a block update of the canvas and the caret; every command that is
// no scroll command then brings the caret into view. The interpreter keeps
// no state: overwrite, the ghost column of vertical moves and the hyperlink
// mode belong to the editor. Main thread only.
#pragma once

#include <functional>

#include "Editor/EditorCMD_xT.h"
#include "Text/Markup_xI.h"

class TxEditor;

class TxEditorCMDInterpreterED final : public TxObject, public virtual IxEditorCMDInterpreter {
 public:
  explicit TxEditorCMDInterpreterED(TxEditor& Editor) : _Editor(Editor) {}
  Ref<IxEditorCMD> MapKeyDown(uint16_t CharCode, TxShiftState Keys) override;
  Ref<IxEditorCMD> MapKeyUp(uint16_t CharCode, TxShiftState Keys) override;
  Ref<IxEditorCMD> MapKeyPress(Char Ch, TxShiftState Keys) override;
  Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& EditorCMD) override;
  Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& EditorCMD) override { return EditorCMD; }

 private:
  void ExecStep(const Ref<IxEditorCMD>& C);
  void ExecScroll(const Ref<IxEditorCMD>& C);
  void ExecEdit(const Ref<IxEditorCMD>& C);
  void MoveVertically(Int64 Rows, bool Select);
  void MoveFirstVisibleRow(Int64 Rows);
  void MoveSelectionWithScroll(const Ref<IxEditorCMD>& C);
  // Before, the replacement of the selection, and After (when asked).
  void ReplaceSelection(StringView Text, bool Smart, bool After = true);
  void Delete(Integer Direction);
  void DeleteLines(const Ref<IxMarkupPoint>& First, const Ref<IxMarkupPoint>& Last);
  void ChangeIndent(bool Increase);
  void SetHyperlinksVisible(bool Visible);

  TxEditor& _Editor;
};

// The window of the application that Ctrl+Alt+N resizes to 884 × 728 pixels
// (left and top kept): the main window fills it; nil does nothing.
void SetEditorMainWindowResizer(std::function<void(Integer Width, Integer Height)> Resizer);
