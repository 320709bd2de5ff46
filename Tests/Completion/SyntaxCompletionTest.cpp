// The completion of the languages with a built-in grammar, in real editors
// with the default completion factory: the keywords of the context at the
// caret (case rules, whole-word replacement, the list following typed
// characters) and the automatic completion (closing symbols, bracket
// splitting on Enter, partner indentation), each edit one undo step.
#include <gtest/gtest.h>

#include "Completion/Popup_y.h"
#include "Completion/SyntaxAutoCompletion_xT.h"
#include "Completion/SyntaxCodeCompletion_xT.h"
#include "CompletionSupport.h"
#include "Editor/CompletionInterpreters_xT.h"

namespace {

using Cmd = TxEditorCommand;
using CO = TxXMLCompletionOption;

constexpr TxXMLCompletionOptions SyntaxOn = XMLCompletionOptionBit(CO::coXMLCompletionEnabled);
constexpr TxXMLCompletionOptions SyntaxClose = SyntaxOn | XMLCompletionOptionBit(CO::coAddClosingTag);
constexpr uint8_t IndentOnEnter = IndentationOptionBit(TxIndentationOption::ioIndentOnEnter);
constexpr uint8_t SplitOnEnter = IndentOnEnter | IndentationOptionBit(TxIndentationOption::ioSmartIndentOnEnter);

// An editor over Marked (the caret at "^", removed) as the file Name,
// indenting by two spaces, undo in blocks.
Ref<TxEditor> OpenSource(StringView Name, StringView Marked, TxXMLCompletionOptions Options = SyntaxClose,
                         uint8_t Indentation = 0) {
  String Text(Marked);
  const size_t At = Text.find(u'^');
  Integer C = 1, L = 1;
  for (size_t I = 0; I < At && At != String::npos; ++I) {
    if (Text[I] == u'\n') ++L, C = 1;
    else ++C;
  }
  if (At != String::npos) Text.erase(At, 1);
  Ref<TxEditor> E = MakeCompletionEditor(Text, New<CyURL>(u"file:///w/" + String(Name)));
  E->setTextOptions(TextOptionBit(TxTextOption::toBlockUndoRedo));
  E->setXMLCompletionOptions(Options);
  E->setIndentationOptions(Indentation);
  E->setIndentUsingSpaces(true);
  E->setIndentWidth(2);
  MoveCompletionCaret(E, C, L);
  return E;
}

// The document with "^" at the caret, lines joined by "\n".
std::string SourceText(const Ref<TxEditor>& E) {
  String R;
  const Integer N = static_cast<Integer>(E->getTextItems()->getCount());
  for (Integer L = 1; L <= N; ++L) {
    String Line = CompletionLineText(E, L);
    if (L == E->getLine()) Line.insert(static_cast<size_t>(E->getCharOffset() - 1), u"^");
    R += (L > 1 ? u"\n" : u"") + Line;
  }
  return CharToUTF8Lenient(R);
}

bool ListVisible() {
  TyPopup* P = FindCompletionPopup();
  return P && P->getVisible();
}

// The rows of the visible list in order, "-" when it is hidden.
std::string ListRows() {
  if (!ListVisible()) return "-";
  const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
  std::string R;
  for (Integer I = 0; I < Items->getCount(); ++I)
    R += (I ? "," : "") + CharToUTF8Lenient(Items->getItems(I)->getCaptionW(0));
  return R;
}

Integer ListCount() { return ListVisible() ? GetCompletionPopup()->getPopupItems()->getCount() : 0; }

// Ctrl+Space.
void AskForKeywords(const Ref<TxEditor>& E) { E->Exec(NewEditorCMD(Cmd::cmdShowCodeCompletionAlternatives)); }

void TypeSource(const Ref<TxEditor>& E, StringView Text) { E->Exec(NewEditorCMD(Cmd::cmdText, {String(Text)})); }

class SyntaxCompletion : public ::testing::Test {
 protected:
  void TearDown() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
  }
};

