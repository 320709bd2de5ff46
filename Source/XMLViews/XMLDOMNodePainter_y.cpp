/*
 * Renders a DOM node, the XPath leading to a node, or a grammar item as one line of coloured text
 * pieces. PaintXMLDOMNode, PaintXPath and PaintXMLSyntaxItem share a frame: BeginPainting, pick a
 * state function from the focused, hot and selected flags, paint the pieces, FinishPainting. The
 * shared painter sends its pieces through PaintText, which throws EyXMLDOMNodePainterStop once the
 * width or the text budget is used up; the three methods catch it, so a stopped line still gets
 * finished. X is the pen position and travels by reference through all steps, as do the flags that
 * say whether a separating space is due. The variants differ mainly in PaintLiteralText: the first
 * collects pieces and draws them in FinishPainting, the second draws or merely measures at once,
 * and the third writes plain characters to a stream.
 */
#include "XMLViews/XMLDOMNodePainter_y.h"

#include <algorithm>

#include "Drawing/ColoringItem_y.h"
#include "Drawing/EditorColoring_y.h"
#include "System/Format_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XPathSiblingCounter_y.h"

// --- Colouring by row state ------------------------------------------------------------

TyPainterItemMarkup GetItemMarkupNormal(const Ref<IyColorManagerGroup>&, const TyPainterItemMarkup& ItemMarkup) {
  return ItemMarkup;
}

// Replaces the background alone; the item's own text colour stays, so syntax colours remain
// visible on a hot row. The result is a new item, and the one passed in is left unchanged.
TyPainterItemMarkup GetItemMarkupHot(const Ref<IyColorManagerGroup>& ColorGroup,
                                     const TyPainterItemMarkup& ItemMarkup) {
  return New<CyColoringManagerItemMarkupFixed>(ItemMarkup->getName(), ColorGroup->getHotBackgroundColor(),
                                               ItemMarkup->getForegroundColor());
}

TyPainterItemMarkup GetItemMarkupSelectedFocused(const Ref<IyColorManagerGroup>& ColorGroup,
                                                 const TyPainterItemMarkup& ItemMarkup) {
  // The group may leave the text colour to the item: without getUseSelectionTextColor a selected
  // row keeps its syntax colours and changes the background alone.
  const TColor Text = ColorGroup->getUseSelectionTextColor() ? ColorGroup->getFocusedSelectionTextColor()
                                                             : ItemMarkup->getForegroundColor();
  return New<CyColoringManagerItemMarkupFixed>(ItemMarkup->getName(), ColorGroup->getFocusedSelectionBackgroundColor(),
                                               Text);
}

TyPainterItemMarkup GetItemMarkupSelectedUnfocused(const Ref<IyColorManagerGroup>& ColorGroup,
                                                   const TyPainterItemMarkup& ItemMarkup) {
  const TColor Text = ColorGroup->getUseSelectionTextColor() ? ColorGroup->getUnfocusedSelectionTextColor()
                                                             : ItemMarkup->getForegroundColor();
  return New<CyColoringManagerItemMarkupFixed>(ItemMarkup->getName(),
                                               ColorGroup->getUnfocusedSelectionBackgroundColor(), Text);
}

// Selection outranks hot, and focus matters only for a selected row. A row that is selected, hot
// and unfocused gets GetItemMarkupSelectedUnfocused; a row that is focused but neither selected
// nor hot gets GetItemMarkupNormal.
GetItemMarkupFunctionType ChooseItemMarkupFunction(bool PaintFocused, bool PaintHot, bool PaintSelected) {
  if (PaintSelected) return PaintFocused ? GetItemMarkupSelectedFocused : GetItemMarkupSelectedUnfocused;
  return PaintHot ? GetItemMarkupHot : GetItemMarkupNormal;
}

namespace {

TyPainterItemMarkup NormalTextItem() { return GetEditorColoring()->getTextNormal(); }

// The separator: a nameless item in the normal text's background on both
// sides, so the gap takes the row's background.
TyPainterItemMarkup SeparatorItem() {
  const TColor Background = NormalTextItem()->getBackgroundColor();
  return New<CyColoringManagerItemMarkupFixed>(u"", Background, Background);
}

bool IsPainterWhitespace(Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; }

// The JSON value kind a node of a JSON-backed DOM carries; false for the
// nodes of other DOMs (null) and for nodes that cannot tell (their DOM
// does not offer the member for them).
bool NodeJSONKind(const Ref<IXMLDOMNode>& XMLDOMNode, Integer& Kind) {
  // Kind is written only when the result is true, so a caller that ignores the result must set it
  // beforehand, as JSONCategory does with 0.
  TyDOMVariant V;
  try {
    V = XMLDOMNode->Get_dataType();
  } catch (const EDOMNotImplemented&) {
    return false;
  }
  if (DOMVariantIsNull(V)) return false;
  // The kind may arrive as an integer or as a double, whose fraction is dropped (3.0 gives 3). A
  // value of another type counts as JSON too, with kind 0.
  if (const Integer* I = std::get_if<Integer>(&V)) Kind = *I;
  else if (const double* D = std::get_if<double>(&V)) Kind = static_cast<Integer>(*D);
  else Kind = 0;
  return true;
}

// A text shorter than the prefix is no special case: substr stops at the end of S, and the shorter
// piece then compares unequal.
bool StartsWith(StringView S, StringView Prefix) { return S.substr(0, Prefix.size()) == Prefix; }

// This is a different exception from the one that ends a full line: the paint methods do not treat
// it as a normal end, so an unexpected node type reaches the caller.
[[noreturn]] void RaiseUnknownNodeType(TyDOMNodeType Type) {
  throw EyXMLDOMNodePainterKind(u"The view cannot show a node of type %d.", {static_cast<Integer>(Type)});
}

[[noreturn]] void RaiseUnknownItemKind(TyNodeType Kind) {
  throw EyXMLDOMNodePainterKind(u"The view cannot show a grammar item of kind %d.", {static_cast<Integer>(Kind)});
}

}  // namespace

// --- The shared painter ----------------------------------------------------------------

CyXMLDOMNodePainter::CyXMLDOMNodePainter(const TyXMLDOMNodePainterOptions& Options,
                                         const Ref<IyXMLColoring>& XMLColoring)
    : _PrefixDefaultNamespace(Options.PrefixDefaultNamespace),
      _ShowAttributes(Options.ShowAttributes),
      _ShowComment(Options.ShowComment),
      _ShowElementName(Options.ShowElementName),
      _ShowPI(Options.ShowPI),
      _ShowText(Options.ShowText),
      _ShowTypes(Options.ShowTypes),
      _XMLColoring(XMLColoring) {}

// Turns a base item into the one for the row's state. Pieces of a row have to pass through here
// with the same F, or their backgrounds would differ within a selected or hot row.
TyPainterItemMarkup CyXMLDOMNodePainter::Category(GetItemMarkupFunctionType F, const TyPainterItemMarkup& Item) {
  return F(getColorGroup(), Item);
}

// The result of NodeJSONKind is ignored on purpose: a node without a kind leaves Kind at 0 and
// gets the colour of kind 0.
TyPainterItemMarkup CyXMLDOMNodePainter::JSONCategory(const Ref<IXMLDOMNode>& XMLDOMNode) {
  Integer Kind = 0;
  NodeJSONKind(XMLDOMNode, Kind);
  return _XMLColoring->getJSONColor(Kind);
}

