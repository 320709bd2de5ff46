// A file's named streams and the in-memory store that carries them from
// opening a document to saving it.
//
// Linux files have no named streams; the extended attributes of the "user."
// name space stand in for them. A stream's name is the attribute's name
// ("user.comment"); its bytes are the attribute's value. A file on a file
// system without extended attributes has no streams. Writing the store back
// writes every entry it read, so a save never drops what was read; a target
// that cannot take them fails the write.
#pragma once

#include <utility>
#include <vector>

#include "IO/URL_y.h"
#include "Text/Streams_y.h"

struct IyADS : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{736801E0-9632-43B1-ADFA-6C43783F87B0}");
  // The stream's bytes; raises QuillFileNotFoundException when the file or
  // the stream does not exist.
  virtual Ref<IyInputStream> OpenInputStream(StringView Name) = 0;
  // Collects the bytes; finishing the stream (IyFinishable) stores them
  // under the name, replacing an earlier value.
  virtual Ref<IyOutputStream> OpenOutputStream(StringView Name) = 0;
  // The number of streams; 0 when they cannot be listed.
  virtual Integer getCount() = 0;
  // The name at Index (0-based), listing the streams anew.
  virtual String getNames(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyADS);

struct IyADSStore : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{68C7D573-86FD-4769-8901-B87CDE4F5E99}");
  // Empties the store and copies every stream of the file into it.
  virtual void Read(const Ref<IyURL>& URL) = 0;
  // Writes every entry to the file; the entries stay.
  virtual void Write(const Ref<IyURL>& URL) = 0;
  virtual Integer getCount() = 0;
  virtual String getNames(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyADSStore);

class CyADS : public CyObject, public virtual IyADS {
 public:
  // A "file:///" URL (or any URL with a local path).
  explicit CyADS(const Ref<IyURL>& URL);
  Ref<IyInputStream> OpenInputStream(StringView Name) override;
  Ref<IyOutputStream> OpenOutputStream(StringView Name) override;
  Integer getCount() override;
  String getNames(Integer Index) override;

 private:
  // The names in the order the platform lists them; raises on failure.
  TyArrayOfString List();
  std::string _Path;
};

class CyADSStore : public CyObject, public virtual IyADSStore {
 public:
  void Read(const Ref<IyURL>& URL) override;
  void Write(const Ref<IyURL>& URL) override;
  Integer getCount() override { return static_cast<Integer>(_Entries.size()); }
  String getNames(Integer Index) override;
  // The bytes of the entry at Index.
  const std::string& getBytes(Integer Index);

 private:
  std::vector<std::pair<String, std::string>> _Entries;
};
