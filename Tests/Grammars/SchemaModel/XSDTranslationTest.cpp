// The translation of compiled XML Schemas into syntaxes: fixture schemas
// for each construct, documents read through includes, imports and
// redefinitions, failures, and real schemas from Debian packages.
#include <filesystem>

#include "Grammars/GrammarTestSupport.h"
#include "Grammars/XSD2Syntax_xT.h"
#include "IO/URLGUI_y.h"
#include "Platform/SchemaModel/XercesSchemaModel.h"
#include "Text/Encodings_y.h"
#include "XML/Filetype_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLProcessor/Jvm/JavaTestSupport.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

const std::string TranslationXS = "xmlns:xs='http://www.w3.org/2001/XMLSchema'";
// The syntax names the built-in types in the datatypes namespace, not in the XML Schema namespace
// that the schemas themselves use. Expected type names are put together with this prefix, for
// example DT + "int".
const std::string DT = "{http://www.w3.org/2001/XMLSchema-datatypes}";

// Adds to the plain conversion a shorthand for schemas that have to succeed: a test supplies just
// the components, and the fixture writes the schema element around them, stores the file and
// reports a failure with the converter's message. The error of the last conversion stays in the
// fixture.
class XSDTranslationTest : public GrammarTest {
 protected:
  // Assigns Ok on each call, whatever it held before. The result reads from the blob, which is
  // expected to be empty after a failure.
  TySyntaxResult Convert(const String& Schema, bool& Ok) {
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    Ok = Converter->TranslateURL(CurrentSyntaxVersion(), Schema, Ref<IyBlob>(Blob), nullptr, Error);
    return TySyntaxResult(Blob);
  }
  // The syntax of a schema that must convert.
  TySyntaxResult Converted(const std::string& Name, const std::string& Body, const std::string& Attributes = "") {
    // Attributes go into the start tag of the schema element. That is the place for a target
    // namespace and for the prefixes the body uses; the prefix xs is already declared.
    bool Ok = false;
    TySyntaxResult R =
        Convert(Put(Name, "<xs:schema " + TranslationXS + " " + Attributes + ">" + Body + "</xs:schema>"), Ok);
    // An EXPECT, because the fatal ASSERT macros return without a value and cannot stand in a
    // function that returns one. The caller goes on with the result, and its own comparisons then
    // fail too.
    EXPECT_TRUE(Ok) << Name << ": " << ErrorText();
    return R;
  }
  // Can be called after a success as well: without an error it gives the empty string.
  std::string ErrorText() const { return Error ? CharToUTF8Lenient(Error->getShortDisplayMessage()) : ""; }
  Ref<TxXSD2Syntax> Converter = New<TxXSD2Syntax>();
  Ref<IyXMLError> Error;
};

