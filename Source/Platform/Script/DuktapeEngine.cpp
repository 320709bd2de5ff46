#include "Platform/Script/DuktapeEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "duktape.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"

namespace {

using TyClock = std::chrono::steady_clock;

// What the allocator and the time check of one heap read.
struct TyHeapState {
  Int64 MemoryLimit = 0;
  Int64 Allocated = 0;
  bool AllocationRefused = false;
  bool Running = false;
  bool TimedOut = false;
  TyClock::time_point Deadline;
};

// Each block carries its size in front of it.
constexpr size_t HeaderSize = alignof(std::max_align_t);

void* Allocate(void* UData, duk_size_t Size) {
  auto* State = static_cast<TyHeapState*>(UData);
  if (Int64(Size) > State->MemoryLimit - State->Allocated) {
    State->AllocationRefused = true;
    return nullptr;
  }
  auto* P = static_cast<char*>(std::malloc(Size + HeaderSize));
  if (!P) return nullptr;
  std::memcpy(P, &Size, sizeof Size);
  State->Allocated += Int64(Size);
  return P + HeaderSize;
}

void Free(void* UData, void* Ptr) {
  if (!Ptr) return;
  auto* State = static_cast<TyHeapState*>(UData);
  char* P = static_cast<char*>(Ptr) - HeaderSize;
  duk_size_t Size;
  std::memcpy(&Size, P, sizeof Size);
  State->Allocated -= Int64(Size);
  std::free(P);
}

void* Reallocate(void* UData, void* Ptr, duk_size_t Size) {
  if (!Ptr) return Allocate(UData, Size);
  if (Size == 0) {
    Free(UData, Ptr);
    return nullptr;
  }
  auto* State = static_cast<TyHeapState*>(UData);
  char* P = static_cast<char*>(Ptr) - HeaderSize;
  duk_size_t Old;
  std::memcpy(&Old, P, sizeof Old);
  if (Int64(Size) - Int64(Old) > State->MemoryLimit - State->Allocated) {
    State->AllocationRefused = true;
    return nullptr;
  }
  auto* Q = static_cast<char*>(std::realloc(P, Size + HeaderSize));
  if (!Q) return nullptr;
  std::memcpy(Q, &Size, sizeof Size);
  State->Allocated += Int64(Size) - Int64(Old);
  return Q + HeaderSize;
}

// Duktape ends a heap it cannot go on with here; the error unwinds to the
// context, which then refuses further work.
void Fatal(void*, const char* Message) { throw std::runtime_error(Message ? Message : "fatal script engine error"); }

// UTF-16 to CESU-8: every code unit on its own, surrogates included.
std::string ToCESU8(StringView S) {
  std::string R;
  R.reserve(S.size());
  for (Char C : S) {
    if (C < 0x80) {
      R += static_cast<char>(C);
    } else if (C < 0x800) {
      R += static_cast<char>(0xC0 | (C >> 6));
      R += static_cast<char>(0x80 | (C & 0x3F));
    } else {
      R += static_cast<char>(0xE0 | (C >> 12));
      R += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
      R += static_cast<char>(0x80 | (C & 0x3F));
    }
  }
  return R;
}

// Duktape's extended UTF-8 back to UTF-16; a four-byte sequence becomes a
// surrogate pair.
String FromCESU8(const char* P, size_t Count) {
  String R;
  R.reserve(Count);
  const auto* B = reinterpret_cast<const unsigned char*>(P);
  size_t I = 0;
  while (I < Count) {
    const unsigned char C = B[I];
    uint32_t Code;
    size_t N;
    if (C < 0x80) Code = C, N = 1;
    else if ((C & 0xE0) == 0xC0) Code = C & 0x1F, N = 2;
    else if ((C & 0xF0) == 0xE0) Code = C & 0x0F, N = 3;
    else if ((C & 0xF8) == 0xF0) Code = C & 0x07, N = 4;
    else Code = 0xFFFD, N = 1;
    if (I + N > Count) {
      R += Char(0xFFFD);
      break;
    }
    for (size_t K = 1; K < N; ++K) Code = (Code << 6) | (B[I + K] & 0x3F);
    I += N;
    if (Code >= 0x10000 && Code <= 0x10FFFF) {
      Code -= 0x10000;
      R += static_cast<Char>(0xD800 + (Code >> 10));
      R += static_cast<Char>(0xDC00 + (Code & 0x3FF));
    } else {
      R += static_cast<Char>(Code > 0xFFFF ? 0xFFFD : Code);
    }
  }
  return R;
}

String StackText(duk_context* Ctx, duk_idx_t Index) {
  duk_size_t Length = 0;
  const char* P = duk_safe_to_lstring(Ctx, Index, &Length);
  return FromCESU8(P, Length);
}

const char* const DispatchKey = DUK_HIDDEN_SYMBOL("dispatch");
const char* const DispIDKey = DUK_HIDDEN_SYMBOL("dispid");

CyDispatch* DispatchOf(duk_context* Ctx, duk_idx_t Index) {
  duk_get_prop_string(Ctx, Index, DispatchKey);
  auto* D = static_cast<CyDispatch*>(duk_get_pointer(Ctx, -1));
  duk_pop(Ctx);
  return D;
}

void PushValue(duk_context* Ctx, const TyDispatchValue& V) {
  if (const bool* B = std::get_if<bool>(&V)) duk_push_boolean(Ctx, *B);
  else if (const double* D = std::get_if<double>(&V)) duk_push_number(Ctx, *D);
  else if (const String* S = std::get_if<String>(&V)) {
    const std::string U = ToCESU8(*S);
    duk_push_lstring(Ctx, U.data(), U.size());
  } else duk_push_undefined(Ctx);
}

TyDispatchValue ValueAt(duk_context* Ctx, duk_idx_t Index) {
  switch (duk_get_type(Ctx, Index)) {
    case DUK_TYPE_UNDEFINED:
    case DUK_TYPE_NULL:
    case DUK_TYPE_NONE:
      return TyDispatchValue();
    case DUK_TYPE_BOOLEAN:
      return TyDispatchValue(bool(duk_get_boolean(Ctx, Index)));
    case DUK_TYPE_NUMBER:
      return TyDispatchValue(double(duk_get_number(Ctx, Index)));
    default:
      return TyDispatchValue(StackText(Ctx, Index));
  }
}

// Duktape throws by a long jump, which skips C++ destructors: a member's
// work ends, with every C++ object it made, before its failure is thrown
// from this plain buffer by the C function that Duktape called.
struct TyMemberFailure {
  char Text[1024];
};

bool Failed(TyMemberFailure& Failure, StringView Description) {
  const std::string M = ToCESU8(Description.empty() ? StringView(u"The call failed.") : Description);
  size_t N = std::min(M.size(), sizeof Failure.Text - 1);
  // A cut text ends before a sequence it would split.
  if (N < M.size())
    while (N > 0 && (static_cast<unsigned char>(M[N]) & 0xC0) == 0x80) --N;
  std::memcpy(Failure.Text, M.data(), N);
  Failure.Text[N] = 0;
  return false;
}

// Calls the member whose object and identifier the called function holds
// and pushes its result.
bool CallMemberInto(duk_context* Ctx, TyMemberFailure& Failure) {
  const duk_idx_t ArgCount = duk_get_top(Ctx);
  duk_push_current_function(Ctx);
  CyDispatch* D = DispatchOf(Ctx, -1);
  duk_get_prop_string(Ctx, -1, DispIDKey);
  const Integer DispID = duk_get_int(Ctx, -1);
  duk_pop_2(Ctx);
  TyDispatchArgs Args;
  for (duk_idx_t I = 0; I < ArgCount; ++I) Args.push_back(ValueAt(Ctx, I));
  TyDispatchValue Result;
  TyDispatchExcepInfo Info;
  if (!D || D->Invoke(DispID, Args, &Result, &Info) != S_OK) return Failed(Failure, Info.Description);
  PushValue(Ctx, Result);
  return true;
}

duk_ret_t CallMember(duk_context* Ctx) {
  TyMemberFailure Failure;
  if (CallMemberInto(Ctx, Failure)) return 1;
  return duk_error(Ctx, DUK_ERR_ERROR, "%s", Failure.Text);
}

Integer LookUp(CyDispatch* D, duk_context* Ctx, duk_idx_t KeyIndex) {
  if (!D || !duk_is_string(Ctx, KeyIndex)) return DISPID_UNKNOWN;
  std::vector<Integer> IDs;
  D->GetIDsOfNames({StackText(Ctx, KeyIndex)}, IDs);
  return IDs.front();
}

// Reads the property DispID of D and pushes its value.
bool GetPropertyInto(duk_context* Ctx, CyDispatch* D, Integer DispID, TyMemberFailure& Failure) {
  TyDispatchValue Result;
  TyDispatchExcepInfo Info;
  if (D->Invoke(DispID, {}, &Result, &Info) != S_OK) return Failed(Failure, Info.Description);
  PushValue(Ctx, Result);
  return true;
}

// The proxy's get trap (target, key, receiver): a property's value, a
// function for a method, undefined for an unknown name.
duk_ret_t ProxyGet(duk_context* Ctx) {
  duk_push_this(Ctx);
  CyDispatch* D = DispatchOf(Ctx, -1);
  duk_pop(Ctx);
  const Integer DispID = LookUp(D, Ctx, 1);
  if (DispID == DISPID_UNKNOWN) return 0;
  if (D->IsProperty(DispID)) {
    TyMemberFailure Failure;
    if (GetPropertyInto(Ctx, D, DispID, Failure)) return 1;
    return duk_error(Ctx, DUK_ERR_ERROR, "%s", Failure.Text);
  }
  duk_push_c_function(Ctx, CallMember, DUK_VARARGS);
  duk_push_pointer(Ctx, D);
  duk_put_prop_string(Ctx, -2, DispatchKey);
  duk_push_int(Ctx, DispID);
  duk_put_prop_string(Ctx, -2, DispIDKey);
  return 1;
}

// Writes the value at Index to the property DispID of D.
bool SetProperty(duk_context* Ctx, CyDispatch* D, Integer DispID, duk_idx_t Index, TyMemberFailure& Failure) {
  TyDispatchExcepInfo Info;
  if (D->Invoke(DispID, {ValueAt(Ctx, Index)}, nullptr, &Info) != S_OK) return Failed(Failure, Info.Description);
  return true;
}

// The set trap (target, key, value, receiver): writes a property.
duk_ret_t ProxySet(duk_context* Ctx) {
  duk_push_this(Ctx);
  CyDispatch* D = DispatchOf(Ctx, -1);
  duk_pop(Ctx);
  const Integer DispID = LookUp(D, Ctx, 1);
  if (DispID == DISPID_UNKNOWN || !D->IsProperty(DispID)) {
    duk_push_false(Ctx);
    return 1;
  }
  TyMemberFailure Failure;
  if (!SetProperty(Ctx, D, DispID, 2, Failure)) return duk_error(Ctx, DUK_ERR_ERROR, "%s", Failure.Text);
  duk_push_true(Ctx);
  return 1;
}

struct TyEvalArgs {
  const std::string* Source;
};

// Compiles and runs the source in the global scope and leaves the text of
// the completion value ("" for undefined and null). The value becomes text
// here, inside the bounded call: its toString is script code too.
duk_ret_t EvalSafely(duk_context* Ctx, void* UData) {
  const auto* Args = static_cast<TyEvalArgs*>(UData);
  duk_push_string(Ctx, "script");
  duk_compile_lstring_filename(Ctx, DUK_COMPILE_EVAL, Args->Source->data(), Args->Source->size());
  duk_call(Ctx, 0);
  if (duk_is_null_or_undefined(Ctx, -1)) {
    duk_pop(Ctx);
    duk_push_string(Ctx, "");
  } else {
    duk_to_string(Ctx, -1);
  }
  return 1;
}

class CyDuktapeContext : public CyObject, public virtual IyScriptContext {
 public:
  explicit CyDuktapeContext(const TyScriptLimits& Limits) : _Limits(Limits) {
    _State.MemoryLimit = Limits.MemoryBytes;
    _Heap = duk_create_heap(Allocate, Reallocate, Free, &_State, Fatal);
    if (!_Heap) throw QuillException(u"The JavaScript engine cannot be started.");
  }
  ~CyDuktapeContext() override {
    // A heap that ended in a fatal error is left as it is.
    if (_Heap && !_Broken) duk_destroy_heap(_Heap);
  }

