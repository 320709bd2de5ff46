/*
 * Works out how a stream of XML text is encoded, from the byte-order mark and the declaration at
 * its head. Sniff turns the first bytes into an ASCII head and leaves the stream after its mark,
 * the grammar rules read the head, and CyEncodingSolver weighs the declared name against the mark.
 * The rules share one cursor P into a zero-terminated text and collect values in fields that are
 * cleared when a parse starts, so a grammar object serves one parse at a time. Detection starts at
 * the first byte whatever the stream's position was. Apart from this, the last functions map the
 * user's locale to a code page.
 */
#include "Text/DeclParser_y.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>
#include <cstring>

#include "System/Exceptions_y.h"
#include "System/StringCompare_y.h"
#include "System/Utf_y.h"
#include "Text/StreamWrappers_y.h"
#include "Text/UTFUnknown_y.h"

// ---- Byte-order marks ------------------------------------------------------

namespace {

// Reads up to Count bytes, calling Read again until they are in or a read
// delivers nothing.
AnsiString ReadUpTo(IyInputStream& Stream, Int64 Count) {
  AnsiString Bytes(static_cast<size_t>(Count), '\0');
  Int64 Got = 0;
  while (Got < Count) {
    const Int64 N = Stream.Read(Bytes.data() + Got, Count - Got);
    if (N <= 0) break;
    Got += N;
  }
  // Cuts the unfilled zeros off, so a stream shorter than Count yields just the bytes it has and
  // cannot match a mark by its padding.
  Bytes.resize(static_cast<size_t>(Got));
  return Bytes;
}

// The table entry of exactly these mark bytes, or nil.
Ref<IyEncoding> EncodingOfBOM(const AnsiString& Bytes) {
  if (Bytes == "\xFF\xFE") return UTF16LEEncoding();
  if (Bytes == "\xFE\xFF") return UTF16BEEncoding();
  if (Bytes == "\xEF\xBB\xBF") return UTF8Encoding();
  return nullptr;
}

// Tries the two-byte marks, then rewinds and tries the three-byte one, since EncodingOfBOM
// compares whole strings: EF BB alone matches nothing, EF BB BF gives UTF-8. On a match the stream
// stands right after the mark. The last rewind gives back the bytes read in vain, so without a
// mark the stream stands at its first byte and Encoding is nil.
template <class S, class Rewind>
void SkipBOM(S& Stream, Rewind DoRewind, Ref<IyEncoding>& Encoding) {
  DoRewind();
  Encoding = EncodingOfBOM(ReadUpTo(Stream, 2));
  if (Encoding) return;
  DoRewind();
  Encoding = EncodingOfBOM(ReadUpTo(Stream, 3));
  if (Encoding) return;
  DoRewind();
}

}  // namespace

void CyBOMDetector::RewindAndSkipBOM(const Ref<IyBufferedInputStream>& Stream, Ref<IyEncoding>& Encoding) {
  SkipBOM(
      *Stream, [&] { Stream->Seek(0); }, Encoding);
}

void CyBOMDetector::RewindAndSkipBOM(const Ref<IyRewindableInputStream>& Stream, Ref<IyEncoding>& Encoding) {
  SkipBOM(
      *Stream, [&] { Stream->Rewind(); }, Encoding);
}

void CyBOMDetector::RewindAndSkipBOM(const Ref<IyBufferedInputStream>& Stream) {
  Ref<IyEncoding> Dropped;
  RewindAndSkipBOM(Stream, Dropped);
}

void CyBOMDetector::RewindAndSkipBOM(const Ref<IyRewindableInputStream>& Stream) {
  Ref<IyEncoding> Dropped;
  RewindAndSkipBOM(Stream, Dropped);
}

// ---- ASCII views -------------------------------------------------------------

