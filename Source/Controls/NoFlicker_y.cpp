/*
 * Bracketed suppression of painting, with the state of open brackets held in process-wide tables
 * and counters. Canvas, brush and redraw brackets keep one row per target: the first Begin saves
 * the old state and changes the target, nested ones only count, and the last End restores it and
 * drops the row. The remaining switches are plain flags or depths that other code asks about
 * through Active. Nothing here is locked, so all calls belong on one thread.
 */
#include "Controls/NoFlicker_y.h"

#include <memory>
#include <vector>

#include "Drawing/DC_xT.h"
#include "System/Exceptions_y.h"

// Unit name and number go to yAssert together, which tells the failing bracket apart.
static constexpr StringView NoFlickerUnit = u"Source\\Windows\\NoFlicker_y";
static constexpr Integer AssertCanvasEnd = 140;
static constexpr Integer AssertWinControlEnd = 177;
static constexpr Integer AssertNoRedrawEnd = 381;
static constexpr Integer AssertSetWindowPos2 = 200;
static constexpr Integer AssertSetWindowPos3 = 240;

namespace {

struct TyCanvasRow {
  TCanvas* Canvas = nullptr;
  // Owned by the row: erasing the row frees the buffer.
  std::unique_ptr<TxDoubleBufferedCanvas> Buffer;
  HDC OwnDC = nullptr;
  Integer Depth = 0;
};
struct TyBrushRow {
  TWinControl* Control = nullptr;
  TColor Color = 0;
  Integer Depth = 0;
};
struct TyRedrawRow {
  TWinControl* Control = nullptr;
  Integer Depth = 0;
};

std::vector<TyCanvasRow> Canvases;
std::vector<TyBrushRow> Brushes;
std::vector<TyRedrawRow> Redraws;
bool SetWindowPos2 = false, SetWindowPos3 = false;
Integer ShowWindowDepth = 0, UpdateWindowDepth = 0;

// Linear search by address. The result points into the vector, so it holds only until a row is
// added or erased. The compile-time branch is needed because canvas rows name their key
// differently from the two control rows.
template <typename Row, typename Key>
Row* Find(std::vector<Row>& Rows, Key* K) {
  for (Row& R : Rows)
    if constexpr (std::is_same_v<Row, TyCanvasRow>) {
      if (R.Canvas == K) return &R;
    } else {
      if (R.Control == K) return &R;
    }
  return nullptr;
}

}  // namespace

void __Canvas__::BeginNoFlicker(TCanvas& Canvas) {
  if (TyCanvasRow* R = Find(Canvases, &Canvas)) {
    ++R->Depth;
    return;
  }
  TyCanvasRow Row;
  Row.Canvas = &Canvas;
  // The original handle has to be read before the canvas is switched to the buffer, or the last
  // End would have nothing to go back to.
  Row.OwnDC = Canvas.getHandle();
  Row.Buffer = std::make_unique<TxDoubleBufferedCanvas>(Canvas);
  Row.Depth = 1;
  Canvas.setHandle(Row.Buffer->getHandle());
  // Moving the row moves only the pointer to the buffer, so the handle just given to the canvas
  // stays good.
  Canvases.push_back(std::move(Row));
}

void __Canvas__::EndNoFlicker(TCanvas& Canvas) {
  TyCanvasRow* R = Find(Canvases, &Canvas);
  yAssert(R != nullptr, NoFlickerUnit, AssertCanvasEnd);
  if (--R->Depth > 0) return;
  // The canvas must leave the buffer's handle before the row is erased, since erasing destroys the
  // buffer.
  Canvas.setHandle(R->OwnDC);
  // Freeing the buffer copies its picture back in one transfer.
  std::erase_if(Canvases, [&](const TyCanvasRow& X) { return X.Canvas == &Canvas; });
}

void __WinControl__::BeginNoFlicker(TWinControl* C) {
  if (TyBrushRow* R = Find(Brushes, C)) {
    ++R->Depth;
    return;
  }
  Brushes.push_back(TyBrushRow{C, C->Brush().getColor(), 1});
  C->Brush().setStyle(TBrushStyle::bsClear);
}

