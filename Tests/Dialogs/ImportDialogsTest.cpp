// The table import's dialogs over real CSV files and the project's
// settings in a temporary folder: the edit-scenario dialog's row numbers,
// table view, counts and automatic template; the choose-scenario dialog's
// list (names differing only in case stay apart), preselection from the
// file history, Convert, New, Edit and Delete; the choose-file dialog's
// history (no password, macros, at most ten rows), Browse and Servers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../Tables/XlsxWriter.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/ImportChooseFileDialogs_y.h"
#include "Dialogs/ImportChooseScenarioDialogs_y.h"
#include "Dialogs/ImportEditScenarioDialogs_y.h"
#include "Dialogs/ServerFileDialogs_y.h"
#include "Editor/EditorCMD_xT.h"
#include "IO/Folders_y.h"
#include "Platform/Gui/FileDialog_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Support/TempFolder.h"
#include "System/MainThreadDispatcher_y.h"
#include "Tables/ImportScenarioFiles_y.h"
#include "XMLViews/StringUsage_y.h"

namespace {

std::string ImportText(StringView S) { return std::string(S.begin(), S.end()); }

class ImportDialogs : public ::testing::Test {
 protected:
  ImportDialogs() { Reopen(); }
  ~ImportDialogs() override {
    SetTaskDialogAnswerer(nullptr);
    SetFileDialogAnswerer(nullptr);
    ReleaseDialogs();
    Reopen();
  }
  void Reopen() {
    ReleaseImportScenarios();
    ReleaseSettings();
  }
  // A CSV file of Rows rows of "a<i>,b<i>,c<i>" (with a header row first
  // when Header).
  Ref<IyURL> WriteCSV(const std::string& Name, int Rows, const std::string& Extra = {}) {
    const std::filesystem::path P = Root / Name;
    std::ofstream Out(P, std::ios::binary);
    for (int I = 1; I <= Rows; ++I) Out << "a" << I << ",b" << I << ",c" << I << "\r\n";
    Out << Extra;
    Out.close();
    const std::string U = "file://" + P.string();
    return New<CyURL>(String(U.begin(), U.end()));
  }
  Ref<IyImportCSVScenario> AddScenario(StringView Name) {
    const Ref<IyImportCSVScenario> S = QueryOrRaise<IyImportCSVScenario>(GetImportCSVScenarios()->CreateScenario());
    S->setName(Name);
    S->setDelimiter(u',');
    S->setEncoding(u"utf-8");
    S->setRowContainingHeaders(-1);
    S->setRowDataStarts(0);
    S->setRowDataEnds(-1);
    S->setTemplate(u"<r>{repeat}<i v=\"$column_1\"/>{endrepeat}</r>");
    return S;
  }
  Ref<IyStringList> History(TyImportTableChooseScenarioDialog* D) { return D->HistoryModel->getAsMV()->getAsList(); }

  TyTempFolder Root;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Root / "config").string()};
  TyScopedEnv Cache{"XDG_CACHE_HOME", (Root / "cache").string()};
};

// --- Edit-scenario dialog ------------------------------------------------------

TEST(ImportRowNumbers, EditTextsAndRows) {
  struct TyCase {
    const char16_t* Text;
    Integer Headers, Starts;
  } const Cases[] = {
      {u"", -1, 0},    {u"-", -1, 0},      {u"0", -1, 0},
      {u"abc", -1, 0}, {u"-5", -1, 0},     {u"1", 0, 0},
      {u"2", 1, 1},    {u"120", 119, 119}, {u"2147483647", 2147483646, 2147483646},
      {u"1.5", -1, 0},
  };
  for (const TyCase& C : Cases) {
    EXPECT_EQ(ImportRowFromText(C.Text, -1), C.Headers) << ImportText(C.Text);
    EXPECT_EQ(ImportRowFromText(C.Text, 0), C.Starts) << ImportText(C.Text);
  }
  EXPECT_EQ(ImportRowToText(-1, u"-"), u"-");
  EXPECT_EQ(ImportRowToText(-7, u"1"), u"1");
  EXPECT_EQ(ImportRowToText(0, u"-"), u"1");
  EXPECT_EQ(ImportRowToText(9, u"-"), u"10");
  EXPECT_EQ(ImportRowToText(2147483647, u"-"), u"2147483648") << "the largest row is shown, not wrapped";
  EXPECT_EQ(ImportCountsCaption(u"Preview:", 5, 120), u"Preview(5/120):");
  EXPECT_EQ(ImportCountsCaption(u"Preview(5/120):", 0, 0), u"Preview(0/0):");
}

