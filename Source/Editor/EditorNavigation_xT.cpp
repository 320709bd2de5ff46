// TxEditor: markers made from error locations, selection by location,
// address and JSON address, saved selections (containers), element
// navigation over the line records, and copying, XPath and hyperlinks at
// the caret.
#include "Controls/Clipboard_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorHyperlinks_xT.h"
#include "Editor/EditorPrivate_xT.h"
#include "Editor/JSONAddress_y.h"
#include "System/Exceptions_y.h"
#include "Text/Markup_xT.h"
#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLErrCluster_y.h"
#include "XMLFront/XMLFront12_y.h"
#include "XMLFront/XMLFront_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

using NavCmd = TxEditorCommand;

// A NUL character counts as blank too, so CreateMarker trims it from the ends of a line.
bool NavIsBlank(Char Ch) { return Ch == u'\t' || Ch == u' ' || Ch == u'\0'; }

// A head or tail of the XML front: column and line, -1 when none.
struct TyNavPos {
  // Column first, then line, as the XML front takes them. Both must be set for the position to
  // count as known.
  Integer C = -1, L = -1;
  bool Known() const { return C != -1 && L != -1; }
};

// The four queries of the XML front that navigation uses, with the
// "text, references and entities count as nodes" switch on throughout.
class TyNavFront {
 public:
  // The parser goes into the front, while the text items are kept because each query needs them
  // again. Navigation methods build one per call.
  TyNavFront(const Ref<IxXMLParser>& Parser, const Ref<IxTextItems>& TextItems)
      : _Front(New<CyXMLFront>(Parser)), _TextItems(TextItems) {}
  bool IsHead(TyNavPos P) { return _Front->IsHeadOfCurrentElement(true, _TextItems, P.C, P.L); }
  bool IsTail(TyNavPos P) { return _Front->IsTailOfCurrentElement(true, _TextItems, P.C, P.L); }
  TyNavPos Head(TyNavPos P) { return Ask(&IyXMLFront::GetHeadOfCurrentElement, P); }
  TyNavPos Tail(TyNavPos P) { return Ask(&IyXMLFront::GetTailOfCurrentElement, P); }
  TyNavPos ParentHead(TyNavPos P) { return Ask(&IyXMLFront::GetHeadOfCurrentParentElement, P); }

 private:
  using TyQuery = void (IyXMLFront::*)(bool, const Ref<IxTextItems>&, Integer, Integer, Integer&, Integer&, String&,
                                       Integer&, bool&);
  // The three position queries share one signature, so one call through a member pointer serves
  // them. The result starts at -1, -1, so a query that writes no position yields an unknown one;
  // name, type and value are received and dropped.
  TyNavPos Ask(TyQuery Query, TyNavPos P) {
    TyNavPos R;
    String Name;
    Integer Type = -1;
    bool Value = false;
    ((*_Front).*Query)(true, _TextItems, P.C, P.L, R.C, R.L, Name, Type, Value);
    return R;
  }
  Ref<IyXMLFront> _Front;
  Ref<IxTextItems> _TextItems;
};

// Writes a node's range into the location and drops its address.
void NavSetRange(const Ref<IyXMLLocation>& Location, TPoint Head, TPoint Tail) {
  // In these points Y is the line and X the column.
  Location->setLine(Head.Y);
  Location->setLinepos(Head.X);
  Location->setLine2(Tail.Y);
  Location->setLinepos2(Tail.X);
  // Without the address a second round in CreateMarker cannot look the node up again, which is
  // what ends its loop.
  Location->setXMLAddressWithText(nullptr);
}

}  // namespace

// --- Markers ----------------------------------------------------------------

