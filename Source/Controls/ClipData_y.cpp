/*
 * Turns strings into clip data, texts plus recognised URLs, and moves clip data in and out of
 * exchange blocks. For a drag the registry asks the matching formats in sorted order until one
 * writes; for a drop it offers them the data object's blocks until one reads. A format refuses by
 * raising, which the registry catches to release the medium and go on. Readers decode their whole
 * block before they clear the clip data, so a block that does not fit leaves it untouched. Ties in
 * the sort order fall to a serial taken at creation.
 */
#include "Controls/ClipData_y.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/Utf_y.h"

// --- Clip data ---------------------------------------------------------------

void CyClipData::Add(const String& Text) {
  // The text is stored before recognition starts, so a string that raises below is still kept. One
  // call adds one text and at most one URL, so the two arrays may differ in length and their
  // indexes do not correspond.
  _Text.push_back(Text);
  String Candidate;
  try {
    const String LongPath = CyPathSyntax::GetLongPath(Text);
    const String LongURL = CyURLSyntax::GetLongURL(Text);
    // A path result is only a candidate: the URL test below may replace it. If that later test
    // raises, the assignment made here stands and the path's URL is still added.
    if (CyPathSyntax::IsLocalPath(LongPath) || CyPathSyntax::IsNetworkPath(LongPath))
      Candidate = New<CyURL>(CyPathSyntax::ToURLSyntax(LongPath))->getToStr();
    const String Simple = CyURLSyntax::Simplify(LongURL);
    if (CyURLSyntax::IsValidURL(Simple) &&
        FileSystems()->getIsSupportedProtocol(CyURLSyntax::GetParts({NeedURLSyntaxProtocol}, Simple, true)))
      Candidate = New<CyURL>(Simple)->getToStr();
  } catch (const Exception&) {
    // A string that cannot be a path or URL stays text only.
  }
  if (!Candidate.empty()) _URLs.push_back(Candidate);
}

void CyClipData::Clear() {
  _Text.clear();
  _URLs.clear();
}

// Paths are derived from the URLs on each call, so a string kept as text only never shows up here.
TyArrayOfString CyClipData::getPaths() { return CyURLSyntax::ToPathSyntax(_URLs); }

String CyClipData::getToStr() {
  String S = u"\r\n--- URLs ---\r\n";
  for (const String& U : _URLs) S += U + u"\r\n";
  S += u"\r\n--- Paths ---\r\n";
  for (const String& P : getPaths()) S += P + u"\r\n";
  S += u"\r\n--- Text ---\r\n" + getText() + u"\r\n\r\n";
  return S;
}

// --- Blocks ------------------------------------------------------------------

namespace {

// The empty message marks a refusal rather than an error for the user; the registry's loops
// swallow it and turn to the next format.
[[noreturn]] void Refuse() { throw QuillException(u""); }

// The UTF-16 string of a block up to its zero unit; the block must hold the
// whole string and its terminator in whole units.
String WideString(const std::string& Block) {
  // The smallest block that fits is two bytes, a lone zero unit, which gives an empty string. Six
  // bytes holding 'a', 'b' and zero give "ab"; three bytes are refused here, and four bytes
  // holding just 'a' and 'b' run out of the loop and are refused at the end.
  if (Block.size() < 2 || Block.size() % 2 != 0) Refuse();
  String S;
  for (size_t I = 0; I + 1 < Block.size(); I += 2) {
    Char C;
    // Copied byte by byte because a std::string's data need not be aligned for a two-byte unit.
    std::memcpy(&C, Block.data() + I, 2);
    if (C == 0) return S;
    S += C;
  }
  Refuse();
}

// The bytes of a block up to its zero byte, which must be inside it.
std::string_view AnsiString0(const std::string& Block) {
  // The result is a view into Block, not a copy, so it must be converted before the medium that
  // owns the block is released.
  const size_t Zero = Block.find('\0');
  if (Zero == std::string::npos) Refuse();
  return std::string_view(Block).substr(0, Zero);
}

// The added zero byte is the terminator AnsiString0 insists on when such a block is read back.
std::string AnsiBlock(StringView Text) { return CharToAnsiCodePage(Text) + '\0'; }

// The medium holds the bytes themselves in hGlobal, so the block is moved in and belongs to the
// medium from here on.
void SetMedium(tagSTGMEDIUM& Medium, std::string Block) {
  Medium.tymed = TYMED_HGLOBAL;
  Medium.hGlobal = std::move(Block);
}

// Shared by the two single-URL formats. Refusing on an empty list keeps them from offering an
// empty URL for clip data that is plain text.
String FirstURL(IyClipData* ClipData) {
  const TyArrayOfString URLs = ClipData->getURLs();
  if (URLs.empty()) Refuse();
  return URLs.front();
}

// Pre-incremented by the constructor, so the first format gets 1 and no two formats share a
// serial, which makes the sort order strict between distinct objects.
std::atomic<uint64_t> FormatSerial{0};

// Only the format number is set; the other fields keep the defaults of tagFORMATETC, and
// MatchesFormat compares requests against them.
tagFORMATETC MakeFormatEtc(UINT Format) {
  tagFORMATETC F;
  F.cfFormat = Format;
  return F;
}

}  // namespace

