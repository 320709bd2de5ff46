#include "RemoteFS/LoginManager_y.h"

#include <map>
#include <mutex>

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/UserInterfaceHost_y.h"

namespace {
const TyURLParts ServerParts = {urlProtocol, urlUserName, urlPassword, urlHostName, urlPortNr};
const TyURLParts KeyParts = {urlProtocol, urlUserName, urlHostName, urlPortNr};
const TyURLParts PathParts = {urlFolders, urlFileName, urlFileExt, urlQuery, urlFragment};

struct TyDomains {
  std::mutex Lock;
  std::map<String, String> Map;
};

class CyLoginManagerItem : public CyObject, public virtual IyLoginManagerItem {
 public:
  CyLoginManagerItem(TyDomains& Domains, const Ref<IyURL>& URL) : _Domains(Domains), _OldURL(URL), _NewURL(URL) {
    _FoldersAndFile = URL->getParts(PathParts);
    std::lock_guard<std::mutex> G(_Domains.Lock);
    auto It = _Domains.Map.find(URL->getParts(KeyParts));
    if (It != _Domains.Map.end()) _NewURL = New<CyURL>(It->second + _FoldersAndFile);
  }

  bool AskUser() override {
    String UserName = _NewURL->getUserName(), Password = _NewURL->getPassword();
    if (!UserInterfaceHost().AskLogin(_NewURL->getParts({urlProtocol, urlHostName, urlPortNr}), UserName, Password))
      return false;
    TyURLSyntaxParts P = CyURLSyntax::Split(_OldURL->getToStr());
    P.UserName = TextToURLPart(UserName);
    P.Password = UserName.empty() ? String() : TextToURLPart(Password);
    _NewURL = New<CyURL>(CyURLSyntax::Build(P));
    return true;
  }

  void Save() override {
    String Value = _NewURL->getParts(ServerParts), Key = _OldURL->getParts(KeyParts);
    std::lock_guard<std::mutex> G(_Domains.Lock);
    if (Value != Key) _Domains.Map[Key] = Value;
    else _Domains.Map.erase(Key);
  }

  Ref<IyURL> getNewURL() override { return _NewURL; }
  String getNewUserName_UNESCAPED_() override { return _NewURL->getUserName(); }
  String getNewPassword_UNESCAPED_() override { return _NewURL->getPassword(); }

 private:
  TyDomains& _Domains;
  Ref<IyURL> _OldURL, _NewURL;
  String _FoldersAndFile;
};

class CyLoginManager : public CyObject, public virtual IyLoginManager {
 public:
  Ref<IyLoginManagerItem> Open(const Ref<IyURL>& URL) override { return New<CyLoginManagerItem>(_Domains, URL); }
  void Clear() override {
    std::lock_guard<std::mutex> G(_Domains.Lock);
    _Domains.Map.clear();
  }
  void Remember(const Ref<IyURL>& URL) override {
    const String Key = URL->getParts(KeyParts);
    std::lock_guard<std::mutex> G(_Domains.Lock);
    if (URL->getPassword().empty()) _Domains.Map.erase(Key);
    else _Domains.Map[Key] = URL->getParts(ServerParts);
  }

 private:
  TyDomains _Domains;
};
}  // namespace

Ref<IyLoginManager> GetLoginManager() {
  static Ref<IyLoginManager> Manager = New<CyLoginManager>();
  return Manager;
}

void RaiseServerTimedOut() { throw QuillException(u"The operation timed out: the server did not answer."); }

void LogOnAsking(const Ref<IyURL>& URL, StringView Kind,
                 const std::function<TyNetLogon(const Ref<IyLoginManagerItem>&)>& Try,
                 const std::function<String()>& LastError) {
  Ref<IyLoginManagerItem> Item = GetLoginManager()->Open(URL);
  for (;;) {
    switch (Try(Item)) {
      case TyNetLogon::Done:
        Item->Save();
        return;
      case TyNetLogon::NoConnection:
        throw QuillException(u"The server name could not be resolved.");
      case TyNetLogon::TimedOut:
        RaiseServerTimedOut();
      case TyNetLogon::Untrusted:
        throw QuillException(LastError());
      case TyNetLogon::Refused:
        if (!Item->AskUser())
          throw QuillException(
              u"The request to connect and log on to an %s server could not be completed because the supplied "
              u"password is incorrect.",
              {Kind});
        break;
    }
  }
}
