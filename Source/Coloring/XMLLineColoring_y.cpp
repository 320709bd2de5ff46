/*
 * Colours XML one line at a time: the scanner is set on a line with the state words stored for its
 * start, and at each token the colour item and, inside start tags, a possible XPath painter are
 * looked up anew. First must come before Next and the item getters, because it readies the
 * scanner, the mapper and the current item. FillLineColumns drives the same loop and writes
 * colours into arrays indexed by scanner offset. ScanUntilEndOfLine links the lines, turning a
 * line's start state into its end state and storing the nesting deltas in its record.
 */
#include "Coloring/XMLLineColoring_y.h"

#include <algorithm>

#include "Coloring/RUNO_y.h"
#include "Coloring/XMLParserColoring_y.h"
#include "Coloring/XMLParserEOL_y.h"
#include "Coloring/XMLParserParallel_y.h"
#include "Coloring/XPath31Painters_y.h"
#include "System/WorkerPool_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XPath31/XPath31AttributeRules_y.h"

// The whole expression is painted here, so that a string or comment running over a line end gets
// its colours from its full context. Dump later only copies.
CyXPathEmbeddedLineColoring::CyXPathEmbeddedLineColoring(Integer XPath31Line, std::vector<String> XPath31Lines,
                                                         TyXPath31ParserRule XPath31ParserRule)
    : _XPath31Line(XPath31Line), _XPath31Lines(std::move(XPath31Lines)), _XPath31ParserRule(XPath31ParserRule) {
  String Text;
  for (size_t I = 0; I < _XPath31Lines.size(); ++I) {
    // These two units are counted again in Dump, whose start offsets would drift if the separator
    // changed here alone.
    if (I > 0) Text += u"\r\n";
    Text += _XPath31Lines[I];
  }
  New<CyXPath31Painter>()->PaintXPath31(Text, _XPath31ParserRule, _BGColors, _FGColors, _Styles);
  const TColor Normal = GetEditorColoring()->getTextNormal()->getBackgroundColor();
  // Dump copies without further substitution, so entries without a background must get a real
  // colour now.
  std::replace(_BGColors.begin(), _BGColors.end(), NoneColorValue, Normal);
}

// Offset serves directly as an index into the target arrays. A line outside the expression or a
// negative offset leaves them untouched.
void CyXPathEmbeddedLineColoring::Dump(Integer Line, Integer Offset, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                       TyArrayOfFontStyles& Styles) {
  const Int64 Index = static_cast<Int64>(Line) - _XPath31Line;
  if (Index < 0 || Index >= static_cast<Int64>(_XPath31Lines.size()) || Offset < 0) return;
  size_t S = 0;
  // The start is summed over the earlier lines and their CR LF: after lines of 4 and 6 units the
  // third begins at 4 + 2 + 6 + 2 = 14.
  for (Int64 I = 0; I < Index; ++I) S += _XPath31Lines[static_cast<size_t>(I)].size() + 2;
  const size_t T = _XPath31Lines[static_cast<size_t>(Index)].size();
  // Comparing first keeps the unsigned subtraction from wrapping when Offset lies past the end.
  // The two minimums below do the same for the other arrays.
  const size_t Room = BGColors.size() > static_cast<size_t>(Offset) ? BGColors.size() - static_cast<size_t>(Offset) : 0;
  const size_t N = std::min({Room, T, FGColors.size() - std::min(FGColors.size(), static_cast<size_t>(Offset)),
                             Styles.size() - std::min(Styles.size(), static_cast<size_t>(Offset))});
  for (size_t K = 0; K < N && S + K < _BGColors.size(); ++K) {
    BGColors[static_cast<size_t>(Offset) + K] = _BGColors[S + K];
    FGColors[static_cast<size_t>(Offset) + K] = _FGColors[S + K];
    Styles[static_cast<size_t>(Offset) + K] = _Styles[S + K];
  }
}

