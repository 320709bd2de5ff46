// The URL object: the immutable name of every document, folder, schema,
// archive member and output file, held as one URL text in its checked,
// escaped and simplified form. Its host (scheme and authority) and nodes
// (everything after the authority) cut it in two for parents and trees.
//
// Every operation derives its answer from the stored text through the URL
// syntax (IO/URLSyntax_y.h). The one thing kept besides the text is the case
// rule of the URL's protocol, which comparison needs on every call: it is
// asked of the file-system registry once and asked again only after the
// registry changed.
#pragma once

#include <atomic>

#include "IO/EnumSet_y.h"
#include "IO/Nodes_y.h"
#include "System/Object_y.h"

// The ten parts of a URL, in their order in the text.
enum TyURLPart : uint8_t {
  urlProtocol,
  urlUserName,
  urlPassword,
  urlHostName,
  urlPortNr,
  urlFolders,
  urlFileName,
  urlFileExt,
  urlQuery,
  urlFragment
};
using TyURLParts = TyEnumSet<TyURLPart>;

struct IyURL;

// One step of a URL's nodes: a text that ends with "/" and holds no other
// "/", or the text after the last "/".
struct IyURLNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3D6C87DC-8FC0-465A-973F-1D7118C89F39}");
};
Y_REGISTER_INTERFACE(IyURLNode);

// The rest of a URL after its authority: folders, file name, extension,
// query and fragment as they stand in the text.
struct IyURLNodes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1A3447BC-B2A7-47E9-BEE2-8C1D2C20CD0C}");
  virtual Ref<IyURLNodes> Add(const Ref<IyURLNodes>& URLNodes) = 0;
  virtual Ref<IyURLNodes> Add(const Ref<IyURLNode>& URLNode) = 0;
  virtual Ref<IyURLNode> getFirst() = 0;
  virtual Ref<IyURLNode> getLast() = 0;
  virtual Ref<IyURLNodes> getAllButFirst() = 0;
  virtual Ref<IyURLNodes> getAllButLast() = 0;
  virtual bool getIsEmpty() = 0;
};
Y_REGISTER_INTERFACE(IyURLNodes);

// The scheme and authority of a URL: protocol, user name, password, host
// name and port with their separators.
struct IyURLHost : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9F0EC13F-A57E-4B62-9282-78E12A265DA1}");
  // The checked URL of this host followed by the nodes.
  virtual Ref<IyURL> Add(const Ref<IyURLNodes>& URLNodes) = 0;
};
Y_REGISTER_INTERFACE(IyURLHost);

struct IyURL : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{BB7CFEED-525D-434E-8307-033F832F65C5}");
  // URLNode1.CompareToObject(URLNode2); the URL itself takes no part.
  virtual Integer Compare(const Ref<IyURLNode>& URLNode1, const Ref<IyURLNode>& URLNode2) = 0;
  // A new checked URL with one part replaced (the part with its separators,
  // as the URL syntax splits it).
  virtual Ref<IyURL> Replace(TyURLPart URLPart, StringView Part) = 0;
  // The parent folder, or nil at the root.
  virtual Ref<IyURL> getParent() = 0;
  virtual Ref<IyURLHost> getHost() = 0;
  virtual Ref<IyURLNodes> getNodes() = 0;
  // The selected parts as they stand in the stored text; a part requested
  // alone comes without its separator.
  virtual String getParts(TyURLParts URLParts) = 0;
  virtual String getProtocol() = 0;
  // Decoded user name and password; empty when absent or undecodable.
  virtual String getUserName() = 0;
  virtual String getPassword() = 0;
  // The port as a number, Default when the URL has none.
  virtual Integer getPortNr(Integer Default) = 0;
  // The decoded folders: a leading "/" and one after each folder.
  virtual String getFolders() = 0;
  virtual TyArrayOfString getFoldersAsParts() = 0;
  virtual String getFoldersFileNameExt() = 0;
  virtual String getFileNameExt() = 0;
  virtual String getFileExt() = 0;
  // The media type of the URL's extension, empty when unknown.
  virtual String getMIME() = 0;
  virtual bool getIsFile() = 0;
  virtual bool getIsFolder() = 0;
  virtual bool getIsLocal() = 0;
  virtual bool getIsLocalOrNetwork() = 0;
  virtual bool getIsLocalOrNetworkOrShell() = 0;
  virtual bool getIsShell() = 0;
};
Y_REGISTER_INTERFACE(IyURL);

