/*
 * Checks JSON text by pulling tokens from the scanner and reports each construct to the listener
 * as it is met. Parse drives everything: it consumes the begin-of-input token, has ParseValue walk
 * the whole value, then demands the end of input. Between steps the scanner's current token is the
 * next significant one, since SkipToken drops whitespace. Errors travel as exceptions from any
 * depth and become output values in Parse.
 */
#include "XMLProcessor/JSONParser_y.h"

// The raw pointers _L and _S borrow from the two references, which keep both objects alive as long
// as the parser.
CyJSONParser::CyJSONParser(const Ref<IyJSONScanner>& Scanner, const Ref<IyJSONParserListener>& Listener)
    : _Listener(Listener), _Scanner(Scanner), _L(Listener.get()), _S(Scanner.get()) {}

Integer CyJSONParser::getCurrentLine() { return _S->getTail()->Line; }
Integer CyJSONParser::getCurrentLinepos() { return JSONLinepos(*_S->getHead()); }
TyJSONToken CyJSONParser::getCurrentToken() { return _S->getToken(); }

void CyJSONParser::SkipToken() {
  // The scanner must advance at least once to leave the current token, hence the test at the end.
  do _S->Next();
  while (_S->getToken() == jsonWhitespace);
}

void CyJSONParser::CheckToken(TyJSONToken ExpectedToken) {
  if (_S->getToken() != ExpectedToken) ErrorExpectingTokens({ExpectedToken});
}

void CyJSONParser::MatchToken(TyJSONToken ExpectedToken) {
  CheckToken(ExpectedToken);
  SkipToken();
}

void CyJSONParser::Error(StringView Format, TyFormatArgs Args) {
  throw JSONException(getCurrentLine(), getCurrentLinepos(), FormatText(Format, Args));
}

void CyJSONParser::ErrorExpectingTokens(const std::vector<TyJSONToken>& ExpectedTokens) {
  const TyJSONToken Current = _S->getToken();
  // Error does not return, so the order of these tests picks the wording: text after the value
  // gives "Unexpected ','.", a missing colon at the end of the text gives "Expected ':'.", and
  // other cases name both sides.
  if (ExpectedTokens.size() == 1 && ExpectedTokens[0] == jsonEOI) Error(u"Unexpected %s.", {JSONTokenToStr(Current)});
  if (Current == jsonEOI) Error(u"Expected %s.", {JSONTokensToStr(ExpectedTokens)});
  Error(u"Expected %s, found %s.", {JSONTokensToStr(ExpectedTokens), JSONTokenToStr(Current)});
}

void CyJSONParser::ErrorExpectingNonTerminals(const std::vector<TyJSONNonTerminal>& ExpectedNonTerminals) {
  Error(u"Expected %s, found %s.", {JSONNonTerminalsToStr(ExpectedNonTerminals), JSONTokenToStr(_S->getToken())});
}

void CyJSONParser::ParseObjectMember() {
  // The listener hears of the member before CheckToken can fail, so it may get this event for a
  // token that is not a string.
  _L->StartObjectMember(_S->getHead(), _S->getTail());
  CheckToken(jsonString);
  SkipToken();
  MatchToken(jsonColon);
  _L->EndObjectMember();
}

// For [1,{"a":2}] the stack goes from empty to {false}, then to {false, true} at the brace; the
// closing brace and bracket pop one entry each, and the empty stack ends the loop.
void CyJSONParser::ParseValue() {
  // The open containers, innermost last: true for an object.
  std::vector<bool> Open;
  for (;;) {
    // A value is due.
    switch (_S->getToken()) {
      case jsonLeftCurlyBracket:
        _L->StartObject(_S->getHead());
        MatchToken(jsonLeftCurlyBracket);
        // An empty container is closed right here and never enters the stack, so the closing loop
        // below sees just containers with content.
        if (_S->getToken() != jsonRightCurlyBracket) {
          Open.push_back(true);
          ParseObjectMember();
          continue;
        }
        _L->EndObject(_S->getTail());
        MatchToken(jsonRightCurlyBracket);
        break;
      case jsonLeftSquareBracket:
        _L->StartArray(_S->getHead());
        MatchToken(jsonLeftSquareBracket);
        if (_S->getToken() != jsonRightSquareBracket) {
          Open.push_back(false);
          continue;
        }
        _L->EndArray(_S->getTail());
        MatchToken(jsonRightSquareBracket);
        break;
      case jsonLiteralFalse:
        _L->WriteLiteralFalse(_S->getHead(), _S->getTail());
        MatchToken(jsonLiteralFalse);
        break;
      case jsonLiteralNull:
        _L->WriteLiteralNull(_S->getHead(), _S->getTail());
        MatchToken(jsonLiteralNull);
        break;
      case jsonLiteralTrue:
        _L->WriteLiteralTrue(_S->getHead(), _S->getTail());
        MatchToken(jsonLiteralTrue);
        break;
      case jsonNumber:
        _L->WriteNumber(_S->getHead(), _S->getTail());
        SkipToken();
        break;
      case jsonString:
        _L->WriteString(_S->getHead(), _S->getTail());
        SkipToken();
        break;
      default:
        ErrorExpectingNonTerminals({jsonValue});
    }
    // A value is complete: close what it completes, or go on to the next
    // element or member.
    for (;;) {
      if (Open.empty()) return;
      const TyJSONToken Token = _S->getToken();
      // After a comma another element or member is required: [1,] fails because ']' starts no
      // value, and {"a":1,} fails in ParseObjectMember, which wants a string.
      if (Token == jsonComma) {
        MatchToken(jsonComma);
        if (Open.back()) ParseObjectMember();
        break;
      }
      if (Open.back()) {
        if (Token != jsonRightCurlyBracket) ErrorExpectingTokens({jsonComma, jsonRightCurlyBracket});
        _L->EndObject(_S->getTail());
        MatchToken(jsonRightCurlyBracket);
      } else {
        if (Token != jsonRightSquareBracket) ErrorExpectingTokens({jsonComma, jsonRightSquareBracket});
        _L->EndArray(_S->getTail());
        MatchToken(jsonRightSquareBracket);
      }
      Open.pop_back();
    }
  }
}

bool CyJSONParser::Parse(Integer& Line, Integer& Linepos, String& Reason) {
  try {
    _L->BOF();
    // A new scanner stands on jsonBOI; matching it loads the first real token that ParseValue
    // expects to find.
    MatchToken(jsonBOI);
    ParseValue();
    _L->EOF_();
    // EOF_ has already been reported when trailing text is rejected here. On success the skip
    // after the match just yields jsonEOI again.
    MatchToken(jsonEOI);
    Line = -1;
    Linepos = -1;
    Reason.clear();
    return true;
  } catch (const JSONException& E) {
    Line = E.getLine();
    Linepos = E.getLinepos();
    Reason = E.getReason();
  } catch (const Exception& E) {
    Line = -1;
    Linepos = -1;
    Reason = E.Message();
  }
  return false;
}
