// The editor painted with real pixels: XML in the shipped light scheme's
// colours with the gutter (line numbers, a bookmark, the validation bar),
// a selection, an error underline, the current-line highlight and the
// indentation guides. The pixels the painters fix are checked; with
// TAVRIX_EDITOR_SCREENSHOT set the picture is also written there (PPM).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numeric>
#include <set>

#include "Coloring/ColoringTestSupport.h"
#include "Coloring/XMLLineColoring_y.h"
#include "Editor/EditorSupport.h"
#include "Editor/EditorXMLExpert_xT.h"
#include "Editor/Gutter_y.h"
#include "Editor/WrapValues_y.h"
#include "Platform/Gui/Gdi_y.h"

namespace {

constexpr Integer PixelsWidth = 560, PixelsHeight = 260;

// A memory device context with a bitmap: real pixels, read back with
// GetPixel.
class TyPixelDevice : public TxObject, public virtual IxDC {
 public:
  TyPixelDevice() : _DC(CreateCompatibleDC(nullptr)) {
    _Bitmap = CreateCompatibleBitmap(_DC, PixelsWidth, PixelsHeight);
    SelectObject(_DC, _Bitmap);
  }
  ~TyPixelDevice() noexcept override {
    DeleteDC(_DC);
    DeleteObject(_Bitmap);
  }
  void BeginPaint(bool, HDC) override {}
  void EndPaint(bool, HDC) override {}
  void PushDC(HDC) override {}
  void PopDC() override {}
  HDC getDC() override { return _DC; }
  Ref<IxDisplayRect> getClipExtent() override { return New<TxDisplayRect>(0, 0, PixelsWidth, PixelsHeight); }
  Integer getClientWidth() override { return PixelsWidth; }
  Integer getClientHeight() override { return PixelsHeight; }
  bool getVisible() override { return true; }
  void setVisible(bool) override {}
  uint32_t Pixel(Integer X, Integer Y) { return GetPixel(_DC, X, Y) & 0xFFFFFF; }
  std::vector<uint32_t> All() {
    std::vector<uint32_t> P;
    P.reserve(size_t(PixelsWidth * PixelsHeight));
    for (Integer Y = 0; Y < PixelsHeight; ++Y)
      for (Integer X = 0; X < PixelsWidth; ++X) P.push_back(Pixel(X, Y));
    return P;
  }

 private:
  HDC _DC;
  HBITMAP _Bitmap;
};

class EditorPixels : public ColoringFixture {};

constexpr StringView PixelsXML =
    u"<?xml version=\"1.0\"?>\n"
    u"<catalog xmlns=\"urn:example\">\n"
    u"  <book id=\"b1\" lang=\"en\">\n"
    u"    <title>XML &amp; You</title>\n"
    u"    <price>29.90</price>\n"
    u"  </book>\n"
    u"  <!-- a comment -->\n"
    u"  <book id=\"b2\"><title>Second</title></book>\n"
    u"</catalog>\n";

// The editor over D: the document above in the shipped light scheme, with
// line numbers, guides, the error bar, a bookmark, an error marker and the
// caret on line 4, painted once whole.
Ref<TxEditor> MakePixelsEditor(const Ref<TyPixelDevice>& D) {
  const Ref<TxEditor> E = New<TxEditor>();
  const Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(D));
  C->getFont()->setHeight(-13);
  C->getFont()->setName(u"DejaVu Sans Mono");
  E->AttachCanvas(C, true, nullptr);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, PixelsXML);
  const Ref<IyLineColoring> LC = New<CyXMLLineColoring>(E->getTextItems(), nullptr);
  Int64 Delta = 0;
  LC->UpdateAllLines__PARALLEL__(Delta);
  E->setLineColoring(LC);
  E->setHighlightingOptions(hoHighlightText);
  E->setHideHotHighlight(false);
  E->setIndentWidth(2);
  E->setMarginOptions(MarginOptionBit(TxMarginOption::moMarginVisible) |
                      MarginOptionBit(TxMarginOption::moLineNumbers) | MarginOptionBit(TxMarginOption::moIndentGuides));
  E->setTextOptions(TextOptionBit(TxTextOption::toXMLErrorBarVisible));
  E->setClientSize(PixelsWidth, PixelsHeight);
  E->FontChangedEvent();
  E->setClientSize(PixelsWidth - E->getXGutter(), PixelsHeight);
  E->getTextItems()->getItems(7)->Bookmark = 1;
  E->getMarkupMarkers()->CreateMarker(6, 5, 11, 5, true,
                                      New<CyXMLErr>(nullptr, nullptr, u"m", u"", u"", nullptr, errError));
  E->getMarkupSelection()->MoveTo(E->CreateMarkupPoint(5, 4), false, false, false);
  E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
  return E;
}

