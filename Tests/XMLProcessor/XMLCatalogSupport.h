// Catalog files for the catalog tests: written into a temporary folder and
// named by their file URLs; and a tracer that keeps its lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/XMLCatalogResolver_y.h"

class TyCatalogFolder {
 public:
  // The file URL of the folder, without a trailing "/".
  std::string URL() const { return "file://" + _Dir.Path().string(); }
  ::String URLW() const { return UTF8ToCharStrict(URL()); }
  // Writes Name with Body inside a catalog element (or as it stands when
  // Whole is set) and answers its URL.
  ::String Write(const std::string& Name, const std::string& Body, bool Whole = false) const {
    std::filesystem::path P = _Dir / Name;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P, std::ios::binary | std::ios::trunc)
        << (Whole ? Body
                  : "<?xml version=\"1.0\"?>\n<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n" +
                        Body + "\n</catalog>\n");
    return UTF8ToCharStrict(URL() + "/" + Name);
  }
  // "$/" at the start of Expected stands for the folder's URL.
  ::String Expand(const std::string& Expected) const {
    if (Expected.rfind("$/", 0) == 0) return UTF8ToCharStrict(URL() + Expected.substr(1));
    return UTF8ToCharStrict(Expected);
  }
  std::string Path(const std::string& Name) const { return (_Dir / Name).string(); }

 private:
  TyTempFolder _Dir;
};

class CyRecordingCatalogTracer final : public CyObject, public virtual IyXMLCatalogResolverTracer {
 public:
  std::vector<std::pair<char, ::String>> Lines;
  void A(StringView X) override { Lines.emplace_back('A', X); }
  void B(StringView X) override { Lines.emplace_back('B', X); }
  void C(StringView X) override { Lines.emplace_back('C', X); }
  void D(StringView X) override { Lines.emplace_back('D', X); }
  void E(StringView X) override { Lines.emplace_back('E', X); }
  void F(StringView X) override { Lines.emplace_back('F', X); }
};

// Records the catalog trace lines for the life of the object.
class TyRecordedTrace {
 public:
  TyRecordedTrace() : _Tracer(New<CyRecordingCatalogTracer>()) { SetXMLCatalogResolverTracerInstance(_Tracer); }
  ~TyRecordedTrace() { SetXMLCatalogResolverTracerInstance(nullptr); }
  TyRecordedTrace(const TyRecordedTrace&) = delete;
  TyRecordedTrace& operator=(const TyRecordedTrace&) = delete;
  std::vector<std::pair<char, ::String>>& Lines() { return _Tracer->Lines; }

 private:
  Ref<CyRecordingCatalogTracer> _Tracer;
};
