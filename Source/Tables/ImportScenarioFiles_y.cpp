/*
 * Keeps import scenarios as XML elements in the settings files and gives typed access to them. A
 * store wraps a root element and lists its child elements afresh on every access; a scenario
 * object holds its node and no copied values, so reads and writes go straight to the document.
 * Getters tolerate missing elements, while setters insert them at the position the order tables
 * give. The two stores are shared by the process, created under one lock on first use and dropped
 * together.
 */
#include "Tables/ImportScenarioFiles_y.h"

#include <mutex>

#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/GUID_y.h"
#include "System/String_y.h"
#include "System/StringCompare_y.h"
#include "Tables/ScenarioSettings_y.h"

namespace {

// EnsureChild places a missing element by this order and CreateScenario builds new scenarios in
// it. A name that a setter writes has to be listed, or its new element would land at the end,
// after "template".
const std::vector<StringView> CSVOrder = {u"id",
                                          u"name",
                                          u"delimiter",
                                          u"encoding",
                                          u"first_row_contains_field_names",
                                          u"row_containing_headers",
                                          u"row_data_starts",
                                          u"row_data_ends",
                                          u"template"};
const std::vector<StringView> ExcelOrder = {u"id",
                                            u"name",
                                            u"worksheet",
                                            u"first_row_contains_field_names",
                                            u"row_containing_headers",
                                            u"row_data_starts",
                                            u"row_data_ends",
                                            u"template"};

// The child element of that local name in the parent's namespace, or nil.
Ref<IXMLDOMNode> Child(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  const String NS = Parent->Get_namespaceURI();
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name && C->Get_namespaceURI() == NS) return C;
  return nullptr;
}

// The child, made empty in its place of Order when it is missing.
Ref<IXMLDOMNode> EnsureChild(const Ref<IXMLDOMNode>& Parent, StringView Name, const std::vector<StringView>& Order) {
  if (Ref<IXMLDOMNode> C = Child(Parent, Name)) return C;
  const Ref<IXMLDOMNode> New =
      Parent->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), Name, Parent->Get_namespaceURI());
  // Looks for the nearest later sibling that exists. With only "id", "name" and "template"
  // present, a new "row_data_starts" passes over the missing "row_data_ends" and goes in before
  // "template"; with no later sibling it is appended.
  auto It = std::find(Order.begin(), Order.end(), Name);
  if (It != Order.end())
    for (++It; It != Order.end(); ++It)
      if (Ref<IXMLDOMNode> Next = Child(Parent, *It))
        return Parent->insertBefore(New, TyDOMVariant(Ref<IyObject>(Next)));
  return Parent->appendChild(New);
}

// An explicit row element wins over the flag: a "row_containing_headers" of 2 gives 2 even when
// the flag is "true". Only without that element does the flag choose between WhenTrue and
// Otherwise, and a missing flag counts as false. With UseFlag false, as for the end row, WhenTrue
// plays no part.
Integer RowOf(const Ref<IXMLDOMNode>& Element, StringView Name, Integer WhenTrue, Integer Otherwise, bool UseFlag) {
  if (Ref<IXMLDOMNode> Row = Child(Element, Name)) return yString::ToInteger(Row->Get_text());
  if (!UseFlag) return Otherwise;
  const Ref<IXMLDOMNode> Flag = Child(Element, u"first_row_contains_field_names");
  return Flag && Flag->Get_text() == u"true" ? WhenTrue : Otherwise;
}

// Guards the two pointers below, not the contents of the stores, whose own methods take no lock.
std::mutex StoresLock;
Ref<IyImportTableScenarios> CSVStore, ExcelStore;

}  // namespace

