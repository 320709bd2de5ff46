#include "Markup/EditorRewindableInputStream_y.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "System/Data_y.h"
#include "System/RunnerTracer30_y.h"
#include "System/XYZ30_y.h"
#include "XML/Filetype_y.h"

void EditorEncoding(const Ref<IxMarkupDocument>& Editor, Ref<IyEncoding>& Encoding, AnsiString& BOMBytes) {
  const Ref<IyFiletype> Filetype = Editor->getFiletype();
  Encoding = Filetype && Filetype->getEncoding() ? Filetype->getEncoding() : UTF8Encoding();
  BOMBytes = Filetype && Filetype->getBOM() ? Encoding->getBOMBytes() : AnsiString();
}

namespace {

// The UTF-16 units of lines FirstLine .. LastLine with their newlines.
Int64 LinesUTF16Count(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine, StringView NL) {
  const Int64 Count = TextItems->getCount();
  Int64 Chars = 0;
  for (Integer L = FirstLine; L <= LastLine; ++L)
    Chars += TextItems->getItems(L)->TextUTF16.Count + (L < Count ? Int64(NL.size()) : 0);
  return Chars;
}

void CopyLinesUTF16(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine, StringView NL, Char* W) {
  const Int64 Count = TextItems->getCount();
  for (Integer L = FirstLine; L <= LastLine; ++L) {
    const TyTextUTF16& T = TextItems->getItems(L)->TextUTF16;
    if (T.Count > 0) std::memcpy(W, T.P, 2 * static_cast<size_t>(T.Count));
    W += T.Count;
    if (L < Count) {
      std::memcpy(W, NL.data(), 2 * NL.size());
      W += NL.size();
    }
  }
}

}  // namespace

Ref<IyData> EditorLinesUTF16(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine, StringView NL) {
  Ref<IyData> Data = New<CyData>(2 * LinesUTF16Count(TextItems, FirstLine, LastLine, NL));
  CopyLinesUTF16(TextItems, FirstLine, LastLine, NL, reinterpret_cast<Char*>(Data->getP()));
  return Data;
}

TyEditorTextCopy CopyEditorText(const Ref<IxMarkupDocument>& Editor) {
  TyEditorTextCopy Copy;
  EditorEncoding(Editor, Copy.Encoding, Copy.BOMBytes);
  const Ref<IxTextItems> Items = Editor->getTextList()->getTextItems();
  Copy.Text = EditorLinesUTF16(Items, 1, static_cast<Integer>(Items->getCount()), Editor->getNL());
  return Copy;
}

CyEditorRewindableInputStream__MAIN_THREAD__::CyEditorRewindableInputStream__MAIN_THREAD__(
    const Ref<IxMarkupDocument>& Editor)
    : CyEditorRewindableInputStream__MAIN_THREAD__(CopyEditorText(Editor)) {}

CyEditorRewindableInputStream__MAIN_THREAD__::CyEditorRewindableInputStream__MAIN_THREAD__(
    const TyEditorTextCopy& Copy) {
  _DataEncoded = Copy.Encoding->CreateEncoder()->Encode(Copy.Text, Copy.BOMBytes);
  _DataEncodedRewindableInputStream = New<CyMemoryInputStream>(_DataEncoded->getP(), _DataEncoded->getCount());
}

CyEditorRewindableInputStream__THREAD_SAFE__::CyEditorRewindableInputStream__THREAD_SAFE__(
    const Ref<IxMarkupDocument>& Editor)
    : _Editor(Editor.get()),
      _Lock(Editor->getLock()),
      _NL(Editor->getNL()),
      _TextItems(Editor->getTextList()->getTextItems()),
      _UniqueCurrentID(Editor->getUniqueCurrentID()) {
  Ref<IyEncoding> Encoding;
  EditorEncoding(Editor, Encoding, _BOMBytes);
  _Encoder = Encoding->CreateEncoder();
  _UTF8 = Encoding->getCodePage() == CodePageUTF8;
  Rewind();
}

