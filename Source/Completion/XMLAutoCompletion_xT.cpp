/*
 * Completes, indents and formats XML in the editor. A typed character is turned into an editor
 * command, and the Smart methods, written for a text that already holds that character, ask the
 * parser what stands at the caret and leave the text alone when the place does not fit.
 * Indentation rests on two numbers: the sum of the Delta values of the lines above, which gives
 * the depth, and the nesting found for the line itself. Formatting replaces the whole text, so the
 * two ends of the selection are first carried over as offsets by walking the old and the new text
 * side by side.
 */
#include "Completion/XMLAutoCompletion_xT.h"

#include <algorithm>

#include "Completion/XMLCompletionRoutines_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/WrapValues_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/FIFO_y.h"
#include "Text/Markup_xI.h"
#include "TextBuffer/TextList_xI.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/XMLFootprint_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"
#include "XMLSyntax/XMLSampleGeneration_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

namespace {

using Cmd = TxEditorCommand;
using BU = TxEditorBlockUpdate;

const StringView NotWellFormedText = u"Cannot format document because it's not well-formed.";

// The four characters XML counts as white space; the caret mapping treats a run of them as one
// step. IsBlank below leaves out the line ends because it is used within a single line.
bool IsFormattingWhitespace(Char C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r'; }

bool IsBlank(Char C) { return C == u' ' || C == u'\t'; }

// The leading tabs and spaces of Line (the whole line when it holds
// nothing else).
String LeadingBlanks(StringView Line) {
  size_t N = 0;
  while (N < Line.size() && IsBlank(Line[N])) ++N;
  return String(Line.substr(0, N));
}

String RepeatUnit(StringView Unit, Integer Count) {
  // A count of zero or less gives an empty string, so a depth that comes out negative means no
  // indentation.
  String R;
  for (Integer I = 0; I < Count; ++I) R += Unit;
  return R;
}

// The first Count characters of Text (all of it when shorter; none for a
// count below 1).
String LeadingChars(StringView Text, Integer Count) {
  if (Count < 1) return String();
  return String(Text.substr(0, std::min<size_t>(Text.size(), static_cast<size_t>(Count))));
}

// Index just past the first ">" at or after From in T; T's length when
// there is none.
Int64 PastNextBracket(StringView T, Int64 From) {
  // A negative From is raised to 0. A From at the end of T or beyond finds nothing and gives T's
  // length.
  const Int64 N = static_cast<Int64>(T.size());
  for (Int64 I = std::max<Int64>(From, 0); I < N; ++I)
    if (T[static_cast<size_t>(I)] == u'>') return I + 1;
  return N;
}

// Returns From itself when no white space stands there, which is how Map recognises a position
// outside a run.
Int64 WhitespaceRunEnd(StringView T, Int64 From) {
  const Int64 N = static_cast<Int64>(T.size());
  Int64 I = From;
  while (I < N && IsFormattingWhitespace(T[static_cast<size_t>(I)])) ++I;
  return I;
}

// The walk of the caret mapping over both texts.
struct TyFormattingWalk {
  StringView Old, New;
  // How far the walk has come in Old and in New. Both only grow and keep their values between
  // calls of Map, so one walk serves several targets as long as they are asked in ascending order.
  Int64 I = 0, J = 0;

  // Where Target (not below I) of Old lies in New.
  Int64 Map(Int64 Target) {
    const Int64 OldN = static_cast<Int64>(Old.size()), NewN = static_cast<Int64>(New.size());
    while (I < OldN && J < NewN) {
      const Char A = Old[static_cast<size_t>(I)], B = New[static_cast<size_t>(J)];
      Int64 OldEnd, NewEnd;
      bool Proportional = false;
      if (A == u'/' && B == u'>') {
        // "/>" against "></a>".
        OldEnd = PastNextBracket(Old, I);
        NewEnd = PastNextBracket(New, J + 1);
      } else if (A == u'>' && B == u'/') {
        // "></a>" against "/>".
        OldEnd = PastNextBracket(Old, I + 1);
        // Here the start tag's ">" is the one to skip in Old, while in New the first ">" from J
        // already ends the tag.
        NewEnd = PastNextBracket(New, J);
      } else {
        // When only New has white space here, the piece of Old is empty: no target can fall into
        // it, and J alone moves past the white space the formatter added.
        OldEnd = WhitespaceRunEnd(Old, I);
        NewEnd = WhitespaceRunEnd(New, J);
        // No white space on either side: both advance by one character. The characters are not
        // compared, since the texts are taken to differ only in white space and in the way empty
        // elements are written.
        if (OldEnd == I && NewEnd == J) {
          OldEnd = I + 1;
          NewEnd = J + 1;
        }
        Proportional = true;
      }
      if (Target >= I && Target < OldEnd) {
        const Int64 OldLen = OldEnd - I, NewLen = NewEnd - J;
        // A run that became empty (white space the formatter dropped) maps
        // to where it stood.
        if (!Proportional || OldLen <= 1 || NewLen <= 0) return J;
        // Spreads the old run over the new one, first character to first and last to last. With 5
        // blanks in Old and 3 in New, offset 2 of the run gives 2 * 2 / 4 = 1 and offset 4 gives
        // 2. The test above rules out a division by zero.
        return J + (NewLen - 1) * (Target - I) / (OldLen - 1);
      }
      I = OldEnd;
      J = NewEnd;
    }
    // The target lies at the end of Old, or New ran out first; what was reached in New is the
    // nearest place.
    return std::min(J, NewN);
  }
};

}  // namespace

const StringView XMLAutoCompletionNotWellFormed = NotWellFormedText;

void MapXMLFormattingOffsets(StringView Old, StringView Formatted, Int64 Offset1, Int64 Offset2, Int64& Mapped1,
                             Int64& Mapped2) {
  TyFormattingWalk W{Old, Formatted};
  // The walk cannot go back, so the smaller offset is mapped first. Each result still goes to its
  // own variable, which keeps the direction of a selection made backwards.
  if (Offset1 <= Offset2) {
    Mapped1 = W.Map(Offset1);
    Mapped2 = W.Map(Offset2);
  } else {
    Mapped2 = W.Map(Offset2);
    Mapped1 = W.Map(Offset1);
  }
}

// Turns the "|"-separated names of a formatting option into the names as the document writes them.
// A name in a namespace appears once for each different prefix bound to that namespace, and is
// left out when no mapping binds it.
TyArrayOfString TranslateXMLFormattingNames(StringView List, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                            const std::vector<std::pair<String, String>>& MoreMappings) {
  std::vector<std::pair<String, String>> Entries;  // namespace, local name
  size_t Start = 0;
  // "<=" together with Bar + 1 ends the loop after the last entry: without a further "|" Bar is
  // the list's length, and Start then passes it. Empty entries, as in "a||b" or an empty list, are
  // skipped.
  while (Start <= List.size()) {
    size_t Bar = List.find(u'|', Start);
    if (Bar == StringView::npos) Bar = List.size();
    const StringView Entry = List.substr(Start, Bar - Start);
    if (!Entry.empty()) {
      String Namespace, Local;
      // An entry that does not split into namespace and local name is taken whole, as a local name
      // of no namespace.
      if (!SplitClarkName(Entry, Namespace, Local)) {
        Namespace.clear();
        Local = String(Entry);
      }
      Entries.emplace_back(Namespace, Local);
    }
    Start = Bar + 1;
  }
  TyArrayOfString R;
  // A name of no namespace is written without a prefix: no mapping binds
  // the empty namespace, so it stands for itself.
  for (const auto& [Namespace, Local] : Entries)
    if (Namespace.empty()) R.push_back(Local);
  // Adds each entry whose namespace is URI, written with Prefix. The search in R keeps a name from
  // being added twice when both sources of mappings hold the same binding.
  const auto Translate = [&](const String& Prefix, const String& URI) {
    // The default namespace has an empty prefix, and its names are written without a colon.
    const String Qualifier = Prefix.empty() ? String() : Prefix + u":";
    for (const auto& [Namespace, Local] : Entries)
      if (!Namespace.empty() && Namespace == URI && std::find(R.begin(), R.end(), Qualifier + Local) == R.end())
        R.push_back(Qualifier + Local);
  };
  if (XMLPrefixMappings)
    for (Integer M = 0; M < XMLPrefixMappings->getCount(); ++M)
      Translate(XMLPrefixMappings->getPrefixes(M), XMLPrefixMappings->getNamespaceURIs(M));
  for (const auto& [Prefix, URI] : MoreMappings) Translate(Prefix, URI);
  return R;
}

namespace {

// The namespace declarations written anywhere in the lines (an attribute
// xmlns="…" or xmlns:p="…" on one line), each pair once, in order: an
// element below the root that declares its own namespace is reached by the
// element lists too.
std::vector<std::pair<String, String>> NamespaceDeclarationsOf(const Ref<IxTextListRD>& Lines) {
  std::vector<std::pair<String, String>> R;
  const auto IsSpace = [](Char C) { return C == u' ' || C == u'\t'; };
  // Line numbers start at 1 here, as everywhere in the editor's lists.
  for (Integer L = 1; L <= static_cast<Integer>(Lines->getCount()); ++L) {
    const StringView T = Lines->getItems(L)->TextUTF16.getAsView();
    // This is a search in the text, not a parse. Each failed test below goes on with the next
    // "xmlns" in the line; for <a xmlns:p="urn:x"> the pair is "p" and "urn:x".
    for (size_t At = T.find(u"xmlns"); At != StringView::npos; At = T.find(u"xmlns", At + 5)) {
      // Only at the start of the line or after a blank can this be an attribute of its own rather
      // than the tail of a longer name.
      if (At > 0 && !IsSpace(T[At - 1])) continue;
      size_t P = At + 5;
      String Prefix;
      // Without a colon Prefix stays empty, which stands for the default namespace.
      if (P < T.size() && T[P] == u':') {
        const size_t Start = ++P;
        while (P < T.size() && !IsSpace(T[P]) && T[P] != u'=') ++P;
        Prefix = String(T.substr(Start, P - Start));
      }
      while (P < T.size() && IsSpace(T[P])) ++P;
      // Also turns away longer names that merely begin with "xmlns", because another letter stands
      // where the "=" is expected.
      if (P >= T.size() || T[P] != u'=') continue;
      ++P;
      while (P < T.size() && IsSpace(T[P])) ++P;
      if (P >= T.size() || (T[P] != u'"' && T[P] != u'\'')) continue;
      // The value ends at the same kind of quote that opened it, so the other kind may occur
      // inside. A value that does not close on this line is passed over.
      const size_t Close = T.find(T[P], P + 1);
      if (Close == StringView::npos) continue;
      std::pair<String, String> Pair{Prefix, String(T.substr(P + 1, Close - P - 1))};
      if (std::find(R.begin(), R.end(), Pair) == R.end()) R.push_back(std::move(Pair));
    }
  }
  return R;
}

}  // namespace

// --- Options and lines ------------------------------------------------------

bool TxXMLAutoCompletion::HasOption_PRIVATE_ONLY_(TxXMLCompletionOption Option) {
  return HasXMLCompletionOption(_Editor.getXMLCompletionOptions(), Option);
}

String TxXMLAutoCompletion::LineText_PRIVATE_ONLY_(Integer L) {
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  // A line number outside the text gives an empty string, so callers may ask for a neighbouring
  // line without testing the bounds first.
  if (L < 1 || L > static_cast<Integer>(Items->getCount())) return String();
  return String(Items->getItems(L)->TextUTF16.getAsView());
}

Integer TxXMLAutoCompletion::LineDelta_PRIVATE_ONLY_(Integer L) {
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  if (L < 1 || L > static_cast<Integer>(Items->getCount())) return 0;
  // The line has to be scanned before its Delta is read, otherwise the value could be that of an
  // earlier state of the text.
  _Editor.EnsureScanned(L);
  return Items->getItems(L)->Delta;
}

// Column is the column of the line's first character after the indentation, so the indentation
// itself is Column - 1 characters long. False means that the line has no indentation of its own to
// go by, or that there is no parser.
bool TxXMLAutoCompletion::IndentationOfLine_PRIVATE_ONLY_(Integer L, bool IndentText, Integer& Column,
                                                          Integer& Nesting) {
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) {
    Column = Nesting = -1;
    return false;
  }
  return FindXMLIndentationOfLine(_Editor.getTextItems(), Parser, L, IndentText, Column, Nesting);
}

