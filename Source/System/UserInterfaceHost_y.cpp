#include "System/UserInterfaceHost_y.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "System/Utf_y.h"

namespace {

void WriteLine(const std::string& Text) {
  std::string Line = Text + "\n";
  (void)!::write(2, Line.data(), Line.size());
}

class HeadlessHost final : public IUserInterfaceHost {
 public:
  void MessageBoxOK(StringView Text, TyMessageBoxKind Kind) override {
    const char* Tag = Kind == TyMessageBoxKind::Warning ? "warning"
                      : Kind == TyMessageBoxKind::Error ? "error"
                                                        : "message";
    WriteLine(std::string("tavrix: ") + Tag + ": " + CharToUTF8Lenient(Text));
  }

  Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                   const std::vector<TyErrorBoxButton>& Buttons) override {
    std::string Text = "tavrix: " + CharToUTF8Lenient(Caption);
    if (!Instruction.empty()) Text += "\n" + CharToUTF8Lenient(Instruction);
    if (!Content.empty()) Text += "\n" + CharToUTF8Lenient(Content);
    WriteLine(Text);
    return Buttons.empty() ? 0 : Buttons.front().ID;
  }

  Integer MessageBoxQuestion(StringView Text, TyMessageBoxKind, Integer, Integer Default) override {
    WriteLine("tavrix: question: " + CharToUTF8Lenient(Text));
    return Default;
  }

  bool OpenURL(StringView) override { return false; }

  void SetBusyCursor(bool) override {}

  bool IsMainThread() override { return IsProcessMainThread(); }
};

HeadlessHost Headless;
std::atomic<IUserInterfaceHost*> Registered{nullptr};
}  // namespace

IUserInterfaceHost& UserInterfaceHost() {
  IUserInterfaceHost* H = Registered.load(std::memory_order_acquire);
  return H ? *H : Headless;
}

IUserInterfaceHost* SetUserInterfaceHost(IUserInterfaceHost* Host) {
  return Registered.exchange(Host, std::memory_order_acq_rel);
}

// The thread that started the process is the one whose thread ID is the
// process ID; no state recorded at load time is needed to know it. A
// thread's answer never changes, and it is asked often (a background parse
// asks it every few elements), so each thread makes the two system calls
// once.
bool IsProcessMainThread() {
  thread_local const bool Main = gettid() == getpid();
  return Main;
}
