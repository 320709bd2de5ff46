/*
 * Reads XML catalog files into entry lists and answers which URL a public ID, system ID or URI
 * maps to. A question enters through the cache, which locks, looks for a kept answer and otherwise
 * asks the catalog; that one normalizes the identifiers once, tries its own entries from exact to
 * delegated and then the next catalogs, which are read when first needed. The work of one outer
 * call forms a pass, a per-thread record that limits the number of reads and holds the chain of
 * files being searched, so that circular references end. The catalogs take no lock of their own
 * although questions change them, so the cache's lock has to cover the whole question.
 */
#include "XMLProcessor/XMLCatalog_y.h"

#include <algorithm>

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/Log_y.h"
#include "System/Utf_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XMLProcessor/XMLCatalogResolver_y.h"

namespace {

// Names this unit in the assertions below, together with one of the two numbers that follow.
constexpr StringView XMLCatalogUnit = u"Source\\XMLProcessor\\XMLCatalog_y";
constexpr Integer AssertIndex = 1;
constexpr Integer AssertInternalUse = 2;

constexpr StringView PublicIDURNPrefix = u"urn:publicid:";

// One pass: the reads it made and the catalog files it is searching, from
// the outermost in. Outer calls open it; calls made by catalogs on the same
// thread join it.
struct TyCatalogPass {
  // Counts the calls of AddCatalog, also those that only note a URL for later.
  Integer Reads = 0;
  // Besides keeping the report to one line, this tells the cache that the answer of the pass may
  // be incomplete.
  bool BudgetReported = false;
  std::vector<String> Chain;
};
// Points into the outermost TyCatalogPassScope on this thread's stack and is nil between passes.
thread_local TyCatalogPass* CurrentPass = nullptr;
// Set only while a catalog document loads on this thread; XMLCatalogFileBeingRead hands it to the
// resolver, which then answers nothing.
thread_local bool CatalogFileLoading = false;

// The first scope on a thread owns the pass and the ones nested in it share that pass. Scopes must
// therefore be plain locals, ended in reverse order, or CurrentPass would point to a dead object.
class TyCatalogPassScope {
 public:
  TyCatalogPassScope() {
    if (!CurrentPass) {
      CurrentPass = &_Own;
      _Owner = true;
    }
  }
  ~TyCatalogPassScope() {
    if (_Owner) CurrentPass = nullptr;
  }
  TyCatalogPassScope(const TyCatalogPassScope&) = delete;
  TyCatalogPassScope& operator=(const TyCatalogPassScope&) = delete;
  TyCatalogPass& Pass() { return *CurrentPass; }

 private:
  // Used only when this scope is the owner; a nested scope leaves it untouched.
  TyCatalogPass _Own;
  bool _Owner = false;
};

// Holds URL in the pass's chain while a catalog of that file is searched.
class TyChainLink {
 public:
  // A catalog that has read no file has an empty base URI and is not linked, so it can neither be
  // reported as a loop nor appear in the chain.
  TyChainLink(TyCatalogPass& Pass, StringView URL) : _Pass(Pass), _Linked(!URL.empty()) {
    if (_Linked) _Pass.Chain.emplace_back(URL);
  }
  ~TyChainLink() {
    // Links end in reverse order of their creation, so the last element is the one this link
    // added.
    if (_Linked) _Pass.Chain.pop_back();
  }
  TyChainLink(const TyChainLink&) = delete;
  TyChainLink& operator=(const TyChainLink&) = delete;