void TxXMLAutoCompletion::Insert_PRIVATE_ONLY_(StringView Text) {
  _Editor.getEditorCMDInterpreterED()->Exec(NewEditorCMD(Cmd::cmdText, {String(Text)}));
}

void TxXMLAutoCompletion::MoveCaret_PRIVATE_ONLY_(Integer C, Integer L) {
  // Both ends of the selection go to the same point, which leaves a bare caret.
  _Editor.getEditorCMDInterpreterED()->Exec(
      NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C), Int64(L), Int64(C), Int64(L)}));
}

// --- Typing -----------------------------------------------------------------

Ref<IxEditorCMD> TxXMLAutoCompletion::getMapKeyExecAfter(StringView Text) {
  if (Text.empty()) return nullptr;
  // Only the first character is looked at, and Enter arrives as a carriage return. Whether the
  // place suits the command is decided later, by the method that does the work.
  switch (Text[0]) {
    case u'\r':
      return NewEditorCMD(Cmd::cmdAutoCompleteSmartNewline);
    case u'/':
      return NewEditorCMD(Cmd::cmdAutoCompleteSmartEndTag);
    case u'>':
      return NewEditorCMD(Cmd::cmdAutoCompleteSmartBeginTag);
    default:
      return nullptr;
  }
}

void TxXMLAutoCompletion::SmartBeginTag() {
  if (!HasOption_PRIVATE_ONLY_(TxXMLCompletionOption::coXMLCompletionEnabled)) return;
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return;
  // Kept for the end: everything inserted goes behind the caret, which then returns to this point
  // between the start tag and the end tag.
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  // The position just before the ">".
  Ref<IxXMLNode> Root, Current;
  New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), C - 1, L)
      ->GetAxisAncestorsWithCurrent(false, hiDetailed, tiNone, Root, Current);
  if (!Current) return;
  Ref<IxXMLNode> Attribute;
  const TxXMLPart Part = Current->Analyse(C - 1, L, Attribute);
  // The ">" has to end a start tag: before it stands the element's name, white space or the
  // closing quote of an attribute value. After any other part, nothing is added.
  if (Part != xmlOpenTagName && Part != xmlOpenWhitespace && Part != xmlOpenAttributeValueQuoteClose) return;

  String T;
  const Ref<IyFiletype> Filetype = _Editor.getMarkupDocument()->getFiletype();
  Ref<IxXMLSyntax> Syntax;
  Ref<IXMLDOMNode> Declaration, Type;
  String Ignored;
  // Content is generated only for an element whose type is known from a valid syntax. Otherwise T
  // stays empty and the end tag follows the start tag directly; the error text is dropped, since
  // typing must not raise messages.
  if (TryFindXMLSyntaxOfElement(nullptr, Filetype, Current, false, Syntax, Declaration, Type, Ignored) && Syntax &&
      Syntax->getIsValid() && Type) {
    String B;
    Integer Column = -1, Nesting = -1;
    // B is the white space in front of the line's text. The generated content gets B plus one
    // unit, and the end tag gets B alone.
    if (IndentationOfLine_PRIVATE_ONLY_(L, true, Column, Nesting))
      B = LeadingChars(LineText_PRIVATE_ONLY_(L), Column - 1);
    const String U = _Editor.getIndentation();
    if (HasOption_PRIVATE_ONLY_(TxXMLCompletionOption::coAddMandatoryElements)) {
      const Ref<IyXMLFootprint> Footprint = Filetype ? Filetype->getAsXML() : nullptr;
      // In a stylesheet only XSLT instructions get generated content, not
      // literal result elements.
      const bool LiteralResult = Footprint && Footprint->getRootElementNamespaceURI() == NamespaceXSLT &&
                                 ClarkNameNamespacePart(XMLSyntaxNodeName(Declaration)) != NamespaceXSLT;
      if (!LiteralResult) {
        Ref<IyXMLPrefixMappings> M = Footprint ? Footprint->getXMLPrefixMappings() : nullptr;
        if (!M) M = New<CyXMLPrefixMappings>();
        // The generated content is an extra: when it fails, whatever was written so far is thrown
        // away and the end tag is still added.
        try {
          GenerateSampleElementValue(Syntax, M, DefaultXMLFileGeneratorOptions(), Declaration, Type,
                                     !Current->getParent(), B + U, U, T);
        } catch (const std::exception&) {
          T.clear();
        }
      }
    }
    // The end tag then stands on its own line at the element's indentation.
    if (!T.empty()) T = u"\r\n" + T + B;
  }
  if (HasOption_PRIVATE_ONLY_(TxXMLCompletionOption::coAddClosingTag)) T += u"</" + Current->getName() + u">";
  {
    // The insertion and the caret's return form one undo step.
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateUndoRedo}));
    Insert_PRIVATE_ONLY_(T);
    MoveCaret_PRIVATE_ONLY_(C, L);
  }
  // The list is asked for after the block has ended, with the caret already back in the element's
  // content.
  if (const Ref<IxEditorCMDInterpreter> CC = _Editor.getEditorCMDInterpreterCC())
    CC->Exec(NewEditorCMD(Cmd::cmdShowCodeCompletion, {Int64(static_cast<int>(TxCC::ccText))}));
}

