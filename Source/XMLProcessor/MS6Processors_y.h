// The processors that run on the XML engine: the object-model processor
// (documents parsed into engine documents with CDATA sections and entity
// references merged into text), the XML processor (well-formedness, DTD
// and XML Schema validation), the XPath 1.0 processor and the XSLT 1.0
// processor. Each takes the factory "MSXML 6" at construction, holds no
// other state and may run on any thread; every engine object it makes
// lives within one call, except the trees, lists and schema caches it hands
// out. Every failure of the engine becomes an error record.
//
// CyMS6XOMProcessor parses without white-space-only text, with attribute
// values normalised, and merges through the text expert. CyMS6XMLProcessor
// compiles every schema of a cache in order, the first failure deciding;
// namespaces a cache lists without a schema are compared in code.
// CyMS6XPathProcessor sets "SelectionNamespaces" from the caller's prefixes
// (never "xml..." or the empty prefix). CyMS6XSLTProcessor compiles the
// stylesheet through a template, passes parameters as strings by name and
// namespace and writes the result bytes to the caller's stream; CanValidate
// takes stylesheets by their file kind. Every load that fails or raises, every
// compile, parameter and run failure becomes a CyMSXMLErrs record.
#pragma once

#include "XML/MSXMLFactory_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

// After a document validated against a schema cache: the error naming the
// first element of Document, in document order, in a namespace that Cache
// lists without a schema (nothing checked that element); nil when every
// such namespace is unused. A cache that raises for a namespace counts as
// having no schema for it.
Ref<IyXMLError> NamespaceWithoutSchemaError(const Ref<IXMLDOMSchemaCollection2>& Cache,
                                            const Ref<IXMLDOMNode>& Document, StringView URLText);

struct IyMSXOMInputTree : virtual IyXOMInputTree {
  static constexpr TGUID IID = MakeGUID("{F92B1D47-6A03-48C8-BE39-74C528ADE6AB}");
  virtual Ref<IXMLDOMNode> XMLDOMNode() = 0;
};
Y_REGISTER_INTERFACE(IyMSXOMInputTree);

// Immutable; keeps its document alive.
class CyMSXOMInputTree final : public CyObject, public virtual IyMSXOMInputTree {
 public:
  CyMSXOMInputTree(const Ref<IXMLDOMNode>& XMLDOMNode, const Ref<IyFiletype>& Filetype)
      : _Filetype(Filetype), _XMLDOMNode(XMLDOMNode) {}
  Ref<IyFiletype> Filetype() override { return _Filetype; }
  Ref<IXMLDOMNode> XMLDOMNode() override { return _XMLDOMNode; }

 private:
  Ref<IyFiletype> _Filetype;
  Ref<IXMLDOMNode> _XMLDOMNode;
};

// Shared by the processors: the factory "MSXML 6" and its processor
// information.
class CyMS6ProcessorPart {
 public:
  CyMS6ProcessorPart();
  Ref<IyProcessorInfo> ProcessorInfo() const;

 protected:
  Ref<IyMSXMLFactory> _MSXMLFactory;
};

class CyMS6XOMProcessor final : public CyXOMProcessor, private CyMS6ProcessorPart {
 public:
  // The parsed, normalised document; nil with XMLErrs on failure.
  Ref<IXMLDOMNode> OpenXMLInputTree(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs);
  Ref<IXMLDOMDocument2> OpenXMLDOMDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyXOMInputTree> OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>& XMLInputData,
                                                       Ref<IyXMLErrs>& XMLErrs) override;
  // Not offered: EAssertionFailed.
  Ref<IXMLDOMNode> Find(const Ref<IyXOMInputTree>& XOMInputTree, Integer Line, Integer Linepos) override;
  Ref<IyFastStringList> GetAllAttributeNames(const Ref<IyXOMInputTree>& XOMInputTree) override;
  Ref<IyFastStringList> GetAllElementNames(const Ref<IyXOMInputTree>& XOMInputTree) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return ProcessorInfo(); }
};