TEST_F(ImportDialogs, ANewCSVScenarioShowsEveryRowThenTheRowsOfThePreview) {
  TyImportCSVEditScenarioDialog* D = GetImportCSVEditScenarioDialog();
  D->setURL(WriteCSV("t.csv", 120));
  D->setDelimiter(u',');
  D->setEncodingName(u"utf-8");
  ASSERT_EQ(D->getEncodingName(), u"UTF-8");
  D->setRowContainingHeaders(-1);
  D->setRowDataStarts(0);
  D->setRowDataEnds(-1);
  EXPECT_EQ(D->RowContainingHeadersEditW->getText(), u"-");
  EXPECT_EQ(D->RowDataStartsEditW->getText(), u"1");
  D->AutomaticCB->setChecked(true);
  D->XMLTemplateEditor->setXMLTemplate(u"");
  D->FormShow();
  EXPECT_EQ(D->getInvalidViews(), 0);
  EXPECT_FALSE(D->UpdateTimer->getEnabled());
  EXPECT_EQ(D->ValuesLabel->getCaptionW(), u"Values(5/120):");
  EXPECT_EQ(D->PreviewLabel->getCaptionW(), u"Preview(5/120):");
  EXPECT_EQ(D->ValuesListViewW->getCount(), 120) << "right after reading, every data row";
  ASSERT_EQ(D->ValuesListViewW->getColumnCount(), 3);
  EXPECT_EQ(D->ValuesListViewW->getColumns(0)->getCaptionW(), u"header_1");
  EXPECT_EQ(D->ValuesListViewW->getItem(119)->getCaptionW(2), u"c120");
  EXPECT_EQ(D->XMLTemplateEditor->getXMLTemplate(), CyTableTemplateCreator::CreateTableTemplate(D->getTable()));
  EXPECT_TRUE(D->AutomaticCB->getChecked()) << "the automatic load is no change of the user's";

  // Data from row 2: one row less, and the view follows the preview's limit.
  D->RowDataStartsEditW->setText(u"2");
  EXPECT_TRUE(D->UpdateTimer->getEnabled());
  EXPECT_EQ(D->getInvalidViews(), upInputHeaders | upInputValues | upOutputXML);
  D->UpdateViews();
  EXPECT_EQ(D->ValuesLabel->getCaptionW(), u"Values(5/119):");
  EXPECT_EQ(D->ValuesListViewW->getCount(), 5);
  EXPECT_EQ(D->ValuesListViewW->getItem(0)->getCaptionW(0), u"a2");

  // Headers in row 1 and data from row 1 overlap: the header row is data too.
  D->RowContainingHeadersEditW->setText(u"1");
  D->RowDataStartsEditW->setText(u"1");
  D->RowDataEndsEditW->setText(u"3");
  D->UpdateViews();
  EXPECT_EQ(D->ValuesListViewW->getColumns(1)->getCaptionW(), u"b1");
  EXPECT_EQ(D->PreviewLabel->getCaptionW(), u"Preview(3/3):");
  EXPECT_EQ(D->ValuesListViewW->getItem(0)->getCaptionW(0), u"a1");

  // The end before the start: nothing.
  D->RowDataStartsEditW->setText(u"10");
  D->RowDataEndsEditW->setText(u"4");
  D->UpdateViews();
  EXPECT_EQ(D->ValuesLabel->getCaptionW(), u"Values(0/0):");
  EXPECT_EQ(D->PreviewLabel->getCaptionW(), u"Preview(0/0):");
  EXPECT_EQ(D->ValuesListViewW->getCount(), 0);
  EXPECT_EQ(D->RowDataEndsEditW->getText(), u"4") << "the edit keeps what was typed";
}

