// Moving settings documents between files and the XML engine.
//
// CySettingsLoader reads a settings file into an engine document (free-
// threaded, whitespace not preserved, externals not resolved), binds the
// XPath prefix "VX" to the document's own namespace and validates the
// document against the file's schema. The schema lies in the defaults
// folder: the relative URL up to and including its first "/" ("Themes/"
// for colour schemes), then the part of the namespace after its last "/",
// then ".xsd". A namespace outside the settings namespace base is refused,
// so a copy never picks a schema by a name of its own choosing.
// MergeSettings merges a user's copy into the defaults (SettingsMerger_y)
// and validates the result the same way.
//
// Every failure raises QuillException "Cannot open settings "%s"." with the
// file's URL and the cause (a parse or validation error reads "Line: %d\r\n
// Linepos: %d\r\nReason: %s", the reason without line breaks).
//
// CySettingsXMLWriter writes a document back: UTF-8 without byte-order
// mark, CR LF line ends, one TAB per level, the XML declaration first. It
// knows comments, processing instructions, elements without children,
// elements with one text child (written on one line, escaped) and elements
// with element children; any other node (text beside other children, CDATA
// section, entity reference) raises ESettingsUnwritable before anything is
// written. Attributes follow in document order, namespace
// declarations first, escaped for double quotes.
#pragma once

#include "IO/URL_y.h"
#include "XML/MSXML6_y.h"

// The start of every settings namespace; the schema's base name follows.
inline constexpr StringView SettingsNamespaceBase = u"http://tavrix.invalid/settings/";

// The folder of the shipped defaults and their schemas as a URL with a
// trailing "/": the program's "Settings" folder unless another was set.
String SettingsDefaultsURL();
// Another defaults folder (tests, tools); empty returns to the program's.
void SetSettingsDefaultsURL(StringView FolderURL);

class CySettingsLoader {
 public:
  CySettingsLoader() = delete;
  static Ref<IXMLDOMDocument2> LoadSettings(StringView FolderURL, StringView RelativeURL);
  static Ref<IXMLDOMDocument2> LoadSettings(StringView FolderURL, StringView RelativeURL,
                                            const Ref<IyInputStream>& InputStream);
  // Parses without validation and binds "VX"; raises the "Line: ..." text
  // on a parse failure.
  static Ref<IXMLDOMDocument2> LoadXMLDOMDocument(StringView SettingURL);
  static Ref<IXMLDOMDocument2> LoadXMLDOMDocument(StringView SettingURL, const Ref<IyInputStream>& InputStream);
  static Ref<IXMLDOMSchemaCollection2> LoadXMLDOMSchemaCache(StringView XMLSchemaURL, StringView NamespaceURI);
  // The copy in FolderURL merged into the defaults, validated.
  static Ref<IXMLDOMDocument2> MergeSettings(StringView FolderURL, StringView RelativeURL);
  static String GetXMLSchemaURL(StringView RelativeURL, const Ref<IXMLDOMDocument2>& XMLDOMDocument);
  // The namespace of the document's root; empty without a root.
  static String DocumentNamespace(const Ref<IXMLDOMDocument2>& XMLDOMDocument);
};

// A document the settings writer cannot write.
class ESettingsUnwritable : public QuillException {
 public:
  using QuillException::QuillException;
};

class CySettingsXMLWriter {
 public:
  CySettingsXMLWriter() = delete;
  // The document's text as it is saved.
  static AnsiString SaveToBytes(const Ref<IXMLDOMDocument2>& XMLDOMDocument);
  static void Save(const Ref<IXMLDOMDocument2>& XMLDOMDocument, const Ref<IyOutputStream>& OutputStream);
};
