// The line colourings of plain text, JSON, XPath lines and DTDs. Only the
// DTD colouring keeps lexical state across lines (it runs the XML scanner
// from the DTD start state, 1157/325); the others treat every line alone,
// report the state 99 and a delta of 0 (ScanStatelessLine).
//
// - CyTextLineColoring: one item per line in the editor's normal colours.
// - CyTextLineColoringBlackOnWhite: one item per line, black on white
//   (printing).
// - CyJSONLineColoring: one item per token of the JSON scanner; a line the
//   scanner cannot read ends in one error item that reaches to the line's
//   end in the editor's validation-error colours.
// - CyXPathLineColoring: each line an XPath expression, one item per
//   character.
// - CyDTDLineColoring: the XML scanner's tokens through the DTD mapper.
#pragma once

#include "Coloring/LineColoring_y.h"
#include "Coloring/TokenColorings_y.h"
#include "Drawing/EditorColoring_y.h"

// The common part of the colourings that give one item per line.
class CyWholeLineColoring : public CyObject, public virtual IyLineColoring {
 public:
  explicit CyWholeLineColoring(const Ref<IxTextItems>& TextItems) : _TextItems(TextItems) {}
  void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) override;
  void Next() override { _IsDone = true; }
  void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override;
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return nullptr; }
  Int64 getStartStackG() override { return StatelessLineState; }
  Int64 getStartStackS() override { return StatelessLineState; }
  bool getIsDone() override { return _IsDone; }
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override { return 1; }
  const Char* getItemText() override { return _Text; }
  Integer getItemTextCount() override { return _Count; }
  Int64 getStackG() override { return StatelessLineState; }
  Int64 getStackS() override { return StatelessLineState; }

 protected:
  Ref<IxTextItems> _TextItems;
  bool _IsDone = true;
  const Char* _Text = u"";
  Integer _Count = 0;
};

class CyTextLineColoring final : public CyWholeLineColoring {
 public:
  // EditorColoring: the editor's own colours. Nil: the set in use, asked
  // for at every item (the system's colours with Windows, else the
  // scheme's), so a scheme switched at run time shows at the next paint.
  CyTextLineColoring(const Ref<IyEditorColoring>& EditorColoring, const Ref<IxTextItems>& TextItems,
                     bool Windows = false)
      : CyWholeLineColoring(TextItems), _EditorColoring(EditorColoring), _Windows(Windows) {}
  TColor getItemBackgroundColor() override { return Coloring()->getTextNormal()->getBackgroundColor(); }
  TColor getItemForegroundColor() override { return Coloring()->getTextNormal()->getForegroundColor(); }

 private:
  Ref<IyEditorColoring> Coloring() const {
    if (_EditorColoring) return _EditorColoring;
    return _Windows ? GetEditorColoringWindows() : GetEditorColoring();
  }
  Ref<IyEditorColoring> _EditorColoring;
  bool _Windows;
};

class CyTextLineColoringBlackOnWhite final : public CyWholeLineColoring {
 public:
  using CyWholeLineColoring::CyWholeLineColoring;
  TColor getItemBackgroundColor() override { return 0xFFFFFF; }
  TColor getItemForegroundColor() override { return 0; }
};

class CyJSONLineColoring final : public CyObject, public virtual IyLineColoring {
 public:
  explicit CyJSONLineColoring(const Ref<IxTextItems>& TextItems) : _TextItems(TextItems) {}
  void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) override;
  void Next() override;
  void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override;
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return nullptr; }
  Int64 getStartStackG() override { return StatelessLineState; }
  Int64 getStartStackS() override { return StatelessLineState; }
  bool getIsDone() override { return !_JSONScanner; }
  TColor getItemBackgroundColor() override;
  TColor getItemForegroundColor() override;
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override;
  // Not used by the painters: ends the process.
  const Char* getItemText() override;
  Integer getItemTextCount() override;
  Int64 getStackG() override { return StatelessLineState; }
  Int64 getStackS() override { return StatelessLineState; }
  TyJSONToken getToken() const { return _JSONToken; }

 private:
  Ref<IyJSONMemory> _JSONMemory;
  Ref<IyJSONScanner> _JSONScanner;
  TyJSONToken _JSONToken = jsonBOI;
  Ref<IxTextItems> _TextItems;
  const Char* _LineP = nullptr;
  const Char* _LineEnd = nullptr;
};

class CyXPathLineColoring final : public CyObject, public virtual IyLineColoring {
 public:
  explicit CyXPathLineColoring(const Ref<IxTextItems>& TextItems) : _TextItems(TextItems) {}
  void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) override;
  void Next() override { ++_Offset; }
  void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override;
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return nullptr; }
  Int64 getStartStackG() override { return StatelessLineState; }
  Int64 getStartStackS() override { return StatelessLineState; }
  bool getIsDone() override { return _Offset >= static_cast<Integer>(_BGColors.size()); }
  TColor getItemBackgroundColor() override;
  TColor getItemForegroundColor() override { return _FGColors[static_cast<size_t>(_Offset)]; }
  TFontStyles getItemStyles() override { return _Styles[static_cast<size_t>(_Offset)]; }
  Integer getItemLinepos() override { return _Offset + 1; }
  const Char* getItemText() override { return _XPath.c_str() + _Offset; }
  Integer getItemTextCount() override { return 1; }
  Int64 getStackG() override { return StatelessLineState; }
  Int64 getStackS() override { return StatelessLineState; }

 private:
  String _XPath;
  Integer _Offset = 0;
  TyArrayOfColor _BGColors, _FGColors;
  TyArrayOfFontStyles _Styles;
  Ref<IxTextItems> _TextItems;
};

class CyDTDLineColoring final : public CyObject, public virtual IyLineColoring {
 public:
  explicit CyDTDLineColoring(const Ref<IxTextItems>& TextItems);
  void First(Integer Line, bool EndOfFile, Int64 StackG, Int64 StackS) override;
  void Next() override { _XMLParser->Next(); }
  void ScanUntilEndOfLine(PxItem Item, bool EndOfFile, Int64& StackG, Int64& StackS) override;
  void UpdateAllLines__PARALLEL__(Int64& TotalDelta) override;
  Ref<IyEmbeddedLineColoring> CreateEmbeddedLineColoring() override { return nullptr; }
  Ref<IxXMLParser> getXMLParser() override { return _XMLParser; }
  Int64 getStartStackG() override;
  Int64 getStartStackS() override;
  bool getIsDone() override { return _XMLParser->getIsDone(); }
  TColor getItemBackgroundColor() override;
  TColor getItemForegroundColor() override;
  TFontStyles getItemStyles() override { return 0; }
  Integer getItemLinepos() override { return _XMLParser->getOffset0(); }
  const Char* getItemText() override { return _XMLParser->getText(); }
  Integer getItemTextCount() override { return _XMLParser->getCount(); }
  Int64 getStackG() override { return static_cast<Int64>(_XMLParser->getStackG1()); }
  Int64 getStackS() override { return static_cast<Int64>(_XMLParser->getStackS1()); }

 private:
  Ref<IyDTDParserColoring> _DTDParserColoring;
  TColor _EditorColoringTextNormalBackgroundColor = 0x0000FF;
  Ref<IxTextItems> _TextItems;
  Ref<IxXMLParser> _XMLParser;
};
