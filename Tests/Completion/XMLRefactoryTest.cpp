// The XML refactoring through the editor's getXMLRefactory: every command
// with its Can twin as a table (a false test leaves the text alone), each
// edit one undo step, and the renames' counts.
#include <gtest/gtest.h>

#include <string_view>

#include "Completion/XMLRefactory_xT.h"
#include "CompletionSupport.h"
#include "Controls/Clipboard_y.h"

namespace {

// Runs the command Name (or, with Check, its Can test); the element name of
// a surround is "n".
bool RefactoryCommand(const Ref<IxXMLRefactory>& R, std::string_view Name, bool Check) {
  struct TyEntry {
    std::string_view Name;
    bool (IxXMLRefactory::*Can)();
    void (IxXMLRefactory::*Run)();
  };
  static const TyEntry Entries[] = {
      {"Comment", &IxXMLRefactory::CanCommentSelection, &IxXMLRefactory::CommentSelection},
      {"Uncomment", &IxXMLRefactory::CanUncommentSelection, &IxXMLRefactory::UncommentSelection},
      {"Join", &IxXMLRefactory::CanJoinElements, &IxXMLRefactory::JoinElements},
      {"Split", &IxXMLRefactory::CanSplitElement, &IxXMLRefactory::SplitElement},
      {"DeleteAttributes", &IxXMLRefactory::CanDeleteAttributes, &IxXMLRefactory::DeleteAttributes},
      {"DeleteAttribute", &IxXMLRefactory::CanDeleteAttribute, &IxXMLRefactory::DeleteAttribute},
      {"RemoveTags", &IxXMLRefactory::CanRemoveElementTags, &IxXMLRefactory::RemoveElementTags},
      {"Copy", &IxXMLRefactory::CanCopyTextInSelection, &IxXMLRefactory::CopyTextInSelection},
      {"Delete", &IxXMLRefactory::CanDeleteTextInSelection, &IxXMLRefactory::DeleteTextInSelection},
      {"Lower", &IxXMLRefactory::CanLowercaseTextInSelection, &IxXMLRefactory::LowercaseTextInSelection},
      {"Upper", &IxXMLRefactory::CanUppercaseTextInSelection, &IxXMLRefactory::UppercaseTextInSelection},
  };
  if (Name == "Surround") {
    if (Check) return R->CanSurroundWithElementTags();
    R->SurroundWithElementTags(u"n");
    return true;
  }
  for (const TyEntry& E : Entries)
    if (E.Name == Name) {
      if (Check) return (R.get()->*E.Can)();
      (R.get()->*E.Run)();
      return true;
    }
  ADD_FAILURE() << "no command " << Name;
  return false;
}

struct TyRefactoryRow {
  const char16_t* Before;
  std::string_view Command;
  // The text afterwards; empty: the test is false and nothing changes.
  std::string Want;
};

void CheckRefactoryRows(const TyRefactoryRow* Rows, size_t Count) {
  for (size_t I = 0; I < Count; ++I) {
    const TyRefactoryRow& Row = Rows[I];
    const Ref<TxEditor> E = MakeCompletionEditorWithSelection(Row.Before);
    const std::string Original = CompletionPlainText(E);
    const bool Can = RefactoryCommand(E->getXMLRefactory(), Row.Command, true);
    EXPECT_EQ(Can, !Row.Want.empty()) << "row " << I << " " << Row.Command;
    RefactoryCommand(E->getXMLRefactory(), Row.Command, false);
    if (Row.Want.empty()) {
      EXPECT_EQ(CompletionPlainText(E), Original) << "row " << I << ": a false test changes nothing";
      continue;
    }
    EXPECT_EQ(CompletionPlainText(E), Row.Want) << "row " << I << " " << Row.Command;
    E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
    EXPECT_EQ(CompletionPlainText(E), Original) << "row " << I << ": one undo step";
  }
}

TEST(XMLRefactory, RenameElementsRenamesTagsWrittenExactlySo) {
  const Ref<TxEditor> E = MakeCompletionEditor(u"<r xmlns:a=\"u\">\n<x/><x>t</x>\n<a:x/><X/>\n</r>");
  Integer Count = -1;
  ASSERT_TRUE(E->getXMLRefactory()->CanRenameElements());
  E->getXMLRefactory()->RenameElements(u"x", u"item", Count);
  EXPECT_EQ(Count, 2);
  EXPECT_EQ(CompletionPlainText(E), "<r xmlns:a=\"u\">\n<item/><item>t</item>\n<a:x/><X/>\n</r>");
  E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
  EXPECT_EQ(CompletionPlainText(E), "<r xmlns:a=\"u\">\n<x/><x>t</x>\n<a:x/><X/>\n</r>");
  // A prefixed name: only that name as written.
  E->getXMLRefactory()->RenameElements(u"a:x", u"c:x", Count);
  EXPECT_EQ(Count, 1);
  EXPECT_EQ(CompletionPlainText(E), "<r xmlns:a=\"u\">\n<x/><x>t</x>\n<c:x/><X/>\n</r>");
  // Equal names rewrite the same text and count it.
  E->getXMLRefactory()->RenameElements(u"r", u"r", Count);
  EXPECT_EQ(Count, 1);
}

// Lines after the scanned mark are read in the state the lines before them
// leave, not in whatever their records hold: a tag inside a comment over
// lines stays as it is.
TEST(XMLRefactory, RenameReadsLinesPastTheScannedMarkInTheirStates) {
  const Ref<TxEditor> E = MakeCompletionEditor(u"<r>\n<!-- <x>\n<x> -->\n<x/>\n</r>");
  const Ref<IxTextItems> Items = E->getTextItems();
  // Stale records: every line as if it started where the document does.
  for (Integer L = 2; L <= Items->getCount(); ++L) {
    Items->getItems(L)->StackG = Items->getItems(1)->StackG;
    Items->getItems(L)->StackS = Items->getItems(1)->StackS;
  }
  Items->LowerScannedLine(1);
  Integer Count = -1;
  E->getXMLRefactory()->RenameElements(u"x", u"y", Count);
  EXPECT_EQ(Count, 1);
  EXPECT_EQ(CompletionPlainText(E), "<r>\n<!-- <x>\n<x> -->\n<y/>\n</r>");
}

TEST(XMLRefactory, RenameNamespacePrefixMovesNamesAndDeclarations) {
  const std::string Plain = "<r xmlns=\"u\" xmlns:p=\"v\">\n  <c p:lang=\"en\">t</c>\n</r>";
  const Ref<TxEditor> E = MakeCompletionEditor(u"<r xmlns=\"u\" xmlns:p=\"v\">\n  <c p:lang=\"en\">t</c>\n</r>");
  Integer Decl = -1, Elements = -1;
  E->getXMLRefactory()->RenameNamespacePrefix(u"", u"q", Decl, Elements);
  EXPECT_EQ(Decl, 1);
  EXPECT_EQ(Elements, 2);
  EXPECT_EQ(CompletionPlainText(E), "<q:r xmlns:q=\"u\" xmlns:p=\"v\">\n  <q:c p:lang=\"en\">t</q:c>\n</q:r>");
  // And back: the text as it was.
  E->getXMLRefactory()->RenameNamespacePrefix(u"q", u"", Decl, Elements);
  EXPECT_EQ(Decl, 1);
  EXPECT_EQ(Elements, 2);
  EXPECT_EQ(CompletionPlainText(E), Plain);
  // An attribute keeps its prefix; the declaration follows.
  E->getXMLRefactory()->RenameNamespacePrefix(u"p", u"s", Decl, Elements);
  EXPECT_EQ(Decl, 1);
  EXPECT_EQ(Elements, 0);
  EXPECT_EQ(CompletionPlainText(E), "<r xmlns=\"u\" xmlns:s=\"v\">\n  <c p:lang=\"en\">t</c>\n</r>");
  E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
  EXPECT_EQ(CompletionPlainText(E), Plain);
}

TEST(XMLRefactory, CommentsAroundComments) {
  const TyRefactoryRow Rows[] = {
      {u"<r>\n[a\n<!--b-->\nc]\n</r>", "Comment", "<r>\n<!--a\n--><!--b--><!--\nc-->\n</r>"},
      {u"<r>[x]</r>", "Comment", "<r><!--x--></r>"},
      // Starting right at a comment: no empty comment there.
      {u"<r>[<!--b-->c]</r>", "Comment", "<r><!--b--><!--c--></r>"},
      // Starting inside a comment: the range takes the whole comment.
      {u"<r><!--a[b-->c]</r>", "Comment", "<r><!--ab--><!--c--></r>"},
      {u"<r>[<!--a--><!--b-->]</r>", "Comment", "<r><!--a--><!--b--></r>"},
      // Two comments next to each other on a line inside the range: none
      // between them either.
      {u"<r>\n[x\n<!--a--><!--b-->\ny]\n</r>", "Comment", "<r>\n<!--x\n--><!--a--><!--b--><!--\ny-->\n</r>"},
      {u"<r>^x</r>", "Comment", ""},
      {u"<r><!--a[b-->c<!--d-->]</r>", "Uncomment", "<r>abcd</r>"},
      {u"<r>\n[<!--a\nb-->]\n</r>", "Uncomment", "<r>\na\nb\n</r>"},
      {u"<r><!--a^--></r>", "Uncomment", ""},
  };
  CheckRefactoryRows(Rows, std::size(Rows));
}

TEST(XMLRefactory, CharacterDataOfTheSelection) {
  const TyRefactoryRow Rows[] = {
      // Only character data: names and values keep their case; "ß" becomes
      // two letters.
      {u"<r>[<a x=\"v\">straße</a> and <b>c</b>]</r>", "Upper", "<r><a x=\"v\">STRASSE</a> AND <b>C</b></r>"},
      {u"<r>[<A X=\"V\">ÄB</A> CD]</r>", "Lower", "<r><A X=\"V\">äb</A> cd</r>"},
      {u"<r>ab[cd]ef</r>", "Upper", "<r>abCDef</r>"},
      {u"<r>\n[a<x>b</x>\n<!--c-->d]\n</r>", "Delete", "<r>\n<x></x>\n<!--c-->\n</r>"},
      {u"<r>^ab</r>", "Delete", ""},
      {u"<r>^ab</r>", "Upper", ""},
  };
  CheckRefactoryRows(Rows, std::size(Rows));
}

TEST(XMLRefactory, CopyJoinsEachLinesCharacterDataWithSingleSpaces) {
  const Ref<TxEditor> E = MakeCompletionEditorWithSelection(u"<r>\n[  a   b\t<i>c</i>\n   d  <!-- x -->e  \n]</r>");
  ASSERT_TRUE(E->getXMLRefactory()->CanCopyTextInSelection());
  ClipboardCopyText(u"old");
  E->getXMLRefactory()->CopyTextInSelection();
  EXPECT_EQ(CharToUTF8Lenient(ClipboardPasteText()), "a b c\r\nd e\r\n");
  EXPECT_EQ(CompletionPlainText(E), "<r>\n  a   b\t<i>c</i>\n   d  <!-- x -->e  \n</r>");
  // Nothing but markup: an empty text still replaces the clipboard's.
  const Ref<TxEditor> M = MakeCompletionEditorWithSelection(u"<r>[<a/>]</r>");
  M->getXMLRefactory()->CopyTextInSelection();
  EXPECT_EQ(CharToUTF8Lenient(ClipboardPasteText()), "");
}

TEST(XMLRefactory, JoinAndSplit) {
  const TyRefactoryRow Rows[] = {
      {u"<r><b>[x</b> <b>y]</b></r>", "Join", "<r><b>xy</b></r>"},
      {u"<r><b p=\"1\" q=\"2\">[x</b>\n  <b q=\"2\" p=\"1\">y]</b></r>", "Join", "<r><b p=\"1\" q=\"2\">xy</b></r>"},
      {u"<r><b p=\"1\">[x</b> <b p=\"2\">y]</b></r>", "Join", ""},
      {u"<r><b>[x</b> <i>y]</i></r>", "Join", ""},
      {u"<r><b>[x</b>t<b>y]</b></r>", "Join", ""},
      {u"<r><b>[x]</b></r>", "Join", ""},
      {u"<r><p a=\"1\">ab^cd</p></r>", "Split", "<r><p a=\"1\">ab</p><p>cd</p></r>"},
      {u"<r><p^ a=\"1\">x</p></r>", "Split", ""},
      {u"<r>^<p>x</p></r>", "Split", ""},
  };
  CheckRefactoryRows(Rows, std::size(Rows));
}

TEST(XMLRefactory, Attributes) {
  const TyRefactoryRow Rows[] = {
      {u"<r><e^ a=\"1\" b=\"2\"/></r>", "DeleteAttributes", "<r><e/></r>"},
      {u"<r><e a=\"1\"\n  b^=\"2\">x</e></r>", "DeleteAttributes", "<r><e>x</e></r>"},
      {u"<r><!--^x--><e/></r>", "DeleteAttributes", ""},
      // The first of two: it goes with the white space before it.
      {u"<r><e a^=\"1\" b=\"2\"/></r>", "DeleteAttribute", "<r><e b=\"2\"/></r>"},
      // The last before "/>": the white space after it goes too.
      {u"<r><e a=\"1\" b=\"2^\" /></r>", "DeleteAttribute", "<r><e a=\"1\"/></r>"},
      // Alone on its line: the line end and indentation before it go.
      {u"<r><e x=\"0\"\n  a^=\"1\"\n  b=\"2\"/></r>", "DeleteAttribute", "<r><e x=\"0\"\n  b=\"2\"/></r>"},
      {u"<r><e^ a=\"1\"/></r>", "DeleteAttribute", ""},
  };
  CheckRefactoryRows(Rows, std::size(Rows));
}

TEST(XMLRefactory, SurroundAndUnwrap) {
  const TyRefactoryRow Rows[] = {
      {u"<r>[ab]</r>", "Surround", "<r><n>ab</n></r>"},
      {u"<r>^</r>", "Surround", "<r><n></n></r>"},
      {u"<r><b^ a=\"1\">x<i>y</i></b></r>", "RemoveTags", "<r>x<i>y</i></r>"},
      {u"<r>\n  <b>\n    x^\n  </b>\n</r>", "RemoveTags", "<r>\n  \n    x\n  \n</r>"},
      {u"<r><b^/></r>", "RemoveTags", ""},
  };
  CheckRefactoryRows(Rows, std::size(Rows));
}

TEST(XMLRefactory, EveryTestIsFalseOutsideXMLAndInPanic) {
  const char* Names[] = {"Comment",         "Uncomment", "Join",       "Split", "DeleteAttributes",
                         "DeleteAttribute", "Surround",  "RemoveTags", "Copy",  "Delete",
                         "Lower",           "Upper"};
  const Ref<TxEditor> Text = MakeCompletionEditorWithSelection(u"plain [words] b", New<CyURL>(u"file:///w/x.txt"));
  ASSERT_EQ(Text->getFiletypeID(), idText);
  const Ref<TxEditor> Panic = MakeCompletionEditor(u"<r><b a=\"1\">x</b>\n" + String(10'000'000, u'x') + u"\n</r>");
  ASSERT_TRUE(Panic->getPanic());
  for (const Ref<TxEditor>& E : {Text, Panic}) {
    const Ref<IxXMLRefactory> R = E->getXMLRefactory();
    EXPECT_FALSE(R->CanRenameElements());
    EXPECT_FALSE(R->CanRenameNamespacePrefix());
    for (const char* N : Names) EXPECT_FALSE(RefactoryCommand(R, N, true)) << N;
    Integer Count = -1;
    R->RenameElements(u"b", u"c", Count);
    EXPECT_EQ(Count, 0);
  }
  EXPECT_EQ(CompletionPlainText(Text), "plain words b");
}

}  // namespace
