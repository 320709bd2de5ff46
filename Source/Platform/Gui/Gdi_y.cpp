// Device contexts, drawing objects, clipping, shapes and block copies.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>

#include "Platform/Gui/GdiInternal_y.h"
#include "Platform/Gui/WindowInternal_y.h"

// ---------------------------------------------------------------- helpers

QRgb ToRgb(COLORREF C) { return qRgb(GetRValue(C), GetGValue(C), GetBValue(C)); }
// A COLORREF keeps red in its low byte, while a QRgb keeps blue there and alpha on top, so
// RGB(255, 0, 0) is 0x0000FF on one side and 0xFFFF0000 on the other. The alpha is lost on the way
// back.
COLORREF FromRgb(QRgb P) { return RGB(qRed(P), qGreen(P), qBlue(P)); }

QString ToQString(const Char* Text, int Count) { return QString::fromUtf16(Text, Count); }

// For callers that may write anywhere: the extent is unknown, so the whole surface counts as drawn
// and replaces the separate parts.
QImage* TyDC::Surface() {
  QImage* S = SurfaceToRead();
  if (S) {
    Drawn = S->rect();
    DrawnParts.assign(1, Drawn);
  }
  return S;
}

// Ends text drawing through SurfaceToRead and then notes the part of R on the surface as drawn.
// The surface is returned even when R misses it, so a caller must still cut its own writes.
QImage* TyDC::SurfaceToDraw(const QRect& R) {
  QImage* S = SurfaceToRead();
  if (S) NoteDrawn(R.intersected(S->rect()));
  return S;
}

// Unlike SurfaceToDraw, this can leave glyphs held and the text painter running. The caller may
// therefore write within R only: that is the area tested against the held glyphs.
QImage* TyDC::SurfaceToWrite(const QRect& R) {
  // A plain store of pixels that meets no held glyph may come before them.
  if (HeldCount > 0 && HeldInkMeets(R, -1)) DrawHeldRuns();
  QImage* S = SurfaceForText();
  // A picture shared with a copy is made the DC's own by the write, away
  // from the painter's view of it.
  if (S && TextPainter().Painter && !S->isDetached()) S = SurfaceToRead();
  if (S) NoteDrawn(R.intersected(S->rect()));
  return S;
}

// Keeps two records of the writes: Drawn, one box around all of them, and DrawnParts, a short list
// of boxes. GetBoundsRect reports the first and GetDrawnRects the second.
void TyDC::NoteDrawn(const QRect& R) {
  if (R.isEmpty()) return;
  // This comes before the list is touched, so that collapsing the list into Drawn below already
  // includes R.
  Drawn |= R;
  // Writes within a few pixels of a box join it.
  constexpr int Slack = 4;
  for (QRect& P : DrawnParts) {
    // A box covering columns 0 to 9 reaches to 13 with the slack: a write starting at column 13
    // joins it, one starting at 14 does not. The first match takes R, and boxes that grow into
    // each other are not merged, so parts may overlap.
    if (P.adjusted(-Slack, -Slack, Slack, Slack).intersects(R)) {
      P |= R;
      return;
    }
  }
  // A full list falls back to the one overall box, which covers more than was written but never
  // less.
  if (DrawnParts.size() >= MaxDrawnParts) DrawnParts.assign(1, Drawn);
  else DrawnParts.push_back(R);
}

// Device contexts that draw on the same window's client picture share the painter kept in the
// window. A context with any other surface keeps its own.
TyKeptTextPainter& TyDC::TextPainter() {
  return Kind == TyDCKind::Window && Window != nullptr && WindowSurface == &Window->Surface ? Window->TextPainter
                                                                                            : OwnTextPainter;
}

// For code that reads pixels or paints by other means: held text is put out first and the kept
// painter ended, so the image is complete and no longer being painted on when it is returned.
QImage* TyDC::SurfaceToRead() {
  FlushTextBatch();
  EndTextPainter();
  return SurfaceForText();
}

// Finds the surface without flushing text or ending the painter, so pixels read through it may
// lack glyphs still held. The result is null for a recording context and for a memory context with
// no bitmap, and callers have to test for it.
QImage* TyDC::SurfaceForText() {
  switch (Kind) {
    case TyDCKind::Memory:
      return State.Bitmap ? &State.Bitmap->Image : nullptr;
    case TyDCKind::Window:
      // The client picture is made at its size when first used.
      if (Window != nullptr && WindowSurface == &Window->Surface) RealizeSurface(Window);
      return WindowSurface;
    case TyDCKind::Printer:
      return PrinterPage(this);
    case TyDCKind::Recording:
      return nullptr;
  }
  return nullptr;
}

// The drawable area in device pixels. Asking for it does not make a window's client picture, so
// clip queries stay cheap before the first drawing.
static QRect SurfaceBounds(HDC DC) {
  if (DC->Recording()) return QRect(0, 0, DC->Width, DC->Height);
  // A window's client picture has its size before it is made.
  if (DC->Kind == TyDCKind::Window && DC->Window != nullptr && DC->WindowSurface == &DC->Window->Surface)
    return SurfaceRect(DC->Window);
  // Only the size: a kept text painter stays.
  QImage* S = DC->SurfaceForText();
  return S ? S->rect() : QRect();
}

// The stored clip is in device coordinates and may reach past the surface, so it is cut to Bounds
// here. HasClip tells "no clip", where all of Bounds is open, from an empty clip, where nothing
// may be drawn.
QRegion EffectiveClip(HDC DC, const QRect& Bounds) {
  return DC->State.HasClip ? DC->State.Clip.intersected(Bounds) : QRegion(Bounds);
}

// With no clip or a clip of at most one rectangle (most drawing of a
// paint), R within Bounds and the clip as one rectangle, made without
// building regions; false for a clip of several rectangles.
static bool ClipAsRect(HDC DC, const QRect& Bounds, const QRect& R, QRect& Out) {
  // An empty region has no rectangles and passes this test too; its bounding box is empty, so Out
  // becomes empty and the caller draws nothing.
  if (DC->State.HasClip && DC->State.Clip.rectCount() > 1) return false;
  Out = R.intersected(Bounds);
  if (DC->State.HasClip) Out = Out.intersected(DC->State.Clip.boundingRect());
  return true;
}

void Record(HDC DC, TyRecord R) { DC->Log.push_back(std::move(R)); }

// The DC_BRUSH stock object has no colour of its own: it is looked up in the device context at
// each use, so SetDCBrushColor takes effect without selecting the brush again. PenColor treats
// DC_PEN alike.
COLORREF BrushColor(HDC DC, const TyGdiBrush* B) { return (B->DCBrush ? DC->State.DCBrushColor : B->Color) & 0xFFFFFF; }
COLORREF PenColor(HDC DC, const TyGdiPen* P) { return (P->DCPen ? DC->State.DCPenColor : P->Color) & 0xFFFFFF; }

TyGdiFont* SelectedFont(HDC DC) { return DC->State.Font; }

// Hatch patterns, 8x8 from the brush origin: a set bit is the brush colour.
static bool HatchBit(int Hatch, int X, int Y) {
  switch (Hatch) {
    case HS_HORIZONTAL:
      return Y == 0;
    case HS_VERTICAL:
      return X == 0;
    case HS_FDIAGONAL:
      return X == Y;
    case HS_BDIAGONAL:
      // The two diagonals mirror each other: X == Y runs down to the right, while X + Y == 7 runs
      // from (0, 7) up to (7, 0). Both join up with the neighbouring 8x8 cells.
      return X + Y == 7;
    case HS_CROSS:
      return X == 0 || Y == 0;
    case HS_DIAGCROSS:
      return X == Y || X + Y == 7;
  }
  return false;
}

// The pattern colour of Brush at device pixel (X, Y); false where a hatch
// leaves the pixel to the background.
static bool PatternAt(HDC DC, const TyGdiBrush* B, int X, int Y, COLORREF& C) {
  if (B->Style == BS_HATCHED) {
    // Masking with 7 also wraps positions before the origin: pixel 3 with the origin at 5 gives
    // -2, which becomes 6, so the pattern runs on without a seam.
    const int PX = (X - DC->State.BrushOrg.X) & 7, PY = (Y - DC->State.BrushOrg.Y) & 7;
    if (!HatchBit(B->Hatch, PX, PY)) {
      // The background colour is stored even though the answer is false, so that a caller painting
      // opaquely can use it without a second lookup.
      C = DC->State.BkColor & 0xFFFFFF;
      return false;
    }
  }
  // Any style other than hatched ends up as a plain colour here, BS_NULL included, so callers have
  // to sort out null brushes beforehand.
  C = BrushColor(DC, B);
  return true;
}

