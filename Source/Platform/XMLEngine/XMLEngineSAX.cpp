// The SAX reader: libxml2's SAX2 parser with the content events turned
// into the system's handler calls. The DTD part keeps libxml2's own
// handlers (so entities and defaults work) and reports declarations on the
// way.
#include <libxml/entities.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/uri.h>
#include <libxml/valid.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "IO/FileSystem_y.h"
#include "IO/URL_y.h"
#include "Platform/XMLEngine/XMLEngineCore.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"

namespace xmlengine {

namespace {

[[noreturn]] void XMLEngineSAXRaiseEngine(StringView Message, HRESULT Code) {
  throw EXMLEngineError(String(Message), Code);
}

// Decodes into Out, reusing its room: the events' texts are decoded into the
// same strings again and again instead of a new string each.
void U16Into(String& Out, const xmlChar* S, size_t Len) {
  if (!S || Len == 0) {
    Out.clear();
    return;
  }
  Out.resize(Len);
  Int64 Used = 0, Made = 0;
  DecodeUTF8Block(S, Int64(Len), Used, Out.data(), Int64(Len), Made);
  if (Used == Int64(Len)) Out.resize(size_t(Made));
  else Out = U16(std::string_view(reinterpret_cast<const char*>(S), Len));  // not well-formed: the lenient way
}

// The text of the character events, decoded into room kept from event to
// event: no string is made, grown or zero-filled for an event. A view it
// gives lasts until the next Decode.
class TyEventText {
 public:
  StringView Decode(const xmlChar* S, size_t Len) {
    if (!S || Len == 0) return StringView();
    // UTF-8 never takes fewer bytes than UTF-16 code units.
    if (Len > _Room) {
      _Units.reset(new Char[Len]);
      _Room = Len;
    }
    Char* const Out = _Units.get();
    // Short runs (a reference's character, the break between two tags) are
    // mostly ASCII: copied without the block decoder's set-up.
    if (Len <= 16) {
      size_t I = 0;
      while (I < Len && S[I] < 0x80) {
        Out[I] = Char(S[I]);
        ++I;
      }
      if (I == Len) return StringView(Out, Len);
    }
    Int64 Used = 0, Made = 0;
    DecodeUTF8Block(S, Int64(Len), Used, Out, Int64(Len), Made);
    if (Used == Int64(Len)) return StringView(Out, size_t(Made));
    // Not well-formed: the lenient way.
    _Lenient = U16(std::string_view(reinterpret_cast<const char*>(S), Len));
    return _Lenient;
  }

 private:
  std::unique_ptr<Char[]> _Units;
  size_t _Room = 0;
  String _Lenient;
};

const char16_t* const Features[] = {
    u"prohibit-dtd",
    u"http://xml.org/sax/features/namespaces",
    u"http://xml.org/sax/features/namespace-prefixes",
    u"http://xml.org/sax/features/external-general-entities",
    u"http://xml.org/sax/features/external-parameter-entities",
    u"http://xml.org/sax/features/lexical-handler/parameter-entities",
    u"exhaustive-errors",
    u"schema-validation",
    u"use-schema-location",
    u"preserve-system-identifiers",
    u"server-http-request",
    u"use-inline-schema",
    u"normalize-line-breaks",
    u"schema-declaration-handling",
    u"http://xml.org/sax/features/validation",
    u"http://xml.org/sax/features/external-parameter-entities",
    // Character data is not decoded or reported: for a content handler
    // that reads only the markup.
    u"ignore-character-data",
};

class CySAXReader;

// The attributes of one start tag. While the event runs, an attribute is
// kept as the library's own pointers and its texts are made only when a
// handler asks for them (most handlers read few attributes or none); a list
// a handler holds past its event makes all its texts first (Keep), since
// the library's pointers end with the event.
class CySAXAttributes final : public CyObject, public virtual ISAXAttributes {
 public:
  struct TyItem {
    const xmlChar *Local = nullptr, *Prefix = nullptr, *URI = nullptr, *Value = nullptr;
    size_t ValueLength = 0;
    bool Made = false;  // the texts below are the attribute's
    String URIText, LocalText, QNameText, ValueText;
  };
  // Items[0 .. Count) are the element's; the rest keep their strings' room
  // for the next element (the list is reused while no handler holds it).
  std::vector<TyItem> Items;
  size_t Count = 0;
  // The reader whose name caches decode the library's names; none once
  // the texts are made.
  CySAXReader* Reader = nullptr;
  TyItem& Add() {
    if (Count == Items.size()) Items.emplace_back();
    TyItem& Item = Items[Count++];
    Item.Made = false;
    return Item;
  }
  // Makes every text of the list: the library's pointers end with the event.
  void Keep();
  Integer getLength() override { return static_cast<Integer>(Count); }
  String getURI(Integer I) override;
  String getLocalName(Integer I) override;
  String getQName(Integer I) override;
  String getType(Integer I) override {
    At(I);
    return u"CDATA";
  }
  String getValue(Integer I) override;
  bool getNameViews(Integer I, StringView& URI, StringView& LocalName, StringView& QName) override;

