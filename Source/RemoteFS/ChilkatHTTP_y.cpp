/*
 * Carries out HTTP requests and keeps their answers, in two ways. Send runs whole exchanges over
 * one shared connection, with the body in memory or in a rewindable stream; BeginStream,
 * WriteStream and EndStream feed an upload of the request's own as the bytes arrive. Both turn to
 * the login manager on a 401 and store the response once the answer is final. The output stream
 * sits over both: it collects into a temporary file unless its length is announced before the
 * first write.
 */
#include "RemoteFS/ChilkatHTTP_y.h"

#include <chrono>
#include <mutex>

#include "IO/ADS_y.h"
#include "IO/TemporaryFile_y.h"
#include "IO/URLSyntax_y.h"
#include "RemoteFS/LoginManager_y.h"
#include "RemoteFS/RemoteFileSystem_y.h"
#include "System/CaseTables_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XML/MSXMLFactory_y.h"

namespace {
// The lock covers Http together with the error text read from it after an exchange. It is timed so
// that a waiting thread can wake up and check whether its run was stopped.
struct TyShared {
  std::timed_mutex Lock;
  TyHttp Http;
};
// Never destroyed: the connection must not close after the libraries
// under it have been cleaned up at exit.
TyShared& Shared() {
  static TyShared* S = new TyShared;
  return *S;
}

std::vector<std::string> HeaderLines(StringView Headers) {
  std::vector<std::string> Lines;
  std::string H = CharToUTF8Lenient(Headers);
  size_t Start = 0;
  while (Start < H.size()) {
    size_t End = H.find("\r\n", Start);
    std::string Line = H.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
    if (!Line.empty()) Lines.push_back(Line);
    if (End == std::string::npos) break;
    Start = End + 2;
  }
  return Lines;
}

// One line of the transfer's error text as the user reads it.
String ErrorLine(String T) {
  if (T.empty()) return T;
  T[0] = CaseUpper(T[0]);
  // A full stop is added unless a stop or colon is there. The next two lines tidy the end: "Failed
  // " becomes "Failed ." and then "Failed.", and a text that came with two stops loses one.
  if (T.back() != u'.' && T.back() != u':') T += u'.';
  if (T.size() >= 2 && T.compare(T.size() - 2, 2, u"..") == 0) T.pop_back();
  if (T.size() >= 2 && T.compare(T.size() - 2, 2, u" .") == 0) T.erase(T.size() - 2, 1);
  return T;
}

// Writes into a temporary file that finishing sends; or, told its length
// before the first write, hands the bytes to an exchange that sends them as
// they come.
class CyChilkatHTTPRequestOutputStream : public CyOutputStream,
                                         public virtual IyFinishable,
                                         public virtual IyLengthAnnounceable {
 public:
  explicit CyChilkatHTTPRequestOutputStream(const Ref<CyChilkatHTTPRequest>& Request) : _Request(Request) {}
  ~CyChilkatHTTPRequestOutputStream() override {
    try {
      // A streamed body that is not whole, or whose writer gave up, is cut:
      // the server keeps its file. A collected one is then not sent.
      if (_Done) return;
      // With 1000 bytes announced and 600 written the upload is cut; a streamed body that has all
      // its bytes is finished here like a collected one.
      if (_Streaming && (_Failed || _Size != _Expected || _Unwinding())) _Request->CutStream();
      else if (!_Unwinding()) Finish();
    } catch (...) {
      // Finish reports failures; a release cannot.
    }
  }
  // A length can be taken only before any byte is stored. Write ignores counts of 0 or less before
  // it creates the temporary file, so empty writes do not close this chance.
  bool getTakesLength() override { return !_Done && !_Streaming && !_TemporaryFile && _Size == 0; }
  void AnnounceLength(Int64 Count) override {
    if (!getTakesLength() || Count < 0) return;
    _Request->BeginStream(Headers, uint64_t(Count));
    _Streaming = true;
    _Expected = uint64_t(Count);
  }
  void Write(const void* P, Int64 Count) override {
    if (Count <= 0) return;
    if (!_Streaming) {
      if (!_TemporaryFile) {
        _TemporaryFile = New<CyTemporaryFile>();
        _TemporaryFileOutputStream = _TemporaryFile->OpenOutputStream();
      }
      _TemporaryFileOutputStream->Write(P, Count);
      _Size += uint64_t(Count);
      return;
    }
    if (_Failed) throw QuillException(u"The file could not be sent.");
    // _Size never exceeds _Expected, so the difference cannot wrap. With 1000 announced and 900
    // sent, 200 more are refused before any of them goes out.
    if (uint64_t(Count) > _Expected - _Size) {
      Fail();
      throw QuillException(u"The file to send is longer than the %s bytes announced.", {Bytes(_Expected)});
    }
    try {
      _Request->WriteStream(P, size_t(Count));
    } catch (...) {
      Fail();
      throw;
    }
    _Size += uint64_t(Count);
  }
  void Finish() override {
    if (_Done) return;
    // Set before anything can throw, so that the destructor does not try a second time after a
    // failed Finish.
    _Done = true;
    if (_Streaming) {
      if (_Failed) throw QuillException(u"The file could not be sent.");
      if (_Size != _Expected) {
        Fail();
        throw QuillException(u"The file to send ended after %s of the %s bytes announced.",
                             {Bytes(_Size), Bytes(_Expected)});
      }
      _Request->EndStream();
    } else {
      // A temporary copy needs no trip to the disk (no Finish): releasing
      // the stream closes it.
      _TemporaryFileOutputStream = nullptr;
      // Without a single write there is no file yet; an empty one is made so that a file of 0
      // bytes is sent as well.
      if (!_TemporaryFile) _TemporaryFile = New<CyTemporaryFile>();
      _Request->SendStream(Headers, _TemporaryFile->OpenRewindableInputStream(), _Size);
    }
    // SendStream and EndStream store the final answer without judging it, so that is done here.
    // Only these three count as success; a 207, or a 401 the user declined, raises an exception.
    Integer S = _Request->getResponse()->getStatusCode();
    if (S != 200 && S != 201 && S != 204) throw QuillException(S, _Request->getResponse()->getStatusText());
  }

 private:
  static constexpr StringView Headers = u"Overwrite: T\r\n";
  static String Bytes(uint64_t N) { return UTF8ToCharLenient(std::to_string(N)); }
  void Fail() noexcept {
    _Failed = true;
    _Request->CutStream();
  }
  Ref<CyChilkatHTTPRequest> _Request;
  Ref<IyTemporaryFile> _TemporaryFile;
  Ref<IyOutputStream> _TemporaryFileOutputStream;
  uint64_t _Size = 0, _Expected = 0;
  bool _Done = false, _Streaming = false, _Failed = false;
  TyUploadUnwinding _Unwinding;
};
}  // namespace