namespace {

// Takes 16-bit units apart into ASCII bytes: 3C 00 in little-endian order gives High 0 and Low 3C,
// delivered as "<". The run ends at the first unit above 127 or at half a unit; what was read of
// that unit is consumed but not delivered. An answer of 0 is what ends the loop in Sniff.
Int64 ReadDoubleByte(IyInputStream& Stream, uint8_t* P, Int64 Count, bool BigEndian) {
  Int64 Delivered = 0;
  while (Delivered < Count) {
    uint8_t First = 0, Second = 0;
    if (Stream.Read(&First, 1) <= 0 || Stream.Read(&Second, 1) <= 0) break;
    const uint8_t High = BigEndian ? First : Second;
    const uint8_t Low = BigEndian ? Second : First;
    if (High != 0 || Low >= 128) break;
    P[Delivered++] = Low;
  }
  return Delivered;
}

// Chooses the view by the first two bytes after the mark.
template <class S>
Ref<IyInputStream> ASCIIViewOf(const Ref<S>& Stream) {
  CyBOMDetector::RewindAndSkipBOM(Stream);
  // The preset "A" is merely a non-zero value: a stream with fewer than two bytes after the mark
  // must not look as if it held the zero half of a 16-bit unit.
  uint8_t B0 = 'A', B1 = 'A';
  if (Stream->Read(&B0, 1) <= 0) B0 = 'A';
  if (Stream->Read(&B1, 1) <= 0) B1 = 'A';
  // The two probed bytes belong to the text, so the stream goes back to just after the mark before
  // a view is put on it.
  CyBOMDetector::RewindAndSkipBOM(Stream);
  // An ASCII character in UTF-16 has one zero byte, and its place tells the byte order: "<" is 3C
  // 00 in little-endian and 00 3C in big-endian. If both bytes are zero, the little-endian view is
  // taken.
  if (B1 == 0) return New<CyASCIIInputStreamFromEncodedDoubleByteLEInputStream>(Stream);
  if (B0 == 0) return New<CyASCIIInputStreamFromEncodedDoubleByteBEInputStream>(Stream);
  // With no zero byte the text counts as 8-bit and the stream itself is the view; bytes from 128
  // up then pass through unfiltered.
  return Stream;
}

}  // namespace

Int64 CyASCIIInputStreamFromEncodedDoubleByteBEInputStream::Read(void* P, Int64 Count) {
  return ReadDoubleByte(*_InputStream, static_cast<uint8_t*>(P), Count, true);
}

Int64 CyASCIIInputStreamFromEncodedDoubleByteLEInputStream::Read(void* P, Int64 Count) {
  return ReadDoubleByte(*_InputStream, static_cast<uint8_t*>(P), Count, false);
}

// The view is chosen once, here: construction moves the stream to just after its mark, and later
// reads continue from there.
CyASCIIInputStreamFromEncodedBufferedInputStream::CyASCIIInputStreamFromEncodedBufferedInputStream(
    const Ref<IyBufferedInputStream>& Stream)
    : _InputStream(ASCIIViewOf(Stream)) {}

CyASCIIInputStreamFromEncodedRewindableInputStream::CyASCIIInputStreamFromEncodedRewindableInputStream(
    const Ref<IyRewindableInputStream>& Stream)
    : _InputStream(ASCIIViewOf(Stream)) {}

// ---- Declaration grammar -------------------------------------------------------

namespace {
constexpr StringView MsgWSVersion = u"Whitespace is required before the version pseudo attribute.";
constexpr StringView MsgWSEncoding = u"Whitespace is required before the encoding pseudo attribute.";
constexpr StringView MsgWSStandalone = u"Whitespace is required before the standalone pseudo attribute.";
constexpr StringView MsgQuotedVersion = u"The value following \"version\" must be a quoted string.";
constexpr StringView MsgQuotedEncoding = u"The value following \"encoding\" must be a quoted string.";
constexpr StringView MsgQuotedStandalone = u"The value following \"standalone\" must be a quoted string.";
constexpr StringView MsgVersion = u"The version value must be \"1.0\".";
constexpr StringView MsgEncoding = u"The encoding value is invalid.";
constexpr StringView MsgStandalone = u"The standalone value must be \"yes\" or \"no\".";

// The terminating zero is not whitespace, so a loop that skips whitespace stops at the end of the
// text.
template <class T>
bool IsS(T C) {
  return C == 0x20 || C == 0x09 || C == 0x0D || C == 0x0A;
}
}  // namespace

