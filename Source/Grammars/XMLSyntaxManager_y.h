// The syntax manager: the one service through which the editor obtains the
// grammar model (a loaded syntax, IxXMLSyntax) of a document or a schema.
//
// Given a document's file type it chooses the grammar that governs it (the
// declared DTD, Relax NG schema or XML Schema, the document itself, or the
// fixed schema of a vocabulary the program knows: XML Schema, Relax NG,
// Schematron, XSLT, XProc), finds the ".syn" file that caches that
// grammar's syntax in the user syntax folder, decides whether the file
// must be (re)built, runs the matching converter, reports progress through
// OnBuilding and failures and successes through the user-interface host,
// and keeps every syntax it loaded in memory until the program ends.
//
//   file type ──OpenXMLSyntax──▶ OpenDTD / OpenRelaxNGSchema / OpenXMLSchema / OpenDocument
//                                   │ cache key: the syntax file's local URL
//                                   ├ memory cache ─▶ file (current version, up to date) ─▶ convert
//                                   ▼
//                            converter ──▶ <syntax folder>/<name>.syn ──▶ TxXMLSyntax (cached)
//
// Every open operation answers a syntax object, never nil: one loaded from
// a syntax file (possibly an error syntax, which is not valid) or the
// empty syntax (not valid, finds nothing). Callers test getIsValid.
//
// Cache keys compare exactly: the syntax folder lies on a case-sensitive
// file system, and two URLs that differ in letter case may name two files.
//
// Calls come from the main thread only; the manager takes no lock.
//
// Conversions run under the wait cursor, except those asked for quietly
// (no messages) while a TyGrammarBuildsAside scope lives: they run on a
// worker thread of their own and the open answers the empty syntax at once;
// the converter reads and writes the syntax file there, and the syntax
// joins the memory cache on the main thread when it is ready, where the
// next open finds it. One build per syntax file runs at a time. The fixed schemas (XSLT, XProc,
// Schematron, XML Schema, Relax NG) come from the program's "Frameworks"
// folder.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "System/UserInterfaceHost_y.h"
#include "XML/Filetype_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"

enum TyXMLSyntaxManagerBuild : uint8_t {
  // Skip both caches and convert now.
  smBuildAlways,
  // The memory cache; else the syntax file when it carries the current
  // version and is up to date; else convert.
  smBuildIfNeeded,
  // Like smBuildAlways; besides, OpenXMLSyntax gives a grammar document
  // (DTD, Relax NG schema, XML Schema) the syntax of the grammar it defines.
  smBuildLearn,
  // The memory cache, else the empty syntax; never reads, writes or converts.
  smBuildNever
};

enum TyXMLSyntaxManagerSchemaType : uint8_t { smInvalid, smDTD, smRelaxNGSchema, smSchematronSchema, smXMLSchema };

// The outcome of one conversion: success, or the text written into the
// error syntax file and the detail shown in the warning.
struct TyXMLSyntaxConversion {
  bool Ok = false;
  String ErrorText;  // empty: no error syntax file (a sample document)
  String Detail;
};

struct IyXMLSyntaxManager;
// Called with a progress text while a grammar is converted.
using TyXMLSyntaxManagerBuildingEvent = std::function<void(IyXMLSyntaxManager* Sender, StringView Message)>;

struct IyXMLSyntaxManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5C2E8F14-93A7-4B06-8D1E-7F3A2C9B6E41}");
  // Forgets (and deletes the files of) every cached syntax that is not
  // valid or lists URL among the grammar documents it was built from.
  // Nothing for an XML document without namespace kind and without grammar.
  // Always true.
  virtual bool ClearXMLSyntax(const Ref<IyFiletype>& Filetype, StringView URL) = 0;
  // True for DTDs and XML documents of every namespace kind.
  virtual bool CanOpenXMLSyntax(const Ref<IyFiletype>& Filetype) = 0;
  // The syntax of the grammar that governs the document.
  virtual Ref<IxXMLSyntax> OpenXMLSyntax(const Ref<IyFiletype>& Filetype, TyXMLSyntaxManagerBuild Build,
                                         bool ShowMessages) = 0;
  // Recognises the file at SchemaURL (DTD, Relax NG, Schematron, XML Schema)
  // and opens its syntax; SchemaType tells what it was taken for.
  virtual Ref<IxXMLSyntax> OpenSchema(StringView SchemaURL, TyXMLSyntaxManagerBuild Build, bool ShowMessages,
                                      TyXMLSyntaxManagerSchemaType& SchemaType) = 0;
  // The syntax inferred from the document at URL.
  virtual Ref<IxXMLSyntax> OpenDocument(StringView URL, StringView NamespaceURI, TyXMLSyntaxManagerBuild Build,
                                        bool ShowMessages) = 0;
  // IsExternal: SystemID is a DTD file; otherwise a document whose
  // document type declaration is read.
  virtual Ref<IxXMLSyntax> OpenDTD(StringView SystemID, bool IsExternal, TyXMLSyntaxManagerBuild Build,
                                   bool ShowMessages) = 0;
  virtual Ref<IxXMLSyntax> OpenRelaxNGSchema(StringView NamespaceURI, StringView RelaxNGSchemaURL,
                                             TyXMLSyntaxManagerBuild Build, bool ShowMessages) = 0;
  virtual Ref<IxXMLSyntax> OpenXMLSchema(StringView XMLSchemaURL, TyXMLSyntaxManagerBuild Build, bool ShowMessages) = 0;
  virtual TyXMLSyntaxManagerBuildingEvent getOnBuilding() = 0;
  virtual void setOnBuilding(const TyXMLSyntaxManagerBuildingEvent& Event) = 0;
};
Y_REGISTER_INTERFACE(IyXMLSyntaxManager);