Ref<IyBufferedInputStream> CyChilkatHTTPResponse::OpenAsBufferedInputStream() {
  return New<CyOleVariantBufferedInputStream>(_Body);
}

Ref<IyRewindableInputStream> CyChilkatHTTPResponse::OpenAsRewindableInputStream() {
  return New<CyOleVariantRewindableInputStream>(_Body);
}

Ref<IXMLDOMDocument2> CyChilkatHTTPResponse::OpenAsXMLDOMDocument() {
  Ref<IXMLDOMDocument2> D = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  // These settings must come before loadXML, which parses under them. Without async the result of
  // loadXML is final when it returns, so testing it is enough; external DTDs and entities are not
  // fetched.
  D->Set_async(false);
  D->Set_resolveExternals(false);
  D->Set_validateOnParse(false);
  D->setProperty(u"NewParser", true);
  // Lets XPath queries on the document use the prefix dav for the DAV: namespace, whatever prefix
  // the server chose.
  D->setProperty(u"SelectionNamespaces", String(u"xmlns:dav=\"DAV:\""));
  if (!D->loadXML(UTF8ToCharLenient(*_Body))) throw QuillException(D->Get_parseError()->Get_reason());
  return D;
}

String CyChilkatHTTPResponse::getFinalURL() { return UTF8ToCharLenient(_Response.FinalURL); }

String CyChilkatHTTPResponse::Header(const std::string& Name) {
  auto It = _Response.Headers.find(Name);
  return It == _Response.Headers.end() ? String() : UTF8ToCharLenient(It->second);
}