CyEditorRewindableInputStream__THREAD_SAFE__::CyEditorRewindableInputStream__THREAD_SAFE__(
    const Ref<IxMarkupDocument>& Editor, Int64 UniqueCurrentID, std::function<void()> Busy)
    : CyEditorRewindableInputStream__THREAD_SAFE__(Editor) {
  _UniqueCurrentID = UniqueCurrentID;
  _Busy = std::move(Busy);
}

namespace {

// The most UTF-8 bytes one UTF-16 unit takes (a pair takes four for two).
constexpr Int64 UTF8BytesPerUnit = 3;

// Where the run of ASCII units from I on ends, sixteen units at a time (a
// run's last fewer than sixteen units and the first non-ASCII unit are left
// to the caller); with Out, the run is written there narrowed, one byte a
// unit. Text is mostly ASCII.
Int64 ASCIIRunEnd(const Char* P, Int64 I, Int64 Count, uint8_t* Out = nullptr) {
#if defined(__SSE2__)
  const __m128i High = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; Count - I >= 16; I += 16) {
    const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I));
    const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I + 8));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(A, B), High), _mm_setzero_si128())) != 0xFFFF)
      break;
    if (Out) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(A, B));
      Out += 16;
    }
  }
#else
  (void)P, (void)Count, (void)Out;
#endif
  return I;
}

// The units taken one by one where the wide step stops: the sixteen it
// refused at once, so that text mixing scripts (a non-ASCII character every
// few units) pays one wide try per sixteen units, not one per character.
constexpr Int64 NarrowPiece = 16;

// Encodes Count units at P as UTF-8 at Out, which has room for their
// bytes (UnitsUTF8Bytes); answers the bytes written, -1 for a lone
// surrogate (which the checking encoder reports instead).
Int64 EncodeUnitsUTF8(const Char* P, Int64 Count, uint8_t* Out) {
  uint8_t* O = Out;
  Int64 I = 0;
  while (I < Count) {
    const Int64 End = ASCIIRunEnd(P, I, Count, O);
    O += End - I;
    I = End;
    for (const Int64 PieceEnd = std::min(Count, I + NarrowPiece); I < PieceEnd;) {
      uint32_t C = P[I++];
      if (C < 0x80) {
        *O++ = static_cast<uint8_t>(C);
      } else if (C < 0x800) {
        O[0] = static_cast<uint8_t>(0xC0 | (C >> 6));
        O[1] = static_cast<uint8_t>(0x80 | (C & 0x3F));
        O += 2;
      } else if (C < 0xD800 || C > 0xDFFF) {
        O[0] = static_cast<uint8_t>(0xE0 | (C >> 12));
        O[1] = static_cast<uint8_t>(0x80 | ((C >> 6) & 0x3F));
        O[2] = static_cast<uint8_t>(0x80 | (C & 0x3F));
        O += 3;
      } else if (C < 0xDC00 && I < Count && P[I] >= 0xDC00 && P[I] <= 0xDFFF) {
        C = 0x10000 + ((C - 0xD800) << 10) + (P[I++] - 0xDC00u);
        O[0] = static_cast<uint8_t>(0xF0 | (C >> 18));
        O[1] = static_cast<uint8_t>(0x80 | ((C >> 12) & 0x3F));
        O[2] = static_cast<uint8_t>(0x80 | ((C >> 6) & 0x3F));
        O[3] = static_cast<uint8_t>(0x80 | (C & 0x3F));
        O += 4;
      } else {
        return -1;
      }
    }
  }
  return O - Out;
}

// The UTF-8 bytes of Count units at P as EncodeUnitsUTF8 writes them (a
// lone surrogate, which it refuses, counts as two).
Int64 UnitsUTF8Bytes(const Char* P, Int64 Count) {
  Int64 Bytes = Count, I = 0;
  while (I < Count) {
    I = ASCIIRunEnd(P, I, Count);
    for (const Int64 PieceEnd = std::min(Count, I + NarrowPiece); I < PieceEnd; ++I) {
      const uint32_t C = P[I];
      Bytes += (C >= 0x80) + (C >= 0x800) - (C >= 0xD800 && C <= 0xDFFF);
    }
  }
  return Bytes;
}

