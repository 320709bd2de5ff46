// The docking workbench on a real display (an Xvfb of its own, Qt's xcb
// platform): a main window whose frame holds an outer box of 10 boxes of 3
// tool windows each (30 tool windows), made through the window registry.
//
// - Dock drag: a tool window pressed on its caption and dragged by pointer
//   moves sent through the X server (XTest) across the whole frame; each
//   move's latency from sending it to the end of the preview's repaint
//   (moves that leave the preview where it is are counted, not timed), p99
//   per round. Reference: the same moves, a plain borderless window of the
//   preview's size following the pointer and repainting (a mouse filter, as
//   the drag loop's). Both sides real time; the layout stays (the drag ends
//   cancelled, timer paused).
// - Splitter: the release of a splitter between two boxes of the outer box
//   (moved 20 px one way, then back, each round), to the end of the
//   processing it causes. Reference: the same host bounds set directly on
//   the hosts, the same processing after. Press and move with the timer
//   paused; both sides work in the same windows.
// - Restart: a fresh registry reading the layout "Windows.xml" holds (the
//   document in memory) to the first complete paint of the main window and
//   every tool window. Reference: a fresh registry making the same layout
//   by CreateWindow and DockWindow calls, to the same paint. Both sides make
//   all forms in each round; tearing down is paused.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchDisplay.h"
#include "BenchMain.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/Input_y.h"
#include "Workbench/DockPreview_y.h"
#include "Workbench/Elbow_y.h"
#include "Workbench/ToolWindow_y.h"
#include "Workbench/WindowClasses_y.h"
#include "XML/MSXML6_y.h"

