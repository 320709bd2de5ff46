// The XSLT parameters grid over a real stylesheet (defaults, extra names,
// edits, read-only), the parameters dialog's buttons while a cell is
// edited, and the set-up dialog's roles, OK rules, parameter editing and
// the URLs it answers, on the offscreen screens.
#include <gtest/gtest.h>

#include <fstream>

#include "Commands/Command_xI.h"
#include "Commands/FilesNil_y.h"
#include "Controls/Form_y.h"
#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/SetupXSLTransformationDialog_y.h"
#include "Dialogs/XSLTParametersDialog_y.h"
#include "Editor/Editor_xT.h"
#include "RemoteFS/LoginManager_y.h"
#include "Support/TempFolder.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"

namespace {

constexpr Char XSLTNameEnd = CyXSLTParameters::NameEnd, XSLTItemEnd = CyXSLTParameters::ItemEnd;

// Parameter data: name, U+D800, value, U+D801 per pair.
String XSLTData(std::initializer_list<std::pair<StringView, StringView>> Pairs) {
  String R;
  for (const auto& [Name, Value] : Pairs) R += String(Name) + XSLTNameEnd + String(Value) + XSLTItemEnd;
  return R;
}

// A stylesheet declaring a (select "1"), b (no select) and a static s.
class XSLTParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(Folder / "t.xsl") << "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                       "<xsl:param name='a' select='1'/><xsl:param name='b'/>"
                                       "<xsl:param name='s' static='yes' select='2'/></xsl:stylesheet>";
    StylesheetPath = UTF8ToCharStrict((Folder / "t.xsl").string());
    StylesheetURL = New<CyURL>(PathOrURLToURL(StylesheetPath));
  }
  void TearDown() override { ReleaseDialogs(); }
  TyTempFolder Folder;
  String StylesheetPath;
  Ref<IyURL> StylesheetURL;
};

// Row of the grid by name, -1 when absent.
Integer XSLTRow(TyXSLTParametersInspector* I, StringView Name) {
  for (Integer R = 0; R < I->RowCount(); ++R)
    if (I->CellText(R, 0) == Name) return R;
  return -1;
}

PVirtualNode XSLTNode(TyXSLTParametersInspector* I, Integer Row) {
  PVirtualNode N = I->getTreeView()->GetFirst();
  for (Integer K = 0; K < Row && N; ++K) N = I->getTreeView()->GetNext(N);
  return N;
}

TEST_F(XSLTParameters, GridListsDeclarationsDefaultsAndExtraNames) {
  TyForm Form(nullptr);
  Form.SetBounds(10, 10, 400, 300);
  auto* I = new TyXSLTParametersInspector(&Form);
  I->Construct();
  I->SetParent(&Form);
  I->SetBounds(0, 0, 400, 300);
  Form.Show();

  I->Open(StylesheetURL, u"");
  ASSERT_EQ(I->RowCount(), 2) << "the static parameter is not listed";
  const Integer A = XSLTRow(I, u"a"), B = XSLTRow(I, u"b");
  ASSERT_GE(A, 0);
  ASSERT_GE(B, 0);
  EXPECT_TRUE(I->RowIsDefault(A));
  EXPECT_TRUE(I->RowIsDefault(B));
  EXPECT_EQ(I->CellText(A, 1), u"1") << "a default shows the select expression";
  EXPECT_EQ(I->CellText(B, 1), u"");

  // Given values lay over the defaults; an undeclared name is an extra row.
  I->Open(StylesheetURL, XSLTData({{u"a", u"5"}, {u"x", u"'v'"}}));
  ASSERT_EQ(I->RowCount(), 3);
  const Integer X = XSLTRow(I, u"x");
  ASSERT_GE(X, 0);
  EXPECT_FALSE(I->RowIsDefault(XSLTRow(I, u"a")));
  EXPECT_EQ(I->CellText(XSLTRow(I, u"a"), 1), u"5");
  EXPECT_FALSE(I->RowIsDefault(X)) << "an extra name is never a default";
  EXPECT_EQ(I->getXSLTParameters()->getDataFiltered(), XSLTData({{u"a", u"5"}}))
      << "only declared values that differ from the defaults are kept";

  // Typing the default makes the row a default again; clearing it too.
  TVirtualStringTreeEx* T = I->getTreeView();
  const Integer RowA = XSLTRow(I, u"a");
  ASSERT_TRUE(T->EditNode(XSLTNode(I, RowA), 1));
  T->setText(XSLTNode(I, RowA), 1, u"1");
  T->CancelEditNode();
  EXPECT_TRUE(I->RowIsDefault(RowA));
  T->setText(XSLTNode(I, RowA), 1, u"");
  EXPECT_TRUE(I->RowIsDefault(RowA));
  EXPECT_EQ(I->CellText(RowA, 1), u"1") << "a cleared value shows the default expression";
  EXPECT_FALSE(T->EditNode(XSLTNode(I, RowA), 0)) << "names are never edited";

  I->setReadOnly(true);
  EXPECT_FALSE(T->EditNode(XSLTNode(I, RowA), 1)) << "a read-only grid opens no editor";

  // Without a stylesheet only the given parameters are listed.
  I->Open(nullptr, XSLTData({{u"q", u"2"}}));
  EXPECT_EQ(I->RowCount(), 1);
  I->Open(New<CyURL>(u"file:///nonexistent/t.xsl"), u"");
  EXPECT_EQ(I->RowCount(), 0) << "an unreadable stylesheet declares nothing";
}

