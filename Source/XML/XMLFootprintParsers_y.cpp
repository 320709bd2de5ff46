/*
 * Reads the two places where a document names its schemas: the pseudo-attributes of a processing
 * instruction and the xsi schema location attributes. The instruction parser walks the text once,
 * moving a line and column cursor with the index so that each name or value gets its span, and
 * reports bad syntax by returning false. The xsi parsers take values already split into parts,
 * combine the URLs with the base URL, write them into the schema map and raise QuillException on a
 * fault.
 */
#include "XML/XMLFootprintParsers_y.h"

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "XML/XMLCharacterSet_y.h"

namespace {
bool XMLFootprintParsersIsBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }
// Much looser than an XML name: "1a" passes, since only blanks, "=", quotes and angle brackets end
// a name.
bool IsNameChar(Char C) {
  return !XMLFootprintParsersIsBlank(C) && C != u'=' && C != u'"' && C != u'\'' && C != u'<' && C != u'>';
}

String XMLFootprintParsersTrim(StringView V) {
  size_t B = 0, E = V.size();
  while (B < E && XMLFootprintParsersIsBlank(V[B])) ++B;
  while (E > B && XMLFootprintParsersIsBlank(V[E - 1])) --E;
  return String(V.substr(B, E - B));
}

// Where a character of the instruction text stands in the document: lines
// from Location.Line, columns from the one after "<?" on the first line.
struct TyCursor {
  Integer Line;
  Integer Linepos;
  void Step(Char C) {
    if (C == u'\n') ++Line, Linepos = 1;
    else ++Linepos;
  }
};

void Record(const TyLocation& Span, const Ref<IyXMLSchemas>& XMLSchemas, StringView Namespace, const String& URL) {
  XMLSchemas->setSchemaURLByNamespaceURI(Namespace, URL);
  XMLSchemas->setLocationByNamespaceURI(Namespace, New<CyLocation>(Span));
}

// Turns any standard exception from combining into QuillException, so callers meet one type for a
// bad URL and a bad part count.
String Combined(const Ref<IyURL>& BaseURL, StringView Part) {
  try {
    return CyURLSyntax::Combine(BaseURL->getToStr(), Part);
  } catch (const std::exception&) {
    throw QuillException();
  }
}
}  // namespace

