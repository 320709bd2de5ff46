#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "JSONTestSupport.h"
#include "Support/BytesTestStream.h"
#include "System/Utf_y.h"
#include "XML/InMemoryInputStream_y.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"
#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"
#include "XMLProcessor/MemoryWithZero_y.h"

namespace {

Ref<IXMLDOMDocument2> BuildDOM(StringView JSON) { return New<CyJSONXMLDOMDocumentBuilder>()->Build(JSON); }

Integer DataType(const Ref<IXMLDOMNode>& N) { return std::get<Integer>(N->Get_dataType()); }

// The tree below a node as text: elements as name#code[key](children),
// text nodes as 'value'#code.
std::string Show(const Ref<IXMLDOMNode>& N) {
  if (N->Get_nodeType() == NODE_TEXT)
    return "'" + CharToUTF8Lenient(DOMVariantToStr(N->Get_nodeValue())) + "'#" + std::to_string(DataType(N));
  std::string S = CharToUTF8Lenient(N->Get_nodeName()) + "#" + std::to_string(DataType(N));
  Ref<IXMLDOMNamedNodeMap> A = N->Get_attributes();
  if (A->Get_length() == 1) {
    Ref<IXMLDOMNode> Key = A->Get_item(0);
    S += "[" + CharToUTF8Lenient(Key->Get_nodeName()) + "=" + CharToUTF8Lenient(DOMVariantToStr(Key->Get_nodeValue())) +
         "#" + std::to_string(DataType(Key->Get_firstChild())) + "]";
  }
  Ref<IXMLDOMNodeList> C = N->Get_childNodes();
  if (C->Get_length() > 0) {
    S += "(";
    for (Integer I = 0; I < C->Get_length(); ++I) S += (I ? " " : "") + Show(C->Get_item(I));
    S += ")";
  }
  return S;
}

std::string ShowDocument(StringView JSON) {
  Ref<IXMLDOMDocument2> D = BuildDOM(JSON);
  EXPECT_EQ(D->Get_parseError()->Get_errorCode(), 0);
  return Show(D->Get_documentElement());
}

TEST(JSONXMLDOMTest, ValuesBecomeElementsAndTexts) {
  EXPECT_EQ(ShowDocument(u"42"), "#2('42'#2)");
  EXPECT_EQ(ShowDocument(u"{\"a\":[1,2]}"), "{}#3(a#4[key=[]#0](#2('1'#2) #2('2'#2)))");
  EXPECT_EQ(ShowDocument(u"[true,null,false,\"s\\n\",{}]"),
            "[]#0((Literal True)#1('true'#1) (Literal Null)#1('null'#1) (Literal False)#1('false'#1) "
            "#4('s\\n'#4) {}#3)");
  EXPECT_EQ(ShowDocument(u"{\"o\":{\"t\":true,\"n\":-1e3,\"s\":\"x\"}}"),
            "{}#3(o#4[key={}#3](t#4('true'#1) n#4('-1e3'#2) s#4('x'#4)))");
  // An empty string member has no child; an empty string element has a
  // child with an empty value, which shows as an element.
  EXPECT_EQ(ShowDocument(u"{\"e\":\"\"}"), "{}#3(e#4)");
  EXPECT_EQ(ShowDocument(u"[\"\"]"), "[]#0(#4(#4))");
  // Escapes stay as written, in names and values.
  EXPECT_EQ(ShowDocument(u"{\"a\\u0041\":\"\\\"\"}"), "{}#3(a\\u0041#4('\\\"'#4))");
}

TEST(JSONXMLDOMTest, DocumentWithoutElementForMalformedText) {
  for (StringView JSON : {u"", u"[1,"}) {
    Ref<IXMLDOMDocument2> D = BuildDOM(JSON);
    Ref<IXMLDOMParseError> E = D->Get_parseError();
    EXPECT_EQ(E->Get_errorCode(), 1);
    EXPECT_EQ(E->Get_line(), 1);
    EXPECT_EQ(E->Get_linepos(), Integer(JSON.size()) + 1);
    EXPECT_EQ(E->Get_reason(),
              u"Expected value (array, object, number, string, true, false or null), found end-of-input.");
    EXPECT_FALSE(D->Get_documentElement());
    EXPECT_FALSE(D->Get_firstChild());
    EXPECT_EQ(D->Get_childNodes()->Get_length(), 0);
  }
  Ref<IXMLDOMParseError> Ok = BuildDOM(u"1")->Get_parseError();
  EXPECT_EQ(Ok->Get_line(), -1);
  EXPECT_EQ(Ok->Get_linepos(), -1);
  EXPECT_EQ(Ok->Get_reason(), u"");
}

std::string Where(const Ref<IXMLDOMNode>& N) {
  Ref<IXMLDOMNodeExtra> X = QueryOrRaise<IXMLDOMNodeExtra>(N);
  return std::to_string(X->Get_headLine()) + ":" + std::to_string(X->Get_headLinepos()) + "-" +
         std::to_string(X->Get_tailLine()) + ":" + std::to_string(X->Get_tailLinepos());
}

TEST(JSONXMLDOMTest, LocationsOfElements) {
  Ref<IXMLDOMDocument2> D = BuildDOM(u"{\n  \"a\": 1,\n  \"b\": [true,\n \"x\"]\n}");
  Ref<IXMLDOMNode> Root = D->Get_documentElement();
  EXPECT_EQ(Where(Root), "1:1-5:2");
  Ref<IXMLDOMNode> A = Root->Get_firstChild();
  EXPECT_EQ(Where(A), "2:3-2:9");  // from the name's quote to after the value
  EXPECT_EQ(A->Get_firstChild()->Get_nodeType(), NODE_TEXT);
  Ref<IXMLDOMNode> B = A->Get_nextSibling();
  EXPECT_EQ(Where(B), "3:3-4:6");
  EXPECT_EQ(Where(B->Get_firstChild()->Get_nextSibling()), "4:2-4:5");
  EXPECT_FALSE(B->Get_nextSibling());
  // The root record: line 1, and no tail.
  EXPECT_TRUE(D->Get_childNodes()->Get_item(0));
}

TEST(JSONXMLDOMTest, SelectFindsThePathOfAPosition) {
  Ref<IXMLDOMDocument2Extra> D =
      QueryOrRaise<IXMLDOMDocument2Extra>(BuildDOM(u"{\"a\": 1,\n \"b\": [10, {\"c\": \"xyz\"}]}"));
  auto Path = [&](Integer Line, Integer Linepos) {
    Ref<IyFastIntegerList> L = D->select(Line, Linepos);
    std::string S;
    for (Integer I = 0; I < L->getCount(); ++I) S += (I ? ", " : "") + std::to_string(L->getValues(I));
    return S;
  };
  EXPECT_EQ(Path(1, 1), "1");
  EXPECT_EQ(Path(1, 3), "1, 1, 1");         // in the name of a, down to its text
  EXPECT_EQ(Path(2, 8), "1, 2, 1, 1");      // in 10
  EXPECT_EQ(Path(2, 18), "1, 2, 2, 1, 1");  // in "xyz"
  EXPECT_EQ(Path(2, 4), "1, 2");            // in the name of b
  EXPECT_EQ(Path(9, 1), "1");
  // A line without tokens and a column past the end of its line fall
  // between the tokens around them.
  D = QueryOrRaise<IXMLDOMDocument2Extra>(BuildDOM(u"[1,\n\n 2]"));
  EXPECT_EQ(Path(1, 2), "1, 1, 1");
  EXPECT_EQ(Path(1, 50), "1");
  EXPECT_EQ(Path(2, 1), "1");
  EXPECT_EQ(Path(3, 2), "1, 2, 1");
  EXPECT_EQ(Path(3, 0), "1");
}

TEST(JSONXMLDOMTest, NodesOfOneRecordAreTheSameNodeAndOutliveTheDocument) {
  Ref<IXMLDOMNode> A1, A2, Key, KeyText;
  {
    Ref<IXMLDOMDocument2> D = BuildDOM(u"{\"a\":[1]}");
    A1 = D->Get_documentElement()->Get_firstChild();
    A2 = D->Get_documentElement()->Get_childNodes()->Get_item(0);
    Key = A1->Get_attributes()->Get_item(0);
    KeyText = Key->Get_firstChild();
  }
  Ref<IyXMLDOM> H = QueryOrRaise<IXMLDOMNodeExtra>(A1)->Get_xmldom();
  EXPECT_TRUE(H == GetXMLDOMForJSON());
  EXPECT_FALSE(A1 == A2);
  EXPECT_TRUE(H->AreSame(A1, A2));
  EXPECT_FALSE(H->AreSame(A1, Key));
  EXPECT_FALSE(H->AreSame(Key, KeyText));
  EXPECT_TRUE(H->AreSame(Key, A2->Get_attributes()->Get_item(0)));
  EXPECT_EQ(A1->Get_nodeName(), u"a");
  EXPECT_EQ(H->GetNodeValue(A1), u"");
  EXPECT_EQ(H->GetNodeValue(KeyText), u"[]");
  EXPECT_FALSE(KeyText->Get_nextSibling());
  EXPECT_EQ(A1->Get_attributes()->Get_item(1), nullptr);
  EXPECT_EQ(A1->Get_childNodes()->Get_item(5), nullptr);
}

TEST(JSONXMLDOMTest, UnofferedMembersRaiseCatchably) {
  Ref<IXMLDOMDocument2> D = BuildDOM(u"{\"a\":[1]}");
  Ref<IXMLDOMNode> A = D->Get_documentElement()->Get_firstChild();
  EXPECT_THROW(A->Get_ownerDocument(), EDOMNotImplemented);
  EXPECT_THROW(A->Set_dataType(u"string"), EDOMNotImplemented);
  EXPECT_THROW(A->Get_parentNode(), EDOMNotImplemented);
  EXPECT_THROW(A->Get_attributes()->Get_item(0)->Get_firstChild()->Get_nodeName(), EDOMNotImplemented);
  EXPECT_THROW(D->_Set_documentElement(nullptr), EDOMNotImplemented);
  EXPECT_THROW(D->loadXML(u"<a/>"), EDOMNotImplemented);
  EXPECT_EQ(A->Get_prefix(), u"");
  EXPECT_EQ(D->Get_nodeType(), NODE_DOCUMENT);
}

TEST(JSONXMLDOMTest, DeepDocumentsAndInputData) {
  // The deepest nesting the tree takes is built; 300,000 levels are
  // refused at the bound, with the reason as the document's parse error.
  Ref<IXMLDOMDocument2> D = BuildDOM(NestedArrays(JSONTreeMaxDepth, true));
  Ref<IXMLDOMNode> N = D->Get_documentElement();
  for (size_t I = 1; I < JSONTreeMaxDepth; ++I) N = N->Get_firstChild();
  EXPECT_EQ(QueryOrRaise<IXMLDOMNodeExtra>(N)->Get_headLinepos(), Integer(JSONTreeMaxDepth));
  D = BuildDOM(NestedArrays(300000, true));
  EXPECT_EQ(D->Get_parseError()->Get_reason(), JSONTreeTooDeepMessage);
  D = nullptr;
  const AnsiString Bytes = "\xEF\xBB\xBF{\"\xC3\xA4\": 1}";
  auto Input = New<CyXMLInputDataFromRewindableInputStream>(
      New<CyFiletype>(New<CyURL>(u"file:///a.json"), true, idJSON, true, UTF8Encoding()),
      New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size())));
  EXPECT_EQ(Show(New<CyJSONXMLDOMDocumentBuilder>()->Build(Input)->Get_documentElement()), "{}#3(\xC3\xA4#4('1'#2))");
}

