#include "Editor/EditorSearch_xT.h"

#include <algorithm>
#include <functional>

#include "Editor/EditorPrivate_xT.h"
#include "System/CaseTables_y.h"
#include "System/CharScan_y.h"
#include "System/PCRE2Searcher_y.h"
#include "System/RegExprReplacer_y.h"
#include "System/TextReplacer_y.h"
#include "Text/E2U_y.h"
#include "TextBuffer/TextList_xT.h"

namespace {

using BU = TxEditorBlockUpdate;

String UnescapeWhitespace(StringView Escaped, StringView NL) { return CyE2UWhitespace::Unescape(Escaped, NL); }

// The number of "\n" in a search text: the lines its matches span.
Integer SearchTextLineCount(StringView SearchWhat) {
  Integer N = 0;
  for (size_t I = 0; I + 1 < SearchWhat.size(); ++I)
    if (SearchWhat[I] == u'\\' && SearchWhat[I + 1] == u'n') ++N;
  return N;
}

// Closes a block update of the editor at the end of a scope, also when an
// exception passes (then a failing close is dropped: the first error is
// the one to report).
class TySearchBlockUpdate {
 public:
  TySearchBlockUpdate(TxEditor& Editor, TxEditorBlockUpdates Updates) : _Editor(Editor), _Updates(Updates) {
    _Editor.BeginBlockUpdate(_Updates, u"");
  }
  ~TySearchBlockUpdate() noexcept(false) {
    if (std::uncaught_exceptions() == 0) {
      _Editor.EndBlockUpdate(_Updates);
      return;
    }
    try {
      _Editor.EndBlockUpdate(_Updates);
    } catch (...) {
      // An exception is under way: it is the one that passes on.
    }
  }
  TySearchBlockUpdate(const TySearchBlockUpdate&) = delete;
  TySearchBlockUpdate& operator=(const TySearchBlockUpdate&) = delete;

 private:
  TxEditor& _Editor;
  TxEditorBlockUpdates _Updates;
};

}  // namespace

// --- Search over the lines ------------------------------------------------

void TxEuroSearcher40::CreateSearcher(StringView SearchWhat, TxSearchOptions Options) {
  const bool CaseSensitive = Options & soCaseSensitive;
  const String NL = _Editor->getNL();
  _Block.clear();
  if (Options & soRegExpr) _Searcher = New<CyRegExprSearcher>(SearchWhat, CaseSensitive, NL);
  else
    _Searcher = New<CyTextSearcher>(SearchWhat, CaseSensitive, NL, (Options & soWholeWord) != 0, &UnescapeWhitespace);
  _SearcherLineCount = SearchTextLineCount(SearchWhat);
  // Taken once per search: the scans read every line through it.
  _Items = _Editor->getTextItems();
  _Unit1 = _Unit2 = 0;
  const auto* PCRE2 = dynamic_cast<const CyPCRE2Searcher*>(_Searcher.get());
  if (_SearcherLineCount == 0 && PCRE2 && PCRE2->getCode()) {
    _Unit1 = PCRE2->getCode()->FirstUnit1();
    _Unit2 = PCRE2->getCode()->FirstUnit2();
  }
}

Integer TxEuroSearcher40::NextCandidateLine(Integer From, Integer To) {
  if (!_Unit1 || From > To) return From;
  // The records lie in one array: line L is Base[L - 1].
  const PxItem Base = _Items->getItems(From) - (From - 1);
  for (Integer L = From; L <= To;) {
    // Lines still as loaded: their units are scanned in place, the records
    // read only at the ends and to name the line of a hit.
    TyLoadedRun Run;
    if (_Items->FindLoadedRun(L, Run)) {
      const Integer K = static_cast<Integer>(std::min<Int64>(Run.LastLine, To));
      const Char* Begin = L == Run.FirstLine ? Run.Begin : Base[L - 1].TextUTF16.P;
      const Char* End = K == Run.LastLine ? Run.End : Base[K - 1].TextUTF16.P + Base[K - 1].TextUTF16.Count;
      const Int64 At = CharScan::FindEitherChar(Begin, 0, End - Begin, _Unit1, _Unit2);
      if (At < 0) {
        L = K + 1;
        continue;
      }
      // The first line that ends after the unit (a unit in a terminator gap
      // names the next line, which its own scan then rejects).
      const Char* Hit = Begin + At;
      Integer Lo = L, Hi = K;
      while (Lo < Hi) {
        const Integer Mid = Lo + (Hi - Lo) / 2;
        const TyTextUTF16& T = Base[Mid - 1].TextUTF16;
        if (T.P + T.Count > Hit) Hi = Mid;
        else Lo = Mid + 1;
      }
      return Lo;
    }
    const TyTextUTF16& First = Base[L - 1].TextUTF16;
    if (!First.P) {
      ++L;
      continue;
    }
    // The run: the following lines of the same block, each starting right
    // after the previous one's terminator (one or two units: all within the
    // block, so the scan may read them).
    const Char* End = First.P + First.Count;
    Integer K = L;
    if (First.Block) {
      for (; K < To; ++K) {
        const TyTextUTF16& Next = Base[K].TextUTF16;
        if (Next.Block != First.Block || Next.P <= End || Next.P - End > 2) break;
        End = Next.P + Next.Count;
      }
    }
    const Int64 At = CharScan::FindEitherChar(First.P, 0, End - First.P, _Unit1, _Unit2);
    if (At < 0) {
      L = K + 1;
      continue;
    }
    // The line holding the unit (a unit in a terminator gap names the next
    // line, which its own scan then rejects).
    const Char* Hit = First.P + At;
    while (L < K && Hit >= Base[L - 1].TextUTF16.P + Base[L - 1].TextUTF16.Count) ++L;
    return L;
  }
  return To + 1;
}