TEST_F(XSDTranslationTest, ComponentsOfOneSchema) {
  struct TyCase {
    const char* Name;
    std::string Body, XPath, Expected;
  };
  // The value a|b stays one enumeration value, so the bar does not separate values. With maxLength
  // 3, ab (2 characters) stays and abcd (4) goes; without an enumeration the facet is kept on the
  // datatype reference instead. An unbounded maximum is written as -1, 0..1 as optional, and an
  // item that occurs exactly once gets no wrapper. In the prohibited case type t does not mention
  // q and still lists it, because it is inherited from the base, whereas p is gone.
  const TyCase Cases[] = {
      {"a fixed element value: the default and its only enumeration value, a bar included",
       "<xs:element name='e' type='xs:string' fixed='a|b'/>", "elements/element[@name='e']",
       "<element name=\"e\" default=\"a|b\"><simpleType><enumeratedType><enumeration value=\"a|b\"/>"
       "</enumeratedType></simpleType></element>"},
      {"maxLength 3 on string: a datatype reference",
       "<xs:element name='e'><xs:simpleType><xs:restriction base='xs:string'><xs:maxLength value='3'/>"
       "</xs:restriction></xs:simpleType></xs:element>",
       "elements/element[@name='e']/simpleType",
       "<simpleType><datatypeRef name=\"" + DT + "string\" maxLength=\"3\"/></simpleType>"},
      {"maxLength 3 drops the longer enumeration value",
       "<xs:element name='e'><xs:simpleType><xs:restriction base='xs:string'><xs:maxLength value='3'/>"
       "<xs:enumeration value='ab'/><xs:enumeration value='abcd'/></xs:restriction></xs:simpleType></xs:element>",
       "elements/element[@name='e']/simpleType",
       "<simpleType><enumeratedType><enumeration value=\"ab\"/></enumeratedType></simpleType>"},
      {"a restriction without facets inherits its base's values",
       "<xs:simpleType name='c'><xs:restriction base='xs:token'><xs:enumeration value='x'/>"
       "<xs:enumeration value='y'/></xs:restriction></xs:simpleType><xs:element name='e'><xs:simpleType>"
       "<xs:restriction base='c'/></xs:simpleType></xs:element>",
       "elements/element[@name='e']/simpleType",
       "<simpleType><enumeratedType><enumeration value=\"x\"/><enumeration value=\"y\"/></enumeratedType>"
       "</simpleType>"},
      {"a boolean attribute names the built-in type",
       "<xs:element name='e'><xs:complexType><xs:attribute name='b' type='xs:boolean'/></xs:complexType>"
       "</xs:element>",
       "types/complexType/attributes/attribute[@name='b']/@type", "type=\"" + DT + "boolean\""},
      {"simple content: empty, its type in simple, boolean's four values",
       "<xs:element name='e'><xs:complexType><xs:simpleContent><xs:extension base='xs:boolean'>"
       "<xs:attribute name='a'/></xs:extension></xs:simpleContent></xs:complexType></xs:element>",
       "types/complexType/model",
       "<model><complex/><simple><simpleType><enumeratedType><enumeration value=\"0\"/><enumeration value=\"1\"/>"
       "<enumeration value=\"false\"/><enumeration value=\"true\"/></enumeratedType></simpleType></simple></model>"},
      {"occurrences: 0..unbounded repeats, 0..1 is optional",
       "<xs:element name='e'><xs:complexType><xs:sequence><xs:element name='a' minOccurs='0' "
       "maxOccurs='unbounded'/><xs:element name='b' minOccurs='0'/></xs:sequence></xs:complexType></xs:element>",
       "types/complexType/model/complex/sequence",
       "<sequence><repetition min=\"0\" max=\"-1\"><element name=\"a\" type=\"" + DT +
           "anyType\"/></repetition><optional><element name=\"b\" type=\"" + DT + "anyType\"/></optional></sequence>"},
      {"xs:all is an interleave of its elements",
       "<xs:element name='e'><xs:complexType><xs:all><xs:element name='a'/><xs:element name='b' minOccurs='0'/>"
       "</xs:all></xs:complexType></xs:element>",
       "types/complexType/model/complex/interleave",
       "<interleave><element name=\"a\" type=\"" + DT + "anyType\"/><optional><element name=\"b\" type=\"" + DT +
           "anyType\"/></optional></interleave>"},
      {"a prohibited attribute leaves no trace",
       "<xs:complexType name='base'><xs:attribute name='p'/><xs:attribute name='q'/></xs:complexType>"
       "<xs:complexType name='t'><xs:complexContent><xs:restriction base='base'><xs:attribute name='p' "
       "use='prohibited'/></xs:restriction></xs:complexContent></xs:complexType>",
       "types/complexType[@name='t']/attributes",
       "<attributes><attribute name=\"q\" use=\"optional\" type=\"" + DT + "anySimpleType\"/></attributes>"},
      {"##other without target namespace excludes ##local",
       "<xs:element name='e'><xs:complexType><xs:sequence><xs:any namespace='##other'/></xs:sequence>"
       "</xs:complexType></xs:element>",
       "types/complexType/model/complex/any", "<any name=\" \" excludeURI=\"##local\" includeURI=\"##any\"/>"},
      {"##targetNamespace ##local without target namespace includes ##local alone",
       "<xs:element name='e'><xs:complexType><xs:sequence><xs:any namespace='##targetNamespace ##local'/>"
       "</xs:sequence></xs:complexType></xs:element>",
       "types/complexType/model/complex/any", "<any name=\" \" excludeURI=\"\" includeURI=\"##local\"/>"},
      {"a list of an enumerated type takes the item's values",
       "<xs:simpleType name='c'><xs:restriction base='xs:token'><xs:enumeration value='x'/></xs:restriction>"
       "</xs:simpleType><xs:element name='e'><xs:simpleType><xs:list itemType='c'/></xs:simpleType></xs:element>",
       "elements/element[@name='e']/simpleType",
       "<simpleType><enumeratedType><enumeration value=\"x\"/></enumeratedType></simpleType>"},
      {"a union names its members",
       "<xs:element name='e'><xs:simpleType><xs:union memberTypes='xs:int xs:date'/></xs:simpleType></xs:element>",
       "elements/element[@name='e']/simpleType",
       "<simpleType><unionType><member type=\"" + DT + "int\"/><member type=\"" + DT +
           "date\"/></unionType></simpleType>"},
      {"annotations reach the element",
       "<xs:element name='e' type='xs:string'><xs:annotation><xs:documentation source='http://example.org/e'>"
       "The e element.</xs:documentation></xs:annotation></xs:element>",
       "elements/element[@name='e']/@annotation", "annotation=\"The e element.\""},
  };
  int N = 0;
  for (const TyCase& C : Cases) {
    // A schema that fails is reported by Converted without ending the test, so the remaining cases
    // still run.
    const TySyntaxResult R = Converted("c" + std::to_string(++N) + ".xsd", C.Body);
    EXPECT_EQ(R.Xml(UTF8ToCharStrict(C.XPath)), C.Expected) << C.Name;
  }
}

