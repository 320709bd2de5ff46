// The DOM node list and the error label on the offscreen screen: a result of
// nodes from the XML engine and one of atomic values, selection queries,
// writing the selection, and the label's texts, icons and height.
#include <gtest/gtest.h>

#include "System/Utf_y.h"

#include "Controls/Form_y.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XPathSiblingCounter_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLErrorLabel_y.h"

namespace {

// A result of atomic values (the Java processors return such): texts with
// their kind codes and routes, no nodes.
class TyAtomicResult final : public CyObject, public virtual IXMLDOMXPathList {
 public:
  explicit TyAtomicResult(std::vector<String> Texts) : _Texts(std::move(Texts)) {}
  // Both Find overloads report no match, so the list cannot locate a row through a node and has to
  // use the index or the route.
  Integer Find(const Ref<IXMLDOMNode>&) override { return -1; }
  Integer Find(const Ref<IyXMLMoodyPint>&) override { return -1; }
  Integer getLength() override { return static_cast<Integer>(_Texts.size()); }
  Ref<IXMLDOMNode> getItem(Integer) override { return nullptr; }
  // The index is not checked here, so the list must ask only for rows from 0 to getLength() - 1.
  String getItemText(Integer I) override { return _Texts[static_cast<size_t>(I)]; }
  Integer getItemType(Integer) override { return 5; }
  // Builds the route from a single digit: index 1 gives "$[1]". This holds for indexes 0 to 9
  // only.
  String getRoute(Integer I) override { return u"$[" + String(1, static_cast<Char>(u'0' + I)) + u"]"; }
  Ref<IyXMLMoodyPint> getXMLMoodyPint(Integer) override { return nullptr; }
  bool getSupportsXMLMoodyLocation() override { return false; }
  bool getSupportsXMLMoodyPint() override { return false; }
  Ref<IyXMLDOM> getXMLDOM() override { return nullptr; }

 private:
  std::vector<String> _Texts;
};

class ListSink : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    // Count is in bytes and a Char takes two, so "two" arrives as 6 bytes and is appended as 3
    // characters.
    Text.append(static_cast<const Char*>(P), static_cast<size_t>(Count / 2));
  }
  String Text;
};

class XMLDOMNodeListBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 400, 300);
    List = new TXMLDOMNodeListBoxW(&Form);
    List->SetParent(&Form);
    List->SetBounds(0, 0, 400, 300);
    // Toggling a second row and SelectAll below both need more than one row to be selectable.
    List->setMultiSelect(true);
    Form.Show();
  }
  Ref<IXMLDOMXPathList> Nodes(StringView XPath) {
    // The document is kept in the fixture, so it lives as long as the test that works with its
    // nodes. The XPath "/a/b" yields the element with id 1, then the one with id 2.
    Document = XMLEngine()->CreateDocument(false);
    Document->Set_async(false);
    EXPECT_TRUE(Document->loadXML(u"<a><b id='1'>x</b><b id='2'>y</b></a>"));
    Document->setProperty(u"SelectionLanguage", String(u"XPath"));
    return New<CyMSXPathList>(Document->selectNodes(XPath));
  }
  String Written() {
    // Catches everything the list writes as one string, line breaks included.
    const Ref<ListSink> S = New<ListSink>();
    List->WriteSelectedNodes(Ref<IyOutputStream>(S));
    return S->Text;
  }

  TyForm Form{nullptr};
  TXMLDOMNodeListBoxW* List = nullptr;
  Ref<IXMLDOMDocument2> Document;
};

TEST_F(XMLDOMNodeListBox, AtomicValues) {
  List->Open(New<TyAtomicResult>(std::vector<String>{u"one", u"two", u"three"}), u"");
  EXPECT_EQ(List->getXMLDOMNodesCount(), 3);
  EXPECT_EQ(List->getListBox()->getItemCount(), 3);
  // Opening a result selects nothing, so the index is -1 and there is no route yet.
  EXPECT_EQ(List->getFirstSelectedIndex(), -1);
  EXPECT_FALSE(List->getFirstSelectedJSONRoute());
  List->SelectNodeByIndex(1);
  // Row 1 is selected, yet an atomic value has no node; its text and route are all that identify
  // it.
  EXPECT_FALSE(List->getFirstSelectedXMLDOMNode());
  EXPECT_EQ(List->getSelectedXMLDOMNodesText(0), u"two");
  EXPECT_EQ(List->getFirstSelectedJSONRoute()->getJSONRoute(), u"$[1]");
  // Adds row 2 to the selected row 1. The selection now has positions 0 and 1, so -1 and 2 are out
  // of range and answer null or an empty text instead of failing.
  List->getListBox()->Select(2, stToggle, false);
  EXPECT_EQ(Written(), u"two\r\nthree");  // CR LF between, none after the last
  EXPECT_FALSE(List->getSelectedXMLDOMNodes(-1));
  EXPECT_FALSE(List->getSelectedXMLDOMNodes(2));
  EXPECT_EQ(List->getSelectedXMLDOMNodesText(2), u"");
  List->SelectNodeByXMLAddressWithoutText(New<CyXMLAddress>(Ref<IyXMLSaxonLocation>()));
  EXPECT_EQ(List->getFirstSelectedIndex(), -1);  // no node to find it in
  List->SelectNodeByJSONRoute(New<CyJSONRoute>(u"$[2]"));
  EXPECT_EQ(List->getFirstSelectedIndex(), 2);
  // A route that matches no row clears the selection; row 2 from the call before must not stay
  // selected.
  List->SelectNodeByJSONRoute(New<CyJSONRoute>(u"$[9]"));
  EXPECT_EQ(List->getFirstSelectedIndex(), -1);
  List->Close();
  EXPECT_EQ(List->getSelectedXMLDOMNodesCount(), 0);
  EXPECT_EQ(List->getListBox()->getItemCount(), 0);
}

