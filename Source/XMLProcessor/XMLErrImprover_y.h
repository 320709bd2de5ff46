// Error improvers: each moves a processor's error from the point where the
// processor stopped onto the span of the token that caused it, in the
// document's lines as the editor holds them now.
//
// Contract of IyXMLErrImprover::Improve: on success an error for the same
// problem, as a rule a copy relocated with RelocateXMLErr; when the token
// cannot be found, QuillException with an empty message (any other
// exception counts the same). Improvers hold only their construction
// arguments. A span runs from (Line, Linepos) to (Line2, Linepos2), the end
// being the first character after the token; positions count from 1, -1
// means none.
//
// Every read of a line goes through ErrLineText, which fails the improver
// for a line number outside the text (a stale number, a trailing line past
// the last): no improver reads outside the line store.
//
// The element at the error is the cursor analysis's node at the reported
// point (caret before the character at Linepos); it must be an element. Its
// part 1 is the start tag, part 2 the end tag; the markup span of a part is
// its Case entries, the inner span its CaseInt entries, the name span its ID
// entries. For an attribute node part 1 is its name and part 2 its value.
//
// The two XPath attribute improvers ask the XPath lookup hook
// (SetXMLErrXPathLookup) which start rule and reason documentation an
// attribute's XPath has; without a registered lookup, or when it knows the
// attribute not, they answer the error placed on the whole value.
#pragma once

#include <functional>
#include <vector>

#include "TextBuffer/TextItems_xT.h"
#include "XML/Filetype_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLNode_xI.h"
#include "XML/XMLParser_xI.h"
#include "XPath31/XPath31ParserRules_y.h"

struct IyXMLErrImprover : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1276B4E0-B41E-4926-B38E-8603DB00330A}");
  virtual Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrImprover);

// A new error with XMLErr's processor, reason, documentation, identifier,
// parameters and severity, at XMLErr's URL text and the given span; Offset
// -1 unless given. The old location's address and XPath are not carried.
Ref<IyXMLErr> RelocateXMLErr(const Ref<IyXMLErr>& XMLErr, Integer Line, Integer Linepos, Integer Line2,
                             Integer Linepos2, Integer Offset = -1);

// Raises the improver's failure: QuillException with an empty message.
[[noreturn]] void FailXMLErrImprover();

// The text of line Line (from 1); fails the improver for a line outside the
// text.
StringView ErrLineText(const Ref<IxTextItems>& TextItems, Integer Line);

// What the XPath improvers need to know of an attribute's XPath: the start
// rule of its value and the reason documentation and identifier of the
// system's own message. Answer false for an attribute that holds no XPath.
struct TyXMLErrXPathRule {
  String ReasonDoc;
  String ReasonID;
  TyXPath31ParserRule XPath31ParserRule = xprExpr;
};
using TyXMLErrXPathLookup = std::function<bool(StringView NamespaceURI, const Ref<IxXMLNode>& XMLElement,
                                               const Ref<IxXMLNode>& XMLAttribute, TyXMLErrXPathRule& Rule)>;
// Registered once at start-up, before any improvement runs; an empty
// function removes it.
void SetXMLErrXPathLookup(TyXMLErrXPathLookup Lookup);
bool FindXMLErrXPathRule(StringView NamespaceURI, const Ref<IxXMLNode>& XMLElement, const Ref<IxXMLNode>& XMLAttribute,
                         TyXMLErrXPathRule& Rule);

// Tries its alternatives in order; the first that returns wins. All failing
// (or none given) fails.
class CyXMLErrAlternativesImprover final : public CyObject, public virtual IyXMLErrImprover {
 public:
  explicit CyXMLErrAlternativesImprover(std::vector<Ref<IyXMLErrImprover>> XMLErrImprovers)
      : _XMLErrImprovers(std::move(XMLErrImprovers)) {}
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                        const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) override;
  const std::vector<Ref<IyXMLErrImprover>>& getXMLErrImprovers() const { return _XMLErrImprovers; }

 private:
  std::vector<Ref<IyXMLErrImprover>> _XMLErrImprovers;
};

#define Y_XMLERR_IMPROVER_CLASS(Name)                                                               \
  class Name final : public CyObject, public virtual IyXMLErrImprover {                             \
   public:                                                                                          \
    Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,       \
                          const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) override; \
  };

// The name in the start tag of the element at the point.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrElementStartTagNameImprover)
// The same, only when the name lies on the error's line and covers its
// column (columns up to 255).
Y_XMLERR_IMPROVER_CLASS(CyXMLErrElementStartTagNameByLocationImprover)
// The name in the end tag of the element at the point.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrElementEndTagNameImprover)
// The content between the start and the end tag; an empty element or one
// without an end tag: the line's text.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrElementValueImprover)
// From the nearest "&" before the point up to the point.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrEntityImprover)
// The error itself: it already carries the span of its literal.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrLiteralImprover)
// The character at the point; past the line's end, the line's text.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrNextCharImprover)
// The character before the point; at column 1, the line's text.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrPreviousCharImprover)
// The reference around the point, from its "&" or "%" through its ";"; one
// directly after a ">" takes the line's text.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrReferenceImprover)
// The trimmed text of the error's line (through Line2 when given).
Y_XMLERR_IMPROVER_CLASS(CyXMLErrTextOnLineImprover)
// The reference to the schema named by the first reason parameter, through
// the document's xml-model instructions, then its xsi attributes.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrURLImprover)
// The value of "version" in the XML declaration, or on the root element.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrXMLDeclarationVersionImprover)
Y_XMLERR_IMPROVER_CLASS(CyXMLErrXSLTStylesheetVersionImprover)
// The name of the attribute that contains the point.
Y_XMLERR_IMPROVER_CLASS(CyXMLErrAttributeNameByLocationImprover)

