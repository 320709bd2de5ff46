/*
 * Carries the editor's commands, nested update blocks, row counting, scrolling and file-kind
 * changes over one text document. A load, save or format is wrapped as a command and handed to
 * Exec, which runs it through up to three interpreters inside a block; closing the outermost block
 * brings caret, scroll bars and painted lines up to date and reports the change. Row counts live
 * in the text list beside an anchor line, from which row positions are reckoned, so code that
 * changes counts must also keep the anchor and total right. Cached line layouts must be cleared
 * when width, tabs, character height or text options change.
 */
#include "Editor/EditorPrivate_xT.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Controls/Clipboard_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Editor/EditorCMDInterpreterED_xT.h"
#include "IO/RewindableInputSource_y.h"
#include "IO/URLSyntax_y.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Exceptions_y.h"
#include "System/GUID_y.h"
#include "System/UserInterfaceHost_y.h"
#include "Text/Parameters_y.h"
#include "Text/Streams_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/Filetype_y.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/IndentationDetector_y.h"

namespace {

// Goes to yAssert together with one of the numbers below, so that a failed assertion can be told
// apart: 20 is raised in Query, 21 in getLastUnfoldedLineRow.
constexpr StringView EditorUnit = u"Windows/Editor/Editor_xT.cpp";
constexpr Integer AssertQueryValue = 20;
constexpr Integer AssertNoUnfoldedRow = 21;
// The message an editor posts to itself to preload its grammars.
constexpr UINT WM_PRELOAD_XML_SYNTAX = 0x0400 + 123;

using BU = TxEditorBlockUpdate;
// The kinds held while Exec runs a command: painting, caret moves and the text-changed event wait
// until its interpreters are done.
constexpr TxEditorBlockUpdates ExecBlock =
    BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateTextChanged});
// Kept apart from ExecBlock because Exec opens it for cmdText only.
constexpr TxEditorBlockUpdates UndoBlock = BlockUpdates({BU::BlockUpdateUndoRedo});
// The kinds reported to OnBeginBlockUpdate and OnEndBlockUpdate.
constexpr TxEditorBlockUpdates ReportedKinds =
    BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateText, BU::BlockUpdateUndoRedo,
                  BU::BlockUpdateXMLHighlighter});

// Closes a block update on every path.
using TyBlockUpdate = TyEditorBlockGuard;

// A canvas paint bracket that closes on every path.
using TyCanvasBracket = TyCanvasPaintGuard;

// Narrows without a range check, so the caller must pass a line, column or count that fits in 32
// bits.
Integer I32(Int64 V) { return static_cast<Integer>(V); }

}  // namespace

// The order matters: selection, markers, lock and text list are taken from the document, and the
// line mapper needs the text list. The load and save handlers are connected last, when the members
// they touch exist.
TxEditor::TxEditor(TWinControl* Owner) : TxControl(Owner), _Private(std::make_unique<TxEditorPrivate>()) {
  _Private->_GUID = NewGUIDString();
  _Private->_MarkupDocument = New<TxMarkupDocument>();
  _Private->_MarkupSelection = _Private->_MarkupDocument->CreateMarkupSelection();
  _Private->_MarkupMarkers = _Private->_MarkupDocument->CreateMarkupMarkers();
  _Private->_Lock = _Private->_MarkupDocument->getLock();
  _Private->_WrapInfoCache = New<CyWrapInfoCache>();
  // These two slots start with interpreters that stand for none, so MapKeyDown, MapKeyUp,
  // MapKeyPress and Exec can call through them without testing for null.
  _Private->_EditorCMDInterpreterAC = New<TxEditorCMDInterpreterNIL>();
  _Private->_EditorCMDInterpreterCC = New<TxEditorCMDInterpreterNIL>();
  _Private->_EditorCMDInterpreterED = New<TxEditorCMDInterpreterED>(*this);
  // The baseline for OnTextChanged: EndBlockUpdate raises the event only when the document's ID
  // has risen above this number.
  _Private->_UpdateTextChangedUniqueCurrentID = _Private->_MarkupDocument->getUniqueCurrentID();
  _Private->_XMLSmartCompletion = New<TxXMLSmartCompletionNIL>();
  _Private->_TextList = _Private->_MarkupDocument->getTextList();
  _Private->_TextItems = _Private->_TextList->getTextItems();
  // The same list as _TextList through its writable interface. Row counts, anchor and totals are
  // set through this one; code that only reads uses the other.
  _Private->_TextListRW = QueryOrRaise<IxTextList>(_Private->_TextList);
  _Private->_LineMapper = New<CyLineMapper>(*this, _Private->_TextList, _Private->_CharHeight);
  _Private->_UntitledURL = ProgramFolderFileURL(u"Untitled.xml");
  _Private->_LineColoring = CreateLineColoring(_Private->_FiletypeTools);
  // A replaceable hook that starts with the platform's answer. Query tests it before the call, so
  // an empty hook means that nothing can be pasted.
  ClipboardCanPasteText = [] { return ::ClipboardCanPasteText(); };
  _Private->_MarkupSelection->setOnLoadBinary([this](IxObject*) { AfterLoad(OnLoadBinary); });
  _Private->_MarkupSelection->setOnLoadText([this](IxObject*) { AfterLoad(OnLoadText); });
  _Private->_MarkupSelection->setOnLoadURL([this](IxObject*) { AfterLoad(OnLoadURL); });
  // The new address is stored before AfterLoad, so that the load event, and getURL asked from
  // within it, already see it. A null address keeps the former one.
  _Private->_MarkupSelection->setOnLoadBufferedInputStream([this](IxObject*, const Ref<IyURL>& UntitledURL) {
    if (UntitledURL) _Private->_UntitledURL = UntitledURL;
    AfterLoad(OnLoadBufferedInputStream);
  });
  _Private->_MarkupSelection->setOnLoadTemplate(
      [this](IxObject*, const Ref<IyURL>& UntitledURL, bool, bool Format, TyXMLFormattingOptions StartOptions,
             TyXMLLayoutOptions,
             bool UseStartPoint) { LoadTemplateEvent(UntitledURL, Format, StartOptions, UseStartPoint); });
  // The kind is checked before the indentation, because AutoDetectIndentation looks at XML
  // documents only and asks for the current kind.
  _Private->_MarkupSelection->setOnSave([this](IxObject*) {
    CheckFiletypeAfterSave();
    AutoDetectIndentation();
    if (OnSave) OnSave(this);
  });
  // Undone by DisconnectTextEvents in the destructor; the two must stay a pair.
  ConnectTextEvents();
}

// Readers may keep the document after the editor is gone: its selection
// must not call back into this object then.
TxEditor::~TxEditor() noexcept {
  // Whoever keeps a plain pointer to this editor (the completion popup)
  // forgets it first.
  BestEffort([&] {
    if (const TxEditorGoneHook& Gone = GetEditorGoneHook()) Gone(this);
  });
  // The window goes while the editor still answers its messages.
  BestEffort([&] { DestroyHandle(); });
  // These six handlers captured this object in the constructor. A handler added there must be
  // cleared here as well, or a selection that outlives the editor would call into freed memory.
  _Private->_MarkupSelection->setOnLoadBinary(nullptr);
  _Private->_MarkupSelection->setOnLoadText(nullptr);
  _Private->_MarkupSelection->setOnLoadURL(nullptr);
  _Private->_MarkupSelection->setOnLoadBufferedInputStream(nullptr);
  _Private->_MarkupSelection->setOnLoadTemplate(nullptr);
  _Private->_MarkupSelection->setOnSave(nullptr);
  DisconnectTextEvents();
}

// Replaces whatever was bound to the former canvas. A null canvas leaves the editor without a
// caret, and the callers in this class test for that. The scroll bars are only dropped here;
// getHorzScrollBar and getVertScrollBar make new ones when next asked.
void TxEditor::AttachCanvas(const Ref<IxCanvas>& Canvas, bool Focused, TyWindowHandle Window) {
  _Canvas = Canvas;
  ++_Private->_CanvasChanges;
  _Private->_Window = Window;
  _Private->_Focused = Focused;
  _Private->_Caret =
      Canvas ? Ref<IyCaret>(New<CyCaret>(Canvas, _Private->_CaretColor, Focused, static_cast<HWND>(Window))) : nullptr;
  // Scroll bars keep the canvas offset; new ones follow the new canvas.
  _Private->_HorzScrollBar = _Private->_VertScrollBar = nullptr;
}

// Only the width decides where lines wrap, so a change of height alone leaves the row counts as
// they are and just brings the bars up to date.
void TxEditor::setClientSize(Integer Width, Integer Height) {
  if (Width == _Private->_ClientWidth && Height == _Private->_ClientHeight) return;
  const bool WidthChanged = Width != _Private->_ClientWidth;
  _Private->_ClientWidth = Width;
  _Private->_ClientHeight = Height;
  // Updating the bars can itself change the client size and lead back here. In that nested case
  // the position is not recomputed: CalcAllRowCount gets false, returns null, and the bars keep
  // the position they have.
  if (WidthChanged && (_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap))) {
    _Private->_WrapInfoCache->Clear();
    UpdateVisualScrollBars(CalcAllRowCount(!_Private->_UpdatingVisualScrollBars, false));
  } else {
    UpdateVisualScrollBars(nullptr);
  }
}

// Both measures are kept at 1 or more, since the height is a divisor in the row arithmetic, as in
// UpdateAnchor and getAverageFullyVisibleLineCountRow.
void TxEditor::setCharMetrics(Integer CharHeight, Integer CharWidth) {
  _Private->_CharWidth = std::max<Integer>(CharWidth, 1);
  if (CharHeight == _Private->_CharHeight) return;
  _Private->_CharHeight = std::max<Integer>(CharHeight, 1);
  // The mapper receives the height when it is made, so a new height needs a new mapper. It must be
  // in place before CalcAllRowCount, which turns rows into pixels through it.
  _Private->_LineMapper = New<CyLineMapper>(*this, _Private->_TextList, _Private->_CharHeight);
  _Private->_WrapInfoCache->Clear();
  UpdateVisualScrollBars(CalcAllRowCount(true, false));
}

// --- Commands -------------------------------------------------------------

