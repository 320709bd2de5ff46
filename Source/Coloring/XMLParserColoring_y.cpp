/*
 * Chooses a colour item from the current token's group and then its symbol, using items fetched
 * once in the constructor. GetMarkup and MarkupOf share one template, so callers through the
 * interface and callers with the concrete scanner get the same choice. Tokens of the DTD groups
 * are handed on to the DTD mapper, except for the markers of the declaration block itself. The
 * choice here keeps no state between tokens.
 */
#include "Coloring/XMLParserColoring_y.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

CyXMLParserColoring::CyXMLParserColoring()
    : _DTDParserColoring(New<CyDTDParserColoring>()), _EditorColoring(GetEditorColoring()), _(NewDefaultTokenItem()) {
  const Ref<IyXMLColoring> C = GetXMLColoring();
  _CDATAMarker = C->getCDATAMarker();
  _CDATAText = C->getCDATAText();
  _CommentMarker = C->getCommentMarker();
  _CommentText = C->getCommentText();
  _DOCTYPEMarker = C->getDOCTYPEMarker();
  _DOCTYPEExternalID = C->getDOCTYPEExternalID();
  _DOCTYPEDeclarationMarker = C->getDOCTYPEDeclarationMarker();
  _EndTagMarker = C->getEndTagMarker();
  _EndTagNameWithPrefix = C->getEndTagNameWithPrefix();
  _EndTagNameWithoutPrefix = C->getEndTagNameWithoutPrefix();
  _Entity = C->getEntity();
  _PIMarker = C->getPIMarker();
  _PITag = C->getPITag();
  _PIDefinition = C->getPIDefinition();
  _StartTagMarker = C->getStartTagMarker();
  _StartTagNameWithPrefix = C->getStartTagNameWithPrefix();
  _StartTagNameWithoutPrefix = C->getStartTagNameWithoutPrefix();
  _StartTagAttributeName = C->getStartTagAttributeName();
  _StartTagAttributeEquals = C->getStartTagAttributeEquals();
  _StartTagAttributeQuote = C->getStartTagAttributeQuote();
  _StartTagAttributeValue = C->getStartTagAttributeValue();
  _Text = C->getText();
  _TextNormal = _EditorColoring->getTextNormal();
  // These six items also serve the XMLModel and XMLStylesheet groups, which share a branch with
  // the XML declaration.
  _XMLDeclarationMarker = C->getXMLMarker();
  _XMLDeclarationTag = C->getXMLTag();
  _XMLDeclarationAttributeName = C->getXMLAttributeName();
  _XMLDeclarationAttributeEquals = C->getXMLAttributeEquals();
  _XMLDeclarationAttributeQuote = C->getXMLAttributeQuote();
  _XMLDeclarationAttributeValue = C->getXMLAttributeValue();
}