TEST_F(ImportDialogs, TypingInTheTemplateEndsTheAutomaticTemplate) {
  TyImportCSVEditScenarioDialog* D = GetImportCSVEditScenarioDialog();
  D->setURL(WriteCSV("t.csv", 3));
  D->setDelimiter(u',');
  D->setEncodingName(u"UTF-8");
  D->AutomaticCB->setChecked(true);
  // Typing needs the editor's window (as a shown dialog has it).
  D->Show();
  D->FormShow();
  D->XMLTemplateEditor->getEditor()->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToBeginOfDocument));
  EXPECT_FALSE(D->UpdateTimer->getEnabled()) << "a caret move starts no refresh";
  D->XMLTemplateEditor->setXMLTemplate(u"x{repeat}$column_1;{endrepeat}");
  EXPECT_TRUE(D->AutomaticCB->getChecked()) << "a load is no edit";
  D->XMLTemplateEditor->getEditor()->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"y")}));
  EXPECT_FALSE(D->AutomaticCB->getChecked());
  EXPECT_EQ(D->getInvalidViews(), upOutputXML);
  D->UpdateViews();
  EXPECT_EQ(D->getXMLFull(), u"yxa1;a2;a3;");
  // Ticking again regenerates only at the next refresh.
  D->AutomaticCB->setChecked(true);
  EXPECT_EQ(D->XMLTemplateEditor->getXMLTemplate(), u"yx{repeat}$column_1;{endrepeat}");
  D->InvalidateViews(upOutputXML);
  D->UpdateViews();
  EXPECT_EQ(D->XMLTemplateEditor->getXMLTemplate(), CyTableTemplateCreator::CreateTableTemplate(D->getTable()));
}

TEST_F(ImportDialogs, TheTableViewFollowsTheColumnsOfTheFile) {
  TyImportCSVEditScenarioDialog* D = GetImportCSVEditScenarioDialog();
  // Rows of different lengths: as many columns as the longest; with the
  // semicolon as delimiter one column only.
  D->setURL(WriteCSV("t.csv", 2, "x,y,z,w\r\n"));
  D->setDelimiter(u',');
  D->setEncodingName(u"UTF-8");
  D->FormShow();
  ASSERT_EQ(D->ValuesListViewW->getColumnCount(), 4);
  EXPECT_EQ(D->ValuesListViewW->getItem(0)->getCaptionW(3), u"");
  D->setDelimiter(u';');
  D->InvalidateViews(upAllViews);
  D->UpdateViews();
  EXPECT_EQ(D->ValuesListViewW->getColumnCount(), 1);
  D->setDelimiter(u',');
  D->InvalidateViews(upAllViews);
  D->UpdateViews();
  EXPECT_EQ(D->ValuesListViewW->getColumnCount(), 4);
  // A file that cannot be read is the empty table.
  D->setURL(New<CyURL>(u"file:///nonexistent/t.csv"));
  D->InvalidateViews(upAllViews);
  D->UpdateViews();
  EXPECT_EQ(D->ValuesListViewW->getColumnCount(), 0);
  EXPECT_EQ(D->ValuesLabel->getCaptionW(), u"Values(0/0):");
}

// --- Choose-scenario dialog ----------------------------------------------------

