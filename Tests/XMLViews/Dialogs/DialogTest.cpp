// XML-described dialogs: layouts built, arguments escaped, layout errors,
// scaling to the primary screen's 144 PPI, values by control class, and
// Execute's answers over several runs with the remembered place.
#include <gtest/gtest.h>

#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// Builds dialogs from XML layouts, then inspects the forms and controls that result or the message
// of the exception raised. Layout arguments replace the %s marks in order, and controls are
// reached by name, by index or, for buttons, through DialogButton. Execute blocks while the dialog
// is open, so the test of its answers posts each user action to the main thread beforehand. The
// identifier passed to CreateDialog is also the key under which a dialog's place is remembered.
constexpr TGUID NewFileDialogID = MakeGUID("{0D4C7B2A-51E3-4A8F-9C61-3B7E2F90A1D5}");
constexpr TGUID OtherDialogID = MakeGUID("{6F2A9E14-8B37-4C05-A2D9-E41C7B53F086}");

// The "new file" layout: label caption, initial name, OK and Cancel captions.
constexpr const Char* NewFileLayout =
    u"<Dialog Width=\"413\" Height=\"128\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">\n"
    u"  <LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>\n"
    u"  <EditW Left=\"8\" Top=\"24\" Width=\"389\" Height=\"21\" Name=\"FileName\" Text=\"%s\"/>\n"
    u"  <PushButtonW Left=\"212\" Top=\"64\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
    u"OnClick=\"OK\"/>\n"
    u"  <PushButtonW Left=\"310\" Top=\"64\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
    u"OnClick=\"Cancel\"/>\n"
    u"</Dialog>";

// The four arguments fill the marks in the order of the layout: label, edit text, first and second
// button.
Ref<IyDialog> NewFileDialog(const String& Name, const TGUID& ID = NewFileDialogID) {
  return CreateDialog(ID, u"New File", NewFileLayout, {u"File name", Name, u"OK", u"Cancel"});
}

// The fallback text sets a layout that raised nothing apart from an exception with an empty
// message.
String DialogError(StringView Layout) {
  try {
    CreateDialog(OtherDialogID, u"Broken", Layout, {});
  } catch (const QuillException& E) {
    return E.Message();
  }
  return u"(no error)";
}

// Counts push buttons only, in control order, so in the new file layout 0 is OK and 1 is Cancel
// although two other controls precede them. Seen goes up at each button whether it matches or not.
// The result is null when there are too few buttons, and callers here use it without a check.
TPushButtonW* DialogButton(IyDialog& D, Integer Index) {
  Integer Seen = 0;
  for (Integer I = 0; I < D.getForm()->ControlCount(); ++I)
    if (auto* B = dynamic_cast<TPushButtonW*>(D.getForm()->Controls(I)))
      if (Seen++ == Index) return B;
  return nullptr;
}

}  // namespace

TEST(XMLDialog, BuildsTheNewFileLayoutScaledTo144PPI) {
  Ref<IyDialog> D = NewFileDialog(u"data.xml");
  TyDialogForm* F = D->getForm();
  // Fatal, because the lines below index the controls.
  ASSERT_EQ(F->ControlCount(), 4);
  EXPECT_EQ(F->BorderStyle(), bsDialog);
  EXPECT_EQ(F->getCaptionW(), u"New File");
  // Layout numbers are multiplied by 1.5, and a half is rounded up. Positions scale as well: 8
  // becomes 12 and 24 becomes 36.
  EXPECT_EQ(F->Width(), 620);   // 413 at 144 PPI: 619.5 taken upward
  EXPECT_EQ(F->Height(), 192);  // 128
  auto* Label = dynamic_cast<TLabelW*>(F->Controls(0));
  auto* Edit = dynamic_cast<TEditW*>(F->Controls(1));
  ASSERT_TRUE(Label && Edit);
  EXPECT_EQ(Label->getCaptionW(), u"File name:");
  EXPECT_EQ(Edit->Left(), 12);
  EXPECT_EQ(Edit->Width(), 584);  // 389: 583.5 taken upward
  EXPECT_EQ(Edit->Top(), 36);
  EXPECT_EQ(DialogButton(*D, 0)->Height(), 35);  // 23: 34.5 taken upward
  EXPECT_EQ(D->getValue(u"FileName"), u"data.xml");
  EXPECT_TRUE(DialogButton(*D, 0)->getDefault());
  EXPECT_TRUE(DialogButton(*D, 1)->getCancel());
  EXPECT_EQ(F->Color(), ThemePalette()[0]);
}

