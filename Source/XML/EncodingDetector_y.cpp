/*
 * Settles a document's encoding from its first bytes, or from the start of text already held as
 * UTF-16LE units. The byte-based overloads differ only in stream type and in how the extension's
 * kinds are obtained; they all run through the one template Detect, which takes a shortcut for
 * plain starts and otherwise tries declaration, mark, binary extension and UTF-8 in that order.
 * The UTF-16LE variant cannot see the original bytes, so it combines the declaration in the text
 * with the file type recorded at opening. No state is kept between calls: results leave through
 * the three reference parameters.
 */
#include "XML/EncodingDetector_y.h"

#include <cstring>
#include <type_traits>

#include "IO/FiletypeByFileExt_y.h"
#include "System/Exceptions_y.h"

void CyEncodingDetector::DefaultXMLEncoding(bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  BOM = false;
  Encoding = UTF8Encoding();
  EncodingFixed = false;
}

void CyEncodingDetector::DefaultTextEncoding(bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  BOM = false;
  Encoding = CyCodePage::GetKeyboardEncoding();
  EncodingFixed = true;
}

namespace {

// S must be deduced as exactly IyBufferedInputStream to get Seek(0); every other stream type needs
// a Rewind method, and the branch not taken is never instantiated.
template <class S>
void RewindStream(const Ref<S>& Stream) {
  if constexpr (std::is_same_v<S, IyBufferedInputStream>) Stream->Seek(0);
  else Stream->Rewind();
}

// Whether the stream begins with neither a mark, nor a declaration, nor a
// zero byte (UTF-16 without a mark): most documents do, and for them the
// declaration's views would find nothing to go by. The stream is left at
// its start.
template <class S>
bool StartsPlain(const Ref<S>& Stream) {
  RewindStream(Stream);
  uint8_t B[6] = {};
  Int64 Got = 0;
  // Read may deliver fewer bytes than asked, so the loop goes on until six are held or the stream
  // ends.
  while (Got < Int64(sizeof B)) {
    const Int64 N = Stream->Read(B + Got, Int64(sizeof B) - Got);
    if (N <= 0) break;
    Got += N;
  }
  RewindStream(Stream);
  // A stream of zero or one byte is left to the full checks. A zero in either of the first two
  // bytes points to UTF-16: "<" is 3C 00 in little-endian and 00 3C in big-endian order.
  if (Got < 2 || B[0] == 0 || B[1] == 0) return false;
  if ((B[0] == 0xFF && B[1] == 0xFE) || (B[0] == 0xFE && B[1] == 0xFF)) return false;
  if (Got >= 3 && B[0] == 0xEF && B[1] == 0xBB && B[2] == 0xBF) return false;
  return !(Got == Int64(sizeof B) && std::memcmp(B, "<?xml ", sizeof B) == 0);
}

// Text without a URL (nil) has no extension to go by.
String ExtOf(const Ref<IyURL>& BaseURL) { return BaseURL ? BaseURL->getParts({urlFileExt}) : String(); }

// The extension's kinds, each looked up when first needed, or known.
struct TyExtByName {
  // Only a view: the text behind it has to outlive the Detect call, which is why the URL overloads
  // keep the extension in a local String.
  StringView Ext;
  bool Binary() const { return CyFiletypeByFileExt::IsBinaryByFileExt(Ext); }
  bool DTD() const { return CyFiletypeByFileExt::IsDTDByFileExt(Ext); }
};
// Offers the same two questions as TyExtByName without a lookup, so Detect compiles against
// either.
struct TyExtKnown {
  const TyFileExtKinds& Kinds;
  bool Binary() const { return Kinds.Binary; }
  bool DTD() const { return Kinds.DTD; }
};

template <class S, class K>
void Detect(const K& Ext, const Ref<S>& Stream, bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  if (StartsPlain(Stream)) {
    // What the declaration and mark checks below come to for such a start.
    if (Ext.Binary()) {
      BOM = false;
      Encoding = New<CyBinaryEncoding>();
      EncodingFixed = false;
    } else {
      CyEncodingDetector::DefaultXMLEncoding(BOM, Encoding, EncodingFixed);
    }
    return;
  }
  // The declaration goes first, so a mark or a binary extension counts only when this finds
  // nothing; when it does find something, its three results stand unchanged.
  const bool Found = Ext.DTD()
                         ? CyTextDeclEncodingDetector::DetectEncodingAndSkipBOM(Stream, BOM, Encoding, EncodingFixed)
                         : CyXMLDeclEncodingDetector::DetectEncodingAndSkipBOM(Stream, BOM, Encoding, EncodingFixed);
  if (Found) return;
  Ref<IyEncoding> BOMEncoding;
  // The failed attempt may have moved the stream, so the mark is looked for from the start again.
  // With a mark the stream stays just behind it, ready for decoding.
  CyBOMDetector::RewindAndSkipBOM(Stream, BOMEncoding);
  if (BOMEncoding) {
    BOM = true;
    Encoding = BOMEncoding;
    EncodingFixed = false;
  } else if (Ext.Binary()) {
    BOM = false;
    Encoding = New<CyBinaryEncoding>();
    EncodingFixed = false;
  } else {
    CyEncodingDetector::DefaultXMLEncoding(BOM, Encoding, EncodingFixed);
  }
}

}  // namespace

void CyEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& Stream,
                                                  bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  const String Ext = ExtOf(BaseURL);
  Detect(TyExtByName{Ext}, Stream, BOM, Encoding, EncodingFixed);
}

