// What every libcurl handle of the transfer objects is given: the time
// limits and the certificate checks of the settings. Only for the units of
// this folder.
//
// A server's certificate is checked against the settings' CA file, else
// $SSL_CERT_FILE, else $CURL_CA_BUNDLE, else the system's bundle, and the
// hashed folder $SSL_CERT_DIR, else /etc/ssl/certs (where
// update-ca-certificates writes); a refused one is said with the server's name
// and the library's reason. TyCurlRunner runs the FTPS transfers: a multi
// handle whose waits last a few milliseconds (the easy interface's one-second
// wait stalled passive data connections whose reply came early).
#pragma once

#include <curl/curl.h>

#include <string>

// The library's global start, once per process.
void CurlGlobalInit();
// Time limits (the stall limit with the minimum rate), TLS verification
// against the trust of CurlTrust, no signals, ErrorBuffer (CURL_ERROR_SIZE
// bytes) for the library's messages. A transfer made on a worker whose run
// is stopped (System/XYZ30_y: a background check left behind) ends at its
// next progress report, so that a server that answers slowly never keeps
// the run, and whoever waits for its end, waiting.
void CurlApplySettings(CURL* Curl, char* ErrorBuffer);

// Where the system's store lies on Debian (update-ca-certificates writes
// the bundle and the hashed links beside it).
inline constexpr const char* CurlSystemCAFile = "/etc/ssl/certs/ca-certificates.crt";
inline constexpr const char* CurlSystemCAFolder = "/etc/ssl/certs";
// The certificates a server's is checked against, as programs on libcurl
// and OpenSSL take them: the file is the settings' CA file, else
// $SSL_CERT_FILE, else $CURL_CA_BUNDLE, else the system's bundle; the folder
// of hashed certificates is $SSL_CERT_DIR, else the system's.
struct TyCurlTrust {
  std::string File, Folder;
};
TyCurlTrust CurlTrust(const std::string& SettingsCAFile);
// The room the library reads an FTP upload's body into: a large one asks
// the source (a temporary file) for the bytes in few reads and hands TLS
// large writes. (An HTTP body keeps the library's default: a server that
// refuses a login answers while the body is still coming, and a large
// write then meets the closed connection instead of the answer.)
constexpr long CurlUploadBufferBytes = 1L << 20;
// The library's message of a failed call: the error buffer, else the
// code's text.
std::string CurlMessage(CURLcode Code, const char* ErrorBuffer);
// CurlMessage, for a refused certificate said with the server's name:
// "The certificate of the server "<host>" was refused: <reason>".
std::string CurlFailureMessage(CURLcode Code, const char* ErrorBuffer, const std::string& Host);
// The host name of the handle's last URL; empty when it has none.
std::string CurlHostOf(CURL* Curl);
// Runs the transfers of one easy handle through a multi handle of its own,
// which keeps the handle's connections between transfers. Waits for the
// sockets at most a few milliseconds at a time: after a passive FTP reply
// that arrives early the library may set neither a socket to watch nor a
// timer before it connects the data connection, and the easy interface's
// wait of a second at a time would then stall every such transfer.
class TyCurlRunner {
 public:
  TyCurlRunner();
  ~TyCurlRunner();
  TyCurlRunner(const TyCurlRunner&) = delete;
  TyCurlRunner& operator=(const TyCurlRunner&) = delete;
  // As curl_easy_perform.
  CURLcode Perform(CURL* Curl);

 private:
  CURLM* _Multi;
};

// Percent-escapes every byte of a path but "/" and the unreserved ones.
std::string CurlEscapePath(const std::string& Path);