TEST(JSONXMLDOMTest, RecordsAreFilledDepthFirstAsSlicesOfTheText) {
  Ref<IXMLDOMDocument2> D = BuildDOM(u"[[1],{\"k\":\"\",\"m\":\"v\"}]");
  auto* Doc = dynamic_cast<CyJSONXMLDOMDocument2*>(D.get());
  TyJSONNodeStore& L = Doc->getNodes();
  // root, [], [], 1 with its text, {}, k (no text), m with its text: one
  // record a scalar.
  EXPECT_EQ(L.getCount(), 7u);
  EXPECT_EQ(L.FirstChild(0), 1u);
  EXPECT_EQ(L.FirstChild(1), 2u);
  EXPECT_EQ(L.FirstChild(2), 3u);
  EXPECT_EQ(Doc->ValueOf(3), u"1");
  EXPECT_EQ(L.FirstChild(3), 0u);
  EXPECT_EQ(L.NextSibling(2), 4u);
  EXPECT_EQ(L.FirstChild(4), 5u);
  EXPECT_EQ(Doc->NameOf(5), u"k");
  EXPECT_FALSE(Doc->HasValue(5));
  EXPECT_EQ(Doc->NameOf(6), u"m");
  EXPECT_EQ(Doc->ValueOf(6), u"v");
  // A scalar's next sibling is the record after it, a container's the one
  // after its subtree; last children have none.
  EXPECT_EQ(L.NextSibling(5), 6u);
  for (uint32_t Last : {0u, 3u, 4u, 6u}) EXPECT_EQ(L.NextSibling(Last), 0u) << Last;
  // Records of a document past one block of the store keep their links.
  String Many = u"[";
  for (int I = 0; I < 40000; ++I) Many += I ? u",\"x\"" : u"\"x\"";
  Ref<IXMLDOMDocument2> Big = BuildDOM(Many + u"]");
  EXPECT_EQ(dynamic_cast<CyJSONXMLDOMDocument2*>(Big.get())->getNodes().getCount(), 2u + 40000u);
  Ref<IXMLDOMNodeList> Items = Big->Get_documentElement()->Get_childNodes();
  EXPECT_EQ(Items->Get_length(), 40000);
  EXPECT_EQ(Where(Items->Get_item(39999)), "1:159998-1:160001");
  // Containers whose subtrees cross from one block into the next.
  String Nested = u"[";
  for (int I = 0; I < 30000; ++I) Nested += I ? u",{\"a\":[1]}" : u"{\"a\":[1]}";
  Ref<IXMLDOMDocument2> Deep = BuildDOM(Nested + u"]");
  EXPECT_EQ(dynamic_cast<CyJSONXMLDOMDocument2*>(Deep.get())->getNodes().getCount(), 2u + 3u * 30000u);
  Items = Deep->Get_documentElement()->Get_childNodes();
  ASSERT_EQ(Items->Get_length(), 30000);
  EXPECT_EQ(Show(Items->Get_item(29999)), "{}#3(a#4[key=[]#0](#2('1'#2)))");
  EXPECT_EQ(Where(Items->Get_item(29999)), "1:299992-1:300001");
  EXPECT_FALSE(Items->Get_item(29999)->Get_nextSibling());
}

