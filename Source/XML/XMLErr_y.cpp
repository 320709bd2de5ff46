/*
 * Builds the messages that processors report, the lists that hold them, and narrowed views of such
 * lists. The message constructors fill in defaults and end in CyXMLErrBase, which replaces a nil
 * processor or location, so later code can call through both. CyXMLErrs holds a CyXMLErrList,
 * whereas CyFatalXMLErrs wraps one message made in its constructor. CyXMLErrsMaxCount reads
 * through to its source on each call, but the filters pick their messages once, during
 * construction, and do not follow later changes of the source.
 */
#include "XML/XMLErr_y.h"

#include "System/Exceptions_y.h"

// The lines this unit's assertion failures name. They are fixed here, so
// the text a user reports does not change with unrelated edits of the file.
constexpr Integer AssertSeverity = 26;
// The two index checks carry different numbers, so a reported 141 points at CyXMLErrs and 184 at
// CyXMLErrsMaxCount.
constexpr Integer XMLErrAssertErrsIndex = 141;
constexpr Integer AssertMaxCountIndex = 184;

namespace {

constexpr StringView Unit = u"Source\\XML\\XMLErr_y";

Ref<IyProcessorInfo> NoProcessor() { return New<CyProcessorInfo>(u"", u""); }
Ref<IyXMLLocation> NoLocation() { return New<CyXMLLocation>(u""); }
// The message keeps a given processor object as it is; only nil is replaced, by a new object with
// empty texts.
Ref<IyProcessorInfo> OrNoProcessor(const Ref<IyProcessorInfo>& P) { return P ? P : NoProcessor(); }
Ref<IyXMLLocation> OrNoLocation(const Ref<IyXMLLocation>& L) { return L ? L : NoLocation(); }
Ref<IyXMLLocation> LocationOfURL(StringView URL) { return New<CyXMLLocation>(URL); }

// Maps one enumeration to the other by name, not by number. None of the cases gives
// errTermination, so a converted message can be dropped by CyXMLErrsIgnoreTermination only through
// its reason identifier.
TyXMLErrSeverity SeverityOf(TyMSXMLErrorSeverity Severity) {
  switch (Severity) {
    case sevError:
      return errError;
    case sevInfo:
      return errInfo;
    case sevSuccess:
      return errOk;
    case sevWarning:
      return errWarning;
  }
  // Reached only by a value outside the four cases; there is no default severity to fall back on.
  RaiseAssertion(Unit, AssertSeverity);
}

// Compares whole identifiers: cvc-id.10 does not match cvc-id.1.
bool IsOneOf(const String& ID, std::initializer_list<StringView> IDs) {
  for (StringView X : IDs)
    if (ID == X) return true;
  return false;
}

}  // namespace

// Only the last character counts: "Not found" becomes "Not found.", "Really?" stays, and a text
// ending in a colon or a space gets a period too.
String AppendPeriodIfMissing(StringView Reason) {
  // Must come first, because back() needs at least one character; an empty reason stays empty
  // instead of becoming a lone period.
  if (Reason.empty()) return String();
  const Char Last = Reason.back();
  if (Last == u'.' || Last == u'!' || Last == u'?') return String(Reason);
  return String(Reason) + u'.';
}

// Processor and location are never nil after this, and CompareToObject relies on it.
// ReasonParameters is stored as given and may be nil.
CyXMLErrBase::CyXMLErrBase(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                           StringView Reason, StringView ReasonDoc, StringView ReasonID,
                           const Ref<IyFastStringList>& ReasonParameters, TyXMLErrSeverity Severity)
    : _ProcessorInfo(OrNoProcessor(ProcessorInfo)),
      _Location(OrNoLocation(Location)),
      _Reason(Reason),
      _ReasonDoc(ReasonDoc),
      _ReasonID(ReasonID),
      _ReasonParameters(ReasonParameters),
      _Severity(Severity) {}

