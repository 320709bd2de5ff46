// The encodings table: the system's one vocabulary of character encodings.
//
// An encoding is a small immutable description (name, language group, code
// page, byte-order mark, fewest and most bytes per UTF-16 unit, whether the
// system converts it) that makes decoders and encoders (Text/Codecs_y.h).
// The table holds 44 entries in a fixed order; lookups by byte-order mark,
// code page and name go through it. Code pages are Windows' numbers
// (65001 UTF-8, 1200 UTF-16LE, 1201 UTF-16BE, 20127 US-ASCII, ...) and three
// of the system's own that never reach a converter: 1301 UTF-16 of unknown
// byte order, 1302 binary content, 1303 a name the system cannot convert.
//
// The table and its entries are made on first use and never change; they
// serve every thread.
//
// Making the table installs the data pad width (SetEncodingMaxFunction), so
// start-up calls Encodings() before it makes any CyData.
#pragma once

#include "System/Exceptions_y.h"
#include "Text/Codecs_y.h"

// An unknown or unusable encoding.
class QuillEncodingException : public QuillException {
 public:
  using QuillException::QuillException;
};

// Bytes that cannot be decoded.
class QuillInvalidCharInStreamException : public QuillException {
 public:
  using QuillException::QuillException;
};

constexpr Cardinal CodePageUTF8 = 65001;
constexpr Cardinal CodePageUTF16LE = 1200;
constexpr Cardinal CodePageUTF16BE = 1201;
constexpr Cardinal CodePageUSASCII = 20127;
constexpr Cardinal CodePageUTF16 = 1301;
constexpr Cardinal CodePageBinary = 1302;
constexpr Cardinal CodePageUnsupported = 1303;
// The system's ANSI code page.
constexpr Cardinal CodePageANSI = 1252;

struct IyEncoding : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9B8F5D0E-EEB2-48EB-9A6A-573BC8CAC821}");
  virtual Ref<IyDecoder> CreateDecoder() = 0;
  virtual Ref<IyEncoder> CreateEncoder() = 0;
  // The byte-order mark; empty when the encoding has none.
  virtual AnsiString getBOMBytes() = 0;
  virtual Cardinal getCodePage() = 0;
  // The most bytes one UTF-16 unit can need, and the fewest it can take.
  virtual Int64 getEncodingMax() = 0;
  virtual Int64 getEncodingMin() = 0;
  // The name as used in XML declarations.
  virtual String getName() = 0;
  // The language group under which the name is listed.
  virtual String getGroup() = 0;
  virtual bool getSupported() = 0;
};
Y_REGISTER_INTERFACE(IyEncoding);

// A code page converted through ICU: a new codec on every call.
class CyNonUTF16Encoding : public CyObject, public virtual IyEncoding {
 public:
  CyNonUTF16Encoding(StringView Name, const AnsiString& BOMBytes, Cardinal CodePage, StringView Group,
                     Int64 EncodingMax, Int64 EncodingMin);
  // No byte-order mark, at least one byte per unit.
  CyNonUTF16Encoding(StringView Name, Cardinal CodePage, StringView Group, Int64 EncodingMax);
  Ref<IyDecoder> CreateDecoder() override;
  Ref<IyEncoder> CreateEncoder() override;
  AnsiString getBOMBytes() override { return _BOMBytes; }
  Cardinal getCodePage() override { return _CodePage; }
  Int64 getEncodingMax() override { return _EncodingMax; }
  Int64 getEncodingMin() override { return _EncodingMin; }
  String getName() override { return _Name; }
  String getGroup() override { return _Group; }
  bool getSupported() override { return true; }

 private:
  AnsiString _BOMBytes;
  Cardinal _CodePage;
  Int64 _EncodingMax, _EncodingMin;
  String _Group, _Name;
};

class CyUTF8Encoding : public CyObject, public virtual IyEncoding {
 public:
  Ref<IyDecoder> CreateDecoder() override;
  Ref<IyEncoder> CreateEncoder() override;
  AnsiString getBOMBytes() override { return "\xEF\xBB\xBF"; }
  Cardinal getCodePage() override { return CodePageUTF8; }
  Int64 getEncodingMax() override { return 3; }
  Int64 getEncodingMin() override { return 1; }
  String getName() override { return u"UTF-8"; }
  String getGroup() override { return u"Unicode"; }
  bool getSupported() override { return true; }
};

