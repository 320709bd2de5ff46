// The token iterators walk the same tokens as a full scan of the text, in
// both directions, across empty lines and tokens over several lines.
#include <algorithm>
#include <string>
#include <vector>

#include "UATestSupport.h"
#include "XMLFront/XMLParserIterator_y.h"

namespace {

// "line:linepos0-linepos1 GROUP SYMBOL" of each token.
std::string Token(const Ref<IyXMLParserIteratorItem>& I) {
  return std::to_string(I->getLine()) + ":" + std::to_string(I->getLinepos0()) + "-" +
         std::to_string(I->getLinepos1()) + " " + std::to_string(I->getParserGroup0()) + " " +
         std::to_string(I->getParserSymbol0());
}

// Every token of the text by a scan from the first line, the scanner
// carried from line to line (no stored states read).
std::vector<std::string> FullScan(const Ref<IxTextItems>& Items) {
  std::vector<std::string> R;
  Ref<IxXMLParser> P = New<TxXMLParser>();
  NativeUInt G = XMLParserStartStackG, S = XMLParserStartStackS;
  for (Integer L = 1; L <= Items->getCount(); ++L) {
    const PxItem Item = Items->getItems(L);
    const Char* Text = Item->TextUTF16.P ? Item->TextUTF16.P : u"";
    P->First(Text, L == Items->getCount(), G, S);
    for (; !P->getIsDone(); P->Next())
      R.push_back(Token(New<CyXMLParserIteratorItem>(L, P->getOffset0(), P->getOffset1(), false, false, false,
                                                     P->getGroup0(), P->getSymbol0())));
    Integer D, Min, Max;
    P->ScanUntilEOL(Text, L == Items->getCount(), D, Min, Max, G, S);
  }
  return R;
}

std::vector<std::string> Forward(const Ref<IyXMLParserNextIterator>& It) {
  std::vector<std::string> R;
  for (; !It->getIsDone(); It->Next()) R.push_back(Token(It->getItem()));
  return R;
}

std::vector<std::string> Backward(const Ref<IyXMLParserPrevIterator>& It) {
  std::vector<std::string> R;
  for (; !It->getIsDone(); It->Prev()) R.insert(R.begin(), Token(It->getItem()));
  return R;
}

// Empty lines, a comment, an attribute value and a CDATA section over
// several lines, and a text that ends inside a start tag.
const char* const Texts[] = {
    "<?xml version=\"1.0\"?>\n\n\n<r a=\"x\ny\">\n<!-- one\n\ntwo -->\n<![CDATA[\n]]>t&amp;\n</r>",
    "<r>\n  <a b='1'\n\n     c=\"2\">text\nmore</a>\n\n<b",
    "",
    "\n\n\n",
};

TEST(XMLParserIterator, BothDirectionsWalkTheTokensOfAFullScan) {
  for (const char* Text : Texts) {
    SCOPED_TRACE(Text);
    // A fresh load without states: the iterators bring them up.
    Ref<IxTextList> L = New<TxTextList>();
    String NL;
    L->LoadFromText__PARALLEL__(U(Text), NL);
    const Ref<IxTextItems> Items = L->getTextItems();
    const std::vector<std::string> Expected = FullScan(Items);
    EXPECT_EQ(Forward(New<CyXMLParserNextIterator>(Items)), Expected);
    EXPECT_EQ(Backward(New<CyXMLParserPrevIterator>(Items)), Expected);
  }
}

TEST(XMLParserIterator, PositionedStarts) {
  const TyFrontDoc D = LoadFrontDoc(U("<r>\n\n\n<a>x</a>\n\n"));
  const Ref<IxTextItems>& I = D.Items;
  auto FirstNext = [&](Integer Line, Integer P, TyXMLParserIteratorNextCompare C) {
    auto It = New<CyXMLParserNextIterator>(I, Line, P, C);
    return It->getIsDone() ? std::string("done") : Token(It->getItem()).substr(0, Token(It->getItem()).find(' '));
  };
  auto FirstPrev = [&](Integer Line, Integer P, TyXMLParserIteratorPrevCompare C) {
    auto It = New<CyXMLParserPrevIterator>(I, Line, P, C);
    return It->getIsDone() ? std::string("done") : Token(It->getItem()).substr(0, Token(It->getItem()).find(' '));
  };
  // Line 4 "<a>x</a>".
  std::vector<Ref<IyXMLParserNextIteratorItem>> Line4;
  for (auto It = New<CyXMLParserNextIterator>(I, 4, 1, cmp_NEXT_First);
       !It->getIsDone() && It->getItem()->getLine() == 4; It->Next())
    Line4.push_back(It->getItem());
  ASSERT_GE(Line4.size(), 3u);
  auto Pos = [](const Ref<IyXMLParserNextIteratorItem>& T) { return Token(T).substr(0, Token(T).find(' ')); };
  EXPECT_EQ(Line4.front()->getLinepos0(), 1);
  EXPECT_EQ(FirstNext(4, 100, cmp_NEXT_First), Pos(Line4.front())) << "past every end: token 0";
  EXPECT_EQ(FirstNext(4, 100, cmp_NEXT_FirstAfter), "done") << "no later line has tokens";
  EXPECT_EQ(FirstNext(1, 100, cmp_NEXT_FirstAfter), Pos(Line4.front())) << "empty lines 2 and 3 passed over";
  EXPECT_EQ(FirstPrev(3, 1, cmp_PREV_Last_NOT_YET_TESTED_).substr(0, 2), "1:") << "an empty line goes back";
  // A column selects the last token starting there and the first ending
  // there (zero-length tokens share columns with their neighbours).
  for (size_t K = 0; K < Line4.size(); ++K) {
    const auto& T = Line4[K];
    if (K + 1 == Line4.size() || Line4[K + 1]->getLinepos0() != T->getLinepos0()) {
      EXPECT_EQ(FirstPrev(4, T->getLinepos0(), cmp_PREV_Last_NOT_YET_TESTED_), Pos(T)) << "a token's start";
    }
    if (K == 0 || Line4[K - 1]->getLinepos1() != T->getLinepos1()) {
      EXPECT_EQ(FirstNext(4, T->getLinepos1(), cmp_NEXT_First), Pos(T)) << "a token's end";
    }
    if (T->getLinepos1() - T->getLinepos0() > 1) {
      EXPECT_EQ(FirstPrev(4, T->getLinepos0() + 1, cmp_PREV_Last_NOT_YET_TESTED_), Pos(T)) << "inside a token";
    }
  }

  // Backwards from an empty line 1, and from line 1 past its start.
  const TyFrontDoc E = LoadFrontDoc(U("\n<r/>"));
  EXPECT_TRUE(New<CyXMLParserPrevIterator>(E.Items, 1, 1, cmp_PREV_Last_NOT_YET_TESTED_)->getIsDone());
  auto It = New<CyXMLParserPrevIterator>(E.Items, 2, 1, cmp_PREV_Last_NOT_YET_TESTED_);
  ASSERT_FALSE(It->getIsDone());
  It->Prev();
  EXPECT_TRUE(It->getIsDone());
  It->Prev();
  EXPECT_TRUE(It->getIsDone()) << "done stays done";
}

TEST(XMLParserIterator, ItemsAsTextAndChecks) {
  const TyFrontDoc D = LoadFrontDoc(U("<a b='x"));
  std::vector<String> Symbols;
  for (auto It = New<CyXMLParserNextIterator>(D.Items); !It->getIsDone(); It->Next())
    Symbols.push_back(It->getItem()->getParserSymbol0AsString());
  EXPECT_NE(std::find(Symbols.begin(), Symbols.end(), String(u"STRING1_V_CLOSE? ")), Symbols.end());
  EXPECT_THROW(New<CyXMLParserNextIterator>(D.Items, 2, 1, cmp_NEXT_First), EAssertionFailed);
  EXPECT_THROW(New<CyXMLParserPrevIterator>(D.Items, 1, 0, cmp_PREV_LastBefore_NOT_YET_TESTED_), EAssertionFailed);
}

}  // namespace
