// The fault of a document's opening part: raised inside the footprint's
// walk and caught at its end, where it becomes the footprint's one error
// record. It carries the span of the fault, the reason (already
// formatted), and for the system's own error IDs (TVX013, TVX014, TVX016)
// the ID and the address of their help page; without an ID both are empty.
#pragma once

#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLLocation_y.h"

// The product web site; help pages and the published schemas live below it.
inline constexpr StringView ProductWebSite = u"https://tavrix.invalid";

inline constexpr StringView FootprintAttributeValueInvalid = u"The attribute value for \"%s\" is invalid.";
inline constexpr StringView FootprintAttributeNameInvalid = u"The attribute name \"%s\" is invalid.";
inline constexpr StringView FootprintAttributeMissing = u"The attribute \"%s\" is missing.";
inline constexpr StringView FootprintElementNameInvalid = u"The element name \"%s\" is invalid.";
inline constexpr StringView FootprintSystemIDInvalid = u"The system identifier is invalid.";
inline constexpr StringView FootprintSystemIDMissing = u"The system identifier is missing.";
// Faults the walk reports instead of ending silently.
inline constexpr StringView FootprintDoctypeNotUnderstood = u"The document type declaration is not understood.";
inline constexpr StringView FootprintMarkupNotUnderstood = u"The markup before the root element is not understood.";
inline constexpr StringView FootprintNoRootElement = u"The document ends before its root element.";
inline constexpr StringView FootprintTooLarge =
    u"The opening part of the document ends before its root element within the first %d bytes.";

class XMLFootprintException : public Exception {
 public:
  XMLFootprintException(const TyLocation& Location, StringView Format, TyFormatArgs Args, StringView ReasonID);
  XMLFootprintException(const TyLocation& Location, StringView Format, TyFormatArgs Args);
  XMLFootprintException(const TyLocation& Location, StringView Reason, StringView ReasonID);
  XMLFootprintException(const TyLocation& Location, StringView Reason);
  XMLFootprintException(const Ref<IyXMLLocation>& XMLLocation, StringView Format, TyFormatArgs Args,
                        StringView ReasonID);
  XMLFootprintException(const Ref<IyXMLLocation>& XMLLocation, StringView Reason, StringView ReasonID);

  Integer getLine() const { return _Location.Line; }
  Integer getLinepos() const { return _Location.Linepos; }
  Integer getLine2() const { return _Location.Line2; }
  Integer getLinepos2() const { return _Location.Linepos2; }
  const String& getReason() const { return Message(); }
  const String& getReasonDoc() const { return _ReasonDoc; }
  const String& getReasonID() const { return _ReasonID; }

  // The help page of every footprint error ID.
  static String HelpPage();

 private:
  TyLocation _Location;
  String _ReasonDoc;
  String _ReasonID;
};

// Markup the walk does not understand, or an opening part cut off by the
// read limit: the footprint keeps what was read before it.
class XMLFootprintNotUnderstood : public XMLFootprintException {
 public:
  using XMLFootprintException::XMLFootprintException;
};
