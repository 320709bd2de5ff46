// The error tree on the offscreen screen: the two layouts, markers asked
// and removed through the host's events, jumps, the first error, the copy
// text, and the texts of the message rows.
#include <gtest/gtest.h>

#include "System/Utf_y.h"

#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

namespace {

Ref<IyXMLErr> TreeMessage(StringView URL, Integer Line, Integer Linepos, StringView Reason, TyXMLErrSeverity Severity,
                          StringView ReasonDoc = u"", StringView ReasonID = u"") {
  return New<CyXMLErr>(New<CyProcessorInfo>(u"Engine", u"Engine 1"), New<CyXMLLocation>(URL, Line, Linepos), Reason,
                       ReasonDoc, ReasonID, nullptr, Severity);
}

Ref<IyXMLErrs> TreeList(StringView Description, const std::vector<Ref<IyXMLErr>>& Messages) {
  const Ref<CyXMLErrs> L = New<CyXMLErrs>(Messages);
  L->setDescription(Description);
  return L;
}

class XMLErrorTreeView : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 600, 300);
    View = new TyXMLErrorTreeView(&Form);
    View->Construct();
    View->SetParent(&Form);
    View->SetBounds(0, 0, 600, 300);
    View->OnCreateMarker = [this](TyXMLErrorTreeView*, const Ref<IyXMLErr>& E, Ref<IyGUID>& Marker,
                                  Ref<IyXMLErr>& Improved) {
      Log += "marker:" + CharToUTF8Lenient(E->getReason()) + " ";
      Marker = New<CyGUID>();
      if (E->getReason() == u"improve me.") Improved = TreeMessage(u"file:///a.xml", 1, 1, u"Improved", errError);
    };
    View->OnDestroyAllMarkers = [this](TyXMLErrorTreeView*, const String& URL) {
      Log += "destroy:" + CharToUTF8Lenient(URL) + " ";
    };
    View->OnJump = [this](TyXMLErrorTreeView*, const String& URL, TyXMLErrSeverity, bool Hyper,
                          const Ref<IyGUID>& Marker, bool Focus) {
      Log += "jump:" + CharToUTF8Lenient(URL) + (Hyper ? ":hyper" : "") + (Focus ? ":focus" : "") +
             (Marker ? ":marker" : "") + " ";
    };
    View->OnOpenDoc = [this](TyXMLErrorTreeView*, const String& URL) { Log += "doc:" + CharToUTF8Lenient(URL) + " "; };
    Form.Show();
  }
  PVirtualNode Row(Integer I) {
    PVirtualNode N = View->getTreeView()->GetFirst();
    for (; N && I > 0; --I) N = View->getTreeView()->GetNext(N);
    return N;
  }

  std::string Log;  // outlives the form: rows report to it while they go
  TyForm Form{nullptr};
  TyXMLErrorTreeView* View = nullptr;
};

TEST_F(XMLErrorTreeView, OneListIsFlatTwoListsAreGroupedAndExpanded) {
  const Ref<IyXMLErrs> A = TreeList(u"First", {TreeMessage(u"file:///a.xml", 3, 4, u"One", errError),
                                               TreeMessage(u"file:///a.xml", 5, -1, u"improve me", errWarning)});
  View->Open(A, false);
  TVirtualStringTreeEx* T = View->getTreeView();
  EXPECT_EQ(T->RootNodeCount(), 2u);
  EXPECT_EQ(T->Header().Columns(0).Width, 0);
  EXPECT_EQ(Log, "marker:One. marker:improve me. ");
  EXPECT_EQ(T->getText(Row(1), 1), u"Improved.");  // the host's improved message is shown
  Log.clear();
  const Ref<CyXMLErrCluster> Two = New<CyXMLErrCluster>();
  Two->Add(A);
  Two->Add(TreeList(u"Second", {TreeMessage(u"file:///b.xml", 1, 1, u"Three", errFatal)}));
  View->Open(Ref<IyXMLErrCluster>(Two), false);
  // The old rows removed their documents' markers before the new ones came.
  EXPECT_EQ(Log.substr(0, 48), "destroy:file:///a.xml destroy:file:///a.xml mark");
  EXPECT_EQ(T->RootNodeCount(), 2u);
  EXPECT_EQ(T->Header().Columns(0).Width, 25);
  EXPECT_EQ(T->getText(Row(0), 1), u"First");
  EXPECT_EQ(T->getText(Row(3), 1), u"Second");
  EXPECT_EQ(T->getText(Row(4), 1), u"Three.");
  EXPECT_TRUE(T->Expanded(Row(0)));
  Log.clear();
  View->Close();
  EXPECT_EQ(Log, "destroy:file:///a.xml destroy:file:///a.xml destroy:file:///b.xml ");
  EXPECT_EQ(T->RootNodeCount(), 0u);
}