TEST_F(EditorPixels, ColouredXMLWithTheGutter) {
  MakeManager()->Activate(u"Tavrix Light");
  const Ref<TyPixelDevice> D = New<TyPixelDevice>();
  const Ref<TxEditor> E = MakePixelsEditor(D);
  const Integer H = E->getCharHeight(), G = E->getXGutter();
  const Ref<IyEditorColoring> EC = E->getEditorColoring();
  const uint32_t Normal = uint32_t(EC->getTextNormal()->getBackgroundColor()) & 0xFFFFFF;
  // Syntax colours: several text colours on line 3.
  std::set<uint32_t> Colours;
  for (Integer X = G; X < G + 30 * 8; ++X)
    for (Integer Y = 2 * H; Y < 3 * H; ++Y) Colours.insert(D->Pixel(X, Y));
  EXPECT_GE(Colours.size(), 4u);
  // The error underline: the two lowest pixel rows of line 5 under
  // "price" (columns 6 to 10).
  const uint32_t Err = uint32_t(EC->getValidationError()->getForegroundColor()) & 0xFFFFFF;
  const Ref<IyXYXY> Cell = E->getLineRowOffsetExtent(MakeLineRowOffset(5, 0, 6));
  const Integer UX = G + Integer(Cell->getLT()->getX()->getX()) + 1;
  EXPECT_EQ(D->Pixel(UX, 5 * H - 2), Err);
  EXPECT_EQ(D->Pixel(UX, 5 * H - 1), Err);
  EXPECT_NE(D->Pixel(UX, 5 * H - 3), Err);
  // The current line (4): the band colours where the scheme sets them.
  const Ref<IyColoringManagerItemMarkup> Hot = EC->getLineHighlight();
  const uint32_t HotBack = uint32_t(Hot->getBackgroundColor()) & 0xFFFFFF;
  const uint32_t HotFore = uint32_t(Hot->getForegroundColor()) & 0xFFFFFF;
  const Integer Right = G + E->getClientWidth() - 2;
  if (HotFore != Normal) {
    EXPECT_EQ(D->Pixel(Right, 3 * H), HotFore);
    EXPECT_EQ(D->Pixel(Right, 4 * H - 3), HotFore);
    EXPECT_NE(D->Pixel(Right, 4 * H - 1), HotFore);
  } else {
    EXPECT_EQ(D->Pixel(Right, 3 * H + H / 2), HotBack);
  }
  // Guide lines at X 0 of the text area on the indented lines 3 to 6 (the
  // caret line's innermost level in the active colour).
  const uint32_t Guide = uint32_t(EC->getIndentGuide()->getForegroundColor()) & 0xFFFFFF;
  const uint32_t Active = uint32_t(EC->getIndentGuideActive()->getForegroundColor()) & 0xFFFFFF;
  EXPECT_EQ(D->Pixel(G, 2 * H + 1), Guide);
  EXPECT_EQ(D->Pixel(G + E->getIndentationInPixels(), 3 * H + 1), Active);
  // The gutter: line colours differ from the text's, the bookmark's cell
  // is in the error colour, the validation bar on line 5.
  const uint32_t Number = uint32_t(EC->getLineNumber()->getForegroundColor()) & 0xFFFFFF;
  bool Digit = false;
  for (Integer X = 0; X < G && !Digit; ++X)
    for (Integer Y = 0; Y < H && !Digit; ++Y) Digit = D->Pixel(X, Y) == Number;
  EXPECT_TRUE(Digit) << "line number 1";
  EXPECT_EQ(D->Pixel(2, 6 * H + H / 2), uint32_t(EC->getValidationError()->getBackgroundColor()) & 0xFFFFFF);

  if (const char* Path = std::getenv("TAVRIX_EDITOR_SCREENSHOT")) {
    std::ofstream Out(Path, std::ios::binary);
    Out << "P6\n" << PixelsWidth << ' ' << PixelsHeight << "\n255\n";
    for (Integer Y = 0; Y < PixelsHeight; ++Y)
      for (Integer X = 0; X < PixelsWidth; ++X) {
        const uint32_t P = D->Pixel(X, Y);
        Out << char(P & 0xFF) << char((P >> 8) & 0xFF) << char((P >> 16) & 0xFF);
      }
  }
}

