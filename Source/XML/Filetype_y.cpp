/*
 * Turns the opening bytes of a document into a record of its kind, encoding and schema. In the
 * detector the source is rewound, its encoding is found, a capped decoder feeds the footprint, and
 * the footprint's answers are mapped to the three kind codes and an icon. Text that is already
 * UTF-16LE takes the same path without a decoder. The record then derives names, MIME type and
 * schema wording from those codes and the footprint it holds. SchemaKindOfURL runs a detection
 * inside another one, so a counter kept per thread bounds the nesting.
 */
#include "XML/Filetype_y.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "IO/FileSystemShell_y.h"
#include "IO/UTFDisplay_y.h"
#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"
#include "System/Utf_y.h"
#include "Text/InputStreamDecoders_y.h"
#include "XML/EncodingDetector_y.h"

namespace {
// A kind code outside its enumeration.
[[noreturn]] void BadKind() { throw QuillException(u"A file type code is out of range."); }

// A URL without a file name, such as one ending in a slash, may give an empty display text; the
// URL itself then stands in, so the quotes ThreeValues writes do not enclose nothing.
String DisplayOf(StringView URLText) {
  const String D = CyUTFDisplay::DisplayURL(URLText, TyURLParts{urlFileName, urlFileExt}, TyURLParts{});
  return D.empty() ? String(URLText) : D;
}

// With "uses", "DTD" and "a.dtd" the result is: uses DTD "a.dtd".
String ThreeValues(StringView Text, StringView Kind, StringView Name) {
  return FormatText(u"%s %s \"%s\"", {String(Text), String(Kind), String(Name)});
}

// The first Limit bytes of a stream, read as they are asked for in blocks
// of 16 KB, so the decoder's small reads do not each reach the source.
// The block is left uninitialised: only the bytes read into it are used.
// Once the source has ended the head has too.
class CyHeadInputStream final : public CyObject, public virtual IyInputStream {
 public:
  static constexpr Int64 BlockSize = TyReadBlock::Size;
  CyHeadInputStream(const Ref<IyInputStream>& Input, Int64 Limit) : _Input(Input), _Left(Limit) {}
  // Hands out what is left of the current block and refills only when that is used up, so a caller
  // may get less than it asked for: with 30 bytes left, a request for 100 returns 30. A result of
  // 0 for a positive Count means the end.
  Int64 Read(void* P, Int64 Count) override {
    if (_Next == _Count) {
      // With a Limit of 20000 and a source that fills each request, the first block is 16384 bytes
      // and the second 3616; after that Want is 0 and the source is left alone.
      const Int64 Want = std::min(BlockSize, _Left);
      if (Want <= 0) return 0;
      // A negative result counts as the end; cast to size_t unclamped, it would become a huge
      // count and the copy below would run past the block.
      _Count = size_t(std::max<Int64>(_Input->Read(_Block.get(), Want), 0));
      _Left -= Int64(_Count);
      _Next = 0;
      // The source's end is the head's: it is not asked again.
      if (_Count == 0) {
        _Left = 0;
        return 0;
      }
    }
    // A negative Count is clamped before the cast for the same reason, and then copies nothing.
    const size_t N = std::min(size_t(std::max<Int64>(Count, 0)), _Count - _Next);
    std::memcpy(P, _Block.get() + _Next, N);
    _Next += N;
    return Int64(N);
  }