Integer TxEuroSearcher40::LineCount() { return static_cast<Integer>(_Items->getCount()); }

bool TxEuroSearcher40::ScanBlock(Integer L, Int64& Offset, Int64& Count) {
  const Ref<IxTextItems>& Items = _Items;
  const TyTextUTF16& First = Items->getItems(L)->TextUTF16;
  if (_Searcher->SearchPartial(First.getAsText(), First.Count) == smNoMatch) return false;
  if (L + _SearcherLineCount > LineCount()) return false;
  const String NL = _Editor->getNL();
  _Block.clear();
  for (Integer I = L; I <= L + _SearcherLineCount; ++I) {
    if (I > L) _Block += NL;
    const TyTextUTF16& T = Items->getItems(I)->TextUTF16;
    _Block.append(T.getAsText(), static_cast<size_t>(T.Count));
  }
  return _Searcher->SearchWithOffset(_Block.data(), static_cast<Int64>(_Block.size()), 0, Offset, Count);
}

void TxEuroSearcher40::CarryEnd(Integer L, Int64 Offset, Int64 Count, TyHit& Hit) {
  Hit.Line = L;
  Hit.Offset = static_cast<Integer>(Offset);
  Hit.EndLine = L;
  Int64 End = Offset + Count;
  if (_SearcherLineCount > 0) {
    const Ref<IxTextItems>& Items = _Items;
    const Int64 NLCount = static_cast<Int64>(_Editor->getNL().size());
    const Integer Last = LineCount();
    // An end past this line's characters and newline lies on a later line.
    for (Int64 Span;
         Hit.EndLine < Last && End + 1 > (Span = Items->getItems(Hit.EndLine)->TextUTF16.Count + NLCount);) {
      End -= Span;
      ++Hit.EndLine;
    }
  }
  Hit.EndOffset = static_cast<Integer>(End);
}

bool TxEuroSearcher40::ScanForward(Integer L, Integer Offset, TyHit& Hit) {
  Int64 MOffset = -1, MCount = -1;
  if (_SearcherLineCount > 0) {
    if (!ScanBlock(L, MOffset, MCount) || MOffset < Offset) return false;
    CarryEnd(L, MOffset, MCount, Hit);
    return true;
  }
  const TyTextUTF16& T = _Items->getItems(L)->TextUTF16;
  for (Int64 From = 0; _Searcher->SearchWithOffset(T.getAsText(), T.Count, From, MOffset, MCount);) {
    if (MOffset >= Offset) {
      CarryEnd(L, MOffset, MCount, Hit);
      return true;
    }
    // An empty match is stepped past: the next attempt never starts where
    // this one did.
    From = MOffset + (MCount > 0 ? MCount : 1);
  }
  return false;
}

