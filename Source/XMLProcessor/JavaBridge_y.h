// The bridge between the native processors and the system's Java classes
// (Java/): one process-wide factory per Java class, each of which looks its
// class up through the class loader, registers the class's native methods
// and makes Java objects bound to the native objects they stand for.
//
// A Java object that stands for a native object carries a Java long, the
// address of the native object's identity (IxObject); the natives turn it
// back and ask it for the interface they need. Input and output streams
// hold one reference for Java, which the stream's first close releases (the
// Java classes close every stream of a processor call when the call ends,
// failed or not); prefix mappings, schema lists and parameters hold none:
// the caller keeps them alive for the Java call it hands them to, and the
// Java side copies what it keeps.
//
// Creators answer reference objects over local references of the calling
// thread, except the processor factory's, which are global. Natives never
// throw into Java: a failed read answers -2, a failed write false, and a
// reference that cannot be read comes back as a substitute input that fails
// with the reason when Java reads it. Bytes cross through a native buffer
// (Get/SetByteArrayRegion), so no Java array stays pinned while a native
// stream waits for a server or an editor. A document whose stream holds its
// text as UTF-16 units (an editor's UTF-8 text) goes to Java as a text
// reader (TavrixTextReader) whose reads copy the units straight from the
// stream's block (SetCharArrayRegion), with the answers of a byte read.
//
// The factories are made by RegisterJavaBridge after the virtual machine
// started (or on first use) and dropped by ReleaseJavaBridge before it
// stops; the getters may be called from any attached thread.
#pragma once

#include "IO/URL_y.h"
#include "Platform/Jvm/JavaEnv_y.h"
#include "XML/XMLInputData_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLSchemas_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

using RJavaObject = Ref<IyJavaObject>;

// ------------------------------------------------------------ processors
struct IyTavrixProcessorFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{184EB977-7ABC-4948-8944-96AC08F95A70}");
  // New Java processor objects over global references.
  virtual RJavaObject CreateJingXMLProcessor() = 0;
  virtual RJavaObject CreateXercesXMLProcessor() = 0;
  virtual RJavaObject CreateSaxonHEXOMProcessor() = 0;
  virtual RJavaObject CreateSaxonHEXPathProcessor() = 0;
  virtual RJavaObject CreateSaxonHEXSLTProcessor() = 0;
  virtual RJavaObject CreateTrangProcessor() = 0;
};
Y_REGISTER_INTERFACE(IyTavrixProcessorFactory);
Ref<IyTavrixProcessorFactory> TavrixProcessorFactoryInstance();

struct IyTavrixErrorWriterFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0584B75D-422E-4C3D-AD0D-0722DE2E9395}");
  virtual RJavaObject CreateJavaTavrixErrorWriter() = 0;
};
Y_REGISTER_INTERFACE(IyTavrixErrorWriterFactory);
Ref<IyTavrixErrorWriterFactory> TavrixErrorWriterFactoryInstance();

// ---------------------------------------------------------------- inputs
struct IyTavrixInputStreamFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{558F7141-C0BB-4A12-BBBE-935518E44ED0}");
  // Adds one reference to InputStream for Java.
  virtual RJavaObject CreateJavaTavrixInputStream(const Ref<IyInputStream>& InputStream, const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixInputStreamFactory);
Ref<IyTavrixInputStreamFactory> TavrixInputStreamFactoryInstance();

struct IyTavrixFileNotFoundInputStreamFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{AD2363F5-373B-431F-B013-3650A6872715}");
  virtual RJavaObject CreateJavaTavrixFileNotFoundInputStream(StringView URL) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixFileNotFoundInputStreamFactory);
Ref<IyTavrixFileNotFoundInputStreamFactory> TavrixFileNotFoundInputStreamFactoryInstance();

struct IyTavrixMalformedURLInputStreamFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{45DFC0D3-0628-434A-B7AE-1456C13C8E8A}");
  virtual RJavaObject CreateJavaTavrixMalformedURLInputStream(StringView URL) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixMalformedURLInputStreamFactory);
Ref<IyTavrixMalformedURLInputStreamFactory> TavrixMalformedURLInputStreamFactoryInstance();

