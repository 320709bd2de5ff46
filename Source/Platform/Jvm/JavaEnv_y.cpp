// The JNI environment wrapper: every operation calls its JNI function, then
// tests for a pending Java exception; every failure ends the process.
#include "Platform/Jvm/JavaEnv_y.h"

#include <jni.h>

#include <atomic>
#include <type_traits>

#include "Platform/Jvm/JavaVM_y.h"
#include "System/StackTrace_y.h"
#include "System/Terminator_y.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"

// Puts one thread's JNIEnv pointer behind the IyJavaEnv interface. An operation turns reference
// objects into bare JNI handles, runs its JNI function through Do, and converts the result to a
// plain value, a bare handle or a new reference object. Do tests for a pending exception after the
// step; the few operations that must work while an exception is pending go through Unchecked
// instead. RaisePendingException turns a ThreadDeath into a C++ stop exception and reports
// anything else to the terminator. NewJavaEnv hands out a wrapper kept per thread, and a shared
// generation counter decides when that wrapper must be rebuilt.
static_assert(sizeof(TJavaNativeMethod) == sizeof(JNINativeMethod));
// Text buffers cross into JNI by reinterpret_cast between Char and jchar, so a different width
// would misread every string.
static_assert(sizeof(jchar) == sizeof(Char));
// Handles and IDs are passed to and from JNI without conversion, which needs identical types and
// not merely equal sizes.
static_assert(std::is_same_v<TJavaRef, jobject>);
static_assert(std::is_same_v<TJavaMethodID, jmethodID>);
static_assert(std::is_same_v<TJavaFieldID, jfieldID>);
// JArgs reads a TJavaValue array in place as jvalue. The size sets the distance from one argument
// to the next, so a mismatch would corrupt each argument after the first.
static_assert(sizeof(TJavaValue) == sizeof(jvalue) && alignof(TJavaValue) == alignof(jvalue));

// The value and array types with their JNI counterparts.
#define Y_JNI_VALUE_TYPES(X) \
  X(Boolean, bool, jboolean) \
  X(Byte, int8_t, jbyte)     \
  X(Char, Char, jchar)       \
  X(Short, int16_t, jshort)  \
  X(Int, Integer, jint)      \
  X(Long, Int64, jlong)      \
  X(Float, float, jfloat)    \
  X(Double, double, jdouble)

// Boolean elements are uint8_t here, not bool as in the value list: arrays are handed out by
// pointer into JNI's own bytes, so there is no step at which an element could be converted.
#define Y_JNI_ARRAY_TYPES(X)                   \
  X(Boolean, uint8_t, jboolean, jbooleanArray) \
  X(Byte, int8_t, jbyte, jbyteArray)           \
  X(Char, Char, jchar, jcharArray)             \
  X(Short, int16_t, jshort, jshortArray)       \
  X(Int, int32_t, jint, jintArray)             \
  X(Long, int64_t, jlong, jlongArray)          \
  X(Float, float, jfloat, jfloatArray)         \
  X(Double, double, jdouble, jdoubleArray)

namespace {

// A null reference object becomes a null handle, which lets optional arguments such as a class
// loader or an array's initial element be left out. The handle is borrowed: the reference object
// must outlive the JNI call that uses it.
jobject Raw(const Ref<IyJavaObject>& O) { return O ? O->getID() : nullptr; }
jclass Raw(const Ref<IyJavaClass>& C) { return C ? static_cast<jclass>(C->getID()) : nullptr; }
jstring Raw(const Ref<IyJavaString>& S) { return S ? static_cast<jstring>(S->getID()) : nullptr; }

// A jboolean is an unsigned byte, so it is compared with zero: both 1 and 2 give true. The other
// value types are plain casts.
template <class T, class J>
T FromJava(J V) {
  if constexpr (std::is_same_v<T, bool>) return V != 0;
  else return static_cast<T>(V);
}

// A null array stays null, which is enough for a Java method without parameters.
const jvalue* JArgs(const TJavaValue* A) { return reinterpret_cast<const jvalue*>(A); }

// JNI writes a jboolean while the caller offers a bool, so the flag goes through a local. A caller
// that passes null makes JNI receive null too, and nothing is written.
jboolean* JavaIsCopy(bool* IsCopy, jboolean& Place) { return IsCopy ? &Place : nullptr; }
// Called after Do has returned, so the caller's flag stays untouched when the step throws.
void WriteIsCopy(bool* IsCopy, jboolean Place) {
  if (IsCopy) *IsCopy = Place != 0;
}

// Its only state is the environment pointer, which JNI ties to one thread, so an object must be
// used on the thread it was made for. The pointer may be null, in which case the first step
// through Unchecked throws.
class CyJavaEnv final : public CyObject, public virtual IyJavaEnv {
 public:
  explicit CyJavaEnv(JNIEnv* Env) : _JNIEnv(Env) {}

