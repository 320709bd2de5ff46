/*
 * Makes the tooltip text for a place in the editor and the range it belongs to.
 * GetAnnotationByMouse turns the mouse position into a line and a position, then asks three
 * sources in turn: the error markers, the syntax of the XML element or attribute, and the XPath of
 * an .xpath file. The first text that is not empty wins; its markup points become the rectangle.
 * The methods keep no state of their own and return an empty string when they have nothing to say.
 */
#include "XMLSyntax/EditorTooltip_y.h"

#include "IO/URLSyntax_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/String_y.h"
#include "Text/Markup_xI.h"
#include "XML/XMLNode_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLSyntax/EditorXPath31Expert_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"
#include "XPath31/XPath31AttributeRules_y.h"
#include "XPath31/XPath31Functions_y.h"
#include "XPath31/XPath31Tooltip_y.h"

namespace {

constexpr StringView CRLF = u"\r\n";

// The break goes before the added line, so the text never ends in one and an empty part leaves no
// blank line.
void AddLine(String& Text, StringView Line) {
  if (!Line.empty()) Text += String(CRLF) + String(Line);
}

// (Line, Linepos) lies in the document: a line of it, at most just after
// its last character.
bool IsInDocument(const Ref<IxMarkupDocument>& Document, Integer Line, Integer Linepos) {
  // The line is tested first, so that the character count is asked only for a line that exists. A
  // line of 5 characters accepts positions 1 to 6.
  return Line >= Document->getFirstLine() && Line <= Document->getLastLine() && Linepos >= 1 &&
         Linepos <= Document->getCharCount(Line) + 1;
}

bool IsPart(TxXMLPart Part, std::initializer_list<TxXMLPart> Parts) {
  for (TxXMLPart P : Parts) {
    if (P == Part) return true;
  }
  return false;
}

// Markup points at the node's part: head and tail of its case entries, or
// of its name and value (ID head of the name to ID tail of the value).
void CaseRange(const Ref<IxMarkupDocument>& Document, const Ref<IxXMLNode>& Node, TxXMLNodeHitType Hit,
               Ref<IxMarkupPoint>& Min, Ref<IxMarkupPoint>& Max) {
  const TPoint Head = Node->getCaseHead(Hit), Tail = Node->getCaseTail(Hit);
  // X is the position in the line and Y the line, so points are made position first, while the
  // tooltip methods take the line first.
  Min = Document->CreateMarkupPoint(Head.X, Head.Y);
  Max = Document->CreateMarkupPoint(Tail.X, Tail.Y);
}

void AttributeRange(const Ref<IxMarkupDocument>& Document, const Ref<IxXMLNode>& Attribute, Ref<IxMarkupPoint>& Min,
                    Ref<IxMarkupPoint>& Max) {
  // On an attribute node the open-tag hit stands for the name and the close-tag hit for the value.
  const TPoint Head = Attribute->getIDHead(hitStructureOpenTag), Tail = Attribute->getIDTail(hitStructureCloseTag);
  Min = Document->CreateMarkupPoint(Head.X, Head.Y);
  Max = Document->CreateMarkupPoint(Tail.X, Tail.Y);
}

// Never returns nil: without a footprint, or without mappings on it, the caller gets a new, empty
// set. Filetype itself must not be nil.
Ref<IyXMLPrefixMappings> FootprintPrefixMappings(const Ref<IyFiletype>& Filetype) {
  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  if (Footprint && Footprint->getXMLPrefixMappings()) return Footprint->getXMLPrefixMappings();
  return New<CyXMLPrefixMappings>();
}

// The element's complex type; nil for a simple type or a type that cannot
// be read.
Ref<IyComplexType> ComplexTypeOf(const Ref<IyElement>& Element) {
  try {
    return Query<IyComplexType>(Element->getType_());
  } catch (const Exception&) {
    return nullptr;
  }
}

// The XPath tooltip of the token under (Line, Linepos) in an attribute
// value that holds XPath; false when no token lies there.
bool XPathInAttribute(const Ref<IyExpertEditor>& Editor, const Ref<IyFiletype>& Filetype,
                      const Ref<IyXMLPrefixMappings>& PrefixMappings, const Ref<IxXMLNode>& Element,
                      const Ref<IxXMLNode>& Attribute, Integer Line, Integer Linepos, String& Tooltip) {
  const TyXPath31ParserRule Rule = GetXPath31AttributeRule(Element, Attribute, PrefixMappings);
  // The rule for this attribute says that its value is not XPath.
  if (Rule == xprERROR) return false;
  TyXPath31TooltipDocument Document;
  Document.URL = Editor->getMarkupDocument()->getFiletype()->getURL();
  Document.PrefixMappings = PrefixMappings;
  const Ref<IyXMLFootprintAsXSLTStylesheet> Stylesheet = Filetype->getAsXMLAsXSLTStylesheet();
  // In a stylesheet, unprefixed element names in XPath follow the default namespace for XPath, not
  // the one declared by xmlns, so these mappings are kept apart from the ordinary ones.
  Document.XPathPrefixMappings = Stylesheet && Stylesheet->getXMLPrefixMappingsWithXPathDefaultNamespace()
                                     ? Stylesheet->getXMLPrefixMappingsWithXPathDefaultNamespace()
                                     : PrefixMappings;
  // The context is the end of the element's start tag, not the place of the attribute.
  const TPoint Context = Element->getCaseTail(hitStructureOpenTag);
  Document.ContextLine = Context.Y;
  Document.ContextLinepos = Context.X;
  Document.XPath31ParserRule = Rule;
  // A name such as "_select" marks a shadow attribute.
  Document.IsShadowAttribute = yString::FirstChar(Attribute->getLocalName()) == u'_';
  // The start of the value inside its quotes, from which positions in the XPath text are counted.
  // Coordinates below 1 mean there is no such place.
  const TPoint Start = Attribute->getCaseIntHead(hitStructureCloseTag);
  if (Start.X < 1 || Start.Y < 1) return false;
  Integer Head, Tail;
  // Head and Tail of the token are not passed on; the caller keeps the range of the whole
  // attribute.
  return GetXPath31Tooltip(Document, Line, Linepos, Start.Y, Start.X, Attribute->getValue(), Head, Tail, Tooltip);
}

// The (line, linepos) of the 1-based position P of a text whose lines are
// joined by CR LF.
void LinePositionOf(const Ref<IxMarkupDocument>& Document, Integer P, Integer& Line, Integer& Linepos) {
  Line = Document->getFirstLine();
  while (Line < Document->getLastLine() && P > Document->getCharCount(Line) + 1) {
    P -= Document->getCharCount(Line) + 2;
    ++Line;
  }
  Linepos = std::max<Integer>(1, std::min<Integer>(P, Document->getCharCount(Line) + 1));
}

}  // namespace

