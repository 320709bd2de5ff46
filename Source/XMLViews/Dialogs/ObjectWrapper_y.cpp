#include "XMLViews/Dialogs/ObjectWrapper_y.h"

#include <cstdint>

#include "System/Color_xT.h"
#include "System/Exceptions_y.h"

namespace {

bool SameText(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    Char X = A[I], Y = B[I];
    if (X >= 'A' && X <= 'Z') X = static_cast<Char>(X + 32);
    if (Y >= 'A' && Y <= 'Z') Y = static_cast<Char>(Y + 32);
    if (X != Y) return false;
  }
  return true;
}

struct TyCursorIdent {
  const Char* Name;
  Integer Value;
};
constexpr TyCursorIdent CursorIdents[] = {
    {u"crDefault", 0},     {u"crNone", -1},     {u"crArrow", -2},    {u"crCross", -3},     {u"crIBeam", -4},
    {u"crSizeNESW", -6},   {u"crSizeNS", -7},   {u"crSizeNWSE", -8}, {u"crSizeWE", -9},    {u"crUpArrow", -10},
    {u"crHourGlass", -11}, {u"crDrag", -12},    {u"crNoDrop", -13},  {u"crHSplit", -14},   {u"crVSplit", -15},
    {u"crMultiDrag", -16}, {u"crSQLWait", -17}, {u"crNo", -18},      {u"crAppStart", -19}, {u"crHelp", -20},
    {u"crHandPoint", -21}, {u"crSizeAll", -22}, {u"crSize", -22},
};

// The class library's colour identifiers: the system colours by index
// (top byte 0xFF) and the plain ones.
constexpr TyCursorIdent SystemColorIdents[] = {
    {u"clScrollBar", 0},
    {u"clBackground", 1},
    {u"clActiveCaption", 2},
    {u"clInactiveCaption", 3},
    {u"clMenu", 4},
    {u"clWindow", 5},
    {u"clWindowFrame", 6},
    {u"clMenuText", 7},
    {u"clWindowText", 8},
    {u"clCaptionText", 9},
    {u"clActiveBorder", 10},
    {u"clInactiveBorder", 11},
    {u"clAppWorkSpace", 12},
    {u"clHighlight", 13},
    {u"clHighlightText", 14},
    {u"clBtnFace", 15},
    {u"clBtnShadow", 16},
    {u"clGrayText", 17},
    {u"clBtnText", 18},
    {u"clInactiveCaptionText", 19},
    {u"clBtnHighlight", 20},
    {u"cl3DDkShadow", 21},
    {u"cl3DLight", 22},
    {u"clInfoText", 23},
    {u"clInfoBk", 24},
    {u"clHotLight", 26},
    {u"clGradientActiveCaption", 27},
    {u"clGradientInactiveCaption", 28},
    {u"clMenuHighlight", 29},
    {u"clMenuBar", 30},
};
constexpr TyCursorIdent PlainColorIdents[] = {
    {u"clBlack", 0x000000},  {u"clMaroon", 0x000080},    {u"clGreen", 0x008000}, {u"clOlive", 0x008080},
    {u"clNavy", 0x800000},   {u"clPurple", 0x800080},    {u"clTeal", 0x808000},  {u"clGray", 0x808080},
    {u"clSilver", 0xC0C0C0}, {u"clRed", 0x0000FF},       {u"clLime", 0x00FF00},  {u"clYellow", 0x00FFFF},
    {u"clBlue", 0xFF0000},   {u"clFuchsia", 0xFF00FF},   {u"clAqua", 0xFFFF00},  {u"clWhite", 0xFFFFFF},
    {u"clNone", 0x1FFFFFFF}, {u"clDefault", 0x20000000},
};

// A colour text: a class-library identifier, a decimal number, else the
// project's colour names, identifiers and "#" texts (NameToColor).
TColor LayoutTextToColor(StringView Text) {
  for (const auto& C : SystemColorIdents)
    if (SameText(Text, C.Name)) return SystemColor(C.Value);
  for (const auto& C : PlainColorIdents)
    if (SameText(Text, C.Name)) return C.Value;
  if (!Text.empty() && ((Text[0] >= '0' && Text[0] <= '9') || Text[0] == '-')) return PropertyTextInt(Text);
  return NameToColor(Text);
}

}  // namespace

bool IdentToCursor(StringView Ident, Integer& Cursor) {
  for (const auto& C : CursorIdents)
    if (SameText(Ident, C.Name)) {
      Cursor = C.Value;
      return true;
    }
  return false;
}

