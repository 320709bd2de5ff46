// The document work of one sync-thread pass, in two halves. On the main
// thread CollectData_SYNCHRONIZED takes what the pass needs from the
// editor's and the XPath evaluator's sync controls (a snapshot of the
// document as XML input, copies of its prefix mappings, the expression, the
// file type, the node at the caret) and records what the pass prepares. On
// the sync thread ProcessData_IN_THREAD builds the outline's DOM document and
// evaluates the expression, with an expression error placed on its token.
// The results stay here until the views are opened on the main thread.
//
// The two halves never overlap (the sync thread waits for the main thread
// during collection, the main thread does not touch the object during
// processing), so there is no lock. The XPath processor's input tree is kept
// between passes with the document stamp it was parsed from: passes that
// change only the expression reuse it. The names of a new tree are
// published for the XPath box's completion (Completion/XMLFocus_y:
// SetXPathEvaluationNames), which then never works on a large document's
// tree on the main thread. The sync
// thread lets the processor go of it (ReleaseMemory_IN_THREAD) once no pass
// has run for a while, and the memory goes back to the system.
//
// A pass that built a tree (the outline's document or the XPath input tree)
// leaves the Java heap grown by the garbage of its build and by the tree it
// replaced, which the views let go when they open the new one: the Java
// machine collects its old generation only once it is full, so without a
// collection the heap stays at both trees for good. Such a pass marks memory
// to give back (getMemoryToGiveBack); the sync thread, once it has been
// quiet for a moment after the pass, has it given back
// (GiveMemoryBack_IN_THREAD: one full collection, then the C heaps' free
// pages).
#pragma once

#include <atomic>
#include <functional>

#include "Sync/SyncControl_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

struct IySyncThreadXMLProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{DF5E6D3E-A580-4FDA-8CD2-F7011E177D08}");
  // Main thread.
  virtual void CollectData_SYNCHRONIZED(const Ref<IySyncControl>& Editor, const Ref<IySyncControl>& XPathEvaluator,
                                        bool PrepareXMLDOMDocument, bool PrepareXMLNode, bool PrepareXPath) = 0;
  // Sync thread.
  virtual void ProcessData_IN_THREAD() = 0;
  virtual Ref<IyFiletype> getFiletype() = 0;
  virtual Ref<IXMLDOMDocument2> getXMLDOMDocument() = 0;
  virtual Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() = 0;
  virtual Ref<IxXMLNode> getXMLNode() = 0;
  virtual Ref<IyProcessorInfo> getXPathProcessorInfo() = 0;
  virtual String getXPathPrefixDefaultNamespace() = 0;
  virtual String getXPathPrefixDefaultNamespaceForViewing() = 0;
  virtual Ref<IXMLDOMXPathList> getXPathXMLDOMXPathList() = 0;
  virtual Ref<IyXMLErrs> getXPathXMLErrs() = 0;
  virtual Ref<IyXMLErr> getXPathXPathErr() = 0;
  // True while the expression is being evaluated over a built tree (any
  // thread): a change of the expression or the text then stops the run,
  // which ends the evaluation and keeps the tree.
  virtual bool getEvaluating() = 0;
  // True while the processor keeps an input tree between passes (sync
  // thread).
  virtual bool getHoldsTree() = 0;
  // Drops the kept input tree and the result list it gave (the views keep
  // theirs) and returns the free memory of
  // the Java and C heaps to the system. Sync thread.
  virtual void ReleaseMemory_IN_THREAD() = 0;
  // True once a pass built a tree and the memory it left free has not been
  // given back since (sync thread).
  virtual bool getMemoryToGiveBack() = 0;
  // Returns the free memory of the Java and C heaps to the system and clears
  // the mark. Sync thread, after the views took the pass's results.
  virtual void GiveMemoryBack_IN_THREAD() = 0;
};
Y_REGISTER_INTERFACE(IySyncThreadXMLProcessor);

class CySyncThreadXMLProcessor final : public CyObject, public virtual IySyncThreadXMLProcessor {
 public:
  using TyXOMProcessorFactory = std::function<Ref<IyXOMProcessor>()>;
  // The reason of the outline's error for a document that is neither XML
  // nor JSON.
  static constexpr StringView InvalidXOMReason = u"Invalid XOM";

  // The XPath processor the user chose and new Saxon-HE tree processors for
  // the outline's document; tests give their own. The user's processor is
  // opened on the sync thread by the first pass that evaluates (the options
  // are readable there), so making this object on the main thread never
  // waits for the processors' manager, which a start-up thread may still be
  // making.
  CySyncThreadXMLProcessor();
  CySyncThreadXMLProcessor(const Ref<IyXPathProcessor>& XPathProcessor, TyXOMProcessorFactory NewXOMProcessor);
  // Withdraws the published tree.
  ~CySyncThreadXMLProcessor() noexcept override;