// Sets Count pixels from To on to Pixel. A screen of background fills is
// most of the bytes a paint writes: the C library's fill of 32-bit wide
// characters does it as a 32-bit memset, with the widest stores the
// processor has and, for a long row, string stores that take whole cache
// lines without reading them first. A loop of eight-pixel stores took
// twice as long for a window's background, and three times as long when
// the surface was no longer in the cache. A few pixels are set one by one.
static void FillPixels(QRgb* To, size_t Count, QRgb Pixel) {
  // The fill below treats pixels as wide characters, which holds only where wchar_t has four
  // bytes; elsewhere the build stops here.
  static_assert(sizeof(wchar_t) == sizeof(QRgb), "a wide character holds one pixel");
  if (Count < 16) {
    for (size_t I = 0; I < Count; ++I) To[I] = Pixel;
    return;
  }
  std::wmemset(reinterpret_cast<wchar_t*>(To), static_cast<wchar_t>(Pixel), Count);
}

// The common way to the pixels for FillRect, Rectangle and GradientFill. R is in device pixels;
// Opaque matters to hatched brushes only and decides whether the gaps between their lines get the
// background colour.
void FillDeviceRect(HDC DC, const QRect& R, const TyGdiBrush* Brush, bool Opaque) {
  if (!Brush || Brush->Style == BS_NULL || R.isEmpty()) return;
  if (Brush->Style == BS_SOLID && (!DC->State.HasClip || DC->State.Clip.rectCount() <= 1)) {
    // A solid fill within a clip of at most one rectangle (most fills of a
    // paint) is one rectangle: cut without building regions. A kept text
    // painter stays: the row's text follows its backgrounds.
    QImage* S = DC->SurfaceForText();
    if (!S) return;
    QRect C;
    ClipAsRect(DC, S->rect(), R, C);
    if (C.isEmpty()) return;
    // The cut rectangle is passed, not R, so that only glyphs under pixels really written force
    // the held text out, and only those pixels are noted as drawn.
    S = DC->SurfaceToWrite(C);
    const QRgb Solid = ToRgb(BrushColor(DC, Brush));
    // The pixels are taken once (each scanLine call checks for sharing).
    uchar* Bits = S->bits();
    // Rows are found by the byte stride, because an image row may be longer than its width times
    // four.
    const qsizetype Stride = S->bytesPerLine();
    for (int Y = C.top(); Y <= C.bottom(); ++Y)
      FillPixels(reinterpret_cast<QRgb*>(Bits + Y * Stride) + C.left(), static_cast<size_t>(C.width()), Solid);
    return;
  }
  // Hatched brushes and clips of several rectangles come this way, which ends a kept text painter.
  QImage* S = DC->SurfaceToRead();
  if (!S) return;
  const QRegion Clip = EffectiveClip(DC, S->rect()).intersected(R);
  // Called for its note of the drawn area; S already points at the surface. The note is the
  // bounding box of the clip, so it may cover gaps between the pieces.
  DC->SurfaceToDraw(Clip.boundingRect());
  const QRgb Solid = Brush->Style == BS_SOLID ? ToRgb(BrushColor(DC, Brush)) : 0;
  for (const QRect& C : Clip) {
    for (int Y = C.top(); Y <= C.bottom(); ++Y) {
      QRgb* Row = reinterpret_cast<QRgb*>(S->scanLine(Y));
      if (Brush->Style == BS_SOLID) {
        FillPixels(Row + C.left(), static_cast<size_t>(C.width()), Solid);
        continue;
      }
      for (int X = C.left(); X <= C.right(); ++X) {
        COLORREF Colour;
        // PatternAt fills Colour in both cases, so an opaque fill writes the background between
        // hatch lines, and a transparent one leaves those pixels as they were.
        if (PatternAt(DC, Brush, X, Y, Colour) || Opaque) Row[X] = ToRgb(Colour);
      }
    }
  }
}

// Sets one pixel with all checks made anew, which also ends a kept text painter. The pixel is
// noted as drawn before the clip is tested, so a clipped one may widen the drawn area.
void PutDevicePixel(HDC DC, int X, int Y, COLORREF C) {
  QImage* S = DC->SurfaceToDraw(QRect(X, Y, 1, 1));
  // scanLine needs a row inside the image, so the bounds test has to come before the access.
  if (!S || !S->rect().contains(X, Y)) return;
  if (DC->State.HasClip && !DC->State.Clip.contains(QPoint(X, Y))) return;
  reinterpret_cast<QRgb*>(S->scanLine(Y))[X] = ToRgb(C);
}

// Takes the corners in any order: L = 10 and R = 4 give a rectangle starting at 4 with width 6.
// The right and bottom edges stay outside it.
static QRect DeviceRect(HDC DC, int L, int T, int R, int B) {
  const QPoint A = ToDevice(DC, std::min(L, R), std::min(T, B));
  return QRect(A.x(), A.y(), std::abs(R - L), std::abs(B - T));
}

// TRect's right and bottom edges are exclusive, whereas QRect::right() is the last column inside.
// The edges are therefore built from the size: left 2 and width 5 give 7, where right() would give
// 6.
static TRect ToTRect(const QRect& R) { return TRect{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()}; }

// ---------------------------------------------------------------- objects

static void Hold(TyGdiObject* O) {
  // Selected counts the slots that refer to the object, in current states and in saved ones, so
  // one object may be held several times by one device context.
  if (O) ++O->Selected;
}
// The last release carries out a deletion that DeleteObject had to put off. An object not marked
// for deletion stays alive at zero, owned by whoever created it.
static void Drop(TyGdiObject* O) {
  if (O && --O->Selected == 0 && O->DeletePending) delete O;
}
static void HoldState(const TyDCState& S) { Hold(S.Pen), Hold(S.Brush), Hold(S.Font), Hold(S.Bitmap); }
static void DropState(const TyDCState& S) { Drop(S.Pen), Drop(S.Brush), Drop(S.Font), Drop(S.Bitmap); }

// Makes each stock object at its first request and then keeps handing out the same one. Index -1
// is internal and stands for the small bitmap a new memory context starts with.
static TyGdiObject* Stock(int Index) {
  static TyGdiObject* Objects[20] = {};
  static TyGdiBitmap* StockBitmap = nullptr;
  if (Index == -1) {
    if (!StockBitmap) {
      StockBitmap = new TyGdiBitmap;
      StockBitmap->Stock = true;
      StockBitmap->Image = QImage(1, 1, QImage::Format_RGB32);
      StockBitmap->Image.fill(Qt::black);
    }
    return StockBitmap;
  }
  if (Index < 0 || Index >= 20) return nullptr;
  if (!Objects[Index]) {
    auto MakeBrush = [](int Style, COLORREF C) {
      auto* B = new TyGdiBrush;
      B->Style = Style, B->Color = C;
      return B;
    };
    auto MakePen = [](int Style, COLORREF C) {
      auto* P = new TyGdiPen;
      P->Style = Style, P->Color = C;
      return P;
    };
    TyGdiObject* O = nullptr;
    switch (Index) {
      case WHITE_BRUSH:
        O = MakeBrush(BS_SOLID, RGB(255, 255, 255));
        break;
      case LTGRAY_BRUSH:
        O = MakeBrush(BS_SOLID, RGB(192, 192, 192));
        break;
      case GRAY_BRUSH:
        O = MakeBrush(BS_SOLID, RGB(128, 128, 128));
        break;
      case DKGRAY_BRUSH:
        O = MakeBrush(BS_SOLID, RGB(64, 64, 64));
        break;
      case BLACK_BRUSH:
        O = MakeBrush(BS_SOLID, 0);
        break;
      case NULL_BRUSH:
        O = MakeBrush(BS_NULL, 0);
        break;
      case WHITE_PEN:
        O = MakePen(PS_SOLID, RGB(255, 255, 255));
        break;
      case BLACK_PEN:
        O = MakePen(PS_SOLID, 0);
        break;
      case NULL_PEN:
        O = MakePen(PS_NULL, 0);
        break;
      case DC_BRUSH: {
        auto* B = MakeBrush(BS_SOLID, 0);
        B->DCBrush = true;
        O = B;
        break;
      }
      case DC_PEN: {
        auto* P = MakePen(PS_SOLID, 0);
        P->DCPen = true;
        O = P;
        break;
      }
      case SYSTEM_FONT:
      case DEFAULT_GUI_FONT: {
        auto* F = new TyGdiFont;
        F->Log.lfFaceName = u"DejaVu Sans";
        // A negative height asks for the character height rather than the height of the line's
        // cell.
        F->Log.lfHeight = Index == SYSTEM_FONT ? -12 : -11;
        O = F;
        break;
      }
      default:
        // An index with no object leaves here before the table is written, so the code below never
        // sees a null object.
        return nullptr;
    }
    // The mark makes DeleteObject refuse the object, which is what keeps the shared table entry
    // valid.
    O->Stock = true;
    Objects[Index] = O;
  }
  return Objects[Index];
}

