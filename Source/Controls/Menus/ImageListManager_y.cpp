/*
 * Brings a form's SVG image lists to the sizes and theme colours for a DPI and then lets dependent
 * controls follow. The sizes are computed once per form and handed to every registered adjuster.
 * The order is fixed: lists first, then first-pass adjusters, then toolbars, then second-pass
 * adjusters, each over the form's control tree. The manager is made on first request and kept in a
 * slot; the adjusters are stored apart from it, so releasing the manager leaves them registered.
 */
#include "Controls/Menus/ImageListManager_y.h"

#include <vector>

#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Drawing/SVGImageList_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr StringView ImageListManagerUnit = u"Source\\Windows\\Menus\\ImageListManager_y";

std::vector<TyImageListAdjuster> Adjusters[2];

// Visits a control before its children and reads the children afterwards, so controls that Visit
// creates below it are walked too. C itself is not visited.
void WalkControls(TWinControl* C, const std::function<void(TWinControl*)>& Visit) {
  for (Integer I = 0; I < C->ControlCount(); ++I) {
    Visit(C->Controls(I));
    WalkControls(C->Controls(I), Visit);
  }
}

Integer FormDPI(TWinControl* Form) { return CyDPIExpert::GetDPI(Form); }

class CyImageListManager final : public CyObject, public virtual IyImageListManager {
 public:
  void Start() override { AdjustImageListsOfForms(); }
  void AdjustImageListsOfForm(TWinControl* Form) override { AdjustImageListsOfForm(Form, FormDPI(Form)); }
  void AdjustImageListsOfForms() override {
    std::vector<TForm*> List;
    // The forms are copied first, so a change of the form list during adjusting does not shift the
    // loop.
    for (Integer I = 0; I < FormCount(); ++I) List.push_back(Forms(I));
    for (TForm* F : List) AdjustImageListsOfForm(F);
  }
  void AdjustImageListsOfForm(TWinControl* Form, Integer NewPPI) override {
    constexpr Integer AssertImageSize = 1;
    const TyImageListSizes S = ImageListSizes(NewPPI);
    const TyThemePalette& P = ThemePalette();
    const auto Lists = ImageLists();
    for (TCustomImageList* L : Lists) {
      if (L->Owner != Form) continue;
      auto* SVG = dynamic_cast<TySVGImageList*>(L);
      if (!SVG) continue;
      switch (SVG->getImageSize()) {
        case TySVGImageListImageSize::isFixed: {
          if (!SVG->getItems()) SVG->TREE();
          TWinControl* Owner = L->Owner;
          // Owner equals Form here, so the size follows the form's own DPI and not NewPPI.
          SVG->Adjust(P[27], P[26], CyDPIExpert::AdjustValue(Owner, FontManager()->getSmallGlyphSizes(DialogFontID)));
          SVG->UpdateAll();
          break;
        }
        case TySVGImageListImageSize::isLarge:
          SVG->Adjust(P[25], P[24], S.LargeToolbar);
          break;
        case TySVGImageListImageSize::isSmall:
          SVG->Adjust(P[27], P[26], S.SmallToolbar);
          break;
        default:
          yAssert(false, ImageListManagerUnit, AssertImageSize);
      }
    }
    for (const auto& A : Adjusters[0]) WalkControls(Form, [&](TWinControl* C) { A(C, S); });
    // Toolbars rebuild between the passes, so second-pass adjusters meet the new buttons, not the
    // discarded ones.
    WalkControls(Form, [&](TWinControl* C) {
      if (C->Owner() == Form)
        if (auto* Bar = dynamic_cast<TActionToolBarW*>(C)) Bar->RecreateControls();
    });
    for (const auto& A : Adjusters[1]) WalkControls(Form, [&](TWinControl* C) { A(C, S); });
  }
};

Ref<IyImageListManager>& ImageListManagerSlot() {
  static Ref<IyImageListManager> S;
  return S;
}

}  // namespace

TyImageListSizes ImageListSizes(Integer DPI) {
  Ref<IyFontManager> M = FontManager();
  TyImageListSizes S;
  S.DPI = DPI;
  S.ColorSwatch = CyDPIExpert::AdjustValue(DPI, M->getSmallGlyphSizes(DialogFontID));
  S.LargeToolbar = CyDPIExpert::AdjustValue(DPI, M->getLargeGlyphSizes(MenuFontID));
  S.SmallToolbar = CyDPIExpert::AdjustValue(DPI, M->getSmallGlyphSizes(MenuFontID));
  S.FileListLarge = CyDPIExpert::AdjustValue(DPI, M->getLargeGlyphSizes(DialogFontID));
  S.FileListSmall = CyDPIExpert::AdjustValue(DPI, M->getSmallGlyphSizes(DialogFontID));
  // The one size stored without DPI scaling.
  S.FileTree = M->getSmallGlyphSizes(MainFontID);
  return S;
}

Ref<IyImageListManager> ImageListManager() {
  if (!ImageListManagerSlot()) ImageListManagerSlot() = New<CyImageListManager>();
  return ImageListManagerSlot();
}

void ReleaseImageListManager() { ImageListManagerSlot() = nullptr; }

void RegisterImageListAdjuster(Integer Pass, TyImageListAdjuster Adjuster) {
  // Only 2 selects the second pass; 0, 1 or 3 all land in the first.
  Adjusters[Pass == 2 ? 1 : 0].push_back(std::move(Adjuster));
}

void ClearImageListAdjusters() {
  Adjusters[0].clear();
  Adjusters[1].clear();
}
