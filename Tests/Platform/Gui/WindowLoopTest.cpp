// The paint cycle, scroll bars, timers, idle, modal loops, the dispatcher
// and the exception boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <thread>
#include <vector>

#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/NoPeekMessageW_y.h"
#include "WindowTestSupport.h"

namespace {

// A left-button event on a window at a window position (0 press, 1
// release, 2 move), as the platform delivers it.
void ScrollBarMouseForTest(HWND W, int Kind, int X, int Y) {
  MouseInput(W, Kind, Kind == 2 ? Qt::NoButton : Qt::LeftButton, QPoint(X, Y), QPoint(X, Y), Qt::NoModifier);
}

// The virtual clock for one test.
struct TyVirtualClock {
  TyVirtualClock() { UseVirtualClock(true); }
  ~TyVirtualClock() { UseVirtualClock(false); }
};

TEST(WindowPaint, InvalidatePaintsLaterUpdatePaintsNowRedrawOffHolds) {
  TyTwoControlForm F;
  UpdateWindow(F.A->Handle());  // the first paint of the new window
  F.A->Paints.clear();
  const TRect R{5, 5, 20, 15};
  InvalidateRect(F.A->Handle(), &R, 0);
  EXPECT_TRUE(F.A->Paints.empty()) << "invalidating does not paint";
  TRect Pending;
  EXPECT_TRUE(GetUpdateRect(F.A->Handle(), &Pending));
  EXPECT_EQ(Pending, R);
  F.A->Update();
  ASSERT_EQ(F.A->Paints.size(), 1u) << "an immediate update paints once";
  EXPECT_EQ(F.A->Paints[0], R);
  F.A->Update();
  EXPECT_EQ(F.A->Paints.size(), 1u) << "a valid window does not paint again";

  F.A->Perform(WM_SETREDRAW, 0, 0);
  F.A->Invalidate();
  F.A->Update();
  EXPECT_EQ(F.A->Paints.size(), 1u) << "redraw off holds painting";
  F.A->Perform(WM_SETREDRAW, 1, 0);
  F.A->Update();
  ASSERT_EQ(F.A->Paints.size(), 2u);
  EXPECT_EQ(F.A->Paints[1], (TRect{0, 0, 100, 50}));
}

// The routine given to run after the next paint: nothing while no window
// is shown; once one is, it runs after that paint has gone to the screen,
// and only once; a routine dropped with nil never runs.
TEST(WindowPaint, TheRoutineAfterTheNextPaintRunsOnceThePaintIsShown) {
  TWinControl C(nullptr);
  C.SetBounds(30, 40, 60, 30);
  C.HandleNeeded();
  int Runs = 0;
  Integer PaintsShown = 0;
  AfterNextWindowPaint([&] {
    ++Runs;
    PaintsShown = C.Handle()->Paints;
  });
  // Serves the loop until Done answers true, at most Limit.
  const auto Spin = [](const std::function<bool()>& Done, std::chrono::milliseconds Limit = std::chrono::seconds(5)) {
    const auto End = std::chrono::steady_clock::now() + Limit;
    while (!Done() && std::chrono::steady_clock::now() < End)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  };
  Spin([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(Runs, 0) << "no window has painted yet";
  C.Handle()->Widget->setVisible(true);
  Spin([&] { return Runs > 0; });
  ASSERT_EQ(Runs, 1);
  EXPECT_GT(PaintsShown, 0) << "the routine ran before the paint reached the screen";
  const Integer Before = C.Handle()->Paints;
  C.Invalidate();
  Spin([&] { return C.Handle()->Paints > Before; });
  EXPECT_GT(C.Handle()->Paints, Before);
  EXPECT_EQ(Runs, 1) << "a later paint ran the routine again";

  bool Dropped = true;
  AfterNextWindowPaint([&] { Dropped = false; });
  AfterNextWindowPaint(nullptr);
  const Integer Again = C.Handle()->Paints;
  C.Invalidate();
  Spin([&] { return C.Handle()->Paints > Again; });
  EXPECT_TRUE(Dropped) << "a dropped routine ran";
  C.Handle()->Widget->setVisible(false);
}

// A control whose window has a vertical scroll bar.
class TyScrolled : public TyLogControl {
 public:
  using TyLogControl::TyLogControl;

 protected:
  void CreateParams(TCreateParams& P) override {
    TyLogControl::CreateParams(P);
    P.Style |= WS_VSCROLL;
  }
};

// A scrolled control of the given size on Form, its vertical bar set to
// Min .. Max, Page and Pos; answers the position the bar took.
TyScrolled* ScrolledOn(TForm& Form, int Width, int Height, int32_t Min, int32_t Max, uint32_t Page, int32_t Pos,
                       int32_t* Took = nullptr) {
  auto* S = new TyScrolled(&Form);
  S->SetParent(&Form);
  S->SetBounds(0, 0, Width, Height);
  Form.HandleNeeded();
  TScrollInfo In;
  In.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  In.nMin = Min, In.nMax = Max, In.nPage = Page, In.nPos = Pos;
  const int32_t P = SetScrollInfo(S->Handle(), SB_VERT, In, 1);
  if (Took) *Took = P;
  return S;
}

struct ScrollCase {
  int32_t Min, Max;
  uint32_t Page;
  int32_t Pos;
  uint32_t WantPage;
  int32_t WantPos;
  bool Shown;
};

TEST(WindowScrollBars, RecordFollowsThePlatformRules) {
  const ScrollCase Cases[] = {
      {0, 99, 10, 50, 10, 50, true},    // inside
      {0, 99, 10, 95, 10, 90, true},    // position at most Max - (Page - 1)
      {0, 99, 10, -5, 10, 0, true},     // at least Min
      {0, 99, 0, 99, 0, 99, true},      // no page: up to Max
      {0, 99, 500, 10, 100, 0, false},  // page clamped to the range; nothing to scroll
      {10, 10, 0, 3, 0, 10, false},     // an empty range
      {-50, 50, 1, 60, 1, 50, true},    // page 1 reaches Max
      {0, 99, 99, 7, 99, 1, true},      // one step left
  };
  for (const ScrollCase& C : Cases) {
    TForm Form(nullptr);
    int32_t Took = 0;
    HWND W = ScrolledOn(Form, 100, 100, C.Min, C.Max, C.Page, C.Pos, &Took)->Handle();
    EXPECT_EQ(Took, C.WantPos);
    TScrollInfo Out;
    Out.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(W, SB_VERT, Out));
    EXPECT_EQ(Out.nPage, C.WantPage) << C.Min << ".." << C.Max << " page " << C.Page;
    EXPECT_EQ(Out.nPos, C.WantPos) << C.Min << ".." << C.Max << " pos " << C.Pos;
    EXPECT_EQ(Out.nTrackPos, C.WantPos);
    EXPECT_EQ(ScrollBarShown(W, SB_VERT), C.Shown);
  }
}

TEST(WindowScrollBars, ShowingABarShrinksTheClientAndClicksSendCodes) {
  TyVirtualClock Clock;
  TForm Form(nullptr);
  auto* S = new TyScrolled(&Form);
  S->SetParent(&Form);
  S->SetBounds(0, 0, 117, 200);
  Form.HandleNeeded();
  EXPECT_EQ(S->ClientRect(), (TRect{0, 0, 117, 200})) << "nothing to scroll: no bar";
  TScrollInfo In;
  In.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  In.nMin = 0, In.nMax = 99, In.nPage = 10, In.nPos = 0;
  SetScrollInfo(S->Handle(), SB_VERT, In, 1);
  EXPECT_TRUE(ScrollBarShown(S->Handle(), SB_VERT));
  EXPECT_EQ(S->ClientRect(), (TRect{0, 0, 100, 200})) << "the bar takes 17 pixels at 96 DPI";

  // Window coordinates of the bar: x 100..116; arrows 17 high at both ends.
  struct Click {
    int Y;
    const char* Codes;
  } Clicks[] = {
      {5, "V0@0 | V8@0"},    // up arrow, then end
      {195, "V1@0 | V8@0"},  // down arrow
      {150, "V3@0 | V8@0"},  // track below the thumb
  };
  for (const Click& C : Clicks) {
    S->Log.clear();
    HWND W = S->Handle();
    ScrollBarMouseForTest(W, 0, 108, C.Y);
    ScrollBarMouseForTest(W, 1, 108, C.Y);
    EXPECT_EQ(Joined(S->Log), C.Codes) << "at y " << C.Y;
  }

  // A held arrow repeats after 400 ms, then every 100 ms.
  S->Log.clear();
  ScrollBarMouseForTest(S->Handle(), 0, 108, 195);
  AdvanceVirtualClock(399);
  EXPECT_EQ(S->Log.size(), 1u);
  AdvanceVirtualClock(1);
  AdvanceVirtualClock(250);
  ScrollBarMouseForTest(S->Handle(), 1, 108, 195);
  EXPECT_EQ(Joined(S->Log), "V1@0 | V1@0 | V1@0 | V1@0 | V8@0");

  // Dragging the thumb tracks, then sets the position.
  S->Log.clear();
  ScrollBarMouseForTest(S->Handle(), 0, 108, 20);
  ScrollBarMouseForTest(S->Handle(), 2, 108, 100);
  ScrollBarMouseForTest(S->Handle(), 1, 108, 100);
  ASSERT_GE(S->Log.size(), 4u);
  EXPECT_EQ(S->Log.front(), "V5@0");
  EXPECT_EQ(S->Log[S->Log.size() - 2].substr(0, 3), "V4@");
  EXPECT_EQ(S->Log.back().substr(0, 3), "V8@");
  EXPECT_NE(S->Log[1], "V5@0") << "the track position moved";
}

// A scrolled control counting the frame paints it is asked for.
class TyFramed : public TyScrolled {
 public:
  using TyScrolled::TyScrolled;
  int FramePaints = 0;

 protected:
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_NCPAINT) ++FramePaints;
    TyScrolled::WndProc(M);
  }
};

