// Helpers of the edit-link tests: a small editor control (text typed over a
// selection, a list that drops down), links that edit with it in the edit
// and combo-box manners, and a name/value grid on a form whose unhandled
// Escape closes it as a dialog would.
#pragma once

#include <QtCore/qnamespace.h>
#include <string>
#include <vector>

#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditLink_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"
#include "Platform/Gui/Input_y.h"
#include "System/MainThreadDispatcher_y.h"

inline std::string Narrow(const String& S) {
  std::string R;
  for (Char C : S) R += static_cast<char>(C < 128 ? C : '?');
  return R;
}
inline String Wide(const std::string& S) { return String(S.begin(), S.end()); }

// A key of the platform's key path.
inline TyKeyInput LinkQtKey(int Key, uint32_t Mods, std::u16string Text) {
  TyKeyInput K;
  K.QtKey = Key;
  K.Modifiers = Mods;
  K.Text = std::move(Text);
  return K;
}

// Presses a key through the platform's key path (key down with the
// characters the key sends, then key up) and lets posted work run.
inline void LinkPress(int Key, uint32_t Mods = 0, std::u16string Text = u"") {
  InjectKey(LinkQtKey(Key, Mods, std::move(Text)));
  TyKeyInput Up = LinkQtKey(Key, Mods, u"");
  Up.Press = false;
  InjectKey(Up);
  ProcessMessages();
  DrainMainThreadQueue();
}

// Types lower-case letters, digits and other plain characters.
inline void LinkType(const std::u16string& Text) {
  for (Char C : Text) {
    const int Key = C >= 'a' && C <= 'z' ? Qt::Key_A + (C - 'a') : C >= '0' && C <= '9' ? Qt::Key_0 + (C - '0') : C;
    LinkPress(Key, 0, std::u16string(1, C));
  }
}

// The editor: typed characters replace a selected text or are added;
// with a list, Alt+Down drops it, PassOn moves in it, the chosen item
// becomes the text.
class TyCellEditor : public TWinControlW {
 public:
  explicit TyCellEditor(TWinControl* Owner) : TWinControlW(Owner) {}
  bool AllSelected = false;
  std::vector<std::string> Items;
  bool DroppedDown = false;
  Integer ItemIndex = -1;
  TyEditLinkFilterEvent OnFilter;
  void KeyPressEvent(const String& Text) override {
    if (Text.empty() || Text[0] < 32) return;
    String T = AllSelected ? String() : this->Text();
    T += Text;
    AllSelected = false;
    SetText(T);
  }
  void KeyDownEvent(WORD Key, TShiftState Shift) override {
    if (Key == VK_DOWN && (Shift & ssAlt) && !Items.empty()) DroppedDown = true;
  }
  void SysKeyDownEvent(WORD Key, TShiftState Shift) override { KeyDownEvent(Key, Shift | ssAlt); }
  void MoveInList(Integer By) {
    ItemIndex = std::clamp<Integer>(ItemIndex + By, 0, static_cast<Integer>(Items.size()) - 1);
    SetText(Wide(Items[static_cast<size_t>(ItemIndex)]));
  }
};

// The edit manner: the keys of the edit table.
class CyTestEditLink : public CyEditLink {
 public:
  using CyEditLink::CyEditLink;
  TyCellEditor* Editor() { return static_cast<TyCellEditor*>(_WinControlW); }
  void CreateWinControlW() override {
    auto* E = new TyCellEditor(nullptr);
    E->setBorderStyle(bsSingle);
    E->setUseAnimation(false);
    _WinControlW = E;
    E->OnKeyDown = [this](TWinControlW*, WORD Key, TShiftState Shift) { KeyDown(Key, Shift); };
    E->OnLeave = [this](TWinControlW*) { LeaveEvent(); };
    TakeOverWindowProc(E, [this](WORD Key, TShiftState Shift) { KeyDown(Key, Shift); });
  }
  virtual void KeyDown(WORD Key, TShiftState Shift) { EditKeyDown(Key, Shift); }
  void UpdateWinControlWBounds(TRect& R) override { R.Left -= 2; }
  void BeginWinControlWEdit() override {
    Editor()->SetText(_Tree->getText(_TreeNode, _TreeNodeColumn));
    Editor()->SetFocus();
    Editor()->AllSelected = true;
  }
  void EndWinControlWEdit() override {
    const String T = Editor()->Text();
    if (T != _Tree->getText(_TreeNode, _TreeNodeColumn)) _Tree->setText(_TreeNode, _TreeNodeColumn, T);
  }
  TyEditLinkFilterEvent getOnFilter() override { return Editor()->OnFilter; }
  void setOnFilter(TyEditLinkFilterEvent Value) override { Editor()->OnFilter = std::move(Value); }
};

