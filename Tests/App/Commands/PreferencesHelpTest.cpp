// The preferences commands of the application command object over real
// editor pages: each dialog filled from the current options and written
// back on OK (nothing on Cancel), the editor options pushed to every open
// document with the views' synchronisation held meanwhile, the formatting
// layout keeping verbatim preservation, the language list and its restart
// message, indentation with and without a document; and the web site's
// pages through the desktop's handler, whose refusal is shown as a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "App/Commands/Files_y.h"
#include "App/Commands/Preferences_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/PreferencesDialogs_xT.h"
#include "Dialogs/XMLFormattingOptionsDialog_xT.h"
#include "Editor/Editor_xT.h"
#include "Localization/Localizer_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/ApplicationInfo_y.h"
#include "System/Format_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"

namespace {

// Answers a dialog once it runs modally: While runs inside its modal loop
// and gives the result to close it with.
template <class D>
void AnswerWhenModal(D* Dialog, std::function<TModalResult()> While) {
  auto Answer = std::make_shared<std::function<void()>>();
  *Answer = [Dialog, While, Answer] {
    if (!Dialog->Modal()) {
      PostToMainThread(*Answer);
      return;
    }
    Dialog->SetModalResult(While());
    *Answer = nullptr;
  };
  PostToMainThread(*Answer);
}

class PreferencesHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseSettings();
    StartWindowManager();
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    Files = InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 500, 300);
    Window->Show();
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& Config) -> Integer {
      Boxes.push_back(CharToUTF8Lenient(Config.Content.empty() ? Config.MainInstruction : Config.Content));
      return 1;
    });
  }
  void TearDown() override {
    SetTaskDialogAnswerer(nullptr);
    Window = nullptr;
    UninstallFilesInstance();
    ReleaseEditorGroups();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    StopWindowManager();
    ReleaseDialogs();
    ReleaseSettings();
  }
  void Open(const char* Name, const std::string& Text = "<r/>") {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    String Error;
    ASSERT_TRUE(Files->OpenURL(UTF8ToCharStrict("file://" + (Dir / Name).string()), Error, nullptr))
        << CharToUTF8Lenient(Error);
  }
  TxEditor& Editor(Integer Index) { return *Files->getFiles(Index)->getEditor(); }

  TyTempFolder Dir;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Dir / "config").string()};
  TyScopedEnv Cache{"XDG_CACHE_HOME", (Dir / "cache").string()};
  Ref<TyQuietSyncManager> Sync;
  Ref<TxFiles> Files;
  std::shared_ptr<TyEditorToolWindow> Window;
  std::vector<std::string> Boxes;
};

constexpr TxTextOptions AllTextOptions = 0x7F;
constexpr TxMarginOptions AllMarginOptions = 0x07;

// Every box ticked from the options; all cleared and confirmed: hyperlink
// detection alone remains, every document loses its navigator and error
// bar (background validation stops), with the views held meanwhile.
TEST_F(PreferencesHelpTest, EditorPreferencesWithEveryBoxClearedReachEveryDocument) {
  Open("a.xml");
  Open("b.xml");
  Files->setMarginOptions(AllMarginOptions);
  Files->setTextOptions(AllTextOptions);
  Files->setIsXMLElementNavigatorVisible(true);
  Files->setIsXMLErrorBarVisible(true);
  TxEditorOptionsDialog* D = GetEditorOptionsDialog();
  TCheckBoxW* const Boxes[] = {
      D->ShowLineNumbersCB,    D->ShowWhitespaceCB, D->TextWrapCB, D->ShowMarginCB,
      D->ShowIndentGuideCB,    D->BlockUndoRedoCB,  D->FoldingCB,  D->XMLElementNavigatorVisibleCB,
      D->AutomaticValidationCB};
  int TickedBefore = 0;
  AnswerWhenModal(D, [&] {
    for (TCheckBoxW* B : Boxes) {
      TickedBefore += B->getChecked();
      B->setChecked(false);
    }
    return mrOk;
  });
  const Integer StopsBefore = Sync->Stops;
  Files->OpenEditorOptionsDialog();
  EXPECT_EQ(TickedBefore, 9);
  EXPECT_EQ(Files->getMarginOptions(), 0);
  EXPECT_EQ(Files->getTextOptions(), TextOptionBit(TxTextOption::toHyperlinkDetection));
  EXPECT_FALSE(Files->getIsXMLElementNavigatorVisible());
  EXPECT_FALSE(Files->getIsXMLErrorBarVisible());
  for (Integer I = 1; I <= 2; ++I) {
    EXPECT_EQ(Editor(I).getMarginOptions(), 0) << I;
    EXPECT_FALSE(Files->getFiles(I)->getIsXMLElementNavigatorVisible()) << I;
    EXPECT_FALSE(Files->getFiles(I)->getIsXMLErrorBarVisible()) << I;
  }
  EXPECT_GT(Sync->Stops, StopsBefore);
  EXPECT_EQ(Sync->Stops, Sync->Starts);
}

