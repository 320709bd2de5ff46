/*
 * Converts text between UTF-16 and the encodings' bytes, through ICU for code pages and through
 * own routines for UTF-8 and UTF-16. The convenience overloads of CyDecoder and CyEncoder make two
 * passes over the virtual method, one without a buffer to learn the room and one to convert.
 * Undecodable bytes raise or, for UTF-8, go to an error handler that may allow repair. Characters
 * that cannot be encoded are collected with their line and column, and raised together when the
 * outermost error handling ends.
 */
#include "Text/Codecs_y.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <unicode/ucnv.h>

#include "System/Exceptions_y.h"
#include "System/RFC2396_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"
#include "Text/CodePages_y.h"
#include "Text/Encodings_y.h"

namespace {
constexpr StringView InvalidCharacters = u"Invalid characters were found for encoding \"%s\".";

[[noreturn]] void RaiseInvalidCharacters(StringView EncodingName) {
  throw QuillInvalidCharInStreamException(InvalidCharacters, {EncodingName});
}

[[noreturn]] void RaiseUnsupportedCodePage(Cardinal CodePage) {
  throw QuillException(u"Unsupported code page: %d.", {CodePage});
}

// At least Digits lower-case hexadecimal digits.
String LowerHex(uint32_t V, size_t Digits) {
  // The loop runs at least once, so 0 still gives a digit. With Digits 4, 0xE9 gives "00e9" and
  // 0x1F600 gives "1f600", which is not cut.
  String R;
  do {
    R.insert(R.begin(), u"0123456789abcdef"[V & 15]);
    V >>= 4;
  } while (V);
  if (R.size() < Digits) R.insert(0, Digits - R.size(), u'0');
  return R;
}

inline bool IsHigh(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
inline bool IsLow(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }
inline bool IsPairAt(const Char* P, Int64 I, Int64 Count) { return IsHigh(P[I]) && I + 1 < Count && IsLow(P[I + 1]); }

// The text of a code point: one unit, or a surrogate pair.
String CharText(Integer Ch) {
  if (Ch < 0x10000) return String(1, static_cast<Char>(Ch));
  // For U+1F600, V is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
  // DE00.
  const uint32_t V = static_cast<uint32_t>(Ch) - 0x10000;
  return String{static_cast<Char>(0xD800 + (V >> 10)), static_cast<Char>(0xDC00 + (V & 0x3FF))};
}

// The decoding of both UTF-16 byte orders before any byte swap: the code
// units as they lie; with no room, the count the bytes would give. Room for
// fewer units than the bytes hold raises QuillException Name, as the other
// decoders raise rather than lose the rest of the text.
Int64 CopyUTF16Units(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount, StringView Name) {
  if (ByteCount <= 0) return 0;
  if (StrCount <= 0) return ByteCount / 2;
  // An odd last byte is dropped: 7 bytes give 3 units.
  const Int64 N = ByteCount / 2;
  if (StrCount < N) throw QuillException(Name);
  std::memcpy(StrP, Bytes, static_cast<size_t>(2 * N));
  return N;
}
}  // namespace

// --- UTF-8 error handler ----------------------------------------------------

String CyUTF8ToCharErrorHandler::QuestionText() {
  return FormatText(
      u"Invalid characters were found for encoding \"%s\".\r\n"
      u"These characters will be replaced by %s, the character with Unicode code U+FFFD.\r\n"
      u"You can find this character by searching for \\x{FFFD}.\r\n\r\n"
      u"Do you wish to open the file and replace the invalid characters?",
      {u"UTF-8", String(1, Char(0xFFFD))});
}

void CyUTF8ToCharErrorHandler::Ask() {
  const Integer Answer = UserInterfaceHost().MessageBoxQuestion(QuestionText(), TyMessageBoxKind::Confirmation,
                                                                MessageButtonYes | MessageButtonNo, MessageResultYes);
  if (Answer != MessageResultYes) RaiseInvalidCharacters(u"UTF-8");
}

void CyUTF8ToCharErrorHandler::Error(bool& Quit) {
  switch (_Behavior) {
    case dbAsk:
    case dbDontAsk:
      Quit = false;
      return;
    case dbFail:
      // This call does not return, so control does not fall through into dbQuit.
      RaiseInvalidCharacters(u"UTF-8");
    case dbQuit:
      Quit = true;
      return;
  }
  ShouldNeverHappen();
}

void CyUTF8ToCharErrorHandler::Ready(Int64 RepairCount) {
  // The question comes after the whole block has been decoded, and only if something was replaced.
  // Any answer but yes raises, and the repaired text is lost to the caller.
  if (RepairCount != 0 && _Behavior == dbAsk) Ask();
}

bool CyUTF8ToCharErrorHandler::getMustRepair() { return _Behavior == dbAsk || _Behavior == dbDontAsk; }

// --- Decoders ---------------------------------------------------------------

String CyDecoder::Decode(const void* Bytes, Int64 ByteCount) {
  // The first result may be an upper bound, as for UTF-8, so the string is cut to what the second
  // pass really wrote. With N of 0 there must be no second pass, because a room of 0 means
  // counting.
  const Int64 N = Decode(Bytes, ByteCount, nullptr, 0, nullptr);
  if (N <= 0) return String();
  String R(static_cast<size_t>(N), u'\0');
  R.resize(static_cast<size_t>(Decode(Bytes, ByteCount, R.data(), N, nullptr)));
  return R;
}

Ref<IyData> CyDecoder::Decode(const Ref<IyData>& DataEncoded, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  const uint8_t* P = DataEncoded->getP();
  const Int64 Count = DataEncoded->getCount();
  // Both passes get the same handler, yet the user is asked at most once: the UTF-8 decoder
  // returns its bound before it calls the handler.
  const Int64 N = std::max<Int64>(Decode(P, Count, nullptr, 0, ErrorHandler), 0);
  Ref<IyData> Data = New<CyData>(2 * N);
  Ref<IyDataBuilder> Builder = New<CyDataBuilder>(Data);
  // The decoder writes straight into the builder's room, and only then does Skip advance over it.
  // Skip counts bytes, hence two for each unit.
  if (N > 0) Builder->Skip(2 * Decode(P, Count, reinterpret_cast<Char*>(Builder->getBuilderP()), N, ErrorHandler));
  Builder->Trim(0);
  return Data;
}

Ref<IyFIFO> CyDecoder::Decode(const Ref<IyFIFO>& FIFO) {
  Ref<IyFIFO> R = New<CyFIFO>();
  const Int64 N = std::max<Int64>(Decode(FIFO->getReaderP(), FIFO->getReaderCount(), nullptr, 0, nullptr), 0);
  // The room must be claimed before getWriterP is asked for it. The source FIFO is only looked at;
  // its bytes stay unread.
  R->ClaimForWriter(2 * N);
  if (N > 0)
    R->SkipWriter(
        2 * Decode(FIFO->getReaderP(), FIFO->getReaderCount(), reinterpret_cast<Char*>(R->getWriterP()), N, nullptr));
  return R;
}

String CyDecoder::Decode(std::string_view StrA) { return Decode(StrA.data(), static_cast<Int64>(StrA.size())); }

CyNonUTF16Decoder::CyNonUTF16Decoder(Cardinal CodePage, Int64 EncodingMin)
    : CyDecoder(EncodingMin), _CodePage(CodePage), _ConverterName(ICUConverterName(CodePage)) {
  // The converter opened here is thrown away at once. It makes an unsupported code page fail when
  // the decoder is made and not at the first text.
  if (!OpenICUConverter(_ConverterName)) RaiseUnsupportedCodePage(CodePage);
}

Int64 CyNonUTF16Decoder::Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
                                const Ref<IyUTF8ToCharErrorHandler>&) {
  if (ByteCount <= 0) return 0;
  // ICU takes lengths as int32_t, so larger counts must be refused before the casts below.
  if (ByteCount > INT32_MAX) throw QuillException(u"CyNonUTF16Decoder.Decode - ByteCount TOO LARGE %d", {ByteCount});
  if (StrCount > INT32_MAX) throw QuillException(u"CyNonUTF16Decoder.Decode - StrCount TOO LARGE %d", {StrCount});
  // A converter per call: the decoder itself stays stateless and shareable.
  ICUConverter C = OpenICUConverter(_ConverterName);
  if (!C) RaiseUnsupportedCodePage(_CodePage);
  UErrorCode E = U_ZERO_ERROR;
  if (StrCount == 0) {
    // Counting substitutes what it cannot decode and never fails.
    const int32_t N =
        ucnv_toUChars(C.get(), nullptr, 0, static_cast<const char*>(Bytes), static_cast<int32_t>(ByteCount), &E);
    // ICU reports an overflow when it is given no room, but still returns the length needed, so
    // here that error is the normal outcome.
    return E == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(E) ? N : 0;
  }
  // Unlike the counting pass, the conversion stops at the first sequence it cannot decode, so a
  // text that could be counted may still raise here.
  ucnv_setToUCallBack(C.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &E);
  const int32_t N = ucnv_toUChars(C.get(), StrP, static_cast<int32_t>(StrCount), static_cast<const char*>(Bytes),
                                  static_cast<int32_t>(ByteCount), &E);
  // This test must come before U_FAILURE, which is true for an overflow as well and would blame
  // the input for a lack of room.
  if (E == U_BUFFER_OVERFLOW_ERROR) throw QuillException(u"CyNonUTF16Decoder.Decode");
  if (U_FAILURE(E)) RaiseInvalidCharacters(EncodingNameOfCodePage(_CodePage));
  return N;
}

