// The group box (accelerator, the caption's gap, the disabled look) and
// the panel.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/GroupBoxW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

// One paint of the control on a memory surface, read back by pixel.
class TyGroupBoxPixels {
 public:
  // Painting happens once, here, so a test must finish changing the control before it builds this
  // object; later changes never reach the pixels. _Bitmap is made from _DC, so _DC has to stay the
  // earlier member.
  explicit TyGroupBoxPixels(TWinControl* C)
      : _DC(CreateCompatibleDC(nullptr)), _Bitmap(CreateCompatibleBitmap(_DC, C->Width(), C->Height())) {
    _Old = SelectObject(_DC, _Bitmap);
    C->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(_DC), 0);
  }
  ~TyGroupBoxPixels() {
    // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
    // in first.
    SelectObject(_DC, _Old);
    DeleteObject(_Bitmap);
    DeleteDC(_DC);
  }
  COLORREF At(Integer X, Integer Y) const { return GetPixel(_DC, X, Y); }
  // Pixels of colour C inside R.
  int Count(const TRect& R, COLORREF C) const {
    int N = 0;
    // Right and Bottom are exclusive: a rectangle from 0,0 to 100,80 looks at 8000 pixels, and an
    // empty one gives 0.
    for (Integer Y = R.Top; Y < R.Bottom; ++Y)
      for (Integer X = R.Left; X < R.Right; ++X) N += At(X, Y) == C;
    return N;
  }

 private:
  HDC _DC;
  HBITMAP _Bitmap;
  HGDIOBJ _Old;
};

constexpr COLORREF GroupFace = RGB(0xF0, 0xF0, 0xF0), GroupFrame = RGB(0x64, 0x64, 0x64), GroupText = RGB(0, 0, 0);

// Target sits inside the box and Other outside it. Other takes the focus once the form is shown,
// so a test can tell a real focus change from the starting state.
class GroupBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(30, 30, 400, 300);
    Box = new TGroupBoxW(&Form);
    Box->SetParent(&Form);
    Box->SetBounds(10, 10, 200, 120);
    Target = new TWinControlW(&Form);
    Target->SetParent(Box);
    Target->SetBounds(10, 30, 100, 24);
    Other = new TWinControlW(&Form);
    Other->SetParent(&Form);
    Other->SetBounds(10, 200, 100, 24);
    Form.Show();
    Other->SetFocus();
  }
  TyForm Form{nullptr};
  TGroupBoxW* Box = nullptr;
  TWinControlW *Target = nullptr, *Other = nullptr;
};

