// The token colour mappers: the current token of a scanner to its colour
// item in the active scheme's categories. DTD tokens (used by the XML and
// the DTD line colourings), JSON tokens and the steps of a checked XPath
// expression; the XML tokens' mapper is CyXMLParserColoring
// (XMLParserColoring_y.h).
//
// The DTD mapper takes its items at creation (each line colouring makes one
// per painted line, so a scheme change shows from the next line); the JSON
// and XPath mappers keep nothing and ask the process-wide categories on
// every call. A pair that no row covers takes the default item, red on red,
// so a gap shows loudly.
#pragma once

#include <vector>

#include "Coloring/ColorCategories_y.h"
#include "XML/XMLParser_xI.h"
#include "XMLProcessor/JSONScanner_y.h"
#include "XPath31/XPath31Tokenizer_y.h"

// The default item of the XML and DTD mappers: empty name, red on red.
Ref<IyColoringManagerItemMarkup> NewDefaultTokenItem();

struct IyDTDParserColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B94E0D27-5C1A-4F83-9E62-0A7D3C8B1F45}");
  virtual Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IxXMLParser>& XMLParser) = 0;
};
Y_REGISTER_INTERFACE(IyDTDParserColoring);

class CyDTDParserColoring final : public CyObject, public virtual IyDTDParserColoring {
 public:
  CyDTDParserColoring();
  Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IxXMLParser>& XMLParser) override;
  // The same item without counting a reference: valid while this mapper
  // lives (for IxXMLParser and TxXMLParser).
  template <class P>
  const TyColorItem& MarkupOf(P* XMLParser);

 private:
  TyColorItem _, _ATTLISTMarker, _ATTLISTDefinition, _CommentMarker, _CommentText, _ConditionalMarker, _ConditionalText,
      _ELEMENTMarker, _ELEMENTDefinition, _Entity, _ENTITYMarker, _ENTITYDefinition, _NOTATIONMarker,
      _NOTATIONDefinition, _Text;
};

struct IyJSONScannerColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3A71F5C8-2E06-4B9D-8D14-E6C0B5A93F27}");
  // Raises CyShouldNeverHappenException for a token outside the table.
  virtual Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IyJSONScanner>& JSONScanner) = 0;
};
Y_REGISTER_INTERFACE(IyJSONScannerColoring);

class CyJSONScannerColoring final : public CyObject, public virtual IyJSONScannerColoring {
 public:
  Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IyJSONScanner>& JSONScanner) override;
  // The item of one token.
  static Ref<IyColoringManagerItemMarkup> MarkupOf(TyJSONToken Token);
};
Ref<IyJSONScannerColoring> GetJSONScannerColoring();

struct IyXPath31TokenizerColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E1C8094B-7D32-4A5F-B6E0-93D4F2A17C68}");
  // One item per step, index-aligned with the steps; steps 0 to 2 take the
  // error item. Raises CyShouldNeverHappenException for a token type
  // outside the table.
  virtual std::vector<TyColorItem> GetMarkup(const TyXPath31Steps& XPath31Steps) = 0;
};
Y_REGISTER_INTERFACE(IyXPath31TokenizerColoring);

class CyXPath31TokenizerColoring final : public CyObject, public virtual IyXPath31TokenizerColoring {
 public:
  std::vector<TyColorItem> GetMarkup(const TyXPath31Steps& XPath31Steps) override;
};
Ref<IyXPath31TokenizerColoring> GetXPath31TokenizerColoring();
