// The caret's node address and XPath steps counted by the block walk
// (GetXMLUAAddressLevels) against the line-by-line walk of the axis with
// every sibling kind, on generated documents of thousands of lines (many
// whole blocks of nesting sums), at many carets, and again after edits
// that change the lines of blocks the first walks counted.
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UATestSupport.h"
#include "XMLFront/XMLUAEditor_y.h"
#include "XMLFront/XMLUAEditorHelper_y.h"

namespace {

// A small fixed-seed generator, so that every run sees the same documents.
struct TyRandom {
  uint32_t State;
  Integer Next(Integer Below) {
    State = State * 1664525u + 1013904223u;
    return static_cast<Integer>((State >> 8) % static_cast<uint32_t>(Below));
  }
};

// One line of content at the root's level: elements, empty elements,
// comments, instructions, CDATA, text and references, some of them two on
// a line.
std::string FlatLine(TyRandom& R, Integer K) {
  const std::string N = std::to_string(K);
  switch (R.Next(9)) {
    case 0:
      return "<!-- note " + N + " -->";
    case 1:
      return "<?step " + N + "?>";
    case 2:
      return "plain text " + N + " &amp; more";
    case 3:
      return "<![CDATA[raw <" + N + ">]]>";
    case 4:
      return "<e n='" + N + "'/><f>x</f>";
    case 5:
      return "  <r i=\"" + N + "\"><b>x</b> tail</r>";
    default:
      return "<r i=\"" + N + "\">t" + N + "</r>";
  }
}

std::string FlatDocument(Integer Lines) {
  TyRandom R{7};
  std::string T = "<?xml version=\"1.0\"?>\n<?xml-model href=\"m.rng\"?>\n<!-- head -->\n<root>\n";
  for (Integer K = 0; K < Lines; ++K) T += FlatLine(R, K) + "\n";
  return T + "</root>\n<!-- tail -->\n";
}

// Records over several lines, nested up to five deep, with start tags,
// comments and CDATA that span lines.
std::string NestedDocument(Integer Lines, bool Broken) {
  TyRandom R{11};
  std::string T = "<?xml version=\"1.0\"?>\n<a:doc xmlns:a=\"u\">\n";
  std::vector<std::string> Open;
  for (Integer K = 0; static_cast<Integer>(std::count(T.begin(), T.end(), '\n')) < Lines; ++K) {
    const std::string N = std::to_string(K);
    const Integer C = R.Next(12);
    if (C < 4 && Open.size() < 5) {
      const std::string Name = C == 0 ? "a:sec" : C == 1 ? "item" : "p";
      T += C == 3 ? "<" + Name + "\n    k=\"" + N + "\"\n  >" : "<" + Name + " k='" + N + "'>";
      Open.push_back(Name);
      if (R.Next(2) == 0) T += "\n";
    } else if (C < 7 && !Open.empty()) {
      T += "</" + Open.back() + ">\n";
      Open.pop_back();
    } else if (C == 7) {
      T += "<!-- spans\n two " + N + " lines -->";
    } else if (C == 8) {
      T += "<![CDATA[one\ntwo " + N + "]]>\n";
    } else if (C == 9 && Broken) {
      T += "</stray>\n";
    } else if (C == 10) {
      T += "text " + N + "\n";
    } else {
      T += "<leaf n='" + N + "'/>";
      if (R.Next(3) == 0) T += "\n";
    }
  }
  if (!Broken)
    while (!Open.empty()) {
      T += "</" + Open.back() + ">\n";
      Open.pop_back();
    }
  return T + "</a:doc>\n";
}

// The levels of the line-by-line walk, in the block walk's form: the
// addressed nodes of each level and its first node as "type name".
std::vector<std::string> LineWalk(const TyUADocument& D, Integer Column, Integer Line) {
  Ref<IyXMLUAAxis> Axis;
  New<CyXMLUAEditorHelper>(lcAllLevelsAllSiblings, D.TextItems, true, true, true, true, true, true, D.XMLParser)
      ->GetAxisPrecedingElementsWithCurrent_FASTER_(Column, Line, Axis);
  std::vector<std::string> R;
  for (Integer K = 0; K < Axis->getCount(); ++K) {
    const Ref<IyXMLUAAxisLevel> Level = Axis->getItems(K);
    Integer Addressed = 0;
    for (Integer J = 0; J < Level->getCount(); ++J) {
      const TxXMLType T = Level->getItems(J)->getType_();
      if (T != xmlTypeTEXT && T != xmlTypeCDATA && T != xmlTypeREF_ENTITY) ++Addressed;
    }
    std::string S = std::to_string(Addressed);
    if (Level->getCount() > 0)
      S += " " + std::to_string(Level->getItems(0)->getType_()) + " " + A(Level->getItems(0)->getQName());
    R.push_back(S);
  }
  return R;
}

std::vector<std::string> BlockWalk(const TyUADocument& D, Integer Column, Integer Line) {
  std::vector<TyXMLUAAddressLevel> Levels;
  GetXMLUAAddressLevels(D.TextItems, D.XMLParser, Column, Line, Levels);
  std::vector<std::string> R;
  for (const TyXMLUAAddressLevel& L : Levels) {
    std::string S = std::to_string(L.Addressed);
    if (L.First) S += " " + std::to_string(L.First->getType_()) + " " + A(L.First->getQName());
    R.push_back(S);
  }
  return R;
}

std::string Joined(const std::vector<std::string>& Levels) {
  std::string R;
  for (const std::string& S : Levels) R += (R.empty() ? "" : ",") + S;
  return R;
}

// Compares both walks at carets spread over the document: every Step-th
// line and the lines around each block's end, each at its first column,
// inside and at its end (and one beyond). Answers the carets compared.
Integer CompareAt(const TyUADocument& D, Integer Step, const std::string& Label) {
  const Integer Count = static_cast<Integer>(D.TextItems->getCount());
  constexpr Integer BL = static_cast<Integer>(TxTextItems::NestingBlockLines);
  std::vector<Integer> Lines = {1, 2, Count - 1, Count};
  for (Integer L = Step; L <= Count; L += Step) Lines.push_back(L);
  for (Integer L = BL; L <= Count; L += BL)
    for (Integer L2 : {L - 1, L, L + 1}) Lines.push_back(L2);
  Integer Compared = 0;
  for (const Integer L : Lines) {
    if (L < 1 || L > Count) continue;
    const Integer Width = D.TextItems->getItems(L)->TextUTF16.Count;
    for (const Integer C : {1, Width / 2 + 1, Width + 1, Width + 5}) {
      const std::vector<std::string> Want = LineWalk(D, C, L);
      EXPECT_EQ(Joined(BlockWalk(D, C, L)), Joined(Want)) << Label << " at " << L << ":" << C;
      ++Compared;
    }
  }
  return Compared;
}

TyUADocument Load(const std::string& Text) { return LoadUADocument(U(Text.c_str())); }

}  // namespace

