// XPath completion at the caret: the items that can stand at a caret inside
// one XPath 3.1 expression. Where the expression lives (an XSLT, Schematron
// or XProc attribute, a ".xpath" document, the XPath box) is the caller's
// business; this works on the text and a caret offset only.
//
//   SplitXPathAtCaret           cuts the expression at the caret into the
//                               text before the current token, its typed
//                               part, and the two extents a chosen item
//                               replaces;
//   CollectXPathCompletionItems parses the text before the current token and
//                               runs the sources (XPathCompletionSources_y)
//                               with what the parser expected at its end;
//   CompleteXPathAtCaret        both in turn.
//
// A chosen item replaces the text from the start of the current token
// (length of XPath31Left + 1, 1-based) over the length of
// XPath31RightNonGroup. A caret right after "child::" or after a "#" slot
// does not make that token current; a caret just before a "#" makes the
// "#" current with an empty typed part, so the next chosen item replaces it.
//
// A typed part that begins with a quote runs the attribute-value source
// alone (the literal's value is being typed); one that begins with a digit
// offers nothing.
//
// No state and no locks: each call makes its own parsers. The split never
// raises for any text and offset and always answers pieces of the text; it
// also runs on the synchronisation thread. Collecting fills the shared popup
// (main thread); the caller clears it before and lays it out after.
#pragma once

#include "Completion/XPathCompletionSources_y.h"

struct TyXPathSplit {
  // The text before the current token (before the caret when there is none).
  String XPath31Left;
  // The typed part of the current token, from its start to the caret.
  String XPath31Right;
  // The current token with the tokens that belong to it ("child::", "pre:",
  // "@name", "$name", "cast as").
  String XPath31RightGroup;
  // The whole construct the current token begins (a call with its argument
  // list, a kind test with its brackets, a whole if-expression).
  String XPath31RightNonGroup;
};

// XPath31Offset: the number of characters before the caret (clamped to the
// text).
void SplitXPathAtCaret(StringView XPath31, Integer XPath31Offset, TyXPath31ParserRule XPath31ParserRule,
                       TyXPathSplit& Split);

// ShadowAttribute with the start rule xprAVT: variables and functions of
// static expressions only.
void CollectXPathCompletionItems(StringView XPath31Left, StringView XPath31Right, TyXPath31ParserRule XPath31ParserRule,
                                 bool ShadowAttribute, const Ref<IyXMLFocus>& Focus,
                                 TyXPathCodeCompletionOptions XPathCodeCompletionOptions);

// Nothing when not Enabled (the split stays empty).
void CompleteXPathAtCaret(StringView XPath31, Integer XPath31Offset, TyXPath31ParserRule XPath31ParserRule,
                          bool ShadowAttribute, bool Enabled, const Ref<IyXMLFocus>& Focus,
                          TyXPathCodeCompletionOptions XPathCodeCompletionOptions, TyXPathSplit& Split);

// The position (within Text, 1-based) of the last character of the bracket
// of kind Closing (X_RCurlyBracket, X_RParenthesis or X_RSquareBracket) that
// closes the first opener of its kind; the length of Text when none does or
// the text does not tokenize.
Integer FindXPath31ClosingBracket(StringView Text, TyXPath31Token Closing);
