/*
 * Draws and runs check boxes, radio buttons, push buttons and speed buttons without the platform's
 * own button window behaviour. Free functions measure and paint a button from plain state flags,
 * and the control classes gather those flags from focus, mouse, capture and the enabled state.
 * Mouse, space key, accelerator and dialog key input all end in the virtual Click, where each
 * class changes its own state before the base class runs the action or OnClick. Check states are
 * read and written through button messages, so the properties and outside senders share one path
 * in WndProc. Text measuring depends on the font selected in the canvas, so painting and layout
 * happen inside a font bracket.
 */
#include "Controls/Widgets/Buttons_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/DesignHost_y.h"

namespace {

// A canvas bracket with the canvas's font selected; closed on every way out.
class TyButtonFontPaint {
 public:
  TyButtonFontPaint(const Ref<IxCanvas>& Canvas, bool Paint) : _Canvas(Canvas), _Paint(Paint) {
    // _Paint is kept because EndPaint must get the same value as BeginPaint; false is used for
    // measuring only. Holding the canvas by Ref keeps it alive until the bracket closes.
    _Canvas->BeginPaint(GDIs({TxGDI::xFont}), _Paint, nullptr);
  }
  ~TyButtonFontPaint() {
    try {
      _Canvas->EndPaint(_Paint, nullptr);
    } catch (...) {
      // Teardown never raises: the paint ends with the bracket.
    }
  }
  TyButtonFontPaint(const TyButtonFontPaint&) = delete;
  TyButtonFontPaint& operator=(const TyButtonFontPaint&) = delete;

 private:
  Ref<IxCanvas> _Canvas;
  bool _Paint;
};

// Inverted rectangles count as empty too, as when an inset is larger than the button.
bool ButtonRectEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

TSize ThemeTextSize(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details, HDC DC,
                    const String& Text, DWORD Flags) {
  // No bounding rectangle is passed, so the text is measured unconstrained. The size is taken as a
  // difference because the extent need not start at 0.
  TRect Extent;
  Theme->GetThemeTextExtent(DC, Details, Text, static_cast<Integer>(Text.size()), Flags, nullptr, Extent);
  return TSize{Extent.Right - Extent.Left, Extent.Bottom - Extent.Top};
}

bool ButtonDarkMode() { return GetThemeRenderer()->getDarkMode(); }

}  // namespace

// --- Captions ----------------------------------------------------------------

String StripAccelerator(StringView Caption, Integer& AccelAt) {
  // Removes the accelerator marks and reports where the marked character stands in the stripped
  // text. "Save && E&xit" becomes "Save & Exit" with AccelAt 8. A doubled mark yields one plain
  // ampersand, a lone mark at the end is dropped, and AccelAt is -1 when nothing is marked.
  String R;
  AccelAt = -1;
  for (size_t I = 0; I < Caption.size(); ++I) {
    if (Caption[I] == u'&') {
      if (I + 1 >= Caption.size()) break;
      ++I;
      // Only the first marked character is kept as the accelerator; later marks are just removed.
      if (Caption[I] != u'&' && AccelAt < 0) AccelAt = static_cast<Integer>(R.size());
    }
    R += Caption[I];
  }
  return R;
}