 private:
  Ref<IyInputStream> _Input;
  // Bytes that may still be asked of the source; those already waiting in the block are not
  // counted.
  Int64 _Left;
  TyReadBlock _Block;  // BlockSize bytes
  // The bytes from _Next up to _Count are read but not yet handed out; when the two are equal the
  // block is used up.
  size_t _Count = 0, _Next = 0;
};

// The first Limit bytes of a UTF-8 stream decoded to UTF-16LE, read from
// the source in blocks of 16 KB. It gives the text the streaming decoder
// with a quitting error handler gives (the valid text up to the first
// sequence that cannot be decoded, which ends it for good), but decodes
// whole blocks instead of a hundred bytes at a time. Decoding stops before
// a sequence a block cuts short; its bytes move to the front of the block
// and are decoded with the next block's.
class CyHeadUTF8Decoder final : public CyObject, public virtual IyInputStream {
 public:
  static constexpr Int64 BlockSize = TyReadBlock::Size;
  CyHeadUTF8Decoder(const Ref<IyInputStream>& Input, Int64 Limit) : _Input(Input), _Left(Limit) {}
  // Count is in bytes, Room in UTF-16 units, so an odd Count is rounded down: 101 bytes have room
  // for 50 units. Text still in the block is decoded first; the source is read only when that
  // yields nothing.
  Int64 Read(void* P, Int64 Count) override {
    Char* const Dst = static_cast<Char*>(P);
    const Int64 Room = Count / 2;
    if (Room <= 0 || _Quit) return 0;
    Int64 Used = 0, Units = 0;
    if (_Offset < _Count) {
      DecodeUTF8Block(Bytes() + _Offset, _Count - _Offset, Used, Dst, Room, Units);
      // No units here does not yet mean bad input: the rest may be a sequence cut short by the end
      // of the block. Control falls through to the refill, which gives it its missing bytes.
      if (Units > 0) {
        _Offset += Used;
        return 2 * Units;
      }
    }
    // Move the undecoded rest to the front and refill until the head ends.
    std::memmove(Bytes(), Bytes() + _Offset, size_t(_Count - _Offset));
    // The remaining bytes now start at 0. With _Count 16384 and _Offset 16382, two bytes are kept
    // and the loop has room for 16382 more.
    _Count -= _Offset;
    _Offset = 0;
    // A short read is not taken for the end. After the loop the block is full or the head has
    // ended, so a sequence at the front that still gives no text is not merely waiting for bytes
    // within reach.
    while (_Count < BlockSize && _Left > 0) {
      const Int64 N = _Input->Read(Bytes() + _Count, std::min(BlockSize - _Count, _Left));
      if (N <= 0) {
        _Left = 0;
        break;
      }
      _Count += N;
      _Left -= N;
    }
    if (_Count == 0) return 0;
    // A sequence the head's end cuts short cannot be decoded either.
    DecodeUTF8Block(Bytes(), _Count, Used, Dst, Room, Units);
    // The stop is permanent: the bad bytes stay in the block, and _Quit keeps later calls from
    // trying them again or reading on behind them.
    if (Units == 0) {
      _Quit = true;
      return 0;
    }
    // An assignment, not an addition as above, because this decoding began at the front of the
    // block.
    _Offset = Used;
    return 2 * Units;
  }

 private:
  Ref<IyInputStream> _Input;
  // Bytes the source may still be asked for; set to 0 early when the source ends, so that it is
  // not read again.
  Int64 _Left;
  TyReadBlock _Block;  // BlockSize bytes
  // The bytes from _Offset up to _Count are read but not yet decoded.
  Int64 _Count = 0, _Offset = 0;
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(_Block.get()); }
  bool _Quit = false;
};

// A schema detection that detects a schema runs its own lookup; a catalog
// that maps a namespace to a document of the same namespace would recurse
// without end, so nested detections stop at this depth.
thread_local Integer SchemaKindDepth = 0;
// With 2, a detection and one nested in it run; a third level gets 0 from SchemaKindOfURL without
// opening anything.
constexpr Integer MaxSchemaKindDepth = 2;
}  // namespace

// Takes the values as they come and does not check that the kind codes and the icon fit together;
// callers other than DetectInXMLFootprint have to see to that themselves.
CyFiletype::CyFiletype(const Ref<IyURL>& URL, bool URLIsReal, TyFiletypeID ID, TyFiletypeIDNamespace IDNamespace,
                       TyFiletypeIDSchema IDSchema, bool BOM, const Ref<IyEncoding>& Encoding, bool EncodingFixed,
                       Integer ImageIndex, const Ref<IyXMLFootprint>& XMLFootprint)
    : _URL(URL),
      _URLIsReal(URLIsReal),
      _ID(ID),
      _IDNamespace(IDNamespace),
      _IDSchema(IDSchema),
      _BOM(BOM),
      _Encoding(Encoding),
      _EncodingFixed(EncodingFixed),
      _ImageIndex(ImageIndex),
      _XMLFootprint(XMLFootprint) {}