namespace {

using TyWallClock = std::chrono::steady_clock;
using BenchDisplay::Exposed;
using BenchDisplay::RunUntil;

constexpr int Boxes = 10, PerBox = 3;
constexpr char16_t MainGroup[] = u"{61000000-0000-0000-0000-000000000001}";
constexpr char16_t OuterGroup[] = u"{61000000-0000-0000-0000-000000000004}";
constexpr char16_t BoxGroup[] = u"{61000000-0000-0000-0000-000000000002}";
constexpr char16_t OuterID[] = u"{62000000-0000-0000-0000-000000000001}";
constexpr char16_t ToolGroup[] = u"{61000000-0000-0000-0000-000000000003}";
constexpr char16_t MainID[] = u"{62000000-0000-0000-0000-000000000000}";

Ref<IyWindowManagerWindowID> ToolID(int I) {
  char16_t Text[] = u"{63000000-0000-0000-0000-000000000000}";
  Text[35] = static_cast<char16_t>(u'0' + I / 10);
  Text[36] = static_cast<char16_t>(u'0' + I % 10);
  return MakeWindowID(Text);
}

// The preview's repaints: when the last one ended, and how many.
struct TyPreviewPaints {
  TyWallClock::time_point Last;
  int Count = 0;
} PreviewPaints;

class TyTimedPreview : public TDragDockObjectTransparent {
 public:
  using TDragDockObjectTransparent::TDragDockObjectTransparent;
  void DrawDragDockImage() override {
    TDragDockObjectTransparent::DrawDragDockImage();
    PreviewPaints.Last = TyWallClock::now();
    ++PreviewPaints.Count;
  }
};

// A tool window whose drags note the preview's repaints.
class TyBenchTool : public TyToolWindow {
 public:
  TDragDockObject* DoStartDock(TWinControl* Self) override { return new TyTimedPreview(Self); }
};

class TyBenchMain : public TyWindow {
 public:
  TyBenchMain() {
    Elbow = new TyElbow(this);
    Elbow->SetParent(this);
    Elbow->SetAlign(alClient);
    Elbow->setBorder(true);
  }
  String getClassName() override { return u"TyBenchMain"; }
  TyElbow* Elbow;
};

CyWindowManagerWindows& R() { return WindowManagerWindows(); }
TyBenchMain* Main() { return static_cast<TyBenchMain*>(AsWindow(R().getWindows(MakeWindowID(MainID)))); }
TyWindowBox* Outer() { return static_cast<TyWindowBox*>(AsWindow(R().getWindows(MakeWindowID(OuterID)))); }
TyWindow* Tool(int I) { return AsWindow(R().getWindows(ToolID(I))); }

// Whether the registry holds the whole layout, shown.
bool LayoutShown = false;

// A fresh registry with the groups main > outer box > box > tool and their
// windows.
void FreshRegistry() {
  LayoutShown = false;
  // The forms go before the application they show in (its stop is an
  // earlier undo, run later).
  static bool Hooked = false;
  if (!Hooked) OnShutdown([] { StopWindowManager(); });
  Hooked = true;
  StopWindowManager();
  StartWindowManager();
  RegisterManagedWindowClasses();
  R().Groups().RegisterGroup(MakeGroupID(MainGroup), u"TyBenchMain", NullGroupID(), MakeGeometry(0, -1),
                             MakeGeometry(0, -1));
  R().Groups().RegisterGroup(MakeGroupID(OuterGroup), u"TyWindowBox", MakeGroupID(MainGroup), MakeGeometry(0, -1),
                             MakeGeometry(0, -1));
  R().Groups().RegisterGroup(MakeGroupID(BoxGroup), u"TyWindowBox", MakeGroupID(OuterGroup), MakeGeometry(0, -1),
                             MakeGeometry(0, -1));
  R().Groups().RegisterGroup(MakeGroupID(ToolGroup), u"TyBenchTool", MakeGroupID(BoxGroup), MakeGeometry(60, -1),
                             MakeGeometry(20, -1));
  R().RegisterClass(u"TyBenchMain", [] { return MakeManagedWindow<TyBenchMain>(); });
  R().RegisterClass(u"TyBenchTool", [] { return MakeManagedWindow<TyBenchTool>(); });
  R().RegisterWindow(MakeWindowID(MainID), MakeGroupID(MainGroup));
  R().RegisterWindow(MakeWindowID(OuterID), MakeGroupID(OuterGroup));
  for (int I = 0; I < Boxes * PerBox; ++I) R().RegisterWindow(ToolID(I), MakeGroupID(ToolGroup));
}

// Waits for the main window's exposure and every tool window showing, then
// for the paints they caused.
bool WaitPainted() {
  const bool Shown = RunUntil([] {
    if (!Main() || !Exposed(Main())) return false;
    for (int I = 0; I < Boxes * PerBox; ++I)
      if (!Tool(I) || !Tool(I)->Showing()) return false;
    return true;
  });
  ProcessMessages();
  Main()->Update();
  LayoutShown = Shown;
  return Shown;
}

// The layout by DockWindow calls: the outer box docked into the main
// window, each box made by docking its first tool window into the outer
// box's last gap (the group rule nests it), the other two docked into the
// box.
void BuildByDockWindow() {
  R().CreateWindow(MakeWindowID(MainID));
  Main()->SetCaption(u"Bench");
  Main()->SetBounds(0, 0, 1000, 700);
  R().Show(MakeWindowID(MainID), false);
  R().CreateWindow(MakeWindowID(OuterID));
  Main()->DockWindow(R().getWindows(MakeWindowID(OuterID)), 0);
  for (int B = 0; B < Boxes; ++B) {
    for (int K = 0; K < PerBox; ++K) {
      R().CreateWindow(ToolID(B * PerBox + K));
      Tool(B * PerBox + K)
          ->SetCaption(u"Tool " + String(1, static_cast<Char>(u'A' + B)) + String(1, static_cast<Char>(u'1' + K)));
    }
    Outer()->DockWindow(R().getWindows(ToolID(B * PerBox)), Outer()->Elbow->getDockHostCount() - 1);
    TyWindow* Box = Tool(B * PerBox)->getParentWindow();
    for (int K = 1; K < PerBox; ++K) Box->DockWindow(R().getWindows(ToolID(B * PerBox + K)), 2 * K);
  }
}

// The layout document written once from the built layout.
Ref<IXMLDOMDocument2> LayoutDocument() {
  static Ref<IXMLDOMDocument2> D;
  if (!D) {
    FreshRegistry();
    BuildByDockWindow();
    WaitPainted();
    D = XMLEngine()->CreateDocument(false);
    D->loadXML(u"<workspace xmlns='http://tavrix.invalid/settings/Windows'><windows/></workspace>");
    R().Write(D->Get_documentElement()->Get_firstChild());
  }
  return D;
}

// The layout in place for the drag and splitter benchmarks.
void EnsureLayout() {
  if (LayoutShown) return;
  FreshRegistry();
  BuildByDockWindow();
  LayoutShown = WaitPainted();
}

// The pointer's path: across the frame at mid-height and down it at a
// third of its width, there and back (over windows, gaps and captions).
std::vector<TPoint> Path() {
  std::vector<TPoint> P;
  const TPoint O = Main()->Elbow->ClientToScreen(TPoint{0, 0});
  const Integer W = Main()->Elbow->Width(), H = Main()->Elbow->Height();
  const Integer Y = O.Y + H / 2 + 13, X0 = O.X + W / 3 + 7;
  for (Integer X = 20; X < W - 20; X += 23) P.push_back(TPoint{O.X + X, Y});
  for (Integer T = 20; T < H - 20; T += 17) P.push_back(TPoint{X0, O.Y + T});
  for (Integer X = W - 20; X > 20; X -= 23) P.push_back(TPoint{O.X + X, Y});
  for (Integer T = H - 20; T > 20; T -= 17) P.push_back(TPoint{X0, O.Y + T});
  return P;
}

double P99(std::vector<double> V) {
  if (V.empty()) return 0;
  std::sort(V.begin(), V.end());
  return V[std::min(V.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(V.size())))];
}

