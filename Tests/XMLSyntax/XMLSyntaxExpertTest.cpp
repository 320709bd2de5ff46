// Prefixes and declarations for a new document, and the particle questions
// of sample generation.
#include <gtest/gtest.h>

#include "SyntaxTestSupport.h"
#include "XMLSyntax/XMLSyntaxExpert_y.h"

namespace {

// Puts the sections in place around the given text without escaping it, so Elements and Types must
// be well-formed markup and Namespace must not contain a single quote.
std::string Syntax(const std::string& Namespace, const std::string& Namespaces, const std::string& Prefixes,
                   const std::string& Elements = "", const std::string& Types = "") {
  return "<syntax namespace='" + Namespace + "'><attributes/><elements>" + Elements +
         "</elements><entities/><namespaces>" + Namespaces + "</namespaces><namespacePrefixes>" + Prefixes +
         "</namespacePrefixes><schemas/><types>" + Types + "</types><xslt/></syntax>";
}

Ref<IxXMLSyntax> Loaded(const std::string& Text) { return SyntaxOf(Text); }

TEST(XMLSyntaxExpert, Prefixes) {
  const Ref<IxXMLSyntax> S =
      Loaded(Syntax("http://example.org/orders", "", "<namespacePrefix prefix='po' uri='http://example.org/orders'/>"));
  // The syntax's own namespace is looked up among the declared prefixes, which gives po.
  EXPECT_EQ(CyXMLSyntaxExpert::GetGlobalElementPrefix(S), u"po");
  // An undeclared URI gets its prefix from the part after the last slash or colon. Where that part
  // is empty or starts with a digit, it cannot serve as a prefix and ns is used.
  struct {
    StringView URI, Prefix;
  } const Cases[] = {
      {u"http://example.org/invoices", u"invoices"},
      {u"urn:example:stock", u"stock"},
      {u"http://example.org/2001/", u"ns"},
      {u"http://example.org/1abc", u"ns"},
  };
  for (const auto& C : Cases) {
    String Prefix;
    CyXMLSyntaxExpert::GetPrefix(S, C.URI, Prefix);
    EXPECT_EQ(Prefix, C.Prefix);
  }
  // An invalid syntax gives the empty text.
  EXPECT_EQ(CyXMLSyntaxExpert::GetGlobalElementPrefix(Loaded("<syntax/>")), u"");
}

TEST(XMLSyntaxExpert, MappingsAndDeclarations) {
  const Ref<IxXMLSyntax> S =
      Loaded(Syntax("urn:main",
                    "<namespace uri='urn:main'/><namespace uri='http://a.org/common'/>"
                    "<namespace uri='http://www.w3.org/2001/XMLSchema-instance'/><namespace uri='http://b.org/common'/>"
                    "<namespace uri='http://www.w3.org/XML/1998/namespace'/><namespace uri='urn:x:alpha'/>",
                    ""));
  Ref<IyXMLPrefixMappings> M;
  CyXMLSyntaxExpert::GetXMLPrefixMappings(S, u"", M);
  // Six namespaces leave four mappings: the XMLSchema-instance and xml namespaces are left out.
  // Two URIs end in common, so the second one gets a number.
  ASSERT_EQ(M->getCount(), 4);
  EXPECT_EQ(M->getNamespaceURIByPrefix(u"common"), u"http://a.org/common");
  EXPECT_EQ(M->getNamespaceURIByPrefix(u"common1"), u"http://b.org/common");
  String Text;
  CyXMLSyntaxExpert::GetText(S, u"", u" ", Text);
  // Declarations follow the order of the prefixes, not of the document: alpha comes before common
  // although it is listed last.
  EXPECT_EQ(Text,
            u" xmlns=\"urn:main\" xmlns:alpha=\"urn:x:alpha\" xmlns:common=\"http://a.org/common\""
            u" xmlns:common1=\"http://b.org/common\"");
  CyXMLSyntaxExpert::GetText(S, u"zz", u"\n", Text);
  EXPECT_EQ(Text.substr(0, 20), u"\nxmlns:zz=\"urn:main\"");
  // No namespace at all: nothing to declare.
  const Ref<IxXMLSyntax> Plain = Loaded(Syntax("", "", ""));
  // M still holds the four mappings from above, so a count of 0 shows that the call replaces the
  // contents.
  CyXMLSyntaxExpert::GetXMLPrefixMappings(Plain, u"ns", M);
  EXPECT_EQ(M->getCount(), 0);
  CyXMLSyntaxExpert::GetText(Plain, u"ns", u" ", Text);
  EXPECT_EQ(Text, u"");
  CyXMLSyntaxExpert::GetXMLPrefixMappings(Loaded("broken"), u"", M);
  EXPECT_EQ(M->getCount(), 0);
}

TEST(XMLSyntaxExpert, ParticlePathsAndNullability) {
  const std::string Model = "<model><complex>%</complex><simple/></model>";
  // The replacement works on a copy of Model, so calls can be nested: the inner type is finished
  // text before it goes into the outer one.
  const auto Type = [&](const std::string& Particle) {
    std::string M = Model;
    return "<complexType><attributes/>" + M.replace(M.find('%'), 1, Particle) + "</complexType>";
  };
  const Ref<TxXMLSyntax> S = SyntaxOf(Syntax(
      "", "", "",
      "<element name='r'>" +
          Type("<sequence><element name='a'>" + Type("<choice><elementRef name='r'/><sequence/></choice>") +
               "</element><optional><elementRef name='r'/></optional>"
               "<repetition min='0' max='-1'><elementRef name='r'/></repetition><choice/>"
               "<repetition min='1' max='1'><optional><elementRef name='r'/></optional></repetition></sequence>") +
          "</element>"));
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  const Ref<IyElements> Elements = QueryOrRaise<IyElements>(CreateXMLSyntaxItem(S->getGlobalElements(), M, S));
  const Ref<IyElement> R = Elements->getElements(0);
  const auto PatternOf = [](const Ref<IyType>& T) {
    return QueryOrRaise<IyModelComplex>(QueryOrRaise<IyComplexType>(T)->getModel())->getPattern();
  };
  const Ref<IySequence> Sequence = QueryOrRaise<IySequence>(PatternOf(R->getType_()));
  const Ref<IyElement> A = QueryOrRaise<IyElement>(Sequence->getItems(0));
  const Ref<IyChoice> Choice = QueryOrRaise<IyChoice>(PatternOf(A->getType_()));
  // The two paths end differently: the choice reports the element whose content it is, while the
  // optional adds the name of the element it holds, here r inside r.
  EXPECT_EQ(XMLSyntaxChoiceText(Choice), u"/r/a");
  EXPECT_EQ(XMLSyntaxChoiceText(Sequence->getItems(1)), u"/r/r");
  // A choice between an element and an empty sequence; an optional; a
  // repetition from 0; an empty choice; a repetition of an optional.
  const bool Expected[] = {true, true, true, false, true};
  EXPECT_TRUE(XMLSyntaxItemIsNullable(Choice));
  // Item 0 is the element a, checked on its own below, so the loop starts at 1 and Expected[0]
  // stands for the choice. The empty choice at index 3 is not nullable because it has no branch to
  // take, whereas an empty sequence is.
  for (Integer I = 1; I < Sequence->getCount(); ++I)
    EXPECT_EQ(XMLSyntaxItemIsNullable(Sequence->getItems(I)), Expected[I]) << I;
  // One item that needs content is enough to make a sequence not nullable; here both a and the
  // empty choice do.
  EXPECT_FALSE(XMLSyntaxItemIsNullable(Sequence));
  EXPECT_FALSE(XMLSyntaxItemIsNullable(A));
  // A kind outside the tables is a damaged syntax, not the end.
  EXPECT_THROW(XMLSyntaxItemIsNullable(R->getType_()), CyXMLSyntaxInvalidException);
}

}  // namespace
