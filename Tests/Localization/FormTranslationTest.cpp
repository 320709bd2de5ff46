// Form translation over the class registry's property tables: which texts of
// a made form are offered, what a translation does to them, action managers
// and client items, the collecting listener, and the form-made hook.
#include <gtest/gtest.h>

#include "Controls/Form_y.h"
#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Localization/FormTranslator_y.h"
#include "Localization/TranslatorListeners_y.h"
#include "System/Exceptions_y.h"

namespace {

// A control whose class the test registers below a registered class, so
// that the excluded class and property pairs are found through the
// registry's inheritance.
class TyFormTestList : public TWinControl {
 public:
  using TWinControl::TWinControl;
  String Items, XPath, Caption;
};

class TyFormTestModelView : public TyFormTestList {
 public:
  using TyFormTestList::TyFormTestList;
};

template <class T = TyFormTestList>
TClass RegisterFormTestClass(StringView Name, StringView Base) {
  if (TClass C = FindClass(Name)) return C;
  TyClassInfo I;
  I.Name = String(Name);
  I.Base = FindClass(Base);
  I.IsInstance = [](const TWinControl* C) { return dynamic_cast<const T*>(C) != nullptr; };
  I.Type = &typeid(T);
  auto Field = [](StringView N, String TyFormTestList::*F) {
    TyPropInfo P;
    P.Name = String(N);
    P.Kind = TTypeKind::tkString;
    P.TypeName = u"string";
    P.Get = [F](void* O) { return static_cast<TyFormTestList*>(O)->*F; };
    P.Set = [F](void* O, StringView V) { static_cast<TyFormTestList*>(O)->*F = String(V); };
    return P;
  };
  I.Properties = {Field(u"Items", &TyFormTestList::Items), Field(u"XPath", &TyFormTestList::XPath),
                  Field(u"Caption", &TyFormTestList::Caption)};
  return RegisterClass(std::move(I));
}

Ref<IyPO> GermanCatalogue() {
  auto PO = New<CyPO>();
  PO->Insert(u"Files", u"", u"Dateien");
  PO->Insert(u"Open", u"", u"Öffnen");
  PO->Insert(u"Opens a file", u"", u"Öffnet eine Datei");
  PO->Insert(u"one", u"", u"eins");
  PO->Insert(u"/a/b", u"", u"/x/y");
  PO->Insert(u"Save", u"", u"Speichern");
  PO->Insert(u"Edit", u"", u"Bearbeiten");
  PO->Insert(u"Untranslated", u"", u"");
  return PO;
}

struct TyTestForm {
  TyForm Form{nullptr};
  TLabelW* Label = new TLabelW(&Form);
  TLabelW* Plain = new TLabelW(&Form);
  TLabelW* RunTime = new TLabelW(&Form);
  TyFormTestList* List = new TyFormTestList(&Form);
  TLabelW* Nested = new TLabelW(List);

  TyTestForm() {
    for (TWinControl* C : {static_cast<TWinControl*>(Label), static_cast<TWinControl*>(Plain),
                           static_cast<TWinControl*>(RunTime), static_cast<TWinControl*>(List)})
      C->SetParent(&Form);
    Nested->SetParent(List);
    Form.setCaptionW(u"&Files");
    Label->setCaptionW(u"&Open");
    Label->HintText() = u"Opens a file";
    Plain->setCaptionW(u"&Untranslated");
    RunTime->setCaptionW(u"[RUNTIME]");
    List->Items = u"one";
    List->XPath = u"/a/b";
    List->Caption = u"Open";
    Nested->setCaptionW(u"Save");
  }
};

}  // namespace