 private:
  TyItem& At(Integer I) {
    if (I < 0 || size_t(I) >= Count)
      XMLEngineSAXRaiseEngine(u"The attribute index is outside the list.", XML_E_ARGUMENT);
    return Items[I];
  }
};

class CySAXLocator final : public CyObject, public virtual ISAXLocator {
 public:
  xmlParserCtxtPtr Ctxt = nullptr;
  Integer Line = 0, Column = 0;
  String SystemId;
  Integer getColumnNumber() override { return Ctxt ? xmlSAX2GetColumnNumber(Ctxt) : Column; }
  Integer getLineNumber() override { return Ctxt ? xmlSAX2GetLineNumber(Ctxt) : Line; }
  String getPublicId() override { return String(); }
  String getSystemId() override {
    if (Ctxt && Ctxt->input && Ctxt->input->filename) return U16(std::string(Ctxt->input->filename));
    return SystemId;
  }
  // Keeps the last position when the parse ends.
  void Detach() {
    if (!Ctxt) return;
    Line = xmlSAX2GetLineNumber(Ctxt);
    Column = xmlSAX2GetColumnNumber(Ctxt);
    SystemId = getSystemId();
    Ctxt = nullptr;
  }
};

class CySAXReader final : public CyObject, public virtual ISAXXMLReader {
 public:
  CySAXReader() {
    for (const char16_t* F : Features) _Features[F] = false;
    _Features[u"http://xml.org/sax/features/namespaces"] = true;
    _Features[u"http://xml.org/sax/features/external-general-entities"] = true;
    _Features[u"http://xml.org/sax/features/external-parameter-entities"] = true;
    _Features[u"prohibit-dtd"] = true;
  }
  bool getFeature(StringView Name) override {
    auto It = _Features.find(String(Name));
    if (It == _Features.end())
      XMLEngineSAXRaiseEngine(FormatText(u"The feature %s is not known.", {Name}), XML_E_ARGUMENT);
    return It->second;
  }
  void putFeature(StringView Name, bool Value) override {
    getFeature(Name);
    _Features[String(Name)] = Value;
  }
  TyDOMVariant getProperty(StringView Name) override {
    if (Name == u"http://xml.org/sax/properties/declaration-handler") return Ref<IyObject>(_Decl);
    if (Name == u"http://xml.org/sax/properties/lexical-handler") return Ref<IyObject>(_Lexical);
    auto It = _Properties.find(String(Name));
    if (It == _Properties.end())
      XMLEngineSAXRaiseEngine(FormatText(u"The property %s is not known.", {Name}), XML_E_ARGUMENT);
    return It->second;
  }
  void putProperty(StringView Name, const TyDOMVariant& Value) override {
    auto Obj = [&]() -> Ref<IyObject> {
      auto* O = std::get_if<Ref<IyObject>>(&Value);
      return O ? *O : nullptr;
    };
    if (Name == u"http://xml.org/sax/properties/declaration-handler") _Decl = Query<ISAXDeclHandler>(Obj());
    else if (Name == u"http://xml.org/sax/properties/lexical-handler") _Lexical = Query<ISAXLexicalHandler>(Obj());
    else if (Name == u"max-element-depth" || Name == u"max-xml-size" || Name == u"schemas" || Name == u"charset" ||
             Name == u"xmldecl-encoding" || Name == u"xmldecl-standalone" || Name == u"xmldecl-version")
      _Properties[String(Name)] = Value;
    else XMLEngineSAXRaiseEngine(FormatText(u"The property %s is not known.", {Name}), XML_E_ARGUMENT);
  }
  Ref<ISAXEntityResolver> getEntityResolver() override { return _Resolver; }
  void putEntityResolver(const Ref<ISAXEntityResolver>& R) override { _Resolver = R; }
  Ref<ISAXContentHandler> getContentHandler() override { return _Content; }
  void putContentHandler(const Ref<ISAXContentHandler>& H) override { _Content = H; }
  Ref<ISAXDTDHandler> getDTDHandler() override { return _DTD; }
  void putDTDHandler(const Ref<ISAXDTDHandler>& H) override { _DTD = H; }
  Ref<ISAXErrorHandler> getErrorHandler() override { return _Error; }
  void putErrorHandler(const Ref<ISAXErrorHandler>& H) override { _Error = H; }
  String getBaseURL() override { return _BaseURL; }
  void putBaseURL(StringView BaseURL) override { _BaseURL = BaseURL; }

  void parse(const TyDOMVariant& Input) override {
    if (auto* S = std::get_if<String>(&Input)) {
      Run(U8(*S), "UTF-8");
    } else if (auto* O = std::get_if<Ref<IyObject>>(&Input); O && *O) {
      Ref<IyInputStream> In = QueryOrRaise<IyInputStream>(*O);
      // A memory stream is parsed where its bytes are.
      auto* M = dynamic_cast<CyMemoryInputStream*>(In.get());
      if (M && M->getCountToGo() <= MaxResourceBytes) {
        const std::string_view Bytes(reinterpret_cast<const char*>(M->getBytesToGo()), size_t(M->getCountToGo()));
        M->Seek(M->getCount());
        Run(Bytes, nullptr);
        return;
      }
      const std::string Bytes = ReadAll(In);
      Run(Bytes, nullptr);
    } else {
      XMLEngineSAXRaiseEngine(u"The input is neither a text nor a stream.", XML_E_ARGUMENT);
    }
  }

