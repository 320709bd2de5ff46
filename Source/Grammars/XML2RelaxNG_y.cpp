/*
 * Turns the events of a SAX pass into tables of element names, then prints those tables as a Relax
 * NG grammar. Prefix mappings fill the namespace table, while start and end events keep a stack
 * whose top is the parent, so each start can link its element to that parent. Names are held as
 * "{uri}local" until printing, when the namespace table turns them into prefixed names. Printing
 * reads what parsing has gathered, so Parse comes before SchemaText or Write.
 */
#include "Grammars/XML2RelaxNG_y.h"

#include <algorithm>

#include "System/Format_y.h"
#include "System/Utf_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLSyntax/XMLEscaper_y.h"

namespace {
constexpr StringView XML2RelaxNGXMLNamespace = u"http://www.w3.org/XML/1998/namespace";
constexpr StringView XMLNSNamespace = u"http://www.w3.org/2000/xmlns/";
constexpr StringView XML2RelaxNGRelaxNGNamespace = u"http://relaxng.org/ns/structure/1.0";

StringView XML2RelaxNGView(PChar P, Integer Count) { return StringView(P, static_cast<size_t>(Count)); }

// "{urn:a}x" gives "urn:a"; "{}x" and a name without braces both give an empty view. The result
// points into the argument and must not outlive it.
StringView NamespacePart(StringView UniversalName) {
  const size_t Close = UniversalName.find(u'}');
  return Close == StringView::npos || UniversalName.empty() || UniversalName[0] != u'{'
             ? StringView()
             : UniversalName.substr(1, Close - 1);
}
StringView LocalPart(StringView UniversalName) {
  const size_t Close = UniversalName.find(u'}');
  return Close == StringView::npos ? UniversalName : UniversalName.substr(Close + 1);
}

// Whether two short texts (names) are the same, compared in place: the
// library's comparison is a call for each.
[[gnu::always_inline]] inline bool SameName(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (A[I] != B[I]) return false;
  return true;
}

// Out is cleared first, so neither part may be a view into Out.
void BuildUniversalName(String& Out, StringView NamespaceURI, StringView LocalName) {
  Out.clear();
  Out += u'{';
  Out += NamespaceURI;
  Out += u'}';
  Out += LocalName;
}

// An attribute value between double quotes; line ends and tabs as
// references so that they survive attribute-value normalization.
String Quoted(StringView Value) {
  // The references are put in after escaping, otherwise their own ampersands would be escaped. A
  // value of a, tab, b comes out as "a&#9;b".
  String Out = u"\"";
  for (Char C : CyXMLEscaper::EscapeAttributeValue(Value)) {
    if (C == u'\t') Out += u"&#9;";
    else if (C == u'\n') Out += u"&#10;";
    else if (C == u'\r') Out += u"&#13;";
    else Out += C;
  }
  return Out + u"\"";
}

class TyLines {
 public:
  void Line(Integer Level, StringView Text) {
    _Text.append(static_cast<size_t>(Level) * 4, u' ');
    _Text += Text;
    _Text += u"\r\n";
  }
  // Moves the text out, so it is the last call on a builder.
  String Take() { return std::move(_Text); }

 private:
  String _Text;
};
}  // namespace

CyXML2RelaxNG::CyXML2RelaxNG() {
  // The empty namespace is entered with an empty prefix, so xmlns="" is already known and gets no
  // number. The empty prefix also goes into _Prefixes, which is what forces a default namespace
  // onto a numbered one.
  _NamespaceToPrefix.emplace(String(), String());
  _NamespaceToPrefix.emplace(String(XML2RelaxNGXMLNamespace), String(u"xml"));
  _Prefixes.emplace();
}

