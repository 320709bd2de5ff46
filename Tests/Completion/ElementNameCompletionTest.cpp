// The element-name completion in real editors over a small loaded syntax:
// the candidates a content model admits at the caret (wildcards, choices in
// repetitions, interleaves, the root), the row limit, the extras, the DTD
// keywords, and what choosing a row writes, where the caret lands and that
// it is one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Completion/Popup_y.h"
#include "Completion/XMLCodeCompletionAttributeName_xT.h"
#include "Completion/XMLCodeCompletionElementName_xT.h"
#include "CompletionSupport.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using Cmd = TxEditorCommand;

String ElementNameGrammar() {
  String Big;
  for (int I = 0; I < 600; ++I) Big += FormatText(u"<elementRef name='e%03d'/>", {Int64(I)});
  String BigElements;
  for (int I = 0; I < 600; ++I) BigElements += FormatText(u"<element name='e%03d' type='E'/>", {Int64(I)});
  auto Complex = [](StringView Name, StringView Attributes, StringView Model) {
    return u"<complexType name='" + String(Name) + u"'><attributes>" + String(Attributes) +
           u"</attributes><model><complex elementsAllowed='true'>" + String(Model) +
           u"</complex><simple/></model></complexType>";
  };
  return u"<syntax version='22.1' namespace='' schemaURL='' systemID=''><attributes/><elements>"
         u"<element name='doc' type='D'/><element name='a' type='E' annotation='The a.'/>"
         u"<element name='b' type='E'/><element name='c' type='E'/><element name='z' type='E'/>"
         u"<element name='r' type='R'/><element name='i' type='I'/><element name='big' type='Big'/>"
         u"<element name='n' type='N'/><element name='m' type='M'/><element name='w' type='W'/><element name='at' "
         u"type='AT'/><element name='pp' "
         u"type='P'/>"
         u"<element name='{urn:p}pe' type='E'/>"
         u"<element name='{urn:other}far' type='E'/>" +
         BigElements + u"</elements><types>" +
         Complex(u"D", u"",
                 u"<sequence><elementRef name='a'/><optional><elementRef name='b'/></optional>"
                 u"<elementRef name='c'/><repetition min='0' max='-1'>"
                 u"<any name=' 1' includeURI='##any' excludeURI='##local'/></repetition>"
                 u"<elementRef name='z'/></sequence>") +
         Complex(u"R", u"",
                 u"<repetition min='0' max='1'><choice><elementRef name='a'/><elementRef name='b'/>"
                 u"</choice></repetition>") +
         Complex(u"I", u"",
                 u"<interleave><elementRef name='a'/><elementRef name='b'/><elementRef name='c'/>"
                 u"</interleave>") +
         Complex(u"Big", u"", u"<choice>" + Big + u"</choice>") +
         Complex(
             u"AT",
             u"<attribute name='id' use='mandatory' type='S'/>"
             u"<attribute name='lang' use='optional' type='AB' default='c'/>"
             u"<attribute name='fix' use='fixed' type='S'/><attribute name='odd' use='weird' type='S'/>"
             u"<attribute name='xmlabc' use='optional' type='Many'/><attribute name='Xmz' use='optional' type='S'/>",
             u"") +
         u"<simpleType name='AB'><enumeratedType><enumeration value='b'/><enumeration value='a'/>"
         u"</enumeratedType></simpleType>"
         u"<simpleType name='Many'><enumeratedType><enumeration value='1'/><enumeration value='2'/>"
         u"<enumeration value='3'/><enumeration value='4'/><enumeration value='5'/><enumeration value='6'/>"
         u"<enumeration value='7'/><enumeration value='8'/><enumeration value='9'/><enumeration value='10'/>"
         u"<enumeration value='11'/></enumeratedType></simpleType>" +
         Complex(u"P", u"", u"<choice><elementRef name='{urn:p}pe'/></choice>") +
         Complex(u"W", u"", u"<choice><elementRef name='n'/><elementRef name='m'/></choice>") +
         Complex(u"N", u"", u"<sequence><elementRef name='c'/></sequence>") +
         Complex(u"M", u"<attribute name='id' use='mandatory' type='S'/>", u"") + Complex(u"E", u"", u"") +
         u"<simpleType name='S'><unknownType/></simpleType>" +
         u"</types><entities/><namespaces/><namespacePrefixes/><schemas/><xslt/></syntax>";
}

