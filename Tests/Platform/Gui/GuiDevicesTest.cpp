// The other devices: the recording target, buffered windows, the printer,
// the theme renderer and the system colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GuiTestSupport.h"
#include "Platform/Gui/Graphics_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Printer_y.h"
#include "Platform/Gui/Recording_y.h"
#include "Platform/Gui/Theme_y.h"

namespace {

TEST(GuiRecording, LogsEveryPrimitiveWithTheFixedFontModel) {
  HDC DC = CreateRecordingDC(200, 100);
  TCanvas Canvas(DC);
  Canvas.Font().setName(u"Consolas");
  Canvas.Font().setHeight(-16);
  Canvas.Font().setStyle(fsBold);
  Canvas.Font().setColor(0x0000FF);
  Canvas.Brush().setColor(0x00FF00);
  Canvas.FillRect(TRect{0, 0, 10, 10});
  Canvas.MoveTo(1, 2);
  Canvas.LineTo(30, 2);
  SetViewportOrgEx(DC, 5, 0, nullptr);
  Canvas.Brush().setStyle(TBrushStyle::bsClear);
  // Fixed metrics: em 16, ascent 16, descent 4; advances 8, wide 16, marks 0.
  EXPECT_EQ(Canvas.TextExtent(u"ab\u4E00e\u0301"), (TSize{8 + 8 + 16 + 8, 20}));
  Canvas.TextOut(10, 20, u"ab\u4E00e\u0301");
  TTextMetric M;
  GetTextMetricsW(DC, &M);
  EXPECT_EQ(M.tmAscent, 16);
  EXPECT_EQ(M.tmHeight, 20);
  const Integer Dx[3] = {3, 4, 5};
  SetTextAlign(DC, TA_RIGHT);
  ExtTextOutW(DC, 100, 0, 0, nullptr, u"xyz", 3, Dx);

  const std::vector<TyRecord>& Log = RecordingLog(DC);
  ASSERT_EQ(Log.size(), 4u);
  EXPECT_EQ(Log[0].Kind, TyRecordKind::FillRect);
  EXPECT_EQ(Log[0].Rect, (TRect{0, 0, 10, 10}));
  EXPECT_EQ(Log[0].Color, RGB(0, 255, 0));
  EXPECT_EQ(Log[1].Kind, TyRecordKind::Line);
  EXPECT_EQ(Log[1].From, (TPoint{1, 2}));
  EXPECT_EQ(Log[1].To, (TPoint{30, 2}));
  EXPECT_EQ(Log[2].Kind, TyRecordKind::Text);
  EXPECT_EQ(Log[2].Text, u"ab\u4E00e\u0301");
  EXPECT_EQ(Log[2].Xs, (std::vector<Integer>{15, 23, 31, 47, 55}));  // device x, viewport 5
  EXPECT_EQ(Log[2].Baseline, 36);
  EXPECT_EQ(Log[2].FontName, u"DejaVu Sans Mono");
  EXPECT_EQ(Log[2].FontHeight, -16);
  EXPECT_EQ(Log[2].FontWeight, FW_BOLD);
  EXPECT_EQ(Log[2].Color, RGB(255, 0, 0));
  EXPECT_FALSE(Log[2].Opaque);
  EXPECT_EQ(Log[3].Xs, (std::vector<Integer>{93, 96, 100}));  // right-aligned at 105
  Canvas.setHandle(nullptr);
  DeleteDC(DC);
}

TEST(GuiWindow, BackBufferKeepsItsPixelsBetweenPaints) {
  HWND W = CreateBufferedWindow(u"Test", 40, 20);
  ASSERT_NE(W, nullptr);
  ShowWindowNow(W, true);
  HBRUSH RedBrush = CreateSolidBrush(Red), BlueBrush = CreateSolidBrush(Blue);
  // Drawing outside any paint event goes into the window's buffer.
  HDC DC = GetDC(W);
  const TRect Left{0, 0, 10, 20};
  FillRect(DC, &Left, RedBrush);
  ReleaseDC(W, DC);
  UpdateWindow(W);
  const int Paints = WindowPaintCount(W);
  EXPECT_GE(Paints, 1);
  EXPECT_EQ(WindowScreenPixel(W, 5, 5), Red);
  EXPECT_EQ(WindowScreenPixel(W, 15, 5), White);
  // A second drawing of another part: the first part stays on screen.
  DC = GetDC(W);
  const TRect Right{30, 0, 40, 20};
  FillRect(DC, &Right, BlueBrush);
  ReleaseDC(W, DC);
  UpdateWindow(W);
  EXPECT_GT(WindowPaintCount(W), Paints);
  EXPECT_EQ(WindowScreenPixel(W, 5, 5), Red);
  EXPECT_EQ(WindowScreenPixel(W, 35, 5), Blue);
  // A resize keeps the overlapping part and whitens the new area.
  SetClientSize(W, 50, 20);
  TRect Client;
  GetClientRect(W, &Client);
  EXPECT_EQ(Client, (TRect{0, 0, 50, 20}));
  UpdateWindow(W);
  EXPECT_EQ(WindowScreenPixel(W, 5, 5), Red);
  EXPECT_EQ(WindowScreenPixel(W, 45, 5), White);
  // Sizes taken one after another before any drawing (a layout): drawing
  // then reaches the last size's new part, and the common part stays.
  SetClientSize(W, 20, 20);
  SetClientSize(W, 60, 30);
  DC = GetDC(W);
  const TRect Far{55, 25, 60, 30};
  FillRect(DC, &Far, BlueBrush);
  ReleaseDC(W, DC);
  UpdateWindow(W);
  EXPECT_EQ(WindowScreenPixel(W, 57, 27), Blue);
  EXPECT_EQ(WindowScreenPixel(W, 5, 5), Red);
  EXPECT_EQ(WindowScreenPixel(W, 45, 25), White);
  DeleteObject(RedBrush);
  DeleteObject(BlueBrush);
  DestroyBufferedWindow(W);
}

// Consecutive text outputs on a window's device context share one painter
// on the window's picture; a new size replaces that picture between them.
// Each run must land on the picture of its time, with the surrounding
// fills, and the device context must say it draws on the client area.
TEST(GuiWindow, TextRunsOnAWindowFollowANewPicture) {
  HWND W = CreateBufferedWindow(u"Test", 60, 20);
  ASSERT_NE(W, nullptr);
  ShowWindowNow(W, true);
  HDC DC = GetDC(W);
  EXPECT_TRUE(DrawsOnClientArea(W, DC));
  HDC Other = CreateCompatibleDC(nullptr);
  EXPECT_FALSE(DrawsOnClientArea(W, Other));
  DeleteDC(Other);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Black);
  auto Inked = [&](int X0, int X1, int Y1) {
    int N = 0;
    for (int Y = 0; Y < Y1; ++Y)
      for (int X = X0; X < X1; ++X) N += GetPixel(DC, X, Y) != White;
    return N;
  };
  TextOutW(DC, 0, 0, u"WW", 2);
  TextOutW(DC, 20, 0, u"WW", 2);
  SetClientSize(W, 120, 40);
  TextOutW(DC, 80, 20, u"WW", 2);
  HBRUSH BlueBrush = CreateSolidBrush(Blue);
  const TRect Spot{100, 0, 110, 10};
  FillRect(DC, &Spot, BlueBrush);
  TextOutW(DC, 60, 20, u"WW", 2);
  EXPECT_GT(Inked(0, 40, 20), 0);  // kept from the former picture
  EXPECT_GT(Inked(80, 100, 40), 0);
  EXPECT_GT(Inked(60, 80, 40), 0);
  EXPECT_EQ(GetPixel(DC, 105, 5), Blue);
  EXPECT_EQ(Inked(48, 60, 40), 0);
  ReleaseDC(W, DC);
  UpdateWindow(W);
  EXPECT_EQ(WindowScreenPixel(W, 105, 5), Blue);
  DeleteObject(BlueBrush);
  DestroyBufferedWindow(W);
}

