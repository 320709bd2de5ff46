// CyXMLFront: the XML structure around a cursor, computed from the line
// records of the text (scanner start state and the nesting counts Delta,
// DeltaMin, DeltaMax of every line) without a DOM.
//
// Scanning a line gives a plus-minus string: one '+' per node that opens and
// one '-' per node that closes, in text order, and six parallel entry lists
// (Chars, Lines, Missings, NodeNames, NodeTypes, NodeValues; 0-based, the
// string 1-based). Node kinds are the scanner's group codes: 2 CDATA,
// 3 comment, 13 element (closed by 13 for "/>" or 14 for an end tag), 15 PI,
// 16 reference other than the five predefined ones, 18 text run, 19 XML
// declaration, 20 xml-model, 21 xml-stylesheet. A '+' sits on the node's
// first character, a '-' just after its last (Count + 1 at the line's end).
//
// A head path lists the nodes open at the cursor, outermost first, as their
// '+' entries; a tail path lists their closes, outermost first. The walks
// scan the cursor line and only the lines that hold a wanted start or end;
// every other line is passed over by arithmetic on its counts, or with its
// whole block or group of blocks by the text store's nesting sums.
//
// Positions: lines and char offsets count from 1; the cursor stands in the
// gap before CurrentCharOffset; -1 marks "not found". The structure while
// the user types is rarely well-formed, so every operation answers
// "no node here" (empty paths, -1, false) for a line outside the text, clamps
// a cursor beyond the line's end to the end (before 1 to the head), and never
// indexes by a negative depth. A line's counts and start state are trusted
// as stored: stale counts give wrong paths, never an error.
//
// Entry lists handed back are new objects owned by the caller. One object is
// used by one thread at a time; every scan restarts the scanner it holds.
//
// The whole head path at a cursor in the text store's lines is kept per
// thread (the last four cursors), keyed on the store's change stamp, the
// scanner's kind and the cursor: the engines that ask for the node at the
// caret within one key share one walk, and every request without MinHead
// (any MinPathCount and AcceptTextRefCharRefEntity) is cut from it as its
// own walk would have found it, the innermost nodes taken line by line up
// to MinPathCount. A walk bounded by MinHead (the expert's shown lines) is
// cut from a kept path when one is there, no line above MinHead taken;
// otherwise it reads its few lines itself and keeps nothing.
//
// The entries of a line of 4096 units or more are kept per thread (the last two
// such lines, keyed on the scanner's kind, the text, the start state, the line
// and the end of file) and read in place by the walks: the questions asked
// along a minified line on every idle pass scan it once.
#pragma once

#include <functional>

#include "Collections/Fast/FastList_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLParser_xI.h"

