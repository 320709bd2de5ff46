// The colour categories of the languages: one object per category of the
// active scheme, holding one colour item per kind of token or markup.
//
// Each object reads its items once, when it is made, through the colouring
// manager (`getCategories` then `getItemMarkups`), in the order of its item
// enumeration below, and keeps them as handed out (transparent colours stay
// transparent). An item the scheme lacks is the red-on-lime item, so an
// object is always complete.
//
// The process-wide objects are made on first use from the then active
// scheme and kept until their reset; the resets are called only by the
// colouring invalidator after a scheme change, so holders of older items
// keep the older colours until they ask again.
//
// - XML (`GetXMLColoring`, category "XML"): 28 items; `getJSONColor` is not
//   for it (ShouldNeverHappen).
// - The JSON wrapper (`GetXMLColoringJSONWrapper`), for trees built from a
//   JSON document: the XML items except that the start-tag name without
//   prefix is JSON "String"; `getJSONColor`(DataType) answers 0 "Array",
//   1 "Literal", 2 "Number", 3 "Object", 4 "String", others "Array", taken
//   from `GetJSONColoring` at the call.
// - JSON (7 items), XPath (17 items and `getError`, the XML "Text" item),
//   DTD (14 items).
// - Grammar languages: one object per grammar name, the category of that
//   name ("CSS", "HTML", "Java", "JavaScript"; the Java, PHP and Pascal
//   grammars all carry the name "Java").
//
// Main thread only; no locks.
#pragma once

#include <array>
#include <map>
#include <span>

#include "Coloring/ColoringManager_y.h"

using TyColorItem = Ref<IyColoringManagerItemMarkup>;

// The items of category "XML", in lookup order.
enum TyXMLColorItem {
  xciCDATAMarker,
  xciCDATAText,
  xciCommentMarker,
  xciCommentText,
  xciDOCTYPEMarker,
  xciDOCTYPEExternalID,
  xciDOCTYPEDeclarationMarker,
  xciEndTagMarker,
  xciEndTagNameWithPrefix,
  xciEndTagNameWithoutPrefix,
  xciEntity,
  xciPIMarker,
  xciPITag,
  xciPIDefinition,
  xciStartTagMarker,
  xciStartTagNameWithPrefix,
  xciStartTagNameWithoutPrefix,
  xciStartTagAttributeName,
  xciStartTagAttributeEquals,
  xciStartTagAttributeQuote,
  xciStartTagAttributeValue,
  xciText,
  xciXMLMarker,
  xciXMLTag,
  xciXMLAttributeName,
  xciXMLAttributeEquals,
  xciXMLAttributeQuote,
  xciXMLAttributeValue
};
constexpr int XMLColorItemCount = xciXMLAttributeValue + 1;

// The items of category "JSON".
enum TyJSONColorItem { jciArray, jciComment, jciLiteral, jciNumber, jciObject, jciString, jciSymbol };
constexpr int JSONColorItemCount = jciSymbol + 1;

// The items of category "XPath" (without the error item, which is XML
// "Text"), in lookup order.
enum TyXPathColorItem {
  pciAxis,
  pciBracket,
  pciComment,
  pciContextItem,
  pciConstructor,
  pciFunctionCall,
  pciItemType,
  pciKeyword,
  pciNumber,
  pciOccurrence,
  pciOperator,
  pciSchemaType,
  pciSlash,
  pciString,
  pciSymbol,
  pciVariable,
  pciKey
};
constexpr int XPathColorItemCount = pciKey + 1;

// The items of category "DTD".
enum TyDTDColorItem {
  dciATTLISTMarker,
  dciATTLISTDefinition,
  dciCommentMarker,
  dciCommentText,
  dciConditionalMarker,
  dciConditionalText,
  dciELEMENTMarker,
  dciELEMENTDefinition,
  dciEntity,
  dciENTITYMarker,
  dciENTITYDefinition,
  dciNOTATIONMarker,
  dciNOTATIONDefinition,
  dciText
};
constexpr int DTDColorItemCount = dciText + 1;

// The items of every grammar language's category.
enum TyGrammarColorItem {
  gciCommentMarker,
  gciCommentText,
  gciStringQuote,
  gciStringValue,
  gciKeyword,
  gciSymbol,
  gciToken
};
constexpr int GrammarColorItemCount = gciToken + 1;

