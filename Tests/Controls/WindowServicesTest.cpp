// Window services: the no-flicker and no-redraw brackets, keyboard cues,
// the timer object, window texts and message windows.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Controls/NoFlicker_y.h"
#include "Controls/WinControlW_y.h"
#include "Controls/WindowHandle_y.h"
#include "Controls/WindowServices_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "System/Exceptions_y.h"

namespace {

class TyRedrawLog : public TWinControlW {
 public:
  using TWinControlW::TWinControlW;
  std::vector<WPARAM> Redraws;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_SETREDRAW) Redraws.push_back(M.WParam);
    TWinControlW::WndProc(M);
  }
};

TEST(NoFlicker, NestedNoRedrawSendsEachSwitchOnce) {
  TForm Form(nullptr);
  auto* C = new TyRedrawLog(&Form);
  C->SetParent(&Form);
  Form.HandleNeeded();
  BeginNoRedraw(C);
  BeginNoRedraw(C);
  EndNoRedraw(C);
  EXPECT_EQ(C->Redraws, (std::vector<WPARAM>{0}));
  EndNoRedraw(C);
  EXPECT_EQ(C->Redraws, (std::vector<WPARAM>{0, 1}));
  TRect Pending;
  EXPECT_TRUE(GetUpdateRect(C->Handle(), &Pending)) << "the outer end redraws";

  TyRedrawLog Loose(nullptr);
  BeginNoRedraw(&Loose);
  EXPECT_EQ(NoRedrawDepth(&Loose), 1) << "counted without a window";
  EndNoRedraw(&Loose);
  EXPECT_TRUE(Loose.Redraws.empty());
}

TEST(NoFlicker, EndWithoutBeginFailsItsCheck) {
  TyRedrawLog C(nullptr);
  TCanvas Canvas;
  const struct {
    std::function<void()> End;
    const char* Text;
  } Cases[] = {
      {[&] { EndNoRedraw(&C); }, "Assertion failure (Source\\Windows\\NoFlicker_y, line 381)"},
      {[&] { __WinControl__::EndNoFlicker(&C); }, "Assertion failure (Source\\Windows\\NoFlicker_y, line 177)"},
      {[&] { __Canvas__::EndNoFlicker(Canvas); }, "Assertion failure (Source\\Windows\\NoFlicker_y, line 140)"},
  };
  for (const auto& K : Cases) {
    try {
      K.End();
      ADD_FAILURE() << K.Text;
    } catch (const EAssertionFailed& E) {
      EXPECT_STREQ(E.what(), K.Text);
    }
  }
}

TEST(NoFlicker, ShowWindowSwitchNestsWithOneDepth) {
  TForm Form(nullptr);
  __ShowWindow__::BeginNoFlicker();
  __ShowWindow__::BeginNoFlicker();
  __ShowWindow__::EndNoFlicker();
  ShowWindowNoFlicker(&Form, true);
  EXPECT_FALSE(Form.Visible()) << "still switched after one end";
  __ShowWindow__::EndNoFlicker();
  ShowWindowNoFlicker(&Form, true);
  EXPECT_TRUE(Form.Visible());
}

TEST(NoFlicker, ControlBrushTurnsClearAndBack) {
  TForm Form(nullptr);
  auto* C = new TWinControlW(&Form);
  C->SetParent(&Form);
  C->Brush().setColor(0x123456);
  __WinControl__::BeginNoFlicker(C);
  __WinControl__::BeginNoFlicker(C);
  EXPECT_EQ(C->Brush().getStyle(), TBrushStyle::bsClear);
  __WinControl__::EndNoFlicker(C);
  EXPECT_EQ(C->Brush().getStyle(), TBrushStyle::bsClear);
  __WinControl__::EndNoFlicker(C);
  EXPECT_EQ(C->Brush().getStyle(), TBrushStyle::bsSolid);
  EXPECT_EQ(C->Brush().getColor(), 0x123456u);
}