void TxEditor::CreateMarker(const Ref<IyXMLLocation>& Location, bool Visible, const Ref<IyXMLErr>& XMLErr,
                            Ref<IyGUID>& Marker) {
  const Ref<IxTextListRD> Lines = _Private->_MarkupDocument->getTextList();
  const Integer LineCount = Lines->getCount();
  // Lines count from 1 to LineCount inclusive; -1 for "no line" fails the test as well.
  auto InText = [LineCount](Integer L) { return L >= 1 && L <= LineCount; };
  auto Make = [&](Integer C1, Integer L1, Integer C2, Integer L2) {
    Marker = _Private->_MarkupMarkers->CreateMarker(C1, L1, C2, L2, Visible, XMLErr)->getGUID();
  };
  // Each round either makes the marker or writes a node's range into the
  // location and clears its address, so there are at most two rounds.
  for (;;) {
    // Read again in each round, because the round before may have written a node's range here.
    const Integer L1 = Location->getLine(), C1 = Location->getLinepos();
    const Integer L2 = Location->getLine2(), C2 = Location->getLinepos2();
    // A full, non-empty range is taken as it stands. Only its lines are checked against the text;
    // its columns need only differ from -1.
    if (InText(L1) && InText(L2) && C1 != -1 && C2 != -1 && (C1 != C2 || L1 != L2)) return Make(C1, L1, C2, L2);
    // With just a start line usable, or an empty range, the marker covers that line without its
    // leading and trailing blanks.
    if (InText(L1)) {
      const StringView Text = Lines->getItems(L1)->TextUTF16.getAsView();
      size_t First = 0, End = Text.size();
      while (First < End && NavIsBlank(Text[First])) ++First;
      while (End > First && NavIsBlank(Text[End - 1])) --End;
      // A line of blanks only is marked whole; an empty line gives the empty range from column 1
      // to column 1.
      if (First == End) return Make(1, L1, Integer(Text.size()) + 1, L1);
      // First is a zero-based index and End lies one past the last kept character. For two spaces,
      // "ab" and one space, First is 2 and End is 4, so the marker runs from column 3 to column 5.
      return Make(Integer(First) + 1, L1, Integer(End) + 1, L1);
    }
    const Ref<IyXMLAddress> Address = Location->getXMLAddressWithText();
    const Ref<IxXMLParser> Parser = getXMLParser();
    // Without an address, or a parser to resolve it, the error keeps a marker that has no place in
    // the text.
    if (!Address || !Parser) break;
    Ref<IxXMLNode> Node;
    if (const Ref<IyXMLSaxonLocation> Saxon = Address->getXMLSaxonLocation()) {
      // The location counts columns from 1 and the front takes a character offset from 0, so
      // column 1 is asked as 0. Lines are passed unchanged.
      New<CyXMLUAEditorFront>(Parser, getTextItems(), Saxon->getLinepos() - 1, Saxon->getLine())
          ->GetAxisCurrent(true, hiDetailed, tiBrief, Node);
      if (!Node) break;
      const String AttributeName = Saxon->getAttributeName();
      const Ref<IxXMLAttributes> Attributes = AttributeName.empty() ? nullptr : Node->getAttributes();
      // An attribute that is not named or not found leaves this nil, and the node's open tag is
      // marked instead.
      const Ref<IxXMLNode> Attribute = Attributes ? Attributes->getAttributes(AttributeName) : nullptr;
      if (Attribute) {
        NavSetRange(Location, Attribute->getCaseIntHead(hitStructureCloseTag),
                    Attribute->getCaseIntTail(hitStructureCloseTag));
      } else {
        NavSetRange(Location, Node->getIDHead(hitStructureOpenTag), Node->getIDTail(hitStructureOpenTag));
      }
      // The next round finds the range just written and makes the marker from it.
      continue;
    }
    // Addresses that skip text siblings cannot be looked up in the text.
    if (Address->getIgnoreSiblingText()) break;
    Integer C = -1, L = -1;
    // The address is first resolved to the head of its element, then the node at that head
    // supplies the range of the open tag. Any other node type than an element gives up.
    if (!New<CyXMLFront>(Parser)->GetHeadOfElementByXMLAddressWithText(getTextItems(), Address, C, L)) break;
    New<CyXMLUAEditorFront>(Parser, getTextItems(), C, L)->GetAxisCurrent(true, hiDetailed, tiBrief, Node);
    if (!Node || Node->getType_() != xmlTypeELEMENT) break;
    NavSetRange(Location, Node->getIDHead(hitStructureOpenTag), Node->getIDTail(hitStructureOpenTag));
  }
  // A marker is made even here, so the caller gets a GUID for an error that cannot be placed.
  Make(-1, -1, -1, -1);
}