TEST(AddressWalk, BlockWalkAgreesWithTheLineWalkOnGeneratedDocuments) {
  const struct {
    const char* Label;
    std::string Text;
  } Documents[] = {
      {"flat", FlatDocument(3000)},
      {"nested", NestedDocument(3000, false)},
      {"broken", NestedDocument(2500, true)},
      {"flat without an end", FlatDocument(1400).substr(0, FlatDocument(1400).size() - 22)},
  };
  for (const auto& Doc : Documents) {
    const TyUADocument D = Load(Doc.Text);
    ASSERT_GT(D.TextItems->getCount(), 4 * TxTextItems::NestingBlockLines) << Doc.Label;
    EXPECT_GT(CompareAt(D, 97, Doc.Label), 100) << Doc.Label;
  }
}

TEST(AddressWalk, TheFrontsAddressAndXPathComeFromTheBlockWalk) {
  // The caret in the last element of 3000 lines at the root's level: every
  // line above holds siblings.
  const TyUADocument D = Load(FlatDocument(3000));
  Integer Line = static_cast<Integer>(D.TextItems->getCount()) - 2;
  while (D.TextItems->getItems(Line)->TextUTF16.getAsView().substr(0, 2) != u"<r") --Line;
  const Ref<IyXMLUAFront> F = New<CyXMLUAEditorFront>(D.XMLParser, D.TextItems, 3, Line);
  Ref<IyXMLAddress> Address;
  F->GetXMLAddressWithoutText(Address);
  const std::vector<std::string> Want = LineWalk(D, 3, Line);
  ASSERT_EQ(Address->getAddress()->getCount(), static_cast<Integer>(Want.size()));
  for (size_t K = 0; K < Want.size(); ++K)
    EXPECT_EQ(std::to_string(Address->getAddress()->getValues(static_cast<Integer>(K))),
              Want[K].substr(0, Want[K].find(' ')));
  String XPath;
  F->GetXPath(nullptr, u"", XPath);
  EXPECT_EQ(A(XPath), "/root/r");
}

