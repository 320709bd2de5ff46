// A list of processor errors seen as a DOM parse error (its first error),
// and a document without a tree that stands for one that could not be
// built. Both are immutable.
#pragma once

#include "XML/XMLDOMBase_y.h"
#include "XML/XMLErr_y.h"

class CyXMLDOMParseErrorWrapper final : public CyXMLDOMParseError {
 public:
  // XMLErrs may be nil: no error.
  explicit CyXMLDOMParseErrorWrapper(const Ref<IyXMLErrs>& XMLErrs) : _XMLErrs(XMLErrs) {}
  // 0 without a list; the first error's integer reason identifier; 1 when
  // there is no first error or its identifier is no integer.
  Integer Get_errorCode() override;
  Integer Get_filepos() override { return 0; }
  Integer Get_line() override;
  Integer Get_linepos() override;
  String Get_reason() override;
  String Get_srcText() override { return String(); }
  String Get_url() override;

 private:
  Ref<IyXMLErrs> _XMLErrs;
};

class CyXMLDOMDocument2Wrapper final : public CyXMLDOMDocument2 {
 public:
  explicit CyXMLDOMDocument2Wrapper(const Ref<IyXMLErrs>& XMLErrs)
      : _XMLDOMParseError(New<CyXMLDOMParseErrorWrapper>(XMLErrs)) {}
  Ref<IXMLDOMElement> Get_documentElement() override { return nullptr; }
  // A document without a tree cannot get one.
  void _Set_documentElement(const Ref<IXMLDOMElement>&) override { throw CyShouldNeverHappenException(); }
  Ref<IXMLDOMParseError> Get_parseError() override { return _XMLDOMParseError; }
  Ref<IyXMLDOM> Get_xmldom() override;

 private:
  Ref<IXMLDOMParseError> _XMLDOMParseError;
};
