#include "Dialogs/WebBrowsers_y.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "IO/AtomicOutputStream18_y.h"
#include "IO/Path_y.h"
#include "IO/Processes_y.h"
#include "IO/URL_y.h"
#include "Sync/ToolHosts_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

String ReplaceAllText(StringView Text, StringView From, StringView To) {
  String Out;
  size_t I = 0;
  while (I < Text.size()) {
    if (Text.substr(I, From.size()) == From) {
      Out += To;
      I += From.size();
    } else {
      Out += Text[I++];
    }
  }
  return Out;
}

// The same tab for the Chromium family: the switch before the arguments.
String SameTabVariant(StringView Command) { return ReplaceAllText(Command, u"--", u"--same-tab --"); }

std::string EnvOr(const char* Name, const std::string& Default) {
  const char* V = std::getenv(Name);
  return V && *V ? std::string(V) : Default;
}

// The "applications" folders, the most important first.
std::vector<std::filesystem::path> ApplicationFolders() {
  const std::string Home = EnvOr("HOME", "/");
  std::vector<std::filesystem::path> Folders{std::filesystem::path(EnvOr("XDG_DATA_HOME", Home + "/.local/share")) /
                                             "applications"};
  std::stringstream Dirs(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
  for (std::string D; std::getline(Dirs, D, ':');)
    if (!D.empty()) Folders.push_back(std::filesystem::path(D) / "applications");
  return Folders;
}

// A desktop id: the path below the folder with "/" as "-".
String DesktopID(const std::filesystem::path& Folder, const std::filesystem::path& File) {
  std::string Relative = std::filesystem::relative(File, Folder).string();
  for (char& C : Relative)
    if (C == '/') C = '-';
  return UTF8ToCharLenient(Relative);
}

const StringView KnownProducts[] = {u"ArtisBrowser",   u"Brave Browser",          u"Firefox", u"Google Chrome",
                                    u"Microsoft Edge", u"Opera Internet Browser", u"Vivaldi"};

}  // namespace

// --- One browser ----------------------------------------------------------

CyWebBrowser::CyWebBrowser(StringView Exe, StringView OpenNewTabCommand, StringView ProductName,
                           StringView ProductVersion, StringView ProgID, StringView UserModelID)
    : _Exe(Exe),
      _OpenNewTabCommand(OpenNewTabCommand),
      _ProductName(ProductName),
      _ProductVersion(ProductVersion),
      _ProgID(ProgID),
      _UserModelID(UserModelID) {}

void CyWebBrowser::OpenNewTab(const Ref<IyURL>& URL, bool Focus) { OpenNewTab(URL->getToStr(), Focus); }
void CyWebBrowser::OpenNewTab(StringView URL, bool) { StartProcess(CommandArguments(getOpenNewTabCommand(), URL)); }
void CyWebBrowser::OpenSameTab(const Ref<IyURL>& URL, bool Focus) { OpenSameTab(URL->getToStr(), Focus); }
void CyWebBrowser::OpenSameTab(StringView URL, bool) { StartProcess(CommandArguments(getOpenSameTabCommand(), URL)); }

String CyArtisBrowser::getName() { return u"Artis Browser"; }
String CyArtisBrowser::getOpenSameTabCommand() { return getOpenNewTabCommand(); }
String CyBraveBrowser::getName() { return u"Brave Browser"; }
String CyBraveBrowser::getOpenSameTabCommand() { return SameTabVariant(getOpenNewTabCommand()); }
String CyFirefoxBrowser::getName() { return u"Firefox"; }
String CyFirefoxBrowser::getOpenSameTabCommand() { return getOpenNewTabCommand(); }
// The Chromium family opens local pages without the switch that would let
// them read other local files: the help pages work without it.
String CyGoogleChromeBrowser::getName() { return u"Chrome"; }
String CyGoogleChromeBrowser::getOpenSameTabCommand() { return SameTabVariant(getOpenNewTabCommand()); }
String CyMicrosoftEdgeBrowser::getName() { return u"Microsoft Edge"; }
String CyMicrosoftEdgeBrowser::getOpenSameTabCommand() { return SameTabVariant(getOpenNewTabCommand()); }
String CyOperaInternetBrowser::getName() { return u"Opera"; }
String CyOperaInternetBrowser::getOpenSameTabCommand() { return SameTabVariant(getOpenNewTabCommand()); }
String CyVivaldiBrowser::getName() { return u"Vivaldi"; }
String CyVivaldiBrowser::getOpenSameTabCommand() { return SameTabVariant(getOpenNewTabCommand()); }

