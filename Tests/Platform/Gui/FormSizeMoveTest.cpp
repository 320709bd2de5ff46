// A shown form moved, resized or maximised by the window system: the
// size-move bracket around a burst of changes, the size events with the
// window's state, and the normal bounds kept across a maximise.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/Gui/EventLoop_y.h"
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

TEST(FormSizeMove, ABurstOfWindowSystemChangesIsOneBracketWithItsSizeEvents) {
  const TySizeMoveClock Clock;
  TySizeMoveLogForm F;
  F.ShowAt(50, 60, 300, 200);

  // The program's own change is no window-system change: no bracket.
  F.SetBounds(50, 60, 320, 210);
  QCoreApplication::processEvents();
  EXPECT_EQ(F.Log, (std::vector<std::string>{"SIZE 0 320x210"}));
  F.Log.clear();

  const Integer Timers = ActiveTimerCount();
  SystemGeometry(F, QRect(50, 60, 400, 250));
  AdvanceVirtualClock(100);
  SystemGeometry(F, QRect(70, 80, 420, 260));
  AdvanceVirtualClock(150);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"ENTER", "SIZE 0 400x250", "SIZE 0 420x260"}))
      << "a change 150 ms after the last one keeps the bracket open";
  EXPECT_EQ(F.BoundsRect(), (TRect{70, 80, 490, 340}));
  AdvanceVirtualClock(200);
  EXPECT_EQ(F.Log.back(), "EXIT");
  EXPECT_EQ(F.Log.size(), 4u);
  // A later change opens a bracket of its own.
  SystemGeometry(F, QRect(70, 80, 430, 260));
  AdvanceVirtualClock(300);
  EXPECT_EQ(F.Log, (std::vector<std::string>{"ENTER", "SIZE 0 400x250", "SIZE 0 420x260", "EXIT", "ENTER",
                                             "SIZE 0 430x260", "EXIT"}));
  EXPECT_LE(ActiveTimerCount(), Timers) << "the bracket's timer ends with it";
  AdvanceVirtualClock(1000);
  EXPECT_EQ(F.Log.size(), 7u) << "a closed bracket sends nothing more";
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
  ASSERT_GE(F.Log.size(), 3u);
  EXPECT_EQ(F.Log.front(), "ENTER");
  EXPECT_EQ(F.Log[1].rfind("SIZE 2 ", 0), 0u) << "a maximised form's size event says so: " << F.Log[1];
  EXPECT_EQ(F.Log.back(), "EXIT");

  F.Log.clear();
  F.Handle()->Widget->setWindowState(Qt::WindowNoState);
  QCoreApplication::processEvents();
  AdvanceVirtualClock(300);
  EXPECT_EQ(F.WindowState(), wsNormal);
  EXPECT_EQ(F.BoundsRect(), (TRect{50, 60, 350, 260})) << "the restore gives the normal bounds back";
  EXPECT_EQ(F.Log, (std::vector<std::string>{"ENTER", "SIZE 0 300x200", "EXIT"}));
  F.Hide();
}

}  // namespace