void DrawThemeCaption(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details,
                      HDC DC, StringView Caption, TRect Rect, DWORD Flags, TColor Color, bool ShowAccel) {
  Integer AccelAt;
  const String Text = StripAccelerator(Caption, AccelAt);
  if (Text.empty()) return;
  TDTTOpts Options;
  Options.dwFlags = DTT_TEXTCOLOR;
  Options.crText = ColorToRGB(Color);
  // The text call takes Rect by reference and may change it, so the underline is placed from this
  // copy.
  const TRect Box = Rect;
  Theme->DrawThemeTextEx(DC, Details, Text, static_cast<Integer>(Text.size()), Flags, Rect, Options);
  if (!ShowAccel || AccelAt < 0) return;
  // The platform's theme text knows no prefixes: the accelerator's
  // underline is drawn here, where the text call placed the text.
  const TSize Size = ThemeTextSize(Theme, Details, DC, Text, Flags);
  TSize Before{0, 0}, Marked{0, 0};
  // The width of the text before the accelerator gives the start of the underline, and the width
  // of the one character gives its length. Both use the font selected in DC, which must be the one
  // the caption is drawn with.
  GetTextExtentPoint32W(DC, Text.data(), AccelAt, &Before);
  GetTextExtentPoint32W(DC, Text.data() + AccelAt, 1, &Marked);
  // Repeats the alignment that Flags ask of the text call. With a box from 10 to 110 and text 40
  // wide, DT_CENTER gives X = 10 + (100 - 40) / 2 = 40.
  Integer X = Box.Left, Y = Box.Top;
  if (Flags & DT_CENTER) X = Box.Left + (Box.Right - Box.Left - Size.cx) / 2;
  else if (Flags & DT_RIGHT) X = Box.Right - Size.cx;
  if (Flags & DT_VCENTER) Y = Box.Top + (Box.Bottom - Box.Top - Size.cy) / 2;
  else if (Flags & DT_BOTTOM) Y = Box.Bottom - Size.cy;
  TTextMetric Metric{};
  GetTextMetricsW(DC, &Metric);
  // One pixel high, just under the baseline, which lies tmAscent below the top of the text.
  const TRect Line{X + Before.cx, Y + Metric.tmAscent + 1, X + Before.cx + Marked.cx, Y + Metric.tmAscent + 2};
  // Saving and restoring the DC limits the clip to this underline, so what is drawn next is not
  // cut to the caption's box.
  const int Saved = SaveDC(DC);
  IntersectClipRect(DC, Box.Left, Box.Top, Box.Right, Box.Bottom);
  HBRUSH Brush = CreateSolidBrush(ColorToRGB(Color));
  FillRect(DC, &Line, Brush);
  DeleteObject(Brush);
  RestoreDC(DC, Saved);
}

// --- Layout and painting -----------------------------------------------------

Ref<IyThemeRendererThemeDetails> GetCheckButtonDetails(bool Radio, bool Checked, bool Disabled, bool Pressed,
                                                       bool Hot) {
  // Normal, hot, pressed, disabled of each kind and check state.
  static constexpr TThemedButton Elements[2][2][4] = {
      {{tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedDisabled},
       {tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed, tbCheckBoxCheckedDisabled}},
      {{tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed,
        tbRadioButtonUncheckedDisabled},
       {tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot, tbRadioButtonCheckedPressed,
        tbRadioButtonCheckedDisabled}}};
  // Disabled wins over pressed, and pressed over hot. A checked radio button that is both pressed
  // and hot reads Elements[1][1][2], tbRadioButtonCheckedPressed.
  const int State = Disabled ? 3 : Pressed ? 2 : !Hot ? 0 : 1;
  return GetThemeRenderer()->GetDetails(Elements[Radio ? 1 : 0][Checked ? 1 : 0][State]);
}

void CalcCheckButtonLayout(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details,
                           const Ref<IxCanvas>& Canvas, const TRect& Rect, StringView Caption, TRect& GlyphRect,
                           TRect& TextRect, TRect& FocusRect) {
  // Opened for measuring only; it gives the DC the font that the caption is later drawn with.
  TyButtonFontPaint Paint(Canvas, false);
  HDC DC = Canvas->getDC();
  const Integer Height = Rect.Bottom - Rect.Top;
  TSize Glyph{0, 0};
  Theme->GetThemePartSize(DC, Details, nullptr, TS_DRAW, Glyph);
  // Only the height of Rect is used and the glyph starts at 0, so the results fit a rectangle
  // whose origin is 0, 0, such as a client rectangle. A height of 21 and a 13 by 13 glyph give 0,
  // 4, 13, 17.
  GlyphRect = TRect{0, (Height - Glyph.cy) / 2, Glyph.cx, (Height - Glyph.cy) / 2 + Glyph.cy};
  Integer AccelAt;
  const TSize Text = ThemeTextSize(Theme, Details, DC, StripAccelerator(Caption, AccelAt), DT_SINGLELINE);
  // Half the width of a "0" separates glyph and caption, so the gap grows with the font.
  const Integer Z = ThemeTextSize(Theme, Details, DC, u"0", DT_SINGLELINE).cx;
  const Integer Left = GlyphRect.Right + Z / 2, Top = (Height - Text.cy) / 2;
  // One pixel of room on each side. With the glyph ending at 13, a "0" 6 wide, a height of 21 and
  // text of 50 by 15, Left is 16 and Top is 3, which gives 15, 2, 67, 19. The right edge may pass
  // that of Rect.
  TextRect = TRect{Left - 1, Top - 1, Left + Text.cx + 1, Top + Text.cy + 1};
  FocusRect = TextRect;
}

