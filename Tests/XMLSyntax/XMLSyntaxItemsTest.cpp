// Syntax items and types over small syntax documents and over the writer's
// golden files, loaded through the engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SyntaxTestSupport.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLPatternErrors_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

using TyXMLSyntaxItemsNode = Ref<IXMLDOMNode>;

// Loads a syntax from the given sections and gives access to its items and types. Only the prefix
// a is mapped at the start, so names in other namespaces have no qualified name until a test adds
// a mapping.
struct TyFixture {
  Ref<TxXMLSyntax> Syntax;
  Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
  explicit TyFixture(StringView Body) {
    Syntax = SyntaxOf(CharToUTF8Lenient(String(u"<syntax>") + String(Body) + u"</syntax>"));
    // Doc() reaches the document through the types section, so a Body needs a types element.
    // EXPECT is used because an ASSERT cannot return from a constructor.
    EXPECT_TRUE(Syntax->getGlobalTypes());
    Mappings->setNamespaceURIByPrefix(u"a", u"urn:a");
  }
  Ref<IXMLDOMNode> Doc() { return Syntax->getGlobalTypes()->Get_ownerDocument(); }
  // Makes a new item on each call, over the first node that matches the path. Two calls with the
  // same path therefore give separate objects over one node, which the forcing test relies on.
  template <class I = IyXMLSyntaxItem>
  Ref<I> Item(StringView XPath) {
    return QueryOrRaise<I>(CreateXMLSyntaxItem(Doc()->selectSingleNode(XPath), Mappings, Syntax));
  }
  Ref<IyType> Type(StringView Name) { return FindXMLSyntaxType(Name, Mappings, Syntax); }
};

constexpr StringView XSD = u"{http://www.w3.org/2001/XMLSchema-datatypes}";

// Holds sound declarations next to deliberate gaps: the type Missing, the element nowhere, the
// name Both used twice, a simple model naming the complex type Root, and a pattern that does not
// parse. The document must still load with them, since the tests expect each failure only when
// that part is asked for.
const String XMLSyntaxItemsGrammar =
    String(
        u"<elements>"
        u"<element name='{urn:a}root' type='Root'/>"
        u"<element name='leaf' type='Both'/>"
        u"<element name='{urn:a}lost' type='Missing'/>"
        u"<element name='inline'><simpleType><unknownType/></simpleType></element>"
        u"</elements>"
        u"<types>"
        u"<complexType name='Root'>"
        u"<attributes>"
        u"<attribute name='{urn:z}zz' use='optional'/>"
        u"<attribute name='{urn:a}m' use='fixed' default='1'/>"
        u"<attribute name='plain' use='optional' default='d'/>"
        u"<attribute name='{urn:a}b' use='mandatory'/>"
        u"</attributes>"
        u"<model><complex elementsAllowed='true'>"
        u"<sequence><choice><elementRef name='leaf'/><elementRef name='nowhere'/></choice>"
        u"<optional><elementRef name='{urn:a}root'/></optional>"
        u"<repetition min='1' max='-1'><any name=' ' excludeURI='' includeURI='##any'/>"
        u"</repetition></sequence>"
        u"</complex><simple/></model></complexType>"
        u"<complexType name='Both'><attributes/><model><complex/><simple type='Int'/></model>"
        u"</complexType>"
        u"<simpleType name='Both'><unknownType/></simpleType>"
        u"<complexType name='Wrong'><attributes/><model><complex/><simple type='Root'/></model>"
        u"</complexType>"
        u"<simpleType name='Int' nameless='true'><datatypeRef name='") +
    String(XSD) +
    u"integer' length='4' minInclusive='2.5' maxInclusive='99'>"
    u"<patterns><pattern value='[0-9]+'/><pattern value='(('/></patterns></datatypeRef>"
    u"</simpleType>"
    u"<simpleType name='Colors'><enumeratedType><enumeration value='red'/>"
    u"<enumeration value='green'/></enumeratedType></simpleType>"
    u"<simpleType name='None'><enumeratedType/></simpleType>"
    u"<simpleType name='Ints'><listType><simpleType><datatypeRef name='Int'/></simpleType>"
    u"</listType></simpleType>"
    u"<simpleType name='Mixed'><unionType><member type='Colors'/>"
    u"<member><simpleType><unknownType/></simpleType></member></unionType></simpleType>"
    u"<simpleType name='" +
    String(XSD) +
    u"integer'><unknownType/></simpleType>"
    u"</types>";

