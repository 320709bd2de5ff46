/*
 * Draws file icons by picking an icon list for the wanted width, asking the registered source for
 * scaled pixels, and blending them onto the target. The lists hold only sizes; the pictures stay
 * with the source, which can be exchanged at any time without rebuilding them.
 */
#include "Controls/SystemImages_y.h"

#include <atomic>

#include "Platform/Gui/Controls_y.h"

namespace {
std::atomic<ISystemImageSource*> Source{nullptr};
Ref<IySystemImages> GlobalImages;

Integer PrimaryDPI() {
  for (const TMonitor& M : Monitors())
    if (M.Primary) return M.PixelsPerInch;
  return 96;
}
}  // namespace

ISystemImageSource* SetSystemImageSource(ISystemImageSource* S) { return Source.exchange(S); }

void CySystemImagesItem::Draw(HDC DC, Integer Index, Integer X, Integer Y, Integer Width, Integer Height) {
  ISystemImageSource* S = Source.load();
  if (!S || !DC || Width <= 0 || Height <= 0 || Index < 0) return;
  const std::vector<uint32_t> Pixels = S->Render(Index, _ImageSize.cx, Width, Height);
  // The bitmap is read as Width * Height pixels, so a vector of any other length, including the
  // empty one for an unknown index, stops here.
  if (Pixels.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height)) return;
  HBITMAP Bitmap = CreateAlphaBitmap(Width, Height, Pixels.data());
  if (!Bitmap) return;
  HDC Memory = CreateCompatibleDC(DC);
  HGDIOBJ Old = SelectObject(Memory, Bitmap);
  AlphaBlend(DC, X, Y, Width, Height, Memory, 0, 0, Width, Height, TBlendFunction{});
  // GDI does not delete a bitmap that is still selected into a device context, so the old one goes
  // back first.
  SelectObject(Memory, Old);
  DeleteDC(Memory);
  DeleteObject(Bitmap);
}

CySystemImages::CySystemImages(Integer SystemDPI) {
  // At 144 DPI these become 24, 48 and 72.
  for (Integer Size : {16, 32, 48}) _Items.push_back(New<CySystemImagesItem>(MulDiv(Size, SystemDPI, 96)));
  _Items.push_back(New<CySystemImagesItem>(256));
}

Ref<IySystemImagesItem> CySystemImages::ItemForWidth(Integer Width) {
  Ref<IySystemImagesItem> Chosen = _Items[0];
  for (size_t I = 1; I < _Items.size(); ++I)
    if (_Items[I]->getImageSize().cx < Width) Chosen = _Items[I];
  return Chosen;
}

void CySystemImages::Draw(HDC DC, Integer Index, Integer X, Integer Y, Integer Width, Integer Height) {
  ItemForWidth(Width)->Draw(DC, Index, X, Y, Width, Height);
}

Ref<IySystemImages> GetSystemImages() {
  // The DPI is read once here; a later change counts only after ReleaseSystemImages.
  if (!GlobalImages) GlobalImages = New<CySystemImages>(PrimaryDPI());
  return GlobalImages;
}

void ReleaseSystemImages() { GlobalImages = nullptr; }