// The gate in front of PaintLiteralText that keeps a huge node from costing more than a line's
// worth of work. It signals the end by exception, so the nested walks above it need no checks of
// their own.
void CyXMLDOMNodePainter::PaintText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                                    Integer TextLength, TFontStyles FontStyles, bool TUC, TyTUCCorners TUCCorners) {
  // Tested before painting, so the piece that crosses the right edge is still painted whole and
  // the one after it stops the line.
  if (X >= getClientWidth()) throw EyXMLDOMNodePainterStop();
  // A text that fills the budget exactly is still painted whole. Were the budget 1000 with 990
  // used, a text of 25 would give Rest 10: ten characters and the cut text are painted, the total
  // becomes 1000, and painting stops. The cut text itself is not counted.
  if (_TotalTextLength + TextLength > XMLDOMNodePainterBudget) {
    // The lower bound of 0 keeps the length from turning into a huge size_t in the String
    // constructor below.
    const Integer Rest = std::max<Integer>(0, XMLDOMNodePainterBudget - _TotalTextLength);
    String Cut(Text, static_cast<size_t>(Rest));
    Cut += XMLDOMNodePainterCutText;
    PaintLiteralText(X, Y, ItemMarkup, Cut.data(), static_cast<Integer>(Cut.size()), FontStyles, TUC, TUCCorners);
    _TotalTextLength += Rest;
    throw EyXMLDOMNodePainterStop();
  }
  PaintLiteralText(X, Y, ItemMarkup, Text, TextLength, FontStyles, TUC, TUCCorners);
  _TotalTextLength += TextLength;
}

// Collapses each run of tabs, line breaks and spaces to one space and drops the runs at both ends.
// The text "  a \n b " is painted as "a", " ", "b". A text of whitespace alone, or an empty one,
// paints nothing.
void CyXMLDOMNodePainter::PaintCompressedText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup,
                                              StringView Text) {
  bool MustPaintWhitespace = false;
  size_t I = 0;
  const size_t N = Text.size();
  while (I < N) {
    while (I < N && IsPainterWhitespace(Text[I])) ++I;
    // Leaves before a separator is painted, which is what keeps trailing whitespace from showing
    // up as a space.
    if (I == N) break;
    const size_t Start = I;
    while (I < N && !IsPainterWhitespace(Text[I])) ++I;
    // The words and the spaces between them use the same item here, so an item with a background
    // of its own shows no gaps inside a value.
    PaintItemWhitespaceIfNeeded(X, Y, ItemMarkup, MustPaintWhitespace);
    PaintText(X, Y, ItemMarkup, Text.data() + Start, static_cast<Integer>(I - Start), 0, false, 0);
  }
}

void CyXMLDOMNodePainter::PaintItemWhitespaceIfNeeded(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup,
                                                      bool& MustPaintWhitespace) {
  // The first call with a false flag paints nothing and merely sets it; later calls paint the
  // space. Calling this directly before each word therefore puts spaces between words and none in
  // front.
  if (MustPaintWhitespace) PaintText(X, Y, ItemMarkup, u" ");
  MustPaintWhitespace = true;
}

void CyXMLDOMNodePainter::PaintCategoryWhitespaceIfNeeded(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                                          bool& MustPaintWhitespace) {
  // Works like PaintItemWhitespaceIfNeeded, but the space takes the row's background instead of
  // the colours of a neighbouring piece. Call it only when something will follow, as the space is
  // painted at once and cannot be taken back.
  if (MustPaintWhitespace) PaintText(X, Y, Category(F, SeparatorItem()), u" ");
  MustPaintWhitespace = true;
}

// The point where a variant decides how much of a value it wants: the stream variant replaces this
// with GetNodeValue, since it has no line width to respect.
String CyXMLDOMNodePainter::NodeValueForText(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  return XMLDOM->GetNodeValueSHORT(XMLDOMNode);
}

void CyXMLDOMNodePainter::PaintXMLDOMCompressedText(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                                    const TyPainterItemMarkup& ItemMarkup,
                                                    const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  const TyPainterItemMarkup Item = Category(F, ItemMarkup);
  // An entity reference has no node value in the DOM; its text lies in the nodes below it, which
  // Get_text gathers.
  const String Text = XMLDOMNode->Get_nodeType() == NODE_ENTITY_REFERENCE ? XMLDOMNode->Get_text()
                                                                          : NodeValueForText(XMLDOMNode, XMLDOM);
  PaintCompressedText(X, Y, Item, Text);
}

// --- Nodes ----------------------------------------------------------------------------------

void CyXMLDOMNodePainter::PaintXMLDOMNode(Integer& X, Integer Y, bool Expanded, bool PaintFocused, bool PaintHot,
                                          bool PaintSelected, const Ref<IXMLDOMNode>& XMLDOMNode,
                                          const Ref<IyXMLDOM>& XMLDOM) {
  // FinishPainting stands after the catch and not inside the try, because a line cut short by the
  // stop exception must be finished as well: the collecting variant draws nothing before that
  // call.
  BeginPainting();
  const GetItemMarkupFunctionType F = ChooseItemMarkupFunction(PaintFocused, PaintHot, PaintSelected);
  try {
    PaintMargin(X, Y);
    PaintNodeLabel(X, Y, Expanded, F, XMLDOMNode, XMLDOM);
    PaintMargin(X, Y);
  } catch (const EyXMLDOMNodePainterStop&) {
    // The line reached the width or the budget: what was painted stays.
  }
  FinishPainting();
}