Int64 CyUTF8Decoder::Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
                            const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  Ref<IyUTF8ToCharErrorHandler> Handler = ErrorHandler;
  // Without a handler the decoding is strict: the first invalid sequence raises.
  if (!Handler) Handler = New<CyUTF8ToCharErrorHandler>(dbFail);
  if (ByteCount <= 0) return 0;
  // This is a bound worked out from the byte count alone; the input is not looked at yet, so no
  // error shows up here.
  if (StrCount <= 0) return GetMaxCharCount(ByteCount);
  Int64 Used, Units, Repairs;
  DecodeUTF8Block(Bytes, ByteCount, Used, StrP, StrCount, Units, Handler->getMustRepair(), Repairs);
  if (Used == ByteCount) {
    Handler->Ready(Repairs);
  } else {
    // A stop for want of room is a caller's fault, never the input's: with
    // the counted room every byte fits.
    if (StrCount - Units < 2) {
      // Two units hold any code point. If the rest yields a unit in this fresh room, the bytes
      // were valid and the caller's buffer was too small.
      Char Probe[2];
      Int64 ProbeUsed, ProbeUnits;
      DecodeUTF8Block(static_cast<const uint8_t*>(Bytes) + Used, ByteCount - Used, ProbeUsed, Probe, 2, ProbeUnits);
      if (ProbeUnits > 0) ShouldNeverHappen();
    }
    bool Quit = false;
    // With dbFail this raises. With dbQuit it returns, and the units decoded before the stop are
    // the result.
    Handler->Error(Quit);
  }
  return Units;
}

