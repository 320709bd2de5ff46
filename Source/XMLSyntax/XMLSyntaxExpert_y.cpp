/*
 * Chooses prefixes for the namespaces of a syntax, writes the namespace declarations of a new
 * document from them, and answers two questions about content-model particles. GetText reaches
 * GetPrefix through GetXMLPrefixMappings, which keeps the chosen prefixes distinct; the global
 * element prefix comes from GetPrefix directly. The overloads over IxXMLSyntax build a view, run
 * the overload of the same name over it and turn an exception into an empty result. The particle
 * functions work on syntax items alone, one walking up through the parents, the other down through
 * the contained items.
 */
#include "XMLSyntax/XMLSyntaxExpert_y.h"

namespace {

// Namespaces that a new document never declares for its grammar.
constexpr StringView WellKnownNamespaces[] = {
    u"http://relaxng.org/ns/structure/1.0",
    u"http://relaxng.org/ns/compatibility/annotations/1.0",
    u"http://purl.oclc.org/dsdl/schematron",
    u"http://purl.oclc.org/dsdl/svrl",
    u"http://www.w3.org/2001/XMLSchema",
    u"http://www.w3.org/2001/XMLSchema-datatypes",
    u"http://www.w3.org/2001/XMLSchema-instance",
    u"http://www.w3.org/XML/1998/namespace",
    u"http://www.w3.org/ns/xproc",
};

bool IsWellKnown(StringView URI) {
  for (const StringView W : WellKnownNamespaces)
    if (URI == W) return true;
  return false;
}

// The text after the last Delimiter when it is a prefix.
bool PartAfter(StringView URI, Char Delimiter, String& Prefix) {
  // Without the delimiter Part stays empty and still goes through IsPrefix. Prefix is written only
  // on success, so a caller can try one delimiter after another on the same variable.
  const size_t At = URI.rfind(Delimiter);
  const String Part = At == StringView::npos ? String() : String(URI.substr(At + 1));
  if (!CyXMLNames::IsPrefix(Part)) return false;
  Prefix = Part;
  return true;
}

String Declaration(StringView Prefix, StringView URI) {
  return Prefix.empty() ? u"xmlns=\"" + String(URI) + u"\"" : u"xmlns:" + String(Prefix) + u"=\"" + String(URI) + u"\"";
}

// Body must return its result and leave outer variables alone: an exception halfway then gives
// Fallback instead of a partly filled result. Only exceptions derived from std::exception are
// caught.
template <class F>
auto Guarded(F Body, decltype(Body()) Fallback) {
  try {
    return Body();
  } catch (const std::exception&) {
    return Fallback;
  }
}

}  // namespace

String CyXMLSyntaxExpert::GetGlobalElementPrefix(const Ref<IyXMLSyntax>& XMLSyntax) {
  String Prefix;
  GetPrefix(XMLSyntax, XMLSyntax->getNamespace(), Prefix);
  return Prefix;
}

void CyXMLSyntaxExpert::GetPrefix(const Ref<IyXMLSyntax>& XMLSyntax, StringView Namespace, String& Prefix) {
  Ref<IyXMLNamespacePrefix> Declared;
  if (XMLSyntax->getGlobalNamespacePrefixes()->Find(Namespace, Declared)) {
    Prefix = Declared->getPrefix();
    return;
  }
  // The slash is tried before the colon: "urn:x/book" gives "book" at once, while "urn:x:book" has
  // no slash and gives "book" by its last colon. A last part such as "2.0" is no prefix, since an
  // XML name cannot start with a digit, so the search goes on and may end at "ns".
  if (PartAfter(Namespace, u'/', Prefix) || PartAfter(Namespace, u':', Prefix)) return;
  Prefix = u"ns";
}

void CyXMLSyntaxExpert::GetXMLPrefixMappings(const Ref<IyXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix,
                                             Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  XMLPrefixMappings = New<CyXMLPrefixMappings>();
  const String Own = XMLSyntax->getNamespace();
  // The syntax's own namespace is entered before the loop, so its prefix is taken first and any
  // other namespace has to give way. An empty namespace gets no entry.
  if (!Own.empty()) XMLPrefixMappings->setNamespaceURIByPrefix(GlobalElementPrefix, Own);
  const Ref<IyXMLNamespaces> Namespaces = XMLSyntax->getGlobalNamespaces();
  for (Integer I = 0, N = Namespaces->getCount(); I < N; ++I) {
    const String URI = Namespaces->getNamespace(I)->getURI();
    if (URI == Own || IsWellKnown(URI)) continue;
    String Prefix;
    // A prefix already taken grows by a "1" until it is free: three namespaces that all yield "ns"
    // are mapped to "ns", "ns1" and "ns11".
    GetPrefix(XMLSyntax, URI, Prefix);
    while (XMLPrefixMappings->getIsPrefixMember(Prefix)) Prefix += u'1';
    XMLPrefixMappings->setNamespaceURIByPrefix(Prefix, URI);
  }
}

void CyXMLSyntaxExpert::GetText(const Ref<IyXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix, StringView Separator,
                                String& Text) {
  Ref<IyXMLPrefixMappings> Mappings;
  GetXMLPrefixMappings(XMLSyntax, GlobalElementPrefix, Mappings);
  Text.clear();
  // A syntax without a namespace may have no mapping for this prefix, hence the test before the
  // lookup. The loop below leaves the prefix out, because declaring it twice in one start tag is
  // not well-formed XML.
  if (Mappings->getIsPrefixMember(GlobalElementPrefix))
    Text +=
        String(Separator) + Declaration(GlobalElementPrefix, Mappings->getNamespaceURIByPrefix(GlobalElementPrefix));
  for (Integer I = 0, N = Mappings->getCount(); I < N; ++I)
    if (Mappings->getPrefixes(I) != GlobalElementPrefix)
      Text += String(Separator) + Declaration(Mappings->getPrefixes(I), Mappings->getNamespaceURIs(I));
}