void PaintCheckButton(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IyThemeRendererThemeDetails>& Details,
                      const Ref<IxCanvas>& Canvas, const TRect& Rect, StringView Caption, bool Disabled, bool Focused,
                      bool ShowAccel, bool ShowFocusRect) {
  TRect Glyph, Text, Focus;
  // The layout opens and closes its own bracket on the canvas, so it runs before the painting
  // bracket begins and the two do not nest.
  CalcCheckButtonLayout(Theme, Details, Canvas, Rect, Caption, Glyph, Text, Focus);
  TyButtonFontPaint Paint(Canvas, true);
  HDC DC = Canvas->getDC();
  Theme->DrawThemeBackground(DC, Details, Glyph, nullptr);
  DrawThemeCaption(Theme, Details, DC, Caption, Text, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                   CheckBoxTextColor(ButtonDarkMode(), !Disabled), ShowAccel);
  if (ShowFocusRect && Focused) {
    // The focus rectangle follows the caption, which may be wider than the control, so it is cut
    // to Rect and skipped when nothing is left.
    const TRect R{std::max(Focus.Left, Rect.Left), std::max(Focus.Top, Rect.Top), std::min(Focus.Right, Rect.Right),
                  std::min(Focus.Bottom, Rect.Bottom)};
    if (!ButtonRectEmpty(R)) DrawFocusRect(DC, &R);
  }
}

void CalcPushButtonLayout(const Ref<IxCanvas>& Canvas, const TRect& Rect, Integer ImageIndex, TCustomImageList* Images,
                          TSize CaptionSize, TRect& ImageRect, TRect& TextRect) {
  TSize Zero{0, 0};
  Canvas->TextSize(u"0", 1, false, Zero);
  // The gap between image and caption is half the width of a "0".
  const Integer H = Zero.cx / 2;
  const Integer W = Rect.Right - Rect.Left, Ht = Rect.Bottom - Rect.Top;
  const Integer TW = CaptionSize.cx, TH = CaptionSize.cy;
  if (ImageIndex != -1 && Images && TW != 0 && TH != 0) {
    const Integer IW = Images->getWidth(), IH = Images->getHeight();
    // Image, gap and caption are centred as one group. With W 100, an image 16 wide, a gap of 3
    // and a caption 41 wide, the image starts at 20 and the caption at 39, right after image and
    // gap.
    const Integer IL = Rect.Left + (W - IW - H - TW) / 2, IT = Rect.Top + (Ht - IH) / 2;
    ImageRect = TRect{IL, IT, IL + IW, IT + IH};
    const Integer TL = Rect.Left + (W + IW + H - TW) / 2, TT = Rect.Top + (Ht - TH) / 2;
    TextRect = TRect{TL, TT, TL + TW, TT + TH};
    return;
  }
  // Reached when image or caption is lacking: each is centred on its own. ImageIndex is not asked
  // here, so ImageRect can be filled with an index of -1; PaintPushButton checks the index again
  // before it draws.
  if (Images) {
    const Integer IW = Images->getWidth(), IH = Images->getHeight();
    const Integer IL = Rect.Left + (W - IW) / 2, IT = Rect.Top + (Ht - IH) / 2;
    ImageRect = TRect{IL, IT, IL + IW, IT + IH};
  } else {
    ImageRect = TRect{Rect.Left, Rect.Top, Rect.Left, Rect.Top};
  }
  const Integer TL = Rect.Left + (W - TW) / 2, TT = Rect.Top + (Ht - TH) / 2;
  TextRect = TRect{TL, TT, TL + TW, TT + TH};
}