// Paints what a row shows for its own node, without a path. The options decide which parts appear,
// while the markers of CDATA sections, processing instructions and comments appear even when their
// text is switched off.
void CyXMLDOMNodePainter::PaintNodeLabel(Integer& X, Integer Y, bool Expanded, GetItemMarkupFunctionType F,
                                         const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  const Ref<IyXMLColoring>& C = _XMLColoring;
  const TyDOMNodeType Type = XMLDOMNode->Get_nodeType();
  switch (Type) {
    case NODE_ELEMENT: {
      // Passed on from name to attributes to text; it becomes true once something is painted, so
      // the line never opens with a separator. With the name switched off, the first attribute
      // value starts at the margin.
      bool StartWithWhitespace = false;
      Integer Kind = 0;
      // An element of a JSON-backed DOM shows its name and attributes whatever _ShowElementName
      // and _ShowAttributes say. Its name may be empty, and then no name piece is painted.
      if (NodeJSONKind(XMLDOMNode, Kind)) {
        const String Name = XMLDOMNode->Get_nodeName();
        if (!Name.empty()) {
          PaintText(X, Y, Category(F, C->getJSONColor(Kind)), Name);
          StartWithWhitespace = true;
        }
        const Ref<IXMLDOMNamedNodeMap> Attributes = XMLDOMNode->Get_attributes();
        if (Attributes && Attributes->Get_length() > 0) {
          PaintXMLDOMAttributes(X, Y, StartWithWhitespace, F, true, XMLDOMNode, XMLDOM);
          StartWithWhitespace = true;
        }
      } else {
        if (_ShowElementName) {
          const TyPainterItemMarkup Item =
              XMLDOMNode->Get_prefix().empty() ? C->getStartTagNameWithoutPrefix() : C->getStartTagNameWithPrefix();
          PaintText(X, Y, Category(F, Item), XMLDOMNode->Get_nodeName());
          StartWithWhitespace = true;
        }
        if (_ShowAttributes) PaintXMLDOMAttributes(X, Y, StartWithWhitespace, F, true, XMLDOMNode, XMLDOM);
      }
      // The text of an element is part of its label only while it is not expanded.
      if (_ShowText && !Expanded) PaintXMLDOMText(X, Y, StartWithWhitespace, F, XMLDOMNode, XMLDOM);
      break;
    }
    case NODE_ATTRIBUTE:
      if (_ShowAttributes) {
        const Integer Kind = XMLNSAttributeKind(XMLDOMNode->Get_nodeName());
        // Kind 0 means the attribute declares no namespace, and its value is painted. A
        // declaration is shown as a step on the namespace axis instead.
        if (Kind == 0) PaintXMLDOMTextWithoutWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
        else PaintNamespaceDeclaration(X, Y, F, Kind, XMLDOMNode);
      }
      break;
    case NODE_TEXT:
      if (_ShowText) PaintXMLDOMTextWithoutWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      break;
    case NODE_CDATA_SECTION:
      PaintText(X, Y, Category(F, C->getCDATAMarker()), u"<![CDATA[");
      if (_ShowText) PaintXMLDOMTextWithoutWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      PaintText(X, Y, Category(F, C->getCDATAMarker()), u"]]>");
      break;
    case NODE_ENTITY_REFERENCE:
      // The reference is shown as written in the source, such as "&name;", and not as the text it
      // stands for.
      if (_ShowText) PaintText(X, Y, Category(F, C->getEntity()), XMLDOMNode->Get_xml());
      break;
    case NODE_PROCESSING_INSTRUCTION:
      PaintText(X, Y, Category(F, C->getPIMarker()), u"<?");
      PaintText(X, Y, Category(F, C->getPITag()), XMLDOMNode->Get_nodeName());
      // Two options have to agree here: _ShowText leads into PaintTextOfLeaf, which in turn paints
      // instruction data only with _ShowPI. The separating space is painted there as well, so an
      // instruction with its data switched off reads "<?name?>".
      if (_ShowText) PaintXMLDOMTextWithWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      PaintText(X, Y, Category(F, C->getPIMarker()), u"?>");
      break;
    case NODE_COMMENT:
      PaintText(X, Y, Category(F, C->getCommentMarker()), u"<!--");
      // PaintTextOfLeaf also checks _ShowComment, so with either option off the label is
      // "<!---->".
      if (_ShowText) PaintXMLDOMTextWithoutWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      PaintText(X, Y, Category(F, C->getCommentMarker()), u"-->");
      break;
    case NODE_DOCUMENT:
      PaintText(X, Y, Category(F, C->getText()), u"#document");
      break;
    default:
      RaiseUnknownNodeType(Type);
  }
}

// Writes a declaration as an XPath step. With Kind 2, xmlns:p gives "/namespace::p". A default
// declaration gives "/namespace::d" if _PrefixDefaultNamespace is "d", and otherwise
// /namespace::*[name()=""], because the namespace node of a default declaration has an empty name
// in XPath. The expression is split into many pieces so that each symbol gets its own colour.
void CyXMLDOMNodePainter::PaintNamespaceDeclaration(Integer& X, Integer Y, GetItemMarkupFunctionType F, Integer Kind,
                                                    const Ref<IXMLDOMNode>& XMLDOMNode) {
  const Ref<IyXPathColoring> P = GetXPathColoring();
  const Ref<IyXMLColoring>& C = _XMLColoring;
  PaintText(X, Y, Category(F, P->getSlash()), u"/");
  PaintText(X, Y, Category(F, P->getAxis()), u"namespace::");
  if (Kind == 2) {
    PaintText(X, Y, Category(F, C->getStartTagNameWithPrefix()), XMLDOMNode->Get_baseName());
  } else if (!_PrefixDefaultNamespace.empty()) {
    PaintText(X, Y, Category(F, C->getStartTagNameWithoutPrefix()), _PrefixDefaultNamespace);
  } else {
    PaintText(X, Y, Category(F, C->getStartTagNameWithPrefix()), u"*");
    PaintText(X, Y, Category(F, P->getBracket()), u"[");
    PaintText(X, Y, Category(F, P->getFunctionCall()), u"name");
    PaintText(X, Y, Category(F, P->getBracket()), u"()");
    PaintText(X, Y, Category(F, P->getSymbol()), u"=");
    PaintText(X, Y, Category(F, P->getString_()), u"\"\"");
    PaintText(X, Y, Category(F, P->getBracket()), u"]");
  }
}

// Paints the values of the attributes worth showing, separated by spaces. For id="7", xsi:type="t"
// and note="" that is just "7". StartWithWhitespace comes back true if a value was painted and is
// otherwise unchanged, so the caller can pass it on to the text.
void CyXMLDOMNodePainter::PaintXMLDOMAttributes(Integer& X, Integer Y, bool& StartWithWhitespace,
                                                GetItemMarkupFunctionType F, bool ShowNamespaces,
                                                const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  const Ref<IXMLDOMNamedNodeMap> Attributes = XMLDOMNode->Get_attributes();
  // Node types other than elements have no attribute map in the DOM.
  if (!Attributes) return;
  for (Integer I = 0, N = Attributes->Get_length(); I < N; ++I) {
    const Ref<IXMLDOMNode> Attribute = Attributes->Get_item(I);
    // Attributes that were not written in the document but supplied as defaults by its DTD or
    // schema report false for Get_specified and are left out.
    if (!Attribute || !Attribute->Get_specified()) continue;
    const String Name = Attribute->Get_nodeName();
    if (!ShowNamespaces && (Name == u"xmlns" || StartsWith(Name, u"xmlns:"))) continue;
    // Declarations of the xml and xsi prefixes and the xsi attributes are skipped even when
    // ShowNamespaces is true.
    if (Name == u"xmlns:xml" || Name == u"xmlns:xsi" || Name == u"xsi" || StartsWith(Name, u"xsi:")) continue;
    // The skipping tests have to come before the separator, or a skipped attribute would leave a
    // stray space behind.
    if (XMLDOM->IsWhitespaceOnly(Attribute)) continue;
    PaintCategoryWhitespaceIfNeeded(X, Y, F, StartWithWhitespace);
    PaintXMLDOMTextWithoutWhitespace(X, Y, F, Attribute, XMLDOM);
  }
}