// One declaration met in several places keeps what each place adds: the
// occurrence of each reference to an element, the use and value of each
// type's use of an attribute.
TEST_F(XSDTranslationTest, OneDeclarationReferencedWithDifferentOccurrencesAndUses) {
  // The five references to g have the occurrences 1, 0..1, 1, 2..unbounded and 0..1. Plain ones
  // stand between the others, so an occurrence carried over from one reference to the next would
  // show. The attribute a is used in the same way, with a default, a fixed value, nothing and
  // required on different types.
  const TySyntaxResult R = Converted(
      "refs.xsd",
      "<xs:element name='g' type='xs:string'/><xs:attribute name='a' type='xs:string'/>"
      "<xs:element name='e'><xs:complexType><xs:sequence><xs:element ref='g'/><xs:element ref='g' minOccurs='0'/>"
      "<xs:element ref='g'/><xs:element ref='g' minOccurs='2' maxOccurs='unbounded'/><xs:element ref='g' "
      "minOccurs='0'/></xs:sequence><xs:attribute ref='a' use='required'/></xs:complexType></xs:element>"
      "<xs:element name='f'><xs:complexType><xs:attribute ref='a' default='x'/></xs:complexType></xs:element>"
      "<xs:element name='h'><xs:complexType><xs:attribute ref='a' fixed='y'/></xs:complexType></xs:element>"
      "<xs:element name='k'><xs:complexType><xs:attribute ref='a'/></xs:complexType></xs:element>"
      "<xs:element name='m'><xs:complexType><xs:attribute ref='a' use='required'/></xs:complexType></xs:element>");
  // The plain references have no wrapper, 0..1 gives optional, and 2..unbounded gives a repetition
  // from 2 to -1. The second and the last reference come out alike although others stand between
  // them.
  EXPECT_EQ(R.Xml(u"types/complexType[1]/model/complex/sequence"),
            "<sequence><elementRef name=\"g\"/><optional><elementRef name=\"g\"/></optional><elementRef "
            "name=\"g\"/><repetition min=\"2\" max=\"-1\"><elementRef name=\"g\"/></repetition><optional>"
            "<elementRef name=\"g\"/></optional></sequence>");
  // The type as an attribute, as four of the five uses write it. The fixed use has a nested
  // simpleType instead, whose only enumeration value is the fixed one.
  const std::string Type = "type=\"" + DT + "string\"";
  // The nameless types in the order of their elements: e, f, h, k, m.
  const std::string Expected[] = {
      "<attribute name=\"a\" use=\"mandatory\" " + Type + "/>",
      "<attribute name=\"a\" use=\"optional\" " + Type + " default=\"x\"/>",
      "<attribute name=\"a\" use=\"fixed\" default=\"y\"><simpleType name=\"" + DT +
          "string\"><enumeratedType><enumeration value=\"y\"/></enumeratedType></simpleType></attribute>",
      "<attribute name=\"a\" use=\"optional\" " + Type + "/>",
      "<attribute name=\"a\" use=\"mandatory\" " + Type + "/>",
  };
  // XPath counts from 1, so Expected[0] belongs to complexType[1], the type of element e. The use
  // on k has neither the default x of f nor the fixed value y of h, which come before it.
  for (size_t I = 0; I < std::size(Expected); ++I)
    EXPECT_EQ(R.Xml(UTF8ToCharStrict("types/complexType[" + std::to_string(I + 1) + "]/attributes/attribute")),
              Expected[I])
        << I;
}