// Sizes and frame redraws only mark the frame; it is painted once, at its
// last size, when it is read (or shown), and not again while unchanged.
TEST(WindowScrollBars, TheFrameIsPaintedWhenReadAtItsLastSize) {
  TForm Form(nullptr);
  auto* S = new TyFramed(&Form);
  S->SetParent(&Form);
  S->SetBounds(0, 0, 117, 200);
  Form.HandleNeeded();
  TScrollInfo In;
  In.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  In.nMin = 0, In.nMax = 99, In.nPage = 10, In.nPos = 0;
  SetScrollInfo(S->Handle(), SB_VERT, In, 1);
  ASSERT_TRUE(ScrollBarShown(S->Handle(), SB_VERT));
  S->FramePaints = 0;
  for (int Height : {150, 180, 190}) S->SetBounds(0, 0, 120, Height);
  In.fMask = SIF_POS, In.nPos = 50;
  SetScrollInfo(S->Handle(), SB_VERT, In, 1);
  RedrawWindow(S->Handle(), nullptr, RDW_FRAME);
  EXPECT_EQ(S->FramePaints, 0);
  // The bar's middle column, read from the frame.
  auto BarPixels = [&] {
    HDC DC = GetWindowDC(S->Handle());
    std::vector<COLORREF> Column;
    for (int Y = 0; Y < 190; ++Y) Column.push_back(GetPixel(DC, 111, Y));
    ReleaseDC(S->Handle(), DC);
    return Column;
  };
  const std::vector<COLORREF> Read = BarPixels();
  EXPECT_EQ(S->FramePaints, 1);
  EXPECT_NE(std::count(Read.begin(), Read.end(), RGB(255, 255, 255)), 190) << "the bar is drawn";
  EXPECT_EQ(BarPixels(), Read);
  EXPECT_EQ(S->FramePaints, 1) << "an unchanged frame is not painted again";
  // The thumb moves: the next read paints it where the position says.
  In.nPos = 0;
  SetScrollInfo(S->Handle(), SB_VERT, In, 1);
  EXPECT_NE(BarPixels(), Read);
  EXPECT_EQ(S->FramePaints, 2);
}

