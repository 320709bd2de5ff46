// The command layer's interfaces: `IxFile`, one open document with its
// commands, and `IxFiles`, the application-wide commands over all open
// documents, with the events the editor windows bind and the process-wide
// slot `FilesInstance()`.
//
// This header declares what the windows, the tool windows and the views call
// of the command layer; the application's command objects fill it (the
// editor groups make one `IxFile` per page through the factory below). Until
// a command object is installed `FilesInstance()` answers nil and
// `MakeFile` answers `FileNil()`.
//
// `TxFileNil` is the null document: every `Can…` answers false, every
// command does nothing, the part getters answer nil. It stands in wherever
// no document matches (no active page, a number outside 1 … count).
//
// Main thread only.
#pragma once

#include <functional>

#include "Collections/Fast/FastList_y.h"
#include "Collections/StringDictionary_y.h"
#include "IO/URL_y.h"
#include "System/GUID_y.h"
#include "System/StreamInterfaces_y.h"
#include "System/Types_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLErr_y.h"

class TxEditor;
class TPageW;
class TyXMLElementNavigator;
class TyXMLErrorBar;
struct IyPageIndex_GLOBAL_;
struct IxFiles;

// One open document: a short-lived command object over one editor page,
// valid only while that page exists.
struct IxFile : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{F5F3460C-12B0-4806-BC0A-9DF9CE8CE4B3}");
  // Asks whether a document changed on disk should be reloaded.
  virtual void CheckReloadFromURLNeeded() = 0;
  // Refresh what depends on the document after it became active, was saved,
  // was saved under a new name.
  virtual void UpdateAfterActivation() = 0;
  virtual void UpdateAfterSave() = 0;
  virtual void UpdateAfterSaveAs() = 0;
  // Replaces the document's text by the stream's; true when it was reloaded.
  virtual bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>& BufferedInputStream) = 0;
  // Closes the document, asking about unsaved changes; true when closed.
  virtual bool Close() = 0;
  virtual bool CanClose() = 0;
  // Converts a schema (the document) into OutputFormat; see the tools.
  virtual void Generate(StringView Caption, StringView OutputFormat) = 0;
  virtual bool CanGenerate() = 0;
  virtual bool getIsActive() = 0;
  // True brings the document's page to the front of its tab control.
  virtual void setIsActive(bool Value) = 0;
  virtual String getCaptionShortUSER() = 0;
  // The status-bar texts of the document.
  virtual TyArrayOfString getStatus() = 0;
  // The parts of the page; nil for the null document.
  virtual TxEditor* getEditor() = 0;
  virtual TyXMLElementNavigator* getXMLElementNavigator() = 0;
  virtual TyXMLErrorBar* getXMLErrorBar() = 0;
  virtual TPageW* getPage() = 0;
};
Y_REGISTER_INTERFACE(IxFile);

using TxFilesFiletypeEvent = std::function<void(IxFiles* Sender, const Ref<IyFiletype>& Filetype)>;
using TxFilesURLEvent = std::function<void(IxFiles* Sender, StringView URL)>;
using TxFilesGUIDFiletypeEvent = std::function<void(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& Filetype)>;
using TxFilesSaveAsEvent = std::function<void(IxFiles* Sender, StringView GUID, const Ref<IyFiletype>& OldFiletype,
                                              const Ref<IyFiletype>& NewFiletype)>;

