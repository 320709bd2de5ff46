// The footprint of a document: what is known of it after reading only its
// opening part (the XML declaration, the document type declaration, the
// instructions that associate schemas and style sheets, the root element's
// start tag with its namespaces and xsi schema locations). From these it
// tells the kind of the document (XML, HTML, DTD, JSON, compact Relax NG,
// text), for XML the vocabulary and its version, and the schema the
// document is bound to; six views carry what each schema or script kind
// needs (XML/XMLFootprintViews_y.h).
//
// A footprint is made in one call that reads, parses and resolves, and is
// read through its getters afterwards. It reads at most 1,000,000 bytes of
// decoded text (foFull) or 100,000 (foRootOnly) and never looks at the
// bytes of a DTD or binary file, so its cost does not grow with the
// document. A fault of the opening part is kept as one error record, never
// thrown; so is markup the walk does not understand and an opening part cut
// off by the limit before its root element, so that "no schema named" and
// "could not read" can be told apart (the declaration values and what was
// read before the fault stay; the schema fields do not).
//
// The footprint reads a short head (8 KB), and the whole bounded text only
// when the head holds no root element or the kind's view reads past the root
// (schemas, pipelines, stylesheets). A fault of content clears the schema
// fields; markup the walk does not understand, an opening part that never
// reaches a root element and one cut off by the limit keep what was read
// (XMLFootprintNotUnderstood), so "no schema named" and "could not read"
// differ.
#pragma once

#include <mutex>

#include "Collections/Fast/FastAssoc_y.h"
#include "Collections/Fast/FastDictionary_y.h"
#include "IO/URL_y.h"
#include "System/CharScan_y.h"
#include "Text/Streams_y.h"
#include "XML/XMLErr_y.h"
#include "XML/XMLModels_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLSchemas_y.h"
#include "XML/XSLTElement_y.h"

enum TyFiletypeID : uint8_t { idBinary, idDTD, idHTML, idJSON, idRelaxNCSchema, idText, idXML };

enum TyXMLFootprintDTDPresentType : uint8_t { ExternalDTD, InternalDTD, NoDTD };
enum TyXMLFootprintOptionsType : uint8_t { foFull, foRootOnly };

// Options of the schema lookup for XSLT stylesheets.
struct TyFiletypeDetectorOptionsType {
  bool AddXSLTDefaultNamespaces = false;
  bool AddXSLTOutputNamespace = false;
};

inline constexpr StringView NamespaceRelaxNG = u"http://relaxng.org/ns/structure/1.0";
inline constexpr StringView NamespaceSchematron = u"http://purl.oclc.org/dsdl/schematron";
inline constexpr StringView NamespaceXMLSchema = u"http://www.w3.org/2001/XMLSchema";
inline constexpr StringView NamespaceXMLSchemaInstance = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr StringView NamespaceXMLSchemaVersioning = u"http://www.w3.org/2007/XMLSchema-versioning";
inline constexpr StringView NamespaceXProc = u"http://www.w3.org/ns/xproc";
inline constexpr StringView NamespaceXSLT = u"http://www.w3.org/1999/XSL/Transform";
inline constexpr StringView NamespaceNVDL = u"http://purl.oclc.org/dsdl/nvdl/ns/structure/1.0";
// The kinds a document's extension names (ASCII letters compared without
// case): read once per detection, for the encoding and the footprint both.
struct TyFileExtKinds {
  bool Binary = false, DTD = false, JSON = false, RelaxNC = false;
  static TyFileExtKinds Of(StringView FileExt);
};

// Whether URI is the namespace Known: its code units compared as memory,
// which the kind checks of every detection do several times.
inline bool IsNamespace(StringView URI, StringView Known) {
  return URI.size() == Known.size() && CharScan::SameChars(URI.data(), Known.data(), Int64(URI.size()));
}
// The namespace base of the settings documents; a document in
// base + name takes the schema name + ".xsd" of the program's settings.
inline constexpr StringView NamespaceSettingsBase = u"http://tavrix.invalid/settings/";

