#include "App/Crash/CrashReport_y.h"

#include <stdexcept>

#include "Platform/StackTrace/FaultHandler.h"
#include "Platform/StackTrace/FrameResolver.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/RFC2396_y.h"
#include "System/StackTrace_y.h"
#include "System/Terminator_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

namespace {

// A report lists at most this many frames, as StackTraceText does.
constexpr size_t CrashMaxFrames = 20;

String EscapeForCrashMail(StringView Text) {
  return UTF8ToCharStrict(CyRFC2396::Escape(std::string_view(CharToUTF8Lenient(Text))));
}

String JoinCrashLines(const std::vector<String>& Lines) {
  String R;
  for (size_t I = 0; I < Lines.size(); ++I) R += (I ? u"\r\n" : u"") + Lines[I];
  return R;
}

// The frame lines of a crash record ("/path/module(function+0x1f) [0x...]"
// each), at most CrashMaxFrames, as lines of the stack text: functions,
// files and lines named from the modules' symbols and debug information.
String CrashRecordFrames(const std::string& Frames) {
  std::vector<std::string> Lines;
  size_t At = 0;
  while (At < Frames.size() && Lines.size() < CrashMaxFrames) {
    size_t End = Frames.find('\n', At);
    if (End == std::string::npos) End = Frames.size();
    if (End > At) Lines.push_back(Frames.substr(At, End - At));
    At = End + 1;
  }
  std::vector<String> Shown;
  for (const std::string& Line : ResolveCrashFrames(Lines)) Shown.push_back(UTF8ToCharLenient(Line));
  return JoinCrashLines(Shown);
}

String ExceptionText(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const Exception& E) {
    return E.Message();
  } catch (const std::exception& E) {
    return UTF8ToCharLenient(E.what());
  } catch (...) {
    return u"Unknown error";
  }
}

}  // namespace

String CrashKindOf(std::exception_ptr Error) {
  if (!Error) return String();
  try {
    std::rethrow_exception(Error);
  } catch (const EAssertionFailed&) {
    return u"Assertion Failed";
  } catch (const std::out_of_range&) {
    return u"Range Error";
  } catch (const EStringListError&) {
    return u"StringList Error";
  } catch (...) {
    // Any other exception has no kind of its own.
  }
  return String();
}

String CrashReportTitle() {
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  return Info->getName() + u" " +
         Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild |
                          IyApplicationInfo::VersionBitness);
}

String CrashMailLink(StringView Kind, StringView Text) {
  const String Subject = CrashReportTitle() + u" has a problem";
  const String Body = String(Kind) + u"\r\n\r\n" + String(Text);
  return u"mailto:" + String(SupportMailAddress) + u"?subject=" + EscapeForCrashMail(Subject) + u"&body=" +
         EscapeForCrashMail(Body);
}

std::vector<String> CrashReportLines(StringView Kind, StringView Text) {
  return {String(Kind),
          u"",
          String(Text),
          u"",
          u"Please send this error message to " + String(SupportMailAddress) + u".",
          u"Please exit Tavrix as soon as possible.",
          u"",
          u"Thank you,",
          u"-- The Tavrix Team"};
}

Integer BuildErrorReport(StringView Kind, StringView Text) {
  const String Title = CrashReportTitle();
  const String Mail = CrashMailLink(Kind, Text);
  const std::vector<String> Lines = CrashReportLines(Kind, Text);
  Integer Button = CrashButtonClose;
  // A worker that reports waits while the main thread shows the dialog:
  // windows belong to the main thread.
  InvokeAndWait([&] {
    Button = ErrorBoxLines(GetApplicationInfo()->getName(), {Title + u" has a problem."}, Lines,
                           {{CrashButtonSend, u"Send"}, {CrashButtonClose, u"Close"}, {CrashButtonExit, u"Exit"}});
  });
  switch (Button) {
    case CrashButtonSend:
      UserInterfaceHost().OpenURL(Mail);
      break;
    case CrashButtonClose:
      break;
    case CrashButtonExit:
      CyTerminator::TerminateNow();
    default:
      // A host that answers a button the dialog does not have: the report
      // is closed as if by Close.
      break;
  }
  return Button;
}

void HandleApplicationException(std::exception_ptr Error) noexcept {
  try {
    const String Kind = CrashKindOf(Error);
    if (Kind.empty()) return ShowDispatchException(Error);
    BuildErrorReport(Kind, ExceptionText(Error) + u"\r\n\r\n" + StackTraceText(0));
  } catch (...) {
    // The boundary never raises: a dialog that cannot be shown loses the
    // report, and the loop goes on.
  }
}

std::string CrashRecordFile() { return PrivateUserProductFolder("XDG_CACHE_HOME", ".cache") + "/Crash.txt"; }

void InstallCrashReporting() {
  SetDispatchExceptionReporter(HandleApplicationException);
  InstallFaultHandler(CrashRecordFile());
}

void RemoveCrashReporting() noexcept {
  RemoveFaultHandler();
  SetDispatchExceptionReporter(nullptr);
}

bool ShowPendingCrashReport() {
  std::string Kind, Frames;
  if (!TakeCrashRecord(CrashRecordFile(), Kind, Frames)) return false;
  BuildErrorReport(UTF8ToCharLenient(Kind), CrashRecordFrames(Frames));
  return true;
}
