/*
 * Keeps the saved pairings of stylesheets and XML documents, called scenarios, and prepares
 * transformations and validations from them. The rows live in a settings block; loading copies
 * both lists into one constant snapshot, which readers on any thread share. Adding a row writes
 * the block, loads a new snapshot and then empties the search cache. FindXSLTScenario looks for
 * the scenario whose stylesheet leads to a given URL, and the Prepare functions build their inputs
 * and parameters on its answer. The snapshot and the cache have a lock each, and the functions
 * here take them one after the other, not nested.
 */
#include "XMLProcessor/TransformationScenarios_y.h"

#include <map>
#include <memory>
#include <mutex>

#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/XSLTExperts_y.h"

namespace {

constexpr StringView ScenariosFile = u"Scenarios.xml";
constexpr StringView XSLTListXPath = u"/VX:scenarios/VX:xslt_x_xml_scenarios";
constexpr StringView XMLListXPath = u"/VX:scenarios/VX:xml_x_xslt_scenarios";
// The order is the layout of a TyScenarioRow: column 0 is the stylesheet URL, column 1 the XML
// URL. RowOf and the key columns given to AddScenario rely on it, so a change here must be made
// there too.
constexpr StringView ColumnNames[8] = {u"xslt_url",
                                       u"xml_url",
                                       u"parameters",
                                       u"save_output",
                                       u"save_output_url",
                                       u"open_output_in_browser",
                                       u"open_output_in_editor",
                                       u"open_output_in_output_view"};

using TyRows = std::vector<TyScenarioRow>;

struct TyLists {
  TyRows XSLT, XML;
};

// The published snapshot; replaced whole, never changed in place.
std::mutex SnapshotLock;
// A reader holds its own shared pointer, so the lists it is reading stay alive when a newer
// snapshot replaces them.
std::shared_ptr<const TyLists> Snapshot;

// The snapshot, read from the settings on the main thread when there is
// none yet (a worker asking first waits for it, holding no lock).
std::shared_ptr<const TyLists> CurrentLists() {
  {
    std::lock_guard Guard(SnapshotLock);
    if (Snapshot) return Snapshot;
  }
  // The guard above has ended before this call. LoadTransformationScenarios takes SnapshotLock
  // itself, and std::mutex must not be locked twice by one thread.
  InvokeAndWait([] {
    bool Loaded;
    {
      std::lock_guard Guard(SnapshotLock);
      // Looked up again, because another thread may have had the lists loaded while this call
      // waited for its turn.
      Loaded = bool(Snapshot);
    }
    if (!Loaded) LoadTransformationScenarios();
  });
  std::lock_guard Guard(SnapshotLock);
  // This can still be nil when ReleaseTransformationScenarios ran after the load, which is why the
  // callers test the result.
  return Snapshot;
}

// The cache of FindXSLTScenario; its lock is held for a whole search.
std::recursive_mutex CacheLock;
// The key is the URL as text. A nil value is an answer too: the search was made and found no
// scenario.
std::map<String, Ref<IyXSLTScenario>> ScenarioCache;

Ref<IXMLDOMNode> ScenarioChildElement(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  // Children are matched by local name and the parent's namespace, so the prefix used in the
  // settings file does not matter. The first match wins; nil means there is none.
  const String NS = Parent->Get_namespaceURI();
  for (Ref<IXMLDOMNode> C = Parent->Get_firstChild(); C; C = C->Get_nextSibling())
    if (C->Get_nodeType() == NODE_ELEMENT && C->Get_baseName() == Name && C->Get_namespaceURI() == NS) return C;
  return nullptr;
}

TyRows ReadRows(const Ref<IXMLDOMNode>& List) {
  TyRows Rows;
  for (Ref<IXMLDOMNode> S = List->Get_firstChild(); S; S = S->Get_nextSibling()) {
    // Text and comments between the rows are passed over.
    if (S->Get_nodeType() != NODE_ELEMENT) continue;
    TyScenarioRow Row;
    // Cells are looked up by name, so their order inside the scenario element is free; WriteRow
    // depends on this when it appends a missing cell at the end.
    for (size_t I = 0; I < 8; ++I) Row[I] = CyXMLDOMNodeAtom(ScenarioChildElement(S, ColumnNames[I])).getValue();
    Rows.push_back(std::move(Row));
  }
  return Rows;
}

Ref<IXMLDOMNode> NewElement(const Ref<IXMLDOMNode>& Parent, StringView Name) {
  // The new element takes over the parent's prefix and namespace, so ScenarioChildElement finds it
  // again. Under a parent with prefix "VX" the name "scenario" becomes "VX:scenario"; without a
  // prefix it stays bare.
  const String Prefix = Parent->Get_prefix();
  return Parent->Get_ownerDocument()->createNode(TyDOMVariant(Integer(NODE_ELEMENT)),
                                                 Prefix.empty() ? String(Name) : Prefix + u":" + String(Name),
                                                 Parent->Get_namespaceURI());
}

// Puts the row at its sorted place in the list, or over the row of the
// same key.
void WriteRow(const Ref<IXMLDOMNode>& List, size_t KeyColumn, const TyScenarioRow& Row) {
  Ref<IXMLDOMNode> Before;
  for (Ref<IXMLDOMNode> S = List->Get_firstChild(); S; S = S->Get_nextSibling()) {
    if (S->Get_nodeType() != NODE_ELEMENT) continue;
    const String Key = CyXMLDOMNodeAtom(ScenarioChildElement(S, ColumnNames[KeyColumn])).getValue();
    // An equal key overwrites the row where it stands, so adding the same key again makes no
    // second row.
    if (Key == Row[KeyColumn]) {
      for (size_t I = 0; I < 8; ++I) {
        Ref<IXMLDOMNode> Cell = ScenarioChildElement(S, ColumnNames[I]);
        if (!Cell) Cell = S->appendChild(NewElement(S, ColumnNames[I]));
        CyXMLDOMNodeAtom(Cell).setValue(Row[I]);
      }
      return;
    }
    // Before becomes the first row with a greater key: for keys "a" and "c", a new "b" goes before
    // "c", while "d" finds none and is appended. The loop runs on after that, since an equal key
    // may still follow in a list that is not sorted.
    if (!Before && Row[KeyColumn] < Key) Before = S;
  }
  Ref<IXMLDOMNode> S = NewElement(List, u"scenario");
  for (size_t I = 0; I < 8; ++I) CyXMLDOMNodeAtom(S->appendChild(NewElement(S, ColumnNames[I]))).setValue(Row[I]);
  if (Before) List->insertBefore(S, TyDOMVariant(Ref<IyObject>(Before)));
  else List->appendChild(S);
}

void AddScenario(StringView ListXPath, size_t KeyColumn, const TyScenarioRow& Row) {
  Ref<IySettingsBlock> Block = GetSettings()->Open(ScenariosFile, false);
  {
    // The inner scope gives the block free before LoadTransformationScenarios opens and locks it
    // for reading.
    TySettingsBlockLock Guard(Block);
    WriteRow(Block->Open(ListXPath), KeyColumn, Row);
  }
  // The load comes before the clearing. The other way round, a search running between the two
  // could fill the emptied cache from the old rows.
  LoadTransformationScenarios();
  // A cached answer, also "no scenario", may be wrong for the new row.
  ClearXSLTScenarioCache();
}

TyScenarioRow RowOf(StringView A, StringView B, StringView C, StringView D, StringView E, StringView F, StringView G,
                    StringView H) {
  return {String(A), String(B), String(C), String(D), String(E), String(F), String(G), String(H)};
}

}  // namespace

