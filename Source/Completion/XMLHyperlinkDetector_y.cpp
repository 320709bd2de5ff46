/*
 * Finds the link at an editor position: Source is the range to mark as the link, Target the
 * document and position it leads to. The XML file's namespace picks a typed search first, which
 * resolves an element name, a reference or an XPath name to its declaration. When that finds
 * nothing, both results are cleared and the fallback tries file references and then URLs in the
 * line's text. The typed searches take the node under the position from a parser front and look
 * its name up in lists collected by the schema, completion or XSLT experts. A search may leave
 * Source set although it returns false, so the dispatcher clears both before trying the next one.
 * With CheckOnly the grammar and schema searches answer before they open any document, and leave
 * Target null.
 */
#include "Completion/XMLHyperlinkDetector_y.h"

#include <algorithm>

#include "Completion/SchemaExpert_y.h"
#include "Completion/XMLRuntimeCodeCompletor_y.h"
#include "Completion/XSLTExpert_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Exceptions_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLModels_y.h"
#include "XML/XMLSchemas_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLFront/XMLUAEditorElementParser_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLSyntax/EditorHyperlinkDetector_y.h"
#include "XMLSyntax/EditorXPath31Expert_y.h"

namespace {

Ref<IyFiletype> HyperlinkFiletype(IyExpertEditor& Editor) { return Editor.getMarkupDocument()->getFiletype(); }

// An editor without a filetype gives null here instead of an error, and so does
// HyperlinkFootprint; callers test the footprint or rely on an earlier filetype check.
Ref<IyURL> HyperlinkDocumentURL(IyExpertEditor& Editor) {
  const Ref<IyFiletype> F = HyperlinkFiletype(Editor);
  return F ? F->getURL() : nullptr;
}

Ref<IyXMLFootprint> HyperlinkFootprint(IyExpertEditor& Editor) {
  const Ref<IyFiletype> F = HyperlinkFiletype(Editor);
  return F ? F->getAsXML() : nullptr;
}

// TPoint carries the column in X and the line in Y, while a location takes the line first, hence
// the swapped order of the arguments.
Ref<IyEditorHyperlinkLocation> HyperlinkRange(IyExpertEditor& Editor, const TPoint& Head, const TPoint& Tail) {
  return New<CyEditorHyperlinkLocation>(HyperlinkDocumentURL(Editor), Head.Y, Head.X, Tail.Y, Tail.X);
}

// Head <= (Linepos, Line) < Tail.
bool HyperlinkWithin(Integer Line, Integer Linepos, const TPoint& Head, const TPoint& Tail) {
  const auto Before = [](Integer L1, Integer C1, Integer L2, Integer C2) { return L1 < L2 || (L1 == L2 && C1 < C2); };
  // Coordinates count from 1 here, so a smaller one marks a head or tail without a usable
  // position, and nothing can be within it.
  if (Head.X < 1 || Head.Y < 1 || Tail.X < 1 || Tail.Y < 1) return false;
  return !Before(Line, Linepos, Head.Y, Head.X) && Before(Line, Linepos, Tail.Y, Tail.X);
}

// The target of a found declaration.
Ref<IyEditorHyperlinkLocation> HyperlinkDeclaration(StringView URL, Integer Line, Integer Linepos) {
  // Just the start of a declaration is known, so the end line and column are passed as -1.
  return New<CyEditorHyperlinkLocation>(New<CyURL>(URL), Line, Linepos, -1, -1);
}

// Candidates 1 to 4 of the fallback: one reference as written and where.
bool HyperlinkReference(IyExpertEditor& Editor, Integer Line, Integer Linepos, StringView Reference,
                        const Ref<IyLocation>& Location, Ref<IyEditorHyperlinkLocation>& Source,
                        Ref<IyEditorHyperlinkLocation>& Target) {
  // A reference must begin and end on the queried line; one that spans lines is no link here. The
  // end column is exclusive: from column 10 to 15, column 14 hits and column 15 misses.
  if (!Location || Location->getLine() != Line || Location->getLine2() != Line) return false;
  if (Linepos < Location->getLinepos() || Linepos >= Location->getLinepos2()) return false;
  try {
    Source = New<CyEditorHyperlinkLocation>(HyperlinkDocumentURL(Editor), Location->getLine(), Location->getLinepos(),
                                            Location->getLine2(), Location->getLinepos2());
    // The reference is merged through the footprint into the URL to open. All four positions are
    // -1 because the link leads to the document as a whole, not to a place in it.
    Target = New<CyEditorHyperlinkLocation>(
        New<CyURL>(StringView(HyperlinkFootprint(Editor)->MergeURLLoose(Reference))), -1, -1, -1, -1);
    return true;
  } catch (const Exception&) {
    // A reference that cannot be turned into a URL counts as no link, so the caller goes on with
    // its next candidate. Source may already be set at this point.
    return false;
  }
}

template <class TList>
bool HyperlinkReferences(IyExpertEditor& Editor, Integer Line, Integer Linepos, const Ref<TList>& List,
                         Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
  if (!List) return false;
  for (Integer I = 0; I < List->getCount(); ++I)
    if (HyperlinkReference(Editor, Line, Linepos, List->getSchemaURLs(I), List->getLocations(I), Source, Target))
      return true;
  return false;
}

// The ancestors of the chain come with their names and tag positions only;
// the entries that read an enclosing definition (the group a reference
// stands in) need its attributes. Each ancestor's start tag is parsed and
// takes the ancestor's place in the chain.
void HyperlinkDetailAncestors(IyExpertEditor& Editor, Ref<IxXMLNode>& Root, const Ref<IxXMLNode>& Element) {
  const Ref<IxXMLParser> Parser = Editor.getXMLParser();
  const Ref<IxTextItems> Items = Editor.getMarkupDocument()->getTextList()->getTextItems();
  const Ref<CyXMLUAEditorElementOpenParser> TagParser = New<CyXMLUAEditorElementOpenParser>(Items, Parser);
  for (Ref<IxXMLNode> N = Root; N && N != Element;) {
    // The child is fetched before the swap, because afterwards N no longer holds it and the walk
    // down to Element would lose its way.
    const Ref<IxXMLNode> Child = N->getElements()->getFirst();
    Ref<IxXMLNode> Parsed;
    if (N->getType_() == xmlTypeELEMENT && Child)
      TagParser->Parse(N->getCaseLHead(hitStructureOpenTag), N->getCaseCHead(hitStructureOpenTag), true, Parsed);
    // The parsed tag replaces the ancestor only if its name agrees; otherwise the bare node stays
    // in the chain. The child is removed from the old node before it is inserted into the new one,
    // and the new node then takes the old one's place under its parent. The topmost ancestor has
    // no parent, so there the caller's Root is redirected instead.
    if (Parsed && Parsed->getName() == N->getName()) {
      N->getElements()->Remove(Child);
      Parsed->getElements()->InsertAtEnd(Child);
      if (const Ref<IxXMLNode> Parent = N->getParent()) Parent->getElements()->Replace(N, Parsed);
      else Root = Parsed;
    }
    N = Child;
  }
}

}  // namespace

