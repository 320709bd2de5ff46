#include "Completion/XMLRefactory_xT.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "Controls/Clipboard_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/WrapValues_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Boxed_y.h"
#include "System/CaseMapping_y.h"
#include "Text/Markup_xI.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLParser_xI.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLProcessor/XMLCatalog_y.h"

namespace {

namespace RG = XMLParserGroup;
namespace RS = XMLParserSymbol;
using RBU = TxEditorBlockUpdate;

// The updates of the multi-line commands: everything but the text-changed
// notification waits for the end, and all changes are one undo step.
constexpr TxEditorBlockUpdates RefactoryBlock =
    BlockUpdates({RBU::BlockUpdateCanvas, RBU::BlockUpdateCaret, RBU::BlockUpdateText, RBU::BlockUpdateUndoRedo,
                  RBU::BlockUpdateXMLHighlighter});

constexpr TxXMLNodeHitType RefOpen = hitStructureOpenTag;
constexpr TxXMLNodeHitType RefClose = hitStructureCloseTag;

// The markers of one line with the texts they insert (the deque keeps the
// texts where the markers point).
struct TyRefactoryLineEdit {
  TxArrayOfTextListMarker Markers;
  std::deque<String> Texts;
  void Add(Integer Offset, Integer OldCount, String Text) {
    Texts.push_back(std::move(Text));
    const String& T = Texts.back();
    Markers.push_back({Offset, OldCount, T.empty() ? nullptr : T.data(), static_cast<Integer>(T.size())});
  }
};

// Puts the selection back from a saved copy on every way out; a restore
// that fails leaves the selection where the edit put it.
class TyRefactoryRestore {
 public:
  explicit TyRefactoryRestore(TxEditor& Editor, Ref<IxMarkupSelection> Saved)
      : _Editor(Editor), _Saved(std::move(Saved)) {}
  ~TyRefactoryRestore() {
    try {
      _Editor.RestoreContainer(_Saved);
    } catch (const std::exception&) {
      // The container cannot be restored: the editor keeps the current one.
    }
  }
  TyRefactoryRestore(const TyRefactoryRestore&) = delete;
  TyRefactoryRestore& operator=(const TyRefactoryRestore&) = delete;

