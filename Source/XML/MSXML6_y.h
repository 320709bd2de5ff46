// The XML engine as the system uses it: the members of the engine's
// documents, parse errors, schema caches and stylesheet templates beyond
// the DOM family of XMLDOM_y.h, the error the engine's failing calls raise,
// and the seam through which the engine registers itself.
//
// The engine lives in Platform/XmlEngine; nothing in this area includes
// its library. `XMLEngine()` answers the engine that `SetXMLEngine`
// registered at start-up and raises when none was.
#pragma once

#include "Text/Streams_y.h"
#include "XML/XMLDOM_y.h"

// A failing engine call: the engine's message and its error code.
class EXMLEngineError : public Exception {
 public:
  EXMLEngineError(String Message, HRESULT ErrorCode) : Exception(std::move(Message)), _ErrorCode(ErrorCode) {}
  HRESULT ErrorCode() const noexcept { return _ErrorCode; }

 private:
  HRESULT _ErrorCode;
};

// The engine's error codes (their numbers follow the COM convention: the
// high bit marks a failure).
constexpr HRESULT XML_E_PARSE = static_cast<HRESULT>(0xC00CE500u);      // a well-formedness error
constexpr HRESULT XML_E_VALIDATE = static_cast<HRESULT>(0xC00CE014u);   // invalid against DTD or schema
constexpr HRESULT XML_E_RESOURCE = static_cast<HRESULT>(0xC00CE004u);   // a resource could not be read
constexpr HRESULT XML_E_SCHEMA = static_cast<HRESULT>(0xC00CE169u);     // a schema does not compile
constexpr HRESULT XML_E_XPATH = static_cast<HRESULT>(0xC00CE503u);      // an XPath does not compile
constexpr HRESULT XML_E_XSLT = static_cast<HRESULT>(0xC00CE505u);       // a stylesheet fails
constexpr HRESULT XML_E_ARGUMENT = static_cast<HRESULT>(0x80070057u);   // a wrong argument
constexpr HRESULT XML_E_HIERARCHY = static_cast<HRESULT>(0x80004005u);  // a node where it cannot go

struct IXMLDOMParseError2;

struct IXMLDOMParseErrorCollection : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3EFAA428-272F-11D2-836F-0000F87A7782}");
  virtual Ref<IXMLDOMParseError2> Get_item(Integer Index) = 0;
  virtual Integer Get_length() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMParseErrorCollection);

// A parse error with every error of the load, the XPath of the offending
// node and the values inserted into the reason.
struct IXMLDOMParseError2 : virtual IXMLDOMParseError {
  static constexpr TGUID IID = MakeGUID("{3EFAA426-272F-11D2-836F-0000F87A7782}");
  virtual String Get_errorXPath() = 0;
  virtual Ref<IXMLDOMParseErrorCollection> Get_allErrors() = 0;
  virtual String errorParameters(Integer Index) = 0;
  virtual Integer Get_errorParametersCount() = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMParseError2);

// XML Schemas by target namespace. `add` compiles the schema document at
// once and raises EXMLEngineError with the compiler's message when it does
// not compile; an empty namespace URI stands for schemas without a target
// namespace.
struct IXMLDOMSchemaCollection2 : virtual IXMLDOMSchemaCollection {
  static constexpr TGUID IID = MakeGUID("{50EA08B0-DD1B-4664-9A50-C2F40F4BD79A}");
  virtual void add(StringView NamespaceURI, const TyDOMVariant& Schema) = 0;
  virtual Ref<IXMLDOMNode> get(StringView NamespaceURI) = 0;
  virtual void remove(StringView NamespaceURI) = 0;
  virtual Integer Get_length() = 0;
  virtual String Get_namespaceURI(Integer Index) = 0;
  virtual void validate() = 0;
  virtual bool Get_validateOnLoad() = 0;
  virtual void Set_validateOnLoad(bool ValidateOnLoad) = 0;
};
Y_REGISTER_INTERFACE(IXMLDOMSchemaCollection2);

struct IXSLTemplate;

// One run of a compiled stylesheet over an input document.
struct IXSLProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2933BF92-7B36-11D2-B20E-00C04F983E60}");
  virtual void Set_input(const TyDOMVariant& Input) = 0;
  virtual TyDOMVariant Get_input() = 0;
  virtual Ref<IXSLTemplate> Get_ownerTemplate() = 0;
  // Parameters are taken as strings; Namespace may be empty.
  virtual void addParameter(StringView BaseName, const TyDOMVariant& Parameter, StringView NamespaceURI) = 0;
  // True when the transformation ran; raises EXMLEngineError when it failed.
  virtual bool transform() = 0;
  // The serialised result of the last run.
  virtual TyDOMVariant Get_output() = 0;
};
Y_REGISTER_INTERFACE(IXSLProcessor);

struct IXSLTemplate : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2933BF93-7B36-11D2-B20E-00C04F983E60}");
  // Compiles the stylesheet document; raises EXMLEngineError when it does
  // not compile.
  virtual void _Set_stylesheet(const Ref<IXMLDOMNode>& Stylesheet) = 0;
  virtual Ref<IXMLDOMNode> Get_stylesheet() = 0;
  virtual Ref<IXSLProcessor> createProcessor() = 0;
};
Y_REGISTER_INTERFACE(IXSLTemplate);

// What a load may read besides the document: set by the loader for one
// load on one thread (see MSXMLDOMDocumentLoader_y).
struct TyXMLLoadPolicy {
  // The document's real URL text; resources resolve against it.
  String BaseURL;
  // The system identifier of the DOCTYPE when the load validates, else
  // empty.
  String DoctypeSystemID;
};

// The engine behind the system's XML documents. Documents are made by the
// factory (MSXMLFactory_y); the loader hands the engine the system's
// stream with the document's real URL.
struct IyXMLEngine : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0F7C2E-31D4-4B8A-9E55-0D8C4F2B1A73}");
  virtual Ref<IXMLDOMDocument2> CreateDocument(bool FreeThreaded) = 0;
  virtual Ref<IXMLDOMSchemaCollection2> CreateSchemaCache() = 0;
  virtual Ref<IXSLTemplate> CreateXSLTemplate() = 0;
  // Reads and parses the document from InputStream, from its current
  // position, and reads its other resources through the system's file
  // systems under Policy. True when the document was read and parsed;
  // otherwise the document's parse error says why.
  virtual bool Load(const Ref<IXMLDOMDocument2>& Document, const Ref<IyInputStream>& InputStream,
                    const TyXMLLoadPolicy& Policy) = 0;
  // "libxml2 <version>, libxslt <version>".
  virtual String getVersion() = 0;
};
Y_REGISTER_INTERFACE(IyXMLEngine);

// Registered once at start-up; answered to every thread afterwards.
void SetXMLEngine(const Ref<IyXMLEngine>& XMLEngine);
// Raises EXMLEngineError when no engine was registered.
Ref<IyXMLEngine> XMLEngine();
