#include "Completion/XSLTExpert_y.h"

#include <map>

#include "XML/MSXMLDOMRoutines_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLProcessor/XSLTExperts_y.h"

namespace {

// Inserts every definition of From into To (a name To holds stays).
void XSLTExpertMerge(const Ref<IyXSLTElements>& From, const Ref<IyXSLTElements>& To) {
  for (Integer I = 0; I < From->getCount(); ++I)
    if (!To->Find(From->getItems(I))) To->Insert(From->getItems(I));
}

}  // namespace

Ref<IyURL> CyXSLTExpert::Start(const Ref<IyURL>& URL) {
  if (const Ref<IyXSLTScenario> Scenario = FindXSLTScenario(URL)) return New<CyURL>(StringView(Scenario->getXSLTURL()));
  return URL;
}

#define TX_XSLT_EXPERT_SIMPLE(Operation)                                                         \
  void CyXSLTExpert::Operation(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements) { \
    const Ref<IyXSLTElements> Found = New<CyXSLTElements>();                                     \
    New<CyXSLTExpertInFiles>()->Operation(Start(URL), Found);                                    \
    XSLTExpertMerge(Found, XSLTElements);                                                        \
  }
TX_XSLT_EXPERT_SIMPLE(CollectAccumulatorClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectAttributeSetClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectCharacterMapClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectOutputClarkNames)
TX_XSLT_EXPERT_SIMPLE(CollectTemplateClarkModes)
TX_XSLT_EXPERT_SIMPLE(CollectTemplateClarkNames)
#undef TX_XSLT_EXPERT_SIMPLE

void CyXSLTExpert::CollectFunctionClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements,
                                             bool MustBeStatic) {
  const Ref<IyXSLTElements> Found = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectFunctionClarkNames(Start(URL), Found, MustBeStatic);
  XSLTExpertMerge(Found, XSLTElements);
}

void CyXSLTExpert::CollectVariableClarkNames(const Ref<IyURL>& URL, const Ref<IyXSLTElements>& XSLTElements,
                                             bool MustBeStatic) {
  const Ref<IyXSLTElements> Found = New<CyXSLTElements>();
  New<CyXSLTExpertInFiles>()->CollectVariableClarkNames(Start(URL), Found, MustBeStatic);
  XSLTExpertMerge(Found, XSLTElements);
}

Ref<IyXSLTElement> CyXSLTExpert::Find(const Ref<IyXSLTElements>& XSLTElements, StringView ClarkName) {
  Integer Where = 0;
  const Ref<IyXSLTElement> Probe =
      New<CyXSLTElementFixed>(std::vector<String>{u"name"}, std::vector<String>{String(ClarkName)}, StringView());
  return XSLTElements->Find(Probe, Where) ? XSLTElements->getItems(Where) : nullptr;
}

bool CyXSLTExpert::Locate(const Ref<IyURL>& URL, std::initializer_list<StringView> LocalNames, StringView ClarkName,
                          Integer& Line, Integer& Linepos) {
  Line = Linepos = -1;
  constexpr StringView XSLNamespace = u"http://www.w3.org/1999/XSL/Transform";
  const Ref<IyXMLInputData> Input = RedirectorInstance()->OpenAsXMLInputData(URL);
  const Ref<IxMSSAX> SAX = CreateMSSAX(false, false, false, 0, 0);
  std::map<String, String> Prefixes;
  Integer Depth = 0;
  SAX->setOnStartPrefixMapping([&](IxMSSAX*, PChar P, Integer PN, PChar U, Integer UN, bool&) {
    Prefixes[String(P, size_t(std::max(PN, 0)))] = String(U, size_t(std::max(UN, 0)));
  });
  SAX->setOnStartElement(
      [&](IxMSSAX* S, PChar U, Integer UN, PChar L, Integer LN, PChar, Integer, IxMSSAXAttributes* A, bool& Quit) {
        ++Depth;
        if (Depth != 2 || StringView(U, size_t(std::max(UN, 0))) != XSLNamespace) return;
        const StringView Local(L, size_t(std::max(LN, 0)));
        if (std::find(LocalNames.begin(), LocalNames.end(), Local) == LocalNames.end()) return;
        String Prefix, Name;
        SplitQNameLoose(A->getValueByName(StringView(), u"name"), Prefix, Name);
        const auto It = Prefix.empty() ? Prefixes.end() : Prefixes.find(Prefix);
        const String Clark = It == Prefixes.end() || It->second.empty() ? Name : u"{" + It->second + u"}" + Name;
        if (Clark != ClarkName) return;
        Line = S->getLine();
        Linepos = S->getChar();
        Quit = true;
      });
  SAX->setOnEndElement([&](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) { --Depth; });
  SAX->ParseInputStream(URL->getToStr(), Input->OpenRewindableInputStream());
  return Line >= 1;
}

bool CyXSLTStylesheetScope::FindVariable(const Ref<IyURL>& URL, Integer, Integer, bool MustBeStatic,
                                         StringView ClarkName, TyXPath31StylesheetVariable& Variable) {
  const Ref<IyXSLTElements> Set = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectVariableClarkNames(URL, Set, MustBeStatic);
  const Ref<IyXSLTElement> Found = CyXSLTExpert::Find(Set, ClarkName);
  if (!Found) return false;
  Variable.As = Found->getValues(u"as");
  Variable.SelectOrShadowSelect = Found->getValueSelectOrShadowSelect();
  Variable.Annotation = Found->getAnnotation();
  return true;
}

bool CyXSLTStylesheetScope::FindFunction(const Ref<IyURL>& URL, Integer, Integer, bool MustBeStatic,
                                         StringView ClarkName) {
  const Ref<IyXSLTElements> Set = New<CyXSLTElements>();
  New<CyXSLTExpert>()->CollectFunctionClarkNames(URL, Set, MustBeStatic);
  return CyXSLTExpert::Find(Set, ClarkName) != nullptr;
}