// A record without an encoding has no mark either, even if _BOM is set.
AnsiString CyFiletype::getBOMBytes() { return _BOM && _Encoding ? _Encoding->getBOMBytes() : AnsiString(); }

Integer CyFiletype::getDataStartsAtLine() { return _XMLFootprint ? _XMLFootprint->getDataStartsAtLine() : -1; }

// The URL's type wins over the detected kind, so the two can differ. Without one, XML files of
// every vocabulary give text/xml, and a binary file gives an empty string, which callers must
// expect.
String CyFiletype::getMIME() {
  const String ByURL = _URL ? _URL->getMIME() : String();
  if (!ByURL.empty()) return ByURL;
  switch (_ID) {
    case idBinary:
      return String();
    case idDTD:
    case idXML:
      return u"text/xml";
    case idHTML:
      return u"text/html";
    case idJSON:
      return u"application/json";
    case idRelaxNCSchema:
      return u"application/relax-ng-compact-syntax";
    case idText:
      return u"text/plain";
  }
  // Reached when _ID matches no case, as after a cast from a bad number; without the throw the
  // function would end without a value.
  BadKind();
}

// The vocabulary is looked at for idXML alone; the other kinds are named in the first switch.
// getDisplayNameLong passes this text to LoadResText, so a changed wording here also changes what
// is looked up there.
String CyFiletype::getDisplayNameShort() {
  switch (_ID) {
    case idBinary:
      return u"Binary";
    case idDTD:
      return u"DTD";
    case idHTML:
      return String(u"HTML Document") + u" " + u"5.2";
    case idJSON:
      return u"JSON Document";
    case idRelaxNCSchema:
      return u"Relax NC Schema";
    case idText:
      return u"Text";
    case idXML:
      break;
    default:
      BadKind();
  }
  switch (_IDNamespace) {
    case idnXMLFile:
      return u"XML File";
    case idnRelaxNGSchema:
      return u"Relax NG Schema";
    case idnSchematronSchema: {
      // An edition is read only from a root named "schema". With another root, or no footprint,
      // the name is "Schematron 2025".
      if (!_XMLFootprint || _XMLFootprint->getRootElementLocalName() != u"schema")
        return String(u"Schematron") + u" 2025";
      // An edition other than "2025", the empty one included, gives the plain name without a year.
      return _XMLFootprint->getAsSchematronSchema()->getSchematronEdition() == u"2025"
                 ? String(u"Schematron") + u" 2025"
                 : String(u"Schematron");
    }
    case idnXMLSchema:
      return u"XML Schema";
    case idnXProcScript: {
      // The version is appended only when there is one: "3.0" gives "XProc Script 3.0". The
      // stylesheet case below works alike.
      const String V = _XMLFootprint ? _XMLFootprint->getAsXProcScript()->getVersionForced() : String();
      return V.empty() ? String(u"XProc Script") : u"XProc Script " + V;
    }
    case idnXSLTStylesheet: {
      const String V = _XMLFootprint ? _XMLFootprint->getAsXSLTStylesheet()->getVersion() : String();
      return V.empty() ? String(u"XSLT Stylesheet") : u"XSLT Stylesheet " + V;
    }
  }
  BadKind();
}