HGDIOBJ GetStockObject(int Index) { return Stock(Index); }

HPEN CreatePen(int Style, int Width, COLORREF Color) {
  auto* P = new TyGdiPen;
  // The style sits in the low four bits, and higher flag bits are dropped. A value beyond
  // PS_INSIDEFRAME becomes a solid pen instead of failing.
  P->Style = (Style & 0xF) <= PS_INSIDEFRAME ? (Style & 0xF) : PS_SOLID;
  // A width of 0 or less means a pen of one pixel, so drawing code can rely on at least 1.
  P->Width = std::max(1, Width);
  P->Color = Color & 0xFFFFFF;
  // Wide pens draw solid whatever their dash style.
  if (P->Width > 1 && P->Style >= PS_DASH && P->Style <= PS_DASHDOTDOT) P->Style = PS_SOLID;
  return P;
}

HBRUSH CreateSolidBrush(COLORREF Color) {
  auto* B = new TyGdiBrush;
  B->Color = Color & 0xFFFFFF;
  return B;
}

HBRUSH CreateHatchBrush(int Hatch, COLORREF Color) {
  // The range test relies on the hatch constants being consecutive. It keeps out values for which
  // HatchBit would set no pixel at all.
  if (Hatch < HS_HORIZONTAL || Hatch > HS_DIAGCROSS) return nullptr;
  auto* B = new TyGdiBrush;
  B->Style = BS_HATCHED, B->Hatch = Hatch, B->Color = Color & 0xFFFFFF;
  return B;
}

HFONT CreateFontIndirectW(const TLogFont& LogFont) {
  auto* F = new TyGdiFont;
  F->Log = LogFont;
  return F;
}

bool GetFontLogFont(HFONT Font, TLogFont& LogFont) {
  // The handle is a base pointer, so its kind has to be checked before the cast; on failure
  // LogFont is left as it was.
  if (!Font || Font->Kind != TyGdiKind::Font) return false;
  LogFont = static_cast<TyGdiFont*>(Font)->Log;
  return true;
}

HBITMAP CreateCompatibleBitmap(HDC, int Width, int Height) {
  // The product is taken in 64 bits so that it cannot overflow before the test. The limit is 2^28
  // pixels, or 1 GiB at four bytes each: 16384 x 16384 just passes, 20000 x 20000 is refused.
  if (Width < 0 || Height < 0 || static_cast<int64_t>(Width) * Height > (int64_t(1) << 28)) return nullptr;
  auto* B = new TyGdiBitmap;
  // A QImage without width or height is a null image with no pixels, so a zero size is raised to 1
  // and the bitmap can still be drawn on.
  B->Image = QImage(std::max(Width, 1), std::max(Height, 1), QImage::Format_RGB32);
  // QImage does not initialise its memory, so the pixels need a defined colour before anything
  // reads them.
  B->Image.fill(Qt::white);
  return B;
}

TSize GetBitmapSize(HBITMAP Bitmap) {
  // A null handle or another kind of object gives a size of 0 x 0, which no bitmap made by
  // CreateCompatibleBitmap has.
  if (!Bitmap || Bitmap->Kind != TyGdiKind::Bitmap) return {};
  const QImage& I = static_cast<TyGdiBitmap*>(Bitmap)->Image;
  return TSize{I.width(), I.height()};
}

// An object still selected somewhere is only marked: the call reports success and Drop frees it
// when the last slot lets go. Stock objects and objects already marked are refused with 0.
BOOL DeleteObject(HGDIOBJ Object) {
  if (!Object || Object->Stock || Object->DeletePending) return 0;
  if (Object->Selected > 0) Object->DeletePending = true;
  else delete Object;
  return 1;
}

HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object) {
  if (!DC || !Object || Object->DeletePending) return nullptr;
  TyDCState& S = DC->State;
  // The new object is held before the old one is dropped. If both are the same object with a count
  // of 1, it goes to 2 and back to 1; the other order would pass through 0 and could delete it.
  auto Swap = [&](auto*& Slot, auto* New) -> HGDIOBJ {
    auto* Old = Slot;
    Hold(New);
    Drop(Old);
    Slot = New;
    return Old;
  };
  switch (Object->Kind) {
    case TyGdiKind::Pen:
      return Swap(S.Pen, static_cast<TyGdiPen*>(Object));
    case TyGdiKind::Brush:
      return Swap(S.Brush, static_cast<TyGdiBrush*>(Object));
    case TyGdiKind::Font:
      return Swap(S.Font, static_cast<TyGdiFont*>(Object));
    case TyGdiKind::Bitmap:
      // A bitmap belongs to one memory device context at a time.
      if (DC->Kind != TyDCKind::Memory || (Object->Selected > 0 && S.Bitmap != Object)) return nullptr;
      // Text still held belongs on the old bitmap, and the painter is tied to that bitmap, so both
      // are finished before the slot changes.
      DC->FlushTextBatch();
      DC->EndTextPainter();
      return Swap(S.Bitmap, static_cast<TyGdiBitmap*>(Object));
  }
  return nullptr;
}

// Hands out the pointer without raising its hold count, so it is good only as long as the object
// itself lives.
HGDIOBJ GetCurrentObject(HDC DC, int Kind) {
  if (!DC) return nullptr;
  switch (Kind) {
    case OBJ_PEN:
      return DC->State.Pen;
    case OBJ_BRUSH:
      return DC->State.Brush;
    case OBJ_FONT:
      return DC->State.Font;
    case OBJ_BITMAP:
      return DC->State.Bitmap;
  }
  return nullptr;
}

// ---------------------------------------------------------------- device contexts

// A fresh state: black pen, white brush, system font, black text on white.
void InitDCState(HDC DC) {
  // The old state is overwritten without releasing its objects, so the device context must be new
  // or have gone through FreeDCState. Otherwise their counts would stay too high and pending
  // deletions would never happen.
  DC->State = TyDCState();
  DC->State.Pen = static_cast<TyGdiPen*>(Stock(BLACK_PEN));
  DC->State.Brush = static_cast<TyGdiBrush*>(Stock(WHITE_BRUSH));
  DC->State.Font = static_cast<TyGdiFont*>(Stock(SYSTEM_FONT));
  // Gives a memory context a surface of one pixel from the start, so drawing before a real bitmap
  // is selected still has somewhere to go.
  if (DC->Kind == TyDCKind::Memory) DC->State.Bitmap = static_cast<TyGdiBitmap*>(Stock(-1));
  HoldState(DC->State);
}

// Every saved level holds its objects separately from the current state, so each is released by
// itself. InitDCState has to run before the context is drawn with again.
void FreeDCState(HDC DC) {
  for (const TyDCState& S : DC->Saved) DropState(S);
  DC->Saved.clear();
  DropState(DC->State);
  DC->State = TyDCState();
}

HDC CreateCompatibleDC(HDC) {
  auto* DC = new TyDC;
  DC->Kind = TyDCKind::Memory;
  InitDCState(DC);
  return DC;
}

TyDC* CreateRecordingDC(Integer Width, Integer Height) {
  auto* DC = new TyDC;
  DC->Kind = TyDCKind::Recording;
  // There is no surface behind a recording context; this size is what its clip and GetDeviceCaps
  // work from. Negative sizes count as 0.
  DC->Width = std::max(0, Width), DC->Height = std::max(0, Height);
  InitDCState(DC);
  return DC;
}

const std::vector<TyRecord>& RecordingLog(TyDC* DC) {
  // The result is a reference, so a null context needs an empty log that outlives the call. For a
  // real context the reference follows later drawing and ends with the context.
  static const std::vector<TyRecord> Empty;
  return DC ? DC->Log : Empty;
}

void ClearRecordingLog(TyDC* DC) {
  if (DC) DC->Log.clear();
}

BOOL DeleteDC(HDC DC) {
  // A window's device context is not deleted here and gives 0.
  if (!DC || DC->Kind == TyDCKind::Window) return 0;
  if (DC->Kind == TyDCKind::Printer) DestroyPrinterJob(DC);
  // The order matters: held text has to reach the surface while the bitmap and font are still
  // selected, because FreeDCState may delete them.
  DC->FlushTextBatch();
  DC->EndTextPainter();
  FreeDCState(DC);
  delete DC;
  return 1;
}