Ref<IxEditorCMD> TxEditor::MapKeyDown(uint16_t CharCode, TxShiftState Keys) {
  // Asks the interpreters in turn and stops at the first real command: CC, then AC, then ED, so
  // the editing interpreter sees only keys the others left alone. Exec runs them in a different
  // order, AC before CC.
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdNone);
  for (const Ref<IxEditorCMDInterpreter>& I :
       {_Private->_EditorCMDInterpreterCC, _Private->_EditorCMDInterpreterAC, _Private->_EditorCMDInterpreterED})
    if (C->getCommand() == TxEditorCommand::cmdNone) C = I->MapKeyDown(CharCode, Keys);
  return C;
}

// Keeps the same precedence as MapKeyDown; a change of order belongs in all three mapping methods.
Ref<IxEditorCMD> TxEditor::MapKeyUp(uint16_t CharCode, TxShiftState Keys) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdNone);
  for (const Ref<IxEditorCMDInterpreter>& I :
       {_Private->_EditorCMDInterpreterCC, _Private->_EditorCMDInterpreterAC, _Private->_EditorCMDInterpreterED})
    if (C->getCommand() == TxEditorCommand::cmdNone) C = I->MapKeyUp(CharCode, Keys);
  return C;
}

Ref<IxEditorCMD> TxEditor::MapKeyPress(Char Ch, TxShiftState Keys) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdNone);
  for (const Ref<IxEditorCMDInterpreter>& I :
       {_Private->_EditorCMDInterpreterCC, _Private->_EditorCMDInterpreterAC, _Private->_EditorCMDInterpreterED})
    if (C->getCommand() == TxEditorCommand::cmdNone) C = I->MapKeyPress(Ch, Keys);
  return C;
}

// Runs a command through the interpreters in two passes, first Exec and then ExecAfter, each time
// AC, CC, ED. A read-only document skips AC and CC but still reaches ED, which therefore has to
// deal with commands that would change the text.
TyVariant TxEditor::Exec(const Ref<IxEditorCMD>& EditorCMD) {
  const TxEditorCommand Command = EditorCMD->getCommand();
  if (Command == TxEditorCommand::cmdNone || Command == TxEditorCommand::cmdUnknown) return TyVariant();
  // Everything one cmdText types, automatic completion included, is one
  // undo step.
  TyBlockUpdate Undo(*this, Command == TxEditorCommand::cmdText ? UndoBlock : 0, u"");
  // Declared after Undo and so closed before it: for a cmdText, OnTextChanged is raised while the
  // undo block is still open.
  TyBlockUpdate Block(*this, ExecBlock, u"");
  // The command in hand may be replaced on the way, while EditorCMD stays the caller's object.
  // LoadURL, Save and others read error and result from the object they passed in, so an
  // interpreter has to write them there.
  Ref<IxEditorCMD> C = EditorCMD;
  // Each interpreter may hand on the command, a replacement or nothing. The
  // interpreter is held for its call: a load inside it installs new ones.
  auto Pass = [&C](Ref<IxEditorCMDInterpreter> I, bool After) {
    // Once an interpreter returns null the command is used up, and the remaining calls in both
    // passes are skipped.
    if (C) C = After ? I->ExecAfter(C) : I->Exec(C);
  };
  if (!getIsReadOnly()) {
    Pass(_Private->_EditorCMDInterpreterAC, false);
    Pass(_Private->_EditorCMDInterpreterCC, false);
  }
  Pass(_Private->_EditorCMDInterpreterED, false);
  // Asked a second time on purpose: the command just run, a load for instance, may have changed
  // the answer.
  if (!getIsReadOnly()) {
    Pass(_Private->_EditorCMDInterpreterAC, true);
    Pass(_Private->_EditorCMDInterpreterCC, true);
  }
  Pass(_Private->_EditorCMDInterpreterED, true);
  UpdateVisualScrollBars(nullptr);
  UpdateVisualCaret();
  // Null tells a command that an interpreter used up from one that was never run, for which the
  // empty variant was returned above. Otherwise the result comes from the last command in the
  // chain, not necessarily the one passed in.
  if (!C) return TyVariant(TyVariantNull{});
  return TyVariant(C->getResult());
}

// Answers whether a command is possible now, without running it. Queries whose command would
// change the text also need a writable document; copying and selecting do not.
TyVariant TxEditor::Query(TxEditorQuery Q) {
  const bool Writable = !getIsReadOnly();
  switch (Q) {
    case TxEditorQuery::cmdCanCopyToClipboard:
      return !_Private->_MarkupSelection->getIsEmpty();
    case TxEditorQuery::cmdCanCutToClipboard:
      return !_Private->_MarkupSelection->getIsEmpty() && Writable;
    case TxEditorQuery::cmdCanPasteFromClipboard:
      return Writable && ClipboardCanPasteText && ClipboardCanPasteText();
    case TxEditorQuery::cmdCanCopyPathToClipboard:
      // getPath is empty for an untitled document and for an address that is neither local nor on
      // the network, so neither offers a path to copy.
      return !getPath().empty();
    case TxEditorQuery::cmdCanCopyURLToClipboard:
      return true;
    case TxEditorQuery::cmdCanSelectAll:
      return !_Private->_MarkupDocument->getIsBinary();
    case TxEditorQuery::cmdCanUndo:
      return _Private->_MarkupSelection->CanUndo() && Writable;
    case TxEditorQuery::cmdCanRedo:
      return _Private->_MarkupSelection->CanRedo() && Writable;
  }
  // Reached only by a value that the switch does not know; a new query needs a case above.
  yAssert(false, EditorUnit, AssertQueryValue);
  return TyVariant();
}

// How many blocks of one kind are open at the moment: 0 means none, 2 means one nested in another.
Integer TxEditor::getBlockUpdateDepth(TxEditorBlockUpdate Kind) const {
  switch (Kind) {
    case BU::BlockUpdateCanvas:
      return _Private->_UpdateCanvas;
    case BU::BlockUpdateCaret:
      return _Private->_UpdateCaret;
    case BU::BlockUpdateText:
      return _Private->_UpdateText;
    case BU::BlockUpdateTextChanged:
      return _Private->_UpdateTextChanged;
    case BU::BlockUpdateUndoRedo:
      return _Private->_UpdateUndoRedo;
    case BU::BlockUpdateXMLHighlighter:
      return _Private->_UpdateXMLHighlighter;
  }
  return 0;
}

// Picks from Updates the reported kinds whose depth is exactly Level. Asked after counting up with
// Level 1, it gives the kinds just opened; asked after counting down with Level 0, the kinds just
// closed. If a caret block is opened inside another, its depth is 2, and the inner one is not
// reported.
TxEditorBlockUpdates TxEditor::OuterKinds(TxEditorBlockUpdates Updates, Integer Level) const {
  TxEditorBlockUpdates S = 0;
  for (unsigned K = 0; K < 6; ++K) {
    // Relies on the six kinds being numbered from 0 to 5 without a gap; a further kind needs a
    // higher bound.
    const auto Kind = static_cast<BU>(K);
    if (HasBlockUpdate(Updates & ReportedKinds, Kind) && getBlockUpdateDepth(Kind) == Level) S |= BlockUpdates({Kind});
  }
  return S;
}

// Counts each requested kind separately, and only the step from 0 to 1 has an effect, so blocks
// may nest freely. Each call needs an EndBlockUpdate with the same kinds, which TyBlockUpdate
// ensures even when an exception passes through.
void TxEditor::BeginBlockUpdate(TxEditorBlockUpdates Updates, StringView Name) {
  if (HasBlockUpdate(Updates, BU::BlockUpdateCanvas)) {
    // Remembers the canvas that was begun, because _Canvas may be replaced before the block ends
    // and EndPaint must go to the one that got BeginPaint. With no canvas, nothing is begun and
    // nothing will be ended.
    if (_Private->_UpdateCanvas == 0 && (_Private->_UpdateCanvasOn = _Canvas)) {
      _Canvas->BeginPaint(0, true, nullptr);
      if (_Private->_Caret) _Private->_Caret->Hide();
      getXMLExpert()->Hide();
    }
    ++_Private->_UpdateCanvas;
  }
  if (HasBlockUpdate(Updates, BU::BlockUpdateCaret)) ++_Private->_UpdateCaret;
  if (HasBlockUpdate(Updates, BU::BlockUpdateUndoRedo)) {
    // Only the outermost block names the undo step; the name of a nested block is dropped.
    if (_Private->_UpdateUndoRedo == 0) _Private->_MarkupDocument->BeginDoBlock(Name);
    ++_Private->_UpdateUndoRedo;
  }
  if (HasBlockUpdate(Updates, BU::BlockUpdateXMLHighlighter)) ++_Private->_UpdateXMLHighlighter;
  if (HasBlockUpdate(Updates, BU::BlockUpdateText)) {
    // A text block keeps its own canvas and paint bracket, apart from those of a canvas block, so
    // the two kinds can overlap and end in either order.
    if (_Private->_UpdateText == 0 && (_Private->_UpdateTextOn = _Canvas)) _Canvas->BeginPaint(0, true, nullptr);
    ++_Private->_UpdateText;
  }
  if (HasBlockUpdate(Updates, BU::BlockUpdateTextChanged)) ++_Private->_UpdateTextChanged;
  // Raised after the counting, so a handler already finds the block open.
  if (OnBeginBlockUpdate)
    if (const TxEditorBlockUpdates Outer = OuterKinds(Updates, 1)) OnBeginBlockUpdate(this, Outer);
}

// Places the caret when a canvas block ends. A selection that is not empty gives the caret a
// height of 0, so no bar is drawn beside the selected text.
void TxEditor::ShowCaretAtSelection() {
  if (!_Private->_Caret || !_Private->_Caret->getActive()) return;
  const TRect64 E = CaretRect();
  const TPoint P{static_cast<Integer>(E.Left), static_cast<Integer>(E.Top)};
  // A move, not a show: scrolling inside the block may have shown it.
  _Private->_Caret->MoveTo(_Private->_CaretColor, P,
                           _Private->_MarkupSelection->getIsEmpty() ? _Private->_CharHeight : 0);
}

