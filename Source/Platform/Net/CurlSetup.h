// What every libcurl handle of the transfer objects is given: the time
// limits and the certificate checks of the settings. Only for the units of
// this folder.
#pragma once

#include <curl/curl.h>

#include <string>

// The library's global start, once per process.
void CurlGlobalInit();
// Time limits (the stall limit with the minimum rate), TLS verification against the system's store and the CA file
// of the settings, no signals, ErrorBuffer (CURL_ERROR_SIZE bytes) for the
// library's messages.
void CurlApplySettings(CURL* Curl, char* ErrorBuffer);
// The library's message of a failed call: the error buffer, else the
// code's text.
std::string CurlMessage(CURLcode Code, const char* ErrorBuffer);
// Percent-escapes every byte of a path but "/" and the unreserved ones.
std::string CurlEscapePath(const std::string& Path);
