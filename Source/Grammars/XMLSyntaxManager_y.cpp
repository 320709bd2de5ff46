/*
 * Turns the grammar behind a file into a syntax for XML completion and keeps the result twice, as
 * a syntax file in the user's folder and in a memory list keyed by that file's URL. OpenXMLSyntax
 * picks the grammar from the file type and hands it to one of four open operations, which share
 * one path: LoadXMLSyntax looks for a usable syntax, Build converts the grammar when there is
 * none, and LoadXMLSyntaxAfterBuild reads the new file into the list. A quiet open on the main
 * thread inside a TyGrammarBuildsAside scope returns an empty syntax at once, while CyBuildAside
 * converts on its own thread and posts the end of the build back. ManagerLock guards the slot of
 * the shared manager and not its lists, so a build aside leaves those to the main thread. The
 * adapter at the end forwards quiet calls to whichever manager is in the slot.
 */
#include "Grammars/XMLSyntaxManager_y.h"

#include <mutex>
#include <set>

#include "Grammars/DTD2Syntax_xT.h"
#include "Grammars/GrammarSources_y.h"
#include "Grammars/RelaxNG2Syntax_y.h"
#include "Grammars/XMLFile2Syntax_y.h"
#include "Grammars/XSD2Syntax_xT.h"
#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/URLGUI_y.h"
#include "Platform/Jvm/JavaVM_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/ThreadSynchronizer_y.h"
#include "System/Wait_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxManagerSynFileLocalURLCreator_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {

constexpr const Char* Unit = u"Source\\Grammars\\XMLSyntaxManager_y";
constexpr Integer AssertSynFileOutsideFolder = 1;

String Display(StringView URL) { return CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL); }

// Compares parsed URLs, so two spellings that CyURL holds equal count as one resource. When either
// text cannot be parsed, the plain texts are compared instead of letting the exception end the
// caller's search.
bool SameResource(StringView A, StringView B) {
  try {
    return New<CyURL>(A)->CompareToObject(New<CyURL>(B)) == 0;
  } catch (const std::exception&) {
    return A == B;
  }
}

// What differs between the four build operations: the texts of the row.
struct TyBuildTexts {
  StringView Failure;       // "%s" grammar, "%s" detail
  StringView CannotCreate;  // empty: no file is written on failure
  StringView Success;
};

// The second slot takes TyConversion::Detail and sits inside "loading "%s"", so the converter's
// lambda must put a displayable URL there. The Relax NG and XML Schema texts follow the same rule.
constexpr StringView XMLFileFailure =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this XML File.\r\nAn error occurred while loading "
    u"\"%s\".\r\nPlease make sure the XML Document is well-formed and try again.";
constexpr StringView XMLFileSuccess = u"%s\r\n\r\nTavrix now supports XML Completion for this XML File.";
// Here Detail stands as a line of its own, which is why OpenDTD stores the error message in it and
// not a URL.
constexpr StringView DTDFailure = u"%s\r\n\r\nTavrix cannot update XML Completion for this DTD.\r\n%s";
constexpr StringView DTDInternalFailure = u"%s\r\n\r\nTavrix cannot update XML Completion for this XML File.\r\n%s";
// The second slot of the CannotCreate texts is the file name of the syntax file, filled in by
// Build when the error syntax file cannot be written.
constexpr StringView DTDCannotCreate =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this DTD.\r\nCannot create syntax file \"%s\".";
constexpr StringView DTDInternalCannotCreate =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this XML File.\r\nCannot create syntax file \"%s\".";
constexpr StringView DTDSuccess =
    u"%s\r\n\r\nTavrix now supports XML Completion for XML documents with a reference to this DTD.";
constexpr StringView RelaxNGFailure =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this Relax NG Schema.\r\nAn error occurred while loading "
    u"\"%s\".\r\nPlease make sure the Relax NG Schema is valid and try again.";
constexpr StringView RelaxNGCannotCreate =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this Relax NG Schema.\r\nCannot create syntax file \"%s\".";
constexpr StringView RelaxNGSuccess =
    u"%s\r\n\r\nTavrix now supports XML Completion for XML documents with a reference to this Relax NG Schema.";
constexpr StringView XSDFailure =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this XML Schema.\r\nAn error occurred while loading "
    u"\"%s\".\r\nPlease make sure the XML Schema is valid and try again.";
constexpr StringView XSDCannotCreate =
    u"%s\r\n\r\nTavrix cannot update XML Completion for this XML Schema.\r\nCannot create syntax file \"%s\".";
constexpr StringView XSDSuccess =
    u"%s\r\n\r\nTavrix now supports XML Completion for XML documents with a reference to this XML Schema.";

// Formats for Building, which passes the displayed URL first and the name second. The texts with
// one slot show the URL alone.
constexpr StringView LearningXMLFile = u"Learning structure of XML File \"%s\"...";
constexpr StringView LearningDTD = u"Learning structure of DTD \"%s\"...";
constexpr StringView LearningDTDName = u"Learning structure of DTD \"%s\" - \"%s\"";
constexpr StringView LearningRelaxNG = u"Learning structure of Relax NG Schema \"%s\"...";
constexpr StringView LearningRelaxNGName = u"Learning structure of Relax NG Schema \"%s\" - \"%s\"";
constexpr StringView LearningXSD = u"Learning structure of XML Schema \"%s\"...";

using TyConversion = TyXMLSyntaxConversion;

// The depth of the TyGrammarBuildsAside scopes (main thread).
int GAsideDepth = 0;

