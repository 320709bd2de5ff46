/*
 * Supplies the templates for new documents, from a fixed table and from folders on disk.
 * CreateApplicationTemplates makes the objects, and a group fills itself on construction by
 * calling its own Refresh. Both Refresh methods gather into a local container and move it into
 * place at the end, so an exception on the way leaves the previous list standing. An index holds
 * only until the next Refresh. Nothing here locks, so a group must not be refreshed while another
 * thread reads it.
 */
#include "XMLProcessor/Templates_y.h"

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/PosixFiles_y.h"
#include "System/Utf_y.h"
#include "XML/Filetype_y.h"

namespace {
constexpr StringView TemplatesUnit = u"Source\\XMLProcessor\\Templates_y";
constexpr Integer AssertFiletypesIndex = 98;
constexpr Integer AssertFolderIndex = 133;

// Path is relative to the "Filetypes" folder. Icon is a number written as text, because a row of
// the group holds texts only; it is empty for a separator.
struct TyBuiltIn {
  const char16_t *Name, *Path, *Icon;
};
// In menu order; empty rows are separators.
constexpr TyBuiltIn BuiltIn[] = {
    {u"XML File", u"XML File/XML File.xml", u"3"},
    {u"XML File with DTD or Schema...", u"XML File/XML File with DTD or Schema.xml", u"3"},
    {u"", u"", u""},
    {u"DTD", u"DTD/DTD.dtd", u"0"},
    {u"Relax NG Schema", u"Relax NG Schema/Relax NG Schema.rng", u"6"},
    {u"Schematron", u"Schematron/Schematron.sch", u"7"},
    {u"Schematron 2025", u"Schematron/Schematron 2025.sch", u"7"},
    {u"XML Schema", u"XML Schema/XML Schema.xsd", u"4"},
    {u"", u"", u""},
    {u"XSLT Stylesheet 1.0", u"XSLT Stylesheet/XSLT Stylesheet 1.0.xsl", u"5"},
    {u"XSLT Stylesheet 2.0", u"XSLT Stylesheet/XSLT Stylesheet 2.0.xsl", u"5"},
    {u"XSLT Stylesheet 3.0", u"XSLT Stylesheet/XSLT Stylesheet 3.0.xsl", u"5"},
    {u"XSLT Stylesheet 3.0 xsl:initial-template", u"XSLT Stylesheet/XSLT Stylesheet 3.0 initial-template.xsl", u"5"},
    {u"", u"", u""},
    {u"XProc Script 3.0", u"XProc Script/XProc Script 3.0.xpl", u"5"},
    {u"", u"", u""},
    {u"JSON", u"JSON/JSON.json", u"2"},
    {u"", u"", u""},
    {u"Text", u"Text/Text.txt", u"2"},
};

// The icon of the file's detected type; -1 when it cannot be read.
Integer IconOf(const String& Path) {
  try {
    return CyFiletypeDetector::DetectInEncodedFull(Ref<IyURL>(New<CyURL>(CyPathSyntax::ToURLSyntax(Path))))
        ->getImageIndex();
  } catch (const std::exception&) {
    return -1;
  }
}

bool IsFolder(const String& Path) {
  try {
    // The slash makes the URL that of a folder. An exception counts as "no folder", so the entry
    // is then listed as a file.
    return FileSystems()->FolderExists(New<CyURL>(CyPathSyntax::ToURLSyntax(Path + u"/")));
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

Int64 CyTemplate::CompareToObject(const Ref<IyObject>& O) {
  // An object that is no template gives nil here and goes to the base class. Otherwise the result
  // is -1, 0 or 1: "DTD" against "JSON" gives -1.
  if (const Ref<IyTemplate> T = Query<IyTemplate>(O)) {
    const String A = getName(), B = T->getName();
    return A < B ? -1 : (A == B ? 0 : 1);
  }
  return CyObject::CompareToObject(O);
}

CyTemplateFile::CyTemplateFile(StringView Name, StringView Path, Integer Filetype)
    : _Filetype(Filetype), _Name(Name), _Path(Path) {
  if (!_Path.empty()) {
    try {
      _URL = CyPathSyntax::ToURLSyntax(_Path);
    } catch (const std::exception&) {
      _URL.clear();
    }
  }
}

void CyTemplateGroupFiletypes::Refresh() {
  std::vector<std::vector<String>> Rows;
  const String Folder = AppFiletypesPath();
  for (const TyBuiltIn& B : BuiltIn) {
    // The test looks at the first character, which is the terminating zero for a separator. Its
    // path thus stays empty instead of becoming the folder itself.
    const String Path = *B.Path ? CyPathSyntax::Combine(Folder, B.Path) : String();
    Rows.push_back({B.Name, Path, B.Icon});
  }
  _Templates = std::move(Rows);
}

Ref<IyTemplate> CyTemplateGroupFiletypes::getTemplates(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), TemplatesUnit, AssertFiletypesIndex);
  const std::vector<String>& R = _Templates[static_cast<size_t>(Index)];
  Integer Icon = -1;
  // The test is needed because std::stoi throws on an empty text. "4" gives 4, and a separator
  // keeps -1.
  if (!R[2].empty()) Icon = std::stoi(CharToUTF8Lenient(R[2]));
  // A new object is made on each call, so two calls with the same index return different objects
  // with equal contents.
  return New<CyTemplateFile>(R[0], R[1], Icon);
}

CyTemplateGroupFolder::CyTemplateGroupFolder(StringView Folder) : _Folder(Folder) {
  // The closing slashes go first, or the name would be empty: "/a/Templates/" becomes
  // "/a/Templates", and the text after the last slash is "Templates".
  String F = _Folder;
  while (!F.empty() && F.back() == u'/') F.pop_back();
  _Name = F.substr(F.rfind(u'/') + 1);
  Refresh();
}

void CyTemplateGroupFolder::Refresh() {
  std::map<String, Ref<IyTemplate>> Templates;
  for (const std::string& N : PosixFiles::FolderNames(CharToUTF8Lenient(_Folder))) {
    String Name;
    try {
      Name = UTF8ToCharStrict(N);
    } catch (const std::exception&) {
      continue;  // a name no text of the system can hold
    }
    const String Path = CyPathSyntax::Combine(_Folder, Name);
    if (IsFolder(Path)) {
      // The constructor of the sub-group runs its own Refresh, so one refresh reads the whole
      // folder tree below. The slash keeps the constructor's rule for folder paths.
      const Ref<IyTemplate> G = New<CyTemplateGroupFolder>(Path + u"/");
      Templates.try_emplace(Name, G);
    } else {
      const size_t Dot = Name.rfind(u'.');
      // Only the last extension goes: "a.tar.gz" becomes "a.tar". A name without a dot, or with
      // its only dot in front such as ".profile", stays whole.
      const String Bare = Dot == String::npos || Dot == 0 ? Name : Name.substr(0, Dot);
      Templates.try_emplace(Bare, New<CyTemplateFile>(Bare, Path, IconOf(Path)));
    }
  }
  _Templates = std::move(Templates);
}

Ref<IyTemplate> CyTemplateGroupFolder::getTemplates(Integer Index) {
  yAssert(Index >= 0 && Index < getCount(), TemplatesUnit, AssertFolderIndex);
  auto It = _Templates.begin();
  // A map has no access by position, so this walks Index steps from the first name.
  std::advance(It, Index);
  return It->second;
}

TyApplicationTemplates CreateApplicationTemplates() {
  TyApplicationTemplates T;
  T.FiletypeTemplates = New<CyTemplateGroupFiletypes>();
  T.FixedTemplates = New<CyTemplateGroupFolder>(AppTemplatesPath(false));
  // "File" is appended directly, so the folder path must end with a slash.
  T.NewFileTemplate = New<CyTemplateFile>(u"", AppFiletypesPath() + u"File", -1);
  T.UserTemplates = New<CyTemplateGroupFolder>(UserTemplatesPath(false));
  return T;
}
