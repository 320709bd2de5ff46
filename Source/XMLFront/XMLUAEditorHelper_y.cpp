#include "XMLFront/XMLUAEditorHelper_y.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "System/Exceptions_y.h"

namespace {

namespace G = XMLParserGroup;

constexpr StringView XMLUAEditorHelperUnit = u"Source\\Windows\\XMLUAEditorHelper_y";
constexpr Integer AssertGroupToType = 259;

// The groups that open a node the walk may take (the XML declaration is
// never taken).
bool IsCandidate(Integer Group) {
  switch (Group) {
    case G::CDATA:
    case G::COMMENT:
    case G::ELEMENT_OPEN:
    case G::PI:
    case G::REF_ENTITY:
    case G::TEXT:
    case G::XMLModel:
    case G::XMLStylesheet:
      return true;
    default:
      return false;
  }
}

Ref<IyXMLUAAxisLevel> NewLevel() { return New<CyFastObjectList<IyXMLUAFrontAxisItem>>(); }

// A node kind a node address counts (character data is not counted; the
// XML declaration is never taken).
bool IsAddressedGroup(Integer Group) {
  switch (Group) {
    case G::COMMENT:
    case G::ELEMENT_OPEN:
    case G::PI:
    case G::XMLModel:
    case G::XMLStylesheet:
      return true;
    default:
      return false;
  }
}

// One line's entries before the caret, from the last to the first, for
// every kind of walk: Sink.Take(Level, HighestLevel, K, Group) meets each
// candidate node at a level the walk still collects (it may open levels
// before the first, moving both levels), false to end the walk;
// Sink.SingleLevel() ends it when it leaves the caret's level.
template <class TSink>
bool StepEntries(StringView LPlusMinus, const Ref<IyFastIntegerList>& LNodeTypes, Integer& Level, Integer& HighestLevel,
                 TSink& Sink) {
  for (Integer K = static_cast<Integer>(LPlusMinus.size()) - 1; K >= 0; --K) {
    if (LPlusMinus[static_cast<size_t>(K)] == u'-') {
      ++Level;
      continue;
    }
    const Integer Group = LNodeTypes->getValues(K);
    if (Level <= HighestLevel && IsCandidate(Group) && !Sink.Take(Level, HighestLevel, K, Group)) return false;
    --Level;
    // The walk has passed the start of an ancestor.
    if (Level == HighestLevel - 2) {
      --HighestLevel;
      if (Sink.SingleLevel()) return false;
    }
  }
  return true;
}

// The levels before the first that a node at Level < 0 needs, then those
// after the last up to Level: the node then goes into level Level.
template <class TSink>
void OpenLevels(Integer& Level, Integer& HighestLevel, TSink& Sink) {
  while (Level < 0) {
    Sink.InsertLevelAtBegin();
    ++Level;
    ++HighestLevel;
  }
  while (Sink.LevelCount() <= Level) Sink.InsertLevelAtEnd();
}

// Line N of the walk back from the caret (CurrentLine, CurrentCharOffset):
// passed by its nesting counts when no node of it can lie at a collected
// level, else scanned up to the caret (to its end above the caret line) and
// stepped through. False when the walk is complete. The counting walks
// read the scan in place (Lean); the axis takes copies of its lists.
template <class TSink>
bool WalkLine(IyXMLFront& Front, IxTextItems& TextItems, Integer N, Integer CurrentLine, Integer CurrentCharOffset,
              Integer& Level, Integer& HighestLevel, TSink& Sink, bool Lean = false) {
  const PxItem Item = TextItems.getItems(N);
  const Integer Offset = N == CurrentLine ? CurrentCharOffset : Item->TextUTF16.Count + 1;
  // The lowest level a '+' of this line can have when the walk meets it.
  const Integer D = Level + Item->DeltaMin - Item->Delta + (N == CurrentLine ? 0 : 1);
  if (D > HighestLevel) {
    Level -= Item->Delta;
    return true;
  }
  if (Lean)
    return Front.VisitLPlusMinusAtCursor(
        Item, TextItems.getCount() == N, Offset, N,
        [&](StringView LPlusMinus, const Ref<IyFastStringList>& LNodeNames, const Ref<IyFastIntegerList>& LNodeTypes) {
          Sink.Names = LNodeNames;
          const bool More = StepEntries(LPlusMinus, LNodeTypes, Level, HighestLevel, Sink);
          Sink.Names = nullptr;
          return More;
        });
  String LPlusMinus;
  Ref<IyFastIntegerList> LChars, LLines, LNodeTypes;
  Ref<IyFastStringList> LNodeNames;
  Ref<IyFastBooleanList> LNodeValues;
  Front.GetLPlusMinusAtCursor_FASTER_(Item, TextItems.getCount() == N, Offset, N, LPlusMinus, LChars, LLines,
                                      LNodeNames, LNodeTypes, LNodeValues);
  Sink.Names = LNodeNames;
  return StepEntries(LPlusMinus, LNodeTypes, Level, HighestLevel, Sink);
}

// The axis itself, as the helper's options take its nodes.
class TyAxisSink {
 public:
  TyAxisSink(const CyXMLUAEditorHelper& Helper, bool PreviousSiblingOnly, bool SingleLevel_,
             const Ref<IyXMLUAAxis>& Axis)
      : _Helper(Helper), _PreviousSiblingOnly(PreviousSiblingOnly), _SingleLevel(SingleLevel_), _Axis(Axis) {}
  Ref<IyFastStringList> Names;
  bool SingleLevel() const { return _SingleLevel; }
  Integer LevelCount() const { return _Axis->getCount(); }
  void InsertLevelAtBegin() { _Axis->InsertAtBegin(NewLevel()); }
  void InsertLevelAtEnd() { _Axis->InsertAtEnd(NewLevel()); }
  bool Take(Integer& Level, Integer& HighestLevel, Integer K, Integer Group) {
    OpenLevels(Level, HighestLevel, *this);
    const bool First = _Axis->getCount() == 1 && _Axis->getItems(0)->getCount() == 0;
    if (!First && !_Helper.TakesSibling(Group)) return true;
    _Axis->getItems(Level)->InsertAtEnd(New<CyXMLUAFrontAxisItem>(Names->getValues(K), XMLParserGroupToXMLType(Group)));
    return !(_PreviousSiblingOnly && _Axis->getItems(_Axis->getCount() - 1)->getCount() >= 2);
  }