// --- Positions and names -------------------------------------------------------

Ref<IxXMLNode> CyXMLHyperlinkDetector::GetElement(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                  Ref<IyEditorHyperlinkLocation>& Source) {
  // Source is written only once all tests have passed. A null result therefore leaves it as the
  // caller set it.
  const Ref<IyFiletype> F = HyperlinkFiletype(Editor);
  if (!F || F->getID() != idXML) return nullptr;
  const Ref<IxXMLParser> Parser = Editor.getXMLParser();
  if (!Parser) return nullptr;
  Ref<IxXMLNode> Node;
  New<CyXMLUAEditorFront>(Parser, Editor.getMarkupDocument()->getTextList()->getTextItems(), Linepos, Line)
      ->GetAxisCurrent(false, hiDetailed, tiNone, Node);
  if (!Node) return nullptr;
  Ref<IxXMLNode> Attribute;
  // Only the name in the start tag is a link to the grammar; a position on an attribute, in
  // content or in an end tag ends the search here.
  if (Node->Analyse(Linepos, Line, Attribute) != xmlOpenTagName) return nullptr;
  const TPoint Head = Node->getIDHead(hitStructureOpenTag), Tail = Node->getIDTail(hitStructureOpenTag);
  if (!HyperlinkWithin(Line, Linepos, Head, Tail)) return nullptr;
  Source = HyperlinkRange(Editor, Head, Tail);
  return Node;
}