TEST_F(ImportDialogs, NamesDifferingInCaseStayApartAndThePickedOneIsCurrent) {
  const Ref<IyImportCSVScenario> A = AddScenario(u"Orders");
  const Ref<IyImportCSVScenario> B = AddScenario(u"ORDERS");
  const Ref<IyImportCSVScenario> C = AddScenario(u"Orders");
  const Ref<IyImportCSVScenario> D0 = AddScenario(u"Alpha");
  const std::vector<TyImportScenarioItem> Items = ListImportScenarios(GetImportCSVScenarios());
  std::vector<String> Texts;
  for (const TyImportScenarioItem& I : Items) Texts.push_back(I.Text);
  EXPECT_EQ(Texts, (std::vector<String>{u"Alpha", u"ORDERS ", u"Orders", u"Orders  "}));

  TyImportCSVChooseScenarioDialog* D = GetImportCSVChooseScenarioDialog();
  for (const Ref<IyImportCSVScenario>& S : {A, B, C, D0}) {
    D->UpdateScenarios(S);
    ASSERT_TRUE(D->GetCurrentScenario());
    EXPECT_EQ(D->GetCurrentScenario()->getID(), S->getID()) << ImportText(S->getName());
  }
  D->UpdateScenarios(nullptr);
  EXPECT_EQ(D->GetCurrentScenario()->getID(), D0->getID()) << "the first item";
}

TEST_F(ImportDialogs, TheFileHistoryPreselectsAndConvertRecords) {
  const Ref<IyURL> File = WriteCSV("in.csv", 120);
  const Ref<IyImportCSVScenario> S = AddScenario(u"S");
  AddScenario(u"T");
  TyImportCSVChooseScenarioDialog* D = GetImportCSVChooseScenarioDialog();
  D->setURL(File);
  // No row for the file: nothing selected, Convert disabled, counts 0/0.
  D->FormShow();
  EXPECT_FALSE(D->GetCurrentScenario());
  EXPECT_FALSE(D->OKButton->GetEnabled());
  EXPECT_FALSE(D->EditButton->GetEnabled());
  EXPECT_EQ(D->PreviewLabel->getCaptionW(), u"Preview(0/0):");
  EXPECT_EQ(D->Text(), u"Convert CSV to XML");

  // A row whose identifier differs in case preselects the scenario.
  String ID = S->getID();
  for (Char& Ch : ID) Ch = (Ch >= u'A' && Ch <= u'F') ? Ch + 32 : Ch;
  New<CyStringUsage>(10, History(D), 0)->Insert({D->getPathOrURLWithMacros(), ID});
  D->FormShow();
  ASSERT_TRUE(D->GetCurrentScenario());
  EXPECT_EQ(D->GetCurrentScenario()->getID(), S->getID());
  EXPECT_EQ(D->PreviewLabel->getCaptionW(), u"Preview(5/120):");
  EXPECT_TRUE(D->OKButton->GetEnabled());

  // Ten other files, then Convert: the row goes to the top with the
  // picked scenario, the oldest row goes.
  for (int I = 0; I < 10; ++I) {
    const String F = u"/other/" + String(1, Char(u'a' + I)) + u".csv";
    New<CyStringUsage>(10, History(D), 0)->Insert({F, String()});
  }
  ASSERT_EQ(History(D)->getCount0(), 10);
  EXPECT_FALSE(History(D)->Find(D->getPathOrURLWithMacros(), 0));
  D->UpdateScenarios(S);
  D->ConvertActionExecute();
  EXPECT_EQ(D->ModalResult(), mrOk);
  ASSERT_EQ(History(D)->getCount0(), 10);
  EXPECT_EQ(History(D)->getValueByIndex(0, 0), D->getPathOrURLWithMacros());
  EXPECT_EQ(History(D)->getValueByIndex(0, 1), S->getID());
  EXPECT_FALSE(History(D)->Find(u"/other/a.csv", 0)) << "the oldest row dropped";
}