// The window keeps its text painter from paint to paint: each paint's
// runs must still take that paint's clip and colour, a copy of the
// window's pixels between paints (a caret saving what is under it) must
// see the text drawn before it, and a new size must not leave the
// painter on the former picture.
TEST(GuiWindow, TextPainterKeptAcrossPaints) {
  HWND W = CreateBufferedWindow(u"Test", 80, 20);
  ASSERT_NE(W, nullptr);
  ShowWindowNow(W, true);
  auto Count = [&](int X0, int X1, int Y1, COLORREF C) {
    HDC DC = GetDC(W);
    int N = 0;
    for (int Y = 0; Y < Y1; ++Y)
      for (int X = X0; X < X1; ++X) N += GetPixel(DC, X, Y) == C;
    ReleaseDC(W, DC);
    return N;
  };
  auto Text = [&](HDC DC, int X, COLORREF Colour) {
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, Colour);
    TextOutW(DC, X, 0, u"WWWW", 4);
  };
  HDC DC = GetDC(W);
  Text(DC, 0, Red);
  ReleaseDC(W, DC);
  // A copy out and back between paints, as a caret does.
  HDC Memory = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(Memory, 20, 20);
  const HGDIOBJ Old = SelectObject(Memory, Bitmap);
  DC = GetDC(W);
  BitBlt(Memory, 0, 0, 20, 20, DC, 0, 0, SRCCOPY);
  ReleaseDC(W, DC);
  int Saved = 0;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 20; ++X) Saved += GetPixel(Memory, X, Y) == Red;
  EXPECT_GT(Saved, 0) << "the copy sees the text drawn before it";
  // A paint clipped to the right half draws only there, in its colour.
  const TRect Right{40, 0, 80, 20};
  InvalidateRect(W, &Right, false);
  TPaintStruct Paint;
  DC = BeginPaint(W, Paint);
  Text(DC, 20, Blue);
  DC = GetDC(W);
  BitBlt(DC, 60, 0, 20, 20, Memory, 0, 0, SRCCOPY);
  ReleaseDC(W, DC);
  EndPaint(W, Paint);
  EXPECT_GT(Count(0, 20, 20, Red), 0);
  EXPECT_EQ(Count(20, 40, 20, Blue), 0) << "outside the paint's clip";
  EXPECT_GT(Count(40, 60, 20, Blue), 0);
  EXPECT_GT(Count(60, 80, 20, Red), 0) << "the copy back";
  // A new picture: text of the next paint lands on it.
  SetClientSize(W, 120, 20);
  DC = GetDC(W);
  Text(DC, 90, Blue);
  ReleaseDC(W, DC);
  UpdateWindow(W);
  EXPECT_GT(Count(90, 120, 20, Blue), 0);
  int Shown = 0;
  for (int X = 90; X < 120; ++X)
    for (int Y = 0; Y < 20; ++Y) Shown += WindowScreenPixel(W, X, Y) == Blue;
  EXPECT_GT(Shown, 0);
  SelectObject(Memory, Old);
  DeleteObject(Bitmap);
  DeleteDC(Memory);
  DestroyBufferedWindow(W);
}

