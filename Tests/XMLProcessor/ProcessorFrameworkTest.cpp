// The processor framework without the Java host: stylesheet parameters and
// their text form, the processor options over "Preferences.xml" (also read
// by a worker while the main thread writes), the XML processor base's
// dispatch by document kind with the engine's processor, the XSLT base's
// transformation to a URL and its forgiving forms, the names of a
// stylesheet over its modules (cycles, unreadable modules) and the
// transformation scenarios.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Settings/Settings_y.h"
#include "Support/DocumentFolder.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLProcessor/XSLTExperts_y.h"

namespace {

// Gives narrow text, so that results can be joined to std::string literals and compared with what
// Reasons returns.
std::string FrameworkU8(StringView S) { return CharToUTF8Lenient(S); }

// A parameter text of name/value pairs.
String ParameterText(std::initializer_list<std::pair<String, String>> Items) {
  // NameEnd closes each name and ItemEnd closes each item, the last one included, so both act as
  // terminators and not as separators. An empty list gives an empty text, and an empty value still
  // makes an item.
  String T;
  for (const auto& [N, V] : Items)
    T += N + String(1, CyXSLTParameters::NameEnd) + V + String(1, CyXSLTParameters::ItemEnd);
  return T;
}

// Stands in for a parsed xsl:param. The "static" attribute is added only when a value is given, so
// an ordinary declaration lacks the attribute instead of carrying an empty one.
Ref<IyXSLTElement> ParamDeclaration(StringView ClarkName, StringView Select, StringView Static = u"") {
  // The two lists are parallel: the value at an index belongs to the name at the same index, so
  // anything added to one must be added to the other.
  std::vector<String> Names{u"name", u"select"}, Values{String(ClarkName), String(Select)};
  if (!Static.empty()) {
    Names.push_back(u"static");
    Values.push_back(String(Static));
  }
  return New<CyXSLTElementFixed>(Names, Values, u"");
}

class FrameworkFiles : public ::testing::Test, public TyDocumentFolder {
 protected:
  // Scenario lookups are cached, so the answers found in one test are dropped before the next one
  // runs with its own files.
  void TearDown() override { ClearXSLTScenarioCache(); }
};

// ------------------------------------------------------------ parameters

TEST(XSLTParametersTest, TextFormReadsNamesNamespacesAndDropsAnUnfinishedItem) {
  // The trailing "r" has its NameEnd but no ItemEnd. That makes it the unfinished item, and only
  // two of the three names are counted.
  const String Text = ParameterText({{u"{urn:n}p", u"1"}, {u"q", u""}}) + u"r" + String(1, CyXSLTParameters::NameEnd);
  auto P = New<CyXSLTParameters>(Text);
  ASSERT_EQ(2, P->getCount());
  // Ordinal Clark-name order: "q" before "{urn:n}p".
  EXPECT_EQ(u"q", P->getLocalNames(0));
  // A name without braces is in no namespace, which reads as an empty string and not as an error.
  EXPECT_EQ(u"", P->getNamespaces(0));
  EXPECT_EQ(u"", P->getValues(0));
  // The brace (0x7B) sorts after "q" (0x71), so the namespaced parameter comes second although it
  // was written first.
  EXPECT_EQ(u"p", P->getLocalNames(1));
  EXPECT_EQ(u"urn:n", P->getNamespaces(1));
  EXPECT_EQ(u"1", P->getValues(1));
  // Writing the text back uses the sorted order, so the output differs from the input even though
  // no finished item was lost.
  EXPECT_EQ(ParameterText({{u"q", u""}, {u"{urn:n}p", u"1"}}), P->getDataUnfiltered());
  // The opposite defect: the item is closed but has no NameEnd, so no name can be told from a
  // value and the item is dropped.
  EXPECT_EQ(0, New<CyXSLTParameters>(u"broken" + String(1, CyXSLTParameters::ItemEnd))->getCount());
}

TEST(XSLTParametersTest, DeclarationsDecideWhatIsPassed) {
  // Each row gives the user's value and the declaration of one parameter p, then what must come
  // out. The static row shows that the two flags are independent: its value is neither the default
  // nor passed on.
  struct {
    const char* Case;
    String Scenario;  // the user's value of p; "-" for none
    String Select, Static;
    bool IsDefault;
    bool Filtered;  // p is in getDataFiltered
  } Cases[] = {
      {"no user value: the declared default", u"-", u"'d'", u"", true, false},
      {"user value equal to the default", u"'d'", u"'d'", u"", true, false},
      {"user value that differs", u"'x'", u"'d'", u"", false, true},
      {"empty user value", u"", u"'d'", u"", true, false},
      {"static declaration", u"'x'", u"'d'", u"yes", false, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Case);
    // "-" gives an empty text with no item at all, whereas an empty Scenario gives an item for p
    // whose value is empty. Both count as the default, but they take different ways there.
    auto P = New<CyXSLTParameters>(C.Scenario == u"-" ? String() : ParameterText({{u"p", C.Scenario}}));
    Ref<IyXSLTElements> D = New<CyXSLTElements>();
    D->Insert(ParamDeclaration(u"p", C.Select, C.Static));
    // Merges the declarations into the user's values: a declared parameter without a value is
    // added with its default, and one that has a value gains its default beside it. Either way
    // there is one entry for p.
    P->AddForcedFromXSLT(D);
    ASSERT_EQ(1, P->getCount());
    // The user's text is kept as given. With an empty value getValues returns "" and not 'd',
    // although getIsDefaultValues is true.
    EXPECT_EQ(C.Scenario == u"-" ? C.Select : C.Scenario, P->getValues(0));
    EXPECT_EQ(C.IsDefault, P->getIsDefaultValues(0));
    EXPECT_EQ(C.Select, P->getDefaultValues(0));
    // With 'x' against the default 'd' the filtered text holds p; with 'd' against 'd' it is
    // empty, because the stylesheet would use that value anyway.
    EXPECT_EQ(C.Filtered, !P->getDataFiltered().empty());
  }
  // A value for an undeclared parameter is kept but never passed on.
  auto P = New<CyXSLTParameters>(ParameterText({{u"other", u"1"}}));
  P->AddForcedFromXSLT(New<CyXSLTElements>());
  EXPECT_TRUE(P->getDataFiltered().empty());
  EXPECT_FALSE(P->getDataUnfiltered().empty());
  // Without a declaration there is no default to compare with, so the default is empty and the
  // value does not count as one.
  EXPECT_EQ(u"", P->getDefaultValues(0));
  EXPECT_FALSE(P->getIsDefaultValues(0));
}

// ------------------------------------------------------------- options

TEST(ProcessorOptionsTest, NamesReadBackAndVersionsAreExact) {
  Ref<IyXSLTTransformationOptions> X = XSLTTransformationOptionsInstance();
  Ref<IyXPathEvaluationOptions> P = XPathEvaluationOptionsInstance();
  Ref<IyXMLValidationOptions> V = XMLValidationOptionsInstance();
  // The options are shared instances, so the values found here are kept and written back at the
  // end for the tests that follow.
  const String OldXSLT = X->getXSLT20ProcessorName(), OldVersion = P->getVersion(), OldXML = V->getXMLProcessorName();
  X->setXSLT20ProcessorName(u"Saxon-PE");
  EXPECT_EQ(u"Saxon-PE", X->getXSLT20ProcessorName());
  // A version after the name is cut off on the way through: "Saxon-PE.12.9" reads back as
  // "Saxon-PE".
  X->setXSLT20ProcessorName(u"Saxon-PE.12.9");
  EXPECT_EQ(u"Saxon-PE", X->getXSLT20ProcessorName());
  // A dot alone does not shorten a name: here the part after it belongs to the name and survives.
  V->setXMLProcessorName(u"My.Processor");
  EXPECT_EQ(u"My.Processor", V->getXMLProcessorName());
  P->setVersion(u"XPath 2.0");
  EXPECT_TRUE(P->getIsVersion20());
  EXPECT_FALSE(P->getIsVersion10() || P->getIsVersion31());
  // An empty version matches none of the three checks, and asking for a processor then throws
  // instead of falling back to some default version.
  P->setVersion(u"");
  EXPECT_FALSE(P->getIsVersion10() || P->getIsVersion20() || P->getIsVersion31());
  EXPECT_THROW(P->getXPathProcessor(), QuillException);
  X->setXSLT20ProcessorName(OldXSLT);
  P->setVersion(OldVersion);
  V->setXMLProcessorName(OldXML);
}

TEST(ProcessorOptionsTest, AWorkerReadsWholeValuesWhileTheMainThreadWrites) {
  Ref<IyXSLTTransformationOptions> X = XSLTTransformationOptionsInstance();
  const String Old = X->getXSLT30ProcessorName();
  std::atomic<bool> Stop{false};
  std::atomic<int> Bad{0};
  // The worker reads without pause and counts each name that is neither of the two being written.
  // Checks are left to the main thread, which looks at the counter after the join.
  std::thread Worker([&] {
    while (!Stop) {
      const String N = X->getXSLT30ProcessorName();
      if (N != u"Saxon-HE" && N != u"Processor-With-A-Much-Longer-Name") ++Bad;
    }
  });
  // The two names are 8 and 33 characters long, so a read that mixed an old length with new
  // characters would match neither. Odd steps write the short name, even steps the long one.
  for (int I = 0; I < 2000; ++I) X->setXSLT30ProcessorName(I % 2 ? u"Saxon-HE" : u"Processor-With-A-Much-Longer-Name");
  X->setXSLT30ProcessorName(u"Saxon-HE");
  // The flag has to be set before the join, because the worker's loop has no other way to end.
  Stop = true;
  Worker.join();
  EXPECT_EQ(0, Bad.load());
  // The old name is written back only after the worker has ended; it may be a third name, which
  // the worker would count as bad.
  X->setXSLT30ProcessorName(Old);
}

// A section written with a prefix: an option it lacks is made with that
// prefix in the section's namespace (the file's elements stay in one
// form), and reads back.
TEST(ProcessorOptionsTest, AMissingOptionOfAPrefixedSectionIsMadeWithThePrefix) {
  const Ref<IySettingsBlock> Block = GetSettings()->Open(u"Preferences.xml", false);
  const Ref<IXMLDOMNode> Plain = Block->Open(u"/VX:preferences/VX:xml_validation");
  // The namespace is taken from the existing section, so the replacement differs from it in the
  // prefix alone.
  const String NS = Plain->Get_namespaceURI();
  const Ref<IXMLDOMNode> Prefixed =
      Plain->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), u"p:xml_validation", NS);
  // Copies every child but the schematron option, which makes that option the missing one. Clones
  // are used so that the plain section keeps its own children and can be put back whole.
  for (Ref<IXMLDOMNode> C = Plain->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_baseName() != u"schematron_processor") Prefixed->appendChild(C->cloneNode(true));
  const Ref<IXMLDOMNode> Parent = Plain->Get_parentNode();
  // From here on the shared settings tree holds the prefixed section, and whatever reads the
  // preferences sees it until the swap is undone below.
  Parent->replaceChild(Prefixed, Plain);
  {
    // A new options object is made after the swap, so it works on the prefixed section and not on
    // a node found earlier.
    const Ref<IyXMLValidationOptions> V = New<CyXMLValidationOptions>();
    // A missing option reads as empty, and the read alone does not fail.
    EXPECT_EQ(V->getSchematronProcessorName(), u"");
    V->setSchematronProcessorName(u"My.Schematron");
    EXPECT_EQ(V->getSchematronProcessorName(), u"My.Schematron");
    // The setter appends the new element, so it is found as the section's last child.
    const Ref<IXMLDOMNode> Made = Prefixed->Get_lastChild();
    EXPECT_EQ(Made->Get_nodeName(), u"p:schematron_processor");
    EXPECT_EQ(Made->Get_namespaceURI(), NS);
    // The path uses the prefix VX while the element is written with p; it is still found because
    // the namespace decides and not the prefix.
    EXPECT_EQ(Block->Open(u"/VX:preferences/VX:xml_validation/VX:schematron_processor")->Get_text(), u"My.Schematron");
  }
  // Puts the untouched original back, which also discards the value written above.
  Parent->replaceChild(Plain, Prefixed);
}