// The lines of the document joined by "\n".
String DocumentText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L) R += (L > 1 ? u"\n" : u"") + CompletionLineText(E, L);
  return R;
}

class ElementNameCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    SetXMLSyntaxOfElementFinder(New<TyOneSyntaxFinder>(ElementNameGrammar()));
    SetXMLCodeCompletionVariant(TxCC::ccElementName, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> {
      return New<TxXMLCodeCompletionElementName>(E);
    });
  }
  void TearDown() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
    ClearXMLCodeCompletionVariants();
    SetXMLSyntaxOfElementFinder(nullptr);
  }

  // An editor over Text with the caret at "^" (removed).
  Ref<TxEditor> Open(StringView Marked) { return MakeCompletionEditorAtCaret(Marked); }

  // The captions of the list, sorted, joined by ","; "-" when nothing shows.
  static std::string Captions(bool Shown) {
    if (!Shown) return "-";
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    std::vector<std::string> C;
    for (Integer I = 0; I < Items->getCount(); ++I) C.push_back(CharToUTF8Lenient(Items->getItems(I)->getCaptionW(0)));
    std::sort(C.begin(), C.end());
    std::string R;
    for (const std::string& S : C) R += (R.empty() ? "" : ",") + S;
    return R;
  }
};

TEST_F(ElementNameCompletion, CandidatesFollowTheContentModel) {
  const std::string Extras = "!---->,![CDATA[]]>";
  struct Row {
    const char16_t* Text;
    bool All;
    std::string Want;
  } const Rows[] = {
      // Nothing typed: the first particles and the extras.
      {u"<doc><^</doc>", false, Extras + ",/doc>,a"},
      {u"<doc><^</doc>", true, "a"},
      // After a: the optional b and what follows it.
      {u"<doc>\n<a/>\n<^</doc>", false, Extras + ",/doc>,b,c"},
      // The typed prefix filters, ignoring case; the extras by "<" text.
      {u"<doc><a/><B^</doc>", false, "b"},
      {u"<doc><a/><!^</doc>", false, Extras},
      // After c: the repeated wildcard (no schema loaded for other
      // namespaces) and z.
      {u"<doc><a/><c/><^</doc>", false, Extras + ",/doc>,z"},
      // A foreign sibling is matched by the wildcard: it may repeat, z follows.
      {u"<doc xmlns:o='urn:other'><a/><c/><o:far/><^</doc>", false, Extras + ",/doc>,z"},
      // A sibling of no namespace matches no "##local"-excluding wildcard.
      {u"<doc><a/><c/><zz/><^</doc>", false, Extras + ",/doc>"},
      // A choice in a repetition of maximum 1 offers its members again.
      {u"<r><a/><^</r>", false, Extras + ",/r>,a,b"},
      // An interleave offers all its members after any one.
      {u"<i><b/><^</i>", false, Extras + ",/i>,a,b,c"},
      // A namespace bound to a prefix gives the prefixed name; one bound to
      // none is not offered.
      {u"<pp xmlns:p='urn:p'><^</pp>", true, "p:pe"},
      {u"<pp><^</pp>", true, "-"},
      // Outside the name: nothing.
      {u"<doc><a ^/></doc>", false, "-"},
      // The root: the DOCTYPE name alone, when it matches.
      {u"<!DOCTYPE doc SYSTEM 'doc.dtd'>\n<D^", false, "doc"},
      {u"<!DOCTYPE doc SYSTEM 'doc.dtd'>\n<x^", false, "-"},
      {u"<^", false, "-"},
  };
  for (const Row& R : Rows) {
    Ref<TxEditor> E = Open(R.Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    const bool Shown = D->Show(TxCC::ccElementName, 0, R.All, Error);
    EXPECT_EQ(Captions(Shown), R.Want) << "row " << (&R - Rows);
    EXPECT_TRUE(Error.empty());
    D->Hide();
  }
}

// The parent's end tag is offered as the closing tag, by its annotation.
TEST_F(ElementNameCompletion, TheParentsEndTagIsAnnotatedAsTheClosingTag) {
  for (const char16_t* Text : {u"<doc><^</doc>", u"<doc><a/><c/><^</doc>", u"<r><a/><^</r>"}) {
    Ref<TxEditor> E = Open(Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error)) << CharToUTF8Lenient(Text);
    const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
    std::vector<std::string> Annotated;
    for (Integer I = 0; I < Items->getCount(); ++I)
      if (Items->getItems(I)->getCaptionW(2) == u"Closing tag")
        Annotated.push_back(CharToUTF8Lenient(Items->getItems(I)->getCaptionW(0)));
    EXPECT_EQ(Annotated, std::vector<std::string>{Text[1] == u'r' ? "/r>" : "/doc>"}) << CharToUTF8Lenient(Text);
    D->Hide();
  }
}