  Integer GetVersion() override {
    return Do([&] { return _JNIEnv->GetVersion(); });
  }
  Ref<IyJavaClass> DefineClass(StringView Name, O Loader, const int8_t* Buffer, Integer Length) override {
    // The converted name is a local outside the lambda, so the pointer from c_str stays valid for
    // the whole JNI call.
    const std::string N = CharToUTF8Lenient(Name);
    return JavaClassFromID(Do(
        [&] { return _JNIEnv->DefineClass(N.c_str(), Raw(Loader), reinterpret_cast<const jbyte*>(Buffer), Length); }));
  }
  Ref<IyJavaClass> FindClass(StringView Name) override;
  // Asks JNI directly and needs no class loader object, so it works before one exists, unlike
  // FindClass. JNI expects the slash form here, such as java/lang/String.
  Ref<IyJavaClass> FindClass_STARTUP_(StringView Name) override {
    const std::string N = CharToUTF8Lenient(Name);
    return JavaClassFromID(Do([&] { return _JNIEnv->FindClass(N.c_str()); }));
  }
  TJavaMethodID FromReflectedMethod(O Method) override {
    return Do([&] { return _JNIEnv->FromReflectedMethod(Raw(Method)); });
  }
  TJavaFieldID FromReflectedField(O Field) override {
    return Do([&] { return _JNIEnv->FromReflectedField(Raw(Field)); });
  }
  Ref<IyJavaObject> ToReflectedMethod(C Class_, TJavaMethodID MethodID, bool IsStatic) override {
    return JavaObjectFromID(Do([&] { return _JNIEnv->ToReflectedMethod(Raw(Class_), MethodID, IsStatic); }));
  }
  Ref<IyJavaClass> GetSuperclass(C SubClass) override {
    return JavaClassFromID(Do([&] { return _JNIEnv->GetSuperclass(Raw(SubClass)); }));
  }
  bool IsAssignableFrom(C SubClass, C SuperClass) override {
    return Do([&] { return _JNIEnv->IsAssignableFrom(Raw(SubClass), Raw(SuperClass)) != 0; });
  }
  Ref<IyJavaObject> ToReflectedField(C Class_, TJavaFieldID FieldID, bool IsStatic) override {
    return JavaObjectFromID(Do([&] { return _JNIEnv->ToReflectedField(Raw(Class_), FieldID, IsStatic); }));
  }
  // Leaves an exception pending on purpose; Do would find it at once and treat it as a failure.
  // Afterwards the caller must return to Java or clear it before using an operation that goes
  // through Do.
  Integer Throw(TJavaRef Throwable) override {
    return Unchecked([&] { return _JNIEnv->Throw(static_cast<jthrowable>(Throwable)); });
  }
  Integer ThrowNew(C Class_, const char* Message_) override {
    return Unchecked([&] { return _JNIEnv->ThrowNew(Raw(Class_), Message_); });
  }
  // Returns a new local reference and leaves the exception pending; the result is null when there
  // is none.
  TJavaRef ExceptionOccurred() override {
    return Unchecked([&] { return static_cast<jobject>(_JNIEnv->ExceptionOccurred()); });
  }
  void ExceptionDescribe() override {
    Unchecked([&] { _JNIEnv->ExceptionDescribe(); });
  }
  void ExceptionClear() override {
    Unchecked([&] { _JNIEnv->ExceptionClear(); });
  }
  // The JNI function does not come back. The throw after it keeps the noreturn promise on the C++
  // side, with a null message read as empty text.
  [[noreturn]] void FatalError(const char* Message_) override {
    Unchecked([&] { _JNIEnv->FatalError(Message_); });
    throw CyJavaTerminateNowException(UTF8ToCharLenient(Message_ ? Message_ : ""));
  }
  // Each successful push needs one PopLocalFrame on the same thread.
  Integer PushLocalFrame(Integer Capacity) override {
    return Do([&] { return _JNIEnv->PushLocalFrame(Capacity); });
  }
  // Frees the local references made since the matching push. Only Result_ survives, as a new
  // reference in the outer frame; its old handle is dead after the call.
  Ref<IyJavaObject> PopLocalFrame(O Result_) override {
    return JavaObjectFromID(Do([&] { return _JNIEnv->PopLocalFrame(Raw(Result_)); }));
  }
  TJavaRef NewGlobalRef(TJavaRef Object_) override {
    return Do([&] { return _JNIEnv->NewGlobalRef(Object_); });
  }
  void DeleteGlobalRef(TJavaRef GlobalRef) override {
    Do([&] { _JNIEnv->DeleteGlobalRef(GlobalRef); });
  }
  void DeleteLocalRef(TJavaRef LocalRef) override {
    Do([&] { _JNIEnv->DeleteLocalRef(LocalRef); });
  }
  // Comparing a weak global reference with null gives true once its object has been collected,
  // which is the way to test whether it is still alive.
  bool IsSameObject(TJavaRef Object1, TJavaRef Object2) override {
    return Do([&] { return _JNIEnv->IsSameObject(Object1, Object2) != 0; });
  }
  TJavaRef NewLocalRef(TJavaRef Object_) override {
    return Do([&] { return _JNIEnv->NewLocalRef(Object_); });
  }
  Integer EnsureLocalCapacity(Integer Capacity) override {
    return Do([&] { return _JNIEnv->EnsureLocalCapacity(Capacity); });
  }
  Ref<IyJavaObject> AllocObject(C Class_) override {
    return Wrap(Do([&] { return _JNIEnv->AllocObject(Raw(Class_)); }));
  }
  Ref<IyJavaObject> NewObjectA(C Class_, TJavaMethodID MethodID, A Arguments) override {
    return Wrap(Do([&] { return _JNIEnv->NewObjectA(Raw(Class_), MethodID, JArgs(Arguments)); }));
  }
  Ref<IyJavaClass> GetObjectClass(O Object_) override {
    return JavaClassFromID(Do([&] { return _JNIEnv->GetObjectClass(Raw(Object_)); }));
  }
  bool IsInstanceOf(O Object_, C Class_) override {
    return Do([&] { return _JNIEnv->IsInstanceOf(Raw(Object_), Raw(Class_)) != 0; });
  }
  // A missing method raises NoSuchMethodError, so Do ends in RaisePendingException instead of
  // returning a null ID for the caller to test. The signature is in JNI form, such as
  // "()Ljava/lang/String;".
  TJavaMethodID GetMethodID(C Class_, const char* Name, const char* Signature) override {
    return Do([&] { return _JNIEnv->GetMethodID(Raw(Class_), Name, Signature); });
  }

