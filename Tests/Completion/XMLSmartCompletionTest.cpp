// The smart completion in real editors with the completion start-up: the
// rules around typing, deleting, cutting and pasting, their gates (panic,
// unbalanced tags, text written by the automatic completion), each key and
// what it changed one undo step.
#include <gtest/gtest.h>

#include <array>

#include "Completion/XMLSmartCompletion_xT.h"
#include "CompletionSupport.h"
#include "Controls/Clipboard_y.h"
#include "Editor/EditorXMLExpert_xT.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using Cmd = TxEditorCommand;

Ref<TxEditor> OpenSmart(StringView Marked) { return MakeCompletionEditorWithSelection(Marked); }

std::string SmartText(const Ref<TxEditor>& E) { return CompletionMarkedText(E); }

std::string SmartPlain(const Ref<TxEditor>& E) { return CompletionPlainText(E); }

// A key as the keyboard sends it: typed characters carry the second
// parameter true.
void SmartKey(const Ref<TxEditor>& E, StringView Key) {
  if (Key == u"BS") E->Exec(NewEditorCMD(Cmd::cmdDeleteLeftChar));
  else if (Key == u"DEL") E->Exec(NewEditorCMD(Cmd::cmdDeleteRightChar));
  else if (Key == u"CUT") E->Exec(NewEditorCMD(Cmd::cmdCutToClipboard));
  else if (Key == u"PASTE") E->Exec(NewEditorCMD(Cmd::cmdPasteFromClipboard));
  else E->Exec(NewEditorCMD(Cmd::cmdText, {String(Key), true}));
}

struct TySmartRow {
  const char16_t* Before;
  const char16_t* Key;
  std::string Want;
};

// Each row: the text after the key, and one undo step back to the text as
// it was.
void CheckSmartRows(const TySmartRow* Rows, size_t Count) {
  for (size_t I = 0; I < Count; ++I) {
    const TySmartRow& R = Rows[I];
    Ref<TxEditor> E = OpenSmart(R.Before);
    const std::string Original = SmartPlain(E);
    SmartKey(E, R.Key);
    EXPECT_EQ(SmartText(E), R.Want) << "row " << I;
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    EXPECT_EQ(SmartPlain(E), Original) << "row " << I << ": one undo step";
  }
}

TEST(XMLSmartCompletion, XMLDocumentsWithCompletionGetIt) {
  EXPECT_TRUE(Query<TxXMLSmartCompletion>(MakeCompletionEditor(u"<a/>")->getXMLSmartCompletion()));
  const Ref<TxEditor> Text = MakeCompletionEditor(u"plain words", New<CyURL>(u"file:///w/x.txt"));
  ASSERT_EQ(Text->getFiletypeID(), idText);
  EXPECT_TRUE(Query<TxXMLSmartCompletionNIL>(Text->getXMLSmartCompletion()));
  // Switching completion off takes it away, on gives it back.
  const Ref<TxEditor> E = MakeCompletionEditor(u"<a/>");
  E->setXMLCompletionOptions(0);
  EXPECT_TRUE(Query<TxXMLSmartCompletionNIL>(E->getXMLSmartCompletion()));
  E->setXMLCompletionOptions(XMLCompletionOptionBit(TxXMLCompletionOption::coXMLCompletionEnabled));
  EXPECT_TRUE(Query<TxXMLSmartCompletion>(E->getXMLSmartCompletion()));
}

TEST(XMLSmartCompletion, DeletingTheSlashOfAnEmptyElementTagAddsTheEndTag) {
  const TySmartRow Rows[] = {
      {u"<r><a/^></r>", u"BS", "<r><a^></a></r>"},
      {u"<r><a^/></r>", u"DEL", "<r><a^></a></r>"},
      {u"<r><a x=\"1\"/^></r>", u"BS", "<r><a x=\"1\"^></a></r>"},
      {u"<r>\n  <a/^>\n</r>", u"BS", "<r>\n  <a^></a>\n</r>"},
      // The "/" of an end tag: only the user's own edit.
      {u"<r><a>x</^a></r>", u"BS", "<r><a>x<^a></r>"},
      // A "/" in text is no tag's.
      {u"<r>a/^b</r>", u"BS", "<r>a^b</r>"},
  };
  CheckSmartRows(Rows, std::size(Rows));
}

