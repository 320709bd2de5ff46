// The XML automatic completion in real editors with the default completion
// factory: ">" closing start tags (with generated content from a small
// loaded syntax), "/" finishing end tags and empty-element tags, Enter by
// the indentation options, each one undo step.
#include <gtest/gtest.h>

#include "Completion/Popup_y.h"
#include "Completion/XMLAutoCompletion_xT.h"
#include "CompletionSupport.h"
#include "Editor/CompletionInterpreters_xT.h"

namespace {

using Cmd = TxEditorCommand;
using CO = TxXMLCompletionOption;

// list needs two items, item is empty, note holds text.
String AutoCompletionGrammar() {
  return u"<syntax version='22.1' namespace='' schemaURL='' systemID=''><attributes/><elements>"
         u"<element name='list' type='L'/><element name='item' type='E'/><element name='note' type='T'/>"
         u"</elements><types>"
         u"<complexType name='L'><attributes/><model><complex elementsAllowed='true'>"
         u"<sequence><elementRef name='item'/><elementRef name='item'/></sequence>"
         u"</complex><simple/></model></complexType>"
         u"<complexType name='E'><attributes/><model><complex elementsAllowed='true'></complex><simple/></model>"
         u"</complexType>"
         u"<complexType name='T'><attributes/><model><complex elementsAllowed='false'></complex><simple/></model>"
         u"</complexType>"
         u"</types><entities/><namespaces/><namespacePrefixes/><schemas/><xslt/></syntax>";
}

// An editor over Marked with the caret at "^" (removed), indenting by two
// spaces.
Ref<TxEditor> OpenAutoCompletion(StringView Marked, TxXMLCompletionOptions Options, uint8_t IndentationOptions = 0) {
  Ref<TxEditor> E = MakeCompletionEditorAtCaret(Marked);
  E->setXMLCompletionOptions(Options);
  E->setIndentationOptions(IndentationOptions);
  E->setIndentUsingSpaces(true);
  E->setIndentWidth(2);
  return E;
}

// The lines joined by "\n" with "|" at the caret.
std::string AutoCompletionText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L) {
    String Line = CompletionLineText(E, L);
    if (L == E->getLine()) Line.insert(static_cast<size_t>(E->getCharOffset() - 1), u"|");
    R += (L > 1 ? u"\n" : u"") + Line;
  }
  return CharToUTF8Lenient(R);
}

std::string PlainText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L) R += (L > 1 ? u"\n" : u"") + CompletionLineText(E, L);
  return CharToUTF8Lenient(R);
}

// Types Text as the keyboard does (Enter is "\r\n").
void TypeText(const Ref<TxEditor>& E, StringView Text) { E->Exec(NewEditorCMD(Cmd::cmdText, {String(Text)})); }

constexpr TxXMLCompletionOptions On = XMLCompletionOptionBit(CO::coXMLCompletionEnabled);
constexpr TxXMLCompletionOptions Close = On | XMLCompletionOptionBit(CO::coAddClosingTag);
constexpr TxXMLCompletionOptions AutoClose = On | XMLCompletionOptionBit(CO::coAutoCloseTag);

struct TyTypingRow {
  const char16_t* Before;
  TxXMLCompletionOptions Options;
  uint8_t Indentation;
  const char16_t* Typed;
  std::string Want;
};

// Each row: the text after the key, and one undo step back to the text
// as it was.
void CheckTypingRows(const TyTypingRow* Rows, size_t Count) {
  for (size_t I = 0; I < Count; ++I) {
    const TyTypingRow& R = Rows[I];
    Ref<TxEditor> E = OpenAutoCompletion(R.Before, R.Options, R.Indentation);
    const std::string Original = PlainText(E);
    TypeText(E, R.Typed);
    EXPECT_EQ(AutoCompletionText(E), R.Want) << "row " << I;
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    EXPECT_EQ(PlainText(E), Original) << "row " << I << ": one undo step";
  }
}

class XMLAutoCompletionTyping : public ::testing::Test {
 protected:
  void TearDown() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
    SetXMLSyntaxOfElementFinder(nullptr);
  }
};

