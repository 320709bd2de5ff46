// The process-wide tracer to which resolvers, schema experts, document-kind
// detection and remote connections hand their trace lines. It records
// nothing: its callers stay in place and cost only the calls.
//
// Tracer() is the process-wide CyTracer18, which accepts trace lines and
// records nothing.
#pragma once

#include "System/Format_y.h"
#include "System/Object_y.h"

struct IyTracer18 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{878D0DED-C66B-48B9-9A8D-066C69CA7A69}");
  virtual void Write(StringView Format, TyFormatArgs Args) = 0;
  virtual void Write(StringView Text) = 0;
};
Y_REGISTER_INTERFACE(IyTracer18);

class CyTracer18 final : public CyObject, public virtual IyTracer18 {
 public:
  // Both accept their arguments and do nothing (the format is not even
  // read, so a trace line can never fail).
  void Write(StringView, TyFormatArgs) override {}
  void Write(StringView) override {}

 protected:
  ~CyTracer18() override = default;
};

// The process-wide tracer, made on the first call (from any thread) and
// kept to the end of the process.
Ref<IyTracer18> Tracer();