TEST_F(XMLErrorTreeView, JumpsAndTheFirstError) {
  View->setAutoJumpToFirstError(true);
  View->Open(
      TreeList(u"L", {TreeMessage(u"", 1, 1, u"No URL", errError), TreeMessage(u"file:///ok.xml", 1, 1, u"Fine", errOk),
                      TreeMessage(u"file:///w.xml", 2, 3, u"Warn", errWarning)}),
      true);
  TVirtualStringTreeEx* T = View->getTreeView();
  EXPECT_EQ(T->FocusedNode(), Row(2));  // warnings count; no URL and errOk are skipped
  EXPECT_NE(Log.find("jump:file:///w.xml:marker "), std::string::npos);
  Log.clear();
  T->SetFocusedNode(Row(1));  // an errOk message still jumps when selected
  EXPECT_EQ(Log, "jump:file:///ok.xml:marker ");
  Log.clear();
  T->SetFocusedNode(Row(0));  // no URL: nothing
  EXPECT_EQ(Log, "");
  T->ClearSelection();
  T->SetSelected(Row(2), true);
  View->DoJumpEvent(T->GetFirstSelected(), true, true);  // what a double click does
  EXPECT_EQ(Log, "jump:file:///w.xml:hyper:focus:marker ");
  // All lists empty: only list rows, and no first error.
  const Ref<CyXMLErrCluster> Empty = New<CyXMLErrCluster>();
  Empty->Add(TreeList(u"A", {}));
  Empty->Add(TreeList(u"B", {}));
  View->Open(Ref<IyXMLErrCluster>(Empty), true);
  EXPECT_EQ(T->RootNodeCount(), 2u);
  EXPECT_EQ(T->SelectedCount(), 0);
}

// Sorting orders the messages by file name, then line, then column.
TEST_F(XMLErrorTreeView, SortingOrdersByFileLineAndColumn) {
  View->Open(TreeList(u"L", {TreeMessage(u"file:///b.xml", 1, 1, u"B", errError),
                             TreeMessage(u"file:///a.xml", 2, 9, u"A29", errError),
                             TreeMessage(u"file:///a.xml", 2, 3, u"A23", errError),
                             TreeMessage(u"file:///a.xml", 1, 7, u"A17", errError)}),
             false);
  TVirtualStringTreeEx* T = View->getTreeView();
  T->SortTree(3, sdAscending);
  std::string Order;
  for (Integer I = 0; I < 4; ++I) Order += CharToUTF8Lenient(T->getText(Row(I), 1)) + " ";
  EXPECT_EQ(Order, "A17. A23. A29. B. ");
}

TEST_F(XMLErrorTreeView, CopyTextOfSelectedMessages) {
  const Ref<CyXMLErrCluster> C = New<CyXMLErrCluster>();
  C->Add(TreeList(u"L1", {TreeMessage(u"ftp://me:secret@host/x.xml", 12, -1, u"Bad\r\nthing\nhere\rnow", errError,
                                      u"https://docs.example/e1", u"E1"),
                          TreeMessage(u"file:///y.xml", 12, 5, u"Two", errWarning)}));
  C->Add(TreeList(u"L2", {TreeMessage(u"file:///z.xml", -1, -1, u"Three", errInfo)}));
  View->Open(Ref<IyXMLErrCluster>(C), false);
  TVirtualStringTreeEx* T = View->getTreeView();
  EXPECT_FALSE(View->CanCopyToClipboard());
  EXPECT_EQ(View->ClipboardText(), u"");
  T->SetSelected(Row(0), true);  // a list row copies all its messages
  EXPECT_TRUE(View->CanCopyToClipboard());
  EXPECT_EQ(View->ClipboardText(),
            u"Bad thing here now.\r\nE1 https://docs.example/e1\r\nftp://me:***@host/x.xml 12\r\nEngine\r\n\r\n"
            u"Two.\r\n\r\nfile:///y.xml 12:5\r\nEngine\r\n\r\n");
  T->ClearSelection();
  T->SetSelected(Row(4), true);
  EXPECT_EQ(View->ClipboardText(), u"Three.\r\n\r\nfile:///z.xml\r\nEngine\r\n\r\n");
  View->SelectAll();  // every list and message: each message once, lists copy nothing
  EXPECT_EQ(View->ClipboardText(),
            u"Bad thing here now.\r\nE1 https://docs.example/e1\r\nftp://me:***@host/x.xml 12\r\nEngine\r\n\r\n"
            u"Two.\r\n\r\nfile:///y.xml 12:5\r\nEngine\r\n\r\nThree.\r\n\r\nfile:///z.xml\r\nEngine\r\n\r\n");
  T->ClearSelection();
  // The details cell of a documented message opens its link through the host.
  EXPECT_EQ(T->getText(Row(1), 2), u"E1");
  View->getTreeView()->OnNodeClick(T, THitInfo{Row(1), hiOnItem, 2});
  View->getTreeView()->OnNodeClick(T, THitInfo{Row(2), hiOnItem, 2});
  EXPECT_EQ(Log.substr(Log.find("doc:")), "doc:https://docs.example/e1 ");
  // The built-in processor is named by what runs it, as its lists name it.
  const Ref<CyXMLErrCluster> Built = New<CyXMLErrCluster>();
  Built->Add(TreeList(
      u"L", {New<CyXMLErr>(New<CyProcessorInfo>(u"MSXML", u"MSXML 6"), New<CyXMLLocation>(u"file:///w.xml", 1, 1),
                           u"Four", u"", u"", nullptr, errError)}));
  View->Open(Ref<IyXMLErrCluster>(Built), false);
  T->ClearSelection();
  T->SetSelected(Row(0), true);
  EXPECT_EQ(View->ClipboardText(), u"Four.\r\n\r\nfile:///w.xml 1:1\r\nlibxml2\r\n\r\n");
}

