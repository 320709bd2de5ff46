// The processor bases: the interfaces of the XML, XPath, XSLT and
// object-model processors and the base classes that route the general
// requests to the few operations a processor implements.
//
// CyXMLProcessor turns Check and Validate into the engine operation by the
// kinds of the document's file type (a DTD, JSON, a schema of some kind, a
// script, a stylesheet, a plain document with or without a grammar), checks
// schema files through a probe document whose own errors are dropped, and
// hands JSON, XProc and stylesheets to their processors. A request it cannot
// serve is never raised: it becomes one fatal message at the document's URL
// ("Cannot check %s.", "Cannot validate.").
//
// CyXSLTProcessor adds the transformations to a URL (the result in temporary
// storage, read back as input data only on success) and the forgiving forms
// that drop warnings or listed error codes. CyXPathProcessor builds the tree
// and supplies the footprint's prefixes and an empty parameter set.
#pragma once

#include <map>
#include <vector>

#include "Text/Streams_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLInputData_y.h"
#include "XML/XMLSchemas_y.h"
#include "XML/XSLTElement_y.h"

// ------------------------------------------------------------ parameters
// The values of a stylesheet's global parameters, keyed by Clark name and
// kept in ordinal Clark-name order. The text form is items of Clark name,
// U+D800, value, U+D801: lone surrogates that no name or value can hold.
struct IyXSLTParameters : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4FC0F7C7-B532-40A7-B583-C4BF9D27401E}");
  // Declarations (xsl:param records): a parameter without a value of the
  // user's takes the declaration's select text, unless it is static.
  virtual void AddForcedFromXSLT(const Ref<IyXSLTElements>& XSLTElements) = 0;
  virtual void AddNotForcedFromScenario(StringView ClarkName, StringView Value) = 0;
  virtual Integer getCount() = 0;
  virtual String getClarkNames(Integer Index) = 0;
  // The part after the first "}", the whole name without one.
  virtual String getLocalNames(Integer Index) = 0;
  // Empty for a parameter without namespace.
  virtual String getNamespaces(Integer Index) = 0;
  virtual String getValues(Integer Index) = 0;
  virtual void setValues(Integer Index, StringView Value) = 0;
  // The declaration's select text; empty when the stylesheet declares none.
  virtual String getDefaultValues(Integer Index) = 0;
  // Declared, and the value is empty or the declaration's select text.
  virtual bool getIsDefaultValues(Integer Index) = 0;
  // The user's values that the stylesheet declares, not static, not empty
  // and different from the declared select text.
  virtual String getDataFiltered() = 0;
  virtual String getDataUnfiltered() = 0;
};
Y_REGISTER_INTERFACE(IyXSLTParameters);

class CyXSLTParameters final : public CyObject, public virtual IyXSLTParameters {
 public:
  static constexpr Char NameEnd = 0xD800;
  static constexpr Char ItemEnd = 0xD801;
  CyXSLTParameters() = default;
  // From the text form; the piece after the last U+D801 is dropped, and a
  // text with a piece lacking U+D800 gives an empty set.
  explicit CyXSLTParameters(StringView DataUnfiltered);
  // A value of the user's by local name and namespace.
  void Add(StringView LocalName, StringView Namespace, StringView Value);
  void AddForcedFromXSLT(const Ref<IyXSLTElements>& XSLTElements) override;
  void AddNotForcedFromScenario(StringView ClarkName, StringView Value) override;
  Integer getCount() override { return static_cast<Integer>(_Values.size()); }
  String getClarkNames(Integer Index) override { return At(Index)->first; }
  String getLocalNames(Integer Index) override;
  String getNamespaces(Integer Index) override;
  String getValues(Integer Index) override { return At(Index)->second; }
  void setValues(Integer Index, StringView Value) override;
  String getDefaultValues(Integer Index) override;
  bool getIsDefaultValues(Integer Index) override;
  String getDataFiltered() override;
  String getDataUnfiltered() override;

 private:
  using TyValues = std::map<String, String>;
  TyValues::iterator At(Integer Index);
  Ref<IyXSLTElement> Declaration(const String& ClarkName);
  TyValues _Values;
  std::map<String, Ref<IyXSLTElement>> _ValuesForcedFromXSLT;
  TyValues _ValuesNotForcedFromScenario;
};