TEST(AddressWalk, EditsInCountedBlocksAreCountedAgain) {
  const TyUADocument D = Load(FlatDocument(3000));
  const Ref<IxTextList> Doc = D.Document;
  const auto End = [&] { return static_cast<Integer>(D.TextItems->getCount()) - 2; };
  // Fills the kept walks of every block.
  EXPECT_EQ(Joined(BlockWalk(D, 1, End())), Joined(LineWalk(D, 1, End())));
  const struct {
    const char* What;
    std::function<void()> Edit;
  } Edits[] = {
      // The same line count: a line of block 3 holds two more siblings.
      {"replace",
       [&] {
         Doc->Remove(800);
         Doc->InsertBefore(800, u"<x/><y/><!-- c --><z>t</z>");
       }},
      // One line more: every block after it holds other lines.
      {"insert", [&] { Doc->InsertBefore(300, u"<w/>"); }},
      // A start tag that swallows the rest of its block's lines as content.
      {"open",
       [&] {
         Doc->Remove(1000);
         Doc->InsertBefore(1000, u"<deep>");
         Doc->Remove(1100);
         Doc->InsertBefore(1100, u"</deep>");
       }},
      {"remove", [&] { Doc->Remove(520, 7); }},
  };
  for (const auto& E : Edits) {
    E.Edit();
    EXPECT_EQ(Joined(BlockWalk(D, 1, End())), Joined(LineWalk(D, 1, End()))) << E.What;
    EXPECT_GT(CompareAt(D, 331, E.What), 50) << E.What;
  }
}

TEST(AddressWalk, BlocksCountedAheadOnAnotherThreadServeTheWalk) {
  const TyUADocument D = Load(FlatDocument(3000));
  const auto End = [&] { return static_cast<Integer>(D.TextItems->getCount()) - 2; };
  constexpr Int64 BL = TxTextItems::NestingBlockLines;
  // On a thread of its own with a parser of its own, two blocks a slice,
  // each slice going on where the last one stopped.
  const auto CountAhead = [&] {
    Integer Slices = 0;
    std::thread([&] {
      const Ref<IxXMLParser> Parser = New<TxXMLParser>();
      for (Int64 Next = 0; Next >= 0; ++Slices) Next = CountXMLUAAddressBlocks(D.TextItems, Parser, End(), Next, 2);
    }).join();
    return Slices;
  };
  EXPECT_GE(CountAhead(), (End() - 1) / BL / 2);
  EXPECT_EQ(CountXMLUAAddressBlocks(D.TextItems, D.XMLParser, End(), 0, 2), -1) << "every block is counted once";
  EXPECT_EQ(Joined(BlockWalk(D, 1, End())), Joined(LineWalk(D, 1, End())));
  // A line more near the top moves every block after it: once scanned
  // again, they are counted again, and the walk agrees.
  D.Document->InsertBefore(300, u"<w/><v/>");
  D.TextItems->ScanStatesUpTo(End(), D.XMLParser);
  EXPECT_GE(CountAhead(), (End() - 300) / BL / 2);
  EXPECT_EQ(Joined(BlockWalk(D, 1, End())), Joined(LineWalk(D, 1, End())));
  EXPECT_GT(CompareAt(D, 331, "counted ahead"), 50);
}
