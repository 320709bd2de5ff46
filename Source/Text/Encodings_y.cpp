/*
 * Builds one shared, ordered table of character encodings and answers lookups in it by byte-order
 * mark, code page and name. A lookup yields an encoding object, which in turn hands out the
 * decoder or encoder, so converting by code page goes from Encodings() through the matching entry
 * to its codec. Searches run from the front and stop at the first match, which makes the order of
 * insertion part of the behaviour. A name that is not found yields a placeholder that raises when
 * a codec is asked of it, while an unknown mark or code page raises at once.
 */
#include "Text/Encodings_y.h"

#include <map>
#include <set>

#include "System/ApplicationInfo_y.h"
#include "System/StringCompare_y.h"

// --- Encodings --------------------------------------------------------------

CyNonUTF16Encoding::CyNonUTF16Encoding(StringView Name, const AnsiString& BOMBytes, Cardinal CodePage, StringView Group,
                                       Int64 EncodingMax, Int64 EncodingMin)
    : _BOMBytes(BOMBytes),
      _CodePage(CodePage),
      _EncodingMax(EncodingMax),
      _EncodingMin(EncodingMin),
      _Group(Group),
      _Name(Name) {}

CyNonUTF16Encoding::CyNonUTF16Encoding(StringView Name, Cardinal CodePage, StringView Group, Int64 EncodingMax)
    : CyNonUTF16Encoding(Name, AnsiString(), CodePage, Group, EncodingMax, 1) {}

Ref<IyDecoder> CyNonUTF16Encoding::CreateDecoder() { return New<CyNonUTF16Decoder>(_CodePage, _EncodingMin); }

Ref<IyEncoder> CyNonUTF16Encoding::CreateEncoder() { return New<CyNonUTF16Encoder>(_CodePage, _EncodingMax); }

Ref<IyDecoder> CyUTF8Encoding::CreateDecoder() { return New<CyUTF8Decoder>(); }

Ref<IyEncoder> CyUTF8Encoding::CreateEncoder() { return New<CyUTF8Encoder>(); }

// Raises the base QuillException, so a handler for QuillEncodingException does not catch it.
Ref<IyDecoder> CyUTF16Encoding::CreateDecoder() {
  throw QuillException(u"Unsupported code page: %d.", {CodePageUTF16});
}

Ref<IyEncoder> CyUTF16Encoding::CreateEncoder() {
  throw QuillException(u"Unsupported code page: %d.", {CodePageUTF16});
}

CyUTF16BEEncoding::CyUTF16BEEncoding() : _Decoder(New<CyUTF16BEDecoder>(2)), _Encoder(New<CyUTF16BEEncoder>(2)) {}

CyUTF16LEEncoding::CyUTF16LEEncoding() : _Decoder(New<CyUTF16LEDecoder>(2)), _Encoder(New<CyUTF16LEEncoder>(2)) {}

// The 1 equals the minimum and maximum bytes this encoding reports; the two UTF-16 encodings pass
// 2 and report 2.
CyBinaryEncoding::CyBinaryEncoding() : _Decoder(New<CyUTF16LEDecoder>(1)), _Encoder(New<CyUTF16LEEncoder>(1)) {}

namespace {
// The message needs the finished table. Calling this while MakeTable runs would enter the
// initialisation of the static in Encodings() a second time, which C++ leaves undefined.
[[noreturn]] void RaiseUnsupportedEncoding(StringView Name) {
  String Message = FormatText(u"Unsupported character encoding: \"%s\".", {Name});
  Message += u"\r\n\r\n";
  Message += Encodings()->getSupportedEncodings();
  throw QuillEncodingException(StringView(Message));
}
}  // namespace

Ref<IyDecoder> CyUnsupportedEncoding::CreateDecoder() { RaiseUnsupportedEncoding(_Name); }

Ref<IyEncoder> CyUnsupportedEncoding::CreateEncoder() { RaiseUnsupportedEncoding(_Name); }

// --- The table ----------------------------------------------------------------

void CyEncodings::Insert(const Ref<IyEncoding>& Encoding) {
  // _Encodings and _Names run in parallel: the name lookup finds an index in one and uses it in
  // the other, so both must grow together.
  _Encodings.push_back(Encoding);
  _Names.push_back(Encoding->getName());
}

void CyEncodings::Insert(StringView Name, Cardinal CodePage, StringView Group, Integer Max) {
  Ref<IyEncoding> E;
  try {
    E = New<CyNonUTF16Encoding>(Name, CodePage, Group, Max);
  } catch (const std::exception&) {
    // The placeholder keeps the row's position and name but reports code page 1303, so the entry
    // is still found by name and no longer by its own code page.
    E = New<CyUnsupportedEncoding>(Name);
  }
  _Encodings.push_back(E);
  _Names.push_back(E->getName());
}

Ref<IyDecoder> CyEncodings::CreateDecoder(Cardinal CodePage) {
  return getEncodingByCodePage(CodePage)->CreateDecoder();
}

