// The tree builder: a parser listener that builds the JSON tree into a root
// array that the caller made (head line 1, null pointers; its tail is never
// set). After a successful parse the document is the root's member 0.
//
// A container is appended to its parent when it starts and filled after; a
// member is appended to its object only when its value starts, so after a
// failed parse a name whose value never came is missing and unclosed
// containers keep the tail line -1.
//
// The builder puts arrays, objects, members and scalars with their head and
// tail locations into a root array. Number and string nodes are slices of the
// memory block, so the tree's owner keeps the block alive.
//
// Arrays and objects nest at most JSONTreeMaxDepth levels, as the XML
// engine's elements do: a deeper container ends the parse with
// JSONTreeTooDeepMessage at its bracket, before its node is made, so the
// tree of any input stays within that depth.
#pragma once

#include <vector>

#include "XMLProcessor/JSONParserListener_y.h"
#include "XMLProcessor/JSONTree_y.h"

constexpr size_t JSONTreeMaxDepth = 256;
inline constexpr StringView JSONTreeTooDeepMessage =
    u"The arrays and objects are nested more than 256 levels deep; this is the deepest nesting that can be read.";

struct IyJSONArrayOrJSONObjectBuilder : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F3A6D9C2-8B41-4E07-A5F3-0C7E4B1D9A86}");
  virtual void AddName(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) = 0;
  virtual void AddValue(Ref<IyJSONValue> Value) = 0;
  virtual void AddTailLocation(PyJSONLocation TailLocation) = 0;
};
Y_REGISTER_INTERFACE(IyJSONArrayOrJSONObjectBuilder);

class CyJSONArrayBuilder final : public CyObject, public virtual IyJSONArrayOrJSONObjectBuilder {
 public:
  explicit CyJSONArrayBuilder(const Ref<IyJSONArray>& JSONArray) : _JSONArray(JSONArray) {}
  // Arrays have no member names.
  void AddName(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;
  void AddValue(Ref<IyJSONValue> Value) override { _JSONArray->Append(std::move(Value)); }
  void AddTailLocation(PyJSONLocation TailLocation) override { _JSONArray->setTailLocation(TailLocation); }

 private:
  Ref<IyJSONArray> _JSONArray;
};

class CyJSONObjectBuilder final : public CyObject, public virtual IyJSONArrayOrJSONObjectBuilder {
 public:
  explicit CyJSONObjectBuilder(const Ref<IyJSONObject>& JSONObject) : _JSONObject(JSONObject) {}
  void AddName(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;
  void AddValue(Ref<IyJSONValue> Value) override;
  void AddTailLocation(PyJSONLocation TailLocation) override { _JSONObject->setTailLocation(TailLocation); }

 private:
  Ref<IyJSONObject> _JSONObject;
  Ref<IyJSONObjectMember> _JSONObjectMember;
};

class CyJSONTreeBuilder final : public CyObject, public virtual IyJSONParserListener {
 public:
  explicit CyJSONTreeBuilder(const Ref<IyJSONArray>& JSONArray);
  void BOF() override {}
  void EOF_() override {}
  void StartArray(PyJSONLocation HeadLocation) override;
  void EndArray(PyJSONLocation TailLocation) override { End(TailLocation); }
  void StartObject(PyJSONLocation HeadLocation) override;
  void EndObject(PyJSONLocation TailLocation) override { End(TailLocation); }
  void StartObjectMember(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override {
    _JSONCurrentBuilder->AddName(HeadLocation, TailLocation);
  }
  void EndObjectMember() override {}
  void WriteLiteralFalse(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;
  void WriteLiteralNull(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;
  void WriteLiteralTrue(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;
  void WriteNumber(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;
  void WriteString(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) override;

 private:
  // Raises JSONTreeTooDeepMessage when a container at HeadLocation would
  // pass JSONTreeMaxDepth.
  void CheckDepth(PyJSONLocation HeadLocation) const;
  void Push(const Ref<IyJSONArrayOrJSONObjectBuilder>& Builder);
  void End(PyJSONLocation TailLocation);
  std::vector<Ref<IyJSONArrayOrJSONObjectBuilder>> _JSONBuilderStack;
  IyJSONArrayOrJSONObjectBuilder* _JSONCurrentBuilder = nullptr;  // the last entry of the stack
};
