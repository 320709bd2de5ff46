#include "Platform/Svg/SVGIconImageList_y.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "System/Exceptions_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 26;
constexpr Integer AssertLine2 = 37;
constexpr Integer AssertLine3 = 47;

struct TSVGIconImageList::TyImage {
  String SVGText;
  HBITMAP Bitmap = nullptr;
  bool Pending = true;
  ~TyImage() {
    if (Bitmap) DeleteObject(Bitmap);
  }
};

static constexpr StringView Unit = u"Source\\Platform\\Svg\\SVGIconImageList_y";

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
  QImage Picture(_Width, _Height, QImage::Format_ARGB32_Premultiplied);
  if (ClearColor == NoneColorValue || ClearColor == NoColorValue) Picture.fill(Qt::transparent);
  else
    Picture.fill(QColor::fromRgb(ColorToRGB(ClearColor) & 0xFF, (ColorToRGB(ClearColor) >> 8) & 0xFF,
                                 (ColorToRGB(ClearColor) >> 16) & 0xFF));
  const QString Text = QString::fromUtf16(Image.SVGText.data(), static_cast<qsizetype>(Image.SVGText.size()));
  QSvgRenderer Renderer(Text.toUtf8());
  if (Renderer.isValid()) {
    Renderer.setAspectRatioMode(AutoViewbox ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
    QPainter P(&Picture);
    Renderer.render(&P, QRectF(0, 0, _Width, _Height));
  }
  if (GrayscaleFactor != 255) {
    // Towards grey by the factor's complement.
    for (int Y = 0; Y < Picture.height(); ++Y) {
      QRgb* Row = reinterpret_cast<QRgb*>(Picture.scanLine(Y));
      for (int X = 0; X < Picture.width(); ++X) {
        const int Grey = qGray(Row[X]), F = GrayscaleFactor;
        auto Mix = [&](int C) { return (C * (255 - F) + Grey * F) / 255; };
        Row[X] = qRgba(Mix(qRed(Row[X])), Mix(qGreen(Row[X])), Mix(qBlue(Row[X])), qAlpha(Row[X]));
      }
    }
  }
  if (Image.Bitmap) DeleteObject(Image.Bitmap);
  Image.Bitmap = CreateAlphaBitmap(_Width, _Height, reinterpret_cast<const uint32_t*>(Picture.constBits()));
  ++_RenderCount;
}

void TSVGIconImageList::DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, Integer, bool) {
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
