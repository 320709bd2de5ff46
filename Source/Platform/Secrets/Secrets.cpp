/*
 * Keeps one password per server and folder pair in the libsecret service through three blocking
 * calls: store, lookup and clear. Each passes the same schema and the same two attributes, so an
 * item stored by one is matched by the others. A GError that a call may fill goes through one
 * helper, which turns it into the answer's Reached and Error; the caller then adds what its own
 * result tells.
 */
#include "Platform/Secrets/Secrets.h"

#include <libsecret/secret.h>

namespace {

// Items of this program: the schema name keeps them apart from any other
// program's items with the same attribute names.
const SecretSchema* ServerSchema() {
  static const SecretSchema Schema = [] {
    SecretSchema S{};
    S.name = "org.tavrix.Server";
    S.flags = SECRET_SCHEMA_NONE;
    S.attributes[0] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
    S.attributes[1] = {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return S;
  }();
  return &Schema;
}

// Takes ownership of Error and frees it, so callers must not touch it afterwards. Reached depends
// on the error alone: a lookup that matches no item without an error answers Reached true and
// Found false.
TySecretAnswer Answer(GError* Error) {
  TySecretAnswer A;
  if (Error) {
    A.Error = Error->message ? Error->message : "unknown error";
    g_error_free(Error);
  } else {
    A.Reached = true;
  }
  return A;
}

}  // namespace

TySecretAnswer StoreServerSecret(const std::string& Server, const std::string& Folder, const std::string& Password) {
  GError* Error = nullptr;
  const std::string Label = "Tavrix server " + Server;
  const gboolean Stored =
      secret_password_store_sync(ServerSchema(), SECRET_COLLECTION_DEFAULT, Label.c_str(), Password.c_str(), nullptr,
                                 &Error, "server", Server.c_str(), "folder", Folder.c_str(), nullptr);
  TySecretAnswer A = Answer(Error);
  // A store the service declined without an error (a prompt dismissed)
  // kept nothing: the caller must keep the password itself.
  if (A.Reached && !Stored) {
    A.Reached = false;
    A.Error = "the secret service did not store the password";
  }
  return A;
}

TySecretAnswer LookupServerSecret(const std::string& Server, const std::string& Folder, std::string& Password) {
  Password.clear();
  GError* Error = nullptr;
  gchar* Found = secret_password_lookup_sync(ServerSchema(), nullptr, &Error, "server", Server.c_str(), "folder",
                                             Folder.c_str(), nullptr);
  TySecretAnswer A = Answer(Error);
  // Password was emptied at the start, so it stays empty when nothing matches or the call fails.
  // The found text is copied before libsecret's own function releases it.
  if (Found) {
    A.Found = true;
    Password = Found;
    secret_password_free(Found);
  }
  return A;
}

TySecretAnswer ClearServerSecret(const std::string& Server, const std::string& Folder) {
  GError* Error = nullptr;
  const gboolean Removed = secret_password_clear_sync(ServerSchema(), nullptr, &Error, "server", Server.c_str(),
                                                      "folder", Folder.c_str(), nullptr);
  TySecretAnswer A = Answer(Error);
  A.Found = Removed;
  return A;
}