// The refusal of a document's grammar at GrammarURL under the converters'
// rule (a document from a server reads no local grammar); empty when it
// may be read.
String RefusedGrammarPart(StringView DocumentURL, StringView GrammarURL) {
  // CheckGrammarPart reports a refusal by raising. Its message becomes the return value here, so
  // callers can show it as an ordinary warning and skip the open.
  try {
    CheckGrammarPart(DocumentURL, GrammarURL);
    return {};
  } catch (const std::exception& E) {
    return ExceptionMessageW(E);
  }
}

// Guards ManagerSlot and nothing inside the manager. It is not recursive, so the code below copies
// the reference out and releases the lock before it calls the manager.
std::mutex ManagerLock;
// Call it with ManagerLock held, as the reference it returns gives direct access to the slot.
Ref<IyXMLSyntaxManager>& ManagerSlot() {
  static Ref<IyXMLSyntaxManager> Slot;
  return Slot;
}

}  // namespace

// Derives the syntax file's URL from the user's syntax folder and the grammar's URL, without
// remembering it. SynFileLocalURLOf is the variant with a memory. An empty URL gives an empty
// result, which LoadXMLSyntax later answers with an empty syntax.
String CyXMLSyntaxManager::CreateXMLSyntaxSynFileLocalURL(StringView URL) {
  if (URL.empty()) return {};
  return GetSynFileLocalURLCreator()
      ->GetSynFileLocalURL(New<CyLocalURL>(UserSyntaxURL()), New<CyURL>(URL))
      ->getAsURL()
      ->getToStr();
}

// Remembers the syntax file URL for each grammar URL, so repeated opens do not compute it again.
String CyXMLSyntaxManager::SynFileLocalURLOf(StringView GrammarURL) {
  if (GrammarURL.empty()) return {};
  // The remembered URLs hold for one cache root. If XDG_CACHE_HOME changes while the program runs,
  // the root differs from _SynFolderRoot and the whole map is dropped; otherwise later opens would
  // keep using files under the former root.
  std::string Root = UserProductFolder("XDG_CACHE_HOME", ".cache");
  if (Root != _SynFolderRoot) {
    _SynFileLocalURLs.clear();
    _SynFolderRoot = std::move(Root);
  }
  if (const auto It = _SynFileLocalURLs.find(GrammarURL); It != _SynFileLocalURLs.end()) return It->second;
  String Syn = CreateXMLSyntaxSynFileLocalURL(GrammarURL);
  _SynFileLocalURLs.emplace(String(GrammarURL), Syn);
  return Syn;
}

// Stands for "no syntax" in place of null. Callers such as OpenXMLSyntax call methods on the
// result without a null test, so the open operations must return this and not nullptr.
Ref<IxXMLSyntax> CyXMLSyntaxManager::EmptySyntax() { return New<TxXMLSyntax>(StringView()); }

// File is appended with no separator added, so it is written relative to the frameworks URL, as in
// "XSLT/xslt20.xsd".
String CyXMLSyntaxManager::FixedSchemaURL(StringView File) { return AppFrameworksURL(false) + String(File); }

// Null has two sources: a URL that was never loaded, and one that ClearXMLSyntax set to null. Both
// count as a miss.
Ref<IxXMLSyntax> CyXMLSyntaxManager::CachedSyntax(StringView SynFileLocalURL) const {
  const auto It = _XMLSyntaxList.find(String(SynFileLocalURL));
  return It == _XMLSyntaxList.end() ? nullptr : It->second;
}

void CyXMLSyntaxManager::Inform(bool ShowMessages, StringView Text, TyMessageBoxKind Kind) {
  if (ShowMessages) UserInterfaceHost().MessageBoxOK(Text, Kind);
}

// Called from the converters' events, on the main thread for a build in place and on the build's
// thread for one aside. Only the main thread calls _OnBuilding directly.
void CyXMLSyntaxManager::Building(StringView Format, StringView URL, StringView Name) {
  if (IsProcessMainThread()) {
    if (_OnBuilding) _OnBuilding(this, FormatText(Format, {Display(URL), String(Name)}));
    return;
  }
  // A build running aside reports its progress on the main thread, to the
  // manager in use then.
  PostToMainThread([Text = FormatText(Format, {Display(URL), String(Name)})] {
    Ref<IyXMLSyntaxManager> M;
    {
      // The reference is copied under the lock and the handler runs after the lock is released. A
      // handler that calls GetXMLSyntaxManager would otherwise block on the mutex its own thread
      // holds.
      std::lock_guard Guard(ManagerLock);
      M = ManagerSlot();
    }
    if (M && M->getOnBuilding()) M->getOnBuilding()(M.get(), Text);
  });
}

namespace {
// One build aside: the conversion, then the error syntax file when it
// failed, on a thread of its own; the manager it was asked of is told on
// the main thread.
class CyBuildAside final : public CyThread {
 public:
  CyBuildAside(Ref<CyXMLSyntaxManager> Manager, String Syn, bool WritesErrorFile, std::function<TyConversion()> Convert)
      : _Manager(std::move(Manager)),
        _Syn(std::move(Syn)),
        _WritesErrorFile(WritesErrorFile),
        _Convert(std::move(Convert)) {}

