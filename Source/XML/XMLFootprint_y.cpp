/*
 * Turns the opening part of an input stream into a record of what kind of document it is and which
 * schemas it names. The constructor runs Parse and then Resolve: Parse takes a bounded text, Walk
 * goes node by node up to the root element and fills the fields through the handlers for each node
 * type, and Parse then makes the views that fit the root. An XMLFootprintException thrown on the
 * way is kept in _Error and does not leave the constructor. The handlers share the raw
 * _XMLIterator, which is valid during Parse only, so they must not be called later.
 */
#include "XML/XMLFootprint_y.h"

#include <algorithm>
#include <initializer_list>

#include "IO/FiletypeByFileExt_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "Text/StreamWrappers_y.h"
#include "XML/Resolver_y.h"
#include "XML/XMLFootprintErrors_y.h"
#include "XML/XMLFootprintLookup_y.h"
#include "XML/XMLFootprintParsers_y.h"
#include "XML/XMLFootprintViews_y.h"
#include "XML/XMLIterator_y.h"

namespace {
// Whether Text may hold an element of one of the local names: a start tag
// puts the name right after '<' or a prefix's ':'. A text where no name
// stands so holds no such element.
bool MayHoldElement(StringView Text, std::initializer_list<StringView> LocalNames) {
  // The name must directly follow '<' or ':', so the name in a start tag rng:include counts and
  // the same word in a sentence does not. A longer name that begins alike, such as includeAll,
  // counts too; that costs a scan which finds nothing but loses nothing. At > 0 guards the look at
  // the character before.
  for (const StringView Name : LocalNames)
    for (size_t At = Text.find(Name); At != StringView::npos; At = Text.find(Name, At + 1))
      if (At > 0 && (Text[At - 1] == u'<' || Text[At - 1] == u':')) return true;
  return false;
}

constexpr StringView TVX013 = u"TVX013";
constexpr StringView TVX014 = u"TVX014";
constexpr StringView TVX016 = u"TVX016";

bool XMLFootprintIsBlank(StringView Text) {
  // An empty text is blank too, and the merge functions below rely on that to refuse an empty URL.
  for (Char C : Text)
    if (C != u'\t' && C != u'\n' && C != u'\r' && C != u' ') return false;
  return true;
}

// "html" with its ASCII letters in either case, compared in place: every
// detection asks it of the root.
bool IsHTMLName(StringView Name) {
  constexpr StringView HTML = u"HTML";
  if (Name.size() != HTML.size()) return false;
  for (size_t I = 0; I < HTML.size(); ++I) {
    const Char C = Name[I];
    if (((C >= u'a' && C <= u'z') ? Char(C - 32) : C) != HTML[I]) return false;
  }
  return true;
}

bool IsWord(const TyAttribute& A) { return A.Quotes == aqUnquoted; }
bool IsLiteral(const TyAttribute& A) { return A.Quotes == aqQuoted; }

String ValueAfter(const Ref<IyFastStringAssoc>& A, StringView Name, bool& Present) {
  Present = A->getIsMember(String(Name));
  return Present ? A->getValuesByID(String(Name)) : String();
}

[[noreturn]] void InvalidValue(const TyLocation& At, StringView Name) {
  throw XMLFootprintException(At, StringView(FormatText(FootprintAttributeValueInvalid, {String(Name)})), TVX013);
}

// Appends the UTF-16 code units that Input gives (as bytes) to Text until
// Text holds Max units or Input ends. A read may end inside a unit: its
// first byte waits in Odd (-1: none) for the next read. Reads go through a
// buffer on the stack, so the text is never filled with zeros only to be
// overwritten.
void ReadUpTo(const Ref<IyInputStream>& Input, String& Text, size_t Max, int& Odd) {
  Char Buffer[8192];
  auto* const Bytes = reinterpret_cast<unsigned char*>(Buffer);
  while (Text.size() < Max) {
    // A waiting byte goes to the front of the buffer and the read starts behind it. If 5 bytes
    // come with none held, two units are appended and the fifth byte waits, to be joined by the
    // next read from Bytes[1] on. The request is never zero: room for one unit asks for 2 bytes,
    // or for 1 when a byte is held. A byte still waiting when the input ends is not added to the
    // text.
    const size_t Held = Odd >= 0 ? 1 : 0;
    if (Held) Bytes[0] = static_cast<unsigned char>(Odd);
    const Int64 N = Input->Read(Bytes + Held, Int64(std::min(sizeof Buffer, 2 * (Max - Text.size())) - Held));
    if (N <= 0) return;
    const size_t Have = Held + size_t(N);
    // Room for the line iterator's terminating zero too.
    if (Text.capacity() < Text.size() + Have / 2 + 1)
      Text.reserve(std::max(2 * Text.capacity(), Text.size() + Have / 2 + 1));
    Text.append(Buffer, Have / 2);
    Odd = Have % 2 ? Bytes[Have - 1] : -1;
  }
}

// Whether the first code units of the text are enough: they hold the root
// element, and the document is not of a kind whose view reads on past its
// root (schemas, pipelines and stylesheets in full mode, stylesheets always).
bool HeadSuffices(StringView Head, TyXMLFootprintOptionsType Options) {
  // Read in place: the walk stops at the root, a few lines in.
  const Ref<IyXMLIterator> I = New<CyXMLIterator>(New<CyTextViewLineIterator>(Head));
  for (; !I->IsDone(); I->Next()) {
    const TyNode& N = *I->CurrentNode();
    // Walk gives up at these nodes as well, so reading more text would not change the outcome.
    if (N.Type_ == ntElementEnd || N.Type_ == ntInvalid) return true;
    if (N.Type_ != ntElement && N.Type_ != ntElementStart) continue;
    const String& NS = N.NamespaceURI;
    // This test stands before the root-only answer because a stylesheet view reads past the root
    // in both modes. A root of another vocabulary with an XSLT version attribute gets such a view
    // too, so it also needs the longer text.
    if (IsNamespace(NS, NamespaceXSLT) || !I->GetAttributeValue(NamespaceXSLT, u"version").empty()) return false;
    if (Options == foRootOnly) return true;
    return !IsNamespace(NS, NamespaceRelaxNG) && !IsNamespace(NS, NamespaceSchematron) &&
           !IsNamespace(NS, NamespaceXMLSchema) && !IsNamespace(NS, NamespaceXProc);
  }
  return false;
}

// The bounded text of the opening part: at most Limit bytes (Limit / 2
// code units); Cut says the input went on beyond them. A short head is read
// first and is all that is read when it suffices, so a large document costs
// what a small one does. Size is the number of bytes of the text. The text
// goes to the line iterator whole, without a copy.
String Bounded(const Ref<IyInputStream>& Input, Int64 Limit, TyXMLFootprintOptionsType Options, bool& Cut,
               size_t& Size) {
  constexpr size_t ShortHead = 4 * 1024;
  const size_t LimitUnits = size_t(Limit) / 2;
  String Text;
  int Odd = -1;
  // ShortHead counts code units, so it is 8192 bytes. One unit more than First is read to learn
  // whether the input goes on: with First = 4096, up to 4096 units are the whole input and the
  // head is not examined, while 4097 mean that there is more.
  const size_t First = std::min(ShortHead, LimitUnits);
  ReadUpTo(Input, Text, First + 1, Odd);
  Cut = false;
  // The units read past the short head stay: the rest of the input follows
  // them, so dropping them would cut a piece out of the middle.
  if (Text.size() > First && HeadSuffices(StringView(Text).substr(0, First), Options)) Text.resize(First);
  else if (Text.size() > First) {
    // The text grows on from the units already held, with Odd carrying a half unit over. Cut can
    // become true only here; a head that suffices leaves it false although more input follows,
    // because the walk ends inside that head.
    ReadUpTo(Input, Text, LimitUnits + 1, Odd);
    Cut = Text.size() > LimitUnits;
    if (Cut) Text.resize(LimitUnits);
  }
  Size = 2 * Text.size();
  return Text;
}
}  // namespace

