#include "Sync/SyncThreadXMLProcessor_y.h"

#include <malloc.h>

#include <chrono>

#include "Completion/XMLFocus_y.h"
#include "Completion/XPathCompletionAtCaret_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/Exceptions_y.h"
#include "System/XYZ30_y.h"
#include "XML/XMLDOMWrappers_y.h"
#include "XMLProcessor/JavaProcessors_y.h"
#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/XPath31ErrImprover_y.h"
#include "XPath31/XPath31CheckerWithCache_y.h"

namespace {

constexpr StringView SyntaxReasonID = u"XPST0003";
constexpr StringView SyntaxReasonDoc = u"https://www.w3.org/TR/xpath-31/#ERRXPST0003";

// A document without a tree whose parse error reports XMLErrs (nil: no
// error).
Ref<IXMLDOMDocument2> EmptyXMLDOMDocument(const Ref<IyXMLErrs>& XMLErrs) {
  return New<CyXMLDOMDocument2Wrapper>(XMLErrs);
}

// A list of one error with Reason, no location.
Ref<IyXMLErrs> OneXMLErr(StringView Reason) {
  return New<CyXMLErrs>(Ref<IyXMLErr>(New<CyXMLErr>(u"", Reason, errError)));
}

// A pass stopped on the sync thread (the thread is being stopped, or the
// text changed under the snapshot's reads) must not keep what it built: a
// processor that reads through Java turns the failed read into an error list,
// which would show a false error. Nothing on the main thread.
void CheckRunNotStopped() { CyXYZ30::Check_HACK_NO_THREAD_CHECK_ONLY_RESOLVER_(); }

}  // namespace

CySyncThreadXMLProcessor::CySyncThreadXMLProcessor()
    : _NewXOMProcessor([] { return Ref<IyXOMProcessor>(New<CySaxonHE12XOMProcessor>()); }),
      _XMLDOMDocument(EmptyXMLDOMDocument(nullptr)),
      _XPathProcessorOpened(false) {}

CySyncThreadXMLProcessor::CySyncThreadXMLProcessor(const Ref<IyXPathProcessor>& XPathProcessor,
                                                   TyXOMProcessorFactory NewXOMProcessor)
    : _NewXOMProcessor(std::move(NewXOMProcessor)),
      _XMLDOMDocument(EmptyXMLDOMDocument(nullptr)),
      _XPathProcessor(XPathProcessor) {}

CySyncThreadXMLProcessor::~CySyncThreadXMLProcessor() noexcept {
  if (_NamesPublished) SetXPathEvaluationNames(u"", -1, {}, {});
}

void CySyncThreadXMLProcessor::KeepXOMInputTree(const Ref<IyXOMInputTree>& Tree, Int64 SyncID) {
  _XPathXOMInputTree = Tree;
  _XPathXOMInputTreeSyncID = Tree ? SyncID : -1;
  if (!Tree) return;  // the names stay: they are of the stamp they name
  // The document's names for the XPath box, read here from the new tree.
  const Ref<IyURL> URL = _Filetype ? _Filetype->getURL() : nullptr;
  std::vector<String> Elements, Attributes;
  try {
    const Ref<IyXOMProcessor> XOM = _XPathProcessor->OpenXOMProcessor();
    if (URL && Query<IyJavaXOMInputTree>(Tree)) {
      if (const Ref<IyFastStringList> E = XOM->GetAllElementNames(Tree))
        for (Integer I = 0; I < E->getCount(); ++I) Elements.push_back(E->getValues(I));
      if (const Ref<IyFastStringList> A = XOM->GetAllAttributeNames(Tree))
        for (Integer I = 0; I < A->getCount(); ++I) Attributes.push_back(A->getValues(I));
    }
  } catch (const CyXYZ30StoppedException&) {
    throw;
  } catch (const std::exception&) {
    // No names: the box offers none of the document's.
  }
  SetXPathEvaluationNames(URL ? URL->getToStr() : String(), SyncID, std::move(Elements), std::move(Attributes));
  _NamesPublished = true;
}

void CySyncThreadXMLProcessor::ReleaseMemory_IN_THREAD() {
  if (!_XPathXOMInputTree) return;
  KeepXOMInputTree(nullptr, -1);
  _XPathXMLDOMXPathList = nullptr;
  GiveMemoryBack_IN_THREAD();
}

void CySyncThreadXMLProcessor::GiveMemoryBack_IN_THREAD() {
  _MemoryToGiveBack = false;
  ReturnFreeMemoryToTheSystem();
}

void CySyncThreadXMLProcessor::OpenXPathProcessor() {
  if (_XPathProcessorOpened) return;
  _XPathProcessorOpened = true;
  try {
    _XPathProcessor = CyProcessorSelector::GetXPathProcessor_SPECIFIED_BY_USER_();
  } catch (const Exception& E) {
    // An unknown version in the options, say: no processor, and the
    // evaluator says why.
    _XPathProcessorError = E.Message();
  }
}

