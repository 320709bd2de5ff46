// The background validation of an edited document over a headless editor
// whose text the redirector serves: markers follow the document after the
// quiet period, stale and stopped runs show nothing, and a closed gate
// starts no validation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "../Completion/CompletionSupport.h"
#include "RecordingToolWindows.h"
#include "Support/TempFolder.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/ValidateRunner30Task_y.h"
#include "SyncTestClock.h"
#include "System/MainThreadDispatcher_y.h"
#include "Text/Encodings_y.h"
#include "XMLProcessor/FileInMemory_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TestOpenDocuments.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

using namespace std::chrono_literals;

// How long the runner's worker sleeps: idle, or for its quiet period.
constexpr IyRunner30Clock::TimePoint::duration BackgroundIdle = IyRunner30Clock::TimePoint::duration::max();
constexpr IyRunner30Clock::TimePoint::duration BackgroundQuiet = CyRunner30::QuietPeriod;

const char* const BackgroundSchema =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
    "<xs:element name='r'><xs:complexType><xs:attribute name='n' type='xs:integer'/></xs:complexType></xs:element>"
    "</xs:schema>";
const std::string BoundPrefix = "<?xml-model href='v.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\r\n";

// Serves the main-thread queue until Done or the time is up.
bool ServeUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit = 30s) {
  const auto End = std::chrono::steady_clock::now() + Limit;
  while (!Done()) {
    if (std::chrono::steady_clock::now() > End) return false;
    DrainMainThreadQueue();
    std::this_thread::sleep_for(5ms);
  }
  DrainMainThreadQueue();
  return true;
}

void ServeFor(std::chrono::milliseconds Time) {
  ServeUntil([] { return false; }, Time);
}

class BackgroundValidation : public ::testing::Test {
 protected:
  void TearDown() override {
    SyncManager30Instance()->StopSynchronization();
    SyncManager30Instance()->setRunner30Clock(SteadyRunner30Clock());
    for (const Ref<TxEditor>& E : Editors) Files->Remove(E->getMarkupDocument());
    SetOpenDocumentsInstance(nullptr);
  }
  // An editor over the file Name with Text, open for the redirector, its
  // automatic validation switched on or off.
  Ref<TxEditor> Open(const std::string& Name, const std::string& Text, bool Automatic = true) {
    std::ofstream(Dir / "v.xsd", std::ios::binary) << BackgroundSchema;
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    Ref<IyURL> URL = New<CyURL>(UTF8ToCharStrict("file://" + (Dir / Name).string()));
    Ref<TxEditor> E = MakeCompletionEditor(UTF8ToCharStrict(Text), URL);
    const TxTextOptions Bit = TextOptionBit(TxTextOption::toXMLErrorBarVisible);
    E->setTextOptions(Automatic ? (E->getTextOptions() | Bit) : (E->getTextOptions() & ~Bit));
    Files->Add(E->getMarkupDocument());
    if (!HasOpenDocumentsInstance()) SetOpenDocumentsInstance(Files);
    SyncManager30Instance()->OpenEditor(E->getMarkupDocument()->getFiletype());
    Editors.push_back(E);
    return E;
  }
  static void Replace(const Ref<TxEditor>& E, const std::string& Text) {
    E->Exec(NewEditorCMD(TxEditorCommand::cmdSelectDocument));
    E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {UTF8ToCharStrict(Text)}));
  }
  static Integer Markers(const Ref<TxEditor>& E) { return E->getMarkupMarkers()->getCount(); }
  // One run of E's validation task on a thread registered as a runner's
  // worker; its result is shown. The main thread serves its queue while the
  // worker runs, as the program's does: the run may make shared options on
  // the main thread (InvokeAndWait), which a bare join would never serve.
  static void RunOnWorker(const Ref<TxEditor>& E) {
    Ref<CyValidateRunner30Task> Task = New<CyValidateRunner30Task>(E.get(), nullptr);
    Task->SetInput(E->getURL(), E->getMarkupDocument()->getFiletype());
    Ref<IyRunner30TaskData> Data;
    TyXYZ30ThreadID ID = 0;
    std::atomic<bool> Finished = false;
    std::thread Worker([&] {
      ID = CyXYZ30::Add();
      Data = Task->CalcData();
      Finished = true;
    });
    const bool Served = ServeUntil([&] { return Finished.load(); });
    Worker.join();
    ASSERT_TRUE(Served) << "the worker's run did not end";
    EXPECT_TRUE(Data->Ready());
    CyXYZ30::Remove(ID);
  }
  static Ref<IyXMLErr> FirstErr(const Ref<TxEditor>& E) {
    return E->getMarkupMarkers()->getMarkersByIndex(1)->getXMLErr();
  }

  TyTempFolder Dir;
  Ref<TyTestOpenDocuments> Files = New<TyTestOpenDocuments>();
  std::vector<Ref<TxEditor>> Editors;
};