 private:
  const CyXMLUAEditorHelper& _Helper;
  bool _PreviousSiblingOnly;
  bool _SingleLevel;
  Ref<IyXMLUAAxis> _Axis;
};

// The address walk: every candidate taken (the axis of every sibling kind),
// counted per level, the first of each level kept as an axis item.
class TyAddressSink {
 public:
  Ref<IyFastStringList> Names;
  std::deque<TyXMLUAAddressLevel> Levels;
  static bool SingleLevel() { return false; }
  Integer LevelCount() const { return static_cast<Integer>(Levels.size()); }
  void InsertLevelAtBegin() { Levels.emplace_front(); }
  void InsertLevelAtEnd() { Levels.emplace_back(); }
  bool Take(Integer& Level, Integer& HighestLevel, Integer K, Integer Group) {
    OpenLevels(Level, HighestLevel, *this);
    TyXMLUAAddressLevel& L = Levels[static_cast<size_t>(Level)];
    if (!L.First) L.First = New<CyXMLUAFrontAxisItem>(Names->getValues(K), XMLParserGroupToXMLType(Group));
    if (IsAddressedGroup(Group)) ++L.Addressed;
    return true;
  }
};

// A whole block of lines walked with levels relative to its end: the
// nodes it takes must all lie at the collected level HighestLevel, which
// the block must never leave; anything else makes it Bad.
class TyBlockSink {
 public:
  explicit TyBlockSink(Integer HighestLevel) : _HighestLevel(HighestLevel) {}
  Ref<IyFastStringList> Names;
  Integer Addressed = 0;
  bool Bad = false;
  static bool SingleLevel() { return false; }
  bool Take(Integer& Level, Integer&, Integer, Integer Group) {
    if (Level != _HighestLevel) {
      Bad = true;
      return false;
    }
    if (IsAddressedGroup(Group)) ++Addressed;
    return true;
  }

