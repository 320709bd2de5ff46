// The check and validate tools over real editors (their unsaved text served
// by the redirector), the real validator and a recording Errors tool
// window: which tool each kind of document gets, the success rows and
// their texts, several documents with one invalid, a folder with a
// sub-folder and a file that cannot be opened, and the errors of a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Commands/Command_xI.h"
#include "Commands/FilesNil_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "RecordingToolWindows.h"
#include "Support/TempFolder.h"
#include "Sync/Tools_y.h"
#include "Sync/ToolsUA_y.h"
#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "Text/Blob_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TestOpenDocuments.h"

namespace {

// Records reloads ("reload:<text>") and opens ("load:<url>:<real>:<text>").
std::string ToolsTestLog;

// Takes the whole stream in one Read, into a string sized from getCount beforehand. An empty
// stream gives an empty text, so a log entry then ends right after its prefix.
std::string ToolsTestStreamText(const Ref<IyBufferedInputStream>& S) {
  std::string Text(static_cast<size_t>(S->getCount()), '\0');
  S->Read(Text.data(), S->getCount());
  return Text;
}

// One open document over an editor, on a page.
class TyToolsTestFile final : public TxFileNil {
 public:
  // Both pointers are borrowed. The editor is kept alive by the Editors list of TyToolsTestFiles,
  // so an editor must stay in that list as long as a file made for it is in use. Page may be null,
  // for an editor without a page.
  TyToolsTestFile(TxEditor* Editor, TPageW* Page) : Editor(Editor), Page(Page) {}
  void CheckReloadFromURLNeeded() override {}
  void UpdateAfterActivation() override {}
  void UpdateAfterSave() override {}
  void UpdateAfterSaveAs() override {}
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>& S) override {
    // Each entry ends with a space, so several calls add up to one string that a test can compare
    // as a whole, order included.
    ToolsTestLog += "reload:" + ToolsTestStreamText(S) + " ";
    return true;
  }
  bool Close() override { return false; }
  bool CanClose() override { return false; }
  void Generate(StringView, StringView) override {}
  bool CanGenerate() override { return false; }
  bool getIsActive() override { return false; }
  void setIsActive(bool) override {}
  String getCaptionShortUSER() override { return {}; }
  TyArrayOfString getStatus() override { return {}; }
  TxEditor* getEditor() override { return Editor; }
  TyXMLElementNavigator* getXMLElementNavigator() override { return nullptr; }
  TyXMLErrorBar* getXMLErrorBar() override { return nullptr; }
  TPageW* getPage() override { return Page; }
  TxEditor* const Editor;
  TPageW* const Page;
};