CyXMLFootprint::CyXMLFootprint(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, const Ref<IyInputStream>& InputStream,
                               TyFiletypeDetectorOptionsType FiletypeDetectorOptions,
                               TyXMLFootprintOptionsType XMLFootprintOptions)
    : CyXMLFootprint(BaseURL, BaseURL ? TyFileExtKinds::Of(BaseURL->getParts({urlFileExt})) : TyFileExtKinds{},
                     BaseURLIsReal, InputStream, FiletypeDetectorOptions, XMLFootprintOptions) {}

TyFileExtKinds TyFileExtKinds::Of(StringView Ext) {
  return {CyFiletypeByFileExt::IsBinaryByFileExt(Ext), CyFiletypeByFileExt::IsDTDByFileExt(Ext),
          CyFiletypeByFileExt::IsJSONByFileExt(Ext), CyFiletypeByFileExt::IsRelaxNCSchemaByFileExt(Ext)};
}

CyXMLFootprint::CyXMLFootprint(const Ref<IyURL>& BaseURL, const TyFileExtKinds& Kinds, bool BaseURLIsReal,
                               const Ref<IyInputStream>& InputStream,
                               TyFiletypeDetectorOptionsType FiletypeDetectorOptions,
                               TyXMLFootprintOptionsType XMLFootprintOptions)
    : _BaseURL(BaseURL),
      _BaseURLIsReal(BaseURLIsReal),
      _FiletypeDetectorOptions(FiletypeDetectorOptions),
      _XMLFootprintOptions(XMLFootprintOptions) {
  if (_BaseURL) _FileExt = Kinds;
  // The lists must exist before Parse, as the walk adds to _XMLModels and _XMLSchemas. Resolve
  // comes last because it goes through the models that Parse collected.
  _XMLModels = New<CyXMLModels>();
  _RelaxNCSchemas = New<CyRelaxNCSchemas>();
  _RelaxNGSchemas = New<CyRelaxNGSchemas>();
  _XMLSchemas = New<CyXMLSchemas>();
  Parse(InputStream);
  Resolve();
}