  void CollectData_SYNCHRONIZED(const Ref<IySyncControl>& Editor, const Ref<IySyncControl>& XPathEvaluator,
                                bool PrepareXMLDOMDocument, bool PrepareXMLNode, bool PrepareXPath) override;
  void ProcessData_IN_THREAD() override;
  Ref<IyFiletype> getFiletype() override { return _Filetype; }
  Ref<IXMLDOMDocument2> getXMLDOMDocument() override { return _XMLDOMDocument; }
  Ref<IyXMLElementWithAttributes> getXMLElementWithAttributes() override { return _XMLElementWithAttributes; }
  Ref<IxXMLNode> getXMLNode() override { return _XMLNode; }
  Ref<IyProcessorInfo> getXPathProcessorInfo() override { return _XPathProcessorInfo; }
  String getXPathPrefixDefaultNamespace() override { return _XPathPrefixDefaultNamespace; }
  String getXPathPrefixDefaultNamespaceForViewing() override { return _XPathPrefixDefaultNamespaceForViewing; }
  Ref<IXMLDOMXPathList> getXPathXMLDOMXPathList() override { return _XPathXMLDOMXPathList; }
  Ref<IyXMLErrs> getXPathXMLErrs() override { return _XPathXMLErrs; }
  Ref<IyXMLErr> getXPathXPathErr() override { return _XPathXPathErr; }
  bool getEvaluating() override { return _Evaluating.load(); }
  bool getHoldsTree() override { return bool(_XPathXOMInputTree); }
  void ReleaseMemory_IN_THREAD() override;
  bool getMemoryToGiveBack() override { return _MemoryToGiveBack; }
  void GiveMemoryBack_IN_THREAD() override;

  // How many input trees the XPath processor opened, for tests and
  // benchmarks.
  Integer getXOMInputTreeCount() const { return _XOMInputTreeCount; }

  // Places an evaluation error reported without an end column on the token
  // at its column within Expression: the token's extent, moved to the
  // offending token by the Saxon improver; a leading "@" is not part of
  // the span. An error without a column (-1) or one whose end column is
  // already known stays as it is.
  static void PlaceXPathErr(StringView Expression, const Ref<IyXMLErr>& XPathErr);

 private:
  void ProcessXMLDOMDocument();
  void ProcessXPath();
  // The user's XPath processor, once (see the default constructor).
  void OpenXPathProcessor();
  // No result; the input errors are one error with Reason (why the
  // document or the processor is not there).
  void FailXPath(StringView Reason);
  // Keeps Tree (nil: none) as the input tree of the document at SyncID and
  // publishes the names of a new one.
  void KeepXOMInputTree(const Ref<IyXOMInputTree>& Tree, Int64 SyncID);

  TyXOMProcessorFactory _NewXOMProcessor;
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
  Ref<IyXMLElementWithAttributes> _XMLElementWithAttributes;
  Ref<IxXMLNode> _XMLNode;
  Ref<IxXMLNode> _XMLRoot;
  Ref<IyXPathProcessor> _XPathProcessor;
  bool _XPathProcessorOpened = true;
  String _XPathProcessorError;
  Ref<IyProcessorInfo> _XPathProcessorInfo;
  String _XPathPrefixDefaultNamespace;
  String _XPathPrefixDefaultNamespaceForViewing;
  Ref<IXMLDOMXPathList> _XPathXMLDOMXPathList;
  Ref<IyXMLErrs> _XPathXMLErrs;
  Ref<IyXOMInputTree> _XPathXOMInputTree;
  Int64 _XPathXOMInputTreeSyncID = -1;
  Ref<IyXMLErr> _XPathXPathErr;
  Ref<IyXMLInputDataOrError> _XMLInputDataOrError;
  Int64 _XMLInputDataOrErrorSyncID = -1;
  Ref<IyXMLPrefixMappings> _XMLInputXMLPrefixMappings;
  Ref<IyXMLPrefixMappings> _XMLInputXMLPrefixMappingsWithPrefixDefaultNamespace;
  Ref<IyFiletype> _Filetype;
  String _XPath;
  bool _PrepareXMLDOMDocument = false;
  bool _PrepareXMLInputData = false;
  bool _PrepareXMLNode = false;
  bool _PrepareXPath = false;
  Integer _XOMInputTreeCount = 0;
  std::atomic<bool> _Evaluating{false};
  bool _NamesPublished = false;
  bool _MemoryToGiveBack = false;
};