// Orders messages by location alone; reason and severity play no part, so two different messages
// at one place are not told apart. An object that is no message gets the inherited comparison.
Int64 CyXMLErrBase::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyXMLErr> Other = Query<IyXMLErr>(O);
  if (!Other) return CyObject::CompareToObject(O);
  return _Location->CompareToObject(Other->getLocation());
}

CyXMLErr::CyXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
                   StringView ReasonDoc, StringView ReasonID, const Ref<IyFastStringList>& ReasonParameters,
                   TyXMLErrSeverity Severity)
    : CyXMLErrBase(ProcessorInfo, Location, Reason, ReasonDoc, ReasonID, ReasonParameters, Severity) {}

// Without a stated severity a message is errOk, here and in the other short forms, so a caller
// that means an error must pass errError.
CyXMLErr::CyXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason)
    : CyXMLErr(ProcessorInfo, Location, Reason, u"", u"", nullptr, errOk) {}

// MSXMLError must not be nil, since it is read at once. The place is carried by the URL, the
// address with text and the XPath, and the numeric arguments are all -1. A severity that
// SeverityOf does not know makes the construction fail with an assertion.
CyXMLErr::CyXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyMSXMLError>& MSXMLError)
    : CyXMLErrBase(ProcessorInfo,
                   New<CyXMLLocation>(MSXMLError->getURL(), -1, -1, -1, -1, -1, MSXMLError->getXMLAddressWithText(),
                                      MSXMLError->getXPath()),
                   MSXMLError->getReason(), MSXMLError->getReasonDoc(), MSXMLError->getReasonID(),
                   MSXMLError->getReasonParameters(), SeverityOf(MSXMLError->getSeverity())) {}

CyXMLErr::CyXMLErr(const Ref<IyXMLLocation>& Location, StringView Reason, StringView ReasonDoc, StringView ReasonID,
                   TyXMLErrSeverity Severity)
    : CyXMLErr(nullptr, Location, Reason, ReasonDoc, ReasonID, nullptr, Severity) {}

CyXMLErr::CyXMLErr(const Ref<IyXMLLocation>& Location, StringView Reason, TyXMLErrSeverity Severity)
    : CyXMLErr(nullptr, Location, Reason, u"", u"", nullptr, Severity) {}

CyXMLErr::CyXMLErr(const Ref<IyXMLLocation>& Location, StringView Reason)
    : CyXMLErr(nullptr, Location, Reason, u"", u"", nullptr, errOk) {}

CyXMLErr::CyXMLErr(const Ref<IyXMLLocation>& Location) : CyXMLErr(nullptr, Location, u"", u"", u"", nullptr, errOk) {}

// The URL becomes a location built from nothing else, so the message names a document but is given
// no position in it.
CyXMLErr::CyXMLErr(StringView URL, StringView Reason, StringView ReasonDoc, StringView ReasonID,
                   TyXMLErrSeverity Severity)
    : CyXMLErr(nullptr, LocationOfURL(URL), Reason, ReasonDoc, ReasonID, nullptr, Severity) {}

CyXMLErr::CyXMLErr(StringView URL, StringView Reason, TyXMLErrSeverity Severity)
    : CyXMLErr(nullptr, LocationOfURL(URL), Reason, u"", u"", nullptr, Severity) {}

// The nil location becomes one with an empty URL in CyXMLErrBase, so getLocation still has an
// object to return.
CyXMLErr::CyXMLErr(StringView Reason, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity)
    : CyXMLErr(nullptr, nullptr, Reason, ReasonDoc, ReasonID, nullptr, Severity) {}

CyXMLErr::CyXMLErr(StringView Reason, TyXMLErrSeverity Severity)
    : CyXMLErr(nullptr, nullptr, Reason, u"", u"", nullptr, Severity) {}

CyXMLErr::CyXMLErr(StringView Reason) : CyXMLErr(nullptr, nullptr, Reason, u"", u"", nullptr, errOk) {}

// Supplies a new empty parameter list, where the short CyXMLErr forms store nil.
CyFatalXMLErr::CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                             StringView Reason, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity)
    : CyXMLErrBase(ProcessorInfo, Location, Reason, ReasonDoc, ReasonID, New<CyFastStringList>(), Severity) {}

