// The one-line XPath box on a real X server with a window manager: a click
// puts the caret in it, typed text arrives on its one line in the XPath
// colours, Tab selects the "#" placeholders one after the other (the Tab
// character is never typed), Enter adds no line, and the error underline
// shows under the columns set. Screenshot: XPathEditorDisplay.ppm in the
// working folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "Controls/Form_y.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Utf_y.h"
#include "XMLViews/XPathEditor_y.h"

namespace {

class XPathEditorDisplay : public TyWindowManagerSuite<XPathEditorDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(60, 60, 420, 80);
    Box = new TyXPathEditor(Form.get());
    Box->Construct();
    Box->SetParent(Form.get());
    Box->SetBounds(10, 10, 400, 30);
    ASSERT_TRUE(ShowAndActivate(*Form));
  }
  void TearDown() override { Form.reset(); }

  std::unique_ptr<TyForm> Form;
  TyXPathEditor* Box = nullptr;
};

TEST_F(XPathEditorDisplay, TypedTextStaysOnOneLineAndTabFillsThePlaceholders) {
  Box->setText(u"");
  TxEditorSingleLine* E = Box->getEditorSingleLine();
  const TPoint At = E->TWinControl::ClientToScreen(TPoint{20, E->Height() / 2});
  TyInputScript Type({{"mousemove", "--sync", std::to_string(At.X), std::to_string(At.Y)},
                      {"click", "1"},
                      {"type", "--delay", "40", "concat(#, #)"},
                      {"key", "Home"},
                      {"key", "Tab"},
                      {"type", "'a'"},
                      {"key", "Tab"},
                      {"type", "//b"},
                      {"key", "Return"}});
  const bool Typed = LoopFor([&] { return Type.Done() && Box->getText() == u"concat('a', //b)"; }, 20);
  if (!Typed) SaveScreen("XPathEditorDisplay-failed.ppm");
  ASSERT_TRUE(Typed) << "text: " << CharToUTF8Lenient(Box->getText());
  EXPECT_EQ(Type.Failures(), 0);
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getCount(), 1) << "Enter adds no line";
  Box->setOffsetErrorUnderline(13);
  Box->setOffsetErrorUnderlineSidekick(16);
  Box->setOffsetErrorUnderlineText(u"No such element");
  LoopFor([] { return false; }, 1);
  SaveScreen("XPathEditorDisplay.ppm");
  // The underline is drawn in the box: some pixels under "//b" differ from
  // the same pixels once it is gone.
  const QImage With = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  Box->setOffsetErrorUnderlineSidekick(13);
  Box->setOffsetErrorUnderline(13);
  E->DestroyAllMarkers();
  E->Invalidate();
  LoopFor([] { return false; }, 1);
  const QImage Without = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const TPoint Origin = E->TWinControl::ClientToScreen(TPoint{0, 0});
  int Differ = 0;
  for (int Y = Origin.Y; Y < Origin.Y + E->Height(); ++Y)
    for (int X = Origin.X; X < Origin.X + E->Width(); ++X)
      if (With.pixel(X, Y) != Without.pixel(X, Y)) ++Differ;
  EXPECT_GT(Differ, 3) << "the underline shows";
}

// The box as a node-list outcome leaves it (both underline ends at the last
// offset): text typed then, an expression on its way to its evaluation,
// shows no underline (the same pixels as with every marker gone).
TEST_F(XPathEditorDisplay, TextTypedAfterAnOutcomeWithoutErrorIsNotUnderlined) {
  Box->setText(u"//item");
  Box->setOffsetErrorUnderline(Box->getLastOffset());
  Box->setOffsetErrorUnderlineSidekick(Box->getLastOffset());
  Box->setOffsetErrorUnderlineText(u"\r\n");
  TxEditorSingleLine* E = Box->getEditorSingleLine();
  const TPoint At = E->TWinControl::ClientToScreen(TPoint{E->Width() - 20, E->Height() / 2});
  TyInputScript Type({{"mousemove", "--sync", std::to_string(At.X), std::to_string(At.Y)},
                      {"click", "1"},
                      {"key", "End"},
                      {"type", "--delay", "40", "[@n='1']"}});
  const bool Typed = LoopFor([&] { return Type.Done() && Box->getText() == u"//item[@n='1']"; }, 20);
  ASSERT_TRUE(Typed) << "text: " << CharToUTF8Lenient(Box->getText());
  LoopFor([] { return false; }, 1);
  const QImage Typing = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  E->DestroyAllMarkers();
  E->Invalidate();
  LoopFor([] { return false; }, 1);
  const QImage Plain = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  // An underline is a run along a row; the caret, which may blink between
  // the grabs, is a column.
  const TPoint Origin = E->TWinControl::ClientToScreen(TPoint{0, 0});
  int Widest = 0;
  for (int Y = Origin.Y; Y < Origin.Y + E->Height(); ++Y) {
    int Differ = 0;
    for (int X = Origin.X; X < Origin.X + E->Width(); ++X)
      if (Typing.pixel(X, Y) != Plain.pixel(X, Y)) ++Differ;
    Widest = std::max(Widest, Differ);
  }
  if (Widest >= 10) SaveScreen("XPathEditorDisplay-underlined.ppm");
  EXPECT_LT(Widest, 10) << "the typed expression is underlined";
}

}  // namespace
