// The script host of the template writer: runs the text of one "{script}"
// block as JavaScript and answers what the block produces, that is what
// the script wrote through "output.write", "output.clear" and the global
// function "write", followed by the script's value as text (nothing for
// undefined and null). A failing block answers "ERROR: " and the engine's
// description; the host stays usable for the next block.
//
// The template variables are global string variables named as in the
// association ("$column_1", "$index", ...). They are set through the
// engine's interface, never written into script text, so no cell text can
// run as script. Functions and globals that one block defines stay visible
// to the next blocks of the same host.
//
// Every evaluation is bounded: it may run TyScriptLimits::TimeMilliseconds
// and the host's heap and output (what it wrote and its value, two bytes a
// character) may take TyScriptLimits::MemoryBytes each; past either the
// block answers "ERROR: " with a message saying which limit it reached.
//
// The engine itself is a platform stand-in (Platform/Script) behind
// IyScriptEngine; CyJavaScript raises QuillException "No JavaScript engine
// is available." when none is registered.
#pragma once

#include "Collections/Fast/FastAssoc_y.h"
#include "System/PlatformSlot_y.h"
#include "Tables/Dispatch_y.h"

struct TyScriptLimits {
  Int64 TimeMilliseconds = 10000;
  Int64 MemoryBytes = Int64(256) << 20;
};

// The process-wide limits (tests shorten them).
TyScriptLimits GetScriptLimits();
void SetScriptLimits(const TyScriptLimits& Limits);

// One script context of the engine: a global scope shared by every Run.
struct IyScriptContext : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C2B6E4A1-7D3F-4E9B-8A05-6F1D2C3B4E5A}");
  // Makes Object a global of that name; scripts call its members by name.
  virtual void AddNamedItem(StringView Name, const Ref<CyDispatch>& Object) = 0;
  virtual void SetGlobalString(StringView Name, StringView Value) = 0;
  // Runs Text in the global scope. True with Result the text of the
  // completion value ("" for undefined and null); false with Error the
  // engine's description of the failure.
  virtual bool Run(StringView Text, String& Result, String& Error) = 0;
};
Y_REGISTER_INTERFACE(IyScriptContext);

struct IyScriptEngine : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E1F3A5C-2B4D-4C6E-9F70-1A2B3C4D5E6F}");
  virtual Ref<IyScriptContext> CreateContext(const TyScriptLimits& Limits) = 0;
};
Y_REGISTER_INTERFACE(IyScriptEngine);

// Where Platform/Script registers its engine at start-up.
IyScriptEngine* SetScriptEngine(IyScriptEngine* Engine) noexcept;
IyScriptEngine* GetScriptEngine() noexcept;

// The object scripts see as "output": write appends the text of its
// argument to the buffer, clear empties it. A buffer that would grow past
// the memory limit makes write raise.
class CyJavaScriptOutput : public CyDispatch {
 public:
  explicit CyJavaScriptOutput(Int64 MaxBytes);
  const String& getText() const { return _Text; }
  void Clear() { _Text.clear(); }

 private:
  String _Text;
  Int64 _MaxBytes;
};

struct IyJavaScript : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3D7A9B2C-5E1F-4A8D-B6C0-9E2F4A1B7C3D}");
  // The text that the script Expression produces, with Variables (may be
  // nil) set as global strings first.
  virtual String Eval(StringView Expression, const Ref<IyFastStringAssoc>& Variables) = 0;
};
Y_REGISTER_INTERFACE(IyJavaScript);

class CyJavaScript : public CyObject, public virtual IyJavaScript {
 public:
  CyJavaScript();
  String Eval(StringView Expression, const Ref<IyFastStringAssoc>& Variables) override;

 private:
  Ref<IyScriptContext> _Context;
  Ref<CyJavaScriptOutput> _Output;
  Int64 _MaxOutputBytes = 0;
};