void CyEncodingDetector::DetectEncodingAndSkipBOM(const Ref<IyURL>& BaseURL, const Ref<IyRewindableInputStream>& Stream,
                                                  bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  const String Ext = ExtOf(BaseURL);
  Detect(TyExtByName{Ext}, Stream, BOM, Encoding, EncodingFixed);
}

void CyEncodingDetector::DetectEncodingAndSkipBOM(StringView FileExt, const Ref<IyRewindableInputStream>& Stream,
                                                  bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  Detect(TyExtByName{FileExt}, Stream, BOM, Encoding, EncodingFixed);
}

void CyEncodingDetector::DetectEncodingAndSkipBOM(const TyFileExtKinds& Kinds,
                                                  const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                                  Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  Detect(TyExtKnown{Kinds}, Stream, BOM, Encoding, EncodingFixed);
}

void CyEncodingDetectorUTF16LE::DetectEncoding(const Ref<IyRewindableInputSource>& RewindableInputSource,
                                               const Ref<IyFiletype>& FiletypeAfterStart, bool& BOM,
                                               Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  DetectEncoding(RewindableInputSource, CyFiletypeByFileExt::IsDTD(RewindableInputSource->getURL()), FiletypeAfterStart,
                 BOM, Encoding, EncodingFixed);
}

void CyEncodingDetectorUTF16LE::DetectEncoding(const Ref<IyRewindableInputSource>& RewindableInputSource, bool IsDTD,
                                               const Ref<IyFiletype>& FiletypeAfterStart, bool& BOM,
                                               Ref<IyEncoding>& Encoding, bool& EncodingFixed) {
  // A document opened with the binary encoding keeps it, whatever its text
  // (read as UTF-16LE units) seems to declare: it is saved as it was read
  // unless the user chooses another encoding.
  if (FiletypeAfterStart && FiletypeAfterStart->getEncoding() &&
      FiletypeAfterStart->getEncoding()->getCodePage() == CodePageBinary) {
    BOM = false;
    Encoding = FiletypeAfterStart->getEncoding();
    EncodingFixed = FiletypeAfterStart->getEncodingFixed();
    return;
  }
  // The first 512 units, zero-terminated.
  const Ref<IyRewindableInputStream> Stream = RewindableInputSource->getRewindableInputStream();
  Stream->Rewind();
  String Text(512, u'\0');
  Int64 Got = 0;
  // 512 units are 1024 bytes. A trailing odd byte is dropped by the division below: 7 bytes read
  // give 3 units.
  while (Got < 1024) {
    const Int64 N = Stream->Read(reinterpret_cast<char*>(Text.data()) + Got, 1024 - Got);
    if (N <= 0) break;
    Got += N;
  }
  Stream->Rewind();
  // Cutting the text to what was read puts the terminator right behind it for the parser, which
  // gets only a pointer and no length.
  Text.resize(static_cast<size_t>(Got / 2));

  Encoding = nullptr;
  EncodingFixed = false;
  try {
    String Version, Name, Standalone;
    const Char* P = Text.c_str();
    const Ref<IyDeclParserWS> Parser = New<CyDeclParserWS>();
    if (IsDTD) Parser->ParseTextDecl(P, Version, Name);
    else Parser->ParseXMLDecl(P, Version, Name, Standalone);
    // A declaration without an encoding name leaves Encoding null and so ends in the fallback
    // below, as does a name the table answers with null; the fallback also sets EncodingFixed back
    // to false.
    if (!Name.empty()) {
      Encoding = Encodings()->getEncodingByName(Name);
      EncodingFixed = true;
    }
  } catch (const Exception&) {
    // Drops whatever was set before the exception, so a malformed declaration is treated like a
    // missing one.
    Encoding = nullptr;
    EncodingFixed = false;
  }

  if (!Encoding) {
    // Nothing usable is declared, so the encoding found at opening is kept only if it came with a
    // mark; otherwise UTF-8 without a mark applies.
    if (FiletypeAfterStart && FiletypeAfterStart->getBOM()) {
      BOM = true;
      Encoding = FiletypeAfterStart->getEncoding();
      EncodingFixed = false;
    } else {
      CyEncodingDetector::DefaultXMLEncoding(BOM, Encoding, EncodingFixed);
    }
    return;
  }
  const Ref<IyEncoding> OpenedAs = FiletypeAfterStart ? FiletypeAfterStart->getEncoding() : nullptr;
  const Cardinal OpenedCodePage = OpenedAs ? OpenedAs->getCodePage() : 0;
  // The declaration has chosen the encoding; what remains is whether a mark goes with it, and the
  // byte order where the declared code page leaves that open.
  switch (Encoding->getCodePage()) {
    case CodePageUTF16LE:
    case CodePageUTF16BE:
      BOM = true;
      break;
    case CodePageUTF16:
      // Opened as UTF-16BE, the text keeps big-endian order; opened as UTF-8 or with no file type,
      // it becomes UTF-16LE.
      BOM = true;
      Encoding =
          (OpenedCodePage == CodePageUTF16BE || OpenedCodePage == CodePageUTF16LE) ? OpenedAs : UTF16LEEncoding();
      break;
    case CodePageUTF8:
      // A matching code page implies that FiletypeAfterStart is set, since OpenedCodePage is 0
      // without it; the order of the two operands therefore matters. Text opened in another
      // encoding and now declared UTF-8 gets no mark.
      BOM = OpenedCodePage == CodePageUTF8 && FiletypeAfterStart->getBOM();
      break;
    default:
      BOM = false;
  }
}
