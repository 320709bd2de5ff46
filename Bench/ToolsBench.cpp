// The "validate folder" tool beside the validator called on the same files:
// a folder of 200 documents of 50 KB (the six shapes of BenchInputs in
// turn), validated by CyValidateFolderURLTool (folder listing, each file
// opened through the redirector, validated, success rows made, the cluster
// shown in a real error tree view of a registered Errors tool window)
// beside a loop that opens each of the same files through the redirector
// and validates it with CyXMLValidator into one cluster. Aim: within 1.2
// times. Both sides read the files afresh through the redirector in every
// round and build a fresh cluster; the tool's run also closes the tree of
// the previous round, as it does for the user. Processor time of the
// measuring thread, both sides timed in turn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "BenchInputs.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "GuiBenchMain.h"
#include "Sync/ToolHosts_y.h"
#include "Sync/Tools_y.h"
#include "Sync/XMLValidator_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

namespace {

constexpr int ToolsBenchFiles = 200;
constexpr size_t ToolsBenchSize = 50 * 1024;

class TyToolsBenchPage final : public IyToolsPage {
 public:
  String getCaption() override { return {}; }
  void setCaption(StringView) override {}
  bool getTabVisible() override { return true; }
  void setTabVisible(bool) override {}
};

class TyToolsBenchPages final : public IyToolsPageControl {
 public:
  IyToolsPage* getActivePage() override { return nullptr; }
  void setActivePage(IyToolsPage*) override {}
  bool getTabsVisible() override { return false; }
  void setTabsVisible(bool) override {}
  void SetFocus() override {}
};

// An Errors tool window with a real tree on an offscreen form.
class TyToolsBenchErrors final : public IyErrorsToolWindow {
 public:
  TyToolsBenchErrors() {
    Form.SetBounds(0, 0, 900, 600);
    Tree = new TyXMLErrorTreeView(&Form);
    Tree->Construct();
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 900, 600);
    Form.HandleNeeded();
    setErrorsToolWindow(this);
  }
  ~TyToolsBenchErrors() override { setErrorsToolWindow(nullptr); }
  TGUID getWindowID() override { return {}; }
  bool getVisible() override { return true; }
  bool getIsRunning() override { return false; }
  void setIsRunning(bool) override {}
  IyToolsPageControl* getPageControlW() override { return &Pages; }
  IyToolsPage* getPage0XMLErrorTreeView() override { return &Page; }
  IyToolsPage* getPage1XMLErrorEditor() override { return &Page; }
  TyXMLErrorTreeView* getXMLErrorTreeView() override { return Tree; }
  TxEditor* getXMLErrorEditor() override { return nullptr; }

  TForm Form{nullptr};
  TyXMLErrorTreeView* Tree = nullptr;
  TyToolsBenchPage Page;
  TyToolsBenchPages Pages;
};

struct TyToolsBenchFolder {
  std::filesystem::path Folder;
  std::vector<Ref<IyURL>> Files;
  TyToolsBenchFolder() {
    Folder = std::filesystem::temp_directory_path() / ("tavrix-tools-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    for (int I = 0; I < ToolsBenchFiles; ++I) {
      const std::string Name = "doc" + std::to_string(1000 + I) + ".xml";
      std::ofstream(Folder / Name, std::ios::binary) << BenchInputs::MakeDocument(I % 6, ToolsBenchSize);
      Files.push_back(New<CyURL>(UTF8ToCharStrict("file://" + (Folder / Name).string())));
    }
  }
  ~TyToolsBenchFolder() { std::filesystem::remove_all(Folder); }
  Ref<IyURL> FolderURL() const { return New<CyURL>(UTF8ToCharStrict("file://" + Folder.string() + "/")); }
};

void BM_ValidateFolderTool_over_Validator(benchmark::State& State) {
  static TyToolsBenchFolder Inputs;
  TyToolsBenchErrors Errors;
  const Ref<IyTool> Tool = New<CyValidateFolderURLTool>();
  Integer OursLists = 0, ReferenceLists = 0;
  BenchInputs::TimeInTurn(
      State, "tool_over_validator", 1,
      [&] {
        Tool->Run(Inputs.FolderURL());
        OursLists = Errors.Tree->getXMLErrCluster()->getCount();
      },
      [&] {
        const Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
        CyXMLValidator Validator;
        for (const Ref<IyURL>& URL : Inputs.Files)
          Validator.Validate(RedirectorInstance()->OpenAsXMLInputData(URL), Cluster);
        ReferenceLists = Cluster->getCount();
      });
  // Every document of the folder has a list in the tool's cluster (its
  // errors or its success row); the validator alone lists only failures.
  if (OursLists != ToolsBenchFiles) State.SkipWithError("the tool did not list every document");
  State.counters["failing_documents"] = double(ReferenceLists);
}

}  // namespace

BENCHMARK(BM_ValidateFolderTool_over_Validator)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
