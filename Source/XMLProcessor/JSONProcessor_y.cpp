/*
 * Runs the JSON parser over a document with a listener that ignores its events, and turns the
 * outcome into true or a list with one error message. When decoding fails with an
 * invalid-character exception, a UTF-8 document is opened again and its raw bytes are searched for
 * the place. The byte search counts lines and columns as the scanner does, so both kinds of
 * message use the same coordinates.
 */
#include "XMLProcessor/JSONProcessor_y.h"

#include "System/CaseTables_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLProcessor/JSONParser_y.h"

namespace {

// The length of the well-formed UTF-8 sequence at P (at most N bytes), 0
// when it is not well-formed.
size_t UTF8SequenceLength(const unsigned char* P, size_t N) {
  // N must be at least 1, because the lead byte is read before any length test.
  const unsigned char B = P[0];
  if (B < 0x80) return 1;
  size_t Len;
  // Some lead bytes narrow the range of the second byte, which rules out overlong forms,
  // surrogates and values above U+10FFFF. ED A0 80, for instance, would be U+D800; A0 exceeds the
  // limit 9F, so the result is 0.
  unsigned char Lo = 0x80, Hi = 0xBF;
  if (B >= 0xC2 && B <= 0xDF) Len = 2;
  else if (B == 0xE0) Len = 3, Lo = 0xA0;
  else if (B == 0xED) Len = 3, Hi = 0x9F;
  else if (B >= 0xE1 && B <= 0xEF) Len = 3;
  else if (B == 0xF0) Len = 4, Lo = 0x90;
  else if (B == 0xF4) Len = 4, Hi = 0x8F;
  else if (B >= 0xF1 && B <= 0xF3) Len = 4;
  else return 0;
  // A sequence cut off by the end of the data counts as malformed; this test also keeps the reads
  // below within N bytes.
  if (N < Len) return 0;
  if (P[1] < Lo || P[1] > Hi) return 0;
  for (size_t I = 2; I < Len; ++I)
    if (P[I] < 0x80 || P[I] > 0xBF) return 0;
  return Len;
}

AnsiString ReadAll(const Ref<IyInputStream>& S) {
  AnsiString Bytes;
  char Buffer[65536];
  // Appending by length keeps zero bytes; a result of zero or less ends the loop.
  for (Int64 N; (N = S->Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, size_t(N));
  return Bytes;
}

}  // namespace

bool FindInvalidUTF8(std::string_view Bytes, Integer& Line, Integer& Linepos) {
  const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
  const size_t N = Bytes.size();
  Line = 1;
  Int64 Column = 1;
  for (size_t I = 0; I < N;) {
    const size_t Len = UTF8SequenceLength(P + I, N - I);
    if (Len == 0) {
      Linepos = Integer(Column);
      return true;
    }
    // In a CR LF pair the CR changes neither line nor column and the LF makes the break; a lone CR
    // makes one itself.
    if (P[I] == '\n' || (P[I] == '\r' && !(I + 1 < N && P[I + 1] == '\n'))) {
      ++Line;
      Column = 1;
    } else if (P[I] != '\r') {
      // Four-byte sequences become a surrogate pair in UTF-16, hence two columns.
      Column += Len == 4 ? 2 : 1;
    }
    I += Len;
  }
  return false;
}

CyJSONProcessor::CyJSONProcessor() : _ProcessorInfo(New<CyProcessorInfo>(u"JSON Processor", u"JSON Processor")) {}

bool CyJSONProcessor::ValidateJSONDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  // URL and Encoding live outside the try block so that the handlers can use whatever was set
  // before the failure; Encoding may still be null there.
  String URL;
  Ref<IyEncoding> Encoding;
  auto Fatal = [&](StringView Reason, StringView ReasonID, Integer Line, Integer Linepos) {
    XMLErrs = New<CyXMLErrs>(
        std::vector<Ref<IyXMLErr>>{New<CyXMLErr>(_ProcessorInfo, New<CyXMLLocation>(URL, Line, Linepos, -1, -1, -1),
                                                 Reason, ReasonDoc, ReasonID, nullptr, errFatal)});
    return false;
  };
  try {
    Ref<IyFiletype> Filetype = XMLInputData->getFiletype();
    URL = Filetype->getURL()->getToStr();
    Encoding = Filetype->getEncoding();
    // The check keeps nothing of the text: a UTF-8 text is read piece by
    // piece.
    Ref<IyJSONMemory> Memory = NewJSONMemoryInPieces(Encoding, XMLInputData->OpenRewindableInputStreamAndSkipBOM(),
                                                     New<CyUTF8ToCharErrorHandler>(dbFail));
    Ref<IyJSONParser> Parser = New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONParserListenerNIL>());
    Integer Line, Linepos;
    String Reason;
    if (Parser->Parse(Line, Linepos, Reason)) return true;
    XMLErrs = New<CyXMLErrs>(
        std::vector<Ref<IyXMLErr>>{New<CyXMLErr>(_ProcessorInfo, New<CyXMLLocation>(URL, Line, Linepos, -1, -1, -1),
                                                 Reason, ReasonDoc, u"UnspecifiedError", nullptr, errError)});
    return false;
  } catch (const QuillInvalidCharInStreamException& E) {
    Integer Line = -1, Linepos = -1;
    // Locate the first undecodable sequence of a UTF-8 document; a failure
    // while doing so leaves the message without position.
    try {
      if (Encoding && Encoding == UTF8Encoding()) {
        const AnsiString Bytes = ReadAll(XMLInputData->OpenRewindableInputStreamAndSkipBOM());
        // Without a find, Line holds the last line reached, so both values are reset to mean no
        // position.
        if (!FindInvalidUTF8(Bytes, Line, Linepos)) Line = Linepos = -1;
      }
    } catch (const std::exception&) {
      Line = Linepos = -1;
    }
    return Fatal(E.Message(), u"InvalidCharInStream", Line, Linepos);
  } catch (const Exception& E) {
    return Fatal(E.Message(), u"Exception", -1, -1);
  }
}

bool CyJSONProcessor::CanValidateJSONDocument(const Ref<IyFiletype>& Filetype) {
  String Ext = Filetype->getURL()->getFileExt();
  // Ext is a local copy, so lowering it turns ".JSON" into ".json" without changing the file type.
  for (Char& C : Ext) C = CaseLower(C);
  return Ext == u".json" || Ext == u".json5" || Ext == u".sublime_session" || Ext == u".sublime-theme";
}

Ref<IyJSONProcessor> JSONProcessorInstance() {
  static const Ref<IyJSONProcessor> Instance = New<CyJSONProcessor>();
  return Instance;
}
