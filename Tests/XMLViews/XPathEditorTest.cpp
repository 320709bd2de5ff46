// The one-line XPath box: offsets clamped into the line, selections by start
// and length, the error underline, the "#" placeholders under Tab, the
// geometry in both colour groups, and the text kept to one ".xpath" line.
#include <gtest/gtest.h>

#include <vector>

#include "Controls/Form_y.h"
#include "Editor/WrapValues_y.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Messages_y.h"
#include "XML/XMLErr_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

// Each test gets a fresh form and box. Box is null until SetUp has run, so the helpers below work
// only from inside a test body.
class XPathEditorBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(40, 30, 400, 200);
    Box = new TyXPathEditor(&Form);
    Box->Construct();
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 300, 40);
    Form.Show();
  }
  // A marker flattened to the columns and lines of both its ends plus its reason. The defaulted
  // comparison lets whole vectors be compared, so a surplus marker fails a test just as a wrong
  // range does.
  struct TyMarkerRange {
    Integer C1, L1, C2, L2;
    String Reason;
    bool operator==(const TyMarkerRange&) const = default;
  };
  // Reads the editor's marker list anew on every call, so a test sees the state after its latest
  // setter.
  std::vector<TyMarkerRange> Markers() {
    std::vector<TyMarkerRange> R;
    const Ref<IxMarkupMarkers> M = Box->getEditorSingleLine()->getMarkupMarkers();
    // Markers are numbered from 1 up to and including the count.
    for (Integer I = 1; I <= M->getCount(); ++I) {
      const Ref<IxMarkupMarker> K = M->getMarkersByIndex(I);
      R.push_back({Integer(K->getMPMin()->getLinepos()), Integer(K->getMPMin()->getLine()),
                   Integer(K->getMPMax()->getLinepos()), Integer(K->getMPMax()->getLine()),
                   K->getXMLErr()->getReason()});
    }
    return R;
  }
  TyForm Form{nullptr};
  TyXPathEditor* Box = nullptr;
};

TEST_F(XPathEditorBox, OffsetsAreClampedIntoTheLine) {
  Box->setText(u"abc");
  EXPECT_EQ(Box->getFirstOffset(), 1);
  EXPECT_EQ(Box->getLastOffset(), 4);
  struct TyCase {
    Integer Set, Caret;
  };
  // With three characters the offsets run from 1, before the "a", to 4, after the "c". So 0 and -5
  // give 1, and 99 gives 4.
  for (const TyCase& C : {TyCase{0, 1}, TyCase{-5, 1}, TyCase{2, 2}, TyCase{4, 4}, TyCase{99, 4}}) {
    Box->setOffsetCaret(C.Set);
    EXPECT_EQ(Box->getOffsetCaret(), C.Caret) << C.Set;
  }
  // The sidekick moves alone; the caret stays.
  Box->setOffsetCaret(2);
  // The sidekick is the selection's other end and is clamped like the caret. Offsets 2 to 4 cover
  // "bc"; the start counts from 0, hence 2 - 1 = 1, and the length is 4 - 2 = 2.
  Box->setOffsetCaretSidekick(99);
  EXPECT_EQ(Box->getOffsetCaret(), 2);
  EXPECT_EQ(Box->getOffsetCaretSidekick(), 4);
  EXPECT_EQ(Box->getSelText(), u"bc");
  EXPECT_EQ(Box->getSelStart(), 1);
  EXPECT_EQ(Box->getSelLength(), 2);
}