// Reduces the comparison to -1, 0 or 1. An empty result, for an object that is no scenario or a
// comparison that raised, sends the CompareToObject methods to the order of CyObject; it is
// distinct from 0, which means equal identifiers.
std::optional<Int64> CompareScenarioIDs(const String& ID, const Ref<IyObject>& O) {
  const Ref<IyImportTableScenario> Other = Query<IyImportTableScenario>(O);
  if (!Other) return std::nullopt;
  try {
    const Integer C = CyStringCompare::CompareIgnoreCase(ID, Other->getID());
    return C < 0 ? -1 : (C > 0 ? 1 : 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Int64 CyImportTableScenario::CompareToObject(const Ref<IyObject>& O) {
  if (const std::optional<Int64> C = CompareScenarioIDs(_ID, O)) return *C;
  return CyObject::CompareToObject(O);
}

void CyImportTableScenariosExtra::CreateRowDataEnds(const Ref<IXMLDOMNode>& Element) {
  if (Child(Element, u"row_data_ends")) return;
  const Ref<IXMLDOMNode> New = Element->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)),
                                                                        u"row_data_ends", Element->Get_namespaceURI());
  // "template" is the only name after "row_data_ends" in both order tables, so no other neighbour
  // has to be looked for.
  if (Ref<IXMLDOMNode> Template = Child(Element, u"template"))
    Element->insertBefore(New, TyDOMVariant(Ref<IyObject>(Template)));
  else Element->appendChild(New);
}

Integer CyImportTableScenariosExtra::GetRowContainingHeaders(const Ref<IXMLDOMNode>& Element) {
  return RowOf(Element, u"row_containing_headers", 0, -1, true);
}

Integer CyImportTableScenariosExtra::GetRowDataStarts(const Ref<IXMLDOMNode>& Element) {
  return RowOf(Element, u"row_data_starts", 1, 0, true);
}

Integer CyImportTableScenariosExtra::GetRowDataEnds(const Ref<IXMLDOMNode>& Element) {
  return RowOf(Element, u"row_data_ends", -1, -1, false);
}

String CyImportScenarioElement::ReadText(StringView Name) {
  const Ref<IXMLDOMNode> C = Child(_XMLDOMNode, Name);
  return C ? UnescapeSettingsValue(C->Get_text()) : String();
}

void CyImportScenarioElement::WriteText(StringView Name, StringView Value) {
  EnsureChild(_XMLDOMNode, Name, _Order)->Set_text(EscapeSettingsValue(Value));
}

void CyImportScenarioElement::WriteRow(StringView Name, Integer Row) {
  if (Name == u"row_data_ends") CyImportTableScenariosExtra::CreateRowDataEnds(_XMLDOMNode);
  // Rows are written without the settings escape because RowOf parses the text as it stands.
  EnsureChild(_XMLDOMNode, Name, _Order)->Set_text(FormatText(u"%d", {Row}));
}

Int64 CyImportScenarioElement::CompareToObject(const Ref<IyObject>& O) {
  if (const std::optional<Int64> C = CompareScenarioIDs(getID(), O)) return *C;
  return CyObject::CompareToObject(O);
}

CyImportCSVScenario::CyImportCSVScenario(const Ref<IXMLDOMNode>& Element)
    : CyImportScenarioElement(Element, CSVOrder) {}

Char CyImportCSVScenario::getDelimiter() {
  const String D = ReadText(u"delimiter");
  return D.empty() ? u',' : D[0];
}

Integer CyImportCSVScenario::getRowContainingHeaders() {
  return CyImportTableScenariosExtra::GetRowContainingHeaders(_XMLDOMNode);
}
Integer CyImportCSVScenario::getRowDataStarts() { return CyImportTableScenariosExtra::GetRowDataStarts(_XMLDOMNode); }
Integer CyImportCSVScenario::getRowDataEnds() { return CyImportTableScenariosExtra::GetRowDataEnds(_XMLDOMNode); }

CyImportExcelScenario::CyImportExcelScenario(const Ref<IXMLDOMNode>& Element)
    : CyImportScenarioElement(Element, ExcelOrder) {}

Integer CyImportExcelScenario::getRowContainingHeaders() {
  return CyImportTableScenariosExtra::GetRowContainingHeaders(_XMLDOMNode);
}
Integer CyImportExcelScenario::getRowDataStarts() { return CyImportTableScenariosExtra::GetRowDataStarts(_XMLDOMNode); }
Integer CyImportExcelScenario::getRowDataEnds() { return CyImportTableScenariosExtra::GetRowDataEnds(_XMLDOMNode); }

// Skips comments and whitespace between elements, so an index counts elements, not child nodes.
// Building the list anew keeps it true to the document after an insertion or removal.
std::vector<Ref<IXMLDOMNode>> CyImportTableScenarios::Elements() {
  std::vector<Ref<IXMLDOMNode>> R;
  for (Ref<IXMLDOMNode> C = _XMLDOMNode->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT) R.push_back(C);
  return R;
}