void PaintPushButton(const Ref<IyThemeRendererThemeData>& Theme, const Ref<IxCanvas>& Canvas, const TRect& Rect,
                     StringView Caption, Integer ImageIndex, TCustomImageList* Images, bool Defaulted, bool Disabled,
                     bool Focused, bool Hot, bool Pressed, bool ShowAccel, bool ShowFocusRect) {
  TyButtonFontPaint Paint(Canvas, true);
  HDC DC = Canvas->getDC();
  // The first state that holds decides, so a disabled button never looks pressed or hot, and the
  // default look shows only when nothing else applies.
  const TThemedButton Element = Disabled    ? tbPushButtonDisabled
                                : Pressed   ? tbPushButtonPressed
                                : Hot       ? tbPushButtonHot
                                : Defaulted ? tbPushButtonDefaulted
                                            : tbPushButtonNormal;
  const Ref<IyThemeRendererThemeDetails> Details = GetThemeRenderer()->GetDetails(Element);
  Integer AccelAt;
  // Measured without accelerator marks and with flags 0, the same flags the caption is drawn with
  // below, so the text fits its rectangle.
  const TSize Size = ThemeTextSize(Theme, Details, DC, StripAccelerator(Caption, AccelAt), 0);
  TRect ImageRect, TextRect;
  CalcPushButtonLayout(Canvas, Rect, ImageIndex, Images, Size, ImageRect, TextRect);
  Theme->DrawThemeBackground(DC, Details, Rect, nullptr);
  if (!ButtonRectEmpty(ImageRect) && ImageIndex != -1 && Images) {
    // Icons only borrows the DC, which belongs to the canvas bracket; its handle is cleared before
    // it goes out of scope.
    TCanvas Icons(DC);
    Images->Draw(Icons, ImageRect.Left, ImageRect.Top, ImageIndex, !Disabled);
    Icons.setHandle(nullptr);
  }
  if (!ButtonRectEmpty(TextRect))
    DrawThemeCaption(Theme, Details, DC, Caption, TextRect, 0, PushButtonTextColor(ButtonDarkMode(), !Disabled),
                     ShowAccel);
  if (ShowFocusRect && Focused) {
    // The focus rectangle lies three pixels inside the edge, so a button six pixels wide or less
    // shows none.
    const TRect R{Rect.Left + 3, Rect.Top + 3, Rect.Right - 3, Rect.Bottom - 3};
    if (!ButtonRectEmpty(R)) DrawFocusRect(DC, &R);
  }
}

// --- TButtonControlWActionLink -------------------------------------------------

TButtonControlWActionLink::TButtonControlWActionLink(TButtonControlW* Client) : _ButtonW(Client) {
  OnChange = [this] {
    // A change of the linked action is copied to the button through the same ActionChange that
    // setAction uses.
    if (_ButtonW) _ButtonW->ActionChange(Action(), false);
  };
}

void TButtonControlWActionLink::SetCaption(StringView Value) {
  // The caption follows the action only while the link regards it as linked, so a caption set
  // apart from the action is kept.
  if (_ButtonW && IsCaptionLinked()) _ButtonW->setCaptionW(Value);
}

// --- TButtonControlW -----------------------------------------------------------

TButtonControlW::TButtonControlW(TWinControl* Owner) : TWinControlW(Owner) {
  SetColor(SystemColor(COLOR_BTNFACE));
  _ImageChangeLink.OnChange = [this](TChangeLink*) { Invalidate(); };
  // A list that goes is forgotten, so painting never reaches it.
  _ImageChangeLink.OnDestroy = [this](TChangeLink*) {
    _Images = nullptr;
    Invalidate();
  };
}

TButtonControlW::~TButtonControlW() noexcept = default;

bool TButtonControlW::getHot() { return getMouseIsWithinControl(); }

// _Down covers a held space key and a speed button that stays down. With the mouse, the button
// must hold the capture and have the pointer over it, so dragging off shows it released and
// dragging back shows it pressed again.
bool TButtonControlW::getPressed() { return _Down || (HandleAllocated() && GetCapture() == Handle() && getHot()); }

void TButtonControlW::setCaptionW(StringView Value) {
  _CaptionW = String(Value);
  CalcLayout();
  Invalidate();
}

void TButtonControlW::setAction(TBasicAction* Value) {
  // Dropping the action leaves what was copied from it in place, including OnClick, which Click
  // then falls back to.
  if (!Value) {
    _ActionLink = nullptr;
    return;
  }
  if (!_ActionLink) _ActionLink = std::make_unique<TButtonControlWActionLink>(this);
  // The link gets the action first, because ActionChange passes the caption through the link.
  _ActionLink->SetAction(Value);
  ActionChange(Value, true);
}

