// The tools TxEditor installs for its document's kind: the line colouring,
// the interpreters and the mover, and the recolouring that keeps the line
// records' scanner states, nesting deltas and panic flags current.
#include <algorithm>
#include <vector>

#include "Coloring/LineColorings_y.h"
#include "Coloring/Syntax/GrammarLineColoring_y.h"
#include "Coloring/Syntax/Grammars_y.h"
#include "Coloring/XMLLineColoring_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Editor/EditorCMDInterpreterED_xT.h"
#include "Editor/EditorPrivate_xT.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/Exceptions_y.h"
#include "System/WorkerPool_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"

namespace {

// A line of this many characters or more is a panic line: the scanner
// gives up on it.
constexpr Integer EditorToolsPanicLength = 10'000'000;
// The message an editor posts to itself for the next step of its pending
// scan.
constexpr UINT EditorToolsScanStepMessage = 0x0400 + 124;

Ref<IySyntax> EditorToolsGrammar(StringView Name) {
  if (Ref<IySyntax> Syntax = BuiltInSyntax(Name)) return Syntax;
  throw CyShouldNeverHappenException();
}

TxEditor::TxInterpreterFactory& DefaultInterpreterFactory() {
  static TxEditor::TxInterpreterFactory Factory;
  return Factory;
}

TxEditor::TxSmartCompletionFactory& DefaultSmartCompletionFactory() {
  static TxEditor::TxSmartCompletionFactory Factory;
  return Factory;
}

TxEditor::TxXMLRefactoryFactory& XMLRefactoryFactory() {
  static TxEditor::TxXMLRefactoryFactory Factory;
  return Factory;
}

Ref<IySyntaxPreloadManager>& DefaultSyntaxPreloadManager() {
  static Ref<IySyntaxPreloadManager> Manager;
  return Manager;
}

TxEditor::TxEditorGoneHook& EditorGoneHook() {
  static TxEditor::TxEditorGoneHook Hook;
  return Hook;
}

}  // namespace

void TxEditor::SetEditorGoneHook(TxEditorGoneHook Hook) { EditorGoneHook() = std::move(Hook); }

const TxEditor::TxEditorGoneHook& TxEditor::GetEditorGoneHook() { return EditorGoneHook(); }

namespace {
TxEditor::TxEditorPopupMenuHook& DefaultPopupMenuHook() {
  static TxEditor::TxEditorPopupMenuHook Hook;
  return Hook;
}
}  // namespace

void TxEditor::SetDefaultPopupMenu(TxEditorPopupMenuHook Hook) { DefaultPopupMenuHook() = std::move(Hook); }

const TxEditor::TxEditorPopupMenuHook& TxEditor::GetDefaultPopupMenu() { return DefaultPopupMenuHook(); }

void TxEditor::SetDefaultInterpreterFactory(TxInterpreterFactory Factory) {
  DefaultInterpreterFactory() = std::move(Factory);
}

const TxEditor::TxInterpreterFactory& TxEditor::GetDefaultInterpreterFactory() { return DefaultInterpreterFactory(); }

void TxEditor::SetDefaultSmartCompletionFactory(TxSmartCompletionFactory Factory) {
  DefaultSmartCompletionFactory() = std::move(Factory);
}

void TxEditor::SetXMLRefactoryFactory(TxXMLRefactoryFactory Factory) { XMLRefactoryFactory() = std::move(Factory); }

Ref<IxXMLRefactory> TxEditor::getXMLRefactory() {
  const TxXMLRefactoryFactory& Factory = XMLRefactoryFactory();
  return Factory ? Factory(*this) : nullptr;
}

void TxEditor::SetDefaultSyntaxPreloadManager(Ref<IySyntaxPreloadManager> Manager) {
  DefaultSyntaxPreloadManager() = std::move(Manager);
}

Ref<IySyntaxPreloadManager> EditorSyntaxPreloadManager(const TxEditor& Editor) {
  return Editor.SyntaxPreloadManager ? Editor.SyntaxPreloadManager : DefaultSyntaxPreloadManager();
}

