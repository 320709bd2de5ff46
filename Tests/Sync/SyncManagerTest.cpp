// The view synchronisation manager over a real editor: showing a page starts
// a sync thread with the editor's control (without registered view windows
// every view getter answers the empty control), hiding it stops the thread,
// and a restart resumes only what was running. With view windows
// registered, showing a page registers and selects it in every stack, the
// getters answer the front page's control while its view is visible, the
// thread fills it, and closing the page removes it.
#include <gtest/gtest.h>

#include "../Completion/CompletionSupport.h"
#include "Controls/Form_y.h"
#include "Drawing/ThemePalette_y.h"
#include "RecordingSyncControl.h"
#include "Sync/SyncManager30_y.h"
#include "Sync/SyncManager_y.h"
#include "SyncTestClock.h"
#include "System/Exceptions_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLViews/ViewPages_y.h"

namespace {

struct TySyncManagerFixture {
  // The editors outlive the synchronisation that the destructor stops.
  Ref<TxEditor> Editor = MakeCompletionEditor(u"<a><b/></a>");
  Ref<TxEditor> Other = MakeCompletionEditor(u"<c/>");
  std::shared_ptr<TySyncTestClock> Clock = std::make_shared<TySyncTestClock>();
  Ref<CySyncManager> Manager = New<CySyncManager>();
  TySyncManagerActiveDocument Active;
  TySyncManagerFixture() {
    Manager->setSyncThreadClock(Clock);
    Manager->setSyncThreadProcessor(New<CySyncThreadXMLProcessor>(
        New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }));
    Manager->setActiveDocumentLookup([this] { return Active; });
  }
  ~TySyncManagerFixture() {
    bool Running = false;
    Manager->StopSynchronizing(Running);
  }
};

TEST(SyncManager, ShowingAndHidingAPageStartsAndStopsTheSyncThread) {
  TySyncManagerFixture F;
  // No active document: the empty control, and no thread for an empty page.
  EXPECT_EQ(F.Manager->getActiveEditor()->getSyncID(), -1);
  F.Manager->ShowEditor(u"");
  EXPECT_FALSE(F.Manager->getSyncThread());

  F.Active = {F.Editor.get(), nullptr, u"{6F1E0A4B-9C1D-4E25-8B3A-0D7C5E2F1A93}"};
  EXPECT_EQ(F.Manager->getActivePageGUID(), F.Active.PageGUID);
  EXPECT_EQ(F.Manager->getActiveEditor()->getSyncID(), F.Editor->getMarkupDocument()->getUniqueCurrentID());
  for (const Ref<IySyncControl>& View :
       {F.Manager->getActiveXMLElementInspector(), F.Manager->getActiveXMLElementNavigator(),
        F.Manager->getActiveXMLEntitiesInspector(), F.Manager->getActiveXMLModelInspector(),
        F.Manager->getActiveXMLOutline(), F.Manager->getActiveXPathEvaluator()})
    EXPECT_TRUE(Query<CySyncControlNIL>(View));

  F.Manager->ShowEditor(F.Active.PageGUID);
  ASSERT_TRUE(F.Manager->getSyncThread());
  // Its first pass runs at once; then it waits for the editor.
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Manager->getSyncThread()->getPassCount(), 1);
  // A caret move in the editor reaches the thread through its control.
  MoveCompletionCaret(F.Editor, 4, 1);
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), std::chrono::milliseconds(50));

  F.Manager->HideEditor(F.Active.PageGUID);
  EXPECT_FALSE(F.Manager->getSyncThread());
  // Stopping again finds nothing running; a restart with that answer keeps
  // synchronisation off.
  bool Running = true;
  F.Manager->StopSynchronizing(Running);
  EXPECT_FALSE(Running);
  F.Manager->StartSynchronizing(Running);
  EXPECT_FALSE(F.Manager->getSyncThread());
}

TEST(SyncManager, ARestartResumesWhatWasRunning) {
  TySyncManagerFixture F;
  F.Active = {F.Editor.get(), nullptr, u"{0B6A9D2E-3F41-4C87-A5E0-7D19C2B84F36}"};
  F.Manager->ShowEditor(F.Active.PageGUID);
  F.Clock->ServeUntilAsleep(false);
  bool Running = false;
  F.Manager->StopSynchronizing(Running);
  EXPECT_TRUE(Running);
  EXPECT_FALSE(F.Manager->getSyncThread());
  F.Manager->StartSynchronizing(Running);
  ASSERT_TRUE(F.Manager->getSyncThread());
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Manager->getSyncThread()->getPassCount(), 1);
  // Showing another page replaces the thread: the other editor's caret
  // moves reach it.
  F.Active = {F.Other.get(), nullptr, u"{C3D58E1F-7A20-4B96-8E4D-51F0A6B2C7E8}"};
  F.Manager->ShowEditor(F.Active.PageGUID);
  ASSERT_TRUE(F.Manager->getSyncThread());
  F.Clock->ServeUntilAsleep(false);
  MoveCompletionCaret(F.Other, 2, 1);
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), std::chrono::milliseconds(50));
}

