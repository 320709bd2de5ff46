// CyXMLFile2Syntax builds a syntax for a document that names no grammar:
// it infers a Relax NG schema from the document (XML2RelaxNG_y), keeps it
// in memory and converts it (RelaxNG2Syntax_y) with the document's URL as
// the schema's URL. The document is read through OpenGrammarSource, so an
// open editor's unsaved text is what counts. Every failure, a document
// that cannot be opened included, returns false with an error located at
// the document's URL.
#pragma once

#include <functional>

#include "IO/Path_y.h"
#include "Text/Blob_y.h"
#include "XML/XMLErr_y.h"

using TyXMLDocumentEvent = std::function<void(IyObject* Sender, StringView URL)>;

struct IyXMLFile2Syntax : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B3D05E82-6F1A-4C97-8E24-1A7C9F3E60D5}");
  // Version is not used: syntax files of this build carry
  // CurrentSyntaxVersion.
  virtual bool TranslateURL(StringView Version, StringView SchemaURL, StringView NamespaceURI,
                            const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                            Ref<IyXMLErr>& XMLErr) = 0;
  virtual void DoOpen(IyObject* Sender, StringView NamespaceURI, StringView URL) = 0;
  virtual void DoClose(IyObject* Sender, StringView NamespaceURI, StringView URL) = 0;
  virtual void DoProcess(IyObject* Sender, StringView NamespaceURI, StringView URL, StringView Name) = 0;
  virtual TyXMLDocumentEvent getOnOpen() = 0;
  virtual void setOnOpen(const TyXMLDocumentEvent& Event) = 0;
  virtual TyXMLDocumentEvent getOnClose() = 0;
  virtual void setOnClose(const TyXMLDocumentEvent& Event) = 0;
  virtual TyXMLDocumentEvent getOnProcess() = 0;
  virtual void setOnProcess(const TyXMLDocumentEvent& Event) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFile2Syntax);

class CyXMLFile2Syntax final : public CyObject, public virtual IyXMLFile2Syntax {
 public:
  bool TranslateURL(StringView Version, StringView SchemaURL, StringView NamespaceURI, const Ref<IyBlob>& XMLSyntaxBlob,
                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) override;
  void DoOpen(IyObject* Sender, StringView NamespaceURI, StringView URL) override;
  void DoClose(IyObject* Sender, StringView NamespaceURI, StringView URL) override;
  void DoProcess(IyObject* Sender, StringView NamespaceURI, StringView URL, StringView Name) override;
  TyXMLDocumentEvent getOnOpen() override { return _OnOpen; }
  void setOnOpen(const TyXMLDocumentEvent& Event) override { _OnOpen = Event; }
  TyXMLDocumentEvent getOnClose() override { return _OnClose; }
  void setOnClose(const TyXMLDocumentEvent& Event) override { _OnClose = Event; }
  TyXMLDocumentEvent getOnProcess() override { return _OnProcess; }
  void setOnProcess(const TyXMLDocumentEvent& Event) override { _OnProcess = Event; }

 private:
  TyXMLDocumentEvent _OnOpen, _OnClose, _OnProcess;
};
