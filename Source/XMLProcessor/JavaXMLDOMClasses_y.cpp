/*
 * Finds Java classes and method identifiers once and keeps them for later JNI calls. A method
 * function in the header reads its own cell and comes here only when that is empty; the filling
 * needs the class, so it goes through KeptClass first. Both kinds of cell are published with
 * release and read with acquire, so no lock is taken.
 */
#include "XMLProcessor/JavaXMLDOMClasses_y.h"

#include <atomic>

namespace {

std::atomic<Integer> MethodLookups{0};

// The class kept in a cell over a global reference; never released (the
// machine's end frees it).
const Ref<IyJavaClass>& KeptClass_(std::atomic<Ref<IyJavaClass>*>& Cell, StringView Name) {
  if (const Ref<IyJavaClass>* Kept = Cell.load(std::memory_order_acquire)) return *Kept;
  auto Env = NewJavaEnv();
  auto Local = Env->FindClass(Name);
  auto* Global = new Ref<IyJavaClass>(New<CyJavaClass>(Local->NewGlobalRef(), true));
  Ref<IyJavaClass>* Expected = nullptr;
  if (Cell.compare_exchange_strong(Expected, Global, std::memory_order_acq_rel)) return *Global;
  delete Global;  // another thread was first
  // The failed exchange has put the winner's pointer into Expected, so both threads return the
  // same object.
  return *Expected;
}

}  // namespace

Integer JavaXMLDOMMethodLookups() { return MethodLookups.load(std::memory_order_relaxed); }

TJavaMethodID FillJavaXMLDOMMethodCell(std::atomic<TJavaMethodID>& Cell, const Ref<IyJavaClass>& Class,
                                       const char* Name, const char* Signature, bool IsStatic) {
  auto Env = NewJavaEnv();
  const TJavaMethodID ID =
      IsStatic ? Env->GetStaticMethodID(Class, Name, Signature) : Env->GetMethodID(Class, Name, Signature);
  Cell.store(ID, std::memory_order_release);
  // Counts fills, not methods: two threads racing on one empty cell add 2.
  MethodLookups.fetch_add(1, std::memory_order_relaxed);
  return ID;
}

#define JAVA_XMLDOM_NO_METHOD(Function, JavaName, Signature, IsStatic)
#define JAVA_XMLDOM_DEFINE_HANDLE(Handle, ClassFunction, JavaClass, Methods) \
  const Ref<IyJavaClass>& Handle::KeptClass() {                              \
    static std::atomic<Ref<IyJavaClass>*> Cell{nullptr};                     \
    return KeptClass_(Cell, u"" JavaClass);                                  \
  }                                                                          \
  Ref<IyJavaClass> Handle::ClassFunction() { return JavaClassFromID(KeptClass()->NewLocalRef()); }
// Methods expand to nothing here because the header defines them inline.
JAVA_XMLDOM_CLASS_HANDLES(JAVA_XMLDOM_DEFINE_HANDLE, JAVA_XMLDOM_NO_METHOD)