TEST(XMLSyntaxItems, FactoryKindsAndUnknownNodes) {
  TyFixture F(XMLSyntaxItemsGrammar + u"<schemas/><xslt/>");
  // No node gives no item, without an error.
  EXPECT_FALSE(CreateXMLSyntaxItem(nullptr, F.Mappings, F.Syntax));
  struct {
    StringView XPath;
    TyNodeType Kind;
  } const Cases[] = {
      {u"/syntax/elements", nodeElements},
      {u"//element[1]", nodeElement},
      {u"/syntax/types", nodeTypes},
      {u"/syntax/xslt", nodeXSLT},
      {u"//complexType[@name='Root']", nodeComplexType},
      {u"//attributes", nodeAttributes},
      {u"//sequence", nodeSequence},
      {u"//choice", nodeChoice},
      {u"//optional", nodeOptional},
      {u"//repetition", nodeRepetition},
      {u"//any", nodeAny},
      {u"//elementRef", nodeElementRef},
      {u"//complex", nodeModelComplex},
      {u"//simpleType[@name='Int']", nodeSimpleTypeDatatypeRef},
      {u"//simpleType[@name='Colors']", nodeSimpleTypeEnumerated},
      {u"//simpleType[@name='Ints']", nodeSimpleTypeList},
      {u"//simpleType[@name='Mixed']", nodeSimpleTypeUnion},
      {u"//simpleType[@name='Both']", nodeSimpleTypeUnknown},
  };
  // For a simpleType the kind depends on its child element: datatypeRef, enumeratedType, listType,
  // unionType or unknownType. The other kinds follow from the name of the node itself.
  for (const auto& C : Cases) EXPECT_EQ(F.Item(C.XPath)->getNodeType(), C.Kind) << CharToUTF8Lenient(C.XPath);
  // A node of no item kind is a damaged file: a catchable error.
  EXPECT_THROW(F.Item(u"/syntax/schemas"), CyXMLSyntaxInvalidException);
  // The model element is only a wrapper. The items are the complex and simple elements inside it,
  // and a complex type hands out one of those as its model.
  EXPECT_THROW(F.Item(u"//model"), CyXMLSyntaxInvalidException);
}

TEST(XMLSyntaxItems, AttributeSectionOrderAndLookup) {
  TyFixture F(XMLSyntaxItemsGrammar);
  // In the document the order is zz, m, plain, b, so the sequence expected below can come only
  // from sorting.
  const Ref<IyAttributes> Attributes = F.Item<IyAttributes>(u"//complexType[@name='Root']/attributes");
  ASSERT_EQ(Attributes->getCount(), 4);
  // Unqualified first, then prefixed by qualified name, then the rest.
  const StringView Expected[] = {u"plain", u"{urn:a}b", u"{urn:a}m", u"{urn:z}zz"};
  for (Integer I = 0; I < 4; ++I) EXPECT_EQ(Attributes->getAttributes(I)->getUName(), Expected[I]);
  EXPECT_EQ(Attributes->getAttributes(1)->getQName(), u"a:b");
  // No prefix is mapped to urn:z yet, so the qualified name is empty while the name in braces
  // stays available.
  EXPECT_EQ(Attributes->getAttributes(3)->getQName(), u"");
  EXPECT_EQ(Attributes->getAttributes(3)->getClarkName(), u"{urn:z}zz");
  // A fixed attribute reports its value both as fixed and as default; an optional one with a
  // default, such as plain, has no fixed value.
  EXPECT_EQ(Attributes->FindAttribute(u"{urn:a}m")->getFixedValue(), u"1");
  EXPECT_EQ(Attributes->FindAttribute(u"{urn:a}m")->getDefaultValue(), u"1");
  EXPECT_EQ(Attributes->FindAttribute(u"plain")->getFixedValue(), u"");
  EXPECT_EQ(Attributes->FindAttribute(u"plain")->getDefaultValue(), u"d");
  EXPECT_EQ(Attributes->FindAttribute(u"{urn:a}b")->getUse(), useMandatory);
  // Lookup is case-sensitive and gives null for a name that is not there.
  EXPECT_FALSE(Attributes->FindAttribute(u"{urn:a}B"));
  // A prefix known later gives the qualified name: empty names are not kept.
  F.Mappings->setNamespaceURIByPrefix(u"z", u"urn:z");
  EXPECT_EQ(Attributes->getAttributes(3)->getQName(), u"z:zz");
}

