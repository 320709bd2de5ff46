/*
 * Supplies the literals' shared texts and frees released trees in a loop, so that nesting costs
 * list entries instead of stack frames.
 */
#include "XMLProcessor/JSONTree_y.h"

#include "System/Exceptions_y.h"
#include "XMLProcessor/JSONTokens_y.h"

template <>
StringView CyJSONLiteral<IyJSONLiteralFalse, jsonNTLiteralFalse>::Text() {
  return JSONLiteralFalseText;
}
template <>
StringView CyJSONLiteral<IyJSONLiteralNull, jsonNTLiteralNull>::Text() {
  return JSONLiteralNullText;
}
template <>
StringView CyJSONLiteral<IyJSONLiteralTrue, jsonNTLiteralTrue>::Text() {
  return JSONLiteralTrueText;
}

void CyJSONStringFixed::setTailLocation(PyJSONLocation) { throw CyShouldNeverHappenException(); }

void CyJSONTreeNode::ReleaseWork(TyWork& Work) noexcept {
  while (!Work.empty()) {
    CyJSONTreeNode* Node = Work.back();
    Work.pop_back();
    // At count 1 the list holds the last reference: the children must move over before _Release
    // destroys the node.
    if (Node->RefCount() == 1) Node->TakeChildren(Work);
    Node->_Release();
  }
}

CyJSONObjectMember::~CyJSONObjectMember() {
  TyWork Work;
  // _Name needs no list, since a string has no children.
  Take(Work, _Value);
  ReleaseWork(Work);
}