// Short values that repeat share one slice of the pool; a value whose
// cache slot a later one took is copied again, and every value reads back
// as written.
TEST(JSONXMLDOMTest, RepeatedShortValuesShareTheirSlice) {
  Ref<IXMLDOMDocument2> D = BuildDOM(u"[\"b\",\"c\",\"b\",12,12,\"\",{\"k\":\"b\"}]");
  auto* Doc = dynamic_cast<CyJSONXMLDOMDocument2*>(D.get());
  TyJSONNodeStore& N = Doc->getNodes();
  // Record 1 is the array, 2 to 7 its scalars, 8 the object, 9 its member.
  EXPECT_EQ(N.TextOf(2), N.TextOf(4));
  EXPECT_NE(N.TextOf(2), N.TextOf(3));
  EXPECT_EQ(N.TextOf(5), N.TextOf(6));
  EXPECT_EQ(N.ValueText(9), N.TextOf(2));
  EXPECT_EQ(Show(D->Get_documentElement()),
            "[]#0(#4('b'#4) #4('c'#4) #4('b'#4) #2('12'#2) #2('12'#2) #4(#4) {}#3(k#4('b'#4)))");
  // Different values twice over: more than the cache has slots (their
  // texts fill several of the pool's blocks), and few enough that both
  // rounds lie in one block. Every value reads back; in the small case
  // most of the second round shares the first's slices.
  for (const int Count : {70000, 3000}) {
    SCOPED_TRACE(Count);
    String Many = u"[";
    for (int Round = 0; Round < 2; ++Round)
      for (int I = 0; I < Count; ++I)
        Many += String(Round || I ? u"," : u"") + u"\"v" + UTF8ToCharStrict(std::to_string(I)) + u"\"";
    Ref<IXMLDOMDocument2> Big = BuildDOM(Many + u"]");
    auto* BigDoc = dynamic_cast<CyJSONXMLDOMDocument2*>(Big.get());
    int Wrong = 0, Shared = 0;
    for (uint32_t R = 2; R < 2 + 2 * uint32_t(Count); ++R) {
      if (BigDoc->ValueOf(R) != u"v" + UTF8ToCharStrict(std::to_string((R - 2) % Count))) ++Wrong;
      if (R >= 2 + uint32_t(Count) && BigDoc->getNodes().TextOf(R) == BigDoc->getNodes().TextOf(R - Count)) ++Shared;
    }
    EXPECT_EQ(Wrong, 0);
    if (Count == 3000) {
      EXPECT_GT(Shared, 2500);
    }
  }
}

