// The forms after the screens changed: each shown form follows the DPI of
// its monitor again, and one whose handler fails does not stop the others.
#include <gtest/gtest.h>

#include "App/MainWindow/FormMonitors_y.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Exceptions_y.h"

namespace {

// A form whose DPI change fails.
class TyDpiFailingForm : public TForm {
 public:
  using TForm::TForm;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_DPICHANGED) throw QuillException(u"no scaling");
    TForm::WndProc(M);
  }
};

TEST(FormMonitors, ShownFormsFollowTheirMonitorAndAFailureIsPassedOver) {
  const Integer Dpi = MonitorFromPoint(TPoint{20, 20}).PixelsPerInch;
  TyDpiFailingForm Failing(nullptr);
  TForm Follows(nullptr), Hidden(nullptr);
  for (TForm* F : {static_cast<TForm*>(&Failing), &Follows}) {
    F->SetBounds(20, 20, 200, 100);
    F->Show();
  }
  Hidden.SetBounds(20, 20, 200, 100);
  // As if each had been laid out on a monitor of twice the DPI before the
  // screens changed.
  for (TForm* F : {static_cast<TForm*>(&Failing), &Follows, &Hidden}) F->CurrentPPI = 2 * Dpi;
  TouchAllFormMonitors();
  EXPECT_EQ(Follows.CurrentPPI, Dpi);
  EXPECT_EQ(Follows.Width(), 100) << "scaled by the suggested rectangle";
  EXPECT_EQ(Failing.CurrentPPI, 2 * Dpi) << "its handler failed; it stays as it was";
  EXPECT_EQ(Hidden.CurrentPPI, 2 * Dpi) << "a hidden form is not on any monitor";
  // Nothing changed: nothing happens.
  TouchAllFormMonitors();
  EXPECT_EQ(Follows.CurrentPPI, Dpi);
  EXPECT_EQ(Follows.Width(), 100);
}

}  // namespace
