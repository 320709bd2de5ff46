// A large XML document opens with its colouring scan pending: the readers
// of the line states (painting, folding, the rescan after an edit, the
// steps after the first paint) bring the scan up to the lines they read,
// no line up to the store's mark ever holds a stale state, and the end
// result equals a whole scan of the same text.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Coloring/XMLParserParallel_y.h"
#include "Editor/FoldingServices_y.h"
#include "Editor/WrapValues_y.h"
#include "EditorSupport.h"
#include "Platform/Gui/Recording_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/TextListPreload_y.h"

namespace {

// Sets the size from which the scan is left pending, and the step, for one
// scope.
class TyDeferredScan {
 public:
  TyDeferredScan(Integer From, Integer Step) : _From(TxEditor::DeferScanLines), _Step(TxEditor::ScanStepLines) {
    TxEditor::DeferScanLines = From;
    TxEditor::ScanStepLines = Step;
  }
  ~TyDeferredScan() {
    TxEditor::DeferScanLines = _From;
    TxEditor::ScanStepLines = _Step;
  }

 private:
  Integer _From, _Step;
};

// Blocks of eleven lines whose states run over lines: a comment, a CDATA
// section and a tag over two lines each, inside elements that fold.
String PendingDocument(int Blocks) {
  String S = u"<?xml version=\"1.0\"?>\n<r>\n";
  for (int I = 0; I < Blocks; ++I)
    S += u"<a n=\"" + UTF8ToCharStrict(std::to_string(I)) +
         u"\">\n  <b>text</b>\n  <!-- a <b>\n  comment -->\n  <![CDATA[\n  x < y\n  ]]>\n  <c\n    d='1'/>\n  "
         u"<e>&amp;</e>\n</a>\n";
  S += u"</r>";
  return S;
}

// An editor over a recording canvas that scans the whole text at once.
Ref<TxEditor> WholeScan(StringView Text, Ref<TyRecordingDevice>* Device = nullptr) {
  const TyDeferredScan Never(std::numeric_limits<Integer>::max(), TxEditor::ScanStepLines);
  Ref<TxEditor> E = MakeTestEditor(Text, 400, 200, Device);
  EXPECT_FALSE(E->getScanPending());
  return E;
}

using TyRecordState = std::array<Int64, 5>;

TyRecordState RecordState(TxEditor& E, Integer L) {
  const PxItem I = E.getTextItems()->getItems(L);
  return {I->StackG, I->StackS, I->Delta, I->DeltaMin, I->DeltaMax};
}

// "" when lines 1 .. Last of A hold the states of the same lines of B, else
// the first line that differs.
std::string Differences(TxEditor& A, TxEditor& B, Integer Last) {
  if (A.getTextItems()->getCount() != B.getTextItems()->getCount()) return "line counts differ";
  for (Integer L = 1; L <= Last; ++L)
    if (RecordState(A, L) != RecordState(B, L)) return "line " + std::to_string(L);
  return "";
}

// What a paint drew: every text run with its colour and place.
std::string DrawnText(const Ref<TyRecordingDevice>& D) {
  std::string R;
  for (const TyRecord& Rec : RecordingLog(static_cast<TyDC*>(D->getDC())))
    if (Rec.Kind == TyRecordKind::Text)
      R += CharToUTF8Lenient(Rec.Text) + "@" + std::to_string(Rec.From.Y) + "#" + std::to_string(Rec.Color) + "|";
  return R;
}

TEST(PendingScan, PaintingScansTheShownLinesAndStepsFinishTheRest) {
  const TyDeferredScan Deferred(100, 700);
  const String Text = PendingDocument(2000);
  Ref<TyRecordingDevice> PD, WD;
  const Ref<TxEditor> E = MakeTestEditor(Text, 400, 200, &PD);
  const Ref<TxEditor> W = WholeScan(Text, &WD);
  const Ref<IxTextItems> Items = E->getTextItems();
  const Integer Count = static_cast<Integer>(Items->getCount());
  ASSERT_TRUE(E->getScanPending());
  EXPECT_LT(Items->getScannedLine(), 100);

  // The window shows lines from inside a comment far below the mark: the
  // painter reads the states that a whole scan gives.
  for (const Integer Top : {Integer(4), Integer(14000), Integer(20004)}) {
    SCOPED_TRACE(Top);
    for (const Ref<TxEditor>& X : {E, W}) {
      X->GoToLine(Top, 1);
      ClearRecordingLog(static_cast<TyDC*>((X == E ? PD : WD)->getDC()));
      X->PaintLines(Ref<IyLine>(), Ref<IyLine>());
    }
    const Int64 First = LineOf(E->getFirstPartiallyVisibleLineRow());
    ASSERT_EQ(First, LineOf(W->getFirstPartiallyVisibleLineRow()));
    EXPECT_LE(First, Top);
    EXPECT_GT(First, Top - 10);
    EXPECT_GE(Items->getScannedLine(), LineOf(E->getLastPartiallyVisibleLineRow()));
    EXPECT_LT(Items->getScannedLine(), Count);
    EXPECT_EQ(Differences(*E, *W, Items->getScannedLine()), "");
    const std::string Drawn = DrawnText(PD);
    EXPECT_NE(Drawn.find("comment"), std::string::npos);
    EXPECT_EQ(Drawn, DrawnText(WD));
  }
  EXPECT_TRUE(E->getScanPending());

  // The steps after the first paint: a step's worth of lines each, then the
  // total delta.
  Integer Steps = 0;
  for (Integer Before = Items->getScannedLine(); E->ContinuePendingScan(); Before = Items->getScannedLine()) {
    ++Steps;
    ASSERT_EQ(Items->getScannedLine(), Before + 700);
  }
  EXPECT_GE(Steps, 2);
  EXPECT_FALSE(E->ContinuePendingScan());
  EXPECT_EQ(Items->getScannedLine(), Count);
  EXPECT_EQ(Differences(*E, *W, Count), "");
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getTotalDelta(),
            W->getMarkupDocument()->getTextList()->getTotalDelta());
}