 private:
  TxEditor& _Editor;
  Ref<IxMarkupSelection> _Saved;
};

// Scans line L from the start state G, S and calls Token for every token;
// G, S become the state at the line's end, the next line's start state.
// Over the concrete scanner (a final class) the per-token calls are direct.
template <class TParser, class F>
void RefactoryScanLineFrom(TParser& P, const Ref<IxTextListRD>& Lines, Integer L, NativeUInt& G, NativeUInt& S,
                           F&& Token) {
  const TyTextUTF16& Text = Lines->getItems(L)->TextUTF16;
  P.First(Text.P ? Text.P : u"", L == static_cast<Integer>(Lines->getCount()), G, S);
  while (!P.getIsDone()) {
    Token(P);
    P.Next();
  }
  G = P.getStackG1();
  S = P.getStackS1();
}

// Scans line L from its stored start state and calls Token for every token.
template <class TParser, class F>
void RefactoryScanLine(TParser& P, const Ref<IxTextListRD>& Lines, Integer L, F&& Token) {
  const PxItem Item = Lines->getItems(L);
  NativeUInt G = static_cast<NativeUInt>(Item->StackG), S = static_cast<NativeUInt>(Item->StackS);
  RefactoryScanLineFrom(P, Lines, L, G, S, std::forward<F>(Token));
}

String RefactoryTokenText(IxXMLParser& P) {
  if (P.getTextIsMissing() || P.getCount() <= 0) return String();
  return String(P.getText(), static_cast<size_t>(P.getCount()));
}

// Every line of the document in one block update that puts the selection
// back: each token goes to Token with the replacements, which are made
// together once every line is scanned (one edit, one undo record). Each line
// is scanned from its start state and its own text, which the replacements
// on the lines before it do not touch, so the tokens are those a scan after
// each line's edit would meet. The start state is the stored one up to the
// scanned mark and, after it, the end state of the line before as this
// scan leaves it (what a scan of the states would store): the lines' states
// are not scanned in a pass of their own first.
template <class F>
void RefactoryEditDocument(TxEditor& Editor, const Ref<IxXMLParser>& P, F&& Token) {
  const Ref<IxMarkupDocument> D = Editor.getMarkupDocument();
  const Ref<IxTextListRD> Lines = D->getTextList();
  const Integer Count = static_cast<Integer>(Lines->getCount());
  const Integer Scanned = Lines->getScannedLine();
  const auto Edits = std::make_shared<TyLineReplacements>();
  auto ScanAll = [&](auto& Parser) {
    NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
    for (Integer L = 1; L <= Count; ++L) {
      Edits->BeginLine(L);
      if (L <= Scanned) {
        const PxItem Item = Lines->getItems(L);
        G = static_cast<NativeUInt>(Item->StackG);
        S = static_cast<NativeUInt>(Item->StackS);
      }
      RefactoryScanLineFrom(Parser, Lines, L, G, S, [&](auto& X) { Token(X, *Edits); });
    }
  };
  if (TxXMLParser* Direct = dynamic_cast<TxXMLParser*>(P.get())) ScanAll(*Direct);
  else ScanAll(*P);
  Edits->EndLines();
  TyEditorBlockGuard Block(Editor, RefactoryBlock);
  TyRefactoryRestore Restore(Editor, Editor.SaveContainer());
  D->ReplaceOnLines(Edits);
}

bool RefactoryIsSpace(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }

bool RefactoryKnown(Integer A, Integer B) { return A != -1 && B != -1; }

}  // namespace

TxXMLRefactory::TxXMLRefactory(TxEditor& Editor)
    : _Editor(Editor),
      _MarkupDocument(Editor.getMarkupDocument()),
      _MarkupSelection(Editor.getMarkupSelection()),
      _TextList(Editor.getMarkupDocument()->getTextList()),
      _XMLParser(Editor.getFiletypeID() == idXML ? Editor.getXMLParser() : nullptr) {}

bool TxXMLRefactory::Allowed_PRIVATE_ONLY_() {
  return _XMLParser && !_Editor.getPanic() && _Editor.getFiletypeID() == idXML;
}

Ref<IxXMLNode> TxXMLRefactory::NodeAt_PRIVATE_ONLY_(Integer C, Integer L, bool AcceptText, bool StartTag, bool EndTag,
                                                    bool Bounded) {
  Integer First = -1, Last = -1;
  if (Bounded) {
    First = static_cast<Integer>(_Editor.getFirstPartiallyVisibleLineRow()->getLine()->getLine());
    Last = static_cast<Integer>(_Editor.getLastPartiallyVisibleLineRow()->getLine()->getLine());
  }
  Ref<IxXMLNode> N;
  New<CyXMLUAEditorFront>(_XMLParser, _Editor.getTextItems(), C, L)
      ->GetAxisCurrent(AcceptText, StartTag ? hiDetailed : hiBrief, EndTag ? tiDetailed : tiNone, First, Last, N);
  return N;
}

void TxXMLRefactory::ReplaceRange_PRIVATE_ONLY_(Integer C1, Integer L1, Integer C2, Integer L2, StringView Text,
                                                Ref<IxMarkupSelection> Saved) {
  if (_Editor.getIsReadOnly()) return;
  TyRefactoryRestore Restore(_Editor, Saved ? std::move(Saved) : _Editor.SaveContainer());
  // The edit goes to the selection itself, not through the typing
  // commands: text that begins with "<" must not open the element list.
  TyEditorBlockGuard Block(_Editor, BlockUpdates({RBU::BlockUpdateText, RBU::BlockUpdateUndoRedo}));
  _Editor.Select(C1, L1, C2, L2);
  _MarkupSelection->setText(Text);
}

