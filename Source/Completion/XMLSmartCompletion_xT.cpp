/*
 * Keeps start tags and end tags in step while the user edits XML. Before runs while the old text
 * still stands and tries three rules in turn: a slash about to be deleted, a slash about to be
 * typed, and a deletion that takes in start tags. After runs once the edit is in the text and
 * copies the tag name at the caret to the partner tag. Finding the partner takes a parse, so the
 * two names are kept as a pair in _Pair; a watching selection on the document adjusts or drops
 * that pair as edits arrive. Text changes go through ReplaceArea_PRIVATE_ONLY_.
 */
#include "Completion/XMLSmartCompletion_xT.h"

#include <algorithm>
#include <vector>

#include "Markup/MarkupDocument_xI.h"
#include "System/Boxed_y.h"
#include "Text/Markup_xI.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xI.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

constexpr TxXMLNodeHitType SmartOpen = hitStructureOpenTag;
constexpr TxXMLNodeHitType SmartClose = hitStructureCloseTag;

// (C1, L1) lies before (C2, L2), or at it.
bool SmartNotAfter(Integer C1, Integer L1, Integer C2, Integer L2) { return L1 < L2 || (L1 == L2 && C1 <= C2); }

// Whether the text from (C1, L1) to (C2, L2) holds a "<": every tag begins
// with one, so without it no tag lies inside that text. Read in place.
bool SmartHoldsTagStart(const Ref<IxTextItems>& Items, Integer C1, Integer L1, Integer C2, Integer L2) {
  for (Integer L = L1; L <= L2; ++L) {
    const StringView T = Items->getItems(L)->TextUTF16.getAsView();
    // Columns count from 1 and the end column is exclusive, so columns 4 to 7 are offsets 3 to 6.
    // Lines between the first and the last are read whole. The test From < To also keeps substr
    // from starting past the end of a short line. The line numbers are not checked here and must
    // exist.
    const size_t From = L == L1 ? static_cast<size_t>(std::max<Integer>(C1 - 1, 0)) : 0;
    const size_t To = L == L2 ? std::min(T.size(), static_cast<size_t>(std::max<Integer>(C2 - 1, 0))) : T.size();
    if (From < To && T.substr(From, To - From).find(u'<') != StringView::npos) return true;
  }
  return false;
}

// A start tag's name can be read across a line end; the break characters would make the name test
// fail and would be copied into the partner.
String SmartWithoutLineBreaks(String S) {
  String R;
  R.reserve(S.size());
  for (Char C : S)
    if (C != u'\r' && C != u'\n') R += C;
  return R;
}

}  // namespace

// A cheap filter that spares After a parse on most keys in character data. It looks at the caret's
// line alone: if the last bracket before the caret is ">", the caret is behind a tag and the
// answer is false. With "<", with no bracket at all, or with a line out of range, the answer is
// true, which means "perhaps" and leaves the decision to the parse.
bool SmartCaretMayBeInTagName(const Ref<IxTextItems>& Items, Integer C, Integer L) {
  if (!Items || L < 1 || L > Items->getCount()) return true;
  const StringView T = Items->getItems(L)->TextUTF16.getAsView();
  const size_t Before = std::min(T.size(), static_cast<size_t>(std::max<Integer>(C - 1, 0)));
  const size_t At = T.substr(0, Before).find_last_of(u"<>");
  return At == StringView::npos || T[At] == u'<';
}

bool TxXMLSmartCompletion::Usable_PRIVATE_ONLY_() { return !_Editor.getPanic() && _Editor.getXMLParser(); }

bool TxXMLSmartCompletion::Balanced_PRIVATE_ONLY_() {
  const Ref<IxTextListRD> T = _Editor.getMarkupDocument()->getTextList();
  // The total covers the whole document only once the scan has reached the last line. The rules
  // need a total of 0, because in an unbalanced text the partner found may belong to another
  // element.
  _Editor.EnsureScanned(static_cast<Integer>(T->getCount()));
  return T->getTotalDelta() == 0;
}

