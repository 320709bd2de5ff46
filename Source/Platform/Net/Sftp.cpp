/*
 * Carries file operations over one SSH connection with libssh2 in blocking mode. Connect opens the
 * socket, shakes hands and checks the host key; then comes a login by key or password, and
 * StartSftp opens the channel that the folder and file operations use. These answer 1, or 0 by way
 * of TyImpl::Fail, which turns the library's last error into the status and message the caller
 * reads. An open TyFile points back into the TyImpl for its error reports and holds a handle of
 * the channel, so it must be released before its TySftp is destroyed or connects again.
 */
#include "Platform/Net/Sftp.h"

#include <fcntl.h>
#include <libssh2.h>
#include <libssh2_sftp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace {
void Libssh2Init() {
  // libssh2_init is not safe for threads at once, and several TySftp objects may be constructed in
  // parallel; call_once lets a single call through and makes the others wait for it.
  static std::once_flag Once;
  std::call_once(Once, [] { libssh2_init(0); });
}

// A connected TCP socket, or -1; the connection is bounded by TimeoutMSec
// (TimedOut tells that the time ran out).
int ConnectSocket(const std::string& Host, int Port, long TimeoutMSec, bool& TimedOut) {
  TimedOut = false;
  addrinfo Hints{}, *List = nullptr;
  Hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(Host.c_str(), std::to_string(Port).c_str(), &Hints, &List) != 0) return -1;
  int Result = -1;
  // A name may stand for several addresses (IPv6 and IPv4, say). They are tried in the order of
  // the resolver until one connects; the time limit counts for each address anew.
  for (addrinfo* A = List; A && Result < 0; A = A->ai_next) {
    int S = socket(A->ai_family, A->ai_socktype | SOCK_CLOEXEC, A->ai_protocol);
    if (S < 0) continue;
    // A blocking connect would wait as long as the system likes. Without blocking it answers
    // EINPROGRESS at once, and poll can do the waiting with a limit.
    fcntl(S, F_SETFL, fcntl(S, F_GETFL) | O_NONBLOCK);
    int R = connect(S, A->ai_addr, A->ai_addrlen);
    if (R != 0 && errno == EINPROGRESS) {
      pollfd P{S, POLLOUT, 0};
      int Error = 0;
      socklen_t L = sizeof Error;
      int Ready = poll(&P, 1, static_cast<int>(TimeoutMSec));
      if (Ready == 0) TimedOut = true;
      // A socket also becomes writable when the connection failed, so poll alone proves nothing:
      // SO_ERROR tells the outcome. Unless it is 0, R keeps its -1 and the socket is closed below.
      if (Ready == 1 && getsockopt(S, SOL_SOCKET, SO_ERROR, &Error, &L) == 0 && Error == 0) R = 0;
    }
    if (R == 0) {
      fcntl(S, F_SETFL, fcntl(S, F_GETFL) & ~O_NONBLOCK);
      // Requests are small and each waits for its answer: sent at once, not
      // held back until the previous segment is acknowledged (which the
      // peer delays by up to 40 ms).
      const int On = 1;
      setsockopt(S, IPPROTO_TCP, TCP_NODELAY, &On, sizeof On);
      Result = S;
    } else {
      close(S);
    }
  }
  freeaddrinfo(List);
  return Result;
}

