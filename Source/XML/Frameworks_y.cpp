/*
 * Finds the schema for a namespace, a version and a root name, first in a fixed table and then in
 * the rows of a registered source. Rows are found by a key of three escaped parts joined by
 * spaces, and the lookup goes from the most specific key to the most general. The resolver wraps
 * this lookup and traces its outcome. The registered source is shared state behind a mutex, and
 * its rows are fetched afresh by each lookup that gets that far.
 */
#include "XML/Frameworks_y.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "IO/Folders_y.h"
#include "System/Tracer18_y.h"

namespace {
std::mutex SourceLock;
Ref<IyFrameworksSource> RegisteredSource;

// The lock covers only the copying of the reference. getRows runs outside it, so it may take its
// time or even call SetFrameworksSource without a deadlock, and the local reference keeps the
// source alive if it is replaced meanwhile.
std::vector<TyFrameworkRow> CurrentRows() {
  Ref<IyFrameworksSource> Source;
  {
    std::lock_guard<std::mutex> Guard(SourceLock);
    Source = RegisteredSource;
  }
  return Source ? Source->getRows() : std::vector<TyFrameworkRow>();
}

// The space must be escaped because it separates the parts of a key, and the tilde because it
// starts an escape. 0 is not listed: the encoder stops there.
bool MustEscape(Char C) {
  return (C >= 0x0001 && C <= 0x0020) || C == u'~' || (C >= 0xD800 && C <= 0xDBFF) || C == 0xFFFE || C == 0xFFFF;
}

// Knows upper-case digits only, the form SettingsHexEncode writes; any other character counts as 0
// instead of failing.
Integer HexDigit(Char C) {
  if (C >= u'0' && C <= u'9') return C - u'0';
  if (C >= u'A' && C <= u'F') return C - u'A' + 10;
  return 0;
}

struct TyBuiltIn {
  StringView Namespace;
  StringView File;  // below the program's "Frameworks" folder
  // True for a Relax NG schema, false for an XML Schema; the table has no way to state a compact
  // one.
  bool RNG;
};
constexpr TyBuiltIn BuiltIns[] = {
    {u"http://relaxng.org/ns/structure/1.0", u"RelaxNG/relaxng.rng", true},
    {u"http://relaxng.org/ns/compatibility/annotations/1.0", u"RelaxNG/annotations.rng", true},
    {u"http://purl.oclc.org/dsdl/schematron", u"Schematron/schematron2025.xsd", false},
    {u"http://purl.oclc.org/dsdl/svrl", u"Schematron/svrl.xsd", false},
    {u"http://www.w3.org/2001/XMLSchema", u"XMLSchema/XMLSchema.xsd", false},
    {u"http://www.w3.org/ns/xproc", u"XProc/xproc30.xsd", false},
};
}  // namespace

// A null Source takes the registration back; lookups then see no rows.
void SetFrameworksSource(const Ref<IyFrameworksSource>& Source) {
  std::lock_guard<std::mutex> Guard(SourceLock);
  RegisteredSource = Source;
}

String SettingsHexEncode(StringView Text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  String R;
  R.reserve(Text.size());
  for (Char C : Text) {
    if (C == 0) break;
    if (!MustEscape(C)) {
      R.push_back(C);
      continue;
    }
    R.push_back(u'~');
    // Four digits, highest first: a space (0x0020) becomes ~0020, so "a b" is written a~0020b.
    for (int Shift = 12; Shift >= 0; Shift -= 4) R.push_back(Char(Hex[(C >> Shift) & 0xF]));
  }
  return R;
}

String SettingsHexDecode(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (size_t I = 0; I < Text.size() && Text[I] != 0; ++I) {
    // An escape needs four characters behind the tilde. A shorter rest, as in "a~00", is copied as
    // it stands, which also keeps the index below within the text.
    if (Text[I] == u'~' && Text.size() - I > 4) {
      Integer V = 0;
      for (size_t K = 1; K <= 4; ++K) V = V * 16 + HexDigit(Text[I + K]);
      R.push_back(Char(V));
      // Skips the four digits; the loop's own step skips the tilde.
      I += 4;
    } else {
      R.push_back(Text[I]);
    }
  }
  return R;
}

// Empty parts keep their separators: "urn:a", no version and "doc" give "urn:a", two spaces and
// "doc".
String EncodeFrameworkKey(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName) {
  return SettingsHexEncode(Namespace) + u" " + SettingsHexEncode(NamespaceVersion) + u" " +
         SettingsHexEncode(RootLocalName);
}

// Needs two spaces at least, and leaves all outputs empty when it returns false. For the key of
// "urn:a", no version and "doc", A is 5, B is 6 and C is 10, so the version comes out empty.
// Whatever follows a third space is ignored.
bool DecodeFrameworkKey(StringView Key, String& Namespace, String& NamespaceVersion, String& RootLocalName) {
  Namespace.clear(), NamespaceVersion.clear(), RootLocalName.clear();
  const size_t A = Key.find(u' ');
  if (A == StringView::npos) return false;
  const size_t B = Key.find(u' ', A + 1);
  if (B == StringView::npos) return false;
  size_t C = Key.find(u' ', B + 1);
  if (C == StringView::npos) C = Key.size();
  Namespace = SettingsHexDecode(Key.substr(0, A));
  NamespaceVersion = SettingsHexDecode(Key.substr(A + 1, B - A - 1));
  RootLocalName = SettingsHexDecode(Key.substr(B + 1, C - B - 1));
  return true;
}