 private:
  Integer _HighestLevel;
};

// What walking a whole block of lines does to the address walk when its
// lowest nodes lie at the collected level: the change of the level and the
// addressed nodes taken there. Ok false when the block's lines do more
// (then the walk steps through them).
struct TyBlockWalk {
  uint64_t Serial = 0;
  Integer LevelDelta = 0;
  Integer Addressed = 0;
  bool Ok = false;
};

TyBlockWalk WalkBlock(IyXMLFront& Front, TxTextItems& Store, Int64 Block) {
  constexpr Int64 BL = TxTextItems::NestingBlockLines;
  const TxTextItems::TyNestingBlock& S = Store.NestingBlock(Block);
  TyBlockWalk R;
  R.Serial = Store.NestingSerial(Block);
  // Entering at level 0, the lowest '+' of the block lies at this level.
  const Integer Highest = static_cast<Integer>(S.DownMin - S.Sum + 1);
  Integer Level = 0, HighestLevel = Highest;
  TyBlockSink Sink(Highest);
  const Integer First = static_cast<Integer>(Block * BL + 1), Last = static_cast<Integer>((Block + 1) * BL);
  for (Integer N = Last; N >= First; --N) {
    // No line of a block is the caret's line (0 is none).
    WalkLine(Front, Store, N, 0, 0, Level, HighestLevel, Sink, true);
    if (Sink.Bad || HighestLevel != Highest) return R;
  }
  R.LevelDelta = Level;
  R.Addressed = Sink.Addressed;
  R.Ok = true;
  return R;
}

// The blocks' walks of the last few stores asked, each kept under the
// block's nesting serial (a summing names one store's block of one moment,
// so a store made where a freed one lay never meets its entries).
class TyBlockWalks {
 public:
  // Whether the walk of Block under its current summing is kept.
  bool Has(TxTextItems& Store, Int64 Block) {
    const uint64_t Serial = Store.NestingSerial(Block);
    std::lock_guard<std::mutex> Lock(_Lock);
    std::vector<TyBlockWalk>& W = Of(&Store);
    return size_t(Block) < W.size() && W[size_t(Block)].Serial == Serial;
  }
  TyBlockWalk Get(IyXMLFront& Front, TxTextItems& Store, Int64 Block) {
    const uint64_t Serial = Store.NestingSerial(Block);
    {
      std::lock_guard<std::mutex> Lock(_Lock);
      std::vector<TyBlockWalk>& W = Of(&Store);
      if (size_t(Block) < W.size() && W[size_t(Block)].Serial == Serial) return W[size_t(Block)];
    }
    const TyBlockWalk R = WalkBlock(Front, Store, Block);
    std::lock_guard<std::mutex> Lock(_Lock);
    std::vector<TyBlockWalk>& W = Of(&Store);
    if (size_t(Block) >= W.size()) W.resize(size_t(Block) + 1);
    W[size_t(Block)] = R;
    return R;
  }

 private:
  static constexpr size_t Stores = 8;
  std::vector<TyBlockWalk>& Of(const TxTextItems* Store) {
    auto It = _Walks.find(Store);
    if (It != _Walks.end()) {
      It->second.Used = ++_Clock;
      return It->second.Walks;
    }
    if (_Walks.size() >= Stores) {
      auto Oldest = _Walks.begin();
      for (auto J = _Walks.begin(); J != _Walks.end(); ++J)
        if (J->second.Used < Oldest->second.Used) Oldest = J;
      _Walks.erase(Oldest);
    }
    TyEntry& E = _Walks[Store];
    E.Used = ++_Clock;
    return E.Walks;
  }
  struct TyEntry {
    std::vector<TyBlockWalk> Walks;
    uint64_t Used = 0;
  };
  std::mutex _Lock;
  std::unordered_map<const TxTextItems*, TyEntry> _Walks;
  uint64_t _Clock = 0;
};

TyBlockWalks& BlockWalks() {
  static TyBlockWalks* const Walks = new TyBlockWalks();
  return *Walks;
}

}  // namespace

TxXMLType XMLParserGroupToXMLType(Integer Group) {
  switch (Group) {
    case G::CDATA:
      return xmlTypeCDATA;
    case G::COMMENT:
      return xmlTypeCOMMENT;
    case G::ELEMENT_OPEN:
      return xmlTypeELEMENT;
    case G::PI:
      return xmlTypePI;
    case G::REF_ENTITY:
      return xmlTypeREF_ENTITY;
    case G::TEXT:
      return xmlTypeTEXT;
    case G::XML:
      return xmlTypeXML_DECLARATION;
    case G::XMLModel:
      return xmlTypeXML_MODEL;
    case G::XMLStylesheet:
      return xmlTypeXML_STYLESHEET;
    default:
      RaiseAssertion(XMLUAEditorHelperUnit, AssertGroupToType);
  }
}