  // Dispatches on the object's own class, so an override runs. Do has already tested for an
  // exception before Wrap looks at the result.
  Ref<IyJavaObject> CallObjectMethodA(O Object_, TJavaMethodID MethodID, A Arguments) override {
    return Wrap(Do([&] { return _JNIEnv->CallObjectMethodA(Raw(Object_), MethodID, JArgs(Arguments)); }));
  }
// One method per value type: the Int row gives CallIntMethodA, which returns Integer through
// FromJava. The ID must belong to a method with exactly that return type, since JNI picks the
// function by name.
#define Y_DEFINE(N, T, J)                                                                                        \
  T Call##N##MethodA(O Object_, TJavaMethodID MethodID, A Arguments) override {                                  \
    return FromJava<T>(Do([&] { return _JNIEnv->Call##N##MethodA(Raw(Object_), MethodID, JArgs(Arguments)); })); \
  }
  Y_JNI_VALUE_TYPES(Y_DEFINE)
#undef Y_DEFINE
  void CallVoidMethodA(O Object_, TJavaMethodID MethodID, A Arguments) override {
    Do([&] { _JNIEnv->CallVoidMethodA(Raw(Object_), MethodID, JArgs(Arguments)); });
  }

  // Runs the implementation that belongs to Class_ even if the object's class overrides it, as a
  // super call does in Java. MethodID must have been obtained from Class_.
  Ref<IyJavaObject> CallNonvirtualObjectMethodA(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) override {
    return Wrap(Do(
        [&] { return _JNIEnv->CallNonvirtualObjectMethodA(Raw(Object_), Raw(Class_), MethodID, JArgs(Arguments)); }));
  }
#define Y_DEFINE(N, T, J)                                                                                             \
  T CallNonvirtual##N##MethodA(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) override {                   \
    return FromJava<T>(Do(                                                                                            \
        [&] { return _JNIEnv->CallNonvirtual##N##MethodA(Raw(Object_), Raw(Class_), MethodID, JArgs(Arguments)); })); \
  }
  Y_JNI_VALUE_TYPES(Y_DEFINE)
#undef Y_DEFINE
  void CallNonvirtualVoidMethodA(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) override {
    Do([&] { _JNIEnv->CallNonvirtualVoidMethodA(Raw(Object_), Raw(Class_), MethodID, JArgs(Arguments)); });
  }

  TJavaFieldID GetFieldID(C Class_, const char* Name, const char* Signature) override {
    return Do([&] { return _JNIEnv->GetFieldID(Raw(Class_), Name, Signature); });
  }
  Ref<IyJavaObject> GetObjectField(O Object_, TJavaFieldID FieldID) override {
    return Wrap(Do([&] { return _JNIEnv->GetObjectField(Raw(Object_), FieldID); }));
  }
  void SetObjectField(O Object_, TJavaFieldID FieldID, O Value) override {
    Do([&] { _JNIEnv->SetObjectField(Raw(Object_), FieldID, Raw(Value)); });
  }
// Makes the getter and setter of each value type. Values are cast to the JNI type on the way in,
// so a bool true is stored as 1.
#define Y_DEFINE(N, T, J)                                                                  \
  T Get##N##Field(O Object_, TJavaFieldID FieldID) override {                              \
    return FromJava<T>(Do([&] { return _JNIEnv->Get##N##Field(Raw(Object_), FieldID); })); \
  }                                                                                        \
  void Set##N##Field(O Object_, TJavaFieldID FieldID, T Value) override {                  \
    Do([&] { _JNIEnv->Set##N##Field(Raw(Object_), FieldID, static_cast<J>(Value)); });     \
  }
  Y_JNI_VALUE_TYPES(Y_DEFINE)
#undef Y_DEFINE

  TJavaMethodID GetStaticMethodID(C Class_, const char* Name, const char* Signature) override {
    return Do([&] { return _JNIEnv->GetStaticMethodID(Raw(Class_), Name, Signature); });
  }
  Ref<IyJavaObject> CallStaticObjectMethodA(C Class_, TJavaMethodID MethodID, A Arguments) override {
    return Wrap(Do([&] { return _JNIEnv->CallStaticObjectMethodA(Raw(Class_), MethodID, JArgs(Arguments)); }));
  }
// Static calls take the class where the instance versions take an object, and the ID must come
// from GetStaticMethodID.
#define Y_DEFINE(N, T, J)                                                                                             \
  T CallStatic##N##MethodA(C Class_, TJavaMethodID MethodID, A Arguments) override {                                  \
    return FromJava<T>(Do([&] { return _JNIEnv->CallStatic##N##MethodA(Raw(Class_), MethodID, JArgs(Arguments)); })); \
  }
  Y_JNI_VALUE_TYPES(Y_DEFINE)
#undef Y_DEFINE
  void CallStaticVoidMethodA(C Class_, TJavaMethodID MethodID, A Arguments) override {
    Do([&] { _JNIEnv->CallStaticVoidMethodA(Raw(Class_), MethodID, JArgs(Arguments)); });
  }

  TJavaFieldID GetStaticFieldID(C Class_, const char* Name, const char* Signature) override {
    return Do([&] { return _JNIEnv->GetStaticFieldID(Raw(Class_), Name, Signature); });
  }
  Ref<IyJavaObject> GetStaticObjectField(C Class_, TJavaFieldID FieldID) override {
    return Wrap(Do([&] { return _JNIEnv->GetStaticObjectField(Raw(Class_), FieldID); }));
  }
  void SetStaticObjectField(C Class_, TJavaFieldID FieldID, O Value) override {
    Do([&] { _JNIEnv->SetStaticObjectField(Raw(Class_), FieldID, Raw(Value)); });
  }
#define Y_DEFINE(N, T, J)                                                                       \
  T GetStatic##N##Field(C Class_, TJavaFieldID FieldID) override {                              \
    return FromJava<T>(Do([&] { return _JNIEnv->GetStatic##N##Field(Raw(Class_), FieldID); })); \
  }                                                                                             \
  void SetStatic##N##Field(C Class_, TJavaFieldID FieldID, T Value) override {                  \
    Do([&] { _JNIEnv->SetStatic##N##Field(Raw(Class_), FieldID, static_cast<J>(Value)); });     \
  }
  Y_JNI_VALUE_TYPES(Y_DEFINE)
#undef Y_DEFINE

  Ref<IyJavaString> NewString(const Char* Unicode, Integer Length) override {
    return JavaStringFromID(
        Do([&] { return static_cast<jobject>(_JNIEnv->NewString(reinterpret_cast<const jchar*>(Unicode), Length)); }));
  }
  Integer GetStringLength(S String_) override {
    return Do([&] { return _JNIEnv->GetStringLength(Raw(String_)); });
  }
  // The characters must be given back through ReleaseStringChars with the same string. They need
  // not end in a zero, so their extent comes from GetStringLength.
  const Char* GetStringChars(S String_, bool* IsCopy) override {
    jboolean Copy = 0;
    auto R = Do([&] { return _JNIEnv->GetStringChars(Raw(String_), JavaIsCopy(IsCopy, Copy)); });
    WriteIsCopy(IsCopy, Copy);
    return reinterpret_cast<const Char*>(R);
  }
  void ReleaseStringChars(S String_, const Char* Chars) override {
    Do([&] { _JNIEnv->ReleaseStringChars(Raw(String_), reinterpret_cast<const jchar*>(Chars)); });
  }
  // UTF is zero-terminated modified UTF-8: U+0000 is written as two bytes, and a character beyond
  // U+FFFF as two three-byte surrogates.
  Ref<IyJavaString> NewStringUTF(const char* UTF) override {
    return JavaStringFromID(Do([&] { return static_cast<jobject>(_JNIEnv->NewStringUTF(UTF)); }));
  }
  // Counts bytes of modified UTF-8, not characters: a string holding only U+00E9 gives 2, where
  // GetStringLength gives 1.
  Integer GetStringUTFLength(S String_) override {
    return Do([&] { return _JNIEnv->GetStringUTFLength(Raw(String_)); });
  }
  const char* GetStringUTFChars(S String_, bool* IsCopy) override {
    jboolean Copy = 0;
    auto R = Do([&] { return _JNIEnv->GetStringUTFChars(Raw(String_), JavaIsCopy(IsCopy, Copy)); });
    WriteIsCopy(IsCopy, Copy);
    return R;
  }
  void ReleaseStringUTFChars(S String_, const char* Chars) override {
    Do([&] { _JNIEnv->ReleaseStringUTFChars(Raw(String_), Chars); });
  }

  Integer GetArrayLength(TJavaRef Array_) override {
    return Do([&] { return _JNIEnv->GetArrayLength(static_cast<jarray>(Array_)); });
  }
  // Every element starts as Init; a null Init gives an array of nulls.
  TJavaRef NewObjectArray(Integer Length, C Class_, O Init) override {
    return Do([&] { return static_cast<jobject>(_JNIEnv->NewObjectArray(Length, Raw(Class_), Raw(Init))); });
  }
  Ref<IyJavaObject> GetObjectArrayElement(TJavaRef Array_, Integer Index) override {
    return Wrap(Do([&] { return _JNIEnv->GetObjectArrayElement(static_cast<jobjectArray>(Array_), Index); }));
  }
  // A value that does not fit the array's element type raises ArrayStoreException, and an index
  // out of range raises its own exception; Do acts on both.
  void SetObjectArrayElement(TJavaRef Array_, Integer Index, O Value) override {
    Do([&] { _JNIEnv->SetObjectArrayElement(static_cast<jobjectArray>(Array_), Index, Raw(Value)); });
  }
// Elements obtained by pointer must be released. Mode 0 copies changes back and frees the buffer,
// JNI_COMMIT copies back but keeps it, and JNI_ABORT frees it without copying. The region calls
// copy to or from the caller's buffer, so they leave nothing to release; for an array of 10, Start
// 8 with Length 3 raises an exception and copies nothing.
#define Y_DEFINE(N, T, J, JA)                                                                                        \
  TJavaRef New##N##Array(Integer Length) override {                                                                  \
    return Do([&] { return static_cast<jobject>(_JNIEnv->New##N##Array(Length)); });                                 \
  }                                                                                                                  \
  T* Get##N##ArrayElements(TJavaRef Array_, bool* IsCopy) override {                                                 \
    jboolean Copy = 0;                                                                                               \
    auto R = Do([&] { return _JNIEnv->Get##N##ArrayElements(static_cast<JA>(Array_), JavaIsCopy(IsCopy, Copy)); });  \
    WriteIsCopy(IsCopy, Copy);                                                                                       \
    return reinterpret_cast<T*>(R);                                                                                  \
  }                                                                                                                  \
  void Release##N##ArrayElements(TJavaRef Array_, T* Elements, Integer Mode) override {                              \
    Do([&] { _JNIEnv->Release##N##ArrayElements(static_cast<JA>(Array_), reinterpret_cast<J*>(Elements), Mode); });  \
  }                                                                                                                  \
  void Get##N##ArrayRegion(TJavaRef Array_, Integer Start, Integer Length, T* Buffer) override {                     \
    Do([&] { _JNIEnv->Get##N##ArrayRegion(static_cast<JA>(Array_), Start, Length, reinterpret_cast<J*>(Buffer)); }); \
  }                                                                                                                  \
  void Set##N##ArrayRegion(TJavaRef Array_, Integer Start, Integer Length, const T* Buffer) override {               \
    Do([&] {                                                                                                         \
      _JNIEnv->Set##N##ArrayRegion(static_cast<JA>(Array_), Start, Length, reinterpret_cast<const J*>(Buffer));      \
    });                                                                                                              \
  }
  Y_JNI_ARRAY_TYPES(Y_DEFINE)
#undef Y_DEFINE

  Integer RegisterNatives(C Class_, const TJavaNativeMethod* Methods, Integer NrOfMethods) override {
    return Do([&] {
      return _JNIEnv->RegisterNatives(Raw(Class_), reinterpret_cast<const JNINativeMethod*>(Methods), NrOfMethods);
    });
  }
  Integer UnregisterNatives(C Class_) override {
    return Do([&] { return _JNIEnv->UnregisterNatives(Raw(Class_)); });
  }
  // Java monitors are re-entrant: a thread that enters twice must exit twice. An exit by a thread
  // that does not own the monitor raises IllegalMonitorStateException.
  Integer MonitorEnter(O Object_) override {
    return Do([&] { return _JNIEnv->MonitorEnter(Raw(Object_)); });
  }
  Integer MonitorExit(O Object_) override {
    return Do([&] { return _JNIEnv->MonitorExit(Raw(Object_)); });
  }
  Integer GetJavaVM(void** JavaVM_) override {
    return Do([&] { return _JNIEnv->GetJavaVM(reinterpret_cast<JavaVM**>(JavaVM_)); });
  }
  void GetStringRegion(S String_, Integer Start, Integer Length, Char* Buffer) override {
    Do([&] { _JNIEnv->GetStringRegion(Raw(String_), Start, Length, reinterpret_cast<jchar*>(Buffer)); });
  }
  void GetStringUTFRegion(S String_, Integer Start, Integer Length, char* Buffer) override {
    Do([&] { _JNIEnv->GetStringUTFRegion(Raw(String_), Start, Length, Buffer); });
  }
  // The collector may be held up until the matching release, so the caller should keep the stretch
  // short and must not block in it.
  void* GetPrimitiveArrayCritical(TJavaRef Array_, bool* IsCopy) override {
    jboolean Copy = 0;
    auto R =
        Do([&] { return _JNIEnv->GetPrimitiveArrayCritical(static_cast<jarray>(Array_), JavaIsCopy(IsCopy, Copy)); });
    WriteIsCopy(IsCopy, Copy);
    return R;
  }
  void ReleasePrimitiveArrayCritical(TJavaRef Array_, void* CArray, Integer Mode) override {
    Do([&] { _JNIEnv->ReleasePrimitiveArrayCritical(static_cast<jarray>(Array_), CArray, Mode); });
  }
  const Char* GetStringCritical(S String_, bool* IsCopy) override {
    jboolean Copy = 0;
    auto R = Do([&] { return _JNIEnv->GetStringCritical(Raw(String_), JavaIsCopy(IsCopy, Copy)); });
    WriteIsCopy(IsCopy, Copy);
    return reinterpret_cast<const Char*>(R);
  }
  void ReleaseStringCritical(S String_, const Char* Chars) override {
    Do([&] { _JNIEnv->ReleaseStringCritical(Raw(String_), reinterpret_cast<const jchar*>(Chars)); });
  }
  // Does not keep the object alive. The reference itself still takes up a slot until
  // DeleteWeakGlobalRef.
  TJavaRef NewWeakGlobalRef(O Object_) override {
    return Do([&] { return static_cast<jobject>(_JNIEnv->NewWeakGlobalRef(Raw(Object_))); });
  }
  void DeleteWeakGlobalRef(TJavaRef WeakRef) override {
    Do([&] { _JNIEnv->DeleteWeakGlobalRef(static_cast<jweak>(WeakRef)); });
  }
  // Goes through Unchecked because it must be able to answer true; Do would act on the pending
  // exception before the answer got back.
  bool ExceptionCheck() override {
    return Unchecked([&] { return _JNIEnv->ExceptionCheck() != 0; });
  }
  // The buffer uses the given memory directly, so that memory must stay valid for as long as Java
  // can reach the buffer. Capacity is in bytes.
  Ref<IyJavaObject> NewDirectByteBuffer(void* Address, Int64 Capacity) override {
    return Wrap(Do([&] { return _JNIEnv->NewDirectByteBuffer(Address, Capacity); }));
  }
  // Null when the object is not a direct buffer or the machine gives no such access;
  // GetDirectBufferCapacity then gives -1.
  void* GetDirectBufferAddress(O Buffer) override {
    return Do([&] { return _JNIEnv->GetDirectBufferAddress(Raw(Buffer)); });
  }
  Int64 GetDirectBufferCapacity(O Buffer) override {
    return Do([&] { return static_cast<Int64>(_JNIEnv->GetDirectBufferCapacity(Raw(Buffer))); });
  }
  TyJavaRefType GetObjectRefType(TJavaRef Object_) override {
    return Do([&] { return static_cast<TyJavaRefType>(_JNIEnv->GetObjectRefType(Object_)); });
  }

  void RaisePendingException() override;
  // Calls JNI directly rather than through CallObjectMethodA, which saves Wrap's type tests and a
  // reference object. The method must return a string, as CopyAndDrop casts without a test. Line
  // feeds stay as Java has them, and a null result becomes empty text.
  String CallMethodToNativeStringWithLF(O Object_, TJavaMethodID MethodID, A Arguments) override {
    return CopyAndDrop(Do([&] { return _JNIEnv->CallObjectMethodA(Raw(Object_), MethodID, JArgs(Arguments)); }))
        .value_or(String());
  }
  // Keeps a null result apart from an empty string: null gives no value, "" gives a value of
  // length 0.
  std::optional<String> CallMethodToOleVariantWithLF(O Object_, TJavaMethodID MethodID, A Arguments) override {
    return CopyAndDrop(Do([&] { return _JNIEnv->CallObjectMethodA(Raw(Object_), MethodID, JArgs(Arguments)); }));
  }
  String CallNonVirtualMethodToNativeStringWithLF(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) override {
    return CopyAndDrop(Do([&] {
             return _JNIEnv->CallNonvirtualObjectMethodA(Raw(Object_), Raw(Class_), MethodID, JArgs(Arguments));
           }))
        .value_or(String());
  }
  String CallStaticMethodToNativeStringWithLF(C Class_, TJavaMethodID MethodID, A Arguments) override {
    return CopyAndDrop(Do([&] { return _JNIEnv->CallStaticObjectMethodA(Raw(Class_), MethodID, JArgs(Arguments)); }))
        .value_or(String());
  }
  // Hands out the bare local reference without a reference object around it, so the caller has to
  // delete it.
  TJavaRef CallObjectMethodToRefA(O Object_, TJavaMethodID MethodID, A Arguments) override {
    return Do([&] { return _JNIEnv->CallObjectMethodA(Raw(Object_), MethodID, JArgs(Arguments)); });
  }
  TJavaRef CallStaticObjectMethodToRefA(C Class_, TJavaMethodID MethodID, A Arguments) override {
    return Do([&] { return _JNIEnv->CallStaticObjectMethodA(Raw(Class_), MethodID, JArgs(Arguments)); });
  }
  // Turns CR LF into LF first, so the length passed on is that of the converted text and not of
  // Text.
  Ref<IyJavaString> NativeStringToJavaString(StringView Text) override {
    const String T = JavaTextFromNative(Text);
    return NewString(T.data(), static_cast<Integer>(T.size()));
  }
  // Null gives empty text. Otherwise the text is cut at its first U+0000 and each LF becomes CR
  // LF. The reference stays the caller's, unlike in CopyAndDrop.
  String JavaStringToNativeString(TJavaRef JavaString) override {
    if (!JavaString) return String();
    return NativeTextFromJava(CopyText(static_cast<jstring>(JavaString)));
  }
  // Looks toString up on the object's own class at each call. Result holds the string's reference
  // until the copy has been made.
  String JavaObjectToNativeString(O Object_) override {
    auto Class = GetObjectClass(Object_);
    const TJavaMethodID ToString = GetMethodID(Class, "toString", "()Ljava/lang/String;");
    auto Result = CallObjectMethodA(Object_, ToString, nullptr);
    return JavaStringToNativeString(Result->getID());
  }

 private:
  JNIEnv* _JNIEnv;

  // Runs one JNI step without the pending-exception test; a failure ends
  // the process.
  template <class F>
  auto Unchecked(F&& Body) -> decltype(Body()) {
    // Tested here once, ahead of Body, because the bodies dereference the pointer without looking.
    if (!_JNIEnv) throw CyJavaTerminateNowException(u"The calling thread is not attached to the Java virtual machine.");
    try {
      return Body();
    } catch (const EJavaWrongThread&) {
      // The first matching handler wins, so this one and the stop below stand before the general
      // ones, which would change the exception's type.
      throw;  // raised before the reference reached JNI
    } catch (const CyXYZ30StoppedException&) {
      // A stopped run's ThreadDeath met by the step (RaisePendingException):
      // the run's stop, which its caller lets pass, not a bridge failure.
      throw;
    } catch (const Exception& E) {
      // Only the message is carried over into the exception that ends the process; the original
      // type is lost to callers.
      throw CyJavaTerminateNowException(E.Message());
    } catch (const std::exception& E) {
      throw CyJavaTerminateNowException(UTF8ToCharLenient(E.what()));
    }
  }
  // Runs one JNI step and tests for a pending Java exception.
  template <class F>
  auto Do(F&& Body) -> decltype(Body()) {
    // Both the step and the exception test run inside Unchecked, so whatever RaisePendingException
    // throws passes the same handlers: a stop goes through unchanged. The two branches exist
    // because a void result cannot be held in a variable.
    return Unchecked([&] {
      if constexpr (std::is_void_v<decltype(Body())>) {
        Body();
        RaisePendingException();
      } else {
        auto R = Body();
        // Must come before the result is used: after a JNI function has raised an exception, its
        // return value means nothing.
        RaisePendingException();
        return R;
      }
    });
  }
  // A reference object over an object result: a class or a string by its
  // kind, any other object plainly.
  Ref<IyJavaObject> Wrap(jobject R);
  // The characters of a Java string up to its end or its first U+0000.
  String CopyText(jstring S);
  // The text of a string result (absent for null), deleting its reference.
  std::optional<String> CopyAndDrop(jobject R);
};

// Picks the reference object by the result's runtime type. The null test is needed because JNI's
// IsInstanceOf answers true for null with every class, so a null result would otherwise be taken
// for a class.
Ref<IyJavaObject> CyJavaEnv::Wrap(jobject R) {
  if (R) {
    if (Do([&] { return _JNIEnv->IsInstanceOf(R, static_cast<jclass>(JavaLangClassRef())) != 0; }))
      return JavaClassFromID(R);
    if (Do([&] { return _JNIEnv->IsInstanceOf(R, static_cast<jclass>(JavaLangStringRef())) != 0; }))
      return JavaStringFromID(R);
  }
  return JavaObjectFromID(R);
}

String CyJavaEnv::CopyText(jstring S) {
  // Straight into the text: one copy, and no pinned characters to release.
  String Text;
  // Both JNI calls share one exception test. The length is read first so the buffer is large
  // enough for the region copy, which writes no terminator.
  Do([&] {
    const jsize Length = _JNIEnv->GetStringLength(S);
    Text.resize(static_cast<size_t>(Length));
    if (Length > 0) _JNIEnv->GetStringRegion(S, 0, Length, reinterpret_cast<jchar*>(Text.data()));
  });
  // Text of five units "ab", U+0000, "cd" comes out as "ab".
  if (const auto Nul = Text.find(u'\0'); Nul != String::npos) Text.resize(Nul);
  return Text;
}

// Takes over R. The characters are copied before the reference is deleted, since the handle is
// unusable afterwards.
std::optional<String> CyJavaEnv::CopyAndDrop(jobject R) {
  if (!R) return std::nullopt;
  String Text = CopyText(static_cast<jstring>(R));
  _JNIEnv->DeleteLocalRef(R);  // raises nothing in Java
  return Text;
}

// Asks the kept class loader object instead of JNI's FindClass, which on a thread with no Java
// method beneath it searches only the system class loader. A class that is not found leaves a Java
// exception, which Do acts on.
Ref<IyJavaClass> CyJavaEnv::FindClass(StringView Name) {
  auto Loader = ClassLoaderObject();
  if (!Loader) throw CyJavaTerminateNowException(u"The Java class loader has not been started.");
  // Must live until the call below has finished, because Argument holds only its bare handle.
  auto JavaName = NativeStringToJavaString(Name);
  jvalue Argument;
  Argument.l = JavaName->getID();
  return JavaClassFromID(
      Do([&] { return _JNIEnv->CallObjectMethodA(Loader->getID(), LoadClassMethodID(), &Argument); }));
}

// Works on the bare environment pointer throughout its first half, because Do calls this method
// after each step and would recurse. Returns only when nothing is pending.
void CyJavaEnv::RaisePendingException() {
  if (!_JNIEnv->ExceptionCheck()) return;  // the common case, without a reference
  jthrowable Pending = _JNIEnv->ExceptionOccurred();
  if (!Pending) return;
  // JNI does not allow FindClass or IsInstanceOf while an exception is pending. Pending still
  // holds the throwable, so it can be raised again below.
  _JNIEnv->ExceptionClear();
  // The watchdog of Java calls (Java/TavrixCall) ends a stopped run's call
  // by Thread.stop: reaching native code, that ThreadDeath is the run's stop,
  // which the caller lets pass; the watchdog stops the call again until it
  // has ended.
  if (jclass Death = _JNIEnv->FindClass("java/lang/ThreadDeath")) {
    // The answer is stored first so the class reference can be deleted on both paths.
    const bool IsDeath = _JNIEnv->IsInstanceOf(Pending, Death);
    _JNIEnv->DeleteLocalRef(Death);
    if (IsDeath) {
      // The Java exception is already cleared, so from here on only the C++ exception carries the
      // stop.
      _JNIEnv->DeleteLocalRef(Pending);
      throw CyXYZ30StoppedException();
    }
  } else {
    // A failed lookup has raised an error of its own, which must go before the original exception
    // is put back.
    _JNIEnv->ExceptionClear();
  }
  // ExceptionDescribe prints only a pending exception, hence the rethrow. The clear that follows
  // lets the calls below run.
  _JNIEnv->Throw(Pending);
  _JNIEnv->ExceptionDescribe();
  _JNIEnv->ExceptionClear();
  auto Throwable = JavaThrowableFromID(Pending);
  // From here the calls go through Do again. If one of them raises, for example a toString that
  // throws, this method runs again for the new exception and that one is reported instead.
  auto Env = NewJavaEnv();
  auto Class = Env->GetObjectClass(Throwable);
  const TJavaMethodID GetStackTrace = Env->GetMethodID(Class, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
  auto Trace = Env->CallObjectMethodA(Throwable, GetStackTrace, nullptr);
  // The loop puts a line break before each frame, so this one leaves a blank line between the
  // throwable's text and the first frame. With an empty trace only the throwable's text and one
  // line break remain.
  String Report = Env->JavaObjectToNativeString(Throwable) + u"\r\n";
  const Integer Count = Env->GetArrayLength(Trace->getID());
  for (Integer I = 0; I < Count; ++I)
    Report += u"\r\n" + Env->JavaObjectToNativeString(Env->GetObjectArrayElement(Trace->getID(), I));
  // The Java trace and the native trace are passed on separately.
  CyTerminator::Terminate(Report, StackTraceText(0));
}

}  // namespace

namespace {

// The calling thread's wrapper, valid while its generation is the current
// one: a start or stop of the machine moves every thread on, an attach or
// detach of the thread drops its own.
std::atomic<uint64_t> EnvGeneration{1};
// One per thread, since a JNIEnv pointer may not be used on another thread.
thread_local Ref<IyJavaEnv> KeptEnv;
// 0 means no usable wrapper: the shared counter starts at 1 and is only incremented, so the two do
// not match until NewJavaEnv has stored a real generation.
thread_local uint64_t KeptEnvGeneration = 0;

}  // namespace

// Only marks the wrapper as out of date; the object stays until NewJavaEnv on this thread replaces
// it.
void ForgetJavaEnvOfThisThread() noexcept { KeptEnvGeneration = 0; }
// With the counter going from 1 to 2, a thread that kept generation 1 sees the mismatch at its
// next NewJavaEnv. Wrappers already handed out keep their old pointer, so callers should not hold
// one across a start or stop of the machine.
void ForgetJavaEnvOfEveryThread() noexcept { EnvGeneration.fetch_add(1, std::memory_order_acq_rel); }

Ref<IyJavaEnv> NewJavaEnv() {
  // Stands ahead of the early return, so it runs on each request, including those answered with
  // the kept wrapper.
  DeleteLocalRefsReleasedElsewhere();
  // The wrapper holds nothing but the environment pointer, so a thread keeps
  // one while that stays the same.
  const uint64_t Generation = EnvGeneration.load(std::memory_order_acquire);
  if (KeptEnvGeneration == Generation && KeptEnv) return KeptEnv;
  auto VM = JavaVMInstance();
  // Without a machine the wrapper holds null, and that wrapper is kept as well: its operations
  // throw until the generation moves on or this thread's wrapper is forgotten.
  KeptEnv = New<CyJavaEnv>(VM ? static_cast<JNIEnv*>(VM->getCurrentJavaEnv()) : nullptr);
  // Stores the value read before the pointer was fetched. If the counter moves in between, the
  // next call sees a mismatch and fetches again; a fresh read here could mark an old pointer as
  // current.
  KeptEnvGeneration = Generation;
  return KeptEnv;
}

// Drops a CR only where an LF follows directly: "a\r\nb" becomes "a\nb", while a lone CR, also one
// at the very end, stays. "\r\r\n" loses just its second CR.
String JavaTextFromNative(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') continue;
    R.push_back(Text[I]);
  }
  return R;
}

// Puts a CR before every LF, even one that already has a CR: "\r\n" becomes "\r\r\n".
// JavaTextFromNative takes exactly that added CR away again, so Java text survives the round trip.
// Native text with a bare LF does not, as it comes back with CR LF.
String NativeTextFromJava(StringView Text) {
  String R;
  // Leaves room for one line end in 32 units: 640 units reserve 660. More line ends only cost a
  // reallocation.
  R.reserve(Text.size() + Text.size() / 32);
  for (const Char C : Text) {
    if (C == u'\n') R.push_back(u'\r');
    R.push_back(C);
  }
  return R;
}
