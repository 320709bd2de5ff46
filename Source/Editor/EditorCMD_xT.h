// The editor's command objects and the interpreter protocol.
//
// Every operation on an editor (typing, moving the caret, loading, saving,
// the clipboard, completion) is one TxEditorCMD: a command value, its
// parameters by position (from 1) and the outcome, a Boolean result and an
// error text. The editor hands it to its interpreters in a fixed order
// (TxEditor::Exec); each returns the command the next one is to see.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

#include "System/Object_xT.h"
#include "System/Types_y.h"

// Commands by value; the values are stored in settings and macros, so the
// order never changes.
enum class TxEditorCommand : uint8_t {
  cmdNone,
  cmdUnknown,
  // Load and save.
  cmdLoadBinary,
  cmdLoadBufferedInputStream,
  cmdLoadTemplate,
  cmdLoadText,
  cmdLoadURL,
  cmdSave,
  cmdSaveAs,
  // Caret and selection.
  cmdMoveCaretTo,
  cmdMoveCaretToLine,
  cmdMoveCaretToBeginOfDocument,
  cmdMoveCaretToEndOfDocument,
  cmdMoveCaretToBeginOfLine,
  cmdMoveCaretToEndOfLine,
  cmdMoveCaretToBeginOfNonWhitespace,
  cmdMoveCaretToEndOfNonWhitespace,
  cmdMoveCaretToBeginOfPrevWord,
  cmdMoveCaretToBeginOfNextWord,
  cmdMoveCaretLeft,
  cmdMoveCaretRight,
  cmdMoveCaretUp,
  cmdMoveCaretDown,
  cmdMoveSelectionTo,
  cmdMoveSelectionTo11,
  cmdMoveSelectionToTop11,
  cmdMoveSelectionToWithScroll,
  cmdSelectDocument,
  cmdSelectLine,
  cmdSelectWord,
  cmdPageUp,
  cmdPageDown,
  // Scrolling.
  cmdScrollPageLeft,
  cmdScrollPageRight,
  cmdScrollLineLeft,
  cmdScrollLineRight,
  cmdScrollPageUp,
  cmdScrollPageDown,
  cmdScrollLineUp,
  cmdScrollLineDown,
  cmdScrollHorzTo,
  cmdScrollVertTo,
  // Clipboard.
  cmdCopyToClipboard,
  cmdCutToClipboard,
  cmdPasteFromClipboard,
  cmdCopyPathToClipboard,
  cmdCopyURLToClipboard,
  // Deleting and typing.
  cmdDeleteLeftChar,
  cmdDeleteRightChar,
  cmdDeleteCurrentLine,
  cmdDeleteSelectedLines,
  cmdToggleOverwrite,
  cmdText,  // (text, with smart completion, text handed over to the editor)
  // Undo, indentation, bookmarks, hyperlinks.
  cmdUndo,
  cmdRedo,
  cmdIncreaseIndent,
  cmdDecreaseIndent,
  cmdClearAllBookmarks,
  cmdCreateBookmark,
  cmdGoToBookmark,
  cmdShowHyperlinks,
  cmdHideHyperlinks,
  // Automatic completion.
  cmdAutoCompleteSmartBeginTag,
  cmdAutoCompleteSmartEndTag,
  cmdAutoCompleteSmartNewline,
  cmdAutoCompleteFormatDocument,
  cmdAutoCompleteSmartIndentDocument,
  cmdAutoCompleteSmartIndentSelectedLines,
  // Code completion.
  cmdShowCodeCompletion,
  cmdShowCodeCompletionAlternatives,
  cmdHideCodeCompletion,
  cmdSkipPrefixCodeCompletion,
  cmdCascadeCodeCompletion,
  cmdUpdateCodeCompletion,
  cmdSelectHomeCodeCompletion,
  cmdSelectEndCodeCompletion,
  cmdSelectPrevCodeCompletion,
  cmdSelectNextCodeCompletion,
  cmdSelectPageUpCodeCompletion,
  cmdSelectPageDownCodeCompletion,
  cmdExecCodeCompletion
};
constexpr Integer EditorCommandCount = static_cast<Integer>(TxEditorCommand::cmdExecCodeCompletion) + 1;

// The questions menus ask before they enable an action (TxEditor::Query).
enum class TxEditorQuery : uint8_t {
  cmdCanCopyToClipboard,
  cmdCanCutToClipboard,
  cmdCanPasteFromClipboard,
  cmdCanCopyPathToClipboard,
  cmdCanCopyURLToClipboard,
  cmdCanSelectAll,
  cmdCanUndo,
  cmdCanRedo
};

// The kinds of work a block update defers until its outermost end.
enum class TxEditorBlockUpdate : uint8_t {
  BlockUpdateCanvas,
  BlockUpdateCaret,
  BlockUpdateText,
  BlockUpdateTextChanged,
  BlockUpdateUndoRedo,
  BlockUpdateXMLHighlighter
};
// A set of TxEditorBlockUpdate: bit 0 is the first value.
using TxEditorBlockUpdates = uint8_t;
constexpr TxEditorBlockUpdates BlockUpdates(std::initializer_list<TxEditorBlockUpdate> Items) {
  TxEditorBlockUpdates S = 0;
  for (TxEditorBlockUpdate I : Items) S |= static_cast<TxEditorBlockUpdates>(1u << static_cast<unsigned>(I));
  return S;
}
constexpr bool HasBlockUpdate(TxEditorBlockUpdates S, TxEditorBlockUpdate I) {
  return (S & (1u << static_cast<unsigned>(I))) != 0;
}

