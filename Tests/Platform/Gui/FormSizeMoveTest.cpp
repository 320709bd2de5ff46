// A shown form moved, resized or maximised by the window system: the
// size-move bracket around the user's drag of the frame, the size events
// with the window's state, and the normal bounds kept across a maximise.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"

namespace {

class TySizeMoveLogForm : public TForm {
 public:
  TySizeMoveLogForm() : TForm(nullptr) {}
  std::vector<std::string> Log;
  // Shown at the bounds, with an empty log.
  void ShowAt(Integer Left, Integer Top, Integer Width, Integer Height) {
    SetBounds(Left, Top, Width, Height);
    Show();
    QCoreApplication::processEvents();
    Log.clear();
  }
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_ENTERSIZEMOVE) Log.push_back("ENTER");
    if (M.Msg == WM_EXITSIZEMOVE) Log.push_back("EXIT");
    if (M.Msg == WM_SIZE)
      Log.push_back("SIZE " + std::to_string(M.WParam) + " " + std::to_string(SignedLo(M.LParam)) + "x" +
                    std::to_string(SignedHi(M.LParam)));
    TForm::WndProc(M);
  }
};

struct TySizeMoveClock {
  TySizeMoveClock() { UseVirtualClock(true); }
  ~TySizeMoveClock() { UseVirtualClock(false); }
};

// The window system's geometry change, as its events reach the program.
void SystemGeometry(TForm& F, QRect R) {
  F.Handle()->Widget->setGeometry(R);
  QCoreApplication::processEvents();
}

// The window system's changes while a pointer button is held are the
// user's drag of the frame: one bracket until the button is up and the
// changes stop; a change without a held button is no drag.
TEST(FormSizeMove, ADragOfTheFrameIsOneBracketWithItsSizeEvents) {
  const TySizeMoveClock Clock;
  TySizeMoveLogForm F;
  F.ShowAt(50, 60, 300, 200);

  // The program's own change is no window-system change: no bracket; nor
  // is the window system's change without a held button.
  F.SetBounds(50, 60, 320, 210);
  QCoreApplication::processEvents();
  SystemGeometry(F, QRect(50, 60, 330, 210));
  AdvanceVirtualClock(300);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"SIZE 0 320x210", "SIZE 0 330x210"}));
  F.Log.clear();

  const Integer Timers = ActiveTimerCount();
  SetInputShiftState(ssLeft);
  SystemGeometry(F, QRect(50, 60, 400, 250));
  AdvanceVirtualClock(400);
  SystemGeometry(F, QRect(70, 80, 420, 260));
  SetInputShiftState(0);
  AdvanceVirtualClock(150);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"ENTER", "SIZE 0 400x250", "SIZE 0 420x260"}))
      << "a held button, or a change 150 ms ago, keeps the bracket open";
  EXPECT_EQ(F.BoundsRect(), (TRect{70, 80, 490, 340}));
  AdvanceVirtualClock(200);
  EXPECT_EQ(F.Log.back(), "EXIT");
  EXPECT_EQ(F.Log.size(), 4u);
  EXPECT_LE(ActiveTimerCount(), Timers) << "the bracket's timer ends with it";
  AdvanceVirtualClock(1000);
  EXPECT_EQ(F.Log.size(), 4u) << "a closed bracket sends nothing more";
  F.Hide();
}

TEST(FormSizeMove, AMaximiseByTheWindowSystemKeepsTheNormalBounds) {
  const TySizeMoveClock Clock;
  TySizeMoveLogForm F;
  F.ShowAt(50, 60, 300, 200);
  F.Handle()->Widget->setWindowState(Qt::WindowMaximized);
  QCoreApplication::processEvents();
  AdvanceVirtualClock(300);
  EXPECT_EQ(F.WindowState(), wsMaximized);
  EXPECT_EQ(F.NormalBounds(), (TRect{50, 60, 350, 260}));
  EXPECT_NE(F.BoundsRect(), F.NormalBounds()) << "the form takes the maximised geometry";
  ASSERT_EQ(F.Log.size(), 1u) << "a maximise is no drag: no bracket";
  EXPECT_EQ(F.Log[0].rfind("SIZE 2 ", 0), 0u) << "a maximised form's size event says so: " << F.Log[0];

  F.Log.clear();
  F.Handle()->Widget->setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  AdvanceVirtualClock(300);
  EXPECT_EQ(F.WindowState(), wsNormal);
  EXPECT_EQ(F.BoundsRect(), (TRect{50, 60, 350, 260})) << "the restore gives the normal bounds back";
  EXPECT_EQ(F.Log, (std::vector<std::string>{"SIZE 0 300x200"}));
  F.Hide();
}

}  // namespace
