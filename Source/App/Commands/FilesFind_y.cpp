// Finding open documents by URL, and the open documents' texts as the
// processors' readers see them.
#include "App/Commands/Files_y.h"

#include <algorithm>

#include "Editor/Editor_xT.h"
#include "IO/URLSyntax_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"

// Text that does not parse as a URL answers false, just like a document that is not open. Index is
// written only on a match, here and in the overload below.
bool TxFiles::Find(StringView URL, Integer& Index) {
  Ref<IyURL> Parsed;
  try {
    Parsed = New<CyURL>(URL);
  } catch (const std::exception&) {
    return false;
  }
  return Find(Parsed, Index);
}

bool TxFiles::Find(const Ref<IyURL>& URL, Integer& Index) {
  const Integer Count = getCount();
  // The null test has to come first, since the URN test calls through URL.
  if (URL == nullptr || Count == 0 || CyURLSyntax::IsURN(URL->getToStr())) return false;
  Ref<IyURL> Wanted;
  try {
    // Open documents are compared without the wanted URL's fragment, so asking for "a.xml#part"
    // finds an open "a.xml".
    Wanted = URL->Replace(urlFragment, u"");
  } catch (const std::exception&) {
    return false;
  }
  const String WantedText = Wanted->getToStr();
  // An exact match of the text wins over one the URL comparison allows
  // (another letter case on a file system that ignores it, say).
  for (Integer I = 1; I <= Count; ++I) {
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor != nullptr && Editor->getURL() != nullptr && Editor->getURL()->getToStr() == WantedText) {
      Index = I;
      return true;
    }
  }
  // Runs only once the first pass has failed for every page. With "A.xml" as page 1 and "a.xml" as
  // page 2, asking for "a.xml" gives 2; a single combined loop could stop at 1.
  for (Integer I = 1; I <= Count; ++I) {
    TxEditor* Editor = getFiles(I)->getEditor();
    if (Editor != nullptr && Editor->getURL() != nullptr && Editor->getURL()->CompareToObject(Wanted) == 0) {
      Index = I;
      return true;
    }
  }
  return false;
}

void TxFiles::UpdateOpenDocuments() {
  std::vector<Ref<IxMarkupDocument>> Now;
  const Integer Count = getCount();
  for (Integer I = 1; I <= Count; ++I)
    if (TxEditor* Editor = getFiles(I)->getEditor())
      if (const Ref<IxMarkupDocument> D = Editor->getMarkupDocument()) Now.push_back(D);
  // _OpenDocuments still holds the list of the previous call, so the two loops touch only
  // documents closed or opened since. A document in both lists keeps its entry in
  // _OpenDocumentTexts.
  for (const Ref<IxMarkupDocument>& D : _OpenDocuments)
    if (std::find(Now.begin(), Now.end(), D) == Now.end()) _OpenDocumentTexts.Remove(D);
  for (const Ref<IxMarkupDocument>& D : Now)
    if (std::find(_OpenDocuments.begin(), _OpenDocuments.end(), D) == _OpenDocuments.end()) _OpenDocumentTexts.Add(D);
  // Must stay last: both loops above need the old list and Now side by side.
  _OpenDocuments = std::move(Now);
}

bool TxFiles::OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  return _OpenDocumentTexts.OpenXMLInputData(URL, XMLInputData);
}

bool TxFiles::OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputDataWithoutContent) {
  return _OpenDocumentTexts.OpenXMLInputDataWithoutContent(URL, XMLInputDataWithoutContent);
}

bool TxFiles::OpenXOMInputTree(const Ref<IyURL>& URL, Ref<IyXOMInputTree>& XOMInputTree) {
  return _OpenDocumentTexts.OpenXOMInputTree(URL, XOMInputTree);
}

bool TxFiles::OpenXMLInputDataInBlocks(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XMLInputData) {
  return _OpenDocumentTexts.OpenXMLInputDataInBlocks(URL, XMLInputData);
}

void TxFiles::ReleaseIdleSnapshot(const Ref<IyURL>& URL) { _OpenDocumentTexts.ReleaseIdleSnapshot(URL); }
