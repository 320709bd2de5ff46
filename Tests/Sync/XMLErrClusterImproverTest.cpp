// The cluster improver over a headless editor: the errors of the edited
// document end on their tokens, the others pass untouched, and the lists
// keep their number, lengths and order.
#include <gtest/gtest.h>

#include <fstream>

#include "../Completion/CompletionSupport.h"
#include "Support/TempFolder.h"
#include "Sync/XMLErrClusterImprover_y.h"

namespace {

// The location gets only a start here, so its end reads as line -1, position -1 until something
// sets it.
Ref<IyXMLErr> ClusterErr(StringView URL, StringView ReasonID, Integer Line, Integer Linepos) {
  return New<CyXMLErr>(nullptr, New<CyXMLLocation>(URL, Line, Linepos), u"Reported", u"", ReasonID, nullptr, errError);
}

// Formats start and end as "line.pos-line2.pos2"; an error at 2.12 without an end gives
// "2.12--1.-1".
std::string ClusterSpan(const Ref<IyXMLErr>& E) {
  Ref<IyXMLLocation> L = E->getLocation();
  return std::to_string(L->getLine()) + "." + std::to_string(L->getLinepos()) + "-" + std::to_string(L->getLine2()) +
         "." + std::to_string(L->getLinepos2());
}

TEST(XMLErrClusterImprover, ImprovesTheEditedDocumentsErrorsOnly) {
  TyTempFolder Dir;
  const std::string Path = (Dir / "a.xml").string();
  const std::string Text = "<a>\r\n  <b>text</c>\r\n</a>\r\n";
  std::ofstream(Path, std::ios::binary) << Text;
  Ref<IyURL> URL = New<CyURL>(UTF8ToCharStrict("file://" + Path));
  Ref<TxEditor> Editor = MakeCompletionEditor(UTF8ToCharStrict(Text), URL);
  const String Here = URL->getToStr();
  // No b.xml is written; only its URL has to differ from that of the edited document.
  const String Other = UTF8ToCharStrict("file://" + (Dir / "b.xml").string());

  Ref<IyXMLErrCluster> Cluster = New<CyXMLErrCluster>();
  Ref<IyXMLErr> Elsewhere = ClusterErr(Other, u"ETagRequired", 2, 12);
  Ref<IyXMLErr> NoURL = ClusterErr(u"::not a url::", u"ETagRequired", 2, 12);
  Cluster->Add(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{ClusterErr(Here, u"ETagRequired", 2, 12), Elsewhere}));
  // An empty list between two filled ones shows whether lists are dropped or shifted.
  Cluster->Add(New<CyXMLErrs>());
  Ref<IyXMLErrs> Third = New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{NoURL, ClusterErr(Here, u"NoSuchKey", 2, 7)});
  Third->setDescription(u"Schema");
  Cluster->Add(Third);

  Ref<IyXMLErrCluster> Result = XMLErrClusterImproverInstance()->Improve(*Editor, Cluster);
  ASSERT_NE(Result, Cluster);
  ASSERT_EQ(Result->getCount(), 3);
  EXPECT_EQ(Result->getXMLErrs(0)->getCount(), 2);
  EXPECT_EQ(Result->getXMLErrs(1)->getCount(), 0);
  EXPECT_EQ(Result->getXMLErrs(2)->getCount(), 2);
  // The third list went in labelled "Schema", so this also pins that labels are not carried into
  // the result.
  for (Integer I = 0; I < 3; ++I) EXPECT_EQ(Result->getXMLErrs(I)->getDescription(), u"");
  // The end tag's name; the element name of the fallback.
  EXPECT_EQ(ClusterSpan(Result->getXMLErrs(0)->getXMLErr(0)), "2.12-2.13");
  EXPECT_EQ(Result->getXMLErrs(0)->getXMLErr(1), Elsewhere);
  EXPECT_EQ(Result->getXMLErrs(2)->getXMLErr(0), NoURL);
  // Position 2.7 lies inside the text, so the fallback moves the start back to the "b" at 2.4 as
  // well as setting an end just past it.
  EXPECT_EQ(ClusterSpan(Result->getXMLErrs(2)->getXMLErr(1)), "2.4-2.5");
  // The given cluster is not changed.
  EXPECT_EQ(Cluster->getXMLErrs(2)->getDescription(), u"Schema");
  EXPECT_EQ(ClusterSpan(Cluster->getXMLErrs(0)->getXMLErr(0)), "2.12--1.-1");
}

}  // namespace
