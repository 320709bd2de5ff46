// The edit control's caret, painters, text colours and context menu.
#include <algorithm>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Gdi_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/Color_xT.h"
#include "System/Exceptions_y.h"

// --- Caret ----------------------------------------------------------------

CyEditWCaret::CyEditWCaret(const Ref<IxCanvas>& Canvas, TColor Color, const TPoint& Pos, Integer SizeY, HWND Window)
    : _Canvas(Canvas),
      _Color(ColorToRGB(Color)),
      _Pos(Pos),
      _Size{std::max<Integer>(1, SizeY / 10), SizeY},
      _Window(Window) {
  // The caret is a tenth of the text height wide, but at least 1 pixel: a height of 16 gives 1,
  // one of 25 gives 2. The bitmaps have the caret's own size, so a caret of another height or
  // place is a new object.
  _Bitmaps.Build(_Canvas->getDC(), _Size.cx, _Size.cy, _Color);
  // Blink time 0: the caret stays shown and needs no timer.
  if (const UINT Interval = GetCaretBlinkTime(); Interval > 0) {
    // The timer's handler holds a bare pointer to this caret, so the destructor has to detach it
    // before the object goes.
    Ref<CyTimer> Timer = New<CyTimer>();
    Timer->setInterval(Interval);
    Timer->setOnTimeOut([this](IyTimer*) { TimeOutEvent(); });
    Timer->setEnabled(true);
    _BlinkTimer = Timer;
  }
}

// The handler is taken off before the timer is stopped, so no late tick reaches a caret whose
// bitmaps are freed. With a blink time of 0 there is no timer and just the bitmaps go.
CyEditWCaret::~CyEditWCaret() noexcept {
  if (_BlinkTimer) {
    _BlinkTimer->setOnTimeOut(nullptr);
    _BlinkTimer->setEnabled(false);
  }
  _Bitmaps.Free();
}

void CyEditWCaret::Paint() {
  TyCanvasPaintBracket Bracket(_Canvas);
  HDC DC = _Canvas->getDC();
  if (_BlinkVisible) {
    // The pixels under the caret are saved before it is drawn over them; the hidden phase copies
    // them back, so blinking needs no repaint of the text.
    BitBlt(_Bitmaps.Background, 0, 0, _Size.cx, _Size.cy, DC, _Pos.X, _Pos.Y, SRCCOPY);
    BitBlt(DC, _Pos.X, _Pos.Y, _Size.cx, _Size.cy, _Bitmaps.Caret, 0, 0, SRCCOPY);
  } else {
    BitBlt(DC, _Pos.X, _Pos.Y, _Size.cx, _Size.cy, _Bitmaps.Background, 0, 0, SRCCOPY);
  }
}

// The state is flipped before painting, so successive ticks alternate between saving and drawing,
// and restoring.
void CyEditWCaret::TimeOutEvent() {
  _BlinkVisible = !_BlinkVisible;
  Paint();
}

// --- Painters -------------------------------------------------------------

void CyEditWBackgroundPainter::PaintText(StringView, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                         TyArrayOfFontStyles& Styles) {
  // Fills the arrays from end to end, so this painter has to run before those that change single
  // characters.
  TColor BG, FG;
  const TFontStyles Style = _EditW->Font().getStyle();
  if (_EditW->GetEnabled()) {
    BG = _EditW->getXXXBackgroundColor();
    // An embedded edit shows the colour of its own font; a free-standing one takes the normal text
    // colour of its colour settings.
    FG = _EditW->getEmbedded() ? _EditW->Font().getColor() : _EditW->getNormalTextColor();
  } else {
    BG = SystemColor(COLOR_BTNFACE);
    FG = EditWColorByState(GetThemeRenderer()->getDarkMode(), false);
  }
  std::fill(BGColors.begin(), BGColors.end(), BG);
  std::fill(FGColors.begin(), FGColors.end(), FG);
  std::fill(Styles.begin(), Styles.end(), Style);
}

