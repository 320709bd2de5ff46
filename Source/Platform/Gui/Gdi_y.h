// Device contexts and drawing: the graphics device interface that the
// drawing layer, the editor and the controls call, with its rules kept
// exactly (no antialiasing of shapes, right and bottom edges exclusive, a
// line omits its end point, cosmetic dash patterns, 8x8 hatch brushes at
// the brush origin, ternary raster operations, clip regions, saved states).
//
// Handles are opaque pointers; nil is the failed or absent handle. A device
// context draws on one target:
//   memory DC      CreateCompatibleDC; draws on the bitmap selected into it
//                  (a 1x1 stock bitmap until one is selected)
//   window DC      GetDC of a buffered window (GuiWindow_y.h): draws on the
//                  window's persistent surface at any time; ReleaseDC asks
//                  the window to show it
//   printer DC     CreateDCW("WINSPOOL", printer, ...): pages (Printer_y.h)
//   recording DC   CreateRecordingDC: logs every primitive (Recording_y.h)
//
// Colours are COLORREF values 0x00BBGGRR. Coordinates are logical: device
// coordinates are logical plus the viewport origin. Everything here runs on
// the main thread only.
//
// Drawing is done by the stand-in's own rasteriser on `QImage` (RGB32)
// surfaces: a memory DC draws on its selected bitmap, a window DC on the
// window's persistent surface, a printer DC on the current page image. No shape
// is antialiased; lines are Bresenham without their end point with the cosmetic
// dash patterns (dash 18/6, dot 3/3, dash-dot 9/6/3/6, dash-dot-dot
// 9/3/3/3/3/3); hatch brushes are 8×8 bit patterns at the brush origin
// (horizontal: row 0, vertical: column 0, forward diagonal: x = y, backward
// diagonal: x + y = 7, cross and diagonal cross combine them).
//
// Text only goes through `QPainter`: glyphs of a `QRawFont` (full hinting) as
// `QGlyphRun`s at the positions the caller's advances give. A realised font
// keeps a table of glyph, fallback face and rounded advance per code unit,
// shared by every font handle of the same face, height, weight, style and
// smoothing (main thread only). A memory DC keeps its text painter across
// consecutive text outputs; any other access to its surface, a new bitmap,
// `RestoreDC` or `DeleteDC` ends it. A window's client surface keeps its text
// painter in the window, from paint to paint, until a reader or writer other
// than plain fills, lines and copies touches the pixels or the picture is
// replaced. A kept painter takes its text colour from the solid pens of the
// last eight colours it drew in, made once each, and a DC keeps the clip region
// of its last text output while its clip and surface size stay, so consecutive
// runs hand the painter the region it already holds.
//
// Text batches (`BeginTextBatch`/`EndTextBatch`, the editor's whole paint of
// its lines): text outputs with the kept painter hold their glyphs, grouped by
// font, colour and smoothing, and the end of the batch draws each group as one
// glyph run. A run whose pixels meet those of a group held after its own starts
// a new group at the end, so glyphs that share pixels keep their order. On an
// opaque 32-bit picture a glyph's pixels are its exact ink (the glyph drawn
// once into a scratch picture, white on black and black on white); elsewhere
// its outline's box widened by a pixel. A plain write (fill, line, copy) that
// meets held glyphs draws them first, one elsewhere leaves them held; a read of
// the surface, a copy from it, a new bitmap, `RestoreDC` and `DeleteDC` draw
// them first. A window gets a new DC for every paint (a typed character's among
// them): the storage of the held groups (with their font objects), the held
// inks, the drawn boxes and the saved states that the last DC freed on a thread
// left, emptied, is taken by the next DC that thread makes.
//
// Glyph pictures: when held glyphs are drawn, one whose exact ink lies on
// pixels of a single colour inside a one-rectangle clip is copied from its
// picture over that colour (the painter's own result there, made at the glyph's
// second use on that ground in that pen colour, kept per thread up to 4,096
// pictures); the others go to the painter in their order.
//
// Every DC keeps a bound of the pixels drawn through it (`GetBoundsRect`):
// fills, pixels, lines, copies and glyph runs add their clipped rectangles (a
// glyph's ink box from the face's table, one pixel wider on each side); a call
// that cannot tell its pixels (text laid out by Qt) adds the whole surface. A
// plain source copy (`SRCCOPY`) is a row copy; the other raster operations run
// per pixel.
#pragma once

#include <cstdint>
#include <memory>

#include "System/Types_y.h"

struct TyGdiObject;
struct TyDC;
struct TyNativeWindow;

