// The automatic completion of JSON documents. Typing triggers nothing here
// (">", "/" and Enter insert only what was typed) and the smart-indent
// commands change nothing; the one thing it does is FormatDocument, which
// pretty-prints the whole document through the shared JSON formatter
// (GetJSONFormatter) and replaces the text with the result in one undo
// step, the caret then at the beginning of the document. Text that does not
// parse is left untouched. Main thread only.
#pragma once

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"

class TxJSONSyntaxAutoCompletion final : public TxObject, public virtual IxXMLAutoCompletion {
 public:
  explicit TxJSONSyntaxAutoCompletion(TxEditor& Editor) : _Editor(Editor) {}

  // Of the arguments only NL is read: the result's line ends. Already
  // formatted text: true, Changed false, nothing touched (no undo step).
  // Text that is not JSON: false with "Cannot format document because it's
  // not well-formed.", Changed false. Nesting or an output past the
  // formatter's bounds, or memory running out while formatting: false with
  // the reason, the text untouched.
  bool FormatDocument(bool CheckXML, StringView Indentation, StringView NL, TyXMLFormattingOptions XMLFormattingOptions,
                      StringView XMLFormattingTextDefault, StringView XMLFormattingTextPreserve,
                      TyXMLLayoutOptions XMLLayoutOptions, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                      bool& Changed, String& Error) override;
  Ref<IxEditorCMD> getMapKeyExecAfter(StringView) override { return nullptr; }
  void SmartBeginTag() override {}
  void SmartEndTag() override {}
  void SmartNewline() override {}
  bool SmartIndentDocument(StringView) override { return false; }
  bool SmartIndentLines(StringView, Integer, Integer) override { return false; }
  void SmartIndentLineAfterUserPressedEnter(StringView, Integer) override {}
  // Sets none of its results.
  void FindLinePartner(Integer, bool, Integer&, String&, String&, String&) override {}

 private:
  TxEditor& _Editor;
};
