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
//
// BM_CaretMovesAtTheEnd: a document in the program's layout, its Outline
// window docked there shown (first arg 1) or hidden (first arg 0, the
// reference), the sync thread running either way; the second arg is the
// document's shape (ShapePath): 0 the text store's document above, 1 the
// mixed 100 MiB XML, 2 the DTD-bound one and 3 the JSON of
// Bench/scripts/make-documents.py, 4 an XML bound to its XML Schema. Once
// the Outline told its verdict on the first pass (the page's first pass
// without it), Ctrl+End and Up twice (into the last record: its end tag's
// line, or the last line of a record on one line), then at once 40 caret
// moves Up and Down in turn between that line and the one above it, one
// due every 150 ms, each one's latency from the moment it was due to its
// pixels (as above, plus the time the main thread held it back). The
// caret's node has every record before it as a sibling. Every move makes
// the sync thread ask the main thread for the caret's XML address (or
// JSON place) and select that node in the Outline after 50 ms of quiet;
// the first of them on the fresh document meets every block of lines above
// the caret uncounted: a key that falls on such a step waits for it. A
// round with the Outline counts only when the Outline holds its tree and a
// selected node at the end. Counters p50, p99 and max in milliseconds of
// the 43 keys (Ctrl+End and the two Ups among them). Aim: p99 within 16 ms
// with the Outline shown.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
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
#include "BenchWindowDocuments.h"
#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/SyncManager_y.h"
#include "ToolWindows/Inspectors/OutlineToolWindow_y.h"
#include "ToolWindows/Inspectors/XPathToolWindow_y.h"
#include "XMLProcessor/JavaBridge_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/ViewPages_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

using namespace BenchKeyLatency;
using TyInspectorsClock = std::chrono::steady_clock;

// The run's temporary folder once made (removed with what it holds when
// the run ends).
std::string& InspectorsBenchFolder() {
  static std::string Folder;
  return Folder;
}

std::string InspectorsBenchPath() {
  static const std::string Path = [] {
    char Template[] = "/var/tmp/tavrix-inspectors-bench-XXXXXX";
    const char* F = mkdtemp(Template);
    if (F) InspectorsBenchFolder() = F;
    const std::string P = std::string(F ? F : "/var/tmp") + "/big.xml";
    std::ofstream Big(P, std::ios::binary | std::ios::trunc);
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) { Big << Chunk; });
    return P;
  }();
  return Path;
}

// The documents of the caret moves, by the benchmark's second arg: 0 the
// text store's (above), 1 the mixed XML, 2 the DTD-bound XML and 3 the JSON
// of Bench/scripts/make-documents.py (100 MiB, from the folder
// TAVRIX_BENCH_DOCS names, else written by the script into the temporary
// folder once), 4 an XML bound to its XML Schema by xml-model (2,000,000
// entries under the root, 100 MB, written here).
std::string ShapePath(int64_t Shape) {
  static const std::string Folder = [] {
    const std::string Big = InspectorsBenchPath();
    return Big.substr(0, Big.rfind('/'));
  }();
  if (Shape == 0) return InspectorsBenchPath();
  if (Shape == 4) {
    static const std::string Bound = [] {
      const std::string P = Folder + "/bound.xml";
      BenchWindowDocuments::WriteSchemaBound(Folder + "/bound.xsd", P, 2000000, 0);
      return P;
    }();
    return Bound;
  }
  static const std::string Made = [] {
    if (const char* D = std::getenv("TAVRIX_BENCH_DOCS")) return std::string(D);
    const std::string Command =
        "python3 '" TAVRIX_SOURCE_DIR "/Bench/scripts/make-documents.py' '" + Folder + "' 100 >/dev/null";
    return std::system(Command.c_str()) == 0 ? Folder : std::string();
  }();
  const char* Name = Shape == 1 ? "/doc-100M.xml" : Shape == 2 ? "/dtd-100M.xml" : "/doc-100M.json";
  return Made.empty() ? std::string() : Made + Name;
}

