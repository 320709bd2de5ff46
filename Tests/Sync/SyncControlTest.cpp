/*
 * Pins down how the empty synchronisation control stands in for a real one: queries get neutral
 * answers, handlers are kept without being fired, and two operations end the process instead of
 * returning. A last test checks the holder that carries either input data or an error, built from
 * an error text.
 */
#include <gtest/gtest.h>

#include "Support/RecordingUIHost.h"
#include "Sync/SyncControl_y.h"
#include "System/Terminator_y.h"
#include "XML/XMLNode_xT.h"
#include "XMLViews/ViewPages_y.h"

namespace {

// The empty control answers as a missing component: never active, focused,
// synchronising or in panic, no data, stamp -1, and nothing to select.
TEST(SyncControlNIL, AnswersAsAMissingComponent) {
  Ref<IySyncControl> Control = New<CySyncControlNIL>();
  // Setting the flag first shows that the setter is ignored, not merely that the default is false.
  Control->setIsSynchronizing(true);
  EXPECT_FALSE(Control->getIsSynchronizing());
  EXPECT_FALSE(Control->getActive());
  EXPECT_FALSE(Control->getData());
  EXPECT_FALSE(Control->getFocused());
  EXPECT_FALSE(Control->getPanic());
  EXPECT_FALSE(Control->getSupportsXMLMoodyLocationNoText());
  EXPECT_FALSE(Control->getSupportsXMLMoodyPint());
  EXPECT_EQ(-1, Control->getSyncID());
  // Opening a node must leave the stamp at -1, so the control never appears to hold a document
  // state.
  Control->OpenByXMLNode(true, 42, nullptr);
  EXPECT_EQ(-1, Control->getSyncID());
  const TyXMLElementNavigatorElementType Element = Control->getXMLElement();
  EXPECT_EQ(-1, Element.LineHead);
  EXPECT_EQ(-1, Element.LineposHead);
  // Root starts out non-null because getXMLNode takes it by reference and must clear it; a null
  // start would prove nothing.
  Ref<IxXMLNode> Root = New<TxXMLNode>(u"root", u"", 0);
  EXPECT_FALSE(Control->getXMLNode(Root));
  EXPECT_FALSE(Root);
  EXPECT_FALSE(Control->getFiletype());
  EXPECT_FALSE(Control->getXMLInputDataOrError());
  EXPECT_FALSE(Control->getXMLAddressWithText());
  EXPECT_EQ(u"", Control->getXPath2());
  EXPECT_EQ(u"", Control->getXPath(u"p"));
}

// It stores its handlers and gives them back, but never fires them.
TEST(SyncControlNIL, StoresHandlersOnly) {
  Ref<IySyncControl> Control = New<CySyncControlNIL>();
  Integer Calls = 0;
  Control->setOnSelectionChanged([&](IySyncControl*) { ++Calls; });
  Control->setOnTextChanged([&](IySyncControl*) { ++Calls; });
  ASSERT_TRUE(Control->getOnSelectionChanged());
  ASSERT_TRUE(Control->getOnTextChanged());
  EXPECT_FALSE(Control->getOnFiletypeChanged());
  // The handler is called by hand through the getter. A count of exactly 1 afterwards shows that
  // the stored handler is the one that was set, and that neither setter fired anything.
  Control->getOnSelectionChanged()(Control.get());
  EXPECT_EQ(1, Calls);
  // Null is accepted and removes the handler.
  Control->setOnSelectionChanged(nullptr);
  EXPECT_FALSE(Control->getOnSelectionChanged());
}

TEST(SyncControlNIL, OperationsNeverAskedEndTheProcess) {
  // The statement runs in a child process, so the exit does not end the test run. The host is
  // created inside it and exists before the failing call is made.
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        New<CySyncControlNIL>()->SelectCurrentElement();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
  EXPECT_EXIT(
      {
        RecordingUIHost Host;
        New<CySyncControlNIL>()->getJSONRoute();
      },
      ::testing::ExitedWithCode(TerminatorExitCode), "");
}

// With an error text given, the data side must be null, so a caller can tell the two cases apart
// by testing the data.
TEST(XMLInputDataOrError, HoldsExactlyOne) {
  Ref<IyXMLInputDataOrError> Error = New<CyXMLInputDataOrError>(StringView(u"Cannot read"));
  EXPECT_EQ(u"Cannot read", Error->getError());
  EXPECT_FALSE(Error->getXMLInputData());
}

}  // namespace