// P is either the scanner interface or the concrete scanner. The result refers to an item held by
// a mapper, so a caller that keeps it longer must take a counted reference, as GetMarkup does.
template <class P>
const TyColorItem& CyXMLParserColoring::Markup(P* XMLParser) {
  const Integer Group = XMLParser->getGroup0();
  const Integer Symbol = XMLParser->getSymbol0();
  // The slash forms are left out here; the two element groups test them on their own.
  const bool Marker = Symbol == S::OPEN || Symbol == S::CLOSE;
  const bool Quote = Symbol == S::STRING1_V_OPEN || Symbol == S::STRING1_V_CLOSE || Symbol == S::STRING2_V_OPEN ||
                     Symbol == S::STRING2_V_CLOSE;
  const bool Value = Symbol == S::STRING1_V || Symbol == S::STRING2_V;
  switch (Group) {
    case G::CDATA:
      return Marker ? _CDATAMarker : Symbol == S::BODY ? _CDATAText : _;
    case G::COMMENT:
      return Marker ? _CommentMarker : Symbol == S::BODY ? _CommentText : _;
    case G::DOCTYPE:
      if (Marker) return _DOCTYPEMarker;
      if (Symbol == S::ATTRIBUTE_NAME) {
        // The view is cut to the token's count, so the keywords must match the whole token. The
        // comparison is case-sensitive: "public" is coloured as a name.
        const StringView Text(XMLParser->getText(), static_cast<size_t>(XMLParser->getCount()));
        if (Text == u"PUBLIC" || Text == u"SYSTEM") return _DOCTYPEExternalID;
        // In this group a prefix is recognised by an extra group that differs from the group
        // itself, whereas tags below use getExtra0.
        return XMLParser->getGroupExtra0() != Group ? _StartTagNameWithPrefix : _StartTagNameWithoutPrefix;
      }
      // This range test relies on the numeric order of the symbol constants: a new symbol placed
      // between these two would take this colour as well.
      if (Symbol >= S::STRING1_N_OPEN && Symbol <= S::STRING2_N) return _DOCTYPEExternalID;
      if (Symbol == S::WHITESPACE) return _TextNormal;
      return _;
    case G::DT_DECL:
      if (Marker) return _DOCTYPEDeclarationMarker;
      return Symbol == S::BODY ? _DTDParserColoring->MarkupOf(XMLParser) : _;
    case G::DT_DECL_ATTLIST:
    case G::DT_DECL_COMMENT:
    case G::DT_DECL_CONDITIONAL:
    case G::DT_DECL_ELEMENT:
    case G::DT_DECL_ENTITY:
    case G::DT_DECL_NOTATION:
      // Unlike DT_DECL above, these groups pass even their opening and closing markers to the DTD
      // mapper.
      return _DTDParserColoring->MarkupOf(XMLParser);
    case G::ELEMENT_OPEN:
      if (Marker || Symbol == S::CLOSE_SLASH) return _StartTagMarker;
      if (Symbol == S::TAG) return XMLParser->getExtra0() ? _StartTagNameWithPrefix : _StartTagNameWithoutPrefix;
      if (Symbol == S::ATTRIBUTE_NAME) return _StartTagAttributeName;
      if (Symbol == S::EQUALS) return _StartTagAttributeEquals;
      if (Quote) return _StartTagAttributeQuote;
      if (Value) return _StartTagAttributeValue;
      if (Symbol == S::WHITESPACE) return _TextNormal;
      return _;
    case G::ELEMENT_CLOSE:
      if (Symbol == S::OPEN_SLASH || Symbol == S::CLOSE) return _EndTagMarker;
      if (Symbol == S::TAG) return XMLParser->getExtra0() ? _EndTagNameWithPrefix : _EndTagNameWithoutPrefix;
      return _;
    case G::PI:
      if (Marker) return _PIMarker;
      if (Symbol == S::TAG) return _PITag;
      if (Symbol == S::BODY) return _PIDefinition;
      if (Symbol == S::WHITESPACE) return _TextNormal;
      return _;
    case G::REF_ENTITY:
      return Marker || Symbol == S::BODY ? _Entity : _;
    case G::TEXT:
      if (Symbol != S::BODY) return _;
      // Blanks count as indentation only when they start at offset 1 and getExtra0 is zero. The
      // two blanks that begin "  <a>" can take the normal item, while those between "</a>" and
      // "<b>" on one line take the text item.
      if (!XMLParser->getExtra0() && XMLParser->getOffset0() == 1 && XMLParser->getIsWhitespace()) return _TextNormal;
      return _Text;
    case G::XML:
    case G::XMLModel:
    case G::XMLStylesheet:
      if (Marker) return _XMLDeclarationMarker;
      if (Symbol == S::TAG) return _XMLDeclarationTag;
      if (Symbol == S::ATTRIBUTE_NAME) return _XMLDeclarationAttributeName;
      if (Symbol == S::EQUALS) return _XMLDeclarationAttributeEquals;
      if (Quote) return _XMLDeclarationAttributeQuote;
      if (Value) return _XMLDeclarationAttributeValue;
      if (Symbol == S::WHITESPACE) return _TextNormal;
      return _;
    default:
      return _;
  }
}

// The returned reference is counted, so the item may outlive this mapper.
Ref<IyColoringManagerItemMarkup> CyXMLParserColoring::GetMarkup(const Ref<IxXMLParser>& XMLParser) {
  return Markup(XMLParser.get());
}

const TyColorItem& CyXMLParserColoring::MarkupOf(TxXMLParser& XMLParser) { return Markup(&XMLParser); }
