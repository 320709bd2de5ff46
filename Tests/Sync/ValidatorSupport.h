// The validator tests' documents: files in a test's folder, opened through
// the redirector as the background validation opens them.
#pragma once

#include <fstream>
#include <string>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"

// Writes Text to Name in Dir and answers its URL; a snapshot of an earlier
// file of that name is dropped from the redirector's cache.
inline String WriteValidatedFile(const TyTempFolder& Dir, const std::string& Name, const std::string& Text) {
  const auto Path = Dir / Name;
  std::ofstream(Path, std::ios::binary) << Text;
  const String URL = UTF8ToCharStrict("file://" + Path.string());
  RedirectorInstance()->RemoveFromCache(New<CyURL>(URL));
  return URL;
}
