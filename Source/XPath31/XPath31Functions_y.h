// The function catalogue: the functions that XPath text may call, as six
// item collections built once at start-up from a fixed table and read-only
// afterwards (any thread, no locks):
//   XPath31FunctionPaper / XPath31ArrowFunctionPaper         XPath 3.1
//   XSLT30FunctionPaper / XSLT30ArrowFunctionPaper           plus XSLT 3.0's fn functions
//   XSLT30PatternFunctionPaper / XSLT30PatternArrowFunctionPaper  functions that may start a pattern
// The call form ("fn:compare(#, #)", "compare(#, #)") serves a name followed
// by its argument list; the arrow form serves the name after "=>", whose
// first argument is the expression left of the arrow and is not written
// ("fn:compare(#)"). Each "#" stands for one argument. An entry's annotation
// is the signature with the prefix expanded to its namespace URI in braces,
// the description, and a link to the function's section.
//
// InitializeXPath31Functions builds the collections (the start-up routine
// calls it once, before anything reads them); a table row that breaks the
// checks raises an assertion failure there. FinalizeXPath31Functions
// releases them.
#pragma once

#include "XPath31/XPath31Paper_y.h"

// One row of the built-in table: a function with one arity.
struct TyXPath31FunctionRow {
  const char16_t* Name;  // prefixed: "fn:abs", "array:append"
  Integer Arity;         // 0 .. 5
  const char16_t* Signature;
  const char16_t* Description;
  bool XSLTOnly;
  bool PatternFunction;
};
constexpr int XPath31FunctionRowCount = 303;
extern const TyXPath31FunctionRow XPath31FunctionRows[XPath31FunctionRowCount];

// The addresses of the documents that tooltips link to ("#" and a fragment
// follow) and the namespaces of the function prefixes.
inline constexpr StringView XPath31DocumentURL = u"https://www.w3.org/TR/xpath-31/";
inline constexpr StringView XPathFunctions31DocumentURL = u"https://www.w3.org/TR/xpath-functions-31/";
inline constexpr StringView XSLT30DocumentURL = u"https://www.w3.org/TR/xslt-30/";
inline constexpr StringView XMLSchema11Part2DocumentURL = u"https://www.w3.org/TR/xmlschema11-2/";
inline constexpr StringView XMLNamespacesDocumentURL = u"https://www.w3.org/TR/xml-names/";
inline constexpr StringView XPathFunctionsNamespace = u"http://www.w3.org/2005/xpath-functions";
inline constexpr StringView XPathFunctionsArrayNamespace = u"http://www.w3.org/2005/xpath-functions/array";
inline constexpr StringView XPathFunctionsMapNamespace = u"http://www.w3.org/2005/xpath-functions/map";
inline constexpr StringView XPathFunctionsMathNamespace = u"http://www.w3.org/2005/xpath-functions/math";

// Checks one row and files its entries in the staging tables (only while
// building).
void AddXPath31Function(StringView Name, Integer Arity, StringView Signature, StringView Description, bool XSLTOnly,
                        bool PatternFunction);
// Makes the six collections from the staged entries and checks their sizes.
void BuildXPath31FunctionPapers();

void InitializeXPath31Functions();
void FinalizeXPath31Functions();

// The shared collections; reading one before InitializeXPath31Functions
// raises an assertion failure.
const Ref<IyXPath31Paper>& XPath31FunctionPaper();
const Ref<IyXPath31Paper>& XPath31ArrowFunctionPaper();
const Ref<IyXPath31Paper>& XSLT30FunctionPaper();
const Ref<IyXPath31Paper>& XSLT30ArrowFunctionPaper();
const Ref<IyXPath31Paper>& XSLT30PatternFunctionPaper();
const Ref<IyXPath31Paper>& XSLT30PatternArrowFunctionPaper();
