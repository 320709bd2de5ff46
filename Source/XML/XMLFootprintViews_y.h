// The six views of a footprint, one per schema or script kind. Each is
// made with the footprint, its options and the head iterator standing on
// the root element (nil gives the empty view), reads the root element, and
// unless the options say foRootOnly (for XSLT: always) reads on through the
// bounded text for includes, imports and the like. URLs are merged with the
// footprint's loose merge (a value that cannot be merged is skipped) and
// then passed through the resolver. No view raises on document content.
//
// What lies past the root is read when a getter first asks for it, not
// when the view is made: detecting a document's kind never pays for its
// includes. The view keeps the iterator (and so the bounded text) until
// then, or reads at once when ScanNow is called (the footprint does for a
// long text, so no record holds one). The first getter of a scanned field
// reads, on whichever thread calls it; the others wait for it.
//
// A text over 64 KB is read at once, so no record holds a long one; a Relax NG
// schema's is not read when no include or externalRef name follows a '<' or ':'
// in it, as it would find nothing. The sets are made inside that one scan, so
// getters on several threads agree. Views of other kinds are made empty when
// first asked for.
#pragma once

#include <mutex>

#include "XML/XMLFootprint_y.h"
#include "XML/XMLIterator_y.h"

// The walk past the root element, run once when first asked for.
class TyXMLFootprintLaterScan {
 public:
  // Iterator nil: nothing is read.
  void Set(const Ref<IyURL>& BaseURL, const Ref<IyXMLIterator>& Iterator) {
    _BaseURL = BaseURL;
    _Iterator = Iterator;
  }
  // Runs Make() and then, with an iterator set, Scan(Iterator, BaseURL) on
  // the first call, then releases the iterator. The view's sets are made
  // inside the once too: a getter on another thread that made them beside
  // the scan would race with it and could replace a set it had filled.
  template <class M, class F>
  void Ensure(M&& Make, F&& Scan) {
    std::call_once(_Once, [&] {
      Make();
      if (_Iterator) Scan(_Iterator, _BaseURL);
      _Iterator = nullptr;
      _BaseURL = nullptr;
    });
  }

 private:
  std::once_flag _Once;
  Ref<IyURL> _BaseURL;
  Ref<IyXMLIterator> _Iterator;
};

class CyXMLFootprintAsRelaxNCSchema final : public CyObject, public virtual IyXMLFootprintAsRelaxNCSchema {
 public:
  String getNS() override { return String(); }
};

class CyXMLFootprintAsRelaxNGSchema final : public CyObject, public virtual IyXMLFootprintAsRelaxNGSchema {
 public:
  CyXMLFootprintAsRelaxNGSchema(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                                const Ref<IyXMLIterator>& XMLIterator);
  void ScanNow();
  // The scan reads nothing: the caller knows the text holds no element it
  // looks for.
  void SkipScan() { _Later.Set(nullptr, nullptr); }
  Ref<IyFastStringDictionary> getExternalRefHRefs() override {
    ScanNow();
    return _ExternalRefHRefs;
  }
  Ref<IyFastStringDictionary> getIncludeHRefs() override {
    ScanNow();
    return _IncludeHRefs;
  }
  String getNS() override { return _NS; }

 private:
  TyXMLFootprintLaterScan _Later;
  Ref<IyFastStringDictionary> _ExternalRefHRefs, _IncludeHRefs;
  String _NS;
};

class CyXMLFootprintAsSchematronSchema final : public CyObject, public virtual IyXMLFootprintAsSchematronSchema {
 public:
  CyXMLFootprintAsSchematronSchema(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                                   const Ref<IyXMLIterator>& XMLIterator);
  void ScanNow();
  bool getAbstract() override { return _Abstract; }
  Ref<IyFastStringDictionary> getIncludeHRefs() override {
    ScanNow();
    return _IncludeHRefs;
  }
  Ref<IyFastStringDictionary> getVariableNames() override {
    ScanNow();
    return _VariableNames;
  }
  String getQueryBinding() override { return _QueryBinding; }
  String getSchematronEdition() override { return _SchematronEdition; }

 private:
  TyXMLFootprintLaterScan _Later;
  bool _Abstract = false;
  Ref<IyFastStringDictionary> _IncludeHRefs, _VariableNames;
  String _QueryBinding, _SchematronEdition;
};

class CyXMLFootprintAsXMLSchema final : public CyObject, public virtual IyXMLFootprintAsXMLSchema {
 public:
  CyXMLFootprintAsXMLSchema(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                            const Ref<IyXMLIterator>& XMLIterator);
  void ScanNow();
  Ref<IyFastStringAssoc> getImportSchemaLocations() override {
    ScanNow();
    return _ImportSchemaLocations;
  }
  Ref<IyFastStringDictionary> getIncludeSchemaLocations() override {
    ScanNow();
    return _IncludeSchemaLocations;
  }
  double getMinVersion() override { return _MinVersion; }
  Ref<IyFastStringDictionary> getRedefineSchemaLocations() override {
    ScanNow();
    return _RedefineSchemaLocations;
  }
  String getTargetNamespaceURI() override { return _TargetNamespaceURI; }
  String getVersion() override { return _Version; }

