/*
 * Offers the grammar's keywords that begin with the text left of the caret and puts the chosen one
 * in place of the word there. Show and Update both rely on Adjust_PRIVATE_ONLY_, which positions a
 * parser, notes the word's columns and fills the list. Exec uses those columns later together with
 * the caret's current line, so they must stem from an adjustment made for the present text.
 */
#include "Completion/SyntaxCodeCompletion_xT.h"

#include <algorithm>
#include <unordered_map>

#include "Coloring/ColorCategories_y.h"
#include "Editor/EditorBlockGuard_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "TextBuffer/TextList_xI.h"

// Results follow the order of KeywordsLowercase, and an empty Prefix matches each entry. Without
// case sensitivity, "FU" becomes "fu", matches "function" and yields the written form, say
// "Function".
std::vector<String> MatchGrammarKeywords(const std::vector<String>& Keywords,
                                         const std::vector<String>& KeywordsLowercase, bool CaseSensitive,
                                         StringView Prefix) {
  std::vector<String> R;
  const String Typed = CaseSensitive ? String(Prefix) : KeywordLowerCase(Prefix);
  // Each written keyword by its own lower-case form (a case-sensitive
  // context keeps its keywords as written in both lists).
  std::unordered_map<String, const String*> Written;
  // The map points into Keywords, which must stay unchanged while it is in use. Of two keywords
  // that differ only in case, emplace keeps the first.
  if (!CaseSensitive)
    for (const String& K : Keywords) Written.emplace(KeywordLowerCase(K), &K);
  for (const String& Lower : KeywordsLowercase) {
    if (Lower.size() < Typed.size() || StringView(Lower).substr(0, Typed.size()) != Typed) continue;
    if (CaseSensitive) {
      R.push_back(Lower);
    } else if (const auto It = Written.find(Lower); It != Written.end()) {
      R.push_back(*It->second);
    }
  }
  return R;
}

bool TxSyntaxCodeCompletion::Show(TxCC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) {
  _Options = Options;
  _ShowAllAlternatives = ShowAllAlternatives;
  if (!Adjust_PRIVATE_ONLY_(Error)) return false;
  ShowListAtCanvasRect(_Editor.getDCaret());
  return true;
}

bool TxSyntaxCodeCompletion::Update(bool, bool, String& Error) {
  Error.clear();
  if (!getIsVisible()) return false;
  return Adjust_PRIVATE_ONLY_(Error);
}

bool TxSyntaxCodeCompletion::Adjust_PRIVATE_ONLY_(String& Error) {
  Error.clear();
  // Reset first, so that columns from an earlier call cannot survive. Zero tells Exec that there
  // is no word to replace.
  _KeywordBegin = _KeywordEnd = 0;
  const Ref<IyGrammarParser> Parser = _Syntax->CreateParser();
  // Comes before the first check because each failing path below leaves through AbandonList.
  BeginList();
  const Ref<IxTextListRD> Lines = _Editor.getMarkupDocument()->getTextList();
  const Integer C = _Editor.getCharOffset(), L = _Editor.getLine();
  if (L < 1 || L > static_cast<Integer>(Lines->getCount()) || C < 1) return AbandonList();
  if (!Parser->SetContext(Lines, C, L)) return AbandonList();
  const PyContext Context = Parser->getCurrentContext();
  if (!Context || Context->Type_ != ctText) return AbandonList();
  String Prefix;
  if (Parser->getCurrentContextState() == csBody) {
    const Char* Line = Parser->getHeadOfLine();
    const Char* Head = Parser->getHeadOfCurrentToken();
    const Char* Tail = Parser->getTailOfCurrentToken();
    // The clamp holds a caret beyond the line's end at that end. For "  func" with C = 5 the caret
    // is four characters in and the token starts at two, so Prefix is "fu" and the columns become
    // 3 and 7.
    const Char* Caret = Line + std::clamp<Integer>(C - 1, 0, static_cast<Integer>(Parser->getTailOfLine() - Line));
    if (Caret > Head) Prefix.assign(Head, static_cast<size_t>(Caret - Head));
    _KeywordBegin = static_cast<Integer>(Head - Line) + 1;
    // The end is that of the token, not the caret, so the part of the word right of the caret is
    // replaced too.
    _KeywordEnd = static_cast<Integer>(Tail - Line) + 1;
  }
  const std::vector<String>* Keywords = nullptr;
  const std::vector<String>* Lowercase = nullptr;
  if (!Parser->FindKeywords(Keywords, Lowercase) || !Keywords || !Lowercase) return AbandonList();
  const TyColorItem Markup = GrammarColoringByName(_Syntax->getName())->getKeyword();
  for (const String& K : MatchGrammarKeywords(*Keywords, *Lowercase, Context->KeywordsCaseSensitive, Prefix))
    AddCompletionPopupItem(K, Markup, TyPopupUse::usageOptional, u"");
  TyPopup& P = List();
  if (P.getPopupItems()->getCount() == 0) return AbandonList();
  P.Layout(&_Editor, false, 2);
  P.setItemIndex(0);
  P.EndUpdate();
  return true;
}

void TxSyntaxCodeCompletion::Exec(Char) {
  using Cmd = TxEditorCommand;
  using BU = TxEditorBlockUpdate;
  const String Keyword = List().getText();
  {
    TyEditorBlockGuard Block(_Editor, BlockUpdates({BU::BlockUpdateCanvas, BU::BlockUpdateCaret, BU::BlockUpdateText,
                                                    BU::BlockUpdateUndoRedo}));
    const Ref<IxEditorCMDInterpreter> ED = _Editor.getEditorCMDInterpreterED();
    if (_KeywordBegin != 0) {
      const Int64 L = _Editor.getLine();
      // Selecting the old word makes the text command below overwrite it: with columns 3 and 7,
      // "func" gives way to the keyword. Without a word the keyword goes in at the caret.
      ED->Exec(NewEditorCMD(Cmd::cmdMoveSelectionTo, {Int64(_KeywordBegin), L, Int64(_KeywordEnd), L}));
    }
    ED->Exec(NewEditorCMD(Cmd::cmdText, {Keyword}));
  }
  // Stands outside the braces so that the block update has ended before the list is hidden.
  Cascade();
}

Ref<IxXMLCodeCompletion> TxSyntaxCodeCompletion::Cascade() {
  Hide();
  return New<TxXMLCodeCompletionNIL>(_Editor);
}

Ref<IxEditorCMD> TxSyntaxCodeCompletion::getMapKeyExecAfter(Char) {
  // While the list is visible, each key asks for an update, so the entries follow the word being
  // typed.
  return getIsVisible() ? NewEditorCMD(TxEditorCommand::cmdUpdateCodeCompletion) : nullptr;
}
