#include "XMLFront/XMLFront_y.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <vector>

#include "System/Exceptions_y.h"

namespace {

constexpr StringView Unit = u"Source\\XML\\XMLFront_y";
// The line that the assertion text names for an address that was made
// without counting text siblings.
constexpr Integer AssertIgnoreSiblingText = 1602;

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

// The six entry lists of a scanned line, or of a part of one.
struct TyEntries {
  String PlusMinus;
  Ref<IyFastIntegerList> Chars = New<CyFastIntegerList>();
  Ref<IyFastIntegerList> Lines = New<CyFastIntegerList>();
  Ref<IyFastBooleanList> Missings = New<CyFastBooleanList>();
  Ref<IyFastStringList> NodeNames = New<CyFastStringList>();
  Ref<IyFastIntegerList> NodeTypes = New<CyFastIntegerList>();
  Ref<IyFastBooleanList> NodeValues = New<CyFastBooleanList>();
  // The entries' offsets were checked to never decrease (set by the cache
  // of long lines, whose cut is then found by halving).
  bool Ordered = false;

  // Keeps the first Count entries (in place).
  void Cut(Integer Count) {
    if (Count < 0) Count = 0;
    if (static_cast<size_t>(Count) < PlusMinus.size()) PlusMinus.resize(static_cast<size_t>(Count));
    Chars->Clear(Count);
    Lines->Clear(Count);
    Missings->Clear(Count);
    NodeNames->Clear(Count);
    NodeTypes->Clear(Count);
    NodeValues->Clear(Count);
  }
  // New lists holding entries First .. Last of these.
  TyEntries Slice(Integer First, Integer Last) const {
    TyEntries R;
    for (Integer I = First; I <= Last; ++I) {
      R.PlusMinus.push_back(PlusMinus[static_cast<size_t>(I)]);
      R.Chars->InsertAtEnd(Chars->getValues(I));
      R.Lines->InsertAtEnd(Lines->getValues(I));
      R.Missings->InsertAtEnd(Missings->getValues(I));
      R.NodeNames->InsertAtEnd(NodeNames->getValues(I));
      R.NodeTypes->InsertAtEnd(NodeTypes->getValues(I));
      R.NodeValues->InsertAtEnd(NodeValues->getValues(I));
    }
    return R;
  }
};

String OpenName(Integer Kind) {
  switch (Kind) {
    case G::CDATA:
      return u"#cdata-section";
    case G::COMMENT:
      return u"#comment";
    case G::TEXT:
      return u"#text";
    case G::XML:
      return u"xml";
    case G::XMLModel:
      return u"xml-model";
    case G::XMLStylesheet:
      return u"xml-stylesheet";
    default:
      return String();
  }
}

// The number of lines of TextItems (0 without one), after bringing the
// scanner states of lines 1 .. UpTo up to date: the walks trust them.
Integer LineCount(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser, Integer UpTo) {
  if (!TextItems) return 0;
  if (UpTo >= 1) TextItems->ScanStatesUpTo(UpTo, XMLParser);
  return static_cast<Integer>(TextItems->getCount());
}

// A cursor beyond the line's end stands at its end, one before its head at
// its head.
Integer ClampOffset(PxItem Item, Integer CurrentCharOffset) {
  const Integer Tail = (Item ? Item->TextUTF16.Count : 0) + 1;
  return std::clamp(CurrentCharOffset, 1, Tail);
}

// Removes the last entry of every list of a path (Missings may be nil).
void RemoveLast(const Ref<IyFastIntegerList>& Chars, const Ref<IyFastIntegerList>& Lines,
                const Ref<IyFastBooleanList>& Missings, const Ref<IyFastStringList>& NodeNames,
                const Ref<IyFastIntegerList>& NodeTypes, const Ref<IyFastBooleanList>& NodeValues) {
  Chars->RemoveAtEnd();
  Lines->RemoveAtEnd();
  if (Missings) Missings->RemoveAtEnd();
  NodeNames->RemoveAtEnd();
  NodeTypes->RemoveAtEnd();
  NodeValues->RemoveAtEnd();
}

// The record of a line, read straight from the store when the items are the
// text list's own (the walks check their range once), else through the
// interface.
class TyItemReader {
 public:
  explicit TyItemReader(const Ref<IxTextItems>& TextItems)
      : _Items(TextItems.get()), _Store(dynamic_cast<TxTextItems*>(TextItems.get())) {}
  PxItem operator()(Integer Line) const { return _Store ? _Store->Unchecked(Line) : _Items->getItems(Line); }
  // Passing over lines is bound by memory, not by the two additions per
  // line: ask for the record Ahead lines on early. The address is only
  // formed, never read, when it lies outside the store.
  static constexpr Integer Ahead = 24;
  // The number of leading blocks of lines whose nesting summaries hold, up
  // to Line, and of leading groups of blocks (none when the items are not
  // the store's).
  Int64 NestingBlocksUpTo(Integer Line, Int64& Groups) const {
    Groups = 0;
    return _Store ? _Store->NestingBlocksUpTo(Line, Groups) : 0;
  }
  const TxTextItems::TyNestingBlock& NestingBlock(Int64 Block) const { return _Store->NestingBlock(Block); }
  const TxTextItems::TyNestingBlock& NestingGroup(Int64 Group) const { return _Store->NestingGroup(Group); }
  static constexpr Integer BlockLines = static_cast<Integer>(TxTextItems::NestingBlockLines);
  static constexpr Integer GroupLines = static_cast<Integer>(TxTextItems::NestingGroupLines);
  void Prefetch(Integer Line) const {
    if (!_Store) return;
    // Integer arithmetic: the line may lie before the first or after the last.
    const uintptr_t First = reinterpret_cast<uintptr_t>(_Store->Unchecked(1));
    const uintptr_t At = First + static_cast<uintptr_t>((static_cast<Int64>(Line) - 1) * Int64(sizeof(TxItem))) +
                         offsetof(TxItem, Delta);
    __builtin_prefetch(reinterpret_cast<const void*>(At));
  }