struct IyXMLFootprint;
struct IyXMLIterator;
struct TyNode;
struct TyAttribute;

struct IyXMLFootprintAsRelaxNCSchema : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1F60-5D2B-4C97-A0E4-7B16C9D2F801}");
  virtual String getNS() = 0;  // always empty
};
Y_REGISTER_INTERFACE(IyXMLFootprintAsRelaxNCSchema);

struct IyXMLFootprintAsRelaxNGSchema : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1F60-5D2B-4C97-A0E4-7B16C9D2F802}");
  virtual Ref<IyFastStringDictionary> getExternalRefHRefs() = 0;
  virtual Ref<IyFastStringDictionary> getIncludeHRefs() = 0;
  virtual String getNS() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprintAsRelaxNGSchema);

struct IyXMLFootprintAsSchematronSchema : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1F60-5D2B-4C97-A0E4-7B16C9D2F803}");
  virtual bool getAbstract() = 0;
  virtual Ref<IyFastStringDictionary> getIncludeHRefs() = 0;
  virtual Ref<IyFastStringDictionary> getVariableNames() = 0;
  virtual String getQueryBinding() = 0;
  virtual String getSchematronEdition() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprintAsSchematronSchema);

struct IyXMLFootprintAsXMLSchema : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1F60-5D2B-4C97-A0E4-7B16C9D2F804}");
  virtual Ref<IyFastStringAssoc> getImportSchemaLocations() = 0;
  virtual Ref<IyFastStringDictionary> getIncludeSchemaLocations() = 0;
  virtual double getMinVersion() = 0;
  virtual Ref<IyFastStringDictionary> getRedefineSchemaLocations() = 0;
  virtual String getTargetNamespaceURI() = 0;
  virtual String getVersion() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprintAsXMLSchema);

struct IyXMLFootprintAsXProcScript : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1F60-5D2B-4C97-A0E4-7B16C9D2F805}");
  virtual Ref<IyFastStringDictionary> getImportHRefs() = 0;
  virtual Ref<IyFastStringDictionary> getVariableNames() = 0;
  virtual String getVersion() = 0;
  // "3.0" when the version is exactly "3.0", otherwise "1.0".
  virtual String getVersionForced() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprintAsXProcScript);

struct IyXMLFootprintAsXSLTStylesheet : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3E8A1F60-5D2B-4C97-A0E4-7B16C9D2F806}");
  // The Clark-name sets are a cache set from outside; nil until then.
  virtual Ref<IyXSLTElements> getAccumulatorClarkNamesStatic() = 0;
  virtual void setAccumulatorClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getAttributeSetClarkNamesStatic() = 0;
  virtual void setAttributeSetClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getCharacterMapClarkNamesStatic() = 0;
  virtual void setCharacterMapClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getFunctionClarkNamesStatic() = 0;
  virtual void setFunctionClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getFunctionMustBeStaticClarkNamesStatic() = 0;
  virtual void setFunctionMustBeStaticClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyFastStringDictionary> getImportHRefs() = 0;
  virtual Ref<IyFastStringDictionary> getImportSchemaSchemaLocations() = 0;
  virtual Ref<IyFastStringDictionary> getIncludeHRefs() = 0;
  virtual String getOutputDoctypePublic() = 0;
  virtual String getOutputDoctypeSystem() = 0;
  virtual String getOutputEncoding() = 0;
  virtual String getOutputHTMLVersion() = 0;
  virtual String getOutputMethod() = 0;
  virtual Ref<IyXSLTElements> getOutputClarkNamesStatic() = 0;
  virtual void setOutputClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual String getOutputVersion() = 0;
  virtual Ref<IyXSLTElements> getParameterClarkNamesStatic() = 0;
  virtual void setParameterClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getTemplateClarkModesStatic() = 0;
  virtual void setTemplateClarkModesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getTemplateClarkNamesStatic() = 0;
  virtual void setTemplateClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getVariableClarkNamesStatic() = 0;
  virtual void setVariableClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual Ref<IyXSLTElements> getVariableMustBeStaticClarkNamesStatic() = 0;
  virtual void setVariableMustBeStaticClarkNamesStatic(const Ref<IyXSLTElements>& V) = 0;
  virtual String getVersion() = 0;
  virtual Ref<IyXMLPrefixMappings> getXMLPrefixMappingsWithXPathDefaultNamespace() = 0;
  virtual String getXPathDefaultNamespaceURI() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprintAsXSLTStylesheet);

struct IyXMLFootprint : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C7E2B95-6A41-4D38-B9F2-E5A8C1D3F046}");
  // The URL combined with the base URL; MergeURLLoose after RFC 2396.
  virtual String MergeURL(StringView URL) = 0;
  virtual String MergeURLLoose(StringView URL) = 0;
  // Nil when the opening part has no fault.
  virtual Ref<IyXMLErr> getError() = 0;
  virtual Ref<IyURL> getURL() = 0;
  virtual bool getURLIsReal() = 0;
  virtual Integer getDataStartsAtLine() = 0;
  virtual bool getDataStartsWithXMLBracket() = 0;
  virtual String getXMLEncoding() = 0;
  virtual String getXMLStandalone() = 0;
  virtual String getXMLVersion() = 0;
  virtual Ref<IyXMLModels> getXMLModels() = 0;
  virtual String getXMLStylesheet() = 0;
  virtual Ref<IyLocation> getXMLStylesheetLocation() = 0;
  virtual TyXMLFootprintDTDPresentType getDoctypePresent() = 0;
  virtual String getDoctypeName() = 0;
  virtual String getDoctypePublicID() = 0;
  // Resolved to an absolute URL; empty when there is no DOCTYPE or it names
  // no system identifier.
  virtual String getDoctypeSystemID() = 0;
  virtual String getDoctypeSystemIDLiteral() = 0;
  virtual Ref<IyLocation> getDoctypeSystemIDLiteralLocation() = 0;
  virtual Ref<IyRelaxNCSchemas> getRelaxNCSchemas() = 0;
  virtual Ref<IyRelaxNGSchemas> getRelaxNGSchemas() = 0;
  virtual Ref<IyXMLSchemas> getXMLSchemas() = 0;
  virtual bool getRootElementIsValid() = 0;
  virtual Integer getRootElementLine() = 0;
  virtual Integer getRootElementLinepos() = 0;
  virtual String getRootElementLocalName() = 0;
  virtual String getRootElementNamespaceURI() = 0;
  virtual String getRootElementNamespaceVersion() = 0;
  virtual String getRootElementXProcVersion() = 0;
  virtual String getRootElementXSLTVersion() = 0;
  virtual String getRootElementPrefix() = 0;
  virtual String getRootElementSchemaURL() = 0;
  // The object itself, not a copy.
  virtual Ref<IyXMLPrefixMappings> getXMLPrefixMappings() = 0;
  virtual String getDefaultNamespaceURI() = 0;
  virtual Ref<IyXMLFootprintAsRelaxNCSchema> getAsRelaxNCSchema() = 0;
  virtual Ref<IyXMLFootprintAsRelaxNGSchema> getAsRelaxNGSchema() = 0;
  virtual Ref<IyXMLFootprintAsSchematronSchema> getAsSchematronSchema() = 0;
  virtual Ref<IyXMLFootprintAsXMLSchema> getAsXMLSchema() = 0;
  virtual Ref<IyXMLFootprintAsXProcScript> getAsXProcScript() = 0;
  virtual Ref<IyXMLFootprintAsXSLTStylesheet> getAsXSLTStylesheet() = 0;
  // Extension tests of the base URL (ASCII letters compared without case).
  virtual bool getHasDTDFileExt() = 0;
  virtual bool getHasJSONFileExt() = 0;
  virtual bool getHasRelaxNCSchemaFileExt() = 0;
  virtual bool getHasDoctype() = 0;
  virtual bool getHasRootElement() = 0;
  virtual bool getHasHTMLRootElement() = 0;
  virtual bool getHasXMLProlog() = 0;
  // DTD, JSON, compact Relax NG by extension; XML with a declaration;
  // markup first: HTML for an html root, else XML; otherwise text.
  virtual TyFiletypeID getID() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprint);

