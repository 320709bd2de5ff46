// Where the results of a tool run appear. A tool never draws: it reports
// through two sinks made for the run.
//
// - CyToolsUAError puts an error cluster or list into the Errors tool
//   window: BeginShowError hides the error text page and closes the tree;
//   EndShowError shows the window (without the focus) and opens the tree,
//   jumping to the first error only on the main thread. Without a
//   registered Errors tool window EndShowError raises "The Errors tool
//   window is not available; the result cannot be shown." rather than
//   dropping the result without a word.
// - CyToolsUAOutput puts the output of a transformation and the
//   stylesheet's messages into the default web browser, an editor page and
//   the Output tool window, each as its flag asks. Without a registered
//   Output tool window the view form does nothing; without a registered
//   browser the browser form raises "No web browser is available to open
//   "%s".", without open documents (FilesInstance) the editor form raises
//   "No editor is available to show "%s".".
//
// Beside them, the editor-backed sinks of the Output tool window
// (CyUAErrorEditor, CyUAOutputEditor) write a text or a stream into one of
// its read-only editors; every write makes the editor writable for the
// load only and read-only again, also when the load raises.
//
// The run state of the tool windows: BeginShowError and BeginShowOutput
// mark their window running, the EndShow... forms and EndRun clear it.
//
// Main thread only; the sinks touch forms and editors.
#pragma once

#include "Sync/ToolHosts_y.h"
#include "System/ResourceStrings_y.h"
#include "Text/Blob_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLErrCluster_y.h"

class TxEditor;

inline constexpr TyResourceString rsToolsValid{64650, u"%s is valid."};
inline constexpr TyResourceString rsToolsWellFormed{64651, u"%s is well-formed."};
inline constexpr TyResourceString rsToolsMessages{64652, u"Messages"};
inline constexpr TyResourceString rsToolsOutput{64653, u"Output"};
extern const TyResourceString ToolsResourceStrings[4];

struct IyToolsUAError : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5D0E7A32-91C4-4B6F-8E2A-3F17C6B94D05}");
  virtual void BeginShowError() = 0;
  // The run succeeded and has nothing to list: closes the tree.
  virtual void EndShowError() = 0;
  virtual void EndShowError(const Ref<IyXMLErrCluster>& XMLErrCluster) = 0;
  virtual void EndShowError(const Ref<IyXMLErrs>& XMLErrs) = 0;
  // The run ended without a result (it raised): only the run state is
  // cleared; the window stays as BeginShowError left it.
  virtual void EndRun() = 0;
};
Y_REGISTER_INTERFACE(IyToolsUAError);

class CyToolsUAError final : public CyObject, public virtual IyToolsUAError {
 public:
  void BeginShowError() override;
  void EndShowError() override;
  void EndShowError(const Ref<IyXMLErrCluster>& XMLErrCluster) override;
  void EndShowError(const Ref<IyXMLErrs>& XMLErrs) override;
  void EndRun() override;
};

struct IyToolsUAOutput : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B4A61F27-3C08-4E9D-A5B3-7D2E81F06C94}");
  virtual void BeginShowOutput() = 0;
  // The transformation failed; XSLTMessages may be nil.
  virtual void EndShowOutput(const Ref<IyXMLErrs>& XSLTMessages) = 0;
  // The transformation succeeded. OutputSave: the output was saved at
  // OutputURL (else OutputURL only names it).
  virtual void EndShowOutput(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool OutputSave,
                             StringView OutputURL) = 0;
  // The run ended without a result: only the run state is cleared.
  virtual void EndRun() = 0;
};
Y_REGISTER_INTERFACE(IyToolsUAOutput);

class CyToolsUAOutput final : public CyObject, public virtual IyToolsUAOutput {
 public:
  CyToolsUAOutput(bool OpenInBrowser, bool OpenInEditor, bool OpenInView)
      : OpenInBrowser(OpenInBrowser), OpenInEditor(OpenInEditor), OpenInView(OpenInView) {}
  void BeginShowOutput() override;
  void EndShowOutput(const Ref<IyXMLErrs>& XSLTMessages) override;
  void EndShowOutput(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool OutputSave,
                     StringView OutputURL) override;
  void EndRun() override;