 private:
  IxTextItems* _Items;
  TxTextItems* _Store;
};

bool IsTextOrReference(Integer Kind) { return Kind == G::REF_ENTITY || Kind == G::TEXT; }

// Keeps the first Count entries of a path and puts the entries of the
// outputs after them; the outputs then are the joined lists.
void Prepend(Integer Count, Ref<IyFastIntegerList> PChars, Ref<IyFastIntegerList> PLines,
             Ref<IyFastBooleanList> PMissings, Ref<IyFastStringList> PNodeNames, Ref<IyFastIntegerList> PNodeTypes,
             Ref<IyFastBooleanList> PNodeValues, Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
             Ref<IyFastBooleanList>* Missings, Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
             Ref<IyFastBooleanList>& NodeValues) {
  PChars->Clear(Count);
  PLines->Clear(Count);
  if (Missings) PMissings->Clear(Count);
  PNodeNames->Clear(Count);
  PNodeTypes->Clear(Count);
  PNodeValues->Clear(Count);
  for (Integer I = 0; I < Chars->getCount(); ++I) {
    PChars->InsertAtEnd(Chars->getValues(I));
    PLines->InsertAtEnd(Lines->getValues(I));
    if (Missings) PMissings->InsertAtEnd((*Missings)->getValues(I));
    PNodeNames->InsertAtEnd(NodeNames->getValues(I));
    PNodeTypes->InsertAtEnd(NodeTypes->getValues(I));
    PNodeValues->InsertAtEnd(NodeValues->getValues(I));
  }
  Chars = PChars;
  Lines = PLines;
  if (Missings) *Missings = PMissings;
  NodeNames = PNodeNames;
  NodeTypes = PNodeTypes;
  NodeValues = PNodeValues;
}

// The path from the right end of RPlusMinus back to its left end; entry I
// of RPlusMinus is entry Base + I of the lists.
void PathR2L(StringView RPlusMinus, Integer Base, const Ref<IyFastIntegerList>& RChars,
             const Ref<IyFastIntegerList>& RLines, const Ref<IyFastBooleanList>& RMissings,
             const Ref<IyFastStringList>& RNodeNames, const Ref<IyFastIntegerList>& RNodeTypes,
             const Ref<IyFastBooleanList>& RNodeValues, Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
             Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
             Ref<IyFastBooleanList>& NodeValues) {
  Chars = New<CyFastIntegerList>();
  Lines = New<CyFastIntegerList>();
  Missings = New<CyFastBooleanList>();
  NodeNames = New<CyFastStringList>();
  NodeTypes = New<CyFastIntegerList>();
  NodeValues = New<CyFastBooleanList>();
  // The open entries by index first, as in the walk left to right.
  std::vector<Integer> Open;
  for (Integer I = static_cast<Integer>(RPlusMinus.size()) - 1; I >= 0; --I) {
    if (RPlusMinus[static_cast<size_t>(I)] == u'-') Open.push_back(Base + I);
    else if (!Open.empty()) Open.pop_back();
  }
  for (const Integer J : Open) {
    Chars->InsertAtEnd(RChars->getValues(J));
    Lines->InsertAtEnd(RLines->getValues(J));
    Missings->InsertAtEnd(RMissings->getValues(J));
    NodeNames->InsertAtEnd(RNodeNames->getValues(J));
    NodeTypes->InsertAtEnd(RNodeTypes->getValues(J));
    NodeValues->InsertAtEnd(RNodeValues->getValues(J));
  }
}

}  // namespace

CyXMLFront::CyXMLFront(const Ref<IxXMLParser>& XMLParser) : _XMLParser(XMLParser) {}

// --- One line ---------------------------------------------------------------

void CyXMLFront::ScanUntilEOL(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) {
  NativeUInt G0 = static_cast<NativeUInt>(StackG), S0 = static_cast<NativeUInt>(StackS);
  _XMLParser->ScanUntilEOL(Item->TextUTF16.getAsText(), EndOfFile, Item->Delta, Item->DeltaMin, Item->DeltaMax, G0, S0);
  StackG = static_cast<Int64>(G0);
  StackS = static_cast<Int64>(S0);
}