// --- Renames -----------------------------------------------------------------

bool TxXMLRefactory::Rename_PRIVATE_ONLY_(bool CheckOnly, StringView OldElementName, StringView NewElementName,
                                          Integer& Count) {
  Count = 0;
  if (!Allowed_PRIVATE_ONLY_()) return false;
  if (CheckOnly) return true;
  RefactoryEditDocument(_Editor, _XMLParser, [&](auto& P, TyLineReplacements& Edit) {
    const Integer G = P.getGroup0();
    if (P.getSymbol0() != RS::TAG || (G != RG::ELEMENT_OPEN && G != RG::ELEMENT_CLOSE) || P.getTextIsMissing()) return;
    if (StringView(P.getText(), static_cast<size_t>(P.getCount())) != OldElementName) return;
    Edit.Add(P.getOffset0(), P.getCount(), NewElementName);
    if (G == RG::ELEMENT_OPEN) ++Count;
  });
  return true;
}

bool TxXMLRefactory::RenamePrefix_PRIVATE_ONLY_(bool CheckOnly, StringView OldPrefix, StringView NewPrefix,
                                                Integer& DeclCount, Integer& ElementsCount) {
  DeclCount = ElementsCount = 0;
  if (!Allowed_PRIVATE_ONLY_()) return false;
  if (CheckOnly) return true;
  const String OldElement = OldPrefix.empty() ? String() : String(OldPrefix) + u":";
  const String NewElement = NewPrefix.empty() ? String() : String(NewPrefix) + u":";
  const String OldDecl = OldPrefix.empty() ? String() : u":" + String(OldPrefix);
  const String NewDecl = NewPrefix.empty() ? String() : u":" + String(NewPrefix);
  RefactoryEditDocument(_Editor, _XMLParser, [&](auto& P, TyLineReplacements& Edit) {
    const Integer G = P.getGroup0(), S = P.getSymbol0();
    if (P.getTextIsMissing()) return;
    const String Text = RefactoryTokenText(P);
    if (S == RS::TAG && (G == RG::ELEMENT_OPEN || G == RG::ELEMENT_CLOSE)) {
      const size_t Colon = Text.find(u':');
      const String Prefix = Colon == String::npos ? String() : Text.substr(0, Colon + 1);
      if (Prefix != OldElement) return;
      Edit.Add(P.getOffset0(), static_cast<Integer>(OldElement.size()), NewElement);
      if (G == RG::ELEMENT_OPEN) ++ElementsCount;
    } else if (S == RS::ATTRIBUTE_NAME && G == RG::ELEMENT_OPEN) {
      if (Text.size() > 5 && Text.compare(0, 6, u"xmlns:") == 0 && Text.substr(5) == OldDecl) {
        Edit.Add(P.getOffset0() + 5, static_cast<Integer>(Text.size()) - 5, NewDecl);
        ++DeclCount;
      } else if (Text == u"xmlns" && OldDecl.empty()) {
        Edit.Add(P.getOffset0() + 5, 0, NewDecl);
        ++DeclCount;
      }
    }
  });
  return true;
}

void TxXMLRefactory::RenameElements(StringView OldElementName, StringView NewElementName,
                                    Integer& RenameElementsCount) {
  Rename_PRIVATE_ONLY_(false, OldElementName, NewElementName, RenameElementsCount);
}

void TxXMLRefactory::RenameNamespacePrefix(StringView OldNamespacePrefix, StringView NewNamespacePrefix,
                                           Integer& RenameDeclCount, Integer& RenameElementsCount) {
  RenamePrefix_PRIVATE_ONLY_(false, OldNamespacePrefix, NewNamespacePrefix, RenameDeclCount, RenameElementsCount);
}

bool TxXMLRefactory::CanRenameElements() {
  Integer Count = 0;
  return Rename_PRIVATE_ONLY_(true, u"", u"", Count);
}

