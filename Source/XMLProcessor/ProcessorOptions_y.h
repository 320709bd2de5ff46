// The user's processor choices in "Preferences.xml": validation
// (/VX:preferences/VX:xml_validation), XPath evaluation
// (/VX:preferences/VX:xpath_evaluation) and XSLT transformation
// (/VX:preferences/VX:xslt_transformation). Each option object keeps its
// settings block and section node and reads the text of a child element
// afresh on every call, so a value written is seen at once.
//
// Threads: the preferences document belongs to the main thread; every read
// and write here holds the block's lock (TySettingsBlockLock), so the
// background runner and the synchronisation thread never see a
// half-written value. A missing child element reads as empty and is made
// on write.
//
// XPath and XSLT processor names read up to their first "."; validation
// names are read whole. Turning a name into a processor asks the manager of
// the kind; a name that no processor bears here (a preferences file of
// another installation, one edited by hand) falls back to the name of the
// shipped defaults and then to the manager's first processor, so a caller
// never gets a missing processor where the manager lists one.
#pragma once

#include "Settings/SettingsBlock_y.h"
#include "XMLProcessor/ProcessorManagers_y.h"

class CyProcessorOptionsSection : public CyObject {
 protected:
  explicit CyProcessorOptionsSection(StringView SectionXPath);
  String Read(StringView Element);
  void Write(StringView Element, StringView Value);
  // The shipped default of an element of the section.
  String Default(StringView Element);

 private:
  String _SectionXPath;
  Ref<IySettingsBlock> _SettingsBlock;
  Ref<IXMLDOMNode> _XMLDOMNode;
};

struct IyXMLValidationOptions : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B264F18D-A73E-4FC9-E57B-38AD2F91C647}");
  virtual String getSchematronProcessorName() = 0;
  virtual void setSchematronProcessorName(StringView Name) = 0;
  virtual String getXMLProcessorName() = 0;
  virtual void setXMLProcessorName(StringView Name) = 0;
  virtual String getXMLSchemaProcessorName() = 0;
  virtual void setXMLSchemaProcessorName(StringView Name) = 0;
  // Nil while the Schematron manager lists nothing (no Java host).
  virtual Ref<IySchematronProcessor> getSchematronProcessor() = 0;
  virtual Ref<IyXMLProcessor> getXMLProcessor() = 0;
  virtual Ref<IyXMLProcessor> getXMLSchemaProcessor() = 0;
};
Y_REGISTER_INTERFACE(IyXMLValidationOptions);

struct IyXPathEvaluationOptions : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C375029E-B84F-40DA-F68C-49BE30A2D758}");
  virtual String getXPath10ProcessorName() = 0;
  virtual void setXPath10ProcessorName(StringView Name) = 0;
  virtual String getXPath20ProcessorName() = 0;
  virtual void setXPath20ProcessorName(StringView Name) = 0;
  virtual String getXPath31ProcessorName() = 0;
  virtual void setXPath31ProcessorName(StringView Name) = 0;
  // "XPath 1.0", "XPath 2.0" or "XPath 3.1".
  virtual String getVersion() = 0;
  virtual void setVersion(StringView Version) = 0;
  virtual bool getIsVersion10() = 0;
  virtual bool getIsVersion20() = 0;
  virtual bool getIsVersion31() = 0;
  virtual String getPrefixDefaultNamespace() = 0;
  virtual void setPrefixDefaultNamespace(StringView Prefix) = 0;
  // The processor of the configured version; a version outside the three
  // raises QuillException "Unknown XPath version: %s.".
  virtual Ref<IyXPathProcessor> getXPathProcessor() = 0;
};
Y_REGISTER_INTERFACE(IyXPathEvaluationOptions);

struct IyXSLTTransformationOptions : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{D4861AAF-C95F-41EB-078D-5ACF41B3E869}");
  virtual String getXSLT10ProcessorName() = 0;
  virtual void setXSLT10ProcessorName(StringView Name) = 0;
  virtual String getXSLT20ProcessorName() = 0;
  virtual void setXSLT20ProcessorName(StringView Name) = 0;
  virtual String getXSLT30ProcessorName() = 0;
  virtual void setXSLT30ProcessorName(StringView Name) = 0;
  virtual Ref<IyXSLTProcessor> getXSLT10Processor() = 0;
  virtual Ref<IyXSLTProcessor> getXSLT20Processor() = 0;
  virtual Ref<IyXSLTProcessor> getXSLT30Processor() = 0;
};
Y_REGISTER_INTERFACE(IyXSLTTransformationOptions);

