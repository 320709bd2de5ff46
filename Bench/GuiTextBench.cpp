// Drawing 100 rows of 200 characters through the stand-in's per-character
// text path (advances from the cache, glyphs at the given positions) into a
// back buffer, beside QPainter::drawText of the same rows on the same kind
// of image. Three shapes of rows: dense markup, non-ASCII prose, and
// markup with long runs of one word class. Rows are generated from a seed.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

#include "GuiBenchMain.h"
#include "Platform/Gui/Gdi_y.h"

namespace {

constexpr int Rows = 100, Columns = 200, RowHeight = 16, Width = 2000;

std::vector<String> MakeRows(int Shape) {
  std::mt19937 Random(1234 + Shape);
  static const char16_t* Markup[] = {u"<item id=\"", u"\">",   u"</item>", u"<name>", u"</name>",
                                     u" a=\"1\"",    u"&amp;", u"value",   u"  ",     u"<!-- x -->"};
  static const char16_t* Prose[] = {u"Größe ", u"données ", u"Москва ", u"Αθήνα ",   u"東京都 ",
                                    u"שלום ",  u"naïve ",   u"ƒ(x) ",   u"€ 12,50 ", u"ok "};
  static const char16_t* Long[] = {u"abcdefghijklmnopqrstuvwxyz", u"0123456789", u"<element-with-a-long-name>",
                                   u"                "};
  std::vector<String> Result;
  for (int R = 0; R < Rows; ++R) {
    String Row;
    while (Row.size() < Columns) {
      switch (Shape) {
        case 0:
          Row += Markup[Random() % 10];
          break;
        case 1:
          Row += Prose[Random() % 10];
          break;
        default:
          Row += Long[Random() % 4];
          break;
      }
    }
    Row.resize(Columns);
    // Never cut a pair in two at the end.
    if (Row.back() >= 0xD800 && Row.back() <= 0xDBFF) Row.back() = u'.';
    Result.push_back(Row);
  }
  return Result;
}

void StandInRows(benchmark::State& State) {
  const std::vector<String> Text = MakeRows(static_cast<int>(State.range(0)));
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Buffer = CreateCompatibleBitmap(DC, Width, Rows * RowHeight);
  HGDIOBJ OldBitmap = SelectObject(DC, Buffer);
  TLogFont L;
  L.lfFaceName = u"DejaVu Sans Mono";
  L.lfHeight = -13;
  HFONT Font = CreateFontIndirectW(L);
  HGDIOBJ OldFont = SelectObject(DC, Font);
  SetBkMode(DC, TRANSPARENT);
  std::vector<Integer> Dx(Columns);
  for (auto _ : State) {
    for (int R = 0; R < Rows; ++R) {
      GetTextAdvances(DC, Text[R].data(), Columns, Dx.data());
      ExtTextOutW(DC, 0, R * RowHeight, 0, nullptr, Text[R].data(), Columns, Dx.data());
    }
  }
  // One check: something was drawn.
  if (GetPixel(DC, 0, 0) == CLR_INVALID) State.SkipWithError("no buffer");
  State.SetItemsProcessed(State.iterations() * Rows * Columns);
  SelectObject(DC, OldFont);
  SelectObject(DC, OldBitmap);
  DeleteObject(Font);
  DeleteObject(Buffer);
  DeleteDC(DC);
}

void QtDrawTextRows(benchmark::State& State) {
  const std::vector<String> Text = MakeRows(static_cast<int>(State.range(0)));
  std::vector<QString> Q;
  for (const String& S : Text) Q.push_back(QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())));
  QImage Image(Width, Rows * RowHeight, QImage::Format_RGB32);
  Image.fill(Qt::white);
  QFont Font(QStringLiteral("DejaVu Sans Mono"));
  Font.setPixelSize(13);
  Font.setHintingPreference(QFont::PreferFullHinting);
  for (auto _ : State) {
    // One painter per row, as the per-character path opens one per run.
    for (int R = 0; R < Rows; ++R) {
      QPainter P(&Image);
      P.setFont(Font);
      P.setPen(Qt::black);
      P.drawText(0, R * RowHeight + 13, Q[R]);
    }
  }
  State.SetItemsProcessed(State.iterations() * Rows * Columns);
}

BENCHMARK(StandInRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(QtDrawTextRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