 private:
  TyCatalogPass& _Pass;
  bool _Linked;
};

// True (after a trace line) when the pass already searches URL.
bool LoopsBack(TyCatalogPass& Pass, StringView URL, StringView How) {
  // The URLs are compared as exact text. With a chain of a.xml > b.xml, a reference from b.xml
  // back to a.xml is found here and skipped by the caller, while a reference to c.xml goes on.
  if (std::find(Pass.Chain.begin(), Pass.Chain.end(), URL) == Pass.Chain.end()) return false;
  String Chain;
  for (const String& U : Pass.Chain) {
    if (!Chain.empty()) Chain += u" > ";
    Chain += XMLCatalogDisplayURL(U);
  }
  XMLCatalogResolverTracerInstance()->C(
      FormatText(u"XMLCatalog.%s.LOOP ~ %s < Chain=%s", {String(How), XMLCatalogDisplayURL(URL), Chain}));
  return true;
}

// Writes the budget line once per pass.
void ReportBudget(TyCatalogPass& Pass, StringView URL) {
  // The flag lives in the pass, so a later question that runs out of reads reports again.
  if (Pass.BudgetReported) return;
  Pass.BudgetReported = true;
  String Line =
      FormatText(u"XMLCatalog.AddCatalog.BUDGET ~ %s < Reads=%d", {XMLCatalogDisplayURL(URL), XMLCatalogReadBudget});
  XMLCatalogResolverTracerInstance()->C(Line);
  Log::Write(Line);
}

// Reads URL into Catalog as a next or delegate catalog. A file that raises
// counts as a catalog without entries (its read keeps nothing) after a
// trace line: a damaged file that a catalog refers to never fails a
// question, and every question gets the same answer.
void TraceCatalogError(StringView URL, StringView Reason) {
  // Goes to the tracer in place whether or not it records, so these lines also reach the
  // process-wide tracer.
  XMLCatalogResolverTracerInstance()->C(
      FormatText(u"XMLCatalog.AddCatalog.ERROR ~ %s < %s", {XMLCatalogDisplayURL(URL), Reason}));
}

void AddReferencedCatalog(const Ref<IyXMLCatalog>& Catalog, StringView URL) {
  try {
    // The catalog sets its base URI before it reads, so one whose file failed still carries its
    // URL and simply gives no answers.
    Catalog->AddCatalog(URL);
  } catch (const std::exception& E) {
    // Every failure: the file system's, the engine's, a file too large.
    TraceCatalogError(URL, ExceptionMessageW(E));
  }
}

// An empty Start matches any text. A Text shorter than Start is cut to its own length and so
// compares unequal.
bool StartsWith(StringView Text, StringView Start) { return Text.substr(0, Start.size()) == Start; }
bool EndsWith(StringView Text, StringView End) {
  // The size check has to come first: the subtraction is unsigned and would wrap for a text
  // shorter than End.
  return Text.size() >= End.size() && Text.substr(Text.size() - End.size()) == End;
}

void ReplaceAll(String& Text, StringView From, StringView To) {
  size_t At = 0;
  while ((At = Text.find(From, At)) != String::npos) {
    Text.replace(At, From.size(), To);
    // Steps over the inserted text so that it is not replaced again: "%2525" becomes "%25", not
    // "%". From must not be empty, since an empty text is found at every position.
    At += To.size();
  }
}

// The value of an attribute, or false when the element has none.
bool AttributeOf(const Ref<IXMLDOMElement>& Element, StringView Name, String& Value) {
  TyDOMVariant V = Element->getAttribute(Name);
  // An attribute that is present but empty counts as present, with the empty text as its value.
  if (DOMVariantIsNull(V)) return false;
  Value = DOMVariantToStr(V);
  return true;
}

// How an attribute's value is stored.
enum class TyStore : uint8_t { Public, Normal, Combined, Resolved };

// One row says how an entry element is read: its type and the one or two attributes it must have,
// each with its way of storing. WalkElement needs no code per element, so a new kind is mainly a
// new row, plus a case there if it needs a list of its own.
struct TyEntryKind {
  StringView Element;
  TyXMLCatalogEntryType EntryType;
  StringView First;
  TyStore FirstStore;
  StringView Second;  // empty: none
  TyStore SecondStore;
};

// Identifiers are stored in the same normal form that questions are brought into, so matching is
// plain text comparison. Targets are made absolute against the base in effect at their element,
// because that base is known only during the walk.
constexpr TyEntryKind EntryKinds[] = {
    {u"public", etPublic, u"publicId", TyStore::Public, u"uri", TyStore::Combined},
    {u"system", etSystem, u"systemId", TyStore::Normal, u"uri", TyStore::Combined},
    {u"rewriteSystem", etRewriteSystem, u"rewritePrefix", TyStore::Combined, u"systemIdStartString", TyStore::Normal},
    {u"systemSuffix", etSystemSuffix, u"systemIdSuffix", TyStore::Normal, u"uri", TyStore::Combined},
    {u"delegatePublic", etDelegatePublic, u"catalog", TyStore::Combined, u"publicIdStartString", TyStore::Public},
    {u"delegateSystem", etDelegateSystem, u"catalog", TyStore::Combined, u"systemIdStartString", TyStore::Normal},
    {u"uri", etURI, u"name", TyStore::Normal, u"uri", TyStore::Combined},
    {u"rewriteURI", etRewriteURI, u"rewritePrefix", TyStore::Combined, u"uriStartString", TyStore::Normal},
    {u"uriSuffix", etURISuffix, u"uri", TyStore::Combined, u"uriSuffix", TyStore::Normal},
    {u"delegateURI", etDelegateURI, u"catalog", TyStore::Combined, u"uriStartString", TyStore::Normal},
    {u"nextCatalog", etNextCatalog, u"catalog", TyStore::Resolved, u"", TyStore::Normal},
};

// The attribute that orders a delegate list.
StringView StartStringOf(TyXMLCatalogEntryType EntryType) {
  // Asked only for the three delegate types, so the default stands for etDelegateURI.
  switch (EntryType) {
    case etDelegatePublic:
      return u"publicIdStartString";
    case etDelegateSystem:
      return u"systemIdStartString";
    default:
      return u"uriStartString";
  }
}

// The entries of one file as the walk collects them.
struct TyCatalogRead {
  // Entries takes the kinds that need no special order. Delegates are kept apart because they are
  // sorted by length, next catalogs because they become references instead of entries.
  Ref<IyXMLCatalogEntries> Entries;
  std::vector<Ref<IyXMLCatalogEntry>> DelegatePublic, DelegateSystem, DelegateURI, NextCatalog;
};

// Stores Value as Store says; false when a value to combine gives no URL.
bool StoreValue(TyStore Store, StringView Value, StringView BaseURI, String& Stored) {
  switch (Store) {
    case TyStore::Public:
      Stored = NormalizePublicID(Value);
      return true;
    case TyStore::Normal:
      Stored = NormalizeSystemID(Value);
      return true;
    case TyStore::Combined:
    case TyStore::Resolved:
      try {
        // Combined escapes the value before joining it to the base, Resolved joins it as written.
        // For example, "my dtds/a.dtd" is joined as "my%20dtds/a.dtd" under Combined.
        Stored = CyURLSyntax::Combine(BaseURI, Store == TyStore::Combined ? NormalizeSystemID(Value) : String(Value));
        return true;
      } catch (const QuillException&) {
        return false;
      }
  }
  return false;
}

// Puts Entry into its delegate list before the first entry whose start
// string is strictly shorter: longest first, equal lengths in file order.
void InsertDelegate(std::vector<Ref<IyXMLCatalogEntry>>& List, const Ref<IyXMLCatalogEntry>& Entry) {
  // With stored lengths 20 and 10, a new entry of length 15 goes between them, and one of length
  // 10 goes behind the existing 10. DelegateCatalog relies on this order and does not sort again.
  StringView Attribute = StartStringOf(Entry->getEntryType());
  size_t Length = Entry->getAttributes(Attribute).size();
  auto At = std::find_if(List.begin(), List.end(),
                         [&](const Ref<IyXMLCatalogEntry>& E) { return E->getAttributes(Attribute).size() < Length; });
  List.insert(At, Entry);
}

// Collects the entries at and below Element into Read. BaseURI and PreferPublic are passed by
// value, so a change made by one element reaches its descendants but not its siblings.
void WalkElement(const Ref<IXMLDOMElement>& Element, String BaseURI, bool PreferPublic, TyCatalogRead& Read) {
  // An element of another namespace is skipped together with everything below it.
  if (Element->Get_namespaceURI() != XMLCatalogNamespace) return;
  String Value;
  if (AttributeOf(Element, u"xml:base", Value)) {
    try {
      BaseURI = CyURLSyntax::Combine(BaseURI, Value);
    } catch (const QuillException&) {
      // An xml:base that gives no URL leaves the inherited base in effect.
    }
  }
  // Without the attribute the inherited preference stays; with it, any value other than "public"
  // turns the preference off.
  if (AttributeOf(Element, u"prefer", Value)) PreferPublic = Value == u"public";
  String Name = Element->Get_baseName();
  if (Name == u"catalog" || Name == u"group") {
    Ref<IXMLDOMNodeList> Children = Element->Get_childNodes();
    for (Integer I = 0, N = Children->Get_length(); I < N; ++I) {
      Ref<IXMLDOMNode> Child = Children->Get_item(I);
      // Text, comments and other nodes between the entries are passed over.
      if (Child->Get_nodeType() != NODE_ELEMENT) continue;
      WalkElement(QueryOrRaise<IXMLDOMElement>(Child), BaseURI, PreferPublic, Read);
    }
    return;
  }
  const TyEntryKind* Kind = nullptr;
  for (const TyEntryKind& K : EntryKinds)
    if (K.Element == Name) Kind = &K;
  // This ends the reading of the whole file, and since the entries are still in Read, none of them
  // reaches the catalog. For a referenced catalog AddReferencedCatalog turns the exception into a
  // trace line; for a direct AddCatalog it reaches the caller.
  if (!Kind) throw QuillException(u"The catalog holds an element the catalog format does not know: %s.", {Name});
  // The entry keeps the preference in effect here, because whether a public entry may answer is
  // decided only when a question comes.
  Ref<IyXMLCatalogEntry> Entry = New<CyXMLCatalogEntry>(Kind->EntryType, BaseURI, PreferPublic);
  // An entry that lacks a value it needs, or whose URL cannot be made, is
  // left out.
  String Stored;
  if (!AttributeOf(Element, Kind->First, Value) || !StoreValue(Kind->FirstStore, Value, BaseURI, Stored)) return;
  Entry->setAttributes(Kind->First, Stored);
  if (!Kind->Second.empty()) {
    if (!AttributeOf(Element, Kind->Second, Value) || !StoreValue(Kind->SecondStore, Value, BaseURI, Stored)) return;
    Entry->setAttributes(Kind->Second, Stored);
  }
  switch (Kind->EntryType) {
    case etDelegatePublic:
      InsertDelegate(Read.DelegatePublic, Entry);
      break;
    case etDelegateSystem:
      InsertDelegate(Read.DelegateSystem, Entry);
      break;
    case etDelegateURI:
      InsertDelegate(Read.DelegateURI, Entry);
      break;
    case etNextCatalog:
      Read.NextCatalog.push_back(Entry);
      break;
    default:
      Read.Entries->Append(Entry);
  }
}

// Of the entries of EntryType whose Attribute matches Identifier (by
// prefix, or by suffix), the one with the longest match, the first of
// equally long ones; nil for none.
Ref<IyXMLCatalogEntry> LongestMatch(const Ref<IyXMLCatalogEntries>& Entries, TyXMLCatalogEntryType EntryType,
                                    StringView Attribute, StringView Identifier, bool Suffix) {
  // With parts "urn:a:" (6) and "urn:a:b:" (8), the identifier "urn:a:b:c" matches both and the
  // second wins.
  Ref<IyXMLCatalogEntry> Best;
  size_t BestLength = 0;
  for (Integer I = 0, N = Entries->getCount(); I < N; ++I) {
    Ref<IyXMLCatalogEntry> E = Entries->getEntries(I);
    if (E->getEntryType() != EntryType) continue;
    String Part = E->getAttributes(Attribute);
    if (!(Suffix ? EndsWith(Identifier, Part) : StartsWith(Identifier, Part))) continue;
    // The test for nil lets an empty part, which matches everything, be taken when nothing else
    // matched yet; the strict comparison keeps the earlier of two equal lengths.
    if (!Best || Part.size() > BestLength) {
      Best = E;
      BestLength = Part.size();
    }
  }
  return Best;
}

Ref<IyXMLCatalogEntry> FirstEqual(const Ref<IyXMLCatalogEntries>& Entries, TyXMLCatalogEntryType EntryType,
                                  StringView Attribute, StringView Identifier, bool UsableOnly = false) {
  // The first entry in file order wins over later duplicates. UsableOnly is set for public entries
  // when the question also has a system ID: then only entries under a "public" preference may
  // answer.
  for (Integer I = 0, N = Entries->getCount(); I < N; ++I) {
    Ref<IyXMLCatalogEntry> E = Entries->getEntries(I);
    if (E->getEntryType() == EntryType && (!UsableOnly || E->getPreferPublic()) &&
        E->getAttributes(Attribute) == Identifier)
      return E;
  }
  return nullptr;
}

// Never destroyed: code that runs while the process ends may still ask.
struct TyInstanceSlot {
  // Guards only the reference to the catalog, not the questions asked of it.
  std::mutex Lock;
  Ref<IyXMLCatalog> Catalog;
};
TyInstanceSlot& InstanceSlot() {
  static auto* Slot = new TyInstanceSlot;
  return *Slot;
}

}  // namespace