void LoadTransformationScenarios() {
  Ref<IySettingsBlock> Block = GetSettings()->Open(ScenariosFile, false);
  // The lists are filled before SnapshotLock is taken, so readers wait only for the exchange of a
  // pointer, not for the settings. If reading throws, the old snapshot stays.
  auto Lists = std::make_shared<TyLists>();
  {
    // Both lists are read under one hold of the block's lock, so no write that takes this lock can
    // fall between them.
    TySettingsBlockLock Guard(Block);
    Lists->XSLT = ReadRows(Block->Open(XSLTListXPath));
    Lists->XML = ReadRows(Block->Open(XMLListXPath));
  }
  std::lock_guard Guard(SnapshotLock);
  Snapshot = std::move(Lists);
}

void AddXSLTScenario(StringView XSLTURL, StringView XMLURL, StringView Parameters, StringView SaveOutput,
                     StringView SaveOutputURL, StringView OpenOutputInBrowser, StringView OpenOutputInEditor,
                     StringView OpenOutputInOutputView) {
  // Key column 0 keeps one row for a stylesheet URL; adding it again replaces the other seven
  // values.
  AddScenario(XSLTListXPath, 0,
              RowOf(XSLTURL, XMLURL, Parameters, SaveOutput, SaveOutputURL, OpenOutputInBrowser, OpenOutputInEditor,
                    OpenOutputInOutputView));
}

