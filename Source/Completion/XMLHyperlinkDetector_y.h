// CyXMLHyperlinkDetector: the editors' Ctrl+click links, registered at
// start-up in place of the plain-text detector (which it keeps as its last
// candidate). Given an editor and a position it answers whether a link
// starts there, with the source (the range the editor underlines, end
// excluded) and the target (a URL with the line and column to show, -1
// where none is meant).
//
// The document's file type chooses a detector:
// - XML governed by an external DTD, Relax NG schema or XML Schema: the
//   name of a start tag opens its declaration in the grammar (the DTD and
//   Relax NG by the local name, XML Schema by the Clark name built from the
//   root element's prefix mappings);
// - Relax NG schema: ref/@name opens the define of that name;
// - XML Schema: the QName values of the component references (type, ref,
//   base, substitutionGroup, refer, itemType, memberTypes) open the
//   component, in included and imported schemas too;
// - Schematron schema and XSLT stylesheet: a value naming a definition that
//   the run-time completion table collects for the attribute opens it; in a
//   stylesheet, then, a variable or function name inside an XPath.
// When that detector finds nothing (or none applies) the fallback runs, in
// this order: the DOCTYPE system identifier, the xml-model references
// (Relax NC, Relax NG, Schematron, XML Schema), the xml-stylesheet
// reference, the footprint's other grammar references, an attribute value
// that the run-time completion table marks as a file reference, and a URL
// written in the line's text. The fallback's reference tests catch their own failures.
//
// CheckOnly (DetectCheckOnly) asks whether a link starts at the position
// without reading any grammar: the pointer's hand and the underline come
// from the names alone. It runs at every pointer move and painted line
// while Ctrl is held, so any failure there answers "no link"; Detect (a
// click, the follow-link command) passes failures of reading the
// document's grammar to its caller, which reports them.
//
// Made per question; main thread only; nothing cached: every Detect reads
// the grammars afresh through the redirector.
#pragma once

#include "Markup/ExpertEditor_y.h"
#include "XML/Filetype_y.h"
#include "XML/XMLNames_y.h"
#include "XML/XMLNode_xI.h"
#include "XMLFront/EditorHyperlinkLocation_y.h"

class CyXMLHyperlinkDetector final : public CyObject {
 public:
  // Failures of reading the grammar pass to the caller.
  bool Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos, Ref<IyEditorHyperlinkLocation>& Source,
              Ref<IyEditorHyperlinkLocation>& Target);
  // Never raises: a failure is "no link".
  bool DetectCheckOnly(IyExpertEditor& Editor, Integer Line, Integer Linepos, Ref<IyEditorHyperlinkLocation>& Source);
  // The dispatch, then the fallback when it answers false.
  bool Detect(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
              Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target);

  // The start-tag element whose name holds the position; the source is the
  // name's range.
  static Ref<IxXMLNode> GetElement(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                   Ref<IyEditorHyperlinkLocation>& Source);
  // The element and the attribute whose value holds the position; the
  // source is the value's range. WithAncestors links the element below its
  // ancestors, each with its start tag's attributes, and sets Root: Root
  // holds the chain (a node holds its child, not its parent), so the
  // element's getParent answers only while the caller keeps Root.
  static bool GetElementAttribute(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool WithAncestors,
                                  Ref<IxXMLNode>& Root, Ref<IxXMLNode>& Element, Ref<IxXMLNode>& Attribute,
                                  Ref<IyEditorHyperlinkLocation>& Source);
  // The root element's prefix mappings with "xml" added; nil without a
  // footprint.
  static Ref<IyXMLPrefixMappings> GetXMLPrefixMappings(IyExpertEditor& Editor);
  // The Clark name of a QName by the root element's mappings (an unmapped
  // prefix: no namespace; no prefix: the root's default namespace).
  static String GetUNameFromQName(IyExpertEditor& Editor, StringView QName);
  static String GetUNameFromQNameNoNamespace(StringView QName);

 private:
  bool DetectXMLFile2Grammar(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                             TyFiletypeIDSchema Schema, Ref<IyEditorHyperlinkLocation>& Source,
                             Ref<IyEditorHyperlinkLocation>& Target);
  bool DetectRelaxNGSchema2RelaxNGSchema__WITHOUT_NAMESPACES__(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                               bool CheckOnly, Ref<IyEditorHyperlinkLocation>& Source,
                                                               Ref<IyEditorHyperlinkLocation>& Target);
  bool DetectXMLSchema2XMLSchema(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                                 Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target);
  // An attribute value that names a definition the run-time completion
  // table collects for that attribute (Schematron patterns, rules, phases,
  // diagnostics; stylesheet templates, modes, attribute sets, character
  // maps, outputs, accumulators): the first candidate of that name. The
  // Schematron question links the element below its ancestors (entries
  // keyed by the parent apply), the stylesheet question does not. Full
  // work whatever CheckOnly says.
  bool DetectRuntime(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool WithAncestors,
                     Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target);
  // A variable reference or function call inside an XPath attribute of a
  // stylesheet: its declaration. Full work whatever CheckOnly says.
  bool DetectXSLTStylesheet2XSLTStylesheetXPath31(IyExpertEditor& Editor, Integer Line, Integer Linepos,
                                                  Ref<IyEditorHyperlinkLocation>& Source,
                                                  Ref<IyEditorHyperlinkLocation>& Target);
  // The general fallback; CheckOnly is not consulted.
  bool DetectHyperlink(IyExpertEditor& Editor, Integer Line, Integer Linepos, Ref<IyEditorHyperlinkLocation>& Source,
                       Ref<IyEditorHyperlinkLocation>& Target);
};

// The editors' detector as the editor's registration takes it.
bool DetectXMLHyperlink(IyExpertEditor& Editor, Integer Line, Integer Linepos, bool CheckOnly,
                        Ref<IyEditorHyperlinkLocation>& Source, Ref<IyEditorHyperlinkLocation>& Target);
