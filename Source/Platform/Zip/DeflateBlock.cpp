// Deflating and inflating whole blocks through zlib, one stream of each
// kind per thread, reset for each block: the streams' own memory (about
// 260 KiB to deflate) is taken once rather than for every block, and the
// deflated bytes are written into the thread's scratch before their exact
// copy is made, so that a long run of blocks leaves no freed buffers of
// varied sizes between the blocks it keeps.
#include "Platform/Zip/DeflateBlock.h"

#include <zlib.h>

#include <cstring>

#include "System/Exceptions_y.h"
#include "System/Terminator_y.h"

namespace {

// Scratch kept by a thread between blocks: enough for the blocks its
// callers make (64 KiB), not for the odd long one.
constexpr size_t KeptScratch = size_t(1) << 20;

struct TyDeflater {
  z_stream Stream{};
  bool Ready = false;
  std::vector<unsigned char> Scratch;
  TyDeflater() = default;
  TyDeflater(const TyDeflater&) = delete;
  TyDeflater& operator=(const TyDeflater&) = delete;
  ~TyDeflater() {
    if (Ready) deflateEnd(&Stream);
  }
};

struct TyInflater {
  z_stream Stream{};
  bool Ready = false;
  TyInflater() = default;
  TyInflater(const TyInflater&) = delete;
  TyInflater& operator=(const TyInflater&) = delete;
  ~TyInflater() {
    if (Ready) inflateEnd(&Stream);
  }
};

thread_local TyDeflater Deflater;
thread_local TyInflater Inflater;

}  // namespace

std::vector<unsigned char> DeflateBlock(const void* Bytes, size_t Count) {
  TyDeflater& D = Deflater;
  if (!D.Ready) {
    // The fastest level, zlib's format, as compress2 writes it.
    if (deflateInit(&D.Stream, Z_BEST_SPEED) != Z_OK) CyTerminator::OutOfMemory();
    D.Ready = true;
  } else if (deflateReset(&D.Stream) != Z_OK) {
    CyTerminator::OutOfMemory();
  }
  const size_t Bound = deflateBound(&D.Stream, uLong(Count));
  std::vector<unsigned char> Own;
  std::vector<unsigned char>& Out = Bound <= KeptScratch ? D.Scratch : Own;
  if (Out.size() < Bound) Out.resize(Bound);
  D.Stream.next_in = static_cast<Bytef*>(const_cast<void*>(Bytes));
  D.Stream.avail_in = uInt(Count);
  D.Stream.next_out = Out.data();
  D.Stream.avail_out = uInt(Bound);
  // With the bound's room the block deflates in one call.
  if (deflate(&D.Stream, Z_FINISH) != Z_STREAM_END) CyTerminator::OutOfMemory();
  return std::vector<unsigned char>(Out.data(), Out.data() + D.Stream.total_out);
}

void InflateBlock(const std::vector<unsigned char>& Packed, void* Out, size_t Count) {
  TyInflater& I = Inflater;
  int Result = Z_OK;
  if (!I.Ready) {
    Result = inflateInit(&I.Stream);
    I.Ready = Result == Z_OK;
  } else {
    Result = inflateReset(&I.Stream);
  }
  if (Result == Z_MEM_ERROR) CyTerminator::OutOfMemory();
  if (Result == Z_OK) {
    I.Stream.next_in = const_cast<Bytef*>(Packed.data());
    I.Stream.avail_in = uInt(Packed.size());
    // An empty block may come without room: zlib wants a place to write.
    unsigned char None = 0;
    I.Stream.next_out = Out ? static_cast<Bytef*>(Out) : &None;
    I.Stream.avail_out = uInt(Count);
    // All the room at once: zlib writes straight into Out, without a
    // window of its own.
    Result = inflate(&I.Stream, Z_FINISH);
    if (Result == Z_MEM_ERROR) CyTerminator::OutOfMemory();
  }
  if (Result != Z_STREAM_END || I.Stream.total_out != Count)
    throw QuillException(u"A deflated block of memory is damaged.");
}