// The open documents: editors in order, one of them active (0: none).
class TyToolsTestFiles final : public TxFilesNil {
 public:
  // Goes through getFiles, so Active follows the same 1-based numbering and 0 falls out of its
  // range check as the null document.
  Ref<IxFile> getActive() override { return getFiles(Active); }
  Integer getCount() override { return static_cast<Integer>(Editors.size()); }
  Ref<IxFile> getFiles(Integer Index) override {
    // Documents count from 1 while the vectors count from 0. With two editors, 1 and 2 are
    // answered; 0 and 3 give the null document instead of reading outside the vector.
    if (Index < 1 || Index > getCount()) return FileNil();
    // A new file object is made on each call, so two calls for the same index give different
    // objects over the same editor and page; compare those, not the files. With two editors and
    // one page, index 1 gets Pages[0] and index 2 gets a null page.
    return New<TyToolsTestFile>(Editors[Index - 1].get(), Index <= Integer(Pages.size()) ? Pages[Index - 1] : nullptr);
  }
  bool Find(StringView URL, Integer& Index) override {
    // Index itself is the loop variable: on success it holds the 1-based position of the first
    // editor with that URL, on failure it is left one past the end, for example 3 with two
    // editors. Callers have to look at the result before using it.
    for (Index = 1; Index <= getCount(); ++Index)
      if (Editors[Index - 1]->getMarkupDocument()->getFiletype()->getURL()->getToStr() == URL) return true;
    return false;
  }
  bool getIsXMLElementNavigatorVisible() override { return false; }
  bool getIsXMLErrorBarVisible() override { return false; }
  void BeginNoAutomaticValidation(bool&) override {}
  void EndNoAutomaticValidation(bool) override {}
  bool LoadOrReloadBufferedInputStream(StringView URL, bool Real, const Ref<IyBufferedInputStream>& S,
                                       const Ref<IyFiletype>& Filetype) override {
    // The text tells apart what the caller passed: "real" or "named" for the flag, and a trailing
    // ":typed" only when a file type came along. An expected log without ":typed" therefore also
    // checks that the file type was null.
    ToolsTestLog += "load:" + CharToUTF8Lenient(URL) + (Real ? ":real:" : ":named:") + ToolsTestStreamText(S) +
                    (Filetype ? ":typed" : "") + " ";
    return true;
  }
  bool OpenURL(StringView, TyXMLErrSeverity, bool, const Ref<IyGUID>&, bool, bool, String&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const Ref<IyFastObjectList<IyURL>>&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const TyArrayOfString&) override { return false; }
  void ValidateURL(const Ref<IyURL>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) override {}
  void DestroyAllMarkers(StringView) override {}
  Ref<IyStringDictionary> GetXMLScenarios() override { return nullptr; }
  Ref<IyStringDictionary> GetXSLTScenarios() override { return nullptr; }
  void UpdateXMLScenarios(StringView, StringView) override {}
  void UpdateXSLTScenarios(StringView, StringView) override {}
  void setOnOpen(TxFilesFiletypeEvent) override {}
  void setOnOpenWithTemplate(TxFilesFiletypeEvent) override {}
  void setOnOpenZip(TxFilesURLEvent) override {}
  void setOnReopen(TxFilesGUIDFiletypeEvent) override {}
  void setOnSave(TxFilesGUIDFiletypeEvent) override {}
  void setOnClose(TxFilesFiletypeEvent) override {}
  void setOnSaveAs(TxFilesSaveAsEvent) override {}
  // Holds the references that keep the editors alive; the files handed out carry plain pointers to
  // them.
  std::vector<Ref<TxEditor>> Editors;
  std::vector<TPageW*> Pages;  // the editors' pages, by index; may be shorter
  Integer Active = 0;
};

// A page control that counts the focus it is given.
class TyToolsTestPageControl final : public TPageControlW {
 public:
  using TPageControlW::TPageControlW;
  // Only counts and does not call the base class, so the page control needs no window that could
  // really take the focus.
  void SetFocus() override { ++Focused; }
  int Focused = 0;
};

// Counts its runs; can run when told so.
class CyToolsTestTool final : public CyObject, public virtual IyTool {
 public:
  // Agrees to any URL, so a refusal seen by the tests comes from CyTools and its view of the
  // document, not from this tool.
  bool CanRun(const Ref<IyURL>&) override { return true; }
  void Run(const Ref<IyURL>&) override { ++Runs; }
  int Runs = 0;
};