TEST_F(XMLAutoCompletionTyping, TheFactoryGivesXMLDocumentsTheAutomaticCompletion) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  EXPECT_TRUE(Query<TxEditorCMDInterpreterAC>(E->getEditorCMDInterpreterAC()));
  // A DTD gets code completion only.
  Ref<TxEditor> D = MakeCompletionEditor(u"<!ELEMENT a EMPTY>", New<CyURL>(u"file:///w/x.dtd"));
  ASSERT_EQ(D->getFiletypeID(), idDTD);
  EXPECT_FALSE(Query<TxEditorCMDInterpreterAC>(D->getEditorCMDInterpreterAC()));
}

TEST_F(XMLAutoCompletionTyping, GreaterThanClosesStartTags) {
  const TyTypingRow Rows[] = {
      {u"<a^", Close, 0, u">", "<a>|</a>"},
      // Without the option nothing is added.
      {u"<a^", On, 0, u">", "<a>|"},
      // Completion switched off: the automatic completion stays silent.
      {u"<a^", XMLCompletionOptionBit(CO::coAddClosingTag), 0, u">", "<a>|"},
      {u"<a b=\"1\"^", Close, 0, u">", "<a b=\"1\">|</a>"},
      {u"<a ^", Close, 0, u">", "<a >|</a>"},
      {u"<r>\n  <b^\n</r>", Close, 0, u">", "<r>\n  <b>|</b>\n</r>"},
      // Inside an attribute value, in text, in a comment: nothing.
      {u"<a b=\"1^\"/>", Close, 0, u">", "<a b=\"1>|\"/>"},
      {u"<r>t^</r>", Close, 0, u">", "<r>t>|</r>"},
      {u"<r><!-- x^ --></r>", Close, 0, u">", "<r><!-- x>| --></r>"},
  };
  CheckTypingRows(Rows, std::size(Rows));
}

TEST_F(XMLAutoCompletionTyping, GreaterThanWritesRequiredContentFromTheGrammar) {
  SetXMLSyntaxOfElementFinder(New<TyOneSyntaxFinder>(AutoCompletionGrammar()));
  const TxXMLCompletionOptions Content = Close | XMLCompletionOptionBit(CO::coAddMandatoryElements);
  const TyTypingRow Rows[] = {
      // The required children on lines of their own, one unit deeper; the
      // end tag at the start tag's indentation; the caret after "<list>".
      {u"<r>\n  <list^\n</r>", Content, 0, u">",
       "<r>\n  <list>|\n    <item>\n    </item>\n    <item>\n    </item>\n  </list>\n</r>"},
      // Nothing required: the end tag only.
      {u"<r>\n  <note^\n</r>", Content, 0, u">", "<r>\n  <note>|</note>\n</r>"},
      // Without the option: the end tag only.
      {u"<r>\n  <list^\n</r>", Close, 0, u">", "<r>\n  <list>|</list>\n</r>"},
      // In a stylesheet a literal result element gets no content.
      {u"<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n  <list^\n</xsl:stylesheet>", Content, 0,
       u">",
       "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n  <list>|</list>\n</xsl:stylesheet>"},
  };
  CheckTypingRows(Rows, std::size(Rows));
}

TEST_F(XMLAutoCompletionTyping, SlashFinishesEndTagsAndEmptyElementTags) {
  const TyTypingRow Rows[] = {
      {u"<a>x<^\n", AutoClose, 0, u"/", "<a>x</a>|\n"},
      // At the very end of the text (a new file without a final line
      // break), at the end of the last line and of an inner one.
      {u"<a>x<^", AutoClose, 0, u"/", "<a>x</a>|"},
      {u"<r>\n  <a>x\n  <^", AutoClose, 0, u"/", "<r>\n  <a>x\n  </a>|"},
      {u"<r>\n  <a>x<^\n</r>", AutoClose, 0, u"/", "<r>\n  <a>x</a>|\n</r>"},
      {u"<r>\n  <a>\n    x\n  <^\n</r>", AutoClose, 0, u"/", "<r>\n  <a>\n    x\n  </a>|\n</r>"},
      {u"<r><br^</r>", AutoClose, 0, u"/", "<r><br/>|</r>"},
      {u"<r><br a^</r>", AutoClose, 0, u"/", "<r><br a/>|</r>"},
      // A complete end tag after the "<": its name becomes the closed
      // element's.
      {u"<a>x<^b>", AutoClose, 0, u"/", "<a>x</a|>"},
      // Without the option, in text, in a value: only the "/".
      {u"<r><br^</r>", On, 0, u"/", "<r><br/|</r>"},
      {u"<r>x ^</r>", AutoClose, 0, u"/", "<r>x /|</r>"},
      {u"<r a=\"^\"/>", AutoClose, 0, u"/", "<r a=\"/|\"/>"},
  };
  CheckTypingRows(Rows, std::size(Rows));
}

