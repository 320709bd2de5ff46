// The code completion of a document that is one XPath expression: an
// editor whose URL ends in ".xpath" (the XPath box's one-line editor among
// them). Its items come from the XPath completion at the caret with the
// start rule of an expression and the names of the workbench's active
// document (a CyXMLFocus); they keep the order the sources add them.
//
// It shows only when the XML completion options of the active document
// service hold coXPathCompletion and the XPath evaluation options name XPath
// 3.1. The expression is the whole text; a text of several lines is counted
// over all its lines (each line break one character), and the replaced
// extent is mapped back to line and column, so a later line completes its
// own token. Choosing an item writes it over the token's whole construct in
// one undo step, selects its first "#" slot and opens the list again there.
// Every typed character shows or updates the list. Main thread only.
#pragma once

#include "Completion/XMLCodeCompletionListVariant_xT.h"

class TxXPathCodeCompletion final : public TxXMLCodeCompletionListVariant {
 public:
  explicit TxXPathCodeCompletion(TxEditor& Editor) : TxXMLCodeCompletionListVariant(Editor) {}

  // For ccAny and ccAttributeValue only.
  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override;
  // With exactly one ":" in the selected caption, writes the part before it
  // over the extent; the list stays.
  void SkipPrefix() override;
  // Hides the list and shows it anew for the caret; this completion goes on.
  Ref<IxXMLCodeCompletion> Cascade() override;
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  void Exec(Char Ch) override;
  bool getIsXPathCompletion() override { return true; }
  // cmdUpdateCodeCompletion while the list shows, else cmdShowCodeCompletion.
  Ref<IxEditorCMD> getMapKeyExecAfter(Char Ch) override;

  // The extent a chosen item replaces: (column, line) of its start and of
  // just after its end; -1 before the first Update.
  TPoint getXPathTokenStart() const { return TPoint{_XPath31TokenLinepos, _XPath31TokenLine}; }
  TPoint getXPathTokenEnd() const { return TPoint{_XPath31TokenLinepos2, _XPath31TokenLine2}; }

 private:
  // (column, line) of the character at a 0-based offset of the text whose
  // lines are Lengths long (a line break counts one).
  static TPoint PositionOf(const std::vector<Integer>& Lengths, Integer Offset);
  void ReplaceExtent(StringView Text);

  Integer _XPath31TokenLine = -1, _XPath31TokenLinepos = -1;
  Integer _XPath31TokenLine2 = -1, _XPath31TokenLinepos2 = -1;
};
