// The error of JSON scanning and parsing: a 1-based line, a 1-based column
// in UTF-16 code units and an English message, which is also the
// exception's message.
#pragma once

#include "System/Exceptions_y.h"

class JSONException : public Exception {
 public:
  JSONException(Integer Line, Integer Linepos, String Reason)
      : Exception(Reason), _Line(Line), _Linepos(Linepos), _Reason(std::move(Reason)) {}
  Integer getLine() const noexcept { return _Line; }
  Integer getLinepos() const noexcept { return _Linepos; }
  const String& getReason() const noexcept { return _Reason; }

 private:
  Integer _Line, _Linepos;
  String _Reason;
};
