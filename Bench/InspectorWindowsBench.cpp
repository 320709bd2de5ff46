// Key-to-paint latency of the program's main window (made from the layout as
// the program makes it, the editor group alone docked in it) over the text
// store's 100 MB document (seeded, written to a temporary file at start) on
// a real display (an Xvfb of its own, Qt's xcb platform), with the view
// tool windows hidden (arg 0, the reference) and with the Outline,
// Attributes and XPath windows shown beside it (arg 1), both in one run
// and through the real view synchronisation (the editor group's shown page,
// the process-wide manager and its sync thread), with the Java host started
// as the program starts it.
// The scripted sequence is the document window benchmark's: at the end of
// the document, Ctrl+End, 200 typed characters, Enter, 20 Backspaces, 50
// wheel notches, Page Up, Page Down, sent through the X server with XTest.
// Each event's latency runs from sending it to the moment its effect is on
// the server: the editor's state (text, caret, scroll position) changed,
// then the main window's pixels read back from the server differ from those
// before. Counters: p50, p95, p99 and max in milliseconds. Both
// sides open the document afresh in every round (fresh memory), real time.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchJavaHost.h"
#include "BenchKeyLatency.h"
#include "BenchMain.h"
#include "BenchMainWindow.h"
#include "BenchReleases.h"
#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Sync/SyncManager30_y.h"
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "XMLProcessor/JavaBridge_y.h"

namespace {

using namespace BenchKeyLatency;
using TyInspectorsClock = std::chrono::steady_clock;

std::string InspectorsBenchPath() {
  static const std::string Path = [] {
    char Template[] = "/var/tmp/tavrix-inspectors-bench-XXXXXX";
    const char* F = mkdtemp(Template);
    const std::string P = std::string(F ? F : "/var/tmp") + "/big.xml";
    std::ofstream Big(P, std::ios::binary | std::ios::trunc);
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { Big << Chunk; });
    return P;
  }();
  return Path;
}

template <class T>
std::shared_ptr<T> ShowToolWindow(Integer Left, Integer Top, Integer Width, Integer Height) {
  std::shared_ptr<T> W = MakeManagedWindow<T>();
  W->SetBounds(Left, Top, Width, Height);
  W->ShowFloating();
  return W;
}

void BM_KeysWithInspectorWindows(benchmark::State& State) {
  const String URL = UTF8ToChar("file://" + InspectorsBenchPath());
  // Made and shown once; its pages are synchronised as in the program.
  static TyMainToolWindow* const Main = BenchMainWindow::Show(40, 30, 620, 520, false);
  BenchDisplay::TyFakeInput In;
  const uint8_t Ctrl = In.Code(0xFFE3), End = In.Code(0xFF57), Enter = In.Code(0xFF0D), Back = In.Code(0xFF08),
                PgUp = In.Code(0xFF55), PgDn = In.Code(0xFF56);
  std::vector<uint8_t> Letters;
  for (xcb_keysym_t S = 'a'; S <= 'z'; ++S) Letters.push_back(In.Code(S));
  for (auto _ : State) {
    State.PauseTiming();
    std::shared_ptr<TyToolWindow> Outline, Attributes, XPath;
    if (State.range(0)) {
      Outline = ShowToolWindow<TyOutlineToolWindow>(670, 30, 340, 250);
      Attributes = ShowToolWindow<TyAttributesToolWindow>(670, 290, 340, 130);
      XPath = ShowToolWindow<TyXPathToolWindow>(670, 430, 340, 200);
    }
    const Ref<IxFiles> Files = FilesInstance();
    String Error;
    if (!Main || !Files || !Files->OpenURL(URL, Error, nullptr) || !Files->getActive()->getEditor()) {
      State.SkipWithError("the document did not open");
      break;
    }
    const Ref<IxFile> Page = Files->getActive();
    TxEditor& E = *Page->getEditor();
    E.SetFocus();
    const auto Window = static_cast<xcb_window_t>(NativeWindowId(Main->Handle()));
    const auto Limit = TyInspectorsClock::now() + std::chrono::seconds(20);
    // Painted, and its page the synchronised one.
    while (!PaintedOnServer(In.Grab(Window)) || SyncManager30Instance()->getEditor() != &E) {
      if (TyInspectorsClock::now() > Limit) break;
      ProcessGuiEvents();
    }
    In.MoveTo(300, 250);
    ProcessGuiEvents();
    std::vector<double> Times;
    int Missed = 0;
    auto Record = [&](double Ms) { Ms < 0 ? ++Missed : (Times.push_back(Ms), 0); };
    auto Press = [&](uint8_t Code) {
      Record(Latency(E, In, Window, [&] {
        In.Key(Code, true);
        In.Key(Code, false);
      }));
    };
    State.ResumeTiming();
    In.Key(Ctrl, true);
    Press(End);
    In.Key(Ctrl, false);
    for (int I = 0; I < 200; ++I) Press(Letters[static_cast<size_t>(I) % Letters.size()]);
    Press(Enter);
    for (int I = 0; I < 20; ++I) Press(Back);
    for (int I = 0; I < 50; ++I)
      Record(Latency(E, In, Window, [&] {
        In.Button(4, true);
        In.Button(4, false);
      }));
    Press(PgUp);
    Press(PgDn);
    State.PauseTiming();
    if (!Times.empty()) {
      State.counters["p50_ms"] = Percentile(Times, 0.50);
      State.counters["p95_ms"] = Percentile(Times, 0.95);
      State.counters["p99_ms"] = Percentile(Times, 0.99);
      State.counters["max_ms"] = *std::max_element(Times.begin(), Times.end());
    }
    State.counters["missed"] = Missed;
    const bool Failed = Missed > 0 || Times.size() != 274;
    if (Failed) State.SkipWithError("an event had no effect on the screen");
    Page->CloseWithoutAsking();
    XPath = Attributes = Outline = nullptr;
    ProcessGuiEvents();
    ReleaseDroppedDocuments();
    // A skipped round ends here: the library refuses a resumed timer after
    // an error.
    if (Failed) break;
    State.ResumeTiming();
  }
}
BENCHMARK(BM_KeysWithInspectorWindows)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The program runs its view synchronisation with the Java host started
  // (the outline's document and the XPath evaluation are Java processors);
  // without it the views would only tell that Java is not running.
  StartBenchJavaHost("4g", &RegisterJavaBridge);
  return BenchDisplay::Run(argc, argv, "bench_InspectorWindowsBench");
}
