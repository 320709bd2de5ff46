/*
 * Reads and writes the processor choices in the preferences document and turns a stored name into
 * a processor. The option classes get their text through Read and Write of the shared section
 * base, which lock the settings block for the whole access. A processor getter passes the stored
 * name and the shipped default to OpenProcessorOrDefault, together with the manager of its kind.
 * The shared option objects are made on the main thread and guarded by OptionsLock, while the two
 * preference functions build a short-lived object of their own and answer with a fixed value when
 * reading fails.
 */
#include "XMLProcessor/ProcessorOptions_y.h"

#include <mutex>

#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Exceptions_y.h"
#include "System/MainThreadDispatcher_y.h"

// ------------------------------------------------------------ sections
namespace {

// Looks at direct children and compares base name and namespace, not the prefix, so a file that
// binds another prefix to the same namespace is still understood. The first of several equal
// elements wins.
Ref<IXMLDOMNode> ChildElement(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  const String NS = Parent->Get_namespaceURI();
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name && C->Get_namespaceURI() == NS) return C;
  return nullptr;
}

}  // namespace

// The members are initialised in the order the class declares them. _XMLDOMNode is opened through
// _SettingsBlock and so must stay declared after it.
CyProcessorOptionsSection::CyProcessorOptionsSection(StringView SectionXPath)
    : _SectionXPath(SectionXPath),
      _SettingsBlock(GetSettings()->Open(u"Preferences.xml", false)),
      _XMLDOMNode(_SettingsBlock->Open(SectionXPath)) {}

String CyProcessorOptionsSection::Read(StringView Element) {
  TySettingsBlockLock Guard(_SettingsBlock);
  Ref<IXMLDOMNode> Node = ChildElement(_XMLDOMNode, Element);
  // An empty result can mean a missing element or one without text; callers cannot tell them
  // apart.
  return Node ? CyXMLDOMNodeAtom(Node).getValue() : String();
}

void CyProcessorOptionsSection::Write(StringView Element, StringView Value) {
  // Search, creation and writing share one lock, so two writers cannot both miss the element and
  // append it twice.
  TySettingsBlockLock Guard(_SettingsBlock);
  Ref<IXMLDOMNode> Node = ChildElement(_XMLDOMNode, Element);
  if (!Node) {
    // The new element takes prefix and namespace from the section, or ChildElement would not find
    // it next time. Under the prefix "VX", "version" becomes "VX:version"; without a prefix it
    // stays "version".
    const String Prefix = _XMLDOMNode->Get_prefix();
    Node = _XMLDOMNode->appendChild(_XMLDOMNode->Get_ownerDocument()->createNode(
        TyDOMVariant(Integer(NODE_ELEMENT)), Prefix.empty() ? String(Element) : Prefix + u":" + String(Element),
        _XMLDOMNode->Get_namespaceURI()));
  }
  CyXMLDOMNodeAtom(Node).setValue(Value);
}

String CyProcessorOptionsSection::Default(StringView Element) {
  // Addresses the default by its full path, such as
  // "/VX:preferences/VX:xml_validation/VX:xml_processor", and not through the section node, which
  // holds the user's values.
  return CyMSXMLHexDecoder::Decode(
      _SettingsBlock->GetDefaultSettingAsString(_SectionXPath + u"/VX:" + String(Element)));
}

namespace {

// A processor name up to its first full stop.
String NameBeforeFullStop(const String& Name) { return Name.substr(0, Name.find(u'.')); }

}  // namespace

// ------------------------------------------------------------ validation
Ref<IySchematronProcessor> CyXMLValidationOptions::getSchematronProcessor() {
  // The default is an argument, so it is fetched on each call, even when the stored name finds a
  // processor.
  return OpenProcessorOrDefault(SchematronProcessorManagerInstance(), getSchematronProcessorName(),
                                Default(u"schematron_processor"));
}

Ref<IyXMLProcessor> CyXMLValidationOptions::getXMLProcessor() {
  return OpenProcessorOrDefault(XMLProcessorManagerInstance(), getXMLProcessorName(), Default(u"xml_processor"));
}

Ref<IyXMLProcessor> CyXMLValidationOptions::getXMLSchemaProcessor() {
  return OpenProcessorOrDefault(XMLSchemaProcessorManagerInstance(), getXMLSchemaProcessorName(),
                                Default(u"xml_schema_processor"));
}

bool ReadNetworkGrammarFetchesPreference() {
  try {
    // Only the exact text "true" allows fetching; "True" or "1" count as false.
    return New<CyXMLValidationOptions>()->getNetworkGrammarFetches();
  } catch (const std::exception&) {
    return false;  // unreadable settings allow nothing more
  }
}

