// The program's document windows on the offscreen platform: the editor
// defaults of the settings, opening files each in its own window with
// their errors shown, and the close question with its answers and a save
// that fails.
#include <gtest/gtest.h>

#include <filesystem>

#include "App/Window/DocumentWindow_y.h"
#include "Completion/ActiveEditor_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/SyncManager_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "Windows/MessageBoxes_y.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

namespace {

// Stands in for the user at the task dialogs: records each box and gives
// the next answer (the last one again when they run out).
struct TyDialogScript {
  std::vector<Integer> Answers;
  std::vector<TyTaskDialogConfig> Shown;
  TyTaskDialogAnswerer Previous;
  TyDialogScript() {
    Previous = SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Shown.push_back(C);
      if (Answers.empty()) return Integer(0);
      const Integer A = Answers.front();
      if (Answers.size() > 1) Answers.erase(Answers.begin());
      return A;
    });
  }
  ~TyDialogScript() { SetTaskDialogAnswerer(Previous); }
};

String FileURLOf(const std::filesystem::path& P) { return PathOrURLToURL(UTF8ToCharStrict(P.string())); }

class DocumentWindows : public ::testing::Test {
 protected:
  ~DocumentWindows() override { ReleaseSettings(); }
  // Sets one setting of "Preferences.xml" in memory.
  static void SetPreference(StringView XPath, StringView Text) {
    GetSettings()->Open(u"Preferences.xml", false)->Open(XPath)->Set_text(String(Text));
  }
  std::filesystem::path WriteDocument(const std::string& Name, const std::string& Bytes) {
    const std::filesystem::path P = Folders / "docs" / Name;
    WriteBytes(P, Bytes);
    return P;
  }
  static Ref<IyURL> URLOf(const std::filesystem::path& P) { return New<CyURL>(FileURLOf(P)); }

  TySettingsFolders Folders;
  TyDialogScript Dialogs;
};

TEST_F(DocumentWindows, EditorsTakeTheDefaultsOfTheSettings) {
  SetPreference(u"VX:preferences/VX:editor/VX:margin/VX:line_numbers", u"True");  // only "true" is true
  SetPreference(u"VX:preferences/VX:editor/VX:text_wrap", u"true");
  SetPreference(u"VX:preferences/VX:editor/VX:folding", u"false");
  SetPreference(u"VX:preferences/VX:indentation/VX:indent_using_spaces", u"true");
  SetPreference(u"VX:preferences/VX:indentation/VX:indent_width", u"two");  // no number: the default width
  SetPreference(u"VX:preferences/VX:font/VX:size", u"20");
  SetPreference(u"VX:preferences/VX:xml_formatting/VX:format_text", u"false");
  const TyEditorDefaults D = ReadEditorDefaults();
  EXPECT_EQ(D.MarginOptions,
            MarginOptionBit(TxMarginOption::moIndentGuides) | MarginOptionBit(TxMarginOption::moMarginVisible));
  EXPECT_EQ(D.IndentWidth, 4);
  EXPECT_EQ(D.FontName, u"DejaVu Sans Mono");  // stored escaped
  EXPECT_FALSE(D.XMLFormattingOptions.Contains(xfoFormatText));
  EXPECT_TRUE(D.XMLFormattingOptions.Contains(xfoFormatAttributes));
  EXPECT_TRUE(D.XMLLayoutOptions.Contains(xloPreserveVerbatim));
  EXPECT_FALSE(D.XMLLayoutOptions.Contains(xloEmptyElementExpand));

  // The document loads without wrap; the windows switch it on once open.
  const auto Doc = WriteDocument("a.xml", "<a>\n  <b/>\n</a>\n");
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(Doc)}, D), 1);
  TxEditor& E = Windows.getWindow(0)->Editor();
  const TxTextOptions T = E.getTextOptions();
  EXPECT_TRUE(T & TextOptionBit(TxTextOption::toTextWrap));
  EXPECT_FALSE(T & TextOptionBit(TxTextOption::toFolding));
  EXPECT_TRUE(T & TextOptionBit(TxTextOption::toXMLErrorBarVisible));  // automatic validation
  EXPECT_TRUE(E.getIndentUsingSpaces());
  EXPECT_EQ(E.Font().getHeight(), 20);
  EXPECT_EQ(E.getXMLCompletionOptions() & 1, 1);
  EXPECT_EQ(Windows.getWindow(0)->Caption(), E.getCaptionLong());
  EXPECT_TRUE(E.getFullText().starts_with(u"<a>"));
}

