/*
 * Converts between a place in a JSON text (line and line position) and a route of "?" steps
 * through the parsed tree. The editor's text is parsed by TyEditorJSONTree::Of, which hands out
 * the same root until the markup document or its ID changes; the expert and CyEditorJSONRoutes
 * both go through it and then share the same two static conversions. From address to route is a
 * search, which answers the empty route when nothing begins there; from route to address is a
 * walk, which raises EJSONRouteMismatch at the first step that fits nothing.
 */
#include "Sync/EditorJSONExpert_y.h"

namespace {

// A text position as (line, line position), ordered.
struct TyJSONTextPos {
  Integer Line, Linepos;
  auto operator<=>(const TyJSONTextPos&) const = default;
};

TyJSONTextPos JSONHeadPos(const Ref<IyJSONValue>& Value) {
  const TyJSONLocation& L = *Value->getHeadLocation();
  return {L.Line, JSONLinepos(L)};
}

// The tail of a value, or false for a container that was never closed.
bool JSONTailPos(const Ref<IyJSONValue>& Value, TyJSONTextPos& Pos) {
  const TyJSONLocation& L = *Value->getTailLocation();
  if (L.Line < 1 || !L.P) return false;
  Pos = {L.Line, JSONLinepos(L)};
  return true;
}

Integer JSONChildCount(const Ref<IyJSONValue>& Value) {
  switch (Value->getNodeType()) {
    case jsonNTArray:
      return QueryOrRaise<IyJSONArray>(Value)->getCount();
    case jsonNTObject:
      return QueryOrRaise<IyJSONObject>(Value)->getCount();
    default:
      return 0;
  }
}

// Precondition: Value is an array or object and Index is below JSONChildCount(Value); a scalar
// would fail in QueryOrRaise. For an object the result is the member's value, so FindJSONRoute
// compares the heads of values, not of keys.
Ref<IyJSONValue> JSONChild(const Ref<IyJSONValue>& Value, Integer Index) {
  if (Value->getNodeType() == jsonNTArray) return QueryOrRaise<IyJSONArray>(Value)->getMembers(Index);
  return QueryOrRaise<IyJSONObject>(Value)->getMembers(Index)->getValue();
}

// The step to child Index of Value: "?" and the position from 1, or "?" and
// the key as written without its quotes.
String JSONRouteStep(const Ref<IyJSONValue>& Value, Integer Index) {
  String Step = u"?";
  if (Value->getNodeType() == jsonNTArray) {
    const std::string Digits = std::to_string(Index + 1);
    Step.append(Digits.begin(), Digits.end());
  } else {
    const Ref<IyJSONString> Name = QueryOrRaise<IyJSONObject>(Value)->getMembers(Index)->getName();
    // The count includes both quotes: the key "ab" has count 4, so two characters from the second
    // one on are taken and the step is ?ab. An empty key, count 2, gives a bare "?".
    const Integer Count = Name->getCount();
    if (Count >= 2) Step.append(Name->getP() + 1, size_t(Count - 2));
  }
  return Step;
}

// A decimal position counted from 1, or -1 when the text is none.
Integer JSONRoutePosition(const String& Part) {
  // At most nine digits keep N within 999999999, which fits a 32-bit integer, so the loop below
  // cannot overflow. "0" passes here as 0; the caller's range check turns it away.
  if (Part.empty() || Part.size() > 9) return -1;
  Integer N = 0;
  for (Char C : Part) {
    if (C < u'0' || C > u'9') return -1;
    N = N * 10 + Integer(C - u'0');
  }
  return N;
}

[[noreturn]] void RaiseJSONRouteMismatch(const String& Part) {
  throw EJSONRouteMismatch(u"The JSON route step \"%s\" leads to no value of the document.", {Part});
}

}  // namespace

bool CyEditorJSONExpert::FindJSONRoute(const Ref<IyJSONValue>& Value, Integer HeadLine, Integer HeadLinepos,
                                       String& Route) {
  // Depth first in document order, without recursion (deep documents). The
  // members of a container follow each other in the text and lie within
  // it, so a member that ends at or before the address is skipped whole
  // and the first member that begins after it ends the search of its
  // container; a container that was never closed is searched throughout.
  const TyJSONTextPos Address{HeadLine, HeadLinepos};
  struct TyFrame {
    Ref<IyJSONValue> Value;
    Integer Next;
    size_t RouteLength;
  };
  Route.clear();
  if (JSONHeadPos(Value) == Address) return true;
  std::vector<TyFrame> Stack{{Value, 0, 0}};
  while (!Stack.empty()) {
    // F refers into the vector, so it must not be used after a pop_back or push_back below.
    TyFrame& F = Stack.back();
    if (F.Next >= JSONChildCount(F.Value)) {
      Stack.pop_back();
      continue;
    }
    // Next moves on before the child is looked at, so when a pushed child is finished this frame
    // resumes with the following member.
    const Integer Index = F.Next++;
    const Ref<IyJSONValue> Child = JSONChild(F.Value, Index);
    const TyJSONTextPos Head = JSONHeadPos(Child);
    // Cuts Route back to this container's own path, dropping the step of a sibling searched
    // before: with RouteLength 2, "?1?3" becomes "?1" again.
    Route.resize(F.RouteLength);
    if (Head == Address) {
      Route += JSONRouteStep(F.Value, Index);
      return true;
    }
    if (Address < Head) {
      Stack.pop_back();
      continue;
    }
    TyJSONTextPos Tail;
    if (JSONTailPos(Child, Tail) && Tail <= Address) continue;
    if (JSONChildCount(Child) == 0) continue;
    Route += JSONRouteStep(F.Value, Index);
    Stack.push_back({Child, 0, Route.size()});
  }
  Route.clear();
  return false;
}