TEST_F(XMLDOMNodeListBox, NodesAsPathsAndAsThemselves) {
  List->Open(Nodes(u"/a/b"), u"");
  List->SelectAll();
  EXPECT_EQ(List->getSelectedXMLDOMNodesCount(), 2);
  // Each row is the path, then the attribute value, then the text, separated by spaces:
  // "/a[1]/b[1]", "1" and "x" for the first node.
  EXPECT_EQ(Written(), u"/a[1]/b[1] 1 x\r\n/a[1]/b[2] 2 y");
  List->setShowXPaths(false);  // no reopening needed
  EXPECT_EQ(Written(), u"b 1 x\r\nb 2 y");
  // Hiding the text drops only the last part of a row; the attribute value stays.
  List->setShowText(false);
  EXPECT_EQ(Written(), u"b 1\r\nb 2");
  EXPECT_EQ(List->getXPathOfSelectedXMLDOMNodes(1), XPathOfXMLDOMNode(List->getSelectedXMLDOMNodes(1), u""));
  EXPECT_EQ(List->getXPathOfSelectedXMLDOMNodes(1).substr(0, 4), u"/a/b");
  List->SelectNodeByIndex(1);
  EXPECT_EQ(List->getFirstSelectedXMLDOMNode()->Get_text(), u"y");
  // Positions count within the selection, not the list. With only row 1 selected, position 0 means
  // the second node.
  EXPECT_EQ(List->getXPathOfFirstSelectedXMLDOMNode(u""), List->getXPathOfSelectedXMLDOMNodes(0));
  // An index of -1 is the way to clear the selection.
  List->SelectNodeByIndex(-1);
  EXPECT_EQ(List->getSelectedXMLDOMNodesCount(), 0);
  List->Repaint();  // the rows paint through the painter without failing
}

// Builds a message from just a reason and a severity, which is all these label checks need.
Ref<IyXMLErr> LabelMessage(StringView Reason, TyXMLErrSeverity Severity) { return New<CyXMLErr>(Reason, Severity); }

TEST(XMLErrorLabel, TextsIconsAndHeight) {
  TyForm Form{nullptr};
  Form.SetBounds(10, 10, 300, 100);
  TyXMLErrorLabel* Label = new TyXMLErrorLabel(&Form);
  Label->SetParent(&Form);
  Label->SetBounds(0, 0, 300, 10);
  EXPECT_EQ(Label->Height(), 10);  // no window yet: not adjusted
  Form.Show();
  Label->HandleNeeded();
  // Measured once the window exists, as the height is adjusted only from then on. Turning the 3D
  // border off must then save exactly 2 pixels.
  const Integer With3D = Label->Height();
  Label->setCtl3D(false);
  Label->AdjustHeight();
  EXPECT_EQ(Label->Height(), With3D - 2);
  // Errors, warnings and infos get a full stop appended, while an errOk text stays as given. Only
  // errors and warnings have an icon, 1 and 0; -1 means none.
  struct {
    StringView Reason;
    TyXMLErrSeverity Severity;
    Integer Icon;
    StringView Text;
  } Cases[] = {{u"Bad", errError, 1, u"Bad."},
               {u"Odd", errWarning, 0, u"Odd."},
               {u"Note", errInfo, -1, u"Note."},
               {u"12 items", errOk, -1, u"12 items"}};
  Label->setSeverityImages(nullptr);  // the label works without a list
  for (const auto& C : Cases) {
    Label->Open(LabelMessage(C.Reason, C.Severity));
    EXPECT_EQ(Label->getSeverityImageIndex(), C.Icon);
    EXPECT_EQ(Label->getText(), C.Text);
    EXPECT_EQ(Label->TextLeft(), 1);  // without images every text starts at 1
  }
  // Closing must drop both the text and the icon index of the last message.
  Label->Close();
  EXPECT_EQ(Label->getText(), u"");
  EXPECT_EQ(Label->getSeverityImageIndex(), -1);
}

}  // namespace
