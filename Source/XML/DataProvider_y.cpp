#include "XML/DataProvider_y.h"

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"

HRESULT MapBindResult(HRESULT Result) {
  const uint32_t R = static_cast<uint32_t>(Result);
  if (R == 0) return S_OK;
  if (R >= 0x800C0002u && R <= 0x800C0501u) return Result;
  switch (R) {
    case 2:      // file not found
    case 3:      // path not found
    case 12007:  // host name not resolved
      return INET_E_RESOURCE_NOT_FOUND;
    case 12015:  // login failure
      return INET_E_OBJECT_NOT_FOUND;
    case 401:
      return E_ACCESSDENIED;
    case 410:
      return INET_E_DOWNLOAD_FAILURE;
    default:
      return E_FAIL;
  }
}

CyDataProviderThread::CyDataProviderThread(const Ref<IyRewindableInputSource>& RewindableInputSource,
                                           const Ref<IyBindStatusCallback>& BindStatusCallback)
    : _BindStatusCallback(BindStatusCallback), _RewindableInputSource(RewindableInputSource) {}

Ref<IyBindStatusCallback> CyDataProviderThread::Callback() {
  std::lock_guard<std::mutex> L(_Lock);
  return _BindStatusCallback;
}

void CyDataProviderThread::Report(std::function<void(const Ref<IyBindStatusCallback>&)> Call) {
  // The callback is read when the report runs: an Abort before it (on the
  // main thread, where threaded reports run too) silences it.
  ExecuteEvent(New<CyThreadEventRoutine>([this, &Call] {
    if (const Ref<IyBindStatusCallback> C = Callback()) Call(C);
  }));
}

HRESULT CyDataProviderThread::Abort() {
  ExecuteEvent(New<CyThreadEventRoutine>([this] {
    if (const Ref<IyBindStatusCallback> C = Callback()) C->OnStopBinding(E_ABORT, u"");
  }));
  std::lock_guard<std::mutex> L(_Lock);
  _BindStatusCallback = nullptr;
  return S_OK;
}

HRESULT CyDataProviderThread::GetBindResult(HRESULT& Result, String& Text) {
  std::lock_guard<std::mutex> L(_Lock);
  Result = _HResult.load();
  Text = _ErrorText;
  return S_OK;
}

void CyDataProviderThread::Failed(HRESULT Code, StringView Text) {
  std::lock_guard<std::mutex> L(_Lock);
  _HResult = Code;
  _ErrorText = Text;
}

void CyDataProviderThread::Execute() {
  try {
    const Ref<IyRewindableInputStream> Stream = _RewindableInputSource->getRewindableInputStream();
    if (!Stream) throw QuillException(u"The document has no content.");
    const String MIME = _RewindableInputSource->getMIME();
    Report([&](const Ref<IyBindStatusCallback>& C) { C->OnProgress(0, 0, BINDSTATUS_MIMETYPEAVAILABLE, MIME); });
    // The local name of the document: its path when it is a file, else its
    // URL (the engine reads the bytes, never the name).
    const Ref<IyURL> URL = _RewindableInputSource->getURL();
    String Name;
    if (URL) Name = URL->getIsLocalOrNetwork() ? CyURLSyntax::ToPathSyntax(URL->getToStr()) : URL->getToStr();
    Report([&](const Ref<IyBindStatusCallback>& C) { C->OnProgress(0, 0, BINDSTATUS_CACHEFILENAMEAVAILABLE, Name); });
    Report([&](const Ref<IyBindStatusCallback>& C) {
      C->OnDataAvailable(BSCF_FIRSTDATANOTIFICATION | BSCF_LASTDATANOTIFICATION | BSCF_AVAILABLEDATASIZEUNKNOWN, 0,
                         Stream);
    });
    _HResult = S_OK;
  } catch (const QuillFileNotFoundException& E) {
    // A missing file is a missing file whatever code came with it.
    Failed(E.FirstCode() ? E.FirstCode() : 2, E.Message());
  } catch (const QuillException& E) {
    Failed(E.FirstCode() ? E.FirstCode() : E_FAIL, E.Message());
  } catch (const std::exception& E) {
    Failed(E_ABORT, ExceptionMessageW(E));
  } catch (...) {
    Failed(E_ABORT, u"");
  }
  const HRESULT Mapped = MapBindResult(_HResult.load());
  Report([&](const Ref<IyBindStatusCallback>& C) { C->OnStopBinding(Mapped, u""); });
  // The binding is over: the callback goes (a client that keeps the
  // binding would otherwise keep itself alive through it).
  std::lock_guard<std::mutex> L(_Lock);
  _BindStatusCallback = nullptr;
}

Ref<CyDataProviderThread> CyDataProvider::BindToStorage(const Ref<IyBindStatusCallback>& BindStatusCallback) {
  if (!BindStatusCallback) throw QuillException(E_FAIL, u"The binding has no status callback.");
  const uint32_t BINDF = BindStatusCallback->GetBindInfo();
  const Ref<CyDataProviderThread> T = New<CyDataProviderThread>(_RewindableInputSource, BindStatusCallback);
  BindStatusCallback->OnStartBinding(T);
  T->Start((BINDF & BINDF_ASYNCHRONOUS) != 0);
  return T;
}
