/*
 * Puts the program on the session bus as an automation server and, independently of that, passes
 * files between running instances over sockets. The service, the listener and the activation
 * events live in function-local statics that the functions here fill and reset. Window events
 * drive the listener: it is made on the first show, stamped on later shows and activations, and
 * dropped on close. A start with files goes through HandOverFiles, which sends one Open command
 * per URL; at the other end RunInstanceCommand cuts the value out again and opens it.
 */
#include "App/Automation/AutomationServer_y.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "App/Automation/Automation_y.h"
#include "App/Commands/ProgramWindow_y.h"
#include "Commands/Command_xI.h"
#include "Platform/DBus/DBus.h"
#include "Platform/DBus/InstanceChannel.h"
#include "Platform/Gui/ApplicationEvents_y.h"
#include "Platform/LockFiles/LockFiles.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// Passed anew with each command, so it limits one URL and not a whole hand-over.
constexpr int HandOverTimeoutMs = 30000;

// Empty until StartAutomationServer has succeeded and again after StopAutomationServer, so users
// test it first.
std::unique_ptr<TyBusService>& AutomationService() {
  static std::unique_ptr<TyBusService> Service;
  return Service;
}

std::unique_ptr<TyInstanceListener>& InstanceListener() {
  static std::unique_ptr<TyInstanceListener> Listener;
  return Listener;
}

// The application's activation (a click, a key, a window given the focus)
// stamps the socket: the instance the user turned to last takes the next
// hand-over, whichever of its windows was activated.
std::unique_ptr<TApplicationEvents>& InstanceActivation() {
  static std::unique_ptr<TApplicationEvents> Events;
  return Events;
}

// L refers to the shared static, so assigning or resetting it here changes what later events see.
// A failed Listen leaves it empty, and the next Shown event tries again.
void OnProgramWindow(TyProgramWindowEvent Event) {
  std::unique_ptr<TyInstanceListener>& L = InstanceListener();
  switch (Event) {
    case TyProgramWindowEvent::Shown:
      if (!L) {
        std::string Error;
        try {
          // The session key groups the sockets HandOverFiles looks for; the process id keeps
          // instances of one session apart.
          L = TyInstanceListener::Listen(
              InstanceSocketPath(LockFolder(), InstanceSessionKey(), static_cast<long>(getpid())), RunInstanceCommand,
              Error);
        } catch (const Exception&) {
          // No private runtime folder: this instance takes no hand-overs.
        }
      } else {
        L->Stamp();
      }
      break;
    case TyProgramWindowEvent::Activated:
      if (L) L->Stamp();
      break;
    case TyProgramWindowEvent::Closed:
      L.reset();
      break;
  }
}

}  // namespace

bool WriteAutomationServiceFile(String& Error) {
  std::string E;
  // Only the path is quoted, so "-Embedding" stays an argument of its own.
  if (WriteBusServiceFile(AutomationBusName, BusExecQuote(ExecutablePath()) + " -Embedding", E)) return true;
  Error = UTF8ToCharLenient(E);
  return false;
}

bool StartAutomationServer(String& Error) {
  std::string E;
  std::unique_ptr<TyBusService> Service = TyBusService::Connect(E);
  // The objects are exported before the name is requested, so a caller that reaches the name finds
  // them. Only Failed stops the start: waiting behind another owner is a success. On failure the
  // local Service closes the connection on return.
  if (!Service || !Service->ExportTree(AutomationCall, AutomationIntrospect, E) ||
      Service->RequestName(AutomationBusName, E) == TyBusNameState::Failed) {
    Error = UTF8ToCharLenient(E);
    return false;
  }
  AutomationService() = std::move(Service);
  return true;
}

void StopAutomationServer() {
  // The connection goes first, so that no call can add an enumerator after the table has been
  // cleared.
  AutomationService().reset();
  ReleaseAutomationEnumerators();
}

bool AutomationServerOwnsName() { return AutomationService() && AutomationService()->OwnsName(AutomationBusName); }

std::string InstanceOpenCommand(StringView PathOrURL) {
  return std::string(InstanceOpenPrefix) + CharToUTF8Lenient(PathOrURL) + std::string(InstanceOpenSuffix);
}

