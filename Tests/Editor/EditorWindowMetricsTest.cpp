// An editor in a real window (offscreen platform): its font metrics follow
// the window's canvas from the start, a scroll repaints, and an edit whose
// canvas block began before the window had a canvas ends cleanly.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "EditorSupport.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/WindowInternal_y.h"

namespace {

struct EditorWindowMetrics : ::testing::Test {
  TyForm Form{nullptr};
  TxEditor* E = nullptr;
  TyWindowFunctions32 Saved;

  void SetUp() override {
    Saved = SetWindowFunctions32(TyWindowFunctions32{});
    RegisterGuiWindowFunctions();
    Form.SetBounds(50, 50, 400, 300);
    E = new TxEditor(&Form);
    E->SetParent(&Form);
    E->SetBounds(0, 0, 400, 300);
    Form.Show();
  }
  void TearDown() override { SetWindowFunctions32(Saved); }

  void Load(Integer Lines) {
    String Text;
    for (Integer I = 1; I <= Lines; ++I) Text += u"<item n=\"1\">text</item>\n";
    E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
    E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToBeginOfDocument, {false}));
  }
  Integer CanvasRowHeight() {
    Integer Height = 0, Ascent = 0, Descent = 0, Width = 0;
    bool Fixed = false;
    E->getCanvas()->FontExtent(Height, Ascent, Descent, Width, Fixed);
    return Height + 2;
  }
};

TEST_F(EditorWindowMetrics, RowsTakeTheFontsHeightBeforeTheFirstPaintAndAfterAFontChange) {
  Load(50);
  EXPECT_EQ(E->getCharHeight(), CanvasRowHeight());
  const Integer Before = E->getCharHeight();
  TFont Bigger(E->Font());
  ASSERT_NE(E->Font().getHeight(), 0);
  Bigger.setHeight(E->Font().getHeight() * 2);
  E->SetFont(Bigger);
  EXPECT_EQ(E->getCharHeight(), CanvasRowHeight());
  EXPECT_GT(E->getCharHeight(), Before);
}

TEST_F(EditorWindowMetrics, AScrollRepaintsAndAMoveWithoutScrollDoesNot) {
  Load(400);
  Integer Repaints = 0;
  E->OnInvalidate = [&] { ++Repaints; };
  // Within the first screen: the canvas stays where it is.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretDown, {false}));
  EXPECT_EQ(Repaints, 0);
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToEndOfDocument, {false}));
  EXPECT_GT(Repaints, 0);
}

TEST_F(EditorWindowMetrics, ABlockThatBeganWithoutACanvasEndsOnNone) {
  Load(400);
  E->InvalidateCanvas();
  // The scroll bars make the window's next canvas inside the command's
  // block; the block must not end a paint on it that never began.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToEndOfDocument, {false}));
  E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"x")}));
  ASSERT_NE(E->getCanvas(), nullptr);
  E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"y")}));
  EXPECT_NE(E->getFullText().find(u"xy"), String::npos);
}

}  // namespace