Ref<IyJSONAddress> CyEditorJSONExpert::FindJSONAddress(const std::vector<String>& Parts,
                                                       const Ref<IyJSONValue>& Value) {
  Ref<IyJSONValue> V = Value;
  for (const String& Part : Parts) {
    if (V->getNodeType() == jsonNTObject) {
      const Ref<IyJSONObject> Object = QueryOrRaise<IyJSONObject>(V);
      const String Key = u"\"" + Part + u"\"";
      Ref<IyJSONValue> Found;
      // Stops at the first match, so of two members with the same key the earlier one is taken.
      for (Integer I = 0, N = Object->getCount(); I < N && !Found; ++I) {
        const Ref<IyJSONObjectMember> Member = Object->getMembers(I);
        const Ref<IyJSONString> Name = Member->getName();
        if (StringView(Name->getP(), size_t(Name->getCount())) == Key) Found = Member->getValue();
      }
      if (!Found) RaiseJSONRouteMismatch(Part);
      V = Found;
    } else if (V->getNodeType() == jsonNTArray) {
      const Ref<IyJSONArray> Array = QueryOrRaise<IyJSONArray>(V);
      const Integer Position = JSONRoutePosition(Part);
      if (Position < 1 || Position > Array->getCount()) RaiseJSONRouteMismatch(Part);
      V = Array->getMembers(Position - 1);
    } else {
      RaiseJSONRouteMismatch(Part);
    }
  }
  const TyJSONLocation& Head = *V->getHeadLocation();
  const TyJSONLocation& Tail = *V->getTailLocation();
  return New<CyJSONAddress>(Head.Line, JSONLinepos(Head), Tail.Line, JSONLinepos(Tail));
}

Ref<IyJSONArray> TyEditorJSONTree::Of(TxEditor& Editor) {
  const Ref<IxMarkupDocument> Document = Editor.getMarkupDocument();
  const Int64 SyncID = Document->getUniqueCurrentID();
  if (!_Root || Document != _Document || SyncID != _SyncID) {
    // _Document and _SyncID are set only after the parse succeeded. If OpenJSONTree raises, _Root
    // stays null, so the next call parses again instead of handing out a tree of an older text.
    _Root = nullptr;
    _Memory = nullptr;
    _Root = New<CyJOMProcessor>()->OpenJSONTree(Editor.getFullText(), _Memory);
    _Document = Document;
    _SyncID = SyncID;
    ++_ParseCount;
  }
  return _Root;
}

Ref<IyJSONRoute> CyEditorJSONExpert::RouteOfAddress(const Ref<IyJSONArray>& Root,
                                                    const Ref<IyJSONAddress>& JSONAddress) {
  String Route;
  if (Root->getCount() > 0)
    FindJSONRoute(Root->getMembers(0), JSONAddress->getHeadLine(), JSONAddress->getHeadLinepos(), Route);
  return New<CyJSONRoute>(Route);
}

Ref<IyJSONAddress> CyEditorJSONExpert::AddressOfRoute(const Ref<IyJSONArray>& Root, const Ref<IyJSONRoute>& JSONRoute) {
  // "1" names the top value in the root; every step ends with "?".
  const String Text = u"1" + JSONRoute->getJSONRoute() + u"?";
  // The route ?2?a becomes 1?2?a?, which splits into "1", "2" and "a"; the top value's empty route
  // becomes 1? and leaves "1" alone, so the walk ends at member 0 of the root.
  std::vector<String> Parts;
  size_t Start = 0;
  for (size_t At = Text.find(u'?'); At != String::npos; At = Text.find(u'?', Start)) {
    Parts.push_back(Text.substr(Start, At - Start));
    Start = At + 1;
  }
  return FindJSONAddress(Parts, Root);
}

bool CyEditorJSONExpert::JSONAddressToJSONRoute(const Ref<IyJSONAddress>& JSONAddress, Ref<IyJSONRoute>& JSONRoute) {
  JSONRoute = RouteOfAddress(_Tree.Of(*_Editor), JSONAddress);
  return true;
}

bool CyEditorJSONExpert::JSONRouteToJSONAddress(const Ref<IyJSONRoute>& JSONRoute, Ref<IyJSONAddress>& JSONAddress) {
  JSONAddress = AddressOfRoute(_Tree.Of(*_Editor), JSONRoute);
  return true;
}

Ref<IyJSONAddress> CyEditorJSONRoutes::JSONRouteToJSONAddress(TxEditor& Editor, const Ref<IyJSONRoute>& JSONRoute) {
  return CyEditorJSONExpert::AddressOfRoute(_Tree.Of(Editor), JSONRoute);
}

Ref<IyJSONRoute> CyEditorJSONRoutes::JSONAddressToJSONRoute(TxEditor& Editor, const Ref<IyJSONAddress>& JSONAddress) {
  return CyEditorJSONExpert::RouteOfAddress(_Tree.Of(Editor), JSONAddress);
}