CyXMLLineColoring::CyXMLLineColoring(const Ref<IxTextItems>& TextItems, const Ref<IyFiletype>& Filetype)
    : _MustUpdate(XPathAttributesSupportFiletype(Filetype)), _TextItems(TextItems), _XMLParser(New<TxXMLParser>()) {
  if (Filetype)
    if (const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML())
      _XMLPrefixMappings = Footprint->getXMLPrefixMappings();
  // With an empty set in place, the attribute lookup receives an object even when there is no file
  // type or footprint.
  if (!_XMLPrefixMappings) _XMLPrefixMappings = New<CyXMLPrefixMappings>();
}

void CyXMLLineColoring::First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) {
  // The item pointer is borrowed from the mapper, which may be replaced below, so it is dropped
  // first.
  _ColoringManagerItemMarkup = nullptr;
  _EmbeddedLineColoring = nullptr;
  _Line = Line;
  _XMLParser->First(_TextItems->getItems(Line)->TextUTF16.getAsText(), EndOfFile, static_cast<NativeUInt>(StackG),
                    static_cast<NativeUInt>(StackS));
  // The mapper holds the items of the current scheme: it is made again
  // when a reset replaced the colour sets it took them from.
  const Integer Generation = ColoringGeneration();
  if (!_XMLParserColoring || Generation != _MapperGeneration) {
    _XMLParserColoring = New<CyXMLParserColoring>();
    _TextNormal = GetEditorColoring()->getTextNormal();
    _MapperGeneration = Generation;
  }
  _EditorColoringTextNormalBackgroundColor = _TextNormal->getBackgroundColor();
  // This must come last: it reads the scanner's first token and the mapper, both set above.
  Update();
}

// Item must be the record of Line, and the colour arrays need at least Size entries. Tokens take
// their colours in order until the scanner is done.
bool CyXMLLineColoring::FillLineColumns(Integer Line, bool EndOfFile, const PxItem& Item, size_t Size,
                                        TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                        TyArrayOfFontStyles& Styles) {
  First(Line, EndOfFile, Item->StackG, Item->StackS);
  TxXMLParser& Parser = *_XMLParser;
  while (!Parser.getIsDone()) {
    const Integer Linepos = Parser.getOffset0();
    if (_EmbeddedLineColoring) {
      _EmbeddedLineColoring->Dump(Line, Linepos, BGColors, FGColors, Styles);
    } else if (Linepos >= 1) {
      // Both ends are clipped to Size: with Size 10, a token at 8 of 5 units fills indexes 8 and
      // 9, and one starting past the end fills nothing.
      const size_t From = std::min(static_cast<size_t>(Linepos), Size);
      const size_t To = std::min(From + static_cast<size_t>(std::max(Parser.getCount(), 0)), Size);
      const TColor Background = _ColoringManagerItemMarkup->getBackgroundColor();
      std::fill(BGColors.begin() + static_cast<ptrdiff_t>(From), BGColors.begin() + static_cast<ptrdiff_t>(To),
                Background == NoneColorValue ? _EditorColoringTextNormalBackgroundColor : Background);
      std::fill(FGColors.begin() + static_cast<ptrdiff_t>(From), FGColors.begin() + static_cast<ptrdiff_t>(To),
                _ColoringManagerItemMarkup->getForegroundColor());
    }
    Next();
  }
  return true;
}

void CyXMLLineColoring::Next() {
  _XMLParser->Next();
  Update();
}

void CyXMLLineColoring::Update() {
  _ColoringManagerItemMarkup = _XMLParserColoring->MarkupOf(*_XMLParser).get();
  _EmbeddedLineColoring = nullptr;
  // These cheap tests come first because the search below builds a front and a second scanner at
  // each call.
  if (!_MustUpdate || _XMLParser->getGroup0() != XMLParserGroup::ELEMENT_OPEN) return;
  const Integer Symbol = _XMLParser->getSymbol0();
  if (Symbol != XMLParserSymbol::STRING1_V && Symbol != XMLParserSymbol::STRING2_V) return;
  _EmbeddedLineColoring = FindEmbeddedXPath();
}