TEST(UIState, HideAndShowAnswerTheStates) {
  TForm Form(nullptr);
  auto* C = new TWinControlW(&Form);
  C->SetParent(&Form);
  Form.HandleNeeded();
  const TUIStates Both = UIStates({uiShowAccel, uiShowFocusRect});
  CyUIState::Hide(C->Handle(), Both);
  EXPECT_EQ(CyUIState::GetUIStates(C->Handle()), 0);
  CyUIState::Show(C->Handle(), Both);
  EXPECT_EQ(CyUIState::GetUIStates(C->Handle()), Both);
  CyUIState::Hide(C->Handle(), UIStates({uiShowAccel}));
  EXPECT_EQ(CyUIState::GetUIStates(Form.Handle()), UIStates({uiShowFocusRect})) << "the whole window tree";
}

TEST(Timer, FiresWhileEnabledWithAnInterval) {
  UseVirtualClock(true);
  Integer Fired = 0;
  {
    Ref<IyTimer> T = New<CyTimer>();
    T->setOnTimeOut([&](IyTimer*) { ++Fired; });
    AdvanceVirtualClock(2500);
    EXPECT_EQ(Fired, 2) << "a new timer runs at once, every 1000 ms";
    T->setInterval(0);
    AdvanceVirtualClock(5000);
    EXPECT_EQ(Fired, 2);
    T->setEnabled(true);
    AdvanceVirtualClock(5000);
    EXPECT_EQ(Fired, 2) << "enabled with interval 0 does not start";
    T->setInterval(100);
    AdvanceVirtualClock(60);
    T->setEnabled(true);  // restarts the period
    AdvanceVirtualClock(60);
    EXPECT_EQ(Fired, 2);
    AdvanceVirtualClock(40);
    EXPECT_EQ(Fired, 3);
  }
  AdvanceVirtualClock(1000);
  EXPECT_EQ(Fired, 3) << "gone with the object";
  UseVirtualClock(false);
}

TEST(WindowText, TakeAndRestoreLeaveEmptyTextsAlone) {
  struct TyCounting : TWinControlW {
    using TWinControlW::TWinControlW;
    Integer Sets = 0;
    void WndProc(TMessage& M) override {
      if (M.Msg == WM_SETTEXT) ++Sets;
      TWinControlW::WndProc(M);
    }
  };
  TForm Form(nullptr);
  auto* C = new TyCounting(&Form);
  C->SetParent(&Form);
  Form.HandleNeeded();
  String Text = u"stale";
  TakeWindowText(C, Text);
  EXPECT_EQ(Text, u"");
  RestoreWindowText(C, Text);
  EXPECT_EQ(C->Sets, 0);
  C->SetText(u"\u05D0 text");
  TakeWindowText(C, Text);
  EXPECT_EQ(Text, u"\u05D0 text");
  EXPECT_EQ(C->Text(), u"");
  RestoreWindowText(C, Text);
  EXPECT_EQ(C->Text(), u"\u05D0 text");
}

TEST(MessageWindow, MethodGetsMessagesOnlyOnTheMainThread) {
  std::vector<UINT> Got;
  HWND W = AllocateMessageWindow([&](TMessage& M) {
    Got.push_back(M.Msg);
    M.Result = 5;
  });
  EXPECT_EQ(SendMessageW(W, WM_USER, 0, 0), 5);
  std::string Error;
  std::thread([&] {
    try {
      AllocateMessageWindow([](TMessage&) {});
    } catch (const EAssertionFailed& E) {
      Error = E.what();
    }
  }).join();
  EXPECT_EQ(Error, "Assertion failure (Source\\Windows\\WindowHandle_y, line 25)");
  DeallocateMessageWindow(W);
  EXPECT_EQ(Got, (std::vector<UINT>{WM_USER, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(W));
}

}  // namespace
