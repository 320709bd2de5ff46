// The Java processors: well-formedness, DTD and XML Schema validation with
// Xerces, Relax NG validation (XML and compact syntax) with Jing, and trees,
// XPath (1.0, 2.0, 3.1) and XSLT with Saxon-HE, each over one Java processor
// object of the system's Java classes (Java/), made by the processor factory.
//
// Every call makes its own bridge objects (JavaBridge_y): the document's
// input, the views of the native lists it needs, a fresh error writer, a
// resolver bound to it and a redirector; it passes them to the Java method
// and turns the writer's text into errors (JavaXMLErr_y). No state survives
// a call on either side, so calls need no lock and may run on any attached
// thread at once. Schema pools are the compiled schemas over global
// references: they hold no native view and serve any thread.
//
// The name with version of each processor is the name and the version of
// the library jar that was loaded.
//
// XPath "1.0" runs in Saxon's backwards-compatible mode. The schema pools
// (OpenRelaxNCSchemaPool, OpenRelaxNGSchemaPool and the like) are the compiled
// schemas over global references and serve any thread. An XPath error is the
// first record of the error writer, its columns mapped back onto the expression
// as written (AdjustXPathErr).
#pragma once

#include <atomic>
#include <mutex>

#include "XML/XMLSaxonLocation_y.h"
#include "XMLProcessor/JavaBridge_y.h"

// Raised instead of calling Java from a thread that cannot: the Java host is
// not running or the thread is not attached to it. Unlike a failure inside
// Java, which ends the program, the caller may catch it and report it.
class EJavaNotRunning : public QuillException {
 public:
  using QuillException::QuillException;
};
// Raises EJavaNotRunning unless the calling thread can call Java. The Saxon-HE
// processors check it when they are made and before each tree or
// evaluation call.
void CheckJavaUsableOnThisThread();

// A processor's Java object, made by Make on its first use,
// and the processor's information. Making the object loads its library's
// classes (a tenth of a second and more for Saxon-HE), which listing or
// naming the processors, as the first update of the actions does, must not
// wait for: the name is known at once; the version, and so the name with
// version, is asked of the object. Made once under a lock on a thread that
// can call Java (checked when the processor is made too); a failure is
// raised to the caller and the next use tries again.
class CyJavaProcessorObject final : public CyObject, public virtual IyProcessorInfo {
 public:
  using TyMake = RJavaObject (*)();
  CyJavaProcessorObject(TyMake Make, StringView Name);
  // The object, made now unless it was before.
  const RJavaObject& Object();
  String getName() override { return _Name; }
  // The name and the loaded library's version, from its first digit.
  String getNameWithVersion() override;

 private:
  const TyMake _Make;
  const String _Name;
  std::mutex _Lock;
  std::atomic<bool> _Made{false};
  RJavaObject _Object;
  String _NameWithVersion;
};

