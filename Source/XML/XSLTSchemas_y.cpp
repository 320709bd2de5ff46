/*
 * Gives a stylesheet's footprint the XHTML namespace and a schema for it. AddSchemas does its
 * checks before it writes, so a call that returns early leaves both maps as they were. IsVersion5
 * decides between the two schemas, and GetXSLTSchemas hands out the shared object, which has no
 * fields of its own.
 */
#include "XML/XSLTSchemas_y.h"

namespace {

bool XSLTSchemasIsBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

}  // namespace

bool CyXSLTSchemas::IsVersion5(StringView Version) {
  size_t B = 0, E = Version.size();
  while (B < E && XSLTSchemasIsBlank(Version[B])) ++B;
  while (E > B && XSLTSchemasIsBlank(Version[E - 1])) --E;
  StringView V = Version.substr(B, E - B);
  if (!V.empty() && V[0] == u'+') V.remove_prefix(1);
  // Integer part: digits, of which all but a last "5" are zeros.
  size_t I = 0, NonZero = 0, Fives = 0;
  for (; I < V.size() && IsDigit(V[I]); ++I) {
    if (V[I] != u'0') {
      ++NonZero;
      if (V[I] == u'5') ++Fives;
    }
  }
  const size_t IntegerDigits = I;
  // The five has to be the last integer digit: 05 passes, while 50 has it in the wrong place and
  // 55 has two nonzero digits.
  const bool IntegerIsFive = NonZero == 1 && Fives == 1 && IntegerDigits > 0 && V[IntegerDigits - 1] == u'5';
  size_t FractionDigits = 0;
  bool FractionIsZero = true;
  if (I < V.size() && V[I] == u'.') {
    for (++I; I < V.size() && IsDigit(V[I]); ++I, ++FractionDigits)
      if (V[I] != u'0') FractionIsZero = false;
  }
  // Leftover text, such as the minus in -5 or the e in 5e0, fails here. So does a text without
  // digits, which is how an absent version leads to HTML 4.
  if (I != V.size() || IntegerDigits + FractionDigits == 0) return false;  // not a decimal number
  return IntegerIsFive && FractionIsZero;
}

void CyXSLTSchemas::AddSchemas(StringView, StringView, StringView OutputHTMLVersion, StringView OutputMethod,
                               StringView OutputVersion, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                               const Ref<IyRelaxNGSchemas>&, const Ref<IyXMLSchemas>& XMLSchemas) {
  const bool HTML = OutputMethod == u"html";
  if (!HTML && OutputMethod != u"xhtml") return;
  if (!XMLPrefixMappings->getNamespaceURIByPrefix(u"").empty()) return;
  if (!XMLSchemas->getSchemaURLByNamespaceURI(XHTMLNamespaceURI).empty()) return;
  XMLPrefixMappings->setNamespaceURIByPrefix(u"", XHTMLNamespaceURI);
  // The "version" of the xhtml method names the XHTML version, not HTML's.
  StringView Version = OutputHTMLVersion;
  // With version 5.0 and no HTML version, html gets the HTML 5 schema, while xhtml keeps the empty
  // version and gets HTML 4.
  if (Version.empty() && HTML) Version = OutputVersion;
  XMLSchemas->setSchemaURLByNamespaceURI(XHTMLNamespaceURI,
                                         IsVersion5(Version) ? XSLTHTML5SchemaURL : XSLTHTML4SchemaURL);
}

Ref<IyXSLTSchemas> GetXSLTSchemas() {
  static const Ref<IyXSLTSchemas> Instance = New<CyXSLTSchemas>();
  return Instance;
}
