#include "Dialogs/SchemaType_y.h"

#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"

namespace {

// Indexed by TySchemaTypeID.
constexpr StringView SchemaTypeTemplates[] = {
    u"XML File/XML File without schema.xml",
    u"XML File/XML File with DTD.xml",
    u"XML File/XML File with Relax NG Schema no-namespace.xml",
    u"XML File/XML File with Relax NG Schema namespace-no-prefix.xml",
    u"XML File/XML File with Relax NG Schema namespace-prefix.xml",
    u"XML File/XML File with Schematron.xml",
    u"XML File/XML File with XML Schema no-namespace.xml",
    u"XML File/XML File with XML Schema namespace-no-prefix.xml",
    u"XML File/XML File with XML Schema namespace-prefix.xml",
};

bool SchemaTypeHasPrefix(StringView Prefix) { return Prefix.find_first_not_of(u':') != StringView::npos; }

}  // namespace

String SchemaNamespaceOfURL(StringView PathOrURL) {
  try {
    const String URL = PathOrURLToURL(PathOrURL);
    if (URL.empty()) return String();
    const Ref<IyFiletype> F = CyFiletypeDetector::DetectInEncodedRootOnly(Ref<IyURL>(New<CyURL>(URL)));
    if (F->getID() == idRelaxNCSchema) {
      if (const Ref<IyXMLFootprintAsRelaxNCSchema> V = F->getAsXMLAsRelaxNCSchema()) return V->getNS();
    } else if (F->getID() == idXML && F->getIDNamespace() == idnRelaxNGSchema) {
      if (const Ref<IyXMLFootprintAsRelaxNGSchema> V = F->getAsXMLAsRelaxNGSchema()) return V->getNS();
    } else if (F->getID() == idXML && F->getIDNamespace() == idnXMLSchema) {
      if (const Ref<IyXMLFootprintAsXMLSchema> V = F->getAsXMLAsXMLSchema()) return V->getTargetNamespaceURI();
    }
  } catch (const std::exception&) {
    // An unreadable or undetectable source has no namespace.
  }
  return String();
}

TySchemaTypeID CySchemaType::getID() {
  switch (_SchemaType) {
    case smDTD:
      return sDTD;
    case smRelaxNGSchema:
      if (_Namespace.empty()) return sRelaxNGNoNamespace;
      return SchemaTypeHasPrefix(_Prefix) ? sRelaxNGNamespacePrefix : sRelaxNGNamespaceNoPrefix;
    case smSchematronSchema:
      return sSchematron;
    case smXMLSchema:
      if (_Namespace.empty()) return sXMLSchemaNoNamespace;
      return SchemaTypeHasPrefix(_Prefix) ? sXMLSchemaNamespacePrefix : sXMLSchemaNamespaceNoPrefix;
    default:
      return sInvalid;
  }
}

StringView CySchemaType::TemplateName(TySchemaTypeID ID) {
  if (static_cast<size_t>(ID) >= std::size(SchemaTypeTemplates)) ShouldNeverHappen();
  return SchemaTypeTemplates[ID];
}

Ref<IyURL> CySchemaType::getTemplateURL() {
  const String Path = CyPathSyntax::Combine(AppFiletypesPath(), TemplateName(getID()));
  return New<CyURL>(CyPathSyntax::ToURLSyntax(Path));
}