// --- Commands -------------------------------------------------------------

String DesktopEntryCommand(StringView Exec) {
  String Out;
  bool HasURL = false;
  for (size_t I = 0; I < Exec.size(); ++I) {
    if (Exec[I] != u'%' || I + 1 >= Exec.size()) {
      Out += Exec[I];
      continue;
    }
    const Char Code = Exec[++I];
    switch (Code) {
      case u'u':
      case u'U':
      case u'f':
      case u'F':
        // One URL, even where the entry takes lists.
        if (!HasURL) Out += u"%1";
        HasURL = true;
        break;
      case u'%':
        Out += u"%%";
        break;
      default:
        // The other field codes (icon, name, location, deprecated ones)
        // expand to nothing here.
        break;
    }
  }
  if (!HasURL) Out += u" %1";
  return Out;
}

std::vector<String> CommandArguments(StringView Command, StringView URL) {
  // Split first: quotes and blanks of the command only, never of the URL.
  std::vector<String> Words;
  String Word;
  bool InWord = false, Quoted = false;
  for (size_t I = 0; I < Command.size(); ++I) {
    const Char C = Command[I];
    if (Quoted) {
      if (C == u'\\' && I + 1 < Command.size()) {
        Word += Command[++I];
      } else if (C == u'"') {
        Quoted = false;
      } else {
        Word += C;
      }
    } else if (C == u'"') {
      Quoted = InWord = true;
    } else if (C == u' ' || C == u'\t' || C == u'\n') {
      if (InWord) Words.push_back(std::move(Word));
      Word.clear();
      InWord = false;
    } else {
      if (C == u'\\' && I + 1 < Command.size()) {
        Word += Command[++I];
      } else {
        Word += C;
      }
      InWord = true;
    }
  }
  if (InWord) Words.push_back(std::move(Word));
  // Then the URL, in one pass, so nothing in it is read again.
  for (String& W : Words) {
    String Out;
    for (size_t I = 0; I < W.size(); ++I) {
      if (W[I] == u'%' && I + 1 < W.size() && W[I + 1] == u'1') {
        Out += URL;
        ++I;
      } else if (W[I] == u'%' && I + 1 < W.size() && W[I + 1] == u'%') {
        Out += u'%';
        ++I;
      } else {
        Out += W[I];
      }
    }
    W = std::move(Out);
  }
  return Words;
}

bool ReadDesktopEntry(StringView Path, StringView ID, TyDesktopEntry& Entry) {
  std::ifstream In(CharToUTF8Lenient(Path), std::ios::binary);
  if (!In) return false;
  Entry = TyDesktopEntry{};
  Entry.ID = String(ID);
  bool InGroup = false, Application = false, Hidden = false;
  for (std::string Line; std::getline(In, Line);) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    if (Line.empty() || Line[0] == '#') continue;
    if (Line[0] == '[') {
      InGroup = Line == "[Desktop Entry]";
      continue;
    }
    if (!InGroup) continue;
    const size_t Eq = Line.find('=');
    if (Eq == std::string::npos) continue;
    std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
    while (!Key.empty() && Key.back() == ' ') Key.pop_back();
    while (!Value.empty() && Value.front() == ' ') Value.erase(0, 1);
    if (Key == "Type") Application = Value == "Application";
    else if (Key == "Name") Entry.Name = UTF8ToCharLenient(Value);
    else if (Key == "Exec") Entry.Exec = UTF8ToCharLenient(Value);
    else if (Key == "Hidden") Hidden = Value == "true";
    else if (Key == "MimeType") {
      std::stringstream Types(Value);
      for (std::string T; std::getline(Types, T, ';');)
        if (T == "x-scheme-handler/https") Entry.HandlesHTTPS = true;
        else if (T == "x-scheme-handler/http") Entry.HandlesHTTP = true;
    }
  }
  return Application && !Hidden && !Entry.Exec.empty();
}

