// HTTP and HTTPS requests, behind a library-free header. One object keeps
// its connections open between requests; it serves one request at a time
// (the caller serialises). Certificates are verified as the settings say,
// redirections are not followed, a gzip body is delivered decoded, and
// every request is bounded by the time limits of the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Net/NetSettings.h"

struct TyHttpResponse {
  int Status = 0;
  // Header fields by lower-case name (the last of equal names).
  std::map<std::string, std::string> Headers;
  std::string Body;
  std::string FinalURL;
};

// A request body read piece by piece (a PUT of a file, never held whole in
// memory): Read fills up to N bytes and answers how many (0 at the end, -1
// on a failure, which ends the transfer); Rewind goes back to the first
// byte (the library sends the body again after an authentication round);
// Size is the body's length in bytes.
struct TyHttpBodySource {
  std::function<int64_t(void* P, size_t N)> Read;
  std::function<bool()> Rewind;
  uint64_t Size = 0;
};

class TyHttp {
 public:
  TyHttp();
  ~TyHttp();
  TyHttp(const TyHttp&) = delete;
  TyHttp& operator=(const TyHttp&) = delete;

  // One exchange: Method on URL with the header lines ("Name: value") and
  // the body. A user name (basic or digest authentication) is sent only
  // when it is not empty. False with Error when no answer came, or when
  // the body grew past MaxBodyBytes (0: no limit).
  bool Send(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
            const std::string& Body, const std::string& UserName, const std::string& Password, TyHttpResponse& Response,
            uint64_t MaxBodyBytes = 0);
  // The same exchange with a PUT body streamed from Body.
  bool Send(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
            const TyHttpBodySource& Body, const std::string& UserName, const std::string& Password,
            TyHttpResponse& Response, uint64_t MaxBodyBytes = 0);
  const std::string& Error() const;

 private:
  struct TyImpl;
  std::unique_ptr<TyImpl> _Impl;
  bool Perform(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
               const std::string* Fields, const TyHttpBodySource* Source, const std::string& UserName,
               const std::string& Password, TyHttpResponse& Response, uint64_t MaxBodyBytes);
};

// A request body sent while it is being written: the exchange runs on a
// thread of its own (with a connection of its own) from Start, with the
// body's length announced as Content-Length, and the library's read
// callback takes the bytes that Write hands over through a bounded queue in
// memory; nothing is copied to a file. A body that is cut (Abort, or a
// release before Finish) makes the library drop the connection before the
// announced length was sent, so the server never sees a whole body. When
// credentials go with the exchange, the body waits for the server's
// "100 Continue", so that a refused login leaves the body untouched and the
// exchange can start again with another login (Restart).
class TyHttpUpload {
 public:
  TyHttpUpload();
  // Aborts an exchange still running and waits for its thread.
  ~TyHttpUpload();
  TyHttpUpload(const TyHttpUpload&) = delete;
  TyHttpUpload& operator=(const TyHttpUpload&) = delete;

  void Start(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers, uint64_t Size,
             const std::string& UserName, const std::string& Password);
  // Queues N bytes, waiting while the queue is full; answers how many were
  // queued, fewer than N only when the exchange ended first (an answer, or
  // none: see Finish).
  size_t Write(const void* P, size_t N);
  // After the last byte: waits for the end of the exchange. False with
  // Error when no answer came.
  bool Finish(TyHttpResponse& Response);
  // The same for an exchange that ended before the last byte (Write queued
  // fewer): its answer, with the body left open for a Restart.
  bool Outcome(TyHttpResponse& Response);
  // Ends the exchange at once with the body incomplete; waits for it. The
  // body's last byte is handed to the library only after Finish, so an
  // Abort after every byte was written still leaves the body incomplete.
  void Abort();
  // True while the library has taken no byte of the body: an exchange that
  // ended may then start again from the queued bytes.
  bool Untouched();
  // Starts an exchange that ended again with another login.
  void Restart(const std::string& UserName, const std::string& Password);
  const std::string& Error() const;

  // The most bytes the queue holds.
  static constexpr size_t QueueBytes = size_t(4) << 20;

 private:
  struct TyQueue;
  std::unique_ptr<TyQueue> _Queue;
  void Run();
  void Join();
};

// The transfer library and its version ("libcurl/7.88.1").
std::string HttpLibraryVersion();
