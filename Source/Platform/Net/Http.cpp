#include "Platform/Net/Http.h"

#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "Platform/Net/CurlSetup.h"

namespace {
struct TyBodySink {
  std::string* Body;
  uint64_t Max;
  bool TooLong = false;
};

// A body that would grow past its limit ends the transfer (a short count
// makes the library stop with a write error).
size_t HttpCollectBody(char* P, size_t Size, size_t N, void* User) {
  auto* Sink = static_cast<TyBodySink*>(User);
  if (Sink->Max && Sink->Body->size() + Size * N > Sink->Max) {
    Sink->TooLong = true;
    return 0;
  }
  Sink->Body->append(P, Size * N);
  return Size * N;
}

size_t HttpCollectHeader(char* P, size_t Size, size_t N, void* User) {
  std::string Line(P, Size * N);
  auto* R = static_cast<TyHttpResponse*>(User);
  // A new status line (after a 100 Continue or an authentication round)
  // starts the fields anew.
  if (Line.compare(0, 5, "HTTP/") == 0) R->Headers.clear();
  size_t Colon = Line.find(':');
  if (Colon != std::string::npos) {
    std::string Name = Line.substr(0, Colon), Value = Line.substr(Colon + 1);
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char C) { return std::tolower(C); });
    while (!Value.empty() && (Value.front() == ' ' || Value.front() == '\t')) Value.erase(0, 1);
    while (!Value.empty() && (Value.back() == '\r' || Value.back() == '\n' || Value.back() == ' ')) Value.pop_back();
    // The body's room at once rather than grown piece by piece.
    if (Name == "content-length")
      R->Body.reserve(std::min<size_t>(std::strtoull(Value.c_str(), nullptr, 10), size_t(1) << 32));
    R->Headers[Name] = Value;
  }
  return Size * N;
}

struct TySource {
  const TyHttpBodySource* Body;
  bool Failed = false;
};

size_t ReadBody(char* P, size_t Size, size_t N, void* User) {
  auto* S = static_cast<TySource*>(User);
  const int64_t K = S->Body->Read(P, Size * N);
  if (K < 0) {
    S->Failed = true;
    return CURL_READFUNC_ABORT;
  }
  return static_cast<size_t>(K);
}
// Rewinding the body, which the library needs to send it again (after an
// authentication round or on a new connection).
int SeekBody(void* User, curl_off_t Offset, int Origin) {
  auto* S = static_cast<TySource*>(User);
  if (Origin != SEEK_SET || Offset != 0 || !S->Body->Rewind || !S->Body->Rewind()) return CURL_SEEKFUNC_FAIL;
  return CURL_SEEKFUNC_OK;
}
}  // namespace

struct TyHttp::TyImpl {
  CURL* Curl = nullptr;
  std::string Error;
  char ErrorBuffer[CURL_ERROR_SIZE] = {0};
};

TyHttp::TyHttp() : _Impl(std::make_unique<TyImpl>()) {
  CurlGlobalInit();
  _Impl->Curl = curl_easy_init();
}

TyHttp::~TyHttp() {
  if (_Impl->Curl) curl_easy_cleanup(_Impl->Curl);
}

bool TyHttp::Send(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
                  const std::string& Body, const std::string& UserName, const std::string& Password,
                  TyHttpResponse& Response, uint64_t MaxBodyBytes) {
  if (Method != "PUT") return Perform(Method, URL, Headers, &Body, nullptr, UserName, Password, Response, MaxBodyBytes);
  // A body in memory is read where it is.
  size_t Where = 0;
  TyHttpBodySource Source;
  Source.Read = [&](void* P, size_t N) {
    const size_t K = std::min(N, Body.size() - Where);
    std::memcpy(P, Body.data() + Where, K);
    Where += K;
    return int64_t(K);
  };
  Source.Rewind = [&] {
    Where = 0;
    return true;
  };
  Source.Size = Body.size();
  return Perform(Method, URL, Headers, nullptr, &Source, UserName, Password, Response, MaxBodyBytes);
}

bool TyHttp::Send(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
                  const TyHttpBodySource& Body, const std::string& UserName, const std::string& Password,
                  TyHttpResponse& Response, uint64_t MaxBodyBytes) {
  return Perform(Method, URL, Headers, nullptr, &Body, UserName, Password, Response, MaxBodyBytes);
}

