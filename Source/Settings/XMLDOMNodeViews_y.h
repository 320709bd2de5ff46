// The views through which the program reads and writes settings nodes as
// the observable string containers of Collections: one value (an atom over
// an element's text), a name-value object (over an element's children) and
// a list of records (over a list element's children, the rows, whose
// children are the fields). Every value is stored with the "~" escape
// (MSXMLHexCoder_y) and handed out decoded.
//
// A list learns the shape of its rows from the file's schema: the list
// element's declaration (found by walking from the root's declaration along
// the node's ancestors, SettingsDeclaration), its first particle (the row)
// and the row's particles (the fields). New rows and fields are made with
// the schema's names in the namespace of the document's root, so the schema
// is the only source of row and column names. Without a declaration a list
// counts the fields of its first row and cannot insert rows.
//
// A field whose declaration has a complex type reads as its content written
// as markup (elements and attributes as written, texts as stored) and then
// decoded; a write parses "<NOTUSED>" + the encoded value + "</NOTUSED>"
// and replaces the field's attributes and children by those of the parsed
// root. A value that does not parse so is refused (QuillException) and the
// field stays as it was.
//
// Views are used on the thread that owns the settings document; engine
// errors pass to the caller. The list view is CySettingsNodeList: the XML
// core's CyXMLDOMNodeList is another class (a node list of the DOM).
#pragma once

#include "Collections/StringObject_y.h"
#include "XML/MSXML6_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

// The declaration of a settings element, from the schema of its document's
// namespace in the defaults folder; nil when there is none (a node outside
// a settings document, a schema that cannot be read, a name the schema
// lacks). Syntaxes are read once per schema and kept for the process.
Ref<IyElement> SettingsDeclaration(const Ref<IXMLDOMNode>& Node);
// Forgets the kept syntaxes and the lists' shapes learnt from them
// (shut-down; tests that change schemas).
void ClearSettingsDeclarations();

class CyXMLDOMNodeAtom final : public CyCustomStringAtom {
 public:
  explicit CyXMLDOMNodeAtom(const Ref<IXMLDOMNode>& XMLDOMNode) : _XMLDOMNode(XMLDOMNode) {}
  String getValue() override;
  void setValue(StringView Value) override;

 private:
  Ref<IXMLDOMNode> _XMLDOMNode;
};

class CyXMLDOMNodeObject final : public CyCustomStringObject {
 public:
  explicit CyXMLDOMNodeObject(const Ref<IXMLDOMNode>& XMLDOMNode) : _XMLDOMNode(XMLDOMNode) {}
  bool Find(StringView Name, Integer& Where) override;
  Integer getCount() override;
  String getNames(Integer Index) override;
  String getValues(Integer Index) override;
  void setValues(Integer Index, StringView Value) override;

 private:
  Ref<IXMLDOMNode> _XMLDOMNode;
};

class CySettingsNodeList final : public CyCustomStringList {
 public:
  // The shape of the rows: the row's declaration, the fields' declarations
  // and whether none of them is complex. A list learns it from the schema
  // once per place (the namespace of its document and the names from the
  // root down) and thread: lists over the same element, made again on each
  // update of the actions and menus over them, share it.
  struct TyShape {
    Ref<IyElement> ItemDeclaration;
    std::vector<Ref<IyElement>> Fields;
    bool AllSimple = true;
  };

  explicit CySettingsNodeList(const Ref<IXMLDOMNode>& XMLDOMNode);
  // A list of that shape (a copy that lives outside its document).
  CySettingsNodeList(const Ref<IXMLDOMNode>& XMLDOMNode, TyShape Shape);

  Ref<IyStringList> Clone() override;
  // Raises QuillException when the list has no row declaration or Value
  // holds fewer strings than a row has fields; nothing is inserted then.
  Integer InsertBefore(Integer Index, TyOpenArray<String> Value) override;
  void Remove(Integer Index) override;
  void Clear(Integer Count) override;
  // Not supported: a call ends the process (CyShouldNeverHappenException).
  void Resize(Integer Count, TyOpenArray<String> Value) override;
  using CyCustomStringList::Find;
  bool Find(StringView Value, Integer& Where, Integer ID) override;
  Integer getCount0() override;
  Integer getCount1() override;
  String getValueByIndex(Integer Index0, Integer Index1) override;
  void setValueByIndex(Integer Index0, Integer Index1, StringView Value) override;
  // A field element that an old row lacks is made (empty) first.
  String getValueByName(Integer Index0, StringView Name1) override;
  void setValueByName(Integer Index0, StringView Name1, StringView Value) override;

  // The row's declaration, nil without one.
  Ref<IyElement> getItemDeclaration() const { return _ItemDeclaration; }

 private:
  Ref<IXMLDOMNode> Item(Integer Index0);
  Ref<IXMLDOMNode> Field(Integer Index0, Integer Index1);
  Ref<IXMLDOMNode> FieldByName(Integer Index0, StringView Name1);
  bool IsComplexField(const Ref<IXMLDOMNode>& Field);
  String ReadField(const Ref<IXMLDOMNode>& Field, bool UseAllSimple);
  void WriteField(const Ref<IXMLDOMNode>& Field, StringView Value, bool UseAllSimple);
  Ref<IXMLDOMNode> NewElement(StringView Name);

  Ref<IXMLDOMNode> _XMLDOMNode;
  Ref<IyElement> _ItemDeclaration;
  std::vector<Ref<IyElement>> _Fields;
  bool _AllSimple = true;
  Integer _Count1 = -1;
};