TEST_F(ImportDialogs, NewEditAndDeleteGoThroughTheEditDialogAndTheStore) {
  TyImportCSVChooseScenarioDialog* D = GetImportCSVChooseScenarioDialog();
  D->setURL(WriteCSV("in.csv", 3));
  AddScenario(u"Middle");
  D->FormShow();
  TyImportCSVEditScenarioDialog* E = GetImportCSVEditScenarioDialog();

  // New with Cancel: the store stays.
  PostToMainThread([E] {
    EXPECT_EQ(E->NameEditW->getText(), u"Untitled CSV to XML Scenario");
    EXPECT_EQ(E->getEncodingName(), u"UTF-8");
    EXPECT_EQ(E->RowDataEndsEditW->getText(), u"-");
    E->SetModalResult(mrCancel);
  });
  D->NewActionExecute();
  EXPECT_EQ(GetImportCSVScenarios()->getCount(), 1);

  // New with OK: created, written and selected, though it sorts first.
  PostToMainThread([E] {
    E->NameEditW->setText(u"Aardvark");
    E->setDelimiter(u';');
    E->RowContainingHeadersEditW->setText(u"1");
    E->RowDataStartsEditW->setText(u"2");
    E->SetModalResult(mrOk);
  });
  D->NewActionExecute();
  ASSERT_EQ(GetImportCSVScenarios()->getCount(), 2);
  const Ref<IyImportCSVScenario> N = QueryOrRaise<IyImportCSVScenario>(D->GetCurrentScenario());
  EXPECT_EQ(N->getName(), u"Aardvark");
  EXPECT_EQ(N->getDelimiter(), u';');
  EXPECT_EQ(N->getEncoding(), u"UTF-8");
  EXPECT_EQ(N->getRowContainingHeaders(), 0);
  EXPECT_EQ(N->getRowDataStarts(), 1);
  EXPECT_EQ(N->getRowDataEnds(), -1);
  EXPECT_NE(N->getTemplate().find(u"{repeat}"), String::npos) << "the automatic template";
  EXPECT_TRUE(D->UpdateTimer->getEnabled());

  // Edit: the dialog is filled from the scenario; a rename keeps it selected.
  PostToMainThread([E] {
    EXPECT_EQ(E->NameEditW->getText(), u"Aardvark");
    EXPECT_EQ(E->RowDataStartsEditW->getText(), u"2");
    EXPECT_FALSE(E->AutomaticCB->getChecked());
    E->NameEditW->setText(u"Zebra");
    E->SetModalResult(mrOk);
  });
  D->EditActionExecute();
  EXPECT_EQ(D->GetCurrentScenario()->getID(), N->getID());
  EXPECT_EQ(D->ScenariosCB->getItemIndex(), 1);

  // Delete asks; No keeps, Yes deletes and selects the first remaining item.
  Integer Answer = 7;
  SetTaskDialogAnswerer([&](const TyTaskDialogConfig&) { return Answer; });
  D->DeleteActionExecute();
  EXPECT_EQ(GetImportCSVScenarios()->getCount(), 2);
  Answer = 6;
  D->DeleteActionExecute();
  EXPECT_EQ(GetImportCSVScenarios()->getCount(), 1);
  EXPECT_EQ(D->GetCurrentScenario()->getName(), u"Middle");
  D->DeleteActionExecute();
  EXPECT_EQ(D->ScenariosCB->getItemsCount(), 0);
  EXPECT_FALSE(D->GetCurrentScenario());
}

