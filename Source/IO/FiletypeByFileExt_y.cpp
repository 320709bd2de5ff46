#include "IO/FiletypeByFileExt_y.h"

#include <algorithm>

#include "IO/URLSyntax_y.h"
#include "System/CaseTables_y.h"

namespace {
constexpr StringView Binary[] = {u".7z",  u".arsc", u".avi",  u".bmp", u".bpl", u".bup",      u".class", u".crdownload",
                                 u".db",  u".dcp",  u".dcu",  u".dll", u".doc", u".ds_store", u".exe",   u".gif",
                                 u".ifo", u".itc2", u".itdb", u".itl", u".jpg", u".lib",      u".mp4",   u".mrc",
                                 u".mts", u".obj",  u".pak",  u".pdf", u".pfx", u".png",      u".rar",   u".res",
                                 u".rtf", u".svm",  u".tlb",  u".ttf", u".xls", u".zip"};
constexpr StringView DTD[] = {u".dtd", u".ent", u".mod"};
constexpr StringView JSON[] = {u".json", u".json5", u".sublime-theme", u".sublime_session"};
constexpr StringView RelaxNC[] = {u".rnc"};

template <size_t N>
constexpr size_t LongestOf(const StringView (&Table)[N]) {
  size_t L = 0;
  for (StringView S : Table) L = std::max(L, S.size());
  return L;
}

// A 256-bit summary of a table: the bit of each extension's hash (its
// length, middle and last unit) is set. An extension whose bit is clear is
// in no row, which most lookups learn without a search.
struct TyExtFilter {
  uint64_t Bits[4] = {};
  static constexpr unsigned Hash(StringView E) {
    return unsigned(E.size() * 7 + E[E.size() / 2] * 5 + E[E.size() - 1]) & 255;
  }
  constexpr bool MayHold(StringView E) const { return (Bits[Hash(E) >> 6] >> (Hash(E) & 63)) & 1; }
};
template <size_t N>
constexpr TyExtFilter FilterOf(const StringView (&Table)[N]) {
  TyExtFilter F;
  for (StringView S : Table) F.Bits[TyExtFilter::Hash(S) >> 6] |= uint64_t(1) << (TyExtFilter::Hash(S) & 63);
  return F;
}
constexpr TyExtFilter BinaryFilter = FilterOf(Binary), DTDFilter = FilterOf(DTD), JSONFilter = FilterOf(JSON),
                      RelaxNCFilter = FilterOf(RelaxNC);

// Every detection asks these tables of its document's extension: the
// extension is lowered into a small buffer of its own (none of the tables'
// extensions is longer) rather than into a new string, passed over when the
// table's filter rules it out, and otherwise looked up in the sorted table
// by halves.
template <size_t N>
bool InTable(const StringView (&Table)[N], const TyExtFilter& Filter, StringView FileExt) {
  constexpr size_t Longest = 16;
  if (FileExt.empty() || FileExt.size() > Longest) return false;
  Char Lower[Longest];
  for (size_t I = 0; I < FileExt.size(); ++I) {
    const Char C = FileExt[I];
    // ASCII letters are lowered here; only other characters need the tables.
    Lower[I] = C < 0x80 ? (C >= u'A' && C <= u'Z' ? Char(C + 32) : C) : CaseLower(C);
  }
  const StringView Key(Lower, FileExt.size());
  return Filter.MayHold(Key) && std::binary_search(std::begin(Table), std::end(Table), Key);
}
static_assert(LongestOf(Binary) <= 16 && LongestOf(DTD) <= 16 && LongestOf(JSON) <= 16 && LongestOf(RelaxNC) <= 16);
static_assert(std::is_sorted(std::begin(Binary), std::end(Binary)) && std::is_sorted(std::begin(DTD), std::end(DTD)) &&
              std::is_sorted(std::begin(JSON), std::end(JSON)));

String ExtOf(StringView URL) { return CyURLSyntax::GetParts({NeedURLSyntaxFileExt}, URL, true); }
String ExtOf(const Ref<IyURL>& URL) { return URL->getParts({urlFileExt}); }
}  // namespace

bool CyFiletypeByFileExt::IsBinaryByFileExt(StringView FileExt) { return InTable(Binary, BinaryFilter, FileExt); }
bool CyFiletypeByFileExt::IsBinary(StringView URL) { return IsBinaryByFileExt(ExtOf(URL)); }
bool CyFiletypeByFileExt::IsBinary(const Ref<IyURL>& URL) { return IsBinaryByFileExt(ExtOf(URL)); }

bool CyFiletypeByFileExt::IsDTDByFileExt(StringView FileExt) { return InTable(DTD, DTDFilter, FileExt); }
bool CyFiletypeByFileExt::IsDTD(StringView URL) { return IsDTDByFileExt(ExtOf(URL)); }
bool CyFiletypeByFileExt::IsDTD(const Ref<IyURL>& URL) { return IsDTDByFileExt(ExtOf(URL)); }

bool CyFiletypeByFileExt::IsJSONByFileExt(StringView FileExt) { return InTable(JSON, JSONFilter, FileExt); }
bool CyFiletypeByFileExt::IsJSON(StringView URL) { return IsJSONByFileExt(ExtOf(URL)); }
bool CyFiletypeByFileExt::IsJSON(const Ref<IyURL>& URL) { return IsJSONByFileExt(ExtOf(URL)); }

bool CyFiletypeByFileExt::IsRelaxNCSchemaByFileExt(StringView FileExt) {
  return InTable(RelaxNC, RelaxNCFilter, FileExt);
}
bool CyFiletypeByFileExt::IsRelaxNCSchema(StringView URL) { return IsRelaxNCSchemaByFileExt(ExtOf(URL)); }
bool CyFiletypeByFileExt::IsRelaxNCSchema(const Ref<IyURL>& URL) { return IsRelaxNCSchemaByFileExt(ExtOf(URL)); }