  void parseURL(StringView URL) override {
    _BaseURL = URL;
    std::string Bytes;
    {
      TyPolicyScope Scope(TyXMLLoadPolicy{String(URL), String()}, true);
      try {
        Bytes = ReadResource(U8(URL));
      } catch (const EXMLEngineError& E) {
        Report(E.Message(), E.ErrorCode());
        throw;
      }
    }
    Run(Bytes, nullptr);
  }

  // Called from the callbacks: stops the parse on a failure code.
  void Check(HRESULT R) {
    if (R >= 0 || _Stopped) return;
    _Stopped = R;
    xmlStopParser(_Ctxt);
  }

  xmlParserCtxtPtr _Ctxt = nullptr;
  HRESULT _Stopped = 0;
  // The first exception a handler raised: the parse stops, and it is raised
  // again once the library has returned (it never unwinds through C frames).
  std::exception_ptr _Failure;
  Ref<ISAXContentHandler> _Content;
  Ref<ISAXDTDHandler> _DTD;
  Ref<ISAXEntityResolver> _Resolver;
  Ref<ISAXErrorHandler> _Error;
  Ref<ISAXDeclHandler> _Decl;
  Ref<ISAXLexicalHandler> _Lexical;
  Ref<CySAXLocator> _Locator;
  bool _InDTD = false;
  bool _NamespacePrefixes = false;
  bool _IgnoreCharacters = false;
  // The prefixes each open element declares: all in one list, with how
  // many each element added (no list made for every element).
  std::vector<String> _DeclaredPrefixes;
  std::vector<uint32_t> _DeclaredCounts;
  // Names the library keeps in its dictionary (one address per name for the
  // whole parse), decoded once; and qualified names by prefix and local name.
  std::unordered_map<const xmlChar*, String> _Names;
  std::map<std::pair<const xmlChar*, const xmlChar*>, String> _QNames;
  struct TyNameSlot {
    const xmlChar* Key = nullptr;
    const String* Text = nullptr;
  };
  // The dictionary packs names a few bytes apart: the slot is chosen by a
  // multiplying hash of the whole address, so that neighbours do not share
  // one and push each other out at every tag.
  static constexpr unsigned NameSlotBits = 9;
  TyNameSlot _NameSlots[size_t(1) << NameSlotBits];
  struct TyQNameSlot {
    const xmlChar* Prefix = nullptr;
    const xmlChar* Local = nullptr;
    const String* Text = nullptr;
  };
  TyQNameSlot _QNameSlots[size_t(1) << NameSlotBits];
  TyEventText _Text;
  Ref<CySAXAttributes> _Attributes;
  // The same list as handed to the handlers, made once with the list: no
  // reference is taken and dropped for every element. The reader's own
  // references are these two.
  Ref<ISAXAttributes> _AttributesHanded;
  static constexpr int32_t ReaderReferences = 2;

  // A name as UTF-16: from the cache when the dictionary holds it, else
  // decoded into Scratch.
  StringView Name(const xmlChar* S, String& Scratch) {
    if (!S) return StringView();
    // A few slots by address ahead of the table: a document repeats a
    // handful of names, each met at every start and end tag.
    TyNameSlot& Slot =
        _NameSlots[(uint64_t(reinterpret_cast<uintptr_t>(S)) * 0x9E3779B97F4A7C15u) >> (64 - NameSlotBits)];
    if (Slot.Key == S) return *Slot.Text;
    auto It = _Names.find(S);
    if (It == _Names.end()) {
      if (!(_Ctxt && _Ctxt->dict && xmlDictOwns(_Ctxt->dict, S) == 1)) {
        Scratch = U16(S);
        return Scratch;
      }
      It = _Names.emplace(S, U16(S)).first;
    }
    // The table's entries stay where they are until it is cleared.
    Slot = {S, &It->second};
    return It->second;
  }
  // Forgets the names of the last parse (dictionary addresses belong to one).
  void ForgetNames() {
    _Names.clear();
    _QNames.clear();
    for (TyNameSlot& Slot : _NameSlots) Slot = {};
    for (TyQNameSlot& Slot : _QNameSlots) Slot = {};
  }
  // "prefix:local", or the local name without a prefix.
  StringView QName(const xmlChar* Prefix, const xmlChar* Local, StringView LocalText, String& Scratch) {
    if (!Prefix) return LocalText;
    // A few slots by the two addresses ahead of the table, as for names.
    TyQNameSlot& Slot = _QNameSlots[((uint64_t(reinterpret_cast<uintptr_t>(Prefix)) * 31) ^
                                     uint64_t(reinterpret_cast<uintptr_t>(Local))) *
                                        0x9E3779B97F4A7C15u >>
                                    (64 - NameSlotBits)];
    if (Slot.Prefix == Prefix && Slot.Local == Local) return *Slot.Text;
    // Only names of the dictionary are in the table, and their addresses
    // stay theirs for the parse: a pair found there is that name.
    auto It = _QNames.find({Prefix, Local});
    if (It == _QNames.end()) {
      const bool Interned =
          _Ctxt && _Ctxt->dict && xmlDictOwns(_Ctxt->dict, Prefix) == 1 && xmlDictOwns(_Ctxt->dict, Local) == 1;
      Scratch = U16(Prefix);
      Scratch += u':';
      Scratch += LocalText;
      if (!Interned) return Scratch;
      It = _QNames.emplace(std::make_pair(Prefix, Local), Scratch).first;
    }
    // The table's entries stay where they are until it is cleared.
    Slot = {Prefix, Local, &It->second};
    return It->second;
  }
  // The attribute list of the next element: the last one again unless a
  // handler kept it.
  CySAXAttributes& FreshAttributes() {
    if (!_Attributes || _Attributes->RefCount() > ReaderReferences) {
      _Attributes = New<CySAXAttributes>();
      _AttributesHanded = _Attributes;
    }
    _Attributes->Count = 0;
    _Attributes->Reader = this;
    return *_Attributes;
  }

