// Folding of XML elements in the editor: the questions and commands of the
// folding service and the painter of a folded line's marker text.
//
// A line that opens an element closing on a later line can be folded: the
// lines after it up to and including the closing line are hidden (row count
// 0) and the folded line shows, after its own text, a framed " ... " and the
// rest of the closing line (the leftover). The fold structure comes from the
// nesting counts the line colouring keeps per line (Delta, DeltaMin) and the
// scanner's start state of the next line. Lines count from 1.
//
// A fold lives in the line records only: the folded line keeps the number
// of lines it hides (FoldCount) and where its leftover begins in the last of
// them (FoldLeftover, a position, so that the text of that line may change
// under a fold without leaving anything dangling); the hidden lines have
// row count 0. Folding changes no text and takes no part in undo.
#pragma once

#include "Collections/Fast/FastClub_y.h"
#include "Markup/MarkupDocument_xI.h"

enum class TyFoldingOperation : uint8_t { foFoldDeep, foUnfoldDeep };
enum class TyFoldingSelection : uint8_t { fsAll, fsCurrent };

struct IyFoldingService : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{79B88825-301B-42DF-941A-547BCEA5C141}");
  // The fold commands of XML documents at the point (nil for fsAll):
  // nothing unless getCanExecute agrees. Fold all keeps the root element's
  // line open and folds everything else, nested blocks included; unfold
  // all opens every fold; fold and unfold current act on the innermost
  // foldable element around the point and every element inside it.
  virtual void Execute(TyFoldingOperation Operation, TyFoldingSelection Selection,
                       const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  // Unfold all (where the commands can execute).
  virtual void Stop() = 0;
  // Nothing for a line that is not foldable, or already folded (fold) or
  // not folded (unfold). Unfolding keeps inner folded blocks hidden.
  virtual void FoldLine(Integer L) = 0;
  virtual void UnfoldLine(Integer L) = 0;
  virtual void ToggleLine(Integer L) = 0;
  // Moves each selection end on a hidden line to the end of the nearest
  // visible line above.
  virtual void MoveSelectionOutOfFoldedLines() = 0;
  // Unfolds the folds that hide a selection end; DuringEdit: also the fold
  // of a folded line a selection end stands on (typing there unfolds it, a
  // caret move onto it does not).
  virtual void UnfoldLinesContainingSelection(bool DuringEdit) = 0;
  // The closing line of a foldable line's fold (the last line when its
  // element never closes); -1 for other lines.
  virtual Integer GetFoldEnd(Integer L) = 0;
  // The text shown after " ... " for a foldable line whose closing line was
  // found before the last line; false (and Leftover empty) otherwise.
  virtual bool GetFoldLeftover(Integer L, String& Leftover) = 0;
  // The innermost line of FoldLines (head lines, ascending) that is
  // foldable and, with MustBeUnfolded, not folded; its fold end.
  virtual bool GetFoldCurrent(const Ref<IyFastIntegerClub>& FoldLines, bool MustBeUnfolded, Integer& FoldCurrentBegin,
                              Integer& FoldCurrentEnd) = 0;
  // The head lines of the XML node at the point and of its ancestors.
  virtual Ref<IyFastIntegerClub> GetFoldLines(const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  // Caret, scroll bars and a repaint after a change of the folds.
  virtual void Update() = 0;
  virtual bool getCanExecute(TyFoldingOperation Operation, TyFoldingSelection Selection,
                             const Ref<IxMarkupPoint>& MarkupPoint) = 0;
  // After an edit replaced lines LMin .. OldLMax by LMin .. NewLMax without
  // opening the folds around it: the folds holding LMin grow or shrink with
  // the line count, lines inside a fold are hidden and lines no fold holds
  // any more are shown, so that no line stays hidden for good.
  virtual void LinesReplaced(Integer LMin, Integer OldLMax, Integer NewLMax) = 0;
  virtual bool getLineIsFoldable(Integer L) = 0;
  virtual bool getLineIsFolded(Integer L) = 0;
  virtual bool getLineIsVisible(Integer L) = 0;
};
Y_REGISTER_INTERFACE(IyFoldingService);

struct IyFoldingPainter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9FF6718A-0419-4FA7-837D-2684A46B553A}");
  // Paints the marker text of folded line L from canvas X, its boxes ending
  // at Y1 (Y0 is the line's top); nothing for a line that is not folded.
  virtual void Paint(Integer L, Integer Y0, Integer Y1, Integer X) = 0;
};
Y_REGISTER_INTERFACE(IyFoldingPainter);