void CySyncThreadXMLProcessor::CollectData_SYNCHRONIZED(const Ref<IySyncControl>& Editor,
                                                        const Ref<IySyncControl>& XPathEvaluator,
                                                        bool PrepareXMLDOMDocument, bool PrepareXMLNode,
                                                        bool PrepareXPath) {
  _Filetype = Editor->getFiletype();
  _XPath = XPathEvaluator->getXPath2();
  _PrepareXMLDOMDocument = PrepareXMLDOMDocument;
  _PrepareXMLInputData = PrepareXPath || PrepareXMLDOMDocument;
  _PrepareXMLNode = PrepareXMLNode;
  _PrepareXPath = PrepareXPath;
  if (_PrepareXMLInputData) {
    _XMLInputDataOrError = Editor->getXMLInputDataOrError();
    _XMLInputDataOrErrorSyncID = Editor->getSyncID();
    const Ref<IyXMLPrefixMappings> Mappings = Editor->getPrefixMappings();
    _XMLInputXMLPrefixMappings = Mappings ? Mappings->Clone() : nullptr;
    const Ref<IyXMLPrefixMappings> WithDefault = Editor->getPrefixMappingsWithPrefixDefaultNamespace(
        CyProcessorSelector::GetXPathPrefixDefaultNamespace(), CyProcessorSelector::IsXPath10());
    _XMLInputXMLPrefixMappingsWithPrefixDefaultNamespace = WithDefault ? WithDefault->Clone() : nullptr;
    _XPathPrefixDefaultNamespaceForViewing = CyProcessorSelector::GetXPathPrefixDefaultNamespaceForViewing();
  } else {
    _XMLInputDataOrError = nullptr;
    _XMLInputDataOrErrorSyncID = -1;
    _XMLInputXMLPrefixMappings = nullptr;
    _XMLInputXMLPrefixMappingsWithPrefixDefaultNamespace = nullptr;
    _XPathPrefixDefaultNamespaceForViewing.clear();
  }
  if (_PrepareXMLNode) _XMLNode = Editor->getXMLNode(_XMLRoot);
}

void CySyncThreadXMLProcessor::ProcessData_IN_THREAD() {
  // The snapshot lives only until the end of processing, whatever happens.
  // A long pass (a large document's tree) leaves the freed blocks of its
  // readers and parsers in the C library's heaps, resident until reused:
  // they go back to the system as the thread goes quiet (opening the
  // 100 MiB XML: 20 MiB; a trim costs a few milliseconds).
  struct TyRelease {
    CySyncThreadXMLProcessor& P;
    std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    ~TyRelease() {
      P._XMLInputDataOrError = nullptr;
      if (std::chrono::steady_clock::now() - Start >= std::chrono::seconds(1)) malloc_trim(0);
    }
  } Release{*this};
  if (_PrepareXMLDOMDocument) ProcessXMLDOMDocument();
  if (_PrepareXPath) ProcessXPath();
}

void CySyncThreadXMLProcessor::ProcessXMLDOMDocument() {
  const Ref<IyXMLInputData> Input = _XMLInputDataOrError ? _XMLInputDataOrError->getXMLInputData() : nullptr;
  if (!Input) return;  // the outline keeps what it shows
  // What the build leaves, stopped or not, is given back once it is over.
  _MemoryToGiveBack = true;
  const TyFiletypeID ID = _Filetype ? _Filetype->getID() : idText;
  Ref<IXMLDOMDocument2> Document;
  if (ID == idJSON) {
    Document = New<CyJSONXMLDOMDocumentBuilder>()->Build(Input);
  } else if (ID == idXML) {
    Ref<IyXMLErrs> XMLErrs;
    try {
      Document = _NewXOMProcessor()->OpenXMLDOMDocument(Input, XMLErrs);
    } catch (const EJavaNotRunning& E) {
      // Without the Java host the outline tells why it has no document.
      XMLErrs = OneXMLErr(E.Message());
    }
    if (!Document) Document = EmptyXMLDOMDocument(XMLErrs);
    // The outline opens the document element at once and asks for the
    // count of its children, which the tree finds by walking them all and
    // keeps (an index of them; 900,000 and more under a large document's
    // root: tens of milliseconds and a collection): asked here, the main
    // thread finds it kept.
    BestEffort([&] {
      if (const Ref<IXMLDOMElement> Root = Document->Get_documentElement()) Root->Get_childNodes()->Get_length();
    });
  } else {
    Document = EmptyXMLDOMDocument(OneXMLErr(InvalidXOMReason));
  }
  CheckRunNotStopped();
  _XMLDOMDocument = Document;
}