// A parameter or result value: empty (nothing), null (an interpreter dropped
// the command), a Boolean, an integer, a text or an object.
struct TyVariantNull {
  friend bool operator==(TyVariantNull, TyVariantNull) { return true; }
};
using TyVariant = std::variant<std::monostate, TyVariantNull, bool, Int64, String, Ref<IxObject>>;
using TyArrayOfVariant = std::vector<TyVariant>;

inline bool VariantIsEmpty(const TyVariant& V) { return std::holds_alternative<std::monostate>(V); }
inline bool VariantIsNull(const TyVariant& V) { return std::holds_alternative<TyVariantNull>(V); }
// Conversions on reading a parameter: an integer reads as a Boolean (0 is
// false), a Boolean as 0 or 1 (true as -1, as the integer form of true), a
// number as its decimal text. A value of another kind raises EConvertError.
bool VariantToBoolean(const TyVariant& V);
Int64 VariantToInt64(const TyVariant& V);
String VariantToString(const TyVariant& V);
// The object of an object parameter; nil for empty, null and the integer 0
// (a missing parameter); raises EConvertError for texts and other numbers.
Ref<IxObject> VariantToObject(const TyVariant& V);
template <class I>
Ref<I> VariantToInterface(const TyVariant& V) {
  return Query<I>(VariantToObject(V));
}

struct IxEditorCMD : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{5B0E8C21-7D43-4A96-B1F2-C60E9D3A4B78}");
  virtual TxEditorCommand getCommand() = 0;
  // The parameter at Index (1 is the first); the integer 0 past the last.
  virtual TyVariant getParams(Integer Index) = 0;
  // The text the parameter at Index holds, read in place (a command may
  // carry a whole document) or taken by the interpreter the command hands
  // it over to; nil when it holds no text.
  virtual String* getTextParam(Integer Index) = 0;
  virtual String getError() = 0;
  virtual void setError(StringView Error) = 0;
  virtual bool getResult() = 0;
  virtual void setResult(bool Result) = 0;
};
Y_REGISTER_INTERFACE(IxEditorCMD);

// The text every new command carries until an interpreter replaces it.
extern const Char* const EditorCMDDefaultError;

class TxEditorCMD final : public TxObject, public virtual IxEditorCMD {
 public:
  TxEditorCMD(TxEditorCommand Command, TyArrayOfVariant Params);
  explicit TxEditorCMD(TxEditorCommand Command) : TxEditorCMD(Command, {}) {}
  TxEditorCommand getCommand() override { return _Command; }
  TyVariant getParams(Integer Index) override;
  String* getTextParam(Integer Index) override;
  String getError() override { return _Error; }
  void setError(StringView Error) override { _Error = String(Error); }
  bool getResult() override { return _Result; }
  void setResult(bool Result) override { _Result = Result; }

 private:
  const TxEditorCommand _Command;
  TyArrayOfVariant _Params;
  String _Error;
  bool _Result = false;
};

inline Ref<IxEditorCMD> NewEditorCMD(TxEditorCommand Command, TyArrayOfVariant Params = {}) {
  return New<TxEditorCMD>(Command, std::move(Params));
}

// Modifier state of a key: Shift, Alt, Ctrl and the mouse buttons, as the
// window base passes it.
using TxShiftState = uint16_t;

// An interpreter maps keys to commands and carries commands out. Every
// operation answers a command, never nil. From the mappings, cmdNone means
// "ask the next interpreter" and cmdUnknown "no command, stop"; Exec and
// ExecAfter answer the command the next interpreter is to see: the one
// received, or a new cmdNone when the interpreter swallowed it.
struct IxEditorCMDInterpreter : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{A2D47F15-93C8-4E0B-8A6D-1F52B7C90E34}");
  virtual Ref<IxEditorCMD> MapKeyDown(uint16_t CharCode, TxShiftState Keys) = 0;
  virtual Ref<IxEditorCMD> MapKeyUp(uint16_t CharCode, TxShiftState Keys) = 0;
  virtual Ref<IxEditorCMD> MapKeyPress(Char Ch, TxShiftState Keys) = 0;
  virtual Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& EditorCMD) = 0;
  virtual Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& EditorCMD) = 0;
};
Y_REGISTER_INTERFACE(IxEditorCMDInterpreter);

// The interpreter of a slot with nothing to do: maps no key, passes every
// command on untouched.
class TxEditorCMDInterpreterNIL final : public TxObject, public virtual IxEditorCMDInterpreter {
 public:
  Ref<IxEditorCMD> MapKeyDown(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> MapKeyUp(uint16_t, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> MapKeyPress(Char, TxShiftState) override { return NewEditorCMD(TxEditorCommand::cmdNone); }
  Ref<IxEditorCMD> Exec(const Ref<IxEditorCMD>& EditorCMD) override { return EditorCMD; }
  Ref<IxEditorCMD> ExecAfter(const Ref<IxEditorCMD>& EditorCMD) override { return EditorCMD; }
};