TEST_F(DocumentWindows, EachFileOpensInItsOwnWindowAndAFailureShowsItsError) {
  const auto A = WriteDocument("a.xml", "<a/>"), C = WriteDocument("c.xml", "<c/>");
  const auto Missing = Folders / "docs" / "missing.xml";
  TyDocumentWindows Windows;
  EXPECT_EQ(Windows.Open({URLOf(A), URLOf(Missing), URLOf(C)}, ReadEditorDefaults()), 2);
  ASSERT_EQ(Windows.getCount(), 2);
  EXPECT_EQ(Windows.getWindow(0)->Editor().getFullText(), u"<a/>");
  EXPECT_EQ(Windows.getWindow(1)->Editor().getFullText(), u"<c/>");
  EXPECT_NE(Windows.getWindow(0)->Left(), Windows.getWindow(1)->Left());  // cascaded
  // One warning, naming the missing file.
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0].MainIcon, tdiWarning);
  EXPECT_NE(Dialogs.Shown[0].Content.find(u"missing.xml"), String::npos) << CharToUTF8Lenient(Dialogs.Shown[0].Content);
  // With no file that opens, the run ends at once with status 1.
  Dialogs.Shown.clear();
  EXPECT_EQ(RunDocumentWindows({URLOf(Missing), URLOf(Missing)}), 1);
  EXPECT_EQ(Dialogs.Shown.size(), 2u);
}

// A link's target opens in the window that holds its document, else in a
// new one, with the caret at its line and column; a target that opens
// nowhere shows its error and opens nothing.
TEST_F(DocumentWindows, AHyperlinkTargetOpensInItsWindowAtItsLine) {
  const auto A = WriteDocument("a.xml", "<a>\n  <b/>\n</a>"),
             G = WriteDocument("g.dtd", "<!-- 1 -->\n<!ELEMENT a ANY>");
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(A)}, ReadEditorDefaults()), 1);
  auto Target = [](const Ref<IyURL>& URL, Integer Line, Integer Linepos) -> Ref<IxObject> {
    return New<CyEditorHyperlinkLocation>(URL, Line, Linepos, -1, -1);
  };
  EXPECT_TRUE(Windows.OpenHyperlinkTarget(Target(URLOf(A), 2, 4)));
  ASSERT_EQ(Windows.getCount(), 1);
  EXPECT_EQ(Windows.getWindow(0)->Editor().getLine(), 2);
  EXPECT_EQ(Windows.getWindow(0)->Editor().getLinepos(), 4);
  EXPECT_TRUE(Windows.OpenHyperlinkTarget(Target(URLOf(G), 2, 3)));
  ASSERT_EQ(Windows.getCount(), 2);
  EXPECT_EQ(Windows.getWindow(1)->Editor().getLine(), 2);
  EXPECT_EQ(Windows.getWindow(1)->Editor().getLinepos(), 3);
  // A whole-document target leaves the caret where it is.
  EXPECT_TRUE(Windows.OpenHyperlinkTarget(Target(URLOf(A), -1, -1)));
  EXPECT_EQ(Windows.getCount(), 2);
  EXPECT_EQ(Windows.getWindow(0)->Editor().getLine(), 2);
  EXPECT_FALSE(Windows.OpenHyperlinkTarget(Target(URLOf(Folders / "docs" / "gone.xml"), 1, 1)));
  EXPECT_EQ(Windows.getCount(), 2);
  EXPECT_EQ(Dialogs.Shown.size(), 1u);
  // The editors' click handler is wired to it.
  EXPECT_TRUE(static_cast<bool>(Windows.getWindow(1)->Editor().OnOpenHyperlink));
}