void TButtonControlW::ActionChange(TBasicAction* Sender, bool) {
  // A null sender, or an action that is not a TCustomAction, changes nothing.
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  // Only the caption asks the link first. Enabled state, hint, visibility and OnClick are
  // overwritten on every change of the action.
  if (_ActionLink) _ActionLink->SetCaption(A->Caption());
  SetEnabled(A->Enabled());
  HintText() = A->Hint();
  SetVisible(A->Visible());
  // The handler outlives the link: it runs without the action, which may
  // be gone by then.
  OnClick = [Execute = A->OnExecute](TWinControl*) {
    if (Execute) Execute(nullptr);
  };
}

void TButtonControlW::Click() {
  // Either the action or OnClick runs, never both; otherwise the handler copied in ActionChange
  // would run a second time.
  if (_ActionLink && _ActionLink->Action()) _ActionLink->Execute();
  else if (OnClick) OnClick(this);
}

void TButtonControlW::DialogCharEvent(WORD CharCode, TShiftState, bool& Hit) {
  // Hit is set only when the key was used and is left alone otherwise, so an earlier answer is not
  // lost.
  if (!IsAccelW(CharCode, _CaptionW) || !CanFocus()) return;
  Click();
  Hit = true;
}

void TButtonControlW::KeyDownEvent(WORD Key, TShiftState) {
  if (Key != VK_SPACE) return;
  // Held by the key, the button looks pressed wherever the pointer is, because getPressed tests
  // _Down first.
  _Down = true;
  SetCapture(Handle());
  Invalidate();
}

void TButtonControlW::KeyUpEvent(WORD Key, TShiftState) {
  if (Key != VK_SPACE) return;
  // The state is cleared and the capture released before Click, so the handler finds the button up
  // and the mouse free. Unlike a mouse release, this clicks without asking where the pointer is.
  _Down = false;
  if (GetCapture() == Handle()) ReleaseCapture();
  Invalidate();
  Click();
}

void TButtonControlW::Press() {
  TWinControlW::SetFocus();
  SetCapture(Handle());
  Invalidate();
}

// The second press of a quick pair arrives as a double click instead of a button-down message, so
// it has to press as well, or every other fast click would be lost.
void TButtonControlW::LeftButtonDoubleClickEvent() { Press(); }

void TButtonControlW::LeftButtonDownEvent(Integer, Integer, TShiftState) { Press(); }

void TButtonControlW::LeftButtonUpEvent(Integer, Integer, TShiftState) {
  if (GetCapture() == Handle()) ReleaseCapture();
  Invalidate();
  // Releasing the mouse away from the button cancels the click.
  if (getHot()) Click();
}

void TButtonControlW::CommandEvent(WORD NotifyCode) {
  if (NotifyCode == BN_CLICKED) Click();
}

void TButtonControlW::PaintBGEvent() {
  // The button sits on its parent's colour.
  Ref<IxCanvas> C = getCanvas();
  // The button's own colour is used only when there is no parent. A parent that is a
  // TWinControlVirtual is asked through getColor, any other through Color.
  TColor Colour = getColor();
  if (TWinControl* P = Parent()) {
    auto* V = dynamic_cast<TWinControlVirtual*>(P);
    Colour = V ? V->getColor() : P->Color();
  }
  C->getBrush()->setColor(Colour);
  C->getPen()->setColor(Colour);
  C->DrawRect(C->Window2Canvas(ClientRect()));
}

void TButtonControlW::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_GETTEXTLENGTH:
      // Length and text are answered from _CaptionW, so senders of the text messages see the same
      // caption that is painted.
      M.Result = static_cast<LRESULT>(_CaptionW.size());
      return;
    case WM_GETTEXT: {
      M.Result = 0;
      if (M.WParam == 0 || !M.LParam) return;
      // WParam counts the buffer's characters including the closing zero. For "Cancel" and WParam
      // 4, three characters are copied, the zero goes to index 3 and the result is 3. A size of 0
      // was turned away above, as the subtraction would wrap around.
      const size_t N = std::min(_CaptionW.size(), static_cast<size_t>(M.WParam - 1));
      auto* Out = reinterpret_cast<Char*>(M.LParam);
      std::copy_n(_CaptionW.data(), N, Out);
      Out[N] = 0;
      M.Result = static_cast<LRESULT>(N);
      return;
    }
    case WM_SETTEXT: {
      // The caption only; the window's own text stays as it is.
      const auto* In = reinterpret_cast<const Char*>(M.LParam);
      // A null text sets an empty caption.
      setCaptionW(In ? StringView(In) : StringView());
      M.Result = 1;
      return;
    }
    default:
      TWinControlW::WndProc(M);
  }
}

