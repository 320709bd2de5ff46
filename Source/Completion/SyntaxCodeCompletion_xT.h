// The code completion of the languages coloured by a built-in grammar
// (HTML, CSS, Java, JavaScript, PHP, Pascal): the keywords the grammar
// defines for the context at the caret, filtered by the part of the word
// before the caret, in the shared completion list. Choosing one replaces
// the whole word at the caret (the part after the caret too) in one undo
// step.
//
// The grammar parser is positioned at the caret (IyGrammarParser::
// SetContext); in a comment, a string or an error context, or where the
// parser finds no token, nothing is offered. In a context whose keywords
// are not case-sensitive the typed part is compared in lower case with the
// keywords' lower-case forms and the keyword is offered as the grammar
// writes it (each keyword matched by its own lower-case form: the two
// cache lists are sorted separately, so their indexes do not pair up). In a
// case-sensitive context the typed part is compared as typed. The list is
// not sorted: it keeps the order of the lower-case list. Nothing is ever
// reported. Main thread only.
#pragma once

#include "Coloring/Syntax/Syntax_y.h"
#include "Completion/XMLCodeCompletionListVariant_xT.h"

class TxSyntaxCodeCompletion final : public TxXMLCodeCompletionListVariant {
 public:
  TxSyntaxCodeCompletion(TxEditor& Editor, const Ref<IySyntax>& Syntax)
      : TxXMLCodeCompletionListVariant(Editor), _Syntax(Syntax) {}

  // Shows the list at the caret when the context offers a keyword; the
  // kind CC is not read.
  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override;
  // Refills the visible list; false (and hidden) when nothing matches or
  // the list is not visible.
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  // Writes the chosen keyword over the word at the caret and hides the
  // list; Ch is not read.
  void Exec(Char Ch) override;
  // Hides the list and ends the completion.
  Ref<IxXMLCodeCompletion> Cascade() override;
  void SkipPrefix() override {}
  // While the list is visible every typed character updates it.
  Ref<IxEditorCMD> getMapKeyExecAfter(Char Ch) override;

  // The columns of the word at the caret of the last refresh: its first
  // character and just after its last; both 0 outside a word.
  Integer getKeywordBegin() const { return _KeywordBegin; }
  Integer getKeywordEnd() const { return _KeywordEnd; }

 private:
  // Fills the list for the caret; true when it holds a keyword.
  bool Adjust_PRIVATE_ONLY_(String& Error);

  const Ref<IySyntax> _Syntax;
  Integer _KeywordBegin = 0, _KeywordEnd = 0;
};

// The keywords of the context's cache lists that a word beginning Prefix
// may become, in the order of the lower-case list, each as the grammar
// writes it. CaseSensitive: Prefix is compared as given; otherwise it is
// compared in lower case with each keyword's own lower-case form.
std::vector<String> MatchGrammarKeywords(const std::vector<String>& Keywords,
                                         const std::vector<String>& KeywordsLowercase, bool CaseSensitive,
                                         StringView Prefix);
