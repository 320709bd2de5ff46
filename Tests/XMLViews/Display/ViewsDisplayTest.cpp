// The message views on a real X server with a window manager: an error
// tree, an error label and a DOM node list on one form. A click on the
// second message jumps to it (its row selected and focused), a double click
// jumps with the editor focused, the copied report is pasted by another
// program, and a click selects a result row. Screenshots in the light and
// the dark look are kept (ViewsDisplay-*.ppm in the working folder).
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "ClipboardHelper.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Utf_y.h"
#include "ThemeOfTheLook.h"
#include "XML/MSXML6_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLErrorLabel_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"

namespace {

Ref<IyXMLErr> DisplayMessage(StringView URL, Integer Line, StringView Reason, StringView Tag,
                             TyXMLErrSeverity Severity) {
  return New<CyXMLErr>(New<CyProcessorInfo>(u"Engine", u"Engine 1"), New<CyXMLLocation>(URL, Line, 2), Reason,
                       u"https://docs.example/" + String(Tag), u"ID-" + String(Tag), nullptr, Severity);
}

// SetUp builds the form, fills the three views and hooks OnJump; the test then drives them with
// real pointer input and reads the outcome from Jumps and from the controls. Input reaches the
// form while an event loop runs, so each step waits in LoopFor or ServeUntil before it checks.
class ViewsDisplay : public TyWindowManagerSuite<ViewsDisplay> {
 protected:
  void SetUp() override {
    // A skip leaves SetUp at once with Form still null. GoogleTest calls TearDown all the same, so
    // TearDown has to work without a form.
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(60, 60, 640, 420);
    Tree = new TyXMLErrorTreeView(Form.get());
    Tree->Construct();
    Tree->SetParent(Form.get());
    Tree->SetBounds(0, 0, 640, 200);
    Tree->OnJump = [this](TyXMLErrorTreeView*, const String& URL, TyXMLErrSeverity, bool Hyper, const Ref<IyGUID>&,
                          bool Focus) {
      Jumps.push_back(CharToUTF8Lenient(URL) + (Hyper ? " hyper" : "") + (Focus ? " focus" : ""));
    };
    Label = new TyXMLErrorLabel(Form.get());
    Label->SetParent(Form.get());
    Label->SetBounds(0, 204, 640, 20);
    List = new TXMLDOMNodeListBoxW(Form.get());
    List->SetParent(Form.get());
    List->SetBounds(0, 230, 640, 190);
    List->setColorGroup(colGroupB);
    ASSERT_TRUE(ShowAndActivate(*Form));
    Tree->Open(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{
                   DisplayMessage(u"file:///tmp/a.xml", 3, u"First message", u"one", errError),
                   DisplayMessage(u"file:///tmp/b.xml", 7, u"Second message\nacross lines", u"two", errWarning),
                   DisplayMessage(u"file:///tmp/c.xml", 9, u"Third message", u"three", errInfo)}),
               false);
    Label->Open(New<CyXMLErr>(u"The expression has an error at offset 4", errError));
    Document = XMLEngine()->CreateDocument(false);
    Document->Set_async(false);
    ASSERT_TRUE(
        Document->loadXML(u"<books><book id='b1'>Moby Dick</book><book id='b2'>Ulysses</book>"
                          u"<!-- stock --><book id='b3'>Emma</book></books>"));
    // Set before selectNodes, so that the union with comment() is read as XPath.
    Document->setProperty(u"SelectionLanguage", String(u"XPath"));
    // A union comes back in document order: two books, the comment, the third book. The comment
    // therefore has index 2, which the test picks.
    List->Open(New<CyMSXPathList>(Document->selectNodes(u"//book|//comment()")), u"");
  }
  // The look is global to the process, so it is put back here too, in case a test stopped halfway
  // through Screens.
  void TearDown() override {
    SetThemeDarkMode(false);
    SetNCThemeOpener(nullptr);
    Form.reset();
  }
  // Turns a client point of C into xdotool words in screen coordinates; --sync makes xdotool wait
  // until the pointer has moved before the click follows.
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  // Counts from 0 in GetNext order and returns null when the tree has fewer nodes.
  PVirtualNode Row(Integer I) {
    PVirtualNode N = Tree->getTreeView()->GetFirst();
    for (; N && I > 0; --I) N = Tree->getTreeView()->GetNext(N);
    return N;
  }
  void Screens(const std::string& Name) {
    SetNCThemeOpener(&OpenThemeOfTheLook);
    for (bool Dark : {false, true}) {
      SetThemeDarkMode(Dark);
      RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
      // The condition stays false, so the loop runs its full time and the repaint reaches the
      // screen before the grab.
      LoopFor([] { return false; }, 1);
      SaveScreen("ViewsDisplay-" + Name + "-" + (Dark ? "dark" : "light") + ".ppm");
    }
    SetThemeDarkMode(false);
    SetNCThemeOpener(nullptr);
  }

