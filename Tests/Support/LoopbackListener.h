// A listening socket of a test's own on 127.0.0.1 that serves nothing: it
// tells whether anything connected to it (a fetch that must not happen).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

// A socket with Flags (SOCK_NONBLOCK, SOCK_CLOEXEC) listening on a
// free port of 127.0.0.1, which goes to Port.
inline int ListenOnLoopback(int Flags, int& Port) {
  const int Socket = socket(AF_INET, SOCK_STREAM | Flags, 0);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(Socket, reinterpret_cast<sockaddr*>(&A), sizeof A);
  listen(Socket, 16);
  socklen_t L = sizeof A;
  getsockname(Socket, reinterpret_cast<sockaddr*>(&A), &L);
  Port = ntohs(A.sin_port);
  return Socket;
}

class TyLoopbackListener {
 public:
  TyLoopbackListener() { _Socket = ListenOnLoopback(SOCK_NONBLOCK, Port); }
  ~TyLoopbackListener() { close(_Socket); }
  TyLoopbackListener(const TyLoopbackListener&) = delete;
  TyLoopbackListener& operator=(const TyLoopbackListener&) = delete;
  // Takes one waiting connection: true when something had connected.
  bool Knocked() {
    const int C = accept(_Socket, nullptr, nullptr);
    if (C < 0) return false;
    close(C);
    return true;
  }
  // An http URL of Path on this port.
  std::string URL(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(Port) + Path; }
  int Port = 0;

 private:
  int _Socket = -1;
};