Ref<IyEncoder> CyEncodings::CreateEncoder(Cardinal CodePage) {
  return getEncodingByCodePage(CodePage)->CreateEncoder();
}

Int64 CyEncodings::getEncodingMax() {
  // at(0) raises std::out_of_range on an empty table, so at least one entry must be inserted
  // first.
  Int64 R = _Encodings.at(0)->getEncodingMax();
  for (size_t I = 1; I < _Encodings.size(); ++I) R = std::max(R, _Encodings[I]->getEncodingMax());
  return R;
}

Int64 CyEncodings::getEncodingMin() {
  Int64 R = _Encodings.at(0)->getEncodingMin();
  for (size_t I = 1; I < _Encodings.size(); ++I) R = std::min(R, _Encodings[I]->getEncodingMin());
  return R;
}

Ref<IyEncoding> CyEncodings::getEncodingByBOMBytes(const AnsiString& BOMBytes) {
  // Many entries have no mark and report an empty one. Without this test an empty argument would
  // match the first of them, Big5, instead of raising.
  if (!BOMBytes.empty())
    for (const auto& E : _Encodings)
      if (E->getBOMBytes() == BOMBytes) return E;
  String Hex;
  for (char B : BOMBytes) {
    // Where char is signed, a byte such as FE is negative, and shifting it would give a negative
    // index into the digits. As unsigned, FE gives 15 and 14, hence "fe".
    const auto V = static_cast<unsigned char>(B);
    Hex.push_back(u"0123456789abcdef"[V >> 4]);
    Hex.push_back(u"0123456789abcdef"[V & 15]);
  }
  throw QuillEncodingException(u"Unsupported BOM: %s.", {Hex});
}

// Where entries share a code page, the earlier one answers: 20127 gives ASCII, not US-ASCII.
Ref<IyEncoding> CyEncodings::getEncodingByCodePage(Cardinal CodePage) {
  if (CodePage != 0)
    for (const auto& E : _Encodings)
      if (E->getCodePage() == CodePage) return E;
  throw QuillEncodingException(u"Unsupported code page: %d.", {CodePage});
}

Ref<IyEncoding> CyEncodings::getEncodingByName(StringView Name) {
  for (size_t I = 0; I < _Names.size(); ++I)
    if (CyStringCompare::SameTextIgnoreCase(_Names[I], Name)) return _Encodings[I];
  // The placeholder is not added to the table, so each failed lookup makes another object and the
  // table stays unchanged.
  return New<CyUnsupportedEncoding>(Name);
}

Ref<IyEncoding> CyEncodings::getEncodingByNameWithoutUTF16(StringView Name) {
  Ref<IyEncoding> E = getEncodingByName(Name);
  const Cardinal CP = E->getCodePage();
  // The placeholder carries the name as the caller spelled it, so "utf-16le" appears that way in
  // the later error message.
  if (CP == CodePageUTF16 || CP == CodePageUTF16BE || CP == CodePageUTF16LE) return New<CyUnsupportedEncoding>(Name);
  return E;
}

String CyEncodings::getSupportedEncodings() {
  // Groups and their labels in ordinal order of UTF-16 code units.
  std::map<String, std::set<String>> Groups;
  for (const auto& E : _Encodings) {
    const Cardinal CP = E->getCodePage();
    // These four are named in the fixed Unicode line below and would otherwise be listed twice.
    if (CP == CodePageUTF8 || CP == CodePageUTF16 || CP == CodePageUTF16BE || CP == CodePageUTF16LE) continue;
    // An entry that cannot be converted is shown in parentheses. The set sorts the labels and
    // merges equal ones; upper case sorts before lower case, so Arabic lists DOS-720, ISO-8859-6,
    // windows-1256.
    Groups[E->getGroup()].insert(E->getSupported() ? E->getName() : u"(" + E->getName() + u")");
  }
  String R = FormatText(u"%s supports the following character encodings:", {GetApplicationInfo()->getName()});
  R += u"\r\nUnicode: UTF-8, UTF-16, UTF-16BE, UTF-16LE.\r\n";
  for (const auto& [Group, Labels] : Groups) {
    R += FormatText(u"%s: ", {Group});
    bool First = true;
    for (const auto& L : Labels) {
      if (!First) R += u",  ";
      R += L;
      First = false;
    }
    R += u".\r\n";
  }
  return R;
}

// --- Process-wide objects -------------------------------------------------------
//
// Made on first use (thread-safe static initialisation) and kept until the
// process ends, so that no unit's shutdown can meet a released table.