String CyChilkatHTTPResponse::StatusText(Integer Status) {
  static const std::pair<Integer, const char16_t*> Texts[] = {
      {64, u"The specified network name is no longer available."},
      {100, u"The request can be continued."},
      {101, u"The server has switched protocols in an upgrade header."},
      {200, u"The request completed successfully."},
      {201, u"The request has been fulfilled and resulted in the creation of a new resource."},
      {202, u"The request has been accepted for processing, but the processing has not been completed."},
      {203,
       u"The returned meta information in the entity-header is not the definitive set available from the "
       u"origin server."},
      {204, u"The server has fulfilled the request, but there is no new information to send back."},
      {205,
       u"The request has been completed, and the client program should reset the document view that caused "
       u"the request to be sent."},
      {206, u"The server has fulfilled the partial GET request for the resource."},
      {207, u"HTTP_STATUS_MULTI_STATUS"},
      {300, u"The server couldn't decide what to return."},
      {301, u"The requested resource has been assigned to a new permanent URI."},
      {302, u"The requested resource resides temporarily under a different URI."},
      {303,
       u"The response to the request can be found under a different URI and should be retrieved using a GET "
       u"method on that resource."},
      {304, u"The requested resource has not been modified."},
      {305, u"The requested resource must be accessed through the proxy given by the location field."},
      {307, u"The redirected request keeps the same verb."},
      {400, u"The request could not be processed by the server due to invalid syntax."},
      {401, u"The requested resource requires user authentication."},
      {402, u"Payment is required to access the requested resource."},
      {403, u"The server understood the request, but is refusing to fulfill it."},
      {404, u"The server has not found anything matching the requested URI (Uniform Resource Identifier)."},
      {405, u"The HTTP verb used is not allowed."},
      {406, u"No responses acceptable to the client were found."},
      {407, u"Proxy authentication required."},
      {408, u"The server timed out waiting for the request."},
      {409,
       u"The request could not be completed due to a conflict with the current state of the resource. The "
       u"user should resubmit with more information."},
      {410, u"The requested resource is no longer available at the server, and no forwarding address is known."},
      {411, u"The server refuses to accept the request without a defined content length."},
      {412,
       u"The precondition given in one or more of the request header fields evaluated to false when it was "
       u"tested on the server."},
      {413,
       u"The server is refusing to process a request because the request entity is larger than the server is "
       u"willing or able to process."},
      {414,
       u"The server is refusing to service the request because the request URI (Uniform Resource Identifier) "
       u"is longer than the server is willing to interpret."},
      {415,
       u"The server is refusing to service the request because the entity of the request is in a format not "
       u"supported by the requested resource for the requested method."},
      {416, u"The requested range of the resource cannot be satisfied."},
      {417, u"The expectation given in an Expect request header could not be met by the server."},
      {422,
       u"The server understands the content of the request, but was unable to process the contained "
       u"instructions."},
      {423,
       u"Properties cannot be set, deleted, or moved, and a locked resource cannot be locked with the lock "
       u"token."},
      {424,
       u"The method was not executed on a resource because some part of the method's execution failed and the "
       u"whole method was aborted."},
      {425, u"The collection is unordered."},
      {449, u"The request should be retried after doing the appropriate action."},
      {475, u"The authentication information is not acceptable."},
      {500, u"The server encountered an unexpected condition that prevented it from fulfilling the request."},
      {501, u"The server does not support the functionality required to fulfill the request."},
      {502,
       u"The server, while acting as a gateway or proxy, received an invalid response from the upstream server "
       u"it accessed in attempting to fulfill the request."},
      {503, u"The service is temporarily overloaded."},
      {504, u"The request was timed out waiting for a gateway."},
      {505, u"The server does not support the HTTP protocol version that was used in the request message."},
      {507, u"The resource does not have enough space to set the properties or make the collection."},
  };
  // Stands for codes the table lacks: 418 gives this text, then "Error code: 418." on a new line.
  const char16_t* Text = u"Unspecified HTTP error.";
  for (const auto& [Code, T] : Texts)
    if (Code == Status) Text = T;
  return FormatText(u"%s\r\nError code: %d.", {StringView(Text), Status});
}

void CyChilkatHTTPRequest::SendText(StringView Headers, StringView Text) {
  SendBinary(Headers, CharToUTF8Lenient(Text));
}

void CyChilkatHTTPRequest::SendBinary(StringView Headers, std::string Binary) {
  Send(Headers, [&](const std::string& Method, const std::vector<std::string>& Lines, const std::string& Target,
                    const std::string& User, const std::string& Password, TyHttpResponse& R) {
    return Shared().Http.Send(Method, Target, Lines, Binary, User, Password, R, _MaxResponseBytes);
  });
}