TEST(JSONXMLDOMTest, InputDataIsReadInPiecesAndKeepsOnlyTheShownTexts) {
  // About 3 MiB of UTF-8 (several pieces of the decoder): non-ASCII names
  // and values, one outside the Basic Multilingual Plane, so that bytes,
  // units and pieces all differ.
  std::string Bytes = "{\"rows\": [\n";
  for (int I = 0; Bytes.size() < 3u * 1024 * 1024; ++I)
    Bytes += std::string(I ? ",\n" : "") + "  {\"n\u00e4me\": \"\xC3\xA9t\xC3\xA9 " + std::to_string(I) +
             "\", \"\xE6\x9D\xB1\": [" + std::to_string(I) + ", true, \"\xF0\x9F\x98\x80\"], \"e\": \"\"}";
  Bytes += "\n]}\n";
  auto Input = New<CyXMLInputDataFromRewindableInputStream>(
      New<CyFiletype>(New<CyURL>(u"file:///p.json"), true, idJSON, false, UTF8Encoding()),
      New<CyMemoryInputStream>(Bytes.data(), Int64(Bytes.size())));
  Ref<IXMLDOMDocument2> Pieces = New<CyJSONXMLDOMDocumentBuilder>()->Build(Input);
  const String Text = UTF8ToCharStrict(Bytes);
  Ref<IXMLDOMDocument2> Whole = BuildDOM(Text);
  // The same tree, texts and places as the text built in one block.
  Ref<IXMLDOMNodeList> P = Pieces->Get_documentElement()->Get_firstChild()->Get_childNodes();
  Ref<IXMLDOMNodeList> W = Whole->Get_documentElement()->Get_firstChild()->Get_childNodes();
  ASSERT_EQ(P->Get_length(), W->Get_length());
  for (Integer I : {Integer(0), P->Get_length() / 2, P->Get_length() - 1}) {
    EXPECT_EQ(Show(P->Get_item(I)), Show(W->Get_item(I)));
    for (Ref<IXMLDOMNode> A = P->Get_item(I)->Get_firstChild(), B = W->Get_item(I)->Get_firstChild(); A || B;
         A = A->Get_nextSibling(), B = B->Get_nextSibling()) {
      ASSERT_TRUE(A && B);
      EXPECT_EQ(Where(A), Where(B));
    }
  }
  const Integer Last = Integer(std::count(Text.begin(), Text.end(), u'\n')) - 1;
  auto Path = [](const Ref<IXMLDOMDocument2>& D, Integer Line, Integer Linepos) {
    Ref<IyFastIntegerList> L = QueryOrRaise<IXMLDOMDocument2Extra>(D)->select(Line, Linepos);
    std::vector<Integer> V;
    for (Integer I = 0; I < L->getCount(); ++I) V.push_back(L->getValues(I));
    return V;
  };
  for (Integer Linepos : {1, 5, 20, 40}) EXPECT_EQ(Path(Pieces, Last, Linepos), Path(Whole, Last, Linepos));
  // One copy of each name and literal; the values once per occurrence: the
  // pool is well under the text.
  auto* Doc = dynamic_cast<CyJSONXMLDOMDocument2*>(Pieces.get());
  TyJSONNodeStore& N = Doc->getNodes();
  // Records 4 and 11: the first member of the first two rows.
  EXPECT_EQ(Doc->NameOf(11), u"n\u00e4me");
  EXPECT_EQ(N.TextOf(4), N.TextOf(11));
  EXPECT_EQ(Doc->ValueOf(14), u"true");
  EXPECT_EQ(N.TextOf(7), N.TextOf(14));
  EXPECT_LT(Doc->getTexts().getCount(), Text.size() / 2);
}

TEST(JSONXMLDOMTest, AFailureToReadALaterPiecePassesOut) {
  std::string Bytes = "[\n";
  while (Bytes.size() < 3u * 1024 * 1024) Bytes += "  \"some text\",\n";
  Bytes += "  0\n]\n";
  auto Input = New<CyXMLInputDataFromRewindableInputStream>(
      New<CyFiletype>(New<CyURL>(u"file:///f.json"), true, idJSON, false, UTF8Encoding()),
      // Fails as a disk that went away would, after two pieces.
      New<TyBytesTestStream>(Bytes, [](size_t At) {
        if (At >= 2u * 1024 * 1024) throw QuillException(u"The disk went away.");
      }));
  try {
    New<CyJSONXMLDOMDocumentBuilder>()->Build(Input);
    ADD_FAILURE() << "the build did not raise";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The disk went away.");
  }
}

TEST(JSONXMLDOMTest, TextPoolGivesBackEveryUTF16Text) {
  TyJSONTextPool Pool;
  EXPECT_TRUE(Pool.IsEmptyAt(0));
  // ASCII, two and three bytes, a pair, lone surrogates of both halves
  // (at the end too) and a pair's halves the wrong way round.
  const String Texts[] = {u"",
                          u"key",
                          u"\u00e9\u07ff\u0800\uffff",
                          u"\U0001F600\U0010FFFF",
                          String(u"a") + Char(0xD800) + u"b" + Char(0xDC00),
                          String(1, Char(0xDBFF)),
                          String(1, Char(0xDFFF)) + Char(0xD800)};
  std::vector<uint32_t> At;
  for (const String& T : Texts) At.push_back(Pool.Add(T.data(), T.size()));
  Pool.ShrinkToFit();
  for (size_t I = 0; I < At.size(); ++I) {
    EXPECT_EQ(Pool.StringAt(At[I]), Texts[I]) << I;
    EXPECT_EQ(Pool.IsEmptyAt(At[I]), Texts[I].empty()) << I;
  }
}