  void AddNamedItem(StringView Name, const Ref<CyDispatch>& Object) override {
    Guarded([&] {
      _Items.push_back(Object);
      duk_push_global_object(_Heap);
      duk_push_object(_Heap);  // the proxy's target
      duk_push_object(_Heap);  // its handler
      duk_push_pointer(_Heap, Object.get());
      duk_put_prop_string(_Heap, -2, DispatchKey);
      duk_push_c_function(_Heap, ProxyGet, 3);
      duk_put_prop_string(_Heap, -2, "get");
      duk_push_c_function(_Heap, ProxySet, 4);
      duk_put_prop_string(_Heap, -2, "set");
      duk_push_proxy(_Heap, 0);
      const std::string Key = ToCESU8(Name);
      duk_put_prop_lstring(_Heap, -2, Key.data(), Key.size());
      duk_pop(_Heap);
    });
  }

  void SetGlobalString(StringView Name, StringView Value) override {
    Guarded([&] {
      const std::string K = ToCESU8(Name), V = ToCESU8(Value);
      duk_push_global_object(_Heap);
      duk_push_lstring(_Heap, V.data(), V.size());
      duk_put_prop_lstring(_Heap, -2, K.data(), K.size());
      duk_pop(_Heap);
    });
  }

  bool Run(StringView Text, String& Result, String& Error) override {
    bool Ok = false;
    Guarded([&] {
      const std::string Source = ToCESU8(Text);
      TyEvalArgs Args{&Source};
      _State.TimedOut = false;
      _State.AllocationRefused = false;
      _State.Deadline = TyClock::now() + std::chrono::milliseconds(_Limits.TimeMilliseconds);
      _State.Running = true;
      const duk_int_t RC = duk_safe_call(_Heap, EvalSafely, &Args, 0, 1);
      // A thrown value's toString runs under the same deadline; one that
      // fails or runs out of time gives Duktape's fixed text.
      const String Text = StackText(_Heap, -1);
      _State.Running = false;
      if (RC == DUK_EXEC_SUCCESS && !_State.TimedOut) {
        Ok = true;
        Result = Text;
      } else if (_State.TimedOut) {
        Error = FormatText(u"The script ran longer than %d ms.", {Integer(_Limits.TimeMilliseconds)});
      } else if (_State.AllocationRefused) {
        Error = FormatText(u"The script needed more than %d MB of memory.", {Integer(_Limits.MemoryBytes >> 20)});
      } else {
        Error = Text;
      }
      duk_pop(_Heap);
      // What the script left behind goes now, not at the next allocation.
      if (!Ok) duk_gc(_Heap, 0);
    });
    return Ok;
  }