void CyChilkatHTTPRequest::SendStream(StringView Headers, const Ref<IyRewindableInputStream>& Body, uint64_t Size) {
  TyHttpBodySource Source;
  // Exceptions from the body stop here and become -1 (false for Rewind), the failure values of
  // these callbacks, instead of crossing the code of the exchange that calls them.
  Source.Read = [&](void* P, size_t N) -> int64_t {
    try {
      return Body->Read(P, static_cast<Int64>(N));
    } catch (...) {
      return -1;
    }
  };
  Source.Rewind = [&] {
    try {
      Body->Rewind();
      return true;
    } catch (...) {
      return false;
    }
  };
  Source.Size = Size;
  Send(Headers, [&](const std::string& Method, const std::vector<std::string>& Lines, const std::string& Target,
                    const std::string& User, const std::string& Password, TyHttpResponse& R) {
    // Each attempt must start at the first byte: an earlier one answered by 401 may have read the
    // body partly or to its end. A throw here leaves Send directly, unlike one in the callbacks.
    Body->Rewind();
    return Shared().Http.Send(Method, Target, Lines, Source, User, Password, R, _MaxResponseBytes);
  });
}

std::string CyChilkatHTTPRequest::Target() {
  bool TLS = _URL->getProtocol() != u"http://";
  Integer Port = _URL->getPortNr(TLS ? 443 : 80);
  return (TLS ? "https://" : "http://") + CharToUTF8Lenient(_URL->getParts({urlHostName})) + ":" +
         std::to_string(Port) + CharToUTF8Lenient(_URL->getParts({urlFolders, urlFileName, urlFileExt, urlQuery}));
}

void CyChilkatHTTPRequest::Credentials(const Ref<IyLoginManagerItem>& Item, std::string& User, std::string& Password) {
  // Credentials travel over TLS only.
  bool Secure = Item->getNewURL()->getProtocol() == u"https://";
  User = Secure ? CharToUTF8Lenient(Item->getNewUserName_UNESCAPED_()) : std::string();
  Password = Secure ? CharToUTF8Lenient(Item->getNewPassword_UNESCAPED_()) : std::string();
}

void CyChilkatHTTPRequest::RefuseLoginWithoutTLS(const Ref<IyLoginManagerItem>& Item) {
  // No password is ever sent without TLS, so asking for one could never
  // succeed: the user is told once what to change instead.
  if (Item->getNewURL()->getProtocol() == u"https://") return;
  throw QuillException(401, UnencryptedLoginText);
}

// Runs Do until the answer is something other than 401 or the user gives up. Credentials are
// fetched again in each round, since AskUser may have changed them. Do is called with the shared
// lock held, so it must not take that lock itself.
void CyChilkatHTTPRequest::Send(StringView Headers, const TyExchange& Do) {
  std::vector<std::string> Lines = HeaderLines(Headers);
  std::string To = Target();
  std::string Method = CharToUTF8Lenient(_Verb);
  Ref<IyLoginManagerItem> Item = GetLoginManager()->Open(_URL);
  TyHttpResponse R;
  for (;;) {
    std::string User, Password, Error;
    Credentials(Item, User, Password);
    {
      // The connection is one for all threads. A worker whose run is
      // stopped while another thread's exchange holds it (a slow server)
      // leaves instead of waiting for that exchange to end.
      std::unique_lock<std::timed_mutex> G(Shared().Lock, std::defer_lock);
      while (!G.try_lock_for(std::chrono::milliseconds(20))) CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
      // The error text is read under the same lock; once it is released another thread's exchange
      // may replace it.
      if (!Do(Method, Lines, To, User, Password, R)) Error = Shared().Http.Error();
    }
    if (!Error.empty()) RaiseError(UTF8ToCharLenient(Error));
    if (R.Status == 401) RefuseLoginWithoutTLS(Item);
    // Asked after the lock is released, so a user thinking over the login does not hold up the
    // exchanges of other threads.
    if (R.Status != 401 || !Item->AskUser()) break;
  }
  Item->Save();
  _Response = New<CyChilkatHTTPResponse>(std::move(R));
}