Integer ReadBackgroundTimeLimitPreference() {
  try {
    const String Text = New<CyXMLValidationOptions>()->getBackgroundTimeLimit();
    // Five characters are enough for 86400 and keep the sum at 99999 or less, so it cannot
    // overflow. Leading zeros count: "00090" gives 90, but "000090" gives the default.
    if (Text.empty() || Text.size() > 5) return DefaultBackgroundTimeLimitSeconds;
    Integer Seconds = 0;
    for (Char C : Text) {
      // One character that is not a digit, be it a sign, a blank or a decimal point, rejects the
      // whole text.
      if (C < u'0' || C > u'9') return DefaultBackgroundTimeLimitSeconds;
      // For "90" the value goes from 0 to 9 and then to 90.
      Seconds = Seconds * 10 + (C - u'0');
    }
    // "0" and "99999" pass the digit test but lie outside the range, so they give 60.
    return Seconds >= 1 && Seconds <= 86400 ? Seconds : DefaultBackgroundTimeLimitSeconds;
  } catch (const std::exception&) {
    return DefaultBackgroundTimeLimitSeconds;
  }
}

// ------------------------------------------------------------- XPath
String CyXPathEvaluationOptions::ReadName(StringView Element) { return NameBeforeFullStop(Read(Element)); }

Ref<IyXPathProcessor> CyXPathEvaluationOptions::getXPathProcessor() {
  // Read once, so that the three comparisons see the same value even if the setting is changed
  // meanwhile.
  const String Version = getVersion();
  // Stored name and default are both cut at the first full stop, so they reach the manager in the
  // same form; a name without one stays whole.
  if (Version == u"XPath 1.0")
    return OpenProcessorOrDefault(XPath10ProcessorManagerInstance(), getXPath10ProcessorName(),
                                  NameBeforeFullStop(Default(u"xpath_10_processor")));
  if (Version == u"XPath 2.0")
    return OpenProcessorOrDefault(XPath20ProcessorManagerInstance(), getXPath20ProcessorName(),
                                  NameBeforeFullStop(Default(u"xpath_20_processor")));
  if (Version == u"XPath 3.1")
    return OpenProcessorOrDefault(XPath31ProcessorManagerInstance(), getXPath31ProcessorName(),
                                  NameBeforeFullStop(Default(u"xpath_31_processor")));
  // A missing version element ends here too, since it reads as empty.
  throw QuillException(FormatText(u"Unknown XPath version: %s.", {Version}));
}

// -------------------------------------------------------------- XSLT
String CyXSLTTransformationOptions::ReadName(StringView Element) { return NameBeforeFullStop(Read(Element)); }

Ref<IyXSLTProcessor> CyXSLTTransformationOptions::getXSLT10Processor() {
  // A manager made without the Java host lists just the native processor, so any stored name leads
  // to that one. The 2.0 and 3.0 managers are then empty, and their getters return nil.
  return OpenProcessorOrDefault(XSLT10ProcessorManagerInstance(), getXSLT10ProcessorName(),
                                NameBeforeFullStop(Default(u"xslt_10_processor")));
}

Ref<IyXSLTProcessor> CyXSLTTransformationOptions::getXSLT20Processor() {
  return OpenProcessorOrDefault(XSLT20ProcessorManagerInstance(), getXSLT20ProcessorName(),
                                NameBeforeFullStop(Default(u"xslt_20_processor")));
}

Ref<IyXSLTProcessor> CyXSLTTransformationOptions::getXSLT30Processor() {
  return OpenProcessorOrDefault(XSLT30ProcessorManagerInstance(), getXSLT30ProcessorName(),
                                NameBeforeFullStop(Default(u"xslt_30_processor")));
}

// ----------------------------------------------------------- instances
namespace {

// Guards the three references below. It is not recursive and is held while an options object is
// constructed, so those constructors must not ask for any of these instances.
std::mutex OptionsLock;
Ref<IyXMLValidationOptions> ValidationOptions;
Ref<IyXPathEvaluationOptions> EvaluationOptions;
Ref<IyXSLTTransformationOptions> TransformationOptions;

// Made once, on the main thread (the settings service's thread): a worker
// that asks first waits for the main thread to make it, holding no lock
// meanwhile.
template <typename I, typename C>
Ref<I> Instance(Ref<I>& Slot) {
  {
    std::lock_guard Guard(OptionsLock);
    if (Slot) return Slot;
  }
  // The first guard has to be gone by now: the main thread takes the same lock in this function,
  // and a worker still holding it would wait for the main thread while the main thread waited for
  // it.
  InvokeAndWait([&Slot] {
    std::lock_guard Guard(OptionsLock);
    // Tested again because two workers may both have found the slot empty; the second call then
    // keeps the first one's object.
    if (!Slot) Slot = New<C>();
  });
  std::lock_guard Guard(OptionsLock);
  return Slot;
}

}  // namespace

Ref<IyXMLValidationOptions> XMLValidationOptionsInstance() {
  return Instance<IyXMLValidationOptions, CyXMLValidationOptions>(ValidationOptions);
}

Ref<IyXPathEvaluationOptions> XPathEvaluationOptionsInstance() {
  return Instance<IyXPathEvaluationOptions, CyXPathEvaluationOptions>(EvaluationOptions);
}

Ref<IyXSLTTransformationOptions> XSLTTransformationOptionsInstance() {
  return Instance<IyXSLTTransformationOptions, CyXSLTTransformationOptions>(TransformationOptions);
}

void ReleaseProcessorOptions() {
  // One lock covers all three, so no caller sees them half released. Asking again afterwards makes
  // a new object.
  std::lock_guard Guard(OptionsLock);
  ValidationOptions = nullptr;
  EvaluationOptions = nullptr;
  TransformationOptions = nullptr;
}
