#include "System/PCRE2Searcher_y.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "System/CharScan_y.h"

namespace {

String PCRE2Message(int Code) {
  PCRE2_UCHAR Buffer[256];
  int N = pcre2_get_error_message(Code, Buffer, 256);
  if (N < 0) N = 0;
  return String(reinterpret_cast<const Char*>(Buffer), static_cast<size_t>(N));
}

std::shared_ptr<const TyPCRE2Code> CompilePattern(StringView Pattern, bool CaseSensitive, bool* TooLarge) {
  const uint32_t Options = PCRE2_UCP | PCRE2_MULTILINE | (CaseSensitive ? 0 : PCRE2_CASELESS);
  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> Context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (!Context) throw std::bad_alloc();
  pcre2_set_bsr(Context.get(), PCRE2_BSR_ANYCRLF);
  pcre2_set_newline(Context.get(), PCRE2_NEWLINE_ANYCRLF);
  static const PCRE2_UCHAR Empty[1] = {0};
  int Error = 0;
  PCRE2_SIZE ErrorOffset = 0;
  pcre2_code* Code = pcre2_compile(Pattern.empty() ? Empty : reinterpret_cast<PCRE2_SPTR>(Pattern.data()),
                                   Pattern.size(), Options, &Error, &ErrorOffset, Context.get());
  if (!Code) {
    if (TooLarge && Error == PCRE2_ERROR_PATTERN_TOO_LARGE) {
      *TooLarge = true;
      return nullptr;
    }
    throw SearchWhatException(static_cast<Integer>(ErrorOffset), PCRE2Message(Error));
  }
  const bool Jit = pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD) == 0;
  return std::make_shared<TyPCRE2Code>(Code, Jit, CaseSensitive);
}

struct TyPCRE2CacheEntry {
  String Pattern;
  bool CaseSensitive;
  std::shared_ptr<const TyPCRE2Code> Code;
};
constexpr size_t PCRE2CacheEntries = 16;
constexpr size_t PCRE2CacheableLength = 1024;

struct TyPCRE2Cache {
  std::mutex Lock;
  std::vector<TyPCRE2CacheEntry> Entries;  // the most recently used first
};

TyPCRE2Cache& PCRE2Cache() {
  static TyPCRE2Cache* Cache = new TyPCRE2Cache;  // lives until the process ends
  return *Cache;
}

}  // namespace

std::shared_ptr<const TyPCRE2Code> TyPCRE2Code::Get(StringView Pattern, bool CaseSensitive, bool UseCache,
                                                    bool* TooLarge) {
  if (TooLarge) *TooLarge = false;
  if (!UseCache || Pattern.size() > PCRE2CacheableLength) return CompilePattern(Pattern, CaseSensitive, TooLarge);
  TyPCRE2Cache& C = PCRE2Cache();
  auto Same = [&](const TyPCRE2CacheEntry& E) { return E.CaseSensitive == CaseSensitive && E.Pattern == Pattern; };
  {
    std::lock_guard<std::mutex> G(C.Lock);
    auto It = std::find_if(C.Entries.begin(), C.Entries.end(), Same);
    if (It != C.Entries.end()) {
      std::rotate(C.Entries.begin(), It, It + 1);
      return C.Entries.front().Code;
    }
  }
  // Compiled outside the lock; another thread may have added the same
  // pattern meanwhile, which costs nothing but the second compilation.
  std::shared_ptr<const TyPCRE2Code> Code = CompilePattern(Pattern, CaseSensitive, TooLarge);
  std::lock_guard<std::mutex> G(C.Lock);
  if (std::none_of(C.Entries.begin(), C.Entries.end(), Same)) {
    if (C.Entries.size() == PCRE2CacheEntries) C.Entries.pop_back();
    C.Entries.insert(C.Entries.begin(), TyPCRE2CacheEntry{String(Pattern), CaseSensitive, Code});
  }
  return Code;
}

void TyPCRE2Code::ClearCache() {
  TyPCRE2Cache& C = PCRE2Cache();
  std::lock_guard<std::mutex> G(C.Lock);
  C.Entries.clear();
}

TyPCRE2Code::TyPCRE2Code(pcre2_code* Code, bool Jit, bool CaseSensitive) : _Code(Code), _Jit(Jit) {
  uint32_t Type = 0, Unit = 0;
  if (pcre2_pattern_info(_Code, PCRE2_INFO_FIRSTCODETYPE, &Type) != 0 || Type != 1) return;
  if (pcre2_pattern_info(_Code, PCRE2_INFO_FIRSTCODEUNIT, &Unit) != 0 || Unit == 0 || Unit > 0xFFFF) return;
  const Char C = static_cast<Char>(Unit);
  if (CaseSensitive) {
    _FirstUnit1 = _FirstUnit2 = C;
    return;
  }
  // Ignoring case, only ASCII units whose case variants are ASCII too: "k"
  // and "s" also match the Kelvin sign and the long s.
  const Char Lower = C >= u'A' && C <= u'Z' ? Char(C + 32) : C;
  if (C >= 0x80 || Lower == u'k' || Lower == u's') return;
  _FirstUnit1 = Lower;
  _FirstUnit2 = Lower >= u'a' && Lower <= u'z' ? Char(Lower - 32) : Lower;
}

TyPCRE2Code::~TyPCRE2Code() { pcre2_code_free(_Code); }