// The results are handed over after the whole rule has succeeded. When a rule raises, the caller's
// strings keep their old values, though P may have moved.
template <class T>
void TyDeclGrammar<T>::ParseTextDeclT(const T*& P, String& Version, String& Encoding) {
  _Version.clear();
  _Encoding.clear();
  _Standalone.clear();
  Rule_77_TextDecl(P);
  Version = _Version;
  Encoding = _Encoding;
}

// Encoding and Standalone come back empty when the declaration lacks them; Version is "1.0"
// whenever this returns.
template <class T>
void TyDeclGrammar<T>::ParseXMLDeclT(const T*& P, String& Version, String& Encoding, String& Standalone) {
  _Version.clear();
  _Encoding.clear();
  _Standalone.clear();
  Rule_23_XMLDecl(P);
  Version = _Version;
  Encoding = _Encoding;
  Standalone = _Standalone;
}

template <class T>
void TyDeclGrammar<T>::Rule_3_S(const T*& P, StringView ErrorMessage) {
  EatWhitespace(P, ErrorMessage);
}

template <class T>
void TyDeclGrammar<T>::Rule_3_S_Optional(const T*& P) {
  SkipWhitespace(P);
}

// P is passed by value, so this looks ahead without moving the caller's cursor. Whitespace is
// optional here on purpose: in version="1.0"encoding="x" the keyword is still found, and the rule
// called next raises the precise message about missing whitespace instead of a general Expected
// "?>".
template <class T>
bool TyDeclGrammar<T>::LooksAt(const T* P, const char* Keyword) {
  SkipWhitespace(P);
  return SkipLiteral(P, Keyword);
}

// The order is fixed: version, then optionally encoding, then optionally standalone. With
// standalone placed before encoding, the check for encoding is already past, so the parse ends in
// Expected "?>".
template <class T>
void TyDeclGrammar<T>::Rule_23_XMLDecl(const T*& P) {
  EatLiteral(P, "<?xml");
  Rule_24_VersionInfo(P);
  if (LooksAt(P, "encoding")) Rule_80_EncodingDecl(P);
  if (LooksAt(P, "standalone")) Rule_32_SDDecl(P);
  Rule_3_S_Optional(P);
  EatLiteral(P, "?>");
}

// The mirror image of the XML declaration: version may be missing, encoding may not, and a
// standalone attribute ends in Expected "?>".
template <class T>
void TyDeclGrammar<T>::Rule_77_TextDecl(const T*& P) {
  EatLiteral(P, "<?xml");
  if (LooksAt(P, "version")) Rule_24_VersionInfo(P);
  Rule_80_EncodingDecl(P);
  Rule_3_S_Optional(P);
  EatLiteral(P, "?>");
}

// S keyword Eq value, the value converted to text (BadValue when that fails).
template <class T>
String TyDeclGrammar<T>::PseudoAttribute(const T*& P, const char* Keyword, StringView NoWhitespace,
                                         StringView NotQuoted, StringView BadValue) {
  Rule_3_S(P, NoWhitespace);
  EatLiteral(P, Keyword);
  Rule_25_Eq(P);
  // The value stays in the source's own units until ToText, so a conversion failure can be
  // reported with the message of this attribute.
  TyUnits Value;
  EatValue(P, NotQuoted, Value);
  try {
    return ToText(Value);
  } catch (const Exception&) {
    ERROR(BadValue);
  }
}

