// Memory kept deflated a block at a time (zlib): a block of bytes is
// deflated whole and inflated whole, for texts that are kept a long time
// and seldom read back.
#pragma once

#include <cstddef>
#include <vector>

// The Count bytes at Bytes deflated at the fastest level.
std::vector<unsigned char> DeflateBlock(const void* Bytes, size_t Count);
// Inflates a block that DeflateBlock made of Count bytes into Out, which
// takes them. Raises QuillException when it does not inflate to exactly
// Count bytes (a damaged block).
void InflateBlock(const std::vector<unsigned char>& Packed, void* Out, size_t Count);