String CyEditorTooltip::GetAnnotationFromXMLErrByPosition(const Ref<IyExpertEditor>& Editor, Integer Line,
                                                          Integer Linepos, Ref<IxMarkupPoint>& MarkupPointMin,
                                                          Ref<IxMarkupPoint>& MarkupPointMax) {
  const Ref<IxMarkupDocument> Document = Editor->getMarkupDocument();
  const Ref<IxMarkupMarkers> Markers = Editor->getMarkupMarkers();
  if (!Markers || !IsInDocument(Document, Line, Linepos)) return String();
  const Ref<IxMarkupPoint> Point = Document->CreateMarkupPoint(Linepos, Line);
  // Markers are counted from 1. Where several cover the point, the first visible one that carries
  // an error decides.
  for (Integer I = 1; I <= Markers->getCount(); ++I) {
    const Ref<IxMarkupMarker> Marker = Markers->getMarkersByIndex(I);
    if (!Marker->getVisible() || !Marker->Contains(Point, true)) continue;
    const Ref<IyXMLErr> Err = Marker->getXMLErr();
    if (!Err) continue;
    MarkupPointMin = Marker->getMarkupPoint1();
    MarkupPointMax = Marker->getMarkupPoint2();
    String Text = Err->getReason();
    // The documentation goes last, because GetAnnotationByMouse looks for a file URL in the last
    // line.
    AddLine(Text, Err->getReasonDoc());
    return Text;
  }
  return String();
}