TEST_F(BackgroundValidation, AnInvalidValueIsMarkedOnItsTokenAndTheFixedDocumentIsValid) {
  Ref<TxEditor> E = Open("a.xml", BoundPrefix + "<r n='abc'/>\r\n");
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(SyncManager30Instance()->getIsValidating());
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
  Ref<IxMarkupMarker> M = E->getMarkupMarkers()->getMarkersByIndex(1);
  EXPECT_EQ(M->getXMLErr()->getSeverity(), errError);
  // On line 2, inside n='abc' (columns 4 to 11), not the whole line.
  const TPoint From = M->getMPMin()->getPoint(), To = M->getMPMax()->getPoint();
  EXPECT_EQ(From.Y, 2);
  EXPECT_EQ(To.Y, 2);
  EXPECT_GE(From.X, 4);
  EXPECT_LE(To.X, 12);
  EXPECT_LT(From.X, To.X);

  // The unsaved edit is what is validated: one success marker.
  Replace(E, BoundPrefix + "<r n='12'/>\r\n");
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) == 1 && FirstErr(E)->getSeverity() == errOk; }));
  const String Reason = FirstErr(E)->getReason();
  EXPECT_NE(Reason.find(u"\"a.xml\" is valid."), String::npos) << CharToUTF8Lenient(Reason);

  // Broken again while the user types on: the last text decides.
  for (const char* Value : {"1", "1x", "1xy"}) Replace(E, BoundPrefix + "<r n='" + Value + "'/>\r\n");
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0 && FirstErr(E)->getSeverity() == errError; }));
  EXPECT_NE(FirstErr(E)->getReason().find(u"1xy"), String::npos) << CharToUTF8Lenient(FirstErr(E)->getReason());
}

// The editor group reports a document's open once its page was shown and
// the page's validation began; the runner owes one more cycle for an edit
// made while it waits out its quiet period, whose run reads that edit
// already. Neither validates the same state of the text a second time,
// while an edit after a finished run is validated.
TEST_F(BackgroundValidation, OneStateOfTheTextIsValidatedOnce) {
  const auto Clock = std::make_shared<TySyncTestClock>();
  SyncManager30Instance()->setRunner30Clock(Clock);
  Ref<TxEditor> E = Open("a.xml", BoundPrefix + "<r n='12'/>\r\n");
  const Ref<IyFiletype> Filetype = E->getMarkupDocument()->getFiletype();
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  Clock->Asleep(true);
  SyncManager30Instance()->OpenEditor(Filetype);
  Clock->Advance(CyRunner30::QuietPeriod);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) == 1 && FirstErr(E)->getSeverity() == errOk; }));
  EXPECT_EQ(Clock->AsleepEither(), BackgroundIdle) << "the open started another cycle";
  EXPECT_EQ(Files->Releases.load(), 1);

  // Two edits in one quiet period: its run reads the second; the cycle
  // owed for it validates nothing, and the shown result stays.
  Replace(E, BoundPrefix + "<r n='ab'/>\r\n");
  Clock->Asleep(true);
  Replace(E, BoundPrefix + "<r n='abc'/>\r\n");
  Clock->Advance(CyRunner30::QuietPeriod);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0 && FirstErr(E)->getSeverity() == errError; }));
  EXPECT_NE(FirstErr(E)->getReason().find(u"abc"), String::npos) << CharToUTF8Lenient(FirstErr(E)->getReason());
  const Ref<IxMarkupMarker> Shown = E->getMarkupMarkers()->getMarkersByIndex(1);
  ASSERT_EQ(Clock->AsleepEither(), BackgroundQuiet);
  Clock->Advance(CyRunner30::QuietPeriod);
  EXPECT_EQ(Clock->AsleepEither(), BackgroundIdle);
  DrainMainThreadQueue();
  EXPECT_EQ(Files->Releases.load(), 2);
  EXPECT_EQ(E->getMarkupMarkers()->getMarkersByIndex(1).get(), Shown.get());

  // A save under another name validates again, under that name.
  String Error;
  ASSERT_TRUE(E->SaveAs(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "b.xml").string())), false, UTF8Encoding(),
                        u"\r\n", Error))
      << CharToUTF8Lenient(Error);
  SyncManager30Instance()->SaveAsEditor(E->getMarkupDocument()->getFiletype());
  Clock->Asleep(true);
  Clock->Advance(CyRunner30::QuietPeriod);
  ASSERT_TRUE(ServeUntil([&] { return E->getMarkupMarkers()->getMarkersByIndex(1).get() != Shown.get(); }));
  EXPECT_EQ(Files->Releases.load(), 3);
}