bool TxXMLRefactory::CanRenameNamespacePrefix() {
  Integer A = 0, B = 0;
  return RenamePrefix_PRIVATE_ONLY_(true, u"", u"", A, B);
}

// --- Comments ----------------------------------------------------------------

bool TxXMLRefactory::Comment_PRIVATE_ONLY_(bool CheckOnly, bool Uncomment) {
  if (!Allowed_PRIVATE_ONLY_() || _MarkupSelection->getIsEmpty()) return false;
  if (CheckOnly) return true;
  const Ref<IxMarkupPoint> Min = _MarkupSelection->getMPMin(), Max = _MarkupSelection->getMPMax();
  Integer SC = static_cast<Integer>(Min->getC()), SL = static_cast<Integer>(Min->getL());
  Integer EC = static_cast<Integer>(Max->getC()), EL = static_cast<Integer>(Max->getL());
  const Integer Lines = static_cast<Integer>(_TextList->getCount());
  _TextList->ScanStatesUpTo(Lines, _XMLParser);
  // A range that starts or ends inside a comment takes the whole comment.
  if (const Ref<IxXMLNode> N = NodeAt_PRIVATE_ONLY_(SC, SL, false, false, true, false))
    if (N->getType_() == xmlTypeCOMMENT && RefactoryKnown(N->getCHead(), N->getLHead())) {
      SC = N->getCHead();
      SL = N->getLHead();
    }
  if (const Ref<IxXMLNode> N = NodeAt_PRIVATE_ONLY_(EC, EL, false, false, true, false))
    if (N->getType_() == xmlTypeCOMMENT && RefactoryKnown(N->getCTail(), N->getLTail())) {
      EC = N->getCTail();
      EL = N->getLTail();
    }
  const Ref<IxMarkupPoint> P1 = _MarkupSelection->getMarkupPoint1(), P2 = _MarkupSelection->getMarkupPoint2();
  const bool CaretFirst = P1->getL() < P2->getL() || (P1->getL() == P2->getL() && P1->getC() <= P2->getC());
  const Ref<IxMarkupSelection> Saved =
      CaretFirst ? _Editor.SaveContainer(SC, SL, EC, EL) : _Editor.SaveContainer(EC, EL, SC, SL);
  TyEditorBlockGuard Block(_Editor, RefactoryBlock);
  TyRefactoryRestore Restore(_Editor, Saved);
  // The delimiters to insert alternate: an opening one, then its closing
  // one. A pair that would meet at one place (an empty comment) inserts
  // nothing; the count runs on over the lines, so the pairs are the
  // comments made, also where a line ends inside one.
  Integer Index = 0;
  for (Integer L = SL; L <= EL; ++L) {
    const Integer Lo = L == SL ? SC : 1;
    const Integer Hi = L == EL ? EC : static_cast<Integer>(_TextList->getItems(L)->TextUTF16.Count);
    struct TyDelimiter {
      Integer Offset, Count;
      String Text;
      bool Opening;
    };
    std::vector<TyDelimiter> Found;
    if (!Uncomment && L == SL) Found.push_back({SC, 0, u"<!--", true});
    RefactoryScanLine(*_XMLParser, _TextList, L, [&](IxXMLParser& P) {
      if (P.getGroup0() != RG::COMMENT || P.getTextIsMissing()) return;
      const Integer S = P.getSymbol0(), At = P.getOffset0();
      if ((S != RS::OPEN && S != RS::CLOSE) || At < Lo || At > Hi) return;
      if (Uncomment) Found.push_back({At, P.getCount(), String(), false});
      else if (S == RS::OPEN) Found.push_back({At, 0, u"-->", false});
      else Found.push_back({At + P.getCount(), 0, u"<!--", true});
    });
    if (!Uncomment && L == EL) Found.push_back({EC, 0, u"-->", false});
    TyRefactoryLineEdit Edit;
    for (size_t K = 0; K < Found.size(); ++K) {
      const TyDelimiter& D = Found[K];
      if (!Uncomment && Index % 2 == 0 && K + 1 < Found.size() && Found[K + 1].Offset == D.Offset) {
        // An empty comment: neither delimiter.
        ++K;
        Index += 2;
        continue;
      }
      Edit.Add(D.Offset, D.Count, D.Text);
      ++Index;
    }
    _MarkupDocument->ReplaceOnLine(L, Edit.Markers);
  }
  return true;
}

