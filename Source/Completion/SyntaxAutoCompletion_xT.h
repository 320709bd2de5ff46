// The automatic completion of the languages coloured by a built-in grammar
// (HTML, CSS, Java, JavaScript, PHP): typing a one-character opening symbol
// of the grammar (a quote, a bracket, a brace) adds its closing symbol
// after the caret; Enter between an opening symbol ending one line and a
// closing symbol beginning the next splits them over three lines, the
// caret on an indented line between; any other Enter indents the new line
// from the nesting deltas the grammar's line colouring keeps for the lines
// above. Everything is worked out from the grammar (its parser positioned
// at the caret) and the line records; what it writes goes straight to the
// editing interpreter inside one block update with the undo grouping, so
// the key and what followed are one undo step.
//
// A character that closes the context it stands in never asks for a
// closing symbol, also where the grammar's open and close symbols are the
// same (the second quote of a string is not doubled). Formatting reports
// success and changes nothing; the smart-indent commands change nothing.
// Every operation ends silently where the parser cannot be positioned or a
// line has no partner. Main thread only.
#pragma once

#include "Coloring/Syntax/Syntax_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"

class TxSyntaxAutoCompletion final : public TxObject, public virtual IxXMLAutoCompletion {
 public:
  TxSyntaxAutoCompletion(TxEditor& Editor, const Ref<IySyntax>& Syntax) : _Editor(Editor), _Syntax(Syntax) {}

  // True with Changed false and Error empty; the text is not touched.
  bool FormatDocument(bool CheckXML, StringView Indentation, StringView NL, TyXMLFormattingOptions XMLFormattingOptions,
                      StringView XMLFormattingTextDefault, StringView XMLFormattingTextPreserve,
                      TyXMLLayoutOptions XMLLayoutOptions, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                      bool& Changed, String& Error) override;
  // Enter asks for the smart newline; a text that is the opening symbol of
  // the context it opened at the caret asks for the smart begin tag.
  Ref<IxEditorCMD> getMapKeyExecAfter(StringView Text) override;
  // Inserts the closing symbol of the context at the caret after the caret
  // (options coXMLCompletionEnabled and coAddClosingTag).
  void SmartBeginTag() override;
  void SmartEndTag() override {}
  void SmartNewline() override;
  bool SmartIndentDocument(StringView) override { return false; }
  bool SmartIndentLines(StringView, Integer, Integer) override { return false; }
  void SmartIndentLineAfterUserPressedEnter(StringView Indentation, Integer Line) override;
  // Walks up from Line - 1 summing the lines' nesting deltas to the first
  // line where the sum is not negative: that line is the partner, the sum
  // the units Line goes deeper. When the sum stays negative up to line 1
  // the partner is the line above with no unit. IndentText is not read.
  void FindLinePartner(Integer Line, bool IndentText, Integer& LinePartner, String& IndentationExtra,
                       String& IndentationLine, String& IndentationLinePartner) override;

 private:
  // The parser positioned at the caret, nil when it cannot be, or when the
  // token there is the close symbol of its context.
  Ref<IyGrammarParser> ParserAtCaret_PRIVATE_ONLY_();
  String LineText_PRIVATE_ONLY_(Integer L);
  // The split test of the smart newline at line L.
  bool EnterSplitSymbols_PRIVATE_ONLY_(Integer L);
  void Insert_PRIVATE_ONLY_(StringView Text);
  void MoveCaret_PRIVATE_ONLY_(Integer C, Integer L);

  TxEditor& _Editor;
  const Ref<IySyntax> _Syntax;
};
