// Real servers for the tests of the remote file systems: each is started
// on a free loopback port with its own configuration, keys and certificates
// in a temporary folder, and stopped (with every process it started) when
// the object goes. Servers log on a dedicated test user that the fixture
// creates once (with a fixed password, the same in parallel runs); nothing else of the
// system is changed and no system service is touched.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Support/TempFolder.h"

namespace servers {

// A port on 127.0.0.1 that nothing listens on now.
int FreePort();

// Runs a command line with /bin/sh and answers its exit status; the output
// goes to Log.
int Shell(const std::string& Command, const std::string& Log = "/dev/null");

// The test user: name, password, user and group IDs. Empty name when it
// cannot be made (the test then skips).
struct TyUser {
  std::string Name, Password;
  int UID = -1, GID = -1;
};
const TyUser& TestUser();

// A private CA (ca.pem) and a server certificate for 127.0.0.1 and
// localhost (server.pem, server.key) that it signed, made in Folder.
void MakeCertificates(const std::string& Folder);

class TyServer {
 public:
  TyServer() = default;
  ~TyServer() { Stop(); }
  TyServer(const TyServer&) = delete;
  TyServer& operator=(const TyServer&) = delete;
  // Starts Argv (no shell) and waits until Port accepts connections; false
  // (with the log in Error) when it does not within ten seconds.
  bool Start(const std::vector<std::string>& Argv, int Port, const std::string& Log, std::string& Error);
  // Ends the server and every process below it.
  void Stop();
  // Ends the processes below the server (its sessions), not the server.
  void KillSessions();
  int Pid() const { return _Pid; }

 private:
  int _Pid = -1;
};

// A server of the test's own on a free port of 127.0.0.1: it takes every
// connection, reads one HTTP request (header and body) and answers Reply,
// then closes; with an empty Reply it reads nothing and stays silent until
// it stops. With AnswerAfter, it answers once that many bytes of the body
// came (a refusal in the middle of an upload), then reads the rest away
// until the client closes. The requests it read are kept.
class TyCannedServer {
 public:
  explicit TyCannedServer(std::string Reply, size_t AnswerAfter = std::string::npos);
  ~TyCannedServer();
  TyCannedServer(const TyCannedServer&) = delete;
  TyCannedServer& operator=(const TyCannedServer&) = delete;
  int Port() const { return _Port; }
  std::vector<std::string> Requests();

 private:
  void Serve(int Connection);
  std::string _Reply;
  size_t _AnswerAfter;
  int _Listener = -1, _Port = 0;
  std::atomic<bool> _Stop{false};
  std::mutex _Lock;
  std::vector<std::string> _Requests;
  std::vector<int> _Open;
  std::thread _Thread;
};

// The three servers, each serving the folder D/root on a free port with
// its configuration, keys and certificates in D; each answers the empty
// text, or why it cannot run (the test then skips).
// vsftpd: explicit TLS (the certificate of MakeCertificates), the test user
// logged on with its password and kept in D/root, at most MaxRate bytes
// per second per transfer (0: no limit).
std::string StartFtps(const std::string& D, TyServer& Server, int& Port, long MaxRate = 0);
// sshd: host key D/host_key (known in D/known_hosts), password logons and
// the key D/client_key for the test user; D/home/.ssh holds a key that
// needs a pass phrase.
std::string StartSshd(const std::string& D, TyServer& Server, int& Port);
// lighttpd with WebDAV: plain HTTP without logon on Port, HTTPS with the
// user "dav" and the password "secret" on TLSPort.
std::string StartWebDAV(const std::string& D, TyServer& Server, int& Port, int& TLSPort);

}  // namespace servers