String CyEditorTooltip::GetAnnotationFromXMLSyntaxByPosition(const Ref<IyExpertEditor>& Editor, Integer Line,
                                                             Integer Linepos, Ref<IxMarkupPoint>& MarkupPointMin,
                                                             Ref<IxMarkupPoint>& MarkupPointMax) {
  const Ref<IxMarkupDocument> Document = Editor->getMarkupDocument();
  const Ref<IyFiletype> Filetype = Document->getFiletype();
  const Ref<IxXMLParser> XMLParser = Editor->getXMLParser();
  // Checked before the parser is used: a document in panic, one that is not XML, or an editor
  // without a parser has no syntax to explain.
  if (Editor->getPanic() || !Filetype || Filetype->getID() != idXML || !XMLParser) return String();
  const Ref<IyXMLUAFront> Front =
      New<CyXMLUAEditorFront>(XMLParser, Document->getTextList()->getTextItems(), Linepos, Line);
  Ref<IxXMLNode> XMLRoot, XMLCurrent, XMLAttribute;
  Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiDetailed, XMLRoot, XMLCurrent);
  if (!XMLRoot || !XMLCurrent) return String();
  // Analyse tells which part of the node lies at the position and sets XMLAttribute, which is
  // tested together with the part below.
  const TxXMLPart Part = XMLCurrent->Analyse(Linepos, Line, XMLAttribute);

  Ref<IxXMLSyntax> XMLSyntax;
  Ref<IXMLDOMNode> Declaration, Type;
  String Error;
  if (!TryFindXMLSyntaxOfElement(Front, Filetype, XMLCurrent, false, XMLSyntax, Declaration, Type, Error) ||
      !XMLSyntax || !Declaration || !Type)
    return String();
  const Ref<IyXMLPrefixMappings> PrefixMappings = FootprintPrefixMappings(Filetype);
  // Only an invalid schema is turned into an empty tooltip by the handler at the end; other
  // exceptions go on to the caller.
  try {
    const Ref<IyElement> Element = Query<IyElement>(CreateXMLSyntaxItem(Declaration, PrefixMappings, XMLSyntax));
    if (!Element) return String();
    // The quotes count as part of the attribute, so the tooltip does not vanish between name and
    // value.
    const bool OnAttribute = XMLAttribute && IsPart(Part, {xmlOpenAttributeName, xmlOpenAttributeValueQuoteOpen,
                                                           xmlOpenAttributeValue, xmlOpenAttributeValueQuoteClose});
    const String ElementName = Element->getClarkName();
    if (OnAttribute) {
      const String Name = XMLAttribute->getName();
      // Namespace declarations are answered before the lookup in the complex type, which treats
      // attributes as declared by the schema. The colon in the test keeps a name such as "xmlnsx"
      // out.
      if (Name == u"xmlns" || Name.starts_with(u"xmlns:")) {
        AttributeRange(Document, XMLAttribute, MarkupPointMin, MarkupPointMax);
        String Text = ElementName + u"/@" + Name;
        AddLine(Text, u"Namespace declaration.");
        AddLine(Text, String(XMLNamespacesDocumentURL) + u"#ns-decl");
        return Text;
      }
    }
    // Shared by the start tag and the end tag, which differ only in the range they mark.
    auto ElementText = [&] {
      String Text = ElementName;
      AddLine(Text, Element->getAnnotation());
      AddLine(Text, Element->getDocumentation());
      return Text;
    };
    if (IsPart(Part, {xmlOpenCaseOpen, xmlOpenTagName, xmlOpenCaseClose})) {
      CaseRange(Document, XMLCurrent, hitStructureOpenTag, MarkupPointMin, MarkupPointMax);
      return ElementText();
    }
    if (IsPart(Part, {xmlCloseCaseOpen, xmlCloseTagName, xmlCloseCaseClose})) {
      CaseRange(Document, XMLCurrent, hitStructureCloseTag, MarkupPointMin, MarkupPointMax);
      return ElementText();
    }
    // Other parts, such as text content, have no tooltip from the syntax.
    if (!OnAttribute) return String();

    // An attribute: the element's name over its start tag, unless the
    // element's complex type declares the attribute.
    CaseRange(Document, XMLCurrent, hitStructureOpenTag, MarkupPointMin, MarkupPointMax);
    String Text = ElementName;
    const Ref<IyComplexType> Complex = ComplexTypeOf(Element);
    const Ref<IyAttributes> Attributes = Complex ? Complex->getAttributes() : nullptr;
    // Searched by Clark name, so the prefix chosen in the document does not matter.
    const Ref<IyAttribute> Attribute =
        Attributes ? Attributes->FindAttribute(XMLNodeNameToClarkName(PrefixMappings, XMLAttribute)) : nullptr;
    if (!Attribute) return Text;
    // The range narrows from the start tag to the attribute only now that its declaration is
    // found.
    AttributeRange(Document, XMLAttribute, MarkupPointMin, MarkupPointMax);
    Text = ElementName + u"/@" + Attribute->getClarkName();
    AddLine(Text, Attribute->getAnnotation());
    // An attribute without documentation of its own shows that of its element.
    AddLine(Text, !Attribute->getDocumentation().empty() ? Attribute->getDocumentation() : Element->getDocumentation());
    String Tooltip;
    // Only the value itself is asked for XPath, not the name or the quotes. A token found there
    // replaces the whole schema text; otherwise the schema text stays.
    if (Part == xmlOpenAttributeValue &&
        XPathInAttribute(Editor, Filetype, PrefixMappings, XMLCurrent, XMLAttribute, Line, Linepos, Tooltip))
      Text = Tooltip;
    return Text;
  } catch (const CyXMLSyntaxInvalidException&) {
    return String();
  }
}