// Finds the XPath value at the current token, or returns nil, which leaves the token its ordinary
// value colour. For a value over several lines the whole expression is gathered again on each
// line, and Dump picks out the line being painted.
Ref<IyEmbeddedLineColoring> CyXMLLineColoring::FindEmbeddedXPath() {
  const Integer Column = _XMLParser->getOffset0();
  // The front gets a scanner of its own, so the position of _XMLParser in the line is not
  // disturbed.
  const Ref<IyXMLUAFront> Front = New<CyXMLUAEditorFront>(New<TxXMLParser>(), _TextItems, Column, _Line);
  Ref<IxXMLNode> Element;
  Front->GetAxisCurrent(false, hiDetailed, tiNone, Element);
  if (!Element) return nullptr;
  Ref<IxXMLNode> Attribute;
  Element->Analyse(Column, _Line, Attribute);
  if (!Attribute) return nullptr;
  const TyXPath31ParserRule Rule = GetXPath31AttributeRule(Element, Attribute, _XMLPrefixMappings);
  if (Rule == xprERROR) return nullptr;
  // The value between the quotes: the head is its first column, the tail
  // the column of the closing quote. While a value is being typed its
  // closing quote may be missing: then there is no tail (or none after the
  // head) and nothing is coloured as XPath.
  const TPoint Head = Attribute->getCaseIntHead(hitStructureCloseTag);
  const TPoint Tail = Attribute->getCaseIntTail(hitStructureCloseTag);
  const Int64 Count = _TextItems->getCount();
  // The bounds are checked before the loop looks lines up by these numbers.
  if (Head.X < 1 || Head.Y < 1 || Tail.X < 1 || Tail.Y < 1 || Head.Y > Count || Tail.Y > Count) return nullptr;
  if (Tail.Y < Head.Y || (Tail.Y == Head.Y && Tail.X < Head.X)) return nullptr;
  std::vector<String> Lines;
  for (Integer L = Head.Y; L <= Tail.Y; ++L) {
    const StringView Text = _TextItems->getItems(L)->TextUTF16.getAsView();
    const size_t From = L == Head.Y ? std::min(static_cast<size_t>(Head.X - 1), Text.size()) : 0;
    const size_t To = L == Tail.Y ? std::min(static_cast<size_t>(Tail.X - 1), Text.size()) : Text.size();
    Lines.emplace_back(Text.substr(From, To > From ? To - From : 0));
  }
  return New<CyXPathEmbeddedLineColoring>(Head.Y, std::move(Lines), Rule);
}

void CyXMLLineColoring::ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) {
  Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
  // The state words go in by value and come back by reference. A declined line leaves them
  // unchanged, so the full scanner starts from the same state.
  if (!CyXMLParserEOL::ParseUntilEOL(Item->TextUTF16.P, Item->TextUTF16.Count, EndOfFile, StackG, StackS, Delta,
                                     DeltaMin, DeltaMax, StackG, StackS)) {
    NativeUInt G = static_cast<NativeUInt>(StackG), S = static_cast<NativeUInt>(StackS);
    _XMLParser->ScanUntilEOL(Item->TextUTF16.getAsText(), EndOfFile, Delta, DeltaMin, DeltaMax, G, S);
    StackG = static_cast<Int64>(G);
    StackS = static_cast<Int64>(S);
  }
  Item->Delta = Delta;
  Item->DeltaMin = DeltaMin;
  Item->DeltaMax = DeltaMax;
}

// The parallel parse uses its own scanners, so the current token of this object stays as it was.
void CyXMLLineColoring::UpdateAllLines__PARALLEL__(Int64& TotalDelta) {
  CyXMLParserParallel::UpdateAllLines(_TextItems, TotalDelta, ParallelWorkerCount());
}

// Needs a preceding First, since the item is nil until then.
TColor CyXMLLineColoring::getItemBackgroundColor() {
  const TColor Color = _ColoringManagerItemMarkup->getBackgroundColor();
  return Color == NoneColorValue ? _EditorColoringTextNormalBackgroundColor : Color;
}

TColor CyXMLLineColoring::getItemForegroundColor() { return _ColoringManagerItemMarkup->getForegroundColor(); }
