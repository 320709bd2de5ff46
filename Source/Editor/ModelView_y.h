// Binding controls to settings nodes: models (components without a window)
// designate a node, views (wrapped controls) show and edit the node a
// relative XPath selects below their model, and binding objects (IyMV)
// refresh everything that depends on a change.
//
// Model kinds: D, a node of a settings file (FileName and XPath, through the
// settings service); M, a node below another model; T, like M with a
// private deep copy while locked (StartLock / EndLock, for dialogs that may
// be cancelled); V, below the current item of a list-like view; A, the root
// of a small document rebuilt by a handler at every refresh.
//
// Each model and view owns one binding; a binding keeps its targets (the
// bindings that depend on it) and points back to its owner without holding
// it. Update(Reset) synchronises the owner and then every target, down the
// tree; UpdateRoot climbs to the root first; DataChangeEvent refreshes the
// whole tree, CurrentChangeEvent only what hangs below a list's current
// item. Changing a partner, an XPath, a file name, Active or the A model's
// handler refreshes from that binding down.
//
// Lifetime: the form owns its models and views. A model or view that goes
// first takes its binding out of its source's targets and clears its
// binding's owner, and the views and V models that pointed to it drop it as
// their partner. Main thread only.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "Collections/StringObject_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "XML/MSXML6_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

struct IyMV : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6E3A1F58-92C4-4D07-B1A6-5C8E0D2F7B39}");
  virtual void Insert(const Ref<IyMV>& MV) = 0;
  virtual void Remove(const Ref<IyMV>& MV) = 0;
  // Keeps a deep copy of the current data node; raises without one.
  virtual void StartBlock() = 0;
  // Restore: the data node's children are replaced by the kept copy's and
  // the tree is refreshed; its own attributes stay. Raises without a block.
  virtual void EndBlock(bool Restore) = 0;
  virtual void UpdateRoot(bool Reset) = 0;
  virtual void Update(bool Reset) = 0;
  virtual void UpdateTargets(bool Reset) = 0;
  virtual void Synchronize(bool Reset) = 0;
  virtual void DataChangeEvent() = 0;
  virtual void CurrentChangeEvent() = 0;
  virtual Ref<IyMV> getSource() = 0;
  virtual Ref<IXMLDOMNode> getXMLData() = 0;
  // The schema declaration of the data node (SettingsDeclaration), or nil.
  virtual Ref<IyElement> getXMLDeclaration() = 0;
  virtual Integer getTargetCount() = 0;
  virtual Ref<IyMV> getTargets(Integer Index) = 0;
  // The data node as a value, a list or the object XPath selects below it;
  // the empty containers of Collections without a node.
  virtual Ref<IyStringAtom> getAsAtom() = 0;
  virtual Ref<IyStringList> getAsList() = 0;
  virtual Ref<IyStringObject> getAsObject(StringView XPath) = 0;
};
Y_REGISTER_INTERFACE(IyMV);

// What a binding asks of its owner.
class IMVOwner {
 public:
  virtual ~IMVOwner() = default;
  virtual void Synchronize(bool Reset) = 0;
  virtual Ref<IXMLDOMNode> getXMLData() = 0;
  virtual Ref<IyMV> getSourceMV() = 0;
};

class CyMV final : public CyObject, public virtual IyMV {
 public:
  explicit CyMV(IMVOwner* Owner) : _Owner(Owner) {}
  // The owner goes: the binding stops asking it.
  void DetachOwner() noexcept { _Owner = nullptr; }

  void Insert(const Ref<IyMV>& MV) override;
  void Remove(const Ref<IyMV>& MV) override;
  void StartBlock() override;
  void EndBlock(bool Restore) override;
  void UpdateRoot(bool Reset) override;
  void Update(bool Reset) override;
  void UpdateTargets(bool Reset) override;
  void Synchronize(bool Reset) override;
  void DataChangeEvent() override { UpdateRoot(false); }
  void CurrentChangeEvent() override { UpdateTargets(true); }
  Ref<IyMV> getSource() override;
  Ref<IXMLDOMNode> getXMLData() override;
  Ref<IyElement> getXMLDeclaration() override;
  Integer getTargetCount() override { return static_cast<Integer>(_Targets.size()); }
  Ref<IyMV> getTargets(Integer Index) override { return _Targets.at(static_cast<size_t>(Index)); }
  Ref<IyStringAtom> getAsAtom() override;
  Ref<IyStringList> getAsList() override;
  Ref<IyStringObject> getAsObject(StringView XPath) override;

