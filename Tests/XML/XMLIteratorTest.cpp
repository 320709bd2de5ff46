#include <gtest/gtest.h>

#include "System/Utf_y.h"
#include "XML/XMLIterator_y.h"

namespace {

Ref<IyXMLIterator> Iterate(const String& Text) {
  return New<CyXMLIterator>(New<CyInputStreamLineIterator>(New<CyStringBufferedInputStream>(Text)));
}

TyLocation L(Integer A, Integer B, Integer C, Integer D) { return {A, B, C, D}; }

}  // namespace

// The lines read in place split as the owning iterator splits them: the
// same numbers and texts, every break kind, a zero character, no final
// break, an empty text; the text is left as it was.
TEST(XMLIteratorTest, TheLinesOfATextViewAreTheLinesOfTheText) {
  for (const String& Text : {String(u""), String(u"a"), String(u"a\n"), String(u"a\r\nb\rc\n\nd"), String(u"x\0y\r", 4),
                             String(u"\r\r\n"), String(u"<a>\r\n</a>\r\n\r\n")}) {
    const Ref<IyLineIterator> Own = New<CyInputStreamLineIterator>(Text);
    const Ref<IyLineIterator> View = New<CyTextViewLineIterator>(Text);
    for (; !Own->getIsDone(); Own->Next(), View->Next()) {
      ASSERT_FALSE(View->getIsDone()) << "line " << Own->getCurrentLine();
      EXPECT_EQ(View->getCurrentLine(), Own->getCurrentLine());
      EXPECT_EQ(StringView(View->getCurrentText()), StringView(Own->getCurrentText()));
    }
    EXPECT_TRUE(View->getIsDone());
  }
  // A start tag over several lines reads whole though each line's copy
  // replaces the one before.
  const String Text = u"<?xml version='1.0'?>\r\n<x:a\n xmlns:x='urn:x'\r\n x:version='2.0'\n b='c'>\n</x:a>";
  const Ref<IyXMLIterator> I = New<CyXMLIterator>(New<CyTextViewLineIterator>(Text));
  ASSERT_FALSE(I->IsDone());
  I->Next();
  ASSERT_FALSE(I->IsDone());
  EXPECT_EQ(I->CurrentNode()->Name.QName, u"x:a");
  EXPECT_EQ(I->CurrentNode()->NamespaceURI, u"urn:x");
  EXPECT_EQ(I->GetAttributeValue(u"urn:x", u"version"), u"2.0");
  EXPECT_EQ(I->GetAttributeValue(u"", u"b"), u"c");
  EXPECT_EQ(Text, u"<?xml version='1.0'?>\r\n<x:a\n xmlns:x='urn:x'\r\n x:version='2.0'\n b='c'>\n</x:a>");
}

TEST(XMLIteratorTest, WhereTheDataStarts) {
  auto I = Iterate(u"\n  hello <a/>");
  EXPECT_TRUE(I->IsDone());
  EXPECT_FALSE(I->DataStartsWithXMLBracket());
  EXPECT_EQ(I->DataStartsAtLine(), 2);

  I = Iterate(u"\n\n \t<?xml version='1.0' encoding=\"UTF-8\"?>\n<a/>");
  ASSERT_FALSE(I->IsDone());
  EXPECT_TRUE(I->DataStartsWithXMLBracket());
  EXPECT_EQ(I->DataStartsAtLine(), 3);
  EXPECT_EQ(I->CurrentNode()->Type_, ntXMLDeclaration);
  EXPECT_EQ(I->GetAttributeValue(u"version"), u"1.0");
  EXPECT_EQ(I->GetAttributeValue(u"encoding"), u"UTF-8");
  I->Next();
  EXPECT_EQ(I->CurrentNode()->Type_, ntElement);
  EXPECT_EQ(I->CurrentNode()->Name.QName, u"a");
  EXPECT_EQ(I->CurrentNode()->Location, L(4, 1, -1, -1));
  EXPECT_EQ(I->CurrentLine(), 4);
  EXPECT_EQ(I->CurrentLinepos(), 5);
  I->Next();
  EXPECT_TRUE(I->IsDone());
  EXPECT_EQ(I->CurrentNode()->Name.QName, u"a");  // keeps the last node
}

TEST(XMLIteratorTest, DeclarationValuesHaveWholeSpans) {
  // Values of the XML declaration are spanned like those of a start tag:
  // from the first character inside the quotes to the closing quote.
  auto I = Iterate(u"<?xml version='1.0' encoding=\"UTF-8\"?><a/>");
  ASSERT_EQ(I->CurrentNode()->Type_, ntXMLDeclaration);
  EXPECT_EQ(I->GetAttributeValueLocation(u"version"), L(1, 16, 1, 19));
  EXPECT_EQ(I->GetAttributeValueLocation(u"encoding"), L(1, 31, 1, 36));
  for (const TyAttribute& A : I->CurrentNode()->Attributes) EXPECT_EQ(A.Quotes, aqQuoted);
}

