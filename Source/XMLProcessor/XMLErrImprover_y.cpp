/*
 * Turns the single point a processor reports for an error into a span of text worth marking. Each
 * Improve takes the error with the text lines, finds an element, attribute or piece of a line near
 * the point, and hands back a relocated copy, or the error itself where nothing needs to move.
 * Lines and columns count from 1, a span ends one column after its last character, and -1 means no
 * position. An improver that finds nothing throws, which is how the alternatives improver knows to
 * go on to its next candidate.
 */
#include "XMLProcessor/XMLErrImprover_y.h"

#include "IO/URL_y.h"
#include "XML/XMLModels_y.h"
#include "XML/XMLSchemas_y.h"
#include "XMLFront/XMLRootElementExpert_y.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLProcessor/XMLErrImproverMapping_y.h"
#include "XMLProcessor/XPath31ErrImprover_y.h"

// Builds a new error and leaves the given one untouched, so another improver can still start from
// the original point. Only the position changes; URL, reason and severity are carried over. The
// error must have a location object, because the URL is read from it.
Ref<IyXMLErr> RelocateXMLErr(const Ref<IyXMLErr>& XMLErr, Integer Line, Integer Linepos, Integer Line2,
                             Integer Linepos2, Integer Offset) {
  Ref<IyXMLLocation> Location =
      New<CyXMLLocation>(XMLErr->getLocation()->getURL(), Line, Linepos, Line2, Linepos2, Offset);
  return New<CyXMLErr>(XMLErr->getProcessorInfo(), Location, XMLErr->getReason(), XMLErr->getReasonDoc(),
                       XMLErr->getReasonID(), XMLErr->getReasonParameters(), XMLErr->getSeverity());
}

// Callers use the values they have just checked right after this call, so it must leave by
// exception and never return.
void FailXMLErrImprover() { throw QuillException(); }

// Checks the 1-based line number before the lookup, so 0, -1, a line past the end or missing text
// items all fail here. The result is a view, not a copy, and must not outlive the line's text.
StringView ErrLineText(const Ref<IxTextItems>& TextItems, Integer Line) {
  if (!TextItems || Line < 1 || Line > TextItems->getCount()) FailXMLErrImprover();
  return TextItems->getItems(Line)->TextUTF16.getAsView();
}

