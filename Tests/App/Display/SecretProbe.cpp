// Stores one server password in the desktop's secret store of the session
// bus that DBUS_SESSION_BUS_ADDRESS names, as the program's servers list
// does: `tavrix_secret_probe <server> <folder> <password>`. Exits 0 once
// the store holds it, 1 when the service was not reached.
#include <cstdio>

#include "Platform/Secrets/Secrets.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tavrix_secret_probe <server> <folder> <password>\n");
    return 2;
  }
  const TySecretAnswer Answer = StoreServerSecret(argv[1], argv[2], argv[3]);
  if (!Answer.Reached) std::fprintf(stderr, "the secret store was not reached: %s\n", Answer.Error.c_str());
  return Answer.Reached ? 0 : 1;
}
