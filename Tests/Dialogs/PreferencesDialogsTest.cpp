// The preferences dialogs offscreen: the enabled-state rules, the
// indentation preview following the track bar, the XML formatting options
// both ways and its element lists, the font sizes and sample text, the
// About text; each shown modally where the show does work of its own.
#include <gtest/gtest.h>

#include "Dialogs/AboutDialog_xT.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FontsOptionsDialog_xT.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "Dialogs/XMLFormattingOptionsDialog_xT.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/Messages_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/ApplicationInfo_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// Runs While once Dialog's modal loop has begun, and closes it with the
// result While answers. A show can serve the main thread's queue before its
// loop begins (the indentation preview loads a file), and a result set then
// is reset by the loop's start: the step waits, posted again, until then.
template <class D, class F>
void DoOnceModal(D* Dialog, F While) {
  PostToMainThread([Dialog, While] {
    if (!Dialog->Modal()) return DoOnceModal(Dialog, While);
    Dialog->SetModalResult(While());
  });
}

// Shows the dialog modally; While runs inside the modal loop and answers
// the result to close with.
template <class D, class F>
TModalResult ShowAndDo(D* Dialog, F While) {
  DoOnceModal(Dialog, While);
  return Dialog->ShowModal();
}

class PreferencesDialogs : public ::testing::Test {
 protected:
  ~PreferencesDialogs() override {
    ReleaseDialogs();
    ReleaseSettings();
  }
  TySettingsFolders Folders;
};

TEST_F(PreferencesDialogs, TheMarginSwitchesLineNumbersAndFoldingWithoutChangingTheirTicks) {
  TxEditorOptionsDialog* D = GetEditorOptionsDialog();
  EXPECT_EQ(D->Text(), u"Editor Preferences");
  D->ShowMarginCB->setChecked(true);
  D->FoldingCB->setChecked(true);
  D->ShowLineNumbersCB->setChecked(false);
  EXPECT_EQ(ShowAndDo(D,
                      [&] {
                        EXPECT_TRUE(D->FoldingCB->GetEnabled());
                        D->ShowMarginCB->Click();
                        EXPECT_FALSE(D->ShowMarginCB->getChecked());
                        EXPECT_FALSE(D->FoldingCB->GetEnabled());
                        EXPECT_FALSE(D->ShowLineNumbersCB->GetEnabled());
                        EXPECT_TRUE(D->FoldingCB->getChecked()) << "the ticks stay";
                        EXPECT_FALSE(D->ShowLineNumbersCB->getChecked());
                        return mrCancel;
                      }),
            mrCancel);
}

TEST_F(PreferencesDialogs, CompletionSwitchesItsBoxesButLearningAndAnEmptyPrefixRefusesOK) {
  TxXMLCompletionOptionsDialog* C = GetXMLCompletionOptionsDialog();
  C->XMLCompletionCB->setChecked(true);
  ShowAndDo(C, [&] {
    C->XMLCompletionCB->Click();
    for (TCheckBoxW* B :
         {C->AddClosingTagCB, C->AddRequiredAttributesCB, C->AddRequiredElementsCB, C->AutoCloseTagCB,
          C->XPathCompletionCB, C->XSLTCompletionAddOutputNamespaceCB, C->XSLTCompletionAddDefaultNamespacesCB})
      EXPECT_FALSE(B->GetEnabled()) << std::string(B->Name.begin(), B->Name.end());
    EXPECT_TRUE(C->LearnStructureCB->GetEnabled());
    return mrCancel;
  });

  TxXPathEvaluationOptionsDialog* X = GetXPathEvaluationOptionsDialog();
  X->PrefixForDefaultNamespace->setText(u"default");
  ShowAndDo(X, [&] {
    EXPECT_TRUE(X->OKButton->GetEnabled());
    X->PrefixForDefaultNamespace->setText(u"");
    EXPECT_FALSE(X->OKButton->GetEnabled());
    X->PrefixForDefaultNamespace->setText(u"p");
    EXPECT_TRUE(X->OKButton->GetEnabled());
    return mrCancel;
  });
}