// Base64 without the "=" padding, the form OpenSSH prints fingerprints in. A last group of one
// byte gives two characters, one of two bytes three: the byte 0x4D makes V 0x4D0000, whose top
// sextets 19 and 16 give "TQ". The 32 bytes of a SHA-256 hash give 43 characters.
std::string Base64(const unsigned char* P, size_t N) {
  static const char T[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string R;
  for (size_t I = 0; I < N; I += 3) {
    unsigned V = P[I] << 16 | (I + 1 < N ? P[I + 1] << 8 : 0) | (I + 2 < N ? P[I + 2] : 0);
    R += T[V >> 18 & 63];
    R += T[V >> 12 & 63];
    if (I + 1 < N) R += T[V >> 6 & 63];
    if (I + 2 < N) R += T[V & 63];
  }
  return R;
}

// The library numbers key types one way for a session and another way for known-hosts entries,
// where the type is a field of a bit mask. The result is meant to be or-ed with the name and
// encoding bits, as Connect does.
int KnownHostKeyBits(int HostKeyType) {
  switch (HostKeyType) {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
      return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS:
      return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
      return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
      return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
      return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
      return LIBSSH2_KNOWNHOST_KEY_ED25519;
    default:
      return LIBSSH2_KNOWNHOST_KEY_UNKNOWN;
  }
}

// The index is the status code of the SFTP protocol, so the order of the names must stay: 2 gives
// "SSH_FX_NO_SUCH_FILE". A code past the table, from 14 on, counts as a general failure.
const char* StatusName(unsigned long Code) {
  static const char* Names[] = {"SSH_FX_OK",
                                "SSH_FX_EOF",
                                "SSH_FX_NO_SUCH_FILE",
                                "SSH_FX_PERMISSION_DENIED",
                                "SSH_FX_FAILURE",
                                "SSH_FX_BAD_MESSAGE",
                                "SSH_FX_NO_CONNECTION",
                                "SSH_FX_CONNECTION_LOST",
                                "SSH_FX_OP_UNSUPPORTED",
                                "SSH_FX_INVALID_HANDLE",
                                "SSH_FX_NO_SUCH_PATH",
                                "SSH_FX_FILE_ALREADY_EXISTS",
                                "SSH_FX_WRITE_PROTECT",
                                "SSH_FX_NO_MEDIA"};
  return Code < sizeof Names / sizeof *Names ? Names[Code] : "SSH_FX_FAILURE";
}

// Indexed by the same codes as StatusName; a status added to one table needs its text at the same
// place in the other.
const char* StatusMessage(unsigned long Code) {
  static const char* Texts[] = {"Success",           "End of file",     "No such file",
                                "Permission denied", "Failure",         "Bad message",
                                "No connection",     "Connection lost", "Operation unsupported",
                                "Invalid handle",    "No such path",    "File already exists",
                                "Write protected",   "No media"};
  return Code < sizeof Texts / sizeof *Texts ? Texts[Code] : "Failure";
}
}  // namespace

// The state shared by a TySftp and its open files. A null pointer or a Socket of -1 means not
// open, which is what lets Close run at any stage of a connection, and twice.
struct TySftp::TyImpl {
  std::string Host;
  int Port = 22;
  int Socket = -1;
  LIBSSH2_SESSION* Session = nullptr;
  LIBSSH2_SFTP* Sftp = nullptr;
  std::string Status, Message;

  void Close() {
    // From the inside out: shutting down the channel and disconnecting the session still send
    // messages, so each needs the layer below it, and the socket goes last.
    if (Sftp) libssh2_sftp_shutdown(Sftp);
    Sftp = nullptr;
    if (Session) {
      libssh2_session_disconnect(Session, "Closed");
      libssh2_session_free(Session);
    }
    Session = nullptr;
    if (Socket >= 0) close(Socket);
    Socket = -1;
  }

  // Status and message of the last failure of the session or the channel.
  int Fail() {
    int Code = Session ? libssh2_session_last_errno(Session) : LIBSSH2_ERROR_SOCKET_DISCONNECT;
    // This code means the server answered with an SFTP status, which the channel holds. Other
    // errors come from the session, or there is none; they have no SFTP name, so Status is emptied
    // and only the message tells what happened.
    if (Code == LIBSSH2_ERROR_SFTP_PROTOCOL && Sftp) {
      unsigned long S = libssh2_sftp_last_error(Sftp);
      Status = StatusName(S);
      Message = StatusMessage(S);
    } else {
      char* Text = nullptr;
      if (Session) libssh2_session_last_error(Session, &Text, nullptr, 0);
      Status.clear();
      Message = Text && *Text ? Text : "The connection to the server was lost";
    }
    return 0;
  }

  std::string KnownHostsFile() const {
    std::string F = NetSettings().KnownHostsFile;
    if (!F.empty()) return F;
    const char* Home = getenv("HOME");
    return std::string(Home ? Home : "") + "/.ssh/known_hosts";
  }
};

TySftp::TySftp(std::string Host, int Port) : _Impl(std::make_unique<TyImpl>()) {
  Libssh2Init();
  _Impl->Host = std::move(Host);
  _Impl->Port = Port;
}

TySftp::~TySftp() { _Impl->Close(); }