// The copy follows the tree's order and its selection, whatever order the
// rows were made in: after a sort, and with rows left out between the
// selected ones.
TEST_F(XMLErrorTreeView, CopyFollowsTreeOrderAndGapsInTheSelection) {
  std::vector<Ref<IyXMLErr>> Messages;
  for (Integer Line = 1; Line <= 4; ++Line)
    Messages.push_back(TreeMessage(u"file:///a.xml", Line, 1, u"M" + UTF8ToChar(std::to_string(Line)), errError));
  View->Open(TreeList(u"L", Messages), false);
  TVirtualStringTreeEx* T = View->getTreeView();
  const auto Lines = [](int Line) {
    const String N = UTF8ToChar(std::to_string(Line));
    return u"M" + N + u".\r\n\r\nfile:///a.xml " + N + u":1\r\nEngine\r\n\r\n";
  };
  T->SetSelected(Row(0), true);
  T->SetSelected(Row(2), true);
  T->SetSelected(Row(3), true);
  EXPECT_EQ(View->ClipboardText(), Lines(1) + Lines(3) + Lines(4));
  View->SelectAll();
  EXPECT_EQ(View->ClipboardText(), Lines(1) + Lines(2) + Lines(3) + Lines(4));
  T->SortTree(3, sdDescending);
  T->ClearSelection();
  T->SetSelected(Row(0), true);
  T->SetSelected(Row(2), true);
  EXPECT_EQ(View->ClipboardText(), Lines(4) + Lines(2));
  View->SelectAll();
  EXPECT_EQ(View->ClipboardText(), Lines(4) + Lines(3) + Lines(2) + Lines(1));
  // A reopened list copies its own rows only.
  View->Open(TreeList(u"L", {Messages[1]}), false);
  View->SelectAll();
  EXPECT_EQ(View->ClipboardText(), Lines(2));
}

TEST(XMLErrorTreeViewTexts, DescriptionsLinksAndLocations) {
  EXPECT_EQ(XMLErrorTreeViewDescription(u"a\r\nb\nc\rd\r\n"), u"a b c d ");
  struct {
    StringView Doc;
    bool Opens;
  } Docs[] = {{u"https://x.org/a", true},
              {u"HTTP://x.org/a", true},
              {u"file:///tmp/a.html", true},
              {u"javascript:alert(1)", false},
              {u"", false},
              {u"not a url", false}};
  for (const auto& D : Docs) EXPECT_EQ(XMLErrorTreeViewCanOpenDoc(D.Doc), D.Opens) << CharToUTF8Lenient(D.Doc);
  const auto L = [](Integer Line, Integer Linepos) { return New<CyXMLLocation>(u"file:///a.xml", Line, Linepos); };
  EXPECT_EQ(XMLErrorTreeViewLocationText(u"u", L(12, -1)), u"u 12");
  EXPECT_EQ(XMLErrorTreeViewLocationText(u"u", L(12, 5)), u"u 12:5");
  EXPECT_EQ(XMLErrorTreeViewLocationText(u"u", L(-1, 5)), u"u");
  EXPECT_EQ(XMLErrorTreeViewLocationText(u"u", New<CyXMLLocation>(u"", 3, 3)), u"");
}

}  // namespace
