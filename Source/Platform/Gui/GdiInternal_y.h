// The objects behind the device-context handles. Private to the GUI
// stand-in: only its own .cpp files include this header (it includes Qt).
#pragma once

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Recording_y.h"

class QPrinter;

enum class TyGdiKind { Pen, Brush, Font, Bitmap };

struct TyFontFace;

struct TyGdiObject {
  TyGdiKind Kind;
  bool Stock = false;
  int Selected = 0;            // how many device contexts (and saved states) hold it
  bool DeletePending = false;  // deleted while selected: goes when released
  explicit TyGdiObject(TyGdiKind K) : Kind(K) {}
  virtual ~TyGdiObject() = default;
};

struct TyGdiPen : TyGdiObject {
  int Style = PS_SOLID;
  int Width = 1;
  COLORREF Color = 0;
  bool DCPen = false;  // the DC_PEN stock pen: colour from the device context
  TyGdiPen() : TyGdiObject(TyGdiKind::Pen) {}
};

struct TyGdiBrush : TyGdiObject {
  int Style = BS_SOLID;
  int Hatch = 0;
  COLORREF Color = 0;
  bool DCBrush = false;
  TyGdiBrush() : TyGdiObject(TyGdiKind::Brush) {}
};

struct TyGdiFont : TyGdiObject {
  TLogFont Log;
  std::shared_ptr<TyFontFace> Face;  // realised on first use
  TyGdiFont() : TyGdiObject(TyGdiKind::Font) {}
};

struct TyGdiBitmap : TyGdiObject {
  QImage Image;  // Format_RGB32
  TyGdiBitmap() : TyGdiObject(TyGdiKind::Bitmap) {}
};

// One realised font: the hinted raw font, its metrics and the cache of
// advances and glyphs per code unit (fallback fonts included).
struct TyGlyph {
  int16_t Advance = -1;   // -1: not yet looked up
  uint8_t FontIndex = 0;  // 0 the font itself, else Fallbacks[FontIndex - 1]
  uint32_t Glyph = 0;
  // The glyph's ink from its pen position on the baseline, whole pixels
  // rounded outwards (right and bottom exclusive).
  int16_t InkLeft = 0, InkTop = 0, InkRight = 0, InkBottom = 0;
  // The pixels the glyph sets when drawn at a whole-pixel pen position on an
  // opaque 32-bit picture, from that position (right and bottom inclusive;
  // none when ExactRight < ExactLeft). Known once the glyph was drawn for
  // it (TyFontFace::LookupMeasured).
  int16_t ExactLeft = 0, ExactTop = 0, ExactRight = -1, ExactBottom = -1;
  bool ExactKnown = false;
};

struct TyFontFace {
  QRawFont Raw;
  std::vector<QRawFont> Fallbacks;
  bool Smooth = false;
  bool Fixed = false;
  bool Fake = false;  // the recording target's fixed-metric model
  int Em = 16;
  TTextMetric Metric;
  String Family;
  // The basic plane in 256 pages of 256 entries, each page made at its
  // first lookup: a face meets a few scripts, and a whole plane per face
  // (a megabyte) cost a start its fresh memory.
  std::array<std::unique_ptr<TyGlyph[]>, 256> Bmp;
  std::unordered_map<uint32_t, TyGlyph> Supplementary;
  int UnderlinePos = 2;
  int LineThickness = 1;
  int StrikePos = 5;

  // The glyph of code point C (for the missing glyph: Glyph 0 of the font).
  const TyGlyph& Lookup(uint32_t C);
  // The same with its exact pixels known: held glyphs whose pixels do not
  // meet need not keep their order, and the outward-rounded ink of
  // neighbouring glyphs nearly always meets.
  const TyGlyph& LookupMeasured(uint32_t C);
  const QRawFont& RawOf(const TyGlyph& G) const { return G.FontIndex == 0 ? Raw : Fallbacks[G.FontIndex - 1]; }
};

// Realises a logical font (the fixed-metric model when Fake is set).
std::shared_ptr<TyFontFace> RealizeFont(const TLogFont& Log, bool Fake);

struct TyDCState {
  TyGdiPen* Pen = nullptr;
  TyGdiBrush* Brush = nullptr;
  TyGdiFont* Font = nullptr;
  TyGdiBitmap* Bitmap = nullptr;
  COLORREF TextColor = 0;
  COLORREF BkColor = 0xFFFFFF;
  COLORREF DCBrushColor = 0xFFFFFF;
  COLORREF DCPenColor = 0;
  int BkMode = OPAQUE;
  UINT TextAlign = 0;
  TPoint Viewport;
  TPoint BrushOrg;
  TPoint Current;
  bool HasClip = false;
  QRegion Clip;  // device coordinates, when HasClip
};