 private:
  void Report(const String& Message, HRESULT Code) {
    if (_Error) _Error->fatalError(_Locator ? Ref<ISAXLocator>(_Locator) : nullptr, Message, Code);
  }
  void Run(std::string_view Bytes, const char* Encoding);

  std::map<String, bool> _Features;
  std::map<String, TyDOMVariant> _Properties;
  String _BaseURL;
};

void CySAXAttributes::Keep() {
  if (!Reader) return;
  for (size_t I = 0; I < Count; ++I) {
    TyItem& Item = Items[I];
    if (Item.Made) continue;
    Item.URIText = getURI(Integer(I));
    Item.LocalText = getLocalName(Integer(I));
    Item.QNameText = getQName(Integer(I));
    Item.ValueText = getValue(Integer(I));
    Item.Made = true;
  }
  Reader = nullptr;
}
String CySAXAttributes::getURI(Integer I) {
  TyItem& Item = At(I);
  if (Item.Made) return Item.URIText;
  String Scratch;
  return String(Reader->Name(Item.URI, Scratch));
}
String CySAXAttributes::getLocalName(Integer I) {
  TyItem& Item = At(I);
  if (Item.Made) return Item.LocalText;
  String Scratch;
  return String(Reader->Name(Item.Local, Scratch));
}
String CySAXAttributes::getQName(Integer I) {
  TyItem& Item = At(I);
  if (Item.Made) return Item.QNameText;
  String ScratchL, ScratchQ;
  const StringView L = Reader->Name(Item.Local, ScratchL);
  return String(Reader->QName(Item.Prefix, Item.Local, L, ScratchQ));
}
bool CySAXAttributes::getNameViews(Integer I, StringView& URI, StringView& LocalName, StringView& QName) {
  TyItem& Item = At(I);
  if (!Item.Made) {
    // A name the dictionary does not hold is decoded into the item's own
    // strings, which stay as they are until the list is filled again.
    URI = Reader->Name(Item.URI, Item.URIText);
    LocalName = Reader->Name(Item.Local, Item.LocalText);
    QName = Reader->QName(Item.Prefix, Item.Local, LocalName, Item.QNameText);
    return true;
  }
  URI = Item.URIText;
  LocalName = Item.LocalText;
  QName = Item.QNameText;
  return true;
}
String CySAXAttributes::getValue(Integer I) {
  TyItem& Item = At(I);
  if (Item.Made) return Item.ValueText;
  String Text;
  U16Into(Text, Item.Value, Item.ValueLength);
  return Text;
}

CySAXReader* ReaderOf(void* Ctx) { return static_cast<CySAXReader*>(static_cast<xmlParserCtxtPtr>(Ctx)->_private); }

// Content events.
void OnStartDocument(void* Ctx) {
  xmlSAX2StartDocument(Ctx);
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Content) R->Check(R->_Content->startDocument());
}
void OnEndDocument(void* Ctx) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Content) R->Check(R->_Content->endDocument());
}
void OnStartElementNs(void* Ctx, const xmlChar* Local, const xmlChar* Prefix, const xmlChar* URI, int NbNs,
                      const xmlChar** Ns, int NbAttributes, int /*NbDefaulted*/, const xmlChar** Attributes) {
  CySAXReader* R = ReaderOf(Ctx);
  if (!R->_Content) return;
  uint32_t Declared = 0;
  for (int I = 0; I < NbNs && !R->_Stopped; ++I, ++Declared) {
    R->_DeclaredPrefixes.push_back(U16(Ns[2 * I]));
    R->Check(R->_Content->startPrefixMapping(R->_DeclaredPrefixes.back(), U16(Ns[2 * I + 1])));
  }
  R->_DeclaredCounts.push_back(Declared);
  CySAXAttributes& A = R->FreshAttributes();
  // With the feature "namespace-prefixes" the declarations are attributes
  // too, ahead of the others.
  if (R->_NamespacePrefixes)
    for (int I = 0; I < NbNs; ++I) {
      String P = Ns[2 * I] ? U16(Ns[2 * I]) : String();
      CySAXAttributes::TyItem& Item = A.Add();
      Item.Made = true;
      Item.URIText.clear();
      Item.LocalText = P.empty() ? String(u"xmlns") : P;
      Item.QNameText = P.empty() ? String(u"xmlns") : u"xmlns:" + P;
      Item.ValueText = U16(Ns[2 * I + 1]);
    }
  for (int I = 0; I < NbAttributes; ++I) {
    const xmlChar** At = Attributes + 5 * I;
    CySAXAttributes::TyItem& Item = A.Add();
    Item.Local = At[0];
    Item.Prefix = At[1];
    Item.URI = At[2];
    Item.Value = At[3];
    Item.ValueLength = size_t(At[4] - At[3]);
  }
  // A list the handler holds on to gets its texts before the library's
  // pointers end, also when the handler raises.
  struct TyKeepIfHeld {
    CySAXReader* R;
    ~TyKeepIfHeld() {
      if (R->_Attributes && R->_Attributes->RefCount() > CySAXReader::ReaderReferences) R->_Attributes->Keep();
    }
  } KeepIfHeld{R};
  String ScratchL, ScratchU, ScratchQ;
  const StringView L = R->Name(Local, ScratchL);
  const StringView U = R->Name(URI, ScratchU);
  if (!R->_Stopped)
    R->Check(R->_Content->startElement(U, L, R->QName(Prefix, Local, L, ScratchQ), R->_AttributesHanded));
}
void OnEndElementNs(void* Ctx, const xmlChar* Local, const xmlChar* Prefix, const xmlChar* URI) {
  CySAXReader* R = ReaderOf(Ctx);
  if (!R->_Content) return;
  String ScratchL, ScratchU, ScratchQ;
  const StringView L = R->Name(Local, ScratchL);
  const StringView U = R->Name(URI, ScratchU);
  R->Check(R->_Content->endElement(U, L, R->QName(Prefix, Local, L, ScratchQ)));
  // The element's own declarations end with it.
  if (R->_DeclaredCounts.empty()) return;
  const size_t First = R->_DeclaredPrefixes.size() - R->_DeclaredCounts.back();
  for (size_t I = First; I < R->_DeclaredPrefixes.size(); ++I)
    if (!R->_Stopped) R->Check(R->_Content->endPrefixMapping(R->_DeclaredPrefixes[I]));
  R->_DeclaredPrefixes.resize(First);
  R->_DeclaredCounts.pop_back();
}
void OnCharacters(void* Ctx, const xmlChar* Ch, int Len) {
  CySAXReader* R = ReaderOf(Ctx);
  if (!R->_Content || R->_IgnoreCharacters) return;
  R->Check(R->_Content->characters(R->_Text.Decode(Ch, size_t(Len))));
}
void OnIgnorable(void* Ctx, const xmlChar* Ch, int Len) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Content) R->Check(R->_Content->ignorableWhitespace(R->_Text.Decode(Ch, size_t(Len))));
}
void OnCData(void* Ctx, const xmlChar* Ch, int Len) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Lexical) R->Check(R->_Lexical->startCDATA());
  if (R->_Content && !R->_Stopped && !R->_IgnoreCharacters)
    R->Check(R->_Content->characters(R->_Text.Decode(Ch, size_t(Len))));
  if (R->_Lexical && !R->_Stopped) R->Check(R->_Lexical->endCDATA());
}
void OnPI(void* Ctx, const xmlChar* Target, const xmlChar* Data) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Content && !R->_InDTD) R->Check(R->_Content->processingInstruction(U16(Target), U16(Data)));
}
void OnComment(void* Ctx, const xmlChar* Value) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Lexical) R->Check(R->_Lexical->comment(U16(Value)));
}