void TxXMLAutoCompletion::SmartEndTag() {
  if (!HasOption_PRIVATE_ONLY_(TxXMLCompletionOption::coXMLCompletionEnabled) ||
      !HasOption_PRIVATE_ONLY_(TxXMLCompletionOption::coAutoCloseTag))
    return;
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return;
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  Ref<IxXMLNode> N;
  New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), C, L)->GetAxisCurrent(false, hiDetailed, tiDetailed, N);
  if (!N) return;
  Ref<IxXMLNode> Attribute;
  const TxXMLPart Part = N->Analyse(C, L, Attribute);
  // The slash was typed inside a start tag, so the element is to be empty: "<br/" becomes "<br/>".
  if (Part == xmlOpenTagName || Part == xmlOpenAttributeName) {
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateUndoRedo}));
    Insert_PRIVATE_ONLY_(u">");
    return;
  }
  // What remains is a slash that began an end tag, as in "<b>x</", which becomes "<b>x</b>".
  if (Part != xmlCloseTagName) return;
  // Read before anything is inserted, because the edits change the text that the node describes.
  const String Name = N->getName();
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateUndoRedo}));
  const TxXMLNodeHitType Close = hitStructureCloseTag;
  // The end tag counts as complete when it ends on the caret's line and its inner end differs from
  // its outer end, which means that a ">" lies between the two.
  const bool Complete = N->getCaseLTail(Close) == L && (N->getCaseIntCTail(Close) != N->getCaseCTail(Close) ||
                                                        N->getCaseIntLTail(Close) != N->getCaseLTail(Close));
  if (Complete) {
    // The end tag already stands there with its ">": its name becomes the
    // name of the element it closes.
    _Editor.getEditorCMDInterpreterED()->Exec(
        NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(N->getIDCHead(Close)), Int64(N->getIDLHead(Close)),
                                               Int64(N->getIDCTail(Close)), Int64(N->getIDLTail(Close))}));
    // The name typed over the selection replaces the old one; the ">" is already there and is not
    // written again.
    Insert_PRIVATE_ONLY_(Name);
  } else {
    Insert_PRIVATE_ONLY_(Name + u">");
  }
}