// Closes the kinds in a fixed order: canvas, caret, undo, highlighter, text, text changed, and
// last the report. The text part needs the caret count lowered first, because UpdateVisualCaret
// does nothing while a caret block is open.
void TxEditor::EndBlockUpdate(TxEditorBlockUpdates Updates) {
  if (HasBlockUpdate(Updates, BU::BlockUpdateCanvas)) {
    if (--_Private->_UpdateCanvas == 0 && _Private->_UpdateCanvasOn) {
      // Taken out of the member before the drawing, so that a block opened by the calls below
      // starts with a slot of its own.
      const Ref<IxCanvas> Began = std::move(_Private->_UpdateCanvasOn);
      _Private->_UpdateCanvasOn = nullptr;
      // The canvas closes even when placing the caret fails. A canvas made
      // during the block is painted whole anyway: only its own bracket ends.
      try {
        // The underline and the caret are drawn before EndPaint, so they appear together with the
        // rest of the block's painting.
        if (Began == _Canvas) {
          UpdateVisualGuideLines();
          getXMLExpert()->MoveTo(getLine(), getLinepos());
          ShowCaretAtSelection();
        }
      } catch (...) {
        Began->EndPaint(true, nullptr);
        throw;
      }
      Began->EndPaint(true, nullptr);
    }
  }
  if (HasBlockUpdate(Updates, BU::BlockUpdateCaret)) --_Private->_UpdateCaret;
  if (HasBlockUpdate(Updates, BU::BlockUpdateUndoRedo))
    if (--_Private->_UpdateUndoRedo == 0) _Private->_MarkupDocument->EndDoBlock();
  if (HasBlockUpdate(Updates, BU::BlockUpdateXMLHighlighter))
    if (--_Private->_UpdateXMLHighlighter == 0) UpdateNonVisualHighlighter();
  if (HasBlockUpdate(Updates, BU::BlockUpdateText)) {
    // With the count at 0 the calls below take effect; during the block UpdateVisualScrollBars,
    // EnsureCaretIsVisible and UpdateVisualCaret return at once.
    if (--_Private->_UpdateText == 0) {
      const Ref<IxCanvas> Began = std::move(_Private->_UpdateTextOn);
      _Private->_UpdateTextOn = nullptr;
      // The canvas closes on every path, so that what was painted reaches
      // the window.
      const TyCaretExtentHold Hold(*this);
      try {
        UpdateVisualGutter();
        // The range has to fit the changed text before the view is scrolled to the caret, or the
        // bar would still work with the old limits.
        UpdateVisualScrollBars(nullptr);
        EnsureCaretIsVisible();
        // The lines first: the caret saves the pixels under it as painted.
        PaintNotedText();
        UpdateVisualCaret();
      } catch (...) {
        // Ranges noted for this block are dropped, so that a later block does not paint lines that
        // may no longer exist.
        _Private->_TextPaintRanges.clear();
        if (Began) Began->EndPaint(true, nullptr);
        throw;
      }
      if (Began) Began->EndPaint(true, nullptr);
    }
  }
  if (HasBlockUpdate(Updates, BU::BlockUpdateTextChanged)) {
    // A block that changed nothing raises no event, since the ID has not risen.
    if (--_Private->_UpdateTextChanged == 0 &&
        _Private->_MarkupDocument->getUniqueCurrentID() > _Private->_UpdateTextChangedUniqueCurrentID) {
      if (OnTextChanged) OnTextChanged(this);
      // Read again after the event, so edits made by the handler do not count as new changes. With
      // a baseline of 5, a block that reaches 8 and a handler that reaches 9, the baseline becomes
      // 9 and the next idle block stays silent.
      _Private->_UpdateTextChangedUniqueCurrentID = _Private->_MarkupDocument->getUniqueCurrentID();
    }
  }
  // Raised after the counts went down, so a handler finds the kinds closed and may open a new
  // block.
  if (OnEndBlockUpdate)
    if (const TxEditorBlockUpdates Outer = OuterKinds(Updates, 0)) OnEndBlockUpdate(this, Outer);
}

// --- Loading and saving ---------------------------------------------------

namespace {

// Wraps an object reference as a command argument; the arguments of a command are positional, so
// their order below is part of the contract with the interpreter.
TyVariant Obj(const Ref<IxObject>& O) { return TyVariant(O); }

}  // namespace

// Loading goes through Exec like typing does, so a load gets the same blocks and the same final
// update of scroll bars and caret.
bool TxEditor::LoadBinary(const Ref<IyURL>& BaseURL, StringView Text) {
  return VariantToBoolean(Exec(NewEditorCMD(TxEditorCommand::cmdLoadBinary, {Obj(BaseURL), String(Text)})));
}

bool TxEditor::LoadBufferedInputStream(const Ref<IyURL>& BaseURL, bool BaseURLIsReal,
                                       const Ref<IyBufferedInputStream>& BufferedInputStream) {
  return VariantToBoolean(Exec(NewEditorCMD(TxEditorCommand::cmdLoadBufferedInputStream,
                                            {Obj(BaseURL), BaseURLIsReal, Obj(BufferedInputStream)})));
}

bool TxEditor::LoadTemplate(const Ref<IyURL>& URL, const Ref<IyParameters>& Parameters, bool Check, bool Format,
                            TyXMLFormattingOptions StartXMLFormattingOptions, TyXMLLayoutOptions StartXMLLayoutOptions,
                            const Ref<IyURL>& UntitledURL, bool UseStartPoint, String& Error) {
  // A null parameter set is replaced by an empty one, so the command carries an object in that
  // place in either case.
  const Ref<IyParameters> P = Parameters ? Parameters : Ref<IyParameters>(New<CyParameters>());
  // The option sets travel as plain bit numbers. The command is held here because its error text
  // and result are read from it after Exec.
  Ref<IxEditorCMD> C =
      NewEditorCMD(TxEditorCommand::cmdLoadTemplate,
                   {Obj(URL), Obj(P), Obj(UntitledURL), Check, Format, Int64(StartXMLFormattingOptions.Bits()),
                    Int64(StartXMLLayoutOptions.Bits()), UseStartPoint});
  Exec(C);
  Error = C->getError();
  return C->getResult();
}

bool TxEditor::LoadText(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, StringView Text) {
  return VariantToBoolean(
      Exec(NewEditorCMD(TxEditorCommand::cmdLoadText, {Obj(BaseURL), BaseURLIsReal, String(Text)})));
}

// The placeholder address is marked as not real, so the text loaded this way counts as untitled.
bool TxEditor::LoadText(StringView Text) { return LoadText(PlaceholderFileURL(), false, Text); }

// Clearing is a load of empty text under the placeholder address, not an edit of the present
// document.
bool TxEditor::Clear() { return LoadText(u""); }

// A failure is reported twice over, by the returned false and by the text in Error; Error is
// overwritten in either case.
bool TxEditor::LoadURL(const Ref<IyURL>& URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>& ErrorHandler) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdLoadURL, {Obj(URL), Obj(ErrorHandler)});
  Exec(C);
  Error = C->getError();
  return C->getResult();
}

bool TxEditor::Save(String& Error) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdSave);
  Exec(C);
  Error = C->getError();
  return C->getResult();
}

bool TxEditor::SaveAs(const Ref<IyURL>& URL, bool BOM, const Ref<IyEncoding>& Encoding, StringView NL, String& Error) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdSaveAs, {Obj(URL), BOM, Obj(Encoding), String(NL)});
  Exec(C);
  Error = C->getError();
  return C->getResult();
}

// Writes to the selection directly, without the interpreters, so no automatic completion reacts.
// setSelectedText is the way that does go through Exec.
void TxEditor::ReplaceSelection(StringView ReplaceWith, bool KeepSelection) {
  TyBlockUpdate Block(*this, BlockUpdates({BU::BlockUpdateCanvas}), u"");
  const Ref<IxMarkupPoint> Start = _Private->_MarkupSelection->getMPMin();
  // The start is kept as plain numbers, because the replacement may move the point itself.
  // Replacing from column 3 with two characters then selects columns 3 to 5 when KeepSelection is
  // set.
  const Int64 C = Start->getLinepos(), L = Start->getLine();
  _Private->_MarkupSelection->setText(ReplaceWith);
  if (KeepSelection)
    _Private->_MarkupSelection->MoveTo(_Private->_MarkupDocument->CreateMarkupPoint(I32(C), I32(L)),
                                       _Private->_MarkupSelection->getMPMax());
}

Ref<IyFIFO> TxEditor::CreateFIFO() { return CreateFIFOForceNL(_Private->_MarkupDocument->getNL()); }

Ref<IyFIFO> TxEditor::CreateFIFOForceNL(StringView NL) {
  const Ref<IxTextListRD>& T = _Private->_TextList;
  return T->getFIFOUTF16LE(false, NL, 1, I32(T->getCount()));
}

// --- Snapshots ------------------------------------------------------------

namespace {

// The read lock, released on every path.
struct TyReadLock {
  // Null means that no lock is held. The field is set only after the lock was entered, so a path
  // that returns early releases nothing.
  IyLock* Lock = nullptr;
  ~TyReadLock() {
    if (Lock) Lock->LeaveReadLock();
  }
};

}  // namespace

// Gives one in-memory copy per version of the text, shared by the readers of that version. A copy
// made at ID 12 serves a request at ID 12; at ID 13 a new one is built and takes its place.
Ref<CyEditorInMemory> TxEditor::CachedSnapshot(bool MainThreadStream) {
  // Called with the read lock held: the change ID cannot move meanwhile.
  const Int64 ID = _Private->_MarkupDocument->getUniqueCurrentID();
  {
    // Several readers can hold the read lock at the same time, so the cached pair of copy and ID
    // needs a mutex of its own. It is let go while the stream is built, so that readers do not
    // wait for each other's work.
    std::lock_guard<std::mutex> G(_Private->_LockEditorInMemoryGuard);
    if (_Private->_LockEditorInMemory && ID <= _Private->_LockEditorInMemoryUniqueID)
      return _Private->_LockEditorInMemory;
  }
  Ref<IyRewindableInputStream> Stream;
  // The two stream classes differ in the thread they are meant for; the caller passes true only
  // when it runs on the main thread.
  if (MainThreadStream) Stream = New<CyEditorRewindableInputStream__MAIN_THREAD__>(_Private->_MarkupDocument);
  else Stream = New<CyEditorRewindableInputStream__THREAD_SAFE__>(_Private->_MarkupDocument);
  const Ref<CyEditorInMemory> S = New<CyEditorInMemory>(_Private->_MarkupDocument->getFiletype(), Stream);
  std::lock_guard<std::mutex> G(_Private->_LockEditorInMemoryGuard);
  // Another reader may have stored the same version meanwhile: keep one.
  if (_Private->_LockEditorInMemory && ID <= _Private->_LockEditorInMemoryUniqueID)
    return _Private->_LockEditorInMemory;
  // Copy and ID must change together under the mutex, or a reader could take an old copy for the
  // new version.
  _Private->_LockEditorInMemory = S;
  _Private->_LockEditorInMemoryUniqueID = ID;
  return S;
}

