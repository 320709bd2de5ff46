/*
 * Puts text and raw UTF-16 bytes on the system clipboard and reads them back. The constructor
 * opens the clipboard and the destructor closes it, so one object's lifetime brackets one copy or
 * paste. Copies end in Place, which expects Clear to have run in the same opening; pastes cut a
 * block at its first zero. The free functions at the end wrap each job in a short-lived object.
 */
#include "Controls/Clipboard_y.h"

#include <cstring>

#include "System/Exceptions_y.h"

namespace {

[[noreturn]] void CannotWrite() { throw QuillException(u"The clipboard could not be written."); }

// The text of a UTF-16 block up to its first zero unit or its last whole
// unit.
StringView WideText(const std::string& Block) {
  // A view into Block, which must outlive it. The division drops an odd last byte, and without a
  // zero find gives npos, so the whole view remains.
  const StringView V(reinterpret_cast<const Char*>(Block.data()), Block.size() / 2);
  return V.substr(0, V.find(u'\0'));
}

}  // namespace

// A failed opening does not raise here; Place and Clear check the flag and raise when something is
// to be written.
CyClipboard::CyClipboard() : _Opened(OpenClipboard(nullptr) != 0) {}

CyClipboard::~CyClipboard() noexcept {
  if (_Opened) CloseClipboard();
}

void CyClipboard::Place(UINT Format, std::string Block) {
  if (!_Opened || !SetClipboardData(Format, std::move(Block))) CannotWrite();
}

void CyClipboard::Clear() {
  if (!_Opened || !EmptyClipboard()) CannotWrite();
}

void CyClipboard::CopyData(const Ref<IyData>& Data) {
  std::string Block(reinterpret_cast<const char*>(Data->getP()), static_cast<size_t>(Data->getCount()));
  // Two zero bytes make the one UTF-16 zero unit that ends the text.
  Place(CF_UNICODETEXT, Block + std::string(2, '\0'));
}

void CyClipboard::CopyFIFO(const Ref<IyFIFO>& FIFO) {
  std::string Block(reinterpret_cast<const char*>(FIFO->getReaderP()), static_cast<size_t>(FIFO->getReaderCount()));
  Place(CF_UNICODETEXT, Block + std::string(2, '\0'));
}

void CyClipboard::CopyTextA(UINT Format, AnsiString A) {
  A += '\0';
  Place(Format, std::move(A));
}

void CyClipboard::CopyTextU(UINT Format, StringView U) { Place(Format, MakeWideBlock(U)); }

bool CyClipboard::PasteTextA(UINT Format, AnsiString& A) {
  A.clear();
  std::string Block;
  if (!GetClipboardData(Format, Block)) return false;
  // Without a zero byte find gives npos and the whole block is taken.
  A = Block.substr(0, Block.find('\0'));
  return true;
}

bool CyClipboard::PasteTextU(UINT Format, String& U) {
  U.clear();
  // The Unicode text is made once, with no block in between.
  if (Format == CF_UNICODETEXT) return GetClipboardUnicodeText(U);
  std::string Block;
  if (!GetClipboardData(Format, Block)) return false;
  U.assign(WideText(Block));
  return true;
}

bool CyClipboard::PasteData(Ref<IyData>& Data) {
  Data = nullptr;
  std::string Block;
  if (!GetClipboardData(CF_UNICODETEXT, Block)) return false;
  // Counted in bytes: "ab", a zero and "c" fill eight bytes and give 4. An empty text still
  // returns true with an empty data object.
  const size_t Count = 2 * WideText(Block).size();
  Data = New<CyData>(static_cast<Int64>(Count));
  if (Count) std::memcpy(Data->getP(), Block.data(), Count);
  return true;
}

bool CyClipboard::PasteFIFO(Ref<IyFIFO>& FIFO) {
  FIFO = nullptr;
  std::string Block;
  if (!GetClipboardData(CF_UNICODETEXT, Block)) return false;
  FIFO = New<CyFIFO>();
  FIFO->Write(Block.data(), static_cast<Int64>(2 * WideText(Block).size()));
  return true;
}

bool CyClipboard::CanPasteTextA(UINT Format) { return IsClipboardFormatAvailable(Format); }
bool CyClipboard::CanPasteTextU(UINT Format) { return IsClipboardFormatAvailable(Format); }

void ClipboardCopyText(StringView Text) {
  Ref<IyClipboard> C = New<CyClipboard>();
  C->Clear();
  // Only the Unicode block: the clipboard converts it into the ANSI text
  // (and into what other programs read) when a reader asks, so a large copy
  // converts nothing that nobody reads.
  C->CopyTextU(CF_UNICODETEXT, Text);
}

String ClipboardPasteText() {
  Ref<IyClipboard> C = New<CyClipboard>();
  String U;
  // The ANSI text is tried only when there is no Unicode text.
  if (C->PasteTextU(CF_UNICODETEXT, U)) return U;
  AnsiString A;
  if (C->PasteTextA(CF_TEXT, A)) return AnsiCodePageToChar(A);
  return String();
}

bool ClipboardCanPasteText() {
  Ref<IyClipboard> C = New<CyClipboard>();
  return C->CanPasteTextU(CF_UNICODETEXT) || C->CanPasteTextA(CF_TEXT);
}

void ClipboardCopyFIFO(const Ref<IyFIFO>& FIFO) {
  Ref<IyClipboard> C = New<CyClipboard>();
  C->Clear();
  C->CopyFIFO(FIFO);
}