// Root is filled only when WithAncestors is set; otherwise it stays null and Element comes without
// the detailed chain above it. Callers that look at the parent or at an enclosing definition must
// ask for the ancestors, which costs an extra parse of each ancestor's start tag.
bool CyXMLHyperlinkDetector::GetElementAttribute(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                 bool WithAncestors, Ref<IxXMLNode>& Root, Ref<IxXMLNode>& Element,
                                                 Ref<IxXMLNode>& Attribute, Ref<IyEditorHyperlinkLocation>& Source) {
  Root = Element = Attribute = nullptr;
  const Ref<IyFiletype> F = HyperlinkFiletype(Editor);
  if (!F || F->getID() != idXML) return false;
  const Ref<IxXMLParser> Parser = Editor.getXMLParser();
  if (!Parser) return false;
  const Ref<CyXMLUAEditorFront> Front =
      New<CyXMLUAEditorFront>(Parser, Editor.getMarkupDocument()->getTextList()->getTextItems(), Linepos, Line);
  if (WithAncestors) {
    Front->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Element);
    if (!Root || !Element) return false;
    HyperlinkDetailAncestors(Editor, Root, Element);
  } else {
    Front->GetAxisCurrent(false, hiDetailed, tiNone, Element);
    if (!Element) return false;
  }
  // The position must lie in an attribute's value, not on its name. Source then covers the range
  // the attribute node keeps under its close tag structure, whereas GetElement uses the open tag
  // structure for an element's name.
  if (Element->Analyse(Linepos, Line, Attribute) != xmlOpenAttributeValue || !Attribute) return false;
  Source =
      HyperlinkRange(Editor, Attribute->getIDHead(hitStructureCloseTag), Attribute->getIDTail(hitStructureCloseTag));
  return true;
}

Ref<IyXMLPrefixMappings> CyXMLHyperlinkDetector::GetXMLPrefixMappings(IyExpertEditor& Editor) {
  const Ref<IyXMLFootprint> Footprint = HyperlinkFootprint(Editor);
  if (!Footprint || !Footprint->getXMLPrefixMappings()) return nullptr;
  // The mappings are cloned because the next line adds to them; without the copy the footprint's
  // own mappings would change. The xml prefix is bound by definition in XML and needs no
  // declaration in the document, so it is supplied here.
  const Ref<IyXMLPrefixMappings> Mappings = Footprint->getXMLPrefixMappings()->Clone();
  Mappings->setNamespaceURIByPrefix(u"xml", u"http://www.w3.org/XML/1998/namespace");
  return Mappings;
}

// Builds the name in Clark notation, the form in which names are compared across documents that
// use different prefixes. With p bound to urn:a, p:item becomes {urn:a}item. Without mappings, or
// when the lookup yields an empty namespace, the result is the bare local name item.
String CyXMLHyperlinkDetector::GetUNameFromQName(IyExpertEditor& Editor, StringView QName) {
  String Prefix, Local;
  SplitQNameLoose(QName, Prefix, Local);
  const Ref<IyXMLPrefixMappings> Mappings = GetXMLPrefixMappings(Editor);
  const String Namespace = Mappings ? Mappings->getNamespaceURIByPrefix(Prefix) : String();
  return Namespace.empty() ? Local : u"{" + Namespace + u"}" + Local;
}

// Drops the prefix without resolving it, so p:name and name give the same result. It serves
// attribute names and the RELAX NG search, which compare local names.
String CyXMLHyperlinkDetector::GetUNameFromQNameNoNamespace(StringView QName) {
  String Prefix, Local;
  SplitQNameLoose(QName, Prefix, Local);
  return Local;
}

// --- Dispatch --------------------------------------------------------------------

bool CyXMLHyperlinkDetector::Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                    Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
  return Detect(Editor, Line, Linepos, false, Source, Target);
}

bool CyXMLHyperlinkDetector::DetectCheckOnly(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                             Ref<IyEditorHyperlinkLocation>& Source) {
  Ref<IyEditorHyperlinkLocation> Target;
  try {
    return Detect(Editor, Line, Linepos, true, Source, Target);
  } catch (const std::exception&) {
    // A mere check must not disturb the editor, so an exception from any search is answered as no
    // link, and a Source that was already set is withdrawn.
    Source = nullptr;
    return false;
  }
}

