// Replacement texts of regular-expression replacement, and the sequential
// regular-expression replacer.
//
// CyCodePoints::UnescapeCodePoints turns "\xHH" and "\x{H..HHHH}" (lower-case
// x only) into their characters, except that TAB, LF, CR and the backslash
// come out as "\t", "\n", "\r" and "\\" so they keep their escape meaning;
// any other "\x" raises CodePointException at its backslash. Offsets maps
// each written character to the position in the input it came from. A code
// point U+0000 ends the replacement text there.
//
// Replacement grammar (CyRegExprReplaceWithParts):
//   $$ -> "$"     $0 \0 -> the whole match    $N $NN \N \NN -> group N(N)
//   ${name} \g<name> -> named group          \\ -> "\"
//   \n \R \r \r\n -> the newline NL (once)   \t -> tab    \c -> c
//   "$" before anything else is itself.
// Errors raise ReplaceWithException at the token's position in the text as
// the user wrote it: "Unsupported code point.", "Syntax error: <rest>.",
// "Incomplete token." (a backslash at the end), "Subpattern does not exist:
// <token>." (a group number above the group count, or an unknown name).
// A group that took no part in the match is empty.
//
// CyRegExprReplacer replaces sequentially: after each replacement the next
// search runs on the text as replaced so far, of which the last 128
// characters before the search position are visible to look-behind and
// word boundaries; it resumes after the inserted text. The first search
// sees every character before HeadInterval; nothing after TailInterval is
// ever part of a subject. An empty match ends the replacing.
#pragma once

#include <vector>

#include "System/RegExprSearcher_y.h"
#include "System/Replacer_y.h"

class CodePointException : public Exception {
 public:
  explicit CodePointException(Integer Offset);
  Integer getOffset() const { return _Offset; }

 private:
  Integer _Offset;
};

struct CyCodePoints {
  static void UnescapeCodePoints(StringView Escaped, String& EscapedWithoutCodePoints, std::vector<Integer>& Offsets);
};

struct IyRegExprReplaceWithParts : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CE9CA682-F27B-4E2F-A760-83B935A2C918}");
  virtual String Translate(const Ref<IySearcher>& Searcher) = 0;
};
Y_REGISTER_INTERFACE(IyRegExprReplaceWithParts);

class CyRegExprReplaceWithParts final : public CyObject, public virtual IyRegExprReplaceWithParts {
 public:
  // Parses ReplaceWith; group numbers and names are checked against
  // Searcher's pattern.
  CyRegExprReplaceWithParts(const Ref<IySearcher>& Searcher, StringView ReplaceWith, StringView NL);

  String Translate(const Ref<IySearcher>& Searcher) override;
  // The translation for Searcher's last match, written to Out (emptied
  // first); the fast path of the replacer.
  void TranslateInto(const CyRegExprSearcher& Searcher, String& Out) const;

 protected:
  ~CyRegExprReplaceWithParts() override = default;

 private:
  // A literal run (Group < 0) or a group.
  struct TyPart {
    String Text;
    Integer Group = -1;
  };
  std::vector<TyPart> _Parts;
};

class CyRegExprReplacer final : public CyObject, public virtual IyReplacer {
 public:
  // Raises SearchWhatException for a bad pattern and ReplaceWithException
  // for a bad replacement text, before anything is replaced.
  CyRegExprReplacer(StringView SearchWhat, StringView ReplaceWith, bool CaseSensitive, StringView NL);

  bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, TyArrayOfInt64& Markers,
               Int64& DeltaCharCount, Int64& MaxDeltaCharCount, Int64& ReplaceCount) override;
  bool Replace(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, Ref<IyFIFO>& FIFO,
               TyArrayOfInt64& Markers, Int64& ReplaceCount) override;

 protected:
  ~CyRegExprReplacer() override = default;

 private:
  // The sequential replacement; writes the new text to Out when given.
  Int64 Run(const Char* P, Int64 PCount, Int64 HeadInterval, Int64 TailInterval, TyArrayOfInt64& Markers,
            Int64& DeltaCharCount, Int64& MaxDeltaCharCount, IyFIFO* Out);

  Ref<CyRegExprSearcher> _Searcher;
  Ref<CyRegExprReplaceWithParts> _RegExprReplaceWithParts;
};
