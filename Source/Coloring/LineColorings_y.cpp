/*
 * Implements the line colourings for whole-line text, JSON, XPath and DTD. In each, First loads
 * one line and sets up the current item, which the getters then describe until Next moves on.
 * Three of them hand scanning to the stateless helpers. The DTD colouring instead threads the XML
 * scanner's state from line to line through the records, so its lines must be scanned in order.
 */
#include "Coloring/LineColorings_y.h"

#include "Coloring/XPath31Painters_y.h"
#include "System/Exceptions_y.h"
#include "XML/XMLParser_xT.h"

namespace {

// A line's characters as the JSON scanner's input, not copied: the line
// record's text is followed by a zero.
class CyJSONLineMemory final : public CyObject, public virtual IyJSONMemory {
 public:
  // Keeps only the pointer, so the line's text must stay in place and unchanged for as long as the
  // scanner reads from it.
  CyJSONLineMemory(const Char* P, Integer Count) : _P(P), _Count(Count) {}
  const Char* getData() override { return _P; }
  Int64 getDataCount() override { return _Count; }
  const Char* getEnd() override { return _P + _Count; }
  bool NextPiece() override { return false; }

 private:
  const Char* _P;
  Integer _Count;
};

// NoneColorValue means that the item has no background of its own, so the editor's normal
// background shows through.
TColor OrEditorBackground(TColor Color) {
  return Color == NoneColorValue ? GetEditorColoring()->getTextNormal()->getBackgroundColor() : Color;
}

}  // namespace

// An empty line still yields one item, with a count of 0, which paints nothing.
void CyWholeLineColoring::First(Integer Line, bool, Int64, Int64) {
  const PxItem Item = _TextItems->getItems(Line);
  _IsDone = false;
  _Text = Item->TextUTF16.getAsText();
  _Count = Item->TextUTF16.Count;
}

void CyWholeLineColoring::ScanUntilEndOfLine(PxItem Item, bool, Int64& StackG, Int64& StackS) {
  ScanStatelessLine(Item, StackG, StackS);
}

void CyWholeLineColoring::UpdateAllLines__PARALLEL__(Int64& TotalDelta) {
  UpdateStatelessLines(_TextItems, TotalDelta);
}

// Every line gets a new scanner, so a string or an object left open on one line has no effect on
// the next. The scanner is set even for an empty line, so getIsDone is false until Next has run at
// least once.
void CyJSONLineColoring::First(Integer Line, bool, Int64, Int64) {
  const PxItem Item = _TextItems->getItems(Line);
  _LineP = Item->TextUTF16.getAsText();
  _LineEnd = _LineP + Item->TextUTF16.Count;
  _JSONMemory = New<CyJSONLineMemory>(_LineP, Item->TextUTF16.Count);
  _JSONScanner = New<CyJSONScanner>(_JSONMemory);
  _JSONToken = _JSONScanner->getToken();
}

void CyJSONLineColoring::Next() {
  if (!_JSONScanner) return;
  // An error item has already covered the rest of the line, so nothing is left to scan after it.
  if (_JSONToken == jsonEOI || _JSONToken == jsonError) {
    _JSONScanner = nullptr;
    return;
  }
  try {
    _JSONScanner->Next();
    _JSONToken = _JSONScanner->getToken();
    // Dropping the scanner is what makes getIsDone true. The item getters use the scanner
    // unchecked, so they may be called only while getIsDone is false.
    if (_JSONToken == jsonEOI) _JSONScanner = nullptr;
  } catch (const Exception&) {
    // The error item reaches from the failing token to the line's end; the
    // next Next ends the line.
    _JSONToken = jsonError;
  }
}

void CyJSONLineColoring::ScanUntilEndOfLine(PxItem Item, bool, Int64& StackG, Int64& StackS) {
  ScanStatelessLine(Item, StackG, StackS);
}

void CyJSONLineColoring::UpdateAllLines__PARALLEL__(Int64& TotalDelta) { UpdateStatelessLines(_TextItems, TotalDelta); }

TColor CyJSONLineColoring::getItemBackgroundColor() {
  return OrEditorBackground(CyJSONScannerColoring::MarkupOf(_JSONToken)->getBackgroundColor());
}

TColor CyJSONLineColoring::getItemForegroundColor() {
  return CyJSONScannerColoring::MarkupOf(_JSONToken)->getForegroundColor();
}

// The head's distance from the line start is 0-based, hence the + 1: a token that begins 3
// characters in is at column 4.
Integer CyJSONLineColoring::getItemLinepos() { return static_cast<Integer>(_JSONScanner->getHead()->P - _LineP) + 1; }

