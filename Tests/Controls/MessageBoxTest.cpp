// Message boxes on the task-dialog host: buttons and answers through the
// answerer hook, boxes from a worker thread, real boxes on the offscreen
// platform closed by posted clicks, links, and the GUI's user-interface host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <thread>

#include "Controls/MessageBoxes_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Support/RecordingUIHost.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/WorkerPool_y.h"

namespace {

// Records each request and answers with a scripted identifier.
struct TyAnswerer {
  std::vector<TyTaskDialogConfig> Requests;
  std::vector<bool> RanOnMainThread;
  Integer Answer = IDOK;
  TyAnswerer() {
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Requests.push_back(C);
      RanOnMainThread.push_back(IsProcessMainThread());
      return Answer;
    });
  }
  ~TyAnswerer() { SetTaskDialogAnswerer(nullptr); }
  std::vector<std::pair<Integer, String>> Buttons() const {
    std::vector<std::pair<Integer, String>> Out;
    for (const auto& B : Requests.back().Buttons) Out.emplace_back(B.ID, B.Caption);
    return Out;
  }
};

// Clicks the button of the open dialog with the identifier, once the
// dialog is open (the routine posts itself again until then).
// The click comes from a timer, so it fires inside the box's own loop: a
// posted event could run while the box is still being shown, before that
// loop starts, and the box would then wait for ever.
void PostClick(Integer ID) {
  PostToMainThread([ID] {
    QTimer::singleShot(5, [ID] {
      QWidget* Dialog = QApplication::activeModalWidget();
      if (!Dialog || !Dialog->isVisible()) return PostClick(ID);
      for (QPushButton* B : Dialog->findChildren<QPushButton*>())
        if (B->property("taskDialogID").toInt() == ID) return B->click();
      ADD_FAILURE() << "no button " << ID;
    });
  });
}

}  // namespace

TEST(MessageBoxes, ButtonsAndAnswers) {
  TyAnswerer A;
  const struct {
    const char* Name;
    TaskMessageBoxKind Kind;
    TaskMessageBoxButtons Buttons;
    Integer Pressed;
    Integer Result;
    std::vector<std::pair<Integer, String>> Shown;
    TyTaskDialogIcon Icon;
  } Cases[] = {
      {"error OK shows Close", tmbError, tmbOK, IDCLOSE, 1, {{IDCLOSE, u"Close"}}, tdiError},
      {"error Escape", tmbError, tmbOK, IDCANCEL, 1, {{IDCLOSE, u"Close"}}, tdiError},
      {"question Escape",
       tmbQuestion,
       tmbYes | tmbNo | tmbCancel,
       IDCANCEL,
       2,
       {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}},
       tdiNone},
      {"question No", tmbQuestion, tmbYes | tmbNo, IDNO, 7, {{IDYES, u"&Yes"}, {IDNO, u"&No"}}, tdiNone},
      {"only Yes, Escape", tmbQuestion, tmbYes, IDCANCEL, 1, {{IDYES, u"&Yes"}}, tdiNone},
      {"warning OK, Cancel",
       tmbWarning,
       tmbOK | tmbCancel,
       IDCANCEL,
       2,
       {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}},
       tdiWarning},
      {"other bits ignored", tmbInformation, 0x40 | tmbOK, IDOK, 1, {{IDOK, u"OK"}}, tdiNone},
      {"not shown", tmbInformation, tmbOK, 0, 0, {{IDOK, u"OK"}}, tdiNone},
      {"strange answer", tmbInformation, tmbOK, 99, 0, {{IDOK, u"OK"}}, tdiNone},
  };
  for (const auto& C : Cases) {
    A.Answer = C.Pressed;
    EXPECT_EQ(MessageBoxButtons(u"Text", C.Kind, C.Buttons), C.Result) << C.Name;
    EXPECT_EQ(A.Buttons(), C.Shown) << C.Name;
    EXPECT_EQ(A.Requests.back().MainIcon, C.Icon) << C.Name;
    EXPECT_EQ(A.Requests.back().WindowTitle, u" Tavrix") << C.Name;
    EXPECT_TRUE(A.Requests.back().FromMainThread);
  }
  MessageBoxFormatOK(u"%d files", {3}, tmbInformation);
  EXPECT_EQ(A.Requests.back().Content, u"3 files");
}

TEST(MessageBoxes, TextFollowsTheThemesTextColour) {
  TyAnswerer A;
  for (const bool Dark : {false, true}) {
    SetThemeDarkMode(Dark);
    MessageBoxOK(u"x", tmbInformation);
    EXPECT_EQ(A.Requests.back().TextColor, ThemePalette()[10]);
    EXPECT_EQ(A.Requests.back().FaceColor, ThemePalette()[0]);
  }
  SetThemeDarkMode(false);
  EXPECT_NE(ThemePaletteLight()[10], ThemePaletteDark()[10]);
}

// A worker's box is answered on the main thread while the main thread
// serves the dispatcher, waiting for the worker.
TEST(MessageBoxes, WorkerBoxesGoThroughTheMainThread) {
  TyAnswerer A;
  A.Answer = IDNO;
  std::atomic<Integer> Result{-1};
  std::thread Worker([&] {
    Result = MessageBoxButtons(u"from a worker", tmbQuestion, tmbYes | tmbNo);
    WakeEventLoop();
  });
  RunLoopUntil([&] { return Result.load() != -1; });
  Worker.join();
  EXPECT_EQ(Result.load(), 7);
  ASSERT_EQ(A.Requests.size(), 1u);
  EXPECT_FALSE(A.Requests[0].FromMainThread);
  EXPECT_EQ(A.Requests[0].Owner, nullptr) << "a worker's box has no owner";
  EXPECT_TRUE(A.RanOnMainThread[0]);
}