void __WinControl__::EndNoFlicker(TWinControl* C) {
  TyBrushRow* R = Find(Brushes, C);
  yAssert(R != nullptr, NoFlickerUnit, AssertWinControlEnd);
  if (--R->Depth > 0) return;
  C->Brush().setColor(R->Color);
  C->Brush().setStyle(TBrushStyle::bsSolid);
  std::erase_if(Brushes, [&](const TyBrushRow& X) { return X.Control == C; });
  C->Invalidate();
}

void __SetWindowPos2__::BeginNoFlicker() {
  // Without a depth, a second Begin cannot be counted, so it is refused by the assertion.
  yAssert(!SetWindowPos2, NoFlickerUnit, AssertSetWindowPos2);
  SetWindowPos2 = true;
}
void __SetWindowPos2__::EndNoFlicker() { SetWindowPos2 = false; }
bool __SetWindowPos2__::Active() { return SetWindowPos2; }
void __SetWindowPos3__::BeginNoFlicker() {
  yAssert(!SetWindowPos3, NoFlickerUnit, AssertSetWindowPos3);
  SetWindowPos3 = true;
}
void __SetWindowPos3__::EndNoFlicker() { SetWindowPos3 = false; }
bool __SetWindowPos3__::Active() { return SetWindowPos3; }

void __ShowWindow__::BeginNoFlicker() { ++ShowWindowDepth; }
void __ShowWindow__::EndNoFlicker() {
  // The depth stops at zero, so a surplus End cannot cancel a later Begin.
  if (ShowWindowDepth > 0) --ShowWindowDepth;
}
bool __ShowWindow__::Active() { return ShowWindowDepth > 0; }
void __UpdateWindow__::BeginNoFlicker() { ++UpdateWindowDepth; }
void __UpdateWindow__::EndNoFlicker() {
  if (UpdateWindowDepth > 0) --UpdateWindowDepth;
}
bool __UpdateWindow__::Active() { return UpdateWindowDepth > 0; }

void ShowWindowNoFlicker(TWinControl* Control, bool Show) {
  if (__ShowWindow__::Active() || !Control) return;
  Control->SetVisible(Show);
}

void UpdateWindowNoFlicker(TWinControl* Control) {
  if (__UpdateWindow__::Active() || !Control) return;
  Control->Update();
}

void BeginNoRedraw(TWinControl* C) {
  if (TyRedrawRow* R = Find(Redraws, C)) {
    ++R->Depth;
    return;
  }
  // WM_SETREDRAW itself does not nest: a single message with 1 turns painting on again. The depth
  // kept here is what lets an inner End leave the control frozen.
  Redraws.push_back(TyRedrawRow{C, 1});
  if (C->HandleAllocated()) C->Perform(WM_SETREDRAW, 0, 0);
}

void EndNoRedraw(TWinControl* C) {
  TyRedrawRow* R = Find(Redraws, C);
  yAssert(R != nullptr, NoFlickerUnit, AssertNoRedrawEnd);
  if (--R->Depth > 0) return;
  // The row goes before the messages are sent, so handlers they run already see a NoRedrawDepth of
  // 0.
  std::erase_if(Redraws, [&](const TyRedrawRow& X) { return X.Control == C; });
  if (C->HandleAllocated()) {
    C->Perform(WM_SETREDRAW, 1, 0);
    // Turning redraw on does not bring back what was missed, so the whole window is invalidated.
    // Without RDW_UPDATENOW the painting waits for the next paint message.
    RedrawWindow(C->Handle(), nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
}

Integer NoRedrawDepth(TWinControl* C) {
  const TyRedrawRow* R = Find(Redraws, C);
  return R ? R->Depth : 0;
}

void DisableAlignOf(TWinControl* Control) { Control->DisableAlign(); }
void EnableAlignOf(TWinControl* Control) { Control->EnableAlign(); }
