// Identities of the window manager: window groups and managed windows are
// known by GUIDs, an ordered list of window ids has a text form (each GUID
// text followed by the separator, the last one included), and a group
// record carries the class name of its windows, its parent group and the
// size rules its new windows start with. Two ids of one kind are the same
// when their GUIDs are; a group id and a window id never are. The null id
// (all zeros) stands for none.
//
// The docking rule between groups: a window docks directly into a window
// of its parent group, or into a window of its grandparent group inside a
// new window of its parent group (the extra group). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "System/GUID_y.h"
#include "Workbench/DockGeometry_y.h"

struct IyWindowManagerGroupID : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E7A6A962-5DED-43D1-AB49-01D5D5E207F1}");
  virtual Ref<IyGUID> getGUID() = 0;
};
Y_REGISTER_INTERFACE(IyWindowManagerGroupID);

struct IyWindowManagerWindowID : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7B307E3D-F560-43B5-A724-CAE3B12849CA}");
  virtual Ref<IyGUID> getGUID() = 0;
};
Y_REGISTER_INTERFACE(IyWindowManagerWindowID);

// The id classes: one GUID, compared by value with ids of the same kind.
template <class I>
class CyWindowManagerID final : public CyObject, public virtual I {
 public:
  explicit CyWindowManagerID(Ref<IyGUID> GUID) : _GUID(std::move(GUID)) {}
  Ref<IyGUID> getGUID() override { return _GUID; }
  Int64 CompareToObject(const Ref<IyObject>& O) override {
    if (I* Other = dynamic_cast<I*>(O.get())) return _GUID->CompareToObject(Other->getGUID());
    return CyObject::CompareToObject(O);
  }
  String getToStr() override { return _GUID->getToStr(); }

 private:
  const Ref<IyGUID> _GUID;
};
using CyWindowManagerGroupID = CyWindowManagerID<IyWindowManagerGroupID>;
using CyWindowManagerWindowID = CyWindowManagerID<IyWindowManagerWindowID>;

Ref<IyWindowManagerGroupID> MakeGroupID(StringView GUIDText);
Ref<IyWindowManagerWindowID> MakeWindowID(StringView GUIDText);
Ref<IyWindowManagerGroupID> NullGroupID();
Ref<IyWindowManagerWindowID> NullWindowID();
// True for nil and for the null id.
bool IsNullID(const Ref<IyWindowManagerGroupID>& ID);
bool IsNullID(const Ref<IyWindowManagerWindowID>& ID);
// Id equality (nil equals only nil).
bool SameID(const Ref<IyObject>& A, const Ref<IyObject>& B);

struct IyWindowManagerWindowIDs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2BB3D278-4142-4EBF-A6E9-6A295C7623D0}");
  virtual void InsertAtEnd(Ref<IyWindowManagerWindowID> WindowID) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyWindowManagerWindowID> getWindowIDs(Integer Index) = 0;
  virtual Ref<IyWindowManagerWindowID> getFirstWindowID() = 0;
  virtual Ref<IyWindowManagerWindowID> getLastWindowID() = 0;
  virtual String getText(StringView Separator) = 0;
  // Empties the list and reads the pieces ended by Separator (text after
  // the last is ignored); a piece that is no GUID text raises EConvertError
  // with the ids before it kept.
  virtual void setText(StringView Separator, StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IyWindowManagerWindowIDs);

class CyWindowManagerWindowIDs final : public CyObject, public virtual IyWindowManagerWindowIDs {
 public:
  void InsertAtEnd(Ref<IyWindowManagerWindowID> WindowID) override { _IDs.push_back(std::move(WindowID)); }
  Integer getCount() override { return static_cast<Integer>(_IDs.size()); }
  Ref<IyWindowManagerWindowID> getWindowIDs(Integer Index) override { return _IDs[static_cast<size_t>(Index)]; }
  Ref<IyWindowManagerWindowID> getFirstWindowID() override { return _IDs.empty() ? nullptr : _IDs.front(); }
  Ref<IyWindowManagerWindowID> getLastWindowID() override { return _IDs.empty() ? nullptr : _IDs.back(); }
  String getText(StringView Separator) override;
  void setText(StringView Separator, StringView Text) override;
  // The GUID texts joined by "," (diagnostics).
  String getToStr() override;

