// The XML engine as the system uses it: the members of the engine's
// documents, parse errors, schema caches and stylesheet templates beyond
// the DOM family of XMLDOM_y.h, the error the engine's failing calls raise,
// and the seam through which the engine registers itself.
//
// The engine lives in Platform/XMLEngine; nothing in this area includes
// its library. `XMLEngine()` answers the engine that `SetXMLEngine`
// registered at start-up and raises when none was.
#pragma once

#include "Text/Streams_y.h"
#include "XML/XMLDOM_y.h"

// A failing engine call: the engine's message and its error code, and
// where the engine found the problem when it says so (a stylesheet's
// compile and run errors name their module and line; Line is -1 otherwise).
class EXMLEngineError : public Exception {
 public:
  EXMLEngineError(String Message, HRESULT ErrorCode) : Exception(std::move(Message)), _ErrorCode(ErrorCode) {}
  EXMLEngineError(String Message, HRESULT ErrorCode, String URL, Integer Line)
      : Exception(std::move(Message)), _ErrorCode(ErrorCode), _URL(std::move(URL)), _Line(Line) {}
  HRESULT ErrorCode() const noexcept { return _ErrorCode; }
  const String& URL() const noexcept { return _URL; }
  Integer Line() const noexcept { return _Line; }

 private:
  HRESULT _ErrorCode;
  String _URL;
  Integer _Line = -1;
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
struct ISAXXMLReader;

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

// Offered beside IXMLDOMParseError2 by an engine that names its errors by
// the error-key table's keys: the key, or empty where the error's code text
// stands for it.
struct IyXMLDOMParseErrorKey : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B1E7C42-93A0-4D6F-8E21-C4A7D0F3B816}");
  virtual String getReasonID() = 0;
};
Y_REGISTER_INTERFACE(IyXMLDOMParseErrorKey);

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
  // The serialised result of the last run: its text, or the stream set as
  // output, which received the bytes in the stylesheet's output encoding.
  virtual TyDOMVariant Get_output() = 0;
  // An IyOutputStream object, or null for the text form.
  virtual void Set_output(const TyDOMVariant& Output) = 0;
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
  virtual Ref<ISAXXMLReader> CreateSAXXMLReader() = 0;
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

// ---------------------------------------------------------------- SAX
// The engine's SAX reader and the handler interfaces the system
// implements. A handler answers S_OK (0) to go on; a failure code stops
// the parse, which then reports a fatal error with that code. Texts are
// handed over as views valid during the call.

struct ISAXLocator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9B7E472A-0DE4-4640-BFF3-84D38A051C31}");
  virtual Integer getColumnNumber() = 0;
  virtual Integer getLineNumber() = 0;
  virtual String getPublicId() = 0;
  virtual String getSystemId() = 0;
};
Y_REGISTER_INTERFACE(ISAXLocator);

struct ISAXAttributes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F078ABE1-45D2-4832-91EA-4466CE2F25C9}");
  virtual Integer getLength() = 0;
  virtual String getURI(Integer Index) = 0;
  virtual String getLocalName(Integer Index) = 0;
  virtual String getQName(Integer Index) = 0;
  // "CDATA" for every attribute.
  virtual String getType(Integer Index) = 0;
  virtual String getValue(Integer Index) = 0;
  // The three names of attribute Index as views that stay valid until the
  // element's event ends, with no string made; false when the list does
  // not keep its names so (the members above then serve).
  virtual bool getNameViews(Integer Index, StringView& URI, StringView& LocalName, StringView& QName) {
    (void)Index, (void)URI, (void)LocalName, (void)QName;
    return false;
  }
};
Y_REGISTER_INTERFACE(ISAXAttributes);

struct ISAXContentHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1545CDFA-9E4E-4497-A8A4-2BF7D0112C44}");
  virtual HRESULT putDocumentLocator(const Ref<ISAXLocator>& Locator) = 0;
  virtual HRESULT startDocument() = 0;
  virtual HRESULT endDocument() = 0;
  virtual HRESULT startPrefixMapping(StringView Prefix, StringView URI) = 0;
  virtual HRESULT endPrefixMapping(StringView Prefix) = 0;
  virtual HRESULT startElement(StringView NamespaceURI, StringView LocalName, StringView QName,
                               const Ref<ISAXAttributes>& Attributes) = 0;
  virtual HRESULT endElement(StringView NamespaceURI, StringView LocalName, StringView QName) = 0;
  virtual HRESULT characters(StringView Chars) = 0;
  virtual HRESULT ignorableWhitespace(StringView Chars) = 0;
  virtual HRESULT processingInstruction(StringView Target, StringView Data) = 0;
  virtual HRESULT skippedEntity(StringView Name) = 0;
};
Y_REGISTER_INTERFACE(ISAXContentHandler);

