// Labels and static texts, and the path-or-URL edit.
#include <gtest/gtest.h>

#include <map>

#include "ControlPixels.h"
#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/Widgets/PathOrURLEdit_y.h"
#include "IO/URL_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "System/Color_xT.h"

namespace {

// The label starts at 100 from the left, which leaves room to see whether its left or its right
// edge moves when it resizes. Target is the control that accelerators should focus.
class Label : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 200);
    L = new TLabelW(&Form);
    L->SetParent(&Form);
    L->SetBounds(100, 10, 65, 21);
    Target = new TWinControlW(&Form);
    Target->SetParent(&Form);
    Target->SetBounds(10, 80, 100, 24);
    Target->SetTabStop(true);
    Form.Show();
  }
  TyForm Form{nullptr};
  TLabelW* L = nullptr;
  TWinControlW* Target = nullptr;
};

TEST_F(Label, SizesToItsCaptionOnTheAlignedSide) {
  int Changes = 0;
  L->OnChange = [&](TLabelW*) { ++Changes; };
  L->setCaption(u"&Name:");
  // W1 is the baseline for both later comparisons: the longer caption must exceed it and the
  // shortest must stay below it.
  const Integer W1 = L->Width();
  EXPECT_GT(W1, 0);
  EXPECT_EQ(L->Left(), 100);
  L->setCaption(u"&Name and more:");
  EXPECT_GT(L->Width(), W1) << "a left-aligned label grows to the right";
  EXPECT_EQ(L->Left(), 100);
  EXPECT_EQ(Changes, 2);
  L->setCaption(u"&Name and more:");
  EXPECT_EQ(Changes, 2) << "an equal caption changes nothing";
  // The edge is taken before the alignment changes, so it serves both checks below. With a right
  // edge of 250, a caption 30 wide has to move the left edge to 220.
  const Integer Right = L->Left() + L->Width();
  L->setAlignment(taRightJustify);
  EXPECT_EQ(L->Left() + L->Width(), Right) << "alignment alone does not resize";
  L->setCaption(u"&N:");
  EXPECT_EQ(L->Left() + L->Width(), Right) << "a right-aligned label keeps its right edge";
  EXPECT_LT(L->Width(), W1);
  EXPECT_FALSE(L->CanFocus());
}

TEST_F(Label, AcceleratorFocusesItsControl) {
  // The doubled ampersand reads as one plain character and the single one marks the C, so 'c' is
  // the accelerator and 'f' is not.
  L->setCaption(u"Fish && &Chips");
  L->setFocusControl(Target);
  bool Hit = false;
  L->DialogCharEvent('f', 0, Hit);
  EXPECT_FALSE(Hit) << "the pair is a plain ampersand";
  L->DialogCharEvent('c', 0, Hit);
  EXPECT_TRUE(Hit);
  EXPECT_TRUE(Target->Focused());
  // The focus leaves Target and Hit is cleared, so neither still shows the success above when the
  // disabled label is tried.
  Form.SetFocus();
  Hit = false;
  L->SetEnabled(false);
  L->DialogCharEvent('c', 0, Hit);
  EXPECT_FALSE(L->GetEnabled());
  EXPECT_FALSE(Hit) << "disabled labels ignore their accelerator";
  EXPECT_GT(PaintedColours(L)[ColorToRGB(SystemColor(COLOR_BTNSHADOW))], 10) << "drawn in the shadow colour";
  L->SetEnabled(true);
  // The label still refers to Target when it is destroyed. The accelerator is tried once more
  // below to show that it then reports no hit instead of reaching for the old control.
  delete Target;
  Target = nullptr;
  EXPECT_EQ(L->getFocusControl(), nullptr) << "a destroyed focus control is forgotten";
  Hit = false;
  L->DialogCharEvent('c', 0, Hit);
  EXPECT_FALSE(Hit);
}

TEST_F(Label, TextFocusTypes) {
  auto* T = new TTextW(&Form);
  T->SetParent(&Form);
  T->SetBounds(10, 120, 100, 20);
  int Changes = 0;
  T->OnChange = [&](TTextW*) { ++Changes; };
  T->setText(u"shown");
  // Setting the same text again must not raise OnChange, hence one change for two calls.
  T->setText(u"shown");
  EXPECT_EQ(Changes, 1);
  EXPECT_FALSE(T->CanFocus()) << "focNotAllowed by default";
  T->setFocusType(focHidden);
  EXPECT_TRUE(T->CanFocus());
  T->setFocusType(focAllowed);
  EXPECT_TRUE(T->CanFocus());
  // The focus type is still focAllowed here, so being disabled outweighs it.
  T->SetEnabled(false);
  EXPECT_FALSE(T->CanFocus());
  T->SetEnabled(true);
  T->setTextUnescaped(u"a\nb");
  EXPECT_EQ(T->getTextUnescaped(), u"a b") << "the line escape keeps no break";
  EXPECT_GT(PaintedColours(T)[ColorToRGB(T->Font().getColor())], 5) << "the text is drawn";
}

