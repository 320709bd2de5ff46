// Decoders (bytes of an encoding to UTF-16 text) and encoders (UTF-16 text
// to bytes), made by the encodings of Text/Encodings_y.h.
//
// Every core conversion works in two passes: without output room it counts
// (the UTF-8 decoder answers an upper bound, the byte count), with room it
// fills; the text forms count, fill and cut to what the filling produced.
//
// Decoding UTF-8 follows an IyUTF8ToCharErrorHandler: repair (undecodable
// bytes become U+FFFD, after asking the user or silently), fail, or stop.
// Code pages other than UTF-8 and UTF-16 go through ICU converters: their
// filling pass raises on undecodable bytes.
//
// Encoding collects the characters that the target cannot represent: inside
// a BeginErrorHandling / EndErrorHandling bracket every one is recorded with
// its line and column, and the outermost EndErrorHandling raises one
// QuillReasonException that lists them. A surrogate pair is one character
// throughout.
//
// Decoders keep no state and serve any thread. The UTF-8 and code-page
// encoders count lines and collect errors: one thread at a time each.
//
// UTF-8 and UTF-16 are the project's own code (DecodeUTF8Block, UTF16ToUTF8 in
// System/Utf_y); every other code page goes through an ICU converter named in
// CodePages_y. UTF-8 decoding's dbAsk asks through the user-interface host's
// MessageBoxQuestion, which any thread may call.
#pragma once

#include <string_view>
#include <vector>

#include "System/Data_y.h"
#include "System/FIFO_y.h"
#include "System/Object_y.h"
#include "Text/CodePages_y.h"

// --- UTF-8 decoding errors --------------------------------------------------

enum TyBehavior { dbAsk = 0, dbDontAsk = 1, dbFail = 2, dbQuit = 3 };

struct IyUTF8ToCharErrorHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4C2C6801-077B-4734-BAA6-2A59984C7E32}");
  // Asks the user whether to go on with the undecodable bytes replaced;
  // raises QuillInvalidCharInStreamException when the answer is not yes.
  virtual void Ask() = 0;
  // The decoder stopped at an undecodable sequence; Quit tells a streaming
  // reader to stop.
  virtual void Error(bool& Quit) = 0;
  // The decoder used all its bytes, replacing RepairCount sequences.
  virtual void Ready(Int64 RepairCount) = 0;
  // Whether undecodable bytes are to be replaced by U+FFFD.
  virtual bool getMustRepair() = 0;
};
Y_REGISTER_INTERFACE(IyUTF8ToCharErrorHandler);

// dbAsk repairs and, when something was repaired, asks the user through the
// user-interface host (on its main thread) whether to go on; dbDontAsk
// repairs silently; dbFail raises QuillInvalidCharInStreamException at the
// first undecodable sequence; dbQuit ends the text before it.
class CyUTF8ToCharErrorHandler : public CyObject, public virtual IyUTF8ToCharErrorHandler {
 public:
  explicit CyUTF8ToCharErrorHandler(TyBehavior Behavior) : _Behavior(Behavior) {}
  void Ask() override;
  void Error(bool& Quit) override;
  void Ready(Int64 RepairCount) override;
  bool getMustRepair() override;

  // The question Ask shows.
  static String QuestionText();

 private:
  TyBehavior _Behavior;
};

// --- Decoders ---------------------------------------------------------------

struct IyDecoder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{66271BC8-C46C-4E73-9B69-3F7A36CF4E00}");
  // Core: decodes ByteCount bytes into StrP (room StrCount units) and
  // answers the units written; StrCount 0 counts (an upper bound or the
  // exact count). ErrorHandler (nil for dbFail) governs UTF-8 only.
  virtual Int64 Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
                       const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) = 0;
  virtual String Decode(const void* Bytes, Int64 ByteCount) = 0;
  // A new data block of the decoded UTF-16LE bytes; the handler serves both
  // passes.
  virtual Ref<IyData> Decode(const Ref<IyData>& DataEncoded, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) = 0;
  // A new FIFO of the decoded UTF-16LE bytes of the readable bytes of FIFO,
  // which are read in place and not consumed.
  virtual Ref<IyFIFO> Decode(const Ref<IyFIFO>& FIFO) = 0;
  virtual String Decode(std::string_view StrA) = 0;
  // The most units ByteCount bytes can give: ByteCount div the fewest bytes
  // per unit.
  virtual Int64 GetMaxCharCount(Int64 ByteCount) = 0;
};
Y_REGISTER_INTERFACE(IyDecoder);