enum class TyDCKind { Memory, Window, Printer, Recording };

// A painter kept on one picture over consecutive text outputs (TyDC), with
// the clip, pen and smoothing it was last given.
struct TyKeptTextPainter {
  std::unique_ptr<QPainter> Painter;
  const uchar* Bits = nullptr;  // the picture's pixels it was begun on
  QRegion Clip;
  QRgb Pen = 0;
  bool Smooth = false;
  void End() {
    if (Painter) Painter.reset(), Bits = nullptr;
  }
  // The solid pen of Colour, from the pens of the last colours asked for:
  // a coloured row switches the pen at almost every run, and a pen made
  // from a colour allocates its data and its brush's each time.
  const QPen& PenOf(QRgb Colour);

 private:
  static constexpr size_t KeptPens = 8;
  // Made as colours come (a device context is made for every measuring
  // outside a paint, and eight default pens cost more than the rest of it).
  std::vector<QPen> _Pens;
  std::array<QRgb, KeptPens> _PenColours{};
  size_t _PensMade = 0;
};

struct TyPrinterJob;

struct TyDC {
  TyDCKind Kind = TyDCKind::Memory;
  TyDCState State;
  std::vector<TyDCState> Saved;
  TyNativeWindow* Window = nullptr;
  QImage* WindowSurface = nullptr;  // window DCs: the window's surface
  std::unique_ptr<TyPrinterJob> Printer;
  int Width = 0, Height = 0;  // recording DCs: the surface size
  std::vector<TyRecord> Log;  // recording DCs
  // TextClip's last answer and what it was made from.
  QRegion TextClipRegion, TextClipFrom;
  QRect TextClipBounds;
  bool TextClipHad = false, TextClipMade = false;
  // A bound of the device pixels written through this DC since it was made
  // or its bounds were last taken (GetBoundsRect with DCB_RESET).
  QRect Drawn;
  // The same pixels as a few separate boxes (a box takes every write that
  // touches or nearly touches it; past MaxDrawnParts boxes they become one),
  // so that a guide column and a typed line are copied as two strips
  // rather than as the rectangle spanning both.
  static constexpr size_t MaxDrawnParts = 8;
  std::vector<QRect> DrawnParts;
  void NoteDrawn(const QRect& R);
  void ResetDrawn() {
    Drawn = QRect();
    DrawnParts.clear();
  }

  // The painter of consecutive text outputs on a memory device context's
  // bitmap or a window's client surface: made by the first of them, kept
  // by those that follow (with the clip, pen and smoothing it was last
  // given), and ended by any other access to the surface, a change of the
  // selected bitmap, a new client picture and the end of the device
  // context. Beginning a painter for every run of a coloured row cost more
  // than drawing its glyphs. A window's client surface keeps its painter
  // in the window, across its device contexts: every paint of a window
  // gets a new one, and beginning a painter (whose state it allocates) for
  // each typed character cost about a tenth of the character.
  TyKeptTextPainter OwnTextPainter;
  // The kept painter this DC draws text with: the window's for a DC on a
  // window's client surface, else its own.
  TyKeptTextPainter& TextPainter();
  // The painter for text on S (this DC's bitmap or client surface) with Clip,
  // Pen and Smooth set.
  QPainter& KeptTextPainter(QImage* S, const QRegion& Clip, QRgb Pen, bool Smooth);
  void EndTextPainter() { TextPainter().End(); }