// Makes V hold N elements whose values the caller writes next: room that
// must grow is made afresh (with some to spare for the next blocks) rather
// than moved, as nothing of the last block is kept.
template <typename T>
void SizeForOverwrite(std::vector<T>& V, size_t N) {
  if (V.capacity() < N) {
    V.clear();
    V.reserve(N + N / 4);
  }
  V.resize(N);
}

// The units encoded between two looks at whether the run was stopped: a
// block's encoding, half of its time, is left within a fraction of it.
constexpr Int64 UnitsPerRunCheck = Int64(1) << 15;

// EncodeUnitsUTF8 in pieces, asking between them whether the calling
// worker's run was stopped (raising its stop); a piece never ends between
// the two units of a pair.
Int64 EncodeUnitsUTF8Stoppable(const Char* P, Int64 Count, uint8_t* Out) {
  Int64 Written = 0;
  for (Int64 I = 0; I < Count;) {
    Int64 End = std::min(Count, I + UnitsPerRunCheck);
    if (End < Count && P[End - 1] >= 0xD800 && P[End - 1] <= 0xDBFF) ++End;
    const Int64 N = EncodeUnitsUTF8(P + I, End - I, Out + Written);
    if (N < 0) return -1;
    Written += N;
    I = End;
    if (I < Count) CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
  }
  return Written;
}

// Whether the Count units at P hold a surrogate that is not half of a
// pair, which no encoder of Unicode takes; surrogates are rare, so the
// units are looked at eight at a time until one is found.
bool HasLoneSurrogate(const Char* P, Int64 Count) {
  Int64 I = 0;
#if defined(__SSE2__)
  const __m128i Mask = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i Surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
  for (; Count - I >= 8; I += 8) {
    const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + I));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(A, Mask), Surrogate)) != 0) break;
  }
#endif
  // The units before I hold no surrogate: a pair cannot straddle I.
  for (; I < Count; ++I) {
    const Char C = P[I];
    if (C < 0xD800 || C > 0xDFFF) continue;
    if (C <= 0xDBFF && I + 1 < Count && P[I + 1] >= 0xDC00 && P[I + 1] <= 0xDFFF) ++I;
    else return true;
  }
  return false;
}

}  // namespace

void CyEditorRewindableInputStream__THREAD_SAFE__::Rewind() {
  _DataEncoded = nullptr;
  _DataEncodedStream = New<CyAnsiStringRewindableInputStream>(_BOMBytes);
  _BufferAt = _BufferEnd = 0;
  _Units.clear();
  _UnitsAt = 0;
  _Line = 1;
}

bool CyEditorRewindableInputStream__THREAD_SAFE__::CopyNextBlock(Ref<IyData>& Block) {
  Integer Last;
  {
    // The main thread may wait for this block's copy to apply an edit: a
    // background worker copies it at the main thread's priority.
    const TyXYZ30MainPriority Priority;
    if (!_Busy) _Lock->EnterReadLock();
    else if (!_Lock->EnterReadLockOrSkip()) _Busy();
    struct TyLeave {
      IyLock* Lock;
      ~TyLeave() { Lock->LeaveReadLock(); }
    } Leave{_Lock.get()};
    const Int64 Current = _Editor->getUniqueCurrentID();
    if (Current > _UniqueCurrentID) {
      // The run this read works for is stale: stop it, so the run's other
      // readers end at their next check too.
      const Ref<IyFiletype> F = _Editor->getFiletype();
      const String URL = F && F->getURL() ? F->getURL()->getToStr() : String();
      GetRunnerTracer30()->Cancel(u"        ~~~~~~~~Cancel %s, ID=%d > ID=%d", {URL, _UniqueCurrentID, Current});
      CyXYZ30::Stop();
      throw CyEditorTextChangedException(u"The text changed while it was read (change %d after %d).",
                                         {Current, _UniqueCurrentID});
    }
    // Another reader of this run may have stopped it.
    CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_();
    Last = static_cast<Integer>(std::min<Int64>(Int64(_Line) + BlockLines - 1, _TextItems->getCount()));
    if (Last < _Line) return false;
    // A UTF-8 block is copied into room the stream keeps from block to
    // block; another encoding's into a block of its own for its encoder.
    if (_UTF8) {
      SizeForOverwrite(_Units, static_cast<size_t>(LinesUTF16Count(_TextItems, _Line, Last, _NL)));
      CopyLinesUTF16(_TextItems, _Line, Last, _NL, _Units.data());
    } else {
      Block = EditorLinesUTF16(_TextItems, _Line, Last, _NL);
    }
  }
  // Encoded after the lock is left: a main thread waiting to edit gets the
  // lock before this reader's next block.
  _Line = Last + 1;
  return true;
}

