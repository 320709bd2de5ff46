// Deflating and inflating whole blocks through zlib's one-call functions.
#include "Platform/Zip/DeflateBlock.h"

#include <zlib.h>

#include "System/Exceptions_y.h"
#include "System/Terminator_y.h"

std::vector<unsigned char> DeflateBlock(const void* Bytes, size_t Count) {
  uLongf Size = compressBound(uLong(Count));
  std::vector<unsigned char> Packed(Size);
  const int Result = compress2(Packed.data(), &Size, static_cast<const Bytef*>(Bytes), uLong(Count), Z_BEST_SPEED);
  // With the bound's room only a failed allocation fails.
  if (Result != Z_OK) CyTerminator::OutOfMemory();
  Packed.resize(Size);
  Packed.shrink_to_fit();
  return Packed;
}

void InflateBlock(const std::vector<unsigned char>& Packed, void* Out, size_t Count) {
  uLongf Size = uLongf(Count);
  const int Result = uncompress(static_cast<Bytef*>(Out), &Size, Packed.data(), uLong(Packed.size()));
  if (Result == Z_MEM_ERROR) CyTerminator::OutOfMemory();
  if (Result != Z_OK || Size != Count) throw QuillException(u"A deflated block of memory is damaged.");
}
