#include "Controls/Widgets/ColorBoxW_y.h"

#include <cstring>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/ImageListManager_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/Exceptions_y.h"

namespace {

// The sixteen standard colours in the order of the list.
constexpr TColor StandardColors[16] = {0x000000, 0xFF0000, 0xFFFF00, 0x808080, 0x008000, 0x00FF00, 0xFF00FF, 0x000080,
                                       0x800000, 0x008080, 0x800080, 0x0000FF, 0xC0C0C0, 0x808000, 0xFFFFFF, 0x00FFFF};

}  // namespace

// --- CyColor -----------------------------------------------------------------------

Int64 CyColor::CompareToObject(const Ref<IyObject>& O) {
  if (Ref<IyColor> C = Query<IyColor>(O)) return static_cast<Int64>(static_cast<int32_t>(_Color - C->getColor()));
  return CyObject::CompareToObject(O);
}

bool CyColor::IsSameAsObject(const Ref<IyObject>& O) {
  if (Ref<IyColor> C = Query<IyColor>(O)) return C->getColor() == _Color;
  return CyObject::IsSameAsObject(O);
}

// --- The swatches ---------------------------------------------------------------------

TColorBoxImageListW::TColorBoxImageListW(TColorBoxW* ColorBox) : _ColorBox(ColorBox) {
  Owner = ColorBox;
  TSVGIconImageList::setSize(16, 16);
}

