// The XML formatter: re-indents the lines of an XML text as the editor holds
// them, without a DOM and without changing what it is not told to change.
//
// A reader brings the text list's scanner states up to the last line and
// runs the line scanner over every line, starting each line in the two
// state words stored in its record, and builds a small node tree whose
// names, pieces and attribute values point into the line texts (valid while
// the lines stay unchanged); a writer walks the tree and writes UTF-16 code
// units into a FIFO, with room for about one and a half times the input
// claimed before it starts. The caller compares the FIFO's text with the
// editor text and applies the difference itself: the formatter never
// changes the lines.
//
// Text that is not well-formed (an end tag without its start tag, an element
// left open at the end, a token the formatter cannot place) raises
// CyXMLFormatterException; whatever was written to the FIFO is then to be
// discarded, and the lines are as they were.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "IO/EnumSet_y.h"
#include "System/Exceptions_y.h"
#include "System/FIFO_y.h"
#include "TextBuffer/TextList_xI.h"
#include "XML/XMLParser_xI.h"

enum TyXMLFormattingOption : uint8_t {
  xfoClearWhitespaceOnlyElements,  // an element holding only whitespace counts as empty
  xfoFormatAttributes,             // lay attributes out by the layout options
  xfoFormatEmptyElements,          // write empty elements as the layout options choose
  xfoFormatText,                   // format elements with mixed content too
  xfoRemoveWhitespaceOnlyLines,    // drop blank lines
};
using TyXMLFormattingOptions = TyEnumSet<TyXMLFormattingOption>;

enum TyXMLLayoutOption : uint8_t {
  xloAttributesInline,                 // formatted attributes stay on the tag's line
  xloEmptyElementAddSpaceBeforeSlash,  // a formatted empty element ends with " />"
  xloEmptyElementExpand,               // a formatted empty element gets start and end tag
  xloPreserveVerbatim,                 // elements marked Preserve are written as they are
  xloTextInline,                       // mixed content is written on one line
};
using TyXMLLayoutOptions = TyEnumSet<TyXMLLayoutOption>;

enum TyXMLDOMNodeType : uint8_t {
  ntCDATA,
  ntComment,
  ntDoctype,
  ntElement,
  ntPI,
  ntRefChar,
  ntRefEntity,
  ntText,
  ntXML,            // the XML declaration
  ntXMLModel,       // the "xml-model" processing instruction
  ntXMLStylesheet,  // the "xml-stylesheet" processing instruction
};

// A run of characters inside a line text; no characters: nil and 0.
struct TyText {
  const Char* P = nullptr;
  Integer Count = 0;
};
using TyArrayOfText = std::vector<TyText>;

// The pieces of a node, one per source line it touches. Most nodes lie on
// one or two lines (the blanks between two tags end one line and begin the
// next), so the first two pieces are held in the node record itself and
// only further ones take memory of their own: a document of a million nodes
// costs no million small allocations and frees.
class TyTextPieces {
 public:
  TyText& emplace_back() {
    TyText& T = _Count < Inline ? _Inline[_Count] : _More.emplace_back();
    ++_Count;
    return T = {};
  }
  size_t size() const noexcept { return _Count; }
  bool empty() const noexcept { return _Count == 0; }
  TyText& operator[](size_t I) noexcept { return I < Inline ? _Inline[I] : _More[I - Inline]; }
  const TyText& operator[](size_t I) const noexcept { return I < Inline ? _Inline[I] : _More[I - Inline]; }
  TyText& front() noexcept { return _Inline[0]; }
  const TyText& front() const noexcept { return _Inline[0]; }
  TyText& back() noexcept { return (*this)[_Count - 1]; }
  const TyText& back() const noexcept { return (*this)[_Count - 1]; }

  class const_iterator {
   public:
    const_iterator(const TyTextPieces* Owner, size_t I) : _Owner(Owner), _I(I) {}
    const TyText& operator*() const noexcept { return (*_Owner)[_I]; }
    const_iterator& operator++() noexcept {
      ++_I;
      return *this;
    }
    bool operator!=(const const_iterator& Other) const noexcept { return _I != Other._I; }

   private:
    const TyTextPieces* _Owner;
    size_t _I;
  };
  const_iterator begin() const noexcept { return {this, 0}; }
  const_iterator end() const noexcept { return {this, _Count}; }

 private:
  static constexpr size_t Inline = 2;
  TyText _Inline[Inline];
  size_t _Count = 0;
  TyArrayOfText _More;
};

// An attribute as written: name, "=", the quotes and the value. A value on
// the tag's own line stays where it is in the line text; one that runs over
// several lines is copied into Spilled, with CR LF at each line end, so that
// most attributes cost no memory of their own.
struct TyFormatterAttribute {
  TyText Name;
  TyText Value;    // the value while it lies in one run of a line text
  String Spilled;  // the whole attribute, once its value left one run
  Char OpenQuote = 0, CloseQuote = 0;
  // The name began on the line of the element name or of the closing quote
  // of the previous attribute value.
  bool OnTagLine = false;
  bool IsSchemaLocation = false;  // the name is "xsi:schemaLocation"
  // Not on the tag line: the blanks before the name on its own line.
  TyText Lead;

