/*
 * Keeps one sorted row per font category and pushes the matching font onto controls by walking the
 * form tree. Changing a category's font recomputes its glyph sizes and then asks the manager for a
 * full walk, which runs when the update count is zero. System font changes, the saved settings and
 * the trigger table all go through BeginUpdate and EndUpdate, so several changes cost one walk at
 * most. Fonts are stored unscaled; each control gets a copy scaled to its DPI.
 */
#include "Controls/Menus/FontManager_y.h"

#include <algorithm>
#include <vector>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Control_xT.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "Controls/WindowHandle_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"

namespace {

constexpr StringView FontManagerUnit = u"Source\\Windows\\Menus\\FontManager_y";

TyFontManagerHooks FontHooks;

// Identifier order: the fields as unsigned numbers, then the bytes.
bool GUIDLess(const TGUID& A, const TGUID& B) {
  if (A.D1 != B.D1) return A.D1 < B.D1;
  if (A.D2 != B.D2) return A.D2 < B.D2;
  if (A.D3 != B.D3) return A.D3 < B.D3;
  return std::lexicographical_compare(A.D4, A.D4 + 8, B.D4, B.D4 + 8);
}

// Ascent plus descent of the font (a memory context stands for the screen).
Integer SmallGlyphSizeOf(const TFont& Font) {
  HDC DC = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(DC, Font.getHandle());
  TTextMetric M;
  GetTextMetricsW(DC, &M);
  // The font must be out of the context before the context is deleted. Its handle belongs to the
  // TFont and is not freed here.
  SelectObject(DC, Old);
  DeleteDC(DC);
  return M.tmAscent + M.tmDescent;
}

class CyFontManager;

class CyFontManagerEntry final : public CyObject, public virtual IyFontManagerEntry {
 public:
  // A plain back pointer: the manager holds references to its entries, so a counted reference here
  // would form a cycle and keep both alive.
  explicit CyFontManagerEntry(CyFontManager* Manager) : _FontManager(Manager) {}
  void Add(StringView Context, StringView Class) override {
    // The two lists run in parallel; one index in both makes one trigger, so they must grow
    // together.
    _Contexts.emplace_back(Context);
    _Classes.emplace_back(Class);
  }
  bool Match(StringView, StringView Class) override {
    return std::find(_Classes.begin(), _Classes.end(), Class) != _Classes.end();
  }
  bool Match(TWinControl* Control) override {
    for (size_t I = 0; I < _Classes.size(); ++I) {
      if (!IsInstanceOf(Control, _Classes[I])) continue;
      if (_Contexts[I].empty()) return true;
      // The search for the owner class starts at the parent, so a control does not count as its
      // own context. Any ancestor will do, not just the direct parent.
      for (TWinControl* P = Control->Parent(); P; P = P->Parent())
        if (IsInstanceOf(P, _Contexts[I])) return true;
    }
    return false;
  }
  const TFont& getFont() override { return _Font; }
  void setFont(const TFont& Font) override;
  Integer getLargeGlyphSize() override { return _LargeGlyphSize; }
  Integer getSmallGlyphSize() override { return _SmallGlyphSize; }

 private:
  TFont _Font;
  CyFontManager* _FontManager;
  // Placeholder sizes that hold until the first setFont measures a real font.
  Integer _LargeGlyphSize = 10, _SmallGlyphSize = 10;
  std::vector<String> _Contexts, _Classes;
};

class CyFontManager final : public CyObject, public virtual IyFontManager {
 public:
  CyFontManager() {
    _WindowHandle = AllocateMessageWindow([this](TMessage& M) { WndProc(M); });
    // The count goes from its initial 1 to 2 and back to 1 here, so the system fonts are stored
    // without touching any form.
    UpdateWindowsFonts();
  }
  ~CyFontManager() noexcept override { DeallocateMessageWindow(_WindowHandle); }