// Ranges of millions (a million lines of 32 pixels) and the shifted
// ranges of the 64-bit bars: the thumb stands where the position says,
// at the bottom at the end, in the middle halfway.
TEST(WindowScrollBars, ThumbFollowsThePositionOverHugeRanges) {
  struct Case {
    int32_t Min, Max;
    uint32_t Page;
    int32_t Pos;
    double At;  // where the thumb should stand along the track, 0 .. 1
  } Cases[] = {
      {0, 32'000'000, 600, 32'000'000, 1.0},        {0, 32'000'000, 600, 16'000'000, 0.5},
      {0, 32'000'000, 600, 256'000 * 32, 0.256},    {-2'147'483'626, 2'147'483'000, 600, 2'147'483'000, 1.0},
      {-2'147'483'626, 2'147'483'000, 600, 0, 0.5},
  };
  for (const Case& C : Cases) {
    TForm Form(nullptr);
    TyScrolled* S = ScrolledOn(Form, 117, 617, C.Min, C.Max, C.Page, C.Pos);
    // The track runs from 17 to 600 (arrows of 17 at both ends); the thumb
    // is 8 pixels long.
    const int ThumbMiddle = 17 + static_cast<int>(C.At * (583 - 8)) + 4;
    auto CodeAt = [&](int Y) {
      S->Log.clear();
      ScrollBarMouseForTest(S->Handle(), 0, 108, Y);
      ScrollBarMouseForTest(S->Handle(), 1, 108, Y);
      return S->Log.empty() ? std::string() : S->Log.front().substr(0, 2);
    };
    EXPECT_EQ(CodeAt(ThumbMiddle), "V5") << "no thumb at " << ThumbMiddle << " for position " << C.Pos;
    if (C.At > 0.1) {
      EXPECT_EQ(CodeAt(20), "V2") << "the track above the thumb pages up, position " << C.Pos;
    }
    if (C.At < 0.9) {
      EXPECT_EQ(CodeAt(596), "V3") << "the track below the thumb pages down, position " << C.Pos;
    }
  }
}

