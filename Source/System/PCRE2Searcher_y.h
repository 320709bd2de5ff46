// The PCRE2 set-up shared by the plain-text and the regular-expression
// searchers (16-bit code units, no UTF mode).
//
// TyPCRE2Code compiles a pattern with Unicode character properties,
// multi-line, caseless on request, newline and "\R" as CR, LF or CR LF, and
// JIT-compiles it for complete and hard partial matches. A pattern the
// library rejects raises SearchWhatException with the library's message and
// offset; when the JIT compiler refuses the pattern (or the system refuses
// executable memory) the library's interpreter runs it instead. Compiled
// code is read-only and shared between threads; patterns of up to 1,024
// code units sit in a locked cache of the 16 most recently used.
//
// CyPCRE2Searcher implements the four searches of IySearcher on one
// compiled pattern with match data of its own. A match call that fails
// (match limit, JIT stack) raises SearchWhatException instead of reporting
// a match. Derived classes add Translate and the groups.
#pragma once

#include <memory>

#include "System/Searcher_y.h"

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;

class TyPCRE2Code {
 public:
  // Null, when TooLarge is given and the library cannot compile a pattern
  // this long: TooLarge becomes true.
  static std::shared_ptr<const TyPCRE2Code> Get(StringView Pattern, bool CaseSensitive, bool UseCache = true,
                                                bool* TooLarge = nullptr);
  static void ClearCache();

  TyPCRE2Code(pcre2_real_code_16* Code, bool Jit, bool CaseSensitive);
  ~TyPCRE2Code();
  TyPCRE2Code(const TyPCRE2Code&) = delete;
  TyPCRE2Code& operator=(const TyPCRE2Code&) = delete;

  pcre2_real_code_16* Code() const { return _Code; }
  bool IsCompiledToMachineCode() const { return _Jit; }
  // Every match starts with one of these code units (both 0: unknown), so a
  // run without them holds no match start: searches skip to the first one
  // with a block scan before calling the library.
  Char FirstUnit1() const { return _FirstUnit1; }
  Char FirstUnit2() const { return _FirstUnit2; }
  Integer CaptureCount() const;
  // The number of the group Name; negative when no group or several
  // groups have that name.
  Integer GroupNumber(StringView Name) const;

 private:
  pcre2_real_code_16* _Code;
  bool _Jit;
  Char _FirstUnit1 = 0, _FirstUnit2 = 0;
};

class CyPCRE2Searcher : public CyObject, public virtual IySearcher {
 public:
  bool SearchBackward(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Int64& MatchOffset,
                      Int64& MatchCharCount) override;
  bool SearchForward(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Int64& MatchOffset,
                     Int64& MatchCharCount) override;
  TySearcherMatch SearchPartial(const Char* P, Int64 PCount) override;
  bool SearchWithOffset(const Char* P, Int64 PCount, Int64 Offset, Int64& MatchOffset, Int64& MatchCharCount) override;

  // The compiled pattern; null for a searcher that does not run on PCRE2.
  const TyPCRE2Code* getCode() const { return _Code.get(); }

 protected:
  explicit CyPCRE2Searcher(std::shared_ptr<const TyPCRE2Code> Code);
  ~CyPCRE2Searcher() override;

  // One match call from Start: smMatch with the bounds of the whole match,
  // smNoMatch, or smPartial (only when Partial). Derived searchers that do
  // not run on PCRE2 replace it.
  virtual TySearcherMatch Find(const Char* P, Int64 PCount, Int64 Start, bool Partial, Int64& Head, Int64& Tail);
  // Bounds of group Index of the last match (-1 when it took no part).
  bool GroupBounds(Integer Index, Int64& Head, Int64& Tail) const;
  // The subject of the last match call.
  const Char* _P = nullptr;
  Int64 _PCount = 0;

 private:
  std::shared_ptr<const TyPCRE2Code> _Code;
  pcre2_real_match_data_16* _MatchData = nullptr;
  Integer _OffsetCount = 0;  // the last match call's result (> 0: a match)
};
