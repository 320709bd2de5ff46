// The two XSLT transformation tools of the active document: one for an XML
// document (its XML scenario names the stylesheet), one for a stylesheet
// (the scenario whose module tree holds it names the main stylesheet and the
// document). A document without a scenario gets the set-up dialog first
// (Sync/ToolsDialogs_y); a cancelled set-up ends the run and shows nothing.
//
// A run transforms at once on the main thread, through the redirector (the
// open editors' texts), with the XSLT processor the user chose for the
// stylesheet's version, into a blob. On success the result is written to its
// file (Sync/XSLTOutput_y: the scenario's save location, or
// "[<stylesheet>.output]<extension>" in the temporary folder, saved so that
// a failed write keeps the old file) and handed to the output sink, which
// shows it in the browser, an editor page and the Output tool window as the
// scenario asks; the error sink closes the error tree. On failure the error
// sink shows the processor's errors and the output sink the stylesheet's
// messages. A stylesheet's own result documents are refused by the
// processor with an error in that list. An exception after the sinks began
// (an output file that cannot be written) passes to the caller.
#pragma once

#include "Sync/Tools_y.h"

class CyXSLTTransformActiveXMLFileTool final : public CyObject, public virtual IyTool {
 public:
  // Whether the active document can be set up (ToolsDialogsInstance).
  bool CanRun(const Ref<IyURL>& ActualURL) override;
  void Run(const Ref<IyURL>& ActualURL) override;
};

class CyXSLTTransformActiveXSLTFileTool final : public CyObject, public virtual IyTool {
 public:
  bool CanRun(const Ref<IyURL>& ActualURL) override;
  void Run(const Ref<IyURL>& ActualURL) override;
};