Integer TyPCRE2Code::CaptureCount() const {
  uint32_t N = 0;
  pcre2_pattern_info(_Code, PCRE2_INFO_CAPTURECOUNT, &N);
  return static_cast<Integer>(N);
}

Integer TyPCRE2Code::GroupNumber(StringView Name) const {
  const String Z(Name);  // the library reads a zero-terminated name
  return pcre2_substring_number_from_name(_Code, reinterpret_cast<PCRE2_SPTR>(Z.c_str()));
}

CyPCRE2Searcher::CyPCRE2Searcher(std::shared_ptr<const TyPCRE2Code> Code) : _Code(std::move(Code)) {
  if (_Code) {
    _MatchData = pcre2_match_data_create_from_pattern(_Code->Code(), nullptr);
    if (!_MatchData) throw std::bad_alloc();
  }
}

CyPCRE2Searcher::~CyPCRE2Searcher() { pcre2_match_data_free(_MatchData); }

TySearcherMatch CyPCRE2Searcher::Find(const Char* P, Int64 PCount, Int64 Start, bool Partial, Int64& Head,
                                      Int64& Tail) {
  static const PCRE2_UCHAR Empty[1] = {0};
  _P = P;
  _PCount = PCount;
  _OffsetCount = 0;
  if (Start < 0 || Start > PCount) return smNoMatch;
  PCRE2_SPTR S = P ? reinterpret_cast<PCRE2_SPTR>(P) : Empty;
  if (!Partial && _Code->FirstUnit1() && P) {
    // No match starts before the first of the units every match starts with.
    Start = CharScan::FindEitherChar(P, Start, PCount, _Code->FirstUnit1(), _Code->FirstUnit2());
    if (Start < 0) return smNoMatch;
  }
  const uint32_t Options = Partial ? PCRE2_PARTIAL_HARD : 0;
  const int RC = _Code->IsCompiledToMachineCode()
                     ? pcre2_jit_match(_Code->Code(), S, static_cast<PCRE2_SIZE>(PCount),
                                       static_cast<PCRE2_SIZE>(Start), Options, _MatchData, nullptr)
                     : pcre2_match(_Code->Code(), S, static_cast<PCRE2_SIZE>(PCount), static_cast<PCRE2_SIZE>(Start),
                                   Options, _MatchData, nullptr);
  if (RC == PCRE2_ERROR_NOMATCH) return smNoMatch;
  if (RC == PCRE2_ERROR_PARTIAL) return smPartial;
  if (RC < 0) throw SearchWhatException(0, PCRE2Message(RC));
  // 0 means the vector was too small for every group: the whole match is
  // still there.
  _OffsetCount = RC == 0 ? 1 : RC;
  const PCRE2_SIZE* V = pcre2_get_ovector_pointer(_MatchData);
  Head = static_cast<Int64>(V[0]);
  Tail = static_cast<Int64>(V[1]);
  return smMatch;
}

bool CyPCRE2Searcher::GroupBounds(Integer Index, Int64& Head, Int64& Tail) const {
  Head = Tail = -1;
  if (!_MatchData || Index < 0 || Index >= _OffsetCount) return false;
  const PCRE2_SIZE* V = pcre2_get_ovector_pointer(_MatchData);
  if (V[2 * Index] == PCRE2_UNSET || V[2 * Index + 1] < V[2 * Index]) return false;
  Head = static_cast<Int64>(V[2 * Index]);
  Tail = static_cast<Int64>(V[2 * Index + 1]);
  return true;
}

bool CyPCRE2Searcher::SearchForward(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval,
                                    Int64& MatchOffset, Int64& MatchCharCount) {
  if (!IsSearchInterval(PCount, HeadInterval, TailInterval)) return false;
  Int64 Head = -1, Tail = -1;
  if (Find(P, PCount, HeadInterval, false, Head, Tail) != smMatch) {
    MatchOffset = MatchCharCount = -1;
    return false;
  }
  MatchOffset = Head;
  MatchCharCount = Tail - Head;
  return Tail > Head && Tail <= TailInterval;
}

bool CyPCRE2Searcher::SearchBackward(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval,
                                     Int64& MatchOffset, Int64& MatchCharCount) {
  if (!IsSearchInterval(PCount, HeadInterval, TailInterval)) return false;
  MatchOffset = MatchCharCount = -1;
  Int64 Offset = 0, Count = 0;
  for (Int64 From = HeadInterval; SearchForward(P, PCount, From, TailInterval, Offset, Count);) {
    MatchOffset = Offset;
    MatchCharCount = Count;
    From = Offset + Count;
  }
  return MatchOffset >= 0;
}

bool CyPCRE2Searcher::SearchWithOffset(const Char* P, Int64 PCount, Int64 Offset, Int64& MatchOffset,
                                       Int64& MatchCharCount) {
  Int64 Head = -1, Tail = -1;
  if (Find(P, PCount, Offset, false, Head, Tail) != smMatch) {
    MatchOffset = MatchCharCount = -1;
    return false;
  }
  MatchOffset = Head;
  MatchCharCount = Tail - Head;
  return true;
}

TySearcherMatch CyPCRE2Searcher::SearchPartial(const Char* P, Int64 PCount) {
  Int64 Head = -1, Tail = -1;
  return Find(P, PCount, 0, true, Head, Tail);
}