// Paints the text of one node that is not an element, choosing its colour by node type or JSON
// kind. An element ends in the exception of the default case, which is why PaintXMLDOMText
// descends into elements itself.
void CyXMLDOMNodePainter::PaintTextOfLeaf(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                                          const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  const Ref<IyXMLColoring>& C = _XMLColoring;
  const TyDOMNodeType Type = XMLDOMNode->Get_nodeType();
  Integer Kind = 0;
  switch (Type) {
    case NODE_ATTRIBUTE: {
      // The value's text nodes; a DOM whose attributes hold their value
      // without child nodes stands for its one text itself.
      Ref<IXMLDOMNode> Child = XMLDOMNode->Get_firstChild();
      const bool Itself = !Child;
      if (Itself) Child = XMLDOMNode;
      // When the attribute stands for its own text, the loop must end after one round;
      // Get_nextSibling is asked only of real child nodes.
      for (; Child; Child = Itself ? nullptr : Child->Get_nextSibling()) {
        // Blank nodes are passed over before the separator, so an attribute with a blank value
        // paints nothing and leaves the flag as it was.
        if (XMLDOM->IsWhitespaceOnly(Child)) continue;
        PaintCategoryWhitespaceIfNeeded(X, Y, F, StartWithWhitespace);
        const TyPainterItemMarkup Item =
            NodeJSONKind(Child, Kind) ? C->getJSONColor(Kind) : C->getStartTagAttributeValue();
        PaintXMLDOMCompressedText(X, Y, F, Item, Child, XMLDOM);
      }
      break;
    }
    case NODE_TEXT:
    case NODE_CDATA_SECTION: {
      PaintCategoryWhitespaceIfNeeded(X, Y, F, StartWithWhitespace);
      const TyPainterItemMarkup Item = NodeJSONKind(XMLDOMNode, Kind) ? C->getJSONColor(Kind) : C->getText();
      PaintXMLDOMCompressedText(X, Y, F, Item, XMLDOMNode, XMLDOM);
      break;
    }
    case NODE_ENTITY_REFERENCE:
      PaintCategoryWhitespaceIfNeeded(X, Y, F, StartWithWhitespace);
      PaintXMLDOMCompressedText(X, Y, F, C->getEntity(), XMLDOMNode, XMLDOM);
      break;
    case NODE_PROCESSING_INSTRUCTION:
      // The option is tested before the separator, so switched-off data adds neither text nor
      // space here. Comments below follow the same order.
      if (!_ShowPI) break;
      PaintCategoryWhitespaceIfNeeded(X, Y, F, StartWithWhitespace);
      PaintXMLDOMCompressedText(X, Y, F, C->getPIDefinition(), XMLDOMNode, XMLDOM);
      break;
    case NODE_COMMENT:
      if (!_ShowComment) break;
      PaintCategoryWhitespaceIfNeeded(X, Y, F, StartWithWhitespace);
      PaintXMLDOMCompressedText(X, Y, F, C->getCommentText(), XMLDOMNode, XMLDOM);
      break;
    default:
      RaiseUnknownNodeType(Type);
  }
}

// An element's text: every non-blank child in document order, a child
// element contributing its own text with a separator flag of its own. The
// walk keeps one frame per open element on a stack of its own.
//
// Whether a child element is blank is not asked up front (that walks its
// whole subtree, again at every level): its frame is opened with its
// separator pending, and the first non-blank leaf below it settles the
// pending separators of every open frame, outermost first. Nothing below a
// blank element paints, so the pieces and their order are those of asking
// first (for the DOMs here, an element is blank exactly when all its leaves
// are).
void CyXMLDOMNodePainter::PaintXMLDOMText(Integer& X, Integer Y, bool& StartWithWhitespace, GetItemMarkupFunctionType F,
                                          const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  // Leaves need no walk and paint their own separator in PaintTextOfLeaf.
  if (XMLDOMNode->Get_nodeType() != NODE_ELEMENT) {
    PaintTextOfLeaf(X, Y, StartWithWhitespace, F, XMLDOMNode, XMLDOM);
    return;
  }
  struct TyTextFrame {
    Ref<IXMLDOMNode> Next;  // the next child to look at
    bool Flag;              // the separator flag of this element's call
  };
  std::vector<TyTextFrame> Stack;
  Stack.push_back({XMLDOMNode->Get_firstChild(), StartWithWhitespace});
  size_t Settled = 1;  // the frames from this index on wait for their separator
  while (!Stack.empty()) {
    const size_t Top = Stack.size() - 1;
    // Held as a copy and not as a reference into the stack: Next is overwritten below, and
    // push_back may move the frames.
    const Ref<IXMLDOMNode> Child = Stack[Top].Next;
    if (!Child) {
      Stack.pop_back();
      // Keeps Settled within the stack. Without it, a frame pushed later at the index of a settled
      // and closed one would count as settled and lose its separator: popping from three frames to
      // two takes Settled from 3 to 2, so the next frame at index 2 is pending again.
      Settled = std::min(Settled, Stack.size());
      continue;
    }
    // The parent moves on before the child is opened, so when the child's frame is popped the walk
    // continues with the next sibling.
    Stack[Top].Next = Child->Get_nextSibling();
    if (Child->Get_nodeType() == NODE_ELEMENT && Child->hasChildNodes()) {
      Stack.push_back({Child->Get_firstChild(), false});
      continue;
    }
    if (XMLDOM->IsWhitespaceOnly(Child)) continue;
    // Runs from the outermost waiting frame inward, so spaces come out in document order. Frames
    // that close without a visible leaf never get here and paint no space.
    for (; Settled < Stack.size(); ++Settled) {
      PaintCategoryWhitespaceIfNeeded(X, Y, F, Stack[Settled - 1].Flag);
      if (Settled == 1) StartWithWhitespace = Stack[0].Flag;
    }
    // The leaf's own separator, by the flag of the element that directly holds it; for the first
    // leaf of an element this only sets the flag.
    PaintCategoryWhitespaceIfNeeded(X, Y, F, Stack[Top].Flag);
    // Frame 0 works on a copy of the caller's flag, so a change there is written back. Frames
    // further in have flags of their own that the caller never sees.
    if (Top == 0) StartWithWhitespace = Stack[0].Flag;
    // An element without children that its DOM calls non-blank (a JSON
    // value) has no text of its own.
    if (Child->Get_nodeType() == NODE_ELEMENT) continue;
    // PaintTextOfLeaf also paints a separator if its flag asks for one. The space is already out
    // at this point, so the leaf gets a false flag of its own; passing the frame's flag would
    // paint two.
    bool Fresh = false;
    PaintTextOfLeaf(X, Y, Fresh, F, Child, XMLDOM);
  }
}

void CyXMLDOMNodePainter::PaintXMLDOMTextWithoutWhitespace(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                                           const Ref<IXMLDOMNode>& XMLDOMNode,
                                                           const Ref<IyXMLDOM>& XMLDOM) {
  bool StartWithWhitespace = false;
  PaintXMLDOMText(X, Y, StartWithWhitespace, F, XMLDOMNode, XMLDOM);
}

// The space is due, not certain: it is painted together with the first visible text, so a node
// without text adds nothing to the line.
void CyXMLDOMNodePainter::PaintXMLDOMTextWithWhitespace(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                                        const Ref<IXMLDOMNode>& XMLDOMNode,
                                                        const Ref<IyXMLDOM>& XMLDOM) {
  bool StartWithWhitespace = true;
  PaintXMLDOMText(X, Y, StartWithWhitespace, F, XMLDOMNode, XMLDOM);
}

// --- Paths -----------------------------------------------------------------------------------

void CyXMLDOMNodePainter::PaintXPath(Integer& X, Integer Y, bool PaintFocused, bool PaintHot, bool PaintSelected,
                                     const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  // Returns before BeginPainting, so a null node neither starts nor finishes a line.
  if (!XMLDOMNode) return;
  BeginPainting();
  const GetItemMarkupFunctionType F = ChooseItemMarkupFunction(PaintFocused, PaintHot, PaintSelected);
  try {
    const TyDOMNodeType Type = XMLDOMNode->Get_nodeType();
    // A text node directly inside an entity reference is shown as the path of the reference, which
    // then supplies the step, the position and the text.
    const Ref<IXMLDOMNode> Parent = Type == NODE_TEXT ? XMLDOMNode->Get_parentNode() : nullptr;
    if (Parent && Parent->Get_nodeType() == NODE_ENTITY_REFERENCE)
      PaintSteps(X, Y, F, _ShowAttributes, _ShowText, Parent, XMLDOM);
    else if (Type == NODE_DOCUMENT) PaintText(X, Y, Category(F, GetXPathColoring()->getSlash()), u"/");
    else PaintSteps(X, Y, F, _ShowAttributes, _ShowText, XMLDOMNode, XMLDOM);
  } catch (const EyXMLDOMNodePainterStop&) {
    // The line reached the width or the budget: what was painted stays.
  }
  FinishPainting();
}