 protected:
  // Both an exception and a plain failure end as a TyConversion with Ok false, so the code goes on
  // to the post at the end. Without that post the syntax file would stay in _BuildsAside, and
  // further quiet opens aside for it would return an empty syntax without building.
  void Execute() override {
    // An XML Schema is compiled in the Java host: the thread is attached
    // to it for the build, and detached before it ends.
    struct TyJavaAttachment {
      // Declared before the conversion so that its destructor runs last, after the closure is
      // dropped and the end is posted.
      TyJavaAttachment() { AttachCurrentThreadOnUse(); }
      ~TyJavaAttachment() { DetachCurrentThreadIfAttached(); }
    } const Java;
    TyConversion C;
    try {
      C = _Convert();
    } catch (const std::exception& E) {
      C.Ok = false;
      C.ErrorText = ExceptionMessageW(E);
    }
    if (!C.Ok && _WritesErrorFile) {
      try {
        WriteErrorSyntaxFile(New<CyLocalURL>(_Syn), CurrentSyntaxVersion(), C.ErrorText);
      } catch (const std::exception&) {
        // No error syntax file: the next quiet open tries again.
      }
    }
    // The closure holds a raw pointer to the manager, so it is dropped while _Manager still keeps
    // that object alive. The next line then moves the reference into the posted call, and this
    // thread holds none afterwards.
    _Convert = nullptr;
    PostToMainThread([Manager = std::move(_Manager), Syn = _Syn] { Manager->BuildAsideEnded(Syn); });
  }

 private:
  // Keeps the manager alive for the length of the build, even if ReleaseXMLSyntaxManager empties
  // the slot meanwhile.
  Ref<CyXMLSyntaxManager> _Manager;
  String _Syn;
  bool _WritesErrorFile;
  std::function<TyConversion()> _Convert;
};
}  // namespace

// Returns an empty syntax in each case; the real one reaches the memory list through
// BuildAsideEnded, and a later open finds it there.
Ref<IxXMLSyntax> CyXMLSyntaxManager::BuildAside(const String& SynFileLocalURL, bool WritesErrorFile,
                                                std::function<TyConversion()> Convert) {
  // The insert doubles as the test for a running build. If the same syntax file is asked for
  // twice, the second insert reports false and no second thread writes to that file.
  if (SynFileLocalURL.empty() || !_BuildsAside.insert(SynFileLocalURL).second) return EmptySyntax();
  const Ref<CyBuildAside> Job =
      New<CyBuildAside>(Ref<CyXMLSyntaxManager>(this), SynFileLocalURL, WritesErrorFile, std::move(Convert));
  Job->Start(true);
  // A system that refuses the thread ran nothing: the next open asks again.
  if (!Job->getIsThreaded() && !Job->getIsFinished()) _BuildsAside.erase(SynFileLocalURL);
  return EmptySyntax();
}

// Runs on the main thread, posted by CyBuildAside. The URL leaves _BuildsAside before the load, so
// a load that raises cannot keep later opens from building again.
void CyXMLSyntaxManager::BuildAsideEnded(const String& SynFileLocalURL) {
  _BuildsAside.erase(SynFileLocalURL);
  // A file that cannot be loaded leaves the memory cache as it was.
  try {
    LoadXMLSyntaxAfterBuild(SynFileLocalURL);
  } catch (const std::exception&) {
  }
}

// Counts the builds whose end has not yet been handled on the main thread, so a conversion that is
// done but still waiting for its posted call is included. It does not create a manager: an empty
// slot gives 0.
Integer GrammarBuildsAside() {
  Ref<IyXMLSyntaxManager> M;
  {
    std::lock_guard Guard(ManagerLock);
    M = ManagerSlot();
  }
  const auto* Manager = dynamic_cast<const CyXMLSyntaxManager*>(M.get());
  return Manager ? static_cast<Integer>(Manager->_BuildsAside.size()) : 0;
}

// Scopes may nest, hence a counter and not a flag: after two constructors and one destructor the
// depth is 1 and quiet opens still build aside.
TyGrammarBuildsAside::TyGrammarBuildsAside() { ++GAsideDepth; }
TyGrammarBuildsAside::~TyGrammarBuildsAside() { --GAsideDepth; }
// False on any other thread whatever the depth, so an open made there converts in place.
bool TyGrammarBuildsAside::Active() { return GAsideDepth > 0 && IsProcessMainThread(); }

// Decides whether a conversion is needed. A non-null result is final, the empty syntax included;
// nullptr tells Build to convert. An empty or invalid syntax file URL gives the empty syntax in
// every mode, so nothing is converted without a place to write to.
Ref<IxXMLSyntax> CyXMLSyntaxManager::LoadXMLSyntax(TyXMLSyntaxManagerBuild Build, const String& SynFileLocalURL) {
  if (SynFileLocalURL.empty()) return EmptySyntax();
  // Only URLs that passed are remembered, which saves the check on later opens. One that failed is
  // checked again each time.
  if (!_ValidSynFileLocalURLs.contains(SynFileLocalURL)) {
    if (!IsValidPathOrURL(SynFileLocalURL)) return EmptySyntax();
    _ValidSynFileLocalURLs.insert(SynFileLocalURL);
  }
  // A syntax in memory is returned without looking at its version or at whether it is up to date.
  // OpenXMLSyntax makes the version check for such a hit.
  if (Build == smBuildIfNeeded || Build == smBuildNever)
    if (const Ref<IxXMLSyntax> Cached = CachedSyntax(SynFileLocalURL)) return Cached;
  if (Build == smBuildIfNeeded) {
    const Ref<IxXMLSyntax> Syntax = New<TxXMLSyntax>(StringView(SynFileLocalURL));
    String Version;
    // A syntax file that cannot be read raises here. The version is then cleared, fails the
    // comparison below and leads to a new build, so a missing or damaged file is handled like an
    // outdated one.
    try {
      Version = Syntax->getVersion();
    } catch (const std::exception&) {
      Version.clear();
    }
    if (Version != CurrentSyntaxVersion() || !Syntax->getIsUpToDate()) return nullptr;
    // Stored only after both tests passed, so an outdated file does not enter the memory list from
    // here.
    _XMLSyntaxList[SynFileLocalURL] = Syntax;
    return Syntax;
  }
  // smBuildNever stops at the memory list: a syntax file on disk that has not been loaded yet is
  // not looked at.
  if (Build == smBuildNever) return EmptySyntax();
  // The remaining modes, such as smBuildAlways and smBuildLearn, come here and convert even if a
  // current syntax exists.
  return nullptr;
}

