// The beginning of an XML document as the editor holds it: the nodes of the
// prolog and the start tag of the root element, each node and attribute
// with its place in the text (line and linepos from 1; a head is the first
// character, a tail the position just after the last; -1 for a place not
// seen), read from the line items without a DOM.
//
// Creation parses at once, from the start-of-document state and with the
// state carried from line to line (the states stored in the records are not
// read), and stops after the line in which the root element's start tag
// closes. Parse raises QuillException, which leaves the expert unusable,
// on "No root element.", "Prefix, but not Namespace." (a prefixed root
// element without its "xmlns:" declaration), "Namespace without a URL."
// (an odd number of tokens in "xsi:schemaLocation") and "Illegal qualified
// name "%s"." (a root element name with more than one colon): a text being
// typed answers these as errors the caller shows, never as a failed check.
// Looking up an attribute or a schema-location pair that is not there
// answers an empty text.
//
// Node and attribute pointers point into the node list and hold until the
// next Parse.
#pragma once

#include <vector>

#include "TextBuffer/TextItems_xT.h"
#include "XML/Filetype_y.h"

// What the expert needs of an editor to change the text: replacing and
// reading a range (head and tail as above, equal for an insert; "\r\n" in
// Text splits lines) and bracketing a group of changes as one undo step.
// The markup document provides it (Markup/MarkupXMLRootElementEditor_y).
struct IyXMLRootElementEditor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A2C76E15-3F98-4B0D-9E41-7D5B28C0F6A3}");
  virtual void BeginBlockUpdate() = 0;
  virtual void EndBlockUpdate() = 0;
  virtual void setText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos,
                       StringView Text) = 0;
  virtual String getText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) = 0;
  virtual Ref<IxTextItems> getTextItems() = 0;
  // The document's URL, and whether the document is untitled (never saved
  // under a name of its own); a grammar's location is made relative to it.
  virtual Ref<IyURL> getURL() = 0;
  virtual bool getIsUntitled() = 0;
};
Y_REGISTER_INTERFACE(IyXMLRootElementEditor);