class CyDecoder : public CyObject, public virtual IyDecoder {
 public:
  explicit CyDecoder(Int64 EncodingMin) : _EncodingMin(EncodingMin) {}
  String Decode(const void* Bytes, Int64 ByteCount) override;
  Ref<IyData> Decode(const Ref<IyData>& DataEncoded, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  Ref<IyFIFO> Decode(const Ref<IyFIFO>& FIFO) override;
  String Decode(std::string_view StrA) override;
  Int64 GetMaxCharCount(Int64 ByteCount) override { return ByteCount / _EncodingMin; }
  using IyDecoder::Decode;

 protected:
  Int64 _EncodingMin;
};

// A code page through its ICU converter. The counting pass substitutes
// undecodable bytes and never fails; the filling pass raises
// QuillInvalidCharInStreamException "Invalid characters were found for
// encoding "%s"." with the encoding's name.
class CyNonUTF16Decoder : public CyDecoder {
 public:
  // Raises QuillException "Unsupported code page: %d." when no converter
  // serves the code page.
  CyNonUTF16Decoder(Cardinal CodePage, Int64 EncodingMin);
  Int64 Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
               const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  using CyDecoder::Decode;

 private:
  Cardinal _CodePage;
  const char* _ConverterName;
};

class CyUTF8Decoder : public CyDecoder {
 public:
  CyUTF8Decoder() : CyDecoder(1) {}
  Int64 Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
               const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  using CyDecoder::Decode;
};

// Whole units copied (and for big-endian swapped); an odd last byte is
// ignored. No checks, no state.
class CyUTF16LEDecoder : public CyDecoder {
 public:
  explicit CyUTF16LEDecoder(Int64 EncodingMin) : CyDecoder(EncodingMin) {}
  Int64 Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
               const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  using CyDecoder::Decode;
};

class CyUTF16BEDecoder : public CyDecoder {
 public:
  explicit CyUTF16BEDecoder(Int64 EncodingMin) : CyDecoder(EncodingMin) {}
  Int64 Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
               const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) override;
  using CyDecoder::Decode;
};

// --- Encoding errors --------------------------------------------------------

struct IyEncoderErrorHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B96E7668-8B43-46F4-AFCE-A698591D43CE}");
  // Records a character that cannot be encoded: its code point (a surrogate
  // pair is one character), 1-based line and column.
  virtual void Error(Integer Ch, Integer Line, Integer Linepos) = 0;
  // Raises the report of the recorded characters when there are any and
  // forgets them; nothing otherwise.
  virtual void ReportErrors() = 0;
};
Y_REGISTER_INTERFACE(IyEncoderErrorHandler);

// Raises QuillReasonException with the reason "Invalid characters were found
// for encoding "%s".\r\nThe offending character is: %s." (or "... characters
// are: %s."), listing at most ten as "%s (U+%.4x) @ %d:%d" joined by ", "
// and ", ..." after the tenth; the reason document is an encyclopedia search
// for the encoding name and the identifier "Wikipedia: " and the name.
class CyEncoderErrorHandler : public CyObject, public virtual IyEncoderErrorHandler {
 public:
  explicit CyEncoderErrorHandler(Cardinal CodePage) : _CodePage(CodePage) {}
  void Error(Integer Ch, Integer Line, Integer Linepos) override;
  void ReportErrors() override;

 private:
  Cardinal _CodePage;
  std::vector<Integer> _OffendingCharList;
  std::vector<Integer> _OffendingLineList;
  std::vector<Integer> _OffendingLineposList;
};

// --- Encoders ---------------------------------------------------------------

struct IyEncoder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2DCC07F2-26E3-4A7B-843B-DCCDCA124A05}");
  // Opens (nests) an error bracket; the outermost opening starts the line
  // count at 1.
  virtual void BeginErrorHandling() = 0;
  // Closes one level; closing the outermost reports what was collected.
  virtual void EndErrorHandling() = 0;
  // A new data block: BOMBytes, then the encoded UTF-16LE bytes of
  // DataDecoded (its count div 2 units).
  virtual Ref<IyData> Encode(const Ref<IyData>& DataDecoded, const AnsiString& BOMBytes) = 0;
  // A new FIFO: BOMBytes, then the encoded readable UTF-16LE bytes of FIFO,
  // which are read in place and not consumed.
  virtual Ref<IyFIFO> Encode(const Ref<IyFIFO>& FIFO, const AnsiString& BOMBytes) = 0;
  // Core: encodes StrCount units into Bytes (room ByteCount) and answers the
  // bytes written; Bytes nil or ByteCount 0 counts. Every call advances the
  // line count by one, so one line per call inside a bracket numbers lines
  // from 1.
  virtual Int64 Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) = 0;
  virtual AnsiString Encode(const Char* StrP, Int64 StrCount) = 0;
  virtual AnsiString Encode(StringView StrU) = 0;
  // USCount times the most bytes one unit can need.
  virtual Int64 GetMaxByteCount(Int64 USCount) = 0;
  // Records every unit of StrP that cannot be encoded, counting lines at
  // CR, LF and CR LF; raises unless inside a bracket. Answers the empty
  // text.
  virtual String ReportErrors(const Char* StrP, Int64 StrCount) = 0;
};
Y_REGISTER_INTERFACE(IyEncoder);