void TColorBoxImageListW::AdjustSize(Integer Width, Integer Height) {
  BeginUpdate();
  try {
    setSize(Width, Height);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TColorBoxImageListW::DoDraw(Integer Index, TCanvas& Canvas, Integer X, Integer Y, Integer, bool) {
  if (!_ColorBox || Index < 0 || Index >= _ColorBox->getColorsCount()) return;
  const TColor Colour = _ColorBox->getColors(Index);
  const TBrushStyle BrushStyle = Canvas.Brush().getStyle();
  const TPenStyle PenStyle = Canvas.Pen().getStyle();
  Canvas.Brush().setColor(Colour == NoColorValue ? 0xFFFFFF : Colour);
  Canvas.Pen().setColor(0);
  if (Colour == NoneColorValue) {
    Canvas.Brush().setStyle(TBrushStyle::bsClear);
    Canvas.Pen().setStyle(TPenStyle::psDot);
  }
  Canvas.Rectangle(X, Y, X + getWidth(), Y + getHeight());
  Canvas.Brush().setStyle(BrushStyle);
  Canvas.Pen().setStyle(PenStyle);
}

// --- TColorBoxW ---------------------------------------------------------------------------

TColorBoxW::TColorBoxW(TWinControl* Owner) : TWinControlWrapper(Owner) {}

TColorBoxW::~TColorBoxW() noexcept {
  if (_ComboBoxW) {
    _ComboBoxW->OnRollUp = nullptr;
    _ComboBoxW->OnSize = nullptr;
    _ComboBoxW->setImages(nullptr);
  }
  delete _Images;
}

TWinControl* TColorBoxW::CreateWinControl() {
  _ComboBoxW = new TComboBoxW(this);
  _Images = new TColorBoxImageListW(this);
  _ComboBoxW->setDropDownCount(-1);
  _ComboBoxW->setImages(_Images);
  _ComboBoxW->setShowFocusRect(false);
  _ComboBoxW->setStyle(boxDropDownList);
  _ComboBoxW->SetParent(this);
  _ComboBoxW->OnRollUp = [this](TComboBoxW* Sender) { RollUpEvent(Sender); };
  _ComboBoxW->OnSize = [this](TWinControlW* Sender) { SizeEvent(Sender); };
  Fill();
  return _ComboBoxW;
}

void TColorBoxW::Fill() {
  _ComboBoxW->ItemsClear();
  const bool Custom = (_Styles & ColorBoxWStyles(cbsCustom)) != 0;
  if (Custom) _ComboBoxW->ItemsAdd(0, 0, u"Custom...", New<CyColor>(NoColorValue));
  for (TColor C : StandardColors) _ComboBoxW->ItemsAdd(0, _ComboBoxW->getItemsCount(), ColorToName(C), New<CyColor>(C));
  _ComboBoxW->setItemIndex(Custom ? 1 : 0);
  if (_Styles & ColorBoxWStyles(cbsTransparent))
    _ComboBoxW->ItemsAdd(0, _ComboBoxW->getItemsCount(), u"Transparent", New<CyColor>(NoneColorValue));
}

TColor TColorBoxW::getColors(Integer Index) {
  return QueryOrRaise<IyColor>(_ComboBoxW->getItemsObjects(Index))->getColor();
}

TColor TColorBoxW::getSelectedColor() {
  const Integer I = getItemIndex();
  return I == -1 ? NoColorValue : getColors(I);
}

void TColorBoxW::setSelectedColor(TColor Color) {
  const Ref<IyObject> Wanted = New<CyColor>(Color);
  for (Integer I = 0; I < getColorsCount(); ++I) {
    if (Wanted->CompareToObject(_ComboBoxW->getItemsObjects(I)) == 0) {
      setItemIndex(I);
      return;
    }
  }
  if ((_Styles & ColorBoxWStyles(cbsCustom)) == 0) return;
  QueryOrRaise<IyColor>(_ComboBoxW->getItemsObjects(0))->setColor(Color);
  if (getItemIndex() != 0) {
    setItemIndex(0);
    return;
  }
  // The entry's text stays "Custom...": the combo box reports nothing itself.
  if (_ComboBoxW->OnSelect) _ComboBoxW->OnSelect(_ComboBoxW);
  _ComboBoxW->RepaintParts();
}

void TColorBoxW::setStyles(TColorBoxWStyles Value) {
  _Styles = Value;
  Fill();
}

void TColorBoxW::RollUpEvent(TComboBoxW*) {
  if ((_Styles & ColorBoxWStyles(cbsCustom)) == 0 || getItemIndex() != 0) return;
  TyColorDialogConfig Dialog;
  Dialog.Owner = HandleAllocated() ? Handle() : nullptr;
  Dialog.Color = getColors(0);
  char Line[24];
  snprintf(Line, sizeof Line, "ColorA=%.8x", static_cast<unsigned>(Dialog.Color));
  Dialog.CustomColors.push_back(String(Line, Line + strlen(Line)));
  if (ChooseColorDialog(Dialog)) setSelectedColor(Dialog.Color);
}

void TColorBoxW::SizeEvent(TWinControlW*) {
  if (_ComboBoxW) SetHeight(_ComboBoxW->Height());
}

// --- Registration ------------------------------------------------------------------------

void RegisterColorBoxControls() {
  if (!FindClass(u"TColorBoxW")) {
    TyClassInfo I = ControlClassInfo<TColorBoxW>(u"TColorBoxW", u"", false);
    // Made by name through the wrapper's rule: constructed, then completed.
    I.Create = [](TWinControl* Owner) -> void* {
      auto* C = new TColorBoxW(Owner);
      C->Construct();
      return C;
    };
    TyPropInfo Styles;
    Styles.Name = u"Styles";
    Styles.Kind = TTypeKind::tkSet;
    Styles.TypeName = u"TColorBoxWStyles";
    Styles.ValueNames = {u"cbsCustom", u"cbsTransparent"};
    Styles.Get = [](void* O) {
      const TColorBoxWStyles S = static_cast<TColorBoxW*>(O)->getStyles();
      String R = u"[";
      if (S & ColorBoxWStyles(cbsCustom)) R += u"cbsCustom";
      if (S & ColorBoxWStyles(cbsTransparent)) R += (R.size() > 1 ? u"," : u"") + String(u"cbsTransparent");
      return R + u"]";
    };
    Styles.Set = [](void* O, StringView V) {
      TColorBoxWStyles S = 0;
      String Part;
      auto Take = [&] {
        if (Part == u"cbsCustom") S |= ColorBoxWStyles(cbsCustom);
        else if (Part == u"cbsTransparent") S |= ColorBoxWStyles(cbsTransparent);
        else if (!Part.empty()) throw QuillException(u"'%s' is not a valid TColorBoxWStyles value", {String(V)});
        Part.clear();
      };
      for (Char C : V) {
        if (C == u',' || C == u'[' || C == u']') Take();
        else if (C != u' ') Part.push_back(C);
      }
      Take();
      static_cast<TColorBoxW*>(O)->setStyles(S);
    };
    I.Properties.push_back(std::move(Styles));
    RegisterClass(std::move(I));
  }
  RegisterImageListAdjuster(2, [](TWinControl* Control, const TyImageListSizes& Sizes) {
    if (auto* Box = dynamic_cast<TColorBoxW*>(Control); Box && Box->getImages() && Sizes.ColorSwatch > 0)
      Box->getImages()->AdjustSize(Sizes.ColorSwatch, Sizes.ColorSwatch);
  });
}