// The combo-box manner: the keys of the combo-box table.
class CyTestComboLink : public CyTestEditLink {
 public:
  using CyTestEditLink::CyTestEditLink;
  void KeyDown(WORD Key, TShiftState Shift) override {
    TyCellEditor* E = Editor();
    ComboBoxKeyDown(
        Key, Shift, E->DroppedDown, [E] { E->DroppedDown = false; },
        [E, Key] { E->MoveInList(Key == VK_DOWN ? 1 : -1); });
  }
  void BeginWinControlWEdit() override {
    Editor()->Items = {"red", "green", "blue"};
    CyTestEditLink::BeginWinControlWEdit();
  }
};

// A form that closes on an Escape nobody handled (a dialog's Cancel).
class TyEscapeClosingForm : public TForm {
 public:
  using TForm::TForm;
  bool Closed = false;
  void WndProc(TMessage& M) override {
    TForm::WndProc(M);
    if (M.Msg == CM_DIALOGKEY && M.WParam == VK_ESCAPE && M.Result == 0) Closed = true;
  }
};

// A name/value grid with editable values.
struct TyEditGrid {
  // Destroyed last: runs the work the form's end posted (an editor freed
  // after its own focus-loss message), so no test inherits it.
  struct TyDrainAtEnd {
    ~TyDrainAtEnd() { DrainMainThreadQueue(); }
  } DrainAtEnd;
  // The texts outlive the form: an edit the form's end takes the focus
  // from is committed.
  std::vector<std::string> Names, Values;
  std::vector<std::string> Log;
  bool JumpHorz = false, JumpVert = true, Combo = false;
  // Edit with the own edit control's link (or the own combo box's, its
  // items red, green and blue) in place of the test editor.
  bool EditW = false, ComboW = false;
  CyTestEditLink* Current = nullptr;
  CyEditWEditLink* CurrentEditW = nullptr;
  CyComboBoxWEditLink* CurrentComboW = nullptr;
  TyEscapeClosingForm Form{nullptr};
  TVirtualStringTree* Tree;
  TWinControlW* Other;  // a second control to take the focus

  explicit TyEditGrid(Integer Rows = 4) {
    for (Integer I = 0; I < Rows; ++I) {
      Names.push_back("name" + std::to_string(I));
      Values.push_back("value" + std::to_string(I));
    }
    Form.SetBounds(40, 40, 360, 260);
    Tree = new TVirtualStringTree(&Form);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 300, 200);
    Tree->Header().AddColumn(u"Name", 120);
    Tree->Header().AddColumn(u"Value", 160);
    Tree->MiscOptions |= toEditable;
    Tree->SelectionOptions |= toExtendedFocus;
    Other = new TWinControlW(&Form);
    Other->SetParent(&Form);
    Other->SetBounds(0, 210, 100, 20);
    Tree->OnGetText = [this](TVirtualStringTree*, PVirtualNode N, TColumnIndex C, TVSTTextType, String& S) {
      S = Wide(C == 0 ? Names[N->Index] : Values[N->Index]);
    };
    Tree->OnNewText = [this](TVirtualStringTree*, PVirtualNode N, TColumnIndex C, const String& T) {
      (C == 0 ? Names : Values)[N->Index] = Narrow(T);
      Log.push_back("new text " + std::to_string(N->Index) + "," + std::to_string(C) + " " + Narrow(T));
    };
    Tree->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode, TColumnIndex, Ref<IVTEditLink>& Link) {
      if (ComboW) {
        Ref<CyComboBoxWEditLink> L = NewEditLink<CyComboBoxWEditLink>(colGroupA, JumpHorz, JumpVert);
        for (const Char* Item : {u"red", u"green", u"blue"}) L->getComboBoxW()->ItemsAdd(Item);
        CurrentComboW = L.get();
        Link = L;
        return;
      }
      if (EditW) {
        Ref<CyEditWEditLink> L = NewEditLink<CyEditWEditLink>(colGroupA, JumpHorz, JumpVert);
        CurrentEditW = L.get();
        Link = L;
        return;
      }
      Ref<CyTestEditLink> L = Combo ? Ref<CyTestEditLink>(NewEditLink<CyTestComboLink>(colGroupA, JumpHorz, JumpVert))
                                    : NewEditLink<CyTestEditLink>(colGroupA, JumpHorz, JumpVert);
      Current = L.get();
      Link = L;
    };
    Tree->SetRootNodeCount(static_cast<Cardinal>(Rows));
    Form.HandleNeeded();
    Form.Show();
    Tree->SetFocus();
  }
  PVirtualNode Row(Cardinal I) { return Tree->ChildAt(nullptr, I); }
  // Where the edit is: "row,col" or "none"; the focused cell after it.
  std::string Editing() {
    if (!Tree->IsEditing()) return "none";
    return std::to_string(Tree->EditingNode()->Index) + "," + std::to_string(Tree->EditColumn());
  }
  std::string FocusedCell() {
    return Tree->FocusedNode()
               ? std::to_string(Tree->FocusedNode()->Index) + "," + std::to_string(Tree->FocusedColumn())
               : "none";
  }
};