// DTD events: libxml2's own handling, then the report.
void OnInternalSubset(void* Ctx, const xmlChar* Name, const xmlChar* ExternalID, const xmlChar* SystemID) {
  xmlSAX2InternalSubset(Ctx, Name, ExternalID, SystemID);
  CySAXReader* R = ReaderOf(Ctx);
  R->_InDTD = true;
  if (R->_Lexical) R->Check(R->_Lexical->startDTD(U16(Name), U16(ExternalID), U16(SystemID)));
}
void OnExternalSubset(void* Ctx, const xmlChar* Name, const xmlChar* ExternalID, const xmlChar* SystemID) {
  xmlSAX2ExternalSubset(Ctx, Name, ExternalID, SystemID);
  CySAXReader* R = ReaderOf(Ctx);
  R->_InDTD = false;
  // A document type declaration with a fatal error has no end to report:
  // the parse goes on and fails with that error, so a handler that stops
  // at the end of the declaration never takes a broken one for a whole.
  if (R->_Lexical && !R->_Stopped && R->_Ctxt->wellFormed) R->Check(R->_Lexical->endDTD());
}
// A content model as declared, without blanks: "(a|b)*", "(#PCDATA|a)*",
// "(a,(b|c)+,d?)". The library keeps a group as a chain of pairs; a chain
// of one kind is written as one group. No length limit.
void WriteParticle(xmlElementContentPtr C, std::string& Out);
void WriteMembers(xmlElementContentPtr C, xmlElementContentType Kind, std::string& Out) {
  if (C->type == Kind && C->ocur == XML_ELEMENT_CONTENT_ONCE) {
    WriteMembers(C->c1, Kind, Out);
    Out += Kind == XML_ELEMENT_CONTENT_SEQ ? ',' : '|';
    WriteMembers(C->c2, Kind, Out);
  } else {
    WriteParticle(C, Out);
  }
}
void WriteOccurrence(xmlElementContentPtr C, std::string& Out) {
  switch (C->ocur) {
    case XML_ELEMENT_CONTENT_OPT:
      Out += '?';
      break;
    case XML_ELEMENT_CONTENT_MULT:
      Out += '*';
      break;
    case XML_ELEMENT_CONTENT_PLUS:
      Out += '+';
      break;
    default:
      break;
  }
}
void WriteParticle(xmlElementContentPtr C, std::string& Out) {
  if (!C) return;
  switch (C->type) {
    case XML_ELEMENT_CONTENT_PCDATA:
      Out += "#PCDATA";
      break;
    case XML_ELEMENT_CONTENT_ELEMENT:
      if (C->prefix) (Out += reinterpret_cast<const char*>(C->prefix)) += ':';
      if (C->name) Out += reinterpret_cast<const char*>(C->name);
      break;
    case XML_ELEMENT_CONTENT_SEQ:
    case XML_ELEMENT_CONTENT_OR:
      Out += '(';
      WriteMembers(C->c1, C->type, Out);
      Out += C->type == XML_ELEMENT_CONTENT_SEQ ? ',' : '|';
      WriteMembers(C->c2, C->type, Out);
      Out += ')';
      break;
  }
  WriteOccurrence(C, Out);
}
void WriteContentModel(xmlElementContentPtr C, std::string& Out) {
  if (!C) return;
  if (C->type == XML_ELEMENT_CONTENT_PCDATA || C->type == XML_ELEMENT_CONTENT_ELEMENT) {
    // A group of one particle.
    Out += '(';
    xmlElementContentOccur O = C->ocur;
    C->ocur = XML_ELEMENT_CONTENT_ONCE;
    WriteParticle(C, Out);
    C->ocur = O;
    Out += ')';
    WriteOccurrence(C, Out);
    return;
  }
  WriteParticle(C, Out);
}

