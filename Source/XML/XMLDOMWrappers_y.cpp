/*
 * Presents the first message of an error list as a DOM parse error. Line, position and URL go
 * through FirstLocation, while error code and reason read the list directly. These getters ask the
 * list again on each call and turn an exception into a default value, so a failing list does not
 * raise into the DOM caller.
 */
#include "XML/XMLDOMWrappers_y.h"

#include "System/String_y.h"
#include "XML/JSONXMLDOM_y.h"

namespace {
// The first error's location, or nil when there is none or reading fails.
Ref<IyXMLLocation> FirstLocation(const Ref<IyXMLErrs>& Errs) {
  if (!Errs) return nullptr;
  try {
    if (Errs->getCount() < 1) return nullptr;
    return Errs->getXMLErr(0)->getLocation();
  } catch (...) {
    return nullptr;
  }
}
}  // namespace

Integer CyXMLDOMParseErrorWrapper::Get_errorCode() {
  if (!_XMLErrs) return 0;
  try {
    if (_XMLErrs->getCount() < 1) return 1;
    // A textual identifier such as cvc-id.1 does not convert, so the catch below answers 1.
    return yString::ToInteger(_XMLErrs->getXMLErr(0)->getReasonID());
  } catch (...) {
    return 1;
  }
}

Integer CyXMLDOMParseErrorWrapper::Get_line() {
  // FirstLocation handles its own failures; this try is for getLine.
  try {
    Ref<IyXMLLocation> L = FirstLocation(_XMLErrs);
    return L ? L->getLine() : 0;
  } catch (...) {
    return 0;
  }
}

Integer CyXMLDOMParseErrorWrapper::Get_linepos() {
  try {
    Ref<IyXMLLocation> L = FirstLocation(_XMLErrs);
    return L ? L->getLinepos() : 0;
  } catch (...) {
    return 0;
  }
}

String CyXMLDOMParseErrorWrapper::Get_reason() {
  if (!_XMLErrs) return String();
  try {
    if (_XMLErrs->getCount() < 1) return String();
    return _XMLErrs->getXMLErr(0)->getReason();
  } catch (...) {
    return String();
  }
}

String CyXMLDOMParseErrorWrapper::Get_url() {
  try {
    Ref<IyXMLLocation> L = FirstLocation(_XMLErrs);
    return L ? L->getURL() : String();
  } catch (...) {
    return String();
  }
}

Ref<IyXMLDOM> CyXMLDOMDocument2Wrapper::Get_xmldom() { return GetXMLDOMForJSON(); }
