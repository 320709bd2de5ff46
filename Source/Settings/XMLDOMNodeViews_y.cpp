/*
 * Gives the settings code string views over DOM nodes and works out from XSD files what the rows
 * of a list look like. SettingsDeclaration finds an element's declaration by walking from the
 * document's root down to the node; LearnShape turns that into a row and its fields, and ShapeOf
 * keeps the result per thread for the list constructor. Reads then decode what the document
 * stores, and writes encode it before it goes in. Parsed schemas are shared by the threads under a
 * mutex, while a generation counter tells each thread when its own shapes are out of date.
 */
#include "Settings/XMLDOMNodeViews_y.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/SettingsLoader_y.h"
#include "System/Format_y.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"

namespace {

// Guards Syntaxes. SyntaxOf holds it while a schema is being read too, so that two threads asking
// for the same schema do not both load it.
std::mutex SyntaxesMutex;
// Keyed by the part of the namespace after SettingsNamespaceBase. A nil value is an entry as well:
// it records that the schema could not be read.
std::map<String, Ref<IxXMLSyntax>> Syntaxes;

// The shapes of lists by place, kept per thread: the declarations' objects
// work out their types on first use, so no two threads share them. A
// thread's shapes learnt before the last ClearSettingsDeclarations are
// dropped on its next use.
std::atomic<uint64_t> DeclarationsGeneration{0};
struct TyShapeCache {
  // The value of DeclarationsGeneration for which Shapes was learnt; the two belong together and
  // change together in ShapeOf.
  uint64_t Generation = 0;
  std::map<String, CySettingsNodeList::TyShape> Shapes;
};
thread_local TyShapeCache ShapeCache;

// The rest of the namespace after the base names the schema file: base plus "Abc" reads "Abc.xsd"
// in the defaults folder. An empty rest, or one with a further slash such as "a/b", has no syntax,
// so the name stays a single path segment.
Ref<IxXMLSyntax> SyntaxOf(StringView NamespaceURI) {
  if (!NamespaceURI.starts_with(SettingsNamespaceBase)) return nullptr;
  const String Base(NamespaceURI.substr(SettingsNamespaceBase.size()));
  if (Base.empty() || Base.find(u'/') != String::npos) return nullptr;
  std::lock_guard Lock(SyntaxesMutex);
  const auto It = Syntaxes.find(Base);
  if (It != Syntaxes.end()) return It->second;
  Ref<IxXMLSyntax> Syntax;
  try {
    Syntax = ReadXMLSchemaSubset(SettingsDefaultsURL() + Base + u".xsd");
  } catch (const std::exception&) {
    // No schema subset: none is kept for this base, and none asked for again.
  }
  Syntaxes[Base] = Syntax;
  return Syntax;
}

// The element declarations that a content pattern allows as children, in
// order, looking through groups and particles.
void CollectElements(const Ref<IyXMLSyntaxItem>& Item, std::vector<Ref<IyElement>>& Out) {
  if (!Item) return;
  switch (Item->getNodeType()) {
    case nodeElement:
      // An element ends the descent: its own content is not entered, so a type that contains
      // itself does not recurse here.
      Out.push_back(QueryOrRaise<IyElement>(Item));
      return;
    case nodeRepetition:
      // How often the particle may occur is dropped; a repeated element counts as one declaration.
      CollectElements(QueryOrRaise<IyRepetition>(Item)->getItem(), Out);
      return;
    case nodeOptional:
      CollectElements(QueryOrRaise<IyOptionalParticle>(Item)->getItem(), Out);
      return;
    case nodeSequence: {
      const Ref<IySequence> S = QueryOrRaise<IySequence>(Item);
      for (Integer I = 0, N = S->getCount(); I < N; ++I) CollectElements(S->getItems(I), Out);
      return;
    }
    // The alternatives are put in one after the other, so the result lists what may occur, not
    // what occurs together. A sequence of a, a choice of b or c, and a repeated d gives a, b, c,
    // d.
    case nodeChoice: {
      const Ref<IyChoice> C = QueryOrRaise<IyChoice>(Item);
      for (Integer I = 0, N = C->getCount(); I < N; ++I) CollectElements(C->getItems(I), Out);
      return;
    }
    default:
      return;
  }
}

// Doubles as the test for a complex field: nil means that the element is nil or that its type is
// not complex.
Ref<IyComplexType> ComplexTypeOf(const Ref<IyElement>& Element) {
  return Element ? Query<IyComplexType>(Element->getType_()) : nullptr;
}

// Empty for a nil element, for a simple type and for a type without a complex content model.
// Callers take the empty result as "no children declared" and need no test of their own.
std::vector<Ref<IyElement>> ChildDeclarations(const Ref<IyElement>& Element) {
  std::vector<Ref<IyElement>> Result;
  if (const Ref<IyComplexType> Type = ComplexTypeOf(Element))
    if (const Ref<IyModelComplex> Model = Query<IyModelComplex>(Type->getModel()))
      CollectElements(Model->getPattern(), Result);
  return Result;
}

// Writes the content of Node, not Node itself, and calls itself for each child element. Texts go
// out as stored, still in their escaped form; ReadField decodes the finished string once, so
// decoding here as well would do it twice.
String Serialize(const Ref<IXMLDOMNode>& Node) {
  String Out;
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) {
    switch (C->Get_nodeType()) {
      case NODE_ELEMENT: {
        String Attributes;
        if (const Ref<IXMLDOMNamedNodeMap> A = C->Get_attributes())
          for (Integer I = 0, N = A->Get_length(); I < N; ++I) {
            const Ref<IXMLDOMNode> At = A->Get_item(I);
            // Namespace declarations stay out of the text a caller sees; WriteField gets the
            // namespace of new elements from the document's root through NewElement.
            if (At->Get_nodeName().starts_with(u"xmlns")) continue;
            Attributes += FormatText(u" %s=\"%s\"", {At->Get_nodeName(), DOMVariantToStr(At->Get_nodeValue())});
          }
        const String Name = C->Get_nodeName();
        Out += FormatText(u"<%s%s>%s</%s>", {Name, Attributes, Serialize(C), Name});
        break;
      }
      case NODE_TEXT:
        Out += C->Get_text();
        break;
      default:
        break;
    }
  }
  return Out;
}

}  // namespace

