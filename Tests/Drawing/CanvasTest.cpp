// The canvas: the paint protocol, whitespace marks, realisation, text runs
// and their positions, underlines, rectangle borders, accelerator,
// ellipsis and wrapped text (recording target unless a pixel rule is fixed).
#include <gtest/gtest.h>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Drawing/DrawText_xT.h"
#include "GuiTestSupport.h"
#include "Platform/Gui/Recording_y.h"

namespace {

// A device over a recording target that counts the calls reaching it.
class TyCountingDC : public TxObject, public virtual IxDC {
 public:
  explicit TyCountingDC(HDC DC) : _DC(DC) {}
  void BeginPaint(bool, HDC) override { ++Begins; }
  void EndPaint(bool, HDC) override { ++Ends; }
  void PushDC(HDC) override { ++Pushes; }
  void PopDC() override { --Pushes; }
  HDC getDC() override { return _DC; }
  Ref<IxDisplayRect> getClipExtent() override { return New<TxDisplayRect>(0, 0, 300, 100); }
  Integer getClientWidth() override { return 300; }
  Integer getClientHeight() override { return 100; }
  bool getVisible() override { return true; }
  void setVisible(bool) override {}
  int Begins = 0, Ends = 0, Pushes = 0;

 private:
  HDC _DC;
};

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override {
    Device = New<TyCountingDC>(Rec);
    C = New<TxCanvas>(Ref<IxDC>(Device));
    C->getFont()->setHeight(-16);  // the model's advance: 8 pixels
    C->getFont()->setName(u"DejaVu Sans");
  }
  void TearDown() override {
    C = nullptr;
    Device = nullptr;
    DeleteDC(Rec);
  }
  std::vector<TyRecord> Texts() {
    std::vector<TyRecord> T;
    for (const TyRecord& R : RecordingLog(Rec))
      if (R.Kind == TyRecordKind::Text) T.push_back(R);
    ClearRecordingLog(Rec);
    return T;
  }
  HDC Rec = CreateRecordingDC(300, 100);
  Ref<TyCountingDC> Device;
  Ref<IxCanvas> C;
};

TEST_F(Canvas, NestedPaintsReachTheDeviceOnce) {
  C->BeginPaint(AllGDIs, true, nullptr);
  C->BeginPaint(GDIs({TxGDI::xFont}), true, Rec);
  C->DrawText(TPoint{0, 0}, u"ab", 2, TA_LEFT);
  EXPECT_EQ(Device->Pushes, 1);
  C->EndPaint(true, Rec);
  EXPECT_EQ(Device->Ends, 0);
  C->EndPaint(true, nullptr);
  EXPECT_EQ(Device->Begins, 1);
  EXPECT_EQ(Device->Ends, 1);
  EXPECT_EQ(Device->Pushes, 0);
}

TEST_F(Canvas, WhitespaceMarks) {
  const Char Run[] = {u'a', u' ', u'b', u'\t', 0};
  C->setIsWhitespaceVisible(true);
  EXPECT_EQ(String(C->AdjustWhitespace(Run, 5), 5), u"a\u00B7b\u2192\u00B6");
  C->setIsWhitespaceVisible(false);
  EXPECT_EQ(String(C->AdjustWhitespace(Run, 5), 5), u"a b\t ");
  // Measuring with the marks: spaces measure as middle dots.
  C->setIsWhitespaceVisible(true);
  TSize Size;
  C->TextSize(u"   ", 3, true, Size);
  EXPECT_EQ(Size.cx, 24);
}