template <class T>
std::shared_ptr<T> ShowToolWindow(Integer Left, Integer Top, Integer Width, Integer Height) {
  std::shared_ptr<T> W = MakeManagedWindow<T>();
  W->SetBounds(Left, Top, Width, Height);
  W->ShowFloating();
  return W;
}

// The program's main window, made once for every benchmark of the run with
// the layout's default tool windows docked, at the given size; without
// Docked its tool windows are hidden (the editor group alone).
TyMainToolWindow* BenchMain(Integer Width, Integer Height, bool Docked) {
  static TyMainToolWindow* const Main = BenchMainWindow::Show(40, 30, Width, Height, false, true);
  if (!Main) return nullptr;
  Main->SetBounds(40, 30, Width, Height);
  if (!Docked) {
    CyWindowManagerWindows& R = WindowManagerWindows();
    if (const TyManagedFormRef Form = R.getMainWindow()) BenchMainWindow::HideToolWindows(R, R.getWindowID(Form.get()));
  }
  ProcessGuiEvents();
  return Main;
}

// The bench document opened as the active page with its editor focused;
// nil (the round skipped with an error) when it did not open.
Ref<IxFile> OpenBenchPage(benchmark::State& State, TyMainToolWindow* Main, int64_t Shape = 0) {
  const std::string Path = ShapePath(Shape);
  const String URL = UTF8ToChar("file://" + Path);
  const Ref<IxFiles> Files = FilesInstance();
  String Error;
  if (!Main || Path.empty() || !Files || !Files->OpenURL(URL, Error, nullptr) || !Files->getActive()->getEditor()) {
    State.SkipWithError("the document did not open");
    return nullptr;
  }
  Files->getActive()->getEditor()->SetFocus();
  return Files->getActive();
}

// The latencies of one round's events (BenchKeyLatency::Latency), and the
// events that had no effect on the screen.
struct TyEventTimes {
  TyEventTimes(TxEditor& E_, BenchDisplay::TyFakeInput& In_, xcb_window_t Window_) : E(E_), In(In_), Window(Window_) {}
  TxEditor& E;
  BenchDisplay::TyFakeInput& In;
  xcb_window_t Window;
  std::vector<double> Times;
  int Missed = 0;
  template <class FSend>
  void Send(FSend F) {
    const double Ms = Latency(E, In, Window, F);
    Ms < 0 ? ++Missed : (Times.push_back(Ms), 0);
  }
  void Press(uint8_t Code) {
    Send([&] {
      In.Key(Code, true);
      In.Key(Code, false);
    });
  }
  // The percentiles as counters; false (the round skipped with an error)
  // unless all Expected events changed the screen.
  bool Report(benchmark::State& State, size_t Expected, bool P95) {
    if (!Times.empty()) {
      State.counters["p50_ms"] = Percentile(Times, 0.50);
      if (P95) State.counters["p95_ms"] = Percentile(Times, 0.95);
      State.counters["p99_ms"] = Percentile(Times, 0.99);
      State.counters["max_ms"] = *std::max_element(Times.begin(), Times.end());
    }
    State.counters["missed"] = Missed;
    const bool Ok = Missed == 0 && Times.size() == Expected;
    if (!Ok) State.SkipWithError("an event had no effect on the screen");
    return Ok;
  }
};