// The thread decides the path: the main thread waits for the lock and gets a fresh stream, while a
// worker gets the shared snapshot or null. Callers on a worker thread must therefore test the
// result.
Ref<IyXMLInputData> TxEditor::CreateXMLInputData() {
  TyReadLock Held;
  if (IsProcessMainThread()) {
    _Private->_Lock->EnterReadLock();
    Held.Lock = _Private->_Lock.get();
    // The result is built before Held is destroyed, so the stream is made while the read lock
    // still keeps the text in place.
    return New<CyXMLInputDataFromRewindableInputStream>(
        _Private->_MarkupDocument->getFiletype(),
        New<CyEditorRewindableInputStream__MAIN_THREAD__>(_Private->_MarkupDocument));
  }
  // A worker never waits for the writer: the text is changing, so its run
  // is stale anyway; nil tells it apart from an empty document.
  if (!_Private->_Lock->EnterReadLockOrSkip()) return nullptr;
  Held.Lock = _Private->_Lock.get();
  // With _LockFocus set the shared snapshot is passed over, neither used nor replaced, and a
  // stream is made for this call alone.
  if (_Private->_LockFocus)
    return New<CyXMLInputDataFromRewindableInputStream>(
        _Private->_MarkupDocument->getFiletype(),
        New<CyEditorRewindableInputStream__THREAD_SAFE__>(_Private->_MarkupDocument));
  return CachedSnapshot(false)->CreateXMLInputData();
}

// Carries the document's kind with an empty stream, for callers that need to know what the
// document is but not its text. Unlike CreateXMLInputData it waits for the lock on every thread
// and does not return null for a busy document.
Ref<IyXMLInputData> TxEditor::CreateXMLInputDataWithoutContent() {
  _Private->_Lock->EnterReadLock();
  TyReadLock Held{_Private->_Lock.get()};
  return New<CyXMLInputDataFromRewindableInputStream>(_Private->_MarkupDocument->getFiletype(),
                                                      New<CyRewindableInputStreamNIL>());
}

// Takes no lock itself, so the caller has to make sure that the document stays unchanged while the
// stream is created.
Ref<IyXMLInputData> TxEditor::CreateXMLInputDataForWorker() {
  return New<CyXMLInputDataFromRewindableInputStream>(
      _Private->_MarkupDocument->getFiletype(),
      New<CyEditorRewindableInputStream__THREAD_SAFE__>(_Private->_MarkupDocument));
}

// Follows the same rule as CreateXMLInputData, waiting on the main thread and returning null on a
// worker when a writer is busy, but uses the shared snapshot on both.
Ref<IyXOMInputTree> TxEditor::CreateXOMInputTree() {
  TyReadLock Held;
  const bool Main = IsProcessMainThread();
  if (Main) _Private->_Lock->EnterReadLock();
  else if (!_Private->_Lock->EnterReadLockOrSkip()) return nullptr;
  Held.Lock = _Private->_Lock.get();
  return CachedSnapshot(Main)->CreateXOMInputTree();
}

// --- Rows -----------------------------------------------------------------

bool TxEditor::getRowMode() {
  // Tells whether row and line numbers may differ. Without wrapping a shown line has one row and a
  // folded one none, so the totals differ exactly when something is folded: 100 lines with 10
  // hidden give 90 rows. When this is false, callers can skip the row sums.
  if (_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) return true;
  const Ref<IxTextListRD>& T = _Private->_TextList;
  return (_Private->_TextOptions & TextOptionBit(TxTextOption::toFolding)) && T->getTotalRowCount() != T->getCount();
}

void TxEditor::LineExtentWrap(const Ref<IyLine>& Line, Integer, Integer, Ref<IyWrapInfo>& WrapInfo) {
  WrapInfo = LineWrapInfo(Line->getLine());
}

// Gets the layout of a line by the line's UniqueID. Tab width, client width and text options are
// not part of that key, which is why the setters for them clear the cache.
Ref<IyWrapInfo> TxEditor::LineWrapInfo(Int64 Line) {
  Ref<IyWrapInfo> W;
  const PxItem Item = _Private->_TextList->getItems(I32(Line));
  if (_Private->_WrapInfoCache->Retrieve(Item->UniqueID, W, Line)) return W;
  New<CyLineWrapper>()->Wrap((_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) != 0, _Canvas,
                             _Private->_CharHeight, _Private->_TabWidth, getClientWidth(), Item->TextUTF16.getAsText(),
                             Item->TextUTF16.Count, I32(Line), W);
  return W;
}

// Takes the column first and the line second, as the document does.
Ref<IxMarkupPoint> TxEditor::CreateMarkupPoint(Int64 C, Int64 L) {
  return _Private->_MarkupDocument->CreateMarkupPoint(I32(C), I32(L));
}

// Without wrapping, or without a canvas to measure on, a shown line counts as one row.
Integer TxEditor::MeasureRowCount(Integer L, const Ref<IyLineWrapper>& Wrapper) {
  if (!(_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) || !_Canvas) return 1;
  const PxItem Item = _Private->_TextList->getItems(L);
  return Wrapper->GetRowCount(true, _Canvas, _Private->_CharHeight, _Private->_TabWidth, getClientWidth(),
                              Item->TextUTF16.getAsText(), Item->TextUTF16.Count, L);
}

// Recounts the shown lines from LMin to LMax and corrects the sums by the difference only, so the
// cost depends on the range and not on the document. Limits outside the text are cut to it.
void TxEditor::RecountRange(Integer LMin, Integer LMax) {
  const Ref<IxTextList>& T = _Private->_TextListRW;
  LMin = std::max<Integer>(LMin, 1);
  LMax = std::min<Integer>(LMax, I32(T->getCount()));
  // An edit's recolouring asks for the lines after the changed ones too,
  // most often none.
  if (LMin > LMax) return;
  const bool Wrap = (_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) != 0;
  // Unwrapped, every shown line is one row: no wrapper measures.
  const Ref<IyLineWrapper> Wrapper = Wrap ? Ref<IyLineWrapper>(New<CyLineWrapper>()) : Ref<IyLineWrapper>();
  // Measuring needs the canvas open for painting; a null canvas makes the bracket do nothing,
  // which spares unwrapped text the cost.
  TyCanvasBracket Bracket(Wrap ? _Canvas : nullptr);
  const Int64 Anchor = T->getAnchorLine();
  Int64 AnchorRows = T->getAnchorRowCount(), Total = T->getTotalRowCount();
  for (Integer L = LMin; L <= LMax; ++L) {
    const PxItem Item = T->getItems(L);
    // A line folding hides keeps its 0 rows.
    if (Item->RowCount <= 0) continue;
    const Integer Rows = MeasureRowCount(L, Wrapper);
    const Integer Delta = Rows - Item->RowCount;
    Item->RowCount = Rows;
    Total += Delta;
    // The anchor's count covers the rows above its line, not the line's own, so a change in the
    // anchor line itself alters the total alone.
    if (L < Anchor) AnchorRows += Delta;
  }
  T->setAnchorRowCount(AnchorRows);
  T->setTotalRowCount(Total);
}

// Counts the rows of the whole text afresh and rebuilds anchor and total from them. With
// RecalcAnchor it returns the scroll position to hand to UpdateVisualScrollBars, otherwise null,
// which tells that method to keep the position. Force is needed when the stored counts may be out
// of step although no wrapping or folding is active now.
Ref<IyXY> TxEditor::CalcAllRowCount(bool RecalcAnchor, bool Force) {
  // While text options are being updated nothing is counted, and the null result leaves the scroll
  // position alone.
  if (_Private->_UpdatingTextOptions > 0) return nullptr;
  if (!Force && !getRowMode()) return RecalcAnchor ? MakeXY(getWindowLeft(), getWindowTop()) : nullptr;
  const Ref<IxTextList>& T = _Private->_TextListRW;
  const Ref<IyLineWrapper> Wrapper = New<CyLineWrapper>();
  TyCanvasBracket Bracket((_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) ? _Canvas : nullptr);
  const Integer Count = I32(T->getCount());
  // The anchor may lie behind the end after lines were removed, so it is brought back first. The
  // clamp needs a text of at least one line.
  const Int64 Anchor = std::clamp<Int64>(T->getAnchorLine(), 1, Count);
  Int64 Above = 0, Total = 0;
  for (Integer L = 1; L <= Count; ++L) {
    const PxItem Item = T->getItems(L);
    // A count of 0 marks a line hidden by folding; measuring it would unfold it in the sums.
    if (Item->RowCount > 0) Item->RowCount = MeasureRowCount(L, Wrapper);
    if (L < Anchor) Above += Item->RowCount;
    Total += Item->RowCount;
  }
  T->setAnchorLine(Anchor);
  T->setAnchorRowCount(Above);
  T->setTotalRowCount(Total);
  if (!RecalcAnchor) return nullptr;
  // Asked only after the new sums are stored, since the mapping from pixels to rows depends on
  // them. The result is the top of a whole row, so the view does not begin in the middle of one.
  return MakeXY(getWindowLeft(), _Private->_LineMapper->LineRow2Y(getFirstFullyVisibleLineRow())->getY());
}

// This and the next two methods do the same recount, the last for a single line; their names make
// no difference to the work done.
void TxEditor::CalcRowCount__1__ONLY_WRAP__(Integer LMin, Integer LMax) { RecountRange(LMin, LMax); }
void TxEditor::CalcRowCount__2__NEVER__(Integer LMin, Integer LMax) { RecountRange(LMin, LMax); }
void TxEditor::CalcRowCount__TWENTY__SLOW__(Integer L) { RecountRange(L, L); }

