// Recording stand-ins for what the Errors and Output tool windows reach:
// the open documents, the window manager as the tools see it, the default
// browser and the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Commands/Command_xI.h"
#include "Commands/FilesNil_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Errors/ToolWindowPages_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLErr_y.h"

// The application commands with every operation the tool windows do not
// use answering nothing; tests override what they observe.
class CyFilesStub : public TxFilesNil {
 public:
  Ref<IxFile> getActive() override { return FileNil(); }
  Integer getCount() override { return 0; }
  Ref<IxFile> getFiles(Integer) override { return FileNil(); }
  bool Find(StringView, Integer&) override { return false; }
  bool getIsXMLElementNavigatorVisible() override { return false; }
  bool getIsXMLErrorBarVisible() override { return false; }
  void BeginNoAutomaticValidation(bool&) override {}
  void EndNoAutomaticValidation(bool) override {}
  bool LoadOrReloadBufferedInputStream(StringView, bool, const Ref<IyBufferedInputStream>&,
                                       const Ref<IyFiletype>&) override {
    return false;
  }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const Ref<IyFastObjectList<IyURL>>&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const TyArrayOfString&) override { return false; }
  void ValidateURL(const Ref<IyURL>&) override {}
  Ref<IyStringDictionary> GetXMLScenarios() override { return nullptr; }
  Ref<IyStringDictionary> GetXSLTScenarios() override { return nullptr; }
  void UpdateXMLScenarios(StringView, StringView) override {}
  void UpdateXSLTScenarios(StringView, StringView) override {}
  void setOnOpen(TxFilesFiletypeEvent) override {}
  void setOnOpenWithTemplate(TxFilesFiletypeEvent) override {}
  void setOnOpenZip(TxFilesURLEvent) override {}
  void setOnReopen(TxFilesGUIDFiletypeEvent) override {}
  void setOnSave(TxFilesGUIDFiletypeEvent) override {}
  void setOnClose(TxFilesFiletypeEvent) override {}
  void setOnSaveAs(TxFilesSaveAsEvent) override {}
};

// The application commands as the tool windows use them: records every
// request as a line of Log; the open document is OpenDocument (markers
// only there); OpenURL fails with Error while Fail is set; getActive (asked
// only to focus the active editor group) logs "focus-editor".
class CyRecordingDocuments final : public CyFilesStub {
 public:
  String OpenDocument = u"file:///open.xml";
  bool Fail = false;
  String Error = u"The reason.";
  std::string Log;

  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                    Ref<IyXMLErr>& XMLErrImproved) override {
    Log += "improve:" + Line(XMLErr, Visible);
    if (XMLErr->getLocation()->getURL() != OpenDocument) return;
    Marker = New<CyGUID>();
    XMLErrImproved = New<CyXMLErr>(XMLErr->getLocation(), u"Improved " + XMLErr->getReason(), XMLErr->getSeverity());
  }
  void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) override {
    Log += "plain:" + Line(XMLErr, Visible);
    if (XMLErr->getLocation()->getURL() == OpenDocument) Marker = New<CyGUID>();
  }
  void DestroyAllMarkers(StringView URL) override { Log += "destroy:" + CharToUTF8Lenient(URL) + "\n"; }
  bool OpenURL(StringView URL, TyXMLErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker, bool MarkerVisible,
               bool FocusEditor, String& E) override {
    Log += "open:" + CharToUTF8Lenient(URL) + (HyperAllowed ? ":hyper" : "") + (Marker ? ":marker" : "") +
           (MarkerVisible ? ":visible" : "") + (FocusEditor ? ":focus" : "") + "\n";
    if (Fail) E = Error;
    return !Fail;
  }
  Ref<IxFile> getActive() override {
    Log += "focus-editor\n";
    return FileNil();
  }

 private:
  static std::string Line(const Ref<IyXMLErr>& XMLErr, bool Visible) {
    return CharToUTF8Lenient(XMLErr->getReason()) + (Visible ? ":visible" : ":invisible") + "\n";
  }
};

// The window manager as the tools reach it: records Show calls.
struct TyRecordingWindowManager final : IyToolsWindowManager {
  std::vector<std::pair<String, bool>> Shows;
  TyRecordingWindowManager() { setToolsWindowManager(this); }
  ~TyRecordingWindowManager() override { setToolsWindowManager(nullptr); }
  void Show(const TGUID& WindowID, bool Focus) override { Shows.emplace_back(GUIDToString(WindowID), Focus); }
};

struct TyRecordingBrowser final : IyToolsDefaultWebBrowser {
  std::vector<std::pair<String, bool>> Opened;
  TyRecordingBrowser() { setToolsDefaultWebBrowser(this); }
  ~TyRecordingBrowser() override { setToolsDefaultWebBrowser(nullptr); }
  void OpenSameTab(const Ref<IyURL>& URL, bool Focus) override { Opened.emplace_back(URL->getFileNameExt(), Focus); }
};

// Records the message boxes' texts instead of showing them.
struct TyRecordingBoxes {
  std::vector<String> Texts;
  TyRecordingBoxes() {
    SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Texts.push_back(C.MainInstruction + C.Content);
      return 1;
    });
  }
  ~TyRecordingBoxes() { SetTaskDialogAnswerer(nullptr); }
};

// The documents registered for one test.
struct TyDocumentsScope {
  Ref<CyRecordingDocuments> Documents = New<CyRecordingDocuments>();
  TyDocumentsScope() { SetFilesInstance(Documents); }
  ~TyDocumentsScope() { SetFilesInstance(nullptr); }
};

inline Ref<IyXMLErr> ToolMessage(StringView URL, StringView Reason, TyXMLErrSeverity Severity = errError,
                                 StringView ReasonDoc = u"") {
  return New<CyXMLErr>(New<CyProcessorInfo>(u"Engine", u"Engine 1"), New<CyXMLLocation>(URL, 2, 3), Reason, ReasonDoc,
                       u"", nullptr, Severity);
}