struct IyTavrixInputSourceFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F9CE3B98-9503-4294-A9C0-67B9FDD6354C}");
  virtual RJavaObject CreateJavaTavrixFileNotFoundInputSource(StringView SystemID) = 0;
  virtual RJavaObject CreateJavaTavrixMalformedURLInputSource(StringView SystemID) = 0;
  // An input source that names only its system ID.
  virtual RJavaObject CreateJavaTavrixInputSource__REDIRECTED__(StringView SystemID) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixInputSourceFactory);
Ref<IyTavrixInputSourceFactory> TavrixInputSourceFactoryInstance();

struct IyTavrixLSInputFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A8C6F358-BD0C-4FAD-87F5-0859DBCADAE0}");
  virtual RJavaObject CreateJavaTavrixFileNotFoundLSInput(StringView SystemID) = 0;
  virtual RJavaObject CreateJavaTavrixMalformedURLLSInput(StringView SystemID) = 0;
  virtual RJavaObject CreateJavaTavrixLSInput__REDIRECTED__(StringView SystemID) = 0;
  // The document's stream (mark skipped), its encoding's name and its URL.
  virtual RJavaObject CreateJavaTavrixLSInput__REDIRECTED__(const Ref<IyXMLInputData>& XMLInputData) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixLSInputFactory);
Ref<IyTavrixLSInputFactory> TavrixLSInputFactoryInstance();

struct IyTavrixXMLInputDataFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{514F606E-909B-4182-B8B0-9DFA552EF945}");
  virtual RJavaObject CreateJavaTavrixXMLInputData__REDIRECTED__(const Ref<IyXMLInputData>& XMLInputData) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixXMLInputDataFactory);
Ref<IyTavrixXMLInputDataFactory> TavrixXMLInputDataFactoryInstance();

struct IyTavrixSAXSourceFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E6577AC9-DBDC-4173-8A4A-FEB13994E51B}");
  virtual RJavaObject CreateJavaTavrixFileNotFoundSAXSource(StringView SystemID) = 0;
  virtual RJavaObject CreateJavaTavrixMalformedURLSAXSource(StringView SystemID) = 0;
  virtual RJavaObject CreateJavaTavrixSAXSource(const Ref<IyXMLInputData>& XMLInputData, const RJavaObject& Resolver,
                                                const RJavaObject& ErrorWriter) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixSAXSourceFactory);
Ref<IyTavrixSAXSourceFactory> TavrixSAXSourceFactoryInstance();

// The messages of the substitute inputs: "<display form> (<the system's
// file-not-found text>)" and "The URL is not valid (<display form>).".
String JavaFileNotFoundMessage(StringView URL);
String JavaMalformedURLMessage(StringView URL);

// ------------------------------------------------- resolver, redirector
struct IyTavrixResolverFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8817E14E-7E24-462D-9CBE-DD76CCDED5F2}");
  virtual RJavaObject CreateJavaTavrixResolver(const RJavaObject& ErrorWriter) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixResolverFactory);
Ref<IyTavrixResolverFactory> TavrixResolverFactoryInstance();

struct IyTavrixRedirectorFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2632CA8C-CB46-4B0F-B1FC-9C5F58DB3655}");
  virtual RJavaObject CreateJavaTavrixRedirector() = 0;
};
Y_REGISTER_INTERFACE(IyTavrixRedirectorFactory);
Ref<IyTavrixRedirectorFactory> TavrixRedirectorFactoryInstance();

// Where the resolver and redirector natives open a document by URL: the
// redirector (snapshots, open editors, frameworks, then the file systems)
// unless a test puts another opener in its place (nil restores it). Raises
// when the document cannot be opened.
using TyJavaDocumentOpener = Ref<IyXMLInputData> (*)(const Ref<IyURL>& URL);
void SetJavaDocumentOpener(TyJavaDocumentOpener Opener);
Ref<IyXMLInputData> OpenJavaDocument(const Ref<IyURL>& URL);

// The answers of the natives, for tests: each the Java object the native
// returns, over a local reference.
RJavaObject JavaResolve(StringView Href, StringView Base, const RJavaObject& Resolver, const RJavaObject& ErrorWriter);
RJavaObject JavaResolveEntity(StringView Name, StringView PublicID, StringView BaseURI, StringView SystemID);
RJavaObject JavaResolveResource(StringView NamespaceURI, StringView SystemID, StringView BaseURI);
RJavaObject JavaRedirectorOpen(StringView URL);

