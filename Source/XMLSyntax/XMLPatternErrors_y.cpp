#include "XMLSyntax/XMLPatternErrors_y.h"

CySyntaxErrorException::CySyntaxErrorException(StringView FormatStr, TyFormatArgs Arguments)
    : CyXMLPatternException(FormatText(u"Syntax error in pattern: %s.", {FormatText(FormatStr, Arguments)})) {}

CyUnexpectedEndException::CyUnexpectedEndException() : CyXMLPatternException(u"Unexpected end in pattern.") {}

CySemanticErrorException::CySemanticErrorException(StringView FormatStr, TyFormatArgs Arguments)
    : CyXMLPatternException(FormatText(FormatStr, Arguments)) {}

CySemanticErrorException::CySemanticErrorException(StringView Error) : CyXMLPatternException(String(Error)) {}

CyUnsupportedSyntaxException::CyUnsupportedSyntaxException(StringView FormatStr, TyFormatArgs Arguments)
    : CyXMLPatternException(FormatText(u"Unsupported syntax in pattern: %s.", {FormatText(FormatStr, Arguments)})) {}
