// XML input data of a document, or the text that tells why there is none.
// The editor's sync control makes one on the main thread at the start of a
// synchronisation pass; the sync thread reads it. Exactly one of the two is
// set, and the object never changes after construction, so it needs no lock.
#pragma once

#include "XML/XMLInputData_y.h"

struct IyXMLInputDataOrError : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CF18E55C-A31B-414C-AA76-F1C5B391C232}");
  // Empty when input data is present.
  virtual String getError() = 0;
  // Nil when there is an error.
  virtual Ref<IyXMLInputData> getXMLInputData() = 0;
};
Y_REGISTER_INTERFACE(IyXMLInputDataOrError);

class CyXMLInputDataOrError final : public CyObject, public virtual IyXMLInputDataOrError {
 public:
  explicit CyXMLInputDataOrError(const Ref<IyXMLInputData>& XMLInputData) : _XMLInputData(XMLInputData) {}
  explicit CyXMLInputDataOrError(StringView Error) : _Error(Error) {}
  String getError() override { return _Error; }
  Ref<IyXMLInputData> getXMLInputData() override { return _XMLInputData; }

 private:
  const String _Error;
  const Ref<IyXMLInputData> _XMLInputData;
};