TEST_F(XSLTParameters, DialogButtonsWaitForAnEditToEnd) {
  TyXSLTParametersDialog* D = GetXSLTParametersDialog(nullptr);
  EXPECT_EQ(D->BorderStyle(), bsSizeable);
  EXPECT_EQ(D->Caption(), u"XSLT Parameters");
  D->XSLTParametersInspector->Open(StylesheetURL, u"");
  PostToMainThread([&] {
    TVirtualStringTreeEx* T = D->XSLTParametersInspector->getTreeView();
    ASSERT_TRUE(T->EditNode(T->GetFirst(), 1));
    D->OKAction->Update();
    D->CancelAction->Update();
    EXPECT_FALSE(D->OKAction->Enabled());
    EXPECT_FALSE(D->CancelAction->Enabled());
    T->CancelEditNode();
    D->OKAction->Update();
    EXPECT_TRUE(D->OKAction->Enabled());
    D->OKAction->Execute();
  });
  EXPECT_EQ(D->ShowModal(), mrOk);
}

class SetupXSLTransformation : public XSLTParameters {
 protected:
  TSetupXSLTransformationDialog* Open(bool ByXML) {
    TSetupXSLTransformationDialog* D = GetSetupXSLTransformationDialog(nullptr, nullptr, ByXML, !ByXML);
    D->setXMLURL(u"");
    D->setXSLTURL(u"");
    D->setParameters(u"");
    D->setSaveOutput(false);
    D->setSaveOutputPathOrURL(u"");
    D->setOpenOutputInBrowser(false);
    D->setOpenOutputInEditor(false);
    D->setOpenOutputInOutputView(true);
    return D;
  }
};

TEST_F(SetupXSLTransformation, RolesChooseTheBoxAndTheFocus) {
  for (const bool ByXML : {true, false}) {
    TSetupXSLTransformationDialog* D = Open(ByXML);
    D->setXSLTURL(StylesheetURL->getToStr());
    PostToMainThread([&] {
      EXPECT_EQ(D->SourceXSLTGroup->GetEnabled(), ByXML);
      EXPECT_EQ(D->SourceXSLTPathOrURL->GetEnabled(), ByXML);
      EXPECT_EQ(D->SourceXMLGroup->GetEnabled(), !ByXML);
      EXPECT_EQ(D->getDefaultFocus(), ByXML ? static_cast<TWinControl*>(D->SourceXSLTPathOrURL)
                                            : static_cast<TWinControl*>(D->SourceXMLPathOrURL));
      EXPECT_EQ(D->SourceXSLTPathOrURL->getPathOrURL(), StylesheetPath) << "a file URL is shown as a path";
      D->CancelAction->Execute();
    });
    EXPECT_EQ(D->ShowModal(), mrCancel);
  }
}

TEST_F(SetupXSLTransformation, OKNeedsAStylesheetAnOutputAndAValidTarget) {
  TSetupXSLTransformationDialog* D = Open(true);
  const String XSL = StylesheetPath;
  const struct {
    const char* Case;
    StringView XML, XSLT;
    bool Save;
    StringView SaveTo;
    bool Browser, Editor, View, OK;
  } Cases[] = {
      {"empty input, view", u"", XSL, false, u"", false, false, true, true},
      {"blank input", u"  ", XSL, false, u"", false, false, true, true},
      {"input path", u"/tmp/in.xml", XSL, false, u"", false, false, true, true},
      {"input neither path nor URL", u"in put", XSL, false, u"", false, false, true, false},
      {"input file on a server", u"ftps://127.0.0.1/in.xml", XSL, false, u"", false, false, true, true},
      {"input folder on a server", u"ftps://127.0.0.1/in/", XSL, false, u"", false, false, true, false},
      {"no stylesheet", u"", u"", false, u"", false, false, true, false},
      {"no output at all", u"", XSL, false, u"", false, false, false, false},
      {"browser only", u"", XSL, false, u"", true, false, false, true},
      {"editor only", u"", XSL, false, u"", false, true, false, true},
      {"save without target", u"", XSL, true, u"", false, false, false, false},
      {"save to a path", u"", XSL, true, u"/tmp/out.html", false, false, false, true},
      {"save to a folder", u"", XSL, true, u"/tmp/", false, false, false, false},
  };
  PostToMainThread([&] {
    for (const auto& C : Cases) {
      D->SourceXMLPathOrURL->setPathOrURL(C.XML);
      D->SourceXSLTPathOrURL->setPathOrURL(C.XSLT);
      D->setSaveOutput(C.Save);
      D->SaveOutputPathOrURLEditW->setPathOrURL(C.SaveTo);
      D->setOpenOutputInBrowser(C.Browser);
      D->setOpenOutputInEditor(C.Editor);
      D->setOpenOutputInOutputView(C.View);
      D->OKAction->Update();
      EXPECT_EQ(D->OKAction->Enabled(), C.OK) << C.Case;
      EXPECT_EQ(D->SaveOutputPathOrURLEditW->GetEnabled(), C.Save) << C.Case;
    }
    D->CancelAction->Execute();
  });
  D->ShowModal();
}

