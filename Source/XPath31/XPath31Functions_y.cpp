#include "XPath31/XPath31Functions_y.h"

#include <map>
#include <memory>

#include "System/Exceptions_y.h"
#include "System/StringReplace_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 54;
constexpr Integer AssertLine2 = 62;
constexpr Integer AssertLine3 = 63;
constexpr Integer AssertLine4 = 64;
constexpr Integer AssertLine5 = 67;
constexpr Integer AssertLine6 = 80;
constexpr Integer AssertLine7 = 103;
constexpr Integer AssertLine8 = 111;
constexpr Integer AssertLine9 = 112;
constexpr Integer AssertLine10 = 113;
constexpr Integer AssertLine11 = 114;

namespace {

constexpr StringView Unit = u"XPath31Functions_y";

// The groups of a collection's general list, in list order.
enum TyGroup { gFnUnprefixed, gArray, gFnPrefixed, gMap, gMath, GroupCount };
enum TyPaper { pXPath, pXPathArrow, pXSLT, pXSLTArrow, pPattern, pPatternArrow, PaperCount };

// Signature to annotation, sorted by the signature with "(!)" still in it.
using TyStaging = std::map<String, String>;

struct TyCatalogue {
  TyStaging Staging[PaperCount][GroupCount];
  Ref<IyXPath31Paper> Papers[PaperCount];
};
// Made by InitializeXPath31Functions, released by FinalizeXPath31Functions.
std::unique_ptr<TyCatalogue> Catalogue;

bool HasBadSpace(StringView Text) {
  if (Text.empty()) return false;
  const StringView Blanks = u" \t\r\n";
  if (Blanks.find(Text.front()) != StringView::npos || Blanks.find(Text.back()) != StringView::npos) return true;
  return Text.find(u"  ") != StringView::npos || Text.find_first_of(u"\t\r\n") != StringView::npos;
}

StringView Marker(Integer Count) {
  static constexpr StringView Markers[] = {u"(!)",       u"(#)",          u"(#, #)",
                                           u"(#, #, #)", u"(#, #, #, #)", u"(#, #, #, #, #)"};
  return Markers[Count];
}

String Annotation(StringView Prefix, StringView Namespace, StringView LocalName, StringView Signature,
                  StringView Description, StringView LinkDocument, bool LinkWithPrefix) {
  String Line1 = ReplaceAllText(Signature, String(Prefix) + u":", u"{" + String(Namespace) + u"}", true);
  String Link = String(LinkDocument) + u"#func-";
  if (LinkWithPrefix) Link += String(Prefix) + u"-";
  Link += LocalName;
  return Line1 + u"\r\n" + String(Description) + u"\r\n" + Link;
}

void File(TyPaper Paper, TyGroup Group, const String& Signature, const String& Annotation) {
  Catalogue->Staging[Paper][Group].insert_or_assign(Signature, Annotation);
}

const Ref<IyXPath31Paper>& Paper(TyPaper Which) {
  yAssert(Catalogue != nullptr && Catalogue->Papers[Which] != nullptr, Unit, AssertLine1);
  return Catalogue->Papers[Which];
}

}  // namespace