Ref<IyLineColoring> TxEditor::CreateLineColoring(const TxFiletypeTools& Tools) {
  const Ref<IxTextItems> Items = _Private->_MarkupDocument->getTextList()->getTextItems();
  switch (Tools.LineColoring) {
    case TxLineColoringKind::lcText:
      // Without colours of its own, the editor's text follows the scheme
      // in use.
      return New<CyTextLineColoring>(_Private->_EditorColoring, Items,
                                     !(_Private->_HighlightingOptions & hoHighlightText));
    case TxLineColoringKind::lcDTD:
      return New<CyDTDLineColoring>(Items);
    case TxLineColoringKind::lcJSON:
      return New<CyJSONLineColoring>(Items);
    case TxLineColoringKind::lcXML:
      return New<CyXMLLineColoring>(Items, _Private->_MarkupDocument->getFiletype());
    case TxLineColoringKind::lcXPath:
      return New<CyXPathLineColoring>(Items);
    case TxLineColoringKind::lcGrammar:
      return New<CyGrammarLineColoring>(EditorToolsGrammar(Tools.Grammar), Items);
  }
  throw CyShouldNeverHappenException();
}

void TxEditor::InstallTools() {
  const Ref<IyFiletype> F = _Private->_MarkupDocument->getFiletype();
  const TyFiletypeID ID = _Private->_MarkupDocument->getIsBinary() ? idBinary : getFiletypeID();
  if (static_cast<unsigned>(ID) > static_cast<unsigned>(idXML)) throw CyShouldNeverHappenException();
  const String URL = F && F->getURL() ? F->getURL()->getToStr() : String();
  const TxFiletypeTools Tools =
      ChooseFiletypeTools(ID, F ? F->getMIME() : String(), URL, (_Private->_XMLCompletionOptions & 1u) != 0);
  // Every object is made before any is replaced, so a failure leaves the
  // old tools in place.
  const Ref<IyLineColoring> LineColoring = CreateLineColoring(Tools);
  // Every switch makes new interpreters: no completion state survives it.
  const TxInterpreterFactory& Factory = InterpreterFactory ? InterpreterFactory : GetDefaultInterpreterFactory();
  auto Make = [this, &Tools, &Factory](TxCompletionKind Kind, bool AutoCompletion) -> Ref<IxEditorCMDInterpreter> {
    if (Kind != TxCompletionKind::ckNone && Factory)
      if (Ref<IxEditorCMDInterpreter> I = Factory(*this, Kind, AutoCompletion, Tools.Grammar)) return I;
    return New<TxEditorCMDInterpreterNIL>();
  };
  const Ref<IxEditorCMDInterpreter> AC = Make(Tools.AutoCompletion, true);
  const Ref<IxEditorCMDInterpreter> CC = Make(Tools.CodeCompletion, false);
  Ref<IxEditorCMDInterpreter> ED;
  if (Factory) ED = Factory(*this, TxCompletionKind::ckNone, false, u"");
  if (!ED) ED = New<TxEditorCMDInterpreterED>(*this);
  const Ref<IxMover> Mover = MakeMover(Tools.BinaryMover);
  Ref<IxXMLSmartCompletion> Smart;
  if (Tools.SmartCompletion && DefaultSmartCompletionFactory()) Smart = DefaultSmartCompletionFactory()(*this);
  _Private->_FiletypeTools = Tools;
  _Private->_LineColoring = LineColoring;
  _Private->_EditorCMDInterpreterAC = AC;
  _Private->_EditorCMDInterpreterCC = CC;
  _Private->_EditorCMDInterpreterED = ED;
  _Private->_Mover = Mover;
  setXMLSmartCompletion(Smart);
  _Private->_WrapInfoCache->Clear();
  UpdateNonVisualHighlighter();
  if (_Private->_Window) InvalidateRect(static_cast<HWND>(_Private->_Window), nullptr, 0);
}

