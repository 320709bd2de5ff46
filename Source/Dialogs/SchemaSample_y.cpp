#include "Dialogs/SchemaSample_y.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaType_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "System/Random_y.h"
#include "System/Utf_y.h"
#include "System/Wait_y.h"
#include "XMLSyntax/XMLSampleGeneration_y.h"
#include "XMLSyntax/XMLSyntaxExpert_y.h"

namespace {

// A name of the syntax's element lists without its "{namespace}" part.
String LocalNameOf(StringView Name) {
  String Result(Name);
  for (;;) {
    const size_t Open = Result.find(u'{');
    if (Open == String::npos) break;
    const size_t Close = Result.find(u'}', Open);
    if (Close == String::npos) break;
    Result.erase(Open, Close - Open + 1);
  }
  return Result;
}

Ref<IxXMLSyntax> OpenSyntax(StringView SchemaURL, TyXMLSyntaxManagerSchemaType& SchemaType) {
  SchemaType = smInvalid;
  try {
    return GetXMLSyntaxManager()->OpenSchema(SchemaURL, smBuildIfNeeded, false, SchemaType);
  } catch (const std::exception&) {
    // An unreadable or unknown file is no schema here; the user is not told.
    SchemaType = smInvalid;
    return nullptr;
  }
}

// The first preferred root of a syntax file as last found, by the file's
// path, last write and size: finding it walks the whole syntax, and a
// dialog shown again on the same schema gets the same answer until the
// syntax manager rewrites the file (a changed schema rebuilds it).
struct TySchemaSamplePreferredRoot {
  std::filesystem::file_time_type Time;
  std::uintmax_t Size = 0;
  String Root;
};

struct TySchemaSamplePreferredRoots {
  std::mutex Lock;
  std::unordered_map<std::string, TySchemaSamplePreferredRoot> Known;
};

TySchemaSamplePreferredRoots& SchemaSamplePreferredRoots() {
  static TySchemaSamplePreferredRoots Roots;
  return Roots;
}

// The local file of a syntax with its last write and size; false for a
// syntax without a readable file (it is then searched every time).
bool SchemaSampleSyntaxFile(const Ref<IxXMLSyntax>& Syntax, std::string& Path, TySchemaSamplePreferredRoot& Stamp) {
  const String File = URLToPathOrURL(Syntax->getSynFileLocalURL());
  if (File.empty() || File[0] != u'/') return false;
  Path = CharToUTF8Lenient(File);
  std::error_code Error;
  Stamp.Time = std::filesystem::last_write_time(Path, Error);
  if (Error) return false;
  Stamp.Size = std::filesystem::file_size(Path, Error);
  return !Error;
}

String SchemaSampleSearchPreferredRoot(const Ref<IxXMLSyntax>& Syntax) {
  const Ref<IyFastStringDictionary> Preferred = Syntax->getPreferredRootElements();
  return Preferred && Preferred->getCount() > 0 ? LocalNameOf(Preferred->getValues(0)) : String();
}

String SchemaSamplePreferredRoot(const Ref<IxXMLSyntax>& Syntax) {
  std::string Path;
  TySchemaSamplePreferredRoot Stamp;
  if (!SchemaSampleSyntaxFile(Syntax, Path, Stamp)) return SchemaSampleSearchPreferredRoot(Syntax);
  TySchemaSamplePreferredRoots& Roots = SchemaSamplePreferredRoots();
  {
    std::lock_guard<std::mutex> Guard(Roots.Lock);
    const auto Found = Roots.Known.find(Path);
    if (Found != Roots.Known.end() && Found->second.Time == Stamp.Time && Found->second.Size == Stamp.Size)
      return Found->second.Root;
  }
  Stamp.Root = SchemaSampleSearchPreferredRoot(Syntax);
  std::lock_guard<std::mutex> Guard(Roots.Lock);
  // A handful of schemas is the usual working set; the table never grows
  // past it.
  if (Roots.Known.size() >= 32) Roots.Known.clear();
  Roots.Known[Path] = Stamp;
  return Stamp.Root;
}

}  // namespace

String SchemaURLOfPathOrURL(StringView PathOrURL) {
  if (CyPathSyntax::IsLocalPath(PathOrURL) || CyPathSyntax::IsNetworkPath(PathOrURL)) {
    const String URL = PathOrURLToURL(PathOrURL);
    if (!URL.empty()) return URL;
  }
  return String(PathOrURL);
}