// True when Enter was pressed between a start tag and its own end tag, so that the tags now stand
// on lines L - 1 and L with nothing between them.
bool TxXMLAutoCompletion::EnterSplitElement_PRIVATE_ONLY_(Integer L) {
  if (L < 2) return false;
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  if (!Parser) return false;
  const String Above = LineText_PRIVATE_ONLY_(L - 1);
  const Integer Length = static_cast<Integer>(Above.size());
  // The split needs a start tag that ends the line above and an end tag
  // that begins the caret's line: without a ">" ending the one and "</"
  // beginning the other, no walk to the element's head (across every line
  // above the caret in the root's content) is made.
  if (Above.empty() || Above.back() != u'>' || !LineText_PRIVATE_ONLY_(L).starts_with(u"</")) return false;
  const Integer P = Length == 0 ? 1 : Length;
  Ref<IxXMLNode> N;
  New<CyXMLUAEditorFront>(Parser, _Editor.getTextItems(), P, L - 1)->GetAxisCurrent(false, hiDetailed, tiDetailed, N);
  if (!N) return false;
  Ref<IxXMLNode> Attribute;
  const TxXMLPart Part = N->Analyse(P, L - 1, Attribute);
  if (Part != xmlOpenTagName && Part != xmlOpenWhitespace && Part != xmlOpenAttributeValueQuoteClose) return false;
  // Both tags must belong to the same node, the start tag must end exactly where the line above
  // ends, and the end tag must begin in column 1. For "<a>" above "</a>", Length is 3 and the
  // start tag's tail is column 4.
  return N->getCaseLTail(hitStructureOpenTag) + 1 == L && N->getCaseCTail(hitStructureOpenTag) == Length + 1 &&
         N->getCaseLHead(hitStructureCloseTag) == L && N->getCaseCHead(hitStructureCloseTag) == 1;
}