TEST_F(PreferencesHelpTest, CancelledDialogsChangeNothing) {
  Open("a.xml");
  Files->setMarginOptions(AllMarginOptions);
  Files->setIndentWidth(3);
  TxEditorOptionsDialog* E = GetEditorOptionsDialog();
  AnswerWhenModal(E, [&] {
    E->ShowMarginCB->setChecked(false);
    return mrCancel;
  });
  Files->OpenEditorOptionsDialog();
  TxIndentationOptionsDialog* I = GetIndentationOptionsDialog();
  AnswerWhenModal(I, [&] {
    I->IndentWidthTB->SetPosition(8);
    return mrCancel;
  });
  EXPECT_FALSE(Files->CustomizeIndentation());
  EXPECT_EQ(Files->getMarginOptions(), AllMarginOptions);
  EXPECT_EQ(Files->getIndentWidth(), 3);
  EXPECT_EQ(Editor(1).getIndentWidth(), 3);
}

// Each completion box stands for its own option, in the option's order.
TEST_F(PreferencesHelpTest, CompletionBoxesMapOneToOneOntoTheOptions) {
  TxXMLCompletionOptionsDialog* D = GetXMLCompletionOptionsDialog();
  TCheckBoxW* const Boxes[] = {D->XMLCompletionCB,
                               D->AddClosingTagCB,
                               D->AutoCloseTagCB,
                               D->AddRequiredAttributesCB,
                               D->AddRequiredElementsCB,
                               D->LearnStructureCB,
                               D->XPathCompletionCB,
                               D->XSLTCompletionAddDefaultNamespacesCB,
                               D->XSLTCompletionAddOutputNamespaceCB};
  for (unsigned Bit = 0; Bit < std::size(Boxes); ++Bit) {
    // All options but this one: only its box shows cleared.
    Files->setXMLCompletionOptions(static_cast<TxXMLCompletionOptions>(0x1FF & ~(1u << Bit)));
    bool OnlyItsBoxCleared = true;
    AnswerWhenModal(D, [&] {
      for (unsigned B = 0; B < std::size(Boxes); ++B) {
        OnlyItsBoxCleared = OnlyItsBoxCleared && Boxes[B]->getChecked() == (B != Bit);
        Boxes[B]->setChecked(B == Bit);
      }
      return mrOk;
    });
    Files->OpenXMLCompletionOptionsDialog();
    EXPECT_TRUE(OnlyItsBoxCleared) << Bit;
    EXPECT_EQ(Files->getXMLCompletionOptions(), 1u << Bit) << Bit;
  }
}

