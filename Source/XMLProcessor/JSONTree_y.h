// The JSON tree: arrays, objects with their members, literals, numbers and
// strings, each with the location where it begins and just after where it
// ends. Numbers and strings keep their source text exactly as written
// (quotes and escapes included) as a slice of the JSON memory block, which
// the owner of the tree keeps alive while it reads node text.
//
// Releasing a tree takes it apart on a work list instead of recursing, so a
// deeply nested tree is freed without exhausting the call stack.
#pragma once

#include <vector>

#include "System/Object_y.h"
#include "XMLProcessor/JSONLocation_y.h"

enum TyJSONNodeType : uint8_t {
  jsonNTArray,
  jsonNTObject,
  jsonNTLiteralFalse,
  jsonNTLiteralNull,
  jsonNTLiteralTrue,
  jsonNTNumber,
  jsonNTString
};

class CyJSONTreeNode;

struct IyJSONValue : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C1E7A4B2-3D95-4F60-8A27-6B9D0E5F3C18}");
  // The node's class, for taking a released tree apart.
  virtual CyJSONTreeNode* getTreeNode_INTERNAL_USE_ONLY_() = 0;
  // Pointers to the node's own records, valid while the node lives.
  virtual PyJSONLocation getHeadLocation() = 0;
  virtual PyJSONLocation getTailLocation() = 0;
  virtual void setTailLocation(PyJSONLocation TailLocation) = 0;
  virtual TyJSONNodeType getNodeType() = 0;
};
Y_REGISTER_INTERFACE(IyJSONValue);

struct IyJSONObjectMember;

struct IyJSONArray : virtual IyJSONValue {
  static constexpr TGUID IID = MakeGUID("{2F8B6C0D-7E14-4A93-B5C1-9D3E7A2F6B05}");
  virtual void Append(Ref<IyJSONValue> Value) = 0;
  virtual Integer getCount() = 0;
  // 0-based, unchecked.
  virtual Ref<IyJSONValue> getMembers(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyJSONArray);

struct IyJSONObject : virtual IyJSONValue {
  static constexpr TGUID IID = MakeGUID("{8D4A1E6F-0B27-4C58-9E3D-5F7C2B9A4E61}");
  virtual void Append(Ref<IyJSONObjectMember> Member) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyJSONObjectMember> getMembers(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyJSONObject);

// The common shape of the five scalar interfaces: the value's text.
struct IyJSONTextValue : virtual IyJSONValue {
  static constexpr TGUID IID = MakeGUID("{4E9C2A7B-5D31-4F86-A0B4-7C1E8D3F5A92}");
  virtual const Char* getP() = 0;
  virtual Integer getCount() = 0;
};
Y_REGISTER_INTERFACE(IyJSONTextValue);

struct IyJSONLiteralFalse : virtual IyJSONTextValue {
  static constexpr TGUID IID = MakeGUID("{9A3F5C1E-2B74-4D08-8C6E-1F5A9B3D7E20}");
};
Y_REGISTER_INTERFACE(IyJSONLiteralFalse);
struct IyJSONLiteralNull : virtual IyJSONTextValue {
  static constexpr TGUID IID = MakeGUID("{B5D17E3A-6C92-4E41-9F07-3A8C5E1B2D64}");
};
Y_REGISTER_INTERFACE(IyJSONLiteralNull);
struct IyJSONLiteralTrue : virtual IyJSONTextValue {
  static constexpr TGUID IID = MakeGUID("{E2A84C6B-1F53-4B97-A3D0-8C6E2F4A9B15}");
};
Y_REGISTER_INTERFACE(IyJSONLiteralTrue);
struct IyJSONNumber : virtual IyJSONTextValue {
  static constexpr TGUID IID = MakeGUID("{3C7E9A2D-4B16-4F85-B2E9-6D1A5C8F3E07}");
};
Y_REGISTER_INTERFACE(IyJSONNumber);
struct IyJSONString : virtual IyJSONTextValue {
  static constexpr TGUID IID = MakeGUID("{7F1B3D5E-9A28-4C64-8E5B-2D9F6A1C4B38}");
};
Y_REGISTER_INTERFACE(IyJSONString);

struct IyJSONObjectMember : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D6E2B8F4-7A39-4E15-9C60-4B3F8D2A1E97}");
  virtual CyJSONTreeNode* getTreeNode_INTERNAL_USE_ONLY_() = 0;
  virtual Ref<IyJSONString> getName() = 0;
  virtual Ref<IyJSONValue> getValue() = 0;
  virtual void setValue(const Ref<IyJSONValue>& Value) = 0;
};
Y_REGISTER_INTERFACE(IyJSONObjectMember);