// The uses of one attribute group on several types, and references to one
// element with one occurrence in several content models, write the same
// items on each: annotation, documentation, default and a nameless type's
// values included.
TEST_F(XSDTranslationTest, OneAttributeGroupAndOneReferenceOnSeveralTypes) {
  // Type t2 has an attribute of its own in front of the group, so the group's attributes do not
  // stand at the same positions in both types. Both types also refer to g with the same
  // occurrence, 0..1.
  const TySyntaxResult R =
      Converted("group.xsd",
                "<xs:element name='g' type='xs:string'/><xs:attributeGroup name='common'><xs:attribute name='kind' "
                "default='b'><xs:annotation><xs:documentation source='http://example.org/kind'>The kind"
                "</xs:documentation></xs:annotation><xs:simpleType><xs:restriction base='xs:token'><xs:enumeration "
                "value='b'/><xs:enumeration value='a'/></xs:restriction></xs:simpleType></xs:attribute><xs:attribute "
                "name='fixed' type='xs:token' fixed='f'/></xs:attributeGroup>"
                "<xs:complexType name='t1'><xs:sequence><xs:element ref='g' minOccurs='0'/></xs:sequence>"
                "<xs:attributeGroup ref='common'/></xs:complexType>"
                "<xs:complexType name='t2'><xs:sequence><xs:element ref='g' minOccurs='0'/></xs:sequence>"
                "<xs:attribute name='own' type='xs:int'/><xs:attributeGroup ref='common'/></xs:complexType>"
                "<xs:element name='e1' type='t1'/><xs:element name='e2' type='t2'/>");
  // The documentation's text becomes the annotation, with a full stop added to "The kind", and its
  // source becomes the documentation attribute. The values are declared as b, a and written as a,
  // b.
  const std::string Kind =
      "<attribute name=\"kind\" use=\"optional\" default=\"b\" annotation=\"The kind.\" "
      "documentation=\"http://example.org/kind\"><simpleType><enumeratedType><enumeration value=\"a\"/>"
      "<enumeration value=\"b\"/></enumeratedType></simpleType></attribute>";
  // A fixed attribute is written with the use fixed, its value as the default, and the same value
  // as the only one in its enumeration.
  const std::string Fixed =
      "<attribute name=\"fixed\" use=\"fixed\" default=\"f\"><simpleType><enumeratedType><enumeration "
      "value=\"f\"/></enumeratedType></simpleType></attribute>";
  // Both types are held against the same expected strings, so an item that is complete on the
  // first type and shortened on the second fails here.
  for (const char* Type : {"t1", "t2"}) {
    const std::string Path = std::string("types/complexType[@name='") + Type + "']";
    EXPECT_EQ(R.Xml(UTF8ToCharStrict(Path + "/attributes/attribute[@name='kind']")), Kind) << Type;
    EXPECT_EQ(R.Xml(UTF8ToCharStrict(Path + "/attributes/attribute[@name='fixed']")), Fixed) << Type;
    // The occurrence belongs to the reference, so the optional wrapper must be there in the second
    // type as well as in the first.
    EXPECT_EQ(R.Xml(UTF8ToCharStrict(Path + "/model/complex/optional")),
              "<optional><elementRef name=\"g\"/></optional>")
        << Type;
  }
}

