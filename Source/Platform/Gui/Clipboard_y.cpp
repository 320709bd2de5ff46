#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

#include "Platform/Gui/ClipboardBridge_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/StringCompare_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"

// --- The ANSI code page ---------------------------------------------------

namespace {

// windows-1252 bytes 0x80 to 0x9F; the five free bytes keep their number.
constexpr char16_t Ansi80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of every UTF-16 unit ("?" outside the code page), made once.
const std::array<char, 65536>& AnsiBytes() {
  static const std::array<char, 65536> Table = [] {
    std::array<char, 65536> T;
    T.fill('?');
    for (int C = 0; C < 0x100; ++C)
      if (C < 0x80 || C >= 0xA0) T[static_cast<size_t>(C)] = static_cast<char>(C);
    for (int I = 0; I < 32; ++I) T[Ansi80[I]] = static_cast<char>(0x80 + I);
    return T;
  }();
  return Table;
}

}  // namespace

std::string CharToAnsiCodePage(StringView Text) {
  const std::array<char, 65536>& Table = AnsiBytes();
  std::string Out;
  Out.reserve(Text.size() + 1);  // room for the block's terminator
  for (size_t I = 0; I < Text.size(); ++I) {
    const Char C = Text[I];
    // A surrogate pair is one character outside the code page.
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF) ++I;
    Out += Table[C];
  }
  return Out;
}

String AnsiCodePageToChar(std::string_view Bytes) {
  String Out;
  Out.reserve(Bytes.size());
  for (const char B : Bytes) {
    const auto U = static_cast<unsigned char>(B);
    Out += (U >= 0x80 && U < 0xA0) ? Ansi80[U - 0x80] : static_cast<Char>(U);
  }
  return Out;
}

// --- Format numbers and names ------------------------------------------------

namespace {

std::mutex FormatLock;
std::vector<String> RegisteredNames;  // index = number - 0xC000

String RegisteredName(UINT Format) {
  std::lock_guard<std::mutex> L(FormatLock);
  if (Format < FirstRegisteredClipboardFormat || Format - FirstRegisteredClipboardFormat >= RegisteredNames.size())
    return String();
  return RegisteredNames[Format - FirstRegisteredClipboardFormat];
}

bool SameText(StringView A, StringView B) { return CyStringCompare::SameTextIgnoreCase(A, B); }
bool IsNamed(UINT Format, StringView Name) { return SameText(RegisteredName(Format), Name); }

}  // namespace

UINT RegisterClipboardFormatW(StringView Name) {
  if (Name.empty()) return 0;
  std::lock_guard<std::mutex> L(FormatLock);
  for (size_t I = 0; I < RegisteredNames.size(); ++I)
    if (SameText(RegisteredNames[I], Name)) return FirstRegisteredClipboardFormat + static_cast<UINT>(I);
  RegisteredNames.emplace_back(Name);
  return FirstRegisteredClipboardFormat + static_cast<UINT>(RegisteredNames.size() - 1);
}

String GetClipboardFormatNameW(UINT Format) { return RegisteredName(Format); }

