// CyRelaxNG2Syntax converts a Relax NG schema (XML syntax) into a syntax
// document: it loads and simplifies the schema (RelaxNGLoader_y), checks
// that it is a grammar, declares the elements its start reaches as global
// elements, builds one complex type per element pattern
// (RelaxNG2SyntaxVisitor_y), writes the namespaces, their prefixes and the
// URLs of every schema read, and flushes the writer. Any failure ends the
// conversion with false and one error located at the schema's URL; the
// writer is not flushed then, so nothing is stored, and OnClose is not
// raised although OnOpen was.
#pragma once

#include <functional>

#include "IO/Path_y.h"
#include "Text/Blob_y.h"
#include "XML/XMLErr_y.h"

struct IyRelaxNG2Syntax;
using TyOpenRelaxNG = std::function<void(IyRelaxNG2Syntax* Sender, StringView NamespaceURI, StringView URL)>;
using TyCloseRelaxNG = TyOpenRelaxNG;
using TyProcessRelaxNG =
    std::function<void(IyRelaxNG2Syntax* Sender, StringView NamespaceURI, StringView URL, StringView Name)>;

struct IyRelaxNG2Syntax : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2E9A6C15-7B30-4D8F-A4C2-5F1E0B93D768}");
  // Reads the schema at SchemaURL through OpenGrammarSource.
  virtual bool TranslateURL(StringView Version, StringView NamespaceURI, StringView SchemaURL,
                            const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                            Ref<IyXMLErr>& XMLErr) = 0;
  // Reads the schema from InputStream; BaseSchemaURL is its URL, against
  // which its references resolve.
  virtual bool TranslateURL(StringView Version, StringView NamespaceURI, StringView BaseSchemaURL,
                            const Ref<IyInputStream>& InputStream, const Ref<IyBlob>& XMLSyntaxBlob,
                            const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) = 0;
  virtual void DoOpen(StringView NamespaceURI, StringView URL) = 0;
  virtual void DoClose(StringView NamespaceURI, StringView URL) = 0;
  virtual void DoProcess(StringView NamespaceURI, StringView URL, StringView Name) = 0;
  virtual TyOpenRelaxNG getOnOpen() = 0;
  virtual void setOnOpen(const TyOpenRelaxNG& Event) = 0;
  virtual TyCloseRelaxNG getOnClose() = 0;
  virtual void setOnClose(const TyCloseRelaxNG& Event) = 0;
  virtual TyProcessRelaxNG getOnProcess() = 0;
  virtual void setOnProcess(const TyProcessRelaxNG& Event) = 0;
};
Y_REGISTER_INTERFACE(IyRelaxNG2Syntax);

class CyRelaxNG2Syntax final : public CyObject, public virtual IyRelaxNG2Syntax {
 public:
  bool TranslateURL(StringView Version, StringView NamespaceURI, StringView SchemaURL, const Ref<IyBlob>& XMLSyntaxBlob,
                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) override;
  bool TranslateURL(StringView Version, StringView NamespaceURI, StringView BaseSchemaURL,
                    const Ref<IyInputStream>& InputStream, const Ref<IyBlob>& XMLSyntaxBlob,
                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) override;
  void DoOpen(StringView NamespaceURI, StringView URL) override;
  void DoClose(StringView NamespaceURI, StringView URL) override;
  void DoProcess(StringView NamespaceURI, StringView URL, StringView Name) override;
  TyOpenRelaxNG getOnOpen() override { return _OnOpen; }
  void setOnOpen(const TyOpenRelaxNG& Event) override { _OnOpen = Event; }
  TyCloseRelaxNG getOnClose() override { return _OnClose; }
  void setOnClose(const TyCloseRelaxNG& Event) override { _OnClose = Event; }
  TyProcessRelaxNG getOnProcess() override { return _OnProcess; }
  void setOnProcess(const TyProcessRelaxNG& Event) override { _OnProcess = Event; }

 private:
  TyOpenRelaxNG _OnOpen;
  TyCloseRelaxNG _OnClose;
  TyProcessRelaxNG _OnProcess;
};
