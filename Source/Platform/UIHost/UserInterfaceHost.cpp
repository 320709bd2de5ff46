/*
 * Hands out the process's user interface host: the one last registered or, while there is none, a
 * built-in one that writes messages to standard error and answers at once without waiting for a
 * user. The registered pointer is swapped atomically but not owned here, so a host must outlive
 * every use of the reference handed out.
 */
#include "Platform/UIHost/UserInterfaceHost.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "System/Utf_y.h"

namespace {
// The thread that runs the static initialisers is the process's main thread.
const pthread_t MainThread = pthread_self();

void WriteLine(const std::string& Text) {
  // Text and line break go out in one call, so another thread's message cannot land between them;
  // a failed or short write is dropped.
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
    // The first button counts as pressed: IDs 7 and 2 give 7, no buttons give 0.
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

// Returns the host registered before, null if none, so a caller can restore it; passing null
// brings the headless host back.
IUserInterfaceHost* SetUserInterfaceHost(IUserInterfaceHost* Host) {
  return Registered.exchange(Host, std::memory_order_acq_rel);
}

bool IsProcessMainThread() { return pthread_equal(pthread_self(), MainThread) != 0; }