// Replaces the entry without any test, because the file has just been rewritten and the syntax in
// memory may describe its former content.
Ref<IxXMLSyntax> CyXMLSyntaxManager::LoadXMLSyntaxAfterBuild(const String& SynFileLocalURL) {
  const Ref<IxXMLSyntax> Syntax = New<TxXMLSyntax>(StringView(SynFileLocalURL));
  _XMLSyntaxList[SynFileLocalURL] = Syntax;
  return Syntax;
}

namespace {

// The shared procedure of the four build operations. Convert runs the
// converter and fills the outcome; it may raise (the caller sees it).
// Convert holds what it needs by value: it may run aside, after the open
// has returned.
template <class TConvert>
Ref<IxXMLSyntax> Build(CyXMLSyntaxManager& M, const String& SynFileLocalURL, const Ref<IxXMLSyntax>& Loaded,
                       StringView GrammarURL, bool ShowMessages, const TyBuildTexts& Texts, TConvert&& Convert,
                       const std::function<Ref<IxXMLSyntax>()>& LoadAfter) {
  // LoadXMLSyntax ran as an argument of this call, so a cached, empty or smBuildNever answer ends
  // here with no message.
  if (Loaded) return Loaded;
  // The syntax folder is made sure of before a conversion writes into it
  // (made again when gone, refused when it is not the user's own), as each
  // computation of the file's path did before the path was remembered.
  (void)UserSyntaxURL();
  // An open with messages must wait for the outcome it reports, so only quiet ones go aside.
  // Convert is copied into a std::function here, while LoadAfter is not passed on: it refers to
  // locals of the open operation, which are gone by the time the thread ends.
  if (!ShowMessages && TyGrammarBuildsAside::Active())
    return M.BuildAside(SynFileLocalURL, !Texts.CannotCreate.empty(), std::function<TyConversion()>(Convert));
  TyConversion C;
  {
    // The guard's block ends with the conversion, so it is gone before a message box can appear.
    // An exception from Convert leaves Build at this point, with no error file and no message;
    // aside, the thread catches it instead.
    const CyWaitGuard Wait;
    C = Convert();
  }
  // ErrorText goes into the error syntax file and Detail into the message. The file is stamped
  // with the current version, so it passes the version test in LoadXMLSyntax and a failing grammar
  // need not be converted at each open.
  if (!C.Ok) {
    String Warning = FormatText(Texts.Failure, {Display(GrammarURL), C.Detail});
    if (!Texts.CannotCreate.empty()) {
      try {
        WriteErrorSyntaxFile(New<CyLocalURL>(SynFileLocalURL), CurrentSyntaxVersion(), C.ErrorText);
      } catch (const std::exception&) {
        // The user sees one warning. When the error file cannot be written, this text replaces the
        // one about the grammar.
        Warning = FormatText(Texts.CannotCreate, {Display(GrammarURL), New<CyURL>(SynFileLocalURL)->getFileNameExt()});
      }
    }
    if (ShowMessages) UserInterfaceHost().MessageBoxOK(Warning, TyMessageBoxKind::Warning);
  } else if (ShowMessages) {
    UserInterfaceHost().MessageBoxOK(FormatText(Texts.Success, {Display(GrammarURL)}), TyMessageBoxKind::Information);
  }
  (void)M;
  // Runs after a failure as well, so that the entry in memory matches what the build left on disk.
  return LoadAfter();
}

}  // namespace

// Infers the syntax from the document itself, so the document's URL serves as the grammar URL and
// names the syntax file.
Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenDocument(StringView URL, StringView NamespaceURI,
                                                  TyXMLSyntaxManagerBuild BuildMode, bool ShowMessages) {
  const String Syn = SynFileLocalURLOf(URL);
  // The empty CannotCreate text means that a failed inference writes no error syntax file, in
  // place or aside. ErrorText is therefore not filled in below.
  return Build(
      *this, Syn, LoadXMLSyntax(BuildMode, Syn), URL, ShowMessages, {XMLFileFailure, u"", XMLFileSuccess},
      [this, Syn, URL = String(URL), NamespaceURI = String(NamespaceURI)] {
        const Ref<CyXMLFile2Syntax> Converter = New<CyXMLFile2Syntax>();
        const auto Event = [this](IyObject*, StringView U) { Building(LearningXMLFile, U); };
        Converter->setOnOpen(Event);
        Converter->setOnClose(Event);
        Converter->setOnProcess(Event);
        Ref<IyXMLErr> Err;
        TyConversion C;
        C.Ok = Converter->TranslateURL(CurrentSyntaxVersion(), URL, NamespaceURI, nullptr, New<CyLocalURL>(Syn), Err);
        // The warning names the place where the error lies, and falls back to the document when
        // the error carries no location.
        if (!C.Ok && Err) C.Detail = Display(Err->getLocation() ? Err->getLocation()->getURL() : String(URL));
        return C;
      },
      [&] { return LoadXMLSyntaxAfterBuild(Syn); });
}