class CyXMLSyntaxManager final : public CyObject, public virtual IyXMLSyntaxManager {
 public:
  bool ClearXMLSyntax(const Ref<IyFiletype>& Filetype, StringView URL) override;
  bool CanOpenXMLSyntax(const Ref<IyFiletype>& Filetype) override;
  Ref<IxXMLSyntax> OpenXMLSyntax(const Ref<IyFiletype>& Filetype, TyXMLSyntaxManagerBuild Build,
                                 bool ShowMessages) override;
  Ref<IxXMLSyntax> OpenSchema(StringView SchemaURL, TyXMLSyntaxManagerBuild Build, bool ShowMessages,
                              TyXMLSyntaxManagerSchemaType& SchemaType) override;
  Ref<IxXMLSyntax> OpenDocument(StringView URL, StringView NamespaceURI, TyXMLSyntaxManagerBuild Build,
                                bool ShowMessages) override;
  Ref<IxXMLSyntax> OpenDTD(StringView SystemID, bool IsExternal, TyXMLSyntaxManagerBuild Build,
                           bool ShowMessages) override;
  Ref<IxXMLSyntax> OpenRelaxNGSchema(StringView NamespaceURI, StringView RelaxNGSchemaURL,
                                     TyXMLSyntaxManagerBuild Build, bool ShowMessages) override;
  Ref<IxXMLSyntax> OpenXMLSchema(StringView XMLSchemaURL, TyXMLSyntaxManagerBuild Build, bool ShowMessages) override;
  TyXMLSyntaxManagerBuildingEvent getOnBuilding() override { return _OnBuilding; }
  void setOnBuilding(const TyXMLSyntaxManagerBuildingEvent& Event) override { _OnBuilding = Event; }

  // The local URL of the syntax file of a grammar URL; empty for an empty
  // URL.
  static String CreateXMLSyntaxSynFileLocalURL(StringView URL);
  // The syntax without a file: not valid, finds nothing.
  static Ref<IxXMLSyntax> EmptySyntax();
  // The URL of a fixed schema of the program ("XSLT/xslt.xsd", ...).
  static String FixedSchemaURL(StringView File);
  // The cached syntax under a syntax file's local URL (nil for none).
  Ref<IxXMLSyntax> CachedSyntax(StringView SynFileLocalURL) const;

  // Runs Convert on a worker thread (once per syntax file at a time); when
  // it has ended, the syntax file joins the memory cache on the main
  // thread. Answers the empty syntax.
  Ref<IxXMLSyntax> BuildAside(const String& SynFileLocalURL, bool WritesErrorFile,
                              std::function<TyXMLSyntaxConversion()> Convert);
  // Main thread: the build aside of the syntax file has ended.
  void BuildAsideEnded(const String& SynFileLocalURL);

 private:
  friend Integer GrammarBuildsAside();
  // Nil tells the caller to convert now.
  Ref<IxXMLSyntax> LoadXMLSyntax(TyXMLSyntaxManagerBuild Build, const String& SynFileLocalURL);
  Ref<IxXMLSyntax> LoadXMLSyntaxAfterBuild(const String& SynFileLocalURL);
  Ref<IxXMLSyntax> OpenXMLSyntaxOnce(const Ref<IyFiletype>& Filetype, TyXMLSyntaxManagerBuild Build, bool ShowMessages,
                                     bool& Fixed);
  void Building(StringView Format, StringView URL, StringView Name = {});
  static void Inform(bool ShowMessages, StringView Text, TyMessageBoxKind Kind);
  // CreateXMLSyntaxSynFileLocalURL of GrammarURL, remembered while the
  // user's cache folder (its path as the environment names it) stays the
  // same: the open operations run on every completion key, and each
  // computation makes sure of the syntax folder on disk (a call into the
  // kernel per folder above it) and parses the URL. A conversion makes
  // sure of the folder itself before it writes.
  String SynFileLocalURLOf(StringView GrammarURL);

  std::map<String, Ref<IxXMLSyntax>> _XMLSyntaxList;
  // The syntax files' local URLs of the builds running aside.
  std::set<String, std::less<>> _BuildsAside;
  std::string _SynFolderRoot;
  std::map<String, String, std::less<>> _SynFileLocalURLs;
  // The syntax files' local URLs found valid (a check of the text alone,
  // which raises and catches on the way): a load asks on every key.
  std::set<String, std::less<>> _ValidSynFileLocalURLs;
  TyXMLSyntaxManagerBuildingEvent _OnBuilding;
};

