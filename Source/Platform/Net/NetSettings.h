// The time limits and trust anchors of every network call of the transfer
// objects (FTP over TLS, SFTP, HTTP), behind a library-free header.
#pragma once

#include <string>

struct TyNetSettings {
  // Connecting, including the TLS or SSH handshake.
  long ConnectTimeoutMSec = 10000;
  // A transfer or reply that moves no byte for this long is given up, and
  // so is one that moves fewer than MinRateBytesPerSecond a second over as
  // long (a server trickling its answer would hold the call for ever).
  long StallTimeoutMSec = 30000;
  long MinRateBytesPerSecond = 1024;
  // A file of trusted CA certificates used beside the system's store (for
  // servers with certificates of a private CA); empty for none: then the
  // file OpenSSL's SSL_CERT_FILE names, if set, as the system's own.
  std::string CAFile;
  // The known-hosts file that SSH host keys are checked against; empty for
  // "~/.ssh/known_hosts".
  std::string KnownHostsFile;
};

TyNetSettings NetSettings();
void SetNetSettings(const TyNetSettings& Settings);

// How a logon ended: logged on, credentials refused, no connection (name,
// network), no answer within the time limit, or the server's certificate or
// host key refused.
enum class TyNetLogon { Done, Refused, NoConnection, TimedOut, Untrusted };