// The owners' steps first (without attributes and text), then the node's
// own; the chain is collected first, so depth costs no call stack.
void CyXMLDOMNodePainter::PaintSteps(Integer& X, Integer Y, GetItemMarkupFunctionType F, bool a, bool t,
                                     const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  // Holds the node itself at index 0 and its outermost owner last, so it is read backwards. For a
  // text in b in a it is text, b, a and gives "/a[1]/b[1]/text()[1]", where the numbers are the
  // sibling positions.
  std::vector<Ref<IXMLDOMNode>> Chain;
  // Climbs by GetOwnerNode because an attribute has no parent node in the DOM. The document ends
  // the climb and adds no step of its own: the leading slash comes from the first element's step.
  for (Ref<IXMLDOMNode> N = XMLDOMNode; N && N->Get_nodeType() != NODE_DOCUMENT; N = XMLDOM->GetOwnerNode(N))
    Chain.push_back(N);
  // The index is tested before it is decremented, which suits an unsigned type and makes an empty
  // chain paint nothing. I == 0 is the node itself, the one step that may show attributes and
  // text.
  for (size_t I = Chain.size(); I-- > 0;) PaintStep(X, Y, F, I == 0 && a, I == 0 && t, Chain[I], XMLDOM);
}

// The position is painted even for an only child, so a step reads "[1]" there and each such step
// has the same shape.
void CyXMLDOMNodePainter::PaintPosition(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                        const Ref<IXMLDOMNode>& XMLDOMNode) {
  const Ref<IyXPathColoring> P = GetXPathColoring();
  PaintText(X, Y, Category(F, P->getBracket()), u"[");
  PaintText(X, Y, Category(F, P->getNumber()), XPathSiblingPositionOfXMLDOMNode(XMLDOMNode));
  PaintText(X, Y, Category(F, P->getBracket()), u"]");
}

// Paints one step of the path. The flags a and t allow attributes and text after it; PaintSteps
// sets them for the last step at most.
void CyXMLDOMNodePainter::PaintStep(Integer& X, Integer Y, GetItemMarkupFunctionType F, bool a, bool t,
                                    const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyXMLDOM>& XMLDOM) {
  const Ref<IyXPathColoring> P = GetXPathColoring();
  const Ref<IyXMLColoring>& C = _XMLColoring;
  const TyDOMNodeType Type = XMLDOMNode->Get_nodeType();
  switch (Type) {
    case NODE_ELEMENT: {
      PaintText(X, Y, Category(F, P->getSlash()), u"/");
      if (!XMLDOMNode->Get_prefix().empty()) {
        PaintText(X, Y, Category(F, C->getStartTagNameWithPrefix()), XMLDOMNode->Get_nodeName());
      } else {
        // An XPath name without a prefix means an element in no namespace, so an element in a
        // default namespace needs the configured prefix to be addressed. With "d" configured, the
        // second item there becomes "/d:item[2]"; without a configured prefix, or without a
        // namespace, it is "/item[2]".
        if (!XMLDOMNode->Get_namespaceURI().empty() && !_PrefixDefaultNamespace.empty())
          PaintText(X, Y, Category(F, C->getStartTagNameWithoutPrefix()), _PrefixDefaultNamespace + u":");
        PaintText(X, Y, Category(F, C->getStartTagNameWithoutPrefix()), XMLDOMNode->Get_nodeName());
      }
      PaintPosition(X, Y, F, XMLDOMNode);
      if (a) {
        // A name and position already stand on the line, so the first attribute value needs a
        // space before it.
        bool StartWithWhitespace = true;
        PaintXMLDOMAttributes(X, Y, StartWithWhitespace, F, true, XMLDOMNode, XMLDOM);
      }
      if (t) PaintXMLDOMTextWithWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      break;
    }
    case NODE_ATTRIBUTE: {
      // Without the attribute flag the path ends with the step of the owning element.
      if (!a) break;
      const Integer Kind = XMLNSAttributeKind(XMLDOMNode->Get_nodeName());
      if (Kind != 0) {
        PaintNamespaceDeclaration(X, Y, F, Kind, XMLDOMNode);
        break;
      }
      PaintText(X, Y, Category(F, P->getSlash()), u"/");
      PaintText(X, Y, Category(F, P->getAxis()), u"@");
      PaintXMLDOMTextWithoutWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      break;
    }
    // XPath knows no CDATA sections or entity references, only text, so all three are written as
    // text().
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
    case NODE_ENTITY_REFERENCE:
      PaintText(X, Y, Category(F, P->getSlash()), u"/");
      PaintText(X, Y, Category(F, C->getText()), u"text()");
      PaintPosition(X, Y, F, XMLDOMNode);
      if (t) PaintXMLDOMTextWithWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      break;
    case NODE_PROCESSING_INSTRUCTION:
      PaintText(X, Y, Category(F, P->getSlash()), u"/");
      PaintText(X, Y, Category(F, C->getPITag()), u"processing-instruction()");
      PaintPosition(X, Y, F, XMLDOMNode);
      // The node test does not name the instruction, so its name follows as plain content:
      // "/processing-instruction()[1] name data". The data still depends on _ShowPI in
      // PaintTextOfLeaf.
      if (t) {
        bool Separator = true;
        PaintCategoryWhitespaceIfNeeded(X, Y, F, Separator);
        PaintText(X, Y, Category(F, C->getPITag()), XMLDOMNode->Get_nodeName());
        PaintXMLDOMTextWithWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      }
      break;
    case NODE_COMMENT:
      PaintText(X, Y, Category(F, P->getSlash()), u"/");
      PaintText(X, Y, Category(F, C->getCommentMarker()), u"comment()");
      PaintPosition(X, Y, F, XMLDOMNode);
      if (t) PaintXMLDOMTextWithWhitespace(X, Y, F, XMLDOMNode, XMLDOM);
      break;
    default:
      RaiseUnknownNodeType(Type);
  }
}

// --- Grammar items ----------------------------------------------------------------------

void CyXMLDOMNodePainter::CalcXMLSyntaxItemHeight(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem, bool TextView,
                                                  Integer& ItemHeight) {
  // A text view paints grammar items without TUC shapes, so its rows keep the height they came
  // with.
  if (TextView) return;
  Ref<IyXMLSyntaxItem> Item = XMLSyntaxItem;
  // Looks through optional and repeated items to what they contain, as these paint the contained
  // item on the same line. The height grows at most once: an optional repetition of an element
  // adds 20, not 60. Other kinds, or a missing contained item, leave ItemHeight unchanged.
  while (Item) {
    switch (Item->getNodeType()) {
      case nodeAttribute:
      case nodeElement:
      case nodeElementRef:
        ItemHeight += 20;
        return;
      case nodeOptional:
        Item = QueryOrRaise<IyOptionalParticle>(Item)->getItem();
        break;
      case nodeRepetition:
        Item = QueryOrRaise<IyRepetition>(Item)->getItem();
        break;
      default:
        return;
    }
  }
}