void CyXMLFootprint::Parse(const Ref<IyInputStream>& InputStream) {
  // With a real URL whose extension says binary or DTD the stream is not read and the walk gets an
  // empty text. When the URL is not real, the extension does not prevent reading.
  const Int64 Limit = _XMLFootprintOptions == foFull ? FullLimit : RootOnlyLimit;
  bool Cut = false;
  size_t Size = 0;
  String Text;
  if (!_BaseURLIsReal || (!_FileExt.Binary && !_FileExt.DTD))
    Text = Bounded(InputStream, Limit, _XMLFootprintOptions, Cut, Size);
  const Ref<CyInputStreamLineIterator> Lines = New<CyInputStreamLineIterator>(std::move(Text));
  const Ref<IyXMLIterator> Iterator = New<CyXMLIterator>(Ref<IyLineIterator>(Lines));
  _XMLIterator = Iterator.get();  // held by Iterator until Parse ends
  TyWalkEnd End = TyWalkEnd::Done;
  // A walk that ran out of a cut text may have stopped short of the root, so it is reported as too
  // large. One that ran out of a whole text is an error only when the text starts like markup;
  // other text passes without an error and can be identified as plain text.
  try {
    End = Walk();
    if (End == TyWalkEnd::Done && Cut)
      throw XMLFootprintNotUnderstood(TyLocation{}, StringView(FormatText(FootprintTooLarge, {Integer(Limit)})));
    // Markup that never reaches a root element (an instruction or
    // declaration left open) is a document that could not be read.
    if (End == TyWalkEnd::Done && _XMLIterator->DataStartsWithXMLBracket())
      throw XMLFootprintNotUnderstood(TyLocation{}, FootprintNoRootElement);
  } catch (const XMLFootprintException& E) {
    const String URL = _BaseURL ? _BaseURL->getToStr() : String();
    _Error = New<CyXMLErr>(New<CyXMLLocation>(URL, E.getLine(), E.getLinepos(), E.getLine2(), E.getLinepos2()),
                           E.getReason(), E.getReasonDoc(), E.getReasonID(), errError);
    // What the walk could not read keeps what it read before; a fault of
    // the content leaves no schema fields.
    if (!dynamic_cast<const XMLFootprintNotUnderstood*>(&E)) ClearSchemaFields();
  }
  // The root's mappings, or none when the walk met no root.
  if (!_XMLPrefixMappings) _XMLPrefixMappings = New<CyXMLPrefixMappings>();
  // These two are stored even when the walk failed, since getID needs the bracket flag for a
  // faulty document too.
  _DataStartsAtLine = _XMLIterator->DataStartsAtLine();
  _DataStartsWithXMLBracket = _XMLIterator->DataStartsWithXMLBracket();
  // After an error the view fields stay null, and the getters make empty views on demand. The
  // schema lookup is skipped as well.
  if (_Error) return;
  // The views share the iterator standing on the root. Each reads past the
  // root only when asked; a text too long to keep is read at once. A schema
  // or pipeline view in full mode takes the rest of the text, so a
  // stylesheet view beside it (a root with an XSLT version attribute) is
  // left with none, as if the other had read to the end first.
  constexpr size_t KeepLimit = 64 * 1024;
  const bool Keep = Size <= KeepLimit;
  const Ref<IyXMLIterator> I = End == TyWalkEnd::Root ? Iterator : nullptr;
  const String& NS = _RootElementNamespaceURI;
  // Size is in bytes: a text of 32768 code units is 65536 bytes and is kept, while with one unit
  // more the view scans here, before Parse goes on, and lets go of the iterator.
  auto Made = [&](auto View) {
    if (!Keep) View->ScanNow();
    return View;
  };
  if (getHasRelaxNCSchemaFileExt()) _AsRelaxNCSchema = New<CyXMLFootprintAsRelaxNCSchema>();
  if (IsNamespace(NS, NamespaceRelaxNG)) {
    const Ref<CyXMLFootprintAsRelaxNGSchema> View = New<CyXMLFootprintAsRelaxNGSchema>(this, _XMLFootprintOptions, I);
    // A long schema is scanned at once; one whose text never names an
    // include or externalRef in markup has nothing for the scan to find.
    if (!Keep && !MayHoldElement(Lines->Text(), {u"include", u"externalRef"})) View->SkipScan();
    // SkipScan has to come before Made, whose ScanNow would otherwise walk the long text. After
    // it, that same call just makes the empty sets.
    _AsRelaxNGSchema = Made(View);
  }
  if (IsNamespace(NS, NamespaceSchematron))
    _AsSchematronSchema = Made(New<CyXMLFootprintAsSchematronSchema>(this, _XMLFootprintOptions, I));
  if (IsNamespace(NS, NamespaceXMLSchema))
    _AsXMLSchema = Made(New<CyXMLFootprintAsXMLSchema>(this, _XMLFootprintOptions, I));
  if (IsNamespace(NS, NamespaceXProc))
    _AsXProcScript = Made(New<CyXMLFootprintAsXProcScript>(this, _XMLFootprintOptions, I));
  // In root-only mode the schema and pipeline views take no iterator, so a stylesheet view beside
  // them may still have it.
  const bool RestTaken = _XMLFootprintOptions != foRootOnly &&
                         (IsNamespace(NS, NamespaceRelaxNG) || IsNamespace(NS, NamespaceSchematron) ||
                          IsNamespace(NS, NamespaceXMLSchema) || IsNamespace(NS, NamespaceXProc));
  if (IsNamespace(NS, NamespaceXSLT) || !_RootElementXSLTVersion.empty())
    _AsXSLTStylesheet = Made(New<CyXMLFootprintAsXSLTStylesheet>(this, _XMLFootprintOptions, RestTaken ? nullptr : I));
  CyXMLFootprintLookup::LookUpSchemaByKind(this, _FiletypeDetectorOptions, _RootElementSchemaURL);
  // The external DTD replaces what the lookup found, but only for a document identified as XML:
  // with a JSON file extension getID answers idJSON and the lookup's result stands.
  if (getID() == idXML && _DoctypePresent == ExternalDTD) _RootElementSchemaURL = _DoctypeSystemID;
}

