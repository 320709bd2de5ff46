// The program's main window on a real display (an Xvfb of its own, Qt's
// xcb platform), made from the layout as the program makes it with the
// editor group alone shown (Bench/BenchMainWindow.h; the synchronisation
// managers only log), over the text store's 100 MB document and the 100 KB
// document cut from its start (Bench/BenchWindowDocuments.h):
// - menus: Alt and a menu's access letter sent through the X server
//   (XTest), each of the fourteen menus of the menu bar in turn, four times
//   per round; each press is timed from sending the keys to the moment the
//   pixels of the new top-level window (the menu's popup) read back from
//   the server (xcb_get_image) are the menu's finished picture, taken once
//   per menu and document state beforehand (the same menu opened and left
//   until two grabs 30 ms apart agree). A thread of the bench sends the
//   keys and reads the server on a connection of its own, so that nothing
//   of the bench runs in the program's loop while the menu opens. The menu
//   is closed and the loop left idle for 30 ms between presses, with the
//   timer stopped. Arg 0: no document open (the reference); arg 1: the
//   100 KB document open; arg 2: the 100 MB one. Counters: p50, p99 and
//   max in milliseconds; "unseen" counts presses whose menu did not reach
//   the server within two seconds. Real time; memory: every press makes its
//   popup anew on both sides.
// - idle update: one update of every action of the main window
//   (UpdateActionsOnIdle, what the loop runs each time it goes idle), timed
//   in turn with the 100 MB document's page in front and with the 100 KB
//   document's page in front (both documents open, the page brought to the
//   front with the timer stopped); 20 updates per side per iteration, real
//   time (an update may wait for the X server or the disk). Counters: the
//   time of one update on each side and their ratio (100 MB / 100 KB), the
//   median over the iterations of the round. Both sides in the same warm
//   memory.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchKeyLatency.h"
#include "BenchMain.h"
#include "BenchMainWindow.h"
#include "BenchWindowDocuments.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "TextBuffer/TextList_xT.h"