// --- Formats -----------------------------------------------------------------

CyClipFormat::CyClipFormat(UINT Format) : _FormatEtc(MakeFormatEtc(Format)), _Serial(++FormatSerial) {}

// The base class refuses both directions, so a derived format that does not override one simply
// never takes part in it.
void CyClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData*, tagSTGMEDIUM&) { Refuse(); }
void CyClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM&, IyClipData*) { Refuse(); }

// Negative means preferred. The loop settles on the first support kind that just one side has:
// multi URL against multi path ends at supMultiURL with -1. Kinds outside the list, supText and
// supNone, tie there and go on to the Unicode test, then to the serial.
Int64 CyClipFormat::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyClipFormat>(O);
  if (!Other) return CyObject::CompareToObject(O);
  const TyClipFormatSupport A = getSupport(), B = Other->getSupport();
  for (const TyClipFormatSupport S : {supMultiURL, supSingleURL, supMultiPath, supSinglePath})
    if ((A == S) != (B == S)) return A == S ? -1 : 1;
  if (getUnicode() != Other->getUnicode()) return getUnicode() ? -1 : 1;
  // The serial is not part of the interface, so another implementation of IyClipFormat cannot be
  // compared by it and falls back to the object order.
  auto* OtherFormat = dynamic_cast<CyClipFormat*>(Other.get());
  if (!OtherFormat) return CyObject::CompareToObject(O);
  return _Serial < OtherFormat->_Serial ? -1 : _Serial > OtherFormat->_Serial ? 1 : 0;
}

// Defines the constructor and the three descriptive methods of one format class. Name must also
// stand in KnownNames, or CyClipFormats::Add rejects the format.
#define Y_CLIP_FORMAT_INFO(Class, Number, Name, Support, Unicode) \
  Class::Class() : CyClipFormat(Number) {}                        \
  String Class::getName() { return Name; }                        \
  TyClipFormatSupport Class::getSupport() { return Support; }     \
  bool Class::getUnicode() { return Unicode; }

// RegisterClipboardFormatW gives the same number for the same name throughout a session, which is
// how two processes agree on a named format; CF_HDROP, CF_UNICODETEXT and CF_TEXT have fixed
// numbers.
Y_CLIP_FORMAT_INFO(CyURLsClipFormat, RegisterClipboardFormatW(u"Quill - URLs"), u"Quill - URLs", supMultiURL, true)
Y_CLIP_FORMAT_INFO(CyUniformResourceLocatorWClipFormat, RegisterClipboardFormatW(u"UniformResourceLocatorW"),
                   u"UniformResourceLocatorW", supSingleURL, true)
