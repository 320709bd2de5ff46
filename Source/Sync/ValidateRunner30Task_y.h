// The background validation's task and its result.
//
// CyValidateRunner30Task runs on the runner's worker: it takes a run number
// in the run registry, validates a snapshot of the edited document (read
// through the redirector, which serves the editor's current text) and packs
// the outcome into a CyValidateRunner30TaskData. The document's URL and file
// type are handed to the task on the main thread before each Start
// (SetInput): the worker never reads them from the editor, whose URL and
// kind the main thread may replace at any time (save as, an edit that turns
// the document into another kind).
//
// One state of the document is validated once: SetInput notes with the URL
// and the kind the state of the editor's text (its unique current ID, which
// new and changed lines advance, and the owner's count of text-change
// events), and a computation whose input
// equals that of the last computation that finished ends at once without
// result, the markers of that one standing. Such a cycle follows an edit
// made while the runner waited for its quiet period (the runner then owes
// one more cycle, and the computation after the quiet period already read
// that edit), or a second open event of the page shown.
//
// CyValidateRunner30TaskData is presented on the main thread: a result whose
// run is no longer current is dropped; otherwise its errors are moved onto
// their tokens (the cluster improver), the editor's markers are made again
// from them and the error bar shows the marker at the caret. A valid
// document gets one success marker "%s is valid.". Every exception of a
// computation (a cancelled read, a processor's failure, a missing
// processor, out of memory) becomes a cluster of one error with its
// message.
//
// The editor and the error bar are not owned: the manager ends the runner,
// whose queued results are then dropped, before either goes.
#pragma once

#include <mutex>
#include <optional>

#include "Editor/Editor_xT.h"
#include "Sync/Runner30_y.h"
#include "Sync/XMLValidator_y.h"
#include "XML/Filetype_y.h"

class TyXMLErrorBar;

class CyValidateRunner30Task final : public CyObject, public virtual IyRunner30Task {
 public:
  CyValidateRunner30Task(TxEditor* Editor, TyXMLErrorBar* XMLErrorBar);
  // Main thread, before each Start of the runner: what the next
  // computation validates; TextChanges counts the owner's text-change
  // events so far. Answers whether that differs from the input handed
  // before (another URL, kind or state of the text).
  bool SetInput(const Ref<IyURL>& URL, const Ref<IyFiletype>& Filetype, Int64 TextChanges = 0);
  // Worker thread.
  Ref<IyRunner30TaskData> CalcData() override;
  Ref<IyRunner30TaskData> FailedData(const String& Message) override;

 private:
  // What one computation validates, compared by value: the URL's text, the
  // kind with the name the verdict gives it, and the text's state (its edit
  // serial and the owner's count of its change events).
  struct TyInputState {
    String URL;
    TyFiletypeID ID = idXML;
    TyFiletypeIDNamespace IDNamespace = idnXMLFile;
    TyFiletypeIDSchema IDSchema = idsXMLFileWithoutSchema;
    String DisplayName;
    Int64 Serial = -1;
    Int64 TextChanges = 0;
    bool operator==(const TyInputState&) const = default;
  };
  // The run itself, after its number, bound and scope of reads are set.
  Ref<IyRunner30TaskData> Compute(Int64 RunnersID, const Ref<IyURL>& URL, const Ref<IyFiletype>& Filetype,
                                  const void* TextLock);
  TxEditor* _Editor;
  std::atomic<Int64> _RunnersID{-1};
  TyXMLErrorBar* _XMLErrorBar;
  Ref<IyXMLValidator> _XMLValidator;
  std::mutex _InputLock;
  Ref<IyURL> _URL;
  Ref<IyFiletype> _Filetype;
  TyInputState _Input;
  // The input of the last computation that finished (worker thread only);
  // nothing yet while empty.
  std::optional<TyInputState> _Validated;
  // The lock of the editor's text, which each run is bound to (an edit
  // stops the run); nil without an editor.
  const void* _TextLock = nullptr;
  // The time limit of the next run ("xml_validation/background_time_limit").
  Integer _TimeLimitSeconds = 60;
};

class CyValidateRunner30TaskData final : public CyObject, public virtual IyRunner30TaskData {
 public:
  // A nil cluster: the document is valid.
  CyValidateRunner30TaskData(TxEditor* Editor, Int64 RunnersID, TyXYZ30ThreadID ThreadID, const Ref<IyURL>& URL,
                             const Ref<IyFiletype>& Filetype, TyXMLErrorBar* XMLErrorBar,
                             const Ref<IyXMLErrCluster>& XMLErrCluster);
  bool Ready() override;

  Int64 getRunnersID() const { return _RunnersID; }
  Ref<IyXMLErrCluster> getXMLErrCluster() const { return _XMLErrCluster; }

 private:
  TxEditor* _Editor;
  Int64 _RunnersID;
  TyXYZ30ThreadID _ThreadID;
  Ref<IyURL> _URL;
  Ref<IyFiletype> _Filetype;
  Ref<IyXMLErrCluster> _XMLErrCluster;
  TyXMLErrorBar* _XMLErrorBar;
};

// A validation's result as shown for the document in front: the editor's
// markers made afresh from Shown, and the Errors tool window (when one is
// registered and no tool run fills it) listing the same messages, each row
// on its marker. CloseInErrorsToolWindow empties that window (the document
// stopped being the one in front). Main thread only.
void ShowInErrorsToolWindow(TxEditor& Editor, const Ref<IyXMLErrCluster>& Shown);
void CloseInErrorsToolWindow();

// The reason of a valid document's one message.
inline constexpr StringView ValidMessage = u"%s is valid.";