bool TxEuroSearcher40::ScanBackward(Integer L, Integer Limit, TyHit& Hit) {
  Int64 MOffset = -1, MCount = -1;
  if (_SearcherLineCount > 0) {
    if (!ScanBlock(L, MOffset, MCount) || MOffset >= Limit) return false;
    CarryEnd(L, MOffset, MCount, Hit);
    return true;
  }
  const TyTextUTF16& T = _Items->getItems(L)->TextUTF16;
  Int64 KeptOffset = -1, KeptCount = -1;
  for (Int64 From = 0; _Searcher->SearchWithOffset(T.getAsText(), T.Count, From, MOffset, MCount);) {
    if (MOffset >= Limit) break;
    KeptOffset = MOffset;
    KeptCount = MCount;
    From = MOffset + (MCount > 0 ? MCount : 1);
  }
  if (KeptOffset < 0) return false;
  CarryEnd(L, KeptOffset, KeptCount, Hit);
  return true;
}

bool TxEuroSearcher40::Search(Integer LineMin, Integer LineposMin, Integer LineMax, Integer LineposMax,
                              StringView SearchWhat, TxSearchOptions Options, Integer& NewLineMin,
                              Integer& NewLineposMin, Integer& NewLineMax, Integer& NewLineposMax,
                              bool& WrappedAround) {
  NewLineMin = NewLineposMin = NewLineMax = NewLineposMax = -1;
  WrappedAround = false;
  CreateSearcher(SearchWhat, Options);
  const Integer Last = LineCount();
  const bool Wrap = Options & soWrapAround;
  auto LineEnd = [&](Integer L) { return _Items->getItems(L)->TextUTF16.Count; };
  TyHit Hit;
  bool Found = false, Wrapped = false;
  if (Options & soForward) {
    const Integer S = LineMax;
    if (S >= 1 && S <= Last) Found = ScanForward(S, LineposMax - 1, Hit);
    // Lines without a unit a match starts with are passed over in runs.
    for (Integer L = NextCandidateLine(S + 1, Last); !Found && L <= Last; L = NextCandidateLine(L + 1, Last))
      Found = ScanForward(L, 0, Hit);
    if (!Found && Wrap) {
      Wrapped = true;
      const Integer Before = std::min(S - 1, Last);
      for (Integer L = NextCandidateLine(1, Before); !Found && L <= Before; L = NextCandidateLine(L + 1, Before))
        Found = ScanForward(L, 0, Hit);
      if (!Found && S >= 1 && S <= Last) Found = ScanForward(S, 0, Hit);
    }
  } else {
    const Integer S = LineMin;
    if (S >= 1 && S <= Last) Found = ScanBackward(S, LineposMin - 1, Hit);
    for (Integer L = std::min(S - 1, Last); !Found && L >= 1; --L) Found = ScanBackward(L, LineEnd(L), Hit);
    if (!Found && Wrap) {
      Wrapped = true;
      for (Integer L = Last; !Found && L > S && L >= 1; --L) Found = ScanBackward(L, LineEnd(L), Hit);
      if (!Found && S >= 1 && S <= Last) Found = ScanBackward(S, LineEnd(S), Hit);
    }
  }
  if (!Found) return false;
  NewLineMin = Hit.Line;
  NewLineposMin = Hit.Offset + 1;
  NewLineMax = Hit.EndLine;
  NewLineposMax = Hit.EndOffset + 1;
  WrappedAround = Wrapped;
  return true;
}

bool TxEuroSearcher40::Match(Integer LineMin, Integer LineposMin, Integer LineMax, Integer LineposMax,
                             StringView MatchWhat, TxSearchOptions Options) {
  CreateSearcher(MatchWhat, Options);
  if (LineMin < 1 || LineMin > LineCount()) return false;
  TyHit Hit;
  return ScanForward(LineMin, LineposMin - 1, Hit) && Hit.Line == LineMin && Hit.Offset + 1 == LineposMin &&
         Hit.EndLine == LineMax && Hit.EndOffset + 1 == LineposMax;
}

String TxEuroSearcher40::Translate(StringView ReplaceWith) {
  return _Searcher ? _Searcher->Translate(ReplaceWith) : String(ReplaceWith);
}

// --- Find next and replace ---------------------------------------------------

TxEditorSearcher::TxEditorSearcher(TxEditor* Editor) : _Editor(Editor), _EuroSearcher(New<TxEuroSearcher40>(Editor)) {}

bool TxEditorSearcher::Search(StringView SearchWhat, TxSearchOptions Options, bool& WrappedAround) {
  const Ref<IxMarkupSelection> S = _Editor->getMarkupSelection();
  const Ref<IxMarkupPoint> Min = S->getMPMin(), Max = S->getMPMax();
  Integer L1 = -1, P1 = -1, L2 = -1, P2 = -1;
  if (!_EuroSearcher->Search(static_cast<Integer>(Min->getLine()), static_cast<Integer>(Min->getLinepos()),
                             static_cast<Integer>(Max->getLine()), static_cast<Integer>(Max->getLinepos()), SearchWhat,
                             Options, L1, P1, L2, P2, WrappedAround))
    return false;
  _Editor->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionToWithScroll,
                             {Int64(P1), Int64(L1), Int64(P2), Int64(L2), Int64(1)}));
  return true;
}