Ref<IyWebBrowser> WebBrowserOfEntry(const TyDesktopEntry& E) {
  const String Command = DesktopEntryCommand(E.Exec);
  const std::vector<String> Words = CommandArguments(Command, u"");
  const String Exe = Words.empty() ? String() : Words[0];
  const StringView N = E.Name;
  if (N == u"ArtisBrowser") return New<CyArtisBrowser>(Exe, Command, N, u"", E.ID, u"");
  if (N == u"Brave Browser") return New<CyBraveBrowser>(Exe, Command, N, u"", E.ID, u"");
  if (N == u"Firefox") return New<CyFirefoxBrowser>(Exe, Command, N, u"", E.ID, u"");
  if (N == u"Google Chrome") return New<CyGoogleChromeBrowser>(Exe, Command, N, u"", E.ID, u"");
  if (N == u"Microsoft Edge") return New<CyMicrosoftEdgeBrowser>(Exe, Command, N, u"", E.ID, u"");
  if (N == u"Opera Internet Browser") return New<CyOperaInternetBrowser>(Exe, Command, N, u"", E.ID, u"");
  if (N == u"Vivaldi") return New<CyVivaldiBrowser>(Exe, Command, N, u"", E.ID, u"");
  return New<CyWebBrowser>(Exe, Command, N, u"", E.ID, u"");
}

namespace {

// The desktop's opener (xdg-open) found on PATH; empty when it is not there.
std::string DesktopOpener() {
  const char* Path = std::getenv("PATH");
  std::stringstream Folders(Path ? Path : "");
  for (std::string Folder; std::getline(Folders, Folder, ':');) {
    if (Folder.empty() || Folder[0] != '/') continue;
    const std::filesystem::path P = std::filesystem::path(Folder) / "xdg-open";
    std::error_code Error;
    const auto Status = std::filesystem::status(P, Error);
    if (!Error && std::filesystem::is_regular_file(Status) &&
        (Status.permissions() & (std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                 std::filesystem::perms::others_exec)) != std::filesystem::perms::none)
      return P.string();
  }
  return std::string();
}

}  // namespace

// --- The browsers ---------------------------------------------------------

CyWebBrowsers::CyWebBrowsers() {
  for (StringView Key : KnownProducts) _Browsers[String(Key)] = nullptr;
  std::map<String, bool> Seen;
  for (const std::filesystem::path& Folder : ApplicationFolders()) {
    std::error_code Error;
    std::filesystem::recursive_directory_iterator It(Folder, Error), End;
    for (; !Error && It != End; It.increment(Error)) {
      if (It->path().extension() != ".desktop") continue;
      const String ID = DesktopID(Folder, It->path());
      // An id found in an earlier folder hides the later ones, also when
      // it is hidden itself.
      if (Seen[ID]) continue;
      Seen[ID] = true;
      TyDesktopEntry Entry;
      if (!ReadDesktopEntry(UTF8ToCharLenient(It->path().string()), ID, Entry)) continue;
      _Entries[ID] = Entry;
      if (!Entry.HandlesHTTPS) continue;
      if (auto K = _Browsers.find(Entry.Name); K != _Browsers.end()) K->second = WebBrowserOfEntry(Entry);
    }
  }
}

Ref<IyWebBrowser> CyWebBrowsers::Browser(StringView Key) {
  const auto K = _Browsers.find(String(Key));
  return K == _Browsers.end() ? nullptr : K->second;
}

namespace {

// The desktop entry id xdg-mime names as the default for Type; empty when
// there is none.
String DefaultEntryID(StringView Type) {
  std::string ID;
  ReadProcessOutput({u"xdg-mime", u"query", u"default", String(Type)}, ID);
  while (!ID.empty() && (ID.back() == '\n' || ID.back() == '\r' || ID.back() == ' ')) ID.pop_back();
  return UTF8ToCharLenient(ID);
}

String NotSupportedText() {
  return String(DefaultBrowserNotSupportedMessage) +
         u"\r\n\r\nPlease contact support: <a href=\"mailto:support@tavrix.org\">support@tavrix.org</a>";
}

// Whether a URL names a local file and carries a query or a fragment.
bool LocalURLWithQuery(StringView URL) {
  if (URL.size() < 5 || (URL.substr(0, 5) != u"file:" && URL.substr(0, 5) != u"FILE:")) return false;
  return URL.find_first_of(u"?#") != StringView::npos;
}

// A URL as text that is safe inside an HTML attribute: every byte outside
// the URL characters (quotes, angle brackets, blanks, non-ASCII) is
// percent-encoded, and "&" written as its entity.
std::string AttributeURL(StringView URL) {
  static constexpr char Kept[] = "-._~:/?#[]@!$()*+,;=%";
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string Out;
  for (unsigned char C : CharToUTF8Lenient(URL)) {
    if (C == '&') Out += "&amp;";
    else if (std::isalnum(C) || (C != 0 && std::strchr(Kept, C) != nullptr)) Out += static_cast<char>(C);
    else {
      Out += '%';
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    }
  }
  return Out;
}

// The desktop's opener standing in for a browser. It opens a local file
// by the file's type and drops a query and a fragment: such a URL (a help
// page's command and topic) goes through a small page of the user's cache
// folder that sends the browser on to the URL whole.
class CyDesktopOpenerBrowser final : public CyWebBrowser {
 public:
  explicit CyDesktopOpenerBrowser(StringView Exe)
      : CyWebBrowser(Exe, u"\"" + String(Exe) + u"\" %1", u"xdg-open", u"", u"", u"") {}
  void OpenNewTab(StringView URL, bool Focus) override { CyWebBrowser::OpenNewTab(Reachable(URL), Focus); }
  void OpenSameTab(StringView URL, bool Focus) override { CyWebBrowser::OpenSameTab(Reachable(URL), Focus); }
  using CyWebBrowser::OpenNewTab;
  using CyWebBrowser::OpenSameTab;

