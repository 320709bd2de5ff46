// Property access by name: conversions by kind and type name, dotted names
// into the font, events, and the error texts naming class and property.
#include <gtest/gtest.h>

#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "System/Color_xT.h"
#include "System/Exceptions_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/ObjectWrapper_y.h"

namespace {

// The message a call raises ("" when it raises none).
template <class F>
String WrapperError(F&& Call) {
  // Turns only a QuillException into text; another exception leaves the helper and fails the test.
  try {
    Call();
  } catch (const QuillException& E) {
    return E.Message();
  }
  return u"";
}

// An object of no control class with a cursor property, to reach the
// cursor conversion.
struct TCursorHolder {
  Integer Cursor = 0;
};

TClass CursorHolderClass() {
  // Registers on the first call and returns the found class afterwards, so repeated calls do not
  // register the name twice.
  if (TClass C = FindClass(u"TCursorHolder")) return C;
  TyClassInfo I;
  I.Name = u"TCursorHolder";
  TyPropInfo P;
  P.Name = u"Cursor";
  P.Kind = TTypeKind::tkInteger;
  // The kind alone describes a plain integer; this type name is what leads to the cursor
  // conversion. The accessors cast an untyped pointer, so the class may only be paired with a
  // TCursorHolder.
  P.TypeName = u"TCursor";
  P.Get = [](void* O) { return PropertyIntText(static_cast<TCursorHolder*>(O)->Cursor); };
  P.Set = [](void* O, StringView V) { static_cast<TCursorHolder*>(O)->Cursor = PropertyTextInt(V); };
  I.Properties.push_back(std::move(P));
  return RegisterClass(std::move(I));
}

}  // namespace

TEST(ObjectWrapper, SetsControlPropertiesByKind) {
  TyDialogForm Form(nullptr);
  auto* Edit = new TEditW(&Form);
  Edit->SetParent(&Form);
  CyObjectWrapper W(Edit);
  EXPECT_EQ(W.ClassName(), u"TEditW");
  W.setValue(u"Width", u"389");
  EXPECT_EQ(Edit->Width(), 389);
  EXPECT_EQ(W.getValue(u"Width"), u"389");
  W.setValue(u"Left", u"8");
  // Property names are found without regard to case.
  EXPECT_EQ(W.getValue(u"left"), u"8");
  W.setValue(u"Color", u"clBtnFace");
  EXPECT_EQ(Edit->Color(), SystemColor(15));
  W.setValue(u"Color", u"sysButtonFace");
  EXPECT_EQ(Edit->Color(), SystemColor(15));
  W.setValue(u"Color", u"12345");
  EXPECT_EQ(Edit->Color(), 12345);
  W.setValue(u"Color", u"#102030");
  // The stored value has red in its lowest byte, so the hex digits appear in reverse order of
  // bytes: 10, 20, 30 become 0x302010. For the same reason Red is 0x0000FF.
  EXPECT_EQ(Edit->Color(), 0x302010);
  W.setValue(u"Color", u"Red");
  EXPECT_EQ(Edit->Color(), 0x0000FF);
  W.setValue(u"Password", u"True");
  EXPECT_TRUE(Edit->getPassword());
  W.setValue(u"Text", u"a \"b\" & <c>");
  EXPECT_EQ(Edit->getText(), u"a \"b\" & <c>");
  // The part before the dot is read as an object and the rest is set on that object. Changing the
  // font this way also ends the use of the parent's font, as the last check shows.
  W.setValue(u"Font.Name", u"Serif");
  EXPECT_EQ(Edit->Font().getName(), u"Serif");
  EXPECT_EQ(W.getValue(u"Font.Name"), u"Serif");
  EXPECT_FALSE(Edit->ParentFont());

  CyObjectWrapper F(&Form);
  EXPECT_EQ(F.ClassName(), u"TyDialogForm");
  F.setValue(u"BorderStyle", u"bsDialog");
  EXPECT_EQ(Form.BorderStyle(), bsDialog);
  EXPECT_EQ(F.getValue(u"BorderStyle"), u"bsDialog");
  F.setValue(u"Position", u"poScreenCenter");
  EXPECT_EQ(Form.getPosition(), poScreenCenter);

  auto* Button = new TPushButtonW(&Form);
  CyObjectWrapper B(Button);
  B.setValue(u"Default", u"True");
  EXPECT_TRUE(Button->getDefault());
}

