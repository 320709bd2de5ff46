// The exception family of the base framework.
//
//   Exception                    the run-time library's base: a message text
//   ├─ EConvertError             conversions and formatting
//   ├─ EAssertionFailed          a failed internal check (catchable)
//   ├─ EIntfCastError            "Interface not supported"
//   ├─ QuillException            the general failure of an operation
//   │   ├─ QuillFileNotFoundException
//   │   └─ EStringListError      an index outside a list's items
//   ├─ QuillReasonException      a failure with a documented reason
//   └─ CyException
//       ├─ CyNilObjectException  an operation a null object does not support
//       └─ CyShouldNeverHappenException  never raised: ends the process
#pragma once

#include <exception>
#include <string>

#include "System/Format_y.h"
#include "System/Types_y.h"

class Exception : public std::exception {
 public:
  Exception() = default;
  explicit Exception(String Message) : _Message(std::move(Message)) {}
  ~Exception() override = default;

  const String& Message() const noexcept { return _Message; }
  void SetMessage(String Message) {
    _Message = std::move(Message);
    _What.clear();
  }
  // The message as UTF-8, for logs and test output.
  const char* what() const noexcept override;

 private:
  String _Message;
  mutable std::string _What;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

class EIntfCastError : public Exception {
 public:
  using Exception::Exception;
};

class QuillException : public Exception {
 public:
  // 1: Format formatted with Args; first code and message of E.
  QuillException(StringView Format, TyFormatArgs Args, const std::exception& E);
  // 2: Text; first code and message of E.
  QuillException(StringView Text, const std::exception& E);
  // 3: Format formatted with Args; Code as first code.
  QuillException(Integer Code, StringView Format, TyFormatArgs Args);
  // 4: Text; Code as first code.
  QuillException(Integer Code, StringView Text);
  // 5: Format formatted with Args.
  QuillException(StringView Format, TyFormatArgs Args);
  // 6: Text.
  explicit QuillException(StringView Text);
  // 7: empty message.
  QuillException() = default;
  // 8: the system's message for the error number Code, ending in one full
  // stop; empty for a number the system does not know.
  explicit QuillException(Integer Code);

  Integer FirstCode() const noexcept { return _FirstCode; }
  const String& FirstMessageW() const noexcept { return _FirstMessageW; }
  virtual String getMessageW() const;
  String MessageW() const { return getMessageW(); }
  // The message, then CR LF and the first message when there is one.
  virtual String getMessageWithFirstMessageW() const;
  String MessageWithFirstMessageW() const { return getMessageWithFirstMessageW(); }

 private:
  void TakeFirst(const std::exception& E);
  Integer _FirstCode = 0;
  String _FirstMessageW;
};

// "List index out of bounds (%d)": a list, a list control or a string
// block asked for an item it does not hold (a programming error, which the
// crash report shows as "StringList Error").
class EStringListError : public QuillException {
 public:
  using QuillException::QuillException;
};

class QuillFileNotFoundException : public QuillException {
 public:
  using QuillException::QuillException;
};

class QuillReasonException : public Exception {
 public:
  QuillReasonException(StringView ReasonFormat, TyFormatArgs ReasonArgs, StringView ReasonDoc, StringView ReasonID);
  const String& getReason() const noexcept { return _Reason; }
  const String& getReasonDoc() const noexcept { return _ReasonDoc; }
  const String& getReasonID() const noexcept { return _ReasonID; }

 private:
  String _Reason, _ReasonDoc, _ReasonID;
};

class CyException : public Exception {
 public:
  using Exception::Exception;
};

class CyNilObjectException : public CyException {
 public:
  CyNilObjectException() = default;
};

// Marks a state that must never occur. Constructing it ends the process
// through the terminator with the reason "Assertion Failed" and the call
// stack, so it never reaches a handler.
class CyShouldNeverHappenException : public CyException {
 public:
  [[noreturn]] CyShouldNeverHappenException();
};

// Ends the process as a state that must never occur.
[[noreturn]] void ShouldNeverHappen();

// Raises EAssertionFailed "Assertion failure (<Unit>, line <Line>)".
[[noreturn]] void RaiseAssertion(StringView Unit, Integer Line);
inline void yAssert(bool Condition, StringView Unit, Integer Line) {
  if (!Condition) RaiseAssertion(Unit, Line);
}

// Runs Action where a failure changes nothing: a rollback, a clean-up on the
// way out, a destructor's last step. Whatever Action raises is dropped, as
// there is nothing left for the caller to undo or report.
template <class TAction>
void BestEffort(TAction&& Action) noexcept {
  try {
    Action();
  } catch (...) {
    // Dropped: see above.
  }
}

// The system's message for an error number: trailing blanks, control
// characters and full stops removed; with AddFullStop one full stop added
// to a text that is not empty.
String SystemErrorMessage(Integer Code, bool AddFullStop);

// Checks of POSIX results. "The last error" is errno.
Integer CheckWin32Bool(Integer Value);  // raises when Value is 0
void* CheckWin32Pointer(void* Value);   // raises when Value is nil
void* CheckWin32Handle(void* Value);    // raises when Value is nil
void* CheckWin32Result(void* Value);    // raises when Value is nil
HRESULT CheckHResult(HRESULT Value);    // raises when Value is negative
// A file descriptor: raises when it is negative; QuillFileNotFoundException
// for ENOENT and ENOTDIR, QuillException otherwise.
int CheckFileHandle(int Handle);
// A result of a POSIX call that answers -1 and sets errno on failure.
Int64 CheckPosix(Int64 Result);

// The message to show for E: MessageWithFirstMessageW for a QuillException,
// the message for every other exception.
String ExceptionMessageW(const std::exception& E);

// Shows ExceptionMessageW(E) in the warning message box.
void ShowExceptionBox(const std::exception& E);