// Equal ends make this an insertion, and an empty Text a deletion. The editor's own selection does
// the work and is put back, so the edit the user is about to make still hits the place it was
// meant for.
void TxXMLSmartCompletion::ReplaceArea_PRIVATE_ONLY_(Integer C1, Integer L1, Integer C2, Integer L2, StringView Text) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  // The kept copy follows the change, so the user's selection comes back
  // where its text went. One copy serves every edit: a new selection per
  // key would cost its identity (a random GUID) each time.
  if (!_Saved || _Saved->getMarkupDocument().get() != D.get()) _Saved = D->CreateMarkupSelection();
  _Saved->MoveTo(S);
  S->MoveTo(D->CreateMarkupPoint(C1, L1), D->CreateMarkupPoint(C2, L2));
  S->setText(Text);
  S->MoveTo(_Saved);
  _Editor.UpdateAnchor();
}

// Runs before the user's edit, so every position the rules read belongs to the old text. A rule
// that returns true ends the chain, even if it changed nothing.
void TxXMLSmartCompletion::Before(StringView NewText) {
  if (!Usable_PRIVATE_ONLY_()) return;
  if (BeforeDeleteSlash_PRIVATE_ONLY_(NewText)) return;
  if (BeforeTypeSlash_PRIVATE_ONLY_(NewText)) return;
  BeforeDeleteStartTags_PRIVATE_ONLY_(NewText);
}

bool TxXMLSmartCompletion::BeforeDeleteSlash_PRIVATE_ONLY_(StringView NewText) {
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  if (!NewText.empty() || !S->getIsChar(u'/') || !Balanced_PRIVATE_ONLY_()) return false;
  const Ref<IxMarkupPoint> Max = S->getMPMax();
  const Integer C = static_cast<Integer>(Max->getC()), L = static_cast<Integer>(Max->getL());
  Ref<IxXMLNode> N;
  New<CyXMLUAEditorFront>(_Editor.getXMLParser(), _Editor.getTextItems(), C, L)
      ->GetAxisCurrent(false, hiDetailed, tiNone, N);
  if (!N || N->getCaseCTail(SmartOpen) == -1 || N->getCaseLTail(SmartOpen) == -1) return false;
  // Max lies just behind the slash, so a tail at C + 1 means that ">" follows directly. For an
  // empty tag a at column 1 the slash is at 3, C is 4 and the tail is 5: the end tag goes in at
  // column 5, and the pending deletion of the slash then leaves a start tag and an end tag. A
  // slash elsewhere in the tag, such as in an attribute value, adds nothing.
  if (N->getCaseCTail(SmartOpen) == C + 1 && N->getCaseLTail(SmartOpen) == L) {
    const Integer TC = N->getCaseCTail(SmartOpen), TL = N->getCaseLTail(SmartOpen);
    ReplaceArea_PRIVATE_ONLY_(TC, TL, TC, TL, u"</" + N->getName() + u">");
  }
  return true;
}

bool TxXMLSmartCompletion::BeforeTypeSlash_PRIVATE_ONLY_(StringView NewText) {
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  if (NewText != u"/" || !S->getIsEmpty() || !Balanced_PRIVATE_ONLY_()) return false;
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  const Ref<CyXMLUAEditorFront> Front = New<CyXMLUAEditorFront>(_Editor.getXMLParser(), _Editor.getTextItems(), C, L);
  Ref<IxXMLNode> N;
  Front->GetAxisCurrent(false, hiDetailed, tiNone, N);
  if (!N || N->getCaseCTail(SmartOpen) == -1 || N->getCaseLTail(SmartOpen) == -1) return false;
  // The slash turns the tag into an empty one only when typed right before ">": in a start tag a
  // at column 1 the caret is at 3 and the tail at 4. Anywhere else in the tag it is ordinary text,
  // and the key counts as dealt with.
  if (N->getCaseCTail(SmartOpen) != C + 1 || N->getCaseLTail(SmartOpen) != L) return true;
  Ref<IxXMLNode> E;
  // The first call detailed only the head; this one walks on to the end tag. That tag is removed
  // and the content between stays, now behind the empty tag.
  Front->GetAxisCurrent(false, hiBrief, tiDetailed, E);
  if (!E) return false;
  const Integer C1 = E->getCaseCHead(SmartClose), L1 = E->getCaseLHead(SmartClose);
  const Integer C2 = E->getCaseCTail(SmartClose), L2 = E->getCaseLTail(SmartClose);
  if (C1 == -1 || L1 == -1 || C2 == -1 || L2 == -1) return false;
  ReplaceArea_PRIVATE_ONLY_(C1, L1, C2, L2, u"");
  return true;
}