// --------------------------------------------------------------- views
struct IyTavrixNamespaceContextFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2A09FE57-FCA7-404D-9C00-FCBFE6F95A45}");
  virtual RJavaObject CreateJavaTavrixNamespaceContext(const Ref<IyXMLPrefixMappings>& XMLPrefixMappings) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixNamespaceContextFactory);
Ref<IyTavrixNamespaceContextFactory> TavrixNamespaceContextFactoryInstance();

struct IyTavrixRelaxNCSchemasFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{BA1187A2-BA69-458D-B86F-26FDFDCC8158}");
  virtual RJavaObject CreateJavaTavrixRelaxNCSchemas(const Ref<IySchemaLocationMap>& Schemas) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixRelaxNCSchemasFactory);
Ref<IyTavrixRelaxNCSchemasFactory> TavrixRelaxNCSchemasFactoryInstance();

struct IyTavrixRelaxNGSchemasFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{07CE84A4-7C01-4E45-A286-C463EA1CB7DA}");
  virtual RJavaObject CreateJavaTavrixRelaxNGSchemas(const Ref<IySchemaLocationMap>& Schemas) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixRelaxNGSchemasFactory);
Ref<IyTavrixRelaxNGSchemasFactory> TavrixRelaxNGSchemasFactoryInstance();

struct IyTavrixXMLSchemasFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C3B1A7E2-A627-43AC-BF11-7446FB43CEDF}");
  virtual RJavaObject CreateJavaTavrixXMLSchemas(const Ref<IySchemaLocationMap>& Schemas) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixXMLSchemasFactory);
Ref<IyTavrixXMLSchemasFactory> TavrixXMLSchemasFactoryInstance();

struct IyTavrixOutputStreamFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{114B991D-46AF-416F-A2D8-2E785C0315BA}");
  // Adds one reference to OutputStream for Java.
  virtual RJavaObject CreateJavaTavrixOutputStream(const Ref<IyOutputStream>& OutputStream) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixOutputStreamFactory);
Ref<IyTavrixOutputStreamFactory> TavrixOutputStreamFactoryInstance();

struct IyTavrixXSLTTraceListFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B06FD76C-7D49-4656-8A28-E2235659B037}");
  virtual RJavaObject CreateJavaTavrixXSLTTraceList() = 0;
  // A new empty trace list over a local reference.
  virtual Ref<IXMLDOMXSLTTraceList> CreateTavrixXSLTTraceList() = 0;
};
Y_REGISTER_INTERFACE(IyTavrixXSLTTraceListFactory);
Ref<IyTavrixXSLTTraceListFactory> TavrixXSLTTraceListFactoryInstance();

struct IyTavrixXSLTParametersFactory : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D9FF3810-6230-4BAB-B4D3-417458617DC1}");
  // Nil parameters give an empty set.
  virtual RJavaObject CreateJavaTavrixXSLTParameters(const Ref<IyXSLTParameters>& XSLTParameters) = 0;
};
Y_REGISTER_INTERFACE(IyTavrixXSLTParametersFactory);
Ref<IyTavrixXSLTParametersFactory> TavrixXSLTParametersFactoryInstance();

// ------------------------------------------------------------ lifecycle
// Makes every factory (registering the natives) and lets snapshots keep
// Saxon trees; after StartJavaHost (on the start's thread for
// StartJavaHostOnThread).
void RegisterJavaBridge();
// Lets snapshots keep Saxon trees from now on (RegisterJavaBridge does it
// too): before the documents open while the host still starts, so their
// trees are those of a running host (made once it is up).
void RegisterJavaSnapshotTrees();
// Drops the factories and the global references they keep, and gives the
// snapshots back their default tree processor; before StopJavaHost.
void ReleaseJavaBridge() noexcept;

// The handle of a native object: the address of its identity.
template <class T>
Int64 JavaHandleOf(const Ref<T>& Object_) {
  return static_cast<Int64>(reinterpret_cast<intptr_t>(Object_.Identity()));
}
// The interface I of the object behind a handle; nil for a zero handle.
template <class I>
Ref<I> JavaObjectOfHandle(Int64 Handle) {
  return Query<I>(reinterpret_cast<IxObject*>(static_cast<intptr_t>(Handle)));
}