TEST_F(XMLAutoCompletionTyping, EnterIndentsByTheOptions) {
  constexpr uint8_t Indent = IndentationOptionBit(TxIndentationOption::ioIndentOnEnter);
  constexpr uint8_t Smart = IndentationOptionBit(TxIndentationOption::ioSmartIndentOnEnter);
  const TyTypingRow Rows[] = {
      // Between a start and its end tag: three lines.
      {u"  <a>^</a>", On, Smart, u"\r\n", "  <a>\n    |\n  </a>"},
      {u"  <a x=\"1\">^</a>", On, Smart | Indent, u"\r\n", "  <a x=\"1\">\n    |\n  </a>"},
      // Smart only, elsewhere: nothing beyond the line break.
      {u"  <a>^", On, Smart, u"\r\n", "  <a>\n|"},
      // Indent only: the partner's indentation plus the extra units.
      {u"  <a>^</a>", On, Indent, u"\r\n", "  <a>\n  |</a>"},
      {u"  <a>^", On, Indent, u"\r\n", "  <a>\n    |"},
      {u"<r>\n  <a/>^\n</r>", On, Indent, u"\r\n", "<r>\n  <a/>\n  |\n</r>"},
      {u"<r>\n  <a>\n  </a>^\n</r>", On, Indent, u"\r\n", "<r>\n  <a>\n  </a>\n  |\n</r>"},
      // At the end of a line of blanks only: the blanks move down to the
      // new line instead of staying behind as trailing white space.
      {u"<r>\n  ^\n</r>", On, Indent, u"\r\n", "<r>\n\n  |\n</r>"},
      {u"<r>\n\n\n  ^\n</r>", On, Indent, u"\r\n", "<r>\n\n\n\n  |\n</r>"},
      {u"<r>\n  <a>\n\t^\n  </a>\n</r>", On, Indent, u"\r\n", "<r>\n  <a>\n\n\t|\n  </a>\n</r>"},
      // Neither: the line break only.
      {u"  <a>^</a>", On, 0, u"\r\n", "  <a>\n|</a>"},
      // No partner line above (an instruction takes no part): nothing.
      {u"  <?pi x?>^", On, Indent, u"\r\n", "  <?pi x?>\n|"},
  };
  CheckTypingRows(Rows, std::size(Rows));
}

TEST_F(XMLAutoCompletionTyping, FollowUpsByTheFirstCharacter) {
  Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  const Ref<TxXMLAutoCompletion> A = New<TxXMLAutoCompletion>(*E);
  auto CommandOf = [&A](StringView Text) {
    const Ref<IxEditorCMD> C = A->getMapKeyExecAfter(Text);
    return C ? C->getCommand() : Cmd::cmdNone;
  };
  EXPECT_EQ(CommandOf(u"\r\n"), Cmd::cmdAutoCompleteSmartNewline);
  EXPECT_EQ(CommandOf(u"/x"), Cmd::cmdAutoCompleteSmartEndTag);
  EXPECT_EQ(CommandOf(u">"), Cmd::cmdAutoCompleteSmartBeginTag);
  EXPECT_EQ(CommandOf(u"x>"), Cmd::cmdNone);
  EXPECT_EQ(CommandOf(u""), Cmd::cmdNone);
}

}  // namespace
