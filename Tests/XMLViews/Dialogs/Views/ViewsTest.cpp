// The views bound to the settings model, on the offscreen platform against a
// temporary settings folder: what each view shows of its node, when it is
// enabled, and what a user change writes back.
#include <gtest/gtest.h>

#include <string>

#include "Controls/ClassRegistry_y.h"
#include "Controls/Form_y.h"
#include "Editor/EditorCMD_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/ObjectWrapper_y.h"
#include "XMLViews/Dialogs/Views_y.h"

namespace {

// ASCII cases only: enough to name the failing row.
std::string ViewCaseText(const char16_t* S) { return std::string(S, S + std::char_traits<char16_t>::length(S)); }

// Shared setup for the tests below. Each test reaches the same stored value by two routes: through
// a view made by NewView, whose path is relative to its model, and through Node, whose path starts
// at the document root. So "VX:editor/VX:folding" on Preferences and
// "/VX:preferences/VX:editor/VX:folding" name one element, and a test can change it behind the
// view or check what the view wrote.
class DialogViews : public ::testing::Test {
 protected:
  // Model may be null: the view then starts unbound, and a test can name its model later.
  template <typename T>
  T* NewView(TyModel* Model, StringView XPath) {
    auto* V = new T(&Form);
    V->Construct();
    V->SetParent(&Form);
    V->SetBounds(8, 8, 200, 24);
    // The path is set before the model, so it is already in place when the view gets bound. Tests
    // read the view's contents straight after this call, without an Update.
    V->setXPath(XPath);
    V->setModel(Model);
    return V;
  }
  static Ref<IXMLDOMNode> Node(StringView File, StringView XPath) {
    return GetSettings()->Open(File, false)->Open(XPath);
  }
  // Both levels must be enabled, the view and the control inside it. A view that greys out just
  // one of them counts as disabled.
  static bool Enabled(TyView* V) { return V->GetEnabled() && V->getWinControl()->GetEnabled(); }

