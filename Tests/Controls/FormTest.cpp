// Forms and DPI: the conversions, the DPI of a control's form, a move
// between the two configured screens (96 and 144 DPI), default focus.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/Exceptions_y.h"

namespace {

TEST(DPIExpert, ConvertsWithNearestHalvesAwayFromZero) {
  struct Case {
    // Adjusted is Value × DPI ÷ 96 and AntiAdjusted is Value × 96 ÷ DPI. At 144 DPI, 15 becomes
    // 22.5 and so 23, while -3 becomes -4.5 and so -5. At 120 DPI, -11 becomes -13.75 and so -14,
    // and the way back gives -8.8 and so -9.
    Integer DPI, Value, Adjusted, AntiAdjusted;
  } Cases[] = {
      {144, 10, 15, 7}, {144, 3, 5, 2},    {144, 15, 23, 10}, {120, -11, -14, -9},
      {96, 7, 7, 7},    {144, -3, -5, -2}, {192, 0, 0, 0},
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(CyDPIExpert::AdjustValue(C.DPI, C.Value), C.Adjusted) << C.DPI << " " << C.Value;
    EXPECT_EQ(CyDPIExpert::AdjustFontHeight(C.DPI, C.Value), C.Adjusted);
    EXPECT_EQ(CyDPIExpert::AntiAdjustValue(C.DPI, C.Value), C.AntiAdjusted) << C.DPI << " " << C.Value;
  }
  EXPECT_EQ(CyDPIExpert::AntiAdjustValue(144, 15), 10);
}

TEST(DPIExpert, ControlsOutsideAnOwnFormScaleWith96) {
  TWinControlW Loose(nullptr);
  EXPECT_EQ(CyDPIExpert::GetDPI(&Loose), 96);
  EXPECT_EQ(Loose.AdjustDPIValue(10), 10);
  TForm Plain(nullptr);
  Plain.SetBounds(1200, 100, 300, 200);  // on the 144 DPI screen, but not an own form
  auto* C = new TWinControlW(&Plain);
  C->SetParent(&Plain);
  EXPECT_EQ(C->AdjustDPIValue(10), 10);
}

TEST(Form, BeforeItsWindowExistsTheFormAnswersItsScreensDPI) {
  TyForm Form(nullptr);
  Form.SetBounds(1200, 100, 300, 200);
  auto* C = new TWinControlW(&Form);
  C->SetParent(&Form);
  // The stored DPI stays 0 until there is a window, so scaling must fall back to the screen under
  // the form's bounds: 10 × 144 ÷ 96 is 15.
  EXPECT_EQ(Form.DPIField(), 0);
  EXPECT_EQ(C->AdjustDPIValue(10), 15) << "not 0: the screen the form opens on";
}

TEST(Form, MovingToTheOtherScreenRescalesToItsDPI) {
  TyForm Form(nullptr);
  Form.SetBounds(100, 100, 400, 300);
  auto* C = new TWinControlW(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 20, 100, 40);
  Integer Fonts = 0, Suspended = 0, Resumed = 0;
  // The hooks are process-wide and capture this test's locals by reference, so they have to be
  // cleared again before the test ends.
  SetFormDPIHooks(TyFormDPIHooks{[&] { ++Suspended; }, [&] { ++Resumed; }, [&](TWinControl*) { ++Fonts; }, nullptr});
  Form.Show();
  EXPECT_EQ(Form.getDPI(), 96);
  EXPECT_EQ(C->AdjustDPIValue(10), 10);

  // The system's suggestion is replaced by the form's size × new ÷ old DPI.
  TRect Suggested{1300, 200, 1300 + 1, 200 + 1};
  Form.Perform(WM_DPICHANGED, (144u << 16) | 144u, reinterpret_cast<LPARAM>(&Suggested));
  EXPECT_EQ(Suggested, (TRect{1300, 200, 1900, 650}));
  EXPECT_EQ(Form.getDPI(), 144);
  EXPECT_EQ(Form.CurrentPPI, 144);
  EXPECT_EQ(Form.BoundsRect(), (TRect{1300, 200, 1900, 650}));
  // Position and size are both scaled: 10, 20 becomes 15, 30, and 100 × 40 becomes 150 × 60, which
  // ends at 165, 90.
  EXPECT_EQ(C->BoundsRect(), (TRect{15, 30, 165, 90}));
  EXPECT_EQ(C->AdjustDPIValue(10), 15);
  EXPECT_EQ((std::vector<Integer>{Suspended, Resumed, Fonts}), (std::vector<Integer>{1, 1, 1}));

  // A real move across the screens raises the change by itself.
  Form.SetBounds(200, 100, 400, 300);
  // The DPI change is handled once the messages have run. The width set above then shrinks by 96 ÷
  // 144, from 400 to 266.67, rounded to 267.
  ProcessMessages();
  EXPECT_EQ(Form.getDPI(), 96);
  EXPECT_EQ(Form.Width(), 267);
  SetFormDPIHooks(TyFormDPIHooks{});
}

// A control that says it is the default push button.
class TyDefaultButton : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  void WndProc(TMessage& M) override {
    // The base class answers first, so that the button flag is added to its result and not
    // overwritten by it.
    TWinControlW::WndProc(M);
    if (M.Msg == WM_GETDLGCODE) M.Result |= DLGC_DEFPUSHBUTTON;
  }
};