TEST(XMLDialog, ArgumentsReadBackUnchangedAndAddNoAttributes) {
  // The fifth name would close its attribute and add Password if it were placed in the XML raw,
  // hence the check on the edit's password flag. The last one shows that an argument is neither
  // formatted again nor stripped of an entity it spells out.
  const String Names[] = {
      u"a & b.xml", u"<x>.xml", u"say \"hi\".xml", u"it's.xml", u"x\" Password=\"True\" Text=\"evil", u"%s %d &amp;"};
  for (const String& Name : Names) {
    Ref<IyDialog> D = NewFileDialog(Name);
    EXPECT_EQ(D->getValue(u"FileName"), Name);
    auto* Edit = dynamic_cast<TEditW*>(D->FindWinControl(u"FileName"));
    ASSERT_TRUE(Edit);
    EXPECT_FALSE(Edit->getPassword());
  }
  Ref<IyDialog> D = CreateDialog(OtherDialogID, u"Caption", NewFileLayout, {u"A & <B>", u"", u"O\"K", u"C'n"});
  EXPECT_EQ(dynamic_cast<TLabelW*>(D->getForm()->Controls(0))->getCaptionW(), u"A & <B>:");
  EXPECT_EQ(DialogButton(*D, 0)->getCaptionW(), u"O\"K");
  EXPECT_EQ(DialogButton(*D, 1)->getCaptionW(), u"C'n");
}

TEST(XMLDialog, LayoutErrors) {
  struct Case {
    const Char* Layout;
    const Char* Message;
  };
  // The class looked up is T plus the node name, so a comment or text directly under Dialog is
  // reported as a class too. An unknown handler is reported by its attribute, not by the handler's
  // name. On EditW the handler OK is known, but there is no such property to bind, so the message
  // is the one for properties.
  const Case Cases[] = {
      {u"<Dialog><EditW/><!-- note --><EditW/></Dialog>", u"Class not registered: \"T#comment\"."},
      {u"<Dialog><Button/></Dialog>", u"Class not registered: \"TButton\"."},
      {u"<Dialog>text<EditW/></Dialog>", u"Class not registered: \"T#text\"."},
      {u"<Dialog><PushButtonW OnClick=\"Close\"/></Dialog>", u"Method does not exist: \"OnClick\"."},
      {u"<Dialog OnShow=\"Hide\"/>", u"Method does not exist: \"OnShow\"."},
      {u"<Dialog><EditW Name=\"A\"/><EditW Name=\"A\"/></Dialog>", u"Cannot set value of property: \"TEditW.Name\"."},
      {u"<Dialog><EditW Width=\"wide\"/></Dialog>", u"Cannot set value of property: \"TEditW.Width\"."},
      {u"<Dialog BorderStyle=\"bsRound\"/>", u"Cannot set value of property: \"TyDialogForm.BorderStyle\"."},
      {u"<Dialog><EditW OnClick=\"OK\"/></Dialog>", u"Cannot set value of property: \"TEditW.OnClick\"."},
  };
  for (size_t I = 0; I < std::size(Cases); ++I) EXPECT_EQ(DialogError(Cases[I].Layout), Cases[I].Message) << I;
  // Not well-formed: the parser's reason.
  const String Reason = DialogError(u"<Dialog><EditW></Dialog>");
  // The wording belongs to the parser, so only its presence is checked.
  EXPECT_NE(Reason, u"(no error)");
  EXPECT_FALSE(Reason.empty());
}

