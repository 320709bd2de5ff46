/*
 * Exercises the syntax tree node: where its parts lie in the source text, which part a caret
 * position falls on, and how nodes, attributes and their lists are linked. Positions are set by
 * hand through head and tail updates for each hit type, and the queries for parts, spans, borders
 * and indent work from them. Lists hold their nodes, while the links back to parent, siblings and
 * owner must be cleared when the target goes away. Positions in lists count from 1. States that
 * must not occur end the process, so they are tested in a child process.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Support/RecordingUIHost.h"
#include "System/Quill_y.h"
#include "XML/XMLNode_xT.h"

namespace {

// The type is set after construction, and no positions are recorded yet; a test adds those it
// needs.
Ref<TxXMLNode> NewNode(TxXMLType Type, StringView Name = u"") {
  Ref<TxXMLNode> N = New<TxXMLNode>(Name, u"", 0);
  N->setType_(Type);
  return N;
}

// Line 1 holds <a b="v">text</a>: columns 1 "<", 2 "a", 4 "b", 5 "=",
// 6 and 8 the quotes, 9 ">", 10-13 the text, 14 "</", 16 "a", 17 ">".
struct TyElement {
  Ref<TxXMLNode> Element = NewNode(xmlTypeELEMENT, u"a");
  Ref<TxXMLNode> Text = NewNode(xmlTypeTEXT);
  Ref<IxXMLNode> Attribute;

  // With false the start tag ends at column 9, where its inner part ends too, so no width is left
  // for ">". That is how a tag without its close looks.
  explicit TyElement(bool StartTagClosed = true) {
    const Integer StartTail = StartTagClosed ? 10 : 9;
    // The numbers are pairs of column and line: outer edge, inner edge, then name. For the head
    // these are "<" at 1, the inside from 2 and the name from 2. Tails lie one past the last
    // character, so ">" at 9 gives the outer tail 10 and the one-letter name ends at 3.
    Element->UpdateHeadInfo(hitStructureOpenTag, 1, 1, 2, 1, 2, 1);
    Element->UpdateTailInfo(hitStructureOpenTag, StartTail, 1, 9, 1, 3, 1);
    Element->UpdateHeadInfo(hitStructureCloseTag, 14, 1, 16, 1, 16, 1);
    Element->UpdateTailInfo(hitStructureCloseTag, 18, 1, 17, 1, 17, 1);
    Element->getAttributes()->InsertAtEnd();
    Attribute = Element->getAttributes()->getLast();
    Attribute->setName(u"b");
    Attribute->setValue(u"v");
    Attribute->setQValue(2);
    // An attribute uses the open tag slot for its name and the close tag slot for its value. The
    // name has no delimiters, so its outer and inner edges agree; the value runs from 6 to 9 with
    // quotes and from 7 to 8 without.
    Attribute->UpdateHeadInfo(hitStructureOpenTag, 4, 1, 4, 1, 4, 1);
    Attribute->UpdateTailInfo(hitStructureOpenTag, 5, 1, 5, 1, 5, 1);
    Attribute->UpdateHeadInfo(hitStructureCloseTag, 6, 1, 7, 1, 7, 1);
    Attribute->UpdateTailInfo(hitStructureCloseTag, 9, 1, 8, 1, 8, 1);
    // Text has no name, hence the shorter form with two pairs.
    Text->UpdateHeadInfo(hitText, 10, 1, 10, 1);
    Text->UpdateTailInfo(hitText, 14, 1, 14, 1);
    Text->setValue(u"text");
    Element->getElements()->InsertAtEnd(Text);
  }
};

TEST(XMLNode, AnalyseFindsThePartOfAnElementUnderTheCaret) {
  TyElement E;
  struct TyCase {
    Integer C;
    TxXMLPart Part;
    bool InAttribute;
  };
  // A column means the caret stands before that character. Column 10 is thus behind ">" and
  // already in the content, and column 18, behind the end tag, is outside the element. Column 8 is
  // still in the value, since the caret touches its end.
  const TyCase Cases[] = {
      {1, xmlOpenCaseOpen, false},  // before "<"
      {2, xmlOpenTagName, false},
      {3, xmlOpenTagName, false},
      {4, xmlOpenAttributeName, true},
      {5, xmlOpenAttributeName, true},  // also "equals"
      {6, xmlOpenAttributeValueQuoteOpen, true},
      {7, xmlOpenAttributeValue, true},
      {8, xmlOpenAttributeValue, true},
      {9, xmlOpenAttributeValueQuoteClose, true},
      {10, xmlElements, false},  // right after ">"
      {13, xmlElements, false},
      {14, xmlCloseCaseOpen, false},
      {16, xmlCloseTagName, false},
      {18, xmlInvalid, false},  // after the end tag
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.C);
    // Declared inside the loop so that each row starts with a null reference; a result left from
    // the row before would hide a call that sets nothing.
    Ref<IxXMLNode> Attribute;
    EXPECT_EQ(C.Part, E.Element->Analyse(C.C, 1, Attribute));
    EXPECT_EQ(C.InAttribute, Attribute == E.Attribute);
    EXPECT_EQ(C.InAttribute, static_cast<bool>(Attribute));
  }
  // The set keeps every part that applies.
  Ref<IxXMLNode> Attribute;
  TxXMLParts Parts;
  E.Element->Analyse(5, 1, Attribute, Parts);
  EXPECT_EQ(XMLPartBit(xmlOpen) | XMLPartBit(xmlOpenAttribute) | XMLPartBit(xmlOpenAttributeName) |
                XMLPartBit(xmlOpenAttributeEquals),
            Parts);
  // Parts still holds the bits of the call before. The result has just the invalid bit, so the set
  // is replaced and not added to.
  E.Element->Analyse(1, 2, Attribute, Parts);
  EXPECT_EQ(XMLPartBit(xmlInvalid), Parts);
}

TEST(XMLNode, AnalyseOfBlanksAndDelimiters) {
  // <a  x/> on line 2: "/" at 6, ">" at 7; the attribute x has no value.
  Ref<TxXMLNode> N = NewNode(xmlTypeELEMENT, u"a");
  // The outer tail 8 lies two columns after the inner tail 6, the width of "/>". Column 7 is
  // therefore inside the closing delimiter.
  N->UpdateHeadInfo(hitStructureOpenTag, 1, 2, 2, 2, 2, 2);
  N->UpdateTailInfo(hitStructureOpenTag, 8, 2, 6, 2, 3, 2);
  N->getAttributes()->InsertAtEnd();
  Ref<IxXMLNode> X = N->getAttributes()->getFirst();
  // Just the name slot is filled. With the value slot untouched, the attribute ends at column 6.
  X->UpdateHeadInfo(hitStructureOpenTag, 5, 2, 5, 2, 5, 2);
  X->UpdateTailInfo(hitStructureOpenTag, 6, 2, 6, 2, 6, 2);
  Ref<IxXMLNode> Attribute;
  EXPECT_EQ(xmlOpenWhitespace, N->Analyse(4, 2, Attribute));
  EXPECT_EQ(xmlOpenAttributeName, N->Analyse(5, 2, Attribute));
  EXPECT_EQ(X, Attribute);
  EXPECT_EQ(xmlOpenCaseClose, N->Analyse(7, 2, Attribute));  // between "/" and ">"
  EXPECT_EQ(xmlInvalid, N->Analyse(8, 2, Attribute));        // no end tag
}

TEST(XMLNode, StartTagWithoutItsCloseIncludesItsTail) {
  TyElement Open(false), Closed(true);
  // The close counts as missing when outer and inner tail coincide: 9 and 9 here, against 10 and 9
  // for the complete tag.
  EXPECT_TRUE(Open.Element->IsCaseCloseMissing(hitStructureOpenTag));
  EXPECT_FALSE(Closed.Element->IsCaseCloseMissing(hitStructureOpenTag));
  Ref<IxXMLNode> Attribute;
  TxXMLParts Parts;
  // At its tail an unclosed tag still counts as open, so a caret behind a half-typed tag belongs
  // to it. The complete tag is left as soon as the caret reaches its tail, 10.
  Open.Element->Analyse(9, 1, Attribute, Parts);
  EXPECT_TRUE(Parts & XMLPartBit(xmlOpen));
  Closed.Element->Analyse(10, 1, Attribute, Parts);
  EXPECT_FALSE(Parts & XMLPartBit(xmlOpen));
  // Text and documents never miss a close; an absent part does not either.
  EXPECT_FALSE(Closed.Text->IsCaseCloseMissing(hitText));
  EXPECT_FALSE(Closed.Element->IsCaseCloseMissing(hitNoStructureNoText));
}

TEST(XMLNode, CompareAndFind) {
  TyElement E;
  EXPECT_EQ(-1, E.Element->Compare(hitStructureOpenTag, 5, 0));
  EXPECT_EQ(0, E.Element->Compare(hitStructureOpenTag, 1, 1));
  EXPECT_EQ(1, E.Element->Compare(hitStructureOpenTag, 10, 1));

  Ref<TxXMLNode> Comment = NewNode(xmlTypeCOMMENT);
  Comment->UpdateHeadInfo(hitNoStructureNoText, 1, 2, 5, 2);
  Comment->UpdateTailInfo(hitNoStructureNoText, 9, 2, 6, 2);
  Ref<TxXMLNode> Document = NewNode(xmlTypeDOCUMENT);
  Document->getElements()->InsertAtEnd(E.Element);
  // The outermost node has the document and the comment as children, so a hit in the element or
  // its text has to be found two or three levels down.
  Ref<TxXMLNode> Root = NewNode(xmlTypeINVALID);
  Root->getElements()->InsertAtEnd(Document);
  Root->getElements()->InsertAtEnd(Comment);

  struct TyCase {
    Integer C, L;
    IxXMLNode* Node;
    TxXMLNodeHitType Hit;
  };
  // The last two rows ask for the tail columns of the end tag and the comment, which no longer
  // belong to them.
  const TyCase Cases[] = {{1, 1, E.Element.get(), hitStructureOpenTag},   {12, 1, E.Text.get(), hitText},
                          {15, 1, E.Element.get(), hitStructureCloseTag}, {3, 2, Comment.get(), hitNoStructureNoText},
                          {18, 1, nullptr, hitNoStructureNoText},         {9, 2, nullptr, hitNoStructureNoText}};
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.C);
    Ref<IxXMLNode> Found;
    TxXMLNodeHitType Hit;
    // With false as the third argument a miss is an ordinary result: Find returns false and the
    // node reference stays null. The hit type is compared after a hit only.
    EXPECT_EQ(C.Node != nullptr, Root->Find(C.C, C.L, false, Found, Hit));
    EXPECT_EQ(C.Node, Found.get());
    if (C.Node) {
      EXPECT_EQ(C.Hit, Hit);
    }
  }
  // A document searches its first child only.
  Document->getElements()->InsertAtBegin(NewNode(xmlTypeTEXT));
  Ref<IxXMLNode> Found;
  TxXMLNodeHitType Hit;
  // The element at this position is now the second child, behind the text just inserted.
  EXPECT_FALSE(Document->Find(1, 1, false, Found, Hit));
  // A miss that must not happen is an error the caller can catch.
  EXPECT_THROW(Root->Find(1, 99, true, Found, Hit), QuillException);
}

TEST(XMLNode, NamesValuesAndQuoting) {
  struct TyName {
    const char16_t *Name, *Local, *Prefix, *PrefixWithColon;
  };
  // The split is at the first colon, so "a:b:c" has the local name "b:c". An empty prefix alone
  // does not tell "x" from ":y"; the form with the colon does.
  const TyName Names[] = {{u"a:b:c", u"b:c", u"a", u"a:"}, {u"x", u"x", u"", u""}, {u":y", u"y", u"", u":"}};
  for (const TyName& T : Names) {
    Ref<TxXMLNode> N = NewNode(xmlTypeELEMENT, T.Name);
    EXPECT_EQ(T.Local, N->getLocalName());
    EXPECT_EQ(T.Prefix, N->getPrefix());
    EXPECT_EQ(T.PrefixWithColon, N->getPrefixWithColon());
  }
  Ref<TxXMLNode> N = NewNode(xmlTypeELEMENT, u"n");
  // A value that was not set differs from one set to an empty string, although the second reads as
  // "" too.
  EXPECT_TRUE(N->getValueIsEmpty());
  N->setValue(u"");
  EXPECT_FALSE(N->getValueIsEmpty());
  EXPECT_EQ(u"", N->getValue());
  N->setValue(u"x");
  N->AddToValue(u"yz");
  const Char Run[] = u"w!";
  // The count limits what is added: the "!" of the buffer stays out.
  N->AddToValue(Run, 1);
  EXPECT_EQ(u"xyzw", N->getValue());
  N->setValue(u"x");
  // The quote codes are 0 for none, 1 for the apostrophe and 2 for the double quote; names and
  // values share them.
  const std::pair<Integer, const char16_t*> Quotes[] = {{0, u"x"}, {1, u"'x'"}, {2, u"\"x\""}};
  for (const auto& [Q, Quoted] : Quotes) {
    N->setQValue(Q);
    N->setQName(Q);
    EXPECT_EQ(Quoted, N->getValueQ());
    EXPECT_EQ(String(Quoted).replace(String(Quoted).find(u'x'), 1, u"n"), N->getNameQ());
  }
  N->setQValue(3);
  // The statement runs in a child process, so the exit does not end the test program. The host is
  // created there as well, before the call that fails.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        N->getValueQ();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

TEST(XMLNode, SpansByType) {
  TyElement E;
  EXPECT_EQ(1, E.Element->getCHead());
  EXPECT_EQ(1, E.Element->getLHead());
  // For an element the span goes from the head of the start tag to the tail of the end tag; the
  // types below have one part and use its edges.
  EXPECT_EQ(18, E.Element->getCTail());  // tail of the end tag
  EXPECT_EQ(10, E.Text->getCHead());
  EXPECT_EQ(14, E.Text->getCTail());
  Ref<TxXMLNode> PI = NewNode(xmlTypePI);
  PI->UpdateHeadInfo(hitNoStructureNoText, 3, 4, 5, 4);
  PI->UpdateTailInfo(hitNoStructureNoText, 9, 4, 7, 4);
  EXPECT_EQ(3, PI->getCHead());
  EXPECT_EQ(4, PI->getLTail());
  // Without recorded positions a span reads -1.
  EXPECT_EQ(-1, NewNode(xmlTypeDOCTYPE)->getCHead());
  EXPECT_EQ((TPoint{2, 1}), E.Element->getCaseIntHead(hitStructureOpenTag));
  EXPECT_EQ((TPoint{3, 1}), E.Element->getIDTail(hitStructureOpenTag));
  EXPECT_TRUE(E.Element->HasCase(hitStructureCloseTag));
  EXPECT_FALSE(E.Element->HasCase(hitText));
  EXPECT_TRUE(E.Element->HasID(hitStructureOpenTag));
  EXPECT_EQ(u"CaseHead - (C=1 L=1) CaseTail(C=10 L=1)", E.Element->CaseAsStr(hitStructureOpenTag));
  EXPECT_EQ(u"IDHead - (C=16 L=1) (C=17 L=1)", E.Element->IDAsStr(hitStructureCloseTag));
  // Positions print here as line:column, the reverse of the argument order in the calls.
  EXPECT_EQ(u"ELEMENT <1:1 1:10></1:14 1:18>", E.Element->ToStr());
  // Both tags contribute borders: 10 is the tail of the start tag and 14 the head of the end tag,
  // while 11 lies within the text.
  EXPECT_TRUE(E.Element->IsCaseBorder(10, 1));
  EXPECT_TRUE(E.Element->IsCaseBorder(14, 1));
  EXPECT_FALSE(E.Element->IsCaseBorder(11, 1));
  EXPECT_TRUE(E.Element->IsIDBorder(16, 1));
  EXPECT_FALSE(E.Element->IsIDBorder(1, 1));
  // Setting one coordinate by itself; the other updates work on whole groups.
  E.Element->setIDLTail(hitStructureCloseTag, 7);
  EXPECT_EQ(7, E.Element->getIDLTail(hitStructureCloseTag));
  // Type names are padded with trailing blanks, which belong to the result.
  EXPECT_EQ(u"XML-STYLESHEET   ", NewNode(xmlTypeXML_STYLESHEET)->getTypeAsStr());
  EXPECT_EQ(u"DT_DECL          ", NewNode(xmlTypeDOCTYPE_DECL)->getTypeAsStr());
}

// A type code beyond the eighteen kinds is a state that must never occur.
TEST(XMLNode, TypeCodesBeyondTheKindsEndTheProcess) {
  // The kinds are numbered from 0 to 17, so 18 is the first code beyond them. Each use gets a
  // child process of its own, as the first exit would otherwise keep the rest from running.
  const std::function<void(TxXMLNode&)> Uses[] = {
      [](TxXMLNode& N) { N.getCHead(); }, [](TxXMLNode& N) { N.getLTail(); }, [](TxXMLNode& N) { N.getTypeAsStr(); },
      [](TxXMLNode& N) {
        Ref<IxXMLNode> Found;
        TxXMLNodeHitType Hit;
        N.Find(1, 1, false, Found, Hit);
      }};
  for (const auto& Use : Uses) {
    EXPECT_EXIT(
        {
          RecordingUIHost Host;
          Ref<TxXMLNode> N = NewNode(static_cast<TxXMLType>(18));
          Use(*N);
        },
        ::testing::ExitedWithCode(TerminatorExitCode), "");
  }
}

TEST(XMLNode, IndentComesFromTheTextThatStartsTheLine) {
  Ref<TxXMLNode> Parent = NewNode(xmlTypeELEMENT, u"p");
  Ref<TxXMLNode> Blank = NewNode(xmlTypeTEXT);
  Blank->UpdateHeadInfo(hitText, 1, 2, 1, 2);
  Blank->setValue(u"\t  x");
  Ref<TxXMLNode> Child = NewNode(xmlTypeELEMENT, u"c");
  Child->UpdateHeadInfo(hitStructureOpenTag, 4, 2, 5, 2);
  Parent->getElements()->InsertAtEnd(Blank);
  Parent->getElements()->InsertAtEnd(Child);
  EXPECT_EQ(u"\t  ", Child->getIndent());
  EXPECT_EQ(u"\t  ", Blank->getIndent());
  // A node that starts in column 1 has nothing before it on its line, so the text is no longer
  // used.
  Child->setCaseCHead(hitStructureOpenTag, 1);
  EXPECT_EQ(u"", Child->getIndent());
  EXPECT_EQ(u"", Parent->getIndent());
}

TEST(XMLNode, ElementListKeepsLinks) {
  Ref<TxXMLNode> Owner = NewNode(xmlTypeELEMENT, u"o");
  Ref<IxXMLElements> List = Owner->getElements();
  Ref<TxXMLNode> A = NewNode(xmlTypeELEMENT, u"a"), B = NewNode(xmlTypeELEMENT, u"b"),
                 C = NewNode(xmlTypeELEMENT, u"c");
  EXPECT_EQ(nullptr, List->getFirst());
  EXPECT_EQ(nullptr, List->getLast());
  List->InsertAtEnd(A);
  List->InsertAtEnd(C);
  EXPECT_EQ(Owner, A->getParent());
  EXPECT_EQ(C, A->getNextSibling());
  EXPECT_EQ(A, C->getPrevSibling());
  EXPECT_EQ(nullptr, C->getNextSibling());
  // Inserting after position 1 puts B between A and C, which changes the links of both neighbours.
  List->InsertAfter(1, B);
  EXPECT_EQ(B, A->getNextSibling());
  EXPECT_EQ(B, C->getPrevSibling());
  EXPECT_EQ(C, B->getNextSibling());
  EXPECT_EQ(B, List->getElements(2));
  EXPECT_EQ(Owner, List->getOwner());
  // Removing the first clears the new first's previous sibling.
  List->RemoveAtBegin();
  EXPECT_EQ(nullptr, B->getPrevSibling());
  EXPECT_EQ(nullptr, A->getParent());
  EXPECT_EQ(nullptr, A->getNextSibling());
  // The first argument leaves the list and the second takes its place. A is free to be inserted
  // again because it was removed and unlinked above.
  List->Replace(C, A);
  EXPECT_EQ(A, List->getLast());
  EXPECT_EQ(B, A->getPrevSibling());
  EXPECT_EQ(nullptr, C->getParent());
  // The type of the argument picks the overload: a reference removes that node, an Integer the
  // element at that position.
  List->Remove(Ref<IxXMLNode>(A));
  EXPECT_EQ(1, List->getCount());
  EXPECT_EQ(nullptr, B->getNextSibling());
  // Wrong positions and absent elements fail before anything changes.
  EXPECT_THROW(List->InsertBefore(3, A), EAssertionFailed);
  EXPECT_THROW(List->InsertAfter(-1, A), EAssertionFailed);
  EXPECT_THROW(List->Remove(Integer(2)), EAssertionFailed);
  EXPECT_THROW(List->Remove(Ref<IxXMLNode>(C)), EAssertionFailed);
  EXPECT_THROW(List->Replace(C, A), EAssertionFailed);
  EXPECT_THROW(List->getElements(0), EAssertionFailed);
  // Just B is in the list throughout the failing calls, and the count shows that none of them
  // changed it.
  EXPECT_EQ(1, List->getCount());
}

TEST(XMLNode, NoLinkOutlivesItsTarget) {
  Ref<TxXMLNode> Owner = NewNode(xmlTypeELEMENT, u"o");
  Ref<TxXMLNode> A = NewNode(xmlTypeELEMENT, u"a"), B = NewNode(xmlTypeELEMENT, u"b");
  Owner->getElements()->InsertAtEnd(A);
  Owner->getElements()->InsertAtEnd(B);
  // Clearing a list unlinks its former elements.
  Owner->getElements()->Clear();
  EXPECT_EQ(nullptr, A->getParent());
  EXPECT_EQ(nullptr, A->getNextSibling());
  EXPECT_EQ(nullptr, B->getPrevSibling());
  // A node kept after its tree is gone has no parent and no siblings.
  Ref<TxXMLNode> Kept = NewNode(xmlTypeELEMENT, u"k");
  {
    // Tree is the sole owner and dies at the end of the block. Kept has a sibling on each side, so
    // its parent link and both sibling links have to be cleared.
    Ref<TxXMLNode> Tree = NewNode(xmlTypeELEMENT, u"t");
    Tree->getElements()->InsertAtEnd(NewNode(xmlTypeTEXT));
    Tree->getElements()->InsertAtEnd(Kept);
    Tree->getElements()->InsertAtEnd(NewNode(xmlTypeTEXT));
  }
  EXPECT_EQ(nullptr, Kept->getParent());
  EXPECT_EQ(nullptr, Kept->getPrevSibling());
  EXPECT_EQ(nullptr, Kept->getNextSibling());
  // A list kept after its owner is gone has no owner.
  Ref<IxXMLElements> List;
  Ref<IxXMLAttributes> Attributes;
  {
    Ref<TxXMLNode> Gone = NewNode(xmlTypeELEMENT, u"g");
    // Holding a list does not keep its owner alive. The list must therefore lose its owner link
    // when the node is destroyed, or getOwner would return a dangling pointer.
    List = Gone->getElements();
    Attributes = Gone->getAttributes();
    List->InsertAtEnd(A);
  }
  EXPECT_EQ(nullptr, List->getOwner());
  EXPECT_EQ(nullptr, Attributes->getOwner());
  EXPECT_EQ(nullptr, A->getParent());
}

TEST(XMLNode, AttributeList) {
  Ref<TxXMLNode> Owner = NewNode(xmlTypeELEMENT, u"o");
  Ref<IxXMLAttributes> List = Owner->getAttributes();
  EXPECT_EQ(nullptr, List->getFirst());
  EXPECT_EQ(nullptr, List->getLast());
  EXPECT_THROW(List->RemoveAtEnd(), EAssertionFailed);
  // The list creates the attribute itself, empty, and the caller then fills it through getLast or
  // getFirst.
  List->InsertAtEnd();
  List->getLast()->setName(u"b");
  List->getLast()->setValue(u"2");
  List->getLast()->setQValue(1);
  List->InsertAtBegin();
  List->getFirst()->setName(u"a");
  List->InsertAtEnd();
  List->getLast()->setName(u"c");
  List->getLast()->setQName(2);
  // Each attribute is preceded by a blank. One whose value was not set is written as its name
  // alone, without "=", and quotes follow the codes of name and value.
  EXPECT_EQ(u" a b='2' \"c\"", List->getText());
  Integer Where = 0;
  EXPECT_TRUE(List->Find(u"b", Where));
  EXPECT_EQ(2, Where);
  EXPECT_FALSE(List->Find(u"B", Where));
  EXPECT_EQ(u"b", List->getAttributes(u"b")->getName());
  // An unknown name gives null, whereas a position out of range is an assertion.
  EXPECT_EQ(nullptr, List->getAttributes(u"z"));
  EXPECT_EQ(u"c", List->getAttributes(3)->getName());
  EXPECT_THROW(List->getAttributes(4), EAssertionFailed);
  EXPECT_EQ(Owner, List->getOwner());
  // An attribute has no parent link, although its list knows the owner.
  EXPECT_EQ(nullptr, List->getFirst()->getParent());
  List->RemoveAtBegin();
  List->RemoveAtEnd();
  EXPECT_EQ(u"b", List->getFirst()->getName());
  List->Clear();
  EXPECT_EQ(0, List->getCount());
}

TEST(XMLNode, ClarkNameOfANodeName) {
  Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  M->setNamespaceURIByPrefix(u"p", u"urn:p");
  M->setNamespaceURIByPrefix(u"", u"urn:d");
  EXPECT_EQ(u"{urn:p}a", XMLNodeNameToClarkName(M, NewNode(xmlTypeELEMENT, u"p:a")));
  // An unbound prefix leaves empty braces, so the result differs from the bare "a" of an
  // unprefixed name without a default namespace.
  EXPECT_EQ(u"{}a", XMLNodeNameToClarkName(M, NewNode(xmlTypeELEMENT, u"q:a")));
  EXPECT_EQ(u"{urn:d}a", XMLNodeNameToClarkName(M, NewNode(xmlTypeELEMENT, u"a")));
  // For this node type the mappings are not consulted and the name is returned as it is, even with
  // a default namespace bound.
  EXPECT_EQ(u"a", XMLNodeNameToClarkName(M, NewNode(xmlTypeINVALID, u"a")));
  M->setNamespaceURIByPrefix(u"", u"");
  EXPECT_EQ(u"a", XMLNodeNameToClarkName(M, NewNode(xmlTypeELEMENT, u"a")));
}

}  // namespace