TEST(XMLIteratorTest, AValueWithoutQuotesIsAnEmptySpanWhereItBelongs) {
  // Half-typed values: the scanner supplies both quotes, which take no
  // column, so the span never runs backwards.
  auto I = Iterate(u"<a b=>");
  EXPECT_EQ(I->GetAttributeValueLocation(u"b"), L(1, 6, 1, 6));
  I = Iterate(u"<?xml version=?>");
  EXPECT_EQ(I->GetAttributeValueLocation(u"version"), L(1, 15, 1, 15));
}

TEST(XMLIteratorTest, AttributeValuesPartsAndSpans) {
  //                 123456789012345678901234567890123456789012345678901234567890
  auto I = Iterate(
      u"<r xsi:schemaLocation=\"urn:a  a.xsd\" x=\"\" m='a\n  b' \n"
      u"   xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'>");
  ASSERT_EQ(I->CurrentNode()->Type_, ntElementStart);
  PyAttribute A = nullptr;
  ASSERT_TRUE(I->FindAttribute(u"http://www.w3.org/2001/XMLSchema-instance", u"schemaLocation", A));
  EXPECT_EQ(A->Value, u"urn:a  a.xsd");
  EXPECT_EQ(A->Name.Prefix, u"xsi");
  EXPECT_EQ(A->Name.UName, u"{http://www.w3.org/2001/XMLSchema-instance}schemaLocation");
  EXPECT_EQ(A->NameLocation, L(1, 4, 1, 22));
  EXPECT_EQ(A->ValueLocation, L(1, 24, 1, 36));
  EXPECT_EQ(A->Quotes, aqQuoted);
  ASSERT_EQ(A->ValueParts.size(), 2u);
  EXPECT_EQ(A->ValueParts[0].Text, u"urn:a");
  EXPECT_EQ(A->ValueParts[0].TextLocation, L(1, 24, 1, 29));
  EXPECT_EQ(A->ValueParts[1].Text, u"a.xsd");
  EXPECT_EQ(A->ValueParts[1].TextLocation, L(1, 31, 1, 36));
  // An empty value covers both quotes.
  EXPECT_EQ(I->GetAttributeValueLocation(u"x"), L(1, 40, 1, 42));
  EXPECT_FALSE(I->FindAttributeWithValue(u"x"));
  EXPECT_TRUE(I->FindAttribute(u"x"));
  // A value over two lines: its trimmed pieces joined by one blank.
  EXPECT_EQ(I->GetAttributeValue(u"m"), u"a b");
  EXPECT_EQ(I->GetAttributeValueLocation(u"m"), L(1, 46, 2, 4));
  EXPECT_EQ(I->GetAttributeNameLocation(u"nope"), L(-1, -1, -1, -1));
  TyArrayOfAttribute Xsi;
  EXPECT_TRUE(I->FindAttributes(u"http://www.w3.org/2001/XMLSchema-instance", Xsi));
  EXPECT_EQ(Xsi.size(), 1u);
  // A piece with a reference spans the reference as written.
  I = Iterate(u"<r y='a&amp;b  c'/>");
  ASSERT_TRUE(I->FindAttribute(u"y", A));
  ASSERT_EQ(A->ValueParts.size(), 2u);
  EXPECT_EQ(A->ValueParts[0].Text, u"a&b");
  EXPECT_EQ(A->ValueParts[0].TextLocation, L(1, 7, 1, 14));
  EXPECT_EQ(A->ValueParts[1].TextLocation, L(1, 16, 1, 17));
}

TEST(XMLIteratorTest, DoctypeWordsLiteralsAndInternalEntities) {
  auto I = Iterate(
      u"<!DOCTYPE html PUBLIC \"-//X//DTD\" 'x.dtd' [\n"
      u"  <!ENTITY e \"c\">\n"
      u"  <!ENTITY % p \"pp\">\n"
      u"  <!ENTITY self \"[&self;]\">\n"
      u"]>\n"
      u"<html v=\"&amp;&#65;&#x42;&e;&f;&p;&self;\" w='&#x1F600;|&#xZ;|&#65|&#1114112;'/>");
  ASSERT_EQ(I->CurrentNode()->Type_, ntDoctype);
  const auto& As = I->CurrentNode()->Attributes;
  std::vector<String> Names, Values;
  for (const auto& A : As) Names.push_back(A.Name.QName), Values.push_back(A.Value);
  EXPECT_EQ(Names, (std::vector<String>{u"html", u"PUBLIC", u"ATTRIBUTE", u"ATTRIBUTE", u"["}));
  EXPECT_EQ(Values, (std::vector<String>{u"html", u"PUBLIC", u"-//X//DTD", u"x.dtd", u""}));
  EXPECT_EQ(As[2].Quotes, aqQuoted);
  // A word is its own value and spans as its name does.
  EXPECT_EQ(As[0].ValueLocation, L(1, 11, 1, 15));
  EXPECT_EQ(As[1].ValueLocation, As[1].NameLocation);
  I->Next();
  ASSERT_EQ(I->CurrentNode()->Type_, ntElement);
  // Parameter entities do not expand in values; a self-reference stays.
  EXPECT_EQ(I->GetAttributeValue(u"v"), u"&ABc&f;&p;[&self;]");
  // Each piece with a bad reference falls back to its raw text.
  EXPECT_EQ(I->GetAttributeValue(u"w"), u"&#x1F600;|&#xZ;|&#65|&#1114112;");
}