Int64 CyUTF16LEDecoder::Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
                               const Ref<IyUTF8ToCharErrorHandler>&) {
  return CopyUTF16Units(Bytes, ByteCount, StrP, StrCount, u"CyUTF16LEDecoder.Decode");
}

Int64 CyUTF16BEDecoder::Decode(const void* Bytes, Int64 ByteCount, Char* StrP, Int64 StrCount,
                               const Ref<IyUTF8ToCharErrorHandler>&) {
  // N counts units and SwapByteOrder counts bytes, hence the factor of two below.
  const Int64 N = CopyUTF16Units(Bytes, ByteCount, StrP, StrCount, u"CyUTF16BEDecoder.Decode");
  // With no room nothing was copied and there is nothing to swap.
  if (StrCount > 0) CyUTF16BE::SwapByteOrder(StrP, 2 * N);
  return N;
}

// --- Encoder errors ---------------------------------------------------------

void CyEncoderErrorHandler::Error(Integer Ch, Integer Line, Integer Linepos) {
  // The three lists run in parallel: one index describes one character, so they must grow and be
  // cleared together.
  _OffendingCharList.push_back(Ch);
  _OffendingLineList.push_back(Line);
  _OffendingLineposList.push_back(Linepos);
}

void CyEncoderErrorHandler::ReportErrors() {
  const size_t Count = _OffendingCharList.size();
  if (Count == 0) return;
  String List;
  // Only the first ten characters are spelled out; with eleven or more, ", ..." follows the tenth.
  for (size_t I = 0; I < std::min<size_t>(Count, 10); ++I) {
    if (I > 0) List += u", ";
    const Integer Ch = _OffendingCharList[I];
    // An "é" in the fifth column of the first line reads "é (U+00e9) @ 1:5".
    List += FormatText(u"%s (U+%s) @ %d:%d", {CharText(Ch), LowerHex(static_cast<uint32_t>(Ch), 4),
                                              _OffendingLineList[I], _OffendingLineposList[I]});
  }
  if (Count > 10) List += u", ...";
  // The records are reported once: a later report of the same encoder lists
  // only what it found after this one.
  _OffendingCharList.clear();
  _OffendingLineList.clear();
  _OffendingLineposList.clear();
  const String Name = EncodingNameOfCodePage(_CodePage);
  const StringView Reason =
      Count == 1
          ? StringView(u"Invalid characters were found for encoding \"%s\".\r\nThe offending character is: %s.")
          : StringView(u"Invalid characters were found for encoding \"%s\".\r\nThe offending characters are: %s.");
  throw QuillReasonException(
      Reason, {Name, List},
      u"https://en.wikipedia.org/wiki/Special:Search?search=" + CyRFC2396::Escape(StringView(Name)),
      u"Wikipedia: " + Name);
}

