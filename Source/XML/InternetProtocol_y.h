// The protocol handler of the XML engine: while a data-source resolver is
// registered, every fetch the engine makes for a document, DTD, external
// entity, schema or stylesheet of the schemes it handles is served here, so
// the engine reads the text of open editors, the redirector's snapshots, the
// framework copies, the system's file systems (local, zip archives, remote
// servers) and the external-entity guard, never the disk behind the
// editor's back. Relative references the engine combines with a base go
// through the resolver and its XML catalogs first (InternetProtocolCombineURL).
//
// A fetch (InternetProtocolStart): the internal schemes are turned back into
// "file:///" and "file://", the URL's escaping is repaired
// (RepairInternetProtocolURL), the registered resolver's Redirect gives the
// document's source, and a data provider (DataProvider_y) delivers its bytes
// as the binding's data. A missing document raises
// QuillFileNotFoundException with code 0x80070002; every other failure a
// QuillException with E_FAIL, or the mapped code of the provider's stop.
//
// The DOCTYPE system identifier that guards external entities is the one of
// the load running on the calling thread (the engine's per-thread load
// policy; MSXMLDOMDocumentLoader_y publishes it per thread too), so loads on
// two threads never see each other's.
//
// The registration is process-wide and locked: registering while one is
// registered changes nothing; unregistering answers the registered resolver
// (nil when none), for the caller to register it again later.
//
// References are combined with InternetProtocolCombineURL (catalogs, then the
// RFC 2396 merger); inside a zip archive "/" and "//" start at the archive's
// root.
#pragma once

#include "IO/RewindableInputSource_y.h"
#include "System/Object_y.h"

struct IyDataSourceResolver : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2D7F4A19-8E3C-4B51-9A06-C5E1B8D3F724}");
  // A rewindable source of the document at URL. With a DOCTYPE system
  // identifier, a URL that is no file URL must be of that identifier's
  // origin (CyXXEChecker).
  virtual Ref<IyRewindableInputSource> Redirect(StringView DoctypeSystemID, const Ref<IyURL>& URL) = 0;
};
Y_REGISTER_INTERFACE(IyDataSourceResolver);

void RegisterInternetProtocol(const Ref<IyDataSourceResolver>& DataSourceResolver);
Ref<IyDataSourceResolver> UnregisterInternetProtocol();
Ref<IyDataSourceResolver> RegisteredDataSourceResolver();

// "file", "ftp", "ftps", "http", "https", "sftp", "urn", "zip",
// "internalprotocolthreeslashes", "internalprotocoltwoslashes".
const std::vector<String>& InternetProtocolSchemes();
// Whether URL's scheme (case-insensitive) is one of them.
bool IsInternetProtocolURL(StringView URL);

// The repaired form of a URL the engine passes: file URLs have their
// folders, file name and extension unescaped and escaped again (so a raw
// path character such as a blank is escaped), "http://" and "https://" URLs
// the same part by part (CyMSWeirdURL); every other URL stays. Prefixes
// compare case-sensitively.
String RepairInternetProtocolURL(StringView URL);

// Reads the document at URL through the registered resolver (bytes and
// MIME type), guarding external entities by DoctypeSystemID (empty: no
// guard). Raises as above; QuillException when no resolver is registered.
std::string InternetProtocolStart(StringView URL, StringView DoctypeSystemID, String& MIME);

// The reference against Base: the resolver's catalogs first, else merged
// by the RFC 2396 merger (FromCatalog, when given, tells which). With a
// public identifier (a DOCTYPE's, an external entity's or parameter
// entity's) the catalogs are asked first by both identifiers
// (ResolveDTDToURL with the reference merged against Base), then by the
// reference alone. False when Base or the result is no valid URL, or
// anything fails.
bool InternetProtocolCombineURL(StringView Base, StringView Reference, String& Result, bool* FromCatalog = nullptr,
                                StringView PublicID = {});

// Network fetches of grammars and entities. A document on this computer
// (a file URL, or a zip member of one) reads a DTD, external entity or
// schema from a server (IsNetworkURL) only when the XML catalogs map the
// reference there, or when NetworkGrammarFetches allows it; a document from
// a server reads from its own server. Off unless the preference
// "xml_validation/network_grammar_fetches" is true (read at start-up).
void SetNetworkGrammarFetches(bool Allowed);
bool NetworkGrammarFetches();
// Whether URL names a place on a server: "http", "https", "ftp", "ftps",
// "sftp" and the zip URLs of those (case-insensitive).
bool IsNetworkURL(StringView URL);
// Whether a grammar or entity at TargetURL that no catalog mapped may be
// read for the document or grammar at ReferenceURL: always for a target on
// this computer, for a network target when it is of ReferenceURL's server
// (protocol, user, host and port) or NetworkGrammarFetches allows it.
bool MayFetchGrammar(StringView ReferenceURL, StringView TargetURL);
// The message of a refused network fetch of URL.
String NetworkGrammarFetchRefused(StringView URL);

// For URLs in the internal form: true with their file form.
bool InternetProtocolParseSecurityURL(StringView URL, String& Result);

struct CyMSWeirdURL {
  // Splits the URL and repairs each folder, the file name and the extension
  // (UTF-8 bytes unescaped and escaped again), so raw non-ASCII characters
  // and escapes written differently come back in the one escaped form;
  // protocol, user, password, host, port, query and fragment are kept.
  // Raises when the URL cannot be split.
  static String MSWeirdURLToURL(StringView URL);
};

struct CyXXEChecker {
  // Nothing for a local or network file URL, or a member of a zip archive
  // that is such a file; otherwise raises a
  // QuillException naming the URL unless its scheme, user name, password,
  // host name and port equal those of DoctypeSystemID.
  static void Check(StringView DoctypeSystemID, StringView URL);
};