String CyFiletype::getSchemaDisplayName(StringView Text) {
  // A file of a known vocabulary, such as a stylesheet, gets no schema text, in line with
  // DetectInXMLFootprint, which looks for a schema only when the vocabulary is idnXMLFile. The
  // test for a footprint also covers the calls on it below.
  if (_ID != idXML || _IDNamespace != idnXMLFile || !_XMLFootprint) return String();
  switch (_IDSchema) {
    case idsXMLFileWithoutSchema:
      return String();
    case idsXMLFileDefinedByExternalDTD: {
      // The system ID is a URL and is shortened to its file name. A public ID is not one, so it is
      // shown whole, and only when there is no system ID.
      const String SystemID = _XMLFootprint->getDoctypeSystemID();
      return ThreeValues(Text, u"DTD", SystemID.empty() ? _XMLFootprint->getDoctypePublicID() : DisplayOf(SystemID));
    }
    case idsXMLFileDefinedByInternalDTD:
      return FormatText(u"%s %s", {String(Text), LoadResText(u"internal DTD")});
    case idsXMLFileDefinedByRelaxNCSchemas:
      // This case and the next two ask for the same URL; _IDSchema alone decides which kind of
      // schema is named in front of it.
      return ThreeValues(Text, LoadResText(u"Relax NC Schema"), DisplayOf(_XMLFootprint->getRootElementSchemaURL()));
    case idsXMLFileDefinedByRelaxNGSchemas:
      return ThreeValues(Text, LoadResText(u"Relax NG Schema"), DisplayOf(_XMLFootprint->getRootElementSchemaURL()));
    case idsXMLFileDefinedByXMLSchemas:
      return ThreeValues(Text, LoadResText(u"XML Schema"), DisplayOf(_XMLFootprint->getRootElementSchemaURL()));
  }
  BadKind();
}

// With the resource texts unchanged, Text "uses" and a schema a.xsd give: XML File uses XML Schema
// "a.xsd".
String CyFiletype::getDisplayNameLong(StringView Text) {
  const String Schema = getSchemaDisplayName(Text);
  // In the user's language: the kind's name and the schema's words.
  const String Short = LoadResText(getDisplayNameShort());
  return Schema.empty() ? Short : Short + u" " + Schema;
}

String CyFiletype::getShortDisplayName__NEW__() {
  if (!_URL) return String();
  const String Name = CyUTFDisplay::DisplayURL(_URL, TyURLParts{urlFileName, urlFileExt}, TyURLParts{});
  if (!Name.empty()) return Name;
  // For a URL without a file name, such as a bare host or folder, the place is shown instead.
  return CyUTFDisplay::DisplayURL(_URL, TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders}, TyURLParts{});
}

// The quotes are written even without a URL, so a text record then reads: Text "". Unlike
// getDisplayNameLong, this does not pass the kind's name through LoadResText.
String CyFiletype::getLongDisplayName__NEW__() {
  const String Short = getDisplayNameShort();
  return Short + (Short.empty() ? u"" : u" ") + u"\"" + getShortDisplayName__NEW__() + u"\"";
}

Ref<IyXMLFootprintAsRelaxNCSchema> CyFiletype::getAsXMLAsRelaxNCSchema() {
  return _XMLFootprint ? _XMLFootprint->getAsRelaxNCSchema() : nullptr;
}
Ref<IyXMLFootprintAsRelaxNGSchema> CyFiletype::getAsXMLAsRelaxNGSchema() {
  return _XMLFootprint ? _XMLFootprint->getAsRelaxNGSchema() : nullptr;
}
Ref<IyXMLFootprintAsSchematronSchema> CyFiletype::getAsXMLAsSchematronSchema() {
  return _XMLFootprint ? _XMLFootprint->getAsSchematronSchema() : nullptr;
}
Ref<IyXMLFootprintAsXMLSchema> CyFiletype::getAsXMLAsXMLSchema() {
  return _XMLFootprint ? _XMLFootprint->getAsXMLSchema() : nullptr;
}
Ref<IyXMLFootprintAsXProcScript> CyFiletype::getAsXMLAsXProcScript() {
  return _XMLFootprint ? _XMLFootprint->getAsXProcScript() : nullptr;
}
Ref<IyXMLFootprintAsXSLTStylesheet> CyFiletype::getAsXMLAsXSLTStylesheet() {
  return _XMLFootprint ? _XMLFootprint->getAsXSLTStylesheet() : nullptr;
}