struct IyXMLRootElementExpert : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5E0B3A92-7C41-4D86-9F2E-B18D6A4C7E35}");

  // One piece of text with its place.
  struct TyItem {
    Integer HeadLine = -1, HeadLinepos = -1;
    Integer TailLine = -1, TailLinepos = -1;
    String Text;
  };
  struct TyAttribute {
    Integer Index = 0;
    Integer Head0Line = -1, Head0Linepos = -1;  // start of the name
    Integer Tail1Line = -1, Tail1Linepos = -1;  // just after the closing quote (-1 until closed)
    TyItem Name;
    TyItem Value;  // between the quotes; lines of a value joined by "\r\n"
  };
  enum TyNodeType : uint8_t {
    ntComment,
    ntDocType,
    ntPI,
    ntRootElement,
    ntText,
    ntXMLDeclaration,
    ntXMLModel,
    ntXMLStylesheet,
  };
  struct TyNode {
    Integer Index = 0;
    Integer Head0Line = -1, Head0Linepos = -1;  // start of the opening token
    Integer Head1Line = -1, Head1Linepos = -1;  // just after it
    Integer Tail0Line = -1, Tail0Linepos = -1;  // start of the closing token
    Integer Tail1Line = -1, Tail1Linepos = -1;  // just after it
    TyItem Tag;                                 // the element name or the instruction's target
    TyNodeType Type_ = ntText;
    std::vector<TyAttribute> Attributes;
  };
  // One pair of "xsi:schemaLocation"; URL empty with -1 places when the
  // pair has none.
  struct TySchemaLocation {
    Integer Index = 0;
    TyItem Namespace;
    TyItem URL;
  };
  using PyNode = TyNode*;
  using PyAttribute = TyAttribute*;

  virtual void Parse() = 0;
  virtual const std::vector<TyNode>& getNodes() = 0;
  // The index of the first (last) node of the kind; Where is written only
  // on success, as in every Find.
  virtual bool FindFirstNode(TyNodeType Type_, Integer& Where) = 0;
  virtual bool FindLastNode(TyNodeType Type_, Integer& Where) = 0;
  virtual bool FindDTD(Integer& Where) = 0;
  // The first attribute whose name is exactly Name (prefix included).
  virtual bool FindAttribute(PyNode Node, StringView Name, Integer& Where) = 0;
  // The first schema-location pair whose namespace is exactly Namespace.
  virtual bool FindXMLSchema(StringView Namespace, Integer& Where) = 0;
  virtual PyNode getXMLDeclaration() = 0;
  virtual String getXMLDeclarationEncoding() = 0;
  virtual String getXMLDeclarationVersion() = 0;
  virtual PyNode getXMLModel() = 0;
  virtual String getXMLModelHRef() = 0;
  virtual String getXMLModelSchemaTypeNS() = 0;
  virtual PyNode getXMLStylesheet() = 0;
  virtual String getXMLStylesheetHRef() = 0;
  virtual PyNode getRootElement() = 0;
  virtual String getRootElementPrefix() = 0;
  virtual String getRootElementNamespace() = 0;
  // The value of the node's attribute Name; empty when there is none.
  virtual String getAttributeValue(PyNode Node, StringView Name) = 0;
  virtual String getNoNamespaceSchemaLocation() = 0;
  virtual PyAttribute getSchemaLocation() = 0;
  virtual const std::vector<TySchemaLocation>& getSchemaLocationPairs() = 0;
  // The location of the pair for Namespace; empty when there is none.
  virtual String getSchemaLocations(StringView Namespace) = 0;

  // Editing (an expert made with an editor only). Every change parses
  // again: fetch nodes afresh after it. Inserted line breaks are "\r\n".
  virtual void setText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos,
                       StringView Text) = 0;
  virtual String getText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) = 0;
  // ' Name="Value"' after the last attribute (the blanks before the
  // closing token go) or at the closing token; the attribute must be new.
  virtual void AddAttribute(PyNode Node, StringView Name, StringView Value) = 0;
  // The whole attribute becomes 'Name="Value"'; it must exist.
  virtual void setAttributeValue(PyNode Node, StringView Name, StringView Value) = 0;
  virtual void AddAttributeOrChangeAttributeValue(PyNode Node, StringView Name, StringView Value) = 0;
  // Nothing when the attribute is absent.
  virtual void RemoveAttribute(PyNode Node, StringView Name) = 0;
  virtual void InsertBeforeRootElement(StringView XML) = 0;
  // Node Index from its opening token's start to its closing token's end.
  virtual void ReplaceNode(Integer Index, StringView XML) = 0;
  virtual void setNoNamespaceSchemaLocation(StringView URL) = 0;
  // Rewrites the location of Namespace's pair, or appends a pair laid out
  // like the ones before it.
  virtual void setSchemaLocations(StringView Namespace, StringView URL) = 0;
  virtual bool CanAssociateDTD(StringView PublicID, StringView SystemID) = 0;
  virtual bool CanAssociateRelaxNCSchema(StringView URL) = 0;
  virtual bool CanAssociateRelaxNGSchema(StringView URL) = 0;
  virtual bool CanAssociateSchematronSchema(StringView URL) = 0;
  virtual bool CanAssociateXMLSchema(StringView Namespace, StringView URL) = 0;
  // The grammar whose file type (detected from its content) is Filetype:
  // a DTD, compact Relax NG, or an XML document that is a Relax NG,
  // Schematron or XML Schema; anything else raises QuillException "Not
  // supported.". With UseRelativePath the location written is the grammar's
  // file name in an untitled document, else its URL relative to the
  // document's; without it the grammar's URL. CanAssociate answers whether
  // the matching association would be accepted (false for other kinds).
  virtual bool CanAssociate(const Ref<IyFiletype>& Filetype) = 0;
  virtual void Associate(const Ref<IyFiletype>& Filetype, bool UseRelativePath) = 0;
  // Each association requires its test.
  virtual void AssociateDTD(StringView PublicID, StringView SystemID) = 0;
  virtual void AssociateRelaxNCSchema(StringView URL) = 0;
  virtual void AssociateRelaxNGSchema(StringView URL) = 0;
  virtual void AssociateSchematronSchema(StringView URL) = 0;
  virtual void AssociateXMLSchema(StringView Namespace, StringView URL) = 0;
};
Y_REGISTER_INTERFACE(IyXMLRootElementExpert);

class CyXMLRootElementExpert final : public CyObject, public virtual IyXMLRootElementExpert {
 public:
  // Parses at once; a failure of Parse fails the creation. Without an
  // editor the expert only reads.
  explicit CyXMLRootElementExpert(const Ref<IxTextItems>& EditorTextItems);
  explicit CyXMLRootElementExpert(const Ref<IyXMLRootElementEditor>& Editor);