TEST_F(ImportDialogs, AnExcelScenarioListsTheWorksheetsAndReadsTheChosenOne) {
  TyXlsxWriter W;
  W.Sheets.push_back({"People", {{"A1", "id"}, {"B1", "name"}, {"A2", "1", "n"}, {"B2", "Ann"}}, {}, ""});
  W.Sheets.push_back({"Other", {{"A1", "x"}}, {}, ""});
  std::string Error;
  ASSERT_TRUE(W.Save((Root / "w.xlsx").string(), Error)) << Error;
  const std::string U = "file://" + (Root / "w.xlsx").string();
  TyImportExcelChooseScenarioDialog* D = GetImportExcelChooseScenarioDialog();
  D->setURL(New<CyURL>(String(U.begin(), U.end())));
  D->FormShow();
  TyImportExcelEditScenarioDialog* E = GetImportExcelEditScenarioDialog();
  PostToMainThread([E] {
    ASSERT_EQ(E->ExcelWorksheetsCB->getItemsCount(), 2);
    EXPECT_EQ(E->getWorksheet(), u"People") << "the first worksheet";
    EXPECT_EQ(E->ValuesLabel->getCaptionW(), u"Values(2/2):");
    EXPECT_FALSE(E->CSVEncodingsCB->Visible()) << "only the Excel settings show";
    E->ExcelWorksheetsCB->setItemIndex(1);
    E->InvalidateViews(upAllViews);
    E->UpdateViews();
    EXPECT_EQ(E->ValuesLabel->getCaptionW(), u"Values(1/1):");
    E->SetModalResult(mrOk);
  });
  D->NewActionExecute();
  const Ref<IyImportExcelScenario> S = Query<IyImportExcelScenario>(D->GetCurrentScenario());
  ASSERT_TRUE(S);
  EXPECT_EQ(S->getWorksheet(), u"Other");
  EXPECT_EQ(S->getName(), u"Untitled Excel to XML Scenario");
  // A workbook that cannot be opened ends New before the dialog shows.
  D->setURL(New<CyURL>(u"file:///nonexistent/w.xlsx"));
  EXPECT_THROW(D->NewActionExecute(), std::exception);
  EXPECT_EQ(GetImportExcelScenarios()->getCount(), 1);
}

// --- Choose-file dialog --------------------------------------------------------

TEST_F(ImportDialogs, TheChooseFileHistoryKeepsNoPasswordAndTheRememberedScenario) {
  TyImportCSVChooseFileDialog* D = GetImportCSVChooseFileDialog();
  D->FormShow();
  EXPECT_EQ(D->PathOrURLComboBox->getText(), u"") << "an empty history opens empty";
  EXPECT_FALSE(D->OKButton->GetEnabled());
  const Ref<IyStringList> Rows = D->HistoryModel->getAsMV()->getAsList();

  D->PathOrURLComboBox->setText(u"sftp://joe:secret@127.0.0.1:2222/data/in.csv");
  D->UpdateControls();
  ASSERT_TRUE(D->OKButton->GetEnabled());
  D->NextActionExecute();
  EXPECT_EQ(D->ModalResult(), mrOk);
  ASSERT_EQ(Rows->getCount0(), 1);
  EXPECT_EQ(Rows->getValueByIndex(0, 0), u"sftp://joe@127.0.0.1:2222/data/in.csv");

  // A local file under the user's folder is kept as a path with a macro;
  // choosing it again keeps its scenario and moves it to the top.
  const String Local = ExpandMacros(u"$(User.Path.Home)") + u"/t.csv";
  D->PathOrURLComboBox->setText(Local);
  D->NextActionExecute();
  const String Stored = Rows->getValueByIndex(0, 0);
  EXPECT_NE(Stored, Local) << ImportText(Stored);
  EXPECT_EQ(ExpandMacros(Stored), Local);
  Rows->setValueByIndex(0, 1, u"{SCENARIO}");
  D->PathOrURLComboBox->setText(u"sftp://joe@127.0.0.1:2222/data/in.csv");
  D->NextActionExecute();
  D->PathOrURLComboBox->setText(Local);
  D->NextActionExecute();
  ASSERT_EQ(Rows->getCount0(), 2);
  EXPECT_EQ(Rows->getValueByIndex(0, 0), Stored);
  EXPECT_EQ(Rows->getValueByIndex(0, 1), u"{SCENARIO}");

  // Reopened, the path box lists the rows and shows the newest.
  D->FormShow();
  EXPECT_EQ(D->PathOrURLComboBox->getItemsCount(), 2);
  EXPECT_EQ(D->PathOrURLComboBox->getText(), Stored);

  // A text that is neither path nor URL leaves Next disabled and records nothing.
  D->PathOrURLComboBox->setText(u"not a url");
  D->UpdateControls();
  EXPECT_FALSE(D->OKButton->GetEnabled());
  D->SetModalResult(mrNone);
  D->NextActionExecute();
  EXPECT_EQ(D->ModalResult(), mrNone);
  EXPECT_EQ(Rows->getCount0(), 2);
}

