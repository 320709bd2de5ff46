/*
 * Turns a schema element and its type into sample XML, delivered as three separate texts:
 * attributes, content and value. GenerateSampleTexts does the work; the node-based and name-based
 * entry points first resolve their arguments to an element and a type and then end up in it.
 * Attributes and content are written through a TyTextTarget and reach the caller's string at its
 * Finish, while a simple value comes back directly from the generator. Texts that do not apply to
 * the type stay empty.
 */
#include "XMLSyntax/XMLSampleGeneration_y.h"

#include "Text/Streams_y.h"
#include "XMLSyntax/XMLSyntaxExpert_y.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

namespace {

// Collects the code units written (whole UTF-16 units, two bytes each) in
// a text of its own; Finish hands the text to the target without a copy.
class CyStringTarget final : public CyObject, public virtual IyOutputStream {
 public:
  // Keeps a reference, so the target string must outlive this object.
  explicit CyStringTarget(String& Target) : _Target(Target) {}
  void Write(const void* P, Int64 Count) override {
    // Count is in bytes: 6 bytes append 3 code units. A zero or negative count appends nothing.
    if (Count > 0) _Text.append(static_cast<const Char*>(P), static_cast<size_t>(Count / 2));
  }
  // Replaces whatever the target held. Until this call the target is untouched, so an exception
  // during writing leaves no partial text in it.
  void Finish() { _Target = std::move(_Text); }

 private:
  String& _Target;
  String _Text;
};

// A generator writing into Target, through a text output stream with the
// newline CR LF; Finish delivers the text.
class TyTextTarget {
 public:
  // Members are initialised in declaration order, and each step here uses the one before it:
  // _Output, then _Stream, then Generator. Keep Generator declared last.
  TyTextTarget(String& Target, StringView Indent, const Ref<IyXMLPrefixMappings>& PrefixMappings,
               const TyXMLFileGeneratorOptions& Options)
      : _Output(New<CyStringTarget>(Target)),
        _Stream(New<CyTextOutputStream>(_Output)),
        Generator(New<CyXMLFileGenerator>(Indent, PrefixMappings, Options, _Stream, false)) {}
  void Finish() { _Output->Finish(); }

 private:
  Ref<CyStringTarget> _Output;
  Ref<IyTextOutputStream> _Stream;

 public:
  Ref<IyXMLFileGenerator> Generator;
};

}  // namespace

// Overwrites every option, including those the caller has already set.
void InitXMLFileGeneratorOptions(TyXMLFileGeneratorOptions& Options) { Options = TyXMLFileGeneratorOptions(); }

TyXMLFileGeneratorOptions DefaultXMLFileGeneratorOptions() {
  TyXMLFileGeneratorOptions Options;
  InitXMLFileGeneratorOptions(Options);
  return Options;
}

void GenerateSampleTexts(const Ref<IyXMLPrefixMappings>& PrefixMappings, const TyXMLFileGeneratorOptions& Options,
                         const Ref<IyElement>& Element, const Ref<IyType>& Type, bool IsRoot, StringView Offset,
                         StringView Indent, bool UseStartPoint, String& Attributes, String& Content, String& Value) {
  // Cleared up front because the branches below fill just the texts that fit the type.
  Attributes.clear();
  Content.clear();
  Value.clear();
  // One list serves the attribute pass and the content or value pass, so the later pass sees the
  // entries of the earlier one. Another call starts with an empty list.
  const Ref<IyFastStringList> IDs = New<CyFastStringList>();
  auto SimpleValue = [&](const Ref<IySimpleType>& SimpleType) {
    String Unused, Text;
    // This target exists to give the generator a stream; it is never finished, so Unused stays
    // empty and the result arrives in Text. When the generator returns false, Value stays empty.
    TyTextTarget Target(Unused, Indent, PrefixMappings, Options);
    if (Target.Generator->GenerateSimpleTypeValue(Element, SimpleType, IDs, Text)) Value = Text;
  };
  const TyNodeType Kind = Type->getNodeType();
  if (Kind == nodeComplexType) {
    const Ref<IyComplexType> Complex = QueryOrRaise<IyComplexType>(Type);
    {
      // Attributes take neither the caller's Indent nor its Offset.
      TyTextTarget Target(Attributes, u"", PrefixMappings, Options);
      Target.Generator->Write(Complex->getAttributes(), IsRoot, u"", IDs, UseStartPoint);
      Target.Finish();
    }
    const Ref<IyModel> Model = Complex->getModel();
    // A missing model is given the kind nodeTypes, which matches neither branch below and so ends
    // in the raise.
    const TyNodeType ModelKind = Model ? Model->getNodeType() : nodeTypes;
    if (ModelKind == nodeModelComplex) {
      TyTextTarget Target(Content, Indent, PrefixMappings, Options);
      Target.Generator->Write(Model, IsRoot, Offset, IDs, UseStartPoint);
      Target.Finish();
    } else if (ModelKind == nodeModelSimple) {
      SimpleValue(QueryOrRaise<IyModelSimple>(Model)->getSimpleType());
    } else {
      // By now Attributes has been delivered, so a caller that catches this can find it filled.
      RaiseXMLSyntaxInvalid(u"A sample cannot be generated for a model of kind %d", {Integer(ModelKind)});
    }
  } else if (Kind >= nodeSimpleTypeDatatypeRef && Kind <= nodeSimpleTypeUnion) {
    // Relies on the simple type kinds being contiguous in TyNodeType. Any other kind leaves all
    // three texts empty without an error.
    if (Options.AddElementValues != avNone) SimpleValue(QueryOrRaise<IySimpleType>(Type));
  }
}

