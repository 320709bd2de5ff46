// The element-with-attributes model over a real editor: the rows (written,
// declared, merged, namespace declarations left out, case-folded names),
// the value choices, the edits with their undo step and kept selection,
// and values escaped for the quote they are written between.
#include <gtest/gtest.h>

#include "InspectorSupport.h"
#include "XMLViews/XMLElementWithAttributes_y.h"

namespace {

struct TyRowView {
  std::string Name, Default, Value;
  TyXMLAttributeSources Source;
  TyAttributeUse Use;
  friend bool operator==(const TyRowView&, const TyRowView&) = default;
  friend std::ostream& operator<<(std::ostream& O, const TyRowView& R) {
    return O << R.Name << "{" << R.Default << "," << R.Value << "," << int(R.Source) << "," << int(R.Use) << "}";
  }
};

constexpr TyXMLAttributeSources XML = XMLAttributeSourceBit(srcXML), Schema = XMLAttributeSourceBit(srcSchema);

std::vector<TyRowView> Rows(const Ref<IyXMLElementWithAttributes>& M) {
  std::vector<TyRowView> R;
  const Ref<IyXMLElementAttributes> A = M->getAttributes();
  for (Integer I = 0; I < A->getCount(); ++I) {
    const Ref<IyXMLElementAttribute> Row = A->getAttributes(I);
    R.push_back({CharToUTF8Lenient(Row->getName()), CharToUTF8Lenient(Row->getDefaultValue()),
                 CharToUTF8Lenient(Row->getValue()), Row->getSource(), Row->getUse()});
  }
  return R;
}

// The caret's line from the caret on, and up to the caret.
std::string CaretSuffix(TxEditor* E) {
  const String L(E->getTextItems()->getItems(E->getLine())->TextUTF16.getAsView());
  return CharToUTF8Lenient(L.substr(static_cast<size_t>(E->getCharOffset() - 1)));
}
std::string CaretPrefix(TxEditor* E) {
  const String L(E->getTextItems()->getItems(E->getLine())->TextUTF16.getAsView());
  return CharToUTF8Lenient(L.substr(0, static_cast<size_t>(E->getCharOffset() - 1)));
}

std::vector<std::string> Names(const Ref<IyXMLElementWithAttributes>& M) {
  std::vector<std::string> R;
  for (const TyRowView& Row : Rows(M)) R.push_back(Row.Name);
  return R;
}

TEST(XMLElementWithAttributes, WrittenRowsWithoutAGrammar) {
  struct Case {
    const char16_t* Text;
    std::vector<TyRowView> Expected;
  };
  const Case Cases[] = {
      // Namespace declarations never appear.
      {u"<a xmlns=\"urn:d\" xmlns:p=\"urn:p\" b=\"1\">^</a>", {{"b", "", "1", XML, useOptional}}},
      // Of two names equal but for case the first written stays.
      {u"<a B=\"1\" b=\"2\">^</a>", {{"B", "", "1", XML, useOptional}}},
      // Ordered by name, case ignored; the value as written between its quotes.
      {u"<a z='9' Y=\"&amp;\" x=\"\"/>^", {}},
      {u"<a z='9' Y=\"&amp;\" x=\"\">^</a>",
       {{"x", "", "", XML, useOptional}, {"Y", "", "&amp;", XML, useOptional}, {"z", "", "9", XML, useOptional}}},
      // A quote inside a name: no rows at all.
      {u"<a b\"c=\"1\" d=\"2\">^</a>", {}},
      // Outside any element: nothing.
      {u"<a b=\"1\"/>\n^", {}},
  };
  for (const Case& C : Cases) {
    const Ref<TxEditor> E = InspectorEditor(C.Text);
    const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(E.get());
    EXPECT_EQ(Rows(M), C.Expected) << CharToUTF8Lenient(C.Text);
  }
}

TEST(XMLElementWithAttributes, ATextDocumentOrNoElementGivesAnEmptyModel) {
  const Ref<TxEditor> E = MakeTestEditorAt(u"file:///tmp/inspector.json", u"[\"<a b='1'>x</a>\"]");
  ASSERT_NE(E->getFiletypeID(), idXML);
  const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(E.get());
  EXPECT_EQ(M->getAttributes()->getCount(), 0);
  EXPECT_EQ(M->getPosition(), -1);
  M->AppendAttribute(u"b", u"2");
  EXPECT_EQ(InspectorText(E.get()), "[\"<a b='1'>x</a>\"]");
}

TEST(XMLElementWithAttributes, DeclaredRowsJoinTheWrittenOnes) {
  const TyInspectorGrammarScope Grammar;
  const Ref<TxEditor> E = InspectorEditor(u"<r>\n  <e name=\"n\" other=\"o\">^</e>\n</r>");
  const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(E.get());
  ASSERT_TRUE(M->getComplexType());
  const std::vector<TyRowView> Expected = {
      {"fix", "1", "", Schema, useFixed},           {"id", "x", "", Schema, useOptional},
      {"kind", "b", "", Schema, useOptional},       {"l", "", "", Schema, useOptional},
      {"many", "", "", Schema, useOptional},        {"must", "", "", Schema, useMandatory},
      {"name", "", "n", Schema | XML, useOptional}, {"other", "", "o", XML, useOptional},
      {"u", "", "", Schema, useOptional},
  };
  EXPECT_EQ(Rows(M), Expected);
  EXPECT_EQ(M->getPosition(), (Int64(2) << 32) | 3) << "the head of the start tag: line 2, column 3";
  // The value choices: the enumeration only; a union, a list, an undeclared
  // or an unenumerated attribute offers none.
  const Ref<IyXMLElementAttributes> A = M->getAttributes();
  Ref<IyXMLElementAttribute> Row;
  ASSERT_TRUE(A->Find(u"kind", Row));
  const Ref<IyXMLAttributeValueEnumeration> Kind = Row->getValueEnumeration();
  ASSERT_EQ(Kind->getCount(), 3);
  EXPECT_EQ(Kind->getValues(1), u"b");
  EXPECT_EQ(Kind->getValues(3), u"") << "past the end: empty";
  for (const char16_t* Name : {u"u", u"l", u"other", u"id"}) {
    ASSERT_TRUE(A->Find(Name, Row));
    EXPECT_EQ(Row->getValueEnumeration()->getCount(), 0) << CharToUTF8Lenient(Name);
  }
  EXPECT_FALSE(A->Find(u"Name", Row)) << "Find is exact";
  EXPECT_EQ(A->IndexOf(u"name"), 6);
}

TEST(XMLElementWithAttributes, WritingAValueIsOneUndoStepAndKeepsTheSelection) {
  const TyInspectorGrammarScope Grammar;
  struct Case {
    const char16_t* Text;
    const char16_t* Name;
    const char16_t* Value;
    const char* Expected;
  };
  const Case Cases[] = {
      // A declared attribute not written: added just before ">" or "/>".
      {u"<e name=\"n\">^t</e>", u"id", u"7", "<e name=\"n\" id=\"7\">t</e>"},
      {u"<e^ name=\"n\"/>", u"id", u"7", "<e name=\"n\" id=\"7\"/>"},
      {u"<e^ name=\"n\" />", u"id", u"7", "<e name=\"n\"  id=\"7\"/>"},
      // A written one: between its own quotes, single or double.
      {u"<e name='n'>^t</e>", u"name", u"m", "<e name='m'>t</e>"},
      {u"<e\n  name=\"n\"\n  other='o'>^t</e>", u"other", u"", "<e\n  name=\"n\"\n  other=''>t</e>"},
      // Escaped for the quote it goes between; a typed reference is kept.
      {u"<e name=\"n\">^t</e>", u"name", u"a\"b'<c>&d&amp;&#x41;&#65;&e",
       "<e name=\"a&quot;b'&lt;c>&amp;d&amp;&#x41;&#65;&amp;e\">t</e>"},
      {u"<e name='n'>^t</e>", u"name", u"a\"b'&lt", "<e name='a\"b&apos;&amp;lt'>t</e>"},
      {u"<e>^t</e>", u"id", u"\"><x y=\"", "<e id=\"&quot;>&lt;x y=&quot;\">t</e>"},
  };
  for (const Case& C : Cases) {
    const Ref<TxEditor> E = InspectorEditor(C.Text);
    const std::string Before = InspectorText(E.get());
    const Int64 Line = E->getLine();
    const std::string Prefix = CaretPrefix(E.get()), Suffix = CaretSuffix(E.get());
    const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(E.get());
    const Integer Count = M->getAttributes()->getCount();
    M->AppendAttribute(C.Name, C.Value);
    EXPECT_EQ(InspectorText(E.get()), C.Expected) << CharToUTF8Lenient(C.Text);
    EXPECT_EQ(E->getLine(), Line) << "the caret stays before the same character";
    EXPECT_TRUE(CaretPrefix(E.get()) == Prefix || CaretSuffix(E.get()) == Suffix)
        << CaretPrefix(E.get()) << "|" << CaretSuffix(E.get());
    EXPECT_EQ(E->getLine2(), Line) << "the selection stays empty";
    EXPECT_EQ(E->getCharOffset2(), E->getCharOffset());
    EXPECT_EQ(M->getAttributes()->getCount(), Count) << "a declared row gains srcXML, no row is added";
    Ref<IyXMLElementAttribute> Row;
    ASSERT_TRUE(M->getAttributes()->Find(C.Name, Row));
    EXPECT_TRUE(Row->getSource() & XML);
    E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
    EXPECT_EQ(InspectorText(E.get()), Before) << "one undo restores the text";
  }
}

TEST(XMLElementWithAttributes, ChangingTheContentAndRemovingAnAttribute) {
  struct Case {
    const char16_t* Text;
    const char* Expected;
  };
  const Case Content[] = {
      {u"<r><a^ x=\"1\"/></r>", "<r><a x=\"1\">t</a></r>"},
      {u"<r><a>^old <b/> text</a></r>", "<r><a>t</a></r>"},
      {u"<r><p:a>^</p:a></r>", "<r><p:a>t</p:a></r>"},
  };
  for (const Case& C : Content) {
    const Ref<TxEditor> E = InspectorEditor(C.Text);
    New<CyXMLElementWithAttributes>(E.get())->ChangeElementValue(u"t");
    EXPECT_EQ(InspectorText(E.get()), C.Expected) << CharToUTF8Lenient(C.Text);
  }
  const Ref<TxEditor> E = InspectorEditor(u"<a x=\"1\" y='2' z=\"3\">^</a>");
  const Ref<IyXMLElementWithAttributes> M = New<CyXMLElementWithAttributes>(E.get());
  M->RemoveAttribute_NOT_READY(u"y");
  EXPECT_EQ(InspectorText(E.get()), "<a x=\"1\"  z=\"3\"></a>") << "the blank before the name stays";
  EXPECT_EQ(Names(M), (std::vector<std::string>{"x", "z"}));
  M->RemoveAttribute_NOT_READY(u"none");
  EXPECT_EQ(InspectorText(E.get()), "<a x=\"1\"  z=\"3\"></a>");
}

TEST(XMLElementWithAttributes, EscapingForTheEnclosingQuote) {
  struct Case {
    const char16_t* Value;
    Char Quote;
    const char16_t* Expected;
  };
  const Case Cases[] = {
      {u"plain", u'"', u"plain"},
      {u"&", u'"', u"&amp;"},
      {u"&amp;&lt;&gt;&quot;&apos;&name-1.x;", u'"', u"&amp;&lt;&gt;&quot;&apos;&name-1.x;"},
      {u"&#10;&#x1F;&#xaB;", u'"', u"&#10;&#x1F;&#xaB;"},
      // Not well formed: no name, no digits, a colon, an unclosed one.
      {u"&;&#;&#x;&1a;&a:b;&abc", u'"', u"&amp;;&amp;#;&amp;#x;&amp;1a;&amp;a:b;&amp;abc"},
      {u"&#12a;", u'"', u"&amp;#12a;"},
      {u"<>", u'"', u"&lt;>"},
      {u"'\"", u'"', u"'&quot;"},
      {u"'\"", u'\'', u"&apos;\""},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(EscapeXMLAttributeValue(C.Value, C.Quote), C.Expected) << CharToUTF8Lenient(C.Value);
}

}  // namespace