namespace {

// A static inside the function is built on first use, so the slot is ready even if it is set while
// other static objects are still being initialised.
TyXMLErrXPathLookup& XPathLookupSlot() {
  static TyXMLErrXPathLookup Lookup;
  return Lookup;
}

// The error's reported point; fails without one.
void RequirePoint(const Ref<IyXMLErr>& XMLErr, Integer& Line, Integer& Linepos) {
  Ref<IyXMLLocation> At = XMLErr->getLocation();
  Line = At->getLine();
  Linepos = At->getLinepos();
  if (Line == -1 || Linepos == -1) FailXMLErrImprover();
}

// The element whose markup holds the caret before column Column of line
// Line; fails when there is none or the node is no element.
Ref<IxXMLNode> ElementAt(const Ref<IxXMLParser>& XMLParser, const Ref<IxTextItems>& TextItems, Integer Line,
                         Integer Column, THeadInfo HeadInfo, TTailInfo TailInfo) {
  // Called only for its check: a line outside the text fails before any scanning starts.
  ErrLineText(TextItems, Line);
  const Integer Count = static_cast<Integer>(TextItems->getCount());
  // The analysis reads the scanner states of the lines a tag spans; they are
  // brought up to date as far as the start tag reaches, a window growing
  // from the error's next line until the tag is closed or the text ends.
  Ref<IxXMLNode> Node;
  for (Integer Window = 1;; Window *= 8) {
    const Integer UpTo = static_cast<Integer>(std::min<Int64>(Int64(Line) + Window, Count));
    TextItems->ScanStatesUpTo(UpTo, XMLParser);
    Node = nullptr;
    New<CyXMLUAEditorFront>(XMLParser, TextItems, Column, Line)->GetAxisCurrent(false, HeadInfo, TailInfo, Node);
    if (!Node || Node->getType_() != xmlTypeELEMENT) FailXMLErrImprover();
    // A known end of the start tag means that enough lines were scanned. At the end of the text
    // the node is returned even if its tag is still open, so callers must be ready for positions
    // of -1.
    if (Node->getCaseLTail(hitStructureOpenTag) != -1 || UpTo >= Count) return Node;
  }
}

Ref<IxXMLNode> ElementAtError(const Ref<IxXMLParser>& XMLParser, const Ref<IxTextItems>& TextItems,
                              const Ref<IyXMLErr>& XMLErr, THeadInfo HeadInfo, TTailInfo TailInfo) {
  Integer Line, Linepos;
  RequirePoint(XMLErr, Line, Linepos);
  // A point just after a tag's ">" is the tag's: the SAX parsers behind the
  // Java processors report an element's errors at the end of its start tag,
  // where the caret would already stand in the parent's content.
  // After a line break inside an attribute value Xerces counts the rest of
  // that line one column too far: a point two after a ">" on a line that
  // continues a tag begun above (no "<" before it) is that tag's too.
  const StringView Text = ErrLineText(TextItems, Line);
  // Tells whether the character just before column Pos is ">". In "<a>" the caret after the tag is
  // column 4, and index 2 holds the ">". The bounds keep the index inside the line.
  const auto After = [&](Integer Pos) {
    return Pos >= 2 && Pos - 1 <= static_cast<Integer>(Text.size()) && Text[Pos - 2] == u'>';
  };
  // Moves the point back to the column of the ">". For the line b="x"> with the ">" in column 6, a
  // reported 7 becomes 6 by the first test, and a reported 8 becomes 6 by the second, since no "<"
  // stands before it.
  if (After(Linepos)) --Linepos;
  else if (After(Linepos - 1) && Text.substr(0, Linepos - 3).find(u'<') == StringView::npos) Linepos -= 2;
  return ElementAt(XMLParser, TextItems, Line, Linepos, HeadInfo, TailInfo);
}

bool HasNone(TPoint Head, TPoint Tail) { return Head.X == -1 || Head.Y == -1 || Tail.X == -1 || Tail.Y == -1; }

// A TPoint holds the column in X and the line in Y, while RelocateXMLErr takes the line first,
// hence the swapped order. A span with a missing coordinate fails here, so callers can pass
// positions on unchecked.
Ref<IyXMLErr> RelocateToSpan(const Ref<IyXMLErr>& XMLErr, TPoint Head, TPoint Tail, Integer Offset = -1) {
  if (HasNone(Head, Tail)) FailXMLErrImprover();
  return RelocateXMLErr(XMLErr, Head.Y, Head.X, Tail.Y, Tail.X, Offset);
}

// A NUL character counts as blank too.
bool IsBlank(Char C) { return C == 0 || C == u'\t' || C == u' '; }

// An empty span widened by one column on each side: the quotes of an empty
// value.
Ref<IyXMLErr> WidenEmpty(const Ref<IyXMLErr>& XMLErr) {
  // An empty span at column 10 becomes 9 to 11. A span that already covers something is returned
  // as the same object.
  Ref<IyXMLLocation> L = XMLErr->getLocation();
  if (L->getLine() != L->getLine2() || L->getLinepos() != L->getLinepos2()) return XMLErr;
  return RelocateXMLErr(XMLErr, L->getLine(), L->getLinepos() - 1, L->getLine2(), L->getLinepos2() + 1);
}

// The value span of an attribute: inside the quotes, or with them when the
// value is empty.
void ValueSpan(const Ref<IxXMLNode>& Attribute, TPoint& Head, TPoint& Tail) {
  // For an attribute node the close-tag part stands for the value and the open-tag part for the
  // name. If the inner positions are all -1 they compare equal as well, so the outer ones are
  // tried before RelocateToSpan rejects the span.
  Head = Attribute->getCaseIntHead(hitStructureCloseTag);
  Tail = Attribute->getCaseIntTail(hitStructureCloseTag);
  if (Head.X == Tail.X && Head.Y == Tail.Y) {
    Head = Attribute->getCaseHead(hitStructureCloseTag);
    Tail = Attribute->getCaseTail(hitStructureCloseTag);
  }
}

// Index counts from 0. A missing parameter list or an index outside it fails the improver, since
// the attribute to look for would be unknown.
String ReasonParameter(const Ref<IyXMLErr>& XMLErr, Integer Index) {
  Ref<IyFastStringList> P = XMLErr->getReasonParameters();
  if (!P || Index < 0 || Index >= P->getCount()) FailXMLErrImprover();
  return P->getValues(Index);
}

// A text that cannot be turned into a URL counts as different, so one malformed entry does not end
// the search through a schema list.
bool IsSameURL(const Ref<IyURL>& URL, StringView Text) {
  try {
    return URL->IsSameAsObject(New<CyURL>(Text));
  } catch (const Exception&) {
    return false;
  }
}

// Relocation to the place of a version attribute's value, widened when
// empty.
Ref<IyXMLErr> VersionOf(IyXMLRootElementExpert::PyNode Node, const Ref<IyXMLErr>& XMLErr) {
  if (!Node) FailXMLErrImprover();
  for (const IyXMLRootElementExpert::TyAttribute& A : Node->Attributes) {
    // The name is compared exactly, and the first match decides: if its value has no position the
    // search fails and does not go on to later attributes. The name of the element itself is not
    // checked.
    if (A.Name.Text != u"version") continue;
    const IyXMLRootElementExpert::TyItem& V = A.Value;
    if (V.HeadLine == -1 || V.HeadLinepos == -1 || V.TailLine == -1 || V.TailLinepos == -1) FailXMLErrImprover();
    return WidenEmpty(RelocateXMLErr(XMLErr, V.HeadLine, V.HeadLinepos, V.TailLine, V.TailLinepos));
  }
  FailXMLErrImprover();
}

}  // namespace

