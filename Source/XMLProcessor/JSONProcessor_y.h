// The system's own processor for JSON documents: checks that a document is
// well-formed JSON and reports the first error as one message of the error
// model. There is no JSON schema validation: validating a JSON document
// means checking its syntax.
//
// An undecodable byte of a UTF-8 document is reported at the place of its
// first malformed sequence. JSONProcessorInstance() is the process-wide
// instance, made on first use (thread-safe).
//
// The input's byte-order mark is skipped; the text is decoded into a JSON
// memory (JSONMemory_y, piece by piece for UTF-8) that the scanner and
// parser read.
#pragma once

#include "XML/XMLErr_y.h"
#include "XML/XMLInputData_y.h"

struct IyJSONProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{63D8F0A1-C47B-4E29-8B5D-2A9E1F7C3B40}");
  // True when well-formed; XMLErrs is then not touched. False: XMLErrs is
  // a new list of exactly one message: a syntax error is an errError at
  // its line and column ("UnspecifiedError"); an undecodable byte is an
  // errFatal ("InvalidCharInStream"), located at the first undecodable
  // UTF-8 sequence when the document is UTF-8, else without position; any
  // other failure an errFatal without position ("Exception").
  virtual bool ValidateJSONDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) = 0;
  // True for the extensions ".json", ".json5", ".sublime_session" and
  // ".sublime-theme", case ignored. A ".json5" file is still checked as
  // strict JSON.
  virtual bool CanValidateJSONDocument(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
};
Y_REGISTER_INTERFACE(IyJSONProcessor);

class CyJSONProcessor : public CyObject, public virtual IyJSONProcessor {
 public:
  CyJSONProcessor();
  bool ValidateJSONDocument(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) override;
  bool CanValidateJSONDocument(const Ref<IyFiletype>& Filetype) override;
  Ref<IyProcessorInfo> getProcessorInfo() override { return _ProcessorInfo; }

  // The reason documentation of every message: the published description
  // of JSON.
  static constexpr StringView ReasonDoc = u"https://www.rfc-editor.org/rfc/rfc8259";

 private:
  Ref<IyProcessorInfo> _ProcessorInfo;
};

// The process-wide processor, made on the first call from any thread and
// released at the end of the process.
Ref<IyJSONProcessor> JSONProcessorInstance();

// Where the first sequence of Bytes that is not well-formed UTF-8 (RFC
// 3629) begins, as the line and column its character would have in the
// decoded text (columns in UTF-16 code units, line breaks as the JSON
// scanner counts them); false when every sequence is well-formed.
bool FindInvalidUTF8(std::string_view Bytes, Integer& Line, Integer& Linepos);
