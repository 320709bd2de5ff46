// The failure reports of the Schematron processors that need no Java, so
// that they run under the sanitizers too: a step that fails without an
// error (named, not read past), exception messages holding "%" (the
// argument of the text, never its format), and the trace-back of a failed
// traced run through the three trace lists.
#include <gtest/gtest.h>

#include "Support/DocumentFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/SchematronProcessor_y.h"

namespace {

std::string SchFailU8(StringView S) { return CharToUTF8Lenient(S); }

// A tree that stands for a parsed document; the silent processor never reads it.
class TySilentTree final : public CyObject, public virtual IyXOMInputTree {
 public:
  Ref<IyFiletype> Filetype() override { return nullptr; }
};

// Only the opening of a tree gives an object; the other lookups answer null. That is enough for a
// run to get past its inputs, so that the transformation is the step that fails.
class TySilentXOM final : public CyXOMProcessor {
 public:
  Ref<IXMLDOMDocument2> OpenXMLDOMDocument(const Ref<IyXMLInputData>&, Ref<IyXMLErrs>&) override { return nullptr; }
  Ref<IyXOMInputTree> OpenXOMInputTreeFromXMLInputData(const Ref<IyXMLInputData>&, Ref<IyXMLErrs>&) override {
    return New<TySilentTree>();
  }
  Ref<IXMLDOMNode> Find(const Ref<IyXOMInputTree>&, Integer, Integer) override { return nullptr; }
  Ref<IyFastStringList> GetAllAttributeNames(const Ref<IyXOMInputTree>&) override { return nullptr; }
  Ref<IyFastStringList> GetAllElementNames(const Ref<IyXOMInputTree>&) override { return nullptr; }
  Ref<IyProcessorInfo> getProcessorInfo() override { return New<CyProcessorInfo>(u"Silent", u"Silent"); }
};

// A transformation that fails and reports nothing, as no real one does.
class TySilentXSLT final : public CyXSLTProcessor {
 public:
  explicit TySilentXSLT(bool WithMessage) : _WithMessage(WithMessage) {}
  using CyXSLTProcessor::TransformFromXOMInputTree;
  // This override would hide the base class's other overloads of the same name; the using
  // declaration before it keeps them callable.
  bool TransformFromXOMInputTree(const Ref<IyXMLInputData>&, const Ref<IyXSLTParameters>&, const Ref<IyXOMInputTree>&,
                                 const Ref<IyOutputStream>&, const Ref<IXMLDOMXSLTTraceList>&, bool,
                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErrs>& XSLTMessages) override {
    // Both lists are set and XMLErrs stays empty, so the return value is the only sign of failure.
    // A caller that took the first error without counting would read past the end.
    XMLErrs = New<CyXMLErrs>();
    // The text goes into the messages, not into the errors, so the caller has to look in both
    // lists.
    XSLTMessages = _WithMessage ? Ref<IyXMLErrs>(New<CyXMLErrs>(Ref<IyXMLErr>(New<CyXMLErr>(u"said why"))))
                                : Ref<IyXMLErrs>(New<CyXMLErrs>());
    return false;
  }
  // Fails too, and leaves the caller's error list as it was.
  bool Validate(const Ref<IyXMLInputData>&, const Ref<IyXSLTParameters>&, const Ref<IyXMLInputData>&,
                Ref<IyXMLErrs>&) override {
    return false;
  }
  bool CanValidate(const Ref<IyFiletype>&) override { return true; }
  Ref<IyXOMProcessor> OpenXOMProcessor() override { return New<TySilentXOM>(); }
  Ref<IyProcessorInfo> getProcessorInfo() override { return New<CyProcessorInfo>(u"Silent", u"Silent"); }

