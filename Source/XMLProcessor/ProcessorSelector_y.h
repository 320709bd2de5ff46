// The one place that decides which processor serves a request: by the
// document's file type, the XPath version or the stylesheet's XSLT version,
// and the user's choices in the options. It keeps nothing: every call reads
// the options afresh. Documents that use Relax NG, and Relax NG schemas,
// always go to new Jing processors; XML Schemas and documents validated by
// one to the XML Schema choice; everything else to the XML choice.
//
// Versions are exact texts: "XPath 1.0", "XPath 2.0", "XPath 3.1" and the
// stylesheet's "1.0", "2.0", "3.0". An XSLT version outside the three gets
// the XSLT 1.0 processor but no manager. Storing a choice for a version or
// file type that has none is a caller's error (EAssertionFailed).
#pragma once

#include "XMLProcessor/ProcessorOptions_y.h"

class CyProcessorSelector final {
 public:
  CyProcessorSelector() = delete;

  static Ref<IyJSONProcessorManager> GetJSONProcessorManager(const Ref<IyFiletype>& Filetype);
  static Ref<IyXMLProcessorManager> GetXMLProcessorManager(const Ref<IyFiletype>& Filetype);
  static Ref<IyXPathProcessorManager> GetXPathProcessorManager(StringView Version);
  static Ref<IyXProcProcessorManager> GetXProcProcessorManager(const Ref<IyFiletype>& Filetype);
  static Ref<IyXSLTProcessorManager> GetXSLTProcessorManager(const Ref<IyFiletype>& Filetype);

  static Ref<IyXMLProcessor> GetXMLProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype);
  static Ref<IyXMLProcessor> GetXMLProcessor_SPECIFIED_BY_USER_NO_JING_LAST_MINUTE_HACK_(
      const Ref<IyFiletype>& Filetype);
  // Relax NG documents and schemas store nothing.
  static void SetXMLProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype, StringView Name);
  // Format's well-formedness check: the engine's, without the external DTD.
  static Ref<IyXMLProcessor> GetXMLProcessorForXMLFormat_MUST_BE_XERCES_();
  static Ref<IyXMLProcessor> GetJingRelaxNCXMLProcessor();
  static Ref<IyXMLProcessor> GetJingRelaxNGXMLProcessor();
  static Ref<IyJSONProcessor> GetJSONProcessor();
  // Nil while no Schematron processor runs (no Java host).
  static Ref<IySchematronProcessor> GetSchematronProcessor();
  static Ref<IyXProcProcessor> GetXProcProcessor();

  static Ref<IyXPathProcessor> GetXPathProcessor_SPECIFIED_BY_USER_();
  static void SetXPathProcessor_SPECIFIED_BY_USER_(StringView Name);
  static String GetXPathPrefixDefaultNamespace();
  // The prefix under XPath 1.0, else empty.
  static String GetXPathPrefixDefaultNamespaceForViewing();
  static bool IsXPath10();
  static bool IsXPath20();
  static bool IsXPath31();

  static Ref<IyXSLTProcessor> GetXSLTProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype);
  static void SetXSLTProcessor_SPECIFIED_BY_USER_(const Ref<IyFiletype>& Filetype, StringView Name);
  static Ref<IyXSLTProcessor> GetXSLTProcessor_SPECIFIED_BY_USER_(StringView Version);
  static void SetXSLTProcessor_SPECIFIED_BY_USER_(StringView Version, StringView Name);
};
