// The entries of a file system: identities and their parts, the walk of a
// folder, the attributes of one entry and the display node of a listed
// entry, with the abstract bases that every file system completes.
//
// An entry is a host and a sequence of nodes, one node per path step below
// the host: ID = Host.Add(Nodes). Identities, hosts, node lists and nodes
// are immutable; getData hands out the file system's own object (a URL and
// a URL node for the file systems whose identities carry URLs, item-ID
// lists for the shell), interpreted only by code of the same file system.
//
// An iterator stands on its first entry when made (or is done) and moves
// only forward. An entry comes either as a full identity (getCurrentID) or
// as one node relative to the folder walked (getCurrentIDNode), whose
// identity is then Folder.getHost.Add(Folder.getNodes.Add(Node)).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "IO/URL_y.h"
#include "System/DateTime_y.h"

struct IyFileSystemIterator;
struct IyFileSystemIDHost;
struct IyFileSystemIDNodes;
struct IyFileSystemNode;

struct IyFileSystemID : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C7DF35A3-0D56-405B-AC31-7CC5937FF39C}");
  // Sort order of two listed entries of this folder by column (1 name,
  // 2 date modified, 3 type, 4 size; negative: descending).
  virtual Int64 Compare(const Ref<IyFileSystemNode>& Node1, const Ref<IyFileSystemNode>& Node2,
                        Integer SortedColumn) = 0;
  // Walks the folder this identity names; FileName may narrow the walk.
  virtual Ref<IyFileSystemIterator> OpenIterator(StringView FileName) = 0;
  virtual void GetImages(Integer& ImageIndex, Integer& SelectedImageIndex) = 0;
  // One step up; nil at the top.
  virtual Ref<IyFileSystemID> getParent() = 0;
  virtual Ref<IyFileSystemIDHost> getHost() = 0;
  virtual Ref<IyFileSystemIDNodes> getNodes() = 0;
  virtual Ref<IyURL> getURL() = 0;
  virtual Ref<IyObject> getData() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemID);

struct IyFileSystemIDNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{1F2BA494-7C76-493F-8D4C-6351D87192FC}");
  virtual Ref<IyObject> getData() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemIDNode);

struct IyFileSystemIDNodes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C4A3B3E1-95FF-4183-ACE9-CF4450700D34}");
  virtual Ref<IyFileSystemIDNodes> Add(const Ref<IyFileSystemIDNodes>& Nodes) = 0;
  virtual Ref<IyFileSystemIDNodes> Add(const Ref<IyFileSystemIDNode>& Node) = 0;
  virtual Ref<IyFileSystemIDNode> getFirst() = 0;
  virtual Ref<IyFileSystemIDNode> getLast() = 0;
  virtual Ref<IyFileSystemIDNodes> getAllButFirst() = 0;
  virtual Ref<IyFileSystemIDNodes> getAllButLast() = 0;
  virtual bool getIsEmpty() = 0;
  virtual Ref<IyObject> getData() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemIDNodes);

struct IyFileSystemIDHost : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E25416B3-0185-4304-B1FB-AF64434C5D5A}");
  virtual Ref<IyFileSystemID> Add(const Ref<IyFileSystemIDNodes>& Nodes) = 0;
  virtual Ref<IyObject> getData() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemIDHost);

struct IyFileSystemAttributes : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F60A0D29-AAD3-4395-A3EC-79C608EB49FA}");
  virtual bool getIsFile() = 0;
  virtual bool getIsFolder() = 0;
  virtual bool getIsHidden() = 0;
  virtual bool getIsLink() = 0;
  virtual bool getIsLocked() = 0;
  virtual bool getIsReadOnly() = 0;
  virtual bool getIsVirtual() = 0;
  virtual String getDisplayName_OUTPUT() = 0;
  virtual String getDisplayName_OUTPUT_UNIQUE() = 0;
  virtual String getDisplayName_UTF16LE_UNESCAPED() = 0;
  virtual String getDisplayName_UTF16LE_UNESCAPED_UNIQUE() = 0;
  virtual Integer getImageIndex(bool Selected) = 0;
  virtual String getLockToken() = 0;
  // -1 when the file system cannot tell.
  virtual Int64 getSize() = 0;
  virtual Ref<IyUTCDateTime> getTimeLastWrite() = 0;
  virtual String getTypeName() = 0;
  virtual Ref<IyURL> getURL() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemAttributes);

struct IyFileSystemNode : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B573B0C0-D307-4365-9001-7219019B678A}");
  virtual Ref<IyFileSystemID> getFileSystemID() = 0;
  virtual Ref<IyFileSystemIDNode> getFileSystemIDNode() = 0;
  virtual String getDisplayName_OUTPUT() = 0;
  virtual String getDisplayName_OUTPUT_UNIQUE() = 0;
  // The low 24 bits of the stored index.
  virtual Integer getImageIndex(bool Selected) = 0;
  // The top 8 bits of the selected index; 2 for a link whose bits are 0.
  virtual Integer getImageOverlayIndex() = 0;
  virtual String getLockToken() = 0;
  virtual Int64 getSize() = 0;
  // Whole KB rounded up with the locale's digit grouping and " KB"; empty
  // for an unknown size.
  virtual String getSizeAsString() = 0;
  virtual Ref<IyUTCDateTime> getTimeLastWrite() = 0;
  virtual String getTypeName() = 0;
  virtual bool getIsFile() = 0;
  virtual bool getIsFolder() = 0;
  virtual bool getIsHidden() = 0;
  virtual bool getIsLink() = 0;
  virtual bool getIsReadOnly() = 0;
  virtual bool getIsVirtual() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemNode);

