#include "XMLProcessor/JSONTree_y.h"

#include "System/Exceptions_y.h"
#include "XMLProcessor/JSONTokens_y.h"

template <>
StringView CyJSONLiteral<IyJSONLiteralFalse, jsonNTLiteralFalse>::Text() { return JSONLiteralFalseText; }
template <>
StringView CyJSONLiteral<IyJSONLiteralNull, jsonNTLiteralNull>::Text() { return JSONLiteralNullText; }
template <>
StringView CyJSONLiteral<IyJSONLiteralTrue, jsonNTLiteralTrue>::Text() { return JSONLiteralTrueText; }

void CyJSONStringFixed::setTailLocation(PyJSONLocation) { throw CyShouldNeverHappenException(); }

// Takes the children of a node that is going away onto a work list and
// releases them one by one; a child held by nobody else gives up its own
// children to the list first, so no destructor ever releases a subtree.
class TyJSONTreeTeardown {
 public:
  template <class T>
  static void Release(std::vector<Ref<T>>& Members) {
    std::vector<Ref<IyObject>> Work;
    Take(Work, Members);
    while (!Work.empty()) {
      Ref<IyObject> Node = std::move(Work.back());
      Work.pop_back();
      auto* Root = dynamic_cast<TxObject*>(Node.get());
      if (!Root || Root->RefCount() != 1) continue;
      if (auto* A = dynamic_cast<CyJSONArray*>(Node.get())) {
        Take(Work, A->_Members);
      } else if (auto* O = dynamic_cast<CyJSONObject*>(Node.get())) {
        Take(Work, O->_Members);
      } else if (auto* M = dynamic_cast<CyJSONObjectMember*>(Node.get())) {
        if (M->_Value) Work.push_back(Ref<IyObject>(std::move(M->_Value)));
      }
    }
  }

 private:
  template <class T>
  static void Take(std::vector<Ref<IyObject>>& Work, std::vector<Ref<T>>& Members) {
    for (auto It = Members.rbegin(); It != Members.rend(); ++It)
      if (*It) Work.push_back(Ref<IyObject>(std::move(*It)));
    Members.clear();
  }
};

CyJSONArray::~CyJSONArray() { TyJSONTreeTeardown::Release(_Members); }
CyJSONObject::~CyJSONObject() { TyJSONTreeTeardown::Release(_Members); }
CyJSONObjectMember::~CyJSONObjectMember() {
  if (_Value && dynamic_cast<CyJSONValue*>(_Value.get())) {
    std::vector<Ref<IyJSONValue>> One;
    One.push_back(std::move(_Value));
    TyJSONTreeTeardown::Release(One);
  }
}
