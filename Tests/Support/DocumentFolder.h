// Documents written into a temporary folder and opened as input data, and
// the reasons of an error list as text, for the processors' tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLInputData_y.h"

class TyDocumentFolder {
 public:
  // Writes Text to Name (folders made as needed); answers its URL.
  String Put(const std::string& Name, const std::string& Text) {
    std::filesystem::create_directories((Dir / Name).parent_path());
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return URL(Name);
  }
  String URL(const std::string& Name) const { return UTF8ToCharStrict("file://" + (Dir / Name).string()); }
  Ref<IyXMLInputData> Input(const std::string& Name, const std::string& Text) {
    return New<CyXMLInputDataFromURL>(New<CyURL>(Put(Name, Text)));
  }
  TyTempFolder Dir;
};

// Every reason of a list, one per line; "" for nil.
inline std::string Reasons(const Ref<IyXMLErrs>& E) {
  std::string R;
  for (Integer I = 0; E && I < E->getCount(); ++I) R += CharToUTF8Lenient(E->getXMLErr(I)->getReason()) + "\n";
  return R;
}
