#include "Markup/EditorRewindableInputStream_y.h"

#include <algorithm>
#include <cstring>

#include "System/Data_y.h"
#include "System/RunnerTracer30_y.h"
#include "System/XYZ30_y.h"
#include "XML/Filetype_y.h"

void EditorEncoding(const Ref<IxMarkupDocument>& Editor, Ref<IyEncoding>& Encoding, AnsiString& BOMBytes) {
  const Ref<IyFiletype> Filetype = Editor->getFiletype();
  Encoding = Filetype && Filetype->getEncoding() ? Filetype->getEncoding() : UTF8Encoding();
  BOMBytes = Filetype && Filetype->getBOM() ? Encoding->getBOMBytes() : AnsiString();
}

Ref<IyData> EditorLinesUTF16(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine, StringView NL) {
  const Int64 Count = TextItems->getCount();
  Int64 Chars = 0;
  for (Integer L = FirstLine; L <= LastLine; ++L)
    Chars += TextItems->getItems(L)->TextUTF16.Count + (L < Count ? Int64(NL.size()) : 0);
  Ref<IyData> Data = New<CyData>(2 * Chars);
  auto* W = reinterpret_cast<Char*>(Data->getP());
  for (Integer L = FirstLine; L <= LastLine; ++L) {
    const TyTextUTF16& T = TextItems->getItems(L)->TextUTF16;
    if (T.Count > 0) std::memcpy(W, T.P, 2 * static_cast<size_t>(T.Count));
    W += T.Count;
    if (L < Count) {
      std::memcpy(W, NL.data(), 2 * NL.size());
      W += NL.size();
    }
  }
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
  Rewind();
}

CyEditorRewindableInputStream__THREAD_SAFE__::CyEditorRewindableInputStream__THREAD_SAFE__(
    const Ref<IxMarkupDocument>& Editor, Int64 UniqueCurrentID, std::function<void()> Busy)
    : CyEditorRewindableInputStream__THREAD_SAFE__(Editor) {
  _UniqueCurrentID = UniqueCurrentID;
  _Busy = std::move(Busy);
}

void CyEditorRewindableInputStream__THREAD_SAFE__::Rewind() {
  _DataEncoded = nullptr;
  _DataEncodedStream = New<CyAnsiStringRewindableInputStream>(_BOMBytes);
  _Line = 1;
}

Int64 CyEditorRewindableInputStream__THREAD_SAFE__::Read(void* P, Int64 Count) {
  if (Count <= 0) return 0;
  if (const Int64 N = _DataEncodedStream->Read(P, Count); N > 0) return N;
  Ref<IyData> Block;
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
    if (Last < _Line) return 0;
    Block = EditorLinesUTF16(_TextItems, _Line, Last, _NL);
  }
  _DataEncoded = _Encoder->Encode(Block, AnsiString());
  _DataEncodedStream = New<CyMemoryInputStream>(_DataEncoded->getP(), _DataEncoded->getCount());
  _Line = Last + 1;
  return _DataEncodedStream->Read(P, Count);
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