// --- Encoders ---------------------------------------------------------------

AnsiString CyEncoder::Encode(const Char* StrP, Int64 StrCount) {
  // The counting pass can already raise: a code page encoder reports characters without a mapping
  // there, before any output exists.
  const Int64 N = Encode(StrP, StrCount, nullptr, 0);
  AnsiString R(static_cast<size_t>(std::max<Int64>(N, 0)), '\0');
  if (N > 0) R.resize(static_cast<size_t>(Encode(StrP, StrCount, R.data(), N)));
  return R;
}

Ref<IyData> CyEncoder::Encode(const Ref<IyData>& DataDecoded, const AnsiString& BOMBytes) {
  const auto* StrP = reinterpret_cast<const Char*>(DataDecoded->getP());
  // The data holds UTF-16 units of two bytes each; an odd last byte is ignored.
  const Int64 StrCount = DataDecoded->getCount() / 2;
  const Int64 N = std::max<Int64>(Encode(StrP, StrCount, nullptr, 0), 0);
  Ref<IyData> Data = New<CyData>(Int64(BOMBytes.size()) + N);
  Ref<IyDataBuilder> Builder = New<CyDataBuilder>(Data);
  Builder->Write(BOMBytes.data(), Int64(BOMBytes.size()));
  if (N > 0) Builder->Skip(Encode(StrP, StrCount, Builder->getBuilderP(), N));
  Builder->Trim(0);
  return Data;
}

Ref<IyFIFO> CyEncoder::Encode(const Ref<IyFIFO>& FIFO, const AnsiString& BOMBytes) {
  Ref<IyFIFO> R = New<CyFIFO>();
  // The mark goes in first, so that the encoded text follows it. It is written even when the text
  // is empty.
  R->Write(BOMBytes.data(), Int64(BOMBytes.size()));
  const auto* StrP = reinterpret_cast<const Char*>(FIFO->getReaderP());
  const Int64 StrCount = FIFO->getReaderCount() / 2;
  const Int64 N = std::max<Int64>(Encode(StrP, StrCount, nullptr, 0), 0);
  R->ClaimForWriter(N);
  if (N > 0) R->SkipWriter(Encode(StrP, StrCount, R->getWriterP(), N));
  return R;
}

AnsiString CyEncoder::Encode(StringView StrU) { return Encode(StrU.data(), static_cast<Int64>(StrU.size())); }

CyCheckingEncoder::CyCheckingEncoder(Cardinal CodePage, Int64 EncodingMax)
    : CyEncoder(EncodingMax), _CodePage(CodePage), _ErrorHandler(New<CyEncoderErrorHandler>(CodePage)) {}

void CyCheckingEncoder::BeginErrorHandling() {
  // Error handling nests, and _ErrorCount is its depth. Only the outermost begin sets the line
  // back to 1; inside it the line number runs on from call to call.
  if (_ErrorCount == 0) _Line = 1;
  ++_ErrorCount;
}

void CyCheckingEncoder::EndErrorHandling() {
  // The depth drops before the report raises.
  if (--_ErrorCount == 0) _ErrorHandler->ReportErrors();
}

