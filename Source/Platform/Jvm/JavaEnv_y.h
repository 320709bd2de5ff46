// IyJavaEnv: the one way the system calls JNI. A wrapper holds the JNI
// environment of the thread that made it (NewJavaEnv) and is used on that
// thread only; it owns nothing and may be made per use.
//
// Every operation calls the JNI function of its name, then tests for a
// pending Java exception. A pending exception is a failure of the bridge
// (the system's Java classes catch everything a processor throws and report
// it through the error writer), so it ends the process with the crash
// message: the exception line, an empty line and the Java stack; only a
// ThreadDeath (the call watchdog's stop of a stopped run) raises
// CyXYZ30StoppedException instead, the run's stop. Any other
// failure inside an operation ends the process the same way
// (CyJavaTerminateNowException). Throw and ThrowNew leave their exception
// pending for the Java caller of a native method.
//
// Object results come back as reference objects over local references (a
// class as IyJavaClass, a string as IyJavaString); a Java null gives an
// object whose getID is nil, never a nil interface. Reference-object
// arguments may be nil, which passes a Java null. Method and field
// identifiers, arrays and argument arrays cross as raw JNI values; arrays are
// owned and deleted by the caller.
//
// The variadic JNI functions (NewObject, Call<T>Method, CallNonvirtual<T>Method,
// CallStatic<T>Method) and their va_list forms (the V forms) are not offered:
// every call goes through the argument-array (A) forms.
//
// Texts: Java line ends are LF, the system's CR LF. NativeStringToJavaString
// turns CR LF into LF; JavaStringToNativeString and JavaObjectToNativeString
// turn every LF into CR LF; the ...WithLF operations leave line ends alone. A
// U+0000 inside a Java string ends the text the text operations copy.
#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Jvm/JavaObject_y.h"

// The value types of fields and method results, with their C++ types.
#define Y_JAVA_VALUE_TYPES(X) \
  X(Boolean, bool)            \
  X(Byte, int8_t)             \
  X(Char, Char)               \
  X(Short, int16_t)           \
  X(Int, Integer)             \
  X(Long, Int64)              \
  X(Float, float)             \
  X(Double, double)

// The element types of primitive arrays, with their C++ element types.
#define Y_JAVA_ARRAY_TYPES(X) \
  X(Boolean, uint8_t)         \
  X(Byte, int8_t)             \
  X(Char, Char)               \
  X(Short, int16_t)           \
  X(Int, int32_t)             \
  X(Long, int64_t)            \
  X(Float, float)             \
  X(Double, double)

struct IyJavaEnv : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D389DD28-7A4F-4FEC-AACE-95BF9B7A3BCF}");
  using O = const Ref<IyJavaObject>&;
  using C = const Ref<IyJavaClass>&;
  using S = const Ref<IyJavaString>&;
  using A = const TJavaValue*;

  virtual Integer GetVersion() = 0;
  virtual Ref<IyJavaClass> DefineClass(StringView Name, O Loader, const int8_t* Buffer, Integer Length) = 0;
  // Loads a class by its dotted name through TavrixClassLoader.
  virtual Ref<IyJavaClass> FindClass(StringView Name) = 0;
  // JNI's own FindClass (the system class loader): only for the loader.
  virtual Ref<IyJavaClass> FindClass_STARTUP_(StringView Name) = 0;
  virtual TJavaMethodID FromReflectedMethod(O Method) = 0;
  virtual TJavaFieldID FromReflectedField(O Field) = 0;
  virtual Ref<IyJavaObject> ToReflectedMethod(C Class_, TJavaMethodID MethodID, bool IsStatic) = 0;
  virtual Ref<IyJavaClass> GetSuperclass(C SubClass) = 0;
  virtual bool IsAssignableFrom(C SubClass, C SuperClass) = 0;
  virtual Ref<IyJavaObject> ToReflectedField(C Class_, TJavaFieldID FieldID, bool IsStatic) = 0;
  virtual Integer Throw(TJavaRef Throwable) = 0;
  virtual Integer ThrowNew(C Class_, const char* Message_) = 0;
  virtual TJavaRef ExceptionOccurred() = 0;
  virtual void ExceptionDescribe() = 0;
  virtual void ExceptionClear() = 0;
  [[noreturn]] virtual void FatalError(const char* Message_) = 0;
  virtual Integer PushLocalFrame(Integer Capacity) = 0;
  virtual Ref<IyJavaObject> PopLocalFrame(O Result_) = 0;
  virtual TJavaRef NewGlobalRef(TJavaRef Object_) = 0;
  virtual void DeleteGlobalRef(TJavaRef GlobalRef) = 0;
  virtual void DeleteLocalRef(TJavaRef LocalRef) = 0;
  virtual bool IsSameObject(TJavaRef Object1, TJavaRef Object2) = 0;
  virtual TJavaRef NewLocalRef(TJavaRef Object_) = 0;
  virtual Integer EnsureLocalCapacity(Integer Capacity) = 0;
  virtual Ref<IyJavaObject> AllocObject(C Class_) = 0;
  virtual Ref<IyJavaObject> NewObjectA(C Class_, TJavaMethodID MethodID, A Arguments) = 0;
  virtual Ref<IyJavaClass> GetObjectClass(O Object_) = 0;
  virtual bool IsInstanceOf(O Object_, C Class_) = 0;
  virtual TJavaMethodID GetMethodID(C Class_, const char* Name, const char* Signature) = 0;

  virtual Ref<IyJavaObject> CallObjectMethodA(O Object_, TJavaMethodID MethodID, A Arguments) = 0;
