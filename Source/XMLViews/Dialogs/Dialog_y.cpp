#include "XMLViews/Dialogs/Dialog_y.h"

#include <algorithm>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/WindowServices_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"
#include "XML/MSXMLFactory_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLViews/Dialogs/ObjectWrapper_y.h"

// --- The dialog form -------------------------------------------------------------------

TyDialogForm::TyDialogForm(TWinControl* Owner) : TyForm(Owner) { SetColor(ThemePalette()[0]); }

namespace {

// The first tab stop that can take the focus, in tab order, searching
// into the children of containers.
TWinControl* FirstTabStop(TWinControl* Parent) {
  std::vector<TWinControl*> Children;
  for (Integer I = 0; I < Parent->ControlCount(); ++I) Children.push_back(Parent->Controls(I));
  std::stable_sort(Children.begin(), Children.end(),
                   [](TWinControl* A, TWinControl* B) { return A->GetTabOrder() < B->GetTabOrder(); });
  for (TWinControl* C : Children) {
    if (C->TabStop() && C->CanFocus()) return C;
    if (TWinControl* Inner = FirstTabStop(C)) return Inner;
  }
  return nullptr;
}

}  // namespace

TWinControl* TyDialogForm::getDefaultFocus() { return FirstTabStop(this); }

// --- Layout texts --------------------------------------------------------------------------

String EscapeXMLAttributeText(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (Char C : Text) switch (C) {
      case u'&':
        R += u"&amp;";
        break;
      case u'<':
        R += u"&lt;";
        break;
      case u'>':
        R += u"&gt;";
        break;
      case u'"':
        R += u"&quot;";
        break;
      case u'\'':
        R += u"&apos;";
        break;
      default:
        R += C;
    }
  return R;
}

void ScaleControlTree(TWinControl* Control, Integer PPI) {
  const Integer L = MulDiv(Control->Left(), PPI, 96), T = MulDiv(Control->Top(), PPI, 96);
  const Integer W = MulDiv(Control->Width(), PPI, 96), H = MulDiv(Control->Height(), PPI, 96);
  Control->SetBounds(L, T, W, H);
  FontManager()->AdjustFontsOfControl(Control);
  for (Integer I = 0; I < Control->ControlCount(); ++I) ScaleControlTree(Control->Controls(I), PPI);
}

// --- The dialog --------------------------------------------------------------------------

CyDialog::CyDialog(const TGUID& GUID, StringView Caption, StringView Format, const std::vector<String>& Args)
    : _Dialog(std::make_unique<TyDialogForm>(nullptr)), _GUID(GUID) {
  Ref<IXMLDOMDocument2> Doc = GetMSXMLFactories()->getCurrent()->CreateXMLDOMDocument();
  std::vector<String> Escaped;
  Escaped.reserve(Args.size());
  for (const String& A : Args) Escaped.push_back(EscapeXMLAttributeText(A));
  std::vector<TyFormatArg> FormatArgs(Escaped.begin(), Escaped.end());
  if (!Doc->loadXML(FormatText(Format, FormatArgs.data(), FormatArgs.size())))
    throw QuillException(Doc->Get_parseError()->Get_reason());
  Ref<IXMLDOMElement> Root = Doc->Get_documentElement();
  CyObjectWrapper FormWrapper(_Dialog.get());
  ApplyLayoutAttributes(FormWrapper, Root);
  for (Ref<IXMLDOMNode> Node = Root->Get_firstChild(); Node; Node = Node->Get_nextSibling()) {
    // Blank text between elements is layout, not content.
    if (Node->Get_nodeType() == NODE_TEXT) {
      const String Text = Node->Get_text();
      if (std::all_of(Text.begin(), Text.end(), [](Char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }))
        continue;
    }
    const String ClassName = u"T" + Node->Get_nodeName();
    TClass Class = FindClass(ClassName);
    if (!Class || !Class->Create || Node->Get_nodeType() != NODE_ELEMENT)
      throw QuillException(u"Class not registered: \"%s\".", {ClassName});
    if (!Class->IsInstance) {
      // A component without a window (a model): owned by the dialog, named
      // by the views' Model attributes after it.
      TClass ModelClass = FindClass(u"TyModel");
      if (!ModelClass || !InheritsFrom(Class, ModelClass))
        throw QuillException(u"Class not registered: \"%s\".", {ClassName});
      auto* Model = static_cast<TyModel*>(Class->Create(_Dialog.get()));
      _Models.emplace_back(Model);
      CyObjectWrapper Wrapper(Model, Class);
      ApplyLayoutAttributes(Wrapper, Node);
      continue;
    }
    auto* Control = static_cast<TWinControl*>(Class->Create(_Dialog.get()));
    Control->SetParent(_Dialog.get());
    CyObjectWrapper Wrapper(Control);
    ApplyLayoutAttributes(Wrapper, Node);
  }
  SetFormCaptionW(_Dialog.get(), String(Caption));
  ScaleControlTree(_Dialog.get(), PrimaryMonitorPixelsPerInch());
  _ExecResult = false;
}

CyDialog::~CyDialog() noexcept = default;