TEST_F(XSDTranslationTest, AbstractElementsAndSubstitutionGroups) {
  // Two groups that differ in one point: the head shape is abstract, the head note is not. Element
  // r refers to the heads alone, so the members in its content model can come only from the
  // substitution groups.
  const TySyntaxResult R =
      Converted("s.xsd",
                "<xs:element name='shape' abstract='true'/><xs:element name='circle' substitutionGroup='shape'/>"
                "<xs:element name='square' substitutionGroup='shape'/>"
                "<xs:element name='note'/><xs:element name='a' substitutionGroup='note'/>"
                "<xs:element name='b' substitutionGroup='note'/>"
                "<xs:element name='r'><xs:complexType><xs:sequence><xs:element ref='shape'/><xs:element ref='note'/>"
                "</xs:sequence></xs:complexType></xs:element>");
  // An abstract element may not occur in a document itself, so it is missing from the list of
  // elements; its members stand in for it where it is referenced.
  EXPECT_EQ(R.Xml(u"elements/element[@name='shape']"), "(none)") << "abstract: no declaration of its own";
  // The abstract head's set holds its members; the other head's holds
  // itself too.
  EXPECT_EQ(R.Xml(u"types/complexType/model/complex/sequence"),
            "<sequence><choice><elementRef name=\"circle\"/><elementRef name=\"square\"/></choice><choice>"
            "<elementRef name=\"a\"/><elementRef name=\"b\"/><elementRef name=\"note\"/></choice></sequence>");
}

TEST_F(XSDTranslationTest, IncludedImportedAndRedefinedDocumentsAreCompiledAndListed) {
  // An included document must have the target namespace of the one that includes it, or none,
  // hence urn:m here as in main.xsd.
  const String Part = Put("part.xsd", "<xs:schema " + TranslationXS +
                                          " targetNamespace='urn:m' xmlns='urn:m'><xs:element name='part' "
                                          "type='xs:string'/></xs:schema>");
  // An import is for another namespace, here urn:o. The main schema gives this file's location
  // itself, in contrast to the one for urn:k.
  const String Other = Put("other.xsd", "<xs:schema " + TranslationXS +
                                            " targetNamespace='urn:o'><xs:element name='other' "
                                            "type='xs:int'/></xs:schema>");
  // No schema below mentions this file by name. Its element known appears in the result only if
  // the catalog is asked for urn:k.
  const String Known = Put(
      "known.xsd", "<xs:schema " + TranslationXS + " targetNamespace='urn:k'><xs:element name='known'/></xs:schema>");
  // The original type t, with the single element a. The main schema redefines it as an extension
  // of itself.
  const String Red = Put("red.xsd", "<xs:schema " + TranslationXS +
                                        " targetNamespace='urn:m' xmlns='urn:m'><xs:complexType name='t'>"
                                        "<xs:sequence><xs:element name='a'/></xs:sequence></xs:complexType>"
                                        "</xs:schema>");
  // The catalog leads the namespace urn:k to known.xsd. It has a name so that it lives to the end
  // of the test: an unnamed object would be gone at the end of this statement, before the
  // conversion.
  const TyScopedCatalog Catalog(New<TyTestCatalog>(u"", u"", u"urn:k", Known));
  // All four ways to another document in one schema: an include, an import with a location, an
  // import without one, and a redefine. The last has an extension whose base is the type's own
  // name, which XML Schema permits inside a redefine.
  const TySyntaxResult R =
      Converted("main.xsd",
                "<xs:include schemaLocation='part.xsd'/><xs:import namespace='urn:o' schemaLocation='other.xsd'/>"
                "<xs:import namespace='urn:k'/><xs:redefine schemaLocation='red.xsd'><xs:complexType name='t'>"
                "<xs:complexContent><xs:extension base='t'><xs:sequence><xs:element name='b'/></xs:sequence>"
                "</xs:extension></xs:complexContent></xs:complexType></xs:redefine>"
                "<xs:element name='main' type='t'/>",
                "targetNamespace='urn:m' xmlns='urn:m'");
  const TySyntaxResult& S = R;
  // The main document is listed like those it leads to. Converted does not return the URL it
  // stored the schema under, so URL() works it out from the file name.
  for (const String& U : {URL("main.xsd"), Part, Other, Known, Red})
    EXPECT_NE(S.Xml(u"schemas/schema[@url='" + U + u"']"), "(none)") << CharToUTF8Lenient(U);
  // One global element from each document that declares one; red.xsd declares just the type, which
  // is checked next.
  for (const char* Name : {"{urn:m}part", "{urn:o}other", "{urn:k}known", "{urn:m}main"})
    EXPECT_NE(S.Xml(UTF8ToCharStrict(std::string("elements/element[@name='") + Name + "']")), "(none)") << Name;
  // One sequence with a and then b: the content of the original comes first, then that of the
  // extension, without a nested sequence for each. The original t alone would show only a.
  EXPECT_EQ(S.Xml(u"types/complexType[@name='{urn:m}t']/model/complex"),
            "<complex elementsAllowed=\"true\"><sequence><element name=\"a\" type=\"" + DT +
                "anyType\"/><element name=\"b\" type=\"" + DT + "anyType\"/></sequence></complex>")
      << "the redefinition extends";
}

