// Forms: top-level windows, modal loops, tab order, monitors and DPI.
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"

namespace {
std::vector<TForm*>& LiveForms() {
  static std::vector<TForm*> F;
  return F;
}
}  // namespace

Integer FormCount() { return static_cast<Integer>(LiveForms().size()); }
TForm* Forms(Integer Index) { return LiveForms()[static_cast<size_t>(Index)]; }

TForm::TForm(TWinControl* Owner) : TWinControl(nullptr) {
  (void)Owner;  // forms are owned by whoever made them
  LiveForms().push_back(this);
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() noexcept {
  std::erase(LiveForms(), this);
  _ActiveControl = nullptr;
  if (_InModalLoop) _ModalResult = mrCancel;
}

void TForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.Style = WS_POPUP;
}

void TForm::CreateWnd() {
  TWinControl::CreateWnd();
  QWidget* W = Handle()->Widget;
  Qt::WindowFlags Flags = Qt::Window;
  if (_BorderStyle == bsNoneForm) Flags |= Qt::FramelessWindowHint;
  if (_BorderStyle == bsDialog) Flags = Qt::Dialog;
  if (_BorderStyle == bsToolWindow || _BorderStyle == bsSizeToolWin) Flags = Qt::Tool;
  W->setWindowFlags(Flags);
  W->setWindowTitle(ToQ(Text()));
  W->setGeometry(Left(), Top(), Width(), Height());
  W->setVisible(false);
}

TMonitor TForm::Monitor() { return MonitorFromPoint(TPoint{Left() + Width() / 2, Top() + Height() / 2}); }

void TForm::RecheckMonitor() {
  if (HandleAllocated()) CheckFormMonitor(Handle());
}

void TForm::Show() {
  HandleNeeded();
  SetVisible(true);
  QWidget* W = Handle()->Widget;
  W->setVisible(true);
  W->raise();
  W->activateWindow();
  DoShow();
  CheckFormMonitor(Handle());
}

void TForm::Close() {
  DoClose();
  if (_InModalLoop) {
    if (_ModalResult == mrNone) SetModalResult(mrCancel);
    return;
  }
  Hide();
}

void TForm::SetModalResult(TModalResult Value) {
  _ModalResult = Value;
  WakeEventLoop();
}

TModalResult TForm::ShowModal() {
  HandleNeeded();
  _ModalResult = mrNone;
  QWidget* W = Handle()->Widget;
  W->setWindowModality(Qt::ApplicationModal);
  Show();
  _InModalLoop = true;
  RunLoopUntil([this] { return _ModalResult != mrNone; });
  _InModalLoop = false;
  const TModalResult Result = _ModalResult;
  if (HandleAllocated()) Handle()->Widget->setWindowModality(Qt::NonModal);
  Hide();
  DoHide();
  return Result;
}

void TForm::SetActiveControl(TWinControl* Control) {
  _ActiveControl = Control;
  if (Control && Control->CanFocus()) Control->SetFocus();
}

// The form's tab-stop controls in tab order, depth first.
static void TabList(TWinControl* C, std::vector<TWinControl*>& Out) {
  for (Integer I = 0; I < C->ControlCount(); ++I) {
    TWinControl* X = C->Controls(I);
    if (X->TabStop() && X->CanFocus()) Out.push_back(X);
    TabList(X, Out);
  }
}

void TForm::SelectNext(TWinControl* Current, bool Forward) {
  std::vector<TWinControl*> L;
  TabList(this, L);
  if (L.empty()) return;
  auto It = std::find(L.begin(), L.end(), Current);
  size_t I = It == L.end() ? (Forward ? L.size() - 1 : 0) : static_cast<size_t>(It - L.begin());
  I = Forward ? (I + 1) % L.size() : (I + L.size() - 1) % L.size();
  L[I]->SetFocus();
}

void TForm::MouseWheelHandler(TMessage& Message) {
  TWinControl* Target = FocusedControl();
  if (!Target || Target->ParentForm() != this) Target = this;
  Message.Result = Target->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TForm::ChangeScale(Integer M, Integer D) {
  Font().setHeight(MulDiv(Font().getHeight(), M, D));
  ScaleChildren(M, D);
  FontChanged();
}

void TForm::ScaleControlsForDpi(Integer NewPPI) { ChangeScale(NewPPI, CurrentPPI); }

void TForm::ScaleForPPI(Integer NewPPI) {
  if (NewPPI <= 0 || NewPPI == CurrentPPI) return;
  DisableAlign();
  ScaleControlsForDpi(NewPPI);
  CurrentPPI = NewPPI;
  Font().setPixelsPerInch(NewPPI);
  EnableAlign();
}

void TForm::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_DPICHANGED: {
      // The class library's handling: scale to the new DPI, then take the
      // suggested rectangle.
      ScaleForPPI(HiWord(M.WParam));
      if (const auto* R = reinterpret_cast<const TRect*>(M.LParam))
        SetBounds(R->Left, R->Top, R->Right - R->Left, R->Bottom - R->Top);
      return;
    }
    case CM_DIALOGKEY:
      if (M.WParam == VK_TAB) {
        SelectNext(FocusedControl(), (GetKeyState(VK_SHIFT) & 0x8000) == 0);
        M.Result = 1;
        return;
      }
      break;
    case WM_CLOSE:
      Close();
      return;
    default:
      break;
  }
  TWinControl::WndProc(M);
}

// Follows the window's geometry; raises the emulated DPI change when a shown
// form has come to a monitor of another DPI.
void CheckFormMonitor(TyWindow* W) {
  auto* F = dynamic_cast<TForm*>(W ? W->Control : nullptr);
  if (!F || !W->Widget || !W->Widget->isVisible()) return;
  // Position and size both: a window the user or the window manager resized
  // keeps the size it was given (the form's children realign to it).
  const QRect G = W->Widget->geometry();
  if (G.left() != F->Left() || G.top() != F->Top() || G.width() != F->Width() || G.height() != F->Height())
    F->SetBounds(G.left(), G.top(), G.width(), G.height());
  const Integer Dpi = F->Monitor().PixelsPerInch;
  if (Dpi == F->CurrentPPI) return;
  const TRect Suggested{F->Left(), F->Top(), F->Left() + MulDiv(F->Width(), Dpi, F->CurrentPPI),
                        F->Top() + MulDiv(F->Height(), Dpi, F->CurrentPPI)};
  F->Perform(WM_DPICHANGED, (static_cast<WPARAM>(Dpi) << 16) | static_cast<WPARAM>(Dpi),
             reinterpret_cast<LPARAM>(&Suggested));
}