using HGDIOBJ = TyGdiObject*;
using HPEN = TyGdiObject*;
using HBRUSH = TyGdiObject*;
using HFONT = TyGdiObject*;
using HBITMAP = TyGdiObject*;
using HDC = TyDC*;
using HWND = TyNativeWindow*;
using COLORREF = uint32_t;
using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;

struct TSize {
  Integer cx = 0;
  Integer cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

constexpr COLORREF RGB(int R, int G, int B) {
  return static_cast<COLORREF>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF C) { return C & 0xFF; }
constexpr int GetGValue(COLORREF C) { return (C >> 8) & 0xFF; }
constexpr int GetBValue(COLORREF C) { return (C >> 16) & 0xFF; }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Pen styles (the low bits of CreatePen's style).
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6;
// Brush styles and hatch indexes.
constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5;
// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Text alignment flags.
constexpr UINT TA_LEFT = 0, TA_TOP = 0, TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8,
               TA_BASELINE = 24;
// ExtTextOutW options.
constexpr UINT ETO_OPAQUE = 2, ETO_CLIPPED = 4;
// Ternary raster operations of BitBlt and PatBlt.
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008, NOTSRCERASE = 0x001100A6, MERGEPAINT = 0x00BB0226,
                PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049, DSTINVERT = 0x00550009,
                BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Stock objects.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
              WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8, SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17, DC_BRUSH = 18,
              DC_PEN = 19;
// Clip region answers.
constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
// Device capabilities.
constexpr int TECHNOLOGY = 2, HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
              NUMCOLORS = 24, RASTERCAPS = 38, LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110,
              PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;
constexpr int DT_RASDISPLAY = 1, DT_RASPRINTER = 2;

// Fonts: weights, qualities and the logical font record. A negative height
// is the em height in pixels, a positive one the cell height (ascent +
// descent), 0 the default size.
constexpr int FW_NORMAL = 400, FW_BOLD = 700;
constexpr uint8_t DEFAULT_QUALITY = 0, DRAFT_QUALITY = 1, PROOF_QUALITY = 2, NONANTIALIASED_QUALITY = 3,
                  ANTIALIASED_QUALITY = 4, CLEARTYPE_QUALITY = 5, CLEARTYPE_NATURAL_QUALITY = 6;
constexpr uint8_t DEFAULT_CHARSET = 1;

struct TLogFont {
  Integer lfHeight = 0;
  Integer lfWidth = 0;
  Integer lfEscapement = 0;
  Integer lfOrientation = 0;
  Integer lfWeight = FW_NORMAL;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = DEFAULT_CHARSET;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = DEFAULT_QUALITY;
  uint8_t lfPitchAndFamily = 0;
  String lfFaceName;
};

// The text metrics of the font selected in a device context. The low bit of
// tmPitchAndFamily (TMPF_FIXED_PITCH) is set for a variable-pitch font.
constexpr uint8_t TMPF_FIXED_PITCH = 1, TMPF_VECTOR = 2, TMPF_TRUETYPE = 4;
struct TTextMetric {
  Integer tmHeight = 0;
  Integer tmAscent = 0;
  Integer tmDescent = 0;
  Integer tmInternalLeading = 0;
  Integer tmExternalLeading = 0;
  Integer tmAveCharWidth = 0;
  Integer tmMaxCharWidth = 0;
  Integer tmWeight = 0;
  Integer tmOverhang = 0;
  Integer tmDigitizedAspectX = 96;
  Integer tmDigitizedAspectY = 96;
  Char tmFirstChar = 0x20;
  Char tmLastChar = 0xFFFC;
  Char tmDefaultChar = 0x3F;
  Char tmBreakChar = 0x20;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = DEFAULT_CHARSET;
};

// Objects.
HPEN CreatePen(int Style, int Width, COLORREF Color);
HBRUSH CreateSolidBrush(COLORREF Color);
HBRUSH CreateHatchBrush(int Hatch, COLORREF Color);
HFONT CreateFontIndirectW(const TLogFont& LogFont);
// A 32-bit colour bitmap of the given size, white.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height);
HGDIOBJ GetStockObject(int Index);
// Answers the object selected before, nil for a nil handle. Selecting a
// bitmap works on memory DCs only.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object);
HGDIOBJ GetCurrentObject(HDC DC, int Kind);  // Kind: OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP
constexpr int OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7;
// Deletes a pen, brush, font or bitmap. An object still selected into a
// device context (or a saved state) goes when the last one releases it;
// stock objects are kept and answer false.
BOOL DeleteObject(HGDIOBJ Object);
// The logical font of a font handle.
bool GetFontLogFont(HFONT Font, TLogFont& LogFont);
// Size of a bitmap.
TSize GetBitmapSize(HBITMAP Bitmap);

// Device contexts.
HDC CreateCompatibleDC(HDC DC);
BOOL DeleteDC(HDC DC);
int GetDeviceCaps(HDC DC, int Index);
// Saves the state (selected objects, colours, modes, alignment, origins,
// clip region, current position); RestoreDC with a negative level restores
// the state that many saves back, with a positive one the state of that
// save. Answer 0 on failure.
int SaveDC(HDC DC);
BOOL RestoreDC(HDC DC, int SavedDC);

COLORREF SetTextColor(HDC DC, COLORREF Color);
COLORREF GetTextColor(HDC DC);
COLORREF SetBkColor(HDC DC, COLORREF Color);
COLORREF GetBkColor(HDC DC);
int SetBkMode(HDC DC, int Mode);
int GetBkMode(HDC DC);
UINT SetTextAlign(HDC DC, UINT Align);
UINT GetTextAlign(HDC DC);
COLORREF SetDCBrushColor(HDC DC, COLORREF Color);
COLORREF SetDCPenColor(HDC DC, COLORREF Color);
BOOL SetBrushOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL SetViewportOrgEx(HDC DC, int X, int Y, TPoint* Old);
BOOL GetViewportOrgEx(HDC DC, TPoint* Origin);
BOOL OffsetViewportOrgEx(HDC DC, int DX, int DY, TPoint* Old);

// The bound of the pixels drawn through DC since it was made or its bounds
// were last reset, in logical coordinates: DCB_SET, or DCB_RESET with an
// empty rectangle when nothing was drawn; DCB_RESET in Flags empties it.
// Every DC accumulates its bounds (no DCB_ENABLE needed); a drawing call
// that cannot tell its pixels counts its whole surface, and a recording DC
// answers its whole surface.
constexpr UINT DCB_RESET = 1, DCB_ACCUMULATE = 2, DCB_SET = DCB_RESET | DCB_ACCUMULATE;
UINT GetBoundsRect(HDC DC, TRect* Rect, UINT Flags);
// The pixels written since the bounds were last reset, as a few boxes
// (logical coordinates) whose union holds them all; DCB_RESET resets the
// bounds as GetBoundsRect does. A recording DC answers its whole surface.
UINT GetDrawnRects(HDC DC, std::vector<TRect>& Rects, UINT Flags);

// Clipping, in logical coordinates. The default clip is the whole surface.
int GetClipBox(HDC DC, TRect* Rect);
int IntersectClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
int ExcludeClipRect(HDC DC, int Left, int Top, int Right, int Bottom);
// Replaces the clip by one rectangle, or removes it for nil.
int SelectClipRect(HDC DC, const TRect* Rect);
// A copy of a DC's clip (none, or its region) that RestoreClip puts back
// as it was, whatever was clipped meanwhile.
struct TyClipRegion;
using TyClipState = std::shared_ptr<const TyClipRegion>;
TyClipState SaveClip(HDC DC);
void RestoreClip(HDC DC, const TyClipState& Clip);
BOOL PtVisible(HDC DC, int X, int Y);
BOOL RectVisible(HDC DC, const TRect* Rect);

// Shapes.
BOOL MoveToEx(HDC DC, int X, int Y, TPoint* Old);
// Draws from the current position to (X, Y) without the end point, with the
// pen's cosmetic dash pattern (gaps in the background colour when the
// background mode is OPAQUE); (X, Y) becomes the current position.
BOOL LineTo(HDC DC, int X, int Y);
BOOL Polyline(HDC DC, const TPoint* Points, int Count);
// Outline with the pen at Left…Right−1 × Top…Bottom−1, inside filled with the
// brush; with the null pen the fill covers Left…Right−2 × Top…Bottom−2.
BOOL Rectangle(HDC DC, int Left, int Top, int Right, int Bottom);
int FillRect(HDC DC, const TRect* Rect, HBRUSH Brush);
int FrameRect(HDC DC, const TRect* Rect, HBRUSH Brush);
BOOL InvertRect(HDC DC, const TRect* Rect);
// The dotted focus rectangle: every other pixel of the outline inverted, so
// drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC DC, const TRect* Rect);
COLORREF SetPixel(HDC DC, int X, int Y, COLORREF Color);
COLORREF GetPixel(HDC DC, int X, int Y);
BOOL PatBlt(HDC DC, int X, int Y, int Width, int Height, DWORD Rop);
BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY, DWORD Rop);

// Gradients: rectangles shaded between two vertices.
struct TTriVertex {
  Integer x = 0;
  Integer y = 0;
  uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;  // 16-bit channels
};
struct TGradientRect {
  uint32_t UpperLeft = 0;
  uint32_t LowerRight = 1;
};
constexpr DWORD GRADIENT_FILL_RECT_H = 0, GRADIENT_FILL_RECT_V = 1;
BOOL GradientFill(HDC DC, const TTriVertex* Vertices, int VertexCount, const TGradientRect* Rects, int RectCount,
                  DWORD Mode);

// Text. Advances are whole pixels per UTF-16 code unit from hinted glyph
// metrics; an extent is the sum of the advances. A surrogate pair is one
// glyph with its advance on the first unit and 0 on the second; a lone
// surrogate measures and draws as the missing glyph. A character the font
// lacks comes from a fallback font. ExtTextOutW with Dx places each glyph at
// the caller's positions (x + the sum of the advances before it), never
// re-shaped.
BOOL GetTextMetricsW(HDC DC, TTextMetric* Metric);
BOOL GetTextExtentPoint32W(HDC DC, const Char* Text, int Count, TSize* Size);
// Fills Advances[0…Count−1] with the advance of each code unit.
BOOL GetTextAdvances(HDC DC, const Char* Text, int Count, Integer* Advances);
BOOL GetTextFaceW(HDC DC, String& Face);
BOOL TextOutW(HDC DC, int X, int Y, const Char* Text, int Count);
BOOL ExtTextOutW(HDC DC, int X, int Y, UINT Options, const TRect* Rect, const Char* Text, int Count, const Integer* Dx);
// A text batch: between the two calls (they nest) the glyphs of text
// outputs on DC may be held back and drawn together per font and colour,
// in fewer painter calls, with the same pixels: glyphs whose pixels may
// meet keep their order, and any other use of the surface draws what is
// held first. EndTextBatch of the outermost bracket draws the rest.
void BeginTextBatch(HDC DC);
void EndTextBatch(HDC DC);
// Expands tabs to the next of the tab positions (pixels from Origin; past
// the last, or with none, every 8 average characters); answers the extent,
// height in the high word and width in the low word.
int32_t TabbedTextOutW(HDC DC, int X, int Y, const Char* Text, int Count, int TabCount, const Integer* Tabs,
                       int Origin);
DWORD GetTabbedTextExtentW(HDC DC, const Char* Text, int Count, int TabCount, const Integer* Tabs);

// Font smoothing of fonts with the default quality: on in the program, off
// in tests (default off). Antialiased quality always smooths, non-antialiased
// never.
void SetDefaultFontSmoothing(bool Smooth);
bool GetDefaultFontSmoothing();

// The face a font name resolves to: installed faces keep their name;
// missing monospaced faces ("Consolas", "Courier New", names with "Mono" …)
// become "DejaVu Sans Mono", other missing faces "DejaVu Sans".
String ResolveFontFace(StringView Name);

// The complex-script path: the run is shaped as a whole (clusters,
// combining marks, right-to-left runs, tabs every 299/4 pixels).
// LogicalWidths[i] is the width of code unit i (a cluster's width lies on
// its first unit, 0 on the others); Clusters[i] is the index of the cluster
// that unit i belongs to (equal for the units of one cluster). On the
// recording target every unit is a cluster of its own with the fixed
// model's advance.
BOOL ScriptStringExtent(HDC DC, const Char* Text, int Count, Integer* LogicalWidths, Integer* Clusters);
// Draws the shaped run with its top-left at (X, Y) in the text colour.
BOOL ScriptStringOut(HDC DC, int X, int Y, const Char* Text, int Count);

// Bitmaps with per-pixel alpha and blending them onto a device context.
// Pixels are premultiplied 0xAARRGGBB, row by row.
HBITMAP CreateAlphaBitmap(int Width, int Height, const uint32_t* Pixels);
constexpr uint8_t AC_SRC_OVER = 0, AC_SRC_ALPHA = 1;
struct TBlendFunction {
  uint8_t BlendOp = AC_SRC_OVER;
  uint8_t BlendFlags = 0;
  uint8_t SourceConstantAlpha = 255;
  uint8_t AlphaFormat = AC_SRC_ALPHA;
};
// Blends Source's rectangle onto Dest's (same size: no stretching).
BOOL AlphaBlend(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY, int SourceWidth,
                int SourceHeight, TBlendFunction Blend);