void TxXMLAutoCompletion::SmartNewline() {
  const TxIndentationOptions Options = _Editor.getIndentationOptions();
  const Integer L = _Editor.getLine();
  // The split case adds a line of its own, so it is tried first. When its option is off or the
  // tags do not fit, the plain indentation below has its turn.
  if ((Options & IndentationOptionBit(TxIndentationOption::ioSmartIndentOnEnter)) &&
      EnterSplitElement_PRIVATE_ONLY_(L)) {
    const String U = _Editor.getIndentation();
    // The units come before the start tag line's own leading white space.
    const String W = LeadingBlanks(LineText_PRIVATE_ONLY_(L - 1));
    // I1 indents the new empty line, I0 the end tag. With a unit of two blanks and a start tag
    // line that begins with two, I1 is four blanks and I0 two.
    const String I1 = U + W, I0 = W;
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateUndoRedo}));
    Insert_PRIVATE_ONLY_(I1);
    // The caret's final place is the end of the first insertion. It has to be noted now, because
    // the line break and I0 carry the caret on to the end tag's line.
    const Integer C = _Editor.getCharOffset(), CL = _Editor.getLine();
    Insert_PRIVATE_ONLY_(u"\r\n");
    Insert_PRIVATE_ONLY_(I0);
    MoveCaret_PRIVATE_ONLY_(C, CL);
    return;
  }
  if (Options & IndentationOptionBit(TxIndentationOption::ioIndentOnEnter))
    SmartIndentLineAfterUserPressedEnter(_Editor.getIndentation(), L);
}