// Searches the text again for the characters to blame, line by line and then character by
// character within a line that fails. The result is an empty string; the findings go to the error
// handler.
String CyCheckingEncoder::ReportErrors(const Char* StrP, Int64 StrCount) {
  BeginErrorHandling();
  Int64 LineStart = 0;
  Int64 I = 0;
  while (I < StrCount) {
    // A line that encodes whole has nothing to report.
    Int64 LineEnd = I;
    while (LineEnd < StrCount && StrP[LineEnd] != u'\r' && StrP[LineEnd] != u'\n') ++LineEnd;
    if (LineEnd > I && !CanEncode(StrP + I, LineEnd - I)) {
      while (I < LineEnd) {
        // A surrogate pair is tested as one character, as either half alone would fail.
        const Int64 N = IsPairAt(StrP, I, LineEnd) ? 2 : 1;
        if (!CanEncode(StrP + I, N)) {
          // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is 0x1F600. A surrogate without a
          // partner is reported as its own value.
          const Integer Ch = N == 2 ? 0x10000 + ((StrP[I] - 0xD800) << 10) + (StrP[I + 1] - 0xDC00) : StrP[I];
          // Columns count UTF-16 units from 1, so a character after a pair at the start of a line
          // stands in column 3.
          _ErrorHandler->Error(Ch, static_cast<Integer>(_Line), static_cast<Integer>(I - LineStart + 1));
        }
        I += N;
      }
    }
    I = LineEnd;
    if (I < StrCount) {
      // CR LF is one line end, and so is a CR or an LF alone. Taking CR LF as two would make the
      // line numbers too high.
      I += (StrP[I] == u'\r' && I + 1 < StrCount && StrP[I + 1] == u'\n') ? 2 : 1;
      ++_Line;
      LineStart = I;
    }
  }
  EndErrorHandling();
  return String();
}

namespace {
// Records whether a conversion had to substitute, then substitutes.
void FromUnicodeFlagging(const void* Context, UConverterFromUnicodeArgs* Args, const UChar* CodeUnits, int32_t Length,
                         UChar32 CodePoint, UConverterCallbackReason Reason, UErrorCode* Err) {
  // ICU also calls back for events such as reset and close, which are no substitutions and must
  // not set the flag.
  if (Reason == UCNV_UNASSIGNED || Reason == UCNV_ILLEGAL || Reason == UCNV_IRREGULAR)
    *static_cast<bool*>(const_cast<void*>(Context)) = true;
  // The substitute callback reads its context as an option string, so it gets null here and not
  // the pointer to the flag.
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, Args, CodeUnits, Length, CodePoint, Reason, Err);
}

// Converts Str with C into Out (room Capacity; nil counts). Answers the
// byte count, -1 when the room was too small; Substituted tells whether a
// character had no exact mapping.
int32_t FromUnicode(UConverter* C, const Char* Str, Int64 StrCount, char* Out, Int64 Capacity, bool& Substituted) {
  Substituted = false;
  UErrorCode E = U_ZERO_ERROR;
  // The converter outlives this call but the flag belongs to the caller, so the callback is set
  // again each time to point to the current flag.
  ucnv_setFromUCallBack(C, FromUnicodeFlagging, &Substituted, nullptr, nullptr, &E);
  const int32_t N = ucnv_fromUChars(C, Out, static_cast<int32_t>(Capacity), Str, static_cast<int32_t>(StrCount), &E);
  // An overflow without a buffer is the normal end of counting, and N is then the size needed.
  if (E == U_BUFFER_OVERFLOW_ERROR) return Out ? -1 : N;
  if (U_FAILURE(E)) return -1;
  return N;
}

}  // namespace

CyNonUTF16Encoder::CyNonUTF16Encoder(Cardinal CodePage, Int64 EncodingMax)
    : CyCheckingEncoder(CodePage, EncodingMax), _ConverterName(ICUConverterName(CodePage)) {
  if (!OpenICUConverter(_ConverterName)) RaiseUnsupportedCodePage(CodePage);
}

Int64 CyNonUTF16Encoder::Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) {
  Int64 R = 0;
  if (StrCount > 0) {
    if (StrCount > INT32_MAX) throw QuillException(u"CyNonUTF16Encoder.Encode - StrCount TOO LARGE %d", {StrCount});
    if (ByteCount > INT32_MAX) throw QuillException(u"CyNonUTF16Encoder.Encode - ByteCount TOO LARGE %d", {ByteCount});
    // The converter is opened at first use and kept for later calls. This gives the encoder state,
    // so two threads must not use one encoder at the same time.
    if (!_Converter) {
      _Converter = OpenICUConverter(_ConverterName);
      if (!_Converter) RaiseUnsupportedCodePage(_CodePage);
    }
    const bool Counting = !Bytes || ByteCount <= 0;
    bool Substituted;
    const int32_t N = FromUnicode(_Converter.get(), StrP, StrCount, Counting ? nullptr : static_cast<char*>(Bytes),
                                  Counting ? 0 : ByteCount, Substituted);
    if (N < 0) throw QuillException(u"CyNonUTF16Encoder.Encode");
    // Raises unless an outer error handling is open. In that case the errors wait for its end, and
    // the bytes with substitutes count as the result for now.
    if (Substituted) ReportErrors(StrP, StrCount);
    R = N;
  }
  // Each call moves the line on by one, which matters while an outer error handling is open and
  // the lines are passed one at a time.
  ++_Line;
  return R;
}