// An import whose tag holds "schemaLocation" only inside another
// attribute's value has no location: the catalogs give it one.
TEST_F(XSDTranslationTest, AnImportWithoutLocationBesideOneWithALocation) {
  const String Known = Put(
      "known2.xsd", "<xs:schema " + TranslationXS + " targetNamespace='urn:k'><xs:element name='known'/></xs:schema>");
  // The URL is not kept, because the main schema finds the file through its relative location, as
  // both are stored in the same folder.
  Put("other2.xsd", "<xs:schema " + TranslationXS + " targetNamespace='urn:o'><xs:element name='other'/></xs:schema>");
  const TyScopedCatalog Catalog(New<TyTestCatalog>(u"", u"", u"urn:k", Known));
  // The import for urn:o has a real location, the one for urn:k only a note whose value reads like
  // one. A plain search of the tag's text would take elsewhere.xsd for the location, and the
  // catalog would then have no part in it.
  const TySyntaxResult R =
      Converted("imports.xsd",
                "<xs:import namespace='urn:o' schemaLocation='other2.xsd'/><xs:import namespace='urn:k' "
                "n:note=' schemaLocation=\"elsewhere.xsd\"'/><xs:element name='main'/>",
                "xmlns:n='urn:n'");
  // The element known comes from known2.xsd, which nothing but the catalog leads to, so finding it
  // shows that the import was treated as one without a location.
  for (const char* Name : {"{urn:o}other", "{urn:k}known"})
    EXPECT_NE(R.Xml(UTF8ToCharStrict(std::string("elements/element[@name='") + Name + "']")), "(none)") << Name;
}

