#include "Text/EncodingStreams_y.h"

#include "System/Exceptions_y.h"
#include "Text/Encodings_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertWriteUnfinished = 29;

CyCodePageOutputStream::CyCodePageOutputStream(bool BOM, Cardinal CodePage, const Ref<IyOutputStream>& OutputStream) {
  if (BOM && (CodePage == CodePageUTF16LE || CodePage == CodePageUTF16BE || CodePage == CodePageUTF8)) {
    const AnsiString Mark = CodePage == CodePageUTF16LE   ? "\xFF\xFE"
                            : CodePage == CodePageUTF16BE ? "\xFE\xFF"
                                                          : "\xEF\xBB\xBF";
    OutputStream->Write(Mark.data(), static_cast<Int64>(Mark.size()));
  }
  _OutputStream = New<CyOutputStreamEncoder>(CodePage, OutputStream);
}

CyOutputStreamEncoder::CyOutputStreamEncoder(Cardinal CodePage, const Ref<IyOutputStream>& OutputStream) {
  if (CodePage == CodePageUTF16LE) _OutputStream = New<CyUTF16LEOutputStreamEncoder>(OutputStream);
  else if (CodePage == CodePageUTF16BE) _OutputStream = New<CyUTF16BEOutputStreamEncoder>(OutputStream);
  else _OutputStream = New<CyNonUTF16OutputStreamEncoder>(CodePage, OutputStream);
}

CyCollectingEncoderStream::CyCollectingEncoderStream(const Ref<IyOutputStream>& OutputStream)
    : _DecodedFIFO(New<CyFIFO>()), _OutputStream(OutputStream) {}

void CyCollectingEncoderStream::Write(const void* P, Int64 Count) {
  yAssert(!_Finished, u"Source\\Text\\EncodingStreams_y", AssertWriteUnfinished);
  if (Count > 0) _DecodedFIFO->Write(P, Count);
}

void CyCollectingEncoderStream::Finish() {
  if (_Finished) return;
  _Finished = true;
  Deliver();
  _DecodedFIFO = New<CyFIFO>();
}

void CyUTF16BEOutputStreamEncoder::Deliver() {
  CyUTF16BE::SwapByteOrder(_DecodedFIFO->getReaderP(), _DecodedFIFO->getReaderCount());
  if (_DecodedFIFO->getReaderCount() > 0) _DecodedFIFO->Read(_OutputStream);
}

void CyNonUTF16OutputStreamEncoder::Deliver() {
  Ref<IyEncoder> Encoder = Encodings()->CreateEncoder(_CodePage);
  // Counting and filling over the whole text: every unencodable character
  // is reported with its line and column before anything is written.
  Ref<IyFIFO> Encoded = Encoder->Encode(_DecodedFIFO, AnsiString());
  if (Encoded->getReaderCount() > 0) Encoded->Read(_OutputStream);
}

// The text writer over a code-page stream.
CyTextOutputStream::CyTextOutputStream(const Ref<IyOutputStream>& OutputStream, bool BOM, Cardinal CodePage,
                                       StringView NL)
    : _NL(NL),
      _OutputStream(New<CyCodePageOutputStream>(BOM, CodePage, OutputStream)),
      _Tab(u"    "),
      _OwnsOutputStream(true) {}
