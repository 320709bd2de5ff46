/*
 * Keeps one bitmap per SVG text and draws it onto a canvas with its alpha. Adding, replacing or
 * resizing marks images pending; they are rendered at once, or by the EndUpdate that brings the
 * bracket depth back to 0. Rendering goes through a process-wide cache of pictures under a mutex,
 * and each list makes its own bitmaps from them. The rendering settings are plain fields, so
 * existing images keep their look until they are rendered again, for example by Loaded.
 */
#include "Platform/Svg/SVGIconImageList_y.h"

#include <mutex>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <unordered_map>

#include "System/Exceptions_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 26;
constexpr Integer AssertLine2 = 37;
constexpr Integer AssertLine3 = 47;

// Owns its bitmap: the handle is deleted with the image. Pending is set while the bitmap lags
// behind the text or the size.
struct TSVGIconImageList::TyImage {
  String SVGText;
  HBITMAP Bitmap = nullptr;
  bool Pending = true;
  ~TyImage() {
    if (Bitmap) DeleteObject(Bitmap);
  }
};

static constexpr StringView Unit = u"Source\\Platform\\Svg\\SVGIconImageList_y";

namespace {

struct TyRenderSettings {
  Integer Width, Height;
  TColor ClearColor;
  bool AutoViewbox;
  uint8_t GrayscaleFactor;
};

// The pictures rendered so far, by SVG text and rendering settings: every
// list that shows a glyph at one size parses and renders it once. Bounded:
// a full cache starts again.
struct TyRenderedCache {
  std::mutex Lock;
  std::unordered_map<String, QImage> Pictures;
};

TyRenderedCache& RenderedCache() {
  static TyRenderedCache* C = new TyRenderedCache;  // never destroyed: lists may outlive static destruction
  return *C;
}

constexpr size_t RenderedCacheLimit = 4096;

QImage Render(const String& SVGText, const TyRenderSettings& S) {
  QImage Picture(S.Width, S.Height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, so it is filled before anything is drawn; a text that
  // is no SVG leaves just this fill. The colour is read with red in its lowest byte: 0x0000FF
  // fills red.
  if (S.ClearColor == NoneColorValue || S.ClearColor == NoColorValue) Picture.fill(Qt::transparent);
  else
    Picture.fill(QColor::fromRgb(ColorToRGB(S.ClearColor) & 0xFF, (ColorToRGB(S.ClearColor) >> 8) & 0xFF,
                                 (ColorToRGB(S.ClearColor) >> 16) & 0xFF));
  const QString Text = QString::fromUtf16(SVGText.data(), static_cast<qsizetype>(SVGText.size()));
  QSvgRenderer Renderer(Text.toUtf8());
  if (Renderer.isValid()) {
    Renderer.setAspectRatioMode(S.AutoViewbox ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    QPainter P(&Picture);
    Renderer.render(&P, QRectF(0, 0, S.Width, S.Height));
  }
  if (S.GrayscaleFactor != 255) {
    // Towards grey by the factor's complement.
    for (int Y = 0; Y < Picture.height(); ++Y) {
      QRgb* Row = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
      for (int X = 0; X < Picture.width(); ++X) {
        const int Grey = qGray(Row[X]), F = S.GrayscaleFactor;
        auto Mix = [&](int C) { return (C * (255 - F) + Grey * F) / 255; };
        Row[X] = qRgba(Mix(qRed(Row[X])), Mix(qGreen(Row[X])), Mix(qBlue(Row[X])), qAlpha(Row[X]));
      }
    }
  }
  return Picture;
}

QImage RenderShared(const String& SVGText, const TyRenderSettings& S) {
  // The settings follow the text as ten UTF-16 units, two per value with the low half first: a
  // width of 16 adds 0x0010, 0x0000. The tail's fixed length keeps different pairs of text and
  // settings from sharing a key.
  String Key = SVGText;
  for (const uint32_t V :
       {static_cast<uint32_t>(S.Width), static_cast<uint32_t>(S.Height), static_cast<uint32_t>(S.ClearColor),
        static_cast<uint32_t>(S.AutoViewbox), static_cast<uint32_t>(S.GrayscaleFactor)}) {
    Key += static_cast<char16_t>(V & 0xFFFF);
    Key += static_cast<char16_t>(V >> 16);
  }
  TyRenderedCache& C = RenderedCache();
  {
    std::lock_guard<std::mutex> L(C.Lock);
    if (const auto It = C.Pictures.find(Key); It != C.Pictures.end()) return It->second;
  }
  // Rendered without the lock, so a slow picture does not hold up other threads. Two threads may
  // render the same key at once; emplace then keeps the first picture.
  QImage Picture = Render(SVGText, S);
  std::lock_guard<std::mutex> L(C.Lock);
  // Pictures already handed out survive this, because QImage shares its pixels by reference count.
  if (C.Pictures.size() >= RenderedCacheLimit) C.Pictures.clear();
  C.Pictures.emplace(std::move(Key), Picture);
  return Picture;
}

}  // namespace

// Constructor and destructor are defined here, where TyImage is complete, because unique_ptr needs
// that to delete it.
TSVGIconImageList::TSVGIconImageList() = default;
TSVGIconImageList::~TSVGIconImageList() noexcept = default;

Integer TSVGIconImageList::getCount() const { return static_cast<Integer>(_Images.size()); }

const String& TSVGIconImageList::getSVGText(Integer Index) const {
  yAssert(Index >= 0 && Index < getCount(), Unit, AssertLine1);
  return _Images[Index]->SVGText;
}

void TSVGIconImageList::AddSVG(StringView Text) {
  _Images.push_back(std::make_unique<TyImage>());
  _Images.back()->SVGText = String(Text);
  Changed(getCount() - 1);
}

void TSVGIconImageList::ReplaceSVG(Integer Index, StringView Text) {
  yAssert(Index >= 0 && Index < getCount(), Unit, AssertLine2);
  _Images[Index]->SVGText = String(Text);
  Changed(Index);
}

// The overlay slots keep their indexes; DoDraw passes over an index that is out of range.
void TSVGIconImageList::ClearImages() { _Images.clear(); }

void TSVGIconImageList::BeginUpdate() { ++_UpdateDepth; }

void TSVGIconImageList::EndUpdate() {
  yAssert(_UpdateDepth > 0, Unit, AssertLine3);
  if (--_UpdateDepth > 0) return;
  for (Integer I = 0; I < getCount(); ++I)
    if (_Images[I]->Pending) SVGUpdateInternal(I);
}

void TSVGIconImageList::setSize(Integer Width, Integer Height) {
  if (Width == _Width && Height == _Height) return;
  _Width = std::max(1, Width), _Height = std::max(1, Height);
  // Inside an outer bracket this inner one renders nothing: the images stay pending until the
  // outer EndUpdate, while Change is called right away.
  BeginUpdate();
  for (Integer I = 0; I < getCount(); ++I) _Images[I]->Pending = true;
  EndUpdate();
  Change();
}

void TSVGIconImageList::Changed(Integer Index) {
  _Images[Index]->Pending = true;
  if (_UpdateDepth == 0) SVGUpdateInternal(Index);
}

void TSVGIconImageList::Loaded() {
  BeginUpdate();
  for (Integer I = 0; I < getCount(); ++I) _Images[I]->Pending = true;
  EndUpdate();
}

void TSVGIconImageList::SVGUpdateInternal(Integer Index) {
  TyImage& Image = *_Images[Index];
  Image.Pending = false;
  const QImage Picture = RenderShared(Image.SVGText, {_Width, _Height, ClearColor, AutoViewbox, GrayscaleFactor});
  if (Image.Bitmap) DeleteObject(Image.Bitmap);
  // Rows of 32-bit pixels have no padding in a QImage, so its bits can be passed as one array of
  // _Width * _Height values.
  Image.Bitmap = CreateAlphaBitmap(_Width, _Height, reinterpret_cast<const uint32_t*>(Picture.constBits()));
  ++_RenderCount;
}

void TSVGIconImageList::DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, Integer, bool) {
  // An image added inside a bracket that is still open has no bitmap yet and is skipped.
  if (Index < 0 || Index >= getCount() || !_Images[Index]->Bitmap) return;
  HDC Memory = CreateCompatibleDC(Canvas.getHandle());
  HGDIOBJ Old = SelectObject(Memory, _Images[Index]->Bitmap);
  AlphaBlend(Canvas.getHandle(), X, Y, _Width, _Height, Memory, 0, 0, _Width, _Height, TBlendFunction{});
  SelectObject(Memory, Old);
  DeleteDC(Memory);
}

void TSVGIconImageList::Overlay(Integer ImageIndex, Integer Overlay) {
  if (Overlay >= 0 && Overlay < 16) _Overlays[Overlay] = ImageIndex;
}

void TSVGIconImageList::DrawOverlay(TCanvas& Canvas, Integer X, Integer Y, Integer Index, Integer Overlay,
                                    bool Enabled) {
  DoDraw(Index, Canvas, X, Y, 0, Enabled);
  if (Overlay >= 0 && Overlay < 16 && _Overlays[Overlay] >= 0) DoDraw(_Overlays[Overlay], Canvas, X, Y, 0, Enabled);
}
