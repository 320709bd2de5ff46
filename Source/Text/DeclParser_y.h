// Readers of the declaration at the start of a document: the XML
// declaration (version, encoding, standalone) and the text declaration of
// an external entity such as a DTD (optional version, required encoding).
//
// Two parsers share one grammar and one set of messages: CyDeclParserAS
// reads zero-terminated bytes (ASCII-compatible, taken as UTF-8 when values
// are converted), CyDeclParserWS zero-terminated UTF-16 text. Every syntax
// error raises QuillException with a fixed message; the position is not
// part of it. The stream front ends sniff at most the first 1024 bytes of a
// document of any byte order as ASCII, stopping at the first ">", and
// parse only when they begin with exactly "<?xml " (one blank).
//
// Also here: the byte-order-mark detector and the ASCII views over encoded
// streams that the front ends read through.
//
// The whole decision order with the URL (DTD, binary extension, UTF-8 default)
// is CyEncodingDetector in XML/EncodingDetector_y, because it needs URLs and
// file types.
#pragma once

#include "Text/Encodings_y.h"
#include "Text/Streams_y.h"

// ---- Byte-order marks ------------------------------------------------------

struct CyBOMDetector {
  // Rewinds (Seek(0) or Rewind) and skips a UTF-16 (FF FE, FE FF) or UTF-8
  // (EF BB BF) mark; Encoding is the mark's table entry or nil, and the
  // stream is left after the mark or at its start.
  static void RewindAndSkipBOM(const Ref<IyBufferedInputStream>& Stream, Ref<IyEncoding>& Encoding);
  static void RewindAndSkipBOM(const Ref<IyRewindableInputStream>& Stream, Ref<IyEncoding>& Encoding);
  static void RewindAndSkipBOM(const Ref<IyBufferedInputStream>& Stream);
  static void RewindAndSkipBOM(const Ref<IyRewindableInputStream>& Stream);
};

// ---- ASCII views -------------------------------------------------------------

// The low byte of each UTF-16 unit whose high byte is 0 and whose low byte
// is below 128; reading stops at the first other unit or at the end.
class CyASCIIInputStreamFromEncodedDoubleByteBEInputStream : public CyInputStream {
 public:
  explicit CyASCIIInputStreamFromEncodedDoubleByteBEInputStream(const Ref<IyInputStream>& InputStream)
      : _InputStream(InputStream) {}
  Int64 Read(void* P, Int64 Count) override;

 private:
  Ref<IyInputStream> _InputStream;
};

class CyASCIIInputStreamFromEncodedDoubleByteLEInputStream : public CyInputStream {
 public:
  explicit CyASCIIInputStreamFromEncodedDoubleByteLEInputStream(const Ref<IyInputStream>& InputStream)
      : _InputStream(InputStream) {}
  Int64 Read(void* P, Int64 Count) override;

 private:
  Ref<IyInputStream> _InputStream;
};

// A stream after its mark read as ASCII: UTF-16 of either byte order (told
// by a zero among the first two bytes after the mark; little-endian wins
// when both are zero) through the double-byte views, 8-bit text unchanged.
class CyASCIIInputStreamFromEncodedBufferedInputStream : public CyInputStream {
 public:
  explicit CyASCIIInputStreamFromEncodedBufferedInputStream(const Ref<IyBufferedInputStream>& Stream);
  Int64 Read(void* P, Int64 Count) override { return _InputStream->Read(P, Count); }

 private:
  Ref<IyInputStream> _InputStream;
};

class CyASCIIInputStreamFromEncodedRewindableInputStream : public CyInputStream {
 public:
  explicit CyASCIIInputStreamFromEncodedRewindableInputStream(const Ref<IyRewindableInputStream>& Stream);
  Int64 Read(void* P, Int64 Count) override { return _InputStream->Read(P, Count); }

 private:
  Ref<IyInputStream> _InputStream;
};

// ---- Declaration grammar -------------------------------------------------------