void CyEditWSelectionPainter::PaintText(StringView, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
                                        TyArrayOfFontStyles&) {
  // A disabled control keeps the plain grey look of the background painter, even when text is
  // selected.
  if (!_EditW->GetEnabled()) return;
  if (!_EditW->Focused() && _EditW->getHideSelection()) return;
  // The caret may stand at either end of the selection, so the two offsets are sorted first.
  const Integer A = std::min(_EditW->getOffsetCaret(), _EditW->getOffsetCaretSidekick());
  const Integer B = std::max(_EditW->getOffsetCaret(), _EditW->getOffsetCaretSidekick());
  const TColor BG = _EditW->getFocusedSelectionBackgroundColor();
  const bool UseText = _EditW->getUseSelectionTextColor();
  const TColor FG = UseText ? _EditW->getFocusedSelectionTextColor() : TColor(0);
  const auto Last = static_cast<Integer>(BGColors.size()) - 1;
  // Offsets count from 1 and the arrays from 0, and B is exclusive: with A = 2 and B = 5, in long
  // enough arrays, the indexes 1, 2 and 3 are coloured.
  for (Integer I = A; I < B && I - 1 < Last; ++I) {
    BGColors[static_cast<size_t>(I - 1)] = BG;
    if (UseText) FGColors[static_cast<size_t>(I - 1)] = FG;
  }
}

void CyEditWWavyUnderlinePainter::PaintText(StringView, TyArrayOfColor&, TyArrayOfColor&, TyArrayOfFontStyles& Styles) {
  const Integer A = _EditW->getOffsetErrorUnderline(), B = _EditW->getOffsetErrorUnderlineSidekick();
  // An offset of -1 means no underline. Unlike the selection, the two ends are not sorted, so a
  // second end at or before the first also draws nothing.
  if (A == -1 || B <= A) return;
  const auto Last = static_cast<Integer>(Styles.size()) - 1;
  for (Integer I = A; I < B && I - 1 < Last; ++I)
    Styles[static_cast<size_t>(I - 1)] =
        static_cast<TFontStyles>(Styles[static_cast<size_t>(I - 1)] | EditWErrorUnderlineStyle);
}

// --- Text colours ---------------------------------------------------------

namespace {

// The names tell the theme and not the shade: the grey for dark mode is the lighter of the two.
constexpr TColor GreyDark = 0x9B9B9B, GreyLight = 0x646464;

// The theme matters for disabled text alone; enabled text gets the caller's colour in either mode.
TColor ByState(bool DarkMode, bool Enabled, TColor EnabledColor) {
  if (Enabled) return EnabledColor;
  return DarkMode ? GreyDark : GreyLight;
}

}  // namespace

TColor CheckBoxTextColor(bool DarkMode, bool Enabled) { return ByState(DarkMode, Enabled, SystemColor(COLOR_BTNTEXT)); }
TColor EditWColorByState(bool DarkMode, bool Enabled) {
  return ByState(DarkMode, Enabled, SystemColor(COLOR_WINDOWTEXT));
}
TColor GroupBoxTextColor(bool DarkMode, bool Enabled) { return ByState(DarkMode, Enabled, SystemColor(COLOR_BTNTEXT)); }
TColor HeaderTextColor(bool DarkMode, bool Enabled) { return ByState(DarkMode, Enabled, SystemColor(COLOR_BTNTEXT)); }

TColor PushButtonTextColor(bool DarkMode, bool Enabled) {
  // The disabled greys are fixed, so this case needs no theme data.
  if (!Enabled) return DarkMode ? GreyDark : GreyLight;
  HTHEME Theme = OpenThemeData(nullptr, DarkMode ? u"DARKMODE_EXPLORER::BUTTON" : u"BUTTON");
  COLORREF Color = 0;
  // When no theme opens, -1 takes the place of the result, so the check below fails in that case
  // too and not only when the colour can't be read.
  const HRESULT R = Theme ? GetThemeColor(Theme, 1, 1, 3803, &Color) : -1;
  // Closed before the check, so that a failing check doesn't leave the handle open.
  if (Theme) CloseThemeData(Theme);
  constexpr Integer AssertResult = 1;
  yAssert(R == 0, u"Source\\Windows\\Controls\\EditW_y", AssertResult);
  return static_cast<TColor>(Color);
}

// --- Context menu ---------------------------------------------------------

namespace {

// Set by the program and not owned here: it has to outlive the menus that use it.
TActionManagerW* MenuActionManager = nullptr;

class CyEditWPopupMenuHandler final : public CyObject, public virtual IyEditWPopupMenuHandler {
 public:
  ~CyEditWPopupMenuHandler() noexcept override = default;
  void Popup(TEditW* EditW, const TPoint& Point) override { Popup(EditW, Point.X, Point.Y); }
  void Popup(TEditW* EditW, Integer X, Integer Y) override;

