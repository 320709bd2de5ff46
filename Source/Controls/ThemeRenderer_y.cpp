/*
 * Wraps the Windows theme API in reference-counted objects and switches it between light and dark.
 * A caller gets the renderer, opens a theme by class name, turns an element into a part and state
 * through the tables, and passes that pair to the drawing and measuring calls. The renderer's dark
 * flag decides which class name is really opened, so theme data opened earlier keeps its old look
 * until the caller opens it again. The flag comes from a registered source and changes only when
 * UpdateDarkMode is called.
 */
#include "Controls/ThemeRenderer_y.h"

#include <functional>
#include <iterator>
#include <utility>

#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"

namespace {

constexpr Integer AssertDetailsIndex = 120;

// One table row: the two numbers the theme API needs to pick an element's look.
struct TyPartState {
  int Part, State;
};

// Indexed by each element enumeration.
constexpr TyPartState ButtonDetails[] = {{BP_PUSHBUTTON, PBS_NORMAL},
                                         {BP_PUSHBUTTON, PBS_HOT},
                                         {BP_PUSHBUTTON, PBS_PRESSED},
                                         {BP_PUSHBUTTON, PBS_DISABLED},
                                         {BP_PUSHBUTTON, PBS_DEFAULTED},
                                         {BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL},
                                         {BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL + 1},
                                         {BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL + 2},
                                         {BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL + 3},
                                         {BP_RADIOBUTTON, RBS_CHECKEDNORMAL},
                                         {BP_RADIOBUTTON, RBS_CHECKEDNORMAL + 1},
                                         {BP_RADIOBUTTON, RBS_CHECKEDNORMAL + 2},
                                         {BP_RADIOBUTTON, RBS_CHECKEDNORMAL + 3},
                                         {BP_CHECKBOX, CBS_UNCHECKEDNORMAL},
                                         {BP_CHECKBOX, CBS_UNCHECKEDNORMAL + 1},
                                         {BP_CHECKBOX, CBS_UNCHECKEDNORMAL + 2},
                                         {BP_CHECKBOX, CBS_UNCHECKEDNORMAL + 3},
                                         {BP_CHECKBOX, CBS_CHECKEDNORMAL},
                                         {BP_CHECKBOX, CBS_CHECKEDNORMAL + 1},
                                         {BP_CHECKBOX, CBS_CHECKEDNORMAL + 2},
                                         {BP_CHECKBOX, CBS_CHECKEDNORMAL + 3},
                                         {BP_CHECKBOX, CBS_MIXEDNORMAL},
                                         {BP_GROUPBOX, GBS_NORMAL},
                                         {BP_GROUPBOX, GBS_DISABLED}};
// A button element added without its row would shift or overrun the lookup, so the count is
// checked when compiling.
static_assert(std::size(ButtonDetails) == tbGroupBoxDisabled + 1, "one row per standard button element");
// The position in the table is the enumeration value, so rows may not be sorted or regrouped. The
// last group has no pressed row: index 14 is its disabled state, although disabled is the fourth
// entry in the groups at 0 and 8.
constexpr TyPartState ComboBoxDetails[] = {{CP_DROPDOWNBUTTON, CBXS_NORMAL},
                                           {CP_DROPDOWNBUTTON, CBXS_HOT},
                                           {CP_DROPDOWNBUTTON, CBXS_PRESSED},
                                           {CP_DROPDOWNBUTTON, CBXS_DISABLED},
                                           {CP_BORDER, 1},
                                           {CP_BORDER, 2},
                                           {CP_BORDER, 3},
                                           {CP_BORDER, 4},
                                           {CP_READONLY, CBXS_NORMAL},
                                           {CP_READONLY, CBXS_HOT},
                                           {CP_READONLY, CBXS_PRESSED},
                                           {CP_READONLY, CBXS_DISABLED},
                                           {CP_DROPDOWNBUTTONRIGHT, CBXS_NORMAL},
                                           {CP_DROPDOWNBUTTONRIGHT, CBXS_HOT},
                                           {CP_DROPDOWNBUTTONRIGHT, CBXS_DISABLED}};
// The last three rows cover border states 1, 3 and 4, so a state cannot be worked out from the row
// number.
constexpr TyPartState EditDetails[] = {
    {EP_EDITTEXT, ETS_NORMAL},   {EP_EDITTEXT, ETS_HOT},      {EP_EDITTEXT, ETS_SELECTED}, {EP_EDITTEXT, ETS_DISABLED},
    {EP_EDITTEXT, ETS_FOCUSED},  {EP_EDITTEXT, ETS_READONLY}, {EP_BACKGROUND, 1},          {EP_EDITBORDER_NOSCROLL, 1},
    {EP_EDITBORDER_NOSCROLL, 3}, {EP_EDITBORDER_NOSCROLL, 4}};
constexpr TyPartState ListViewDetails[] = {{LVP_LISTITEM, 1}, {LVP_LISTITEM, 2}, {LVP_LISTITEM, 3}, {LVP_LISTITEM, 4}};
// The three rows with state 2 at the end belong to parts listed further up. They stay last because
// the index follows the enumeration, not the part. State 0 goes with parts that are drawn without
// a state.
constexpr TyPartState MenuDetails[] = {{MENU_BARBACKGROUND, 1},
                                       {MENU_BARITEM, MBI_NORMAL},
                                       {MENU_BARITEM, MBI_HOT},
                                       {MENU_BARITEM, MBI_PUSHED},
                                       {MENU_POPUPBACKGROUND, 0},
                                       {MENU_POPUPBORDERS, 0},
                                       {MENU_POPUPCHECK, 1},
                                       {MENU_POPUPCHECKBACKGROUND, 1},
                                       {MENU_POPUPGUTTER, 0},
                                       {MENU_POPUPITEM, MPI_NORMAL},
                                       {MENU_POPUPITEM, MPI_HOT},
                                       {MENU_POPUPITEM, MPI_DISABLED},
                                       {MENU_POPUPITEM, MPI_DISABLEDHOT},
                                       {MENU_POPUPSEPARATOR, 0},
                                       {MENU_POPUPSUBMENU, 1},
                                       {MENU_POPUPCHECK, 2},
                                       {MENU_POPUPCHECKBACKGROUND, 2},
                                       {MENU_POPUPSUBMENU, 2}};
// Six item states come first, then closed and opened for the plain glyph at 6 and 7 and for the
// hot glyph at 8 and 9.
constexpr TyPartState TreeViewDetails[] = {{TVP_TREEITEM, TREIS_NORMAL},
                                           {TVP_TREEITEM, TREIS_HOT},
                                           {TVP_TREEITEM, TREIS_SELECTED},
                                           {TVP_TREEITEM, TREIS_DISABLED},
                                           {TVP_TREEITEM, TREIS_SELECTEDNOTFOCUS},
                                           {TVP_TREEITEM, TREIS_HOTSELECTED},
                                           {TVP_GLYPH, GLPS_CLOSED},
                                           {TVP_GLYPH, GLPS_OPENED},
                                           {TVP_HOTGLYPH, GLPS_CLOSED},
                                           {TVP_HOTGLYPH, GLPS_OPENED}};
// Only the close button has a row for each state, at indexes 3 to 6; the other three parts are
// available in state 1 alone.
constexpr TyPartState WindowDetails[] = {{WP_CAPTION, 1},
                                         {WP_MINBUTTON, 1},
                                         {WP_MAXBUTTON, 1},
                                         {WP_CLOSEBUTTON, CBS_NORMAL},
                                         {WP_CLOSEBUTTON, CBS_HOT},
                                         {WP_CLOSEBUTTON, CBS_PUSHED},
                                         {WP_CLOSEBUTTON, CBS_DISABLED}};

// A light class name and the name opened in its place in dark mode.
struct TyClassSwap {
  StringView Light, Dark;
};
// A class without a row, such as WINDOW, is opened under the same name in both modes.
constexpr TyClassSwap ClassSwaps[] = {{u"BUTTON", u"DARKMODE_EXPLORER::BUTTON"},
                                      {u"COMBOBOX", u"DARKMODE_CFD::COMBOBOX"},
                                      {u"EDIT", u"DARKMODE_CFD::EDIT"},
                                      {u"EXPLORER::TREEVIEW", u"DARKMODE_EXPLORER::TREEVIEW"},
                                      {u"MENU", u"DARKMODE::MENU"}};

// An unchanging part and state pair, so one object can be kept and reused for many calls, even
// across a change of mode.
class CyThemeRendererThemeDetails final : public CyObject, public virtual IyThemeRendererThemeDetails {
 public:
  explicit CyThemeRendererThemeDetails(TyPartState D) : _Part(D.Part), _State(D.State) {}
  Integer getPart() override { return _Part; }
  Integer getState() override { return _State; }