template <class T>
void TyDeclGrammar<T>::Rule_24_VersionInfo(const T*& P) {
  _Version = PseudoAttribute(P, "version", MsgWSVersion, MsgQuotedVersion, MsgVersion);
  if (_Version != u"1.0") ERROR(MsgVersion);
}

template <class T>
void TyDeclGrammar<T>::Rule_25_Eq(const T*& P) {
  Rule_3_S_Optional(P);
  EatLiteral(P, "=");
  Rule_3_S_Optional(P);
}

template <class T>
void TyDeclGrammar<T>::Rule_32_SDDecl(const T*& P) {
  _Standalone = PseudoAttribute(P, "standalone", MsgWSStandalone, MsgQuotedStandalone, MsgStandalone);
  if (_Standalone != u"yes" && _Standalone != u"no") ERROR(MsgStandalone);
}

// Nothing but an empty name is refused here. Whether the name is a known encoding is left to
// CyEncodingSolver.
template <class T>
void TyDeclGrammar<T>::Rule_80_EncodingDecl(const T*& P) {
  _Encoding = PseudoAttribute(P, "encoding", MsgWSEncoding, MsgQuotedEncoding, MsgEncoding);
  if (_Encoding.empty()) ERROR(MsgEncoding);
}

template <class T>
void TyDeclGrammar<T>::EatLiteral(const T*& P, const char* Literal) {
  if (!SkipLiteral(P, Literal)) ERROR(u"Expected \"%s\".", {ASCIIToChar(Literal)});
}

template <class T>
void TyDeclGrammar<T>::EatValue(const T*& P, StringView ErrorMessage, TyUnits& Value) {
  if (!SkipValue(P, Value)) ERROR(ErrorMessage);
}

template <class T>
void TyDeclGrammar<T>::EatWhitespace(const T*& P, StringView ErrorMessage) {
  if (!SkipWhitespace(P)) ERROR(ErrorMessage);
}

// Moves P only after a full match, so a caller can try another literal at the same place. The test
// for zero keeps Q inside the text: "<?x" against "<?xml" fails at the fourth unit.
template <class T>
bool TyDeclGrammar<T>::SkipLiteral(const T*& P, const char* Literal) {
  const T* Q = P;
  for (; *Literal; ++Literal, ++Q)
    if (*Q == 0 || *Q != static_cast<T>(static_cast<unsigned char>(*Literal))) return false;
  P = Q;
  return true;
}

// A value runs to the next quote of the kind that opened it, so the other kind may occur inside. A
// missing opening quote and a missing closing quote both answer false with P unmoved, and so get
// the same message from EatValue.
template <class T>
bool TyDeclGrammar<T>::SkipValue(const T*& P, TyUnits& Value) {
  const T Quote = *P;
  if (Quote != T('"') && Quote != T('\'')) return false;
  const T* Q = P + 1;
  while (*Q != 0 && *Q != Quote) ++Q;
  if (*Q == 0) return false;
  Value.assign(P + 1, Q);
  P = Q + 1;
  return true;
}

// Answers whether there was any whitespace; EatWhitespace turns a false into an error, while the
// optional rule ignores it.
template <class T>
bool TyDeclGrammar<T>::SkipWhitespace(const T*& P) {
  if (!IsS(*P)) return false;
  while (IsS(*P)) ++P;
  return true;
}

template <class T>
void TyDeclGrammar<T>::ERROR(StringView FormatStr, TyFormatArgs Args) {
  ERROR(FormatText(FormatStr, Args));
}

template <class T>
void TyDeclGrammar<T>::ERROR(StringView Text) {
  throw QuillException(Text);
}

// The member templates are defined in this source file, so other units can link only the unit
// types instantiated here. A further type needs its own line.
template class TyDeclGrammar<char>;
template class TyDeclGrammar<Char>;

