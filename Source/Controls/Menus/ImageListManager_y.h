// The image-list manager: gives every image list of a form its size for the
// form's DPI and the font categories' glyph sizes, recolours the SVG lists
// with the theme palette, and has toolbars rebuild afterwards.
//
// For a form F at DPI D (a given new DPI, or F's own): the lists owned by F
// are adjusted by kind (fixed-size SVG lists: the dialog font's small glyph
// size scaled for the list's owner control, rendered at once; large and
// small toolbar lists: the menu font's large and small glyph sizes scaled
// to D, each image rendered when first drawn, so a start renders only the
// icons its first paint shows);
// then every toolbar owned by F recreates its controls. Colours: large lists
// palette entries 25 (enabled) and 24 (disabled), small and fixed lists 27
// and 26. Controls of later layers with placeholder lists (colour boxes,
// file lists and trees, the error bar) register adjusters for the first or
// the second pass. Main thread only.
#pragma once

#include <functional>

#include "Platform/Gui/Controls_y.h"
#include "System/Object_y.h"

class TyForm;

struct TyImageListSizes {
  Integer DPI = 96;
  Integer ColorSwatch = 0, LargeToolbar = 0, SmallToolbar = 0, FileListLarge = 0, FileListSmall = 0, FileTree = 0;
};

struct IyImageListManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9A4D1E63-0B7C-4F25-8E19-C6D3A52F71B0}");
  virtual void Start() = 0;
  virtual void AdjustImageListsOfForm(TWinControl* Form, Integer NewPPI) = 0;
  virtual void AdjustImageListsOfForm(TWinControl* Form) = 0;
  virtual void AdjustImageListsOfForms() = 0;
};
Y_REGISTER_INTERFACE(IyImageListManager);

Ref<IyImageListManager> ImageListManager();
void ReleaseImageListManager();

// The sizes for a DPI.
TyImageListSizes ImageListSizes(Integer DPI);
// Adjusters of later layers: Pass 1 sees every component of the form (the
// form's controls, walked in order) with the sizes; pass 2 every control.
using TyImageListAdjuster = std::function<void(TWinControl* Control, const TyImageListSizes& Sizes)>;
void RegisterImageListAdjuster(Integer Pass, TyImageListAdjuster Adjuster);
void ClearImageListAdjusters();