struct IyFileSystemIterator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{AE3E2768-36C5-4C93-9377-D527DF3C0C07}");
  virtual void Next() = 0;
  virtual bool getIsDone() = 0;
  virtual Ref<IyFileSystemNode> getCurrentNode() = 0;
  virtual Ref<IyFileSystemID> getCurrentID() = 0;
  virtual Ref<IyFileSystemIDNode> getCurrentIDNode() = 0;
  virtual Ref<IyFileSystemAttributes> getCurrentAttributes() = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemIterator);

// ---------------------------------------------------------------------------
// Abstract bases.

class CyFileSystemID : public CyObject, public virtual IyFileSystemID {
 public:
  // Folders before files ascending, after them descending; then the column.
  // A column outside 1 .. 4 (0 included) between two files or two folders
  // must never occur.
  Int64 Compare(const Ref<IyFileSystemNode>& Node1, const Ref<IyFileSystemNode>& Node2, Integer SortedColumn) override;
  // The registry's GetFileInfo_UTF16LE_UNESCAPED for this identity.
  void GetImages(Integer& ImageIndex, Integer& SelectedImageIndex) override;
};

// A listed entry's key for Compare's name column, made once per entry: a
// sort of many entries compares bytes instead of collating both names at
// every comparison.
struct TyFileSystemNameSortKey {
  bool IsFile = false, IsFolder = false;
  // The collation key of the entry's unique display name: the key a walked
  // node keeps (CyFileSystemNode::NameSortKey), else Own's text. Valid while
  // the node lives and the key is neither moved nor copied.
  std::string_view Name;
  std::string Own;
};
// False when no collation key can be made (Compare must then be asked).
bool MakeFileSystemNameSortKey(const Ref<IyFileSystemNode>& Node, TyFileSystemNameSortKey& Key);
// What CyFileSystemID::Compare answers for the two entries and column 1 or
// -1 (SortedColumn).
Int64 CompareFileSystemNameSortKeys(const TyFileSystemNameSortKey& Key1, const TyFileSystemNameSortKey& Key2,
                                    Integer SortedColumn);

class CyFileSystemIDHost : public CyObject, public virtual IyFileSystemIDHost {};
class CyFileSystemIDNode : public CyObject, public virtual IyFileSystemIDNode {};
class CyFileSystemIDNodes : public CyObject, public virtual IyFileSystemIDNodes {};

class CyFileSystemIterator : public CyObject, public virtual IyFileSystemIterator {
 public:
  // A new node of getCurrentID, getCurrentIDNode and getCurrentAttributes.
  Ref<IyFileSystemNode> getCurrentNode() override;
  Ref<IyFileSystemID> getCurrentID() override { return nullptr; }
};

class CyFileSystemAttributes : public CyObject, public virtual IyFileSystemAttributes {
 public:
  bool getIsFile() override { return !getIsFolder(); }
  // The readable names escaped as one URL part and shown in output form.
  String getDisplayName_OUTPUT() override;
  String getDisplayName_OUTPUT_UNIQUE() override;
  // By the file-system images: the folder icon, or the icon of the URL's
  // extension.
  Integer getImageIndex(bool Selected) override;
  String getTypeName() override;

 protected:
  // The URL's extension as its syntax splits it ("" for none), asked once;
  // an entry that knows its URL's last node answers without parsing.
  virtual String URLFileExt();

 private:
  // The URL's extension, taken on the first ask: a listed entry asks for
  // its image twice and for its type name once.
  const String& FileExt();
  std::optional<String> _FileExt;
};

// The output form of a readable name: escaped as one UTF-16 URL part, then
// made readable for display.
String DisplayNameToOutput(StringView DisplayName_UTF16LE_UNESCAPED);

// A snapshot of attributes, read once; valid after their source is gone.
class CyFileSystemsAttributes : public CyObject, public virtual IyFileSystemAttributes {
 public:
  explicit CyFileSystemsAttributes(const Ref<IyFileSystemAttributes>& FileSystemAttributes);
  bool getIsFile() override { return _IsFile; }
  bool getIsFolder() override { return _IsFolder; }
  bool getIsHidden() override { return _IsHidden; }
  bool getIsLink() override { return _IsLink; }
  bool getIsLocked() override { return _IsLocked; }
  bool getIsReadOnly() override { return _IsReadOnly; }
  bool getIsVirtual() override { return _IsVirtual; }
  String getDisplayName_OUTPUT() override { return _DisplayName_OUTPUT; }
  String getDisplayName_OUTPUT_UNIQUE() override { return _DisplayName_OUTPUT_UNIQUE; }
  String getDisplayName_UTF16LE_UNESCAPED() override { return _DisplayName_UTF16LE_UNESCAPED; }
  String getDisplayName_UTF16LE_UNESCAPED_UNIQUE() override { return _DisplayName_UTF16LE_UNESCAPED_UNIQUE; }
  Integer getImageIndex(bool Selected) override { return _ImageIndex[Selected ? 1 : 0]; }
  String getLockToken() override { return _LockToken; }
  Int64 getSize() override { return _Size; }
  Ref<IyUTCDateTime> getTimeLastWrite() override { return _TimeLastWrite; }
  String getTypeName() override { return _TypeName; }
  Ref<IyURL> getURL() override { return _URL; }