struct ISAXDTDHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E15C1BAF-AFB3-4D60-8C36-19A8C45DEFED}");
  virtual HRESULT notationDecl(StringView Name, StringView PublicId, StringView SystemId) = 0;
  virtual HRESULT unparsedEntityDecl(StringView Name, StringView PublicId, StringView SystemId,
                                     StringView NotationName) = 0;
};
Y_REGISTER_INTERFACE(ISAXDTDHandler);

struct ISAXEntityResolver : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{99BCA7BD-E8C4-4D5F-A0CF-6D907901FF07}");
  // Null to read the resource itself; a text for another system
  // identifier; an input stream to read from.
  virtual TyDOMVariant resolveEntity(StringView PublicId, StringView SystemId) = 0;
};
Y_REGISTER_INTERFACE(ISAXEntityResolver);

struct ISAXErrorHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A60511C4-CCF5-479E-98A3-DC8DC545B7D0}");
  virtual HRESULT error(const Ref<ISAXLocator>& Locator, StringView Message, HRESULT ErrorCode) = 0;
  virtual HRESULT fatalError(const Ref<ISAXLocator>& Locator, StringView Message, HRESULT ErrorCode) = 0;
  virtual HRESULT ignorableWarning(const Ref<ISAXLocator>& Locator, StringView Message, HRESULT ErrorCode) = 0;
};
Y_REGISTER_INTERFACE(ISAXErrorHandler);

// Set as the property "http://xml.org/sax/properties/declaration-handler".
struct ISAXDeclHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{862629AC-771A-47B2-8337-4E6843C1BE90}");
  // Model: "EMPTY", "ANY" or the content particle, such as "(a|b)*".
  virtual HRESULT elementDecl(StringView Name, StringView Model) = 0;
  // Type: "CDATA", "ID", ..., or an enumeration "(a|b)"; ValueDefault:
  // "#IMPLIED", "#REQUIRED", "#FIXED" or empty.
  virtual HRESULT attributeDecl(StringView ElementName, StringView AttributeName, StringView Type,
                                StringView ValueDefault, StringView Value) = 0;
  // Parameter entities are named with a leading "%".
  virtual HRESULT internalEntityDecl(StringView Name, StringView Value) = 0;
  virtual HRESULT externalEntityDecl(StringView Name, StringView PublicId, StringView SystemId) = 0;
};
Y_REGISTER_INTERFACE(ISAXDeclHandler);

// Set as the property "http://xml.org/sax/properties/lexical-handler".
struct ISAXLexicalHandler : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7F85D5F5-47A8-4497-BDA5-84BA04819EA6}");
  virtual HRESULT startDTD(StringView Name, StringView PublicId, StringView SystemId) = 0;
  virtual HRESULT endDTD() = 0;
  virtual HRESULT startEntity(StringView Name) = 0;
  virtual HRESULT endEntity(StringView Name) = 0;
  virtual HRESULT startCDATA() = 0;
  virtual HRESULT endCDATA() = 0;
  virtual HRESULT comment(StringView Chars) = 0;
};
Y_REGISTER_INTERFACE(ISAXLexicalHandler);

struct ISAXXMLReader : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A4F96ED0-F829-476E-81C0-CDC7BD2A0802}");
  // Features are kept as set; those the reader knows change its parse
  // ("prohibit-dtd"). An unknown name raises EXMLEngineError.
  virtual bool getFeature(StringView Name) = 0;
  virtual void putFeature(StringView Name, bool Value) = 0;
  virtual TyDOMVariant getProperty(StringView Name) = 0;
  virtual void putProperty(StringView Name, const TyDOMVariant& Value) = 0;
  virtual Ref<ISAXEntityResolver> getEntityResolver() = 0;
  virtual void putEntityResolver(const Ref<ISAXEntityResolver>& Resolver) = 0;
  virtual Ref<ISAXContentHandler> getContentHandler() = 0;
  virtual void putContentHandler(const Ref<ISAXContentHandler>& Handler) = 0;
  virtual Ref<ISAXDTDHandler> getDTDHandler() = 0;
  virtual void putDTDHandler(const Ref<ISAXDTDHandler>& Handler) = 0;
  virtual Ref<ISAXErrorHandler> getErrorHandler() = 0;
  virtual void putErrorHandler(const Ref<ISAXErrorHandler>& Handler) = 0;
  virtual String getBaseURL() = 0;
  virtual void putBaseURL(StringView BaseURL) = 0;
  // Parses a text (the document itself) or an input stream; raises
  // EXMLEngineError with the first error when the parse fails, after the
  // error handler heard of it.
  virtual void parse(const TyDOMVariant& Input) = 0;
  virtual void parseURL(StringView URL) = 0;
};
Y_REGISTER_INTERFACE(ISAXXMLReader);