TEST_F(SyntaxCompletion, TheFactoryGivesEachLanguageItsCompletions) {
  struct Row {
    const char16_t *Name, *Text;
    bool Auto, Code;
  } const Rows[] = {
      {u"a.js", u"x", true, true},
      {u"a.css", u"x", true, true},
      {u"a.java", u"x", true, true},
      {u"a.php", u"x", true, true},
      {u"a.pas", u"x", false, true},
      {u"a.txt", u"x", false, false},
      // HTML is known by its root element.
      {u"a.html", u"<html><body>x</body></html>", true, true},
  };
  for (const Row& R : Rows) {
    Ref<TxEditor> E = OpenSource(R.Name, R.Text);
    EXPECT_EQ(static_cast<bool>(Query<TxEditorCMDInterpreterAC>(E->getEditorCMDInterpreterAC())), R.Auto)
        << CharToUTF8Lenient(R.Name);
    EXPECT_EQ(static_cast<bool>(Query<TxEditorCMDInterpreterCC>(E->getEditorCMDInterpreterCC())), R.Code)
        << CharToUTF8Lenient(R.Name);
  }
  // Completion switched off: no keyword list, the closing symbols stay.
  Ref<TxEditor> E = MakeCompletionEditor(u"x", New<CyURL>(u"file:///w/a.js"));
  E->setXMLCompletionOptions(0);
  EXPECT_TRUE(Query<TxEditorCMDInterpreterAC>(E->getEditorCMDInterpreterAC()));
  EXPECT_FALSE(Query<TxEditorCMDInterpreterCC>(E->getEditorCMDInterpreterCC()));
}

TEST_F(SyntaxCompletion, KeywordsOfTheContextAtTheCaret) {
  struct Row {
    const char16_t *Name, *Marked;
    std::string Want;
  } const Rows[] = {
      {u"a.js", u"ca^", "case,catch"},
      {u"a.js", u"function f() {\n  ret^\n}", "return"},
      // Case-sensitive: capitals are compared as typed.
      {u"a.js", u"x = new Ty^", "TypeError"},
      {u"a.js", u"x = new ty^", "typeof"},
      // In a string or a comment: nothing.
      {u"a.js", u"x = \"ca^\"", "-"},
      {u"a.js", u"// ca^", "-"},
      {u"a.js", u"/* ca^ */", "-"},
      {u"a.js", u"zz^", "-"},
      // Java: the top level, a class body and a method body differ.
      {u"a.java", u"pu^", "public"},
      {u"a.java", u"ca^", "-"},
      {u"a.java", u"class A {\n  void f() {\n    ca^", "case,catch"},
      {u"a.java", u"class A {\n  fi^", "final"},
      // Case-insensitive PHP: each keyword by its own lower-case form,
      // written as the grammar writes it.
      {u"a.php", u"ca^", "catch"},
      {u"a.php", u"ex^", "Exception"},
      {u"a.php", u"EX^", "Exception"},
      {u"a.php", u"E^", "echo,else,Exception"},
      // CSS property names inside a rule, selectors outside.
      {u"a.css", u"p { border-to^", "border-top,border-top-color,border-top-style,border-top-width"},
      {u"a.css", u"BLOCKQ^", "BLOCKQUOTE"},
      {u"a.css", u"blockq^", "BLOCKQUOTE"},
      // The Pascal grammar lists no keywords.
      {u"a.pas", u"beg^", "-"},
  };
  for (const Row& R : Rows) {
    Ref<TxEditor> E = OpenSource(R.Name, R.Marked);
    AskForKeywords(E);
    EXPECT_EQ(ListRows(), R.Want) << CharToUTF8Lenient(R.Marked);
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
  }
}

TEST_F(SyntaxCompletion, AfterWhiteSpaceOrADelimiterEveryKeywordIsOffered) {
  Ref<TxEditor> E = OpenSource(u"a.js", u"x = ^");
  AskForKeywords(E);
  const Integer All = ListCount();
  EXPECT_GE(All, 40);
  // The list keeps the grammar's order, not sorted again.
  EXPECT_EQ(CharToUTF8Lenient(GetCompletionPopup()->getPopupItems()->getItems(0)->getCaptionW(0)), "Array");
  // Accepting writes the first keyword at the caret.
  E->Exec(NewEditorCMD(Cmd::cmdExecCodeCompletion, {String()}));
  EXPECT_EQ(SourceText(E), "x = Array^");
  EXPECT_FALSE(ListVisible());
  // After a delimiter with no space.
  Ref<TxEditor> D = OpenSource(u"a.js", u"x;^");
  AskForKeywords(D);
  EXPECT_EQ(ListCount(), All);
}

