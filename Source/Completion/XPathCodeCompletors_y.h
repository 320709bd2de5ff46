// The XPath completor registry: which attributes of XSLT stylesheets,
// Schematron schemas and XProc pipelines hold XPath, and the completor
// (XPathCodeCompletor_y) that serves each of them. Three clients ask it: the
// attribute value completion (is the attribute at the caret XPath, and the
// completion placed at its token), the completion frame (does a typed key
// inside this value update the list) and the error improvement (by
// namespace: the start rule and the reason of a syntax error).
//
// Keys are "/Q{namespace}element/@attribute" over local names; the element
// "*" stands for every element of the namespace and loses against an exact
// row. Keys compare exactly and case-sensitively.
//
// One registry per process, made with its whole table on first use
// (GetXPathCodeCompletors) and released at shutdown. Main thread only.
#pragma once

#include <set>

#include <vector>

#include "Collections/Fast/FastMap_y.h"
#include "Completion/XPathCodeCompletor_y.h"
#include "XML/XMLNode_xI.h"

struct IyXPathCodeCompletors : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A43E9C17-2B5D-4F80-9E61-7C0D3B8A5F24}");
  // Runs the XPath completion for the caret inside the value of XMLAttribute
  // of XMLElement (nodes of the editor's tree). XPath31 is the value,
  // XPath31FirstPart the text of the line the value begins on up to its
  // first character, XPath31Offset the characters of the value before the
  // caret. Answers whether the attribute holds XPath (also when nothing was
  // collected), the list's offset from the first column of the value's
  // line in pixels, and the span (TokenLinepos, TokenLine) to
  // (TokenLinepos2, TokenLine2) a chosen item replaces. Without a completor:
  // false, (0, 0) and four times -1, the popup untouched.
  virtual void Complete(TxEditor& Editor, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                        StringView XPath31, StringView XPath31FirstPart, Integer XPath31Offset, bool& IsXPathCompletion,
                        TPoint& PopupLayoutOffset, Integer& TokenLine, Integer& TokenLinepos, Integer& TokenLine2,
                        Integer& TokenLinepos2) = 0;
  // The completor of XMLAttribute of XMLElement in the editor's document
  // (the element's prefix resolved through the document's prefix
  // mappings), or nil.
  virtual Ref<IyXPathCodeCompletor> Find(TxEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                         const Ref<IxXMLNode>& XMLAttribute) = 0;
  // The same for an element whose namespace URI the caller gives.
  virtual Ref<IyXPathCodeCompletor> FindByNamespace(StringView Namespace, const Ref<IxXMLNode>& XMLElement,
                                                    const Ref<IxXMLNode>& XMLAttribute) = 0;
  // False when Find answers nil for every element and attribute of the
  // editor's document: no completor's namespace is one the document's
  // prefix mappings (or no prefix) can give an element. Asked before the
  // walk to the node at the caret that Find needs.
  virtual bool MayFind(TxEditor& Editor) = 0;
};
Y_REGISTER_INTERFACE(IyXPathCodeCompletors);

// The eleven completor classes.
enum class TyXPathCodeCompletorKind : uint8_t {
  SchematronExpr,
  SchematronPattern30,
  SchematronSequenceType,
  XProcExpr,
  XProcSequenceType,
  XProcUnionExprP,
  XSLTAVT,
  XSLTExpr,
  XSLTItemType,
  XSLTPattern30,
  XSLTSequenceType
};
// A new completor of a class.
Ref<IyXPathCodeCompletor> NewXPathCodeCompletor(TyXPathCodeCompletorKind Kind, bool PathAllowed);

// One row of the registration table: the key in prefixed form
// ("xsl:if/@test"), the completor class and whether paths are offered.
struct TyXPathCodeCompletorRow {
  String XPath;
  TyXPathCodeCompletorKind Kind;
  bool PathAllowed;
};
// The registration table in registration order: Schematron, XProc, then
// XSLT (the attribute value templates and shadow attributes in ascending
// order, then expressions, item types, patterns, sequence types).
std::vector<TyXPathCodeCompletorRow> XPathCodeCompletorRows();

class CyXPathCodeCompletors final : public CyObject, public virtual IyXPathCodeCompletors {
 public:
  // Registers the whole table.
  CyXPathCodeCompletors();
  // Stores the completor under "/" + the key with its prefix expanded; a
  // key registered again gets the new completor.
  void Add(StringView XPath, const Ref<IyXPathCodeCompletor>& XPathCodeCompletor);
  // XPath with every "p:", "rng:", "sch:", "xs:" and "xsl:" (in this order,
  // anywhere in the text) replaced by "Q{" + namespace URI + "}".
  static String ReplacePrefixWithNamespace(StringView XPath);
  void Complete(TxEditor& Editor, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                StringView XPath31, StringView XPath31FirstPart, Integer XPath31Offset, bool& IsXPathCompletion,
                TPoint& PopupLayoutOffset, Integer& TokenLine, Integer& TokenLinepos, Integer& TokenLine2,
                Integer& TokenLinepos2) override;
  Ref<IyXPathCodeCompletor> Find(TxEditor& Editor, const Ref<IxXMLNode>& XMLElement,
                                 const Ref<IxXMLNode>& XMLAttribute) override;
  Ref<IyXPathCodeCompletor> FindByNamespace(StringView Namespace, const Ref<IxXMLNode>& XMLElement,
                                            const Ref<IxXMLNode>& XMLAttribute) override;
  bool MayFind(TxEditor& Editor) override;
  // The number of keys.
  Integer getCount() { return _Map->getCount(); }
  // The completor stored under an expanded key ("/Q{uri}local/@attribute").
  Ref<IyXPathCodeCompletor> FindKey(StringView Key);

 private:
  Ref<IyFastObjectMap<IyXPathCodeCompletor>> _Map;
  // The namespace URIs of the keys ("/Q{uri}..."); _OtherKeys: a key of
  // another form was added, so any element may have a completor.
  std::set<String, std::less<>> _Namespaces;
  bool _OtherKeys = false;
};

// The process-wide registry, made on first use.
Ref<IyXPathCodeCompletors> GetXPathCodeCompletors();
// Releases it (shutdown); the next use makes a new one.
void ReleaseXPathCodeCompletors();
