// Token iterators across lines: the scanner's tokens of an editor text one
// by one, forwards from a position to the end of the text
// (CyXMLParserNextIterator) or backwards to its start
// (CyXMLParserPrevIterator), wherever the lines end. Each scans one line at a
// time with a scanner of its own, from the line's stored start state (the
// states are brought up to the line first), keeps that line's tokens in
// parallel lists and hands out one immutable item per token. Lines without
// tokens are passed over; a walk past either end is done and stays done.
// The text must not change while an iterator is in use.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "TextBuffer/TextItems_xT.h"

enum TyXMLParserIteratorNextCompare : Integer {
  cmp_NEXT_LastBefore_NOT_YET_TESTED_,  // the last token ending before the column
  cmp_NEXT_First,                       // the first token ending at or after it (else token 0)
  cmp_NEXT_Last_NOT_YET_TESTED_,        // the last token ending at or before it
  cmp_NEXT_FirstAfter,                  // the first token ending after it (else the next line's)
};

enum TyXMLParserIteratorPrevCompare : Integer {
  cmp_PREV_LastBefore_NOT_YET_TESTED_,  // the last token starting before the column
  cmp_PREV_First_NOT_YET_TESTED_,       // the first token starting at or after it
  cmp_PREV_Last_NOT_YET_TESTED_,        // the last token starting at or before it (else the lines before)
  cmp_PREV_FirstAfter_NOT_YET_TESTED_,  // the first token starting after it
};

// One token: its line, its columns (Linepos1 just after it; equal to
// Linepos0 for a zero-length token) and the scanner's values at it.
struct IyXMLParserIteratorItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A2E94C1-0B7D-4F38-A5E2-91C3D7B4F016}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos0() = 0;
  virtual Integer getLinepos1() = 0;
  virtual bool getParserDeltaUp() = 0;
  virtual bool getParserDeltaDown() = 0;
  virtual bool getParserExtra0() = 0;
  virtual Integer getParserGroup0() = 0;
  virtual String getParserGroup0AsString() = 0;
  virtual Integer getParserSymbol0() = 0;
  virtual String getParserSymbol0AsString() = 0;
};
Y_REGISTER_INTERFACE(IyXMLParserIteratorItem);

struct IyXMLParserNextIteratorItem : virtual IyXMLParserIteratorItem {
  static constexpr TGUID IID = MakeGUID("{0E5B7C93-2D41-4A86-B9F3-7C2A18E5D640}");
};
Y_REGISTER_INTERFACE(IyXMLParserNextIteratorItem);

struct IyXMLParserPrevIteratorItem : virtual IyXMLParserIteratorItem {
  static constexpr TGUID IID = MakeGUID("{C3F81A27-94E6-4B0D-8D25-5E7B60A1C9F4}");
};
Y_REGISTER_INTERFACE(IyXMLParserPrevIteratorItem);

struct IyXMLParserNextIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9D4C2B18-E7A3-4F51-A06C-3B8E5F2D1A97}");
  virtual void Next() = 0;
  virtual bool getIsDone() = 0;
  // Nil when done.
  virtual Ref<IyXMLParserNextIteratorItem> getItem() = 0;
};
Y_REGISTER_INTERFACE(IyXMLParserNextIterator);

struct IyXMLParserPrevIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{47B1E6D2-5C08-4A93-B7F1-E2A95D3C8B60}");
  virtual void Prev() = 0;
  virtual bool getIsDone() = 0;
  virtual Ref<IyXMLParserPrevIteratorItem> getItem() = 0;
};
Y_REGISTER_INTERFACE(IyXMLParserPrevIterator);