TEST_F(SyntaxCompletion, ChoosingReplacesTheWholeWordInOneUndoStep) {
  struct Row {
    const char16_t *Name, *Marked;
    std::string Want;
  } const Rows[] = {
      // The caret in the middle: the part after it is replaced too.
      {u"a.js", u"x; typ^eofx", "x; typeof^"},
      // Case-insensitive: the typed capitals become the keyword's form.
      {u"a.css", u"a { BACKGR^ }", "a { background^ }"},
      // The PHP grammar's top level has no delimiters: ";" is part of the
      // word, white space ends it.
      {u"a.php", u"EXC^ x", "Exception^ x"},
      {u"a.php", u"EXC^;", "Exception^"},
  };
  for (const Row& R : Rows) {
    Ref<TxEditor> E = OpenSource(R.Name, R.Marked);
    const std::string Before = SourceText(E);
    AskForKeywords(E);
    ASSERT_TRUE(ListVisible()) << CharToUTF8Lenient(R.Marked);
    E->Exec(NewEditorCMD(Cmd::cmdExecCodeCompletion, {String()}));
    EXPECT_EQ(SourceText(E), R.Want);
    EXPECT_FALSE(ListVisible());
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    const std::string Undone = SourceText(E);
    EXPECT_EQ(Undone.substr(0, Undone.find('^')) + Undone.substr(Undone.find('^') + 1),
              Before.substr(0, Before.find('^')) + Before.substr(Before.find('^') + 1))
        << "one undo step";
  }
}

TEST_F(SyntaxCompletion, TheListFollowsTypingAndClosesWhenNothingMatches) {
  Ref<TxEditor> E = OpenSource(u"a.js", u"x; c^");
  AskForKeywords(E);
  EXPECT_EQ(ListRows(), "case,catch,continue");
  TypeSource(E, u"a");
  EXPECT_EQ(ListRows(), "case,catch");
  TypeSource(E, u"t");
  EXPECT_EQ(ListRows(), "catch");
  TypeSource(E, u"z");
  EXPECT_EQ(ListRows(), "-");
  // Backspace while the list shows narrows it back.
  Ref<TxEditor> B = OpenSource(u"a.js", u"x; cat^");
  AskForKeywords(B);
  EXPECT_EQ(ListRows(), "catch");
  B->Exec(NewEditorCMD(Cmd::cmdDeleteLeftChar));
  EXPECT_EQ(ListRows(), "case,catch");
}

TEST_F(SyntaxCompletion, MatchingUsesEachKeywordsOwnLowerCaseForm) {
  // The two lists as the cache sorts them: by code unit, each by itself.
  const std::vector<String> Keywords{u"Exception", u"catch", u"define"};
  const std::vector<String> Lower{u"catch", u"define", u"exception"};
  EXPECT_EQ(MatchGrammarKeywords(Keywords, Lower, false, u"ca"), std::vector<String>{u"catch"});
  EXPECT_EQ(MatchGrammarKeywords(Keywords, Lower, false, u"eX"), std::vector<String>{u"Exception"});
  EXPECT_EQ(MatchGrammarKeywords(Keywords, Lower, false, u""),
            (std::vector<String>{u"catch", u"define", u"Exception"}));
  // Case-sensitive lists hold the keywords as written.
  const std::vector<String> Written{u"Array", u"case", u"catch"};
  EXPECT_EQ(MatchGrammarKeywords(Written, Written, true, u"Ar"), std::vector<String>{u"Array"});
  EXPECT_TRUE(MatchGrammarKeywords(Written, Written, true, u"ar").empty());
}

struct TySyntaxTypingRow {
  const char16_t *Name, *Before;
  TxXMLCompletionOptions Options;
  uint8_t Indentation;
  const char16_t* Typed;
  std::string Want;
};

// Each row: the text after the key, and one undo step back.
void CheckSyntaxTyping(const TySyntaxTypingRow* Rows, size_t Count) {
  for (size_t I = 0; I < Count; ++I) {
    const TySyntaxTypingRow& R = Rows[I];
    Ref<TxEditor> E = OpenSource(R.Name, R.Before, R.Options, R.Indentation);
    const std::string Before = SourceText(E);
    TypeSource(E, R.Typed);
    EXPECT_EQ(SourceText(E), R.Want) << "row " << I;
    E->Exec(NewEditorCMD(Cmd::cmdUndo));
    EXPECT_EQ(SourceText(E), Before) << "row " << I << ": one undo step";
  }
}