TEST_F(SetupXSLTransformation, ParametersAreEditedInTheirDialogAndKeptOnlyAfterOK) {
  TSetupXSLTransformationDialog* D = Open(true);
  D->setXSLTURL(StylesheetURL->getToStr());
  D->setParameters(XSLTData({{u"a", u"5"}}));
  PostToMainThread([&] {
    D->OKAction->Update();
    EXPECT_TRUE(D->EditXSLTParametersAction->Enabled());
    EXPECT_TRUE(D->XSLTParametersInspector->getReadOnly());
    // Cancel in the parameters dialog changes nothing.
    PostToMainThread([] {
      TyXSLTParametersDialog* P = GetXSLTParametersDialog(nullptr);
      TyXSLTParametersInspector* I = P->XSLTParametersInspector;
      I->getTreeView()->setText(XSLTNode(I, XSLTRow(I, u"b")), 1, u"'x'");
      P->CancelAction->Execute();
    });
    D->EditXSLTParametersActionExecute();
    EXPECT_EQ(D->getParameters(), XSLTData({{u"a", u"5"}}));
    // OK keeps only what differs from the defaults.
    PostToMainThread([] {
      TyXSLTParametersDialog* P = GetXSLTParametersDialog(nullptr);
      TyXSLTParametersInspector* I = P->XSLTParametersInspector;
      I->getTreeView()->setText(XSLTNode(I, XSLTRow(I, u"a")), 1, u"1");
      I->getTreeView()->setText(XSLTNode(I, XSLTRow(I, u"b")), 1, u"'x'");
      P->OKAction->Execute();
    });
    D->EditXSLTParametersActionExecute();
    EXPECT_EQ(D->getParameters(), XSLTData({{u"b", u"'x'"}}));
    D->OKAction->Execute();
  });
  EXPECT_EQ(D->ShowModal(), mrOk);
  EXPECT_EQ(D->getXSLTURL(), StylesheetURL->getToStr());

  // A stylesheet without parameters disables the group and Edit.
  std::ofstream(Folder / "none.xsl")
      << "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>";
  D = Open(true);
  D->setXSLTURL(PathOrURLToURL(UTF8ToCharStrict((Folder / "none.xsl").string())));
  PostToMainThread([&] {
    D->OKAction->Update();
    EXPECT_FALSE(D->EditXSLTParametersAction->Enabled());
    EXPECT_FALSE(D->SourceXSLTParametersGroup->GetEnabled());
    EXPECT_FALSE(D->EditParametersButton->GetEnabled());
    D->CancelAction->Execute();
  });
  D->ShowModal();
}

TEST_F(SetupXSLTransformation, URLsAreAnsweredWithoutPasswords) {
  TSetupXSLTransformationDialog* D = Open(false);
  D->SourceXMLPathOrURL->setPathOrURL(u"sftp://ann:secret@127.0.0.1/in.xml");
  D->SourceXSLTPathOrURL->setPathOrURL(StylesheetPath);
  D->SaveOutputPathOrURLEditW->setPathOrURL(u"sftp://ann:secret@127.0.0.1/out.xml");
  EXPECT_EQ(D->getXMLURL(), u"sftp://ann@127.0.0.1/in.xml");
  EXPECT_EQ(D->getSaveOutputPathOrURL(), u"sftp://ann@127.0.0.1/out.xml");
  EXPECT_EQ(D->getXSLTURL(), StylesheetURL->getToStr()) << "a path is answered as its file URL";
  D->SourceXMLPathOrURL->setPathOrURL(u"in put");
  EXPECT_EQ(D->getXMLURL(), u"") << "neither a path nor a URL";
  D->SaveOutputPathOrURLEditW->setPathOrURL(u"/tmp/out.xml");
  EXPECT_EQ(D->getSaveOutputPathOrURL(), u"/tmp/out.xml") << "the output box answers its text as typed";
}