void OnElementDecl(void* Ctx, const xmlChar* Name, int Type, xmlElementContentPtr Content) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Decl) {
    String Model;
    if (Type == XML_ELEMENT_TYPE_EMPTY) Model = u"EMPTY";
    else if (Type == XML_ELEMENT_TYPE_ANY) Model = u"ANY";
    else {
      std::string Text;
      WriteContentModel(Content, Text);
      Model = U16(Text);
    }
    String Scratch;
    R->Check(R->_Decl->elementDecl(R->Name(Name, Scratch), Model));
  }
  xmlSAX2ElementDecl(Ctx, Name, Type, Content);
}
void OnAttributeDecl(void* Ctx, const xmlChar* Elem, const xmlChar* FullName, int Type, int Def,
                     const xmlChar* DefaultValue, xmlEnumerationPtr Tree) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Decl) {
    static const char16_t* const Types[] = {u"",         u"CDATA",   u"ID",       u"IDREF", u"IDREFS", u"ENTITY",
                                            u"ENTITIES", u"NMTOKEN", u"NMTOKENS", u"",      u""};
    String T = Type >= 1 && Type <= 8 ? String(Types[Type]) : String();
    if (Type == XML_ATTRIBUTE_ENUMERATION || Type == XML_ATTRIBUTE_NOTATION) {
      T = Type == XML_ATTRIBUTE_NOTATION ? u"NOTATION (" : u"(";
      for (xmlEnumerationPtr E = Tree; E; E = E->next) T += U16(E->name) + (E->next ? u"|" : u")");
    }
    const char16_t* D = Def == XML_ATTRIBUTE_REQUIRED  ? u"#REQUIRED"
                        : Def == XML_ATTRIBUTE_IMPLIED ? u"#IMPLIED"
                        : Def == XML_ATTRIBUTE_FIXED   ? u"#FIXED"
                                                       : u"";
    // The names come from the library's dictionary: an element's name,
    // met once for each of its attributes, is decoded once.
    String ScratchE, ScratchA;
    R->Check(R->_Decl->attributeDecl(R->Name(Elem, ScratchE), R->Name(FullName, ScratchA), T, D, U16(DefaultValue)));
  }
  xmlSAX2AttributeDecl(Ctx, Elem, FullName, Type, Def, DefaultValue, Tree);
}
void OnEntityDecl(void* Ctx, const xmlChar* Name, int Type, const xmlChar* PublicId, const xmlChar* SystemId,
                  xmlChar* Content) {
  CySAXReader* R = ReaderOf(Ctx);
  bool Parameter = Type == XML_INTERNAL_PARAMETER_ENTITY || Type == XML_EXTERNAL_PARAMETER_ENTITY;
  String N = (Parameter ? u"%" : u"") + U16(Name);
  if (R->_Decl) {
    if (Type == XML_INTERNAL_GENERAL_ENTITY || Type == XML_INTERNAL_PARAMETER_ENTITY)
      R->Check(R->_Decl->internalEntityDecl(N, U16(Content)));
    else if (Type != XML_EXTERNAL_GENERAL_UNPARSED_ENTITY)
      R->Check(R->_Decl->externalEntityDecl(N, U16(PublicId), U16(SystemId)));
  }
  DeclareEntity(Ctx, Name, Type, PublicId, SystemId, Content);
}
void OnNotationDecl(void* Ctx, const xmlChar* Name, const xmlChar* PublicId, const xmlChar* SystemId) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_DTD) R->Check(R->_DTD->notationDecl(U16(Name), U16(PublicId), U16(SystemId)));
  xmlSAX2NotationDecl(Ctx, Name, PublicId, SystemId);
}
void OnUnparsedEntityDecl(void* Ctx, const xmlChar* Name, const xmlChar* PublicId, const xmlChar* SystemId,
                          const xmlChar* Notation) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_DTD) R->Check(R->_DTD->unparsedEntityDecl(U16(Name), U16(PublicId), U16(SystemId), U16(Notation)));
  xmlSAX2UnparsedEntityDecl(Ctx, Name, PublicId, SystemId, Notation);
}
// Runs a callback with a guard: a handler's exception is kept, the parser
// stopped, and no later callback reaches the handlers.
template <auto Callback, class... A>
void Guarded(void* Ctx, A... Args) {
  CySAXReader* R = ReaderOf(Ctx);
  if (R->_Failure) return;
  try {
    Callback(Ctx, Args...);
  } catch (...) {
    R->_Failure = std::current_exception();
    if (!R->_Stopped) R->_Stopped = static_cast<HRESULT>(0x80004005u);
    xmlStopParser(R->_Ctxt);
  }
}

