#include "IO/FileSystem_y.h"

#include "System/Exceptions_y.h"

namespace {
std::atomic<uint32_t> Generation{1};
}

Ref<IyFileSystem> CyFileSystems::FindFileSystems(StringView Protocol) {
  std::lock_guard<std::mutex> G(_Lock);
  auto It = _FileSystems_NOT_TS.find(Protocol);
  return It == _FileSystems_NOT_TS.end() ? nullptr : It->second;
}

Ref<IyFileSystem> CyFileSystems::getFileSystems(StringView Protocol) {
  Ref<IyFileSystem> FS = FindFileSystems(Protocol);
  if (!FS) throw QuillException(INET_E_UNKNOWN_PROTOCOL, u"Protocol \"%s\" is not supported.", {Protocol});
  return FS;
}

void CyFileSystems::setFileSystems(StringView Protocol, const Ref<IyFileSystem>& FileSystem) {
  {
    std::lock_guard<std::mutex> G(_Lock);
    _FileSystems_NOT_TS.insert_or_assign(String(Protocol), FileSystem);
  }
  Generation.fetch_add(1, std::memory_order_acq_rel);
}

bool CyFileSystems::getIsSupportedProtocol(StringView Protocol) { return FindFileSystems(Protocol) != nullptr; }

TyArrayOfString CyFileSystems::getSupportedProtocols() {
  std::lock_guard<std::mutex> G(_Lock);
  TyArrayOfString R;
  R.reserve(_FileSystems_NOT_TS.size());
  for (const auto& [Key, Value] : _FileSystems_NOT_TS) R.push_back(Key);
  return R;
}

Ref<IyFileSystems> FileSystems() {
  static const Ref<IyFileSystems> Registry = New<CyFileSystems>();
  return Registry;
}

uint32_t FileSystemsGeneration() noexcept { return Generation.load(std::memory_order_acquire); }