 private:
  const Integer _Part, _State;
};

// The table length N is deduced from the array, so the bound always fits the table passed in. Each
// call makes a new object.
template <class E, size_t N>
Ref<IyThemeRendererThemeDetails> DetailsOf(const TyPartState (&Table)[N], E Element) {
  // The cast to an unsigned type turns a negative element into a huge number, so this one
  // comparison covers both ends.
  yAssert(static_cast<size_t>(Element) < N, u"Source\\Coloring\\ThemeRenderer_y", AssertDetailsIndex);
  return New<CyThemeRendererThemeDetails>(Table[Element]);
}

// Owns one open theme handle and forwards each call to the API function of the same name. Result
// codes go through CheckHResult.
class CyThemeRendererThemeData final : public CyObject, public virtual IyThemeRendererThemeData {
 public:
  // Takes over the handle: the caller must not close it afterwards.
  explicit CyThemeRendererThemeData(HTHEME Theme) : _Theme(Theme) {}
  ~CyThemeRendererThemeData() noexcept override { ::CloseThemeData(_Theme); }

  void DrawThemeBackground(HDC DC, const Details& D, const TRect& Rect, const TRect* pClipRect) override {
    // The leading :: is essential in these methods. Without it the name would find the member
    // function instead of the API function.
    CheckHResult(::DrawThemeBackground(_Theme, DC, D->getPart(), D->getState(), &Rect, pClipRect));
  }
  void DrawThemeParentBackground(HWND Wnd, HDC DC, const TRect* pRect) override {
    // The parent paints here, so the theme handle plays no part.
    CheckHResult(::DrawThemeParentBackground(Wnd, DC, pRect));
  }
  void DrawThemeText(HDC DC, const Details& D, StringView Text, Integer CharCount, DWORD TextFlags, DWORD TextFlags2,
                     const TRect& Rect) override {
    // A view need not end in a zero character, so a String copy supplies the pointer. The
    // temporary lives until the end of the statement, which covers the API call.
    CheckHResult(::DrawThemeText(_Theme, DC, D->getPart(), D->getState(), String(Text).c_str(), Count(Text, CharCount),
                                 TextFlags, TextFlags2, &Rect));
  }
  void DrawThemeTextEx(HDC DC, const Details& D, StringView Text, Integer CharCount, DWORD TextFlags, TRect& Rect,
                       const TDTTOpts& Opts) override {
    // Rect is passed writable because the API can return the measured rectangle in it when the
    // options ask for a calculation.
    CheckHResult(::DrawThemeTextEx(_Theme, DC, D->getPart(), D->getState(), String(Text).c_str(),
                                   Count(Text, CharCount), TextFlags, &Rect, &Opts));
  }
  void GetThemeBackgroundContentRect(HDC DC, const Details& D, const TRect& pBoundingRect,
                                     TRect& pContentRect) override {
    CheckHResult(
        ::GetThemeBackgroundContentRect(_Theme, DC, D->getPart(), D->getState(), &pBoundingRect, &pContentRect));
  }
  void GetThemeColor(const Details& D, Integer PropId, COLORREF& Color) override {
    CheckHResult(::GetThemeColor(_Theme, D->getPart(), D->getState(), PropId, &Color));
  }
  void GetThemeMargins(HDC DC, const Details& D, Integer PropId, const TRect* pRect, TMargins& Margins) override {
    CheckHResult(::GetThemeMargins(_Theme, DC, D->getPart(), D->getState(), PropId, pRect, &Margins));
  }
  void GetThemePartSize(HDC DC, const Details& D, const TRect* pRect, TThemeSize ThemeSize, TSize& Size) override {
    CheckHResult(::GetThemePartSize(_Theme, DC, D->getPart(), D->getState(), pRect, ThemeSize, &Size));
  }
  void GetThemeSysFont(Integer FontId, TLogFont& LogFont) override {
    CheckHResult(::GetThemeSysFont(_Theme, FontId, &LogFont));
  }
  void GetThemeTextExtent(HDC DC, const Details& D, StringView Text, Integer CharCount, DWORD TextFlags,
                          const TRect* pBoundingRect, TRect& ExtentRect) override {
    CheckHResult(::GetThemeTextExtent(_Theme, DC, D->getPart(), D->getState(), String(Text).c_str(),
                                      Count(Text, CharCount), TextFlags, pBoundingRect, &ExtentRect));
  }
  bool IsThemeBackgroundPartiallyTransparent(const Details& D) override {
    // This API function answers a BOOL rather than a result code, so there is nothing to check for
    // failure.
    return ::IsThemeBackgroundPartiallyTransparent(_Theme, D->getPart(), D->getState()) != 0;
  }
  // The name is the one really opened, which in dark mode can differ from the one the caller asked
  // for.
  String getClassName() override { return ThemeClassName(_Theme); }
  bool getIsDark() override { return ThemeIsDark(_Theme); }

