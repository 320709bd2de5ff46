/*
 * Builds a syntax from a sample XML document: a Relax NG schema is inferred from it, kept in
 * memory, and handed to the Relax NG converter. SchemaURL names the sample itself, not a schema.
 * The converter's open, close and process events are passed on with this object as the sender.
 */
#include "Grammars/XMLFile2Syntax_y.h"

#include "Grammars/GrammarSources_y.h"
#include "Grammars/RelaxNG2Syntax_y.h"
#include "Grammars/XML2RelaxNG_y.h"
#include "IO/URL_y.h"
#include "IO/URLGUI_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"

bool CyXMLFile2Syntax::TranslateURL(StringView, StringView SchemaURL, StringView NamespaceURI,
                                    const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                                    Ref<IyXMLErr>& XMLErr) {
  const Ref<CyBlobByMemory> Schema = New<CyBlobByMemory>();
  Ref<IyURL> URL;
  Ref<IyInputStream> Document;
  try {
    URL = New<CyURL>(SchemaURL);
    // Only making the URL and opening the source are guarded here; a document that opens but does
    // not parse is reported by Parse through XMLErr.
    Document = OpenGrammarSource(URL);
  } catch (const std::exception& E) {
    // The syntax manager reports a failed build at the error's location.
    XMLErr = New<CyXMLErr>(
        Ref<IyXMLLocation>(New<CyXMLLocation>(SchemaURL)),
        StringView(FormatText(u"Cannot open \"%s\".\r\n%s",
                              {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(SchemaURL), ExceptionMessageW(E)})),
        errError);
    return false;
  }
  const Ref<CyXML2RelaxNG> Inference = New<CyXML2RelaxNG>();
  if (!Inference->Parse(URL, Document, XMLErr)) return false;
  // The schema must be written before CreateInputStream below reads the same blob.
  Inference->Write(Schema->CreateOutputStream());
  const Ref<CyRelaxNG2Syntax> Converter = New<CyRelaxNG2Syntax>();
  // The handlers capture this, which must stay alive until the translation returns.
  Converter->setOnOpen([this](IyRelaxNG2Syntax* Sender, StringView NS, StringView U) { DoOpen(Sender, NS, U); });
  Converter->setOnClose([this](IyRelaxNG2Syntax* Sender, StringView NS, StringView U) { DoClose(Sender, NS, U); });
  Converter->setOnProcess([this](IyRelaxNG2Syntax* Sender, StringView NS, StringView U, StringView Name) {
    DoProcess(Sender, NS, U, Name);
  });
  // SchemaURL goes along as the schema's address, although the text comes from memory.
  return Converter->TranslateURL(CurrentSyntaxVersion(), NamespaceURI, SchemaURL, Schema->CreateInputStream(),
                                 XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, XMLErr);
}

void CyXMLFile2Syntax::DoOpen(IyObject*, StringView, StringView URL) {
  // A handler is optional; without one the event is dropped.
  if (_OnOpen) _OnOpen(this, URL);
}
void CyXMLFile2Syntax::DoClose(IyObject*, StringView, StringView URL) {
  if (_OnClose) _OnClose(this, URL);
}
void CyXMLFile2Syntax::DoProcess(IyObject*, StringView, StringView URL, StringView) {
  if (_OnProcess) _OnProcess(this, URL);
}