TEST(XMLDialog, NestedElementsAreIgnored) {
  // Both inner nodes would be refused as direct children of Dialog, as LayoutErrors shows; inside
  // a control they are not looked at.
  Ref<IyDialog> D = CreateDialog(OtherDialogID, u"Nested",
                                 u"<Dialog><EditW Name=\"E\" Text=\"t\"><Bogus/><!-- c --></EditW></Dialog>", {});
  EXPECT_EQ(D->getForm()->ControlCount(), 1);
  EXPECT_EQ(D->getValue(u"E"), u"t");
}

TEST(XMLDialog, ValuesByControlClass) {
  Ref<IyDialog> D = CreateDialog(OtherDialogID, u"Values",
                                 u"<Dialog><LabelW Name=\"L\" CaptionW=\"x\"/><EditW Name=\"E\"/>"
                                 u"<ComboBoxW Name=\"C\"/><PushButtonW Name=\"B\"/></Dialog>",
                                 {});
  D->setValue(u"E", u"edited");
  D->setValue(u"L", u"label");
  D->setValue(u"C", u"combo");
  EXPECT_EQ(D->getValue(u"E"), u"edited");
  EXPECT_EQ(D->getValue(u"L"), u"label");
  EXPECT_EQ(D->getValue(u"C"), u"combo");
  // Stays empty if the call raises nothing, which makes the comparison fail. It is cleared before
  // the second attempt so that the first message cannot stand in for it.
  String Message;
  try {
    D->getValue(u"B");
  } catch (const QuillException& E) {
    Message = E.Message();
  }
  EXPECT_EQ(Message, u"Unsupported control: \"TPushButtonW\".");
  Message.clear();
  try {
    D->setValue(u"Missing", u"x");
  } catch (const QuillException& E) {
    Message = E.Message();
  }
  EXPECT_EQ(Message, u"Cannot find control: \"Missing\".");
}

TEST(XMLDialog, ExecuteAnswersEachRunAndReopensWhereItWasLeft) {
  // An identifier of its own, since the first run is centred only while no place is remembered
  // under it.
  Ref<IyDialog> D = NewFileDialog(u"first.xml", MakeGUID("{3A5E1C77-2F90-4B6D-8E13-C04A9D2B7F61}"));
  TyDialogForm* F = D->getForm();
  // First run: centred on the primary work area (no other form), OK.
  PostToMainThread([&] {
    EXPECT_TRUE(F->Modal());
    // With the scaled size of 620 by 192 this is 458, and the top below is 454.
    EXPECT_EQ(F->Left(), (1536 - F->Width()) / 2);
    EXPECT_EQ(F->Top(), (1100 - F->Height()) / 2);
    D->setValue(u"FileName", u"second.xml");
    DialogButton(*D, 0)->Click();
  });
  // The step posted above runs while this call is waiting. It has to be posted first and has to
  // close the dialog, or Execute would not return.
  EXPECT_TRUE(D->Execute());
  EXPECT_EQ(D->getValue(u"FileName"), u"second.xml");
  // Second run after the caller rejected the value: the user moves the
  // dialog and closes it by the close box; the earlier OK does not count.
  PostToMainThread([&] {
    F->SetBounds(100, 200, F->Width(), F->Height());
    F->Close();
  });
  EXPECT_FALSE(D->Execute());
  // Third run: where it was left; Cancel.
  PostToMainThread([&] {
    EXPECT_EQ(F->Left(), 100);
    EXPECT_EQ(F->Top(), 200);
    DialogButton(*D, 1)->Click();
  });
  EXPECT_FALSE(D->Execute());
  // Cancel changes the answer of the run, not the values: the text set in the first run is still
  // there.
  EXPECT_EQ(D->getValue(u"FileName"), u"second.xml");
  // A new dialog object of the same identity opens at the remembered place.
  Ref<IyDialog> Again = NewFileDialog(u"x", MakeGUID("{3A5E1C77-2F90-4B6D-8E13-C04A9D2B7F61}"));
  PostToMainThread([&] {
    EXPECT_EQ(Again->getForm()->Left(), 100);
    DialogButton(*Again, 0)->Click();
  });
  EXPECT_TRUE(Again->Execute());
}