// Closing a window as the window manager does, with the question answered
// by the script: which answers close it, and what reaches the file.
TEST_F(DocumentWindows, TheCloseQuestionKeepsTheTextUnlessYesSavesOrNoDiscards) {
  struct TyCase {
    const char* Name;
    bool Modify;
    std::vector<Integer> Answers;
    bool SaveFails, Closes, Saved;
    size_t Boxes;
  };
  const TyCase Cases[] = {
      {"unmodified: no question", false, {}, false, true, false, 0},
      {"yes saves and closes", true, {IDYES}, false, true, true, 1},
      {"no closes unsaved", true, {IDNO}, false, true, false, 1},
      {"cancel keeps", true, {IDCANCEL}, false, false, false, 1},
      {"a box not shown (0) keeps", true, {0}, false, false, false, 1},
      {"a failed save shows its error and keeps", true, {IDYES, IDOK}, true, false, false, 2},
  };
  for (const TyCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    const auto Doc = WriteDocument("sub/doc.xml", "<doc>\n</doc>\n");
    TyDocumentWindows Windows;
    ASSERT_EQ(Windows.Open({URLOf(Doc)}, ReadEditorDefaults()), 1);
    TyDocumentWindow* W = Windows.getWindow(0);
    if (K.Modify) {
      W->Editor().GoToLine(2, 1);
      W->Editor().setSelectedText(u"typed");
    }
    if (K.SaveFails) std::filesystem::remove_all(Doc.parent_path());
    Dialogs.Shown.clear();
    Dialogs.Answers = K.Answers;
    W->Perform(WM_CLOSE, 0, 0);
    ASSERT_EQ(Dialogs.Shown.size(), K.Boxes);
    if (K.Boxes > 0) {
      EXPECT_EQ(Dialogs.Shown[0].Content, u"doc.xml\r\n\r\nDo you want to save changes?");
      ASSERT_EQ(Dialogs.Shown[0].Buttons.size(), 3u);
      EXPECT_EQ(Dialogs.Shown[0].Buttons[0].ID, IDYES);
      EXPECT_EQ(Dialogs.Shown[0].Buttons[2].ID, IDCANCEL);
    }
    if (K.SaveFails) {
      EXPECT_EQ(Dialogs.Shown[1].MainIcon, tdiError);
      EXPECT_FALSE(Dialogs.Shown[1].Content.empty());
    }
    EXPECT_EQ(Windows.getCount(), K.Closes ? 0 : 1);
    if (!K.Closes) {
      // The window and its unsaved text stay.
      EXPECT_TRUE(W->Editor().getIsDirty());
      EXPECT_EQ(W->Editor().getFullText(), u"<doc>\ntyped</doc>\n");
    }
    if (!K.SaveFails) {
      EXPECT_EQ(ReadBytes(Doc), K.Saved ? "<doc>\ntyped</doc>\n" : "<doc>\n</doc>\n");
    }
    ProcessMessages();  // frees the closed window
  }
}

// The last window closing ends the run with status 0.
TEST_F(DocumentWindows, TheRunEndsWhenTheLastWindowHasClosed) {
  const auto A = WriteDocument("a.xml", "<a/>"), B = WriteDocument("b.xml", "<b/>");
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(A), URLOf(B)}, ReadEditorDefaults()), 2);
  // Closed from inside the loop, one after the other (each by its own
  // pointer: the first may still be listed while it goes).
  TyDocumentWindow* const First = Windows.getWindow(0);
  TyDocumentWindow* const Second = Windows.getWindow(1);
  PostToMainThread([First] { First->Perform(WM_CLOSE, 0, 0); });
  PostToMainThread([Second] { Second->Perform(WM_CLOSE, 0, 0); });
  Windows.Run();
  EXPECT_EQ(Windows.getCount(), 0);
  EXPECT_TRUE(Dialogs.Shown.empty());
}

// The editor's hooks as the window fills them, driven by mouse and key
// input: the pointer's shape over text, line numbers and a foldable line's
// fold column; a click there folds; Ctrl+wheel zooms; Ctrl+Alt+N resizes
// the window; Ctrl+S saves.
// Completion's active editor is the editor of the window holding the focus
// while the windows run, and none once they are gone.
TEST_F(DocumentWindows, TheActiveEditorIsTheFocusedWindows) {
  const auto A = WriteDocument("a.xml", "<a/>"), B = WriteDocument("b.xml", "<b/>");
  {
    TyDocumentWindows Windows;
    const TyEditorDefaults Defaults = ReadEditorDefaults();
    ASSERT_EQ(Windows.Open({URLOf(A), URLOf(B)}, Defaults), 2);
    for (Integer I : {1, 0}) {
      Windows.getWindow(I)->Editor().SetFocus();
      ProcessMessages();
      EXPECT_EQ(ActiveEditor(), &Windows.getWindow(I)->Editor()) << I;
    }
    EXPECT_EQ(ActiveXMLCompletionOptions(), Defaults.XMLCompletionOptions);
  }
  EXPECT_EQ(ActiveEditor(), nullptr);
}