// Puts the test's own open documents and redirected texts in place of the application-wide ones
// for the length of one test. Dir is declared first and so destroyed last, after the other members
// that work over its files.
class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFilesInstance(Files);
    SetOpenDocumentsInstance(Redirected);
  }
  void TearDown() override {
    // Takes out what Open registered, while the editors still exist. A test that adds a document
    // to Redirected by hand must also put its editor into Files->Editors, or it is not removed
    // here.
    for (const Ref<TxEditor>& E : Files->Editors) Redirected->Remove(E->getMarkupDocument());
    SetOpenDocumentsInstance(nullptr);
    SetFilesInstance(nullptr);
    ReleaseToolsInstance();
  }
  Ref<IyURL> FileURL(const std::string& Name) {
    return New<CyURL>(UTF8ToCharStrict("file://" + (Dir / Name).string()));
  }
  // Opens an editor over Name with Text (the file on disk holds OnDisk) and
  // makes it the active document.
  Ref<TxEditor> Open(const std::string& Name, const std::string& Text, const std::string& OnDisk = "") {
    // With the default the file exists but is empty, which is not well-formed XML, so success for
    // an XML document can only come from the editor's text.
    std::ofstream(Dir / Name, std::ios::binary) << OnDisk;
    Ref<TxEditor> E = MakeCompletionEditor(UTF8ToCharStrict(Text), FileURL(Name));
    Redirected->Add(E->getMarkupDocument());
    Files->Editors.push_back(E);
    // The count is also the 1-based index of the editor just added, so the document opened last is
    // the active one. Tests that open several rely on this.
    Files->Active = Files->getCount();
    return E;
  }
  Ref<IyXMLErrCluster> Shown() { return Errors.TreeView->getXMLErrCluster(); }
  // The cluster as "<description>: <severity> <reason> | ..." per list.
  std::vector<std::string> ShownLists() {
    std::vector<std::string> Lists;
    const Ref<IyXMLErrCluster> C = Shown();
    // Lists and rows count from 0 here, unlike the open documents. When no cluster is shown, the
    // loop is skipped and the result is empty.
    for (Integer I = 0; C && I < C->getCount(); ++I) {
      const Ref<IyXMLErrs> L = C->getXMLErrs(I);
      std::string Text = CharToUTF8Lenient(L->getDescription()) + ":";
      // Adds one word per row and no reasons: a list with a single success row reads
      // "<description>: ok", one with two problems "<description>: error error". Any severity
      // other than errOk counts as "error".
      for (Integer J = 0; J < L->getCount(); ++J)
        Text += std::string(" ") + (L->getXMLErr(J)->getSeverity() == errOk ? "ok" : "error");
      Lists.push_back(Text);
    }
    return Lists;
  }
  // Reads the first row only, so the list must exist and have at least one row.
  static std::string Reason(const Ref<IyXMLErrCluster>& C, Integer List) {
    return CharToUTF8Lenient(C->getXMLErrs(List)->getXMLErr(0)->getReason());
  }

  TyTempFolder Dir;
  Ref<TyToolsTestFiles> Files = New<TyToolsTestFiles>();
  Ref<TyTestOpenDocuments> Redirected = New<TyTestOpenDocuments>();
  TyRecordingToolsWindowManager Manager;
  TyRecordingErrorsToolWindow Errors;
};

TEST_F(Tools, EachKindGetsItsToolOrNone) {
  const Ref<CyToolsTestTool> XMLTransform = New<CyToolsTestTool>(), XSLTTransform = New<CyToolsTestTool>();
  struct TyCase {
    const char* Name;
    const char* Text;
    bool Check, Validate, Transform;
  };
  const TyCase Cases[] = {
      {"a.json", "{\"a\": 1}", true, true, false},
      {"a.xml", "<a/>", true, true, true},
      {"a.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>", true, true, true},
      {"a.xsl", "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>", true, true, true},
      {"a.dtd", "<!ELEMENT a EMPTY>", false, true, false},
      {"a.html", "<html></html>", false, false, false},
      {"a.txt", "text", false, false, false},
      {"a.rnc", "element a { empty }", false, false, false},
  };
  CyTools& T = ToolsInstance();
  // Nothing open: no tool of the active document, no "validate all".
  EXPECT_FALSE(T.CanCheckActiveFile() || T.CanValidateActiveFile() || T.CanXSLTTransformActiveFile() ||
               T.CanValidateAllFiles());
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Open(C.Name, C.Text);
    // The previous turn left its tools set. Without this reset, the check for "no transformation
    // tools yet" would fail from the second transformable document on.
    T.setXSLTTransformTools(nullptr, nullptr);
    EXPECT_EQ(T.CanCheckActiveFile(), C.Check);
    EXPECT_EQ(T.CanValidateActiveFile(), C.Validate);
    EXPECT_FALSE(T.CanXSLTTransformActiveFile());  // no transformation tools yet
    T.setXSLTTransformTools(XMLTransform, XSLTTransform);
    EXPECT_EQ(T.CanXSLTTransformActiveFile(), C.Transform);
    if (C.Transform) T.XSLTTransformActiveFile();
  }
  // The stylesheet went to the stylesheet's tool, the other XML documents
  // to the XML tool.
  EXPECT_EQ(XMLTransform->Runs, 2);
  EXPECT_EQ(XSLTTransform->Runs, 1);
  // The active document is now a.rnc, which cannot be validated itself; the answer comes from the
  // documents opened before it, which are all still in the list.
  EXPECT_TRUE(T.CanValidateAllFiles());
  EXPECT_TRUE(T.CanValidateURL(FileURL("a.xml")));
  // The closing slash makes this the URL of a folder, which can be validated as well as a single
  // document.
  EXPECT_TRUE(T.CanValidateURL(New<CyURL>(UTF8ToCharStrict("file://" + Dir.String() + "/"))));
  EXPECT_FALSE(T.CanValidateURL(nullptr));
  // A run whose requirement does not hold is an internal check failure.
  Files->Active = 0;
  EXPECT_THROW(T.CheckActiveFile(), EAssertionFailed);
}