// Replaces the lookup set before. The slot is used without a lock, so set it before errors are
// improved on other threads.
void SetXMLErrXPathLookup(TyXMLErrXPathLookup Lookup) { XPathLookupSlot() = std::move(Lookup); }

// Returns false while no lookup is set, and the caller then keeps the span of the whole attribute
// value. Rule is meaningful only after true.
bool FindXMLErrXPathRule(StringView NamespaceURI, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                         TyXMLErrXPathRule& Rule) {
  const TyXMLErrXPathLookup& Lookup = XPathLookupSlot();
  return Lookup && Lookup(NamespaceURI, XMLElement, XMLAttribute, Rule);
}

// "{urn:x}b" and "a:b" both give "b", and a plain "b" stays as it is. An opening brace that is
// never closed gives an empty string, while a second colon, as in "a:b:c", throws. The brace form
// is tested first because a namespace URI usually contains colons itself.
String XMLErrLocalPart(StringView Name) {
  if (!Name.empty() && Name[0] == u'{') {
    const size_t Close = Name.find(u'}');
    return Close == StringView::npos ? String() : String(Name.substr(Close + 1));
  }
  const size_t Colon = Name.find(u':');
  if (Colon == StringView::npos) return String(Name);
  if (Name.find(u':', Colon + 1) != StringView::npos) throw QuillException(u"Illegal qualified name \"%s\".", {Name});
  return String(Name.substr(Colon + 1));
}

// The order of the list is its priority: the first improver that returns wins, and later ones are
// not asked. When all fail, or the list is empty, this one fails too, so it can itself be an entry
// in another list.
Ref<IyXMLErr> CyXMLErrAlternativesImprover::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                                    const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  for (const Ref<IyXMLErrImprover>& I : _XMLErrImprovers) {
    try {
      return I->Improve(Filetype, TextItems, XMLParser, XMLErr);
    } catch (const std::exception&) {
      // This improver failed: the next one is tried.
    }
  }
  FailXMLErrImprover();
}

Ref<IyXMLErr> CyXMLErrElementStartTagNameImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                           const Ref<IxXMLParser>& XMLParser,
                                                           const Ref<IyXMLErr>& XMLErr) {
  // Only the start tag is read, so no tail information is requested.
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiDetailed, tiNone);
  return RelocateToSpan(XMLErr, E->getIDHead(hitStructureOpenTag), E->getIDTail(hitStructureOpenTag));
}

