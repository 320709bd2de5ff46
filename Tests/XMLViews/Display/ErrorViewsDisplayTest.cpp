// The message views working with an editor on a real X server with a window
// manager: an editor with its error bar, an error tree whose messages the
// host marks in the editor, and the XPath box, on one form, wired as a
// document page wires them. A click on the second message puts the caret at
// its error (selected, the underline in the grabbed pixels), a double click
// focuses the editor, Ctrl+C in the tree gives the report to another
// program, the bar's text takes the caret back to its marker, and the XPath
// box takes keys and Tab. Screenshot: ErrorViewsDisplay.ppm in the working
// folder.
#include <gtest/gtest.h>

#include <QImage>

#include "ClipboardHelper.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/EditorColoring_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Actions/Actions_y.h"
#include "Platform/Svg/SVGIconImageList_y.h"
#include "System/Utf_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLErr_y.h"
#include "XMLViews/XMLErrorBar_y.h"
#include "XMLViews/XMLErrorTreeView_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

const char16_t* const PageURL = u"file:///tmp/page.xml";

class ErrorViewsDisplay : public TyWindowManagerSuite<ErrorViewsDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(40, 40, 700, 520);
    Editor = new TxEditor(Form.get());
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 0, 700, 220);
    Bar = new TyXMLErrorBar(Form.get());
    Bar->SetParent(Form.get());
    Bar->SetBounds(0, 222, 700, 20);
    Bar->setSeverityImages(&Images);
    Tree = new TyXMLErrorTreeView(Form.get());
    Tree->Construct();
    Tree->SetParent(Form.get());
    Tree->SetBounds(0, 246, 700, 200);
    Box = new TyXPathEditor(Form.get());
    Box->Construct();
    Box->SetParent(Form.get());
    Box->SetBounds(4, 460, 690, 30);
    // The host: messages of the page's URL are marked in its editor; a jump
    // goes to the marker; the bar follows the caret.
    Tree->OnCreateMarker = [this](TyXMLErrorTreeView*, const Ref<IyXMLErr>& E, Ref<IyGUID>& Marker, Ref<IyXMLErr>&) {
      Editor->CreateMarker(E->getLocation(), true, E, Marker);
    };
    Tree->OnDestroyAllMarkers = [this](TyXMLErrorTreeView*, const String&) { Editor->DestroyAllMarkers(); };
    Tree->OnJump = [this](TyXMLErrorTreeView*, const String&, TyXMLErrSeverity, bool, const Ref<IyGUID>& Marker,
                          bool Focus) {
      Editor->GoToMarker(Marker, true, Focus);
      Bar->Open(Editor);
    };
    Bar->OnClick = [this](const Ref<IyGUID>& Marker, bool Visible, const Ref<IyXMLErr>&) {
      ++BarClicks;
      Editor->GoToMarker(Marker, Visible, true);
    };
    Editor->LoadText(New<CyURL>(StringView(PageURL)), true,
                     u"<list>\n  <item kind='a'>one</item>\n  <item kind='zz'>two</item>\n"
                     u"  <item kind='b'>three</item>\n  <itme>four</itme>\n</list>\n");
    ASSERT_TRUE(ShowAndActivate(*Form));
    const auto Processor = New<CyProcessorInfo>(u"Engine", u"Engine 1");
    auto Message = [&](Integer Line, Integer C1, Integer C2, StringView Reason) -> Ref<IyXMLErr> {
      return New<CyXMLErr>(Processor, New<CyXMLLocation>(PageURL, Line, C1, Line, C2), Reason,
                           u"https://docs.example/v", u"V", nullptr, errError);
    };
    Tree->Open(New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{Message(2, 9, 17, u"The value 'a' is too short"),
                                                         Message(3, 9, 18, u"The value 'zz' is not allowed"),
                                                         Message(5, 4, 8, u"Element 'itme' is not expected")}),
               false);
  }
  void TearDown() override { Form.reset(); }
  PVirtualNode Row(Integer I) {
    PVirtualNode N = Tree->getTreeView()->GetFirst();
    for (; N && I > 0; --I) N = Tree->getTreeView()->GetNext(N);
    return N;
  }
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  // Pixels of the underline colour in the editor.
  int UnderlinePixels() {
    const QImage I = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const TColor C = ColorToRGB(Editor->getEditorColoring()->getValidationError()->getForegroundColor());
    const QRgb Want = qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
    const TPoint O = Editor->TWinControl::ClientToScreen(TPoint{0, 0});
    int N = 0;
    for (int Y = O.Y; Y < O.Y + Editor->Height(); ++Y)
      for (int X = O.X; X < O.X + Editor->Width(); ++X)
        if ((I.pixel(X, Y) & 0xFFFFFF) == (Want & 0xFFFFFF)) ++N;
    return N;
  }

  std::unique_ptr<TyForm> Form;
  TxEditor* Editor = nullptr;
  TyXMLErrorBar* Bar = nullptr;
  TyXMLErrorTreeView* Tree = nullptr;
  TyXPathEditor* Box = nullptr;
  TSVGIconImageList Images;
  int BarClicks = 0;
};