// ASCII bytes mean the same in UTF-8, so the UTF-8 conversion serves for them.
String CyDeclParserAS::ASCIIToString(const std::string& ASCII) { return UTF8ToCharStrict(ASCII); }

// ---- Stream front ends -------------------------------------------------------------

namespace {

// Bounds both the block and the head. In UTF-16 a block of 1024 bytes has room for 511 characters
// after the two mark bytes.
constexpr Int64 SniffSize = 1024;

// The head of the stream read as ASCII up to the first ">" (at most 1024
// bytes), then the stream left after its mark. The head is read from the
// stream once, into a block. Most heads are 8-bit text without a mark (two
// non-zero bytes, the first not one a mark begins with): the ASCII view of
// such a head is the bytes themselves, cut after the first ">". Any other
// head goes through the ASCII views over the block.
template <class S, class ASCIIView>
AnsiString Sniff(const Ref<S>& Stream, bool& BOM, Ref<IyEncoding>& BOMEncoding) {
  // The window starts at the document's first byte, mark included.
  auto RewindStream = [&] {
    if constexpr (std::is_same_v<S, IyBufferedInputStream>) Stream->Seek(0);
    else Stream->Rewind();
  };
  RewindStream();
  const Ref<CyMemoryInputStream2> Block = ReadHead(Stream, SniffSize);
  const char* const Bytes = reinterpret_cast<const char*>(Block->getBytesToGo());
  const Int64 Count = Block->getCount();
  const auto B = [&](int I) { return static_cast<uint8_t>(Bytes[I]); };
  // The test for EF is coarser than the UTF-8 mark: text that starts with EF but has no mark takes
  // the slower path and still ends with BOM false.
  if (Count >= 2 && B(0) != 0 && B(1) != 0 && B(0) != 0xFF && B(0) != 0xFE && B(0) != 0xEF) {
    const void* Close = std::memchr(Bytes, '>', static_cast<size_t>(Count));
    // The size includes the ">" itself, as the grammar needs it to match "?>". With no ">" the
    // whole block is the head.
    const size_t Size = Close ? size_t(static_cast<const char*>(Close) - Bytes) + 1 : size_t(Count);
    // ReadHead moved the stream. As there is no mark, the first byte is also the place where the
    // text begins.
    RewindStream();
    BOMEncoding = nullptr;
    BOM = false;
    return AnsiString(Bytes, Size);
  }
  // The view reads the block, not the stream, so its probing and byte-wise reads leave the stream
  // alone.
  Ref<IyInputStream> View = New<ASCIIView>(Ref<S>(Block));
  AnsiString Head;
  while (Int64(Head.size()) < SniffSize) {
    char C = 0;
    if (View->Read(&C, 1) <= 0) break;
    Head.push_back(C);
    if (C == '>') break;
  }
  // Sets the position of the real stream and fetches the mark's encoding, which the view found for
  // itself but does not hand out.
  CyBOMDetector::RewindAndSkipBOM(Stream, BOMEncoding);
  BOM = bool(BOMEncoding);
  return Head;
}

// The blank after "<?xml" keeps a processing instruction such as "<?xml-stylesheet" from being
// taken for a declaration.
bool StartsWithXMLDecl(const char* P) { return std::string_view(P).starts_with("<?xml "); }

}  // namespace

// False means that there is no declaration, and the results are cleared. A declaration that breaks
// the grammar raises instead.
bool CyXMLDeclParser::ParseASCII(const char* P, String& Version, String& Encoding, String& Standalone) {
  if (!StartsWithXMLDecl(P)) {
    Version.clear();
    Encoding.clear();
    Standalone.clear();
    return false;
  }
  New<CyDeclParserAS>()->ParseXMLDecl(P, Version, Encoding, Standalone);
  return true;
}

bool CyTextDeclParser::ParseASCII(const char* P, String& Version, String& Encoding) {
  if (!StartsWithXMLDecl(P)) {
    Version.clear();
    Encoding.clear();
    return false;
  }
  New<CyDeclParserAS>()->ParseTextDecl(P, Version, Encoding);
  return true;
}

