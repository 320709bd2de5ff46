#include "Localization/FormTranslator_y.h"

#include <algorithm>

#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Localization/PO_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"

const TyExcludedTextProperty ExcludedTextProperties[5] = {
    {u"TyDropDownView", u"Items"}, {u"TyModel", u"XPath"},    {u"TyModelD", u"FileName"},
    {u"TyView", u"XPath"},         {u"TyWebsite", u"SubURL"},
};

const StringView NonTextProperties[5] = {u"Name", u"TextUnescaped", u"Filter", u"ValueTRUE", u"ValueFALSE"};

namespace {

bool IsExcluded(TClass Class_, StringView PropertyName) {
  for (StringView N : NonTextProperties)
    if (N == PropertyName) return true;
  for (const auto& E : ExcludedTextProperties) {
    if (E.PropertyName != PropertyName) continue;
    TClass Named = FindClass(E.ClassName);
    if (Named && InheritsFrom(Class_, Named)) return true;
  }
  return false;
}

// The classes whose properties an object of Class_ has, in look-up order:
// the class and its bases, then for a control class the properties common to
// every windowed control (the class "TWinControl", as the object wrapper of
// the dialog layouts finds them).
std::vector<TClass> PropertyClasses(TClass Class_) {
  std::vector<TClass> Chain;
  for (TClass C = Class_; C; C = C->Base) Chain.push_back(C);
  if (Class_ && Class_->IsInstance)
    if (TClass W = FindClass(u"TWinControl"); W && std::find(Chain.begin(), Chain.end(), W) == Chain.end())
      Chain.push_back(W);
  return Chain;
}

// The text properties a pass offers for objects of one class, each name once
// (the first class's property wins, as a lookup by name does), worked out
// once per class and pass: a form holds many controls of few classes.
class TyTextProperties {
 public:
  const std::vector<const TyPropInfo*>& Of(TClass Class_) {
    for (const auto& [C, Props] : _Known)
      if (C == Class_) return Props;
    std::vector<const TyPropInfo*> Props;
    std::vector<StringView> Done;
    for (TClass C : PropertyClasses(Class_))
      for (const auto& P : C->Properties) {
        if (std::find(Done.begin(), Done.end(), StringView(P.Name)) != Done.end()) continue;
        Done.push_back(P.Name);
        if (P.Kind == TTypeKind::tkString && P.Get && P.Set && !IsExcluded(Class_, P.Name)) Props.push_back(&P);
      }
    _Known.emplace_back(Class_, std::move(Props));
    return _Known.back().second;
  }

 private:
  std::vector<std::pair<TClass, std::vector<const TyPropInfo*>>> _Known;
};

// Offers every text property of the object.
void TranslateObject(void* Object, TClass Class_, IyDFMTranslatorListener& Listener, TyTextProperties& Known) {
  for (const TyPropInfo* P : Known.Of(Class_)) {
    String Value = P->Get(Object);
    if (Value.empty()) continue;
    String NewValue;
    if (Listener.TranslatePropertyValue(RemoveAmpersands(Value), NewValue)) P->Set(Object, NewValue);
  }
}

void TranslateControls(TWinControl* Parent, IyDFMTranslatorListener& Listener, TyTextProperties& Known) {
  for (Integer I = 0; I < Parent->ControlCount(); ++I) {
    TWinControl* Child = Parent->Controls(I);
    if (TClass C = ClassOfControl(Child)) TranslateObject(Child, C, Listener, Known);
    TranslateControls(Child, Listener, Known);
  }
}

void TranslateAction(TCustomAction* Action, IyDFMTranslatorListener& Listener) {
  if (!Action) return;
  if (TClass C = FindClass(u"TActionW"); C && dynamic_cast<TActionW*>(Action)) {
    TyTextProperties Known;
    TranslateObject(static_cast<TActionW*>(Action), C, Listener, Known);
    return;
  }
  String New;
  if (!Action->Caption().empty() && Listener.TranslatePropertyValue(RemoveAmpersands(Action->Caption()), New))
    Action->SetCaption(New);
  if (!Action->Hint().empty() && Listener.TranslatePropertyValue(RemoveAmpersands(Action->Hint()), New))
    Action->SetHint(New);
}

}  // namespace