// The category names and each item's name in the scheme files.
inline constexpr StringView XMLCategoryName = u"XML";
inline constexpr StringView JSONCategoryName = u"JSON";
inline constexpr StringView XPathCategoryName = u"XPath";
inline constexpr StringView DTDCategoryName = u"DTD";
StringView XMLColorItemName(TyXMLColorItem Item);
StringView JSONColorItemName(TyJSONColorItem Item);
StringView XPathColorItemName(TyXPathColorItem Item);
StringView DTDColorItemName(TyDTDColorItem Item);
StringView GrammarColorItemName(TyGrammarColorItem Item);
// The grammar categories the program ships colours for.
std::span<const StringView> GrammarCategoryNames();

// Every category the program asks for with its item names, "Editor" first.
struct TyColorCategoryNames {
  StringView Category;
  std::vector<StringView> Items;
};
std::vector<TyColorCategoryNames> ColorCategoryNames();

struct IyXMLColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9A4E2C71-5D08-4F3B-B1E6-0C7D93A5F248}");
  virtual TyColorItem getItem(TyXMLColorItem Item) = 0;
  TyColorItem getCDATAMarker() { return getItem(xciCDATAMarker); }
  TyColorItem getCDATAText() { return getItem(xciCDATAText); }
  TyColorItem getCommentMarker() { return getItem(xciCommentMarker); }
  TyColorItem getCommentText() { return getItem(xciCommentText); }
  TyColorItem getDOCTYPEMarker() { return getItem(xciDOCTYPEMarker); }
  TyColorItem getDOCTYPEExternalID() { return getItem(xciDOCTYPEExternalID); }
  TyColorItem getDOCTYPEDeclarationMarker() { return getItem(xciDOCTYPEDeclarationMarker); }
  TyColorItem getEndTagMarker() { return getItem(xciEndTagMarker); }
  TyColorItem getEndTagNameWithPrefix() { return getItem(xciEndTagNameWithPrefix); }
  TyColorItem getEndTagNameWithoutPrefix() { return getItem(xciEndTagNameWithoutPrefix); }
  TyColorItem getEntity() { return getItem(xciEntity); }
  TyColorItem getPIMarker() { return getItem(xciPIMarker); }
  TyColorItem getPITag() { return getItem(xciPITag); }
  TyColorItem getPIDefinition() { return getItem(xciPIDefinition); }
  TyColorItem getStartTagMarker() { return getItem(xciStartTagMarker); }
  TyColorItem getStartTagNameWithPrefix() { return getItem(xciStartTagNameWithPrefix); }
  TyColorItem getStartTagNameWithoutPrefix() { return getItem(xciStartTagNameWithoutPrefix); }
  TyColorItem getStartTagAttributeName() { return getItem(xciStartTagAttributeName); }
  TyColorItem getStartTagAttributeEquals() { return getItem(xciStartTagAttributeEquals); }
  TyColorItem getStartTagAttributeQuote() { return getItem(xciStartTagAttributeQuote); }
  TyColorItem getStartTagAttributeValue() { return getItem(xciStartTagAttributeValue); }
  TyColorItem getText() { return getItem(xciText); }
  TyColorItem getXMLMarker() { return getItem(xciXMLMarker); }
  TyColorItem getXMLTag() { return getItem(xciXMLTag); }
  TyColorItem getXMLAttributeName() { return getItem(xciXMLAttributeName); }
  TyColorItem getXMLAttributeEquals() { return getItem(xciXMLAttributeEquals); }
  TyColorItem getXMLAttributeQuote() { return getItem(xciXMLAttributeQuote); }
  TyColorItem getXMLAttributeValue() { return getItem(xciXMLAttributeValue); }
  // The JSON item of a JSON value kind (the JSON wrapper only).
  virtual TyColorItem getJSONColor(Integer DataType) = 0;
};
Y_REGISTER_INTERFACE(IyXMLColoring);

struct IyJSONColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C3F07B92-1E4A-4D6C-8A25-F9B04E6D1C37}");
  virtual TyColorItem getItem(TyJSONColorItem Item) = 0;
  TyColorItem getArray_() { return getItem(jciArray); }
  TyColorItem getComment() { return getItem(jciComment); }
  TyColorItem getLiteral() { return getItem(jciLiteral); }
  TyColorItem getNumber() { return getItem(jciNumber); }
  TyColorItem getObject_() { return getItem(jciObject); }
  TyColorItem getString_() { return getItem(jciString); }
  TyColorItem getSymbol() { return getItem(jciSymbol); }
};
Y_REGISTER_INTERFACE(IyJSONColoring);

