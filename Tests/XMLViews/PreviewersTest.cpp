// The previewers: the sample state of TyPreviewer (markers and selection of
// the plain-text sample, the caret at the start of a document) kept against
// every caret move, its failure on a URL that cannot be opened, the XML
// previewer's read-only text and copy, the options each sets with its
// window, and the helper's repaint that a BeginNoSynchronize holds back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Controls/Clipboard_y.h"
#include "Controls/Form_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Support/TempFolder.h"
#include "XML/XMLErr_y.h"
#include "XMLViews/Previewers_y.h"

namespace {

using PreviewCmd = TxEditorCommand;

// Both previewers sit on one shown form, one above the other. Tests feed TyPreviewer through files
// written by WriteSample and give TyXMLPreviewer its text directly, then read the state back from
// the editors inside them.
class Previewers : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(20, 20, 500, 300);
    Previewer = new TyPreviewer(&Form);
    // Construct follows the constructor and comes before SetParent, for both previewers.
    Previewer->Construct();
    Previewer->SetParent(&Form);
    Previewer->SetBounds(0, 0, 500, 150);
    XMLPreviewer = new TyXMLPreviewer(&Form);
    XMLPreviewer->Construct();
    XMLPreviewer->SetParent(&Form);
    XMLPreviewer->SetBounds(0, 150, 500, 150);
    Form.Show();
  }
  Ref<IyURL> WriteSample(const std::string& Name, const std::string& Text) {
    const std::filesystem::path P = Temp.Path() / Name;
    // Binary mode keeps the LF line ends as given. The stream is a temporary, so the file is
    // closed and complete when this statement ends, before a preview opens it.
    std::ofstream(P, std::ios::binary) << Text;
    const std::string U = "file://" + P.string();
    // Each byte of the path becomes one Char with no UTF-8 decoding, so the temporary folder and
    // Name need to be ASCII. The path starts with "/", which gives the address its third slash.
    return New<CyURL>(String(U.begin(), U.end()));
  }
  // The markers' lines and severities, in order.
  std::vector<std::pair<Integer, TyXMLErrSeverity>> Markers() {
    std::vector<std::pair<Integer, TyXMLErrSeverity>> R;
    const Ref<IxMarkupMarkers> M = Previewer->getEditor()->getMarkupMarkers();
    // Markers are indexed from 1, so the count itself is a valid index.
    for (Integer I = 1; I <= M->getCount(); ++I) {
      const Ref<IxMarkupMarker> K = M->getMarkersByIndex(I);
      R.emplace_back(static_cast<Integer>(K->getMPMin()->getLine()), K->getXMLErr()->getSeverity());
    }
    return R;
  }
  void ExpectSampleSelection(const char* When) {
    TxEditor* E = Previewer->getEditor();
    EXPECT_EQ(E->getLine(), 3) << When;
    EXPECT_EQ(E->getCharOffset(), 6) << When;
    EXPECT_EQ(E->getLine2(), 10) << When;
    EXPECT_EQ(E->getCharOffset2(), 8) << When;
  }
  // Declared before Form and so destroyed after it: the sample files outlast the previewers that
  // showed them.
  TyTempFolder Temp;
  TyForm Form{nullptr};
  TyPreviewer* Previewer = nullptr;
  TyXMLPreviewer* XMLPreviewer = nullptr;
};

// The editor's lines joined with LF.
String PreviewText(TxEditor* E) {
  String R;
  const Ref<IxTextListRD> T = E->getMarkupDocument()->getTextList();
  // Lines count from 1, and the LF goes before every line but the first, so a one-line text comes
  // back without a line end.
  for (Integer L = 1; L <= T->getCount(); ++L)
    R += (L > 1 ? u"\n" : u"") + String(T->getItems(L)->TextUTF16.getAsView());
  return R;
}

std::string TwelveLines() {
  std::string S;
  for (int I = 1; I <= 12; ++I) S += "line number " + std::to_string(I) + "\n";
  return S;
}

TEST_F(Previewers, ThePlainTextSampleKeepsItsMarkersAndSelection) {
  // The second argument asks for the plain-text sample, the one with markers and a selection; the
  // document tests pass false.
  Previewer->Preview(WriteSample("sample.txt", TwelveLines()), true);
  TxEditor* E = Previewer->getEditor();
  EXPECT_TRUE(E->getIsReadOnly());
  using M = std::vector<std::pair<Integer, TyXMLErrSeverity>>;
  EXPECT_EQ(Markers(), (M{{2, errError}, {3, errInfo}, {4, errWarning}}));
  ExpectSampleSelection("after Preview");
  // A click elsewhere (a caret move) gets the sample back, with three
  // markers, not six.
  E->Exec(NewEditorCMD(PreviewCmd::cmdMoveSelectionTo, {Int64(2), Int64(11), Int64(2), Int64(11)}));
  ExpectSampleSelection("after a move");
  EXPECT_EQ(Markers(), (M{{2, errError}, {3, errInfo}, {4, errWarning}}));
  // Leaving the editor keeps the focused selection colour.
  E->setAlwaysUseFocusedSelectionColor(false);
  // The option was switched off just before, so finding it on afterwards shows that the leave
  // handler set it.
  Previewer->LeaveEvent(E);
  EXPECT_TRUE(E->getAlwaysUseFocusedSelectionColor());
}