class CyXMLFootprint final : public CyObject, public virtual IyXMLFootprint {
 public:
  static constexpr Int64 FullLimit = 1000000;
  static constexpr Int64 RootOnlyLimit = 100000;

  // InputStream delivers decoded UTF-16LE text.
  CyXMLFootprint(const Ref<IyURL>& BaseURL, bool BaseURLIsReal, const Ref<IyInputStream>& InputStream,
                 TyFiletypeDetectorOptionsType FiletypeDetectorOptions, TyXMLFootprintOptionsType XMLFootprintOptions);
  // The same with the kinds of BaseURL's extension already read (none
  // without a URL).
  CyXMLFootprint(const Ref<IyURL>& BaseURL, const TyFileExtKinds& BaseURLFileExtKinds, bool BaseURLIsReal,
                 const Ref<IyInputStream>& InputStream, TyFiletypeDetectorOptionsType FiletypeDetectorOptions,
                 TyXMLFootprintOptionsType XMLFootprintOptions);

  String MergeURL(StringView URL) override;
  String MergeURLLoose(StringView URL) override;
  // The loose merge with a given base URL (what MergeURLLoose does with the
  // footprint's), for readers that outlive the footprint.
  static String MergeURLLooseWith(const Ref<IyURL>& BaseURL, StringView URL);
  // Blank text raises "The URL is not valid (%s)."; else MergeURL.
  String MergeURLNoWhitespace(StringView URL);
  // The catalogs' answer for the identifiers, else the loose merge.
  String ResolveOrMergeSystemIDLoose(StringView PublicID, StringView SystemIDLoose);

  Ref<IyXMLErr> getError() override { return _Error; }
  Ref<IyURL> getURL() override { return _BaseURL; }
  bool getURLIsReal() override { return _BaseURLIsReal; }
  Integer getDataStartsAtLine() override { return _DataStartsAtLine; }
  bool getDataStartsWithXMLBracket() override { return _DataStartsWithXMLBracket; }
  String getXMLEncoding() override { return _XMLEncoding; }
  String getXMLStandalone() override { return _XMLStandalone; }
  String getXMLVersion() override { return _XMLVersion; }
  Ref<IyXMLModels> getXMLModels() override { return _XMLModels; }
  String getXMLStylesheet() override { return _XMLStylesheet; }
  Ref<IyLocation> getXMLStylesheetLocation() override;
  TyXMLFootprintDTDPresentType getDoctypePresent() override { return _DoctypePresent; }
  String getDoctypeName() override { return _DoctypeName; }
  String getDoctypePublicID() override { return _DoctypePublicID; }
  String getDoctypeSystemID() override { return _DoctypeSystemID; }
  String getDoctypeSystemIDLiteral() override { return _DoctypeSystemIDLiteral; }
  Ref<IyLocation> getDoctypeSystemIDLiteralLocation() override { return _DoctypeSystemIDLiteralLocation; }
  Ref<IyRelaxNCSchemas> getRelaxNCSchemas() override { return _RelaxNCSchemas; }
  Ref<IyRelaxNGSchemas> getRelaxNGSchemas() override { return _RelaxNGSchemas; }
  Ref<IyXMLSchemas> getXMLSchemas() override { return _XMLSchemas; }
  bool getRootElementIsValid() override { return _RootElementIsValid; }
  Integer getRootElementLine() override { return _RootElementLine; }
  Integer getRootElementLinepos() override { return _RootElementLinepos; }
  String getRootElementLocalName() override { return _RootElementLocalName; }
  String getRootElementNamespaceURI() override { return _RootElementNamespaceURI; }
  String getRootElementNamespaceVersion() override { return _RootElementNamespaceVersion; }
  String getRootElementXProcVersion() override { return _RootElementXProcVersion; }
  String getRootElementXSLTVersion() override { return _RootElementXSLTVersion; }
  String getRootElementPrefix() override { return _RootElementPrefix; }
  String getRootElementSchemaURL() override { return _RootElementSchemaURL; }
  Ref<IyXMLPrefixMappings> getXMLPrefixMappings() override { return _XMLPrefixMappings; }
  String getDefaultNamespaceURI() override;
  // The views of other kinds are made empty when first asked for.
  Ref<IyXMLFootprintAsRelaxNCSchema> getAsRelaxNCSchema() override;
  Ref<IyXMLFootprintAsRelaxNGSchema> getAsRelaxNGSchema() override;
  Ref<IyXMLFootprintAsSchematronSchema> getAsSchematronSchema() override;
  Ref<IyXMLFootprintAsXMLSchema> getAsXMLSchema() override;
  Ref<IyXMLFootprintAsXProcScript> getAsXProcScript() override;
  Ref<IyXMLFootprintAsXSLTStylesheet> getAsXSLTStylesheet() override;
  bool getHasDTDFileExt() override;
  bool getHasJSONFileExt() override;
  bool getHasRelaxNCSchemaFileExt() override;
  bool getHasDoctype() override;
  bool getHasRootElement() override { return !_RootElementLocalName.empty(); }
  bool getHasHTMLRootElement() override;
  bool getHasXMLProlog() override;
  TyFiletypeID getID() override;

