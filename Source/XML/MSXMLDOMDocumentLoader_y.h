// Loading a document into the XML engine from a stream the system opened,
// with the document's real URL as the base of its references.
//
// The engine reads every further resource (DTD, entity, schema, stylesheet)
// through the system's file systems under one policy per load, held by the
// loading thread: the bind information and DOCTYPE system identifier
// published here live in a thread-local place from the start of a load to
// its end, so loads on several threads never see each other's.
//
// The two internal URL schemes stand for "file:///" and "file://" where a
// URL must not look like a file URL; documents are loaded by their real
// URLs, so a local path keeps its meaning (its first folder is no host).
//
// The policy: a document from a server reads resources of its own server, or
// of its DOCTYPE's, only, and never a local file.
#pragma once

#include "XML/MSXML6_y.h"

// Every "file:///" becomes "internalprotocolthreeslashes://", then every
// "file://" "internalprotocoltwoslashes://" (case-sensitive).
String FileURLToInternalProtocolURL(StringView URL);
// The reverse: every occurrence of each internal prefix becomes its file
// prefix.
String InternalProtocolURLToFileURL(StringView URL);

// The bind flags every load reports: 0x001022D0.
constexpr uint32_t MSXMLLoadBindFlags = 0x001022D0u;

struct IyInternetBindInfo : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{79EAC9E1-BAF9-11CE-8C82-00AA004BA90B}");
  virtual uint32_t getBINDF() = 0;
};
Y_REGISTER_INTERFACE(IyInternetBindInfo);

class CyInternetBindInfo final : public CyObject, public virtual IyInternetBindInfo {
 public:
  explicit CyInternetBindInfo(uint32_t BINDF) : _BINDF(BINDF) {}
  uint32_t getBINDF() override { return _BINDF; }

 private:
  uint32_t _BINDF;
};

// Publish and withdraw the bind information and the DOCTYPE system
// identifier of the load running on the calling thread.
void SetInternetBindInfo(const Ref<IyInternetBindInfo>& BindInfo, StringView DoctypeSystemID);
void ClearInternetBindInfo();
// What the calling thread published; nil and empty outside a load.
Ref<IyInternetBindInfo> GetInternetBindInfo();
String GetInternetBindDoctypeSystemID();

struct CyMSXMLDOMDocumentLoader {
  // For documents that do not both validate on parse and resolve
  // externals. True when the document was read and parsed; otherwise the
  // document's parse error says why (a stream that fails included).
  static bool Load_SYNCHRONOUS_(const Ref<IXMLDOMDocument2>& XMLDOMDocument, StringView BaseURL,
                                const Ref<IyInputStream>& InputStream);
  // For documents that validate on parse and resolve externals.
  static bool Load_SYNCHRONOUS_WithXXECheck_(const Ref<IXMLDOMDocument2>& XMLDOMDocument, StringView BaseURL,
                                             const Ref<IyInputStream>& InputStream, StringView DoctypeSystemID);
};
