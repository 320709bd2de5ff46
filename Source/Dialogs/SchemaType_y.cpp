#include "Dialogs/SchemaType_y.h"

#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

// Indexed by TySchemaTypeID.
constexpr StringView SchemaTypeTemplates[] = {
    u"XML File/XML File without schema.xml",
    u"XML File/XML File with DTD.xml",
    u"XML File/XML File with Relax NG Schema no-namespace.xml",
    u"XML File/XML File with Relax NG Schema namespace-no-prefix.xml",
    u"XML File/XML File with Relax NG Schema namespace-prefix.xml",
    u"XML File/XML File with Schematron.xml",
    u"XML File/XML File with XML Schema no-namespace.xml",
    u"XML File/XML File with XML Schema namespace-no-prefix.xml",
    u"XML File/XML File with XML Schema namespace-prefix.xml",
};

bool SchemaTypeHasPrefix(StringView Prefix) { return Prefix.find_first_not_of(u':') != StringView::npos; }

// The declarations that open a compact Relax NG schema, read far enough to
// find "default namespace [prefix] = literal". Comments ("#" to the end of
// the line) and white space separate the tokens; a literal is quoted with
// " or ' (or tripled), "~" joins literals, and \x{hex} escapes a character.
class TyCompactPreamble {
 public:
  explicit TyCompactPreamble(StringView Text) : _T(Text) {}

  // The default namespace, empty when the declarations name none.
  String DefaultNamespace() {
    for (;;) {
      const String Word = Identifier();
      if (Word == u"default") {
        if (Identifier() != u"namespace") return String();
        Skip();
        if (At() != u'=') Identifier();  // the optional prefix
        if (!Take(u'=')) return String();
        String URI;
        return Literal(URI) ? URI : String();
      }
      if (Word != u"namespace" && Word != u"datatypes") return String();
      Identifier();
      if (!Take(u'=')) return String();
      String Ignored;
      if (!Literal(Ignored) && Identifier() != u"inherit") return String();
    }
  }

 private:
  Char At() const { return _P < _T.size() ? _T[_P] : Char(0); }
  void Skip() {
    while (_P < _T.size()) {
      const Char C = _T[_P];
      if (C == u'#') {
        while (_P < _T.size() && _T[_P] != u'\n' && _T[_P] != u'\r') ++_P;
      } else if (C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == 0xFEFF) {
        ++_P;
      } else {
        return;
      }
    }
  }
  bool Take(Char C) {
    Skip();
    if (At() != C) return false;
    ++_P;
    return true;
  }
  String Identifier() {
    Skip();
    if (At() == u'\\') ++_P;  // an escaped keyword
    const size_t Start = _P;
    while (_P < _T.size()) {
      const Char C = _T[_P];
      if (C == u'=' || C == u'"' || C == u'\'' || C == u'#' || C == u'{' || C == u'~' || C == u' ' || C == u'\t' ||
          C == u'\n' || C == u'\r')
        break;
      ++_P;
    }
    return String(_T.substr(Start, _P - Start));
  }
  // One literal or several joined by "~"; false when none stands here.
  bool Literal(String& Out) {
    Skip();
    const Char Q = At();
    if (Q != u'"' && Q != u'\'') return false;
    const bool Triple = _T.substr(_P, 3) == String(3, Q);
    _P += Triple ? 3 : 1;
    for (;;) {
      if (_P >= _T.size()) return false;
      if (Triple ? _T.substr(_P, 3) == String(3, Q) : _T[_P] == Q) break;
      if (!Triple && (_T[_P] == u'\n' || _T[_P] == u'\r')) return false;
      Out.push_back(Escaped());
    }
    _P += Triple ? 3 : 1;
    Skip();
    if (At() != u'~') return true;
    ++_P;
    return Literal(Out);
  }
  // The character at the position, a \x{hex} escape decoded (one unit; a
  // character beyond the basic plane is not a namespace character here).
  Char Escaped() {
    if (_T.substr(_P, 3) == u"\\x{") {
      const size_t Close = _T.find(u'}', _P + 3);
      if (Close != StringView::npos) {
        unsigned long V = 0;
        bool Hex = Close > _P + 3;
        for (size_t I = _P + 3; I < Close && Hex; ++I) {
          const Char C = _T[I];
          const int D = C >= u'0' && C <= u'9'   ? C - u'0'
                        : C >= u'a' && C <= u'f' ? C - u'a' + 10
                        : C >= u'A' && C <= u'F' ? C - u'A' + 10
                                                 : -1;
          Hex = D >= 0 && V < 0x10000;
          V = V * 16 + static_cast<unsigned long>(D < 0 ? 0 : D);
        }
        if (Hex && V < 0x10000) {
          _P = Close + 1;
          return static_cast<Char>(V);
        }
      }
    }
    return _T[_P++];
  }