namespace {
template <class T>
const Ref<IyEncoding>& Singleton() {
  static const Ref<IyEncoding>* E = new Ref<IyEncoding>(New<T>());
  return *E;
}

Ref<IyEncodings> MakeTable() {
  auto T = New<CyEncodings>();
  struct Row {
    StringView Name;
    Cardinal CodePage;
    StringView Group;
    Integer Max;
  };
  // Max is the most bytes for one UTF-16 unit. Row order matters where code pages repeat: GBK
  // stands before GB2312, so 936 resolves to GBK, while GB2312 is still found by its name.
  static const Row Rows[] = {
      {u"Big5", 950, u"Chinese", 2},
      {u"DOS-720", 720, u"Arabic", 1},
      {u"DOS-862", 862, u"Hebrew", 1},
      {u"EUC-JP", 51932, u"Japanese", 3},
      {u"EUC-KR", 51949, u"Korean", 2},
      {u"GBK", 936, u"Chinese", 2},
      {u"GB2312", 936, u"Chinese", 2},
      {u"GB18030", 54936, u"Chinese", 4},
      {u"HZ-GB-2312", 52936, u"Chinese", 4},
      {u"IBM437", 437, u"Romance Languages", 1},
      {u"IBM852", 852, u"Romance Languages", 1},
      {u"IBM866", 866, u"Cyrillic", 1},
      {u"ISO-2022-JP", 50220, u"Japanese", 9},
      {u"ISO-2022-KR", 50225, u"Korean", 7},
      {u"ISO-8859-1", 28591, u"Romance Languages", 1},
      {u"ISO-8859-2", 28592, u"Romance Languages", 1},
      {u"ISO-8859-3", 28593, u"Romance Languages", 1},
      {u"ISO-8859-4", 28594, u"Baltic Languages", 1},
      {u"ISO-8859-5", 28595, u"Cyrillic", 1},
      {u"ISO-8859-6", 28596, u"Arabic", 1},
      {u"ISO-8859-7", 28597, u"Greek", 1},
      {u"ISO-8859-8", 28598, u"Hebrew", 1},
      {u"ISO-8859-8-I", 38598, u"Hebrew", 1},
      {u"ISO-8859-9", 28599, u"Turkish", 1},
      {u"ISO-8859-15", 28605, u"Romance Languages", 1},
      {u"KOI8-R", 20866, u"Cyrillic", 1},
      {u"KOI8-U", 21866, u"Cyrillic", 1},
      {u"KS_C_5601-1987", 949, u"Korean", 2},
      {u"Shift_JIS", 932, u"Japanese", 2},
      {u"windows-874", 874, u"Thai", 1},
      {u"windows-1250", 1250, u"Romance Languages", 1},
      {u"windows-1251", 1251, u"Cyrillic", 1},
      {u"windows-1252", 1252, u"Romance Languages", 1},
      {u"windows-1253", 1253, u"Greek", 1},
      {u"windows-1254", 1254, u"Turkish", 1},
      {u"windows-1255", 1255, u"Hebrew", 1},
      {u"windows-1256", 1256, u"Arabic", 1},
      {u"windows-1257", 1257, u"Baltic Languages", 1},
  };
  for (const auto& R : Rows) T->Insert(R.Name, R.CodePage, R.Group, R.Max);
  // The accessors return the same objects that are stored here. They must not call Encodings(),
  // whose static is still being initialised at this point.
  T->Insert(ASCIIEncoding());
  T->Insert(USASCIIEncoding());
  T->Insert(UTF8Encoding());
  T->Insert(UTF16Encoding());
  T->Insert(UTF16BEEncoding());
  T->Insert(UTF16LEEncoding());
  // Data blocks made from now on are padded for the widest character of the
  // table; start-up makes the table before any data.
  const Int64 Max = T->getEncodingMax();
  // Being static, the value outlives this function and can be used in the lambda without a
  // capture. With the rows above it is 9, from ISO-2022-JP.
  static Int64 InstalledMax;
  InstalledMax = Max;
  SetEncodingMaxFunction([]() -> Int64 { return InstalledMax; });
  return T;
}
}  // namespace

Ref<IyEncodings> Encodings() {
  static const Ref<IyEncodings>* Table = new Ref<IyEncodings>(MakeTable());
  return *Table;
}

// ASCII and US-ASCII are the same class with different names, so Singleton, which keeps one object
// per type and passes no arguments, cannot serve them.
Ref<IyEncoding> ASCIIEncoding() {
  static const Ref<IyEncoding>* E =
      new Ref<IyEncoding>(New<CyNonUTF16Encoding>(u"ASCII", CodePageUSASCII, u"ASCII", 1));
  return *E;
}

Ref<IyEncoding> USASCIIEncoding() {
  static const Ref<IyEncoding>* E =
      new Ref<IyEncoding>(New<CyNonUTF16Encoding>(u"US-ASCII", CodePageUSASCII, u"ASCII", 1));
  return *E;
}

Ref<IyEncoding> UTF8Encoding() { return Singleton<CyUTF8Encoding>(); }
Ref<IyEncoding> UTF16Encoding() { return Singleton<CyUTF16Encoding>(); }
Ref<IyEncoding> UTF16BEEncoding() { return Singleton<CyUTF16BEEncoding>(); }
Ref<IyEncoding> UTF16LEEncoding() { return Singleton<CyUTF16LEEncoding>(); }

// For example, 936 gives "GBK" and 20127 gives "ASCII"; 1302 raises, as the binary encoding is not
// in the table.
String EncodingNameOfCodePage(Cardinal CodePage) { return Encodings()->getEncodingByCodePage(CodePage)->getName(); }