TEST_F(Canvas, RealisationFollowsTheSetters) {
  auto* Canvas = dynamic_cast<TxCanvas*>(C.get());
  C->BeginPaint(GDIs({TxGDI::xFont}), true, nullptr);
  const Ref<IyCharWidths> First = Canvas->CharWidths();
  ASSERT_TRUE(First);
  C->getFont()->setColor(C->getFont()->getColor());
  EXPECT_EQ(Canvas->CharWidths(), First);
  // A new colour is the device's text colour: the font and its widths stay.
  C->getFont()->setColor(0x0000FF);
  EXPECT_EQ(Canvas->CharWidths(), First);
  C->DrawText(TPoint{0, 0}, u"x", 1, TA_LEFT);
  EXPECT_EQ(Texts().back().Color, RGB(255, 0, 0));
  C->getFont()->setHeight(C->getFont()->getHeight() + 1);
  EXPECT_FALSE(Canvas->CharWidths());
  C->DrawText(TPoint{0, 0}, u"x", 1, TA_LEFT);
  EXPECT_TRUE(Canvas->CharWidths());
  EXPECT_NE(Canvas->CharWidths(), First);
  EXPECT_EQ(Texts().back().Color, RGB(255, 0, 0));
  const Ref<IyCharWidths> Taller = Canvas->CharWidths();
  C->EndPaint(true, nullptr);
  EXPECT_FALSE(Canvas->CharWidths());
  // The same font realised again takes its table back; the font between
  // two others gets one of its own, and going back gets a new one again.
  C->BeginPaint(GDIs({TxGDI::xFont}), true, nullptr);
  EXPECT_EQ(Canvas->CharWidths(), Taller);
  C->EndPaint(true, nullptr);
  C->getFont()->setStyle(fsBold);
  C->BeginPaint(GDIs({TxGDI::xFont}), true, nullptr);
  EXPECT_NE(Canvas->CharWidths(), Taller);
  C->EndPaint(true, nullptr);
  C->getFont()->setStyle(0);
  C->BeginPaint(GDIs({TxGDI::xFont}), true, nullptr);
  EXPECT_NE(Canvas->CharWidths(), Taller);
  EXPECT_TRUE(Canvas->CharWidths());
  C->EndPaint(true, nullptr);
  // Large fonts are realised smoothed; negative heights never.
  const struct {
    Integer Height;
    TFontQuality Quality;
  } Table[] = {{50, TFontQuality::fqAntialiased}, {49, TFontQuality::fqDefault}, {-60, TFontQuality::fqDefault}};
  for (const auto& T : Table) {
    C->getFont()->setQuality(TFontQuality::fqNonAntialiased);
    C->getFont()->setHeight(T.Height);
    C->DrawText(TPoint{0, 0}, u"x", 1, TA_LEFT);
    EXPECT_EQ(C->getFont()->getQuality(), T.Quality) << T.Height;
  }
}

TEST_F(Canvas, TextRunsAtTheirPositions) {
  C->setXOffset(100);
  C->setYOffset(10);
  std::vector<Integer> dXs, Xs;
  C->TextExtent(u"ab\tc", 4, 4, dXs, Xs);
  // Tab width 4 spaces of 8 pixels; window width 300 in canvas x is 400.
  EXPECT_EQ(Xs, (std::vector<Integer>{0, 8, 16, 32, 40, 41, 400}));
  C->DrawText(TPoint{120, 30}, u"ab\tc", 4, dXs.data() + 1, Xs.data() + 1);
  std::vector<TyRecord> T = Texts();
  ASSERT_EQ(T.size(), 1u);
  EXPECT_EQ(T[0].Xs, (std::vector<Integer>{20, 28, 36, 52}));
  EXPECT_EQ(T[0].From, (TPoint{20, 20}));
  // Tabbed text: the caller's tab stops are shifted by the point's x.
  Integer Tabs[2] = {40, 80};
  C->DrawText(TPoint{110, 10}, u"a\tb", 3, Tabs, 2);
  EXPECT_EQ(Tabs[0], 150);
  EXPECT_EQ(Tabs[1], 190);
  T = Texts();
  ASSERT_EQ(T.size(), 1u);
  EXPECT_EQ(T[0].Xs[2], 150);  // b at the first stop, window coordinates
  // Centred in a rectangle and with a background.
  C->setXOffset(0);
  C->setYOffset(0);
  C->DrawText(TRect{0, 0, 100, 40}, u"abcd", 4);
  EXPECT_EQ(Texts()[0].From, (TPoint{34, 10}));
  C->DrawTextWithBackground(TPoint{5, 5}, u"ab", 2, 0x00FF00);
  const std::vector<TyRecord>& Log = RecordingLog(Rec);
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log[0].Kind, TyRecordKind::FillRect);
  EXPECT_EQ(Log[0].Rect, (TRect{5, 5, 21, 27}));
}