// Confirmed without a change, the layout set gains verbatim preservation;
// the formatting set and the element lists come back as they were, and the
// open document follows.
TEST_F(PreferencesHelpTest, FormattingConfirmedUnchangedKeepsVerbatimPreservation) {
  Open("a.xml");
  TyXMLFormattingOptions Formatting;
  Formatting.Include(xfoFormatAttributes);
  Formatting.Include(xfoFormatEmptyElements);
  Formatting.Include(xfoRemoveWhitespaceOnlyLines);
  TyXMLLayoutOptions Layout;
  Layout.Include(xloEmptyElementAddSpaceBeforeSlash);
  Files->setXMLFormattingOptions(Formatting);
  Files->setXMLLayoutOptions(Layout);
  Files->setXMLFormattingTextPreserve(u"{}pre");
  TxXMLFormattingOptionsDialog* D = GetXMLFormattingOptionsDialog();
  AnswerWhenModal(D, [] { return mrOk; });
  Files->OpenXMLFormattingOptionsDialog();
  TyXMLLayoutOptions Expected = Layout;
  Expected.Include(xloPreserveVerbatim);
  EXPECT_EQ(Files->getXMLLayoutOptions(), Expected);
  EXPECT_EQ(Files->getXMLFormattingOptions(), Formatting);
  EXPECT_EQ(Files->getXMLFormattingTextPreserve(), u"{}pre");
  EXPECT_EQ(Files->getFiles(1)->getXMLLayoutOptions(), Expected);
}

// With no document the update box is disabled and cleared and OK changes
// the options only; with one, the box is offered and the new width reaches
// the document. (Re-indenting checks the text with the processors, which
// run in the program: the program's display tests show it.)
TEST_F(PreferencesHelpTest, IndentationWithAndWithoutADocument) {
  TxIndentationOptionsDialog* D = GetIndentationOptionsDialog();
  bool Enabled = true, Ticked = true;
  AnswerWhenModal(D, [&] {
    Enabled = D->UpdateActiveDocumentCB->GetEnabled();
    Ticked = D->UpdateActiveDocumentCB->getChecked();
    D->IndentUsingSpacesRB->setChecked(true);
    D->IndentWidthTB->SetPosition(3);
    D->AutoDetectCB->setChecked(false);
    D->IndentOnEnterCB->setChecked(true);
    D->SmartIndentOnEnterCB->setChecked(false);
    return mrOk;
  });
  EXPECT_TRUE(Files->CustomizeIndentation());
  EXPECT_FALSE(Enabled);
  EXPECT_FALSE(Ticked);
  EXPECT_EQ(Files->getIndentWidth(), 3);
  EXPECT_TRUE(Files->getIndentUsingSpaces());
  EXPECT_EQ(Files->getIndentationOptions(), IndentationOptionBit(TxIndentationOption::ioIndentOnEnter));

  Open("a.xml", "<r>\n<a/>\n</r>\n");
  EXPECT_EQ(Editor(1).getIndentWidth(), 3);
  AnswerWhenModal(D, [&] {
    Enabled = D->UpdateActiveDocumentCB->GetEnabled();
    D->IndentWidthTB->SetPosition(2);
    return mrOk;
  });
  EXPECT_TRUE(Files->CustomizeIndentation());
  EXPECT_TRUE(Enabled);
  EXPECT_EQ(Editor(1).getIndentWidth(), 2);
}

// The general boxes show "Preferences.xml" and are written back there.
TEST_F(PreferencesHelpTest, GeneralPreferencesRoundTripThroughTheSettings) {
  WritePreference(u"VX:preferences/VX:general/VX:update", u"check", u"true");
  WritePreference(u"VX:preferences/VX:general", u"reopen_files", u"false");
  TxGeneralOptionsDialog* D = GetGeneralOptionsDialog();
  bool Check = false, Reopen = true;
  AnswerWhenModal(D, [&] {
    Check = D->CheckForUpdatesOnStartupCB->getChecked();
    Reopen = D->ReopenDocumentsOnStartupCB->getChecked();
    D->CheckForUpdatesOnStartupCB->setChecked(false);
    D->ReopenDocumentsOnStartupCB->setChecked(true);
    return mrOk;
  });
  Files->OpenGeneralOptionsDialog();
  EXPECT_TRUE(Check);
  EXPECT_FALSE(Reopen);
  EXPECT_EQ(ReadPreference(u"VX:preferences/VX:general/VX:update", u"check"), u"false");
  EXPECT_EQ(ReadPreference(u"VX:preferences/VX:general", u"reopen_files"), u"true");
}