// --- Indentation ------------------------------------------------------------

void TxXMLAutoCompletion::FindLinePartner(Integer Line, bool IndentText, Integer& LinePartner, String& IndentationExtra,
                                          String& IndentationLine, String& IndentationLinePartner) {
  // Stays 0 when the line has no partner. The strings are then not set, so a caller must test
  // LinePartner before using them.
  LinePartner = 0;
  if (Line <= 1) return;
  Integer C0 = -1, D0 = -1;
  if (!IndentationOfLine_PRIVATE_ONLY_(Line, IndentText, C0, D0)) {
    // Without an indentation of its own the line follows the one directly above, blanks for blanks
    // and with no extra unit.
    LinePartner = Line - 1;
    IndentationExtra.clear();
    IndentationLine = LeadingBlanks(LineText_PRIVATE_ONLY_(Line));
    IndentationLinePartner = LeadingBlanks(LineText_PRIVATE_ONLY_(Line - 1));
    return;
  }
  const String Unit = _Editor.getIndentation();
  Integer S = 0;
  // Goes upwards while S sums the Delta values from P to the line before Line. Measured from the
  // start of P, Line then has depth S + D0 and P has depth D1.
  for (Integer P = Line - 1; P > 0; --P) {
    S += LineDelta_PRIVATE_ONLY_(P);
    Integer C1 = -1, D1 = -1;
    // A line that is deeper than Line cannot serve as its measure and is passed over, though its
    // Delta stays in S. So the number of extra units further down is never negative.
    if (!IndentationOfLine_PRIVATE_ONLY_(P, IndentText, C1, D1) || S + D0 < D1) continue;
    LinePartner = P;
    IndentationLine = LeadingChars(LineText_PRIVATE_ONLY_(Line), C0 - 1);
    const String Above = LineText_PRIVATE_ONLY_(P);
    if (LeadingBlanks(Above).size() == Above.size()) {
      // A line of blanks only opens nothing: the line after it continues at
      // its indentation, which is the whole line (its column says 1). So
      // Enter at its end carries the blanks down to the new line, and Enter
      // again keeps them, instead of leaving trailing blanks behind and
      // adding a unit each time.
      IndentationExtra.clear();
      IndentationLinePartner = Above;
      return;
    }
    // Below a line that opens an element, S is 1; with D0 and D1 both 1 the extra is one unit.
    // When D0 is 0 instead, the extra is 0 and the line is aligned with its partner.
    IndentationExtra = RepeatUnit(Unit, S + D0 - D1);
    IndentationLinePartner = LeadingChars(Above, C1 - 1);
    return;
  }
}

void TxXMLAutoCompletion::SmartIndentLineAfterUserPressedEnter(StringView, Integer Line) {
  Integer P = 0;
  String Extra, Current, Partner;
  FindLinePartner(Line, true, P, Extra, Current, Partner);
  if (P == 0) return;
  const String New = Partner + Extra;
  const Integer C = static_cast<Integer>(New.size()) + 1;
  const String Above = LineText_PRIVATE_ONLY_(P);
  if (Line == P + 1 && LeadingBlanks(Above).size() == Above.size()) {
    // The white space of the blank line above moves down to the new line
    // instead of staying behind as trailing white space.
    Partner += Current;
    _Editor.ChangeIndent(P, Partner, u"");
    MoveCaret_PRIVATE_ONLY_(C, Line);
  }
  _Editor.ChangeIndent(Line, Current, Partner + Extra);
  MoveCaret_PRIVATE_ONLY_(C, Line);
}

bool TxXMLAutoCompletion::SmartIndentDocument(StringView Indentation) {
  return SmartIndentLines(Indentation, 1, static_cast<Integer>(_Editor.getTextItems()->getCount()));
}