CyXMLFootprint::TyWalkEnd CyXMLFootprint::Walk() {
  for (; !_XMLIterator->IsDone(); _XMLIterator->Next()) {
    // Node types without a case below are passed over, and the walk goes on to the next node.
    const TyNode& Node = *_XMLIterator->CurrentNode();
    switch (Node.Type_) {
      case ntXMLDeclaration: {
        PyAttribute A = nullptr;
        if (_XMLIterator->FindAttribute(u"encoding", A)) _XMLEncoding = A->Value;
        if (_XMLIterator->FindAttribute(u"standalone", A)) _XMLStandalone = A->Value;
        if (_XMLIterator->FindAttribute(u"version", A)) _XMLVersion = A->Value;
        break;
      }
      case ntDoctype:
        Doctype(Node);
        break;
      case ntPI:
        ProcessingInstruction(Node);
        break;
      case ntXMLModel:
        XMLModel();
        break;
      case ntXMLStylesheet: {
        PyAttribute A = nullptr;
        // A later instruction with an href overwrites an earlier one, so the last one before the
        // root is what stays.
        if (_XMLIterator->FindAttribute(u"href", A)) {
          try {
            _XMLStylesheet = MergeURLNoWhitespace(A->Value);
          } catch (const std::exception&) {
            InvalidValue(A->ValueLocation, u"href");
          }
          _XMLStylesheetLocation = New<CyLocation>(A->ValueLocation);
        }
        break;
      }
      case ntElement:
      case ntElementStart:
        RootElement(Node);
        // Returning without another Next leaves the iterator on the root, where the constructors
        // of the views expect it.
        return TyWalkEnd::Root;
      case ntElementEnd:
      case ntInvalid:
        throw XMLFootprintNotUnderstood(Node.Location, FootprintMarkupNotUnderstood);
    }
  }
  return TyWalkEnd::Done;
}