// ------------------------------------------------------------- validation
class CyJavaXMLProcessor : public CyXMLProcessor {
 public:
  bool CheckXMLDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyObject> OpenRelaxNCSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                      const Ref<IyRelaxNCSchemas>& RelaxNCSchemas, Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyObject> OpenRelaxNGSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                      const Ref<IyRelaxNGSchemas>& RelaxNGSchemas, Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyObject> OpenXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData, const Ref<IySchemaLocationMap>& XMLSchemas,
                                  Ref<IyXMLErrs>& XMLErrs) override;
  // A non-empty DTD asks for validation against the document's DTD; any
  // pool may be nil.
  bool ValidateXMLDocument_POOL_(const Ref<IyXMLInputData>& XMLInputData, StringView DTD,
                                 const Ref<IyObject>& RelaxNCSchemaPool, const Ref<IyObject>& RelaxNGSchemaPool,
                                 const Ref<IyObject>& XMLSchemaPool, Ref<IyXMLErrs>& XMLErrs) override;
  // Never asked of a Java processor: ends the program.
  bool CanValidateXMLDocument_POOL_(StringView, const Ref<IyObject>&, const Ref<IyObject>&,
                                    const Ref<IyObject>&) override;
  // Any list may be nil; a Relax NG list must hold exactly one schema
  // ("INTERNAL ERROR: RelaxNCSchemas.Count <> 1" otherwise, nothing called).
  bool ValidateXMLDocument_NO_POOL_(const Ref<IyXMLInputData>& XMLInputData, StringView DTD,
                                    const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                    const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                    const Ref<IySchemaLocationMap>& XMLSchemas, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateXMLDocument_NO_POOL_(StringView, const Ref<IyRelaxNCSchemas>&, const Ref<IyRelaxNGSchemas>&,
                                       const Ref<IySchemaLocationMap>&) override;
  bool ValidateXMLDocumentAgainstDTD(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocumentAgainstRelaxNCSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                   const Ref<IyObject>& RelaxNCSchemaPool,
                                                   Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>& XMLInputData,
                                                             const Ref<IyRelaxNCSchemas>& RelaxNCSchemas,
                                                             Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocumentAgainstRelaxNGSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                                   const Ref<IyObject>& RelaxNGSchemaPool,
                                                   Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(const Ref<IyXMLInputData>& XMLInputData,
                                                             const Ref<IyRelaxNGSchemas>& RelaxNGSchemas,
                                                             Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocumentAgainstXMLSchemaPool(const Ref<IyXMLInputData>& XMLInputData,
                                               const Ref<IyObject>& XMLSchemaPool, StringView DTDName,
                                               Ref<IyXMLErrs>& XMLErrs) override;
  bool ValidateXMLDocumentAgainstXMLSchemas(const Ref<IyXMLInputData>& XMLInputData,
                                            const Ref<IySchemaLocationMap>& XMLSchemas, StringView DTDName,
                                            Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return _JavaProcessor; }

 protected:
  CyJavaXMLProcessor(CyJavaProcessorObject::TyMake Make, StringView Name);

 private:
  const Ref<CyJavaProcessorObject> _JavaProcessor;
  // Opens the pool of List (the Java view of Schemas) once every schema of
  // Schemas may be read.
  Ref<IyObject> OpenPool(const char* Method, const char* ListClass, const RJavaObject& List,
                         const Ref<IySchemaLocationMap>& Schemas, const Ref<IyXMLInputData>& XMLInputData,
                         Ref<IyXMLErrs>& XMLErrs);
};

class CyXerces2XMLProcessor final : public CyJavaXMLProcessor {
 public:
  CyXerces2XMLProcessor();
  bool CanCheckXMLDocument() override { return true; }
  bool CanValidateXMLDocumentAgainstDTD() override { return true; }
  bool CanValidateXMLDocumentAgainstRelaxNCSchemaPool() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNGSchemaPool() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_() override { return false; }
  bool CanValidateXMLDocumentAgainstXMLSchemaPool() override { return true; }
  bool CanValidateXMLDocumentAgainstXMLSchemas() override { return true; }
};

class CyJingRelaxNG2018XMLProcessor final : public CyJavaXMLProcessor {
 public:
  CyJingRelaxNG2018XMLProcessor();
  bool CanCheckXMLDocument() override { return true; }
  bool CanValidateXMLDocumentAgainstDTD() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNCSchemaPool() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNGSchemaPool() override { return true; }
  bool CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_() override { return true; }
  bool CanValidateXMLDocumentAgainstXMLSchemaPool() override { return false; }
  bool CanValidateXMLDocumentAgainstXMLSchemas() override { return false; }
};

class CyJingRelaxNC2018XMLProcessor final : public CyJavaXMLProcessor {
 public:
  CyJingRelaxNC2018XMLProcessor();
  bool CanCheckXMLDocument() override { return true; }
  bool CanValidateXMLDocumentAgainstDTD() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNCSchemaPool() override { return true; }
  bool CanValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_() override { return true; }
  bool CanValidateXMLDocumentAgainstRelaxNGSchemaPool() override { return false; }
  bool CanValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_() override { return false; }
  bool CanValidateXMLDocumentAgainstXMLSchemaPool() override { return false; }
  bool CanValidateXMLDocumentAgainstXMLSchemas() override { return false; }
};

// ------------------------------------------------------------------ trees
// A Saxon tree (or the map or array of a JSON text) over a global
// reference: it may go to other attached threads and be kept across calls.
struct IyJavaXOMInputTree : virtual IyXOMInputTree {
  static constexpr TGUID IID = MakeGUID("{1B5FB90D-6C0A-4CFB-9AB3-DBA935A3160C}");
  virtual void setFiletype(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IyJavaXOMInputTree);

class CyJavaXOMInputTree final : public CyJavaAutoObject, public virtual IyJavaXOMInputTree {
 public:
  CyJavaXOMInputTree(TJavaRef ID, bool IsGlobalRef) : CyJavaAutoObject(ID, IsGlobalRef) {}
  Ref<IyFiletype> Filetype() override { return _Filetype; }
  void setFiletype(const Ref<IyFiletype>& Filetype) override { _Filetype = Filetype; }

 private:
  Ref<IyFiletype> _Filetype;
};

// After a large tree was dropped: a full collection of the Java heap (when
// the host runs; the calling thread attached), which gives the heap's free
// part above its free ratio back to the system, then the C heap's free
// pages (malloc_trim). Any thread; a collection stops every Java thread for
// its length (some tens of milliseconds over a small live heap).
void ReturnFreeMemoryToTheSystem();

// Nil for a null object; else a tree over a new reference to it.
Ref<IyXOMInputTree> JavaXOMInputTreeFromJavaObject(const RJavaObject& JavaObject, const Ref<IyFiletype>& Filetype,
                                                   bool IsGlobalRef);

class CyJavaXOMProcessor : public CyXOMProcessor {
 public:
  // The document as a W3C DOM over a global reference, seen through the
  // system's DOM interfaces; nil with the errors when it is not well-formed.
  Ref<IXMLDOMDocument2> OpenXMLDOMDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  // The same over a local reference of the calling thread.
  RJavaObject OpenXMLInputTree(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs);
  // A JSON document gives its map or array, an XML one its Saxon tree.
  Ref<IyXOMInputTree> OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>& XMLInputData,
                                                       Ref<IyXMLErrs>& XMLErrs) override;
  // The element at a position (the last whose start tag ends at or before
  // it), as a tree with the searched tree's file type; nil for none and for
  // a tree that is no node.
  Ref<IyXOMInputTree> FindTree(const Ref<IyXOMInputTree>& XOMInputTree, Integer Line, Integer Linepos);
  // The same element seen as a DOM node.
  Ref<IXMLDOMNode> Find(const Ref<IyXOMInputTree>& XOMInputTree, Integer Line, Integer Linepos) override;
  // The distinct names in the tree, sorted; nil (an empty list) for a tree
  // that is no node, such as a JSON text's map.
  Ref<IXMLDOMXOMList> GetAllAttributeNameList(const Ref<IyXOMInputTree>& XOMInputTree);
  Ref<IXMLDOMXOMList> GetAllElementNameList(const Ref<IyXOMInputTree>& XOMInputTree);
  Ref<IyFastStringList> GetAllAttributeNames(const Ref<IyXOMInputTree>& XOMInputTree) override;
  Ref<IyFastStringList> GetAllElementNames(const Ref<IyXOMInputTree>& XOMInputTree) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return _JavaProcessor; }

 protected:
  CyJavaXOMProcessor(CyJavaProcessorObject::TyMake Make, StringView Name);

 private:
  const Ref<CyJavaProcessorObject> _JavaProcessor;
  Ref<IXMLDOMXOMList> Names(const char* Method, const Ref<IyXOMInputTree>& XOMInputTree);
};

class CySaxonHE12XOMProcessor final : public CyJavaXOMProcessor {
 public:
  CySaxonHE12XOMProcessor();
};

// ------------------------------------------------------------------ XPath
class CyJavaXPathProcessor : public CyXPathProcessor {
 public:
  // XMLInputTree: a Java DOM node (the document of OpenXMLInputTree, or any
  // node of it, which is then the context) or nil.
  Ref<IXMLDOMXPathList> EvaluateFromXMLInputTree(StringView Expression, const Ref<IyObject>& XMLInputTree,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 const Ref<IyXSLTParameters>& XSLTParameters, Ref<IyXMLErr>& XPathErr);
  Ref<IXMLDOMXPathList> EvaluateFromXMLInputTree(StringView Expression, const Ref<IyObject>& XMLInputTree,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 Ref<IyXMLErr>& XPathErr) override;
  Ref<IXMLDOMXPathList> EvaluateFromXOMInputTree(StringView Expression, const Ref<IyXOMInputTree>& XOMInputTree,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 const Ref<IyXSLTParameters>& XSLTParameters, Ref<IyXMLErr>& XPathErr);
  Ref<IXMLDOMXPathList> EvaluateFromXOMInputTree(StringView Expression, const Ref<IyXOMInputTree>& XOMInputTree,
                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                 Ref<IyXMLErr>& XPathErr) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return _JavaProcessor; }
  String getVersion() const { return _Version; }
  // In one call: for each XPath 3.1 path, in order, the line, column and
  // attribute name (empty for other nodes) of the one node it selects in the
  // tree; Line -1 where it selects none, several, or fails.
  struct TyNodePosition {
    Integer Line = -1, Linepos = -1;
    String AttributeName;
  };
  std::vector<TyNodePosition> LocateNodes(const std::vector<String>& Paths, const Ref<IyXOMInputTree>& XOMInputTree,
                                          const Ref<IyXMLPrefixMappings>& XMLPrefixMappings);

 protected:
  CyJavaXPathProcessor(CyJavaProcessorObject::TyMake Make, StringView Name, StringView Version);

 private:
  const Ref<CyJavaProcessorObject> _JavaProcessor;
  String _Version;
  Ref<IXMLDOMXPathList> Evaluate(const char* Signature, StringView Expression, const RJavaObject& Tree,
                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                 const Ref<IyXSLTParameters>& XSLTParameters, Ref<IyXMLErr>& XPathErr);
};

