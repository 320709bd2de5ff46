// The input of the JSON scanner: UTF-16 text in one contiguous block that
// ends with a U+0000 character. The scanner tests for that character, not
// for a length.
#pragma once

#include "System/Object_y.h"
#include "Text/Codecs_y.h"
#include "Text/Encodings_y.h"
#include "Text/Streams_y.h"

struct IyJSONMemory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6F1D7C3A-2B85-4E0F-9A61-5C3E8B7D2F14}");
  // The first character of the block.
  virtual const Char* getData() = 0;
  // CyJSONMemory: bytes including the final U+0000; CyJSONMemoryEx:
  // characters as given.
  virtual Int64 getDataCount() = 0;
  // The final U+0000 that ends the text. A U+0000 before it is a character
  // of the text, which the scanner refuses, not its end.
  virtual const Char* getEnd() = 0;
  // A text read piece by piece: replaces the block by the next piece (the
  // pointers into the old one are gone) and answers true; false when the
  // text was whole or this was its last piece. Every piece but the last
  // ends just after a line feed, so no token but whitespace is cut.
  virtual bool NextPiece() = 0;
};
Y_REGISTER_INTERFACE(IyJSONMemory);

// Owns its block: the decoded or copied text followed by one U+0000. A
// byte-order mark is not removed here: callers open their streams with the
// mark skipped.
class CyJSONMemory : public CyObject, public virtual IyJSONMemory {
 public:
  // Decodes the whole stream with the encoding; UTF-8 errors go to the
  // handler (nil: the decoder's default), decoding failures pass out.
  CyJSONMemory(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
               const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  explicit CyJSONMemory(StringView JSON);
  CyJSONMemory(const Char* JSON, Integer Count);
  ~CyJSONMemory() override;
  const Char* getData() override { return _Data; }
  Int64 getDataCount() override { return _DataCount; }
  const Char* getEnd() override { return _Data + (_DataCount / Int64(sizeof(Char)) - 1); }
  bool NextPiece() override { return false; }

 private:
  void Take(const Char* P, Int64 Count);
  // Room for Room units and the final U+0000, keeping what is there.
  void Grow(Int64 Room);
  void DecodeUTF8Stream(const Ref<IyDecoder>& Decoder, IyInputStream* Stream,
                        const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
  Char* _Data = nullptr;
  Int64 _DataCount = 0;
  Int64 _Room = 0;
};

// A text for one pass that keeps nothing of it (the well-formedness
// check, the Outline's records, which copy what they show): a UTF-8 text
// whose undecodable bytes are not to be repaired is decoded piece by
// piece, each piece up to the last line feed of about 1 MiB of bytes
// (longer when a line is longer), so the pass holds a few MB whatever the
// text's size; from a stream that hands over its text's units (an open
// document's, IyUnitsInputStream) the units are taken as they are, about
// 128 Ki units a piece; any other text whole, as CyJSONMemory. Decoding
// failures pass out of the call that meets them.
Ref<IyJSONMemory> NewJSONMemoryInPieces(const Ref<IyEncoding>& Encoding, const Ref<IyInputStream>& InputStream,
                                        const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler);