// IsExternal selects the texts as well as the converter's mode: for an internal DTD the messages
// speak of the XML file, since that is what the user has open.
Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenDTD(StringView SystemID, bool IsExternal, TyXMLSyntaxManagerBuild BuildMode,
                                             bool ShowMessages) {
  const String Syn = SynFileLocalURLOf(SystemID);
  const TyBuildTexts Texts = IsExternal ? TyBuildTexts{DTDFailure, DTDCannotCreate, DTDSuccess}
                                        : TyBuildTexts{DTDInternalFailure, DTDInternalCannotCreate, XMLFileSuccess};
  return Build(
      *this, Syn, LoadXMLSyntax(BuildMode, Syn), SystemID, ShowMessages, Texts,
      [this, Syn, SystemID = String(SystemID), IsExternal] {
        const Ref<TxDTD2Syntax> Converter = New<TxDTD2Syntax>();
        Converter->setOnOpen([this](IxDTD2Syntax*, StringView S) { Building(LearningDTD, S); });
        Converter->setOnClose([this](IxDTD2Syntax*, StringView S) { Building(LearningDTD, S); });
        Converter->setOnProcess(
            [this](IxDTD2Syntax*, StringView S, StringView Name) { Building(LearningDTDName, S, Name); });
        Ref<IyXMLError> Err;
        TyConversion C;
        C.Ok =
            Converter->TranslateURL(CurrentSyntaxVersion(), SystemID, IsExternal, nullptr, New<CyLocalURL>(Syn), Err);
        if (!C.Ok && Err) C.ErrorText = C.Detail = Err->getShortDisplayMessage();
        return C;
      },
      [&] { return LoadXMLSyntaxAfterBuild(Syn); });
}

// The syntax file is found by the schema's URL alone. NamespaceURI matters when a conversion runs
// and plays no part in finding a cached syntax.
Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenRelaxNGSchema(StringView NamespaceURI, StringView RelaxNGSchemaURL,
                                                       TyXMLSyntaxManagerBuild BuildMode, bool ShowMessages) {
  const String Syn = SynFileLocalURLOf(RelaxNGSchemaURL);
  return Build(
      *this, Syn, LoadXMLSyntax(BuildMode, Syn), RelaxNGSchemaURL, ShowMessages,
      {RelaxNGFailure, RelaxNGCannotCreate, RelaxNGSuccess},
      [this, Syn, NamespaceURI = String(NamespaceURI), RelaxNGSchemaURL = String(RelaxNGSchemaURL)] {
        const Ref<CyRelaxNG2Syntax> Converter = New<CyRelaxNG2Syntax>();
        const auto Event = [this](IyRelaxNG2Syntax*, StringView, StringView U) { Building(LearningRelaxNG, U); };
        Converter->setOnOpen(Event);
        Converter->setOnClose(Event);
        Converter->setOnProcess([this](IyRelaxNG2Syntax*, StringView, StringView U, StringView Name) {
          Building(LearningRelaxNGName, U, Name);
        });
        Ref<IyXMLErr> Err;
        TyConversion C;
        C.Ok = Converter->TranslateURL(CurrentSyntaxVersion(), NamespaceURI, RelaxNGSchemaURL, nullptr,
                                       New<CyLocalURL>(Syn), Err);
        if (!C.Ok && Err) {
          C.ErrorText = Err->getReason();
          // The error may lie in another file than the schema that was opened, so its own location
          // is shown when it has one.
          C.Detail = Display(Err->getLocation() ? Err->getLocation()->getURL() : String(RelaxNGSchemaURL));
        }
        return C;
      },
      [&] { return LoadXMLSyntaxAfterBuild(Syn); });
}

Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenXMLSchema(StringView XMLSchemaURL, TyXMLSyntaxManagerBuild BuildMode,
                                                   bool ShowMessages) {
  const String Syn = SynFileLocalURLOf(XMLSchemaURL);
  return Build(
      *this, Syn, LoadXMLSyntax(BuildMode, Syn), XMLSchemaURL, ShowMessages, {XSDFailure, XSDCannotCreate, XSDSuccess},
      [this, Syn, XMLSchemaURL = String(XMLSchemaURL)] {
        const Ref<TxXSD2Syntax> Converter = New<TxXSD2Syntax>();
        const auto Event = [this](IxXSD2Syntax*, StringView, StringView U) { Building(LearningXSD, U); };
        Converter->setOnOpen(Event);
        Converter->setOnClose(Event);
        Ref<IyXMLError> Err;
        TyConversion C;
        C.Ok = Converter->TranslateURL(CurrentSyntaxVersion(), XMLSchemaURL, nullptr, New<CyLocalURL>(Syn), Err);
        if (!C.Ok && Err) {
          C.ErrorText = Err->getShortDisplayMessage();
          C.Detail = Display(Err->getURL().empty() ? String(XMLSchemaURL) : Err->getURL());
        }
        return C;
      },
      [&] { return LoadXMLSyntaxAfterBuild(Syn); });
}

// Adds one check to OpenXMLSyntaxOnce: a valid syntax of another version, which LoadXMLSyntax
// returns from memory unchecked, is built again. The second call uses smBuildAlways, which fails
// this condition, so the recursion ends after one step. Fixed switches the check off for the
// bundled XProc and XSLT schemas of known versions.
Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenXMLSyntax(const Ref<IyFiletype>& Filetype, TyXMLSyntaxManagerBuild BuildMode,
                                                   bool ShowMessages) {
  bool Fixed = false;
  const Ref<IxXMLSyntax> Syntax = OpenXMLSyntaxOnce(Filetype, BuildMode, ShowMessages, Fixed);
  // A syntax file of another build found in memory is rebuilt once.
  if (!Fixed && BuildMode == smBuildIfNeeded && Syntax->getIsValid() && Syntax->getVersion() != CurrentSyntaxVersion())
    return OpenXMLSyntax(Filetype, smBuildAlways, ShowMessages);
  return Syntax;
}