// Collects the ancestors from the node up to the root, finds the root among the schema's global
// elements and then follows the names back down. An exception on the way, from the DOM or the
// schema, counts as "no declaration" and gives nil.
Ref<IyElement> SettingsDeclaration(const Ref<IXMLDOMNode>& Node) {
  try {
    if (!Node || Node->Get_nodeType() != NODE_ELEMENT) return nullptr;
    std::vector<Ref<IXMLDOMNode>> Path;
    Ref<IXMLDOMNode> N = Node;
    for (; N && N->Get_nodeType() == NODE_ELEMENT; N = N->Get_parentNode()) Path.push_back(N);
    // The climb must end at a document. A detached subtree, such as a cloned list, ends elsewhere
    // and has no declaration, even if its names would fit.
    if (!N || N->Get_nodeType() != NODE_DOCUMENT) return nullptr;
    const Ref<IXMLDOMNode> Root = Path.back();
    const Ref<IxXMLSyntax> Syntax = SyntaxOf(Root->Get_namespaceURI());
    if (!Syntax) return nullptr;
    Ref<IyElement> Declaration;
    const Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
    for (Ref<IXMLDOMNode> G = Syntax->getGlobalElements()->Get_firstChild(); G && !Declaration;
         G = G->Get_nextSibling()) {
      const Ref<IyElement> E = Query<IyElement>(CreateXMLSyntaxItem(G, Mappings, Syntax));
      if (E && E->getLocalName() == Root->Get_baseName()) Declaration = E;
    }
    for (size_t I = Path.size() - 1; I-- > 0 && Declaration;) {
      const String Name = Path[I]->Get_baseName();
      Ref<IyElement> Next;
      for (const Ref<IyElement>& C : ChildDeclarations(Declaration))
        if (C->getLocalName() == Name) {
          Next = C;
          break;
        }
      // Nil when the schema lacks the name here, which ends the loop and becomes the result.
      Declaration = Next;
    }
    return Declaration;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void ClearSettingsDeclarations() {
  {
    std::lock_guard Lock(SyntaxesMutex);
    Syntaxes.clear();
    DeclarationsGeneration.fetch_add(1, std::memory_order_acq_rel);
  }
  // The caller's own shapes go now (shut-down runs this on the main thread,
  // whose shapes would otherwise outlive the settings layer).
  ShapeCache.Shapes.clear();
}

// ---------------------------------------------------------------- atom

String CyXMLDOMNodeAtom::getValue() {
  if (!_XMLDOMNode) return {};
  // The value is that of the first child alone, and setValue writes to the same child. An element
  // without children reads as an empty string.
  const Ref<IXMLDOMNode> First = _XMLDOMNode->Get_firstChild();
  return First ? CyMSXMLHexDecoder::Decode(DOMVariantToStr(First->Get_nodeValue())) : String();
}

void CyXMLDOMNodeAtom::setValue(StringView Value) {
  const String Encoded = CyMSXMLHexEncoder::Encode(Value);
  // An empty element has no text node to change yet, so one is made for it.
  if (const Ref<IXMLDOMNode> First = _XMLDOMNode->Get_firstChild()) First->Set_nodeValue(TyDOMVariant(Encoded));
  else _XMLDOMNode->appendChild(_XMLDOMNode->Get_ownerDocument()->createTextNode(Encoded));
  DoChange();
}

// ---------------------------------------------------------------- object

bool CyXMLDOMNodeObject::Find(StringView Name, Integer& Where) {
  // Counts child nodes of whatever kind, as getNames and getValues do through the child list, so
  // the index found can be passed to them directly.
  Integer I = 0;
  for (Ref<IXMLDOMNode> C = _XMLDOMNode->Get_firstChild(); C; C = C->Get_nextSibling(), ++I)
    if (C->Get_nodeName() == Name) {
      Where = I;
      return true;
    }
  Where = -1;
  return false;
}

Integer CyXMLDOMNodeObject::getCount() { return _XMLDOMNode->Get_childNodes()->Get_length(); }

String CyXMLDOMNodeObject::getNames(Integer Index) {
  return _XMLDOMNode->Get_childNodes()->Get_item(Index)->Get_nodeName();
}

String CyXMLDOMNodeObject::getValues(Integer Index) {
  return CyMSXMLHexDecoder::Decode(_XMLDOMNode->Get_childNodes()->Get_item(Index)->Get_text());
}

void CyXMLDOMNodeObject::setValues(Integer Index, StringView Value) {
  _XMLDOMNode->Get_childNodes()->Get_item(Index)->Set_text(CyMSXMLHexEncoder::Encode(Value));
}

// ---------------------------------------------------------------- list

namespace {

// Where a settings element is: its document's namespace and the names from
// the root down. Empty for a node outside a document (no shape is kept for
// it).
String PlaceOf(const Ref<IXMLDOMNode>& Node) {
  if (!Node || Node->Get_nodeType() != NODE_ELEMENT) return {};
  std::vector<String> Names;
  Ref<IXMLDOMNode> N = Node, Root;
  for (; N && N->Get_nodeType() == NODE_ELEMENT; N = N->Get_parentNode()) {
    Names.push_back(N->Get_baseName());
    Root = N;
  }
  if (!N || N->Get_nodeType() != NODE_DOCUMENT) return {};
  String Place = Root->Get_namespaceURI();
  // The names were gathered from the node upwards and are put in from the root down: root A with
  // list B in namespace N gives N, A and B, parted by line feeds. An XML name cannot hold a line
  // feed, so different paths cannot run together into one key.
  for (size_t I = Names.size(); I-- > 0;) Place += u'\n' + Names[I];
  return Place;
}

CySettingsNodeList::TyShape LearnShape(const Ref<IXMLDOMNode>& XMLDOMNode) {
  CySettingsNodeList::TyShape Shape;
  try {
    const std::vector<Ref<IyElement>> Items = ChildDeclarations(SettingsDeclaration(XMLDOMNode));
    // Without declared children the default shape goes back: no row declaration, no fields,
    // AllSimple true. InsertBefore refuses to work on such a list.
    if (Items.empty()) return Shape;
    Shape.ItemDeclaration = Items.front();
    // A row of simple type keeps Fields empty. The list then has one column, and the value is the
    // text of the row element itself.
    if (ComplexTypeOf(Shape.ItemDeclaration)) Shape.Fields = ChildDeclarations(Shape.ItemDeclaration);
    for (const Ref<IyElement>& F : Shape.Fields)
      if (ComplexTypeOf(F)) Shape.AllSimple = false;
  } catch (const std::exception&) {
    // A fresh shape, because the one above may be half filled when the exception comes.
    return CySettingsNodeList::TyShape();
  }
  return Shape;
}

CySettingsNodeList::TyShape ShapeOf(const Ref<IXMLDOMNode>& XMLDOMNode) {
  String Place;
  try {
    Place = PlaceOf(XMLDOMNode);
  } catch (const std::exception&) {
    // A node without a known place has its shape learnt, below.
  }
  // Such nodes would all share the empty key, so nothing is cached for them.
  if (Place.empty()) return LearnShape(XMLDOMNode);
  TyShapeCache& Cache = ShapeCache;
  // Read before the shape is learnt. If ClearSettingsDeclarations runs in between, the shape is
  // filed under the old number and dropped on the next use.
  const uint64_t Generation = DeclarationsGeneration.load(std::memory_order_acquire);
  if (Cache.Generation != Generation) {
    Cache.Shapes.clear();
    Cache.Generation = Generation;
  }
  if (const auto It = Cache.Shapes.find(Place); It != Cache.Shapes.end()) return It->second;
  CySettingsNodeList::TyShape Shape = LearnShape(XMLDOMNode);
  // A shape without declarations is kept too, so a list that has no schema is not looked up again
  // until the cache is cleared.
  Cache.Shapes.emplace(std::move(Place), Shape);
  return Shape;
}

}  // namespace

CySettingsNodeList::CySettingsNodeList(const Ref<IXMLDOMNode>& XMLDOMNode) : _XMLDOMNode(XMLDOMNode) {
  TyShape Shape = ShapeOf(XMLDOMNode);
  _ItemDeclaration = std::move(Shape.ItemDeclaration);
  _Fields = std::move(Shape.Fields);
  _AllSimple = Shape.AllSimple;
}

CySettingsNodeList::CySettingsNodeList(const Ref<IXMLDOMNode>& XMLDOMNode, TyShape Shape)
    : _XMLDOMNode(XMLDOMNode),
      _ItemDeclaration(std::move(Shape.ItemDeclaration)),
      _Fields(std::move(Shape.Fields)),
      _AllSimple(Shape.AllSimple) {}

Ref<IyStringList> CySettingsNodeList::Clone() {
  // The copy is deep and has no parent, so its shape could not be found from its place; it is
  // handed over from this list instead.
  return New<CySettingsNodeList>(_XMLDOMNode->cloneNode(true), TyShape{_ItemDeclaration, _Fields, _AllSimple});
}

// Makes the element for this document but does not place it; the caller does that. Without a root
// element the namespace is empty.
Ref<IXMLDOMNode> CySettingsNodeList::NewElement(StringView Name) {
  const Ref<IXMLDOMDocument> Document = _XMLDOMNode->Get_ownerDocument();
  const Ref<IXMLDOMElement> Root = Document->Get_documentElement();
  return Document->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), Name, Root ? Root->Get_namespaceURI() : String());
}