// "UTF-16" without a byte-order mark: it must be resolved to big- or
// little-endian before anything is converted, so its codecs raise
// QuillException "Unsupported code page: %d." with 1301.
class CyUTF16Encoding : public CyObject, public virtual IyEncoding {
 public:
  Ref<IyDecoder> CreateDecoder() override;
  Ref<IyEncoder> CreateEncoder() override;
  AnsiString getBOMBytes() override { return AnsiString(); }
  Cardinal getCodePage() override { return CodePageUTF16; }
  Int64 getEncodingMax() override { return 2; }
  Int64 getEncodingMin() override { return 2; }
  String getName() override { return u"UTF-16"; }
  String getGroup() override { return u"Unicode"; }
  bool getSupported() override { return false; }
};

// The two byte orders share one stateless decoder and encoder each.
class CyUTF16BEEncoding : public CyObject, public virtual IyEncoding {
 public:
  CyUTF16BEEncoding();
  Ref<IyDecoder> CreateDecoder() override { return _Decoder; }
  Ref<IyEncoder> CreateEncoder() override { return _Encoder; }
  AnsiString getBOMBytes() override { return "\xFE\xFF"; }
  Cardinal getCodePage() override { return CodePageUTF16BE; }
  Int64 getEncodingMax() override { return 2; }
  Int64 getEncodingMin() override { return 2; }
  String getName() override { return u"UTF-16BE"; }
  String getGroup() override { return u"Unicode"; }
  bool getSupported() override { return true; }

 private:
  Ref<IyDecoder> _Decoder;
  Ref<IyEncoder> _Encoder;
};

class CyUTF16LEEncoding : public CyObject, public virtual IyEncoding {
 public:
  CyUTF16LEEncoding();
  Ref<IyDecoder> CreateDecoder() override { return _Decoder; }
  Ref<IyEncoder> CreateEncoder() override { return _Encoder; }
  AnsiString getBOMBytes() override { return "\xFF\xFE"; }
  Cardinal getCodePage() override { return CodePageUTF16LE; }
  Int64 getEncodingMax() override { return 2; }
  Int64 getEncodingMin() override { return 2; }
  String getName() override { return u"UTF-16LE"; }
  String getGroup() override { return u"Unicode"; }
  bool getSupported() override { return true; }

 private:
  Ref<IyDecoder> _Decoder;
  Ref<IyEncoder> _Encoder;
};

// Content that is not text: bytes pass as UTF-16LE code units. Never in the
// table; made where a document is found to be binary.
class CyBinaryEncoding : public CyObject, public virtual IyEncoding {
 public:
  CyBinaryEncoding();
  Ref<IyDecoder> CreateDecoder() override { return _Decoder; }
  Ref<IyEncoder> CreateEncoder() override { return _Encoder; }
  AnsiString getBOMBytes() override { return AnsiString(); }
  Cardinal getCodePage() override { return CodePageBinary; }
  Int64 getEncodingMax() override { return 1; }
  Int64 getEncodingMin() override { return 1; }
  String getName() override { return u"Binary"; }
  String getGroup() override { return u"Binary"; }
  bool getSupported() override { return false; }

 private:
  Ref<IyDecoder> _Decoder;
  Ref<IyEncoder> _Encoder;
};

// A name the system cannot convert. Its codecs raise QuillEncodingException
// "Unsupported character encoding: "%s"." with the name, followed by a blank
// line and the supported-encodings text.
class CyUnsupportedEncoding : public CyObject, public virtual IyEncoding {
 public:
  explicit CyUnsupportedEncoding(StringView Name) : _Name(Name) {}
  Ref<IyDecoder> CreateDecoder() override;
  Ref<IyEncoder> CreateEncoder() override;
  AnsiString getBOMBytes() override { return AnsiString(); }
  Cardinal getCodePage() override { return CodePageUnsupported; }
  Int64 getEncodingMax() override { return 1; }
  Int64 getEncodingMin() override { return 1; }
  String getName() override { return _Name; }
  String getGroup() override { return u"Unsupported"; }
  bool getSupported() override { return false; }