TEST(GuiPrinter, TwoPagePdfWithTheRightCaps) {
  EXPECT_EQ(CreateDCW(u"WINSPOOL", u"No such printer", nullptr, nullptr), nullptr);
  EXPECT_EQ(CreateDCW(u"DISPLAY", PdfPrinterName, nullptr, nullptr), nullptr);
  const std::vector<String> Names = PrinterNames();
  EXPECT_NE(std::find(Names.begin(), Names.end(), String(PdfPrinterName)), Names.end());

  TDeviceMode Mode;
  Mode.dmPrintQuality = 72;
  HDC DC = CreateDCW(u"WINSPOOL", PdfPrinterName, nullptr, &Mode);
  ASSERT_NE(DC, nullptr);
  // A4 at 72 dots per inch: 595 × 842, printable a quarter inch inside.
  EXPECT_EQ(GetDeviceCaps(DC, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSX), 72);
  EXPECT_EQ(GetDeviceCaps(DC, LOGPIXELSY), 72);
  EXPECT_EQ(GetDeviceCaps(DC, PHYSICALWIDTH), 595);
  EXPECT_EQ(GetDeviceCaps(DC, PHYSICALHEIGHT), 842);
  EXPECT_EQ(GetDeviceCaps(DC, PHYSICALOFFSETX), 18);
  EXPECT_EQ(GetDeviceCaps(DC, PHYSICALOFFSETY), 18);
  EXPECT_EQ(GetDeviceCaps(DC, HORZRES), 595 - 36);
  EXPECT_EQ(GetDeviceCaps(DC, VERTRES), 842 - 36);
  EXPECT_EQ(GetDeviceCaps(DC, HORZSIZE), 197);

  const std::filesystem::path File = std::filesystem::temp_directory_path() / "tavrix-gui-test.pdf";
  std::filesystem::remove(File);
  TDocInfo Info;
  Info.DocName = u"Two pages";
  const std::string F8 = File.string();
  Info.Output = String(F8.begin(), F8.end());
  EXPECT_LE(StartPage(DC), 0);  // no document yet
  ASSERT_GT(StartDocW(DC, Info), 0);
  for (int Page = 0; Page < 2; ++Page) {
    ASSERT_GT(StartPage(DC), 0);
    EXPECT_EQ(GetPixel(DC, 10, 10), White);
    TextOutW(DC, 10, 10, u"Page", 4);
    Rectangle(DC, 0, 0, 100, 50);
    EXPECT_EQ(GetPixel(DC, 0, 0), Black);
    ASSERT_GT(EndPage(DC), 0);
  }
  ASSERT_GT(EndDoc(DC), 0);
  std::ifstream In(File, std::ios::binary);
  const std::string Pdf((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Pdf.rfind("%PDF", 0), 0u);
  int Pages = 0;
  for (size_t P = Pdf.find("/Type /Page"); P != std::string::npos; P = Pdf.find("/Type /Page", P + 1))
    Pages += Pdf.compare(P, 12, "/Type /Pages") != 0;
  EXPECT_EQ(Pages, 2);

  // An aborted document leaves no file.
  std::filesystem::remove(File);
  ASSERT_GT(StartDocW(DC, Info), 0);
  StartPage(DC);
  EXPECT_GT(AbortDoc(DC), 0);
  EXPECT_FALSE(std::filesystem::exists(File));
  DeleteDC(DC);
}

TEST(GuiTheme, RecipesLightAndDark) {
  const struct {
    const char16_t* Classes;
    const char16_t* Class;
    bool Dark;
    int Part, State;
    COLORREF Fill;
  } Table[] = {
      {u"BUTTON", u"BUTTON", false, BP_PUSHBUTTON, PBS_NORMAL, RGB(0xE1, 0xE1, 0xE1)},
      {u"DARKMODE_EXPLORER::BUTTON", u"BUTTON", true, BP_PUSHBUTTON, PBS_NORMAL, RGB(0x33, 0x33, 0x33)},
      {u"Explorer::TreeView", u"TREEVIEW", false, TVP_TREEITEM, TREIS_SELECTED, RGB(0xCC, 0xE8, 0xFF)},
      {u"DARKMODE_EXPLORER::TREEVIEW", u"TREEVIEW", true, TVP_TREEITEM, TREIS_SELECTED, RGB(0x09, 0x47, 0x71)},
      {u"NOSUCH;EDIT", u"EDIT", false, EP_EDITTEXT, ETS_NORMAL, RGB(0xFF, 0xFF, 0xFF)},
      {u"DARKMODE_CFD::EDIT", u"EDIT", true, EP_EDITTEXT, ETS_NORMAL, RGB(0x19, 0x19, 0x19)},
      {u"DARKMODE::MENU", u"MENU", true, MENU_POPUPITEM, MPI_HOT, RGB(0x41, 0x41, 0x41)},
  };
  for (const auto& T : Table) {
    HTHEME Theme = OpenThemeData(nullptr, T.Classes);
    ASSERT_NE(Theme, nullptr) << String(T.Classes).size();
    EXPECT_EQ(ThemeClassName(Theme), T.Class);
    EXPECT_EQ(ThemeIsDark(Theme), T.Dark);
    COLORREF C = 0;
    EXPECT_EQ(GetThemeColor(Theme, T.Part, T.State, TMT_FILLCOLOR, &C), S_OK);
    EXPECT_EQ(C, T.Fill);
    // The recipe is drawn through the device context: logged, and in pixels.
    HDC Rec = CreateRecordingDC(50, 50);
    const TRect R{2, 2, 30, 20};
    EXPECT_EQ(DrawThemeBackground(Theme, Rec, T.Part, T.State, &R, nullptr), S_OK);
    const std::vector<TyRecord>& Log = RecordingLog(Rec);
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ(Log[0].Kind, TyRecordKind::ThemeBackground);
    EXPECT_EQ(Log[0].Class, (T.Dark ? u"DARK::" : u"") + String(T.Class));
    EXPECT_EQ(Log[1].Kind, TyRecordKind::FillRect);
    EXPECT_EQ(Log[1].Color, T.Fill);
    DeleteDC(Rec);
    TyBitmapDC B(40, 30);
    DrawThemeBackground(Theme, B.DC, T.Part, T.State, &R, nullptr);
    EXPECT_EQ(GetPixel(B.DC, 10, 10), T.Fill);
    EXPECT_EQ(GetPixel(B.DC, 30, 10), White);
    CloseThemeData(Theme);
  }
  EXPECT_EQ(OpenThemeData(nullptr, u"NOSUCHCLASS"), nullptr);
}

TEST(GuiTheme, GlyphsSizesClipAndTextColours) {
  HTHEME Light = OpenThemeData(nullptr, u"BUTTON");
  HTHEME Dark = OpenThemeData(nullptr, u"DARKMODE_EXPLORER::BUTTON");
  TSize Size;
  EXPECT_EQ(GetThemePartSize(Light, nullptr, BP_CHECKBOX, CBS_CHECKEDNORMAL, nullptr, TS_TRUE, &Size), S_OK);
  EXPECT_EQ(Size, (TSize{13, 13}));
  TRect Content;
  const TRect Box{0, 0, 80, 24};
  GetThemeBackgroundContentRect(Light, nullptr, BP_PUSHBUTTON, PBS_NORMAL, &Box, &Content);
  EXPECT_EQ(Content, (TRect{3, 3, 77, 21}));
  // A checked box has its mark inside the frame; an unchecked one has none.
  TyBitmapDC B(40, 20);
  const TRect Check{0, 0, 13, 13}, Other{20, 0, 33, 13};
  DrawThemeBackground(Light, B.DC, BP_CHECKBOX, CBS_CHECKEDNORMAL, &Check, nullptr);
  DrawThemeBackground(Light, B.DC, BP_CHECKBOX, CBS_UNCHECKEDNORMAL, &Other, nullptr);
  EXPECT_GT(B.Count(1, 1, 12, 12, Black), 5);
  EXPECT_EQ(B.Count(21, 1, 32, 12, White), 121);
  // The clip rectangle bounds the drawing.
  B.Clear();
  const TRect Clip{0, 0, 5, 5};
  DrawThemeBackground(Dark, B.DC, BP_PUSHBUTTON, PBS_NORMAL, &Box, &Clip);
  EXPECT_EQ(B.Count(0, 0, 40, 20, White), 40 * 20 - 25);
  COLORREF Text = 0;
  GetThemeColor(Dark, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &Text);
  EXPECT_EQ(Text, White);
  GetThemeColor(Light, BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR, &Text);
  EXPECT_EQ(Text, RGB(0x83, 0x83, 0x83));
  EXPECT_EQ(GetThemeColor(Light, 99, 1, TMT_FILLCOLOR, &Text), E_PROP_ID_UNSUPPORTED);
  // Theme text lands in the recipe's text colour, centred.
  HDC Rec = CreateRecordingDC(100, 30);
  const TRect TextBox{0, 0, 100, 30};
  DrawThemeText(Dark, Rec, BP_PUSHBUTTON, PBS_NORMAL, u"OK", 2, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, &TextBox);
  const std::vector<TyRecord>& Log = RecordingLog(Rec);
  ASSERT_EQ(Log.size(), 2u);
  EXPECT_EQ(Log[1].Kind, TyRecordKind::Text);
  EXPECT_EQ(Log[1].Color, White);
  EXPECT_EQ(Log[1].Xs.front(), 50 - 6);  // "OK" is 12 wide in the model's 12-pixel system font
  DeleteDC(Rec);
  CloseThemeData(Light);
  CloseThemeData(Dark);
}

TEST(GuiTheme, SystemColoursAndOverrides) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), White);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0x00, 0x78, 0xD7));
  EXPECT_EQ(GetSysColor(31), 0u);
  SetSysColorOverride(COLOR_WINDOW, RGB(0x20, 0x20, 0x20));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(0x20, 0x20, 0x20));
  EXPECT_EQ(ColorToRGB(SystemColor(COLOR_WINDOW)), RGB(0x20, 0x20, 0x20));
  ClearSysColorOverrides();
  EXPECT_EQ(ColorToRGB(SystemColor(COLOR_WINDOW)), White);
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
}

TEST(GuiGraphics, FontSizeAndHeightFollowPixelsPerInch) {
  TFont F;
  F.setPixelsPerInch(96);
  F.setSize(9);
  EXPECT_EQ(F.getHeight(), -12);
  F.setPixelsPerInch(144);
  EXPECT_EQ(F.getSize(), 6);
  F.setSize(9);
  EXPECT_EQ(F.getHeight(), -18);
  F.setStyle(fsBold | fsItalic);
  TLogFont L;
  ASSERT_TRUE(GetFontLogFont(F.getHandle(), L));
  EXPECT_EQ(L.lfHeight, -18);
  EXPECT_EQ(L.lfWeight, FW_BOLD);
  EXPECT_EQ(L.lfItalic, 1);
  // Changing the font while its handle is selected: the canvas selects the
  // new handle, the old one goes when it is deselected.
  TyBitmapDC B(10, 10);
  TCanvas C(B.DC);
  C.Font().setHeight(-10);
  const TSize Small = C.TextExtent(u"MM");
  C.Font().setHeight(-20);
  EXPECT_GT(C.TextExtent(u"MM").cx, Small.cx);
}

}  // namespace