Ref<IyXMLErr> CyXMLErrElementStartTagNameByLocationImprover::Improve(const Ref<IyFiletype>&,
                                                                     const Ref<IxTextItems>& TextItems,
                                                                     const Ref<IxXMLParser>& XMLParser,
                                                                     const Ref<IyXMLErr>& XMLErr) {
  // Only columns up to 255 can be told apart here, as the processors that
  // use this row report them.
  static constexpr Integer MaxColumn = 255;
  // The element is looked up with the adjusted point, but the test below uses the point as
  // reported. For "<abc>" a reported column 6 finds the element and still fails, because it lies
  // beyond the name.
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiDetailed, tiNone);
  const TPoint Head = E->getIDHead(hitStructureOpenTag), Tail = E->getIDTail(hitStructureOpenTag);
  if (HasNone(Head, Tail)) FailXMLErrImprover();
  const Integer Line = XMLErr->getLocation()->getLine(), Linepos = XMLErr->getLocation()->getLinepos();
  // The name must lie on the reported line, and both of its ends count as hits.
  if (Head.Y != Line || Tail.Y != Line || Linepos < Head.X || Linepos > Tail.X || Linepos > MaxColumn)
    FailXMLErrImprover();
  return RelocateToSpan(XMLErr, Head, Tail);
}

Ref<IyXMLErr> CyXMLErrElementEndTagNameImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                         const Ref<IxXMLParser>& XMLParser,
                                                         const Ref<IyXMLErr>& XMLErr) {
  // The mirror of the start tag case: the detail is requested for the tail. If the end tag's name
  // has no position, RelocateToSpan fails.
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiBrief, tiDetailed);
  return RelocateToSpan(XMLErr, E->getIDHead(hitStructureCloseTag), E->getIDTail(hitStructureCloseTag));
}

Ref<IyXMLErr> CyXMLErrElementValueImprover::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                                    const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiDetailed, tiDetailed);
  // The content runs from the end of the start tag to the beginning of the end tag.
  const TPoint Start = E->getCaseTail(hitStructureOpenTag), End = E->getCaseHead(hitStructureCloseTag);
  if (Start.X == -1 || Start.Y == -1) FailXMLErrImprover();
  // Content that is empty, as in "<a></a>", or whose end is unknown gives no span to mark, so the
  // text of the line is marked. An unknown start has already failed above and gets no such
  // fallback.
  if ((Start.X == End.X && Start.Y == End.Y) || (End.X == -1 && End.Y == -1) || HasNone(Start, End))
    return XMLErrTextOnLineImproverInstance()->Improve(Filetype, TextItems, XMLParser, XMLErr);
  return RelocateToSpan(XMLErr, Start, End);
}

Ref<IyXMLErr> CyXMLErrEntityImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                              const Ref<IxXMLParser>&, const Ref<IyXMLErr>& XMLErr) {
  Integer Line, Linepos;
  RequirePoint(XMLErr, Line, Linepos);
  const StringView Text = ErrLineText(TextItems, Line);
  // Searches to the left, starting just before the point and capped at the line's length. In "x
  // &foo bar" with the point at 7 it stops at column 3, and the span is 3 to 7: it ends at the
  // reported point and needs no ";".
  for (Integer P = std::min<Integer>(Linepos - 1, static_cast<Integer>(Text.size())); P >= 1; --P)
    if (Text[P - 1] == u'&') return RelocateXMLErr(XMLErr, Line, P, Line, Linepos);
  FailXMLErrImprover();
}

Ref<IyXMLErr> CyXMLErrLiteralImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>&, const Ref<IxXMLParser>&,
                                               const Ref<IyXMLErr>& XMLErr) {
  // Succeeds without looking at the error, so entries after this one in a list of alternatives are
  // never reached.
  return XMLErr;
}

