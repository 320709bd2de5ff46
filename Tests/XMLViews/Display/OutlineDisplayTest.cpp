// The document outline on a real X server with a window manager, with a
// quality bar and a status bar under it: the outline shows a document with
// its document element open, a click selects a row, Right opens it, Left
// closes it, and a second document keeps the expansion. A screenshot is
// kept (OutlineDisplay-outline.ppm in the working folder).
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "Controls/Form_y.h"
#include "Controls/Widgets/ControlPixels.h"
#include "DisplayInput.h"
#include "DisplayServer.h"
#include "Drawing/ColorManager_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XMLViews/QualityBar_y.h"
#include "XMLViews/StatusBar_y.h"
#include "XMLViews/XMLOutline_y.h"

namespace {

Ref<IXMLDOMDocument2> OutlineDisplayXML(StringView XML) {
  Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  D->Set_async(false);
  EXPECT_TRUE(D->loadXML(XML));
  return D;
}

class OutlineDisplay : public TyWindowManagerSuite<OutlineDisplay> {
 protected:
  void SetUp() override {
    if (DisplayName().empty()) GTEST_SKIP() << "no Xvfb";
    if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "no xdotool";
    Form = std::make_unique<TyForm>(nullptr);
    Form->SetBorderStyle(bsNoneForm);
    Form->SetBounds(60, 60, 520, 360);
    Status = new TxStatusBar(Form.get());
    Status->SetParent(Form.get());
    Quality = new TxQualityBar(Form.get());
    Quality->SetParent(Form.get());
    Outline = new TyXMLOutline(Form.get());
    Outline->SetParent(Form.get());
    Outline->SetAlign(alClient);
    ASSERT_TRUE(ShowAndActivate(*Form));
    Outline->Open(OutlineDisplayXML(u"<library><shelf n='1'><book id='b1'>Moby Dick</book><book id='b2'>Emma"
                                    u"</book></shelf><!-- stock --><shelf n='2'><book id='b3'>Ulysses</book>"
                                    u"</shelf></library>"),
                  u"");
    Quality->Change(TxQualityBar::sevSuccess, u"Well-formed.");
    Status->Open(std::vector<String>{u"Ln 1, Col 1", u"", u"UTF-8", u"INS"});
  }
  void TearDown() override { Form.reset(); }
  static std::vector<std::string> MoveTo(TWinControl* C, TPoint P) {
    const TPoint S = C->ClientToScreen(P);
    return {"mousemove", "--sync", std::to_string(S.X), std::to_string(S.Y)};
  }
  PVirtualNode TopChild(Cardinal I) {
    PVirtualNode N = Outline->ChildAt(Outline->ChildAt(Outline->RootNode(), 0), I);
    Outline->ValidateNode(N);
    return N;
  }

  std::unique_ptr<TyForm> Form;
  TyXMLOutline* Outline = nullptr;
  TxQualityBar* Quality = nullptr;
  TxStatusBar* Status = nullptr;
};

TEST_F(OutlineDisplay, ClickSelectsKeysExpandAndCollapse) {
  EXPECT_EQ(Status->Top() + Status->Height(), Form->ClientRect().Bottom) << "the status bar stands at the bottom";
  EXPECT_EQ(Quality->Top() + Quality->Height(), Status->Top());
  EXPECT_EQ(Outline->Top() + Outline->Height(), Quality->Top());

  PVirtualNode Shelf = TopChild(0);
  ASSERT_TRUE(Outline->HasChildren(Shelf));
  EXPECT_FALSE(Outline->Expanded(Shelf));
  const TRect R = Outline->GetDisplayRect(Shelf, NoColumn, false);
  TyInputScript Click({MoveTo(Outline, TPoint{R.Left + 60, (R.Top + R.Bottom) / 2}), {"click", "1"}});
  ASSERT_TRUE(LoopFor([&] { return Click.Done() && Outline->getSelectedVirtualNode() == Shelf; }));
  EXPECT_EQ(Outline->getXPathOfSelectedXMLDOMNode(), u"/library/shelf");

  TyInputScript Right(std::vector<std::vector<std::string>>{{"key", "Right"}});
  ASSERT_TRUE(LoopFor([&] { return Right.Done() && Outline->Expanded(Shelf); }));
  EXPECT_EQ(Outline->ChildCount(Shelf), 2u);
  LoopFor([] { return false; }, 1);
  SaveScreen("OutlineDisplay-outline.ppm");
  // What the bars paint: the status texts on the bar's background, the
  // success indicator and its text.
  const std::map<COLORREF, int> StatusColours = PaintedColours(Status);
  EXPECT_GT(StatusColours.count(ColorToRGB(ThemePalette()[50])), 0u);
  EXPECT_GT(StatusColours.count(ColorToRGB(ThemePalette()[51])), 0u);
  const std::map<COLORREF, int> QualityColours = PaintedColours(Quality);
  EXPECT_GT(QualityColours.count(ColorToRGB(Quality->getColorManagerGroup()->getNotificationSuccessBackgroundColor())),
            0u);

  TyInputScript Left(std::vector<std::vector<std::string>>{{"key", "Left"}});
  ASSERT_TRUE(LoopFor([&] { return Left.Done() && !Outline->Expanded(Shelf); }));

  // Open again by key, then a new document of the same shape keeps it.
  TyInputScript Again(std::vector<std::vector<std::string>>{{"key", "Right"}});
  ASSERT_TRUE(LoopFor([&] { return Again.Done() && Outline->Expanded(Shelf); }));
  Outline->Open(OutlineDisplayXML(u"<library><shelf><book>A</book><book>B</book><book>C</book></shelf>"
                                  u"<shelf/></library>"),
                u"");
  EXPECT_TRUE(Outline->Expanded(TopChild(0)));
  EXPECT_EQ(Outline->ChildCount(TopChild(0)), 3u);
}

}  // namespace