class CyEncoder : public CyObject, public virtual IyEncoder {
 public:
  explicit CyEncoder(Int64 EncodingMax) : _EncodingMax(EncodingMax) {}
  Ref<IyData> Encode(const Ref<IyData>& DataDecoded, const AnsiString& BOMBytes) override;
  Ref<IyFIFO> Encode(const Ref<IyFIFO>& FIFO, const AnsiString& BOMBytes) override;
  AnsiString Encode(const Char* StrP, Int64 StrCount) override;
  AnsiString Encode(StringView StrU) override;
  Int64 GetMaxByteCount(Int64 USCount) override { return USCount * _EncodingMax; }
  using IyEncoder::Encode;

 protected:
  Int64 _EncodingMax;
};

// The error bracket and line counting shared by the UTF-8 and code-page
// encoders.
class CyCheckingEncoder : public CyEncoder {
 public:
  CyCheckingEncoder(Cardinal CodePage, Int64 EncodingMax);
  void BeginErrorHandling() override;
  void EndErrorHandling() override;
  String ReportErrors(const Char* StrP, Int64 StrCount) override;
  using CyEncoder::Encode;

 protected:
  // Whether the units P[0 .. Count) encode without substitution.
  virtual bool CanEncode(const Char* P, Int64 Count) = 0;
  Cardinal _CodePage;
  Integer _ErrorCount = 0;
  Ref<IyEncoderErrorHandler> _ErrorHandler;
  Int64 _Line = -1;
};

// A code page through its ICU converter. A character without an exact
// mapping is never replaced silently: both passes report it (ReportErrors),
// so a save finds every such character before it writes a byte.
class CyNonUTF16Encoder : public CyCheckingEncoder {
 public:
  // Raises QuillException "Unsupported code page: %d." when no converter
  // serves the code page.
  CyNonUTF16Encoder(Cardinal CodePage, Int64 EncodingMax);
  Int64 Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) override;
  using CyCheckingEncoder::Encode;

 protected:
  bool CanEncode(const Char* P, Int64 Count) override;

 private:
  const char* _ConverterName;
  // Opened on first use; the encoder serves one thread at a time.
  ICUConverter _Converter;
};

// Counting is lenient (a lone surrogate counts as U+FFFD); filling is strict
// and reports lone surrogates.
class CyUTF8Encoder : public CyCheckingEncoder {
 public:
  CyUTF8Encoder() : CyCheckingEncoder(65001, 3) {}
  Int64 Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) override;
  using CyCheckingEncoder::Encode;

 protected:
  bool CanEncode(const Char* P, Int64 Count) override;
};

// Units copied (and for big-endian swapped): 2 bytes each. No checks, no
// state; the brackets do nothing.
class CyUTF16LEEncoder : public CyEncoder {
 public:
  explicit CyUTF16LEEncoder(Int64 EncodingMax) : CyEncoder(EncodingMax) {}
  void BeginErrorHandling() override {}
  void EndErrorHandling() override {}
  Int64 Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) override;
  String ReportErrors(const Char*, Int64) override { return String(); }
  using CyEncoder::Encode;
};

class CyUTF16BEEncoder : public CyUTF16LEEncoder {
 public:
  explicit CyUTF16BEEncoder(Int64 EncodingMax) : CyUTF16LEEncoder(EncodingMax) {}
  Int64 Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) override;
  using CyEncoder::Encode;
};

// --- Helpers ----------------------------------------------------------------

struct CyUTF16BE {
  // Swaps the two bytes of each of the Count div 2 units at P (Count is a
  // byte count; an odd last byte stays).
  static void SwapByteOrder(void* P, Int64 Count);
};

// The text of bytes in the system's ANSI code page (windows-1252) through
// the shared decoder; undecodable bytes raise
// QuillInvalidCharInStreamException.
String ANSIToChar(std::string_view Bytes);

// The system's UTF-8 conversions, through the shared codecs and with their
// errors: malformed UTF-8 raises QuillInvalidCharInStreamException "Invalid
// characters were found for encoding "UTF-8"."; a lone surrogate raises the
// encoder's QuillReasonException. Each call uses its own encoder state, so
// both are safe on any thread. (System/Utf_y.h holds the boundary helpers
// of the base units, UTF8ToCharStrict, UTF8ToCharLenient and
// CharToUTF8Lenient.)
String UTF8ToChar(std::string_view Bytes);
AnsiString CharToUTF8(StringView Text);

// The names of the three newline kinds.
String NewlineMacText();
String NewlineUnixText();
String NewlineWindowsText();
