// A menu of the menu bar on a real display (an Xvfb of its own, Qt's xcb
// platform): from Alt+F sent through the X server (XTest) to the painted
// 40-item menu (icons, shortcuts, a submenu item), beside the reference: a
// plain popup window of the same size, shown by the same key, whose paint
// draws the same items with the same item renderer. Both sides are timed
// from sending the key to the end of the paint of the exposed window (a
// 1 ms timer on each side looks for the exposure and then paints at once),
// real time; both close the window with the timer paused. Memory: both
// sides make their popup window in each round.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <memory>
#include <QWidget>
#include <QWindow>

#include "BenchDisplay.h"
#include "BenchMain.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/FontManager_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Controls/Menus/PopupMenuItemRenderer_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Controls/WinControlW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Hints_y.h"
#include "Platform/Gui/KeyHooks_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "System/Startup_y.h"

namespace {

using TyWallClock = std::chrono::steady_clock;

// Alt+F through the server.
void SendAltF(BenchDisplay::TyFakeInput& In) {
  const uint8_t Alt = In.Code(0xFFE9), F = In.Code('f');
  In.Key(Alt, true);
  In.Key(F, true);
  In.Key(F, false);
  In.Key(Alt, false);
}

// The form: a menu bar whose File menu has 40 items with icons and
// shortcuts, the last one a submenu.
struct TyMenuForm {
  TyMenuForm() {
    Form.SetBounds(40, 30, 600, 400);
    Images.setImageSize(TySVGImageListImageSize::isSmall);
    TySVGImageList Source;
    for (const char* Color : {"#242424", "#242424", "#242424", "#242424"})
      Source.AddSVG(u"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><circle cx='8' cy='8' r='6' fill='" +
                    String(Color, Color + 7) + u"'/></svg>");
    Images.Add(Source);
    Images.Adjust(0x4A4A4A, 0xA0A0A0, FontManager()->getSmallGlyphSizes(MenuFontID));
    Manager.SetImages(&Images);
    Bar = new TActionMainMenuBarW(&Form);
    Bar->SetParent(&Form);
    Bar->SetBounds(0, 0, 600, 24);
    Bar->SetActionManager(&Manager);
    TActionClientItem* File = Bar->ActionClient()->Add();
    File->SetCaption(u"&File");
    for (int I = 0; I < 40; ++I) {
      auto A = std::make_unique<TActionW>();
      A->SetCaption(u"Command &" + String(1, static_cast<Char>('A' + I % 26)) + u" number " +
                    String(1, static_cast<Char>('0' + I / 10)) + String(1, static_cast<Char>('0' + I % 10)));
      A->SetImageIndex(I % 4);
      A->SetShortCut(I < 26 ? TShortCut(scCtrl | ('A' + I)) : TShortCut(scCtrl | scShift | (VK_F1 + I - 26)));
      TActionClientItem* Item = File->Add();
      Item->SetAction(Manager.AddAction(std::move(A)));
      if (I == 39) Item->Add()->SetCaption(u"Inner");
    }
    Focus = new TWinControlW(&Form);
    Focus->SetParent(&Form);
    Focus->SetBounds(0, 40, 100, 30);
    Focus->SetTabStop(true);
    Form.Show();
    Bar->CreateControls();
    Focus->SetFocus();
  }
  TyForm Form{nullptr};
  TySVGImageList Images;
  TActionManagerW Manager{&Form};
  TActionMainMenuBarW* Bar = nullptr;
  TWinControlW* Focus = nullptr;
};

// The reference popup: a plain popup window painting the menu's items with
// the item renderer.
class TyPlainPopup : public TWinControl {
 public:
  TyPlainPopup(TyMenuForm& M) : TWinControl(nullptr), _M(M) {}
  void WndProc(TMessage& Msg) override {
    if (Msg.Msg != WM_PAINT) return TWinControl::WndProc(Msg);
    TPaintStruct PS;
    HDC DC = BeginPaint(Handle(), PS);
    {
      TCanvas C(DC);
      C.Font() = FontManager()->getFonts(MenuFontID);
      Ref<IyPopupMenuItemRenderer> R = GetPopupMenuItemRenderer();
      TActionClientItem* File = _M.Bar->ActionClient()->Items(0);
      Integer Y = 1;
      for (Integer I = 0; I < File->ItemCount(); ++I) {
        TActionClientItem* Item = File->Items(I);
        const String Shortcut = ShortcutOfActionToText(Item->Action());
        TSize S;
        R->CalcMinSize(C, &_M.Images, Item->Caption(), Shortcut, false, false, false, I == 0, Item->HasItems(), S);
        R->Draw(C, TRect{1, Y, Width() - 1, Y + S.cy}, &_M.Images, Item->ImageIndex(), Item->Caption(), Shortcut, false,
                false, false, I == 0, Item->HasItems(), colGroupB);
        Y += S.cy;
      }
      C.setHandle(nullptr);
    }
    EndPaint(Handle(), PS);
  }