struct IyXMLFront : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2D7ED6E6-409D-44F2-A66A-547B5EFC94EF}");

  // Scans the line Item with the scanner from (StackG, StackS), stores its
  // Delta, DeltaMin and DeltaMax into Item and leaves the end state (the
  // next line's start state) in StackG and StackS.
  virtual void ScanUntilEOL(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) = 0;

  // The counts of the part of the line before the cursor: -LCountMin nodes
  // opened on this line before the cursor are still open at it; LCount is
  // minus the net nesting change of that part; LOK: LCount reached -1.
  virtual void GetLCountAtCursor_FASTER_(PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
                                         Integer& LCount, Integer& LCountMin, bool& LOK, String& LPlusMinus,
                                         Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
                                         Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
                                         Ref<IyFastBooleanList>& LNodeValues) = 0;
  // As above, and for the part after the cursor: -RCountMin nodes open at
  // the cursor close on this line after it.
  virtual void GetLCountRCountAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine, Integer& LCount, Integer& LCountMin,
      bool& LOK, String& LPlusMinus, Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
      Ref<IyFastBooleanList>& LMissings, Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
      Ref<IyFastBooleanList>& LNodeValues, Integer& RCount, Integer& RCountMin, bool& ROK, String& RPlusMinus,
      Ref<IyFastIntegerList>& RChars, Ref<IyFastIntegerList>& RLines, Ref<IyFastBooleanList>& RMissings,
      Ref<IyFastStringList>& RNodeNames, Ref<IyFastIntegerList>& RNodeTypes, Ref<IyFastBooleanList>& RNodeValues) = 0;
  // The entries before the cursor: every entry before it and, of those at
  // it, the ones up to the first unterminated close that is not a text run.
  // The same at the line's end: a reference cut short there, or a node left
  // open at the text's end, is still open at the cursor.
  virtual void GetLPlusMinusAtCursor_FASTER_(PxItem Item, bool EndOfFile, Integer CurrentCharOffset,
                                             Integer CurrentLine, String& LPlusMinus, Ref<IyFastIntegerList>& LChars,
                                             Ref<IyFastIntegerList>& LLines, Ref<IyFastStringList>& LNodeNames,
                                             Ref<IyFastIntegerList>& LNodeTypes,
                                             Ref<IyFastBooleanList>& LNodeValues) = 0;
  // The same entries handed to Visit without copies: the signs of those
  // before the cursor, and the names and scanner groups of the line's
  // entries (index I of the signs is index I of the lists). They are this
  // thread's scratch: valid during Visit only, which must not scan again.
  // Answers what Visit answers.
  virtual bool VisitLPlusMinusAtCursor(
      PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
      const std::function<bool(StringView LPlusMinus, const Ref<IyFastStringList>& LNodeNames,
                               const Ref<IyFastIntegerList>& LNodeTypes)>& Visit) = 0;
  // The entries before the cursor (same cut) and after it.
  virtual void GetLPlusMinusRPlusMinusAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine, String& LPlusMinus,
      Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines, Ref<IyFastBooleanList>& LMissings,
      Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes, Ref<IyFastBooleanList>& LNodeValues,
      String& RPlusMinus, Ref<IyFastIntegerList>& RChars, Ref<IyFastIntegerList>& RLines,
      Ref<IyFastBooleanList>& RMissings, Ref<IyFastStringList>& RNodeNames, Ref<IyFastIntegerList>& RNodeTypes,
      Ref<IyFastBooleanList>& RNodeValues) = 0;
  // The entries of the whole line.
  virtual void GetLPlusMinusRPlusMinus(PxItem Item, bool EndOfFile, Integer CurrentLine, String& PlusMinus,
                                       Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                       Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames,
                                       Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) = 0;
  // The head path of the nodes opened in the entries and not closed in them
  // (a close of a node opened earlier is ignored), outermost first.
  virtual void GetPathL2R_FASTER_(StringView LPlusMinus, const Ref<IyFastIntegerList>& LChars,
                                  const Ref<IyFastIntegerList>& LLines, const Ref<IyFastStringList>& LNodeNames,
                                  const Ref<IyFastIntegerList>& LNodeTypes, const Ref<IyFastBooleanList>& LNodeValues,
                                  Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                  Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                                  Ref<IyFastBooleanList>& NodeValues) = 0;
  // The tail path of the closes in the entries of nodes not opened in them,
  // outermost (rightmost) first.
  virtual void GetPathR2L(StringView RPlusMinus, const Ref<IyFastIntegerList>& RChars,
                          const Ref<IyFastIntegerList>& RLines, const Ref<IyFastBooleanList>& RMissings,
                          const Ref<IyFastStringList>& RNodeNames, const Ref<IyFastIntegerList>& RNodeTypes,
                          const Ref<IyFastBooleanList>& RNodeValues, Ref<IyFastIntegerList>& Chars,
                          Ref<IyFastIntegerList>& Lines, Ref<IyFastBooleanList>& Missings,
                          Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                          Ref<IyFastBooleanList>& NodeValues) = 0;
  // The head path at the cursor, reading no line above MinHead (-1: line 1).
  // MinPathCount (-1: no limit) stops the walk once that many enclosing
  // nodes are known. With AcceptTextRefCharRefEntity false an innermost text
  // run or reference is dropped.
  virtual void GetPathHeadToCursor_FASTER_(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                           const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                           Integer CurrentLine, Integer MinPathCount, Ref<IyFastIntegerList>& Chars,
                                           Ref<IyFastIntegerList>& Lines, Ref<IyFastStringList>& NodeNames,
                                           Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) = 0;
  // The tail path at the cursor, reading no line below MaxTail (-1: the
  // last line).
  virtual void GetPathCursorToTail(Integer MaxTail, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                   Integer CurrentCharOffset, Integer CurrentLine, Integer MinPathCount,
                                   Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                   Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames,
                                   Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) = 0;

  // Head and tail of the node around the cursor and of its parent: Char,
  // Line, NodeName, NodeType, NodeValue of the chosen path entry, or -1, -1,
  // "", -1, false when there is none. The forms without MinHead / MaxTail
  // take -1 (the whole text).
  virtual void GetHeadOfCurrentElement(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                       const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                       Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                       Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetHeadOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                       Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                                       String& NodeName, Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetTailOfCurrentElement(Integer MaxTail, bool AcceptTextRefCharRefEntity,
                                       const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                       Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                       Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetTailOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                       Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                                       String& NodeName, Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetHeadOfCurrentParentElement(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                             const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                             Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                             Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetHeadOfCurrentParentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                             Integer CurrentCharOffset, Integer CurrentLine, Integer& Char,
                                             Integer& Line, String& NodeName, Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetTailOfCurrentParentElement(Integer MaxTail, bool AcceptTextRefCharRefEntity,
                                             const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset,
                                             Integer CurrentLine, Integer& Char, Integer& Line, String& NodeName,
                                             Integer& NodeType, bool& NodeValue) = 0;
  virtual void GetTailOfCurrentParentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                             Integer CurrentCharOffset, Integer CurrentLine, Integer& Char,
                                             Integer& Line, String& NodeName, Integer& NodeType, bool& NodeValue) = 0;
  // Whether a node starts (ends) exactly at the cursor; both can hold at
  // once, between "</a>" and "<b>".
  virtual bool IsHeadOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                      Integer CurrentCharOffset, Integer CurrentLine) = 0;
  virtual bool IsTailOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                      Integer CurrentCharOffset, Integer CurrentLine) = 0;
  // The head of the node that an address (one 1-based sibling position per
  // level) designates. The XML declaration is not counted among the
  // top-level siblings, as in addresses made from a DOM. False when no node
  // matches, the list is empty, or the text closes more elements than it
  // opened before the node. An address made with getIgnoreSiblingText true
  // raises EAssertionFailed.
  virtual bool GetHeadOfElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                                    const Ref<IyXMLAddress>& XMLAddressWithText, Integer& Char,
                                                    Integer& Line, String& NodeName, Integer& NodeType,
                                                    bool& NodeValue) = 0;
  virtual bool GetHeadOfElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                                    const Ref<IyXMLAddress>& XMLAddressWithText, Integer& Char,
                                                    Integer& Line) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFront);

