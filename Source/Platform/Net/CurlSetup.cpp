/*
 * Gives libcurl handles their limits and certificate checks, runs a transfer through a multi
 * handle, and turns failures into text. CurlApplySettings reads the settings on each call, so a
 * change reaches the next transfer prepared. The error buffer it is given is written during the
 * transfer and read afterwards by CurlMessage, so it must outlive both.
 */
#include "Platform/Net/CurlSetup.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "Platform/Net/NetSettings.h"
#include "System/XYZ30_y.h"

void CurlGlobalInit() {
  static std::once_flag Once;
  std::call_once(Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

namespace {
// The library's progress report: nonzero ends the transfer.
int StopWhenRunStopped(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // The library calls this on the thread that performs the transfer, so the current thread is the
  // worker whose run may be stopped.
  return CyXYZ30::IsStopped(CyXYZ30::CurrentThreadID()) ? 1 : 0;
}
}  // namespace

void CurlApplySettings(CURL* Curl, char* ErrorBuffer) {
  TyNetSettings S = NetSettings();
  // CurlMessage prefers this buffer to the code's text, so words left from an earlier transfer
  // would be reported as the new failure.
  ErrorBuffer[0] = 0;
  curl_easy_setopt(Curl, CURLOPT_ERRORBUFFER, ErrorBuffer);
  curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, S.ConnectTimeoutMSec);
  // A zero in either low-speed option would switch the stall check off, hence the floor of 1. The
  // time is in whole seconds: 2500 ms gives 2, and 400 ms gives 0, raised to 1.
  curl_easy_setopt(Curl, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, S.MinRateBytesPerSecond));
  curl_easy_setopt(Curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, S.StallTimeoutMSec / 1000));
  curl_easy_setopt(Curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, S.StallTimeoutMSec / 1000));
  curl_easy_setopt(Curl, CURLOPT_XFERINFOFUNCTION, &StopWhenRunStopped);
  // Progress is off by default, and the stop callback would then never be called.
  curl_easy_setopt(Curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYHOST, 2L);
  const TyCurlTrust T = CurlTrust(S.CAFile);
  curl_easy_setopt(Curl, CURLOPT_CAINFO, T.File.c_str());
  curl_easy_setopt(Curl, CURLOPT_CAPATH, T.Folder.c_str());
}

TyCurlTrust CurlTrust(const std::string& SettingsCAFile) {
  const auto Variable = [](const char* Name) {
    const char* V = std::getenv(Name);
    return std::string(V && *V ? V : "");
  };
  TyCurlTrust T;
  // A variable that is set but empty counts as unset. The settings' file replaces the other files,
  // but the folder below is chosen without regard to it and stays in use beside it.
  T.File = !SettingsCAFile.empty()               ? SettingsCAFile
           : !Variable("SSL_CERT_FILE").empty()  ? Variable("SSL_CERT_FILE")
           : !Variable("CURL_CA_BUNDLE").empty() ? Variable("CURL_CA_BUNDLE")
                                                 : std::string(CurlSystemCAFile);
  T.Folder = !Variable("SSL_CERT_DIR").empty() ? Variable("SSL_CERT_DIR") : std::string(CurlSystemCAFolder);
  return T;
}

std::string CurlFailureMessage(CURLcode Code, const char* ErrorBuffer, const std::string& Host) {
  const std::string Reason = CurlMessage(Code, ErrorBuffer);
  switch (Code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return "The certificate of the server \"" + Host + "\" was refused: " + Reason;
    default:
      return Reason;
  }
}

TyCurlRunner::TyCurlRunner() : _Multi(curl_multi_init()) {}

TyCurlRunner::~TyCurlRunner() {
  if (_Multi) curl_multi_cleanup(_Multi);
}

CURLcode TyCurlRunner::Perform(CURL* Curl) {
  if (!_Multi) return curl_easy_perform(Curl);
  if (curl_multi_add_handle(_Multi, Curl) != CURLM_OK) return CURLE_FAILED_INIT;
  CURLcode Result = CURLE_OK;
  bool Done = false;
  for (int Running = 1; !Done;) {
    CURLMcode M = curl_multi_perform(_Multi, &Running);
    // The transfer's own result comes only through this queue; the code from curl_multi_perform
    // speaks for the multi handle alone.
    for (int Left = 0; CURLMsg* Message = curl_multi_info_read(_Multi, &Left);)
      if (Message->msg == CURLMSG_DONE && Message->easy_handle == Curl) {
        Result = Message->data.result;
        Done = true;
      }
    if (M != CURLM_OK) {
      Result = CURLE_OUT_OF_MEMORY;
      break;
    }
    if (Done || Running == 0) break;
    // Running out the 5 ms is still CURLM_OK, so the loop performs again even when no socket has
    // stirred.
    if (curl_multi_poll(_Multi, nullptr, 0, 5, nullptr) != CURLM_OK) {
      Result = CURLE_RECV_ERROR;
      break;
    }
  }
  // The handle must leave the multi handle before it can be added again for the next transfer.
  curl_multi_remove_handle(_Multi, Curl);
  return Result;
}

std::string CurlMessage(CURLcode Code, const char* ErrorBuffer) {
  return ErrorBuffer && *ErrorBuffer ? std::string(ErrorBuffer) : std::string(curl_easy_strerror(Code));
}

std::string CurlEscapePath(const std::string& Path) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string R;
  // The byte is unsigned so that C >> 4 stays within 0 to 15 as an index. A blank (0x20) becomes
  // "%20".
  for (unsigned char C : Path) {
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '-' || C == '.' ||
        C == '_' || C == '~' || C == '/') {
      R += static_cast<char>(C);
    } else {
      R += '%';
      R += Hex[C >> 4];
      R += Hex[C & 15];
    }
  }
  return R;
}

std::string CurlHostOf(CURL* Curl) {
  char* Effective = nullptr;
  if (curl_easy_getinfo(Curl, CURLINFO_EFFECTIVE_URL, &Effective) != CURLE_OK || !Effective) return std::string();
  std::string Host;
  if (CURLU* U = curl_url()) {
    char* Part = nullptr;
    if (curl_url_set(U, CURLUPART_URL, Effective, 0) == CURLUE_OK &&
        curl_url_get(U, CURLUPART_HOST, &Part, 0) == CURLUE_OK && Part)
      Host = Part;
    // Part is the caller's to free, and is still null when parsing failed, which curl_free
    // accepts; Effective belongs to the handle and is not freed.
    curl_free(Part);
    curl_url_cleanup(U);
  }
  return Host;
}