bool CyXML2RelaxNG::Parse(const Ref<IyURL>& URL, const Ref<IyInputStream>& InputStream, Ref<IyXMLErr>& XMLErr) {
  const Ref<IxMSSAX> Reader = CreateMSSAX(false, false, false, 0, 0);
  // The handlers capture this and must be set before ParseInputStream, which calls them while it
  // runs; the reader is local and ends with this call.
  Reader->setOnStartElement([this](IxMSSAX*, PChar U, Integer UN, PChar L, Integer LN, PChar, Integer,
                                   IxMSSAXAttributes* A,
                                   bool&) { StartElementEvent(XML2RelaxNGView(U, UN), XML2RelaxNGView(L, LN), A); });
  Reader->setOnEndElement(
      [this](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) { EndElementEvent(); });
  Reader->setOnStartPrefixMapping([this](IxMSSAX*, PChar P, Integer PN, PChar U, Integer UN, bool&) {
    StartPrefixMappingEvent(XML2RelaxNGView(P, PN), XML2RelaxNGView(U, UN));
  });
  // A new reader has lists of its own.
  _Wrapper = nullptr;
  // Cleared together with _Wrapper: a new list could lie at the address of an old one, and the
  // pointer comparison in StartElementEvent would then keep a stale class.
  _WrapperClass = nullptr;
  const String Text = URL->getToStr();
  if (Reader->ParseInputStream(Text, InputStream)) return true;
  XMLErr = New<CyXMLErr>(Ref<IyXMLLocation>(New<CyXMLLocation>(StringView(Text), Reader->getLine(), Reader->getChar())),
                         StringView(Reader->getErrorMessage()));
  return false;
}

void CyXML2RelaxNG::StartPrefixMappingEvent(StringView Prefix, StringView URI) {
  // A namespace keeps its first prefix, even when a second document declares another.
  if (_NamespaceToPrefix.find(URI) != _NamespaceToPrefix.end()) return;
  String Chosen(Prefix);
  // With xmlns="urn:a" the empty prefix is taken, so urn:a gets "ns1". If p then goes to urn:b and
  // is declared again for urn:c, the loop passes "ns1" and gives urn:c "ns2".
  for (Integer N = 1; _Prefixes.count(Chosen); ++N) Chosen = FormatText(u"ns%d", {N});
  _Prefixes.insert(Chosen);
  _NamespaceToPrefix.emplace(String(URI), std::move(Chosen));
}

void CyXML2RelaxNG::StartElementEvent(StringView NamespaceURI, StringView LocalName,
                                      IxMSSAXAttributes* MSSAXAttributes) {
  // The texts sit a few dozen bytes apart: a multiplying hash spreads them.
  const uint64_t Key =
      (uint64_t(reinterpret_cast<uintptr_t>(LocalName.data())) * 31) ^ reinterpret_cast<uintptr_t>(NamespaceURI.data());
  // The top 9 bits of the product pick one of 512 slots. Names that collide overwrite each other's
  // slot, which costs a search in the index but loses no entry.
  TyRecentSlot& Slot = _Recent[(Key * 0x9E3779B97F4A7C15u) >> (64 - RecentSlotBits)];
  TyElementEntry* Found = Slot.Entry;
  // Equal addresses are not enough, since a reader may put another name in the same buffer; the
  // texts decide.
  if (!Found || Slot.URI != NamespaceURI.data() || Slot.Local != LocalName.data() ||
      !SameName(Found->URI, NamespaceURI) || !SameName(Found->Local, LocalName)) {
    BuildUniversalName(_Name, NamespaceURI, LocalName);
    if (const auto Indexed = _ElementIndex.find(StringView(_Name)); Indexed != _ElementIndex.end()) {
      Found = Indexed->second;
    } else {
      const auto Added = _Elements.emplace(_Name, TyElementEntry()).first;
      Found = &Added->second;
      Found->Name = &Added->first;
      // Taken before the entry joins the index, so the numbers run 0, 1, 2 without gaps. AddChild
      // uses them as bit positions, so two entries must not share one.
      Found->Number = _ElementIndex.size();
      // The parts by the lengths given, without a search.
      Found->URI = StringView(Added->first).substr(1, NamespaceURI.size());
      // The two braces account for the 2: in "{urn:a}x" the local name starts at 5 + 2 = 7.
      Found->Local = StringView(Added->first).substr(NamespaceURI.size() + 2);
      // The map's keys stay where they are, so the index can view them.
      _ElementIndex.emplace(StringView(Added->first), Found);
    }
    Slot = {NamespaceURI.data(), LocalName.data(), Found};
  }
  TyElementEntry& Entry = *Found;
  if (!_RootElement) _RootElement = &Entry;
  if (MSSAXAttributes) {
    // The reader's list gives its names as views, without a string made
    // for each; a list that cannot is read through the wrapper's strings.
    if (MSSAXAttributes != _Wrapper) {
      _Wrapper = MSSAXAttributes;
      _WrapperClass = dynamic_cast<TxMSSAXAttributes*>(MSSAXAttributes);
    }
    ISAXAttributes* const Attributes = _WrapperClass ? _WrapperClass->SAXAttributes() : nullptr;
    const Integer Count = Attributes ? Attributes->getLength() : MSSAXAttributes->getCount();
    for (Integer I = 0; I < Count; ++I) {
      StringView URI, Local, QName;
      if (!Attributes || !Attributes->getNameViews(I, URI, Local, QName)) {
        // These strings are overwritten by the next attribute read this way, so the views into
        // them hold just until AddAttribute returns.
        _AttributeTexts[0] = MSSAXAttributes->getURI(I);
        _AttributeTexts[1] = MSSAXAttributes->getLocalName(I);
        _AttributeTexts[2] = MSSAXAttributes->getQName(I);
        URI = _AttributeTexts[0], Local = _AttributeTexts[1], QName = _AttributeTexts[2];
      }
      // Namespace declarations come as attributes too; they are no
      // attributes of the element.
      if (SameName(URI, XMLNSNamespace)) continue;
      // Without a namespace the qualified name is the local name, but for
      // a declaration ("xmlns" or "xmlns:" and its prefix) or a prefix the
      // reader did not know.
      if (URI.empty()) {
        // The size test comes first and keeps QName[5] from being read past the end of a bare
        // "xmlns". A name such as "xmlnsfoo" passes both tests and stays an attribute.
        if (QName.starts_with(u"xmlns") && (QName.size() == 5 || QName[5] == u':')) continue;
        if (QName.find(u':') == StringView::npos) Local = QName;
      }
      AddAttribute(Entry, URI, Local);
    }
  }
  // Must run before the push below, while the top of the stack is still the parent. LastChild
  // merely skips repeats in a row; for a, b, a the second a reaches AddChild, whose bit rejects
  // it.
  if (!_Stack.empty() && _Stack.back()->LastChild != &Entry) {
    _Stack.back()->AddChild(Entry);
    _Stack.back()->LastChild = &Entry;
  }
  _Stack.push_back(&Entry);
}

