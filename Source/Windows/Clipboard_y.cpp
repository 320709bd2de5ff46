/*
 * Wraps the system clipboard in an object that opens it on construction and closes it on
 * destruction; its writing methods throw when they fail, and its pasting methods return false.
 * Text travels as a block of bytes ended by a zero unit, two bytes wide for UTF-16 and one for
 * ANSI, and pasting cuts at the first such unit. The free functions open the clipboard for one
 * call each, and those that write clear it first.
 */
#include "Windows/Clipboard_y.h"

#include <cstring>

#include "System/Exceptions_y.h"

namespace {

[[noreturn]] void CannotWrite() { throw QuillException(u"The clipboard could not be written."); }

// The bytes of a UTF-16 block before its first zero unit (all whole units
// when it has none).
size_t WideTextBytes(const std::string& Block) {
  // Goes by whole units, since a single zero byte is half of an ordinary character: for the bytes
  // 41 00 00 00 the result is 2, not 1.
  for (size_t I = 0; I + 1 < Block.size(); I += 2)
    if (Block[I] == 0 && Block[I + 1] == 0) return I;
  // Clearing the lowest bit drops an odd last byte, so 5 bytes count as 4.
  return Block.size() & ~size_t(1);
}

}  // namespace

// A failed open does not throw here; it surfaces at the first Clear or Place.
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
  // The bytes go out unconverted and so have to be UTF-16 already; the two zero bytes are the
  // terminator.
  Place(CF_UNICODETEXT, Block + std::string(2, '\0'));
}

void CyClipboard::CopyFIFO(const Ref<IyFIFO>& FIFO) {
  std::string Block(reinterpret_cast<const char*>(FIFO->getReaderP()), static_cast<size_t>(FIFO->getReaderCount()));
  Place(CF_UNICODETEXT, Block + std::string(2, '\0'));
}

void CyClipboard::CopyTextA(UINT Format, const AnsiString& A) { Place(Format, A + '\0'); }

void CyClipboard::CopyTextU(UINT Format, StringView U) { Place(Format, MakeWideBlock(U)); }

bool CyClipboard::PasteTextA(UINT Format, AnsiString& A) {
  A.clear();
  std::string Block;
  if (!GetClipboardData(Format, Block)) return false;
  // Without a zero byte, find returns npos and substr takes the whole block.
  A = Block.substr(0, Block.find('\0'));
  return true;
}

bool CyClipboard::PasteTextU(UINT Format, String& U) {
  U.clear();
  std::string Block;
  if (!GetClipboardData(Format, Block)) return false;
  U.resize(WideTextBytes(Block) / 2);
  if (!U.empty()) std::memcpy(U.data(), Block.data(), 2 * U.size());
  return true;
}

bool CyClipboard::PasteData(Ref<IyData>& Data) {
  Data = nullptr;
  std::string Block;
  if (!GetClipboardData(CF_UNICODETEXT, Block)) return false;
  const size_t Count = WideTextBytes(Block);
  // Empty text still gives an object, with a count of 0, and true; a null Data goes with false.
  Data = New<CyData>(static_cast<Int64>(Count));
  if (Count) std::memcpy(Data->getP(), Block.data(), Count);
  return true;
}

bool CyClipboard::PasteFIFO(Ref<IyFIFO>& FIFO) {
  FIFO = nullptr;
  std::string Block;
  if (!GetClipboardData(CF_UNICODETEXT, Block)) return false;
  FIFO = New<CyFIFO>();
  FIFO->Write(Block.data(), static_cast<Int64>(WideTextBytes(Block)));
  return true;
}

bool CyClipboard::CanPasteTextA(UINT Format) { return IsClipboardFormatAvailable(Format); }
bool CyClipboard::CanPasteTextU(UINT Format) { return IsClipboardFormatAvailable(Format); }

void ClipboardCopyText(StringView Text) {
  Ref<IyClipboard> C = New<CyClipboard>();
  // Clearing has to come first, as it removes every format, including one just placed.
  C->Clear();
  C->CopyTextU(CF_UNICODETEXT, Text);
  C->CopyTextA(CF_TEXT, CharToAnsiCodePage(Text));
}

String ClipboardPasteText() {
  Ref<IyClipboard> C = New<CyClipboard>();
  String U;
  // The wide text is preferred, because the ANSI form cannot hold characters outside its code
  // page.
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