void GenerateSampleTextsFromNodes(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                  const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                                  const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                                  bool UseStartPoint, String& Attributes, String& Content, String& Value) {
  // Both conversions come before the texts are cleared, so if one raises, the caller's strings
  // keep their old contents.
  const Ref<IyElement> Element = QueryOrRaise<IyElement>(CreateXMLSyntaxItem(ElementNode, PrefixMappings, Syntax));
  const Ref<IyType> Type = QueryOrRaise<IyType>(CreateXMLSyntaxItem(TypeNode, PrefixMappings, Syntax));
  GenerateSampleTexts(PrefixMappings, Options, Element, Type, IsRoot, Offset, Indent, UseStartPoint, Attributes,
                      Content, Value);
}

void GenerateSampleAttributes(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                              const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                              const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, String& Result) {
  String Content, Value;
  // Runs the whole generation and drops content and value, so a model that cannot be generated
  // raises here too.
  GenerateSampleTextsFromNodes(Syntax, PrefixMappings, Options, ElementNode, TypeNode, IsRoot, u"", u"", true, Result,
                               Content, Value);
}

namespace {

// Drops the attributes and the value; for a simple type Result is therefore empty.
void ContentText(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                 const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                 const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                 bool UseStartPoint, String& Result) {
  String Attributes, Value;
  GenerateSampleTextsFromNodes(Syntax, PrefixMappings, Options, ElementNode, TypeNode, IsRoot, Offset, Indent,
                               UseStartPoint, Attributes, Result, Value);
}

}  // namespace

void GenerateSampleElementContent(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                  const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                                  const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                                  String& Result) {
  ContentText(Syntax, PrefixMappings, Options, ElementNode, TypeNode, IsRoot, Offset, Indent, true, Result);
}

// Differs from GenerateSampleElementContent just in passing false for UseStartPoint; Result is the
// content text here too.
void GenerateSampleElementValue(const Ref<IxXMLSyntax>& Syntax, const Ref<IyXMLPrefixMappings>& PrefixMappings,
                                const TyXMLFileGeneratorOptions& Options, const Ref<IXMLDOMNode>& ElementNode,
                                const Ref<IXMLDOMNode>& TypeNode, bool IsRoot, StringView Offset, StringView Indent,
                                String& Result) {
  ContentText(Syntax, PrefixMappings, Options, ElementNode, TypeNode, IsRoot, Offset, Indent, false, Result);
}

void GenerateSampleRootElement(const Ref<IxXMLSyntax>& Syntax, const TyXMLFileGeneratorOptions& Options,
                               StringView Prefix, StringView Namespace, StringView LocalName, bool IsRoot,
                               StringView Offset, StringView Indent, bool UseStartPoint, String& Attributes,
                               String& Content, String& Value) {
  // Cleared here as well, since an unknown name returns before GenerateSampleTexts is reached.
  Attributes.clear();
  Content.clear();
  Value.clear();
  try {
    // With an empty system ID, namespace "ns" and local name "item" give "{ns}item"; with a system
    // ID or without a namespace the name is plain "item".
    const String Name = !Syntax->getSystemID().empty() || Namespace.empty()
                            ? String(LocalName)
                            : u"{" + String(Namespace) + u"}" + String(LocalName);
    Ref<IyXMLPrefixMappings> Mappings;
    CyXMLSyntaxExpert::GetXMLPrefixMappings(Syntax, Prefix, Mappings);
    // The declaration is found by comparing names, never through an XPath
    // built from the name.
    const Ref<IXMLDOMNode> Node = XMLSyntaxNamedChild(Syntax->getGlobalElements(), u"element", Name);
    // An undeclared element is not an error: the three texts are returned empty.
    if (!Node) return;
    const Ref<IyElement> Element = QueryOrRaise<IyElement>(CreateXMLSyntaxItem(Node, Mappings, Syntax));
    GenerateSampleTexts(Mappings, Options, Element, Element->getType_(), IsRoot, Offset, Indent, UseStartPoint,
                        Attributes, Content, Value);
  } catch (const std::exception& E) {
    // Callers see one exception type for any standard exception raised above, with the cause
    // passed along.
    throw QuillException(u"Cannot create sample XML", E);
  }
}