 private:
  std::vector<Ref<IyWindowManagerWindowID>> _IDs;
};

class CyWindowManagerGroups;

struct IyWindowManagerGroup : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CEDD651E-25B8-4B3A-9020-E0BFB34923B1}");
  // Whether a window of ChildGroup (which has a parent group) may dock into
  // a window of this group; ExtraGroup: nil for directly, else the group of
  // the box to wrap it in; left alone when the answer is false.
  virtual bool CanDock(const Ref<IyWindowManagerGroup>& ChildGroup, Ref<IyWindowManagerGroup>& ExtraGroup) = 0;
  virtual Ref<IyWindowManagerGroupID> getGroupID() = 0;
  virtual String getName() = 0;
  virtual Ref<IyWindowManagerGroup> getParentGroup() = 0;
  virtual Ref<IyDockHostGeometry2D> getGeometry2D() = 0;
};
Y_REGISTER_INTERFACE(IyWindowManagerGroup);

class CyWindowManagerGroup final : public CyObject, public virtual IyWindowManagerGroup {
 public:
  // Registry: where the parent group is looked up.
  CyWindowManagerGroup(Ref<IyWindowManagerGroupID> GroupID, StringView Name, Ref<IyWindowManagerGroupID> ParentGroupID,
                       Ref<IyDockHostGeometry2D> Geometry2D, CyWindowManagerGroups* Registry)
      : _GroupID(std::move(GroupID)),
        _Name(Name),
        _ParentGroupID(std::move(ParentGroupID)),
        _Geometry2D(std::move(Geometry2D)),
        _Registry(Registry) {}
  bool CanDock(const Ref<IyWindowManagerGroup>& ChildGroup, Ref<IyWindowManagerGroup>& ExtraGroup) override;
  Ref<IyWindowManagerGroupID> getGroupID() override { return _GroupID; }
  String getName() override { return _Name; }
  Ref<IyWindowManagerGroup> getParentGroup() override;
  Ref<IyDockHostGeometry2D> getGeometry2D() override { return _Geometry2D; }
  Ref<IyWindowManagerGroupID> ParentGroupID() const { return _ParentGroupID; }

 private:
  const Ref<IyWindowManagerGroupID> _GroupID;
  const String _Name;
  const Ref<IyWindowManagerGroupID> _ParentGroupID;
  const Ref<IyDockHostGeometry2D> _Geometry2D;
  CyWindowManagerGroups* _Registry;
};

// The registered groups in registration order; the first is the main group.
class CyWindowManagerGroups final : public CyObject {
 public:
  void RegisterGroup(const Ref<IyWindowManagerGroupID>& GroupID, StringView ClassName,
                     const Ref<IyWindowManagerGroupID>& ParentGroupID, const Ref<IyDockHostGeometry>& GeometryX,
                     const Ref<IyDockHostGeometry>& GeometryY);
  // The group of the first row with the id; an unregistered id raises
  // "Assertion failure".
  Ref<IyWindowManagerGroup> getGroups(const Ref<IyWindowManagerGroupID>& GroupID);
  // Nil when no group is registered.
  Ref<IyWindowManagerGroup> getMainGroup() { return _Groups.empty() ? nullptr : _Groups.front(); }
  Integer getCount() const { return static_cast<Integer>(_Groups.size()); }
  // What RegisterGroup does with the class besides keeping its name (the
  // class registry); empty for none.
  std::function<void(StringView ClassName)> OnRegisterClass;

 private:
  std::vector<Ref<IyWindowManagerGroup>> _Groups;
};
