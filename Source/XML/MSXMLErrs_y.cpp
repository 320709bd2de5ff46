/*
 * Presents an engine error record as a list of error views, picking the view class by whether the
 * record carries a list of its own. Views are built on request and ordered by their location.
 */
#include "XML/MSXMLErrs_y.h"

// An existing but empty list gives 0; only a missing one counts as a single error.
Integer CyMSXMLErrs::getCount() {
  Ref<IyMSXMLErrors> All = _XMLError->getMSXMLErrors();
  return All ? All->getCount() : 1;
}

// Without a list Index is ignored. Each call makes a new view object.
Ref<IyXMLErr> CyMSXMLErrs::getXMLErr(Integer Index) {
  Ref<IyMSXMLErrors> All = _XMLError->getMSXMLErrors();
  if (All) return New<CyMSXMLErrByMSXMLError>(_ProcessorInfo, All->getMSXMLErrors(Index));
  return New<CyMSXMLErrByXMLError>(_ProcessorInfo, _XMLError);
}

namespace {
// Orders by location; anything that is no error, or whose location cannot
// be built, by identity.
Int64 CompareErrs(IyXMLErr* Self, CyObject* SelfObject, const Ref<IyObject>& O) {
  try {
    Ref<IyXMLErr> Other = Query<IyXMLErr>(O);
    if (Other) return Self->getLocation()->CompareToObject(Other->getLocation());
  } catch (const std::exception&) {
    // No location to compare: ordered by identity, below.
  }
  // The qualified call bypasses the override, which would lead straight back here and recurse
  // without end.
  return SelfObject->CyObject::CompareToObject(O);
}
}  // namespace

Ref<IyXMLLocation> CyMSXMLErrByMSXMLError::getLocation() {
  return New<CyXMLLocation>(_MSXMLError->getURL(), _MSXMLError->getLine(), _MSXMLError->getLinepos(), -1, -1,
                            _MSXMLError->getXMLAddressWithText(), _MSXMLError->getXPath());
}

TyXMLErrSeverity CyMSXMLErrByMSXMLError::getSeverity() {
  switch (_MSXMLError->getSeverity()) {
    case sevError:
      return errError;
    case sevInfo:
      return errInfo;
    case sevSuccess:
      return errOk;
    case sevWarning:
      return errWarning;
  }
  throw CyShouldNeverHappenException();
}

Int64 CyMSXMLErrByMSXMLError::CompareToObject(const Ref<IyObject>& O) { return CompareErrs(this, this, O); }

Ref<IyXMLLocation> CyMSXMLErrByXMLError::getLocation() {
  return New<CyXMLLocation>(_XMLError->getURL(), _XMLError->getLine(), _XMLError->getLinepos(), -1, -1,
                            _XMLError->getXMLAddressWithText(), _XMLError->getXPath());
}

// Uses lower-case digits, unlike Hex8: 255 gives "0x000000ff". An unknown code gives an empty ID.
String CyMSXMLErrByXMLError::getReasonID() {
  Integer Code = _XMLError->getReasonCode();
  return Code == -1 ? String() : FormatText(u"0x%.8x", {Code});
}

Int64 CyMSXMLErrByXMLError::CompareToObject(const Ref<IyObject>& O) { return CompareErrs(this, this, O); }