// Texts over several blocks (one longer than a block): each reads back,
// in any order and from two threads at once, the closed blocks held
// deflated. A text of the open block is compared, one of a closed block
// is not.
TEST(JSONXMLDOMTest, TextPoolReadsBackEveryTextOfItsDeflatedBlocks) {
  String Long;
  for (int I = 0; Long.size() < 3 * TyJSONTextPool::BlockBytes / 2; ++I)
    Long += UTF8ToCharStrict(std::to_string(I)) + u" \u00e9t\u00e9 \U0001F600 ";
  const String Texts[] = {u"key",
                          u"\u00e9\u07ff\u0800\uffff",
                          u"\U0001F600\U0010FFFF",
                          String(u"a") + Char(0xD800) + u"b" + Char(0xDC00),
                          String(1, Char(0xDFFF)) + Char(0xD800),
                          Long};
  TyJSONTextPool Pool;
  std::vector<std::pair<uint32_t, size_t>> At;
  for (int Round = 0; Pool.getCount() < 6 * TyJSONTextPool::BlockBytes; ++Round)
    for (size_t I = 0; I < std::size(Texts); ++I) {
      const String T = UTF8ToCharStrict(std::to_string(Round)) + Texts[I];
      At.emplace_back(Pool.Add(T.data(), T.size()), I);
    }
  Pool.ShrinkToFit();
  EXPECT_EQ(Pool.Add(nullptr, 0), 0u);
  EXPECT_LT(Pool.getHeldCount(), Pool.getCount() / 2);
  const auto Expected = [&](size_t K) {
    return UTF8ToCharStrict(std::to_string(K / std::size(Texts))) + Texts[At[K].second];
  };
  std::atomic<int> Wrong{0};
  const auto Read = [&](bool Backwards) {
    for (size_t N = 0; N < At.size(); ++N) {
      const size_t K = Backwards ? At.size() - 1 - N : N;
      if (Pool.StringAt(At[K].first) != Expected(K) || Pool.IsEmptyAt(At[K].first)) ++Wrong;
    }
  };
  std::thread Other(Read, true);
  Read(false);
  Other.join();
  EXPECT_EQ(Wrong.load(), 0);
  const String First = Expected(0), Last = u"last";
  EXPECT_FALSE(Pool.Holds(At[0].first, First.data(), First.size()));
  const uint32_t LastAt = Pool.Add(Last.data(), Last.size());
  EXPECT_TRUE(Pool.Holds(LastAt, Last.data(), Last.size()));
  EXPECT_FALSE(Pool.Holds(LastAt, First.data(), First.size()));
  EXPECT_EQ(Pool.StringAt(LastAt), Last);
}

TEST(JSONXMLDOMTest, MemoryWithZeroGrowsInZeroedBlocks) {
  auto M = New<CyMemoryWithZero>();
  EXPECT_EQ(M->getSize(), 1);
  EXPECT_EQ(M->AllocateBytesWithZero(4), 4);
  EXPECT_EQ(M->getSize(), 7);
  static_cast<char*>(M->getP())[3] = 'x';
  EXPECT_EQ(M->AllocateBlockWithZero(2, 3, 4), 5);
  EXPECT_EQ(M->getCount(), 20);
  EXPECT_EQ(M->getSize(), 31);
  const char* P = static_cast<const char*>(M->getP());
  EXPECT_EQ(P[3], 'x');
  EXPECT_EQ(std::string(P + 7, 24), std::string(24, '\0'));
  M->AllocateBytesWithZero(2);
  EXPECT_EQ(M->getSize(), 3);
  EXPECT_EQ(static_cast<const char*>(M->getP())[2], 0);
}

}  // namespace

// The store's slices and places read back from closed and open blocks: the
// first and last records of blocks, containers whose tails came after their
// blocks closed, the last partial block, the record at or before a place,
// and two threads reading through the one cache at once.
TEST(JSONXMLDOMTest, NodeStoreReadsBackPlacesAcrossItsBlocks) {
  constexpr uint32_t B = TyJSONNodeStore::PlaceBlockSize, Count = 3 * B + 100;
  TyJSONNodeStore S;
  // Heads three apart; a scalar's tail a few past its head. Record 1 spans
  // the whole document, record B - 6 crosses into the next block.
  auto Head = [](uint32_t I) { return 3 * I + 1; };
  auto Tail = [&](uint32_t I) { return I == 1 ? Head(Count) : I == B - 6 ? Head(B + 20) : Head(I) + I % 3; };
  for (uint32_t I = 0; I < Count; ++I) {
    ASSERT_EQ(S.Add(), I);
    S.SetKind(I, I == 1 || I == B - 6 ? jsonNKArray : jsonNKUnnamed, jsonNKNone, 2);
    S.SetTextAndHead(I, 7 * I, Head(I));
    if (I != 1 && I != B - 6) S.SetTail(I, Tail(I));
    if (I == B + 20) S.SetTail(B - 6, Tail(B - 6));
  }
  S.SetTail(1, Tail(1));
  S.Finish();
  auto Check = [&](uint32_t I) {
    return S.TextOf(I) == 7 * I && S.HeadOf(I) == Head(I) && S.TailOf(I) == Tail(I) && S.LastAtOrBefore(Head(I)) == I &&
           S.LastAtOrBefore(Head(I) + 2) == I && S.LastAtOrBefore(Head(I) - 1) == I - 1;
  };
  for (uint32_t I : {1u, B - 6, B - 1, B, 2 * B - 1, 2 * B, 3 * B - 1, 3 * B, Count - 1}) EXPECT_TRUE(Check(I)) << I;
  EXPECT_EQ(S.LastAtOrBefore(0), 0u);
  EXPECT_EQ(S.LastAtOrBefore(UINT32_MAX), Count - 1);
  // Forward and backward at once, so that each thread's blocks push the
  // other's out of the cache.
  std::atomic<int> Wrong = 0;
  std::thread Back([&] {
    for (uint32_t I = Count - 1; I > 0; --I) Wrong += !Check(I);
  });
  for (uint32_t I = 1; I < Count; ++I) Wrong += !Check(I);
  Back.join();
  EXPECT_EQ(Wrong, 0);
}