Ref<IXMLDOMNode> CySettingsNodeList::Item(Integer Index0) { return _XMLDOMNode->Get_childNodes()->Get_item(Index0); }

Integer CySettingsNodeList::InsertBefore(Integer Index, TyOpenArray<String> Value) {
  if (!_ItemDeclaration) throw QuillException(u"The list has no row declaration.");
  // One value for a row without fields, otherwise one per field: three fields need three values,
  // and a fourth would be ignored.
  const Integer Needed = _Fields.empty() ? 1 : static_cast<Integer>(_Fields.size());
  if (Value.Count() < Needed) throw QuillException(u"A row needs %d values; %d were given.", {Needed, Value.Count()});
  // The row is complete before it goes into the document.
  const Ref<IXMLDOMNode> Row = NewElement(_ItemDeclaration->getLocalName());
  if (_Fields.empty()) {
    Row->appendChild(Row->Get_ownerDocument()->createTextNode(CyMSXMLHexEncoder::Encode(Value[0])));
  } else {
    // Value is matched to the fields by position, in the order in which the schema declares them.
    for (size_t I = 0; I < _Fields.size(); ++I) {
      const Ref<IXMLDOMNode> Field = Row->appendChild(NewElement(_Fields[I]->getLocalName()));
      if (_AllSimple || !ComplexTypeOf(_Fields[I])) Field->Set_text(CyMSXMLHexEncoder::Encode(Value[Integer(I)]));
      else WriteField(Field, Value[Integer(I)], false);
    }
  }
  // An index at or past the end, say 5 in a list of 3, leaves Before nil, and insertBefore with an
  // empty variant appends the row.
  const Ref<IXMLDOMNode> Before = Index < getCount0() ? Item(Index) : nullptr;
  _XMLDOMNode->insertBefore(Row, Before ? TyDOMVariant(Ref<IyObject>(Before)) : TyDOMVariant());
  DoChange();
  return Index;
}

