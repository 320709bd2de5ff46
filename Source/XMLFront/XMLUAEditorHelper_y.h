// The preceding-element axis of the caret: walking back from the caret over
// the '+' and '-' entries of the editor's lines, the node around the caret
// and its preceding siblings, level by level up to the document's top.
//
// Level counts the level of the next entry met, relative to the levels
// collected so far; HighestLevel is the deepest level whose nodes are still
// taken (both start at -1). Nodes deeper than HighestLevel (the contents of
// preceding siblings) are passed over; a line whose lowest nesting cannot
// reach HighestLevel is passed over by its counts without being scanned.
// The first node met is always taken; later ones by their kind (elements
// always, the others by the Use... options; xml-model and xml-stylesheet
// instructions always). The XML declaration is never taken.
//
// The single-level modes stop the walk once it leaves the caret's level and
// keep only that level; lcSingleLevelPreviousSiblingOnly stops as soon as
// the previous sibling is found.
//
// Unbalanced text (more end tags than start tags) only shifts the levels;
// a caret outside the text gives an empty axis, a column outside its line
// the nearest end of the line.
#pragma once

#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLParser_xI.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUA_y.h"

// The node type of a node-opening scanner group (CDATA, COMMENT,
// ELEMENT_OPEN, PI, REF_ENTITY, TEXT, XML, XMLModel, XMLStylesheet); any
// other group raises EAssertionFailed.
TxXMLType XMLParserGroupToXMLType(Integer Group);

struct IyXMLUAEditorHelper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{150E23A9-9A09-4CE1-A7B3-2993A7898AB1}");
  // The axis at the caret, made anew.
  virtual void GetAxisPrecedingElementsWithCurrent_FASTER_(Integer CurrentCharOffset, Integer CurrentLine,
                                                           Ref<IyXMLUAAxis>& Axis) = 0;
  // One line's entries before the caret, from the last to the first; false
  // when the walk is complete.
  virtual bool GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(StringView LPlusMinus,
                                                                       const Ref<IyFastStringList>& LNodeNames,
                                                                       const Ref<IyFastIntegerList>& LNodeTypes,
                                                                       const Ref<IyFastBooleanList>& LNodeValues,
                                                                       const Ref<IyXMLUAAxis>& Axis, Integer& Level,
                                                                       Integer& HighestLevel) = 0;
  // The same for line CurrentLine up to the caret column.
  virtual bool GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(Integer CurrentCharOffset, Integer CurrentLine,
                                                                       const Ref<IyXMLUAAxis>& Axis, Integer& Level,
                                                                       Integer& HighestLevel) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAEditorHelper);

class CyXMLUAEditorHelper final : public CyObject, public virtual IyXMLUAEditorHelper {
 public:
  CyXMLUAEditorHelper(TyLevelControl LevelControl, const Ref<IxTextItems>& TextItems, bool UseCDATASiblings,
                      bool UseCommentSiblings, bool UsePISiblings, bool UseRefEntitySiblings, bool UseTextSiblings,
                      bool UseXMLDeclarationSiblings, const Ref<IxXMLParser>& XMLParser);

  void GetAxisPrecedingElementsWithCurrent_FASTER_(Integer CurrentCharOffset, Integer CurrentLine,
                                                   Ref<IyXMLUAAxis>& Axis) override;
  bool GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(StringView LPlusMinus,
                                                               const Ref<IyFastStringList>& LNodeNames,
                                                               const Ref<IyFastIntegerList>& LNodeTypes,
                                                               const Ref<IyFastBooleanList>& LNodeValues,
                                                               const Ref<IyXMLUAAxis>& Axis, Integer& Level,
                                                               Integer& HighestLevel) override;
  bool GetAxisPrecedingElementsWithCurrentOnSingleLine_FASTER_(Integer CurrentCharOffset, Integer CurrentLine,
                                                               const Ref<IyXMLUAAxis>& Axis, Integer& Level,
                                                               Integer& HighestLevel) override;
  // A node met after the first is taken by its kind.
  bool TakesSibling(Integer Group) const;

 private:
  bool IsSingleLevel() const {
    return _LevelControl == lcSingleLevelAllSiblings || _LevelControl == lcSingleLevelPreviousSiblingOnly;
  }

  TyLevelControl _LevelControl;
  Ref<IxTextItems> _TextItems;
  bool _UseCDATASiblings;
  bool _UseCommentSiblings;
  bool _UsePISiblings;
  bool _UseRefEntitySiblings;
  bool _UseTextSiblings;
  // Kept as given: the XML declaration is never counted among siblings, so
  // that addresses agree with those of a DOM.
  [[maybe_unused]] bool _UseXMLDeclarationSiblings;
  bool _UseXMLModelSiblings = true;
  bool _UseXMLStylesheetSiblings = true;
  Ref<IxXMLParser> _XMLParser;
  Ref<IyXMLFront> _XMLParserFront;
};

// One level of the caret's preceding-element axis with every sibling kind
// (lcAllLevelsAllSiblings, every Use... option on), counted instead of
// made: Addressed is the number of its nodes a node address counts (all but
// character data), First its first node (the node on the caret's path; nil
// for a level the walk opened and left empty).
struct TyXMLUAAddressLevel {
  Integer Addressed = 0;
  Ref<IyXMLUAFrontAxisItem> First;
};

// The levels of that axis at the caret, from the top. The walk passes a
// whole block of lines (TxTextItems::NestingBlockLines) by its nesting
// sums when none of its nodes reaches a level still collected, and by a
// count kept for the block under its NestingSerial when its lowest nodes
// are siblings at the collected level: the work grows with the depth and
// the lines of the blocks that hold the caret's node and the ancestors'
// starts, not with the siblings before the caret. The first walk over a
// block counts its lines once.
void GetXMLUAAddressLevels(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser,
                           Integer CurrentCharOffset, Integer CurrentLine, std::vector<TyXMLUAAddressLevel>& Levels);
// Counts ahead what that walk keeps for the whole blocks above line Line
// whose nesting sums hold (summed where missing, nothing scanned), at most
// Blocks not counted before, from block From on: a thread that holds the
// document's read lock does it in slices while the main thread serves
// keys, so that the walk there, for a caret on Line, finds them counted.
// Answers the block to go on from, -1 once nothing is left to count.
Int64 CountXMLUAAddressBlocks(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser, Integer Line,
                              Int64 From, Int64 Blocks);