// The path to a position deep in a document whose records fill several
// blocks: the walk finds the child whose subtree holds the position, and
// a place between two children selects neither.
TEST(JSONXMLDOMTest, SelectFindsPathsAcrossBlocks) {
  String Nested = u"[";
  for (int I = 0; I < 30000; ++I) Nested += I ? u",{\"a\":[1]}" : u"{\"a\":[1]}";
  Ref<IXMLDOMDocument2Extra> D = QueryOrRaise<IXMLDOMDocument2Extra>(BuildDOM(Nested + u"]"));
  auto Path = [&](Integer Linepos) {
    Ref<IyFastIntegerList> L = D->select(1, Linepos);
    std::string S;
    for (Integer I = 0; I < L->getCount(); ++I) S += (I ? ", " : "") + std::to_string(L->getValues(I));
    return S;
  };
  // The last item lies at 299992-300001: "{", the name, "[", the 1.
  EXPECT_EQ(Path(299992), "1, 30000");
  EXPECT_EQ(Path(299994), "1, 30000, 1");
  EXPECT_EQ(Path(299998), "1, 30000, 1, 1, 1");
  // The first item of a later block and the one before it.
  EXPECT_EQ(Path(1 + 10 * 4000 + 7), "1, 4001, 1, 1, 1");
  EXPECT_EQ(Path(10 * 4000 + 1), "1, 4000");
  EXPECT_EQ(Path(300002), "1");
}

// The links of a store whose containers lie anywhere in the words of bits
// that count them and across its blocks: all containers, none, only at
// the edges of words and blocks, and a scattered mix. Every record's end
// of subtree and next sibling reads back, a last record's kind may change
// before the next is added, and every record has an identity of its own.
TEST(JSONXMLDOMTest, NodeStoreKeepsLinksOfItsContainers) {
  constexpr uint32_t B = TyJSONNodeStore::BlockSize, Count = 2 * B + 300;
  const std::pair<const char*, bool (*)(uint32_t)> Patterns[] = {
      {"all", [](uint32_t) { return true; }},
      {"none", [](uint32_t) { return false; }},
      {"word edges", [](uint32_t I) { return I % 64 == 0 || I % 64 == 63 || I % B == B - 1; }},
      {"scattered", [](uint32_t I) { return (I * 2654435761u) >> 29 < 3; }},
  };
  for (const auto& [Name, IsContainer] : Patterns) {
    SCOPED_TRACE(Name);
    TyJSONNodeStore S;
    // A container's subtree ends a few records on; every record but the
    // last has a next sibling.
    auto End = [](uint32_t I) { return I + 1 + I % 5; };
    for (uint32_t I = 0; I < Count; ++I) {
      ASSERT_EQ(S.Add(), I);
      if (I % 7 == 0) {
        S.SetKind(I, IsContainer(I) ? jsonNKUnnamed : jsonNKArray, jsonNKNone, 2);
        S.SetKind(I, IsContainer(I) ? jsonNKArray : jsonNKObject, jsonNKNone, 0);
      }
      S.SetKind(I, IsContainer(I) ? jsonNKArray : jsonNKUnnamed, jsonNKNone, 2);
      if (IsContainer(I)) S.SetLink(I, End(I));
      if (I + 1 < Count) S.NoteNextSibling(I);
    }
    S.Finish();
    int Wrong = 0;
    for (uint32_t I = 0; I < Count; ++I) {
      const uint32_t Want = IsContainer(I) ? End(I) : I + 1;
      Wrong += S.SubtreeEnd(I) != Want || S.NextSibling(I) != (I + 1 < Count ? Want : 0) ||
               S.IsContainer(I) != IsContainer(I);
    }
    EXPECT_EQ(Wrong, 0);
    std::vector<const char*> Ids;
    for (uint32_t I = 0; I < Count; ++I) Ids.push_back(S.IdentityOf(I));
    std::sort(Ids.begin(), Ids.end());
    EXPECT_TRUE(std::adjacent_find(Ids.begin(), Ids.end(), [](const char* A, const char* Z) { return Z - A < 4; }) ==
                Ids.end());
  }
}

namespace {

// A JSON value for the generated documents: an array or object with its
// items (an object's with names), or a scalar as written. An item is a
// struct of its own, declared ahead: a pair of a name and the value would
// need the value complete where it is declared.
struct TyGenItem;
struct TyGenValue {
  enum TyKind { Array, Object, String, Number, True, False, Null } Kind;
  std::string Text;  // a string's content or a number
  std::vector<TyGenItem> Items;
};
struct TyGenItem {
  TyGenItem(std::string Name, TyGenValue Value) : first(std::move(Name)), second(std::move(Value)) {}
  std::string first;  // the name in an object, empty in an array
  TyGenValue second;
};

// Writes a value as JSON text (tokens apart by blanks and line feeds) and
// answers how the outline's walk should show it: elements as
// name#code[key]@head-tail(children), text nodes as 'value'#code, places
// as line:column in UTF-16 units.
class CyGenWriter {
 public:
  ::String Text;
  std::string Write(const TyGenValue& V, const std::string* Name = nullptr) {
    const std::string Head = Here();
    if (Name) Put("\"" + *Name + "\":" + Gap());
    std::string Children, Self;
    switch (V.Kind) {
      case TyGenValue::Array:
      case TyGenValue::Object: {
        const bool IsObject = V.Kind == TyGenValue::Object;
        Put(IsObject ? "{" : "[");
        for (size_t I = 0; I < V.Items.size(); ++I) {
          Put(I ? "," + Gap() : Gap());
          Children += (I ? " " : "") + Write(V.Items[I].second, IsObject ? &V.Items[I].first : nullptr);
        }
        Put(Gap() + (IsObject ? "}" : "]"));
        Self = Name ? *Name + "#4[key=" + (IsObject ? "{}#3]" : "[]#0]") : IsObject ? "{}#3" : "[]#0";
        break;
      }
      default: {
        const bool IsString = V.Kind == TyGenValue::String;
        Put(IsString ? "\"" + V.Text + "\"" : V.Text);
        const char* Code = IsString ? "#4" : V.Kind == TyGenValue::Number ? "#2" : "#1";
        const std::string Literal = V.Kind == TyGenValue::True    ? "(Literal True)"
                                    : V.Kind == TyGenValue::False ? "(Literal False)"
                                    : V.Kind == TyGenValue::Null  ? "(Literal Null)"
                                                                  : "";
        Self = (Name ? *Name + "#4" : Literal + Code);
        // A member's empty string has no text node; an item's shows as an
        // element with the empty name over the same places.
        if (!V.Text.empty()) Children = "'" + V.Text + "'" + Code;
        else if (!Name) Children = std::string(Code) + "@" + Head + "-" + Here();
      }
    }
    return Self + "@" + Head + "-" + Here() + (Children.empty() ? "" : "(" + Children + ")");
  }