void CySettingsNodeList::Remove(Integer Index) {
  _XMLDOMNode->removeChild(Item(Index));
  DoChange();
}

// Keeps the first Count rows and removes the others from the end: with 5 rows, Clear(2) leaves
// rows 0 and 1. A negative Count clears the list. DoChange is called once, not per row.
void CySettingsNodeList::Clear(Integer Count) {
  while (getCount0() > std::max<Integer>(Count, 0)) _XMLDOMNode->removeChild(_XMLDOMNode->Get_lastChild());
  DoChange();
}

void CySettingsNodeList::Resize(Integer, TyOpenArray<String>) { throw CyShouldNeverHappenException(); }

// ID is the column to search. The first matching row wins, and on a miss Where keeps the value it
// had, unlike in CyXMLDOMNodeObject::Find, which sets it to -1.
bool CySettingsNodeList::Find(StringView Value, Integer& Where, Integer ID) {
  for (Integer I = 0, N = getCount0(); I < N; ++I)
    if (getValueByIndex(I, ID) == Value) {
      Where = I;
      return true;
    }
  return false;
}

Integer CySettingsNodeList::getCount0() { return _XMLDOMNode->Get_childNodes()->Get_length(); }

Integer CySettingsNodeList::getCount1() {
  // A negative number means "not worked out yet"; once found, the count is kept as long as the
  // view lives.
  if (_Count1 < 0) {
    if (_ItemDeclaration) _Count1 = _Fields.empty() ? 1 : static_cast<Integer>(_Fields.size());
    else _Count1 = getCount0() == 0 ? 0 : Item(0)->Get_childNodes()->Get_length();
  }
  return _Count1;
}