TEST_F(XPathEditorBox, StartAndLengthSelectAndReplace) {
  Box->setText(u"abc");
  // This start counts characters from 0, unlike the offsets: 2 lies after "ab", which leaves only
  // "c" for any length to select.
  Box->setSelStart(2);
  EXPECT_EQ(Box->getSelLength(), 0) << "an empty selection at the start";
  Box->setSelLength(1);
  EXPECT_EQ(Box->getSelText(), u"c");
  Box->setSelLength(10);
  EXPECT_EQ(Box->getSelText(), u"c") << "the length is clamped at the line's end";
  Box->setSelText(u"xyz");
  EXPECT_EQ(Box->getText(), u"abxyz");
  // Select all: in group A the caret ends at the last offset.
  Box->SelectAll();
  EXPECT_EQ(Box->getOffsetCaret(), 6);
  EXPECT_EQ(Box->getOffsetCaretSidekick(), 1);
  EXPECT_EQ(Box->getSelText(), u"abxyz");
  // In group B the two ends change places: the same five characters are selected, but the caret
  // stands at 1 and the sidekick at 6.
  Box->setColorGroup(colGroupB);
  Box->SelectAll();
  EXPECT_EQ(Box->getOffsetCaret(), 1);
  EXPECT_EQ(Box->getOffsetCaretSidekick(), 6);
}

TEST_F(XPathEditorBox, TextIsOneXPathLine) {
  std::vector<String> Changes;
  // The handler reads the text back at the moment of the event, so the last entry matches the
  // final text only if OnChange is raised after the text has changed.
  Box->OnChange = [&](TWinControl*) { Changes.push_back(Box->getText()); };
  // The pair "\r\n" becomes one space, not two: "a b c" has five characters and so the last offset
  // 6.
  Box->setText(u"a\r\nb\nc");
  EXPECT_EQ(Box->getText(), u"a b c") << "line breaks become spaces";
  EXPECT_EQ(Box->getLastOffset(), 6);
  TxEditorSingleLine* E = Box->getEditorSingleLine();
  EXPECT_TRUE(E->getIsSingleLineOnly());
  EXPECT_EQ(E->getURL()->getFileExt(), u".xpath");
  EXPECT_EQ(E->getFiletypeTools().LineColoring, TxLineColoringKind::lcXPath) << "the XPath colouring";
  // Enter and a pasted break add no line.
  Box->setOffsetCaret(2);
  // Enter arrives as a key down and as a character, and neither may break the line.
  E->KeyDownEvent(VK_RETURN, 0);
  E->KeyPressEvent(u'\r', 0);
  E->setSelectedText(u"x\r\ny");
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getCount(), 1);
  E->KeyPressEvent(u'q', 0);
  EXPECT_FALSE(Changes.empty()) << "typing raises OnChange";
  EXPECT_EQ(Changes.back(), Box->getText());
}

TEST_F(XPathEditorBox, TabSelectsTheNextPlaceholderAndIsNeverTyped) {
  Box->setText(u"f(#, #)");
  TxEditorSingleLine* E = Box->getEditorSingleLine();
  // Both ends are set, so the search starts from an empty selection before the "f".
  Box->setOffsetCaret(1);
  Box->setOffsetCaretSidekick(1);
  std::vector<Integer> Forward;
  // The placeholders stand at starts 2 and 5, counted from 0, so the third Tab wraps round to 2.
  // The character event follows each key down because it would otherwise replace the "#" just
  // selected.
  for (int I = 0; I < 3; ++I) {
    E->KeyDownEvent(VK_TAB, 0);
    E->KeyPressEvent(u'\t', 0);
    EXPECT_EQ(Box->getSelText(), u"#");
    Forward.push_back(Box->getSelStart());
  }
  EXPECT_EQ(Forward, (std::vector<Integer>{2, 5, 2})) << "forward, wrapping around";
  std::vector<Integer> Backward;
  // The forward loop left the first "#" selected, so the first step back already wraps to 5.
  for (int I = 0; I < 3; ++I) {
    E->KeyDownEvent(VK_TAB, ssShift);
    Backward.push_back(Box->getSelStart());
  }
  EXPECT_EQ(Backward, (std::vector<Integer>{5, 2, 5})) << "backward, wrapping around";
  EXPECT_EQ(Box->getText(), u"f(#, #)") << "the Tab character never reaches the text";
}