Int64 CyEditorRewindableInputStream__THREAD_SAFE__::Read(void* P, Int64 Count) {
  if (Count <= 0) return 0;
  if (const Int64 N = _DataEncodedStream->Read(P, Count); N > 0) return N;
  if (_BufferAt < _BufferEnd) {
    const Int64 N = std::min<Int64>(Count, Int64(_BufferEnd - _BufferAt));
    std::memcpy(P, _Buffer.data() + _BufferAt, static_cast<size_t>(N));
    _BufferAt += static_cast<size_t>(N);
    return N;
  }
  Ref<IyData> Block;
  if (!CopyNextBlock(Block)) return 0;
  if (_UTF8) {
    const Int64 Units = Int64(_Units.size());
    // Straight into the caller's room when the block fits there (counted
    // exactly only when the most it could take does not fit); else through
    // the stream's own room, from which the reads take it piece by piece.
    const Int64 Bytes = UTF8BytesPerUnit * Units <= Count ? 0 : UnitsUTF8Bytes(_Units.data(), Units);
    if (Bytes <= Count) {
      if (const Int64 N = EncodeUnitsUTF8Stoppable(_Units.data(), Units, static_cast<uint8_t*>(P)); N >= 0) return N;
    } else {
      SizeForOverwrite(_Buffer, static_cast<size_t>(Bytes));
      if (const Int64 N = EncodeUnitsUTF8Stoppable(_Units.data(), Units, _Buffer.data()); N >= 0) {
        _BufferAt = 0;
        _BufferEnd = static_cast<size_t>(N);
        return Read(P, Count);
      }
    }
    // A lone surrogate: the file type's checking encoder reports it as a
    // save would.
    Block = New<CyData>(2 * Units);
    std::memcpy(Block->getP(), _Units.data(), 2 * _Units.size());
  }
  _DataEncoded = _Encoder->Encode(Block, AnsiString());
  _DataEncodedStream = New<CyMemoryInputStream>(_DataEncoded->getP(), _DataEncoded->getCount());
  return _DataEncodedStream->Read(P, Count);
}

std::u16string_view CyEditorRewindableInputStream__THREAD_SAFE__::NextUnits(Int64 Most) {
  constexpr Integer AssertUnitsOfUTF8 = 1;
  yAssert(_UTF8, u"Source\\Markup\\EditorRewindableInputStream_y", AssertUnitsOfUTF8);
  if (Most <= 0) return {};
  // A block of empty lines at the end of the text has no units.
  while (_UnitsAt == _Units.size()) {
    Ref<IyData> Block;
    if (!CopyNextBlock(Block)) return {};
    _UnitsAt = 0;
    if (HasLoneSurrogate(_Units.data(), Int64(_Units.size()))) {
      // The file type's checking encoder reports it as a save would.
      Block = New<CyData>(2 * Int64(_Units.size()));
      std::memcpy(Block->getP(), _Units.data(), 2 * _Units.size());
      _Encoder->Encode(Block, AnsiString());
      throw QuillException(u"The text holds a character its encoding cannot take.");
    }
  }
  const size_t N = std::min<size_t>(static_cast<size_t>(Most), _Units.size() - _UnitsAt);
  const std::u16string_view Units(_Units.data() + _UnitsAt, N);
  _UnitsAt += N;
  return Units;
}

Ref<IyRewindableInputStream> TryCreateEditorInputStream(const Ref<IxMarkupDocument>& Editor) {
  const Ref<IyLock> Lock = Editor->getLock();
  if (!Lock->EnterReadLockOrSkip()) return nullptr;
  struct TyLeave {
    IyLock* Lock;
    ~TyLeave() { Lock->LeaveReadLock(); }
  } Leave{Lock.get()};
  return New<CyEditorRewindableInputStream__MAIN_THREAD__>(Editor);
}