// ------------------------------------------------------- object models
// A parsed document handed between processors.
struct IyXOMInputTree : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{93D5B7E1-0A4C-4F62-B8D3-1E6F2C7A9045}");
  virtual Ref<IyFiletype> Filetype() = 0;
};
Y_REGISTER_INTERFACE(IyXOMInputTree);

struct IyXOMProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4E6C8F2-1B5D-4073-C9E4-2F7A3D8B0156}");
  // Nil with XMLErrs set when the document cannot be parsed.
  virtual Ref<IXMLDOMDocument2> OpenXMLDOMDocument(const Ref<IyXMLInputData>& XMLInputData,
                                                   Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual Ref<IyXOMInputTree> OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>& XMLInputData,
                                                               Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual Ref<IXMLDOMNode> Find(const Ref<IyXOMInputTree>& XOMInputTree, Integer Line, Integer Linepos) = 0;
  virtual Ref<IyFastStringList> GetAllAttributeNames(const Ref<IyXOMInputTree>& XOMInputTree) = 0;
  virtual Ref<IyFastStringList> GetAllElementNames(const Ref<IyXOMInputTree>& XOMInputTree) = 0;
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
};
Y_REGISTER_INTERFACE(IyXOMProcessor);

class CyXOMProcessor : public CyObject, public virtual IyXOMProcessor {};

// --------------------------------------------------------------- XML
struct IyJSONProcessor;
struct IySchematronProcessor;
struct IyXProcProcessor;
struct IyXSLTProcessor;

