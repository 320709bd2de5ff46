#include "XML/XMLAddress_y.h"

#include "System/Format_y.h"
#include "System/StringCompare_y.h"
#include "System/Values_y.h"

namespace {
String URLText(const Ref<IyURL>& URL) { return URL ? URL->getToStr() : String(); }
}  // namespace

CyXMLAddress::CyXMLAddress(const Ref<IyFastIntegerList>& Address, bool IgnoreSiblingText, bool IsTextNode,
                           bool IsTextNodeWhitespaceOnly)
    : _Address(Address ? Address : Ref<IyFastIntegerList>(New<CyFastIntegerList>())),
      _IgnoreSiblingText(IgnoreSiblingText),
      _IsTextNode(IsTextNode),
      _IsTextNodeWhitespaceOnly(IsTextNodeWhitespaceOnly) {
  if (IsTextNodeWhitespaceOnly) {
    const Integer Last = _Address->getCount() - 1;
    if (Last >= 0) _Address->setValues(Last, _Address->getValues(Last) + 1);
  }
}

CyXMLAddress::CyXMLAddress(const Ref<IyXMLSaxonLocation>& XMLSaxonLocation)
    : _Address(New<CyFastIntegerList>()), _XMLSaxonLocation(XMLSaxonLocation) {}

String CyXMLAddress::getToStr() {
  const StringView Kind = !_IsTextNode                ? u" (no text)"
                          : _IsTextNodeWhitespaceOnly ? u" (text whitespace only)"
                                                      : u" (text)";
  String R;
  for (Integer I = 0, N = _Address->getCount(); I < N; ++I) {
    if (I) R += u", ";
    R += yInteger::ToStr(_Address->getValues(I));
  }
  return R + String(Kind);
}

CyXMLLocation::CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                             Integer Offset, const Ref<IyXMLAddress>& XMLAddressWithText, StringView XPath)
    : _URL(URL),
      _Line(Line),
      _Linepos(Linepos),
      _Line2(Line2),
      _Linepos2(Linepos2),
      _Offset(Offset),
      _XMLAddressWithText(XMLAddressWithText),
      _XPath(XPath) {}

CyXMLLocation::CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                             const Ref<IyXMLAddress>& XMLAddressWithText, StringView XPath)
    : CyXMLLocation(URL, Line, Linepos, Line2, Linepos2, -1, XMLAddressWithText, XPath) {}

CyXMLLocation::CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                             Integer Offset)
    : CyXMLLocation(URL, Line, Linepos, Line2, Linepos2, Offset, nullptr, u"") {}

CyXMLLocation::CyXMLLocation(StringView URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2)
    : CyXMLLocation(URL, Line, Linepos, Line2, Linepos2, -1, nullptr, u"") {}

CyXMLLocation::CyXMLLocation(StringView URL, Integer Line, Integer Linepos)
    : CyXMLLocation(URL, Line, Linepos, -1, -1, -1, nullptr, u"") {}

CyXMLLocation::CyXMLLocation(StringView URL) : CyXMLLocation(URL, -1, -1, -1, -1, -1, nullptr, u"") {}

CyXMLLocation::CyXMLLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2,
                             const Ref<IyXMLAddress>& XMLAddressWithText, StringView XPath)
    : CyXMLLocation(URLText(URL), Line, Linepos, Line2, Linepos2, -1, XMLAddressWithText, XPath) {}

CyXMLLocation::CyXMLLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos, Integer Line2, Integer Linepos2)
    : CyXMLLocation(URLText(URL), Line, Linepos, Line2, Linepos2, -1, nullptr, u"") {}

CyXMLLocation::CyXMLLocation(const Ref<IyURL>& URL, Integer Line, Integer Linepos)
    : CyXMLLocation(URLText(URL), Line, Linepos, -1, -1, -1, nullptr, u"") {}

CyXMLLocation::CyXMLLocation(const Ref<IyURL>& URL, const Ref<IyXMLAddress>& XMLAddressWithText)
    : CyXMLLocation(URLText(URL), -1, -1, -1, -1, -1, XMLAddressWithText, u"") {}

CyXMLLocation::CyXMLLocation(const Ref<IyURL>& URL) : CyXMLLocation(URLText(URL), -1, -1, -1, -1, -1, nullptr, u"") {}

Int64 CyXMLLocation::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyXMLLocation> Other = Query<IyXMLLocation>(O);
  if (!Other) return CyObject::CompareToObject(O);
  if (const Integer R = CyStringCompare::CompareCaseSensitive(_URL, Other->getURL())) return R;
  if (const Int64 R = yInt64::Sign(yInteger::CompareTo(_Line, Other->getLine()))) return R;
  return yInt64::Sign(yInteger::CompareTo(_Linepos, Other->getLinepos()));
}

Int64 CyXMLMoodyPint::CompareToObject(const Ref<IyObject>& O) {
  Ref<IyXMLMoodyPint> Other = Query<IyXMLMoodyPint>(O);
  if (!Other) return CyObject::CompareToObject(O);
  if (_Line != Other->getLine()) return Int64(_Line) - Other->getLine();
  if (_Linepos != Other->getLinepos()) return Int64(_Linepos) - Other->getLinepos();
  return Int64(_Round) - Other->getRound();
}

String CyXMLMoodyPint::getToStr() { return FormatText(u"%d:%d:%d", {_Line, _Linepos, _Round}); }