class CyURL : public CyObject, public virtual IyURL {
 public:
  // Joins the ten parts (the user information only when UserName is not
  // empty, the port's ":" only with a port), checks and simplifies.
  CyURL(StringView Protocol, StringView UserName, StringView Password, StringView HostName, StringView PortNr,
        StringView Folders, StringView FileName, StringView FileExt, StringView Query, StringView Fragment);
  // Joins the host's and the nodes' texts, checks and simplifies.
  CyURL(const Ref<IyURLHost>& Host, const Ref<IyURLNodes>& Nodes);
  // Checks and simplifies URL. A text that is no valid URL raises
  // QuillException "The URL is not valid (%s).".
  explicit CyURL(StringView URL);
  // With CheckAndSimplity false the text is stored unchanged, unchecked.
  CyURL(StringView URL, bool CheckAndSimplity);

  Integer Compare(const Ref<IyURLNode>& URLNode1, const Ref<IyURLNode>& URLNode2) override;
  Ref<IyURL> Replace(TyURLPart URLPart, StringView Part) override;
  Ref<IyURL> getParent() override;
  Ref<IyURLHost> getHost() override;
  Ref<IyURLNodes> getNodes() override;
  String getParts(TyURLParts URLParts) override;
  String getProtocol() override;
  String getUserName() override;
  String getPassword() override;
  Integer getPortNr(Integer Default) override;
  String getFolders() override;
  TyArrayOfString getFoldersAsParts() override;
  String getFoldersFileNameExt() override;
  String getFileNameExt() override;
  String getFileExt() override;
  String getMIME() override;
  bool getIsFile() override;
  bool getIsFolder() override;
  bool getIsLocal() override;
  bool getIsLocalOrNetwork() override;
  bool getIsLocalOrNetworkOrShell() override;
  bool getIsShell() override;

  // Ordinal order of the two texts, ignoring case when the file system of
  // this URL's protocol says names do not differ by case; case-sensitive
  // when no file system is registered for it. An object that is no URL is
  // ordered by identity. Never raises.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _URL; }

  // The stored text, without a copy.
  const String& Text() const noexcept { return _URL; }

 private:
  void CheckAndStore(String URL);
  bool CaseSensitive() const noexcept;

  String _URL;
  // The case rule of the protocol and the registry generation it was asked
  // at: (generation << 1) | case-sensitive; 0 before the first comparison.
  mutable std::atomic<uint64_t> _CaseRule{0};
};

class CyURLHost : public CyObject, public virtual IyURLHost {
 public:
  explicit CyURLHost(StringView URLHost) : _URLHost(URLHost) {}
  Ref<IyURL> Add(const Ref<IyURLNodes>& URLNodes) override;
  // Ordinal order of the texts without regard to case (scheme and host names
  // do not differ by case); identity order for an object that is no host.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _URLHost; }

 private:
  String _URLHost;
};

// A node and nodes of a URL, unchecked (IO/Nodes_y.h).
class CyURLNode final : public CyNodeOf<IyURLNode> {
 public:
  using CyNodeOf::CyNodeOf;
};

class CyURLNodes;
struct TyURLNodeTypes {
  using INodes = IyURLNodes;
  using INode = IyURLNode;
  using CNodes = CyURLNodes;
  using CNode = CyURLNode;
};

class CyURLNodes final : public CyNodesOf<TyURLNodeTypes> {
 public:
  using CyNodesOf::CyNodesOf;
};

// The URL given to text that has no file of its own ("file:///----.---"),
// and the start folder of new server entries ("file:///----/").
Ref<IyURL> PlaceholderFileURL();
Ref<IyURL> PlaceholderFolderURL();

// Texts that are either a path or a URL, as a user types or drops them.
bool IsValidPathOrURL(StringView PathOrURL);
bool IsValidFilePathOrFileURL(StringView PathOrURL);
// Also true for a text of only tabs, line feeds, carriage returns and spaces.
bool IsValidFilePathOrFileURLOrEmpty(StringView PathOrURL);
// A valid path as a URL; a valid URL unchanged; else the empty text.
String PathOrURLToURL(StringView PathOrURL);
// A file or shell URL as a path; another valid URL unchanged; else the
// empty text.
String URLToPathOrURL(StringView URL);
String URLToPathOrURL(const Ref<IyURL>& URL);