  StringView _T;
  size_t _P = 0;
};

// The default namespace a compact schema declares, read from the head of
// its text through the redirector (an open document's unsaved text counts).
String CompactSchemaNamespace(const Ref<IyURL>& URL) {
  const Ref<IyRewindableInputStream> In = RedirectorInstance()->OpenAsRewindableInputStream(URL);
  // The declarations come first; 64 KB hold them with any comment above.
  std::string Bytes(65536, '\0');
  Int64 Got = 0;
  for (Int64 N; Got < Int64(Bytes.size()) && (N = In->Read(Bytes.data() + Got, Int64(Bytes.size()) - Got)) > 0;)
    Got += N;
  Bytes.resize(static_cast<size_t>(Got));
  const String Text = UTF8ToCharLenient(Bytes);
  return TyCompactPreamble(Text).DefaultNamespace();
}

}  // namespace

String SchemaNamespaceOfURL(StringView PathOrURL) {
  try {
    const String URL = PathOrURLToURL(PathOrURL);
    if (URL.empty()) return String();
    const Ref<IyFiletype> F = CyFiletypeDetector::DetectInEncodedRootOnly(Ref<IyURL>(New<CyURL>(URL)));
    if (F->getID() == idRelaxNCSchema) {
      const Ref<IyXMLFootprintAsRelaxNCSchema> V = F->getAsXMLAsRelaxNCSchema();
      const String NS = V ? V->getNS() : String();
      return NS.empty() ? CompactSchemaNamespace(New<CyURL>(URL)) : NS;
    } else if (F->getID() == idXML && F->getIDNamespace() == idnRelaxNGSchema) {
      if (const Ref<IyXMLFootprintAsRelaxNGSchema> V = F->getAsXMLAsRelaxNGSchema()) return V->getNS();
    } else if (F->getID() == idXML && F->getIDNamespace() == idnXMLSchema) {
      if (const Ref<IyXMLFootprintAsXMLSchema> V = F->getAsXMLAsXMLSchema()) return V->getTargetNamespaceURI();
    }
  } catch (const std::exception&) {
    // An unreadable or undetectable source has no namespace.
  }
  return String();
}

TySchemaTypeID CySchemaType::getID() {
  switch (_SchemaType) {
    case smDTD:
      return sDTD;
    case smRelaxNGSchema:
      if (_Namespace.empty()) return sRelaxNGNoNamespace;
      return SchemaTypeHasPrefix(_Prefix) ? sRelaxNGNamespacePrefix : sRelaxNGNamespaceNoPrefix;
    case smSchematronSchema:
      return sSchematron;
    case smXMLSchema:
      if (_Namespace.empty()) return sXMLSchemaNoNamespace;
      return SchemaTypeHasPrefix(_Prefix) ? sXMLSchemaNamespacePrefix : sXMLSchemaNamespaceNoPrefix;
    default:
      return sInvalid;
  }
}

StringView CySchemaType::TemplateName(TySchemaTypeID ID) {
  if (static_cast<size_t>(ID) >= std::size(SchemaTypeTemplates)) ShouldNeverHappen();
  return SchemaTypeTemplates[ID];
}

Ref<IyURL> CySchemaType::getTemplateURL() {
  const String Path = CyPathSyntax::Combine(AppFiletypesPath(), TemplateName(getID()));
  return New<CyURL>(CyPathSyntax::ToURLSyntax(Path));
}