Ref<IyXMLErr> CyXMLErrNextCharImprover::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                                const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  Integer Line, Linepos;
  RequirePoint(XMLErr, Line, Linepos);
  const StringView Text = ErrLineText(TextItems, Line);
  // In a line of 5 characters a point at 5 marks 5 to 6. A point at 6 has no character after it,
  // and the whole line's text is marked.
  if (Linepos >= 1 && Linepos <= static_cast<Integer>(Text.size()))
    return RelocateXMLErr(XMLErr, Line, Linepos, Line, Linepos + 1);
  return XMLErrTextOnLineImproverInstance()->Improve(Filetype, TextItems, XMLParser, XMLErr);
}

Ref<IyXMLErr> CyXMLErrPreviousCharImprover::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                                    const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  Integer Line, Linepos;
  RequirePoint(XMLErr, Line, Linepos);
  const StringView Text = ErrLineText(TextItems, Line);
  // One column to the left of the next-character case: in a line of 5 characters a point at 6
  // still marks 5 to 6, while a point at 1 has nothing before it and falls back to the line.
  if (Linepos - 1 >= 1 && Linepos - 1 <= static_cast<Integer>(Text.size()))
    return RelocateXMLErr(XMLErr, Line, Linepos - 1, Line, Linepos);
  return XMLErrTextOnLineImproverInstance()->Improve(Filetype, TextItems, XMLParser, XMLErr);
}

Ref<IyXMLErr> CyXMLErrReferenceImprover::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                                 const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  Integer Line, P;
  RequirePoint(XMLErr, Line, P);
  const StringView Text = ErrLineText(TextItems, Line);
  const Integer Count = static_cast<Integer>(Text.size());
  // The character at a 1-based position; 0 outside the line.
  auto At = [&](Integer Pos) -> Char { return Pos >= 1 && Pos <= Count ? Text[Pos - 1] : Char(0); };
  // A ">" one or two columns before the point means that it was reported at the end of a tag,
  // where searching to the left could pick up an unrelated reference inside that tag.
  if (At(P - 2) == u'>' || At(P - 1) == u'>')
    return XMLErrTextOnLineImproverInstance()->Improve(Filetype, TextItems, XMLParser, XMLErr);
  // In "a &foo; b" with the point at 8, S moves left to the "&" at 3, E moves right to the ";" at
  // 7, and the span is 3 to 8. The reference may thus end before the point. "%" is accepted for
  // parameter entity references. A missing start or ";" fails.
  Integer S = std::min(P, Count);
  while (S >= 1 && At(S) != u'&' && At(S) != u'%') --S;
  if (S < 1) FailXMLErrImprover();
  Integer E = S;
  while (E <= Count && At(E) != u';') ++E;
  if (E > Count) FailXMLErrImprover();
  return RelocateXMLErr(XMLErr, Line, S, Line, E + 1);
}

Ref<IyXMLErr> CyXMLErrTextByLocationImprover::Improve(const Ref<IyFiletype>& Filetype,
                                                      const Ref<IxTextItems>& TextItems,
                                                      const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  Integer Line, Linepos;
  RequirePoint(XMLErr, Line, Linepos);
  const StringView Text = ErrLineText(TextItems, Line);
  // The expected text must end right before the point: with a text of 2 characters and the point
  // at 7, S is 5 and the span 5 to 7. S is tested first because the unsigned arithmetic after it
  // relies on S being at least 1.
  const Integer S = Linepos - static_cast<Integer>(_Text.size());
  if (S >= 1 && S - 1 + _Text.size() <= Text.size() && Text.substr(S - 1, _Text.size()) == _Text)
    return RelocateXMLErr(XMLErr, Line, S, Line, Linepos);
  return XMLErrTextOnLineImproverInstance()->Improve(Filetype, TextItems, XMLParser, XMLErr);
}