CyObjectWrapper::CyObjectWrapper(void* Object, TClass Class, std::function<void()> Changed)
    : _Object(Object), _Class(Class), _Changed(std::move(Changed)) {}

CyObjectWrapper::CyObjectWrapper(TWinControl* Control) : _Object(Control), _IsControl(true) {
  _Class = ClassOfControl(Control);
  if (!_Class) _Class = FindClass(u"TWinControl");
}

String CyObjectWrapper::ClassName() const { return _Class ? _Class->Name : String(u"TObject"); }

const TyPropInfo* CyObjectWrapper::Find(StringView Name) const {
  if (!_Object) return nullptr;
  if (const TyPropInfo* P = FindPropInfo(_Class, Name)) return P;
  if (_IsControl || (_Class && _Class->IsInstance)) return FindPropInfo(FindClass(u"TWinControl"), Name);
  return nullptr;
}

TNotifyEvent CyObjectWrapper::getMethod(StringView Name) {
  const TyPropInfo* P = Find(Name);
  if (!P || P->Kind != TTypeKind::tkMethod || !P->GetEvent)
    throw QuillException(u"Cannot get value of property: \"%s.%s\".", {ClassName(), String(Name)});
  return P->GetEvent(_Object);
}

void CyObjectWrapper::setMethod(StringView Name, TNotifyEvent Method) {
  const TyPropInfo* P = Find(Name);
  if (!P || P->Kind != TTypeKind::tkMethod || !P->SetEvent)
    throw QuillException(u"Cannot set value of property: \"%s.%s\".", {ClassName(), String(Name)});
  P->SetEvent(_Object, std::move(Method));
}

CyObjectWrapper CyObjectWrapper::getObject_(StringView Name) {
  const TyPropInfo* P = Find(Name);
  void* Sub = nullptr;
  TClass SubClass = nullptr;
  if (P && P->Kind == TTypeKind::tkClass && P->GetObject) {
    try {
      Sub = P->GetObject(_Object);
    } catch (const std::exception&) {
      Sub = nullptr;
    }
    SubClass = FindClass(P->TypeName);
  }
  if (!Sub || !SubClass) throw QuillException(u"Cannot get object property: \"%s.%s\".", {ClassName(), String(Name)});
  std::function<void()> Changed;
  if (P->ObjectChanged) Changed = [Holder = _Object, Notify = P->ObjectChanged] { Notify(Holder); };
  return CyObjectWrapper(Sub, SubClass, std::move(Changed));
}

String CyObjectWrapper::getValue(StringView Name) {
  const size_t Dot = Name.find(u'.');
  if (Dot != StringView::npos) return getObject_(Name.substr(0, Dot)).getValue(Name.substr(Dot + 1));
  const TyPropInfo* P = Find(Name);
  try {
    if (P && P->Get) return P->Get(_Object);
  } catch (const std::exception&) {
    // A getter that fails reports as a property without a value, below.
  }
  throw QuillException(u"Cannot get value of property: \"%s.%s\".", {ClassName(), String(Name)});
}

void CyObjectWrapper::setValue(StringView Name, StringView Value) {
  const size_t Dot = Name.find(u'.');
  if (Dot != StringView::npos) return getObject_(Name.substr(0, Dot)).setValue(Name.substr(Dot + 1), Value);
  const TyPropInfo* P = Find(Name);
  bool Done = false;
  if (P && P->Set) try {
      switch (P->Kind) {
        case TTypeKind::tkInteger:
          if (SameText(P->TypeName, u"TColor")) {
            P->Set(_Object, PropertyIntText(LayoutTextToColor(Value)));
          } else if (SameText(P->TypeName, u"TCursor")) {
            Integer C = 0;
            if (!IdentToCursor(Value, C)) C = PropertyTextInt(Value);
            P->Set(_Object, PropertyIntText(static_cast<int16_t>(C)));
          } else {
            P->Set(_Object, PropertyIntText(PropertyTextInt(Value)));
          }
          Done = true;
          break;
        case TTypeKind::tkEnumeration:
          for (const String& N : P->ValueNames)
            if (SameText(N, Value)) {
              P->Set(_Object, N);
              Done = true;
              break;
            }
          break;
        case TTypeKind::tkClass:
          // A component reference: the text names the component.
          if (P->Set) {
            P->Set(_Object, Value);
            Done = true;
          }
          break;
        case TTypeKind::tkMethod:
          break;
        default:
          P->Set(_Object, Value);
          Done = true;
      }
    } catch (const std::exception&) {
      Done = false;
    }
  if (!Done) throw QuillException(u"Cannot set value of property: \"%s.%s\".", {ClassName(), String(Name)});
  if (_Changed) _Changed();
}