// A shown form follows what the window system does to its window: a
// resize (the user, a maximise) becomes the form's size, its alClient child
// fills the new client and gets WM_SIZE; a move keeps the size.
TEST(WindowForms, AFormTakesTheGeometryItsWindowIsGiven) {
  TyTwoControlForm F;
  F.B->SetVisible(false);
  F.A->SetAlign(alClient);
  F.Form.SetBounds(40, 30, 300, 200);
  F.Form.Show();
  QWidget* Window = F.Form.Handle()->Widget;
  for (const QSize Size : {QSize(500, 400), QSize(360, 220), QSize(1000, 700)}) {
    Window->resize(Size);
    QCoreApplication::processEvents();
    EXPECT_EQ(F.Form.Width(), Size.width());
    EXPECT_EQ(F.Form.Height(), Size.height());
    EXPECT_EQ(F.A->ClientRect(), (TRect{0, 0, Size.width(), Size.height()})) << "alClient follows the window";
    EXPECT_EQ(Window->size(), Size) << "the form asked for its old size again";
  }
  Window->move(70, 60);
  QCoreApplication::processEvents();
  EXPECT_EQ(Window->size(), QSize(1000, 700)) << "a move keeps the size the window was given";
  EXPECT_EQ(F.Form.Width(), 1000);
  F.Form.Hide();
}

// A form's window that stops being active takes the focus from its focused
// control once (WM_KILLFOCUS) and gives it back on return; the focus itself
// stays where it was.
TEST(WindowForms, DeactivationTakesTheFocusAndActivationGivesItBack) {
  TyTwoControlForm F;
  HWND W = F.Form.Handle();
  FormWindowActivation(W, false);
  FormWindowActivation(W, false);
  EXPECT_EQ(Joined(F.A->Log), "KILLFOCUS");
  EXPECT_EQ(FocusedControl(), F.A);
  FormWindowActivation(W, true);
  FormWindowActivation(W, true);
  EXPECT_EQ(Joined(F.A->Log), "KILLFOCUS | SETFOCUS");
  EXPECT_TRUE(F.B->Log.empty());
  // A focus move inside the inactive window: the new control hears of the
  // focus when the window is active again, the old one nothing more.
  F.A->Log.clear();
  FormWindowActivation(W, false);
  F.B->SetFocus();
  EXPECT_EQ(Joined(F.A->Log), "KILLFOCUS");
  EXPECT_TRUE(F.B->Log.empty());
  FormWindowActivation(W, true);
  EXPECT_EQ(Joined(F.B->Log), "SETFOCUS");
  EXPECT_EQ(Joined(F.A->Log), "KILLFOCUS");
}