bool TxXMLAutoCompletion::SmartIndentLines(StringView Indentation, Integer FirstLine, Integer LastLine) {
  const Integer Count = static_cast<Integer>(_Editor.getTextItems()->getCount());
  FirstLine = std::max<Integer>(FirstLine, 1);
  LastLine = std::min(LastLine, Count);
  // Depths are counted in units: an empty unit has none.
  if (Indentation.empty() || FirstLine > LastLine || !_Editor.getXMLParser()) return false;
  Integer P = 0;
  String Extra, Current, Partner;
  // The first line's partner lies above the range and stays unchanged; its present indentation is
  // the base for the whole range.
  FindLinePartner(FirstLine, false, P, Extra, Current, Partner);
  if (P == 0) Extra.clear(), Current.clear(), Partner.clear();
  TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateText}));
  const Ref<IxMarkupSelection> Saved = _Editor.SaveContainer();
  Integer D = 0;
  if (P <= 0) {
    // With nothing above to go by, the depth is counted from the start of the document.
    for (Integer I = 1; I < FirstLine; ++I) D += LineDelta_PRIVATE_ONLY_(I);
  } else {
    Integer CP = -1, DP = -1;
    IndentationOfLine_PRIVATE_ONLY_(P, false, CP, DP);
    // Chosen so that the formula of the loop below gives the partner the units it has now. With 4
    // blanks, a unit of 2 and DP 1, D is 2 - 1 + 1 = 2, and 2 + 1 - 1 is again 2. A remainder
    // smaller than a unit is dropped.
    D = static_cast<Integer>(Partner.size() / Indentation.size()) - DP + 1;
    for (Integer I = P; I < FirstLine; ++I) D += LineDelta_PRIVATE_ONLY_(I);
  }
  const Ref<IyFastStringList> Olds = New<CyFastStringList>(), News = New<CyFastStringList>();
  // Only collects the old and new indentation; the text is changed in one call afterwards, so
  // columns and Delta values are all read from the same state.
  for (Integer I = FirstLine; I <= LastLine; ++I) {
    Integer Column = -1, Nesting = -1;
    if (IndentationOfLine_PRIVATE_ONLY_(I, false, Column, Nesting)) {
      Olds->InsertAtEnd(LeadingChars(LineText_PRIVATE_ONLY_(I), Column - 1));
      // D is the depth at the start of the line, and Nesting corrects it for what the line begins
      // with. With D at 2, a Nesting of 1 gives two units and a Nesting of 0 gives one.
      News->InsertAtEnd(RepeatUnit(Indentation, D + Nesting - 1));
    } else {
      // The two lists run parallel to the lines, so a line without an indentation of its own still
      // needs an entry in both.
      Olds->InsertAtEnd(String());
      News->InsertAtEnd(String());
    }
    // Added after the line's own entry, because what a line opens or closes counts for the lines
    // below it.
    D += LineDelta_PRIVATE_ONLY_(I);
  }
  const bool Changed = _Editor.ChangeIndent(FirstLine, Olds, News);
  _Editor.RestoreContainer(Saved);
  return Changed;
}

// --- Formatting -------------------------------------------------------------

