// Two small experts that read an XML text as the editor holds it:
//
// CyIndentationDetector decides whether a text is indented with tabs or
// with spaces, and how many spaces make one step, from the growth of the
// leading blanks between the lines that begin with markup (a start tag, a
// comment, an instruction; never an end tag, and never a line that starts
// inside markup such as a comment or a start tag over several lines). Only
// the first 100000 lines are read, each from its first characters and its
// stored scanner state.
//
// CyXMLCodeCompletionHelper answers whether the caret stands in an
// attribute value, or in a start tag or entity reference, the questions
// that decide whether completion goes on after a key. The caller passes the
// editor's scanner (nil when the text is not coloured as XML: both answers
// are then false), its line items and the caret.
#pragma once

#include "Collections/Fast/FastAssoc_y.h"
#include "TextBuffer/TextList_xI.h"

class CyIndentationDetector {
 public:
  CyIndentationDetector() = delete;

  static constexpr Integer MaxLines = 100000;

  // True when a decision was made: IndentUsingSpaces, and IndentWidth when
  // the decision is spaces. Without one, both are left as they were. The
  // scanner states of the lines read are brought up to date with XMLParser.
  static bool DetectIndentation(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser,
                                bool& IndentUsingSpaces, Integer& IndentWidth);
  // True when the line counts (see above), with its leading spaces and tabs.
  static bool DetectIndentationOnSingleLine(const TxItem& TextItem, Integer& NrOfSpacesOnSingleLine,
                                            Integer& NrOfTabsOnSingleLine);
  // The histograms map each growth of leading spaces (tabs) to the number
  // of lines that showed it. Each is reduced to a step and the lines that
  // support it (those whose growth is a multiple of it): the largest growth
  // supported by at least nine tenths of the lines the best-supported one
  // has. The larger count decides, the spaces' step being the width. Equal
  // counts decide nothing.
  static bool SolveIndentation(const Ref<IyFastIntegerAssoc>& DeltaNrOfSpacesCount,
                               const Ref<IyFastIntegerAssoc>& DeltaNrOfTabsCount, bool& IndentUsingSpaces,
                               Integer& IndentWidth);
};

class CyXMLCodeCompletionHelper {
 public:
  CyXMLCodeCompletionHelper() = delete;

  // The caret (CharOffset, Line, from 1) is between the quotes of an
  // attribute value of a start tag.
  static bool CursorIsWithinAttributeValue(const Ref<IxXMLParser>& XMLParser, const Ref<IxTextItems>& TextItems,
                                           Integer CharOffset, Integer Line);
  // The last entry of the caret's line before the caret opens an element
  // (or closes one with "/>") or is an entity reference; only the caret's
  // line is read.
  static bool CursorIsWithinElementOpenOrEntity(const Ref<IxXMLParser>& XMLParser, const Ref<IxTextItems>& TextItems,
                                                Integer CharOffset, Integer Line);
};
