// The position automaton over content models.
#include <gtest/gtest.h>

#include "SyntaxTestSupport.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLModel_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

using TyXMLModelNode = Ref<IXMLDOMNode>;

// Wraps a fragment of particles in the complexType/model/complex skeleton and keeps the document,
// so that a test can query models by XPath or by particle name and compare plain strings.
struct TyModel {
  Ref<IXMLDOMDocument2> Doc;
  explicit TyModel(StringView Complex) {
    Doc = LoadSyntaxDocument(String(u"<complexType><attributes/><model><complex>") + String(Complex) +
                             u"</complex><simple/></model></complexType>");
    EXPECT_TRUE(Doc);
  }
  // Takes the first match only. A miss is reported with the path, but the expectation does not
  // stop the test, so a null node is still returned.
  TyXMLModelNode Node(StringView XPath) {
    const TyXMLModelNode N = Doc->selectSingleNode(XPath);
    EXPECT_TRUE(N) << CharToUTF8Lenient(XPath);
    return N;
  }
  // The names of the set, "|"-joined.
  static std::string Names(const Ref<IyXMLDOMNodeClubByName>& Pos) {
    // Names are joined in the index order of the set, so an expected string such as "b|c" checks
    // order as well as membership. An empty set gives "".
    std::string Out;
    for (Integer I = 0; I < Pos->getCount(); ++I)
      Out += (I ? "|" : "") + CharToUTF8Lenient(XMLSyntaxNodeName(Pos->getItems(I)));
    return Out;
  }
  // Starts from an empty set that FirstPos fills in. By default it asks the outermost model node,
  // so the walk also goes through the "complex" wrapper.
  std::string First(StringView XPath = u"//model") {
    const Ref<IyXMLDOMNodeClubByName> Pos = New<CyXMLDOMNodeClubByName>();
    CreateXMLModel(Node(XPath))->FirstPos(Pos);
    return Names(Pos);
  }
  // What may follow the leaf named Name.
  std::string Follow(StringView Name) {
    // Matches any element kind by its name attribute, which is how wildcards and elementRef are
    // found too. With duplicate names, the first in document order is the leaf.
    const TyXMLModelNode Leaf = Node(String(u"//*[@name='") + String(Name) + u"']");
    const Ref<IyXMLDOMNodeClubByName> Pos = New<CyXMLDOMNodeClubByName>();
    // The question goes to the model of the leaf's parent, with the leaf passed as the child just
    // matched. What follows beyond that parent is found by climbing further up.
    CreateXMLModel(Leaf->Get_parentNode())->FollowPos(CreateXMLModel(Leaf), Pos);
    return Names(Pos);
  }
  bool Nullable(StringView XPath) { return CreateXMLModel(Node(XPath))->getIsNullable(); }
};

TEST(XMLModel, SequenceWalk) {
  TyModel M(
      u"<sequence><element name='a'/><optional><element name='b'/></optional>"
      u"<repetition min='1' max='1'><element name='c'/></repetition><element name='d'/></sequence>");
  EXPECT_EQ(M.First(), "a");
  // The optional b may be skipped, so c can follow a directly. The walk ends at c, whose
  // repetition needs at least one occurrence, so d is not reached.
  EXPECT_EQ(M.Follow(u"a"), "b|c");
  EXPECT_EQ(M.Follow(u"b"), "c");
  // A repetition offers its child again whatever its maximum.
  EXPECT_EQ(M.Follow(u"c"), "c|d");
  // As the last child, d sends the walk up through the wrappers, which add nothing and raise no
  // error.
  EXPECT_EQ(M.Follow(u"d"), "");
  const Ref<IyXMLSyntaxModel> Sequence = CreateXMLModel(M.Node(u"//sequence"));
  EXPECT_EQ(Sequence->getCount(), 4);
  // Child models are indexed from zero, so 3 is the last of the four, and the last child has no
  // next sibling.
  EXPECT_EQ(XMLSyntaxNodeName(Sequence->getXMLModels(3)->getXMLDOMNode()), u"d");
  EXPECT_FALSE(Sequence->getXMLModels(3)->getNext());
}

// What comes first in a sequence runs on past every child that can match
// nothing, and stops at the first that cannot.
TEST(XMLModel, FirstPositionsPassOverChildrenThatMatchNothing) {
  // Each fragment is paired with its expected first names. The two repetition cases differ only in
  // min: 0 lets the walk run on to c, 1 stops it at b.
  const std::pair<StringView, std::string> Cases[] = {
      {u"<sequence><optional><element name='b'/></optional><element name='c'/></sequence>", "b|c"},
      {u"<sequence><optional><element name='b'/></optional><optional><element name='c'/></optional>"
       u"<element name='d'/><element name='e'/></sequence>",
       "b|c|d"},
      {u"<sequence><repetition min='0' max='1'><element name='b'/></repetition><element name='c'/></sequence>", "b|c"},
      {u"<sequence><repetition min='1' max='1'><element name='b'/></repetition><element name='c'/></sequence>", "b"},
      {u"<sequence><element name='b'/><optional><element name='c'/></optional></sequence>", "b"},
  };
  for (const auto& [Complex, First] : Cases) {
    TyModel M(Complex);
    EXPECT_EQ(M.First(), First) << CharToUTF8Lenient(String(Complex));
  }
}

