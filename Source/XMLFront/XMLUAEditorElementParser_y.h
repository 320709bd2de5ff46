// Parsers of single tags on the editor's lines: a start tag or empty-element
// tag, the three prolog instructions ("xml", "xml-model", "xml-stylesheet")
// and an end tag. Each reads the line records directly, never a DOM, and
// answers one node of the editor's node tree with the columns of its parts,
// or nil.
//
// The four start-tag parsers run the line scanner from the start of the
// tag's line (in the line's stored start state) and build the node from the
// tokens of one scanner group: the tag's "<" or "<?" must be at (Line,
// Linepos); a token of another group, or the end of the text before the
// tag's closing delimiter, answers nil. A tag cut short by "<" ends at the
// scanner's zero-width missing ">", so its Case tail equals its CaseInt tail.
//
// Spans (hit 1 the tag, hit 2 an end tag; for an attribute hit 1 its name,
// hit 2 its value):
//   Case     the whole part, "<" to just after ">" (value: quote to quote)
//   CaseInt  the inside, just after "<" to ">" (value: inside the quotes)
//   ID       the name (value: the value's text up to its closing quote)
// An attribute value that runs over several lines keeps one piece per run
// and a "\r\n" piece per line break; references stay as written.
//
// The end-tag parser reads characters backwards from the column just after
// the end tag's ">" (or just after its name when the ">" is missing) to its
// "<", skipping blanks: every other character but "/" belongs to the name.
// It always answers a node; without a "<" the Case head stays -1.
//
// The parsers keep no state between calls; line numbers outside the text
// answer nil and never reach the line store.
#pragma once

#include "TextBuffer/TextItems_xT.h"
#include "XML/XMLNode_xI.h"
#include "XML/XMLParser_xI.h"

struct IyXMLUAEditorElementOpenParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C1F7E0A-93B2-4D6A-8E41-2B7D09A6C3F5}");
  virtual void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& ElementOpen) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAEditorElementOpenParser);

struct IyXMLUAEditorElementCloseParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4D2E815-6C3F-4B97-9D08-71E5F3B2C6A0}");
  virtual void Parse(Integer Line, Integer Linepos, Ref<IxXMLNode>& ElementClose) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAEditorElementCloseParser);

struct IyXMLUAEditorXMLDeclarationParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0E7B3C59-D1A8-4F26-B54C-9A3E6D8F1072}");
  virtual void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLDeclaration) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAEditorXMLDeclarationParser);

struct IyXMLUAEditorXMLModelParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D93A6F21-48C7-4E0B-A1F5-3C8B72E9D604}");
  virtual void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLModel) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAEditorXMLModelParser);

struct IyXMLUAEditorXMLStylesheetParser : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6B8E0D47-F2A5-4C13-87D9-E41C5A3B0F98}");
  virtual void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLStylesheet) = 0;
};
Y_REGISTER_INTERFACE(IyXMLUAEditorXMLStylesheetParser);

// What every parser holds: the line records and the scanner (the end-tag
// parser keeps the scanner but does not use it).
class CyXMLUAEditorTagParser : public CyObject {
 protected:
  CyXMLUAEditorTagParser(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser)
      : _TextItems(TextItems), _XMLParser(XMLParser) {}
  // The start tag of scanner group Group at (Line, Linepos) as a node of
  // type Type_, or nil.
  Ref<IxXMLNode> ParseStartTag(Integer Line, Integer Linepos, bool UseAttributes, Integer Group, TxXMLType Type_);

  Ref<IxTextItems> _TextItems;
  Ref<IxXMLParser> _XMLParser;
};

class CyXMLUAEditorElementOpenParser final : public CyXMLUAEditorTagParser,
                                             public virtual IyXMLUAEditorElementOpenParser {
 public:
  CyXMLUAEditorElementOpenParser(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser)
      : CyXMLUAEditorTagParser(TextItems, XMLParser) {}
  void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& ElementOpen) override;
};

class CyXMLUAEditorXMLDeclarationParser final : public CyXMLUAEditorTagParser,
                                                public virtual IyXMLUAEditorXMLDeclarationParser {
 public:
  CyXMLUAEditorXMLDeclarationParser(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser)
      : CyXMLUAEditorTagParser(TextItems, XMLParser) {}
  void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLDeclaration) override;
};

class CyXMLUAEditorXMLModelParser final : public CyXMLUAEditorTagParser, public virtual IyXMLUAEditorXMLModelParser {
 public:
  CyXMLUAEditorXMLModelParser(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser)
      : CyXMLUAEditorTagParser(TextItems, XMLParser) {}
  void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLModel) override;
};

class CyXMLUAEditorXMLStylesheetParser final : public CyXMLUAEditorTagParser,
                                               public virtual IyXMLUAEditorXMLStylesheetParser {
 public:
  CyXMLUAEditorXMLStylesheetParser(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser)
      : CyXMLUAEditorTagParser(TextItems, XMLParser) {}
  void Parse(Integer Line, Integer Linepos, bool UseAttributes, Ref<IxXMLNode>& XMLStylesheet) override;
};

class CyXMLUAEditorElementCloseParser final : public CyXMLUAEditorTagParser,
                                              public virtual IyXMLUAEditorElementCloseParser {
 public:
  CyXMLUAEditorElementCloseParser(const Ref<IxTextItems>& TextItems, const Ref<IxXMLParser>& XMLParser)
      : CyXMLUAEditorTagParser(TextItems, XMLParser) {}
  void Parse(Integer Line, Integer Linepos, Ref<IxXMLNode>& ElementClose) override;
};