TEST_F(Tools, SuccessRowsReadTheEditorsTextAndNameTheDocument) {
  struct TyCase {
    const char* Name;
    const char* Text;
    bool Check;
    const char* Message;
  };
  // Check picks the tool: true runs CheckActiveFile, false ValidateActiveFile. The wording depends
  // on the kind of document too: checking plain XML reports "is well-formed.", while checking JSON
  // or a stylesheet reports "is valid.". v.xml carries its own DTD, which its content satisfies.
  const TyCase Cases[] = {
      {"w.xml", "<a><b/></a>", true, "%s is well-formed."},
      {"v.xml", "<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a><b/></a>", false, "%s is valid."},
      {"w.json", "{\"a\": [1, 2]}", true, "%s is valid."},
      {"s.xsl",
       "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
       "<xsl:template match='/'><r/></xsl:template></xsl:stylesheet>",
       true, "%s is valid."},
      {"d.dtd", "<!ELEMENT a (#PCDATA)>", false, "%s is valid."},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The file on disk is broken; the editor's text is what counts.
    const Ref<TxEditor> E = Open(C.Name, C.Text, "<broken");
    // Drops the entries of earlier turns, so the comparison below proves that this run showed the
    // Errors window exactly once.
    Manager.Log.clear();
    if (C.Check) ToolsInstance().CheckActiveFile();
    else ToolsInstance().ValidateActiveFile();
    EXPECT_EQ(Manager.Log, std::vector<std::string>{"show:errors"});
    const Ref<IyXMLErrCluster> Cluster = Shown();
    ASSERT_TRUE(Cluster);
    ASSERT_EQ(Cluster->getCount(), 1);
    const Ref<IyXMLErrs> List = Cluster->getXMLErrs(0);
    ASSERT_EQ(List->getCount(), 1);
    const Ref<IyFiletype> F = E->getMarkupDocument()->getFiletype();
    EXPECT_EQ(List->getDescription(), F->getShortDisplayName__NEW__());
    const Ref<IyXMLErr> Row = List->getXMLErr(0);
    EXPECT_EQ(Row->getSeverity(), errOk);
    // The row's reason names the document by its long display name, whereas the list's description
    // above uses the short one.
    EXPECT_EQ(Row->getReason(), yString::Format(UTF8ToCharStrict(C.Message), {F->getLongDisplayName__NEW__()}));
    EXPECT_EQ(Row->getLocation()->getURL(), F->getURL()->getToStr());
    // Success concerns the document as a whole, so its location has a URL but no line, written as
    // -1.
    EXPECT_EQ(Row->getLocation()->getLine(), -1);
    EXPECT_EQ(Errors.RunLog, std::string("+-"));
    Errors.RunLog.clear();
  }
  // An untitled document has no file at all: its text is checked.
  const Ref<TxEditor> Untitled = MakeCompletionEditor(u"");
  Untitled->LoadText(FileURL("Untitled1.xml"), false, u"<u/>");
  // Open is not used because it would write a file of that name to disk. Registering the text,
  // listing the editor and making it active are therefore done by hand, and TearDown cleans up
  // through the list.
  Redirected->Add(Untitled->getMarkupDocument());
  Files->Editors.push_back(Untitled);
  Files->Active = Files->getCount();
  ASSERT_TRUE(ToolsInstance().CanCheckActiveFile());
  ToolsInstance().CheckActiveFile();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->getXMLErrs(0)->getXMLErr(0)->getSeverity(), errOk);
  EXPECT_NE(Reason(Shown(), 0).find("is well-formed."), std::string::npos);
}