// The order of the steps matters. The encoding is looked for from the very start and leaves the
// stream behind any byte-order mark; the decoder takes over at that point, so there must be no
// rewind between them. Options sets both the byte cap and what the footprint is asked for.
Ref<IyFiletype> CyFiletypeDetector::DetectInEncoded(const Ref<IyRewindableInputSource>& Source,
                                                    TyXMLFootprintOptionsType Options) {
  const Ref<IyURL> URL = Source->getURL();
  const Ref<IyRewindableInputStream> Stream = Source->getRewindableInputStream();
  bool BOM = false, EncodingFixed = false;
  Ref<IyEncoding> Encoding;
  Stream->Rewind();
  // The extension's kinds are read from the URL once, for both.
  const TyFileExtKinds Ext = URL ? TyFileExtKinds::Of(URL->getParts({urlFileExt})) : TyFileExtKinds{};
  CyEncodingDetector::DetectEncodingAndSkipBOM(Ext, Stream, BOM, Encoding, EncodingFixed);
  // Decoders of some code pages read their whole input at once: they get
  // only as many bytes as the footprint can use (two per decoded byte
  // covers every encoding), never the whole document.
  // UTF-8, the common case, is decoded straight from the head's blocks.
  const Int64 Limit = Options == foFull ? CyXMLFootprint::FullLimit : CyXMLFootprint::RootOnlyLimit;
  // Both branches put the same cap on the source: with a Limit of 1000 it is 2016 bytes, counted
  // from behind the mark. The casts give both arms one type, which the conditional operator needs.
  const Ref<IyInputStream> Decoder =
      Encoding->getCodePage() == CodePageUTF8
          ? Ref<IyInputStream>(New<CyHeadUTF8Decoder>(Stream, 2 * Limit + 16))
          : Ref<IyInputStream>(New<CyInputStreamDecoder>(Encoding, New<CyHeadInputStream>(Stream, 2 * Limit + 16),
                                                         sSmall, New<CyUTF8ToCharErrorHandler>(dbQuit)));
  Ref<IyXMLFootprint> Footprint =
      New<CyXMLFootprint>(URL, Ext, Source->getURLIsReal(), Decoder, TyFiletypeDetectorOptionsType{}, Options);
  // Gives the stream back at its start, so the caller can load the whole document from the same
  // source.
  Stream->Rewind();
  Ref<IyFiletype> Filetype;
  DetectInXMLFootprint(Footprint, BOM, Encoding, EncodingFixed, Filetype);
  return Filetype;
}

Ref<IyFiletype> CyFiletypeDetector::DetectInEncodedFull(const Ref<IyRewindableInputSource>& Source) {
  return DetectInEncoded(Source, foFull);
}

Ref<IyFiletype> CyFiletypeDetector::DetectInEncodedFull(const Ref<IyURL>& URL) {
  TraceFileSystemOpen(u"CyFiletypeDetector.DetectInEncodedFull", URL);
  return DetectInEncoded(New<CyRewindableInputSource>(URL), foFull);
}

Ref<IyFiletype> CyFiletypeDetector::DetectInEncodedRootOnly(const Ref<IyRewindableInputSource>& Source) {
  return DetectInEncoded(Source, foRootOnly);
}

Ref<IyFiletype> CyFiletypeDetector::DetectInEncodedRootOnly(const Ref<IyURL>& URL) {
  TraceFileSystemOpen(u"CyFiletypeDetector.DetectInEncodedRootOnly", URL);
  return DetectInEncoded(New<CyRewindableInputSource>(URL), foRootOnly);
}

// The text is handed to the footprint as it is, with no decoder and no cap set here. The encoding
// found is therefore a property for the record and plays no part in reading the text.
Ref<IyFiletype> CyFiletypeDetector::DetectInUTF16LE(const Ref<IyRewindableInputSource>& Source,
                                                    TyFiletypeDetectorOptionsType DetectorOptions,
                                                    TyXMLFootprintOptionsType Options,
                                                    const Ref<IyFiletype>& FiletypeAfterStart) {
  bool BOM = false, EncodingFixed = false;
  Ref<IyEncoding> Encoding;
  // The URL's extension is read once, for the declaration's kind and the
  // footprint both: every key in a document's head runs this detection.
  const Ref<IyURL> URL = Source->getURL();
  const TyFileExtKinds Kinds = URL ? TyFileExtKinds::Of(URL->getParts({urlFileExt})) : TyFileExtKinds{};
  CyEncodingDetectorUTF16LE::DetectEncoding(Source, Kinds.DTD, FiletypeAfterStart, BOM, Encoding, EncodingFixed);
  const Ref<IyRewindableInputStream> Stream = Source->getRewindableInputStream();
  // Unlike DetectInEncoded, this rewinds after the encoding detection: the footprint is to see the
  // text from its first character, wherever the detection stopped.
  Stream->Rewind();
  Ref<IyXMLFootprint> Footprint =
      New<CyXMLFootprint>(URL, Kinds, Source->getURLIsReal(), Stream, DetectorOptions, Options);
  Stream->Rewind();
  Ref<IyFiletype> Filetype;
  DetectInXMLFootprint(Footprint, BOM, Encoding, EncodingFixed, Filetype);
  return Filetype;
}

