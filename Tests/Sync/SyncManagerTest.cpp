// The view synchronisation manager over a real editor: showing a page starts
// a sync thread with the editor's control (the views' tool windows do not
// exist, so every view getter answers the empty control), hiding it stops
// the thread, and a restart resumes only what was running.
#include <gtest/gtest.h>

#include "../Completion/CompletionSupport.h"
#include "Sync/SyncManager_y.h"
#include "SyncTestClock.h"
#include "XMLProcessor/MS6Processors_y.h"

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

}  // namespace
