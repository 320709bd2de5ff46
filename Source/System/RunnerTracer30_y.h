// The trace sink of background runners: where a runner reports that it
// starts, is cancelled, is ready, or shows a line. The shared sink keeps
// nothing (tracing is off); it exists so runners report at the points a
// tracing sink would need. Any thread.
#pragma once

#include "System/Format_y.h"
#include "System/Object_y.h"

struct IyRunnerTracer30 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8D3A61F2-04B9-4E7C-A5D1-3F92C6E07B48}");
  virtual void Start(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Cancel(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Ready(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void Display(StringView FormatStr, TyFormatArgs Args) = 0;
  virtual void HACK(StringView FormatStr, TyFormatArgs Args) = 0;
};
Y_REGISTER_INTERFACE(IyRunnerTracer30);

class CyRunnerTracer30 final : public CyObject, public virtual IyRunnerTracer30 {
 public:
  void Start(StringView, TyFormatArgs) override {}
  void Cancel(StringView, TyFormatArgs) override {}
  void Ready(StringView, TyFormatArgs) override {}
  void Display(StringView, TyFormatArgs) override {}
  void HACK(StringView, TyFormatArgs) override {}
};

// The shared sink, made on first use.
Ref<IyRunnerTracer30> GetRunnerTracer30();