 private:
  bool _IsFile, _IsFolder, _IsHidden, _IsLink, _IsLocked, _IsReadOnly, _IsVirtual;
  String _DisplayName_OUTPUT, _DisplayName_OUTPUT_UNIQUE, _DisplayName_UTF16LE_UNESCAPED,
      _DisplayName_UTF16LE_UNESCAPED_UNIQUE;
  Integer _ImageIndex[2];
  String _LockToken;
  Int64 _Size;
  Ref<IyUTCDateTime> _TimeLastWrite;
  String _TypeName;
  Ref<IyURL> _URL;
};

class CyFileSystemNode : public CyObject, public virtual IyFileSystemNode {
 public:
  // An entry known only by its identity: the registry's GetFileInfo_OUTPUT
  // fills the names, the images and the folder flag; the size is unknown.
  explicit CyFileSystemNode(const Ref<IyFileSystemID>& FileSystemID);
  // An entry met while walking a folder; one identity part may be nil. The
  // attributes are read once and not kept.
  CyFileSystemNode(const Ref<IyFileSystemID>& FileSystemID, const Ref<IyFileSystemIDNode>& FileSystemIDNode,
                   const Ref<IyFileSystemAttributes>& FileSystemAttributes);

  Ref<IyFileSystemID> getFileSystemID() override { return _FileSystemID; }
  Ref<IyFileSystemIDNode> getFileSystemIDNode() override { return _FileSystemIDNode; }
  String getDisplayName_OUTPUT() override { return _DisplayName_OUTPUT; }
  String getDisplayName_OUTPUT_UNIQUE() override { return UniqueName(); }
  // getDisplayName_OUTPUT_UNIQUE's text without a copy.
  const String& UniqueName() const noexcept { return _UniqueIsName ? _DisplayName_OUTPUT : _DisplayName_OUTPUT_UNIQUE; }
  Integer getImageIndex(bool Selected) override { return _ImageIndex[Selected ? 1 : 0] & 0xFFFFFF; }
  Integer getImageOverlayIndex() override;
  String getLockToken() override { return _LockToken; }
  Int64 getSize() override { return _Size; }
  String getSizeAsString() override;
  Ref<IyUTCDateTime> getTimeLastWrite() override { return _TimeLastWrite; }
  String getTypeName() override { return _TypeName; }
  bool getIsFile() override { return !_IsFolder; }
  bool getIsFolder() override { return _IsFolder; }
  bool getIsHidden() override { return _IsHidden; }
  bool getIsLink() override { return _IsLink; }
  bool getIsReadOnly() override { return _IsReadOnly; }
  bool getIsVirtual() override { return _IsVirtual; }
  String getToStr() override { return _DisplayName_OUTPUT; }

  // The collation key of the unique name for the name sort
  // (CyStringCompareUserInterfaceOnly::SortKeyIgnoreCase), made on the first
  // ask and kept while the locale stays; nil when no key can be made.
  const std::string* NameSortKey();
  // Takes Other's key: the node that replaces Other for the same entry in a
  // refresh (the same unique name) sorts without collating its name again.
  void TakeNameSortKey(CyFileSystemNode& Other) noexcept;

 private:
  Ref<IyFileSystemID> _FileSystemID;
  Ref<IyFileSystemIDNode> _FileSystemIDNode;
  std::string _NameSortKey;
  // The locale generation _NameSortKey was made under; 0 for none.
  unsigned _NameSortKeyGeneration = 0;
  // The unique name is kept only where it differs from the name (a local
  // entry's are the same: one text each instead of two).
  String _DisplayName_OUTPUT, _DisplayName_OUTPUT_UNIQUE;
  bool _UniqueIsName = false;
  Integer _ImageIndex[2] = {-1, -1};
  String _LockToken;
  Int64 _Size = -1;
  Ref<IyUTCDateTime> _TimeLastWrite;
  String _TypeName;
  bool _IsFolder = false, _IsHidden = false, _IsLink = false, _IsReadOnly = false, _IsVirtual = false;
};

// The size text of a listing: "" for -1, else whole KB rounded up, grouped
// by three digits with the locale's grouping separator, and " KB".
String FileSizeAsString(Int64 Size);
// The grouping separator of the user's locale (ICU), unless one was set.
String SizeGroupingSeparator();
// Sets the separator (the empty text restores the locale's).
void SetSizeGroupingSeparator(StringView Separator);
