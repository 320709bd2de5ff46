// The open documents as the tools see them, for tests: one active document
// over a real editor (or none), installed as the application-wide commands
// for the life of the object; and a recording XSLT set-up dialog registered
// in its slot.
#pragma once

#include <string>
#include <vector>

#include "Commands/Command_xI.h"
#include "Commands/FilesNil_y.h"
#include "Editor/Editor_xT.h"
#include "Sync/ToolHosts_y.h"
#include "System/Utf_y.h"

// The active document: its editor, nothing else.
class TyToolsActiveFile final : public TxFileNil {
 public:
  explicit TyToolsActiveFile(TxEditor* Editor) : _Editor(Editor) {}
  void CheckReloadFromURLNeeded() override {}
  void UpdateAfterActivation() override {}
  void UpdateAfterSave() override {}
  void UpdateAfterSaveAs() override {}
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>&) override { return false; }
  bool Close() override { return false; }
  bool CanClose() override { return false; }
  void Generate(StringView, StringView) override {}
  bool CanGenerate() override { return false; }
  bool getIsActive() override { return true; }
  void setIsActive(bool) override {}
  String getCaptionShortUSER() override { return {}; }
  TyArrayOfString getStatus() override { return {}; }
  TxEditor* getEditor() override { return _Editor; }
  TyXMLElementNavigator* getXMLElementNavigator() override { return nullptr; }
  TyXMLErrorBar* getXMLErrorBar() override { return nullptr; }
  TPageW* getPage() override { return nullptr; }

 private:
  TxEditor* _Editor;
};

// The open documents: the one active editor, or none (the null document).
class TyToolsFiles final : public TxFilesNil {
 public:
  explicit TyToolsFiles(TxEditor* Editor) : _Active(Editor ? Ref<IxFile>(New<TyToolsActiveFile>(Editor)) : FileNil()) {}
  Ref<IxFile> getActive() override { return _Active; }
  Integer getCount() override { return _Active->getEditor() ? 1 : 0; }
  Ref<IxFile> getFiles(Integer Index) override { return Index == 1 ? _Active : FileNil(); }
  bool Find(StringView, Integer&) override { return false; }
  bool getIsXMLElementNavigatorVisible() override { return false; }
  bool getIsXMLErrorBarVisible() override { return false; }
  void BeginNoAutomaticValidation(bool& Saved) override { Saved = false; }
  void EndNoAutomaticValidation(bool) override {}
  // Records the page the document would open: "<URL> <real|unreal>: <text>".
  bool LoadOrReloadBufferedInputStream(StringView BaseURL, bool BaseURLIsReal, const Ref<IyBufferedInputStream>& Stream,
                                       const Ref<IyFiletype>&) override {
    std::string Text(static_cast<size_t>(Stream->getCount()), '\0');
    Text.resize(static_cast<size_t>(Stream->Read(Text.data(), static_cast<Int64>(Text.size()))));
    Loaded.push_back(CharToUTF8Lenient(BaseURL) + (BaseURLIsReal ? " real: " : " unreal: ") + Text);
    return true;
  }
  bool OpenURL(StringView, TyXMLErrSeverity, bool, const Ref<IyGUID>&, bool, bool, String&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const Ref<IyFastObjectList<IyURL>>&) override { return false; }
  bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>&, const TyArrayOfString&) override { return false; }
  void ValidateURL(const Ref<IyURL>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&, Ref<IyXMLErr>&) override {}
  void CreateMarker(const Ref<IyXMLErr>&, bool, Ref<IyGUID>&) override {}
  void DestroyAllMarkers(StringView) override {}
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

  std::vector<std::string> Loaded;

 private:
  Ref<IxFile> _Active;
};

// Installs the open documents with Editor active (none for nil) while it
// lives.
struct TyToolsActiveDocument {
  explicit TyToolsActiveDocument(TxEditor* Editor) : Files(New<TyToolsFiles>(Editor)) { SetFilesInstance(Files); }
  ~TyToolsActiveDocument() { SetFilesInstance(nullptr); }
  Ref<TyToolsFiles> Files;
};

// The set-up dialog: records what it was shown, answers as told, and sets
// the fields a user would type before confirming.
class TyRecordingSetupDialog final : public IySetupXSLTransformationDialog {
 public:
  struct TyFields {
    String XMLURL, XSLTURL, Parameters, SaveOutputPathOrURL;
    bool SaveOutput = false, OpenOutputInBrowser = false, OpenOutputInEditor = false, OpenOutputInOutputView = false;
    friend bool operator==(const TyFields&, const TyFields&) = default;
  };
  TyRecordingSetupDialog() {
    setSetupXSLTransformationDialogFactory([this](const Ref<IyObject>&, bool ByXML, bool ByXSLT) {
      Modes.push_back({ByXML, ByXSLT});
      return this;
    });
  }
  ~TyRecordingSetupDialog() override { setSetupXSLTransformationDialogFactory(nullptr); }
  String getXMLURL() override { return F.XMLURL; }
  void setXMLURL(StringView V) override { F.XMLURL = String(V); }
  String getXSLTURL() override { return F.XSLTURL; }
  void setXSLTURL(StringView V) override { F.XSLTURL = String(V); }
  String getParameters() override { return F.Parameters; }
  void setParameters(StringView V) override { F.Parameters = String(V); }
  String getSaveOutputPathOrURL() override { return F.SaveOutputPathOrURL; }
  void setSaveOutputPathOrURL(StringView V) override { F.SaveOutputPathOrURL = String(V); }
  bool getSaveOutput() override { return F.SaveOutput; }
  void setSaveOutput(bool V) override { F.SaveOutput = V; }
  bool getOpenOutputInBrowser() override { return F.OpenOutputInBrowser; }
  void setOpenOutputInBrowser(bool V) override { F.OpenOutputInBrowser = V; }
  bool getOpenOutputInEditor() override { return F.OpenOutputInEditor; }
  void setOpenOutputInEditor(bool V) override { F.OpenOutputInEditor = V; }
  bool getOpenOutputInOutputView() override { return F.OpenOutputInOutputView; }
  void setOpenOutputInOutputView(bool V) override { F.OpenOutputInOutputView = V; }
  bool ShowModal() override {
    Shown.push_back(F);
    if (Confirm) F = Typed;
    return Confirm;
  }

  TyFields F;                                // the fields now
  std::vector<TyFields> Shown;               // the fields as each ShowModal found them
  std::vector<std::pair<bool, bool>> Modes;  // ByXML, ByXSLT of each request
  bool Confirm = false;                      // ShowModal's answer
  TyFields Typed;                            // the fields a confirming user leaves
};