// When a deletion swallows a start tag but not its end tag, the end tag is deleted too. If b holds
// x inside a, all on one line, and the start tag of b (columns 4 to 7) is selected, the end tag of
// b at columns 8 to 12 goes, while a stays because its start tag begins before the selection.
bool TxXMLSmartCompletion::BeforeDeleteStartTags_PRIVATE_ONLY_(StringView NewText) {
  if (!NewText.empty()) return false;
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  const Ref<IxMarkupSelection> S = _Editor.getMarkupSelection();
  const Ref<IxMarkupPoint> Min = S->getMPMin(), Max = S->getMPMax();
  const Integer C1 = static_cast<Integer>(Min->getC()), L1 = static_cast<Integer>(Min->getL());
  const Integer C2 = static_cast<Integer>(Max->getC()), L2 = static_cast<Integer>(Max->getL());
  // Behind the end of the document there is no end tag left to remove.
  if (D->getIsEndOfDocument(C2, L2)) return false;
  const Ref<IxXMLParser> Parser = _Editor.getXMLParser();
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  // Only a start tag that lies wholly inside the selection takes its end
  // tag along: a selection without a "<" (a letter deleted in character
  // data) holds none, and the walk over the open elements is skipped.
  if (!SmartHoldsTagStart(Items, C1, L1, C2, L2) || !Balanced_PRIVATE_ONLY_()) return false;
  Ref<IyFastIntegerList> Chars, Lines, Types;
  Ref<IyFastStringList> Names;
  Ref<IyFastBooleanList> Values;
  New<CyXMLFront>(Parser)->GetPathHeadToCursor_FASTER_(L1, false, Items, C2, L2, -1, Chars, Lines, Names, Types,
                                                       Values);
  // The end tags to go, as selections of the document: they follow the
  // deletions made before them.
  std::vector<Ref<IxMarkupSelection>> Areas;
  for (Integer K = 0; K < Chars->getCount(); ++K) {
    if (Types->getValues(K) != XMLParserGroup::ELEMENT_OPEN) continue;
    const Integer C = Chars->getValues(K), L = Lines->getValues(K);
    const Ref<CyXMLUAEditorFront> Front = New<CyXMLUAEditorFront>(Parser, Items, C, L);
    Ref<IxXMLNode> N;
    Front->GetAxisCurrent(false, hiDetailed, tiNone, N);
    if (!N) continue;
    const Integer HC = N->getCaseCHead(SmartOpen), HL = N->getCaseLHead(SmartOpen);
    const Integer TC = N->getCaseCTail(SmartOpen), TL = N->getCaseLTail(SmartOpen);
    if (HC == -1 || HL == -1 || TC == -1 || TL == -1) continue;
    if (!SmartNotAfter(C1, L1, HC, HL) || !SmartNotAfter(TC, TL, C2, L2)) continue;
    Ref<IxXMLNode> E;
    Front->GetAxisCurrent(false, hiBrief, tiDetailed, E);
    if (!E) break;
    const Integer EC1 = E->getCaseCHead(SmartClose), EL1 = E->getCaseLHead(SmartClose);
    const Integer EC2 = E->getCaseCTail(SmartClose), EL2 = E->getCaseLTail(SmartClose);
    if (EC1 == -1 || EL1 == -1 || EC2 == -1 || EL2 == -1) continue;
    // An end tag that begins inside the selection is left out: the user's own deletion reaches it.
    // The areas are only collected here, so the parser keeps working on unchanged text throughout
    // the loop.
    if (SmartNotAfter(C2, L2, EC1, EL1)) Areas.push_back(D->CreateMarkupSelection(EC1, EL1, EC2, EL2));
  }
  for (const Ref<IxMarkupSelection>& A : Areas) {
    // The ends are read anew for each area. If two end tags stand side by side at columns 8 and 12
    // and the first is deleted, the second has moved to column 8.
    const Ref<IxMarkupPoint> P = A->getMPMin(), Q = A->getMPMax();
    ReplaceArea_PRIVATE_ONLY_(static_cast<Integer>(P->getC()), static_cast<Integer>(P->getL()),
                              static_cast<Integer>(Q->getC()), static_cast<Integer>(Q->getL()), u"");
  }
  return !Areas.empty();
}