// ---- normalisation ----

String NormalizePublicID(StringView PublicID) {
  // Makes each run of white space one space and drops it at both ends: a tab, "-//A//B", a line
  // break and "C" give "-//A//B C".
  String S(PublicID);
  for (Char& C : S)
    if (C == u'\t' || C == u'\n' || C == u'\r') C = u' ';
  String R;
  R.reserve(S.size());
  for (Char C : S)
    if (!(C == u' ' && !R.empty() && R.back() == u' ')) R += C;
  // After the collapsing at most one space is left at each end. A text of white space only is
  // emptied here, hence the second test for emptiness below.
  if (!R.empty() && R.front() == u' ') R.erase(0, 1);
  if (!R.empty() && R.back() == u' ') R.pop_back();
  return R;
}

String NormalizeSystemID(StringView SystemID) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  static constexpr std::string_view Unsafe = "\"<>\\^`{|}";
  std::string In = CharToUTF8Lenient(SystemID), Out;
  Out.reserve(In.size());
  // Works on UTF-8 bytes: a space becomes "%20" and "é", the bytes C3 A9, becomes "%C3%A9". The
  // percent sign itself is kept, so existing escapes survive and normalizing twice gives the same
  // text as once.
  for (unsigned char B : In) {
    if (B >= 33 && B <= 126 && Unsafe.find(static_cast<char>(B)) == std::string_view::npos) {
      Out += static_cast<char>(B);
    } else {
      Out += '%';
      Out += Hex[B >> 4];
      Out += Hex[B & 15];
    }
  }
  // Out holds ASCII characters only, so the strict conversion has nothing to reject.
  return UTF8ToCharStrict(Out);
}

