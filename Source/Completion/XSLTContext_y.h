// Two small services with which the XSLT focus completes names of a
// stylesheet's source document:
//
//   - CyXSLTContext turns the caret's place in a stylesheet into an XPath
//     prefix selecting the source nodes that are the context there: the
//     patterns and selections of the enclosing template, for-each and similar
//     instructions, chained from the outside in ("//(book)/(chapter)/"), "//"
//     when none sets one, and the empty text when an enclosing XSLT
//     instruction is unknown (the focus then offers nothing).
//   - CyXMLPrefixMappingsTranslator rewrites qualified names of the source
//     document into the stylesheet's prefixes, so that offered names can be
//     typed into the stylesheet's XPath as they are.
//
// Both run on the main thread. The prefix mappings of a document are those
// of its file type's XML footprint; declarations further down are not seen.
#pragma once

#include "Collections/Fast/FastAssoc_y.h"
#include "Editor/Editor_xT.h"
#include "XML/XMLNames_y.h"

struct IyXSLTContext : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3C5E1A27-8B4D-4F60-A1E9-7D2B6C0F4A11}");
  // Line and Linepos are the 1-based caret position inside the start tag
  // whose attribute is edited. A tag name with more than one ":" (a typing
  // slip) anywhere on the path makes the context empty; nothing raises.
  virtual String GetXSLTContext(TxEditor& Editor, Integer Line, Integer Linepos) = 0;
};
Y_REGISTER_INTERFACE(IyXSLTContext);

class CyXSLTContext final : public CyObject, public virtual IyXSLTContext {
 public:
  // Fills the table of the 70 known instructions.
  CyXSLTContext();
  String GetXSLTContext(TxEditor& Editor, Integer Line, Integer Linepos) override;
  // The number of instructions the table knows.
  Integer getXSLTElementCount() { return _XSLTElements->getCount(); }

 private:
  // Local name of an XSLT instruction -> the attribute that sets the context
  // of the instructions inside it, or "".
  Ref<IyFastStringAssoc> _XSLTElements;
};

// The shared context, made on first use.
Ref<IyXSLTContext> XSLTContextInstance();

struct IyXMLPrefixMappingsTranslator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3C5E1A27-8B4D-4F60-A1E9-7D2B6C0F4A12}");
  // True with the name under the target's prefix; false (out parameter
  // unchanged) when its prefix has no translation. A name with more than one
  // ":" raises "Illegal qualified name "%s".".
  virtual bool TranslateAttributeQName(StringView AttributeQName, String& AttributeQNameTranslated) = 0;
  virtual bool TranslateElementQName(StringView ElementQName, String& ElementQNameTranslated) = 0;
};
Y_REGISTER_INTERFACE(IyXMLPrefixMappingsTranslator);

class CyXMLPrefixMappingsTranslator final : public CyObject, public virtual IyXMLPrefixMappingsTranslator {
 public:
  // Each source prefix maps to the first target prefix (in prefix order)
  // bound to the same URI. Unprefixed attributes stay unprefixed; unprefixed
  // elements translate as they are only when neither side has a default
  // namespace. Keeps no reference to the mappings.
  CyXMLPrefixMappingsTranslator(const Ref<IyXMLPrefixMappings>& XMLPrefixMappingsSource,
                                const Ref<IyXMLPrefixMappings>& XMLPrefixMappingsTarget);
  bool TranslateAttributeQName(StringView AttributeQName, String& AttributeQNameTranslated) override;
  bool TranslateElementQName(StringView ElementQName, String& ElementQNameTranslated) override;

 private:
  Ref<IyFastStringAssoc> _AttributeQNameTranslations;
  Ref<IyFastStringAssoc> _ElementQNameTranslations;
};