// The background check's time limit: whole seconds from 1 to 86400 as
// written; anything else (0 too, which would end every check at once) is
// the 60 s default.
TEST(ProcessorOptionsTest, TheBackgroundTimeLimitIsOneSecondToADay) {
  const Ref<IySettingsBlock> Block = GetSettings()->Open(u"Preferences.xml", false);
  // This is the live node of the preferences. The cases below write to it directly, so that texts
  // the options' own setter might treat otherwise are stored exactly as listed.
  const Ref<IXMLDOMNode> Node = Block->Open(u"/VX:preferences/VX:xml_validation/VX:background_time_limit");
  ASSERT_TRUE(Node);
  const String Old = Node->Get_text();
  // 86400 is 24 * 60 * 60, the last accepted number, and 86401 is the first refused one. "00" is
  // zero in another spelling, "-5" and "1.5" are not plain digits, and "123456" is well past the
  // limit.
  const struct {
    const char16_t* Written;
    Integer Seconds;
  } Cases[] = {{u"1", 1},      {u"30", 30}, {u"86400", 86400}, {u"0", 60},      {u"00", 60},
               {u"86401", 60}, {u"", 60},   {u"-5", 60},       {u"123456", 60}, {u"1.5", 60}};
  for (const auto& C : Cases) {
    Node->Set_text(C.Written);
    // The option itself hands back the raw text, even a useless one; the range check and the
    // default belong to ReadBackgroundTimeLimitPreference alone.
    EXPECT_EQ(New<CyXMLValidationOptions>()->getBackgroundTimeLimit(), String(C.Written));
    EXPECT_EQ(ReadBackgroundTimeLimitPreference(), C.Seconds) << CharToUTF8Lenient(C.Written);
  }
  Node->Set_text(Old);
}