bool IsPublicIDURN(StringView Text) { return StartsWith(Text, PublicIDURNPrefix); }

String UnwrapPublicIDURN(StringView URN) {
  // A text no longer than the prefix gives the empty public ID.
  String S(URN.size() > PublicIDURNPrefix.size() ? URN.substr(PublicIDURNPrefix.size()) : StringView());
  // The order matters. Plain ":" turns into "//" before ";" brings in new colons and before "%3A"
  // is decoded, and "%25" comes last so that "%252B" ends as "%2B" and not as "+". For example,
  // "-:A:DTD+X:EN" becomes "-//A//DTD X//EN".
  static constexpr std::pair<StringView, StringView> Steps[] = {
      {u"+", u" "},   {u":", u"//"},  {u";", u"::"},  {u"%2B", u"+"}, {u"%3A", u":"}, {u"%2F", u"/"},
      {u"%3B", u";"}, {u"%27", u"'"}, {u"%23", u"#"}, {u"%3F", u"?"}, {u"%25", u"%"}};
  for (const auto& [From, To] : Steps) ReplaceAll(S, From, To);
  return S;
}

// ---- entries ----

String CyXMLCatalogEntry::getAttributes(StringView Name) {
  // A missing attribute and an empty one look the same to the caller.
  auto It = _Attributes.find(Name);
  return It == _Attributes.end() ? String() : It->second;
}

void CyXMLCatalogEntry::setAttributes(StringView Name, StringView Value) { _Attributes[String(Name)] = Value; }

void CyXMLCatalogEntries::Append(const Ref<IyXMLCatalogEntry>& CatalogEntry) { _List.push_back(CatalogEntry); }

void CyXMLCatalogEntries::InsertBefore(Integer Index, const Ref<IyXMLCatalogEntry>& CatalogEntry) {
  // An index equal to the count is allowed and appends.
  yAssert(Index >= 0 && Index <= getCount(), XMLCatalogUnit, AssertIndex);
  _List.insert(_List.begin() + Index, CatalogEntry);
}