// BOM and BOMEncoding are set, and the stream stands after its mark, even when the answer is
// false: they come from Sniff, before any parsing. Head must outlive the parse, which reads
// through its zero-terminated pointer.
bool CyXMLDeclParser::ParseBufferedInputStream(const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                               Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding,
                                               String& Standalone) {
  const AnsiString Head =
      Sniff<IyBufferedInputStream, CyASCIIInputStreamFromEncodedBufferedInputStream>(Stream, BOM, BOMEncoding);
  return ParseASCII(Head.c_str(), Version, Encoding, Standalone);
}

bool CyXMLDeclParser::ParseRewindableInputStream(const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                                 Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding,
                                                 String& Standalone) {
  const AnsiString Head =
      Sniff<IyRewindableInputStream, CyASCIIInputStreamFromEncodedRewindableInputStream>(Stream, BOM, BOMEncoding);
  return ParseASCII(Head.c_str(), Version, Encoding, Standalone);
}

bool CyTextDeclParser::ParseBufferedInputStream(const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                                Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding) {
  const AnsiString Head =
      Sniff<IyBufferedInputStream, CyASCIIInputStreamFromEncodedBufferedInputStream>(Stream, BOM, BOMEncoding);
  return ParseASCII(Head.c_str(), Version, Encoding);
}

bool CyTextDeclParser::ParseRewindableInputStream(const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                                  Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding) {
  const AnsiString Head =
      Sniff<IyRewindableInputStream, CyASCIIInputStreamFromEncodedRewindableInputStream>(Stream, BOM, BOMEncoding);
  return ParseASCII(Head.c_str(), Version, Encoding);
}

// ---- Choosing the encoding -------------------------------------------------------------

bool CyEncodingSolver::SolveEncoding(const Ref<IyEncoding>& BOMEncoding, StringView EncodingName,
                                     Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  auto Is = [&](StringView Name) { return CyStringCompare::SameTextIgnoreCase(EncodingName, Name); };
  // 0 stands for "no mark" here.
  const Cardinal BOMCodePage = BOMEncoding ? BOMEncoding->getCodePage() : 0;
  // Without a declared name the mark alone decides, and EncodingFixed is false. With neither, the
  // answer is false and both results stay untouched.
  if (EncodingName.empty()) {
    if (!BOMEncoding) return false;
    if (BOMCodePage == CodePageUTF16LE) Encoding = UTF16LEEncoding();
    else if (BOMCodePage == CodePageUTF16BE) Encoding = UTF16BEEncoding();
    else if (BOMCodePage == CodePageUTF8) Encoding = UTF8Encoding();
    else ShouldNeverHappen();
    EncodingFixed = false;
    return true;
  }
  auto RequireBOM = [&] {
    if (!BOMEncoding) throw QuillException(u"Mandatory BOM (Byte Order Mark) is missing.");
  };
  // RequireBOM has to come first, as the conflict message calls getName on the mark's encoding. A
  // mark FF FE with the name "UTF-16BE" raises the conflict.
  auto RequireBOMOf = [&](Cardinal CodePage) {
    RequireBOM();
    if (BOMCodePage != CodePage)
      throw QuillException(u"Character encoding conflict between BOM (%s) and encoding (%s).",
                           {BOMEncoding->getName(), String(EncodingName)});
  };
  // A mark outranks the name: FF FE with "UTF-8" gives UTF-16LE, and UTF-8 is taken when there is
  // no mark.
  if (Is(u"UTF-8")) {
    Encoding = BOMEncoding ? BOMEncoding : UTF8Encoding();
    EncodingFixed = true;
    return true;
  }
  // The name leaves the byte order open, so the mark has to supply it. The result is fixed only
  // when the mark is the UTF-8 one.
  if (Is(u"UTF-16")) {
    RequireBOM();
    Encoding = BOMEncoding;
    EncodingFixed = BOMCodePage == CodePageUTF8;
    return true;
  }
  if (Is(u"UTF-16BE") || Is(u"UTF-16LE")) {
    RequireBOMOf(Is(u"UTF-16BE") ? CodePageUTF16BE : CodePageUTF16LE);
    Encoding = BOMEncoding;
    EncodingFixed = true;
    return true;
  }
  // For other names, too, a mark wins; the table is searched by name just when there is none.
  Encoding = BOMEncoding ? BOMEncoding : Encodings()->getEncodingByName(EncodingName);
  EncodingFixed = true;
  return true;
}