  void AddFont(const TGUID& ID) override {
    Integer Where;
    if (FindFont(ID, Where)) return;
    // Inserting at the sorted position keeps the rows in identifier order. The four built-in
    // categories end up as icon, menu, dialog, main, so an icon trigger wins over a main trigger
    // that matches the same control. An insertion can shift later rows, so an index from FindFont
    // holds only until the next new category.
    auto It = std::lower_bound(_Fonts.begin(), _Fonts.end(), ID,
                               [](const TyRow& R, const TGUID& G) { return GUIDLess(R.ID, G); });
    _Fonts.insert(It, TyRow{ID, New<CyFontManagerEntry>(this)});
  }
  void AddTrigger(const TGUID& ID, StringView Context, StringView Class) override {
    AddFont(ID);
    Integer Where;
    constexpr Integer AssertFontKnown = 1;
    yAssert(FindFont(ID, Where), FontManagerUnit, AssertFontKnown);
    _Fonts[Where].Entry->Add(Context, Class);
  }
  bool FindFont(StringView Context, StringView Class, Integer& Where) override {
    for (size_t I = 0; I < _Fonts.size(); ++I)
      if (_Fonts[I].Entry->Match(Context, Class)) return Where = static_cast<Integer>(I), true;
    return false;
  }
  bool FindFont(const TGUID& ID, Integer& Where) override {
    for (size_t I = 0; I < _Fonts.size(); ++I)
      if (_Fonts[I].ID == ID) return Where = static_cast<Integer>(I), true;
    return false;
  }
  bool FindFont(TWinControl* Control, Integer& Where) override {
    for (size_t I = 0; I < _Fonts.size(); ++I)
      if (_Fonts[I].Entry->Match(Control)) return Where = static_cast<Integer>(I), true;
    return false;
  }
  void Start() override {
    // Clears every pending hold at once rather than undoing one, so call it outside any
    // BeginUpdate and EndUpdate pair.
    _UpdateCount = 0;
    AdjustAllFontsOfAllControls();
  }
  void BeginUpdate() override { ++_UpdateCount; }
  void EndUpdate() override {
    // The decrement happens before the walk, which would otherwise see a nonzero count and return.
    // Going from 2 to 1 does nothing; going from 1 to 0 walks the forms.
    if (_UpdateCount-- == 1) AdjustAllFontsOfAllControls();
  }

  void AdjustAllFontsOfAllControls() override {
    if (_UpdateCount != 0) return;
    ++_WalkCount;
    if (FontHooks.BeginNoAlignAndPaint) FontHooks.BeginNoAlignAndPaint();
    try {
      // The top-level forms are collected first, so the walk does not depend on form indices that
      // could shift while fonts are being set. Forms with a parent are left out because the
      // recursion reaches them as children.
      std::vector<TForm*> List;
      for (Integer I = 0; I < FormCount(); ++I)
        if (!Forms(I)->Parent()) List.push_back(Forms(I));
      for (TForm* F : List) AdjustFontsOfControlAndChildren(F);
    } catch (...) {
      // The closing bracket has to run on failure too, or alignment and painting would stay
      // suspended after the exception.
      if (FontHooks.EndNoAlignAndPaint) FontHooks.EndNoAlignAndPaint();
      throw;
    }
    if (FontHooks.EndNoAlignAndPaint) FontHooks.EndNoAlignAndPaint();
  }

  void AdjustFontsOfControl(TWinControl* Control) override {
    if (const auto* Own = dynamic_cast<TxControl*>(Control); Own && Own->getKeepsOwnFont()) return;
    Integer Where;
    // Works on a copy, so the scaling in the next step does not leak into the category's stored
    // font.
    TFont Font = FindFont(Control, Where) ? _Fonts[Where].Entry->getFont() : getDialogFont();
    Font.setHeight(CyDPIExpert::AdjustFontHeight(Control, Font.getHeight()));
    const TFont& Now = Control->Font();
    // SetFont is called just when one of these attributes or the size differs, which makes
    // repeated walks over unchanged controls cheap.
    bool Replace = Now.getName() != Font.getName() || Now.getPixelsPerInch() != Font.getPixelsPerInch() ||
                   Now.getQuality() != Font.getQuality();
    if (!Replace) Replace = Now.getSize() != Font.getSize();
    if (Replace) Control->SetFont(Font);
  }