TEST_F(Previewers, ADocumentSampleKeepsItsCaretAtTheBeginning) {
  Previewer->Preview(WriteSample("sample.xml", "<a>\n  <b>text</b>\n</a>\n"), false);
  TxEditor* E = Previewer->getEditor();
  EXPECT_EQ(E->getLine(), 1);
  EXPECT_EQ(E->getCharOffset(), 1);
  EXPECT_EQ(E->getMarkupMarkers()->getCount(), 0);
  E->Exec(NewEditorCMD(PreviewCmd::cmdMoveSelectionTo, {Int64(4), Int64(2), Int64(4), Int64(2)}));
  EXPECT_EQ(E->getLine(), 1);
  EXPECT_EQ(E->getCharOffset(), 1);
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
}

TEST_F(Previewers, AURLThatCannotBeOpenedRaisesAndKeepsThePreview) {
  Previewer->Preview(WriteSample("kept.xml", "<kept/>"), false);
  // A copy of the text taken before the failing call, to compare with what the editor holds after
  // it.
  const String Before = PreviewText(Previewer->getEditor());
  EXPECT_ANY_THROW(Previewer->Preview(New<CyURL>(u"file://" + String(u"/nonexistent/tavrix/none.xml")), true));
  EXPECT_EQ(PreviewText(Previewer->getEditor()), Before);
  EXPECT_TRUE(Previewer->getEditor()->getIsReadOnly());
  // The failing call asked for plain text while the kept preview is a document. The flag must
  // still be false, so a failed Preview may not change it.
  EXPECT_FALSE(Previewer->getIsText());
}

TEST_F(Previewers, EachPreviewerSetsItsOptionsWithItsWindow) {
  TxEditor* P = Previewer->getEditor();
  TxEditor* X = XMLPreviewer->getEditor();
  // The same three margin bits are expected of both editors, and the comparison is exact: an extra
  // bit fails too.
  const uint8_t Margins = MarginOptionBit(TxMarginOption::moIndentGuides) |
                          MarginOptionBit(TxMarginOption::moLineNumbers) |
                          MarginOptionBit(TxMarginOption::moMarginVisible);
  EXPECT_EQ(P->getMarginOptions(), Margins);
  EXPECT_EQ(X->getMarginOptions(), Margins);
  EXPECT_EQ(P->getScrollBars(), TxControlScrollBars::ssNone);
  EXPECT_TRUE(P->getAlwaysUseFocusedSelectionColor());
  EXPECT_EQ(P->getTextOptions(), 0);
  EXPECT_EQ(P->getXMLCompletionOptions(), 0);
  EXPECT_EQ(X->getTextOptions(), TextOptionBit(TxTextOption::toBlockUndoRedo) | TextOptionBit(TxTextOption::toFolding));
  EXPECT_EQ(X->getIndentationOptions(), 7);
  // The completion options are tested bit by bit, so other bits may change without failing here,
  // unlike the exact text options above.
  EXPECT_FALSE(HasXMLCompletionOption(X->getXMLCompletionOptions(), TxXMLCompletionOption::coLearnStructure));
  EXPECT_TRUE(HasXMLCompletionOption(X->getXMLCompletionOptions(), TxXMLCompletionOption::coAutoCloseTag));
  EXPECT_EQ(X->getColorGroup(), colGroupB);
}

TEST_F(Previewers, TheXMLPreviewerShowsReadOnlyAndCopiesItsSelection) {
  XMLPreviewer->Preview(u"<table>\n  <row/>\n</table>");
  TxEditor* E = XMLPreviewer->getEditor();
  EXPECT_TRUE(E->getIsReadOnly());
  EXPECT_FALSE(XMLPreviewer->CanCopyToClipboard()) << "nothing selected";
  E->Exec(NewEditorCMD(PreviewCmd::cmdSelectDocument));
  EXPECT_TRUE(XMLPreviewer->CanCopyToClipboard());
  XMLPreviewer->CopyToClipboard();
  // Equality alone would also hold if both strings were empty; the search for the row element on
  // the next line rules that out.
  EXPECT_EQ(ClipboardPasteText(), E->getSelectedText());
  EXPECT_NE(ClipboardPasteText().find(u"<row/>"), String::npos);
  XMLPreviewer->setIndentWidth(3);
  XMLPreviewer->setIndentUsingSpaces(true);
  // The width set on the previewer is read from its editor, which shows that the setter passes it
  // on.
  EXPECT_EQ(E->getIndentWidth(), 3);
  EXPECT_TRUE(XMLPreviewer->getIndentUsingSpaces());
  // A second preview replaces the whole text.
  XMLPreviewer->Preview(u"<other/>");
  EXPECT_EQ(PreviewText(E), u"<other/>");
}

TEST_F(Previewers, TheHelperRepaintsOnlyOutsideANoSynchronizePair) {
  int Repaints = 0;
  // The hook counts the editor's repaint requests, so the test needs no look at the screen.
  Previewer->getEditor()->InputHooks.Invalidate = [&Repaints] { ++Repaints; };
  TyPreviewerHelper Helper;
  Helper.Synchronize(true);  // no previewer bound: nothing to repaint
  EXPECT_EQ(Repaints, 0);
  Helper.setPreviewer(Previewer);
  Helper.Synchronize(true);
  EXPECT_EQ(Repaints, 1);
  Helper.BeginNoSynchronize();
  Helper.Synchronize(true);
  EXPECT_EQ(Repaints, 1) << "inside the pair";
  // The request made inside the pair left the count at 1; closing the pair brings exactly one
  // repaint, so it becomes 2.
  Helper.EndNoSynchronize();
  EXPECT_EQ(Repaints, 2) << "the pair closed";
}

}  // namespace