TEST_F(XPathEditorBox, ErrorUnderlineIsRebuiltFromItsThreeValues) {
  Box->setText(u"1 + + 2");
  // -1 stands for an offset that has not been set, and with neither offset set there is no marker.
  EXPECT_EQ(Box->getOffsetErrorUnderline(), -1);
  EXPECT_EQ(Box->getOffsetErrorUnderlineSidekick(), -1);
  EXPECT_TRUE(Markers().empty());
  // The start alone: stored clamped; the sidekick still -1 marks the line.
  Box->setOffsetErrorUnderline(-3);
  // A negative start is clamped to 1 and not kept as "unset". The text has seven characters, so
  // marking the whole line means columns 1 to 8.
  EXPECT_EQ(Box->getOffsetErrorUnderline(), 1);
  EXPECT_EQ(Markers(), (std::vector<TyMarkerRange>{{1, 1, 8, 1, u""}}));
  // The second "+" is the fifth character, so 5 to 6 underlines just that one.
  Box->setOffsetErrorUnderline(5);
  Box->setOffsetErrorUnderlineSidekick(6);
  Box->setOffsetErrorUnderlineText(u"Unexpected \"+\".");
  EXPECT_EQ(Markers(), (std::vector<TyMarkerRange>{{5, 1, 6, 1, u"Unexpected \"+\"."}})) << "one marker, not three";
  EXPECT_EQ(Box->getEditorSingleLine()->getMarkupMarkers()->getMarkersByIndex(1)->getXMLErr()->getSeverity(), errError);
  Box->setOffsetErrorUnderlineSidekick(99);
  EXPECT_EQ(Box->getOffsetErrorUnderlineSidekick(), 8);
  // An empty underline text is rebuilt as one marker, too.
  Box->setOffsetErrorUnderlineText(u"");
  EXPECT_EQ(Markers(), (std::vector<TyMarkerRange>{{5, 1, 8, 1, u""}}));
}

TEST_F(XPathEditorBox, GeometryFollowsTheColourGroupAndTheFrame) {
  Box->setText(u"a");
  TxEditorSingleLine* E = Box->getEditorSingleLine();
  Integer Sizes = 0;
  Box->OnSize = [&](TWinControl*) { ++Sizes; };
  // The test calls this after each change of group or frame and before it reads the box height.
  E->UpdateVisualScrollBars(nullptr);
  const Integer CharHeight = E->getCharHeight();
  const Integer A = E->getBoxHeight();
  EXPECT_EQ(E->getCanvasCharHeightExtra(), 0);
  Box->setColorGroup(colGroupB);
  E->UpdateVisualScrollBars(nullptr);
  EXPECT_EQ(E->getCanvasCharHeightExtra(), E->AdjustDPIValue(2));
  EXPECT_EQ(E->getBoxHeight(), A + E->AdjustDPIValue(2));
  // The frame is toggled, not set, so the height changes whatever the starting value was; Pad then
  // follows the value that results.
  E->setCtl3D(!E->getCtl3D());
  E->UpdateVisualScrollBars(nullptr);
  // If AdjustDPIValue returns its argument, a character height of 16 with the frame on gives 16 +
  // 2 + 8 - 2 = 24 and a top of (24 - 16) / 2 = 4. The final 2 is subtracted unscaled.
  const Integer Pad = E->AdjustDPIValue(E->getCtl3D() ? 8 : 6);
  EXPECT_EQ(E->getBoxHeight(), CharHeight + E->AdjustDPIValue(2) + Pad - 2);
  EXPECT_EQ(E->getBoxTop(), (E->getBoxHeight() - CharHeight) / 2);
  EXPECT_GE(Sizes, 2) << "each new height reaches the box's OnSize";
  // The box takes the editor's height (with its frame); the editor sits below
  // the strip the text's offset leaves.
  EXPECT_GE(Box->Height(), E->getBoxHeight());
  EXPECT_EQ(E->Top(), E->getBoxTop());
  // Top and bottom together pin the editor: it starts at the box top and fills the client area
  // down to its lower edge.
  EXPECT_EQ(E->Top() + E->Height(), Box->ClientRect().Bottom);
}

}  // namespace
