// One HTTP exchange of the WebDAV file system: a verb, a URL, header lines
// and a body, sent through the process's one HTTP object (exchanges of
// several threads take turns; a body sent while it is written has a
// connection of its own), with the login of the login manager: the user
// name and password travel only over TLS, and while the server answers 401
// the user is asked again; a 401 without TLS raises UnencryptedLoginText
// at once (no password would ever be sent there). The answer's status, a sentence for the
// user, its header fields and its body as streams or as an XML document in
// which the prefix "dav" stands for "DAV:".
#pragma once

#include <functional>
#include <memory>

#include "IO/URL_y.h"
#include "Platform/Net/Http.h"
#include "RemoteFS/LoginManager_y.h"
#include "System/StreamInterfaces_y.h"
#include "XML/XMLDOM_y.h"

class CyChilkatHTTPResponse : public CyObject {
 public:
  explicit CyChilkatHTTPResponse(TyHttpResponse Response)
      : _Response(std::move(Response)), _Body(std::make_shared<const std::string>(std::move(_Response.Body))) {}
  Ref<IyBufferedInputStream> OpenAsBufferedInputStream();
  Ref<IyRewindableInputStream> OpenAsRewindableInputStream();
  // Raises QuillException with the parser's reason for a body that is no
  // well-formed XML.
  Ref<IXMLDOMDocument2> OpenAsXMLDOMDocument();
  String getContentEncoding() { return Header("content-encoding"); }
  String getContentType() { return Header("content-type"); }
  String getFinalURL();
  Integer getStatusCode() { return _Response.Status; }
  // The status's sentence, CR LF and "Error code: <code>.".
  String getStatusText() { return StatusText(_Response.Status); }

  static String StatusText(Integer Status);

 private:
  String Header(const std::string& Name);
  TyHttpResponse _Response;
  // The body, shared by the streams opened on it.
  std::shared_ptr<const std::string> _Body;
};

// The answer to a server that asks for a password over plain HTTP.
inline constexpr StringView UnencryptedLoginText =
    u"The server asks for a password over an unencrypted connection; use https.";

class CyChilkatHTTPRequest : public CyObject {
 public:
  CyChilkatHTTPRequest(const Ref<IyURL>& URL, StringView Verb) : _URL(URL), _Verb(Verb) {}
  // Headers: lines separated by CR LF (the last may lack it).
  void SendText(StringView Headers, StringView Text);
  void SendBinary(StringView Headers, std::string Binary);
  // Sends the Size bytes of Body from its first, read piece by piece
  // (rewound when the exchange is repeated).
  void SendStream(StringView Headers, const Ref<IyRewindableInputStream>& Body, uint64_t Size);
  // The longest answer body the next send accepts (0, the default: any).
  void setMaxResponseBytes(uint64_t Bytes) { _MaxResponseBytes = Bytes; }
  // The bytes written go to a temporary file and are sent from it (PUT with
  // "Overwrite: T") when the stream is finished or released, so that the
  // server's file is replaced only by a whole new one; a status other than
  // 200, 201 or 204 raises the status text. A stream told its length ahead
  // (IyLengthAnnounceable, before the first write) sends the bytes while
  // they are written, with that length as the body's: the server replaces
  // its file only once the whole body came; a body cut short (fewer bytes
  // than announced at Finish, more at a Write, a release before all came)
  // raises and the connection is dropped before the body is complete; an
  // answer that comes while bytes are still written (a refusal, an error)
  // raises from that Write.
  Ref<IyOutputStream> OpenAsOutputStream();
  // The exchange of such a stream: BeginStream starts it with Size bytes,
  // WriteStream hands bytes over (raising as above), EndStream waits for
  // the answer (asking for another login while the server refuses one and
  // no byte was sent), CutStream ends it with the body incomplete.
  void BeginStream(StringView Headers, uint64_t Size);
  void WriteStream(const void* P, size_t N);
  void EndStream();
  void CutStream() noexcept;
  // The transfer's error lines, or "Unspecified HTTP error.".
  [[noreturn]] void RaiseError(StringView Error);
  Ref<CyChilkatHTTPResponse> getResponse() { return _Response; }

 private:
  Ref<IyURL> _URL;
  String _Verb;
  Ref<CyChilkatHTTPResponse> _Response;
  uint64_t _MaxResponseBytes = 0;
  // One exchange through Do (method, header lines, target URL, user name,
  // password, answer; false when no answer came), repeated while the server
  // answers 401 and the user gives another login.
  using TyExchange = std::function<bool(const std::string&, const std::vector<std::string>&, const std::string&,
                                        const std::string&, const std::string&, TyHttpResponse&)>;
  void Send(StringView Headers, const TyExchange& Do);
  // The URL sent to (the login's user name and password left out).
  std::string Target();
  // The user name and password of the login for the next exchange (empty
  // unless over TLS).
  void Credentials(const Ref<IyLoginManagerItem>& Item, std::string& User, std::string& Password);
  // A 401 over a connection without TLS: raises UnencryptedLoginText (code
  // 401) instead of asking for a login that would never be sent.
  static void RefuseLoginWithoutTLS(const Ref<IyLoginManagerItem>& Item);
  // The streamed exchange ended before the body was complete, or was
  // answered: restarts it when the server refused the login before any
  // byte went and the user gives another (true), else raises or answers
  // false with the answer kept.
  bool RetryStream(bool Answered, TyHttpResponse& R);
  std::unique_ptr<TyHttpUpload> _Upload;
  Ref<IyLoginManagerItem> _UploadLogin;
};

// "Invalid WebDAV response.\r\n<Method> > <status>."
[[noreturn]] void RaiseInvalidWebDAVResponse(StringView Method, Integer Status);

// The name the program gives web servers.
String UserAgentString();
