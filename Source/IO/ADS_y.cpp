#include "IO/ADS_y.h"

#include <cerrno>

#include "IO/PosixErrors_y.h"
#include "IO/PosixFiles_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {
[[noreturn]] void RaiseErrno(int Code) {
  // A stream that does not exist is reported like a missing file.
  RaisePosixError(Code == ENODATA ? ENOENT : Code);
}

std::string StreamName(StringView Name) {
  // Only the user name space is the document's own.
  if (Name.substr(0, 5) != u"user." || Name.size() == 5) RaiseErrno(EINVAL);
  return CharToUTF8Lenient(Name);
}

// Collects the bytes and stores them as the attribute when finished.
class CyADSOutputStream : public CyCollectingOutputStream {
 public:
  CyADSOutputStream(std::string Path, std::string Name) : _Path(std::move(Path)), _Name(std::move(Name)) {}

 protected:
  void Deliver(const void* P, Int64 Count) override {
    std::string Value(static_cast<const char*>(P), static_cast<size_t>(Count));
    if (int E = PosixFiles::WriteAttribute(_Path, _Name, Value)) RaiseErrno(E);
  }

 private:
  std::string _Path, _Name;
};
}  // namespace

CyADS::CyADS(const Ref<IyURL>& URL) : _Path(CharToUTF8Lenient(CyURLSyntax::ToPathSyntax(URL->getToStr()))) {}

TyArrayOfString CyADS::List() {
  std::vector<std::string> Names;
  if (int E = PosixFiles::ListUserAttributes(_Path, Names)) RaiseErrno(E);
  TyArrayOfString R;
  for (const std::string& N : Names) R.push_back(UTF8ToCharLenient(N));
  return R;
}

Integer CyADS::getCount() {
  try {
    return static_cast<Integer>(List().size());
  } catch (const std::exception&) {
    return 0;
  }
}

String CyADS::getNames(Integer Index) {
  TyArrayOfString Names = List();
  if (Index < 0 || static_cast<size_t>(Index) >= Names.size())
    throw EStringListError(u"List index out of bounds (%d).", {Index});
  return Names[static_cast<size_t>(Index)];
}

Ref<IyInputStream> CyADS::OpenInputStream(StringView Name) {
  std::string Value;
  if (int E = PosixFiles::ReadAttribute(_Path, StreamName(Name), Value)) RaiseErrno(E);
  return New<CyMemoryInputStream>(Value.data(), static_cast<Int64>(Value.size()));
}

Ref<IyOutputStream> CyADS::OpenOutputStream(StringView Name) { return New<CyADSOutputStream>(_Path, StreamName(Name)); }

void CyADSStore::Read(const Ref<IyURL>& URL) {
  _Entries.clear();
  Ref<IyADS> ADS = New<CyADS>(URL);
  Integer N = ADS->getCount();
  for (Integer I = 0; I < N; ++I) {
    _Entries.emplace_back(ADS->getNames(I), std::string());
    Ref<IyInputStream> In = ADS->OpenInputStream(_Entries.back().first);
    char Buffer[4096];
    while (Int64 Got = In->Read(Buffer, sizeof Buffer)) _Entries.back().second.append(Buffer, static_cast<size_t>(Got));
  }
}

void CyADSStore::Write(const Ref<IyURL>& URL) {
  if (_Entries.empty()) return;
  Ref<IyADS> ADS = New<CyADS>(URL);
  for (const auto& [Name, Bytes] : _Entries) {
    Ref<IyOutputStream> Out = ADS->OpenOutputStream(Name);
    Out->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
    FinishIfFinishable(Out);
  }
}

String CyADSStore::getNames(Integer Index) { return _Entries.at(static_cast<size_t>(Index)).first; }

const std::string& CyADSStore::getBytes(Integer Index) { return _Entries.at(static_cast<size_t>(Index)).second; }