void CyXMLFootprint::Doctype(const TyNode& Node) {
  const auto& T = Node.Attributes;
  // No form below has zero parts or more than five; such a doctype is passed over and the fields
  // keep their values.
  if (T.empty() || T.size() > 5) return;
  auto NotUnderstood = [&] { throw XMLFootprintNotUnderstood(Node.Location, FootprintDoctypeNotUnderstood); };
  if (!IsWord(T[0])) NotUnderstood();
  const String Name = T[0].Name.QName;
  auto Word = [&](size_t K, StringView Text) { return IsWord(T[K]) && T[K].Name.QName == Text; };
  // Wipes what an earlier doctype stored, so it must run before the new IDs are set and not after.
  auto Clear = [&] {
    _DoctypePublicID.clear(), _DoctypeSystemID.clear(), _DoctypeSystemIDLiteral.clear();
    _DoctypeSystemIDLiteralLocation = nullptr;
  };
  // A doctype without a system ID is accepted for the name html, in either case. For another name
  // it is a fault of the content and not an unreadable doctype, so Parse clears the schema fields.
  auto MissingSystemID = [&] {
    if (!IsHTMLName(Name)) throw XMLFootprintException(Node.Location, FootprintSystemIDMissing);
  };
  switch (T.size()) {
    case 1:
      _DoctypePresent = NoDTD, _DoctypeName = Name, Clear();
      MissingSystemID();
      return;
    case 2:
      if (!Word(1, u"[")) NotUnderstood();
      _DoctypePresent = InternalDTD, _DoctypeName = Name, Clear();
      // An internal subset stands in the document itself, so the document's own URL serves as the
      // system ID.
      _DoctypeSystemID = _DoctypeSystemIDLiteral = _BaseURL ? _BaseURL->getToStr() : String();
      return;
    case 3:
      if (!IsLiteral(T[2])) NotUnderstood();
      if (Word(1, u"PUBLIC")) {
        _DoctypePresent = ExternalDTD, _DoctypeName = Name, Clear();
        _DoctypePublicID = T[2].Value;
        MissingSystemID();
        return;
      }
      if (!Word(1, u"SYSTEM")) NotUnderstood();
      _DoctypePresent = ExternalDTD, _DoctypeName = Name, Clear();
      SystemIDFromLiteral(T[2]);
      return;
    case 4:
      if (Word(1, u"PUBLIC") && IsLiteral(T[2])) {
        if (IsWord(T[3])) return;  // ignored
        _DoctypePresent = ExternalDTD, _DoctypeName = Name, Clear();
        // The public ID must be stored before SystemIDFromLiteral runs, which hands it to the
        // catalog. In the SYSTEM forms Clear has left it empty.
        _DoctypePublicID = T[2].Value;
        SystemIDFromLiteral(T[3]);
        return;
      }
      if (Word(1, u"SYSTEM") && IsLiteral(T[2]) && IsWord(T[3])) {
        if (T[3].Name.QName != u"[") return;  // ignored
        _DoctypePresent = ExternalDTD, _DoctypeName = Name, Clear();
        SystemIDFromLiteral(T[2]);
        return;
      }
      NotUnderstood();
      return;
    default:
      if (!Word(1, u"PUBLIC") || !IsLiteral(T[2]) || !IsLiteral(T[3]) || !IsWord(T[4])) NotUnderstood();
      _DoctypePresent = ExternalDTD, _DoctypeName = Name, Clear();
      _DoctypePublicID = T[2].Value;
      SystemIDFromLiteral(T[3]);
      return;
  }
}

void CyXMLFootprint::SystemIDFromLiteral(const TyAttribute& Literal) {
  // The literal is kept as written, while _DoctypeSystemID gets the catalog's answer or the merged
  // URL. A failure is thrown again with the literal's span, so the error points at the value and
  // not at the whole doctype.
  _DoctypeSystemIDLiteral = Literal.Value;
  _DoctypeSystemIDLiteralLocation = New<CyLocation>(Literal.ValueLocation);
  try {
    _DoctypeSystemID = ResolveOrMergeSystemIDLoose(_DoctypePublicID, Literal.Value);
  } catch (const std::exception&) {
    throw XMLFootprintException(Literal.ValueLocation, FootprintSystemIDInvalid, TVX014);
  }
}

void CyXMLFootprint::ProcessingInstruction(const TyNode& Node) {
  const String& Target = Node.Name.QName;
  if (Target != u"carvinet" && Target != u"oxygen") return;
  // The lines of the value are joined again into the one text that the parser takes. CR LF goes
  // between two lines and not before the first, so two lines give the target, line one, CR LF,
  // line two.
  String Text = Target;
  for (size_t K = 0; K < Node.Value.size(); ++K) Text += (K ? u"\r\n" : u"") + Node.Value[K];
  String TagName;
  Ref<IyFastStringAssoc> Pseudo;
  std::map<String, Ref<IyXMLLocation>> Locations;
  CyXMLFootprintPIParser::Parse(Node.Location, Text, TagName, Pseudo, Locations);
  // Records the URL of one pseudo-attribute. A missing one is no error, but one that is present
  // and blank is refused by MergeURLNoWhitespace and raises with the span of its value.
  auto Add = [&](const Ref<IyXMLModelSchemas>& List, StringView Name) {
    bool Present = false;
    const String Value = ValueAfter(Pseudo, Name, Present);
    if (!Present) return;
    const Ref<IyXMLLocation> L = Locations[String(Name)];
    const TyLocation At = L ? TyLocation{L->getLine(), L->getLinepos(), L->getLine2(), L->getLinepos2()} : TyLocation{};
    String URL;
    try {
      URL = MergeURLNoWhitespace(Value);
    } catch (const std::exception&) {
      InvalidValue(At, Name);
    }
    List->Add(URL, New<CyLocation>(At));
    _XMLModelsAdded = true;
  };
  if (Target == u"carvinet") {
    Add(_XMLModels->getRelaxNGSchemas(), u"schema");
    Add(_XMLModels->getSchematronSchemas(), u"schematron");
    return;
  }
  bool Present = false;
  const String Type = ValueAfter(Pseudo, u"type", Present);
  if (Type == u"compact" || Type == u"xml") {
    // Called for Present alone: type compact or xml demands an RNGSchema. Another type, or none,
    // skips this block and leaves just SCHSchema to be looked at.
    ValueAfter(Pseudo, u"RNGSchema", Present);
    if (!Present)
      throw XMLFootprintException(Node.NameLocation,
                                  StringView(FormatText(FootprintAttributeMissing, {String(u"RNGSchema")})));
    Add(Type == u"compact" ? _XMLModels->getRelaxNCSchemas() : _XMLModels->getRelaxNGSchemas(), u"RNGSchema");
  }
  Add(_XMLModels->getSchematronSchemas(), u"SCHSchema");
}

