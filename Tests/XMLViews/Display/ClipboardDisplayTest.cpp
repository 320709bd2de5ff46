// The clipboard between two programs on a real X server: a text the system
// copies is pasted by a second program, and the reverse (the second program
// is this binary started with --clipboard-helper).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ClipboardHelper.h"
#include "Controls/Clipboard_y.h"
#include "DisplayServer.h"
#include "Platform/Gui/Clipboard_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "System/Utf_y.h"

namespace {

const String Mixed = u"Tavrix \u00e4\u00df \u65e5\u672c\u8a9e \u0645\u0631\u062d\u0628\u0627 \U0001F600";

}  // namespace

TEST(DisplayClipboard, ACopiedTextIsPastedByAnotherProgram) {
  if (DisplayName().empty()) GTEST_SKIP() << "no X server";
  ClipboardCopyText(Mixed);
  TyHelper Paste({"paste"});
  ASSERT_GT(Paste.Pid, 0);
  ASSERT_TRUE(Paste.ServeUntil([&] { return Paste.Exited(); }));
  EXPECT_EQ(Paste.Output, CharToUTF8Lenient(Mixed));
}

TEST(DisplayClipboard, AnotherProgramsTextIsPasted) {
  if (DisplayName().empty()) GTEST_SKIP() << "no X server";
  TyHelper Copy({"copy", CharToUTF8Lenient(Mixed)});
  ASSERT_GT(Copy.Pid, 0);
  ASSERT_TRUE(Copy.ServeUntil([&] { return Copy.Output.find("ready\n") != std::string::npos; }));
  EXPECT_TRUE(ClipboardCanPasteText());
  EXPECT_EQ(ClipboardPasteText(), Mixed);
  // Taking the clipboard back ends the other program.
  ClipboardCopyText(u"ours again");
  EXPECT_TRUE(Copy.ServeUntil([&] { return Copy.Exited(); }));
  EXPECT_EQ(ClipboardPasteText(), u"ours again");
}

// The owner asked for at the start, answered at the first look: right with
// an owner, right without one, and stale once the clipboard changed before
// the look (another program copied after the probe was answered).
TEST(DisplayClipboard, TheProbedOwnerAnswersOnlyTheLookBeforeAChange) {
  if (DisplayName().empty()) GTEST_SKIP() << "no X server";
  // Serves events for a while: the server's notice of an owner's change
  // reaches the clipboard's watch.
  auto Settle = [] {
    const auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < Until) {
      ProcessGuiEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  {
    TyHelper Copy({"copy", "one"});
    ASSERT_GT(Copy.Pid, 0);
    ASSERT_TRUE(Copy.ServeUntil([&] { return Copy.Output.find("ready\n") != std::string::npos; }));
    Settle();
    ProbeClipboardOwner();
    EXPECT_TRUE(ClipboardCanPasteText()) << "another program owns text";
    EXPECT_EQ(ClipboardPasteText(), u"one");
  }
  // The helper ended with the clipboard: nobody owns it.
  Settle();
  ProbeClipboardOwner();
  EXPECT_FALSE(ClipboardCanPasteText()) << "no owner";

  ProbeClipboardOwner();
  TyHelper Copy({"copy", "two"});
  ASSERT_GT(Copy.Pid, 0);
  ASSERT_TRUE(Copy.ServeUntil([&] { return Copy.Output.find("ready\n") != std::string::npos; }));
  Settle();
  EXPECT_TRUE(ClipboardCanPasteText()) << "copied after the probe";
  EXPECT_EQ(ClipboardPasteText(), u"two");
}