// True when the loaded runs cover lines 1 .. Count one after the other and
// each run's units (its lines' with their terminators) stay below the panic
// length, so that no line of them is long enough to panic.
static bool LoadedLinesAllShort(const Ref<IxTextItems>& Items, Integer Count) {
  TyLoadedRun Run;
  Int64 Line = 1;
  while (Line <= Count) {
    if (!Items->FindLoadedRun(static_cast<Integer>(Line), Run) || Run.FirstLine != Line) return false;
    if (Run.End - Run.Begin >= EditorToolsPanicLength) return false;
    Line = Run.LastLine + 1;
  }
  return true;
}

void TxEditor::UpdateNonVisualHighlighter() {
  const Ref<IxTextList>& T = _Private->_TextListRW;
  const Integer Count = static_cast<Integer>(T->getCount());
  // Without wrapping every shown line is one row, so the rows and the
  // panic marks are one pass over the records, shared by the workers;
  // wrapping measures each line on the canvas (main thread only).
  const bool Wrapped = (_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) && _Canvas;
  const bool Rows = _Private->_UpdatingTextOptions == 0 && Count > 0;
  Integer Panic = 0;
  if (Wrapped || !Rows) {
    CalcAllRowCount(true, true);
    for (Integer L = 1; L <= Count; ++L) {
      const PxItem Item = T->getItems(L);
      Item->Panic = Item->TextUTF16.Count >= EditorToolsPanicLength ? 1 : 0;
      Panic += Item->Panic;
    }
  } else {
    const Int64 Anchor = std::clamp<Int64>(T->getAnchorLine(), 1, Count);
    const Ref<IxTextItems> Items = T->getTextItems();
    struct TyPart {
      Int64 Above = 0, Total = 0;
      Integer Panic = 0;
    };
    // Right after a load every record is one row without a panic mark:
    // when the load's runs still cover every line and none of them holds
    // units enough for a line to panic, the sums are known without a pass
    // over millions of records before the first paint.
    const bool AsLoaded = _Private->_RecordsAsLoaded && LoadedLinesAllShort(Items, Count);
    const Int64 Parts = AsLoaded ? 1 : std::max<Int64>(1, std::min<Int64>(ParallelWorkerCount(), Count / 65536 + 1));
    std::vector<TyPart> Sums(static_cast<size_t>(Parts));
    if (AsLoaded) Sums[0] = TyPart{Anchor - 1, Count, 0};
    else
      RunParallel(Parts, [&](Int64 I) {
        const Integer First = static_cast<Integer>(1 + Count * I / Parts);
        const Integer Last = static_cast<Integer>(Count * (I + 1) / Parts);
        TyPart Sum;
        for (Integer L = First; L <= Last; ++L) {
          const PxItem Item = Items->getItems(L);
          // A line folding hides keeps its 0 rows.
          if (Item->RowCount > 1) Item->RowCount = 1;
          if (L < Anchor) Sum.Above += Item->RowCount;
          Sum.Total += Item->RowCount;
          const uint8_t P = Item->TextUTF16.Count >= EditorToolsPanicLength ? 1 : 0;
          if (Item->Panic != P) Item->Panic = P;
          Sum.Panic += P;
        }
        Sums[static_cast<size_t>(I)] = Sum;
      });
    Int64 Above = 0, Total = 0;
    for (const TyPart& Sum : Sums) {
      Above += Sum.Above;
      Total += Sum.Total;
      Panic += Sum.Panic;
    }
    T->setAnchorLine(Anchor);
    T->setAnchorRowCount(Above);
    T->setTotalRowCount(Total);
  }
  Int64 TotalDelta = 0;
  const Ref<IxTextItems> Items = T->getTextItems();
  // The XML colouring's states are the store's scanner states: a large
  // document leaves them to the store's mark, scanned as far as the readers
  // need and in steps after the first paint, so that the first screen does
  // not wait for the whole text. The total delta is summed at the end.
  // States the store holds up to its mark are kept: a text scanned while it
  // loaded (a preload of the command line) is current at once, its total
  // summed from its nesting sums. Another colouring writes states of its
  // own into the records, which must not pass for the scanner's.
  Items->setStateFill(CyXMLParserParallel::StateFill());
  const bool XML = _Private->_FiletypeTools.LineColoring == TxLineColoringKind::lcXML;
  if (!XML) Items->LowerScannedLine(1);
  auto* Store = dynamic_cast<TxTextItems*>(Items.get());
  const bool Current = XML && Store && Count > 0 && Items->getScannedLine() >= Count;
  _Private->_ScanPending = XML && !Current && Count > DeferScanLines;
  if (Current) TotalDelta = Store->TotalDeltaOfScannedText();
  else if (!_Private->_ScanPending) _Private->_LineColoring->UpdateAllLines__PARALLEL__(TotalDelta);
  T->setTotalDelta(static_cast<Integer>(TotalDelta));
  T->setTotalPanic(Panic);
  if (OnTextCG) OnTextCG(this, 1, Count);
}

