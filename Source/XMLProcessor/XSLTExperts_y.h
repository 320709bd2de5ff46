// The names that stylesheets declare, per file and over all modules.
//
// CyXSLTExpertInFile lists the top-level declarations of one stylesheet
// file (children of the root element in the XSLT namespace, whatever the
// root's local name): accumulators, attribute sets, character maps,
// functions, named outputs, parameters, parameters and variables together,
// templates by name and by mode, each optionally only those marked static
// (static="yes"/"true"/"1" or a shadow "_static"). Each becomes an element
// record whose name is the Clark name of its key attribute, read with the
// prefixes in force on the root; a value that is no single valid name is
// dropped, and per name the first declaration in document order stays. The
// file is read through the redirector and parsed by the XML engine; for a
// file served from a snapshot (static file type) each kind's set is cached
// on the snapshot's footprint and reused. Declarations carry no position:
// the engine's trees give none.
//
// CyXSLTStylesheetCollector walks a stylesheet's module tree depth first
// from the main file: a module is told to the listener before its imports
// and then its includes (each list in the footprint's sorted order), and is
// visited once, at the depth of its first meeting. A reference back to a
// module on the current path (a module that imports itself, two modules
// that include each other) ends that branch with an error for the module
// instead of recursing; a module that cannot be read, or is no stylesheet,
// ends its branch with an error; the rest of the walk goes on. The errors
// are kept in walk order (getXMLErrs).
//
// CyXSLTExpertInFiles is the entry for the names of a whole stylesheet:
// each operation walks the modules with the matching listener into the
// caller's set; records already in the set win over new ones of the same
// name.
#pragma once

#include <mutex>

#include "XML/XSLTElement_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

// The kinds of declarations, one per collecting operation.
enum class TyXSLTNameKind : uint8_t {
  Accumulator,
  AttributeSet,
  CharacterMap,
  Function,
  FunctionMustBeStatic,
  Output,
  Parameter,
  TemplateMode,
  TemplateName,
  Variable,
  VariableMustBeStatic
};

class CyXSLTExpertInFile final : public CyObject {
 public:
  // Adds the declarations of Kind in the file at URL to XSLTElements; a
  // file that cannot be opened, or is no stylesheet, adds nothing.
  void Collect(TyXSLTNameKind Kind, const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  // The declarations of Kind under Root (an engine document or element).
  static void CollectFromTree(TyXSLTNameKind Kind, const Ref<IXMLDOMNode>& Root, const Ref<IyURL>& URL,
                              const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                              const Ref<IyXSLTElements>& XSLTElements);

 private:
  std::mutex _CriticalSection;
};

struct IyXSLTStylesheetCollectorListener : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{451921BF-F246-4620-AE8B-146007B7D604}");
  virtual void Collect(const Ref<IyURL>& URL, Integer Depth,
                       const Ref<IyXMLFootprintAsXSLTStylesheet>& XMLFootprintAsXSLTStylesheet) = 0;
};
Y_REGISTER_INTERFACE(IyXSLTStylesheetCollectorListener);

class CyXSLTStylesheetCollector final : public CyObject {
 public:
  explicit CyXSLTStylesheetCollector(const Ref<IyXSLTStylesheetCollectorListener>& Listener)
      : _Listener(Listener), _XMLErrs(New<CyXMLErrList>()) {}
  // Walks from URL at depth 0; Visited (may hold modules already visited)
  // receives the modules visited now.
  void Collect(const Ref<IyURL>& URL);
  void Collect(const Ref<IyURL>& URL, std::vector<String>& Visited);
  // The cycles and unreadable modules met, in walk order.
  Ref<IyXMLErrs> getXMLErrs() { return New<CyXMLErrs>(_XMLErrs); }

 private:
  void Step(const Ref<IyURL>& URL, Integer Depth, std::vector<String>& Visited, std::vector<String>& Path,
            const String& From);
  void Report(StringView URL, StringView Reason);
  Ref<IyXSLTStylesheetCollectorListener> _Listener;
  Ref<IyXMLErrList> _XMLErrs;
};

// Stores into Depth (set to -1 at construction) the depth of the first
// meeting of URL in the walk.
class CyXSLTStylesheetCollectorURLListener final : public CyObject, public virtual IyXSLTStylesheetCollectorListener {
 public:
  CyXSLTStylesheetCollectorURLListener(const Ref<IyURL>& URL, Integer& Depth) : _URL(URL), _DepthP(&Depth) {
    Depth = -1;
  }
  void Collect(const Ref<IyURL>& URL, Integer Depth, const Ref<IyXMLFootprintAsXSLTStylesheet>&) override;

 private:
  Ref<IyURL> _URL;
  Integer* _DepthP;
};

// Runs the per-file collection of one kind on every module into one set.
class CyXSLTStylesheetCollectorNamesListener final : public CyObject, public virtual IyXSLTStylesheetCollectorListener {
 public:
  CyXSLTStylesheetCollectorNamesListener(TyXSLTNameKind Kind, const Ref<IyXSLTElements>& XSLTElements)
      : _Kind(Kind), _XSLTElements(XSLTElements), _XSLTExpertInFile(New<CyXSLTExpertInFile>()) {}
  void Collect(const Ref<IyURL>& URL, Integer, const Ref<IyXMLFootprintAsXSLTStylesheet>&) override {
    _XSLTExpertInFile->Collect(_Kind, URL, _XSLTElements);
  }

 private:
  TyXSLTNameKind _Kind;
  Ref<IyXSLTElements> _XSLTElements;
  Ref<CyXSLTExpertInFile> _XSLTExpertInFile;
};

class CyXSLTExpertInFiles final : public CyObject {
 public:
  void CollectAccumulatorClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames);
  void CollectAttributeSetClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames);
  void CollectCharacterMapClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames);
  void CollectFunctionClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames,
                                 bool MustBeStatic);
  void CollectOutputClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames);
  void CollectParameterClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames);
  void CollectTemplateClarkModes(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkModes);
  void CollectTemplateClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames);
  void CollectVariableClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElementsWithClarkNames,
                                 bool MustBeStatic);
  // The cycles and unreadable modules of the last walk.
  Ref<IyXMLErrs> getXMLErrs() { return _XMLErrs; }

 private:
  void Walk(TyXSLTNameKind Kind, const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements);
  Ref<IyXMLErrs> _XMLErrs;
};
