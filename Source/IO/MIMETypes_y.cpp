/*
 * Parses a media-type table into two maps and answers lookups between extensions and types. The
 * process shares one table, built on the first lookup from the registered source and kept until
 * SetMIMETable swaps it. The three conversion functions at the end go through that table and turn
 * a failure or an unknown key into the caller's default.
 */
#include "IO/MIMETypes_y.h"

#include <mutex>

#include "IO/URLSyntax_y.h"
#include "System/CaseTables_y.h"
#include "System/PlatformSlot_y.h"
#include "System/Utf_y.h"

namespace {
String Lower(StringView S) {
  String R(S);
  for (Char& C : R) C = CaseLower(C);
  return R;
}

// "\r" counts as blank, so lines ending in "\r\n" leave no stray character on their last
// extension.
bool IsBlank(char C) { return C == ' ' || C == '\t' || C == '\r'; }

// Guards Table. It is held while the source reads, so a source must not call MIMETable or
// SetMIMETable from ReadSystemTable: the mutex is not recursive.
std::mutex TableLock;
std::shared_ptr<const TyMIMETable> Table;
TyPlatformSlot<IMIMETypesSource> Source;
}  // namespace

IMIMETypesSource* SetMIMETypesSource(IMIMETypesSource* S) noexcept { return Source.Set(S); }

std::shared_ptr<const TyMIMETable> TyMIMETable::FromText(std::string_view Text) {
  auto T = std::make_shared<TyMIMETable>();
  size_t Pos = 0;
  while (Pos < Text.size()) {
    size_t End = Text.find('\n', Pos);
    if (End == std::string_view::npos) End = Text.size();
    std::string_view Line = Text.substr(Pos, End - Pos);
    Pos = End + 1;
    if (size_t Hash = Line.find('#'); Hash != std::string_view::npos) Line = Line.substr(0, Hash);
    std::vector<std::string_view> Words;
    for (size_t I = 0; I < Line.size();) {
      while (I < Line.size() && IsBlank(Line[I])) ++I;
      size_t Start = I;
      while (I < Line.size() && !IsBlank(Line[I])) ++I;
      if (I > Start) Words.push_back(Line.substr(Start, I - Start));
    }
    // A type without extensions adds nothing to either map, and a first word without "/" is no
    // type.
    if (Words.size() < 2 || Words[0].find('/') == std::string_view::npos) continue;
    String Type = Lower(UTF8ToCharLenient(Words[0]));
    for (size_t I = 1; I < Words.size(); ++I) {
      String Ext = u"." + Lower(UTF8ToCharLenient(Words[I]));
      // The first line that names an extension decides its type.
      T->_TypeByExt.emplace(Ext, Type);
      // emplace keeps an existing entry. From "image/jpeg jpeg jpg" both extensions find the type,
      // but the type answers ".jpeg".
      T->_ExtByType.emplace(Type, Ext);
    }
  }
  return T;
}

String TyMIMETable::TypeOfFileExt(StringView FileExt) const {
  auto It = _TypeByExt.find(Lower(FileExt));
  return It == _TypeByExt.end() ? String() : It->second;
}

String TyMIMETable::FileExtOfType(StringView ContentType) const {
  auto It = _ExtByType.find(Lower(ContentType));
  return It == _ExtByType.end() ? String() : It->second;
}

std::shared_ptr<const TyMIMETable> MIMETable() {
  std::lock_guard<std::mutex> G(TableLock);
  if (!Table) {
    IMIMETypesSource* S = Source.Get();
    // Without a source an empty table is stored, and it stays until SetMIMETable replaces it.
    Table = TyMIMETable::FromText(S ? S->ReadSystemTable() : std::string());
  }
  return Table;
}

std::shared_ptr<const TyMIMETable> SetMIMETable(std::shared_ptr<const TyMIMETable> NewTable) {
  std::lock_guard<std::mutex> G(TableLock);
  // Callers that still hold the old table can go on reading it, as their shared pointer keeps it
  // alive.
  std::swap(Table, NewTable);
  return NewTable;
}

String FileExtToMIME(StringView FileExt, StringView Default) {
  try {
    String Type = FileExt.empty() ? String() : MIMETable()->TypeOfFileExt(FileExt);
    if (!Type.empty()) return Type;
  } catch (...) {
    // No table: the defaults, below.
  }
  // Compared as written, unlike the table lookup: ".PO" gets Default here.
  if (FileExt == u".po") return u"tavrix/po";
  return String(Default);
}

String URLToMIME(StringView URL, StringView Default) {
  try {
    return FileExtToMIME(CyURLSyntax::GetParts({NeedURLSyntaxFileExt}, URL, true), Default);
  } catch (...) {
    return String(Default);
  }
}

String MIMEToFileExt(StringView ContentType, StringView Default) {
  try {
    String Ext = MIMETable()->FileExtOfType(ContentType);
    if (!Ext.empty()) return Ext;
  } catch (...) {
    // No table: the default, below.
  }
  return String(Default);
}
