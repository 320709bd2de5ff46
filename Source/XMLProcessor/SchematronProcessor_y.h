// The Schematron processors: a document is validated against a Schematron
// schema by XSLT alone. A pipeline of transformations compiles the schema
// into a validating stylesheet, the stylesheet runs over the document, and
// the SVRL report it writes becomes the error list. Every transformation
// runs on one Saxon-HE XSLT processor of the processor's own.
//
// Three processors share this class and differ in their stylesheets:
//   "ISO Schematron"  include (the program's), expand and compile: for
//                     query bindings other than "xslt2"/"xslt3" the ISO
//                     XSLT 1 set of python3-lxml, for "xslt2" the program's
//                     own; a schema of binding "xslt3" or edition "2025" is
//                     handed to the "SchXSLT" processor.
//   "SchXSLT"         one step: the program's stylesheet that chains the
//                     program's include, expand and compile in memory.
//   validation-only   the program's three steps, traced; used to check a
//                     Schematron schema document, which may be a part whose
//                     root is not sch:schema.
// The stylesheets lie under the program's "Frameworks/Schematron" folder.
//
// A schema's check (its XML Schema and a traced compile) and its compiled
// stylesheet are kept per processor and schema URL while the redirector
// tells that every file read for them (the schema and its inclusions) is
// unchanged, so a document validated again after an edit runs only the
// validating stylesheet.
//
// The processors keep no state that changes after construction, apart from
// that cache (behind its own lock); any thread may call them.
//
// A schema is resolved (ResolverInstance), opened through the redirector and
// refused unless it is XML in the Schematron namespace with a schema root ("%s
// is not a schematron."). A check or compile that a stop cut short is never
// kept. The ISO XSLT 1 stylesheets are python3-lxml's iso_abstract_expand.xsl
// and iso_svrl_for_xslt1.xsl, copied at configure time into
// iso-schematron-xslt1/ with the package's notice (Data/CMakeLists.txt); the
// program's compile step writes an XSLT 1.0, 2.0 or 3.0 stylesheet (parameter
// "version", else the query binding) whose SVRL locations are fn:path() of the
// node concerned.
//
// The run: the document is parsed once into a Saxon tree; the compiled
// stylesheet runs over it (warnings, FORG0001, XTDE0980 and XPTY0004 forgiven);
// the SVRL report is read by the XML engine, each failed assertion and
// successful report becomes an error, and its location is found over the same
// tree, all of them in one Java call (CyXMLSaxonLocator::LocateAll): paths of
// the fn:path() form are followed through lists of each parent's children by
// name, made once per call; other paths are compiled and evaluated one by one.
//
// Failures: a failed include step's last message is structured (seven pieces at
// "-----": reason, documentation, identifier, file, path) and names the failing
// reference where it stands; a traced check leads each error of the compiled
// stylesheet back through the compile, expand and include trace lists into the
// schema's own files; an exception's message is the argument of "%s", never a
// format text; a step that failed without an error or message is named ("The
// Schematron include step failed without reporting why.").
#pragma once

#include <vector>

#include "XML/XMLModels_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

