// The line colouring and mover the kind switch installs, and recolouring
// after edits checked against a fresh editor's full scan of the same text.
#include <gtest/gtest.h>

#include "Coloring/LineColorings_y.h"
#include "Coloring/Syntax/GrammarLineColoring_y.h"
#include "Coloring/XMLLineColoring_y.h"
#include "Editor/Mover_xT.h"
#include "EditorSupport.h"
#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"

namespace {

enum class TyColoringClass { Text, XML, JSON, DTD, XPath, Grammar };

TyColoringClass ClassOf(const Ref<IyLineColoring>& C) {
  IyLineColoring* P = C.get();
  if (dynamic_cast<CyXMLLineColoring*>(P)) return TyColoringClass::XML;
  if (dynamic_cast<CyJSONLineColoring*>(P)) return TyColoringClass::JSON;
  if (dynamic_cast<CyDTDLineColoring*>(P)) return TyColoringClass::DTD;
  if (dynamic_cast<CyXPathLineColoring*>(P)) return TyColoringClass::XPath;
  if (dynamic_cast<CyGrammarLineColoring*>(P)) return TyColoringClass::Grammar;
  EXPECT_NE(dynamic_cast<CyTextLineColoring*>(P), nullptr);
  return TyColoringClass::Text;
}

TEST(EditorColoring, EachKindGetsItsColouringAndMover) {
  Ref<TxEditor> E = MakeTestEditor(u"");
  EXPECT_EQ(ClassOf(E->getLineColoring()), TyColoringClass::Text);  // before any load
  EXPECT_EQ(E->getXMLParser(), nullptr);
  std::vector<bool> Movers;
  // The factory answers nil: the editor then makes its own plain mover.
  const auto Factory = [&](TxEditor&, bool Binary) -> Ref<IxMover> {
    Movers.push_back(Binary);
    return nullptr;
  };
  E->MoverFactory = Factory;
  struct TyCase {
    const char16_t* URL;
    const char16_t* Text;
    TyColoringClass Class;
  };
  const TyCase Cases[] = {
      {u"file:///t/a.xml", u"<?xml version=\"1.0\"?>\n<a>\n<b/>\n</a>", TyColoringClass::XML},
      {u"file:///t/a.json", u"{\"a\": [1, 2]}", TyColoringClass::JSON},
      {u"file:///t/a.dtd", u"<!ELEMENT a (#PCDATA)>", TyColoringClass::DTD},
      {u"file:///t/a.xpath", u"//a[@b = 1]", TyColoringClass::XPath},
      {u"file:///t/s.css", u"a { color: red }", TyColoringClass::Grammar},
      {u"file:///t/p.PAS", u"begin end.", TyColoringClass::Grammar},
      {u"file:///t/a.txt", u"plain", TyColoringClass::Text},
  };
  for (const TyCase& C : Cases) {
    const String URL(C.URL);
    SCOPED_TRACE(std::string(URL.begin(), URL.end()));
    Movers.clear();
    E = New<TxEditor>();
    E->MoverFactory = Factory;
    ASSERT_TRUE(E->getMarkupDocument()->LoadText__PARALLEL__(New<CyURL>(URL), true, C.Text));
    EXPECT_EQ(ClassOf(E->getLineColoring()), C.Class);
    // XML and DTD lines are read with the scanner.
    EXPECT_EQ(E->getXMLParser() != nullptr, C.Class == TyColoringClass::XML || C.Class == TyColoringClass::DTD);
    EXPECT_EQ(Movers, std::vector<bool>{false});
    EXPECT_NE(E->getMover(), nullptr);
  }
}

// The states, deltas and totals of every line.
struct TyLineStates {
  std::vector<Int64> G, S;
  std::vector<Integer> Delta;
  Integer TotalDelta = 0;
  friend bool operator==(const TyLineStates&, const TyLineStates&) = default;
};

TyLineStates StatesOf(TxEditor& E) {
  const Ref<IxTextListRD> T = E.getMarkupDocument()->getTextList();
  TyLineStates R;
  for (Integer L = 1; L <= T->getCount(); ++L) {
    R.G.push_back(T->getItems(L)->StackG);
    R.S.push_back(T->getItems(L)->StackS);
    R.Delta.push_back(T->getItems(L)->Delta);
  }
  R.TotalDelta = T->getTotalDelta();
  return R;
}

TEST(EditorColoring, RecolouringAnEditMatchesAFullScan) {
  const String Text = u"<?xml version=\"1.0\"?>\n<a>\n<b>x</b>\n<c>\n<d/>\n</c>\n<e/>\n</a>";
  Ref<TxEditor> E = MakeTestEditor(Text);
  ASSERT_EQ(E->getFiletypeID(), idXML);
  std::vector<std::pair<Integer, Integer>> Raised;
  E->OnTextCG = [&](TxEditor*, Integer A, Integer B) { Raised.emplace_back(A, B); };
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  struct TyEdit {
    Integer C1, L1, C2, L2;
    const char16_t* With;
    Integer LMin, LMax;  // the changed lines after the edit
    Integer ActualLMax;  // -1: the last line
  };
  const TyEdit Edits[] = {
      // Inside character data: the state after line 3 is unchanged.
      {5, 3, 5, 3, u"yz", 3, 3, 3},
      // A comment opens on line 4: every later line changes.
      {1, 4, 1, 4, u"<!--", 4, 4, -1},
      // It closes on line 6 again: every later line changes back.
      {1, 6, 1, 6, u"-->", 6, 6, -1},
      // Two lines become three.
      {1, 5, 5, 5, u"<f>\n</f>", 5, 6, 6},
  };
  for (const TyEdit& Ed : Edits) {
    SCOPED_TRACE(Ed.LMin);
    // The edit's text event recolours the changed lines and on.
    Raised.clear();
    D->setText(D->CreateMarkupPoint(Ed.C1, Ed.L1), D->CreateMarkupPoint(Ed.C2, Ed.L2), Ed.With);
    const Integer Last = static_cast<Integer>(D->getTextList()->getCount());
    EXPECT_EQ(Raised,
              (std::vector<std::pair<Integer, Integer>>{{Ed.LMin, Ed.ActualLMax == -1 ? Last : Ed.ActualLMax}}));
    Ref<TxEditor> Fresh = MakeTestEditor(E->getFullText());
    EXPECT_EQ(StatesOf(*E), StatesOf(*Fresh));
  }
  // While the highlighter update is held nothing is rescanned.
  E->BeginBlockUpdate(BlockUpdates({TxEditorBlockUpdate::BlockUpdateXMLHighlighter}), u"");
  Integer A = -5, B = -5;
  E->UpdateNonVisualHighlighter(1, 1, A, B);
  EXPECT_EQ(A, -5);
  E->EndBlockUpdate(BlockUpdates({TxEditorBlockUpdate::BlockUpdateXMLHighlighter}));
}

// The XML front's path from line 2 to the tail and from the head to the
// last line, as "line:char name" entries.
std::string FrontPaths(TxEditor& E) {
  const Ref<IyXMLFront> F = New<CyXMLFront>(New<TxXMLParser>());
  const Ref<IxTextItems> Items = E.getTextItems();
  const Integer Last = static_cast<Integer>(Items->getCount());
  Ref<IyFastIntegerList> Chars, Lines;
  Ref<IyFastBooleanList> Missings, Values;
  Ref<IyFastStringList> Names;
  Ref<IyFastIntegerList> Types;
  std::string R;
  auto Add = [&] {
    for (Integer I = 0; Chars && I < Chars->getCount(); ++I)
      R += std::to_string(Lines->getValues(I)) + ":" + std::to_string(Chars->getValues(I)) + " " +
           CharToUTF8Lenient(Names->getValues(I)) + ";";
    R += "|";
  };
  F->GetPathCursorToTail(-1, false, Items, 1, 2, -1, Chars, Lines, Missings, Names, Types, Values);
  Add();
  F->GetPathHeadToCursor_FASTER_(-1, false, Items, 1, Last, -1, Chars, Lines, Names, Types, Values);
  Add();
  return R;
}

// An edit whose recolouring stops at an unchanged start state leaves the
// lines after it scanned: the mark is back where it was before the edit,
// moved by the change of the line count; the states and the front's paths
// (over the nesting sums) equal those of a fresh editor's full scan.
TEST(EditorColoring, TheScannedMarkComesBackAfterAnEdit) {
  String Text = u"<r>\n";
  for (int I = 0; I < 1200; ++I) Text += u"<e>x</e>\n";
  Text += u"</r>";
  Ref<TxEditor> E = MakeTestEditor(Text);
  const Ref<IxMarkupDocument> D = E->getMarkupDocument();
  const Ref<IxTextItems> Items = E->getTextItems();
  Items->ScanStatesUpTo(static_cast<Integer>(Items->getCount()), E->getXMLParser());
  FrontPaths(*E);  // the nesting sums of every block taken
  struct TyEdit {
    const char* Name;
    Integer C1, L1, C2, L2;
    const char16_t* With;
    bool Resumed;
  };
  const TyEdit Edits[] = {
      {"a start tag left open", 1, 300, 9, 300, u"<e>", true},
      {"two lines inserted", 1, 400, 1, 400, u"<f>\n</f>\n", true},
      {"three lines removed", 1, 500, 1, 503, u"", true},
      {"the open tag closed again", 4, 300, 4, 300, u"</e>", true},
      {"a comment opened", 1, 700, 1, 700, u"<!--", false},
  };
  for (const TyEdit& Ed : Edits) {
    SCOPED_TRACE(Ed.Name);
    D->setText(D->CreateMarkupPoint(Ed.C1, Ed.L1), D->CreateMarkupPoint(Ed.C2, Ed.L2), Ed.With);
    const Integer Count = static_cast<Integer>(Items->getCount());
    if (Ed.Resumed) {
      EXPECT_EQ(Items->getScannedLine(), Count);
    }
    Ref<TxEditor> Fresh = MakeTestEditor(E->getFullText());
    EXPECT_EQ(FrontPaths(*E), FrontPaths(*Fresh));
    EXPECT_EQ(StatesOf(*E), StatesOf(*Fresh));
  }
}

}  // namespace
