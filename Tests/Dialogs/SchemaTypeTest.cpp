// Schema kinds and namespaces of real schema files, the nine new-document
// variants and their templates as installed beside the test programs.
#include <gtest/gtest.h>

#include <fstream>

#include "Dialogs/SchemaType_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "Text/Parameters_y.h"
#include "XML/MSXML6_y.h"

namespace {

class SchemaKinds : public ::testing::Test {
 protected:
  // Writes a file into the temporary folder and answers its path.
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Folder / Name, std::ios::binary) << Text;
    return UTF8ToCharStrict((Folder / Name).string());
  }
  String URLOf(const String& Path) { return CyPathSyntax::ToURLSyntax(Path); }
  TyTempFolder Folder;
};

TEST_F(SchemaKinds, KindAndNamespaceOfEachSchemaLanguage) {
  const struct {
    const char* Name;
    const char* Text;
    Integer Kind;
    StringView Namespace;
  } Cases[] = {
      {"a.dtd", "<!ELEMENT a (#PCDATA)>\n", 1, u""},
      // The compact syntax's default namespace.
      {"a.rnc", "default namespace = \"urn:c\"\nstart = element a { text }\n", 2, u"urn:c"},
      {"a.rng",
       "<grammar xmlns='http://relaxng.org/ns/structure/1.0' ns='urn:g'>"
       "<start><element name='a'><text/></element></start></grammar>",
       3, u"urn:g"},
      {"a.sch", "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern/></schema>", 4, u""},
      {"a.xsd",
       "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:x'>"
       "<xs:element name='a'/></xs:schema>",
       5, u"urn:x"},
      {"b.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>", 5, u""},
      {"a.xsl", "<xsl:stylesheet xmlns:xsl='http://www.w3.org/1999/XSL/Transform' version='1.0'/>", 0, u""},
      {"a.xml", "<a xmlns='urn:x'/>", 0, u""},
      {"broken.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:x'", 0, u""},
  };
  for (const auto& C : Cases) {
    const String Path = Put(C.Name, C.Text);
    EXPECT_EQ(SchemaKindOfURL(URLOf(Path)), C.Kind) << C.Name;
    EXPECT_EQ(SchemaNamespaceOfURL(URLOf(Path)), C.Namespace) << C.Name;
    EXPECT_EQ(SchemaNamespaceOfURL(Path), C.Namespace) << C.Name << ": a path is converted first";
  }
}

TEST_F(SchemaKinds, UnreachableOrMalformedSourcesGiveNothing) {
  for (const StringView Text : {StringView(u"file:///nonexistent/a.xsd"), StringView(u"ftps://127.0.0.1:1/a.xsd"),
                                StringView(u"not a url"), StringView(u"")}) {
    EXPECT_EQ(SchemaKindOfURL(Text), 0) << CharToUTF8Lenient(Text);
    EXPECT_EQ(SchemaNamespaceOfURL(Text), u"") << CharToUTF8Lenient(Text);
  }
}

