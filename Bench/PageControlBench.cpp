// The page control on the offscreen platform, 800 x 300, with a scrolling
// tab strip.
//
// - Scroll step: a press and release on the right scroll button, then on
//   the left one, each with its paint (UpdateWindow), with 500 pages beside
//   the same with 20 pages (aim: within 1.2 times).
// - Hot tracking: the pointer moved from the second tab to the third and
//   back, each move with its paint, 500 pages beside 20 (aim: within 1.2).
// - Bulk add: 500 captioned pages added inside one bulk update, then the
//   first paint (the strip and the active page), beside making 500 plain
//   child windows of the same form with the same captions, measuring each
//   caption once and painting the form and the child on top (aim: within 2
//   times).
// Memory: the scroll and hot-tracking pairs reuse their controls from round
// to round (both sides alike); the bulk pair makes a fresh form in each
// round with the timer paused and frees it paused, on both sides.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Controls/Form_y.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "GuiBenchMain.h"
#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"

namespace {

constexpr Integer PagesWidth = 800, PagesHeight = 300;

String PageCaption(int I) {
  const std::string S = "Document " + std::to_string(I) + ".xml";
  return String(S.begin(), S.end());
}

struct TyPagesForm {
  std::unique_ptr<TyForm> Form = std::make_unique<TyForm>(nullptr);
  TPageControlW* Control;
  explicit TyPagesForm(int Pages) {
    Form->SetBounds(0, 0, PagesWidth + 20, PagesHeight + 20);
    Control = new TPageControlW(Form.get());
    Control->SetParent(Form.get());
    Control->SetBounds(0, 0, PagesWidth, PagesHeight);
    Control->setTabsScrollable(true);
    Form->Show();
    AddPages(Pages);
    UpdateWindow(Control->Handle());
  }
  void AddPages(int Pages) {
    Control->BeginBulkUpdate();
    for (int I = 0; I < Pages; ++I) {
      auto* P = new TPageW(Form.get());
      P->setCaptionW(PageCaption(I));
      P->SetParent(Control);
    }
    Control->EndBulkUpdate();
  }
  // The pointer at a client point of the control, as the platform sets it.
  void Mouse(Integer Kind, Integer Button, TPoint At) {
    SetInputCursorPos(Control->TWinControl::ClientToScreen(At));
    InjectMouse(Control, Kind, Button, At);
  }
  void Click(TPoint At) {
    Mouse(0, 1, At);
    Mouse(1, 1, At);
    UpdateWindow(Control->Handle());
  }
  TPoint ButtonPoint(TScrollButtontype Type) {
    const TRect R = Control->getScrollButtons(Type)->getRect();
    return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
  }
  TPoint TabPoint(int Index) {
    // The tab's middle, found by the control's own hit test.
    for (Integer X = 0; X < PagesWidth; X += 2) {
      Integer Page = -1;
      if (Control->FindPage(X, 4, Page) && Page == Index) return TPoint{X + 10, 4};
    }
    return TPoint{-1, -1};
  }
};

void ScrollStep(benchmark::State& State) {
  TyPagesForm F(static_cast<int>(State.range(0)));
  const TPoint Right = F.ButtonPoint(btRightScrollButton), Left = F.ButtonPoint(btLeftScrollButton);
  for (auto _ : State) {
    F.Click(Right);
    F.Click(Left);
  }
  if (F.Control->getPageOffset() != 0) State.SkipWithError("the strip did not scroll back");
}

void HotTrack(benchmark::State& State) {
  TyPagesForm F(static_cast<int>(State.range(0)));
  const TPoint Second = F.TabPoint(1), Third = F.TabPoint(2);
  if (Second.X < 0 || Third.X < 0) {
    State.SkipWithError("no tabs to move over");
    return;
  }
  for (auto _ : State) {
    F.Mouse(2, 0, Second);
    UpdateWindow(F.Control->Handle());
    F.Mouse(2, 0, Third);
    UpdateWindow(F.Control->Handle());
  }
}

void BulkAddAndPaint(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto F = std::make_unique<TyPagesForm>(0);
    State.ResumeTiming();
    F->AddPages(500);
    UpdateWindow(F->Control->Handle());
    if (TPageW* Active = F->Control->getActivePage()) UpdateWindow(Active->Handle());
    State.PauseTiming();
    if (F->Control->getPageCount() != 500) State.SkipWithError("pages missing");
    F.reset();
    State.ResumeTiming();
  }
}

// The reference: 500 plain child windows with the captions, each caption
// measured once in the form's font, and the form's paint.
void PlainChildWindows(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto Form = std::make_unique<TyForm>(nullptr);
    Form->SetBounds(0, 0, PagesWidth + 20, PagesHeight + 20);
    Form->Show();
    UpdateWindow(Form->Handle());
    State.ResumeTiming();
    HDC DC = GetDC(Form->Handle());
    HGDIOBJ Old = SelectObject(DC, Form->Font().getHandle());
    Integer Total = 0;
    TWinControl* Last = nullptr;
    for (int I = 0; I < 500; ++I) {
      auto* C = new TWinControl(Form.get());
      const String Caption = PageCaption(I);
      C->SetText(Caption);
      C->SetParent(Form.get());
      C->SetBounds(0, 24, PagesWidth, PagesHeight - 24);
      C->HandleNeeded();
      TSize S;
      GetTextExtentPoint32W(DC, Caption.data(), static_cast<int>(Caption.size()), &S);
      Total += S.cx;
      Last = C;
    }
    SelectObject(DC, Old);
    ReleaseDC(Form->Handle(), DC);
    Form->Invalidate();
    UpdateWindow(Form->Handle());
    UpdateWindow(Last->Handle());
    benchmark::DoNotOptimize(Total);
    State.PauseTiming();
    Form.reset();
    State.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(ScrollStep)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(HotTrack)->Arg(20)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BulkAddAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainChildWindows)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