bool CyNonUTF16Encoder::CanEncode(const Char* P, Int64 Count) {
  if (!_Converter) _Converter = OpenICUConverter(_ConverterName);
  bool Substituted;
  // A dry run without a buffer: the text can be encoded if ICU succeeds and nothing had to be
  // substituted.
  return FromUnicode(_Converter.get(), P, Count, nullptr, 0, Substituted) >= 0 && !Substituted;
}

Int64 CyUTF8Encoder::Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) {
  Int64 R = 0;
  if (StrCount > 0) {
    if (!Bytes || ByteCount <= 0) {
      R = UTF16ToUTF8Count(StrP, StrCount);
    } else {
      R = UTF16ToUTF8(StrP, StrCount, Bytes, ByteCount);
      // No bytes from a text that is not empty means failure. CanEncode tells the causes apart: if
      // the surrogates are all paired, the room was too small; otherwise the unpaired ones are
      // reported.
      if (R == 0) {
        if (CanEncode(StrP, StrCount)) throw QuillException(u"CyUTF8Encoder.Encode");
        ReportErrors(StrP, StrCount);
      }
    }
  }
  ++_Line;
  return R;
}

bool CyUTF8Encoder::CanEncode(const Char* P, Int64 Count) {
  for (Int64 I = 0; I < Count; ++I) {
    // Stepping over the low half here means that a low surrogate met by the next test has no
    // partner.
    if (IsPairAt(P, I, Count)) ++I;
    else if (IsHigh(P[I]) || IsLow(P[I])) return false;
  }
  return true;
}

Int64 CyUTF16LEEncoder::Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) {
  if (StrCount <= 0) return 0;
  if (Bytes && ByteCount > 0) {
    // The room is checked before copying, so a buffer that is too small is left untouched.
    // Unpaired surrogates are copied as they are, without a report.
    if (ByteCount < 2 * StrCount) throw QuillException(u"CyUTF16LEEncoder.Encode");
    std::memcpy(Bytes, StrP, static_cast<size_t>(2 * StrCount));
  }
  return 2 * StrCount;
}

Int64 CyUTF16BEEncoder::Encode(const Char* StrP, Int64 StrCount, void* Bytes, Int64 ByteCount) {
  if (StrCount <= 0) return 0;
  if (Bytes && ByteCount > 0) {
    if (ByteCount < 2 * StrCount) throw QuillException(u"CyUTF16BEEncoder.Encode");
    std::memcpy(Bytes, StrP, static_cast<size_t>(2 * StrCount));
    // The units were copied low byte first. Swapping turns AC 20, the euro sign, into 20 AC.
    CyUTF16BE::SwapByteOrder(Bytes, 2 * StrCount);
  }
  return 2 * StrCount;
}

// --- Helpers ----------------------------------------------------------------

void CyUTF16BE::SwapByteOrder(void* P, Int64 Count) {
  auto* B = static_cast<uint8_t*>(P);
  // Count is in bytes; an odd last byte stays where it is.
  for (Int64 I = 0; I + 1 < Count; I += 2) std::swap(B[I], B[I + 1]);
}

String ANSIToChar(std::string_view Bytes) {
  // The decoder is made at the first call and deliberately not deleted, so that it can still be
  // used while other static objects are destroyed at exit.
  static const Ref<IyDecoder>* Decoder = new Ref<IyDecoder>(Encodings()->CreateDecoder(CodePageANSI));
  return (*Decoder)->Decode(Bytes);
}

String UTF8ToChar(std::string_view Bytes) {
  static const Ref<IyDecoder>* Decoder = new Ref<IyDecoder>(UTF8Encoding()->CreateDecoder());
  return (*Decoder)->Decode(Bytes);
}

// Each call gets a new encoder, because an encoder carries a line number and error records from
// one call to the next.
AnsiString CharToUTF8(StringView Text) { return New<CyUTF8Encoder>()->Encode(Text); }

String NewlineMacText() { return u"Mac (CR)"; }
String NewlineUnixText() { return u"Unix (LF)"; }
String NewlineWindowsText() { return u"Windows (CR+LF)"; }
