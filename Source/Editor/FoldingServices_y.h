// The editor's folding service (see FoldingService_y.h for the model).
//
// Foldable line L (not the last line): with d = Delta - DeltaMin of L, d 0
// is not foldable, d 1 is unless the next line starts inside character data
// (the element's text continues there), larger d always is. Its fold ends
// on the first later line E (before the last line) where the running depth
// plus DeltaMin of E drops below 1; otherwise on the last line, "not found".
// The leftover of a closing line starts where the structure tokens of that
// line first close the fold's depth.
//
// Records may change under a fold without unfolding it (a smart indent or
// a refactoring of hidden lines; lines may even come and go): every read of
// a fold clamps its end and leftover to the present text, a line still
// marked folded can always be unfolded, and lines that are already visible
// add no rows when a fold opens.
//
// The fold commands work for XML documents only; the gutter's toggle on any
// line. Main thread only.
#pragma once

#include "Editor/FoldingService_y.h"
#include "XMLFront/XMLFront_y.h"

class TxEditor;

// The text folded line L shows after " ... ": the stored leftover of its
// fold's last line, clamped to that line's present text ("" for none and
// for a line that is not folded).
String FoldedLeftoverText(TxEditor& Editor, Integer L);

class CyFoldingService final : public CyObject, public virtual IyFoldingService {
 public:
  explicit CyFoldingService(TxEditor& Editor) : _Editor(Editor) {}

  void Execute(TyFoldingOperation Operation, TyFoldingSelection Selection,
               const Ref<IxMarkupPoint>& MarkupPoint) override;
  void Stop() override { Execute(TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll, nullptr); }
  void FoldLine(Integer L) override;
  void UnfoldLine(Integer L) override;
  void ToggleLine(Integer L) override;
  void MoveSelectionOutOfFoldedLines() override;
  void UnfoldLinesContainingSelection(bool DuringEdit) override;
  Integer GetFoldEnd(Integer L) override;
  bool GetFoldLeftover(Integer L, String& Leftover) override;
  bool GetFoldCurrent(const Ref<IyFastIntegerClub>& FoldLines, bool MustBeUnfolded, Integer& FoldCurrentBegin,
                      Integer& FoldCurrentEnd) override;
  Ref<IyFastIntegerClub> GetFoldLines(const Ref<IxMarkupPoint>& MarkupPoint) override;
  void Update() override;
  bool getCanExecute(TyFoldingOperation Operation, TyFoldingSelection Selection,
                     const Ref<IxMarkupPoint>& MarkupPoint) override;
  void LinesReplaced(Integer LMin, Integer OldLMax, Integer NewLMax) override;
  bool getLineIsFoldable(Integer L) override;
  bool getLineIsFolded(Integer L) override;
  bool getLineIsVisible(Integer L) override;

 private:
  struct TyFoldEnd {
    Integer End;    // the closing line, or the last line
    Integer Depth;  // the nesting depth at the start of End
    bool Found;
  };
  TyFoldEnd SearchFoldEnd(Integer L);
  // Where the leftover of closing line E begins (1-based), the fold's depth
  // being Depth at its start; 0 when no token closes it.
  Integer LeftoverPosition(Integer E, Integer Depth);
  Integer LineCount();
  PxItem Item(Integer L);
  void UnfoldLineNoUpdate(Integer L);
  // Hides line I (0 rows) or shows it (its own rows), keeping the text
  // list's totals; true when that changed anything.
  bool SetHidden(Integer I, bool Hidden);
  Ref<IyXMLFront> Front();

  TxEditor& _Editor;
  Ref<IxXMLParser> _FrontParser;
  Ref<IyXMLFront> _Front;
};