bool TxEditorSearcher::Replace(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                               bool& WrappedAround) {
  TySearchBlockUpdate Block(*_Editor, BlockUpdates({BU::BlockUpdateCanvas}));
  const Ref<IxMarkupSelection> S = _Editor->getMarkupSelection();
  const Ref<IxMarkupPoint> Min = S->getMPMin(), Max = S->getMPMax();
  if (_EuroSearcher->Match(static_cast<Integer>(Min->getLine()), static_cast<Integer>(Min->getLinepos()),
                           static_cast<Integer>(Max->getLine()), static_cast<Integer>(Max->getLinepos()), SearchWhat,
                           Options) &&
      !_Editor->getIsReadOnly())
    _Editor->ReplaceSelection(_EuroSearcher->Translate(ReplaceWith), true);
  return Search(SearchWhat, Options, WrappedAround);
}

// --- Replace all and replace rest -----------------------------------------

bool TxEuroReplacer11::Run(StringView SearchWhat, StringView ReplaceWith, StringView NL, TxSearchOptions Options,
                           bool Rest, Integer Line, Integer Linepos, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers,
                           Int64& ReplaceCount) {
  ReplaceCount = 0;
  const bool CaseSensitive = Options & soCaseSensitive;
  // Both texts are checked before the text is read.
  Ref<IyReplacer> Replacer;
  if (Options & soRegExpr) Replacer = New<CyRegExprReplacer>(SearchWhat, ReplaceWith, CaseSensitive, NL);
  else
    Replacer = New<CyTextReplacer>(SearchWhat, ReplaceWith, CaseSensitive, NL, (Options & soWholeWord) != 0,
                                   &UnescapeWhitespace);
  const Ref<IyFIFO> Text = _Editor->CreateFIFOForceNL(NL);
  const Char* P = reinterpret_cast<const Char*>(Text->getReaderP());
  const Int64 PCount = Text->getReaderCount() / Int64(sizeof(Char));
  Int64 Head = 0, Tail = PCount;
  if (Rest) {
    Int64 Offset = 0;
    _Editor->getTextItems()->ConvertLineLineposToOffset(NL, Line, Linepos, Offset);
    Offset = std::clamp<Int64>(Offset, 0, PCount);
    (Options & soForward ? Head : Tail) = Offset;
  }
  return Replacer->Replace(P, PCount, Head, Tail, FIFO, Markers, ReplaceCount);
}

bool TxEuroReplacer11::ReplaceAll(StringView SearchWhat, StringView ReplaceWith, StringView NL, TxSearchOptions Options,
                                  Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers, Int64& ReplaceCount) {
  return Run(SearchWhat, ReplaceWith, NL, Options, false, 0, 0, FIFO, Markers, ReplaceCount);
}

bool TxEuroReplacer11::ReplaceRest(StringView SearchWhat, StringView ReplaceWith, Integer Line, Integer Linepos,
                                   StringView NL, TxSearchOptions Options, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers,
                                   Int64& ReplaceCount) {
  return Run(SearchWhat, ReplaceWith, NL, Options, true, Line, Linepos, FIFO, Markers, ReplaceCount);
}

TxEditorReplacer::TxEditorReplacer(TxEditor* Editor) : _Editor(Editor), _EuroReplacer(New<TxEuroReplacer11>(Editor)) {}