// The window taking the focus is the synchronised one: its page is the
// manager's active page, the sync thread's editor control holds its
// editor's hooks (the other editor's are free) and the background
// validation runs over its editor. Closing it stops both; once the windows
// are gone the manager has no active document.
TEST_F(DocumentWindows, ActivationMovesTheSynchronisationBetweenWindows) {
  const auto A = WriteDocument("a.xml", "<a/>"), B = WriteDocument("b.xml", "<b/>");
  const Ref<CySyncManager> Manager = SyncManagerInstance();
  {
    TyDocumentWindows Windows;
    ASSERT_EQ(Windows.Open({URLOf(A), URLOf(B)}, ReadEditorDefaults()), 2);
    TyDocumentWindow* const W[2] = {Windows.getWindow(0), Windows.getWindow(1)};
    ASSERT_NE(W[0]->PageGUID(), W[1]->PageGUID());
    // The window opened last is synchronised first, then each in turn.
    for (Integer I : {-1, 0, 1, 0}) {
      if (I >= 0) {
        W[I]->Editor().SetFocus();
        ProcessMessages();
      }
      TyDocumentWindow* const On = W[I < 0 ? 1 : I];
      TyDocumentWindow* const Off = W[I < 0 ? 0 : 1 - I];
      EXPECT_EQ(Windows.getSynchronizedWindow(), On) << I;
      EXPECT_EQ(Manager->getActivePageGUID(), On->PageGUID()) << I;
      ASSERT_TRUE(Manager->getSyncThread()) << I;
      EXPECT_TRUE(On->Editor().OnFocusChanged && On->Editor().OnMoveTo && On->Editor().OnText) << I;
      EXPECT_FALSE(Off->Editor().OnFocusChanged || Off->Editor().OnMoveTo || Off->Editor().OnText) << I;
      EXPECT_EQ(SyncManager30Instance()->getEditor(), &On->Editor()) << I;
    }
    // Closing the synchronised window (unmodified: no question) ends its
    // synchronisation before it is freed.
    W[0]->Perform(WM_CLOSE, 0, 0);
    EXPECT_NE(Windows.getSynchronizedWindow(), W[0]);
    EXPECT_FALSE(W[0]->Editor().OnFocusChanged || W[0]->Editor().OnMoveTo || W[0]->Editor().OnText);
    EXPECT_NE(SyncManager30Instance()->getEditor(), &W[0]->Editor());
    ProcessMessages();
    W[1]->Editor().SetFocus();
    ProcessMessages();
    EXPECT_EQ(Windows.getSynchronizedWindow(), W[1]);
    EXPECT_EQ(Manager->getActivePageGUID(), W[1]->PageGUID());
    EXPECT_TRUE(Manager->getSyncThread());
  }
  EXPECT_FALSE(Manager->getSyncThread());
  EXPECT_EQ(Manager->getActivePageGUID(), u"");
  EXPECT_EQ(SyncManager30Instance()->getEditor(), nullptr);
}