  void AdjustFontsOfControlAndChildren(TWinControl* Control) override {
    if (_UpdateCount != 0) return;
    AdjustFontsOfControl(Control);
    // A wrapper gets its own font above, but the walk does not go down into its children.
    if (dynamic_cast<TWinControlWrapper*>(Control)) return;
    for (Integer I = 0; I < Control->ControlCount(); ++I) AdjustFontsOfControlAndChildren(Control->Controls(I));
  }

  void UpdateWindowsFonts() override {
    BeginUpdate();
    try {
      // Both system fonts are read before any category is changed, so a failed read leaves the
      // stored fonts as they were.
      TLogFont IconTitle, Menu;
      if (GetThemeSysFont(nullptr, TMT_ICONTITLEFONT, &IconTitle) != S_OK ||
          GetThemeSysFont(nullptr, TMT_MENUFONT, &Menu) != S_OK)
        throw QuillException(u"The system fonts cannot be read.");
      AddFont(MainFontID);
      const Integer Height = MeasuredHeight(IconTitle);
      for (const TGUID* ID : {&DialogFontID, &IconFontID}) {
        AddFont(*ID);
        // Starts from the stored font and replaces the face and height, so its other attributes
        // carry over.
        TFont F = getFonts(*ID);
        F.setName(IconTitle.lfFaceName);
        F.setHeight(Height);
        setFonts(*ID, F);
      }
      AddFont(MenuFontID);
      TFont F = getFonts(MenuFontID);
      F.setName(Menu.lfFaceName);
      // The menu category takes its face from the system but its height from the main font, as
      // UpdateMainFont does; the main row must therefore exist by now.
      F.setHeight(getFonts(MainFontID).getHeight());
      setFonts(MenuFontID, F);
      // Set after the dialog row has been filled, because getDialogFont looks that row up as soon
      // as the flag is true.
      _HasDialogFont = true;
    } catch (...) {
      // Gives back the hold without EndUpdate, so a failed refresh does not start a walk over all
      // forms.
      --_UpdateCount;
      throw;
    }
    EndUpdate();
  }

  const TFont& getDialogFont() override {
    static const TFont None;
    return _HasDialogFont ? getFonts(DialogFontID) : None;
  }
  // The reference points into the live entry, so a later setFonts shows through it. Copy the font
  // before changing it.
  const TFont& getFonts(const TGUID& ID) override { return Row(ID).Entry->getFont(); }
  void setFonts(const TGUID& ID, const TFont& Font) override { Row(ID).Entry->setFont(Font); }
  Integer getLargeGlyphSizes(const TGUID& ID) override { return Row(ID).Entry->getLargeGlyphSize(); }
  Integer getSmallGlyphSizes(const TGUID& ID) override { return Row(ID).Entry->getSmallGlyphSize(); }
  Integer getCount() override { return static_cast<Integer>(_Fonts.size()); }
  TGUID getIDs(Integer Where) override { return _Fonts.at(Where).ID; }
  Integer getUpdateCount() override { return _UpdateCount; }
  HWND getWindowHandle() override { return _WindowHandle; }
  Integer getWalkCount() override { return _WalkCount; }

