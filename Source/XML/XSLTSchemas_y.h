// The XHTML vocabulary of XSLT stylesheets that write HTML: their literal
// result elements usually carry no prefix, and the stylesheet's grammar
// knows only the XSLT namespace. AddSchemas maps the empty prefix to XHTML
// and names a schema of HTML result elements for it, HTML 5 / XHTML 5 when
// the output declaration asks for version 5, else HTML 4 / XHTML 1.
#pragma once

#include "XML/XMLNames_y.h"
#include "XML/XMLSchemas_y.h"

inline constexpr StringView XHTMLNamespaceURI = u"http://www.w3.org/1999/xhtml";
inline constexpr StringView XSLTHTML5SchemaURL = u"https://www.tavrix.org/documents/HTML5-XHTML5-for-XSLT.xsd";
inline constexpr StringView XSLTHTML4SchemaURL = u"https://www.tavrix.org/documents/HTML4-XHTML1-for-XSLT.xsd";

struct IyXSLTSchemas : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{3C9E71A4-5B2D-4F60-8E17-A94D2C6B0F38}");
  // The output declaration's attributes as written ("" when absent) and
  // the maps of the stylesheet's footprint, changed in place: only for the
  // methods "html" and "xhtml" (case-sensitive), and only when the
  // stylesheet maps no default namespace itself and no schema is known for
  // XHTML yet. The doctype attributes and RelaxNGSchemas are not used.
  virtual void AddSchemas(StringView OutputDoctypePublic, StringView OutputDoctypeSystem, StringView OutputHTMLVersion,
                          StringView OutputMethod, StringView OutputVersion,
                          const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                          const Ref<IyRelaxNGSchemas>& RelaxNGSchemas, const Ref<IyXMLSchemas>& XMLSchemas) = 0;
};
Y_REGISTER_INTERFACE(IyXSLTSchemas);

class CyXSLTSchemas final : public CyObject, public virtual IyXSLTSchemas {
 public:
  void AddSchemas(StringView OutputDoctypePublic, StringView OutputDoctypeSystem, StringView OutputHTMLVersion,
                  StringView OutputMethod, StringView OutputVersion, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                  const Ref<IyRelaxNGSchemas>& RelaxNGSchemas, const Ref<IyXMLSchemas>& XMLSchemas) override;
  // The version text reads as a decimal number (point as separator,
  // surrounding blanks allowed) equal to 5: "5", "5.0", "05.00".
  static bool IsVersion5(StringView Version);
};

// The one shared instance, made on first use.
Ref<IyXSLTSchemas> GetXSLTSchemas();