void TButtonControlW::StoreImages(TCustomImageList* Value) {
  // The change link moves along with the list, so that repaints and the clearing of _Images on
  // destruction come from the list now in use.
  _ImageChangeLink.SetImages(Value);
  _Images = Value;
  Invalidate();
}

void TButtonControlW::StoreImageIndex(Integer Value) {
  _ImageIndex = Value;
  Invalidate();
}

void TButtonControlW::GrowToCaption(bool Radio, bool Checked) {
  // The theme is opened for the window handle, so nothing can be measured before the window
  // exists. At design time the width stays as it was set.
  if (!HandleAllocated() || DesignHost()->IsDesignTime()) return;
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  Ref<IyThemeRendererThemeData> Theme = GetThemeRenderer()->OpenTheme(Handle(), u"BUTTON");
  TRect Glyph, Text, Focus;
  CalcCheckButtonLayout(Theme, GetCheckButtonDetails(Radio, Checked, !GetEnabled(), getPressed(), getHot()), C,
                        ClientRect(), _CaptionW, Glyph, Text, Focus);
  // Only ever widens the control: with Text.Right at 67, a width of 60 becomes 67 and a width of
  // 120 stays. A shorter caption later does not shrink it again.
  SetBounds(Left(), Top(), std::max(Width(), Text.Right), Height());
}

void TButtonControlW::PaintCheck(bool Radio, bool Checked) {
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  const TUIStates UI = getUIStates();
  // Theme class and details are chosen as in GrowToCaption, so the caption is painted at the size
  // it was measured. Accelerator underline and focus rectangle depend on the UI state flags.
  PaintCheckButton(GetThemeRenderer()->OpenTheme(Handle(), u"BUTTON"),
                   GetCheckButtonDetails(Radio, Checked, !GetEnabled(), getPressed(), getHot()), C, ClientRect(),
                   _CaptionW, !GetEnabled(), Focused(), (UI & UIStates({uiShowAccel})) != 0,
                   (UI & UIStates({uiShowFocusRect})) != 0);
}

// --- TCheckBoxW ------------------------------------------------------------------

void TCheckBoxW::CreateWnd() {
  TButtonControlW::CreateWnd();
  // A caption set before the window existed ran CalcLayout at a time when GrowToCaption returns at
  // once, so the layout is run again now that there is a handle.
  CalcLayout();
}

bool TCheckBoxW::getChecked() { return Perform(BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED); }

void TCheckBoxW::setChecked(bool Value) { Perform(BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0); }

void TCheckBoxW::Click() {
  // The state flips before the base class runs the handler, so OnClick reads the new value.
  setChecked(!getChecked());
  TButtonControlW::Click();
}

void TCheckBoxW::WndProc(TMessage& M) {
  switch (M.Msg) {
    case BM_GETCHECK:
      M.Result = _Checked ? BST_CHECKED : BST_UNCHECKED;
      return;
    case BM_SETCHECK:
      // Other values, such as BST_INDETERMINATE, leave the state as it is. Setting the state by
      // message repaints but does not click.
      if (M.WParam == BST_UNCHECKED || M.WParam == BST_CHECKED) {
        _Checked = M.WParam == BST_CHECKED;
        Invalidate();
      }
      return;
    case WM_GETDLGCODE:
      M.Result = DLGC_BUTTON;
      return;
    default:
      TButtonControlW::WndProc(M);
  }
}

// --- TRadioButtonW ---------------------------------------------------------------

void TRadioButtonW::CreateWnd() {
  TButtonControlW::CreateWnd();
  CalcLayout();
}

bool TRadioButtonW::getChecked() { return Perform(BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED); }

void TRadioButtonW::setChecked(bool Value) { Perform(BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0); }

