// What the remote and archive file systems share: identities that carry
// URLs, the attributes of a listed entry, an iterator over a listing made at
// once, the refusals of what a protocol cannot do, and the byte-block
// streams through which transfers and archive entries pass.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "IO/FileSystem_y.h"
#include "Text/Streams_y.h"

// Opens the listing of a folder URL of one file system.
using TyOpenURLIterator = Ref<IyFileSystemIterator> (*)(const Ref<IyURL>& URL);

// An identity is a URL: its host, its nodes and one node are the URL's;
// two identities compare as their URLs do.
class CyURLFileSystemID : public CyFileSystemID {
 public:
  CyURLFileSystemID(const Ref<IyURL>& URL, TyOpenURLIterator OpenURLIterator)
      : _URL(URL), _OpenURLIterator(OpenURLIterator) {}
  // FileName is not used.
  Ref<IyFileSystemIterator> OpenIterator(StringView) override { return _OpenURLIterator(_URL); }
  Ref<IyFileSystemID> getParent() override;
  Ref<IyFileSystemIDHost> getHost() override;
  Ref<IyFileSystemIDNodes> getNodes() override;
  Ref<IyURL> getURL() override { return _URL; }
  Ref<IyObject> getData() override { return _URL; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _URL->getToStr(); }

 private:
  Ref<IyURL> _URL;
  TyOpenURLIterator _OpenURLIterator;
};

class CyURLFileSystemIDHost : public CyFileSystemIDHost {
 public:
  CyURLFileSystemIDHost(const Ref<IyURLHost>& URLHost, TyOpenURLIterator OpenURLIterator)
      : _URLHost(URLHost), _OpenURLIterator(OpenURLIterator) {}
  Ref<IyFileSystemID> Add(const Ref<IyFileSystemIDNodes>& Nodes) override;
  Ref<IyObject> getData() override { return _URLHost; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _URLHost->getToStr(); }

 private:
  Ref<IyURLHost> _URLHost;
  TyOpenURLIterator _OpenURLIterator;
};

class CyURLFileSystemIDNode : public CyFileSystemIDNode {
 public:
  explicit CyURLFileSystemIDNode(const Ref<IyURLNode>& URLNode) : _URLNode(URLNode) {}
  Ref<IyObject> getData() override { return _URLNode; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _URLNode->getToStr(); }

 private:
  Ref<IyURLNode> _URLNode;
};

class CyURLFileSystemIDNodes : public CyFileSystemIDNodes {
 public:
  explicit CyURLFileSystemIDNodes(const Ref<IyURLNodes>& URLNodes) : _URLNodes(URLNodes) {}
  Ref<IyFileSystemIDNodes> Add(const Ref<IyFileSystemIDNodes>& Nodes) override;
  Ref<IyFileSystemIDNodes> Add(const Ref<IyFileSystemIDNode>& Node) override;
  Ref<IyFileSystemIDNode> getFirst() override;
  Ref<IyFileSystemIDNode> getLast() override;
  Ref<IyFileSystemIDNodes> getAllButFirst() override;
  Ref<IyFileSystemIDNodes> getAllButLast() override;
  bool getIsEmpty() override { return _URLNodes->getIsEmpty(); }
  Ref<IyObject> getData() override { return _URLNodes; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  String getToStr() override { return _URLNodes->getToStr(); }

 private:
  Ref<IyURLNodes> _URLNodes;
};

// The attributes of one listed entry, fixed when listed. No entry is
// hidden, a link, read-only or virtual.
struct TyRemoteEntry {
  String Name;  // readable, as the server or archive gives it
  bool IsFolder = false;
  Int64 Size = -1;
  Ref<IyUTCDateTime> TimeLastWrite;
  Ref<IyURL> URL;
  // URL's last node when the entry's maker knows it (EntryURL gives it),
  // so that walking a listing does not split every entry's URL again; nil:
  // taken from URL.
  Ref<IyURLNode> Node;
  String LockToken;
};

class CyRemoteFileSystemAttributes : public CyFileSystemAttributes {
 public:
  explicit CyRemoteFileSystemAttributes(TyRemoteEntry Entry) : _Entry(std::move(Entry)) {}
  bool getIsFolder() override { return _Entry.IsFolder; }
  bool getIsHidden() override { return false; }
  bool getIsLink() override { return false; }
  bool getIsLocked() override { return !_Entry.LockToken.empty(); }
  bool getIsReadOnly() override { return false; }
  bool getIsVirtual() override { return false; }
  String getDisplayName_UTF16LE_UNESCAPED() override { return _Entry.Name; }
  String getDisplayName_UTF16LE_UNESCAPED_UNIQUE() override { return _Entry.Name; }
  String getLockToken() override { return _Entry.LockToken; }
  Int64 getSize() override { return _Entry.Size; }
  Ref<IyUTCDateTime> getTimeLastWrite() override;
  Ref<IyURL> getURL() override { return _Entry.URL; }

 protected:
  // From the last node when the entry has it: the text from its last "."
  // (none in a folder's node, which ends with "/"), as the URL syntax
  // splits a file name; a node with "#" or "?" is left to the syntax.
  String URLFileExt() override;

