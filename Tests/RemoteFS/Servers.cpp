/*
 * Runs real FTPS, SFTP and WebDAV servers, and a scripted one, on loopback ports for the tests.
 * Each Start function writes keys or certificates and a configuration into the folder it is given,
 * picks a port, and has TyServer run the program; it returns an empty string, or the reason the
 * server is not available. TyServer forks the program, waits until its port accepts connections,
 * and can cut its sessions or stop it. TyCannedServer needs no program: a thread of the test
 * process records requests and sends one fixed reply. The folder must stay in place while its
 * server runs.
 */
#include "Servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace servers {

namespace {
// A socket bound to a free port of 127.0.0.1, whose number goes to Port.
int BoundLoopbackSocket(int& Port) {
  // Close-on-exec keeps the socket out of the servers and shells started later, which would
  // otherwise hold the port open after this process closed it.
  int S = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in A is still 0, which lets the kernel choose a free one; getsockname then reads
  // which it was.
  bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A);
  socklen_t L = sizeof A;
  getsockname(S, reinterpret_cast<sockaddr*>(&A), &L);
  Port = ntohs(A.sin_port);
  return S;
}
}  // namespace

// The socket is closed before the return so that the server can bind the port itself. Nothing
// reserves the number after that, so it is asked for shortly before the start.
int FreePort() {
  int Port = 0;
  close(BoundLoopbackSocket(Port));
  return Port;
}

// The parentheses send the output of a whole "a && b" chain to the log, not just that of its last
// command. The result is the exit status, or -1 when the shell was ended by a signal or could not
// be run. Log stands in single quotes, so its path must not contain one.
int Shell(const std::string& Command, const std::string& Log) {
  std::string C = "(" + Command + ") >>'" + Log + "' 2>&1";
  int R = std::system(C.c_str());
  return WIFEXITED(R) ? WEXITSTATUS(R) : -1;
}

// Sets up the account once per process. If a step fails, for instance for lack of root rights, the
// user stays empty, and callers must check Name before they use the rest.
const TyUser& TestUser() {
  static TyUser User;
  static std::once_flag Once;
  std::call_once(Once, [] {
    const std::string Name = "tavrixtest";
    // The servers change to the home folder at logon: one that exists.
    if (!getpwnam(Name.c_str()) && Shell("useradd -M -d /tmp -s /bin/sh " + Name) != 0) return;
    // An account left by an earlier run may have another home folder.
    if (std::string(getpwnam(Name.c_str())->pw_dir) != "/tmp") Shell("usermod -d /tmp " + Name);
    // One password for every test process: runs in parallel set the same.
    const std::string Password = "Tavrix-test-9c41e7";
    if (Shell("echo '" + Name + ":" + Password + "' | chpasswd") != 0) return;
    // Looked up again, since the account may have been created only just now.
    struct passwd* PW = getpwnam(Name.c_str());
    if (!PW) return;
    User = {Name, Password, static_cast<int>(PW->pw_uid), static_cast<int>(PW->pw_gid)};
  });
  return User;
}

void MakeCertificates(const std::string& F) {
  Shell("cd '" + F +
            "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=TestCA"
            " && openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1"
            " && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > ext.cnf"
            " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2"
            " -extfile ext.cnf && cat server.pem server.key > server-both.pem",
        F + "/openssl.log");
}