#define Y_DECLARE(N, T) virtual T Call##N##MethodA(O Object_, TJavaMethodID MethodID, A Arguments) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE
  virtual void CallVoidMethodA(O Object_, TJavaMethodID MethodID, A Arguments) = 0;

  virtual Ref<IyJavaObject> CallNonvirtualObjectMethodA(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) = 0;
#define Y_DECLARE(N, T) \
  virtual T CallNonvirtual##N##MethodA(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE
  virtual void CallNonvirtualVoidMethodA(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) = 0;

  virtual TJavaFieldID GetFieldID(C Class_, const char* Name, const char* Signature) = 0;
  virtual Ref<IyJavaObject> GetObjectField(O Object_, TJavaFieldID FieldID) = 0;
#define Y_DECLARE(N, T) virtual T Get##N##Field(O Object_, TJavaFieldID FieldID) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE
  virtual void SetObjectField(O Object_, TJavaFieldID FieldID, O Value) = 0;
#define Y_DECLARE(N, T) virtual void Set##N##Field(O Object_, TJavaFieldID FieldID, T Value) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE

  virtual TJavaMethodID GetStaticMethodID(C Class_, const char* Name, const char* Signature) = 0;
  virtual Ref<IyJavaObject> CallStaticObjectMethodA(C Class_, TJavaMethodID MethodID, A Arguments) = 0;
#define Y_DECLARE(N, T) virtual T CallStatic##N##MethodA(C Class_, TJavaMethodID MethodID, A Arguments) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE
  virtual void CallStaticVoidMethodA(C Class_, TJavaMethodID MethodID, A Arguments) = 0;

  virtual TJavaFieldID GetStaticFieldID(C Class_, const char* Name, const char* Signature) = 0;
  virtual Ref<IyJavaObject> GetStaticObjectField(C Class_, TJavaFieldID FieldID) = 0;
#define Y_DECLARE(N, T) virtual T GetStatic##N##Field(C Class_, TJavaFieldID FieldID) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE
  virtual void SetStaticObjectField(C Class_, TJavaFieldID FieldID, O Value) = 0;
#define Y_DECLARE(N, T) virtual void SetStatic##N##Field(C Class_, TJavaFieldID FieldID, T Value) = 0;
  Y_JAVA_VALUE_TYPES(Y_DECLARE)
#undef Y_DECLARE

  virtual Ref<IyJavaString> NewString(const Char* Unicode, Integer Length) = 0;
  virtual Integer GetStringLength(S String_) = 0;
  virtual const Char* GetStringChars(S String_, bool* IsCopy) = 0;
  virtual void ReleaseStringChars(S String_, const Char* Chars) = 0;
  virtual Ref<IyJavaString> NewStringUTF(const char* UTF) = 0;
  virtual Integer GetStringUTFLength(S String_) = 0;
  virtual const char* GetStringUTFChars(S String_, bool* IsCopy) = 0;
  virtual void ReleaseStringUTFChars(S String_, const char* Chars) = 0;

  virtual Integer GetArrayLength(TJavaRef Array_) = 0;
  virtual TJavaRef NewObjectArray(Integer Length, C Class_, O Init) = 0;
  virtual Ref<IyJavaObject> GetObjectArrayElement(TJavaRef Array_, Integer Index) = 0;
  virtual void SetObjectArrayElement(TJavaRef Array_, Integer Index, O Value) = 0;