 private:
  TyRemoteEntry _Entry;
};

// Walks a listing made when the iterator was made. Holder stays referenced
// as long as the iterator (a borrowed archive, a connection).
class CyRemoteFileSystemIterator : public CyFileSystemIterator {
 public:
  CyRemoteFileSystemIterator(std::vector<TyRemoteEntry> Entries, Ref<IyObject> Holder = nullptr);
  void Next() override { ++_Current; }
  bool getIsDone() override { return _Current >= static_cast<Int64>(_Entries.size()); }
  Ref<IyFileSystemIDNode> getCurrentIDNode() override;
  Ref<IyFileSystemAttributes> getCurrentAttributes() override;

 private:
  std::vector<TyRemoteEntry> _Entries;
  Ref<IyObject> _Holder;
  Int64 _Current = 0;
};

// The URL of an entry of a listed folder: the folder's URL with the escaped
// name appended, and "/" after a folder. LastNode, when given, receives the
// URL's last node (nil in the odd case that the URL does not end in it).
Ref<IyURL> EntryURL(const Ref<IyURL>& FolderURL, StringView Name, bool IsFolder, Ref<IyURLNode>* LastNode = nullptr);
// The text of "%s\r\n\r\nCannot open the folder." for a URL, with the
// cause kept.
[[noreturn]] void RaiseCannotOpenFolder(const Ref<IyURL>& URL, const std::exception& E);
// The UTC time of seconds since 1970.
Ref<IyUTCDateTime> UnixTimeToUTC(int64_t Seconds);

// The refusals of what a protocol cannot do, each naming the URL's
// protocol.
[[noreturn]] void RaiseNoLocking(const Ref<IyURL>& URL);
[[noreturn]] void RaiseNoHiddenAttribute(const Ref<IyURL>& URL);
[[noreturn]] void RaiseNoReadOnlyAttribute(const Ref<IyURL>& URL);

// The base of the remote and archive file systems: no hidden or read-only
// marks; names refuse the control characters and the characters of
// Refused.
class CyRemoteFileSystem : public CyFileSystem {
 public:
  explicit CyRemoteFileSystem(StringView Refused) : _Refused(Refused) {}
  void ToggleHiddenFileAttribute(const Ref<IyURL>& FileURL) override { RaiseNoHiddenAttribute(FileURL); }
  void ToggleReadOnlyFileAttribute(const Ref<IyURL>& FileURL) override { RaiseNoReadOnlyAttribute(FileURL); }
  bool IsValidFileNameExtCharacter(Char Ch) override { return Ch >= 32 && _Refused.find(Ch) == String::npos; }
  bool getCaseSenstive() override { return true; }
  bool getHiddenFileAttributeSupport() override { return false; }
  bool getReadOnlyFileAttributeSupport() override { return false; }

 private:
  String _Refused;
};

// A block of bytes read as a stream: the byte array of a transfer or of an
// archive entry. The block is the stream's own.
class CyOleVariantInputStream : public CyObject,
                                public virtual IyBufferedInputStream,
                                public virtual IyRewindableInputStream {
 public:
  explicit CyOleVariantInputStream(std::string Bytes) : _Bytes(std::make_shared<const std::string>(std::move(Bytes))) {}
  // Shares a block that nobody changes any more.
  explicit CyOleVariantInputStream(std::shared_ptr<const std::string> Bytes) : _Bytes(std::move(Bytes)) {}
  Int64 Read(void* P, Int64 Count) override;
  void Rewind() override { _Where = 0; }
  // Clamped into 0 .. count.
  Int64 Seek(Int64 Where) override;
  Int64 getCount() override { return static_cast<Int64>(_Bytes->size()); }
  Int64 getCountToGo() override { return getCount() - _Where; }
  Int64 getWhere() override { return _Where; }

 private:
  std::shared_ptr<const std::string> _Bytes;
  Int64 _Where = 0;
};
using CyOleVariantBufferedInputStream = CyOleVariantInputStream;
using CyOleVariantRewindableInputStream = CyOleVariantInputStream;

// An upload stream sends or commits what was written when it is released.
// A release that comes while an exception unwinds past the writer (more
// exceptions in flight than when the stream was made) is the writer giving
// up part-way: the bytes are not the whole file, so the stream abandons the
// upload and the server keeps its file.
class TyUploadUnwinding {
 public:
  bool operator()() const { return std::uncaught_exceptions() > _InFlight; }

 private:
  int _InFlight = std::uncaught_exceptions();
};

// Collects written bytes and hands them to Target when released; Target
// must outlive the stream.
class CyOleVariantOutputStream : public CyOutputStream {
 public:
  explicit CyOleVariantOutputStream(std::string& Target) : _Target(Target) {}
  ~CyOleVariantOutputStream() override { _Target = std::move(_Bytes); }
  void Write(const void* P, Int64 Count) override;

 private:
  std::string& _Target;
  std::string _Bytes;
};

// Reads a whole stream into a block; more than MaxCount bytes raise
// QuillException "The file is too large to be read into memory.".
std::string ReadWholeStream(const Ref<IyInputStream>& InputStream, Int64 MaxCount = INT64_MAX);