String CyXMLSyntaxExpert::GetGlobalElementPrefix(const Ref<IxXMLSyntax>& XMLSyntax) {
  return Guarded([&] { return GetGlobalElementPrefix(CreateXMLSyntaxView(XMLSyntax)); }, String());
}

void CyXMLSyntaxExpert::GetPrefix(const Ref<IxXMLSyntax>& XMLSyntax, StringView Namespace, String& Prefix) {
  Prefix = Guarded(
      [&] {
        String P;
        GetPrefix(CreateXMLSyntaxView(XMLSyntax), Namespace, P);
        return P;
      },
      String());
}

void CyXMLSyntaxExpert::GetText(const Ref<IxXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix, StringView Separator,
                                String& Text) {
  Text = Guarded(
      [&] {
        String T;
        GetText(CreateXMLSyntaxView(XMLSyntax), GlobalElementPrefix, Separator, T);
        return T;
      },
      String());
}

void CyXMLSyntaxExpert::GetXMLPrefixMappings(const Ref<IxXMLSyntax>& XMLSyntax, StringView GlobalElementPrefix,
                                             Ref<IyXMLPrefixMappings>& XMLPrefixMappings) {
  XMLPrefixMappings = Guarded(
      [&] {
        Ref<IyXMLPrefixMappings> M;
        GetXMLPrefixMappings(CreateXMLSyntaxView(XMLSyntax), GlobalElementPrefix, M);
        return M;
      },
      Ref<IyXMLPrefixMappings>(New<CyXMLPrefixMappings>()));
}

String XMLSyntaxChoiceText(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem) {
  Ref<IyXMLSyntaxItem> Start = XMLSyntaxItem;
  // Only the outermost optional or repetition is replaced by its item, so the path of an optional
  // around element a ends in a. Start also holds a reference to the item while the loop follows
  // plain parent pointers.
  if (const Ref<IyOptionalParticle> O = Query<IyOptionalParticle>(Start)) Start = O->getItem();
  else if (const Ref<IyRepetition> R = Query<IyRepetition>(Start)) Start = R->getItem();
  String Text;
  // The walk goes from the inside out, so each name is put in front: first "/a", then "/r/a". A
  // type found by name has the item that asked for it as its parent, so the path follows the route
  // by which the particle was reached.
  for (IyXMLSyntaxItem* Item = Start.get(); Item; Item = Item->getParent()) {
    switch (Item->getNodeType()) {
      case nodeElement:
        Text = u"/" + dynamic_cast<IyElement&>(*Item).getQName() + Text;
        break;
      case nodeElementRef:
        Text = u"/" + dynamic_cast<IyElementRef&>(*Item).getQName() + Text;
        break;
      case nodeElements:
      case nodeComplexType:
      case nodeModelComplex:
      case nodeChoice:
      case nodeInterleave:
      case nodeOptional:
      case nodeRepetition:
      case nodeSequence:
        break;
      default:
        RaiseXMLSyntaxInvalid(u"No element path through a node of kind %d", {Integer(Item->getNodeType())});
    }
  }
  return Text;
}

bool XMLSyntaxItemIsNullable(const Ref<IyXMLSyntaxItem>& XMLSyntaxItem) {
  switch (XMLSyntaxItem->getNodeType()) {
    // An element reference is not followed, so the recursion goes no deeper than the nesting of
    // the particles.
    case nodeElement:
    case nodeElementRef:
    case nodeAny:
      return false;
    case nodeChoice: {
      const Ref<IyChoice> C = QueryOrRaise<IyChoice>(XMLSyntaxItem);
      // One nullable branch is enough. A choice without branches gives false, whereas an empty
      // sequence or interleave gives true.
      for (Integer I = 0, N = C->getCount(); I < N; ++I)
        if (XMLSyntaxItemIsNullable(C->getItems(I))) return true;
      return false;
    }
    case nodeInterleave: {
      const Ref<IyInterleave> G = QueryOrRaise<IyInterleave>(XMLSyntaxItem);
      for (Integer I = 0, N = G->getCount(); I < N; ++I)
        if (!XMLSyntaxItemIsNullable(G->getItems(I))) return false;
      return true;
    }
    case nodeSequence: {
      const Ref<IySequence> G = QueryOrRaise<IySequence>(XMLSyntaxItem);
      for (Integer I = 0, N = G->getCount(); I < N; ++I)
        if (!XMLSyntaxItemIsNullable(G->getItems(I))) return false;
      return true;
    }
    case nodeOptional:
      return true;
    case nodeRepetition: {
      const Ref<IyRepetition> R = QueryOrRaise<IyRepetition>(XMLSyntaxItem);
      // A repetition with min 2 around an optional element is nullable, since both rounds may
      // match nothing.
      return R->getMin() == 0 || XMLSyntaxItemIsNullable(R->getItem());
    }
    default:
      RaiseXMLSyntaxInvalid(u"No nullability for a node of kind %d", {Integer(XMLSyntaxItem->getNodeType())});
  }
}