namespace {

// The offset of a point in the text joined by NL.
Int64 EditorTextOffset(TxEditor* Editor, const Ref<IxMarkupPoint>& Point, StringView NL) {
  Int64 Offset = 0;
  Editor->getTextItems()->ConvertLineLineposToOffset(NL, static_cast<Integer>(Point->getLine()),
                                                     static_cast<Integer>(Point->getLinepos()), Offset);
  return Offset;
}

// A read-only editor is refused before anything is counted: the document
// would take no text, and a count of replacements would report a change
// that never happened.
bool ReplaceInEditor(TxEditor* Editor, bool Rest, TxSearchOptions Options,
                     const std::function<bool(Integer, Integer, Ref<IyFIFO>&, TyArrayOfInt64&)>& Replace) {
  if (Editor->getIsReadOnly()) return false;
  const Ref<IxMarkupSelection> S = Editor->getMarkupSelection();
  const String NL = Editor->getNL();
  TyArrayOfInt64 Markers{EditorTextOffset(Editor, S->getMarkupPoint1(), NL),
                         EditorTextOffset(Editor, S->getMarkupPoint2(), NL)};
  // Replace rest keeps the selection inside the replaced range.
  const Ref<IxMarkupPoint> From = !Rest ? nullptr : Options & soForward ? S->getMPMin() : S->getMPMax();
  Ref<IyFIFO> FIFO;
  if (!Replace(From ? static_cast<Integer>(From->getLine()) : 0, From ? static_cast<Integer>(From->getLinepos()) : 0,
               FIFO, Markers))
    return false;
  ReplaceEditorText(Editor, FIFO, Markers[0], Markers[1]);
  return true;
}

}  // namespace

bool TxEditorReplacer::ReplaceAll(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                                  Int64& ReplaceCount) {
  ReplaceCount = 0;
  return ReplaceInEditor(_Editor, false, Options, [&](Integer, Integer, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers) {
    return _EuroReplacer->ReplaceAll(SearchWhat, ReplaceWith, _Editor->getNL(), Options, FIFO, Markers, ReplaceCount);
  });
}

bool TxEditorReplacer::ReplaceRest(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                                   Int64& ReplaceCount) {
  ReplaceCount = 0;
  return ReplaceInEditor(_Editor, true, Options,
                         [&](Integer Line, Integer Linepos, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers) {
                           return _EuroReplacer->ReplaceRest(SearchWhat, ReplaceWith, Line, Linepos, _Editor->getNL(),
                                                             Options, FIFO, Markers, ReplaceCount);
                         });
}

namespace {

// The edits that turn the document's lines into the lines of Text (joined by
// NL) line by line, when Text has as many lines: on each line that differs,
// one piece from its first to its last differing character. Nil when the
// count differs or a line of Text holds a line break or a zero character
// (a load would cut it there).
std::shared_ptr<TyLineReplacements> ChangedLines(const Ref<IxTextListRD>& Lines, StringView Text, StringView NL) {
  static constexpr Char Breaks[] = {u'\r', u'\n', u'\0'};
  const StringView BreakChars(Breaks, 3);
  const Integer Count = static_cast<Integer>(Lines->getCount());
  auto Edits = std::make_shared<TyLineReplacements>();
  size_t From = 0;
  for (Integer L = 1; L <= Count; ++L) {
    const size_t End = L < Count ? Text.find(NL, From) : Text.size();
    if (End == StringView::npos) return nullptr;
    const StringView New = Text.substr(From, End - From);
    if (New.find_first_of(BreakChars) != StringView::npos) return nullptr;
    From = End + NL.size();
    const StringView Old = Lines->getItems(L)->TextUTF16.getAsView();
    if (New == Old) continue;
    size_t Head = 0;
    while (Head < Old.size() && Head < New.size() && Old[Head] == New[Head]) ++Head;
    size_t Tail = 0;
    while (Tail < Old.size() - Head && Tail < New.size() - Head &&
           Old[Old.size() - 1 - Tail] == New[New.size() - 1 - Tail])
      ++Tail;
    Edits->BeginLine(L);
    Edits->Add(static_cast<Integer>(Head) + 1, static_cast<Integer>(Old.size() - Head - Tail),
               New.substr(Head, New.size() - Head - Tail));
  }
  Edits->EndLines();
  return Edits;
}

}  // namespace

