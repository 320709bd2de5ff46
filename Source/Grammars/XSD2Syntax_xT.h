// TxXSD2Syntax turns an XML Schema into a syntax document for the syntax
// manager. It reads the main schema document through OpenGrammarSource (the
// redirector: open editors, archives, servers). A UTF-8 document without
// document type declaration or annotations that needs no repair is checked by
// one pass of the engine's reader and handed to the compiler as it is (a failed
// compilation is made again the usual way). Any other is read into an engine
// DOM; the conversion repairs the constructs the compiler does not take (XML
// Schema 1.1 elements and attributes, whiteSpace facets, empty choices, an
// instance-namespace or empty target namespace, imports without location),
// hands the repaired text to the schema compiler (XMLSyntax/XMLSchemaModel_y)
// while a redirector listener records every document read (includes, imports,
// redefines), and translates the compiled schema of every namespace through the
// syntax writer. The syntax's "schemas" section lists every document read, so
// the syntax goes stale when any of them changes. Nothing is stored unless the
// whole schema was translated.
//
// The translation: global attributes, elements (abstract ones only as
// abstract, substitution groups recorded) and named types; nameless complex
// types of elements as generated global types "complexType_NAMELESS_<n>"
// (n stable for a type within one conversion); content models with their
// occurrences, wildcards by their namespace lists; simple types as
// enumerations (list and union values merged, boolean's four values,
// minLength and maxLength applied), datatype references with their facets,
// lists, unions or unknown types; fixed values as one-value enumerations;
// annotations through the four annotation collectors. What an attribute
// use or an element reference writes is kept by its identity for the
// conversion, so a large schema's repeated attribute groups and
// references are read from the model once. A component kind
// the translation does not know fails the conversion ("Unspecified
// XSD2Syntax error."), never the process.
//
// The compiler runs in the Java host: without it (the test runners that do not
// start it) every XML Schema conversion fails, its reason that the Java virtual
// machine is not running; Tests/Grammars/SchemaModel (test_SchemaModel) starts
// it and runs the syntax manager's tests again with the conversions they skip
// elsewhere.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "IO/Path_y.h"
#include "Text/Blob_y.h"
#include "XML/MSXMLErrors_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLSyntax/XMLSchemaModel_y.h"
#include "XMLSyntax/XMLSyntaxWriterAnnotation_xT.h"

class CyURLs;
struct IyRewindableInputStream;
struct IxXSD2Syntax;
using TxXSD2SyntaxOpen = std::function<void(IxXSD2Syntax* Sender, StringView NamespaceURI, StringView URL)>;
using TxXSD2SyntaxClose = TxXSD2SyntaxOpen;
using TxXSD2SyntaxProcess =
    std::function<void(IxXSD2Syntax* Sender, StringView NamespaceURI, StringView URL, StringView Name)>;

struct IxXSD2Syntax : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{E3B71A29-6D4C-4F85-9A02-C8D15E7F3B96}");
  // Converts the XML Schema at URL. True with XMLError nil on success;
  // false with an error located at URL otherwise: "Cannot find XML Schema"
  // for a document that does not exist, "Cannot load XML Schema" for one
  // that cannot be read, "Unspecified XSD2Syntax error." for a schema the
  // conversion cannot translate.
  virtual bool TranslateURL(StringView Version, StringView URL, const Ref<IyBlob>& XMLSyntaxBlob,
                            const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) = 0;
  virtual void DoOpen(StringView NamespaceURI, StringView URL) = 0;
  virtual void DoClose(StringView NamespaceURI, StringView URL) = 0;
  virtual TxXSD2SyntaxOpen getOnOpen() = 0;
  virtual void setOnOpen(const TxXSD2SyntaxOpen& Event) = 0;
  // Kept and published, never called.
  virtual TxXSD2SyntaxProcess getOnProcess() = 0;
  virtual void setOnProcess(const TxXSD2SyntaxProcess& Event) = 0;
  virtual TxXSD2SyntaxClose getOnClose() = 0;
  virtual void setOnClose(const TxXSD2SyntaxClose& Event) = 0;
};
Y_REGISTER_INTERFACE(IxXSD2Syntax);

class TxXSD2Syntax final : public TxObject, public virtual IxXSD2Syntax {
 public:
  bool TranslateURL(StringView Version, StringView URL, const Ref<IyBlob>& XMLSyntaxBlob,
                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) override;
  void DoOpen(StringView NamespaceURI, StringView URL) override;
  void DoClose(StringView NamespaceURI, StringView URL) override;
  TxXSD2SyntaxOpen getOnOpen() override { return _OnOpen; }
  void setOnOpen(const TxXSD2SyntaxOpen& Event) override { _OnOpen = Event; }
  TxXSD2SyntaxProcess getOnProcess() override { return _OnProcess; }
  void setOnProcess(const TxXSD2SyntaxProcess& Event) override { _OnProcess = Event; }
  TxXSD2SyntaxClose getOnClose() override { return _OnClose; }
  void setOnClose(const TxXSD2SyntaxClose& Event) override { _OnClose = Event; }

  // Repairs the main schema document in place (the documents it includes
  // or imports are left as they are). TargetNamespace becomes empty when
  // the repair removes the target namespace. Text is the document's text
  // before the repair (what it does not hold is not searched for); true
  // when the repair changed the document.
  static bool RepairSchemaDocument(const Ref<IXMLDOMDocument2>& Document, String& TargetNamespace, StringView Text);

