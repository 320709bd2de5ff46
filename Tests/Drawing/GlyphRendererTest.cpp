// The window-button glyphs: every glyph in its eight states in both looks
// at 16 and 24 pixels, the state's drawing and colour, one rendering per
// look and size, and drawing through a canvas with offsets.
#include <gtest/gtest.h>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Drawing/GlyphRenderer_y.h"
#include "Drawing/GlyphResources_y.h"
#include "Drawing/ThemePalette_y.h"
#include "GuiTestSupport.h"
#include "System/Exceptions_y.h"

namespace {

// Red and blue in 0xBBGGRR order, with no shared channel, so a count of one never picks up pixels
// of the other.
constexpr TColor Enabled = 0x0000C0, Disabled = 0xC00000;

class GlyphRenderer : public ::testing::Test {
 protected:
  // The renderer and the dark mode outlive a test, so both are reset here; otherwise the next test
  // would start with old renderings or the wrong look.
  ~GlyphRenderer() override {
    ReleaseGlyphRenderer();
    SetThemeDarkMode(false);
  }
  // Pixels of Colour inside and outside the square at X, Y of Size.
  std::pair<int, int> Count(TColor Colour, int X, int Y, int Size) {
    // Only exact matches count: edge pixels mixed with the background are left out, so a count
    // above 0 needs fully covered pixels.
    const int All = B.Count(0, 0, 64, 64, static_cast<COLORREF>(Colour));
    const int Inside = B.Count(X, Y, X + Size, Y + Size, static_cast<COLORREF>(Colour));
    return {Inside, All - Inside};
  }
  TyBitmapDC B{64, 64};
};

TEST_F(GlyphRenderer, EveryGlyphDrawsEachStateInBothLooksAndSizes) {
  auto R = GetGlyphRenderer();
  const std::pair<const char*, Ref<IyGlyphRendererGlyph>> Glyphs[] = {
      {"CloseButton", R->getCloseButton()}, {"CloseButtonDirty", R->getCloseButtonDirty()},
      {"DockButton", R->getDockButton()},   {"FloatButton", R->getFloatButton()},
      {"MinButton", R->getMinButton()},     {"PlusButton", R->getPlusButton()},
      {"LeftArrow", R->getLeftArrow()},     {"RightArrow", R->getRightArrow()}};
  for (bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    for (const auto& [Name, Glyph] : Glyphs)
      for (int Size : {16, 24})
        for (int State = 0; State < 8; ++State) {
          SCOPED_TRACE(::testing::Message() << Name << " dark " << Dark << " size " << Size << " state " << State);
          B.Clear();
          TCanvas C(B.DC);
          // The bits of State are active 4, hot 2 and pressed 1, in the order of the digits in the
          // resource names: state 6 is active and hot, "110".
          const bool Active = State & 4;
          Glyph->Draw(C, TRect{8, 8, 8 + Size, 8 + Size}, Active, State & 2, State & 1, Enabled, Disabled);
          auto [In, Out] = Count(Active ? Enabled : Disabled, 8, 8, Size);
          EXPECT_GT(In, 0);
          // Nothing in the chosen colour may spill over the square, which stands 8 pixels in from
          // the bitmap's edges so that a spill would be seen.
          EXPECT_EQ(Out, 0);
          // Active alone picks the colour; hot and pressed change the drawing, never the colour.
          EXPECT_EQ(Count(Active ? Disabled : Enabled, 8, 8, Size).first, 0);
          // Drawing sets the list of the current look to the size of the rectangle, so no separate
          // call for the size is needed.
          EXPECT_EQ(Glyph->getSVGImageList(Dark).getWidth(), Size);
        }
  }
}

TEST_F(GlyphRenderer, TheStateSelectsItsDrawing) {
  // The close button frames its glyph while hot or pressed; the dock
  // button only while not active.
  EXPECT_EQ(GlyphIndex(false, true, false), 2);
  EXPECT_NE(GlyphResource(u"CloseButton_010"), GlyphResource(u"CloseButton_000"));
  EXPECT_NE(GlyphResource(u"CloseButton_010").find(u"<rect"), String::npos);
  EXPECT_EQ(GlyphResource(u"DockButton_110").find(u"<rect"), String::npos);
  EXPECT_NE(GlyphResource(u"DockButton_010").find(u"<rect"), String::npos);
  // An unknown name throws, so a misspelt resource cannot pass as an empty picture.
  EXPECT_THROW(GlyphResource(u"CloseButton_2"), QuillException);
  // The window-button glyphs ("<Base>_<active><hot><pressed>") are drawn in
  // one colour; every glyph is 16 × 16.
  int ButtonGlyphs = 0;
  for (int I = 0; I < GlyphResourceCount; ++I) {
    const String Name = GlyphResourceTable[I].Name;
    const String Text = GlyphResourceTable[I].Text;
    const size_t Bar = Name.rfind(u'_');
    // The length from the underscore on must be 4, the underscore and three digits:
    // "CloseButton_010" has 15 characters and its underscore at 11. Names that do not end this way
    // are still checked for size below, but not for colour.
    if (Bar != String::npos && Name.size() - Bar == 4 && Name.find_first_not_of(u"01", Bar + 1) == String::npos) {
      ++ButtonGlyphs;
      // This is the colour that the image lists replace with the enabled or disabled one; a glyph
      // without it could not be recoloured.
      EXPECT_NE(Text.find(u"#242424"), String::npos) << I;
    }
    EXPECT_NE(Text.find(u"width=\"16\" height=\"16\""), String::npos) << I;
  }
  // Eight glyphs in eight states each; a missing drawing or a misnamed one changes the sum.
  EXPECT_EQ(ButtonGlyphs, 64);

  // Inactive and hot: the framed drawing in the disabled colour, which
  // reaches the frame's edge.
  auto Close = GetGlyphRenderer()->getCloseButton();
  TCanvas C(B.DC);
  B.Clear();
  Close->Draw(C, TRect{0, 0, 16, 16}, false, true, false, Enabled, Disabled);
  // The frame must fill more than half of the top row; the plain drawing below leaves that row
  // empty.
  EXPECT_GT(B.Count(0, 0, 16, 1, static_cast<COLORREF>(Disabled)), 8);
  B.Clear();
  Close->Draw(C, TRect{0, 0, 16, 16}, false, false, false, Enabled, Disabled);
  EXPECT_EQ(B.Count(0, 0, 16, 1, static_cast<COLORREF>(Disabled)), 0);
}

TEST_F(GlyphRenderer, EachLookKeepsItsOwnRenderings) {
  auto Plus = GetGlyphRenderer()->getPlusButton();
  TCanvas C(B.DC);
  Plus->Draw(C, TRect{0, 0, 16, 16}, true, false, false, Enabled, Disabled);
  SetThemeDarkMode(true);
  Plus->Draw(C, TRect{0, 0, 16, 16}, true, false, false, Enabled, Disabled);
  SetThemeDarkMode(false);
  // Taken after the switch to dark and back, so the next draw shows whether the light renderings
  // survived the change of look.
  const Integer Before = Plus->getSVGImageList(false).RenderCount();
  Plus->Draw(C, TRect{0, 0, 16, 16}, true, false, false, Enabled, Disabled);
  EXPECT_EQ(Plus->getSVGImageList(false).RenderCount(), Before) << "the same colours and size only copy";
  Plus->Draw(C, TRect{0, 0, 24, 24}, true, false, false, Enabled, Disabled);
  EXPECT_EQ(Plus->getSVGImageList(false).getWidth(), 24);
  // The new size reached only the light list; the dark one keeps 16 from its own draw.
  EXPECT_EQ(Plus->getSVGImageList(true).getWidth(), 16);
}

TEST_F(GlyphRenderer, ACanvasOffsetMovesTheGlyph) {
  Ref<IxCanvas> Canvas = New<TxCanvas>(Ref<IxDC>(New<TxDC>(B.DC)));
  // The canvas subtracts its offset, so −30 moves the drawing 30 pixels to the right and the glyph
  // is looked for at x 30.
  Canvas->setXOffset(-30);
  B.Clear();
  GetGlyphRenderer()->getRightArrow()->Draw(Canvas, TRect{0, 0, 16, 16}, true, false, false, Enabled, Disabled);
  auto [In, Out] = Count(Enabled, 30, 0, 16);
  EXPECT_GT(In, 0);
  EXPECT_EQ(Out, 0);
}

}  // namespace
