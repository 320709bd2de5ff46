/*
 * Supplies the grammar lookups that completion lists are built from, and a scan that finds the
 * indentation of one line. The grammar part leads from an element to its declaration and type, and
 * from a type to its enumerated values; a type that cannot be built ends in nil outputs or an
 * empty dictionary, not in an exception. The indentation part restarts the given parser on the
 * line from its stored state and reads tokens until one decides column and nesting. It leaves that
 * parser wherever the scan stopped.
 */
#include "Completion/XMLCompletionRoutines_y.h"

#include "System/StringCompare_y.h"
#include "XML/XMLFootprint_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

// An empty prefix keeps every candidate. Case is ignored: "re" keeps "Red" and "red" but drops
// "blue".
bool MatchesTypedPrefix(StringView Candidate, StringView Prefix) {
  return Prefix.empty() || CyStringCompare::StartsWithIgnoreCase(Candidate, Prefix);
}

// Looks at direct children only and answers the first match. nodeName includes the prefix, so
// "element" does not find "xs:element".
Ref<IXMLDOMNode> FindChildNodeByName(const Ref<IXMLDOMNode>& Node, StringView Name) {
  if (!Node) return nullptr;
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeName() == Name) return C;
  return nullptr;
}

TyColorItem GetElementNameColoring(StringView Caption) {
  const Ref<IyXMLColoring> X = GetXMLColoring();
  return Caption.find(u':') != StringView::npos ? X->getStartTagNameWithPrefix() : X->getStartTagNameWithoutPrefix();
}

// The result is never nil, so callers can loop over it directly; it is empty for a type without
// enumerations. Unlike CollectEnumerations, this does not look inside a complex type.
Ref<IyFastStringDictionary> GetSimpleTypeEnumerations(const Ref<IXMLDOMNode>& TypeNode,
                                                      const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                      const Ref<IxXMLSyntax>& XMLSyntax) {
  Ref<IyFastStringDictionary> R = New<CyFastStringDictionary>();
  Ref<IySimpleTypeEnumerated> E;
  try {
    E = Query<IySimpleTypeEnumerated>(CreateXMLSyntaxType(TypeNode, XMLPrefixMappings, XMLSyntax));
  } catch (const std::exception&) {
    return R;
  }
  if (!E) return R;
  for (Integer I = 0; I < E->getCount(); ++I) R->Insert(E->getEnumerations(I));
  return R;
}

Ref<IXMLDOMNode> FindSimpleTypeOfAttribute(const Ref<IxXMLSyntax>& XMLSyntax, const Ref<IXMLDOMNode>& Attribute) {
  if (!Attribute) return nullptr;
  if (Ref<IXMLDOMNode> Inline = Attribute->Get_firstChild()) return Inline;
  const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(Attribute);
  // A node that is no element gives an empty name, which ends the search below.
  const String TypeName = E ? DOMVariantToStr(E->getAttribute(u"type")) : String();
  if (TypeName.empty() || !XMLSyntax) return nullptr;
  return FindGlobalSyntaxType(XMLSyntax, false, TypeName);
}

// A nil XMLSyntax afterwards means the lookup failed; a set one with a nil item means that the
// declaration or type is absent or could not be built. Callers therefore test each output they
// use, as the text variant does.
void FindXMLSyntaxItemsOfElement(const Ref<IyFiletype>& Filetype, const Ref<IxXMLNode>& Element, bool AsParent,
                                 Ref<IxXMLSyntax>& XMLSyntax, Ref<IyElement>& ElementItem, Ref<IyType>& TypeItem) {
  XMLSyntax = nullptr;
  ElementItem = nullptr;
  TypeItem = nullptr;
  Ref<IXMLDOMNode> Declaration, Type;
  String Error;
  if (!TryFindXMLSyntaxOfElement(nullptr, Filetype, Element, AsParent, XMLSyntax, Declaration, Type, Error)) {
    // The failed lookup may already have filled it.
    XMLSyntax = nullptr;
    return;
  }
  Ref<IyXMLPrefixMappings> Mappings;
  if (Filetype)
    if (const Ref<IyXMLFootprint> X = Filetype->getAsXML()) Mappings = X->getXMLPrefixMappings();
  try {
    if (Declaration) ElementItem = Query<IyElement>(CreateXMLSyntaxItem(Declaration, Mappings, XMLSyntax));
    if (Type) TypeItem = CreateXMLSyntaxType(Type, Mappings, XMLSyntax);
  } catch (const std::exception&) {
    // Both items are dropped together: if building the type throws, an element item made just
    // before it must not survive alone.
    ElementItem = nullptr;
    TypeItem = nullptr;
  }
}

namespace {

// A complex type is taken at depth 0 and the simple type of its content at depth 1. Depths 0 to 8
// are examined, nine levels in all.
void CollectEnumerationsInto(const Ref<IyXMLSyntaxItem>& Item, const Ref<IyFastStringDictionary>& R, int Depth) {
  // Simple content nests one level; the bound keeps a malformed syntax
  // from recursing without end.
  if (!Item || Depth > 8) return;
  if (const Ref<IySimpleTypeEnumerated> E = Query<IySimpleTypeEnumerated>(Item)) {
    for (Integer I = 0; I < E->getCount(); ++I) R->Insert(E->getEnumerations(I));
    return;
  }
  if (const Ref<IyComplexType> C = Query<IyComplexType>(Item))
    if (const Ref<IyModelSimple> M = Query<IyModelSimple>(C->getModel()))
      CollectEnumerationsInto(M->getSimpleType(), R, Depth + 1);
}

}  // namespace