// Returns true once Port accepts a connection, or false with the log's text in Error. Argv[0] must
// be a full path, as execv does not search PATH. The program must stay in the foreground: one that
// detached itself would look as if it had ended, and its sessions would not be found under _Pid.
bool TyServer::Start(const std::vector<std::string>& Argv, int Port, const std::string& Log, std::string& Error) {
  _Pid = fork();
  if (_Pid == 0) {
    // In a process group of its own the server does not get the terminal's Ctrl-C along with the
    // tests.
    setpgid(0, 0);
    // The server ends with the test process however that ends (a failed
    // check under the sanitizers, the runner's per-case time limit).
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int Fd = open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(Fd, 1);
    dup2(Fd, 2);
    std::vector<char*> A;
    for (const std::string& S : Argv) A.push_back(const_cast<char*>(S.c_str()));
    A.push_back(nullptr);
    execv(A[0], A.data());
    // Reached only if execv fails. _exit leaves out the exit handlers and buffered output copied
    // from the test process.
    _exit(127);
  }
  // 200 tries with pauses of 50 ms give the server about 10 seconds.
  for (int I = 0; I < 200; ++I) {
    int S = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_port = htons(static_cast<uint16_t>(Port));
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool Up = connect(S, reinterpret_cast<sockaddr*>(&A), sizeof A) == 0;
    close(S);
    if (Up) return true;
    int Status;
    // A server that has already exited, say over a bad configuration, ends the wait at once.
    if (waitpid(_Pid, &Status, WNOHANG) == _Pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream In(Log);
  Error.assign(std::istreambuf_iterator<char>(In), {});
  Stop();
  return false;
}

namespace {
// Lists all descendants, a child before its own children, because a session may take several
// processes: if 100 forks 101 and that forks 102, the result for 100 is {101, 102}. A process that
// has ended has no such file in /proc and gives an empty list.
std::vector<int> ChildrenOf(int Pid) {
  std::vector<int> Result;
  std::ifstream In("/proc/" + std::to_string(Pid) + "/task/" + std::to_string(Pid) + "/children");
  for (int C; In >> C;) {
    Result.push_back(C);
    for (int G : ChildrenOf(C)) Result.push_back(G);
  }
  return Result;
}
}  // namespace

// Cuts the connections without a goodbye but leaves the listening process, so that a client can
// connect again. The list is complete before the first kill; once a parent is dead, its children
// are no longer found under _Pid.
void TyServer::KillSessions() {
  if (_Pid <= 0) return;
  for (int C : ChildrenOf(_Pid)) kill(C, SIGKILL);
}

// The sessions go first, while they can still be found through their parent. The server then has
// 100 waits of 20 ms, about 2 seconds, to end on SIGTERM before it is killed. _Pid becomes -1, so
// a second call does nothing.
void TyServer::Stop() {
  if (_Pid <= 0) return;
  KillSessions();
  kill(_Pid, SIGTERM);
  for (int I = 0; I < 100; ++I) {
    if (waitpid(_Pid, nullptr, WNOHANG) == _Pid) {
      _Pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(_Pid, SIGKILL);
  waitpid(_Pid, nullptr, 0);
  _Pid = -1;
}

// An empty Reply makes a server that accepts connections and never answers. AnswerAfter is the
// number of body bytes read before the reply goes out, with npos for the whole body. The socket
// listens before the thread starts, so clients can connect as soon as the constructor returns.
TyCannedServer::TyCannedServer(std::string Reply, size_t AnswerAfter)
    : _Reply(std::move(Reply)), _AnswerAfter(AnswerAfter) {
  _Listener = BoundLoopbackSocket(_Port);
  listen(_Listener, 16);
  _Thread = std::thread([this] {
    while (!_Stop) {
      pollfd P{_Listener, POLLIN, 0};
      // Waking every 50 ms lets the thread notice _Stop when no client comes.
      if (poll(&P, 1, 50) != 1) continue;
      int C = accept4(_Listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (C < 0) continue;
      if (_Reply.empty()) {
        std::lock_guard<std::mutex> G(_Lock);
        // Kept open until the destructor, since closing it would tell the client that the
        // connection is over instead of leaving it waiting.
        _Open.push_back(C);
        continue;
      }
      Serve(C);
      close(C);
    }
  });
}

// The thread uses the listener and _Open, so it is joined before either is closed; after that no
// lock is needed.
TyCannedServer::~TyCannedServer() {
  _Stop = true;
  _Thread.join();
  for (int C : _Open) close(C);
  close(_Listener);
}

// Returns a copy made under the lock, as the thread may be adding a request at the same time.
std::vector<std::string> TyCannedServer::Requests() {
  std::lock_guard<std::mutex> G(_Lock);
  return _Requests;
}

// Need stays npos until the header's end has been seen, then holds the total size to read. With
// the blank line found at offset 100, a Content-Length of 50 and _AnswerAfter 10, it is 100 + 4 +
// 10 = 114.
void TyCannedServer::Serve(int C) {
  std::string Request;
  char Buffer[4096];
  size_t Need = std::string::npos;
  while (Need == std::string::npos || Request.size() < Need) {
    pollfd P{C, POLLIN, 0};
    // Five seconds of silence, or a client that closes, ends the reading; what came so far is
    // still recorded and answered.
    if (poll(&P, 1, 5000) != 1) break;
    ssize_t N = read(C, Buffer, sizeof Buffer);
    if (N <= 0) break;
    Request.append(Buffer, static_cast<size_t>(N));
    size_t End = Request.find("\r\n\r\n");
    if (Need == std::string::npos && End != std::string::npos) {
      size_t Length = 0;
      size_t At = Request.find("Content-Length: ");
      // 16 is the length of "Content-Length: ". A match behind the header's end belongs to the
      // body and does not count; without the header the length is 0.
      if (At != std::string::npos && At < End) Length = std::strtoul(Request.c_str() + At + 16, nullptr, 10);
      Need = End + 4 + std::min(Length, _AnswerAfter);
    }
  }
  {
    std::lock_guard<std::mutex> G(_Lock);
    _Requests.push_back(Request);
  }
  for (size_t Sent = 0; Sent < _Reply.size();) {
    // write may take only a part, so the loop goes on from where it stopped.
    ssize_t N = write(C, _Reply.data() + Sent, _Reply.size() - Sent);
    if (N <= 0) break;
    Sent += static_cast<size_t>(N);
  }
  // An early answer: the rest of the body is read away, so the client reads
  // the answer instead of a reset connection.
  if (_AnswerAfter != std::string::npos) {
    // Ends the answer for the client while this side can still read. The loop then runs until the
    // client closes or is silent for five seconds.
    shutdown(C, SHUT_WR);
    for (pollfd P{C, POLLIN, 0}; poll(&P, 1, 5000) == 1 && read(C, Buffer, sizeof Buffer) > 0;) {
    }
  }
}

// MaxRate limits the transfer speed in bytes per second; 0 means no limit.
std::string StartFtps(const std::string& D, TyServer& Server, int& Port, long MaxRate) {
  const TyUser& U = TestUser();
  if (U.Name.empty() || access("/usr/sbin/vsftpd", X_OK) != 0) return "vsftpd or the test user is not available";
  // The server works as the test user, who must be able to pass through this folder to reach the
  // root below it.
  chmod(D.c_str(), 0755);
  MakeCertificates(D);
  mkdir((D + "/empty").c_str(), 0755);
  mkdir((D + "/root").c_str(), 0755);
  chown((D + "/root").c_str(), static_cast<uid_t>(U.UID), static_cast<gid_t>(U.GID));
  Port = FreePort();
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // server reads it. The user is confined to local_root: the path /a.xml on the server is
  // root/a.xml in this folder.
  std::ofstream(D + "/vsftpd.conf") << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << Port
                                    << "\nbackground=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                                       "local_umask=022\nchroot_local_user=YES\nallow_writeable_chroot=YES\n"
                                       "local_root="
                                    << D << "/root\nsecure_chroot_dir=" << D
                                    << "/empty\nssl_enable=YES\nrsa_cert_file=" << D
                                    << "/server.pem\nrsa_private_key_file=" << D
                                    << "/server.key\nforce_local_logins_ssl=YES\nforce_local_data_ssl=YES\n"
                                       "require_ssl_reuse=NO\nssl_ciphers=HIGH\npasv_address=127.0.0.1\n"
                                       "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\nuse_localtime=NO\n"
                                       "xferlog_enable=NO\nlocal_max_rate="
                                    << MaxRate << "\nvsftpd_log_file=" << D << "/vsftpd.log\n";
  std::string Error;
  if (!Server.Start({"/usr/sbin/vsftpd", D + "/vsftpd.conf"}, Port, D + "/server.log", Error))
    return "vsftpd did not start: " + Error;
  return "";
}

// The order matters: the keys must exist before they are copied into authorized_keys and
// known_hosts, and the port must be chosen before it is written to the configuration and
// known_hosts.
std::string StartSshd(const std::string& D, TyServer& Server, int& Port) {
  const TyUser& U = TestUser();
  if (U.Name.empty() || access("/usr/sbin/sshd", X_OK) != 0) return "sshd or the test user is not available";
  chmod(D.c_str(), 0755);
  mkdir((D + "/root").c_str(), 0755);
  chown((D + "/root").c_str(), static_cast<uid_t>(U.UID), static_cast<gid_t>(U.GID));
  // This is the client's home, which a test sets as HOME; the account on the server has its own.
  mkdir((D + "/home").c_str(), 0700);
  mkdir((D + "/home/.ssh").c_str(), 0700);
  // The server's own host key; a client key (ECDSA in the PEM form) that
  // the server accepts; a key that needs a pass phrase, offered first.
  Shell("ssh-keygen -q -t ed25519 -N '' -f '" + D + "/host_key' && ssh-keygen -q -t ecdsa -b 256 -m PEM -N '' -f '" +
        D + "/client_key' && ssh-keygen -q -t ecdsa -b 256 -m PEM -N secret -f '" + D + "/home/.ssh/a_encrypted'");
  // sshd needs its privilege-separation folder.
  mkdir("/run/sshd", 0755);
  Port = FreePort();
  // StrictModes is off because sshd would otherwise check the owner and mode of the folders above
  // authorized_keys. Each key a client offers counts as a try, hence the high MaxAuthTries.
  std::ofstream(D + "/sshd_config") << "Port " << Port << "\nListenAddress 127.0.0.1\nHostKey " << D
                                    << "/host_key\nPidFile " << D
                                    << "/sshd.pid\nUsePAM no\nPasswordAuthentication yes\n"
                                       "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                                       "AuthorizedKeysFile "
                                    << D << "/authorized_keys\nStrictModes no\nMaxAuthTries 30\n"
                                    << "Subsystem sftp internal-sftp\nAllowUsers " << U.Name << "\nLogLevel ERROR\n";
  std::ifstream Pub(D + "/client_key.pub");
  std::ofstream(D + "/authorized_keys") << std::string(std::istreambuf_iterator<char>(Pub), {});
  std::ifstream HostPub(D + "/host_key.pub");
  // A port other than 22 makes the entry's name take the form [host]:port.
  std::ofstream(D + "/known_hosts") << "[127.0.0.1]:" << Port << " "
                                    << std::string(std::istreambuf_iterator<char>(HostPub), {});
  std::string Error;
  // sshd runs itself again for its sessions and insists on a full path. With -D it stays in the
  // foreground, and with -e it logs to standard error, which Start sends to server.log.
  if (!Server.Start({"/usr/sbin/sshd", "-D", "-e", "-f", D + "/sshd_config"}, Port, D + "/server.log", Error))
    return "sshd did not start: " + Error;
  return "";
}

// One lighttpd serves the same root twice: on Port in the clear without a logon, and on TLSPort
// over TLS with basic authentication. It runs as the user of the test process, so it needs neither
// the test user nor a change of owner.
std::string StartWebDAV(const std::string& D, TyServer& Server, int& Port, int& TLSPort) {
  if (access("/usr/sbin/lighttpd", X_OK) != 0 || access("/usr/lib/lighttpd/mod_webdav.so", R_OK) != 0 ||
      access("/usr/lib/lighttpd/mod_openssl.so", R_OK) != 0)
    return "lighttpd with WebDAV and TLS is not available";
  MakeCertificates(D);
  mkdir((D + "/root").c_str(), 0755);
  Port = FreePort();
  TLSPort = FreePort();
  std::ofstream(D + "/users") << "dav:secret\n";
  // mod_webdav keeps its locks and properties in the SQLite file, so locking depends on that
  // setting.
  std::ofstream(D + "/lighttpd.conf")
      << "server.document-root = \"" << D << "/root\"\nserver.bind = \"127.0.0.1\"\nserver.port = " << Port
      << "\nserver.errorlog = \"" << D << "/error.log\"\nserver.modules = (\"mod_webdav\", \"mod_auth\", "
      << "\"mod_authn_file\", \"mod_openssl\")\nwebdav.activate = \"enable\"\nwebdav.is-readonly = \"disable\"\n"
      << "webdav.sqlite-db-name = \"" << D << "/webdav.db\"\n"
      << "mimetype.assign = (\".xml\" => \"text/xml; charset=utf-8\")\n"
      << "$SERVER[\"socket\"] == \"127.0.0.1:" << TLSPort << "\" {\n  ssl.engine = \"enable\"\n  ssl.pemfile = \"" << D
      << "/server-both.pem\"\n  auth.backend = \"plain\"\n  auth.backend.plain.userfile = \"" << D
      << "/users\"\n  auth.require = (\"/\" => (\"method\" => \"basic\", \"realm\" => \"dav\", \"require\" => "
      << "\"valid-user\"))\n}\n";
  std::string Error;
  if (!Server.Start({"/usr/sbin/lighttpd", "-D", "-f", D + "/lighttpd.conf"}, Port, D + "/server.log", Error))
    return "lighttpd did not start: " + Error;
  return "";
}

}  // namespace servers