void TRadioButtonW::Click() {
  // A click on a button that is already checked leaves it checked and still runs the handler.
  setChecked(true);
  TButtonControlW::Click();
}

void TRadioButtonW::UncheckSiblingRadioButtons() {
  TWinControl* P = Parent();
  if (!P) return;
  // The group is every TRadioButtonW directly on the same parent. Only checked siblings are
  // touched, which spares the others a message and a repaint.
  for (Integer I = 0; I < P->ControlCount(); ++I) {
    try {
      auto* R = dynamic_cast<TRadioButtonW*>(P->Controls(I));
      if (R && R != this && R->getChecked()) R->setChecked(false);
    } catch (...) {
      // One sibling that cannot be unchecked does not keep the others.
    }
  }
}

void TRadioButtonW::WndProc(TMessage& M) {
  switch (M.Msg) {
    case BM_GETCHECK:
      M.Result = _Checked ? BST_CHECKED : BST_UNCHECKED;
      return;
    case BM_SETCHECK:
      if (M.WParam == BST_CHECKED) {
        // Checking clears the siblings, while unchecking touches no other button. So the messages
        // sent to the siblings do not come back here, and a group may have no button checked.
        _Checked = true;
        UncheckSiblingRadioButtons();
        Invalidate();
      } else if (M.WParam == BST_UNCHECKED) {
        _Checked = false;
        Invalidate();
      }
      return;
    case WM_GETDLGCODE:
      M.Result = DLGC_BUTTON | DLGC_RADIOBUTTON;
      return;
    default:
      TButtonControlW::WndProc(M);
  }
}

// --- TPushButtonW ------------------------------------------------------------------

TPushButtonW::TPushButtonW(TWinControl* Owner) : TButtonControlW(Owner) {}

void TPushButtonW::setCancel(bool Value) {
  _Cancel = Value;
  Invalidate();
}

void TPushButtonW::setDefault(bool Value) {
  _Default = Value;
  // The change can alter which look applies at once, so _Defaulted is worked out again without
  // waiting for the next focus change.
  UpdateDefaulted();
  Invalidate();
}

void TPushButtonW::UpdateDefaulted() {
  TWinControl* Focus = FocusedControl();
  // While any button control has the focus, only the focused one counts as defaulted, whatever its
  // Default property says; a focused check box or radio button counts here too. With the focus
  // elsewhere, the Default property decides. So if "OK" is the default and "Cancel" has the focus,
  // Enter clicks "Cancel".
  if (dynamic_cast<TButtonControlW*>(Focus)) _Defaulted = Focus == this;
  else _Defaulted = _Default;
}

void TPushButtonW::FocusChangedEvent() {
  UpdateDefaulted();
  Invalidate();
}

void TPushButtonW::DialogKeyEvent(WORD CharCode, TShiftState Keys, bool& Hit) {
  if ((Keys & (ssShift | ssCtrl | ssAlt)) != 0) return;
  // Escape follows the Cancel property, and Enter follows the current _Defaulted rather than the
  // Default property. With Shift, Ctrl or Alt held, neither key is answered.
  const bool Answers = (CharCode == VK_ESCAPE && _Cancel) || (CharCode == VK_RETURN && _Defaulted);
  if (!Answers || !CanFocus()) return;
  Click();
  Hit = true;
}

void TPushButtonW::Click() {
  // The form gets the result before the handler runs, so a handler can still replace it, for
  // example to keep a dialog open.
  if (TForm* Form = ParentForm()) Form->SetModalResult(_ModalResult);
  TButtonControlW::Click();
}

void TPushButtonW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  const TUIStates UI = getUIStates();
  PaintPushButton(GetThemeRenderer()->OpenTheme(Handle(), u"BUTTON"), C, ClientRect(), _CaptionW, _ImageIndex, _Images,
                  _Defaulted, !GetEnabled(), Focused(), getHot(), getPressed(), (UI & UIStates({uiShowAccel})) != 0,
                  (UI & UIStates({uiShowFocusRect})) != 0);
}