namespace {

// Scans the line of Item into E (Item not nil).
void ScanLineEntries(IxXMLParser* P, PxItem Item, bool EndOfFile, Integer CurrentLine, TyEntries& E) {
  {
    Integer OpenKind = 0, CloseKind = 0, CloseGroupExtra = 0;
    bool Missing = false;
    const auto RecordClose = [&](Integer Group) {
      CloseKind = Group;
      CloseGroupExtra = P->getGroupExtra0();
      Missing = P->getTextIsMissing();
    };
    const auto NameLast = [&]() {
      const Integer N = E.NodeNames->getCount();
      if (N > 0) E.NodeNames->setValues(N - 1, StringView(P->getText(), static_cast<size_t>(P->getCount())));
    };
    const auto Handle = [&]() {
      const Integer Group = P->getGroup0();
      const Integer Symbol = P->getSymbol0() % S::MISSING;
      switch (Group) {
        case G::CDATA:
        case G::COMMENT:
          if (Symbol == S::OPEN) OpenKind = Group;
          else if (Symbol == S::CLOSE) RecordClose(Group);
          break;
        case G::ELEMENT_OPEN:
          if (Symbol == S::OPEN) OpenKind = Group;
          else if (Symbol == S::CLOSE_SLASH) RecordClose(Group);
          else if (Symbol == S::TAG) NameLast();
          break;
        case G::ELEMENT_CLOSE:
          if (Symbol == S::CLOSE) RecordClose(Group);
          break;
        case G::PI:
        case G::XML:
        case G::XMLModel:
        case G::XMLStylesheet:
          if (Symbol == S::OPEN) OpenKind = Group;
          else if (Symbol == S::CLOSE) RecordClose(Group);
          else if (Symbol == S::TAG) NameLast();
          break;
        case G::REF_ENTITY:
          if (Symbol == S::OPEN) OpenKind = Group;
          else if (Symbol == S::CLOSE) RecordClose(Group);
          else if (Symbol == S::BODY) NameLast();
          break;
        case G::TEXT:
          if (Symbol == S::BODY) OpenKind = Group;
          else if (Symbol == S::CLOSE) RecordClose(Group);
          break;
        default:
          // The declarations, neutral content and the dispatch state open
          // and close nothing. A group code the scanner never produces is
          // passed over as well: a structure question while typing must not
          // end the editor.
          break;
      }
      if (P->getDeltaDown()) {
        E.PlusMinus.push_back(u'-');
        E.Chars->InsertAtEnd(P->getOffset0());
        E.Lines->InsertAtEnd(CurrentLine);
        E.Missings->InsertAtEnd(Missing);
        E.NodeNames->InsertAtEnd(StringView());
        E.NodeTypes->InsertAtEnd(CloseKind);
        E.NodeValues->InsertAtEnd(CloseKind == G::TEXT && CloseGroupExtra == (G::TEXT | G::EXTRA));
      }
      if (P->getDeltaUp()) {
        E.PlusMinus.push_back(u'+');
        E.Chars->InsertAtEnd(P->getOffset0());
        E.Lines->InsertAtEnd(CurrentLine);
        E.Missings->InsertAtEnd(false);
        E.NodeNames->InsertAtEnd(OpenName(OpenKind));
        E.NodeTypes->InsertAtEnd(OpenKind);
        E.NodeValues->InsertAtEnd(false);
      }
    };
    P->First(Item->TextUTF16.getAsText(), EndOfFile, static_cast<NativeUInt>(Item->StackG),
             static_cast<NativeUInt>(Item->StackS));
    while (!P->getIsDone()) {
      Handle();
      P->Next();
    }
    Handle();
  }
}

// The last two long lines scanned on this thread. The structure questions
// asked around one caret position (the actions' states on every idle pass,
// the address the synchronised views follow, the hyperlink under the
// caret, the folding) scan the caret's line again and again, each with a
// scanner of its own; on a line of megabytes each scan takes a large part
// of a second. Scanners of one kind scan alike (they keep no options, only
// the state First sets), so the key is what the entries are made of: the
// scanner's kind, the line's text and start state, its number and whether
// it ends the file (the text is compared whole, which costs a small part of
// a scan).
struct TyLineScan {
  const std::type_info* Kind = nullptr;
  Int64 StackG = 0, StackS = 0;
  bool EndOfFile = false;
  Integer Line = 0;
  String Text;
  TyEntries Entries;
  Int64 Used = 0;
};

// Lines shorter than this are scanned each time: the scan costs about what
// the comparison and the copies of the entries would.
constexpr Integer LineScanCacheMin = 4096;

// The entries of the line of Item, from the cache when it holds that line;
// the caller reads them only (the lists are the cache's own) and only until
// the next scan on this thread.
const TyEntries* CachedLineEntries(IxXMLParser* P, PxItem Item, bool EndOfFile, Integer CurrentLine) {
  if (!Item || Item->TextUTF16.Count < LineScanCacheMin) return nullptr;
  thread_local std::array<TyLineScan, 2> Cache;
  thread_local Int64 Clock = 0;
  const StringView Text(Item->TextUTF16.getAsText(), static_cast<size_t>(Item->TextUTF16.Count));
  const std::type_info* Kind = &typeid(*P);
  for (TyLineScan& C : Cache)
    if (C.Kind == Kind && C.StackG == Item->StackG && C.StackS == Item->StackS && C.EndOfFile == EndOfFile &&
        C.Line == CurrentLine && C.Text.size() == Text.size() &&
        std::memcmp(C.Text.data(), Text.data(), Text.size() * sizeof(Char)) == 0) {
      C.Used = ++Clock;
      return &C.Entries;
    }
  TyLineScan* Slot = &Cache[0];
  for (TyLineScan& C : Cache)
    if (C.Used < Slot->Used) Slot = &C;
  Slot->Kind = nullptr;
  Slot->Entries = TyEntries();
  ScanLineEntries(P, Item, EndOfFile, CurrentLine, Slot->Entries);
  {
    const Ref<IyFastIntegerList>& Chars = Slot->Entries.Chars;
    bool Ordered = true;
    for (Integer I = 1, N = Chars->getCount(); I < N && Ordered; ++I)
      Ordered = Chars->getValues(I - 1) <= Chars->getValues(I);
    Slot->Entries.Ordered = Ordered;
  }
  Slot->Text.assign(Text);
  Slot->StackG = Item->StackG;
  Slot->StackS = Item->StackS;
  Slot->EndOfFile = EndOfFile;
  Slot->Line = CurrentLine;
  Slot->Kind = Kind;
  Slot->Used = ++Clock;
  return &Slot->Entries;
}

// The entries of the line of Item: the cache's, else scanned into Scratch.
const TyEntries& LineEntries(IxXMLParser* P, PxItem Item, bool EndOfFile, Integer CurrentLine, TyEntries& Scratch) {
  if (const TyEntries* C = CachedLineEntries(P, Item, EndOfFile, CurrentLine)) return *C;
  if (Item) ScanLineEntries(P, Item, EndOfFile, CurrentLine, Scratch);
  return Scratch;
}

// CyXMLFront::CutIndex over entries whose offsets never decrease: the
// entries before the cursor's offset are passed over by halving.
Integer OrderedCutIndex(const TyEntries& E, Integer CurrentCharOffset) {
  const Integer N = E.Chars->getCount();
  Integer Lo = 0, Hi = N;
  while (Lo < Hi) {
    const Integer Mid = Lo + (Hi - Lo) / 2;
    if (E.Chars->getValues(Mid) < CurrentCharOffset) Lo = Mid + 1;
    else Hi = Mid;
  }
  for (Integer I = Lo; I < N; ++I) {
    const Integer C = E.Chars->getValues(I);
    if (C > CurrentCharOffset ||
        (C == CurrentCharOffset && E.Missings->getValues(I) && E.NodeTypes->getValues(I) != G::TEXT))
      return I - 1;
  }
  return N - 1;
}

}  // namespace

void CyXMLFront::GetLPlusMinusRPlusMinus(PxItem Item, bool EndOfFile, Integer CurrentLine, String& PlusMinus,
                                         Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                         Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames,
                                         Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) {
  // The caller owns what it gets: a cached line's lists are copied.
  if (const TyEntries* C = CachedLineEntries(_XMLParser.get(), Item, EndOfFile, CurrentLine)) {
    PlusMinus = C->PlusMinus;
    Chars = C->Chars->Clone();
    Lines = C->Lines->Clone();
    Missings = C->Missings->Clone();
    NodeNames = C->NodeNames->Clone();
    NodeTypes = C->NodeTypes->Clone();
    NodeValues = C->NodeValues->Clone();
    return;
  }
  TyEntries E;
  if (Item) ScanLineEntries(_XMLParser.get(), Item, EndOfFile, CurrentLine, E);
  PlusMinus = std::move(E.PlusMinus);
  Chars = E.Chars;
  Lines = E.Lines;
  Missings = E.Missings;
  NodeNames = E.NodeNames;
  NodeTypes = E.NodeTypes;
  NodeValues = E.NodeValues;
}

Integer CyXMLFront::CutIndex(const Ref<IyFastIntegerList>& Chars, const Ref<IyFastBooleanList>& Missings,
                             const Ref<IyFastIntegerList>& NodeTypes, Integer CurrentCharOffset) {
  const Integer N = Chars->getCount();
  for (Integer I = 0; I < N; ++I) {
    const Integer C = Chars->getValues(I);
    if (C > CurrentCharOffset ||
        (C == CurrentCharOffset && Missings->getValues(I) && NodeTypes->getValues(I) != G::TEXT))
      return I - 1;
  }
  return N - 1;
}