struct IySchematronProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2B7E4C91-8A35-4D60-B1F2-93C5E0A7D468}");
  // Opens and checks every schema, then RunXSLTransformations without trace.
  virtual bool ValidateXMLAgainstSchematronSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                                   const Ref<IyXMLModelSchemas>& SchematronSchemas,
                                                   Ref<IyXMLErrs>& XMLErrs) = 0;
  // The list holds at least one schema.
  virtual bool CanValidateXMLAgainstSchematronSchemas(const Ref<IyXMLModelSchemas>& SchematronSchemas) = 0;
  // A Schematron schema document: its XML Schema, then a traced compile
  // over "<root/>" whose errors lead back into the schema's own files.
  virtual bool ValidateSchematronSchema(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateSchematronSchema() = 0;
  // The pipelines and the validation runs; true with XMLErrs untouched for
  // an empty list.
  virtual bool RunXSLTransformations(const Ref<IyXMLInputData>& XMLInputData,
                                     const Ref<IyXMLModelSchemas>& SchematronSchemas, bool Trace,
                                     Ref<IyXMLErrs>& XMLErrs) = 0;
  // The stylesheets of getXSLT .. getXSLT3 opened through the redirector.
  virtual Ref<IyXMLInputData> CreateXMLInputDataForXSLT(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyXMLInputData> CreateXMLInputDataForXSLT1(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyXMLInputData> CreateXMLInputDataForXSLT2(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyXMLInputData> CreateXMLInputDataForXSLT3(const Ref<IyFiletype>& Filetype) = 0;
  // "processor" (the name in double quotation marks) and "version" ("1.0",
  // "2.0" or "3.0"), both XPath expressions.
  virtual Ref<IyXSLTParameters> CreateXSLTParametersForXSLT3(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
  // What errors about that schema carry: "SchXSLT" for a schema handed over.
  virtual Ref<IyProcessorInfo> getProcessorInfoByFiletype(const Ref<IyFiletype>& Filetype) = 0;
  // The one-step stylesheet, or the include, expand and compile
  // stylesheets; nil when the step does not exist.
  virtual Ref<IyURL> getXSLT(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyURL> getXSLT1(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyURL> getXSLT2(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyURL> getXSLT3(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IySchematronProcessor);

class CySchematronProcessor : public CyObject, public virtual IySchematronProcessor {
 public:
  // The texts of a structured XSLT message: pieces at every "-----".
  static constexpr StringView MessageSeparator = u"-----";

  bool ValidateXMLAgainstSchematronSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                           const Ref<IyXMLModelSchemas>& SchematronSchemas,
                                           Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXMLAgainstSchematronSchemas(const Ref<IyXMLModelSchemas>& SchematronSchemas) override;
  bool ValidateSchematronSchema(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateSchematronSchema() override;
  bool RunXSLTransformations(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLModelSchemas>& SchematronSchemas,
                             bool Trace, Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyXMLInputData> CreateXMLInputDataForXSLT(const Ref<IyFiletype>& Filetype) override;
  Ref<IyXMLInputData> CreateXMLInputDataForXSLT1(const Ref<IyFiletype>& Filetype) override;
  Ref<IyXMLInputData> CreateXMLInputDataForXSLT2(const Ref<IyFiletype>& Filetype) override;
  Ref<IyXMLInputData> CreateXMLInputDataForXSLT3(const Ref<IyFiletype>& Filetype) override;
  Ref<IyXSLTParameters> CreateXSLTParametersForXSLT3(const Ref<IyFiletype>& Filetype) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return _ProcessorInfo; }
  Ref<IyProcessorInfo> getProcessorInfoByFiletype(const Ref<IyFiletype>& Filetype) override;
  Ref<IyURL> getXSLT(const Ref<IyFiletype>& Filetype) override;
  Ref<IyURL> getXSLT1(const Ref<IyFiletype>& Filetype) override;
  Ref<IyURL> getXSLT2(const Ref<IyFiletype>& Filetype) override;
  Ref<IyURL> getXSLT3(const Ref<IyFiletype>& Filetype) override;

  // The error of a failed include step from its last XSLT message: the
  // whole message at the schema URL; a message of exactly seven pieces
  // becomes reason, documentation and identifier (pieces 2 to 4) at the
  // file of piece 5, at the node that piece 6 selects there when the file
  // opens and the path selects one node. XMLErr gives the processor
  // information. Raises nothing.
  virtual Ref<IyXMLErrs> ConvertXSLTMessageToXMLErrs(const Ref<IyURL>& SchematronSchemaURL, const Ref<IyXMLErr>& XMLErr,
                                                     StringView XSLTMessage);

  // The failed assertions and successful reports of an SVRL report, in
  // document order, located in the validated document (its locations
  // evaluated over one tree of it). Raises when the report cannot be read.
  // Tree: the Saxon tree of XMLInputData that the run used, or nil to parse
  // it once here.
  static std::vector<Ref<IyXMLErr>> SVRLToXMLErrs(const Ref<IyXMLInputData>& SVRL,
                                                  const Ref<IyXMLInputData>& XMLInputData,
                                                  const Ref<IyProcessorInfo>& ProcessorInfo,
                                                  const Ref<IyXOMInputTree>& Tree = nullptr);
  // The errors of a failed traced run led back through the compile (T3),
  // expand (T2) and include (T1) trace lists into the schema's files; a
  // position that a list does not know lies at the schema URL, line -1.
  static Ref<IyXMLErrs> TraceBack(const Ref<IyXMLErrs>& RunErrs, StringView SchematronSchemaURL,
                                  const Ref<IXMLDOMXSLTTraceList>& T1, const Ref<IXMLDOMXSLTTraceList>& T2,
                                  const Ref<IXMLDOMXSLTTraceList>& T3);

  // Drops every kept check and compiled stylesheet (all processors).
  static void ClearCache();

 protected:
  struct TyStylesheets {
    StringView XSLT, XSLT_1_1, XSLT_1_2, XSLT_1_3, XSLT_2_1, XSLT_2_2, XSLT_2_3;  // paths below "Frameworks"
  };
  // XSLTProcessor: nil for a new Saxon-HE XSLT processor.
  CySchematronProcessor(const Ref<IyProcessorInfo>& ProcessorInfo, bool Schematron2025Supported,
                        bool SchematronPartSupported, const TyStylesheets& Stylesheets,
                        const Ref<IyXSLTProcessor>& XSLTProcessor = nullptr);

 private:
  Ref<IyProcessorInfo> _ProcessorInfo;
  bool _Schematron2025Supported;
  bool _SchematronPartSupported;
  Ref<IyXSLTProcessor> _XSLTProcessor;
  Ref<IyURL> _XSLT, _XSLT_1_1, _XSLT_1_2, _XSLT_1_3, _XSLT_2_1, _XSLT_2_2, _XSLT_2_3;

  bool HandsOver(const Ref<IyFiletype>& Filetype);
  // Compiles one schema (or takes the kept stylesheet) and runs it.
  bool RunOne(const Ref<IyXMLInputData>& XMLInputData, StringView SchemaURLText, bool Trace,
              std::vector<Ref<IyXMLErr>>& Collected, Ref<IyXMLErrs>& XMLErrs, Ref<IyFiletype>& SchemaFiletype);
  bool Compile(const Ref<IyXMLInputData>& Schema, const Ref<IyURL>& SchemaURL, bool Trace,
               Ref<IyXMLInputData>& Compiled, Ref<IXMLDOMXSLTTraceList> (&Traces)[3], Ref<IyXMLErrs>& XMLErrs);
};

class CyISOSchematronProcessor final : public CySchematronProcessor {
 public:
  static constexpr StringView Name = u"ISO Schematron";
  CyISOSchematronProcessor();
};

class CySchXSLT2SchematronProcessor final : public CySchematronProcessor {
 public:
  static constexpr StringView Name = u"SchXSLT";
  CySchXSLT2SchematronProcessor();
};

class CyValidationOnlySchematronProcessor final : public CySchematronProcessor {
 public:
  explicit CyValidationOnlySchematronProcessor(const Ref<IyProcessorInfo>& ProcessorInfo);
};

// The process-wide "SchXSLT" processor to which the ISO processor hands
// schemas of query binding "xslt3" or edition "2025"; made once on first use
// from any thread.
Ref<IySchematronProcessor> SchXSLT2SchematronProcessorInstance();
void ReleaseSchXSLT2SchematronProcessorInstance();
