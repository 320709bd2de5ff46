// Conversions between UTF-16 texts and UTF-8 bytes: the block routines that
// every UTF-8 codec of the system runs on, and the boundary helpers for file
// names, libraries and messages. None keeps state: all are safe on any
// thread.
//
// DecodeUTF8Block chooses one of three loops at its first call with
// __builtin_cpu_supports (the build has no -march flags): AVX2, SSSE3 or the
// portable loop. The vector loops (Utf8DecodeKernel_y.inc, compiled once per
// instruction set under a target pragma) take sixteen bytes a step (AVX2
// thirty-two, and sixty-four through a run of ASCII): ASCII widens
// directly; one- to three-byte characters are
// decoded in 16-bit lanes and packed through a shuffle table, a character open
// at a block's end carried into the next block. Anything else (a four-byte
// form, damage) goes through the one-character decoder from the carried
// character's start, so results and repairs are those of the portable loop.
// UTF8DecodeLoops::Current forces a loop for tests and benchmarks;
// Tests/Text/UTF8BlockTest.cpp checks every loop against a decoder written
// from the table of well-formed byte sequences.
#pragma once

#include <string>
#include <string_view>

#include "System/Types_y.h"

// Decodes the UTF-8 bytes Src[0 .. SrcCount) into the UTF-16 units
// Dst[0 .. DstCount) while bytes and room remain. SrcUsed, DstUsed and
// RepairCount are set to the bytes consumed, the units stored and the
// sequences replaced.
//
// A byte below 0x80 gives one unit; a two-byte (C0-DF), three-byte (E0-EF)
// or four-byte (F0-F7) form with its continuation bytes (80-BF) gives one
// unit, or a surrogate pair for a value from U+10000 to U+10FFFF. A form that
// is overlong, encodes a surrogate or lies above U+10FFFF is undecodable, as
// is a byte that starts no form (an invalid byte, a broken sequence, or one
// cut off by the end of the block).
//
// Without Repair the routine stops at the first undecodable sequence, its
// position left at the sequence's first byte. With Repair every undecodable
// sequence is replaced byte by byte: each byte that does not start a form
// gives U+FFFD, adds one to RepairCount and is passed over, and decoding goes
// on with the next byte, so nothing after a damaged spot is lost. Either way
// it stops without consuming a four-byte form when only one unit of room is
// left.
void DecodeUTF8Block(const void* Src, Int64 SrcCount, Int64& SrcUsed, Char* Dst, Int64 DstCount, Int64& DstUsed,
                     bool Repair, Int64& RepairCount);
// The same without repair.
void DecodeUTF8Block(const void* Src, Int64 SrcCount, Int64& SrcUsed, Char* Dst, Int64 DstCount, Int64& DstUsed);

// DecodeUTF8Block decodes sixteen bytes at a time with SSSE3 or AVX2 where
// the processor has them (checked on the first call). The loops give the
// same results; Current picks one so that tests and benchmarks can cover
// each on one machine (Best unless set; not for use while decoding runs on
// other threads).
enum class TyDecodeLoopKind { Best, SSSE3, Plain };
namespace UTF8DecodeLoops {
extern TyDecodeLoopKind Current;
}

// The number of UTF-8 bytes of the units Str[0 .. StrCount), a surrogate pair
// giving four bytes and a lone surrogate three (as U+FFFD). Never fails.
Int64 UTF16ToUTF8Count(const Char* Str, Int64 StrCount);

// UTF16ToUTF8 and CharToUTF8Lenient encode through one of three loops,
// chosen at the first call as DecodeUTF8Block's: AVX2, SSSE3 or the portable
// loop. The vector loops (Utf8EncodeKernel_y.inc) take eight units a step
// (AVX2 thirty-two through a run of ASCII), encode one- to three-byte
// characters in vector lanes and pack them through shuffle tables; a block
// with a surrogate goes one character at a time. The loops give the same
// bytes and fail at the same units; Current picks one so that tests and
// benchmarks can cover each on one machine (Best unless set; not for use
// while encoding runs on other threads).
enum class TyEncodeLoopKind { Best, SSSE3, Plain };
namespace UTF8EncodeLoops {
extern TyEncodeLoopKind Current;
}

// Encodes the units Str[0 .. StrCount) as UTF-8 into Bytes[0 .. ByteCount).
// Strict: a lone surrogate fails. Answers the number of bytes written, or 0
// when a unit cannot be encoded or the bytes do not fit; UTF16ToUTF8Count
// gives the room needed. A surrogate pair is always converted as one
// character.
Int64 UTF16ToUTF8(const Char* Str, Int64 StrCount, void* Bytes, Int64 ByteCount);

// The boundary helpers of the base units (file names, libraries, messages),
// which run below the encodings table. The system's own UTF-8 conversions,
// UTF8ToChar and CharToUTF8, go through the shared codecs
// (Text/Codecs_y.h) and raise their errors.
//
// The UTF-8 encoding of Text. A lone surrogate becomes U+FFFD: a text always
// encodes.
std::string CharToUTF8Lenient(StringView Text);

// The text of the UTF-8 bytes. Malformed input (an invalid or truncated
// sequence, an overlong form, an encoded surrogate, a value above U+10FFFF)
// raises EConvertError "Invalid UTF-8 at byte %d." with the 1-based offset.
String UTF8ToCharStrict(std::string_view Bytes);

// As UTF8ToCharStrict, but every malformed sequence becomes U+FFFD byte by
// byte.
String UTF8ToCharLenient(std::string_view Bytes);

// Plain ASCII literals and other 8-bit texts widened code unit by code unit.
String Latin1ToChar(std::string_view Bytes);