CyFatalXMLErr::CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                             StringView Reason, TyXMLErrSeverity Severity)
    : CyFatalXMLErr(ProcessorInfo, Location, Reason, u"", u"", Severity) {}

CyFatalXMLErr::CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason,
                             StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity)
    : CyFatalXMLErr(ProcessorInfo, LocationOfURL(URL), Reason, ReasonDoc, ReasonID, Severity) {}

CyFatalXMLErr::CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason,
                             TyXMLErrSeverity Severity)
    : CyFatalXMLErr(ProcessorInfo, LocationOfURL(URL), Reason, u"", u"", Severity) {}

// The constructors that insert messages delegate to this one first, so that the list exists before
// their bodies run.
CyXMLErrs::CyXMLErrs() : _XMLErrs(New<CyXMLErrList>()) {}

CyXMLErrs::CyXMLErrs(const std::vector<Ref<IyXMLErr>>& XMLErrs) : CyXMLErrs() {
  for (const Ref<IyXMLErr>& E : XMLErrs) _XMLErrs->InsertAtEnd(E);
}

// Joins the lists in the given order: lists of 2 and 3 messages give 5, the first list's in front.
// The message objects are shared, the descriptions are not carried over, and no entry may be nil.
CyXMLErrs::CyXMLErrs(const std::vector<Ref<IyXMLErrs>>& XMLErrs) : CyXMLErrs() {
  for (const Ref<IyXMLErrs>& L : XMLErrs)
    for (Integer I = 0, N = L->getCount(); I < N; ++I) _XMLErrs->InsertAtEnd(L->getXMLErr(I));
}

// Keeps the given list itself instead of copying it, so messages added to it later show up here as
// well. Nil becomes an empty list, which lets getCount and getXMLErr work without a check.
CyXMLErrs::CyXMLErrs(const Ref<IyXMLErrList>& XMLErrs)
    : _XMLErrs(XMLErrs ? XMLErrs : Ref<IyXMLErrList>(New<CyXMLErrList>())) {}

CyXMLErrs::CyXMLErrs(const Ref<IyXMLErrList>& XMLErrs, StringView Description) : CyXMLErrs(XMLErrs) {
  _Description = String(Description);
}

CyXMLErrs::CyXMLErrs(const Ref<IyXMLErr>& XMLErr) : CyXMLErrs() { _XMLErrs->InsertAtEnd(XMLErr); }

// Index is 0-based. In an empty list even index 0 is an assertion failure, so callers ask getCount
// first.
Ref<IyXMLErr> CyXMLErrs::getXMLErr(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), Unit, XMLErrAssertErrsIndex);
  return _XMLErrs->getItems(Index);
}

// The text is formatted once, here, and the finished reason is stored; the arguments are not kept
// for later.
CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                               StringView FormatStr, TyFormatArgs Args, StringView ReasonDoc, StringView ReasonID,
                               TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, Location, FormatText(FormatStr, Args), ReasonDoc, ReasonID, Severity)) {
}

CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                               StringView FormatStr, TyFormatArgs Args, TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, Location, FormatText(FormatStr, Args), Severity)) {}

// Reason is taken literally, without a pass through FormatText, so this form suits text that may
// itself contain format markers.
CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                               StringView Reason, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, Location, Reason, ReasonDoc, ReasonID, Severity)) {}

CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location,
                               StringView Reason, TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, Location, Reason, Severity)) {}

// As with a location, the forms that take Args format the text and the others do not; the URL is
// turned into a location by CyFatalXMLErr.
CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView FormatStr,
                               TyFormatArgs Args, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, URL, FormatText(FormatStr, Args), ReasonDoc, ReasonID, Severity)) {}

CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView FormatStr,
                               TyFormatArgs Args, TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, URL, FormatText(FormatStr, Args), Severity)) {}

CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason,
                               StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, URL, Reason, ReasonDoc, ReasonID, Severity)) {}