Ref<IyXMLCatalogEntry> CyXMLCatalogEntries::getEntries(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), XMLCatalogUnit, AssertIndex);
  return _List[static_cast<size_t>(Index)];
}

// ---- references ----

void CyXMLCatalogRefs::Append(StringView URL) {
  // The two vectors run in parallel and must change together. A nil catalog means that the URL has
  // not been read yet.
  _URLs.emplace_back(URL);
  _Catalogs.emplace_back();
}

void CyXMLCatalogRefs::InsertBefore(Integer Index, StringView URL) {
  yAssert(Index >= 0 && Index <= getCount(), XMLCatalogUnit, AssertIndex);
  _URLs.insert(_URLs.begin() + Index, String(URL));
  _Catalogs.insert(_Catalogs.begin() + Index, Ref<IyXMLCatalog>());
}

String CyXMLCatalogRefs::getURLs(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), XMLCatalogUnit, AssertIndex);
  return _URLs[static_cast<size_t>(Index)];
}

// Asks the referenced catalogs in order and returns the first non-empty answer, reading each file
// only when its turn comes. A catalog once read stays in its slot for later questions, so this
// method changes the object even though it only answers.
template <typename Ask>
String CyXMLCatalogRefs::FirstAnswer(const Ask& Question) {
  TyCatalogPassScope Scope;
  const size_t Count = _URLs.size();
  for (size_t I = 0; I < Count; ++I) {
    // Tested before the slot is filled, so a circular reference costs no read; the search goes on
    // with the next URL.
    if (LoopsBack(Scope.Pass(), _URLs[I], u"NextCatalog")) continue;
    Ref<IyXMLCatalog> Catalog = _Catalogs[I];
    if (!Catalog) {
      // A pass out of reads leaves the slot empty for a later pass.
      if (Scope.Pass().Reads >= XMLCatalogReadBudget) {
        ReportBudget(Scope.Pass(), _URLs[I]);
        // Ends the search instead of skipping: a later catalog must not answer in place of one
        // that could not be read.
        return String();
      }
      // Kept before it is read, so a read that fails is not tried again.
      Catalog = New<CyXMLCatalog>(_PreferPublic);
      _Catalogs[I] = Catalog;
      AddReferencedCatalog(Catalog, _URLs[I]);
    }
    String Result = Question(Catalog);
    if (!Result.empty()) return Result;
  }
  return String();
}

String CyXMLCatalogRefs::ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                                           Ref<IyURL>& XMLCatalogURL) {
  // The identifiers were normalized and unwrapped by the outermost call, so the internal form,
  // which does neither, is asked here.
  return FirstAnswer([&](const Ref<IyXMLCatalog>& Catalog) {
    return Catalog->ResolveDoctype_INTERNAL_USE_ONLY_(PublicID, SystemID, XMLCatalogURL);
  });
}

String CyXMLCatalogRefs::ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) {
  return FirstAnswer(
      [&](const Ref<IyXMLCatalog>& Catalog) { return Catalog->ResolveURI_INTERNAL_USE_ONLY_(URI, XMLCatalogURL); });
}

// ---- the catalog ----

CyXMLCatalog::CyXMLCatalog(bool PreferPublic)
    : _CatalogEntries(New<CyXMLCatalogEntries>()),
      _CatalogRefs(New<CyXMLCatalogRefs>(PreferPublic)),
      _PreferPublic(PreferPublic) {}

void CyXMLCatalog::AddCatalog(StringView URL) {
  // Called from outside a pass, each call starts a new one with a full budget; called for a
  // referenced catalog, it draws on the budget of the running question.
  TyCatalogPassScope Scope;
  TyCatalogPass& Pass = Scope.Pass();
  // Exactly XMLCatalogReadBudget calls get through in a pass. FirstAnswer tests for the same limit
  // beforehand, so it does not fill a slot with a catalog that this line would leave empty.
  if (++Pass.Reads > XMLCatalogReadBudget) {
    ReportBudget(Pass, URL);
    return;
  }
  // Only one file's entries live in the catalog itself. Once there are some, a further URL becomes
  // a reference that is searched after them and read on demand; as long as there are none, the
  // next URL is read here and becomes the base.
  if (_CatalogEntries->getCount() > 0) {
    _CatalogRefs->Append(URL);
    return;
  }
  _BaseURI = URL;
  Read(URL);
}

