/*
 * Builds the table that maps a reason identifier to its improver object, and runs single errors
 * through it. The constructor turns each row into one improver through NewXMLErrImprover, then
 * adds the keys that have none. Improve looks the error's key up with Find, runs what it gets, and
 * goes on to the two shared fallbacks when that yields nothing. Every improver is handed the one
 * parser made in the constructor.
 */
#include "XMLProcessor/XMLErrImprovers_y.h"

#include "XML/XMLParser_xT.h"

namespace {
constexpr StringView ThisUnit = u"Source\\XMLProcessor\\XMLErrImprovers_y";
constexpr Integer KeyTwiceLine = 1;
}  // namespace

// Turns a row's description into an object. Kinds that take no argument ignore AttributeIndex,
// Text and Text2. The switch has no default, so a value outside the enumeration runs on to
// ShouldNeverHappen.
Ref<IyXMLErrImprover> NewXMLErrImprover(const TyXMLErrImproverArgs& S) {
  using K = TyXMLErrImproverKind;
  switch (S.Kind) {
    case K::ElementStartTagName:
      return New<CyXMLErrElementStartTagNameImprover>();
    case K::ElementStartTagNameByLocation:
      return New<CyXMLErrElementStartTagNameByLocationImprover>();
    case K::ElementEndTagName:
      return New<CyXMLErrElementEndTagNameImprover>();
    case K::ElementValue:
      return New<CyXMLErrElementValueImprover>();
    case K::Entity:
      return New<CyXMLErrEntityImprover>();
    case K::Literal:
      return New<CyXMLErrLiteralImprover>();
    case K::NextChar:
      return New<CyXMLErrNextCharImprover>();
    case K::PreviousChar:
      return New<CyXMLErrPreviousCharImprover>();
    case K::Reference:
      return New<CyXMLErrReferenceImprover>();
    case K::TextByLocation:
      return New<CyXMLErrTextByLocationImprover>(S.Text);
    case K::TextOnLine:
      return New<CyXMLErrTextOnLineImprover>();
    case K::URL:
      return New<CyXMLErrURLImprover>();
    case K::XMLDeclarationVersion:
      return New<CyXMLErrXMLDeclarationVersionImprover>();
    case K::XSLTStylesheetVersion:
      return New<CyXMLErrXSLTStylesheetVersionImprover>();
    case K::AttributeNameByIndexForName:
      return New<CyXMLErrAttributeNameByIndexForNameImprover>(S.AttributeIndex);
    case K::AttributeNameByLocation:
      return New<CyXMLErrAttributeNameByLocationImprover>();
    case K::AttributeNameByName:
      return New<CyXMLErrAttributeNameByNameImprover>(S.Text);
    case K::AttributeNameByPNA:
      return New<CyXMLErrAttributeNameByPNAImprover>(S.Text, S.Text2);
    case K::AttributeValueByIndexForName:
      return New<CyXMLErrAttributeValueByIndexForNameImprover>(S.AttributeIndex);
    case K::AttributeValueByIndexForValue:
      return New<CyXMLErrAttributeValueByIndexForValueImprover>(S.AttributeIndex);
    case K::AttributeValueByName:
      return New<CyXMLErrAttributeValueByNameImprover>(S.Text);
    case K::AttributeValueXPathByIndexForName:
      return New<CyXMLErrAttributeValueXPathByIndexForNameImprover>(S.AttributeIndex);
    case K::AttributeValueXPathSaxonByIndexForName:
      return New<CyXMLErrAttributeValueXPathSaxonByIndexForNameImprover>(S.AttributeIndex);
  }
  ShouldNeverHappen();
}

CyXMLErrImprovers::CyXMLErrImprovers() : _XMLParser(New<TxXMLParser>()) {
  Integer Added = 0;
  for (const TyXMLErrImproverRow& Row : XMLErrImproverRows()) {
    // A single improver is stored as it is. Any other number is wrapped, so for several the first
    // that returns decides.
    if (Row.Improvers.size() == 1) {
      Add(Row.ReasonID, NewXMLErrImprover(Row.Improvers[0]));
    } else {
      std::vector<Ref<IyXMLErrImprover>> Alternatives;
      for (const TyXMLErrImproverArgs& S : Row.Improvers) Alternatives.push_back(NewXMLErrImprover(S));
      Add(Row.ReasonID, New<CyXMLErrAlternativesImprover>(std::move(Alternatives)));
    }
    ++Added;
  }
  for (const char16_t* Key : XMLErrImproverKeysWithoutImprover()) {
    Add(Key);
    ++Added;
  }
  // Added counts registrations, the map counts distinct keys. Three registrations with one key
  // used twice give 3 against 2 and fail here, also when the key stands once in each list.
  yAssert(Added == getKeyCount(), ThisUnit, KeyTwiceLine);
}

void CyXMLErrImprovers::Add(StringView ReasonID, const Ref<IyXMLErrImprover>& XMLErrImprover) {
  _Improvers.insert_or_assign(String(ReasonID), XMLErrImprover);
}

// try_emplace leaves an improver already stored under the key in place; the null value marks a key
// that has none.
void CyXMLErrImprovers::Add(StringView ReasonID) { _Improvers.try_emplace(String(ReasonID), nullptr); }

// The transparent comparison std::less allows the search with a StringView, without building a
// String. A null answer stands both for an absent key and for a key without an improver.
Ref<IyXMLErrImprover> CyXMLErrImprovers::Find(StringView ReasonID) const {
  const auto It = _Improvers.find(ReasonID);
  return It == _Improvers.end() ? nullptr : It->second;
}

Integer CyXMLErrImprovers::getImproverCount() const {
  Integer N = 0;
  for (const auto& [Key, Improver] : _Improvers) N += Improver ? 1 : 0;
  return N;
}

Ref<IyXMLErr> CyXMLErrImprovers::Improve(const Ref<IyFiletype>& Filetype, const Ref<IxTextItems>& TextItems,
                                         const Ref<IyXMLErr>& XMLErr) {
  if (!Filetype || (Filetype->getID() != idDTD && Filetype->getID() != idXML)) return XMLErr;
  const String ReasonID = XMLErr->getReasonID();
  if (!ReasonID.empty()) {
    if (Ref<IyXMLErrImprover> Improver = Find(ReasonID)) {
      try {
        return Improver->Improve(Filetype, TextItems, _XMLParser, XMLErr);
      } catch (const std::exception&) {
        // An improver that fails leaves the error to the fallbacks below.
      }
    }
  }
  Ref<IyXMLLocation> At = XMLErr->getLocation();
  // This test comes after the keyed improver, so an error without a point still gets that one
  // attempt.
  if (At->getLine() == -1 || At->getLinepos() == -1) return XMLErr;
  // The order matters: the element name is the narrower span, so the line's text is taken only
  // when no name is found.
  for (const Ref<IyXMLErrImprover>& Fallback :
       {XMLErrElementStartTagNameImproverInstance(), XMLErrTextOnLineImproverInstance()}) {
    try {
      return Fallback->Improve(Filetype, TextItems, _XMLParser, XMLErr);
    } catch (const std::exception&) {
      // This fallback failed: the next one is tried.
    }
  }
  return XMLErr;
}

// The static is built on the first call. If the constructor throws, it stays unbuilt and the next
// call tries again.
Ref<CyXMLErrImprovers> XMLErrImproversInstance() {
  static const Ref<CyXMLErrImprovers> Instance = New<CyXMLErrImprovers>();
  return Instance;
}
