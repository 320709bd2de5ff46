// Formatting and smart indentation of XML documents through the automatic
// completion: the caret mapping between the old and the formatted text,
// the element lists as the document writes them, FormatDocument in an
// editor (selection kept, one undo step, not well-formed input left alone)
// and the smart indentation of lines from the element nesting.
#include <gtest/gtest.h>

#include "Completion/XMLAutoCompletion_xT.h"
#include "CompletionSupport.h"
#include "System/Utf_y.h"
#include "XML/XMLNames_y.h"

namespace {

using Cmd = TxEditorCommand;

std::string FormattingText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L) R += (L > 1 ? u"\n" : u"") + CompletionLineText(E, L);
  return CharToUTF8Lenient(R);
}

// The rest of the caret's line from the caret on.
std::string FromCaret(const Ref<TxEditor>& E) {
  return CharToUTF8Lenient(CompletionLineText(E, E->getLine()).substr(static_cast<size_t>(E->getCharOffset() - 1)));
}

Ref<TxEditor> OpenFormatting(StringView Text) {
  Ref<TxEditor> E = MakeCompletionEditor(Text);
  E->setIndentUsingSpaces(true);
  E->setIndentWidth(2);
  return E;
}

TEST(XMLFormattingCaretMapping, PositionsKeepTheirPlaceInWhiteSpaceAndEmptyElements) {
  struct Row {
    const char16_t *Old, *New;
    Int64 Offset, Want;
  } const Rows[] = {
      // Three spaces become a line end and four spaces: k maps to 5k div 2.
      {u"<a>   <b/></a>", u"<a>\r\n    <b/>\r\n</a>", 3, 3},
      {u"<a>   <b/></a>", u"<a>\r\n    <b/>\r\n</a>", 4, 5},
      {u"<a>   <b/></a>", u"<a>\r\n    <b/>\r\n</a>", 5, 8},
      // Past the run: the same character.
      {u"<a>   <b/></a>", u"<a>\r\n    <b/>\r\n</a>", 7, 10},
      // Collapsed "<a></a>": the caret on the ">" goes to the start of "/>".
      {u"<a></a>", u"<a/>", 2, 2},
      {u"<a></a>x", u"<a/>x", 7, 4},
      // Expanded "<a/>": the caret in "/>" goes to the start of "></a>".
      {u"<a/>", u"<a></a>", 3, 2},
      {u"<a/>x", u"<a></a>x", 4, 7},
      // White space the formatter dropped maps to where it stood, never
      // before it.
      {u"<a>  <b/></a>", u"<a><b/></a>", 4, 3},
      {u"<a> <b/></a>", u"<a><b/></a>", 3, 3},
      // Texts that differ otherwise: approximate, within the new text.
      {u"abcdef", u"xy", 5, 2},
      {u"ab", u"abcdef", 2, 2},
      {u"", u"abc", 0, 0},
      {u"abc", u"", 2, 0},
      {u"<a>", u"<a>", 99, 3},
  };
  for (const Row& R : Rows) {
    Int64 M1 = -1, M2 = -1;
    MapXMLFormattingOffsets(R.Old, R.New, R.Offset, R.Offset, M1, M2);
    EXPECT_EQ(M1, R.Want) << CharToUTF8Lenient(R.Old) << " @" << R.Offset;
    EXPECT_EQ(M2, R.Want) << CharToUTF8Lenient(R.Old) << " @" << R.Offset;
  }
  // Two points map along one walk and come back in their own order.
  Int64 M1 = -1, M2 = -1;
  MapXMLFormattingOffsets(u"<a>   <b/></a>", u"<a>\r\n    <b/>\r\n</a>", 7, 4, M1, M2);
  EXPECT_EQ(M1, 10);
  EXPECT_EQ(M2, 5);
}

