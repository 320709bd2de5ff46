/*
 * Fills a popup menu from one of three fixed entry tables and inserts the chosen entry's text into
 * a combo box view. Popup calls Build, which fills the list only when it is empty; the two setters
 * empty it when their value really changes, so the next Popup picks the table again. Each entry's
 * action calls back into InsertText, which takes the text from the action itself. The menu items
 * point at actions held in _Actions, so the two are filled and emptied together.
 */
#include "XMLViews/Dialogs/RegExprEntryMenu_y.h"

#include <iterator>

#include "Controls/NoFlicker_y.h"
#include "System/Exceptions_y.h"

namespace {

// Inserted text ("|" marks the caret), caption token, description; an empty
// token is a separator.
struct TyRegExprEntry {
  // The first "|" sets the caret and all bars are dropped on insertion, so no entry can insert a
  // literal bar.
  const char16_t* Insert;
  const char16_t* Token;
  const char16_t* Description;
};

constexpr TyRegExprEntry PlainEntries[] = {
    {u"\\n", u"\\n", u"Newline"},
    {u"\\t", u"\\t", u"Tab"},
};

// Insert and Token differ where the user has to fill something in: "{m,n}" is shown, but "{,}" is
// inserted with the caret after the opening brace.
constexpr TyRegExprEntry SearchEntries[] = {
    {u".", u".", u"Any character"},
    {u"\\n", u"\\n", u"Newline"},
    {u"\\t", u"\\t", u"Tab"},
    {u"\\x|", u"\\xhh", u"Hex character"},
    {u"\\x{|}", u"\\x{hhhh}", u"Hex character"},
    {u"", u"", u""},
    {u"\\w", u"\\w", u"Word character"},
    {u"\\W", u"\\W", u"Non-word character"},
    {u"\\s", u"\\s", u"Whitespace character"},
    {u"\\S", u"\\S", u"Non-whitespace character"},
    {u"\\d", u"\\d", u"Digit character"},
    {u"\\D", u"\\D", u"Non-digit character"},
    {u"[|]", u"[xyz]", u"Any character in the set"},
    {u"[^|]", u"[^xyz]", u"Any character not in the set"},
    {u"", u"", u""},
    {u"*", u"*", u"Zero or more"},
    {u"+", u"+", u"One or more"},
    {u"?", u"?", u"Optional"},
    {u"{|,}", u"{m,n}", u"At least m and at most n times"},
    {u"{|,}", u"{m,}", u"At least m times"},
    {u"{|}", u"{n}", u"Exactly n times"},
    {u"", u"", u""},
    {u"^", u"^", u"Beginning of line"},
    {u"$", u"$", u"End of line"},
};

constexpr TyRegExprEntry ReplaceEntries[] = {
    {u"\\n", u"\\n", u"Newline"},
    {u"\\t", u"\\t", u"Tab"},
    {u"\\x|", u"\\xhh", u"Hex character"},
    {u"\\x{|}", u"\\x{hhhh}", u"Hex character"},
    {u"", u"", u""},
    {u"\\1", u"\\1", u"1st backreference"},
    {u"\\2", u"\\2", u"2nd backreference"},
    {u"\\3", u"\\3", u"3rd backreference"},
    {u"$1", u"$1", u"1st backreference"},
    {u"$2", u"$2", u"2nd backreference"},
    {u"$3", u"$3", u"3rd Backreference"},
};

}  // namespace

void TRegExprEntryMenu::Clear() {
  while (Items().ItemCount() > 0) Items().Delete(Items().ItemCount() - 1);
  // Only after the items are gone: they were added with raw pointers to these actions.
  _Actions.clear();
}

void TRegExprEntryMenu::setMenuType(TRegExprEntryMenuType Value) {
  // An unchanged value keeps the list that is already built.
  if (Value == _MenuType) return;
  _MenuType = Value;
  Clear();
}

void TRegExprEntryMenu::setRegExpr(bool Value) {
  if (Value == _RegExpr) return;
  _RegExpr = Value;
  Clear();
}

void TRegExprEntryMenu::Build() {
  if (Items().ItemCount() > 0) return;
  const TyRegExprEntry* Begin = nullptr;
  const TyRegExprEntry* End = nullptr;
  if (!_RegExpr) {
    Begin = std::begin(PlainEntries);
    End = std::end(PlainEntries);
  } else if (_MenuType == mtSearch) {
    Begin = std::begin(SearchEntries);
    End = std::end(SearchEntries);
  } else if (_MenuType == mtReplace) {
    Begin = std::begin(ReplaceEntries);
    End = std::end(ReplaceEntries);
  } else {
    ShouldNeverHappen();
  }
  for (const TyRegExprEntry* E = Begin; E != End; ++E) {
    // Tests the token's first character, so an empty token gives a separator, which has no action
    // to own.
    if (!*E->Token) {
      AddItem(nullptr, u"-");
      continue;
    }
    auto Action = std::make_unique<TRegExprEntryMenuItem>();
    Action->setTextToInsert(E->Insert);
    Action->setCaptionW(String(E->Token) + u"\t" + E->Description);
    Action->OnExecute = [this](TBasicAction* Sender) { InsertText(Sender); };
    AddItem(Action.get());
    // The menu item already holds the raw pointer; moving the unique_ptr leaves the action at the
    // same address.
    _Actions.push_back(std::move(Action));
  }
}

void TRegExprEntryMenu::Popup(Integer X, Integer Y) {
  Build();
  TActionPopupMenuW::Popup(X, Y);
}

void TRegExprEntryMenu::InsertText(TBasicAction* Sender) {
  auto* Item = dynamic_cast<TRegExprEntryMenuItem*>(Sender);
  if (!Item || !_ComboBoxView) return;
  const String Text = Item->getTextToInsert();
  // Read before the replacement, which moves the selection.
  const Integer P = _ComboBoxView->getSelectionStart();
  const size_t Bar = Text.find(u'|');
  // Offset of the caret within the inserted text: "[|]" gives 1, so with the selection at 5 the
  // text "[]" goes in and the caret lands at 6. "\\w" has no bar and gives its full length.
  const Integer K = static_cast<Integer>(Bar == String::npos ? Text.size() : Bar);
  String Inserted;
  for (const Char C : Text) {
    if (C != u'|') Inserted += C;
  }
  __UpdateWindow__::BeginNoFlicker();
  // The no-flicker bracket has to be closed on both paths, so a failure ends it before going on to
  // the caller.
  try {
    _ComboBoxView->setSelectedText(Inserted);
    _ComboBoxView->SetFocus();
    // Set after the text and the focus, so neither of them has the last word on the caret.
    _ComboBoxView->setSelectionStart(P + K);
    _ComboBoxView->setSelectionLength(0);
  } catch (...) {
    __UpdateWindow__::EndNoFlicker();
    throw;
  }
  __UpdateWindow__::EndNoFlicker();
}
