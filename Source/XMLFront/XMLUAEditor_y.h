// CyXMLUAEditorFront: the cursor questions of IyXMLUAFront answered over the
// editor's lines, without a DOM.
//
// The heads and tails of the nodes around the caret come from CyXMLFront,
// the levels of preceding nodes from CyXMLUAEditorHelper, the details of a
// tag from the tag parsers. The caret (column, line; 1-based, before the
// character at the column) is fixed at creation; every operation reads the
// text afresh and keeps nothing.
//
// The current node by the head's scanner group (the tail's when the head
// lies above MinHead): an element (with hiDetailed its parsed start tag,
// with tiDetailed its parsed end tag in hit 2), a prolog instruction (parsed
// with hiDetailed), a comment, CDATA section, processing instruction or
// reference (hit 0), or a text run (hit 3). Without a node at the caret -
// a caret between top-level nodes, before or beyond the text, in text that
// closes more than it opened - the answers are nil, an empty address list
// and an empty XPath; nothing is raised.
//
// The XPath has one step per level of the preceding-element axis (elements
// by their qualified name, an unprefixed name in a default namespace with
// PrefixDefaultNamespace as prefix when one is given, comments and
// instructions by kind), no positions, and "/@name" for the attribute under
// the caret.
#pragma once

#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLParser_xI.h"
#include "XMLFront/XMLUA_y.h"

class CyXMLUAEditorFront final : public CyXMLUAFront {
 public:
  CyXMLUAEditorFront(const Ref<IxXMLParser>& XMLParser, const Ref<IxTextItems>& TextItems, Integer CharOffset,
                     Integer Line)
      : _XMLParser(XMLParser), _TextItems(TextItems), _CharOffset(CharOffset), _Line(Line) {}

  using CyXMLUAFront::GetAxisAncestorsWithCurrent;
  using CyXMLUAFront::GetAxisCurrent;
  void GetAxisAncestorsWithCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo,
                                   Integer MinHead, Integer MaxTail, Ref<IxXMLNode>& XMLRoot,
                                   Ref<IxXMLNode>& XMLCurrent) override;
  void GetAxisCurrent(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo, Integer MinHead,
                      Integer MaxTail, Ref<IxXMLNode>& XMLCurrent) override;
  void GetAxisPrecedingSibling(const Ref<IxXMLNode>& XMLCurrent, Ref<IxXMLNode>& XMLPrecedingSibling) override;
  void GetXMLAddressWithoutText(Ref<IyXMLAddress>& XMLAddressWithoutText) override;
  void GetXPath(const Ref<IyXMLPrefixMappings>& PrefixMappings, StringView PrefixDefaultNamespace,
                String& XPath) override;

 private:
  // The current node of GetAxisCurrent from the head of the current
  // element (HC, HL, HN, HK, HV as GetHeadOfCurrentElement answers them).
  void CurrentFromHead(bool AcceptTextRefCharRefEntity, THeadInfo HeadInfo, TTailInfo TailInfo, Integer MinHead,
                       Integer MaxTail, Integer HC, Integer HL, const String& HN, Integer HK,
                       Ref<IxXMLNode>& XMLCurrent);

  Ref<IxXMLParser> _XMLParser;
  Ref<IxTextItems> _TextItems;
  Integer _CharOffset;
  Integer _Line;
};