// Runs after the user's edit, cheapest test first: the kept pair needs no parse, the bracket
// filter reads one line, and only then is the caret's tag parsed, as a start tag and then as an
// end tag.
void TxXMLSmartCompletion::After() {
  if (!Usable_PRIVATE_ONLY_()) return;
  if (AfterKeptName_PRIVATE_ONLY_()) return;
  if (!SmartCaretMayBeInTagName(_Editor.getTextItems(), _Editor.getCharOffset(), _Editor.getLine())) return;
  if (AfterTagName_PRIVATE_ONLY_(true)) return;
  AfterTagName_PRIVATE_ONLY_(false);
}

// Answers from the kept pair alone and never parses. Head and Tail both count as inside, since a
// caret may stand at either end of the name. On false, Names is left as it was.
bool TxXMLSmartCompletion::FindKeptNames(Integer Line, Integer Linepos, TyKeptNames& Names) {
  const TyTagPair& P = _Pair;
  if (!P.Valid || Line != P.Line || Linepos < P.Head || Linepos > P.Tail || !Usable_PRIVATE_ONLY_() ||
      !PairHolds_PRIVATE_ONLY_(P.StartTag, P.Line, P.Head, P.Tail))
    return false;
  Names = TyKeptNames{P.StartTag,
                      P.Line,
                      P.Head,
                      P.Tail,
                      P.PartnerLine,
                      P.PartnerHead,
                      P.PartnerHead + static_cast<Integer>(P.PartnerName.size())};
  return true;
}

bool TxXMLSmartCompletion::AfterKeptName_PRIVATE_ONLY_() {
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  const TyTagPair& P = _Pair;
  if (!P.Valid || L != P.Line || C < P.Head || C > P.Tail || !PairHolds_PRIVATE_ONLY_(P.StartTag, L, P.Head, P.Tail))
    return false;
  // Every edit since the pair was kept changed only characters of this
  // name and left a name: the tag around it is the one the pair was kept
  // for, and the caret inside the name (its ends included) is in the tag's
  // name, as the parse of the caret's line would find.
  const StringView T = _Editor.getTextItems()->getItems(L)->TextUTF16.getAsView();
  // The name and the pair's fields are copied before the write, so that nothing used afterwards
  // depends on _Pair or on a view into the text. Tail already includes the edit, because the watch
  // has moved it.
  const String Name(T.substr(static_cast<size_t>(P.Head - 1), static_cast<size_t>(P.Tail - P.Head)));
  const bool StartTag = P.StartTag;
  const Integer Head = P.Head, Tail = P.Tail, PartnerLine = P.PartnerLine, PartnerHead = P.PartnerHead;
  const Integer PartnerTail = PartnerHead + static_cast<Integer>(P.PartnerName.size());
  WritePartner_PRIVATE_ONLY_(PartnerHead, PartnerLine, PartnerTail, Name);
  // The partner's line and head are unchanged by the write, but its name is new and its line's
  // identity is read again, so the next key finds a pair that holds.
  KeepPair_PRIVATE_ONLY_(StartTag, L, Head, Tail, PartnerLine, PartnerHead, Name);
  return true;
}

void TxXMLSmartCompletion::WritePartner_PRIVATE_ONLY_(Integer C1, Integer L, Integer C2, StringView Name) {
  const bool Was = _Writing;
  // The flag makes the watch ignore this edit, which lies outside the kept name and would
  // otherwise drop the pair. If the write throws, the partner's text is unknown, so the pair is
  // dropped before the exception goes on.
  _Writing = true;
  try {
    ReplaceArea_PRIVATE_ONLY_(C1, L, C2, L, Name);
  } catch (...) {
    _Writing = Was;
    _Pair.Valid = false;
    throw;
  }
  _Writing = Was;
}