TEST(XMLSyntaxItems, DeclarationTypesAndLookups) {
  TyFixture F(XMLSyntaxItemsGrammar);
  const Ref<IyElements> Elements = F.Item<IyElements>(u"/syntax/elements");
  ASSERT_EQ(Elements->getCount(), 4);
  // An index equal to the count gives null instead of an error.
  EXPECT_FALSE(Elements->getElements(4));
  const Ref<IyElement> Root = Elements->getElements(0);
  EXPECT_EQ(Root->getLocalName(), u"root");
  EXPECT_EQ(Root->getNamespace(), u"urn:a");
  EXPECT_EQ(Root->getQName(), u"a:root");
  EXPECT_TRUE(Root->getIsTypeRef());
  EXPECT_EQ(QueryOrRaise<IyComplexType>(Root->getType_())->getUName(), u"Root");
  // A complex and a simple type of one name: the complex one.
  EXPECT_EQ(Elements->getElements(1)->getType_()->getNodeType(), nodeComplexType);
  // A type written inside the element is not a reference, unlike one named in the type attribute.
  EXPECT_EQ(Elements->getElements(3)->getType_()->getNodeType(), nodeSimpleTypeUnknown);
  EXPECT_FALSE(Elements->getElements(3)->getIsTypeRef());
  // A missing type fails when asked for, not when the item is made.
  const Ref<IyElement> Lost = Elements->getElements(2);
  try {
    Lost->getType_();
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Cannot find type \"Missing\"");
  }
  // Two items over one node: different objects that compare equal.
  const Ref<IyElement> Again = Elements->getElements(0);
  // The first check compares the objects themselves, the second the nodes behind them. Code that
  // wants to know whether two items mean the same declaration has to use CompareToObject.
  EXPECT_NE(Ref<IyObject>(Again), Ref<IyObject>(Root));
  EXPECT_EQ(Root->CompareToObject(Again), 0);
  EXPECT_NE(Root->CompareToObject(Lost), 0);
  // Swapping the operands flips the sign, as an ordering needs.
  EXPECT_EQ(Root->CompareToObject(Lost), -Lost->CompareToObject(Root));
  EXPECT_EQ(Root->getParent(), static_cast<IyXMLSyntaxItem*>(Elements.get()));
}