void CyXMLCatalog::Read(StringView URL) {
  Ref<IXMLDOMDocument2> Document = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  // Makes load return only when the document is complete. The two settings below keep the parser
  // from fetching external definitions and from validating the catalog file.
  Document->Set_async(false);
  Document->Set_resolveExternals(false);
  Document->Set_validateOnParse(false);
  // Documents load by their URLs through the file systems; a failed load
  // leaves the catalog without entries.
  bool Loaded;
  {
    // The former value is put back on both ways out, so a load nested in another does not clear
    // the flag too early.
    const bool Outer = CatalogFileLoading;
    CatalogFileLoading = true;
    try {
      Loaded = Document->load(String(URL));
    } catch (...) {
      CatalogFileLoading = Outer;
      throw;
    }
    CatalogFileLoading = Outer;
  }
  if (!Loaded) {
    // A file that cannot be read (missing, no regular file, too large, not
    // well-formed) is a catalog without entries, with a trace line.
    String Reason = Document->Get_parseError()->Get_reason();
    while (!Reason.empty() && (Reason.back() == u'\n' || Reason.back() == u'\r')) Reason.pop_back();
    TraceCatalogError(URL, Reason);
    return;
  }
  Ref<IXMLDOMElement> Root = Document->Get_documentElement();
  if (!Root) return;
  // The walk collects into lists of its own, so a file that raises part
  // way keeps none of its entries.
  TyCatalogRead Read{New<CyXMLCatalogEntries>(), {}, {}, {}, {}};
  // The file's own URL is the first base; an xml:base on the root is combined with it.
  WalkElement(Root, String(URL), _PreferPublic, Read);
  // Reached only when the walk went through the whole file. Entries are appended one list after
  // the other, which keeps the delegates of each type in their longest-first order.
  for (Integer I = 0, N = Read.Entries->getCount(); I < N; ++I) _CatalogEntries->Append(Read.Entries->getEntries(I));
  for (const auto* List : {&Read.DelegatePublic, &Read.DelegateSystem, &Read.DelegateURI})
    for (const auto& E : *List) _CatalogEntries->Append(E);
  // Each insertion goes to the front, so walking backwards keeps the file order: for A and B,
  // first B and then A is put at 0. They thereby stand ahead of the references already there.
  for (auto It = Read.NextCatalog.rbegin(); It != Read.NextCatalog.rend(); ++It)
    _CatalogRefs->InsertBefore(0, (*It)->getAttributes(u"catalog"));
}

String CyXMLCatalog::Answer(StringView Result, Ref<IyURL>& XMLCatalogURL) {
  // Reports the file whose entry matched, which may be one deep down the chain, because each
  // catalog calls this with its own base.
  XMLCatalogURL = New<CyURL>(_BaseURI, false);
  return String(Result);
}

void CyXMLCatalog::ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& PublicID, String& SystemID) {
  if (!IsPublicIDURN(PublicID)) PublicID = NormalizePublicID(PublicID);
  if (!IsPublicIDURN(SystemID)) SystemID = NormalizeSystemID(SystemID);
  // Tested again after normalizing, because removing leading white space from a public ID can
  // bring the URN prefix to the front.
  if (IsPublicIDURN(PublicID)) PublicID = UnwrapPublicIDURN(PublicID);
  if (IsPublicIDURN(SystemID)) {
    // A system ID in URN form is really a public ID. It replaces the one that was given, and the
    // question goes on without a system ID.
    PublicID = UnwrapPublicIDURN(SystemID);
    SystemID.clear();
  }
}

String CyXMLCatalog::ResolveDoctype(StringView PublicID, StringView SystemID, Ref<IyURL>& XMLCatalogURL) {
  // Opened here so that the delegates and next catalogs reached by this question share one budget
  // and one chain.
  TyCatalogPassScope Scope;
  String P(PublicID), S(SystemID);
  ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(P, S);
  return ResolveDoctype_INTERNAL_USE_ONLY_(P, S, XMLCatalogURL);
}

// Builds a catalog from the delegate entries whose start string fits Identifier; nil means that
// none fits and the caller goes on. Any other result is final for the caller, even if its files
// loop back or cannot be read, so the next catalogs are then not asked.
Ref<IyXMLCatalog> CyXMLCatalog::DelegateCatalog(TyXMLCatalogEntryType EntryType, StringView StartAttribute,
                                                StringView Identifier, bool SystemIDEmpty) {
  std::vector<String> URLs;
  for (Integer I = 0, N = _CatalogEntries->getCount(); I < N; ++I) {
    Ref<IyXMLCatalogEntry> E = _CatalogEntries->getEntries(I);
    if (E->getEntryType() != EntryType || !StartsWith(Identifier, E->getAttributes(StartAttribute))) continue;
    // When the question has a system ID, a public delegate counts only under the "public"
    // preference, the same rule that FirstEqual applies to public entries.
    if (EntryType == etDelegatePublic && !(E->getPreferPublic() || SystemIDEmpty)) continue;
    URLs.push_back(E->getAttributes(u"catalog"));
  }
  if (URLs.empty()) return nullptr;
  TyCatalogPassScope Scope;
  // Made anew for each question and not kept. Its first URL is read at once; after a file with
  // entries, the others wait as references and are read only if nothing before them answers.
  Ref<IyXMLCatalog> Delegate = New<CyXMLCatalog>(_PreferPublic);
  for (const String& URL : URLs)
    if (!LoopsBack(Scope.Pass(), URL, u"Delegate")) AddReferencedCatalog(Delegate, URL);
  return Delegate;
}