 private:
  struct TyRow {
    TGUID ID;
    Ref<IyFontManagerEntry> Entry;
  };
  // An unknown identifier fails the assertion instead of adding a row, so AddFont must come first.
  // Adding another category can invalidate the returned reference.
  TyRow& Row(const TGUID& ID) {
    Integer Where = -1;
    constexpr Integer AssertFontKnown = 2;
    yAssert(FindFont(ID, Where), FontManagerUnit, AssertFontKnown);
    return _Fonts[Where];
  }
  // The cell height of the logical font's "." on the screen, at 96 DPI.
  static Integer MeasuredHeight(const TLogFont& LogFont) {
    HFONT Font = CreateFontIndirectW(LogFont);
    HDC DC = CreateCompatibleDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, Font);
    TSize S{0, 0};
    GetTextExtentPoint32W(DC, u".", 1, &S);
    const Integer DPI = GetDeviceCaps(DC, LOGPIXELSX);
    // The context must let go of the font before the font is deleted, hence the order of these
    // three calls.
    SelectObject(DC, Old);
    DeleteDC(DC);
    DeleteObject(Font);
    return CyDPIExpert::AntiAdjustFontHeight(DPI > 0 ? DPI : 96, S.cy);
  }
  void WndProc(TMessage& M) {
    if (M.Msg != WM_SETTINGCHANGE) return;
    // 159 (SPI_SETDESKWALLPAPER's neighbour the desktop sends on every
    // wallpaper change) is not about fonts.
    if (M.WParam == 159) return;
    if (FontHooks.BeginNoLayoutAndPaint) FontHooks.BeginNoLayoutAndPaint();
    try {
      // When updates are not held, this ends in a full walk, so the align and paint brackets nest
      // inside the layout brackets opened above.
      UpdateWindowsFonts();
    } catch (...) {
      if (FontHooks.EndNoLayoutAndPaint) FontHooks.EndNoLayoutAndPaint();
      throw;
    }
    if (FontHooks.EndNoLayoutAndPaint) FontHooks.EndNoLayoutAndPaint();
  }

  std::vector<TyRow> _Fonts;
  Integer _UpdateCount = 1;
  Integer _WalkCount = 0;
  bool _HasDialogFont = false;
  HWND _WindowHandle = nullptr;
  friend class CyFontManagerEntry;
};

void CyFontManagerEntry::setFont(const TFont& Font) {
  _Font = Font;
  // The glyph sizes are refreshed before the walk, so code that reacts to a font change reads
  // sizes that fit the new font. An ascent of 13 and a descent of 3 give 16 and 32.
  _SmallGlyphSize = SmallGlyphSizeOf(_Font);
  _LargeGlyphSize = 2 * _SmallGlyphSize;
  _FontManager->AdjustAllFontsOfAllControls();
}

Ref<IyFontManager>& FontManagerSlot() {
  static Ref<IyFontManager> S;
  return S;
}

}  // namespace

Ref<IyFontManager> FontManager() {
  if (!FontManagerSlot()) FontManagerSlot() = New<CyFontManager>();
  return FontManagerSlot();
}

// Drops the shared reference; the manager lives on while someone else holds one. A later
// FontManager call makes a new, muted manager that has none of the registered triggers.
void ReleaseFontManager() { FontManagerSlot() = nullptr; }

void SetFontManagerHooks(TyFontManagerHooks NewHooks) { FontHooks = std::move(NewHooks); }
TyFontManagerHooks GetFontManagerHooks() { return FontHooks; }