void TPushButtonW::WndProc(TMessage& M) {
  if (M.Msg == WM_GETDLGCODE) {
    // Reports the Default property itself, not the _Defaulted state that moves with the focus.
    M.Result = DLGC_BUTTON | (_Default ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    return;
  }
  TButtonControlW::WndProc(M);
}

// --- TSpeedButtonW -----------------------------------------------------------------

TSpeedButtonW::TSpeedButtonW(TWinControl* Owner) : TButtonControlW(Owner) { SetTabStop(false); }

void TSpeedButtonW::setDown(bool Value) {
  // Shares _Down with the space key handling, so getPressed answers true and the button is painted
  // pressed until Down is cleared.
  _Down = Value;
  Invalidate();
}

void TSpeedButtonW::LeftButtonUpEvent(Integer X, Integer Y, TShiftState Keys) {
  // Set before the base class clicks, so the handler already reads the new Down and may clear it.
  // A release over the button leaves it down, even if it was down before; a release elsewhere
  // raises it.
  setDown(getHot());
  TButtonControlW::LeftButtonUpEvent(X, Y, Keys);
}

void TSpeedButtonW::PaintFGEvent() {
  Ref<IxCanvas> C = getCanvas();
  C->getFont()->setFont(Font());
  const TUIStates UI = getUIStates();
  PaintPushButton(GetThemeRenderer()->OpenTheme(Handle(), u"BUTTON"), C, ClientRect(), _CaptionW, _ImageIndex, _Images,
                  false, !GetEnabled(), Focused(), getHot(), getPressed(), (UI & UIStates({uiShowAccel})) != 0,
                  (UI & UIStates({uiShowFocusRect})) != 0);
}

// --- Registration --------------------------------------------------------------------

void RegisterButtonControls() {
  // The base class stands for the whole set: once it is registered, a further call does nothing.
  if (FindClass(u"TButtonControlW")) return;
  TyClassInfo B = ControlClassInfo<TButtonControlW>(u"TButtonControlW", u"", false);
  B.Properties.push_back(
      StringPropInfo<TButtonControlW>(u"CaptionW", &TButtonControlW::getCaptionW, &TButtonControlW::setCaptionW));
  B.Properties.push_back(EventPropInfo<TButtonControlW>(u"OnClick", &TButtonControlW::OnClick));
  // Registered first, because the four classes below name it as their parent; CaptionW and OnClick
  // are listed only here.
  RegisterClass(std::move(B));
  TyClassInfo C = ControlClassInfo<TCheckBoxW>(u"TCheckBoxW", u"TButtonControlW");
  C.Properties.push_back(BoolPropInfo<TCheckBoxW>(u"Checked", &TCheckBoxW::getChecked, &TCheckBoxW::setChecked));
  RegisterClass(std::move(C));
  TyClassInfo R = ControlClassInfo<TRadioButtonW>(u"TRadioButtonW", u"TButtonControlW");
  R.Properties.push_back(
      BoolPropInfo<TRadioButtonW>(u"Checked", &TRadioButtonW::getChecked, &TRadioButtonW::setChecked));
  RegisterClass(std::move(R));
  TyClassInfo P = ControlClassInfo<TPushButtonW>(u"TPushButtonW", u"TButtonControlW");
  P.Properties.push_back(BoolPropInfo<TPushButtonW>(u"Cancel", &TPushButtonW::getCancel, &TPushButtonW::setCancel));
  P.Properties.push_back(BoolPropInfo<TPushButtonW>(u"Default", &TPushButtonW::getDefault, &TPushButtonW::setDefault));
  P.Properties.push_back(
      IntegerPropInfo<TPushButtonW>(u"ImageIndex", &TPushButtonW::getImageIndex, &TPushButtonW::setImageIndex));
  P.Properties.push_back(
      IntegerPropInfo<TPushButtonW>(u"ModalResult", &TPushButtonW::getModalResult, &TPushButtonW::setModalResult));
  RegisterClass(std::move(P));
  TyClassInfo S = ControlClassInfo<TSpeedButtonW>(u"TSpeedButtonW", u"TButtonControlW");
  S.Properties.push_back(BoolPropInfo<TSpeedButtonW>(u"Down", &TSpeedButtonW::getDown, &TSpeedButtonW::setDown));
  S.Properties.push_back(
      IntegerPropInfo<TSpeedButtonW>(u"ImageIndex", &TSpeedButtonW::getImageIndex, &TSpeedButtonW::setImageIndex));
  RegisterClass(std::move(S));
}