TEST(MessageBoxes, RealBoxClosedByAPostedClick) {
  PostClick(IDNO);
  EXPECT_EQ(MessageBoxButtons(u"Really?", tmbQuestion, tmbYes | tmbNo | tmbCancel), 7);
}

TEST(MessageBoxes, RealWorkerBoxWhileTheMainThreadWaits) {
  std::atomic<Integer> Result{-1};
  PostClick(IDCLOSE);
  std::thread Worker([&] {
    Result = MessageBoxButtons(u"failed", tmbError, tmbOK);
    WakeEventLoop();
  });
  RunLoopUntil([&] { return Result.load() != -1; });
  Worker.join();
  EXPECT_EQ(Result.load(), 1);
}

// The program's own link opens through the host and keeps the box open;
// markup of anyone else's (a file or server name in the text) is shown as
// written, as plain text.
TEST(MessageBoxes, OnlyTheProgramsOwnLinksAreLinks) {
  RecordingUIHost Host;
  PostToMainThread([] {
    QWidget* Dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(Dialog);
    auto* Content = Dialog->findChild<QLabel*>("content");
    ASSERT_TRUE(Content);
    EXPECT_EQ(Content->textFormat(), Qt::RichText);
    EXPECT_NE(Content->text().indexOf("&lt;b&gt;"), -1) << "the rest stays escaped";
    emit Content->linkActivated("mailto:support@tavrix.org");
    EXPECT_EQ(QApplication::activeModalWidget(), Dialog) << "still open";
  });
  PostClick(IDOK);
  MessageBoxOK(u"<b>x</b>\r\nPlease contact support: <a href=\"mailto:support@tavrix.org\">support@tavrix.org</a>",
               tmbInformation);
  EXPECT_EQ(Host.URLs, (std::vector<String>{u"mailto:support@tavrix.org"}));

  const String Foreign = u"Cannot open \"<a href=\"https://example.org/\"><h1>x.xml\".";
  PostToMainThread([Foreign] {
    QWidget* Dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(Dialog);
    auto* Content = Dialog->findChild<QLabel*>("content");
    ASSERT_TRUE(Content);
    EXPECT_EQ(Content->textFormat(), Qt::PlainText);
    EXPECT_EQ(Content->text(), QString::fromUtf16(Foreign.data(), qsizetype(Foreign.size())));
  });
  PostClick(IDOK);
  MessageBoxOK(Foreign, tmbInformation);
}

TEST(MessageBoxes, GuiUserInterfaceHost) {
  RegisterGuiUserInterfaceHost();
  TyAnswerer A;
  A.Answer = IDYES;
  EXPECT_EQ(UserInterfaceHost().MessageBoxQuestion(u"Save?", TyMessageBoxKind::Confirmation,
                                                   MessageButtonYes | MessageButtonNo, MessageResultNo),
            MessageResultYes);
  EXPECT_EQ(A.Requests.back().WindowTitle, u" Tavrix");
  // The dialog's own identifiers from 1000 on, the caller's answered back:
  // a button with the identifier 0 is told from a dialog not shown.
  A.Answer = 1001;
  EXPECT_EQ(UserInterfaceHost().ErrorBox(u" Tavrix", u"It failed", u"Details", {{11, u"Retry"}, {12, u"Quit"}}), 12);
  EXPECT_EQ(A.Requests.back().MainInstruction, u"It failed");
  A.Answer = 1000;
  EXPECT_EQ(UserInterfaceHost().ErrorBox(u" Tavrix", u"", u"", {{0, u"Send"}, {1, u"Close"}, {2, u"Exit"}}), 0);
  A.Answer = IDCANCEL;
  EXPECT_EQ(UserInterfaceHost().ErrorBox(u" Tavrix", u"", u"", {{11, u"Retry"}, {12, u"Quit"}}), 11)
      << "Escape: the first button";
  A.Answer = 0;
  EXPECT_THROW(UserInterfaceHost().ErrorBox(u" Tavrix", u"", u"", {{11, u"Retry"}}), QuillException);
  EXPECT_FALSE(UserInterfaceHost().OpenURL(u"javascript:alert(1)")) << "only web, mail and file addresses";
  EXPECT_TRUE(UserInterfaceHost().IsMainThread());
  UnregisterGuiUserInterfaceHost();
}

// The main thread waiting for parallel workers serves their boxes.
TEST(MessageBoxes, WorkersBoxWhileTheMainThreadWaitsInAParallelRun) {
  TyAnswerer A;
  A.Answer = IDYES;
  std::atomic<Integer> Yes{0};
  RunParallel(4, [&](Int64 I) {
    if (I == 0) return;  // one routine asks nothing
    if (MessageBoxButtons(u"from the pool", tmbQuestion, tmbYes | tmbNo) == 6) ++Yes;
  });
  EXPECT_EQ(Yes.load(), 3);
  EXPECT_EQ(A.Requests.size(), 3u);
}
