// An open-document list of a test's own: the documents the test adds, read
// as the processors read the application's open documents (their texts'
// snapshots, any thread). Set it with SetOpenDocumentsInstance. Releases
// counts the readers that let go of a snapshot when done (a background
// validation's run does so once).
#pragma once

#include <atomic>

#include "XMLProcessor/OpenDocumentTexts_y.h"

class TyTestOpenDocuments final : public TxObject, public virtual IxOpenDocuments {
 public:
  void Add(const Ref<IxMarkupDocument>& Document) { Texts.Add(Document); }
  void Remove(const Ref<IxMarkupDocument>& Document) { Texts.Remove(Document); }
  bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) override {
    return Texts.OpenXMLInputData(URL, XMLInputData);
  }
  bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) override {
    return Texts.OpenXMLInputDataWithoutContent(URL, XMLInputData);
  }
  bool OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) override {
    return Texts.OpenXOMInputTree(URL, XOMInputTree);
  }
  bool OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) override {
    return Texts.OpenXMLInputDataInBlocks(URL, XMLInputData);
  }
  void ReleaseIdleSnapshot(const Ref<IyURL>& URL) override {
    ++Releases;
    Texts.ReleaseIdleSnapshot(URL);
  }
  TyOpenDocumentTexts Texts;
  std::atomic<int> Releases{0};
};