static int ScreenDpi() {
  QScreen* S = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  return static_cast<int>(ScreenPixelsPerInch(S));
}

int GetDeviceCaps(HDC DC, int Index) {
  if (!DC) return 0;
  if (DC->Kind == TyDCKind::Printer) return PrinterDeviceCaps(DC, Index);
  // A function rather than a value, so the screen is asked only for the entries that need it.
  // Without a screen the size is taken as 1024 x 768.
  auto Size = [DC] {
    QScreen* Screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return DC->Recording() ? QSize(DC->Width, DC->Height) : Screen ? Screen->geometry().size() : QSize(1024, 768);
  };
  switch (Index) {
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZRES:
      return Size().width();
    case VERTRES:
      return Size().height();
    case HORZSIZE:
      // Pixels to millimetres at 25.4 mm an inch, kept in whole numbers by scaling both sides by
      // 10: 1920 pixels at 96 dpi give 487680 / 960 = 508 mm.
      return Size().width() * 254 / (ScreenDpi() * 10);
    case VERTSIZE:
      return Size().height() * 254 / (ScreenDpi() * 10);
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMCOLORS:
      // The customary answer for a device with more colours than a palette can count.
      return -1;
    case RASTERCAPS:
      return 0x7E99;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return ScreenDpi();
    default:
      return 0;
  }
}

int SaveDC(HDC DC) {
  if (!DC) return 0;
  // The saved copy gets holds of its own, so an object deleted or deselected later survives until
  // this level is restored or discarded.
  HoldState(DC->State);
  DC->Saved.push_back(DC->State);
  return static_cast<int>(DC->Saved.size());
}

BOOL RestoreDC(HDC DC, int SavedDC) {
  if (!DC || SavedDC == 0) return 0;
  const int Count = static_cast<int>(DC->Saved.size());
  // A positive number names a level counted from 1, as SaveDC returned it; a negative one counts
  // back from the newest. With three levels saved, -1 is level 3 and -3 is level 1, while -4 gives
  // 0 and is refused.
  const int Level = SavedDC < 0 ? Count + 1 + SavedDC : SavedDC;
  if (Level < 1 || Level > Count) return 0;
  // Held text was issued under the state about to go, whose bitmap may differ from the restored
  // one, so it is drawn first.
  DC->FlushTextBatch();
  DC->EndTextPainter();
  DropState(DC->State);
  // The holds of the saved level pass over to the current state with the copy, so nothing is
  // counted again. Only the levels above it are released: restoring level 2 of 3 drops the third
  // entry and leaves one.
  DC->State = DC->Saved[Level - 1];
  for (int I = Level; I < Count; ++I) DropState(DC->Saved[I]);
  DC->Saved.resize(Level - 1);
  return 1;
}

COLORREF SetTextColor(HDC DC, COLORREF Color) {
  if (!DC) return CLR_INVALID;
  return std::exchange(DC->State.TextColor, Color & 0xFFFFFF);
}
COLORREF GetTextColor(HDC DC) { return DC ? DC->State.TextColor : CLR_INVALID; }
COLORREF SetBkColor(HDC DC, COLORREF Color) {
  if (!DC) return CLR_INVALID;
  return std::exchange(DC->State.BkColor, Color & 0xFFFFFF);
}
COLORREF GetBkColor(HDC DC) { return DC ? DC->State.BkColor : CLR_INVALID; }
int SetBkMode(HDC DC, int Mode) {
  if (!DC || (Mode != TRANSPARENT && Mode != OPAQUE)) return 0;
  return std::exchange(DC->State.BkMode, Mode);
}
int GetBkMode(HDC DC) { return DC ? DC->State.BkMode : 0; }
UINT SetTextAlign(HDC DC, UINT Align) {
  if (!DC) return 0xFFFFFFFFu;
  return std::exchange(DC->State.TextAlign, Align);
}
UINT GetTextAlign(HDC DC) { return DC ? DC->State.TextAlign : 0xFFFFFFFFu; }
COLORREF SetDCBrushColor(HDC DC, COLORREF Color) {
  if (!DC) return CLR_INVALID;
  return std::exchange(DC->State.DCBrushColor, Color & 0xFFFFFF);
}
COLORREF SetDCPenColor(HDC DC, COLORREF Color) {
  if (!DC) return CLR_INVALID;
  return std::exchange(DC->State.DCPenColor, Color & 0xFFFFFF);
}

static BOOL SetPoint(TPoint& Slot, int X, int Y, TPoint* Old) {
  if (Old) *Old = Slot;
  Slot = TPoint{X, Y};
  return 1;
}
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old) { return DC ? SetPoint(DC->State.BrushOrg, X, Y, Old) : 0; }
BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old) { return DC ? SetPoint(DC->State.Viewport, X, Y, Old) : 0; }
BOOL GetViewportOrgEx(HDC DC, TPoint* Origin) {
  if (!DC || !Origin) return 0;
  *Origin = DC->State.Viewport;
  return 1;
}
BOOL OffsetViewportOrgEx(HDC DC, int DX, int DY, TPoint* Old) {
  if (!DC) return 0;
  const TPoint V = DC->State.Viewport;
  return SetPoint(DC->State.Viewport, V.X + DX, V.Y + DY, Old);
}

// ---------------------------------------------------------------- clipping

static int RegionKind(const QRegion& R) {
  // Turns a Qt region into the answer that the clipping calls return, by its number of rectangles.
  return R.isEmpty() ? NULLREGION : R.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The area drawing can reach, in device pixels: the clip cut to the surface, or the whole surface
// when there is no clip.
static QRegion CurrentClip(HDC DC) { return EffectiveClip(DC, SurfaceBounds(DC)); }

UINT GetBoundsRect(HDC DC, TRect* Rect, UINT Flags) {
  if (!DC || !Rect) return 0;
  // B is a copy, so the reset on the next line does not lose the answer. A recording context keeps
  // no record of written areas and reports its full size.
  const QRect B = DC->Recording() ? SurfaceBounds(DC) : DC->Drawn;
  if (Flags & DCB_RESET) DC->ResetDrawn();
  *Rect = B.isEmpty() ? TRect{} : ToTRect(B.translated(-DC->State.Viewport.X, -DC->State.Viewport.Y));
  return B.isEmpty() ? DCB_RESET : DCB_SET;
}

UINT GetDrawnRects(HDC DC, std::vector<TRect>& Rects, UINT Flags) {
  // Emptied even when the call fails, so a caller never sees rectangles left from an earlier one.
  Rects.clear();
  if (!DC) return 0;
  if (DC->Recording()) {
    const QRect B = SurfaceBounds(DC);
    if (!B.isEmpty()) Rects.push_back(ToTRect(B.translated(-DC->State.Viewport.X, -DC->State.Viewport.Y)));
  } else {
    for (const QRect& P : DC->DrawnParts)
      Rects.push_back(ToTRect(P.translated(-DC->State.Viewport.X, -DC->State.Viewport.Y)));
  }
  // The reset comes after the loop, since it clears the list the loop reads.
  if (Flags & DCB_RESET) DC->ResetDrawn();
  return Rects.empty() ? DCB_RESET : DCB_SET;
}

int GetClipBox(HDC DC, TRect* Rect) {
  if (!DC || !Rect) return ERROR;
  const QRegion R = CurrentClip(DC);
  QRect B = R.boundingRect();
  // The clip is kept in device coordinates; subtracting the viewport origin gives the caller its
  // own coordinates back.
  B.translate(-DC->State.Viewport.X, -DC->State.Viewport.Y);
  *Rect = R.isEmpty() ? TRect{} : ToTRect(B);
  return RegionKind(R);
}

int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  if (!DC) return ERROR;
  const QRect R = DeviceRect(DC, Left, Top, Right, Bottom);
  // A clip of at most one rectangle is cut as a rectangle: one region made,
  // not the whole surface's first (a line's changed part is drawn so).
  QRect One;
  // The result is stored in device coordinates, so moving the viewport later does not move the
  // clip. An empty intersection is stored as well, and with HasClip set it blocks all drawing.
  DC->State.Clip = ClipAsRect(DC, SurfaceBounds(DC), R, One) ? QRegion(One) : CurrentClip(DC).intersected(R);
  DC->State.HasClip = true;
  return RegionKind(DC->State.Clip);
}