  // Must stay above ConfigEnv, whose initializer reads its path; members are initialised in the
  // order they are declared.
  TyTempFolder Config;
  TyScopedEnv ConfigEnv{"XDG_CONFIG_HOME", Config.String()};
  TyForm Form{nullptr};
  TyModelD Preferences, Workspace;
  void SetUp() override {
    Preferences.setXPath(u"VX:preferences");
    Preferences.setFileName(u"Preferences.xml");
    Workspace.setXPath(u"VX:workspace");
    Workspace.setFileName(u"Workspace.xml");
  }
  // Runs before the fixture's members are destroyed, so the temporary folder and the environment
  // variable still exist while the two files are opened here.
  void TearDown() override {
    GetSettings()->Open(u"Preferences.xml", true);
    GetSettings()->Open(u"Workspace.xml", true);
  }
};

TEST_F(DialogViews, ACheckBoxIsCheckedOnlyForItsExactTrueTextAndWritesItsOwnTexts) {
  const Ref<IXMLDOMNode> Folding = Node(u"Preferences.xml", u"/VX:preferences/VX:editor/VX:folding");
  auto* V = NewView<TyCheckBoxView>(&Preferences, u"VX:editor/VX:folding");
  struct Case {
    const char16_t *Stored, *ValueTRUE;
    bool Checked;
  };
  // The comparison is exact in both directions: "TRUE" does not match "true", and "true" does not
  // match once the view's own text is "yes".
  for (const Case& C : {Case{u"true", u"true", true}, Case{u"TRUE", u"true", false}, Case{u"", u"true", false},
                        Case{u"yes", u"yes", true}, Case{u"true", u"yes", false}}) {
    Folding->Set_text(C.Stored);
    // No Update follows, so the checked state must match the new node text right after this call,
    // even in rows where ValueTRUE is the same as in the row before.
    V->setValueTRUE(C.ValueTRUE);
    EXPECT_EQ(V->getChecked(), C.Checked) << "stored '" << ViewCaseText(C.Stored) << "'";
  }
  // A click toggles and writes the view's own texts.
  V->setValueFALSE(u"no");
  // The last row left "true" stored against ValueTRUE "yes", so the box starts unchecked: the
  // first click checks it and writes "yes", the second writes "no".
  V->getCheckBoxW()->Click();
  EXPECT_EQ(Folding->Get_text(), u"yes");
  V->getCheckBoxW()->Click();
  EXPECT_EQ(Folding->Get_text(), u"no");
  V->setValueTRUE(u"true");
  V->setValueFALSE(u"false");
  // "TRUE" shows as unchecked, so the click checks the box and writes "true". A comparison that
  // ignored case would start checked, and the click would write "false".
  Folding->Set_text(u"TRUE");
  V->getAsMV()->Update(false);
  V->getCheckBoxW()->Click();
  EXPECT_EQ(Folding->Get_text(), u"true");
}

TEST_F(DialogViews, AViewIsEnabledOnlyWithItsNodeActiveAndEnabledExtra) {
  auto* Edit = NewView<TyEditView>(&Preferences, u"VX:general/VX:update/VX:latest_version");
  EXPECT_TRUE(Enabled(Edit));
  Edit->setEnabledExtra(false);
  EXPECT_FALSE(Enabled(Edit)) << "at once, without a refresh of the tree";
  // Switched back on first, so that the next check can fail because of Active alone.
  Edit->setEnabledExtra(true);
  Edit->setActive(false);
  EXPECT_FALSE(Enabled(Edit));
  // A missing node: disabled, and typing writes nothing anywhere.
  auto* Missing = NewView<TyEditView>(&Preferences, u"VX:general/VX:no_such_value");
  EXPECT_FALSE(Enabled(Missing));
  // The XML of the whole preferences element is kept, not one value, so a write to another node or
  // a newly created element would show up too.
  const String Before = Node(u"Preferences.xml", u"/VX:preferences")->Get_xml();
  Missing->getEditW()->setText(u"typed");
  EXPECT_EQ(Node(u"Preferences.xml", u"/VX:preferences")->Get_xml(), Before);
  auto* Box = NewView<TyCheckBoxView>(&Preferences, u"VX:editor/VX:no_such_flag");
  EXPECT_FALSE(Enabled(Box));
  Box->getCheckBoxW()->Click();
  EXPECT_EQ(Node(u"Preferences.xml", u"/VX:preferences")->Get_xml(), Before);
}

TEST_F(DialogViews, AnEditShowsTheDecodedValueWritesTypingAndKeepsTheCaretWhenEqual) {
  auto* V = NewView<TyEditView>(&Preferences, u"VX:font/VX:name");
  TEditW* E = V->getEditW();
  EXPECT_EQ(E->getText(), u"DejaVu Sans Mono");
  // Typing goes through the control's change handler into the node. The text holds characters with
  // a meaning in XML and a tilde, which the settings escapes use themselves.
  E->setText(u"Mono & <Co> ~1");
  const Ref<IXMLDOMNode> Name = Node(u"Preferences.xml", u"/VX:preferences/VX:font/VX:name");
  // The atom gives the decoded value, while Get_text below gives the raw stored text; the two
  // differ here.
  EXPECT_EQ(V->getAsMV()->getAsAtom()->getValue(), u"Mono & <Co> ~1");
  EXPECT_NE(Name->Get_text(), u"Mono & <Co> ~1") << "stored with the settings escapes";
  // An equal value is not set again: caret and selection stay.
  E->setSelStart(2);
  E->setSelLength(3);
  V->getAsMV()->Update(false);
  EXPECT_EQ(E->getSelStart(), 2);
  EXPECT_EQ(E->getSelLength(), 3);
  // A different value is shown, and showing it writes nothing back.
  V->getAsMV()->getAsAtom()->setValue(u"Other");
  Integer Writes = 0;
  const TEditWChangeEvent Saved = E->OnChange;
  // The counter wraps the view's handler instead of replacing it, so a change would still be
  // written as usual. A count of zero means the refresh set the text without running this handler.
  E->OnChange = [&](TEditW* S) {
    ++Writes;
    Saved(S);
  };
  V->getAsMV()->Update(false);
  EXPECT_EQ(E->getText(), u"Other");
  EXPECT_EQ(Writes, 0);
}

TEST_F(DialogViews, AnEditorViewLoadsEscapedLinesWritesTheOneLineFormAndKeepsTheCaretWhenEqual) {
  // Line breaks, a tab and a backslash before an n: the escaped settings value.
  const String Escaped = CyE2U::Escape(u"<a>\n\tx\\n</a>\nend", etWhitespace);
  auto* V = NewView<TyEditorView>(&Preferences, u"VX:general/VX:update/VX:latest_version");
  V->getAsMV()->getAsAtom()->setValue(Escaped);
  V->getAsMV()->Update(false);
  TxEditor* E = V->getEditor();
  EXPECT_NE(E->getTextOptions() & TextOptionBit(TxTextOption::toWhitespaceVisible), 0);
  EXPECT_EQ(E->getFullText(), CyE2U::Unescape(Escaped, etWhitespace));
  // The source text has two real line breaks, hence three lines. The backslash followed by n is
  // ordinary text and must not become another break.
  EXPECT_GT(E->getMarkupDocument()->getTextList()->getCount(), 2) << "several lines";
  EXPECT_EQ(V->getCurrentText(), Escaped);
  // Showing the node wrote nothing back; an equal value is not loaded again.
  EXPECT_EQ(V->getAsMV()->getAsAtom()->getValue(), Escaped);
  // The caret moves on the painted editor.
  V->SetBounds(8, 8, 300, 120);
  Form.SetBounds(0, 0, 400, 200);
  Form.Show();
  // The end position serves two checks: a reload that moved the caret would change the rectangle
  // compared below, and text typed later is appended, so the expected value is simply Escaped plus
  // the new characters.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToEndOfDocument, {false}));
  const TRect Caret = E->getDCaret();
  Integer Loads = 0;
  E->OnLoadText = [&](TxEditor*) { ++Loads; };
  V->getAsMV()->Update(false);
  EXPECT_EQ(Loads, 0);
  EXPECT_EQ(E->getDCaret(), Caret);
  // Typing writes the whole text back as one escaped line.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"\tz")}));
  EXPECT_EQ(V->getAsMV()->getAsAtom()->getValue(), Escaped + u"\\tz");
  // A different value is loaded; a missing node disables the view.
  V->getAsMV()->getAsAtom()->setValue(u"x\\ny");
  V->getAsMV()->Update(false);
  EXPECT_EQ(E->getMarkupDocument()->getTextList()->getCount(), 2);
  V->setXPath(u"VX:general/VX:no_such_text");
  EXPECT_FALSE(Enabled(V));
}

TEST_F(DialogViews, AViewsModelIsAComponentReferenceByName) {
  Preferences.setName(u"Prefs");
  Preferences.setOwner(&Form);
  TyModelM Font;
  Font.setName(u"Font");
  Font.setOwner(&Form);
  const TClass M = FindClass(u"TyModelM");
  ASSERT_NE(M, nullptr);
  CyObjectWrapper(&Font, M).setValue(u"Model", u"Prefs");
  // The paths chain through the models: VX:preferences, then VX:font, then the view's VX:name,
  // which ends at the font name read below.
  CyObjectWrapper(&Font, M).setValue(u"XPath", u"VX:font");
  EXPECT_EQ(Font.getModel(), &Preferences);
  auto* V = NewView<TyEditView>(nullptr, u"VX:name");
  CyObjectWrapper W(V);
  // Naming the model is enough to bind the view; its text is there without an Update.
  W.setValue(u"Model", u"Font");
  EXPECT_EQ(V->getModel(), &Font);
  EXPECT_EQ(W.getValue(u"Model"), u"Font");
  EXPECT_EQ(V->getCurrentText(), u"DejaVu Sans Mono");
  EXPECT_EQ(W.getValue(u"Model.XPath"), u"VX:font") << "the reference reaches into the model";
  // An unknown name is refused and the reference stays; the empty text clears it.
  EXPECT_THROW(W.setValue(u"Model", u"NoSuchModel"), QuillException);
  EXPECT_EQ(V->getModel(), &Font);
  W.setValue(u"Model", u"");
  EXPECT_EQ(V->getModel(), nullptr);
  EXPECT_FALSE(Enabled(V));
  // A model of another owner is not found from this form.
  TyForm Other{nullptr};
  Font.setOwner(&Other);
  EXPECT_THROW(W.setValue(u"Model", u"Font"), QuillException);
  // Undoes the setOwner at the top, as this model is a fixture member and not the form's own.
  Preferences.setOwner(nullptr);
}

TEST_F(DialogViews, ALayoutMakesItsModelsAndItsViewsNameThem) {
  // The %s is filled from the last argument of CreateDialog, so one layout serves both the known
  // and the unknown model name.
  const char16_t* Layout =
      u"<Dialog Width=\"300\" Height=\"120\">"
      u"<yModelD Name=\"Prefs\" FileName=\"Preferences.xml\" XPath=\"VX:preferences\"/>"
      u"<yModelM Name=\"Font\" Model=\"Prefs\" XPath=\"VX:font\"/>"
      u"<yEditView Name=\"FontName\" Model=\"Font\" XPath=\"VX:name\" Left=\"8\" Top=\"8\" Width=\"200\"/>"
      u"<yCheckBoxView Name=\"Folding\" Model=\"%s\" XPath=\"VX:editor/VX:folding\" Left=\"8\" Top=\"40\"/>"
      u"</Dialog>";
  const TGUID Id = MakeGUID("{0B6E52D1-7C3A-4E98-A1F4-2D5C8B9E6F03}");
  Ref<IyDialog> D = CreateDialog(Id, u"Views", Layout, {u"Prefs"});
  auto* Name = dynamic_cast<TyEditView*>(D->FindWinControl(u"FontName"));
  ASSERT_NE(Name, nullptr);
  EXPECT_EQ(Name->getCurrentText(), u"DejaVu Sans Mono");
  Name->getEditW()->setText(u"Mono");
  // "Mono" has no character that needs escaping, so the raw node text can be compared directly.
  EXPECT_EQ(Node(u"Preferences.xml", u"/VX:preferences/VX:font/VX:name")->Get_text(), u"Mono");
  EXPECT_TRUE(dynamic_cast<TyView*>(D->FindWinControl(u"Folding"))->getModel() != nullptr);
  // A name no model of the layout has is refused as the property's value.
  String Message;
  // Message stays empty if nothing is thrown, so the comparison below also fails when the unknown
  // name is accepted.
  try {
    CreateDialog(Id, u"Views", Layout, {u"Nobody"});
  } catch (const QuillException& E) {
    Message = E.Message();
  }
  EXPECT_EQ(Message, u"Cannot set value of property: \"TyCheckBoxView.Model\".");
}

TEST_F(DialogViews, AShortcutViewWritesTheCaptionItsControlReads) {
  const Ref<IXMLDOMNode> Name = Node(u"Preferences.xml", u"/VX:preferences/VX:general/VX:update/VX:latest_version");
  Name->Set_text(u"Ctrl+K");
  auto* V = NewView<TyShortcutView>(&Preferences, u"VX:general/VX:update/VX:latest_version");
  // Compared with the control's caption and not with "Ctrl+K", because the control decides how a
  // shortcut is written.
  EXPECT_EQ(V->getCurrentText(), V->getShortcutW()->getCaptionW());
  EXPECT_FALSE(V->getCurrentText().empty());
  V->getShortcutW()->setCaptionW(u"Ctrl+Shift+F2");
  // The change event is called by hand, so the test does not depend on setCaptionW raising it.
  V->ChangeEvent(V->getShortcutW());
  EXPECT_EQ(Name->Get_text(), V->getShortcutW()->getCaptionW());
}

TEST_F(DialogViews, ADropDownSelectsTheExactItemAndWritesTheChosenOne) {
  const Ref<IXMLDOMNode> Active = Node(u"Preferences.xml", u"/VX:preferences/VX:themes/VX:active");
  auto* V = NewView<TyDropDownView>(&Preferences, u"VX:themes/VX:active");
  // The list is split at the comma only; the blank inside each name stays.
  V->setItems(u"Tavrix Light,Tavrix Dark");
  EXPECT_EQ(V->getDropDownW()->getItemsCount(), 2);
  EXPECT_EQ(V->getDropDownW()->getItemsImageIndexes(1), 1);
  struct Case {
    const char16_t* Stored;
    Integer Index;
  };
  for (const Case& C :
       {Case{u"Tavrix Dark", 1}, Case{u"Tavrix Light", 0}, Case{u"tavrix dark", -1}, Case{u"Solarized", -1}}) {
    Active->Set_text(C.Stored);
    V->getAsMV()->Update(false);
    EXPECT_EQ(V->getCurrentIndex(), C.Index) << ViewCaseText(C.Stored);
  }
  Integer Selects = 0;
  V->OnSelect = [&](TComboBoxW*) { ++Selects; };
  // The user's choice reaches the view through the box's OnSelect.
  V->getDropDownW()->setItemIndex(1);
  // Raised by hand only if setItemIndex did not do it, so the count is one either way.
  if (Selects == 0) V->getDropDownW()->OnSelect(V->getDropDownW());
  // The blank is stored as a tilde and its character code in four hex digits, 0020.
  EXPECT_EQ(Active->Get_text(), u"Tavrix~0020Dark") << "stored with the settings escapes";
  EXPECT_EQ(Selects, 1);
}

TEST_F(DialogViews, AComboBoxRefillKeepsTheTypedTextAndAResetDropsTheSelection) {
  auto* V = NewView<TyComboBoxView>(&Workspace, u"VX:find/VX:find_history");
  const Ref<IyStringList> History = V->getAsMV()->getAsList();
  History->InsertAtEnd({u"alpha"});
  History->InsertAtEnd({u"beta"});
  V->getAsMV()->Update(false);
  ASSERT_EQ(V->getItemsCount(), 2);
  // Start 2 and length 3 select "pin"; the refill must keep text and selection alike.
  V->getComboBoxW()->SetTextAndSelection(u"typing", 2, 3);
  History->InsertAtEnd({u"gamma"});
  V->getAsMV()->Update(false);
  ASSERT_EQ(V->getItemsCount(), 3);
  EXPECT_EQ(V->getItems(2), u"gamma");
  EXPECT_EQ(V->getCurrentText(), u"typing");
  EXPECT_EQ(V->getSelectionStart(), 2);
  EXPECT_EQ(V->getSelectionLength(), 3);
  History->Remove(0);
  V->getAsMV()->Update(false);
  EXPECT_EQ(V->getItems(0), u"beta");
  EXPECT_EQ(V->getItemsCount(), 2);
  // With "alpha" removed the rows are "beta" and "gamma", so "gamma" is at index 1.
  V->SelectText(u"gamma");
  EXPECT_EQ(V->getCurrentIndex(), 1);
  // Passing true is the reset: it drops the selected row, whereas the refreshes with false above
  // left the typed text and its selection alone.
  V->getAsMV()->Update(true);
  EXPECT_EQ(V->getCurrentIndex(), -1);
  EXPECT_EQ(V->getComboBoxW()->getStyle(), boxDropDown);
  auto* L = NewView<TyComboBoxListView>(&Workspace, u"VX:find/VX:find_history");
  EXPECT_EQ(L->getComboBoxW()->getStyle(), boxDropDownList);
  EXPECT_EQ(L->getItemsCount(), 2);
}

TEST_F(DialogViews, ChoosingAComboBoxRowRefreshesTheViewsOnThatRow) {
  auto* List = NewView<TyComboBoxView>(&Workspace, u"VX:find/VX:find_history");
  const Ref<IyStringList> History = List->getAsMV()->getAsList();
  History->InsertAtEnd({u"first"});
  History->InsertAtEnd({u"second"});
  List->getAsMV()->Update(false);
  // This model stands for the current row of List, so the edit's path VX:text is looked up inside
  // that row. With no row chosen there is no node, and the edit is disabled.
  TyModelV Row;
  Row.setView(List);
  auto* Text = NewView<TyEditView>(&Row, u"VX:text");
  EXPECT_FALSE(Enabled(Text));
  List->getComboBoxW()->setItemIndex(1);
  List->getComboBoxW()->OnSelect(List->getComboBoxW());
  EXPECT_TRUE(Enabled(Text));
  EXPECT_EQ(Text->getCurrentText(), u"second");
  // The typed text, escaped as the box says, is set with the caret at its end.
  List->setEscapeType(etWhitespace);
  // Three characters go in, with a real line break in the middle, and four come out: a, backslash,
  // n, b. The caret therefore ends at 4.
  List->setCurrentTextUnescaped(u"a\nb");
  EXPECT_EQ(List->getCurrentText(), u"a\\nb");
  EXPECT_EQ(List->getCurrentTextUnescaped(), CyE2U::Unescape(u"a\\nb", etWhitespace));
  EXPECT_EQ(List->getSelectionStart(), static_cast<Integer>(List->getCurrentText().size()));
  EXPECT_EQ(List->getSelectionLength(), 0);
}

// Dialog layouts make views by class name and set their published
// properties as texts.
TEST_F(DialogViews, AViewMadeByNameTakesItsPropertiesAsTexts) {
  const TClass C = FindClass(u"TyCheckBoxView");
  ASSERT_NE(C, nullptr);
  EXPECT_TRUE(InheritsFrom(C, FindClass(u"TyView")));
  // The cast holds because the class was looked up under this very name. Unlike NewView, the test
  // makes no Construct call of its own.
  auto* V = static_cast<TyCheckBoxView*>(C->Create(&Form));
  V->SetParent(&Form);
  FindPropInfo(C, u"XPath")->Set(V, u"VX:editor/VX:folding");
  FindPropInfo(C, u"ValueTRUE")->Set(V, u"on");
  FindPropInfo(C, u"EnabledExtra")->Set(V, u"False");
  V->setModel(&Preferences);
  Node(u"Preferences.xml", u"/VX:preferences/VX:editor/VX:folding")->Set_text(u"on");
  V->getAsMV()->Update(false);
  EXPECT_TRUE(V->getChecked());
  // EnabledExtra was set to "False", so the view is disabled, yet it still shows its node as
  // checked.
  EXPECT_FALSE(V->GetEnabled());
  EXPECT_EQ(FindPropInfo(C, u"Active")->Get(V), u"True");
  const TClass L = FindClass(u"TyComboBoxListView");
  auto* List = static_cast<TyComboBoxListView*>(L->Create(&Form));
  // An enumeration property takes the enumerator's name as its text.
  FindPropInfo(L, u"EscapeType")->Set(List, u"etRegExpr");
  EXPECT_EQ(List->getEscapeType(), etRegExpr);
  EXPECT_EQ(List->getComboBoxW()->getStyle(), boxDropDownList);
}

}  // namespace