void RegisterFontTriggers() {
  static const struct {
    const TGUID* ID;
    const Char* Context;
    const Char* Class;
  } Triggers[] = {
      {&MainFontID, u"", u"TyHintWindow"},
      {&MainFontID, u"", u"TySnippetsInspector"},
      {&MainFontID, u"", u"TTextPreviewW"},
      {&MainFontID, u"", u"TyXMLElementInspector"},
      {&MainFontID, u"", u"TyXMLElementNavigator"},
      {&MainFontID, u"", u"TyXMLEntitiesInspector"},
      {&MainFontID, u"", u"TyXMLErrorBar"},
      {&MainFontID, u"", u"TyXMLErrorLabel"},
      {&MainFontID, u"", u"TyXMLErrorTreeView"},
      {&MainFontID, u"", u"TyXMLModelInspector"},
      {&MainFontID, u"", u"TyXMLOutline"},
      {&MainFontID, u"", u"TyXMLSmartOutline"},
      {&MainFontID, u"", u"TyXPathEditor"},
      {&MainFontID, u"TxColorsOptionsDialog", u"TyPreviewer"},
      {&MainFontID, u"TxIndentationOptionsDialog", u"TxEditor"},
      {&MainFontID, u"TyPreviewer", u"TxEditor"},
      {&MainFontID, u"TyWindow", u"TComboBoxW"},
      {&MainFontID, u"TyWindow", u"TDropDownW"},
      {&MainFontID, u"TyWindow", u"TxEditor"},
      {&MainFontID, u"TyWindow", u"TEditW"},
      {&MainFontID, u"TyWindow", u"TxQualityBar"},
      {&MainFontID, u"TyWindow", u"TyServersComboBox"},
      {&MainFontID, u"TyWindow", u"TTreeViewExtra"},
      {&MainFontID, u"TXMLDOMNodeListBoxW", u"TVirtualListBoxW"},
      {&IconFontID, u"TyFileSystemListExplorer", u"TListViewExtra"},
      {&MenuFontID, u"", u"TActionMainMenuBarW"},
      {&MenuFontID, u"", u"TyMenubarButton"},
      {&MenuFontID, u"", u"TActionToolBarW"},
      {&MenuFontID, u"", u"TyToolbarButton"},
      {&MenuFontID, u"", u"TyToolbarDropDownButton"},
      {&MenuFontID, u"", u"TPageW"},
      {&MenuFontID, u"", u"TPageControlW"},
      {&MenuFontID, u"", u"TxStatusBar"},
  };
  Ref<IyFontManager> M = FontManager();
  // Adding triggers does not re-apply fonts by itself. The EndUpdate that closes this bracket does
  // so if the manager has been started; before that the count just returns to 1.
  M->BeginUpdate();
  try {
    for (const auto& T : Triggers) M->AddTrigger(*T.ID, T.Context, T.Class);
  } catch (...) {
    // Balances the count before passing the error on; triggers added up to that point stay in
    // place.
    M->EndUpdate();
    throw;
  }
  M->EndUpdate();
}

void ReadFontSettings(const Ref<IyStringObject>& Model) {
  // The callback runs before this call returns, so capturing Model by reference holds.
  UpdateMainFont([&Model](TFont& Main) {
    Main.setName(Model->getProperties(u"name"));
    Main.setHeight(yString::ToInteger(Model->getProperties(u"size")));
  });
}

void UpdateMainFont(const std::function<void(TFont&)>& Change) {
  Ref<IyFontManager> M = FontManager();
  M->BeginUpdate();
  try {
    // Change edits a copy, so if it throws, for instance on a size that does not parse, neither
    // stored font has been altered.
    TFont Main = M->getFonts(MainFontID);
    Change(Main);
    M->setFonts(MainFontID, Main);
    TFont Menu = M->getFonts(MenuFontID);
    Menu.setHeight(Main.getHeight());
    // Each setFonts asks for a walk; the surrounding hold turns the two requests into one at the
    // final EndUpdate.
    M->setFonts(MenuFontID, Menu);
  } catch (...) {
    M->EndUpdate();
    throw;
  }
  M->EndUpdate();
}

void WriteFontSettings(const Ref<IyStringObject>& Model) {
  const TFont& Main = FontManager()->getFonts(MainFontID);
  Model->setProperties(u"name", Main.getName());
  // Writes the stored height, not one scaled for a form's DPI, so ReadFontSettings gets the same
  // value back on any monitor.
  Model->setProperties(u"size", yInteger::ToStr(Main.getHeight()));
}

void InstallMenuFormHooks() {
  TyFormDPIHooks H;
  // Both hooks look up their manager at each call instead of capturing it, so they hold no
  // reference that would outlast ReleaseFontManager.
  H.AdjustFontsOfControlAndChildren = [](TWinControl* C) { FontManager()->AdjustFontsOfControlAndChildren(C); };
  H.AdjustImageListsOfForm = [](TyForm* F, Integer PPI) { ImageListManager()->AdjustImageListsOfForm(F, PPI); };
  SetFormDPIHooks(std::move(H));
}
