// The window registry: the managed windows of the process in registration
// order (the first row is the main window), their forms, made by their
// group's class through the class registry, and the operations on all of
// them (show, hide, close, write, no-paint and no-align brackets), plus the
// window layout file "Windows.xml" under VX:workspace/VX:windows.
//
// The forms are managed windows; the registry reaches them only through
// TyManagedForm, which the managed window implements. Forms are shared:
// the registry holds one reference per created row and frees a form by
// dropping it after closing it.
//
// The layout file is checked whole before any window is made (groups
// registered, required attributes present and parsable, every window id at
// most once, the main window first, each nested window allowed into its
// parent's group directly). A damaged file is refused with a clear reason;
// ReadLayout then reads the shipped default instead and the block sets the
// file aside as "Windows.xml.invalid" before its next save.
//
// Unknown ids passed to getWindows, CreateWindow or DestroyWindow raise
// "Assertion failure". Main thread only.
//
// A window that never floated opens over the main window below its bars, a step
// further for each other floating window. A damaged layout: ReadBlock reports
// the reason (OnDamagedLayout), calls the block's RejectCopy (current document
// = defaults, the copy kept as "Windows.xml.invalid" at the next save) and
// reads the default layout. Each preferred size is read from its own attribute
// (-1 when absent); the writer emits both only when both are set; hint drops
// the characters XML cannot carry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Settings/Settings_y.h"
#include "System/Exceptions_y.h"
#include "Workbench/WindowIDs_y.h"
#include "XML/XMLDOM_y.h"

// The docked-state record: the frame a window was last docked into and its
// neighbours there (nil parent: never docked).
struct TyDockedRecord {
  Ref<IyWindowManagerWindowID> ParentWindowID;
  Ref<IyWindowManagerWindowIDs> PreviousSiblingWindowIDs, NextSiblingWindowIDs;
};
// The floating-state record (empty Monitor: never floated; -1: unknown).
struct TyFloatingRecord {
  String Monitor, State;
  Integer WindowLeft = -1, WindowTop = -1, WindowWidth = -1, WindowHeight = -1;
};

// What the registry asks of a managed window's form.
class TyManagedForm {
 public:
  virtual ~TyManagedForm() = default;
  virtual void setGeometry2D(Ref<IyDockHostGeometry2D> Geometry2D) = 0;
  virtual Ref<IyDockHostGeometry2D> getGeometry2D() = 0;
  virtual void setGroupID(Ref<IyWindowManagerGroupID> GroupID) = 0;
  virtual void setWindowID(Ref<IyWindowManagerWindowID> WindowID) = 0;
  virtual String getCaption() = 0;
  virtual String getClassName() = 0;
  virtual bool getIsBox() = 0;
  virtual bool getIsFloating() = 0;
  virtual void setIsFloating(bool Floating) = 0;
  virtual bool getVisible() = 0;
  // The window's docked and floating records.
  virtual TyDockedRecord& Docked() = 0;
  virtual TyFloatingRecord& Floating() = 0;
  // The ids of the windows docked in this window's frame, in frame order.
  virtual std::vector<Ref<IyWindowManagerWindowID>> getChildWindowIDs() = 0;
  // The window's docking frame: whether it has one, its direction, its
  // dock host count, docking a form at a gap, laying itself out again.
  virtual bool getHasFrame() = 0;
  virtual TyDockHostDirection getFrameDirection() = 0;
  virtual Integer getFrameDockHostCount() = 0;
  virtual void DockWindow(const std::shared_ptr<TyManagedForm>& Form, Integer Index) = 0;
  virtual void RealignFrame() = 0;
  // Back to the last docked or floating place (a visible form: nothing).
  virtual void ShowDockOrFloat() = 0;
  // A new form's first show, floating at its own position.
  virtual void ShowFloating() = 0;
  virtual void Hide() = 0;
  virtual void SetFocus() = 0;
  virtual void CloseWindow() = 0;
  virtual void CloseWindowWriteSettingsEvent() = 0;
  // Closes the form for good (before the registry drops it).
  virtual void Close() = 0;
  virtual void BeginNoRedraw() = 0;
  virtual void EndNoRedraw() = 0;
  virtual void DisableAlign() = 0;
  virtual void EnableAlign() = 0;
  virtual void InvalidateAll() = 0;
  // Whether the keyboard focus is in this window and not inside a managed
  // window docked in it.
  virtual bool getHoldsFocus() = 0;
  // Alpha blending (0 invisible .. 255 opaque) and the stay-on-top style.
  virtual bool getAlphaBlend() = 0;
  virtual uint8_t getAlphaBlendValue() = 0;
  virtual void setAlphaBlend(bool On, uint8_t Value) = 0;
  virtual bool getStayOnTop() = 0;
  // The tool-window style of a floating window (no taskbar entry).
  virtual void setToolWindowStyle(bool On) = 0;
};
using TyManagedFormRef = std::shared_ptr<TyManagedForm>;
// The class registry's entries: a form of the class (the constructor sees
// the null ids).
using TyManagedFormFactory = std::function<TyManagedFormRef()>;

