// Fonts, text metrics and per-character text: integer advances per code
// unit from hinted glyph metrics, glyphs drawn one by one at the caller's
// positions, fallback fonts for missing glyphs.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "Platform/Gui/FontFamilies_y.h"
#include "Platform/Gui/GdiInternal_y.h"
#include "Platform/Gui/WindowInternal_y.h"

static bool DefaultSmoothing = false;

void SetDefaultFontSmoothing(bool Smooth) { DefaultSmoothing = Smooth; }
bool GetDefaultFontSmoothing() { return DefaultSmoothing; }

static QString Q(StringView S) { return QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())); }
static String S16(const QString& S) { return String(reinterpret_cast<const Char*>(S.utf16()), S.size()); }

int EnumFontFamiliesExW(HDC, const TLogFont& LogFont, const TFontEnumProc& Proc, intptr_t Param, DWORD) {
  int Answer = 1;
  const QString Wanted = Q(LogFont.lfFaceName);
  for (const QString& Family : QFontDatabase::families()) {
    if (!Wanted.isEmpty() && Family.compare(Wanted, Qt::CaseInsensitive) != 0) continue;
    TLogFont Font = LogFont;
    Font.lfFaceName = S16(Family);
    TTextMetric Metric;
    Metric.tmPitchAndFamily =
        static_cast<uint8_t>((QFontDatabase::isFixedPitch(Family) ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE);
    Answer = Proc(Font, Metric, TRUETYPE_FONTTYPE, Param);
    if (Answer == 0) break;
  }
  return Answer;
}

namespace {

String ResolveFontFaceUncached(StringView Name) {
  const QString N = Q(Name).trimmed();
  if (!N.isEmpty()) {
    for (const QString& F : QFontDatabase::families())
      if (F.compare(N, Qt::CaseInsensitive) == 0) return S16(F);
  }
  static const char* const Monospaced[] = {
      "consolas", "courier new", "courier",       "lucida console", "lucida sans typewriter",
      "fixedsys", "terminal",    "cascadia mono", "cascadia code",  "monaco",
      "menlo",    "fixed"};
  const QString L = N.toLower();
  bool Mono = L.contains(QStringLiteral("mono"));
  for (const char* M : Monospaced) Mono = Mono || L == QLatin1String(M);
  return Mono ? u"DejaVu Sans Mono" : u"DejaVu Sans";
}

}  // namespace

String ResolveFontFace(StringView Name) {
  // Listing the database's families costs more than the rest of making a
  // font (every canvas made anew asks): the answer per name is kept. The
  // program registers no fonts of its own, so the families stay as the
  // database listed them at the first question. Canvases are made on
  // other threads too (printing, the workers' measures): under a lock.
  static std::mutex Lock;
  static std::unordered_map<String, String>& Faces = *new std::unordered_map<String, String>;
  {
    const std::lock_guard<std::mutex> Guard(Lock);
    const auto Found = Faces.find(String(Name));
    if (Found != Faces.end()) return Found->second;
  }
  String Face = ResolveFontFaceUncached(Name);
  const std::lock_guard<std::mutex> Guard(Lock);
  return Faces.emplace(String(Name), std::move(Face)).first->second;
}

// ---------------------------------------------------------------- the fixed-metric model

static int ModelEm(const TLogFont& Log) {
  if (Log.lfHeight < 0) return -Log.lfHeight;
  if (Log.lfHeight > 0) return std::max(1, Log.lfHeight * 4 / 5);
  return 16;
}

static int ModelAdvance(int Em, uint32_t C) {
  if ((C >= 0x0300 && C <= 0x036F) || (C >= 0x200B && C <= 0x200F)) return 0;
  if ((C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0xA4CF) || (C >= 0xAC00 && C <= 0xD7A3) ||
      (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFF00 && C <= 0xFF60) || C >= 0x10000)
    return Em;
  return (Em + 1) / 2;
}

// ---------------------------------------------------------------- realised fonts

static bool SmoothFor(uint8_t Quality) {
  switch (Quality) {
    case NONANTIALIASED_QUALITY:
      return false;
    case ANTIALIASED_QUALITY:
    case CLEARTYPE_QUALITY:
    case CLEARTYPE_NATURAL_QUALITY:
      return true;
    default:
      return DefaultSmoothing;
  }
}

static QFont MakeQFont(const QString& Family, int Em, bool Bold, bool Italic, bool Smooth) {
  QFont F(Family);
  F.setPixelSize(std::max(1, Em));
  F.setWeight(Bold ? QFont::Bold : QFont::Normal);
  F.setItalic(Italic);
  F.setHintingPreference(QFont::PreferFullHinting);
  F.setStyleStrategy(
      QFont::StyleStrategy(QFont::NoFontMerging | (Smooth ? QFont::PreferAntialias : QFont::NoAntialias)));
  return F;
}

// The fallback families, in the database's order, found once.
static const QStringList& FallbackFamilies() {
  static QStringList Families;
  static bool Done = false;
  if (!Done) {
    Done = true;
    Families = QFontDatabase::families();
    // The pinned faces come first, so results agree wherever they exist.
    for (const char* F : {"DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans"})
      if (Families.removeAll(QLatin1String(F))) Families.prepend(QLatin1String(F));
    if (Families.size() > 250) Families = Families.mid(0, 250);
  }
  return Families;
}

std::shared_ptr<TyFontFace> RealizeFont(const TLogFont& Log, bool Fake) {
  auto F = std::make_shared<TyFontFace>();
  const bool Bold = Log.lfWeight >= 600, Italic = Log.lfItalic != 0;
  F->Family = ResolveFontFace(Log.lfFaceName.empty() ? StringView(u"DejaVu Sans") : StringView(Log.lfFaceName));
  TTextMetric& M = F->Metric;
  M.tmWeight = Log.lfWeight ? Log.lfWeight : FW_NORMAL;
  M.tmItalic = Log.lfItalic, M.tmUnderlined = Log.lfUnderline, M.tmStruckOut = Log.lfStrikeOut;
  if (Fake) {
    F->Fake = true;
    F->Em = ModelEm(Log);
    M.tmAscent = F->Em, M.tmDescent = F->Em / 4, M.tmHeight = M.tmAscent + M.tmDescent;
    M.tmInternalLeading = M.tmHeight - F->Em;
    M.tmAveCharWidth = (F->Em + 1) / 2, M.tmMaxCharWidth = F->Em;
    M.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | TMPF_FIXED_PITCH;
    F->UnderlinePos = std::max(1, F->Em / 8), F->StrikePos = F->Em / 3;
    return F;
  }
  F->Smooth = SmoothFor(Log.lfQuality);
  const QString Family = Q(F->Family);
  int Em = 16;
  if (Log.lfHeight < 0) {
    Em = -Log.lfHeight;
  } else if (Log.lfHeight > 0) {
    // A cell height: the em height whose ascent + descent make it.
    const QRawFont Probe = QRawFont::fromFont(MakeQFont(Family, 1000, Bold, Italic, false));
    const double Cell = Probe.isValid() ? Probe.ascent() + Probe.descent() : 1160.0;
    Em = std::max(1, static_cast<int>(std::lround(Log.lfHeight * 1000.0 / Cell)));
  }
  QFont QF = MakeQFont(Family, Em, Bold, Italic, F->Smooth);
  F->Raw = QRawFont::fromFont(QF);
  // A cell height is met by the largest em whose hinted cell fits it.
  auto CellOf = [](const QRawFont& R) { return static_cast<int>(std::ceil(R.ascent()) + std::ceil(R.descent())); };
  while (Log.lfHeight > 0 && Em > 1 && CellOf(F->Raw) > Log.lfHeight) {
    QF = MakeQFont(Family, --Em, Bold, Italic, F->Smooth);
    F->Raw = QRawFont::fromFont(QF);
  }
  F->Em = Em;
  F->Fixed = QFontInfo(QF).fixedPitch();
  M.tmAscent = static_cast<int>(std::ceil(F->Raw.ascent()));
  M.tmDescent = static_cast<int>(std::ceil(F->Raw.descent()));
  M.tmHeight = M.tmAscent + M.tmDescent;
  M.tmInternalLeading = std::max(0, M.tmHeight - Em);
  M.tmExternalLeading = std::max(0, static_cast<int>(std::lround(F->Raw.leading())));
  M.tmAveCharWidth = F->Lookup(u'x').Advance;
  M.tmMaxCharWidth = static_cast<int>(std::ceil(F->Raw.maxCharWidth()));
  M.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (F->Fixed ? 0 : TMPF_FIXED_PITCH);
  F->UnderlinePos = std::max(1, static_cast<int>(std::lround(F->Raw.underlinePosition())));
  F->LineThickness = std::max(1, static_cast<int>(std::lround(F->Raw.lineThickness())));
  F->StrikePos = std::max(1, static_cast<int>(std::lround(F->Raw.xHeight() / 2)));
  return F;
}

static int RoundedAdvance(const QRawFont& Raw, quint32 Glyph) {
  const QList<QPointF> A = Raw.advancesForGlyphIndexes(QList<quint32>{Glyph});
  return A.isEmpty() ? 0 : static_cast<int>(std::lround(A[0].x()));
}

const TyGlyph& TyFontFace::Lookup(uint32_t C) {
  TyGlyph* Slot;
  if (C < 0x10000) {
    std::unique_ptr<TyGlyph[]>& Page = Bmp[C >> 8];
    if (!Page) Page = std::make_unique<TyGlyph[]>(256);
    Slot = &Page[C & 0xFF];
  } else {
    Slot = &Supplementary[C];
  }
  if (Slot->Advance >= 0) return *Slot;
  TyGlyph G;
  if (Fake) {
    G.Advance = static_cast<int16_t>(ModelAdvance(Em, C));
    return *Slot = G;
  }
  const bool Surrogate = C >= 0xD800 && C <= 0xDFFF;
  if (!Surrogate) {
    const QString Text = QString::fromUcs4(reinterpret_cast<const char32_t*>(&C), 1);
    auto GlyphIn = [&](const QRawFont& R) -> quint32 {
      if (!R.isValid() || !R.supportsCharacter(C)) return 0;
      const QList<quint32> I = R.glyphIndexesForString(Text);
      return I.isEmpty() ? 0 : I[0];
    };
    G.Glyph = GlyphIn(Raw);
    if (G.Glyph == 0) {
      // A fallback face found once per unit, in the fallback order.
      const QStringList& Families = FallbackFamilies();
      for (int I = 0; I < Families.size(); ++I) {
        if (Families[I] == Q(Family)) continue;
        if (static_cast<int>(Fallbacks.size()) <= I) Fallbacks.resize(I + 1);
        if (!Fallbacks[I].isValid())
          Fallbacks[I] = QRawFont::fromFont(
              MakeQFont(Families[I], Em, Raw.weight() >= QFont::DemiBold, Raw.style() != QFont::StyleNormal, Smooth));
        const quint32 FG = GlyphIn(Fallbacks[I]);
        if (FG != 0) {
          G.Glyph = FG;
          G.FontIndex = static_cast<uint8_t>(I + 1);
          break;
        }
      }
    }
  }
  G.Advance = static_cast<int16_t>(std::clamp(RoundedAdvance(RawOf(G), G.Glyph), 0, 32767));
  // One pixel more on each side: hinting and antialiasing may reach it.
  const QRectF Ink = RawOf(G).boundingRect(G.Glyph);
  auto Pixel = [](double V) { return static_cast<int16_t>(std::clamp(V, -32000.0, 32000.0)); };
  G.InkLeft = Pixel(std::floor(Ink.left()) - 1), G.InkTop = Pixel(std::floor(Ink.top()) - 1);
  G.InkRight = Pixel(std::ceil(Ink.right()) + 1), G.InkBottom = Pixel(std::ceil(Ink.bottom()) + 1);
  return *Slot = G;
}

// Draws glyph Index of Font at pen position (PenX, PenY) on a picture of
// Width × Height filled with Ground, the way a device's text painter does.
static void DrawGlyphOnGround(std::vector<QRgb>& Pixels, const QRawFont& Font, quint32 Index, bool Smooth, QRgb Pen,
                              QRgb Ground, int Width, int Height, int PenX, int PenY) {
  QImage Scratch(Width, Height, QImage::Format_RGB32);
  Scratch.fill(Ground);
  {
    QPainter P(&Scratch);
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setRenderHint(QPainter::TextAntialiasing, Smooth);
    P.setPen(QColor::fromRgb(Pen));
    const QPointF At(PenX, PenY);
    QGlyphRun Run;
    Run.setRawFont(Font);
    Run.setRawData(&Index, &At, 1);
    P.drawGlyphRun(QPointF(0, 0), Run);
  }
  Pixels.resize(size_t(Width) * size_t(Height));
  for (int Y = 0; Y < Height; ++Y)
    std::memcpy(Pixels.data() + size_t(Y) * size_t(Width), Scratch.constScanLine(Y), size_t(Width) * sizeof(QRgb));
}

// Finds the pixels glyph G of F sets when drawn at a whole-pixel pen position
// on an opaque 32-bit picture with the settings of a device's text painter:
// it is drawn once white on black and once black on white (a faint edge may
// round to the ground's own value on one of them), and every pixel that
// changed counts.
static void MeasureInk(const TyFontFace& F, TyGlyph& G) {
  G.ExactKnown = true;
  const int Margin = F.Em + 4;
  const int Width = G.InkRight - G.InkLeft + 2 * Margin, Height = G.InkBottom - G.InkTop + 2 * Margin;
  const int PenX = Margin - G.InkLeft, PenY = Margin - G.InkTop;
  static thread_local std::vector<QRgb> Pixels;
  int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
  for (const bool Dark : {false, true}) {
    const QRgb Ground = Dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    DrawGlyphOnGround(Pixels, F.RawOf(G), G.Glyph, F.Smooth, Dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0), Ground, Width,
                      Height, PenX, PenY);
    for (int Y = 0; Y < Height; ++Y) {
      const QRgb* Row = Pixels.data() + size_t(Y) * size_t(Width);
      for (int X = 0; X < Width; ++X) {
        if (Row[X] == Ground) continue;
        Left = std::min(Left, X - PenX), Right = std::max(Right, X - PenX);
        Top = std::min(Top, Y - PenY), Bottom = std::max(Bottom, Y - PenY);
      }
    }
  }
  if (Right < Left) return;
  auto Pixel = [](int V) { return static_cast<int16_t>(std::clamp(V, -32000, 32000)); };
  G.ExactLeft = Pixel(Left), G.ExactTop = Pixel(Top), G.ExactRight = Pixel(Right), G.ExactBottom = Pixel(Bottom);
}