bool CyXMLHyperlinkDetector::Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                                    Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
  Source = Target = nullptr;
  const Ref<IyFiletype> F = HyperlinkFiletype(Editor);
  bool Found = false;
  if (F && F->getID() == idXML) {
    // The cases differ in how they call the shared run-time search: Schematron asks for the
    // ancestors, since its entries may read an enclosing definition, and XSLT does without them.
    switch (F->getIDNamespace()) {
      case idnXMLFile:
        Found = DetectXMLFile2Grammar(Editor, Line, Linepos, CheckOnly, F->getIDSchema(), Source, Target);
        break;
      case idnRelaxNGSchema:
        Found =
            DetectRelaxNGSchema2RelaxNGSchema__WITHOUT_NAMESPACES__(Editor, Line, Linepos, CheckOnly, Source, Target);
        break;
      case idnXMLSchema:
        Found = DetectXMLSchema2XMLSchema(Editor, Line, Linepos, CheckOnly, Source, Target);
        break;
      case idnSchematronSchema:
        Found = DetectRuntime(Editor, Line, Linepos, true, Source, Target);
        break;
      case idnXSLTStylesheet:
        Found = DetectRuntime(Editor, Line, Linepos, false, Source, Target);
        if (!Found) {
          // The run-time search sets Source to the whole attribute value before it knows whether a
          // candidate matches. That range must not survive into the XPath search, which marks a
          // single name within an expression.
          Source = Target = nullptr;
          Found = DetectXSLTStylesheet2XSLTStylesheetXPath31(Editor, Line, Linepos, Source, Target);
        }
        break;
      default:
        break;
    }
  }
  if (Found) return true;
  // Reached also when a typed search recognised the link but found no declaration; its Source is
  // dropped so that the fallback starts empty.
  Source = Target = nullptr;
  return DetectHyperlink(Editor, Line, Linepos, Source, Target);
}

// --- Document to grammar ---------------------------------------------------------

bool CyXMLHyperlinkDetector::DetectXMLFile2Grammar(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                   bool CheckOnly, TyFiletypeIDSchema Schema,
                                                   Ref<IyEditorHyperlinkLocation>& Source,
                                                   Ref<IyEditorHyperlinkLocation>& Target) {
  if (Schema != idsXMLFileDefinedByExternalDTD && Schema != idsXMLFileDefinedByRelaxNGSchemas &&
      Schema != idsXMLFileDefinedByXMLSchemas)
    return false;
  const Ref<IxXMLNode> Element = GetElement(Editor, Line, Linepos, Source);
  if (!Element) return false;
  // XML Schema declarations are sought by Clark name, those of a DTD or a RELAX NG schema by local
  // name. The name has to match the form the chosen expert records, or Find below would miss it.
  const String Name =
      Schema == idsXMLFileDefinedByXMLSchemas ? GetUNameFromQName(Editor, Element->getName()) : Element->getLocalName();
  if (CheckOnly) return true;
  // A click needs the one name: the reading stops at its declaration.
  TySchemaExpertSets Sets;
  // Sought is the same list object as Elements, not a copy, because the lists are held by Ref.
  // This is also why Sets.Elements can be searched after the expert has parsed.
  Sets.Sought = Sets.Elements;
  Sets.SoughtName = Name;
  const Ref<IyXMLFootprint> Footprint = HyperlinkFootprint(Editor);
  // A DTD is named by the DOCTYPE's system identifier, the other two grammars by the schema URL of
  // the root element.
  const String GrammarURL =
      Schema == idsXMLFileDefinedByExternalDTD ? Footprint->getDoctypeSystemID() : Footprint->getRootElementSchemaURL();
  Ref<IySchemaExpert> Expert;
  if (Schema == idsXMLFileDefinedByExternalDTD) Expert = New<CyDTDSchemaExpert>(Sets);
  else if (Schema == idsXMLFileDefinedByRelaxNGSchemas) Expert = New<CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__>(Sets);
  else Expert = New<CyXMLSchemaExpert>(Sets, StringView());
  Expert->Parse(RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(StringView(GrammarURL))));
  String URL;
  Integer FoundLine = -1, FoundLinepos = -1;
  // URL is filled by Find, since the declaration may stand in another document than the one that
  // was opened. A miss returns false and hands the position on to the fallback.
  if (!Sets.Elements->Find(Name, URL, FoundLine, FoundLinepos)) return false;
  Target = HyperlinkDeclaration(URL, FoundLine, FoundLinepos);
  return true;
}

// --- Schema to schema ------------------------------------------------------------

