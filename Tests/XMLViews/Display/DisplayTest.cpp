// A form with an owner-drawn control on a real X server: key and mouse
// events sent through the server (XTest, by xdotool) reach the control,
// and the window's pixels grabbed from the server equal the picture the
// same drawing makes on a memory bitmap.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>

#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "DisplayServer.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/WindowInternal_y.h"

// The control paints itself through the same drawing function that the test later runs on a memory
// bitmap, so a difference in pixels comes from the device and not from the drawing. Input programs
// run as child processes while this thread goes on serving messages, because the key, click and
// paint are handled here. The form must be exposed and focused before the key is sent, and both
// events must have arrived before the comparison, since the expected picture assumes the red mark
// and a click at (100, 80).
extern char** environ;

namespace {

constexpr COLORREF Paper = RGB(224, 240, 255), Ink = RGB(16, 16, 64), Red = RGB(220, 0, 0), Blue = RGB(0, 0, 200);

// The control's whole picture, on any device context.
void DrawScene(HDC DC, Integer Width, Integer Height, bool Marked, TPoint Click) {
  auto Fill = [&](TRect R, COLORREF C) {
    HBRUSH B = CreateSolidBrush(C);
    FillRect(DC, &R, B);
    DeleteObject(B);
  };
  Fill(TRect{0, 0, Width, Height}, Paper);
  TFont Font;
  Font.setName(u"DejaVu Sans");
  Font.setHeight(-14);
  // Smoothed glyph edges would blend with the paper and could differ between window and bitmap.
  Font.setQuality(TFontQuality::fqNonAntialiased);
  HGDIOBJ Old = SelectObject(DC, Font.getHandle());
  SetTextColor(DC, Ink);
  SetBkMode(DC, TRANSPARENT);
  const std::u16string Text = u"Tavrix \u00e4\u00df";
  TextOutW(DC, 8, 6, Text.data(), static_cast<int>(Text.size()));
  // The font is taken out of the context before Font goes out of scope.
  SelectObject(DC, Old);
  if (Marked) Fill(TRect{20, 40, 60, 70}, Red);
  // A negative X means no click yet. FillRect leaves out the right and bottom edges, so a click at
  // (100, 80) colours x 95 to 104 and y 75 to 84.
  if (Click.X >= 0) Fill(TRect{Click.X - 5, Click.Y - 5, Click.X + 5, Click.Y + 5}, Blue);
}

class TyScene : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  bool Marked = false;
  TPoint Click{-1, -1};
  void KeyPressEvent(const String& Text) override {
    if (Text == u"r") Marked = true, Invalidate();
  }
  void LeftButtonDownEvent(Integer X, Integer Y, TShiftState Keys) override {
    TWinControlW::LeftButtonDownEvent(X, Y, Keys);
    Click = TPoint{X, Y};
    Invalidate();
  }
  void PaintFGEvent() override {
    const TRect R = ClientRect();
    DrawScene(getCanvas()->getDC(), R.Right, R.Bottom, Marked, Click);
  }
};

// Runs a program to its end while the event loop keeps going.
int RunWhileLooping(std::vector<std::string> Args) {
  // The pointers lead into Args, a copy of this function's own, which outlives the spawn; the list
  // must end with a null.
  std::vector<char*> Argv;
  for (auto& A : Args) Argv.push_back(A.data());
  Argv.push_back(nullptr);
  pid_t Pid = 0;
  if (posix_spawnp(&Pid, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0) return -1;
  int Status = 0;
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // With WNOHANG, 0 means the child still runs.
  while (waitpid(Pid, &Status, WNOHANG) == 0) {
    ProcessMessages();
    if (std::chrono::steady_clock::now() > End) {
      kill(Pid, SIGKILL);
      // Reaps the killed child so that no zombie stays behind.
      waitpid(Pid, &Status, 0);
      return -1;
    }
    usleep(2000);
  }
  // A program ended by a signal gives -1, which no exit status equals.
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

bool LoopUntil(const std::function<bool()>& Done, int Seconds = 10) {
  const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  // The condition is tested before the deadline, so one met during the last round still counts.
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    ProcessMessages();
    usleep(2000);
  }
  return true;
}

// Pixels of the window on the server that differ from the expected picture.
int Mismatches(WId Window, const QImage& Expected) {
  QScreen* S = QGuiApplication::primaryScreen();
  const QImage Got = S->grabWindow(Window).toImage().convertToFormat(QImage::Format_RGB32);
  // -1 keeps a wrong size apart from 0, a full match.
  if (Got.size() != Expected.size()) return -1;
  int N = 0;
  for (int Y = 0; Y < Got.height(); ++Y)
    for (int X = 0; X < Got.width(); ++X) N += (Got.pixel(X, Y) & 0xFFFFFF) != (Expected.pixel(X, Y) & 0xFFFFFF);
  return N;
}

TEST(Display, RealInputReachesTheControlAndTheScreenShowsItsPicture) {
  if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
  if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
  TyForm Form(nullptr);
  Form.SetBorderStyle(bsNoneForm);
  // Without a border the client area starts at (40, 40), so screen (140, 120) becomes client (100,
  // 80).
  Form.SetBounds(40, 40, 200, 120);
  auto* Scene = new TyScene(&Form);
  Scene->SetParent(&Form);
  Scene->SetAlign(alClient);
  Form.Show();
  QWidget* Widget = Scene->Handle()->Widget;
  const WId Top = Form.Handle()->Widget->winId();
  ASSERT_TRUE(LoopUntil([&] { return Widget->isVisible() && Form.Handle()->Widget->windowHandle()->isExposed(); }));
  Scene->SetFocus();
  EXPECT_EQ(RunWhileLooping({"xdotool", "windowfocus", "--sync", std::to_string(Top)}), 0);

  EXPECT_EQ(RunWhileLooping({"xdotool", "key", "r"}), 0);
  // The program's exit only shows that the key was sent; its message may still be waiting.
  ASSERT_TRUE(LoopUntil([&] { return Scene->Marked; })) << "the key did not arrive";
  EXPECT_EQ(RunWhileLooping({"xdotool", "mousemove", "--sync", "140", "120", "click", "1"}), 0);
  ASSERT_TRUE(LoopUntil([&] { return Scene->Click.X >= 0; })) << "the click did not arrive";
  EXPECT_EQ(Scene->Click, (TPoint{100, 80})) << "screen (140, 120) is client (100, 80)";

  // The expected picture: the same drawing on a memory bitmap.
  HDC Memory = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(Memory, 200, 120);
  HGDIOBJ OldBitmap = SelectObject(Memory, Bitmap);
  DrawScene(Memory, 200, 120, true, TPoint{100, 80});
  QImage Expected(200, 120, QImage::Format_RGB32);
  for (int Y = 0; Y < 120; ++Y)
    for (int X = 0; X < 200; ++X) {
      // COLORREF keeps red in the lowest byte, QRgb in the third: Paper, 0xFFF0E0 here, becomes
      // red 224, green 240, blue 255.
      const COLORREF C = GetPixel(Memory, X, Y);
      Expected.setPixel(X, Y, qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF));
    }
  SelectObject(Memory, OldBitmap);
  DeleteObject(Bitmap);
  DeleteDC(Memory);

  int Differ = -1;
  // The repaint may reach the server late, so the window is grabbed anew until it matches or 5
  // seconds pass.
  LoopUntil([&] { return (Differ = Mismatches(Widget->winId(), Expected)) == 0; }, 5);
  EXPECT_EQ(Differ, 0) << "pixels on the server differ from the expected picture";
}

}  // namespace