const Char* CyJSONLineColoring::getItemText() { ShouldNeverHappen(); }

Integer CyJSONLineColoring::getItemTextCount() {
  const Char* Head = _JSONScanner->getHead()->P;
  // The count runs from the head to the line end instead of to the tail. On a 10-character line
  // with the error at offset 6, the item starts at column 7 and counts 4, covering columns 7 to
  // 10.
  if (_JSONToken == jsonEOI || _JSONToken == jsonError) return static_cast<Integer>(_LineEnd - Head);
  return static_cast<Integer>(_JSONScanner->getTail()->P - Head);
}

// The whole line is painted at once into the three arrays, and the items then read them by
// _Offset. The end is judged by the size of _BGColors, so the other two arrays must be at least as
// long.
void CyXPathLineColoring::First(Integer Line, bool, Int64, Int64) {
  _XPath = _TextItems->getItems(Line)->TextUTF16.getAsString();
  _Offset = 0;
  New<CyXPath31TextPainter>(false)->PaintText(_XPath, _BGColors, _FGColors, _Styles);
}

void CyXPathLineColoring::ScanUntilEndOfLine(PxItem Item, bool, Int64& StackG, Int64& StackS) {
  ScanStatelessLine(Item, StackG, StackS);
}

void CyXPathLineColoring::UpdateAllLines__PARALLEL__(Int64& TotalDelta) {
  UpdateStatelessLines(_TextItems, TotalDelta);
}

TColor CyXPathLineColoring::getItemBackgroundColor() {
  return OrEditorBackground(_BGColors[static_cast<size_t>(_Offset)]);
}

CyDTDLineColoring::CyDTDLineColoring(const Ref<IxTextItems>& TextItems)
    : _TextItems(TextItems), _XMLParser(New<TxXMLParser>()) {}

Int64 CyDTDLineColoring::getStartStackG() { return static_cast<Int64>(DTDParserStartStackG); }
Int64 CyDTDLineColoring::getStartStackS() { return static_cast<Int64>(DTDParserStartStackS); }

// A new mapper for each line means that nothing it remembers crosses lines; only StackG and StackS
// link them. The editor background is read once here, so a changed colour set shows from the next
// First on.
void CyDTDLineColoring::First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) {
  _DTDParserColoring = New<CyDTDParserColoring>();
  _EditorColoringTextNormalBackgroundColor = GetEditorColoring()->getTextNormal()->getBackgroundColor();
  _XMLParser->First(_TextItems->getItems(Line)->TextUTF16.getAsText(), EndOfFile, static_cast<NativeUInt>(StackG),
                    static_cast<NativeUInt>(StackS));
}

void CyDTDLineColoring::ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) {
  Integer Delta = 0, DeltaMin = 0, DeltaMax = 0;
  // The scanner updates its state through NativeUInt references, so the Int64 values go through
  // local copies and back.
  NativeUInt G = static_cast<NativeUInt>(StackG), S = static_cast<NativeUInt>(StackS);
  _XMLParser->ScanUntilEOL(Item->TextUTF16.getAsText(), EndOfFile, Delta, DeltaMin, DeltaMax, G, S);
  StackG = static_cast<Int64>(G);
  StackS = static_cast<Int64>(S);
  Item->Delta = Delta;
  Item->DeltaMin = DeltaMin;
  Item->DeltaMax = DeltaMax;
}

// Runs on the calling thread, one line after another, because each line needs the end state of the
// one before. Without lines the total stays 0.
void CyDTDLineColoring::UpdateAllLines__PARALLEL__(Int64& TotalDelta) {
  TotalDelta = 0;
  Int64 G = getStartStackG(), S = getStartStackS();
  const Integer Count = static_cast<Integer>(_TextItems->getCount());
  for (Integer L = 1; L <= Count; ++L) {
    const PxItem Item = _TextItems->getItems(L);
    // The start state must be stored before the scan, which overwrites G and S with the line's end
    // state.
    Item->StackG = G;
    Item->StackS = S;
    ScanUntilEndOfLine(Item, L == Count, G, S);
    TotalDelta += Item->Delta;
  }
}

TColor CyDTDLineColoring::getItemBackgroundColor() {
  const TColor Color = _DTDParserColoring->GetMarkup(_XMLParser)->getBackgroundColor();
  return Color == NoneColorValue ? _EditorColoringTextNormalBackgroundColor : Color;
}

TColor CyDTDLineColoring::getItemForegroundColor() {
  return _DTDParserColoring->GetMarkup(_XMLParser)->getForegroundColor();
}