struct IyDeclParserAS : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6B0F2E55-8C1A-4D3B-A1E7-3F9D2C4B8A60}");
  // P advances past what was parsed; absent values are empty.
  virtual void ParseTextDecl(const char*& P, String& Version, String& Encoding) = 0;
  virtual void ParseXMLDecl(const char*& P, String& Version, String& Encoding, String& Standalone) = 0;
};
Y_REGISTER_INTERFACE(IyDeclParserAS);

struct IyDeclParserWS : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9E4A7C13-2B6D-4F80-8D5E-1C7B3A9F0E24}");
  virtual void ParseTextDecl(const Char*& P, String& Version, String& Encoding) = 0;
  virtual void ParseXMLDecl(const Char*& P, String& Version, String& Encoding, String& Standalone) = 0;
};
Y_REGISTER_INTERFACE(IyDeclParserWS);

// The grammar over zero-terminated units of type T; each rule bears the
// number of its production. Values are converted to text by ToText, which
// raises for bytes that are not UTF-8.
template <class T>
class TyDeclGrammar {
 public:
  virtual ~TyDeclGrammar() = default;
  void ParseTextDeclT(const T*& P, String& Version, String& Encoding);
  void ParseXMLDeclT(const T*& P, String& Version, String& Encoding, String& Standalone);

 protected:
  using TyUnits = std::basic_string<T>;
  virtual String ToText(const TyUnits& Units) = 0;

  void Rule_3_S(const T*& P, StringView ErrorMessage);
  void Rule_3_S_Optional(const T*& P);
  void Rule_23_XMLDecl(const T*& P);
  void Rule_24_VersionInfo(const T*& P);
  void Rule_25_Eq(const T*& P);
  void Rule_32_SDDecl(const T*& P);
  void Rule_77_TextDecl(const T*& P);
  void Rule_80_EncodingDecl(const T*& P);
  String PseudoAttribute(const T*& P, const char* Keyword, StringView NoWhitespace, StringView NotQuoted,
                         StringView BadValue);
  void EatLiteral(const T*& P, const char* Literal);
  void EatValue(const T*& P, StringView ErrorMessage, TyUnits& Value);
  void EatWhitespace(const T*& P, StringView ErrorMessage);
  bool SkipLiteral(const T*& P, const char* Literal);
  bool SkipValue(const T*& P, TyUnits& Value);
  bool SkipWhitespace(const T*& P);
  // True when Keyword follows optional whitespace at P; P does not move.
  bool LooksAt(const T* P, const char* Keyword);
  [[noreturn]] void ERROR(StringView FormatStr, TyFormatArgs Args);
  [[noreturn]] void ERROR(StringView Text);

  String _Version;
  String _Encoding;
  String _Standalone;
};

class CyDeclParserAS : public CyObject, public virtual IyDeclParserAS, private TyDeclGrammar<char> {
 public:
  void ParseTextDecl(const char*& P, String& Version, String& Encoding) override {
    ParseTextDeclT(P, Version, Encoding);
  }
  void ParseXMLDecl(const char*& P, String& Version, String& Encoding, String& Standalone) override {
    ParseXMLDeclT(P, Version, Encoding, Standalone);
  }
  // The sniffed bytes as UTF-8; raises for invalid UTF-8.
  static String ASCIIToString(const std::string& ASCII);

 private:
  String ToText(const std::string& Units) override { return ASCIIToString(Units); }
};

class CyDeclParserWS : public CyObject, public virtual IyDeclParserWS, private TyDeclGrammar<Char> {
 public:
  void ParseTextDecl(const Char*& P, String& Version, String& Encoding) override {
    ParseTextDeclT(P, Version, Encoding);
  }
  void ParseXMLDecl(const Char*& P, String& Version, String& Encoding, String& Standalone) override {
    ParseXMLDeclT(P, Version, Encoding, Standalone);
  }

 private:
  String ToText(const String& Units) override { return Units; }
};

// ---- Stream front ends -------------------------------------------------------------

struct IyXMLDeclParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3D8B6A21-7E4C-4A19-B5F2-0C6E9D1A7B38}");
  // Sniffs the stream's head and parses an XML declaration there. The
  // stream is left after its mark (BOM true, BOMEncoding the mark's) or at
  // its start. False without a declaration; syntax errors raise.
  virtual bool ParseBufferedInputStream(const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                        Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding,
                                        String& Standalone) = 0;
  virtual bool ParseRewindableInputStream(const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                          Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding,
                                          String& Standalone) = 0;
};
Y_REGISTER_INTERFACE(IyXMLDeclParser);