void CyXMLFront::GetLPlusMinusAtCursor_FASTER_(PxItem Item, bool EndOfFile, Integer CurrentCharOffset,
                                               Integer CurrentLine, String& LPlusMinus, Ref<IyFastIntegerList>& LChars,
                                               Ref<IyFastIntegerList>& LLines, Ref<IyFastStringList>& LNodeNames,
                                               Ref<IyFastIntegerList>& LNodeTypes,
                                               Ref<IyFastBooleanList>& LNodeValues) {
  const Integer Cur = ClampOffset(Item, CurrentCharOffset);
  TyEntries E;
  GetLPlusMinusRPlusMinus(Item, EndOfFile, CurrentLine, E.PlusMinus, E.Chars, E.Lines, E.Missings, E.NodeNames,
                          E.NodeTypes, E.NodeValues);
  // The cut applies at the line's end as well: the scanner ends an entity
  // reference at a line's end and every open node at the text's end with an
  // unterminated close right there, and the caret after such a reference,
  // end tag or comment being typed stands inside it, not after it.
  if (Item) E.Cut(CutIndex(E.Chars, E.Missings, E.NodeTypes, Cur) + 1);
  LPlusMinus = std::move(E.PlusMinus);
  LChars = E.Chars;
  LLines = E.Lines;
  LNodeNames = E.NodeNames;
  LNodeTypes = E.NodeTypes;
  LNodeValues = E.NodeValues;
}

bool CyXMLFront::VisitLPlusMinusAtCursor(
    PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
    const std::function<bool(StringView, const Ref<IyFastStringList>&, const Ref<IyFastIntegerList>&)>& Visit) {
  // One scratch per thread: a walk over many lines allocates its lists once.
  thread_local TyEntries Scratch;
  Scratch.Cut(0);
  const TyEntries& E = LineEntries(_XMLParser.get(), Item, EndOfFile, CurrentLine, Scratch);
  Integer K = E.Chars->getCount();
  // The cut of GetLPlusMinusAtCursor_FASTER_.
  if (Item) {
    const Integer Cur = ClampOffset(Item, CurrentCharOffset);
    K = (E.Ordered ? OrderedCutIndex(E, Cur) : CutIndex(E.Chars, E.Missings, E.NodeTypes, Cur)) + 1;
  }
  const StringView LPlusMinus = StringView(E.PlusMinus).substr(0, static_cast<size_t>(std::max<Integer>(K, 0)));
  return Visit(LPlusMinus, E.NodeNames, E.NodeTypes);
}

void CyXMLFront::GetLPlusMinusRPlusMinusAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
    PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine, String& LPlusMinus,
    Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines, Ref<IyFastBooleanList>& LMissings,
    Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes, Ref<IyFastBooleanList>& LNodeValues,
    String& RPlusMinus, Ref<IyFastIntegerList>& RChars, Ref<IyFastIntegerList>& RLines,
    Ref<IyFastBooleanList>& RMissings, Ref<IyFastStringList>& RNodeNames, Ref<IyFastIntegerList>& RNodeTypes,
    Ref<IyFastBooleanList>& RNodeValues) {
  const Integer Cur = ClampOffset(Item, CurrentCharOffset);
  TyEntries E;
  GetLPlusMinusRPlusMinus(Item, EndOfFile, CurrentLine, E.PlusMinus, E.Chars, E.Lines, E.Missings, E.NodeNames,
                          E.NodeTypes, E.NodeValues);
  const Integer K = CutIndex(E.Chars, E.Missings, E.NodeTypes, Cur);
  TyEntries L = E.Slice(0, K);
  TyEntries R = E.Slice(K + 1, E.Chars->getCount() - 1);
  LPlusMinus = std::move(L.PlusMinus);
  LChars = L.Chars;
  LLines = L.Lines;
  LMissings = L.Missings;
  LNodeNames = L.NodeNames;
  LNodeTypes = L.NodeTypes;
  LNodeValues = L.NodeValues;
  RPlusMinus = std::move(R.PlusMinus);
  RChars = R.Chars;
  RLines = R.Lines;
  RMissings = R.Missings;
  RNodeNames = R.NodeNames;
  RNodeTypes = R.NodeTypes;
  RNodeValues = R.NodeValues;
}

namespace {

void LCounts(StringView LPlusMinus, Integer& LCount, Integer& LCountMin, bool& LOK) {
  LCount = 0;
  LCountMin = 0;
  LOK = false;
  for (size_t I = LPlusMinus.size(); I-- > 0;) {
    LCount += LPlusMinus[I] == u'+' ? -1 : 1;
    LCountMin = std::min(LCountMin, LCount);
    if (LCount == -1) LOK = true;
  }
}

void RCounts(StringView RPlusMinus, Integer& RCount, Integer& RCountMin, bool& ROK) {
  RCount = 0;
  RCountMin = 0;
  ROK = false;
  for (const Char C : RPlusMinus) {
    RCount += C == u'-' ? -1 : 1;
    RCountMin = std::min(RCountMin, RCount);
    if (RCount == -1) ROK = true;
  }
}

}  // namespace

void CyXMLFront::GetLCountAtCursor_FASTER_(PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
                                           Integer& LCount, Integer& LCountMin, bool& LOK, String& LPlusMinus,
                                           Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
                                           Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
                                           Ref<IyFastBooleanList>& LNodeValues) {
  GetLPlusMinusAtCursor_FASTER_(Item, EndOfFile, CurrentCharOffset, CurrentLine, LPlusMinus, LChars, LLines, LNodeNames,
                                LNodeTypes, LNodeValues);
  LCounts(LPlusMinus, LCount, LCountMin, LOK);
}

void CyXMLFront::GetLCountRCountAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
    PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine, Integer& LCount, Integer& LCountMin,
    bool& LOK, String& LPlusMinus, Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
    Ref<IyFastBooleanList>& LMissings, Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
    Ref<IyFastBooleanList>& LNodeValues, Integer& RCount, Integer& RCountMin, bool& ROK, String& RPlusMinus,
    Ref<IyFastIntegerList>& RChars, Ref<IyFastIntegerList>& RLines, Ref<IyFastBooleanList>& RMissings,
    Ref<IyFastStringList>& RNodeNames, Ref<IyFastIntegerList>& RNodeTypes, Ref<IyFastBooleanList>& RNodeValues) {
  GetLPlusMinusRPlusMinusAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      Item, EndOfFile, CurrentCharOffset, CurrentLine, LPlusMinus, LChars, LLines, LMissings, LNodeNames, LNodeTypes,
      LNodeValues, RPlusMinus, RChars, RLines, RMissings, RNodeNames, RNodeTypes, RNodeValues);
  LCounts(LPlusMinus, LCount, LCountMin, LOK);
  RCounts(RPlusMinus, RCount, RCountMin, ROK);
}

// --- Paths within one line ------------------------------------------------------