TEST(PendingScan, FoldingReadsTheStatesBelowTheMark) {
  const TyDeferredScan Deferred(100, 5000);
  const String Text = PendingDocument(1500);
  const Ref<TxEditor> E = MakeTestEditor(Text);
  const Ref<TxEditor> W = WholeScan(Text);
  ASSERT_TRUE(E->getScanPending());
  // A block's element far down, its comment's first line (foldable only as
  // a comment), a line inside the comment and the root, whose end is the
  // last line.
  for (const Integer L : {Integer(9903), Integer(9905), Integer(9906), Integer(2)}) {
    SCOPED_TRACE(L);
    EXPECT_EQ(E->getFoldingService()->getLineIsFoldable(L), W->getFoldingService()->getLineIsFoldable(L));
    EXPECT_EQ(E->getFoldingService()->GetFoldEnd(L), W->getFoldingService()->GetFoldEnd(L));
    EXPECT_EQ(Differences(*E, *W, E->getTextItems()->getScannedLine()), "");
  }
  EXPECT_TRUE(W->getFoldingService()->getLineIsFoldable(9903));
  EXPECT_EQ(W->getFoldingService()->GetFoldEnd(2), Integer(E->getTextItems()->getCount()));
}

// Edits before, across and after the mark, some changing every later
// state: lines up to the mark hold current states after each, and the
// finished scan equals a whole scan of the edited text.
TEST(PendingScan, EditsDuringThePendingScanEndLikeAWholeScan) {
  const TyDeferredScan Deferred(100, 1000);
  const Ref<TxEditor> E = MakeTestEditor(PendingDocument(1500));
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  const Ref<IxTextItems> Items = E->getTextItems();
  ASSERT_TRUE(E->getScanPending());
  E->EnsureScanned(500);
  // Lines counted from the mark when Around is set.
  struct TyEdit {
    const char* Name;
    bool Around;
    Integer C1, L1, C2, L2;
    const char16_t* With;
  };
  const TyEdit Edits[] = {
      {"typing in character data below the mark", false, 7, 4, 7, 4, u"xy"},
      {"a comment opened below the mark", false, 1, 24, 1, 24, u"<!--"},
      {"a comment opened beyond the mark", true, 1, 2000, 1, 2000, u"<!--"},
      {"lines inserted beyond the mark", true, 1, 3000, 1, 3000, u"<f>\n<!-- g\n</f>\n"},
      {"lines removed across the mark", true, 1, -10, 1, 20, u""},
      {"a tag left open across the mark", true, 3, -1, 1, 2, u"<g"},
      {"the first comment closed again", false, 1, 25, 1, 25, u"-->"},
      {"the last line", false, 1, -1, 1, -1, u"<z/>"},
  };
  for (const TyEdit& Ed : Edits) {
    SCOPED_TRACE(Ed.Name);
    const Integer Mark = Items->getScannedLine(), Count = static_cast<Integer>(Items->getCount());
    ASSERT_LT(Mark + 3000, Count);
    auto Line = [&](Integer L) { return Ed.Around ? Mark + L : L < 0 ? Count : L; };
    D->setText(D->CreateMarkupPoint(Ed.C1, Line(Ed.L1)), D->CreateMarkupPoint(Ed.C2, Line(Ed.L2)), Ed.With);
    const Ref<TxEditor> W = WholeScan(E->getFullText());
    // An edit of the last line reads every state before it.
    EXPECT_EQ(E->getScanPending(), Line(Ed.L1) != Count);
    EXPECT_EQ(Differences(*E, *W, Items->getScannedLine()), "");
    E->ContinuePendingScan();
    EXPECT_EQ(Differences(*E, *W, Items->getScannedLine()), "");
  }
  while (E->ContinuePendingScan()) {
  }
  const Ref<TxEditor> W = WholeScan(E->getFullText());
  EXPECT_EQ(Differences(*E, *W, Integer(Items->getCount())), "");
  EXPECT_EQ(D->getTextList()->getTotalDelta(), W->getMarkupDocument()->getTextList()->getTotalDelta());
}