bool CyXMLHyperlinkDetector::DetectRelaxNGSchema2RelaxNGSchema__WITHOUT_NAMESPACES__(
    IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly, Ref<IyEditorHyperlinkLocation>& Source,
    Ref<IyEditorHyperlinkLocation>& Target) {
  Ref<IxXMLNode> Root, Element, Attribute;
  if (!GetElementAttribute(Editor, Line, Linepos, false, Root, Element, Attribute, Source)) return false;
  // Only the name attribute of a ref element leads to a definition. Neither test needs the parent,
  // so the ancestors are not requested above.
  if (Element->getLocalName() != u"ref" || GetUNameFromQNameNoNamespace(Attribute->getName()) != u"name") return false;
  if (CheckOnly) return true;
  TySchemaExpertSets Sets;
  Sets.Sought = Sets.Defines;
  Sets.SoughtName = Attribute->getValue();
  // The definitions are read starting from the document being edited, as a ref names a define of
  // the same grammar.
  New<CyRelaxNGSchemaExpert__WITHOUT_NAMESPACES__>(Sets)->Parse(
      RedirectorInstance()->OpenAsXMLInputData(HyperlinkDocumentURL(Editor)));
  String URL;
  Integer FoundLine = -1, FoundLinepos = -1;
  if (!Sets.Defines->Find(Attribute->getValue(), URL, FoundLine, FoundLinepos)) return false;
  Target = HyperlinkDeclaration(URL, FoundLine, FoundLinepos);
  return true;
}

bool CyXMLHyperlinkDetector::DetectXMLSchema2XMLSchema(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                       bool CheckOnly, Ref<IyEditorHyperlinkLocation>& Source,
                                                       Ref<IyEditorHyperlinkLocation>& Target) {
  Ref<IxXMLNode> Root, Element, Attribute;
  if (!GetElementAttribute(Editor, Line, Linepos, true, Root, Element, Attribute, Source)) return false;
  // Element and parent are compared by Clark name, so the prefix the schema author chose for the
  // XML Schema namespace does not matter. The attribute is compared by local name. Its value is
  // itself a qualified name and is resolved like one.
  const String E = GetUNameFromQName(Editor, Element->getName());
  const Ref<IxXMLNode> ParentNode = Element->getParent();
  const String P = ParentNode ? GetUNameFromQName(Editor, ParentNode->getName()) : String();
  const String A = GetUNameFromQNameNoNamespace(Attribute->getName());
  const String V = GetUNameFromQName(Editor, Attribute->getValue());
  const String XS = u"{" + String(XMLSchemaNamespace) + u"}";
  using TySet = Ref<IySchemaExpertLocations> TySchemaExpertSets::*;
  // Each row says which lists of declarations an attribute refers to. The lists are given as
  // pointers to members because the Sets object they select from is created only after a row has
  // matched. An empty Parent accepts any parent; Second is null where one list is enough.
  const struct {
    StringView Element, Attribute, Parent;
    TySet First, Second;
  } Rows[] = {
      {u"attribute", u"ref", u"", &TySchemaExpertSets::Attributes, nullptr},
      {u"attribute", u"type", u"", &TySchemaExpertSets::SimpleTypes, nullptr},
      {u"attributeGroup", u"ref", u"", &TySchemaExpertSets::AttributeGroups, nullptr},
      {u"element", u"ref", u"", &TySchemaExpertSets::Elements, nullptr},
      {u"element", u"substitutionGroup", u"", &TySchemaExpertSets::Elements, nullptr},
      {u"element", u"type", u"", &TySchemaExpertSets::ComplexTypes, &TySchemaExpertSets::SimpleTypes},
      {u"extension", u"base", u"complexContent", &TySchemaExpertSets::ComplexTypes, nullptr},
      {u"extension", u"base", u"simpleContent", &TySchemaExpertSets::SimpleTypes, nullptr},
      {u"group", u"ref", u"", &TySchemaExpertSets::Groups, nullptr},
      {u"keyref", u"refer", u"", &TySchemaExpertSets::Keys, nullptr},
      {u"list", u"itemType", u"", &TySchemaExpertSets::SimpleTypes, nullptr},
      {u"restriction", u"base", u"complexContent", &TySchemaExpertSets::ComplexTypes, nullptr},
      {u"restriction", u"base", u"simpleType", &TySchemaExpertSets::SimpleTypes, nullptr},
      {u"union", u"memberTypes", u"", &TySchemaExpertSets::SimpleTypes, nullptr},
  };
  // The parent decides between rows that are otherwise alike. A base on extension looks among the
  // complex types under complexContent and among the simple types under simpleContent. An
  // attribute without a row is not a reference, and the search ends.
  const auto* Row = std::find_if(std::begin(Rows), std::end(Rows), [&](const auto& R) {
    return E == XS + String(R.Element) && A == R.Attribute && (R.Parent.empty() || P == XS + String(R.Parent));
  });
  if (Row == std::end(Rows)) return false;
  if (CheckOnly) return true;
  TySchemaExpertSets Sets;
  // One list searched: the reading stops at the declaration (two lists:
  // the first list's declaration wins wherever it stands, so all is read).
  if (!Row->Second) {
    Sets.Sought = Sets.*Row->First;
    Sets.SoughtName = V;
  }
  New<CyXMLSchemaExpert>(Sets, StringView())
      ->Parse(RedirectorInstance()->OpenAsXMLInputData(HyperlinkDocumentURL(Editor)));
  String URL;
  Integer FoundLine = -1, FoundLinepos = -1;
  // The second list is consulted only after a miss in the first. For the type of an element that
  // means complex types first, then simple types.
  if (!(Sets.*Row->First)->Find(V, URL, FoundLine, FoundLinepos) &&
      !(Row->Second && (Sets.*Row->Second)->Find(V, URL, FoundLine, FoundLinepos)))
    return false;
  Target = HyperlinkDeclaration(URL, FoundLine, FoundLinepos);
  return true;
}