Y_CLIP_FORMAT_INFO(CyUniformResourceLocatorClipFormat, RegisterClipboardFormatW(u"UniformResourceLocator"),
                   u"UniformResourceLocator", supSingleURL, false)
Y_CLIP_FORMAT_INFO(CyHDropClipFormat, CF_HDROP, u"CF_HDROP", supMultiPath, true)
Y_CLIP_FORMAT_INFO(CyHTMLFormatClipFormat, RegisterClipboardFormatW(u"HTML Format"), u"HTML Format", supText, true)
Y_CLIP_FORMAT_INFO(CyTextWClipFormat, CF_UNICODETEXT, u"Quill - TextW", supText, true)
Y_CLIP_FORMAT_INFO(CyTextClipFormat, CF_TEXT, u"Quill - Text", supText, false)
#undef Y_CLIP_FORMAT_INFO

// "Quill - URLs": each URL and a line feed, then one more line feed.
void CyURLsClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData* ClipData, tagSTGMEDIUM& Medium) {
  const TyArrayOfString URLs = ClipData->getURLs();
  if (URLs.empty()) Refuse();
  // URLs "a" and "b" become "a\nb\n\n": five units, so a block of ten bytes. The empty last line
  // is the only end mark, and the reader refuses a block without it.
  String Text;
  for (const String& U : URLs) Text += U + u'\n';
  Text += u'\n';
  std::string Block(2 * Text.size(), '\0');
  std::memcpy(Block.data(), Text.data(), Block.size());
  SetMedium(Medium, std::move(Block));
}

void CyURLsClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium, IyClipData* ClipData) {
  const std::string& Block = Medium.hGlobal;
  if (Block.size() % 2 != 0) Refuse();
  // Lines up to the empty one, each ended by a line feed inside the block.
  TyArrayOfString Lines;
  String Line;
  // Tells a list closed by its empty line from one that merely ran out of bytes. "a\nb\n\n" yields
  // two lines; "a\nb\n" is refused; a lone line feed is a valid empty list.
  bool Ended = false;
  for (size_t I = 0; I + 1 < Block.size(); I += 2) {
    Char C;
    std::memcpy(&C, Block.data() + I, 2);
    if (C != u'\n') {
      Line += C;
      continue;
    }
    if (Line.empty()) {
      Ended = true;
      break;
    }
    Lines.push_back(std::move(Line));
    // A moved-from string has an unspecified value, so it is cleared before it collects the next
    // line.
    Line.clear();
  }
  if (!Ended) Refuse();
  // Nothing can refuse past this point: the lines are complete and Add keeps a string it cannot
  // recognise as text.
  ClipData->Clear();
  for (const String& L : Lines) ClipData->Add(L);
}

void CyUniformResourceLocatorWClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData* ClipData,
                                                                tagSTGMEDIUM& Medium) {
  SetMedium(Medium, MakeWideBlock(FirstURL(ClipData)));
}

void CyUniformResourceLocatorWClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium,
                                                                IyClipData* ClipData) {
  // Decoding comes before Clear, so a block without a terminator raises while the old clip data is
  // still whole.
  const String URL = WideString(Medium.hGlobal);
  ClipData->Clear();
  ClipData->Add(URL);
}

void CyUniformResourceLocatorClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData* ClipData,
                                                               tagSTGMEDIUM& Medium) {
  SetMedium(Medium, AnsiBlock(FirstURL(ClipData)));
}

void CyUniformResourceLocatorClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium,
                                                               IyClipData* ClipData) {
  // The view from AnsiString0 is converted at once, while the medium still owns the bytes.
  const String URL = AnsiCodePageToChar(AnsiString0(Medium.hGlobal));
  ClipData->Clear();
  ClipData->Add(URL);
}

void CyHDropClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData* ClipData, tagSTGMEDIUM& Medium) {
  const TyArrayOfString Paths = ClipData->getPaths();
  // Clip data that holds text but no recognised URL has no paths, so it is not offered as a file
  // list.
  if (Paths.empty()) Refuse();
  SetMedium(Medium, MakeDropFilesBlock(Paths));
}

void CyHDropClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium, IyClipData* ClipData) {
  std::vector<String> Paths;
  if (!ReadDropFilesBlock(Medium.hGlobal, Paths)) Refuse();
  TyArrayOfString URLs;
  // All paths are converted into a separate list first, so a path that raises does so before
  // Clear.
  for (const String& P : Paths) URLs.push_back(CyPathSyntax::ToURLSyntax(P));
  ClipData->Clear();
  // Add receives the URL form, so the text kept for a dropped file is its URL and not its path.
  for (const String& U : URLs) ClipData->Add(U);
}

// Reading is the only direction, so an enumeration for a drag lists this format with number 0.
void CyHTMLFormatClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData*, tagSTGMEDIUM&) { Refuse(); }

// The text between the end of the first start marker and the start of the
// last end marker; empty when either is missing.
void CyHTMLFormatClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium, IyClipData* ClipData) {
  const std::string& Block = Medium.hGlobal;
  // The zero byte is optional here, unlike in the other text readers: without one the whole block
  // is the text.
  const size_t Zero = Block.find('\0');
  // An undecodable block raises and does not fit.
  const String Text =
      UTF8ToCharStrict(std::string_view(Block).substr(0, Zero == std::string::npos ? Block.size() : Zero));
  static constexpr StringView Start = u"<!--StartFragment-->", End = u"<!--EndFragment-->";
  // The first start and the last end marker span the widest fragment. The start marker is 20 units
  // long, so with S = 10 and E = 35 the fragment is the 5 units from 30.
  const size_t S = Text.find(Start), E = Text.rfind(End);
  String Fragment;
  // The order test also guards the subtraction below, which is unsigned and would wrap to a huge
  // length if the end marker came before the end of the start marker.
  if (S != String::npos && E != String::npos && E >= S + Start.size())
    Fragment = Text.substr(S + Start.size(), E - S - Start.size());
  ClipData->Clear();
  // Missing markers are not a refusal: an empty text is added, the read counts as done and the
  // registry looks no further.
  ClipData->AddText(Fragment);
}

void CyTextWClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData* ClipData, tagSTGMEDIUM& Medium) {
  // Only the first text travels, however many strings the clip data holds.
  const String Text = ClipData->getText();
  if (Text.empty()) Refuse();
  SetMedium(Medium, MakeWideBlock(Text));
}

void CyTextWClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium, IyClipData* ClipData) {
  const String Text = WideString(Medium.hGlobal);
  ClipData->Clear();
  // AddText rather than Add, so dropped text that happens to look like a path or URL is not turned
  // into one.
  ClipData->AddText(Text);
}

void CyTextClipFormat::GetDropSourceClipData(const tagFORMATETC&, IyClipData* ClipData, tagSTGMEDIUM& Medium) {
  const String Text = ClipData->getText();
  if (Text.empty()) Refuse();
  SetMedium(Medium, AnsiBlock(Text));
}

void CyTextClipFormat::GetDropTargetClipData(IDataObject*, const tagSTGMEDIUM& Medium, IyClipData* ClipData) {
  const String Text = AnsiCodePageToChar(AnsiString0(Medium.hGlobal));
  ClipData->Clear();
  ClipData->AddText(Text);
}

// --- The registry --------------------------------------------------------------

namespace {

// Number, device, aspect and index must be equal, while the media are a subset test: each medium
// bit the format has must be among those asked for, and the request may name more.
bool MatchesFormat(const tagFORMATETC& Own, const tagFORMATETC& Asked) {
  return Own.cfFormat == Asked.cfFormat && Own.ptd == Asked.ptd && Own.dwAspect == Asked.dwAspect &&
         Own.lindex == Asked.lindex && (Own.tymed & Asked.tymed) == Own.tymed;
}

// The names Add accepts, compared exactly. Being listed does not register a format: there are
// eleven names here, and ClipFormats() adds seven formats.
const StringView KnownNames[] = {
    u"Quill - Text",       u"Quill - TextW",          u"Quill - URLs",           u"CF_HDROP",
    u"CF_SOURCESAFE",      u"FileGroupDescriptor",    u"FileGroupDescriptorW",   u"HTML Format",
    u"Shell IDList Array", u"UniformResourceLocator", u"UniformResourceLocatorW"};

}  // namespace