void TxXMLRefactory::CommentSelection() { Comment_PRIVATE_ONLY_(false, false); }
void TxXMLRefactory::UncommentSelection() { Comment_PRIVATE_ONLY_(false, true); }
bool TxXMLRefactory::CanCommentSelection() { return Comment_PRIVATE_ONLY_(true, false); }
bool TxXMLRefactory::CanUncommentSelection() { return Comment_PRIVATE_ONLY_(true, true); }

// --- Character data of the selection ------------------------------------------

bool TxXMLRefactory::Text_PRIVATE_ONLY_(bool CheckOnly, TyTextCommand Command) {
  if (!Allowed_PRIVATE_ONLY_() || _MarkupSelection->getIsEmpty()) return false;
  if (CheckOnly) return true;
  const Ref<IxMarkupPoint> Min = _MarkupSelection->getMPMin(), Max = _MarkupSelection->getMPMax();
  const Integer SC = static_cast<Integer>(Min->getC()), SL = static_cast<Integer>(Min->getL());
  const Integer EC = static_cast<Integer>(Max->getC()), EL = static_cast<Integer>(Max->getL());
  _TextList->ScanStatesUpTo(static_cast<Integer>(_TextList->getCount()), _XMLParser);
  // The parts of character data within the selection on line L, as
  // (column, length).
  auto Parts = [&](Integer L) {
    const Integer Lo = L == SL ? SC : 1;
    const Integer Hi = L == EL ? EC : static_cast<Integer>(_TextList->getItems(L)->TextUTF16.Count) + 1;
    std::vector<std::pair<Integer, Integer>> R;
    RefactoryScanLine(*_XMLParser, _TextList, L, [&](IxXMLParser& P) {
      if (P.getGroup0() != RG::TEXT || P.getSymbol0() != RS::BODY || P.getTextIsMissing()) return;
      const Integer A = std::max(P.getOffset0(), Lo), B = std::min(P.getOffset0() + P.getCount(), Hi);
      if (A < B) R.emplace_back(A, B - A);
    });
    return R;
  };
  if (Command == TyTextCommand::tcCopy) {
    String Result;
    for (Integer L = SL; L <= EL; ++L) {
      const TyTextUTF16& Line = _TextList->getItems(L)->TextUTF16;
      String Joined;
      for (const auto& [At, Count] : Parts(L)) Joined.append(Line.P + (At - 1), static_cast<size_t>(Count));
      // White space as single spaces, one space off each end: the
      // normalisation of public identifiers.
      const String Text = NormalizePublicID(Joined);
      if (!Text.empty()) Result += Text + u"\r\n";
    }
    ClipboardCopyText(Result);
    return true;
  }
  TyEditorBlockGuard Block(_Editor, RefactoryBlock);
  TyRefactoryRestore Restore(_Editor, _Editor.SaveContainer());
  for (Integer L = SL; L <= EL; ++L) {
    const auto Found = Parts(L);
    const TyTextUTF16& Line = _TextList->getItems(L)->TextUTF16;
    TyRefactoryLineEdit Edit;
    for (const auto& [At, Count] : Found) {
      const StringView Part(Line.P + (At - 1), static_cast<size_t>(Count));
      // The whole mapped text goes in: a case change may change the length.
      if (Command == TyTextCommand::tcDelete) Edit.Add(At, Count, String());
      else if (Command == TyTextCommand::tcLower) Edit.Add(At, Count, CaseMapLowerFull(Part));
      else Edit.Add(At, Count, CaseMapUpperFull(Part));
    }
    _MarkupDocument->ReplaceOnLine(L, Edit.Markers);
  }
  return true;
}