// Documents below the size, other colourings and a switch of kind scan
// everything at once; a reader past the end finishes the scan.
TEST(PendingScan, OnlyLargeXMLDocumentsWait) {
  const TyDeferredScan Deferred(100, 5000);
  EXPECT_FALSE(MakeTestEditor(PendingDocument(5))->getScanPending());
  String Plain;
  for (int I = 0; I < 300; ++I) Plain += u"plain line\n";
  EXPECT_FALSE(MakeTestEditorAt(u"file:///t/a.txt", Plain)->getScanPending());
  const Ref<TxEditor> E = MakeTestEditor(PendingDocument(300));
  ASSERT_TRUE(E->getScanPending());
  E->EnsureScanned(std::numeric_limits<Integer>::max());
  EXPECT_FALSE(E->getScanPending());
  EXPECT_EQ(E->getTextItems()->getScannedLine(), E->getTextItems()->getCount());
  EXPECT_EQ(Differences(*E, *WholeScan(E->getFullText()), Integer(E->getTextItems()->getCount())), "");
}

// A large file named on the command line is preloaded: a text that begins
// with a tag comes with every line's states scanned on the preload's thread
// and an XML document opens with nothing pending, exactly as a whole scan
// leaves it; a preload given no fill leaves the scan to the editor, and
// another colouring's document does not take the states for its own. A
// file the document loads itself (File > Open) is scanned by its load in
// the same way once the load's fill is set.
TEST(PendingScan, ALoadedTagFileOpensScanned) {
  const TyDeferredScan Deferred(100, 5000);
  TyTempFolder Dir;
  const String Tagged = u"\n  " + PendingDocument(10000);
  struct TyCase {
    const char* Name;
    bool Preload, Fill, XML;
  };
  const TyCase Cases[] = {
      {"big.xml", true, true, true},  {"big.xml", true, false, true},  {"big.json", true, true, false},
      {"big.xml", false, true, true}, {"big.xml", false, false, true}, {"big.json", false, true, false},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + (C.Preload ? " preloaded" : " loaded") +
                 (C.Fill ? " with the fill" : " without"));
    const auto Path = Dir / C.Name;
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << CharToUTF8Lenient(Tagged);
    const Ref<IyURL> URL = New<CyURL>(UTF8ToCharStrict("file://" + Path.string()));
    // The program's fill: the states computed while the load fills the
    // records.
    if (C.Preload)
      StartTextListPreloads({URL}, C.Fill ? CyXMLParserParallel::StateFill() : nullptr,
                            CyXMLParserParallel::LoadScan());
    else SetMarkupLoadStateFill(C.Fill ? CyXMLParserParallel::StateFill() : nullptr, CyXMLParserParallel::LoadScan());
    const Ref<TxEditor> E = New<TxEditor>();
    String Error;
    const bool Loaded = E->LoadURL(URL, Error, nullptr);
    DiscardTextListPreloads();
    SetMarkupLoadStateFill(nullptr);
    ASSERT_TRUE(Loaded) << CharToUTF8Lenient(Error);
    const Ref<IxTextItems> Items = E->getTextItems();
    const Integer Count = static_cast<Integer>(Items->getCount());
    ASSERT_GT(Count, 100000);
    const bool Scanned = C.Fill && C.XML;
    EXPECT_EQ(E->getScanPending(), C.XML && !Scanned);
    EXPECT_EQ(Items->getScannedLine(), Scanned ? Count : 0);
    if (!C.XML) continue;
    const Ref<TxEditor> W = WholeScan(E->getFullText());
    EXPECT_EQ(Differences(*E, *W, Items->getScannedLine()), "");
    if (Scanned) {
      EXPECT_EQ(E->getMarkupDocument()->getTextList()->getTotalDelta(),
                W->getMarkupDocument()->getTextList()->getTotalDelta());
    }
    // The states stay current through an edit after the take.
    E->getMarkupDocument()->setText(E->getMarkupDocument()->CreateMarkupPoint(1, 40),
                                    E->getMarkupDocument()->CreateMarkupPoint(1, 40), u"<!--");
    E->EnsureScanned(Count);
    const Ref<TxEditor> X = WholeScan(E->getFullText());
    EXPECT_EQ(Differences(*E, *X, Count), "");
    EXPECT_EQ(E->getMarkupDocument()->getTextList()->getTotalDelta(),
              X->getMarkupDocument()->getTextList()->getTotalDelta());
  }
}

}  // namespace