void AddXMLScenario(StringView XSLTURL, StringView XMLURL, StringView Parameters, StringView SaveOutput,
                    StringView SaveOutputURL, StringView OpenOutputInBrowser, StringView OpenOutputInEditor,
                    StringView OpenOutputInOutputView) {
  // Key column 1 makes the XML URL the key, so one stylesheet may stand in many rows of this list.
  AddScenario(XMLListXPath, 1,
              RowOf(XSLTURL, XMLURL, Parameters, SaveOutput, SaveOutputURL, OpenOutputInBrowser, OpenOutputInEditor,
                    OpenOutputInOutputView));
}

std::vector<TyScenarioRow> XSLTScenarioRows() {
  auto L = CurrentLists();
  // The caller gets a copy of the rows, which later loads do not change.
  return L ? L->XSLT : TyRows();
}

std::vector<TyScenarioRow> XMLScenarioRows() {
  auto L = CurrentLists();
  return L ? L->XML : TyRows();
}

Ref<IyXSLTScenario> FindXSLTScenario(const Ref<IyURL>& URL) {
  // The rows first: reading them may wait for the main thread, which must
  // not then wait for this search's lock.
  const TyRows Rows = XSLTScenarioRows();
  std::lock_guard Guard(CacheLock);
  const String Key = URL->getToStr();
  auto Hit = ScenarioCache.find(Key);
  if (Hit != ScenarioCache.end()) return Hit->second;
  Ref<IyXSLTScenario> Result;
  Integer Best = -1;
  for (const TyScenarioRow& Row : Rows) {
    // Depth starts at -1, which can never exceed Best, so a row whose collection leaves it
    // untouched is not chosen. Because the comparison is strict, the first of equal depths wins:
    // depths 0, 2 and 2 select the second row.
    Integer Depth = -1;
    New<CyXSLTStylesheetCollector>(New<CyXSLTStylesheetCollectorURLListener>(URL, Depth))->Collect(New<CyURL>(Row[0]));
    if (Depth > Best) {
      Best = Depth;
      Result = New<CyTransformationScenario>(Row);
    }
  }
  // A nil result is stored as well, which spares the next call the walk through all the
  // stylesheets. If a collection throws, nothing is stored and the next call searches again.
  ScenarioCache[Key] = Result;
  return Result;
}

Ref<IyXSLTScenario> GetXSLTScenario(const Ref<IyURL>& URL) { return FindXSLTScenario(URL); }

Ref<IyXMLScenario> GetXMLScenario(const Ref<IyURL>& URL) {
  const String Key = URL->getToStr();
  // Unlike the stylesheet search, this compares the URL texts exactly and follows no references,
  // so it needs no cache.
  for (const TyScenarioRow& Row : XMLScenarioRows())
    if (Row[1] == Key) return New<CyTransformationScenario>(Row);
  return nullptr;
}

