// A document's editing and refactoring commands over a real editor page on
// the offscreen platform: the enabling rule (focus, read-only), the three
// name dialogs answered on screen, the rename reports, names that would
// break the markup refused, the formatting and indenting notes and zoom.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "App/Commands/FileEdit_y.h"
#include "App/Commands/Files_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Editor/Editor_xT.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Support/RecordingUIHost.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// The message boxes shown, each answered OK.
struct TyEditCmdBoxes {
  std::vector<String> Texts;
  TyEditCmdBoxes() {
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Texts.push_back(C.Content.empty() ? C.MainInstruction : C.Content);
      return IDOK;
    });
  }
  ~TyEditCmdBoxes() { SetTaskDialogAnswerer(nullptr); }
};

// What the next name dialog showed (its caption), answered from a posted
// routine: the named fields typed in, then OK (Cancel when not OK).
struct TyEditCmdDialogAnswer {
  String Caption;
  std::vector<String> FieldsSeen;  // the fields' texts as the dialog opened
};

// The boxes a case expects: its one text, or none.
std::vector<String> EditCmdBoxesOf(const std::optional<String>& Box) {
  return Box ? std::vector<String>{*Box} : std::vector<String>{};
}

TyDialogForm* EditCmdModalDialog() {
  for (Integer I = 0; I < FormCount(); ++I)
    if (auto* F = dynamic_cast<TyDialogForm*>(Forms(I)); F != nullptr && F->Modal()) return F;
  return nullptr;
}

void EditCmdAnswerNextDialog(TyEditCmdDialogAnswer& Seen, std::vector<std::pair<String, String>> Fields, bool OK) {
  PostToMainThread([&Seen, Fields, OK] {
    TyDialogForm* F = EditCmdModalDialog();
    ASSERT_NE(F, nullptr);
    Seen.Caption = F->Caption();
    std::vector<TPushButtonW*> Buttons;
    for (Integer I = 0; I < F->ControlCount(); ++I) {
      if (auto* E = dynamic_cast<TEditW*>(F->Controls(I))) {
        Seen.FieldsSeen.push_back(E->getText());
        for (const auto& [Name, Value] : Fields)
          if (E->Name == Name) E->setText(Value);
      }
      if (auto* B = dynamic_cast<TPushButtonW*>(F->Controls(I))) Buttons.push_back(B);
    }
    ASSERT_EQ(Buttons.size(), 2u);
    Buttons[OK ? 0 : 1]->Click();
  });
}

class EditCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 600, 400);
    Window->Show();
  }
  void TearDown() override {
    Window = nullptr;
    ReleaseEditorGroups();
    UninstallFilesInstance();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseSettings();
    StopWindowManager();
  }
  // Opens Content as the file "doc.xml" with the focus in its editor.
  Ref<IxFile> Open(const std::string& Content, const char* Name = "doc.xml") {
    const std::filesystem::path P = Folders / "docs" / Name;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P, std::ios::binary) << Content;
    String Error;
    EXPECT_TRUE(Window->LoadURL(-1, UTF8ToChar("file://" + P.string()), TyEditorPageOptions(), Error, nullptr));
    const Ref<IxFile> File = FilesInstance()->getActive();
    File->getEditor()->SetFocus();
    return File;
  }
  static String All(const Ref<IxFile>& File) { return File->getEditor()->getFullText(); }

  TySettingsFolders Folders;
  std::shared_ptr<TyEditorToolWindow> Window;
  Ref<TyQuietSyncManager> Sync;
};

TEST_F(EditCommands, StructuralCommandsNeedTheFocusInAWritableEditorCopyingAlsoReadOnly) {
  const Ref<IxFile> File = Open("<r><a>text</a></r>");
  TxEditor* E = File->getEditor();
  ASSERT_TRUE(E->Focused());
  E->Select(4, 1, 15, 1);  // "<a>text</a>"
  EXPECT_TRUE(File->CanCommentSelection());
  EXPECT_TRUE(File->CanCopyTextInSelection());
  EXPECT_TRUE(File->CanUppercaseTextInSelection());
  // Read-only: only copying stays.
  E->setIsReadOnly(true);
  EXPECT_FALSE(File->CanCommentSelection());
  EXPECT_FALSE(File->CanUppercaseTextInSelection());
  EXPECT_FALSE(File->CanRenameElements());
  EXPECT_TRUE(File->CanCopyTextInSelection());
  E->setIsReadOnly(false);
  // The focus elsewhere: nothing, whatever the caret context allows.
  auto* Elsewhere = new TEditW(Window.get());
  Elsewhere->SetParent(Window.get());
  Elsewhere->SetFocus();
  ASSERT_FALSE(E->Focused());
  EXPECT_FALSE(File->CanCommentSelection());
  EXPECT_FALSE(File->CanCopyTextInSelection());
  EXPECT_FALSE(File->CanRenameElements());
  // The queries that do not ask for the focus.
  EXPECT_TRUE(File->CanFormatDocument());
  EXPECT_TRUE(File->CanZoomIn());
  // The null document: queries false, commands refused.
  const Ref<IxFile> Nil = FileNil();
  EXPECT_FALSE(Nil->CanRenameElements());
  EXPECT_FALSE(Nil->CanZoomIn());
  EXPECT_THROW(Nil->RenameElements(), CyNoDocumentException);
  EXPECT_THROW(Nil->ZoomIn(), CyNoDocumentException);
}