// Reuses the completion table to resolve a reference: the candidates that would be offered for
// this attribute are collected, and the one whose name equals the present value supplies the
// target. A link therefore exists only where completion has an entry for the attribute.
bool CyXMLHyperlinkDetector::DetectRuntime(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool WithAncestors,
                                           Ref<IyEditorHyperlinkLocation>& Source,
                                           Ref<IyEditorHyperlinkLocation>& Target) {
  Ref<IxXMLNode> Root, Element, Attribute;
  if (!GetElementAttribute(Editor, Line, Linepos, WithAncestors, Root, Element, Attribute, Source)) return false;
  const Ref<IyXMLRuntimeCodeCompletors> Table = GetXMLRuntimeCodeCompletors();
  const Ref<IyXMLRuntimeCodeCompletor> Completor = Table->Find(Editor, Element, Attribute);
  // File references are the fallback's (candidate 5); the popup the
  // sources fill is left as it was.
  if (!Completor || Completor->getRCCType() == TyXMLRuntimeCodeCompletorType::rccFile) return false;
  Ref<IyXSLTElements> Candidates;
  TPoint Offset{};
  {
    // A link question collects the definitions only; the popup stays as
    // it is.
    const TyRuntimeCompletionSilence Silence;
    Table->Complete(Editor, Element, Attribute, Candidates, Offset);
  }
  if (!Candidates) return false;
  const String Value = GetUNameFromQName(Editor, Attribute->getValue());
  for (Integer I = 0; I < Candidates->getCount(); ++I) {
    const Ref<IyXSLTElement> C = Candidates->getItems(I);
    // A candidate may be named with a prefix or already in Clark notation, so both forms are
    // tried. With p bound to urn:a, the value p:x becomes {urn:a}x; a candidate p:x matches after
    // conversion, a candidate {urn:a}x matches as it stands.
    if (GetUNameFromQName(Editor, C->getName()) != Value && C->getName() != Value) continue;
    // The first candidate with the right name decides. If it has no URL the search ends, and later
    // candidates of the same name are not tried.
    if (!C->getURL()) return false;
    // The column handed to Target is one less than the candidate's, so 5 becomes 4. A line below 1
    // means that the position is unknown and must be located below.
    Integer FoundLine = C->getLine(), FoundLinepos = C->getLinepos() - 1;
    if (FoundLine < 1) {
      // The stylesheet collections carry no positions: the declaration is
      // found again in the document that holds it.
      const String Local = Element->getLocalName(), Name = Attribute->getLocalName();
      // The attribute's name is tested before the element's, because mode and the use- attributes
      // point to the same kind of declaration wherever they occur. What remains is an output
      // definition on result-document and a named template elsewhere.
      if (Name == u"mode") {
        // A mode need not be declared in XSLT. If no mode element bears the name, the link leads
        // to a template that uses it in its mode attribute.
        if (!CyXSLTExpert::Locate(C->getURL(), {u"mode"}, u"name", C->getName(), FoundLine, FoundLinepos))
          CyXSLTExpert::Locate(C->getURL(), {u"template"}, u"mode", C->getName(), FoundLine, FoundLinepos);
      } else if (Name == u"use-attribute-sets") {
        CyXSLTExpert::Locate(C->getURL(), {u"attribute-set"}, C->getName(), FoundLine, FoundLinepos);
      } else if (Name == u"use-character-maps") {
        CyXSLTExpert::Locate(C->getURL(), {u"character-map"}, C->getName(), FoundLine, FoundLinepos);
      } else if (Name == u"use-accumulators") {
        CyXSLTExpert::Locate(C->getURL(), {u"accumulator"}, C->getName(), FoundLine, FoundLinepos);
      } else if (Local == u"result-document") {
        CyXSLTExpert::Locate(C->getURL(), {u"output"}, C->getName(), FoundLine, FoundLinepos);
      } else {
        CyXSLTExpert::Locate(C->getURL(), {u"template"}, C->getName(), FoundLine, FoundLinepos);
      }
    }
    Target = New<CyEditorHyperlinkLocation>(C->getURL(), FoundLine, FoundLinepos, -1, -1);
    return true;
  }
  return false;
}