// The current policy's refusal of URL (CheckResourcePolicy); nil when it
// may be read, or when it is no valid URL at all: the resolver reads
// nothing of such a URL and reports it as such.
std::exception_ptr RefusalOf(const char* URL) {
  try {
    (void)CheckResourcePolicy(URL);
    return nullptr;
  } catch (const std::exception&) {
    const std::exception_ptr Refused = std::current_exception();
    try {
      (void)New<CyURL>(U16(std::string_view(URL)), true);
    } catch (const std::exception&) {
      return nullptr;
    }
    return Refused;
  }
}

// Every external resource of a SAX parse (the DTD subset, external
// entities) comes through the entity loader, which asks this hook first:
// the resolver may hand over another system identifier or the bytes.
xmlParserInputPtr ResolveThroughHandler(void* Data, const char* URL, const char* PublicId, xmlParserCtxtPtr C,
                                        bool& Handled) {
  auto* R = static_cast<CySAXReader*>(Data);
  if (!R->_Resolver || !R->_Ctxt || R->_Stopped) return nullptr;
  // The resolver reads only what the engine itself would: a refused URL
  // never reaches it (the engine's reading would refuse it the same way).
  // In a parse that reads external entities the refusal ends the parse
  // with its reason, as a resource the resolver cannot read does. A URL
  // that is no valid URL goes to the resolver, which reads nothing and
  // reports it as such.
  if (const std::exception_ptr Refused = RefusalOf(URL)) {
    Handled = true;
    try {
      std::rethrow_exception(Refused);
    } catch (const std::exception& E) {
      KeepResourceFailure(URL, E);
      const TyPolicyScope* P = TyPolicyScope::Current();
      if (P && P->ReadExternals) {
        if (R->_Error)
          R->_Error->fatalError(R->_Locator ? Ref<ISAXLocator>(R->_Locator) : nullptr, ExceptionMessageW(E),
                                XML_E_RESOURCE);
        R->Check(XML_E_RESOURCE);
      }
    }
    return nullptr;
  }
  try {
    String Resolved = U16(reinterpret_cast<const xmlChar*>(URL));
    TyDOMVariant V =
        R->_Resolver->resolveEntity(PublicId ? U16(reinterpret_cast<const xmlChar*>(PublicId)) : String(), Resolved);
    if (auto* S = std::get_if<String>(&V)) {
      Handled = true;
      std::string U = U8(*S);
      return xmlLoadExternalEntity(U.c_str(), PublicId, C);
    }
    if (auto* O = std::get_if<Ref<IyObject>>(&V); O && *O) {
      Ref<IyInputStream> In = Query<IyInputStream>(*O);
      if (In) {
        Handled = true;
        std::string Bytes = ReadAll(In);
        xmlParserInputBufferPtr B =
            xmlParserInputBufferCreateMem(Bytes.data(), static_cast<int>(Bytes.size()), XML_CHAR_ENCODING_NONE);
        xmlParserInputPtr P = B ? xmlNewIOInputStream(C, B, XML_CHAR_ENCODING_NONE) : nullptr;
        if (P) P->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(URL)));
        return P;
      }
    }
  } catch (const std::exception& E) {
    // A resolver that fails stops the parse; nothing unwinds through the
    // library.
    Handled = true;
    auto* Engine = dynamic_cast<const EXMLEngineError*>(&E);
    R->Check(Engine && Engine->ErrorCode() < 0 ? Engine->ErrorCode() : static_cast<HRESULT>(0x80004005u));
    return nullptr;
  }
  return nullptr;
}

// The bytes the library has not read yet, for its read callback.
struct TyBytesCursor {
  const char* At;
  const char* End;
};
int ReadBytes(void* Context, char* Buffer, int Length) {
  auto* Cursor = static_cast<TyBytesCursor*>(Context);
  const size_t Count = std::min(size_t(Cursor->End - Cursor->At), size_t(Length > 0 ? Length : 0));
  // No bytes left (or none at all: an empty view may have no address).
  if (Count == 0) return 0;
  std::memcpy(Buffer, Cursor->At, Count);
  Cursor->At += Count;
  return int(Count);
}