Integer CyImportTableScenarios::getCount() { return static_cast<Integer>(Elements().size()); }

Ref<IyImportTableScenario> CyImportTableScenarios::getImportTableScenarios(Integer Index) {
  const std::vector<Ref<IXMLDOMNode>> E = Elements();
  // Indexes start at 0 but the message counts from 1: index 3 in a store of three reports "There
  // is no scenario 4."
  if (Index < 0 || static_cast<size_t>(Index) >= E.size())
    throw QuillException(u"There is no scenario %d.", {Index + 1});
  if (_Excel) return New<CyImportExcelScenario>(E[static_cast<size_t>(Index)]);
  return New<CyImportCSVScenario>(E[static_cast<size_t>(Index)]);
}

Ref<IyImportTableScenario> CyImportTableScenarios::CreateScenario() {
  const std::vector<StringView>& Order = _Excel ? ExcelOrder : CSVOrder;
  const String NS = _XMLDOMNode->Get_namespaceURI();
  const Ref<IXMLDOMDocument> Doc = _XMLDOMNode->Get_ownerDocument();
  const Ref<IXMLDOMNode> Element = Doc->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), u"scenario", NS);
  for (StringView Name : Order) {
    const Ref<IXMLDOMNode> C = Doc->createNode(TyDOMVariant(Integer(NODE_ELEMENT)), Name, NS);
    if (Name == u"id") C->Set_text(EscapeSettingsValue(NewGUIDString()));
    else if (Name == u"first_row_contains_field_names") C->Set_text(u"false");
    else C->Set_text(u"---");
    Element->appendChild(C);
  }
  _XMLDOMNode->appendChild(Element);
  return getImportTableScenarios(getCount() - 1);
}

// Matches by identifier, since the caller's object is another view than the ones created here. The
// match is exact, while CompareToObject ignores case. Each step rebuilds the element list, so the
// cost grows with the square of the count.
Integer CyImportTableScenarios::FindScenario(const Ref<IyImportTableScenario>& Scenario) {
  const String ID = Scenario->getID();
  const Integer Count = getCount();
  for (Integer I = 0; I < Count; ++I)
    if (getImportTableScenarios(I)->getID() == ID) return I;
  // Another window may have deleted it meanwhile: an error, not the end.
  throw QuillException(u"The scenario \"%s\" does not exist.", {Scenario->getName()});
}

void CyImportTableScenarios::DeleteScenario(const Ref<IyImportTableScenario>& Scenario) {
  const Integer Index = FindScenario(Scenario);
  // The index fits because FindScenario counts over the same element list; the document must not
  // change between the two calls.
  _XMLDOMNode->removeChild(Elements()[static_cast<size_t>(Index)]);
}

Ref<IyImportTableScenario> CyImportTableScenarios::FindScenarioByName(StringView Name) {
  const Integer Count = getCount();
  for (Integer I = 0; I < Count; ++I) {
    Ref<IyImportTableScenario> S = getImportTableScenarios(I);
    // setName does not check for duplicates, so among equal names document order decides.
    if (S->getName() == Name) return S;
  }
  return nullptr;
}

Ref<IyImportTableScenarios> GetImportCSVScenarios() {
  std::lock_guard<std::mutex> Guard(StoresLock);
  // Opening happens under the lock, so two first callers cannot create two stores. If opening
  // raises, the pointer stays nil and the next call tries again.
  if (!CSVStore) CSVStore = New<CyImportTableScenarios>(OpenScenarioRoot(u"CSV2XMLScenarios.xml"), false);
  return CSVStore;
}

Ref<IyImportTableScenarios> GetImportExcelScenarios() {
  std::lock_guard<std::mutex> Guard(StoresLock);
  if (!ExcelStore) ExcelStore = New<CyImportTableScenarios>(OpenScenarioRoot(u"Excel2XMLScenarios.xml"), true);
  return ExcelStore;
}

// A caller that still holds a store keeps using that object, while later calls create a new one.
void ReleaseImportScenarios() {
  std::lock_guard<std::mutex> Guard(StoresLock);
  CSVStore = nullptr;
  ExcelStore = nullptr;
}
