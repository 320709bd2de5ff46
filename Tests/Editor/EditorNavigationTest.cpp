// Markers made from error locations (and how they degrade), markers and
// saved selections following edits, selection by location, address and
// JSON address, element navigation over XML with comments, instructions and
// CDATA, and the XPath and hyperlink actions at the caret.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Controls/Clipboard_y.h"
#include "Editor/JSONAddress_y.h"
#include "EditorSupport.h"
#include "JSONTreeSupport.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLErrCluster_y.h"
#include "XMLProcessor/JavaProcessors_y.h"

namespace {

using Pos = TyPos;

// The range of a marker as (C, L) of both ends.
std::pair<Pos, Pos> MarkerRange(const Ref<TxEditor>& E, const Ref<IyGUID>& GUID) {
  // Looks the marker up by GUID. A missing one is reported by EXPECT_TRUE and yields a default
  // pair instead of a null dereference, so the caller's comparison still runs.
  const Ref<IxMarkupMarker> M = E->getMarkupMarkers()->getMarkers(GUID);
  EXPECT_TRUE(M);
  if (!M) return {};
  return {Pos{M->getMPMin()->getC(), M->getMPMin()->getL()}, Pos{M->getMPMax()->getC(), M->getMPMax()->getL()}};
}

const char16_t* const MarkerText = u"<a>\n  <b x=\"1\" y=\"2\">t</b>\n\t  \n</a>";

// Takes the line before the column, the reverse of Pos: Loc(2, 6, 2, 11) is expected back as {6,
// 2} to {11, 2}. A -1 marks a part that is not given.
Ref<IyXMLLocation> Loc(Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                       const Ref<IyXMLAddress>& Address = nullptr) {
  return New<CyXMLLocation>(StringView(u""), Line, Linepos, Line2, Linepos2, Address, u"");
}

Ref<IyXMLAddress> Address(std::initializer_list<Integer> Indexes) {
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  for (Integer I : Indexes) L->InsertAtEnd(I);
  return New<CyXMLAddress>(L, false, false, false);
}

TEST(EditorMarkers, RangeDegradesFromLocationToLineToNodeToNone) {
  const Ref<TxEditor> E = MakeTestEditor(MarkerText);
  ASSERT_EQ(E->getFiletypeID(), idXML);
  const Ref<IyXMLAddress> SaxonY = New<CyXMLAddress>(New<CyXMLSaxonLocation>(2, 18, u"y"));
  const Ref<IyXMLAddress> SaxonZ = New<CyXMLAddress>(New<CyXMLSaxonLocation>(2, 18, u"z"));
  struct Case {
    const char* Name;
    Ref<IyXMLLocation> Location;
    Pos Min, Max;
  };
  const Pos None{1, 1};  // a marker without a range sits empty at the start
  const Case Cases[] = {
      {"both ends", Loc(2, 6, 2, 11), {6, 2}, {11, 2}},
      {"both ends over lines", Loc(1, 2, 2, 4), {2, 1}, {4, 2}},
      {"equal ends: trimmed line", Loc(2, 5, 2, 5), {3, 2}, {23, 2}},
      {"line only", Loc(2, -1, -1, -1), {3, 2}, {23, 2}},
      {"blank line: whole line", Loc(3, -1, -1, -1), {1, 3}, {4, 3}},
      {"second end past the text: trimmed line", Loc(2, 3, 9, 1), {3, 2}, {23, 2}},
      {"line past the text: none", Loc(9, 1, 9, 5), None, None},
      {"line 0: none", Loc(0, 1, 0, 5), None, None},
      {"nothing: none", Loc(-1, -1, -1, -1), None, None},
      {"saxon attribute: inside its quotes", Loc(-1, -1, -1, -1, SaxonY), {15, 2}, {16, 2}},
      {"saxon attribute missing: element name", Loc(-1, -1, -1, -1, SaxonZ), {4, 2}, {5, 2}},
      {"address: element name", Loc(-1, -1, -1, -1, Address({1, 1})), {4, 2}, {5, 2}},
      {"address of no element: none", Loc(-1, -1, -1, -1, Address({1, 2})), None, None},
      {"stale line, address: element name", Loc(40, -1, -1, -1, Address({1, 1})), {4, 2}, {5, 2}},
  };
  for (const Case& C : Cases) {
    Ref<IyGUID> GUID;
    E->CreateMarker(C.Location, true, nullptr, GUID);
    ASSERT_TRUE(GUID) << C.Name;
    EXPECT_EQ(MarkerRange(E, GUID), std::make_pair(C.Min, C.Max)) << C.Name;
  }
  // A range found by address is written back and the address dropped.
  const Ref<IyXMLLocation> L = Loc(-1, -1, -1, -1, Address({1, 1}));
  Ref<IyGUID> GUID;
  E->CreateMarker(L, false, nullptr, GUID);
  EXPECT_EQ(L->getLine(), 2);
  EXPECT_EQ(L->getLinepos(), 4);
  EXPECT_EQ(L->getLinepos2(), 5);
  EXPECT_FALSE(L->getXMLAddressWithText());
  EXPECT_FALSE(E->getMarkupMarkers()->getMarkers(GUID)->getVisible());
}

TEST(EditorMarkers, ClusterMarksOwnErrorsAndOthersWithoutRange) {
  const Ref<TxEditor> E = MakeTestEditorAt(u"file:///tmp/own.xml", MarkerText);
  const Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  auto Err = [](StringView URL, Integer Line, StringView Reason) {
    return New<CyXMLErr>(New<CyXMLLocation>(URL, Line, 4, Line, 5), Reason, errError);
  };
  Cluster->Add(u"first", Err(u"file:///tmp/own.xml", 2, u"own"));
  Cluster->Add(u"second", Err(u"file:///tmp/other.xml", 2, u"other"));
  Cluster->Add(u"third", Err(u"\x01:not a url", 2, u"bad"));
  Cluster->Add(u"fourth", Err(u"file:///tmp/own.xml", 99, u"stale"));
  E->CreateMarkers(Cluster);
  const Ref<IxMarkupMarkers> M = E->getMarkupMarkers();
  ASSERT_EQ(M->getCount(), 4);
  // Keyed by reason so that the test does not depend on the order of the markers. The reason reads
  // back with a full stop added, so the lookups below use that form.
  std::map<String, std::pair<Pos, Pos>> ByReason;
  for (Integer I = 1; I <= 4; ++I) {
    const Ref<IxMarkupMarker> K = M->getMarkersByIndex(I);
    EXPECT_TRUE(K->getVisible());
    ByReason[K->getXMLErr()->getReason()] = MarkerRange(E, K->getGUID());
  }
  EXPECT_EQ(ByReason[u"own."], std::make_pair(Pos{4, 2}, Pos{5, 2}));
  for (const char16_t* Other : {u"other.", u"bad.", u"stale."})
    EXPECT_EQ(ByReason[Other], std::make_pair(Pos{1, 1}, Pos{1, 1})) << std::string(Other, Other + 3);
  E->DestroyAllMarkers();
  EXPECT_EQ(M->getCount(), 0);
}

TEST(EditorMarkers, MarkersFollowEditsAndGoToMarker) {
  const Ref<TxEditor> E = MakeTestEditor(MarkerText);
  Ref<IyGUID> GUID;
  E->CreateMarker(Loc(2, 6, 2, 11), true, nullptr, GUID);
  E->Select(1, 1, 1, 1);
  E->setSelectedText(u"<!-- new -->\n");
  E->Select(3, 3, 3, 3);
  // Each of these letters counts as one column though it takes two bytes in UTF-8: the marker
  // moves from 6 and 11 to 8 and 13. Its line went from 2 to 3 with the line inserted above.
  E->setSelectedText(u"\u00e9\u00e9");  // before the marked text on its line
  EXPECT_EQ(MarkerRange(E, GUID), std::make_pair(Pos{8, 3}, Pos{13, 3}));
  E->GoToMarker(GUID, true, false);
  EXPECT_EQ(CaretPos(E), (Pos{8, 3}));
  EXPECT_EQ(SidekickPos(E), (Pos{13, 3}));
  EXPECT_EQ(E->getSelectedText(), u"x=\"1\"");
  // Deleting the marked text leaves an empty marker where it was.
  E->setSelectedText(u"");
  EXPECT_EQ(MarkerRange(E, GUID), std::make_pair(Pos{8, 3}, Pos{8, 3}));
  // A removed marker sends the caret to the start of the document.
  E->DestroyAllMarkers();
  // A selection is made first so that the collapse at the start can be told from a call that does
  // nothing.
  E->Select(2, 2, 4, 2);
  E->GoToMarker(GUID, true, false);
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
}

TEST(EditorSelection, ContainersFollowEditsAndRefuseForeignObjects) {
  const Ref<TxEditor> E = MakeTestEditor(u"one\ntwo\nthree");
  const Ref<IxMarkupSelection> Saved = E->SaveContainer(1, 3, 4, 3);
  E->Select(2, 2, 4, 2);
  const Ref<IxMarkupSelection> Copy = E->SaveContainer();
  E->Select(1, 1, 1, 1);
  E->setSelectedText(u"zero\n");
  ASSERT_TRUE(E->RestoreContainer(Saved));
  EXPECT_EQ(E->getSelectedText(), u"thr");
  EXPECT_EQ(CaretPos(E), (Pos{1, 4}));
  ASSERT_TRUE(E->RestoreContainerWithoutScroll(Copy));
  EXPECT_EQ(E->getSelectedText(), u"wo");
  // Not a selection, or one of another document: false, nothing moves.
  const Ref<TxEditor> Other = MakeTestEditor(u"elsewhere");
  for (const Ref<IxObject>& Bad :
       {Ref<IxObject>(New<CyXMLAddress>(nullptr)), Ref<IxObject>(Other->SaveContainer()), Ref<IxObject>()}) {
    EXPECT_FALSE(E->RestoreContainer(Bad));
    EXPECT_FALSE(E->RestoreContainerWithoutScroll(Bad));
    EXPECT_EQ(E->getSelectedText(), u"wo");
  }
}

TEST(EditorSelection, ByMoodyLocationAndPint) {
  const Ref<TxEditor> E = MakeTestEditor(u"<a>\n  <b x=\"1\">text</b>\n</a>");
  EXPECT_TRUE(E->SelectByXMLMoodyLocation(New<CyXMLMoodyLocation>(2, 3)));
  EXPECT_EQ(CaretPos(E), (Pos{3, 2}));
  EXPECT_EQ(E->getSelectedText(), u"<b x=\"1\">text</b>");
  // The caret is put on the element's name, and the pint taken from there still leads back to the
  // whole element after the selection has moved elsewhere.
  E->Select(4, 2, 4, 2);
  const Ref<IyXMLMoodyPint> Pint = E->getXMLMoodyPint();
  ASSERT_TRUE(Pint);
  E->Select(1, 1, 2, 1);
  EXPECT_TRUE(E->SelectByXMLMoodyPint(Pint));
  EXPECT_EQ(E->getSelectedText(), u"<b x=\"1\">text</b>");
  // Without a location or pint the selection collapses at the caret.
  E->Select(2, 2, 5, 2);
  // Null counts as success here, unlike SelectElementByJSONAddress, which returns false for it.
  EXPECT_TRUE(E->SelectByXMLMoodyPint(nullptr));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
  EXPECT_EQ(CaretPos(E), (Pos{2, 2}));
  E->Select(2, 2, 5, 2);
  EXPECT_TRUE(E->SelectByXMLMoodyLocationNoText(nullptr));
  EXPECT_TRUE(E->getSelectedTextIsEmpty());
}

TEST(EditorSelection, JSONAddressesBothWays) {
  const String Text = u"{\n  \"n\u00e4me\": [1, {\"k\": \"\u00e9\\n\"}],\n  \"x\": null\n}";
  const Ref<TxEditor> E = MakeTestEditor(Text);
  // The tree is parsed apart from the editor, so an address built from one of its values has to
  // lead to the same value in the editor's text.
  TyParsedJSON T = ParseJSONTree(Text);
  const Ref<IyJSONObject> Doc = T.Object();
  const Ref<IyJSONArray> Array = QueryOrRaise<IyJSONArray>(Doc->getMembers(0)->getValue());
  const Ref<IyJSONObject> Inner = QueryOrRaise<IyJSONObject>(Array->getMembers(1));
  struct Case {
    Ref<IyJSONValue> Value;
    const char16_t* Selected;
  };
  for (const Case& C : {Case{Array, u"[1, {\"k\": \"\u00e9\\n\"}]"}, Case{Inner, u"{\"k\": \"\u00e9\\n\"}"},
                        Case{Inner->getMembers(0)->getValue(), u"\"\u00e9\\n\""},
                        Case{Doc->getMembers(1)->getValue(), u"null"}, Case{Doc, Text.c_str()}}) {
    EXPECT_TRUE(E->SelectElementByJSONAddress(JSONAddressOfValue(C.Value)));
    // Selected text joins its lines with CR LF.
    String Want(C.Selected);
    // The search resumes two places on, behind the CR LF just put in; from At + 1 it would find
    // the same line feed again and never end. The backslash and the n inside the JSON string are
    // two ordinary characters and stay.
    for (size_t At = Want.find(u'\n'); At != String::npos; At = Want.find(u'\n', At + 2)) Want.replace(At, 1, u"\r\n");
    EXPECT_EQ(E->getSelectedText(), Want);
    // The caret is at the head of the value.
    EXPECT_EQ(CaretPos(E), (Pos{JSONLinepos(*C.Value->getHeadLocation()), C.Value->getHeadLocation()->Line}));
  }
  EXPECT_FALSE(E->SelectElementByJSONAddress(nullptr));
}

// Element navigation over a document with a declaration, a comment, an
// instruction and a CDATA section.
const char16_t* const NavText =
    u"<?xml version=\"1.0\"?>\n"
    u"<a>\n"
    u"  <!-- c <b> -->\n"
    u"  <b><![CDATA[x<y]]><?pi z?>t</b>\n"
    u"  <c/>\n"
    u"</a>";
// Heads and tails (C, L) of the elements above.
const Pos AHead{1, 2}, ATail{5, 6}, BHead{3, 4}, BTail{34, 4}, CHead{3, 5}, CTail{7, 5};

TEST(EditorNavigation, SelectCurrentElementWidensOutward) {
  const Ref<TxEditor> E = MakeTestEditor(NavText);
  // CDATA sections and instructions are nodes of their own: selected first.
  struct Case {
    const char* Name;
    Pos Start;
    std::vector<std::pair<Pos, Pos>> Steps;
  };
  const Case Cases[] = {
      {"text", {31, 4}, {{BHead, BTail}, {AHead, ATail}}},
      {"CDATA", {9, 4}, {{{6, 4}, {21, 4}}, {BHead, BTail}, {AHead, ATail}}},
      {"instruction", {25, 4}, {{{21, 4}, {29, 4}}, {BHead, BTail}, {AHead, ATail}}},
      {"comment", {8, 3}, {{{3, 3}, {17, 3}}, {AHead, ATail}}},
      {"empty element at its head", CHead, {{CHead, CTail}, {AHead, ATail}}},
  };
  for (const Case& C : Cases) {
    E->Select(C.Start.C, C.Start.L, C.Start.C, C.Start.L);
    // The selection is not reset between steps: each call widens what the previous one selected,
    // and Steps lists the results from the inside out.
    for (const auto& [Head, Tail] : C.Steps) {
      ASSERT_TRUE(E->SelectCurrentElement()) << C.Name;
      EXPECT_EQ(CaretPos(E), Head) << C.Name;
      EXPECT_EQ(SidekickPos(E), Tail) << C.Name;
    }
  }
}

TEST(EditorNavigation, BeginAndEndOfElement) {
  const Ref<TxEditor> E = MakeTestEditor(NavText);
  struct Case {
    const char* Name;
    Pos From;
    bool Begin;
    Pos To;
  };
  // A position at an element's head counts as outside it when going to the beginning, so b's head
  // leads to a's; going to the end from c's head stays with c.
  const Case Cases[] = {
      {"inside b to its head", {31, 4}, true, BHead},       {"at b's head to a's head", BHead, true, AHead},
      {"at b's tail to b's head", BTail, true, BHead},      {"at c's tail to c's head", CTail, true, CHead},
      {"inside b to its tail", {31, 4}, false, BTail},      {"at c's head to its tail", CHead, false, CTail},
      {"in the CDATA to its tail", {9, 4}, false, {21, 4}}, {"in the CDATA to its head", {9, 4}, true, {6, 4}},
  };
  for (const Case& C : Cases) {
    // The caret is parked at the start to show that the given position counts, not the caret.
    E->Select(1, 1, 1, 1);
    ASSERT_TRUE(C.Begin ? E->GoToBeginOfElement(C.From.C, C.From.L) : E->GoToEndOfElement(C.From.C, C.From.L))
        << C.Name;
    EXPECT_EQ(CaretPos(E), C.To) << C.Name;
    EXPECT_TRUE(E->getSelectedTextIsEmpty()) << C.Name;
  }
  // From the selection's ends.
  E->Select(31, 4, 2, 5);
  ASSERT_TRUE(E->GoToBeginOfCurrentElement());
  EXPECT_EQ(CaretPos(E), BHead);
  E->Select(1, 1, 31, 4);
  ASSERT_TRUE(E->GoToEndOfCurrentElement());
  EXPECT_EQ(CaretPos(E), BTail);
}

TEST(EditorNavigation, SelectRestOfElementAndNonXML) {
  const Ref<TxEditor> E = MakeTestEditor(NavText);
  ASSERT_TRUE(E->SelectRestOfElement(BHead.C, BHead.L));
  EXPECT_EQ(CaretPos(E), BHead);
  EXPECT_EQ(SidekickPos(E), BTail);
  E->Select(1, 1, 1, 1);
  EXPECT_FALSE(E->SelectRestOfElement(BHead.C + 1, BHead.L)) << "not at a head";
  EXPECT_EQ(CaretPos(E), (Pos{1, 1}));
  const Ref<TxEditor> J = MakeTestEditor(u"{\"a\": [1]}");
  ASSERT_NE(J->getFiletypeID(), idXML);
  EXPECT_FALSE(J->SelectCurrentElement());
  EXPECT_FALSE(J->GoToBeginOfElement(8, 1));
  EXPECT_FALSE(J->GoToEndOfElement(8, 1));
  EXPECT_FALSE(J->SelectRestOfElement(1, 1));
}

TEST(EditorActions, XPathHyperlinkAndCopy) {
  const Ref<TxEditor> E = MakeTestEditor(NavText);
  E->Select(31, 4, 31, 4);
  ASSERT_TRUE(E->CopyXPath(u""));
  EXPECT_EQ(ClipboardPasteText(), u"/a/b");
  // No hyperlink: false and nothing fired; a found one opens in the editor.
  Integer Fired = 0;
  // Starts as true so that the false expected later can only come from the event.
  bool InBrowser = true;
  E->OnOpenHyperlink = [&](TxEditor*, const Ref<IxObject>&, bool ShowInBrowser) {
    ++Fired;
    InBrowser = ShowInBrowser;
  };
  EXPECT_FALSE(E->FollowHyperlink());
  E->InputHooks.DetectHyperlink = [](TxEditor&, Integer Line, Integer Linepos, Ref<IxObject>* Target) {
    if (Line != 4 || Linepos != 31) return false;
    if (Target) *Target = New<CyXMLMoodyLocation>(Line, Linepos);
    return true;
  };
  EXPECT_TRUE(E->FollowHyperlink());
  EXPECT_EQ(Fired, 1);
  EXPECT_FALSE(InBrowser);
  E->Select(1, 1, 1, 1);
  EXPECT_FALSE(E->FollowHyperlink());
  EXPECT_EQ(Fired, 1);
  E->Select(3, 4, 6, 4);
  EXPECT_TRUE(E->CopyToClipboard());
  EXPECT_EQ(ClipboardPasteText(), u"<b>");
}

}  // namespace