// The root class of the tree's nodes and members. A node that is going
// away hands the references it holds to its children over to a work list
// (TakeChildren), which releases them one by one: a child that nobody else
// holds first gives up its own children the same way, so no destructor ever
// releases a whole subtree.
class CyJSONTreeNode : public CyObject {
 public:
  using TyWork = std::vector<CyJSONTreeNode*>;  // each entry one counted reference
  virtual void TakeChildren(TyWork&) noexcept {}
  // Releases the references to Members and, through the work list, every
  // node that becomes free with them.
  template <class T>
  static void ReleaseChildren(std::vector<Ref<T>>& Members) noexcept {
    TyWork Work;
    Take(Work, Members);
    ReleaseWork(Work);
  }

 protected:
  template <class T>
  static void Take(TyWork& Work, std::vector<Ref<T>>& Members) noexcept {
    for (auto It = Members.rbegin(); It != Members.rend(); ++It) Take(Work, *It);
    Members.clear();
  }
  template <class T>
  static void Take(TyWork& Work, Ref<T>& Member) noexcept {
    if (!Member) return;
    Work.push_back(Member->getTreeNode_INTERNAL_USE_ONLY_());
    Member.Detach();
  }
  static void ReleaseWork(TyWork& Work) noexcept;
};

// The two locations every node holds by value.
class CyJSONValue : public CyJSONTreeNode, public virtual IyJSONValue {
 public:
  CyJSONTreeNode* getTreeNode_INTERNAL_USE_ONLY_() override { return this; }
  CyJSONValue(const TyJSONLocation& Head, const TyJSONLocation& Tail) : _HeadLocation(Head), _TailLocation(Tail) {}
  PyJSONLocation getHeadLocation() override { return &_HeadLocation; }
  PyJSONLocation getTailLocation() override { return &_TailLocation; }
  void setTailLocation(PyJSONLocation TailLocation) override { _TailLocation = *TailLocation; }

 protected:
  TyJSONLocation _HeadLocation, _TailLocation;
};

class CyJSONArray final : public CyJSONValue, public virtual IyJSONArray {
 public:
  // The tail starts as line -1 with null pointers: not yet closed.
  explicit CyJSONArray(PyJSONLocation HeadLocation) : CyJSONValue(*HeadLocation, TyJSONLocation{}) {}
  ~CyJSONArray() override { ReleaseChildren(_Members); }
  void TakeChildren(TyWork& Work) noexcept override { Take(Work, _Members); }
  TyJSONNodeType getNodeType() override { return jsonNTArray; }
  void Append(Ref<IyJSONValue> Value) override { _Members.push_back(std::move(Value)); }
  Integer getCount() override { return Integer(_Members.size()); }
  Ref<IyJSONValue> getMembers(Integer Index) override { return _Members[size_t(Index)]; }

 private:
  std::vector<Ref<IyJSONValue>> _Members;
};