void CySAXReader::Run(std::string_view Bytes, const char* Encoding) {
  xmlSAXHandler H;
  xmlSAXVersion(&H, 2);
  H.startDocument = Guarded<OnStartDocument>;
  H.endDocument = Guarded<OnEndDocument>;
  H.startElementNs = Guarded<OnStartElementNs>;
  H.endElementNs = Guarded<OnEndElementNs>;
  // Without character data the library is given no handler for it, so it
  // makes no call for every run of text.
  if (_Features[u"ignore-character-data"]) H.characters = nullptr;
  else H.characters = Guarded<OnCharacters>;
  H.ignorableWhitespace = Guarded<OnIgnorable>;
  H.cdataBlock = Guarded<OnCData>;
  H.processingInstruction = Guarded<OnPI>;
  H.comment = Guarded<OnComment>;
  H.internalSubset = Guarded<OnInternalSubset>;
  H.externalSubset = Guarded<OnExternalSubset>;
  H.elementDecl = Guarded<OnElementDecl>;
  H.attributeDecl = Guarded<OnAttributeDecl>;
  H.entityDecl = Guarded<OnEntityDecl>;
  H.resolveEntity = ResolveEntity;
  H.notationDecl = Guarded<OnNotationDecl>;
  H.unparsedEntityDecl = Guarded<OnUnparsedEntityDecl>;
  H.serror = nullptr;
  H.error = nullptr;
  H.warning = nullptr;

  _Stopped = 0;
  _Failure = nullptr;
  _InDTD = false;
  _NamespacePrefixes = _Features[u"http://xml.org/sax/features/namespace-prefixes"];
  _IgnoreCharacters = _Features[u"ignore-character-data"];
  _DeclaredPrefixes.clear();
  _DeclaredCounts.clear();
  ForgetNames();
  _Locator = New<CySAXLocator>();
  TyPolicyScope Scope(TyXMLLoadPolicy{_BaseURL, String()},
                      _Features[u"http://xml.org/sax/features/external-general-entities"] ||
                          _Features[u"http://xml.org/sax/features/external-parameter-entities"]);
  TyErrorCollector Collector;
  TyEntityHookScope Hook(ResolveThroughHandler, this);
  _Ctxt = xmlNewParserCtxt();
  if (!_Ctxt) XMLEngineSAXRaiseEngine(u"Out of memory.", XML_E_PARSE);
  *_Ctxt->sax = H;
  _Ctxt->_private = this;
  _Locator->Ctxt = _Ctxt;
  if (_Content) Check(_Content->putDocumentLocator(_Locator));
  int Options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_DTDATTR;
  if (Scope.ReadExternals) Options |= XML_PARSE_DTDLOAD;
  std::string URL = U8(_BaseURL);
  bool ProhibitDTD = _Features[u"prohibit-dtd"];
  const TyMarkupPrecheck Precheck = PrecheckMarkup(Bytes, ProhibitDTD);
  if (ProhibitDTD && Precheck.Doctype) {
    _Locator->Detach();
    xmlFreeParserCtxt(_Ctxt);
    _Ctxt = nullptr;
    Report(u"DTD is prohibited.\r\n", XML_E_PARSE);
    XMLEngineSAXRaiseEngine(u"DTD is prohibited.\r\n", XML_E_PARSE);
  }
  if (Precheck.MayBeCrowded && LineOfCrowdedStartTag(Bytes)) {
    _Locator->Detach();
    xmlFreeParserCtxt(_Ctxt);
    _Ctxt = nullptr;
    Report(CrowdedStartTagMessage(), XML_E_PARSE);
    XMLEngineSAXRaiseEngine(CrowdedStartTagMessage(), XML_E_PARSE);
  }
  // The library reads the bytes where they are, a piece at a time, rather
  // than copying the whole document into its own buffer first: its buffer
  // stays small and what it parses is still in the cache.
  TyBytesCursor Cursor{Bytes.data(), Bytes.data() + Bytes.size()};
  xmlDocPtr Doc =
      xmlCtxtReadIO(_Ctxt, ReadBytes, nullptr, &Cursor, URL.empty() ? nullptr : URL.c_str(), Encoding, Options);
  bool WellFormed = _Ctxt->wellFormed;
  if (Doc) xmlFreeDoc(Doc);
  if (_Ctxt->myDoc && _Ctxt->myDoc != Doc) xmlFreeDoc(_Ctxt->myDoc);
  _Ctxt->myDoc = nullptr;
  _Locator->Detach();
  xmlFreeParserCtxt(_Ctxt);
  _Ctxt = nullptr;
  ForgetNames();
  if (_Failure) std::rethrow_exception(std::exchange(_Failure, nullptr));
  if (_Stopped) {
    String M = FormatText(u"The parse was stopped by a handler (0x%.8X).\r\n", {_Stopped});
    Report(M, _Stopped);
    XMLEngineSAXRaiseEngine(M, _Stopped);
  }
  if (!WellFormed || Collector.HasErrors()) {
    String M = Collector.FirstMessage();
    if (M.empty()) M = u"The document could not be read.\r\n";
    HRESULT Code = !Collector.ResourceFailures.empty() ? XML_E_RESOURCE : XML_E_PARSE;
    Report(M, Code);
    XMLEngineSAXRaiseEngine(M, Code);
  }
}

}  // namespace

Ref<ISAXXMLReader> NewSAXReader() { return New<CySAXReader>(); }

}  // namespace xmlengine