TEST_F(BackgroundValidation, AClosedGateStartsNoValidation) {
  struct TyCase {
    const char* Name;
    std::string Text;
    bool Automatic;
  } Cases[] = {
      {"notes.txt", "plain <text", true},
      {"off.xml", BoundPrefix + "<r n='abc'/>", false},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Ref<TxEditor> E = Open(C.Name, C.Text, C.Automatic);
    SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
    EXPECT_FALSE(SyncManager30Instance()->getIsValidating());
    EXPECT_FALSE(E->OnTextChanged);
    Replace(E, C.Text + " ");
    ServeFor(900ms);
    EXPECT_EQ(Markers(E), 0);
    SyncManager30Instance()->StopSynchronization();
  }
}

TEST_F(BackgroundValidation, StoppingEndsTheRunAndALateResultIsNeverShown) {
  Ref<TxEditor> E = Open("b.xml", BoundPrefix + "<r n='abc'/>\r\n");
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
  Replace(E, BoundPrefix + "<r n='12'/>\r\n");
  SyncManager30Instance()->StopSynchronization();
  EXPECT_EQ(Markers(E), 0);
  EXPECT_FALSE(E->OnTextChanged);
  EXPECT_FALSE(E->OnMoveToEx);
  ServeFor(900ms);
  EXPECT_EQ(Markers(E), 0);
  // Another editor can be synchronised afterwards.
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) == 1 && FirstErr(E)->getSeverity() == errOk; }));
}

// The Errors tool window lists the result of the document in front: a run
// fills it and the document's stop (another document comes to the front)
// empties it. While a tool runs in the window, neither touches its rows.
TEST_F(BackgroundValidation, TheErrorsToolWindowFollowsTheDocumentInFrontUnlessAToolRunsInIt) {
  TyRecordingErrorsToolWindow Window;
  TyXMLErrorTreeView* Tree = Window.TreeView;
  // The first reason the window lists; "" for none.
  const auto Listed = [&] {
    const Ref<IyXMLErrCluster> C = Tree->getXMLErrCluster();
    if (!C || C->getCount() == 0 || C->getXMLErrs(0)->getCount() == 0) return std::string();
    return CharToUTF8Lenient(C->getXMLErrs(0)->getXMLErr(0)->getReason());
  };
  Ref<TxEditor> E = Open("w.xml", BoundPrefix + "<r n='abc'/>\r\n");
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
  EXPECT_NE(Listed().find("abc"), std::string::npos) << Listed();
  SyncManager30Instance()->StopSynchronization();
  EXPECT_EQ(Listed(), "") << "the document left the front: its rows go";

  const auto ToolRows =
      New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{New<CyXMLErr>(u"file:///t.xml", u"The tool's row.", errError)});
  Tree->Open(Ref<IyXMLErrs>(ToolRows), false);
  Window.IsRunning = true;
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
  EXPECT_EQ(Listed(), "The tool's row.") << "a result while the tool runs";
  SyncManager30Instance()->StopSynchronization();
  EXPECT_EQ(Listed(), "The tool's row.") << "a stop while the tool runs";
  Window.IsRunning = false;
}