class CyXMLValidationOptions final : public CyProcessorOptionsSection, public virtual IyXMLValidationOptions {
 public:
  CyXMLValidationOptions() : CyProcessorOptionsSection(u"/VX:preferences/VX:xml_validation") {}
  String getSchematronProcessorName() override { return Read(u"schematron_processor"); }
  void setSchematronProcessorName(StringView Name) override { Write(u"schematron_processor", Name); }
  String getXMLProcessorName() override { return Read(u"xml_processor"); }
  void setXMLProcessorName(StringView Name) override { Write(u"xml_processor", Name); }
  String getXMLSchemaProcessorName() override { return Read(u"xml_schema_processor"); }
  void setXMLSchemaProcessorName(StringView Name) override { Write(u"xml_schema_processor", Name); }
  Ref<IySchematronProcessor> getSchematronProcessor() override;
  Ref<IyXMLProcessor> getXMLProcessor() override;
  Ref<IyXMLProcessor> getXMLSchemaProcessor() override;
  // "xml_validation/network_grammar_fetches": whether documents on this
  // computer may read grammars from servers no XML catalog maps.
  bool getNetworkGrammarFetches() { return Read(u"network_grammar_fetches") == u"true"; }
  // "xml_validation/background_time_limit": the seconds a background check
  // may run, as written (empty when unset).
  String getBackgroundTimeLimit() { return Read(u"background_time_limit"); }
};

// The preference above, read from the settings (false when unset).
bool ReadNetworkGrammarFetchesPreference();

// The time limit of a background check: the preference above when it is a
// whole number of seconds from 1 to 86400, else 60 seconds.
inline constexpr Integer DefaultBackgroundTimeLimitSeconds = 60;
Integer ReadBackgroundTimeLimitPreference();

class CyXPathEvaluationOptions final : public CyProcessorOptionsSection, public virtual IyXPathEvaluationOptions {
 public:
  CyXPathEvaluationOptions() : CyProcessorOptionsSection(u"/VX:preferences/VX:xpath_evaluation") {}
  String getXPath10ProcessorName() override { return ReadName(u"xpath_10_processor"); }
  void setXPath10ProcessorName(StringView Name) override { Write(u"xpath_10_processor", Name); }
  String getXPath20ProcessorName() override { return ReadName(u"xpath_20_processor"); }
  void setXPath20ProcessorName(StringView Name) override { Write(u"xpath_20_processor", Name); }
  String getXPath31ProcessorName() override { return ReadName(u"xpath_31_processor"); }
  void setXPath31ProcessorName(StringView Name) override { Write(u"xpath_31_processor", Name); }
  String getVersion() override { return Read(u"version"); }
  void setVersion(StringView Version) override { Write(u"version", Version); }
  bool getIsVersion10() override { return getVersion() == u"XPath 1.0"; }
  bool getIsVersion20() override { return getVersion() == u"XPath 2.0"; }
  bool getIsVersion31() override { return getVersion() == u"XPath 3.1"; }
  String getPrefixDefaultNamespace() override { return Read(u"prefix_default_namespace"); }
  void setPrefixDefaultNamespace(StringView Prefix) override { Write(u"prefix_default_namespace", Prefix); }
  Ref<IyXPathProcessor> getXPathProcessor() override;

 private:
  String ReadName(StringView Element);
};

class CyXSLTTransformationOptions final : public CyProcessorOptionsSection, public virtual IyXSLTTransformationOptions {
 public:
  CyXSLTTransformationOptions() : CyProcessorOptionsSection(u"/VX:preferences/VX:xslt_transformation") {}
  String getXSLT10ProcessorName() override { return ReadName(u"xslt_10_processor"); }
  void setXSLT10ProcessorName(StringView Name) override { Write(u"xslt_10_processor", Name); }
  String getXSLT20ProcessorName() override { return ReadName(u"xslt_20_processor"); }
  void setXSLT20ProcessorName(StringView Name) override { Write(u"xslt_20_processor", Name); }
  String getXSLT30ProcessorName() override { return ReadName(u"xslt_30_processor"); }
  void setXSLT30ProcessorName(StringView Name) override { Write(u"xslt_30_processor", Name); }
  Ref<IyXSLTProcessor> getXSLT10Processor() override;
  Ref<IyXSLTProcessor> getXSLT20Processor() override;
  Ref<IyXSLTProcessor> getXSLT30Processor() override;

 private:
  String ReadName(StringView Element);
};

// The process-wide objects, made once on first use from any thread: they
// are made on the main thread (the settings service's), a worker that asks
// first waiting for it. ReleaseProcessorOptions (shut-down) drops them.
Ref<IyXMLValidationOptions> XMLValidationOptionsInstance();
Ref<IyXPathEvaluationOptions> XPathEvaluationOptionsInstance();
Ref<IyXSLTTransformationOptions> XSLTTransformationOptionsInstance();
void ReleaseProcessorOptions();

// The processor of Manager named Name; else the one named Default; else
// the first (nil only for a manager that lists nothing).
template <typename M>
auto OpenProcessorOrDefault(const Ref<M>& Manager, StringView Name, StringView Default) {
  auto P = Manager->OpenProcessor(Name);
  if (!P) P = Manager->OpenProcessor(Default);
  if (!P && Manager->getCount() > 0) P = Manager->getProcessors(0);
  return P;
}