// PI is the text between "<?" and "?>", and Location is where the "<" stands. On failure the
// attributes are empty, but TagName and the locations keep what was read up to the fault.
bool CyXMLFootprintPIParser::Parse(const TyLocation& Location, StringView PI, String& TagName,
                                   Ref<IyFastStringAssoc>& PseudoAttributes,
                                   std::map<String, Ref<IyXMLLocation>>& PseudoAttributesXMLLocations) {
  PseudoAttributes = New<CyFastStringAssoc>();
  PseudoAttributesXMLLocations.clear();
  // Skips "<?": an instruction at column 1 has its name at column 3.
  TyCursor At{Location.Line, Location.Linepos + 2};
  size_t I = 0;
  auto Advance = [&] { At.Step(PI[I++]); };
  auto Fail = [&] {
    PseudoAttributes = New<CyFastStringAssoc>();
    return false;
  };
  const size_t NameStart = I;
  while (I < PI.size() && IsNameChar(PI[I])) Advance();
  if (I == NameStart) return Fail();
  TagName = String(PI.substr(NameStart, I - NameStart));
  // Read as a start tag's attributes: a name follows blanks or a value's
  // closing quote; a name without "=" keeps an empty value.
  bool Separated = false;
  for (;;) {
    const size_t Before = I;
    while (I < PI.size() && XMLFootprintParsersIsBlank(PI[I])) Advance();
    if (I == PI.size()) return true;
    // A name directly after a closing quote is accepted, so a="1"b="2" gives two attributes.
    if (I == Before && !Separated) return Fail();
    const size_t NS = I;
    const TyCursor NameAt = At;
    while (I < PI.size() && IsNameChar(PI[I])) Advance();
    if (I == NS) return Fail();
    const String Name(PI.substr(NS, I - NS));
    PseudoAttributes->setValuesByID(Name, String());
    // Until a value is read the span is the name's, so that a fault of the
    // empty value points at the name.
    TyCursor NameEnd = NameAt;
    // Stops on the last character, not after it, because spans include their end: "href" at column
    // 10 ends at column 13.
    for (size_t K = NS; K + 1 < I; ++K) NameEnd.Step(PI[K]);
    Ref<IyXMLLocation> Span =
        New<CyXMLLocation>(StringView(), NameAt.Line, NameAt.Linepos, NameEnd.Line, NameEnd.Linepos);
    // The map shares this object, so the setters further down also change the stored span.
    PseudoAttributesXMLLocations[Name] = Span;
    const size_t AfterName = I;
    while (I < PI.size() && XMLFootprintParsersIsBlank(PI[I])) Advance();
    if (I == PI.size()) return true;
    if (PI[I] != u'=') {
      if (I == AfterName) return Fail();
      // The blanks after the name are already consumed, so the flag stands in for them at the top
      // of the loop: in a b="1", a stays empty and b is read next.
      Separated = true;
      continue;
    }
    Advance();
    while (I < PI.size() && XMLFootprintParsersIsBlank(PI[I])) Advance();
    if (I == PI.size() || (PI[I] != u'"' && PI[I] != u'\'')) return Fail();
    const Char Quote = PI[I];
    const TyCursor Open = At;
    Advance();
    const size_t VS = I;
    TyCursor Last = At;
    while (I < PI.size() && PI[I] != Quote) {
      // At ends up on the closing quote, so Last keeps the position of the final value character.
      Last = At;
      Advance();
    }
    if (I == PI.size()) return Fail();
    const String Value(PI.substr(VS, I - VS));
    if (Value.empty()) {
      // The span of an empty value covers both quotes.
      Span->setLine(Open.Line), Span->setLinepos(Open.Linepos);
      Span->setLine2(At.Line), Span->setLinepos2(At.Linepos);
    } else {
      // With the opening quote at column 12, the value "xy" spans 13 to 14, while an empty value
      // spans 12 to 13.
      TyCursor First = Open;
      First.Step(Quote);
      Span->setLine(First.Line), Span->setLinepos(First.Linepos);
      Span->setLine2(Last.Line), Span->setLinepos2(Last.Linepos);
    }
    Advance();
    // The stored value is trimmed, but its span still covers the blanks inside the quotes.
    PseudoAttributes->setValuesByID(Name, XMLFootprintParsersTrim(Value));
    Separated = true;
  }
}

void CyXMLFootprintXSIParser::ParseNoNamespaceSchemaLocation(const Ref<IyURL>& BaseURL, const TyAttribute& Attribute,
                                                             const Ref<IyXMLSchemas>& XMLSchemas) {
  // A single URL is required; it is recorded under the empty namespace.
  if (Attribute.ValueParts.size() != 1) throw QuillException();
  const TyAttributePart& P = Attribute.ValueParts[0];
  Record(P.TextLocation, XMLSchemas, u"", Combined(BaseURL, P.Text));
}

void CyXMLFootprintXSIParser::ParseSchemaLocation(const Ref<IyURL>& BaseURL, const TyAttribute& Attribute,
                                                  const Ref<IyXMLSchemas>& XMLSchemas) {
  const auto& Parts = Attribute.ValueParts;
  // Parts come in pairs of namespace and URL, so four parts give two records. An odd count raises
  // before anything is recorded.
  if (Parts.size() % 2 != 0) throw QuillException();
  for (size_t I = 0; I + 1 < Parts.size(); I += 2)
    Record(Parts[I + 1].TextLocation, XMLSchemas, Parts[I].Text, Combined(BaseURL, Parts[I + 1].Text));
  // Counts the whole map, so an attribute without parts raises only if no earlier entry exists.
  if (XMLSchemas->getCount() == 0) throw QuillException();
}