TEST(XMLSyntaxItems, ContentModelWalkAndReferences) {
  TyFixture F(XMLSyntaxItemsGrammar);
  const Ref<IyComplexType> Root = QueryOrRaise<IyComplexType>(F.Type(u"Root"));
  const Ref<IyModelComplex> Model = QueryOrRaise<IyModelComplex>(Root->getModel());
  // The complex element carries only elementsAllowed, so the missing attribute for text reads as
  // false.
  EXPECT_TRUE(Model->getIsElementsAllowed());
  EXPECT_FALSE(Model->getIsTextAllowed());
  const Ref<IySequence> Sequence = QueryOrRaise<IySequence>(Model->getPattern());
  ASSERT_EQ(Sequence->getCount(), 3);
  const Ref<IyChoice> Choice = QueryOrRaise<IyChoice>(Sequence->getItems(0));
  ASSERT_EQ(Choice->getCount(), 2);
  Ref<IyElement> Element;
  EXPECT_TRUE(QueryOrRaise<IyElementRef>(Choice->getItems(0))->FindElement(Element));
  EXPECT_EQ(Element->getUName(), u"leaf");
  const Ref<IyElementRef> Nowhere = QueryOrRaise<IyElementRef>(Choice->getItems(1));
  // Element still holds leaf from the successful lookup, so a miss has to clear it as well as
  // return false. The second round makes sure a remembered miss is still reported as a miss.
  for (int I = 0; I < 2; ++I) EXPECT_FALSE(Nowhere->FindElement(Element) || Element);
  // The optional particle refers back to the type's own element: items are
  // made lazily, so following the reference twice ends.
  const Ref<IyOptionalParticle> Optional = QueryOrRaise<IyOptionalParticle>(Sequence->getItems(1));
  EXPECT_TRUE(QueryOrRaise<IyElementRef>(Optional->getItem())->FindElement(Element));
  EXPECT_EQ(Element->getType_()->getUName(), u"Root");
  const Ref<IyRepetition> Repetition = QueryOrRaise<IyRepetition>(Sequence->getItems(2));
  EXPECT_EQ(Repetition->getMin(), 1);
  // The maximum comes back as written, so callers must handle -1 before they compare it with the
  // minimum.
  EXPECT_EQ(Repetition->getMax(), -1);
  EXPECT_EQ(QueryOrRaise<IyAny>(Repetition->getItem())->getIncludeURI(), u"##any");
  // A simple model names a simple type; naming a complex type fails.
  const Ref<IyModelSimple> Simple =
      QueryOrRaise<IyModelSimple>(QueryOrRaise<IyComplexType>(F.Type(u"Both"))->getModel());
  // Both has an empty complex element and a simple one with a type, so its model is the simple
  // one; in Root it is the other way round.
  EXPECT_EQ(Simple->getSimpleType()->getUName(), u"Int");
  // Getting the model of Wrong works. Only resolving its type fails, because Root exists but is
  // complex.
  const Ref<IyModel> Wrong = QueryOrRaise<IyComplexType>(F.Type(u"Wrong"))->getModel();
  EXPECT_THROW(QueryOrRaise<IyModelSimple>(Wrong)->getSimpleType(), QuillException);
}

TEST(XMLSyntaxItems, Forcing) {
  TyFixture F(XMLSyntaxItemsGrammar);
  const Ref<IyChoice> Choice = F.Item<IyChoice>(u"//choice");
  const Ref<IyXMLSyntaxItem> A = F.Item(u"//choice/elementRef[1]");
  const Ref<IyXMLSyntaxItem> B = F.Item(u"//choice/elementRef[2]");
  Ref<IyXMLSyntaxItem> Forced;
  // Type starts without a value, so IsForced has to set it even when it returns false.
  TyXMLSyntaxItemForceType Type;
  Ref<IyXMLSyntaxItemForces> Forces;
  EXPECT_FALSE(Choice->IsForced(Forced, Type, Forces));
  EXPECT_EQ(Type, ftUnforced);
  // Forced through one item over the node, asked through another.
  Choice->Force(A);
  Choice->Force(Choice->getItems(0));
  // Forces are counted per node: two calls for the first reference less one release leave one, so
  // it stays forced. Dropping the node at the first release would make the next check fail.
  Choice->Unforce(A);
  EXPECT_TRUE(Choice->IsForced(Forced, Type, Forces));
  EXPECT_EQ(Type, ftForced);
  EXPECT_EQ(Forced->CompareToObject(Choice->getItems(0)), 0);
  EXPECT_FALSE(Forces);
  // With a second member forced there is no single answer: IsForced returns false, clears Forced
  // and lists both candidates in Forces, which stays null in the unambiguous case.
  Choice->Force(B);
  EXPECT_FALSE(Choice->IsForced(Forced, Type, Forces));
  EXPECT_EQ(Type, ftAmbiguous);
  ASSERT_TRUE(Forces);
  EXPECT_EQ(Forces->getCount(), 2);
  EXPECT_FALSE(Forced);
  // One release each is enough now, since the first reference had one force left and the second
  // was forced once.
  Choice->Unforce(A);
  Choice->Unforce(B);
  EXPECT_FALSE(Choice->IsForced(Forced, Type, Forces));
  EXPECT_EQ(Type, ftUnforced);

  const Ref<IyOptionalParticle> Optional = F.Item<IyOptionalParticle>(u"//optional");
  Optional->Force();
  EXPECT_TRUE(Optional->IsForced(Type));
  EXPECT_EQ(Type, ftForced);
  // The force belongs to the item object, not to the node: a new item over the same optional
  // element knows nothing of it.
  EXPECT_FALSE(F.Item<IyOptionalParticle>(u"//optional")->IsForced(Type));
  EXPECT_EQ(Type, ftUnforced);
}