 private:
  std::string Here() const { return std::to_string(Line) + ":" + std::to_string(Linepos); }
  void Put(const std::string& S) {
    for (Char C : UTF8ToCharStrict(S)) {
      Text += C;
      if (C == u'\n') Line += 1, Linepos = 1;
      else Linepos += 1;
    }
  }
  // Nothing, a blank or a line feed with an indent, by turns.
  std::string Gap() { return ++Turn % 3 == 0 ? "" : Turn % 3 == 1 ? " " : "\n  "; }
  Integer Line = 1, Linepos = 1;
  unsigned Turn = 0;
};

// The outline's walk over a node along first children and next siblings.
std::string Walk(const Ref<IXMLDOMNode>& N) {
  if (N->Get_nodeType() == NODE_TEXT)
    return "'" + CharToUTF8Lenient(DOMVariantToStr(N->Get_nodeValue())) + "'#" + std::to_string(DataType(N));
  std::string S = CharToUTF8Lenient(N->Get_nodeName()) + "#" + std::to_string(DataType(N));
  if (Ref<IXMLDOMNode> Key = N->Get_attributes()->Get_item(0))
    S += "[key=" + CharToUTF8Lenient(DOMVariantToStr(Key->Get_nodeValue())) + "#" +
         std::to_string(DataType(Key->Get_firstChild())) + "]";
  S += "@" + Where(N);
  std::string Children;
  for (Ref<IXMLDOMNode> C = N->Get_firstChild(); C; C = C->Get_nextSibling())
    Children += (Children.empty() ? "" : " ") + Walk(C);
  return Children.empty() ? S : S + "(" + Children + ")";
}

}  // namespace

// Generated documents of some hundred thousand records over several blocks
// of the store and chunks of the lines: deep nesting, empty containers and
// members, long and non-ASCII names, every kind of scalar. Each one, and
// each after an edit that adds or removes containers, shows as written
// with the places of its text, and the path to a place deep inside finds
// the node there.
TEST(JSONXMLDOMTest, GeneratedDocumentsShowAsWrittenAfterEdits) {
  std::mt19937 Random(7);
  auto Pick = [&](uint32_t N) { return uint32_t(Random() % N); };
  const std::string Names[] = {"id", "n\xC3\xA4me",        "\xE6\x9D\xB1\xF0\x9F\x98\x80",
                               "e",  std::string(70, 'k'), std::string(200, 'l') + "\xC3\xA9"};
  const std::string Strings[] = {
      "", "x", "\xC3\xA9t\xC3\xA9", "a\\\"b\\u0041", std::string(90, 's'), "\xF0\x9F\x98\x80"};
  std::function<TyGenValue(int)> Make = [&](int Depth) -> TyGenValue {
    const uint32_t K = Depth > 6 ? 2 + Pick(5) : Pick(7);
    if (K < 2) {
      TyGenValue V{K ? TyGenValue::Object : TyGenValue::Array, "", {}};
      const uint32_t Count = Pick(4) == 0 ? 0 : Pick(6);
      for (uint32_t I = 0; I < Count; ++I) V.Items.emplace_back(Names[Pick(std::size(Names))], Make(Depth + 1));
      return V;
    }
    switch (K) {
      case 2:
        return {TyGenValue::String, Strings[Pick(std::size(Strings))], {}};
      case 3:
        return {TyGenValue::Number, std::to_string(int(Pick(2000)) - 1000) + (Pick(2) ? "" : ".5e3"), {}};
      case 4:
        return {TyGenValue::True, "true", {}};
      case 5:
        return {TyGenValue::False, "false", {}};
      default:
        return {TyGenValue::Null, "null", {}};
    }
  };
  TyGenValue Doc{TyGenValue::Object, "", {}};
  // A chain nested nearly as deep as a document may be, then rows of
  // random values.
  TyGenValue Chain{TyGenValue::Array, "", {}};
  for (size_t I = 0; I + 8 < JSONTreeMaxDepth; ++I)
    Chain = TyGenValue{I % 2 ? TyGenValue::Object : TyGenValue::Array, "", {{"deep", std::move(Chain)}}};
  Doc.Items.emplace_back("chain", Chain);
  TyGenValue Rows{TyGenValue::Array, "", {}};
  for (int I = 0; I < 40000; ++I) Rows.Items.emplace_back("", Make(0));
  Doc.Items.emplace_back("rows", std::move(Rows));
  auto& Items = Doc.Items[1].second.Items;
  const std::pair<const char*, std::function<void()>> Edits[] = {
      {"as generated", [] {}},
      {"an empty array and an object added first",
       [&] {
         Items.insert(Items.begin(), {"", TyGenValue{TyGenValue::Array, "", {}}});
         Items.insert(Items.begin(), {"", TyGenValue{TyGenValue::Object, "", {{"a", {TyGenValue::Array, "", {}}}}}});
       }},
      {"containers removed in the middle",
       [&] {
         for (size_t I = Items.size() / 2; I < Items.size() / 2 + 40; ++I)
           if (Items[I].second.Kind <= TyGenValue::Object) Items[I].second = {TyGenValue::Number, "1", {}};
       }},
      {"the chain cut short",
       [&] {
         Doc.Items[0].second = {TyGenValue::Object, "", {}};
       }},
  };
  for (const auto& [Edit, Apply] : Edits) {
    SCOPED_TRACE(Edit);
    Apply();
    CyGenWriter W;
    const std::string Expected = W.Write(Doc);
    Ref<IXMLDOMDocument2> D = BuildDOM(W.Text);
    ASSERT_EQ(D->Get_parseError()->Get_errorCode(), 0) << CharToUTF8Lenient(D->Get_parseError()->Get_reason());
    // More records than a block of links, more lines than a chunk.
    EXPECT_GT(dynamic_cast<CyJSONXMLDOMDocument2*>(D.get())->getNodes().getCount(), TyJSONNodeStore::BlockSize);
    EXPECT_GT(std::count(W.Text.begin(), W.Text.end(), u'\n'), 20000);
    const std::string Shown = Walk(D->Get_documentElement());
    // The first difference, not two long texts.
    const auto Diff = std::mismatch(Shown.begin(), Shown.end(), Expected.begin(), Expected.end());
    EXPECT_TRUE(Diff.first == Shown.end() && Diff.second == Expected.end())
        << "shown: " << std::string(Diff.first, Shown.end()).substr(0, 200)
        << "\nexpected: " << std::string(Diff.second, Expected.end()).substr(0, 200);
    // The last row's first scalar, found from its place.
    Ref<IXMLDOMNode> Last = D->Get_documentElement()->Get_firstChild()->Get_nextSibling()->Get_firstChild();
    Integer Row = 1;
    for (Ref<IXMLDOMNode> N = Last->Get_nextSibling(); N; N = N->Get_nextSibling(), ++Row) Last = N;
    Ref<IXMLDOMNodeExtra> X = QueryOrRaise<IXMLDOMNodeExtra>(Last);
    Ref<IyFastIntegerList> Path =
        QueryOrRaise<IXMLDOMDocument2Extra>(D)->select(X->Get_headLine(), X->Get_headLinepos());
    ASSERT_GE(Path->getCount(), 3);
    EXPECT_EQ(Path->getValues(1), 2);
    EXPECT_EQ(Path->getValues(2), Row);
  }
}