 private:
  bool _WithMessage;
};

class TySilentSchematron final : public CySchematronProcessor {
 public:
  // After the first entry, the include, expand and compile sheets are listed twice in the same
  // order. Their content does not affect the outcome, because the silent transformation ignores
  // its arguments.
  explicit TySilentSchematron(bool WithMessage)
      : CySchematronProcessor(New<CyProcessorInfo>(u"Silent", u"Silent"), true, false,
                              {u"", u"Schematron/schematron-include.xsl", u"Schematron/schematron-expand.xsl",
                               u"Schematron/schematron-compile.xsl", u"Schematron/schematron-include.xsl",
                               u"Schematron/schematron-expand.xsl", u"Schematron/schematron-compile.xsl"},
                              New<TySilentXSLT>(WithMessage)) {}
};

class SchematronFailuresTest : public ::testing::Test {
 protected:
  // ClearCache is static: what it clears belongs to the class and would otherwise last from one
  // test into the next.
  void SetUp() override { CySchematronProcessor::ClearCache(); }
  Ref<IyXMLModelSchemas> List(std::initializer_list<std::string> Names) {
    Ref<IyXMLModelSchemas> L = New<CyXMLModels>()->getSchematronSchemas();
    // Adds URLs only, in the order given; the files are put in the folder separately.
    for (const std::string& N : Names) L->Add(Folder.URL(N), New<CyLocation>(-1, -1, -1, -1));
    return L;
  }
  TyDocumentFolder Folder;
};

TEST_F(SchematronFailuresTest, AStepThatFailsSilentlyIsNamedNotReadPast) {
  Folder.Put("s.sch", "<schema xmlns='http://purl.oclc.org/dsdl/schematron'/>");
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(
      New<TySilentSchematron>(false)->RunXSLTransformations(Folder.Input("d.xml", "<a/>"), List({"s.sch"}), false, E));
  // An ASSERT, since the lines below take the first error. Two empty lists and a false return must
  // become exactly one error, made by the processor itself.
  ASSERT_TRUE(E && E->getCount() == 1);
  EXPECT_EQ(Reasons(E), "The Schematron include step failed without reporting why.\n");
  // The step works on the schema, so the error lies there and not at d.xml.
  EXPECT_EQ(SchFailU8(E->getXMLErr(0)->getLocation()->getURL()), SchFailU8(Folder.URL("s.sch")));
  EXPECT_EQ(E->getXMLErr(0)->getSeverity(), errFatal);
  // With a message but no error: the message, at the schema.
  EXPECT_FALSE(
      New<TySilentSchematron>(true)->RunXSLTransformations(Folder.Input("d.xml", "<a/>"), List({"s.sch"}), false, E));
  // E still held the first run's error, so the exact match shows that the list is replaced, not
  // added to. The cache is not cleared between the runs either: the first failure must not answer
  // for the second. The message went in without the full stop.
  EXPECT_EQ(Reasons(E), "said why.\n");
  EXPECT_EQ(SchFailU8(E->getXMLErr(0)->getLocation()->getURL()), SchFailU8(Folder.URL("s.sch")));
}

// An exception's message is the argument of the error's text, never its
// format: "%20" and "%s" in it stay as they are.
TEST_F(SchematronFailuresTest, ExceptionMessagesWithPercentSignsStayWhole) {
  Ref<IyXMLModelSchemas> L = New<CyXMLModels>()->getSchematronSchemas();
  // No such file is put in the folder, so opening it raises an exception whose message holds this
  // URL. Used as a format, that message would have its percent signs interpreted.
  const String Missing = Folder.URL("no%20such%s.sch");
  L->Add(Missing, New<CyLocation>(-1, -1, -1, -1));
  Ref<IyXMLErrs> E;
  EXPECT_FALSE(New<TySilentSchematron>(false)->RunXSLTransformations(Folder.Input("d.xml", "<a/>"), L, false, E));
  ASSERT_TRUE(E && E->getCount() == 1);
  // Searches for the name only, as the rest of the message depends on the folder and on the
  // wording of the exception.
  EXPECT_NE(SchFailU8(E->getXMLErr(0)->getReason()).find("no%20such%s.sch"), std::string::npos) << Reasons(E);
  // Unlike a failed step, a schema that cannot be opened is reported at the document being
  // checked.
  EXPECT_EQ(SchFailU8(E->getXMLErr(0)->getLocation()->getURL()), SchFailU8(Folder.URL("d.xml")));
  EXPECT_EQ(SchFailU8(E->getXMLErr(0)->getProcessorInfo()->getName()), "Silent");
  // The same through the opening of the schemas before their check.
  EXPECT_FALSE(
      New<TySilentSchematron>(false)->ValidateXMLAgainstSchematronSchemas(Folder.Input("d.xml", "<a/>"), L, E));
  EXPECT_NE(SchFailU8(E->getXMLErr(0)->getReason()).find("no%20such%s.sch"), std::string::npos) << Reasons(E);
}

TEST_F(SchematronFailuresTest, TraceBackWithoutAKnownPositionLiesAtTheSchema) {
  // Trace lists of the test: one entry each, found at or after (1, 1).
  class TyTrace final : public CyObject, public virtual IXMLDOMXSLTTraceList {
   public:
    TyTrace(Integer Line, String URL) : _Line(Line), _URL(std::move(URL)) {}
    Ref<IXMLDOMXSLTTraceListLocationWithURL> Find(Integer Line, Integer) override {
      if (Line < 5) return nullptr;
      class TyAt final : public CyObject, public virtual IXMLDOMXSLTTraceListLocationWithURL {
       public:
        TyAt(Integer L, String U) : _L(L), _U(std::move(U)) {}
        Integer getLine() override { return _L; }
        Integer getLinepos() override { return 2; }
        String getURL() override { return _U; }
        Ref<IyXMLDOM> getXMLDOM() override { return nullptr; }

       private:
        Integer _L;
        String _U;
      };
      return New<TyAt>(_Line, _URL);
    }
    void InsertAtEnd(Integer, Integer, StringView, Integer, Integer, StringView, Integer, Integer) override {}
    Integer Size() override { return 1; }
    Ref<IyXMLDOM> getXMLDOM() override { return nullptr; }

   private:
    Integer _Line;
    String _URL;
  };
  auto Info = New<CyProcessorInfo>(u"Saxon-HE", u"Saxon-HE");
  // The first error can be traced and the second cannot. They differ in ID and severity as well,
  // so the checks can tell what was carried over.
  auto Run = New<CyXMLErrs>(std::vector<Ref<IyXMLErr>>{
      New<CyXMLErr>(Info, New<CyXMLLocation>(u"file:///s.sch", 9, 4), u"known", u"", u"E1", nullptr, errError),
      New<CyXMLErr>(Info, New<CyXMLLocation>(u"file:///s.sch", 2, 4), u"unknown", u"", u"E2", nullptr, errWarning)});
  auto T1 = New<TyTrace>(7, u"file:///inc.sch"), T2 = New<TyTrace>(8, u"file:///s.sch"),
       T3 = New<TyTrace>(6, u"file:///s.sch");
  // The second argument is the schema's URL, the place to fall back on when a list has no entry.
  auto E = CySchematronProcessor::TraceBack(Run, u"file:///s.sch", T1, T2, T3);
  ASSERT_EQ(E->getCount(), 2);
  EXPECT_EQ(SchFailU8(E->getXMLErr(0)->getLocation()->getURL()) + ":" +
                std::to_string(E->getXMLErr(0)->getLocation()->getLine()),
            "file:///inc.sch:7");
  EXPECT_EQ(SchFailU8(E->getXMLErr(1)->getLocation()->getURL()) + ":" +
                std::to_string(E->getXMLErr(1)->getLocation()->getLine()),
            "file:///s.sch:-1");
  // It went in as a warning: an error without a traced place comes out fatal, whatever it was
  // before.
  EXPECT_EQ(E->getXMLErr(1)->getSeverity(), errFatal);
  // The ID survives, which shows that this is still the second error and that the order was kept.
  EXPECT_EQ(SchFailU8(E->getXMLErr(1)->getReasonID()), "E2");
}

}  // namespace