 protected:
  void CreateParams(TCreateParams& P) override {
    TWinControl::CreateParams(P);
    P.Style = WS_POPUP;
    P.Parent = nullptr;
  }
  void CreateWnd() override {
    TWinControl::CreateWnd();
    MakePopupWindow(this, pkMenu);
  }

 private:
  TyMenuForm& _M;
};

using BenchDisplay::Exposed;
using BenchDisplay::RunUntil;

// Watches for the exposed window, paints it and its children at once,
// notes the time and closes it.
class TyWatch {
 public:
  TyWatch(std::function<TWinControl*()> Window, std::function<void()> Close)
      : _Window(std::move(Window)), _Close(std::move(Close)) {
    _ID = SetTimer(nullptr, 0, 1, [this](UINT) { Check(); });
  }
  ~TyWatch() { KillTimer(nullptr, _ID); }
  void Check() {
    if (_Done) return;
    TWinControl* W = _Window();
    if (!Exposed(W)) return;
    W->Update();
    for (Integer I = 0; I < W->ControlCount(); ++I) W->Controls(I)->Update();
    Painted = TyWallClock::now();
    _Done = true;
    _Close();
  }
  bool Done() const { return _Done; }
  TyWallClock::time_point Painted;

 private:
  std::function<TWinControl*()> _Window;
  std::function<void()> _Close;
  UINT _ID = 0;
  bool _Done = false;
};

void BM_AltFToPaintedMenu(benchmark::State& State) {
  TyMenuForm M;
  BenchDisplay::TyFakeInput Keys;
  RunUntil([&] { return Exposed(&M.Form); });
  for (auto _ : State) {
    TyWatch Watch(
        [] {
          const auto& Open = TCustomActionPopupMenu::OpenMenus();
          return Open.empty() ? nullptr : static_cast<TWinControl*>(Open.back());
        },
        [] { TCustomActionPopupMenu::OpenMenus().back()->CloseMenu(); });
    const auto T0 = TyWallClock::now();
    SendAltF(Keys);
    if (!RunUntil([&] { return Watch.Done(); })) {
      State.SkipWithError("the menu did not show");
      break;
    }
    State.SetIterationTime(std::chrono::duration<double>(Watch.Painted - T0).count());
    RunUntil([] { return !MenuLoopActive; });
  }
  State.counters["items"] = 40;
}
BENCHMARK(BM_AltFToPaintedMenu)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AltFToPaintedPlainPopup(benchmark::State& State) {
  TyMenuForm M;
  BenchDisplay::TyFakeInput Keys;
  RunUntil([&] { return Exposed(&M.Form); });
  // The size the menu takes, measured once.
  TSize Size{0, 0};
  {
    TyWatch Measure(
        [] {
          const auto& Open = TCustomActionPopupMenu::OpenMenus();
          return Open.empty() ? nullptr : static_cast<TWinControl*>(Open.back());
        },
        [&] {
          TCustomActionPopupMenu* P = TCustomActionPopupMenu::OpenMenus().back();
          Size = TSize{P->Width(), P->Height()};
          P->CloseMenu();
        });
    SendAltF(Keys);
    RunUntil([&] { return Measure.Done(); });
    RunUntil([] { return !MenuLoopActive; });
  }
  for (auto _ : State) {
    std::unique_ptr<TyPlainPopup> Popup;
    const Integer Hook = AddKeyHook([&](const TyKeyHookEvent& K) {
      if (!K.Press || K.VirtualKey != 'F' || !(K.Shift & ssAlt)) return K.VirtualKey == VK_MENU;
      GetPopupMenuItemRenderer()->UpdateMonitor(colGroupB, MonitorFromPoint(TPoint{40, 30}), false);
      Popup = std::make_unique<TyPlainPopup>(M);
      const TPoint P = M.Bar->ClientToScreen(TPoint{1, M.Bar->Height()});
      Popup->SetBounds(P.X, P.Y, Size.cx, Size.cy);
      Popup->HandleNeeded();
      ShowPopupWindow(Popup.get(), true);
      return true;
    });
    TyWatch Watch([&] { return static_cast<TWinControl*>(Popup.get()); }, [&] { ShowPopupWindow(Popup.get(), false); });
    const auto T0 = TyWallClock::now();
    SendAltF(Keys);
    const bool Shown = RunUntil([&] { return Watch.Done(); });
    RemoveKeyHook(Hook);
    if (!Shown) {
      State.SkipWithError("the popup did not show");
      break;
    }
    State.SetIterationTime(std::chrono::duration<double>(Watch.Painted - T0).count());
    // The key releases pass before the next round.
    const auto Settle = TyWallClock::now() + std::chrono::milliseconds(20);
    RunUntil([&] { return TyWallClock::now() > Settle; });
  }
  State.counters["items"] = 40;
}
BENCHMARK(BM_AltFToPaintedPlainPopup)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchDisplay::Run(argc, argv, "bench_MenuBench"); }