void ReplaceEditorText(TxEditor* Editor, const Ref<IyFIFO>& FIFO, Int64 Marker1, Int64 Marker2) {
  const String NL = Editor->getNL();
  const Ref<IxMarkupDocument> D = Editor->getMarkupDocument();
  const StringView Text(reinterpret_cast<const Char*>(FIFO->getReaderP()), size_t(FIFO->getReaderCount() / 2));
  // Replacements that keep every line break change the lines they touch in
  // place, in one record of what they replaced: the undo history holds the
  // replaced pieces, not a second copy of the whole document (a Replace All
  // over the 100 MiB XML: a few MiB instead of some 300). Others replace
  // the whole text by a new list of lines.
  const std::shared_ptr<TyLineReplacements> Edits = ChangedLines(D->getTextList(), Text, NL);
  Ref<IxTextList> TextList;
  if (!Edits) {
    TextList = New<TxTextList>();
    String LoadedNL;
    TextList->LoadFromText__PARALLEL__(Text, LoadedNL);
  }
  // The text-changed bracket tells the editor's listeners (background
  // validation) of the new text as a typed key does.
  TySearchBlockUpdate Block(*Editor,
                            BlockUpdates({BU::BlockUpdateText, BU::BlockUpdateUndoRedo, BU::BlockUpdateTextChanged}));
  const Ref<IyLineRow> Top = Editor->getFirstFullyVisibleLineRow();
  try {
    if (Edits) D->ReplaceOnLines(Edits);
    else D->setTextIntervalTaking(D->getBeginOfDocument(), D->getEndOfDocument(), TextList);
  } catch (...) {
    Editor->setFirstFullyVisibleLineRow(Top);
    throw;
  }
  Editor->setFirstFullyVisibleLineRow(Top);
  Integer L1 = 1, P1 = 1, L2 = 1, P2 = 1;
  const Ref<IxTextItems> Items = Editor->getTextItems();
  Items->ConvertOffsetToLineLinepos(NL, Marker1, L1, P1);
  Items->ConvertOffsetToLineLinepos(NL, Marker2, L2, P2);
  Editor->getMarkupSelection()->MoveTo(D->CreateMarkupPoint11(L1, P1), D->CreateMarkupPoint11(L2, P2));
}

String NormalizeSearchError(StringView Message) {
  String R(Message);
  if (!R.empty()) R[0] = CaseUpper(R[0]);
  if (R.empty() || R.back() != u'.') R += u'.';
  return R;
}

// --- The editor's operations for the find and replace dialogs -----------

Ref<IxEditorSearcher> TxEditor::getSearcher() {
  if (!_Private->_Searcher) _Private->_Searcher = New<TxEditorSearcher>(this);
  return _Private->_Searcher;
}

Ref<IxEditorReplacer> TxEditor::getReplacer() {
  if (!_Private->_Replacer) _Private->_Replacer = New<TxEditorReplacer>(this);
  return _Private->_Replacer;
}

namespace {

// Runs a search and fills the report from the errors it raises.
bool ReportSearch(TxEditorSearchReport& Report, const std::function<bool(bool&)>& Run) {
  Report = TxEditorSearchReport();
  try {
    return Run(Report.WrappedAround);
  } catch (const SearchWhatException& E) {
    Report.SearchWhatErrorMessage = NormalizeSearchError(E.Message());
    Report.SearchWhatErrorOffset = E.getOffset();
  } catch (const Exception& E) {
    Report.SearchWhatErrorMessage = NormalizeSearchError(E.Message());
  }
  Report.WrappedAround = false;
  return false;
}

bool ReportReplace(TxEditorReplaceReport& Report, const std::function<bool(Int64&)>& Run) {
  Report = TxEditorReplaceReport();
  try {
    Int64 Count = 0;
    const bool R = Run(Count);
    Report.ReplaceCount = static_cast<Integer>(Count);
    return R;
  } catch (const SearchWhatException& E) {
    Report.SearchWhatErrorMessage = NormalizeSearchError(E.Message());
    Report.SearchWhatErrorOffset = E.getOffset();
  } catch (const ReplaceWithException& E) {
    Report.ReplaceWithErrorMessage = NormalizeSearchError(E.Message());
    Report.ReplaceWithErrorOffset = E.getOffset();
  } catch (const Exception& E) {
    Report.SearchWhatErrorMessage = NormalizeSearchError(E.Message());
  }
  Report.ReplaceCount = 0;
  return false;
}

}  // namespace

bool TxEditor::Search(StringView SearchWhat, TxSearchOptions Options, TxEditorSearchReport& Report) {
  return ReportSearch(Report, [&](bool& Wrapped) { return getSearcher()->Search(SearchWhat, Options, Wrapped); });
}

bool TxEditor::Replace(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                       TxEditorSearchReport& Report) {
  return ReportSearch(Report,
                      [&](bool& Wrapped) { return getSearcher()->Replace(SearchWhat, ReplaceWith, Options, Wrapped); });
}

bool TxEditor::ReplaceAll(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                          TxEditorReplaceReport& Report) {
  return ReportReplace(
      Report, [&](Int64& Count) { return getReplacer()->ReplaceAll(SearchWhat, ReplaceWith, Options, Count); });
}

bool TxEditor::ReplaceRest(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                           TxEditorReplaceReport& Report) {
  return ReportReplace(
      Report, [&](Int64& Count) { return getReplacer()->ReplaceRest(SearchWhat, ReplaceWith, Options, Count); });
}
