/*
 * Keeps server passwords in two places: the desktop's secret store by preference, and a locked map
 * in memory as the fallback. Storing tries the secret store and then sets or clears the map entry
 * by the outcome. Looking up asks the map before the store, and removal clears both.
 */
#include "RemoteFS/ServerPasswords_y.h"

#include <map>
#include <mutex>
#include <utility>

#include "Platform/Secrets/Secrets.h"
#include "System/Utf_y.h"

namespace {

struct TyMemoryPasswords {
  std::mutex Lock;
  std::map<std::pair<String, String>, String> Map;
};

TyMemoryPasswords& Memory() {
  static TyMemoryPasswords M;
  return M;
}

// An empty password erases the entry instead of storing an empty text, so an entry found by a
// lookup holds a real password.
void Remember(StringView Server, StringView Folder, StringView Password) {
  TyMemoryPasswords& M = Memory();
  std::lock_guard<std::mutex> G(M.Lock);
  if (Password.empty()) M.Map.erase({String(Server), String(Folder)});
  else M.Map[{String(Server), String(Folder)}] = String(Password);
}

}  // namespace

bool StoreServerPassword(StringView Server, StringView Folder, StringView Password) {
  const std::string S = CharToUTF8Lenient(Server), F = CharToUTF8Lenient(Folder);
  if (Password.empty()) {
    Remember(Server, Folder, u"");
    return ClearServerSecret(S, F).Reached;
  }
  if (StoreServerSecret(S, F, CharToUTF8Lenient(Password)).Reached) {
    // The store holds it now; a copy in memory from an earlier run without
    // the service would shadow a later change made by another program.
    Remember(Server, Folder, u"");
    return true;
  }
  // Lookup asks memory first, so this newer password wins over an older one that the store may
  // still hold.
  Remember(Server, Folder, Password);
  return false;
}

String LookupServerPassword(StringView Server, StringView Folder) {
  {
    // The inner block releases the lock before the secret store is asked, so a slow store does not
    // hold up other threads.
    TyMemoryPasswords& M = Memory();
    std::lock_guard<std::mutex> G(M.Lock);
    auto It = M.Map.find({String(Server), String(Folder)});
    if (It != M.Map.end()) return It->second;
  }
  std::string Password;
  if (LookupServerSecret(CharToUTF8Lenient(Server), CharToUTF8Lenient(Folder), Password).Found)
    return UTF8ToCharLenient(Password);
  return String();
}

void ForgetServerPassword(StringView Server, StringView Folder) {
  Remember(Server, Folder, u"");
  ClearServerSecret(CharToUTF8Lenient(Server), CharToUTF8Lenient(Folder));
}