TEST(CanvasPixels, UnderlinesAndRectangleBorders) {
  TyBitmapDC B(30, 10);
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TxDC>(B.DC)));
  C->getPen()->setColor(0x0000FF);
  C->DrawDottedUnderline(TPoint{2, 1}, 5);
  EXPECT_EQ(B.Row(1, 0, 10, Red), "..X.X.X...");
  EXPECT_EQ(B.Row(2, 0, 10, Red), "..X.X.X...");
  B.Clear();
  C->DrawWavyUnderline(TPoint{1, 3}, 12);
  EXPECT_EQ(B.Row(3, 0, 14, Red), ".XXXX....XXXX.");
  EXPECT_EQ(B.Row(4, 0, 14, Red), ".....XXXX.....");
  B.Clear();
  C->DrawSolidUnderline(TPoint{1, 3}, 4);
  EXPECT_EQ(B.Row(3, 0, 6, Red), ".XXXX.");
  EXPECT_EQ(B.Row(4, 0, 6, Red), ".XXXX.");
  // A pen of thickness 3 in a rectangle 2 wide: two vertical lines per side.
  B.Clear();
  C->getPen()->setThickness(3);
  C->getBrush()->setColor(0xFF0000);
  C->DrawRect(TRect{1, 1, 3, 9});
  EXPECT_EQ(B.Row(5, 0, 5, Red), ".XX..");
  EXPECT_EQ(B.Column(1, 0, 10, Red), ".XXXXXXXX.");
  // Brush and pen of one colour: one fill.
  B.Clear();
  C->getBrush()->setColor(0x0000FF);
  C->DrawRect(TRect{5, 1, 9, 4});
  EXPECT_EQ(B.Count(0, 0, 30, 10, Red), 12);
}