TEST_F(GroupBox, AcceleratorFocusesItsControl) {
  struct Case {
    const char* Name;
    const Char* Caption;
    WORD Typed;
    bool HasFocusControl, Enabled, ShowAccelChar, Hit;
  };
  // The literal with four ampersands is two escaped pairs, so it holds no accelerator at all. The
  // last row types a small o against a marked capital O, which shows that the match ignores case.
  const Case Cases[] = {
      {"the accelerator focuses the control", u"&Options", u'o', true, true, true, true},
      {"another letter does nothing", u"&Options", u'p', true, true, true, false},
      {"no focus control: nothing", u"&Options", u'o', false, true, true, false},
      {"a disabled box: nothing", u"&Options", u'o', true, false, true, false},
      {"ShowAccelChar off: nothing", u"&Options", u'o', true, true, false, false},
      {"doubled ampersands mark nothing", u"Fish &&&& Chips", u'c', true, true, true, false},
      {"an ampersand before a capital O marks o", u"Sh&Ow", u'o', true, true, true, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A hit in the row before leaves the focus on Target, which would break the Focused check of a
    // row that expects no hit.
    Other->SetFocus();
    Box->setCaptionW(C.Caption);
    Box->setFocusControl(C.HasFocusControl ? Target : nullptr);
    Box->SetEnabled(C.Enabled);
    Box->setShowAccelChar(C.ShowAccelChar);
    bool Hit = false;
    Box->DialogCharEvent(C.Typed, 0, Hit);
    EXPECT_EQ(Hit, C.Hit);
    EXPECT_EQ(Target->Focused(), C.Hit);
    Box->SetEnabled(true);
  }
  // Alt+O through the form's dialog characters; the focus rectangles show.
  Box->setCaptionW(u"&Options");
  Box->setFocusControl(Target);
  Box->setShowAccelChar(true);
  Other->SetFocus();
  // The cue is hidden first, so finding it set afterwards proves that the Alt key press brought it
  // back.
  CyUIState::Hide(Box->Handle(), UIStates({uiShowFocusRect}));
  TyKeyInput K;
  K.QtKey = Qt::Key_O;
  K.Modifiers = Qt::AltModifier;
  K.Text = u"o";
  InjectKey(K);
  K.Press = false;
  InjectKey(K);
  // Alt came in as a modifier of the injected key; the shift state is put back to 0 so that it
  // does not carry over into later input.
  SetInputShiftState(0);
  EXPECT_TRUE(Target->Focused());
  EXPECT_NE(CyUIState::GetUIStates(Box->Handle()) & UIStates({uiShowFocusRect}), 0);
  EXPECT_FALSE(Box->CanFocus());
  // The box still refers to Target at this point. The fixture's own pointer is cleared too, as it
  // would dangle otherwise.
  delete Target;
  Target = nullptr;
  EXPECT_EQ(Box->getFocusControl(), nullptr) << "a destroyed focus control is forgotten";
}

TEST_F(GroupBox, TheTopLineLeavesAGapForTheCaption) {
  TSize Zero{0, 0};
  Box->getCanvas()->TextSize(u"0", 1, false, Zero);
  // The width of a "0" in the box's own canvas is the unit for the gap: it starts one unit from
  // the left, and without a caption it is twice the halved unit wide. The halving is an integer
  // division, so a width of 7 gives a gap of 6.
  const Integer Z = Zero.cx;
  for (const Char* Caption : {u"", u"&Options"}) {
    SCOPED_TRACE(Caption[0] ? "with a caption" : "empty caption");
    Box->setCaptionW(Caption);
    const TRect Gap = Box->CaptionRect();
    EXPECT_EQ(Gap.Left, Z);
    if (!Caption[0]) {
      EXPECT_EQ(Gap.Right - Gap.Left, 2 * (Z / 2)) << "an empty caption still leaves a gap";
    }
    TyGroupBoxPixels P(Box);
    // The top line runs at half the caption's height, so a caption rectangle ending at 15 puts it
    // on row 7.
    const Integer Line = Gap.Bottom / 2;
    EXPECT_EQ(P.At(Gap.Left - 1, Line), GroupFrame) << "the line runs up to the gap";
    // Gap.Right is exclusive, which makes it the first pixel after the gap.
    EXPECT_EQ(P.At(Gap.Right, Line), GroupFrame) << "and on after it";
    EXPECT_EQ(P.Count(TRect{Gap.Left, Line, Gap.Right, Line + 1}, GroupFrame), 0) << "none inside the gap";
    EXPECT_EQ(P.At(0, Box->Height() - 1), GroupFrame) << "the frame's other sides";
    EXPECT_EQ(P.At(Box->Width() - 1, Line + 1), GroupFrame);
    EXPECT_EQ(P.At(Box->Width() / 2, Box->Height() / 2), GroupFace);
    EXPECT_EQ(P.Count(Gap, GroupText) > 0, Caption[0] != 0) << "the caption is drawn in the gap";
  }
}

TEST_F(GroupBox, ADisabledBoxUsesTheDisabledElementAndColour) {
  Box->setCaptionW(u"&Options");
  EXPECT_EQ(Box->getNCThemeDetails()->getState(), GBS_NORMAL);
  Box->SetEnabled(false);
  const Ref<IyThemeRendererThemeDetails> D = Box->getNCThemeDetails();
  EXPECT_EQ(D->getPart(), BP_GROUPBOX);
  EXPECT_EQ(D->getState(), GBS_DISABLED);
  TyGroupBoxPixels P(Box);
  EXPECT_EQ(P.Count(Box->CaptionRect(), GroupText), 0) << "no enabled text colour";
  // This grey equals GroupFrame, since 0x64 is 100. The count stands for caption text only because
  // the frame's line stays out of the gap, as the test above checks.
  EXPECT_GT(P.Count(Box->CaptionRect(), RGB(100, 100, 100)), 0) << "the disabled grey";
}

TEST_F(GroupBox, APanelHasNoBorderAndNeverTakesTheFocus) {
  auto* Panel = new TPanelW(&Form);
  Panel->SetParent(&Form);
  Panel->SetBounds(220, 10, 100, 80);
  // Red is set only to be lost: after the window is recreated the colour reads as the button face
  // again.
  Panel->SetColor(RGB(255, 0, 0));
  Panel->RecreateWnd();
  EXPECT_EQ(Panel->Color(), static_cast<TColor>(SystemColor(COLOR_BTNFACE))) << "the window takes the face colour";
  TyGroupBoxPixels P(Panel);
  // A border of another colour would take pixels away from the full 100 by 80 area.
  EXPECT_EQ(P.Count(TRect{0, 0, Panel->Width(), Panel->Height()}, GroupFace), Panel->Width() * Panel->Height());
  EXPECT_FALSE(Panel->CanFocus());
  Panel->SetFocus();
  EXPECT_FALSE(Panel->Focused());
  EXPECT_TRUE(Other->Focused());
  ASSERT_NE(FindClass(u"TPanelW"), nullptr);
  TClass G = FindClass(u"TGroupBoxW");
  ASSERT_NE(G, nullptr);
  // Both properties are written by name and from text, so this covers the registration and the
  // conversion of "False" to a bool.
  FindPropInfo(G, u"CaptionW")->Set(Box, u"&Set");
  FindPropInfo(G, u"ShowAccelChar")->Set(Box, u"False");
  EXPECT_EQ(Box->getCaptionW(), u"&Set");
  EXPECT_FALSE(Box->getShowAccelChar());
}

}  // namespace