void CyDialog::ApplyLayoutAttributes(CyObjectWrapper& Wrapper, const Ref<IXMLDOMNode>& Element) {
  Ref<IXMLDOMNamedNodeMap> Attributes = Element->Get_attributes();
  const Integer Count = Attributes ? Attributes->Get_length() : 0;
  for (Integer I = 0; I < Count; ++I) {
    Ref<IXMLDOMNode> Attribute = Attributes->Get_item(I);
    const String Name = Attribute->Get_nodeName();
    const String Value = Attribute->Get_text();
    if (Name.starts_with(u"On")) {
      TNotifyEvent Method;
      if (Value == u"OK") Method = [this](TWinControl* Sender) { OK(Sender); };
      else if (Value == u"Cancel") Method = [this](TWinControl* Sender) { Cancel(Sender); };
      else throw QuillException(u"Method does not exist: \"%s\".", {Name});
      Wrapper.setMethod(Name, std::move(Method));
    } else {
      Wrapper.setValue(Name, Value);
    }
  }
}

bool CyDialog::Execute() {
  // A close by the close box or Alt+F4 must not answer an earlier OK.
  _ExecResult = false;
  DialogLocations()->Position(_GUID, _Dialog.get());
  _Dialog->setPosition(poDesigned);
  _Dialog->ShowModal();
  DialogLocations()->Remember(_GUID, _Dialog.get());
  return _ExecResult;
}

void CyDialog::OK(TWinControl*) {
  _ExecResult = true;
  _Dialog->SetModalResult(mrOk);
}

void CyDialog::Cancel(TWinControl*) {
  _ExecResult = false;
  _Dialog->SetModalResult(mrCancel);
}

TWinControl* CyDialog::FindWinControl(StringView Name) {
  for (Integer I = 0; I < _Dialog->ControlCount(); ++I)
    if (_Dialog->Controls(I)->Name == Name) return _Dialog->Controls(I);
  throw QuillException(u"Cannot find control: \"%s\".", {String(Name)});
}

namespace {
[[noreturn]] void RaiseUnsupported(TWinControl* Control) {
  TClass C = ClassOfControl(Control);
  throw QuillException(u"Unsupported control: \"%s\".", {C ? C->Name : String(u"TWinControl")});
}
}  // namespace

String CyDialog::getValue(StringView Name) {
  TWinControl* Control = FindWinControl(Name);
  if (auto* Combo = dynamic_cast<TComboBoxW*>(Control)) return Combo->getText();
  if (auto* Edit = dynamic_cast<TEditW*>(Control)) return Edit->getText();
  if (auto* Label = dynamic_cast<TLabelW*>(Control)) return Label->getCaptionW();
  RaiseUnsupported(Control);
}

void CyDialog::setValue(StringView Name, StringView Value) {
  TWinControl* Control = FindWinControl(Name);
  if (auto* Combo = dynamic_cast<TComboBoxW*>(Control)) return Combo->setText(Value);
  if (auto* Edit = dynamic_cast<TEditW*>(Control)) return Edit->setText(Value);
  if (auto* Label = dynamic_cast<TLabelW*>(Control)) return Label->setCaptionW(Value);
  RaiseUnsupported(Control);
}

Ref<IyDialog> CreateDialog(const TGUID& GUID, StringView Caption, StringView Format, const std::vector<String>& Args) {
  return New<CyDialog>(GUID, Caption, Format, Args);
}

// --- Remembered places ---------------------------------------------------------------

namespace {

class CyDialogLocations final : public CyObject, public virtual IyDialogLocations {
 public:
  void Position(const TGUID& GUID, TForm* Form) override {
    TyDialogPlace Place;
    if (Find(GUID, Place)) SetDialogPlacement(Form, Place);
    else CenterOnMainFormMonitor(Form);
  }
  void Remember(const TGUID& GUID, TForm* Form) override {
    const TyDialogPlace Place = GetDialogPlacement(Form);
    for (auto& [Key, Value] : _Locations)
      if (Key == GUID) {
        Value = Place;
        return;
      }
    _Locations.emplace_back(GUID, Place);
  }
  bool Find(const TGUID& GUID, TyDialogPlace& Place) override {
    for (const auto& [Key, Value] : _Locations)
      if (Key == GUID) {
        Place = Value;
        return true;
      }
    return false;
  }

 private:
  std::vector<std::pair<TGUID, TyDialogPlace>> _Locations;
};

Ref<IyDialogLocations>& TheDialogLocations() {
  static Ref<IyDialogLocations> L;
  return L;
}

}  // namespace

Ref<IyDialogLocations> DialogLocations() {
  if (!TheDialogLocations()) TheDialogLocations() = New<CyDialogLocations>();
  return TheDialogLocations();
}

void ReleaseDialogLocations() { TheDialogLocations() = nullptr; }

// --- Registration --------------------------------------------------------------------------

void RegisterDialogClasses() {
  RegisterControlBaseClasses();
  if (FindClass(u"TyDialogForm")) return;
  TyClassInfo D = ControlClassInfo<TyDialogForm>(u"TyDialogForm", u"TForm", false);
  D.Properties.push_back(EnumPropInfo<TyDialogForm, TPosition>(
      u"Position", u"TPosition",
      {u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly", u"poScreenCenter", u"poDesktopCenter",
       u"poMainFormCenter", u"poOwnerFormCenter"},
      &TyDialogForm::getPosition, &TyDialogForm::setPosition));
  TyPropInfo Caption;
  Caption.Name = u"CaptionW";
  Caption.Kind = TTypeKind::tkString;
  Caption.TypeName = u"string";
  Caption.Get = [](void* O) { return static_cast<TyDialogForm*>(O)->getCaptionW(); };
  Caption.Set = [](void* O, StringView V) { static_cast<TyDialogForm*>(O)->setCaptionW(String(V)); };
  D.Properties.push_back(std::move(Caption));
  RegisterClass(std::move(D));
}