void CyXMLDOMNodePainter::PaintXMLSyntaxItem(Integer& X, Integer Y, bool Collapsed, bool Expanded, bool PaintFocused,
                                             bool PaintHot, bool PaintSelected,
                                             const Ref<IyXMLSyntaxItem>& XMLSyntaxItem, bool ShowAnnotation,
                                             bool TextView) {
  // This also covers an optional or repeated item that contains nothing: PaintSyntaxItemBody hands
  // the null on to here, and just its occurrence is painted.
  if (!XMLSyntaxItem) return;
  BeginPainting();
  const GetItemMarkupFunctionType F = ChooseItemMarkupFunction(PaintFocused, PaintHot, PaintSelected);
  try {
    PaintSyntaxItemBody(X, Y, Collapsed, Expanded, PaintFocused, PaintHot, PaintSelected, F, XMLSyntaxItem,
                        ShowAnnotation, TextView);
  } catch (const EyXMLDOMNodePainterStop&) {
    // The line reached the width or the budget: what was painted stays.
  }
  FinishPainting();
}

// Paints the type's name behind a short connecting line. CategoryItem has already been through
// Category at the callers and must not be passed through it again. A missing or nameless type
// paints no line either, so no loose end is left.
void CyXMLDOMNodePainter::PaintTypeStep(Integer& X, Integer Y, GetItemMarkupFunctionType F, const Ref<IyType>& Type,
                                        const TyPainterItemMarkup& CategoryItem, bool TextView) {
  if (!Type || Type->getIsNameless()) return;
  const String Name = Type->getLocalName();
  if (Name.empty()) return;
  PaintLine(X, Y, Category(F, NormalTextItem()), 12);
  PaintText(X, Y, CategoryItem, Name, 0, !TextView, TUCAllCorners);
}

// Adds the permitted values in parentheses with the default underlined. Values a, b and c with
// default b give " (a, b, c)" with b underlined. A type that is not an enumeration shows just its
// default, such as " (5)", or nothing if there is none.
void CyXMLDOMNodePainter::PaintValueListStep(Integer& X, Integer Y, const Ref<IyType>& Type, StringView DefaultValue,
                                             const TyPainterItemMarkup& M) {
  const Ref<IySimpleTypeEnumerated> Enumerated = Query<IySimpleTypeEnumerated>(Type);
  if (Enumerated) {
    const Integer N = Enumerated->getCount();
    // An enumeration without values paints nothing, not even a default value, as the part below is
    // for other types.
    if (N <= 0) return;
    PaintText(X, Y, _XMLColoring->getText(), u" ");
    PaintText(X, Y, M, u"(");
    // Up to five values are listed; from six on the list shrinks to " (...)", and the default is
    // not shown either.
    if (N > 5) {
      PaintText(X, Y, M, u"...");
    } else {
      for (Integer I = 0; I < N; ++I) {
        if (I > 0) PaintText(X, Y, M, u", ");
        const String Value = Enumerated->getEnumerations(I);
        PaintText(X, Y, M, Value, Value == DefaultValue ? fsUnderline : 0);
      }
    }
    PaintText(X, Y, M, u")");
    return;
  }
  if (DefaultValue.empty()) return;
  PaintText(X, Y, _XMLColoring->getText(), u" ");
  PaintText(X, Y, M, u"(");
  PaintText(X, Y, M, DefaultValue, fsUnderline);
  PaintText(X, Y, M, u")");
}

// Only attributes and elements contribute an annotation; for other kinds the string stays empty
// and nothing is painted, not even the space.
void CyXMLDOMNodePainter::PaintAnnotationStep(Integer& X, Integer Y, GetItemMarkupFunctionType F,
                                              const Ref<IyXMLSyntaxItem>& Item, bool ShowAnnotation) {
  if (!ShowAnnotation || !Item) return;
  String Annotation;
  if (const Ref<IyAttribute> A = Query<IyAttribute>(Item); A && Item->getNodeType() == nodeAttribute)
    Annotation = A->getAnnotation();
  else if (const Ref<IyElement> E = Query<IyElement>(Item); E && Item->getNodeType() == nodeElement)
    Annotation = E->getAnnotation();
  if (Annotation.empty()) return;
  const TyPainterItemMarkup Normal = Category(F, NormalTextItem());
  PaintText(X, Y, Normal, u" ");
  PaintText(X, Y, Normal, Annotation);
}

void CyXMLDOMNodePainter::PaintSyntaxItemBody(Integer& X, Integer Y, bool Collapsed, bool Expanded, bool PaintFocused,
                                              bool PaintHot, bool PaintSelected, GetItemMarkupFunctionType F,
                                              const Ref<IyXMLSyntaxItem>& XMLSyntaxItem, bool ShowAnnotation,
                                              bool TextView) {
  const Ref<IyXMLColoring>& C = _XMLColoring;
  const TyPainterItemMarkup Normal = Category(F, NormalTextItem());
  // Nothing is shown in a text view or when both flags are false.
  auto PaintExpandMarker = [&] {
    if (TextView) return;
    if (Collapsed) PaintText(X, Y, Normal, u"(+)");
    if (Expanded) PaintText(X, Y, Normal, u"(-)");
  };
  // The colour depends on whether the qualified name differs from the local one: "p:item" and
  // "item" differ, so the name counts as prefixed. An empty QName also differs from a non-empty
  // local name, and UName is then painted in its place. The item is returned so that the type and
  // value list can match the name.
  auto PaintElementName = [&](StringView QName, StringView UName, StringView LocalName) -> TyPainterItemMarkup {
    const TyPainterItemMarkup Item =
        Category(F, QName != LocalName ? C->getStartTagNameWithPrefix() : C->getStartTagNameWithoutPrefix());
    PaintText(X, Y, Item, QName.empty() ? UName : QName, 0, !TextView, TUCCorner(cTopRight));
    return Item;
  };
  // Goes through the full paint method again, so the contained item has its own BeginPainting,
  // FinishPainting and catch: a stop inside it ends that item, not this one. X carries on from
  // where it left off. The annotation is switched off here because the wrapping item paints it
  // after the occurrence.
  auto PaintContained = [&](const Ref<IyXMLSyntaxItem>& Contained) {
    PaintXMLSyntaxItem(X, Y, Collapsed, Expanded, PaintFocused, PaintHot, PaintSelected, Contained, false, TextView);
  };
  const TyNodeType Kind = XMLSyntaxItem->getNodeType();
  switch (Kind) {
    case nodeAttribute: {
      const Ref<IyAttribute> A = QueryOrRaise<IyAttribute>(XMLSyntaxItem);
      const String QName = A->getQName();
      // A mandatory attribute is told from an optional one by bold type alone.
      PaintText(X, Y, Category(F, C->getStartTagAttributeName()), QName.empty() ? A->getUName() : QName,
                A->getUse() == useMandatory ? fsBold : 0, !TextView, TUCCorner(cTopLeft));
      if (_ShowTypes) {
        const Ref<IyType> Type = A->getType_();
        PaintTypeStep(X, Y, F, Type, Category(F, C->getStartTagAttributeName()), TextView);
        PaintValueListStep(X, Y, Type, A->getDefaultValue(), C->getStartTagAttributeName());
      }
      PaintAnnotationStep(X, Y, F, XMLSyntaxItem, ShowAnnotation);
      break;
    }
    case nodeElement: {
      const Ref<IyElement> E = QueryOrRaise<IyElement>(XMLSyntaxItem);
      const TyPainterItemMarkup NameItem = PaintElementName(E->getQName(), E->getUName(), E->getLocalName());
      if (_ShowTypes) {
        const Ref<IyType> Type = E->getType_();
        PaintTypeStep(X, Y, F, Type, NameItem, TextView);
        // The marker stands between the type and the values, so it appears for elements only when
        // types are shown; element references below show it regardless.
        PaintExpandMarker();
        PaintValueListStep(X, Y, Type, E->getDefaultValue(), NameItem);
      }
      PaintAnnotationStep(X, Y, F, XMLSyntaxItem, ShowAnnotation);
      break;
    }
    case nodeElementRef: {
      const Ref<IyElementRef> R = QueryOrRaise<IyElementRef>(XMLSyntaxItem);
      PaintElementName(R->getQName(), R->getUName(), R->getLocalName());
      PaintExpandMarker();
      break;
    }
    case nodeElements:
      PaintText(X, Y, Normal, u"Elements");
      break;
    case nodeComplexType:
      PaintText(X, Y, Normal, u"ComplexType");
      break;
    case nodeAny: {
      const Ref<IyAny> A = QueryOrRaise<IyAny>(XMLSyntaxItem);
      // Include u1 and exclude u2 give "Any(u1 other than u2)", an exclude alone gives "Any(other
      // than u2)", and neither gives "Any()".
      String Parts;
      if (const String Include = A->getIncludeURI(); !Include.empty()) Parts = Include;
      if (const String Exclude = A->getExcludeURI(); !Exclude.empty()) {
        if (!Parts.empty()) Parts += u' ';
        Parts += u"other than " + Exclude;
      }
      PaintText(X, Y, Category(F, C->getStartTagNameWithoutPrefix()), FormatText(u"Any(%s)", {Parts}));
      break;
    }
    case nodeChoice:
      PaintText(X, Y, Normal, u"Choice");
      break;
    case nodeInterleave:
      PaintText(X, Y, Normal, u"Interleave");
      break;
    case nodeSequence:
      PaintText(X, Y, Normal, u"Sequence");
      break;
    case nodeOptional: {
      const Ref<IyXMLSyntaxItem> Contained = QueryOrRaise<IyOptionalParticle>(XMLSyntaxItem)->getItem();
      PaintContained(Contained);
      PaintText(X, Y, Normal, u" ");
      PaintText(X, Y, Normal, u"0..1");
      // Uses the contained item, as an optional particle has no annotation of its own to show; the
      // order is name, occurrence, annotation.
      PaintAnnotationStep(X, Y, F, Contained, ShowAnnotation);
      break;
    }
    case nodeRepetition: {
      const Ref<IyRepetition> R = QueryOrRaise<IyRepetition>(XMLSyntaxItem);
      const Ref<IyXMLSyntaxItem> Contained = R->getItem();
      PaintContained(Contained);
      PaintText(X, Y, Normal, u" ");
      // A maximum of -1 means unbounded and is replaced by the infinity character. Minimum 2 and
      // maximum 5 give "2..5"; minimum 1 and maximum -1 give "1.." followed by that character.
      const String Occurrence = R->getMax() == -1
                                    ? FormatText(u"%d..%s", {R->getMin(), String(1, XMLDOMNodePainterInfinity)})
                                    : FormatText(u"%d..%d", {R->getMin(), R->getMax()});
      PaintText(X, Y, Normal, Occurrence);
      PaintAnnotationStep(X, Y, F, Contained, ShowAnnotation);
      break;
    }
    default:
      RaiseUnknownItemKind(Kind);
  }
}

