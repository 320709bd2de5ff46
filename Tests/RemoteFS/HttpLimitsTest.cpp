// The limits of HTTP transfers against a hostile server of the test's own
// on 127.0.0.1: one that trickles its answer a byte at a time, and one that
// floods a folder listing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

#include "Platform/Net/Http.h"
#include "Platform/Net/NetSettings.h"
#include "Servers.h"
#include "ZipFixture.h"

namespace {

// Answers every connection with Head, then Body in pieces of Piece bytes,
// Pause apart, until the body ends, the peer goes or the server stops. With
// a Listen time, it first waits that long after the request's head and
// counts the body bytes that came unasked in EarlyBody.
class TyHostileHttpServer {
 public:
  TyHostileHttpServer(std::string Head, std::string Body, size_t Piece, std::chrono::milliseconds Pause,
                      std::chrono::milliseconds Listen = std::chrono::milliseconds(0))
      : _Head(std::move(Head)), _Body(std::move(Body)), _Piece(Piece), _Pause(Pause), _Listen(Listen) {
    _Listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in A{};
    A.sin_family = AF_INET;
    A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t Length = sizeof A;
    if (bind(_Listener, reinterpret_cast<sockaddr*>(&A), sizeof A) != 0 || listen(_Listener, 4) != 0 ||
        getsockname(_Listener, reinterpret_cast<sockaddr*>(&A), &Length) != 0)
      return;
    Port = ntohs(A.sin_port);
    _Thread = std::thread([this] { Serve(); });
  }
  ~TyHostileHttpServer() { Stop(); }
  // Closes the listener and the connection being served.
  void Stop() {
    _Stopping = true;
    if (_Thread.joinable()) _Thread.join();
    if (_Listener >= 0) close(_Listener);
    _Listener = -1;
  }
  int Port = 0;
  std::atomic<size_t> Sent{0}, EarlyBody{0};

 private:
  void Serve() {
    while (!_Stopping) {
      pollfd P{_Listener, POLLIN, 0};
      if (poll(&P, 1, 50) <= 0) continue;
      const int Connection = accept(_Listener, nullptr, nullptr);
      if (Connection < 0) continue;
      // The request's head; a body behind it is left unread.
      std::string Request;
      char Buffer[4096];
      while (!_Stopping && Request.find("\r\n\r\n") == std::string::npos) {
        pollfd R{Connection, POLLIN, 0};
        if (poll(&R, 1, 50) <= 0) continue;
        const ssize_t N = recv(Connection, Buffer, sizeof Buffer, 0);
        if (N <= 0) break;
        Request.append(Buffer, size_t(N));
      }
      if (_Listen.count()) {
        size_t Early = Request.size() - Request.find("\r\n\r\n") - 4;
        for (pollfd R{Connection, POLLIN, 0}; poll(&R, 1, int(_Listen.count())) == 1;) {
          const ssize_t N = recv(Connection, Buffer, sizeof Buffer, 0);
          if (N <= 0) break;
          Early += size_t(N);
        }
        EarlyBody += Early;
      }
      bool Open = send(Connection, _Head.data(), _Head.size(), MSG_NOSIGNAL) == ssize_t(_Head.size());
      for (size_t At = 0; Open && !_Stopping && At < _Body.size(); At += _Piece) {
        const size_t N = std::min(_Piece, _Body.size() - At);
        Open = send(Connection, _Body.data() + At, N, MSG_NOSIGNAL) == ssize_t(N);
        if (Open) Sent += N;
        if (_Pause.count()) std::this_thread::sleep_for(_Pause);
      }
      close(Connection);
    }
  }