Ref<IyXMLErr> CyXMLErrTextOnLineImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                  const Ref<IxXMLParser>&, const Ref<IyXMLErr>& XMLErr) {
  Integer Line, Linepos;
  // The column must be present, but its value is not used; only the line matters.
  RequirePoint(XMLErr, Line, Linepos);
  const StringView First = ErrLineText(TextItems, Line);
  Integer Start = 1;
  while (Start <= static_cast<Integer>(First.size()) && IsBlank(First[Start - 1])) ++Start;
  // A line of blanks only is marked from its first column, so the span does not start behind the
  // text.
  if (Start > static_cast<Integer>(First.size())) Start = 1;
  // An error that already covers several lines keeps its last line; ErrLineText checks that this
  // line exists.
  const Integer Line2 = XMLErr->getLocation()->getLine2() != -1 ? XMLErr->getLocation()->getLine2() : Line;
  const StringView Last = ErrLineText(TextItems, Line2);
  Integer End = static_cast<Integer>(Last.size());
  while (End >= 1 && IsBlank(Last[End - 1])) --End;
  // Moves End one past the last non-blank character: "  ab " gives 3 to 5. For a blank line the
  // span reaches the end of the line.
  End = End >= 1 ? End + 1 : static_cast<Integer>(Last.size()) + 1;
  return RelocateXMLErr(XMLErr, Line, Start, Line2, End);
}

Ref<IyXMLErr> CyXMLErrURLImprover::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>&,
                                           const Ref<IxXMLParser>&, const Ref<IyXMLErr>& XMLErr) {
  if (!Filetype || Filetype->getID() != idXML || Filetype->getIDNamespace() != idnXMLFile) FailXMLErrImprover();
  // The first reason parameter must be the URL of the schema. If it cannot be parsed, the
  // exception leaves this method as a failure.
  Ref<IyURL> U = New<CyURL>(ReasonParameter(XMLErr, 0));
  Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  if (!Footprint) FailXMLErrImprover();
  Ref<IyLocation> Found;
  // Schemas named by the document's models are searched first, the other schemas only if none of
  // those match. URL and location belong together by their index, which counts from 0, and the
  // first equal URL wins.
  if (Ref<IyXMLModels> Models = Footprint->getXMLModels()) {
    Ref<IyXMLModelSchemas> Schemas = Models->getXMLSchemas();
    for (Integer I = 0; Schemas && !Found && I < Schemas->getCount(); ++I)
      if (IsSameURL(U, Schemas->getSchemaURLs(I))) Found = Schemas->getLocations(I);
  }
  if (!Found) {
    Ref<IyXMLSchemas> Schemas = Footprint->getXMLSchemas();
    for (Integer I = 0; Schemas && !Found && I < Schemas->getCount(); ++I)
      if (IsSameURL(U, Schemas->getSchemaURLs(I))) Found = Schemas->getLocations(I);
  }
  if (!Found || Found->getLine() == -1 || Found->getLinepos() == -1 || Found->getLine2() == -1 ||
      Found->getLinepos2() == -1)
    FailXMLErrImprover();
  // An empty location would be invisible, so it is widened by a column on each side.
  return WidenEmpty(
      RelocateXMLErr(XMLErr, Found->getLine(), Found->getLinepos(), Found->getLine2(), Found->getLinepos2()));
}

Ref<IyXMLErr> CyXMLErrXMLDeclarationVersionImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                             const Ref<IxXMLParser>&, const Ref<IyXMLErr>& XMLErr) {
  if (!TextItems) FailXMLErrImprover();
  // The declaration is read from the text itself. The reported point is not used, so an error with
  // line or column -1 can be placed as well.
  Ref<CyXMLRootElementExpert> Expert = New<CyXMLRootElementExpert>(TextItems);
  return VersionOf(Expert->getXMLDeclaration(), XMLErr);
}

Ref<IyXMLErr> CyXMLErrXSLTStylesheetVersionImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                             const Ref<IxXMLParser>&, const Ref<IyXMLErr>& XMLErr) {
  if (!TextItems) FailXMLErrImprover();
  Ref<CyXMLRootElementExpert> Expert = New<CyXMLRootElementExpert>(TextItems);
  // Any root element with a version attribute is accepted; whether it is a stylesheet is not
  // checked here.
  return VersionOf(Expert->getRootElement(), XMLErr);
}