void Settle(int Ms) {
  const auto Until = TyWallClock::now() + std::chrono::milliseconds(Ms);
  RunUntil([&] { return TyWallClock::now() > Until; });
}

void BM_DockDragPreview(benchmark::State& State) {
  EnsureLayout();
  BenchDisplay::TyFakeInput In;
  const std::vector<TPoint> Moves = Path();
  std::vector<double> Latency;
  int Still = 0;
  static int Round = 0;
  for (auto _ : State) {
    State.PauseTiming();
    // Press on the caption of the first tool window of box 4, start the drag.
    TyWindow* W = Tool(4 * PerBox);
    TDockSite* Host = HostDockSite(W);
    // A press beside the last one, so that the two never make a double
    // click (which floats the window); tried again when a press was lost.
    for (int Attempt = 0; Attempt < 3 && !DockDragObject(); ++Attempt) {
      if (Attempt > 0) {
        CancelDockDrag();
        In.Button(1, false);
        Settle(600);
      }
      const TPoint C = Host->ClientToScreen(TPoint{20 + 20 * (Round++ % 3), W->Top() / 2});
      In.MoveTo(static_cast<int16_t>(C.X), static_cast<int16_t>(C.Y));
      Settle(10);
      In.Button(1, true);
      RunUntil([] { return DockDragPending(); });
      // Small moves past the drag threshold until the drag runs.
      for (int K = 1; K <= 20 && !DockDragObject(); ++K) {
        In.MoveTo(static_cast<int16_t>(C.X + 3 * K), static_cast<int16_t>(C.Y + 3 * K));
        const auto Until = TyWallClock::now() + std::chrono::milliseconds(200);
        RunUntil([&] { return DockDragObject() || TyWallClock::now() > Until; });
      }
    }
    if (!DockDragObject()) {
      State.SkipWithError("the drag did not start");
      In.Button(1, false);
      break;
    }
    State.ResumeTiming();
    for (const TPoint P : Moves) {
      const int Before = PreviewPaints.Count;
      const auto T0 = TyWallClock::now();
      In.MoveTo(static_cast<int16_t>(P.X), static_cast<int16_t>(P.Y));
      RunUntil([&] { return !DockDragObject() || DockDragObject()->DragPos == P; });
      if (!DockDragObject()) break;
      if (PreviewPaints.Count != Before)
        Latency.push_back(std::chrono::duration<double, std::milli>(PreviewPaints.Last - T0).count());
      else ++Still;
    }
    State.PauseTiming();
    if (!DockDragObject()) {
      State.SkipWithError("the drag ended early");
      break;
    }
    // Cancelled as Escape does (the keyboard focus is nobody's without a
    // window manager), then the button released: the layout stays.
    CancelDockDrag();
    In.Button(1, false);
    Settle(20);
    if (HostDockSite(W) != Host) {
      State.SkipWithError("the cancelled drag moved the window");
      break;
    }
    State.ResumeTiming();
  }
  State.counters["p99_ms"] = P99(Latency);
  State.counters["repaints"] = static_cast<double>(Latency.size());
  State.counters["still"] = Still;
}
BENCHMARK(BM_DockDragPreview)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PlainWindowFollowsPointer(benchmark::State& State) {
  EnsureLayout();
  BenchDisplay::TyFakeInput In;
  const std::vector<TPoint> Moves = Path();
  TyWindow* W = Tool(4 * PerBox);
  TyForm Follower(nullptr);
  Follower.SetBorderStyle(bsNoneForm);
  Follower.SetStayOnTop(true);
  Follower.SetColor(RGB(0, 120, 215));
  Follower.SetBounds(0, 0, W->Width(), W->Height() + W->Top());
  Follower.Show();
  TPoint Last{-1, -1};
  TyWallClock::time_point Painted;
  int Paints = 0;
  const Integer Filter = AddMouseFilter([&](UINT Msg, TPoint Screen, HWND) {
    if (Msg != WM_MOUSEMOVE) return false;
    Last = Screen;
    Follower.SetBounds(Screen.X - 20, Screen.Y - 10, Follower.Width(), Follower.Height());
    Follower.Repaint();
    Painted = TyWallClock::now();
    ++Paints;
    return false;
  });
  std::vector<double> Latency;
  for (auto _ : State) {
    for (const TPoint P : Moves) {
      const int Before = Paints;
      const auto T0 = TyWallClock::now();
      In.MoveTo(static_cast<int16_t>(P.X), static_cast<int16_t>(P.Y));
      RunUntil([&] { return Last == P; });
      if (Paints != Before) Latency.push_back(std::chrono::duration<double, std::milli>(Painted - T0).count());
    }
  }
  RemoveMouseFilter(Filter);
  State.counters["p99_ms"] = P99(Latency);
  State.counters["repaints"] = static_cast<double>(Latency.size());
}
BENCHMARK(BM_PlainWindowFollowsPointer)->Iterations(2)->Unit(benchmark::kMillisecond);