// While one lives on the main thread, the manager's quiet builds run aside
// (above): the editors' grammar preload opens grammars so, and a grammar on
// a slow server never holds up the window. Nested scopes are allowed.
class TyGrammarBuildsAside {
 public:
  TyGrammarBuildsAside();
  ~TyGrammarBuildsAside();
  TyGrammarBuildsAside(const TyGrammarBuildsAside&) = delete;
  TyGrammarBuildsAside& operator=(const TyGrammarBuildsAside&) = delete;
  static bool Active();
};
// The builds running aside whose syntax has not joined the memory cache
// yet (main thread).
Integer GrammarBuildsAside();

// The process-wide manager, made on first use; ReleaseXMLSyntaxManager
// (shut-down) lets it go.
Ref<IyXMLSyntaxManager> GetXMLSyntaxManager();
void ReleaseXMLSyntaxManager();

// The manager under its narrow interface: each operation carries its build
// mode in its name and never shows messages ("False" is ShowMessages).
struct IyTVX33ToTVX66SyntaxManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8A41D3C7-5E92-4F0B-B16D-2C7E9A4F3D58}");
  virtual bool CanOpenXMLSyntax(const Ref<IyFiletype>& Filetype) = 0;
  virtual void ClearXMLSyntax(const Ref<IyFiletype>& Filetype, StringView URL) = 0;
  virtual Ref<IxXMLSyntax> OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IxXMLSyntax> OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>& Filetype) = 0;
  // A grammar document gets the syntax of the grammar it defines (as far as
  // it is loaded already), any other document that of its own grammar.
  virtual Ref<IxXMLSyntax> OpenXMLSyntax_PreferSchema_smBuildNever_False(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IxXMLSyntax> OpenSchema_smBuildIfNeeded_False(StringView URL,
                                                            TyXMLSyntaxManagerSchemaType& SchemaType) = 0;
  virtual Ref<IxXMLSyntax> OpenDTD_True_smBuildIfNeeded_False(StringView SystemID) = 0;
  virtual Ref<IxXMLSyntax> OpenDTD_True_smBuildNever_False(StringView SystemID) = 0;
  virtual Ref<IxXMLSyntax> OpenRelaxNGSchema_smBuildIfNeeded_False(StringView NamespaceURI, StringView SchemaURL) = 0;
  virtual Ref<IxXMLSyntax> OpenRelaxNGSchema_smBuildNever_False(StringView NamespaceURI, StringView SchemaURL) = 0;
  virtual Ref<IxXMLSyntax> OpenXMLSchema_smBuildIfNeeded_False(StringView SchemaURL) = 0;
  virtual Ref<IxXMLSyntax> OpenXMLSchema_smBuildNever_False(StringView SchemaURL) = 0;
  virtual TyXMLSyntaxManagerBuildingEvent getOnBuilding() = 0;
  virtual void setOnBuilding(const TyXMLSyntaxManagerBuildingEvent& Event) = 0;
};
Y_REGISTER_INTERFACE(IyTVX33ToTVX66SyntaxManager);

// Holds no state: every call asks GetXMLSyntaxManager anew.
class CyTVX33ToTVX66SyntaxManager33 final : public CyObject, public virtual IyTVX33ToTVX66SyntaxManager {
 public:
  bool CanOpenXMLSyntax(const Ref<IyFiletype>& Filetype) override;
  void ClearXMLSyntax(const Ref<IyFiletype>& Filetype, StringView URL) override;
  Ref<IxXMLSyntax> OpenXMLSyntax_smBuildIfNeeded_False(const Ref<IyFiletype>& Filetype) override;
  Ref<IxXMLSyntax> OpenXMLSyntax_smBuildNever_False(const Ref<IyFiletype>& Filetype) override;
  Ref<IxXMLSyntax> OpenXMLSyntax_PreferSchema_smBuildNever_False(const Ref<IyFiletype>& Filetype) override;
  Ref<IxXMLSyntax> OpenSchema_smBuildIfNeeded_False(StringView URL, TyXMLSyntaxManagerSchemaType& SchemaType) override;
  Ref<IxXMLSyntax> OpenDTD_True_smBuildIfNeeded_False(StringView SystemID) override;
  Ref<IxXMLSyntax> OpenDTD_True_smBuildNever_False(StringView SystemID) override;
  Ref<IxXMLSyntax> OpenRelaxNGSchema_smBuildIfNeeded_False(StringView NamespaceURI, StringView SchemaURL) override;
  Ref<IxXMLSyntax> OpenRelaxNGSchema_smBuildNever_False(StringView NamespaceURI, StringView SchemaURL) override;
  Ref<IxXMLSyntax> OpenXMLSchema_smBuildIfNeeded_False(StringView SchemaURL) override;
  Ref<IxXMLSyntax> OpenXMLSchema_smBuildNever_False(StringView SchemaURL) override;
  TyXMLSyntaxManagerBuildingEvent getOnBuilding() override;
  void setOnBuilding(const TyXMLSyntaxManagerBuildingEvent& Event) override;
};

Ref<IyTVX33ToTVX66SyntaxManager> GetTVX33ToTVX66SyntaxManager();
