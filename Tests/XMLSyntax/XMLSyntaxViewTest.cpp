// The syntax view over a small syntax document.
#include <gtest/gtest.h>

#include "SyntaxTestSupport.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLSyntaxView_y.h"

namespace {

// A local name is appended to this to form a universal name, such as the braces and URI followed
// by "int". The fixture and the expected values both build on it, so they cannot drift apart.
const std::string XMLSyntaxViewB = "{http://www.w3.org/2001/XMLSchema-datatypes}";

// The tests address this text by position, so the order of siblings matters. Global elements are e
// with type T at 0, e with type S at 1, both at 2 and lost at 3. Types are simple T at 0, complex
// T at 1, simple S at 2 and anyType at 3. Inserting an entry anywhere but at the end of a section
// shifts the indexes used below.
const std::string XMLSyntaxViewDocument =
    "<syntax namespace='urn:v'><attributes>"
    "<attribute name='{urn:v}d' use='optional' default='a&lt;b&amp;c' type='" +
    XMLSyntaxViewB +
    "string'/>"
    "<attribute name='{urn:v}n' use='fixed'/></attributes>"
    "<elements><element name='{urn:v}e' type='{urn:v}T'/><element name='{urn:v}e' type='{urn:v}S'/>"
    "<element name='{urn:v}both' type='" +
    XMLSyntaxViewB +
    "int'><simpleType><unknownType/></simpleType></element>"
    "<element name='{urn:v}lost' type='{urn:v}Missing'/></elements>"
    "<entities><entity name='copy' value='(c)'/></entities>"
    "<namespaces><namespace uri='urn:v'/></namespaces>"
    "<namespacePrefixes><namespacePrefix prefix='v' uri='urn:v'/><namespacePrefix prefix='w' uri='urn:v'/>"
    "</namespacePrefixes><schemas><schema url='http://example.org/v.xsd'/></schemas>"
    "<types><simpleType name='{urn:v}T'><unknownType/></simpleType>"
    "<complexType name='{urn:v}T'><attributes><attribute name='x' use='mandatory'/></attributes>"
    "<model><complex/><simple/></model></complexType>"
    "<simpleType name='{urn:v}S'><unknownType/></simpleType>"
    "<complexType name='" +
    XMLSyntaxViewB +
    "anyType'><attributes/><model><complex/><simple/></model></complexType>"
    "</types><xslt><complexType name='{urn:v}X'><attributes/><model><complex/><simple/></model></complexType>"
    "</xslt></syntax>";

TEST(XMLSyntaxView, SectionsItemsAndTypes) {
  const Ref<TxXMLSyntax> Loaded = SyntaxOf(XMLSyntaxViewDocument);
  ASSERT_TRUE(Loaded->getIsValid());
  const Ref<IyXMLSyntax> S = CreateXMLSyntaxView(Ref<IxXMLSyntax>(Loaded));
  EXPECT_EQ(S->getNamespace(), u"urn:v");
  // The fixture's root carries only a namespace attribute; the absent ones read as empty text and
  // raise nothing.
  EXPECT_EQ(S->getSchemaURL(), u"");
  EXPECT_EQ(S->getPublicID(), u"");

  const Ref<IyXMLAttributes> A = S->getGlobalAttributes();
  ASSERT_EQ(A->getCount(), 2);
  // The default keeps its markup escaped; none gives the empty text.
  EXPECT_EQ(A->getAttributes(0)->getDefault_(), u"a&lt;b&amp;c");
  EXPECT_EQ(A->getAttributes(1)->getDefault_(), u"");
  EXPECT_EQ(A->FindByUniversalName(u"{urn:v}n")->getUse(), useFixed);
  EXPECT_EQ(A->getAttributes(0)->getTypeAsBuiltInType()->getXYZDatatype(),
            UniversalNameToXYZDatatype(UTF8ToCharStrict(XMLSyntaxViewB + "string")));
  EXPECT_FALSE(A->FindByUniversalName(u"{urn:v}none"));

  const Ref<IyXMLElements> E = S->getGlobalElements();
  // The first of two declarations of one name.
  const Ref<IyXMLElement> First = E->FindByUniversalName(u"{urn:v}e");
  // The second e names type S, so getting T here proves that the search stopped at the first
  // match.
  EXPECT_EQ(First->getTypeRef()->getUniversalName(), u"{urn:v}T");
  // Redirected only when allowed; the complex type of a name comes first.
  EXPECT_FALSE(First->getTypeAsComplexType(false));
  // Simple T stands before complex T in the document, yet the complex one is returned: kind
  // outranks position.
  const Ref<IyXMLComplexType> T = First->getTypeAsComplexType(true);
  ASSERT_TRUE(T);
  EXPECT_EQ(T->getAttributes()->getAttributes(0)->getUse(), useMandatory);
  EXPECT_EQ(T->getSyntax()->getNamespace(), u"urn:v");
  EXPECT_THROW(T->getMixed(), EDOMNotImplemented);
  // A simple type named T does exist, but the name already resolves to the complex one, so asking
  // for a simple type gives null.
  EXPECT_FALSE(First->getTypeAsSimpleType(true));
  // Only the index reaches this second e, since a search by name ends at the first. S has no
  // complex namesake, so the redirect arrives at the simple type.
  EXPECT_EQ(E->getElements(1)->getTypeAsSimpleType(true)->getValue(), u"simpleType");
  // A local type wins over the type attribute, except for the built-in one.
  const Ref<IyXMLElement> Both = E->getElements(2);
  // No redirect is needed, because the simpleType is a child of the element itself.
  EXPECT_TRUE(Both->getTypeAsSimpleType(false));
  EXPECT_EQ(Both->getTypeAsBuiltInType()->getName()->getLocalName(), u"int");
  // The type attribute names a type that no section declares; even with redirection allowed the
  // answer is null, not an exception.
  EXPECT_FALSE(E->getElements(3)->getTypeAsComplexType(true));

  EXPECT_EQ(S->getGlobalEntities()->FindByUniversalName(u"copy")->getValue(), u"(c)");
  Ref<IyXMLNamespacePrefix> P;
  // The key is the URI. Both v and w are bound to urn:v, and the first in document order is
  // returned.
  EXPECT_TRUE(S->getGlobalNamespacePrefixes()->Find(u"urn:v", P));
  EXPECT_EQ(P->getPrefix(), u"v");
  // Here "v" is a prefix, not a URI, so nothing matches. P still held the earlier result, and the
  // next check shows that a failed search clears it.
  EXPECT_FALSE(S->getGlobalNamespacePrefixes()->Find(u"v", P));
  EXPECT_FALSE(P);
  Ref<IyXMLNamespace> N;
  EXPECT_TRUE(S->getGlobalNamespaces()->Find(u"urn:v", N));
  EXPECT_EQ(S->getGlobalSchemas()->getSchema(0)->getURL(), u"http://example.org/v.xsd");

  const Ref<IyXMLTypes> Types = S->getGlobalTypes();
  // Stops the test here if the count is off, as the checks below index up to 3.
  ASSERT_EQ(Types->getCount(), 4);
  EXPECT_EQ(Types->getType_(1)->getType_(), cmpComplex);
  EXPECT_FALSE(Types->getTypeAsSimpleType(1));
  // A built-in name makes a built-in type whatever its element.
  EXPECT_EQ(Types->getType_(3)->getType_(), cmpBuiltIn);
  // The node is a complexType element, but its built-in name decides the kind, so the complex view
  // of it is null.
  EXPECT_FALSE(Types->getTypeAsComplexType(3));
  EXPECT_EQ(Types->getTypeAsBuiltInType(3)->getName()->getLocalName(), u"anyType");
  // Two separate calls must agree, so this holds only while the value generated for int is
  // repeatable.
  EXPECT_EQ(CreateXMLBuiltInType(UTF8ToCharStrict(XMLSyntaxViewB + "int"))->GenerateRandomValue(),
            XYZDatatypeSampleValue(UniversalNameToXYZDatatype(UTF8ToCharStrict(XMLSyntaxViewB + "int"))));
  // The xslt section is searched on its own: X is declared only there, and T only under types.
  EXPECT_TRUE(S->getGlobalXSLT()->FindByUniversalName(u"{urn:v}X"));
  EXPECT_FALSE(S->getGlobalXSLT()->FindByUniversalName(u"{urn:v}T"));
}

TEST(XMLSyntaxView, InvalidInputsFailCatchably) {
  // A root without its sections is refused when the view is created, before anything is read from
  // it.
  EXPECT_THROW(CreateXMLSyntaxView(Ref<IxXMLSyntax>(SyntaxOf("<syntax/>"))), EAssertionFailed);
  // The name is well formed but lies outside the datatypes namespace.
  EXPECT_THROW(CreateXMLBuiltInType(u"{urn:v}T"), EAssertionFailed);
  const Ref<IyXMLSyntax> S = CreateXMLSyntaxView(Ref<IxXMLSyntax>(SyntaxOf(XMLSyntaxViewDocument)));
  // An index beyond the section has no node.
  EXPECT_THROW(S->getGlobalEntities()->getEntities(5), EAssertionFailed);
  // All eight sections are present, so the view can be created. The damage sits in single values:
  // a use of "often" and a type element called bogus.
  const Ref<TxXMLSyntax> Damaged = SyntaxOf(
      "<syntax><attributes><attribute name='a' use='often'/></attributes><elements/><entities/>"
      "<namespaces/><namespacePrefixes/><schemas/><types><bogus name='x'/></types><xslt/></syntax>");
  const Ref<IyXMLSyntax> D = CreateXMLSyntaxView(Ref<IxXMLSyntax>(Damaged));
  // Damage inside an item surfaces when the item is read, with a different exception from the
  // assertion failures above.
  EXPECT_THROW(D->getGlobalAttributes()->getAttributes(0)->getUse(), CyXMLSyntaxInvalidException);
  EXPECT_THROW(D->getGlobalTypes()->getType_(0)->getType_(), CyXMLSyntaxInvalidException);
}

}  // namespace
