// TxXSD2Syntax turns an XML Schema into a syntax document for the syntax
// manager. It reads the main schema document through OpenGrammarSource
// (the redirector: open editors, archives, servers) into an engine DOM,
// repairs the constructs the reader does not know (XML Schema 1.1 elements
// and attributes, whiteSpace facets, empty choices, an instance-namespace
// or empty target namespace, imports without location), and writes the
// syntax through the syntax writer, listing the schema document it read,
// so the syntax goes stale when that document changes.
//
// The schema is read by the subset reader (XMLSyntax/XMLSchemaSubset_y):
// one document, its global elements, named types, sequences and choices
// with occurrences, attributes, enumerations and facets. A schema outside
// that subset fails the conversion with "Unspecified XSD2Syntax error."
// and the reader's reason, never half written: the writer stores nothing
// unless the whole schema was read.
#pragma once

#include <functional>

#include "IO/Path_y.h"
#include "Text/Blob_y.h"
#include "XML/MSXMLErrors_y.h"
#include "XML/XMLDOM_y.h"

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
  // the repair removes the target namespace.
  static void RepairSchemaDocument(const Ref<IXMLDOMDocument2>& Document, String& TargetNamespace);

 private:
  TxXSD2SyntaxOpen _OnOpen;
  TxXSD2SyntaxProcess _OnProcess;
  TxXSD2SyntaxClose _OnClose;
};
