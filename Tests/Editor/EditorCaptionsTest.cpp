// Captions, the editor's identity, the questions of menus, indentation
// changes and snippets.
#include <gtest/gtest.h>

#include "Collections/Fast/FastList_y.h"
#include "Drawing/EditorColoring_y.h"
#include "EditorSupport.h"
#include "IO/CommandPrompt_y.h"
#include "IO/PathSyntax_y.h"

namespace {

TEST(EditorCaptions, RealAndUntitledDocuments) {
  Ref<TxEditor> E = MakeTestEditor(u"<a/>");
  const String Folder = CyPathSyntax::ToURLSyntax(CyPathSyntax::Combine(GetCommandPrompt()->getModuleFileName(), u""));
  // Untitled: the program folder's "Untitled.xml" stands in.
  EXPECT_EQ(E->getURL()->getToStr(), Folder + u"Untitled.xml");
  EXPECT_EQ(E->getCaptionLong(), u"Untitled.xml");
  EXPECT_EQ(E->getCaptionShortUSER(), u"Untitled.xml");
  EXPECT_EQ(E->getFileNameExtUSER(), u".xml");
  // The identity: a file URL in the program's folder, unique per editor and
  // kept across loads.
  const String GUID = E->getGUID();
  EXPECT_TRUE(GUID.starts_with(Folder)) << std::string(GUID.begin(), GUID.end());
  EXPECT_TRUE(GUID.ends_with(u".xml"));
  EXPECT_EQ(E->getURLOrGUID(), GUID);
  EXPECT_NE(MakeTestEditor(u"")->getGUID(), GUID);

  E = MakeTestEditorAt(u"file:///data/my%20file.xml", u"<a/>");
  EXPECT_EQ(E->getURLOrGUID(), u"file:///data/my%20file.xml");
  EXPECT_EQ(E->getCaptionLong(), u"/data/my file.xml");
  EXPECT_EQ(E->getCaptionShortUSER(), u"my file.xml");
  EXPECT_EQ(E->getFileNameExtUSER(), u"my file.xml");
  EXPECT_TRUE(E->getIsLocalOrNetworkURL());
  // A URL without a file name falls back to host and folders.
  E = MakeTestEditorAt(u"http://example.org/a/", u"<a/>");
  EXPECT_NE(E->getCaptionShortUSER(), u"");
  EXPECT_FALSE(E->getIsLocalOrNetworkURL());
}

TEST(EditorCaptions, QuestionsFollowTheKindAndPanic) {
  Ref<TxEditor> E = MakeTestEditor(u"<a/>");
  E->setIsReadOnly(true);
  // Read-only: no formatting, but navigation stays.
  EXPECT_FALSE(E->getCanFormatDocument());
  EXPECT_FALSE(E->getCanSmartIndentSelectedLines());
  EXPECT_TRUE(E->getCanSelectCurrentElement());
  EXPECT_TRUE(E->getCanAutomaticValidate());
  EXPECT_TRUE(E->getCanSnippet());
  struct TyCase {
    const char16_t* URL;
    const char16_t* Text;
    bool Validate;
  };
  for (const TyCase& C :
       {TyCase{u"file:///t/a.json", u"{\"a\": 1}", true}, TyCase{u"file:///t/a.dtd", u"<!ELEMENT a EMPTY>", true},
        TyCase{u"file:///t/a.txt", u"plain", false}, TyCase{u"file:///t/a.html", u"<html></html>", false}}) {
    Ref<TxEditor> K = MakeTestEditorAt(C.URL, C.Text);
    EXPECT_FALSE(K->getCanCopyXPath());
    EXPECT_EQ(K->getCanAutomaticValidate(), C.Validate) << int(K->getFiletypeID());
  }
  // The copy question is the query's answer.
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, u"abc");
  EXPECT_FALSE(E->getCanCopyToClipboard());
  E->getMarkupSelection()->MoveTo(E->getMarkupDocument()->CreateMarkupPoint(1, 1),
                                  E->getMarkupDocument()->CreateMarkupPoint(3, 1));
  EXPECT_TRUE(E->getCanCopyToClipboard());
}

