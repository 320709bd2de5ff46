// Regular-expression replacement: a pattern, a replacement text and a
// subject, each a line of the input. Both passes find the same matches: the
// written text is as long as the counting pass said, the counts and the
// moved markers agree, and every marker stays inside the new text.
#include "FuzzSupport.h"
#include "System/RegExprReplacer_y.h"

TAVRIX_FUZZ_STARTUP(System StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzText(Data, Size);
  const size_t Cut1 = Text.find(u'\n');
  if (Cut1 == String::npos) return 0;
  const size_t Cut2 = Text.find(u'\n', Cut1 + 1);
  if (Cut2 == String::npos) return 0;
  const String Pattern = Text.substr(0, Cut1);
  const String With = Text.substr(Cut1 + 1, Cut2 - Cut1 - 1);
  const String Subject = Text.substr(Cut2 + 1);
  const Int64 N = static_cast<Int64>(Subject.size());

  Ref<IyReplacer> R;
  if (!FuzzRun([&] { R = New<CyRegExprReplacer>(Pattern, With, (Size & 1) != 0, u"\r\n"); })) return 0;
  const Int64 Head = N ? static_cast<Int64>(Data[0]) % (N + 1) : 0;
  TyArrayOfInt64 Counted{0, Head, N / 2, N}, Written = Counted;
  Int64 Delta = 0, MaxDelta = 0, Count = 0, WrittenCount = 0;
  bool Replaced = false;
  if (!FuzzRun([&] { Replaced = R->Replace(Subject.data(), N, Head, N, Counted, Delta, MaxDelta, Count); })) return 0;
  Ref<IyFIFO> FIFO;
  bool Wrote = false;
  FUZZ_CHECK(FuzzRun([&] { Wrote = R->Replace(Subject.data(), N, Head, N, FIFO, Written, WrittenCount); }));
  FUZZ_CHECK(Wrote == Replaced);
  if (!Wrote) return 0;
  FUZZ_CHECK(WrittenCount == Count);
  FUZZ_CHECK(MaxDelta >= 0 && MaxDelta >= Delta);
  const Int64 NewCount = FIFO->getReaderCount() / 2;
  FUZZ_CHECK(NewCount == N + Delta);
  FUZZ_CHECK(Written == Counted);
  for (Int64 M : Written) FUZZ_CHECK(M >= 0 && M <= NewCount);
  // The text before the interval is never touched.
  FUZZ_CHECK(String(reinterpret_cast<const Char*>(FIFO->getReaderP()), size_t(Head)) == Subject.substr(0, Head));
  return 0;
}