// Each error in the cluster gets a marker, including errors of other documents, and Made, when
// given, receives the pairs in cluster order.
void TxEditor::CreateMarkers(const Ref<IyXMLErrCluster>& XMLErrCluster,
                             std::vector<std::pair<Ref<IyXMLErr>, Ref<IyGUID>>>* Made) {
  const Ref<IyURL> URL = getURL();
  for (Integer I = 0; I < XMLErrCluster->getCount(); ++I) {
    const Ref<IyXMLErrs> XMLErrs = XMLErrCluster->getXMLErrs(I);
    for (Integer J = 0; J < XMLErrs->getCount(); ++J) {
      const Ref<IyXMLErr> XMLErr = XMLErrs->getXMLErr(J);
      const Ref<IyXMLLocation> Location = XMLErr->getLocation();
      bool Own = false;
      try {
        Own = Location && URL && URL->IsSameAsObject(New<CyURL>(Location->getURL()));
      } catch (const std::exception&) {
        Own = false;  // a URL that does not parse belongs to no open document
      }
      Ref<IyGUID> GUID;
      // An error from elsewhere gets a fresh location without coordinates, so its line numbers
      // cannot mark lines of this text. For an own error the error's location object is passed on,
      // and CreateMarker may write the resolved range into it.
      CreateMarker(Own ? Location : Ref<IyXMLLocation>(New<CyXMLLocation>(URL, -1, -1, -1, -1)), true, XMLErr, GUID);
      if (Made) Made->emplace_back(XMLErr, GUID);
    }
  }
}

void TxEditor::DestroyAllMarkers() { _Private->_MarkupMarkers->DestroyAllMarkers(); }

void TxEditor::GoToMarker(const Ref<IyGUID>& Marker, bool MarkerVisible, bool FocusEditor) {
  (void)MarkerVisible;
  {
    // The inner scope holds canvas updates back while the selection changes and must close before
    // Update below, so that the window is brought up to date with the block already ended.
    TyEditorBlockGuard Block(*this, BlockUpdates({TxEditorBlockUpdate::BlockUpdateCanvas}));
    const Ref<IxMarkupMarker> M = Marker ? _Private->_MarkupMarkers->getMarkers(Marker) : nullptr;
    if (M) {
      const Ref<IxMarkupPoint> Min = M->getMPMin(), Max = M->getMPMax();
      SelectTop11(Integer(Min->getLine()), Integer(Min->getLinepos()), Integer(Max->getLine()),
                  Integer(Max->getLinepos()));
    } else {
      // A nil or unknown GUID sends the caret to the start of the document.
      Exec(NewEditorCMD(NavCmd::cmdMoveSelectionTo, {Int64(1), Int64(1), Int64(1), Int64(1)}));
    }
  }
  // Without a window handle the selection still moves; only repainting and focus are left out.
  if (HandleAllocated()) {
    Update();
    if (FocusEditor) SetFocus();
  }
}

// --- Selection by coordinates and containers --------------------------------

bool TxEditor::Select(Integer CaretC, Integer CaretL, Integer SidekickC, Integer SidekickL) {
  // The caret end comes first, then the other end, each as column and line. Select11 takes line
  // before column and uses a command of its own, so the two argument orders must not be mixed.
  Exec(NewEditorCMD(NavCmd::cmdMoveSelectionTo, {Int64(CaretC), Int64(CaretL), Int64(SidekickC), Int64(SidekickL)}));
  return true;
}