#define Y_DECLARE(N, T)                                                                            \
  virtual TJavaRef New##N##Array(Integer Length) = 0;                                              \
  virtual T* Get##N##ArrayElements(TJavaRef Array_, bool* IsCopy) = 0;                             \
  virtual void Release##N##ArrayElements(TJavaRef Array_, T* Elements, Integer Mode) = 0;          \
  virtual void Get##N##ArrayRegion(TJavaRef Array_, Integer Start, Integer Length, T* Buffer) = 0; \
  virtual void Set##N##ArrayRegion(TJavaRef Array_, Integer Start, Integer Length, const T* Buffer) = 0;
  Y_JAVA_ARRAY_TYPES(Y_DECLARE)
#undef Y_DECLARE

  virtual Integer RegisterNatives(C Class_, const TJavaNativeMethod* Methods, Integer NrOfMethods) = 0;
  virtual Integer UnregisterNatives(C Class_) = 0;
  virtual Integer MonitorEnter(O Object_) = 0;
  virtual Integer MonitorExit(O Object_) = 0;
  virtual Integer GetJavaVM(void** JavaVM) = 0;
  virtual void GetStringRegion(S String_, Integer Start, Integer Length, Char* Buffer) = 0;
  virtual void GetStringUTFRegion(S String_, Integer Start, Integer Length, char* Buffer) = 0;
  virtual void* GetPrimitiveArrayCritical(TJavaRef Array_, bool* IsCopy) = 0;
  virtual void ReleasePrimitiveArrayCritical(TJavaRef Array_, void* CArray, Integer Mode) = 0;
  virtual const Char* GetStringCritical(S String_, bool* IsCopy) = 0;
  virtual void ReleaseStringCritical(S String_, const Char* Chars) = 0;
  virtual TJavaRef NewWeakGlobalRef(O Object_) = 0;
  virtual void DeleteWeakGlobalRef(TJavaRef WeakRef) = 0;
  virtual bool ExceptionCheck() = 0;
  virtual Ref<IyJavaObject> NewDirectByteBuffer(void* Address, Int64 Capacity) = 0;
  virtual void* GetDirectBufferAddress(O Buffer) = 0;
  virtual Int64 GetDirectBufferCapacity(O Buffer) = 0;
  virtual TyJavaRefType GetObjectRefType(TJavaRef Object_) = 0;

  // Ends the process when a Java exception is pending; else nothing.
  virtual void RaisePendingException() = 0;
  // The text of a method's Java string result, line ends untouched; a null
  // result gives the empty text.
  virtual String CallMethodToNativeStringWithLF(O Object_, TJavaMethodID MethodID, A Arguments) = 0;
  // The same, as a value that is absent (the Null variant) for a null result.
  virtual std::optional<String> CallMethodToOleVariantWithLF(O Object_, TJavaMethodID MethodID, A Arguments) = 0;
  virtual String CallNonVirtualMethodToNativeStringWithLF(O Object_, C Class_, TJavaMethodID MethodID, A Arguments) = 0;
  virtual String CallStaticMethodToNativeStringWithLF(C Class_, TJavaMethodID MethodID, A Arguments) = 0;
  // An object result as the raw local reference it came as, which the
  // caller owns and deletes (nil for null): for callers that wrap results
  // of a known kind themselves, with no object made in between.
  virtual TJavaRef CallObjectMethodToRefA(O Object_, TJavaMethodID MethodID, A Arguments) = 0;
  virtual TJavaRef CallStaticObjectMethodToRefA(C Class_, TJavaMethodID MethodID, A Arguments) = 0;
  virtual Ref<IyJavaString> NativeStringToJavaString(StringView Text) = 0;
  virtual String JavaStringToNativeString(TJavaRef JavaString) = 0;
  virtual String JavaObjectToNativeString(O Object_) = 0;
};
Y_REGISTER_INTERFACE(IyJavaEnv);

// The wrapper over the calling thread's environment (attach first); one per
// thread, made again when the thread's environment changes.
Ref<IyJavaEnv> NewJavaEnv();
// For the host: the calling thread attached or detaches, the machine
// started or stopped; NewJavaEnv looks the environment up again.
void ForgetJavaEnvOfThisThread() noexcept;
void ForgetJavaEnvOfEveryThread() noexcept;

// The line-end conversions of the text operations, as pure functions.
String JavaTextFromNative(StringView Text);  // CR LF -> LF
String NativeTextFromJava(StringView Text);  // LF -> CR LF, every LF