// The editor defaults come from "Preferences.xml" (the shipped copy at
// first) and a confirmed dialog writes them back, so that the next start
// reads what was chosen.
TEST_F(PreferencesHelpTest, EditorDefaultsLoadFromThePreferencesAndAConfirmedDialogStoresThem) {
  LoadEditorDefaults(*Files);
  EXPECT_EQ(Files->getMarginOptions(), AllMarginOptions);
  EXPECT_EQ(Files->getTextOptions(), AllTextOptions & ~(TextOptionBit(TxTextOption::toTextWrap) |
                                                        TextOptionBit(TxTextOption::toWhitespaceVisible)));
  EXPECT_TRUE(Files->getIsXMLErrorBarVisible());
  EXPECT_EQ(Files->getIndentWidth(), 4);
  // The shipped defaults leave text as written and keep the well-known
  // verbatim elements verbatim when a user turns text formatting on.
  EXPECT_FALSE(Files->getXMLFormattingOptions().Contains(xfoFormatText));
  const String Preserve = Files->getXMLFormattingTextPreserve();
  for (StringView Name : {u"{http://www.w3.org/1999/XSL/Transform}text", u"{http://www.w3.org/1999/xhtml}pre",
                          u"{http://docbook.org/ns/docbook}programlisting", u"|programlisting|", u"|screen|",
                          u"|synopsis|", u"|literallayout|", u"|address"})
    EXPECT_NE(Preserve.find(Name), String::npos) << CharToUTF8Lenient(Name);
  TxEditorOptionsDialog* D = GetEditorOptionsDialog();
  AnswerWhenModal(D, [&] {
    D->ShowLineNumbersCB->setChecked(false);
    D->TextWrapCB->setChecked(true);
    return mrOk;
  });
  Files->OpenEditorOptionsDialog();
  EXPECT_EQ(ReadPreference(MarginPreferencesNode, u"line_numbers"), u"false");
  EXPECT_EQ(ReadPreference(EditorPreferencesNode, u"text_wrap"), u"true");
  const TxMarginOptions Margin = Files->getMarginOptions();
  const TxTextOptions Text = Files->getTextOptions();
  Files->setMarginOptions(0);
  Files->setTextOptions(0);
  LoadEditorDefaults(*Files);
  EXPECT_EQ(Files->getMarginOptions(), Margin);
  EXPECT_EQ(Files->getTextOptions(), Text);
}

// The validation processors: a chosen entry is stored; a stored name that
// is not among the list's entries shows no selection and is kept on OK
// rather than blanked.
TEST_F(PreferencesHelpTest, ValidationStoresTheChosenProcessorsAndKeepsAnUnlistedName) {
  const Ref<IyXMLValidationOptions> Options = XMLValidationOptionsInstance();
  Options->setXMLProcessorName(u"No Such Processor");
  Options->setSchematronProcessorName(u"SchXSLT");
  TxXMLValidationOptionsDialog* D = GetXMLValidationOptionsDialog();
  Integer Shown = 0;
  AnswerWhenModal(D, [&] {
    Shown = D->XMLProcessorComboBox->getItemIndex();
    D->SchematronComboBox->setItemIndex(D->SchematronComboBox->ItemsIndexOf(u"ISO Schematron"));
    return mrOk;
  });
  Files->OpenXMLValidationOptionsDialog();
  EXPECT_EQ(Shown, -1);
  EXPECT_EQ(Options->getXMLProcessorName(), u"No Such Processor");
  EXPECT_EQ(Options->getSchematronProcessorName(), u"ISO Schematron");
}