// Maps the file type to a grammar. Fixed is an output that the caller must set to false
// beforehand, since most branches leave it alone.
Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenXMLSyntaxOnce(const Ref<IyFiletype>& Filetype,
                                                       TyXMLSyntaxManagerBuild BuildMode, bool ShowMessages,
                                                       bool& Fixed) {
  const auto Empty = [&](StringView Warning) {
    if (!Warning.empty()) Inform(ShowMessages, Warning, TyMessageBoxKind::Warning);
    return EmptySyntax();
  };
  const String OwnURL = Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
  const Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  // Reads one value of the root element through a pointer to a getter, and gives an empty string
  // when the file has no XML footprint.
  const auto Root = [&](String (IyXMLFootprint::*Get)()) { return Footprint ? ((*Footprint).*Get)() : String(); };
  // A DTD is opened for the sake of the documents that refer to it. It is not XML, so the file
  // itself gets an empty syntax, except with smBuildLearn, which returns what was just built.
  if (Filetype->getID() == idDTD) {
    if (BuildMode == smBuildLearn) return OpenDTD(OwnURL, true, BuildMode, ShowMessages);
    OpenDTD(OwnURL, true, BuildMode, ShowMessages);
    return EmptySyntax();
  }
  if (Filetype->getID() != idXML) return Empty(u"Tavrix does not support XML Completion for this file.");
  switch (Filetype->getIDNamespace()) {
    case idnXMLFile:
      switch (Filetype->getIDSchema()) {
        case idsXMLFileWithoutSchema:
          // The inference needs an address to read the document from and to derive the syntax file
          // from, so a file without a real URL is turned away with a request to save it.
          if (Filetype->getURLIsReal())
            return OpenDocument(OwnURL, Root(&IyXMLFootprint::getRootElementNamespaceURI), BuildMode, ShowMessages);
          return Empty(
              u"Tavrix cannot update XML Completion for this XML File.\r\nPlease save this XML File first and then "
              u"try again.");
        case idsXMLFileDefinedByExternalDTD:
          // The check comes before OpenDTD, so a refused grammar is neither read nor given a
          // syntax file. The refusal is shown only if ShowMessages is set.
          if (const String Refused = RefusedGrammarPart(OwnURL, Root(&IyXMLFootprint::getDoctypeSystemID));
              !Refused.empty())
            return Empty(Refused);
          return OpenDTD(Root(&IyXMLFootprint::getDoctypeSystemID), true, BuildMode, ShowMessages);
        case idsXMLFileDefinedByInternalDTD:
          // A document with an internal DTD takes the same way as one without a grammar: its
          // structure is inferred from its content, not read by OpenDTD.
          return OpenDocument(OwnURL, Root(&IyXMLFootprint::getRootElementNamespaceURI), BuildMode, ShowMessages);
        case idsXMLFileDefinedByRelaxNGSchemas:
        case idsXMLFileDefinedByXMLSchemas:
          // A grammar on a server is read under the grammars' network rule.
          if (const String Refused = RefusedGrammarPart(OwnURL, Root(&IyXMLFootprint::getRootElementSchemaURL));
              !Refused.empty())
            return Empty(Refused);
          if (Filetype->getIDSchema() == idsXMLFileDefinedByXMLSchemas)
            return OpenXMLSchema(Root(&IyXMLFootprint::getRootElementSchemaURL), BuildMode, ShowMessages);
          return OpenRelaxNGSchema(Root(&IyXMLFootprint::getRootElementNamespaceURI),
                                   Root(&IyXMLFootprint::getRootElementSchemaURL), BuildMode, ShowMessages);
        default:
          return Empty(
              u"Tavrix cannot support XML Completion for this XML File.\r\nThe XML Document does not have a DTD or "
              u"Schema.\r\nSee Online Help for more information.");
      }
    case idnRelaxNGSchema: {
      const Ref<IyXMLFootprintAsRelaxNGSchema> RNG = Filetype->getAsXMLAsRelaxNGSchema();
      const String NS = RNG ? RNG->getNS() : String();
      // smBuildLearn wants the syntax the schema describes. The other modes build that one for the
      // documents that use the schema, then return the syntax for editing the schema itself.
      if (BuildMode == smBuildLearn) return OpenRelaxNGSchema(NS, OwnURL, BuildMode, ShowMessages);
      OpenRelaxNGSchema(NS, OwnURL, BuildMode, ShowMessages);
      // The bundled schema is opened with smBuildIfNeeded whatever BuildMode says. With
      // smBuildAlways the user's schema is converted again while relaxng.rng is reused; with
      // smBuildNever the bundled one may still be built.
      return OpenRelaxNGSchema(NamespaceRelaxNG, FixedSchemaURL(u"RelaxNG/relaxng.rng"), smBuildIfNeeded, ShowMessages);
    }
    case idnSchematronSchema: {
      const Ref<IyXMLFootprintAsSchematronSchema> SCH = Filetype->getAsXMLAsSchematronSchema();
      // The older schema needs both a root named "schema" and an edition other than "2025". A
      // "schema" root without an edition gives an empty string and so schematron.xsd; any other
      // root name gives schematron2025.xsd.
      const bool Old = Root(&IyXMLFootprint::getRootElementLocalName) == u"schema" &&
                       (SCH ? SCH->getSchematronEdition() : String()) != u"2025";
      return OpenXMLSchema(FixedSchemaURL(Old ? u"Schematron/schematron.xsd" : u"Schematron/schematron2025.xsd"),
                           BuildMode, ShowMessages);
    }
    case idnXMLSchema:
      // Same two steps as for Relax NG: the user's schema is built for its documents, and the
      // syntax returned is that of the XML Schema language.
      if (BuildMode == smBuildLearn) return OpenXMLSchema(OwnURL, BuildMode, ShowMessages);
      OpenXMLSchema(OwnURL, BuildMode, ShowMessages);
      return OpenXMLSchema(FixedSchemaURL(u"XMLSchema/XMLSchema.xsd"), smBuildIfNeeded, ShowMessages);
    case idnXProcScript: {
      const Ref<IyXMLFootprintAsXProcScript> XPL = Filetype->getAsXMLAsXProcScript();
      // Other versions get an empty syntax with no warning, even when ShowMessages is set.
      if ((XPL ? XPL->getVersion() : String()) != u"3.0") return EmptySyntax();
      Fixed = true;
      return OpenXMLSchema(FixedSchemaURL(u"XProc/xproc30.xsd"), BuildMode, ShowMessages);
    }
    case idnXSLTStylesheet: {
      // "version" of a stylesheet, "xsl:version" of a simplified one.
      const String Version = Root(&IyXMLFootprint::getRootElementXSLTVersion);
      // An unlisted version such as "1.1", or none at all, still gets xslt.xsd, but Fixed stays
      // false and OpenXMLSyntax keeps its version check. "2.0" sets Fixed and selects xslt20.xsd.
      Fixed = Version == u"1.0" || Version == u"2.0" || Version == u"3.0";
      const StringView File = Version == u"2.0"   ? u"XSLT/xslt20.xsd"
                              : Version == u"3.0" ? u"XSLT/xslt30.xsd"
                                                  : u"XSLT/xslt.xsd";
      return OpenXMLSchema(FixedSchemaURL(File), BuildMode, ShowMessages);
    }
  }
  // Reached by namespaces that no case above handles.
  return Empty(u"Tavrix does not support XML Completion for OBSOLETE namespaces.");
}