 private:
  using TyNode = IxXMLSyntaxWriter::TyNode;
  using TyValues = std::set<String>;
  // Keeps the namespace prefixes the main document's element declares
  // (none kept where a document type declaration may add some): a schema
  // whose first document is the main one takes them from here instead of
  // reading that document again.
  void MainDocumentPrefixes(const Ref<IXMLDOMDocument2>& Document, StringView URL, StringView Text);
  // Reads the main document from In without building its tree: true, with
  // its target namespace, its text and its element's prefixes kept, when
  // the document is UTF-8, holds no document type declaration and no
  // annotation, and the repair would leave it as it is. Either way In is
  // left to be read as before (a stream over the bytes read when they were
  // taken from it).
  bool ReadMainDocument(Ref<IyRewindableInputStream>& In, StringView URL, String& TargetNamespace, String& Text);
  // Compiles Text, recording in URLs every document the compiler reads.
  // An Attempt answers nil for any failure instead of reporting it.
  Ref<IySchemaModel> Compile(StringView URL, StringView Text, const Ref<CyURLs>& URLs, TySchemaModelError& Failure,
                             bool Attempt);
  // Translates the compiled model and writes the syntax.
  bool Translate(const Ref<IySchemaModel>& Model, const Ref<CyURLs>& URLs, StringView Version, StringView URL,
                 StringView TargetNamespace, const Ref<IyBlob>& XMLSyntaxBlob,
                 const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL);
  void TranslateSchema(const Ref<IySchema>& Schema);
  void TranslateGlobalType(const Ref<IySchemaType>& Type);
  void TranslateType(const TyNode& Context, const Ref<IySchemaType>& Type);
  String TranslateNamelessComplexType(const Ref<IySchemaComplexType>& Type, StringView NamespaceURI);
  void TranslateComplexContent(const TyNode& Node, const Ref<IySchemaComplexType>& Type);
  TyNode Occurrence(const TyNode& Context, const Ref<IySchemaParticle>& Particle);
  TyNode Occurrence(const TyNode& Context, Integer Min, Integer Max);
  void TranslateModelGroup(const TyNode& Context, const Ref<IySchemaModelGroup>& Group);
  void TranslateWildcard(const TyNode& Context, const Ref<IySchemaAny>& Any);
  void TranslateElement(const TyNode& Context, const Ref<IySchemaElement>& Element);
  // An element of a content model; a reference met again is written from
  // what the first meeting kept.
  void TranslateElementParticle(const TyNode& Context, const Ref<IySchemaItem>& Particle);
  void TranslateAttribute(const TyNode& Context, const Ref<IySchemaItem>& Item);
  void TranslateSimpleType(const TyNode& Context, const Ref<IySchemaType>& Type);
  void TranslateFixedValue(const TyNode& Node, StringView TypeName, StringView Value);
  void WriteAnnotations(const Ref<IySchemaItem>& Item, const Ref<IySchemaType>& Type, bool IsElement);
  Integer NamelessNumber(const Ref<IySchemaItem>& Type);
  // The enumeration values of a simple type in the writer's order (nil
  // when it has none), worked out once per type.
  const Ref<IyFastStringDictionary>& Enumerations(const Ref<IySchemaType>& Type);

  // What an attribute use writes, kept by its identity: a large schema
  // lists the same attribute group's uses on hundreds of complex types,
  // and every one after the first is written from here.
  struct TyAttributeUse {
    String Name, Use, TypeName, Default, Fixed, FixedTypeName;
    // The texts the annotation collectors handed over for the use and for
    // its type: annotation and documentation of each.
    String Annotations[4];
    Ref<IySchemaType> NamelessType;  // written in place under the attribute
    bool Prohibited = false;
  };
  // A reference to a global element in a content model, kept by the
  // particle's identity (references alike in occurrence share one).
  struct TyElementReference {
    Integer Min, Max;
    String Name;
  };

  Ref<TxXMLSyntaxWriter> _XMLSyntaxWriter;
  Ref<TxXMLSyntaxWriterAttributeAnnotation> _XMLSyntaxWriterAttributeAnnotation;
  Ref<TxXMLSyntaxWriterAttributeTypeAnnotation> _XMLSyntaxWriterAttributeTypeAnnotation;
  Ref<TxXMLSyntaxWriterElementAnnotation> _XMLSyntaxWriterElementAnnotation;
  Ref<TxXMLSyntaxWriterElementTypeAnnotation> _XMLSyntaxWriterElementTypeAnnotation;
  String _MainURL;
  std::optional<std::map<String, String>> _MainPrefixes;
  std::unordered_set<NativeUInt> _GlobalTypes;
  std::map<NativeUInt, Integer> _NamelessNumbers;
  std::unordered_map<NativeUInt, TyAttributeUse> _AttributeUses;
  std::unordered_map<NativeUInt, Ref<IyFastStringDictionary>> _Enumerations;
  std::unordered_map<NativeUInt, TyElementReference> _ElementReferences;
  TxXSD2SyntaxOpen _OnOpen;
  TxXSD2SyntaxProcess _OnProcess;
  TxXSD2SyntaxClose _OnClose;
};