TEST(XMLSmartCompletion, TypingSlashBeforeTheCloseOfAStartTagRemovesItsEndTag) {
  const TySmartRow Rows[] = {
      {u"<r><a^>x</a></r>", u"/", "<r><a/^>x</r>"},
      {u"<r>\n<a^>\n  x\n</a>\n</r>", u"/", "<r>\n<a/^>\n  x\n\n</r>"},
      // Not right before the ">": the rule holds the key and does nothing.
      {u"<r><a^ b=\"1\">x</a></r>", u"/", "<r><a/^ b=\"1\">x</a></r>"},
      // In text: typed as it is.
      {u"<r><a>x^</a></r>", u"/", "<r><a>x/^</a></r>"},
  };
  CheckSmartRows(Rows, std::size(Rows));
}

TEST(XMLSmartCompletion, DeletingStartTagsDeletesTheirEndTags) {
  const TySmartRow Rows[] = {
      {u"<a>[<b>]x</b></a>", u"BS", "<a>^x</a>"},
      {u"<a>[<b><c>]x</c></b></a>", u"DEL", "<a>^x</a>"},
      // Both tags selected: nothing beyond the selection goes.
      {u"<a>[<b>x</b>]y</a>", u"BS", "<a>^y</a>"},
      // Part of a start tag: its end tag stays.
      {u"<a>[<b]>x</b></a>", u"BS", "<a>^>x</b></a>"},
      // Over lines, the end tag on a later line.
      {u"<a>\n  [<b>\n  ]x\n  </b>\n</a>", u"BS", "<a>\n  ^x\n  \n</a>"},
      // The start tag on a line inside the selection, or at the end of its
      // last line, the selection beginning in character data.
      {u"<a>x[y\n<b>\nz]w</b></a>", u"BS", "<a>x^w</a>"},
      {u"<a>x[y\n<b>]z</b></a>", u"DEL", "<a>x^z</a>"},
      // No start tag in the selection: the text alone goes.
      {u"<a>x[y\nz]w</a>", u"BS", "<a>x^w</a>"},
      {u"<a>[<b>]x</b></a>", u"CUT", "<a>^x</a>"},
  };
  CheckSmartRows(Rows, std::size(Rows));
}

TEST(XMLSmartCompletion, EditingATagNameRenamesItsPartner) {
  const TySmartRow Rows[] = {
      {u"<r><item^>t</item></r>", u"s", "<r><items^>t</items></r>"},
      {u"<r><^item>t</item></r>", u"x", "<r><x^item>t</xitem></r>"},
      {u"<r><item^>t</item></r>", u"BS", "<r><ite^>t</ite></r>"},
      {u"<r><item^ a=\"1\">\n  t\n</item></r>", u":", "<r><item:^ a=\"1\">\n  t\n</item:></r>"},
      // The end tag's name writes the start tag's.
      {u"<r><item>t</item^></r>", u"s", "<r><items>t</items^></r>"},
      {u"<r><item>\n  t\n</ite^m></r>", u"BS", "<r><itm>\n  t\n</it^m></r>"},
      // Not a name: the partner stays.
      {u"<r><it^em>t</item></r>", u" ", "<r><it ^em>t</item></r>"},
      {u"<r><a^>t</a></r>", u"*", "<r><a*^>t</a></r>"},
  };
  CheckSmartRows(Rows, std::size(Rows));
}