void CyClipFormats::Add(const Ref<IyClipFormat>& ClipFormat) {
  const String Name = ClipFormat->getName();
  if (std::find(std::begin(KnownNames), std::end(KnownNames), StringView(Name)) == std::end(KnownNames))
    throw QuillException(u"Unsupported ClipFormat: \"%s\".", {Name});
  const Ref<IyObject> Item = ClipFormat;
  // The binary search relies on the vector being sorted by CompareToObject, which holds because
  // this is the one place that inserts. Adding the same object twice compares as 0 and is ignored;
  // two objects of one class have different serials and both go in.
  auto It =
      std::lower_bound(_ClipFormats.begin(), _ClipFormats.end(), Item,
                       [](const Ref<IyClipFormat>& E, const Ref<IyObject>& I) { return E->CompareToObject(I) < 0; });
  if (It != _ClipFormats.end() && (*It)->CompareToObject(Item) == 0) return;
  _ClipFormats.insert(It, ClipFormat);
}

void CyClipFormats::GetDropSourceClipData(const tagFORMATETC& FormatEtc, IyClipData* ClipData, tagSTGMEDIUM& Medium) {
  for (const Ref<IyClipFormat>& F : _ClipFormats) {
    try {
      const tagFORMATETC Own = F->getFormatEtc();
      // Several formats may match one request; a refusal by the first leaves the next its turn.
      if (!MatchesFormat(Own, FormatEtc)) continue;
      F->GetDropSourceClipData(Own, ClipData, Medium);
      return;
    } catch (const Exception&) {
      // A writer may have failed halfway, so the medium is emptied before another format fills it.
      ReleaseStgMedium(Medium);
    }
  }
  throw QuillException(u"Unsupported FormatEtc: \"%s.", {ClipboardFormatDisplayName(FormatEtc.cfFormat)});
}

void CyClipFormats::GetDropTargetClipData(IDataObject* DataObject, Ref<IyClipData>& ClipData) {
  Ref<IyClipData> Data = New<CyClipData>();
  // Assigned before the loop, so the caller holds an empty object even when the call ends by
  // raising.
  ClipData = Data;
  for (const Ref<IyClipFormat>& F : _ClipFormats) {
    tagSTGMEDIUM Medium;
    // A format the source does not deliver is skipped before there is anything to release; past
    // this line each way out of the reading releases the medium.
    if (DataObject->GetData(F->getFormatEtc(), Medium) != S_OK) continue;
    try {
      F->GetDropTargetClipData(DataObject, Medium, Data.get());
      ReleaseStgMedium(Medium);
      return;
    } catch (const Exception&) {
      ReleaseStgMedium(Medium);
    }
  }
  throw QuillException(u"Unsupported DataObject.");
}

std::vector<tagFORMATETC> CyClipFormats::OpenEnumFormatEtc(IyClipData* ClipData) {
  std::vector<tagFORMATETC> Entries;
  // Next hands out one entry per call and reports the end with S_FALSE, so the loop yields exactly
  // one entry per registered format.
  auto Enum = New<CyEnumFormatEtc>(Ref<IyClipData>(ClipData));
  tagFORMATETC Entry;
  uint32_t Fetched = 0;
  while (Enum->Next(1, &Entry, &Fetched) == S_OK) Entries.push_back(Entry);
  return Entries;
}

