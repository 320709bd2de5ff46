// Java reference objects: each owns one JNI reference and deletes it when
// the last interface reference goes.
#include "Platform/Jvm/JavaObject_y.h"

#include <jni.h>

#include "Platform/Jvm/JavaVM_y.h"
#include "System/StackTrace_y.h"
#include "System/Terminator_y.h"

template <class Base>
TJavaRef TyJavaReferenceOf<Base>::NewGlobalRef() {
  return NewJavaEnv()->NewGlobalRef(_ID);
}

template <class Base>
TJavaRef TyJavaReferenceOf<Base>::NewLocalRef() {
  return NewJavaEnv()->NewLocalRef(_ID);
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
  auto VM = JavaVMInstance();
  if (!VM) return;  // the machine is gone, and every reference with it
  auto* Env = static_cast<JNIEnv*>(VM->getCurrentJavaEnv());
  if (Env) {
    if (_IsGlobalRef) Env->DeleteGlobalRef(_ID);
    else Env->DeleteLocalRef(_ID);
    return;
  }
  // A global reference released on a thread that is not attached: attach
  // for the deletion. A local reference belongs to a thread that has
  // detached, which freed it already.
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