CyXMLUAEditorHelper::CyXMLUAEditorHelper(TyLevelControl LevelControl, const Ref<IxTextItems>& TextItems,
                                         bool UseCDATASiblings, bool UseCommentSiblings, bool UsePISiblings,
                                         bool UseRefEntitySiblings, bool UseTextSiblings,
                                         bool UseXMLDeclarationSiblings, const Ref<IxXMLParser>& XMLParser)
    : _LevelControl(LevelControl),
      _TextItems(TextItems),
      _UseCDATASiblings(UseCDATASiblings),
      _UseCommentSiblings(UseCommentSiblings),
      _UsePISiblings(UsePISiblings),
      _UseRefEntitySiblings(UseRefEntitySiblings),
      _UseTextSiblings(UseTextSiblings),
      _UseXMLDeclarationSiblings(UseXMLDeclarationSiblings),
      _XMLParser(XMLParser),
      _XMLParserFront(New<CyXMLFront>(XMLParser)) {}

bool CyXMLUAEditorHelper::TakesSibling(Integer Group) const {
  switch (Group) {
    case G::ELEMENT_OPEN:
      return true;
    case G::CDATA:
      return _UseCDATASiblings;
    case G::COMMENT:
      return _UseCommentSiblings;
    case G::PI:
      return _UsePISiblings;
    case G::REF_ENTITY:
      return _UseRefEntitySiblings;
    case G::TEXT:
      return _UseTextSiblings;
    case G::XMLModel:
      return _UseXMLModelSiblings;
    case G::XMLStylesheet:
      return _UseXMLStylesheetSiblings;
    default:
      return false;
  }
}

void CyXMLUAEditorHelper::GetAxisPrecedingElementsWithCurrent_FASTER_(Integer CurrentCharOffset, Integer CurrentLine,
                                                                      Ref<IyXMLUAAxis>& Axis) {
  Axis = New<CyFastObjectList<IyXMLUAAxisLevel>>();
  const Int64 Count = _TextItems->getCount();
  if (CurrentLine >= 1) _TextItems->ScanStatesUpTo(CurrentLine, _XMLParser);
  // A caret outside the text stands in no node.
  if (CurrentLine < 1 || CurrentLine > Count) return;
  Integer Level = -1, HighestLevel = -1;
  TyAxisSink Sink(*this, _LevelControl == lcSingleLevelPreviousSiblingOnly, IsSingleLevel(), Axis);
  for (Integer N = CurrentLine;; --N) {
    if (!WalkLine(*_XMLParserFront, *_TextItems, N, CurrentLine, CurrentCharOffset, Level, HighestLevel, Sink)) break;
    if (N == 1) break;
  }
  if (IsSingleLevel())
    while (Axis->getCount() > 1) Axis->RemoveAtBegin();
}

bool CyXMLUAEditorHelper::GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(Integer CurrentCharOffset,
                                                                                  Integer CurrentLine,
                                                                                  const Ref<IyXMLUAAxis>& Axis,
                                                                                  Integer& Level,
                                                                                  Integer& HighestLevel) {
  if (CurrentLine < 1 || CurrentLine > _TextItems->getCount()) return true;
  String LPlusMinus;
  Ref<IyFastIntegerList> LChars, LLines, LNodeTypes;
  Ref<IyFastStringList> LNodeNames;
  Ref<IyFastBooleanList> LNodeValues;
  _XMLParserFront->GetLPlusMinusAtCursor_FASTER_(_TextItems->getItems(CurrentLine),
                                                 _TextItems->getCount() == CurrentLine, CurrentCharOffset, CurrentLine,
                                                 LPlusMinus, LChars, LLines, LNodeNames, LNodeTypes, LNodeValues);
  return GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(LPlusMinus, LNodeNames, LNodeTypes, LNodeValues, Axis,
                                                                 Level, HighestLevel);
}