namespace {

// Runs the parser that fits Parser and S, then the solver. The choice is made at compile time
// because the two parsers take different argument lists. On false, Encoding and EncodingFixed are
// not touched.
template <class Parser, class S>
bool DetectByDecl(const Ref<S>& Stream, bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  Ref<IyEncoding> BOMEncoding;
  String Version, Name, Standalone;
  bool Found = false;
  // An Exception raised while sniffing or parsing counts as "no declaration".
  try {
    auto P = New<Parser>();
    if constexpr (std::is_same_v<Parser, CyXMLDeclParser>) {
      if constexpr (std::is_same_v<S, IyBufferedInputStream>)
        Found = P->ParseBufferedInputStream(Stream, BOM, BOMEncoding, Version, Name, Standalone);
      else Found = P->ParseRewindableInputStream(Stream, BOM, BOMEncoding, Version, Name, Standalone);
    } else {
      if constexpr (std::is_same_v<S, IyBufferedInputStream>)
        Found = P->ParseBufferedInputStream(Stream, BOM, BOMEncoding, Version, Name);
      else Found = P->ParseRewindableInputStream(Stream, BOM, BOMEncoding, Version, Name);
    }
  } catch (const Exception&) {
    Found = false;
  }
  if (!Found) return false;
  // Stands outside the try block, so a missing mandatory mark or a conflict between mark and name
  // reaches the caller as an exception.
  return CyEncodingSolver::SolveEncoding(BOMEncoding, Name, Encoding, EncodingFixed);
}

}  // namespace

bool CyXMLDeclEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                                         Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  return DetectByDecl<CyXMLDeclParser>(Stream, BOM, Encoding, EncodingFixed);
}

bool CyXMLDeclEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                                         Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  return DetectByDecl<CyXMLDeclParser>(Stream, BOM, Encoding, EncodingFixed);
}

// A text declaration must name an encoding, so the solver's branch for an empty name is not
// reached from here.
bool CyTextDeclEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                                          Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  return DetectByDecl<CyTextDeclParser>(Stream, BOM, Encoding, EncodingFixed);
}

bool CyTextDeclEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                                          Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  return DetectByDecl<CyTextDeclParser>(Stream, BOM, Encoding, EncodingFixed);
}

// ---- Code page of the user's text -------------------------------------------------------

Cardinal CyCodePage::GetKeyboardCodePage() {
  // The fallback, kept when the locale cannot be opened or its character set has no supported code
  // page.
  Cardinal CodePage = CodePageUTF8;
  // The empty name takes the locale from the environment. A locale object of its own leaves the
  // process-wide locale unchanged.
  if (locale_t L = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    const char* Set = nl_langinfo_l(CODESET, L);
    const Ref<IyEncoding> E = Encodings()->getEncodingByName(ASCIIToChar(Set ? Set : ""));
    if (E->getCodePage() != CodePageUnsupported) CodePage = E->getCodePage();
    // Comes last because the text at Set may become invalid once the locale is freed.
    freelocale(L);
  }
  return CodePage;
}

Ref<IyEncoding> CyCodePage::GetKeyboardEncoding() { return Encodings()->getEncodingByCodePage(GetKeyboardCodePage()); }