class CyXMLFront : public CyObject, public virtual IyXMLFront {
 public:
  explicit CyXMLFront(const Ref<IxXMLParser>& XMLParser);

  void ScanUntilEOL(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void GetLCountAtCursor_FASTER_(PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
                                 Integer& LCount, Integer& LCountMin, bool& LOK, String& LPlusMinus,
                                 Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
                                 Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
                                 Ref<IyFastBooleanList>& LNodeValues) override;
  void GetLCountRCountAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine, Integer& LCount, Integer& LCountMin,
      bool& LOK, String& LPlusMinus, Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
      Ref<IyFastBooleanList>& LMissings, Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
      Ref<IyFastBooleanList>& LNodeValues, Integer& RCount, Integer& RCountMin, bool& ROK, String& RPlusMinus,
      Ref<IyFastIntegerList>& RChars, Ref<IyFastIntegerList>& RLines, Ref<IyFastBooleanList>& RMissings,
      Ref<IyFastStringList>& RNodeNames, Ref<IyFastIntegerList>& RNodeTypes,
      Ref<IyFastBooleanList>& RNodeValues) override;
  bool VisitLPlusMinusAtCursor(PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
                               const std::function<bool(StringView, const Ref<IyFastStringList>&,
                                                        const Ref<IyFastIntegerList>&)>& Visit) override;
  void GetLPlusMinusAtCursor_FASTER_(PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine,
                                     String& LPlusMinus, Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines,
                                     Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes,
                                     Ref<IyFastBooleanList>& LNodeValues) override;
  void GetLPlusMinusRPlusMinusAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      PxItem Item, bool EndOfFile, Integer CurrentCharOffset, Integer CurrentLine, String& LPlusMinus,
      Ref<IyFastIntegerList>& LChars, Ref<IyFastIntegerList>& LLines, Ref<IyFastBooleanList>& LMissings,
      Ref<IyFastStringList>& LNodeNames, Ref<IyFastIntegerList>& LNodeTypes, Ref<IyFastBooleanList>& LNodeValues,
      String& RPlusMinus, Ref<IyFastIntegerList>& RChars, Ref<IyFastIntegerList>& RLines,
      Ref<IyFastBooleanList>& RMissings, Ref<IyFastStringList>& RNodeNames, Ref<IyFastIntegerList>& RNodeTypes,
      Ref<IyFastBooleanList>& RNodeValues) override;
  void GetLPlusMinusRPlusMinus(PxItem Item, bool EndOfFile, Integer CurrentLine, String& PlusMinus,
                               Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                               Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames,
                               Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) override;
  void GetPathL2R_FASTER_(StringView LPlusMinus, const Ref<IyFastIntegerList>& LChars,
                          const Ref<IyFastIntegerList>& LLines, const Ref<IyFastStringList>& LNodeNames,
                          const Ref<IyFastIntegerList>& LNodeTypes, const Ref<IyFastBooleanList>& LNodeValues,
                          Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                          Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                          Ref<IyFastBooleanList>& NodeValues) override;
  void GetPathR2L(StringView RPlusMinus, const Ref<IyFastIntegerList>& RChars, const Ref<IyFastIntegerList>& RLines,
                  const Ref<IyFastBooleanList>& RMissings, const Ref<IyFastStringList>& RNodeNames,
                  const Ref<IyFastIntegerList>& RNodeTypes, const Ref<IyFastBooleanList>& RNodeValues,
                  Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines, Ref<IyFastBooleanList>& Missings,
                  Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                  Ref<IyFastBooleanList>& NodeValues) override;
  void GetPathHeadToCursor_FASTER_(Integer MinHead, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                   Integer CurrentCharOffset, Integer CurrentLine, Integer MinPathCount,
                                   Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                                   Ref<IyFastStringList>& NodeNames, Ref<IyFastIntegerList>& NodeTypes,
                                   Ref<IyFastBooleanList>& NodeValues) override;
  void GetPathCursorToTail(Integer MaxTail, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                           Integer CurrentCharOffset, Integer CurrentLine, Integer MinPathCount,
                           Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines,
                           Ref<IyFastBooleanList>& Missings, Ref<IyFastStringList>& NodeNames,
                           Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues) override;

  void GetHeadOfCurrentElement(Integer MinHead, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                               Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                               String& NodeName, Integer& NodeType, bool& NodeValue) override;
  void GetHeadOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                               Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                               String& NodeName, Integer& NodeType, bool& NodeValue) override;
  void GetTailOfCurrentElement(Integer MaxTail, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                               Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                               String& NodeName, Integer& NodeType, bool& NodeValue) override;
  void GetTailOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                               Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                               String& NodeName, Integer& NodeType, bool& NodeValue) override;
  void GetHeadOfCurrentParentElement(Integer MinHead, bool AcceptTextRefCharRefEntity,
                                     const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset, Integer CurrentLine,
                                     Integer& Char, Integer& Line, String& NodeName, Integer& NodeType,
                                     bool& NodeValue) override;
  void GetHeadOfCurrentParentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                     Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                                     String& NodeName, Integer& NodeType, bool& NodeValue) override;
  void GetTailOfCurrentParentElement(Integer MaxTail, bool AcceptTextRefCharRefEntity,
                                     const Ref<IxTextItems>& TextItems, Integer CurrentCharOffset, Integer CurrentLine,
                                     Integer& Char, Integer& Line, String& NodeName, Integer& NodeType,
                                     bool& NodeValue) override;
  void GetTailOfCurrentParentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                                     Integer CurrentCharOffset, Integer CurrentLine, Integer& Char, Integer& Line,
                                     String& NodeName, Integer& NodeType, bool& NodeValue) override;
  bool IsHeadOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                              Integer CurrentCharOffset, Integer CurrentLine) override;
  bool IsTailOfCurrentElement(bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                              Integer CurrentCharOffset, Integer CurrentLine) override;
  bool GetHeadOfElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                            const Ref<IyXMLAddress>& XMLAddressWithText, Integer& Char, Integer& Line,
                                            String& NodeName, Integer& NodeType, bool& NodeValue) override;
  bool GetHeadOfElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                            const Ref<IyXMLAddress>& XMLAddressWithText, Integer& Char,
                                            Integer& Line) override;

 private:
  // One entry of a head or tail path, as the head and tail operations hand
  // it out.
  struct TyEntry {
    Integer Char = -1;
    Integer Line = -1;
    String NodeName;
    Integer NodeType = -1;
    bool NodeValue = false;
  };
  // The entry Need places before the end of the head path (Tail false,
  // Limit = MinHead) or tail path (Tail true, Limit = MaxTail), or the
  // "none" entry when the path is shorter.
  TyEntry PathEntry(bool Tail, Integer Limit, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                    Integer CurrentCharOffset, Integer CurrentLine, Integer Need);
  static void Put(const TyEntry& E, Integer& Char, Integer& Line, String& NodeName, Integer& NodeType, bool& NodeValue);
  // The head path at the cursor from the thread's memo of whole paths (one
  // per text store state, parser kind and cursor), without a copy:
  // Visit(Path, From, To) sees the entries [From, To) that a walk with these
  // bounds answers (a walk bounded by MinHead is cut from a path another
  // question kept, never makes one). False, and nothing visited, where no
  // path is memoised (another text list, a bounded walk with no path kept
  // for its state, a cursor off the text).
  template <class FVisit>
  bool VisitMemoisedHeadPath(Integer MinHead, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                             Integer CurrentCharOffset, Integer CurrentLine, Integer MinPathCount, FVisit Visit);
  // The walk of GetPathHeadToCursor_FASTER_ itself, without the memo.
  void WalkHeadToCursor(Integer MinHead, bool AcceptTextRefCharRefEntity, const Ref<IxTextItems>& TextItems,
                        Integer CurrentCharOffset, Integer CurrentLine, Integer MinPathCount,
                        Ref<IyFastIntegerList>& Chars, Ref<IyFastIntegerList>& Lines, Ref<IyFastStringList>& NodeNames,
                        Ref<IyFastIntegerList>& NodeTypes, Ref<IyFastBooleanList>& NodeValues);
  // The entries at and before the cursor of an already scanned line: the
  // index of the last one (-1 for none).
  static Integer CutIndex(const Ref<IyFastIntegerList>& Chars, const Ref<IyFastBooleanList>& Missings,
                          const Ref<IyFastIntegerList>& NodeTypes, Integer CurrentCharOffset);

  Ref<IxXMLParser> _XMLParser;
};