TEST_F(XSDTranslationTest, DocumentsThatCannotBeReadOrCompiled) {
  // Starts as true, so that the first failure has to be set by the conversion itself.
  bool Ok = true;
  // The file gone.xsd is not written anywhere in this test, so the main schema can be read and its
  // include cannot.
  const String Main =
      Put("m.xsd", "<xs:schema " + TranslationXS + "><xs:include schemaLocation='gone.xsd'/></xs:schema>");
  Convert(Main, Ok);
  EXPECT_FALSE(Ok);
  EXPECT_EQ(ErrorText(), "Cannot find XML Schema \"" +
                             CharToUTF8Lenient(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Main)) +
                             "\".\r\nPlease make sure the URL is correct.")
      << "the main document's URL, as for a main document not found";

  // A document that opens but whose read fails half way.
  SetJavaDocumentOpener([](const Ref<IyURL>& U) -> Ref<IyXMLInputData> {
    // Other documents, the main schema among them, have to open normally, or the test would fail
    // on the wrong one. They are passed on to the redirector.
    if (!U->getToStr().ends_with(u"broken.xsd")) return RedirectorInstance()->OpenAsXMLInputData(U);
    // Input data is returned, not null, and its stream is the one that fails. The failure thus
    // arises while the document is read and not when it is opened. No file broken.xsd is stored;
    // this opener alone supplies it.
    return New<CyXMLInputDataFromRewindableInputStream>(New<CyFiletype>(U, true, idXML, false, UTF8Encoding()),
                                                        Ref<IyRewindableInputStream>(New<TyFailingRewindable>()));
  });
  const String Main1 =
      Put("m1.xsd", "<xs:schema " + TranslationXS + "><xs:include schemaLocation='broken.xsd'/></xs:schema>");
  Convert(Main1, Ok);
  // Taken away before the results are checked, so that the conversion of m2.xsd below reads its
  // include in the ordinary way.
  SetJavaDocumentOpener(nullptr);
  EXPECT_FALSE(Ok);
  // The message for a document that was found but could not be read begins with "Cannot load"; the
  // missing one above gave "Cannot find". Both name the main document.
  EXPECT_EQ(ErrorText(), "Cannot load XML Schema \"" +
                             CharToUTF8Lenient(CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(Main1)) +
                             "\".\r\nPlease make sure the computer is connected to the Internet.");

  const String Part =
      Put("p.xsd", "<xs:schema " + TranslationXS + ">\n<xs:element name='e' type='nowhere'/></xs:schema>");
  const String Main2 =
      Put("m2.xsd", "<xs:schema " + TranslationXS + "><xs:include schemaLocation='p.xsd'/></xs:schema>");
  Convert(Main2, Ok);
  EXPECT_FALSE(Ok);
  // Fatal, because the next lines use the error object.
  ASSERT_TRUE(Error);
  EXPECT_EQ(Error->getURL(), Part) << "the error is located where it is";
  EXPECT_EQ(Error->getLine(), 2);
}

// A loader that hands the converter a model text of its own, as a damaged
// or unexpected compiler answer would.
class TyTextLoader final : public CyObject, public virtual IySchemaModelLoader {
 public:
  // Takes the text by value and moves it, so the loader owns its copy and does not depend on the
  // caller's string.
  explicit TyTextLoader(String Text) : _Text(std::move(Text)) {}
  // Both arguments are ignored: whatever schema is asked for, the answer is the stored text. It
  // goes through ReadSchemaModelText, so a text that cannot be read is reported through the same
  // error parameter as a failed load.
  Ref<IySchemaModel> Load(StringView, StringView, TySchemaModelError& Error) override {
    return ReadSchemaModelText(_Text, Error);
  }

 private:
  String _Text;
};

TEST_F(XSDTranslationTest, UnexpectedComponentsFailTheConversionNotTheProcess) {
  // The content does not matter, as the loader answers with its own text. The file only has to
  // exist and be well-formed, because the converter works on the main document too.
  const String Schema = Put("u.xsd", "<xs:schema " + TranslationXS + "/>");
  // One element whose complex type's content model is of a kind no schema
  // compiles (0x4999), and a text cut short.
  const String Element = u"2,1:e0:0:1,0:0:-1,0,0,1,1,";
  const String Type = u"1,9216,0:0:0:0,-1,4,-1,-1,-1,-1,-1,0:0:0:0:0,0,2,2,0,";
  // The number 18841 is 0x4999 in decimal, the kind that no schema compiles. This record is the
  // one left out of the second text, which therefore ends right after the type.
  const String Group = u"4,18841,1,1,0,";
  const String Head = u"0,1,0:0,0,1,0,0,3,";
  for (const String& Text : {Head + Element + Type + Group, Head + Element + Type}) {
    // The loader is installed as a plain pointer, so this reference has to keep the object alive
    // for as long as the converter may call it.
    const Ref<TyTextLoader> Loader = New<TyTextLoader>(Text);
    // The loader in use until now is returned and kept, because it has to be put back after each
    // conversion.
    IySchemaModelLoader* Before = SetSchemaModelLoader(Loader.get());
    bool Ok = true;
    const TySyntaxResult R = Convert(Schema, Ok);
    // Put back before the expectations and before Loader goes out of scope at the end of the
    // loop's body; otherwise the next conversion would call an object that no longer exists.
    // Nothing between the two calls returns early.
    SetSchemaModelLoader(Before);
    EXPECT_FALSE(Ok);
    EXPECT_TRUE(R.Bytes().empty()) << "nothing stored";
    // The sentence has 29 characters and the carriage return is the 30th. It shows that details
    // follow on the next line; they differ between the two texts and are not compared.
    EXPECT_EQ(ErrorText().substr(0, 30), "Unspecified XSD2Syntax error.\r") << ErrorText();
  }
}