TEST(SchemaType, VariantByKindNamespaceAndPrefix) {
  const struct {
    TyXMLSyntaxManagerSchemaType Type;
    StringView Namespace, Prefix;
    TySchemaTypeID ID;
  } Cases[] = {
      {smInvalid, u"urn:x", u"p", sInvalid},
      {smDTD, u"urn:x", u"p", sDTD},
      {smRelaxNGSchema, u"", u"p", sRelaxNGNoNamespace},
      {smRelaxNGSchema, u"urn:x", u"", sRelaxNGNamespaceNoPrefix},
      {smRelaxNGSchema, u"urn:x", u":", sRelaxNGNamespaceNoPrefix},
      {smRelaxNGSchema, u"urn:x", u"::", sRelaxNGNamespaceNoPrefix},
      {smRelaxNGSchema, u"urn:x", u"p:", sRelaxNGNamespacePrefix},
      {smSchematronSchema, u"urn:x", u"p", sSchematron},
      {smXMLSchema, u"", u"p", sXMLSchemaNoNamespace},
      {smXMLSchema, u"urn:x", u":", sXMLSchemaNamespaceNoPrefix},
      {smXMLSchema, u"urn:x", u"p", sXMLSchemaNamespacePrefix},
      {smXMLSchema, u"urn:x", u":p:", sXMLSchemaNamespacePrefix},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(New<CySchemaType>(C.Type, C.Namespace, C.Prefix)->getID(), C.ID)
        << int(C.Type) << " " << CharToUTF8Lenient(C.Namespace) << " '" << CharToUTF8Lenient(C.Prefix) << "'";
}

// Every variant's template lies in the installed "Filetypes" folder and,
// with typical parameter values, becomes a well-formed document naming the
// schema it was made for.
TEST(SchemaType, EveryTemplateIsInstalledAndTranslatesToAWellFormedDocument) {
  const struct {
    TyXMLSyntaxManagerSchemaType Type;
    StringView Namespace, Prefix;
    StringView FileName;
  } Cases[] = {
      {smInvalid, u"", u"", u"XML File without schema.xml"},
      {smDTD, u"urn:x", u"p", u"XML File with DTD.xml"},
      {smRelaxNGSchema, u"", u"", u"XML File with Relax NG Schema no-namespace.xml"},
      {smRelaxNGSchema, u"urn:x", u"", u"XML File with Relax NG Schema namespace-no-prefix.xml"},
      {smRelaxNGSchema, u"urn:x", u"p", u"XML File with Relax NG Schema namespace-prefix.xml"},
      {smSchematronSchema, u"", u"", u"XML File with Schematron.xml"},
      {smXMLSchema, u"", u"", u"XML File with XML Schema no-namespace.xml"},
      {smXMLSchema, u"urn:x", u"", u"XML File with XML Schema namespace-no-prefix.xml"},
      {smXMLSchema, u"urn:x", u"p", u"XML File with XML Schema namespace-prefix.xml"},
  };
  for (const auto& C : Cases) {
    const Ref<IySchemaType> T = New<CySchemaType>(C.Type, C.Namespace, C.Prefix);
    const String Path = AppFiletypesPath() + u"XML File/" + String(C.FileName);
    ASSERT_EQ(T->getTemplateURL()->getToStr(), CyPathSyntax::ToURLSyntax(Path));
    std::ifstream In(CharToUTF8Lenient(Path), std::ios::binary);
    ASSERT_TRUE(In) << CharToUTF8Lenient(Path);
    const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    const String Template = UTF8ToCharStrict(Bytes);
    // The values the dialogs give: the root qualified by the prefix, the
    // declarations of the namespace under that prefix.
    const bool Prefixed = T->getID() == sRelaxNGNamespacePrefix || T->getID() == sXMLSchemaNamespacePrefix;
    const String P = Prefixed ? u"p" : u"";
    const String Declaration = C.Namespace.empty() || (C.Type != smRelaxNGSchema && C.Type != smXMLSchema)
                                   ? String()
                                   : (Prefixed ? u"xmlns:p=\"" : u"xmlns=\"") + String(C.Namespace) + u"\"";
    const Ref<IyParameters> Parameters = New<CyParameters>();
    Parameters->Add(u"ROOT", Prefixed ? u"p:doc" : u"doc");
    Parameters->Add(u"ROOT-ATTRIBUTES", u" id=\"1\"");
    Parameters->Add(u"ROOT-CHILDNODES", u"\r\n<item/>\r\n");
    Parameters->Add(u"PREFIX", P);
    Parameters->Add(u"NAMESPACE", C.Namespace);
    Parameters->Add(u"TAB", u"  ");
    Parameters->Add(u"URL", u"file:///s/schema");
    Parameters->Add(u"RELAXNGSCHEMA-ASSOCIATIONS",
                    C.Type == smRelaxNGSchema && !Declaration.empty() ? u" " + Declaration : String());
    Parameters->Add(u"XMLSCHEMA-ASSOCIATIONS",
                    C.Type == smXMLSchema && !Declaration.empty() ? u"\r\n" + Declaration : String());
    const Ref<IyBufferedInputStream> S = Parameters->Translate(Template);
    String Text(size_t(S->getCount() / 2), u'\0');
    ASSERT_EQ(S->Read(Text.data(), S->getCount()), S->getCount());
    EXPECT_EQ(Text.find(u"{{"), String::npos) << CharToUTF8Lenient(Text);
    const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
    // The schema named is not there: only the document's own form counts.
    D->Set_resolveExternals(false);
    D->Set_validateOnParse(false);
    ASSERT_TRUE(D->loadXML(Text)) << CharToUTF8Lenient(C.FileName) << "\n" << CharToUTF8Lenient(Text);
    const Ref<IXMLDOMElement> Root = D->Get_documentElement();
    EXPECT_EQ(Root->Get_nodeName(), Prefixed ? u"p:doc" : u"doc") << CharToUTF8Lenient(C.FileName);
    const bool Namespaced = C.Type == smRelaxNGSchema || C.Type == smXMLSchema;
    EXPECT_EQ(Root->Get_namespaceURI(), Namespaced ? C.Namespace : u"") << CharToUTF8Lenient(C.FileName);
    EXPECT_EQ(DOMVariantToStr(Root->getAttribute(u"id")), u"1");
    EXPECT_EQ(C.Type == smInvalid, Text.find(u"file:///s/schema") == String::npos) << CharToUTF8Lenient(Text);
  }
}

}  // namespace
