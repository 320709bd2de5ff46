// The background validation of the edited document: while the user types,
// the active editor's document is validated on a worker after a quiet
// period, and the result is shown as markers (underlines, the gutter's bar)
// and in the error bar under the editor.
//
// The editor groups call OpenEditor after loading a document,
// CloseEditor when it closes and SaveAsEditor after it was saved under a new
// name (each drops the URL's snapshot from the redirector's cache, so that
// readers see the editor), and StartSynchronization and
// StopSynchronization as a window becomes or stops being the active one.
//
// StartSynchronization opens the gate only when the editor's automatic
// validation is switched on (its error-bar option) and its document is of a
// kind that validates (DTD, JSON, Relax NG compact, XML) outside the
// editor's panic state; then it hooks the editor's text-change and
// caret-move events and makes the one runner of the process over a
// CyValidateRunner30Task. Each text change stops the run in progress and
// starts a new cycle, handing the task the document's URL and file type as
// they are now; OpenEditor and SaveAsEditor do so for the editor being
// synchronized only when its URL or file type changed. StopSynchronization ends the runner (queued results are
// dropped), unhooks the events, removes the markers and closes the error
// bar.
//
// Main thread only.
#pragma once

#include "Editor/Editor_xT.h"
#include "Sync/Runner30_y.h"
#include "XML/Filetype_y.h"

class TyXMLErrorBar;
class CyValidateRunner30Task;

// Hears every manager event with the document's file type; records nothing.
struct IySyncManagerTracer30 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{271481B3-B0A7-41BA-9E50-15639F7E215E}");
  virtual void OpenEditor(const Ref<IyFiletype>& Filetype) = 0;
  virtual void CloseEditor(const Ref<IyFiletype>& Filetype) = 0;
  virtual void SaveAsEditor(const Ref<IyFiletype>& Filetype) = 0;
  virtual void StartSynchronization(const Ref<IyFiletype>& Filetype) = 0;
  virtual void StopSynchronization(const Ref<IyFiletype>& Filetype) = 0;
  virtual void TextChangedEvent(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IySyncManagerTracer30);

class CySyncManagerTracer30 final : public CyObject, public virtual IySyncManagerTracer30 {
 public:
  void OpenEditor(const Ref<IyFiletype>&) override {}
  void CloseEditor(const Ref<IyFiletype>&) override {}
  void SaveAsEditor(const Ref<IyFiletype>&) override {}
  void StartSynchronization(const Ref<IyFiletype>&) override {}
  void StopSynchronization(const Ref<IyFiletype>&) override {}
  void TextChangedEvent(const Ref<IyFiletype>&) override {}
};
Ref<IySyncManagerTracer30> SyncManagerTracer30Instance();

struct IySyncManager30 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{950591D6-0028-4643-9A18-6E9D893DCBD5}");
  virtual void OpenEditor(const Ref<IyFiletype>& Filetype) = 0;
  virtual void CloseEditor(const Ref<IyFiletype>& Filetype) = 0;
  virtual void SaveAsEditor(const Ref<IyFiletype>& Filetype) = 0;
  // The error bar may be nil. Nothing without an editor.
  virtual void StartSynchronization(TxEditor* Editor, TyXMLErrorBar* XMLErrorBar) = 0;
  // Nothing while no editor is synchronised.
  virtual void StopSynchronization() = 0;
};
Y_REGISTER_INTERFACE(IySyncManager30);

class CySyncManager30 final : public CyObject, public virtual IySyncManager30 {
 public:
  ~CySyncManager30() override;
  void OpenEditor(const Ref<IyFiletype>& Filetype) override;
  void CloseEditor(const Ref<IyFiletype>& Filetype) override;
  void SaveAsEditor(const Ref<IyFiletype>& Filetype) override;
  void StartSynchronization(TxEditor* Editor, TyXMLErrorBar* XMLErrorBar) override;
  void StopSynchronization() override;

  // The editor being validated; nil when none (or the gate is closed).
  TxEditor* getEditor() const { return _Editor; }
  // Whether a real runner validates the editor.
  bool getIsValidating() const { return _Task != nullptr; }
  // The clock of the runners made from now on (tests move their own).
  void setRunner30Clock(std::shared_ptr<IyRunner30Clock> Clock) { _Clock = std::move(Clock); }

 private:
  void MoveToExEvent();
  void TextChangedEvent(TxEditor* Sender);
  // Hands the document's URL and file type to the task and starts a cycle.
  void StartRun();
  // Stops the run and starts a cycle when the editor's URL or file type
  // differs from what the task was handed last.
  void RestartIfRenamed();

  TxEditor* _Editor = nullptr;
  TyXMLErrorBar* _XMLErrorBar = nullptr;
  Ref<IyRunner30> _Runner30 = New<CyRunner30NIL>();
  Ref<CyValidateRunner30Task> _Task;
  // The editors' text-change events so far: each is a new state of a text.
  Int64 _TextChanges = 0;
  std::shared_ptr<IyRunner30Clock> _Clock = SteadyRunner30Clock();
};

// The process-wide manager, made on first use.
Ref<CySyncManager30> SyncManager30Instance();