// Synchronising a second editor without a stop of the first ends the
// first's synchronisation: its hooks are taken off and its markers go, and
// the second is validated.
TEST_F(BackgroundValidation, StartingASecondEditorFirstStopsTheFirst) {
  Ref<TxEditor> A = Open("first.xml", BoundPrefix + "<r n='abc'/>\r\n");
  Ref<TxEditor> B = Open("second.xml", BoundPrefix + "<r n='xyz'/>\r\n");
  SyncManager30Instance()->StartSynchronization(A.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(A) > 0; }));
  SyncManager30Instance()->StartSynchronization(B.get(), nullptr);
  EXPECT_FALSE(A->OnTextChanged);
  EXPECT_FALSE(A->OnMoveToEx);
  EXPECT_EQ(Markers(A), 0);
  ASSERT_TRUE(ServeUntil([&] { return Markers(B) > 0; }));
  EXPECT_NE(FirstErr(B)->getReason().find(u"xyz"), String::npos) << CharToUTF8Lenient(FirstErr(B)->getReason());
  // The first one's edits start nothing.
  Replace(A, BoundPrefix + "<r n='still wrong'/>\r\n");
  ServeFor(900ms);
  EXPECT_EQ(Markers(A), 0);
  SyncManager30Instance()->StopSynchronization();
}

// A second stop queued while the first ends the runner's worker (a second
// close of the window) is not served inside the first: the first ends
// everything, the second then finds nothing to stop, and a later start
// works.
TEST_F(BackgroundValidation, AStopReachedAgainWhileTheRunnerEndsFindsNothingToStop) {
  Ref<TxEditor> E = Open("s.xml", BoundPrefix + "<r n='abc'/>\r\n");
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
  int Again = 0;
  PostToMainThread([&] {
    ++Again;
    SyncManager30Instance()->StopSynchronization();
  });
  SyncManager30Instance()->StopSynchronization();
  EXPECT_EQ(0, Again) << "the stop served the main-thread queue";
  DrainMainThreadQueue();
  EXPECT_EQ(1, Again);
  EXPECT_EQ(Markers(E), 0);
  EXPECT_FALSE(E->OnTextChanged);
  EXPECT_FALSE(E->OnMoveToEx);
  EXPECT_FALSE(SyncManager30Instance()->getIsValidating());
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
}

// The task by itself on a registered worker: a result whose run was stopped
// is dropped, and a failed computation is one error with its message.
TEST_F(BackgroundValidation, StaleResultsAreDroppedAndFailuresAreOneError) {
  Ref<TxEditor> E = Open("c.xml", BoundPrefix + "<r n='abc'/>\r\n");
  Ref<CyValidateRunner30Task> Task = New<CyValidateRunner30Task>(E.get(), nullptr);
  Task->SetInput(E->getURL(), E->getMarkupDocument()->getFiletype());
  auto RunOnWorker = [&](TyXYZ30ThreadID& ID) {
    Ref<IyRunner30TaskData> Data;
    std::thread([&] {
      ID = CyXYZ30::Add();
      try {
        Data = Task->CalcData();
      } catch (const std::exception& Ex) {
        Data = Task->FailedData(UTF8ToCharLenient(Ex.what()));
      }
    }).join();
    return Data;
  };
  TyXYZ30ThreadID ID = 0;
  Ref<IyRunner30TaskData> Stale = RunOnWorker(ID);
  CyXYZ30::Stop(ID);
  EXPECT_FALSE(Stale->Ready());
  EXPECT_EQ(Markers(E), 0);
  CyXYZ30::Remove(ID);

  // The document's URL names nothing readable: the open fails on the worker.
  Task->SetInput(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "gone.xml").string())),
                 E->getMarkupDocument()->getFiletype());
  Ref<IyRunner30TaskData> Failed = RunOnWorker(ID);
  EXPECT_TRUE(Failed->Ready());
  ASSERT_EQ(Markers(E), 1);
  EXPECT_EQ(FirstErr(E)->getSeverity(), errError);
  EXPECT_FALSE(FirstErr(E)->getReason().empty());
  CyXYZ30::Remove(ID);
}

// A run's errors come as one list, and a cluster shows at most 100
// messages of each list: 150 invalid values give 100 markers, the first
// 100 in document order.
TEST_F(BackgroundValidation, ARunShowsAtMostOneHundredMarkersOfAList) {
  std::ofstream(Dir / "many.xsd", std::ios::binary)
      << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
         "<xs:sequence><xs:element name='a' type='xs:integer' maxOccurs='unbounded'/></xs:sequence>"
         "</xs:complexType></xs:element></xs:schema>";
  std::string Text = "<?xml-model href='many.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\r\n<r>\r\n";
  for (int I = 0; I < 150; ++I) Text += "<a>x" + std::to_string(I) + "</a>\r\n";
  Ref<TxEditor> E = Open("many.xml", Text + "</r>\r\n");
  RunOnWorker(E);
  ASSERT_EQ(Markers(E), 100);
  // Line 3 holds the first value, line 102 the hundredth.
  EXPECT_EQ(E->getMarkupMarkers()->getMarkersByIndex(1)->getMPMin()->getL(), 3);
  EXPECT_EQ(E->getMarkupMarkers()->getMarkersByIndex(100)->getMPMin()->getL(), 102);
}