TEST_F(DocumentWindows, TheWindowServesTheEditorsMouseGutterAndKeys) {
  const auto Doc = WriteDocument("m.xml", "<a>\n  <b>\n    <c/>\n  </b>\n</a>\n");
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(Doc)}, ReadEditorDefaults()), 1);
  TyDocumentWindow* W = Windows.getWindow(0);
  TxEditor& E = W->Editor();
  E.SetFocus();
  ProcessMessages();
  ASSERT_EQ(Windows.getActiveWindow(), W);
  const Integer Row = E.getCharHeight(), Gutter = E.getXGutter();
  ASSERT_GT(Gutter, 20);
  const Integer FoldX = Gutter - 5 - Row / 2, Line2 = Row + Row / 2;
  struct TyPointer {
    const char* Where;
    TPoint At;
    Integer Cursor;
  };
  for (const TyPointer& P :
       {TyPointer{"text", {Gutter + 40, Line2}, crIBeam}, TyPointer{"a line number", {3, Line2}, crDefault},
        TyPointer{"a foldable line's fold mark", {FoldX, Line2}, crHandPoint},
        TyPointer{"below the text's lines' fold column", {FoldX, 20 * Row}, crDefault}}) {
    InjectMouse(&E, 2, 0, P.At);
    EXPECT_EQ(GetWindowCursor(E.Handle()), P.Cursor) << P.Where;
  }
  // The hover marks repaint when the pointer changes gutter columns: line
  // numbers, error bar, fold marks, then the spacing before the text.
  EXPECT_EQ(GutterColumnAt(E, 3), 0);
  EXPECT_EQ(GutterColumnAt(E, FoldX), 2);
  EXPECT_EQ(GutterColumnAt(E, Gutter - 2), -1);
  EXPECT_EQ(GutterColumnAt(E, Gutter + 40), -1);
  // The pointer's position for the gutter's hover marks, none outside.
  SetInputCursorPos(E.TWinControl::ClientToScreen(TPoint{FoldX, Line2}));
  EXPECT_EQ(E.MouseClientPosition().X, FoldX);
  SetInputCursorPos(E.TWinControl::ClientToScreen(TPoint{-10, Line2}));
  EXPECT_EQ(E.MouseClientPosition().X, -1);

  InjectMouse(&E, 0, 1, TPoint{3, Row / 2});  // line 1's number
  InjectMouse(&E, 1, 1, TPoint{3, Row / 2});
  EXPECT_TRUE(E.getSelectedText().starts_with(u"<a>")) << CharToUTF8Lenient(E.getSelectedText());
  EXPECT_EQ(E.getSelectedText().find(u"<b>"), String::npos) << "the line alone";
  InjectMouse(&E, 0, 1, TPoint{FoldX, Line2});
  InjectMouse(&E, 1, 1, TPoint{FoldX, Line2});
  EXPECT_TRUE(E.getFoldingService()->getLineIsFolded(2)) << "a click on the fold mark folds";
  InjectMouse(&E, 0, 1, TPoint{FoldX, Line2});
  InjectMouse(&E, 1, 1, TPoint{FoldX, Line2});
  EXPECT_FALSE(E.getFoldingService()->getLineIsFolded(2)) << "a second click unfolds";

  const Integer Zoom = E.getFontZoom();
  SetInputShiftState(ssCtrl);
  InjectWheel(&E, 120, TPoint{Gutter + 40, Line2});
  EXPECT_EQ(E.getFontZoom(), Zoom + 1);
  InjectWheel(&E, -240, TPoint{Gutter + 40, Line2});
  EXPECT_EQ(E.getFontZoom(), Zoom) << "one step per wheel message";
  SetInputShiftState(0);

  E.KeyDownEvent('N', ssCtrl | ssAlt);
  EXPECT_EQ(W->Width(), 884);
  EXPECT_EQ(W->Height(), 728);

  E.GoToLine(1, 1);
  E.setSelectedText(u"x");
  ASSERT_TRUE(E.getIsDirty());
  SetInputShiftState(ssCtrl);
  W->Perform(CM_CHILDKEY, 'S', 0);
  SetInputShiftState(0);
  EXPECT_FALSE(E.getIsDirty());
  EXPECT_EQ(ReadBytes(Doc).substr(0, 4), "x<a>");
  EXPECT_TRUE(Dialogs.Shown.empty());
  // A save that fails shows its error and keeps the text unsaved.
  E.setSelectedText(u"y");
  std::filesystem::remove_all(Doc.parent_path());
  EXPECT_FALSE(W->SaveDocument());
  ASSERT_EQ(Dialogs.Shown.size(), 1u);
  EXPECT_EQ(Dialogs.Shown[0].MainIcon, tdiError);
  EXPECT_TRUE(E.getIsDirty());
}

