// Confirming the editor preferences with 50 open documents, on a real
// display (an Xvfb of its own, Qt's xcb platform).
//
// - Ours: what OK in the editor preferences runs
//   (`TxFiles::ApplyEditorOptions`): the margin and text options stored and
//   pushed to every document through its command object, then, with the
//   views' synchronisation stopped and restarted, every element navigator
//   and error bar shown or hidden; to the end of the processing it causes.
// - Reference: the same options set on the 50 editors directly (margin,
//   text options, navigator and error bar of each page), to the end of the
//   processing that causes.
// Both sides work on the same 50 open pages (10 KB each, the generated
// shapes in turn, opened once) and switch between the same two option sets
// from iteration to iteration, so that every push changes every editor.
// No fresh memory on either side: the pages are reused. Real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "App/Commands/Files_y.h"
#include "BenchDisplay.h"
#include "BenchDocumentFiles.h"
#include "BenchInputs.h"
#include "BenchMain.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/EventLoop_y.h"
#include "ToolWindows/TestFiles.h"
#include "Workbench/WindowManager_y.h"
#include "XMLViews/XMLElementNavigator_y.h"
#include "XMLViews/XMLErrorBar_y.h"

namespace {

using BenchDisplay::Exposed;
using BenchDisplay::RunUntil;

constexpr int PreferencesFileCount = 50;
constexpr size_t PreferencesFileSize = 10 << 10;

// The two option sets the rounds switch between: everything on, and the
// state after every box of the dialog was cleared.
struct TyEditorOptionSet {
  TxMarginOptions Margin;
  TxTextOptions Text;
};
constexpr TyEditorOptionSet OptionSets[2] = {{0x07, 0x77}, {0x00, 0x04}};

struct TyPreferencesSetup {
  Ref<TxFiles> Files;
  std::shared_ptr<TyEditorToolWindow> Window;
  std::unique_ptr<TyBenchDocumentFiles> Documents;
  TyPreferencesSetup() {
    static const Ref<twtest::TyLogSyncManager> Sync = New<twtest::TyLogSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 800, 600);
    Window->Show();
    RunUntil([&] { return Exposed(Window.get()); });
    Documents = std::make_unique<TyBenchDocumentFiles>("preferences", PreferencesFileCount, PreferencesFileSize);
    Files->OpenURLs(Documents->URLs);
    SettleGui();
  }
  bool Ready() { return Files->getCount() == PreferencesFileCount; }
};

TyPreferencesSetup& Setup() {
  static TyPreferencesSetup* S = new TyPreferencesSetup();
  return *S;
}

void BM_EditorPreferencesConfirmed(benchmark::State& State) {
  TyPreferencesSetup& S = Setup();
  if (!S.Ready()) State.SkipWithError("not all opened");
  int Round = 0;
  for (auto _ : State) {
    const TyEditorOptionSet& O = OptionSets[Round++ % 2];
    S.Files->ApplyEditorOptions(O.Margin, O.Text);
    SettleGui();
  }
  if (S.Files->getFiles(1)->getEditor()->getMarginOptions() != OptionSets[(Round - 1) % 2].Margin)
    State.SkipWithError("the options did not arrive");
}

void BM_EditorsSetDirectly(benchmark::State& State) {
  TyPreferencesSetup& S = Setup();
  if (!S.Ready()) State.SkipWithError("not all opened");
  int Round = 0;
  for (auto _ : State) {
    const TyEditorOptionSet& O = OptionSets[Round++ % 2];
    const bool Navigator = (O.Text & TextOptionBit(TxTextOption::toXMLElementNavigatorVisible)) != 0;
    const bool ErrorBar = (O.Text & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0;
    TyEditorToolWindow& W = *S.Window;
    for (Integer I = 0; I < W.PageControlW->getPageCount(); ++I) {
      TPageW* Page = W.PageControlW->getPages(I);
      TxEditor* Editor = W.getEditorOnPage(Page);
      Editor->setMarginOptions(O.Margin);
      Editor->setTextOptions(O.Text);
      W.getXMLElementNavigatorOnPage(Page)->SetVisible(Navigator && Editor->getFiletypeID() == idXML);
      W.getXMLErrorBarOnPage(Page)->SetVisible(ErrorBar && Editor->getCanAutomaticValidate());
    }
    SettleGui();
  }
}

BENCHMARK(BM_EditorPreferencesConfirmed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_EditorsSetDirectly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_PreferencesBench"); }