TEST_F(SyntaxCompletion, OpeningSymbolsGetTheirClosingSymbol) {
  const TySyntaxTypingRow Rows[] = {
      {u"a.js", u"x = ^", SyntaxClose, 0, u"\"", "x = \"^\""},
      {u"a.js", u"x = ^;", SyntaxClose, 0, u"'", "x = '^';"},
      {u"a.js", u"f() ^", SyntaxClose, 0, u"{", "f() {^}"},
      {u"a.js", u"x = ^", SyntaxClose, 0, u"[", "x = [^]"},
      {u"a.java", u"class A {\n  void f^", SyntaxClose, 0, u"(", "class A {\n  void f(^)"},
      {u"a.css", u"p ^", SyntaxClose, 0, u"{", "p {^}"},
      // The option off: only the typed character.
      {u"a.js", u"x = ^", SyntaxOn, 0, u"\"", "x = \"^"},
      // The quote that closes a string is not doubled.
      {u"a.js", u"x = \"ab^", SyntaxClose, 0, u"\"", "x = \"ab\"^"},
      // A two-character opening symbol never triggers.
      {u"a.js", u"x /^", SyntaxClose, 0, u"*", "x /*^"},
      // A quote inside a comment or another kind of string opens nothing.
      {u"a.js", u"// it^", SyntaxClose, 0, u"'", "// it'^"},
      {u"a.js", u"x = \"it^", SyntaxClose, 0, u"'", "x = \"it'^"},
      // Pascal has no automatic completion.
      {u"a.pas", u"x := ^", SyntaxClose, 0, u"'", "x := '^"},
      // JSON neither.
      {u"a.json", u"[^", SyntaxClose, 0, u"\"", "[\"^"},
  };
  CheckSyntaxTyping(Rows, std::size(Rows));
}

TEST_F(SyntaxCompletion, EnterSplitsBracketsAndIndentsFromThePartnerLine) {
  const TySyntaxTypingRow Rows[] = {
      // Between an opening symbol ending the line and a closing one.
      {u"a.js", u"f() {^}", SyntaxClose, SplitOnEnter, u"\r\n", "f() {\n  ^\n}"},
      {u"a.js", u"  if (x) {^}", SyntaxClose, SplitOnEnter, u"\r\n", "  if (x) {\n    ^\n  }"},
      {u"a.js", u"x = [^]", SyntaxClose, SplitOnEnter, u"\r\n", "x = [\n  ^\n]"},
      // Without the split option the new line follows its partner only.
      {u"a.js", u"f() {^}", SyntaxClose, IndentOnEnter, u"\r\n", "f() {\n  ^}"},
      // White space after the opening symbol: no split.
      {u"a.js", u"f() { ^}", SyntaxClose, SplitOnEnter, u"\r\n", "f() { \n  ^}"},
      // After a line that opens a block: one unit deeper.
      {u"a.js", u"  f() {^", SyntaxClose, IndentOnEnter, u"\r\n", "  f() {\n    ^"},
      // Inside the block: the line above's indentation.
      {u"a.js", u"f() {\n  x;^", SyntaxClose, IndentOnEnter, u"\r\n", "f() {\n  x;\n  ^"},
      // After the closing brace: the indentation of the line that opened.
      {u"a.js", u"  f() {\n    x;\n  }^", SyntaxClose, IndentOnEnter, u"\r\n", "  f() {\n    x;\n  }\n  ^"},
      // No indentation options: nothing but the line end.
      {u"a.js", u"  f() {^}", SyntaxClose, 0, u"\r\n", "  f() {\n^}"},
  };
  CheckSyntaxTyping(Rows, std::size(Rows));
}

TEST_F(SyntaxCompletion, FormattingReportsSuccessAndChangesNothing) {
  Ref<TxEditor> E = OpenSource(u"a.js", u"f(){x;}^");
  bool Changed = true;
  String Error = u"stale";
  EXPECT_TRUE(E->FormatDocument(false, TyXMLFormattingOptions{}, Changed, Error));
  EXPECT_FALSE(Changed);
  EXPECT_EQ(Error, u"");
  EXPECT_EQ(SourceText(E), "f(){x;}^");
}

}  // namespace
