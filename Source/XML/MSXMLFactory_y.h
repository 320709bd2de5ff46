// The one place that makes the XML engine's documents, schema caches and
// stylesheet templates, all with the same settings, and that adds schema
// documents to a schema cache, turning a schema the engine rejects into an
// error record. The factories sit in a process-wide list keyed by name
// with major version; this build registers one, "MSXML 6", whose objects
// come from the engine registered at start-up (SetXMLEngine).
//
// Schema failures that the cache raises name a schema document and an XPath
// ("URL#XPath", CR LF, reason); the factory finds the document and turns the
// XPath into a node address (MSXPathExpert_y). OpenXMLInputDataForURL opens a
// document by URL through the redirector once it is registered.
#pragma once

#include "XML/MSXMLErrors_y.h"
#include "XML/XMLInputData_y.h"

struct IyMSXMLFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2F6C9A15-8E3B-4D72-B0A4-5C1E9D7F3A28}");
  // A free-threaded document: "AllowDocumentFunction" true,
  // "AllowXsltScript" true, "ProhibitDTD" false.
  virtual Ref<IXMLDOMDocument2> CreateFreeThreadedXMLDOMDocument() = 0;
  // The same, then "MultipleErrorMessages" true.
  virtual Ref<IXMLDOMDocument2> CreateXMLDOMDocument() = 0;
  virtual Ref<IXMLDOMSchemaCollection2> CreateXMLDOMSchemaCache() = 0;
  virtual Ref<IXSLTemplate> CreateXSLTemplate() = 0;
  // A SAX reader with the feature "prohibit-dtd" off.
  virtual Ref<ISAXXMLReader> CreateSAXXMLReader() = 0;
  // Loads the schema document of XMLInputData and adds it to the cache
  // under NamespaceURI. False with XMLError when the document does not
  // load or the cache rejects it; other failures raise.
  virtual bool AddXMLSchema(const Ref<IXMLDOMSchemaCollection2>& XMLDOMSchemaCache, StringView NamespaceURI,
                            const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLError>& XMLError) = 0;
  // The record of a schema error the engine raised.
  virtual Ref<IyXMLError> CreateXMLErrorFromMSXML6EOleException(const Ref<IyURL>& BaseURL,
                                                                const Ref<IXMLDOMDocument2>& RealXMLDOMSchema,
                                                                const EXMLEngineError& E) = 0;
  // "MSXML".
  virtual String getName() = 0;
  // "MSXML 6": the key stored settings use.
  virtual String getNameWithMajorVersion() = 0;
  // "MSXML 6" with the versions of the engine's libraries.
  virtual String getNameWithVersion() = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLFactory);

struct IyMSXMLFactories : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8D3E1B47-6A92-4C05-9F18-E27B4C6D0A93}");
  // Stores the factory under its name with major version and makes it
  // current.
  virtual void Add(const Ref<IyMSXMLFactory>& MSXMLFactory) = 0;
  // A name that was never added fails the map's assertion.
  virtual void Select(StringView Name) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyMSXMLFactory> getMSXMLFactoriesByIndex(Integer Index) = 0;
  virtual Ref<IyMSXMLFactory> getMSXMLFactoriesByName(StringView Name) = 0;
  virtual Ref<IyMSXMLFactory> getCurrent() = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLFactories);

class CyMSXML6Factory final : public CyObject, public virtual IyMSXMLFactory {
 public:
  Ref<IXMLDOMDocument2> CreateFreeThreadedXMLDOMDocument() override;
  Ref<IXMLDOMDocument2> CreateXMLDOMDocument() override;
  Ref<IXMLDOMSchemaCollection2> CreateXMLDOMSchemaCache() override;
  Ref<IXSLTemplate> CreateXSLTemplate() override;
  Ref<ISAXXMLReader> CreateSAXXMLReader() override;
  bool AddXMLSchema(const Ref<IXMLDOMSchemaCollection2>& XMLDOMSchemaCache, StringView NamespaceURI,
                    const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLError>& XMLError) override;
  Ref<IyXMLError> CreateXMLErrorFromMSXML6EOleException(const Ref<IyURL>& BaseURL,
                                                        const Ref<IXMLDOMDocument2>& RealXMLDOMSchema,
                                                        const EXMLEngineError& E) override;
  String getName() override { return u"MSXML"; }
  String getNameWithMajorVersion() override { return u"MSXML 6"; }
  String getNameWithVersion() override;

 private:
  String _NameWithVersion;
};

// The process-wide list; made with one CyMSXML6Factory on first use.
Ref<IyMSXMLFactories> GetMSXMLFactories();

// Runs of tab, LF, CR and blank become one blank; an empty result is the
// system's E_FAIL text.
String CompactMSXMLMessage(StringView Text);
// The URL of the schema document Location names: the first URL of an
// import, include or redefine of Schema that ends with Location, else
// Location against BaseURL, else BaseURL.
Ref<IyURL> FindSchemaDocumentURL(const Ref<IXMLDOMDocument2>& Schema, const Ref<IyURL>& BaseURL, StringView Location);
// Input data of the document at URL: through the opener registered by the
// processors' layer (the redirector: editors, snapshots, framework copies),
// else read through the file systems.
Ref<IyXMLInputData> OpenXMLInputDataForURL(const Ref<IyURL>& URL);
using TyXMLInputDataOpener = Ref<IyXMLInputData> (*)(const Ref<IyURL>& URL);
// Registers the opener (nil: the file systems); answers the one before.
TyXMLInputDataOpener SetXMLInputDataOpener(TyXMLInputDataOpener Opener);
