// The six views of a footprint, one per schema or script kind. Each is
// made with the footprint, its options and the head iterator standing on
// the root element (nil gives the empty view), reads the root element, and
// unless the options say foRootOnly (for XSLT: always) reads on through the
// bounded text for includes, imports and the like. URLs are merged with the
// footprint's loose merge (a value that cannot be merged is skipped) and
// then passed through the resolver. No view raises on document content.
#pragma once

#include "XML/XMLFootprint_y.h"
#include "XML/XMLIterator_y.h"

class CyXMLFootprintAsRelaxNCSchema final : public CyObject, public virtual IyXMLFootprintAsRelaxNCSchema {
 public:
  String getNS() override { return String(); }
};

class CyXMLFootprintAsRelaxNGSchema final : public CyObject, public virtual IyXMLFootprintAsRelaxNGSchema {
 public:
  CyXMLFootprintAsRelaxNGSchema(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                                const Ref<IyXMLIterator>& XMLIterator);
  Ref<IyFastStringDictionary> getExternalRefHRefs() override { return _ExternalRefHRefs; }
  Ref<IyFastStringDictionary> getIncludeHRefs() override { return _IncludeHRefs; }
  String getNS() override { return _NS; }

 private:
  Ref<IyFastStringDictionary> _ExternalRefHRefs, _IncludeHRefs;
  String _NS;
};

class CyXMLFootprintAsSchematronSchema final : public CyObject, public virtual IyXMLFootprintAsSchematronSchema {
 public:
  CyXMLFootprintAsSchematronSchema(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                                   const Ref<IyXMLIterator>& XMLIterator);
  bool getAbstract() override { return _Abstract; }
  Ref<IyFastStringDictionary> getIncludeHRefs() override { return _IncludeHRefs; }
  Ref<IyFastStringDictionary> getVariableNames() override { return _VariableNames; }
  String getQueryBinding() override { return _QueryBinding; }
  String getSchematronEdition() override { return _SchematronEdition; }

 private:
  bool _Abstract = false;
  Ref<IyFastStringDictionary> _IncludeHRefs, _VariableNames;
  String _QueryBinding, _SchematronEdition;
};

class CyXMLFootprintAsXMLSchema final : public CyObject, public virtual IyXMLFootprintAsXMLSchema {
 public:
  CyXMLFootprintAsXMLSchema(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                            const Ref<IyXMLIterator>& XMLIterator);
  Ref<IyFastStringAssoc> getImportSchemaLocations() override { return _ImportSchemaLocations; }
  Ref<IyFastStringDictionary> getIncludeSchemaLocations() override { return _IncludeSchemaLocations; }
  double getMinVersion() override { return _MinVersion; }
  Ref<IyFastStringDictionary> getRedefineSchemaLocations() override { return _RedefineSchemaLocations; }
  String getTargetNamespaceURI() override { return _TargetNamespaceURI; }
  String getVersion() override { return _Version; }

 private:
  Ref<IyFastStringAssoc> _ImportSchemaLocations;
  Ref<IyFastStringDictionary> _IncludeSchemaLocations, _RedefineSchemaLocations;
  double _MinVersion = 1.0;
  String _TargetNamespaceURI, _Version;
};

class CyXMLFootprintAsXProcScript final : public CyObject, public virtual IyXMLFootprintAsXProcScript {
 public:
  CyXMLFootprintAsXProcScript(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                              const Ref<IyXMLIterator>& XMLIterator);
  Ref<IyFastStringDictionary> getImportHRefs() override { return _ImportHRefs; }
  Ref<IyFastStringDictionary> getVariableNames() override { return _VariableNames; }
  String getVersion() override { return _Version; }
  String getVersionForced() override { return _Version == u"3.0" ? u"3.0" : u"1.0"; }

 private:
  Ref<IyFastStringDictionary> _ImportHRefs, _VariableNames;
  String _Version;
};

class CyXMLFootprintAsXSLTStylesheet final : public CyObject, public virtual IyXMLFootprintAsXSLTStylesheet {
 public:
  CyXMLFootprintAsXSLTStylesheet(IyXMLFootprint* XMLFootprint, TyXMLFootprintOptionsType Options,
                                 const Ref<IyXMLIterator>& XMLIterator);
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
  Ref<IyFastStringDictionary> getImportHRefs() override { return _ImportHRefs; }
  Ref<IyFastStringDictionary> getImportSchemaSchemaLocations() override { return _ImportSchemaSchemaLocations; }
  Ref<IyFastStringDictionary> getIncludeHRefs() override { return _IncludeHRefs; }
  String getOutputDoctypePublic() override { return _OutputDoctypePublic; }
  String getOutputDoctypeSystem() override { return _OutputDoctypeSystem; }
  String getOutputEncoding() override { return _OutputEncoding; }
  String getOutputHTMLVersion() override { return _OutputHTMLVersion; }
  String getOutputMethod() override { return _OutputMethod; }
  String getOutputVersion() override { return _OutputVersion; }
  String getVersion() override { return _Version; }
  Ref<IyXMLPrefixMappings> getXMLPrefixMappingsWithXPathDefaultNamespace() override {
    return _XMLPrefixMappingsWithXPathDefaultNamespace;
  }
  String getXPathDefaultNamespaceURI() override { return _XPathDefaultNamespaceURI; }

 private:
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