// The layout file's refusal: what is wrong, where (the window element's
// window_id when known).
class EWindowLayoutError : public Exception {
 public:
  using Exception::Exception;
};

class CyWindowManagerWindows final : public CyObject, public ISettingsWindows {
 public:
  CyWindowManagerWindows();
  ~CyWindowManagerWindows() override;

  CyWindowManagerGroups& Groups() { return _Groups; }
  // The class registry: RegisterGroup's classes by name.
  void RegisterClass(StringView ClassName, TyManagedFormFactory Factory);
  bool HasClass(StringView ClassName) const { return _Classes.count(String(ClassName)) != 0; }

  void RegisterWindow(const Ref<IyWindowManagerWindowID>& WindowID, const Ref<IyWindowManagerGroupID>& GroupID);
  // A new window of GroupID under a fresh id.
  TyManagedFormRef CreateWindow(const Ref<IyWindowManagerGroupID>& GroupID);
  TyManagedFormRef CreateWindow(const Ref<IyWindowManagerWindowID>& WindowID);
  TyManagedFormRef CreateWindow(const Ref<IyWindowManagerWindowID>& WindowID, const TyManagedFormRef& Window);
  void DestroyWindow(const TyManagedFormRef& Window);
  // Destroys the boxes no created window names as its docked parent.
  void DestroyDisposableWindows();
  // Outermost pair only; the end resumes exactly the forms the begin
  // stopped that are still registered.
  void BeginNoPaint();
  void EndNoPaint();
  void BeginNoAlign();
  void EndNoAlign();
  void ShowOrHide(const Ref<IyWindowManagerWindowID>& WindowID);
  // Whether Show can bring up the window of WindowID: it has a row and a
  // form, or its group's class can make one.
  bool CanShow(const Ref<IyWindowManagerWindowID>& WindowID);
  // Shows the window at its last place; one made now docks behind a docked,
  // visible window of its own group (the editor groups), else it floats.
  void Show(const Ref<IyWindowManagerWindowID>& WindowID, bool Focus);
  void Hide(const Ref<IyWindowManagerWindowID>& WindowID);
  void CloseAll();
  void WriteAll() override;
  void InvalidateAll();
  // Visible: the main window opaque while the application is active (a
  // stay-on-top main window of an inactive application at alpha 200);
  // not visible: the main window fully transparent (alpha 0) but shown.
  // The visible floating windows follow the main window's alpha.
  void UpdateVisibility(bool Visible);
  void UpdateVisibility() { UpdateVisibility(getVisible()); }
  // False exactly when the main window is alpha-blended at 0.
  bool getVisible();
  void setVisible(bool Visible) { UpdateVisibility(Visible); }
  // Whether the application is the active one (the platform's answer by
  // default; tests replace it).
  std::function<bool()> IsApplicationActive;
  // Started as an automation server: floating windows read from the layout
  // are made present but invisible, without a taskbar entry.
  bool Embedding = false;
  TyManagedFormRef getWindows(const Ref<IyWindowManagerWindowID>& WindowID);
  TyManagedFormRef getMainWindow();
  // How many visible floating windows there are besides the main window and
  // Except.
  Integer getFloatingCount(const TyManagedForm* Except);
  // The window that holds the keyboard focus, or nil.
  TyManagedFormRef getActiveWindow();
  // The focus to the nearest non-box window docked before (after) the
  // active one in its frame, wrapping round to the far end; boxes are
  // skipped, never entered. Nothing without an active window.
  void SelectPreviousSiblingWindow();
  void SelectNextSiblingWindow();
  // The screen's notification that the focused control changed: repaints
  // the old and the new active window (their active and inactive looks).
  void ActiveControlChange();
  Ref<IyWindowManagerWindowID> getActiveWindowID() const { return _ActiveWindowID; }
  Ref<IyWindowManagerWindowID> getWindowID(const TyManagedForm* Form);
  Integer getNoPaint() const { return _NoPaint; }
  Integer getCount() const { return static_cast<Integer>(_Rows.size()); }

