// The XPath focus: what XPath completion may offer at the place where an
// expression is typed. The completion sources ask it for the element names,
// attribute names and attribute values that can follow the text left of the
// caret, the variables in scope, the stylesheet's functions and the kind of
// document; they never look at documents themselves.
//
//   class              host                                 names and values from
//   CyXMLFocus         the XPath box (active document)      the active document's tree
//   CyXSLTFocus        XPath in stylesheet attributes       the scenario's source document
//   CySchematronFocus  XPath in Schematron attributes       none ("let" variables only)
//   CyXProcFocus       XPath in XProc attributes            none ("variable" names only)
//
// Trees come from the redirector (an open editor's snapshot tree, else the
// file), parsed by the snapshot tree processor (Saxon once the Java host is
// up); queries are the focus-path queries (XMLFocusPath_y) evaluated by
// Saxon's XPath 3.1 processor, whose item texts are the bare strings. The
// queries that ask for every name of the document take the tree's name
// lists directly.
//
// Every answer is a fresh sorted set (ordinal, case-sensitive, one entry per
// string): attribute names "@qname", element names "qname", values as they
// stand, variables "$qname", functions "qname()". A focus never raises and
// never reports: a missing page, scenario, tree, context or path, a query
// that fails and a name that does not translate all give fewer (or no)
// entries, since completion asks at every key. A focus is made for one
// request, holds only its arguments and caches nothing. Main thread only.
//
// The XPath box never works on a large document's tree on the main thread
// (a 100 MB document's tree takes seconds to build and a query over it
// about a second, during which nothing paints): above
// XPathBoxOwnTreeLines lines it offers the element and attribute names of
// the whole document that the XPath evaluation read from its tree on the
// sync thread (SetXPathEvaluationNames), no values, and nothing while the
// evaluation has not read the current text.
#pragma once

#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "Editor/Editor_xT.h"
#include "XML/Filetype_y.h"
#include "XML/XSLTElement_y.h"
#include "XPath31/XPath31ParserRules_y.h"

// The names of the document the XPath tool window's evaluation read: the
// document's URL text, the stamp of the text its tree was built from (the
// markup document's unique current ID), its element and its attribute names
// (sorted, each once). An empty URL withdraws them. Set on the sync thread,
// read on the main thread (under a lock).
void SetXPathEvaluationNames(StringView URL, Int64 SyncID, std::vector<String> ElementNames,
                             std::vector<String> AttributeNames);
// False unless the names are of URL at SyncID.
bool XPathEvaluationNames(StringView URL, Int64 SyncID, std::vector<String>& ElementNames,
                          std::vector<String>& AttributeNames);
// Documents of at most this many lines the XPath box reads itself.
constexpr Integer XPathBoxOwnTreeLines = 20000;

struct IyXMLFocus : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6E2B9C41-3D75-4A08-B1F6-8C0D5E7A2F31}");
  virtual void CollectAttributeNames(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeNames) = 0;
  virtual void CollectAttributeValues(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeValues) = 0;
  virtual void CollectElementNames(StringView XPath31Left, Ref<IyFastStringDictionary>& ElementNames) = 0;
  // MustBeStatic: only what static expressions may use (XSLT).
  virtual void CollectFunctionNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Functions,
                                    Ref<IyXSLTElements>& FunctionsXSLTElements) = 0;
  virtual void CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Variables,
                                    Ref<IyXSLTElements>& VariablesXSLTElements) = 0;
  // The file type of the focus editor (nil without a document).
  virtual Ref<IyFiletype> getFiletype() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFocus);

// The shared part: the editor and the position given at creation (the
// caret, or just after the edited element's start tag; 1-based).
class CyXMLFocusBase : public CyObject, public virtual IyXMLFocus {
 public:
  CyXMLFocusBase(TxEditor& Editor, Integer Line, Integer Linepos) : _Editor(&Editor), _Line(Line), _Linepos(Linepos) {}
  void CollectAttributeNames(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeNames) override;
  void CollectAttributeValues(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeValues) override;
  void CollectElementNames(StringView XPath31Left, Ref<IyFastStringDictionary>& ElementNames) override;
  void CollectFunctionNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Functions,
                            Ref<IyXSLTElements>& FunctionsXSLTElements) override;
  void CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Variables,
                            Ref<IyXSLTElements>& VariablesXSLTElements) override;
  Ref<IyFiletype> getFiletype() override;

 protected:
  // Not owned; outlives the focus.
  TxEditor* _Editor;
  Integer _Line;
  Integer _Linepos;
};

// The XPath box: names and values of the active document (ActiveEditor_y),
// the whole tree as context; no variables or functions. Editor is the
// active document's editor.
class CyXMLFocus final : public CyXMLFocusBase {
 public:
  CyXMLFocus(TxEditor& Editor, Integer Line, Integer Linepos) : CyXMLFocusBase(Editor, Line, Linepos) {}
  void CollectAttributeNames(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeNames) override;
  void CollectAttributeValues(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeValues) override;
  void CollectElementNames(StringView XPath31Left, Ref<IyFastStringDictionary>& ElementNames) override;
};

// XPath in a stylesheet: names and values of the transformation scenario's
// source document below the XSLT context at the position (Completion/
// XSLTContext_y), names in the stylesheet's prefixes; the parameters,
// variables and functions of the stylesheet tree (Completion/XSLTExpert_y).
class CyXSLTFocus final : public CyXMLFocusBase {
 public:
  // XPath31ParserRule: xprAVT for attribute value templates, else xprExpr.
  CyXSLTFocus(TxEditor& Editor, Integer Line, Integer Linepos, TyXPath31ParserRule XPath31ParserRule)
      : CyXMLFocusBase(Editor, Line, Linepos), _XPath31ParserRule(XPath31ParserRule) {}
  void CollectAttributeNames(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeNames) override;
  void CollectAttributeValues(StringView XPath31Left, Ref<IyFastStringDictionary>& AttributeValues) override;
  void CollectElementNames(StringView XPath31Left, Ref<IyFastStringDictionary>& ElementNames) override;
  void CollectFunctionNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Functions,
                            Ref<IyXSLTElements>& FunctionsXSLTElements) override;
  void CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Variables,
                            Ref<IyXSLTElements>& VariablesXSLTElements) override;

 private:
  TyXPath31ParserRule _XPath31ParserRule;
};

// XPath in a Schematron schema: the "let" names in scope at the element at
// the position (preceding siblings of it or of an ancestor, and children of
// a Schematron document element).
class CySchematronFocus final : public CyXMLFocusBase {
 public:
  CySchematronFocus(TxEditor& Editor, Integer Line, Integer Linepos) : CyXMLFocusBase(Editor, Line, Linepos) {}
  void CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Variables,
                            Ref<IyXSLTElements>& VariablesXSLTElements) override;
};

// XPath in an XProc pipeline: the "variable" names in scope, as for
// Schematron.
class CyXProcFocus final : public CyXMLFocusBase {
 public:
  CyXProcFocus(TxEditor& Editor, Integer Line, Integer Linepos) : CyXMLFocusBase(Editor, Line, Linepos) {}
  void CollectVariableNames(bool MustBeStatic, Ref<IyFastStringDictionary>& Variables,
                            Ref<IyXSLTElements>& VariablesXSLTElements) override;
};
