// The XSLT expert over real stylesheet files: a scenario's parameter values
// between the global and the local declarations, and the names written as
// QNames with the edited stylesheet's prefixes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Completion/XSLTExpert_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"

namespace {

class XSLTExpertFiles : public ::testing::Test {
 protected:
  void TearDown() override { ClearXSLTScenarioCache(); }
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    RedirectorInstance()->RemoveFromCache(New<CyURL>(StringView(URLOf(Name))));
    return URLOf(Name);
  }
  String URLOf(const std::string& Name) { return UTF8ToCharLenient("file://" + (Dir / Name).string()); }
  // Each definition as "name as=… select=… line [annotation]", in the set's
  // order ("-" for no position, "@file" for its document).
  static std::string Show(const Ref<IyXSLTElements>& Set) {
    std::string R;
    for (Integer I = 0; I < Set->getCount(); ++I) {
      const Ref<IyXSLTElement> E = Set->getItems(I);
      const String File = E->getURL() ? E->getURL()->getToStr() : String(u"-");
      R += CharToUTF8Lenient(E->getName() + u" as=" + E->getValues(u"as") + u" select=" +
                             E->getValueSelectOrShadowSelect() + u" @" + File.substr(File.rfind(u'/') + 1)) +
           (E->getLine() >= 1 ? " line " + std::to_string(E->getLine()) : "") +
           (E->getAnnotation().empty() ? "" : " [" + CharToUTF8Lenient(E->getAnnotation()) + "]") + "\n";
    }
    return R;
  }
  TyTempFolder Dir;
};

// A scenario for the main stylesheet; the module is edited.
TEST_F(XSLTExpertFiles, ScenarioValuesStandBetweenGlobalAndLocalDeclarations) {
  const String Main = Put("main.xsl",
                          "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'\n"
                          " xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n"
                          "<xsl:include href='mod.xsl'/>\n"
                          "<xsl:param name='p' as='xs:integer' select='1'/>\n"
                          "<xsl:param name='s' static='yes' select='2'/>\n"
                          "<xsl:variable name='g' select='3'/>\n"
                          "</xsl:stylesheet>\n");
  const String Mod = Put("mod.xsl",
                         "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>\n"
                         "<xsl:template name='t'>\n"
                         "<xsl:param name='q'/>\n"
                         "<xsl:value-of select='$p'/>\n"
                         "</xsl:template>\n"
                         "</xsl:stylesheet>\n");
  const String Text = String(1, CyXSLTParameters::NameEnd), End = String(1, CyXSLTParameters::ItemEnd);
  AddXSLTScenario(
      Main, Put("doc.xml", "<doc/>"),
      u"p" + Text + u"5" + End + u"q" + Text + u"'sq'" + End + u"s" + Text + u"7" + End + u"u" + Text + u"'su'" + End,
      u"", u"", u"", u"", u"");
  ClearXSLTScenarioCache();
  const Ref<IyURL> ModURL = New<CyURL>(StringView(Mod));

  // At the value-of (the end of its start tag: line 4, column 28, after the ">").
  Ref<IyXSLTElements> Set = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectVariableClarkNames(ModURL, 4, 28, Set, false);
  const std::string Globals = Show(Set);
  EXPECT_EQ(Globals.substr(0, Globals.find("\nq ") + 1),
            "g as= select=3 @main.xsl [Variable reference.]\n"
            // the scenario's value in the declaration's place: its type, its
            // document and its annotation stay
            "p as=xs:integer select=5 @main.xsl [Stylesheet parameter reference.]\n");
  // The local parameter hides the scenario's value of the same name.
  EXPECT_NE(Globals.find("q as= select= @mod.xsl line 3 [Template parameter reference.]\n"), std::string::npos)
      << Globals;
  EXPECT_NE(Globals.find("s as= select=7 @main.xsl [Stylesheet parameter reference.]\n"), std::string::npos) << Globals;
  // A value for a name the stylesheet does not declare stands alone.
  EXPECT_NE(Globals.find("u as= select='su' @-\n"), std::string::npos) << Globals;

  // Where only static names count: the static parameter with the
  // scenario's value, nothing the scenario names beyond it.
  Set = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectVariableClarkNames(ModURL, 4, 28, Set, true);
  EXPECT_EQ(Show(Set), "s as= select=7 @main.xsl [Stylesheet parameter reference.]\n");
}