void ClearXSLTScenarioCache() {
  std::lock_guard Guard(CacheLock);
  ScenarioCache.clear();
}

namespace {

// The main stylesheet's URL, the reduced parameter set and the XML URL
// (empty for none) of the stylesheet at URL.
Ref<IyURL> Prepare(const Ref<IyURL>& URL, Ref<IyXSLTParameters>& XSLTParameters, String& XMLURL) {
  Ref<IyXSLTScenario> Scenario = FindXSLTScenario(URL);
  // Without a scenario the given stylesheet is itself the main one, with no stored parameters and
  // no XML document.
  Ref<IyURL> Main = URL;
  XMLURL.clear();
  if (Scenario) {
    Main = New<CyURL>(Scenario->getXSLTURL());
    XSLTParameters = New<CyXSLTParameters>(Scenario->getParameters());
    XMLURL = Scenario->getXMLURL();
  } else {
    XSLTParameters = New<CyXSLTParameters>();
  }
  Ref<IyXSLTElements> Declarations = New<CyXSLTElements>();
  // The declarations are collected starting from the main stylesheet rather than from URL, because
  // the transformation starts there.
  New<CyXSLTExpertInFiles>()->CollectParameterClarkNames(Main, Declarations);
  XSLTParameters->AddForcedFromXSLT(Declarations);
  // The forced parameters must be in the set before it is filtered; the caller receives a new set
  // made from the filtered data alone.
  XSLTParameters = New<CyXSLTParameters>(XSLTParameters->getDataFiltered());
  return Main;
}

}  // namespace

void PrepareXSLTTransformationByXSLT(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XSLTInputData,
                                     Ref<IyXSLTParameters>& XSLTParameters, Ref<IyXMLInputData>& XMLInputData) {
  String XMLURL;
  Ref<IyURL> Main = Prepare(URL, XSLTParameters, XMLURL);
  XSLTInputData = RedirectorInstance()->OpenAsXMLInputData(Main);
  // XMLInputData is nil when the scenario names no document, so callers must test it.
  XMLInputData = XMLURL.empty() ? nullptr : RedirectorInstance()->OpenAsXMLInputData(New<CyURL>(XMLURL));
}

void PrepareXSLTValidationByXSLT(const Ref<IyURL>& URL, Ref<IyXMLInputData>& XSLTInputData,
                                 Ref<IyXSLTParameters>& XSLTParameters, bool& HasXMLURL) {
  String XMLURL;
  Ref<IyURL> Main = Prepare(URL, XSLTParameters, XMLURL);
  XSLTInputData = RedirectorInstance()->OpenAsXMLInputData(Main);
  // Only the presence of an XML URL is reported. The document is not opened, so one that cannot be
  // read does not stop the validation here.
  HasXMLURL = !XMLURL.empty();
}

void PrepareXSLTValidationByXSLTInputData(const Ref<IyXMLInputData>& InputData, Ref<IyXMLInputData>& XSLTInputData,
                                          Ref<IyXSLTParameters>& XSLTParameters, bool& HasXMLURL) {
  // The scenario is looked up by the URL of the input's file type, while the text to validate
  // comes from the input itself.
  Ref<IyURL> URL = InputData->getFiletype()->getURL();
  String XMLURL;
  Ref<IyURL> Main = Prepare(URL, XSLTParameters, XMLURL);
  // The stylesheet itself is the input given (the text being validated);
  // only another main stylesheet is opened.
  XSLTInputData = Main->getToStr() == URL->getToStr() ? InputData : RedirectorInstance()->OpenAsXMLInputData(Main);
  HasXMLURL = !XMLURL.empty();
}

void ReleaseTransformationScenarios() {
  // The cache lock is taken and given back inside this call, before SnapshotLock is taken. After
  // the release, the next request for rows loads the settings again.
  ClearXSLTScenarioCache();
  std::lock_guard Guard(SnapshotLock);
  Snapshot = nullptr;
}