class CySaxonHE12XPathProcessor final : public CyJavaXPathProcessor {
 public:
  // Version: "1.0", "2.0" or "3.1".
  explicit CySaxonHE12XPathProcessor(StringView Version);
  Ref<IyXOMProcessor> OpenXOMProcessor() override { return New<CySaxonHE12XOMProcessor>(); }
};

// Where Saxon reports the one node an XPath 3.1 location path selects in a
// document: its line and column and, for a path with an attribute step, the
// text after the path's first "@" (the selected attribute's own name where
// that text is a test, as in "@*[local-name() = 'n']"). Nil for no node, several nodes, or a
// document or expression that fails.
class CyXMLSaxonLocation final : public CyObject, public virtual IyXMLSaxonLocation {
 public:
  CyXMLSaxonLocation(Integer Line, Integer Linepos, StringView AttributeName)
      : _Line(Line), _Linepos(Linepos), _AttributeName(AttributeName) {}
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  String getAttributeName() override { return _AttributeName; }
  // By line, position, then attribute name; anything else as objects.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  Integer _Line, _Linepos;
  String _AttributeName;
};
Ref<IyXMLSaxonLocation> XMLSaxonLocationFromXPath(const Ref<IyXMLInputData>& XMLInputData, StringView XPath);

// The same for many paths over one document: every path is evaluated over
// one Saxon tree (with the footprint's prefixes), the tree given or parsed
// on the first question. A document that does not parse answers nil to
// every path.
class CyXMLSaxonLocator final {
 public:
  explicit CyXMLSaxonLocator(const Ref<IyXMLInputData>& XMLInputData) : _XMLInputData(XMLInputData) {}
  // Tree: a Saxon tree of XMLInputData.
  CyXMLSaxonLocator(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXOMInputTree>& Tree)
      : _XMLInputData(XMLInputData), _Tree(Tree) {}
  Ref<IyXMLSaxonLocation> Locate(StringView XPath);
  // The same for many paths, in their order, in one call to Java.
  std::vector<Ref<IyXMLSaxonLocation>> LocateAll(const std::vector<String>& XPaths);