bool CyXMLHyperlinkDetector::DetectXSLTStylesheet2XSLTStylesheetXPath31(IyExpertEditor& Editor, Integer Line,
                                                                        Integer Linepos,
                                                                        Ref<IyEditorHyperlinkLocation>& Source,
                                                                        Ref<IyEditorHyperlinkLocation>& Target) {
  Ref<IxXMLNode> Root, Element, Attribute;
  if (!GetElementAttribute(Editor, Line, Linepos, false, Root, Element, Attribute, Source)) return false;
  TyXPath31ParserRule Rule{};
  TyXPath31Step Step;
  Ref<IyLocation> Location;
  // The expert reports the token under the position and its place in the expression. Root is null
  // here, as the ancestors were not requested.
  if (!New<CyEditorXPath31Expert>()->GetXPath31Information(Ref<IyExpertEditor>(&Editor), Line, Linepos, Root, Element,
                                                           Attribute, Rule, Step, Location) ||
      !Location)
    return false;
  // The name inside the expression is the link, also when none follows.
  Source = New<CyEditorHyperlinkLocation>(HyperlinkDocumentURL(Editor), Location->getLine(), Location->getLinepos(),
                                          Location->getLine2(), Location->getLinepos2());
  // The token kind tells a variable reference from a function name; any other name in the
  // expression has no declaration to jump to and is rejected.
  const bool Variable = Step.XPath31Token == X_EQName_ALT_1;
  if (!Variable && Step.XPath31Token != X_EQName_ALT_3) return false;
  const Ref<IyXMLFootprint> Footprint = HyperlinkFootprint(Editor);
  const String Clark =
      EQNameToClarkName(Step.XPath31TokenText, Footprint ? Footprint->getXMLPrefixMappings() : nullptr, false);
  if (Clark.empty()) return false;
  // An attribute whose name starts with an underscore is a shadow attribute in XSLT. Its value
  // template is evaluated statically, so in _select="{$x}" only a static declaration of x can be
  // meant.
  const bool MustBeStatic = Attribute && Attribute->getLocalName().starts_with(u"_") && Rule == xprAVT;
  const Ref<IyXSLTElements> Set = New<CyXSLTElements>();
  const Ref<IyURL> URL = HyperlinkDocumentURL(Editor);
  // Which variables are visible depends on the place in the stylesheet, so they are collected for
  // the end of the element's start tag. Functions are visible throughout, and their collection
  // needs just the URL.
  const TPoint Context = Element->getCaseTail(hitStructureOpenTag);
  if (Variable) New<CyXSLTExpert>()->CollectVariableClarkNames(URL, Context.Y, Context.X, Set, MustBeStatic);
  else New<CyXSLTExpert>()->CollectFunctionClarkNames(URL, Set, MustBeStatic);
  const Ref<IyXSLTElement> Found = CyXSLTExpert::Find(Set, Clark);
  if (!Found || !Found->getURL()) return false;
  Integer FoundLine = Found->getLine(), FoundLinepos = Found->getLinepos() - 1;
  if (FoundLine < 1) {
    // The stylesheet collections carry no positions: the declaration is
    // found again in the document that holds it.
    if (Variable) CyXSLTExpert::Locate(Found->getURL(), {u"variable", u"param"}, Clark, FoundLine, FoundLinepos);
    else CyXSLTExpert::Locate(Found->getURL(), {u"function"}, Clark, FoundLine, FoundLinepos);
  }
  Target = New<CyEditorHyperlinkLocation>(Found->getURL(), FoundLine, FoundLinepos, -1, -1);
  return true;
}