CyFatalXMLErrs::CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason,
                               TyXMLErrSeverity Severity)
    : _XMLErr(New<CyFatalXMLErr>(ProcessorInfo, URL, Reason, Severity)) {}

// With a cap of 100, a source of 250 messages answers 100 and one of 40 answers 40. The source is
// asked each time, so a growing list shows new messages until the cap is reached.
Integer CyXMLErrsMaxCount::getCount() {
  const Integer N = _XMLErrs->getCount();
  return N < MaxCount ? N : MaxCount;
}

Ref<IyXMLErr> CyXMLErrsMaxCount::getXMLErr(Integer Index) {
  // Checks against the capped count: with a cap of 100, index 100 fails even if the source has 250
  // messages.
  yAssert(Index >= 0 && Index < getCount(), Unit, AssertMaxCountIndex);
  return _XMLErrs->getXMLErr(Index);
}

// Asks Drop once per message and keeps the rest in their order. The source list is left unchanged
// and the kept message objects are shared with it. XMLErrs and its messages must not be nil, as
// both are dereferenced.
CyXMLErrsFilter::CyXMLErrsFilter(const Ref<IyXMLErrs>& XMLErrs, TyDrop Drop) {
  Ref<IyXMLErrList> Kept = New<CyXMLErrList>();
  for (Integer I = 0, N = XMLErrs->getCount(); I < N; ++I) {
    Ref<IyXMLErr> E = XMLErrs->getXMLErr(I);
    if (!Drop(*E)) Kept->InsertAtEnd(E);
  }
  // Passes the description on, so the filtered list keeps its caption even when no message is
  // left.
  _XMLErrs = New<CyXMLErrs>(Kept, XMLErrs->getDescription());
}

// Decides by identifier whatever the severity. In XML Schema cvc-id.2 concerns an ID value that
// occurs more than once, so duplicate IDs disappear along with unresolved references.
CyXMLErrsIgnoreIDREF::CyXMLErrsIgnoreIDREF(const Ref<IyXMLErrs>& XMLErrs)
    : CyXMLErrsFilter(XMLErrs, [](IyXMLErr& E) {
        return IsOneOf(E.getReasonID(), {u"cvc-id.1", u"cvc-id.2", u"cvc-id.3"});
      }) {}

// Either condition is enough: the three codes, which XPath functions raise when reading documents
// or text, are dropped even with severity errError.
CyXMLErrsIgnoreTermination::CyXMLErrsIgnoreTermination(const Ref<IyXMLErrs>& XMLErrs)
    : CyXMLErrsFilter(XMLErrs, [](IyXMLErr& E) {
        return IsOneOf(E.getReasonID(), {u"FODC0002", u"FODC0005", u"FOUT1170"}) || E.getSeverity() == errTermination;
      }) {}

// Drops errWarning alone; errInfo and errOk messages stay in the list.
CyXMLErrsIgnoreWarnings::CyXMLErrsIgnoreWarnings(const Ref<IyXMLErrs>& XMLErrs)
    : CyXMLErrsFilter(XMLErrs, [](IyXMLErr& E) { return E.getSeverity() == errWarning; }) {}

// The conditions are joined by "or": a FORG0001 of severity errError goes, and so does a warning
// with any other identifier.
CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004::CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004(
    const Ref<IyXMLErrs>& XMLErrs)
    : CyXMLErrsFilter(XMLErrs, [](IyXMLErr& E) {
        return E.getSeverity() == errWarning || IsOneOf(E.getReasonID(), {u"FORG0001", u"XTDE0980", u"XPTY0004"});
      }) {}

// From an XTDE0040 error, a warning and an XPTY0004 error, only the last remains.
CyXMLErrsIgnoreInitialTemplateDoesNotExistAndWarning::CyXMLErrsIgnoreInitialTemplateDoesNotExistAndWarning(
    const Ref<IyXMLErrs>& XMLErrs)
    : CyXMLErrsFilter(XMLErrs,
                      [](IyXMLErr& E) { return E.getReasonID() == u"XTDE0040" || E.getSeverity() == errWarning; }) {}