TEST(WindowTimers, FireInDueOrderOnTheVirtualClock) {
  TyVirtualClock Clock;
  TyTwoControlForm F;
  std::vector<std::string> Order;
  SetTimer(F.A->Handle(), 7, 100, nullptr);
  const UINT Thread = SetTimer(nullptr, 0, 250, [&](UINT) { Order.push_back("thread"); });
  AdvanceVirtualClock(99);
  EXPECT_TRUE(F.A->Log.empty());
  AdvanceVirtualClock(1);
  EXPECT_EQ(Joined(F.A->Log), "TIMER 7");
  AdvanceVirtualClock(400);
  EXPECT_EQ(F.A->Log.size(), 5u);
  EXPECT_EQ(Order.size(), 2u);  // at 250 and 500
  KillTimer(F.A->Handle(), 7);
  KillTimer(nullptr, Thread);
  AdvanceVirtualClock(1000);
  EXPECT_EQ(F.A->Log.size(), 5u);
  EXPECT_EQ(Order.size(), 2u);
  // A window's timers end with its window.
  SetTimer(F.B->Handle(), 1, 10, nullptr);
  const Integer Before = ActiveTimerCount();
  F.B->DestroyHandle();
  EXPECT_EQ(ActiveTimerCount(), Before - 1);
}

TEST(WindowLoop, IdleRunsOnceWhenTheLoopWaits) {
  Integer Calls = 0;
  SetIdleHandler([&](bool& Done) {
    ++Calls;
    Done = true;
  });
  const Integer Before = IdleRuns();
  RunLoopUntil([&] { return IdleRuns() > Before; });
  SetIdleHandler(nullptr);
  EXPECT_EQ(Calls, 1);
}

// Work queued for the main thread by the idle run itself (as a worker may
// queue it any time) asks for one idle run more, not for one after every
// wake-up from then on: the loop goes back to waiting.
TEST(WindowLoop, IdleStopsOnceTheWorkItQueuedHasRun) {
  Integer Calls = 0;
  SetIdleHandler([&](bool& Done) {
    if (++Calls == 1) PostToMainThread([] {});
    Done = true;
  });
  // A wake-up asks for the first idle run.
  PostToMainThread([] {});
  bool Elapsed = false;
  const UINT Timer = SetTimer(nullptr, 0, 300, [&](UINT) { Elapsed = true; });
  RunLoopUntil([&] { return Elapsed; });
  KillTimer(nullptr, Timer);
  SetIdleHandler(nullptr);
  EXPECT_GE(Calls, 2);
  EXPECT_LE(Calls, 4) << "the idle ran on without a wake-up";
}

// The paint a pass asked for (a key's moved caret) runs before the idle
// work that pass asks for, not after it: a key's pixels never wait for the
// actions' update.
TEST(WindowLoop, APaintAskedForGoesBeforeTheIdleRun) {
  TWinControl C(nullptr);
  C.SetBounds(30, 40, 60, 30);
  C.HandleNeeded();
  C.Handle()->Widget->setVisible(true);
  Integer Calls = 0, PaintsAtIdle = -1;
  SetIdleHandler([&](bool& Done) {
    ++Calls;
    PaintsAtIdle = C.Handle()->Paints;
    Done = true;
  });
  RunLoopUntil([&] { return C.Handle()->Paints > 0 && Calls > 0; });
  const Integer Before = C.Handle()->Paints, Runs = Calls;
  C.Invalidate();
  PostToMainThread([] {});
  RunLoopUntil([&] { return Calls > Runs; });
  SetIdleHandler(nullptr);
  EXPECT_GT(PaintsAtIdle, Before) << "the idle ran before the paint asked for";
  C.Handle()->Widget->setVisible(false);
}

// A key asks for an idle run (the actions of a dialog follow what is typed
// into it) though nothing was queued for the main thread.
TEST(WindowLoop, AKeyAsksForAnIdleRun) {
  Integer Calls = 0;
  SetIdleHandler([&](bool& Done) {
    ++Calls;
    Done = true;
  });
  PostToMainThread([] {});
  RunLoopUntil([&] { return Calls >= 1; });
  const Integer Before = Calls;
  TyTwoControlForm F;
  QKeyEvent Press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
  QCoreApplication::sendEvent(F.A->Handle()->Widget, &Press);
  // Bounded: without the idle run the loop would wait for ever.
  bool Elapsed = false;
  const UINT Timer = SetTimer(nullptr, 0, 5000, [&](UINT) { Elapsed = true; });
  RunLoopUntil([&] { return Calls > Before || Elapsed; });
  KillTimer(nullptr, Timer);
  SetIdleHandler(nullptr);
  EXPECT_FALSE(Elapsed) << "the key asked for no idle run";
}