  // The layout file: the children of VX:workspace/VX:windows. Read checks
  // the whole layout first and raises EWindowLayoutError before making any
  // window when it is damaged.
  void Read(const Ref<IXMLDOMNode>& Node);
  void Write(const Ref<IXMLDOMNode>& Node);
  // The same through the settings block of RelativeURL; a damaged copy is
  // reported through OnDamagedLayout (nil: not reported), set aside and
  // the default layout read in its place.
  void Read(StringView RelativeURL);
  void Write(StringView RelativeURL);
  void ReadBlock(const Ref<IySettingsBlock>& Block);
  void WriteBlock(const Ref<IySettingsBlock>& Block);
  std::function<void(StringView Reason)> OnDamagedLayout;

 private:
  struct TyRow {
    Ref<IyWindowManagerWindowID> WindowID;
    Ref<IyWindowManagerGroupID> GroupID;
    TyManagedFormRef Form;
  };
  TyRow& RowOf(const Ref<IyWindowManagerWindowID>& WindowID);
  void CheckLayout(const Ref<IXMLDOMNode>& Node);
  void ReadWindow(const TyManagedFormRef& Form, const Ref<IXMLDOMNode>& Element);
  void ReadNested(const TyManagedFormRef& Form, const Ref<IXMLDOMNode>& Element);
  void WriteWindow(const TyManagedFormRef& Form, const Ref<IXMLDOMNode>& Parent);
  void SelectSibling(bool Next);
  void RepaintIfCreated(const Ref<IyWindowManagerWindowID>& WindowID);

  CyWindowManagerGroups _Groups;
  std::map<String, TyManagedFormFactory> _Classes;
  std::vector<TyRow> _Rows;
  Integer _NoPaint = 0;
  Ref<IyWindowManagerWindowID> _ActiveWindowID = NullWindowID();
  std::vector<std::weak_ptr<TyManagedForm>> _Unpainted;
  // The forms each open no-align bracket disabled, innermost last.
  std::vector<std::vector<std::weak_ptr<TyManagedForm>>> _Unaligned;
};

// The process-wide registry (made by the start-up routine, which registers
// it with the settings service and the font manager's brackets).
CyWindowManagerWindows& WindowManagerWindows();
// The same, nil while none is made (the forms ask it without failing).
CyWindowManagerWindows* WindowManagerRegistry();
void StartWindowManager();
void StopWindowManager();

// Text an XML attribute can carry: characters XML 1.0 forbids are dropped.
String XMLAttributeText(StringView Text);