 private:
  // A count of −1 means the whole text; no count reaches past its end.
  static int Count(StringView Text, Integer CharCount) {
    const auto Size = static_cast<Integer>(Text.size());
    // For a text of 5 characters, -1 and 9 both give 5, while 3 gives 3 and 0 gives 0.
    return CharCount < 0 || CharCount > Size ? Size : CharCount;
  }
  HTHEME _Theme;
};

// Held in a function-local static so that it can be set before the renderer exists. It is empty
// until then.
std::function<bool()>& DarkModeSource() {
  static std::function<bool()> Source;
  return Source;
}

bool ManagerDarkMode() {
  const auto& Source = DarkModeSource();
  // Without a source the answer is light; the test also keeps an empty function from being called,
  // which would throw.
  return Source && Source();
}

// Walks a control and its children, parent first.
void PostThemeChanged(TWinControl* Control) {
  // A child window cannot exist without its parent's window, so the whole branch can be skipped.
  if (!Control->HandleAllocated()) return;
  // Posted, not sent: the handlers run from the message loop, after the switch of mode has
  // finished.
  PostMessageW(Control->Handle(), WM_THEMECHANGED, 0, 0);
  for (Integer I = 0; I < Control->ControlCount(); ++I) PostThemeChanged(Control->Controls(I));
}

// Holds the current mode and applies it to each name before the API sees it.
class CyThemeRenderer final : public CyObject, public virtual IyThemeRenderer {
 public:
  // The theme layer is told the mode at once, so the first theme opened already matches it. If no
  // source is registered yet, the renderer starts light and UpdateDarkMode catches up later.
  CyThemeRenderer() : _DarkMode(ManagerDarkMode()) { SetThemeDarkMode(_DarkMode); }