// --- The classes every layout relies on -----------------------------------------

namespace {

using C = TWinControl;

TyPropInfo ControlProp(StringView Name, TTypeKind Kind, StringView TypeName, std::function<String(C&)> Get,
                       std::function<void(C&, StringView)> Set) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = Kind;
  P.TypeName = String(TypeName);
  P.Get = [Get](void* O) { return Get(*static_cast<C*>(O)); };
  P.Set = [Set](void* O, StringView V) { Set(*static_cast<C*>(O), V); };
  if (Kind == TTypeKind::tkEnumeration && TypeName == u"Boolean") P.ValueNames = {u"False", u"True"};
  return P;
}

TyPropInfo ControlBool(StringView Name, bool (C::*Get)() const, void (C::*Set)(bool)) {
  return ControlProp(
      Name, TTypeKind::tkEnumeration, u"Boolean", [Get](C& O) { return PropertyBoolText((O.*Get)()); },
      [Set](C& O, StringView V) { (O.*Set)(PropertyTextBool(V)); });
}

bool IsIdent(StringView V) {
  if (V.empty()) return true;
  auto Alpha = [](Char Ch) { return Ch == '_' || (Ch >= 'a' && Ch <= 'z') || (Ch >= 'A' && Ch <= 'Z'); };
  if (!Alpha(V[0])) return false;
  for (Char Ch : V)
    if (!Alpha(Ch) && !(Ch >= '0' && Ch <= '9')) return false;
  return true;
}

// A component name: an identifier (or empty), unique among the controls of
// the same parent, as the class library refuses a second component of one
// name under one owner.
void SetControlName(C& O, StringView V) {
  if (!IsIdent(V)) throw QuillException(u"\"%s\" is not a valid component name", {String(V)});
  if (!V.empty() && O.Parent())
    for (Integer I = 0; I < O.Parent()->ControlCount(); ++I) {
      TWinControl* Sibling = O.Parent()->Controls(I);
      if (Sibling != &O && SameText(Sibling->Name, V))
        throw QuillException(u"A component named %s already exists", {String(V)});
    }
  O.Name = String(V);
}

using F = TFont;
TyPropInfo FontProp(StringView Name, StringView TypeName, std::function<String(F&)> Get,
                    std::function<void(F&, StringView)> Set, TTypeKind Kind = TTypeKind::tkInteger) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = Kind;
  P.TypeName = String(TypeName);
  P.Get = [Get](void* O) { return Get(*static_cast<F*>(O)); };
  P.Set = [Set](void* O, StringView V) { Set(*static_cast<F*>(O), V); };
  return P;
}

}  // namespace