  TyHeapState& State() { return _State; }

 private:
  template <class F>
  void Guarded(F Work) {
    if (_Broken) throw QuillException(u"The JavaScript engine stopped after a fatal error.");
    try {
      Work();
    } catch (const std::runtime_error& E) {
      _Broken = true;
      throw QuillException(
          FormatText(u"The JavaScript engine stopped: %s", {String(E.what(), E.what() + std::strlen(E.what()))}));
    }
  }

  TyScriptLimits _Limits;
  TyHeapState _State;
  duk_context* _Heap = nullptr;
  std::vector<Ref<CyDispatch>> _Items;
  bool _Broken = false;
};

class CyDuktapeEngine : public CyObject, public virtual IyScriptEngine {
 public:
  Ref<IyScriptContext> CreateContext(const TyScriptLimits& Limits) override { return New<CyDuktapeContext>(Limits); }
};

Ref<CyDuktapeEngine> Engine;

}  // namespace

// Duktape asks this between instructions (DUK_USE_EXEC_TIMEOUT_CHECK).
extern "C" int TavrixScriptTimedOut(void* UData) {
  auto* State = static_cast<TyHeapState*>(UData);
  if (!State || !State->Running) return 0;
  if (State->TimedOut) return 1;
  if (TyClock::now() < State->Deadline) return 0;
  State->TimedOut = true;
  return 1;
}

void RegisterDuktapeScriptEngine() {
  Engine = New<CyDuktapeEngine>();
  SetScriptEngine(Engine.get());
}

void UnregisterDuktapeScriptEngine() {
  SetScriptEngine(nullptr);
  Engine = nullptr;
}
