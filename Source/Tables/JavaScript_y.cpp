/*
 * Runs script blocks through a registered engine and returns what they produce as text.
 * Constructing a host takes the engine and the limits current at that moment, creates one context
 * and publishes an output buffer to it. Each Eval then sets the variables, empties the buffer,
 * runs the text and joins the buffer with the script's value. The engine slot and the limits are
 * process-wide, so the engine has to be set before a host is constructed.
 */
#include "Tables/JavaScript_y.h"

#include <mutex>

#include "System/Exceptions_y.h"
#include "System/Format_y.h"

namespace {

TyPlatformSlot<IyScriptEngine> ScriptEngineSlot;
std::mutex LimitsLock;
TyScriptLimits Limits;

}  // namespace

TyScriptLimits GetScriptLimits() {
  std::lock_guard<std::mutex> Guard(LimitsLock);
  return Limits;
}

void SetScriptLimits(const TyScriptLimits& NewLimits) {
  std::lock_guard<std::mutex> Guard(LimitsLock);
  Limits = NewLimits;
}

IyScriptEngine* SetScriptEngine(IyScriptEngine* Engine) noexcept { return ScriptEngineSlot.Set(Engine); }
IyScriptEngine* GetScriptEngine() noexcept { return ScriptEngineSlot.Get(); }

CyJavaScriptOutput::CyJavaScriptOutput(Int64 MaxBytes) : _MaxBytes(MaxBytes) {
  DeclareMember(u"clear", [this](const TyDispatchArgs&) {
    _Text.clear();
    return TyDispatchValue();
  });
  DeclareMember(u"write", [this](const TyDispatchArgs& Args) {
    const String Text = Args.empty() ? String() : DispatchValueToText(Args.front());
    // The size is tested before the append, so a refused write leaves the buffer as it was. With a
    // limit of 8 bytes and three characters held, one more fits (2 * 4 = 8) and two more raise (2
    // * 5 = 10).
    if (2 * (Int64(_Text.size()) + Int64(Text.size())) > _MaxBytes)
      throw QuillException(FormatText(u"The script wrote more than %d MB.", {Integer(_MaxBytes >> 20)}));
    _Text += Text;
    return TyDispatchValue();
  });
}

CyJavaScript::CyJavaScript() {
  IyScriptEngine* Engine = GetScriptEngine();
  if (!Engine) throw QuillException(u"No JavaScript engine is available.");
  const TyScriptLimits L = GetScriptLimits();
  _Context = Engine->CreateContext(L);
  _Output = New<CyJavaScriptOutput>(L.MemoryBytes);
  _MaxOutputBytes = L.MemoryBytes;
  _Context->AddNamedItem(u"output", _Output);
  String Result, Error;
  // The global function forwards to the output object, so both ways of writing share one buffer
  // and one limit.
  if (!_Context->Run(u"function write(text){output.write(text)}", Result, Error))
    throw QuillException(u"ERROR: " + Error);
}

String CyJavaScript::Eval(StringView Expression, const Ref<IyFastStringAssoc>& Variables) {
  if (Variables) {
    const Integer Count = Variables->getCount();
    for (Integer I = 0; I < Count; ++I) _Context->SetGlobalString(Variables->getIDs(I), Variables->getValuesByIndex(I));
  }
  // The buffer outlives the call, so what an earlier block wrote, even one that failed, must go
  // before this run.
  _Output->Clear();
  String Result, Error;
  if (!_Context->Run(Expression, Result, Error)) return u"ERROR: " + Error;
  // The value is output too: a short script can make a long one.
  if (2 * (Int64(_Output->getText().size()) + Int64(Result.size())) > _MaxOutputBytes) {
    _Output->Clear();
    return FormatText(u"ERROR: The script wrote more than %d MB.", {Integer(_MaxOutputBytes >> 20)});
  }
  return _Output->getText() + Result;
}
