/*
 * Turns the text in which a Java processor reports its errors into error objects. The list splits
 * the text into records and builds an error object from a record on request. That object cuts its
 * record into labelled fields and checks their shape once, in its constructor; the getters then
 * decode single fields on demand and keep the results. A record that fails the check still yields
 * an error, with an unknown location, severity errError and the raw record in its reason.
 */
#include "XMLProcessor/JavaXMLErr_y.h"

#include "System/Exceptions_y.h"
#include "System/String_y.h"

namespace {

// XML does not allow U+FFFF as a character, so document text quoted in a field cannot be mistaken
// for a separator.
constexpr Char FieldSeparator = u'\uFFFF';
constexpr const Char* RecordEnd = u"\uFFFF\uFFFF";
// The label lengths of fields 0 to 7, and of every parameter field.
constexpr size_t LabelLengths[8] = {4, 5, 8, 7, 7, 10, 9, 9};
constexpr size_t ParameterLabelLength = 16;
constexpr size_t SeverityLetter = 9;

}  // namespace

// Leaves Severity untouched for an unknown letter; the constructor of CyJavaXMLErr uses the false
// result to mark the record malformed.
bool JavaSeverityOfLetter(Char Letter, TyXMLErrSeverity& Severity) {
  switch (Letter) {
    case u'E':
      Severity = errError;
      return true;
    case u'F':
      Severity = errFatal;
      return true;
    case u'M':
      Severity = errInfo;
      return true;
    case u'O':
      Severity = errOk;
      return true;
    case u'T':
      Severity = errTermination;
      return true;
    case u'W':
      Severity = errWarning;
      return true;
    default:
      return false;
  }
}

CyJavaXMLErrs::CyJavaXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView Errors, bool ReasonRaw)
    : _Errors(New<CyFastStringList>()), _ProcessorInfo(ProcessorInfo), _ReasonRaw(ReasonRaw) {
  // Split keeps the records that a separator ends and drops the rest.
  for (const String& Record : yString::Split(Errors, RecordEnd)) _Errors->InsertAtEnd(Record);
}

// Each call parses the record anew into a separate object. Split removed the record end, so it is
// put back: the constructor and getReason count on it.
Ref<IyXMLErr> CyJavaXMLErrs::getXMLErr(Integer Index) {
  return New<CyJavaXMLErr>(_ProcessorInfo, _Errors->getValues(Index) + RecordEnd, _ReasonRaw);
}

CyJavaXMLErr::CyJavaXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, StringView Error, bool ReasonRaw)
    : _ProcessorInfo(ProcessorInfo), _Error(Error), _ReasonRaw(ReasonRaw) {
  size_t Start = 0;
  for (size_t I = 0; I < _Error.size(); ++I) {
    if (_Error[I] != FieldSeparator) continue;
    // Pieces are kept as start and length within _Error, so _Error must not change after this
    // loop.
    _ErrorParts.emplace_back(Start, I - Start);
    Start = I + 1;
  }
  _ErrorParts.emplace_back(Start, _Error.size() - Start);
  // The terminating pair leaves two empty pieces at the end.
  for (int K = 0; K < 2 && !_ErrorParts.empty() && _ErrorParts.back().second == 0; ++K) _ErrorParts.pop_back();

  TyXMLErrSeverity Ignored;
  _Malformed = _ErrorParts.size() < 8;
  for (size_t I = 0; !_Malformed && I < _ErrorParts.size(); ++I)
    _Malformed = _ErrorParts[I].second < (I < 8 ? LabelLengths[I] : ParameterLabelLength);
  // The size test comes first, so piece 7 is read only when at least eight pieces exist.
  _Malformed = _Malformed || _ErrorParts[7].second <= SeverityLetter ||
               !JavaSeverityOfLetter(_Error[_ErrorParts[7].first + SeverityLetter], Ignored);
}

// Call only when _Malformed is false; otherwise the subtraction could wrap around. A piece at 20
// of length 7 with a label of 5 gives the two characters from 25. The view points into _Error and
// lives no longer than this object.
StringView CyJavaXMLErr::Field(size_t Index, size_t LabelLength) const {
  const auto& [Start, Length] = _ErrorParts[Index];
  return StringView(_Error).substr(Start + LabelLength, Length - LabelLength);
}

Ref<IyXMLLocation> CyJavaXMLErr::getLocation() {
  if (_Location) return _Location;
  if (_Malformed) {
    _Location = New<CyXMLLocation>(u"", -1, -1, -1, -1, -1);
    return _Location;
  }
  const Integer Line = yString::ToInteger(Field(1, LabelLengths[1]));
  const Integer Linepos = yString::ToInteger(Field(2, LabelLengths[2]));
  const Integer Offset = yString::ToInteger(Field(3, LabelLengths[3]));
  _Location = New<CyXMLLocation>(Field(0, LabelLengths[0]), Line, Linepos, -1, -1, Offset);
  return _Location;
}

String CyJavaXMLErr::getReason() {
  if (!_Reason.empty()) return _Reason;
  if (_Malformed) {
    // Drops the two separators of the record end, then makes the inner ones visible as bars.
    String Shown = _Error.substr(0, _Error.size() >= 2 ? _Error.size() - 2 : 0);
    for (Char& C : Shown)
      if (C == FieldSeparator) C = u'|';
    _Reason = FormatText(MalformedReason, {Shown});
    return _Reason;
  }
  _Reason = yString::Trim(Field(4, LabelLengths[4]));
  if (!_ReasonRaw) _Reason = AppendPeriodIfMissing(_Reason);
  return _Reason;
}

String CyJavaXMLErr::getReasonDoc() {
  if (_ReasonDoc.empty() && !_Malformed) _ReasonDoc = String(Field(5, LabelLengths[5]));
  return _ReasonDoc;
}

String CyJavaXMLErr::getReasonID() {
  if (_ReasonID.empty() && !_Malformed) _ReasonID = String(Field(6, LabelLengths[6]));
  return _ReasonID;
}

Ref<IyFastStringList> CyJavaXMLErr::getReasonParameters() {
  if (_ReasonParameters) return _ReasonParameters;
  // Stays empty for a malformed record; callers share this one kept list.
  _ReasonParameters = New<CyFastStringList>();
  if (!_Malformed)
    for (size_t I = 8; I < _ErrorParts.size(); ++I)
      _ReasonParameters->InsertAtEnd(String(Field(I, ParameterLabelLength)));
  return _ReasonParameters;
}

TyXMLErrSeverity CyJavaXMLErr::getSeverity() {
  // errOk doubles as "not read yet", so a record with letter O is decoded again on each call, with
  // the same result.
  if (_Severity != errOk) return _Severity;
  if (_Malformed) {
    _Severity = errError;
    return _Severity;
  }
  JavaSeverityOfLetter(_Error[_ErrorParts[7].first + SeverityLetter], _Severity);
  return _Severity;
}

// Orders errors by location; an object that is no IyXMLErr gets the inherited comparison.
Int64 CyJavaXMLErr::CompareToObject(const Ref<IyObject>& O) {
  try {
    Ref<IyXMLErr> Other = Query<IyXMLErr>(O);
    if (Other) return getLocation()->CompareToObject(Other->getLocation());
  } catch (const Exception&) {
    // A location that cannot be built: fall back to the plain comparison.
  }
  return CyObject::CompareToObject(O);
}