TEST(WindowLoop, ModalFormEndsByAPostedRoutine) {
  TForm Form(nullptr);
  PostToMainThread([&] {
    EXPECT_TRUE(Form.Modal());
    Form.SetModalResult(mrOk);
  });
  EXPECT_EQ(Form.ShowModal(), mrOk);
  EXPECT_FALSE(Form.Visible());
}

// A modal form that took the focus gives it back when it closes: to the
// control that had it before, unless that control's form was freed meanwhile
// or the focus went on to another shown form.
TEST(WindowLoop, AClosedModalFormGivesTheFocusBack) {
  enum class TyMeanwhile { Nothing, OuterFreed, FocusToThirdForm };
  for (const TyMeanwhile Case : {TyMeanwhile::Nothing, TyMeanwhile::OuterFreed, TyMeanwhile::FocusToThirdForm}) {
    SCOPED_TRACE(static_cast<int>(Case));
    auto Outer = std::make_unique<TyTwoControlForm>();
    Outer->Form.Show();
    Outer->B->SetFocus();
    TyTwoControlForm Third;
    Third.Form.Show();
    Outer->B->SetFocus();
    TForm Modal(nullptr);
    auto* Edit = new TyLogControl(&Modal);
    Edit->SetParent(&Modal);
    Edit->SetBounds(10, 10, 100, 20);
    PostToMainThread([&] {
      Edit->SetFocus();
      if (Case == TyMeanwhile::OuterFreed) Outer.reset();
      if (Case == TyMeanwhile::FocusToThirdForm) Third.A->SetFocus();
      Modal.SetModalResult(mrOk);
    });
    ASSERT_EQ(Modal.ShowModal(), mrOk);
    switch (Case) {
      case TyMeanwhile::Nothing:
        EXPECT_EQ(FocusedControl(), Outer->B);
        break;
      case TyMeanwhile::OuterFreed:
        EXPECT_EQ(FocusedControl(), nullptr) << "nothing to give it back to";
        break;
      case TyMeanwhile::FocusToThirdForm:
        EXPECT_EQ(FocusedControl(), Third.A);
        break;
    }
  }
}

TEST(WindowLoop, InvokeAndWaitIsServedInsideANestedLoop) {
  TForm Form(nullptr);
  std::atomic<bool> RanOnMain{false};
  std::atomic<int> Answer{0};
  std::thread Worker([&] {
    InvokeAndWait([&] {
      RanOnMain = IsProcessMainThread();
      Answer = 42;
    });
    // Back on the worker after the routine ended: close the modal form.
    PostToMainThread([&] { Form.SetModalResult(mrCancel); });
  });
  EXPECT_EQ(Form.ShowModal(), mrCancel);
  Worker.join();
  EXPECT_TRUE(RanOnMain);
  EXPECT_EQ(Answer, 42);
}

TEST(WindowLoop, InvokeAndWaitRaisesTheRoutinesErrorInTheCaller) {
  std::string Caught;
  std::atomic<bool> Done{false};
  std::thread Worker([&] {
    try {
      InvokeAndWait([] { throw QuillException(u"bad"); });
    } catch (const QuillException& E) {
      Caught = E.what();
    }
    Done = true;
    PostToMainThread([] {});  // wakes the loop to look again
  });
  RunLoopUntil([&] { return Done.load(); });
  Worker.join();
  EXPECT_EQ(Caught, "bad");
}

TEST(WindowLoop, AHandlersExceptionIsReportedAndTheLoopGoesOn) {
  RecordingUIHost Host;
  struct TyThrowing : TyLogControl {
    using TyLogControl::TyLogControl;
    void WndProc(TMessage& M) override {
      if (M.Msg == WM_KEYDOWN) throw QuillException(u"The handler failed");
      TyLogControl::WndProc(M);
    }
  };
  TForm Form(nullptr);
  auto* C = new TyThrowing(&Form);
  C->SetParent(&Form);
  Form.HandleNeeded();
  C->SetFocus();
  InjectKey(Key(Qt::Key_A, 0, u"a"));
  PostToMainThread([] { throw QuillException(u"The posted routine failed"); });
  bool Later = false;
  PostToMainThread([&] { Later = true; });
  RunLoopUntil([&] { return Later; });
  ASSERT_EQ(Host.Messages.size(), 2u);
  EXPECT_EQ(Host.Messages[0], u"The handler failed");
  EXPECT_EQ(Host.Messages[1], u"The posted routine failed");
  EXPECT_EQ(Host.MessageKinds[0], TyMessageBoxKind::Error);
}