// Moves the anchor to the line at the top of the window, where most lookups happen. If that row
// starts at pixel 160, the height is 16 and it is row 2 of its line, then 160 / 16 - 2 = 8 rows
// lie above the line.
void TxEditor::UpdateAnchor() {
  const Ref<IyLineRow> R = _Private->_LineMapper->Y2LineRow(New<CyY>(getWindowTop()));
  const Int64 Y = _Private->_LineMapper->LineRow2Y(R)->getY();
  const Ref<IxTextList>& T = _Private->_TextListRW;
  T->setAnchorLine(LineOf(R));
  T->setAnchorRowCount(Y / _Private->_CharHeight - RowOf(R));
}

// Turns a position that may lie outside the text, in a hidden line or past a line's last row into
// one that can be shown. Callers that scroll rely on this, because a hidden line has no place on
// the canvas.
Ref<IyLineRow> TxEditor::CaptureLineRow(const Ref<IyLineRow>& LineRow) {
  const Ref<IxTextListRD>& T = _Private->_TextList;
  const Int64 Count = T->getCount();
  Int64 L = LineOf(LineRow), R = RowOf(LineRow);
  // They record from which side the line was corrected: coming from below the text ends on the
  // last row of the line, coming from above begins on its first.
  bool Lowered = false, Raised = false;
  if (L > Count) {
    L = Count;
    Lowered = true;
  } else if (L < 1) {
    L = 1;
    Raised = true;
  }
  // A line folding hides has no row: take the nearest visible line, below
  // it first (where the text goes on), else above.
  if (T->getItems(I32(L))->RowCount <= 0) {
    // The search may run over a whole fold, and up to the end of the text when nothing visible
    // follows.
    Int64 Down = L + 1;
    while (Down <= Count && T->getItems(I32(Down))->RowCount <= 0) ++Down;
    if (Down <= Count) {
      L = Down;
      R = 0;
      Raised = true;
      Lowered = false;
    } else {
      const Ref<IyLineRow> Last = getLastUnfoldedLineRow();
      return Last;
    }
  }
  const Int64 Rows = T->getItems(I32(L))->RowCount;
  if (Lowered) R = Rows - 1;
  else if (Raised) R = 0;
  return MakeLineRow(L, std::clamp<Int64>(R, 0, Rows - 1));
}

// Made on first use, and again after AttachCanvas has dropped it. The last argument tells whether
// there is a window to carry a real bar.
Ref<TxScrollBar> TxEditor::getHorzScrollBar() {
  if (!_Private->_HorzScrollBar)
    _Private->_HorzScrollBar = MakeEditorScrollBar(*this, SB_HORZ_64, _Private->_Window != nullptr);
  return _Private->_HorzScrollBar;
}

Ref<TxScrollBar> TxEditor::getVertScrollBar() {
  if (!_Private->_VertScrollBar)
    _Private->_VertScrollBar = MakeEditorScrollBar(*this, SB_VERT_64, _Private->_Window != nullptr);
  return _Private->_VertScrollBar;
}

// Sets the range of both bars from the text and the caret, and their position from XY. A null XY,
// or a coordinate of -1, keeps the position. Inside a text block it does nothing, as the block's
// end calls it again.
void TxEditor::UpdateVisualScrollBars(const Ref<IyXY>& XY) {
  if (_Private->_UpdateText > 0) return;
  // Clears the flag on every path out; if it stayed set, setClientSize would stop recomputing the
  // position for good.
  struct TyFlag {
    bool& F;
    ~TyFlag() { F = false; }
  } Flag{_Private->_UpdatingVisualScrollBars};
  _Private->_UpdatingVisualScrollBars = true;
  const bool Wrap = (_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) != 0;
  const Ref<IxTextListRD>& T = _Private->_TextList;
  for (Integer Bar : {SB_HORZ_64, SB_VERT_64}) {
    const Ref<TxScrollBar> B = Bar == SB_HORZ_64 ? getHorzScrollBar() : getVertScrollBar();
    TScrollInfo64 I = B->getScrollInfo64();
    const Int64 OldMin = I.nMin;
    I.nMin = 0;
    // Wrapped text has no horizontal range. The vertical range ends at the top of the last row: 50
    // rows of 16 pixels give 49 * 16 = 784, so the last row can be scrolled to the top of the
    // window.
    I.nMax = Bar == SB_HORZ_64 ? (Wrap ? 0 : HorzRangeFor(CaretRight()))
                               : (std::max<Int64>(T->getTotalRowCount(), 1) - 1) * _Private->_CharHeight;
    if (XY) {
      const Int64 V = Bar == SB_HORZ_64 ? XY->getX()->getX() : XY->getY()->getY();
      if (V != -1) I.nPos = V;
    }
    // Keeps the distance from the lower limit when that limit moves: a former minimum of 10 and a
    // position of 30 become 0 and 20.
    I.nPos -= OldMin - I.nMin;
    B->setScrollInfo64(I);
  }
}

// Moves the caret to the selection unless a text or caret block is open. A canvas block does not
// hold it back, only the underline that follows below.
void TxEditor::UpdateVisualCaret() {
  if (_Private->_UpdateText > 0 || _Private->_UpdateCaret > 0) return;
  if (_Private->_Caret && _Private->_Caret->getActive()) {
    TyCanvasBracket Bracket(_Canvas);
    const TRect64 E = CaretRect();
    const TPoint P{static_cast<Integer>(E.Left), static_cast<Integer>(E.Top)};
    _Private->_Caret->MoveTo(_Private->_CaretColor, P,
                             _Private->_MarkupSelection->getIsEmpty() ? _Private->_CharHeight : 0);
  }
  // The tag-name underline follows the caret; inside a canvas block the
  // block's end shows it.
  if (_Canvas && _Private->_UpdateCanvas == 0) getXMLExpert()->MoveTo(getLine(), getLinepos());
}

// --- Visibility and scrolling --------------------------------------------

void TxEditor::EnsureCaretIsVisible() {
  // Inside a text block the rows may not be final yet, so the scrolling is left to the block's
  // end.
  if (_Private->_UpdateText <= 0) EnsureIsVisible(getSelectionCaret());
}

// The caret comes last, so when both ends do not fit in the window it is the caret that stays in
// view.
void TxEditor::EnsureSelectionIsVisible() {
  EnsureIsVisible(getSelectionSidekick());
  EnsureIsVisible(getSelectionCaret());
}

// The horizontal range: ten thousand columns, and more when the caret (or
// a position to be shown) stands further right, so that the view reaches
// it on a line of any length.
Int64 TxEditor::HorzRangeFor(Int64 Right) {
  // Example: a character width of 8 gives a range of 80000. A position at 90000 in a window 1000
  // wide raises it to 89000, just enough to bring that position to the right edge.
  return std::max<Int64>(Int64(_Private->_CharWidth) * 10000, Right - getClientWidth());
}

Int64 TxEditor::CaretRight() {
  if (!_Canvas) return 0;
  return ShownRight(CaretRect());
}

// Gives the caret's cell in canvas pixels. While a TyCaretExtentHold is alive the result is kept,
// because bars, scrolling and caret ask for it one after another at the end of a text block.
TRect64 TxEditor::CaretRect() {
  const TRect S = _Private->_MarkupSelection->getRect32();
  // Left and Top hold a column and a line here, not pixels.
  const Int64 C = S.Left, L = S.Top;
  if (!_Private->_CaretExtentHeld) return PositionRect(C, L);
  // An edit made by a reaction (completion) gives its lines new identities.
  const std::array<Int64, 6> Key{C,
                                 L,
                                 _Private->_MarkupDocument->getUniqueCurrentID(),
                                 _Private->_TextList->getTotalRowCount(),
                                 _Private->_CharHeight,
                                 Int64(reinterpret_cast<intptr_t>(_Canvas.get()))};
  // The key covers position, text version, row total, character height and canvas; when one of
  // them differs, the cell is measured again.
  if (_Private->_CaretExtentValid && Key == _Private->_CaretExtentKey) return _Private->_CaretExtent;
  _Private->_CaretExtent = PositionRect(C, L);
  _Private->_CaretExtentKey = Key;
  _Private->_CaretExtentValid = true;
  return _Private->_CaretExtent;
}

TRect64 TxEditor::PositionRect(Int64 C, Int64 L) {
  Int64 Row = 0, Offset = 0;
  _Private->_LineMapper->PositionRowOffset(C, L, Row, Offset);
  return LineRowOffsetRect(L, Row, Offset);
}

// The right edge that must be in view, wide enough for the caret itself: a cell from 100 to 101
// with a caret 3 wide gives 103.
Int64 TxEditor::ShownRight(const TRect64& Extent) {
  return std::max(Extent.Right, Extent.Left + CaretWidth(_Private->_CharHeight));
}

TRect64 TxEditor::LineRowOffsetRect(const Ref<IyLineRowOffset>& LRO) {
  const Ref<IyLineRow> LR = LRO->getLineRow();
  return LineRowOffsetRect(LineOf(LR), RowOf(LR), LRO->getOffset()->getOffset());
}

// Scrolls only as far as needed, and not at all when the cell is already in view.
void TxEditor::EnsureIsVisible(const Ref<IyLineRowOffset>& LRO) {
  const TRect64 E = LineRowOffsetRect(LRO);
  const Int64 LTX = E.Left, LTY = E.Top;
  const Int64 RBX = ShownRight(E), RBY = E.Bottom;
  if ((_Private->_TextOptions & TextOptionBit(TxTextOption::toTextWrap)) == 0) {
    TScrollInfo64 I = getHorzScrollBar()->getScrollInfo64();
    // The range is widened before the scrolling below, so that the bar can reach a position
    // further right than the range set so far. Wrapped text has no horizontal range and skips
    // this.
    if (HorzRangeFor(RBX) > I.nMax) {
      I.nMax = HorzRangeFor(RBX);
      getHorzScrollBar()->setScrollInfo64(I);
    }
  }
  // The window's edges are read anew in each test, because the line before may have scrolled. If a
  // cell does not fit, the later test wins and its right or bottom edge is shown.
  if (LTX < getWindowLeft()) setFirstFullyVisibleOffset(LRO->getLineRow(), LRO->getOffset());
  if (getWindowRight() < RBX) setLastFullyVisibleOffset(LRO->getLineRow(), LRO->getOffset());
  if (LTY < getWindowTop()) setFirstFullyVisibleLineRow(LRO->getLineRow());
  if (getWindowBottom() < RBY) setLastFullyVisibleLineRow(LRO->getLineRow());
}

