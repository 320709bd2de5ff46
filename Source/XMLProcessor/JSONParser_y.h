// The JSON parser: checks that a text is one well-formed JSON value (RFC
// 8259, strict) and reports its structure to a listener as it goes. It
// stops at the first error.
//
// It keeps the open arrays and objects on a stack of its own instead of
// recursing, so any depth parses without exhausting the call stack; the
// events and messages are those of a recursive-descent parser.
//
// The parser reads one token of look-ahead; its events and messages are those
// of a recursive-descent parser, although the open arrays and objects sit on a
// stack of its own.
#pragma once

#include <vector>

#include "XMLProcessor/JSONNonTerminals_y.h"
#include "XMLProcessor/JSONParserListener_y.h"
#include "XMLProcessor/JSONScanner_y.h"

struct IyJSONParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B2E8D41-9F6A-4C17-8E3B-D04A7C6F19E2}");
  // True: one well-formed value; outputs -1, -1 and empty. False: the first
  // error's line, column and message; an exception of the family that is
  // not a JSON error (one raised by a listener) gives -1, -1 and its message.
  virtual bool Parse(Integer& Line, Integer& Linepos, String& Reason) = 0;
};
Y_REGISTER_INTERFACE(IyJSONParser);

class CyJSONParser : public CyObject, public virtual IyJSONParser {
 public:
  CyJSONParser(const Ref<IyJSONScanner>& Scanner, const Ref<IyJSONParserListener>& Listener);
  bool Parse(Integer& Line, Integer& Linepos, String& Reason) override;
  // The start of the current token, on its line.
  Integer getCurrentLine();
  Integer getCurrentLinepos();
  TyJSONToken getCurrentToken();

 protected:
  // Parses one value with everything nested in it.
  virtual void ParseValue();
  void CheckToken(TyJSONToken ExpectedToken);
  void MatchToken(TyJSONToken ExpectedToken);
  void SkipToken();
  [[noreturn]] void Error(StringView Format, TyFormatArgs Args);
  [[noreturn]] void ErrorExpectingNonTerminals(const std::vector<TyJSONNonTerminal>& ExpectedNonTerminals);
  [[noreturn]] void ErrorExpectingTokens(const std::vector<TyJSONToken>& ExpectedTokens);

 private:
  void ParseObjectMember();
  Ref<IyJSONParserListener> _Listener;
  Ref<IyJSONScanner> _Scanner;
  IyJSONParserListener* _L;
  IyJSONScanner* _S;
};