  Ref<IyThemeRendererThemeData> OpenTheme(HWND Wnd, StringView ClassList) override {
    // The translated name is kept because the error text below reports what was really tried.
    const String Opened = DarkModeClassList(ClassList, _DarkMode);
    HTHEME Theme = ::OpenThemeData(Wnd, Opened);
    if (!Theme) throw QuillException(FormatThemeError(Opened));
    // From here the returned object closes the handle when its last reference goes.
    return New<CyThemeRendererThemeData>(Theme);
  }
  void SetWindowTheme(HWND Wnd, StringView SubAppName, const Char* SubIdList) override {
    // Only the application name is translated; the id list is passed on as given, and may be null.
    const String Name = DarkModeSubAppName(SubAppName, _DarkMode);
    CheckHResult(::SetWindowTheme(Wnd, Name.c_str(), SubIdList));
  }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedButton E) override { return DetailsOf(ButtonDetails, E); }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedComboBox E) override { return DetailsOf(ComboBoxDetails, E); }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedEdit E) override { return DetailsOf(EditDetails, E); }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedListView E) override { return DetailsOf(ListViewDetails, E); }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedMenu E) override { return DetailsOf(MenuDetails, E); }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedTreeView E) override { return DetailsOf(TreeViewDetails, E); }
  Ref<IyThemeRendererThemeDetails> GetDetails(TThemedWindow E) override { return DetailsOf(WindowDetails, E); }

  COLORREF GetThemeSysColor(Integer ColorId) override {
    // The count is tested first, so Forms(0) is not asked for in an empty list. A null window is
    // accepted by OpenThemeData.
    HWND Main = FormCount() > 0 && Forms(0)->HandleAllocated() ? Forms(0)->Handle() : nullptr;
    HTHEME Theme = ::OpenThemeData(Main, DarkModeClassList(u"WINDOW", _DarkMode));
    // The theme is opened directly, not through OpenTheme, so a missing theme leads to the plain
    // system colour instead of an exception.
    if (!Theme) return ::GetSysColor(ColorId);
    // The colour has to be read before the handle is closed on the next line.
    const COLORREF Color = ::GetThemeSysColor(Theme, ColorId);
    ::CloseThemeData(Theme);
    return Color;
  }

  void UpdateDarkMode() override {
    const bool DarkMode = ManagerDarkMode();
    // Repeated notices with the same mode end here, without repainting every form.
    if (DarkMode == _DarkMode) return;
    // The flag and the theme layer change before any form is told, so a handler that reopens its
    // theme gets the new names.
    _DarkMode = DarkMode;
    SetThemeDarkMode(DarkMode);
    // Forms made or freed by a handler must not upset the walk: take the
    // list first.
    std::vector<TForm*> List;
    for (Integer I = 0; I < FormCount(); ++I) List.push_back(Forms(I));
    for (TForm* Form : List) {
      PostThemeChanged(Form);
      // A form 800 wide goes to 801 and back to 800. Two real size changes reach it, where setting
      // the same bounds again would change nothing, and it ends at its former width.
      Form->SetBounds(Form->Left(), Form->Top(), Form->Width() + 1, Form->Height());
      Form->SetBounds(Form->Left(), Form->Top(), Form->Width() - 1, Form->Height());
    }
  }
  bool getDarkMode() override { return _DarkMode; }

 private:
  static String FormatThemeError(StringView ClassList) {
    return u"Cannot open the theme of \"" + String(ClassList) + u"\".";
  }
  bool _DarkMode;
};