 private:
  enum class TyWalkEnd { Root, Done };
  void Parse(const Ref<IyInputStream>& InputStream);
  TyWalkEnd Walk();
  void Doctype(const TyNode& Node);
  void SystemIDFromLiteral(const TyAttribute& Literal);
  void ProcessingInstruction(const TyNode& Node);
  void XMLModel();
  void RootElement(const TyNode& Node);
  void ClearSchemaFields();
  void Resolve();

  Ref<IyURL> _BaseURL;
  bool _BaseURLIsReal;
  // The kinds the base URL's extension names, read once.
  TyFileExtKinds _FileExt;
  Ref<IyXMLErr> _Error;
  TyFiletypeDetectorOptionsType _FiletypeDetectorOptions;
  TyXMLFootprintOptionsType _XMLFootprintOptions;
  // The iterator over the opening part, while Parse runs.
  IyXMLIterator* _XMLIterator = nullptr;
  Integer _DataStartsAtLine = -1;
  bool _DataStartsWithXMLBracket = false;
  String _XMLEncoding, _XMLStandalone, _XMLVersion;
  Ref<IyXMLModels> _XMLModels;
  bool _XMLModelsAdded = false;  // an instruction added a schema to _XMLModels
  String _XMLStylesheet;
  Ref<IyLocation> _XMLStylesheetLocation;  // nil until an instruction gives one
  TyXMLFootprintDTDPresentType _DoctypePresent = NoDTD;
  String _DoctypeName, _DoctypePublicID, _DoctypeSystemID, _DoctypeSystemIDLiteral;
  Ref<IyLocation> _DoctypeSystemIDLiteralLocation;
  Ref<IyRelaxNCSchemas> _RelaxNCSchemas;
  Ref<IyRelaxNGSchemas> _RelaxNGSchemas;
  Ref<IyXMLSchemas> _XMLSchemas;
  Integer _RootElementLine = -1, _RootElementLinepos = -1;
  bool _RootElementIsValid = false;
  String _RootElementLocalName;
  String _RootElementNamespaceURI, _RootElementNamespaceVersion, _RootElementXProcVersion, _RootElementXSLTVersion;
  String _RootElementPrefix, _RootElementSchemaURL;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappings;
  // Guards the making of empty views.
  std::mutex _ViewsLock;
  Ref<IyXMLFootprintAsRelaxNCSchema> _AsRelaxNCSchema;
  Ref<IyXMLFootprintAsRelaxNGSchema> _AsRelaxNGSchema;
  Ref<IyXMLFootprintAsSchematronSchema> _AsSchematronSchema;
  Ref<IyXMLFootprintAsXMLSchema> _AsXMLSchema;
  Ref<IyXMLFootprintAsXProcScript> _AsXProcScript;
  Ref<IyXMLFootprintAsXSLTStylesheet> _AsXSLTStylesheet;
};
