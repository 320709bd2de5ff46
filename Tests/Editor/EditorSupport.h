// Helpers of the editor tests: a recording interpreter, a device over the
// recording target (fixed metrics: font height -16 gives 8-pixel advances)
// and an editor with a text loaded through its markup document.
#pragma once

#include <string>
#include <vector>

#include "Drawing/Canvas_xT.h"
#include "Drawing/DC_xT.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/Recording_y.h"
#include "TextBuffer/TextItems_xT.h"

// Logs every call as "<Name>.<Operation>" into a shared list; Exec of its
// own command sets the result (and error text when given); a swallowing
// interpreter answers a new cmdNone.
class TyRecordingInterpreter : public TxObject, public virtual IxEditorCMDInterpreter {
 public:
  TyRecordingInterpreter(std::string Name, std::vector<std::string>& Log) : _Name(std::move(Name)), _Log(Log) {}
  Ref<IxEditorCMD> MapKeyDown(uint16_t Key, TxShiftState) override {
    _Log.push_back(_Name + ".MapKeyDown");
    return NewEditorCMD(Key == MapsKey ? Maps : TxEditorCommand::cmdNone);
  }
  Ref<IxEditorCMD> MapKeyUp(uint16_t, TxShiftState) override {
    _Log.push_back(_Name + ".MapKeyUp");
    return NewEditorCMD(TxEditorCommand::cmdNone);
  }
  Ref<IxEditorCMD> MapKeyPress(Char, TxShiftState) override {
    _Log.push_back(_Name + ".MapKeyPress");
    return NewEditorCMD(TxEditorCommand::cmdNone);
  }
  Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& C) override {
    _Log.push_back(_Name + ".Exec");
    if (Swallow) return NewEditorCMD(TxEditorCommand::cmdNone);
    if (Drop) return nullptr;
    if (C->getCommand() == Handles) {
      Params.clear();
      for (Integer I = 1; I <= 8; ++I) Params.push_back(C->getParams(I));
      if (Action) Action(C);
      C->setResult(Result);
      if (!Error.empty()) C->setError(Error);
    }
    return C;
  }
  Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& C) override {
    _Log.push_back(_Name + ".ExecAfter");
    return C;
  }
  TxEditorCommand Handles = TxEditorCommand::cmdNone;
  TxEditorCommand Maps = TxEditorCommand::cmdNone;
  uint16_t MapsKey = 0xFFFF;
  bool Result = true;
  String Error;
  bool Swallow = false;
  bool Drop = false;
  std::function<void(const Ref<IxEditorCMD>&)> Action;
  std::vector<TyVariant> Params;

 private:
  std::string _Name;
  std::vector<std::string>& _Log;
};

// A device over the recording target of the given size.
class TyRecordingDevice : public TxObject, public virtual IxDC {
 public:
  TyRecordingDevice(Integer Width, Integer Height)
      : _DC(CreateRecordingDC(Width, Height)), _Width(Width), _Height(Height) {}
  ~TyRecordingDevice() noexcept override { DeleteDC(_DC); }
  void BeginPaint(bool, HDC) override { ++Begins; }
  void EndPaint(bool, HDC) override { ++Ends; }
  void PushDC(HDC) override {}
  void PopDC() override {}
  HDC getDC() override { return _DC; }
  Ref<IxDisplayRect> getClipExtent() override { return New<TxDisplayRect>(0, 0, _Width, _Height); }
  Integer getClientWidth() override { return _Width; }
  Integer getClientHeight() override { return _Height; }
  bool getVisible() override { return Visible; }
  void setVisible(bool V) override { Visible = V; }
  Integer Begins = 0, Ends = 0;
  bool Visible = true;

 private:
  HDC _DC;
  Integer _Width, _Height;
};

// An editor over a recording canvas: 8-pixel characters, 20-pixel rows.
inline Ref<TxEditor> MakeTestEditor(StringView Text, Integer Width = 400, Integer Height = 200,
                                    Ref<TyRecordingDevice>* Device = nullptr) {
  Ref<TxEditor> E = New<TxEditor>();
  Ref<TyRecordingDevice> D = New<TyRecordingDevice>(Width, Height);
  Ref<IxCanvas> C = New<TxCanvas>(Ref<IxDC>(D));
  C->getFont()->setHeight(-16);
  C->getFont()->setName(u"DejaVu Sans");
  E->AttachCanvas(C, false, nullptr);
  E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
  E->setClientSize(Width, Height);
  E->setCharMetrics(20, 8);
  if (Device) *Device = D;
  return E;
}

// A headless editor whose document was loaded from URL (a real one).
inline Ref<TxEditor> MakeTestEditorAt(StringView URL, StringView Text) {
  Ref<TxEditor> E = New<TxEditor>();
  E->getMarkupDocument()->LoadText__PARALLEL__(New<CyURL>(String(URL)), true, Text);
  return E;
}

// A text position (column, line) and the two ends of an editor's selection.
struct TyPos {
  Int64 C, L;
  friend bool operator==(const TyPos&, const TyPos&) = default;
  friend std::ostream& operator<<(std::ostream& O, const TyPos& P) { return O << "(" << P.C << ", " << P.L << ")"; }
};
inline TyPos CaretPos(const Ref<TxEditor>& E) { return {E->getCharOffset(), E->getLine()}; }
inline TyPos SidekickPos(const Ref<TxEditor>& E) { return {E->getCharOffset2(), E->getLine2()}; }
// The text of line L (without its line break).
inline String LineText(const Ref<TxEditor>& E, Integer L) {
  return String(E->getMarkupDocument()->getTextList()->getItems(L)->TextUTF16.getAsView());
}
// Selects from Other to Caret through Exec.
inline void SelectPos(const Ref<TxEditor>& E, TyPos Caret, TyPos Other) {
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Caret.C, Caret.L, Other.C, Other.L}));
}