// A worker's run reports an ID given twice, as a validation on the main
// thread does: one marker, on the second element's line.
TEST_F(BackgroundValidation, AWorkersRunMarksADuplicateID) {
  std::ofstream(Dir / "ids.xsd", std::ios::binary)
      << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'><xs:complexType>"
         "<xs:sequence><xs:element name='a' maxOccurs='unbounded'><xs:complexType>"
         "<xs:attribute name='id' type='xs:ID'/></xs:complexType></xs:element></xs:sequence>"
         "</xs:complexType></xs:element></xs:schema>";
  Ref<TxEditor> E = Open("ids.xml",
                         "<?xml-model href='ids.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\r\n<r>\r\n"
                         "<a id='k1'/>\r\n<a id='k2'/>\r\n<a id='k1'/>\r\n</r>\r\n");
  RunOnWorker(E);
  ASSERT_EQ(Markers(E), 1);
  EXPECT_EQ(FirstErr(E)->getSeverity(), errError);
  EXPECT_EQ(E->getMarkupMarkers()->getMarkersByIndex(1)->getMPMin()->getL(), 5);
  EXPECT_NE(FirstErr(E)->getReason().find(u"'k1'"), String::npos) << CharToUTF8Lenient(FirstErr(E)->getReason());
}

// A stylesheet module is validated through the main stylesheet of the
// scenario that includes it (libxslt): the main stylesheet's parameter is
// in scope, an error in the edited module is marked in it, and the fixed
// module gets the one "is valid." marker.
TEST_F(BackgroundValidation, AStylesheetModuleIsValidatedThroughItsScenario) {
  const std::string Head = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n";
  std::ofstream(Dir / "main.xsl", std::ios::binary)
      << Head + "<xsl:param name='p' select='1'/>\n<xsl:include href='m.xsl'/>\n</xsl:stylesheet>\n";
  std::ofstream(Dir / "src.xml", std::ios::binary) << "<root/>";
  const std::string Valid = Head +
                            "<xsl:template match='/'><out><xsl:value-of select='$p'/></out></xsl:template>\n"
                            "</xsl:stylesheet>\n";
  Ref<TxEditor> E = Open("m.xsl", Valid);
  ASSERT_EQ(E->getMarkupDocument()->getFiletype()->getIDNamespace(), idnXSLTStylesheet);
  AddXSLTScenario(UTF8ToCharStrict("file://" + (Dir / "main.xsl").string()),
                  UTF8ToCharStrict("file://" + (Dir / "src.xml").string()), u"", u"", u"", u"", u"", u"");
  ClearXSLTScenarioCache();
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0; }));
  ASSERT_EQ(Markers(E), 1) << CharToUTF8Lenient(FirstErr(E)->getReason());
  EXPECT_EQ(FirstErr(E)->getSeverity(), errOk) << CharToUTF8Lenient(FirstErr(E)->getReason());
  EXPECT_NE(FirstErr(E)->getReason().find(u"is valid."), String::npos) << CharToUTF8Lenient(FirstErr(E)->getReason());

  // An XSLT element that does not exist, on the module's line 2.
  Replace(E, Head + "<xsl:template match='/'><xsl:no-such-instruction/></xsl:template>\n</xsl:stylesheet>\n");
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0 && FirstErr(E)->getSeverity() != errOk; }));
  // The unsaved module text is what the main stylesheet includes; the
  // reason gives the place in the module and what is wrong there.
  const String Reason = FirstErr(E)->getReason();
  EXPECT_NE(Reason.find(u"m.xsl line 2 element no-such-instruction: "), String::npos) << CharToUTF8Lenient(Reason);
  EXPECT_NE(Reason.find(u"unknown"), String::npos) << CharToUTF8Lenient(Reason);
  // The marker sits on that line, not on the module's first.
  EXPECT_EQ(E->getMarkupMarkers()->getMarkersByIndex(1)->getMPMin()->getL(), 2);

  Replace(E, Valid);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) == 1 && FirstErr(E)->getSeverity() == errOk; }));
  ClearXSLTScenarioCache();
}

