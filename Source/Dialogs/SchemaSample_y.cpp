#include "Dialogs/SchemaSample_y.h"

#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaType_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "IO/URL_y.h"
#include "System/Random_y.h"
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
  // that preselects one asks for them.
  if (!WithPreferredRoot) return S;
  const Ref<IyFastStringDictionary> Preferred = Syntax->getPreferredRootElements();
  if (Preferred && Preferred->getCount() > 0) S.PreferredRootElement = LocalNameOf(Preferred->getValues(0));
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