namespace {

// A stream that hands over its text's units, at most Step a call, and
// raises once Fail units are out; its bytes are only the byte-order mark.
class CyUnitsTestStream final : public CyObject,
                                public virtual IyRewindableInputStream,
                                public virtual IyUnitsInputStream {
 public:
  CyUnitsTestStream(::String Text, size_t Step, size_t Fail = SIZE_MAX)
      : _Text(std::move(Text)), _Step(Step), _Fail(Fail) {}
  Int64 Read(void* P, Int64 Count) override {
    const size_t N = std::min(_Mark.size() - _MarkAt, size_t(std::max<Int64>(Count, 0)));
    std::memcpy(P, _Mark.data() + _MarkAt, N);
    _MarkAt += N;
    if (N == 0) ADD_FAILURE() << "bytes read past the mark";
    return Int64(N);
  }
  void Rewind() override { _At = _MarkAt = 0; }
  bool getReadsUnits() override { return true; }
  std::u16string_view NextUnits(Int64 Most) override {
    if (_At >= _Fail) throw QuillException(u"The text changed.");
    const size_t N = std::min({_Text.size() - _At, size_t(Most), _Step});
    _At += N;
    return std::u16string_view(_Text).substr(_At - N, N);
  }

 private:
  ::String _Text;
  size_t _Step, _Fail, _At = 0, _MarkAt = 0;
  std::string _Mark = "\xEF\xBB\xBF";
};

}  // namespace

// An open document's stream hands over its units: the build takes them as
// they stand (no bytes past the mark are read) and shows what the text in
// one block shows, whether the stream gives many or few units at a time,
// with lines longer than a piece; a failure of the stream passes out.
TEST(JSONXMLDOMTest, UnitsOfAnOpenDocumentAreTakenAsTheyStand) {
  ::String Text = u"{\"long\": \"" + ::String(300000, u'\u00e9') + u"\",\n \"rows\": [";
  for (int I = 0; I < 30000; ++I)
    Text +=
        ::String(I ? u",\n  " : u"") + u"{\"n\": " + UTF8ToCharStrict(std::to_string(I)) + u", \"\U0001F600\": [true]}";
  Text += u"]}\n";
  const std::string Whole = Walk(BuildDOM(Text)->Get_documentElement());
  const auto Build = [&](size_t Step, size_t Fail = SIZE_MAX) {
    auto Input = New<CyXMLInputDataFromRewindableInputStream>(
        New<CyFiletype>(New<CyURL>(u"file:///u.json"), true, idJSON, true, UTF8Encoding()),
        New<CyUnitsTestStream>(Text, Step, Fail));
    return New<CyJSONXMLDOMDocumentBuilder>()->Build(Input);
  };
  for (const size_t Step : {size_t(1) << 20, size_t(977)}) {
    SCOPED_TRACE(Step);
    Ref<IXMLDOMDocument2> D = Build(Step);
    ASSERT_EQ(D->Get_parseError()->Get_errorCode(), 0);
    EXPECT_TRUE(Walk(D->Get_documentElement()) == Whole);
  }
  EXPECT_THROW(Build(size_t(1) << 20, 500000), QuillException);
}