  std::string _Head, _Body;
  size_t _Piece;
  std::chrono::milliseconds _Pause, _Listen;
  int _Listener = -1;
  std::atomic<bool> _Stopping{false};
  std::thread _Thread;
};

// Runs Work on a thread and waits at most Seconds; past them the server is
// stopped, which ends the transfer, and the test fails: a limit that does
// not hold fails here and not at ctest's time-out.
template <class F>
void EndsWithin(int Seconds, TyHostileHttpServer& Server, F Work) {
  std::packaged_task<void()> Task(Work);
  std::future<void> Done = Task.get_future();
  std::thread Runner(std::move(Task));
  if (Done.wait_for(std::chrono::seconds(Seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the transfer did not end within " << Seconds << " s";
    Server.Stop();
  }
  Runner.join();
  Done.get();
}

class HttpLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    TyNetSettings S;
    S.StallTimeoutMSec = 2000;
    SetNetSettings(S);
  }
  void TearDown() override { SetNetSettings(TyNetSettings()); }
};

// Five bytes a second never stall the transfer, but fall short of the
// minimum rate: the request ends after the stall limit's time.
TEST_F(HttpLimits, TricklingServerFallsShortOfTheMinimumRate) {
  TyHostileHttpServer Server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", std::string(100000, 'x'), 1,
                             std::chrono::milliseconds(200));
  ASSERT_NE(Server.Port, 0);
  bool Sent = true;
  std::string Error;
  EndsWithin(60, Server, [&] {
    TyHttp Http;
    TyHttpResponse Response;
    Sent = Http.Send("GET", "http://127.0.0.1:" + std::to_string(Server.Port) + "/slow", {}, "", "", "", Response);
    Error = Http.Error();
  });
  EXPECT_FALSE(Sent);
  EXPECT_NE(Error.find("too slow"), std::string::npos) << Error;
  EXPECT_GT(Server.Sent.load(), 0u);
}

// A listing answer past 64 MB is refused as it arrives; the folder cannot
// be opened and says why.
TEST_F(HttpLimits, FolderListingBodyIsCapped) {
  std::string Body = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"><!--";
  Body.append(size_t(65) << 20, 'x');
  Body += "--></D:multistatus>";
  TyHostileHttpServer Server("HTTP/1.1 207 Multi-Status\r\nContent-Type: text/xml\r\nContent-Length: " +
                                 std::to_string(Body.size()) + "\r\nConnection: close\r\n\r\n",
                             Body, 1 << 16, std::chrono::milliseconds(0));
  ASSERT_NE(Server.Port, 0);
  std::string Message = "no error";
  EndsWithin(60, Server, [&] {
    try {
      ListURL(URL(u"http://127.0.0.1:" + UTF8ToCharStrict(std::to_string(Server.Port)) + u"/big/"));
    } catch (const QuillException& E) {
      Message = CharToUTF8Lenient(E.MessageWithFirstMessageW());
    }
  });
  EXPECT_NE(Message.find("The server's answer is longer than 64 MB."), std::string::npos) << Message;
}

// A body sent with a login waits for the server's word: a server that
// refuses the login and closes without reading the body gets none of it, so
// the refusal arrives as an answer (the next password follows it), never as
// a connection broken while the body was going out (over TLS the library
// then reports only the broken pipe).
TEST_F(HttpLimits, ALoginRefusedBeforeTheBodyIsAnAnswer) {
  TyHostileHttpServer Server(
      "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"dav\"\r\nContent-Length: 0\r\n"
      "Connection: close\r\n\r\n",
      "", 1, std::chrono::milliseconds(0), std::chrono::milliseconds(300));
  ASSERT_NE(Server.Port, 0);
  const std::string Body(8u << 20, 'b');
  for (const char* Method : {"PUT", "PROPPATCH"}) {
    bool Sent = false;
    TyHttpResponse Response;
    std::string Error;
    EndsWithin(60, Server, [&] {
      TyHttp Http;
      TyHttpBodySource Source;
      size_t At = 0;
      Source.Size = Body.size();
      Source.Read = [&](void* P, size_t N) {
        const size_t K = std::min(N, Body.size() - At);
        std::memcpy(P, Body.data() + At, K);
        At += K;
        return int64_t(K);
      };
      Source.Rewind = [&] { return !(At = 0); };
      const std::string To = "http://127.0.0.1:" + std::to_string(Server.Port) + "/f.xml";
      Sent = std::string(Method) == "PUT" ? Http.Send(Method, To, {}, Body, "dav", "wrong", Response)
                                          : Http.Send(Method, To, {}, Source, "dav", "wrong", Response);
      Error = Http.Error();
    });
    EXPECT_TRUE(Sent) << Method << ": " << Error;
    EXPECT_EQ(Response.Status, 401) << Method;
  }
  EXPECT_EQ(Server.EarlyBody.load(), 0u);
}

}  // namespace
