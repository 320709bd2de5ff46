/*
 * Reads step libraries with a SAX reader and keeps, per step name, the set of its output ports.
 * Construction does the reading: each library goes through AddLibrary, which gathers its steps in
 * local containers and merges them into the shared map only once the parse has succeeded, while
 * failures go through Skip to the log and a list. Afterwards Find just looks in that map, and
 * GetXProc30Ports hands out one instance, so the files are not read again for each lookup.
 */
#include "Completion/XProc30Ports_y.h"

#include <algorithm>
#include <map>

#include "IO/Folders_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/Log_y.h"
#include "System/Utf_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/MSSAX_xT.h"

namespace {

constexpr StringView XProcNamespace = u"http://www.w3.org/ns/xproc";
constexpr StringView XMLNamespace = u"http://www.w3.org/XML/1998/namespace";

// The reader hands over a pointer and a length; a negative length counts as 0 and gives an empty
// text.
String XProcPortsText(PChar P, Integer Count) { return String(P, size_t(std::max<Integer>(Count, 0))); }

}  // namespace

String CyXProc30Ports::LibraryFolderURL() { return AppFrameworksURL(false) + u"XProc/Library/"; }

const std::vector<String>& CyXProc30Ports::StandardLibraries() {
  static const std::vector<String> Libraries{
      u"steps/library.xml",     u"step-file/library.xml",        u"step-mail/library.xml",
      u"step-os/library.xml",   u"step-paged-media/library.xml", u"step-rdf/library.xml",
      u"step-text/library.xml", u"step-validation/library.xml"};
  return Libraries;
}

CyXProc30Ports::CyXProc30Ports() : CyXProc30Ports(LibraryFolderURL(), StandardLibraries()) {}

CyXProc30Ports::CyXProc30Ports(StringView LibraryFolderURL, const std::vector<String>& Libraries)
    : _LibraryFolderURL(LibraryFolderURL),
      _Empty(New<CyFastStringDictionary>()),
      _Map(New<CyFastObjectMap<IyFastStringDictionary>>()) {
  // AddLibrary uses the folder and the map, so both must be set by now. It returns after a failure
  // it has recorded, and the loop goes on with the next library.
  for (const String& Library : Libraries) AddLibrary(Library);
}

void CyXProc30Ports::Skip(StringView Library, StringView Reason) {
  String Line = String(Library) + u": " + String(Reason);
  Log::Write(u"XProc step library %s", {Line});
  _Skipped.push_back(std::move(Line));
}

void CyXProc30Ports::AddLibrary(StringView Library) {
  // The library's steps and ports are gathered apart and added only when
  // the whole file has been read: a damaged file adds nothing.
  std::map<String, std::vector<String>> Steps;
  std::vector<String> Unnamed;
  Integer Depth = 0;
  bool InStep = false, InLibrary = false;
  String Step;
  const Ref<IxMSSAX> SAX = CreateMSSAX(false, false, false, 0, 0);
  SAX->setOnStartElement(
      [&](IxMSSAX* S, PChar U, Integer UN, PChar L, Integer LN, PChar, Integer, IxMSSAXAttributes* A, bool&) {
        // Depth counts the open elements, this one included: 1 is the root, 2 a child of the root,
        // 3 a child of a step. An output of a step nested inside another lies deeper than 3 and is
        // not taken for a port of the outer step.
        ++Depth;
        const bool XProc = StringView(U, size_t(std::max<Integer>(UN, 0))) == XProcNamespace;
        const String Local = XProcPortsText(L, LN);
        if (Depth == 1) {
          InLibrary = XProc && Local == u"library";
        } else if (Depth == 2) {
          InStep = InLibrary && XProc && Local == u"declare-step";
          if (!InStep) return;
          Step = A->getValueByName(XMLNamespace, u"id");
          // Kept for later rather than reported at once, so that a file which fails further down
          // is recorded with its own error alone.
          if (Step.empty()) Unnamed.push_back(FormatText(u"line %d", {S->getLine()}));
          else Steps.try_emplace(Step);
        } else if (Depth == 3 && InStep && !Step.empty() && XProc && Local == u"output") {
          Steps[Step].push_back(A->getValueByName(StringView(), u"port"));
        }
      });
  SAX->setOnEndElement([&](IxMSSAX*, PChar, Integer, PChar, Integer, PChar, Integer, bool&) {
    if (--Depth == 1) InStep = false;
  });
  const String URL = _LibraryFolderURL + String(Library);
  try {
    const Ref<IyXMLInputData> Input = New<CyXMLInputDataFromURL>(New<CyURL>(StringView(URL)));
    if (!SAX->ParseInputStream(URL, Input->OpenRewindableInputStream())) {
      Skip(Library, SAX->getErrorMessage().empty() ? String(u"not well-formed") : SAX->getErrorMessage());
      return;
    }
  } catch (const Exception& E) {
    Skip(Library, E.Message());
    return;
  } catch (const std::exception& E) {
    Skip(Library, UTF8ToCharLenient(E.what()));
    return;
  }
  if (!InLibrary) return Skip(Library, u"no p:library root element");
  for (const String& Where : Unnamed) Skip(Library, u"a p:declare-step without xml:id at " + Where);
  for (const auto& [Name, Ports] : Steps) {
    if (Ports.empty()) continue;
    Integer Where = 0;
    Ref<IyFastStringDictionary> Set;
    // An earlier library may have filed this step. Set is then the very object the map holds, so
    // the inserts below extend it without storing it again.
    if (_Map->Find(Name, Where)) {
      Set = _Map->getValuesByIndex(Where);
    } else {
      Set = New<CyFastStringDictionary>();
      _Map->setValuesByID(Name, Set);
    }
    for (const String& Port : Ports)
      if (!Port.empty() && !Set->Find(Port)) Set->Insert(Port);
  }
}

Ref<IyFastStringDictionary> CyXProc30Ports::Find(StringView StepName) {
  Integer Where = 0;
  if (_Map->Find(String(StepName), Where)) return _Map->getValuesByIndex(Where);
  return _Empty;
}

Ref<IyXProc30Ports> GetXProc30Ports() {
  static Ref<IyXProc30Ports> Instance;
  if (!Instance) Instance = New<CyXProc30Ports>();
  return Instance;
}