void CyXMLFootprint::XMLModel() {
  const TyNode& Node = *_XMLIterator->CurrentNode();
  PyAttribute TypeNS = nullptr, HRef = nullptr, Type = nullptr;
  const bool HasTypeNS = _XMLIterator->FindAttribute(u"schematypens", TypeNS);
  // The namespace is checked before href is sought, so with both at fault the error names
  // schematypens. NVDL is accepted here but has no list below, so it adds nothing by its
  // namespace.
  if (HasTypeNS && !IsNamespace(TypeNS->Value, NamespaceNVDL) && !IsNamespace(TypeNS->Value, NamespaceRelaxNG) &&
      !IsNamespace(TypeNS->Value, NamespaceSchematron) && !IsNamespace(TypeNS->Value, NamespaceXMLSchema))
    InvalidValue(TypeNS->ValueLocation, u"schematypens");
  if (!_XMLIterator->FindAttribute(u"href", HRef))
    throw XMLFootprintException(Node.NameLocation,
                                StringView(FormatText(FootprintAttributeMissing, {String(u"href")})));
  auto Add = [&](const Ref<IyXMLModelSchemas>& List) {
    String URL;
    try {
      URL = MergeURLNoWhitespace(HRef->Value);
    } catch (const std::exception&) {
      InvalidValue(HRef->ValueLocation, u"href");
    }
    List->Add(URL, New<CyLocation>(HRef->ValueLocation));
    _XMLModelsAdded = true;
  };
  // type and schematypens are judged independently. The compact syntax type is enough without a
  // namespace, and with the Relax NG namespace beside it the URL goes into both lists.
  if (_XMLIterator->FindAttribute(u"type", Type) && Type->Value == u"application/relax-ng-compact-syntax")
    Add(_XMLModels->getRelaxNCSchemas());
  if (!HasTypeNS) return;
  if (IsNamespace(TypeNS->Value, NamespaceRelaxNG)) Add(_XMLModels->getRelaxNGSchemas());
  else if (IsNamespace(TypeNS->Value, NamespaceSchematron)) Add(_XMLModels->getSchematronSchemas());
  else if (IsNamespace(TypeNS->Value, NamespaceXMLSchema)) Add(_XMLModels->getXMLSchemas());
}

void CyXMLFootprint::RootElement(const TyNode& Node) {
  if (!Node.Name.IsValid)
    throw XMLFootprintException(Node.NameLocation,
                                StringView(FormatText(FootprintElementNameInvalid, {Node.Name.QName})));
  PyAttribute A = nullptr;
  // The prefix xsi may be undeclared, but it may not be bound to another namespace. The loop below
  // goes by namespace URI and not by prefix, and lets just nil, type and the two location names
  // through.
  if (_XMLIterator->FindAttribute(u"xmlns:xsi", A) && !IsNamespace(A->Value, NamespaceXMLSchemaInstance))
    InvalidValue(A->ValueLocation, u"xmlns:xsi");
  for (const TyAttribute& X : Node.Attributes) {
    if (!IsNamespace(X.NamespaceURI, NamespaceXMLSchemaInstance)) continue;
    const String& L = X.Name.LocalName;
    if (L != u"nil" && L != u"noNamespaceSchemaLocation" && L != u"schemaLocation" && L != u"type")
      throw XMLFootprintException(X.NameLocation, StringView(FormatText(FootprintAttributeNameInvalid, {X.Name.QName})),
                                  TVX016);
  }
  // Entries reach _XMLSchemas in this order, whatever order the attributes have in the document.
  // The parser's QuillException has no position, so it is turned into one with the attribute's
  // span; an XMLFootprintException already has its place and is passed on.
  for (StringView Name : {StringView(u"noNamespaceSchemaLocation"), StringView(u"schemaLocation")}) {
    if (!_XMLIterator->FindAttribute(NamespaceXMLSchemaInstance, Name, A)) continue;
    try {
      if (Name == u"schemaLocation") CyXMLFootprintXSIParser::ParseSchemaLocation(_BaseURL, *A, _XMLSchemas);
      else CyXMLFootprintXSIParser::ParseNoNamespaceSchemaLocation(_BaseURL, *A, _XMLSchemas);
    } catch (const XMLFootprintException&) {
      throw;
    } catch (const std::exception&) {
      InvalidValue(A->ValueLocation, Name);
    }
  }
  _RootElementLine = Node.Location.Line;
  _RootElementLinepos = Node.Location.Linepos;
  _RootElementIsValid = Node.Name.IsValid;
  _RootElementLocalName = Node.Name.LocalName;
  _RootElementNamespaceURI = Node.NamespaceURI;
  _RootElementPrefix = Node.Name.Prefix;
  // An unprefixed version wins. The second lookup tries one in the root's own namespace; without a
  // namespace it would be the same lookup again.
  _RootElementNamespaceVersion = _XMLIterator->GetAttributeValue(u"", u"version");
  if (_RootElementNamespaceVersion.empty() && !Node.NamespaceURI.empty())
    _RootElementNamespaceVersion = _XMLIterator->GetAttributeValue(Node.NamespaceURI, u"version");
  if (IsNamespace(Node.NamespaceURI, NamespaceXProc))
    _RootElementXProcVersion = _XMLIterator->GetAttributeValue(u"", u"version");
  // On an XSLT root the version is the plain attribute; on another root it must be in the XSLT
  // namespace, as in html with xsl:version="2.0". A non-empty value makes Parse add a stylesheet
  // view.
  _RootElementXSLTVersion = IsNamespace(Node.NamespaceURI, NamespaceXSLT)
                                ? _XMLIterator->GetAttributeValue(u"", u"version")
                                : _XMLIterator->GetAttributeValue(NamespaceXSLT, u"version");
  _XMLPrefixMappings = _XMLIterator->CreateXMLPrefixMappings();
}