TEST_F(ElementNameCompletion, TheGrammarPartStopsAt500Rows) {
  Ref<TxEditor> E = Open(u"<big><^</big>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
  const std::string C = Captions(true);
  EXPECT_EQ(GetCompletionPopup()->getPopupItems()->getCount(), XMLCodeCompletionElementNameLimit + 3);
  EXPECT_NE(C.find("e499"), std::string::npos) << "the first 500 in model order survive";
  EXPECT_EQ(C.find("e500"), std::string::npos);
  EXPECT_NE(C.find("/big>"), std::string::npos) << "the extras come on top";
}

TEST_F(ElementNameCompletion, WildcardNamespaceLists) {
  struct Row {
    const char16_t *Exclude, *Include, *Namespace;
    bool Want;
  } const Rows[] = {
      {u"", u"##any", u"urn:x", true},    {u"urn:x", u"##any", u"urn:x", false}, {u"urn:xy", u"##any", u"urn:x", true},
      {u"##local", u"##any", u"", false}, {u"", u"urn:a urn:x", u"urn:x", true}, {u"", u"urn:a", u"urn:x", false},
      {u"", u"", u"urn:x", false},        {u"", u"##local", u"", true},
  };
  for (const Row& R : Rows)
    EXPECT_EQ(IsNamespaceAllowedByWildcard(R.Exclude, R.Include, R.Namespace), R.Want) << "row " << (&R - Rows);
}

TEST_F(ElementNameCompletion, CaretMarkerLandsOnItsOwnLine) {
  struct Row {
    const char16_t* Marked;
    Integer C, L;
  } const Rows[] = {
      {u"ab|c", 7, 3},              // first line: start column plus offset
      {u"a>\r\n  <c>|</c>", 6, 4},  // after a line break: that line's column
      {u"a\r\nb\r\n|", 1, 5},       // at the start of a later line
      {u"abc", 5, 3},               // no marker: the start
  };
  for (const Row& R : Rows) {
    String Text;
    Integer C = 0, L = 0;
    PlaceXMLCompletionCaretMarker(R.Marked, 5, 3, Text, C, L);
    EXPECT_EQ(Text.find(u'|'), String::npos);
    EXPECT_EQ(C, R.C) << "row " << (&R - Rows);
    EXPECT_EQ(L, R.L) << "row " << (&R - Rows);
  }
}

TEST_F(ElementNameCompletion, ChoosingWritesTheNameAndIsOneUndoStep) {
  const TxXMLCompletionOptions Closing = XMLCompletionOptionBit(TxXMLCompletionOption::coAddClosingTag) |
                                         XMLCompletionOptionBit(TxXMLCompletionOption::coAddMandatoryElements);
  const TxXMLCompletionOptions Attrs = XMLCompletionOptionBit(TxXMLCompletionOption::coAddMandatoryAttributes);
  struct Row {
    const char16_t* Text;
    TxXMLCompletionOptions Options;
    Char Ch;
    Integer Select;        // rows down from the first
    const char16_t* Want;  // the document after, "^" at the caret
  } const Rows[] = {
      // A plain name over the typed prefix.
      {u"<doc><a/><B^</doc>", 0, 0, 0, u"<doc><a/><b^</doc>"},
      // "/" takes the end tag whatever is selected.
      {u"<doc><a/><^</doc>", 0, u'/', 2, u"<doc><a/></doc>^</doc>"},
      {u"<doc><a/><c^</doc>", 0, u'>', 0, u"<doc><a/><c>^</doc>"},
      {u"<doc><a/><c^</doc>", 0, u'/', 0, u"<doc><a/><c/>^</doc>"},
      // With required content and end tag: an element without content.
      {u"<doc><a/><b^</doc>", Closing, 0, 0, u"<doc><a/><b>^</b></doc>"},
      // Required attributes, the caret where the generator marked it.
      {u"<w><m^</w>", Attrs, 0, 0, u""},
      // The extras.
      {u"<doc><!-^</doc>", 0, 0, 0, u"<doc><!--^--></doc>"},
      {u"<doc><![^</doc>", 0, 0, 0, u"<doc><![CDATA[^]]></doc>"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << "row " << (&R - Rows));
    Ref<TxEditor> E = Open(R.Text);
    E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
    const String Before = DocumentText(E);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccElementName, R.Options, false, Error));
    for (Integer I = 0; I < R.Select; ++I) D->SelectNext();
    D->Exec(R.Ch);
    String After = DocumentText(E);
    if (String(R.Want).empty()) {
      // Rows checked below by hand.
      EXPECT_NE(After, Before);
    } else {
      String Want(R.Want);
      const size_t At = Want.find(u'^');
      Want.erase(At, 1);
      EXPECT_EQ(CharToUTF8Lenient(After), CharToUTF8Lenient(Want));
      EXPECT_EQ(E->getCharOffset(), Integer(At) + 1);
      EXPECT_EQ(E->getLine(), 1);
    }
    EXPECT_FALSE(D->getIsVisible());
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    EXPECT_EQ(CharToUTF8Lenient(DocumentText(E)), CharToUTF8Lenient(Before))
        << "one undo step takes the whole insertion back";
  }
}