TEST_F(PreferencesDialogs, AProcessorNameNoLongerListedLeavesNoSelection) {
  TComboBoxW* Box = GetXSLTTransformationOptionsDialog()->ComboBoxW1;
  FillNameList(Box, {u"MSXML", u"Saxon-HE"}, u"Saxon-HE");
  EXPECT_EQ(SelectedName(Box), u"Saxon-HE");
  FillNameList(Box, {u"MSXML", u"Saxon-HE"}, u"Saxon-EE");
  EXPECT_EQ(SelectedName(Box), u"") << "confirming stores an empty name";
}

TEST_F(PreferencesDialogs, TheGeneralDialogNamesTheApplicationAtEveryShow) {
  TxGeneralOptionsDialog* D = GetGeneralOptionsDialog();
  ShowAndDo(D, [&] {
    EXPECT_EQ(D->StartupLabel->getCaptionW(), u"When " + GetApplicationInfo()->getName() + u" starts:");
    return mrCancel;
  });
}

TEST_F(PreferencesDialogs, TheWidthTrackBarReindentsThePreviewAndNamesTheWidth) {
  TxIndentationOptionsDialog* D = GetIndentationOptionsDialog();
  D->IndentUsingSpacesRB->setChecked(true);
  D->IndentWidthTB->SetPosition(2);
  D->UpdateActiveDocumentCB->setChecked(true);
  ShowAndDo(D, [&] {
    EXPECT_FALSE(D->UpdateActiveDocumentCB->getChecked()) << "unticked at every show";
    EXPECT_TRUE(D->XMLEditor->getIsReadOnly());
    EXPECT_EQ(D->IndentUsingSpacesRB->getCaptionW(), u"Use 2 &spaces");
    EXPECT_NE(D->XMLEditor->getFullText().find(u"\n  <book"), String::npos);
    // The preview's tabs are as wide as the indent.
    EXPECT_EQ(D->XMLEditor->getTabWidth(), 2);
    // Keys move the bar: End is 20, Left one less.
    D->IndentWidthTB->Perform(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(D->IndentWidthTB->Position(), 20);
    EXPECT_EQ(D->XMLEditor->getTabWidth(), 20);
    EXPECT_EQ(D->IndentUsingSpacesRB->getCaptionW(), u"Use 20 &spaces");
    EXPECT_NE(D->XMLEditor->getFullText().find(u"\n" + String(20, u' ') + u"<book"), String::npos);
    EXPECT_EQ(D->XMLEditor->getFullText().find(u"\n" + String(21, u' ') + u"<book"), String::npos);
    D->IndentUsingTabsRB->Click();
    EXPECT_NE(D->XMLEditor->getFullText().find(u"\n\t<book"), String::npos);
    EXPECT_EQ(D->IndentUsingTabsRB->getCaptionW(), u"Use 1 &tab");
    return mrCancel;
  });
}

// --- XML formatting --------------------------------------------------------

TEST_F(PreferencesDialogs, FormattingOptionsGoIntoThePanelsAndComeBack) {
  TxXMLFormattingOptionsDialog* D = GetXMLFormattingOptionsDialog();
  using F = TyXMLFormattingOptions;
  using L = TyXMLLayoutOptions;
  const F All{xfoFormatAttributes, xfoFormatEmptyElements, xfoFormatText};
  const struct {
    F Formatting;
    L Layout;
    F ExpectedFormatting;
    L ExpectedLayout;
  } Cases[] = {
      // Each panel's choices; preserve verbatim always comes back.
      {All, {}, All, {xloPreserveVerbatim}},
      {All + F{xfoClearWhitespaceOnlyElements, xfoRemoveWhitespaceOnlyLines},
       {xloAttributesInline, xloTextInline},
       All + F{xfoClearWhitespaceOnlyElements, xfoRemoveWhitespaceOnlyLines},
       {xloAttributesInline, xloTextInline, xloPreserveVerbatim}},
      {All, {xloEmptyElementAddSpaceBeforeSlash}, All, {xloEmptyElementAddSpaceBeforeSlash, xloPreserveVerbatim}},
      // Expand wins over the space before the slash.
      {All,
       {xloEmptyElementExpand, xloEmptyElementAddSpaceBeforeSlash},
       All,
       {xloEmptyElementExpand, xloPreserveVerbatim}},
      // Left as it is: the layout choice of that panel is not stored.
      {{xfoFormatEmptyElements, xfoFormatText},
       {xloAttributesInline},
       {xfoFormatEmptyElements, xfoFormatText},
       {xloPreserveVerbatim}},
      {{}, {xloEmptyElementExpand, xloTextInline}, {}, {xloPreserveVerbatim}},
  };
  for (const auto& C : Cases) {
    D->Fill(C.Formatting, C.Layout);
    F Formatting;
    L Layout;
    D->Read(Formatting, Layout);
    EXPECT_EQ(Formatting.Bits(), C.ExpectedFormatting.Bits()) << C.Formatting.Bits() << "/" << C.Layout.Bits();
    EXPECT_EQ(Layout.Bits(), C.ExpectedLayout.Bits()) << C.Formatting.Bits() << "/" << C.Layout.Bits();
  }
}

TEST_F(PreferencesDialogs, ElementListsAddOnceRemoveAndReachTheTextsOnlyOnOK) {
  TxXMLFormattingOptionsDialog* D = GetXMLFormattingOptionsDialog();
  std::vector<std::pair<String, String>> Answers;
  D->AskElement = [&](bool, String& Namespace, String& LocalName) {
    if (Answers.empty()) return false;
    Namespace = Answers.front().first;
    LocalName = Answers.front().second;
    Answers.erase(Answers.begin());
    return true;
  };
  D->TextPreserve = u"{http://www.w3.org/1999/XSL/Transform}text";
  D->TextDefault = u"";
  const TModalResult Result = ShowAndDo(D, [&] {
    EXPECT_EQ(D->PreserveListView->getCount(), 1);
    EXPECT_EQ(D->PreserveListView->getItem(0)->getCaptionW(0), u"http://www.w3.org/1999/XSL/Transform");
    EXPECT_EQ(D->PreserveListView->getItem(0)->getCaptionW(1), u"text");
    Answers = {{u"", u""}, {u"", u"p"}, {u"", u"p"}, {u"urn:x", u"a"}};
    for (int I = 0; I < 4; ++I) D->AddDefaultElement->Click();
    EXPECT_EQ(D->DefaultListView->getCount(), 2) << "an empty name adds nothing, p is listed once";
    EXPECT_FALSE(D->RemovePreserveElement->GetEnabled());
    D->PreserveListView->setItemIndex(0);
    D->UpdateControls();
    D->RemovePreserveElement->Click();
    EXPECT_EQ(D->PreserveListView->getCount(), 0);
    D->OKButton->Click();
    return D->ModalResult();
  });
  EXPECT_EQ(Result, mrOk);
  EXPECT_EQ(D->TextPreserve, u"");
  EXPECT_EQ(ClarkNameSet(D->TextDefault)->getCount(), 2);
  EXPECT_TRUE(ClarkNameSet(D->TextDefault)->getIsMember(u"{urn:x}a"));
  EXPECT_TRUE(ClarkNameSet(D->TextDefault)->getIsMember(u"p"));

  // A cancelled dialog loses its list edits: the texts stay.
  const String Before = D->TextDefault;
  Answers = {{u"", u"q"}};
  ShowAndDo(D, [&] {
    D->AddDefaultElement->Click();
    EXPECT_EQ(D->DefaultListView->getCount(), 3);
    return mrCancel;
  });
  EXPECT_EQ(D->TextDefault, Before);
  EXPECT_EQ(ClarkNameText(ClarkNameSet(u"|b||{u}a|")), ClarkNameText(ClarkNameSet(u"{u}a|b")));
}

TEST(AddElementDialog, DropsTheFilteredCharactersFromTheNames) {
  const Ref<IyDialog> Dialog =
      CreateDialog(MakeGUID("{0D8E2A41-6B3C-4F57-9A12-C4E7B5D0F318}"), u"Add Element", AddElementDialogLayout(),
                   {u"Namespace (optional)", u"Element name", u"OK", u"Cancel"});
  auto* Namespace = static_cast<TEditW*>(Dialog->FindWinControl(u"Namespace"));
  auto* Local = static_cast<TEditW*>(Dialog->FindWinControl(u"LocalElementName"));
  ASSERT_TRUE(Namespace && Local);
  EXPECT_EQ(Namespace->FilterText(1, u"{urn:x}|y"), u"urn:xy");
  EXPECT_EQ(Local->FilterText(1, u"x:{a}|b"), u"xab");
}

// --- Fonts -----------------------------------------------------------------

TEST_F(PreferencesDialogs, FontSizesListTheFamiliesOnceAndBuildTheSample) {
  TxFontsOptionsDialog* D = GetFontsOptionsDialog(nullptr);
  EXPECT_EQ(D->EditorsFontHeights->getItemsCount(), 64);
  for (const auto& [Height, Text] :
       std::vector<std::pair<Integer, String>>{{5, u"6"}, {80, u"69"}, {13, u"13"}, {6, u"6"}})
    EXPECT_EQ(D->EditorsFontHeights->getItems(D->GetFontHeightIndex(Height)), Text) << Height;
  // The test fonts: a fixed-pitch family in bold, a variable one plain.
  const Integer Mono = D->EditorsFontNames->ItemsIndexOf(u"DejaVu Sans Mono");
  const Integer Sans = D->EditorsFontNames->ItemsIndexOf(u"DejaVu Sans");
  ASSERT_GE(Mono, 0);
  ASSERT_GE(Sans, 0);
  EXPECT_EQ(D->EditorsFontNames->getItemsFontStyles(Mono) & fsBold, fsBold);
  EXPECT_EQ(D->EditorsFontNames->getItemsFontStyles(Sans) & fsBold, 0);
  EXPECT_EQ(D->FontTable.count(u"DejaVu Sans Mono"), 1u);

  const struct {
    String Line;
    bool HasDocument;
    String Sample;
  } Samples[] = {{u"  <a>x</a>\t\r\n", true, u"<a>x</a>"},
                 {u" \t \r\n", true, u"<XML>Tavrix</XML>"},
                 {u"<a/>", false, u"<XML>Tavrix</XML>"},
                 {String(150, u'x'), true, String(99, u'x')}};
  for (const auto& S : Samples) EXPECT_EQ(FontsSampleText(S.Line, S.HasDocument), S.Sample);

  D->SetPreviewFont(u"DejaVu Sans", 20);
  D->SampleLine = u"  <root/>";
  D->HasDocument = true;
  ShowAndDo(D, [&] {
    EXPECT_EQ(D->SampleText(), u"<root/>");
    EXPECT_EQ(SelectedName(D->EditorsFontNames), u"DejaVu Sans");
    EXPECT_EQ(SelectedName(D->EditorsFontHeights), u"20");
    // Use defaults: the default copy's name and size.
    D->ResetEditorsFontToDefault->Click();
    EXPECT_EQ(D->PreviewFontName(), u"DejaVu Sans Mono");
    EXPECT_EQ(D->PreviewFontHeight(), 16);
    EXPECT_EQ(D->EditorsSampleText->Font().getName(), u"DejaVu Sans Mono");
    return mrOk;
  });
}

// --- About -----------------------------------------------------------------

TEST_F(PreferencesDialogs, AboutNamesTheVersionAtEveryShowAndEscapeClosesIt) {
  TxAboutDialog* D = GetAboutDialog();
  EXPECT_EQ(D->Text(), u"About Tavrix");
  const Ref<IyApplicationInfo> Info = GetApplicationInfo();
  const String Expected = Info->getName() + u" " +
                          Info->getVersion(IyApplicationInfo::VersionMajor | IyApplicationInfo::VersionBuild) +
                          u"\r\n" + String(AboutNoticeText.Text) + u"\r\n";
  EXPECT_EQ(ShowAndDo(D,
                      [&] {
                        EXPECT_EQ(D->Information->getTextW(), Expected);
                        D->Information->setTextW(u"[RUNTIME]");
                        D->OKButton->Click();
                        return D->ModalResult();
                      }),
            mrOk);
  EXPECT_TRUE(D->OKButton->getCancel()) << "Escape reaches it";
  ShowAndDo(D, [&] {
    EXPECT_EQ(D->Information->getTextW(), Expected) << "rebuilt at the next show";
    return mrOk;
  });
}

}  // namespace