 private:
  String _Name;
};

struct IyEncodings : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8D3E2C71-5B0A-4F6E-9C14-7A2B9E6D0F35}");
  // Appends an entry.
  virtual void Insert(const Ref<IyEncoding>& Encoding) = 0;
  // Appends a code-page entry (no BOM, minimum 1); an unsupported encoding of
  // the name when it cannot be made.
  virtual void Insert(StringView Name, Cardinal CodePage, StringView Group, Integer Max) = 0;
  // The codecs of the entry of the code page.
  virtual Ref<IyDecoder> CreateDecoder(Cardinal CodePage) = 0;
  virtual Ref<IyEncoder> CreateEncoder(Cardinal CodePage) = 0;
  virtual Integer getCount() = 0;
  // The entry at a 0-based index.
  virtual Ref<IyEncoding> getEncodings(Integer Index) = 0;
  // The largest maximum and the smallest minimum over the entries.
  virtual Int64 getEncodingMax() = 0;
  virtual Int64 getEncodingMin() = 0;
  // The first entry with exactly these mark bytes; raises
  // QuillEncodingException "Unsupported BOM: %s." (the bytes in lower-case
  // hexadecimal) otherwise.
  virtual Ref<IyEncoding> getEncodingByBOMBytes(const AnsiString& BOMBytes) = 0;
  // The first entry of the code page; raises QuillEncodingException
  // "Unsupported code page: %d." otherwise (always for 0).
  virtual Ref<IyEncoding> getEncodingByCodePage(Cardinal CodePage) = 0;
  // The first entry of the name, ignoring case; a new unsupported encoding
  // of the name otherwise. Never raises.
  virtual Ref<IyEncoding> getEncodingByName(StringView Name) = 0;
  // The same, but the three UTF-16 entries count as unknown.
  virtual Ref<IyEncoding> getEncodingByNameWithoutUTF16(StringView Name) = 0;
  // The text listing what the system supports, by language group.
  virtual String getSupportedEncodings() = 0;
};
Y_REGISTER_INTERFACE(IyEncodings);

class CyEncodings : public CyObject, public virtual IyEncodings {
 public:
  void Insert(const Ref<IyEncoding>& Encoding) override;
  void Insert(StringView Name, Cardinal CodePage, StringView Group, Integer Max) override;
  Ref<IyDecoder> CreateDecoder(Cardinal CodePage) override;
  Ref<IyEncoder> CreateEncoder(Cardinal CodePage) override;
  Integer getCount() override { return static_cast<Integer>(_Encodings.size()); }
  Ref<IyEncoding> getEncodings(Integer Index) override { return _Encodings.at(static_cast<size_t>(Index)); }
  Int64 getEncodingMax() override;
  Int64 getEncodingMin() override;
  Ref<IyEncoding> getEncodingByBOMBytes(const AnsiString& BOMBytes) override;
  Ref<IyEncoding> getEncodingByCodePage(Cardinal CodePage) override;
  Ref<IyEncoding> getEncodingByName(StringView Name) override;
  Ref<IyEncoding> getEncodingByNameWithoutUTF16(StringView Name) override;
  String getSupportedEncodings() override;

 private:
  std::vector<Ref<IyEncoding>> _Encodings;
  // Each entry's name, read once when it was inserted: the lookup by name
  // runs at every key in a document's head.
  std::vector<String> _Names;
};

// The process-wide table and the six Unicode and ASCII entries it holds
// (the very objects of the table).
Ref<IyEncodings> Encodings();
Ref<IyEncoding> ASCIIEncoding();
Ref<IyEncoding> USASCIIEncoding();
Ref<IyEncoding> UTF8Encoding();
Ref<IyEncoding> UTF16Encoding();
Ref<IyEncoding> UTF16BEEncoding();
Ref<IyEncoding> UTF16LEEncoding();

// The name of the table's entry of a code page; raises as the lookup does.
String EncodingNameOfCodePage(Cardinal CodePage);
