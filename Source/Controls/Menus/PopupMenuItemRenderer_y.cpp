#include "Controls/Menus/PopupMenuItemRenderer_y.h"

#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"

namespace {

// A caption without its accelerator marks, and the position of the marked
// character in it (-1 for none). The platform's theme text has no prefix
// processing, so the renderer does it: marks never show and never count.
String StripPrefix(StringView S, Integer& AccelAt) {
  String R;
  AccelAt = -1;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '&' && I + 1 < S.size()) {
      if (S[I + 1] != '&' && AccelAt < 0) AccelAt = static_cast<Integer>(R.size());
      ++I;
    } else if (S[I] == '&') continue;
    R += S[I];
  }
  return R;
}

class CyPopupMenuItemRenderer final : public CyObject, public virtual IyPopupMenuItemRenderer {
 public:
  void UpdateMonitor(TyColorGroup ColorGroup, const TMonitor& Monitor, bool UseDefaultFont) override {
    if (ColorGroup != colGroupA && ColorGroup != colGroupB) ShouldNeverHappen();
    _Monitor = Monitor;
    _ThemeData = GetThemeRenderer()->OpenTheme(nullptr, u"MENU");
    _UseDefaultFont = UseDefaultFont;
    auto Scaled = [&](Integer V) { return CyDPIExpert::AdjustFontHeight(Monitor, V); };
    auto To96 = [&](Integer V) { return CyDPIExpert::AntiAdjustFontHeight(Monitor, V); };
    _DX_INBETWEEN_IMAGE_AND_CAPTION = Scaled(3);
    _DX_INBETWEEN_CAPTION_AND_SHORTCUT = Scaled(20);
    _DX_MARGIN = Scaled(20);
    _Margins = {};
    _PartSizes = {};
    _Layouts = {};
    _Margins[idCheckBackground] = ContentMargins(tmPopupCheckBackgroundNormal);
    _Margins[idCheckBackground].cxRightWidth = 0;
    _Margins[idCheck] = ContentMargins(tmPopupCheckNormal);
    _Margins[idCheck].cxRightWidth = 0;
    const Integer G = FontManager()->getSmallGlyphSizes(MenuFontID);
    _PartSizes[idCheck] = TSize{G, G};
    _Margins[idSeparator] = ContentMargins(tmPopupSubMenuNormal);
    const TSize Sub = PartSize(tmPopupSubMenuNormal);
    _PartSizes[idSeparator] = TSize{To96(Sub.cx), To96(Sub.cy) / 2};
    _Margins[idSubMenu] = ContentMargins(tmPopupSubMenuNormal);
    _PartSizes[idSubMenu] = TSize{To96(Sub.cx), To96(Sub.cy)};
    const TMargins& CM = _Margins[idCheck];
    _PartSizes[idCheckBackground] = TSize{CM.cxLeftWidth + _PartSizes[idCheck].cx + CM.cxRightWidth,
                                          CM.cyTopHeight + _PartSizes[idCheck].cy + CM.cyBottomHeight};
    TMargins& BM = _Margins[idCheckBackground];
    BM.cxLeftWidth += CM.cxLeftWidth, BM.cxRightWidth += CM.cxRightWidth;
    BM.cyTopHeight += CM.cyTopHeight, BM.cyBottomHeight += CM.cyBottomHeight;
    for (int P = 0; P < TyPartCount; ++P) {
      TMargins& M = _Margins[P];
      M = TMargins{Scaled(M.cxLeftWidth), Scaled(M.cxRightWidth), Scaled(M.cyTopHeight), Scaled(M.cyBottomHeight)};
      _PartSizes[P] = TSize{Scaled(_PartSizes[P].cx), Scaled(_PartSizes[P].cy)};
      MinOf(P);
    }
  }

  void CalcMinSize(TCanvas& Canvas, TySVGImageList* SVGImageList, StringView TextCaption, StringView TextShortcut,
                   bool ShowAccelChar, bool, bool, bool, bool HasSubMenu, TSize& MinSize) override {
    if (TextCaption == u"-") {
      MinSize = TSize{_MinSizes[idCheckBackground].cx + _MinSizes[idSeparator].cx, _MinSizes[idSeparator].cy};
      return;
    }
    Update(Canvas, TextCaption, TextShortcut, ShowAccelChar);
    MinSize = CalcMinSizeText(SVGImageList, TextShortcut, HasSubMenu);
  }