// The dotted underline leaves the pixels a pixel-by-pixel draw leaves: every
// other pixel of two rows from the point in the pen's colour, the pixels
// between untouched, over coloured columns and text held in a batch whose
// glyphs meet the rows, under a clip of several rectangles, a viewport
// offset and a thick pen, starting and ending in and off the surface and
// the clip on either parity.
TEST(CanvasPixels, DottedUnderlineSameAsPixelByPixel) {
  constexpr int Width = 60, Height = 24;
  const struct {
    TPoint At;
    Integer Length;
    bool Clipped;
    TPoint Viewport;
    Integer Thickness;
  } Cases[] = {
      {{3, 14}, 17, false, {0, 0}, 1},  {{4, 14}, 16, false, {0, 0}, 1},  {{2, 13}, 40, true, {0, 0}, 1},
      {{-5, 14}, 30, true, {7, -3}, 3}, {{50, 22}, 30, false, {0, 0}, 1}, {{8, 14}, 1, false, {0, 0}, 1},
      {{8, 14}, 0, false, {0, 0}, 1},   {{8, 14}, -6, false, {0, 0}, 1},  {{-10, 5}, 25, false, {0, 0}, 1},
      {{-9, 5}, 25, false, {0, 0}, 1},  {{3, 13}, 40, true, {0, 0}, 1},   {{8, -1}, 9, false, {0, 0}, 1},
      {{8, 23}, 9, false, {0, 0}, 1},   {{8, 40}, 9, false, {0, 0}, 1},
  };
  // The background both pictures start from: a colour per column, then a
  // text whose glyphs reach the underline's rows.
  auto Background = [&](HDC DC, const TPoint& Viewport) {
    for (int X = 0; X < Width; ++X) {
      HBRUSH B = CreateSolidBrush(RGB(X * 4, 255 - X * 3, (X * 37) & 0xFF));
      const TRect R{X, 0, X + 1, Height};
      FillRect(DC, &R, B);
      DeleteObject(B);
    }
    SetViewportOrgEx(DC, Viewport.X, Viewport.Y, nullptr);
    BeginTextBatch(DC);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, RGB(20, 20, 20));
    TextOutW(DC, 0, 1, u"gjpqy gjpqy", 11);
  };
  auto Clip = [](HDC DC) {
    IntersectClipRect(DC, 5, 0, 40, 24);
    ExcludeClipRect(DC, 9, 14, 13, 15);
  };
  for (const auto& T : Cases) {
    const COLORREF Colour = RGB(200, 0, 30);
    TyBitmapDC Ours(Width, Height), Reference(Width, Height);
    const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(New<TxDC>(Ours.DC)));
    Background(Ours.DC, T.Viewport);
    Background(Reference.DC, T.Viewport);
    if (T.Clipped) Clip(Ours.DC), Clip(Reference.DC);
    C->getPen()->setColor(0x1E00C8);
    C->getPen()->setThickness(T.Thickness);
    C->DrawDottedUnderline(T.At, T.Length);
    for (Integer X = 0; X < T.Length; X += 2)
      for (Integer Y : {T.At.Y, T.At.Y + 1}) SetPixel(Reference.DC, T.At.X + X, Y, Colour);
    EndTextBatch(Ours.DC);
    EndTextBatch(Reference.DC);
    SelectClipRect(Ours.DC, nullptr), SelectClipRect(Reference.DC, nullptr);
    SetViewportOrgEx(Ours.DC, 0, 0, nullptr), SetViewportOrgEx(Reference.DC, 0, 0, nullptr);
    int Differ = 0, Dots = 0;
    for (int Y = 0; Y < Height; ++Y)
      for (int X = 0; X < Width; ++X) {
        Differ += GetPixel(Ours.DC, X, Y) != GetPixel(Reference.DC, X, Y);
        Dots += GetPixel(Ours.DC, X, Y) == Colour;
      }
    EXPECT_EQ(Differ, 0) << "at " << T.At.X << "," << T.At.Y << " length " << T.Length;
    if (T.Length > 0 && T.At.Y < Height) {
      EXPECT_GT(Dots, 0) << "at " << T.At.X << " length " << T.Length;
    }
  }
}

TEST_F(Canvas, AcceleratorCaptions) {
  const struct {
    const char16_t* Caption;
    bool Show, Use;
    std::vector<String> Parts;
    std::vector<bool> Underlined;
  } Table[] = {
      {u"&File", true, true, {u"F", u"ile"}, {true, false}},
      {u"&File", false, true, {u"F", u"ile"}, {false, false}},
      {u"Save && Close", true, true, {u"Save ", u"&", u" Close"}, {false, false, false}},
      {u"&File", true, false, {u"&File"}, {false}},
      {u"E&xit&", true, true, {u"E", u"x", u"it"}, {false, true, false}},  // a last "&" marks nothing
  };
  for (const auto& T : Table) {
    const Integer Count = static_cast<Integer>(std::char_traits<char16_t>::length(T.Caption));
    C->DrawTextWithAccelerator(TRect{0, 0, 200, 40}, T.Caption, Count, T.Show, T.Use, TxCanvasHorzAlign::haLeft,
                               TxCanvasVertAlign::vaTop);
    const std::vector<TyRecord> R = Texts();
    ASSERT_EQ(R.size(), T.Parts.size()) << Count;
    Integer X = 0;
    for (size_t I = 0; I < R.size(); ++I) {
      EXPECT_EQ(R[I].Text, T.Parts[I]);
      EXPECT_EQ(R[I].FontUnderline, T.Underlined[I]);
      EXPECT_EQ(R[I].From.X, X);
      X += 8 * static_cast<Integer>(T.Parts[I].size());
    }
    TSize Size;
    C->CalcTextWithAccelerator(T.Caption, Count, T.Show, T.Use, Size);
    EXPECT_EQ(Size.cx, X);
  }
}

