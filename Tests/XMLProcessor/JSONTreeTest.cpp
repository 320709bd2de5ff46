/*
 * Parses texts into JSON trees and checks their nodes, raw texts, places and greatest depth. Build
 * joins memory, scanner, parser and tree builder; the builder appends the document's value to an
 * artificial root array, and the tests walk down from that first member. TextOf and Span turn a
 * node into strings that are easy to compare.
 */
#include <gtest/gtest.h>

#include "JSONTestSupport.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

namespace {

// A parsed tree with the block its texts point into.
struct TyParsed {
  Ref<IyJSONMemory> Memory;
  Ref<IyJSONArray> Root;
  bool Ok;
  // Needs a root with a member, so a text that fails before its first value cannot be asked for
  // its document.
  Ref<IyJSONValue> Document() { return Root->getMembers(0); }
};

TyParsed Build(StringView Text) {
  TyParsed R;
  R.Memory = New<CyJSONMemory>(Text);
  TyJSONLocation Start{1, nullptr, nullptr};
  R.Root = New<CyJSONArray>(&Start);
  Ref<IyJSONParser> P = New<CyJSONParser>(New<CyJSONScanner>(R.Memory), New<CyJSONTreeBuilder>(R.Root));
  Integer Line, Linepos;
  String Reason;
  // The outcome is kept instead of asserted, since some tests look at the partial tree of a failed
  // parse; place and reason are dropped here.
  R.Ok = P->Parse(Line, Linepos, Reason);
  return R;
}

// Gives the text as written, with quotes and undecoded escapes. A node without a text, such as an
// array, makes the query raise.
String TextOf(const Ref<IyJSONValue>& V) {
  Ref<IyJSONTextValue> T = QueryOrRaise<IyJSONTextValue>(V);
  return String(T->getP(), size_t(T->getCount()));
}

// Head and tail as line:column, the tail being one past the last unit: the name "a" at column 2
// has three units and spans 1:2-1:5.
std::string Span(const Ref<IyJSONValue>& V) {
  auto At = [](PyJSONLocation L) { return std::to_string(L->Line) + ":" + std::to_string(JSONLinepos(*L)); };
  return At(V->getHeadLocation()) + "-" + At(V->getTailLocation());
}

TEST(JSONTreeTest, ContainersScalarsAndTheirLocations) {
  TyParsed T = Build(u"{\"a\": [1, \"x\\u0041\", true],\r\n \"a\":\n\n null, \"f\": false}");
  ASSERT_TRUE(T.Ok);
  EXPECT_EQ(T.Root->getCount(), 1);
  Ref<IyJSONObject> O = QueryOrRaise<IyJSONObject>(T.Document());
  EXPECT_EQ(Span(O), "1:1-4:19");
  ASSERT_EQ(O->getCount(), 3);
  Ref<IyJSONObjectMember> A = O->getMembers(0);
  EXPECT_EQ(TextOf(A->getName()), u"\"a\"");
  EXPECT_EQ(Span(A->getName()), "1:2-1:5");
  Ref<IyJSONArray> Arr = QueryOrRaise<IyJSONArray>(A->getValue());
  EXPECT_EQ(Span(Arr), "1:7-1:27");
  ASSERT_EQ(Arr->getCount(), 3);
  EXPECT_EQ(Arr->getMembers(0)->getNodeType(), jsonNTNumber);
  EXPECT_EQ(TextOf(Arr->getMembers(0)), u"1");
  EXPECT_EQ(TextOf(Arr->getMembers(1)), u"\"x\\u0041\"");
  // Two quotes, the x and the six units of the undecoded escape make nine.
  EXPECT_EQ(QueryOrRaise<IyJSONString>(Arr->getMembers(1))->getCount(), 9);
  EXPECT_EQ(TextOf(Arr->getMembers(2)), u"true");
  // A literal's text is the shared constant, not a slice of the parsed block, which is why
  // addresses are compared.
  EXPECT_EQ(QueryOrRaise<IyJSONTextValue>(Arr->getMembers(2))->getP(), JSONLiteralTrueText.data());
  // The duplicate name stays, its value on another line than its name.
  Ref<IyJSONObjectMember> A2 = O->getMembers(1);
  EXPECT_EQ(TextOf(A2->getName()), u"\"a\"");
  EXPECT_EQ(Span(A2->getName()), "2:2-2:5");
  EXPECT_EQ(Span(A2->getValue()), "4:2-4:6");
  EXPECT_EQ(A2->getValue()->getNodeType(), jsonNTLiteralNull);
  EXPECT_EQ(O->getMembers(2)->getValue()->getNodeType(), jsonNTLiteralFalse);
}

TEST(JSONTreeTest, EmptyArrayAndScalarDocuments) {
  TyParsed T = Build(u"[]");
  EXPECT_EQ(Span(T.Document()), "1:1-1:3");
  EXPECT_EQ(QueryOrRaise<IyJSONArray>(T.Document())->getCount(), 0);
  TyParsed N = Build(u" -0.5e3 ");
  EXPECT_EQ(TextOf(N.Document()), u"-0.5e3");
  // The blanks around the number belong to no node: six units from column 2 give the tail 8.
  EXPECT_EQ(Span(N.Document()), "1:2-1:8");
}

TEST(JSONTreeTest, AFailedParseKeepsWhatWasAppended) {
  TyParsed T = Build(u"[1,");
  EXPECT_FALSE(T.Ok);
  Ref<IyJSONArray> A = QueryOrRaise<IyJSONArray>(T.Document());
  EXPECT_EQ(A->getCount(), 1);
  // The array joined the root before its closing bracket was due, so it is there after the
  // failure; line -1 marks the tail that was never set.
  EXPECT_EQ(A->getTailLocation()->Line, -1);
  // A name whose value never came is not in the object.
  TyParsed O = Build(u"{\"a\":1,\"b\":");
  EXPECT_EQ(QueryOrRaise<IyJSONObject>(O.Document())->getCount(), 1);
}

TEST(JSONTreeTest, FixedStringsAndMembers) {
  Ref<IyJSONString> S = New<CyJSONStringFixed>(u"\"[]\"");
  EXPECT_EQ(S->getCount(), 4);
  // A fixed string comes from no parsed text and has no line, yet its column must still be
  // computable.
  EXPECT_EQ(S->getHeadLocation()->Line, -1);
  EXPECT_EQ(JSONLinepos(*S->getHeadLocation()), 1);
  Ref<IyJSONObjectMember> M = New<CyJSONObjectMember>(S, nullptr);
  // A member may be made before its value is known and get it later through setValue.
  EXPECT_FALSE(M->getValue());
  M->setValue(S);
  EXPECT_TRUE(M->getValue() == S);
}

// The tree nests JSONTreeMaxDepth levels and refuses the next at its
// bracket, arrays and objects alike; 250,000 levels end at the bound, with
// no node made past it.
TEST(JSONTreeTest, DepthIsBoundedAtTheDeepestNestingThatCanBeRead) {
  TyParsed T = Build(NestedArrays(JSONTreeMaxDepth, true));
  ASSERT_TRUE(T.Ok);
  Ref<IyJSONValue> V = T.Document();
  // The document is already level 1, so one step fewer than the bound leads to the innermost
  // array.
  for (size_t I = 1; I < JSONTreeMaxDepth; ++I) V = QueryOrRaise<IyJSONArray>(V)->getMembers(0);
  EXPECT_EQ(JSONLinepos(*V->getHeadLocation()), Integer(JSONTreeMaxDepth));
  EXPECT_EQ(QueryOrRaise<IyJSONArray>(V)->getCount(), 0);
  for (const size_t Depth : {JSONTreeMaxDepth + 1, size_t(250'000)}) {
    for (const bool Objects : {false, true}) {
      String Text;
      for (size_t I = 0; I < Depth; ++I) Text += Objects ? u"{\"a\":" : u"[";
      Text += u"1";
      for (size_t I = 0; I < Depth; ++I) Text += Objects ? u"}" : u"]";
      const Ref<IyJSONMemory> Memory = New<CyJSONMemory>(Text);
      TyJSONLocation Start{1, nullptr, nullptr};
      const Ref<IyJSONArray> Root = New<CyJSONArray>(&Start);
      // Values no error can have, so that the checks below cannot pass on variables the parser
      // left alone.
      Integer Line = -1, Linepos = -1;
      String Reason;
      EXPECT_FALSE(
          New<CyJSONParser>(New<CyJSONScanner>(Memory), New<CyJSONTreeBuilder>(Root))->Parse(Line, Linepos, Reason));
      EXPECT_EQ(Reason, JSONTreeTooDeepMessage);
      EXPECT_EQ(Line, 1);
      // The refused bracket is the one after JSONTreeMaxDepth full levels. A level takes one unit
      // as an array and five as {"a":, so with a bound of 10 the columns would be 11 and 51.
      EXPECT_EQ(Linepos, Integer(JSONTreeMaxDepth * (Objects ? 5 : 1) + 1)) << Depth;
      // The deepest node made is at the bound.
      Ref<IyJSONValue> N = Root->getMembers(0);
      size_t Levels = 1;
      while (true) {
        Ref<IyJSONValue> Next;
        // Goes down through first children. The deepest container is empty, because the value
        // refused inside it was never appended, and that ends the walk.
        if (const auto A = Query<IyJSONArray>(N)) Next = A->getCount() ? A->getMembers(0) : nullptr;
        else if (const auto O = Query<IyJSONObject>(N)) Next = O->getCount() ? O->getMembers(0)->getValue() : nullptr;
        if (!Next) break;
        N = Next;
        ++Levels;
      }
      // Exactly the bound: fewer would mean that an allowed level was lost, more that a node was
      // made before the depth was checked.
      EXPECT_EQ(Levels, JSONTreeMaxDepth);
    }
  }
}

}  // namespace
