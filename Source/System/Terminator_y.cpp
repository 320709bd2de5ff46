/*
 * Builds the crash message and its mail address from a reason and a stack trace, shows them
 * through the user-interface host and then ends the process. LastError and OutOfMemory only supply
 * a reason and the current stack, and Terminate does the rest. The error-box functions underneath
 * flatten their lines into one content text for the host.
 */
#include "System/Terminator_y.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>

#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "System/StackTrace_y.h"
#include "System/Utf_y.h"

const StringView SupportMailAddress = u"support@tavrix.org";

namespace {
// The separator goes between lines only, so an empty list gives an empty text and an empty entry
// becomes a blank line.
String TerminatorJoin(const std::vector<String>& Lines, StringView Separator) {
  String R;
  for (size_t I = 0; I < Lines.size(); ++I) {
    if (I) R += Separator;
    R += Lines[I];
  }
  return R;
}

String EscapeForMail(StringView Text) {
  return UTF8ToCharStrict(CyRFC2396::Escape(std::string_view(CharToUTF8Lenient(Text))));
}
}  // namespace

String CyTerminator::MailAddress(StringView Title, StringView Reason, StringView StackTrace) {
  // Subject and body are escaped one by one before they are joined, so the "?" and "&" that divide
  // the address stay as they are.
  String Subject = String(Title) + u" crashed";
  String Body = String(Reason) + u"\r\n\r\n" + String(StackTrace);
  return u"mailto:" + String(SupportMailAddress) + u"?subject=" + EscapeForMail(Subject) + u"&body=" +
         EscapeForMail(Body);
}

std::vector<String> CyTerminator::ContentLines(StringView Reason, StringView StackTrace) {
  return {u"If you were in the middle of something, the information you were working on might be lost.",
          u"We are sorry for the inconvenience.",
          u"",
          String(Reason),
          u"",
          String(StackTrace),
          u"",
          u"Please send this error message to " + String(SupportMailAddress) + u".",
          u"",
          u"Thank you,",
          u"-- The Tavrix Team"};
}

void CyTerminator::Terminate(StringView Reason, StringView StackTrace) {
  // Memory may be what ran out: a message that cannot be built still ends
  // the process instead of passing the failure back to the caller. Only a
  // dialog that cannot be shown raises (QuillException, from the host).
  try {
    ShowCrashMessage(Reason, StackTrace);
  } catch (const std::bad_alloc&) {
    // Static text and a direct write to standard error need no heap, which has just failed; the -
    // 1 leaves out the closing NUL.
    static constexpr char Text[] = "tavrix: crashed without memory for the crash message\n";
    (void)!::write(2, Text, sizeof Text - 1);
  }
  TerminateNow();
}

void CyTerminator::ShowCrashMessage(StringView Reason, StringView StackTrace) {
  Ref<IyApplicationInfo> Info = GetApplicationInfo();
  String Title = Info->getName() + u" " +
                 Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild |
                                  IyApplicationInfo::VersionBitness);
  std::vector<TyErrorBoxButton> Buttons{{0, u"Send"}, {1, u"Exit"}};
  // Built before the dialog opens, so running out of memory here means that no dialog appears.
  String Mail = MailAddress(Title, Reason, StackTrace);
  Integer Button = ErrorBoxLines(Info->getName(), {Title + u" has a problem and needs to close."},
                                 ContentLines(Reason, StackTrace), Buttons);
  // 0 is the identifier given to Send above; with another answer the function just returns.
  if (Button == 0) UserInterfaceHost().OpenURL(Mail);
}

void CyTerminator::LastError() {
  // Read first, because the calls that follow may change errno.
  int Code = errno;
  Terminate(SystemErrorMessage(Code, false), StackTraceText(0));
}

void CyTerminator::OutOfMemory() { Terminate(u"Out of Memory", StackTraceText(0)); }

// _Exit runs neither atexit handlers nor static destructors.
void CyTerminator::TerminateNow() { std::_Exit(TerminatorExitCode); }

Integer ErrorBox(StringView Caption, StringView Instruction, StringView Content,
                 const std::vector<TyErrorBoxButton>& Buttons) {
  return UserInterfaceHost().ErrorBox(Caption, Instruction, Content, Buttons);
}

Integer ErrorBoxLines(StringView Caption, const std::vector<String>& InstructionLines,
                      const std::vector<String>& ContentLines, const std::vector<TyErrorBoxButton>& Buttons) {
  return ErrorBox(Caption, u"",
                  TerminatorJoin(InstructionLines, u"\r\n") + u"\r\n\r\n" + TerminatorJoin(ContentLines, u"\r\n"),
                  Buttons);
}