CyClassWrapper::CyClassWrapper(StringView Name) : _Class(FindClass(Name)) {
  if (!_Class) throw QuillException(u"Class %s not found", {Name});
}

const TyPropInfo* CyClassWrapper::Resolve(StringView Name) {
  TClass C = _Class;
  const TyPropInfo* P = nullptr;
  for (const String& Part : yString::Split2(Name, u".")) {
    if (P) {
      if (P->Kind != TTypeKind::tkClass) return nullptr;
      C = FindClass(P->TypeName);
    }
    if (!C) return nullptr;
    P = nullptr;
    for (TClass Each : PropertyClasses(C))
      if ((P = FindPropInfo(Each, Part))) break;
    if (!P) return nullptr;
  }
  return P;
}

std::optional<TTypeKind> CyClassWrapper::getPropertyTypeKind(StringView Name) {
  const TyPropInfo* P = Resolve(Name);
  if (!P) return std::nullopt;
  return P->Kind;
}

String CyClassWrapper::getPropertyTypeName(StringView Name) {
  const TyPropInfo* P = Resolve(Name);
  return P ? P->TypeName : String();
}

String CyDFMTranslatorPath::getPath() {
  String Path;
  for (size_t I = 0; I < _ClassNames.size(); ++I) {
    if (I > 0) Path += u'.';
    Path += _ClassNames[I];
  }
  return Path;
}

TClass CyDFMTranslatorPath::getClass_() { return New<CyClassWrapper>(getClassNameW())->getClass_(); }

std::optional<TTypeKind> CyDFMTranslatorPath::getTypeKind() {
  return New<CyClassWrapper>(getClassNameW())->getPropertyTypeKind(getPropertyName());
}

void TranslateForm(TWinControl* Form, const Ref<IyDFMTranslatorListener>& Listener) {
  if (!Form || !Listener) return;
  String New;
  if (auto* F = dynamic_cast<TyForm*>(Form)) {
    if (Listener->TranslateDialogCaption(RemoveAmpersands(F->getCaptionW()), New)) F->setCaptionW(New);
  } else if (auto* P = dynamic_cast<TForm*>(Form)) {
    if (Listener->TranslateDialogCaption(RemoveAmpersands(P->Caption()), New)) P->SetCaption(New);
  }
  TyTextProperties Known;
  TranslateControls(Form, *Listener, Known);
}

void TranslateActionClients(TActionClientItem* Item, const Ref<IyDFMTranslatorListener>& Listener) {
  if (!Item || !Listener) return;
  for (Integer I = 0; I < Item->ItemCount(); ++I) {
    TActionClientItem* Sub = Item->Items(I);
    String Caption = Sub->Caption();
    bool OwnCaption = !(Sub->Action() && Caption == Sub->Action()->Caption());
    String New;
    if (OwnCaption && !Caption.empty() && Caption != u"-" &&
        Listener->TranslatePropertyValue(RemoveAmpersands(Caption), New))
      Sub->SetCaption(New);
    TranslateActionClients(Sub, Listener);
  }
}

void TranslateActionManager(TActionManager* Manager, const Ref<IyDFMTranslatorListener>& Listener) {
  if (!Manager || !Listener) return;
  for (Integer I = 0; I < Manager->ActionCount(); ++I) TranslateAction(Manager->Actions(I), *Listener);
  for (Integer I = 0; I < Manager->ActionBarCount(); ++I)
    TranslateActionClients(Manager->ActionBars(I).Items.get(), Listener);
}

void TranslateFormAndActions(TWinControl* Form, const Ref<IyDFMTranslatorListener>& Listener) {
  if (!Form || !Listener) return;
  TranslateForm(Form, Listener);
  const auto Within = [Form](TWinControl* Control) {
    for (TWinControl* C = Control; C; C = C->Parent())
      if (C == Form) return true;
    return false;
  };
  for (TActionManager* Manager : std::vector<TActionManager*>(ActionManagers()))
    if (Within(Manager->Owner())) TranslateActionManager(Manager, Listener);
}
