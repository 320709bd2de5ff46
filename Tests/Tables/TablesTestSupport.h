// Helpers of the table import's tests.
#pragma once

#include <filesystem>
#include <string>

#include "IO/URL_y.h"
#include "Tables/TableModel_y.h"

inline std::string Narrow(StringView S) { return std::string(S.begin(), S.end()); }

inline Ref<IyURL> FileURL(const std::filesystem::path& P) {
  const std::string S = P.string();
  return New<CyURL>(u"file://" + String(S.begin(), S.end()));
}

// The table as text: rows between "[" and "]", cells separated by "|".
inline String Show(const Ref<IyTable>& T) {
  String R;
  for (Integer Row = 0; Row < T->getRowCount(); ++Row) {
    R += u"[";
    const Ref<IyTableRow> Cells = T->getRows(Row);
    for (Integer C = 0; C < T->getColumnCount(); ++C) R += (C ? u"|" : u"") + Cells->getCells(C);
    R += u"]";
  }
  return R;
}
