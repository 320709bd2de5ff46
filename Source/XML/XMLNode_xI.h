// The node tree of the edited text: the interfaces of its nodes and of
// their attribute and child lists.
//
// A node is not a DOM of the document: the cursor analysis builds the nodes
// around the caret from the editor's lines (a start tag with its attributes,
// an end tag, a text run, a declaration), each with the line and column
// spans of its parts. Columns are 1-based caret positions (before that
// character), as the line scanner's offsets give them; -1 marks a position
// that is not set.
#pragma once

#include "System/Object_xT.h"

// The kinds of node, codes 0-17.
enum TxXMLType : Integer {
  xmlTypeINVALID,
  xmlTypeCDATA,
  xmlTypeCOMMENT,
  xmlTypeDOCTYPE,
  xmlTypeDOCTYPE_DECL,
  xmlTypeDOCTYPE_DECL_ATTLIST,
  xmlTypeDOCTYPE_DECL_COMMENT,
  xmlTypeDOCTYPE_DECL_ELEMENT,
  xmlTypeDOCTYPE_DECL_ENTITY,
  xmlTypeDOCTYPE_DECL_NOTATION,
  xmlTypeDOCUMENT,
  xmlTypeELEMENT,
  xmlTypePI,
  xmlTypeREF_ENTITY,
  xmlTypeTEXT,
  xmlTypeXML_DECLARATION,
  xmlTypeXML_MODEL,
  xmlTypeXML_STYLESHEET,
};

// Which part of a node the span entries of an index describe. For an
// attribute node, index 1 is its name and index 2 its quoted value.
enum TxXMLNodeHitType : Integer {
  hitNoStructureNoText,  // a node without tags: comment, CDATA, instruction, declaration, reference
  hitStructureOpenTag,
  hitStructureCloseTag,
  hitText,
};

// Where a caret lies in an element; TxXMLParts is a set of them, part P
// being the bit 1 << P.
enum TxXMLPart : Integer {
  xmlInvalid,
  xmlOpen,
  xmlOpenCaseOpen,
  xmlOpenTagName,
  xmlOpenWhitespace,
  xmlOpenAttribute,
  xmlOpenAttributeName,
  xmlOpenAttributeEquals,
  xmlOpenAttributeValueQuoteOpen,
  xmlOpenAttributeValue,
  xmlOpenAttributeValueQuoteClose,
  xmlOpenCaseClose,
  xmlElements,
  xmlClose,
  xmlCloseCaseOpen,
  xmlCloseTagName,
  xmlCloseWhitespace,
  xmlCloseCaseClose,
};
using TxXMLParts = uint32_t;
constexpr TxXMLParts XMLPartBit(TxXMLPart Part) { return TxXMLParts(1) << Part; }

struct IxXMLAttributes;
struct IxXMLElements;