void CyXMLFootprint::ClearSchemaFields() {
  // The fields of the XML declaration and the stylesheet instruction are not touched, so
  // getHasXMLProlog still answers for a faulty document. With the root's name gone, getID can no
  // longer answer idHTML.
  _XMLModels = New<CyXMLModels>();
  _DoctypePresent = NoDTD;
  _DoctypeName.clear(), _DoctypePublicID.clear(), _DoctypeSystemID.clear(), _DoctypeSystemIDLiteral.clear();
  _DoctypeSystemIDLiteralLocation = nullptr;
  _RelaxNCSchemas = New<CyRelaxNCSchemas>();
  _RelaxNGSchemas = New<CyRelaxNGSchemas>();
  _XMLSchemas = New<CyXMLSchemas>();
  _RootElementLine = _RootElementLinepos = -1;
  _RootElementIsValid = false;
  _RootElementLocalName.clear();
  _RootElementNamespaceURI.clear(), _RootElementNamespaceVersion.clear(), _RootElementXProcVersion.clear();
  _RootElementXSLTVersion.clear(), _RootElementPrefix.clear();
  _XMLPrefixMappings = New<CyXMLPrefixMappings>();
}

void CyXMLFootprint::Resolve() {
  // Most documents name no schema by instruction: no lists to go through.
  if (!_XMLModelsAdded) return;
  for (const Ref<IyXMLModelSchemas>& List : {_XMLModels->getRelaxNCSchemas(), _XMLModels->getRelaxNGSchemas(),
                                             _XMLModels->getSchematronSchemas(), _XMLModels->getXMLSchemas()})
    for (Integer K = 0; K < List->getCount(); ++K) {
      // The lists hold URLs already merged with the base. An answer takes the place of its URL at
      // the same index, so the order of the instructions is kept; an empty answer leaves the
      // merged URL.
      const String Answer = ResolverInstance()->ResolveNamespaceURLToURL(u"", List->getSchemaURLs(K));
      if (!Answer.empty()) List->Replace(K, Answer);
    }
}

String CyXMLFootprint::MergeURL(StringView URL) {
  return CyURLSyntax::Combine(_BaseURL ? _BaseURL->getToStr() : String(), URL);
}

String CyXMLFootprint::MergeURLNoWhitespace(StringView URL) {
  // Under the URL rules an empty reference stands for the base document itself, so a blank value
  // is refused before the merge. The callers turn this exception into one that has a position.
  if (XMLFootprintIsBlank(URL)) throw QuillException(u"The URL is not valid (%s).", {String()});
  return MergeURL(URL);
}

String CyXMLFootprint::MergeURLLoose(StringView URL) { return MergeURLLooseWith(_BaseURL, URL); }

String CyXMLFootprint::MergeURLLooseWith(const Ref<IyURL>& BaseURL, StringView URL) {
  // Takes the base as an argument and needs no footprint: the views call it during a later scan
  // with the URL they kept.
  if (XMLFootprintIsBlank(URL)) throw QuillException(u"The URL is not valid (%s).", {String()});
  return CyRFC2396Merger::MergeAbsoluteURLStrictWithAbsoluteOrRelativeURLLooseToAbsoluteURLStrict(BaseURL, URL)
      ->getToStr();
}

