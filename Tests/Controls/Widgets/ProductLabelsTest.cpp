// The product labels: the link's text, address, capture rule, cursor and
// underline; the version by MajorOnly; the copyright notice and heights.
#include <gtest/gtest.h>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/ProductLabels_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"
#include "Support/RecordingUIHost.h"
#include "System/ApplicationInfo_y.h"
#include "System/ProductData_y.h"

namespace {

// The pixels a label paints onto a memory surface, row by row.
std::vector<std::vector<COLORREF>> PaintProductLabel(TWinControl* C) {
  // The surface has exactly the label's size, so a pixel's row and column are the label's own
  // client coordinates.
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, C->Width(), C->Height());
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  C->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), 0);
  std::vector<std::vector<COLORREF>> Pixels(static_cast<size_t>(C->Height()));
  for (Integer Y = 0; Y < C->Height(); ++Y)
    for (Integer X = 0; X < C->Width(); ++X) Pixels[static_cast<size_t>(Y)].push_back(GetPixel(DC, X, Y));
  // The first bitmap goes back into the context before the other is deleted, since a selected
  // bitmap cannot be deleted.
  SelectObject(DC, Old);
  DeleteObject(Bitmap);
  DeleteDC(DC);
  return Pixels;
}

// How many pixels of Colour lie in rows Top … Bottom - 1.
int ProductLabelPixels(const std::vector<std::vector<COLORREF>>& P, COLORREF Colour, Integer Top, Integer Bottom) {
  // Bottom may lie beyond the image and is then cut to its last row. Top is used as it is and must
  // not be negative.
  int N = 0;
  for (Integer Y = Top; Y < Bottom && Y < static_cast<Integer>(P.size()); ++Y)
    for (COLORREF C : P[static_cast<size_t>(Y)]) N += C == Colour;
  return N;
}

class ProductLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(10, 10, 600, 200);
    W = new TyWebsite(&Form);
    W->SetParent(&Form);
    W->SetBounds(10, 10, 500, 60);
    Other = new TWinControlW(&Form);
    Other->SetParent(&Form);
    Other->SetBounds(10, 100, 50, 20);
    Form.Show();
  }
  void TearDown() override {
    // The mouse capture outlives a test that stopped halfway, so it is given back here before the
    // next one starts.
    if (GetCapture()) ReleaseCapture();
  }
  // The clock moves on by a second with each event, so two clicks at the same point are never
  // taken for a double click.
  void Press(TPoint P, Integer Kind) { InjectMouse(W, Kind, Kind == 2 ? 0 : 1, P, Clock += 1000); }

  // Host is declared before Form and is therefore destroyed after it, so it is there for as long
  // as the controls are.
  RecordingUIHost Host;
  TyForm Form{nullptr};
  TyWebsite* W = nullptr;
  TWinControlW* Other = nullptr;
  uint64_t Clock = 500000;
};

TEST_F(ProductLabels, WebsiteOpensOnlyAClickThatStartsAndEndsOnTheLink) {
  EXPECT_EQ(W->LinkText(), ProductWebsiteHost) << "an empty SubURL shows the site's root";
  const TRect R = W->getTextRect();
  // The points below need a link with some width and free room to its right, so the test stops
  // here if the font leaves neither.
  ASSERT_GT(R.Right, 20);
  ASSERT_LT(R.Right, W->Width()) << "the control is wider than its link";
  const TPoint On{R.Right / 2, R.Bottom / 2};
  Press(On, 0);
  Press(On, 1);
  ASSERT_EQ(Host.URLs.size(), 1u);
  EXPECT_EQ(Host.URLs[0], ProductWebsiteAddress);
  EXPECT_EQ(GetCapture(), nullptr) << "the release gave the capture back";

  W->setSubURL(u"/documentation/");
  EXPECT_EQ(W->LinkText(), String(ProductWebsiteHost) + u"/documentation/");
  // The rectangle follows the text and is measured again, because a point beside the short link
  // may lie on the longer one.
  const TRect Longer = W->getTextRect();
  ASSERT_GT(Longer.Right, R.Right);
  // The point is beside the link but still inside the control, so it is the link's rectangle and
  // not the control's that decides about the click.
  const TPoint Off2{Longer.Right + 10, Longer.Bottom / 2};
  ASSERT_LT(Off2.X, W->Width());
  Press(On, 0);
  Press(Off2, 1);
  EXPECT_EQ(Host.URLs.size(), 1u) << "released outside the link: nothing opens";
  // Another window holds the capture: a release over the link opens nothing.
  SetCapture(Other->Handle());
  // The handler is called directly, as the capture belongs to Other. The point alone would
  // qualify, so only the missing capture can hold the link back.
  W->LeftButtonUpEvent(On.X, On.Y, 0);
  EXPECT_EQ(Host.URLs.size(), 1u);
  ReleaseCapture();
  Press(On, 0);
  Press(On, 1);
  ASSERT_EQ(Host.URLs.size(), 2u);
  EXPECT_EQ(Host.URLs[1], String(ProductWebsiteAddress) + u"/documentation/");
  EXPECT_FALSE(W->CanFocus());
  EXPECT_TRUE(W->getIsTransparent());
}