  void EndShowOutputInBrowser(const Ref<IyXMLErrs>&) {}
  void EndShowOutputInBrowser(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool OutputSave,
                              StringView OutputURL);
  void EndShowOutputInEditor(const Ref<IyXMLErrs>&) {}
  void EndShowOutputInEditor(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool OutputSave,
                             StringView OutputURL);
  void EndShowOutputInView(const Ref<IyXMLErrs>& XSLTMessages);
  void EndShowOutputInView(const Ref<IyBlob>& OutputBlob, const Ref<IyXMLErrs>& XSLTMessages, bool OutputSave,
                           StringView OutputURL);

 private:
  const bool OpenInBrowser, OpenInEditor, OpenInView;
};

struct IyUAError : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0F93C5D8-6A21-4E7B-B1C4-92D8E3A57F60}");
  virtual void Clear() = 0;
  virtual void Write() = 0;
  // Keeps the first error's location, reason, reason identifier and URL and
  // writes its reason; XMLErrs must hold an error. Description is unused.
  virtual void Write(StringView Description, const Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual void Write(const Ref<IyXMLErrCluster>& XMLErrCluster) = 0;
  virtual void Write(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Write(StringView Text) = 0;
  virtual Ref<IyXMLLocation> GetLocation() = 0;
  virtual bool CanGetLocation() = 0;
  virtual String GetReason() = 0;
  virtual bool CanGetReason() = 0;
  virtual String GetReasonID() = 0;
  virtual bool CanGetReasonID() = 0;
  virtual String GetURL() = 0;
  virtual bool CanGetURL() = 0;
};
Y_REGISTER_INTERFACE(IyUAError);

// The base of the error sinks: Write (Text) must be overridden.
class CyUAError : public CyObject, public virtual IyUAError {
 public:
  void Clear() override {}
  void Write() override { Clear(); }
  void Write(StringView Description, const Ref<IyXMLErrs>& XMLErrs) override;
  void Write(const Ref<IyXMLErrCluster>&) override {}
  void Write(StringView FormatStr, TyFormatArgs Args) override;
  void Write(StringView Text) override;
  Ref<IyXMLLocation> GetLocation() override { return Location; }
  bool CanGetLocation() override { return Location != nullptr; }
  String GetReason() override { return Reason; }
  bool CanGetReason() override { return !Reason.empty(); }
  String GetReasonID() override { return ReasonID; }
  bool CanGetReasonID() override { return !ReasonID.empty(); }
  String GetURL() override { return URL; }
  bool CanGetURL() override { return !URL.empty(); }

 protected:
  Ref<IyXMLLocation> Location;
  String Reason, ReasonID, URL;
};

// Writes the text into a read-only editor (not owned), no margin, no wrap,
// tab width 16.
class CyUAErrorEditor final : public CyUAError {
 public:
  explicit CyUAErrorEditor(TxEditor* Editor) : Editor(Editor) {}
  using CyUAError::Write;
  void Write(StringView Text) override;

 private:
  TxEditor* const Editor;
};

struct IyUAOutput : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E27B84C1-5D3F-4A96-8C0E-1B6F29D7A358}");
  virtual void Clear() = 0;
  virtual void Write() = 0;
  virtual void Write(StringView BaseURL, bool BaseURLIsReal, const Ref<IyBlob>& Blob,
                     const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IyUAOutput);

// The base of the output sinks: Clear and Write (four arguments) must be
// overridden.
class CyUAOutput : public CyObject, public virtual IyUAOutput {
 public:
  void Clear() override;
  void Write() override { Clear(); }
  void Write(StringView BaseURL, bool BaseURLIsReal, const Ref<IyBlob>& Blob, const Ref<IyFiletype>& Filetype) override;
};

// Writes into a read-only editor (not owned): no margin, text wrapped, tab
// width 16. Filetype is not used.
class CyUAOutputEditor final : public CyUAOutput {
 public:
  explicit CyUAOutputEditor(TxEditor* Editor) : Editor(Editor) {}
  using CyUAOutput::Write;
  void Clear() override;
  void Write(StringView BaseURL, bool BaseURLIsReal, const Ref<IyBlob>& Blob, const Ref<IyFiletype>& Filetype) override;

 private:
  TxEditor* const Editor;
};