TyNetLogon TySftp::Connect(const std::function<bool(const std::string&, const std::string&)>& AcceptUnknownKey) {
  TyImpl& I = *_Impl;
  // Makes Connect usable again on the same object. The login and the channel go with the old
  // session, so both have to be done anew.
  I.Close();
  TyNetSettings S = NetSettings();
  bool TimedOut = false;
  I.Socket = ConnectSocket(I.Host, I.Port, S.ConnectTimeoutMSec, TimedOut);
  if (I.Socket < 0) {
    I.Message = "The server could not be reached";
    return TimedOut ? TyNetLogon::TimedOut : TyNetLogon::NoConnection;
  }
  I.Session = libssh2_session_init();
  libssh2_session_set_blocking(I.Session, 1);
  libssh2_session_set_timeout(I.Session, S.ConnectTimeoutMSec);
  // A failed handshake leaves socket and session in place; the next Connect or the destructor
  // releases them. Only the library's own timeout counts as TimedOut.
  if (int R = libssh2_session_handshake(I.Session, I.Socket); R != 0) {
    I.Fail();
    return R == LIBSSH2_ERROR_TIMEOUT ? TyNetLogon::TimedOut : TyNetLogon::NoConnection;
  }
  // The handshake was held to the connect limit; from here each blocking library call gets the
  // longer or shorter limit for stalled transfers.
  libssh2_session_set_timeout(I.Session, S.StallTimeoutMSec);

  size_t Length = 0;
  int Type = 0;
  const char* Key = libssh2_session_hostkey(I.Session, &Length, &Type);
  LIBSSH2_KNOWNHOSTS* Known = libssh2_knownhost_init(I.Session);
  std::string File = I.KnownHostsFile();
  // A file that does not exist yet leaves the collection empty, so the check below answers
  // NOTFOUND and the key is treated as unknown.
  libssh2_knownhost_readfile(Known, File.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH);
  int Bits = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | KnownHostKeyBits(Type);
  libssh2_knownhost* Found = nullptr;
  int Check = Key ? libssh2_knownhost_checkp(Known, I.Host.c_str(), I.Port, Key, Length, Bits, &Found)
                  : LIBSSH2_KNOWNHOST_CHECK_FAILURE;
  // The form known-hosts files use: the bare host for port 22, otherwise with brackets and port,
  // such as "[host]:2222". The check above gets host and port apart, but an added entry must carry
  // this name to be found again.
  std::string Name = I.Port == 22 ? I.Host : "[" + I.Host + "]:" + std::to_string(I.Port);
  TyNetLogon Result = TyNetLogon::Done;
  // A changed key is refused without asking AcceptUnknownKey, since it may mean that another
  // machine answers under this name. The user has to remove the old entry by hand.
  if (Check == LIBSSH2_KNOWNHOST_CHECK_MISMATCH) {
    I.Message = "The host key of the server " + Name +
                " has changed. The connection was refused; if the change is expected, remove the old key from " + File;
    Result = TyNetLogon::Untrusted;
  } else if (Check != LIBSSH2_KNOWNHOST_CHECK_MATCH) {
    const char* Hash = libssh2_hostkey_hash(I.Session, LIBSSH2_HOSTKEY_HASH_SHA256);
    std::string Fingerprint =
        Hash ? "SHA256:" + Base64(reinterpret_cast<const unsigned char*>(Hash), 32) : std::string("?");
    // Only a key that was not found may be accepted. A failed check, or an empty AcceptUnknownKey,
    // ends in the refusal below.
    if (Check == LIBSSH2_KNOWNHOST_CHECK_NOTFOUND && AcceptUnknownKey && AcceptUnknownKey(Name, Fingerprint)) {
      libssh2_knownhost_addc(Known, Name.c_str(), nullptr, Key, Length, nullptr, 0, Bits, nullptr);
      size_t Slash = File.rfind('/');
      // Creates just the last folder of the path, private to the user as SSH expects of ~/.ssh; if
      // it exists, mkdir fails and changes nothing.
      if (Slash != std::string::npos) mkdir(File.substr(0, Slash).c_str(), 0700);
      libssh2_knownhost_writefile(Known, File.c_str(), LIBSSH2_KNOWNHOST_FILE_OPENSSH);
    } else {
      I.Message =
          "The host key of the server " + Name + " (" + Fingerprint + ") is not known; the connection was refused";
      Result = TyNetLogon::Untrusted;
    }
  }
  libssh2_knownhost_free(Known);
  // After a refusal no session is left, so a login tried all the same cannot send credentials to
  // this server. Message stays readable, as Close does not touch it.
  if (Result != TyNetLogon::Done) I.Close();
  return Result;
}

bool TySftp::AuthenticateWithKey(const std::string& UserName, const std::string& PrivateKeyFile) {
  // The null arguments are the public key file, which the library then derives from the private
  // key, and the pass phrase. A failure does not set StatusCode or Message, and a password may
  // still be tried on the same session.
  return _Impl->Session && libssh2_userauth_publickey_fromfile_ex(_Impl->Session, UserName.c_str(),
                                                                  static_cast<unsigned>(UserName.size()), nullptr,
                                                                  PrivateKeyFile.c_str(), nullptr) == 0;
}