  void AppendValue(const Char* P, Integer Count);
  void AppendLineEnd();
  void Close(Char Quote);
  // The attribute's text, made up (for the rare attribute written line by
  // line).
  String Text() const;
};

// The attributes of all elements, in blocks that never move; an element's
// attributes are read one after another, so it holds the first one's index
// and their count.
struct TyFormatterAttributes {
  static constexpr size_t BlockSize = 256;
  std::vector<std::unique_ptr<TyFormatterAttribute[]>> Blocks;
  size_t Count = 0;

  TyFormatterAttribute& Add() {
    if (Count == Blocks.size() * BlockSize) Blocks.push_back(std::make_unique<TyFormatterAttribute[]>(BlockSize));
    const size_t I = Count++;
    return Blocks[I / BlockSize][I % BlockSize];
  }
  TyFormatterAttribute& operator[](size_t I) noexcept { return Blocks[I / BlockSize][I % BlockSize]; }
  const TyFormatterAttribute& operator[](size_t I) const noexcept { return Blocks[I / BlockSize][I % BlockSize]; }
};

struct TyXMLDOMNode;
using PyXMLDOMNode = TyXMLDOMNode*;

struct TyXMLDOMNode {
  PyXMLDOMNode Parent = nullptr, FirstChild = nullptr, LastChild = nullptr, NextSibling = nullptr;
  TyText NameText;
  TyXMLDOMNodeType NodeKind = ntElement;
  uint32_t FirstAttribute = 0, AttributeCount = 0;  // in the tree's Attributes
  // " />" or "/>" when the source closed the element so.
  const Char* EmptyTagEnd = u"";
  bool HasText = false;   // text nodes: more than whitespace
  bool Preserve = false;  // elements: written verbatim under xloPreserveVerbatim
  TyTextPieces Pieces;    // one piece per source line the node touches
};

// The node records in blocks that never move: the first holds two records
// (the first unused, the second the document node), each later block is
// twice as long as the one before, up to blocks of 64 KB. A block is raw memory: a record is made
// when it is handed out, so a new block costs neither construction of
// records nobody asked for nor touching its pages before they are used.
struct TyArrayOfXMLDOMBlock {
  TyArrayOfXMLDOMBlock() = default;
  TyArrayOfXMLDOMBlock(const TyArrayOfXMLDOMBlock&) = delete;
  TyArrayOfXMLDOMBlock& operator=(const TyArrayOfXMLDOMBlock&) = delete;
  ~TyArrayOfXMLDOMBlock();

  std::vector<TyXMLDOMNode*> Blocks;
  std::vector<size_t> Sizes;
  size_t UsedInLast = 0;
  TyFormatterAttributes Attributes;
  Int64 TextUnits = 0;  // the code units of the lines read, two more per line end

  // The document node, made with the first block.
  PyXMLDOMNode Document();
  // A fresh record.
  PyXMLDOMNode NewNode();
};
using PyXMLDOMTree = TyArrayOfXMLDOMBlock*;

class CyXMLFormatterException : public QuillException {
 public:
  using QuillException::QuillException;
};

struct IyXMLWriterOutputStream : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2B7E9C41-6A3D-4F85-B1E0-5C8D7A2F9E63}");
  virtual void Write(StringView Format, TyFormatArgs Args) = 0;
  virtual void Write(StringView Text) = 0;
  virtual void Write(const Char* P, Int64 Count) = 0;
  // Room for about Count more code units, so that the writes to come do not
  // move what was written; a hint only.
  virtual void Reserve(Int64 Count) = 0;
  // Makes every unit written so far readable in the FIFO.
  virtual void Flush() = 0;
};
Y_REGISTER_INTERFACE(IyXMLWriterOutputStream);

struct IyXMLReader : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8F3A1D65-2C4B-4E97-A0D8-6B1E5F7C3A29}");
  virtual void Read(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser,
                    TyXMLFormattingOptions XMLFormattingOptions, TyXMLLayoutOptions XMLLayoutOptions,
                    const TyArrayOfString& WordsD, const TyArrayOfString& WordsP, TyArrayOfXMLDOMBlock& XMLDOMTree) = 0;
};
Y_REGISTER_INTERFACE(IyXMLReader);

struct IyXMLWriter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5D9C2E87-4B1A-4F63-8E20-A7C3B6D1F058}");
  virtual void WriteDocument() = 0;
  virtual void WriteNode(PyXMLDOMNode XMLDOMNode, StringView Indent) = 0;
};
Y_REGISTER_INTERFACE(IyXMLWriter);