void CyXML2RelaxNG::AddAttribute(TyElementEntry& Entry, StringView URI, StringView Local) {
  // The entry's address is part of the key, so the same attribute on two elements usually lands in
  // different slots.
  const uint64_t Key = (uint64_t(reinterpret_cast<uintptr_t>(Local.data())) * 31) ^
                       reinterpret_cast<uintptr_t>(URI.data()) ^ (reinterpret_cast<uintptr_t>(&Entry) >> 4);
  TyAttributeSlot& Slot = _RecentAttributes[(Key * 0x9E3779B97F4A7C15u) >> (64 - AttributeSlotBits)];
  // A slot is a guess: the name it points at is compared with the texts.
  if (Slot.Entry == &Entry && Slot.URI == URI.data() && Slot.Local == Local.data()) {
    const StringView Name = *Slot.Name;
    // The length is compared first because substr throws when its start lies beyond the end. For
    // URI "u" and local name "id" the stored "{u}id" has 1 + 2 + 2 = 5 characters.
    if (Name.size() == URI.size() + Local.size() + 2 && SameName(Name.substr(1, URI.size()), URI) &&
        SameName(Name.substr(URI.size() + 2), Local))
      return;
  }
  BuildUniversalName(_Name, URI, Local);
  auto Found = Entry.Attributes.find(StringView(_Name));
  if (Found == Entry.Attributes.end()) Found = Entry.Attributes.insert(_Name).first;
  // The set's keys stay where they are, so the slot can point at one.
  Slot = {&Entry, URI.data(), Local.data(), &*Found};
}

void CyXML2RelaxNG::EndElementEvent() {
  // Undoes the push of the matching start event, which makes the parent the top again.
  if (!_Stack.empty()) _Stack.pop_back();
}

String CyXML2RelaxNG::PrefixOf(StringView NamespaceURI) const {
  // A namespace that was never mapped gives the same empty result as no namespace.
  const auto Found = _NamespaceToPrefix.find(NamespaceURI);
  return Found == _NamespaceToPrefix.end() ? String() : Found->second;
}