TEST(XMLSyntaxTypes, FacetsEnumerationsListsUnions) {
  TyFixture F(XMLSyntaxItemsGrammar);
  const Ref<IySimpleTypeDatatypeRef> Int = QueryOrRaise<IySimpleTypeDatatypeRef>(F.Type(u"Int"));
  EXPECT_TRUE(Int->getIsNameless());
  // Each facet can be read as text or as a number. The number is -1 when the facet is absent or is
  // not a whole number, so 2.5 keeps its text but has the value -1.
  EXPECT_EQ(Int->getLength(), u"4");
  EXPECT_EQ(Int->getLengthValue(), 4);
  EXPECT_EQ(Int->getMinInclusive(), u"2.5");
  EXPECT_EQ(Int->getMinInclusiveValue(), -1);
  EXPECT_EQ(Int->getMaxInclusiveValue(), 99);
  EXPECT_EQ(Int->getMinLength(), u"");
  EXPECT_EQ(Int->getMinLengthValue(), -1);
  // The datatype is looked up by its full name among the types of the document, where its
  // declaration holds an unknownType.
  EXPECT_EQ(Int->getDatatype()->getNodeType(), nodeSimpleTypeUnknown);
  EXPECT_EQ(Int->getQName(), u"Int");
  EXPECT_EQ(Int->getDatatype()->getQName(), u"");
  // The mapping is for the XMLSchema namespace, yet it also serves the integer type, whose name
  // uses the XMLSchema-datatypes one.
  F.Mappings->setNamespaceURIByPrefix(u"xs", u"http://www.w3.org/2001/XMLSchema");
  EXPECT_EQ(Int->getDatatype()->getQName(), u"xs:integer");
  const Ref<IyPatterns> Patterns = Int->getPatterns();
  ASSERT_EQ(Patterns->getCount(), 2);
  // A pattern is parsed only when its expression is asked for, so the broken second one does not
  // keep the list from being read or the first from working.
  EXPECT_TRUE(Patterns->getPatterns(0)->getRegExp());
  EXPECT_THROW(Patterns->getPatterns(1)->getRegExp(), CyXMLPatternException);
  // A datatypeRef without a patterns element gives null, so callers must test for it before they
  // ask for a count.
  EXPECT_FALSE(QueryOrRaise<IySimpleTypeDatatypeRef>(QueryOrRaise<IySimpleTypeList>(F.Type(u"Ints"))->getMember())
                   ->getPatterns());

  const Ref<IySimpleTypeEnumerated> Colors = QueryOrRaise<IySimpleTypeEnumerated>(F.Type(u"Colors"));
  ASSERT_EQ(Colors->getCount(), 2);
  EXPECT_EQ(Colors->getEnumerations(1), u"green");
  // An enumeration without values is a valid type with a count of 0.
  EXPECT_EQ(QueryOrRaise<IySimpleTypeEnumerated>(F.Type(u"None"))->getCount(), 0);

  const Ref<IySimpleTypeList> Ints = QueryOrRaise<IySimpleTypeList>(F.Type(u"Ints"));
  // The member is made anew on each call, so keep the reference if one object is needed
  // throughout.
  const Ref<IySimpleType> M1 = Ints->getMember(), M2 = Ints->getMember();
  EXPECT_NE(Ref<IyObject>(M1), Ref<IyObject>(M2));
  EXPECT_EQ(M1->CompareToObject(M2), 0);

  const Ref<IySimpleTypeUnion> Mixed = QueryOrRaise<IySimpleTypeUnion>(F.Type(u"Mixed"));
  ASSERT_EQ(Mixed->getCount(), 2);
  // A member can name a global type or hold its own; only the second kind is checked here for
  // having the union as its parent.
  EXPECT_EQ(Mixed->getMembers(0)->getNodeType(), nodeSimpleTypeEnumerated);
  EXPECT_EQ(Mixed->getMembers(1)->getNodeType(), nodeSimpleTypeUnknown);
  EXPECT_EQ(Mixed->getMembers(1)->getParent(), static_cast<IyXMLSyntaxItem*>(Mixed.get()));
  try {
    // Root exists, but the search for simple types passes over complex ones and reports it as not
    // found.
    FindXMLSyntaxSimpleType(u"Root", F.Mappings, F.Syntax);
    ADD_FAILURE();
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"Cannot find simple type \"Root\"");
  }
}

