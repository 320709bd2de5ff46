#include "Servers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace servers {

int FreePort() {
  int S = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(S, reinterpret_cast<sockaddr*>(&A), sizeof A);
  socklen_t L = sizeof A;
  getsockname(S, reinterpret_cast<sockaddr*>(&A), &L);
  close(S);
  return ntohs(A.sin_port);
}

int Shell(const std::string& Command, const std::string& Log) {
  std::string C = "(" + Command + ") >>'" + Log + "' 2>&1";
  int R = std::system(C.c_str());
  return WIFEXITED(R) ? WEXITSTATUS(R) : -1;
}

const TyUser& TestUser() {
  static TyUser User;
  static std::once_flag Once;
  std::call_once(Once, [] {
    const std::string Name = "tavrixtest";
    // The servers change to the home folder at logon: one that exists.
    if (!getpwnam(Name.c_str()) && Shell("useradd -M -d /tmp -s /bin/sh " + Name) != 0) return;
    if (std::string(getpwnam(Name.c_str())->pw_dir) != "/tmp") Shell("usermod -d /tmp " + Name);
    std::random_device R;
    std::ostringstream P;
    P << "Pw-" << std::hex << R() << R();
    if (Shell("echo '" + Name + ":" + P.str() + "' | chpasswd") != 0) return;
    struct passwd* PW = getpwnam(Name.c_str());
    if (!PW) return;
    User = {Name, P.str(), static_cast<int>(PW->pw_uid), static_cast<int>(PW->pw_gid)};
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

bool TyServer::Start(const std::vector<std::string>& Argv, int Port, const std::string& Log, std::string& Error) {
  _Pid = fork();
  if (_Pid == 0) {
    setpgid(0, 0);
    int Fd = open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(Fd, 1);
    dup2(Fd, 2);
    std::vector<char*> A;
    for (const std::string& S : Argv) A.push_back(const_cast<char*>(S.c_str()));
    A.push_back(nullptr);
    execv(A[0], A.data());
    _exit(127);
  }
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
    if (waitpid(_Pid, &Status, WNOHANG) == _Pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream In(Log);
  Error.assign(std::istreambuf_iterator<char>(In), {});
  Stop();
  return false;
}

namespace {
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

void TyServer::KillSessions() {
  if (_Pid <= 0) return;
  for (int C : ChildrenOf(_Pid)) kill(C, SIGKILL);
}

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

}  // namespace servers