#undef Y_XMLERR_IMPROVER_CLASS

// The fixed Text, when it ends exactly at the point; else the line's text.
class CyXMLErrTextByLocationImprover final : public CyObject, public virtual IyXMLErrImprover {
 public:
  explicit CyXMLErrTextByLocationImprover(StringView Text) : _Text(Text) {}
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                        const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) override;

 private:
  String _Text;
};

// How an attribute improver finds its attribute and which of its spans it
// marks.
enum class TyXMLErrAttributeMatch : uint8_t {
  NameByIndexForName,    // local name = local part of reason parameter _AttributeIndex
  NameByName,            // local name = _AttributeLocalName
  ValueByIndexForName,   // as NameByIndexForName, marking the value
  ValueByIndexForValue,  // value = reason parameter _AttributeIndex
  ValueByName,           // as NameByName, marking the value
};

// The attribute improvers that find their attribute by a name or a value.
// Spelled as the classes of the table through the aliases below.
class CyXMLErrAttributeImprover : public CyObject, public virtual IyXMLErrImprover {
 public:
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                        const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) override;
  TyXMLErrAttributeMatch getMatch() const { return _Match; }
  Integer getAttributeIndex() const { return _AttributeIndex; }
  String getAttributeLocalName() const { return _AttributeLocalName; }

 protected:
  CyXMLErrAttributeImprover(TyXMLErrAttributeMatch Match, Integer AttributeIndex, StringView AttributeName);

 private:
  TyXMLErrAttributeMatch _Match;
  Integer _AttributeIndex;
  String _AttributeLocalName;
};

template <TyXMLErrAttributeMatch M>
class CyXMLErrAttributeByIndexImprover final : public CyXMLErrAttributeImprover {
 public:
  explicit CyXMLErrAttributeByIndexImprover(Integer AttributeIndex)
      : CyXMLErrAttributeImprover(M, AttributeIndex, u"") {}
};
template <TyXMLErrAttributeMatch M>
class CyXMLErrAttributeByNameImprover final : public CyXMLErrAttributeImprover {
 public:
  // The local part of AttributeName counts ("xsi:nil" matches any "nil").
  explicit CyXMLErrAttributeByNameImprover(StringView AttributeName)
      : CyXMLErrAttributeImprover(M, -1, AttributeName) {}
};
using CyXMLErrAttributeNameByIndexForNameImprover =
    CyXMLErrAttributeByIndexImprover<TyXMLErrAttributeMatch::NameByIndexForName>;
using CyXMLErrAttributeValueByIndexForNameImprover =
    CyXMLErrAttributeByIndexImprover<TyXMLErrAttributeMatch::ValueByIndexForName>;
using CyXMLErrAttributeValueByIndexForValueImprover =
    CyXMLErrAttributeByIndexImprover<TyXMLErrAttributeMatch::ValueByIndexForValue>;
using CyXMLErrAttributeNameByNameImprover = CyXMLErrAttributeByNameImprover<TyXMLErrAttributeMatch::NameByName>;
using CyXMLErrAttributeValueByNameImprover = CyXMLErrAttributeByNameImprover<TyXMLErrAttributeMatch::ValueByName>;

// The namespace declaration that binds Prefix, or binds some prefix (or the
// default namespace) to Namespace.
class CyXMLErrAttributeNameByPNAImprover final : public CyObject, public virtual IyXMLErrImprover {
 public:
  CyXMLErrAttributeNameByPNAImprover(StringView Prefix, StringView Namespace)
      : _Prefix(Prefix), _Namespace(Namespace) {}
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                        const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) override;
  String getPrefix() const { return _Prefix; }
  String getNamespace() const { return _Namespace; }

 private:
  String _Prefix, _Namespace;
};

// The XPath text of the attribute named by reason parameter _AttributeIndex
// (mapped back from generated XSLT to Schematron); then, with Saxon false,
// the system's own checker's token and message inside it, with Saxon true
// the token at the processor's offset, keeping its message.
class CyXMLErrAttributeValueXPathImprover : public CyObject, public virtual IyXMLErrImprover {
 public:
  Ref<IyXMLErr> Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                        const Ref<IxXMLParser>& XMLParser, const Ref<IyXMLErr>& XMLErr) override;
  Integer getAttributeIndex() const { return _AttributeIndex; }
  bool getSaxon() const { return _Saxon; }

 protected:
  CyXMLErrAttributeValueXPathImprover(Integer AttributeIndex, bool Saxon)
      : _AttributeIndex(AttributeIndex), _Saxon(Saxon) {}

 private:
  Integer _AttributeIndex;
  bool _Saxon;
};
class CyXMLErrAttributeValueXPathByIndexForNameImprover final : public CyXMLErrAttributeValueXPathImprover {
 public:
  explicit CyXMLErrAttributeValueXPathByIndexForNameImprover(Integer AttributeIndex)
      : CyXMLErrAttributeValueXPathImprover(AttributeIndex, false) {}
};
class CyXMLErrAttributeValueXPathSaxonByIndexForNameImprover final : public CyXMLErrAttributeValueXPathImprover {
 public:
  explicit CyXMLErrAttributeValueXPathSaxonByIndexForNameImprover(Integer AttributeIndex)
      : CyXMLErrAttributeValueXPathImprover(AttributeIndex, true) {}
};

// The shared fallback improvers of the table, made on first use.
Ref<IyXMLErrImprover> XMLErrElementStartTagNameImproverInstance();
Ref<IyXMLErrImprover> XMLErrTextOnLineImproverInstance();

// The local part of an attribute name: after "}" of a Clark name, after
// the ":" of a qualified name; more than one ":" raises QuillException
// "Illegal qualified name "%s".".
String XMLErrLocalPart(StringView Name);
