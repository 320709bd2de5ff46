#include "Coloring/TokenColorings_y.h"

#include "Drawing/EditorColoring_y.h"
#include "System/Exceptions_y.h"
#include "XML/MSXMLDOMRoutines_y.h"
#include "XML/XMLParser_xT.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

Ref<IyColoringManagerItemMarkup> NewDefaultTokenItem() { return NewFixedColoringItem(u"", 0x0000FF, 0x0000FF); }

CyDTDParserColoring::CyDTDParserColoring() : _(NewDefaultTokenItem()) {
  const Ref<IyDTDColoring> C = GetDTDColoring();
  _ATTLISTMarker = C->getATTLISTMarker();
  _ATTLISTDefinition = C->getATTLISTDefinition();
  _CommentMarker = C->getCommentMarker();
  _CommentText = C->getCommentText();
  _ConditionalMarker = C->getConditionalMarker();
  _ConditionalText = C->getConditionalText();
  _ELEMENTMarker = C->getELEMENTMarker();
  _ELEMENTDefinition = C->getELEMENTDefinition();
  _Entity = C->getEntity();
  _ENTITYMarker = C->getENTITYMarker();
  _ENTITYDefinition = C->getENTITYDefinition();
  _NOTATIONMarker = C->getNOTATIONMarker();
  _NOTATIONDefinition = C->getNOTATIONDefinition();
  _Text = C->getText();
}

template <class P>
const TyColorItem& CyDTDParserColoring::MarkupOf(P* XMLParser) {
  const Integer Symbol = XMLParser->getSymbol0();
  const bool Marker = Symbol == S::OPEN || Symbol == S::CLOSE;
  const bool Name = Symbol == S::ATTRIBUTE_NAME;
  switch (XMLParser->getGroup0()) {
    case G::DT_DECL:
      return _Text;
    case G::DT_DECL_ATTLIST:
      return Marker ? _ATTLISTMarker : _ATTLISTDefinition;
    case G::DT_DECL_COMMENT:
      return Marker ? _CommentMarker : _CommentText;
    case G::DT_DECL_CONDITIONAL:
      // "<![", the keyword part with its "[" and "]]>"; the declarations of
      // an included section have groups of their own.
      return Marker || Symbol == S::TAG ? _ConditionalMarker : _ConditionalText;
    case G::DT_DECL_ELEMENT:
      return Marker ? _ELEMENTMarker : _ELEMENTDefinition;
    case G::DT_DECL_ENTITY:
      return Marker ? _ENTITYMarker : Name ? _Entity : _ENTITYDefinition;
    case G::DT_DECL_NOTATION:
      return Marker ? _NOTATIONMarker : _NOTATIONDefinition;
    case G::REF_ENTITY:
      return _Entity;
    default:
      return _;
  }
}

template const TyColorItem& CyDTDParserColoring::MarkupOf<IxXMLParser>(IxXMLParser*);
template const TyColorItem& CyDTDParserColoring::MarkupOf<TxXMLParser>(TxXMLParser*);

Ref<IyColoringManagerItemMarkup> CyDTDParserColoring::GetMarkup(const Ref<IxXMLParser>& XMLParser) {
  return MarkupOf(XMLParser.get());
}

Ref<IyColoringManagerItemMarkup> CyJSONScannerColoring::MarkupOf(TyJSONToken Token) {
  switch (Token) {
    case jsonBOI:
    case jsonEOI: {
      const TyColorItem Normal = GetEditorColoring()->getTextNormal();
      return NewFixedColoringItem(u"", Normal->getBackgroundColor(), Normal->getForegroundColor());
    }
    case jsonError: {
      const TyColorItem Error = GetEditorColoring()->getValidationError();
      return NewFixedColoringItem(u"", Error->getBackgroundColor(), Error->getForegroundColor());
    }
    case jsonColon:
    case jsonComma:
      return GetJSONColoring()->getSymbol();
    case jsonLeftCurlyBracket:
    case jsonRightCurlyBracket:
      return GetJSONColoring()->getObject_();
    case jsonLeftSquareBracket:
    case jsonRightSquareBracket:
      return GetJSONColoring()->getArray_();
    case jsonLiteralFalse:
    case jsonLiteralNull:
    case jsonLiteralTrue:
      return GetJSONColoring()->getLiteral();
    case jsonNumber:
      return GetJSONColoring()->getNumber();
    case jsonString:
      return GetJSONColoring()->getString_();
    case jsonWhitespace:
      return GetJSONColoring()->getComment();
  }
  ShouldNeverHappen();
}