// IDNamespace counts for idXML only, so callers may pass idnXMLFile with the other kinds. Binary
// repeats the 2 of idBinary as a literal and has to follow a change here.
Integer CyFiletypeDetector::ImageIndexOf(TyFiletypeID ID, TyFiletypeIDNamespace IDNamespace) {
  switch (ID) {
    case idDTD:
      return 0;
    case idHTML:
      return 1;
    case idBinary:
    case idJSON:
    case idText:
      return 2;
    case idRelaxNCSchema:
      return 8;
    case idXML:
      switch (IDNamespace) {
        case idnXMLFile:
          return 3;
        case idnXMLSchema:
          return 4;
        case idnXProcScript:
        case idnXSLTStylesheet:
          return 5;
        case idnRelaxNGSchema:
          return 6;
        case idnSchematronSchema:
          return 7;
      }
  }
  // Reached for a code without a case, in the outer or the inner switch; unlike the naming
  // methods, this does not throw.
  return -1;
}

// Sorts the footprint into its kind codes, then builds the record around that same footprint, from
// which the URL is taken too. What Filetype held before is replaced.
void CyFiletypeDetector::DetectInXMLFootprint(const Ref<IyXMLFootprint>& Footprint, bool BOM,
                                              const Ref<IyEncoding>& Encoding, bool EncodingFixed,
                                              Ref<IyFiletype>& Filetype) {
  TyFiletypeID ID;
  TyFiletypeIDNamespace IDNamespace;
  TyFiletypeIDSchema IDSchema;
  DetectInXMLFootprint(Footprint, ID, IDNamespace, IDSchema);
  Filetype = New<CyFiletype>(Footprint->getURL(), Footprint->getURLIsReal(), ID, IDNamespace, IDSchema, BOM, Encoding,
                             EncodingFixed, ImageIndexOf(ID, IDNamespace), Footprint);
}