bool TxXMLSmartCompletion::AfterTagName_PRIVATE_ONLY_(bool StartTag) {
  const TxXMLNodeHitType From = StartTag ? SmartOpen : SmartClose, To = StartTag ? SmartClose : SmartOpen;
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  const Ref<CyXMLUAEditorFront> Front = New<CyXMLUAEditorFront>(_Editor.getXMLParser(), _Editor.getTextItems(), C, L);
  // First the caret's line alone: is the caret in the tag's name?
  Ref<IxXMLNode> N;
  Front->GetAxisCurrent(false, StartTag ? hiDetailed : hiBrief, StartTag ? tiNone : tiDetailed, L, L, N);
  if (!N || N->getIDCHead(From) == -1 || N->getIDLHead(From) == -1) return false;
  Ref<IxXMLNode> Attribute;
  // The caret must be in the name itself; in an attribute or in white space of the tag there is
  // nothing to copy.
  if (N->Analyse(C, L, Attribute) != (StartTag ? xmlOpenTagName : xmlCloseTagName)) return false;
  // The partner, found by the walk to it (a kept pair was tried before).
  _Pair.Valid = false;
  if (!Balanced_PRIVATE_ONLY_()) return false;
  Ref<IxXMLNode> E;
  Front->GetAxisCurrent(false, hiDetailed, tiDetailed, E);
  if (!E) return false;
  for (TxXMLNodeHitType H : {SmartOpen, SmartClose})
    if (E->getIDCHead(H) == -1 || E->getIDLHead(H) == -1 || E->getIDCTail(H) == -1 || E->getIDLTail(H) == -1)
      return false;
  const Integer H1 = E->getIDCHead(From), HL1 = E->getIDLHead(From), H2 = E->getIDCTail(From),
                HL2 = E->getIDLTail(From);
  const Integer P1 = E->getIDCHead(To), PL1 = E->getIDLHead(To), P2 = E->getIDCTail(To), PL2 = E->getIDLTail(To);
  String Name = _Editor.getText(H1, HL1, H2, HL2);
  if (StartTag) Name = SmartWithoutLineBreaks(std::move(Name));
  // An empty name passes and empties the partner as well, so the two stay alike while a name is
  // deleted and retyped. Other text that is no XML name, such as one starting with a digit, leaves
  // the partner alone.
  if (!Name.empty() && !CyXMLNames::IsName(Name)) return false;
  // A pair of one-line names on different lines is kept; its partner's
  // edit is the rule's own.
  const bool Keep = HL1 == L && HL2 == L && PL1 == PL2 && PL1 != L && !Name.empty();
  if (!Keep) {
    _Pair.Valid = false;
    ReplaceArea_PRIVATE_ONLY_(P1, PL1, P2, PL2, Name);
    return true;
  }
  WritePartner_PRIVATE_ONLY_(P1, PL1, P2, Name);
  KeepPair_PRIVATE_ONLY_(StartTag, L, H1, H2, PL1, P1, Name);
  return true;
}

TxXMLSmartCompletion::~TxXMLSmartCompletion() {
  // The document may outlive this object: its watch must call nothing here.
  if (_Watch) {
    _Watch->setOnText(nullptr);
    _Watch->setOnLoadBinary(nullptr);
    _Watch->setOnLoadBufferedInputStream(nullptr);
    _Watch->setOnLoadTemplate(nullptr);
    _Watch->setOnLoadText(nullptr);
    _Watch->setOnLoadURL(nullptr);
  }
}