TEST(Form, ShowingFocusesTheDefaultFocusElseTheDefaultButton) {
  TyForm Form(nullptr);
  auto* Panel = new TWinControlW(&Form);
  Panel->SetParent(&Form);
  // The edit and its panel are created before the button, so a rule that took the first control
  // would pick one of them and fail the check.
  auto* Edit = new TWinControlW(&Form);
  Edit->SetParent(Panel);
  auto* OK = new TyDefaultButton(&Form);
  OK->SetParent(&Form);
  Panel->SetBounds(0, 0, 100, 100);
  Edit->SetBounds(0, 0, 50, 20);
  OK->SetBounds(0, 120, 80, 24);
  Form.Show();
  EXPECT_EQ(FocusedControl(), OK);
  Form.Hide();

  struct TyDialog : TyForm {
    using TyForm::TyForm;
    TWinControl* Focus = nullptr;
    TWinControl* getDefaultFocus() override { return Focus; }
  } Dialog(nullptr);
  auto* Field = new TWinControlW(&Dialog);
  Field->SetParent(&Dialog);
  Field->SetBounds(0, 0, 50, 20);
  // Must be set before Show(), which is when the form asks for its default focus.
  Dialog.Focus = Field;
  Dialog.Show();
  EXPECT_EQ(FocusedControl(), Field);
}

TEST(Form, DPIChangeThatLeavesTheScalingBehindFailsItsCheck) {
  struct TyStubborn : TyForm {
    using TyForm::TyForm;
    // Leaves the form at its old scaling, so the check after the DPI change finds a mismatch and
    // raises.
    void ScaleForPPI(Integer) override {}  // never scales
  } Form(nullptr);
  Form.HandleNeeded();
  TRect R{0, 0, 10, 10};
  try {
    Form.Perform(WM_DPICHANGED, (144u << 16) | 144u, reinterpret_cast<LPARAM>(&R));
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& E) {
    // The whole text is compared, so a change to the unit name or number in the assertion message
    // also fails this test.
    EXPECT_STREQ(E.what(), "Assertion failure (Source\\Windows\\Form_y, line 233)");
  }
}

TEST(DPI, ProcessWideFunctionsFollowTheMonitors) {
  InstallDPIFunctions();
  // The plain width of 17 scaled by 144 ÷ 96 is 25.5, rounded up to 26.
  EXPECT_EQ(DPIUnaware()->GetSystemMetricsForDpi(SM_CXVSCROLL, 144), 26);
  const auto Ms = Monitors();
  ASSERT_EQ(Ms.size(), 2u);
  UINT X = 0, Y = 0;
  DPIUnaware()->GetDpiForMonitor(Ms[1], 0, X, Y);
  EXPECT_EQ(X, 144u);
  EXPECT_EQ(Ms[1].WorkareaRect, (TRect{1024, 0, 2560, 1100})) << "from the screens file";
  EXPECT_EQ(Ms[0].WorkareaRect, Ms[0].BoundsRect);
  // After the release the DPI argument is ignored and the same call gives 17. The second release
  // below checks that releasing twice does no harm.
  ReleaseDPIFunctions();
  EXPECT_EQ(DPIUnaware()->GetSystemMetricsForDpi(SM_CXVSCROLL, 144), 17) << "unaware: the plain metric";
  ReleaseDPIFunctions();
}

// Per-screen scale factors ("name=factor" or in screen order) multiply the
// screens' DPI (96 and 144 here); a factor that is no positive number, or a
// screen the list leaves out, keeps the screen's own.
TEST(DPI, ScreenScaleFactorsMultiplyTheMonitorsDPI) {
  // Bare factors go by position: "1.5;2" gives 96 × 1.5 = 144 and 144 × 2 = 288. In "Left=2;0.5"
  // the bare factor does not change the right screen, which stays at 144. Spaces around names and
  // factors and an empty last entry are accepted.
  const struct {
    const char* Factors;
    Integer Left, Right;
  } Cases[] = {
      {"", 96, 144},
      {"Right=2", 96, 288},
      {"1.5;2", 144, 288},
      {"Left=2;0.5", 192, 144},
      {"Right=x;Left=-1", 96, 144},
      {" Right = 0.5 ;", 96, 72},
  };
  for (const auto& C : Cases) {
    SetScreenScaleFactors(QString::fromUtf8(C.Factors));
    // Read again for each row, because the factors are applied to the list that Monitors()
    // returns.
    const auto Ms = Monitors();
    ASSERT_EQ(Ms.size(), 2u);
    EXPECT_EQ(Ms[0].PixelsPerInch, C.Left) << C.Factors;
    EXPECT_EQ(Ms[1].PixelsPerInch, C.Right) << C.Factors;
  }
  // The factors are process-wide, so they are cleared to give later tests the screens' own DPI.
  SetScreenScaleFactors(QString());
}

}  // namespace