 private:
  bool Open();
  Ref<IyXMLInputData> _XMLInputData;
  bool _Opened = false;
  Ref<IyXOMInputTree> _Tree;
  Ref<IyXMLPrefixMappings> _Mappings;
  Ref<CySaxonHE12XPathProcessor> _XPathProcessor;
};

// ------------------------------------------------------------------- XSLT
class CyJavaXSLTProcessor : public CyXSLTProcessor {
 public:
  using CyXSLTProcessor::TransformFromXOMInputTree;
  // A stylesheet's own result documents are refused with an error; a
  // failed write of the principal result fails the transformation.
  bool TransformFromXOMInputTree(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                                 const Ref<IyXOMInputTree>& XOMInputTree, const Ref<IyOutputStream>& OutputStream,
                                 const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList, bool ResultDocumentResolver,
                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) override;
  // Runs the stylesheet, over "<root/>" when XMLInputDataOK is given, else
  // without a source; the output is dropped.
  bool Validate(const Ref<IyXMLInputData>& XSLTInputData, const Ref<IyXSLTParameters>& XSLTParameters,
                const Ref<IyXMLInputData>& XMLInputDataOK, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidate(const Ref<IyFiletype>& Filetype) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return _JavaProcessor; }

 protected:
  CyJavaXSLTProcessor(CyJavaProcessorObject::TyMake Make, StringView Name);

 private:
  const Ref<CyJavaProcessorObject> _JavaProcessor;
};

class CySaxonHE12XSLTProcessor final : public CyJavaXSLTProcessor {
 public:
  CySaxonHE12XSLTProcessor();
  Ref<IyXOMProcessor> OpenXOMProcessor() override { return New<CySaxonHE12XOMProcessor>(); }
};

// The version text the Java processor object reports ("" when it has none).
String JavaProcessorVersion(const RJavaObject& JavaProcessor);
