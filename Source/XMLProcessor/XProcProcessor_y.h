// The XProc processor: scripts are checked, not run. A script of version
// "3.0" is validated by Xerces against the XProc 3.0 schema of the
// program's frameworks ("XProc/xproc30.xsd"); a script of any other version,
// or none, is checked for well-formedness. Each call makes its own Xerces
// processor and shares nothing, so any thread may call it.
#pragma once

#include "XMLProcessor/XMLProcessorBases_y.h"

struct IyXProcProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E3B9C2A6-5D71-4F08-9A4E-6C1D2B8F7035}");
  virtual bool Validate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  // An XML document whose namespace kind is XProc script.
  virtual bool CanValidate(const Ref<IyFiletype>& Filetype) = 0;
  // "XProc Processor" as name and as name with version.
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
};
Y_REGISTER_INTERFACE(IyXProcProcessor);

class CyXProcProcessor final : public CyObject, public virtual IyXProcProcessor {
 public:
  static constexpr StringView Name = u"XProc Processor";
  static constexpr StringView XProcNamespace = u"http://www.w3.org/ns/xproc";
  bool Validate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidate(const Ref<IyFiletype>& Filetype) override;
  Ref<IyProcessorInfo> getProcessorInfo() override;
  // The schema's URL under the program's frameworks.
  static String SchemaURL();
};

// The process-wide processor, made once on first use from any thread.
Ref<IyXProcProcessor> XProcProcessorInstance();
void ReleaseXProcProcessorInstance();