// --- Variant 1: collected pieces on an IxCanvas ----------------------------------------

CyXMLDOMNodePainter1::CyXMLDOMNodePainter1(const Ref<IxCanvas>& Canvas, Integer ClientWidth,
                                           const Ref<IyColorManagerGroup>& ColorGroup,
                                           const TyXMLDOMNodePainterOptions& Options,
                                           const Ref<IyXMLColoring>& XMLColoring)
    : CyXMLDOMNodePainter(Options, XMLColoring), _Canvas(Canvas), _ClientWidth(ClientWidth), _ColorGroup(ColorGroup) {}

// Measures in whatever style the canvas font has at the moment, so callers set the piece's style
// first. An empty text has width 0 without asking the canvas.
Integer CyXMLDOMNodePainter1::TextWidth(const Char* Text, Integer Count) {
  if (Count <= 0) return 0;
  TSize Size;
  _Canvas->TextSize(Text, Count, false, Size);
  return Size.cx;
}

// Draws nothing yet: whether a piece is drawn whole depends on the pieces after it, so they are
// stored with their positions until FinishPainting. X advances by the measured width, which is
// what lets PaintText notice the right edge. The TUC arguments are not used.
void CyXMLDOMNodePainter1::PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup,
                                            const Char* Text, Integer TextLength, TFontStyles FontStyles, bool,
                                            TyTUCCorners) {
  TPaintMarkup Piece;
  Piece.X = X;
  Piece.Y = Y;
  Piece.FontStyles = FontStyles;
  Piece.ItemMarkup = ItemMarkup;
  // The text is copied because callers pass pointers into temporary strings that are gone before
  // FinishPainting runs.
  Piece.Text.assign(Text, static_cast<size_t>(std::max<Integer>(0, TextLength)));
  // Measured in the piece's own style, so that drawing and measuring agree.
  _Canvas->getFont()->setStyle(FontStyles);
  X += TextWidth(Piece.Text.data(), static_cast<Integer>(Piece.Text.size()));
  _Width = X;
  _PaintMarkups.push_back(std::move(Piece));
}

void CyXMLDOMNodePainter1::DrawPiece(const TPaintMarkup& Piece, Integer X, const Char* Text, Integer Count) {
  if (Count <= 0) return;
  const Ref<IxFont> Font = _Canvas->getFont();
  Font->setColor(Piece.ItemMarkup->getForegroundColor());
  Font->setStyle(Piece.FontStyles);
  _Canvas->DrawTextWithBackground(TPoint{X, Piece.Y}, Text, Count, Piece.ItemMarkup->getBackgroundColor());
}

// Draws the collected pieces in two passes. The first measures them and settles whether the whole
// line fits; if not, the second draws pieces until one no longer leaves room for the ellipsis,
// cuts that one and ends the line.
void CyXMLDOMNodePainter1::FinishPainting() {
  // Lives until the method returns, so measuring and drawing on both ways out happen within the
  // same bracket.
  const TyCanvasPaintBracket Paint(_Canvas);
  std::vector<Integer> Widths;
  Widths.reserve(_PaintMarkups.size());
  bool AllFit = true;
  for (const TPaintMarkup& P : _PaintMarkups) {
    _Canvas->getFont()->setStyle(P.FontStyles);
    Widths.push_back(TextWidth(P.Text.data(), static_cast<Integer>(P.Text.size())));
    // Touching the edge counts as not fitting: with a client width of 100, a piece at 60 that is
    // 40 wide sends the line to the second pass.
    if (P.X + Widths.back() >= _ClientWidth) AllFit = false;
  }
  if (AllFit) {
    for (const TPaintMarkup& P : _PaintMarkups) DrawPiece(P, P.X, P.Text.data(), static_cast<Integer>(P.Text.size()));
    return;
  }
  for (size_t I = 0; I < _PaintMarkups.size(); ++I) {
    const TPaintMarkup& P = _PaintMarkups[I];
    // The ellipsis is measured in the style of the piece it would follow, as a bold one may be
    // wider. The search below relies on this style too.
    _Canvas->getFont()->setStyle(P.FontStyles);
    const Integer e =
        TextWidth(XMLDOMNodePainterEllipsis.data(), static_cast<Integer>(XMLDOMNodePainterEllipsis.size()));
    // Every piece is tested with the ellipsis added, not just the last. At width 100 with an
    // ellipsis of 10, a piece from 0 to 50 is drawn whole, while one from 50 to 95 is cut although
    // it would fit by itself: something further on does not fit, and the ellipsis needs its place.
    if (P.X + Widths[I] + e < _ClientWidth) {
      DrawPiece(P, P.X, P.Text.data(), static_cast<Integer>(P.Text.size()));
      continue;
    }
    // An empty piece has nothing to cut, so the cut falls to the next piece with text.
    if (P.Text.empty()) continue;
    // The longest head that leaves room for the ellipsis (widths grow with
    // the head, so a binary search finds it).
    Integer Low = 0, High = static_cast<Integer>(P.Text.size());
    // High never drops below the longest head that fits, and Low rises only to lengths that were
    // measured and fit. Mid is rounded up so that the loop ends: with Low 3 and High 4 it tests 4,
    // while rounding down would test 3 again and again.
    while (Low < High) {
      const Integer Mid = (Low + High + 1) / 2;
      if (P.X + TextWidth(P.Text.data(), Mid) + e < _ClientWidth) Low = Mid;
      else High = Mid - 1;
    }
    // Low may be 0 when not even one character fits; DrawPiece then draws nothing and the cut text
    // stands at the start of the piece.
    DrawPiece(P, P.X, P.Text.data(), Low);
    DrawPiece(P, P.X + TextWidth(P.Text.data(), Low), XMLDOMNodePainterCutText.data(),
              static_cast<Integer>(XMLDOMNodePainterCutText.size()));
    // The pieces after the cut one lie beyond the edge and are dropped.
    return;
  }
}

