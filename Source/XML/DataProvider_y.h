// The data provider: delivers a document that the data-source resolver found
// (an IyRewindableInputSource) to a client as a download would, through a
// bind status callback: start (with the binding), the MIME type, the local
// file name, all data at once as one stream, and stop with a result.
//
// The binding runs on the calling thread, or, when the callback's bind flags
// ask for an asynchronous binding, on a worker thread that hands every
// report to the main thread and waits for it (System/ThreadSynchronizer_y).
// Abort, on the main thread, reports the stop with E_ABORT; the binding
// delivers nothing after it.
//
// Failures while reading the source reach the client only through the stop
// report, mapped to the download results (MapBindResult); GetBindResult
// answers the unmapped code.
#pragma once

#include <mutex>

#include "IO/RewindableInputSource_y.h"
#include "System/ThreadSynchronizer_y.h"

// Bind flags and status codes of a binding.
constexpr uint32_t BINDF_ASYNCHRONOUS = 0x00000001u;
constexpr uint32_t BINDSTATUS_MIMETYPEAVAILABLE = 13;
constexpr uint32_t BINDSTATUS_CACHEFILENAMEAVAILABLE = 14;
constexpr uint32_t BSCF_FIRSTDATANOTIFICATION = 0x01u;
constexpr uint32_t BSCF_LASTDATANOTIFICATION = 0x04u;
constexpr uint32_t BSCF_AVAILABLEDATASIZEUNKNOWN = 0x10u;

constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT INET_E_RESOURCE_NOT_FOUND = static_cast<HRESULT>(0x800C0005u);
constexpr HRESULT INET_E_OBJECT_NOT_FOUND = static_cast<HRESULT>(0x800C0006u);
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = static_cast<HRESULT>(0x800C0008u);
constexpr HRESULT HRESULT_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);

struct IyBinding : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{79EAC9C0-BAF9-11CE-8C82-00AA004BA90B}");
  virtual HRESULT Abort() = 0;
  // The unmapped outcome and the failure's message (empty on success);
  // S_OK.
  virtual HRESULT GetBindResult(HRESULT& Result, String& Text) = 0;
};
Y_REGISTER_INTERFACE(IyBinding);

struct IyBindStatusCallback : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{79EAC9C1-BAF9-11CE-8C82-00AA004BA90B}");
  // The bind flags; a failure raises and ends the bind before it starts.
  virtual uint32_t GetBindInfo() = 0;
  virtual void OnStartBinding(const Ref<IyBinding>& Binding) = 0;
  virtual void OnProgress(uint32_t Progress, uint32_t ProgressMax, uint32_t StatusCode, StringView StatusText) = 0;
  // The whole document: Stream reads it from its start to its end.
  virtual void OnDataAvailable(uint32_t BSCF, uint32_t Size, const Ref<IyInputStream>& Stream) = 0;
  virtual void OnStopBinding(HRESULT Result, StringView Error) = 0;
};
Y_REGISTER_INTERFACE(IyBindStatusCallback);

// The result reported for an outcome: S_OK for 0, URL-moniker errors
// (0x800C0002 .. 0x800C0501) as they are, a missing file or path and an
// unresolved host INET_E_RESOURCE_NOT_FOUND, a failed login
// INET_E_OBJECT_NOT_FOUND, HTTP 401 E_ACCESSDENIED, HTTP 410
// INET_E_DOWNLOAD_FAILURE, anything else E_FAIL.
HRESULT MapBindResult(HRESULT Result);

// One binding: Execute delivers the document; Abort stops the reports.
class CyDataProviderThread final : public CyThread, public virtual IyBinding {
 public:
  CyDataProviderThread(const Ref<IyRewindableInputSource>& RewindableInputSource,
                       const Ref<IyBindStatusCallback>& BindStatusCallback);
  HRESULT Abort() override;
  HRESULT GetBindResult(HRESULT& Result, String& Text) override;

 protected:
  void Execute() override;

 private:
  // The callback at the time a report runs; nil after Abort.
  Ref<IyBindStatusCallback> Callback();
  // Hands one report over (to the main thread when threaded).
  void Report(std::function<void(const Ref<IyBindStatusCallback>&)> Call);
  void Failed(HRESULT Code, StringView Text);

  std::mutex _Lock;
  Ref<IyBindStatusCallback> _BindStatusCallback;
  std::atomic<HRESULT> _HResult{0};
  String _ErrorText;
  Ref<IyRewindableInputSource> _RewindableInputSource;
};

class CyDataProvider final : public CyObject {
 public:
  explicit CyDataProvider(const Ref<IyRewindableInputSource>& RewindableInputSource)
      : _RewindableInputSource(RewindableInputSource) {}
  // Asks the bind flags, reports the start and runs the binding, threaded
  // when the flags hold BINDF_ASYNCHRONOUS; answers the binding (to wait
  // for a threaded one). Raises when the callback is nil or GetBindInfo
  // raises.
  Ref<CyDataProviderThread> BindToStorage(const Ref<IyBindStatusCallback>& BindStatusCallback);

 private:
  Ref<IyRewindableInputSource> _RewindableInputSource;
};
