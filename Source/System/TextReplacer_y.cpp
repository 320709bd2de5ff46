#include "System/TextReplacer_y.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>
#include <vector>

#include "System/CaseTables_y.h"
#include "System/Exceptions_y.h"
#include "System/MemoryRoutines_y.h"

namespace {

String LibraryMessage(int Code) {
  PCRE2_UCHAR Buffer[256];
  int N = pcre2_get_error_message(Code, Buffer, 256);
  if (N < 0) N = 0;
  return String(reinterpret_cast<const Char*>(Buffer), static_cast<size_t>(N));
}

// What as a pattern that matches it literally: ASCII punctuation is
// escaped, control characters and the blank are written as \x{..}; letters,
// digits and every character above ASCII are never special.
String EscapeLiteral(StringView What) {
  static constexpr char16_t Hex[] = u"0123456789abcdef";
  String R;
  R.reserve(What.size() * 2);
  for (Char C : What) {
    bool Alnum = (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z');
    if (C >= 0x80 || Alnum) {
      R += C;
    } else if (C > 0x20 && C < 0x7F) {
      R += u'\\';
      R += C;
    } else {
      R += u"\\x{";
      R += Hex[C >> 4];
      R += Hex[C & 15];
      R += u'}';
    }
  }
  return R;
}

// One match data per thread, shared by every search: only the bounds of the
// whole match are read.
struct TyThreadMatchData {
  pcre2_match_data* Data = pcre2_match_data_create(1, nullptr);
  ~TyThreadMatchData() { pcre2_match_data_free(Data); }
};

pcre2_match_data* ThreadMatchData() {
  thread_local TyThreadMatchData M;
  if (!M.Data) throw std::bad_alloc();
  return M.Data;
}

class TyPatternSearch final : public TyLiteralSearch {
 public:
  TyPatternSearch(pcre2_code* Code, bool Jit) : _Code(Code), _Jit(Jit) {}
  ~TyPatternSearch() override { pcre2_code_free(_Code); }

  bool Find(const Char* P, Int64 Count, Int64 Start, Int64& MatchHead, Int64& MatchTail) const override {
    static const PCRE2_UCHAR Empty[1] = {0};
    PCRE2_SPTR S = P ? reinterpret_cast<PCRE2_SPTR>(P) : Empty;
    pcre2_match_data* M = ThreadMatchData();
    int RC =
        _Jit ? pcre2_jit_match(_Code, S, static_cast<PCRE2_SIZE>(Count), static_cast<PCRE2_SIZE>(Start), 0, M, nullptr)
             : pcre2_match(_Code, S, static_cast<PCRE2_SIZE>(Count), static_cast<PCRE2_SIZE>(Start), 0, M, nullptr);
    if (RC == PCRE2_ERROR_NOMATCH) return false;
    if (RC < 0) throw QuillException(LibraryMessage(RC));
    const PCRE2_SIZE* Bounds = pcre2_get_ovector_pointer(M);
    MatchHead = static_cast<Int64>(Bounds[0]);
    MatchTail = static_cast<Int64>(Bounds[1]);
    return true;
  }
  bool IsCompiledToMachineCode() const override { return _Jit; }

 private:
  pcre2_code* _Code;
  bool _Jit;
};

// A word character for the boundaries, as the library counts them with
// Unicode properties: a letter, a number or the underscore.
bool IsWordChar(Char C) { return C == u'_' || (U_GET_GC_MASK(C) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

bool IsWordBoundary(const Char* P, Int64 Count, Int64 At) {
  bool Before = At > 0 && IsWordChar(P[At - 1]);
  bool After = At < Count && IsWordChar(P[At]);
  return Before != After;
}

// The same search without the library, for a text too long for it to
// compile. Ignoring case, two code units match when their lower-case forms
// map to the same upper-case form, which pairs every character with its
// simple case variants (k, K and the Kelvin sign among them).
class TyDirectSearch final : public TyLiteralSearch {
 public:
  TyDirectSearch(StringView What, bool CaseSensitive, bool WholeWordOnly)
      : _What(What),
        _WholeWordOnly(WholeWordOnly),
        _Searcher(_What.begin(), _What.end(), TyHash{CaseSensitive}, TyEqual{CaseSensitive}) {}

  bool Find(const Char* P, Int64 Count, Int64 Start, Int64& MatchHead, Int64& MatchTail) const override {
    const Char* End = P + Count;
    for (const Char* From = P + Start; From < End;) {
      const Char* Hit = std::search(From, End, _Searcher);
      if (Hit == End) return false;
      Int64 Head = Hit - P, Tail = Head + static_cast<Int64>(_What.size());
      if (!_WholeWordOnly || (IsWordBoundary(P, Count, Head) && IsWordBoundary(P, Count, Tail))) {
        MatchHead = Head;
        MatchTail = Tail;
        return true;
      }
      From = Hit + 1;
    }
    return false;
  }
  bool IsCompiledToMachineCode() const override { return false; }

 private:
  static Char Key(Char C, bool CaseSensitive) { return CaseSensitive ? C : CaseUpper(CaseLower(C)); }
  struct TyHash {
    bool CaseSensitive;
    size_t operator()(Char C) const { return Key(C, CaseSensitive); }
  };
  struct TyEqual {
    bool CaseSensitive;
    bool operator()(Char A, Char B) const { return Key(A, CaseSensitive) == Key(B, CaseSensitive); }
  };

  const String _What;
  const bool _WholeWordOnly;
  const std::boyer_moore_horspool_searcher<String::const_iterator, TyHash, TyEqual> _Searcher;
};

std::shared_ptr<const TyLiteralSearch> Compile(StringView What, bool CaseSensitive, bool WholeWordOnly) {
  String Pattern = EscapeLiteral(What);
  if (WholeWordOnly) Pattern = u"\\b" + Pattern + u"\\b";
  uint32_t Options = PCRE2_UCP | PCRE2_MULTILINE | (CaseSensitive ? 0 : PCRE2_CASELESS);

  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> Context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (!Context) throw std::bad_alloc();
  pcre2_set_newline(Context.get(), PCRE2_NEWLINE_ANYCRLF);

  int Error = 0;
  PCRE2_SIZE ErrorOffset = 0;
  pcre2_code* Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(), Options, &Error,
                                   &ErrorOffset, Context.get());
  if (!Code) {
    if (Error == PCRE2_ERROR_PATTERN_TOO_LARGE)
      return std::make_shared<TyDirectSearch>(What, CaseSensitive, WholeWordOnly);
    throw QuillException(LibraryMessage(Error));
  }
  // Without the just-in-time compiler (unsupported or refused by the
  // system) the library's interpreter finds the same matches.
  bool Jit = pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE) == 0;
  return std::make_shared<TyPatternSearch>(Code, Jit);
}

// The cache of compiled searches: the most recently used first.
struct TyCacheEntry {
  String What;
  bool CaseSensitive;
  bool WholeWordOnly;
  std::shared_ptr<const TyLiteralSearch> Search;
};
constexpr size_t CacheEntries = 16;
constexpr size_t CacheableLength = 1024;

struct TySearchCache {
  std::mutex Lock;
  std::vector<TyCacheEntry> Entries;
};

TySearchCache& SearchCache() {
  static TySearchCache* Cache = new TySearchCache;  // lives until the process ends
  return *Cache;
}

}  // namespace

std::shared_ptr<const TyLiteralSearch> TyLiteralSearch::Get(StringView What, bool CaseSensitive, bool WholeWordOnly,
                                                            bool UseCache) {
  if (!UseCache || What.size() > CacheableLength) return Compile(What, CaseSensitive, WholeWordOnly);
  TySearchCache& C = SearchCache();
  auto Matches = [&](const TyCacheEntry& E) {
    return E.CaseSensitive == CaseSensitive && E.WholeWordOnly == WholeWordOnly && E.What == What;
  };
  {
    std::lock_guard<std::mutex> G(C.Lock);
    auto It = std::find_if(C.Entries.begin(), C.Entries.end(), Matches);
    if (It != C.Entries.end()) {
      std::rotate(C.Entries.begin(), It, It + 1);
      return C.Entries.front().Search;
    }
  }
  // Compiled outside the lock; another thread may have added the same
  // search meanwhile, which costs nothing but the second compilation.
  std::shared_ptr<const TyLiteralSearch> Search = Compile(What, CaseSensitive, WholeWordOnly);
  std::lock_guard<std::mutex> G(C.Lock);
  if (std::none_of(C.Entries.begin(), C.Entries.end(), Matches)) {
    if (C.Entries.size() == CacheEntries) C.Entries.pop_back();
    C.Entries.insert(C.Entries.begin(), TyCacheEntry{String(What), CaseSensitive, WholeWordOnly, Search});
  }
  return Search;
}

void TyLiteralSearch::ClearCache() {
  TySearchCache& C = SearchCache();
  std::lock_guard<std::mutex> G(C.Lock);
  C.Entries.clear();
}

CyTextReplacer::CyTextReplacer(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool WholeWordOnly,
                               bool UseCache)
    : _Search(SearchWhat.empty() ? nullptr : TyLiteralSearch::Get(SearchWhat, CaseSensitive, WholeWordOnly, UseCache)),
      _ReplaceWith(ReplaceWith),
      _ReplaceWithCount(static_cast<Int64>(ReplaceWith.size())) {}

std::vector<Int64> CyTextReplacer::FindMatches(const Char* P, Int64 PCount, Int64 HeadInterval,
                                               Int64 TailInterval) const {
  std::vector<Int64> Bounds;
  Int64 Head = 0, Tail = 0;
  for (Int64 Pos = HeadInterval; Pos < TailInterval && _Search->Find(P, PCount, Pos, Head, Tail);) {
    if (Tail > TailInterval) break;  // every later match ends later still
    if (Tail == Head) {
      Pos = Head + 1;
      continue;
    }
    Bounds.push_back(Head);
    Bounds.push_back(Tail);
    Pos = Tail;
  }
  return Bounds;
}

void CyTextReplacer::Build(const Char* P, Int64 PCount, const std::vector<Int64>& Bounds, Char* W) const {
  Int64 Done = 0;
  for (size_t I = 0; I < Bounds.size(); I += 2) {
    Int64 MatchHead = Bounds[I];
    MoveBytes(P + Done, W, (MatchHead - Done) * Int64(sizeof(Char)));
    W += MatchHead - Done;
    MoveBytes(_ReplaceWith.data(), W, _ReplaceWithCount * Int64(sizeof(Char)));
    W += _ReplaceWithCount;
    Done = Bounds[I + 1];
  }
  MoveBytes(P + Done, W, (PCount - Done) * Int64(sizeof(Char)));
}

bool CyTextReplacer::ReplaceAll(const Char* P, Int64 PCount, String& Result, Int64& ReplaceCount) {
  if (!_Search || PCount <= 0) return false;
  const std::vector<Int64> Bounds = FindMatches(P, PCount, 0, PCount);
  const Int64 Count = static_cast<Int64>(Bounds.size() / 2);
  if (Count == 0) return false;
  Int64 NewCount = PCount;
  for (Int64 I = 0; I < Count; ++I) NewCount += _ReplaceWithCount - (Bounds[2 * I + 1] - Bounds[2 * I]);
  String Text;
  Text.resize(static_cast<size_t>(NewCount));
  Build(P, PCount, Bounds, Text.data());
  Result = std::move(Text);
  ReplaceCount = Count;
  return true;
}

bool CyTextReplacer::Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
                             TyArrayOfInt64& Markers, Int64& ReplaceCount) {
  if (HeadInterval < 0 || HeadInterval > PCount || TailInterval < HeadInterval || TailInterval > PCount) return false;
  if (!_Search) return false;

  const std::vector<Int64> Bounds = FindMatches(P, PCount, HeadInterval, TailInterval);
  const Int64 Count = static_cast<Int64>(Bounds.size() / 2);
  if (Count == 0) return false;

  // Growth[i]: how far the text after match i - 1 has moved.
  std::vector<Int64> Growth(static_cast<size_t>(Count) + 1, 0);
  for (Int64 I = 0; I < Count; ++I) Growth[I + 1] = Growth[I] + _ReplaceWithCount - (Bounds[2 * I + 1] - Bounds[2 * I]);
  const Int64 NewCount = PCount + Growth[Count];

  Ref<CyFIFO> Result = New<CyFIFO>();
  Result->ClaimForWriter(NewCount * Int64(sizeof(Char)));
  Build(P, PCount, Bounds, reinterpret_cast<Char*>(Result->getWriterP()));
  Result->SkipWriter(NewCount * Int64(sizeof(Char)));

  for (Int64& M : Markers) {
    // Matches that start before the marker.
    Int64 Before = 0;
    for (Int64 Hi = Count; Before < Hi;) {
      Int64 Mid = (Before + Hi) / 2;
      if (Bounds[2 * Mid] < M) Before = Mid + 1;
      else Hi = Mid;
    }
    if (Before == 0) continue;
    Int64 LastHead = Bounds[2 * (Before - 1)], LastTail = Bounds[2 * (Before - 1) + 1];
    if (M >= LastTail) M += Growth[Before];
    else M = LastHead + Growth[Before - 1] + std::min(M - LastHead, _ReplaceWithCount);
  }

  ReplaceCount = Count;
  FIFO = Result;
  return true;
}