void TxXMLRefactory::CopyTextInSelection() { Text_PRIVATE_ONLY_(false, TyTextCommand::tcCopy); }
void TxXMLRefactory::DeleteTextInSelection() { Text_PRIVATE_ONLY_(false, TyTextCommand::tcDelete); }
void TxXMLRefactory::LowercaseTextInSelection() { Text_PRIVATE_ONLY_(false, TyTextCommand::tcLower); }
void TxXMLRefactory::UppercaseTextInSelection() { Text_PRIVATE_ONLY_(false, TyTextCommand::tcUpper); }
bool TxXMLRefactory::CanCopyTextInSelection() { return Text_PRIVATE_ONLY_(true, TyTextCommand::tcCopy); }
bool TxXMLRefactory::CanDeleteTextInSelection() { return Text_PRIVATE_ONLY_(true, TyTextCommand::tcDelete); }
bool TxXMLRefactory::CanLowercaseTextInSelection() { return Text_PRIVATE_ONLY_(true, TyTextCommand::tcLower); }
bool TxXMLRefactory::CanUppercaseTextInSelection() { return Text_PRIVATE_ONLY_(true, TyTextCommand::tcUpper); }

// --- The element at the caret ---------------------------------------------------

bool TxXMLRefactory::Join_PRIVATE_ONLY_(bool CheckOnly) {
  if (!Allowed_PRIVATE_ONLY_()) return false;
  const Ref<IxMarkupPoint> Min = _MarkupSelection->getMPMin(), Max = _MarkupSelection->getMPMax();
  const Ref<IxXMLNode> A = NodeAt_PRIVATE_ONLY_(static_cast<Integer>(Min->getC()), static_cast<Integer>(Min->getL()),
                                                false, true, true, true);
  const Ref<IxXMLNode> B = NodeAt_PRIVATE_ONLY_(static_cast<Integer>(Max->getC()), static_cast<Integer>(Max->getL()),
                                                false, true, true, true);
  if (!A || !B) return false;
  for (const Ref<IxXMLNode>& N : {A, B})
    if (!RefactoryKnown(N->getCaseCTail(RefOpen), N->getCaseLTail(RefOpen)) ||
        !RefactoryKnown(N->getCaseCHead(RefClose), N->getCaseLHead(RefClose)) ||
        !RefactoryKnown(N->getCaseCTail(RefClose), N->getCaseLTail(RefClose)) ||
        !RefactoryKnown(N->getCaseCHead(RefOpen), N->getCaseLHead(RefOpen)))
      return false;
  if (A->getName() != B->getName() || A->getType_() != B->getType_()) return false;
  const Ref<IxXMLAttributes> AA = A->getAttributes(), BA = B->getAttributes();
  if (AA->getCount() != BA->getCount()) return false;
  for (Integer K = 1; K <= AA->getCount(); ++K) {
    const Ref<IxXMLNode> X = AA->getAttributes(K);
    const Ref<IxXMLNode> Y = BA->getAttributes(X->getName());
    if (!Y || Y->getValue() != X->getValue()) return false;
  }
  // A's end tag must end before B's start tag begins, with white space
  // only between them (a selection inside one element fails here).
  const Integer AC = A->getCaseCTail(RefClose), AL = A->getCaseLTail(RefClose);
  const Integer BC = B->getCaseCHead(RefOpen), BL = B->getCaseLHead(RefOpen);
  if (AL > BL || (AL == BL && AC > BC)) return false;
  if (!_MarkupDocument->getIsWhitespace(_MarkupDocument->CreateMarkupPoint(AC, AL),
                                        _MarkupDocument->CreateMarkupPoint(BC, BL)))
    return false;
  if (CheckOnly) return true;
  ReplaceRange_PRIVATE_ONLY_(A->getCaseCHead(RefClose), A->getCaseLHead(RefClose), B->getCaseCTail(RefOpen),
                             B->getCaseLTail(RefOpen), u"");
  return true;
}