void CySyncThreadXMLProcessor::ProcessXPath() {
  OpenXPathProcessor();
  _XPathProcessorInfo = _XPathProcessor ? _XPathProcessor->getProcessorInfo() : nullptr;
  if (_XPath.empty()) {
    _XPathXMLDOMXPathList = nullptr;
    _XPathXMLErrs = nullptr;
    _XPathXPathErr = nullptr;
    return;
  }
  const Ref<IyXMLInputData> Input = _XMLInputDataOrError ? _XMLInputDataOrError->getXMLInputData() : nullptr;
  if (!Input) return FailXPath(_XMLInputDataOrError ? _XMLInputDataOrError->getError() : String());
  if (!GetXPath31CheckerWithCache()->Check(SyntaxReasonDoc, SyntaxReasonID, _XPath, xprExpr, _XPathXPathErr)) {
    _XPathXMLDOMXPathList = nullptr;
    _XPathXMLErrs = nullptr;
    return;
  }
  // The XPath 2.0 and 3.1 processors run in Java: without the host the
  // user's choice gives none, and the evaluator tells why.
  if (!_XPathProcessor && !_XPathProcessorError.empty()) return FailXPath(_XPathProcessorError);
  if (!_XPathProcessor)
    return FailXPath(JavaHostRunsOrStarts() ? u"No XPath processor is available."
                                            : u"The Java virtual machine is not running.");
  try {
    // The tree of an older text goes before the new one is built: both
    // would be in memory at once.
    if (_XPathXOMInputTree && _XPathXOMInputTreeSyncID != _XMLInputDataOrErrorSyncID) KeepXOMInputTree(nullptr, -1);
    if (!_XPathXOMInputTree) {
      _MemoryToGiveBack = true;
      Ref<IyXMLErrs> XMLErrs;
      const Ref<IyXOMInputTree> Tree =
          _XPathProcessor->OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(Input, XMLErrs);
      ++_XOMInputTreeCount;
      CheckRunNotStopped();
      _XPathXMLErrs = XMLErrs;
      KeepXOMInputTree(Tree, _XMLInputDataOrErrorSyncID);
    }
    _XPathXPathErr = nullptr;
    // The previous result goes first: a node list holds its tree.
    _XPathXMLDOMXPathList = nullptr;
    // A change of the expression or the text while this runs stops the run
    // (TySyncThread): the evaluation ends at once, the tree stays for the
    // next pass.
    struct TyEvaluating {
      std::atomic<bool>& Flag;
      explicit TyEvaluating(std::atomic<bool>& F) : Flag(F) { Flag = true; }
      ~TyEvaluating() { Flag = false; }
    } Evaluating(_Evaluating);
    _XPathXMLDOMXPathList = _XPathProcessor->EvaluateFromXOMInputTree(
        _XPath, _XPathXOMInputTree, _XMLInputXMLPrefixMappingsWithPrefixDefaultNamespace, _XPathXPathErr);
  } catch (const EJavaNotRunning& E) {
    return FailXPath(E.Message());
  }
  if (!_XPathXMLDOMXPathList && _XPathXPathErr) PlaceXPathErr(_XPath, _XPathXPathErr);
  if (!_XPathXMLDOMXPathList && _XPathXMLErrs && _XPathXMLErrs->getCount() > 0) _XPathXPathErr = nullptr;
}

void CySyncThreadXMLProcessor::FailXPath(StringView Reason) {
  _XPathXMLDOMXPathList = nullptr;
  _XPathXMLErrs = OneXMLErr(Reason);
  _XPathXPathErr = nullptr;
}

void CySyncThreadXMLProcessor::PlaceXPathErr(StringView Expression, const Ref<IyXMLErr>& XPathErr) {
  const Ref<IyXMLLocation> Location = XPathErr->getLocation();
  // Without a column there is no token to find: the error stays unplaced.
  if (!Location || Location->getLinepos2() != -1 || Location->getLinepos() < 1) return;
  // The whole token at the column. Saxon reports some errors at the token's
  // start and others just after its end, so the span starts where the
  // token does, not at the column.
  TyXPathSplit Split;
  SplitXPathAtCaret(Expression, Location->getLinepos() - 1, xprExpr, Split);
  String Token = Split.XPath31RightGroup;
  const Integer TokenStart = Integer(Split.XPath31Left.size()) + 1;
  Location->setLinepos(TokenStart);
  Location->setLinepos2(TokenStart + Integer(Token.size()));
  // Without a whole token there, the parser's token at the column, when it
  // finds one (the parser splits "$name" and "@name" into two tokens, so
  // it is not asked when the whole token is known); when it finds none the
  // span stays (never moved to the first column).
  if (!Token.empty()) {
    if (Token[0] == u'@') {
      // The span is the attribute's name, without its sign and the blanks
      // after it.
      size_t From = size_t(TokenStart);
      while (From < Expression.size() && (Expression[From] == u' ' || Expression[From] == u'\t')) ++From;
      Location->setLinepos(Integer(From) + 1);
      Location->setLinepos2(Location->getLinepos() + Integer(yString::Trim(StringView(Token).substr(1)).size()));
    }
    return;
  }
  const Ref<IyXMLErr> Probe =
      New<CyXMLErr>(New<CyXMLLocation>(u"", -1, TokenStart, -1, Location->getLinepos2(), TokenStart - 1));
  const Ref<IyXMLErr> Improved = New<CyXPath31ErrImproverSaxon>()->Improve(Expression, xprExpr, Probe);
  if (Improved != Probe) {
    Location->setLinepos(Improved->getLocation()->getLinepos() - TokenStart + 1);
    Location->setLinepos2(Improved->getLocation()->getLinepos2() - TokenStart + 1);
  }
}