TEST_F(ImportDialogs, BrowseOffersAllFilesAndKeepsItsFolder) {
  TyImportExcelChooseFileDialog* D = GetImportExcelChooseFileDialog();
  D->FormShow();
  std::vector<TyFileDialogConfig> Seen;
  bool Confirm = true;
  SetFileDialogAnswerer([&](TyFileDialogConfig& C) {
    Seen.push_back(C);
    if (Confirm) C.Paths = {u"/data/in/book.xlsx"};
    return Confirm;
  });
  D->BrowseActionExecute();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Title, u"Convert Excel to XML");
  ASSERT_EQ(Seen[0].FileTypes.size(), 3u);
  EXPECT_EQ(Seen[0].FileTypeIndex, 3) << "All Files";
  EXPECT_EQ(D->PathOrURLComboBox->getText(), u"/data/in/book.xlsx");
  // Cancelled: the text stays; the next Browse opens where the last ended.
  Confirm = false;
  D->BrowseActionExecute();
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[1].Folder, u"/data/in/");
  EXPECT_EQ(D->PathOrURLComboBox->getText(), u"/data/in/book.xlsx");
}

TEST_F(ImportDialogs, ServersOffersTheFirstFilterEntryAndAnswersTheChosenURL) {
  const Ref<IyURL> CSV = WriteCSV("input.csv", 1);
  const String Folder = CSV->getToStr().substr(0, CSV->getToStr().rfind(u'/') + 1);
  TyImportCSVChooseFileDialog* D = GetImportCSVChooseFileDialog();
  D->FormShow();
  D->PathOrURLComboBox->setText(u"/before.csv");
  TFTPOrWebDAVServerDialog* F =
      GetOpenFromServerDialog(ImportChooseFileServersCaller, nullptr, u"", u"", false, nullptr)
          ->getFTPOrWebDAVServerDialog();
  String Filter, Title;
  bool Multi = true;
  PostToMainThread([&] {
    Title = F->Caption();
    Filter = F->getFilterDescription(F->getFilterIndex());
    Multi = F->FolderListExplorer->getMultiSelect();
    F->OpenServer(New<CyURL>(Folder));
    F->setFileNameW(u"input.csv");
    F->OpenAction->Execute();
  });
  D->ServersActionExecute();
  EXPECT_EQ(Title, u"Convert CSV to XML");
  EXPECT_EQ(Filter, u"CSV file (*.csv)");
  EXPECT_FALSE(Multi);
  EXPECT_EQ(D->PathOrURLComboBox->getText(), CSV->getToStr());
  EXPECT_TRUE(D->OKButton->GetEnabled());
  // Cancelled: the text stays; the next showing reopens the folder used.
  String Reopened;
  PostToMainThread([&] {
    if (const Ref<IyFileSystemID> Root = F->FolderListExplorer->getRootFileSystemID())
      Reopened = Root->getURL()->getToStr();
    F->CancelAction->Execute();
  });
  D->ServersActionExecute();
  EXPECT_EQ(Reopened, Folder);
  EXPECT_EQ(D->PathOrURLComboBox->getText(), CSV->getToStr());
}

}  // namespace