// Goes by the field's name, not its position. A field that the schema does not know counts as
// simple and is handled as plain text.
bool CySettingsNodeList::IsComplexField(const Ref<IXMLDOMNode>& Field) {
  if (!_ItemDeclaration) return false;
  const String Name = Field->Get_baseName();
  for (const Ref<IyElement>& F : _Fields)
    if (F->getLocalName() == Name) return ComplexTypeOf(F) != nullptr;
  return false;
}

String CySettingsNodeList::ReadField(const Ref<IXMLDOMNode>& Field, bool UseAllSimple) {
  // UseAllSimple only saves the search by name: when _AllSimple is true, IsComplexField would
  // answer false for each field anyway.
  if ((UseAllSimple && _AllSimple) || !IsComplexField(Field)) return CyMSXMLHexDecoder::Decode(Field->Get_text());
  return CyMSXMLHexDecoder::Decode(Serialize(Field));
}

void CySettingsNodeList::WriteField(const Ref<IXMLDOMNode>& Field, StringView Value, bool UseAllSimple) {
  if ((UseAllSimple && _AllSimple) || !IsComplexField(Field)) {
    Field->Set_text(CyMSXMLHexEncoder::Encode(Value));
    return;
  }
  // Parsed first: a value that does not parse leaves the field as it was.
  const Ref<IXMLDOMDocument2> Parsed = XMLEngine()->CreateDocument(false);
  // The wrapper supplies the single root that XML demands, so a value may be plain text or several
  // elements side by side.
  if (!Parsed->loadXML(u"<NOTUSED>" + CyMSXMLHexEncoder::Encode(Value) + u"</NOTUSED>"))
    throw QuillException(u"The value of the field \"%s\" is no markup.", {Field->Get_nodeName()});
  const Ref<IXMLDOMElement> Root = Parsed->Get_documentElement();
  const Ref<IXMLDOMElement> Target = QueryOrRaise<IXMLDOMElement>(Field);
  // Builds the nodes anew instead of moving them, since the parsed ones belong to another document
  // and lack the namespace of the settings. It is a std::function because it calls itself for
  // child elements.
  std::function<void(const Ref<IXMLDOMElement>&, const Ref<IXMLDOMNode>&)> Copy = [&](const Ref<IXMLDOMElement>& To,
                                                                                      const Ref<IXMLDOMNode>& From) {
    if (const Ref<IXMLDOMNamedNodeMap> A = To->Get_attributes())
      for (Integer I = A->Get_length(); I-- > 0;) {
        const Ref<IXMLDOMNode> At = A->Get_item(I);
        if (!At->Get_nodeName().starts_with(u"xmlns")) To->removeAttribute(At->Get_nodeName());
      }
    if (const Ref<IXMLDOMNamedNodeMap> A = From->Get_attributes())
      for (Integer I = 0, N = A->Get_length(); I < N; ++I) {
        const Ref<IXMLDOMNode> At = A->Get_item(I);
        To->setAttribute(At->Get_nodeName(), At->Get_nodeValue());
      }
    while (const Ref<IXMLDOMNode> C = To->Get_firstChild()) To->removeChild(C);
    // Elements and texts are carried over; other kinds of nodes, such as comments, are dropped.
    for (Ref<IXMLDOMNode> C = From->Get_firstChild(); C; C = C->Get_nextSibling()) {
      if (C->Get_nodeType() == NODE_ELEMENT) {
        const Ref<IXMLDOMElement> E = QueryOrRaise<IXMLDOMElement>(To->appendChild(NewElement(C->Get_nodeName())));
        Copy(E, C);
      } else if (C->Get_nodeType() == NODE_TEXT) {
        To->appendChild(To->Get_ownerDocument()->createTextNode(C->Get_text()));
      }
    }
  };
  // Only the content of the wrapper is copied, never its name. It has no attributes, so the field
  // loses those it had.
  Copy(Target, Root);
}