// ------------------------------------------------------- XML processor base

using ProcessorBaseTest = FrameworkFiles;

// Validate returns true only for a document checked against a grammar. Without one it returns
// false, and the severity of the single message tells a well-formed document from a faulty one.
TEST_F(ProcessorBaseTest, DocumentsWithoutGrammarAnswerTheirOutcome) {
  Ref<IyXMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> E;
  Ref<IyXMLInputData> Plain = Input("plain.xml", "<a/>");
  EXPECT_FALSE(P->Validate(Plain, E));
  ASSERT_EQ(1, E->getCount());
  // False together with errOk means "nothing to validate against", so a caller must not take the
  // return value alone for a failure.
  EXPECT_EQ(errOk, E->getXMLErr(0)->getSeverity());
  EXPECT_EQ(FrameworkU8(Plain->getFiletype()->getLongDisplayName__NEW__()) + " is well-formed.\n", Reasons(E));

  // A root in a namespace raises the outcome from errOk to errError: a schema for urn:x would be
  // expected and none is given. The message names the namespace and carries an empty processor
  // name.
  EXPECT_FALSE(P->Validate(Input("ns.xml", "<a xmlns='urn:x'/>"), E));
  ASSERT_EQ(1, E->getCount());
  EXPECT_EQ(errError, E->getXMLErr(0)->getSeverity());
  EXPECT_EQ(u"", E->getXMLErr(0)->getProcessorInfo()->getName());
  EXPECT_NE(std::string::npos, Reasons(E).find("namespace {urn:x}"));

  EXPECT_FALSE(P->Validate(Input("bad.xml", "<a><b></a>"), E));
  EXPECT_EQ(errError, E->getXMLErr(0)->getSeverity()) << Reasons(E);
  // The reassuring message belongs to documents that parsed; it must not follow a parse error.
  EXPECT_EQ(std::string::npos, Reasons(E).find("well-formed."));
}