TEST_F(EditCommands, RenameAllElementsReportsTheCountAndRefusesANameThatIsNoXMLName) {
  struct Case {
    const char* Name;
    const char16_t* Old;
    const char16_t* New;
    bool OK;
    std::optional<String> Box;  // none: no box
    const char16_t* After;
  };
  const char16_t* Before = u"<r><a/><a>x</a><b/><a/></r>";
  const Case Cases[] = {
      {"three", u"a", u"c", true, u"3 elements were renamed.", u"<r><c/><c>x</c><b/><c/></r>"},
      {"one", u"b", u"c", true, u"One element was renamed.", u"<r><a/><a>x</a><c/><a/></r>"},
      {"none found", u"z", u"c", true, u"No elements were renamed.", Before},
      {"empty new name", u"a", u"", true, u"No elements were renamed.", Before},
      {"empty old name", u"", u"c", true, u"No elements were renamed.", Before},
      {"blank in the name", u"a", u"c d", true, u"\"c d\" is not a valid element name.", Before},
      {"markup in the name", u"a", u"c>", true, u"\"c>\" is not a valid element name.", Before},
      {"cancelled", u"a", u"c", false, std::nullopt, Before},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IxFile> File = Open(CharToUTF8Lenient(Before));
    TyEditCmdBoxes Boxes;
    TyEditCmdDialogAnswer Seen;
    EditCmdAnswerNextDialog(Seen, {{u"OldValue", C.Old}, {u"NewValue", C.New}}, C.OK);
    File->RenameElements();
    EXPECT_EQ(Seen.Caption, u"Rename All Elements");
    EXPECT_EQ(Seen.FieldsSeen, (std::vector<String>{u"", u""}));
    EXPECT_EQ(Boxes.Texts, EditCmdBoxesOf(C.Box));
    EXPECT_EQ(All(File), C.After);
    File->CloseWithoutAsking();
  }
}