String CyXML2RelaxNG::GetElementName(StringView UniversalName) {
  // With p bound to urn:a, "{urn:a}x" becomes "p:x" and "{}x" becomes "x".
  const String Prefix = PrefixOf(NamespacePart(UniversalName));
  return Prefix.empty() ? String(LocalPart(UniversalName)) : Prefix + u":" + String(LocalPart(UniversalName));
}

String CyXML2RelaxNG::GetAttributeName(StringView UniversalName) { return GetElementName(UniversalName); }

std::map<const CyXML2RelaxNG::TyElementEntry*, String> CyXML2RelaxNG::DefineNames() {
  std::map<const TyElementEntry*, String> Names;
  std::set<String, std::less<>> Used;
  // The map's order decides who keeps the plain name, so equal tables give equal names. With a
  // bound to urn:x, "{urn:x}b" sorts before "{}a.b" and takes "a.b"; the other becomes "a.b.2".
  for (const auto& [Key, Entry] : _Elements) {
    const String Prefix = PrefixOf(NamespacePart(Key));
    const String Base = Prefix.empty() ? String(LocalPart(Key)) : Prefix + u"." + String(LocalPart(Key));
    String Name = Base;
    // Each try starts from Base again, so a third clash gives ".3" and not ".2.3".
    for (Integer N = 2; Used.count(Name); ++N) Name = FormatText(u"%s.%d", {Base, N});
    Used.insert(Name);
    Names.emplace(&Entry, std::move(Name));
  }
  return Names;
}

String CyXML2RelaxNG::SchemaText() {
  const std::map<const TyElementEntry*, String> Defines = DefineNames();
  const auto DefineOf = [&](const TyElementEntry* E) { return Quoted(Defines.at(E)); };
  TyLines Out;
  Out.Line(0, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  String Grammar = u"<grammar xmlns=" + Quoted(XML2RelaxNGRelaxNGNamespace);
  // Declaring every prefix on the root lets the names below use them anywhere. The empty namespace
  // is left out because XML cannot bind a prefix to it; its names are written bare.
  for (const auto& [URI, Prefix] : _NamespaceToPrefix)
    if (!URI.empty()) Grammar += u" xmlns:" + Prefix + u"=" + Quoted(URI);
  Out.Line(0, Grammar + u">");
  Out.Line(1, u"<start>");
  Out.Line(2, u"<ref name=" + (_RootElement ? DefineOf(_RootElement) : String(u"\"\"")) + u"/>");
  Out.Line(1, u"</start>");
  for (const auto& [Key, Entry] : _Elements) {
    Out.Line(1, u"<define name=" + DefineOf(&Entry) + u">");
    Out.Line(2, u"<element name=" + Quoted(GetElementName(Key)) + u">");
    if (!Entry.Attributes.empty()) {
      Out.Line(3, u"<optional>");
      for (const String& A : Entry.Attributes) Out.Line(4, u"<attribute name=" + Quoted(GetAttributeName(A)) + u"/>");
      Out.Line(3, u"</optional>");
    }
    if (!Entry.Children.empty()) {
      // Sorts a copy, so the entry stays as it was, and the written order follows the names rather
      // than the order in the document.
      std::vector<const TyElementEntry*> Children = Entry.Children;
      std::sort(Children.begin(), Children.end(),
                [](const TyElementEntry* A, const TyElementEntry* B) { return *A->Name < *B->Name; });
      Out.Line(3, u"<zeroOrMore>");
      Out.Line(4, u"<choice>");
      for (const TyElementEntry* C : Children) Out.Line(5, u"<ref name=" + DefineOf(C) + u"/>");
      Out.Line(4, u"</choice>");
      Out.Line(3, u"</zeroOrMore>");
    } else {
      Out.Line(3, u"<text/>");
    }
    Out.Line(2, u"</element>");
    Out.Line(1, u"</define>");
  }
  Out.Line(0, u"</grammar>");
  return Out.Take();
}

void CyXML2RelaxNG::Write(const Ref<IyOutputStream>& OutputStream) {
  // The size passed on counts UTF-8 bytes, mark included, not characters.
  const std::string Bytes = "\xEF\xBB\xBF" + CharToUTF8Lenient(SchemaText());
  OutputStream->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
}