void BM_KeysWithInspectorWindows(benchmark::State& State) {
  // Its pages are synchronised as in the program.
  TyMainToolWindow* const Main = BenchMain(620, 520, false);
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
    const Ref<IxFile> Page = OpenBenchPage(State, Main);
    if (!Page) break;
    TxEditor& E = *Page->getEditor();
    const auto Window = static_cast<xcb_window_t>(NativeWindowId(Main->Handle()));
    const auto Limit = TyInspectorsClock::now() + std::chrono::seconds(20);
    // Painted, and its page the synchronised one.
    while (!PaintedOnServer(In.Grab(Window)) || SyncManager30Instance()->getEditor() != &E) {
      if (TyInspectorsClock::now() > Limit) break;
      ProcessGuiEvents();
    }
    In.MoveTo(300, 250);
    ProcessGuiEvents();
    TyEventTimes T{E, In, Window};
    State.ResumeTiming();
    In.Key(Ctrl, true);
    T.Press(End);
    In.Key(Ctrl, false);
    for (int I = 0; I < 200; ++I) T.Press(Letters[static_cast<size_t>(I) % Letters.size()]);
    T.Press(Enter);
    for (int I = 0; I < 20; ++I) T.Press(Back);
    for (int I = 0; I < 50; ++I)
      T.Send([&] {
        In.Button(4, true);
        In.Button(4, false);
      });
    T.Press(PgUp);
    T.Press(PgDn);
    State.PauseTiming();
    const bool Failed = !T.Report(State, 274, true);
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

// The Outline window's outline that holds a tree (the page of the one
// document open), else its current page's; nil without a page.
TyXMLOutline* ShownOutline(TyOutlineToolWindow* W) {
  if (!W || !W->XMLOutlineStack) return nullptr;
  for (Integer I = 0; I < W->XMLOutlineStack->getCount(); ++I)
    if (const Ref<IyXMLOutlineWrapper> Page = W->XMLOutlineStack->getXMLOutlineWrapper(I))
      if (Page->getXMLOutline() && Page->getXMLOutline()->getXMLDOMDocument()) return Page->getXMLOutline();
  const Ref<IyXMLOutlineWrapper> Page = W->XMLOutlineStack->getCurrentXMLOutlineWrapper();
  return Page ? Page->getXMLOutline() : nullptr;
}

// Serves the program's events until Done or Limit, looking every
// millisecond (a wait on the loop alone may sleep past both).
template <class FDone>
bool PollUntil(TyInspectorsClock::time_point Limit, FDone Done) {
  while (!Done()) {
    if (TyInspectorsClock::now() > Limit) return false;
    ProcessGuiEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The verdict on the current page's quality bar in the Outline window:
// empty while a pass runs.
String Bar(TyOutlineToolWindow* W) {
  if (!W || !W->XMLOutlineStack) return String();
  const Ref<IyXMLOutlineWrapper> Page = W->XMLOutlineStack->getCurrentXMLOutlineWrapper();
  TxQualityBar* B = Page ? Page->getQualityBar() : nullptr;
  return B && B->getSeverity() != TxQualityBarSeverity::sevWaiting ? B->getText() : String();
}

// The window ID of the Outline window docked in the tree below ID; nil
// when there is none.
Ref<IyWindowManagerWindowID> DockedOutline(CyWindowManagerWindows& R, const Ref<IyWindowManagerWindowID>& ID) {
  TyManagedFormRef Form;
  try {
    Form = R.getWindows(ID);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!Form) return nullptr;
  if (dynamic_cast<TyOutlineToolWindow*>(AsWindow(Form))) return ID;
  for (const Ref<IyWindowManagerWindowID>& Child : Form->getChildWindowIDs())
    if (Ref<IyWindowManagerWindowID> Found = DockedOutline(R, Child)) return Found;
  return nullptr;
}

void BM_CaretMovesAtTheEnd(benchmark::State& State) {
  TyMainToolWindow* const Main = BenchMain(1000, 700, true);
  BenchDisplay::TyFakeInput In;
  const uint8_t Ctrl = In.Code(0xFFE3), End = In.Code(0xFF57), Down = In.Code(0xFF54), Up = In.Code(0xFF52);
  for (auto _ : State) {
    State.PauseTiming();
    CyWindowManagerWindows& R = WindowManagerWindows();
    const TyManagedFormRef MainForm = R.getMainWindow();
    // Found once, while the layout shows it: a hidden window is made again
    // by its ID when shown.
    static const Ref<IyWindowManagerWindowID> OutlineID =
        MainForm ? DockedOutline(R, R.getWindowID(MainForm.get())) : nullptr;
    if (!OutlineID) {
      State.SkipWithError("the layout docks no Outline window");
      break;
    }
    if (State.range(0)) R.Show(OutlineID, false);
    else R.Hide(OutlineID);
    ProcessGuiEvents();
    TyOutlineToolWindow* const Outline =
        State.range(0) ? dynamic_cast<TyOutlineToolWindow*>(AsWindow(R.getWindows(OutlineID))) : nullptr;
    const Ref<IxFile> Page = OpenBenchPage(State, Main, State.range(1));
    if (!Page) break;
    TxEditor& E = *Page->getEditor();
    const auto Window = static_cast<xcb_window_t>(NativeWindowId(Main->Handle()));
    const auto Now = [] { return TyInspectorsClock::now(); };
    // The Outline's first verdict told (without it: the page's first pass).
    bool Ready = PollUntil(Now() + std::chrono::seconds(180), [&] {
      // The first pass told its verdict on the Outline's bar.
      if (Outline) return !Bar(Outline).empty();
      const TySyncThread* Sync = SyncManagerInstance()->getSyncThread();
      return Sync && Sync->getPassCount() >= 1;
    });
    In.MoveTo(300, 250);
    // The keys go to the editor, which the Outline follows (a focused
    // Outline leads instead).
    E.SetFocus();
    PollUntil(Now() + std::chrono::seconds(5), [&] {
      TyXMLOutline* O = ShownOutline(Outline);
      return E.Focused() && (!O || !O->Focused());
    });
    TyEventTimes T{E, In, Window};
    In.Key(Ctrl, true);
    T.Press(End);
    In.Key(Ctrl, false);
    // Into the last entry (its end tag's line, below the root's end tag and
    // the empty last line): the caret's node has every entry before it as
    // a sibling.
    T.Press(Up);
    T.Press(Up);
    // The moves follow at once: the first answer at the end of the fresh
    // document (every block above the caret counted once) falls among them.
    State.ResumeTiming();
    const auto Start = Now() + std::chrono::milliseconds(150);
    for (int K = 0; K < 40; ++K) {
      const auto Due = Start + K * std::chrono::milliseconds(150);
      PollUntil(Due, [&] { return Now() >= Due; });
      // A key due while the main thread was held is sent late: its wait
      // counts, from the moment it was due.
      const double Late = std::chrono::duration<double, std::milli>(Now() - Due).count();
      const size_t Before = T.Times.size();
      T.Press(K % 2 == 0 ? Up : Down);
      if (T.Times.size() > Before) T.Times.back() += Late;
    }
    State.PauseTiming();
    // The Outline held its tree and followed the caret.
    if (Outline) {
      TyXMLOutline* O = ShownOutline(Outline);
      Ready = Ready && O && O->getXMLDOMDocument() && O->getSelectedXMLDOMNode();
    }
    if (!Ready) State.SkipWithError(Outline ? "the Outline never followed the caret" : "the page was never shown");
    const bool Failed = !Ready || !T.Report(State, 43, false);
    Page->CloseWithoutAsking();
    R.Hide(OutlineID);
    ProcessGuiEvents();
    ReleaseDroppedDocuments();
    if (Failed) break;
    State.ResumeTiming();
  }
}
BENCHMARK(BM_CaretMovesAtTheEnd)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The program runs its view synchronisation with the Java host started
  // (the outline's document and the XPath evaluation are Java processors);
  // without it the views would only tell that Java is not running.
  StartBenchJavaHost("4g", &RegisterJavaBridge);
  const int Result = BenchDisplay::Run(argc, argv, "bench_InspectorWindowsBench");
  std::error_code Ignored;
  if (!InspectorsBenchFolder().empty()) std::filesystem::remove_all(InspectorsBenchFolder(), Ignored);
  return Result;
}