  std::unique_ptr<TyForm> Form;
  TyXMLErrorTreeView* Tree = nullptr;
  TyXMLErrorLabel* Label = nullptr;
  TXMLDOMNodeListBoxW* List = nullptr;
  Ref<IXMLDOMDocument2> Document;
  // Filled by OnJump, oldest first; cleared between steps so that an earlier jump can't satisfy a
  // later wait.
  std::vector<std::string> Jumps;
};

TEST_F(ViewsDisplay, ClickJumpsDoubleClickFocusesCopyReachesAnotherProgramAndARowIsSelected) {
  TVirtualStringTreeEx* T = Tree->getTreeView();
  const TRect Second = T->GetDisplayRect(Row(1), 1, false);
  TyInputScript Click({MoveTo(T, TPoint{Second.Left + 20, (Second.Top + Second.Bottom) / 2}), {"click", "1"}});
  const bool Jumped = LoopFor([&] { return Click.Done() && !Jumps.empty(); });
  // Saved before the assertion, which would leave the test on failure.
  if (!Jumped) SaveScreen("ViewsDisplay-failed.ppm");
  ASSERT_TRUE(Jumped) << Second.Left << "," << Second.Top << " focused " << (T->FocusedNode() != nullptr);
  EXPECT_EQ(Jumps.front(), "file:///tmp/b.xml");
  EXPECT_EQ(T->FocusedNode(), Row(1));
  EXPECT_TRUE(T->Selected(Row(1)));
  EXPECT_EQ(T->getText(Row(1), 1), u"Second message across lines.");
  Jumps.clear();
  // No pointer move here: the pointer still rests on the second message from the first click.
  TyInputScript Double({{"click", "--repeat", "2", "--delay", "80", "1"}});
  // The first click of the pair may report a jump without focus, so the wait looks at the last
  // entry.
  ASSERT_TRUE(LoopFor([&] { return Double.Done() && !Jumps.empty() && Jumps.back().ends_with("focus"); }));
  EXPECT_EQ(Jumps.back(), "file:///tmp/b.xml hyper focus");

  Tree->CopyToClipboard();
  // Under X11 the program that owns the clipboard hands out the data on request. ServeUntil keeps
  // this process answering until the helper has exited.
  TyHelper Paste({"paste"});
  ASSERT_GT(Paste.Pid, 0);
  ASSERT_TRUE(Paste.ServeUntil([&] { return Paste.Exited(); }));
  EXPECT_EQ(
      Paste.Output,
      "Second message across lines.\r\nID-two https://docs.example/two\r\nfile:///tmp/b.xml 7:2\r\nEngine\r\n\r\n");

  const Integer RowHeight = List->getListBox()->getItemHeight();
  // Two and a half row heights down is the middle of row 2: with a height of 20, y is 50, inside
  // 40 to 59.
  TyInputScript Pick({MoveTo(List->getListBox(), TPoint{40, RowHeight * 2 + RowHeight / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Pick.Done() && List->getFirstSelectedIndex() == 2; }));
  EXPECT_EQ(List->getXPathOfFirstSelectedXMLDOMNode(u""), u"/books/comment()");
  Screens("views");
  List->setShowXPaths(false);
  Screens("nodes");
}

}  // namespace