// The application-wide commands over the open documents.
struct IxFiles : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{A68DD7CF-6CA3-4895-BA4B-55D5B509F7AA}");
  // The active document, the null document when there is none.
  virtual Ref<IxFile> getActive() = 0;
  // The number of open documents and the one at Index (1 … getCount); the
  // null document outside that range.
  virtual Integer getCount() = 0;
  virtual Ref<IxFile> getFiles(Integer Index) = 0;
  // Whether a document with that URL is open, and its index for getFiles;
  // false when the text is not a URL.
  virtual bool Find(StringView URL, Integer& Index) = 0;
  virtual bool getIsXMLElementNavigatorVisible() = 0;
  virtual bool getIsXMLErrorBarVisible() = 0;
  // A nesting counter around opening several URLs and closing all
  // documents: the outermost Begin stops automatic validation and gives the
  // switch's saved state, the outermost End restores it.
  virtual void BeginNoAutomaticValidation(bool& Saved) = 0;
  virtual void EndNoAutomaticValidation(bool Saved) = 0;
  // Opens a new page with the stream's text named BaseURL (a real file only
  // when BaseURLIsReal), or reloads the page of that URL.
  virtual bool LoadOrReloadBufferedInputStream(StringView BaseURL, bool BaseURLIsReal,
                                               const Ref<IyBufferedInputStream>& BufferedInputStream,
                                               const Ref<IyFiletype>& Filetype) = 0;
  // With HyperAllowed: the open document of URL goes to the marker, then
  // the URL is opened or activated. Without: only an open document shown in
  // its tab control is brought forward; nothing is opened; true.
  virtual bool OpenURL(StringView URL, TyXMLErrSeverity ErrSeverity, bool HyperAllowed, const Ref<IyGUID>& Marker,
                       bool MarkerVisible, bool FocusEditor, String& Error) = 0;
  // Opens the URLs in order at the position; an open URL has its page moved
  // there; after each success the position advances behind that page; a
  // failure shows its message and the loop goes on. True when one succeeded.
  virtual bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_,
                        const Ref<IyFastObjectList<IyURL>>& URLs) = 0;
  virtual bool OpenURLs(const Ref<IyPageIndex_GLOBAL_>& PageIndex_GLOBAL_, const TyArrayOfString& URLs) = 0;
  // Validates the file at the URL, or every file of the folder at it.
  virtual void ValidateURL(const Ref<IyURL>& URL) = 0;
  // The marker of a message in the open document of its URL, improved by
  // that document; see the command layer for the active document's copy.
  virtual void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker,
                            Ref<IyXMLErr>& XMLErrImproved) = 0;
  virtual void CreateMarker(const Ref<IyXMLErr>& XMLErr, bool Visible, Ref<IyGUID>& Marker) = 0;
  // Removes all markers of the open document with that URL.
  virtual void DestroyAllMarkers(StringView URL) = 0;
  // The transformation scenarios by document URL, and moving an entry.
  virtual Ref<IyStringDictionary> GetXMLScenarios() = 0;
  virtual Ref<IyStringDictionary> GetXSLTScenarios() = 0;
  virtual void UpdateXMLScenarios(StringView OldURL, StringView NewURL) = 0;
  virtual void UpdateXSLTScenarios(StringView OldURL, StringView NewURL) = 0;
  // The document events the editor windows bind (the last binding wins).
  virtual void setOnOpen(TxFilesFiletypeEvent Event) = 0;
  virtual void setOnOpenWithTemplate(TxFilesFiletypeEvent Event) = 0;
  virtual void setOnOpenZip(TxFilesURLEvent Event) = 0;
  virtual void setOnReopen(TxFilesGUIDFiletypeEvent Event) = 0;
  virtual void setOnSave(TxFilesGUIDFiletypeEvent Event) = 0;
  virtual void setOnClose(TxFilesFiletypeEvent Event) = 0;
  virtual void setOnSaveAs(TxFilesSaveAsEvent Event) = 0;
};
Y_REGISTER_INTERFACE(IxFiles);

// The null document.
class TxFileNil final : public TxObject, public virtual IxFile {
 public:
  void CheckReloadFromURLNeeded() override {}
  void UpdateAfterActivation() override {}
  void UpdateAfterSave() override {}
  void UpdateAfterSaveAs() override {}
  bool ReloadFromBufferedInputStream(const Ref<IyBufferedInputStream>&) override { return false; }
  bool Close() override { return false; }
  bool CanClose() override { return false; }
  void Generate(StringView, StringView) override {}
  bool CanGenerate() override { return false; }
  bool getIsActive() override { return false; }
  void setIsActive(bool) override {}
  String getCaptionShortUSER() override { return {}; }
  TyArrayOfString getStatus() override { return {}; }
  TxEditor* getEditor() override { return nullptr; }
  TyXMLElementNavigator* getXMLElementNavigator() override { return nullptr; }
  TyXMLErrorBar* getXMLErrorBar() override { return nullptr; }
  TPageW* getPage() override { return nullptr; }
};

// The application-wide commands; nil until the command object is installed
// (and after it was withdrawn with nil).
void SetFilesInstance(const Ref<IxFiles>& Files);
Ref<IxFiles> FilesInstance();

// The document command object over one page, made by the factory the
// command layer installs; without one, or for no page, the null document.
using TxFileFactory = std::function<Ref<IxFile>(const Ref<IxFiles>& Files, TPageW* Page)>;
void SetFileFactory(TxFileFactory Factory);
Ref<IxFile> MakeFile(const Ref<IxFiles>& Files, TPageW* Page);
// One null document for the process.
Ref<IxFile> FileNil();