// Damaged syntax documents: each gives a catchable error where the item
// reads the damage, never the end of the process.
TEST(XMLSyntaxTypes, DamagedDocumentsRaiseCatchableErrors) {
  const StringView Cases[] = {
      u"<types><simpleType name='T'/></types>",
      u"<types><simpleType name='T'><bogus/></simpleType></types>",
      u"<types><complexType name='T'><attributes><attribute name='x' use='often'/></attributes>"
      u"<model><complex/><simple/></model></complexType></types>",
      u"<types><complexType name='T'><attributes/><model><complex><bogus/></complex><simple/></model>"
      u"</complexType></types>",
      u"<types><complexType name='T'/></types>",
      u"<types><complexType name='T'><attributes/><model><complex><repetition min='x' max='1'/></complex>"
      u"<simple/></model></complexType></types>",
      u"<types><simpleType name='T'><unionType><member><complexType/></member></unionType></simpleType></types>",
  };
  for (const StringView Body : Cases) {
    // The fixture is built outside EXPECT_THROW, so loading a damaged document must succeed.
    TyFixture F(Body);
    // The lookup is inside the block because a damaged simple type has to fail there: nothing
    // further is read from it. A complex type can also fail at one of the later reads.
    EXPECT_THROW(
        {
          const Ref<IyType> T = F.Type(u"T");
          if (const Ref<IyComplexType> C = Query<IyComplexType>(T)) {
            // Reading the use of each attribute is what brings out the value often; the pattern
            // and the minimum below do the same for the unknown particle and for min='x'.
            for (Integer I = 0; I < C->getAttributes()->getCount(); ++I) C->getAttributes()->getAttributes(I)->getUse();
            const Ref<IyXMLSyntaxItem> P = QueryOrRaise<IyModelComplex>(C->getModel())->getPattern();
            if (const Ref<IyRepetition> R = Query<IyRepetition>(P)) R->getMin();
          }
        },
        Exception)
        << CharToUTF8Lenient(Body);
  }
}