bool TxXMLAutoCompletion::FormatDocument(bool CheckXML, StringView Indentation, StringView,
                                         TyXMLFormattingOptions XMLFormattingOptions,
                                         StringView XMLFormattingTextDefault, StringView XMLFormattingTextPreserve,
                                         TyXMLLayoutOptions XMLLayoutOptions,
                                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, bool& Changed,
                                         String& Error) {
  // Set before the first return, so the caller can rely on both results on every path. A true
  // result with Changed false means that the text already had this format.
  Changed = false;
  Error.clear();
  if (CheckXML) {
    // Only the check's answer that the text is not well-formed says so: a
    // check that could not run says why.
    bool WellFormed = false;
    try {
      if (const Ref<IyXMLInputData> Data = _Editor.CreateXMLInputData()) {
        Ref<IyXMLErrs> Errs;
        const Ref<IyXMLProcessor> Checker = CyProcessorSelector::GetXMLProcessorForXMLFormat_MUST_BE_XERCES_();
        WellFormed = Checker && Checker->Check(Data, Errs);
      }
    } catch (const std::exception& E) {
      Error = ExceptionMessageW(E);
      if (Error.empty()) Error = u"Cannot format document: its well-formedness could not be checked.";
      return false;
    }
    if (!WellFormed) {
      Error = String(NotWellFormedText);
      return false;
    }
  }
  TyArrayOfString WordsD, WordsP;
  // The names are only needed when verbatim text is preserved; otherwise both lists stay empty.
  if (XMLLayoutOptions.Contains(TyXMLLayoutOption::xloPreserveVerbatim)) {
    // The document's own declarations are added to the mappings passed in, so that names are also
    // found under prefixes bound inside the text.
    const auto Declared = NamespaceDeclarationsOf(_Editor.getMarkupDocument()->getTextList());
    WordsD = TranslateXMLFormattingNames(XMLFormattingTextDefault, XMLPrefixMappings, Declared);
    WordsP = TranslateXMLFormattingNames(XMLFormattingTextPreserve, XMLPrefixMappings, Declared);
  }
  const Ref<IxTextListRD> Lines = _Editor.getMarkupDocument()->getTextList();
  Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  // An editor without a parser can still be formatted, with a parser made for this one call.
  if (!Parser) Parser = New<TxXMLParser>();
  String Old = Lines->getText();
  // The selection's points as offsets into the CR LF text.
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  auto OffsetOf = [&Lines](const Ref<IxMarkupPoint>& MP) {
    const Integer L = static_cast<Integer>(MP->getL());
    Int64 R = 0;
    for (Integer I = 1; I < L; ++I) R += Lines->getItems(I)->TextUTF16.Count + 2;
    return R + MP->getC() - 1;
  };
  // Taken while the old text is still in place, since the offsets are only meaningful there.
  const Int64 Offset1 = OffsetOf(S->getMarkupPoint1()), Offset2 = OffsetOf(S->getMarkupPoint2());

  Ref<CyFIFO> FIFO = New<CyFIFO>();
  New<CyXMLFormatter>()->Format(Lines, Parser, Indentation, New<CyXMLWriterOutputStream>(FIFO), XMLFormattingOptions,
                                XMLLayoutOptions, WordsD, WordsP);
  // The buffer counts bytes, so the length is divided by the size of one character.
  String Formatted(reinterpret_cast<const Char*>(FIFO->getReaderP()),
                   static_cast<size_t>(FIFO->getReaderCount() / static_cast<Int64>(sizeof(Char))));
  // The formatter's output and the old text are not needed past here: the
  // replacement runs without them.
  FIFO = nullptr;
  // Returning here leaves the document, the selection and the undo history untouched.
  if (Formatted == Old) return true;

  Int64 Mapped1 = 0, Mapped2 = 0;
  MapXMLFormattingOffsets(Old, Formatted, Offset1, Offset2, Mapped1, Mapped2);
  String().swap(Old);
  // (column, line) of an offset into the formatted text; an offset between
  // a CR and its LF stays at the end of its line.
  auto PointOf = [&Formatted](Int64 Offset, Integer& C, Integer& L) {
    const Int64 Size = static_cast<Int64>(Formatted.size());
    // An offset outside the text is moved to its nearest end.
    const Int64 N = std::clamp<Int64>(Offset, 0, Size);
    L = 1;
    Int64 LineStart = 0;
    for (Int64 I = 0; I < N; ++I) {
      const Char Ch = Formatted[static_cast<size_t>(I)];
      if (Ch != u'\r' && Ch != u'\n') continue;
      if (Ch == u'\r' && I + 1 < Size && Formatted[static_cast<size_t>(I + 1)] == u'\n') {
        if (I + 1 == N) {
          C = static_cast<Integer>(I - LineStart + 1);
          return;
        }
        ++I;
      }
      ++L;
      LineStart = I + 1;
    }
    C = static_cast<Integer>(N - LineStart + 1);
  };
  {
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateText,
                                                    BU::BlockUpdateUndoRedo}));
    const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
    // Noted before the text is replaced, to bring the view back to the same row afterwards.
    const Ref<IyLineRow> Top = _Editor.getFirstFullyVisibleLineRow();
    Integer C1 = 1, L1 = 1, C2 = 1, L2 = 1;
    // Both points must be worked out before the text command below, which moves Formatted away and
    // leaves nothing to count lines in.
    PointOf(Mapped1, C1, L1);
    PointOf(Mapped2, C2, L2);
    // With the whole document selected, the text command that follows replaces all of it.
    ED->Exec(NewEditorCMD(Cmd::cmdSelectDocument));
    // The text is handed over: its buffer becomes the new lines' storage.
    ED->Exec(NewEditorCMD(Cmd::cmdText, {std::move(Formatted), false, true}));
    // The row stays where it was, unless the text became shorter than it.
    if (Top && Top->getLine()->getLine() <= Lines->getCount()) _Editor.setFirstFullyVisibleLineRow(Top);
    // Point 1 is still passed first, so the caret stays at the same end of the selection as
    // before.
    ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(C1), Int64(L1), Int64(C2), Int64(L2)}));
  }
  Changed = true;
  return true;
}