  void Parse() override;
  const std::vector<TyNode>& getNodes() override { return _Nodes; }
  bool FindFirstNode(TyNodeType Type_, Integer& Where) override;
  bool FindLastNode(TyNodeType Type_, Integer& Where) override;
  bool FindDTD(Integer& Where) override { return FindFirstNode(ntDocType, Where); }
  bool FindAttribute(PyNode Node, StringView Name, Integer& Where) override;
  bool FindXMLSchema(StringView Namespace, Integer& Where) override;
  PyNode getXMLDeclaration() override { return _XMLDeclaration; }
  String getXMLDeclarationEncoding() override { return _XMLDeclarationEncoding; }
  String getXMLDeclarationVersion() override { return _XMLDeclarationVersion; }
  PyNode getXMLModel() override { return _XMLModel; }
  String getXMLModelHRef() override { return _XMLModelHRef; }
  String getXMLModelSchemaTypeNS() override { return _XMLModelSchemaTypeNS; }
  PyNode getXMLStylesheet() override { return _XMLStylesheet; }
  String getXMLStylesheetHRef() override { return _XMLStylesheetHRef; }
  PyNode getRootElement() override { return _RootElement; }
  String getRootElementPrefix() override { return _RootElementPrefix; }
  String getRootElementNamespace() override { return _RootElementNamespace; }
  String getAttributeValue(PyNode Node, StringView Name) override;
  String getNoNamespaceSchemaLocation() override;
  PyAttribute getSchemaLocation() override { return _SchemaLocation; }
  const std::vector<TySchemaLocation>& getSchemaLocationPairs() override { return _SchemaLocations; }
  String getSchemaLocations(StringView Namespace) override;
  void setText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos, StringView Text) override;
  String getText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) override;
  void AddAttribute(PyNode Node, StringView Name, StringView Value) override;
  void setAttributeValue(PyNode Node, StringView Name, StringView Value) override;
  void AddAttributeOrChangeAttributeValue(PyNode Node, StringView Name, StringView Value) override;
  void RemoveAttribute(PyNode Node, StringView Name) override;
  void InsertBeforeRootElement(StringView XML) override;
  void ReplaceNode(Integer Index, StringView XML) override;
  void setNoNamespaceSchemaLocation(StringView URL) override;
  void setSchemaLocations(StringView Namespace, StringView URL) override;
  bool CanAssociateDTD(StringView, StringView SystemID) override { return !SystemID.empty(); }
  bool CanAssociateRelaxNCSchema(StringView URL) override { return !URL.empty(); }
  bool CanAssociateRelaxNGSchema(StringView URL) override { return !URL.empty(); }
  bool CanAssociateSchematronSchema(StringView URL) override { return !URL.empty(); }
  bool CanAssociateXMLSchema(StringView Namespace, StringView URL) override {
    return !URL.empty() && (_RootElementPrefix.empty() || !Namespace.empty());
  }
  bool CanAssociate(const Ref<IyFiletype>& Filetype) override;
  void Associate(const Ref<IyFiletype>& Filetype, bool UseRelativePath) override;
  void AssociateDTD(StringView PublicID, StringView SystemID) override;
  void AssociateRelaxNCSchema(StringView URL) override;
  void AssociateRelaxNGSchema(StringView URL) override;
  void AssociateSchematronSchema(StringView URL) override;
  void AssociateXMLSchema(StringView Namespace, StringView URL) override;

 private:
  // Begin and end of one block update, the end also on failure.
  template <class TyWork>
  void InBlock(TyWork Work);
  // The association Filetype stands for with Location (false when there is
  // none); Run false only tests it.
  bool DispatchAssociation(const Ref<IyFiletype>& Filetype, StringView Location, bool Run);
  // Inserts an xml-model instruction before the root element.
  void AssociateXMLModel(StringView Instruction, StringView URL);

  void Clear();
  // The characters between two places, lines joined by "\r\n".
  String TextBetween(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos);
  void DeriveReferences();
  void SplitSchemaLocation();

  Ref<IyXMLRootElementEditor> _Editor;
  Ref<IxTextItems> _EditorTextItems;
  std::vector<TyNode> _Nodes;
  PyNode _XMLDeclaration = nullptr;
  String _XMLDeclarationEncoding, _XMLDeclarationVersion;
  PyNode _XMLModel = nullptr;
  String _XMLModelHRef, _XMLModelSchemaTypeNS;
  PyNode _XMLStylesheet = nullptr;
  String _XMLStylesheetHRef;
  PyNode _RootElement = nullptr;
  String _RootElementPrefix, _RootElementNamespace;
  PyAttribute _SchemaLocation = nullptr;
  std::vector<TySchemaLocation> _SchemaLocations;
};