TEST(WindowLoop, PostedMessagesKeepTheirOrderAndStopAtDestroyedWindows) {
  std::vector<UINT> Got;
  HWND W = CreateMessageWindow([&](TMessage& M) { Got.push_back(M.Msg); });
  for (UINT M : {WM_USER + 1, WM_USER + 2, WM_USER + 3}) PostMessageW(W, M, 0, 0);
  ProcessMessages();
  EXPECT_EQ(Got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
  PostMessageW(W, WM_USER + 4, 0, 0);
  DestroyMessageWindow(W);
  Got.clear();
  ProcessMessages();
  EXPECT_TRUE(Got.empty());
}

TEST(WindowLoop, ProcessMessagesHoldsWhileInputIsSuppressed) {
  bool Ran = false;
  PostToMainThread([&] { Ran = true; });
  {
    CyNoPeekMessageWGuard Hold;
    ProcessMessages();
    EXPECT_FALSE(Ran);
  }
  ProcessMessages();
  EXPECT_TRUE(Ran);
}

}  // namespace

// A window made anew (a style that needs a new handle) keeps its place on
// the screen: a shown top-level window is shown again, a hidden one stays
// hidden, and a child follows Visible as before.
TEST(WindowRecreate, AShownTopLevelWindowStaysShown) {
  for (const bool Shown : {true, false}) {
    TWinControl Popup(nullptr);
    Popup.SetBounds(30, 40, 120, 90);
    Popup.HandleNeeded();
    Popup.Handle()->Widget->setVisible(Shown);
    Popup.RecreateWnd();
    ASSERT_TRUE(Popup.HandleAllocated());
    EXPECT_EQ(Popup.Handle()->Widget->isVisible(), Shown) << (Shown ? "shown" : "hidden");
    EXPECT_EQ(Popup.Handle()->Widget->geometry(), QRect(30, 40, 120, 90));
    Popup.Handle()->Widget->setVisible(false);
  }
}

namespace {

// A top-level control whose first two paints make its window anew (as a
// handler that changes a style bit does): once from UpdateWindow, once from
// a paint event. Each paint in progress stops at the window it began on,
// which is gone; the new window paints whole in a later pass.
class TyRecreatingPainter : public TWinControl {
 public:
  using TWinControl::TWinControl;
  int Paints = 0;
  static constexpr COLORREF Early = RGB(0, 0, 255), Last = RGB(255, 0, 0);
  void WndProc(TMessage& M) override {
    if (M.Msg != WM_PAINT) return TWinControl::WndProc(M);
    TPaintStruct PS;
    HDC DC = BeginPaint(Handle(), PS);
    const TRect R = ClientRect();
    HBRUSH B = CreateSolidBrush(++Paints <= 2 ? Early : Last);
    FillRect(DC, &R, B);
    DeleteObject(B);
    EndPaint(Handle(), PS);
    if (Paints <= 2) RecreateWnd();
  }
};

TEST(WindowRecreate, AWindowMadeAnewByItsPaintHandlerPaintsItsNewWindow) {
  TyRecreatingPainter C(nullptr);
  C.SetBounds(30, 40, 60, 30);
  C.HandleNeeded();
  C.Handle()->Widget->setVisible(true);
  const uint64_t First = C.Handle()->Serial;
  UpdateWindow(C.Handle());
  ASSERT_EQ(C.Paints, 1);
  ASSERT_TRUE(C.HandleAllocated());
  EXPECT_NE(C.Handle()->Serial, First);
  const uint64_t Second = C.Handle()->Serial;
  // The shown window's paint events: the second paint makes it anew again.
  for (int I = 0; I < 200 && WindowScreenPixel(C.Handle(), 5, 5) != TyRecreatingPainter::Last; ++I)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(C.Paints, 3);
  EXPECT_NE(C.Handle()->Serial, Second);
  EXPECT_EQ(WindowScreenPixel(C.Handle(), 5, 5), TyRecreatingPainter::Last) << "the new window is shown";
  C.Handle()->Widget->setVisible(false);
}

}  // namespace