bool CyXMLUAEditorHelper::GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(
    StringView LPlusMinus, const Ref<IyFastStringList>& LNodeNames, const Ref<IyFastIntegerList>& LNodeTypes,
    const Ref<IyFastBooleanList>&, const Ref<IyXMLUAAxis>& Axis, Integer& Level, Integer& HighestLevel) {
  TyAxisSink Sink(*this, _LevelControl == lcSingleLevelPreviousSiblingOnly, IsSingleLevel(), Axis);
  Sink.Names = LNodeNames;
  return StepEntries(LPlusMinus, LNodeTypes, Level, HighestLevel, Sink);
}

Int64 CountXMLUAAddressBlocks(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser, Integer Line,
                              Int64 From, Int64 Blocks) {
  TxTextItems* const Store = dynamic_cast<TxTextItems*>(TextItems.get());
  if (!Store || From < 0 || Line <= 1 || Line > TextItems->getCount()) return -1;
  constexpr Int64 BL = TxTextItems::NestingBlockLines;
  // The blocks that hold, summed (where missing) no further than Blocks
  // ahead at a time: after an edit that moved the lines every summary below
  // it is summed again, which is a slice's work too.
  const auto HeldUpTo = [&](Int64 B) {
    return Store->NestingBlocksUpTo(static_cast<Integer>(std::min<Int64>(Line - 1, (B + Blocks) * BL)));
  };
  const Ref<IyXMLFront> Front = New<CyXMLFront>(XMLParser);
  Int64 Counted = 0, B = From, Held = HeldUpTo(B);
  while (B < Held) {
    if (!BlockWalks().Has(*Store, B)) {
      if (Counted == Blocks) return B;
      BlockWalks().Get(*Front, *Store, B);
      ++Counted;
    }
    if (++B == Held) Held = HeldUpTo(B);
  }
  // Every block that holds is counted; those past it wait for the scan.
  return -1;
}

void GetXMLUAAddressLevels(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser,
                           Integer CurrentCharOffset, Integer CurrentLine, std::vector<TyXMLUAAddressLevel>& Levels) {
  Levels.clear();
  const Int64 Count = TextItems->getCount();
  if (CurrentLine >= 1) TextItems->ScanStatesUpTo(CurrentLine, XMLParser);
  if (CurrentLine < 1 || CurrentLine > Count) return;
  TxTextItems* const Store = dynamic_cast<TxTextItems*>(TextItems.get());
  // The whole blocks above the caret's line whose summaries hold.
  const Int64 Blocks = Store && CurrentLine > 1 ? Store->NestingBlocksUpTo(CurrentLine - 1) : 0;
  constexpr Integer BL = static_cast<Integer>(TxTextItems::NestingBlockLines);
  const Ref<IyXMLFront> Front = New<CyXMLFront>(XMLParser);
  Integer Level = -1, HighestLevel = -1;
  TyAddressSink Sink;
  for (Integer N = CurrentLine; N >= 1; --N) {
    // A whole block that ends at line N: passed by its sums when no node of
    // it reaches a collected level, by its kept walk when its lowest nodes
    // are siblings at the collected level; stepped through line by line
    // otherwise (the caret's first node, an ancestor's start).
    while (N < CurrentLine && N >= BL && N % BL == 0 && N / BL - 1 < Blocks) {
      const Int64 B = N / BL - 1;
      const TxTextItems::TyNestingBlock& S = Store->NestingBlock(B);
      const Int64 Lowest = Int64(Level) - S.Sum + S.DownMin + 1;
      if (Lowest > HighestLevel) {
        Level = static_cast<Integer>(Level - S.Sum);
      } else if (Lowest == HighestLevel && HighestLevel >= 0) {
        const TyBlockWalk W = BlockWalks().Get(*Front, *Store, B);
        if (!W.Ok) break;
        Level += W.LevelDelta;
        Sink.Levels[size_t(HighestLevel)].Addressed += W.Addressed;
      } else {
        break;
      }
      N -= BL;
    }
    if (N < 1) break;
    if (!WalkLine(*Front, *TextItems, N, CurrentLine, CurrentCharOffset, Level, HighestLevel, Sink, true)) break;
  }
  Levels.assign(Sink.Levels.begin(), Sink.Levels.end());
}