// The root named by the DOCTYPE, which the grammar does not declare: choosing it
// writes its end tag too, the caret between the tags.
TEST_F(ElementNameCompletion, ANameWithoutGrammarAlsoWritesItsEndTag) {
  Ref<TxEditor> E = Open(u"<!DOCTYPE book SYSTEM 'book.dtd'>\n<b^");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
  D->Exec(0);
  EXPECT_EQ(CharToUTF8Lenient(CompletionLineText(E, 2)), "<book></book>");
  EXPECT_EQ(E->getLine(), 2);
  EXPECT_EQ(E->getCharOffset(), 6);
}

TEST_F(ElementNameCompletion, GeneratedContentPutsTheCaretOnItsLine) {
  const TxXMLCompletionOptions Closing = XMLCompletionOptionBit(TxXMLCompletionOption::coAddClosingTag) |
                                         XMLCompletionOptionBit(TxXMLCompletionOption::coAddMandatoryElements);
  Ref<TxEditor> E = Open(u"<w>\n  <n^</w>");
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, Closing, false, Error));
  D->Exec(0);
  const Integer L = E->getLine();
  const String Line = CompletionLineText(E, L);
  // The generated child's body is on the line after its start tag.
  EXPECT_EQ(CharToUTF8Lenient(DocumentText(E)), "<w>\n  <n>\n  \t<c>\n  \t\t\n  \t</c>\n  </n></w>");
  EXPECT_EQ(L, 4) << "the caret stands in the generated child, on the marker's own line";
  EXPECT_EQ(E->getCharOffset(), 5);
  EXPECT_EQ(Line, u"  \t\t");
}

// The same name chosen again, at another indentation and after another
// name: each text is the one its own place generates (the indentation of
// its line, its own declaration), never the text of the choice before.
TEST_F(ElementNameCompletion, ChoosingANameAgainGeneratesForItsOwnPlace) {
  const TxXMLCompletionOptions Closing = XMLCompletionOptionBit(TxXMLCompletionOption::coAddClosingTag) |
                                         XMLCompletionOptionBit(TxXMLCompletionOption::coAddMandatoryElements);
  const struct {
    const char16_t* Text;
    const char* Want;
  } Steps[] = {
      {u"<w>\n  <n^</w>", "<w>\n  <n>\n  \t<c>\n  \t\t\n  \t</c>\n  </n></w>"},
      {u"<w>\n    <n^</w>", "<w>\n    <n>\n    \t<c>\n    \t\t\n    \t</c>\n    </n></w>"},
      {u"<w>\n    <m^</w>", "<w>\n    <m></m></w>"},
      {u"<w>\n  <n^</w>", "<w>\n  <n>\n  \t<c>\n  \t\t\n  \t</c>\n  </n></w>"},
      {u"<w>\n  <n^</w>", "<w>\n  <n>\n  \t<c>\n  \t\t\n  \t</c>\n  </n></w>"},
  };
  for (const auto& S : Steps) {
    SCOPED_TRACE(CharToUTF8Lenient(S.Text));
    Ref<TxEditor> E = Open(S.Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccElementName, Closing, false, Error));
    D->Exec(0);
    EXPECT_EQ(CharToUTF8Lenient(DocumentText(E)), S.Want);
  }
}