int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom) {
  if (!DC) return ERROR;
  // With no clip set, the rectangle is cut out of the whole surface, so the result is tied to the
  // surface's size at this moment.
  DC->State.Clip = CurrentClip(DC).subtracted(DeviceRect(DC, Left, Top, Right, Bottom));
  DC->State.HasClip = true;
  return RegionKind(DC->State.Clip);
}

// An unchanging snapshot of the clip, shared by pointer. HasClip is kept beside the region so that
// restoring can bring back "no clip" as well as an empty one.
struct TyClipRegion {
  bool HasClip = false;
  QRegion Clip;
};

// Lighter than SaveDC: it takes no level and holds no drawing objects, so colours, pen and origin
// set in between survive RestoreClip.
TyClipState SaveClip(HDC DC) {
  if (!DC) return nullptr;
  return std::make_shared<const TyClipRegion>(TyClipRegion{DC->State.HasClip, DC->State.Clip});
}

void RestoreClip(HDC DC, const TyClipState& Clip) {
  if (!DC || !Clip) return;
  DC->State.HasClip = Clip->HasClip;
  DC->State.Clip = Clip->Clip;
}

int SelectClipRect(HDC DC, const TRect* Rect) {
  if (!DC) return ERROR;
  // No rectangle means no clip, and the whole surface is open again.
  if (!Rect) {
    DC->State.HasClip = false;
    DC->State.Clip = QRegion();
    return SIMPLEREGION;
  }
  // The rectangle is in device coordinates, as a region would be.
  DC->State.Clip = QRegion(QRect(Rect->Left, Rect->Top, Rect->Right - Rect->Left, Rect->Bottom - Rect->Top));
  DC->State.HasClip = true;
  // The clip is stored as given, but the answer counts only what lies on the surface: a rectangle
  // wholly outside it gives NULLREGION.
  return RegionKind(CurrentClip(DC));
}

BOOL PtVisible(HDC DC, int X, int Y) { return DC && CurrentClip(DC).contains(ToDevice(DC, X, Y)); }

BOOL RectVisible(HDC DC, const TRect* Rect) {
  // A partial overlap is enough for the answer to be true.
  return DC && Rect && CurrentClip(DC).intersects(DeviceRect(DC, Rect->Left, Rect->Top, Rect->Right, Rect->Bottom));
}

// ---------------------------------------------------------------- lines

// On and off lengths of the cosmetic dash patterns.
static const std::vector<int>& DashPattern(int Style) {
  // Entries at even places are drawn and those at odd places are gaps. Each pattern has an even
  // number of entries, so it ends with a gap and repeats cleanly. An empty list stands for an
  // unbroken line.
  static const std::vector<int> Dash{18, 6}, Dot{3, 3}, DashDot{9, 6, 3, 6}, DashDotDot{9, 3, 3, 3, 3, 3}, Solid;
  switch (Style) {
    case PS_DASH:
      return Dash;
    case PS_DOT:
      return Dot;
    case PS_DASHDOT:
      return DashDot;
    case PS_DASHDOTDOT:
      return DashDotDot;
  }
  return Solid;
}

static void PenPixel(HDC DC, int X, int Y, int Width, COLORREF C) {
  if (Width <= 1) return PutDevicePixel(DC, X, Y, C);
  // A wide pen is a square stamp centred on the line.
  const int H = (Width - 1) / 2;
  // The stamp starts (Width - 1) / 2 pixels before the point: width 3 covers X - 1 to X + 1, and
  // width 4 covers X - 1 to X + 2, the extra pixel falling to the right and below.
  for (int DY = 0; DY < Width; ++DY)
    for (int DX = 0; DX < Width; ++DX) PutDevicePixel(DC, X - H + DX, Y - H + DY, C);
}

// Device line from A to B without B, Bresenham; the dash pattern starts at A.
static void DeviceLine(HDC DC, QPoint A, QPoint B, const TyGdiPen* Pen) {
  if (!Pen || Pen->Style == PS_NULL) return;
  const COLORREF Colour = PenColor(DC, Pen);
  const std::vector<int>& Pattern = DashPattern(Pen->Style);
  int Period = 0;
  for (int L : Pattern) Period += L;
  const bool Opaque = DC->State.BkMode == OPAQUE;
  // A line whose ends are equal must draw nothing, so it is kept out of the span code; the loop
  // below ends at once for it.
  if (Period == 0 && Pen->Width <= 1 && (A.x() == B.x() || A.y() == B.y()) && A != B) {
    // A solid thin straight line is a one-pixel span: written in one pass
    // (B excluded, as the stepping below does).
    const QRect Span = A.x() == B.x() ? QRect(A.x(), std::min(A.y(), B.y() + 1), 1, std::abs(B.y() - A.y()))
                                      : QRect(std::min(A.x(), B.x() + 1), A.y(), std::abs(B.x() - A.x()), 1);
    // The + 1 in the span drops B when the line runs backwards: from x = 10 to x = 4 it starts at
    // 5 and is 6 wide, covering 5 to 10. SurfaceToWrite lets a kept text painter go on through
    // such lines.
    QImage* S = DC->SurfaceToWrite(Span);
    if (!S) return;
    QRect In = Span.intersected(S->rect());
    const QRgb Rgb = ToRgb(Colour);
    // A clip of one rectangle (the usual case) cuts the span once; any
    // other clip is asked pixel by pixel.
    const bool Simple = !DC->State.HasClip || DC->State.Clip.rectCount() <= 1;
    if (Simple && DC->State.HasClip) In = In.intersected(DC->State.Clip.boundingRect());
    if (In.isEmpty()) return;
    uchar* Bits = S->bits();
    const qsizetype Stride = S->bytesPerLine();
    for (int Y = In.top(); Y <= In.bottom(); ++Y) {
      QRgb* Row = reinterpret_cast<QRgb*>(Bits + Y * Stride);
      for (int X = In.left(); X <= In.right(); ++X)
        if (Simple || DC->State.Clip.contains(QPoint(X, Y))) Row[X] = Rgb;
    }
    return;
  }
  int X = A.x(), Y = A.y();
  // DY is kept negative so that the one error term can be compared with both distances below.
  const int DX = std::abs(B.x() - X), DY = -std::abs(B.y() - Y);
  const int SX = X < B.x() ? 1 : -1, SY = Y < B.y() ? 1 : -1;
  int Err = DX + DY;
  for (int Step = 0; X != B.x() || Y != B.y(); ++Step) {
    bool On = true;
    if (Period) {
      // Walks through the pattern to find the entry this step falls in. For PS_DASHDOT, step 16
      // loses 9 and then 6, leaving 1 in entry 2, which is even and so drawn.
      int P = Step % Period, I = 0;
      while (P >= Pattern[I]) P -= Pattern[I++];
      On = (I % 2) == 0;
    }
    if (On) PenPixel(DC, X, Y, Pen->Width, Colour);
    else if (Opaque) PutDevicePixel(DC, X, Y, DC->State.BkColor);
    // Both tests use this one value, taken before Err changes, and both may pass for a diagonal
    // step. From (0, 0) to (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
    const int E2 = 2 * Err;
    if (E2 >= DY) Err += DY, X += SX;
    if (E2 <= DX) Err += DX, Y += SY;
  }
}

BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old) { return DC ? SetPoint(DC->State.Current, X, Y, Old) : 0; }

BOOL LineTo(HDC DC, int X, int Y) {
  if (!DC) return 0;
  const TPoint From = DC->State.Current;
  // The position moves on even when nothing is drawn or the line is only recorded, so calls in a
  // row continue from each other. It is kept in the caller's coordinates and converted at drawing
  // time.
  DC->State.Current = TPoint{X, Y};
  if (DC->Recording()) {
    TyRecord R;
    R.Kind = TyRecordKind::Line;
    R.From = From, R.To = TPoint{X, Y};
    R.Color = PenColor(DC, DC->State.Pen), R.Style = DC->State.Pen->Style, R.Width = DC->State.Pen->Width;
    Record(DC, std::move(R));
    return 1;
  }
  DeviceLine(DC, ToDevice(DC, From.X, From.Y), ToDevice(DC, X, Y), DC->State.Pen);
  return 1;
}

BOOL Polyline(HDC DC, const TPoint* Points, int Count) {
  if (!DC || !Points || Count < 2) return 0;
  // LineTo moves the current position, which a polyline must leave alone, so it is put back at the
  // end.
  const TPoint Saved = DC->State.Current;
  MoveToEx(DC, Points[0].X, Points[0].Y, nullptr);
  // Each segment leaves out its end, which the next one draws as its start; the very last point
  // stays unpainted. A dash pattern starts anew at each point, and a recording gets one line per
  // segment.
  for (int I = 1; I < Count; ++I) LineTo(DC, Points[I].X, Points[I].Y);
  DC->State.Current = Saved;
  return 1;
}

