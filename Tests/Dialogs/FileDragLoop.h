// The platform's drag loop replaced for the file views' tests: every drag
// is counted, the URLs it carried are kept, and it drops as a copy.
#pragma once

#include <vector>

#include "Controls/ClipData_y.h"
#include "Platform/Gui/DragDrop_y.h"

class TyFileDragLoop {
 public:
  std::vector<String> Dragged;
  int Drags = 0;

  TyFileDragLoop() {
    SetDragLoop([this](IDataObject* Data, IDropSource*, DWORD, DWORD* Effect) {
      ++Drags;
      Ref<IyClipData> Clip;
      ClipFormats()->GetDropTargetClipData(Data, Clip);
      Dragged = Clip->getURLs();
      *Effect = DROPEFFECT_COPY;
      return DRAGDROP_S_DROP;
    });
  }
  ~TyFileDragLoop() { SetDragLoop(nullptr); }
  TyFileDragLoop(const TyFileDragLoop&) = delete;
  TyFileDragLoop& operator=(const TyFileDragLoop&) = delete;
};