String InstanceOpenCommandValue(std::string_view Command) {
  const size_t Open = Command.find(InstanceOpenPrefix);
  if (Open == std::string_view::npos) return String();
  // In `[Open("/a")][Open("/b")]` the prefix is found at 0, Start is 7 and Close is 9, which gives
  // "/a". Searching for the suffix from Start keeps Close - Start from going below zero.
  const size_t Start = Open + InstanceOpenPrefix.size();
  const size_t Close = Command.find(InstanceOpenSuffix, Start);
  if (Close == std::string_view::npos) return String();
  return UTF8ToCharLenient(Command.substr(Start, Close - Start));
}

void RunInstanceCommand(const std::string& Command) {
  const String Value = InstanceOpenCommandValue(Command);
  // A text without both delimiters arrives here as an empty value and is dropped without an error.
  if (Value.empty() || !IsValidPathOrURL(Value)) return;
  // The main window opens it (a failure is said in its warning box); a
  // hidden automation run without one opens it here.
  if (const auto Handler = ProgramWindowOpenRequest()) {
    Handler(Value);
    return;
  }
  const Ref<IxFiles> Files = FilesInstance();
  // A file that cannot be opened shows its warning in this instance.
  if (Files) Files->OpenURLs(TyArrayOfString{PathOrURLToURL(Value)});
}

std::string InstanceSessionIdentity() {
  // An unset variable counts as empty, since a std::string must not be built from a null pointer.
  const auto Variable = [](const char* Name) {
    const char* V = std::getenv(Name);
    return std::string(V ? V : "");
  };
  std::string Identity;
  if (const std::string Bus = Variable("DBUS_SESSION_BUS_ADDRESS"); !Bus.empty()) Identity = "bus=" + Bus;
  else Identity = "display=" + Variable("DISPLAY") + "\nwayland=" + Variable("WAYLAND_DISPLAY");
  return Identity + "\nsettings=" + UserProductFolder("XDG_CONFIG_HOME", ".config");
}

std::string InstanceSessionKey() {
  // FNV-1a, 64 bits: a name's part, not a secret (the folder is private).
  uint64_t Hash = 14695981039346656037ull;
  // The product wraps modulo 2^64, as unsigned arithmetic does. Reading bytes as unsigned char
  // keeps those from 0x80 up from being sign-extended into the high bits.
  for (const unsigned char C : InstanceSessionIdentity()) Hash = (Hash ^ C) * 1099511628211ull;
  // Sixteen digits and the terminating zero; the format pads with zeros, so the key's length is
  // fixed.
  char Text[17];
  std::snprintf(Text, sizeof Text, "%016llx", static_cast<unsigned long long>(Hash));
  return Text;
}

bool HandOverFiles(const std::vector<Ref<IyURL>>& URLs) {
  if (URLs.empty()) return false;
  std::vector<std::string> Sockets;
  try {
    Sockets = InstanceSocketsByStamp(LockFolder(), InstanceSessionKey());
  } catch (const Exception&) {
    return false;
  }
  return HandOverFilesTo(Sockets, URLs);
}

bool HandOverFilesTo(const std::vector<std::string>& Sockets, const std::vector<Ref<IyURL>>& URLs) {
  if (URLs.empty()) return false;
  // Kept across sockets. With URLs A, B, C, a first instance that takes A but not B leaves Next at
  // 1, and the second starts at B. False can therefore still mean that some URLs were taken.
  size_t Next = 0;
  for (const std::string& Socket : Sockets) {
    for (; Next < URLs.size(); ++Next) {
      std::string Error;
      if (SendInstanceCommand(Socket, InstanceOpenCommand(URLs[Next]->getToStr()), HandOverTimeoutMs, Error) !=
          TyInstanceSend::Acknowledged)
        break;
    }
    if (Next == URLs.size()) return true;
  }
  return false;
}

void InstallInstanceListener() {
  SetProgramWindowListener(OnProgramWindow);
  InstanceActivation() = std::make_unique<TApplicationEvents>();
  InstanceActivation()->OnActivate = [] { OnProgramWindow(TyProgramWindowEvent::Activated); };
}

void RemoveInstanceListener() {
  // Both event sources are cut off before the listener goes, or a late Shown event could make it
  // again.
  SetProgramWindowListener(nullptr);
  InstanceActivation().reset();
  InstanceListener().reset();
}
