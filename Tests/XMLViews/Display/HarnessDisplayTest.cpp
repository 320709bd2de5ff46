// What the display tests rely on when input goes astray or another thread
// holds descriptors open:
// - a wait whose time runs out while a loop of the program's own runs
//   inside it (a menu's, a modal form's, a dialog's, opened and never
//   closed) still comes back: it closes what kept the loop open, answers
//   false and fails the test, naming what it closed;
// - the programs the tests start (xdotool, the window manager, the X
//   server) inherit no descriptor beyond the standard three and the one
//   they are handed, so a pipe another thread has open at that moment does
//   not stay open for as long as they run.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <string>

#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Support/ProgramDriver.h"
#include "Support/TiedChild.h"

namespace {

class WaitDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    InstallMenuStyle();
    InstallActionDispatch();
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(100, 100, 300, 200);
    Manager = std::make_unique<TActionManagerW>(Form.get());
    auto A = std::make_unique<TActionW>();
    A->SetCaption(u"&Copy");
    Menu = std::make_unique<TActionPopupMenuW>(Form.get());
    Menu->ActionManagerW = Manager.get();
    Menu->AddItem(Manager->AddAction(std::move(A)));
    Form->Show();
  }
  void TearDown() override {
    Menu.reset();
    Form.reset();
    Manager.reset();
    RemoveActionDispatch();
  }

  std::unique_ptr<TyForm> Form;
  std::unique_ptr<TActionManagerW> Manager;
  std::unique_ptr<TActionPopupMenuW> Menu;
};

TEST_F(WaitDisplay, ALoopOpenAtTheDeadlineIsClosedAndTheWaitFails) {
  struct TyCase {
    const char* Loop;
    std::function<void()> Run;  // opens the loop and returns when it has ended
    const char* Closed;         // in the failure
  };
  TyForm Modal(nullptr);
  Modal.SetBounds(150, 150, 200, 100);
  QDialog Dialog;
  const TyCase Cases[] = {
      {"menu", [&] { Menu->Popup(120, 120); }, "closed the popup"},
      {"modal form", [&] { Modal.ShowModal(); }, "closed the modal form"},
      {"dialog", [&] { Dialog.exec(); }, "closed the dialog QDialog"},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Loop);
    bool Ended = false;
    SetTimer(nullptr, 0, 50, [&](UINT Id) {
      KillTimer(nullptr, Id);
      C.Run();
      Ended = true;
    });
    const auto Start = std::chrono::steady_clock::now();
    bool Answer = true;
    EXPECT_NONFATAL_FAILURE(Answer = LoopFor([] { return false; }, 1), C.Closed);
    EXPECT_FALSE(Answer);
    EXPECT_TRUE(Ended) << "the loop is still running";
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(3));
  }
  EXPECT_TRUE(TCustomActionPopupMenu::OpenMenus().empty());
}

TEST(SpawnedPrograms, InheritOnlyTheStandardDescriptorsAndTheOneKept) {
  using namespace std::chrono_literals;
  // Without close-on-exec, as the session bus library's launcher pipe.
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  auto Open = [](int Fd, bool Want) {
    return std::string(Want ? "" : "! ") + "test -e /proc/self/fd/" + std::to_string(Fd);
  };
  struct TyCase {
    const char* How;
    bool Keep;  // the write end handed over
    bool Tied;  // SpawnTiedChild, else SpawnProgram
  };
  for (const TyCase& C : {TyCase{"SpawnProgram", false, false}, TyCase{"SpawnTiedChild", false, true},
                          TyCase{"SpawnTiedChild keeping the write end", true, true}}) {
    std::string Probe = Open(Pipe[0], false) + " && " + Open(Pipe[1], C.Keep);
    pid_t P = 0;
    if (C.Tied) {
      char* Argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), Probe.data(), nullptr};
      char* Envp[] = {nullptr};
      P = SpawnTiedChild(
          "/bin/sh", Argv, Envp, [] {}, C.Keep ? Pipe[1] : -1);
    } else {
      P = TavrixDisplay::SpawnProgram({"/bin/sh", "-c", Probe}, {"PATH=/usr/bin:/bin"});
    }
    ASSERT_GT(P, 0) << C.How;
    EXPECT_EQ(TavrixDisplay::WaitExit(P, 10s), std::optional<int>(0)) << C.How << ": " << Probe;
  }
  close(Pipe[0]);
  close(Pipe[1]);
}

}  // namespace
