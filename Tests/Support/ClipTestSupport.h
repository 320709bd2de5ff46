// Tests of the exchange formats: a data object offering fixed blocks, as
// another program's drag would, and UTF-16 blocks from strings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/Gui/Clipboard_y.h"

// The UTF-16 bytes of a string (no terminator added).
inline std::string Wide(StringView S) { return std::string(reinterpret_cast<const char*>(S.data()), 2 * S.size()); }

class TyBlockData final : public IDataObject {
 public:
  std::map<UINT, std::string> Blocks;
  std::vector<UINT> Asked;
  HRESULT GetData(const tagFORMATETC& Format, tagSTGMEDIUM& Medium) override {
    Asked.push_back(Format.cfFormat);
    auto It = Blocks.find(Format.cfFormat);
    if (It == Blocks.end() || !(Format.tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    Medium.tymed = TYMED_HGLOBAL;
    Medium.hGlobal = It->second;
    return S_OK;
  }
  HRESULT QueryGetData(const tagFORMATETC& Format) override {
    return Blocks.count(Format.cfFormat) ? S_OK : DV_E_FORMATETC;
  }
  std::vector<tagFORMATETC> EnumFormatEtc() override {
    std::vector<tagFORMATETC> Out;
    for (const auto& [F, B] : Blocks) {
      tagFORMATETC E;
      E.cfFormat = F;
      Out.push_back(E);
    }
    return Out;
  }
};