Ref<IyXMLErr> CyXMLErrAttributeNameByLocationImprover::Improve(const Ref<IyFiletype>&,
                                                               const Ref<IxTextItems>& TextItems,
                                                               const Ref<IxXMLParser>& XMLParser,
                                                               const Ref<IyXMLErr>& XMLErr) {
  Integer Line, Linepos;
  RequirePoint(XMLErr, Line, Linepos);
  // One column further than the others: a point on the first character of
  // an attribute still finds its element.
  Ref<IxXMLNode> E = ElementAt(XMLParser, TextItems, Line, Linepos + 1, hiDetailed, tiNone);
  Ref<IxXMLAttributes> Attributes = E->getAttributes();
  // Attributes count from 1, unlike the schema lists, which count from 0.
  for (Integer I = 1; I <= Attributes->getCount(); ++I) {
    Ref<IxXMLNode> A = Attributes->getAttributes(I);
    const TPoint Head = A->getCaseHead(hitStructureOpenTag), Tail = A->getCaseTail(hitStructureCloseTag);
    if (HasNone(Head, Tail)) continue;
    // A hit anywhere from the name to the end of the value selects the attribute, yet only its
    // name is marked: in <a b="x"> a point at 7, on the x, gives 4 to 5.
    if (Line >= Head.Y && Linepos >= Head.X && Line <= Tail.Y && Linepos <= Tail.X)
      return RelocateToSpan(XMLErr, A->getIDHead(hitStructureOpenTag), A->getIDTail(hitStructureOpenTag));
  }
  FailXMLErrImprover();
}

// The name is cut to its local part once, so "xml:id" is later compared as "id". A name with two
// colons throws here, at construction.
CyXMLErrAttributeImprover::CyXMLErrAttributeImprover(TyXMLErrAttributeMatch Match, Integer AttributeIndex,
                                                     StringView AttributeName)
    : _Match(Match), _AttributeIndex(AttributeIndex), _AttributeLocalName(XMLErrLocalPart(AttributeName)) {}

Ref<IyXMLErr> CyXMLErrAttributeImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                 const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) {
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiDetailed, tiNone);
  // The two ByName matches keep this name; the ByIndex matches replace it with a reason parameter
  // of the error.
  String Wanted = _AttributeLocalName;
  bool ByValue = false, MarkName = false;
  switch (_Match) {
    // Finds its attribute just as the value case does and differs only in what gets marked.
    case TyXMLErrAttributeMatch::NameByIndexForName:
      MarkName = true;
      [[fallthrough]];
    case TyXMLErrAttributeMatch::ValueByIndexForName:
      Wanted = XMLErrLocalPart(ReasonParameter(XMLErr, _AttributeIndex));
      break;
    case TyXMLErrAttributeMatch::ValueByIndexForValue:
      // A value is taken whole: cutting "xs:int" to its local part would make it match nothing.
      Wanted = ReasonParameter(XMLErr, _AttributeIndex);
      ByValue = true;
      break;
    case TyXMLErrAttributeMatch::NameByName:
      MarkName = true;
      break;
    case TyXMLErrAttributeMatch::ValueByName:
      break;
  }
  Ref<IxXMLAttributes> Attributes = E->getAttributes();
  for (Integer I = 1; I <= Attributes->getCount(); ++I) {
    Ref<IxXMLNode> A = Attributes->getAttributes(I);
    // The first match wins. Names are compared without their prefix, so "a:id" and "id" both match
    // a wanted "id".
    if ((ByValue ? A->getValue() : A->getLocalName()) != Wanted) continue;
    if (MarkName) return RelocateToSpan(XMLErr, A->getIDHead(hitStructureOpenTag), A->getIDTail(hitStructureOpenTag));
    TPoint Head, Tail;
    ValueSpan(A, Head, Tail);
    return RelocateToSpan(XMLErr, Head, Tail);
  }
  FailXMLErrImprover();
}

