// The open tracer: the file-system registry, the document redirector, the
// internet protocol handler and the Java resolver tell it about every stream
// they open and every open that fails. It records nothing.
#pragma once

#include "IO/URL_y.h"

enum TyFileSystemTracer30Reason : uint8_t { reFileNotFound, reURLInvalid };

struct IyFileSystemTracer30 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9DDB0C78-3F9F-4F94-9A78-87C342461C44}");
  virtual void OpenInput(StringView URL) = 0;
  virtual void OpenInput(const Ref<IyURL>& URL) = 0;
  virtual void OpenInputFail(StringView URL, TyFileSystemTracer30Reason Reason) = 0;
  virtual void OpenInputFail(const Ref<IyURL>& URL, TyFileSystemTracer30Reason Reason) = 0;
  virtual void OpenOutput(StringView URL) = 0;
  virtual void OpenOutput(const Ref<IyURL>& URL) = 0;
  virtual void OpenOutputFail(StringView URL, TyFileSystemTracer30Reason Reason) = 0;
  virtual void OpenOutputFail(const Ref<IyURL>& URL, TyFileSystemTracer30Reason Reason) = 0;
};
Y_REGISTER_INTERFACE(IyFileSystemTracer30);

class CyFileSystemTracer30 : public CyObject, public virtual IyFileSystemTracer30 {
 public:
  void OpenInput(StringView) override {}
  void OpenInput(const Ref<IyURL>&) override {}
  void OpenInputFail(StringView, TyFileSystemTracer30Reason) override {}
  void OpenInputFail(const Ref<IyURL>&, TyFileSystemTracer30Reason) override {}
  void OpenOutput(StringView) override {}
  void OpenOutput(const Ref<IyURL>&) override {}
  void OpenOutputFail(StringView, TyFileSystemTracer30Reason) override {}
  void OpenOutputFail(const Ref<IyURL>&, TyFileSystemTracer30Reason) override {}

  // "FILE NOT FOUND", "URL INVALID"; any other value must never occur.
  static String ReasonToText(TyFileSystemTracer30Reason Reason);
};

// The process-wide tracer, created on first use.
Ref<IyFileSystemTracer30> FileSystemTracer30Instance();