TyNetLogon TySftp::AuthenticateWithPassword(const std::string& UserName, const std::string& Password) {
  if (!_Impl->Session) return TyNetLogon::NoConnection;
  int R = libssh2_userauth_password_ex(_Impl->Session, UserName.c_str(), static_cast<unsigned>(UserName.size()),
                                       Password.c_str(), static_cast<unsigned>(Password.size()), nullptr);
  if (R == 0) return TyNetLogon::Done;
  // Run for every failure, so Message holds the library's text whichever result is chosen below.
  // Only a login the server turned down is Refused; other errors say nothing about the password.
  _Impl->Fail();
  if (R == LIBSSH2_ERROR_AUTHENTICATION_FAILED || R == LIBSSH2_ERROR_PASSWORD_EXPIRED) return TyNetLogon::Refused;
  return R == LIBSSH2_ERROR_TIMEOUT ? TyNetLogon::TimedOut : TyNetLogon::NoConnection;
}

int TySftp::StartSftp() {
  _Impl->Sftp = libssh2_sftp_init(_Impl->Session);
  return _Impl->Sftp ? 1 : _Impl->Fail();
}

int TySftp::MakeFolder(const std::string& Path) {
  return libssh2_sftp_mkdir_ex(_Impl->Sftp, Path.c_str(), static_cast<unsigned>(Path.size()), 0755) == 0
             ? 1
             : _Impl->Fail();
}

int TySftp::RemoveFolder(const std::string& Path) {
  return libssh2_sftp_rmdir_ex(_Impl->Sftp, Path.c_str(), static_cast<unsigned>(Path.size())) == 0 ? 1 : _Impl->Fail();
}

int TySftp::DeleteFile(const std::string& Path) {
  return libssh2_sftp_unlink_ex(_Impl->Sftp, Path.c_str(), static_cast<unsigned>(Path.size())) == 0 ? 1 : _Impl->Fail();
}

int TySftp::Rename(const std::string& From, const std::string& To) {
  // The overwrite flag is left out on purpose of the call, because callers are promised a failure
  // when To exists.
  return libssh2_sftp_rename_ex(_Impl->Sftp, From.c_str(), static_cast<unsigned>(From.size()), To.c_str(),
                                static_cast<unsigned>(To.size()),
                                LIBSSH2_SFTP_RENAME_ATOMIC | LIBSSH2_SFTP_RENAME_NATIVE) == 0
             ? 1
             : _Impl->Fail();
}

int TySftp::Stat(const std::string& Path, TySftpEntry& Entry) {
  // Zeroed first, so an attribute the server does not send reads as 0. Entry is written only on
  // success, and its Name is left as it was.
  LIBSSH2_SFTP_ATTRIBUTES A{};
  if (libssh2_sftp_stat_ex(_Impl->Sftp, Path.c_str(), static_cast<unsigned>(Path.size()), LIBSSH2_SFTP_STAT, &A) != 0)
    return _Impl->Fail();
  Entry.Size = static_cast<int64_t>(A.filesize);
  Entry.Time = static_cast<int64_t>(A.mtime);
  Entry.IsFolder = LIBSSH2_SFTP_S_ISDIR(A.permissions);
  return 1;
}

int TySftp::List(const std::string& FolderPath, std::vector<TySftpEntry>& Entries) {
  LIBSSH2_SFTP_HANDLE* H = libssh2_sftp_open_ex(_Impl->Sftp, FolderPath.c_str(),
                                                static_cast<unsigned>(FolderPath.size()), 0, 0, LIBSSH2_SFTP_OPENDIR);
  if (!H) return _Impl->Fail();
  Entries.clear();
  // Ends in exactly the slash needed to append a name: "/a" becomes "/a/", while "/" stays as it
  // is.
  std::string Folder = FolderPath.empty() || FolderPath.back() != '/' ? FolderPath + "/" : FolderPath;
  char Name[1024];
  for (;;) {
    LIBSSH2_SFTP_ATTRIBUTES A{};
    int N = libssh2_sftp_readdir_ex(H, Name, sizeof Name, nullptr, 0, &A);
    if (N < 0) {
      libssh2_sftp_closedir(H);
      return _Impl->Fail();
    }
    if (N == 0) break;
    TySftpEntry E;
    E.Name.assign(Name, static_cast<size_t>(N));
    if (E.Name == "." || E.Name == "..") continue;
    E.Size = static_cast<int64_t>(A.filesize);
    E.Time = static_cast<int64_t>(A.mtime);
    E.IsFolder = LIBSSH2_SFTP_S_ISDIR(A.permissions);
    // The listing describes the link itself, so its target is asked for with Stat, at the cost of
    // one more request per link. A dangling link stays a non-folder; its failed Stat sets the
    // status although List goes on, so the status counts only after a 0.
    if (LIBSSH2_SFTP_S_ISLNK(A.permissions)) {
      TySftpEntry Target;
      if (Stat(Folder + E.Name, Target)) E.IsFolder = Target.IsFolder;
    }
    Entries.push_back(std::move(E));
  }
  libssh2_sftp_closedir(H);
  return 1;
}