Ref<IyColoringManagerItemMarkup> CyJSONScannerColoring::GetMarkup(const Ref<IyJSONScanner>& JSONScanner) {
  return MarkupOf(JSONScanner->getToken());
}

Ref<IyJSONScannerColoring> GetJSONScannerColoring() {
  static const Ref<IyJSONScannerColoring> Coloring = New<CyJSONScannerColoring>();
  return Coloring;
}

namespace {

// A name test's colour by what precedes it.
TyColorItem NameTestMarkup(const TyXPath31Steps& Steps, size_t I) {
  const Ref<IyXMLColoring> XML = GetXMLColoring();
  const TyXPath31Token Before = Steps[I - 1].XPath31Token;
  const TyXPath31Token TwoBefore = Steps[I - 2].XPath31Token;
  if (Before == X_At) return XML->getStartTagAttributeName();
  if (Before == X_ColonColon && TwoBefore == X_Attribute_ALT_2) return XML->getStartTagAttributeName();
  if (Before == X_ColonColon && TwoBefore == X_Namespace) return XML->getStartTagNameWithPrefix();
  if (Before == X_LParenthesis && TwoBefore == X_Attribute_ALT_1) return XML->getStartTagAttributeName();
  const String Prefix = QNamePrefix(Steps[I].XPath31TokenText);
  return !Prefix.empty() && Prefix != u"default" ? XML->getStartTagNameWithPrefix()
                                                 : XML->getStartTagNameWithoutPrefix();
}

}  // namespace

std::vector<TyColorItem> CyXPath31TokenizerColoring::GetMarkup(const TyXPath31Steps& Steps) {
  const Ref<IyXPathColoring> XPath = GetXPathColoring();
  std::vector<TyColorItem> Items;
  Items.reserve(Steps.size());
  for (size_t I = 0; I < Steps.size(); ++I) {
    if (I < 3) {
      Items.push_back(XPath->getError());
      continue;
    }
    switch (Steps[I].XPath31TokenType) {
      case xtAVT:
        Items.push_back(GetXMLColoring()->getStartTagAttributeValue());
        break;
      case xtAxis:
        Items.push_back(XPath->getAxis());
        break;
      case xtBracket:
        Items.push_back(XPath->getBracket());
        break;
      case xtConstructor:
        Items.push_back(XPath->getConstructor_());
        break;
      case xtContextItem:
        Items.push_back(XPath->getContextItem());
        break;
      case xtError:
        Items.push_back(XPath->getError());
        break;
      case xtFunctionCall:
        Items.push_back(XPath->getFunctionCall());
        break;
      case xtItemType:
        Items.push_back(XPath->getItemType());
        break;
      case xtKeySpecifier:
        Items.push_back(XPath->getKey());
        break;
      case xtKeyword:
        Items.push_back(XPath->getKeyword());
        break;
      case xtNameTest:
      case xtNameTestNoScope:
        Items.push_back(NameTestMarkup(Steps, I));
        break;
      case xtNumber:
        Items.push_back(Steps[I - 1].XPath31Token == X_Hash ? XPath->getConstructor_() : XPath->getNumber());
        break;
      case xtOccurrence:
        Items.push_back(XPath->getOccurrence());
        break;
      case xtOperator:
        Items.push_back(XPath->getOperator_());
        break;
      case xtSchemaAtomicOrUnionType:
      case xtSchemaSimpleTypeName:
      case xtSchemaTypeName:
        Items.push_back(XPath->getSchemaType());
        break;
      case xtSlash:
        Items.push_back(XPath->getSlash());
        break;
      case xtString:
        Items.push_back(XPath->getString_());
        break;
      case xtSymbol:
        Items.push_back(XPath->getSymbol());
        break;
      case xtVariable:
      case xtVariableRef:
        Items.push_back(XPath->getVariable());
        break;
      default:
        ShouldNeverHappen();
    }
  }
  return Items;
}

Ref<IyXPath31TokenizerColoring> GetXPath31TokenizerColoring() {
  static const Ref<IyXPath31TokenizerColoring> Coloring = New<CyXPath31TokenizerColoring>();
  return Coloring;
}