class CyMS6XMLProcessor final : public CyXMLProcessor, private CyMS6ProcessorPart {
 public:
  // ReadExternals false: CheckXMLDocument checks well-formedness alone, as a
  // non-validating parser does, reading neither the external DTD subset nor
  // any external entity (one that cannot be read is no well-formedness
  // error), and builds no tree; only a text that fails so and has an
  // external DTD is checked again with it read (the DTD may bind a prefix
  // the text uses), its own errors standing when that fails too.
  explicit CyMS6XMLProcessor(bool ReadExternals = true) : _ReadExternals(ReadExternals) {}
  bool CheckXMLDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanCheckXMLDocument() override { return true; }
  // Relax NG and combined pools are not offered: EAssertionFailed.
  Ref<IyObject> OpenRelaxNCSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyRelaxNCSchemas>&,
                                      Ref<IyXMLErrs>&) override;
  Ref<IyObject> OpenRelaxNGSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyRelaxNGSchemas>&,
                                      Ref<IyXMLErrs>&) override;
  // A schema cache of every schema in order; nil with XMLErrs at the first
  // schema that cannot be read or compiled.
  Ref<IyObject> OpenXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData, const Ref<IySchemaLocationMap>& XMLSchemas,
                                  Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocument_POOL_(const Ref<IyXMLInputData>&, StringView, const Ref<IyObject>&, const Ref<IyObject>&,
                                 const Ref<IyObject>&, Ref<IyXMLErrs>&) override;
  bool CanValidateXMLDocument_POOL_(StringView, const Ref<IyObject>&, const Ref<IyObject>&,
                                    const Ref<IyObject>&) override;
  bool ValidateXMLDocument_NO_POOL_(const Ref<IyXMLInputData>&, StringView, const Ref<IyRelaxNCSchemas>&,
                                    const Ref<IyRelaxNGSchemas>&, const Ref<IySchemaLocationMap>&,
                                    Ref<IyXMLErrs>&) override;
  bool CanValidateXMLDocument_NO_POOL_(StringView, const Ref<IyRelaxNCSchemas>&, const Ref<IyRelaxNGSchemas>&,
                                       const Ref<IySchemaLocationMap>&) override;
  bool ValidateXMLDocumentAgainstDTD(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXMLDocumentAgainstDTD() override { return true; }
  bool ValidateXMLDocumentAgainstRelaxNCSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyObject>&,
                                                   Ref<IyXMLErrs>&) override;
  bool CanValidateXMLDocumentAgainstRelaxNCSchemaPool() override { return false; }
  bool ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>&, const Ref<IyRelaxNCSchemas>&,
                                                             Ref<IyXMLErrs>&) override;
  bool CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_() override { return false; }
  bool ValidateXMLDocumentAgainstRelaxNGSchemaPool(const Ref<IyXMLInputData>&, const Ref<IyObject>&,
                                                   Ref<IyXMLErrs>&) override;
  bool CanValidateXMLDocumentAgainstRelaxNGSchemaPool() override { return false; }
  bool ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>&, const Ref<IyRelaxNGSchemas>&,
                                                             Ref<IyXMLErrs>&) override;
  bool CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_() override { return false; }
  bool ValidateXMLDocumentAgainstXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                               const Ref<IyObject>& XMLSchemaPool, StringView DTDName,
                                               Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXMLDocumentAgainstXMLSchemaPool() override { return true; }
  bool ValidateXMLDocumentAgainstXMLSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                            const Ref<IySchemaLocationMap>& XMLSchemas, StringView DTDName,
                                            Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXMLDocumentAgainstXMLSchemas() override { return true; }
  Ref<IyProcessorInfo> getProcessorInfo() override { return ProcessorInfo(); }

 private:
  bool _ReadExternals;
};

class CyMS6XPathProcessor final : public CyXPathProcessor, private CyMS6ProcessorPart {
 public:
  // XMLInputTree is an engine node. Nil with XPathErr when the expression
  // fails (its column mapped back into Expression as written).
  Ref<IXMLDOMXPathList> EvaluateFromXMLInputTree(StringView Expression, const Ref<IyObject>& XMLInputTree,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 Ref<IyXMLErr>& XPathErr) override;
  Ref<IXMLDOMXPathList> EvaluateFromXOMInputTree(StringView Expression, const Ref<IyXOMInputTree>& XOMInputTree,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 Ref<IyXMLErr>& XPathErr) override;
  Ref<IyXOMProcessor> OpenXOMProcessor() override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return ProcessorInfo(); }
};

// The "SelectionNamespaces" text of the mappings: xmlns:P="URI" joined by
// blanks, leaving out empty prefixes and those starting with "xml" in any
// case. The URI stands in double quotes, or in single quotes when it holds
// a double quote, so that it cannot end its declaration.
String SelectionNamespacesOf(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings);

class CyMS6XSLTProcessor final : public CyXSLTProcessor, private CyMS6ProcessorPart {
 public:
  using CyXSLTProcessor::TransformFromXOMInputTree;
  // Without a tree the stylesheet runs over "<root/>". Parameters are
  // passed as strings, by name and namespace. Stylesheets may not write
  // files, create folders or write to the network, and read documents
  // through the system's file systems under the stylesheet's policy.
  bool TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXOMInputTree>& XOMInputTree, const Ref<IyOutputStream>& OutputStream,
                                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver,
                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) override;
  // Runs the stylesheet over "<root/>" and discards the output.
  bool Validate(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) override;
  // An XML document; the stylesheet vocabulary comes with the file type's
  // footprint.
  bool CanValidate(const Ref<IyFiletype>& Filetype) override;
  Ref<IyXOMProcessor> OpenXOMProcessor() override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return ProcessorInfo(); }
};