// The list holds the untranslated interface and the shipped languages; the
// same language again says nothing, another asks for a restart and is
// stored.
TEST_F(PreferencesHelpTest, LanguageListsTheLocalizersLanguagesAndAsksForARestartOnlyOnAChange) {
  TyLanguageOptionsDialog* D = GetLanguageOptionsDialog();
  std::vector<String> Listed;
  auto Choose = [&](StringView Language) {
    AnswerWhenModal(D, [&, Language = String(Language)] {
      Listed.clear();
      for (Integer I = 0; I < D->LanguagesCB->getItemsCount(); ++I) Listed.push_back(D->LanguagesCB->getItems(I));
      D->LanguagesCB->setItemIndex(D->LanguagesCB->ItemsIndexOf(Language));
      return mrOk;
    });
    Files->CustomizeLanguage();
  };
  Choose(u"English");
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Listed, (std::vector<String>{u"English", u"German"}));
  Choose(u"German");
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0], CharToUTF8Lenient(FormatText(u"You have to restart %s in order to change the language.",
                                                   {GetApplicationInfo()->getName()})));
  EXPECT_EQ(New<CyLocalizer>()->getLanguage(), u"German");
  Choose(u"German");
  EXPECT_EQ(Boxes.size(), 1u);
  Choose(u"English");
  EXPECT_EQ(Boxes.size(), 2u);
}

// The web site's pages go to the desktop's handler (xdg-open on PATH): one
// that takes the address shows nothing; one that refuses it at once shows
// one line, the address and what its exit status says failed (not the
// trace it wrote); a missing handler is named.
TEST_F(PreferencesHelpTest, WebPagesOpenThroughTheDesktopHandlerAndItsRefusalIsAWarning) {
  const std::filesystem::path Bin = Dir / "bin";
  std::filesystem::create_directories(Bin);
  auto Handler = [&](const std::string& Body) {
    const std::filesystem::path P = Bin / "xdg-open";
    std::ofstream(P) << "#!/bin/sh\n" << Body << "\n";
    std::filesystem::permissions(P, std::filesystem::perms::owner_all);
  };
  TyScopedEnv Path{"PATH", (Bin.string() + ":/usr/bin:/bin")};
  struct TyCase {
    const char* Body;
    bool FAQ;
    std::string Box;  // empty: none
  } Cases[] = {
      {"echo \"$1\" > \"$(dirname \"$0\")/url\"; exit 0", true, ""},
      {"echo \"$1\" > \"$(dirname \"$0\")/url\"; exit 0", false, ""},
      {"echo \"/usr/bin/xdg-open: 882: www-browser: not found\" >&2; "
       "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
       true, "\": no web browser or other program for it is set up on this desktop."},
      {"exit 4", false, "\": the program that should open it failed."},
      {"exit 9", false, "\": xdg-open ended with exit status 9."},
  };
  for (const TyCase& C : Cases) {
    Boxes.clear();
    std::filesystem::remove(Bin / "url");
    Handler(C.Body);
    if (C.FAQ) Files->ShowOnlineFAQ();
    else Files->ShowOnlineContactUs();
    if (C.Box.empty()) {
      EXPECT_TRUE(Boxes.empty()) << C.Body;
      std::ifstream In(Bin / "url");
      std::string URL;
      std::getline(In, URL);
      EXPECT_NE(URL.find(C.FAQ ? "action=faq" : "action=feedback"), std::string::npos) << URL;
    } else {
      // One line: the address and what failed, none of the opener's trace.
      ASSERT_EQ(Boxes.size(), 1u) << C.Body;
      EXPECT_TRUE(Boxes[0].starts_with("Cannot open \"http")) << Boxes[0];
      EXPECT_TRUE(Boxes[0].ends_with(C.Box)) << Boxes[0];
      EXPECT_EQ(Boxes[0].find('\n'), std::string::npos) << Boxes[0];
    }
  }
  std::filesystem::remove(Bin / "xdg-open");
  TyScopedEnv NoHandler{"PATH", Bin.string()};
  Boxes.clear();
  Files->ShowOnlineFAQ();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0], "xdg-open: No such file or directory");
}

}  // namespace
