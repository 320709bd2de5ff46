// Path objects: the immutable object form of a local or shell path, checked
// and simplified once, cut into a host (the drive) and nodes (folders, file
// name and extension); and the local URL, one file held as a path and as a
// URL at once.
//
// Local paths are POSIX paths. They have no drive: the root "/" that opens
// their folders stands in its place, so every path object is rooted, its
// host is empty and its first node is "/". Shell paths ("::" items) have the
// host ":". Paths compare with case, as the names of the local file system
// differ by case.
#pragma once

#include "IO/EnumSet_y.h"
#include "IO/Nodes_y.h"
#include "IO/URL_y.h"

enum TyPathPart : uint8_t { pathDrive, pathFolders, pathFileName, pathFileExt };
using TyPathParts = TyEnumSet<TyPathPart>;

struct IyPath;

struct IyPathNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{4F6266D1-712C-4F85-A4F6-1F7CDE8466AA}");
};
Y_REGISTER_INTERFACE(IyPathNode);

struct IyPathNodes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B5F39095-1C74-44FF-83DA-69F73D33093E}");
  virtual Ref<IyPathNodes> Add(const Ref<IyPathNodes>& PathNodes) = 0;
  virtual Ref<IyPathNodes> Add(const Ref<IyPathNode>& PathNode) = 0;
  virtual Ref<IyPathNode> getFirst() = 0;
  virtual Ref<IyPathNode> getLast() = 0;
  virtual Ref<IyPathNodes> getAllButFirst() = 0;
  virtual Ref<IyPathNodes> getAllButLast() = 0;
  virtual bool getIsEmpty() = 0;
};
Y_REGISTER_INTERFACE(IyPathNodes);

struct IyPathHost : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{91460AA4-5F72-406E-8BCE-0142BC571C3C}");
  // The checked path of this host followed by the nodes.
  virtual Ref<IyPath> Add(const Ref<IyPathNodes>& PathNodes) = 0;
};
Y_REGISTER_INTERFACE(IyPathHost);

struct IyPath : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6CEAC47C-F4F3-42A5-BF7C-BF00AF5E0D3F}");
  // PathNode1.CompareToObject(PathNode2).
  virtual Integer Compare(const Ref<IyPathNode>& PathNode1, const Ref<IyPathNode>& PathNode2) = 0;
  // A new checked path with one of the four parts replaced.
  virtual Ref<IyPath> Replace(TyPathPart PathPart, StringView Part) = 0;
  // The path in its long form: the path itself, as there are no short names.
  virtual Ref<IyPath> ToLongPath() = 0;
  // The parent folder, or nil at the root.
  virtual Ref<IyPath> getParent() = 0;
  virtual Ref<IyPathHost> getHost() = 0;
  virtual Ref<IyPathNodes> getNodes() = 0;
  virtual String getParts(TyPathParts PathParts) = 0;
  virtual bool getIsFile() = 0;
  // The text ends with "/".
  virtual bool getIsFolder() = 0;
};
Y_REGISTER_INTERFACE(IyPath);

struct IyLocalURL : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{12E2A43D-F378-4174-ADE8-87C3774D976C}");
  virtual Ref<IyPath> getAsPath() = 0;
  virtual Ref<IyURL> getAsURL() = 0;
};
Y_REGISTER_INTERFACE(IyLocalURL);

class CyPath : public CyObject, public virtual IyPath {
 public:
  // The constructors check the text and store its simplified form. A text
  // that is no path, or a path without root or folders, raises
  // QuillException "Path not valid: "%s"." (with the reason as its cause).
  CyPath(StringView Drive, StringView Folders, StringView FileName, StringView FileExt);
  CyPath(const Ref<IyPathHost>& Host, const Ref<IyPathNodes>& Nodes);
  explicit CyPath(StringView Path);
  // With Check false the text is stored as it stands: a caller's path that
  // is simple already (a walked folder's path and an entry's name).
  CyPath(String Path, bool Check);

  Integer Compare(const Ref<IyPathNode>& PathNode1, const Ref<IyPathNode>& PathNode2) override;
  Ref<IyPath> Replace(TyPathPart PathPart, StringView Part) override;
  Ref<IyPath> ToLongPath() override;
  Ref<IyPath> getParent() override;
  Ref<IyPathHost> getHost() override;
  Ref<IyPathNodes> getNodes() override;
  String getParts(TyPathParts PathParts) override;
  bool getIsFile() override { return !getIsFolder(); }
  bool getIsFolder() override;
  // Ordinal order of the two texts, with case; identity order for an object
  // that is no path. Never raises.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _Path; }

 private:
  void CheckAndStore(String Path);
  String _Path;
};

class CyPathHost : public CyObject, public virtual IyPathHost {
 public:
  explicit CyPathHost(StringView PathHost) : _PathHost(PathHost) {}
  Ref<IyPath> Add(const Ref<IyPathNodes>& PathNodes) override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _PathHost; }

 private:
  String _PathHost;
};

// A node and nodes of a path, unchecked (IO/Nodes_y.h).
class CyPathNode final : public CyNodeOf<IyPathNode> {
 public:
  using CyNodeOf::CyNodeOf;
};

class CyPathNodes;
struct TyPathNodeTypes {
  using INodes = IyPathNodes;
  using INode = IyPathNode;
  using CNodes = CyPathNodes;
  using CNode = CyPathNode;
};

class CyPathNodes final : public CyNodesOf<TyPathNodeTypes> {
 public:
  using CyNodesOf::CyNodesOf;
};

class CyLocalURL : public CyObject, public virtual IyLocalURL {
 public:
  // The URL kept; the path made from it. A URL that is not a "file:///",
  // "file://" or "shell://" URL raises the conversion's error.
  explicit CyLocalURL(const Ref<IyURL>& LocalURL);
  // The path and the checked URL of the text.
  explicit CyLocalURL(StringView LocalURL);
  // The path kept; the URL made from it.
  explicit CyLocalURL(const Ref<IyPath>& Path);

  Ref<IyPath> getAsPath() override { return _AsPath; }
  Ref<IyURL> getAsURL() override { return _AsURL; }
  String getToStr() override { return _AsURL->getToStr(); }

 private:
  Ref<IyPath> _AsPath;
  Ref<IyURL> _AsURL;
};