TEST_F(Canvas, Ellipsis) {
  const String Path = u"/home/user/projects/tavrix/sources/file.xml";  // 43 characters, 344 pixels
  const struct {
    Integer Left, Right;
    const char16_t* Expected;
  } Table[] = {{1, 0, u"/home/user/p..."}, {0, 1, u"...ces/file.xml"}, {1, 1, u"/home...le.xml"}};
  for (const auto& T : Table) {
    C->DrawTextWithEllipsis(TRect{0, 0, 120, 20}, Path.data(), static_cast<Integer>(Path.size()),
                            TxCanvasHorzAlign::haLeft, TxCanvasVertAlign::vaTop, T.Left, T.Right);
    const std::vector<TyRecord> R = Texts();
    ASSERT_EQ(R.size(), 1u);
    EXPECT_EQ(R[0].Text, T.Expected);
    EXPECT_LE(R[0].Text.size() * 8, 120u);
  }
  // A text that fits is drawn whole, aligned.
  C->DrawTextWithEllipsis(TRect{0, 0, 120, 20}, u"ab", 2, TxCanvasHorzAlign::haRight, TxCanvasVertAlign::vaTop, 1, 0);
  EXPECT_EQ(Texts()[0].From.X, 104);
  // Nothing fits: only the dots remain.
  C->DrawTextWithEllipsis(TRect{0, 0, 10, 20}, u"abcdef", 6, TxCanvasHorzAlign::haLeft, TxCanvasVertAlign::vaTop, 1, 1);
  EXPECT_EQ(Texts()[0].Text, u"...");
}

TEST_F(Canvas, WrappedText) {
  auto Lines = [&](const char16_t* Text, Integer Width, bool Breathe) {
    C->DrawWrappedText(TRect{0, 0, Width, 500}, Text, static_cast<Integer>(std::char_traits<char16_t>::length(Text)),
                       Breathe);
    std::vector<std::pair<Integer, String>> L;
    for (const TyRecord& R : Texts()) L.emplace_back(R.From.Y, R.Text);
    return L;
  };
  // Line height: the model's cell 20 + 2. A word that does not fit moves whole.
  EXPECT_EQ(Lines(u"aaa bbb ccc", 70, false),
            (std::vector<std::pair<Integer, String>>{{1, u"aaa"}, {1, u"bbb"}, {23, u"ccc"}}));
  // A word longer than the line breaks at the edge.
  EXPECT_EQ(Lines(u"abcdefghij", 41, false), (std::vector<std::pair<Integer, String>>{{1, u"abcde"}, {23, u"fghij"}}));
  // CR LF makes two lines; breathing adds half a line.
  EXPECT_EQ(Lines(u"ab\r\ncd", 100, true), (std::vector<std::pair<Integer, String>>{{1, u"ab"}, {34, u"cd"}}));
  EXPECT_EQ(Lines(u"ab\r\ncd", 100, false), (std::vector<std::pair<Integer, String>>{{1, u"ab"}, {23, u"cd"}}));
  // Characters wider than the box stand alone, one per line, and the walk ends.
  EXPECT_EQ(Lines(u"abc", 5, false), (std::vector<std::pair<Integer, String>>{{1, u"a"}, {23, u"b"}, {45, u"c"}}));
  TSize Size;
  C->CalcWrappedText(u"aaa bbb ccc", 11, false, 70, Size);
  EXPECT_EQ(Size, (TSize{57, 44}));  // right edge after "bbb" plus one
  C->CalcWrappedText(u"", 0, false, 70, Size);
  EXPECT_EQ(Size, (TSize{0, 0}));
}

}  // namespace