class CyXMLParserIteratorItem final : public CyObject,
                                      public virtual IyXMLParserNextIteratorItem,
                                      public virtual IyXMLParserPrevIteratorItem {
 public:
  CyXMLParserIteratorItem(Integer Line, Integer Linepos0, Integer Linepos1, bool ParserDeltaUp, bool ParserDeltaDown,
                          bool ParserExtra0, Integer ParserGroup0, Integer ParserSymbol0)
      : _Line(Line),
        _Linepos0(Linepos0),
        _Linepos1(Linepos1),
        _ParserDeltaUp(ParserDeltaUp),
        _ParserDeltaDown(ParserDeltaDown),
        _ParserExtra0(ParserExtra0),
        _ParserGroup0(ParserGroup0),
        _ParserSymbol0(ParserSymbol0) {}
  Integer getLine() override { return _Line; }
  Integer getLinepos0() override { return _Linepos0; }
  Integer getLinepos1() override { return _Linepos1; }
  bool getParserDeltaUp() override { return _ParserDeltaUp; }
  bool getParserDeltaDown() override { return _ParserDeltaDown; }
  bool getParserExtra0() override { return _ParserExtra0; }
  Integer getParserGroup0() override { return _ParserGroup0; }
  // The scanner's text forms ("ELEMENT_OPEN     ", "STRING1_V_CLOSE? ").
  String getParserGroup0AsString() override;
  Integer getParserSymbol0() override { return _ParserSymbol0; }
  String getParserSymbol0AsString() override;

 private:
  Integer _Line, _Linepos0, _Linepos1;
  bool _ParserDeltaUp, _ParserDeltaDown, _ParserExtra0;
  Integer _ParserGroup0, _ParserSymbol0;
};

// The tokens of one line in parallel lists, shared by both directions.
class CyXMLParserIteratorBase : public CyObject {
 protected:
  explicit CyXMLParserIteratorBase(const Ref<IxTextItems>& TextItems);
  // Scans _Line into the lists.
  void Fill();
  Integer TokenCount() const { return _ItemLinepos0List->getCount(); }
  Ref<CyXMLParserIteratorItem> MakeItem() const;

  Ref<IyFastIntegerList> _ItemLinepos0List = New<CyFastIntegerList>();
  Ref<IyFastIntegerList> _ItemLinepos1List = New<CyFastIntegerList>();
  Ref<IyFastBooleanList> _ItemParserDeltaUpList = New<CyFastBooleanList>();
  Ref<IyFastBooleanList> _ItemParserDeltaDownList = New<CyFastBooleanList>();
  Ref<IyFastBooleanList> _ItemParserExtra0List = New<CyFastBooleanList>();
  Ref<IyFastIntegerList> _ItemParserGroup0List = New<CyFastIntegerList>();
  Ref<IyFastIntegerList> _ItemParserSymbol0List = New<CyFastIntegerList>();
  Integer _Line = 0;
  Integer _Offset = -1;
  Ref<IxTextItems> _TextItems;
  Ref<IxXMLParser> _XMLParser;
};

class CyXMLParserNextIterator final : public CyXMLParserIteratorBase, public virtual IyXMLParserNextIterator {
 public:
  // On the token of Line (1 .. number of lines) that Linepos1 and Compare
  // select.
  CyXMLParserNextIterator(const Ref<IxTextItems>& TextItems, Integer Line, Integer Linepos1,
                          TyXMLParserIteratorNextCompare Compare);
  // On the first token of the text.
  explicit CyXMLParserNextIterator(const Ref<IxTextItems>& TextItems);
  void Next() override;
  bool getIsDone() override { return !_Item; }
  Ref<IyXMLParserNextIteratorItem> getItem() override { return _Item; }

 private:
  void Linepos1Offset__OBSOLETE__NOT_YET_TESTED__(Integer Linepos1, TyXMLParserIteratorNextCompare Compare);
  Ref<IyXMLParserNextIteratorItem> _Item;
};

class CyXMLParserPrevIterator final : public CyXMLParserIteratorBase, public virtual IyXMLParserPrevIterator {
 public:
  // On the token of Line that Linepos0 and Compare select.
  CyXMLParserPrevIterator(const Ref<IxTextItems>& TextItems, Integer Line, Integer Linepos0,
                          TyXMLParserIteratorPrevCompare Compare);
  // On the last token of the text.
  explicit CyXMLParserPrevIterator(const Ref<IxTextItems>& TextItems);
  void Prev() override;
  bool getIsDone() override { return !_Item; }
  Ref<IyXMLParserPrevIteratorItem> getItem() override { return _Item; }

 private:
  void Linepos0Offset__OBSOLETE__NOT_YET_TESTED__(Integer Linepos0, TyXMLParserIteratorPrevCompare Compare);
  Ref<IyXMLParserPrevIteratorItem> _Item;
};
