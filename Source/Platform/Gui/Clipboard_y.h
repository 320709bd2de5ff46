// The clipboard and the data objects of drag and drop, with the platform's
// format numbers and blocks.
//
// A format is a number: the predefined ones (CF_TEXT 1, CF_UNICODETEXT 13,
// CF_HDROP 15 …) and the registered ones (from 0xC000, one per name, names
// compared without case). A block of global memory is a byte string.
//
// The clipboard is the desktop's CLIPBOARD selection. Blocks placed here are
// published under MIME types and converted where the layouts differ; blocks
// read here are made from whatever MIME types the owner offers:
//
//   CF_UNICODETEXT        text/plain;charset=utf-8 and text/plain (UTF-8)
//   CF_TEXT               text/plain, from and to the ANSI code page; only
//                         published when no Unicode text is
//   CF_HDROP              text/uri-list, paths <-> file:// URLs
//   "UniformResourceLocator(W)"  text/x-moz-url (UTF-16), read also from the
//                         first text/uri-list line
//   "HTML Format"         text/html, unchanged
//   other registered      application/x-quill-<name>, unchanged (the name in
//                         lower case, each run of other characters as "-")
//
// Other predefined formats, "Shell IDList Array" and the file group formats
// have no counterpart: they are never published or read. Every block read
// from another program is bounded by its size.
//
// Main thread only: the clipboard calls fail on other threads.
//
// Clipboard: `EmptyClipboard` publishes new MIME data made of blocks (MIME
// types are made when asked, so a 10 MB text is converted once, when it is
// pasted); `SetClipboardData` adds blocks while the clipboard still holds that
// data (the ownership check), else fails. On X11 a copy first takes a fresh
// server time (a property change on a hidden window) so that its claim is
// strictly later than any other program's, also when no input event started the
// copy. Pastes convert whatever the owner offers into the block of the asked
// format; our own blocks come back unchanged, and a text format we did not
// place is made from our Unicode block (the ANSI text, UTF-8 encoded straight
// from the block). Pasting Unicode text (`GetClipboardUnicodeText`) makes the
// text once, from our block or decoded from another program's UTF-8, with no
// block between. The offered formats (the Paste action's state, asked on every
// idle) are kept until the clipboard changes (at most 2 s); as the GUI starts,
// the selection's owner is asked without waiting, so the first look finds an
// empty clipboard (no owner) without a round trip before the first paint.
#pragma once

#include <string>
#include <vector>

#include "Platform/Gui/Messages_y.h"

constexpr UINT CF_TEXT = 1, CF_BITMAP = 2, CF_METAFILEPICT = 3, CF_SYLK = 4, CF_DIF = 5, CF_TIFF = 6, CF_OEMTEXT = 7,
               CF_DIB = 8, CF_PALETTE = 9, CF_PENDATA = 10, CF_RIFF = 11, CF_WAVE = 12, CF_UNICODETEXT = 13,
               CF_ENHMETAFILE = 14, CF_HDROP = 15, CF_LOCALE = 16, CF_DIBV5 = 17;
// The first number of a registered format.
constexpr UINT FirstRegisteredClipboardFormat = 0xC000;

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1, TYMED_ISTREAM = 4, TYMED_ISTORAGE = 8;
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);

// A format description: format, target device (always none), aspect, index
// and the media asked for or offered.
struct tagFORMATETC {
  UINT cfFormat = 0;
  const void* ptd = nullptr;
  DWORD dwAspect = DVASPECT_CONTENT;
  int32_t lindex = -1;
  DWORD tymed = TYMED_HGLOBAL;
};

// A storage medium: only global memory, held as its bytes.
struct tagSTGMEDIUM {
  DWORD tymed = 0;
  std::string hGlobal;
};
inline void ReleaseStgMedium(tagSTGMEDIUM& Medium) { Medium = tagSTGMEDIUM{}; }

// The data of a drag (or of another program's drop): blocks by format. The
// object lives at least as long as the call it is handed to.
class IDataObject {
 public:
  // S_OK with the block of the format, or DV_E_FORMATETC.
  virtual HRESULT GetData(const tagFORMATETC& Format, tagSTGMEDIUM& Medium) = 0;
  // S_OK when GetData would deliver the format, else DV_E_FORMATETC.
  virtual HRESULT QueryGetData(const tagFORMATETC& Format) = 0;
  // The formats offered, best first; entries with format 0 offer nothing.
  virtual std::vector<tagFORMATETC> EnumFormatEtc() = 0;

 protected:
  ~IDataObject() = default;
};

// The number of a registered format (made on first use; 0 for an empty
// name) and the name of a registered number (empty for any other).
UINT RegisterClipboardFormatW(StringView Name);
String GetClipboardFormatNameW(UINT Format);
// The MIME type a format is exchanged under (empty when it has none).
std::string ClipboardFormatMIMEType(UINT Format);

// One opening of the clipboard. OpenClipboard fails while another owner has
// it open (or off the main thread, or without the application); the owner
// may be nil. EmptyClipboard takes the clipboard over with nothing on it;
// SetClipboardData then adds blocks. Both fail (FALSE) when the clipboard is
// not open, when the selection cannot be taken, or when another program took
// it meanwhile.
BOOL OpenClipboard(HWND Owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL SetClipboardData(UINT Format, std::string Block);
// The block of a format, as placed here or converted from what another
// program offers; false when there is none.
bool GetClipboardData(UINT Format, std::string& Block);
// The Unicode text block's units up to its first zero unit, made once from
// the clipboard's block or another program's UTF-8 (no block in between);
// false when there is no text.
bool GetClipboardUnicodeText(String& Text);
BOOL IsClipboardFormatAvailable(UINT Format);
// Asks the X server, without waiting, who owns the clipboard; the next look
// at the offered formats (IsClipboardFormatAvailable) reads the answer and
// finds an empty clipboard (no owner) without a round trip of its own. A
// change of the clipboard seen before that look makes the answer stale and
// the look asks the owner. The GUI's start calls it; nothing off X11.
void ProbeClipboardOwner();

// Text in the system's ANSI code page (windows-1252) as the clipboard's
// text formats hold it: characters outside the code page become "?", and
// every byte reads back as one character (the five bytes the code page
// leaves free as the control characters of the same number). Needs no
// start-up, so blocks convert the same before and after it.
std::string CharToAnsiCodePage(StringView Text);
String AnsiCodePageToChar(std::string_view Bytes);

// Blocks of the platform's layouts: UTF-16 with a zero unit; a DROPFILES
// block (a 20-byte header whose first field is the offset of the names and
// whose last says they are wide, each name ended by a zero, the list by one
// more). Reading a DROPFILES block fails when its offset or its list runs
// outside the block.
std::string MakeWideBlock(StringView Text);
std::string MakeDropFilesBlock(const std::vector<String>& Paths);
bool ReadDropFilesBlock(const std::string& Block, std::vector<String>& Paths);
