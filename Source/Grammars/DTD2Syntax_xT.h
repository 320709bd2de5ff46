// TxDTD2Syntax turns a DTD into a syntax document. The engine's SAX reader
// reads the DTD (an external DTD file, or the document type declaration of
// a document: its internal subset and the external subset it names) and
// reports the declarations; the converter reads it once through one syntax
// writer, in two steps:
//   1: element declarations with their content models, internal general
//      entities, documentation comments ("doc:" + text documents the next
//      element declaration), as the reader reports them; attribute-list
//      declarations are kept;
//   2: the kept attribute-list declarations, in their order, added to the
//      elements of step 1, so an attribute list may stand before its
//      element declaration. Every external entity of step 1 is reported
//      open (OnOpen) once more before them, as a second reading would.
// The reading stops at the end of the document type declaration; one that
// does not get there fails. External entities (the external subset,
// external parameter entities) are resolved through the XML catalogs and
// read through OpenGrammarSource, and each one gets a schema item.
// Names stay as the DTD writes them (a prefix is part of the name). The
// syntax is stored only by the writer's final Flush: a failed conversion
// writes nothing.
//
// A reading that does not stop at the end of the document type declaration
// fails with the reader's position.
#pragma once

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "XML/MSXMLErrors_y.h"
#include "XML/XMLErr_y.h"
#include "XMLProcessor/MSSAX_xI.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

struct IxDTD2Syntax;
using TxDTD2SyntaxOpen = std::function<void(IxDTD2Syntax* Sender, StringView SystemID)>;
using TxDTD2SyntaxProcess = std::function<void(IxDTD2Syntax* Sender, StringView SystemID, StringView Name)>;
using TxDTD2SyntaxClose = std::function<void(IxDTD2Syntax* Sender, StringView SystemID)>;

struct IxDTD2Syntax : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{5A0C3E71-2B9D-4F86-A1E4-93D7C6B2F015}");
  // SystemID is the DTD's URL when IsExternal is true, else the URL of a
  // document whose document type declaration is read. True with XMLError
  // nil on success; false with XMLError (located at SystemID) otherwise.
  virtual bool TranslateURL(StringView Version, StringView SystemID, bool IsExternal, const Ref<IyBlob>& XMLSyntaxBlob,
                            const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) = 0;
  // The same with the error as a processor message.
  virtual bool TranslateURL(StringView Version, StringView SystemID, bool IsExternal, const Ref<IyBlob>& XMLSyntaxBlob,
                            const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) = 0;
  virtual void DoOpen(StringView SystemID) = 0;
  virtual void DoProcess(StringView SystemID, StringView Name) = 0;
  virtual void DoClose(StringView SystemID) = 0;
  virtual TxDTD2SyntaxOpen getOnOpen() = 0;
  virtual void setOnOpen(const TxDTD2SyntaxOpen& Event) = 0;
  virtual TxDTD2SyntaxProcess getOnProcess() = 0;
  virtual void setOnProcess(const TxDTD2SyntaxProcess& Event) = 0;
  virtual TxDTD2SyntaxClose getOnClose() = 0;
  virtual void setOnClose(const TxDTD2SyntaxClose& Event) = 0;
};
Y_REGISTER_INTERFACE(IxDTD2Syntax);

class TxDTD2Syntax final : public TxObject, public virtual IxDTD2Syntax {
 public:
  bool TranslateURL(StringView Version, StringView SystemID, bool IsExternal, const Ref<IyBlob>& XMLSyntaxBlob,
                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) override;
  bool TranslateURL(StringView Version, StringView SystemID, bool IsExternal, const Ref<IyBlob>& XMLSyntaxBlob,
                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) override;
  // A schema item for the URL (once per URL), then OnOpen.
  void DoOpen(StringView SystemID) override;
  // Nothing: declarations are not reported one by one.
  void DoProcess(StringView SystemID, StringView Name) override;
  void DoClose(StringView SystemID) override;
  TxDTD2SyntaxOpen getOnOpen() override { return _OnOpen; }
  void setOnOpen(const TxDTD2SyntaxOpen& Event) override { _OnOpen = Event; }
  TxDTD2SyntaxProcess getOnProcess() override { return _OnProcess; }
  void setOnProcess(const TxDTD2SyntaxProcess& Event) override { _OnProcess = Event; }
  TxDTD2SyntaxClose getOnClose() override { return _OnClose; }
  void setOnClose(const TxDTD2SyntaxClose& Event) override { _OnClose = Event; }

  // The item of a content model as the SAX reader writes it (no blanks):
  // nil for none; TextAllowed is set when the model names #PCDATA. A
  // level with one particle gives that particle; the first separator of a
  // level fixes its group ("sequence" or "choice"); "?" gives an
  // "optional" group, "*" and "+" repetitions.
  static IxXMLSyntaxWriter::TyNode ParseContentModel(IxXMLSyntaxWriter& Writer, StringView Model, bool& TextAllowed);

 private:
  // Reads the DTD: element and entity declarations and comments made at
  // once, attribute lists and opened entities recorded.
  bool Parse(StringView SystemID, bool IsExternal);
  void Forget() noexcept;
  void ElementDeclEvent(IxMSSAX* MSSAX, StringView Name, StringView Model);
  void AttributeDeclEvent(StringView ElementName, StringView AttributeName, StringView Type_, StringView ValueDefault,
                          StringView Value);
  void InternalEntityDeclEvent(StringView Name, StringView Value);
  void ResolveEntityEvent(StringView PublicID, StringView SystemID, TyDOMVariant& Input);
  void CommentEvent(StringView Chars);

  Ref<IxMSSAX> _MSSAX;
  Ref<IxXMLSyntaxWriter> _XMLSyntaxWriter;
  // The attribute list of each element declaration by the element's name
  // (the first of a name, as the syntax's own lookup finds it), for the
  // attribute-list declarations; looked up by view.
  struct TyNameHash {
    using is_transparent = void;
    size_t operator()(StringView Name) const noexcept { return std::hash<StringView>()(Name); }
  };
  std::unordered_map<String, IxXMLSyntaxWriter::TyNode, TyNameHash, std::equal_to<>> _AttributeListsByName;
  // The kept attribute-list declarations: their five texts (element name,
  // attribute name, type, default kind, value) one after another in one
  // string, rather than five strings each.
  struct TyAttributeDecl {
    size_t Start;
    std::array<size_t, 5> Sizes;
  };
  std::vector<TyAttributeDecl> _AttributeDecls;
  String _AttributeTexts;
  // The external entities in the order they were opened.
  std::vector<String> _Opened;
  TxDTD2SyntaxOpen _OnOpen;
  TxDTD2SyntaxProcess _OnProcess;
  TxDTD2SyntaxClose _OnClose;
};
