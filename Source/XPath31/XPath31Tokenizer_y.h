// The XPath 3.1 tokenizer: turns the scanner's tokens into the step stream
// that the parser reads. It keeps every step of a parse in one array, looks
// ahead two steps and back three, records the rule context and token type
// under which the parser consumed each step, and settles the role of every
// scanned name (XPath has no reserved words) from the look-ahead texts and
// the rule context of the token just consumed.
//
// The step array: three X_BOF steps, then one step per token. The current
// step is the third from the end, the two after it are scanned look-ahead.
// A scanner error becomes an X_ERROR step whose text is the message; Next
// raises that message when the step becomes current. The tokenizer can also
// be driven with empty rule contexts, without a parser.
#pragma once

#include <vector>

#include "System/Object_y.h"
#include "XPath31/XPath31Scanner_y.h"
#include "XPath31/XPath31Tokens_y.h"
#include "XPath31/XPath31TokenTypes_y.h"

// One token of an XPath text. PHead and PTail are 0-based offsets into the
// text (never pointers, so a step stays meaningful however the step array
// grows or is copied): the token's first code unit after skipped whitespace
// and comments (for X_AVT the end of the previous token, for X_ERROR the start
// of the failing span) and the first code unit after it.
struct TyXPath31Step {
  Integer PHead = 0;
  Integer PTail = 0;
  // "X_Comma[ParamList]": the token and the rule that consumed the step;
  // empty until the parser has matched it. The text is interned for the
  // life of the process, so copies of a step keep it.
  StringView RuleContext;
  TyXPath31Token XPath31Token = X_BOF;
  // 1-based position of PHead in the text (UTF-16 code units).
  Integer XPath31TokenIndex = 1;
  // The text from PHead to PTail; for a scanner error its message.
  String XPath31TokenText;
  TyXPath31TokenType XPath31TokenType = xtError;
};
using PyXPath31Step = TyXPath31Step*;
using TyXPath31Steps = std::vector<TyXPath31Step>;

struct IyXPath31Tokenizer : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F3B1E-2C47-4D59-9E8A-31F05B7C2D02}");
  // Stores RuleContext and XPath31TokenType in the current step and advances
  // by one step. Raises QuillException when the new current step is X_ERROR.
  virtual void Next(StringView RuleContext, TyXPath31TokenType XPath31TokenType) = 0;
  // The current step is X_EOF.
  virtual bool getIsDone() = 0;
  // Steps relative to the current one; each pointer is valid until the next
  // call of Next.
  virtual PyXPath31Step getPreviousPreviousPreviousStep() = 0;
  virtual PyXPath31Step getPreviousPreviousStep() = 0;
  virtual PyXPath31Step getPreviousStep() = 0;
  virtual PyXPath31Step getCurrentStep() = 0;
  virtual PyXPath31Step getNextStep() = 0;
  virtual PyXPath31Step getNextNextStep() = 0;
  // The step Offset places after the current one (negative: before it);
  // an offset outside the array raises an assertion failure.
  virtual PyXPath31Step getStep(Integer Offset) = 0;
  // Every step, X_BOF and look-ahead steps included.
  virtual const TyXPath31Steps& getXPath31Steps() = 0;
  // The text that the step offsets refer to.
  virtual const String& getXPath31() = 0;
};
Y_REGISTER_INTERFACE(IyXPath31Tokenizer);

// A rule context as a text that lives as long as the process: the same view
// for equal texts. The parser's own contexts are interned already.
StringView XPath31InternRuleContext(StringView RuleContext);

class CyXPath31Tokenizer final : public CyObject, public virtual IyXPath31Tokenizer {
 public:
  // AVT true tokenizes an attribute value template. Scans the first two
  // tokens; a scanner error there raises only when its step becomes current.
  CyXPath31Tokenizer(String XPath31, bool AVT);

  void Next(StringView RuleContext, TyXPath31TokenType XPath31TokenType) override {
    NextInterned(XPath31InternRuleContext(RuleContext), XPath31TokenType);
  }
  // Next for a rule context that lives as long as the process (a literal or
  // an interned text).
  void NextInterned(StringView RuleContext, TyXPath31TokenType XPath31TokenType);
  TyXPath31Token CurrentToken() noexcept { return Current().XPath31Token; }
  const TyXPath31Step& CurrentStep() noexcept { return Current(); }
  bool getIsDone() override { return Current().XPath31Token == X_EOF; }
  PyXPath31Step getPreviousPreviousPreviousStep() override { return getStep(-3); }
  PyXPath31Step getPreviousPreviousStep() override { return getStep(-2); }
  PyXPath31Step getPreviousStep() override { return getStep(-1); }
  PyXPath31Step getCurrentStep() override { return &Current(); }
  PyXPath31Step getNextStep() override { return &_XPath31Steps[_XPath31Steps.size() - 2]; }
  PyXPath31Step getNextNextStep() override { return &_XPath31Steps.back(); }
  PyXPath31Step getStep(Integer Offset) override;
  const TyXPath31Steps& getXPath31Steps() override { return _XPath31Steps; }
  const String& getXPath31() override { return _XPath31Scanner->getText(); }

 private:
  TyXPath31Step& Current() noexcept { return _XPath31Steps[_XPath31Steps.size() - 3]; }
  TyXPath31Step& FromEnd(size_t N) noexcept { return _XPath31Steps[_XPath31Steps.size() - N]; }
  void DisambiguateName(StringView RuleContext);
  void ScanInto(TyXPath31Step& Step);

  Integer _Skip = 0;
  Ref<CyXPath31Scanner> _XPath31Scanner;
  TyXPath31Steps _XPath31Steps;
};
