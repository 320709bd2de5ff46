#include "IO/URLs_y.h"

CyURLs::CyURLs() : _URLs(New<CyFastObjectDictionary<IyURL>>()) {}

CyURLs::CyURLs(const Ref<IyPaths>& Paths) : CyURLs() {
  for (Integer I = 0, N = Paths->getCount(); I < N; ++I) Insert(Paths->getLocalURLs(I)->getAsURL());
}

CyURLs::CyURLs(const Ref<IyURL>& URL) : CyURLs() { Insert(URL); }

CyURLs::CyURLs(StringView URL) : CyURLs() { Insert(New<CyURL>(URL)); }

CyURLs::CyURLs(const TyArrayOfString& URLs) : CyURLs() {
  for (const String& URL : URLs) Insert(New<CyURL>(URL));
}

String CyURLs::getText(StringView Separator) {
  String R;
  for (Integer I = 0, N = getCount(); I < N; ++I) {
    if (I > 0) R += Separator;
    R += getURLs(I)->getToStr();
  }
  return R;
}

CyPaths::CyPaths() : _Paths(New<CyFastObjectDictionary<IyPath>>()) {}

CyPaths::CyPaths(const TyArrayOfString& Paths) : CyPaths() {
  for (const String& Path : Paths) Add(New<CyPath>(Path));
}

Ref<IyLocalURL> CyPaths::getLocalURLs(Integer Index) { return New<CyLocalURL>(getPaths(Index)); }

String CyPaths::getToStr() {
  String R;
  for (Integer I = 0, N = getCount(); I < N; ++I) {
    if (I > 0) R += u' ';
    R += u'"' + getPaths(I)->getToStr() + u'"';
  }
  return R;
}