struct IxXMLNode : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{39CF01B6-21EF-413B-BED5-06FFD92DB8F9}");

  // The parts of this element that the caret (C, L) lies in, and the
  // attribute it lies in (nil when none).
  virtual void Analyse(Integer C, Integer L, Ref<IxXMLNode>& XMLAttribute, TxXMLParts& XMLParts) = 0;
  // The one part that best describes where the caret lies.
  virtual TxXMLPart Analyse(Integer C, Integer L, Ref<IxXMLNode>& XMLAttribute) = 0;
  // -1, 0 or 1 as (C, L) lies before, inside or after [head, tail) of part Hit.
  virtual Integer Compare(TxXMLNodeHitType Hit, Integer C, Integer L) = 0;
  // The node below this one that (C, L) hits, and which part of it. With
  // MustFind a miss raises QuillException.
  virtual bool Find(Integer C, Integer L, bool MustFind, Ref<IxXMLNode>& XMLElement, TxXMLNodeHitType& Hit) = 0;

  // Store their arguments into the entries of index Hit.
  virtual void UpdateHeadInfo(TxXMLNodeHitType Hit, Integer CaseCHead, Integer CaseLHead, Integer CaseIntCHead,
                              Integer CaseIntLHead, Integer IDCHead, Integer IDLHead) = 0;
  virtual void UpdateHeadInfo(TxXMLNodeHitType Hit, Integer CaseCHead, Integer CaseLHead, Integer CaseIntCHead,
                              Integer CaseIntLHead) = 0;
  virtual void UpdateTailInfo(TxXMLNodeHitType Hit, Integer CaseCTail, Integer CaseLTail, Integer CaseIntCTail,
                              Integer CaseIntLTail, Integer IDCTail, Integer IDLTail) = 0;
  virtual void UpdateTailInfo(TxXMLNodeHitType Hit, Integer CaseCTail, Integer CaseLTail, Integer CaseIntCTail,
                              Integer CaseIntLTail) = 0;
  // Sets the four ID entries.
  virtual void UpdateHeadInfoTailInfo(TxXMLNodeHitType Hit, Integer CHead, Integer LHead, Integer CTail,
                                      Integer LTail) = 0;

  // Append a piece to the value.
  virtual void AddToValue(const Char* P, Integer Count) = 0;
  virtual void AddToValue(StringView Value) = 0;

  // The links to parent and siblings hold no reference.
  virtual Ref<IxXMLNode> getParent() = 0;
  virtual void setParent(IxXMLNode* Parent) = 0;
  virtual Ref<IxXMLNode> getPrevSibling() = 0;
  virtual void setPrevSibling(IxXMLNode* PrevSibling) = 0;
  virtual Ref<IxXMLNode> getNextSibling() = 0;
  virtual void setNextSibling(IxXMLNode* NextSibling) = 0;

  // Made on first use, with this node as owner.
  virtual Ref<IxXMLAttributes> getAttributes() = 0;
  virtual Ref<IxXMLElements> getElements() = 0;

  // The name after its first ":" (the whole name without one), the part
  // before it, and that part with its ":".
  virtual String getLocalName() = 0;
  virtual String getPrefix() = 0;
  virtual String getPrefixWithColon() = 0;
  virtual String getName() = 0;
  virtual void setName(StringView Name) = 0;
  // The name in its quotes: 0 none, 1 apostrophes, 2 quotation marks.
  virtual String getNameQ() = 0;
  virtual Integer getQName() = 0;
  virtual void setQName(Integer QName) = 0;

  // The pieces joined; setting makes the value one piece.
  virtual String getValue() = 0;
  virtual void setValue(StringView Value) = 0;
  // The value has no piece (an empty piece counts).
  virtual bool getValueIsEmpty() = 0;
  virtual String getValueQ() = 0;
  virtual Integer getQValue() = 0;
  virtual void setQValue(Integer QValue) = 0;

  virtual TxXMLType getType_() = 0;
  virtual void setType_(TxXMLType Type_) = 0;
  // The type's name padded with blanks to 17 characters.
  virtual String getTypeAsStr() = 0;

  virtual bool HasCase(TxXMLNodeHitType Hit) = 0;
  virtual bool HasID(TxXMLNodeHitType Hit) = 0;
  // The part is present and its inside ends where it ends: its closing
  // delimiter is missing. Never for documents and text.
  virtual bool IsCaseCloseMissing(TxXMLNodeHitType Hit) = 0;
  virtual String CaseAsStr(TxXMLNodeHitType Hit) = 0;
  virtual String IDAsStr(TxXMLNodeHitType Hit) = 0;

  // Entry pairs as points: X the column, Y the line.
  virtual TPoint getCaseHead(TxXMLNodeHitType Hit) = 0;
  virtual TPoint getCaseTail(TxXMLNodeHitType Hit) = 0;
  virtual TPoint getCaseIntHead(TxXMLNodeHitType Hit) = 0;
  virtual TPoint getCaseIntTail(TxXMLNodeHitType Hit) = 0;
  virtual TPoint getIDHead(TxXMLNodeHitType Hit) = 0;
  virtual TPoint getIDTail(TxXMLNodeHitType Hit) = 0;

  // The span of the whole node by its type; -1 for types without one.
  virtual Integer getCHead() = 0;
  virtual Integer getLHead() = 0;
  virtual Integer getCTail() = 0;
  virtual Integer getLTail() = 0;

  virtual Integer getCaseCHead(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseCHead(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseLHead(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseLHead(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseCTail(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseCTail(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseLTail(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseLTail(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseIntCHead(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseIntCHead(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseIntLHead(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseIntLHead(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseIntCTail(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseIntCTail(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getCaseIntLTail(TxXMLNodeHitType Hit) = 0;
  virtual void setCaseIntLTail(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getIDCHead(TxXMLNodeHitType Hit) = 0;
  virtual void setIDCHead(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getIDLHead(TxXMLNodeHitType Hit) = 0;
  virtual void setIDLHead(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getIDCTail(TxXMLNodeHitType Hit) = 0;
  virtual void setIDCTail(TxXMLNodeHitType Hit, Integer Value) = 0;
  virtual Integer getIDLTail(TxXMLNodeHitType Hit) = 0;
  virtual void setIDLTail(TxXMLNodeHitType Hit, Integer Value) = 0;

  // (C, L) is the head or tail of the start or end tag (Case entries), or
  // of their names (ID entries).
  virtual bool IsCaseBorder(Integer C, Integer L) = 0;
  virtual bool IsIDBorder(Integer C, Integer L) = 0;
  // The tabs and blanks that indent the node.
  virtual String getIndent() = 0;
  // A one-line description for debugging.
  virtual String ToStr() = 0;
};
Y_REGISTER_INTERFACE(IxXMLNode);

// The attributes of a node, positions from 1. Attribute nodes get no parent
// or sibling links.
struct IxXMLAttributes : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{07E5C808-1461-4AB9-A7D9-D1D0A7AE1003}");
  // Create a new empty attribute first or last; fill it through First or Last.
  virtual void InsertAtBegin() = 0;
  virtual void InsertAtEnd() = 0;
  // Raise an assertion failure on an empty list.
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  virtual void Clear() = 0;
  // The position of the first attribute named exactly Name.
  virtual bool Find(StringView Name, Integer& Where) = 0;
  virtual Ref<IxXMLNode> getOwner() = 0;
  // By position (1 .. getCount, else an assertion failure) or by name (nil
  // when no attribute has it).
  virtual Ref<IxXMLNode> getAttributes(Integer Index) = 0;
  virtual Ref<IxXMLNode> getAttributes(StringView Name) = 0;
  virtual Integer getCount() = 0;
  // Nil when the list is empty.
  virtual Ref<IxXMLNode> getFirst() = 0;
  virtual Ref<IxXMLNode> getLast() = 0;
  // " name=value" (quoted as the nodes say) for every attribute, " name"
  // alone when the quoted value is empty.
  virtual String getText() = 0;
};
Y_REGISTER_INTERFACE(IxXMLAttributes);

// The children of a node, positions from 1. The list keeps the parent and
// sibling links of its elements; a position outside the allowed range or a
// missing element raises an assertion failure.
struct IxXMLElements : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{F5BA4F87-3E0C-4419-9154-A4A90BE27FD5}");
  // 1 <= Index <= getCount + 1.
  virtual void InsertBefore(Integer Index, const Ref<IxXMLNode>& Element) = 0;
  // 0 <= Index <= getCount.
  virtual void InsertAfter(Integer Index, const Ref<IxXMLNode>& Element) = 0;
  virtual void InsertAtBegin(const Ref<IxXMLNode>& Element) = 0;
  virtual void InsertAtEnd(const Ref<IxXMLNode>& Element) = 0;
  virtual void Remove(const Ref<IxXMLNode>& Element) = 0;
  virtual void Remove(Integer Index) = 0;
  virtual void RemoveAtBegin() = 0;
  virtual void RemoveAtEnd() = 0;
  virtual void Replace(const Ref<IxXMLNode>& ElementOLD, const Ref<IxXMLNode>& ElementNEW) = 0;
  // Empties the list and clears the parent and sibling links of its elements.
  virtual void Clear() = 0;
  virtual Ref<IxXMLNode> getOwner() = 0;
  virtual Ref<IxXMLNode> getElements(Integer Index) = 0;
  virtual Integer getCount() = 0;
  // Nil when the list is empty.
  virtual Ref<IxXMLNode> getFirst() = 0;
  virtual Ref<IxXMLNode> getLast() = 0;
};
Y_REGISTER_INTERFACE(IxXMLElements);