struct IyXMLProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B5F7D903-2C6E-4184-DAF5-3081E4C9A267}");
  // A DTD or JSON document is a file validation that the framework adds;
  // an XML document goes to CheckXMLDocument; other kinds fail.
  virtual bool Check(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanCheck(const Ref<IyFiletype>& Filetype) = 0;
  virtual bool CheckXMLDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanCheckXMLDocument() = 0;
  virtual Ref<IyObject> OpenRelaxNCSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                              const Ref<IyRelaxNCSchemas>& RelaxNCSchemas, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual Ref<IyObject> OpenRelaxNGSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                              const Ref<IyRelaxNGSchemas>& RelaxNGSchemas, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual Ref<IyObject> OpenXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                          const Ref<IySchemaLocationMap>& XMLSchemas, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool ValidateXMLDocument_POOL_(const Ref<IyXMLInputData>& XMLInputData, StringView DTD,
                                         const Ref<IyObject>& RelaxNCSchemaPool, const Ref<IyObject>& RelaxNGSchemaPool,
                                         const Ref<IyObject>& XMLSchemaPool, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocument_POOL_(StringView DTD, const Ref<IyObject>& RelaxNCSchemaPool,
                                            const Ref<IyObject>& RelaxNGSchemaPool,
                                            const Ref<IyObject>& XMLSchemaPool) = 0;
  virtual bool ValidateXMLDocument_NO_POOL_(const Ref<IyXMLInputData>& XMLInputData, StringView DTD,
                                            const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                            const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                            const Ref<IySchemaLocationMap>& XMLSchemas, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocument_NO_POOL_(StringView DTD, const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                               const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                               const Ref<IySchemaLocationMap>& XMLSchemas) = 0;
  virtual bool ValidateXMLDocumentAgainstDTD(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstDTD() = 0;
  virtual bool ValidateXMLDocumentAgainstRelaxNCSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                           const Ref<IyObject>& RelaxNCSchemaPool,
                                                           Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstRelaxNCSchemaPool() = 0;
  virtual bool ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>& XMLInputData,
                                                                     const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                                                     Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_() = 0;
  virtual bool ValidateXMLDocumentAgainstRelaxNGSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                           const Ref<IyObject>& RelaxNGSchemaPool,
                                                           Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstRelaxNGSchemaPool() = 0;
  virtual bool ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>& XMLInputData,
                                                                     const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                                                     Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_() = 0;
  virtual bool ValidateXMLDocumentAgainstXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                       const Ref<IyObject>& XMLSchemaPool, StringView DTDName,
                                                       Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstXMLSchemaPool() = 0;
  virtual bool ValidateXMLDocumentAgainstXMLSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                                    const Ref<IySchemaLocationMap>& XMLSchemas, StringView DTDName,
                                                    Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLDocumentAgainstXMLSchemas() = 0;
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
  // By the kinds of the input's file type; a document without grammar is
  // checked and always answers false with its outcome as the one message.
  virtual bool Validate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidate(const Ref<IyFiletype>& Filetype) = 0;
  // Schema files, through a probe document under the placeholder URL whose
  // errors are dropped: only the errors of the schema itself remain.
  virtual bool ValidateDTD(StringView URL, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateDTD() = 0;
  virtual bool ValidateRelaxNCSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateRelaxNCSchema() = 0;
  virtual bool ValidateRelaxNGSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateRelaxNGSchema() = 0;
  virtual bool ValidateXMLSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXMLSchema() = 0;
  // Never served here: no processor answers CanValidateHTML.
  virtual bool ValidateHTML(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateHTML(const Ref<IyFiletype>& Filetype) = 0;
  virtual bool ValidateJSON(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateJSON(const Ref<IyFiletype>& Filetype) = 0;
  virtual bool ValidateSchematronSchema(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateSchematronSchema() = 0;
  virtual bool ValidateXProcScript(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXProcScript(const Ref<IyFiletype>& Filetype) = 0;
  // HasXMLURL: the stylesheet's transformation scenario names a document.
  virtual bool ValidateXSLTStylesheet(const Ref<IyXMLInputData>& XSLTInputData,
                                      const Ref<IyXSLTParameters>& XSLTParameters, bool HasXMLURL,
                                      Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidateXSLTStylesheet(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyJSONProcessor> getJSONProcessor() = 0;
  // The user's choice; nil while the Java host does not run.
  virtual Ref<IySchematronProcessor> getSchematronProcessor() = 0;
  // The user's choice for the stylesheet's version.
  virtual Ref<IyXSLTProcessor> getXSLTProcessor(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IyXMLProcessor);

class CyXMLProcessor : public CyObject, public virtual IyXMLProcessor {
 public:
  bool Check(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanCheck(const Ref<IyFiletype>& Filetype) override;
  bool Validate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidate(const Ref<IyFiletype>& Filetype) override;
  bool ValidateDTD(StringView URL, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateDTD() override { return CanValidateXMLDocumentAgainstDTD(); }
  bool ValidateRelaxNCSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateRelaxNCSchema() override { return CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(); }
  bool ValidateRelaxNGSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateRelaxNGSchema() override { return CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(); }
  bool ValidateXMLSchema(StringView URL, StringView TargetNamespace, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXMLSchema() override { return CanValidateXMLDocumentAgainstXMLSchemas(); }
  bool ValidateHTML(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateHTML(const Ref<IyFiletype>&) override { return false; }
  bool ValidateJSON(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateJSON(const Ref<IyFiletype>& Filetype) override;
  // Handed to the user's Schematron processor; "Cannot validate." while
  // none runs (no Java host).
  bool ValidateSchematronSchema(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateSchematronSchema() override;
  bool ValidateXProcScript(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXProcScript(const Ref<IyFiletype>& Filetype) override;
  bool ValidateXSLTStylesheet(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                              bool HasXMLURL, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXSLTStylesheet(const Ref<IyFiletype>& Filetype) override;
  Ref<IyJSONProcessor> getJSONProcessor() override;
  Ref<IySchematronProcessor> getSchematronProcessor() override;
  Ref<IyXSLTProcessor> getXSLTProcessor(const Ref<IyFiletype>& Filetype) override;
  virtual Ref<IyXProcProcessor> getXProcProcessor();

 private:
  bool CannotValidate(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs);
  bool ValidateWithoutGrammar(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs);
  static bool Filtered(bool Passed, Ref<IyXMLErrs>& XMLErrs);
};

// The errors of a list that do not lie in the probe document (the
// placeholder URL), copied, with the list's description.
class CyXMLProcessorFakeErrFilter final : public CyObject, public virtual IyXMLErrs {
 public:
  explicit CyXMLProcessorFakeErrFilter(const Ref<IyXMLErrs>& XMLErrs);
  String getDescription() override { return _Description; }
  void setDescription(StringView Description) override { _Description = String(Description); }
  Integer getCount() override { return static_cast<Integer>(_XMLErrs.size()); }
  Ref<IyXMLErr> getXMLErr(Integer Index) override;

 private:
  String _Description;
  std::vector<Ref<IyXMLErr>> _XMLErrs;
};

// ------------------------------------------------------------- XPath
struct IyXPathProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C608EA14-3D7F-4295-EB06-4192F5DAB378}");
  // The document's tree, then EvaluateFromXOMInputTree with the mappings,
  // or the footprint's mappings on the root element when they are nil; nil
  // with XPathErr cleared and the parse errors in XMLErrs when the document
  // cannot be opened.
  virtual Ref<IXMLDOMXPathList> EvaluateFromXMLInputData(StringView Expression, const Ref<IyXMLInputData>& XMLInputData,
                                                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                         Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErr>& XPathErr) = 0;
  virtual Ref<IXMLDOMXPathList> EvaluateFromXMLInputTree(StringView Expression, const Ref<IyObject>& XMLInputTree,
                                                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                         Ref<IyXMLErr>& XPathErr) = 0;
  virtual Ref<IXMLDOMXPathList> EvaluateFromXOMInputTree(StringView Expression, const Ref<IyXOMInputTree>& XOMInputTree,
                                                         const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                         Ref<IyXMLErr>& XPathErr) = 0;
  // The expression with the references &#34; &#39; &#x9; &#xA; &#xD;
  // &amp; &apos; &gt; &lt; &quot; replaced by their characters;
  // XPathErrAssoc maps each 0-based position of the result (and its end)
  // to the position in Expression.
  virtual String AdjustXPath(StringView Expression, std::vector<Integer>& XPathErrAssoc) = 0;
  // A copy of the error whose columns are mapped back through the
  // association (-1 stays -1).
  virtual Ref<IyXMLErr> AdjustXPathErr(const Ref<IyXMLErr>& XPathErr, const std::vector<Integer>& XPathErrAssoc) = 0;
  virtual Ref<IyXOMProcessor> OpenXOMProcessor() = 0;
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
};
Y_REGISTER_INTERFACE(IyXPathProcessor);

class CyXPathProcessor : public CyObject, public virtual IyXPathProcessor {
 public:
  Ref<IXMLDOMXPathList> EvaluateFromXMLInputData(StringView Expression, const Ref<IyXMLInputData>& XMLInputData,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErr>& XPathErr) override;
  String AdjustXPath(StringView Expression, std::vector<Integer>& XPathErrAssoc) override;
  Ref<IyXMLErr> AdjustXPathErr(const Ref<IyXMLErr>& XPathErr, const std::vector<Integer>& XPathErrAssoc) override;
};

// -------------------------------------------------------------- XSLT
struct IyXSLTProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D719FB25-4E80-43A6-FC17-52A306EBC489}");
  // With input data: its tree (failing with XSLTMessages nil when it cannot
  // be opened); without: no tree. Then TransformFromXOMInputTree.
  virtual bool TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData,
                                         const Ref<IyXSLTParameters>& XSLTParameters,
                                         const Ref<IyXMLInputData>& XMLInputData,
                                         const Ref<IyOutputStream>& OutputStream,
                                         const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver,
                                         Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData,
                                         const Ref<IyXSLTParameters>& XSLTParameters,
                                         const Ref<IyXOMInputTree>& XOMInputTree,
                                         const Ref<IyOutputStream>& OutputStream,
                                         const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver,
                                         Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool Validate(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                        const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool CanValidate(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyXOMProcessor> OpenXOMProcessor() = 0;
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
  // The result into temporary storage (memory first, a temporary file past
  // 100000 bytes), handed back as input data at OutputURL only on success:
  // a failed run leaves OutputXMLInputData nil.
  virtual bool TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData,
                                         const Ref<IyXSLTParameters>& XSLTParameters,
                                         const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
                                         const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                         Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                         Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData,
                                         const Ref<IyXSLTParameters>& XSLTParameters,
                                         const Ref<IyXOMInputTree>& XOMInputTree, const Ref<IyURL>& OutputURL,
                                         const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                         Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                         Ref<IyXMLErrs>& XSLTMessages) = 0;
  // The forgiving forms: a failure whose errors are all dropped by the
  // filter counts as success; otherwise the errors are the filtered ones.
  // They need a source document.
  virtual bool TransformFromXMLInputDataIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                                       const Ref<IyXSLTParameters>& XSLTParameters,
                                                       const Ref<IyXMLInputData>& XMLInputData,
                                                       const Ref<IyOutputStream>& OutputStream,
                                                       const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                       bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                                                       Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool TransformFromXMLInputDataIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                                       const Ref<IyXSLTParameters>& XSLTParameters,
                                                       const Ref<IyXMLInputData>& XMLInputData,
                                                       const Ref<IyURL>& OutputURL,
                                                       const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                       Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                                       Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(
      const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
      const Ref<IyXMLInputData>& XMLInputData, const Ref<IyOutputStream>& OutputStream,
      const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
      Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(
      const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
      const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
      const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
      Ref<IyXMLErrs>& XSLTMessages) = 0;
  virtual bool ValidateIgnoreInitialTemplateDoesNotExistAndWarning(const Ref<IyXMLInputData>& XSLTInputData,
                                                                   const Ref<IyXSLTParameters>& XSLTParameters,
                                                                   const Ref<IyXMLInputData>& XMLInputDataOK,
                                                                   Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool ValidateIgnoreTermination(const Ref<IyXMLInputData>& XSLTInputData,
                                         const Ref<IyXSLTParameters>& XSLTParameters,
                                         const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual bool ValidateIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                      const Ref<IyXSLTParameters>& XSLTParameters,
                                      const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) = 0;
  // As CanValidate.
  virtual bool CanTransform(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IyXSLTProcessor);

class CyXSLTProcessor : public CyObject, public virtual IyXSLTProcessor {
 public:
  using IyXSLTProcessor::TransformFromXMLInputData;
  using IyXSLTProcessor::TransformFromXOMInputTree;
  bool TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXMLInputData>& XMLInputData, const Ref<IyOutputStream>& OutputStream,
                                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver,
                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) final;
  bool TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
                                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                 Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                 Ref<IyXMLErrs>& XSLTMessages) final;
  bool TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXOMInputTree>& XOMInputTree, const Ref<IyURL>& OutputURL,
                                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                 Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                 Ref<IyXMLErrs>& XSLTMessages) override;
  bool TransformFromXMLInputDataIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                               const Ref<IyXSLTParameters>& XSLTParameters,
                                               const Ref<IyXMLInputData>& XMLInputData,
                                               const Ref<IyOutputStream>& OutputStream,
                                               const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                               bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                                               Ref<IyXMLErrs>& XSLTMessages) override;
  bool TransformFromXMLInputDataIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData,
                                               const Ref<IyXSLTParameters>& XSLTParameters,
                                               const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
                                               const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                               Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
                                               Ref<IyXMLErrs>& XSLTMessages) override;
  bool TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(
      const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
      const Ref<IyXMLInputData>& XMLInputData, const Ref<IyOutputStream>& OutputStream,
      const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
      Ref<IyXMLErrs>& XSLTMessages) override;
  bool TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(
      const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
      const Ref<IyXMLInputData>& XMLInputData, const Ref<IyURL>& OutputURL,
      const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs,
      Ref<IyXMLErrs>& XSLTMessages) override;
  bool ValidateIgnoreInitialTemplateDoesNotExistAndWarning(const Ref<IyXMLInputData>& XSLTInputData,
                                                           const Ref<IyXSLTParameters>& XSLTParameters,
                                                           const Ref<IyXMLInputData>& XMLInputDataOK,
                                                           Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateIgnoreTermination(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateIgnoreWarnings(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                              const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanTransform(const Ref<IyFiletype>& Filetype) override { return CanValidate(Filetype); }

 private:
  // Kind: 0 none, 1 warnings, 2 warnings and the three codes.
  bool Forgiving(int Kind, const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                 const Ref<IyXMLInputData>& XMLInputData, const Ref<IyOutputStream>& OutputStream,
                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                 Ref<IyXMLErrs>& XSLTMessages);
  bool ToURL(int Kind, const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
             const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXOMInputTree>& XOMInputTree,
             const Ref<IyURL>& OutputURL, const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
             Ref<IyXMLInputData>& OutputXMLInputData, Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages);
};
