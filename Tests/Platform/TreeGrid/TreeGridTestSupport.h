// Helpers of the tree-grid tests: a form holding a grid of a given client
// size whose nodes carry a number, and an event log.
#pragma once

#include <string>
#include <vector>

#include "Platform/Gui/Controls_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/TreeGrid/VirtualTrees_y.h"

// Payload kept in a node's data area; NodeDataSize below must equal its size, because GetNodeData
// casts to it.
struct TyGridData {
  Integer Value;
};

inline std::string Utf8(const String& S) {
  std::string R;
  for (Char C : S) R += static_cast<char>(C < 128 ? C : '?');
  return R;
}

struct TyGridForm {
  // The log outlives the form: freeing the nodes at the end logs.
  std::vector<std::string> Log;
  TForm Form{nullptr};
  TVirtualStringTree* Tree;

  explicit TyGridForm(Integer Width = 300, Integer Height = 200, TVirtualStringTree* Made = nullptr) {
    Tree = Made ? Made : new TVirtualStringTree(&Form);
    Tree->SetParent(&Form);
    Tree->NodeDataSize = sizeof(TyGridData);
    Form.SetBounds(50, 50, Width + 40, Height + 40);
    Tree->SetBounds(0, 0, Width, Height);
    Tree->OnGetText = [](TVirtualStringTree* T, PVirtualNode N, TColumnIndex C, TVSTTextType, String& S) {
      const auto* D = T->GetNodeData<TyGridData>(N);
      // A node holding 3 reads "n3" for column 0 or a negative column and "v3" for column 1; a
      // node without data gives -1.
      const std::string Text = (C <= 0 ? "n" : "v") + std::to_string(D ? D->Value : -1);
      S = String(Text.begin(), Text.end());
    };
    Tree->OnInitNode = [](TVirtualStringTree* T, PVirtualNode, PVirtualNode N, TVirtualNodeInitStates&) {
      // Index counts among siblings, so nodes under different parents can carry the same number.
      T->GetNodeData<TyGridData>(N)->Value = static_cast<Integer>(N->Index);
    };
  }
  void Paint() {
    // UpdateWindow paints only when something is invalid, so the whole tree is invalidated first.
    Tree->Invalidate();
    UpdateWindow(Tree->Handle());
  }
  void Key(WORD VK, TShiftState Shift = 0) {
    // The shift state outlives the call, so it is put back to 0 for later input.
    SetInputShiftState(Shift);
    Tree->Perform(WM_KEYDOWN, VK, 0);
    SetInputShiftState(0);
  }
  void Click(Integer X, Integer Y, TShiftState Shift = 0) {
    SetInputShiftState(Shift);
    Tree->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(X, Y));
    Tree->Perform(WM_LBUTTONUP, 0, MakeLParam(X, Y));
    SetInputShiftState(0);
  }
  Integer ValueOf(PVirtualNode N) { return N ? Tree->GetNodeData<TyGridData>(N)->Value : -1; }
};

inline std::string JoinedLog(const std::vector<std::string>& L) {
  std::string S;
  // {"a", "b"} gives "a | b"; leading empty entries leave no separator.
  for (const auto& X : L) S += (S.empty() ? "" : " | ") + X;
  return S;
}