void CyXMLFront::GetPathL2R_FASTER_(StringView LPlusMinus, const Ref<IyFastIntegerList>& LChars,
                                    const Ref<IyFastIntegerList>& LLines, const Ref<IyFastStringList>& LNodeNames,
                                    const Ref<IyFastIntegerList>& LNodeTypes, const Ref<IyFastBooleanList>& LNodeValues,
                                    Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                    Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                                    Ref<IyFastBooleanList>& NodeValues) {
  Chars = New<CyFastIntegerList>();
  Lines = New<CyFastIntegerList>();
  NodeNames = New<CyFastStringList>();
  NodeTypes = New<CyFastIntegerList>();
  NodeValues = New<CyFastBooleanList>();
  // The open entries by index first: a long line pushes and pops many
  // entries, and only those left open are copied.
  std::vector<Integer> Open;
  const Integer N = static_cast<Integer>(LPlusMinus.size());
  for (Integer I = 0; I < N; ++I) {
    if (LPlusMinus[static_cast<size_t>(I)] == u'+') Open.push_back(I);
    else if (!Open.empty()) Open.pop_back();
  }
  for (const Integer I : Open) {
    Chars->InsertAtEnd(LChars->getValues(I));
    Lines->InsertAtEnd(LLines->getValues(I));
    NodeNames->InsertAtEnd(LNodeNames->getValues(I));
    NodeTypes->InsertAtEnd(LNodeTypes->getValues(I));
    NodeValues->InsertAtEnd(LNodeValues->getValues(I));
  }
}

void CyXMLFront::GetPathR2L(StringView RPlusMinus, const Ref<IyFastIntegerList>& RChars,
                            const Ref<IyFastIntegerList>& RLines, const Ref<IyFastBooleanList>& RMissings,
                            const Ref<IyFastStringList>& RNodeNames, const Ref<IyFastIntegerList>& RNodeTypes,
                            const Ref<IyFastBooleanList>& RNodeValues, Ref<IyFastIntegerList>& Chars,
                            Ref<IyFastIntegerList>& Lines, Ref<IyFastBooleanList>& Missings,
                            Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                            Ref<IyFastBooleanList>& NodeValues) {
  PathR2L(RPlusMinus, 0, RChars, RLines, RMissings, RNodeNames, RNodeTypes, RNodeValues, Chars, Lines, Missings,
          NodeNames, NodeTypes, NodeValues);
}

// --- Walks across lines -----------------------------------------------------

namespace {

// A whole head path (no bound, text runs and references kept) at one cursor
// of one state of a text store.
struct TyHeadMemo {
  const TxTextItems* Store = nullptr;
  uint64_t Stamp = 0;
  const std::type_info* Kind = nullptr;
  Integer Line = 0, Offset = 0;
  TyEntries Path;
  Int64 Used = 0;
};

}  // namespace

namespace {

thread_local std::array<TyHeadMemo, 4> HeadMemos;
thread_local Int64 HeadMemoClock = 0;

// The part [From, To) of a whole head path P that a walk with these bounds
// answers: its path grows from the cursor's line outwards by whole lines
// (the entries' lines never decrease along the path) and stops once
// MinPathCount nodes are known (one more while a text run or reference
// would be dropped) or below line MinHead (the cursor's own line is always
// read).
void HeadCut(const TyEntries& P, Integer MinHead, bool AcceptTextRefCharRefEntity, Integer CurrentLine,
             Integer MinPathCount, Integer& From, Integer& To) {
  const Integer N = P.Lines->getCount();
  const bool DropLast = !AcceptTextRefCharRefEntity && N > 0 && IsTextOrReference(P.NodeTypes->getValues(N - 1));
  const auto Enough = [&](Integer Taken) {
    return MinPathCount != -1 && Taken >= MinPathCount + (DropLast && Taken > 0 ? 1 : 0);
  };
  const Integer FirstLine = std::min(std::max<Integer>(MinHead, 1), CurrentLine);
  From = N;
  while (From > 0 && P.Lines->getValues(From - 1) >= CurrentLine) --From;
  while (From > 0 && P.Lines->getValues(From - 1) >= FirstLine && !Enough(N - From)) {
    const Integer Line = P.Lines->getValues(From - 1);
    while (From > 0 && P.Lines->getValues(From - 1) == Line) --From;
  }
  To = DropLast ? N - 1 : N;
}

}  // namespace

template <class FVisit>
bool CyXMLFront::VisitMemoisedHeadPath(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                       const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                       Integer CurrentLine, Integer MinPathCount, FVisit Visit) {
  // The states up to the cursor's line first: a scan changes the stamp.
  const Integer Count = LineCount(TextItems, _XMLParser, CurrentLine);
  const TxTextItems* Store = dynamic_cast<const TxTextItems*>(TextItems.get());
  if (!Store || !_XMLParser || CurrentLine < 1 || CurrentLine > Count) return false;
  const uint64_t Stamp = Store->getChangeStamp();
  const IxXMLParser& Parser = *_XMLParser;
  const std::type_info* Kind = &typeid(Parser);
  const Integer Offset = ClampOffset(TextItems->getItems(CurrentLine), CurrentCharOffset);
  TyHeadMemo* Memo = nullptr;
  for (TyHeadMemo& M : HeadMemos)
    if (M.Store == Store && M.Stamp == Stamp && M.Kind == Kind && M.Line == CurrentLine && M.Offset == Offset)
      Memo = &M;
  // A walk bounded by MinHead (the shown lines) reads a few lines only: it
  // is cut from a whole path another question of this state already made,
  // and is not worth making one.
  if (!Memo && MinHead > 1) return false;
  if (!Memo) {
    Memo = &HeadMemos[0];
    for (TyHeadMemo& M : HeadMemos)
      if (M.Used < Memo->Used) Memo = &M;
    Memo->Store = nullptr;
    TyEntries& P = Memo->Path;
    WalkHeadToCursor(-1, true, TextItems, Offset, CurrentLine, -1, P.Chars, P.Lines, P.NodeNames, P.NodeTypes,
                     P.NodeValues);
    Memo->Store = Store;
    Memo->Stamp = Stamp;
    Memo->Kind = Kind;
    Memo->Line = CurrentLine;
    Memo->Offset = Offset;
  }
  Memo->Used = ++HeadMemoClock;
  Integer From = 0, To = 0;
  HeadCut(Memo->Path, MinHead, AcceptTextRefCharRefEntity, CurrentLine, MinPathCount, From, To);
  Visit(Memo->Path, From, To);
  return true;
}

void CyXMLFront::GetPathHeadToCursor_FASTER_(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                             const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                             Integer CurrentLine, Integer MinPathCount, Ref<IyFastIntegerList>& Chars,
                                             Ref<IyFastIntegerList>& Lines, Ref<IyFastStringList>& NodeNames,
                                             Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) {
  const auto Copy = [&](const TyEntries& P, Integer From, Integer To) {
    Chars = New<CyFastIntegerList>();
    Lines = New<CyFastIntegerList>();
    NodeNames = New<CyFastStringList>();
    NodeTypes = New<CyFastIntegerList>();
    NodeValues = New<CyFastBooleanList>();
    for (Integer I = From; I < To; ++I) {
      Chars->InsertAtEnd(P.Chars->getValues(I));
      Lines->InsertAtEnd(P.Lines->getValues(I));
      NodeNames->InsertAtEnd(P.NodeNames->getValues(I));
      NodeTypes->InsertAtEnd(P.NodeTypes->getValues(I));
      NodeValues->InsertAtEnd(P.NodeValues->getValues(I));
    }
  };
  if (!VisitMemoisedHeadPath(MinHead, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine,
                             MinPathCount, Copy))
    WalkHeadToCursor(MinHead, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, MinPathCount,
                     Chars, Lines, NodeNames, NodeTypes, NodeValues);
}