Ref<IyFastStringDictionary> CollectEnumerations(const Ref<IyXMLSyntaxItem>& TypeItem) {
  Ref<IyFastStringDictionary> R = New<CyFastStringDictionary>();
  CollectEnumerationsInto(TypeItem, R, 0);
  return R;
}

namespace {

// Moves past the tokens of exactly this group and symbol.
void SkipXMLTokens(const Ref<IxXMLParser>& P, Integer Group, Integer Symbol) {
  while (!P->getIsDone() && P->getGroup0() == Group && P->getSymbol0() == Symbol) P->Next();
}

// Column: the first column of the line that is no blank or tab, stopping at
// the current token; Nesting: the running delta so far. True when only
// blanks and tabs precede the token.
bool FindFirstNonBlankColumn(const Ref<IxXMLParser>& P, const TyTextUTF16& Text, Integer& Column, Integer& Nesting) {
  const Integer Offset = P->getOffset0();
  Column = 1;
  // Columns count from 1 and Text.P from 0. The test against Text.Count precedes the read, which
  // also covers a line without text.
  while (Column < Offset && Column <= Text.Count && (Text.P[Column - 1] == u' ' || Text.P[Column - 1] == u'\t'))
    ++Column;
  Nesting = static_cast<Integer>(P->getDeltaPos());
  // For "  <a>" the loop stops at column 3, the tag's offset, and this is true; for "x <a>" it
  // stops at 1 and this is false.
  return Column == Offset;
}

}  // namespace

// Column and Nesting may be filled although the answer is false, so the answer must not be read as
// "nothing found"; -1 in both means that no token decided them.
bool FindXMLIndentationOfLine(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& P, Integer Line,
                              bool IndentText, Integer& Column, Integer& Nesting) {
  Column = -1;
  Nesting = -1;
  const Integer Count = static_cast<Integer>(TextItems->getCount());
  if (Line < 1 || Line > Count) return false;
  // Must precede the reads of StackG and StackS, from which First resumes: a line inside a comment
  // has to be parsed as comment content.
  TextItems->ScanStatesUpTo(Line, P);
  const PxItem Item = TextItems->getItems(Line);
  const TyTextUTF16& Text = Item->TextUTF16;
  P->First(Text.P ? Text.P : u"", Line == Count, static_cast<NativeUInt>(Item->StackG),
           static_cast<NativeUInt>(Item->StackS));
  Integer LastGroup = G::NONE, LastOffset = 0;
  Int64 LastDelta = 0;
  // Remembers the last token passed, because at the end of the line no current token is left to
  // ask.
  while (!P->getIsDone() && (P->getGroup0() == G::NEUTRAL || P->getGroup0() == G::TEXT)) {
    LastGroup = P->getGroup0();
    LastOffset = P->getOffset0();
    LastDelta = P->getDeltaPos();
    P->Next();
  }
  if (P->getIsDone()) {
    if (LastGroup == G::TEXT) {
      // Text to the end of the line: its first non-blank column.
      Column = 1;
      while (Column < LastOffset && Column <= Text.Count && (Text.P[Column - 1] == u' ' || Text.P[Column - 1] == u'\t'))
        ++Column;
      Nesting = static_cast<Integer>(LastDelta);
    } else {
      // Nothing but white space on the line.
      Column = 1;
      Nesting = 1;
    }
    // The caller decides whether text and blank lines count; the outputs are set either way.
    return IndentText;
  }
  const Integer Group = P->getGroup0();
  switch (Group) {
    case G::CDATA:
    case G::COMMENT:
      // The section or comment begins on this line, so it counts only if nothing but blanks stands
      // before it.
      if (P->getSymbol0() == S::OPEN) return FindFirstNonBlankColumn(P, Text, Column, Nesting);
      SkipXMLTokens(P, Group, S::BODY);
      if (!P->getIsDone() && (P->getSymbol0() == S::CLOSE || P->getSymbol0() == S::BODY))
        FindFirstNonBlankColumn(P, Text, Column, Nesting);
      // The line began inside the section or comment, where leading blanks are part of the
      // content.
      return false;
    case G::ELEMENT_OPEN:
      if (P->getSymbol0() == S::OPEN) return FindFirstNonBlankColumn(P, Text, Column, Nesting);
      // From here the start tag was opened on an earlier line and continues on this one.
      SkipXMLTokens(P, Group, S::WHITESPACE);
      if (P->getIsDone()) return false;
      if (P->getSymbol0() == S::CLOSE || P->getSymbol0() == S::CLOSE_SLASH) {
        FindFirstNonBlankColumn(P, Text, Column, Nesting);
        return true;
      }
      if (P->getSymbol0() == S::ATTRIBUTE_NAME) {
        FindFirstNonBlankColumn(P, Text, Column, Nesting);
        // An attribute on a continuation line sits one level deeper than the parser's delta: 2
        // becomes 3.
        ++Nesting;
        return true;
      }
      return false;
    case G::ELEMENT_CLOSE:
      if (P->getSymbol0() == S::OPEN_SLASH) return FindFirstNonBlankColumn(P, Text, Column, Nesting);
      // The end tag was opened on an earlier line; only its closing token can still give a
      // position.
      SkipXMLTokens(P, Group, S::TAG);
      if (!P->getIsDone() && P->getSymbol0() == S::CLOSE) {
        FindFirstNonBlankColumn(P, Text, Column, Nesting);
        return true;
      }
      return false;
    default:
      return false;
  }
}