TEST_F(Tools, ValidateAllShowsEveryDocumentWithTheInvalidOnesErrors) {
  Open("one.xml", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a/>");
  // Invalid although well-formed: a is declared EMPTY but has a child, and b is not declared at
  // all.
  Open("two.xml", "<!DOCTYPE a [<!ELEMENT a EMPTY>]><a><b/></a>");
  Open("three.json", "{}");
  ToolsInstance().ValidateAllFiles();
  const std::vector<std::string> Lists = ShownLists();
  ASSERT_EQ(Lists.size(), 3u);
  EXPECT_EQ(Lists[0], CharToUTF8Lenient(Shown()->getXMLErrs(0)->getDescription()) + ": ok");
  EXPECT_NE(Lists[1].find("error"), std::string::npos);
  // The space belongs to the format of ShownLists and marks a row. An invalid document must not
  // get a success row beside its errors.
  EXPECT_EQ(Lists[1].find(" ok"), std::string::npos);
  EXPECT_EQ(Lists[2], CharToUTF8Lenient(Shown()->getXMLErrs(2)->getDescription()) + ": ok");
  // The quotation mark before "is valid." is part of the long display name, which ends with the
  // quoted file name.
  EXPECT_NE(Reason(Shown(), 0).find("one.xml\" is valid."), std::string::npos);
  EXPECT_NE(Reason(Shown(), 2).find("three.json\" is valid."), std::string::npos);
}

TEST_F(Tools, ValidateFolderSkipsSubFoldersAndGoesOnPastAFileThatCannotBeOpened) {
  std::filesystem::create_directory(Dir / "f");
  std::filesystem::create_directory(Dir / "f" / "sub");
  // Malformed on purpose: if the sub-folder were entered, this file would add a fourth name to the
  // map below.
  std::ofstream(Dir / "f" / "sub" / "deep.xml") << "<never-read";
  std::ofstream(Dir / "f" / "a.xml") << "<a/>";
  std::ofstream(Dir / "f" / "c.xml") << "<c>";
  // A link to nothing: listed as a file, it cannot be opened.
  std::filesystem::create_symlink(Dir / "gone.xml", Dir / "f" / "b.xml");
  ToolsInstance().ValidateURL(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "f").string() + "/")));
  const Ref<IyXMLErrCluster> Cluster = Shown();
  ASSERT_TRUE(Cluster);
  // Three lists in the folder's order, whatever it is: a.xml passes, c.xml
  // is not well-formed, b.xml is its own fatal list; sub/ is not entered.
  std::map<std::string, std::string> ByFile;
  for (Integer I = 0; I < Cluster->getCount(); ++I) {
    const Ref<IyXMLErr> First = Cluster->getXMLErrs(I)->getXMLErr(0);
    const std::string URL = CharToUTF8Lenient(First->getLocation()->getURL());
    const std::string Name = URL.substr(URL.rfind('/') + 1);
    // Appends instead of assigning, so a file that turned up in two lists would read "okok" and
    // fail the comparison.
    ByFile[Name] += First->getSeverity() == errOk ? "ok" : First->getSeverity() == errFatal ? "fatal" : "error";
  }
  // Has to come before the lookups: operator[] inserts a missing name with an empty text, which
  // would change the size. For the same reason deep.xml is looked up with count.
  EXPECT_EQ(ByFile.size(), 3u);
  EXPECT_EQ(ByFile["a.xml"], "ok");
  EXPECT_EQ(ByFile["b.xml"], "fatal");
  EXPECT_NE(ByFile["c.xml"], "ok");
  EXPECT_EQ(ByFile.count("deep.xml"), 0u);
  EXPECT_EQ(Errors.RunLog, "+-");

  // An empty folder shows an empty cluster.
  std::filesystem::create_directory(Dir / "empty");
  ToolsInstance().ValidateURL(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "empty").string() + "/")));
  // An empty folder still gives a cluster, with no lists in it. That differs from a run that
  // fails, after which there is no cluster at all.
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->getCount(), 0);
}

