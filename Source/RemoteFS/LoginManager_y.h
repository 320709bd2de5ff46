// The logons that worked, remembered for the rest of the run, and the
// question for others when a server refuses.
//
// A connection opens an item for the URL it was given, logs on with the
// item's URL, asks (AskUser) while the server refuses and the user
// confirms, and saves the item after a logon that worked. The manager maps
// the server part of a URL without password (protocol, user name, host,
// port) to the server part that worked, password included; later URLs of
// that server and user log on with it and keep their own path. Nothing is
// written to disk, and the map is locked.
#pragma once

#include <functional>

#include "IO/URL_y.h"
#include "Platform/Net/NetSettings.h"

struct IyLoginManagerItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C0E7A5B-3F7B-4C2D-9A39-2E1B6D0F4A11}");
  // Asks through the user-interface host; true when the user confirmed and
  // getNewURL carries the entered credentials (applied to the URL as the
  // caller gave it). False at once when no user interface can ask.
  virtual bool AskUser() = 0;
  // Remembers the credentials of getNewURL (forgets them when it has none
  // beyond the caller's own).
  virtual void Save() = 0;
  virtual Ref<IyURL> getNewURL() = 0;
  virtual String getNewUserName_UNESCAPED_() = 0;
  virtual String getNewPassword_UNESCAPED_() = 0;
};
Y_REGISTER_INTERFACE(IyLoginManagerItem);

struct IyLoginManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0B7D1F44-82E1-4E1D-B0C3-6A8E7C2D9F53}");
  virtual Ref<IyLoginManagerItem> Open(const Ref<IyURL>& URL) = 0;
  // Forgets every remembered logon (for tests).
  virtual void Clear() = 0;
  // Remembers the user name and password that URL carries for its server
  // and user, as a logon that worked would (a configured server's password,
  // kept out of the URLs the program shows and writes). A URL without a
  // password forgets what was remembered for that server and user.
  virtual void Remember(const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyLoginManager);

Ref<IyLoginManager> GetLoginManager();

// The logon of a connection: Try logs on with the item's URL; while the
// server refuses and the user gives others, Try runs again; a logon that
// worked is saved. Raises "The server name could not be resolved." for no
// connection, that of RaiseServerTimedOut for a server that did not answer
// in time, the text of LastError for a refused certificate or host key,
// and "The request to connect and log on to an <Kind> server could not be
// completed because the supplied password is incorrect." when the user
// gives up.
void LogOnAsking(const Ref<IyURL>& URL, StringView Kind,
                 const std::function<TyNetLogon(const Ref<IyLoginManagerItem>&)>& Try,
                 const std::function<String()>& LastError);

// "The operation timed out: the server did not answer." A server that
// accepts the connection and stays silent is no unknown name.
[[noreturn]] void RaiseServerTimedOut();
