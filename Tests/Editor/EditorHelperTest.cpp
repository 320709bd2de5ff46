// The settings-change component of the main window.
#include <gtest/gtest.h>

#include "Editor/EditorHelper_xT.h"
#include "System/Exceptions_y.h"

namespace {

// Suspensions nest: after two Begin calls the change is held back, the first End leaves the count
// at 1 and the second raises it to 2.
TEST(EditorHelper, FiresOnBindingAndOnceAfterTheLastEndOfASuspension) {
  TyModelA Settings;
  Settings.setXPath(u".");
  TxEditorHelper Helper;
  Integer Fired = 0;
  TxEditorHelper* Sender = nullptr;
  Helper.setOnChanged([&](TxEditorHelper* S) {
    ++Fired;
    Sender = S;
  });
  Helper.setModel(&Settings);
  // Binding a model counts as a change.
  EXPECT_EQ(Fired, 1);
  EXPECT_EQ(Sender, &Helper);
  Helper.BeginNoSynchronize();
  Helper.BeginNoSynchronize();
  Settings.getAsMV()->DataChangeEvent();
  Helper.EndNoSynchronize();
  EXPECT_EQ(Fired, 1);
  Helper.EndNoSynchronize();
  EXPECT_EQ(Fired, 2);
  Settings.getAsMV()->DataChangeEvent();
  EXPECT_EQ(Fired, 3);
  // A null handler is allowed and simply ends the notifications.
  Helper.setOnChanged(nullptr);
  Settings.getAsMV()->DataChangeEvent();
  EXPECT_EQ(Fired, 3);
}

}  // namespace