std::string ClipboardFormatMIMEType(UINT Format) {
  if (Format == CF_UNICODETEXT || Format == CF_TEXT) return "text/plain";
  if (Format == CF_HDROP) return "text/uri-list";
  const String Name = RegisteredName(Format);
  if (Name.empty() || SameText(Name, u"Shell IDList Array") ||
      SameText(StringView(Name).substr(0, 19), u"FileGroupDescriptor") || SameText(Name, u"FileContents"))
    return std::string();
  if (SameText(Name, u"UniformResourceLocator") || SameText(Name, u"UniformResourceLocatorW")) return "text/x-moz-url";
  if (SameText(Name, u"HTML Format")) return "text/html";
  std::string Type = "application/x-quill-";
  bool Gap = false;
  for (const Char C : Name) {
    const bool Keep = (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
    if (!Keep) {
      Gap = true;
      continue;
    }
    if (Gap && Type.back() != '-') Type += '-';
    Gap = false;
    Type += static_cast<char>(C >= u'A' && C <= u'Z' ? C + 32 : C);
  }
  return Type;
}

// --- Blocks ----------------------------------------------------------------

namespace {

// UTF-16 up to the first zero unit or the end of the block; an odd last
// byte is not part of any unit.
String WideUpToZero(const std::string& Block) {
  const size_t Units = Block.size() / 2;
  String S(Units, u'\0');
  if (Units) std::memcpy(S.data(), Block.data(), 2 * Units);
  const size_t Zero = S.find(u'\0');
  if (Zero != String::npos) S.resize(Zero);
  return S;
}

}  // namespace

std::string MakeWideBlock(StringView S) {
  // Appended rather than zero-filled first: one pass over a large text.
  std::string Block;
  Block.reserve(2 * S.size() + 2);
  Block.append(reinterpret_cast<const char*>(S.data()), 2 * S.size());
  Block.append(2, '\0');
  return Block;
}

static std::string_view BytesUpToZero(const std::string& Block) {
  const size_t Zero = Block.find('\0');
  return std::string_view(Block).substr(0, Zero == std::string::npos ? Block.size() : Zero);
}

static uint32_t ReadU32(const std::string& Block, size_t At) {
  uint32_t V = 0;
  std::memcpy(&V, Block.data() + At, 4);
  return V;
}

bool ReadDropFilesBlock(const std::string& Block, std::vector<String>& Paths) {
  Paths.clear();
  if (Block.size() < 20) return false;
  const size_t Offset = ReadU32(Block, 0);
  const bool Wide = ReadU32(Block, 16) != 0;
  if (Offset < 20 || Offset > Block.size()) return false;
  size_t At = Offset;
  for (;;) {
    if (Wide) {
      size_t End = At;
      while (End + 1 < Block.size() && (Block[End] != 0 || Block[End + 1] != 0)) End += 2;
      if (End + 1 >= Block.size()) return false;  // no terminator inside the block
      if (End == At) return true;
      Paths.push_back(WideUpToZero(Block.substr(At, End - At + 2)));
      At = End + 2;
    } else {
      const size_t End = Block.find('\0', At);
      if (End == std::string::npos) return false;
      if (End == At) return true;
      Paths.push_back(AnsiCodePageToChar(std::string_view(Block).substr(At, End - At)));
      At = End + 1;
    }
  }
}

std::string MakeDropFilesBlock(const std::vector<String>& Paths) {
  std::string Block(20, '\0');
  const uint32_t Offset = 20, Wide = 0xFFFFFFFFu;
  std::memcpy(Block.data(), &Offset, 4);
  std::memcpy(Block.data() + 16, &Wide, 4);
  for (const String& P : Paths) Block += MakeWideBlock(P);
  Block += std::string(2, '\0');
  return Block;
}

namespace {

// The lines of a text/uri-list: CR LF or LF ends a line, a last line may
// lack it; comments and empty lines are skipped.
std::vector<QString> UriListLines(const QByteArray& Bytes) {
  std::vector<QString> Lines;
  for (QByteArray Line : Bytes.split('\n')) {
    if (Line.endsWith('\r')) Line.chop(1);
    if (Line.isEmpty() || Line.startsWith('#')) continue;
    Lines.push_back(QString::fromUtf8(Line));
  }
  return Lines;
}

QByteArray UriList(const std::vector<QString>& URLs) {
  QByteArray Out;
  for (const QString& U : URLs) Out += U.toUtf8() + "\r\n";
  return Out;
}

QByteArray MozURL(const QString& URL) {
  // UTF-16 in the machine's order: the URL, then a line feed and the title.
  const QString Text = URL + u'\n' + URL;
  return QByteArray(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
}

bool IsURLFormat(UINT Format, bool& Wide) {
  Wide = IsNamed(Format, u"UniformResourceLocatorW");
  return Wide || IsNamed(Format, u"UniformResourceLocator");
}

bool HasText(const std::map<UINT, std::string>& Blocks) {
  return Blocks.count(CF_UNICODETEXT) || Blocks.count(CF_TEXT);
}

bool HasURL(const std::map<UINT, std::string>& Blocks) {
  bool Wide;
  for (const auto& [Format, Block] : Blocks)
    if (IsURLFormat(Format, Wide)) return true;
  return false;
}

// The units of a UTF-16 block up to its first zero unit, in place.
StringView WideViewUpToZero(const std::string& Block) {
  const StringView V(reinterpret_cast<const Char*>(Block.data()), Block.size() / 2);
  return V.substr(0, V.find(u'\0'));
}

// Another program's UTF-8 text decoded into Out, which has room for one
// unit per byte (never fewer units than bytes are needed); damaged bytes
// become U+FFFD. Answers the number of units.
Int64 DecodeForeignUTF8(const QByteArray& Bytes, Char* Out) {
  const auto Count = static_cast<Int64>(Bytes.size());
  Int64 Used = 0, Units = 0, Repairs = 0;
  DecodeUTF8Block(Bytes.constData(), Count, Used, Out, Count, Units, true, Repairs);
  return Units;
}

// The text of a text format's block.
bool BlockText(const std::map<UINT, std::string>& Blocks, String& Text) {
  if (auto It = Blocks.find(CF_UNICODETEXT); It != Blocks.end()) {
    Text = WideUpToZero(It->second);
    return true;
  }
  if (auto It = Blocks.find(CF_TEXT); It != Blocks.end()) {
    Text = AnsiCodePageToChar(BytesUpToZero(It->second));
    return true;
  }
  return false;
}

// The URL of a URL format's block (the wide one first).
bool BlockURL(const std::map<UINT, std::string>& Blocks, String& URL) {
  for (const auto& [Format, Block] : Blocks) {
    bool Wide;
    if (IsURLFormat(Format, Wide) && Wide) return URL = WideUpToZero(Block), true;
  }
  for (const auto& [Format, Block] : Blocks) {
    bool Wide;
    if (IsURLFormat(Format, Wide)) return URL = AnsiCodePageToChar(BytesUpToZero(Block)), true;
  }
  return false;
}

}  // namespace

// --- MIME data of blocks -----------------------------------------------------

QStringList TyBlockMimeData::formats() const {
  QStringList Types;
  if (HasText(Blocks))
    Types << "text/plain;charset=utf-8"
          << "text/plain";
  if (Blocks.count(CF_HDROP)) Types << "text/uri-list";
  if (HasURL(Blocks)) Types << "text/x-moz-url";
  for (const auto& [Format, Block] : Blocks) {
    if (Format < FirstRegisteredClipboardFormat) continue;
    const std::string Type = ClipboardFormatMIMEType(Format);
    if (!Type.empty() && Type != "text/x-moz-url") Types << QString::fromStdString(Type);
  }
  return Types;
}

bool TyBlockMimeData::hasFormat(const QString& MimeType) const { return formats().contains(MimeType); }

QVariant TyBlockMimeData::retrieveData(const QString& MimeType, QMetaType Type) const {
  String Text, URL;
  if (MimeType == "text/plain;charset=utf-8" || MimeType == "text/plain") {
    // A Unicode block is encoded where it lies, not copied first.
    if (auto It = Blocks.find(CF_UNICODETEXT); It != Blocks.end()) {
      const StringView Wide = WideViewUpToZero(It->second);
      if (Type.id() == QMetaType::QString) return ToQ(Wide);
      // Straight into the answer's bytes; a lone surrogate (which the
      // strict encoder refuses) goes the lenient way, as U+FFFD.
      const auto Units = static_cast<Int64>(Wide.size());
      const Int64 Count = UTF16ToUTF8Count(Wide.data(), Units);
      QByteArray Bytes(static_cast<qsizetype>(Count), Qt::Uninitialized);
      if (UTF16ToUTF8(Wide.data(), Units, Bytes.data(), Count) == Count) return Bytes;
      const std::string UTF8 = CharToUTF8Lenient(Wide);
      return QByteArray(UTF8.data(), static_cast<qsizetype>(UTF8.size()));
    }
    if (!BlockText(Blocks, Text)) return QVariant();
    if (Type.id() == QMetaType::QString) return ToQ(Text);
    const std::string UTF8 = CharToUTF8Lenient(Text);
    return QByteArray(UTF8.data(), static_cast<qsizetype>(UTF8.size()));
  }
  if (MimeType == "text/uri-list") {
    auto It = Blocks.find(CF_HDROP);
    std::vector<String> Paths;
    if (It == Blocks.end() || !ReadDropFilesBlock(It->second, Paths)) return QVariant();
    std::vector<QString> URLs;
    for (const String& P : Paths) URLs.push_back(QUrl::fromLocalFile(ToQ(P)).toString(QUrl::FullyEncoded));
    return UriList(URLs);
  }
  if (MimeType == "text/x-moz-url") return BlockURL(Blocks, URL) ? QVariant(MozURL(ToQ(URL))) : QVariant();
  for (const auto& [Format, Block] : Blocks)
    if (Format >= FirstRegisteredClipboardFormat && MimeType.toStdString() == ClipboardFormatMIMEType(Format))
      return QByteArray(Block.data(), static_cast<qsizetype>(Block.size()));
  return QVariant();
}

// --- Blocks of MIME data -----------------------------------------------------

namespace {

bool MimeText(const QMimeData* Mime, String& Text) {
  if (auto* Own = dynamic_cast<const TyBlockMimeData*>(Mime)) return BlockText(Own->Blocks, Text);
  if (Mime->hasFormat("text/plain;charset=utf-8")) {
    const QByteArray Bytes = Mime->data("text/plain;charset=utf-8");
    Text = UTF8ToCharLenient(std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
    return true;
  }
  if (!Mime->hasText()) return false;
  Text = FromQ(Mime->text());
  return true;
}

bool MimeURL(const QMimeData* Mime, String& URL) {
  if (Mime->hasFormat("text/x-moz-url")) {
    const QByteArray Bytes = Mime->data("text/x-moz-url");
    // UTF-16: an odd last byte is no unit; the URL ends at the line feed.
    QString S = QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
    S = S.section(u'\n', 0, 0).section(QChar(0), 0, 0).trimmed();
    if (!S.isEmpty()) return URL = FromQ(S), true;
  }
  if (Mime->hasFormat("text/uri-list")) {
    const auto Lines = UriListLines(Mime->data("text/uri-list"));
    if (!Lines.empty()) return URL = FromQ(Lines.front()), true;
  }
  return false;
}

bool MimePaths(const QMimeData* Mime, std::vector<String>& Paths) {
  Paths.clear();
  if (!Mime->hasFormat("text/uri-list")) return false;
  for (const QString& Line : UriListLines(Mime->data("text/uri-list"))) {
    const QUrl U(Line, QUrl::StrictMode);
    if (U.isValid() && U.isLocalFile() && !U.toLocalFile().isEmpty()) Paths.push_back(FromQ(U.toLocalFile()));
  }
  return !Paths.empty();
}

}  // namespace

bool MimeToBlock(const QMimeData* Mime, UINT Format, std::string& Block) {
  Block.clear();
  if (!Mime) return false;
  if (auto* Own = dynamic_cast<const TyBlockMimeData*>(Mime)) {
    if (auto It = Own->Blocks.find(Format); It != Own->Blocks.end()) {
      Block = It->second;
      return true;
    }
  }
  String Text;
  std::vector<String> Paths;
  bool Wide = false;
  if (Format == CF_UNICODETEXT && !dynamic_cast<const TyBlockMimeData*>(Mime) &&
      Mime->hasFormat("text/plain;charset=utf-8")) {
    // Another program's UTF-8 decoded straight into the block, then the
    // terminating zero unit.
    const QByteArray Bytes = Mime->data("text/plain;charset=utf-8");
    Block.resize(static_cast<size_t>(2 * Bytes.size() + 2));
    Block.resize(static_cast<size_t>(2 * DecodeForeignUTF8(Bytes, reinterpret_cast<Char*>(Block.data()))));
    Block.append(2, '\0');
    return true;
  }
  if (Format == CF_UNICODETEXT || Format == CF_TEXT) {
    if (!MimeText(Mime, Text)) return false;
    Block = Format == CF_TEXT ? CharToAnsiCodePage(Text) + '\0' : MakeWideBlock(Text);
    return true;
  }
  if (Format == CF_HDROP) {
    if (!MimePaths(Mime, Paths)) return false;
    Block = MakeDropFilesBlock(Paths);
    return true;
  }
  if (IsURLFormat(Format, Wide)) {
    if (!MimeURL(Mime, Text)) return false;
    Block = Wide ? MakeWideBlock(Text) : CharToAnsiCodePage(Text) + '\0';
    return true;
  }
  if (Format < FirstRegisteredClipboardFormat) return false;
  const std::string Type = ClipboardFormatMIMEType(Format);
  if (Type.empty() || !Mime->hasFormat(QString::fromStdString(Type))) return false;
  const QByteArray Bytes = Mime->data(QString::fromStdString(Type));
  Block.assign(Bytes.constData(), static_cast<size_t>(Bytes.size()));
  return true;
}

std::vector<UINT> MimeFormats(const QMimeData* Mime) {
  std::vector<UINT> Formats;
  if (!Mime) return Formats;
  if (auto* Own = dynamic_cast<const TyBlockMimeData*>(Mime)) {
    for (const auto& [Format, Block] : Own->Blocks) Formats.push_back(Format);
  }
  String S;
  std::vector<String> Paths;
  auto Add = [&](UINT F) {
    if (std::find(Formats.begin(), Formats.end(), F) == Formats.end()) Formats.push_back(F);
  };
  if (MimeText(Mime, S)) Add(CF_TEXT), Add(CF_UNICODETEXT);
  if (MimePaths(Mime, Paths)) Add(CF_HDROP);
  if (MimeURL(Mime, S)) {
    Add(RegisterClipboardFormatW(u"UniformResourceLocator"));
    Add(RegisterClipboardFormatW(u"UniformResourceLocatorW"));
  }
  if (Mime->hasFormat("text/html")) Add(RegisterClipboardFormatW(u"HTML Format"));
  for (const QString& Type : Mime->formats()) {
    const std::string T = Type.toStdString();
    if (!T.starts_with("application/x-quill-")) continue;
    size_t Count;
    {
      std::lock_guard<std::mutex> L(FormatLock);
      Count = RegisteredNames.size();
    }
    for (size_t I = 0; I < Count; ++I) {
      const UINT F = FirstRegisteredClipboardFormat + static_cast<UINT>(I);
      if (ClipboardFormatMIMEType(F) == T) Add(F);
    }
  }
  std::sort(Formats.begin(), Formats.end());
  return Formats;
}

TyBlockMimeData* DataObjectToMime(IDataObject* Data) {
  auto* Mime = new TyBlockMimeData;
  for (const tagFORMATETC& F : Data->EnumFormatEtc()) {
    if (F.cfFormat == 0 || Mime->Blocks.count(F.cfFormat)) continue;
    tagSTGMEDIUM Medium;
    if (Data->GetData(F, Medium) == S_OK && Medium.tymed == TYMED_HGLOBAL)
      Mime->Blocks[F.cfFormat] = std::move(Medium.hGlobal);
  }
  return Mime;
}

HRESULT TyMimeDataObject::GetData(const tagFORMATETC& Format, tagSTGMEDIUM& Medium) {
  ReleaseStgMedium(Medium);
  if (!(Format.tymed & TYMED_HGLOBAL) || Format.dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
  if (!MimeToBlock(_Mime, Format.cfFormat, Medium.hGlobal)) return DV_E_FORMATETC;
  Medium.tymed = TYMED_HGLOBAL;
  return S_OK;
}

HRESULT TyMimeDataObject::QueryGetData(const tagFORMATETC& Format) {
  if (!(Format.tymed & TYMED_HGLOBAL) || Format.dwAspect != DVASPECT_CONTENT) return DV_E_FORMATETC;
  const auto Formats = MimeFormats(_Mime);
  return std::find(Formats.begin(), Formats.end(), Format.cfFormat) == Formats.end() ? DV_E_FORMATETC : S_OK;
}

std::vector<tagFORMATETC> TyMimeDataObject::EnumFormatEtc() {
  std::vector<tagFORMATETC> Out;
  for (const UINT F : MimeFormats(_Mime)) {
    tagFORMATETC E;
    E.cfFormat = F;
    Out.push_back(E);
  }
  return Out;
}

// --- The clipboard ---------------------------------------------------------------

namespace {

struct TyClipboardState {
  bool Open = false;
  HWND Owner = nullptr;
  // The MIME data this opening published (owned by the platform's clipboard
  // once set).
  TyBlockMimeData* Published = nullptr;
};
TyClipboardState Clip;

QClipboard* SystemClipboard() {
  if (!GuiApplicationRunning() || !IsProcessMainThread()) return nullptr;
  return QGuiApplication::clipboard();
}

// Our MIME data is still what the clipboard holds: nobody took it meanwhile
// and the platform accepted it.
bool StillOwned() {
  QClipboard* C = SystemClipboard();
  return C && Clip.Published && C->mimeData(QClipboard::Clipboard) == Clip.Published;
}

// The formats the clipboard offers, kept between its changes: asking means
// round trips to the X server and the owner, and the actions' idle updates
// (Paste) ask every time the loop goes idle. The platform's change signal
// (another program took the clipboard, or we set it) and our own additions
// drop the list; it is taken afresh at most every FormatsCacheLife ms in any
// case.
constexpr uint64_t FormatsCacheLife = 2000;
struct TyFormatsCache {
  QClipboard* Watched = nullptr;
  bool Valid = false;
  uint64_t Taken = 0;
  std::vector<UINT> Formats;
};
TyFormatsCache FormatsCache;

// The owner of the clipboard asked for as the GUI starts, its answer read at
// the first look at the formats (the Paste action's state, before the main
// window's first paint): by then it has arrived, and a clipboard without an
// owner offers nothing, with no round trip to the X server at that point
// (the platform's own look takes two). Any change of the clipboard seen
// before that look makes the answer stale: the platform is asked instead.
struct TyOwnerProbe {
  xcb_connection_t* Connection = nullptr;
  xcb_get_selection_owner_cookie_t Cookie{};
  bool Pending = false;
};
TyOwnerProbe OwnerProbe;

// Whether the probe, now read, says the clipboard has no owner; a probe is
// read once.
bool ProbeSaysNoOwner() {
  if (!OwnerProbe.Pending) return false;
  OwnerProbe.Pending = false;
  xcb_get_selection_owner_reply_t* Reply =
      xcb_get_selection_owner_reply(OwnerProbe.Connection, OwnerProbe.Cookie, nullptr);
  const bool None = Reply && Reply->owner == XCB_NONE;
  free(Reply);
  return None;
}

void DropClipboardFormats() { FormatsCache.Valid = false; }

void WatchClipboard(QClipboard* C) {
  TyFormatsCache& K = FormatsCache;
  if (K.Watched == C) return;
  QObject::connect(C, &QClipboard::changed, [](QClipboard::Mode Mode) {
    if (Mode != QClipboard::Clipboard) return;
    DropClipboardFormats();
    if (OwnerProbe.Pending) {
      OwnerProbe.Pending = false;
      xcb_discard_reply(OwnerProbe.Connection, OwnerProbe.Cookie.sequence);
    }
  });
  K.Watched = C;
  K.Valid = false;
  // A probe of an earlier application's connection is not read.
  OwnerProbe.Pending = false;
}

const std::vector<UINT>& OfferedFormats(QClipboard* C) {
  TyFormatsCache& K = FormatsCache;
  WatchClipboard(C);
  const uint64_t Now = GetTickCount64();
  if (!K.Valid || Now - K.Taken > FormatsCacheLife || Now < K.Taken) {
    if (ProbeSaysNoOwner()) K.Formats.clear();
    else K.Formats = MimeFormats(C->mimeData(QClipboard::Clipboard));
    K.Valid = true;
    K.Taken = Now;
  }
  return K.Formats;
}

}  // namespace

BOOL OpenClipboard(HWND Owner) {
  if (!SystemClipboard()) return 0;
  if (Clip.Open && Clip.Owner != Owner) return 0;
  Clip.Open = true;
  Clip.Owner = Owner;
  return 1;
}

BOOL CloseClipboard() {
  if (!Clip.Open) return 0;
  Clip = TyClipboardState{};
  return 1;
}

// --- A fresh X server time for a copy ----------------------------------------
//
// The platform claims the X11 selection with the time of the last event it
// handled. A copy that no input event started (a menu's timer, a script, a
// test) may then carry the very time at which another program took the
// clipboard: the server grants it, but that program sees a claim no later
// than its own and goes on believing it owns the clipboard. So before a copy
// the program changes a property of a hidden window of its own and lets the
// platform handle the notification, whose time becomes the claim's time; it
// repeats once more when that time is no later than the first, so the claim
// is strictly later than any claim made before the copy began.

namespace {

class TyPropertyTimeFilter : public QAbstractNativeEventFilter {
 public:
  xcb_window_t Window = 0;
  xcb_atom_t Atom = 0;
  xcb_timestamp_t Time = 0;
  bool Seen = false;

  bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
    if (Type != "xcb_generic_event_t") return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    if ((Event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* Notify = reinterpret_cast<const xcb_property_notify_event_t*>(Event);
    if (Notify->window != Window || Notify->atom != Atom) return false;
    Time = Notify->time;
    Seen = true;
    return false;  // the platform handles it too and takes its time
  }
};

struct TyTimeSource {
  QWindow* Window = nullptr;
  TyPropertyTimeFilter Filter;
};

TyTimeSource* TimeSource(xcb_connection_t* Connection) {
  static TyTimeSource* Source = nullptr;
  if (Source) return Source;
  auto* S = new TyTimeSource;
  S->Window = new QWindow;
  S->Window->setFlag(Qt::Tool);
  S->Window->create();  // a platform window that is never shown
  constexpr char Name[] = "_TAVRIX_CLIPBOARD_TIME";
  xcb_intern_atom_reply_t* Reply =
      xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
  if (!Reply) {
    delete S->Window;
    delete S;
    return nullptr;
  }
  S->Filter.Atom = Reply->atom;
  free(Reply);
  S->Filter.Window = static_cast<xcb_window_t>(S->Window->winId());
  QCoreApplication::instance()->installNativeEventFilter(&S->Filter);
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
    if (!Source) return;
    QCoreApplication::instance()->removeNativeEventFilter(&Source->Filter);
    delete Source->Window;
    delete Source;
    Source = nullptr;
  });
  Source = S;
  return Source;
}

// One property change on the hidden window; the time of its notification,
// or 0 when none came within a second.
xcb_timestamp_t ServerTime(xcb_connection_t* Connection, TyTimeSource& S) {
  S.Filter.Seen = false;
  const uint32_t Value = 0;
  xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, S.Filter.Window, S.Filter.Atom, XCB_ATOM_INTEGER, 32, 1,
                      &Value);
  xcb_flush(Connection);
  QElapsedTimer Clock;
  Clock.start();
  while (!S.Filter.Seen && Clock.elapsed() < 1000)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
  return S.Filter.Seen ? S.Filter.Time : 0;
}

void TakeFreshServerTime() {
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!X11 || !X11->connection()) return;  // not on X11 (the offscreen platform of the tests)
  xcb_connection_t* Connection = X11->connection();
  TyTimeSource* S = TimeSource(Connection);
  if (!S) return;
  const xcb_timestamp_t First = ServerTime(Connection, *S);
  if (First == 0) return;
  for (int Try = 0; Try < 20; ++Try) {
    const xcb_timestamp_t Next = ServerTime(Connection, *S);
    if (Next == 0 || Next != First) return;
  }
}

}  // namespace

BOOL EmptyClipboard() {
  QClipboard* C = SystemClipboard();
  if (!C || !Clip.Open) return 0;
  TakeFreshServerTime();
  Clip.Published = new TyBlockMimeData;
  C->setMimeData(Clip.Published, QClipboard::Clipboard);
  DropClipboardFormats();
  return StillOwned() ? 1 : 0;
}

BOOL SetClipboardData(UINT Format, std::string Block) {
  if (!Clip.Open || !StillOwned() || Format == 0) return 0;
  Clip.Published->Blocks[Format] = std::move(Block);
  DropClipboardFormats();
  return 1;
}

bool GetClipboardData(UINT Format, std::string& Block) {
  Block.clear();
  QClipboard* C = SystemClipboard();
  return C && MimeToBlock(C->mimeData(QClipboard::Clipboard), Format, Block);
}

bool GetClipboardUnicodeText(String& Text) {
  Text.clear();
  QClipboard* C = SystemClipboard();
  const QMimeData* Mime = C ? C->mimeData(QClipboard::Clipboard) : nullptr;
  if (!Mime) return false;
  if (auto* Own = dynamic_cast<const TyBlockMimeData*>(Mime)) {
    if (auto It = Own->Blocks.find(CF_UNICODETEXT); It != Own->Blocks.end()) {
      Text.assign(WideViewUpToZero(It->second));
      return true;
    }
  } else if (Mime->hasFormat("text/plain;charset=utf-8")) {
    const QByteArray Bytes = Mime->data("text/plain;charset=utf-8");
    Text.resize(static_cast<size_t>(Bytes.size()));
    Text.resize(static_cast<size_t>(DecodeForeignUTF8(Bytes, Text.data())));
    Text.resize(std::min(Text.size(), Text.find(u'\0')));
    return true;
  }
  std::string Block;
  if (!MimeToBlock(Mime, CF_UNICODETEXT, Block)) return false;
  Text.assign(WideViewUpToZero(Block));
  return true;
}

void ProbeClipboardOwner() {
  QClipboard* C = SystemClipboard();
  auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!C || !X11 || !X11->connection()) return;  // not on X11 (the offscreen platform of the tests)
  // Watched first, so a change from here on makes the answer stale.
  WatchClipboard(C);
  DropClipboardFormats();
  xcb_connection_t* Connection = X11->connection();
  constexpr char Name[] = "CLIPBOARD";
  xcb_intern_atom_reply_t* Atom =
      xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
  if (!Atom) return;
  if (OwnerProbe.Pending) xcb_discard_reply(OwnerProbe.Connection, OwnerProbe.Cookie.sequence);
  OwnerProbe.Connection = Connection;
  OwnerProbe.Cookie = xcb_get_selection_owner(Connection, Atom->atom);
  OwnerProbe.Pending = true;
  free(Atom);
  xcb_flush(Connection);
}

BOOL IsClipboardFormatAvailable(UINT Format) {
  QClipboard* C = SystemClipboard();
  if (!C) return 0;
  const std::vector<UINT>& Formats = OfferedFormats(C);
  return std::find(Formats.begin(), Formats.end(), Format) != Formats.end() ? 1 : 0;
}