  void Draw(TCanvas& Canvas, const TRect& Rect, TySVGImageList* SVGImageList, Integer ImageIndex,
            StringView TextCaption, StringView TextShortcut, bool ShowAccelChar, bool IsChecked, bool IsDisabled,
            bool IsHot, bool HasSubMenu, TyColorGroup ColorGroup) override {
    if (ColorGroup != colGroupA && ColorGroup != colGroupB) ShouldNeverHappen();
    const TyThemePalette& P = ThemePalette();
    if (TextCaption == u"-") {
      LayoutSeparator(Rect);
      Fill(Canvas, Rect, P[39]);
      const TRect& L = _Layouts[idSeparator];
      if (ColorGroup == colGroupA) {
        _ThemeData->DrawThemeBackground(Canvas.getHandle(), Details(tmPopupSeparator), L, nullptr);
      } else {
        Canvas.Pen().setColor(P[49]);
        const Integer Y = (L.Top + L.Bottom) / 2;
        Canvas.MoveTo(L.Left, Y);
        Canvas.LineTo(L.Right, Y);
      }
      return;
    }
    Update(Canvas, TextCaption, TextShortcut, ShowAccelChar);
    const TSize Min = CalcMinSizeText(SVGImageList, TextShortcut, HasSubMenu);
    LayoutText(Rect, Min.cx, SVGImageList, TextShortcut);
    TThemedMenu CheckBg, Check, Selection, SubMenu, Caption, Shortcut;
    if (IsDisabled) {
      CheckBg = tmPopupCheckBackgroundDisabled, Check = tmPopupCheckDisabled, SubMenu = tmPopupSubMenuDisabled;
      Selection = Caption = Shortcut = IsHot ? tmPopupItemDisabledHot : tmPopupItemDisabled;
    } else {
      CheckBg = tmPopupCheckBackgroundNormal, Check = tmPopupCheckNormal, SubMenu = tmPopupSubMenuNormal;
      Selection = Caption = IsHot ? tmPopupItemHot : tmPopupItemNormal;
      Shortcut = IsHot ? tmPopupItemHot : tmPopupItemDisabled;
    }
    Fill(Canvas, Rect, P[39]);
    Fill(Canvas, _Layouts[idSelection], P[40 + StateIndex(Selection)]);
    HDC DC = Canvas.getHandle();
    if (IsChecked) {
      _ThemeData->DrawThemeBackground(DC, Details(CheckBg), _Layouts[idCheckBackground], nullptr);
      _ThemeData->DrawThemeBackground(DC, Details(Check), _Layouts[idCheck], nullptr);
    }
    if (SVGImageList && ImageIndex != -1)
      SVGImageList->Draw(Canvas, _Layouts[idCheck].Left, _Layouts[idCheck].Top, ImageIndex, !IsDisabled, IsHot);
    DrawText(Canvas, _Layouts[idTextCaption], TextCaption, Caption, P[43 + StateIndex(Caption)], ShowAccelChar);
    DrawText(Canvas, _Layouts[idTextShortcut], TextShortcut, Shortcut, P[46 + StateIndex(Shortcut)], ShowAccelChar);
    if (HasSubMenu) _ThemeData->DrawThemeBackground(DC, Details(SubMenu), _Layouts[idSubMenu], nullptr);
  }

  const TMonitor& getMonitor() override { return _Monitor; }
  bool getUseDefaultFont() override { return _UseDefaultFont; }
  const TyArrayOfMargins& getMargins() override { return _Margins; }
  const TyArrayOfSizes& getPartSizes() override { return _PartSizes; }
  const TyArrayOfSizes& getMinSizes() override { return _MinSizes; }
  const TyArrayOfRects& getLayouts() override { return _Layouts; }
  void getGaps(Integer& ImageCaption, Integer& CaptionShortcut, Integer& Margin) override {
    ImageCaption = _DX_INBETWEEN_IMAGE_AND_CAPTION, CaptionShortcut = _DX_INBETWEEN_CAPTION_AND_SHORTCUT,
    Margin = _DX_MARGIN;
  }