TEST(XMLModel, ChoiceInterleaveNestingAndWildcards) {
  // Mixes a duplicate name, a wildcard, an elementRef and an empty sequence nested in a choice,
  // all inside one outer sequence.
  TyModel M(
      u"<sequence><choice><element name='x'/><element name='x'/><any name=' 1'/></choice>"
      u"<interleave><element name='p'/><elementRef name='q'/></interleave>"
      u"<repetition min='0' max='-1'><choice><element name='r'/><sequence/></choice></repetition>"
      u"<element name='z'/></sequence>");
  EXPECT_EQ(M.First(), "x| 1");
  // The first of two declarations of one name wins.
  EXPECT_EQ(M.First(u"//choice"), "x| 1");
  EXPECT_EQ(M.Node(u"//choice/element[1]"), M.Node(u"//choice/element[1]"));
  // The interleave offers both children at once, and since neither can be skipped the walk stops
  // before the repetition.
  EXPECT_EQ(M.Follow(u" 1"), "p|q");
  // After a child of an interleave every child may come again, then what
  // follows the interleave.
  EXPECT_EQ(M.Follow(u"p"), "p|q|r|z");
  // From r the walk climbs through the choice to the repetition, which offers r again, then on to
  // z. The empty sequence beside r adds no name.
  EXPECT_EQ(M.Follow(u"r"), "r|z");
}

TEST(XMLModel, Nullability) {
  // The three repetitions are siblings, so the XPath indexes 1 to 3 below pick them in this order.
  // The third has no min and is expected to count as required, like min 1.
  TyModel M(
      u"<sequence><sequence/><interleave/><choice/><repetition min='0' max='1'><element name='a'/>"
      u"</repetition><repetition min='1' max='1'><element name='b'/></repetition><optional/>"
      u"<repetition max='1'><element name='c'/></repetition></sequence>");
  // With no children, a sequence or interleave matches nothing successfully, while a choice has no
  // branch to take and so is not nullable. That one choice also makes the outer sequence, and
  // "complex" around it, not nullable.
  struct {
    StringView XPath;
    bool Nullable;
  } const Cases[] = {
      {u"//sequence/sequence", true}, {u"//interleave", true},
      {u"//choice", false},           {u"//repetition[1]", true},
      {u"//repetition[2]", false},    {u"//optional", true},
      {u"//repetition[3]", false},    {u"//element[@name='a']", false},
      {u"//complex", false},          {u"/complexType/model/complex/sequence", false},
  };
  for (const auto& C : Cases) EXPECT_EQ(M.Nullable(C.XPath), C.Nullable) << CharToUTF8Lenient(C.XPath);
  // The empty choice stops the sequence before a and b.
  EXPECT_EQ(M.First(u"/complexType/model/complex/sequence"), "");
  TyModel Empty(u"");
  EXPECT_EQ(Empty.First(), "");
  // A null node gives a null model instead of an exception.
  EXPECT_FALSE(CreateXMLModel(nullptr));
}

TEST(XMLModel, DamagedModelsRaiseCatchableErrors) {
  TyModel M(u"<sequence><element name='a'/><bogus name='b'/></sequence>");
  EXPECT_THROW(M.First(u"//bogus"), CyXMLSyntaxInvalidException);
  // The leaf a is sound itself; the error comes from stepping to its next sibling, the unknown
  // element.
  EXPECT_THROW(M.Follow(u"a"), CyXMLSyntaxInvalidException);
  // A particle outside "complex" climbs to a node of no model kind.
  const Ref<IXMLDOMDocument2> Doc = LoadSyntaxDocument(
      u"<complexType><sequence><element name='a'/></sequence>"
      u"</complexType>");
  const TyXMLModelNode Leaf = Doc->selectSingleNode(u"//element");
  // Since a is the last child of its sequence, looking for what follows has to leave the sequence,
  // and the parent there is complexType.
  EXPECT_THROW(CreateXMLModel(Leaf->Get_parentNode())->FollowPos(CreateXMLModel(Leaf), New<CyXMLDOMNodeClubByName>()),
               CyXMLSyntaxInvalidException);
}

}  // namespace
