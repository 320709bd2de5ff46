// Output streams that take UTF-16LE text (two bytes a unit) and hand it to a
// target stream in any encoding of the table, optionally after a byte-order
// mark.
//
// UTF-16LE passes straight through. UTF-16BE and the code pages (UTF-8
// included) collect the whole text and encode it in one piece at Finish, so
// that unencodable characters are reported together, with lines and columns
// counted across the text from 1, before any of the text is written. Until
// Finish the target holds at most the byte-order mark. Each stream is used by
// one thread.
//
// The UTF-16BE and code-page encoder streams collect in a CyFIFO and encode the
// whole text at Finish, so errors carry lines counted across the text.
#pragma once

#include "System/FIFO_y.h"
#include "Text/Streams_y.h"

// Writes the mark at once when BOM is true and the code page is 1200
// (FF FE), 1201 (FE FF) or 65001 (EF BB BF), never for another code page;
// then writes through a CyOutputStreamEncoder.
class CyCodePageOutputStream : public CyOutputStream, public virtual IyFinishable {
 public:
  CyCodePageOutputStream(bool BOM, Cardinal CodePage, const Ref<IyOutputStream>& OutputStream);
  void Write(const void* P, Int64 Count) override { _OutputStream->Write(P, Count); }
  void Finish() override { FinishIfFinishable(_OutputStream); }

 private:
  Ref<IyOutputStream> _OutputStream;
};

// Selects the encoder stream by code page: 1200 UTF-16LE, 1201 UTF-16BE,
// any other a code-page encoder (65001 included). A code page that is not
// in the table, or that no converter serves, raises at Finish ("Unsupported
// code page: %d."), and nothing of the text is written.
class CyOutputStreamEncoder : public CyObject, public virtual IyOutputStream, public virtual IyFinishable {
 public:
  CyOutputStreamEncoder(Cardinal CodePage, const Ref<IyOutputStream>& OutputStream);
  void Write(const void* P, Int64 Count) override { _OutputStream->Write(P, Count); }
  void Finish() override { FinishIfFinishable(_OutputStream); }

 private:
  Ref<IyOutputStream> _OutputStream;
};

class CyUTF16LEOutputStreamEncoder : public CyOutputStream {
 public:
  explicit CyUTF16LEOutputStreamEncoder(const Ref<IyOutputStream>& OutputStream) : _OutputStream(OutputStream) {}
  void Write(const void* P, Int64 Count) override { _OutputStream->Write(P, Count); }

 private:
  Ref<IyOutputStream> _OutputStream;
};

// Shared part of the collecting encoder streams.
class CyCollectingEncoderStream : public CyOutputStream, public virtual IyFinishable {
 public:
  explicit CyCollectingEncoderStream(const Ref<IyOutputStream>& OutputStream);
  void Write(const void* P, Int64 Count) override;
  void Finish() override;

 protected:
  // Encodes the collected UTF-16LE bytes and writes them to the target.
  virtual void Deliver() = 0;
  // The UTF-16LE bytes written so far.
  Ref<IyFIFO> _DecodedFIFO;
  Ref<IyOutputStream> _OutputStream;

 private:
  bool _Finished = false;
};

class CyUTF16BEOutputStreamEncoder : public CyCollectingEncoderStream {
 public:
  using CyCollectingEncoderStream::CyCollectingEncoderStream;

 protected:
  void Deliver() override;
};

class CyNonUTF16OutputStreamEncoder : public CyCollectingEncoderStream {
 public:
  CyNonUTF16OutputStreamEncoder(Cardinal CodePage, const Ref<IyOutputStream>& OutputStream)
      : CyCollectingEncoderStream(OutputStream), _CodePage(CodePage) {}

 protected:
  void Deliver() override;

 private:
  Cardinal _CodePage;
};
