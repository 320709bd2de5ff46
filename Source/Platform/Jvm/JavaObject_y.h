// Java references owned by one object each, and the raw JNI value types that
// cross the environment wrapper.
//
// A reference object takes over one JNI reference (local or global) when it
// is made and deletes it when its last interface reference goes, through the
// releasing thread's JNI environment. A global-reference object may be used
// and released on any attached thread. A local-reference object belongs to
// the thread that received the reference and knows it: on any other thread
// its getID (and every environment operation it is passed to) raises the
// catchable EJavaWrongThread before JNI sees the reference, and releasing it
// there hands the reference back to its own thread, which deletes it at its
// next NewJavaEnv. A thread that detaches (or ends) frees its local
// references itself; the objects over them then belong to no thread.
//
// The raw types are declared here without the JNI header, which only this
// folder's .cpp files include: TJavaRef is JNI's jobject (arrays, strings
// and classes are jobjects too), TJavaMethodID and TJavaFieldID are its
// identifiers; TJavaValue has the layout of its jvalue.
#pragma once

#include <memory>

#include "System/Exceptions_y.h"
#include "System/Object_y.h"

class _jobject;
struct _jmethodID;
struct _jfieldID;
using TJavaRef = _jobject*;
using TJavaMethodID = _jmethodID*;
using TJavaFieldID = _jfieldID*;

// One argument of a Java call, laid out as JNI's jvalue: set the member of
// the parameter's type (l for an object reference).
union TJavaValue {
  uint8_t z;
  int8_t b;
  char16_t c;
  int16_t s;
  int32_t i;
  int64_t j;
  float f;
  double d;
  TJavaRef l;
};

// JNI's JNINativeMethod: a native method's name, JNI signature and function.
struct TJavaNativeMethod {
  char* Name;
  char* Signature;
  void* FnPtr;
};

// JNI's reference kinds, as GetObjectRefType answers them.
enum class TyJavaRefType { Invalid = 0, Local = 1, Global = 2, WeakGlobal = 3 };

struct IyJavaClass;

// A local Java reference used on a thread it does not belong to. Nothing
// reached Java; the caller may go on.
class EJavaWrongThread : public Exception {
 public:
  EJavaWrongThread();
};

// The local references of one attached thread (JavaObject_y.cpp).
struct TyJavaThreadReferences;

struct IyJavaObject : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E92B9857-6216-40A6-87C0-1E7B2088A038}");
  // A new raw global (local) reference to the same Java object; the caller
  // owns it.
  virtual TJavaRef NewGlobalRef() = 0;
  virtual TJavaRef NewLocalRef() = 0;
  // The owned raw reference; nil for a Java null.
  virtual TJavaRef getID() = 0;
  // The object's class over a local reference.
  virtual Ref<IyJavaClass> getClass_() = 0;
};
Y_REGISTER_INTERFACE(IyJavaObject);

struct IyJavaClass : virtual IyJavaObject {
  static constexpr TGUID IID = MakeGUID("{2AAF4DB4-BBF9-4D21-8DCE-408FF71CA03D}");
  // The class object's own toString, such as "class java.lang.String".
  virtual String getName() = 0;
};
Y_REGISTER_INTERFACE(IyJavaClass);

struct IyJavaString : virtual IyJavaObject {
  static constexpr TGUID IID = MakeGUID("{91B2E220-1356-4D9C-ABC3-022F3D401466}");
};
Y_REGISTER_INTERFACE(IyJavaString);

struct IyJavaThrowable : virtual IyJavaObject {
  static constexpr TGUID IID = MakeGUID("{7FA51541-0C96-4283-B57E-AD222CC34AD9}");
};
Y_REGISTER_INTERFACE(IyJavaThrowable);

// The four operations over one owned reference, on any object base (the
// plain one, or the automation base of the Java DOM wrappers).
template <class Base>
class TyJavaReferenceOf : public Base, public virtual IyJavaObject {
 public:
  TJavaRef NewGlobalRef() override;
  TJavaRef NewLocalRef() override;
  // EJavaWrongThread for a local reference of another thread.
  TJavaRef getID() override;
  Ref<IyJavaClass> getClass_() override;
  // Whether the calling thread may use the reference: a global one always,
  // a local one on its own thread while that thread stays attached.
  bool IsUsableOnThisThread() const noexcept;
  bool IsGlobalRef() const noexcept { return _IsGlobalRef; }

 protected:
  TyJavaReferenceOf(TJavaRef ID, bool IsGlobalRef);
  // Deletes the owned reference, or hands a local one back to its thread;
  // never throws.
  ~TyJavaReferenceOf() override;

 private:
  TJavaRef _ID;
  bool _IsGlobalRef;
  // The thread a local reference belongs to; nil for a global or null one.
  std::shared_ptr<TyJavaThreadReferences> _Owner;
};

class CyJavaObject : public TyJavaReferenceOf<CyObject> {
 public:
  CyJavaObject(TJavaRef ID, bool IsGlobalRef) : TyJavaReferenceOf(ID, IsGlobalRef) {}
};

class CyJavaAutoObject : public TyJavaReferenceOf<CyAutoObject> {
 public:
  CyJavaAutoObject(TJavaRef ID, bool IsGlobalRef) : TyJavaReferenceOf(ID, IsGlobalRef) {}
};

class CyJavaClass final : public CyJavaObject, public virtual IyJavaClass {
 public:
  using CyJavaObject::CyJavaObject;
  String getName() override;
};

class CyJavaString final : public CyJavaObject, public virtual IyJavaString {
 public:
  using CyJavaObject::CyJavaObject;
};

class CyJavaThrowable final : public CyJavaObject, public virtual IyJavaThrowable {
 public:
  using CyJavaObject::CyJavaObject;
};

// New reference objects over raw local references; a nil reference still
// gives an object.
Ref<IyJavaObject> JavaObjectFromID(TJavaRef ID);
Ref<IyJavaClass> JavaClassFromID(TJavaRef ID);
Ref<IyJavaString> JavaStringFromID(TJavaRef ID);
Ref<IyJavaThrowable> JavaThrowableFromID(TJavaRef ID);

// Deletes the calling thread's local references that objects released on
// other threads handed back (NewJavaEnv calls it).
void DeleteLocalRefsReleasedElsewhere() noexcept;
// The calling thread is detaching: its local references are freed by the
// machine, and the objects over them belong to no thread any more.
void ForgetLocalRefsOfThisThread() noexcept;

// A failure of the bridge to Java itself: constructing it shows the crash
// message with the native call stack and ends the process.
class CyJavaTerminateNowException : public CyException {
 public:
  [[noreturn]] explicit CyJavaTerminateNowException(StringView ErrorMessage);
};