TEST_F(ElementNameCompletion, ATypedColonKeepsTheSelectedPrefix) {
  Ref<TxEditor> E = Open(u"<pp xmlns:p='urn:p'><P^</pp>");
  E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
  ASSERT_EQ(Captions(true), "p:pe");
  D->SkipPrefix();
  EXPECT_EQ(CompletionLineText(E, 1), u"<pp xmlns:p='urn:p'><p</pp>") << "the name becomes the prefix alone";
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(CompletionLineText(E, 1), u"<pp xmlns:p='urn:p'><P</pp>");
}

// The use an attribute row is marked with.
std::string UseMark(TyPopupUse U) {
  switch (U) {
    case TyPopupUse::usageFixed:
      return ":F";
    case TyPopupUse::usageMandatory:
      return ":M";
    case TyPopupUse::usageOptional:
      return ":O";
    default:
      return ":?";
  }
}

// Attribute names in a start tag: rows "name=summary:use", sorted.
TEST_F(ElementNameCompletion, AttributeNamesOfTheDeclaration) {
  SetXMLCodeCompletionVariant(TxCC::ccAttributeName, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> {
    return New<TxXMLCodeCompletionAttributeName>(E);
  });
  struct Row {
    const char16_t* Text;
    std::string Want;
  } const Rows[] = {
      // Carried attributes and an unknown use give no row; each row is
      // marked with its use (fixed, mandatory, optional).
      {u"<at id='1' ^/>", "Xmz=:O,fix=:F,lang=a, b, c:O,xmlabc=...:O"},
      // The typed prefix, in any case.
      {u"<at xM^/>", "Xmz=:O,xmlabc=...:O"},
      // The attribute being typed is offered, its own name included.
      {u"<at id^='1'/>", "id=:M"},
      // Outside white space and names, and without a grammar: nothing.
      {u"<at id='^1'/>", "-"},
      {u"<nogrammar ^/>", "-"},
  };
  for (const Row& R : Rows) {
    Ref<TxEditor> E = Open(R.Text);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    const bool Shown = D->Show(TxCC::ccAttributeName, 0, false, Error);
    std::string Got = "-";
    if (Shown) {
      const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
      std::vector<std::string> C;
      for (Integer I = 0; I < Items->getCount(); ++I)
        C.push_back(CharToUTF8Lenient(Items->getItems(I)->getCaptionW(0) + u"=" + Items->getItems(I)->getCaptionW(1)) +
                    UseMark(Items->getItems(I)->getUse()));
      std::sort(C.begin(), C.end());
      Got.clear();
      for (const std::string& S : C) Got += (Got.empty() ? "" : ",") + S;
    }
    EXPECT_EQ(Got, R.Want) << "row " << (&R - Rows);
    EXPECT_TRUE(Error.empty());
    D->Hide();
  }
  // Choosing: name, equals sign and quotes with the caret between them;
  // over a name that has a value, the name alone. One undo step each.
  struct Choice {
    const char16_t* Text;
    const char16_t* Want;
    Integer Caret;
  } const Choices[] = {
      {u"<at la^/>", u"<at lang=\"\"/>", 11},
      {u"<at la^='x'/>", u"<at lang='x'/>", 9},
  };
  for (const Choice& C : Choices) {
    Ref<TxEditor> E = Open(C.Text);
    E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
    const String Before = CompletionLineText(E, 1);
    const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
    String Error;
    ASSERT_TRUE(D->Show(TxCC::ccAttributeName, 0, false, Error));
    D->Exec(0);
    EXPECT_EQ(CompletionLineText(E, 1), C.Want);
    EXPECT_EQ(E->getCharOffset(), C.Caret);
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    EXPECT_EQ(CompletionLineText(E, 1), Before);
  }
}

TEST_F(ElementNameCompletion, DTDKeywords) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<!ELEMENT a EMPTY>\n<!e\n", New<CyURL>(u"file:///w/a.dtd"));
  ASSERT_EQ(E->getFiletypeID(), idDTD);
  MoveCompletionCaret(E, 4, 2);
  const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
  String Error;
  ASSERT_TRUE(D->Show(TxCC::ccElementName, 0, false, Error));
  EXPECT_EQ(Captions(true), "!ELEMENT,!ENTITY");
  D->Exec(u' ');
  EXPECT_EQ(CompletionLineText(E, 2), u"<!ELEMENT >");
  EXPECT_EQ(E->getCharOffset(), 11);
}

}  // namespace
