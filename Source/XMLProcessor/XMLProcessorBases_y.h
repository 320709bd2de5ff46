// The processor bases: the interfaces of the XML, XPath, XSLT and
// object-model processors and the base classes that route the general
// requests to the few operations a processor implements.
//
// This is the part the engine's processors need today. Still to come with
// the processor framework: Validate (the dispatch by the document's
// footprint: schema kind, DOCTYPE and root namespace), the Schematron,
// schema-file, HTML, JSON, XProc and stylesheet validations, the companion
// processors, the XPath overloads with stylesheet parameters, the
// transformation to a URL and the processor managers.
//
// Check of a kind other than an XML document fails with "Cannot check %s.".
// Still to come: Validate (needs the file type's footprint), the file
// validations, companion processors and the managers.
#pragma once

#include <vector>

#include "Text/Streams_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLInputData_y.h"
#include "XML/XMLSchemas_y.h"

// ------------------------------------------------------------ parameters
struct IyXSLTParameters : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C0E4A93-1B7F-4D25-8E36-A9F2D05C7B18}");
  virtual Integer getCount() = 0;
  virtual String getLocalNames(Integer Index) = 0;
  // Empty for a parameter without namespace.
  virtual String getNamespaces(Integer Index) = 0;
  virtual String getValues(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXSLTParameters);

class CyXSLTParameters final : public CyObject, public virtual IyXSLTParameters {
 public:
  void Add(StringView LocalName, StringView Namespace, StringView Value);
  Integer getCount() override { return static_cast<Integer>(_Items.size()); }
  String getLocalNames(Integer Index) override { return At(Index).LocalName; }
  String getNamespaces(Integer Index) override { return At(Index).Namespace; }
  String getValues(Integer Index) override { return At(Index).Value; }

 private:
  struct TyItem {
    String LocalName, Namespace, Value;
  };
  const TyItem& At(Integer Index);
  std::vector<TyItem> _Items;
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
};
Y_REGISTER_INTERFACE(IyXMLProcessor);

class CyXMLProcessor : public CyObject, public virtual IyXMLProcessor {
 public:
  bool Check(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanCheck(const Ref<IyFiletype>& Filetype) override;
};

// ------------------------------------------------------------- XPath
struct IyXPathProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C608EA14-3D7F-4295-EB06-4192F5DAB378}");
  // The document's tree, then EvaluateFromXOMInputTree; nil with XPathErr
  // cleared and the parse errors in XMLErrs when it cannot be opened.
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
};
Y_REGISTER_INTERFACE(IyXSLTProcessor);

class CyXSLTProcessor : public CyObject, public virtual IyXSLTProcessor {
 public:
  bool TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXMLInputData>& XMLInputData, const Ref<IyOutputStream>& OutputStream,
                                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver,
                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) override;
};
