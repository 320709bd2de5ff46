/*
 * Gives paths an object form whose text is checked and simplified on construction, unless the
 * caller opts out. The object stores only that text; parts, host and nodes are cut from it anew at
 * each request through CyPathSyntax. Changes go the other way: Replace and CyPathHost::Add join
 * texts and construct a new, checked path. CyLocalURL pairs such a path with its URL, converting
 * whichever of the two it was not given.
 */
#include "IO/Path_y.h"

#include "IO/PathSyntax_y.h"
#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/StringCompare_y.h"

namespace {
Int64 Sign(Integer V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }

TNeededPathSyntaxParts ToNeededPathSyntaxParts(TyPathParts Parts) {
  // The bits are taken over unchanged, so both enumerations must list drive, folders, file name
  // and extension in the same order.
  return TNeededPathSyntaxParts::FromBits(Parts.Bits());
}
}  // namespace

CyPath::CyPath(StringView Drive, StringView Folders, StringView FileName, StringView FileExt) {
  CheckAndStore(CyPathSyntax::Build(Drive, Folders, FileName, FileExt));
}

CyPath::CyPath(const Ref<IyPathHost>& Host, const Ref<IyPathNodes>& Nodes) {
  CheckAndStore(Host->getToStr() + Nodes->getToStr());
}

CyPath::CyPath(StringView Path) { CheckAndStore(String(Path)); }

CyPath::CyPath(String Path, bool Check) {
  if (Check) CheckAndStore(std::move(Path));
  else _Path = std::move(Path);
}

void CyPath::CheckAndStore(String Path) {
  // Stands outside the try, so this error carries no cause, while a failure of the checks below is
  // attached to the error as its cause.
  if (!CyPathSyntax::IsPath(Path)) throw QuillException(u"Path not valid: \"%s\".", {Path});
  try {
    TyPathSyntaxParts P = CyPathSyntax::Split(Path);
    // A local path has the root "/" in the place of a drive.
    if (P.Drive.empty() && P.Folders.substr(0, 1) != u"/") throw QuillException(u"No drive.");
    // Reached by a shell item without a "/": "::{X}" splits into the drive ":" and the name
    // ":{X}".
    if (P.Folders.empty()) throw QuillException(u"No folders.");
  } catch (const std::exception& E) {
    throw QuillException(u"Path not valid: \"%s\".", {Path}, E);
  }
  // Split served only the checks; the stored text comes from the whole path.
  _Path = CyPathSyntax::Simplify(Path);
}

Integer CyPath::Compare(const Ref<IyPathNode>& PathNode1, const Ref<IyPathNode>& PathNode2) {
  return static_cast<Integer>(PathNode1->CompareToObject(PathNode2));
}

Ref<IyPath> CyPath::Replace(TyPathPart PathPart, StringView Part) {
  String Parts[4] = {getParts({pathDrive}), getParts({pathFolders}), getParts({pathFileName}), getParts({pathFileExt})};
  // PathPart is the index, so the array must follow the order of TyPathPart. The part is put in as
  // given: ".md" for the extension turns "/a/b.txt" into "/a/b.md", and "md" would give "/a/bmd".
  Parts[PathPart] = Part;
  return New<CyPath>(Parts[0], Parts[1], Parts[2], Parts[3]);
}

Ref<IyPath> CyPath::ToLongPath() { return Ref<IyPath>(this); }

Ref<IyPath> CyPath::getParent() {
  Ref<IyPathNodes> AllButLast = getNodes()->getAllButLast();
  if (AllButLast->getIsEmpty()) return nullptr;
  // Add constructs a new CyPath, so the parent is checked and simplified like any other path.
  return getHost()->Add(AllButLast);
}

Ref<IyPathHost> CyPath::getHost() { return New<CyPathHost>(getParts({pathDrive})); }
Ref<IyPathNodes> CyPath::getNodes() { return New<CyPathNodes>(getParts({pathFolders, pathFileName, pathFileExt})); }

String CyPath::getParts(TyPathParts PathParts) {
  return CyPathSyntax::GetParts(ToNeededPathSyntaxParts(PathParts), _Path, true);
}

bool CyPath::getIsFolder() { return !_Path.empty() && _Path.back() == u'/'; }

Int64 CyPath::CompareToObject(const Ref<IyObject>& O) {
  try {
    // A CyPath is read directly; other implementations of IyPath are compared through their text
    // in the next line.
    if (auto* P = dynamic_cast<CyPath*>(O.get())) return Sign(CyStringCompare::CompareCaseSensitive(_Path, P->_Path));
    if (auto P = Query<IyPath>(O)) return Sign(CyStringCompare::CompareCaseSensitive(_Path, P->getToStr()));
  } catch (...) {
    // Not comparable as paths: ordered as objects, below.
  }
  return CyObject::CompareToObject(O);
}

Ref<IyPath> CyPathHost::Add(const Ref<IyPathNodes>& PathNodes) { return New<CyPath>(Ref<IyPathHost>(this), PathNodes); }

Int64 CyPathHost::CompareToObject(const Ref<IyObject>& O) {
  if (auto H = Query<IyPathHost>(O)) return Sign(CyStringCompare::CompareCaseSensitive(_PathHost, H->getToStr()));
  return CyObject::CompareToObject(O);
}

CyLocalURL::CyLocalURL(const Ref<IyURL>& LocalURL)
    : _AsPath(New<CyPath>(CyURLSyntax::ToPathSyntax(LocalURL->getToStr()))), _AsURL(LocalURL) {}

CyLocalURL::CyLocalURL(StringView LocalURL)
    : _AsPath(New<CyPath>(CyURLSyntax::ToPathSyntax(LocalURL))), _AsURL(New<CyURL>(LocalURL)) {}

CyLocalURL::CyLocalURL(const Ref<IyPath>& Path)
    : _AsPath(Path), _AsURL(New<CyURL>(CyPathSyntax::ToURLSyntax(Path->getToStr()))) {}