namespace {

using namespace BenchWindowDocuments;
using BenchKeyLatency::Percentile;
using TyWallClock = std::chrono::steady_clock;

TyMainToolWindow* MenusBenchMain() {
  static TyMainToolWindow* const Main = BenchMainWindow::Show(40, 30, 720, 520, true);
  return Main;
}

// The access letters of the menu bar's fourteen menus, in their order.
constexpr char MenuLetters[] = "feivxrclpjtwnh";

void CloseOpenMenus() {
  while (!TCustomActionPopupMenu::OpenMenus().empty()) TCustomActionPopupMenu::OpenMenus().back()->CloseMenu();
}

// Runs the loop for the given time as the program's loop runs between two
// keys: waiting, and idle (every action's update) when it waits.
void Settle(std::chrono::milliseconds Time) {
  bool Over = false;
  const UINT Timer = SetTimer(nullptr, 0, static_cast<UINT>(Time.count()), [&](UINT) { Over = true; });
  RunLoopUntil([&] { return Over; });
  KillTimer(nullptr, Timer);
}

// One press of Alt and a letter: from sending the keys until Done answers
// true for the pixels of the new top-level window (the menu's popup) read
// back from the server. A thread of the bench sends the keys and watches
// the server on a connection of its own, so nothing of the bench runs in
// the program's loop while the menu opens; once Done holds it hands the
// closing of the menu to the main thread's dispatcher. Answers the time in
// milliseconds, -1 when Done did not hold within two seconds; the menu is
// closed and the loop has left it on return.
template <class FDone>
double PressForMenu(char Letter, FDone Done) {
  std::atomic<bool> Finished{false};
  double Ms = -1;
  std::thread Watch([&] {
    BenchDisplay::TyFakeInput In;
    const uint8_t Alt = In.Code(0xFFE9), Key = In.Code(static_cast<xcb_keysym_t>(Letter | 0x20));
    const std::vector<xcb_window_t> Before = In.ViewableTopLevels();
    const auto T0 = TyWallClock::now();
    In.Key(Alt, true);
    In.Key(Key, true);
    In.Key(Key, false);
    In.Key(Alt, false);
    while (TyWallClock::now() - T0 < std::chrono::seconds(2)) {
      xcb_window_t Menu = 0;
      for (const xcb_window_t W : In.ViewableTopLevels())
        if (std::find(Before.begin(), Before.end(), W) == Before.end()) Menu = W;
      if (Menu && Done(In.Grab(Menu))) {
        Ms = std::chrono::duration<double, std::milli>(TyWallClock::now() - T0).count();
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    PostToMainThread(CloseOpenMenus);
    Finished = true;
  });
  BenchDisplay::RunUntil([&] { return Finished.load(); });
  Watch.join();
  CloseOpenMenus();
  BenchDisplay::RunUntil([] { return !MenuLoopActive; });
  return Ms;
}

// The finished picture of a menu in the round's document state: the grab
// that stays the same for 30 ms, at the menu's second opening. Taken anew
// in every round: the File menu lists the recent files, whose order the
// other states' rounds change.
using TyMenuPictures = std::map<char, std::vector<uint8_t>>;
const std::vector<uint8_t>& MenuPicture(TyMenuPictures& Pictures, char Letter) {
  std::vector<uint8_t>& P = Pictures[Letter];
  if (!P.empty()) return P;
  // A menu whose items are made as it first opens shows them from the
  // next opening on: the first opening is not the picture.
  PressForMenu(Letter, [](const std::vector<uint8_t>& G) { return !G.empty(); });
  std::vector<uint8_t> Last;
  auto Since = TyWallClock::now();
  PressForMenu(Letter, [&](const std::vector<uint8_t>& G) {
    if (G.empty() || G != Last) {
      Last = G;
      Since = TyWallClock::now();
      return false;
    }
    return TyWallClock::now() - Since > std::chrono::milliseconds(30);
  });
  P = Last;
  return P;
}

// Opens exactly the documents the state asks for; false when one did not
// open.
bool MenusBenchState(int Documents, BenchDisplay::TyFakeInput& In) {
  const Ref<IxFiles> Files = FilesInstance();
  if (!MenusBenchMain() || !Files) return false;
  Write();
  if (Documents != 2) CloseIfOpen(URL("big.xml"));
  if (Documents != 1) CloseIfOpen(URL("small.xml"));
  if (Documents == 0) {
    MenusBenchMain()->SetFocus();
    ProcessGuiEvents();
    return Files->getCount() == 0;
  }
  return static_cast<bool>(OpenAndPaint(MenusBenchMain(), URL(Documents == 2 ? "big.xml" : "small.xml"), In));
}

// Arg: 0 no document, 1 the 100 KB document, 2 the 100 MB one.
void BM_AltLetterToPaintedMenu(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  const int Documents = static_cast<int>(State.range(0));
  if (!MenusBenchState(Documents, In)) {
    State.SkipWithError("the documents did not open");
    return;
  }
  // The pointer away from the window: no item is hot.
  In.MoveTo(1010, 760);
  Settle(std::chrono::milliseconds(50));
  TyMenuPictures Pictures;
  for (const char* L = MenuLetters; *L; ++L) MenuPicture(Pictures, *L);
  std::vector<double> Times;
  int Unseen = 0;
  size_t Press = 0;
  for (auto _ : State) {
    const char Letter = MenuLetters[Press++ % (sizeof MenuLetters - 1)];
    const std::vector<uint8_t>& Picture = MenuPicture(Pictures, Letter);
    const double Ms = PressForMenu(Letter, [&](const std::vector<uint8_t>& G) { return G == Picture; });
    if (Ms < 0) {
      std::fprintf(stderr, "the menu of Alt+%c did not reach the server\n", Letter);
      ++Unseen;
      State.SetIterationTime(2.0);
    } else {
      Times.push_back(Ms);
      State.SetIterationTime(Ms / 1000);
    }
    Settle(std::chrono::milliseconds(30));
  }
  if (!Times.empty()) {
    State.counters["p50_ms"] = Percentile(Times, 0.50);
    State.counters["p99_ms"] = Percentile(Times, 0.99);
    State.counters["max_ms"] = *std::max_element(Times.begin(), Times.end());
  }
  State.counters["unseen"] = Unseen;
}
BENCHMARK(BM_AltLetterToPaintedMenu)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(56)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One idle update of every action, the 100 MB document's page in front
// beside the 100 KB document's.
void BM_IdleUpdateOfAllActions(benchmark::State& State) {
  BenchDisplay::TyFakeInput In;
  Write();
  const Ref<IyURL> Big = URL("big.xml"), Small = URL("small.xml");
  if (!OpenAndPaint(MenusBenchMain(), Big, In) || !OpenAndPaint(MenusBenchMain(), Small, In)) {
    State.SkipWithError("the documents did not open");
    return;
  }
  constexpr int Calls = 20;
  // Brings the document's page to the front; false when the active
  // document is not the one asked for.
  auto Front = [&](const Ref<IyURL>& Document, bool Large) {
    String Error;
    FilesInstance()->OpenURL(Document->getToStr(), Error, nullptr);
    Settle(std::chrono::milliseconds(20));
    TxEditor* E = FilesInstance()->getActive()->getEditor();
    return E && (E->getMarkupDocument()->getTextList()->getCount() > 1000000) == Large;
  };
  // One side: the page brought to the front with the timer stopped, then
  // the updates timed; -1 (the timer left stopped) when the page did not
  // come to the front.
  auto Side = [&](const Ref<IyURL>& Document, bool Large) {
    State.PauseTiming();
    if (!Front(Document, Large)) {
      State.SkipWithError("the document's page did not come to the front");
      return -1.0;
    }
    State.ResumeTiming();
    const auto T0 = TyWallClock::now();
    for (int K = 0; K < Calls; ++K) UpdateActionsOnIdle();
    return std::chrono::duration<double, std::micro>(TyWallClock::now() - T0).count() / Calls;
  };
  std::vector<double> BigTimes, SmallTimes, Ratios;
  for (auto _ : State) {
    const double B = Side(Big, true);
    const double S = B < 0 ? -1 : Side(Small, false);
    if (S < 0) break;
    BigTimes.push_back(B);
    SmallTimes.push_back(S);
    Ratios.push_back(B / S);
  }
  State.counters["big_us"] = Percentile(BigTimes, 0.5);
  State.counters["small_us"] = Percentile(SmallTimes, 0.5);
  State.counters["big_over_small"] = Percentile(Ratios, 0.5);
}
BENCHMARK(BM_IdleUpdateOfAllActions)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_MainWindowMenusBench"); }