// ---------------------------------------------------------------- areas

BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom) {
  if (!DC) return 0;
  const QRect R = DeviceRect(DC, Left, Top, Right, Bottom);
  const TyGdiPen* Pen = DC->State.Pen;
  if (DC->Recording()) {
    TyRecord Rec;
    Rec.Kind = TyRecordKind::Rectangle;
    Rec.Rect = TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
    Rec.Color = PenColor(DC, Pen), Rec.Style = Pen->Style;
    // Style is taken by the pen here, so the Hatch field carries the brush's style, whereas
    // RecordRect puts the hatch number there.
    Rec.BkColor = BrushColor(DC, DC->State.Brush), Rec.Hatch = DC->State.Brush->Style;
    Record(DC, std::move(Rec));
    return 1;
  }
  const bool Opaque = DC->State.BkMode == OPAQUE;
  if (Pen->Style == PS_NULL) {
    // Without an outline the area is one pixel smaller to the right and below: a 10 x 10 rectangle
    // fills 9 x 9 pixels.
    FillDeviceRect(DC, R.adjusted(0, 0, -1, -1), DC->State.Brush, Opaque);
    return 1;
  }
  FillDeviceRect(DC, R.adjusted(1, 1, -1, -1), DC->State.Brush, Opaque);
  // With no interior left, solid outlines are filled as one block. At 1 x 1 all four sides would
  // have equal ends and so draw nothing.
  if (R.width() <= 2 || R.height() <= 2) {
    if (Pen->Style == PS_SOLID || Pen->Style == PS_INSIDEFRAME) {
      TyGdiBrush PenBrush;
      PenBrush.Color = PenColor(DC, Pen);
      FillDeviceRect(DC, R, &PenBrush, false);
      return 1;
    }
  }
  // These are the last column and row inside the rectangle, as the lines run through pixels and
  // not along edges.
  const int L = R.left(), T = R.top(), RR = R.left() + R.width() - 1, B = R.top() + R.height() - 1;
  // The sides go round in one direction, each ending where the next begins. As a line leaves out
  // its end, every corner is drawn once.
  DeviceLine(DC, QPoint(L, T), QPoint(RR, T), Pen);
  DeviceLine(DC, QPoint(RR, T), QPoint(RR, B), Pen);
  DeviceLine(DC, QPoint(RR, B), QPoint(L, B), Pen);
  DeviceLine(DC, QPoint(L, B), QPoint(L, T), Pen);
  return 1;
}

// Logs the rectangle just as the caller gave it, before any conversion or clipping. Without a
// brush the colour and style fields keep their defaults.
static void RecordRect(HDC DC, TyRecordKind Kind, const TRect& R, const TyGdiBrush* Brush, DWORD Rop = 0) {
  TyRecord Rec;
  Rec.Kind = Kind;
  Rec.Rect = R;
  if (Brush) Rec.Color = BrushColor(DC, Brush), Rec.Style = Brush->Style, Rec.Hatch = Brush->Hatch;
  Rec.Rop = Rop;
  Record(DC, std::move(Rec));
}

int FillRect(HDC DC, const TRect* Rect, HBRUSH Brush) {
  if (!DC || !Rect || !Brush || Brush->Kind != TyGdiKind::Brush) return 0;
  auto* B = static_cast<TyGdiBrush*>(Brush);
  if (DC->Recording()) {
    RecordRect(DC, TyRecordKind::FillRect, *Rect, B);
    return 1;
  }
  // An empty or reversed rectangle succeeds without drawing. A recording has already logged it by
  // now, so the log shows such calls too.
  if (Rect->Right <= Rect->Left || Rect->Bottom <= Rect->Top) return 1;
  const QPoint A = ToDevice(DC, Rect->Left, Rect->Top);
  // Hatch backgrounds always take the background colour here.
  FillDeviceRect(DC, QRect(A.x(), A.y(), Rect->Right - Rect->Left, Rect->Bottom - Rect->Top), B, true);
  return 1;
}

int FrameRect(HDC DC, const TRect* Rect, HBRUSH Brush) {
  if (!DC || !Rect || !Brush || Brush->Kind != TyGdiKind::Brush) return 0;
  const TRect R = *Rect;
  if (R.Right <= R.Left || R.Bottom <= R.Top) return 1;
  const TRect Sides[4] = {{R.Left, R.Top, R.Right, R.Top + 1},
                          {R.Left, R.Bottom - 1, R.Right, R.Bottom},
                          {R.Left, R.Top, R.Left + 1, R.Bottom},
                          {R.Right - 1, R.Top, R.Right, R.Bottom}};
  // Going through FillRect gives clipping and hatches for free; a recording shows a frame as four
  // separate fills. The sides overlap at the corners, which does no harm to a plain store.
  for (const TRect& S : Sides) FillRect(DC, &S, Brush);
  return 1;
}

// Applies the ternary raster operation Code to pattern, source and
// destination, bit by bit.
static inline uint32_t Rop3(uint8_t Code, uint32_t P, uint32_t S, uint32_t D) {
  uint32_t Result = 0;
  for (int I = 0; I < 8; ++I)
    if ((Code >> I) & 1) Result |= ((I & 4) ? P : ~P) & ((I & 2) ? S : ~S) & ((I & 1) ? D : ~D);
  return Result & 0xFFFFFF;
}

// Compares the table's entries for source bit 1 with those for 0; a difference means the source
// matters. 0xCC gives 0x33 against 0, 0x55 gives 0x11 on both sides.
static bool RopUsesSource(uint8_t Code) { return ((Code >> 2) & 0x33) != (Code & 0x33); }
// The same test on the upper and lower half of the table: 0xF0 gives 0xF against 0 and needs the
// pattern, 0xCC gives 0xC twice and does not.
static bool RopUsesPattern(uint8_t Code) { return ((Code >> 4) & 0x0F) != (Code & 0x0F); }

// Runs Code over the device rectangle R; Source (may be nil) is read at
// R's pixel + SourceDelta, and only where it has pixels.
static void BlitDevice(HDC DC, QRect R, uint8_t Code, const QImage* Source, QPoint SourceDelta) {
  // Moves the source's bounds into destination coordinates: a source 100 wide with a delta of -20
  // can serve columns 20 to 119. This keeps the unchecked row reads below inside the image.
  if (Source) R = R.intersected(Source->rect().translated(-SourceDelta));
  QImage* S = DC->SurfaceToRead();
  if (!S || R.isEmpty()) return;
  const TyGdiBrush* Brush = DC->State.Brush;
  // With a null brush the pattern counts as all zero bits, and the operation still runs.
  const bool UsesPattern = RopUsesPattern(Code) && Brush && Brush->Style != BS_NULL;
  const QRegion Clip = EffectiveClip(DC, S->rect()).intersected(R);
  DC->SurfaceToDraw(Clip.boundingRect());
  for (const QRect& C : Clip) {
    for (int Y = C.top(); Y <= C.bottom(); ++Y) {
      QRgb* Row = reinterpret_cast<QRgb*>(S->scanLine(Y));
      const QRgb* SourceRow =
          Source ? reinterpret_cast<const QRgb*>(Source->constScanLine(Y + SourceDelta.y())) + SourceDelta.x()
                 : nullptr;
      for (int X = C.left(); X <= C.right(); ++X) {
        const uint32_t SourcePixel = SourceRow ? SourceRow[X] & 0xFFFFFF : 0;
        uint32_t Pattern = 0;
        if (UsesPattern) {
          COLORREF PC;
          // The return value is not needed: gaps in a hatch take the background colour, which PC
          // then holds.
          PatternAt(DC, Brush, X, Y, PC);
          Pattern = ToRgb(PC) & 0xFFFFFF;
        }
        // Reads the destination while writing it, so a source on this same surface has to be
        // copied by the caller first. The top byte is set because Rop3 returns colour bits only.
        Row[X] = 0xFF000000u | Rop3(Code, Pattern, SourcePixel, Row[X] & 0xFFFFFF);
      }
    }
  }
}