TEST(XMLIteratorTest, ReferenceExpansionMessagesAndBounds) {
  const std::map<String, String> None;
  struct {
    const char16_t* Raw;
    const char16_t* Result;
  } const Rows[] = {
      {u"&#x1F600;", u"\U0001F600"},  // a surrogate pair, not the value modulo 65536
      {u"&#128512;", u"\U0001F600"},
      {u"&#xZ;", u"A hexadecimal representation must immediately follow the \"&#x\" in a character reference."},
      {u"&#;", u"A decimal representation must immediately follow the \"&#\" in a character reference."},
      {u"&#x110000;", u"A hexadecimal representation must immediately follow the \"&#x\" in a character reference."},
      {u"&#65", u"The character reference must end with ';'."},
      {u"&amp", u"The entity reference must end with ';'."},
  };
  for (const auto& R : Rows) {
    String Got;
    try {
      Got = CyXMLIterator::ExpandReferences(R.Raw, &None).Text;
    } catch (const QuillException& X) {
      Got = X.Message();
    }
    EXPECT_EQ(Got, R.Result);
  }
  // Offsets: a reference's characters map to its "&", the end to after ";".
  const auto X = CyXMLIterator::ExpandReferences(u"a&lt;b", &None);
  EXPECT_EQ(X.Text, u"a<b");
  EXPECT_EQ(X.Start, (std::vector<Integer>{0, 1, 5}));
  EXPECT_EQ(X.End, (std::vector<Integer>{1, 5, 6}));

  // Nested entities that double at every level stop at the size bound.
  std::map<String, String> Chain;
  Chain[u"a0"] = u"ha";
  String Prev = u"a0";
  for (int N = 1; N <= 30; ++N) {
    const String Name = u"a" + String(1, Char(u'A' + N));
    Chain[Name] = u"&" + Prev + u";&" + Prev + u";";
    Prev = Name;
  }
  EXPECT_THROW(CyXMLIterator::ExpandReferences(u"&" + Prev + u";", &Chain), QuillException);
  // A chain deeper than the depth bound, each level small.
  std::map<String, String> Deep;
  Prev = u"d0";
  Deep[Prev] = u"x";
  for (int N = 1; N <= CyXMLIterator::MaxEntityDepth + 2; ++N) {
    const String Name = u"d" + String(1, Char(u'A' + N));
    Deep[Name] = u"&" + Prev + u";";
    Prev = Name;
  }
  EXPECT_THROW(CyXMLIterator::ExpandReferences(u"&" + Prev + u";", &Deep), QuillException);
}

TEST(XMLIteratorTest, NamespacesResolveAndScope) {
  auto I = Iterate(
      u"<?xml-stylesheet href='s.xsl' type=\"text/xsl\"?>\n<?pi first\nsecond?>\n"
      u"<p:r xmlns:p='urn:p' xmlns=' urn:d '><c a='1' p:b='2'/></p:r>");
  EXPECT_EQ(I->CurrentNode()->Type_, ntXMLStylesheet);
  EXPECT_EQ(I->GetAttributeValue(u"href"), u"s.xsl");
  I->Next();
  EXPECT_EQ(I->CurrentNode()->Type_, ntPI);
  EXPECT_EQ(I->CurrentNode()->Name.QName, u"pi");
  EXPECT_EQ(I->CurrentNode()->Value, (std::vector<String>{u" first", u"second"}));
  I->Next();
  EXPECT_EQ(I->CurrentNode()->Type_, ntElementStart);
  EXPECT_EQ(I->CurrentNode()->Name.UName, u"{urn:p}r");
  EXPECT_EQ(I->CurrentNode()->NamespaceURI, u"urn:p");
  I->Next();
  EXPECT_EQ(I->CurrentNode()->Name.UName, u"{urn:d}c");
  EXPECT_EQ(I->GetAttributeValue(u"", u"a"), u"1");  // unprefixed attributes have no namespace
  EXPECT_EQ(I->GetAttributeValue(u"urn:p", u"b"), u"2");
  const auto M = I->CreateXMLPrefixMappings();
  EXPECT_EQ(M->getNamespaceURIByPrefix(u"p"), u"urn:p");
  EXPECT_EQ(M->getNamespaceURIByPrefix(u""), u"urn:d");
  I->Next();
  EXPECT_EQ(I->CurrentNode()->Type_, ntElementEnd);
  EXPECT_EQ(I->CurrentNode()->Name.UName, u"{urn:p}r");
}

