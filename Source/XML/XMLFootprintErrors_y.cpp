/*
 * Builds the exception for a footprint fault by chaining constructors: a location object is first
 * reduced to a span, a format with its arguments to a finished reason, and the two plain-reason
 * constructors store the result.
 */
#include "XML/XMLFootprintErrors_y.h"

namespace {
// A nil location is allowed and gives a default-constructed span.
TyLocation SpanOf(const Ref<IyXMLLocation>& L) {
  if (!L) return TyLocation{};
  return TyLocation{L->getLine(), L->getLinepos(), L->getLine2(), L->getLinepos2()};
}
}  // namespace

String XMLFootprintException::HelpPage() { return String(ProductWebSite) + u"/help/html/tvxxxx.htm"; }

// The formatted text is a temporary that lives until the delegated constructor returns, which is
// long enough because that one copies the reason into a String.
XMLFootprintException::XMLFootprintException(const TyLocation& Location, StringView Format, TyFormatArgs Args,
                                             StringView ReasonID)
    : XMLFootprintException(Location, StringView(FormatText(Format, Args)), ReasonID) {}

XMLFootprintException::XMLFootprintException(const TyLocation& Location, StringView Format, TyFormatArgs Args)
    : XMLFootprintException(Location, StringView(FormatText(Format, Args))) {}

// _ReasonDoc is initialised before _ReasonID, so the test reads the parameter and not the member.
XMLFootprintException::XMLFootprintException(const TyLocation& Location, StringView Reason, StringView ReasonID)
    : Exception(String(Reason)),
      _Location(Location),
      _ReasonDoc(ReasonID.empty() ? String() : HelpPage()),
      _ReasonID(ReasonID) {}

XMLFootprintException::XMLFootprintException(const TyLocation& Location, StringView Reason)
    : Exception(String(Reason)), _Location(Location) {}

XMLFootprintException::XMLFootprintException(const Ref<IyXMLLocation>& XMLLocation, StringView Format,
                                             TyFormatArgs Args, StringView ReasonID)
    : XMLFootprintException(SpanOf(XMLLocation), Format, Args, ReasonID) {}

XMLFootprintException::XMLFootprintException(const Ref<IyXMLLocation>& XMLLocation, StringView Reason,
                                             StringView ReasonID)
    : XMLFootprintException(SpanOf(XMLLocation), Reason, ReasonID) {}