void CyXMLFront::WalkHeadToCursor(Integer MinHead, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                  Integer CurrentCharOffset, Integer CurrentLine, Integer MinPathCount,
                                  Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                  Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                                  Ref<IyFastBooleanList>& NodeValues) {
  const Integer Count = LineCount(TextItems, _XMLParser, CurrentLine);
  if (CurrentLine < 1 || CurrentLine > Count) {
    GetPathL2R_FASTER_(StringView(), nullptr, nullptr, nullptr, nullptr, nullptr, Chars, Lines, NodeNames, NodeTypes,
                       NodeValues);
    return;
  }
  const Integer First = MinHead < 1 ? 1 : MinHead;
  Integer LCount, LCountMin;
  bool LOK;
  {
    // The entries left of the cursor: a prefix of the line's.
    const PxItem Item = TextItems->getItems(CurrentLine);
    TyEntries Scratch;
    const TyEntries& E = LineEntries(_XMLParser.get(), Item, Count == CurrentLine, CurrentLine, Scratch);
    const Integer Cur = ClampOffset(Item, CurrentCharOffset);
    const Integer K = (E.Ordered ? OrderedCutIndex(E, Cur) : CutIndex(E.Chars, E.Missings, E.NodeTypes, Cur)) + 1;
    const StringView LPlusMinus = StringView(E.PlusMinus).substr(0, static_cast<size_t>(std::max<Integer>(K, 0)));
    LCounts(LPlusMinus, LCount, LCountMin, LOK);
    GetPathL2R_FASTER_(LPlusMinus, E.Chars, E.Lines, E.NodeNames, E.NodeTypes, E.NodeValues, Chars, Lines, NodeNames,
                       NodeTypes, NodeValues);
  }
  {
    const Integer Keep = -LCountMin;
    Chars->Clear(Keep);
    Lines->Clear(Keep);
    NodeNames->Clear(Keep);
    NodeTypes->Clear(Keep);
    NodeValues->Clear(Keep);
  }
  const auto Enough = [&]() {
    if (MinPathCount == -1) return false;
    const Integer N = NodeTypes->getCount();
    const Integer F = !AcceptTextRefCharRefEntity && N > 0 && IsTextOrReference(NodeTypes->getValues(N - 1)) ? 1 : 0;
    return N >= MinPathCount + F;
  };
  Integer B = LCountMin - LCount;
  // The path grows only on a line that is scanned: the stop test runs at
  // the start and after each such line.
  const TyItemReader ItemAt(TextItems);
  Int64 Groups;
  const Int64 Blocks = ItemAt.NestingBlocksUpTo(CurrentLine - 1, Groups);
  constexpr Integer BL = TyItemReader::BlockLines, GL = TyItemReader::GroupLines;
  Integer J = CurrentLine - 1;
  // Passes the whole group (or block) that ends at line J above First when
  // its every line passes, by its sums; false when it does not.
  const auto PassWhole = [&](bool Group) {
    const Integer Lines = Group ? GL : BL;
    if (J % Lines != 0 || J - Lines < First || J / Lines - 1 >= (Group ? Groups : Blocks)) return false;
    const TxTextItems::TyNestingBlock& S =
        Group ? ItemAt.NestingGroup(J / Lines - 1) : ItemAt.NestingBlock(J / Lines - 1);
    if (B > S.DownMin - S.Sum) return false;
    B = static_cast<Integer>(B + S.Sum);
    J -= Lines;
    return true;
  };
  for (; J >= First && !Enough(); --J) {
    PxItem Item;
    while (true) {
      while (PassWhole(true) || PassWhole(false)) {
      }
      Item = ItemAt(J);
      B += Item->Delta;
      if (B > Item->DeltaMin || J == First) break;
      --J;
      ItemAt.Prefetch(J - TyItemReader::Ahead);
    }
    const Integer Diff = B - Item->DeltaMin;
    if (Diff > 0) {
      TyEntries Scratch;
      const TyEntries& E = LineEntries(_XMLParser.get(), Item, J == Count, J, Scratch);
      TyEntries P;
      GetPathL2R_FASTER_(E.PlusMinus, E.Chars, E.Lines, E.NodeNames, E.NodeTypes, E.NodeValues, P.Chars, P.Lines,
                         P.NodeNames, P.NodeTypes, P.NodeValues);
      Prepend(Diff, P.Chars, P.Lines, nullptr, P.NodeNames, P.NodeTypes, P.NodeValues, Chars, Lines, nullptr, NodeNames,
              NodeTypes, NodeValues);
      B = Item->DeltaMin;
    }
  }
  const Integer N = NodeTypes->getCount();
  if (!AcceptTextRefCharRefEntity && N > 0 && IsTextOrReference(NodeTypes->getValues(N - 1)))
    RemoveLast(Chars, Lines, nullptr, NodeNames, NodeTypes, NodeValues);
}