void TxEditor::ScrollHorzTo(Int64 X) {
  TScrollInfo64 I = getHorzScrollBar()->getScrollInfo64();
  I.nPos = X;
  getHorzScrollBar()->setScrollInfo64(I);
}

// Changes only the position in the bar's present settings, so range and page stay as they are. The
// caret is placed again afterwards, and the tag underline with it.
void TxEditor::ScrollVertTo(Int64 Y) {
  TScrollInfo64 I = getVertScrollBar()->getScrollInfo64();
  I.nPos = Y;
  getVertScrollBar()->setScrollInfo64(I);
  UpdateVisualCaret();
}

// --- Positions and geometry -----------------------------------------------

// Reading a position only reads the bar: an existing one is asked without
// a counted copy (a paint asks many times).
Int64 TxEditor::getWindowLeft() {
  return _Private->_HorzScrollBar ? _Private->_HorzScrollBar->getPos() : getHorzScrollBar()->getPos();
}
Int64 TxEditor::getWindowTop() {
  return _Private->_VertScrollBar ? _Private->_VertScrollBar->getPos() : getVertScrollBar()->getPos();
}

// Point 1 of the selection is the caret and point 2 the other end, and either may come first in
// the text. getSelectionMin and getSelectionMax give the same two points in text order.
Ref<IyLineRowOffset> TxEditor::getSelectionCaret() {
  return _Private->_LineMapper->MarkupPoint2LineRowOffset(_Private->_MarkupSelection->getMarkupPoint1());
}
Ref<IyLineRowOffset> TxEditor::getSelectionSidekick() {
  return _Private->_LineMapper->MarkupPoint2LineRowOffset(_Private->_MarkupSelection->getMarkupPoint2());
}
Ref<IyLineRowOffset> TxEditor::getSelectionMin() {
  return _Private->_LineMapper->MarkupPoint2LineRowOffset(_Private->_MarkupSelection->getMPMin());
}
Ref<IyLineRowOffset> TxEditor::getSelectionMax() {
  return _Private->_LineMapper->MarkupPoint2LineRowOffset(_Private->_MarkupSelection->getMPMax());
}

// Formats one UTF-16 unit as at least four lower-case hexadecimal digits, for instance U+0041 for
// A. A character stored as a surrogate pair shows only the half at the caret.
String TxEditor::getCharacterCodeUnderCursor() {
  const PxItem Item = _Private->_TextList->getItems(getLine());
  const Integer C = getCharOffset();
  // The caret's column counts from 1, hence the C - 1. Behind the last character, or in an empty
  // line, there is no character and the code shown is U+0000.
  const Char Ch = C >= 1 && C <= Item->TextUTF16.Count ? Item->TextUTF16.getAsText()[C - 1] : Char(0);
  char Buffer[16];
  std::snprintf(Buffer, sizeof Buffer, "U+%.4x", static_cast<unsigned>(Ch));
  return String(Buffer, Buffer + std::char_traits<char>::length(Buffer));
}

TRect TxEditor::getDCaret() { return getDCaret2(TPoint{getCharOffset(), getLine()}); }

// Point carries the column in X and the line in Y. The result is the left edge of that cell, in
// canvas pixels.
TRect TxEditor::getDCaret2(const TPoint& Point) {
  const Ref<IyXYXY> E = getLineRowOffsetExtent(
      _Private->_LineMapper->MarkupPoint2LineRowOffset(_Private->_MarkupDocument->CreateMarkupPoint(Point.X, Point.Y)));
  const TPoint LT = E->getLT()->getPoint(), RB = E->getRB()->getPoint();
  // The left edge is used twice, giving a rectangle without width but with the full row height.
  return TRect{LT.X, LT.Y, LT.X, RB.Y};
}

// Spans all rows of the line: three rows of 16 pixels give 48. A folded line has no rows, so its
// extent is empty.
Ref<IyYY> TxEditor::getLineExtent(const Ref<IyLine>& Line) {
  const Int64 T = _Private->_LineMapper->LineRowY(Line->getLine(), 0);
  const Integer Rows = _Private->_TextList->getItems(I32(Line->getLine()))->RowCount;
  return New<CyYY>(New<CyY>(T), New<CyY>(T + Int64(Rows) * _Private->_CharHeight));
}

Ref<IyYY> TxEditor::getLineRowExtent(const Ref<IyLineRow>& LineRow) {
  const Int64 T = _Private->_LineMapper->LineRow2Y(LineRow)->getY();
  return New<CyYY>(New<CyY>(T), New<CyY>(T + _Private->_CharHeight));
}

Ref<IyXYXY> TxEditor::getLineRowOffsetExtent(const Ref<IyLineRowOffset>& LRO) {
  const TRect64 E = LineRowOffsetRect(LRO);
  return New<CyXYXY>(MakeXY(E.Left, E.Top), MakeXY(E.Right, E.Bottom));
}

// Finds the cell at an offset within a row, in canvas pixels; the other overloads and
// getLineRowOffsetExtent end up here. Row and offset count from 0.
TRect64 TxEditor::LineRowOffsetRect(Int64 L, Int64 R, Int64 O) {
  const Int64 Y = _Private->_LineMapper->LineRowY(L, R);
  // The left edge is known to be 0 here, so the line's layout is not needed. This spares long
  // lines a full wrap when only their start is asked for.
  if (R == 0 && O == 0) {
    // The first position of a line: only the end-of-line cell is measured.
    Integer Width = 1;
    if (_Canvas) {
      TyArrayOfInteger dXs, Xs;
      const PxItem Item = _Private->_TextList->getItems(I32(L));
      _Canvas->TextExtent(Item->TextUTF16.getAsText(), 0, _Private->_TabWidth, dXs, Xs);
      if (dXs.size() > 1) Width = dXs[1];
    }
    return TRect64{0, Y, Width, Y + _Private->_CharHeight};
  }
  const Ref<IyWrapInfo> W = LineWrapInfo(L);
  // Offsets restart in each row, while the layout's arrays run through the whole line. With row 1
  // starting at 40, offset 5 gives index 45; its left edge is Xs[45], and its width dXs[46],
  // because the widths are stored one place further on.
  const size_t K = static_cast<size_t>(W->getOffsetHeads()[static_cast<size_t>(R)] + O);
  const Int64 X = W->getXs()[K];
  return TRect64{X, Y, X + W->getdXs()[K + 1], Y + _Private->_CharHeight};
}

// A row cut by the upper edge does not count: with rows of 16 pixels and the window's top at 40,
// the row at 32 is cut and the one at 48 is returned.
Ref<IyLineRow> TxEditor::getFirstFullyVisibleLineRow() {
  const Int64 Top = getWindowTop();
  const Ref<IyLineRow> R = _Private->_LineMapper->Y2LineRow(New<CyY>(Top));
  if (_Private->_LineMapper->LineRow2Y(R)->getY() < Top)
    return _Private->_LineMapper->Y2LineRow(New<CyY>(Top + _Private->_CharHeight));
  return R;
}

// Prepares a jump to a far line by moving the anchor to the start or end of the text when that is
// closer. Sums and positions keep their meaning; only the counting gets shorter.
void TxEditor::RebaseAnchorNear(Int64 Line) {
  if (!getRowMode()) return;
  const Ref<IxTextList>& T = _Private->_TextListRW;
  const Int64 Count = T->getCount(), Distance = std::abs(Line - T->getAnchorLine());
  // Row sums run from the anchor: an end of the document nearer than the
  // anchor is a cheaper place to count from (the totals are known there).
  if (Count - Line < Distance) {
    T->setAnchorLine(Count);
    T->setAnchorRowCount(T->getTotalRowCount() - T->getItems(I32(Count))->RowCount);
  } else if (Line - 1 < Distance) {
    T->setAnchorLine(1);
    T->setAnchorRowCount(0);
  }
}

// Places the last visible row at the bottom of the window: with room for 20 rows, the first row
// shown is 19 above it. The lower bound of 1 covers a window lower than one row.
void TxEditor::ScrollToLastPage() {
  RebaseAnchorNear(_Private->_TextList->getCount());
  const Ref<IyLineRow> Last = getLastUnfoldedLineRow();
  setFirstFullyVisibleLineRow(
      _Private->_LineMapper->AddRow(Last, 1 - std::max<Integer>(getAverageFullyVisibleLineCountRow(), 1)));
}

// Corrects the wanted row first, then makes its line the anchor before scrolling, so that lookups
// for the new view start nearby.
void TxEditor::setFirstFullyVisibleLineRow(const Ref<IyLineRow>& LineRow) {
  const Ref<IyLineRow> R = CaptureLineRow(LineRow);
  RebaseAnchorNear(LineOf(R));
  const Int64 Y = _Private->_LineMapper->LineRow2Y(R)->getY();
  const Ref<IxTextList>& T = _Private->_TextListRW;
  T->setAnchorLine(LineOf(R));
  T->setAnchorRowCount(Y / _Private->_CharHeight - RowOf(R));
  ScrollVertTo(Y);
}

// The window's bottom edge is the first pixel outside, hence the - 1. When the row found there is
// cut off, the one above it is the answer.
Ref<IyLineRow> TxEditor::getLastFullyVisibleLineRow() {
  const Int64 Bottom = getWindowBottom();
  const Ref<IyLineRow> R = _Private->_LineMapper->Y2LineRow(New<CyY>(Bottom - 1));
  if (getLineRowExtent(R)->getB()->getY() > Bottom)
    return _Private->_LineMapper->Y2LineRow(New<CyY>(Bottom - _Private->_CharHeight - 1));
  return R;
}

// Scrolls by the number of rows between the present last row and the wanted one, which keeps the
// page size out of the calculation.
void TxEditor::setLastFullyVisibleLineRow(const Ref<IyLineRow>& LineRow) {
  const Int64 D = _Private->_LineMapper->DiffRow(getLastFullyVisibleLineRow(), CaptureLineRow(LineRow));
  setFirstFullyVisibleLineRow(_Private->_LineMapper->AddRow(getFirstFullyVisibleLineRow(), D));
}

// Finds the offset within the row at canvas position X, using the line's layout.
Ref<IyOffset> TxEditor::MapX2Offset(const Ref<IyLineRow>& LineRow, Int64 X) {
  const Ref<IyWrapInfo> W = LineWrapInfo(LineOf(LineRow));
  return _Private->_LineMapper->X2Offset(LineRow->getRow(), W, New<CyX>(X));
}

