/*
 * Builds a JSON tree from parser events. A stack holds one builder per open container above the
 * root's, and each new value goes to the top builder. Opening a container attaches its node to the
 * parent and pushes a builder for it; End pops that builder, so events must arrive properly
 * nested.
 */
#include "XMLProcessor/JSONTreeBuilder_y.h"

#include "System/Exceptions_y.h"
#include "XMLProcessor/JSONException_y.h"

// Array elements have no names, so this call means the events came in an impossible order.
void CyJSONArrayBuilder::AddName(PyJSONLocation, PyJSONLocation) { throw CyShouldNeverHappenException(); }

void CyJSONObjectBuilder::AddName(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) {
  // The member waits here without a value until AddValue completes it.
  _JSONObjectMember = New<CyJSONObjectMember>(New<CyJSONString>(HeadLocation, TailLocation), nullptr);
}

void CyJSONObjectBuilder::AddValue(Ref<IyJSONValue> Value) {
  // Needs a pending member from AddName; the finished member is then handed to the object, so
  // every value needs a name of its own first.
  _JSONObjectMember->setValue(Value);
  _JSONObject->Append(std::move(_JSONObjectMember));
}

CyJSONTreeBuilder::CyJSONTreeBuilder(const Ref<IyJSONArray>& JSONArray) { Push(New<CyJSONArrayBuilder>(JSONArray)); }

void CyJSONTreeBuilder::Push(const Ref<IyJSONArrayOrJSONObjectBuilder>& Builder) {
  _JSONBuilderStack.push_back(Builder);
  // The raw pointer mirrors the top of the stack, which owns the builder, so both must change
  // together.
  _JSONCurrentBuilder = Builder.get();
}

void CyJSONTreeBuilder::End(PyJSONLocation TailLocation) {
  // The tail goes in before the pop, which may release the builder.
  _JSONCurrentBuilder->AddTailLocation(TailLocation);
  _JSONBuilderStack.pop_back();
  _JSONCurrentBuilder = _JSONBuilderStack.empty() ? nullptr : _JSONBuilderStack.back().get();
}

void CyJSONTreeBuilder::CheckDepth(PyJSONLocation HeadLocation) const {
  // The stack holds the root's builder and one per open container.
  if (_JSONBuilderStack.size() > JSONTreeMaxDepth)
    throw JSONException(HeadLocation->Line, JSONLinepos(*HeadLocation), String(JSONTreeTooDeepMessage));
}

void CyJSONTreeBuilder::StartArray(PyJSONLocation HeadLocation) {
  CheckDepth(HeadLocation);
  Ref<IyJSONArray> A = New<CyJSONArray>(HeadLocation);
  // The parent must get the node before Push, since afterwards the current builder is the new
  // array's own.
  _JSONCurrentBuilder->AddValue(A);
  Push(New<CyJSONArrayBuilder>(A));
}

void CyJSONTreeBuilder::StartObject(PyJSONLocation HeadLocation) {
  CheckDepth(HeadLocation);
  Ref<IyJSONObject> O = New<CyJSONObject>(HeadLocation);
  _JSONCurrentBuilder->AddValue(O);
  Push(New<CyJSONObjectBuilder>(O));
}

// Scalars are complete in one event, so they are added without touching the stack.
void CyJSONTreeBuilder::WriteLiteralFalse(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) {
  _JSONCurrentBuilder->AddValue(New<CyJSONLiteralFalse>(HeadLocation, TailLocation));
}
void CyJSONTreeBuilder::WriteLiteralNull(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) {
  _JSONCurrentBuilder->AddValue(New<CyJSONLiteralNull>(HeadLocation, TailLocation));
}
void CyJSONTreeBuilder::WriteLiteralTrue(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) {
  _JSONCurrentBuilder->AddValue(New<CyJSONLiteralTrue>(HeadLocation, TailLocation));
}
void CyJSONTreeBuilder::WriteNumber(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) {
  _JSONCurrentBuilder->AddValue(New<CyJSONNumber>(HeadLocation, TailLocation));
}
// The parser sends only string values here; member names come through StartObjectMember.
void CyJSONTreeBuilder::WriteString(PyJSONLocation HeadLocation, PyJSONLocation TailLocation) {
  _JSONCurrentBuilder->AddValue(New<CyJSONString>(HeadLocation, TailLocation));
}
