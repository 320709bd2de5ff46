// The desktop's secret store: the Secret Service of the session's message
// bus (libsecret), holding the passwords of the configured servers so that
// no settings file keeps them.
//
// One password per server, keyed by the server's name and its folder text
// (both UTF-8, compared exactly by the service). Items go to the default
// collection (the user's login keyring), so they outlive the run.
//
// Each call answers whether the service was reached: false means no Secret
// Service runs on the session bus (or it refused, e.g. a locked keyring the
// user did not open), and the caller keeps the password elsewhere. Calls
// block until the service answers; main thread or any thread.
#pragma once

#include <string>

struct TySecretAnswer {
  bool Reached = false;  // the service answered
  bool Found = false;    // Lookup: an item exists
  std::string Error;     // why it was not reached (for logs and tests)
};

// Stores Password for (Server, Folder), replacing an earlier one.
TySecretAnswer StoreServerSecret(const std::string& Server, const std::string& Folder, const std::string& Password);
// Reads the password of (Server, Folder) into Password (emptied when none).
TySecretAnswer LookupServerSecret(const std::string& Server, const std::string& Folder, std::string& Password);
// Removes the item of (Server, Folder); Found tells whether one was there.
TySecretAnswer ClearServerSecret(const std::string& Server, const std::string& Folder);
