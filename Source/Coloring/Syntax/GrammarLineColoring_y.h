// The line colouring of the grammar languages (CSS, HTML, Java, JavaScript,
// PHP, Pascal): a grammar parser over each line, every token coloured by
// its context's type and its kind from the colour category of the
// grammar's name (CyGrammarParserColoring).
//
// Line state: StackG holds the parser's context stack word, StackS is
// always 99, DeltaMin and DeltaMax are always 99, and Delta is the line's
// change of indentation (indenting contexts opened minus those closed).
#pragma once

#include "Coloring/ColorCategories_y.h"
#include "Coloring/LineColoring_y.h"
#include "Coloring/Syntax/Syntax_y.h"

struct IyGrammarParserColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C93E7B4-5A28-4F16-B3D9-E8720A4C6F15}");
  // The item of the parser's current token. A delimiter or whitespace
  // token of a comment or string context ends the process (the built-in
  // grammars give those contexts no delimiters or whitespace).
  virtual Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IyGrammarParser>& GrammarParser) = 0;
  virtual String getCategoryName() = 0;
};
Y_REGISTER_INTERFACE(IyGrammarParserColoring);

class CyGrammarParserColoring final : public CyObject, public virtual IyGrammarParserColoring {
 public:
  explicit CyGrammarParserColoring(StringView CategoryName) : _CategoryName(CategoryName) {}
  Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IyGrammarParser>& GrammarParser) override;
  String getCategoryName() override { return _CategoryName; }

 private:
  String _CategoryName;
};

// The mapper of a category name, made on first ask and kept for the process.
Ref<IyGrammarParserColoring> GrammarParserColoringByName(StringView Name);

class CyGrammarLineColoring final : public CyObject, public virtual IyLineColoring {
 public:
  CyGrammarLineColoring(const Ref<IySyntax>& Syntax, const Ref<IxTextItems>& TextItems);
  void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) override;
  void Next() override;
  void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override;
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return nullptr; }
  Int64 getStartStackG() override { return 0; }
  Int64 getStartStackS() override { return StatelessLineState; }
  bool getIsDone() override { return _GrammarParser->getIsDone(); }
  TColor getItemBackgroundColor() override;
  TColor getItemForegroundColor() override { return _GrammarParserItemMarkup->getForegroundColor(); }
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override;
  const Char* getItemText() override { return _GrammarParser->getHeadOfCurrentToken(); }
  Integer getItemTextCount() override;
  Int64 getStackG() override { return _GrammarParser->getContextStack(); }
  Int64 getStackS() override { return StatelessLineState; }

 private:
  void TakeItem();
  // Scans a whole line with Parser from StackG; answers the delta.
  static Integer ScanLine(const Ref<IyGrammarParser>& Parser, PxItem Item, Int64& StackG);

  Ref<IySyntax> _Syntax;
  Ref<IxTextItems> _TextItems;
  Ref<IyGrammarParser> _GrammarParser;
  Ref<IyColoringManagerItemMarkup> _GrammarParserItemMarkup;
};