 private:
  IMVOwner* _Owner;
  std::vector<Ref<IyMV>> _Targets;
  Ref<IXMLDOMNode> _XMLDOMNodeREM;
};

// One class for every owner kind; the names say whose binding it is.
using CyModelAMV = CyMV;
using CyModelDMV = CyMV;
using CyModelMMV = CyMV;
using CyModelTMV = CyMV;
using CyModelVMV = CyMV;
using CyViewMV = CyMV;

class TyModel;
class TyView;

// Told when a partner it points to is destroyed.
class IPartnerWatcher {
 public:
  virtual ~IPartnerWatcher() = default;
  virtual void PartnerDestroyed(void* Partner) = 0;
};

// The models' and the view's common part: a binding and the watchers to
// tell when the object goes.
class TyMVHolder : public IMVOwner {
 public:
  TyMVHolder() : _MV(New<CyMV>(this)) {}
  ~TyMVHolder() override;
  TyMVHolder(const TyMVHolder&) = delete;
  TyMVHolder& operator=(const TyMVHolder&) = delete;

  Ref<IyMV> getAsMV() { return _MV; }
  void AddWatcher(IPartnerWatcher* W) { _Watchers.insert(W); }
  void RemoveWatcher(IPartnerWatcher* W) { _Watchers.erase(W); }
  Ref<IyMV> getSourceMV() override { return nullptr; }

 protected:
  // Unbinds from the old partner's binding and binds to the new one's.
  // Each owner calls it with nil from its own destructor, while its
  // partner is still known.
  void Rebind(TyMVHolder* Old, TyMVHolder* New, IPartnerWatcher* Self);
  Ref<CyMV> _MV;

 private:
  std::set<IPartnerWatcher*> _Watchers;
};

// The selection of XPath below Node; nil for a nil node, an XPath that
// selects nothing or one that fails.
Ref<IXMLDOMNode> SelectBelow(const Ref<IXMLDOMNode>& Node, StringView XPath);

class TyModel : public TyMVHolder {
 public:
  TyModel();
  ~TyModel() override;
  String getXPath() const { return _XPath; }
  // "." for the empty text; refreshes from this model down.
  void setXPath(StringView XPath);
  void Synchronize(bool) override {}
  // The name a view's Model property gives (a component reference), among
  // the models of one owner; the owner frees nothing (whoever made the
  // model frees it).
  String getName() const { return _Name; }
  void setName(StringView Name) { _Name = String(Name); }
  TWinControl* getOwner() const { return _Owner; }
  void setOwner(TWinControl* Owner) { _Owner = Owner; }

 protected:
  String _XPath = u".";

 private:
  String _Name;
  TWinControl* _Owner = nullptr;
};

// The live model named Name (exactly) whose owner is From or the nearest of
// From's owners that has one of that name; nil when none is.
TyModel* FindModel(TWinControl* From, StringView Name);

// The root of a document rebuilt at every refresh: "<root/>", filled by the
// handler, or given one element "fake" with the text "fake" without one.
class TyModelA final : public TyModel {
 public:
  using TyCreateXMLDataEvent = std::function<void(TyModelA* Sender, const Ref<IXMLDOMNode>& XMLData)>;
  void Synchronize(bool Reset) override;
  Ref<IXMLDOMNode> getXMLData() override;
  void setOnCreateXMLData(TyCreateXMLDataEvent Handler);

 private:
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
  TyCreateXMLDataEvent _OnCreateXMLData;
};

// A node of a settings file: the block of FileName (opened without reset)
// answers XPath; a missing node ends the process as the block does.
class TyModelD final : public TyModel {
 public:
  Ref<IXMLDOMNode> getXMLData() override;
  String getFileName() const { return _FileName; }
  void setFileName(StringView FileName);