// A processor whose collecting step (on the main thread, inside the
// thread's pass) runs a hook once.
class TyHookedCollectProcessor final : public TyForwardingSyncProcessor {
 public:
  using TyForwardingSyncProcessor::TyForwardingSyncProcessor;
  std::function<void()> Hook;
  void CollectData_SYNCHRONIZED(const Ref<IySyncControl>& E, const Ref<IySyncControl>& X, bool D, bool N,
                                bool P) override {
    if (const std::function<void()> H = std::exchange(Hook, nullptr)) H();
    TyForwardingSyncProcessor::CollectData_SYNCHRONIZED(E, X, D, N, P);
  }
};

// The program stops synchronising while the pass's collecting step waits
// for the main thread, whose view would stop and restart synchronising from
// inside the step (a tool window realigned by the new content): the stop
// serves nothing while it ends the thread, so the step is given up, not run
// inside the stop; the restart leaves one thread running, and the stopped
// one ends.
TEST(SyncManager, AStopFromInsideThePassEndsNeitherInADeadlockNorWithTwoThreads) {
  TySyncManagerFixture F;
  const Ref<TyHookedCollectProcessor> Processor = New<TyHookedCollectProcessor>(New<CySyncThreadXMLProcessor>(
      New<CyMS6XPathProcessor>(), [] { return Ref<IyXOMProcessor>(New<CyMS6XOMProcessor>()); }));
  F.Manager->setSyncThreadProcessor(Processor);
  // The background validation runs beside the thread: its stop serves the
  // main queue before the thread's.
  F.Editor->setTextOptions(F.Editor->getTextOptions() | TextOptionBit(TxTextOption::toXMLErrorBarVisible));
  F.Active = {F.Editor.get(), nullptr, u"{8C41D2E7-5B09-4A63-9F1E-2D7A6C3B8E05}"};
  F.Manager->ShowEditor(F.Active.PageGUID);
  F.Clock->ServeUntilAsleep(false);
  ASSERT_TRUE(F.Manager->getSyncThread());
  ASSERT_TRUE(SyncManager30Instance()->getIsValidating());
  bool Inner = false;
  Processor->Hook = [&] {
    bool Running = false;
    F.Manager->StopSynchronizing(Running);
    Inner = Running;
    F.Manager->StartSynchronizing(true);
  };
  {
    TySyncHangGuard Guard("the stops around a pass");
    // The pass's collecting step waits on the main thread, which stops
    // synchronising.
    F.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdSelectDocument));
    F.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {u"<a><b/><b/></a>"}));
    while (PendingMainThreadRoutines() == 0) {
      F.Clock->Advance(std::chrono::seconds(2));
      std::this_thread::yield();
    }
    bool Running = false;
    F.Manager->StopSynchronizing(Running);
    EXPECT_TRUE(Running);
    // The step, and so its hook, did not run inside the stop.
    EXPECT_TRUE(Processor->Hook) << "the stop served the pass's step";
    EXPECT_FALSE(Inner);
    Processor->Hook = nullptr;
    F.Manager->StartSynchronizing(Running);
    ASSERT_TRUE(F.Manager->getSyncThread());
    F.Clock->ServeUntilAsleep(false);
  }
  EXPECT_FALSE(Inner);
}

// One form holding an outline and an XPath stack, registered as the two
// view windows of those kinds.
struct TyViewWindowsFixture : TySyncManagerFixture {
  TyForm Form{nullptr};
  TyXMLOutlineStack* Outline = new TyXMLOutlineStack(&Form);
  TyXPathEvaluatorStack* XPath = new TyXPathEvaluatorStack(&Form);
  TyViewWindowsFixture() {
    Form.SetBounds(0, 0, 300, 400);
    for (TyViewPageStack* S : {static_cast<TyViewPageStack*>(Outline), static_cast<TyViewPageStack*>(XPath)}) {
      S->SetParent(&Form);
      S->SetBounds(0, 0, 300, 200);
    }
    Form.Show();
    Manager->RegisterViewWindow(svwOutline, &Form, Outline);
    Manager->RegisterViewWindow(svwXPathEvaluator, &Form, XPath);
  }
  ~TyViewWindowsFixture() {
    bool Running = false;
    Manager->StopSynchronizing(Running);
  }
};