String CyEditorTooltip::GetAnnotationFromXPathByPosition(const Ref<IyExpertEditor>& Editor, Integer Line,
                                                         Integer Linepos, Ref<IxMarkupPoint>& MarkupPointMin,
                                                         Ref<IxMarkupPoint>& MarkupPointMax) {
  const Ref<IxMarkupDocument> Document = Editor->getMarkupDocument();
  const Ref<IyFiletype> Filetype = Document->getFiletype();
  if (Editor->getPanic() || !Filetype || Filetype->getID() != idText || !Filetype->getURL() ||
      yString::ToLower(Filetype->getURL()->getFileExt()) != u".xpath")
    return String();
  // The whole file is one XPath text, its lines joined by CR LF.
  String XPath;
  for (Integer L = Document->getFirstLine(); L <= Document->getLastLine(); ++L) {
    // The break goes before each line but the first. LinePositionOf counts on these two characters
    // when it maps the result back.
    if (L > Document->getFirstLine()) XPath += CRLF;
    XPath += Document->getTextList()->getItems(L)->TextUTF16.getAsView();
  }
  TyXPath31TooltipDocument XPathDocument;
  XPathDocument.URL = PlaceholderFileURL();
  XPathDocument.PrefixMappings = FootprintPrefixMappings(Filetype);
  // A plain XPath file has no stylesheet to give a default namespace for XPath, so both sets are
  // the same.
  XPathDocument.XPathPrefixMappings = XPathDocument.PrefixMappings;
  Integer Head, Tail;
  String Tooltip;
  // The text begins at position 1 of the first line. Head and Tail come back as positions in the
  // joined text and must be mapped to lines.
  if (!GetXPath31Tooltip(XPathDocument, Line, Linepos, Document->getFirstLine(), 1, XPath, Head, Tail, Tooltip))
    return String();
  Integer HeadLine, HeadLinepos, TailLine, TailLinepos;
  LinePositionOf(Document, Head, HeadLine, HeadLinepos);
  LinePositionOf(Document, Tail, TailLine, TailLinepos);
  MarkupPointMin = Document->CreateMarkupPoint(HeadLinepos, HeadLine);
  MarkupPointMax = Document->CreateMarkupPoint(TailLinepos, TailLine);
  return Tooltip;
}

String CyEditorTooltip::GetAnnotationByMouse(const Ref<IyExpertEditor>& Editor, TRect& Rect) {
  Integer Line, Linepos;
  if (!Editor->GetMousePosition(Line, Linepos)) return String();
  Ref<IxMarkupPoint> Min, Max;
  // Errors come first, so a faulty place shows its error rather than the description from the
  // schema.
  String Text = GetAnnotationFromXMLErrByPosition(Editor, Line, Linepos, Min, Max);
  if (Text.empty()) Text = GetAnnotationFromXMLSyntaxByPosition(Editor, Line, Linepos, Min, Max);
  if (Text.empty()) Text = GetAnnotationFromXPathByPosition(Editor, Line, Linepos, Min, Max);
  // A text without both points cannot be placed. Rect is written only after this test, so an empty
  // answer leaves it unchanged.
  if (Text.empty() || !Min || !Max) return String();
  const TPoint TopLeft = Editor->getTopLeft(Min), BottomRight = Editor->getBottomRight(Max);
  Rect = TRect{TopLeft.X, TopLeft.Y, BottomRight.X, BottomRight.Y};
  // For "Bad value", CR LF, "X" the last break is at index 9, and the last line starts at 9 + 2 =
  // 11. A text without a break is its own last line.
  const size_t LastBreak = Text.rfind(CRLF);
  const StringView LastLine =
      LastBreak == String::npos ? StringView(Text) : StringView(Text).substr(LastBreak + CRLF.size());
  // The F1 hint is added only when the last line is a file URL, and stands after it on the same
  // line.
  if (CyURLSyntax::IsValidFileURL(LastLine)) Text += u" (" + String(EditorTooltipPressF1) + u")";
  return Text;
}