// The single shared renderer, empty until first asked for and again after a release.
Ref<IyThemeRenderer>& ThemeRendererSlot() {
  static Ref<IyThemeRenderer> Slot;
  return Slot;
}

}  // namespace

// The whole list must equal a table entry. MENU becomes DARKMODE::MENU in dark mode, while a list
// of several classes, or a name that is already dark, comes back unchanged.
String DarkModeClassList(StringView ClassList, bool DarkMode) {
  if (DarkMode)
    for (const auto& S : ClassSwaps)
      if (ClassList == S.Light) return String(S.Dark);
  return String(ClassList);
}

String DarkModeSubAppName(StringView SubAppName, bool DarkMode) {
  // EXPLORER is the one application name with a dark form; others pass through in both modes.
  if (DarkMode && SubAppName == u"EXPLORER") return u"DARKMODE_EXPLORER";
  return String(SubAppName);
}

Ref<IyThemeRenderer> GetThemeRenderer() {
  auto& Slot = ThemeRendererSlot();
  // Made on first use without a lock, so first calls must not race.
  if (!Slot) Slot = New<CyThemeRenderer>();
  return Slot;
}

// Drops only the shared reference: a caller still holding the renderer keeps it alive, and the
// next GetThemeRenderer makes another that reads the mode afresh.
void ReleaseThemeRenderer() { ThemeRendererSlot() = nullptr; }

// Storing a source does not apply it. An existing renderer keeps its mode until UpdateDarkMode
// asks the new source.
void SetThemeDarkModeSource(std::function<bool()> Source) { DarkModeSource() = std::move(Source); }