TEST(SyncManager, RegisteredViewWindowsGetThePagesAndAnswerTheirControls) {
  TyViewWindowsFixture F;
  F.Active = {F.Editor.get(), nullptr, u"{5E2A7C41-0B9D-4F36-8A15-C7D3E9B04F62}"};
  F.Manager->ShowEditor(F.Active.PageGUID);
  ASSERT_TRUE(F.Outline->Find(F.Active.PageGUID));
  ASSERT_TRUE(F.XPath->Find(F.Active.PageGUID));
  // The outline's page is in front and visible: its control, not the empty one.
  EXPECT_TRUE(Query<CyXMLOutlineSyncControl>(F.Manager->getActiveXMLOutline()));
  EXPECT_TRUE(Query<CyXPathEvaluatorSyncControl>(F.Manager->getActiveXPathEvaluator()));
  // Unregistered kinds still answer the empty control.
  EXPECT_TRUE(Query<CySyncControlNIL>(F.Manager->getActiveXMLModelInspector()));
  // The thread's first pass fills the outline with the editor's state; the
  // thread gives the memory of the tree's build back, then idles.
  EXPECT_EQ(F.Clock->ServeUntilAsleep(true), TySyncThread::GiveBackDelay);
  F.Clock->Advance(TySyncThread::GiveBackDelay);
  F.Clock->ServeUntilAsleep(false);
  EXPECT_EQ(F.Outline->getCurrentXMLOutlineWrapper()->getUniqueCurrentID(),
            F.Editor->getMarkupDocument()->getUniqueCurrentID());
  EXPECT_EQ(F.Outline->Color(), SystemColor(COLOR_WINDOW));

  // A second document gets its own page in front; the first one stays.
  F.Active = {F.Other.get(), nullptr, u"{A8C31F60-2D4B-4E97-B5A2-0F6E9D1C3B74}"};
  F.Manager->ShowEditor(F.Active.PageGUID);
  EXPECT_EQ(F.Outline->getCount(), 2);
  EXPECT_EQ(F.Outline->getCurrentPage()->getGUID(), F.Active.PageGUID);

  // Stopping colours the stacks as the bar; closing a page removes it.
  bool Running = false;
  F.Manager->StopSynchronizing(Running);
  EXPECT_EQ(F.Outline->Color(), ThemePalette()[28]);
  F.Manager->CloseEditor(u"{5E2A7C41-0B9D-4F36-8A15-C7D3E9B04F62}");
  EXPECT_EQ(F.Outline->getCount(), 1);
  EXPECT_EQ(F.XPath->getCount(), 1);
  EXPECT_TRUE(F.Outline->Visible());

  // A hidden stack answers the empty control; the empty page hides them all.
  F.Outline->SetVisible(false);
  EXPECT_TRUE(Query<CySyncControlNIL>(F.Manager->getActiveXMLOutline()));
  F.Manager->ShowEditor(u"");
  EXPECT_FALSE(F.XPath->Visible());
}

TEST(SyncManager, ViewWindowSlotsCheckTheStackAndIgnoreStaleUnregistering) {
  TyViewWindowsFixture F;
  // An outline stack is no XPath evaluator stack.
  EXPECT_THROW(F.Manager->RegisterViewWindow(svwXPathEvaluator, &F.Form, F.Outline), EAssertionFailed);
  EXPECT_EQ(F.Manager->getViewWindow(svwXPathEvaluator).Stack, F.XPath);
  // A window that is no longer the registered one leaves the slot alone.
  TyForm Other{nullptr};
  F.Manager->UnregisterViewWindow(svwOutline, &Other);
  EXPECT_EQ(F.Manager->getViewWindow(svwOutline).Stack, F.Outline);
  F.Manager->UnregisterViewWindow(svwOutline, &F.Form);
  EXPECT_FALSE(F.Manager->getViewWindow(svwOutline).Stack);
  // Unregistered, it gets no pages.
  F.Active = {F.Editor.get(), nullptr, u"{3B7D0E92-6A1C-4F58-9E24-B1C8A5D0F7E3}"};
  F.Manager->ShowEditor(F.Active.PageGUID);
  EXPECT_EQ(F.Outline->getCount(), 0);
  EXPECT_EQ(F.XPath->getCount(), 1);
}

}  // namespace
