// The error-key table: from the processor's reason identifier (ReasonID of
// an error, matched exactly and case-sensitively) to the improver that
// places such an error on its token, with the two general fallbacks.
//
// Improve: errors of documents other than XML and DTD come back as the same
// object. A key with an improver runs it; when it fails (any exception,
// discarded), or the key has none, an error with a point is placed on the
// name of the element at the point, else on the trimmed text of its line;
// an error without a point stays as it came. Nothing is raised for a failed
// improvement.
//
// The rows (XMLErrImproverRows_y) hold every processor's keys: Relax NG's
// message keys, the engine's codes, the XPath, XSLT and function-library
// codes, XInclude's, the parser's and DTD validator's keys, XML Schema's
// constraint names and the system's own "TVX..." identifiers. A key
// registered without an improver behaves like a key not in the table.
//
// Threads: the table is used on the main thread only; its one scanner is
// shared by every call.
#pragma once

#include <map>
#include <vector>

#include "XMLProcessor/XMLErrImprover_y.h"

struct IyXMLErrImprovers : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{BC2667A6-3686-4163-922A-97E266195BE5}");
  // TextItems are the lines of the document the error refers to, as the
  // editor holds them now.
  virtual Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                const Ref<IyXMLErr>& XMLErr) = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrImprovers);

// The improver of one row, as the rows name it.
enum class TyXMLErrImproverKind : uint8_t {
  ElementStartTagName,
  ElementStartTagNameByLocation,
  ElementEndTagName,
  ElementValue,
  Entity,
  Literal,
  NextChar,
  PreviousChar,
  Reference,
  TextByLocation,
  TextOnLine,
  URL,
  XMLDeclarationVersion,
  XSLTStylesheetVersion,
  AttributeNameByIndexForName,
  AttributeNameByLocation,
  AttributeNameByName,
  AttributeNameByPNA,
  AttributeValueByIndexForName,
  AttributeValueByIndexForValue,
  AttributeValueByName,
  AttributeValueXPathByIndexForName,
  AttributeValueXPathSaxonByIndexForName,
};

// One improver with its construction arguments: an index into the reason
// parameters, or a name or text (Text), or a prefix (Text) and a namespace
// name (Text2).
struct TyXMLErrImproverArgs {
  TyXMLErrImproverKind Kind;
  Integer AttributeIndex = -1;
  const char16_t* Text = u"";
  const char16_t* Text2 = u"";
};
// A key with its improver; several improvers make an alternatives improver
// tried in order.
struct TyXMLErrImproverRow {
  const char16_t* ReasonID;
  std::vector<TyXMLErrImproverArgs> Improvers;
};
const std::vector<TyXMLErrImproverRow>& XMLErrImproverRows();
// The keys the table names without an improver.
const std::vector<const char16_t*>& XMLErrImproverKeysWithoutImprover();

Ref<IyXMLErrImprover> NewXMLErrImprover(const TyXMLErrImproverArgs& Spec);

class CyXMLErrImprovers final : public CyObject, public virtual IyXMLErrImprovers {
 public:
  // Fills the table with the rows; a key given twice raises an assertion
  // failure.
  CyXMLErrImprovers();
  // Stores the improver under the key (a present key gets the new one).
  void Add(StringView ReasonID, const Ref<IyXMLErrImprover>& XMLErrImprover);
  // Names the key without an improver.
  void Add(StringView ReasonID);
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                        const Ref<IyXMLErr>& XMLErr) override;

  // The improver under the key; nil for none.
  Ref<IyXMLErrImprover> Find(StringView ReasonID) const;
  Integer getKeyCount() const { return static_cast<Integer>(_Improvers.size()); }
  Integer getImproverCount() const;

 private:
  std::map<String, Ref<IyXMLErrImprover>, std::less<>> _Improvers;
  Ref<IxXMLParser> _XMLParser;
};

// The process-wide table, made on first use.
Ref<CyXMLErrImprovers> XMLErrImproversInstance();
