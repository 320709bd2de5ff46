// The check, validate and transform tools: the foreground counterpart of
// the background validation. The application commands ask ToolsInstance()
// whether a tool can run now (Can...) and then run it. A run happens at
// once on the main thread: it reads the documents through the redirector
// (the text of an open editor, not the file on disk), lets the validator
// (XMLValidator_y) do the work and hands the cluster to the error sink
// (ToolsUA_y), which shows it in the Errors tool window. A document that
// passes gets one message of severity errOk ("%s is valid." or "%s is
// well-formed." with the document's long display name), so the user always
// sees a result.
//
// The tool is chosen by the kind of the active document: JSON, XML (an XSLT
// stylesheet apart from every other XML document) and DTD; the other kinds
// have no check and no validation.
//
// Runs over several documents ("validate all", "validate folder") go on
// past a document that cannot be opened or validated: its exception
// becomes an error list of its own (one fatal error with the exception's
// message, described by the document's file name) and the next document is
// validated; the Errors tool window shows everything at the end. A folder
// that cannot be listed still ends the run at once. A run of one document
// lets its exception reach the caller; the Errors tool window then stays as
// the run's start left it (its tree closed).
//
// The two XSLT transformation tools are those of XSLTTransformTools_y;
// setXSLTTransformTools replaces them (nil: a document cannot be
// transformed).
//
// Main thread only.
#pragma once

#include "IO/URL_y.h"
#include "System/Object_y.h"

struct IyTool : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6E1C9B40-2A7D-4F35-B8E6-0D93A4C5F712}");
  // The tools of the active document ignore ActualURL (nil); the URL tools
  // use it.
  virtual bool CanRun(const Ref<IyURL>& ActualURL) = 0;
  virtual void Run(const Ref<IyURL>& ActualURL) = 0;
};
Y_REGISTER_INTERFACE(IyTool);

struct IyTools : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C1A84E57-9F02-4B6D-A3E8-5B7D20F9C461}");
  virtual bool CanCheckActiveFile() = 0;
  virtual bool CanValidateActiveFile() = 0;
  virtual bool CanValidateAllFiles() = 0;
  virtual bool CanValidateURL(const Ref<IyURL>& ActualURL) = 0;
  virtual bool CanXSLTTransformActiveFile() = 0;
  // Each requires its Can... (a failed internal check otherwise).
  virtual void CheckActiveFile() = 0;
  virtual void ValidateActiveFile() = 0;
  virtual void ValidateAllFiles() = 0;
  virtual void ValidateURL(const Ref<IyURL>& ActualURL) = 0;
  virtual void XSLTTransformActiveFile() = 0;
};
Y_REGISTER_INTERFACE(IyTools);

// The tools of the active document. Each checks or validates the active
// document's text when its kind fits.
#define Y_ACTIVE_FILE_TOOL(Class)                              \
  class Class final : public CyObject, public virtual IyTool { \
   public:                                                     \
    bool CanRun(const Ref<IyURL>& ActualURL) override;         \
    void Run(const Ref<IyURL>& ActualURL) override;            \
  }
Y_ACTIVE_FILE_TOOL(CyCheckActiveJSONFileTool);
Y_ACTIVE_FILE_TOOL(CyCheckActiveXMLFileTool);
Y_ACTIVE_FILE_TOOL(CyCheckActiveXSLTFileTool);
Y_ACTIVE_FILE_TOOL(CyValidateActiveDTDFileTool);
Y_ACTIVE_FILE_TOOL(CyValidateActiveJSONFileTool);
Y_ACTIVE_FILE_TOOL(CyValidateActiveXMLFileTool);
Y_ACTIVE_FILE_TOOL(CyValidateActiveXSLTFileTool);
// Every open document, whatever its kind; runs when a document is open.
Y_ACTIVE_FILE_TOOL(CyValidateAllFilesTool);
// The file ActualURL; always runs.
Y_ACTIVE_FILE_TOOL(CyValidateFileURLTool);
// Each file directly in the folder ActualURL (sub-folders are not
// entered), in the order the folder lists them; always runs.
Y_ACTIVE_FILE_TOOL(CyValidateFolderURLTool);
#undef Y_ACTIVE_FILE_TOOL

class CyTools final : public CyObject, public virtual IyTools {
 public:
  CyTools();
  bool CanCheckActiveFile() override;
  bool CanValidateActiveFile() override;
  bool CanValidateAllFiles() override;
  bool CanValidateURL(const Ref<IyURL>& ActualURL) override;
  bool CanXSLTTransformActiveFile() override;
  void CheckActiveFile() override;
  void ValidateActiveFile() override;
  void ValidateAllFiles() override;
  void ValidateURL(const Ref<IyURL>& ActualURL) override;
  void XSLTTransformActiveFile() override;

  // The transformation tools of an XML document and of a stylesheet.
  void setXSLTTransformTools(const Ref<IyTool>& XMLFileTool, const Ref<IyTool>& XSLTFileTool);

 private:
  Ref<IyTool> CheckActiveJSONFileTool, CheckActiveXMLFileTool, CheckActiveXSLTFileTool, ValidateActiveDTDFileTool,
      ValidateActiveJSONFileTool, ValidateActiveXMLFileTool, ValidateActiveXSLTFileTool, ValidateAllFilesTool,
      ValidateFileURLTool, ValidateFolderURLTool, XSLTTransformActiveXMLFileTool, XSLTTransformActiveXSLTFileTool;

  // The tool each Can... consults for the active document; nil when none.
  Ref<IyTool> CheckTool();
  Ref<IyTool> ValidateTool();
  Ref<IyTool> TransformTool();
};

// The one CyTools of the process, made on first use.
CyTools& ToolsInstance();
// Drops it (start-up's undo).
void ReleaseToolsInstance();
