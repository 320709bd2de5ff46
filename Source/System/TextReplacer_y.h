// Literal search and replace over UTF-16 texts.
//
// TyLiteralSearch finds a text literally (its characters are never read as
// a pattern) with the 16-bit regular-expression library PCRE2, compiled for
// the just-in-time matcher: caseless on request, with Unicode character
// properties (caseless matching and word characters follow Unicode),
// multi-line, line breaks CR, LF or CR LF, and optionally whole words only.
// Each code unit counts as one character, so texts with unpaired surrogates
// are searched like any other. A search longer than the library can compile
// runs as a direct search with the same rules.
//
// CyTextReplacer replaces every match inside an interval of a text and
// delivers the new text in a byte FIFO.
//
// TyLiteralSearch compiles the text as a literal PCRE2 search (16-bit, no UTF
// mode, UCP, multi-line, newline ANYCRLF, JIT), caseless and whole-word on
// request. Searches longer than PCRE2 compiles (about 32,000 code units) run
// as a direct Boyer-Moore-Horspool search with the same rules. Compiled
// searches of up to 1,024 code units sit in a locked cache of the 16 most
// recently used. CyTextReplacer writes into a new CyFIFO at two bytes per code
// unit and moves marker positions with the text.
#pragma once

#include <memory>
#include <vector>

#include "System/FIFO_y.h"

class TyLiteralSearch {
 public:
  virtual ~TyLiteralSearch() = default;

  // The compiled search for What (which is not empty). Compiled searches are
  // kept in a small process-wide cache keyed by What and the two flags, so
  // that a search repeated in a loop is compiled once; UseCache false
  // compiles anew. Raises QuillException with the library's message when it
  // cannot compile the pattern.
  static std::shared_ptr<const TyLiteralSearch> Get(StringView What, bool CaseSensitive, bool WholeWordOnly,
                                                    bool UseCache = true);
  // Empties the cache.
  static void ClearCache();

  // The first match of the search in the Count code units at P that starts
  // at or after Start: true with its bounds [MatchHead, MatchTail). The
  // code units before Start still count as context for word boundaries.
  virtual bool Find(const Char* P, Int64 Count, Int64 Start, Int64& MatchHead, Int64& MatchTail) const = 0;
  // True when the search runs on the library's just-in-time code.
  virtual bool IsCompiledToMachineCode() const = 0;
};

struct IyReplacer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9622B182-E3E8-4AE5-8C9D-9FD08F918761}");
  // Replaces every match lying inside [HeadInterval, TailInterval) of the
  // PCount code units at P, from the left and searching on after each
  // match, so matches never overlap and inserted text is not searched
  // again. Answers false and leaves FIFO untouched when the interval is
  // invalid or holds no match. Otherwise answers true, sets ReplaceCount, sets
  // FIFO to a new FIFO whose readable bytes are the whole new text (two
  // bytes per code unit) and moves each position of Markers to the same
  // place in the new text: a position inside a replaced match keeps its
  // distance from the match's start, but stays inside the replacement.
  virtual bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
                       TyArrayOfInt64& Markers, Int64& ReplaceCount) = 0;
};
Y_REGISTER_INTERFACE(IyReplacer);

class CyTextReplacer final : public CyObject, public virtual IyReplacer {
 public:
  // An empty SearchWhat matches nothing. Raises what TyLiteralSearch::Get
  // raises.
  CyTextReplacer(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool WholeWordOnly,
                 bool UseCache = true);

  bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
               TyArrayOfInt64& Markers, Int64& ReplaceCount) override;

  // The same replacement over the whole text, written straight into Result
  // (no FIFO in between); false, leaving Result alone, when nothing matches.
  bool ReplaceAll(const Char* P, Int64 PCount, String& Result, Int64& ReplaceCount);

 protected:
  ~CyTextReplacer() override = default;

 private:
  // Heads and tails of the non-empty matches inside the interval, in order.
  std::vector<Int64> FindMatches(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval) const;
  // Writes the text with every match of Bounds replaced to W.
  void Build(const Char* P, Int64 PCount, const std::vector<Int64>& Bounds, Char* W) const;

  std::shared_ptr<const TyLiteralSearch> _Search;
  String _ReplaceWith;
  Int64 _ReplaceWithCount;
};
