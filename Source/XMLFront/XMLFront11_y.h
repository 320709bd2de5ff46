// The head and tail of the node at a position, as small position values
// that can be stored, compared and turned back into a caret position.
//
// CyXMLFrontPosition11 is an immutable (line, linepos) pair, both from 1;
// it orders line first, then linepos, and prints as "line:linepos".
// CyXMLFront11 answers over the line records it was given: every call makes
// its own scanner and CyXMLFront, so calls are independent. The node at a
// position may be a text run or a reference; GetHeadOfNodeNoText skips
// those (for views that show no text) and answers the enclosing element,
// comment or instruction, the parent of a CDATA section, or nil.
#pragma once

#include "XMLFront/XMLFront_y.h"

struct IyXMLFrontPosition11 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A95A0FAC-4924-447A-B006-012BA560E0F3}");
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFrontPosition11);

class CyXMLFrontPosition11 final : public CyObject, public virtual IyXMLFrontPosition11 {
 public:
  CyXMLFrontPosition11(Integer Line, Integer Linepos) : _Line(Line), _Linepos(Linepos) {}
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  // Another position: line difference, then linepos difference. Any other
  // object: the identity order of every object.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  // "12:1"
  String getToStr() override;

 private:
  const Integer _Line;
  const Integer _Linepos;
};

struct IyXMLFront11 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{90F21442-7F21-4C3F-A859-4EA5A543597D}");
  // The head (tail) of the node at the position, text runs and references
  // included, and of its parent; nil when there is none.
  virtual Ref<IyXMLFrontPosition11> GetHeadOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
  virtual Ref<IyXMLFrontPosition11> GetHeadOfNodeNoText(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
  virtual Ref<IyXMLFrontPosition11> GetHeadOfParentElement(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
  virtual Ref<IyXMLFrontPosition11> GetTailOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
  virtual Ref<IyXMLFrontPosition11> GetTailOfParentElement(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
  // Whether a node starts (ends) exactly at the position.
  virtual bool IsHeadOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
  virtual bool IsTailOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFront11);

class CyXMLFront11 final : public CyObject, public virtual IyXMLFront11 {
 public:
  explicit CyXMLFront11(const Ref<IxTextItems>& TextItems) : _TextItems(TextItems) {}
  Ref<IyXMLFrontPosition11> GetHeadOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;
  // The XML declaration and the xml-model and xml-stylesheet instructions
  // answer their own head, like any other instruction: the caret at the
  // very start of a document that begins with a declaration is there.
  Ref<IyXMLFrontPosition11> GetHeadOfNodeNoText(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;
  Ref<IyXMLFrontPosition11> GetHeadOfParentElement(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;
  Ref<IyXMLFrontPosition11> GetTailOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;
  Ref<IyXMLFrontPosition11> GetTailOfParentElement(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;
  bool IsHeadOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;
  bool IsTailOfNode(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11) override;

 private:
  // Which operation of the front answers.
  enum class TyAsk { Head, Tail, ParentHead, ParentTail };
  Ref<IyXMLFrontPosition11> Ask(TyAsk What, bool AcceptTextRefCharRefEntity, const Ref<IyXMLFrontPosition11>& At,
                                Integer* NodeType = nullptr);

  Ref<IxTextItems> _TextItems;
};