TEST_F(ProcessorBaseTest, RequestsThatCannotBeServedAreOneFatalMessage) {
  Ref<IyXMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> E;
  // The length 5 is passed for the binary text because it contains a null byte, at which a plain
  // literal would end after three bytes.
  const std::pair<std::string, std::string> Cases[] = {
      {"t.bin", std::string("\x01\x02\x03\x00\xFF", 5)},
      {"t.txt", "just text"},
      {"t.html", "<html><body/></html>"},
      {"t.rnc", "element a { empty }"},
      {"t.rng", "<element name='a' xmlns='http://relaxng.org/ns/structure/1.0'><empty/></element>"}};
  for (const auto& [Name, Text] : Cases) {
    SCOPED_TRACE(Name);
    Ref<IyXMLInputData> D = Input(Name, Text);
    // CanValidate and Validate have to agree: a type refused by the first gets exactly one fatal
    // message from the second. E is reused over the cases, so a count of 1 also shows that each
    // call starts a new list.
    EXPECT_FALSE(P->CanValidate(D->getFiletype()));
    EXPECT_FALSE(P->Validate(D, E));
    ASSERT_EQ(1, E->getCount());
    EXPECT_EQ("Cannot validate.\n", Reasons(E));
    EXPECT_EQ(errFatal, E->getXMLErr(0)->getSeverity());
  }
  Ref<IyXMLInputData> Text = Input("c.txt", "just text");
  EXPECT_FALSE(P->Check(Text, E));
  // Check words its refusal differently from Validate: it names the file type, so the expected
  // text is built from the type's own display name.
  EXPECT_EQ("Cannot check " + FrameworkU8(Text->getFiletype()->getDisplayNameLong(u"x")) + ".\n", Reasons(E));
}

TEST_F(ProcessorBaseTest, JSONIsCheckedThroughTheJSONProcessor) {
  Ref<IyXMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> E;
  Ref<IyXMLInputData> Good = Input("a.json", "{\"a\": [1, 2]}");
  // CanCheck answers no for JSON, yet Check succeeds, since Check hands the document on to another
  // processor. CanCheck is therefore not a full forecast of what Check accepts.
  EXPECT_FALSE(P->CanCheck(Good->getFiletype()));
  EXPECT_TRUE(P->Check(Good, E));
  EXPECT_FALSE(P->Check(Input("b.json", "{\"a\": }"), E));
  // The message carries the name of the processor that did the work and not that of the one that
  // was asked.
  EXPECT_EQ(u"JSON Processor", E->getXMLErr(0)->getProcessorInfo()->getName());
}

