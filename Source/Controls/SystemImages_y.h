// The system images: the icons of files and folders that the file views
// draw themselves, by the image index a file-system node carries
// (IO/ShellInfo_y gives the indexes), at whatever size their layout asks.
//
// Four lists of icon sizes, in ascending order: 16, 32 and 48 pixels at the
// system DPI, and 256. A drawing of Width pixels takes the last list whose
// size is strictly below Width (else the smallest) and scales its icon into
// the rectangle, transparent around it; an index the images do not have
// draws nothing. The pictures come from the slot's source (the shell-icons
// stand-in registers the theme's icons at start-up); without one nothing is
// drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Gui/Gdi_y.h"
#include "System/Object_y.h"

class ISystemImageSource {
 public:
  virtual ~ISystemImageSource() = default;
  // The picture of image Index taken at ListSize pixels and scaled into
  // Width x Height: premultiplied 0xAARRGGBB row by row (Width * Height
  // values); empty for an index the source does not have. Main thread.
  virtual std::vector<uint32_t> Render(Integer Index, Integer ListSize, Integer Width, Integer Height) = 0;
};

// Registers Source (nil: none); the caller keeps it alive while it is
// registered. Answers the source registered before.
ISystemImageSource* SetSystemImageSource(ISystemImageSource* Source);

struct IySystemImagesItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{49EB2B26-D10E-4E49-BA19-778AF701B65E}");
  virtual void Draw(HDC DC, Integer Index, Integer X, Integer Y, Integer Width, Integer Height) = 0;
  virtual TSize getImageSize() = 0;
};
Y_REGISTER_INTERFACE(IySystemImagesItem);

struct IySystemImages : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A1340306-61CD-4CEB-9E25-626FEF6CDD84}");
  virtual void Draw(HDC DC, Integer Index, Integer X, Integer Y, Integer Width, Integer Height) = 0;
  // The list a drawing Width pixels wide takes.
  virtual Ref<IySystemImagesItem> ItemForWidth(Integer Width) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IySystemImagesItem> getItem(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IySystemImages);

class CySystemImagesItem : public CyObject, public virtual IySystemImagesItem {
 public:
  explicit CySystemImagesItem(Integer Size) : _ImageSize{Size, Size} {}
  void Draw(HDC DC, Integer Index, Integer X, Integer Y, Integer Width, Integer Height) override;
  TSize getImageSize() override { return _ImageSize; }

 private:
  TSize _ImageSize;
};

class CySystemImages : public CyObject, public virtual IySystemImages {
 public:
  // The lists at SystemDPI (16, 32 and 48 scaled to it, and 256).
  explicit CySystemImages(Integer SystemDPI);
  void Draw(HDC DC, Integer Index, Integer X, Integer Y, Integer Width, Integer Height) override;
  Ref<IySystemImagesItem> ItemForWidth(Integer Width) override;
  Integer getCount() override { return static_cast<Integer>(_Items.size()); }
  Ref<IySystemImagesItem> getItem(Integer Index) override { return _Items.at(static_cast<size_t>(Index)); }

 private:
  std::vector<Ref<IySystemImagesItem>> _Items;
};

// The process-wide images at the primary monitor's DPI, made on first use
// (main thread).
Ref<IySystemImages> GetSystemImages();
void ReleaseSystemImages();