 private:
  TEditW* _EditW = nullptr;
  std::unique_ptr<TActionPopupMenuW> _PopupMenu;
  // The items' actions and the manager the menu needs when the program has
  // set none; both live as long as the menu.
  std::vector<std::unique_ptr<TActionW>> _Actions;
  std::unique_ptr<TActionManagerW> _OwnManager;
};

Ref<IyEditWPopupMenuHandler> Handler;

void CyEditWPopupMenuHandler::Popup(TEditW* EditW, Integer X, Integer Y) {
  _EditW = EditW;
  // The old menu goes before its actions, because its items were given bare pointers to them. Menu
  // and actions stay alive after this call returns, until the next popup or the end of the
  // handler.
  _PopupMenu.reset();
  _Actions.clear();
  _PopupMenu = std::make_unique<TActionPopupMenuW>(nullptr);
  _PopupMenu->Name = u"EditWPopupMenu";
  _PopupMenu->ColorGroup = EditW->getColorGroup();
  if (MenuActionManager) {
    _PopupMenu->ActionManagerW = MenuActionManager;
  } else {
    // Made for the first menu that needs it and kept for the later ones.
    if (!_OwnManager) _OwnManager = std::make_unique<TActionManagerW>(nullptr);
    _PopupMenu->ActionManagerW = _OwnManager.get();
  }
  struct TyItem {
    const Char* Caption;
    Integer ImageIndex;
    std::function<void(TEditW*)> Run;
  };
  // The rows must stay in step with EditWMenuEntries, separators included, because the enabled
  // states are taken by index: row 5 is Delete in both. A row without a function is a separator.
  const TyItem Items[] = {
      {u"&Undo", 4, [](TEditW* E) { E->Undo(); }},
      {u"-", -1, nullptr},
      {u"Cu&t", 6, [](TEditW* E) { E->CutToClipboardEvent(); }},
      {u"&Copy", 7, [](TEditW* E) { E->CopyToClipboardEvent(); }},
      {u"&Paste", 8, [](TEditW* E) { E->PasteFromClipboardEvent(); }},
      {u"&Delete", -1, [](TEditW* E) { E->setSelText(u""); }},
      {u"-", -1, nullptr},
      {u"Select &All", -1, [](TEditW* E) { E->SelectAll(); }},
  };
  const std::vector<TyEditWMenuEntry> States = EditWMenuEntries(EditW);
  for (size_t I = 0; I < std::size(Items); ++I) {
    if (!Items[I].Run) {
      _PopupMenu->AddItem(nullptr, u"-");
      continue;
    }
    auto A = std::make_unique<TActionW>();
    A->setCaptionW(Items[I].Caption);
    A->SetImageIndex(Items[I].ImageIndex);
    A->SetEnabled(States[I].Enabled);
    // The handler acts on the control the menu was opened for.
    A->OnExecute = [this, Run = Items[I].Run](TBasicAction*) {
      if (_EditW) Run(_EditW);
    };
    _PopupMenu->AddItem(A.get());
    // Moving the owning pointer leaves the action at its address, so the pointer the menu just
    // received stays valid.
    _Actions.push_back(std::move(A));
  }
  const TPoint P = EditW->TWinControl::ClientToScreen(TPoint{X, Y});
  _PopupMenu->Popup(P.X, P.Y);
}

}  // namespace

std::vector<TyEditWMenuEntry> EditWMenuEntries(TEditW* E) {
  // Deleting asks for a selection and a writable control but not for a plain-text one: a selected
  // password can be deleted, while cut and copy are refused for it.
  return {
      {u"&Undo", E->CanUndo()},
      {u"-", false},
      {u"Cu&t", E->CanCutToClipboard()},
      {u"&Copy", E->CanCopyToClipboard()},
      {u"&Paste", E->CanPasteFromClipboard()},
      {u"&Delete", E->getSelLength() != 0 && !E->getReadOnly()},
      {u"-", false},
      {u"Select &All", !E->getText().empty()},
  };
}

Ref<IyEditWPopupMenuHandler> EditWPopupMenuHandler() {
  // Made on first use and shared by the edits; after a release, the next call makes a new one.
  if (!Handler) Handler = New<CyEditWPopupMenuHandler>();
  return Handler;
}

void ReleaseEditWPopupMenuHandler() { Handler = nullptr; }

void SetEditWPopupMenuActionManager(TActionManagerW* Manager) { MenuActionManager = Manager; }

TActionManagerW* EditWPopupMenuActionManager() { return MenuActionManager; }
