// The view synchronisation manager: ties the XML tool-window views to the
// editor page that is active. It starts and stops the two background
// services of the active editor together: the sync thread that keeps the
// views in step (SyncThread_y) and the background validation
// (SyncManager30_y).
//
// Whoever changes what the views or the validation depend on calls
// StopSynchronizing, makes the change, and calls StartSynchronizing with
// the answer, so synchronisation resumes only if it was running. Showing a
// page starts it (ShowEditor), hiding a page stops it (HideEditor).
//
// The five view tool windows (attributes, entities, model, outline, XPath)
// register themselves with their stack when they are made and unregister
// when they go (RegisterViewWindow): one slot per kind, visited in that
// order. A window not registered does not exist for the manager: no page
// is registered in it, it is not coloured, and its getter answers the
// empty control. A view getter answers the sync control over the stack's
// front page while that page's view is actually visible, else the empty
// control; the element navigator's getter always answers the empty
// control. Starting colours the windows with palette entry 28 and the
// stacks with the window colour; stopping colours the stacks with entry 28.
// Stopping takes the thread out of the manager before anything serves the
// main queue, so a queued step whose view stops synchronising again finds
// nothing to stop. The active document comes from the lookup the program's
// main window registers.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Sync/SyncControl_y.h"
#include "Sync/SyncThread_y.h"

class TWinControl;
class TxEditor;
class TyViewPageStack;
class TyXMLErrorBar;

// The view tool windows in the order the manager visits them.
enum TySyncViewWindowKind {
  svwElementInspector,
  svwEntitiesInspector,
  svwModelInspector,
  svwOutline,
  svwXPathEvaluator,
  svwCount
};

// A registered view window: the window (coloured with the bar colour while
// synchronisation is off) and its stack of the kind's class
// (TyXMLElementInspectorStack, TyXMLEntitiesInspectorStack,
// TyXMLModelInspectorStack, TyXMLOutlineStack, TyXPathEvaluatorStack).
struct TySyncViewWindow {
  TWinControl* Window = nullptr;
  TyViewPageStack* Stack = nullptr;
};

// The active document as the program's window sees it: its editor (nil: no
// active document with an editor), its error bar (may be nil) and its
// page's GUID text.
struct TySyncManagerActiveDocument {
  TxEditor* Editor = nullptr;
  TyXMLErrorBar* XMLErrorBar = nullptr;
  String PageGUID;
};
using TySyncManagerActiveDocumentLookup = std::function<TySyncManagerActiveDocument()>;

struct IySyncManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3A5D81BA-5916-4DAA-B50A-82EF7385DB9F}");
  virtual void OpenEditor(StringView PageGUID) = 0;
  virtual void CloseEditor(StringView PageGUID) = 0;
  // An empty PageGUID starts nothing.
  virtual void ShowEditor(StringView PageGUID) = 0;
  virtual void HideEditor(StringView PageGUID) = 0;
  // Nothing when ActualSync is false.
  virtual void StartSynchronizing(bool ActualSync) = 0;
  // Answers whether synchronisation was running (and is stopped now).
  virtual void StopSynchronizing(bool& ActualSync) = 0;
  virtual String getActivePageGUID() = 0;
  // The editor's control, or the empty control without an active editor.
  virtual Ref<IySyncControl> getActiveEditor() = 0;
  virtual Ref<IySyncControl> getActiveXMLElementInspector() = 0;
  virtual Ref<IySyncControl> getActiveXMLElementNavigator() = 0;
  virtual Ref<IySyncControl> getActiveXMLEntitiesInspector() = 0;
  virtual Ref<IySyncControl> getActiveXMLModelInspector() = 0;
  virtual Ref<IySyncControl> getActiveXMLOutline() = 0;
  virtual Ref<IySyncControl> getActiveXPathEvaluator() = 0;
};
Y_REGISTER_INTERFACE(IySyncManager);

class CySyncManager final : public CyObject, public virtual IySyncManager {
 public:
  ~CySyncManager() override;
  void OpenEditor(StringView) override {}
  // Every registered stack is shown exactly when the active document has
  // an editor; then the page goes from every stack. A running
  // synchronisation is stopped around it (its controls may be the page's)
  // and started again.
  void CloseEditor(StringView PageGUID) override;
  void ShowEditor(StringView PageGUID) override;
  void HideEditor(StringView PageGUID) override;
  void StartSynchronizing(bool ActualSync) override;
  void StopSynchronizing(bool& ActualSync) override;
  String getActivePageGUID() override;
  Ref<IySyncControl> getActiveEditor() override;
  Ref<IySyncControl> getActiveXMLElementInspector() override;
  Ref<IySyncControl> getActiveXMLElementNavigator() override { return New<CySyncControlNIL>(); }
  Ref<IySyncControl> getActiveXMLEntitiesInspector() override;
  Ref<IySyncControl> getActiveXMLModelInspector() override;
  Ref<IySyncControl> getActiveXMLOutline() override;
  Ref<IySyncControl> getActiveXPathEvaluator() override;

  // The view windows' slots. Registering fills the kind's slot (a stack of
  // another class than the kind's is an assertion failure); unregistering
  // empties it only while Window is still the one registered.
  void RegisterViewWindow(TySyncViewWindowKind Kind, TWinControl* Window, TyViewPageStack* Stack);
  void UnregisterViewWindow(TySyncViewWindowKind Kind, TWinControl* Window);
  TySyncViewWindow getViewWindow(TySyncViewWindowKind Kind) const { return _ViewWindows[Kind]; }

  // The active document as the lookup answers it (empty without a lookup).
  TySyncManagerActiveDocument getActiveDocument() { return ActiveDocument(); }
  // The main window registers where the active document is (nil: none).
  void setActiveDocumentLookup(TySyncManagerActiveDocumentLookup Lookup) { _ActiveDocument = std::move(Lookup); }
  // The current sync thread; nil while synchronisation is off.
  TySyncThread* getSyncThread() const { return _SyncThread.get(); }
  // The clock and processor of the sync threads made from now on (tests
  // give their own; nil processor: the program's).
  void setSyncThreadClock(std::shared_ptr<IyRunner30Clock> Clock) { _Clock = std::move(Clock); }
  void setSyncThreadProcessor(Ref<IySyncThreadXMLProcessor> Processor) { _Processor = std::move(Processor); }

 private:
  TySyncManagerActiveDocument ActiveDocument();
  // Every registered view window, in kind order.
  template <class F>
  void ForEachViewWindow(F Apply) {
    for (const TySyncViewWindow& W : _ViewWindows)
      if (W.Stack) Apply(W);
  }
  void ColorViewWindows(bool Synchronizing);
  // Ends the threads of _EndingThreads whose step is over; queues itself
  // again while one is not.
  void EndStoppedThreads();

  TySyncViewWindow _ViewWindows[svwCount];

  TySyncManagerActiveDocumentLookup _ActiveDocument;
  std::unique_ptr<TySyncThread> _SyncThread;
  // Threads stopped from inside one of their own steps, ended by a queued
  // routine once that step is over.
  std::vector<std::unique_ptr<TySyncThread>> _EndingThreads;
  std::shared_ptr<IyRunner30Clock> _Clock = SteadyRunner30Clock();
  Ref<IySyncThreadXMLProcessor> _Processor;
};

// The process-wide manager, made on first use.
Ref<CySyncManager> SyncManagerInstance();
