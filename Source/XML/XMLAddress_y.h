// Where a message or a node is in a document: locations (URL text, start
// and end line and column, offset, node address, XPath), node addresses (the
// child indexes from the document level down, with text flags), and the
// "moody" positions at which a node starts in the edited text.
//
// Lines and columns count from 1; -1 means unknown.
//
// CyXMLAddress holds its IyFastIntegerList of child indexes shared, not
// copied.
#pragma once

#include "Collections/Fast/FastList_y.h"
#include "IO/URL_y.h"
#include "System/Format_y.h"
#include "XML/XMLSaxonLocation_y.h"

struct IyXMLAddress : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0F1DE0D2-C120-415E-AE56-C1F9AE562671}");
  // One child index per level, from the document level down.
  virtual Ref<IyFastIntegerList> getAddress() = 0;
  // Made without counting text siblings, as the editor's structure scanner
  // makes addresses; only such addresses can be looked up in a DOM.
  virtual bool getIgnoreSiblingText() = 0;
  virtual bool getIsTextNode() = 0;
  virtual bool getIsTextNodeWhitespaceOnly() = 0;
  virtual Ref<IyXMLSaxonLocation> getXMLSaxonLocation() = 0;
};
Y_REGISTER_INTERFACE(IyXMLAddress);

class CyXMLAddress final : public CyObject, public virtual IyXMLAddress {
 public:
  // Takes Address itself, not a copy. A white-space-only text node's address
  // counts one more at its last level: the last index of Address itself is
  // increased (an empty list has none and stays empty).
  CyXMLAddress(const Ref<IyFastIntegerList>& Address, bool IgnoreSiblingText, bool IsTextNode,
               bool IsTextNodeWhitespaceOnly);
  // An empty index list, all flags false, and the Saxon location kept.
  explicit CyXMLAddress(const Ref<IyXMLSaxonLocation>& XMLSaxonLocation);

  Ref<IyFastIntegerList> getAddress() override { return _Address; }
  bool getIgnoreSiblingText() override { return _IgnoreSiblingText; }
  bool getIsTextNode() override { return _IsTextNode; }
  bool getIsTextNodeWhitespaceOnly() override { return _IsTextNodeWhitespaceOnly; }
  Ref<IyXMLSaxonLocation> getXMLSaxonLocation() override { return _XMLSaxonLocation; }
  // "1, 4, 2 (no text)", "... (text)" or "... (text whitespace only)".
  String getToStr() override;

 private:
  Ref<IyFastIntegerList> _Address;
  bool _IgnoreSiblingText = false;
  bool _IsTextNode = false;
  bool _IsTextNodeWhitespaceOnly = false;
  Ref<IyXMLSaxonLocation> _XMLSaxonLocation;
};

struct IyXMLLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{899B16D8-3418-430E-9E03-CC02DA5A38AC}");
  // The text form of the document's URL; empty when there is no document.
  virtual String getURL() = 0;
  virtual Integer getLine() = 0;
  virtual void setLine(Integer Line) = 0;
  virtual Integer getLinepos() = 0;
  virtual void setLinepos(Integer Linepos) = 0;
  virtual Integer getLine2() = 0;
  virtual void setLine2(Integer Line2) = 0;
  virtual Integer getLinepos2() = 0;
  virtual void setLinepos2(Integer Linepos2) = 0;
  // A character offset as some processors report it.
  virtual Integer getOffset() = 0;
  virtual void setOffset(Integer Offset) = 0;
  virtual Ref<IyXMLAddress> getXMLAddressWithText() = 0;
  virtual void setXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) = 0;
  virtual String getXPath() = 0;
};
Y_REGISTER_INTERFACE(IyXMLLocation);

