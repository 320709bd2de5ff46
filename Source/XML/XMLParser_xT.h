// TxXMLParser: the XML line scanner. It works in place on the caller's line
// buffer and allocates nothing per token; use one object per thread and
// reuse it line after line (First sets every field anew).
//
// Nesting beyond ten levels. Only parenthesised groups of DTD content models
// nest without bound. When a "(" inside a nested group finds all ten cells in
// use, the level below the new one is counted in bits 60-63 of the two words
// instead of being shifted out, and restored when the group closes: the
// outer levels are never lost. Up to 255 such levels are counted exactly;
// deeper groups saturate: their "(" is taken as text of the group and
// getIsSaturated reports it. Any other push into a full state (only start
// words that no line produces lead there) raises CyXMLParserStateException.
//
// Conditional sections of a DTD. "<![" opens a level (group
// DT_DECL_CONDITIONAL): its keyword part up to and with the "[" is the TAG
// token, and the keyword IGNORE raises the level's extra flag. The body of an
// included section is scanned as the subset is: declarations, comments and
// nested sections are levels of their own, so a nested section's "]]>" closes
// only itself. A nested section becomes a level only while there is room for
// it and three levels more (a declaration with a group and a nested group);
// sections nested deeper, and every section inside an ignored one, are text of
// the enclosing body and only counted, in bits 60-63 of the two words as
// nested groups are, so that their "]]>" are matched (up to 255 counted; the
// count ends with the document). A DTD starts with two levels, so five
// sections nest as levels (DocBook 4.5's deepest nesting) before counting.
//
// How a step runs: RuleOf[(group << 6) | symbol] names one rule and one switch
// dispatches it, one case per state; the cases share small inlined steps (a
// level's opening and closing, the ends of tags and instructions) but not
// their code, since a dispatch per case measures faster. Within Next (and so
// ScanUntilEOL) a zero-width step that is neither missing nor at the line's
// end goes straight on into the rule that follows (a "<" or a text start
// between markup, a value's opening quote, a blank in a tag); Scan alone
// always makes exactly one step. ScanUntilEOL runs the line on a local copy of
// the fields (TyXMLParserFields) that stays in registers, inside one loop
// (DoScan<true, true>); where a rule is nearly always followed by one other
// (inside start tags, between elements) it jumps straight to that rule's case;
// its results equal those of the token loop. IsValidState accepts only start
// words whose every level has a rule (a STRUCTURE cell only with OPEN). Long
// runs (text, values, comments, CDATA, instruction bodies) are searched eight
// code units at a time in aligned 16-byte blocks, which never leave the page
// that holds the line's zero. Nothing is allocated per token.
#pragma once

#include "System/Exceptions_y.h"
#include "XML/XMLParser_xI.h"

// A start state that no rule accepts, or a state that cannot go on.
class CyXMLParserStateException : public QuillException {
 public:
  using QuillException::QuillException;
};

// The fields of the scanner, in one record so that a whole line can be
// scanned on a local copy that the compiler keeps in registers.
struct TyXMLParserFields {
  const Char* _TStart = nullptr;  // first character of the line
  bool _EOF = false;              // the line is the document's last
  const Char* _Text0 = nullptr;   // first character of the current token
  bool _TextMissing0 = false;     // the token before was a missing token
  NativeUInt _StackG0 = 0;        // state in which the current token was scanned
  NativeUInt _StackS0 = 0;
  const Char* _Text1 = nullptr;  // scan position, just after the current token
  bool _TextMissing1 = false;    // the current token is a missing token
  NativeUInt _StackG1 = 0;       // state after the current token
  NativeUInt _StackS1 = 0;
  Int64 _Delta = 0;                // running nesting delta since the line start
  bool _DeltaUp = false;           // the current token opened a level
  bool _DeltaUpWaiting = false;    // an opening is pending for the next text
  bool _DeltaDown = false;         // a pending closing was applied at this token
  bool _DeltaDownWaiting = false;  // a closing is pending
  bool _Saturated = false;         // a group too deep to count was met
};

class TxXMLParser final : public TxObject, public virtual IxXMLParser {
 public:
  TxXMLParser() noexcept = default;

  // True when the scanner can start in (StackG, StackS): every level has a
  // rule, both words hold the same number of levels and the count of
  // further nested groups is consistent.
  static bool IsValidState(NativeUInt StackG, NativeUInt StackS) noexcept;

  void First(const Char* XML, bool EndOfFile, NativeUInt StackG, NativeUInt StackS) override;
  void Next() override;
  void Scan() override;
  void ScanUntilEOL(const Char* XML, bool EndOfFile, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax,
                    NativeUInt& StackG, NativeUInt& StackS) override;
  void LowerExtra() override;
  void RaiseExtra() override;
  void GoToState(Integer Symbol, Integer Group) override;
  void GoToStateForgetExtra(Integer Symbol) override;
  void PushState(Integer Symbol, Integer Group) override;
  void PopState() override;
  bool getIsDone() override;

  NativeUInt getStackG0() override { return _F._StackG0; }
  NativeUInt getStackS0() override { return _F._StackS0; }
  Integer getGroup0() override { return static_cast<Integer>(_F._StackG0 & XMLParserGroupCode); }
  Integer getGroupExtra0() override { return static_cast<Integer>(_F._StackG0 & XMLParserCell); }
  bool getExtra0() override { return (_F._StackG0 & XMLParserGroup::EXTRA) != 0; }
  Integer getSymbol0() override { return static_cast<Integer>(_F._StackS0 & XMLParserCell); }
  String getGroupStr0() override;
  String getSymbolStr0() override;

  NativeUInt getStackG1() override { return _F._StackG1; }
  NativeUInt getStackS1() override { return _F._StackS1; }
  Integer getGroup1() override { return static_cast<Integer>(_F._StackG1 & XMLParserGroupCode); }
  Integer getGroupExtra1() override { return static_cast<Integer>(_F._StackG1 & XMLParserCell); }
  bool getExtra1() override { return (_F._StackG1 & XMLParserGroup::EXTRA) != 0; }
  Integer getSymbol1() override { return static_cast<Integer>(_F._StackS1 & XMLParserCell); }
  String getGroupStr1() override;
  String getSymbolStr1() override;

  Int64 getDeltaPos() override { return _F._Delta; }
  Int64 getDeltaNeg() override { return _F._DeltaUp ? _F._Delta - 1 : _F._Delta; }
  bool getDeltaUp() override { return _F._DeltaUp; }
  bool getDeltaDown() override { return _F._DeltaDown; }
  Integer getOffset0() override { return static_cast<Integer>(_F._Text0 - _F._TStart) + 1; }
  Integer getOffset1() override { return static_cast<Integer>(_F._Text1 - _F._TStart) + 1; }
  bool getIsWhitespace() override;
  const Char* getText() override { return _F._Text0; }
  bool getTextIsMissing() override { return _F._TextMissing1; }
  bool getTextWasMissing() override { return _F._TextMissing0; }
  Integer getCount() override { return static_cast<Integer>(_F._Text1 - _F._Text0); }
  bool getIsSaturated() override { return _F._Saturated; }

 protected:
  ~TxXMLParser() override = default;

 private:
  TyXMLParserFields _F;
};