void CyFiletypeDetector::DetectInXMLFootprint(const Ref<IyXMLFootprint>& F, TyFiletypeID& ID,
                                              TyFiletypeIDNamespace& IDNamespace, TyFiletypeIDSchema& IDSchema) {
  ID = F->getID();
  // The defaults are set before the first return, so the outputs are valid for kinds that are not
  // XML as well.
  IDNamespace = idnXMLFile;
  IDSchema = idsXMLFileWithoutSchema;
  // Relies on idXML being the highest kind code: one added behind it in the enumeration would
  // throw here.
  if (ID > idXML) BadKind();
  if (ID != idXML) return;
  const String NS = F->getRootElementNamespaceURI();
  // The first match decides. The last test also takes a root of a foreign namespace that carries
  // an XSLT version, as a simplified stylesheet does; being last, it cannot turn a schema or a
  // pipeline into a stylesheet.
  if (IsNamespace(NS, NamespaceRelaxNG)) IDNamespace = idnRelaxNGSchema;
  else if (IsNamespace(NS, NamespaceSchematron)) IDNamespace = idnSchematronSchema;
  else if (IsNamespace(NS, NamespaceXMLSchema)) IDNamespace = idnXMLSchema;
  else if (IsNamespace(NS, NamespaceXProc)) IDNamespace = idnXProcScript;
  else if (IsNamespace(NS, NamespaceXSLT) || !F->getRootElementXSLTVersion().empty()) IDNamespace = idnXSLTStylesheet;
  if (IDNamespace != idnXMLFile) return;
  const Ref<IyXMLModels> Models = F->getXMLModels();
  // The most specific statement wins: first a schema mapped to the root's own namespace, then the
  // document's xml-model entries, then the DOCTYPE. A file with an external DTD and a compact
  // Relax NG model therefore counts as defined by Relax NC.
  if (!F->getXMLSchemas()->getSchemaURLByNamespaceURI(NS).empty()) IDSchema = idsXMLFileDefinedByXMLSchemas;
  else if (!F->getRelaxNCSchemas()->getSchemaURLByNamespaceURI(NS).empty())
    IDSchema = idsXMLFileDefinedByRelaxNCSchemas;
  else if (!F->getRelaxNGSchemas()->getSchemaURLByNamespaceURI(NS).empty())
    IDSchema = idsXMLFileDefinedByRelaxNGSchemas;
  else if (Models->getXMLSchemas()->getCount() > 0) IDSchema = idsXMLFileDefinedByXMLSchemas;
  else if (Models->getRelaxNCSchemas()->getCount() > 0) IDSchema = idsXMLFileDefinedByRelaxNCSchemas;
  else if (Models->getRelaxNGSchemas()->getCount() > 0) IDSchema = idsXMLFileDefinedByRelaxNGSchemas;
  else if (F->getDoctypePresent() == ExternalDTD) IDSchema = idsXMLFileDefinedByExternalDTD;
  else if (F->getDoctypePresent() == InternalDTD) IDSchema = idsXMLFileDefinedByInternalDTD;
}

// The kind is set, not detected: the footprint gets an empty stream and is not asked for its ID.
Ref<IyFiletype> CyFiletypeDetector::Binary(const Ref<IyURL>& URL) {
  Ref<IyXMLFootprint> Footprint =
      New<CyXMLFootprint>(URL, true, New<CyInputStreamNIL>(), TyFiletypeDetectorOptionsType{}, foRootOnly);
  return New<CyFiletype>(URL, true, idBinary, idnXMLFile, idsXMLFileWithoutSchema, false,
                         Ref<IyEncoding>(New<CyBinaryEncoding>()), false, 2, Footprint);
}

// Runs the normal full detection over an empty stream, so with no bytes to go by, the URL is what
// can tell the kinds apart.
Ref<IyFiletype> CyFiletypeDetector::Default(const Ref<IyURL>& URL) {
  const bool Real = URL != nullptr;
  return DetectInEncodedFull(
      New<CyRewindableInputSource>(Real ? URL : PlaceholderFileURL(), Real, New<CyRewindableInputStreamNIL>(), u""));
}

Integer SchemaKindOfURL(StringView URL) {
  // A 0 from the depth limit looks the same to the caller as an unknown kind.
  if (SchemaKindDepth >= MaxSchemaKindDepth) return 0;
  ++SchemaKindDepth;
  Integer Kind = 0;
  // Making the URL is inside the try as well, so a failure there also ends as 0. Leave the block
  // without a return: one inside it would skip the decrement below and use up a level of this
  // thread for good.
  try {
    const Ref<IyFiletype> F = CyFiletypeDetector::DetectInEncodedRootOnly(Ref<IyURL>(New<CyURL>(URL)));
    // Stylesheets, pipelines, plain XML, HTML, JSON, text and binary files match no branch and
    // keep 0.
    if (F->getID() == idDTD) Kind = 1;
    else if (F->getID() == idRelaxNCSchema) Kind = 2;
    else if (F->getID() == idXML && F->getIDNamespace() == idnRelaxNGSchema) Kind = 3;
    else if (F->getID() == idXML && F->getIDNamespace() == idnSchematronSchema) Kind = 4;
    else if (F->getID() == idXML && F->getIDNamespace() == idnXMLSchema) Kind = 5;
  } catch (const std::exception&) {
    Kind = 0;
  }
  --SchemaKindDepth;
  return Kind;
}

void TraceFileSystemOpen(StringView, const Ref<IyURL>&) {}
void TraceSyntaxOpen(StringView, const Ref<IyURL>&) {}