// Expects normalized identifiers. The system ID is tried first, from exact match over rewriting
// and suffix to delegation, then the public ID, and the next catalogs only if nothing here decided
// the question.
String CyXMLCatalog::ResolveDoctype_INTERNAL_USE_ONLY_(StringView PublicID, StringView SystemID,
                                                       Ref<IyURL>& XMLCatalogURL) {
  TyCatalogPassScope Scope;
  // Keeps this file in the chain while its delegates and next catalogs are searched, which is what
  // lets LoopsBack recognize a way back to it.
  TyChainLink Link(Scope.Pass(), _BaseURI);
  if (!SystemID.empty()) {
    if (auto E = FirstEqual(_CatalogEntries, etSystem, u"systemId", SystemID))
      return Answer(E->getAttributes(u"uri"), XMLCatalogURL);
    if (auto E = LongestMatch(_CatalogEntries, etRewriteSystem, u"systemIdStartString", SystemID, false))
      return Answer(
          E->getAttributes(u"rewritePrefix") + String(SystemID.substr(E->getAttributes(u"systemIdStartString").size())),
          XMLCatalogURL);
    if (auto E = LongestMatch(_CatalogEntries, etSystemSuffix, u"systemIdSuffix", SystemID, true))
      return Answer(E->getAttributes(u"uri"), XMLCatalogURL);
    // The delegates get the system ID alone, so their public entries cannot answer, and their
    // result is returned even when it is empty. The public delegates below get the public ID alone
    // in the same way.
    if (auto D = DelegateCatalog(etDelegateSystem, u"systemIdStartString", SystemID, false))
      return D->ResolveDoctype_INTERNAL_USE_ONLY_(u"", SystemID, XMLCatalogURL);
  }
  if (!PublicID.empty()) {
    if (auto E = FirstEqual(_CatalogEntries, etPublic, u"publicId", PublicID, !SystemID.empty()))
      return Answer(E->getAttributes(u"uri"), XMLCatalogURL);
    if (auto D = DelegateCatalog(etDelegatePublic, u"publicIdStartString", PublicID, SystemID.empty()))
      return D->ResolveDoctype_INTERNAL_USE_ONLY_(PublicID, u"", XMLCatalogURL);
  }
  return _CatalogRefs->ResolveDoctype_INTERNAL_USE_ONLY_(PublicID, SystemID, XMLCatalogURL);
}

void CyXMLCatalog::ResolveURINormalizeAndUnwrap_INTERNAL_USE_ONLY_(String& URI) {
  URI = IsPublicIDURN(URI) ? UnwrapPublicIDURN(URI) : NormalizeSystemID(URI);
}

String CyXMLCatalog::ResolveURI(StringView URI, Ref<IyURL>& XMLCatalogURL) {
  TyCatalogPassScope Scope;
  // A URN names a public ID, so it is answered from the public entries and not from the URI
  // entries.
  if (IsPublicIDURN(URI)) return ResolveDoctype_INTERNAL_USE_ONLY_(UnwrapPublicIDURN(URI), u"", XMLCatalogURL);
  String U(URI);
  ResolveURINormalizeAndUnwrap_INTERNAL_USE_ONLY_(U);
  return ResolveURI_INTERNAL_USE_ONLY_(U, XMLCatalogURL);
}

// The counterpart for URIs: exact name, longest rewrite, longest suffix, delegates, then next
// catalogs. URI entries are separate from system entries, so a URL listed only as a system ID is
// not found here.
String CyXMLCatalog::ResolveURI_INTERNAL_USE_ONLY_(StringView URI, Ref<IyURL>& XMLCatalogURL) {
  TyCatalogPassScope Scope;
  TyChainLink Link(Scope.Pass(), _BaseURI);
  if (auto E = FirstEqual(_CatalogEntries, etURI, u"name", URI)) return Answer(E->getAttributes(u"uri"), XMLCatalogURL);
  if (auto E = LongestMatch(_CatalogEntries, etRewriteURI, u"uriStartString", URI, false))
    return Answer(E->getAttributes(u"rewritePrefix") + String(URI.substr(E->getAttributes(u"uriStartString").size())),
                  XMLCatalogURL);
  if (auto E = LongestMatch(_CatalogEntries, etURISuffix, u"uriSuffix", URI, true))
    return Answer(E->getAttributes(u"uri"), XMLCatalogURL);
  if (auto D = DelegateCatalog(etDelegateURI, u"uriStartString", URI, false))
    return D->ResolveURI_INTERNAL_USE_ONLY_(URI, XMLCatalogURL);
  return _CatalogRefs->ResolveURI_INTERNAL_USE_ONLY_(URI, XMLCatalogURL);
}

// ---- the cache ----

Int64 CyXMLCatalogCacheDoctypeItem::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyXMLCatalogCacheDoctypeItem>(O);
  if (!Other) return CyObject::CompareToObject(O);
  // Orders by public ID and looks at the system ID only when those are equal, the same order as
  // the pair used as the map's key.
  if (int C = _PublicID.compare(Other->getPublicID())) return C;
  return _SystemID.compare(Other->getSystemID());
}

Int64 CyXMLCatalogCacheURIItem::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyXMLCatalogCacheURIItem>(O);
  if (!Other) return CyObject::CompareToObject(O);
  return _URI.compare(Other->getURI());
}

void CyXMLCatalogCache::AddCatalog(StringView URL) {
  std::lock_guard Guard(_Lock);
  // A new catalog can change any kept answer, including an empty one. Clearing comes first, so
  // nothing stale remains even if the read raises.
  _DoctypeItems.clear();
  _URIItems.clear();
  _XMLCatalog->AddCatalog(URL);
}