bool TxXMLRefactory::Split_PRIVATE_ONLY_(bool CheckOnly) {
  if (!Allowed_PRIVATE_ONLY_()) return false;
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  const Ref<IxXMLNode> T = NodeAt_PRIVATE_ONLY_(C, L, true, false, false, false);
  if (!T || T->getType_() != xmlTypeTEXT) return false;
  const Ref<IxXMLNode> E = NodeAt_PRIVATE_ONLY_(C, L, false, false, false, false);
  if (!E || E->getType_() != xmlTypeELEMENT) return false;
  if (CheckOnly) return true;
  const String Name = E->getName();
  ReplaceRange_PRIVATE_ONLY_(C, L, C, L, u"</" + Name + u"><" + Name + u">", _Editor.SaveContainer(C, L, C, L));
  return true;
}

Ref<IxXMLNode> TxXMLRefactory::AttributesElement_PRIVATE_ONLY_() {
  if (!Allowed_PRIVATE_ONLY_()) return nullptr;
  const Ref<IxXMLNode> E = NodeAt_PRIVATE_ONLY_(_Editor.getCharOffset(), _Editor.getLine(), false, true, false, false);
  if (!E || E->getType_() != xmlTypeELEMENT || !RefactoryKnown(E->getIDCTail(RefOpen), E->getIDLTail(RefOpen)) ||
      !RefactoryKnown(E->getCaseIntCTail(RefOpen), E->getCaseIntLTail(RefOpen)))
    return nullptr;
  return E;
}

bool TxXMLRefactory::DeleteAttributes_PRIVATE_ONLY_(bool CheckOnly) {
  const Ref<IxXMLNode> E = AttributesElement_PRIVATE_ONLY_();
  if (!E) return false;
  if (CheckOnly) return true;
  ReplaceRange_PRIVATE_ONLY_(E->getIDCTail(RefOpen), E->getIDLTail(RefOpen), E->getCaseIntCTail(RefOpen),
                             E->getCaseIntLTail(RefOpen), u"");
  return true;
}

bool TxXMLRefactory::DeleteAttribute_PRIVATE_ONLY_(bool CheckOnly) {
  const Ref<IxXMLNode> E = AttributesElement_PRIVATE_ONLY_();
  if (!E) return false;
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  Ref<IxXMLNode> A;
  E->Analyse(C, L, A);
  if (!A || !RefactoryKnown(A->getCaseCHead(RefOpen), A->getCaseLHead(RefOpen)) ||
      !RefactoryKnown(A->getCaseCTail(RefClose), A->getCaseLTail(RefClose)))
    return false;
  if (CheckOnly) return true;
  auto LineText = [this](Integer Line) { return _TextList->getItems(Line)->TextUTF16.getAsView(); };
  const Integer Lines = static_cast<Integer>(_TextList->getCount());
  // Back over the white space before the attribute, across line ends.
  Integer C1 = A->getCaseCHead(RefOpen), L1 = A->getCaseLHead(RefOpen);
  for (;;) {
    if (C1 > 1 && RefactoryIsSpace(LineText(L1)[static_cast<size_t>(C1 - 2)])) --C1;
    else if (C1 == 1 && L1 > 1) C1 = static_cast<Integer>(LineText(--L1).size()) + 1;
    else break;
  }
  // Forward over the white space after it; it goes only when the tag
  // closes right behind it.
  const Integer AC2 = A->getCaseCTail(RefClose), AL2 = A->getCaseLTail(RefClose);
  Integer C2 = AC2, L2 = AL2;
  bool Closes = false;
  for (;;) {
    const StringView T = LineText(L2);
    if (C2 <= static_cast<Integer>(T.size())) {
      const Char Ch = T[static_cast<size_t>(C2 - 1)];
      if (RefactoryIsSpace(Ch)) {
        ++C2;
        continue;
      }
      Closes = Ch == u'/' || Ch == u'>';
      break;
    }
    if (L2 >= Lines) break;
    ++L2;
    C2 = 1;
  }
  if (!Closes) {
    C2 = AC2;
    L2 = AL2;
  }
  ReplaceRange_PRIVATE_ONLY_(C1, L1, C2, L2, u"");
  return true;
}

