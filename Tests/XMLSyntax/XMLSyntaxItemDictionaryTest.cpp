#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"
#include "XMLSyntax/XMLSyntaxNode_y.h"

namespace {

Ref<IXMLDOMNode> Named(StringView Name) {
  auto E = New<CyXMLSyntaxElement>(u"element");
  E->SetAttribute(u"name", Name);
  return E;
}

TEST(XMLSyntaxItemAttributeDictionary, SortsByCodeUnitsAndKeepsNodesBesideTheirKeys) {
  CyXMLSyntaxItemAttributeDictionary D;
  Integer Where = -1;
  EXPECT_FALSE(D.Find(u"x", Where));
  EXPECT_EQ(Where, 0);
  const Ref<IXMLDOMNode> C = Named(u"c"), B = Named(u"b"), A = Named(u"a"), Upper = Named(u"Z");
  D.Insert(u"c", C);
  D.Insert(u"b", B);
  D.Insert(u"a", A);
  D.Insert(u"Z", Upper);  // upper case sorts before every lower-case letter
  ASSERT_EQ(D.getCount(), 4);
  EXPECT_GE(D.getCapacity(), 4);
  const Ref<IXMLDOMNode> Expected[] = {Upper, A, B, C};
  const StringView Keys[] = {u"Z", u"a", u"b", u"c"};
  for (Integer I = 0; I < 4; ++I) {
    EXPECT_EQ(D.getName(I), Keys[I]);
    EXPECT_TRUE(D.getXMLDOMNode(I) == Expected[I]);
  }
  // A key between stored keys: its insertion point; a present key: its index.
  EXPECT_FALSE(D.Find(u"ab", Where));
  EXPECT_EQ(Where, 2);
  EXPECT_TRUE(D.Find(u"b", Where));
  EXPECT_EQ(Where, 2);
  // An equal key is kept too, next to its twin.
  D.Insert(u"b", Named(u"b"));
  EXPECT_EQ(D.getCount(), 5);
  EXPECT_EQ(D.getName(2), u"b");
  EXPECT_EQ(D.getName(3), u"b");
  EXPECT_THROW(D.getXMLDOMNode(5), EAssertionFailed);
}

TEST(XMLDOMNodeClubByName, KeepsTheFirstNodeOfEachName) {
  CyXMLDOMNodeClubByName Club;
  const Ref<IXMLDOMNode> First = Named(u"a"), Second = Named(u"a"), Other = Named(u"b");
  Club.Add(First);
  Club.Add(Second);
  EXPECT_EQ(Club.getCount(), 1);
  EXPECT_TRUE(Club.getIsMember(Second));
  EXPECT_FALSE(Club.getIsMember(Other));
  // A list adds in list order, skipping names already present.
  auto Parent = New<CyXMLSyntaxElement>(u"elements");
  for (const StringView Name : {u"c", u"a", u"b", u"c"}) Parent->appendChild(Named(Name));
  Club.Add(Parent->Get_childNodes());
  ASSERT_EQ(Club.getCount(), 3);
  EXPECT_TRUE(Club.getItems(0) == First);
  EXPECT_EQ(XMLSyntaxNodeName(Club.getItems(1)), u"c");
  EXPECT_EQ(XMLSyntaxNodeName(Club.getItems(2)), u"b");
  // A node without a name counts as named by the empty text.
  Club.Add(Ref<IXMLDOMNode>(New<CyXMLSyntaxElement>(u"any")));
  EXPECT_TRUE(Club.getIsMember(Ref<IXMLDOMNode>(New<CyXMLSyntaxElement>(u"x"))));
}

TEST(XMLSyntaxLock, SerialisesLoadsAcrossThreads) {
  std::atomic<int> Inside{0}, Overlaps{0};
  std::vector<std::thread> Threads;
  for (int T = 0; T < 4; ++T)
    Threads.emplace_back([&] {
      for (int I = 0; I < 200; ++I) {
        TyXMLSyntaxLoadLock Lock;
        if (Inside.fetch_add(1) != 0) ++Overlaps;
        std::this_thread::yield();
        Inside.fetch_sub(1);
      }
    });
  for (auto& T : Threads) T.join();
  EXPECT_EQ(Overlaps.load(), 0);
  // Given back also when the load fails.
  try {
    TyXMLSyntaxLoadLock Lock;
    throw QuillException(u"load failed");
  } catch (const QuillException&) {
    // The failure is the case: the lock must be given back all the same.
  }
  std::thread([] { TyXMLSyntaxLoadLock Lock; }).join();
}

}  // namespace
