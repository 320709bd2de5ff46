// What the Java bridge's and processors' tests share: native streams over
// bytes that can fail on demand, and XML catalogs that map one DTD public ID
// and one namespace to files.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "System/Exceptions_y.h"
#include "System/StreamInterfaces_y.h"
#include "XML/Resolver_y.h"

// A native input stream over bytes that counts the references Java holds
// and can fail on demand.
class TyBytesIn final : public CyObject, public virtual IyInputStream {
 public:
  explicit TyBytesIn(std::string Bytes, bool Fail = false) : _Bytes(std::move(Bytes)), _Fail(Fail) {}
  Int64 Read(void* P, Int64 Count) override {
    if (_Fail) throw QuillException(u"The run was stopped.");
    const Int64 N = std::min<Int64>(Count, Int64(_Bytes.size() - _At));
    std::memcpy(P, _Bytes.data() + _At, size_t(N));
    _At += size_t(N);
    return N;
  }

 private:
  std::string _Bytes;
  size_t _At = 0;
  bool _Fail;
};

class TyBytesOut final : public CyObject, public virtual IyOutputStream {
 public:
  explicit TyBytesOut(bool Fail = false) : _Fail(Fail) {}
  void Write(const void* P, Int64 Count) override {
    if (_Fail) throw QuillException(u"The disk is full.");
    Bytes.append(static_cast<const char*>(P), size_t(Count));
  }
  std::string Bytes;

 private:
  bool _Fail;
};

// The count of references to an object, seen by adding one and dropping it.
inline int32_t References(const Ref<IyObject>& O) {
  O.Identity()->_AddRef();
  return O.Identity()->_Release() - 1;  // without the caller's own
}

class TyTestCatalog final : public CyObject, public virtual IyResolverCatalog {
 public:
  TyTestCatalog(String PublicID, String DTD, String Namespace, String Schema)
      : _PublicID(std::move(PublicID)),
        _DTD(std::move(DTD)),
        _Namespace(std::move(Namespace)),
        _Schema(std::move(Schema)) {}
  String ResolveDoctype(StringView PublicID, StringView) override { return PublicID == _PublicID ? _DTD : String(); }
  String ResolveSchema(StringView Namespace, StringView) override {
    return Namespace == _Namespace ? _Schema : String();
  }

 private:
  String _PublicID, _DTD, _Namespace, _Schema;
};

// Puts the catalogs in place for its life.
class TyScopedCatalog {
 public:
  explicit TyScopedCatalog(const Ref<IyResolverCatalog>& Catalog) { SetResolverCatalog(Catalog); }
  ~TyScopedCatalog() { SetResolverCatalog(nullptr); }
  TyScopedCatalog(const TyScopedCatalog&) = delete;
  TyScopedCatalog& operator=(const TyScopedCatalog&) = delete;
};

// A rewindable stream that gives a few bytes and then fails, as the stream
// of a document whose background run was stopped does.
class TyFailingRewindable final : public CyObject, public virtual IyRewindableInputStream {
 public:
  Int64 Read(void* P, Int64 Count) override {
    if (_Given) throw QuillException(u"The run was stopped.");
    _Given = true;
    const Int64 N = std::min<Int64>(Count, 3);
    std::memcpy(P, "<a>", size_t(N));
    return N;
  }
  void Rewind() override { _Given = false; }

 private:
  bool _Given = false;
};