// Uses an upload object of its own and not the shared connection, so that lock is not held while
// the writer produces its bytes, however long that takes. The login item is kept for RetryStream
// and EndStream.
void CyChilkatHTTPRequest::BeginStream(StringView Headers, uint64_t Size) {
  _UploadLogin = GetLoginManager()->Open(_URL);
  std::string User, Password;
  Credentials(_UploadLogin, User, Password);
  _Upload = std::make_unique<TyHttpUpload>();
  _Upload->Start(CharToUTF8Lenient(_Verb), Target(), HeaderLines(Headers), Size, User, Password);
}

// Returns true when the upload was started again with new credentials, and false when R is the
// final answer. Without an answer it throws.
bool CyChilkatHTTPRequest::RetryStream(bool Answered, TyHttpResponse& R) {
  if (!Answered) RaiseError(UTF8ToCharLenient(_Upload->Error()));
  if (R.Status == 401) RefuseLoginWithoutTLS(_UploadLogin);
  // Bytes already taken are not kept here and could not be sent again, so a restart needs an
  // untouched upload. The order matters: the user is asked only when the login can still be used.
  if (R.Status != 401 || !_Upload->Untouched() || !_UploadLogin->AskUser()) return false;
  std::string User, Password;
  Credentials(_UploadLogin, User, Password);
  _Upload->Restart(User, Password);
  return true;
}

void CyChilkatHTTPRequest::WriteStream(const void* P, size_t N) {
  for (const char* B = static_cast<const char*>(P);;) {
    // A short count means the exchange has ended: of 100 bytes with 40 taken, B moves on by 40, N
    // is 60, and the outcome is fetched below. A full count returns at once.
    const size_t K = _Upload->Write(B, N);
    B += K;
    N -= K;
    if (N == 0) return;
    // The exchange ended while bytes were still to come: the server
    // answered early (a refusal) or the connection failed.
    TyHttpResponse R;
    if (RetryStream(_Upload->Outcome(R), R)) continue;
    // Even a success status is an error here, since N is not 0 and the file is incomplete.
    // Statuses from 300 up are raised with their own text, a declined 401 among them.
    if (R.Status < 300) throw QuillException(u"The server answered before the whole file was sent.");
    throw QuillException(R.Status, CyChilkatHTTPResponse::StatusText(R.Status));
  }
}

void CyChilkatHTTPRequest::EndStream() {
  TyHttpResponse R;
  // The loop has no body because RetryStream itself restarts the upload. An upload of 0 bytes gets
  // here without any WriteStream, so a 401 to it is first met here.
  while (RetryStream(_Upload->Finish(R), R)) {
  }
  _UploadLogin->Save();
  _Upload = nullptr;
  _Response = New<CyChilkatHTTPResponse>(std::move(R));
}

void CyChilkatHTTPRequest::CutStream() noexcept {
  // No upload exists when the body was collected or has been ended. One upload can be cut twice,
  // by Fail and again by the stream's destructor.
  if (_Upload) _Upload->Abort();
}

Ref<IyOutputStream> CyChilkatHTTPRequest::OpenAsOutputStream() {
  return New<CyChilkatHTTPRequestOutputStream>(Ref<CyChilkatHTTPRequest>(this));
}

// Never returns. Splits at line feeds, strips trailing CR and spaces, and joins the finished lines
// with CR LF: the lines "timed out" and "no route" become "Timed out." and "No route.". Leading
// empty lines vanish, because Joined is still empty after them.
void CyChilkatHTTPRequest::RaiseError(StringView Error) {
  String Joined;
  size_t Start = 0;
  String E(Error);
  while (Start <= E.size()) {
    size_t End = E.find(u'\n', Start);
    String Line = E.substr(Start, End == String::npos ? String::npos : End - Start);
    while (!Line.empty() && (Line.back() == u'\r' || Line.back() == u' ')) Line.pop_back();
    if (!Joined.empty()) Joined += u"\r\n";
    Joined += ErrorLine(Line);
    if (End == String::npos) break;
    Start = End + 1;
  }
  // An Error that is empty or holds only spaces leaves Joined empty, and the general text is
  // raised instead of a blank message.
  throw QuillException(Joined.empty() ? String(u"Unspecified HTTP error.") : Joined);
}

void RaiseInvalidWebDAVResponse(StringView Method, Integer Status) {
  throw QuillException(u"Invalid WebDAV response.\r\n%s > %d.", {Method, Status});
}

String UserAgentString() { return u"Tavrix " + UTF8ToCharLenient(HttpLibraryVersion()); }