// Edits and moves repaint only the lines they change, and of the guides and
// the gutter only those lines' unless what they are drawn from changed:
// after every step the picture is the one a whole repaint gives.
TEST_F(EditorPixels, PartialRepaintsLeaveThePictureOfAWholeRepaint) {
  MakeManager()->Activate(u"Tavrix Light");
  const Ref<TyPixelDevice> D = New<TyPixelDevice>();
  const Ref<TxEditor> E = MakePixelsEditor(D);
  // Without the focus: the caret's bar is drawn over the lines by itself.
  E->LeaveEvent();
  E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
  const Ref<IxMarkupSelection> S = E->getMarkupSelection();
  auto Caret = [&](Integer C, Integer L) { S->MoveTo(E->CreateMarkupPoint(C, L), false, false, false); };
  const Integer Visible = 10;  // the document's lines, all on screen
  struct Step {
    const char* Name;
    std::function<void()> Do;
    Int64 GuideLines;      // lines whose guides were drawn; -1: every visible line's at least
    Int64 GutterLines;     // lines whose gutter cells the passes over the gutter drew
    Int64 LineCells = -1;  // gutter cells the painted lines drew; -1: not counted
    Int64 InPart = -1;     // line paints that redrew only part of their row; -1: not counted
  } Steps[] = {
      {"a letter typed after the indentation", [&] { S->Replace(u"x", false); }, 1, 0},
      {"the caret within its line", [&] { Caret(7, 4); }, 0, 0},
      {"a blank typed into the caret line's indentation (the active guide of its neighbours moves)",
       [&] {
         Caret(1, 4);
         S->Replace(u"  ", false);
       },
       -1, 0},
      {"one blank taken out again", [&] { E->Exec(NewEditorCMD(TxEditorCommand::cmdDeleteLeftChar)); }, -1, 0},
      {"the caret to a less indented line (the old and new caret lines' cells)", [&] { Caret(3, 6); }, -1, 2},
      {"a selection over three lines (no active guide)",
       [&] { S->MoveTo(E->CreateMarkupPoint(2, 3), E->CreateMarkupPoint(4, 5)); }, -1, 2},
      {"the selection collapsed on a deeper line", [&] { Caret(6, 5); }, -1, 2},
      {"a letter typed on it", [&] { S->Replace(u"y", false); }, 1, 0},
      {"two more letters typed on it (its unchanged cell is drawn once)",
       [&] {
         S->Replace(u"y", false);
         S->Replace(u"z", false);
       },
       2, 0, 1},
      {"a letter typed on the last line (the band below it covers its cell)",
       [&] {
         Caret(1, 10);
         S->Replace(u"w", false);
       },
       -1, 2},
      // Text, not a tag name, so that no underline lies over the row.
      {"two letters typed into a line's text (the second redraws from its column on)",
       [&] {
         Caret(17, 4);
         S->Replace(u"x", false);
         S->Replace(u"x", false);
       },
       -1, 2, -1, 2},
      {"three letters taken out of the middle of that line (its old end is cleared)",
       [&] {
         for (int I = 0; I < 3; ++I) E->Exec(NewEditorCMD(TxEditorCommand::cmdDeleteLeftChar));
       },
       3, 2, -1, 2},
  };
  for (const Step& T : Steps) {
    const Int64 Drawn = E->getGuideLinesDrawn(), GutterDrawn = E->getGutterLinesDrawn();
    const Int64 CellsDrawn = E->getGutterCellsDrawn(), InPart = E->getRowsPaintedInPart();
    T.Do();
    if (T.LineCells >= 0) {
      EXPECT_EQ(E->getGutterCellsDrawn() - CellsDrawn, T.LineCells) << T.Name;
    }
    if (T.InPart >= 0) {
      EXPECT_EQ(E->getRowsPaintedInPart() - InPart, T.InPart) << T.Name;
    }
    if (T.GuideLines < 0) EXPECT_GE(E->getGuideLinesDrawn() - Drawn, Visible) << T.Name;
    else EXPECT_EQ(E->getGuideLinesDrawn() - Drawn, T.GuideLines) << T.Name;
    EXPECT_EQ(E->getGutterLinesDrawn() - GutterDrawn, T.GutterLines) << T.Name;
    // The underline of the caret's tag names is an overlay of its own, not
    // redrawn on a move within a line: it is brought up to date first.
    E->getXMLExpert()->MoveTo(E->getLine(), E->getLinepos());
    const std::vector<uint32_t> Partial = D->All();
    // (The gutter pass takes the lines this repaint painted.)
    E->PaintLines(Ref<IyLine>(), Ref<IyLine>());
    E->UpdateVisualGutter();
    const std::vector<uint32_t> Whole = D->All();
    const auto Diff = std::mismatch(Partial.begin(), Partial.end(), Whole.begin());
    if (Diff.first != Partial.end()) {
      const Integer At = Integer(Diff.first - Partial.begin());
      const auto Count =
          std::inner_product(Partial.begin(), Partial.end(), Whole.begin(), 0, std::plus<>(), std::not_equal_to<>());
      ADD_FAILURE() << T.Name << ": " << Count << " pixels differ; the first,"
                    << ": pixel " << At % PixelsWidth << "," << At / PixelsWidth << " is " << std::hex << *Diff.first
                    << " where a whole repaint gives " << *Diff.second;
    }
  }
}

}  // namespace