TEST_F(XSDTranslationTest, RealSchemasFromDebianPackages) {
  const std::filesystem::path DocBook = "/usr/share/xml/docbook/schema/xsd/5.0/docbook.xsd";
  const std::filesystem::path XHTML = "/usr/lib/python3/dist-packages/xmlschema/schemas/XHTML/xhtml1-strict.xsd";
  // Both files are needed, so the test is skipped if either is missing. It then counts as skipped,
  // not as failed, on a machine without the packages.
  if (!std::filesystem::exists(DocBook) || !std::filesystem::exists(XHTML))
    GTEST_SKIP() << "docbook5-xml or python3-xmlschema is not installed";
  // XHTML imports the XML namespace's schema from the web: the catalog
  // serves DocBook's copy.
  const String XMLXSD = UTF8ToCharStrict("file://" + (DocBook.parent_path() / "xml.xsd").string());
  // With this entry the schema for the XML namespace comes from the local disk, and the test does
  // not depend on a network connection. It stays in force for both schemas in the loop.
  const TyScopedCatalog Catalog(New<TyTestCatalog>(u"", u"", u"http://www.w3.org/XML/1998/namespace", XMLXSD));
  struct TyCase {
    std::filesystem::path File;
    // Element is a global element the syntax has to declare; Inside is one that the content model
    // of some type has to refer to. Together they show that both parts of a large schema were
    // translated.
    std::string Element, Inside;
  };
  const TyCase Cases[] = {
      {DocBook, "{http://docbook.org/ns/docbook}article", "{http://docbook.org/ns/docbook}section"},
      {XHTML, "{http://www.w3.org/1999/xhtml}html", "{http://www.w3.org/1999/xhtml}body"},
  };
  for (const TyCase& C : Cases) {
    bool Ok = false;
    const TySyntaxResult R = Convert(UTF8ToCharStrict("file://" + C.File.string()), Ok);
    // Fatal, since a failed conversion has no syntax to read back. The file's path in the message
    // tells which of the two schemas it was.
    ASSERT_TRUE(Ok) << C.File << ": " << ErrorText();
    // Reads the written bytes back into a syntax object. The XPath queries look only at the XML,
    // so this is the check that the result can be loaded again.
    const Ref<TxXMLSyntax> Syntax = R.Syntax();
    ASSERT_TRUE(Syntax) << "read back";
    EXPECT_NE(R.Xml(UTF8ToCharStrict("elements/element[@name='" + C.Element + "']")), "(none)") << C.File;
    // The double slash finds the reference at any depth, since the content models of these schemas
    // nest choices and sequences and the exact place is not of interest.
    EXPECT_NE(R.Xml(UTF8ToCharStrict("types//elementRef[@name='" + C.Inside + "']")), "(none)") << C.File;
    // Asked of both schemas. For XHTML it proves that the catalog's copy was used, because the URL
    // compared is that of the local file.
    EXPECT_NE(R.Xml(u"schemas/schema[@url='" + XMLXSD + u"']"), "(none)") << C.File << ": the XML namespace's schema";
  }
}

}  // namespace
