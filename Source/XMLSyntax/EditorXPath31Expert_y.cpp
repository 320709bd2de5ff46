#include "XMLSyntax/EditorXPath31Expert_y.h"

#include "Markup/MarkupDocument_xI.h"
#include "XML/Filetype_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XPath31/XPath31AttributeRules_y.h"
#include "XPath31/XPath31Tooltip_y.h"

Ref<IyXMLPrefixMappings> EditorDocumentPrefixMappings(const Ref<IyExpertEditor>& Editor) {
  const Ref<IyFiletype> Filetype = Editor->getMarkupDocument()->getFiletype();
  const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
  if (Footprint && Footprint->getXMLPrefixMappings()) return Footprint->getXMLPrefixMappings();
  return New<CyXMLPrefixMappings>();
}

bool CyEditorXPath31Expert::GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                                  Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLElement,
                                                  Ref<IxXMLNode>& XMLElementAttribute) {
  const Ref<IxXMLParser> XMLParser = Editor->getXMLParser();
  if (!XMLParser) return false;
  const Ref<IyXMLUAFront> Front =
      New<CyXMLUAEditorFront>(XMLParser, Editor->getMarkupDocument()->getTextList()->getTextItems(), Linepos, Line);
  Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiDetailed, XMLRoot, XMLElement);
  if (!XMLRoot || !XMLElement) return false;
  XMLElement->Analyse(Linepos, Line, XMLElementAttribute);
  return XMLElementAttribute != nullptr;
}

bool CyEditorXPath31Expert::GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                                  Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLElement,
                                                  Ref<IxXMLNode>& XMLElementAttribute,
                                                  TyXPath31ParserRule& XPath31ParserRule) {
  if (!GetXPath31Information(Editor, Line, Linepos, XMLRoot, XMLElement, XMLElementAttribute)) return false;
  XPath31ParserRule = GetXPath31AttributeRule(XMLElement, XMLElementAttribute, EditorDocumentPrefixMappings(Editor));
  return XPath31ParserRule != xprERROR;
}

bool CyEditorXPath31Expert::GetXPath31Information(const Ref<IyExpertEditor>& Editor, Integer Line, Integer Linepos,
                                                  Ref<IxXMLNode>& XMLRoot, Ref<IxXMLNode>& XMLElement,
                                                  Ref<IxXMLNode>& XMLElementAttribute,
                                                  TyXPath31ParserRule& XPath31ParserRule, TyXPath31Step& XPath31Step,
                                                  Ref<IyLocation>& Location) {
  if (!GetXPath31Information(Editor, Line, Linepos, XMLRoot, XMLElement, XMLElementAttribute, XPath31ParserRule))
    return false;
  // The raw value (entity references as written) and where it starts,
  // just inside its opening quote.
  const TPoint Start = XMLElementAttribute->getCaseIntHead(hitStructureCloseTag);
  if (Start.X < 1 || Start.Y < 1) return false;
  const String Value = XMLElementAttribute->getValue();
  TyXPath31Steps Steps;
  String Error;
  const bool Parsed = ParseXPath31Steps(Value, XPath31ParserRule, nullptr, Steps, Error);
  // 0-based, as the steps' spans.
  const Integer Position = XPath31PositionOf(Value, Line, Linepos, Start.Y, Start.X) - 1;
  const Integer Last = XPath31LastTokenStep(Steps, Parsed);
  for (Integer I = 3; I <= Last; ++I) {
    const TyXPath31Step& Step = Steps[size_t(I)];
    if (Step.PHead <= Position && Position < Step.PTail) {
      if (Step.XPath31TokenType == xtError) return false;
      XPath31Step = Step;
      Location = New<CyLocation>(Line, Linepos - (Position - Step.PHead), Line, Linepos + (Step.PTail - Position));
      return true;
    }
  }
  return false;
}
