// Java reference objects: each owns one JNI reference and deletes it when
// the last interface reference goes.
#include "Platform/Jvm/JavaObject_y.h"

#include <jni.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/Jvm/JavaVM_y.h"
#include "System/StackTrace_y.h"
#include "System/Terminator_y.h"

// The local references of one attached thread: those that objects released
// on other threads handed back, to be deleted by the thread itself.
struct TyJavaThreadReferences {
  std::mutex Lock;
  std::vector<TJavaRef> Released;
  std::atomic<bool> HasReleased{false};
  // False once the thread detached or ended: its references are gone.
  bool Alive = true;
};

namespace {

// The calling thread's record, made with its first local reference object.
// The plain pointer stays readable while thread-local objects are destroyed;
// the holder keeps the record alive and marks it gone when the thread ends.
thread_local TyJavaThreadReferences* ThisThread = nullptr;

void MarkGone(TyJavaThreadReferences& Record) noexcept {
  std::lock_guard<std::mutex> Guard(Record.Lock);
  Record.Alive = false;
  Record.Released.clear();
  Record.HasReleased.store(false, std::memory_order_relaxed);
}

struct TyThreadHolder {
  std::shared_ptr<TyJavaThreadReferences> Record;
  ~TyThreadHolder() {
    if (Record) MarkGone(*Record);
    ThisThread = nullptr;
  }
};
thread_local TyThreadHolder ThisThreadHolder;

const std::shared_ptr<TyJavaThreadReferences>& ThisThreadRecord() {
  if (!ThisThreadHolder.Record) {
    ThisThreadHolder.Record = std::make_shared<TyJavaThreadReferences>();
    ThisThread = ThisThreadHolder.Record.get();
  }
  return ThisThreadHolder.Record;
}

}  // namespace

EJavaWrongThread::EJavaWrongThread()
    : Exception(
          u"A Java object of another thread was used; local Java references belong to the thread that made "
          u"them.") {}

void DeleteLocalRefsReleasedElsewhere() noexcept {
  TyJavaThreadReferences* Record = ThisThread;
  if (!Record || !Record->HasReleased.load(std::memory_order_acquire)) return;
  std::vector<TJavaRef> Released;
  {
    std::lock_guard<std::mutex> Guard(Record->Lock);
    Released.swap(Record->Released);
    Record->HasReleased.store(false, std::memory_order_relaxed);
  }
  auto VM = JavaVMInstance();
  auto* Env = VM ? static_cast<JNIEnv*>(VM->getCurrentJavaEnv()) : nullptr;
  if (!Env) return;
  for (TJavaRef R : Released) Env->DeleteLocalRef(R);
}

void ForgetLocalRefsOfThisThread() noexcept {
  if (ThisThreadHolder.Record) MarkGone(*ThisThreadHolder.Record);
  ThisThreadHolder.Record.reset();
  ThisThread = nullptr;
}

template <class Base>
TyJavaReferenceOf<Base>::TyJavaReferenceOf(TJavaRef ID, bool IsGlobalRef) : _ID(ID), _IsGlobalRef(IsGlobalRef) {
  if (_ID && !_IsGlobalRef) _Owner = ThisThreadRecord();
}

template <class Base>
bool TyJavaReferenceOf<Base>::IsUsableOnThisThread() const noexcept {
  return !_Owner || _Owner.get() == ThisThread;
}

template <class Base>
TJavaRef TyJavaReferenceOf<Base>::getID() {
  if (!IsUsableOnThisThread()) throw EJavaWrongThread();
  return _ID;
}

template <class Base>
TJavaRef TyJavaReferenceOf<Base>::NewGlobalRef() {
  return NewJavaEnv()->NewGlobalRef(getID());
}

template <class Base>
TJavaRef TyJavaReferenceOf<Base>::NewLocalRef() {
  return NewJavaEnv()->NewLocalRef(getID());
}

template <class Base>
Ref<IyJavaClass> TyJavaReferenceOf<Base>::getClass_() {
  return NewJavaEnv()->GetObjectClass(Ref<IyJavaObject>(this));
}

template <class Base>
TyJavaReferenceOf<Base>::~TyJavaReferenceOf() {
  // Deleting a reference is allowed while a Java exception is pending (a
  // native method that threw releases its wrappers before it returns), so
  // the deletion goes straight to JNI without the pending-exception test.
  if (!_ID) return;
  if (_Owner && _Owner.get() != ThisThread) {
    // A local reference of another thread: JNI may delete it only there.
    // Its thread takes it back unless it has detached, which freed it.
    std::lock_guard<std::mutex> Guard(_Owner->Lock);
    if (_Owner->Alive) {
      _Owner->Released.push_back(_ID);
      _Owner->HasReleased.store(true, std::memory_order_release);
    }
    return;
  }
  auto VM = JavaVMInstance();
  if (!VM) return;  // the machine is gone, and every reference with it
  auto* Env = static_cast<JNIEnv*>(VM->getCurrentJavaEnv());
  if (Env) {
    if (_IsGlobalRef) Env->DeleteGlobalRef(_ID);
    else Env->DeleteLocalRef(_ID);
    return;
  }
  // A global reference released on a thread that is not attached: attach
  // for the deletion.
  if (_IsGlobalRef) {
    VM->AttachCurrentThread();
    if (auto* Attached = static_cast<JNIEnv*>(VM->getCurrentJavaEnv())) Attached->DeleteGlobalRef(_ID);
    VM->DetachCurrentThread();
  }
}

template class TyJavaReferenceOf<CyObject>;
template class TyJavaReferenceOf<CyAutoObject>;

String CyJavaClass::getName() { return NewJavaEnv()->JavaObjectToNativeString(Ref<IyJavaObject>(this)); }

Ref<IyJavaObject> JavaObjectFromID(TJavaRef ID) { return New<CyJavaObject>(ID, false); }
Ref<IyJavaClass> JavaClassFromID(TJavaRef ID) { return New<CyJavaClass>(ID, false); }
Ref<IyJavaString> JavaStringFromID(TJavaRef ID) { return New<CyJavaString>(ID, false); }
Ref<IyJavaThrowable> JavaThrowableFromID(TJavaRef ID) { return New<CyJavaThrowable>(ID, false); }

CyJavaTerminateNowException::CyJavaTerminateNowException(StringView ErrorMessage) : CyException(String()) {
  CyTerminator::Terminate(ErrorMessage, StackTraceText(0));
}
