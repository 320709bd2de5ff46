#include "RemoteFS/RemoteErrors_y.h"

#include <unistd.h>

#include <atomic>

#include "System/CaseTables_y.h"

String NormaliseServerReply(StringView Reply) {
  String R(Reply);
  while (!R.empty() && (R.back() == u' ' || R.back() == u'\r' || R.back() == u'\n')) R.pop_back();
  if (R.empty()) return R;
  R[0] = CaseUpper(R[0]);
  if (R.back() != u'.') R += u'.';
  if (R.size() >= 2 && R[R.size() - 2] == u'.') R.pop_back();
  return R;
}

std::string UploadTemporaryPath(const std::string& Path) {
  static std::atomic<unsigned> Counter{0};
  size_t Slash = Path.rfind('/');
  std::string Folder = Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
  std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  return Folder + "." + Name + "." + std::to_string(getpid()) + "-" + std::to_string(++Counter) + ".part";
}
