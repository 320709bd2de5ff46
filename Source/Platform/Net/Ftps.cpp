/*
 * Runs FTP operations over explicit TLS on one easy handle. Those that take a path first refuse
 * line breaks in it; then Prepare resets the handle, the operation adds its own options, Runner
 * performs, and Finish turns the result into 1 or 0 and sets Status and Reply. Options must be set
 * after Prepare, since its reset drops earlier ones. Logon comes first because it stores the name
 * and password that Prepare gives to each later transfer.
 */
#include "Platform/Net/Ftps.h"

#include <cstring>
#include <ctime>
#include <sstream>

#include "Platform/Net/CurlSetup.h"

namespace {
// Called once for each reply line, so the latest final line wins. "230-Welcome" has "-" in fourth
// place and is passed over; "230 Done" is kept. Returning less than the full count would end the
// transfer.
size_t CollectHeader(char* P, size_t Size, size_t N, void* User) {
  std::string Line(P, Size * N);
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n')) Line.pop_back();
  // The last line of a reply: three digits and a blank.
  if (Line.size() >= 4 && isdigit(static_cast<unsigned char>(Line[0])) && Line[3] == ' ')
    *static_cast<std::string*>(User) = Line;
  return Size * N;
}

size_t CollectBody(char* P, size_t Size, size_t N, void* User) {
  static_cast<std::string*>(User)->append(P, Size * N);
  return Size * N;
}

size_t DeliverBody(char* P, size_t Size, size_t N, void* User) {
  (*static_cast<const std::function<void(const void*, size_t)>*>(User))(P, Size * N);
  return Size * N;
}

size_t ReadSource(char* P, size_t Size, size_t N, void* User) {
  // Zero from the source ends the upload normally; a negative count aborts it.
  int64_t Got = (*static_cast<const std::function<int64_t(void*, size_t)>*>(User))(P, Size * N);
  return Got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(Got);
}

// A path that would end one command and start another on the control
// connection.
bool IsUnsafePath(const std::string& Path) { return Path.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

int MonthOf(const std::string& M) {
  static const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int I = 0; I < 12; ++I)
    if (M == Months[I]) return I;
  return -1;
}

}  // namespace

// E is written only once the line is known to be an entry, so the other two answers leave it as it
// was.
TyFtpsListLine ParseFtpsListLine(const std::string& Line, TyFtpsEntry& E, std::time_t Now) {
  std::istringstream In(Line);
  std::string Mode, Links, Owner, Group, Size, Month, Day, TimeOrYear;
  if (!(In >> Mode >> Links >> Owner >> Group >> Size >> Month >> Day >> TimeOrYear)) return TyFtpsListLine::NoEntry;
  // The columns are split at any run of blanks, but the name is the rest of the line, so blanks
  // inside it survive. Just one separating blank is removed, which keeps a name's own leading
  // blank.
  std::string Name;
  std::getline(In, Name);
  if (Name.size() < 2 || Name[0] != ' ') return TyFtpsListLine::NoEntry;
  Name.erase(0, 1);
  // A symbolic link is listed as "name -> target"; only the name is kept, and the entry does not
  // count as a folder.
  if (Mode[0] == 'l') {
    size_t Arrow = Name.find(" -> ");
    if (Arrow != std::string::npos) Name.erase(Arrow);
  }
  // "." and "..", and names no file of a folder can have here (a path, a
  // line break) are left out of the listing.
  if (Name == "." || Name == ".." || Name.find_first_of(std::string("/\\\r\n\0", 5)) != std::string::npos)
    return TyFtpsListLine::LeftOut;
  E.Name = Name;
  E.IsFolder = Mode[0] == 'd';
  E.Size = std::strtoll(Size.c_str(), nullptr, 10);
  std::tm T{};
  T.tm_mon = MonthOf(Month);
  T.tm_mday = std::atoi(Day.c_str());
  std::tm NowTm{};
  gmtime_r(&Now, &NowTm);
  // The current year is tried first. With Now at 10 January 2025, "Dec 20 14:05" becomes 20
  // December 2025, more than 86400 seconds ahead, so the year drops to 2024. atoi stops at the
  // colon, giving 14, and the minutes are read from behind it.
  if (TimeOrYear.find(':') != std::string::npos) {
    T.tm_year = NowTm.tm_year;
    T.tm_hour = std::atoi(TimeOrYear.c_str());
    T.tm_min = std::atoi(TimeOrYear.c_str() + TimeOrYear.find(':') + 1);
    // A time without a year lies within the last six months.
    if (timegm(&T) > Now + 86400) --T.tm_year;
  } else {
    T.tm_year = std::atoi(TimeOrYear.c_str()) - 1900;
  }
  // An unknown month leaves tm_mon at -1 and the time at 0. timegm reads the fields as UTC,
  // whatever the local time zone.
  E.Time = T.tm_mon < 0 ? 0 : static_cast<int64_t>(timegm(&T));
  return TyFtpsListLine::Entry;
}