// The outer box's gap between boxes 4 and 5, and the host bounds after
// the splitter moved it by +20 and back.
TDockSite* MainGap() { return Outer()->Elbow->getDockHostWrappers()->getDockHostWrappers(10)->getDockHost()->Panel(); }

std::vector<TRect> HostBounds() {
  std::vector<TRect> B;
  auto Ws = Outer()->Elbow->getDockHostWrappers();
  for (Integer I = 0; I < Ws->getCount(); ++I) {
    TyDockHost* H = Ws->getDockHostWrappers(I)->getDockHost();
    B.push_back(TRect{H->Left(), H->Top(), H->Left() + H->Width(), H->Top() + H->Height()});
  }
  return B;
}

uint64_t Clock() {
  static uint64_t C = 100000000;
  return C += 1000;
}

void PressAndMove(Integer Shift) {
  InjectMouse(MainGap(), 0, 1, TPoint{100, 2}, Clock());
  InjectMouse(MainGap(), 2, 1, TPoint{100, 2 + Shift}, Clock());
}

void BM_SplitterRelease(benchmark::State& State) {
  EnsureLayout();
  Integer Shift = 20;
  for (auto _ : State) {
    State.PauseTiming();
    PressAndMove(Shift);
    State.ResumeTiming();
    const auto T0 = TyWallClock::now();
    InjectMouse(MainGap(), 1, 1, TPoint{100, 2 + Shift}, Clock());
    ProcessMessages();
    Main()->Update();
    State.SetIterationTime(std::chrono::duration<double>(TyWallClock::now() - T0).count());
    Shift = -Shift;
  }
}
BENCHMARK(BM_SplitterRelease)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SplitterHostBoundsDirectly(benchmark::State& State) {
  EnsureLayout();
  // The two sets of bounds, as the splitter leaves them.
  std::vector<TRect> Bounds[2];
  for (int K = 0; K < 2; ++K) {
    PressAndMove(K == 0 ? 20 : -20);
    InjectMouse(MainGap(), 1, 1, TPoint{100, 2 + (K == 0 ? 20 : -20)}, Clock());
    ProcessMessages();
    Bounds[K] = HostBounds();
  }
  int K = 0;
  for (auto _ : State) {
    auto Ws = Outer()->Elbow->getDockHostWrappers();
    const auto T0 = TyWallClock::now();
    for (Integer I = 0; I < Ws->getCount(); ++I) {
      const TRect& B = Bounds[K][static_cast<size_t>(I)];
      Ws->getDockHostWrappers(I)->SetBounds(B.Left, B.Top, B.Right - B.Left, B.Bottom - B.Top);
    }
    ProcessMessages();
    Main()->Update();
    State.SetIterationTime(std::chrono::duration<double>(TyWallClock::now() - T0).count());
    K = 1 - K;
  }
}
BENCHMARK(BM_SplitterHostBoundsDirectly)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RestartReadingTheLayout(benchmark::State& State) {
  const Ref<IXMLDOMDocument2> D = LayoutDocument();
  for (auto _ : State) {
    State.PauseTiming();
    FreshRegistry();
    State.ResumeTiming();
    const auto T0 = TyWallClock::now();
    R().Read(D->Get_documentElement()->Get_firstChild());
    if (!WaitPainted()) {
      State.SkipWithError("the layout did not show");
      break;
    }
    State.SetIterationTime(std::chrono::duration<double>(TyWallClock::now() - T0).count());
  }
  State.counters["windows"] = Boxes * PerBox;
}
BENCHMARK(BM_RestartReadingTheLayout)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RestartByDockWindowCalls(benchmark::State& State) {
  LayoutDocument();
  for (auto _ : State) {
    State.PauseTiming();
    FreshRegistry();
    State.ResumeTiming();
    const auto T0 = TyWallClock::now();
    BuildByDockWindow();
    if (!WaitPainted()) {
      State.SkipWithError("the layout did not show");
      break;
    }
    State.SetIterationTime(std::chrono::duration<double>(TyWallClock::now() - T0).count());
  }
  State.counters["windows"] = Boxes * PerBox;
}
BENCHMARK(BM_RestartByDockWindowCalls)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_DockingBench"); }
