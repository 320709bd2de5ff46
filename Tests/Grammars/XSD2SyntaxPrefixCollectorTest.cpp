// The prefixes an XML Schema declares on its document element.
#include "Grammars/XSD2SyntaxPrefixCollector_y.h"
#include "GrammarTestSupport.h"

namespace {

using XSD2SyntaxPrefixCollector = GrammarTest;

// Flattens the collector into one string of "URI=prefix;" pairs in index order, so a comparison
// checks order and count as well as content. A default namespace has an empty prefix and shows as
// "URI=;"; an empty result means nothing was collected.
std::string Collected(const String& URL) {
  const Ref<CyXSD2SyntaxPrefixCollector> C = New<CyXSD2SyntaxPrefixCollector>(URL);
  std::string Out;
  for (Integer I = 0; I < C->getCount(); ++I)
    Out += CharToUTF8Lenient(C->getNamespaceURIs(I)) + "=" + CharToUTF8Lenient(C->getPrefixes(I)) + ";";
  return Out;
}

TEST_F(XSD2SyntaxPrefixCollector, DeclarationsOnTheDocumentElement) {
  struct TyCase {
    const char* Name;
    std::string Text, Expected;
  };
  // In the last two cases the place of the error decides: "--" inside a comment stops the parse
  // before s is reached, while the mismatched </s> comes after its start tag, so urn:x=a is kept.
  const TyCase Cases[] = {
      {"xs and the target prefix, sorted by URI",
       "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns:t='urn:a' targetNamespace='urn:a'/>",
       "http://www.w3.org/2001/XMLSchema=xs;urn:a=t;"},
      {"the default namespace", "<schema xmlns='http://www.w3.org/2001/XMLSchema'/>",
       "http://www.w3.org/2001/XMLSchema=;"},
      {"not below the document element",
       "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element xmlns:b='urn:b' name='e'/></xs:schema>",
       "http://www.w3.org/2001/XMLSchema=xs;"},
      {"two prefixes for one URI: the last reported", "<s xmlns:a='urn:x' xmlns:b='urn:x'/>", "urn:x=b;"},
      {"not well-formed before the first start tag", "<!-- x -- y --><s xmlns:a='urn:x'/>", ""},
      {"not well-formed after it", "<s xmlns:a='urn:x'><t></s>", "urn:x=a;"},
  };
  // Numbers the files s1.xsd, s2.xsd and so on, giving each case its own.
  int N = 0;
  for (const TyCase& C : Cases)
    EXPECT_EQ(Collected(Put("s" + std::to_string(++N) + ".xsd", C.Text)), C.Expected) << C.Name;
  // A file that was not written must yield no prefixes; an exception escaping here would fail the
  // test.
  EXPECT_EQ(Collected(URL("gone.xsd")), "");
}

}  // namespace
