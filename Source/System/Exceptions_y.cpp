#include "System/Exceptions_y.h"

#include <cerrno>
#include <cstring>

#include "System/StackTrace_y.h"
#include "System/Terminator_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

const char* Exception::what() const noexcept {
  try {
    if (_What.empty() && !_Message.empty()) _What = CharToUTF8Lenient(_Message);
  } catch (...) {
    return "(message not available)";
  }
  return _What.c_str();
}

namespace {
Integer FirstCodeOf(const std::exception& E) {
  if (auto* Q = dynamic_cast<const QuillException*>(&E)) return Q->FirstCode();
  return 0;
}

String FirstMessageOf(const std::exception& E) {
  if (auto* Q = dynamic_cast<const QuillException*>(&E); Q && !Q->FirstMessageW().empty()) return Q->FirstMessageW();
  return ExceptionMessageW(E);
}
}  // namespace

void QuillException::TakeFirst(const std::exception& E) {
  _FirstCode = FirstCodeOf(E);
  _FirstMessageW = FirstMessageOf(E);
}

QuillException::QuillException(StringView Format, TyFormatArgs Args, const std::exception& E)
    : Exception(FormatText(Format, Args)) {
  TakeFirst(E);
}

QuillException::QuillException(StringView Text, const std::exception& E) : Exception(String(Text)) { TakeFirst(E); }

QuillException::QuillException(Integer Code, StringView Format, TyFormatArgs Args)
    : Exception(FormatText(Format, Args)), _FirstCode(Code) {}

QuillException::QuillException(Integer Code, StringView Text) : Exception(String(Text)), _FirstCode(Code) {}

QuillException::QuillException(StringView Format, TyFormatArgs Args) : Exception(FormatText(Format, Args)) {}

QuillException::QuillException(StringView Text) : Exception(String(Text)) {}

QuillException::QuillException(Integer Code) : Exception(SystemErrorMessage(Code, true)), _FirstCode(Code) {}

String QuillException::getMessageW() const { return Message(); }

String QuillException::getMessageWithFirstMessageW() const {
  if (_FirstMessageW.empty()) return getMessageW();
  return getMessageW() + u"\r\n" + _FirstMessageW;
}

QuillReasonException::QuillReasonException(StringView ReasonFormat, TyFormatArgs ReasonArgs, StringView ReasonDoc,
                                           StringView ReasonID)
    : Exception(FormatText(ReasonFormat, ReasonArgs)), _ReasonDoc(ReasonDoc), _ReasonID(ReasonID) {
  _Reason = Message();
}

CyShouldNeverHappenException::CyShouldNeverHappenException() {
  CyTerminator::Terminate(u"Assertion Failed", StackTraceText(1));
}

void ShouldNeverHappen() { CyTerminator::Terminate(u"Assertion Failed", StackTraceText(1)); }

void RaiseAssertion(StringView Unit, Integer Line) {
  throw EAssertionFailed(FormatText(u"%s (%s, line %d)", {u"Assertion failure", Unit, Line}));
}

void RaiseInterfaceNotSupported() { throw EIntfCastError(u"Interface not supported"); }

String SystemErrorMessage(Integer Code, bool AddFullStop) {
  // strerrordesc_np answers nil for a number the system does not know.
  const char* Text = Code > 0 ? strerrordesc_np(Code) : nullptr;
  String S = Text ? UTF8ToCharLenient(Text) : String();
  while (!S.empty() && (S.back() <= 32 || S.back() == u'.')) S.pop_back();
  if (AddFullStop && !S.empty()) S.push_back(u'.');
  return S;
}

Integer CheckWin32Bool(Integer Value) {
  if (Value == 0) throw QuillException(static_cast<Integer>(errno));
  return Value;
}

void* CheckWin32Pointer(void* Value) {
  if (!Value) throw QuillException(static_cast<Integer>(errno));
  return Value;
}

void* CheckWin32Handle(void* Value) { return CheckWin32Pointer(Value); }

void* CheckWin32Result(void* Value) { return CheckWin32Pointer(Value); }

HRESULT CheckHResult(HRESULT Value) {
  if (Value < 0) throw QuillException(Value);
  return Value;
}

int CheckFileHandle(int Handle) {
  if (Handle < 0) {
    int Code = errno;
    if (Code == ENOENT || Code == ENOTDIR) throw QuillFileNotFoundException(static_cast<Integer>(Code));
    throw QuillException(static_cast<Integer>(Code));
  }
  return Handle;
}

Int64 CheckPosix(Int64 Result) {
  if (Result == -1) {
    int Code = errno;
    if (Code == ENOENT || Code == ENOTDIR) throw QuillFileNotFoundException(static_cast<Integer>(Code));
    throw QuillException(static_cast<Integer>(Code));
  }
  return Result;
}

String ExceptionMessageW(const std::exception& E) {
  if (auto* Q = dynamic_cast<const QuillException*>(&E)) return Q->getMessageWithFirstMessageW();
  if (auto* X = dynamic_cast<const Exception*>(&E)) return X->Message();
  return UTF8ToCharLenient(E.what());
}

void ShowExceptionBox(const std::exception& E) {
  UserInterfaceHost().MessageBoxOK(ExceptionMessageW(E), TyMessageBoxKind::Warning);
}
