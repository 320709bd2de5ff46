// CyXSLTExpert: the names a stylesheet defines, over the whole stylesheet
// tree: when the stylesheet belongs to a transformation scenario, the tree
// of the scenario's main stylesheet with all its modules, else the
// stylesheet and the modules it includes or imports itself. Names are
// Clark names ("{ns}local", or the local name alone); a name already in
// the caller's set stays as it was.
//
// Variables: the global variables and parameters of the tree, the values
// the scenario sets for parameters, and the local ones in scope at a line
// and column; a local declaration hides a scenario value, which hides a
// global declaration.
//
// Each kind also comes with QNames: the Clark names written with the
// prefixes that the root element of the document at URL declares (an
// EQName "Q{uri}local" for a namespace without a prefix there). A document
// that is no stylesheet, or whose file type cannot be read, gets none.
//
// CyXSLTStylesheetScope answers the XPath tooltips' questions
// (IyXPath31StylesheetScope) through the expert; start-up registers it.
// Stateless; made per question; main thread only.
#pragma once

#include <initializer_list>

#include "XML/XSLTElement_y.h"
#include "XPath31/XPath31Tooltips_y.h"

class CyXSLTExpert final : public CyObject {
 public:
  void CollectAccumulatorClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectAttributeSetClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectCharacterMapClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  // MustBeStatic: only static functions.
  void CollectFunctionClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements, bool MustBeStatic);
  void CollectOutputClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectTemplateClarkModes(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectTemplateClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  // The global variables and parameters of the tree, and those declared
  // in scope at (Line, Linepos) of the document at URL (the end of the
  // start tag of the element there; -1: none), which hide global ones of
  // the same name. MustBeStatic: only static ones (no local one is).
  void CollectVariableClarkNames(const Ref<IyURL>& URL, Integer Line, Integer Linepos,
                                 const Ref<IyXSLTElements>& XSLTElements, bool MustBeStatic);
  // The same kinds with QNames.
  void CollectAccumulatorQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectAttributeSetQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectCharacterMapQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectFunctionQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements, bool MustBeStatic);
  void CollectOutputQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectTemplateQModes(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectTemplateQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  void CollectVariableQNames(const Ref<IyURL>& URL, Integer Line, Integer Linepos,
                             const Ref<IyXSLTElements>& XSLTElements, bool MustBeStatic);
  // Each definition of the Clark set as a definition with name (the QName
  // for the root element's prefixes of the stylesheet at URL), as and
  // select (the select value, shadow first), keeping the annotation and
  // the position.
  void ConvertClarkNamesToQNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames,
                                 const Ref<IyXSLTElements>& XSLTElementsWithQNames);
  // The xsl:variable and xsl:param declarations that precede, as siblings,
  // the element at (Line, Linepos) or one of its ancestors below the root's
  // children, the nearest first (a nearer one hides a farther one of the
  // same name); read by the SAX reader through the redirector.
  static void CollectLocalVariableClarkNames(const Ref<IyURL>& URL, Integer Line, Integer Linepos,
                                             const Ref<IyXSLTElements>& XSLTElements);
  // The line and column (as the SAX reader reports them) of the top-level
  // declaration of one of the XSLT LocalNames whose name is ClarkName in
  // the stylesheet at URL; false when there is none. The collections above
  // carry no positions.
  static bool Locate(const Ref<IyURL>& URL, std::initializer_list<StringView> LocalNames, StringView ClarkName,
                     Integer& Line, Integer& Linepos);
  // The same by another key attribute, whose value may list several names
  // separated by white space (a template's "mode").
  static bool Locate(const Ref<IyURL>& URL, std::initializer_list<StringView> LocalNames, StringView KeyAttribute,
                     StringView ClarkName, Integer& Line, Integer& Linepos);
  // The definition named ClarkName in a set, or nil.
  static Ref<IyXSLTElement> Find(const Ref<IyXSLTElements>& XSLTElements, StringView ClarkName);

 private:
  // The scenario's main stylesheet when URL belongs to one, else URL.
  static Ref<IyURL> Start(const Ref<IyURL>& URL);
};

class CyXSLTStylesheetScope final : public CyObject, public virtual IyXPath31StylesheetScope {
 public:
  bool FindVariable(const Ref<IyURL>& URL, Integer ContextLine, Integer ContextLinepos, bool MustBeStatic,
                    StringView ClarkName, TyXPath31StylesheetVariable& Variable) override;
  bool FindFunction(const Ref<IyURL>& URL, Integer ContextLine, Integer ContextLinepos, bool MustBeStatic,
                    StringView ClarkName) override;
};