TEST_F(ProductLabels, WebsiteCursorAndLook) {
  const TRect R = W->getTextRect();
  Press(TPoint{R.Right / 2, R.Bottom / 2}, 2);
  EXPECT_EQ(GetWindowCursor(W->Handle()), crHandPoint);
  // Both points lie in the same control, so the cursor has to change with the position and not
  // just on entering and leaving.
  Press(TPoint{R.Right + 20, R.Bottom / 2}, 2);
  EXPECT_EQ(GetWindowCursor(W->Handle()), crDefault);

  // The link is drawn twice as large as the control's font, underlined in
  // orange along the bottom of its rectangle.
  EXPECT_GE(R.Bottom, 2 * W->getCanvasCharHeight() - 2);
  const auto P = PaintProductLabel(W);
  // A COLORREF keeps red in its lowest byte, so the value reads backwards: 0A is blue 10, 8E is
  // green 142 and FF is red 255.
  constexpr COLORREF Orange = 0x000A8EFF;  // RGB(255, 142, 10)
  // Row R.Bottom is the first one below the text rectangle. As many orange pixels as the link is
  // wide make one unbroken line, and the next check finds none in any other row.
  EXPECT_EQ(ProductLabelPixels(P, Orange, R.Bottom, R.Bottom + 1), R.Right);
  EXPECT_EQ(ProductLabelPixels(P, Orange, 0, R.Bottom) + ProductLabelPixels(P, Orange, R.Bottom + 1, W->Height()), 0);
  EXPECT_GT(ProductLabelPixels(P, 0, 0, R.Bottom), 50) << "the text in the font colour";
}

TEST_F(ProductLabels, VersionAndCopyright) {
  auto* V = new TyVersion(&Form);
  V->SetParent(&Form);
  V->SetBounds(10, 130, 200, 40);
  EXPECT_TRUE(V->getMajorOnly());
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  EXPECT_EQ(V->VersionText(), Info->getVersion(IyApplicationInfo::VersionMajor));
  V->setMajorOnly(false);
  // With a major version of 3 and a build of 120 this gives 3.120.
  const String Full =
      Info->getVersion(IyApplicationInfo::VersionMajor) + u"." + Info->getVersion(IyApplicationInfo::VersionBuild);
  EXPECT_EQ(V->VersionText(), Full) << "major and build joined by a full stop, no bitness in a 64-bit build";
  EXPECT_GT(ProductLabelPixels(PaintProductLabel(V), 0, 0, V->getCanvasCharHeight()), 10);

  auto* C = new TyCopyright(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 170, 300, 40);
  // The font is a copy, so changing its height does nothing until it is set. The parent's font is
  // switched off first to keep it from replacing the new one.
  TFont Big = C->Font();
  Big.setHeight(-20);
  C->setParentFont(false);
  C->setFont(Big);
  EXPECT_EQ(C->Height(), C->getCanvasCharHeight()) << "the height follows the font";
  // The 40 px given by SetBounds do not last, because the label takes its height from the font.
  EXPECT_LT(C->Height(), 40);
  const auto P = PaintProductLabel(C);
  EXPECT_GT(ProductLabelPixels(P, 0, 0, C->Height()), 50) << "the notice in the font colour";
  EXPECT_FALSE(C->CanFocus());
  EXPECT_FALSE(V->CanFocus());
}

TEST(ProductLabelClasses, RegisteredByName) {
  for (const char16_t* Name : {u"TyCopyright", u"TyVersion", u"TyWebsite"}) EXPECT_NE(FindClass(Name), nullptr);
  TyForm Form{nullptr};
  TClass W = FindClass(u"TyWebsite");
  // Create returns a more general type, and the cast is right because the class was looked up by
  // this very name. No parent is set, so the properties have to work before there is a window.
  auto* Site = static_cast<TyWebsite*>(W->Create(&Form));
  FindPropInfo(W, u"SubURL")->Set(Site, u"/faq");
  // SubURL is put straight behind the address with nothing in between, so it has to bring its own
  // leading slash.
  EXPECT_EQ(Site->LinkURL(), String(ProductWebsiteAddress) + u"/faq");
  TClass V = FindClass(u"TyVersion");
  auto* Version = static_cast<TyVersion*>(V->Create(&Form));
  // MajorOnly starts as true, so False is the value that shows a change.
  FindPropInfo(V, u"MajorOnly")->Set(Version, u"False");
  EXPECT_FALSE(Version->getMajorOnly());
}

}  // namespace
