// The element at the caret of an XML editor with one row per attribute: the
// attributes its start tag carries and those its grammar declares.
//
// Reading: the cursor front over the editor's lines (no DOM) gives the
// ancestor chain and the element at the caret, with the spans of the start
// tag and of every attribute (name: part 1; quoted value: part 2, the
// inner head after the opening quote, the inner tail at the closing one).
// The registered syntax finder gives the element's type; when it is
// complex, its attribute declarations join the written attributes.
//
// Rows: written attributes in document order (namespace declarations
// skipped; of two names equal but for case the first stays), then every
// declaration with a qualified name, which takes over a written row of the
// same name (case ignored) with its value and node. One list ordered by
// name with case ignored.
//
// Writing: AppendAttribute replaces the text between the written quotes, or
// adds ` name="value"` just before the start tag's ">" or "/>". The value is
// escaped for the quote it goes between: "&" becomes "&amp;" unless it
// starts a well-formed reference (kept as typed), "<" becomes "&lt;", and
// the enclosing quote becomes "&quot;" or "&apos;", so no value (typed,
// picked or pasted) can break the start tag. Each edit is one undo step;
// the selection comes back where it was. A model re-reads the element after
// each of its own edits (Refresh); the editor never updates it.
//
// A start tag with an attribute name holding a quote character gives no
// rows. The row interfaces are named IyXMLElementAttribute(s): the grammar
// view's IyXMLAttribute(s) are other things. Main thread only.
#pragma once

#include <vector>

#include "XML/XMLNode_xI.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

class TxEditor;

enum TyXMLAttributeSource : Integer { srcSchema, srcXML };
using TyXMLAttributeSources = uint8_t;
constexpr TyXMLAttributeSources XMLAttributeSourceBit(TyXMLAttributeSource S) {
  return static_cast<TyXMLAttributeSources>(1u << S);
}

// The allowed values of one declared attribute: the enumeration of its type
// when that is an enumerated simple type, else none.
struct IyXMLAttributeValueEnumeration : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4B9C7367-2A76-46D8-95F7-4AEB0F91DF8C}");
  virtual Integer getCount() = 0;
  // Empty outside 0 .. getCount - 1 or when the grammar cannot answer.
  virtual String getValues(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLAttributeValueEnumeration);

// One row, immutable.
struct IyXMLElementAttribute : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{051751C8-E31A-403C-9DA3-5DA1ACC74D7F}");
  virtual String getName() = 0;
  virtual String getDefaultValue() = 0;
  // The written value without its quotes, as written (references unexpanded).
  virtual String getValue() = 0;
  virtual Ref<IyXMLAttributeValueEnumeration> getValueEnumeration() = 0;
  virtual TyXMLAttributeSources getSource() = 0;
  virtual TyAttributeUse getUse() = 0;
  virtual Ref<IyAttribute> getAttribute() = 0;
  virtual Ref<IxXMLNode> getXMLNode() = 0;
};
Y_REGISTER_INTERFACE(IyXMLElementAttribute);

struct IyXMLElementAttributes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{642E8E2B-637C-4E88-9B17-11CC57F2A0C3}");
  // The row named exactly Name (case counts).
  virtual bool Find(StringView Name, Ref<IyXMLElementAttribute>& Attribute) = 0;
  // -1 when absent; exact name.
  virtual Integer IndexOf(StringView Name) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLElementAttribute> getAttributes(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLElementAttributes);

struct IyXMLElementWithAttributes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{EEC97215-92A5-4D28-9F5D-762B9DF4A4BF}");
  // Sets Name's value in the start tag, adding the attribute when it is not
  // written yet; nothing without an element.
  virtual void AppendAttribute(StringView Name, StringView Value) = 0;
  // Deletes a written attribute (the blank before its name stays).
  virtual void RemoveAttribute_NOT_READY(StringView Name) = 0;
  // Replaces the element's content; an empty-element tag gets an end tag.
  virtual void ChangeElementValue(StringView Value) = 0;
  virtual void Refresh() = 0;
  // The head of the start tag, line in the high 32 bits and column in the
  // low ones; -1 without an element or head.
  virtual Int64 getPosition() = 0;
  virtual Ref<IyXMLElementAttributes> getAttributes() = 0;
  // The element at the caret and its type (nil when none).
  virtual Ref<IxXMLNode> getElement() = 0;
  virtual Ref<IyComplexType> getComplexType() = 0;
};
Y_REGISTER_INTERFACE(IyXMLElementWithAttributes);

class CyXMLElementWithAttributes : public CyObject, public virtual IyXMLElementWithAttributes {
 public:
  // Editor is not owned and must outlive the model.
  explicit CyXMLElementWithAttributes(TxEditor* Editor);

  void AppendAttribute(StringView Name, StringView Value) override;
  void RemoveAttribute_NOT_READY(StringView Name) override;
  void ChangeElementValue(StringView Value) override;
  void Refresh() override;
  Int64 getPosition() override;
  Ref<IyXMLElementAttributes> getAttributes() override;
  Ref<IxXMLNode> getElement() override { return _Element; }
  Ref<IyComplexType> getComplexType() override { return _ComplexType; }

 private:
  // Replaces (C1, L1)-(C2, L2) by Text as one undo step, the selection kept.
  void ReplaceRange(Integer C1, Integer L1, Integer C2, Integer L2, StringView Text, bool KeepSelection);

  TxEditor* _Editor;
  Ref<IxXMLNode> _Root, _Element;
  Ref<IyComplexType> _ComplexType;
  Ref<IyXMLElementAttributes> _Attributes;
};

// Value as attribute text between two Quote characters (u'"' or u'\''):
// "<" and the quote become references, "&" becomes "&amp;" unless it starts
// a well-formed entity or character reference, which stays as written.
String EscapeXMLAttributeValue(StringView Value, Char Quote);