TEST(XMLFormattingNames, ClarkNamesAsTheDocumentWritesThem) {
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"", u"urn:d");
  M->setNamespaceURIByPrefix(u"a", u"urn:x");
  M->setNamespaceURIByPrefix(u"b", u"urn:x");
  const TyArrayOfString Names = TranslateXMLFormattingNames(u"{urn:x}p|{urn:d}q||pre|{urn:none}z", M);
  // A namespace bound to two prefixes yields both names; the default
  // namespace none; a name of no namespace itself; an unbound one nothing.
  EXPECT_EQ(Names, (TyArrayOfString{u"pre", u"q", u"a:p", u"b:p"}));
  EXPECT_EQ(TranslateXMLFormattingNames(u"pre", nullptr), TyArrayOfString{u"pre"});
  EXPECT_TRUE(TranslateXMLFormattingNames(u"", M).empty());
}

TEST(XMLFormatDocument, RewritesKeepsTheCaretOnItsContentAndIsOneUndoStep) {
  const String Original = u"<a><b>x</b>   <c/></a>";
  Ref<TxEditor> E = OpenFormatting(Original);
  // The caret before "<c/>", the selection's other end inside "<b>".
  E->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(15), Int64(1), Int64(6), Int64(1)}));
  bool Changed = false;
  String Error = u"stale";
  EXPECT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
  EXPECT_TRUE(Changed);
  EXPECT_EQ(Error, u"");
  const std::string Formatted = FormattingText(E);
  EXPECT_EQ(Formatted, "<a>\n  <b>x</b>\n  <c/>\n</a>");
  EXPECT_EQ(FromCaret(E), "<c/>");
  const Ref<IxMarkupPoint> Other = E->getMarkupSelection()->getMarkupPoint2();
  EXPECT_EQ(Other->getL(), 2);
  EXPECT_EQ(Other->getC(), 5) << "the other end stays inside <b>";
  // Every line has its own identity.
  EXPECT_NE(E->getTextItems()->getItems(1)->UniqueID, E->getTextItems()->getItems(2)->UniqueID);

  // Formatted already: true, unchanged, and no undo step is added.
  EXPECT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
  EXPECT_FALSE(Changed);
  EXPECT_EQ(FormattingText(E), Formatted);
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(FormattingText(E), CharToUTF8Lenient(Original));
}

// With the check asked for, a well-formed document whose DTD cannot be read
// (a URN system identifier) is formatted; only text that is not
// well-formed is refused, and left as it was.
TEST(XMLFormatDocument, TheCheckRefusesOnlyTextThatIsNotWellFormed) {
  const String Fonts =
      u"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      u"<fontconfig><dir>/usr/share/fonts</dir></fontconfig>";
  Ref<TxEditor> E = OpenFormatting(Fonts);
  bool Changed = false;
  String Error;
  EXPECT_TRUE(E->FormatDocument(true, TyXMLFormattingOptions{}, Changed, Error)) << CharToUTF8Lenient(Error);
  EXPECT_TRUE(Changed);
  EXPECT_EQ(Error, u"");
  EXPECT_EQ(FormattingText(E),
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n</fontconfig>");

  const String Broken = u"<!DOCTYPE r SYSTEM \"urn:x:r.dtd\">\n<r><a></r>";
  E = OpenFormatting(Broken);
  EXPECT_FALSE(E->FormatDocument(true, TyXMLFormattingOptions{}, Changed, Error));
  EXPECT_FALSE(Changed);
  EXPECT_EQ(Error, u"Cannot format document because it's not well-formed.");
  EXPECT_EQ(FormattingText(E), CharToUTF8Lenient(Broken));
}

TEST(XMLFormatDocument, PreservedElementsOnlyUnderPreserveVerbatim) {
  const String Text = u"<a><pre>  x  <b/></pre></a>";
  auto Format = [&Text](bool Verbatim) {
    Ref<TxEditor> E = OpenFormatting(Text);
    E->setXMLFormattingTextPreserve(u"pre");
    TyXMLLayoutOptions Layout;
    if (Verbatim) Layout.Include(TyXMLLayoutOption::xloPreserveVerbatim);
    E->setXMLLayoutOptions(Layout);
    bool Changed = false;
    String Error;
    // Text is formatted, except in preserved elements.
    E->FormatDocument(false, TyXMLFormattingOptions{TyXMLFormattingOption::xfoFormatText}, Changed, Error);
    return FormattingText(E);
  };
  EXPECT_NE(Format(true).find("<pre>  x  <b/></pre>"), std::string::npos) << Format(true);
  EXPECT_EQ(Format(false).find("<pre>  x  <b/></pre>"), std::string::npos) << Format(false);
}

// An XHTML pre whose namespace is declared below the root (by its parent,
// or with a prefix) is reached by the list of preserved elements.
TEST(XMLFormatDocument, APreservedElementWhoseNamespaceIsDeclaredBelowTheRoot) {
  const String Text =
      u"<doc><div xmlns=\"http://www.w3.org/1999/xhtml\"><pre>  a\n     b</pre></div>"
      u"<h:pre xmlns:h=\"http://www.w3.org/1999/xhtml\">  c   d</h:pre></doc>";
  Ref<TxEditor> E = OpenFormatting(Text);
  E->setXMLFormattingTextPreserve(u"{http://www.w3.org/1999/xhtml}pre");
  E->setXMLLayoutOptions(TyXMLLayoutOptions{TyXMLLayoutOption::xloPreserveVerbatim});
  bool Changed = false;
  String Error;
  EXPECT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{TyXMLFormattingOption::xfoFormatText}, Changed, Error));
  const std::string Formatted = FormattingText(E);
  EXPECT_NE(Formatted.find("<pre>  a\n     b</pre>"), std::string::npos) << Formatted;
  EXPECT_NE(Formatted.find(">  c   d</h:pre>"), std::string::npos) << Formatted;
}