TEST(FormTranslation, TranslatesCaptionsAndHintsKeepsDataAndUntranslatedTexts) {
  TClass DropDown = RegisterFormTestClass(u"TyFormTestDropDown", u"TyDropDownView");
  ASSERT_NE(DropDown, nullptr);
  ASSERT_NE(FindClass(u"TyDropDownView"), nullptr);
  TyTestForm F;
  F.Label->Name = u"Open";  // a name that is also a catalogue entry
  TranslateForm(&F.Form, New<CyDFMTranslatorListenerTranslator>(GermanCatalogue()));
  EXPECT_EQ(F.Label->Name, u"Open");  // a control's name is never translated
  EXPECT_EQ(F.Form.getCaptionW(), u"Dateien");
  EXPECT_EQ(F.Label->getCaptionW(), u"Öffnen");  // the translation has no "&"
  EXPECT_EQ(F.Label->HintText(), u"Öffnet eine Datei");
  EXPECT_EQ(F.Plain->getCaptionW(), u"&Untranslated");  // empty msgstr: as it was, "&" kept
  EXPECT_EQ(F.RunTime->getCaptionW(), u"[RUNTIME]");
  EXPECT_EQ(F.List->Items, u"one");                  // drop-down items are data
  EXPECT_EQ(F.List->XPath, u"/a/b");                 // a model view's XPath is data
  EXPECT_EQ(F.List->Caption, u"Öffnen");             // the class's other texts are offered
  EXPECT_EQ(F.Nested->getCaptionW(), u"Speichern");  // controls inside controls
}

TEST(FormTranslation, ExcludedPairsFollowTheClassRegistrysInheritance) {
  // The same properties under a class below the model view but not the
  // drop-down: there "Items" is a text like any other; "XPath" is data in
  // both (the drop-down derives from the model view).
  RegisterFormTestClass(u"TyFormTestDropDown", u"TyDropDownView");
  RegisterFormTestClass<TyFormTestModelView>(u"TyFormTestModelView", u"TyView");
  TyForm Form(nullptr);
  auto* DropDown = new TyFormTestList(&Form);
  auto* View = new TyFormTestModelView(&Form);
  DropDown->SetParent(&Form);
  View->SetParent(&Form);
  for (TyFormTestList* L : {DropDown, static_cast<TyFormTestList*>(View)}) {
    L->Items = u"one";
    L->XPath = u"/a/b";
  }
  ASSERT_EQ(ClassOfControl(View), FindClass(u"TyFormTestModelView"));
  TranslateForm(&Form, New<CyDFMTranslatorListenerTranslator>(GermanCatalogue()));
  EXPECT_EQ(DropDown->Items, u"one");
  EXPECT_EQ(DropDown->XPath, u"/a/b");
  EXPECT_EQ(View->Items, u"eins");
  EXPECT_EQ(View->XPath, u"/a/b");
}

TEST(FormTranslation, CollectorGathersOfferedTextsButNoRunTimeCaptions) {
  RegisterFormTestClass(u"TyFormTestDropDown", u"TyDropDownView");
  TyTestForm F;
  auto PO = New<CyPO>();
  TranslateForm(&F.Form, New<CyDFMTranslatorListenerCollector>(PO));
  String S;
  for (StringView Text : {u"Files", u"Open", u"Opens a file", u"Untranslated", u"Save"})
    EXPECT_TRUE(PO->FindMsgStr(Text, S)) << String(Text).size();
  EXPECT_FALSE(PO->FindMsgStr(u"[RUNTIME]", S));
  EXPECT_FALSE(PO->FindMsgStr(u"one", S));
  // Nothing on the form changed.
  EXPECT_EQ(F.Label->getCaptionW(), u"&Open");
  EXPECT_EQ(F.Form.getCaptionW(), u"&Files");
}

TEST(FormTranslation, ActionCaptionsHintsAndClientItems) {
  TActionManagerW Manager(nullptr);
  auto* Save = Manager.AddAction(std::make_unique<TActionW>());
  Save->setCaptionW(u"&Save");
  Save->setHintW(u"Opens a file");
  auto* Other = Manager.AddAction(std::make_unique<TActionW>());
  Other->setCaptionW(u"&Untranslated");
  TActionBarItem& Bar = Manager.AddActionBar();
  Bar.Items = std::make_unique<TActionClientItemW>(nullptr);
  TActionClientItem* Menu = Bar.Items->Add();
  Menu->SetCaption(u"&Edit");
  TActionClientItem* SaveItem = Menu->Add();
  SaveItem->SetAction(Save);
  TActionClientItem* Separator = Menu->Add();
  Separator->SetCaption(u"-");
  TranslateActionManager(&Manager, New<CyDFMTranslatorListenerTranslator>(GermanCatalogue()));
  EXPECT_EQ(Save->getCaptionW(), u"Speichern");
  EXPECT_EQ(Save->getHintW(), u"Öffnet eine Datei");
  EXPECT_EQ(Other->getCaptionW(), u"&Untranslated");
  EXPECT_EQ(Menu->Caption(), u"Bearbeiten");
  EXPECT_EQ(SaveItem->Caption(), u"Speichern");  // the action's caption, not an own copy
  EXPECT_EQ(Separator->Caption(), u"-");
}