// --- Fallback --------------------------------------------------------------------

bool CyXMLHyperlinkDetector::DetectHyperlink(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                             Ref<IyEditorHyperlinkLocation>& Source,
                                             Ref<IyEditorHyperlinkLocation>& Target) {
  // Candidates 1 to 4 depend on the footprint and are skipped without one. The first reference
  // that contains the position wins, so the order of the tests is the order of precedence.
  if (const Ref<IyXMLFootprint> Footprint = HyperlinkFootprint(Editor)) {
    // 1. The DOCTYPE's system identifier as written.
    if (HyperlinkReference(Editor, Line, Linepos, Footprint->getDoctypeSystemIDLiteral(),
                           Footprint->getDoctypeSystemIDLiteralLocation(), Source, Target))
      return true;
    // 2. The xml-model references by language.
    if (const Ref<IyXMLModels> Models = Footprint->getXMLModels())
      for (const Ref<IyXMLModelSchemas>& List : {Models->getRelaxNCSchemas(), Models->getRelaxNGSchemas(),
                                                 Models->getSchematronSchemas(), Models->getXMLSchemas()})
        if (HyperlinkReferences(Editor, Line, Linepos, List, Source, Target)) return true;
    // 3. The xml-stylesheet reference.
    if (!Footprint->getXMLStylesheet().empty() &&
        HyperlinkReference(Editor, Line, Linepos, Footprint->getXMLStylesheet(), Footprint->getXMLStylesheetLocation(),
                           Source, Target))
      return true;
    // 4. The other grammar references of the footprint.
    if (HyperlinkReferences(Editor, Line, Linepos, Footprint->getRelaxNCSchemas(), Source, Target) ||
        HyperlinkReferences(Editor, Line, Linepos, Footprint->getRelaxNGSchemas(), Source, Target) ||
        HyperlinkReferences(Editor, Line, Linepos, Footprint->getXMLSchemas(), Source, Target))
      return true;
  }
  // 5. An attribute value that the run-time completion table marks as a
  //    file reference (an attribute value template is none).
  try {
    Ref<IxXMLNode> Root, Element, Attribute;
    // Source is set by this call even if the attribute turns out not to be a file reference; that
    // is why both results are cleared again before candidate 6.
    if (GetElementAttribute(Editor, Line, Linepos, true, Root, Element, Attribute, Source)) {
      const Ref<IyXMLRuntimeCodeCompletor> C = GetXMLRuntimeCodeCompletors()->Find(Editor, Element, Attribute);
      const String Value = Attribute->getValue();
      const Ref<IyXMLFootprint> Footprint = HyperlinkFootprint(Editor);
      if (C && C->getRCCType() == TyXMLRuntimeCodeCompletorType::rccFile && Footprint && !Value.empty() &&
          Value.find_first_of(u"{}") == String::npos) {
        // The value is merged like the references above. A value such as a.xsl becomes a link,
        // while {$dir}/a.xsl is known only when the stylesheet runs and was excluded by the test
        // for braces.
        Target =
            New<CyEditorHyperlinkLocation>(New<CyURL>(StringView(Footprint->MergeURLLoose(Value))), -1, -1, -1, -1);
        return true;
      }
    }
  } catch (const Exception&) {
    // No completion table to ask: a URL in the line's text is looked for next.
  }
  // 6. A URL written in the line's text.
  Source = Target = nullptr;
  try {
    return New<CyEditorHyperlinkDetector>()->Detect(Editor, Line, Linepos, Source, Target);
  } catch (const Exception&) {
    Source = Target = nullptr;
    return false;
  }
}

// Entry point for callers without a detector of their own; a new one is made for each call, so
// nothing is carried over between calls. Target is cleared here for a check because
// DetectCheckOnly does not hand one back. The other path lets exceptions of the typed searches
// reach the caller.
bool DetectXMLHyperlink(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                        Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target) {
  const Ref<CyXMLHyperlinkDetector> D = New<CyXMLHyperlinkDetector>();
  if (CheckOnly) {
    Target = nullptr;
    return D->DetectCheckOnly(Editor, Line, Linepos, Source);
  }
  return D->Detect(Editor, Line, Linepos, Source, Target);
}