void AddXPath31Function(StringView Name, Integer Arity, StringView Signature, StringView Description, bool XSLTOnly,
                        bool PatternFunction) {
  yAssert(Catalogue != nullptr, Unit, AssertLine2);
  yAssert(!HasBadSpace(Signature) && !HasBadSpace(Description), Unit, AssertLine3);
  yAssert(!Description.empty() && Description.back() == u'.', Unit, AssertLine4);
  if (Arity < 0 || Arity > 5) ShouldNeverHappen();
  const size_t Colon = Name.find(u':');
  yAssert(Colon != StringView::npos, Unit, AssertLine5);
  const StringView Prefix = Name.substr(0, Colon), LocalName = Name.substr(Colon + 1);
  TyGroup Group;
  StringView Namespace;
  if (Prefix == u"array") {
    Group = gArray, Namespace = XPathFunctionsArrayNamespace;
  } else if (Prefix == u"fn") {
    Group = gFnPrefixed, Namespace = XPathFunctionsNamespace;
  } else if (Prefix == u"map") {
    Group = gMap, Namespace = XPathFunctionsMapNamespace;
  } else if (Prefix == u"math") {
    Group = gMath, Namespace = XPathFunctionsMathNamespace;
  } else {
    RaiseAssertion(Unit, AssertLine6);
  }
  const bool IsFn = Group == gFnPrefixed;
  const StringView Document = XSLTOnly ? XSLT30DocumentURL : XPathFunctions31DocumentURL;
  const String Note = Annotation(Prefix, Namespace, LocalName, Signature, Description, Document, !IsFn);
  const String PatternNote = Annotation(Prefix, Namespace, LocalName, Signature, Description, XSLT30DocumentURL, !IsFn);
  // Call form for Arity arguments; arrow form for one fewer (none for 0).
  for (int Arrow = 0; Arrow < 2; ++Arrow) {
    if (Arrow && Arity == 0) break;
    const StringView Mark = Marker(Arity - Arrow);
    const String Prefixed = String(Name) + String(Mark), Unprefixed = String(LocalName) + String(Mark);
    const TyPaper XPath = Arrow ? pXPathArrow : pXPath, XSLT = Arrow ? pXSLTArrow : pXSLT;
    if (!XSLTOnly) File(XPath, Group, Prefixed, Note);
    File(XSLT, Group, Prefixed, Note);
    if (IsFn) {
      if (!XSLTOnly) File(XPath, gFnUnprefixed, Unprefixed, Note);
      File(XSLT, gFnUnprefixed, Unprefixed, Note);
    }
    if (PatternFunction) File(Arrow ? pPatternArrow : pPattern, gFnUnprefixed, Unprefixed, PatternNote);
  }
}

void BuildXPath31FunctionPapers() {
  yAssert(Catalogue != nullptr, Unit, AssertLine7);
  for (int P = 0; P < PaperCount; ++P) {
    Ref<IyXPath31Paper> Paper = New<CyXPath31Paper>();
    for (int G = 0; G < GroupCount; ++G)
      for (const auto& [Signature, Note] : Catalogue->Staging[P][G])
        Paper->Add(ReplaceAllText(Signature, u"(!)", u"()", true), Note);
    Catalogue->Papers[P] = Paper;
  }
  yAssert(Catalogue->Papers[pXPathArrow]->getList().size() == 437, Unit, AssertLine8);
  yAssert(Catalogue->Papers[pXPath]->getList().size() == 502, Unit, AssertLine9);
  yAssert(Catalogue->Papers[pXSLTArrow]->getList().size() == 477, Unit, AssertLine10);
  yAssert(Catalogue->Papers[pXSLT]->getList().size() == 560, Unit, AssertLine11);
}

void InitializeXPath31Functions() {
  if (Catalogue) return;
  Catalogue = std::make_unique<TyCatalogue>();
  for (const TyXPath31FunctionRow& Row : XPath31FunctionRows)
    AddXPath31Function(Row.Name, Row.Arity, Row.Signature, Row.Description, Row.XSLTOnly, Row.PatternFunction);
  BuildXPath31FunctionPapers();
}

void FinalizeXPath31Functions() { Catalogue.reset(); }

const Ref<IyXPath31Paper>& XPath31FunctionPaper() { return Paper(pXPath); }
const Ref<IyXPath31Paper>& XPath31ArrowFunctionPaper() { return Paper(pXPathArrow); }
const Ref<IyXPath31Paper>& XSLT30FunctionPaper() { return Paper(pXSLT); }
const Ref<IyXPath31Paper>& XSLT30ArrowFunctionPaper() { return Paper(pXSLTArrow); }
const Ref<IyXPath31Paper>& XSLT30PatternFunctionPaper() { return Paper(pPattern); }
const Ref<IyXPath31Paper>& XSLT30PatternArrowFunctionPaper() { return Paper(pPatternArrow); }