 private:
  String _FileName;
};

// The models that hang below another model (M and T).
class TyModelBelow : public TyModel, public IPartnerWatcher {
 public:
  ~TyModelBelow() override;
  TyModel* getModel() const { return _Model; }
  void setModel(TyModel* Model);
  Ref<IyMV> getSourceMV() override;
  void PartnerDestroyed(void* Partner) override;

 protected:
  Ref<IXMLDOMNode> BelowModel();
  TyModel* _Model = nullptr;
};

class TyModelM : public TyModelBelow {
 public:
  Ref<IXMLDOMNode> getXMLData() override { return BelowModel(); }
  void BeginNoSynchronize() { ++_Synchronize; }
  // The last end synchronises the model (Reset true).
  void EndNoSynchronize();
  bool getSynchronizing() const { return _Synchronize == 0; }

 private:
  Integer _Synchronize = 0;
};

class TyModelT final : public TyModelBelow {
 public:
  Ref<IXMLDOMNode> getXMLData() override { return _XMLDataLocked ? _XMLDataLocked : BelowModel(); }
  Ref<IXMLDOMNode> getXMLDataNeverLocked() { return BelowModel(); }
  // Views below now edit a deep copy of the node.
  void StartLock();
  // OK: the copy takes the node's place (a failure is ignored); always: the
  // copy goes and the tree below refreshes.
  void EndLock(bool OK);

 private:
  Ref<IXMLDOMNode> _XMLDataLocked;
};

// Below the current item of a list-like view.
class TyModelV final : public TyModel, public IPartnerWatcher {
 public:
  ~TyModelV() override;
  Ref<IXMLDOMNode> getXMLData() override;
  TyView* getView() const { return _View; }
  void setView(TyView* View);
  Ref<IyMV> getSourceMV() override;
  void PartnerDestroyed(void* Partner) override;

 private:
  TyView* _View = nullptr;
};

// The base of every bound control. A subclass makes the inner control and
// implements Synchronize: enable the control exactly when Active, the data
// node and EnabledExtra are there, then show the node through getAsAtom,
// getAsList or getAsObject, changing the control only where it differs;
// on a user edit write through the same view; a list-like view calls
// CurrentChangeEvent of its binding when its current item changes.
class TyView : public TWinControlWrapper, public TyMVHolder, public IPartnerWatcher {
 public:
  explicit TyView(TWinControl* Owner) : TWinControlWrapper(Owner) {}
  ~TyView() override;

  void Synchronize(bool Reset) override = 0;
  Ref<IXMLDOMNode> getXMLData() override;
  Ref<IyMV> getSourceMV() override;
  void PartnerDestroyed(void* Partner) override;
  // The child node (of any kind) at the current index of the node XPath
  // selects below the model's data; nil when there is none.
  Ref<IXMLDOMNode> getXMLCurrent();
  // The part of the view its inner control leaves uncovered (filled with the
  // view's colour when the background is erased).
  virtual TRect getBackgroundRect();
  virtual Integer getCurrentIndex() = 0;
  virtual void setCurrentIndex(Integer Index) = 0;
  virtual String getCurrentText() = 0;
  virtual void setCurrentText(StringView Text) = 0;
  virtual String getSelectedText() = 0;
  virtual void setSelectedText(StringView Text) = 0;
  void DoubleClickEvent(TWinControl* Sender);

  bool getActive() const { return _Active; }
  void setActive(bool Active);
  bool getEnabledExtra() const { return _EnabledExtra; }
  void setEnabledExtra(bool EnabledExtra);
  TyModel* getModel() const { return _Model; }
  void setModel(TyModel* Model);
  String getXPath() const { return _XPath; }
  void setXPath(StringView XPath);
  std::function<void(TyView*)> OnDoubleClick;

  void WndProc(TMessage& Message) override;

 private:
  bool _Active = true;
  bool _EnabledExtra = true;
  TyModel* _Model = nullptr;
  String _XPath = u".";
};