TEST(SetupMenuCaption, AmpersandsAreDoubled) {
  EXPECT_EQ(SetupMenuCaption(u"a&b.xml - /t/a&b.xml"), u"a&&b.xml - /t/a&&b.xml");
  EXPECT_EQ(SetupMenuCaption(u"&&"), u"&&&&");
  EXPECT_EQ(SetupMenuCaption(u"plain"), u"plain");
}

}  // namespace

namespace {

// The open documents: the editors given, the first one active.
class TySetupTestFile final : public TxFileNil {
 public:
  explicit TySetupTestFile(TxEditor* Editor) : _Editor(Editor) {}
  TxEditor* getEditor() override { return _Editor; }

 private:
  TxEditor* _Editor;
};

class TySetupTestFiles final : public TxFilesNil {
 public:
  explicit TySetupTestFiles(std::vector<TxEditor*> Editors) : _Editors(std::move(Editors)) {}
  Ref<IxFile> getActive() override { return getFiles(1); }
  Integer getCount() override { return static_cast<Integer>(_Editors.size()); }
  Ref<IxFile> getFiles(Integer Index) override {
    if (Index < 1 || Index > getCount()) return FileNil();
    return New<TySetupTestFile>(_Editors[static_cast<size_t>(Index - 1)]);
  }

 private:
  std::vector<TxEditor*> _Editors;
};

// "Choose >" offers saved XML and JSON documents (stylesheets included)
// for the input and only saved stylesheets for the stylesheet, sorted, each caption's "&" doubled; the
// item chosen puts its path into the box.
TEST_F(SetupXSLTransformation, ChooseOffersSavedDocumentsOfTheBoxsKind) {
  TyForm Form(nullptr);
  auto Editor = [&](const std::string& Name, const std::string& Text, bool Saved) {
    auto* E = new TxEditor(&Form);
    E->SetParent(&Form);
    const String Path = UTF8ToCharStrict((Folder / Name).string());
    E->LoadText(Saved ? Ref<IyURL>(New<CyURL>(PathOrURLToURL(Path))) : PlaceholderFileURL(), Saved,
                UTF8ToCharStrict(Text));
    return E;
  };
  const std::string XSL = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>";
  TxEditor* Amp = Editor("b&c.xml", "<b/>", true);
  TxEditor* Json = Editor("a.json", "{\"a\": 1}", true);
  TxEditor* Untitled = Editor("u.xml", "<u/>", false);
  TxEditor* Style = Editor("s.xsl", XSL, true);
  SetFilesInstance(New<TySetupTestFiles>(std::vector<TxEditor*>{Amp, Json, Untitled, Style}));
  TSetupXSLTransformationDialog* D = Open(false);
  D->setXSLTURL(StylesheetURL->getToStr());
  PostToMainThread([&] {
    ASSERT_EQ(D->PossibleRealXMLSources.size(), 3u) << "every saved XML or JSON document, the untitled one not";
    EXPECT_EQ(D->PossibleRealXMLSources[0]->getURL()->getFileNameExt(), u"a.json") << "sorted by caption";
    ASSERT_EQ(D->PossibleRealXSLTSources.size(), 1u);
    EXPECT_EQ(D->PossibleRealXSLTSources[0]->getURL()->getFileNameExt(), u"s.xsl");
    D->OKAction->Update();
    EXPECT_TRUE(D->ChooseXMLFileAction->Enabled());
    EXPECT_FALSE(D->ChooseXSLTStylesheetAction->Enabled()) << "the stylesheet box is not this role's";
    D->FillChooseMenu(false);
    TActionClientItem& Items = D->ChooseDTDOrSchemaPopupMenu->Items();
    ASSERT_EQ(Items.ItemCount(), 3);
    const String Caption = Items.Items(1)->Caption();
    EXPECT_EQ(Caption.substr(0, 9), u"b&&c.xml ") << CharToUTF8Lenient(Caption);
    EXPECT_NE(Caption.find(u"/b&&c.xml"), String::npos) << "the path's \"&\" too";
    EXPECT_EQ(Items.Items(1)->ImageIndex(), D->PossibleRealXMLSources[1]->getImageIndex() + SetupChooseImageOffset);
    Items.Items(1)->Action()->Execute();
    EXPECT_EQ(D->SourceXMLPathOrURL->getPathOrURL(), UTF8ToCharStrict((Folder / "b&c.xml").string()));
    D->CancelAction->Execute();
  });
  D->ShowModal();
  SetFilesInstance(nullptr);
}

}  // namespace