TEST_F(XSLTExpertFiles, QNamesUseTheEditedStylesheetsPrefixes) {
  const std::string Head = "<xsl:stylesheet version='3.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'";
  const String Main = Put("q.xsl", Head +
                                       " xmlns:f='urn:f' xmlns:g='urn:g' xmlns='urn:d' xmlns:d2='urn:d'>\n"
                                       "<xsl:include href='qmod.xsl'/>\n"
                                       "<xsl:function name='f:one'/>\n"
                                       "<xsl:function name='g:two'/>\n"
                                       "<xsl:template name='plain'/>\n"
                                       "<xsl:template name='d2:t' mode='f:m'/>\n"
                                       "<xsl:variable name='f:v' as='xs:string' select='1'/>\n"
                                       "</xsl:stylesheet>\n");
  // The module binds urn:f to another prefix, and urn:d to the default
  // namespace only.
  const String Mod = Put("qmod.xsl", Head +
                                         " xmlns:ff='urn:f' xmlns='urn:d'>\n"
                                         "<xsl:template name='mt'/>\n"
                                         "</xsl:stylesheet>\n");
  const auto Names = [&](const String& URL, auto Operation) {
    const Ref<IyXSLTElements> Set = New<CyXSLTElements>();
    Operation(New<CyXSLTExpert>(), New<CyURL>(StringView(URL)), Set);
    std::string R;
    for (Integer I = 0; I < Set->getCount(); ++I) R += CharToUTF8Lenient(Set->getItems(I)->getName()) + " ";
    return R;
  };
  const auto Functions = [](const Ref<CyXSLTExpert>& X, const Ref<IyURL>& U, const Ref<IyXSLTElements>& S) {
    X->CollectFunctionQNames(U, S, false);
  };
  const auto Templates = [](const Ref<CyXSLTExpert>& X, const Ref<IyURL>& U, const Ref<IyXSLTElements>& S) {
    X->CollectTemplateQNames(U, S);
  };
  const auto Modes = [](const Ref<CyXSLTExpert>& X, const Ref<IyURL>& U, const Ref<IyXSLTElements>& S) {
    X->CollectTemplateQModes(U, S);
  };
  EXPECT_EQ(Names(Main, Functions), "f:one g:two ");
  // urn:d has the prefix d2 beside the default namespace.
  EXPECT_EQ(Names(Main, Templates), "d2:t mt plain ");
  EXPECT_EQ(Names(Main, Modes), "f:m ");
  // The module is read with its own root's prefixes: its template and the
  // ones its includer does not bring (no scenario).
  EXPECT_EQ(Names(Mod, Templates), "mt ");

  // The variable keeps its type and select value under the QName.
  const Ref<IyXSLTElements> Vars = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectVariableQNames(New<CyURL>(StringView(Main)), -1, -1, Vars, false);
  ASSERT_EQ(Vars->getCount(), 1);
  EXPECT_EQ(Vars->getItems(0)->getName(), u"f:v");
  EXPECT_EQ(Vars->getItems(0)->getValues(u"as"), u"xs:string");
  EXPECT_EQ(Vars->getItems(0)->getValueSelectOrShadowSelect(), u"1");

  // Converting for the module: its prefix for urn:f, an EQName for urn:d.
  const Ref<IyXSLTElements> Clark = New<CyXSLTElements>(), Q = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectTemplateClarkNames(New<CyURL>(StringView(Main)), Clark);
  New<CyXSLTExpert>()->CollectTemplateClarkModes(New<CyURL>(StringView(Main)), Clark);
  New<CyXSLTExpert>()->ConvertClarkNamesToQNames(New<CyURL>(StringView(Mod)), Clark, Q);
  std::string R;
  for (Integer I = 0; I < Q->getCount(); ++I) R += CharToUTF8Lenient(Q->getItems(I)->getName()) + " ";
  EXPECT_EQ(R, "Q{urn:d}t ff:m mt plain ");

  // A document that is no stylesheet, or none at all, gets no QNames.
  for (const String& URL : {Put("plain.xml", "<a xmlns:f='urn:f'/>"), URLOf("missing.xsl")}) {
    const Ref<IyXSLTElements> None = New<CyXSLTElements>();
    New<CyXSLTExpert>()->ConvertClarkNamesToQNames(New<CyURL>(StringView(URL)), Clark, None);
    EXPECT_EQ(None->getCount(), 0) << CharToUTF8Lenient(URL);
  }
}

}  // namespace