Ref<IyOffset> TxEditor::getFirstFullyVisibleOffset(const Ref<IyLineRow>& LineRow) {
  const Ref<IyOffset> O = MapX2Offset(LineRow, getWindowLeft());
  const Ref<IyXYXY> E = getLineRowOffsetExtent(New<CyLineRowOffset>(LineRow, O));
  // The character at the left edge may be cut, and then the next one is the first that is shown
  // whole. getLastFullyVisibleOffset mirrors this with a step back.
  return E->getLT()->getX()->getX() < getWindowLeft() ? O->Add(1) : O;
}

void TxEditor::setFirstFullyVisibleOffset(const Ref<IyLineRow>& LineRow, const Ref<IyOffset>& Offset) {
  ScrollHorzTo(getLineRowOffsetExtent(New<CyLineRowOffset>(LineRow, Offset))->getLT()->getX()->getX());
}

Ref<IyOffset> TxEditor::getLastFullyVisibleOffset(const Ref<IyLineRow>& LineRow) {
  const Ref<IyOffset> O = MapX2Offset(LineRow, getWindowRight() - 1);
  const Ref<IyXYXY> E = getLineRowOffsetExtent(New<CyLineRowOffset>(LineRow, O));
  return E->getRB()->getX()->getX() > getWindowRight() ? O->Add(-1) : O;
}

// Puts the right edge of the cell at the right edge of the window: an edge at 1500 in a window
// 1000 wide scrolls to 500. ShownRight leaves room for the caret.
void TxEditor::setLastFullyVisibleOffset(const Ref<IyLineRow>& LineRow, const Ref<IyOffset>& Offset) {
  ScrollHorzTo(ShownRight(LineRowOffsetRect(LineOf(LineRow), RowOf(LineRow), Offset->getOffset())) - getClientWidth());
}

// Whole rows that fit in the window, rounded down, so 0 when the window is lower than one row.
Integer TxEditor::getAverageFullyVisibleLineCountRow() { return getClientHeight() / _Private->_CharHeight; }

Ref<IyLineRow> TxEditor::getFirstPartiallyVisibleLineRow() {
  return _Private->_LineMapper->Y2LineRow(New<CyY>(getWindowTop()));
}
Ref<IyLineRow> TxEditor::getLastPartiallyVisibleLineRow() {
  return _Private->_LineMapper->Y2LineRow(New<CyY>(getWindowBottom() - 1));
}
Int64 TxEditor::getFirstPartiallyVisibleLine() { return _Private->_LineMapper->Y2Line(getWindowTop()); }
Int64 TxEditor::getLastPartiallyVisibleLine() { return _Private->_LineMapper->Y2Line(getWindowBottom() - 1); }
Ref<IyOffset> TxEditor::getFirstPartiallyVisibleOffset(const Ref<IyLineRow>& LineRow) {
  return MapX2Offset(LineRow, getWindowLeft());
}
Ref<IyOffset> TxEditor::getLastPartiallyVisibleOffset(const Ref<IyLineRow>& LineRow) {
  return MapX2Offset(LineRow, getWindowRight() - 1);
}

Ref<IyLineRow> TxEditor::getFirstUnfoldedLineRow() { return MakeLineRow(_Private->_MarkupDocument->getFirstLine(), 0); }

// Without wrapping or folding the last line is the answer at once. Otherwise the search runs
// backwards over hidden lines to one with rows and returns its last row.
Ref<IyLineRow> TxEditor::getLastUnfoldedLineRow() {
  const Ref<IxTextListRD>& T = _Private->_TextList;
  if (!getRowMode()) return MakeLineRow(T->getCount(), 0);
  for (Int64 L = T->getCount(); L >= 1; --L)
    if (const Integer Rows = T->getItems(I32(L))->RowCount; Rows > 0) return MakeLineRow(L, Rows - 1);
  // Reached only when no line has a row; folding must leave at least one line visible.
  yAssert(false, EditorUnit, AssertNoUnfoldedRow);
  return nullptr;
}

// --- Properties -----------------------------------------------------------

void TxEditor::setTabWidth(Integer TabWidth) {
  if (TabWidth == _Private->_TabWidth) return;
  _Private->_TabWidth = TabWidth;
  // The cached layouts were measured with the old tab stops.
  _Private->_WrapInfoCache->Clear();
  // Wrapped rows depend on the tab width: a layout must never have more
  // rows than its line's count.
  if (getRowMode()) CalcAllRowCount(false, true);
  UpdateVisualScrollBars(nullptr);
}

void TxEditor::setTextOptions(TxTextOptions TextOptions) {
  if (TextOptions == _Private->_TextOptions) return;
  const TxTextOptions Changed = TextOptions ^ _Private->_TextOptions;
  _Private->_TextOptions = TextOptions;
  _Private->_WrapInfoCache->Clear();
  // Set before the rows are counted, because the visible signs can change the measured widths and
  // so the places where lines wrap.
  if (_Canvas) _Canvas->setIsWhitespaceVisible((TextOptions & TextOptionBit(TxTextOption::toWhitespaceVisible)) != 0);
  // Switching folding on or off opens every fold and rebuilds the gutter.
  if (Changed & TextOptionBit(TxTextOption::toFolding)) {
    getFoldingService()->Stop();
    UpdateNonVisualGutter();
  }
  // The count is forced because getRowMode already answers for the new options: after wrapping is
  // switched off it may be false while the lines still hold their wrapped row counts.
  if (Changed & (TextOptionBit(TxTextOption::toTextWrap) | TextOptionBit(TxTextOption::toWhitespaceVisible) |
                 TextOptionBit(TxTextOption::toFolding)))
    CalcAllRowCount(false, true);
  UpdateVisualScrollBars(nullptr);
}

// A document whose kind has not been detected yet counts as plain text.
TyFiletypeID TxEditor::getFiletypeID() {
  const Ref<IyFiletype> F = _Private->_MarkupDocument->getFiletype();
  return F ? F->getID() : idText;
}

bool TxEditor::getIsBinary() {
  const Ref<IyFiletype> F = _Private->_MarkupDocument->getFiletype();
  return F && F->getID() == idBinary;
}

// True until the document has a kind with a real address; getURL and getPath both depend on this
// answer.
bool TxEditor::getIsUntitled() {
  const Ref<IyFiletype> F = _Private->_MarkupDocument->getFiletype();
  return !F || !F->getURLIsReal();
}

Ref<IyURL> TxEditor::getURL() {
  if (!getIsUntitled()) return _Private->_MarkupDocument->getFiletype()->getURL();
  return _Private->_UntitledURL ? _Private->_UntitledURL : PlaceholderFileURL();
}

// An untitled document has no file, so no path to copy or show.
String TxEditor::getPath() {
  if (getIsUntitled()) return String();
  const String U = getURL()->getToStr();
  // An address of another sort, such as one on the web, has no path syntax and yields an empty
  // string.
  return CyURLSyntax::IsLocalOrNetworkURL(U) ? CyURLSyntax::ToPathSyntax(U) : String();
}

// Gives a key for the document that also works before it has a file: the GUID made in the
// constructor stays the same for the editor's life.
String TxEditor::getURLOrGUID() { return getIsUntitled() ? getGUID() : getURL()->getToStr(); }

String TxEditor::getPlatform() {
  const String NL = _Private->_MarkupDocument->getNL();
  if (NL == u"\r") return u"Mac (CR)";
  if (NL == u"\n") return u"Unix (LF)";
  if (NL == u"\r\n") return u"Windows (CR+LF)";
  return u"???";
}

// Finds the first line holding something other than blanks and tabs. A text without such a line
// gives its last line.
Integer TxEditor::getDataStartsAtLine() {
  const Ref<IxTextListRD>& T = _Private->_TextList;
  for (Integer L = 1; L <= T->getCount(); ++L)
    for (Char C : T->getItems(L)->TextUTF16.getAsView())
      if (C != u' ' && C != u'\t') return L;
  return _Private->_MarkupDocument->getLastLine();
}

// Goes through Exec like typed text, so the interpreters see it and the whole change is one undo
// step.
void TxEditor::setSelectedText(StringView Text) { Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(Text)})); }

String TxEditor::getFullText() {
  const Ref<IxTextListRD>& T = _Private->_TextList;
  const String NL = _Private->_MarkupDocument->getNL();
  String S;
  for (Integer L = 1; L <= T->getCount(); ++L) {
    // The line end stands between lines and not after the last, so a text that ends in a line
    // break shows up as an empty last line.
    if (L > 1) S += NL;
    S += T->getItems(L)->TextUTF16.getAsView();
  }
  return S;
}

// The detected indentation takes precedence over the configured one. Negative widths are cut to 0,
// as the conversion to an unsigned size would otherwise ask for an enormous string.
String TxEditor::getIndentation() {
  if (_Private->_AutoIndentDetected)
    return _Private->_AutoIndentUsingSpaces ? String(static_cast<size_t>(std::max(_Private->_AutoIndentWidth, 0)), u' ')
                                            : String(u"\t");
  return _Private->_IndentUsingSpaces ? String(static_cast<size_t>(std::max(_Private->_IndentWidth, 0)), u' ')
                                      : String(u"\t");
}

Integer TxEditor::getIndentationInPixels() {
  Integer Space = _Private->_CharWidth;
  if (_Canvas) {
    TSize Size;
    // Measured in the current whitespace mode, since a visible blank may have another width than
    // an empty one.
    _Canvas->TextSize(u" ", 1, _Canvas->getIsWhitespaceVisible(), Size);
    Space = Size.cx;
  }
  // The detected width counts only when blanks were detected. With tabs the configured width
  // applies: 4 columns of 7 pixels give 28.
  return Space * (_Private->_AutoIndentDetected && _Private->_AutoIndentUsingSpaces ? _Private->_AutoIndentWidth
                                                                                    : _Private->_IndentWidth);
}

// Panic: an XML text with a line too long for the scanner.
bool TxEditor::getPanic() { return getFiletypeID() == idXML && _Private->_TextList->getTotalPanic() > 0; }

