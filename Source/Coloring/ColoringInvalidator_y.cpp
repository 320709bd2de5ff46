/*
 * Carries a scheme change through to what is on screen. Invalidate empties the cached colour sets,
 * reads the rebuilt normal text item, passes its two colours down the control trees of the forms,
 * and last renews the caret and the image lists. The steps after the reset are free functions that
 * can also be called alone.
 */
#include "Coloring/ColoringInvalidator_y.h"

#include "Coloring/ColorCategories_y.h"
#include "Coloring/ColoringManager_y.h"
#include "Controls/ThemeRenderer_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/Messages_y.h"

namespace {

constexpr UINT RedrawWhole = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME;

std::function<void()>& ImageListUpdater() {
  static std::function<void()> Updater;
  return Updater;
}

void RecolorControls(TWinControl* Control, TColor BackgroundColor, TColor TextColor) {
  // The cast gives null for a control that does not implement the interface; its children are
  // visited all the same.
  if (auto* Grouped = dynamic_cast<IColorGroupControl*>(Control); Grouped && Grouped->getColorGroup() == colGroupB) {
    Control->SetColor(BackgroundColor);
    Control->Font().setColor(TextColor);
  }
  for (Integer I = 0; I < Control->ControlCount(); ++I)
    RecolorControls(Control->Controls(I), BackgroundColor, TextColor);
}

void InvalidateAllColorings() {
  ResetEditorColoring();
  ResetDTDColoring();
  ResetGrammarColorings();
  ResetJSONColoring();
  ResetXMLColorings();
  ResetXPathColoring();
}

class CyColoringInvalidator final : public CyObject, public virtual IyColoringInvalidator {
 public:
  void Invalidate() override {
    InvalidateAllColorings();
    // Must follow the resets, or the previous scheme's colours would be read and spread.
    auto Normal = GetEditorColoring()->getTextNormal();
    UpdateBackgroundColorsAndTextColors(Normal->getBackgroundColor(), Normal->getForegroundColor());
    UpdateCaretColors();
    UpdateImageListColors();
  }
};

}  // namespace

Ref<IyColoringInvalidator> NewStandardColoringInvalidator() { return New<CyColoringInvalidator>(); }

void UpdateBackgroundColorsAndTextColors(TColor BackgroundColor, TColor TextColor) {
  if (BackgroundColor == NoneColorValue) BackgroundColor = SystemColor(COLOR_WINDOW);
  GetThemeRenderer()->UpdateDarkMode();
  for (Integer I = 0; I < FormCount(); ++I) {
    TForm* Form = Forms(I);
    RecolorControls(Form, BackgroundColor, TextColor);
    // A form without a window yet is recoloured but not redrawn.
    if (Form->HandleAllocated()) RedrawWindow(Form->Handle(), nullptr, RedrawWhole);
  }
}

void UpdateCaretColors() {
  HWND Focused = GetFocus();
  // GetFocus gives null when no window of this thread has the focus; there is no caret to renew
  // then.
  if (!Focused) return;
  SendMessageW(Focused, WM_SETREDRAW, 0, 0);
  SetFocus(nullptr);
  SetFocus(Focused);
  SendMessageW(Focused, WM_SETREDRAW, 1, 0);
  // Changes made while redrawing was held were not painted, so the window needs this redraw.
  RedrawWindow(Focused, nullptr, RedrawWhole);
}

void UpdateImageListColors() {
  // Calling an empty std::function would throw.
  if (ImageListUpdater()) ImageListUpdater()();
}

void SetImageListColorsUpdater(std::function<void()> Updater) { ImageListUpdater() = std::move(Updater); }