// The plain source copy (SRCCOPY) of Source's pixels at R's pixel +
// SourceDelta into R, a row at a time; the result is opaque, as every
// raster operation's is. A move inside one surface reads each row before
// it is overwritten.
static void CopyDevice(HDC DC, QRect R, const QImage* Source, QPoint SourceDelta) {
  R = R.intersected(Source->rect().translated(-SourceDelta));
  QImage* S = DC->SurfaceForText();
  if (!S || R.isEmpty()) return;
  // A clip of at most one rectangle (a caret's bar saved and put back, most
  // copies of a paint) cuts to one rectangle without building regions.
  QRegion Clip;
  QRect One;
  const bool Single = ClipAsRect(DC, S->rect(), R, One);
  if (Single) {
    if (One.isEmpty()) return;
  } else {
    Clip = EffectiveClip(DC, S->rect()).intersected(R);
    One = Clip.boundingRect();
  }
  // Plain stores of pixels: a kept text painter stays (a caret's bar put
  // back and saved again after every typed character would end it).
  S = DC->SurfaceToWrite(One);
  std::optional<QImage> Copy;
  // With a single rectangle Clip stays empty, so this applies to several pieces only; one piece is
  // handled by the row order below.
  if (Source == S && Clip.rectCount() > 1) {
    // Several destination pieces may overlap each other's source: copy it.
    const QRect From = Clip.boundingRect().translated(SourceDelta);
    Copy = Source->copy(From);
    Source = &*Copy;
    // The copy starts at (0, 0), so the delta is shifted by the corner it was cut from and still
    // leads to the same pixels.
    SourceDelta -= From.topLeft();
  }
  const bool InPlace = Source == S;
  // Every writer of an RGB32 surface keeps its alpha byte at 0xFF: its rows
  // copy as they are, with no pass over the pixels.
  const bool SourceOpaque = Source->format() == QImage::Format_RGB32;
  // The bytes a row starts at, and from row to row, on both sides.
  const qsizetype ToStride = S->bytesPerLine(), FromStride = Source->bytesPerLine();
  // bits() may give a shared image its own memory, so it is called before the source pointer is
  // taken; for a move inside one surface both then point at the same rows.
  uchar* const ToBits = S->bits();
  const uchar* const FromBits = Source->constBits();
  auto CopyRect = [&](const QRect& C) {
    const int Width = C.width();
    const size_t Bytes = static_cast<size_t>(Width) * sizeof(QRgb);
    // Rows go from the bottom when the source lies above: with a delta of -1, row 5 reads row 4,
    // which must not have been overwritten yet. For a sideways move memmove takes care of the
    // overlap within a row.
    const bool Upwards = InPlace && SourceDelta.y() < 0;
    for (int I = 0; I < C.height(); ++I) {
      const int Y = Upwards ? C.bottom() - I : C.top() + I;
      QRgb* To = reinterpret_cast<QRgb*>(ToBits + Y * ToStride) + C.left();
      const QRgb* From =
          reinterpret_cast<const QRgb*>(FromBits + (Y + SourceDelta.y()) * FromStride) + C.left() + SourceDelta.x();
      if (InPlace) std::memmove(To, From, Bytes);
      else if (SourceOpaque) std::memcpy(To, From, Bytes);
      if (SourceOpaque) continue;
      // The row has already been moved, so only its alpha bytes remain to be set; reading From
      // again could meet pixels that the move has overwritten.
      if (InPlace) {
        for (int X = 0; X < Width; ++X) To[X] |= 0xFF000000u;
      } else {
        for (int X = 0; X < Width; ++X) To[X] = From[X] | 0xFF000000u;
      }
    }
  };
  if (Single) CopyRect(One);
  else
    for (const QRect& C : Clip) CopyRect(C);
}

static QRect BlitRect(HDC DC, int X, int Y, int W, int H) {
  // A negative size extends to the other side of the point: X = 10 with a width of -4 covers
  // columns 6 to 9. The picture itself is not mirrored.
  if (W < 0) X += W, W = -W;
  if (H < 0) Y += H, H = -H;
  const QPoint A = ToDevice(DC, X, Y);
  return QRect(A.x(), A.y(), W, H);
}

BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
  if (!DC) return 0;
  // The operation's truth table sits in bits 16 to 23 of the code: PATCOPY, 0x00F00021, gives
  // 0xF0.
  const uint8_t Code = (Rop >> 16) & 0xFF;
  // There is no source here, so an operation that depends on one is refused, even when recording.
  if (RopUsesSource(Code)) return 0;
  if (DC->Recording()) {
    RecordRect(DC, TyRecordKind::PatBlt, TRect{X, Y, X + Width, Y + Height}, DC->State.Brush, Rop);
    return 1;
  }
  BlitDevice(DC, BlitRect(DC, X, Y, Width, Height), Code, nullptr, QPoint());
  return 1;
}

BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY, DWORD Rop) {
  if (!Dest) return 0;
  const uint8_t Code = (Rop >> 16) & 0xFF;
  const bool UsesSource = RopUsesSource(Code);
  if (UsesSource && !Source) return 0;
  if (Dest->Recording()) {
    TyRecord R;
    R.Kind = TyRecordKind::BitBlt;
    R.Rect = TRect{X, Y, X + Width, Y + Height};
    R.From = TPoint{SourceX, SourceY};
    R.Rop = Rop;
    Record(Dest, std::move(R));
    return 1;
  }
  const QRect R = BlitRect(Dest, X, Y, Width, Height);
  // Operations such as a plain black or white fill ignore the source, which may then be null.
  if (!UsesSource) {
    BlitDevice(Dest, R, Code, nullptr, QPoint());
    return 1;
  }
  const QPoint SourceDevice = ToDevice(Source, SourceX, SourceY);
  if (Code == (SRCCOPY >> 16)) {
    // A copy only reads the source's pixels, which a kept text painter has
    // written through already: it stays (glyphs still held are drawn).
    Source->FlushTextBatch();
    const QImage* SourceImage = Source->SurfaceForText();
    if (!SourceImage) return 0;
    // The delta is source minus destination: copying from (0, 4) to (10, 10) gives (-10, -6),
    // which is added to a destination pixel to find its source.
    CopyDevice(Dest, R, SourceImage, SourceDevice - R.topLeft());
    return 1;
  }
  const QImage* SourceImage = Source->SurfaceToRead();
  if (!SourceImage) return 0;
  // Copy first when both sides share one surface, so overlapping moves work.
  QImage Copy;
  // SurfaceToRead on the destination also puts out its held text before the comparison. Copy is
  // declared outside the statement because SourceImage points at it until the blit is done.
  if (SourceImage == Dest->SurfaceToRead()) SourceImage = &(Copy = SourceImage->copy());
  BlitDevice(Dest, R, Code, SourceImage, SourceDevice - R.topLeft());
  return 1;
}

BOOL InvertRect(HDC DC, const TRect* Rect) {
  if (!DC || !Rect) return 0;
  if (DC->Recording()) {
    RecordRect(DC, TyRecordKind::InvertRect, *Rect, nullptr);
    return 1;
  }
  // 0x55 is the table for "not destination", so inverting the same rectangle twice restores it.
  BlitDevice(DC, BlitRect(DC, Rect->Left, Rect->Top, Rect->Right - Rect->Left, Rect->Bottom - Rect->Top), 0x55, nullptr,
             QPoint());
  return 1;
}

BOOL DrawFocusRect(HDC DC, const TRect* Rect) {
  if (!DC || !Rect) return 0;
  if (DC->Recording()) {
    RecordRect(DC, TyRecordKind::FocusRect, *Rect, nullptr);
    return 1;
  }
  if (Rect->Right <= Rect->Left || Rect->Bottom <= Rect->Top) return 1;
  const QPoint A = ToDevice(DC, Rect->Left, Rect->Top);
  QImage* S = DC->SurfaceToDraw(QRect(A.x(), A.y(), Rect->Right - Rect->Left, Rect->Bottom - Rect->Top));
  if (!S) return 1;
  const int L = A.x(), T = A.y(), R = L + Rect->Right - Rect->Left - 1, B = T + Rect->Bottom - Rect->Top - 1;
  const QRegion Clip = EffectiveClip(DC, S->rect());
  auto Invert = [&](int X, int Y) {
    // Every second pixel is inverted, chosen by its device position, so drawing the same rectangle
    // again removes it. The mask leaves the alpha byte alone.
    if (((X + Y) & 1) == 0 && Clip.contains(QPoint(X, Y))) reinterpret_cast<QRgb*>(S->scanLine(Y))[X] ^= 0xFFFFFF;
  };
  for (int X = L; X <= R; ++X) {
    Invert(X, T);
    // In a rectangle one pixel high both sides are the same row, and a second inversion would undo
    // the first. The test on L and R below does the same for columns.
    if (B != T) Invert(X, B);
  }
  // The corner pixels belong to the rows done above, so the columns leave them out for the same
  // reason.
  for (int Y = T + 1; Y < B; ++Y) {
    Invert(L, Y);
    if (R != L) Invert(R, Y);
  }
  return 1;
}

COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color) {
  if (!DC) return CLR_INVALID;
  if (DC->Recording()) {
    TyRecord R;
    R.Kind = TyRecordKind::Pixel;
    R.From = TPoint{X, Y}, R.Color = Color & 0xFFFFFF;
    Record(DC, std::move(R));
    return Color & 0xFFFFFF;
  }
  const QPoint P = ToDevice(DC, X, Y);
  // A pixel outside the clip or the surface gives CLR_INVALID, which lets the caller tell it from
  // one that was set.
  if (!CurrentClip(DC).contains(P)) return CLR_INVALID;
  PutDevicePixel(DC, P.x(), P.y(), Color & 0xFFFFFF);
  return Color & 0xFFFFFF;
}

COLORREF GetPixel(HDC DC, int X, int Y) {
  if (!DC || DC->Recording()) return CLR_INVALID;
  // Held text is drawn first, so the colour read is the one the caller expects to see there.
  QImage* S = DC->SurfaceToRead();
  const QPoint P = ToDevice(DC, X, Y);
  // The clip is cut to the surface, so this test also keeps the row and column below in range.
  if (!S || !CurrentClip(DC).contains(P)) return CLR_INVALID;
  return FromRgb(reinterpret_cast<const QRgb*>(S->constScanLine(P.y()))[P.x()]);
}

BOOL GradientFill(HDC DC, const TTriVertex* Vertices, int VertexCount, const TGradientRect* Rects, int RectCount,
                  DWORD Mode) {
  // Only the two rectangle modes are handled; triangle meshes have a higher mode number and are
  // refused.
  if (!DC || !Vertices || !Rects || Mode > GRADIENT_FILL_RECT_V) return 0;
  for (int I = 0; I < RectCount; ++I) {
    // Indices are checked as each rectangle comes up, so a bad one ends the call with 0 after the
    // earlier rectangles have been drawn.
    if (Rects[I].UpperLeft >= static_cast<uint32_t>(VertexCount) ||
        Rects[I].LowerRight >= static_cast<uint32_t>(VertexCount))
      return 0;
    TTriVertex A = Vertices[Rects[I].UpperLeft], B = Vertices[Rects[I].LowerRight];
    const bool Horizontal = Mode == GRADIENT_FILL_RECT_H;
    // Vertices may come in either order: the colours follow their places.
    if ((Horizontal ? A.x > B.x : A.y > B.y)) std::swap(A, B);
    // The swap orders the vertices along the gradient only; across it they may still be reversed,
    // so the edges are taken by minimum and maximum.
    const int L = std::min(A.x, B.x), T = std::min(A.y, B.y), R = std::max(A.x, B.x), Bo = std::max(A.y, B.y);
    if (DC->Recording()) {
      TyRecord Rec;
      Rec.Kind = TyRecordKind::Gradient;
      Rec.Rect = TRect{L, T, R, Bo};
      // Vertex colours have 16 bits a channel, and the upper byte is the usual 8-bit value.
      Rec.Color = RGB(A.Red >> 8, A.Green >> 8, A.Blue >> 8);
      Rec.BkColor = RGB(B.Red >> 8, B.Green >> 8, B.Blue >> 8);
      Rec.Style = static_cast<Integer>(Mode);
      Record(DC, std::move(Rec));
      continue;
    }
    const int Span = Horizontal ? R - L : Bo - T;
    // The area is painted as one-pixel bands. An empty rectangle has a span of 0 and skips the
    // loop, so Mix never divides by zero.
    for (int K = 0; K < Span; ++K) {
      // Blends in 16 bits and cuts to 8 at the end: from 0 to 0xFF00 at band 50 of 100 gives
      // 32640, and shifted 127. The last band is one step short of the end colour.
      auto Mix = [&](int C0, int C1) { return (C0 + (C1 - C0) * K / Span) >> 8; };
      TyGdiBrush Band;
      Band.Color = RGB(Mix(A.Red, B.Red), Mix(A.Green, B.Green), Mix(A.Blue, B.Blue));
      const QPoint P = ToDevice(DC, Horizontal ? L + K : L, Horizontal ? T : T + K);
      FillDeviceRect(DC, QRect(P.x(), P.y(), Horizontal ? 1 : R - L, Horizontal ? Bo - T : 1), &Band, false);
    }
  }
  return 1;
}

bool IsRecordingDC(TyDC* DC) { return DC && DC->Recording(); }

HBITMAP CreateAlphaBitmap(int Width, int Height, const uint32_t* Pixels) {
  // Unlike CreateCompatibleBitmap, a zero size is refused, as there would be no pixels to take.
  if (Width <= 0 || Height <= 0 || !Pixels || static_cast<int64_t>(Width) * Height > (int64_t(1) << 28)) return nullptr;
  auto* B = new TyGdiBitmap;
  // Pixels have to come with their colours already multiplied by alpha, in rows from the top
  // without gaps. They are copied, so the caller keeps its buffer.
  B->Image = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
  for (int Y = 0; Y < Height; ++Y)
    std::copy(Pixels + static_cast<size_t>(Y) * Width, Pixels + static_cast<size_t>(Y + 1) * Width,
              reinterpret_cast<QRgb*>(B->Image.scanLine(Y)));
  return B;
}

BOOL AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY, int SourceWidth,
                int SourceHeight, TBlendFunction Blend) {
  // Both sizes have to agree: the picture is blended pixel for pixel and never stretched.
  if (!Dest || !Source || Width < 0 || Height < 0 || SourceWidth != Width || SourceHeight != Height) return 0;
  if (Dest->Recording()) {
    TyRecord R;
    R.Kind = TyRecordKind::AlphaBlend;
    R.Rect = TRect{X, Y, X + Width, Y + Height};
    R.From = TPoint{SourceX, SourceY};
    // The record has no field for opacity, so Width carries the constant alpha.
    R.Width = Blend.SourceConstantAlpha;
    Record(Dest, std::move(R));
    return 1;
  }
  const QPoint A = ToDevice(Dest, X, Y), SA = ToDevice(Source, SourceX, SourceY);
  QImage* D = Dest->SurfaceToDraw(QRect(A.x(), A.y(), Width, Height));
  const QImage* S = Source->SurfaceToRead();
  if (!D || !S) return 0;
  // The source's own alpha counts only when the caller asks for it and the image has such a
  // channel; otherwise the constant alone sets the opacity.
  const bool PerPixel = (Blend.AlphaFormat & AC_SRC_ALPHA) && S->hasAlphaChannel();
  const uint32_t Constant = Blend.SourceConstantAlpha;
  for (const QRect& C : EffectiveClip(Dest, D->rect()).intersected(QRect(A.x(), A.y(), Width, Height))) {
    for (int DY = C.top(); DY <= C.bottom(); ++DY) {
      const int SY = DY - A.y() + SA.y();
      // Pixels that fall outside the source leave the destination unchanged.
      if (SY < 0 || SY >= S->height()) continue;
      const QRgb* SRow = reinterpret_cast<const QRgb*>(S->constScanLine(SY));
      QRgb* DRow = reinterpret_cast<QRgb*>(D->scanLine(DY));
      for (int DX = C.left(); DX <= C.right(); ++DX) {
        const int SX = DX - A.x() + SA.x();
        if (SX < 0 || SX >= S->width()) continue;
        const QRgb P = SRow[SX];
        // The share of the destination that gets covered. With per-pixel alpha 128 and a constant
        // of 255 it is 128; without per-pixel alpha it is the constant.
        const uint32_t SourceAlpha = PerPixel ? qAlpha(P) * Constant / 255 : Constant;
        auto Mix = [&](uint32_t SC, uint32_t DC) {
          // The source colour is scaled by the constant only, since its own alpha is already
          // multiplied in. Premultiplied 128 at alpha 128 over 255 gives 128 + 127 = 255. The
          // limit catches colours brighter than their alpha allows, which would spill into the
          // next channel.
          return std::min<uint32_t>(255, SC * Constant / 255 + DC * (255 - SourceAlpha) / 255);
        };
        const QRgb Old = DRow[DX];
        DRow[DX] = qRgb(Mix(qRed(P), qRed(Old)), Mix(qGreen(P), qGreen(Old)), Mix(qBlue(P), qBlue(Old)));
      }
    }
  }
  return 1;
}