struct IyTextDeclParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C1F47E08-5A2D-4B96-8E3C-7D0B2F6A9C51}");
  virtual bool ParseBufferedInputStream(const Ref<IyBufferedInputStream>& Stream, bool& BOM,
                                        Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding) = 0;
  virtual bool ParseRewindableInputStream(const Ref<IyRewindableInputStream>& Stream, bool& BOM,
                                          Ref<IyEncoding>& BOMEncoding, String& Version, String& Encoding) = 0;
};
Y_REGISTER_INTERFACE(IyTextDeclParser);

class CyXMLDeclParser : public CyObject, public virtual IyXMLDeclParser {
 public:
  bool ParseBufferedInputStream(const Ref<IyBufferedInputStream>& Stream, bool& BOM, Ref<IyEncoding>& BOMEncoding,
                                String& Version, String& Encoding, String& Standalone) override;
  bool ParseRewindableInputStream(const Ref<IyRewindableInputStream>& Stream, bool& BOM, Ref<IyEncoding>& BOMEncoding,
                                  String& Version, String& Encoding, String& Standalone) override;
  // Parses when P begins with exactly "<?xml "; otherwise clears the
  // outputs and answers false.
  static bool ParseASCII(const char* P, String& Version, String& Encoding, String& Standalone);
};

class CyTextDeclParser : public CyObject, public virtual IyTextDeclParser {
 public:
  bool ParseBufferedInputStream(const Ref<IyBufferedInputStream>& Stream, bool& BOM, Ref<IyEncoding>& BOMEncoding,
                                String& Version, String& Encoding) override;
  bool ParseRewindableInputStream(const Ref<IyRewindableInputStream>& Stream, bool& BOM, Ref<IyEncoding>& BOMEncoding,
                                  String& Version, String& Encoding) override;
  static bool ParseASCII(const char* P, String& Version, String& Encoding);
};

// ---- Choosing the encoding -------------------------------------------------------------

struct CyEncodingSolver {
  // Combines the mark's encoding (or nil) with the declared name (or
  // empty). False, outputs unchanged, when neither says anything. Raises
  // QuillException "Mandatory BOM (Byte Order Mark) is missing." for a
  // UTF-16 name without a mark and "Character encoding conflict between BOM
  // (%s) and encoding (%s)." for a UTF-16BE/LE name with another mark.
  static bool SolveEncoding(const Ref<IyEncoding>& BOMEncoding, StringView EncodingName, Ref<IyEncoding>& Encoding,
                            bool& EncodingFixed);
};

// True when the stream has a declaration and the solver settled the
// encoding; syntax errors count as no declaration, the solver's errors
// reach the caller. The stream is left after its mark or at its start.
struct CyXMLDeclEncodingDetector {
  static bool DetectEncodingAndSkipBOM(const Ref<IyBufferedInputStream>& Stream, bool& BOM, Ref<IyEncoding>& Encoding,
                                       bool& EncodingFixed);
  static bool DetectEncodingAndSkipBOM(const Ref<IyRewindableInputStream>& Stream, bool& BOM, Ref<IyEncoding>& Encoding,
                                       bool& EncodingFixed);
};

struct CyTextDeclEncodingDetector {
  static bool DetectEncodingAndSkipBOM(const Ref<IyBufferedInputStream>& Stream, bool& BOM, Ref<IyEncoding>& Encoding,
                                       bool& EncodingFixed);
  static bool DetectEncodingAndSkipBOM(const Ref<IyRewindableInputStream>& Stream, bool& BOM, Ref<IyEncoding>& Encoding,
                                       bool& EncodingFixed);
};

// The user's text code page: the code set of the locale (LC_CTYPE of the
// environment) looked up by name in the encodings table, UTF-8 when the
// locale names none the table knows.
struct CyCodePage {
  static Cardinal GetKeyboardCodePage();
  static Ref<IyEncoding> GetKeyboardEncoding();
};