void TxEditor::EnsureScanned(Integer UpTo) {
  if (!_Private->_ScanPending) return;
  const Ref<IxTextItems> Items = getTextItems();
  const Integer Count = static_cast<Integer>(Items->getCount());
  UpTo = std::min(UpTo, Count);
  if (UpTo > Items->getScannedLine()) Items->ScanStatesUpTo(UpTo, New<TxXMLParser>());
  if (Items->getScannedLine() >= Count) FinishPendingScan();
}

void TxEditor::FinishPendingScan() {
  _Private->_ScanPending = false;
  const Ref<IxTextList>& T = _Private->_TextListRW;
  const Ref<IxTextItems> Items = T->getTextItems();
  const Int64 Count = T->getCount();
  // The sum over millions of records is shared by the workers; the parts
  // add up with the whole sum's 32-bit wrap.
  const Int64 Parts = std::max<Int64>(1, std::min<Int64>(ParallelWorkerCount(), Count / 8192 + 1));
  std::vector<uint32_t> Sums(static_cast<size_t>(Parts), 0);
  RunParallel(Parts, [&](Int64 I) {
    const Integer First = static_cast<Integer>(1 + Count * I / Parts);
    const Integer Last = static_cast<Integer>(Count * (I + 1) / Parts);
    if (First <= Last) Sums[static_cast<size_t>(I)] = static_cast<uint32_t>(Items->CalcDelta(First, Last));
  });
  uint32_t Total = 0;
  for (const uint32_t S : Sums) Total += S;
  T->setTotalDelta(static_cast<Integer>(Total));
}

bool TxEditor::ContinuePendingScan() {
  if (!_Private->_ScanPending) return false;
  const Int64 Next = Int64(getTextItems()->getScannedLine()) + std::max<Integer>(1, ScanStepLines);
  EnsureScanned(static_cast<Integer>(std::min<Int64>(Next, getTextItems()->getCount())));
  return _Private->_ScanPending;
}

void TxEditor::PostScanStep() {
  if (!_Private->_ScanPending || _Private->_ScanStepPosted || !HandleAllocated()) return;
  _Private->_ScanStepPosted = PostMessageW(Handle(), EditorToolsScanStepMessage, 0, 0);
}

void TxEditor::WMScanStep() {
  _Private->_ScanStepPosted = false;
  if (ContinuePendingScan()) PostScanStep();
}