// The line gate before the tag-name rule never turns away a caret that the
// front places in a start or end tag's name (the rule's own question, on
// the caret's line), at every position of documents with comments, CDATA,
// instructions, references, multi-line tags, a ">" inside an attribute value
// and a name cut from its "<" by a line break; it turns away the carets in
// character data after a tag. A letter there leaves the rest alone.
TEST(XMLSmartCompletion, TheLineGateKeepsEveryCaretTheFrontPlacesInAName) {
  const char16_t* Docs[] = {
      (u"<?xml version=\"1.0\"?>\n<!DOCTYPE book SYSTEM \"docbookx.dtd\">\n<book id=\"b\"><title>T &amp; "
       u"u</title>\n<chapter><para>text <emphasis>x</emphasis> y</para>\n</chapter></book>"),
      u"<r><!-- <a> c --><![CDATA[<b>x]]><?pi <c>?>\n<d:e\n  f=\">\" g='1'\n>text</d:e\n><h/></r>",
      u"<r><\nname>x</name>< x>\n</\nr>",
  };
  int Gated = 0, Named = 0;
  for (const char16_t* Doc : Docs) {
    const Ref<TxEditor> E = MakeCompletionEditor(Doc);
    const Ref<IxTextItems> Items = E->getTextItems();
    for (Integer L = 1; L <= Items->getCount(); ++L) {
      const Integer Len = Items->getItems(L)->TextUTF16.Count;
      for (Integer C = 1; C <= Len + 1; ++C) {
        bool InName = false;
        for (const bool StartTag : {true, false}) {
          const Ref<CyXMLUAEditorFront> Front = New<CyXMLUAEditorFront>(E->getXMLParser(), Items, C, L);
          Ref<IxXMLNode> N;
          Front->GetAxisCurrent(false, StartTag ? hiDetailed : hiBrief, StartTag ? tiNone : tiDetailed, L, L, N);
          Ref<IxXMLNode> Attribute;
          if (N && N->Analyse(C, L, Attribute) == (StartTag ? xmlOpenTagName : xmlCloseTagName)) InName = true;
        }
        const bool May = SmartCaretMayBeInTagName(Items, C, L);
        Named += InName ? 1 : 0;
        if (InName) {
          EXPECT_TRUE(May) << CharToUTF8Lenient(Doc) << " @" << L << ":" << C;
        }
        Gated += May ? 0 : 1;
      }
    }
  }
  EXPECT_GT(Named, 40) << "the documents hold names of start and end tags";
  EXPECT_GT(Gated, 40) << "carets in character data after a tag are turned away";
  const TySmartRow Rows[] = {
      {u"<r><a>x^</a></r>", u"s", "<r><a>xs^</a></r>"},
      {u"<r><a>^</a></r>", u"BS", "<r><a^</a></r>"},
      {u"<r><a><!-- <b^ --></a></r>", u"s", "<r><a><!-- <bs^ --></a></r>"},
  };
  CheckSmartRows(Rows, std::size(Rows));
}

TEST(XMLSmartCompletion, TheEndTagFollowsEveryKeyDownToAnEmptyName) {
  Ref<TxEditor> E = OpenSmart(u"<r><ab^>t</ab></r>");
  SmartKey(E, u"BS");
  EXPECT_EQ(SmartText(E), "<r><a^>t</a></r>");
  SmartKey(E, u"BS");
  EXPECT_EQ(SmartText(E), "<r><^>t</></r>");
  SmartKey(E, u"x");
  SmartKey(E, u"y");
  EXPECT_EQ(SmartText(E), "<r><xy^>t</xy></r>");
}

// The partner kept from the last key in a name is dropped by every other
// edit: here one that gives the start tag another end tag on a line of its
// own, neither the line count nor the old partner's line changing; an undo;
// a reload.
TEST(XMLSmartCompletion, TheKeptPartnerGoesWithEveryOtherEdit) {
  Ref<TxEditor> E = OpenSmart(u"<r>\n<a^>\n<b>t</b>\n</a>\n</r>");
  SmartKey(E, u"s");
  EXPECT_EQ(SmartPlain(E), "<r>\n<as>\n<b>t</b>\n</as>\n</r>");
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(1, 3), E->CreateMarkupPoint(9, 3));
  E->setSelectedText(u"</as><c>");
  MoveCompletionCaret(E, 4, 2);
  SmartKey(E, u"x");
  EXPECT_EQ(SmartPlain(E), "<r>\n<asx>\n</asx><c>\n</as>\n</r>");
  // The key undone, the next key in the same name: its partner again.
  E->Exec(NewEditorCMD(Cmd::cmdUndo));
  EXPECT_EQ(SmartPlain(E), "<r>\n<as>\n</as><c>\n</as>\n</r>");
  MoveCompletionCaret(E, 4, 2);
  SmartKey(E, u"y");
  EXPECT_EQ(SmartPlain(E), "<r>\n<asy>\n</asy><c>\n</as>\n</r>");
  // A reload with the same line count and the old partner's text where it
  // was, which now closes another element: the new text's own partner.
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"<r>\n<asy><g>\n</asy>\n</asy>\n</r>");
  MoveCompletionCaret(E, 5, 2);
  SmartKey(E, u"z");
  EXPECT_EQ(SmartPlain(E), "<r>\n<asyz><g>\n</asy>\n</asyz>\n</r>");
}