// A read-only file: the caption says so, a key that would change it is
// answered with a box (once, however many keys arrive meanwhile), Ctrl+S
// too, and nothing changes.
TEST_F(DocumentWindows, AReadOnlyFileSaysSoAndAnswersChangingKeys) {
  const auto Doc = WriteDocument("ro.xml", "<a/>\n");
  std::filesystem::permissions(Doc, std::filesystem::perms::owner_read);
  TyDocumentWindows Windows;
  ASSERT_EQ(Windows.Open({URLOf(Doc)}, ReadEditorDefaults()), 1);
  TyDocumentWindow* W = Windows.getWindow(0);
  EXPECT_EQ(W->Caption(), W->Editor().getCaptionLong() + u" [Read-Only]");
  W->Editor().KeyPressEvent(u'x', 0);
  W->Editor().KeyDownEvent(VK_RIGHT, 0);
  ASSERT_EQ(Dialogs.Shown.size(), 1u) << "the typed character, not the caret key";
  EXPECT_EQ(Dialogs.Shown[0].Content, u"\"ro.xml\" is read-only: it cannot be changed.");
  EXPECT_EQ(Dialogs.Shown[0].MainIcon, tdiWarning);
  EXPECT_FALSE(W->SaveDocument());
  EXPECT_EQ(Dialogs.Shown.size(), 2u);
  EXPECT_EQ(W->Editor().getFullText(), u"<a/>\n");
  EXPECT_FALSE(W->Editor().getIsDirty());
}

// Bytes the load could not decode are said at opening; a save over the file
// asks first, and so does a save over a file changed on disk since. No
// keeps the file and the window; Yes saves.
TEST_F(DocumentWindows, ReplacedBytesAndAFileChangedOnDiskAreAskedBeforeSaving) {
  struct TyCase {
    const char* Name;
    std::string Bytes;
    bool ChangeOnDisk;
    String Question;
  };
  const TyCase Cases[] = {
      {"replaced bytes", "<doc>\xFF</doc>\n", false, u"could not be decoded for encoding \"UTF-8\""},
      {"changed on disk", "<doc></doc>\n", true, u"The file was changed on disk after it was opened or last saved."},
  };
  for (const TyCase& K : Cases) {
    SCOPED_TRACE(K.Name);
    const auto Doc = WriteDocument("q.xml", K.Bytes);
    TyDocumentWindows Windows;
    Dialogs.Shown.clear();
    Dialogs.Answers = {IDOK};
    ASSERT_EQ(Windows.Open({URLOf(Doc)}, ReadEditorDefaults()), 1);
    if (K.ChangeOnDisk) {
      EXPECT_TRUE(Dialogs.Shown.empty());
    } else {
      // The notice at opening, a warning with the count and the encoding.
      ASSERT_EQ(Dialogs.Shown.size(), 1u);
      EXPECT_EQ(Dialogs.Shown[0].Content.rfind(u"q.xml\r\n\r\n1 byte sequences could not be decoded", 0), 0u)
          << CharToUTF8Lenient(Dialogs.Shown[0].Content);
    }
    TyDocumentWindow* W = Windows.getWindow(0);
    W->Editor().GoToLine(1, 1);
    W->Editor().setSelectedText(u"x");
    // Another program writes the file: same size and time would hide it
    // from a time-only check, so the size changes and the time stays.
    std::string OnDisk = K.Bytes;
    if (K.ChangeOnDisk) {
      const auto Time = std::filesystem::last_write_time(Doc);
      OnDisk = "<other/>\n";
      WriteBytes(Doc, OnDisk);
      std::filesystem::last_write_time(Doc, Time);
    }
    // Close, Yes to the save, No to the question: file and window stay,
    // and no error is shown.
    Dialogs.Shown.clear();
    Dialogs.Answers = {IDYES, IDNO};
    W->Perform(WM_CLOSE, 0, 0);
    ASSERT_EQ(Dialogs.Shown.size(), 2u);
    EXPECT_NE(Dialogs.Shown[1].Content.find(K.Question), String::npos) << CharToUTF8Lenient(Dialogs.Shown[1].Content);
    EXPECT_EQ(Dialogs.Shown[1].Content.rfind(u"q.xml\r\n\r\n", 0), 0u);
    EXPECT_EQ(Windows.getCount(), 1);
    EXPECT_EQ(ReadBytes(Doc), OnDisk);
    // Yes to both: saved, closed; asked once only.
    Dialogs.Shown.clear();
    Dialogs.Answers = {IDYES, IDYES};
    W->Perform(WM_CLOSE, 0, 0);
    EXPECT_EQ(Dialogs.Shown.size(), 2u);
    EXPECT_EQ(Windows.getCount(), 0);
    EXPECT_EQ(ReadBytes(Doc), K.ChangeOnDisk ? "x<doc></doc>\n" : "x<doc>\xEF\xBF\xBD</doc>\n");
    ProcessMessages();
  }
}

}  // namespace
