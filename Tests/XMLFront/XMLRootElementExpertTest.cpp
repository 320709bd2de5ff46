// The prolog and root element of real documents, read with their places.
#include <string>

#include "UATestSupport.h"
#include "XMLFront/XMLRootElementExpert_y.h"

namespace {

using X = IyXMLRootElementExpert;

// A fault in the text comes out of this call as a QuillException, which TypingErrorsAreCatchable
// relies on; the other tests expect none.
Ref<IyXMLRootElementExpert> Read(const char* Text) { return New<CyXMLRootElementExpert>(LoadFrontDoc(U(Text)).Items); }

std::string Kinds(const Ref<IyXMLRootElementExpert>& E) {
  // Indexed by Type_, so the order has to match the values of the node type; a new type needs its
  // name at the same place.
  static const char* const Names[] = {"comment", "doctype", "pi", "root", "text", "decl", "model", "stylesheet"};
  std::string R;
  for (const X::TyNode& N : E->getNodes()) R += std::string(R.empty() ? "" : " ") + Names[N.Type_];
  return R;
}

std::string Place(const X::TyItem& I) {
  return std::to_string(I.HeadLine) + ":" + std::to_string(I.HeadLinepos) + "-" + std::to_string(I.TailLine) + ":" +
         std::to_string(I.TailLinepos) + " " + A(I.Text);
}

TEST(XMLRootElementExpert, ReadsAFullProlog) {
  const auto E = Read(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<?xml-model href=\"book.rng\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
      "<?xml-stylesheet type=\"text/xsl\" href=\"show.xsl\"?>\n"
      "<!-- a comment -->\n"
      "<!DOCTYPE b:book [\n  <!ELEMENT b:book ANY>\n]>\n"
      "  <b:book xmlns:b=\"urn:book\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "    xsi:schemaLocation=\"urn:book  book.xsd\n  urn:x x.xsd \" note='two\nlines'>\n"
      "<b:chapter/>\n</b:book>");
  // The line ends between the parts of the prolog give no node; only the indentation before the
  // root's tag does.
  EXPECT_EQ(Kinds(E), "decl model stylesheet comment doctype text root");
  EXPECT_EQ(A(E->getXMLDeclarationVersion()), "1.0");
  EXPECT_EQ(A(E->getXMLDeclarationEncoding()), "UTF-8");
  EXPECT_EQ(A(E->getXMLModelHRef()), "book.rng");
  EXPECT_EQ(A(E->getXMLModelSchemaTypeNS()), "http://relaxng.org/ns/structure/1.0");
  EXPECT_EQ(A(E->getXMLStylesheetHRef()), "show.xsl");
  EXPECT_EQ(A(E->getRootElementPrefix()), "b");
  EXPECT_EQ(A(E->getRootElementNamespace()), "urn:book");
  const X::PyNode Root = E->getRootElement();
  ASSERT_TRUE(Root);
  EXPECT_EQ(Place(Root->Tag), "8:4-8:10 b:book");
  EXPECT_EQ(std::to_string(Root->Head0Line) + ":" + std::to_string(Root->Head0Linepos), "8:3");
  EXPECT_EQ(std::to_string(Root->Tail1Line) + ":" + std::to_string(Root->Tail1Linepos), "11:8");
  // A value over two lines is joined by CR LF whatever the newline.
  EXPECT_EQ(E->getAttributeValue(Root, u"note"), u"two\r\nlines");
  const X::TyAttribute& Note = Root->Attributes.back();
  // The place leaves out the quotes: the value starts after the one in column 22 and ends at the
  // one in column 6 of the next line.
  EXPECT_EQ(Place(Note.Value), "10:23-11:6 two\r\nlines");
  // Pairs with doubled blanks, over a line end, with a trailing blank.
  ASSERT_EQ(E->getSchemaLocationPairs().size(), 2u);
  EXPECT_EQ(Place(E->getSchemaLocationPairs()[0].URL), "9:35-9:43 book.xsd");
  EXPECT_EQ(Place(E->getSchemaLocationPairs()[1].Namespace), "10:3-10:8 urn:x");
  EXPECT_EQ(A(E->getSchemaLocations(u"urn:x")), "x.xsd");
  // An impossible index, so that it shows whether a failed search leaves the variable alone.
  Integer Where = -5;
  EXPECT_FALSE(E->FindXMLSchema(u"urn:none", Where));
  EXPECT_EQ(Where, -5);
  EXPECT_EQ(E->getSchemaLocations(u"urn:none"), u"") << "a missing pair answers empty";
  // Exact names only.
  EXPECT_FALSE(E->FindAttribute(Root, u"schemaLocation", Where));
  EXPECT_FALSE(E->FindAttribute(Root, u"XSI:schemaLocation", Where));
  EXPECT_TRUE(E->FindAttribute(Root, u"xsi:schemaLocation", Where));
  // Counted from 0 in document order, namespace declarations included: xmlns:b, xmlns:xsi, then
  // this one.
  EXPECT_EQ(Where, 2);
  EXPECT_EQ(E->getAttributeValue(Root, u"missing"), u"") << "a missing attribute answers empty";
  EXPECT_TRUE(E->FindDTD(Where));
  // An index into getNodes(), after the declaration, model, stylesheet and comment at 0 to 3.
  EXPECT_EQ(Where, 4);
  // The indentation before the root element: a text node up to the "<".
  const X::TyNode& Text = E->getNodes()[5];
  EXPECT_EQ(std::to_string(Text.Head0Linepos) + " " + std::to_string(Text.Tail0Line) + ":" +
                std::to_string(Text.Tail0Linepos),
            "1 8:3");
}

TEST(XMLRootElementExpert, SmallDocuments) {
  auto E = Read("<r/>");
  EXPECT_EQ(Kinds(E), "root");
  // An absent declaration answers null, whereas an absent namespace answers an empty string.
  EXPECT_EQ(E->getXMLDeclaration(), nullptr);
  EXPECT_EQ(E->getRootElementNamespace(), u"");
  E = Read("<?xml version=\"1.1\"?><r xmlns=\"urn:d\"><second/></r>");
  EXPECT_EQ(Kinds(E), "decl root") << "the second start tag is never read";
  EXPECT_EQ(E->getXMLDeclarationEncoding(), u"");
  EXPECT_EQ(A(E->getRootElementNamespace()), "urn:d");
  E = Read("<r xsi:schemaLocation=\"   \"/>");
  // The attribute is found by its literal name, as xsi is not declared here; blanks alone make no
  // pair and no error.
  EXPECT_TRUE(E->getSchemaLocation());
  EXPECT_TRUE(E->getSchemaLocationPairs().empty());
}

TEST(XMLRootElementExpert, TypingErrorsAreCatchable) {
  struct TyCase {
    const char* Text;
    const char* Message;
  };
  // The last text splits into three words, so urn:b is left without its URL.
  const TyCase Cases[] = {
      {"", "No root element."},
      {"<?xml version=\"1.0\"?>\n<!-- only a comment -->", "No root element."},
      {"<p:r/>", "Prefix, but not Namespace."},
      {"<a:b:c xmlns:a=\"urn:a\"/>", "Illegal qualified name \"a:b:c\"."},
      {"<r xsi:schemaLocation=\"urn:a a.xsd urn:b\"/>", "Namespace without a URL."},
  };
  for (const TyCase& C : Cases) {
    try {
      Read(C.Text);
      // Doesn't end the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << C.Text;
    } catch (const QuillException& E) {
      EXPECT_EQ(std::string(E.what()), C.Message) << C.Text;
    }
  }
}

}  // namespace