// A Replace All and a Save As start a run as a typed key does: the invalid
// value the replace made is marked without another key, and the verdict
// after Save As names the new file.
// After a run over an open document the copy of its text it read is not
// kept beside the editor's own text: the next read makes a new one (its
// parsed tree tells). The copy's block is kept as the spare that the copy of
// the next run fills, unless the document is large: its block goes back.
TEST_F(BackgroundValidation, ARunLeavesNoCopyOfTheDocumentBehind) {
  struct TyCase {
    const char* Name;
    int Lines;
    bool Spare;
  } Cases[] = {
      {"medium.xml", 100000, true},   // 2.9 MB
      {"large.xml", 1200000, false},  // 34.8 MB
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    ReleaseSpareSnapshotBlock();
    std::string Text = "<r>\r\n";
    for (int I = 0; I < C.Lines; ++I) Text += "<l>00000000000000000000</l>\r\n";
    Ref<TxEditor> E = Open(C.Name, Text + "</r>\r\n", false);
    // The worker asks for the validation options, made on the main thread,
    // which waits for the worker here.
    (void)XMLValidationOptionsInstance();
    Ref<IyXOMInputTree> Before;
    ASSERT_TRUE(Files->OpenXOMInputTree(E->getURL(), Before));
    RunOnWorker(E);
    EXPECT_EQ(FirstErr(E)->getSeverity(), errOk);
    if (C.Spare) EXPECT_GE(SpareSnapshotBlockSize(), Int64(Text.size()));
    else EXPECT_EQ(SpareSnapshotBlockSize(), 0);
    Ref<IyXOMInputTree> After;
    ASSERT_TRUE(Files->OpenXOMInputTree(E->getURL(), After));
    EXPECT_NE(After, Before);
  }
  ReleaseSpareSnapshotBlock();
}

// An open JSON document's check reads the editor's text, every block of it
// (it is read block by block): an error past the first blocks is marked on
// its line, and the unsaved edit that mends it is valid.
TEST_F(BackgroundValidation, AnOpenJSONDocumentsErrorPastItsFirstBlocksIsMarkedOnItsLine) {
  std::string Text = "[\r\n";
  for (int I = 0; I < 25000; ++I) Text += "1,\r\n";
  Ref<TxEditor> E = Open("large.json", Text + "1 2]\r\n", false);
  ASSERT_EQ(E->getMarkupDocument()->getFiletype()->getID(), idJSON);
  (void)XMLValidationOptionsInstance();
  RunOnWorker(E);
  ASSERT_EQ(Markers(E), 1);
  EXPECT_EQ(FirstErr(E)->getSeverity(), errError);
  EXPECT_EQ(E->getMarkupMarkers()->getMarkersByIndex(1)->getMPMin()->getL(), 25002);
  Replace(E, Text + "1]\r\n");
  RunOnWorker(E);
  ASSERT_EQ(Markers(E), 1);
  EXPECT_EQ(FirstErr(E)->getSeverity(), errOk) << CharToUTF8Lenient(FirstErr(E)->getReason());
}

TEST_F(BackgroundValidation, AReplaceAllAndASaveAsStartARun) {
  Ref<TxEditor> E = Open("old.xml", BoundPrefix + "<r n='12'/>\r\n");
  SyncManager30Instance()->StartSynchronization(E.get(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) == 1 && FirstErr(E)->getSeverity() == errOk; }));
  TxEditorReplaceReport Report;
  ASSERT_TRUE(E->ReplaceAll(u"'12'", u"'ab'", soForward, Report));
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) > 0 && FirstErr(E)->getSeverity() == errError; }))
      << "the replaced text was not validated";

  E->ReplaceAll(u"'ab'", u"'34'", soForward, Report);
  ASSERT_TRUE(ServeUntil([&] { return Markers(E) == 1 && FirstErr(E)->getSeverity() == errOk; }));
  String Error;
  ASSERT_TRUE(E->SaveAs(New<CyURL>(UTF8ToCharStrict("file://" + (Dir / "new.xml").string())), false, UTF8Encoding(),
                        u"\r\n", Error))
      << CharToUTF8Lenient(Error);
  SyncManager30Instance()->SaveAsEditor(E->getMarkupDocument()->getFiletype());
  ASSERT_TRUE(ServeUntil([&] {
    return Markers(E) == 1 && FirstErr(E)->getReason().find(u"\"new.xml\" is valid.") != String::npos;
  })) << "the verdict still names the old file";
}

}  // namespace
