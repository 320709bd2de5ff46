// The validator: the one front end through which a document is checked or
// validated (the background validation of the edited document, the check
// and validate tools).
//
// Validate runs the document against every grammar it names, each grammar
// on its own, in a fixed order: the main pass with the XML processor the
// user chose for the document's kind (its DTD, its schema by root element,
// or a well-formedness check), then each Relax NG compact schema and each
// Relax NG schema named by xml-model (Jing), all Schematron schemas in one
// pass, then each XML Schema named by xml-model (the user's processor).
// Every failing pass adds one list to the caller's cluster, described as
// "<document> x <grammar>" with file names ("<document> x schematrons" for
// the Schematron pass); the answer is true when no pass added a list. The
// well-formedness check of a document without DTD or schema is not run
// when xml-model names grammars (each grammar's pass parses the document
// anyway). Without the Java host no Schematron processor runs: that pass
// fails as "Cannot validate." rather than passing the document unchecked.
//
// It holds no state and may run on any thread. Exceptions of processors,
// of the redirector and of the run registry's cancellation pass through
// unchanged: the caller decides what a failed run shows.
#pragma once

#include "XML/Filetype_y.h"
#include "XML/XMLErrCluster_y.h"
#include "XML/XMLInputData_y.h"

struct IyXMLValidator : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{F9936468-2F58-4984-A7C8-A830B971C4FE}");
  // Well-formedness with the user's processor for the input's kind; a
  // failure adds the processor's list.
  virtual bool Check(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLErrCluster>& XMLErrCluster) = 0;
  virtual bool CanCheck(const Ref<IyFiletype>& Filetype) = 0;
  virtual bool Validate(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLErrCluster>& XMLErrCluster) = 0;
  // True unless the user's processor cannot validate the kind and the
  // document names no Relax NG, Schematron or XML Schema grammar (Relax NG
  // compact schemas named by xml-model are not counted).
  virtual bool CanValidate(const Ref<IyFiletype>& Filetype) = 0;
  // A file against one schema, whose kind is read from its root alone. A
  // schema that is no grammar gives one error "Validating against "%s" is
  // not supported." and false.
  virtual bool ValidateAgainstSchema(const Ref<IyURL>& XMLFileURL, const Ref<IyURL>& SchemaURL,
                                     Ref<IyXMLErrs>& XMLErrs) = 0;
};
Y_REGISTER_INTERFACE(IyXMLValidator);

class CyXMLValidator final : public CyObject, public virtual IyXMLValidator {
 public:
  bool Check(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLErrCluster>& XMLErrCluster) override;
  bool CanCheck(const Ref<IyFiletype>& Filetype) override;
  bool Validate(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLErrCluster>& XMLErrCluster) override;
  bool CanValidate(const Ref<IyFiletype>& Filetype) override;
  bool ValidateAgainstSchema(const Ref<IyURL>& XMLFileURL, const Ref<IyURL>& SchemaURL,
                             Ref<IyXMLErrs>& XMLErrs) override;
};