// Keys that keep the name a name keep the partner; a key that makes it no
// name ("<1") or leaves it (a blank) stops the renaming, and the keys after
// find the partner afresh.
TEST(XMLSmartCompletion, TheKeptPartnerFollowsEveryKeyInTheName) {
  Ref<TxEditor> E = OpenSmart(u"<r>\n<ab^ k=\"1\">\n<b>t</b>\n</ab>\n</r>");
  for (const char16_t* K : {u"c", u"BS", u"BS", u"x", u":"}) SmartKey(E, K);
  EXPECT_EQ(SmartPlain(E), "<r>\n<ax: k=\"1\">\n<b>t</b>\n</ax:>\n</r>");
  MoveCompletionCaret(E, 2, 2);
  SmartKey(E, u"1");
  EXPECT_EQ(SmartPlain(E), "<r>\n<1ax: k=\"1\">\n<b>t</b>\n</ax:>\n</r>");
  SmartKey(E, u"BS");
  SmartKey(E, u"y");
  EXPECT_EQ(SmartPlain(E), "<r>\n<yax: k=\"1\">\n<b>t</b>\n</yax:>\n</r>");
  MoveCompletionCaret(E, 6, 2);
  SmartKey(E, u" ");
  SmartKey(E, u"q");
  EXPECT_EQ(SmartPlain(E), "<r>\n<yax: q k=\"1\">\n<b>t</b>\n</yax:>\n</r>");
}

// The tag-name underline of a kept pair stands where the walk over the
// shown lines puts it in an editor that keeps nothing: under both names,
// from either tag, and under the caret's name alone while its partner lies
// below the shown lines.
TEST(XMLSmartCompletion, TheUnderlineOfAKeptPairIsTheWalksOne) {
  auto Points = [](const Ref<TxEditor>& E) {
    auto& X = dynamic_cast<TxEditorXMLExpert&>(*E->getXMLExpert());
    return std::array<TPoint, 4>{X.getHeadPoint1(), X.getHeadPoint2(), X.getTailPoint1(), X.getTailPoint2()};
  };
  String Many;
  for (int I = 0; I < 20; ++I) Many += u"<b>t</b>\n";
  const struct {
    String Before;
    Integer C, L;
    String After;
    Integer AfterC;
    bool PartnerShown;
  } Rows[] = {
      {u"<r>\n<a>\n<b>t</b>\n</a>\n</r>", 3, 2, u"<r>\n<as>\n<b>t</b>\n</as>\n</r>", 4, true},
      {u"<r>\n<a>\n<b>t</b>\n</a>\n</r>", 4, 4, u"<r>\n<as>\n<b>t</b>\n</as>\n</r>", 5, true},
      {u"<r>\n<a>\n" + Many + u"</a>\n</r>", 3, 2, u"<r>\n<as>\n" + Many + u"</as>\n</r>", 4, false},
  };
  for (const auto& R : Rows) {
    Ref<TxEditor> E = MakeCompletionEditor(R.Before);
    MoveCompletionCaret(E, R.C, R.L);
    SmartKey(E, u"s");
    SmartKey(E, u"BS");
    SmartKey(E, u"s");
    ASSERT_EQ(CompletionPlainText(E), CharToUTF8Lenient(R.After));
    Ref<TxEditor> F = MakeCompletionEditor(R.After);
    MoveCompletionCaret(F, R.AfterC, R.L);
    EXPECT_EQ(Points(E), Points(F)) << CharToUTF8Lenient(R.Before);
    EXPECT_NE(Points(E)[0].X, -1);
    EXPECT_EQ(Points(E)[2].X != -1, R.PartnerShown) << CharToUTF8Lenient(R.Before);
  }
}