  // Glyph runs held back by a text batch (BeginTextBatch): one entry per
  // font, colour and smoothing (more than one when glyphs of that look
  // must come after others they meet), drawn in order by FlushTextBatch.
  // Every read of the surface (SurfaceToRead), a write that meets held
  // glyphs (SurfaceToWrite), a new bitmap, RestoreDC and DeleteDC run it
  // first; a write elsewhere leaves them held, so a batch can span the
  // rows of a whole paint with their backgrounds filled between.
  // The pixels one held glyph sets, from its pen position (TyGlyph's exact
  // ink).
  struct TyGlyphInk {
    int16_t Left, Top, Right, Bottom;
  };
  struct TyHeldRun {
    QRawFont Font;
    // The face and its font (0 the face's own, else a fallback) Font is:
    // the key of the run's glyph pictures (DrawHeldRuns).
    const TyFontFace* Face = nullptr;
    int FontIndex = 0;
    QRgb Pen = 0;
    bool Smooth = false;
    std::vector<quint32> Glyphs;
    std::vector<QPointF> Positions;
    // Each glyph's exact ink, while every glyph of the entry has it.
    std::vector<TyGlyphInk> Inks;
    bool InksKnown = true;
  };
  std::vector<TyHeldRun> HeldRuns;  // the first HeldCount are in use
  size_t HeldCount = 0;
  QRegion HeldClip;  // the clip every held run is drawn with
  // The bound of the pixels of each held piece (one HoldGlyphs call), the
  // entry it went to, and the largest bottom of it and the pieces before:
  // the pieces come row by row, so a look for pixels that meet a rectangle
  // stops at the first piece whose earlier pieces all end above it.
  struct TyHeldInk {
    QRect Ink;
    size_t Run;
    int MaxBottom;
  };
  std::vector<TyHeldInk> HeldInks;
  int TextBatch = 0;
  // Holds Count glyphs of Font in colour Pen under Clip, Ink their pixels'
  // bound: with the latest held entry of the same look, unless glyphs held
  // in a later entry meet Ink (a new entry is begun then, drawn after
  // them), so glyphs whose pixels meet keep their order.
  // Face and FontIndex say which font Font is; Inks, when given, the exact
  // ink of each glyph.
  void HoldGlyphs(const QRawFont& Font, const TyFontFace* Face, int FontIndex, QRgb Pen, bool Smooth,
                  const QRegion& Clip, const quint32* Glyphs, const QPointF* Positions, const TyGlyphInk* Inks,
                  size_t Count, const QRect& Ink);
  // Whether glyphs held in an entry after entry After meet R (After = -1:
  // in any entry). Past a bounded look it answers yes.
  bool HeldInkMeets(const QRect& R, std::ptrdiff_t After) const;
  void FlushTextBatch() {
    if (HeldCount > 0) DrawHeldRuns();
  }
  void DrawHeldRuns();
  // The effective clip of text output on a surface of Bounds: the region
  // made for the last output while the clip and the surface's size stay.
  const QRegion& TextClip(const QRect& Bounds);

  // A DC is made for every paint of a window, a typed character's among
  // them: the held-run entries (each with a font object that costs an
  // allocation to make), the held inks, the drawn boxes and the saved
  // states' storage of the last DC a thread freed go to the next DC it
  // makes, emptied, instead of being freed and grown again.
  TyDC();
  ~TyDC();

  // The image drawn on; nil for recording DCs and printers between pages.
  // Surface is for writing anywhere (the whole surface counts as drawn),
  // SurfaceToDraw for writing inside the device rectangle R only,
  // SurfaceToRead for reading.
  QImage* Surface();
  QImage* SurfaceToDraw(const QRect& R);
  // SurfaceToDraw for plain stores of pixels inside R that leaves a kept
  // text painter on: the raster painter writes straight into the picture
  // and keeps nothing of it, so fills and lines between text runs need not
  // end it.
  // Held glyphs that meet R are drawn first; others stay held.
  QImage* SurfaceToWrite(const QRect& R);
  QImage* SurfaceToRead();
  // The surface without ending the kept text painter: for text output and
  // for its size.
  QImage* SurfaceForText();
  bool Recording() const { return Kind == TyDCKind::Recording; }
};

// Internal helpers shared by the drawing units.
// What TyDC() and ~TyDC() do with the spare storage of the thread.
void TakeSpareDCStorage(TyDC& DC);
void LeaveSpareDCStorage(TyDC& DC) noexcept;
QRgb ToRgb(COLORREF C);
COLORREF FromRgb(QRgb P);
// The effective clip of a surface (device coordinates), bounded by the surface.
QRegion EffectiveClip(HDC DC, const QRect& Bounds);
// Fills the device rectangle R (right/bottom exclusive) with Brush, hatch
// backgrounds in the background colour when Opaque.
void FillDeviceRect(HDC DC, const QRect& R, const TyGdiBrush* Brush, bool Opaque);
// Sets one device pixel inside the clip.
void PutDevicePixel(HDC DC, int X, int Y, COLORREF C);
TyGdiFont* SelectedFont(HDC DC);
// Adds a primitive to a recording DC's log.
void Record(HDC DC, TyRecord R);
COLORREF BrushColor(HDC DC, const TyGdiBrush* B);
COLORREF PenColor(HDC DC, const TyGdiPen* P);
// Logical → device.
inline QPoint ToDevice(HDC DC, int X, int Y) { return QPoint(X + DC->State.Viewport.X, Y + DC->State.Viewport.Y); }
QString ToQString(const Char* Text, int Count);

// Printer device contexts (Printer_y.cpp).
QImage* PrinterPage(TyDC* DC);
// Keeps a glyph run drawn on the current page: when the page ends it is laid
// invisibly over the page's picture, so the text of a PDF can be searched
// and copied.
void PrinterAddTextLayer(TyDC* DC, const QGlyphRun& Run, const QRegion& Clip);
int PrinterDeviceCaps(HDC DC, int Index);
void DestroyPrinterJob(TyDC* DC);
// State setup shared by every kind of device context.
void InitDCState(HDC DC);
void FreeDCState(HDC DC);
