#include "XMLProcessor/XMLProcessorBases_y.h"

#include "XML/XMLAddress_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer XMLProcessorBasesAssertLine1 = 10;

void CyXSLTParameters::Add(StringView LocalName, StringView Namespace, StringView Value) {
  _Items.push_back({String(LocalName), String(Namespace), String(Value)});
}

const CyXSLTParameters::TyItem& CyXSLTParameters::At(Integer Index) {
  yAssert(Index >= 0 && static_cast<size_t>(Index) < _Items.size(), u"XMLProcessorBases_y",
          XMLProcessorBasesAssertLine1);
  return _Items[static_cast<size_t>(Index)];
}

namespace {

String FiletypeName(TyFiletypeID ID) {
  switch (ID) {
    case idBinary:
      return u"Binary";
    case idDTD:
      return u"DTD";
    case idHTML:
      return u"HTML";
    case idJSON:
      return u"JSON";
    case idRelaxNCSchema:
      return u"Relax NG Compact Syntax";
    case idText:
      return u"Text";
    case idXML:
      return u"XML";
  }
  return String();
}

}  // namespace

bool CyXMLProcessor::CanCheck(const Ref<IyFiletype>& Filetype) {
  return Filetype && Filetype->getID() == idXML && CanCheckXMLDocument();
}

bool CyXMLProcessor::Check(const Ref<IyXMLInputData>& XMLInputData, Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> F = XMLInputData->getFiletype();
  if (CanCheck(F)) return CheckXMLDocument(XMLInputData, XMLErrs);
  Ref<IyURL> URL = F->getURL();
  XMLErrs = New<CyXMLErrs>(Ref<IyXMLErr>(
      New<CyXMLErr>(getProcessorInfo(), Ref<IyXMLLocation>(New<CyXMLLocation>(URL ? URL->getToStr() : String())),
                    FormatText(u"Cannot check %s.", {FiletypeName(F->getID())}))));
  return false;
}

Ref<IXMLDOMXPathList> CyXPathProcessor::EvaluateFromXMLInputData(StringView Expression,
                                                                 const Ref<IyXMLInputData>& XMLInputData,
                                                                 const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                                                 Ref<IyXMLErrs>& XMLErrs, Ref<IyXMLErr>& XPathErr) {
  Ref<IyXOMInputTree> Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(XMLInputData, XMLErrs);
  if (!Tree) {
    XPathErr = nullptr;
    return nullptr;
  }
  return EvaluateFromXOMInputTree(Expression, Tree, XMLPrefixMappings, XPathErr);
}

String CyXPathProcessor::AdjustXPath(StringView Expression, std::vector<Integer>& XPathErrAssoc) {
  static const struct {
    const char16_t* Reference;
    Char Character;
  } References[] = {{u"&#34;", u'"'}, {u"&#39;", u'\''},  {u"&#x9;", u'\t'}, {u"&#xA;", u'\n'}, {u"&#xD;", u'\r'},
                    {u"&amp;", u'&'}, {u"&apos;", u'\''}, {u"&gt;", u'>'},   {u"&lt;", u'<'},   {u"&quot;", u'"'}};
  String R;
  XPathErrAssoc.clear();
  size_t I = 0;
  while (I < Expression.size()) {
    bool Replaced = false;
    if (Expression[I] == u'&')
      for (const auto& Ref : References) {
        StringView Name(Ref.Reference);
        if (Expression.substr(I, Name.size()) == Name) {
          R += Ref.Character;
          XPathErrAssoc.push_back(static_cast<Integer>(I));
          I += Name.size();
          Replaced = true;
          break;
        }
      }
    if (!Replaced) {
      R += Expression[I];
      XPathErrAssoc.push_back(static_cast<Integer>(I));
      ++I;
    }
  }
  XPathErrAssoc.push_back(static_cast<Integer>(Expression.size()));
  return R;
}

Ref<IyXMLErr> CyXPathProcessor::AdjustXPathErr(const Ref<IyXMLErr>& XPathErr,
                                               const std::vector<Integer>& XPathErrAssoc) {
  // Columns are 1-based; the association is 0-based.
  auto Map = [&](Integer Linepos) -> Integer {
    if (Linepos < 1 || XPathErrAssoc.empty()) return Linepos;
    size_t P = std::min(static_cast<size_t>(Linepos - 1), XPathErrAssoc.size() - 1);
    return XPathErrAssoc[P] + 1;
  };
  Ref<IyXMLLocation> L = XPathErr->getLocation();
  Ref<IyXMLLocation> Mapped;
  if (L)
    Mapped = New<CyXMLLocation>(L->getURL(), L->getLine(), Map(L->getLinepos()), L->getLine2(), Map(L->getLinepos2()),
                                L->getOffset(), L->getXMLAddressWithText(), L->getXPath());
  return New<CyXMLErr>(XPathErr->getProcessorInfo(), Mapped, XPathErr->getReason(), XPathErr->getReasonDoc(),
                       XPathErr->getReasonID(), XPathErr->getReasonParameters(), XPathErr->getSeverity());
}

bool CyXSLTProcessor::TransformFromXMLInputData(const Ref<IyXMLInputData>& XSLTInputData,
                                                const Ref<IyXSLTParameters>& XSLTParameters,
                                                const Ref<IyXMLInputData>& XMLInputData,
                                                const Ref<IyOutputStream>& OutputStream,
                                                const Ref<IXMLDOMXSLTTraceList>& XSLTTraceList,
                                                bool ResultDocumentResolver, Ref<IyXMLErrs>& XMLErrs,
                                                Ref<IyXMLErrs>& XSLTMessages) {
  Ref<IyXOMInputTree> Tree;
  if (XMLInputData) {
    Tree = OpenXOMProcessor()->OpenXOMInputTreeFromXMLInputData(XMLInputData, XMLErrs);
    if (!Tree) {
      XSLTMessages = nullptr;
      return false;
    }
  }
  return TransformFromXOMInputTree(XSLTInputData, XSLTParameters, Tree, OutputStream, XSLTTraceList,
                                   ResultDocumentResolver, XMLErrs, XSLTMessages);
}