bool TyHttp::Perform(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
                     const std::string* Fields, const TyHttpBodySource* Body, const std::string& UserName,
                     const std::string& Password, TyHttpResponse& Response, uint64_t MaxBodyBytes) {
  CURL* C = _Impl->Curl;
  curl_easy_reset(C);
  CurlApplySettings(C, _Impl->ErrorBuffer);
  Response = TyHttpResponse();
  curl_easy_setopt(C, CURLOPT_URL, URL.c_str());
  curl_easy_setopt(C, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_slist* List = nullptr;
  for (const std::string& H : Headers) {
    // Gzip is asked for through the library, which then decodes it.
    if (strncasecmp(H.c_str(), "Accept-Encoding:", 16) == 0) {
      curl_easy_setopt(C, CURLOPT_ACCEPT_ENCODING, "gzip");
      continue;
    }
    List = curl_slist_append(List, H.c_str());
  }
  // A body sent with a login waits for the server's "100 Continue": a server
  // that refuses the login answers before the body goes. Sent at once, the
  // body races the refusal, and over TLS a server that closes after its
  // answer often leaves the library with a broken pipe instead of the 401
  // the next password would answer. Without a login no round trip is spent.
  if (std::none_of(Headers.begin(), Headers.end(),
                   [](const std::string& H) { return strncasecmp(H.c_str(), "Expect:", 7) == 0; }))
    List = curl_slist_append(List, Body && !UserName.empty() ? "Expect: 100-continue" : "Expect:");
  curl_easy_setopt(C, CURLOPT_HTTPHEADER, List);
  TySource Source{Body};
  if (Body) {
    if (Method != "PUT") curl_easy_setopt(C, CURLOPT_CUSTOMREQUEST, Method.c_str());
    curl_easy_setopt(C, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(C, CURLOPT_READFUNCTION, &ReadBody);
    curl_easy_setopt(C, CURLOPT_READDATA, &Source);
    curl_easy_setopt(C, CURLOPT_SEEKFUNCTION, &SeekBody);
    curl_easy_setopt(C, CURLOPT_SEEKDATA, &Source);
    curl_easy_setopt(C, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(Body->Size));
  } else {
    if (Method != "GET") curl_easy_setopt(C, CURLOPT_CUSTOMREQUEST, Method.c_str());
    if (Fields && !Fields->empty()) {
      curl_easy_setopt(C, CURLOPT_POSTFIELDS, Fields->data());
      curl_easy_setopt(C, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Fields->size()));
    }
  }
  // Over HTTP/2 a server that refuses the login before the body is in
  // resets the stream, and the library reports a framing error instead of
  // the refusal it could answer with the password: every body, streamed or
  // given whole (a listing's PROPFIND), goes over HTTP/1.1, where the
  // refusal arrives as an answer. The library's first try of a login
  // carries no credentials, so the refusal comes on every first request.
  if (Body || (Fields && !Fields->empty()))
    curl_easy_setopt(C, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  if (!UserName.empty()) {
    curl_easy_setopt(C, CURLOPT_HTTPAUTH, CURLAUTH_BASIC | CURLAUTH_DIGEST);
    curl_easy_setopt(C, CURLOPT_USERNAME, UserName.c_str());
    curl_easy_setopt(C, CURLOPT_PASSWORD, Password.c_str());
  }
  curl_easy_setopt(C, CURLOPT_WRITEFUNCTION, &HttpCollectBody);
  TyBodySink Sink{&Response.Body, MaxBodyBytes};
  curl_easy_setopt(C, CURLOPT_WRITEDATA, &Sink);
  curl_easy_setopt(C, CURLOPT_HEADERFUNCTION, &HttpCollectHeader);
  curl_easy_setopt(C, CURLOPT_HEADERDATA, &Response);
  CURLcode Code = curl_easy_perform(C);
  curl_easy_setopt(C, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(List);
  if (Code != CURLE_OK) {
    _Impl->Error = Sink.TooLong    ? "The server's answer is longer than " + std::to_string(MaxBodyBytes >> 20) + " MB."
                   : Source.Failed ? std::string("The file to send could not be read.")
                                   : CurlFailureMessage(Code, _Impl->ErrorBuffer, CurlHostOf(C));
    return false;
  }
  long Status = 0;
  curl_easy_getinfo(C, CURLINFO_RESPONSE_CODE, &Status);
  Response.Status = static_cast<int>(Status);
  char* Final = nullptr;
  curl_easy_getinfo(C, CURLINFO_EFFECTIVE_URL, &Final);
  Response.FinalURL = Final ? Final : URL;
  return true;
}

const std::string& TyHttp::Error() const { return _Impl->Error; }

// The queue between the writer and the library's read callback: a ring of
// QueueBytes; In and Out count the bytes queued and taken since the start.
struct TyHttpUpload::TyQueue {
  std::mutex Lock;
  std::condition_variable CanTake, CanQueue;
  std::vector<char> Ring = std::vector<char>(QueueBytes);
  uint64_t In = 0, Out = 0;
  // Closed: the writer queued its last byte. Aborted: the body is cut.
  // Ended: no exchange runs.
  bool Closed = false, Aborted = false, Ended = true;
  TyHttp Http;
  std::string Method, URL, UserName, Password;
  std::vector<std::string> Headers;
  uint64_t Size = 0;
  bool Answered = false;
  TyHttpResponse Response;
  std::string Error;
  std::thread Thread;
};

TyHttpUpload::TyHttpUpload() : _Queue(std::make_unique<TyQueue>()) {}

TyHttpUpload::~TyHttpUpload() { Abort(); }

void TyHttpUpload::Start(const std::string& Method, const std::string& URL, const std::vector<std::string>& Headers,
                         uint64_t Size, const std::string& UserName, const std::string& Password) {
  TyQueue& Q = *_Queue;
  Q.Method = Method;
  Q.URL = URL;
  Q.Headers = Headers;
  Q.Size = Size;
  Restart(UserName, Password);
}

void TyHttpUpload::Restart(const std::string& UserName, const std::string& Password) {
  TyQueue& Q = *_Queue;
  Join();
  Q.UserName = UserName;
  Q.Password = Password;
  Q.Ended = false;
  Q.Answered = false;
  Q.Response = TyHttpResponse();
  Q.Error.clear();
  Q.Thread = std::thread([this] { Run(); });
}

void TyHttpUpload::Run() {
  TyQueue& Q = *_Queue;
  TyHttpBodySource Body;
  Body.Size = Q.Size;
  // The body's last byte goes only after Finish: a writer that gives up
  // once every announced byte is queued can still cut the body, so the
  // server never takes a body whose writer failed as a whole one.
  const auto Ready = [&Q]() -> uint64_t {
    const uint64_t Queued = Q.In - Q.Out;
    return !Q.Closed && Q.In == Q.Size && Queued > 0 ? Queued - 1 : Queued;
  };
  Body.Read = [&Q, Ready](void* P, size_t N) -> int64_t {
    std::unique_lock<std::mutex> L(Q.Lock);
    Q.CanTake.wait(L, [&] { return Ready() > 0 || Q.Closed || Q.Aborted; });
    if (Q.Aborted) return -1;
    const size_t Ring = Q.Ring.size(), At = static_cast<size_t>(Q.Out % Ring);
    const size_t K = static_cast<size_t>(std::min<uint64_t>(N, Ready()));
    const size_t First = std::min(K, Ring - At);
    std::memcpy(P, Q.Ring.data() + At, First);
    std::memcpy(static_cast<char*>(P) + First, Q.Ring.data(), K - First);
    Q.Out += K;
    L.unlock();
    Q.CanQueue.notify_one();
    return static_cast<int64_t>(K);
  };
  // The library goes back to the first byte only before it took any.
  Body.Rewind = [&Q] {
    std::lock_guard<std::mutex> L(Q.Lock);
    return Q.Out == 0;
  };
  TyHttpResponse Response;
  const bool Answered = Q.Http.Send(Q.Method, Q.URL, Q.Headers, Body, Q.UserName, Q.Password, Response);
  {
    std::lock_guard<std::mutex> L(Q.Lock);
    Q.Answered = Answered;
    Q.Response = std::move(Response);
    if (!Answered) Q.Error = Q.Http.Error();
    Q.Ended = true;
  }
  Q.CanQueue.notify_all();
}

size_t TyHttpUpload::Write(const void* P, size_t N) {
  TyQueue& Q = *_Queue;
  const char* B = static_cast<const char*>(P);
  const size_t Ring = Q.Ring.size(), Count = N;
  while (N > 0) {
    std::unique_lock<std::mutex> L(Q.Lock);
    Q.CanQueue.wait(L, [&] { return Q.In - Q.Out < Ring || Q.Ended || Q.Aborted; });
    if (Q.Ended || Q.Aborted) break;
    const size_t At = static_cast<size_t>(Q.In % Ring);
    const size_t K = std::min<size_t>(N, Ring - static_cast<size_t>(Q.In - Q.Out));
    const size_t First = std::min(K, Ring - At);
    std::memcpy(Q.Ring.data() + At, B, First);
    std::memcpy(Q.Ring.data(), B + First, K - First);
    Q.In += K;
    B += K;
    N -= K;
    L.unlock();
    Q.CanTake.notify_one();
  }
  return Count - N;
}

bool TyHttpUpload::Finish(TyHttpResponse& Response) {
  TyQueue& Q = *_Queue;
  {
    std::lock_guard<std::mutex> L(Q.Lock);
    Q.Closed = true;
  }
  Q.CanTake.notify_all();
  return Outcome(Response);
}

bool TyHttpUpload::Outcome(TyHttpResponse& Response) {
  Join();
  Response = _Queue->Response;
  return _Queue->Answered;
}

void TyHttpUpload::Abort() {
  TyQueue& Q = *_Queue;
  {
    std::lock_guard<std::mutex> L(Q.Lock);
    Q.Aborted = true;
  }
  Q.CanTake.notify_all();
  Q.CanQueue.notify_all();
  Join();
}

bool TyHttpUpload::Untouched() {
  std::lock_guard<std::mutex> L(_Queue->Lock);
  return _Queue->Out == 0;
}

const std::string& TyHttpUpload::Error() const { return _Queue->Error; }

void TyHttpUpload::Join() {
  if (_Queue->Thread.joinable()) _Queue->Thread.join();
}

std::string HttpLibraryVersion() { return std::string("libcurl/") + LIBCURL_VERSION; }
