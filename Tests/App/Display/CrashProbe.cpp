// A program that fails as the program would: crash reporting installed
// first, then the Java virtual machine started. A Java null dereference is
// still the machine's own (a NullPointerException, caught here through JNI,
// many times so that compiled code takes them too), and floating-point
// invalid operations still give NaN; then the program itself writes through
// a null pointer. Prints "java ok" and "nan ok" as the steps pass.
#include <jni.h>

#include <cmath>
#include <cstdio>

#include "App/Crash/CrashReport_y.h"
#include "Platform/Jvm/JavaVM_y.h"

int main() {
  InstallCrashReporting();
  StartJavaHost(TyJavaHostSettings());
  auto* Env = static_cast<JNIEnv*>(JavaVMInstance()->getCurrentJavaEnv());
  jclass StringClass = Env->FindClass("java/lang/String");
  jclass NullPointer = Env->FindClass("java/lang/NullPointerException");
  jmethodID FromChars = Env->GetMethodID(StringClass, "<init>", "([C)V");
  for (int I = 0; I < 20000; ++I) {
    jobject S = Env->NewObject(StringClass, FromChars, static_cast<jcharArray>(nullptr));
    jthrowable Thrown = Env->ExceptionOccurred();
    Env->ExceptionClear();
    if (S || !Thrown || !Env->IsInstanceOf(Thrown, NullPointer)) return 3;
    Env->DeleteLocalRef(Thrown);
  }
  std::printf("java ok\n");
  volatile double Zero = 0.0;
  if (!std::isnan(Zero / Zero)) return 4;
  std::printf("nan ok\n");
  std::fflush(stdout);
  volatile int* Null = nullptr;
  *Null = 1;
  return 0;
}