TEST(EditorCaptions, TheEditorColoursFollowTheHighlightingOption) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  EXPECT_EQ(E->getEditorColoring(), GetEditorColoringWindows());
  E->setHighlightingOptions(1);
  EXPECT_EQ(E->getEditorColoring(), GetEditorColoring());
  EXPECT_EQ(E->getColor(), GetEditorColoring()->getTextNormal()->getBackgroundColor());
}

TEST(EditorOperations, ChangeIndentOfOneLine) {
  Ref<TxEditor> E = MakeTestEditor(u"<a>\n<b/>\n</a>");
  EXPECT_TRUE(E->ChangeIndent(2, u"", u"  "));
  EXPECT_EQ(E->getFullText(), u"<a>\n  <b/>\n</a>");
  EXPECT_FALSE(E->ChangeIndent(2, u"x", u"x"));  // nothing to change
  E->setIsReadOnly(true);
  EXPECT_FALSE(E->ChangeIndent(2, u"  ", u""));
  EXPECT_EQ(E->getFullText(), u"<a>\n  <b/>\n</a>");
}

// An editing interpreter that types through the markup selection and moves
// the caret, as the real one does.
Ref<TyRecordingInterpreter> TypingInterpreter(TxEditor& E, std::vector<std::string>& Log) {
  auto I = New<TyRecordingInterpreter>("ED", Log);
  I->Handles = TxEditorCommand::cmdText;
  I->Action = [&E](const Ref<IxEditorCMD>& C) { E.getMarkupSelection()->setText(VariantToString(C->getParams(1))); };
  return I;
}

TEST(EditorOperations, SnippetsInsertWrapOrRefuse) {
  struct TyCase {
    const char16_t* Snippet;
    Integer SelFrom, SelTo;  // columns on line 1 (equal: nothing selected)
    const char16_t* Text;
    Integer Caret;  // the caret's column afterwards (0: not checked)
  };
  const TyCase Cases[] = {
      {u"<b/>", 3, 3, u"ab<b/>cd", 7},        {u"<i>|</i>", 2, 4, u"a<i>bc</i>d", 0},
      {u"<i>|</i>", 3, 3, u"ab<i></i>cd", 6},  // the caret ends between the parts
      {u"a|b|c", 3, 3, u"abcd", 3},            // three parts: nothing
      {u"x\\ty", 1, 1, u"x\tyabcd", 0},        // escapes resolved
  };
  for (const TyCase& C : Cases) {
    const String Expected(C.Text);
    SCOPED_TRACE(std::string(Expected.begin(), Expected.end()));
    Ref<TxEditor> E = MakeTestEditor(u"abcd");
    std::vector<std::string> Log;
    const Ref<TyRecordingInterpreter> ED = TypingInterpreter(*E, Log);
    E->setEditorCMDInterpreterED(ED);
    // The caret move of the two-part insertion, done on the selection.
    auto Mover = New<TyRecordingInterpreter>("AC", Log);
    Mover->Handles = TxEditorCommand::cmdMoveCaretTo;
    Mover->Action = [&](const Ref<IxEditorCMD>& M) {
      const Ref<IxMarkupPoint> P = E->getMarkupDocument()->CreateMarkupPoint(
          static_cast<Integer>(VariantToInt64(M->getParams(1))), static_cast<Integer>(VariantToInt64(M->getParams(2))));
      E->getMarkupSelection()->MoveTo(P, P);
    };
    E->setEditorCMDInterpreterAC(Mover);
    const Ref<IxMarkupDocument> D = E->getMarkupDocument();
    E->getMarkupSelection()->MoveTo(D->CreateMarkupPoint(C.SelTo, 1), D->CreateMarkupPoint(C.SelFrom, 1));
    E->Snippet(C.Snippet);
    EXPECT_EQ(E->getFullText(), C.Text);
    if (C.Caret) {
      EXPECT_EQ(E->getCharOffset(), C.Caret);
    }
  }
}

}  // namespace