struct IyXPathColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4B8D1E35-A267-4C90-9F3E-7D21C6B0A584}");
  virtual TyColorItem getItem(TyXPathColorItem Item) = 0;
  // The XML "Text" item: errors show in the plain XML text colours.
  virtual TyColorItem getError() = 0;
  TyColorItem getAxis() { return getItem(pciAxis); }
  TyColorItem getBracket() { return getItem(pciBracket); }
  TyColorItem getComment() { return getItem(pciComment); }
  TyColorItem getConstructor_() { return getItem(pciConstructor); }
  TyColorItem getContextItem() { return getItem(pciContextItem); }
  TyColorItem getFunctionCall() { return getItem(pciFunctionCall); }
  TyColorItem getItemType() { return getItem(pciItemType); }
  TyColorItem getKey() { return getItem(pciKey); }
  TyColorItem getKeyword() { return getItem(pciKeyword); }
  TyColorItem getNumber() { return getItem(pciNumber); }
  TyColorItem getOccurrence() { return getItem(pciOccurrence); }
  TyColorItem getOperator_() { return getItem(pciOperator); }
  TyColorItem getSchemaType() { return getItem(pciSchemaType); }
  TyColorItem getSlash() { return getItem(pciSlash); }
  TyColorItem getString_() { return getItem(pciString); }
  TyColorItem getSymbol() { return getItem(pciSymbol); }
  TyColorItem getVariable() { return getItem(pciVariable); }
};
Y_REGISTER_INTERFACE(IyXPathColoring);

struct IyDTDColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E6A93C18-7F4D-4B2E-8C05-31D9B7F2A460}");
  virtual TyColorItem getItem(TyDTDColorItem Item) = 0;
  TyColorItem getATTLISTMarker() { return getItem(dciATTLISTMarker); }
  TyColorItem getATTLISTDefinition() { return getItem(dciATTLISTDefinition); }
  TyColorItem getCommentMarker() { return getItem(dciCommentMarker); }
  TyColorItem getCommentText() { return getItem(dciCommentText); }
  TyColorItem getConditionalMarker() { return getItem(dciConditionalMarker); }
  TyColorItem getConditionalText() { return getItem(dciConditionalText); }
  TyColorItem getELEMENTMarker() { return getItem(dciELEMENTMarker); }
  TyColorItem getELEMENTDefinition() { return getItem(dciELEMENTDefinition); }
  TyColorItem getEntity() { return getItem(dciEntity); }
  TyColorItem getENTITYMarker() { return getItem(dciENTITYMarker); }
  TyColorItem getENTITYDefinition() { return getItem(dciENTITYDefinition); }
  TyColorItem getNOTATIONMarker() { return getItem(dciNOTATIONMarker); }
  TyColorItem getNOTATIONDefinition() { return getItem(dciNOTATIONDefinition); }
  TyColorItem getText() { return getItem(dciText); }
};
Y_REGISTER_INTERFACE(IyDTDColoring);

struct IyGrammarColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2D5F8A03-C916-4E7B-A4D2-86E0B3F19C75}");
  virtual TyColorItem getItem(TyGrammarColorItem Item) = 0;
  TyColorItem getCommentMarker() { return getItem(gciCommentMarker); }
  TyColorItem getCommentText() { return getItem(gciCommentText); }
  TyColorItem getStringQuote() { return getItem(gciStringQuote); }
  TyColorItem getStringValue() { return getItem(gciStringValue); }
  TyColorItem getKeyword() { return getItem(gciKeyword); }
  TyColorItem getSymbol() { return getItem(gciSymbol); }
  TyColorItem getToken() { return getItem(gciToken); }
};
Y_REGISTER_INTERFACE(IyGrammarColoring);

// The process-wide category objects and their resets.
Ref<IyXMLColoring> GetXMLColoring();
Ref<IyXMLColoring> GetXMLColoringJSONWrapper();
void ResetXMLColorings();  // both XML objects
Ref<IyJSONColoring> GetJSONColoring();
void ResetJSONColoring();
Ref<IyXPathColoring> GetXPathColoring();
void ResetXPathColoring();
Ref<IyDTDColoring> GetDTDColoring();
void ResetDTDColoring();
// The grammar category object of Name, made on first ask and kept in the
// map of grammar categories until ResetGrammarColorings.
Ref<IyGrammarColoring> GrammarColoringByName(StringView Name);
// The map of grammar categories made so far, by grammar name.
using TyGrammarColorings = std::map<String, Ref<IyGrammarColoring>, std::less<>>;
const TyGrammarColorings& GrammarColorings();
void ResetGrammarColorings();
// Drops every category object (unit end).
void ReleaseColorCategories();