 private:
  TyXMLFootprintLaterScan _Later;
  Ref<IyFastStringAssoc> _ImportSchemaLocations;
  Ref<IyFastStringDictionary> _IncludeSchemaLocations, _RedefineSchemaLocations;
  double _MinVersion = 1.0;
  String _TargetNamespaceURI, _Version;
};

class CyXMLFootprintAsXProcScript final : public CyObject, public virtual IyXMLFootprintAsXProcScript {
 public:
  CyXMLFootprintAsXProcScript(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                              const Ref<IyXMLIterator>& XMLIterator);
  void ScanNow();
  Ref<IyFastStringDictionary> getImportHRefs() override {
    ScanNow();
    return _ImportHRefs;
  }
  Ref<IyFastStringDictionary> getVariableNames() override {
    ScanNow();
    return _VariableNames;
  }
  String getVersion() override { return _Version; }
  String getVersionForced() override { return _Version == u"3.0" ? u"3.0" : u"1.0"; }

 private:
  TyXMLFootprintLaterScan _Later;
  Ref<IyFastStringDictionary> _ImportHRefs, _VariableNames;
  String _Version;
};

class CyXMLFootprintAsXSLTStylesheet final : public CyObject, public virtual IyXMLFootprintAsXSLTStylesheet {
 public:
  CyXMLFootprintAsXSLTStylesheet(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                                 const Ref<IyXMLIterator>& XMLIterator);
  void ScanNow();
#define Y_XSLT_NAMES(Name)                                     \
  Ref<IyXSLTElements> get##Name() override { return _##Name; } \
  void set##Name(const Ref<IyXSLTElements>& V) override { _##Name = V; }
  Y_XSLT_NAMES(AccumulatorClarkNamesStatic)
  Y_XSLT_NAMES(AttributeSetClarkNamesStatic)
  Y_XSLT_NAMES(CharacterMapClarkNamesStatic)
  Y_XSLT_NAMES(FunctionClarkNamesStatic)
  Y_XSLT_NAMES(FunctionMustBeStaticClarkNamesStatic)
  Y_XSLT_NAMES(OutputClarkNamesStatic)
  Y_XSLT_NAMES(ParameterClarkNamesStatic)
  Y_XSLT_NAMES(TemplateClarkModesStatic)
  Y_XSLT_NAMES(TemplateClarkNamesStatic)
  Y_XSLT_NAMES(VariableClarkNamesStatic)
  Y_XSLT_NAMES(VariableMustBeStaticClarkNamesStatic)
#undef Y_XSLT_NAMES
  Ref<IyFastStringDictionary> getImportHRefs() override {
    ScanNow();
    return _ImportHRefs;
  }
  Ref<IyFastStringDictionary> getImportSchemaSchemaLocations() override {
    ScanNow();
    return _ImportSchemaSchemaLocations;
  }
  Ref<IyFastStringDictionary> getIncludeHRefs() override {
    ScanNow();
    return _IncludeHRefs;
  }
  String getOutputDoctypePublic() override {
    ScanNow();
    return _OutputDoctypePublic;
  }
  String getOutputDoctypeSystem() override {
    ScanNow();
    return _OutputDoctypeSystem;
  }
  String getOutputEncoding() override {
    ScanNow();
    return _OutputEncoding;
  }
  String getOutputHTMLVersion() override {
    ScanNow();
    return _OutputHTMLVersion;
  }
  String getOutputMethod() override {
    ScanNow();
    return _OutputMethod;
  }
  String getOutputVersion() override {
    ScanNow();
    return _OutputVersion;
  }
  String getVersion() override { return _Version; }
  Ref<IyXMLPrefixMappings> getXMLPrefixMappingsWithXPathDefaultNamespace() override {
    return _XMLPrefixMappingsWithXPathDefaultNamespace;
  }
  String getXPathDefaultNamespaceURI() override { return _XPathDefaultNamespaceURI; }

 private:
  TyXMLFootprintLaterScan _Later;
  Ref<IyXSLTElements> _AccumulatorClarkNamesStatic, _AttributeSetClarkNamesStatic, _CharacterMapClarkNamesStatic,
      _FunctionClarkNamesStatic, _FunctionMustBeStaticClarkNamesStatic, _OutputClarkNamesStatic,
      _ParameterClarkNamesStatic, _TemplateClarkModesStatic, _TemplateClarkNamesStatic, _VariableClarkNamesStatic,
      _VariableMustBeStaticClarkNamesStatic;
  Ref<IyFastStringDictionary> _ImportHRefs, _ImportSchemaSchemaLocations, _IncludeHRefs;
  String _OutputDoctypePublic, _OutputDoctypeSystem, _OutputEncoding, _OutputHTMLVersion, _OutputMethod, _OutputVersion,
      _Version;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappingsWithXPathDefaultNamespace;
  String _XPathDefaultNamespaceURI;
};