TEST_F(Label, PreviewCentresAndClipsOnBothSides) {
  auto* P = new TTextPreviewW(&Form);
  P->SetParent(&Form);
  P->SetBounds(10, 150, 60, 30);
  // The text has to be wider than the 60 pixels of the control; a text that fits would leave both
  // edges empty and fail the checks.
  P->setText(u"A wide sample text that does not fit");
  TRect Ink;
  PaintedColours(P, &Ink, ColorToRGB(P->getColorManagerGroup()->getNormalTextColor()));
  // One or two pixels of slack are allowed on either side: in a client area 60 wide the ink may
  // start at 0 or 1 and must reach at least 58.
  EXPECT_LE(Ink.Left, 1) << "the centred text runs past the left edge";
  EXPECT_GE(Ink.Right, P->ClientRect().Right - 2) << "and past the right edge";
}

class PathOrURL : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 100);
    P = new TPathOrURLEditW(&Form);
    P->Construct();
    P->SetParent(&Form);
    // The height of 50 is asked for but not kept, as the first test expects the inner edit's
    // height instead.
    P->SetBounds(10, 10, 300, 50);
    Form.Show();
  }
  TyForm Form{nullptr};
  TPathOrURLEditW* P = nullptr;
};

TEST_F(PathOrURL, AcceptsByKindAndTakesTheEditsHeight) {
  EXPECT_EQ(P->Height(), P->getEditW()->Height()) << "the edit's height";
  EXPECT_EQ(P->getEditW()->getTextPainters()->getCount(), 4);
  const struct {
    const Char* Text;
    bool Files, Folders, Accepted;
  } Cases[] = {
      {u"/tmp/a.xml", true, true, true},       {u"/tmp/a.xml", false, true, false},
      {u"/tmp/", false, true, true},           {u"/tmp/", true, false, false},
      {u"https://host/", true, true, true},    {u"https://host/", false, true, false},
      {u"https://host/a/", false, true, true},
  };
  for (const auto& C : Cases) {
    P->setAcceptFiles(C.Files);
    P->setAcceptFolders(C.Folders);
    EXPECT_EQ(P->IsAccepted(C.Text), C.Accepted) << C.Files << C.Folders;
  }
}

TEST_F(PathOrURL, DropsTakeTheFirstURLAndMoveIsRefused) {
  const TyArrayOfString URLs{PathOrURLToURL(u"/tmp/one.xml"), PathOrURLToURL(u"/tmp/two.xml"),
                             PathOrURLToURL(u"/tmp/three.xml")};
  bool Accept = false;
  Ref<IyDragDropEvent> Over = New<CyDragOverURLsEvent>(daCopy, 0, 0, URLs);
  P->DragDropEvent(P->getEditW(), Over.get(), Accept);
  EXPECT_TRUE(Accept);
  // Accept is still true from the copy, so the handler has to write false itself for the move to
  // count as refused.
  Ref<IyDragDropEvent> Move = New<CyDragOverURLsEvent>(daMove, 0, 0, URLs);
  P->DragDropEvent(P->getEditW(), Move.get(), Accept);
  EXPECT_FALSE(Accept) << "only copies";
  P->setAcceptFiles(false);
  P->DragDropEvent(P->getEditW(), Over.get(), Accept);
  EXPECT_FALSE(Accept);
  Ref<IyDragDropEvent> Drop = New<CyDropURLsEvent>(daCopy, 0, 0, URLs);
  // Files are still switched off here, yet the drop fills in the first URL, turned back into a
  // plain path. The kind is checked while dragging over and not again for the drop.
  P->DragDropEvent(P->getEditW(), Drop.get(), Accept);
  EXPECT_EQ(P->getPathOrURL(), u"/tmp/one.xml");
}

TEST_F(PathOrURL, PainterMarksTheWholeTextOnlyWhenRefused) {
  Ref<CyPathOrURLEditWPainter> Painter = New<CyPathOrURLEditWPainter>(P);
  auto Styles = [&](StringView Text) {
    // The arrays have one slot more than the text has characters; the extra one is the line end.
    // It is preset to bold so that a 0 afterwards proves the painter cleared it. For an empty text
    // that slot is also S[0].
    TyArrayOfColor BG(Text.size() + 1), FG(Text.size() + 1);
    TyArrayOfFontStyles S(Text.size() + 1, 0);
    S.back() = fsBold;
    Painter->PaintText(Text, BG, FG, S);
    return S;
  };
  P->setAcceptFolders(false);
  TyArrayOfFontStyles S = Styles(u"/tmp/");
  EXPECT_EQ(S[0] & EditWErrorUnderlineStyle, EditWErrorUnderlineStyle);
  // "/tmp/" has five characters, so index 4 is the last one and 5 the line end. Checking both ends
  // of the text shows that the whole of it is marked.
  EXPECT_EQ(S[4] & EditWErrorUnderlineStyle, EditWErrorUnderlineStyle);
  EXPECT_EQ(S[5], 0) << "the line end is cleared";
  S = Styles(u"/tmp/a.xml");
  EXPECT_EQ(S[0], 0);
  S = Styles(u"");
  EXPECT_EQ(S[0], 0) << "an empty text is never marked";
  // The text is the one refused above, so only the disabled state can explain the missing mark.
  P->SetEnabled(false);
  S = Styles(u"/tmp/");
  EXPECT_EQ(S[0], 0) << "not while disabled";
  EXPECT_NE(FindClass(u"TPathOrURLEditW"), nullptr);
  EXPECT_NE(FindClass(u"TLabelW"), nullptr);
}

}  // namespace
