#include "Dialogs/FileFilter_y.h"

#include "System/ResourceStrings_y.h"
#include "System/String_y.h"

namespace {

struct TyKnownKind {
  StringView Extension;
  StringView Description;
};

// The kinds with a description of their own (the pattern is always
// " (*.ext)|*.ext").
constexpr TyKnownKind KnownKinds[] = {
    {u"xml", u"XML File"},
    {u"dtd", u"Document Type Definition"},
    {u"rnc", u"Relax NC Schema"},
    {u"rng", u"Relax NG Schema"},
    {u"sch", u"Schematron"},
    {u"xsd", u"XML Schema"},
    {u"xsl", u"XSLT Stylesheet"},
    {u"xslt", u"XSLT Stylesheet"},
    {u"txt", u"Text"},
    {u"vxprj", u"Tavrix Project"},
};

String Pattern(StringView Extension) {
  String Result = u" (*.";
  Result += Extension;
  Result += u")|*.";
  Result += Extension;
  return Result;
}

}  // namespace

String CyFileFilter::GetFilter(StringView Kind) {
  if (Kind == u"*") return LoadResText(u"All Files") + u"|*.*";
  if (Kind == u"{EXE}")
    return LoadResText(u"Executable Files") + u" (*.bat;*.cmd;*.com;*.exe;*.pif)|*.bat;*.cmd;*.com;*.exe;*.pif";
  const size_t Dot = Kind.rfind(u'.');
  if (Dot == StringView::npos) return String();
  const StringView Extension = Kind.substr(Dot + 1);
  for (const TyKnownKind& Known : KnownKinds)
    if (Extension == Known.Extension) return LoadResText(Known.Description) + Pattern(Extension);
  // "CSV file (*.csv)|*.csv"; a bare "." gives " file (*.)|*." as the
  // generic form does for an empty extension.
  return yString::ToUpper(Extension) + u" " + LoadResText(u"file") + Pattern(Extension);
}

String CyFileFilter::GetFilters(std::initializer_list<StringView> Kinds) {
  String Result;
  for (const StringView Kind : Kinds) {
    if (!Result.empty()) Result += u'|';
    Result += GetFilter(Kind);
  }
  return Result;
}

String CyFileFilter::GetFilters(const std::vector<String>& Kinds) {
  String Result;
  for (const String& Kind : Kinds) {
    if (!Result.empty()) Result += u'|';
    Result += GetFilter(Kind);
  }
  return Result;
}

String CyFileFilter::GetFilter_ExecutableFiles() { return GetFilters({u"{EXE}", u"*"}); }

String CyFileFilter::GetFilter_Framework() { return GetFilters({u".rnc", u".rng", u".xsd", u"*"}); }

String CyFileFilter::GetFilter_ImportCSVChooseFileDialog() { return GetFilters({u".csv", u"*"}); }

String CyFileFilter::GetFilter_ImportExcelChooseFileDialog() { return GetFilters({u".xls", u".xlsx", u"*"}); }

String CyFileFilter::GetFilter_LoadFromAnyPath() {
  return GetFilters({u".xml", u".dtd", u".rnc", u".rng", u".sch", u".xsd", u".xsl", u".xslt", u".txt", u"*"});
}

String CyFileFilter::GetFilter_Project() { return GetFilters({u".vxprj"}); }

String CyFileFilter::GetFilter_SchemaChooserDialog(bool AllowDTD, bool AllowRelaxNCSchema) {
  if (AllowDTD && AllowRelaxNCSchema) return GetFilters({u".dtd", u".rnc", u".rng", u".xsd", u"*"});
  if (AllowDTD) return GetFilters({u".dtd", u".rng", u".xsd", u"*"});
  if (AllowRelaxNCSchema) return GetFilters({u".rnc", u".rng", u".xsd", u"*"});
  return GetFilters({u".rng", u".xsd", u"*"});
}

String CyFileFilter::GetFilter_XMLCatalogsDialog() { return GetFilters({u"*"}); }

String CyFileFilter::GetFilter_XSLTransformation_XMLFile() { return GetFilters({u".xml", u"*"}); }

String CyFileFilter::GetFilter_XSLTransformation_XSLTStylesheet() { return GetFilters({u".xsl", u".xslt", u"*"}); }