String CyXMLCatalogCache::ResolveDoctype(StringView PublicID, StringView SystemID, Ref<IyURL>& XMLCatalogURL) {
  // Held through the whole question, file reads included, because the catalogs below fill their
  // reference slots while they answer.
  std::lock_guard Guard(_Lock);
  // The key is the text as asked, before normalizing, so two spellings of one identifier take two
  // items with the same answer.
  std::pair<String, String> Key(PublicID, SystemID);
  // Empty answers are kept as well, so an identifier that no catalog maps is not searched for
  // again.
  if (auto It = _DoctypeItems.find(Key); It != _DoctypeItems.end()) {
    XMLCatalogURL = It->second->getXMLCatalogURL();
    return It->second->getResolvedURL();
  }
  // Opened here, and not only inside the catalog, so that the pass still exists when its budget
  // flag is read after the call.
  TyCatalogPassScope Scope;
  String Result = _XMLCatalog->ResolveDoctype(PublicID, SystemID, XMLCatalogURL);
  // An answer of a pass that ran out of reads may be incomplete.
  if (Scope.Pass().BudgetReported) return Result;
  _DoctypeItems.emplace(Key, New<CyXMLCatalogCacheDoctypeItem>(PublicID, SystemID, XMLCatalogURL, Result));
  return Result;
}

String CyXMLCatalogCache::ResolveURI(StringView URI, Ref<IyURL>& XMLCatalogURL) {
  std::lock_guard Guard(_Lock);
  String Key(URI);
  if (auto It = _URIItems.find(Key); It != _URIItems.end()) {
    XMLCatalogURL = It->second->getXMLCatalogURL();
    return It->second->getResolvedURL();
  }
  TyCatalogPassScope Scope;
  String Result = _XMLCatalog->ResolveURI(URI, XMLCatalogURL);
  // As for doctypes, an answer from a pass without reads left is returned but not kept, so a later
  // question can read further.
  if (Scope.Pass().BudgetReported) return Result;
  _URIItems.emplace(Key, New<CyXMLCatalogCacheURIItem>(URI, XMLCatalogURL, Result));
  return Result;
}

void CyXMLCatalogCache::ResolveDoctypeNormalizeAndUnwrap_INTERNAL_USE_ONLY_(String&, String&) {
  // The internal steps run between the catalogs below the cache. Through the cache they would get
  // round its lock and its kept answers, so they are refused.
  yAssert(false, XMLCatalogUnit, AssertInternalUse);
}
String CyXMLCatalogCache::ResolveDoctype_INTERNAL_USE_ONLY_(StringView, StringView, Ref<IyURL>&) {
  yAssert(false, XMLCatalogUnit, AssertInternalUse);
  return String();
}
void CyXMLCatalogCache::ResolveURINormalizeAndUnwrap_INTERNAL_USE_ONLY_(String&) {
  yAssert(false, XMLCatalogUnit, AssertInternalUse);
}
String CyXMLCatalogCache::ResolveURI_INTERNAL_USE_ONLY_(StringView, Ref<IyURL>&) {
  yAssert(false, XMLCatalogUnit, AssertInternalUse);
  return String();
}

String CyXMLCatalogCache::getBaseURI() {
  // Locked like the questions, since AddCatalog may be changing the base on another thread.
  std::lock_guard Guard(_Lock);
  return _XMLCatalog->getBaseURI();
}

bool CyXMLCatalogCache::getPreferPublic() {
  std::lock_guard Guard(_Lock);
  return _XMLCatalog->getPreferPublic();
}

Integer CyXMLCatalogCache::getDoctypeItemCount() {
  std::lock_guard Guard(_Lock);
  return static_cast<Integer>(_DoctypeItems.size());
}

Integer CyXMLCatalogCache::getURIItemCount() {
  std::lock_guard Guard(_Lock);
  return static_cast<Integer>(_URIItems.size());
}

// ---- the process-wide catalog ----

bool XMLCatalogFileBeingRead() { return CatalogFileLoading; }

Ref<IyXMLCatalog> XMLCatalogInstance() {
  TyInstanceSlot& Slot = InstanceSlot();
  std::lock_guard Guard(Slot.Lock);
  // Created on first use without any file, so questions before the first reload find no mapping.
  // The root catalog prefers public IDs unless a file says otherwise.
  if (!Slot.Catalog) Slot.Catalog = New<CyXMLCatalogCache>(New<CyXMLCatalog>(true));
  return Slot.Catalog;
}

void SetXMLCatalogInstance(const Ref<IyXMLCatalog>& XMLCatalog) {
  TyInstanceSlot& Slot = InstanceSlot();
  Ref<IyXMLCatalog> Old;  // released after the lock
  std::lock_guard Guard(Slot.Lock);
  // Old is declared before Guard and so is destroyed after it; releasing a whole catalog tree then
  // does not hold up other threads. A nil XMLCatalog makes the next XMLCatalogInstance create an
  // empty one.
  Old = Slot.Catalog;
  Slot.Catalog = XMLCatalog;
}

void ReloadXMLCatalogInstance(const std::vector<String>& URLs) {
  // Filled aside and put in place only when complete: other threads keep asking the former catalog
  // meanwhile, and if a file raises, that one stays. Questions already running keep their own
  // reference to it.
  Ref<IyXMLCatalog> Fresh = New<CyXMLCatalogCache>(New<CyXMLCatalog>(true));
  for (const String& URL : URLs) Fresh->AddCatalog(URL);
  SetXMLCatalogInstance(Fresh);
}
