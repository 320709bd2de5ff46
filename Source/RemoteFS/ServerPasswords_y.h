// The passwords of the configured servers, kept out of every settings file.
//
// A password is keyed by the server's name and its folder text as the
// servers list holds them. It goes to the desktop's secret store
// (Platform/Secrets) when a Secret Service runs; otherwise it is kept in
// memory for the rest of the run, and the next run asks for it again
// through the login dialog. Locked; any thread.
#pragma once

#include "System/Types_y.h"

// Keeps Password for (Server, Folder); an empty password removes it. True
// when it went to the secret store (it outlives the run), false when only
// memory keeps it.
bool StoreServerPassword(StringView Server, StringView Folder, StringView Password);
// The password of (Server, Folder): the one kept in memory this run, else
// the secret store's, else empty.
String LookupServerPassword(StringView Server, StringView Folder);
// Forgets (Server, Folder) in memory and in the secret store.
void ForgetServerPassword(StringView Server, StringView Folder);