 private:
  static String Reachable(StringView URL) {
    if (!LocalURLWithQuery(URL)) return String(URL);
    const String Page =
        PathOrURLToURL(UTF8ToCharLenient(PrivateUserProductFolder("XDG_CACHE_HOME", ".cache") + "/HelpRedirect.htm"));
    const std::string Target = AttributeURL(URL);
    const std::string Text =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
        "<meta http-equiv=\"refresh\" content=\"0; url=" +
        Target + "\"><title>Help</title></head><body><p><a href=\"" + Target + "\">Help</a></p></body></html>\n";
    // Replaced whole: a browser still reading the last one never sees half.
    const Ref<IyAtomicOutputStream18> Out = CyAtomicOutputStream18::Create(New<CyLocalURL>(Page));
    Out->Write(Text.data(), static_cast<Int64>(Text.size()));
    Out->Commit();
    return Page;
  }
};

}  // namespace

Ref<IyWebBrowser> CyWebBrowsers::getDefaultWebBrowser() {
  // The https default; else the http or the page default when that entry
  // is a web browser (it handles a web scheme): a page default that is an
  // editor would show the help page's source without its query.
  const TyDesktopEntry* Found = nullptr;
  for (StringView Type : {u"x-scheme-handler/https", u"x-scheme-handler/http", u"text/html"}) {
    const String ID = DefaultEntryID(Type);
    const auto E = _Entries.find(ID);
    if (ID.empty() || E == _Entries.end()) continue;
    if (Type == u"x-scheme-handler/https" || E->second.HandlesHTTPS || E->second.HandlesHTTP) {
      Found = &E->second;
      break;
    }
  }
  if (!Found) {
    // No browser is a default: the desktop's opener takes the URL as it
    // takes any other.
    if (const std::string Opener = DesktopOpener(); !Opener.empty())
      return New<CyDesktopOpenerBrowser>(UTF8ToCharLenient(Opener));
    throw QuillException(NotSupportedText());
  }
  // A known product found as a browser answers as itself.
  if (auto K = _Browsers.find(Found->Name); K != _Browsers.end() && K->second) return K->second;
  return WebBrowserOfEntry(*Found);
}

namespace {

Ref<IyWebBrowsers>& WebBrowsersSlot() {
  static Ref<IyWebBrowsers> Browsers;
  return Browsers;
}

}  // namespace

Ref<IyWebBrowsers> GetWebBrowsers() {
  Ref<IyWebBrowsers>& B = WebBrowsersSlot();
  if (!B) B = New<CyWebBrowsers>();
  return B;
}

void ReleaseWebBrowsers() { WebBrowsersSlot() = nullptr; }

namespace {

// The tools' view of the default browser.
class TyToolsWebBrowserAdapter final : public IyToolsDefaultWebBrowser {
 public:
  void OpenSameTab(const Ref<IyURL>& URL, bool Focus) override {
    GetWebBrowsers()->getDefaultWebBrowser()->OpenSameTab(URL, Focus);
  }
};

TyToolsWebBrowserAdapter ToolsWebBrowserAdapter;

}  // namespace

void RegisterToolsDefaultWebBrowser() { setToolsDefaultWebBrowser(&ToolsWebBrowserAdapter); }

void UnregisterToolsDefaultWebBrowser() {
  if (ToolsDefaultWebBrowser() == &ToolsWebBrowserAdapter) setToolsDefaultWebBrowser(nullptr);
}
