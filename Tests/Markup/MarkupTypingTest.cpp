// Typing goes through no system call: the file-opening calls of the C
// library are replaced in this test binary by counting ones that pass on to
// the library's own, and typing must not reach them.
#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "Markup/MarkupTestSupport.h"
#include "System/DesignHost_y.h"
#include "System/WorkerPool_y.h"

namespace {

std::atomic<int> OpenCount{0};

template <class F>
F Next(const char* Name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, Name));
}

// The mode argument exists only when a file may be made.
unsigned ModeOf(int Flags, va_list Args) { return (Flags & (0100 | 020000000)) ? va_arg(Args, unsigned) : 0; }

}  // namespace

// Defined under other names and bound to the library's symbols, so that
// they do not clash with the declarations of the system headers.
extern "C" int CountedOpen(const char* Path, int Flags, ...) __asm__("open");
extern "C" int CountedOpen64(const char* Path, int Flags, ...) __asm__("open64");
extern "C" int CountedOpenAt(int Dir, const char* Path, int Flags, ...) __asm__("openat");
extern "C" int CountedOpenAt64(int Dir, const char* Path, int Flags, ...) __asm__("openat64");
extern "C" std::FILE* CountedFOpen(const char* Path, const char* Mode) __asm__("fopen");
extern "C" std::FILE* CountedFOpen64(const char* Path, const char* Mode) __asm__("fopen64");

#define TAVRIX_COUNTED_OPEN(Function, Symbol)                                    \
  extern "C" int Function(const char* Path, int Flags, ...) {                    \
    ++OpenCount;                                                                 \
    va_list Args;                                                                \
    va_start(Args, Flags);                                                       \
    const unsigned Mode = ModeOf(Flags, Args);                                   \
    va_end(Args);                                                                \
    return Next<int (*)(const char*, int, unsigned)>(Symbol)(Path, Flags, Mode); \
  }
#define TAVRIX_COUNTED_OPENAT(Function, Symbol)                                            \
  extern "C" int Function(int Dir, const char* Path, int Flags, ...) {                     \
    ++OpenCount;                                                                           \
    va_list Args;                                                                          \
    va_start(Args, Flags);                                                                 \
    const unsigned Mode = ModeOf(Flags, Args);                                             \
    va_end(Args);                                                                          \
    return Next<int (*)(int, const char*, int, unsigned)>(Symbol)(Dir, Path, Flags, Mode); \
  }
#define TAVRIX_COUNTED_FOPEN(Function, Symbol)                                 \
  extern "C" std::FILE* Function(const char* Path, const char* Mode) {         \
    ++OpenCount;                                                               \
    return Next<std::FILE* (*)(const char*, const char*)>(Symbol)(Path, Mode); \
  }
TAVRIX_COUNTED_OPEN(CountedOpen, "open")
TAVRIX_COUNTED_OPEN(CountedOpen64, "open64")
TAVRIX_COUNTED_OPENAT(CountedOpenAt, "openat")
TAVRIX_COUNTED_OPENAT(CountedOpenAt64, "openat64")
TAVRIX_COUNTED_FOPEN(CountedFOpen, "fopen")
TAVRIX_COUNTED_FOPEN(CountedFOpen64, "fopen64")

TEST(MarkupTyping, HundredTypedCharactersOpenNoFile) {
  // The counter sees how the debugger question reads the process status, so
  // a question per keystroke would show.
  const int BeforeQuestion = OpenCount.load();
  DesignHost()->IsRunningWithDebugger();
  ASSERT_GT(OpenCount.load(), BeforeQuestion);

  std::u16string Text;
  for (int L = 0; L < 5000; ++L) Text += u"  <item id=\"" + std::u16string(1, u'0' + L % 10) + u"\"/>\n";
  const Ref<IxMarkupDocument> D = NewDocument(Text);
  const Ref<IxMarkupSelection> Caret = D->CreateMarkupSelection(3, 2500, 3, 2500);
  ParallelWorkerCount();  // any first question of the process is behind us

  const int Before = OpenCount.load();
  for (int K = 0; K < 100; ++K) Caret->setText(K % 10 == 9 ? u"\u00e9" : u"x");
  EXPECT_EQ(OpenCount.load() - Before, 0);
  EXPECT_EQ(D->getCharCount(2500), 16 + 100);
  EXPECT_EQ(D->getText(At(D, 2500, 3), At(D, 2500, 13)), u"xxxxxxxxx\u00e9");
}