// The namespace must match exactly. When it returns false the outputs are left as they were, so
// the caller has to set them beforehand.
bool BuiltInNamespaceSchema(StringView Namespace, String& SchemaURL, bool& IsRelaxNCSchema, bool& IsRelaxNGSchema,
                            bool& IsXMLSchema) {
  for (const TyBuiltIn& B : BuiltIns) {
    if (B.Namespace != Namespace) continue;
    SchemaURL = AppFrameworksURL(false) + String(B.File);
    IsRelaxNCSchema = false;
    IsRelaxNGSchema = B.RNG;
    IsXMLSchema = !B.RNG;
    return true;
  }
  return false;
}

void CyFrameworks::GetSchema(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName,
                             bool& IsRelaxNCSchema, bool& IsRelaxNGSchema, bool& IsXMLSchema, String& SchemaURL) {
  IsRelaxNCSchema = IsRelaxNGSchema = IsXMLSchema = false;
  SchemaURL.clear();
  // The fixed table is asked only when no root is named, and then comes before the rows; the
  // version plays no part in it.
  if (!Namespace.empty() && RootLocalName.empty() &&
      BuiltInNamespaceSchema(Namespace, SchemaURL, IsRelaxNCSchema, IsRelaxNGSchema, IsXMLSchema))
    return;
  const bool N = !Namespace.empty(), V = !NamespaceVersion.empty(), L = !RootLocalName.empty();
  // The order is the precedence, as the first key found ends the search. With a namespace and a
  // root but no version, the keys tried are both together, the namespace alone, then the root
  // alone. A version by itself makes no key.
  const struct {
    bool Applies;
    StringView Namespace, Version, Root;
  } Keys[] = {
      {N && V && L, Namespace, NamespaceVersion, RootLocalName},
      {N && V, Namespace, NamespaceVersion, u""},
      {N && L, Namespace, u"", RootLocalName},
      {N, Namespace, u"", u""},
      {V && L, u"", NamespaceVersion, RootLocalName},
      {L, u"", u"", RootLocalName},
  };
  // A request that names nothing (no namespace, no root: an unqualified
  // namespace's own lookup) matches no key: the list is not read.
  if (std::none_of(std::begin(Keys), std::end(Keys), [](const auto& K) { return K.Applies; })) return;
  std::vector<TyFrameworkRow> Rows = CurrentRows();
  // No framework (the shipped list is empty): no key to make and look up.
  if (Rows.empty()) return;
  // Sorts by the same comparison that lower_bound uses below, which the binary search depends on.
  // Keys should be distinct, since std::sort keeps no order among equal ones.
  std::sort(Rows.begin(), Rows.end(), [](const TyFrameworkRow& L, const TyFrameworkRow& R) { return L.Key < R.Key; });
  for (const auto& K : Keys) {
    if (!K.Applies) continue;
    const String Key = EncodeFrameworkKey(K.Namespace, K.Version, K.Root);
    auto It = std::lower_bound(Rows.begin(), Rows.end(), Key,
                               [](const TyFrameworkRow& Row, const String& Wanted) { return Row.Key < Wanted; });
    // lower_bound gives the first key not below the wanted one, so equality still has to be
    // tested.
    if (It == Rows.end() || It->Key != Key) continue;
    SchemaURL = It->SchemaURL;
    // These are the numbers ImageIndexOf gives for the same three kinds. A row of another Kind
    // still returns its URL, with all three flags false.
    IsRelaxNCSchema = It->Kind == u"8";
    IsRelaxNGSchema = It->Kind == u"6";
    IsXMLSchema = It->Kind == u"4";
    return;
  }
}

// The language makes sure the local static is built once, even when threads arrive together.
Ref<IyFrameworks> FrameworksInstance() {
  static const Ref<IyFrameworks> Instance = New<CyFrameworks>();
  return Instance;
}

// An empty result means that nothing was found; the flags are then all false, as GetSchema clears
// them first. Both outcomes are traced.
String CyFrameworksResolver::Resolve(StringView Namespace, StringView NamespaceVersion, StringView RootLocalName,
                                     bool& IsRelaxNCSchema, bool& IsRelaxNGSchema, bool& IsXMLSchema) {
  String URL;
  FrameworksInstance()->GetSchema(Namespace, NamespaceVersion, RootLocalName, IsRelaxNCSchema, IsRelaxNGSchema,
                                  IsXMLSchema, URL);
  const String VersionText = NamespaceVersion.empty() ? String() : u"version=" + String(NamespaceVersion);
  if (!URL.empty()) Tracer()->Write(u"Frameworks ~ %s < {%s}%s", {URL, String(Namespace), VersionText});
  else Tracer()->Write(u"Frameworks ~ NOT FOUND ~ {%s}%s", {String(Namespace), VersionText});
  return URL;
}

Ref<IyFrameworksResolver> FrameworksResolverInstance() {
  static const Ref<IyFrameworksResolver> Instance = New<CyFrameworksResolver>();
  return Instance;
}
