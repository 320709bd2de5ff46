#include "IO/Schemes_y.h"

#include <mutex>

#include "Collections/Fast/FastObjectSlots_y.h"
#include "IO/FileSystem_y.h"
#include "IO/FileSystemEntries_y.h"
#include "IO/Folders_y.h"
#include "System/Exceptions_y.h"

namespace {
constexpr const Char* DefaultSchemeName = u"Tavrix Light";
}

CyScheme::CyScheme(StringView Name)
    : _LocalURL(New<CyLocalURL>(Ref<IyPath>(New<CyPath>(AppThemesPath(false) + String(Name) + u".xml")))) {}

String CyScheme::getName() { return _LocalURL->getAsPath()->getParts(TyPathParts{pathFileName}); }

Int64 CyScheme::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyScheme>(O);
  if (!Other) return CyObject::CompareToObject(O);
  return getName().compare(Other->getName());
}

CySchemes::CySchemes() : CySchemes(New<CyURL>(AppThemesURL(false))) {}

CySchemes::CySchemes(const Ref<IyURL>& FolderURL) : _Schemes(New<CyFastObjectDictionary<IyScheme>>()) {
  auto It = FileSystems()->URLToID(FolderURL)->OpenIterator(u"");
  for (; !It->getIsDone(); It->Next()) {
    auto Attributes = It->getCurrentAttributes();
    if (Attributes->getIsFolder()) continue;
    auto URL = Attributes->getURL();
    if (URL->getFileExt() != u".xml") continue;
    Ref<IyScheme> Scheme = New<CyScheme>(New<CyLocalURL>(URL));
    if (!_Schemes->Find(Scheme)) _Schemes->Insert(Scheme);
  }
}

bool CySchemes::Find(StringView Name, Integer& Where) {
  return FastBisect(
      _Schemes->getCount(), [&](Integer I) { return Int64(Name.compare(_Schemes->getItems(I)->getName())); }, Where);
}

Ref<IyScheme> CySchemes::getDefaultScheme() {
  Integer Where = 0;
  constexpr Integer AssertDefaultScheme = 60;
  yAssert(Find(DefaultSchemeName, Where), u"Source\\IO\\Schemes_y", AssertDefaultScheme);
  return _Schemes->getItems(Where);
}

Ref<IySchemes> GetSchemes() {
  static Ref<IySchemes>* Instance = nullptr;
  static std::once_flag Once;
  std::call_once(Once, [] { Instance = new Ref<IySchemes>(New<CySchemes>()); });
  return *Instance;
}