TEST_F(ProcessorBaseTest, SchemaFilesKeepOnlyTheirOwnErrors) {
  Ref<IyXMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> E;
  // The probe's root is declared by neither: only the schema's faults stay.
  EXPECT_TRUE(P->Validate(Input("good.dtd", "<!ELEMENT a EMPTY>"), E)) << Reasons(E);
  // After a success the list may be null as well as empty, so the count is guarded.
  EXPECT_EQ(0, E ? E->getCount() : 0);
  EXPECT_FALSE(P->Validate(Input("bad.dtd", "<!ELEMENT a (b>"), E));
  ASSERT_GT(E->getCount(), 0);
  // A schema is tested by way of a probe document at the placeholder URL. Errors located there
  // concern the probe and must not reach the user.
  for (Integer I = 0; I < E->getCount(); ++I)
    EXPECT_NE(PlaceholderFileURL()->getToStr(), E->getXMLErr(I)->getLocation()->getURL());
  EXPECT_TRUE(P->Validate(Input("good.xsd",
                                "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                                "<xs:element name='a'/></xs:schema>"),
                          E))
      << Reasons(E);
  // The file is well-formed XML, but it refers to a type that the schema namespace does not
  // define, so only a real schema check can reject it.
  EXPECT_FALSE(P->Validate(Input("bad.xsd",
                                 "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                                 "<xs:element name='a' type='xs:nothing'/></xs:schema>"),
                           E));
  EXPECT_GT(E->getCount(), 0);
}

TEST_F(ProcessorBaseTest, DocumentsWithADTDOrSchemaAreValidated) {
  Ref<IyXMLProcessor> P = New<CyMS6XMLProcessor>();
  Ref<IyXMLErrs> E;
  // The DTD is stored next to the documents, so the relative system identifier 'a.dtd' resolves
  // against their URL.
  Put("a.dtd", "<!ELEMENT a (b)><!ELEMENT b EMPTY>");
  EXPECT_TRUE(P->Validate(Input("v.xml", "<!DOCTYPE a SYSTEM 'a.dtd'><a><b/></a>"), E)) << Reasons(E);
  // The DTD demands one b inside a, so the empty a is well-formed but invalid.
  EXPECT_FALSE(P->Validate(Input("i.xml", "<!DOCTYPE a SYSTEM 'a.dtd'><a/>"), E));
  Put("s.xsd",
      "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:s' elementFormDefault='qualified'>"
      "<xs:element name='a' type='xs:int'/></xs:schema>");
  // The schemaLocation pairs the namespace urn:s with the relative file s.xsd. The next document
  // differs only in its content: "five" is no xs:int, while 5 is.
  EXPECT_TRUE(P->Validate(Input("sv.xml",
                                "<a xmlns='urn:s' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                                "xsi:schemaLocation='urn:s s.xsd'>5</a>"),
                          E))
      << Reasons(E);
  EXPECT_FALSE(P->Validate(Input("si.xml",
                                 "<a xmlns='urn:s' xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
                                 "xsi:schemaLocation='urn:s s.xsd'>five</a>"),
                           E));
}

// ----------------------------------------------------------- XSLT base

// A processor whose run fails with the given messages.
class TyScriptedXSLTProcessor final : public CyXSLTProcessor {
 public:
  explicit TyScriptedXSLTProcessor(std::vector<Ref<IyXMLErr>> Errs) : _Errs(std::move(Errs)) {}
  using CyXSLTProcessor::TransformFromXOMInputTree;
  // The run itself is replaced, while the base class's other transformation forms stay in use and
  // end here. That lets a test choose the messages and watch what the base makes of them.
  bool TransformFromXOMInputTree(const Ref<IyXMLInputData>&, const Ref<IyXSLTParameters>&, const Ref<IyXOMInputTree>&,
                                 const Ref<IyOutputStream>& OutputStream, const Ref<IXMLDOMXSLTTraceList>&, bool,
                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>&) override {
    // Eight bytes are written before the outcome is known, so a failing run leaves partial output
    // behind, which the base must not present as a result.
    OutputStream->Write("<partial", 8);
    XMLErrs = New<CyXMLErrs>(_Errs);
    // Any message makes the run fail, even a lone warning. The forgiving forms thus have something
    // to turn into a success.
    return _Errs.empty();
  }
  bool Validate(const Ref<IyXMLInputData>&, const Ref<IyXSLTParameters>&, const Ref<IyXMLInputData>&,
                Ref<IyXMLErrs>& XMLErrs) override {
    XMLErrs = New<CyXMLErrs>(_Errs);
    return _Errs.empty();
  }
  bool CanValidate(const Ref<IyFiletype>&) override { return true; }
  Ref<IyXOMProcessor> OpenXOMProcessor() override { return New<CyMS6XOMProcessor>(); }
  Ref<IyProcessorInfo> getProcessorInfo() override { return New<CyProcessorInfo>(u"Scripted", u"Scripted"); }

 private:
  std::vector<Ref<IyXMLErr>> _Errs;
};

// Location and reason are fixed, because the tests using this vary only the error code and the
// severity.
Ref<IyXMLErr> Err(StringView ID, TyXMLErrSeverity Severity) {
  return New<CyXMLErr>(u"file:///s.xsl", u"reason", u"", ID, Severity);
}

using XSLTBaseTest = FrameworkFiles;

TEST_F(XSLTBaseTest, OutputAtAURLHoldsTheWholeResultOnlyOnSuccess) {
  Ref<IyXSLTProcessor> P = New<CyMS6XSLTProcessor>();
  // 1500 items of 100 bytes: past the memory part of the storage.
  Ref<IyXMLInputData> XSL = Input("big.xsl",
                                  "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                                  "<xsl:param name='n'/><xsl:output method='text'/>"
                                  "<xsl:template match='/'><xsl:for-each select='//i[position() &lt;= $n]'>"
                                  "<xsl:text>0123456789012345678901234567890123456789012345678901234567890123456789"
                                  "012345678901234567890123456789</xsl:text></xsl:for-each></xsl:template>"
                                  "</xsl:stylesheet>");
  // The input holds 2000 items and the parameter n is 1500, so the output size also proves that
  // the parameter reached the stylesheet: 1500 * 100 = 150000 bytes, against 200000 without the
  // limit.
  std::string Items = "<r>";
  for (int I = 0; I < 2000; ++I) Items += "<i/>";
  Items += "</r>";
  auto Params = New<CyXSLTParameters>();
  Params->Add(u"n", u"", u"1500");
  Ref<IyXMLInputData> Out;
  Ref<IyXMLErrs> E, M;
  ASSERT_TRUE(
      P->TransformFromXMLInputData(XSL, Params, Input("in.xml", Items), New<CyURL>(URL("out.txt")), nullptr, Out, E, M))
      << Reasons(E);
  ASSERT_TRUE(Out);
  EXPECT_EQ(URL("out.txt"), Out->getFiletype()->getURL()->getToStr());
  // The buffer is larger than the expected result, so surplus output would show up in N instead of
  // being cut off at the right size.
  std::string Bytes(200000, '\0');
  Int64 N = 0, Got;
  // A read may return less than was asked for, so the loop goes on from offset N until a read
  // gives nothing more.
  Ref<IyRewindableInputStream> S = Out->OpenRewindableInputStream();
  while ((Got = S->Read(Bytes.data() + N, Int64(Bytes.size()) - N)) > 0) N += Got;
  EXPECT_EQ(150000, N);
  EXPECT_EQ("0123", Bytes.substr(0, 4));

  // Out still holds the first result at this point. The failing run has to reset it to null, or
  // the caller would take the old document for the new one.
  Ref<IyXSLTProcessor> Failing = New<TyScriptedXSLTProcessor>(std::vector<Ref<IyXMLErr>>{Err(u"XTDE0640", errError)});
  EXPECT_FALSE(Failing->TransformFromXMLInputData(XSL, Params, Input("in.xml", "<a/>"), New<CyURL>(URL("o2.txt")),
                                                  nullptr, Out, E, M));
  EXPECT_FALSE(Out);
}

TEST_F(XSLTBaseTest, ForgivingFormsDropOnlyTheirErrors) {
  Ref<IyXMLInputData> XSL = Input("s.xsl", "<x/>"), XML = Input("d.xml", "<d/>");
  auto Params = New<CyXSLTParameters>();
  // Runs one entry point on a processor that reports Errs: 0 is the plain form, 1 drops warnings,
  // 2 also drops the three codes in its name, and 3 is validation. Left receives the number of
  // messages that remain.
  auto Run = [&](std::vector<Ref<IyXMLErr>> Errs, int Form, Integer& Left) {
    Ref<IyXSLTProcessor> P = New<TyScriptedXSLTProcessor>(std::move(Errs));
    AnsiString Bytes;
    Ref<IyOutputStream> Out = New<CyAnsiStringOutputStream>(Bytes);
    Ref<IyXMLErrs> E, M;
    bool R = false;
    if (Form == 0) R = P->TransformFromXMLInputData(XSL, Params, XML, Out, nullptr, false, E, M);
    if (Form == 1) R = P->TransformFromXMLInputDataIgnoreWarnings(XSL, Params, XML, Out, nullptr, false, E, M);
    if (Form == 2)
      R = P->TransformFromXMLInputDataIgnoreWarningsFORG0001XTDE0980XPTY0004(XSL, Params, XML, Out, nullptr, false, E,
                                                                             M);
    if (Form == 3) R = P->ValidateIgnoreTermination(XSL, Params, nullptr, E);
    Left = E ? E->getCount() : 0;
    return R;
  };
  Integer Left;
  // The plain form is the baseline: it drops nothing, so the warning stays and the result is
  // false.
  EXPECT_FALSE(Run({Err(u"", errWarning)}, 0, Left));
  EXPECT_EQ(1, Left);
  // Once the warning is dropped the list is empty, and the forgiving form turns the failed run
  // into a success.
  EXPECT_TRUE(Run({Err(u"", errWarning)}, 1, Left));
  EXPECT_EQ(0, Left);
  EXPECT_FALSE(Run({Err(u"FORG0001", errError)}, 1, Left));
  EXPECT_TRUE(Run({Err(u"FORG0001", errError), Err(u"", errWarning)}, 2, Left));
  // Of the two errors only FORG0001 is forgiven. XTDE0640 remains, so one message is left and the
  // result stays false.
  EXPECT_FALSE(Run({Err(u"FORG0001", errError), Err(u"XTDE0640", errError)}, 2, Left));
  EXPECT_EQ(1, Left);
  // Validation forgives FODC0002, a document that could not be retrieved, but not XTSE0010, which
  // is a static error in the stylesheet itself.
  EXPECT_TRUE(Run({Err(u"FODC0002", errError)}, 3, Left));
  EXPECT_FALSE(Run({Err(u"XTSE0010", errError)}, 3, Left));
}

// ------------------------------------------------------------ XSLT names

std::string Stylesheet(const std::string& Body, const std::string& Root = "stylesheet") {
  return "<xsl:" + Root + " version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' xmlns:f='urn:f'>" + Body +
         "</xsl:" + Root + ">";
}

std::vector<std::string> Names(const Ref<IyXSLTElements>& S) {
  std::vector<std::string> R;
  for (Integer I = 0; I < S->getCount(); ++I) R.push_back(FrameworkU8(S->getItems(I)->getName()));
  return R;
}

using XSLTNamesTest = FrameworkFiles;

TEST_F(XSLTNamesTest, OneFileGivesItsTopLevelDeclarationsByClarkName) {
  // Contains v twice, as a static variable and as a parameter, the function f:g twice, a function
  // with the unbound prefix nope, and a parameter inside a template. The last two must not appear
  // in any list.
  const String U1 =
      Put("one.xsl", Stylesheet("<xsl:param name='p' select='1'/><xsl:variable name='v' static='yes' select='2'/>"
                                "<xsl:param name='v'/><xsl:function name='f:g'/><xsl:function name='f:g'/>"
                                "<xsl:function name='nope:h'/><xsl:template name='t' mode='m1 m2'>"
                                "<xsl:param name='local'/></xsl:template><xsl:template match='/' mode='#all'/>",
                                "transform"));
  Ref<IyXSLTElements> S = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectVariableClarkNames(New<CyURL>(U1), S, false);
  EXPECT_EQ((std::vector<std::string>{"p", "v"}), Names(S));
  EXPECT_EQ(u"Transform parameter reference.", S->getItems(0)->getAnnotation());
  // The first declaration of a name wins: v is annotated as a variable although a parameter v
  // follows.
  EXPECT_EQ(u"Variable reference.", S->getItems(1)->getAnnotation());
  S = New<CyXSLTElements>();
  // With true only static declarations are collected, so p is left out and v remains.
  New<CyXSLTExpertInFiles>()->CollectVariableClarkNames(New<CyURL>(U1), S, true);
  EXPECT_EQ((std::vector<std::string>{"v"}), Names(S));
  S = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectFunctionClarkNames(New<CyURL>(U1), S, false);
  EXPECT_EQ((std::vector<std::string>{"{urn:f}g"}), Names(S));
  S = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectTemplateClarkModes(New<CyURL>(U1), S);
  // Neither template yields a mode: the one listing m1 and m2 has no match attribute, and the one
  // with a match has only the token #all.
  EXPECT_TRUE(Names(S).empty());
}

TEST_F(XSLTNamesTest, ModulesInACycleAreVisitedOnceAndReported) {
  // main imports a and includes b; a imports main back and itself; b includes
  // a (already visited, no cycle) and a module that does not exist.
  const String Main = Put("main.xsl", Stylesheet("<xsl:import href='a.xsl'/><xsl:include href='b.xsl'/>"
                                                 "<xsl:param name='p' select=\"'main'\"/>"));
  Put("a.xsl", Stylesheet("<xsl:import href='main.xsl'/><xsl:import href='a.xsl'/>"
                          "<xsl:param name='p' select=\"'a'\"/><xsl:param name='q'/>"));
  Put("b.xsl", Stylesheet("<xsl:include href='a.xsl'/><xsl:include href='missing.xsl'/><xsl:param name='r'/>"));
  Ref<IyXSLTElements> S = New<CyXSLTElements>();
  Ref<CyXSLTExpertInFiles> X = New<CyXSLTExpertInFiles>();
  X->CollectParameterClarkNames(New<CyURL>(Main), S);
  // Both main and a declare p, but it is listed once, and the select value checked next is the one
  // from main. The importing module is therefore read before the modules it imports.
  EXPECT_EQ((std::vector<std::string>{"p", "q", "r"}), Names(S));
  EXPECT_EQ(u"'main'", S->getItems(0)->getValues(u"select"));
  const std::string R = Reasons(X->getXMLErrs());
  EXPECT_NE(std::string::npos, R.find("main.xsl imports or includes itself")) << R;
  EXPECT_NE(std::string::npos, R.find("a.xsl imports or includes itself")) << R;
  EXPECT_NE(std::string::npos, R.find("missing.xsl")) << R;
  // The three messages are a importing main, a importing itself, and the missing file. That b
  // includes a again adds none, since a is not among the modules leading to b.
  EXPECT_EQ(3, X->getXMLErrs()->getCount()) << R;

  // 7 is neither of the expected results, so the checks show that the listener really wrote to
  // Depth.
  Integer Depth = 7;
  New<CyXSLTStylesheetCollector>(New<CyXSLTStylesheetCollectorURLListener>(New<CyURL>(URL("b.xsl")), Depth))
      ->Collect(New<CyURL>(Main));
  // The starting stylesheet has depth 0 and b is included by it directly, hence 1. A URL that is
  // never reached gives -1, as the plain document shows.
  EXPECT_EQ(1, Depth);
  New<CyXSLTStylesheetCollector>(New<CyXSLTStylesheetCollectorURLListener>(New<CyURL>(URL("b.xsl")), Depth))
      ->Collect(New<CyURL>(Put("plain.xml", "<a/>")));
  EXPECT_EQ(-1, Depth);
}

// ------------------------------------------------------------ scenarios

using ScenariosTest = FrameworkFiles;

TEST_F(ScenariosTest, TheDeepestScenarioServesAModuleAndPreparesFilteredParameters) {
  const String Main = Put("m.xsl", Stylesheet("<xsl:import href='lib.xsl'/><xsl:param name='a' select=\"'da'\"/>"
                                              "<xsl:param name='b' select=\"'db'\"/>"));
  const String Lib = Put("lib.xsl", Stylesheet("<xsl:param name='c' select=\"'dc'\"/>"));
  const String Doc = Put("doc.xml", "<doc/>");
  // The scenario list outlives a single test, so sizes are compared with this earlier copy and not
  // with fixed numbers.
  const auto OldRows = XSLTScenarioRows();
  const Ref<IyURL> LibURL = New<CyURL>(Lib);
  // This lookup finds nothing, and that answer is cached too. It is needed so that the lookup
  // after the scenario is stored can prove that the stale "none" was dropped.
  EXPECT_FALSE(FindXSLTScenario(LibURL));
  // The four parameters cover the cases of filtering: a equals its default, b differs, c is
  // declared only in the imported module, and z is declared nowhere.
  AddXSLTScenario(Main, Doc, ParameterText({{u"a", u"'da'"}, {u"b", u"'xb'"}, {u"c", u"'xc'"}, {u"z", u"1"}}), u"", u"",
                  u"", u"", u"");
  EXPECT_TRUE(FindXSLTScenario(LibURL)) << "storing a scenario drops the cached answers";
  ClearXSLTScenarioCache();
  Ref<IyXSLTScenario> S = FindXSLTScenario(LibURL);
  ASSERT_TRUE(S);
  EXPECT_EQ(Main, S->getXSLTURL());
  // The same stylesheet and document replace the existing row instead of adding one, so the list
  // has grown by one in all. The call after the check restores the four parameters that the rest
  // of the test needs.
  AddXSLTScenario(Main, Doc, ParameterText({{u"b", u"'yb'"}}), u"", u"", u"", u"", u"");
  EXPECT_EQ(OldRows.size() + 1, XSLTScenarioRows().size());
  AddXSLTScenario(Main, Doc, ParameterText({{u"a", u"'da'"}, {u"b", u"'xb'"}, {u"c", u"'xc'"}, {u"z", u"1"}}), u"", u"",
                  u"", u"", u"");

  Ref<IyXMLInputData> XSLTInputData, XMLInputData;
  Ref<IyXSLTParameters> P;
  // Asked with the module's URL, it opens the main stylesheet and the scenario's document, and
  // passes on the filtered parameters.
  PrepareXSLTTransformationByXSLT(LibURL, XSLTInputData, P, XMLInputData);
  EXPECT_EQ(Main, XSLTInputData->getFiletype()->getURL()->getToStr());
  ASSERT_TRUE(XMLInputData);
  EXPECT_EQ(Doc, XMLInputData->getFiletype()->getURL()->getToStr());
  // b and c are left: a was dropped as equal to 'da' and z as undeclared. That c survives shows
  // that declarations are collected over the imported modules as well.
  ASSERT_EQ(2, P->getCount());
  EXPECT_EQ(u"b", P->getClarkNames(0));
  EXPECT_EQ(u"c", P->getClarkNames(1));
  // Scenarios looked up by document are kept apart from those looked up by stylesheet, so adding
  // one kind does not create the other.
  EXPECT_FALSE(GetXMLScenario(New<CyURL>(Doc)));

  // Validation: a module's scenario opens the main stylesheet through the
  // redirector; the main stylesheet given as input is validated as given
  // (the caller's snapshot), not opened a second time.
  bool HasXMLURL = false;
  const Ref<IyXMLInputData> Module = RedirectorInstance()->OpenAsXMLInputData(LibURL);
  PrepareXSLTValidationByXSLTInputData(Module, XSLTInputData, P, HasXMLURL);
  EXPECT_EQ(Main, XSLTInputData->getFiletype()->getURL()->getToStr());
  EXPECT_TRUE(HasXMLURL);
  const Ref<IyXMLInputData> Given = RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(Main));
  PrepareXSLTValidationByXSLTInputData(Given, XSLTInputData, P, HasXMLURL);
  // This compares the objects themselves and not their URLs, because a second opening of the same
  // file would have an equal URL.
  EXPECT_TRUE(XSLTInputData == Given);
}

TEST_F(ScenariosTest, OfTwoScenariosAtTheSameDepthTheFirstInTheListWins) {
  // The shared module is imported directly by both stylesheets, so it has depth 1 in each and
  // depth cannot decide between them.
  const String Shared = Put("shared.xsl", Stylesheet(""));
  const String One = Put("one.xsl", Stylesheet("<xsl:import href='shared.xsl'/>"));
  const String Two = Put("two.xsl", Stylesheet("<xsl:import href='shared.xsl'/>"));
  const String Doc = Put("doc.xml", "<doc/>");
  AddXSLTScenario(Two, Doc, u"", u"", u"", u"", u"", u"");
  AddXSLTScenario(One, Doc, u"", u"", u"", u"", u"", u"");
  // The order of the list is read back and not assumed from the order of the two calls above.
  // Row[0] is the stylesheet's URL, and the first row matching either one gives the expected
  // winner.
  String First;
  for (const TyScenarioRow& Row : XSLTScenarioRows())
    if (First.empty() && (Row[0] == One || Row[0] == Two)) First = Row[0];
  ClearXSLTScenarioCache();
  const Ref<IyXSLTScenario> S = FindXSLTScenario(New<CyURL>(Shared));
  ASSERT_TRUE(S);
  EXPECT_EQ(First, S->getXSLTURL());
}

TEST_F(ScenariosTest, AWorkerReadsWholeSortedListsWhileTheMainThreadAdds) {
  XMLScenarioRows();  // loaded on the main thread before the worker asks
  std::atomic<bool> Stop{false};
  std::atomic<int> Bad{0};
  std::thread Worker([&] {
    while (!Stop) {
      // Takes its own copy of the list, so the comparison of neighbours below works on one state
      // while the main thread goes on adding. The documents in Row[1] must rise strictly, so a
      // duplicate counts as bad just like a wrong order.
      const auto Rows = XMLScenarioRows();
      for (size_t I = 1; I < Rows.size(); ++I)
        if (!(Rows[I - 1][1] < Rows[I][1])) ++Bad;
    }
  });
  // 100 calls go over 50 documents: the first half inserts and the second half replaces, so the
  // worker meets both kinds of change. The names sort as text, with d10.xml before d2.xml, so
  // inserts also land inside the list.
  for (int I = 0; I < 100; ++I)
    AddXMLScenario(u"s.xsl", URL("d" + std::to_string(I % 50) + ".xml"), u"", u"", u"", u"", u"", u"");
  Stop = true;
  Worker.join();
  EXPECT_EQ(0, Bad.load());
  // d7.xml was written twice, at steps 7 and 57, and must still be found after the replacement.
  ASSERT_TRUE(GetXMLScenario(New<CyURL>(URL("d7.xml"))));
  EXPECT_EQ(u"s.xsl", GetXMLScenario(New<CyURL>(URL("d7.xml")))->getXSLTURL());
}

}  // namespace