TEST(XMLSmartIndent, TheDocumentFollowsTheNesting) {
  Ref<TxEditor> E = OpenFormatting(
      u"<r>\n"
      u"<a\n"
      u"x=\"1\"\n"
      u"      y=\"2\">\n"
      u"<b/>\n"
      u"   text stays\n"
      u"\n"
      u"</a>\n"
      u"</r>");
  // The caret after "<" of "<b/>" follows its content.
  MoveCompletionCaret(E, 2, 5);
  bool Changed = false;
  E->SmartIndentDocument(Changed);
  EXPECT_TRUE(Changed);
  EXPECT_EQ(FormattingText(E),
            "<r>\n"
            "  <a\n"
            "    x=\"1\"\n"
            "    y=\"2\">\n"
            "    <b/>\n"
            "   text stays\n"
            "\n"
            "  </a>\n"
            "</r>");
  EXPECT_EQ(FromCaret(E), "b/>");
  // Indented already: nothing changes.
  E->SmartIndentDocument(Changed);
  EXPECT_FALSE(Changed);
  // One undo step back.
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(CompletionLineText(E, 3), u"x=\"1\"");
}

TEST(XMLSmartIndent, ARangeFollowsItsPartnerLineAbove) {
  const String Text =
      u"<r>\n"
      u"    <a>\n"
      u"<b/>\n"
      u"<c/>\n"
      u"    </a>\n"
      u"</r>";
  Ref<TxEditor> E = OpenFormatting(Text);
  const Ref<TxXMLAutoCompletion> A = New<TxXMLAutoCompletion>(*E);
  EXPECT_TRUE(A->SmartIndentLines(u"  ", 3, 4));
  EXPECT_EQ(FormattingText(E), "<r>\n    <a>\n      <b/>\n      <c/>\n    </a>\n</r>");

  // An empty unit has no depth: nothing changes, nothing divides by zero.
  Ref<TxEditor> Empty = OpenFormatting(Text);
  const Ref<TxXMLAutoCompletion> B = New<TxXMLAutoCompletion>(*Empty);
  EXPECT_FALSE(B->SmartIndentLines(u"", 3, 4));
  EXPECT_FALSE(B->SmartIndentDocument(u""));
  EXPECT_EQ(FormattingText(Empty), CharToUTF8Lenient(Text));

  // A read-only document refuses the change.
  Empty->setIsReadOnly(true);
  EXPECT_FALSE(B->SmartIndentLines(u"  ", 3, 4));
  EXPECT_EQ(FormattingText(Empty), CharToUTF8Lenient(Text));
}

}  // namespace