// Recognises the schema from its content, not from its extension, and reports the kind in
// SchemaType, which is set on every path that returns.
Ref<IxXMLSyntax> CyXMLSyntaxManager::OpenSchema(StringView SchemaURL, TyXMLSyntaxManagerBuild BuildMode,
                                                bool ShowMessages, TyXMLSyntaxManagerSchemaType& SchemaType) {
  try {
    // The open operations below lie inside the same try, so an exception from a conversion in
    // place also ends in the warning and smInvalid, replacing the kind already stored.
    const Ref<IyFiletype> Filetype = CyFiletypeDetector::DetectInEncodedRootOnly(
        RedirectorInstance()->OpenAsRewindableInputSource(New<CyURL>(SchemaURL)));
    if (Filetype->getID() == idDTD) {
      SchemaType = smDTD;
      return OpenDTD(SchemaURL, true, BuildMode, ShowMessages);
    }
    if (Filetype->getID() == idXML) {
      switch (Filetype->getIDNamespace()) {
        case idnRelaxNGSchema: {
          SchemaType = smRelaxNGSchema;
          const Ref<IyXMLFootprintAsRelaxNGSchema> RNG = Filetype->getAsXMLAsRelaxNGSchema();
          return OpenRelaxNGSchema(RNG ? RNG->getNS() : String(), SchemaURL, BuildMode, ShowMessages);
        }
        case idnSchematronSchema:
          // Schematron is recognised and reported but has no syntax to build, so the result is
          // empty without a warning.
          SchemaType = smSchematronSchema;
          return EmptySyntax();
        case idnXMLSchema:
          SchemaType = smXMLSchema;
          return OpenXMLSchema(SchemaURL, BuildMode, ShowMessages);
        default:
          break;
      }
    }
  } catch (const std::exception&) {
    // A file that cannot be read or recognised is no schema, below.
  }
  Inform(ShowMessages, FormatText(u"%s\r\n\r\nTavrix cannot recognize this file as schema.", {Display(SchemaURL)}),
         TyMessageBoxKind::Warning);
  SchemaType = smInvalid;
  return EmptySyntax();
}

// Forgets the syntaxes that depend on the resource at URL, in memory and on disk, so the next open
// builds them again. It walks the memory list, so a syntax file that was not loaded in this run
// stays. The result is true on each path.
bool CyXMLSyntaxManager::ClearXMLSyntax(const Ref<IyFiletype>& Filetype, StringView URL) {
  // No other syntax is taken to depend on a document without a grammar, so such a document clears
  // nothing.
  if (Filetype && Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXMLFile &&
      Filetype->getIDSchema() == idsXMLFileWithoutSchema)
    return true;
  // The hits are gathered first because the list is written to in the second loop and must not
  // change while it is being walked.
  std::set<String> Drop;
  for (const auto& [Key, Syntax] : _XMLSyntaxList) {
    if (!Syntax || Syntax->getSynFileLocalURL().empty()) continue;
    // An invalid syntax is dropped whatever URL is given, which lets a grammar that failed before
    // be tried again.
    bool Hit = !Syntax->getIsValid();
    if (!Hit) {
      // The list names the schemas a syntax was built from. If main.xsd includes types.xsd and
      // both are listed, a change to types.xsd also drops the syntax of main.xsd.
      const Ref<IXMLDOMNode> Schemas = Syntax->getGlobalSchemas();
      for (Ref<IXMLDOMNode> S = Schemas ? Schemas->Get_firstChild() : nullptr; S && !Hit; S = S->Get_nextSibling())
        if (const Ref<IXMLDOMElement> E = Query<IXMLDOMElement>(S))
          Hit = SameResource(DOMVariantToStr(E->getAttribute(u"url")), URL);
    }
    if (Hit) Drop.insert(Syntax->getSynFileLocalURL());
  }
  const String Folder = UserSyntaxURL();
  for (const String& Syn : Drop) {
    // Stands before the deletion on purpose: a path taken from a syntax object must lie under the
    // user's syntax folder before its file is removed.
    yAssert(Syn.starts_with(Folder), Unit, AssertSynFileOutsideFolder);
    try {
      FileSystems()->DeleteFile(New<CyURL>(Syn), true, 0);
    } catch (const std::exception&) {
      // A file that cannot go is left; the list forgets it all the same.
    }
    // Set to null, not erased; CachedSyntax treats both as a miss, and the loop above skips null
    // entries.
    _XMLSyntaxList[Syn] = nullptr;
  }
  return true;
}