Ref<IyXMLErr> CyXMLErrAttributeNameByPNAImprover::Improve(const Ref<IyFiletype>&, const Ref<IxTextItems>& TextItems,
                                                          const Ref<IxXMLParser>& XMLParser,
                                                          const Ref<IyXMLErr>& XMLErr) {
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiDetailed, tiNone);
  Ref<IxXMLAttributes> Attributes = E->getAttributes();
  for (Integer I = 1; I <= Attributes->getCount(); ++I) {
    Ref<IxXMLNode> A = Attributes->getAttributes(I);
    // Accepts a default declaration of the namespace, a prefixed declaration of it, or a
    // declaration of the prefix with any value. The three have equal rank: the first attribute
    // that meets one of them is marked, even if a later one matches both prefix and namespace.
    const bool Match = (A->getName() == u"xmlns" && A->getValue() == _Namespace) ||
                       (A->getPrefix() == u"xmlns" && A->getValue() == _Namespace) ||
                       (A->getPrefix() == u"xmlns" && A->getLocalName() == _Prefix);
    if (Match) return RelocateToSpan(XMLErr, A->getIDHead(hitStructureOpenTag), A->getIDTail(hitStructureOpenTag));
  }
  FailXMLErrImprover();
}

Ref<IyXMLErr> CyXMLErrAttributeValueXPathImprover::Improve(const Ref<IyFiletype>& Filetype,
                                                           const Ref<IxTextItems>& TextItems,
                                                           const Ref<IxXMLParser>& XMLParser,
                                                           const Ref<IyXMLErr>& XMLErr) {
  Ref<IxXMLNode> E = ElementAtError(XMLParser, TextItems, XMLErr, hiDetailed, tiNone);
  // The element's namespace through the prefixes declared on the root.
  String NamespaceURI;
  // Without a filetype, footprint or mappings the namespace stays empty, and Map then returns the
  // attribute name unchanged.
  if (Filetype) {
    if (Ref<IyXMLFootprint> Footprint = Filetype->getAsXML())
      if (Ref<IyXMLPrefixMappings> Mappings = Footprint->getXMLPrefixMappings())
        NamespaceURI = Mappings->getNamespaceURIByPrefix(E->getPrefix());
  }
  // On a Schematron "assert" a reported "select" becomes "test" here. Map must see the name before
  // it is cut, and a name with a prefix or braces matches none of its keys.
  const String Name =
      XMLErrImproverMappingInstance()->Map(NamespaceURI, E->getLocalName(), ReasonParameter(XMLErr, _AttributeIndex));
  const String Wanted = XMLErrLocalPart(Name);
  Ref<IxXMLAttributes> Attributes = E->getAttributes();
  for (Integer I = 1; I <= Attributes->getCount(); ++I) {
    Ref<IxXMLNode> A = Attributes->getAttributes(I);
    if (A->getLocalName() != Wanted) continue;
    TPoint Head, Tail;
    ValueSpan(A, Head, Tail);
    // Keeps the error's offset, which other relocations drop, because Placed is the only form in
    // which the XPath improvers below receive the location.
    Ref<IyXMLErr> Placed = RelocateToSpan(XMLErr, Head, Tail, XMLErr->getLocation()->getOffset());
    TyXMLErrXPathRule Rule;
    // Without a parser rule the expression cannot be analysed further, so the span of the whole
    // value is the result.
    if (!FindXMLErrXPathRule(NamespaceURI, E, A, Rule)) return Placed;
    const String XPath31 = XPath31TextWithCRLF(A->getValue());
    // With a rule, the chosen improver's result is returned and its exceptions pass through; there
    // is no return to Placed at this point.
    if (_Saxon) return New<CyXPath31ErrImproverSaxon>()->Improve(XPath31, Rule.XPath31ParserRule, Placed);
    return New<CyXPath31ErrImprover>()->Improve(Rule.ReasonDoc, Rule.ReasonID, XPath31, Rule.XPath31ParserRule,
                                                TextItems, Placed);
  }
  FailXMLErrImprover();
}

Ref<IyXMLErrImprover> XMLErrElementStartTagNameImproverInstance() {
  static const Ref<IyXMLErrImprover> Instance = New<CyXMLErrElementStartTagNameImprover>();
  return Instance;
}

// Several improvers above fall back on this shared instance. It works only from its arguments, so
// sharing it carries nothing from one error to the next.
Ref<IyXMLErrImprover> XMLErrTextOnLineImproverInstance() {
  static const Ref<IyXMLErrImprover> Instance = New<CyXMLErrTextOnLineImprover>();
  return Instance;
}