bool TxXMLRefactory::Surround_PRIVATE_ONLY_(bool CheckOnly, StringView NewElementName) {
  if (!Allowed_PRIVATE_ONLY_()) return false;
  if (CheckOnly) return true;
  if (_Editor.getIsReadOnly()) return true;
  const String Name(NewElementName);
  TyEditorBlockGuard Block(_Editor, BlockUpdates({RBU::BlockUpdateText, RBU::BlockUpdateUndoRedo}));
  _MarkupSelection->setText(u"<" + Name + u">" + _MarkupSelection->getText() + u"</" + Name + u">");
  return true;
}

bool TxXMLRefactory::RemoveTags_PRIVATE_ONLY_(bool CheckOnly) {
  if (!Allowed_PRIVATE_ONLY_()) return false;
  const Ref<IxXMLNode> E = NodeAt_PRIVATE_ONLY_(_Editor.getCharOffset(), _Editor.getLine(), false, true, true, true);
  if (!E || E->getType_() != xmlTypeELEMENT) return false;
  for (TxXMLNodeHitType H : {RefOpen, RefClose})
    if (!RefactoryKnown(E->getCaseCHead(H), E->getCaseLHead(H)) ||
        !RefactoryKnown(E->getCaseCTail(H), E->getCaseLTail(H)))
      return false;
  if (CheckOnly) return true;
  TyEditorBlockGuard Block(_Editor, RefactoryBlock);
  // The end tag first: the start tag's positions stay valid.
  ReplaceRange_PRIVATE_ONLY_(E->getCaseCHead(RefClose), E->getCaseLHead(RefClose), E->getCaseCTail(RefClose),
                             E->getCaseLTail(RefClose), u"");
  ReplaceRange_PRIVATE_ONLY_(E->getCaseCHead(RefOpen), E->getCaseLHead(RefOpen), E->getCaseCTail(RefOpen),
                             E->getCaseLTail(RefOpen), u"");
  return true;
}

void TxXMLRefactory::JoinElements() { Join_PRIVATE_ONLY_(false); }
void TxXMLRefactory::SplitElement() { Split_PRIVATE_ONLY_(false); }
bool TxXMLRefactory::CanJoinElements() { return Join_PRIVATE_ONLY_(true); }
bool TxXMLRefactory::CanSplitElement() { return Split_PRIVATE_ONLY_(true); }
void TxXMLRefactory::DeleteAttributes() { DeleteAttributes_PRIVATE_ONLY_(false); }
void TxXMLRefactory::DeleteAttribute() { DeleteAttribute_PRIVATE_ONLY_(false); }
bool TxXMLRefactory::CanDeleteAttributes() { return DeleteAttributes_PRIVATE_ONLY_(true); }
bool TxXMLRefactory::CanDeleteAttribute() { return DeleteAttribute_PRIVATE_ONLY_(true); }
void TxXMLRefactory::SurroundWithElementTags(StringView NewElementName) {
  Surround_PRIVATE_ONLY_(false, NewElementName);
}
void TxXMLRefactory::RemoveElementTags() { RemoveTags_PRIVATE_ONLY_(false); }
bool TxXMLRefactory::CanSurroundWithElementTags() { return Surround_PRIVATE_ONLY_(true, u""); }
bool TxXMLRefactory::CanRemoveElementTags() { return RemoveTags_PRIVATE_ONLY_(true); }