bool CyXMLSyntaxManager::CanOpenXMLSyntax(const Ref<IyFiletype>& Filetype) {
  return Filetype && (Filetype->getID() == idDTD || Filetype->getID() == idXML);
}

// Creates the manager on first use, and again after a release. The constructor runs with
// ManagerLock held, so it must not call back into this function.
Ref<IyXMLSyntaxManager> GetXMLSyntaxManager() {
  std::lock_guard Guard(ManagerLock);
  if (!ManagerSlot()) ManagerSlot() = New<CyXMLSyntaxManager>();
  return ManagerSlot();
}

void ReleaseXMLSyntaxManager() {
  // Declared outside the locked block so that the last reference, if this is it, goes after the
  // lock is released; a destructor that asks for the manager would otherwise block. A build aside
  // may hold its own reference and keep the object longer.
  Ref<IyXMLSyntaxManager> Old;
  {
    std::lock_guard Guard(ManagerLock);
    Old = std::move(ManagerSlot());
    ManagerSlot() = nullptr;
  }
}

// The adapter.

bool CyTVX33ToTVX66SyntaxManager33::CanOpenXMLSyntax(const Ref<IyFiletype>& Filetype) {
  // The adapter asks for the manager at each call and stores none, so it stays usable after
  // ReleaseXMLSyntaxManager.
  return GetXMLSyntaxManager()->CanOpenXMLSyntax(Filetype);
}
void CyTVX33ToTVX66SyntaxManager33::ClearXMLSyntax(const Ref<IyFiletype>& Filetype, StringView URL) {
  GetXMLSyntaxManager()->ClearXMLSyntax(Filetype, URL);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>& Filetype) {
  // The suffixes of these methods spell out the fixed arguments: the build mode, then False for
  // ShowMessages, so none of them opens a message box through the manager.
  return GetXMLSyntaxManager()->OpenXMLSyntax(Filetype, smBuildIfNeeded, false);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>& Filetype) {
  return GetXMLSyntaxManager()->OpenXMLSyntax(Filetype, smBuildNever, false);
}
// For a file that is itself a grammar this returns the syntax the grammar describes, where
// OpenXMLSyntax would return that of the language it is written in. For an XML Schema it is the
// schema's own vocabulary and not XMLSchema.xsd. With smBuildNever the answer comes from memory or
// is empty.
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenXMLSyntax_PreferSchema_smBuildNever_False(
    const Ref<IyFiletype>& Filetype) {
  const String OwnURL = Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
  if (Filetype->getID() == idDTD) return OpenDTD_True_smBuildNever_False(OwnURL);
  if (Filetype->getID() == idXML && Filetype->getIDNamespace() == idnRelaxNGSchema) {
    const Ref<IyXMLFootprintAsRelaxNGSchema> RNG = Filetype->getAsXMLAsRelaxNGSchema();
    return OpenRelaxNGSchema_smBuildNever_False(RNG ? RNG->getNS() : String(), OwnURL);
  }
  if (Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXMLSchema)
    return OpenXMLSchema_smBuildNever_False(OwnURL);
  return OpenXMLSyntax_smBuildNever_False(Filetype);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenSchema_smBuildIfNeeded_False(
    StringView URL, TyXMLSyntaxManagerSchemaType& SchemaType) {
  return GetXMLSyntaxManager()->OpenSchema(URL, smBuildIfNeeded, false, SchemaType);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenDTD_True_smBuildIfNeeded_False(StringView SystemID) {
  return GetXMLSyntaxManager()->OpenDTD(SystemID, true, smBuildIfNeeded, false);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenDTD_True_smBuildNever_False(StringView SystemID) {
  return GetXMLSyntaxManager()->OpenDTD(SystemID, true, smBuildNever, false);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenRelaxNGSchema_smBuildIfNeeded_False(StringView NamespaceURI,
                                                                                        StringView SchemaURL) {
  return GetXMLSyntaxManager()->OpenRelaxNGSchema(NamespaceURI, SchemaURL, smBuildIfNeeded, false);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenRelaxNGSchema_smBuildNever_False(StringView NamespaceURI,
                                                                                     StringView SchemaURL) {
  return GetXMLSyntaxManager()->OpenRelaxNGSchema(NamespaceURI, SchemaURL, smBuildNever, false);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenXMLSchema_smBuildIfNeeded_False(StringView SchemaURL) {
  return GetXMLSyntaxManager()->OpenXMLSchema(SchemaURL, smBuildIfNeeded, false);
}
Ref<IxXMLSyntax> CyTVX33ToTVX66SyntaxManager33::OpenXMLSchema_smBuildNever_False(StringView SchemaURL) {
  return GetXMLSyntaxManager()->OpenXMLSchema(SchemaURL, smBuildNever, false);
}
TyXMLSyntaxManagerBuildingEvent CyTVX33ToTVX66SyntaxManager33::getOnBuilding() {
  return GetXMLSyntaxManager()->getOnBuilding();
}
// The handler is stored in the current manager, so it must be set again after
// ReleaseXMLSyntaxManager has let that one go.
void CyTVX33ToTVX66SyntaxManager33::setOnBuilding(const TyXMLSyntaxManagerBuildingEvent& Event) {
  GetXMLSyntaxManager()->setOnBuilding(Event);
}

// One adapter serves the whole run. It holds no state of its own, so it need not be released along
// with the manager.
Ref<IyTVX33ToTVX66SyntaxManager> GetTVX33ToTVX66SyntaxManager() {
  static const Ref<IyTVX33ToTVX66SyntaxManager> Adapter = New<CyTVX33ToTVX66SyntaxManager33>();
  return Adapter;
}
