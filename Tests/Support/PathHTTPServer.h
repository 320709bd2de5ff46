// A logging HTTP server of a test's own on 127.0.0.1: it answers each GET
// with the body set for its path (404 for any other path), one request per
// connection, and keeps every request line it read, so that a test can tell
// what was asked and whether a secret reached it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TyPathHTTPServer {
 public:
  TyPathHTTPServer() {
    _Socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_Socket, reinterpret_cast<sockaddr*>(&A), sizeof A);
    listen(_Socket, 16);
    socklen_t L = sizeof A;
    getsockname(_Socket, reinterpret_cast<sockaddr*>(&A), &L);
    Port = ntohs(A.sin_port);
    _Thread = std::thread([this] { Serve(); });
  }
  ~TyPathHTTPServer() {
    _Stop = true;
    _Thread.join();
    close(_Socket);
  }
  TyPathHTTPServer(const TyPathHTTPServer&) = delete;
  TyPathHTTPServer& operator=(const TyPathHTTPServer&) = delete;

  // Serves Body at Path ("/a.xsd").
  void Put(const std::string& Path, const std::string& Body) {
    std::lock_guard<std::mutex> Lock(_Lock);
    _Bodies[Path] = Body;
  }
  // The request lines ("GET /a.xsd HTTP/1.1") read so far.
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> Lock(_Lock);
    return _Requests;
  }
  // Whether a request line read so far holds Text.
  bool Heard(const std::string& Text) {
    for (const std::string& R : Requests())
      if (R.find(Text) != std::string::npos) return true;
    return false;
  }
  std::string URL(const std::string& Path) const { return "http://127.0.0.1:" + std::to_string(Port) + Path; }
  int Port = 0;

 private:
  void Serve() {
    while (!_Stop) {
      pollfd P{_Socket, POLLIN, 0};
      if (poll(&P, 1, 50) <= 0) continue;
      const int C = accept4(_Socket, nullptr, nullptr, SOCK_CLOEXEC);
      if (C < 0) continue;
      Answer(C);
      close(C);
    }
  }
  void Answer(int C) {
    std::string Head;
    char Buffer[4096];
    while (Head.find("\r\n\r\n") == std::string::npos && Head.size() < 65536) {
      pollfd P{C, POLLIN, 0};
      if (poll(&P, 1, 2000) <= 0) break;
      const ssize_t N = read(C, Buffer, sizeof Buffer);
      if (N <= 0) break;
      Head.append(Buffer, size_t(N));
    }
    const std::string Line = Head.substr(0, Head.find("\r\n"));
    std::string Body;
    bool Found = false;
    {
      std::lock_guard<std::mutex> Lock(_Lock);
      _Requests.push_back(Line);
      const size_t From = Line.find(' '), To = Line.find(' ', From + 1);
      const std::string Path = From == std::string::npos ? std::string() : Line.substr(From + 1, To - From - 1);
      if (auto It = _Bodies.find(Path); It != _Bodies.end()) Body = It->second, Found = true;
    }
    const std::string Reply =
        std::string(Found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
        "\r\nContent-Type: application/xml\r\nConnection: close\r\nContent-Length: " + std::to_string(Body.size()) +
        "\r\n\r\n" + Body;
    for (size_t Sent = 0; Sent < Reply.size();) {
      const ssize_t N = send(C, Reply.data() + Sent, Reply.size() - Sent, MSG_NOSIGNAL);
      if (N <= 0) break;
      Sent += size_t(N);
    }
  }

  int _Socket = -1;
  std::atomic<bool> _Stop{false};
  std::mutex _Lock;
  std::map<std::string, std::string> _Bodies;
  std::vector<std::string> _Requests;
  std::thread _Thread;
};
