// CyTextReplacer: plain-text replacement over the IyReplacer contract, on a
// CyTextSearcher.
//
// The literal form takes both texts character for character; it is the
// form behind ReplaceAllText. The escaped form takes the one-line escaped
// texts of the find and replace fields: the search text is escaped actively
// ("\n" any line break, "\t" a tab) and the replacement text is unescaped
// once with Unescape and NL.
//
// Matches are found left to right, each search starting at the end of the
// previous match over the whole text (so word boundaries see the
// characters around the interval); a match ending past the interval, or an
// empty match, ends the replacing. The new text is counted first and then
// written with block moves into one claim of the exact size.
#pragma once

#include <vector>

#include "System/Replacer_y.h"
#include "System/TextSearcher_y.h"

class CyTextReplacer final : public CyObject, public virtual IyReplacer {
 public:
  // The literal form. UseCache false compiles the search anew.
  CyTextReplacer(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, bool WholeWordOnly,
                 bool UseCache = true);
  // The escaped form of the editor and its dialogs.
  CyTextReplacer(StringView SearchWhatEscaped, StringView ReplaceWithEscaped, bool CaseSensitive, StringView NL,
                 bool WholeWordOnly, TyUnescapeText Unescape);

  bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, TyArrayOfInt64& Markers,
               Int64& DeltaCharCount, Int64& MaxDeltaCharCount, Int64& ReplaceCount) override;
  bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
               TyArrayOfInt64& Markers, Int64& ReplaceCount) override;

  // The same replacement over the whole text, written straight into Result
  // (no FIFO in between); false, leaving Result alone, when nothing matches.
  bool ReplaceAll(const Char* P, Int64 PCount, String& Result, Int64& ReplaceCount);

  const Ref<CyTextSearcher>& getSearcher() const { return _Searcher; }

 protected:
  ~CyTextReplacer() override = default;

 private:
  // Heads and tails of the replaced matches, in order.
  std::vector<Int64> FindMatches(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval);
  // The new length, with Markers moved along.
  Int64 Count(const std::vector<Int64>& Bounds, Int64 PCount, TyArrayOfInt64& Markers, Int64& MaxDelta) const;
  // Writes the text with every match of Bounds replaced to W.
  void Build(const Char* P, Int64 PCount, const std::vector<Int64>& Bounds, Char* W) const;

  Ref<CyTextSearcher> _Searcher;
  String _ReplaceWith;
  Int64 _ReplaceWithCount;
};