// Returns window pixels when there is a canvas; without one the canvas position is returned as it
// is.
TPoint TxEditor::getTopLeft(const Ref<IxMarkupPoint>& MarkupPoint) {
  const Ref<IyXYXY> E = getLineRowOffsetExtent(_Private->_LineMapper->MarkupPoint2LineRowOffset(MarkupPoint));
  const TPoint P = E->getLT()->getPoint();
  return _Canvas ? _Canvas->Canvas2Window(P) : P;
}

TPoint TxEditor::getBottomRight(const Ref<IxMarkupPoint>& MarkupPoint) {
  const Ref<IyXYXY> E = getLineRowOffsetExtent(_Private->_LineMapper->MarkupPoint2LineRowOffset(MarkupPoint));
  const TPoint P = E->getRB()->getPoint();
  return _Canvas ? _Canvas->Canvas2Window(P) : P;
}

void TxEditor::SelectTop11(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) {
  TyBlockUpdate Block(*this, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret}), u"");
  // CreateMarkupPoint11 takes the line first, while CreateMarkupPoint takes the column first.
  _Private->_MarkupSelection->MoveTo(_Private->_MarkupDocument->CreateMarkupPoint11(HeadLine, HeadLinepos),
                                     _Private->_MarkupDocument->CreateMarkupPoint11(TailLine, TailLinepos));
  // A head line hidden in a fold is replaced by the nearest visible one, through CaptureLineRow.
  setFirstFullyVisibleLineRow(MakeLineRow(HeadLine, 0));
}

// --- The kind and its tools ----------------------------------------------

void TxEditor::UpdateFiletype(bool MustUpdate, TyXMLFootprintOptionsType XMLFootprintOptions) {
  const Ref<IxMarkupDocument> D = _Private->_MarkupDocument;
  if (!D->getIsBinary()) {
    const Ref<IyFiletype> Old = D->getFiletype();
    const Ref<IyRewindableInputSource> Source = New<CyRewindableInputSource>(
        getURL(), getURLIsReal(), New<CyTextItemsRewindableInputStream>(D->getTextList()->getTextItems(), D->getNL()),
        D->getMIME());
    TyFiletypeDetectorOptionsType Options;
    Options.AddXSLTDefaultNamespaces = (_Private->_XMLCompletionOptions & (1u << 7)) != 0;
    Options.AddXSLTOutputNamespace = (_Private->_XMLCompletionOptions & (1u << 8)) != 0;
    const Ref<IyFiletype> New_ =
        CyFiletypeDetector::DetectInUTF16LE(Source, Options, XMLFootprintOptions, D->getFiletypeAfterStart());
    // Stored before the tools are installed and the event is raised, so that both find the new
    // kind.
    D->setFiletype(New_);
    // A first detection, another kind, or XML with another namespace calls for new tools. The same
    // kind with the same namespace keeps the present ones.
    if (!MustUpdate)
      MustUpdate = !Old || Old->getID() != New_->getID() ||
                   (New_->getID() == idXML && Old->getIDNamespace() != New_->getIDNamespace());
    // Posted: the grammar loads after the current work is done.
    if (MustUpdate && _Private->_PreloadSyntax && HandleAllocated())
      PostMessageW(Handle(), WM_PRELOAD_XML_SYNTAX, 0, 0);
  }
  // A binary document skips the detection above and gets here with the caller's wish unchanged.
  if (MustUpdate) InstallTools();
  // Raised after every run, even when the kind stayed the same, so handlers must not take it for a
  // real change.
  if (OnFiletypeChange) OnFiletypeChange(this);
}

// Decides after an edit whether the kind could have changed at all, so that typing deep in a
// document costs no detection.
void TxEditor::CheckFiletypeAfterText(Integer Line) {
  const Ref<IyFiletype> F = _Private->_MarkupDocument->getFiletype();
  if (!F) return;
  bool Detect = false;
  switch (F->getID()) {
    case idHTML:
    case idXML: {
      const Ref<IyXMLFootprint> X = F->getAsXML();
      const Integer Root = X ? X->getRootElementLine() : -1;
      Detect = Root == -1 || Line <= Root;
      break;
    }
    case idText:
      Detect = Line <= F->getDataStartsAtLine();
      break;
    default:
      break;
  }
  if (Detect) UpdateFiletype(false, foRootOnly);
}

// Detection reads two of these options, so a change has to run it again. Before a document has a
// kind, the value is only stored.
void TxEditor::setXMLCompletionOptions(uint16_t Options) {
  if (Options == _Private->_XMLCompletionOptions) return;
  _Private->_XMLCompletionOptions = Options;
  if (_Private->_MarkupDocument->getFiletype()) UpdateFiletypeAfterChangeInSettings();
}

void TxEditor::AutoDetectIndentation() {
  // Switched off first: when the option is off, the document is not XML or detection fails,
  // getIndentation falls back to the configured indentation.
  _Private->_AutoIndentDetected = false;
  if (!(_Private->_IndentationOptions & 1u) || getFiletypeID() != idXML) return;
  // Local copies go to the detector, so a failed detection leaves the stored values untouched.
  bool Spaces = _Private->_AutoIndentUsingSpaces;
  Integer Width = _Private->_AutoIndentWidth;
  _Private->_AutoIndentDetected = CyIndentationDetector::DetectIndentation(_Private->_MarkupDocument->getTextList(),
                                                                           New<TxXMLParser>(), Spaces, Width);
  if (_Private->_AutoIndentDetected) {
    _Private->_AutoIndentUsingSpaces = Spaces;
    _Private->_AutoIndentWidth = Width;
  }
}

// The common end of the ordinary loads. The kind comes first because the indentation check needs
// it, and the event last, so that its handler meets a finished document.
void TxEditor::AfterLoad(const TxEditorNotifyEvent& Event) {
  _Private->_RecordsAsLoaded = true;
  try {
    CheckFiletypeAfterLoad();
  } catch (...) {
    // The flag covers the kind check only and must be cleared on failure too, or later work would
    // run as if a load were still going on.
    _Private->_RecordsAsLoaded = false;
    throw;
  }
  _Private->_RecordsAsLoaded = false;
  AutoDetectIndentation();
  UpdateVisualScrollBars(nullptr);
  if (Event) Event(this);
}

// Finishes a template: optional formatting first, then the search for the start mark, because
// formatting can move it to another line.
void TxEditor::LoadTemplateEvent(const Ref<IyURL>& UntitledURL, bool Format, TyXMLFormattingOptions StartOptions,
                                 bool UseStartPoint) {
  if (UntitledURL) _Private->_UntitledURL = UntitledURL;
  CheckFiletypeAfterLoad();
  AutoDetectIndentation();
  Integer StartLine = 1;
  {
    // The inner scope closes this block before the scroll bars are updated and OnLoadTemplate is
    // raised; inside it the bar update would do nothing.
    TyBlockUpdate Block(*this, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateText}), u"");
    if (Format && getFiletypeID() == idXML) {
      if (UseStartPoint) StartOptions.Include(xfoFormatText);
      else StartOptions.Exclude(xfoFormatText);
      bool Changed = false;
      String Error;
      FormatDocument(true, StartOptions, Changed, Error);
    }
    if (UseStartPoint) {
      const Ref<IxTextListRD>& T = _Private->_TextList;
      Integer Line = 0, Column = 0;
      // Stops at the first mark. In a line such as ab|c the mark is at index 2, which gives column
      // 3.
      for (Integer L = 1; L <= T->getCount() && !Line; ++L) {
        const StringView V = T->getItems(L)->TextUTF16.getAsView();
        if (const size_t P = V.find(u'|'); P != StringView::npos) {
          Line = L;
          Column = static_cast<Integer>(P) + 1;
        }
      }
      if (Line) {
        // Through the editing interpreter itself: one replacement of the
        // whole text without the marks.
        String Text = T->getText();
        // All marks go, not only the first. Nothing before the first one is removed, so the line
        // and column found above still fit the new text.
        std::erase(Text, u'|');
        // The order is fixed: select everything, replace it, then move the caret to the start and
        // on to the mark. The last command takes the column before the line.
        for (const Ref<IxEditorCMD>& C :
             {NewEditorCMD(TxEditorCommand::cmdSelectDocument), NewEditorCMD(TxEditorCommand::cmdText, {Text}),
              NewEditorCMD(TxEditorCommand::cmdMoveCaretToBeginOfDocument, {false}),
              NewEditorCMD(TxEditorCommand::cmdMoveCaretToLine, {Int64(Column), Int64(Line)})})
          _Private->_EditorCMDInterpreterED->Exec(C);
        StartLine = Line;
      }
    }
  }
  UpdateVisualScrollBars(nullptr);
  if (OnLoadTemplate) OnLoadTemplate(this, getCharOffset(), StartLine);
}

// --- Document operations ---------------------------------------------------

void TxEditor::GoToLine(Integer Line, Integer Linepos) {
  // The command expects the column first, the reverse of this method's own parameters.
  Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToLine, {Int64(Linepos), Int64(Line)}));
}

// The returned value means that no error occurred, not that anything changed; an already formatted
// document gives true with Changed false.
bool TxEditor::FormatDocument(bool CheckXML, TyXMLFormattingOptions Options, bool& Changed, String& Error) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdAutoCompleteFormatDocument, {CheckXML, Int64(Options.Bits())});
  Exec(C);
  // Formatting may have rewritten every line.
  _Private->_WrapInfoCache->Clear();
  Changed = C->getResult();
  Error = C->getError();
  return Error.empty();
}

// Passes on only whether the text changed; an error in the command is not reported to the caller.
void TxEditor::SmartIndentDocument(bool& Changed) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdAutoCompleteSmartIndentDocument);
  Exec(C);
  Changed = C->getResult();
}

void TxEditor::SmartIndentSelectedLines(bool& Changed) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdAutoCompleteSmartIndentSelectedLines);
  Exec(C);
  Changed = C->getResult();
}

// Bookmark actions are commands too, so the interpreters can see or replace them as they do with
// typing.
void TxEditor::ClearAllBookmarks() { Exec(NewEditorCMD(TxEditorCommand::cmdClearAllBookmarks)); }
void TxEditor::CreateBookmark(Integer Bookmark) {
  Exec(NewEditorCMD(TxEditorCommand::cmdCreateBookmark, {Int64(Bookmark)}));
}
void TxEditor::GoToBookmark(Integer Bookmark) {
  Exec(NewEditorCMD(TxEditorCommand::cmdGoToBookmark, {Int64(Bookmark)}));
}