 private:
  Ref<IyThemeRendererThemeDetails> Details(TThemedMenu E) { return GetThemeRenderer()->GetDetails(E); }
  Integer StateIndex(TThemedMenu E) { return ThemeDetails2PopupMenuItemState(Details(E)->getState()); }
  TMargins ContentMargins(TThemedMenu E) {
    TMargins M;
    _ThemeData->GetThemeMargins(nullptr, Details(E), TMT_CONTENTMARGINS, nullptr, M);
    return M;
  }
  TSize PartSize(TThemedMenu E) {
    TSize S{0, 0};
    _ThemeData->GetThemePartSize(nullptr, Details(E), nullptr, TS_TRUE, S);
    return S;
  }
  void MinOf(int P) {
    const TMargins& M = _Margins[P];
    _MinSizes[P] =
        TSize{M.cxLeftWidth + _PartSizes[P].cx + M.cxRightWidth, M.cyTopHeight + _PartSizes[P].cy + M.cyBottomHeight};
  }
  static void Fill(TCanvas& Canvas, const TRect& R, TColor Color) {
    Canvas.Brush().setColor(Color);
    Canvas.Brush().setStyle(TBrushStyle::bsSolid);
    Canvas.FillRect(R);
  }
  TSize Extent(TCanvas& Canvas, StringView Text) {
    Integer Accel;
    const String T = StripPrefix(Text, Accel);
    if (T.empty()) return TSize{0, 0};
    Canvas.TextExtent(u" ");  // selects the canvas's font into its context
    TRect E;
    _ThemeData->GetThemeTextExtent(Canvas.getHandle(), Details(tmPopupItemNormal), T, static_cast<Integer>(T.size()),
                                   DT_SINGLELINE, nullptr, E);
    return TSize{E.Right - E.Left, E.Bottom - E.Top};
  }
  void Update(TCanvas& Canvas, StringView Caption, StringView Shortcut, bool) {
    _PartSizes[idTextCaption] = Extent(Canvas, Caption);
    _PartSizes[idTextShortcut] = Extent(Canvas, Shortcut);
    _MinSizes[idTextCaption] = _PartSizes[idTextCaption];
    _MinSizes[idTextShortcut] = _PartSizes[idTextShortcut];
  }
  Integer CheckColumn() const { return std::max(_MinSizes[idCheckBackground].cx, _MinSizes[idCheck].cx); }
  TSize CalcMinSizeText(TySVGImageList* SVG, StringView Shortcut, bool HasSubMenu) {
    Integer cx = 0, cy = 0;
    if (_UseDefaultFont && !SVG) cx += _DX_MARGIN + CheckColumn();
    else cx += CheckColumn() + _DX_INBETWEEN_IMAGE_AND_CAPTION;
    cx += _PartSizes[idTextCaption].cx;
    cy = std::max(cy, 4 * _PartSizes[idTextCaption].cy / 3);
    cx += Shortcut.empty() ? _DX_MARGIN : _DX_INBETWEEN_CAPTION_AND_SHORTCUT;
    cx += _PartSizes[idTextShortcut].cx;
    cy = std::max(cy, 4 * _PartSizes[idTextShortcut].cy / 3);
    if (!Shortcut.empty()) cx += _DX_MARGIN;
    if (HasSubMenu) cx += _DX_MARGIN + _PartSizes[idSubMenu].cx;
    return TSize{cx, cy};
  }
  void Place(int P, Integer X, Integer Y, const TRect& R) {
    const TMargins& M = _Margins[P];
    TRect L{X + M.cxLeftWidth, Y + M.cyTopHeight, X + M.cxLeftWidth + _PartSizes[P].cx,
            Y + M.cyTopHeight + _PartSizes[P].cy};
    const Integer D = (R.Bottom - R.Top - M.cyTopHeight - _PartSizes[P].cy - M.cyBottomHeight) / 2;
    L.Top += D, L.Bottom += D;
    _Layouts[P] = L;
  }
  void LayoutText(const TRect& R, Integer MinCX, TySVGImageList* SVG, StringView Shortcut) {
    Integer X = R.Left;
    const Integer Y = R.Top;
    if (!(_UseDefaultFont && !SVG)) {
      Place(idCheckBackground, X, Y, R);
      Place(idCheck, X, Y, R);
      X += CheckColumn() + _DX_INBETWEEN_IMAGE_AND_CAPTION;
    } else X += _DX_MARGIN;
    Place(idTextCaption, X, Y, R);
    X += _PartSizes[idTextCaption].cx + (R.Right - R.Left - MinCX);
    if (!Shortcut.empty()) {
      X += _DX_INBETWEEN_CAPTION_AND_SHORTCUT;
      Place(idTextShortcut, X, Y, R);
      X += _PartSizes[idTextShortcut].cx + _DX_MARGIN;
    } else X += _DX_MARGIN;
    Place(idSubMenu, X, Y, R);
    _Layouts[idSelection] = R;
  }
  void LayoutSeparator(const TRect& R) {
    const TMargins& M = _Margins[idSeparator];
    TRect L;
    L.Left = R.Left + _MinSizes[idCheckBackground].cx + _DX_INBETWEEN_IMAGE_AND_CAPTION;
    L.Top = R.Top + (R.Bottom - R.Top - M.cyTopHeight - _PartSizes[idSeparator].cy - M.cyBottomHeight) / 2;
    L.Right = R.Right - _DX_MARGIN;
    L.Bottom = L.Top + _MinSizes[idSeparator].cy;
    _Layouts[idSeparator] = L;
  }
  void DrawText(TCanvas& Canvas, TRect R, StringView Text, TThemedMenu E, TColor Color, bool ShowAccelChar) {
    Integer Accel;
    const String T = StripPrefix(Text, Accel);
    if (T.empty()) return;
    Canvas.TextExtent(u" ");
    TDTTOpts O;
    O.dwFlags = DTT_TEXTCOLOR;
    O.crText = ColorToRGB(Color);
    HDC DC = Canvas.getHandle();
    _ThemeData->DrawThemeTextEx(DC, Details(E), T, static_cast<Integer>(T.size()), DT_SINGLELINE, R, O);
    if (ShowAccelChar && Accel >= 0 && Accel < static_cast<Integer>(T.size())) {
      TSize Before{0, 0}, Char{0, 0};
      GetTextExtentPoint32W(DC, T.data(), Accel, &Before);
      GetTextExtentPoint32W(DC, T.data() + Accel, 1, &Char);
      Canvas.Pen().setColor(Color);
      const Integer Y = R.Top + Char.cy - 1;
      Canvas.MoveTo(R.Left + Before.cx, Y);
      Canvas.LineTo(R.Left + Before.cx + Char.cx, Y);
    }
  }

  TyArrayOfMargins _Margins{};
  TyArrayOfSizes _PartSizes{}, _MinSizes{};
  TyArrayOfRects _Layouts{};
  TMonitor _Monitor;
  bool _UseDefaultFont = false;
  Integer _DX_INBETWEEN_IMAGE_AND_CAPTION = 0, _DX_INBETWEEN_CAPTION_AND_SHORTCUT = 0, _DX_MARGIN = 0;
  Ref<IyThemeRendererThemeData> _ThemeData;
};

Ref<IyPopupMenuItemRenderer>& ItemRendererSlot() {
  static Ref<IyPopupMenuItemRenderer> S;
  return S;
}

}  // namespace

Integer ThemeDetails2PopupMenuItemState(Integer State) {
  switch (State) {
    case 1:
      return 2;
    case 2:
      return 1;
    case 3:
    case 4:
      return 0;
    default:
      ShouldNeverHappen();
  }
}

Ref<IyPopupMenuItemRenderer> GetPopupMenuItemRenderer() {
  if (!ItemRendererSlot()) ItemRendererSlot() = New<CyPopupMenuItemRenderer>();
  return ItemRendererSlot();
}

void ReleasePopupMenuItemRenderer() { ItemRendererSlot() = nullptr; }
