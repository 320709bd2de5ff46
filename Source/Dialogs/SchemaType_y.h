// What the schema and framework dialogs need to know about a schema: its
// namespace, and which of the nine new-document templates a schema kind,
// namespace and root prefix select.
//
// The kind of the schema at a URL is `SchemaKindOfURL` (XML/Filetype_y):
// 0 none, 1 DTD, 2 compact Relax NG, 3 Relax NG, 4 Schematron, 5 XML
// Schema; the codes are compared by the dialogs.
//
// The templates lie in "XML File" below the program's "Filetypes" folder;
// they name the parameters the generate-sample dialog and the new-document
// wizard supply ({{ROOT}}, {{ROOT-ATTRIBUTES}}, {{ROOT-CHILDNODES}},
// {{PREFIX}}, {{NAMESPACE}}, {{TAB}}, {{URL}}, {{RELAXNGSCHEMA-ASSOCIATIONS}},
// {{XMLSCHEMA-ASSOCIATIONS}}).
#pragma once

#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/URL_y.h"
#include "System/Object_y.h"
#include "XML/Filetype_y.h"

// The namespace the schema at a path or URL defines: the ns attribute of a
// Relax NG schema, the target namespace of an XML Schema, what the compact
// Relax NG view reports for a compact schema; empty for DTDs, Schematron,
// everything else and any source that cannot be read or detected. The text
// is read through the redirector, so an open document's unsaved text
// counts. Never raises.
String SchemaNamespaceOfURL(StringView PathOrURL);

enum TySchemaTypeID : uint8_t {
  sInvalid,
  sDTD,
  sRelaxNGNoNamespace,
  sRelaxNGNamespaceNoPrefix,
  sRelaxNGNamespacePrefix,
  sSchematron,
  sXMLSchemaNoNamespace,
  sXMLSchemaNamespaceNoPrefix,
  sXMLSchemaNamespacePrefix
};

struct IySchemaType : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C0F3B52-8E1D-4A77-9D25-31B8E4A6C915}");
  virtual TySchemaTypeID getID() = 0;
  // The file URL of the variant's template; whether the file exists is
  // found out by whoever loads it.
  virtual Ref<IyURL> getTemplateURL() = 0;
};
Y_REGISTER_INTERFACE(IySchemaType);

// One lookup: a schema type as the syntax manager reports it, the schema's
// namespace (empty for none) and the prefix chosen for the root element.
// Only whether the prefix holds anything besides ":" matters ("p:" is the
// prefix p, ":" and "::" are none).
class CySchemaType final : public CyObject, public virtual IySchemaType {
 public:
  CySchemaType(TyXMLSyntaxManagerSchemaType SchemaType, StringView Namespace, StringView Prefix)
      : _SchemaType(SchemaType), _Namespace(Namespace), _Prefix(Prefix) {}
  TySchemaTypeID getID() override;
  Ref<IyURL> getTemplateURL() override;
  // The template's name relative to the "Filetypes" folder
  // ("XML File/XML File with DTD.xml").
  static StringView TemplateName(TySchemaTypeID ID);

 private:
  const TyXMLSyntaxManagerSchemaType _SchemaType;
  const String _Namespace;
  const String _Prefix;
};