// Each node starts empty: nothing of the node before it (attributes, data,
// namespace, prefix, expanded name) stays on it.
TEST(XMLIteratorTest, ANodeKeepsNothingOfTheNodeBefore) {
  auto I = Iterate(u"<?pi data?><p:a xmlns:p='urn:p' x='1' y='2' z='3' w='4' v='5'/><b/><c k='&amp;'/>");
  EXPECT_EQ(I->CurrentNode()->Type_, ntPI);
  I->Next();
  EXPECT_EQ(I->CurrentNode()->Attributes.size(), 6u);
  EXPECT_EQ(I->CurrentNode()->NamespaceURI, u"urn:p");
  I->Next();
  const TyNode& B = *I->CurrentNode();
  EXPECT_EQ(B.Type_, ntElement);
  EXPECT_TRUE(B.Attributes.empty());
  EXPECT_TRUE(B.Value.empty());
  EXPECT_TRUE(B.NamespaceURI.empty());
  EXPECT_TRUE(B.Name.Prefix.empty());
  EXPECT_EQ(B.Name.LocalName, u"b");
  EXPECT_EQ(B.Name.UName, u"b");
  I->Next();
  ASSERT_EQ(I->CurrentNode()->Attributes.size(), 1u);
  EXPECT_EQ(I->GetAttributeValue(u"k"), u"&");
  EXPECT_TRUE(I->CurrentNode()->Attributes[0].NamespaceURI.empty());
}

TEST(XMLIteratorPNATest, FramesDropTheirEntries) {
  const auto S = New<CyXMLIteratorPNA>();
  String URI;
  S->Add(u"a", u"  urn:1 ");
  S->Push();
  S->Add(u"a", u"urn:2");
  ASSERT_TRUE(S->Find(u"a", URI));
  EXPECT_EQ(URI, u"urn:2");
  S->Pop();
  ASSERT_TRUE(S->Find(u"a", URI));
  EXPECT_EQ(URI, u"urn:1");
  S->Pop();                // the first frame
  S->Add(u"b", u"urn:3");  // no frame open: ignored
  EXPECT_FALSE(S->Find(u"b", URI));
  S->Pop();  // nothing open: no effect
}

TEST(XMLIteratorTest, ArbitraryMarkupNeverFailsAndAlwaysEnds) {
  // Seeded pieces of markup glued at random: half-typed documents included.
  const char16_t* Pieces[] = {u"<",
                              u">",
                              u"/>",
                              u"</",
                              u"<?",
                              u"?>",
                              u"<!DOCTYPE ",
                              u"[",
                              u"]",
                              u"<!ENTITY e '&e;&e;'>",
                              u"<!--",
                              u"-->",
                              u"<![CDATA[",
                              u"]]>",
                              u"a",
                              u"p:b",
                              u" x='",
                              u"'",
                              u"\"",
                              u"=",
                              u"&e;",
                              u"&#x",
                              u"&#",
                              u";",
                              u"\n",
                              u"\r\n",
                              u" ",
                              u"\t",
                              u"xmlns:p=\"u\"",
                              u"<?xml-stylesheet ",
                              u"<?xml ",
                              u"%",
                              u"\U0001F600"};
  uint32_t Seed = 12345;
  auto Next = [&] { return (Seed = Seed * 1103515245u + 12345u) >> 16; };
  // A thousand documents put each pair of pieces side by side some twenty
  // times; the iterator's fuzzing harness searches further, led by coverage.
  for (int Doc = 0; Doc < 1000; ++Doc) {
    String Text;
    const int Count = int(Next() % 40);
    for (int I = 0; I < Count; ++I) Text += Pieces[Next() % (sizeof(Pieces) / sizeof(*Pieces))];
    auto It = Iterate(Text);
    int Nodes = 0;
    while (!It->IsDone() && Nodes < 10000) {
      ASSERT_NE(It->CurrentNode(), nullptr);
      It->Next();
      ++Nodes;
    }
    ASSERT_TRUE(It->IsDone()) << CharToUTF8Lenient(Text);
  }
}
