/*
 * Builds group and window IDs from GUID text, compares them, converts ID lists to text and back,
 * and decides which group may dock into which. A group stores only its parent's ID and looks the
 * parent up in the registry when asked, so a parent may be registered after its children.
 */
#include "Workbench/WindowIDs_y.h"

#include "System/Exceptions_y.h"

namespace {
Ref<IyGUID> GUIDOf(StringView Text) { return New<CyGUID>(Text); }
const char16_t NullText[] = u"{00000000-0000-0000-0000-000000000000}";
}  // namespace

Ref<IyWindowManagerGroupID> MakeGroupID(StringView T) { return New<CyWindowManagerGroupID>(GUIDOf(T)); }
Ref<IyWindowManagerWindowID> MakeWindowID(StringView T) { return New<CyWindowManagerWindowID>(GUIDOf(T)); }
Ref<IyWindowManagerGroupID> NullGroupID() { return MakeGroupID(NullText); }
Ref<IyWindowManagerWindowID> NullWindowID() { return MakeWindowID(NullText); }

bool IsNullID(const Ref<IyWindowManagerGroupID>& ID) { return !ID || ID->getGUID()->getGUID() == TGUID{}; }
bool IsNullID(const Ref<IyWindowManagerWindowID>& ID) { return !ID || ID->getGUID()->getGUID() == TGUID{}; }

// Two absent IDs are equal, one absent ID equals nothing. Unlike IsNullID, this does not treat an
// absent ID and a zero GUID as the same.
bool SameID(const Ref<IyObject>& A, const Ref<IyObject>& B) {
  if (!A || !B) return !A && !B;
  return A->IsSameAsObject(B);
}

String CyWindowManagerWindowIDs::getText(StringView Separator) {
  String S;
  // The separator follows the last ID too, because setText takes in only IDs that a separator
  // ends.
  for (auto& ID : _IDs) S += ID->getToStr() + String(Separator);
  return S;
}

void CyWindowManagerWindowIDs::setText(StringView Separator, StringView Text) {
  _IDs.clear();
  // An empty separator would match at the same place forever.
  if (Separator.empty()) return;
  size_t From = 0;
  for (size_t At = Text.find(Separator); At != StringView::npos; At = Text.find(Separator, From)) {
    _IDs.push_back(MakeWindowID(Text.substr(From, At - From)));
    From = At + Separator.size();
  }
}

String CyWindowManagerWindowIDs::getToStr() {
  String S;
  for (size_t I = 0; I < _IDs.size(); ++I) S += (I ? u"," : u"") + _IDs[I]->getToStr();
  return S;
}

Ref<IyWindowManagerGroup> CyWindowManagerGroup::getParentGroup() {
  if (IsNullID(_ParentGroupID)) return nullptr;
  return _Registry->getGroups(_ParentGroupID);
}

// Accepts a child or a grandchild. With C in B and B in A, A takes B directly, and takes C with
// ExtraGroup set to B, the box to put between them. The second case needs A to have a parent
// itself. On false, ExtraGroup is unchanged.
bool CyWindowManagerGroup::CanDock(const Ref<IyWindowManagerGroup>& ChildGroup, Ref<IyWindowManagerGroup>& ExtraGroup) {
  Ref<IyWindowManagerGroup> ChildParent = ChildGroup->getParentGroup();
  if (!ChildParent) return false;  // a group without a parent is never a child
  if (SameID(_GroupID, ChildParent->getGroupID())) {
    ExtraGroup = nullptr;
    return true;
  }
  if (!IsNullID(_ParentGroupID)) {
    Ref<IyWindowManagerGroup> GrandParent = ChildParent->getParentGroup();
    if (GrandParent && SameID(_GroupID, GrandParent->getGroupID())) {
      ExtraGroup = ChildParent;
      return true;
    }
  }
  return false;
}

void CyWindowManagerGroups::RegisterGroup(const Ref<IyWindowManagerGroupID>& GroupID, StringView ClassName,
                                          const Ref<IyWindowManagerGroupID>& ParentGroupID,
                                          const Ref<IyDockHostGeometry>& GeometryX,
                                          const Ref<IyDockHostGeometry>& GeometryY) {
  Ref<IyDockHostGeometry2D> G = New<CyDockHostGeometry2D>(GeometryX, GeometryY);
  _Groups.push_back(
      New<CyWindowManagerGroup>(GroupID, ClassName, ParentGroupID ? ParentGroupID : NullGroupID(), G, this));
  // Called after the group is stored, so a handler can already find it.
  if (OnRegisterClass) OnRegisterClass(ClassName);
}

// The first match wins if an ID was registered twice; an unknown ID raises an assertion instead of
// returning null.
Ref<IyWindowManagerGroup> CyWindowManagerGroups::getGroups(const Ref<IyWindowManagerGroupID>& GroupID) {
  for (auto& G : _Groups)
    if (SameID(G->getGroupID(), GroupID)) return G;
  constexpr Integer AssertGroupKnown = 201;
  RaiseAssertion(u"WindowManager_y", AssertGroupKnown);
}