TEST_F(EditCommands, RenamePrefixDropsColonsRefusesANonNCNameAndWritesTheCountsInWords) {
  struct Case {
    const char* Name;
    const char* Text;
    const char16_t* Old;
    const char16_t* New;
    std::optional<String> Box;
    const char16_t* After;
  };
  const Case Cases[] = {
      {"the same prefix with a colon", "<p:r xmlns:p=\"u\"/>", u"p:", u"p", std::nullopt, u"<p:r xmlns:p=\"u\"/>"},
      {"one declaration, three elements", "<p:r xmlns:p=\"u\"><p:a/><p:b/></p:r>", u"p", u"q:",
       u"Prefix \"p\" was renamed to \"q\" in one declaration and 3 elements.",
       u"<q:r xmlns:q=\"u\"><q:a/><q:b/></q:r>"},
      {"no declaration, two elements", "<r><p:a/><p:b/></r>", u"p", u"q",
       u"Prefix \"p\" was renamed to \"q\" in 0 declarations and 2 elements.", u"<r><q:a/><q:b/></r>"},
      {"to the empty prefix", "<p:r xmlns:p=\"u\"/>", u"p", u"",
       u"Prefix \"p\" was renamed to \"\" in one declaration and one element.", u"<r xmlns=\"u\"/>"},
      {"not found", "<r/>", u"p", u"q", u"Prefix \"p\" was not found.", u"<r/>"},
      // Every colon goes, also one inside: the report shows the prefix used.
      {"a colon inside", "<p:r xmlns:p=\"u\"/>", u"p", u"a:b",
       u"Prefix \"p\" was renamed to \"ab\" in one declaration and one element.", u"<ab:r xmlns:ab=\"u\"/>"},
      {"a digit first", "<p:r xmlns:p=\"u\"/>", u"p", u"1x", u"\"1x\" is not a valid namespace prefix.",
       u"<p:r xmlns:p=\"u\"/>"},
      {"a blank inside", "<p:r xmlns:p=\"u\"/>", u"p", u"a b", u"\"a b\" is not a valid namespace prefix.",
       u"<p:r xmlns:p=\"u\"/>"},
      {"the bound xml", "<p:r xmlns:p=\"u\"/>", u"p", u"xml", u"\"xml\" is not a valid namespace prefix.",
       u"<p:r xmlns:p=\"u\"/>"},
      {"the bound xmlns", "<p:r xmlns:p=\"u\"/>", u"p", u"xmlns:", u"\"xmlns\" is not a valid namespace prefix.",
       u"<p:r xmlns:p=\"u\"/>"},
      {"a name only starting with xml", "<p:r xmlns:p=\"u\"/>", u"p", u"xmlx",
       u"Prefix \"p\" was renamed to \"xmlx\" in one declaration and one element.", u"<xmlx:r xmlns:xmlx=\"u\"/>"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IxFile> File = Open(C.Text);
    TyEditCmdBoxes Boxes;
    TyEditCmdDialogAnswer Seen;
    EditCmdAnswerNextDialog(Seen, {{u"OldValue", C.Old}, {u"NewValue", C.New}}, true);
    File->RenameNamespacePrefix();
    EXPECT_EQ(Seen.Caption, u"Rename Namespace Prefix");
    EXPECT_EQ(Boxes.Texts, EditCmdBoxesOf(C.Box));
    EXPECT_EQ(All(File), C.After);
    File->CloseWithoutAsking();
  }
  EXPECT_EQ(DeclarationsCountText(0), u"0 declarations");
  EXPECT_EQ(ElementsCountText(1), u"one element");
}

TEST_F(EditCommands, SurroundWritesOnlyAnXMLNameAndLeavesTheTextOtherwise) {
  struct Case {
    const char16_t* Typed;
    std::optional<String> Box;
    const char16_t* After;
  };
  const Case Cases[] = {
      {u"w", std::nullopt, u"<r><w><a/></w></r>"},
      {u"", u"\"\" is not a valid element name.", u"<r><a/></r>"},
      {u"w x", u"\"w x\" is not a valid element name.", u"<r><a/></r>"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Typed));
    const Ref<IxFile> File = Open("<r><a/></r>");
    File->getEditor()->Select(4, 1, 8, 1);  // "<a/>"
    ASSERT_TRUE(File->CanSurroundWithElementTags());
    TyEditCmdBoxes Boxes;
    TyEditCmdDialogAnswer Seen;
    EditCmdAnswerNextDialog(Seen, {{u"NewValue", C.Typed}}, true);
    File->SurroundWithElementTags();
    EXPECT_EQ(Seen.Caption, u"Surround with Element Tags");
    EXPECT_EQ(Seen.FieldsSeen, std::vector<String>{u""});
    EXPECT_EQ(Boxes.Texts, EditCmdBoxesOf(C.Box));
    EXPECT_EQ(All(File), C.After);
    File->CloseWithoutAsking();
  }
}

// Formatting checks well-formedness with the Java parser: the program's
// display tests show its notes. The notes go to the error box of the
// exception display.
TEST_F(EditCommands, SmartIndentSaysWhenNothingChangedSelectedLinesNever) {
  RecordingUIHost Host;
  const Ref<IxFile> File = Open("<r>\n<a/>\n</r>", "f.xml");
  File->SmartIndentDocument();
  EXPECT_TRUE(Host.Messages.empty());
  const String Indented = All(File);
  EXPECT_EQ(Indented, u"<r>\n\t<a/>\n</r>");
  File->SmartIndentDocument();
  EXPECT_EQ(Host.Messages,
            std::vector<String>{u"f.xml\r\n\r\nThe document was already indented, nothing was changed."});
  EXPECT_EQ(All(File), Indented);
  Host.Messages.clear();
  File->SmartIndentSelectedLines();
  EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(EditCommands, ZoomStepsAndStaysWithinTheEditorsRange) {
  const Ref<IxFile> File = Open("<r/>");
  TxEditor* E = File->getEditor();
  File->ZoomIn();
  File->ZoomIn();
  EXPECT_EQ(E->getFontZoom(), 2);
  File->ZoomOut();
  EXPECT_EQ(E->getFontZoom(), 1);
  for (int I = 0; I < 40; ++I) File->ZoomIn();
  EXPECT_EQ(E->getFontZoom(), 25);
  for (int I = 0; I < 80; ++I) File->ZoomOut();
  EXPECT_EQ(E->getFontZoom(), E->getFontZoomMin());
  File->ResetZoom();
  EXPECT_EQ(E->getFontZoom(), 0);
}

}  // namespace