String CyXMLFootprint::ResolveOrMergeSystemIDLoose(StringView PublicID, StringView SystemIDLoose) {
  if (XMLFootprintIsBlank(SystemIDLoose)) throw QuillException(u"The URL is not valid (%s).", {String()});
  // The catalog is asked first, with the system ID as written. The merge is the fallback when
  // there is no catalog or it has no answer.
  if (Ref<IyResolverCatalog> Catalog = ResolverCatalog()) {
    String Answer = Catalog->ResolveDoctype(PublicID, SystemIDLoose);
    if (!Answer.empty()) return Answer;
  }
  return MergeURLLoose(SystemIDLoose);
}

// Most documents have no stylesheet instruction: the empty span is made
// only when asked for.
Ref<IyLocation> CyXMLFootprint::getXMLStylesheetLocation() {
  return _XMLStylesheetLocation ? _XMLStylesheetLocation : Ref<IyLocation>(New<CyLocation>(-1, -1, -1, -1));
}

String CyXMLFootprint::getDefaultNamespaceURI() {
  return _XMLPrefixMappings->getIsPrefixMember(u"") ? _XMLPrefixMappings->getNamespaceURIByPrefix(u"") : String();
}

namespace {
template <class C, class I>
Ref<I> ViewOrEmpty(std::mutex& Lock, Ref<I>& View, TyXMLFootprintOptionsType Options) {
  // The lock gives two threads that ask at once the same view. It covers just the making: a scan
  // runs later, in the view's own getter and under its own once, so a long scan does not hold up
  // the other views.
  std::lock_guard<std::mutex> Guard(Lock);
  if (!View) {
    // The Relax NC view takes no constructor arguments. The others get neither footprint nor
    // iterator, so their constructors return early and their scans just make empty sets.
    if constexpr (std::is_same_v<C, CyXMLFootprintAsRelaxNCSchema>) View = New<C>();
    else View = New<C>(nullptr, Options, nullptr);
  }
  return View;
}
}  // namespace

Ref<IyXMLFootprintAsRelaxNCSchema> CyXMLFootprint::getAsRelaxNCSchema() {
  return ViewOrEmpty<CyXMLFootprintAsRelaxNCSchema>(_ViewsLock, _AsRelaxNCSchema, _XMLFootprintOptions);
}
Ref<IyXMLFootprintAsRelaxNGSchema> CyXMLFootprint::getAsRelaxNGSchema() {
  return ViewOrEmpty<CyXMLFootprintAsRelaxNGSchema>(_ViewsLock, _AsRelaxNGSchema, _XMLFootprintOptions);
}
Ref<IyXMLFootprintAsSchematronSchema> CyXMLFootprint::getAsSchematronSchema() {
  return ViewOrEmpty<CyXMLFootprintAsSchematronSchema>(_ViewsLock, _AsSchematronSchema, _XMLFootprintOptions);
}
Ref<IyXMLFootprintAsXMLSchema> CyXMLFootprint::getAsXMLSchema() {
  return ViewOrEmpty<CyXMLFootprintAsXMLSchema>(_ViewsLock, _AsXMLSchema, _XMLFootprintOptions);
}
Ref<IyXMLFootprintAsXProcScript> CyXMLFootprint::getAsXProcScript() {
  return ViewOrEmpty<CyXMLFootprintAsXProcScript>(_ViewsLock, _AsXProcScript, _XMLFootprintOptions);
}
Ref<IyXMLFootprintAsXSLTStylesheet> CyXMLFootprint::getAsXSLTStylesheet() {
  return ViewOrEmpty<CyXMLFootprintAsXSLTStylesheet>(_ViewsLock, _AsXSLTStylesheet, _XMLFootprintOptions);
}

bool CyXMLFootprint::getHasDTDFileExt() { return _FileExt.DTD; }
bool CyXMLFootprint::getHasJSONFileExt() { return _FileExt.JSON; }
bool CyXMLFootprint::getHasRelaxNCSchemaFileExt() { return _FileExt.RelaxNC; }
bool CyXMLFootprint::getHasDoctype() {
  return !_DoctypeName.empty() || !_DoctypePublicID.empty() || !_DoctypeSystemID.empty();
}
bool CyXMLFootprint::getHasHTMLRootElement() { return IsHTMLName(_RootElementLocalName); }
bool CyXMLFootprint::getHasXMLProlog() {
  return !_XMLEncoding.empty() || !_XMLVersion.empty() || !_XMLStandalone.empty();
}

TyFiletypeID CyXMLFootprint::getID() {
  // The order decides: a file extension beats the content, and an XML declaration beats the root's
  // name. Without such an extension, an html root after a declaration gives idXML, the same root
  // without one gives idHTML, and text that does not start with a bracket gives idText.
  if (getHasDTDFileExt()) return idDTD;
  if (getHasJSONFileExt()) return idJSON;
  if (getHasRelaxNCSchemaFileExt()) return idRelaxNCSchema;
  if (getHasXMLProlog()) return idXML;
  if (_DataStartsWithXMLBracket) return getHasHTMLRootElement() ? idHTML : idXML;
  return idText;
}