// The library keeps the addresses of Error and LastLine, so both live here beside the handle, at
// an address that stays put while the object exists.
struct TyFtps::TyImpl {
  CURL* Curl = nullptr;
  TyCurlRunner Runner;
  std::string Host;
  int Port = 21;
  std::string UserName, Password;
  int Status = 0;
  std::string Reply, LastLine;
  char Error[CURL_ERROR_SIZE] = {0};

  std::string BaseURL() const { return "ftp://" + Host + ":" + std::to_string(Port) + "/"; }
  // "%2F" keeps the path absolute, not relative to the login folder.
  std::string URLOf(const std::string& Path) const {
    // The leading "/" is cut and put back as "%2F": "/a/b c.xml" becomes "%2Fa/b%20c.xml" after
    // the base URL.
    return BaseURL() + "%2F" + CurlEscapePath(Path.empty() || Path[0] != '/' ? Path : Path.substr(1));
  }

  void Prepare(const std::string& URL) {
    // The reset drops options, not connections; those stay with Runner's multi handle, so the next
    // operation can go on over the same login.
    curl_easy_reset(Curl);
    CurlApplySettings(Curl, Error);
    // Finish would otherwise take a refusal of an earlier operation for the answer to this one.
    LastLine.clear();
    curl_easy_setopt(Curl, CURLOPT_URL, URL.c_str());
    curl_easy_setopt(Curl, CURLOPT_USERNAME, UserName.c_str());
    curl_easy_setopt(Curl, CURLOPT_PASSWORD, Password.c_str());
    // Demands TLS for both control and data connections: a server without it fails the transfer
    // instead of getting the password in the clear.
    curl_easy_setopt(Curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(Curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(Curl, CURLOPT_HEADERFUNCTION, &CollectHeader);
    curl_easy_setopt(Curl, CURLOPT_HEADERDATA, &LastLine);
  }

  int Finish(CURLcode Code) {
    if (Code == CURLE_OK) {
      Status = 0;
      Reply.clear();
      return 1;
    }
    // Only a reply of 400 or more explains the failure. "550 Failed to open file." gives 550 and
    // the text from the fifth character on; after a "150" and a broken connection, the status is 0
    // and the library's message is used.
    int Line = LastLine.size() >= 4 ? std::atoi(LastLine.substr(0, 3).c_str()) : 0;
    if (Line >= 400) {
      Status = Line;
      Reply = LastLine.substr(4);
    } else {
      Status = 0;
      Reply = CurlFailureMessage(Code, Error, Host);
    }
    return 0;
  }

  int Refuse(const char* Text) {
    Status = 0;
    Reply = Text;
    return 0;
  }

  // All commands are checked before one is sent, so a bad new name cannot leave a rename half
  // begun. They run in list order, which puts RNFR before RNTO.
  int Commands(std::initializer_list<std::string> List) {
    for (const std::string& C : List)
      if (IsUnsafePath(C)) return Refuse("The name holds a line break.");
    curl_slist* Quote = nullptr;
    for (const std::string& C : List) Quote = curl_slist_append(Quote, C.c_str());
    Prepare(BaseURL());
    curl_easy_setopt(Curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(Curl, CURLOPT_QUOTE, Quote);
    CURLcode Code = Runner.Perform(Curl);
    // The handle holds only a pointer to the list, so the list lives until the transfer is over
    // and is taken off the handle before it is freed.
    curl_easy_setopt(Curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(Quote);
    return Finish(Code);
  }
};

TyFtps::TyFtps(std::string Host, int Port) : _Impl(std::make_unique<TyImpl>()) {
  CurlGlobalInit();
  _Impl->Curl = curl_easy_init();
  _Impl->Host = std::move(Host);
  _Impl->Port = Port;
}

TyFtps::~TyFtps() {
  // The easy handle goes first; Runner's multi handle is cleaned up after it, when _Impl is
  // destroyed.
  if (_Impl->Curl) curl_easy_cleanup(_Impl->Curl);
}

TyNetLogon TyFtps::Logon(const std::string& UserName, const std::string& Password) {
  _Impl->UserName = UserName;
  _Impl->Password = Password;
  _Impl->Prepare(_Impl->BaseURL());
  curl_easy_setopt(_Impl->Curl, CURLOPT_NOBODY, 1L);
  CURLcode Code = _Impl->Runner.Perform(_Impl->Curl);
  // The return value is not needed here, but the call sets what StatusCode and Reply answer.
  _Impl->Finish(Code);
  switch (Code) {
    case CURLE_OK:
      return TyNetLogon::Done;
    case CURLE_LOGIN_DENIED:
      return TyNetLogon::Refused;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
      return TyNetLogon::Untrusted;
    case CURLE_OPERATION_TIMEDOUT:
      return TyNetLogon::TimedOut;
    default:
      return TyNetLogon::NoConnection;
  }
}

int TyFtps::MakeFolder(const std::string& Path) { return _Impl->Commands({"MKD " + Path}); }
int TyFtps::RemoveFolder(const std::string& Path) { return _Impl->Commands({"RMD " + Path}); }
int TyFtps::DeleteFile(const std::string& Path) { return _Impl->Commands({"DELE " + Path}); }
int TyFtps::Rename(const std::string& From, const std::string& To) {
  return _Impl->Commands({"RNFR " + From, "RNTO " + To});
}

int TyFtps::EnterFolder(const std::string& FolderPath) {
  if (IsUnsafePath(FolderPath)) return _Impl->Refuse("The name holds a line break.");
  // The closing "/" makes the library treat the last part as a folder to change into rather than a
  // file: "/a" becomes "/a/".
  std::string Folder = FolderPath.empty() || FolderPath.back() != '/' ? FolderPath + "/" : FolderPath;
  _Impl->Prepare(_Impl->URLOf(Folder));
  curl_easy_setopt(_Impl->Curl, CURLOPT_NOBODY, 1L);
  return _Impl->Finish(_Impl->Runner.Perform(_Impl->Curl));
}

int TyFtps::List(const std::string& FolderPath, std::vector<TyFtpsEntry>& Entries) {
  if (IsUnsafePath(FolderPath)) return _Impl->Refuse("The name holds a line break.");
  std::string Folder = FolderPath.empty() || FolderPath.back() != '/' ? FolderPath + "/" : FolderPath;
  std::string Body;
  _Impl->Prepare(_Impl->URLOf(Folder));
  curl_easy_setopt(_Impl->Curl, CURLOPT_WRITEFUNCTION, &CollectBody);
  curl_easy_setopt(_Impl->Curl, CURLOPT_WRITEDATA, &Body);
  // On failure the caller's Entries keep their old content, as they are cleared only after this.
  if (!_Impl->Finish(_Impl->Runner.Perform(_Impl->Curl))) return 0;
  Entries.clear();
  std::istringstream In(Body);
  // The listing comes in ASCII mode, where the library turns every CR into
  // a line end: a name with a line break arrives as an entry line cut short
  // and a line of another shape, and both are left out.
  bool LastWasEntry = false;
  for (std::string Line; std::getline(In, Line);) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    if (Line.empty()) continue;
    TyFtpsEntry E;
    // A name "a", CR, "b" arrives as an entry "a" and a line "b"; the second is NoEntry and
    // removes the first. LastWasEntry is then false, so a further stray line cannot remove an
    // earlier, good entry. A "total " line removes nothing.
    TyFtpsListLine Kind = ParseFtpsListLine(Line, E, std::time(nullptr));
    if (Kind == TyFtpsListLine::Entry) Entries.push_back(std::move(E));
    else if (Kind == TyFtpsListLine::NoEntry && LastWasEntry && Line.rfind("total ", 0) != 0) Entries.pop_back();
    LastWasEntry = Kind == TyFtpsListLine::Entry;
  }
  return 1;
}

// Sink may already have received pieces when the answer is 0, so the caller must not take them for
// the whole file.
int TyFtps::Download(const std::string& Path, const std::function<void(const void*, size_t)>& Sink) {
  if (IsUnsafePath(Path)) return _Impl->Refuse("The name holds a line break.");
  _Impl->Prepare(_Impl->URLOf(Path));
  curl_easy_setopt(_Impl->Curl, CURLOPT_WRITEFUNCTION, &DeliverBody);
  curl_easy_setopt(_Impl->Curl, CURLOPT_WRITEDATA, &Sink);
  return _Impl->Finish(_Impl->Runner.Perform(_Impl->Curl));
}

int TyFtps::Upload(const std::string& Path, const std::function<int64_t(void*, size_t)>& Source) {
  if (IsUnsafePath(Path)) return _Impl->Refuse("The name holds a line break.");
  _Impl->Prepare(_Impl->URLOf(Path));
  // No size is announced; the body ends when Source gives 0.
  curl_easy_setopt(_Impl->Curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(_Impl->Curl, CURLOPT_UPLOAD_BUFFERSIZE, CurlUploadBufferBytes);
  curl_easy_setopt(_Impl->Curl, CURLOPT_READFUNCTION, &ReadSource);
  curl_easy_setopt(_Impl->Curl, CURLOPT_READDATA, &Source);
  return _Impl->Finish(_Impl->Runner.Perform(_Impl->Curl));
}

int TyFtps::StatusCode() const { return _Impl->Status; }
// The reference shows the latest operation's text: the next one overwrites it, so copy it to keep
// it.
const std::string& TyFtps::Reply() const { return _Impl->Reply; }
