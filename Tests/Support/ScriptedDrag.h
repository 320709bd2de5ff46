// The platform's drag loop, scripted for tests of drags between controls:
// each step of the pointer asks the source whether to go on, then enters,
// moves over, leaves or drops on the targets as the desktop would. A step
// at the point of the one before is the drag-over that the platform
// repeats while the pointer rests.
#pragma once

#include <functional>
#include <vector>

#include "Platform/Gui/DragDrop_y.h"
#include "Platform/Gui/Messages_y.h"

// One step of the pointer: the window under it (nil: none of ours), the
// screen position, the keys and buttons held, Escape pressed; Before runs
// first (to move a clock on, to look at the state the last step left).
struct TyDragStep {
  HWND Window = nullptr;
  TPoint Screen;
  DWORD Keys = MK_LBUTTON;
  bool Escape = false;
  std::function<void()> Before = nullptr;
};

class TyScriptedDrag {
 public:
  std::vector<TyDragStep> Steps;
  std::function<void()> AfterFirstStep;
  DWORD OkEffects = 0;
  std::vector<DWORD> Feedback;
  // The effect the target chose at each step that reached one.
  std::vector<DWORD> Effects;

  TyScriptedDrag() {
    SetDragLoop([this](IDataObject* D, IDropSource* S, DWORD Ok, DWORD* Effect) { return Run(D, S, Ok, Effect); });
  }
  ~TyScriptedDrag() { SetDragLoop(nullptr); }
  TyScriptedDrag(const TyScriptedDrag&) = delete;
  TyScriptedDrag& operator=(const TyScriptedDrag&) = delete;

 private:
  HRESULT Run(IDataObject* Data, IDropSource* Source, DWORD Ok, DWORD* Effect) {
    OkEffects = Ok;
    *Effect = DROPEFFECT_NONE;
    HWND Current = nullptr;
    DWORD Chosen = DROPEFFECT_NONE;
    bool First = true;
    for (const TyDragStep& S : Steps) {
      if (S.Before) S.Before();
      IDropTarget* T = Current ? DropTargetOfWindow(Current) : nullptr;
      const HRESULT Go = Source->QueryContinueDrag(S.Escape, S.Keys);
      if (Go == DRAGDROP_S_CANCEL || (Go == DRAGDROP_S_DROP && Chosen == DROPEFFECT_NONE)) {
        if (T) T->DragLeave();
        return DRAGDROP_S_CANCEL;
      }
      if (Go == DRAGDROP_S_DROP) {
        DWORD E = Ok;
        if (T) T->Drop(Data, S.Keys, S.Screen, E);
        Effects.push_back(E);
        *Effect = E;
        return E == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
      }
      DWORD E = Ok;
      if (S.Window != Current) {
        if (T) T->DragLeave();
        Current = S.Window;
        T = Current ? DropTargetOfWindow(Current) : nullptr;
        if (T) T->DragEnter(Data, S.Keys, S.Screen, E);
      } else if (T) {
        T->DragOver(S.Keys, S.Screen, E);
      }
      Chosen = T ? E : DROPEFFECT_NONE;
      if (T) Effects.push_back(Chosen);
      Feedback.push_back(Source->GiveFeedback(Chosen));
      if (First && AfterFirstStep) AfterFirstStep();
      First = false;
    }
    return DRAGDROP_S_CANCEL;
  }
};