TySchemaSample OpenSchemaSample(StringView SchemaURL, bool WithPreferredRoot) {
  TySchemaSample S;
  S.SchemaURL = String(SchemaURL);
  CyWaitGuard Wait;
  const Ref<IxXMLSyntax> Syntax = OpenSyntax(SchemaURL, S.SchemaType);
  S.SyntaxValid = Syntax && Syntax->getIsValid();
  if (S.PrefixEnabled()) {
    if (S.SyntaxValid) S.Namespace = Syntax->getNamespace();
    if (S.SyntaxValid) S.ProposedPrefix = CyXMLSyntaxExpert::GetGlobalElementPrefix(Syntax);
  }
  if (!S.SyntaxValid) return S;
  const Ref<IyFastStringDictionary> Globals = Syntax->getGlobalElementsInTargetNamespace();
  for (Integer I = 0; Globals && I < Globals->getCount(); ++I)
    S.RootElements.push_back(LocalNameOf(Globals->getValues(I)));
  // The preferred roots take a walk of the whole syntax; only a caller
  // that preselects one asks for them, and the answer is kept per syntax
  // file.
  if (!WithPreferredRoot) return S;
  S.PreferredRootElement = SchemaSamplePreferredRoot(Syntax);
  return S;
}

Ref<IyParameters> SchemaSampleParameters(const TySchemaSample& Sample, const TySchemaSampleRequest& Request,
                                         NativeUInt* RandSeed) {
  String P, N;
  if (Sample.PrefixVisible()) {
    for (Char C : Request.Prefix)
      if (C != u':') P.push_back(C);
    N = Sample.Namespace;
  }
  // The URL a document names never holds a password.
  String U = Sample.SchemaType == smInvalid ? String() : URLWithoutPassword(Sample.SchemaURL);
  if (Request.RelativeURL && !U.empty()) {
    try {
      U = New<CyURL>(U)->getFileNameExt();
    } catch (const std::exception&) {
      // Text that is no URL stays as typed.
    }
  }

  // The syntax is opened once for both the namespace declarations and the
  // generator: each opening detects the schema's type from its file again.
  String RelaxNGAssociations, XMLSchemaAssociations;
  String A, C, V;
  CyWaitGuard Wait;
  TyXMLSyntaxManagerSchemaType Type = smInvalid;
  const Ref<IxXMLSyntax> Syntax = Sample.SchemaType == smInvalid || Sample.SchemaType == smSchematronSchema
                                      ? nullptr
                                      : OpenSyntax(Sample.SchemaURL, Type);
  if (Syntax && (Sample.SchemaType == smRelaxNGSchema || Sample.SchemaType == smXMLSchema)) {
    try {
      if (Sample.SchemaType == smRelaxNGSchema) CyXMLSyntaxExpert::GetText(Syntax, P, u" ", RelaxNGAssociations);
      else CyXMLSyntaxExpert::GetText(Syntax, P, u"\r\n", XMLSchemaAssociations);
    } catch (const std::exception&) {
      RelaxNGAssociations.clear();
      XMLSchemaAssociations.clear();
    }
  }
  if (Syntax && Syntax->getIsValid()) {
    if (RandSeed) *RandSeed = getRandSeed();
    GenerateSampleRootElement(Syntax, Request.Options, P, N, Request.RootElement, true, Request.Indent, Request.Indent,
                              Request.UseStartPoint, A, C, V);
  }
  String ChildNodes;
  if (!C.empty()) ChildNodes = u"\r\n" + C;
  else if (!V.empty()) ChildNodes = V;
  else if (Request.UseStartPoint) ChildNodes = u"\r\n|\r\n";

  const Ref<IyParameters> Parameters = New<CyParameters>();
  Parameters->Add(u"ROOT", P.empty() ? Request.RootElement : P + u":" + Request.RootElement);
  Parameters->Add(u"ROOT-ATTRIBUTES", A);
  Parameters->Add(u"ROOT-CHILDNODES", ChildNodes);
  Parameters->Add(u"PREFIX", P);
  Parameters->Add(u"NAMESPACE", N);
  if (Request.Tab) Parameters->Add(u"TAB", *Request.Tab);
  Parameters->Add(u"URL", U);
  Parameters->Add(u"RELAXNGSCHEMA-ASSOCIATIONS", RelaxNGAssociations);
  Parameters->Add(u"XMLSCHEMA-ASSOCIATIONS", XMLSchemaAssociations);
  return Parameters;
}

Ref<IyURL> SchemaSampleTemplateURL(const TySchemaSample& Sample, StringView Prefix) {
  return New<CySchemaType>(Sample.SchemaType, Sample.Namespace, Prefix)->getTemplateURL();
}

Ref<IyURL> SchemaSampleUntitledURL() { return New<CyURL>(CyPathSyntax::ToURLSyntax(AppPath(false) + u"Untitled.xml")); }