// What a constructor does not take is -1, nil or empty. The forms with an
// IyURL store its text form; a nil URL gives the empty text.
class CyXMLLocation final : public CyObject, public virtual IyXMLLocation {
 public:
  CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2, Integer Offset,
                const Ref<IyXMLAddress>& XMLAddressWithText, StringView XPath);
  CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                const Ref<IyXMLAddress>& XMLAddressWithText, StringView XPath);
  CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2, Integer Offset);
  CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2);
  CyXMLLocation(StringView URL, Integer Line, Integer Linepos);
  explicit CyXMLLocation(StringView URL);
  CyXMLLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                const Ref<IyXMLAddress>& XMLAddressWithText, StringView XPath);
  CyXMLLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2);
  CyXMLLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos);
  CyXMLLocation(const Ref<IyURL>& URL, const Ref<IyXMLAddress>& XMLAddressWithText);
  explicit CyXMLLocation(const Ref<IyURL>& URL);

  String getURL() override { return _URL; }
  Integer getLine() override { return _Line; }
  void setLine(Integer Line) override { _Line = Line; }
  Integer getLinepos() override { return _Linepos; }
  void setLinepos(Integer Linepos) override { _Linepos = Linepos; }
  Integer getLine2() override { return _Line2; }
  void setLine2(Integer Line2) override { _Line2 = Line2; }
  Integer getLinepos2() override { return _Linepos2; }
  void setLinepos2(Integer Linepos2) override { _Linepos2 = Linepos2; }
  Integer getOffset() override { return _Offset; }
  void setOffset(Integer Offset) override { _Offset = Offset; }
  Ref<IyXMLAddress> getXMLAddressWithText() override { return _XMLAddressWithText; }
  void setXMLAddressWithText(const Ref<IyXMLAddress>& XMLAddressWithText) override {
    _XMLAddressWithText = XMLAddressWithText;
  }
  String getXPath() override { return _XPath; }
  // By URL text (code units, with case), then line, then column: -1, 0 or
  // 1. Any other object by identity.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  String _URL;
  Integer _Line = -1, _Linepos = -1, _Line2 = -1, _Linepos2 = -1, _Offset = -1;
  Ref<IyXMLAddress> _XMLAddressWithText;
  String _XPath;
};

// The line and column at which a node starts in the edited text; the
// "no text" form is the head of the enclosing markup when text is not taken
// for a node. A pint comes from a Java processor's node: line 0 stands for no
// node, and Round (-1 when the position alone identifies the node) counts
// from 1 the nodes met scanning forward from the position.
struct IyXMLMoodyLocation : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7BBC1E87-AF6D-4638-82FB-F08780004054}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
};
Y_REGISTER_INTERFACE(IyXMLMoodyLocation);

struct IyXMLMoodyLocationNoText : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{ECCF2771-6FBA-489B-A6E4-FC4EE0623665}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
};
Y_REGISTER_INTERFACE(IyXMLMoodyLocationNoText);

struct IyXMLMoodyPint : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1B222484-C57C-4197-9F89-93F63BD1E4D6}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual Integer getRound() = 0;
};
Y_REGISTER_INTERFACE(IyXMLMoodyPint);

// Comparisons give this line minus the other's, then this column minus the
// other's (then, for pints, the rounds); objects of another kind compare by
// identity. Text forms "%d:%d" and "%d:%d:%d".
template <class I>
class CyXMLMoodyPosition final : public CyObject, public virtual I {
 public:
  CyXMLMoodyPosition(Integer Line, Integer Linepos) noexcept : _Line(Line), _Linepos(Linepos) {}
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  Int64 CompareToObject(const Ref<IyObject>& O) override {
    Ref<I> Other = Query<I>(O);
    if (!Other) return CyObject::CompareToObject(O);
    if (_Line != Other->getLine()) return Int64(_Line) - Other->getLine();
    return Int64(_Linepos) - Other->getLinepos();
  }
  String getToStr() override { return FormatText(u"%d:%d", {_Line, _Linepos}); }

 private:
  Integer _Line, _Linepos;
};
using CyXMLMoodyLocation = CyXMLMoodyPosition<IyXMLMoodyLocation>;
using CyXMLMoodyLocationNoText = CyXMLMoodyPosition<IyXMLMoodyLocationNoText>;

class CyXMLMoodyPint final : public CyObject, public virtual IyXMLMoodyPint {
 public:
  CyXMLMoodyPint(Integer Line, Integer Linepos, Integer Round) noexcept
      : _Line(Line), _Linepos(Linepos), _Round(Round) {}
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  Integer getRound() override { return _Round; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override;

 private:
  Integer _Line, _Linepos, _Round;
};