bool TxEditor::Select11(Integer CaretLine, Integer CaretLinepos, Integer SidekickLine, Integer SidekickLinepos) {
  Exec(NewEditorCMD(NavCmd::cmdMoveSelectionTo11,
                    {Int64(CaretLine), Int64(CaretLinepos), Int64(SidekickLine), Int64(SidekickLinepos)}));
  return true;
}

// Builds a selection on this document without touching the current one.
Ref<IxMarkupSelection> TxEditor::SaveContainer(Integer CaretC, Integer CaretL, Integer SidekickC, Integer SidekickL) {
  return _Private->_MarkupDocument->CreateMarkupSelection(CaretC, CaretL, SidekickC, SidekickL);
}

// A clone is needed: the live selection object would follow the caret and no longer hold the saved
// place.
Ref<IxMarkupSelection> TxEditor::SaveContainer() { return _Private->_MarkupSelection->Clone(); }

namespace {

bool NavRestoreContainer(TxEditor& Editor, const Ref<IxObject>& Container, bool Scroll) {
  // An object that is not a selection raises in the query; that and a failing command both come
  // out as false.
  try {
    const Ref<IxMarkupSelection> S = QueryOrRaise<IxMarkupSelection>(Container);
    // A selection of another document would put positions of its text here.
    if (!(S->getMarkupDocument() == Editor.getMarkupDocument())) return false;
    // The points are taken in their own order, not as minimum and maximum, so the caret returns to
    // the end it was on.
    const Ref<IxMarkupPoint> P1 = S->getMarkupPoint1(), P2 = S->getMarkupPoint2();
    if (Scroll)
      Editor.Exec(NewEditorCMD(NavCmd::cmdMoveSelectionToWithScroll,
                               {P1->getC(), P1->getL(), P2->getC(), P2->getL(), Int64(0)}));
    else Editor.Exec(NewEditorCMD(NavCmd::cmdMoveSelectionTo, {P1->getC(), P1->getL(), P2->getC(), P2->getL()}));
    // The selection must have arrived where it was asked to: a position the
    // document no longer has is moved, and that is not the saved selection.
    const Ref<IxMarkupSelection> Now = Editor.getMarkupSelection();
    return TxMarkupPoint::CompareSignOnly(Now->getMarkupPoint1().get(), P1.get()) == 0 &&
           TxMarkupPoint::CompareSignOnly(Now->getMarkupPoint2().get(), P2.get()) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

bool TxEditor::RestoreContainer(const Ref<IxObject>& Container) { return NavRestoreContainer(*this, Container, true); }

bool TxEditor::RestoreContainerWithoutScroll(const Ref<IxObject>& Container) {
  return NavRestoreContainer(*this, Container, false);
}

// --- Selection by location --------------------------------------------------

bool TxEditor::SelectByXMLMoodyLocation(const Ref<IyXMLMoodyLocation>& XMLMoodyLocation) {
  // Nil collapses the selection to the caret and counts as success.
  if (!XMLMoodyLocation) return Select11(getLine(), getLinepos(), getLine(), getLinepos());
  Ref<IyXMLFrontPosition11> Head, HeadExtra, Tail;
  TxXMLType Kind{};
  New<CyXMLFront12>(getTextItems())
      ->GetHeadInfoExtra(New<CyXMLFrontPosition11>(XMLMoodyLocation->getLine(), XMLMoodyLocation->getLinepos()), Head,
                         HeadExtra, Tail, Kind);
  // When no node is found at the location the selection stays as it is, and the answer is still
  // true.
  if (Head && Tail) SelectTop11(Head->getLine(), Head->getLinepos(), Tail->getLine(), Tail->getLinepos());
  return true;
}

bool TxEditor::SelectByXMLMoodyLocationNoText(const Ref<IyXMLMoodyLocationNoText>& XMLMoodyLocationNoText) {
  // Nil is passed through, so it collapses the selection as in SelectByXMLMoodyLocation.
  return SelectByXMLMoodyLocation(XMLMoodyLocationNoText ? New<CyXMLMoodyLocation>(XMLMoodyLocationNoText->getLine(),
                                                                                   XMLMoodyLocationNoText->getLinepos())
                                                         : nullptr);
}

bool TxEditor::SelectByXMLMoodyPint(const Ref<IyXMLMoodyPint>& XMLMoodyPint) {
  Ref<IyXMLMoodyLocation> Location;
  // If nothing is found Location stays nil, and the call below collapses the selection to the
  // caret.
  if (XMLMoodyPint) EditorFindXMLMoodyPint(getTextItems(), XMLMoodyPint, Location);
  return SelectByXMLMoodyLocation(Location);
}

bool TxEditor::SelectElementByJSONAddress(const Ref<IyJSONAddress>& JSONAddress) {
  if (!JSONAddress) return false;
  // The caret goes to the head of the value and the other end to its tail; the address supplies
  // lines and columns, which are passed column first.
  Exec(NewEditorCMD(NavCmd::cmdMoveSelectionToWithScroll,
                    {Int64(JSONAddress->getHeadLinepos()), Int64(JSONAddress->getHeadLine()),
                     Int64(JSONAddress->getTailLinepos()), Int64(JSONAddress->getTailLine()), Int64(0)}));
  return true;
}

bool TxEditor::SelectElementByXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) {
  return EditorSelectByXMLAddressWithText(Ref<IyEditorSelectTop>(this), XMLAddressWithText);
}

// --- Element navigation -----------------------------------------------------

bool TxEditor::GoToBeginOfElement(Integer CharOffset, Integer Line) {
  const Ref<IxXMLParser> Parser = getXMLParser();
  if (!Parser) return false;
  TyNavFront F(Parser, getTextItems());
  const TyNavPos At{CharOffset, Line};
  TyNavPos Target;
  // From a head the target is the parent's head, so repeated calls climb outward. Just behind a
  // tail the query is made one character to the left, inside the element: in "<a>x</a>", offset 8
  // is asked as 7 and leads to offset 0.
  if (F.IsHead(At)) Target = F.ParentHead(At);
  else if (F.IsTail(At)) Target = F.Head({CharOffset - 1, Line});
  else Target = F.Head(At);
  // Where there is no such head, for instance no parent left to climb to, the caret stays put.
  if (!Target.Known()) return false;
  Exec(NewEditorCMD(NavCmd::cmdMoveCaretTo, {Int64(Target.C), Int64(Target.L), false, false}));
  return true;
}

bool TxEditor::GoToEndOfElement(Integer CharOffset, Integer Line) {
  const Ref<IxXMLParser> Parser = getXMLParser();
  if (!Parser) return false;
  // Unlike the way to the beginning, there is no special case for a caret already at a head or
  // tail; the front's answer for the position is used directly.
  const TyNavPos Target = TyNavFront(Parser, getTextItems()).Tail({CharOffset, Line});
  if (!Target.Known()) return false;
  Exec(NewEditorCMD(NavCmd::cmdMoveCaretTo, {Int64(Target.C), Int64(Target.L), false, false}));
  return true;
}

bool TxEditor::GoToBeginOfCurrentElement() {
  // The selection's start is used here and its end in GoToEndOfCurrentElement. With a whole
  // element selected, its start is a head, so the caret goes to the parent's head.
  const Ref<IxMarkupPoint> P = _Private->_MarkupSelection->getMPMin();
  return GoToBeginOfElement(Integer(P->getC()), Integer(P->getL()));
}

bool TxEditor::GoToEndOfCurrentElement() {
  const Ref<IxMarkupPoint> P = _Private->_MarkupSelection->getMPMax();
  return GoToEndOfElement(Integer(P->getC()), Integer(P->getL()));
}

// Each call widens the selection by one element. In "<a><b/></a>" a caret at offset 5 selects 3 to
// 7, the next call selects 0 to 11, and one more returns false if that element has no parent.
bool TxEditor::SelectCurrentElement() {
  const Ref<IxXMLParser> Parser = getXMLParser();
  if (!Parser) return false;
  TyNavFront F(Parser, getTextItems());
  const TyNavPos Caret{getCharOffset(), getLine()};
  TyNavPos Head;
  if (F.IsHead(Caret)) {
    const TyNavPos Tail = F.Tail(Caret);
    // The element counts as selected when the caret is on its head and the other end exactly on
    // its tail. If not, a caret on a head selects that element first.
    const bool Selected = Tail.Known() && getCharOffset2() == Tail.C && getLine2() == Tail.L;
    Head = Selected ? F.ParentHead(Caret) : Caret;
  } else {
    Head = F.Head(Caret);
  }
  if (!Head.Known()) return false;
  const TyNavPos Tail = F.Tail(Head);
  if (!Tail.Known()) return false;
  // The caret has to be put at the head: the next call recognises the selected element by it and
  // climbs to the parent.
  Select(Head.C, Head.L, Tail.C, Tail.L);
  return true;
}

bool TxEditor::SelectRestOfElement(Integer CHead, Integer LHead) {
  const Ref<IxXMLParser> Parser = getXMLParser();
  if (!Parser) return false;
  TyNavFront F(Parser, getTextItems());
  const TyNavPos Head{CHead, LHead};
  // The given position must be exactly a head; any other is refused and the selection is left
  // alone.
  if (!F.IsHead(Head)) return false;
  const TyNavPos Tail = F.Tail(Head);
  if (!Tail.Known()) return false;
  Exec(NewEditorCMD(NavCmd::cmdMoveSelectionToWithScroll,
                    {Int64(CHead), Int64(LHead), Int64(Tail.C), Int64(Tail.L), Int64(0)}));
  return true;
}

// --- Clipboard, XPath and hyperlinks ----------------------------------------

bool TxEditor::CopyToClipboard() {
  // The result says only that the command was issued, not that something was copied.
  Exec(NewEditorCMD(NavCmd::cmdCopyToClipboard));
  return true;
}

bool TxEditor::CopyXPath(StringView PrefixDefaultNamespace) {
  const Ref<IxXMLParser> Parser = getXMLParser();
  if (!Parser) return false;
  // The mappings stay nil when the document has no file type or its file type has no XML
  // footprint; GetXPath is then called without them.
  Ref<IyXMLPrefixMappings> Mappings;
  if (const Ref<IyFiletype> Filetype = _Private->_MarkupDocument->getFiletype())
    if (const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML()) Mappings = Footprint->getXMLPrefixMappings();
  String XPath;
  New<CyXMLUAEditorFront>(Parser, getTextItems(), getCharOffset(), getLine())
      ->GetXPath(Mappings, PrefixDefaultNamespace, XPath);
  ClipboardCopyText(XPath);
  return true;
}

bool TxEditor::FollowHyperlink() {
  // The window's detector when it installs one, else the editor's own.
  Ref<IxObject> Target;
  const bool Found = InputHooks.DetectHyperlink ? InputHooks.DetectHyperlink(*this, getLine(), getLinepos(), &Target)
                                                : EditorDetectHyperlink(*this, getLine(), getLinepos(), &Target);
  // A link whose target the detector did not supply counts as no link.
  if (!Found || !Target) return false;
  // The last argument is the Shift state for a mouse click, and false here. True is returned even
  // if no handler is set, since a link was found.
  if (OnOpenHyperlink) OnOpenHyperlink(this, Target, false);
  return true;
}