// --- Variant 2: immediate drawing on a TCanvas ------------------------------------------

CyXMLDOMNodePainter2::CyXMLDOMNodePainter2(TCanvas& Canvas, Integer ClientWidth,
                                           const Ref<IyColorManagerGroup>& ColorGroup,
                                           const TyXMLDOMNodePainterOptions& Options, bool Visible,
                                           const Ref<IyXMLColoring>& XMLColoring)
    : CyXMLDOMNodePainter(Options, XMLColoring),
      _Canvas(Canvas),
      _ClientWidth(ClientWidth),
      _ColorGroup(ColorGroup),
      _Visible(Visible) {}

// Called before and after the label, so a line gets 3 units on both sides. An invisible painter
// only measures, and the right margin has to be part of that width.
void CyXMLDOMNodePainter2::PaintMargin(Integer& X, Integer) {
  X += 3;
  if (!_Visible) _Width = X;
}

// X advances even when nothing is drawn, so that measuring and drawing put the following text in
// the same place.
void CyXMLDOMNodePainter2::PaintLine(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup, Integer Width) {
  if (_Visible) {
    _Canvas.TextExtent(u"");  // selects the font the metrics are read from
    TTextMetric Metric;
    GetTextMetricsW(_Canvas.getHandle(), &Metric);
    // Half the font height puts the line at the middle of the text beside it.
    const Integer LineY = Y + Metric.tmHeight / 2;
    _Canvas.Pen().setColor(ItemMarkup->getForegroundColor());
    _Canvas.MoveTo(X, LineY);
    _Canvas.LineTo(X + Width, LineY);
  }
  X += Width;
}

// Draws at once if visible; otherwise goes through the same font and extent steps merely to
// advance X and record the width. Both cases have to compute the same cx, or the measured line
// would differ from the drawn one.
void CyXMLDOMNodePainter2::PaintLiteralText(Integer& X, Integer Y, const TyPainterItemMarkup& ItemMarkup,
                                            const Char* Text, Integer TextLength, TFontStyles FontStyles, bool TUC,
                                            TyTUCCorners TUCCorners) {
  const Integer n = std::clamp<Integer>(TextLength, 0, XMLDOMNodePainterBudget);
  const TColor Background = ItemMarkup->getBackgroundColor();
  _Canvas.Brush().setColor(Background);
  _Canvas.Pen().setColor(Background);
  _Canvas.Font().setColor(ItemMarkup->getForegroundColor());
  // The style has to be set before TextExtent, as bold text may be wider.
  _Canvas.Font().setStyle(FontStyles);
  const StringView Shown(Text, static_cast<size_t>(n));
  const TSize Extent = _Canvas.TextExtent(Shown);
  Integer cx = Extent.cx;
  Integer TextLeft = X;
  // The shape needs room on both sides of the text: 10 before and 10 after. A text 50 wide at X 30
  // is drawn at 40, and the next piece starts at 100.
  if (TUC) {
    cx += 20;
    TextLeft = X + 10;
  }
  if (_Visible) {
    if (TUC) {
      _Canvas.Pen().setColor(ItemMarkup->getForegroundColor());
      // The shape reaches 5 above the line and 6 below the text's extent, more than a plain piece
      // takes.
      GetTUCPainter()->PaintTUC(_Canvas, TRect{X, Y - 5, X + cx, Y + Extent.cy + 6}, TUCCorners);
    } else if (Background != NoneColorValue) {
      _Canvas.Rectangle(X, Y, X + cx, Y + Extent.cy + 1);
    }
    // A clear brush lets the text go on top of the shape or rectangle without filling behind it.
    // The old style is put back because the next piece's rectangle is filled with this brush.
    const TBrushStyle Style = _Canvas.Brush().getStyle();
    _Canvas.Brush().setStyle(TBrushStyle::bsClear);
    _Canvas.TextOut(TextLeft, Y, Shown);
    _Canvas.Brush().setStyle(Style);
  }
  X += cx;
  if (!_Visible) _Width = X;
}

// --- Variant 3: plain text to a stream --------------------------------------------------

CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__::CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__(
    const Ref<IyOutputStream>& OutputStream, const TyXMLDOMNodePainterOptions& Options,
    const Ref<IyXMLColoring>& XMLColoring)
    : CyXMLDOMNodePainter(Options, XMLColoring),
      _OutputStream(OutputStream),
      _ColorGroup(GetColorManager()->getGroups(colGroupA)) {}

// Replaces the gate of the base class: no width test, no budget and no counting, so the stream
// receives the whole text and this method never throws the stop exception.
void CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__::PaintText(Integer& X, Integer Y,
                                                              const TyPainterItemMarkup& ItemMarkup, const Char* Text,
                                                              Integer TextLength, TFontStyles FontStyles, bool TUC,
                                                              TyTUCCorners TUCCorners) {
  PaintLiteralText(X, Y, ItemMarkup, Text, TextLength, FontStyles, TUC, TUCCorners);
}

// Writes characters alone; colours, styles, shapes and the position are ignored, and X stays where
// it was. The colour group is still needed, as Category asks for it before each piece reaches this
// point.
void CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__::PaintLiteralText(Integer&, Integer, const TyPainterItemMarkup&,
                                                                     const Char* Text, Integer TextLength, TFontStyles,
                                                                     bool, TyTUCCorners) {
  // A Char is a UTF-16 unit of two bytes, so the byte count is twice the length. It is widened
  // before multiplying, so that a very long text cannot overflow Integer. No terminator is
  // written.
  if (TextLength > 0) _OutputStream->Write(Text, static_cast<Int64>(TextLength) * 2);
}

// Asks for the value by GetNodeValue instead of the GetNodeValueSHORT that the base class uses for
// a line on screen. Whitespace is still collapsed afterwards by PaintCompressedText.
String CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__::NodeValueForText(const Ref<IXMLDOMNode>& XMLDOMNode,
                                                                       const Ref<IyXMLDOM>& XMLDOM) {
  return XMLDOM->GetNodeValue(XMLDOMNode);
}