TEST(XMLSmartCompletion, PastingANameRenamesTheEndTag) {
  Ref<TxEditor> E = OpenSmart(u"<r><[item]>t</item></r>");
  ClipboardCopyText(u"entry");
  SmartKey(E, u"PASTE");
  EXPECT_EQ(SmartPlain(E), "<r><entry>t</entry></r>");
}

TEST(XMLSmartCompletion, GatesLeaveTheUsersEditAlone) {
  // An unbalanced document: no rule runs.
  const TySmartRow Rows[] = {
      {u"<r><item^>t</item><x></r>", u"s", "<r><items^>t</item><x></r>"},
      {u"<r><a/^><x></r>", u"BS", "<r><a^><x></r>"},
      {u"<r><a^>x</a><x></r>", u"/", "<r><a/^>x</a><x></r>"},
  };
  CheckSmartRows(Rows, std::size(Rows));
  // Text written without the typing flag (the automatic completions and
  // setSelectedText) passes by.
  Ref<TxEditor> E = OpenSmart(u"<r><item^>t</item></r>");
  E->Exec(NewEditorCMD(Cmd::cmdText, {String(u"s")}));
  EXPECT_EQ(SmartPlain(E), "<r><items>t</item></r>");
  E->setSelectedText(u"x");
  EXPECT_EQ(SmartPlain(E), "<r><itemsx>t</item></r>");
}

// While a large document's states are still being scanned in steps, a
// letter and its Backspace in character data concern no rule and leave the
// scan where it is; a letter in a start tag's name scans on, as the
// document's balance needs, and renames the end tag.
TEST(XMLSmartCompletion, KeysNoRuleConcernsLeaveAPendingScanAlone) {
  const Integer From = TxEditor::DeferScanLines;
  TxEditor::DeferScanLines = 100;
  String Text = u"<r>\n";
  for (int I = 0; I < 400; ++I) Text += u"<t>word</t>\n";
  Ref<TxEditor> E = MakeCompletionEditor(Text + u"</r>");
  TxEditor::DeferScanLines = From;
  const Integer Count = E->getTextItems()->getCount();
  ASSERT_TRUE(E->getScanPending());
  MoveCompletionCaret(E, 4, 200);
  SmartKey(E, u"a");
  SmartKey(E, u"BS");
  EXPECT_LT(E->getTextItems()->getScannedLine(), Count);
  EXPECT_TRUE(E->getScanPending());
  MoveCompletionCaret(E, 3, 200);
  SmartKey(E, u"s");
  EXPECT_EQ(CharToUTF8Lenient(CompletionLineText(E, 200)), "<ts>word</ts>");
  EXPECT_FALSE(E->getScanPending());
}

// A start tag that goes on past the scanned lines of a large document
// whose scan is pending: its name typed into renames the end tag, as it
// does once the whole text is scanned.
TEST(XMLSmartCompletion, AStartTagPastTheScannedLinesRenamesItsEndTag) {
  const Integer From = TxEditor::DeferScanLines;
  TxEditor::DeferScanLines = 100;
  String Text = u"<r>\n";
  for (int I = 0; I < 400; ++I) Text += I == 198 ? u"<item\n  a=\"1\">word</item>\n" : u"<t>word</t>\n";
  Ref<TxEditor> E = MakeCompletionEditor(Text + u"</r>");
  TxEditor::DeferScanLines = From;
  ASSERT_TRUE(E->getScanPending());
  MoveCompletionCaret(E, 6, 200);
  SmartKey(E, u"s");
  EXPECT_EQ(CharToUTF8Lenient(CompletionLineText(E, 200)), "<items");
  EXPECT_EQ(CharToUTF8Lenient(CompletionLineText(E, 201)), "  a=\"1\">word</items>");
}

TEST(XMLSmartCompletion, APanicLineStopsIt) {
  // A line the scanner gives up on puts the document in panic.
  String Long(10'000'000, u'x');
  Ref<TxEditor> E = MakeCompletionEditor(u"<r><item>t</item>\n" + Long + u"\n</r>");
  ASSERT_TRUE(E->getPanic());
  MoveCompletionCaret(E, 9, 1);
  SmartKey(E, u"s");
  EXPECT_EQ(CharToUTF8Lenient(CompletionLineText(E, 1)), "<r><items>t</item>");
}

}  // namespace