bool TxEditor::UpdateNonVisualHighlighter(Integer LMin, Integer LMax, Integer& ActualLMin, Integer& ActualLMax) {
  if (_Private->_UpdateXMLHighlighter > 0) return false;
  const Ref<IxTextList>& T = _Private->_TextListRW;
  const Integer Count = static_cast<Integer>(T->getCount());
  LMin = std::max<Integer>(LMin, 1);
  LMax = std::min<Integer>(LMax, Count);
  // While the scan is pending the rescan starts from a current state (line
  // LMin's text changed: its start state comes from the line before) and
  // goes no further than the states that were current before the edit.
  Integer Current = Count;
  if (_Private->_ScanPending) {
    getTextItems()->LowerScannedLine(LMin);
    EnsureScanned(LMin);
    if (_Private->_ScanPending)
      Current = static_cast<Integer>(std::clamp<Int64>(
          Int64(_Private->_ScanHeldMark) + (Int64(Count) - _Private->_ScanHeldCount), Int64(LMax), Int64(Count)));
  }
  // The changed lines are one pass over their records: without wrapping
  // their rows are set in it (a shown line is one row), and a change of
  // every line sums the panic marks afresh instead of first summing the
  // old ones over the whole text.
  const bool Wrap = (_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) != 0;
  const bool EveryLine = LMin == 1 && LMax == Count;
  Integer TotalDelta = T->getTotalDelta(), TotalPanic = EveryLine ? 0 : T->getTotalPanic();
  const Int64 Anchor = T->getAnchorLine();
  Int64 RowChange = 0, RowChangeAbove = 0;
  Int64 StackG = LMin <= Count ? T->getItems(LMin)->StackG : _Private->_LineColoring->getStartStackG();
  Int64 StackS = LMin <= Count ? T->getItems(LMin)->StackS : _Private->_LineColoring->getStartStackS();
  // The records are contiguous: one checked look-up gives them all (the
  // scan changes no line count).
  const PxItem Records = Count > 0 ? T->getItems(1) : nullptr;
  auto Scan = [&](Integer L, bool NewText) {
    const PxItem Item = Records + (L - 1);
    Item->StackG = StackG;
    Item->StackS = StackS;
    TotalDelta -= Item->Delta;
    _Private->_LineColoring->ScanUntilEndOfLine(Item, L == Count, StackG, StackS);
    TotalDelta += Item->Delta;
    if (NewText) {
      if (!EveryLine) TotalPanic -= Item->Panic;
      Item->Panic = Item->TextUTF16.Count >= EditorToolsPanicLength ? 1 : 0;
      TotalPanic += Item->Panic;
      // A line folding hides keeps its 0 rows.
      if (!Wrap && Item->RowCount > 1) {
        const Int64 Change = 1 - Item->RowCount;
        Item->RowCount = 1;
        RowChange += Change;
        if (L < Anchor) RowChangeAbove += Change;
      }
    }
  };
  for (Integer L = LMin; L <= LMax; ++L) Scan(L, true);
  if (Wrap) {
    CalcRowCount__1__ONLY_WRAP__(LMin, LMax);
  } else if (RowChange != 0) {
    T->setAnchorRowCount(T->getAnchorRowCount() + RowChangeAbove);
    T->setTotalRowCount(T->getTotalRowCount() + RowChange);
  }
  ActualLMin = LMin;
  ActualLMax = Count;
  for (Integer L = LMax + 1; L <= Count; ++L) {
    const PxItem Item = Records + (L - 1);
    if (L > Current || (Item->StackG == StackG && Item->StackS == StackS)) {
      ActualLMax = L - 1;
      break;
    }
    Scan(L, false);
  }
  T->setTotalDelta(TotalDelta);
  T->setTotalPanic(TotalPanic);
  // The records' states are the XML scanner's states of a document only
  // for the XML colouring; other colourings' states must not pass for
  // scanned.
  const Ref<IxTextItems> Items = T->getTextItems();
  if (_Private->_FiletypeTools.LineColoring != TxLineColoringKind::lcXML) Items->LowerScannedLine(LMin);
  else if (Items->getScannedLine() >= LMin - 1) Items->RaiseScannedLine(ActualLMax);
  // A rescan that stopped at an unchanged start state leaves the states
  // after it as they were before the edit (the hold of BeforeTextEvent):
  // the mark goes back up to where it was, moved by the change of the
  // line count, so the next walk down does not scan the rest again.
  Items->ResumeScannedLine(LMax, ActualLMax);
  CalcRowCount__2__NEVER__(LMax + 1, ActualLMax);
  if (OnTextCG) OnTextCG(this, ActualLMin, ActualLMax);
  return true;
}