String CyClipFormats::getToStr() {
  // Indexed by the value of TyClipFormatSupport, so the strings must stay in the order of that
  // enumeration.
  static constexpr StringView Supports[] = {u" - MultiURL",   u" - SingleURL", u" - MultiPath",
                                            u" - SinglePath", u" - Text",      u" - None"};
  String S;
  for (const Ref<IyClipFormat>& F : _ClipFormats)
    S += F->getName() + String(Supports[F->getSupport()]) + (F->getUnicode() ? u" - Unicode" : u" - ANSI") + u"\r\n";
  return S;
}

HRESULT CyEnumFormatEtc::Next(uint32_t, tagFORMATETC* Entries, uint32_t* Fetched) {
  Ref<IyClipFormats> Formats = ClipFormats();
  // The index starts at -1 and moves first, so the first call looks at format 0. With seven
  // formats the eighth call gives S_FALSE, and Reset goes back to -1.
  ++_Index;
  if (_Index >= Formats->getCount()) {
    if (Fetched) *Fetched = 0;
    return S_FALSE;
  }
  Entries[0] = Formats->getClipFormat(_Index)->getFormatEtc();
  try {
    tagSTGMEDIUM Medium;
    // A trial run: the block is written in full just to learn whether the format can write this
    // clip data, then thrown away. Enumerating therefore costs one rendering per format.
    Formats->GetDropSourceClipData(Entries[0], _ClipData.get(), Medium);
    ReleaseStgMedium(Medium);
  } catch (const Exception&) {
    // The entry stays in the list with number 0 rather than being left out, so positions keep
    // matching the registry.
    Entries[0].cfFormat = 0;
  }
  if (Fetched) *Fetched = 1;
  return S_OK;
}

namespace {
std::mutex RegistryLock;
Ref<IyClipFormats> Registry;
}  // namespace

Ref<IyClipFormats> ClipFormats() {
  // The lock is held while the formats are made and is not recursive, so neither their
  // constructors nor Add may call ClipFormats().
  std::lock_guard<std::mutex> L(RegistryLock);
  if (!Registry) {
    Ref<IyClipFormats> R = New<CyClipFormats>();
    // Made in this order, which settles the ties of the preference order.
    R->Add(New<CyHDropClipFormat>());
    // After sorting the order is URLs, UniformResourceLocatorW, UniformResourceLocator, CF_HDROP,
    // TextW, HTML, Text. TextW and HTML are both Unicode texts, so making TextW first is what puts
    // it ahead.
    R->Add(New<CyTextWClipFormat>());
    R->Add(New<CyHTMLFormatClipFormat>());
    R->Add(New<CyTextClipFormat>());
    R->Add(New<CyUniformResourceLocatorClipFormat>());
    R->Add(New<CyUniformResourceLocatorWClipFormat>());
    R->Add(New<CyURLsClipFormat>());
    // Published only when complete: if a step above raises, Registry stays null and the next call
    // starts over.
    Registry = R;
  }
  return Registry;
}

// Drops just this reference. A caller still holding the registry keeps it, and a later
// ClipFormats() builds a new one.
void ReleaseClipFormats() {
  std::lock_guard<std::mutex> L(RegistryLock);
  Registry = nullptr;
}

String ClipboardFormatDisplayName(UINT Format) {
  static constexpr StringView Predefined[] = {
      u"CF_TEXT",        u"CF_BITMAP",      u"CF_METAFILEPICT", u"CF_SYLK",    u"CF_DIF",  u"CF_TIFF",
      u"CF_OEMTEXT",     u"CF_DIB",         u"CF_PALETTE",      u"CF_PENDATA", u"CF_RIFF", u"CF_WAVE",
      u"CF_UNICODETEXT", u"CF_ENHMETAFILE", u"CF_HDROP",        u"CF_LOCALE",  u"CF_DIBV5"};
  String Name;
  // The system has no registered names for the predefined numbers, hence the table. Format 13
  // reads entry 12 and gives "[   13 - CF_UNICODETEXT]".
  if (Format >= 1 && Format <= 17) {
    Name = Predefined[Format - 1];
  } else {
    Name = GetClipboardFormatNameW(Format);
  }
  return FormatText(u"[%5d - %s]", {static_cast<Integer>(Format), Name});
}