void RegisterControlBaseClasses() {
  if (FindClass(u"TWinControl")) return;
  TyClassInfo W;
  W.Name = u"TWinControl";
  auto Int = [](StringView Name, Integer (C::*Get)() const, void (*Set)(C&, Integer)) {
    return ControlProp(
        Name, TTypeKind::tkInteger, u"Integer", [Get](C& O) { return PropertyIntText((O.*Get)()); },
        [Set](C& O, StringView V) { Set(O, PropertyTextInt(V)); });
  };
  W.Properties.push_back(
      Int(u"Left", &C::Left, [](C& O, Integer V) { O.SetBounds(V, O.Top(), O.Width(), O.Height()); }));
  W.Properties.push_back(
      Int(u"Top", &C::Top, [](C& O, Integer V) { O.SetBounds(O.Left(), V, O.Width(), O.Height()); }));
  W.Properties.push_back(Int(u"Width", &C::Width, [](C& O, Integer V) { O.SetWidth(V); }));
  W.Properties.push_back(Int(u"Height", &C::Height, [](C& O, Integer V) { O.SetHeight(V); }));
  W.Properties.push_back(ControlProp(
      u"Name", TTypeKind::tkString, u"TComponentName", [](C& O) { return O.Name; }, SetControlName));
  W.Properties.push_back(ControlProp(
      u"Color", TTypeKind::tkInteger, u"TColor", [](C& O) { return PropertyIntText(O.Color()); },
      [](C& O, StringView V) { O.SetColor(PropertyTextInt(V)); }));
  W.Properties.push_back(ControlProp(
      u"Hint", TTypeKind::tkString, u"string", [](C& O) { return O.HintText(); },
      [](C& O, StringView V) { O.HintText() = String(V); }));
  W.Properties.push_back(ControlProp(
      u"Enabled", TTypeKind::tkEnumeration, u"Boolean", [](C& O) { return PropertyBoolText(O.GetEnabled()); },
      [](C& O, StringView V) { O.SetEnabled(PropertyTextBool(V)); }));
  W.Properties.push_back(ControlBool(u"Visible", &C::Visible, &C::SetVisible));
  W.Properties.push_back(ControlBool(u"TabStop", &C::TabStop, &C::SetTabStop));
  W.Properties.push_back(ControlBool(u"ShowHint", &C::ShowHint, &C::SetShowHint));
  W.Properties.push_back(ControlBool(u"ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint));
  W.Properties.push_back(ControlBool(u"ParentColor", &C::ParentColor, &C::SetParentColor));
  W.Properties.push_back(ControlBool(u"ParentFont", &C::ParentFont, &C::SetParentFont));
  W.Properties.push_back(ControlBool(u"Ctl3D", &C::Ctl3D, &C::SetCtl3D));
  W.Properties.push_back(ControlBool(u"ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D));
  W.Properties.push_back(ControlProp(
      u"TabOrder", TTypeKind::tkInteger, u"TTabOrder", [](C& O) { return PropertyIntText(O.GetTabOrder()); },
      [](C& O, StringView V) { O.SetTabOrder(static_cast<TTabOrder>(PropertyTextInt(V))); }));
  TyPropInfo Font;
  Font.Name = u"Font";
  Font.Kind = TTypeKind::tkClass;
  Font.TypeName = u"TFont";
  Font.GetObject = [](void* O) -> void* { return &static_cast<C*>(O)->Font(); };
  Font.ObjectChanged = [](void* O) {
    C& Control = *static_cast<C*>(O);
    Control.SetParentFont(false);
    Control.FontChanged();
  };
  W.Properties.push_back(std::move(Font));
  W.Properties.push_back(EventPropInfo<C>(u"OnEnter", &C::OnEnter));
  W.Properties.push_back(EventPropInfo<C>(u"OnExit", &C::OnExit));
  W.Properties.push_back(EventPropInfo<C>(u"OnResize", &C::OnResize));
  RegisterClass(std::move(W));

  TyClassInfo Fo;
  Fo.Name = u"TFont";
  Fo.Properties.push_back(FontProp(
      u"Name", u"TFontName", [](F& O) { return O.getName(); }, [](F& O, StringView V) { O.setName(V); },
      TTypeKind::tkString));
  Fo.Properties.push_back(FontProp(
      u"Size", u"Integer", [](F& O) { return PropertyIntText(O.getSize()); },
      [](F& O, StringView V) { O.setSize(PropertyTextInt(V)); }));
  Fo.Properties.push_back(FontProp(
      u"Height", u"Integer", [](F& O) { return PropertyIntText(O.getHeight()); },
      [](F& O, StringView V) { O.setHeight(PropertyTextInt(V)); }));
  Fo.Properties.push_back(FontProp(
      u"Color", u"TColor", [](F& O) { return PropertyIntText(O.getColor()); },
      [](F& O, StringView V) { O.setColor(PropertyTextInt(V)); }));
  RegisterClass(std::move(Fo));

  TyClassInfo Fm = ControlClassInfo<TForm>(u"TForm", u"TWinControl", false);
  TyPropInfo Border;
  Border.Name = u"BorderStyle";
  Border.Kind = TTypeKind::tkEnumeration;
  Border.TypeName = u"TFormBorderStyle";
  Border.ValueNames = {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"};
  Border.Get = [Names = Border.ValueNames](void* O) {
    return Names.at(static_cast<size_t>(static_cast<TForm*>(O)->BorderStyle()));
  };
  Border.Set = [Names = Border.ValueNames](void* O, StringView V) {
    for (size_t I = 0; I < Names.size(); ++I)
      if (Names[I] == V) return static_cast<TForm*>(O)->SetBorderStyle(static_cast<TFormBorderStyle>(I));
    RaiseInvalidPropertyValue(V, u"TFormBorderStyle");
  };
  Fm.Properties.push_back(std::move(Border));
  Fm.Properties.push_back(ControlProp(
      u"Caption", TTypeKind::tkString, u"TCaption", [](C& O) { return static_cast<TForm&>(O).Caption(); },
      [](C& O, StringView V) { static_cast<TForm&>(O).SetCaption(V); }));
  Fm.Properties.push_back(EventPropInfo<TForm>(u"OnShow", &TForm::OnShow));
  Fm.Properties.push_back(EventPropInfo<TForm>(u"OnHide", &TForm::OnHide));
  Fm.Properties.push_back(EventPropInfo<TForm>(u"OnClose", &TForm::OnClose));
  RegisterClass(std::move(Fm));
}