TEST_F(Tools, ARunOfOneDocumentThatCannotBeOpenedRaisesAndLeavesTheTreeClosed) {
  Open("ok.xml", "<a/>");
  // A successful run first fills the tree, so that its being empty after the failing run is a real
  // change and not just the initial state.
  ToolsInstance().ValidateActiveFile();
  ASSERT_TRUE(Shown());
  Errors.RunLog.clear();
  // No such file was written and no editor was registered for it. In a folder run an unopenable
  // file becomes a fatal list; as the only document it raises instead.
  EXPECT_THROW(ToolsInstance().ValidateURL(FileURL("missing.xml")), Exception);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(Errors.IsRunning);
  // The log has the same pair as after a normal run, so the run is also ended when an exception
  // leaves it.
  EXPECT_EQ(Errors.RunLog, "+-");
}

TEST_F(Tools, OutputInTheEditorReloadsAnOpenDocumentAndKeepsTheActiveGroup) {
  TyForm Form{nullptr};
  auto* GroupA = new TyToolsTestPageControl(&Form);
  auto* GroupB = new TyToolsTestPageControl(&Form);
  GroupA->SetParent(&Form);
  GroupB->SetParent(&Form);
  auto* PageA = new TPageW(&Form);
  PageA->SetParent(GroupA);
  auto* PageB = new TPageW(&Form);
  PageB->SetParent(GroupB);
  auto* PageA2 = new TPageW(&Form);
  PageA2->SetParent(GroupA);
  Open("out.html", "old result");
  Open("in.xml", "<a/>");
  // Positions match the order of opening: out.html, opened first, lies on PageB in GroupB, and
  // in.xml, the active document, on PageA in GroupA.
  Files->Pages = {PageB, PageA};
  const Ref<CyFIFO> Bytes = New<CyFIFO>();
  // Ten is the length of the text without its terminating zero: three characters for each of "<p>"
  // and "new", four for "</p>".
  Bytes->Write("<p>new</p>", 10);
  const Ref<IyBlob> Output = New<CyBlobByFIFO>(Bytes);
  const Ref<IyToolsUAOutput> Sink = New<CyToolsUAOutput>(false, true, false);
  const String OutURL = FileURL("out.html")->getToStr();
  // In another group: reloaded, and the active group gets the focus back.
  ToolsTestLog.clear();
  Sink->EndShowOutput(Output, nullptr, true, OutURL);
  EXPECT_EQ(ToolsTestLog, "reload:<p>new</p> ");
  EXPECT_EQ(GroupA->Focused, 1);
  EXPECT_EQ(GroupB->Focused, 0);
  // In the same group: reloaded, the focus left alone.
  Files->Pages = {PageA2, PageA};
  Sink->EndShowOutput(Output, nullptr, true, OutURL);
  // The counter is not reset between the steps, so 1 is still the focus from the first step, and a
  // second one would make it 2.
  EXPECT_EQ(GroupA->Focused, 1);
  // Not open: a new page, bound to the file only when the output was saved.
  ToolsTestLog.clear();
  Sink->EndShowOutput(Output, nullptr, false, u"file:///tmp/%5Ba.xsl.output%5D.html");
  Sink->EndShowOutput(Output, nullptr, true, u"file:///w/saved.html");
  // Both calls are in one string, in order. The third argument decides the word after the URL:
  // false gives "named", true gives "real".
  EXPECT_EQ(ToolsTestLog,
            "load:file:///tmp/%5Ba.xsl.output%5D.html:named:<p>new</p> load:file:///w/saved.html:real:<p>new</p> ");
}

}  // namespace