// Walks every declaration, type and content model reachable from a syntax,
// following each element reference once.
void Walk(const Ref<IyXMLSyntaxItem>& Item, int Depth, int& Count) {
  // Stops a descent that does not end. The ASSERT leaves only this call, so the callers carry on
  // with their remaining items.
  ASSERT_LT(Depth, 64);
  // A part that is absent, such as an attribute without a type, is simply not counted.
  if (!Item) return;
  ++Count;
  if (const Ref<IyComplexType> C = Query<IyComplexType>(Item)) {
    const Ref<IyAttributes> A = C->getAttributes();
    for (Integer I = 0; I < A->getCount(); ++I) {
      // The result is dropped: the call is made because it throws on a value it does not know.
      A->getAttributes(I)->getUse();
      Walk(A->getAttributes(I)->getType_(), Depth + 1, Count);
    }
    Walk(C->getModel(), Depth + 1, Count);
  } else if (const Ref<IyModelComplex> M = Query<IyModelComplex>(Item)) {
    Walk(M->getPattern(), Depth + 1, Count);
  } else if (const Ref<IyModelSimple> S = Query<IyModelSimple>(Item)) {
    Walk(S->getSimpleType(), Depth + 1, Count);
  } else if (const Ref<IySequence> Q = Query<IySequence>(Item)) {
    for (Integer I = 0; I < Q->getCount(); ++I) Walk(Q->getItems(I), Depth + 1, Count);
  } else if (const Ref<IyChoice> H = Query<IyChoice>(Item)) {
    for (Integer I = 0; I < H->getCount(); ++I) Walk(H->getItems(I), Depth + 1, Count);
  } else if (const Ref<IyInterleave> L = Query<IyInterleave>(Item)) {
    for (Integer I = 0; I < L->getCount(); ++I) Walk(L->getItems(I), Depth + 1, Count);
  } else if (const Ref<IyOptionalParticle> O = Query<IyOptionalParticle>(Item)) {
    Walk(O->getItem(), Depth + 1, Count);
  } else if (const Ref<IyRepetition> R = Query<IyRepetition>(Item)) {
    EXPECT_GE(R->getMin(), 0);
    Walk(R->getItem(), Depth + 1, Count);
  } else if (const Ref<IyElementRef> E = Query<IyElementRef>(Item)) {
    // The reference is resolved but not entered, so a grammar that refers back to itself still
    // ends. The content of global elements is walked from the test's own loop.
    Ref<IyElement> Element;
    EXPECT_TRUE(E->FindElement(Element)) << CharToUTF8Lenient(E->getUName());
  } else if (const Ref<IySimpleTypeDatatypeRef> D = Query<IySimpleTypeDatatypeRef>(Item)) {
    // Called only so that a datatype missing from the file raises an error.
    D->getDatatype();
    if (const Ref<IyPatterns> P = D->getPatterns())
      for (Integer I = 0; I < P->getCount(); ++I) P->getPatterns(I)->getRegExp();
  } else if (const Ref<IySimpleTypeList> T = Query<IySimpleTypeList>(Item)) {
    Walk(T->getMember(), Depth + 1, Count);
  } else if (const Ref<IySimpleTypeUnion> U = Query<IySimpleTypeUnion>(Item)) {
    for (Integer I = 0; I < U->getCount(); ++I) Walk(U->getMembers(I), Depth + 1, Count);
  }
}

TEST(XMLSyntaxItems, GoldenFilesReadWhole) {
  for (const char* Name : {"dtd-order.syn", "xsd-shop.syn", "inferred.syn"}) {
    // Binary mode keeps line endings as they are in the file. A file that cannot be opened gives
    // empty text, which the validity check below reports with its name.
    std::ifstream In(std::filesystem::path(TAVRIX_SYNTAX_GOLDEN) / Name, std::ios::binary);
    std::stringstream Bytes;
    Bytes << In.rdbuf();
    const Ref<TxXMLSyntax> Syntax = SyntaxOf(Bytes.str());
    ASSERT_TRUE(Syntax->getIsValid()) << Name;
    const Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
    const Ref<IyElements> Elements =
        QueryOrRaise<IyElements>(CreateXMLSyntaxItem(Syntax->getGlobalElements(), Mappings, Syntax));
    const Ref<IyTypes> Types = QueryOrRaise<IyTypes>(CreateXMLSyntaxItem(Syntax->getGlobalTypes(), Mappings, Syntax));
    int Count = 0;
    // Walk starts from the type, not the element, because it has no branch that enters an element.
    for (Integer I = 0; I < Elements->getCount(); ++I) Walk(Elements->getElements(I)->getType_(), 0, Count);
    for (Integer I = 0; I < Types->getCount(); ++I) {
      // Every global type is found again by its name.
      const Ref<IyType> T = Types->getTypes(I);
      // Compared by node, since the lookup makes another object. It also requires names to be
      // unique across both kinds of type: a simple type sharing its name with a complex one would
      // be found as the complex one.
      EXPECT_EQ(FindXMLSyntaxType(T->getUName(), Mappings, Syntax)->CompareToObject(T), 0) << Name;
      Walk(T, 0, Count);
    }
    EXPECT_GT(Elements->getCount(), 0) << Name;
    EXPECT_GE(Types->getCount(), 46) << Name;
    // Each global type adds one to Count by itself, so a larger number shows that the walk also
    // reached something beyond that list.
    EXPECT_GT(Count, Types->getCount()) << Name;
  }
}

}  // namespace
