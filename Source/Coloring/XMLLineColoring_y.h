// The XML line colouring: drives the XML line scanner over one line, maps
// every token to one of the 28 XML colour items (CyXMLParserColoring),
// paints the XPath expressions that stand in XPath-bearing attribute values
// with XPath colours (CyXPathEmbeddedLineColoring), rescans an edited line
// through the end-of-line parser when it can, and scans the whole document
// with the parallel parse (CyXMLParserParallel).
//
// Line states are the scanner's two state words: (1, 5) between markup,
// the start state of an XML document; (82, 325) inside character data that
// so far holds only whitespace; (114, 325) inside other character data.
// Nesting: a start tag raises the depth by 1, an end tag and the "/>" of an
// empty-element tag lower it; a run of character data raises it where it
// begins and lowers it at the "<" that ends it, so a line that ends inside
// character data has a delta one higher than its tags alone give.
//
// Main thread only. ScanUntilEndOfLine writes a sentinel into the line's
// terminating zero while it runs (CyXMLParserEOL): call it under the
// document's write lock.
#pragma once

#include "Coloring/ColorCategories_y.h"
#include "Coloring/LineColoring_y.h"
#include "Drawing/EditorColoring_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLParser_xT.h"
#include "XPath31/XPath31ParserRules_y.h"

// Maps the scanner's current token to its colour item.
struct IyXMLParserColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7E4C2B90-3A15-4D68-9F07-B6C1E8D3A524}");
  virtual Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IxXMLParser>& XMLParser) = 0;
};
Y_REGISTER_INTERFACE(IyXMLParserColoring);

// The colouring of an XPath expression in an attribute value, which may run
// over several lines: painted once as a whole (lines joined by CR LF), each
// line's Dump copying only its own part.
class CyXPathEmbeddedLineColoring final : public CyObject, public virtual IyEmbeddedLineColoring {
 public:
  // XPath31Line: the line on which the expression begins; XPath31Lines: its
  // text, one string per line.
  CyXPathEmbeddedLineColoring(Integer XPath31Line, std::vector<String> XPath31Lines,
                              TyXPath31ParserRule XPath31ParserRule);
  void Dump(Integer Line, Integer Offset, TyArrayOfColor& BGColors, TyArrayOfColor& FGColors,
            TyArrayOfFontStyles& Styles) override;

 private:
  TyArrayOfColor _BGColors, _FGColors;
  TyArrayOfFontStyles _Styles;
  Integer _XPath31Line;
  std::vector<String> _XPath31Lines;
  TyXPath31ParserRule _XPath31ParserRule;
};

class CyXMLParserColoring;

class CyXMLLineColoring final : public CyObject, public virtual IyLineColoring {
 public:
  // Filetype decides whether attribute values may hold XPath (the table of
  // XPath-bearing attributes) and gives the prefix mappings of its XML
  // footprint; nil colours no XPath.
  CyXMLLineColoring(const Ref<IxTextItems>& TextItems, const Ref<IyFiletype>& Filetype);

  void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) override;
  void Next() override;
  void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override;
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return _EmbeddedLineColoring; }
  Ref<IxXMLParser> getXMLParser() override { return _XMLParser; }
  Int64 getStartStackG() override { return 1; }
  Int64 getStartStackS() override { return 5; }
  bool getIsDone() override { return _XMLParser->getIsDone(); }
  TColor getItemBackgroundColor() override;
  TColor getItemForegroundColor() override;
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override { return _XMLParser->getOffset0(); }
  const Char* getItemText() override { return _XMLParser->getText(); }
  Integer getItemTextCount() override { return _XMLParser->getCount(); }
  Int64 getStackG() override { return static_cast<Int64>(_XMLParser->getStackG1()); }
  Int64 getStackS() override { return static_cast<Int64>(_XMLParser->getStackS1()); }

  // The scanner and the mapper called directly (the styles stay 0).
  bool FillLineColumns(Integer Line, bool EndOfFile, const PxItem& Item, size_t Size, TyArrayOfColor& BGColors,
                       TyArrayOfColor& FGColors, TyArrayOfFontStyles& Styles) override;

  // The background of the editor's normal text as taken at the last First
  // (red before the first).
  TColor getEditorColoringTextNormalBackgroundColor() const { return _EditorColoringTextNormalBackgroundColor; }
  // Whether this file type's attribute values may hold XPath.
  bool getMustUpdate() const { return _MustUpdate; }

 private:
  void Update();
  Ref<IyEmbeddedLineColoring> FindEmbeddedXPath();

  // The current token's item, owned by the mapper (nil before the first
  // token of a line).
  IyColoringManagerItemMarkup* _ColoringManagerItemMarkup = nullptr;
  TColor _EditorColoringTextNormalBackgroundColor = 0x0000FF;
  Ref<IyEmbeddedLineColoring> _EmbeddedLineColoring;
  Integer _Line = -1;
  bool _MustUpdate = false;
  Ref<IxTextItems> _TextItems;
  Ref<TxXMLParser> _XMLParser;
  Ref<CyXMLParserColoring> _XMLParserColoring;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappings;
  // The colour sets' generation the mapper took its items from, and the
  // editor's normal-text item of that generation.
  Integer _MapperGeneration = -1;
  Ref<IyColoringManagerItemMarkup> _TextNormal;
};