void CyXMLFront::GetPathCursorToTail(Integer MaxTail, bool AcceptTextRefCharRefEntity,
                                     const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset, Integer CurrentLine,
                                     Integer MinPathCount, Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                     Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames,
                                     Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) {
  // The walk reads the states of the cursor's line and of the lines up to
  // MaxTail: a bounded walk (the shown lines) scans no further, so that it
  // never waits for the states of a whole large document.
  const Integer ScanTo = MaxTail == -1 ? std::numeric_limits<Integer>::max() : std::max(MaxTail, CurrentLine);
  const Integer Count = LineCount(TextItems, _XMLParser, ScanTo);
  if (CurrentLine < 1 || CurrentLine > Count) {
    GetPathR2L(StringView(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Chars, Lines, Missings, NodeNames,
               NodeTypes, NodeValues);
    return;
  }
  const Integer Last = MaxTail == -1 || MaxTail > Count ? Count : MaxTail;
  Integer RCount, RCountMin;
  bool ROK;
  {
    // The entries right of the cursor: a suffix of the line's.
    const PxItem Item = TextItems->getItems(CurrentLine);
    TyEntries Scratch;
    const TyEntries& E = LineEntries(_XMLParser.get(), Item, Count == CurrentLine, CurrentLine, Scratch);
    const Integer Cur = ClampOffset(Item, CurrentCharOffset);
    const size_t From = static_cast<size_t>(
        (E.Ordered ? OrderedCutIndex(E, Cur) : CutIndex(E.Chars, E.Missings, E.NodeTypes, Cur)) + 1);
    const StringView RPlusMinus = StringView(E.PlusMinus).substr(std::min(From, E.PlusMinus.size()));
    RCounts(RPlusMinus, RCount, RCountMin, ROK);
    PathR2L(RPlusMinus, static_cast<Integer>(From), E.Chars, E.Lines, E.Missings, E.NodeNames, E.NodeTypes,
            E.NodeValues, Chars, Lines, Missings, NodeNames, NodeTypes, NodeValues);
  }
  {
    const Integer Keep = -RCountMin;
    Chars->Clear(Keep);
    Lines->Clear(Keep);
    Missings->Clear(Keep);
    NodeNames->Clear(Keep);
    NodeTypes->Clear(Keep);
    NodeValues->Clear(Keep);
  }
  const auto Enough = [&]() {
    if (MinPathCount == -1) return false;
    const Integer N = NodeTypes->getCount();
    const Integer F = !AcceptTextRefCharRefEntity && N > 0 && IsTextOrReference(NodeTypes->getValues(N - 1)) ? 1 : 0;
    return N >= MinPathCount + F;
  };
  Integer V = RCountMin - RCount;
  const TyItemReader ItemAt(TextItems);
  Int64 Groups;
  const Int64 Blocks = ItemAt.NestingBlocksUpTo(Last, Groups);
  constexpr Integer BL = TyItemReader::BlockLines, GL = TyItemReader::GroupLines;
  Integer I = CurrentLine + 1;
  // Passes the whole group (or block) that starts at line I before Last when
  // its every line passes, by its sums; false when it does not.
  const auto PassWhole = [&](bool Group) {
    const Integer Lines = Group ? GL : BL;
    if ((I - 1) % Lines != 0 || I + Lines - 1 >= Last || (I - 1) / Lines >= (Group ? Groups : Blocks)) return false;
    const TxTextItems::TyNestingBlock& S =
        Group ? ItemAt.NestingGroup((I - 1) / Lines) : ItemAt.NestingBlock((I - 1) / Lines);
    if (V > S.DownMin) return false;
    V = static_cast<Integer>(V - S.Sum);
    I += Lines;
    return true;
  };
  for (; I <= Last && !Enough(); ++I) {
    PxItem Item;
    while (true) {
      while (PassWhole(true) || PassWhole(false)) {
      }
      Item = ItemAt(I);
      if (V > Item->DeltaMin || I >= Last) break;
      V -= Item->Delta;
      ++I;
      ItemAt.Prefetch(I + TyItemReader::Ahead);
    }
    const Integer Diff = V - Item->DeltaMin;
    if (Diff > 0) {
      V = Item->DeltaMin;
      TyEntries Scratch;
      const TyEntries& E = LineEntries(_XMLParser.get(), Item, I == Count, I, Scratch);
      TyEntries P;
      GetPathR2L(E.PlusMinus, E.Chars, E.Lines, E.Missings, E.NodeNames, E.NodeTypes, E.NodeValues, P.Chars, P.Lines,
                 P.Missings, P.NodeNames, P.NodeTypes, P.NodeValues);
      Prepend(Diff, P.Chars, P.Lines, P.Missings, P.NodeNames, P.NodeTypes, P.NodeValues, Chars, Lines, &Missings,
              NodeNames, NodeTypes, NodeValues);
    }
    V -= Item->Delta;
  }
  const Integer N = NodeTypes->getCount();
  if (!AcceptTextRefCharRefEntity && N > 0 && IsTextOrReference(NodeTypes->getValues(N - 1)))
    RemoveLast(Chars, Lines, Missings, NodeNames, NodeTypes, NodeValues);
}

// --- Heads and tails ------------------------------------------------------------

CyXMLFront::TyEntry CyXMLFront::PathEntry(bool Tail, Integer Limit, bool AcceptTextRefCharRefEntity,
                                          const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                          Integer CurrentLine, Integer Need) {
  TyEntry R;
  // A head entry is read from the memoised path in place, without copying
  // the path out first (every key asks several of them).
  const auto Read = [&](const TyEntries& Path, Integer From, Integer To) {
    const Integer I = To - Need;
    if (I < From) return;
    R.Char = Path.Chars->getValues(I);
    R.Line = Path.Lines->getValues(I);
    R.NodeName = Path.NodeNames->getValues(I);
    R.NodeType = Path.NodeTypes->getValues(I);
    R.NodeValue = Path.NodeValues->getValues(I);
  };
  if (!Tail &&
      VisitMemoisedHeadPath(Limit, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Need, Read))
    return R;
  TyEntries P;
  if (Tail)
    GetPathCursorToTail(Limit, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Need, P.Chars,
                        P.Lines, P.Missings, P.NodeNames, P.NodeTypes, P.NodeValues);
  else
    WalkHeadToCursor(Limit, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Need, P.Chars,
                     P.Lines, P.NodeNames, P.NodeTypes, P.NodeValues);
  const Integer I = P.Chars->getCount() - Need;
  if (I < 0) return R;
  R.Char = P.Chars->getValues(I);
  R.Line = P.Lines->getValues(I);
  R.NodeName = P.NodeNames->getValues(I);
  R.NodeType = P.NodeTypes->getValues(I);
  R.NodeValue = P.NodeValues->getValues(I);
  return R;
}

void CyXMLFront::Put(const TyEntry& E, Integer& Char, Integer& Line, String& NodeName, Integer& NodeType,
                     bool& NodeValue) {
  Char = E.Char;
  Line = E.Line;
  NodeName = E.NodeName;
  NodeType = E.NodeType;
  NodeValue = E.NodeValue;
}

void CyXMLFront::GetHeadOfCurrentElement(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                         const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                         Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                         Integer& NodeType, bool& NodeValue) {
  Put(PathEntry(false, MinHead, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, 1), Char, Line,
      NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetHeadOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                         Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                                         String& NodeName, Integer& NodeType, bool& NodeValue) {
  GetHeadOfCurrentElement(-1, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Char, Line,
                          NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetTailOfCurrentElement(Integer MaxTail, bool AcceptTextRefCharRefEntity,
                                         const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                         Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                         Integer& NodeType, bool& NodeValue) {
  Put(PathEntry(true, MaxTail, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, 1), Char, Line,
      NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetTailOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                         Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                                         String& NodeName, Integer& NodeType, bool& NodeValue) {
  GetTailOfCurrentElement(-1, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Char, Line,
                          NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetHeadOfCurrentParentElement(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                               const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                               Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                               Integer& NodeType, bool& NodeValue) {
  Put(PathEntry(false, MinHead, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, 2), Char, Line,
      NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetHeadOfCurrentParentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                               Integer CurrentCharOffset, Integer CurrentLine, Integer& Char,
                                               Integer& Line, String& NodeName, Integer& NodeType, bool& NodeValue) {
  GetHeadOfCurrentParentElement(-1, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Char, Line,
                                NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetTailOfCurrentParentElement(Integer MaxTail, bool AcceptTextRefCharRefEntity,
                                               const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                               Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                               Integer& NodeType, bool& NodeValue) {
  Put(PathEntry(true, MaxTail, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, 2), Char, Line,
      NodeName, NodeType, NodeValue);
}
void CyXMLFront::GetTailOfCurrentParentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                               Integer CurrentCharOffset, Integer CurrentLine, Integer& Char,
                                               Integer& Line, String& NodeName, Integer& NodeType, bool& NodeValue) {
  GetTailOfCurrentParentElement(-1, AcceptTextRefCharRefEntity, TextItems, CurrentCharOffset, CurrentLine, Char, Line,
                                NodeName, NodeType, NodeValue);
}

namespace {

// Whether an entry at the cursor of the given sign decides "at a head" or
// "at a tail": the entries before the cursor are read from the last.
bool EntryAtCursor(const String& LPlusMinus, const Ref<IyFastIntegerList>& LChars, Integer Cur, Char Sign) {
  for (Integer I = static_cast<Integer>(LPlusMinus.size()) - 1; I >= 0; --I) {
    const Integer C = LChars->getValues(I);
    if (C < Cur) return false;
    if (C == Cur && LPlusMinus[static_cast<size_t>(I)] == Sign) return true;
  }
  return false;
}

}  // namespace

bool CyXMLFront::IsHeadOfCurrentElement(bool, const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                        Integer CurrentLine) {
  const Integer Count = LineCount(TextItems, _XMLParser, CurrentLine);
  if (CurrentLine < 1 || CurrentLine > Count) return false;
  const PxItem Item = TextItems->getItems(CurrentLine);
  TyEntries L;
  GetLPlusMinusAtCursor_FASTER_(Item, Count == CurrentLine, CurrentCharOffset, CurrentLine, L.PlusMinus, L.Chars,
                                L.Lines, L.NodeNames, L.NodeTypes, L.NodeValues);
  return EntryAtCursor(L.PlusMinus, L.Chars, ClampOffset(Item, CurrentCharOffset), u'+');
}

bool CyXMLFront::IsTailOfCurrentElement(bool, const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                        Integer CurrentLine) {
  const Integer Count = LineCount(TextItems, _XMLParser, CurrentLine);
  if (CurrentLine < 1 || CurrentLine > Count) return false;
  const PxItem Item = TextItems->getItems(CurrentLine);
  TyEntries L;
  GetLPlusMinusAtCursor_FASTER_(Item, Count == CurrentLine, CurrentCharOffset, CurrentLine, L.PlusMinus, L.Chars,
                                L.Lines, L.NodeNames, L.NodeTypes, L.NodeValues);
  return EntryAtCursor(L.PlusMinus, L.Chars, ClampOffset(Item, CurrentCharOffset), u'-');
}

// --- Node by address --------------------------------------------------------------

bool CyXMLFront::GetHeadOfElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                                      const Ref<IyXMLAddress>& XMLAddressWithText, Integer& Char,
                                                      Integer& Line, String& NodeName, Integer& NodeType,
                                                      bool& NodeValue) {
  yAssert(!XMLAddressWithText->getIgnoreSiblingText(), Unit, AssertIgnoreSiblingText);
  Char = -1;
  Line = -1;
  NodeName.clear();
  NodeType = -1;
  NodeValue = false;
  const Ref<IyFastIntegerList> Address = XMLAddressWithText->getAddress();
  const Integer Levels = Address ? Address->getCount() : 0;
  if (Levels == 0) return false;
  std::vector<Integer> Work(static_cast<size_t>(Levels));
  for (Integer I = 0; I < Levels; ++I) {
    Work[static_cast<size_t>(I)] = Address->getValues(I);
    // Positions count from 1: a lower one designates no node.
    if (Work[static_cast<size_t>(I)] < 1) return false;
  }
  const bool IsText = XMLAddressWithText->getIsTextNode();
  const auto FirstOpen = [&]() {
    Integer T = 0;
    while (T < Levels && Work[static_cast<size_t>(T)] == 0) ++T;
    return T;
  };
  const Integer Count = LineCount(TextItems, _XMLParser, std::numeric_limits<Integer>::max());
  Integer Depth = 0, Target = 0;
  bool InRun = false;
  for (Integer L = 1; L <= Count; ++L) {
    const PxItem Item = TextItems->getItems(L);
    // More end tags than start tags before the node: the depth no longer
    // says which level an entry is on, so no node can be designated.
    if (Depth + Item->DeltaMin < 0) return false;
    if (Target < Depth + Item->DeltaMin || Depth + Item->DeltaMax < Target + 1) {
      Depth += Item->Delta;
      continue;
    }
    TyEntries Scratch;
    const TyEntries& E = LineEntries(_XMLParser.get(), Item, L == Count, L, Scratch);
    for (Integer I = 0; I < static_cast<Integer>(E.PlusMinus.size()); ++I) {
      const bool Plus = E.PlusMinus[static_cast<size_t>(I)] == u'+';
      const Integer Kind = E.NodeTypes->getValues(I);
      bool Counts = false;
      if (Plus) {
        Char = E.Chars->getValues(I);
        Line = E.Lines->getValues(I);
        NodeName = E.NodeNames->getValues(I);
        NodeType = Kind;
        NodeValue = E.NodeValues->getValues(I);
        switch (Kind) {
          case G::CDATA:
          case G::REF_ENTITY:
            if (IsText && !InRun) {
              Counts = true;
              InRun = true;
            }
            break;
          case G::TEXT:
          case G::XML:  // not among the siblings of addresses made from a DOM
            break;
          default:
            Counts = true;
            InRun = false;
            break;
        }
      } else {
        switch (Kind) {
          case G::CDATA:
          case G::REF_ENTITY:
            break;
          case G::TEXT:
            if (IsText && !InRun) {
              Counts = true;
              InRun = true;
            }
            break;
          default:
            InRun = false;
            break;
        }
        if (--Depth < 0) return false;
      }
      if (Counts && Target >= Depth) {
        Integer& Slot = Work[static_cast<size_t>(Depth)];
        --Slot;
        Target = FirstOpen();
        if (Target == Levels) return true;
        if (Slot < 0) return false;
        if (!Plus) {
          ++Slot;
          Target = FirstOpen();
        }
      }
      if (Plus) ++Depth;
    }
  }
  return false;
}

bool CyXMLFront::GetHeadOfElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                                      const Ref<IyXMLAddress>& XMLAddressWithText, Integer& Char,
                                                      Integer& Line) {
  String NodeName;
  Integer NodeType;
  bool NodeValue;
  return GetHeadOfElementByXMLAddressWithText(TextItems, XMLAddressWithText, Char, Line, NodeName, NodeType, NodeValue);
}