// The cell (Index0, Index1); a row or column that is not there (a row
// element without that child, an index past the end) raises instead of
// being read through nil.
Ref<IXMLDOMNode> CySettingsNodeList::Field(Integer Index0, Integer Index1) {
  const Ref<IXMLDOMNode> Row = Item(Index0);
  if (!Row) throw EStringListError(u"List index out of bounds (%d)", {Index0});
  const Ref<IXMLDOMNode> Cell = Row->Get_childNodes()->Get_item(Index1);
  if (!Cell) throw EStringListError(u"List index out of bounds (%d)", {Index1});
  return Cell;
}

String CySettingsNodeList::getValueByIndex(Integer Index0, Integer Index1) {
  return ReadField(Field(Index0, Index1), true);
}

void CySettingsNodeList::setValueByIndex(Integer Index0, Integer Index1, StringView Value) {
  // If the value is refused, the exception passes DoChange by and no change is announced.
  WriteField(Field(Index0, Index1), Value, true);
  DoChange();
}

Ref<IXMLDOMNode> CySettingsNodeList::FieldByName(Integer Index0, StringView Name1) {
  const Ref<IXMLDOMNode> Row = Item(Index0);
  // Found by comparing names, never through an XPath built from a name.
  for (Ref<IXMLDOMNode> C = Row->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name1) return C;
  // The new field goes to the end of the row. getValueByName comes through here as well, so even a
  // read can add an element, and it does so without DoChange.
  return Row->appendChild(NewElement(Name1));
}

String CySettingsNodeList::getValueByName(Integer Index0, StringView Name1) {
  return ReadField(FieldByName(Index0, Name1), false);
}

void CySettingsNodeList::setValueByName(Integer Index0, StringView Name1, StringView Value) {
  WriteField(FieldByName(Index0, Name1), Value, false);
  DoChange();
}