std::unique_ptr<TySftp::TyFile> TySftp::OpenRead(const std::string& Path) {
  LIBSSH2_SFTP_HANDLE* H = libssh2_sftp_open_ex(_Impl->Sftp, Path.c_str(), static_cast<unsigned>(Path.size()),
                                                LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
  if (!H) {
    _Impl->Fail();
    return nullptr;
  }
  LIBSSH2_SFTP_ATTRIBUTES A{};
  if (libssh2_sftp_fstat_ex(H, &A, 0) != 0) {
    // The status is taken before the handle is closed, because closing is a request of its own and
    // may replace the last error.
    _Impl->Fail();
    libssh2_sftp_close_handle(H);
    return nullptr;
  }
  return std::unique_ptr<TyFile>(new TyFile(_Impl.get(), H, static_cast<int64_t>(A.filesize)));
}

std::unique_ptr<TySftp::TyFile> TySftp::OpenWrite(const std::string& Path, bool CreateNew) {
  // EXCL makes the server refuse an existing file, so testing and creating are one step there;
  // TRUNC empties it instead.
  unsigned long Flags = LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | (CreateNew ? LIBSSH2_FXF_EXCL : LIBSSH2_FXF_TRUNC);
  LIBSSH2_SFTP_HANDLE* H = libssh2_sftp_open_ex(_Impl->Sftp, Path.c_str(), static_cast<unsigned>(Path.size()), Flags,
                                                0644, LIBSSH2_SFTP_OPENFILE);
  if (!H) {
    _Impl->Fail();
    return nullptr;
  }
  return std::unique_ptr<TyFile>(new TyFile(_Impl.get(), H, 0));
}

const std::string& TySftp::StatusCode() const { return _Impl->Status; }
const std::string& TySftp::Message() const { return _Impl->Message; }

TySftp::TyFile::~TyFile() {
  // The result of the close is lost here. Whoever writes a file and must know that it arrived
  // calls Close first, which leaves nothing for this to do.
  if (_Handle) libssh2_sftp_close_handle(static_cast<LIBSSH2_SFTP_HANDLE*>(_Handle));
}

int64_t TySftp::TyFile::Read(int64_t Offset, void* P, size_t Count) {
  auto* H = static_cast<LIBSSH2_SFTP_HANDLE*>(_Handle);
  // A seek throws away what the library has read ahead, so it is done only when needed: after 100
  // bytes read at 0, a read at 100 goes on without one.
  if (Offset != _Where) libssh2_sftp_seek64(H, static_cast<libssh2_uint64_t>(Offset));
  _Where = Offset;
  size_t Got = 0;
  // The library may deliver less than asked for in one call. Reading on until Count is reached
  // means that a short result tells the end of the file.
  while (Got < Count) {
    ssize_t N = libssh2_sftp_read(H, static_cast<char*>(P) + Got, Count - Got);
    if (N < 0) {
      _Owner->Fail();
      return -1;
    }
    if (N == 0) break;
    Got += static_cast<size_t>(N);
  }
  _Where += static_cast<int64_t>(Got);
  return static_cast<int64_t>(Got);
}

int TySftp::TyFile::Write(const void* P, size_t Count) {
  auto* H = static_cast<LIBSSH2_SFTP_HANDLE*>(_Handle);
  size_t Done = 0;
  while (Done < Count) {
    ssize_t N = libssh2_sftp_write(H, static_cast<const char*>(P) + Done, Count - Done);
    if (N < 0) return _Owner->Fail();
    // The library answers how many bytes went through, which may be fewer than given; the next
    // round passes the rest from there.
    Done += static_cast<size_t>(N);
  }
  _Size += static_cast<int64_t>(Count);
  return 1;
}

int TySftp::TyFile::Close() {
  auto* H = static_cast<LIBSSH2_SFTP_HANDLE*>(_Handle);
  // Cleared before the close, whatever its result, so that the destructor does not close the
  // handle a second time. Another Close then finds no handle and answers 0.
  _Handle = nullptr;
  return H && libssh2_sftp_close_handle(H) == 0 ? 1 : _Owner->Fail();
}