// Tells whether the kept positions can still be used without a parse. The order matters: the line
// count and the range of PartnerLine are checked before the line is fetched, and PartnerHead
// before its offset is used.
bool TxXMLSmartCompletion::PairHolds_PRIVATE_ONLY_(bool StartTag, Integer Line, Integer Head, Integer Tail) {
  const TyTagPair& P = _Pair;
  if (!P.Valid || P.StartTag != StartTag || P.Line != Line || P.Head != Head || P.Tail != Tail) return false;
  if (!_Watch || _Watch->getMarkupDocument().get() != _Editor.getMarkupDocument().get()) return false;
  // Besides the watch, the cheap facts every foreign edit of the partner
  // would change: the line count, the partner line's identity, its text.
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  if (Items->getCount() != P.LineCount || P.PartnerLine < 1 || P.PartnerLine > P.LineCount) return false;
  const PxItem Item = Items->getItems(P.PartnerLine);
  if (Item->UniqueID != P.PartnerID) return false;
  const StringView T = Item->TextUTF16.getAsView();
  const auto At = static_cast<size_t>(P.PartnerHead - 1);
  return P.PartnerHead >= 1 && At + P.PartnerName.size() <= T.size() &&
         T.substr(At, P.PartnerName.size()) == StringView(P.PartnerName);
}

void TxXMLSmartCompletion::KeepPair_PRIVATE_ONLY_(bool StartTag, Integer Line, Integer Head, Integer Tail,
                                                  Integer PartnerLine, Integer PartnerHead, StringView PartnerName) {
  const Ref<IxMarkupDocument> D = _Editor.getMarkupDocument();
  // One watch serves all pairs of a document and is replaced when the editor shows another
  // document. Loading new content drops the pair whatever the content is.
  if (!_Watch || _Watch->getMarkupDocument().get() != D.get()) {
    _Watch = D->CreateMarkupSelection();
    auto Drop = [this](IxObject*) { _Pair.Valid = false; };
    _Watch->setOnText([this](IxObject*, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                             const Ref<IxMarkupPoint>& NewMPMax,
                             Int64) { WatchText_PRIVATE_ONLY_(MPMin, OldMPMax, NewMPMax); });
    _Watch->setOnLoadBinary(Drop);
    _Watch->setOnLoadBufferedInputStream([this](IxObject*, const Ref<IyURL>&) { _Pair.Valid = false; });
    _Watch->setOnLoadTemplate([this](IxObject*, const Ref<IyURL>&, bool, bool, TyXMLFormattingOptions,
                                     TyXMLLayoutOptions, bool) { _Pair.Valid = false; });
    _Watch->setOnLoadText(Drop);
    _Watch->setOnLoadURL(Drop);
  }
  const Ref<IxTextItems> Items = _Editor.getTextItems();
  TyTagPair& P = _Pair;
  P.StartTag = StartTag;
  P.Line = Line, P.Head = Head, P.Tail = Tail;
  P.PartnerLine = PartnerLine, P.PartnerHead = PartnerHead, P.PartnerName = String(PartnerName);
  P.LineCount = Items->getCount();
  P.PartnerID = Items->getItems(PartnerLine)->UniqueID;
  // Set last, so that a failure while the fields are filled does not newly mark a half-filled pair
  // as valid.
  P.Valid = true;
}

void TxXMLSmartCompletion::WatchText_PRIVATE_ONLY_(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                                                   const Ref<IxMarkupPoint>& NewMPMax) {
  if (_Writing || !_Pair.Valid) return;
  TyTagPair& P = _Pair;
  const Int64 L = P.Line;
  // Only an edit that lies within the name, its ends included, keeps the pair. An edit further
  // left on the line would shift Head, and one on another line could move or change the partner.
  if (MPMin->getL() != L || OldMPMax->getL() != L || NewMPMax->getL() != L || MPMin->getC() < P.Head ||
      OldMPMax->getC() > P.Tail) {
    P.Valid = false;
    return;
  }
  // The name grows or shrinks by the edit; it must still be a name, so
  // that the scanner's tokens around it stay the same.
  P.Tail += static_cast<Integer>(NewMPMax->getC() - OldMPMax->getC());
  const StringView T = _Editor.getTextItems()->getItems(P.Line)->TextUTF16.getAsView();
  const auto From = static_cast<size_t>(P.Head - 1), To = static_cast<size_t>(P.Tail - 1);
  P.Valid = P.Tail > P.Head && To <= T.size() && CyXMLNames::IsName(T.substr(From, To - From));
}
