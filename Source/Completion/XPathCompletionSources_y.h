// The XPath completion sources: the eleven routines that fill the shared
// completion popup for the place at the end of the text before the current
// token (XPathCompletionAtCaret_y runs them in a fixed order). Each looks at
// what the parser expected there, builds its candidates (fixed lists, the
// function catalogue, the item-type table below, or the focus) and adds
// those that fit the typed part: longer than it and beginning with it,
// ignoring case. Items appear in the order in which they are added.
//
// Captions are the text that choosing an item inserts; a "#" in a caption
// is a slot still to be written ("if (#) then # else #"): the completion
// that inserted it selects the first "#" and opens the list again there.
//
// Nothing here raises or reports: a source whose condition fails, or whose
// focus answers nothing, adds nothing. Main thread only (the popup).
#pragma once

#include <cstdint>
#include <vector>

#include "Completion/XMLFocus_y.h"
#include "XPath31/XPath31Paper_y.h"
#include "XPath31/XPath31Parser_y.h"

// xcAddPath admits the sources that read names from the focus (element
// names, attribute names, attribute values); xcAddXSLTFunctions takes the
// function lists with the XSLT functions and adds the stylesheet's own.
enum class TyXPathCodeCompletionOption : uint8_t { xcAddPath, xcAddXSLTFunctions };
using TyXPathCodeCompletionOptions = uint8_t;
constexpr TyXPathCodeCompletionOptions XPathCodeCompletionOptionBit(TyXPathCodeCompletionOption O) {
  return static_cast<TyXPathCodeCompletionOptions>(1u << static_cast<unsigned>(O));
}
constexpr bool HasXPathCodeCompletionOption(TyXPathCodeCompletionOptions S, TyXPathCodeCompletionOption O) {
  return (S & XPathCodeCompletionOptionBit(O)) != 0;
}

// What every source is given: the parser's expected tokens and token types
// at the end of XPath31Left, the focus, the text before the current token
// and the typed part of it.
struct TyXPathCompletionSourceInput {
  // Sets ExpectedTokens and ExpectedList from the parser's expected set.
  void SetExpectedTokens(const Ref<IyXPath31ParserExpectedTokens>& Tokens);
  Ref<IyXPath31ParserExpectedTokens> ExpectedTokens;
  // The same tokens in ascending order, listed once for all sources.
  std::vector<TyXPath31Token> ExpectedList;
  Ref<IyXPath31ParserExpectedTokenTypes> ExpectedTokenTypes;
  Ref<IyXMLFocus> Focus;
  String XPath31Left;
  String XPath31Right;
};

// The filter of every source: Candidate is longer than Typed and begins
// with it, compared after simple upper-casing (so an empty Typed passes
// every candidate, and a candidate equal to what was typed is left out).
bool FitsXPathTypedPart(StringView Candidate, StringView Typed);

// "@" + the focus's attribute names (typed part beginning with "@", path
// names admitted, X_At expected).
void AddXPathAttributeNameItems(const TyXPathCompletionSourceInput& In, TyXPathCodeCompletionOptions Options);
// The focus's attribute values, each in the quote that begins the typed
// part (path names admitted, a string literal expected).
void AddXPathAttributeValueItems(const TyXPathCompletionSourceInput& In, TyXPathCodeCompletionOptions Options);
// The focus's element names where a name test is expected.
void AddXPathElementNameItems(const TyXPathCompletionSourceInput& In, TyXPathCodeCompletionOptions Options);
// "$" + the focus's variables (typed part beginning with "$", a variable
// reference expected); the focus's declaring elements go to the caller.
void AddXPathVariableItems(const TyXPathCompletionSourceInput& In, bool MustBeStatic,
                           Ref<IyXSLTElements>& VariablesXSLTElements);
void AddXPathAxisItems(const TyXPathCompletionSourceInput& In);
void AddXPathConstructorItems(const TyXPathCompletionSourceInput& In);
// The catalogue's arrow and call lists that the start rule and options
// choose, then (for XSLT outside patterns) the stylesheet's functions.
void AddXPathFunctionItems(const TyXPathCompletionSourceInput& In, TyXPath31ParserRule XPath31ParserRule,
                           TyXPathCodeCompletionOptions Options, bool MustBeStatic,
                           Ref<IyXSLTElements>& FunctionsXSLTElements);
void AddXPathItemTypeItems(const TyXPathCompletionSourceInput& In);
// The built-in XML Schema types with the stylesheet's prefix of the XML
// Schema namespace (nothing when the focus document does not declare it).
void AddXPathSchemaTypeItems(const TyXPathCompletionSourceInput& In);
// The word operators the grammar expects after white space.
void AddXPathOperatorItems(const TyXPathCompletionSourceInput& In);
// The for/let/some/every/if templates.
void AddXPathTemplateItems(const TyXPathCompletionSourceInput& In);

// The 31 item-type and kind-test entries, filed by the token that begins
// them (signature with "#" slots; annotation: header, description, address
// of the grammar production). Made on first use, read-only afterwards.
const Ref<IyXPath31Paper>& XPath31ItemTypes();
