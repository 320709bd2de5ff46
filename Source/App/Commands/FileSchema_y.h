// What the schema association and generation commands of a document
// (`TxFile`, FileSchema_y.cpp) share with the program and its tests.
//
// Learning: the grammar service learns the document's structure
// (smBuildLearn), then every Relax NG schema and XML Schema the document
// names that is not the root element's own schema: learned too, but for the
// four schemas whose copies the program carries (Data/Frameworks, served by
// the redirector under the addresses below, and named by the frameworks
// resolver by their copies' own URLs), which are only built if needed, so
// that learning never rebuilds a fixed vocabulary's model.
//
// Associating (plain XML, writable): the choose-schema dialog gives a URL
// (its password dropped), whose kind is detected from its root through the
// redirector; the root-element expert writes the DOCTYPE, the xml-model
// instruction or the schema location by the grammar's kind, or the command
// warns "Cannot associate "%s" with this file." when it cannot.
//
// Main thread only.
#pragma once

#include "Grammars/XMLSyntaxManager_y.h"
#include "XML/Filetype_y.h"

// The addresses under which the Relax NG schema for Relax NG, the Relax NG
// annotations schema, the XML Schema of the xml: namespace and the XML
// Schema for XML Schemas are published.
inline constexpr StringView RelaxNGSchemaForRelaxNGURL = u"http://relaxng.org/relaxng.rng";
inline constexpr StringView RelaxNGAnnotationsSchemaURL = u"http://relaxng.org/annotations.rng";
inline constexpr StringView XMLNamespaceSchemaURL = u"http://www.w3.org/2001/xml.xsd";
inline constexpr StringView XMLSchemaForXMLSchemasURL = u"http://www.w3.org/2001/XMLSchema.xsd";

// The learning step of LearnXMLStructure over Manager (messages on); the
// opened models are released at once.
void LearnXMLStructureWith(IyXMLSyntaxManager& Manager, const Ref<IyFiletype>& Filetype);

// The open documents of the application commands as the schema chooser's
// "Choose >" lists them; filled while the application commands are
// installed.
void RegisterSchemaChooserDocuments();
void UnregisterSchemaChooserDocuments();

// "Manage Frameworks": on OK every open document detects its file type
// again, so that changed frameworks reach it. True after OK.
bool CustomizeFrameworksOfOpenDocuments();