TEST(ObjectWrapper, RefusedValuesNameClassAndPropertyAndKeepTheValue) {
  TyDialogForm Form(nullptr);
  auto* Edit = new TEditW(&Form);
  Edit->SetParent(&Form);
  // Gives the width a known value, so the checks after the loop can tell that refused texts left
  // it alone.
  Edit->SetBounds(1, 2, 50, 20);
  CyObjectWrapper W(Edit);
  struct Case {
    const Char* Name;
    const Char* Value;
    const Char* Message;
  };
  // The message names the object on which the step failed. For Font.Size the font was reached, so
  // TFont is named; for Nope.Name and Width.Name no object could be fetched, so the text speaks of
  // getting and names TEditW. Booleans take True but not 1, empty text is no number, and a name
  // may not begin with a digit.
  const Case Cases[] = {
      {u"Width", u"abc", u"Cannot set value of property: \"TEditW.Width\"."},
      {u"Width", u"", u"Cannot set value of property: \"TEditW.Width\"."},
      {u"Password", u"Maybe", u"Cannot set value of property: \"TEditW.Password\"."},
      {u"Password", u"1", u"Cannot set value of property: \"TEditW.Password\"."},
      {u"Color", u"Purpleish", u"Cannot set value of property: \"TEditW.Color\"."},
      {u"NoSuch", u"1", u"Cannot set value of property: \"TEditW.NoSuch\"."},
      {u"Font", u"x", u"Cannot set value of property: \"TEditW.Font\"."},
      {u"Font.Size", u"big", u"Cannot set value of property: \"TFont.Size\"."},
      {u"Nope.Name", u"x", u"Cannot get object property: \"TEditW.Nope\"."},
      {u"Width.Name", u"x", u"Cannot get object property: \"TEditW.Width\"."},
      {u"Name", u"9lives", u"Cannot set value of property: \"TEditW.Name\"."},
  };
  for (size_t I = 0; I < std::size(Cases); ++I)
    EXPECT_EQ(WrapperError([&] { W.setValue(Cases[I].Name, Cases[I].Value); }), Cases[I].Message) << "case " << I;
  EXPECT_EQ(Edit->Width(), 50);
  EXPECT_FALSE(Edit->getPassword());
  EXPECT_EQ(WrapperError([&] { W.getValue(u"NoSuch"); }), u"Cannot get value of property: \"TEditW.NoSuch\".");
  CyObjectWrapper F(&Form);
  EXPECT_EQ(WrapperError([&] { F.setValue(u"BorderStyle", u"bsNothing"); }),
            u"Cannot set value of property: \"TyDialogForm.BorderStyle\".");
  EXPECT_EQ(Form.BorderStyle(), bsSizeable);
}

TEST(ObjectWrapper, CursorsByIdentifierOrNumberKeptTo16Bits) {
  TCursorHolder H;
  // The class is passed explicitly here, whereas the control wrappers find it from the object.
  CyObjectWrapper W(&H, CursorHolderClass());
  W.setValue(u"Cursor", u"crHandPoint");
  EXPECT_EQ(H.Cursor, -21);
  W.setValue(u"Cursor", u"7");
  EXPECT_EQ(H.Cursor, 7);
  W.setValue(u"Cursor", u"70000");
  // Only the low 16 bits count: 70000 - 65536 = 4464. The refused name below leaves that value in
  // place.
  EXPECT_EQ(H.Cursor, 70000 - 65536);
  EXPECT_EQ(WrapperError([&] { W.setValue(u"Cursor", u"crNope"); }),
            u"Cannot set value of property: \"TCursorHolder.Cursor\".");
  EXPECT_EQ(H.Cursor, 70000 - 65536);
}

TEST(ObjectWrapper, EventsAreBoundAndRead) {
  TyDialogForm Form(nullptr);
  auto* Button = new TPushButtonW(&Form);
  Button->SetParent(&Form);
  CyObjectWrapper W(Button);
  int Clicks = 0;
  W.setMethod(u"OnClick", [&](TWinControl*) { ++Clicks; });
  Button->Click();
  EXPECT_EQ(Clicks, 1);
  // The handler read back is called directly, and the null sender is harmless because the lambda
  // ignores it.
  W.getMethod(u"OnClick")(nullptr);
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(WrapperError([&] { W.setMethod(u"Width", [](TWinControl*) {}); }),
            u"Cannot set value of property: \"TPushButtonW.Width\".");
  // The counterpart of the check above: an event takes no text, not even a handler name a layout
  // may use, and a plain property takes no handler.
  EXPECT_EQ(WrapperError([&] { W.setValue(u"OnClick", u"OK"); }),
            u"Cannot set value of property: \"TPushButtonW.OnClick\".");
}