const TyGlyph& TyFontFace::LookupMeasured(uint32_t C) {
  const TyGlyph& G = Lookup(C);
  if (!G.ExactKnown && !Fake) MeasureInk(*this, const_cast<TyGlyph&>(G));
  return G;
}

// The realised face of the font selected in DC, cached per look.
static TyFontFace& FaceOf(HDC DC) {
  TyGdiFont* Font = SelectedFont(DC);
  if (!Font->Face || Font->Face->Fake != DC->Recording() ||
      (!Font->Face->Fake && Font->Face->Smooth != SmoothFor(Font->Log.lfQuality))) {
    static std::map<std::tuple<String, int, int, int, int, bool>, std::shared_ptr<TyFontFace>> Faces;
    const TLogFont& L = Font->Log;
    const auto Key = std::make_tuple(L.lfFaceName, L.lfHeight, L.lfWeight >= 600 ? 1 : 0, L.lfItalic ? 1 : 0,
                                     DC->Recording() ? -1 : (SmoothFor(L.lfQuality) ? 1 : 0), DC->Recording());
    std::shared_ptr<TyFontFace>& Face = Faces[Key];
    if (!Face) Face = RealizeFont(L, DC->Recording());
    Font->Face = Face;
  }
  return *Font->Face;
}

static bool IsHigh(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
static bool IsLow(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Advances of every code unit; a pair's advance lies on its first unit.
static void UnitAdvances(TyFontFace& F, const Char* Text, int Count, Integer* Out) {
  for (int I = 0; I < Count; ++I) {
    const Char C = Text[I];
    if (IsHigh(C) && I + 1 < Count && IsLow(Text[I + 1])) {
      const uint32_t CP = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      Out[I] = F.Lookup(CP).Advance;
      Out[++I] = 0;
    } else {
      Out[I] = F.Lookup(C).Advance;
    }
  }
}

BOOL GetTextAdvances(HDC DC, const Char* Text, int Count, Integer* Advances) {
  if (!DC || Count < 0 || (Count > 0 && (!Text || !Advances))) return 0;
  UnitAdvances(FaceOf(DC), Text, Count, Advances);
  return 1;
}

BOOL GetTextMetricsW(HDC DC, TTextMetric* Metric) {
  if (!DC || !Metric) return 0;
  *Metric = FaceOf(DC).Metric;
  // A font made for a cell height reports exactly that height: the largest
  // face whose hinted cell fits may be a pixel or two shorter, and callers
  // lay out rows by the height they asked for.
  if (const TyGdiFont* Font = SelectedFont(DC); Font && Font->Log.lfHeight > 0) Metric->tmHeight = Font->Log.lfHeight;
  return 1;
}

BOOL GetTextFaceW(HDC DC, String& Face) {
  if (!DC) return 0;
  Face = FaceOf(DC).Family;
  return 1;
}

BOOL GetTextExtentPoint32W(HDC DC, const Char* Text, int Count, TSize* Size) {
  if (!DC || !Size || Count < 0 || (Count > 0 && !Text)) return 0;
  TyFontFace& F = FaceOf(DC);
  std::vector<Integer> A(Count);
  UnitAdvances(F, Text, Count, A.data());
  int Sum = 0;
  for (int V : A) Sum += V;
  *Size = TSize{Sum, F.Metric.tmHeight};
  return 1;
}

const QPen& TyKeptTextPainter::PenOf(QRgb Colour) {
  const size_t Known = std::min(_PensMade, KeptPens);
  for (size_t I = 0; I < Known; ++I)
    if (_PenColours[I] == Colour) return _Pens[I];
  const size_t Slot = _PensMade++ % KeptPens;
  _PenColours[Slot] = Colour;
  if (_Pens.empty()) _Pens.reserve(KeptPens);
  if (Slot == _Pens.size()) _Pens.emplace_back(QColor::fromRgb(Colour));
  else _Pens[Slot] = QPen(QColor::fromRgb(Colour));
  return _Pens[Slot];
}

QPainter& TyDC::KeptTextPainter(QImage* S, const QRegion& Clip, QRgb Pen, bool Smooth) {
  TyKeptTextPainter& K = TextPainter();
  if (K.Painter && K.Bits != S->constBits()) K.End();
  if (!K.Painter) {
    K.Painter = std::make_unique<QPainter>(S);
    K.Bits = S->constBits();
    K.Painter->setRenderHint(QPainter::Antialiasing, false);
    K.Painter->setClipRegion(Clip);
    K.Painter->setPen(K.PenOf(Pen));
    K.Painter->setRenderHint(QPainter::TextAntialiasing, Smooth);
    K.Clip = Clip, K.Pen = Pen, K.Smooth = Smooth;
    return *K.Painter;
  }
  if (Clip != K.Clip) K.Painter->setClipRegion(Clip), K.Clip = Clip;
  if (Pen != K.Pen) K.Painter->setPen(K.PenOf(Pen)), K.Pen = Pen;
  if (Smooth != K.Smooth) K.Painter->setRenderHint(QPainter::TextAntialiasing, Smooth), K.Smooth = Smooth;
  return *K.Painter;
}

const QRegion& TyDC::TextClip(const QRect& Bounds) {
  // The same clip (one region shared, or equal rectangles) on the same
  // surface gives the region made last time: a coloured row asks for it at
  // every run, and the kept painter then sees the very region it holds.
  const bool Same = TextClipMade && TextClipBounds == Bounds && TextClipHad == State.HasClip &&
                    (!State.HasClip || TextClipFrom == State.Clip);
  if (!Same) {
    TextClipRegion = EffectiveClip(this, Bounds);
    TextClipFrom = State.HasClip ? State.Clip : QRegion();
    TextClipBounds = Bounds, TextClipHad = State.HasClip, TextClipMade = true;
  }
  return TextClipRegion;
}

// Draws Count units with their advances at the device point (X, top Y):
// backgrounds, glyphs by font run, underline and strike-out.
static void DrawUnits(HDC DC, TyFontFace& F, QPoint Origin, const Char* Text, int Count, const Integer* Adv, int Total,
                      bool FillBackground, const QRegion* ExtraClip) {
  TyGdiFont* Font = SelectedFont(DC);
  const int Baseline = Origin.y() + F.Metric.tmAscent;
  if (DC->Recording()) {
    TyRecord R;
    R.Kind = TyRecordKind::Text;
    R.Text.assign(Text, Count);
    R.From = TPoint{Origin.x() - DC->State.Viewport.X, Origin.y() - DC->State.Viewport.Y};
    int X = Origin.x();
    R.Xs.reserve(static_cast<size_t>(Count));
    for (int I = 0; I < Count; ++I) R.Xs.push_back(X), X += Adv[I];
    R.Baseline = Baseline;
    R.Color = DC->State.TextColor, R.BkColor = DC->State.BkColor, R.Opaque = FillBackground;
    R.FontName = F.Family, R.FontHeight = Font->Log.lfHeight, R.FontWeight = F.Metric.tmWeight;
    R.FontItalic = Font->Log.lfItalic, R.FontUnderline = Font->Log.lfUnderline, R.FontStrikeOut = Font->Log.lfStrikeOut;
    Record(DC, std::move(R));
    return;
  }
  QImage* S = DC->SurfaceForText();
  if (!S) return;
  QRegion Own;
  if (ExtraClip) Own = EffectiveClip(DC, S->rect()) & *ExtraClip;
  const QRegion& Clip = ExtraClip ? Own : DC->TextClip(S->rect());
  if (FillBackground) {
    TyGdiBrush Bk;
    Bk.Color = DC->State.BkColor;
    const QRegion Saved = DC->State.Clip;
    const bool HadClip = DC->State.HasClip;
    DC->State.Clip = Clip, DC->State.HasClip = true;
    FillDeviceRect(DC, QRect(Origin.x(), Origin.y(), Total, F.Metric.tmHeight), &Bk, false);
    DC->State.Clip = Saved, DC->State.HasClip = HadClip;
  }
  // A memory device context, and one on a window's client surface (whose
  // picture ends its painters before it is replaced), keeps this painter
  // for the runs that follow (plain fills and lines between them too).
  const bool Kept =
      DC->Kind == TyDCKind::Memory || (DC->Kind == TyDCKind::Window && DC->WindowSurface == &DC->Window->Surface);
  // Inside a text batch the glyphs are held and drawn later, grouped by
  // font and colour (a painter call per colour of a row instead of one per
  // run); only with the kept painter and without a clip of the call's own.
  const bool Hold = DC->TextBatch > 0 && Kept && !ExtraClip;
  // Held glyphs on an opaque 32-bit picture are told apart by the pixels
  // they set, others by their ink rounded outwards.
  const bool Exact = Hold && S->format() == QImage::Format_RGB32;
  const QRgb Pen = ToRgb(DC->State.TextColor);
  if (!Hold) DC->FlushTextBatch();
  std::optional<QPainter> OwnPainter;
  if (!Kept) {
    OwnPainter.emplace(S);
    OwnPainter->setClipRegion(Clip);
    OwnPainter->setPen(QColor::fromRgb(Pen));
    OwnPainter->setRenderHint(QPainter::TextAntialiasing, F.Smooth);
    OwnPainter->setRenderHint(QPainter::Antialiasing, false);
  }
  QPainter* P = OwnPainter ? &*OwnPainter : Hold ? nullptr : &DC->KeptTextPainter(S, Clip, Pen, F.Smooth);
  // The glyphs and positions of a run, in arrays kept from call to call:
  // a coloured row is a dozen runs, and growing fresh lists for each cost
  // more allocations than it drew glyphs. The run reads them in place; a
  // printer keeps its runs for the page's text layer, so it gets copies.
  static thread_local std::vector<quint32> Glyphs;
  static thread_local std::vector<QPointF> Positions;
  static thread_local std::vector<TyDC::TyGlyphInk> GlyphInks;
  Glyphs.clear(), Positions.clear(), GlyphInks.clear();
  int RunFont = -1;
  // The bound of the glyphs' pixels, of the call and of the font run, kept
  // as plain edges (a rectangle union per glyph cost more than its lookup).
  struct TyInk {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;
    void Add(int L, int T, int R, int B) {
      if (R < L || B < T) return;
      Left = std::min(Left, L), Top = std::min(Top, T), Right = std::max(Right, R), Bottom = std::max(Bottom, B);
    }
    QRect Rect() const { return Right < Left ? QRect() : QRect(QPoint(Left, Top), QPoint(Right, Bottom)); }
  } Ink, RunInk, ExactInk;
  // One glyph run per thread for every call: a new one makes a raw font of
  // its own (an allocation that cost as much as a short run's glyphs). It
  // lets go of the font and the arrays when the call ends (the empty raw
  // font is shared, not made), so it holds no font past the call.
  static thread_local QGlyphRun Run;
  static thread_local const QRawFont NoFont;
  auto Flush = [&]() {
    if (Glyphs.empty()) return;
    const QRawFont& Raw = RunFont == 0 ? F.Raw : F.Fallbacks[RunFont - 1];
    if (Hold) {
      DC->HoldGlyphs(Raw, &F, RunFont, Pen, F.Smooth, Clip, Glyphs.data(), Positions.data(),
                     Exact ? GlyphInks.data() : nullptr, Glyphs.size(), Exact ? ExactInk.Rect() : RunInk.Rect());
      Glyphs.clear(), Positions.clear(), GlyphInks.clear(), RunInk = TyInk(), ExactInk = TyInk();
      return;
    }
    Run.setRawFont(Raw);
    const int N = static_cast<int>(Glyphs.size());
    if (DC->Kind == TyDCKind::Printer) {
      Run.setGlyphIndexes(QList<quint32>(Glyphs.begin(), Glyphs.end()));
      Run.setPositions(QList<QPointF>(Positions.begin(), Positions.end()));
    } else {
      Run.setRawData(Glyphs.data(), Positions.data(), N);
    }
    P->drawGlyphRun(QPointF(0, 0), Run);
    if (DC->Kind == TyDCKind::Printer) PrinterAddTextLayer(DC, Run, Clip);
    Glyphs.clear(), Positions.clear(), RunInk = TyInk();
  };
  int X = Origin.x();
  for (int I = 0; I < Count; ++I) {
    const Char C = Text[I];
    uint32_t CP = C;
    int Width = Adv[I];
    if (IsHigh(C) && I + 1 < Count && IsLow(Text[I + 1])) CP = 0x10000 + ((C - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
    const TyGlyph& G = Exact ? F.LookupMeasured(CP) : F.Lookup(CP);
    if (CP > 0xFFFF) Width += Adv[++I];
    if (C != u' ' && C != u'\t') {
      if (G.FontIndex != RunFont) Flush(), RunFont = G.FontIndex;
      Glyphs.push_back(G.Glyph);
      Positions.emplace_back(X, Baseline);
      const int L = X + G.InkLeft, T = Baseline + G.InkTop, R = X + G.InkRight - 1, B = Baseline + G.InkBottom - 1;
      Ink.Add(L, T, R, B), RunInk.Add(L, T, R, B);
      if (Exact) {
        ExactInk.Add(X + G.ExactLeft, Baseline + G.ExactTop, X + G.ExactRight, Baseline + G.ExactBottom);
        GlyphInks.push_back({G.ExactLeft, G.ExactTop, G.ExactRight, G.ExactBottom});
      }
    }
    X += Width;
  }
  DC->NoteDrawn(Ink.Rect().intersected(Clip.boundingRect()).intersected(S->rect()));
  Flush();
  if (!Hold) {
    Run.setRawFont(NoFont);
    Run.setRawData(nullptr, nullptr, 0);
  }
  if (OwnPainter) OwnPainter->end();
  if (!Font->Log.lfUnderline && !Font->Log.lfStrikeOut) return;
  TyGdiBrush Line;
  Line.Color = DC->State.TextColor;
  const QRegion Saved = DC->State.Clip;
  const bool HadClip = DC->State.HasClip;
  DC->State.Clip = Clip, DC->State.HasClip = true;
  if (Font->Log.lfUnderline)
    FillDeviceRect(DC, QRect(Origin.x(), Baseline + F.UnderlinePos, Total, F.LineThickness), &Line, false);
  if (Font->Log.lfStrikeOut)
    FillDeviceRect(DC, QRect(Origin.x(), Baseline - F.StrikePos, Total, F.LineThickness), &Line, false);
  DC->State.Clip = Saved, DC->State.HasClip = HadClip;
}

void TyDC::HoldGlyphs(const QRawFont& Font, const TyFontFace* Face, int FontIndex, QRgb Pen, bool Smooth,
                      const QRegion& Clip, const quint32* Glyphs, const QPointF* Positions, const TyGlyphInk* Inks,
                      size_t Count, const QRect& Ink) {
  if (HeldCount > 0 && !(Clip == HeldClip)) DrawHeldRuns();
  // A batch over a whole paint holds a few entries per colour: more than
  // this many are drawn before another is begun.
  constexpr size_t MaxHeldRuns = 64, MaxHeldInks = 8192;
  if (HeldInks.size() >= MaxHeldInks) DrawHeldRuns();
  size_t At = HeldCount;
  for (size_t I = HeldCount; I-- > 0;) {
    const TyHeldRun& R = HeldRuns[I];
    if (R.Pen == Pen && R.Smooth == Smooth && R.Font == Font) {
      At = I;
      break;
    }
  }
  // Joining an entry would draw these glyphs before those of the entries
  // held after it: where their pixels may meet, a new entry comes last.
  if (At + 1 < HeldCount && HeldInkMeets(Ink, static_cast<std::ptrdiff_t>(At))) At = HeldCount;
  if (At == HeldCount) {
    if (HeldCount == MaxHeldRuns) DrawHeldRuns(), At = 0;
    if (HeldRuns.size() <= At) HeldRuns.emplace_back();
    TyHeldRun& R = HeldRuns[At];
    R.Font = Font, R.Face = Face, R.FontIndex = FontIndex, R.Pen = Pen, R.Smooth = Smooth;
    R.Glyphs.clear(), R.Positions.clear(), R.Inks.clear(), R.InksKnown = true;
    if (HeldCount == 0) HeldClip = Clip;
    ++HeldCount;
  }
  TyHeldRun& R = HeldRuns[At];
  R.Glyphs.insert(R.Glyphs.end(), Glyphs, Glyphs + Count);
  R.Positions.insert(R.Positions.end(), Positions, Positions + Count);
  if (R.InksKnown && Inks) R.Inks.insert(R.Inks.end(), Inks, Inks + Count);
  else R.InksKnown = false, R.Inks.clear();
  if (Ink.isEmpty()) return;
  const int Below = HeldInks.empty() ? Ink.bottom() : std::max(HeldInks.back().MaxBottom, Ink.bottom());
  HeldInks.push_back({Ink, At, Below});
}

namespace {

// The storage a freed DC leaves for the next one of its thread (TyDC()).
struct TySpareDCStorage {
  std::vector<TyDC::TyHeldRun> HeldRuns;
  std::vector<TyDC::TyHeldInk> HeldInks;
  std::vector<QRect> DrawnParts;
  std::vector<TyDCState> Saved;
  bool Full = false;
};
thread_local TySpareDCStorage SpareDCStorage;

// The font a spare held entry keeps: the font it held last is let go, and
// setting another shares this one's data without allocating.
const QRawFont& NoHeldFont() {
  static thread_local const QRawFont NoFont;
  return NoFont;
}

}  // namespace

void TakeSpareDCStorage(TyDC& DC) {
  TySpareDCStorage& S = SpareDCStorage;
  if (!S.Full) return;
  DC.HeldRuns.swap(S.HeldRuns), DC.HeldInks.swap(S.HeldInks), DC.DrawnParts.swap(S.DrawnParts);
  DC.Saved.swap(S.Saved);
  S.Full = false;
}

void LeaveSpareDCStorage(TyDC& DC) noexcept {
  TySpareDCStorage& S = SpareDCStorage;
  if (S.Full) return;
  // A DC that held many glyphs leaves only entries of a bounded size: the
  // spare lives as long as its thread.
  constexpr size_t MaxSpareGlyphs = size_t(1) << 16;
  for (TyDC::TyHeldRun& R : DC.HeldRuns) {
    R.Font = NoHeldFont(), R.Face = nullptr;
    if (R.Glyphs.capacity() > MaxSpareGlyphs) R.Glyphs = {}, R.Positions = {}, R.Inks = {};
    R.Glyphs.clear(), R.Positions.clear(), R.Inks.clear();
  }
  DC.HeldInks.clear(), DC.DrawnParts.clear(), DC.Saved.clear();
  DC.HeldRuns.swap(S.HeldRuns), DC.HeldInks.swap(S.HeldInks), DC.DrawnParts.swap(S.DrawnParts);
  DC.Saved.swap(S.Saved);
  S.Full = true;
}

bool TyDC::HeldInkMeets(const QRect& R, std::ptrdiff_t After) const {
  if (R.isEmpty()) return false;
  // A few rows of pieces are looked at; a longer look counts as a meeting
  // (the held glyphs are drawn first, which is always right).
  constexpr size_t MaxLook = 512;
  size_t Looked = 0;
  for (size_t I = HeldInks.size(); I-- > 0;) {
    const TyHeldInk& H = HeldInks[I];
    if (H.MaxBottom < R.top()) return false;
    if (++Looked > MaxLook) return true;
    if (static_cast<std::ptrdiff_t>(H.Run) > After && H.Ink.intersects(R)) return true;
  }
  return false;
}

namespace {

// A glyph's pixels as drawn on a ground of one colour in one pen colour,
// over its exact ink: what the painter would write there over that ground.
struct TyGlyphPicture {
  int Uses = 0;  // made at the second use; the first is drawn by the painter
  std::vector<QRgb> Pixels;
};

struct TyGlyphPictureKey {
  // Faces are kept for the process's life (FaceOf), so the address names
  // one face.
  const TyFontFace* Face;
  int FontIndex;
  quint32 Glyph;
  QRgb Pen, Ground;
  bool Smooth;
  bool operator==(const TyGlyphPictureKey& O) const {
    return Face == O.Face && FontIndex == O.FontIndex && Glyph == O.Glyph && Pen == O.Pen && Ground == O.Ground &&
           Smooth == O.Smooth;
  }
};

// The pictures of the glyphs a thread drew more than once, in an open
// table looked up for every glyph drawn (a node-based map spent more on
// walking its buckets than on copying the picture); dropped whole when
// they grow past a few thousand (a screen shows a few hundred).
class TyGlyphPictures {
 public:
  static constexpr size_t Max = 4096;
  TyGlyphPicture& operator[](const TyGlyphPictureKey& K) {
    if (_Count >= Max) Clear();
    if (2 * (_Count + 1) > _Slots.size()) Grow();
    const size_t Mask = _Slots.size() - 1;
    for (size_t I = Hash(K) & Mask;; I = (I + 1) & Mask) {
      TySlot& S = _Slots[I];
      if (!S.Used) {
        S.Used = true, S.Key = K, S.Picture = TyGlyphPicture{};
        ++_Count;
        return S.Picture;
      }
      if (S.Key == K) return S.Picture;
    }
  }

 private:
  struct TySlot {
    TyGlyphPictureKey Key{};
    bool Used = false;
    TyGlyphPicture Picture;
  };
  static size_t Hash(const TyGlyphPictureKey& K) {
    uint64_t H = reinterpret_cast<uintptr_t>(K.Face);
    for (const uint64_t V :
         {uint64_t(K.FontIndex), uint64_t(K.Glyph), uint64_t(K.Pen), uint64_t(K.Ground), uint64_t(K.Smooth)})
      H = (H ^ V) * 0x9E3779B97F4A7C15ull;
    // The product's high bits depend on all of the key; the mask takes low
    // ones.
    return size_t(H ^ (H >> 29) ^ (H >> 47));
  }
  void Grow() {
    std::vector<TySlot> Old = std::move(_Slots);
    _Slots = std::vector<TySlot>(std::max<size_t>(256, Old.size() * 2));
    _Count = 0;
    const size_t Mask = _Slots.size() - 1;
    for (TySlot& O : Old) {
      if (!O.Used) continue;
      size_t I = Hash(O.Key) & Mask;
      while (_Slots[I].Used) I = (I + 1) & Mask;
      _Slots[I] = std::move(O);
      ++_Count;
    }
  }
  void Clear() {
    for (TySlot& S : _Slots) S = TySlot{};
    _Count = 0;
  }
  std::vector<TySlot> _Slots;
  size_t _Count = 0;
};

thread_local TyGlyphPictures GlyphPictures;

}  // namespace

// Whether every pixel of Box (inside the surface) is Ground: each row is
// compared four pixels at a time, the rows until one differs.
static bool PlainPixels(const uchar* Bits, qsizetype Stride, const QRect& Box, QRgb Ground) {
  using TyFour = quint32 __attribute__((vector_size(16)));
  const TyFour Ground4 = {Ground, Ground, Ground, Ground};
  for (int Row = Box.top(); Row <= Box.bottom(); ++Row) {
    const QRgb* P = reinterpret_cast<const QRgb*>(Bits + Row * Stride);
    TyFour Differs4 = {0, 0, 0, 0};
    int Col = Box.left();
    for (; Col + 3 <= Box.right(); Col += 4) {
      TyFour Four;
      std::memcpy(&Four, P + Col, sizeof Four);
      Differs4 |= Four ^ Ground4;
    }
    QRgb Differs = Differs4[0] | Differs4[1] | Differs4[2] | Differs4[3];
    for (; Col <= Box.right(); ++Col) Differs |= P[Col] ^ Ground;
    if (Differs != 0) return false;
  }
  return true;
}

void TyDC::DrawHeldRuns() {
  const size_t Count = HeldCount;
  HeldCount = 0;
  HeldInks.clear();
  QImage* S = SurfaceForText();
  if (!S) return;
  static thread_local QGlyphRun Run;
  static thread_local const QRawFont NoFont;
  // A glyph whose exact ink lies on pixels of one colour inside the clip (a
  // row's background, nothing drawn there yet) is the same every time: its
  // picture over that colour is copied in, which is the painter's own
  // result at a fraction of its blending. The rest go to the painter in
  // their order, and a glyph that meets one of them waits for it.
  QRect Bounds = S->rect();
  const bool Pictures = S->format() == QImage::Format_RGB32 && HeldClip.rectCount() <= 1;
  if (Pictures) Bounds &= HeldClip.boundingRect();
  static thread_local std::vector<quint32> Painted;
  static thread_local std::vector<QPointF> PaintedAt;
  static thread_local std::vector<QRect> Waiting;
  uchar* Bits = nullptr;
  qsizetype Stride = 0;
  for (size_t I = 0; I < Count; ++I) {
    TyHeldRun& R = HeldRuns[I];
    const quint32* Glyphs = R.Glyphs.data();
    const QPointF* Positions = R.Positions.data();
    size_t N = R.Glyphs.size();
    if (Pictures && R.InksKnown && R.Face && N > 0) {
      if (!Bits) Bits = S->bits(), Stride = S->bytesPerLine();
      Painted.clear(), PaintedAt.clear(), Waiting.clear();
      for (size_t K = 0; K < N; ++K) {
        const TyGlyphInk& E = R.Inks[K];
        if (E.Right < E.Left) continue;  // sets no pixel
        const int X = static_cast<int>(Positions[K].x()), Y = static_cast<int>(Positions[K].y());
        const QRect Box(QPoint(X + E.Left, Y + E.Top), QPoint(X + E.Right, Y + E.Bottom));
        auto ToPainter = [&] {
          Painted.push_back(Glyphs[K]), PaintedAt.push_back(Positions[K]);
          Waiting.push_back(Box);
        };
        bool Meets = !Bounds.contains(Box);
        for (size_t W = 0; !Meets && W < Waiting.size(); ++W) Meets = Waiting[W].intersects(Box);
        if (Meets) {
          ToPainter();
          continue;
        }
        const QRgb Ground = reinterpret_cast<const QRgb*>(Bits + Box.top() * Stride)[Box.left()];
        const bool Plain = PlainPixels(Bits, Stride, Box, Ground);
        if (!Plain) {
          ToPainter();
          continue;
        }
        TyGlyphPicture& G = GlyphPictures[{R.Face, R.FontIndex, Glyphs[K], R.Pen, Ground, R.Smooth}];
        if (G.Pixels.empty()) {
          if (++G.Uses < 2) {
            ToPainter();
            continue;
          }
          DrawGlyphOnGround(G.Pixels, R.Font, Glyphs[K], R.Smooth, R.Pen, Ground, Box.width(), Box.height(), -E.Left,
                            -E.Top);
        }
        const int Width = Box.width();
        for (int Row = 0; Row < Box.height(); ++Row)
          std::memcpy(reinterpret_cast<QRgb*>(Bits + (Box.top() + Row) * Stride) + Box.left(),
                      G.Pixels.data() + size_t(Row) * size_t(Width), size_t(Width) * sizeof(QRgb));
      }
      Glyphs = Painted.data(), Positions = PaintedAt.data(), N = Painted.size();
      if (N == 0) continue;
    }
    QPainter& P = KeptTextPainter(S, HeldClip, R.Pen, R.Smooth);
    Run.setRawFont(R.Font);
    Run.setRawData(Glyphs, Positions, static_cast<int>(N));
    P.drawGlyphRun(QPointF(0, 0), Run);
  }
  Run.setRawFont(NoFont);
  Run.setRawData(nullptr, nullptr, 0);
}

void BeginTextBatch(HDC DC) {
  if (DC) ++DC->TextBatch;
}

void EndTextBatch(HDC DC) {
  if (!DC || DC->TextBatch == 0) return;
  if (--DC->TextBatch == 0) DC->FlushTextBatch();
}

// The device top-left of a run of width Total drawn at (X, Y) with the
// device's text alignment.
static QPoint AlignedOrigin(HDC DC, const TyFontFace& F, int X, int Y, int Total) {
  const UINT A = DC->State.TextAlign;
  if (A & TA_UPDATECP) X = DC->State.Current.X, Y = DC->State.Current.Y;
  if ((A & TA_CENTER) == TA_CENTER) X -= Total / 2;
  else if (A & TA_RIGHT) X -= Total;
  if ((A & TA_BASELINE) == TA_BASELINE) Y -= F.Metric.tmAscent;
  else if (A & TA_BOTTOM) Y -= F.Metric.tmHeight;
  if (A & TA_UPDATECP) DC->State.Current.X += Total;
  return ToDevice(DC, X, Y);
}

BOOL ExtTextOutW(HDC DC, int X, int Y, UINT Options, const TRect* Rect, const Char* Text, int Count,
                 const Integer* Dx) {
  if (!DC || Count < 0 || (Count > 0 && !Text)) return 0;
  TyFontFace& F = FaceOf(DC);
  // The caller's advances are used in place; measured ones go to an array
  // kept from call to call (every line number and coloured run comes here).
  static thread_local std::vector<Integer> Measured;
  const Integer* Adv = Dx;
  if (!Dx) {
    Measured.resize(static_cast<size_t>(Count));
    UnitAdvances(F, Text, Count, Measured.data());
    Adv = Measured.data();
  }
  int Total = 0;
  for (int I = 0; I < Count; ++I) Total += Adv[I];
  QRegion RectClip;
  if (Rect) {
    const QPoint A = ToDevice(DC, Rect->Left, Rect->Top);
    RectClip = QRegion(QRect(A.x(), A.y(), Rect->Right - Rect->Left, Rect->Bottom - Rect->Top));
    if (Options & ETO_OPAQUE) {
      if (DC->Recording()) {
        TyRecord R;
        R.Kind = TyRecordKind::FillRect;
        R.Rect = *Rect, R.Color = DC->State.BkColor;
        Record(DC, std::move(R));
      } else {
        TyGdiBrush Bk;
        Bk.Color = DC->State.BkColor;
        FillDeviceRect(DC, RectClip.boundingRect(), &Bk, false);
      }
    }
  }
  if (Count == 0) return 1;
  const QPoint Origin = AlignedOrigin(DC, F, X, Y, Total);
  const bool Fill = DC->State.BkMode == OPAQUE && !(Rect && (Options & ETO_OPAQUE));
  DrawUnits(DC, F, Origin, Text, Count, Adv, Total, Fill, Rect && (Options & ETO_CLIPPED) ? &RectClip : nullptr);
  return 1;
}

BOOL TextOutW(HDC DC, int X, int Y, const Char* Text, int Count) {
  return ExtTextOutW(DC, X, Y, 0, nullptr, Text, Count, nullptr);
}

// Advances with tabs expanded to the tab stops, measured from Origin.
static int TabbedAdvances(TyFontFace& F, int StartX, const Char* Text, int Count, int TabCount, const Integer* Tabs,
                          int Origin, std::vector<Integer>& Adv) {
  Adv.assign(Count, 0);
  UnitAdvances(F, Text, Count, Adv.data());
  const int Default = 8 * std::max(1, F.Metric.tmAveCharWidth);
  int X = StartX;
  for (int I = 0; I < Count; ++I) {
    if (Text[I] == u'\t') {
      const int Rel = X - Origin;
      int Next = -1;
      if (TabCount == 1 && Tabs && std::abs(Tabs[0]) > 0) {
        const int Step = std::abs(Tabs[0]);
        Next = (Rel / Step + 1) * Step;
      } else if (TabCount > 1 && Tabs) {
        for (int T = 0; T < TabCount && Next < 0; ++T)
          if (std::abs(Tabs[T]) > Rel) Next = std::abs(Tabs[T]);
      }
      if (Next < 0) Next = (Rel / Default + 1) * Default;
      Adv[I] = Next - Rel;
    }
    X += Adv[I];
  }
  return X - StartX;
}

int32_t TabbedTextOutW(HDC DC, int X, int Y, const Char* Text, int Count, int TabCount, const Integer* Tabs,
                       int Origin) {
  if (!DC || Count < 0 || (Count > 0 && !Text)) return 0;
  TyFontFace& F = FaceOf(DC);
  std::vector<Integer> Adv;
  const int Total = TabbedAdvances(F, X, Text, Count, TabCount, Tabs, Origin, Adv);
  if (Count > 0) {
    const QPoint O = AlignedOrigin(DC, F, X, Y, Total);
    DrawUnits(DC, F, O, Text, Count, Adv.data(), Total, DC->State.BkMode == OPAQUE, nullptr);
  }
  return static_cast<int32_t>((static_cast<uint32_t>(F.Metric.tmHeight) << 16) |
                              (static_cast<uint32_t>(Total) & 0xFFFF));
}

DWORD GetTabbedTextExtentW(HDC DC, const Char* Text, int Count, int TabCount, const Integer* Tabs) {
  if (!DC || Count < 0 || (Count > 0 && !Text)) return 0;
  TyFontFace& F = FaceOf(DC);
  std::vector<Integer> Adv;
  const int Total = TabbedAdvances(F, 0, Text, Count, TabCount, Tabs, 0, Adv);
  return (static_cast<uint32_t>(F.Metric.tmHeight) << 16) | (static_cast<uint32_t>(Total) & 0xFFFF);
}

// ---------------------------------------------------------------- the script path

#include <QTextLayout>

static QFont QFontOf(const TyFontFace& F, const TLogFont& L) {
  return MakeQFont(QString::fromUtf16(F.Family.data(), static_cast<qsizetype>(F.Family.size())), F.Em,
                   L.lfWeight >= 600, L.lfItalic != 0, F.Smooth);
}

static void Layout(QTextLayout& T, const QFont& Font) {
  QTextOption O;
  O.setTabStopDistance(299.0 / 4);
  O.setWrapMode(QTextOption::NoWrap);
  T.setTextOption(O);
  T.setFont(Font);
  T.beginLayout();
  QTextLine Line = T.createLine();
  if (Line.isValid()) Line.setLineWidth(1e9);
  T.endLayout();
}

BOOL ScriptStringExtent(HDC DC, const Char* Text, int Count, Integer* LogicalWidths, Integer* Clusters) {
  if (!DC || Count < 0 || (Count > 0 && (!Text || !LogicalWidths || !Clusters))) return 0;
  TyFontFace& F = FaceOf(DC);
  if (F.Fake) {
    UnitAdvances(F, Text, Count, LogicalWidths);
    for (int I = 0; I < Count; ++I) Clusters[I] = I;
    return 1;
  }
  QTextLayout T(ToQString(Text, Count));
  Layout(T, QFontOf(F, SelectedFont(DC)->Log));
  const QTextLine Line = T.lineAt(0);
  int Cluster = -1, Start = 0;
  for (int I = 0; I <= Count; ++I) {
    if (I == Count || T.isValidCursorPosition(I)) {
      if (I > 0) {
        // The cluster from Start to I: its width on its first unit.
        const double X0 = Line.cursorToX(Start), X1 = Line.cursorToX(I);
        LogicalWidths[Start] = static_cast<Integer>(std::lround(std::abs(X1 - X0)));
      }
      if (I == Count) break;
      Start = I;
      ++Cluster;
    } else {
      LogicalWidths[I] = 0;
    }
    Clusters[I] = Cluster;
  }
  return 1;
}

BOOL ScriptStringOut(HDC DC, int X, int Y, const Char* Text, int Count) {
  if (!DC || Count < 0 || (Count > 0 && !Text)) return 0;
  TyFontFace& F = FaceOf(DC);
  if (F.Fake) {
    std::vector<Integer> Adv(Count);
    UnitAdvances(F, Text, Count, Adv.data());
    int Total = 0;
    for (int V : Adv) Total += V;
    DrawUnits(DC, F, ToDevice(DC, X, Y), Text, Count, Adv.data(), Total, false, nullptr);
    return 1;
  }
  QImage* S = DC->SurfaceToRead();
  if (!S || Count == 0) return 1;
  QTextLayout T(ToQString(Text, Count));
  Layout(T, QFontOf(F, SelectedFont(DC)->Log));
  {
    // Only the run's box counts as drawn (with a margin for overhanging
    // glyphs), so that the copy to the window takes that box alone.
    const QPoint At = ToDevice(DC, X, Y);
    const QTextLine First = T.lineAt(0);
    const int Width = static_cast<int>(std::ceil(First.naturalTextWidth())) + 2 * F.Metric.tmAveCharWidth + 4;
    const int Height = std::max<int>(F.Metric.tmHeight, static_cast<int>(std::ceil(First.height()))) + 4;
    DC->SurfaceToDraw(QRect(At.x() - F.Metric.tmAveCharWidth - 2, At.y() - 2, Width, Height));
  }
  QPainter P(S);
  P.setClipRegion(EffectiveClip(DC, S->rect()));
  P.setPen(QColor::fromRgb(ToRgb(DC->State.TextColor)));
  P.setRenderHint(QPainter::TextAntialiasing, F.Smooth);
  const QPoint O = ToDevice(DC, X, Y);
  // Lines start at their ascent; the run's top is at Y like the other text calls.
  T.draw(&P, QPointF(O.x(), O.y() + F.Metric.tmAscent - T.lineAt(0).ascent()));
  return 1;
}