// A plain action (not one of the class registry's) gets its caption and
// its hint translated all the same.
TEST(FormTranslation, APlainActionsCaptionAndHintAreTranslated) {
  TWinControl Owner(nullptr);
  TActionManager Manager(&Owner);
  const struct {
    const char16_t *Caption, *Hint, *WantCaption, *WantHint;
  } Cases[] = {
      {u"&Save", u"Opens a file", u"Speichern", u"Öffnet eine Datei"},
      {u"", u"Opens a file", u"", u"Öffnet eine Datei"},
      {u"&Untranslated", u"Untranslated", u"&Untranslated", u"Untranslated"},
  };
  std::vector<TAction*> Actions;
  for (const auto& C : Cases) {
    auto A = std::make_unique<TAction>();
    A->SetCaption(C.Caption);
    A->SetHint(C.Hint);
    Actions.push_back(Manager.AddAction(std::move(A)));
  }
  TranslateActionManager(&Manager, New<CyDFMTranslatorListenerTranslator>(GermanCatalogue()));
  for (size_t I = 0; I < std::size(Cases); ++I) {
    EXPECT_EQ(Actions[I]->Caption(), Cases[I].WantCaption) << "case " << I;
    EXPECT_EQ(Actions[I]->Hint(), Cases[I].WantHint) << "case " << I;
  }
}

TEST(FormTranslation, FormMadeHookRunsOnceBeforeTheFirstShow) {
  Integer Calls = 0;
  String CaptionAtShow;
  SetFormMadeHook([&](TyForm* Form) {
    ++Calls;
    TranslateForm(Form, New<CyDFMTranslatorListenerTranslator>(GermanCatalogue()));
  });
  {
    TyTestForm F;
    F.Form.OnShow = [&](TWinControl*) { CaptionAtShow = F.Form.getCaptionW(); };
    F.Form.Show();
    F.Form.Hide();
    F.Form.Show();
    F.Form.Hide();
    EXPECT_EQ(CaptionAtShow, u"Dateien");
    EXPECT_EQ(F.Label->getCaptionW(), u"Öffnen");
  }
  SetFormMadeHook(nullptr);
  EXPECT_EQ(Calls, 1);
  TyTestForm Untouched;
  Untouched.Form.Show();
  Untouched.Form.Hide();
  EXPECT_EQ(Untouched.Form.getCaptionW(), u"&Files");
}

TEST(FormTranslation, ClassWrapperResolvesDottedPathsAndUnknownsAreEmpty) {
  RegisterFormTestClass(u"TyFormTestDropDown", u"TyDropDownView");
  auto W = New<CyClassWrapper>(u"TyFormTestDropDown");
  EXPECT_EQ(W->getPropertyTypeKind(u"Items"), TTypeKind::tkString);
  EXPECT_EQ(W->getPropertyTypeName(u"Items"), u"string");
  EXPECT_FALSE(W->getPropertyTypeKind(u"NoSuch").has_value());
  EXPECT_FALSE(W->getPropertyTypeKind(u"Items.Length").has_value());  // a text is no class
  EXPECT_EQ(W->getPropertyTypeName(u"NoSuch"), u"");
  EXPECT_THROW(New<CyClassWrapper>(u"TNoSuchClass"), QuillException);
  auto Path = New<CyDFMTranslatorPath>();
  Path->PushClassName(u"TyForm");
  Path->PushClassName(u"TyFormTestDropDown");
  Path->PushPropertyName(u"Items");
  EXPECT_EQ(Path->getPath(), u"TyForm.TyFormTestDropDown");
  EXPECT_EQ(Path->getTypeKind(), TTypeKind::tkString);
  Path->PopPropertyName();
  Path->PopClassName();
  EXPECT_EQ(Path->getClassNameW(), u"TyForm");
}
