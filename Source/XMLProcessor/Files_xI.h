// The open documents as the readers of the processors see them: the text of
// a document open in an editor, by the document's URL, as input data or as a
// parsed tree. The workbench registers one object at start-up
// (SetOpenDocumentsInstance); until then readers see no open documents.
//
// An editor answers from one snapshot of its current text (FileInMemory_y),
// made again after its document changed. On the main thread it takes the
// document's read lock; on a worker it never waits for it: when the lock is
// busy (the main thread is changing the text) the open raises
// CyEditorBusyException rather than handing out a text that is not the
// document's, so a worker's run fails with that message and is repeated.
#pragma once

#include "XML/XMLInputData_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

struct IxOpenDocuments : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{D3A85F21-6C9E-4B70-A2D4-8E1F3B6C5A97}");
  // True with the input data of the editor's current text when a document
  // with URL is open; false otherwise.
  virtual bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) = 0;
  // The same without the text, for callers that need only the file type.
  virtual bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) = 0;
  // The same with the tree of the editor's snapshot.
  virtual bool OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) = 0;
  // As OpenXMLInputData, for a reader that reads the text once from its
  // start: on a worker the input reads the editor's current text block by
  // block (an edit meanwhile makes a later block's read raise
  // CyEditorBusyException) rather than a whole copy, unless a snapshot of
  // that text is kept already. Lists that read otherwise answer as
  // OpenXMLInputData.
  virtual bool OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
    return OpenXMLInputData(URL, XMLInputData);
  }
  // A run that read the document with URL is over: the snapshot kept for it
  // goes unless a reader still holds it (a large document's copy is not
  // kept beside the views' own work until its next edit). Lists that keep
  // no snapshots do nothing.
  virtual void ReleaseIdleSnapshot(const Ref<IyURL>& URL) { (void)URL; }
};
Y_REGISTER_INTERFACE(IxOpenDocuments);

// Raised on a worker thread that asks for the text of an editor whose
// document the main thread is changing.
class CyEditorBusyException : public QuillException {
 public:
  using QuillException::QuillException;
};

// The application-wide open documents; nil to withdraw. Any thread.
void SetOpenDocumentsInstance(const Ref<IxOpenDocuments>& Files);
Ref<IxOpenDocuments> OpenDocumentsInstance();
bool HasOpenDocumentsInstance();