class CyJSONObject final : public CyJSONValue, public virtual IyJSONObject {
 public:
  explicit CyJSONObject(PyJSONLocation HeadLocation) : CyJSONValue(*HeadLocation, TyJSONLocation{}) {}
  ~CyJSONObject() override { ReleaseChildren(_Members); }
  void TakeChildren(TyWork& Work) noexcept override { Take(Work, _Members); }
  TyJSONNodeType getNodeType() override { return jsonNTObject; }
  void Append(Ref<IyJSONObjectMember> Member) override { _Members.push_back(std::move(Member)); }
  Integer getCount() override { return Integer(_Members.size()); }
  Ref<IyJSONObjectMember> getMembers(Integer Index) override { return _Members[size_t(Index)]; }

 private:
  std::vector<Ref<IyJSONObjectMember>> _Members;
};

// A literal: its text is the shared constant of the scanner's unit.
template <class I, TyJSONNodeType NodeType>
class CyJSONLiteral : public CyJSONValue, public virtual I {
 public:
  CyJSONLiteral(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) : CyJSONValue(*HeadLocation, *TailLocation) {}
  TyJSONNodeType getNodeType() override { return NodeType; }
  const Char* getP() override { return Text().data(); }
  Integer getCount() override { return Integer(Text().size()); }

 private:
  static StringView Text();
};

// A number or string: the source slice from head to tail.
template <class I, TyJSONNodeType NodeType>
class CyJSONSourceValue : public CyJSONValue, public virtual I {
 public:
  CyJSONSourceValue(PyJSONLocation HeadLocation, PyJSONLocation TailLocation)
      : CyJSONValue(*HeadLocation, *TailLocation) {}
  TyJSONNodeType getNodeType() override { return NodeType; }
  const Char* getP() override { return _HeadLocation.P; }
  Integer getCount() override { return Integer(_TailLocation.P - _HeadLocation.P); }
};

class CyJSONLiteralFalse final : public CyJSONLiteral<IyJSONLiteralFalse, jsonNTLiteralFalse> {
 public:
  using CyJSONLiteral::CyJSONLiteral;
};
class CyJSONLiteralNull final : public CyJSONLiteral<IyJSONLiteralNull, jsonNTLiteralNull> {
 public:
  using CyJSONLiteral::CyJSONLiteral;
};
class CyJSONLiteralTrue final : public CyJSONLiteral<IyJSONLiteralTrue, jsonNTLiteralTrue> {
 public:
  using CyJSONLiteral::CyJSONLiteral;
};
class CyJSONNumber final : public CyJSONSourceValue<IyJSONNumber, jsonNTNumber> {
 public:
  using CyJSONSourceValue::CyJSONSourceValue;
};
class CyJSONString final : public CyJSONSourceValue<IyJSONString, jsonNTString> {
 public:
  using CyJSONSourceValue::CyJSONSourceValue;
};

// A string that is in no source text: its own text, no locations.
class CyJSONStringFixed final : public CyJSONValue, public virtual IyJSONString {
 public:
  explicit CyJSONStringFixed(StringView Z) : CyJSONValue(TyJSONLocation{}, TyJSONLocation{}), _Z(Z) {}
  TyJSONNodeType getNodeType() override { return jsonNTString; }
  // A fixed string has no place in a text to end at.
  void setTailLocation(PyJSONLocation TailLocation) override;
  const Char* getP() override { return _Z.data(); }
  Integer getCount() override { return Integer(_Z.size()); }

 private:
  String _Z;
};

class CyJSONObjectMember final : public CyJSONTreeNode, public virtual IyJSONObjectMember {
 public:
  CyJSONObjectMember(const Ref<IyJSONString>& Name, const Ref<IyJSONValue>& Value) : _Name(Name), _Value(Value) {}
  ~CyJSONObjectMember() override;
  CyJSONTreeNode* getTreeNode_INTERNAL_USE_ONLY_() override { return this; }
  void TakeChildren(TyWork& Work) noexcept override { Take(Work, _Value); }
  Ref<IyJSONString> getName() override { return _Name; }
  Ref<IyJSONValue> getValue() override { return _Value; }
  void setValue(const Ref<IyJSONValue>& Value) override { _Value = Value; }

 private:
  Ref<IyJSONString> _Name;
  Ref<IyJSONValue> _Value;
};