TEST_F(ErrorViewsDisplay, MessagesTakeTheCaretToTheirErrorsAndTheBarTakesItBack) {
  ASSERT_EQ(Editor->getMarkupMarkers()->getCount(), 3) << "every message marked while its row was made";
  TVirtualStringTreeEx* T = Tree->getTreeView();
  const TRect Second = T->GetDisplayRect(Row(1), 1, false);
  TyInputScript Click({MoveTo(T, TPoint{Second.Left + 20, (Second.Top + Second.Bottom) / 2}), {"click", "1"}});
  const bool Jumped = LoopFor([&] { return Click.Done() && Editor->getLine() == 3; });
  if (!Jumped) SaveScreen("ErrorViewsDisplay-failed.ppm");
  ASSERT_TRUE(Jumped);
  EXPECT_EQ(Editor->getSelectedText(), u"kind='zz'") << "the error's range selected";
  EXPECT_TRUE(T->Focused()) << "a click leaves the focus in the tree";
  EXPECT_EQ(Bar->getReason(), u"The value 'zz' is not allowed.");
  LoopFor([] { return false; }, 1);
  SaveScreen("ErrorViewsDisplay-jump.ppm");
  EXPECT_GT(UnderlinePixels(), 10) << "the underlines show";

  // Ctrl+C in the tree: the host's Copy command; another program pastes.
  TActionManager Actions(Form.get());
  TCustomAction* CopyAction = Actions.AddAction(std::make_unique<TCustomAction>());
  CopyAction->SetShortCut(ShortCut('C', ssCtrl));
  int Copies = 0;
  CopyAction->OnExecute = [&](TBasicAction*) {
    ++Copies;
    if (Tree->CanCopyToClipboard()) Tree->CopyToClipboard();
  };
  TyInputScript Copy(std::vector<std::vector<std::string>>{{"key", "ctrl+c"}});
  ASSERT_TRUE(LoopFor([&] { return Copy.Done() && Copies == 1; }));
  TyHelper Paste({"paste"});
  ASSERT_GT(Paste.Pid, 0);
  ASSERT_TRUE(Paste.ServeUntil([&] { return Paste.Exited(); }));
  EXPECT_EQ(Paste.Output,
            "The value 'zz' is not allowed.\r\nV https://docs.example/v\r\nfile:///tmp/page.xml 3:9\r\nEngine\r\n\r\n");

  // A double click focuses the editor.
  TyInputScript Double({{"click", "--repeat", "2", "--delay", "80", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Double.Done() && Editor->Focused(); }));
  SaveScreen("ErrorViewsDisplay.ppm");

  // The caret moves away; the bar's text takes it back to the marker.
  Editor->Select(1, 1, 1, 1);
  Bar->Open(Editor);
  ASSERT_EQ(Bar->getReason(), u"The value 'a' is too short.") << "the nearest marker: the first";
  const TRect R = Bar->getReasonRect();
  ASSERT_GT(R.Right, R.Left);
  TyInputScript BarClick({MoveTo(Bar, TPoint{R.Left + 3, (R.Top + R.Bottom) / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return BarClick.Done() && BarClicks == 1; }));
  EXPECT_EQ(Editor->getLine(), 2);
  EXPECT_EQ(Editor->getSelectedText(), u"kind='a'");

  // The XPath box takes keys and Tab to the next "#".
  Box->setText(u"");
  TyInputScript Type({MoveTo(Box->getEditorSingleLine(), TPoint{10, 5}),
                      {"click", "1"},
                      {"type", "--delay", "40", "//item[#]"},
                      {"key", "Home"},
                      {"key", "Tab"},
                      {"type", "2"}});
  const bool Typed = LoopFor([&] { return Type.Done() && Box->getText() == u"//item[2]"; }, 20);
  SaveScreen("ErrorViewsDisplay-xpath.ppm");
  EXPECT_TRUE(Typed) << CharToUTF8Lenient(Box->getText());
}

}  // namespace
