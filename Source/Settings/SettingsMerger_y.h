// Merging a user's copy of a mergeable settings file into the defaults.
//
// The merge walks the file's schema (its syntax items), not the documents:
// each complex element is written from the user's element where the user's
// copy has it and from the default document's element at the same path
// where it lacks it; a list (a repeated element, minimum 0 or more, no
// upper bound) comes wholly from the user's copy; a text of an enumerated
// type that matches no value is replaced by the default's text; texts of
// types derived directly from anySimpleType or decimal are kept as they
// are (the validation of the merged document checks them).
//
// The schema's first global element is the root. The merged root carries
// only the schema's fixed "version" and the namespace; every other
// attribute is dropped. Any structure the merge does not expect (a single
// element missing or repeated, another content model, another type kind,
// fewer list items than the minimum) raises the assertion failure of the
// unit Source\Settings\SettingsMerger_y, and the whole copy is refused.
#pragma once

#include "XML/MSXML6_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

class CySettingsMerger {
 public:
  static constexpr StringView Unit = u"Source\\Settings\\SettingsMerger_y";

  CySettingsMerger(const Ref<IXMLDOMDocument2>& FactoryDocument, String& Output)
      : _FactorySettingsDocument(FactoryDocument), _Output(Output) {}
  // Writes the merged form of SettingsElement, declared by Element, whose
  // absolute XPath in the default document is XPath.
  void Merge(const Ref<IyElement>& Element, const Ref<IXMLDOMNode>& SettingsElement, StringView XPath);

 private:
  void WriteText(const Ref<IXMLDOMNode>& Element);
  Ref<IXMLDOMNode> SingleFactoryNode(StringView XPath);

  Ref<IXMLDOMDocument2> _FactorySettingsDocument;
  String& _Output;
};

// The merged document as text (declared UTF-16, CR LF line ends, one
// element per line). The schema is read at XMLSchemaURL.
String MergeSettingsDocuments(const Ref<IXMLDOMDocument2>& SettingsDocument,
                              const Ref<IXMLDOMDocument2>& FactoryDocument, StringView XMLSchemaURL);