struct IyXMLFormatter : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C6E4A0B2-9F17-4D38-85A1-3E2B7D9C0F46}");
  // WordsD and WordsP: qualified element names as written in the document;
  // filled by the caller only under xloPreserveVerbatim.
  virtual void Format(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser, StringView ExtraIndent,
                      const Ref<IyXMLWriterOutputStream>& OutputStream, TyXMLFormattingOptions XMLFormattingOptions,
                      TyXMLLayoutOptions XMLLayoutOptions, const TyArrayOfString& WordsD,
                      const TyArrayOfString& WordsP) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFormatter);

// Writes UTF-16 code units straight into the FIFO's writable room, claimed
// in large steps: a write is a copy, with no call into the FIFO. The units
// become readable at Flush (the formatter flushes when it is done, and so
// does the destructor). While units are pending nobody else may write to the
// FIFO: a claim of another writer could move the block under this one.
class CyXMLWriterOutputStream final : public CyObject, public virtual IyXMLWriterOutputStream {
 public:
  // The least room claimed at once, in code units.
  static constexpr Int64 Step = 64 * 1024;

  explicit CyXMLWriterOutputStream(const Ref<IyFIFO>& FIFO) : _FIFO(FIFO) {}
  void Write(StringView Format, TyFormatArgs Args) override;
  void Write(StringView Text) override { Write(Text.data(), static_cast<Int64>(Text.size())); }
  void Write(const Char* P, Int64 Count) override {
    if (Count > _Room) Claim(Count);
    if (Count <= 0) return;
    std::memcpy(_P, P, static_cast<size_t>(Count) * sizeof(Char));
    _P += Count * static_cast<Int64>(sizeof(Char));
    _Room -= Count;
    _Pending += Count;
  }
  void Reserve(Int64 Count) override;
  void Flush() override;

 protected:
  ~CyXMLWriterOutputStream() override { Flush(); }

 private:
  Ref<IyFIFO> _FIFO;
  uint8_t* _P = nullptr;  // the next unit's place in the FIFO's writable room
  Int64 _Room = 0;        // units left there
  Int64 _Pending = 0;     // units written but not yet readable
  Int64 _Claimed = 0;     // units claimed so far, to grow the steps with the output

  void Claim(Int64 Count);
};

class CyXMLReader final : public CyObject, public virtual IyXMLReader {
 public:
  void Read(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser,
            TyXMLFormattingOptions XMLFormattingOptions, TyXMLLayoutOptions XMLLayoutOptions,
            const TyArrayOfString& WordsD, const TyArrayOfString& WordsP, TyArrayOfXMLDOMBlock& XMLDOMTree) override;
};

class CyXMLWriter final : public CyObject, public virtual IyXMLWriter {
 public:
  CyXMLWriter(TyArrayOfXMLDOMBlock& XMLDOMTree, StringView ExtraIndent,
              const Ref<IyXMLWriterOutputStream>& OutputStream, TyXMLFormattingOptions XMLFormattingOptions,
              TyXMLLayoutOptions XMLLayoutOptions);
  void WriteDocument() override;
  void WriteNode(PyXMLDOMNode XMLDOMNode, StringView Indent) override;

 private:
  // Levels of indentation prepared at once; deeper ones are made as needed.
  static constexpr int IndentLevels = 64;

  String _ExtraIndent;
  String _Indents;  // the extra indent IndentLevels times
  Ref<IyXMLWriterOutputStream> _OutputStream;
  CyXMLWriterOutputStream* _Direct;  // the stream when it is ours: calls that need no table
  PyXMLDOMTree _XMLDOMTree;
  TyXMLFormattingOptions _XMLFormattingOptions;
  TyXMLLayoutOptions _XMLLayoutOptions;
  // Set while the content of an element written verbatim, or an element
  // child of mixed content, is written: such elements stand as written.
  bool _AsItStands = false;

  void WritePieces(const TyXMLDOMNode& N);
  void WriteElement(PyXMLDOMNode N, StringView Indent);
  // Stands: the attributes as in the source, whatever the options say.
  void WriteStartTag(const TyXMLDOMNode& N, StringView ChildIndent, StringView TagEnd, bool Stands = false);
  void WriteAttributes(const TyXMLDOMNode& N, StringView ChildIndent, bool Stands);
  void WriteAttribute(const TyFormatterAttribute& A);
  void WriteSchemaLocation(const TyFormatterAttribute& A, StringView ChildIndent);
  void WriteWords(const TyXMLDOMNode& N);
  void Newline(StringView Indent);
  void Put(const Char* P, Int64 Count) {
    if (_Direct) _Direct->Write(P, Count);
    else _OutputStream->Write(P, Count);
  }
  void Put(StringView Text) { Put(Text.data(), static_cast<Int64>(Text.size())); }
};

class CyXMLFormatter final : public CyObject, public virtual IyXMLFormatter {
 public:
  void Format(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser, StringView ExtraIndent,
              const Ref<IyXMLWriterOutputStream>& OutputStream, TyXMLFormattingOptions XMLFormattingOptions,
              TyXMLLayoutOptions XMLLayoutOptions, const TyArrayOfString& WordsD,
              const TyArrayOfString& WordsP) override;
};
