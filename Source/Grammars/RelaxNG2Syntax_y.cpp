/*
 * Runs one schema conversion from input stream to flushed syntax document and turns exceptions
 * into a single error object. The overload that takes only a URL opens the stream and hands over
 * to the other, which does the work inside one try block. There the loader yields a simplified
 * tree, a cache and a visitor over that tree feed the writer, and the namespaces and schema URLs
 * gathered while loading follow. XMLErr is assigned only on failure, so callers go by the returned
 * bool.
 */
#include "Grammars/RelaxNG2Syntax_y.h"

#include "Grammars/GrammarSources_y.h"
#include "Grammars/RelaxNG2SyntaxVisitor_y.h"
#include "Grammars/RelaxNGLoader_y.h"
#include "IO/URL_y.h"
#include "IO/URLGUI_y.h"
#include "XML/XMLAddress_y.h"
#include "XMLSyntax/XMLSyntaxWriter_xT.h"

namespace {
Ref<IyXMLErr> ErrorAt(StringView URL, StringView Reason) {
  return New<CyXMLErr>(Ref<IyXMLLocation>(New<CyXMLLocation>(URL)), Reason, errError);
}
}  // namespace

bool CyRelaxNG2Syntax::TranslateURL(StringView Version, StringView NamespaceURI, StringView SchemaURL,
                                    const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                                    Ref<IyXMLErr>& XMLErr) {
  Ref<IyInputStream> Stream;
  try {
    Stream = OpenGrammarSource(New<CyURL>(SchemaURL));
  } catch (const std::exception&) {
    // No stream: reported as a schema that cannot be loaded, below.
  }
  // The reason for a failed open is dropped in favour of this general message. OnOpen has not been
  // raised at this point.
  if (!Stream) {
    XMLErr = ErrorAt(SchemaURL, FormatText(u"Cannot load Relax NG Schema \"%s\".\r\nPlease make sure the computer is "
                                           u"connected to the Internet.",
                                           {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(SchemaURL)}));
    return false;
  }
  return TranslateURL(Version, NamespaceURI, SchemaURL, Stream, XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, XMLErr);
}

bool CyRelaxNG2Syntax::TranslateURL(StringView Version, StringView NamespaceURI, StringView BaseSchemaURL,
                                    const Ref<IyInputStream>& InputStream, const Ref<IyBlob>& XMLSyntaxBlob,
                                    const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLErr>& XMLErr) {
  try {
    // Inside the try, so an exception from an OnOpen handler also ends as XMLErr and false.
    DoOpen(NamespaceURI, BaseSchemaURL);
    // Both stay null until the loader has finished; it assigns them only on success.
    Ref<IyFastStringDictionary> LoadedURLs;
    Ref<IyFastStringAssoc> NamespacePrefixes;
    const Ref<IXMLDOMElement> Schema =
        LoadSimplifiedRelaxNGSchema(BaseSchemaURL, InputStream, LoadedURLs, NamespacePrefixes);
    const Ref<IxXMLSyntaxWriter> Writer = New<TxXMLSyntaxWriter>(
        XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, Version, NamespaceURI, BaseSchemaURL, StringView(), swRelaxNGSchema);
    // Loading accepts any root: a schema whose root is a lone element pattern gets this far and is
    // refused here.
    if (!IsRelaxNGElement(Schema, u"grammar"))
      throw QuillException(u"Cannot find grammar in Relax NG Schema \"%s\".",
                           {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(BaseSchemaURL)});
    const Ref<CyRef2DefineCache> Cache = New<CyRef2DefineCache>(Schema);
    const Ref<CyGrammarVisitor> Visitor = New<CyGrammarVisitor>(Cache, Writer);
    Visitor->CreateFakeComplexTypes();
    TyVisitedNodes Visited = 0;
    Visitor->VisitNode(nullptr, Cache->Root(), Bit(SearchAttributes) | Bit(SearchElements), 0, Visited);
    Visitor->ClearComplexTypes();
    Visitor->CreateRealComplexTypes();
    // IDs are URIs and values are prefixes, recorded only for qualified names: x:item with
    // xmlns:x="urn:a" gives ID urn:a, value x.
    for (Integer I = 0; I < NamespacePrefixes->getCount(); ++I) {
      const String URI = NamespacePrefixes->getIDs(I);
      Writer->CreateNamespacePrefix(URI, NamespacePrefixes->getValuesByIndex(I));
      Writer->CreateNamespace(URI);
    }
    // Every ns attribute of the schema in document order (noted by the walk
    // that made the patterns; the tree has not changed since).
    for (const String& URI : Cache->NamespaceAttributes()) Writer->CreateNamespace(URI);
    // Includes BaseSchemaURL itself, which the loader inserts before it simplifies.
    for (Integer I = 0; I < LoadedURLs->getCount(); ++I) Writer->CreateSchema(LoadedURLs->getValues(I));
    // Raised before the flush, so a handler that throws keeps the document from being flushed.
    DoClose(NamespaceURI, BaseSchemaURL);
    Writer->Flush();
    return true;
  } catch (const std::exception& E) {
    // A failure in an included schema is located at BaseSchemaURL too; only the message can name
    // the other one.
    XMLErr = ErrorAt(BaseSchemaURL, ExceptionMessageW(E));
    return false;
  }
}

void CyRelaxNG2Syntax::DoOpen(StringView NamespaceURI, StringView URL) {
  // Handlers are optional, and calling an empty std::function would throw.
  if (_OnOpen) _OnOpen(this, NamespaceURI, URL);
}
void CyRelaxNG2Syntax::DoClose(StringView NamespaceURI, StringView URL) {
  if (_OnClose) _OnClose(this, NamespaceURI, URL);
}
void CyRelaxNG2Syntax::DoProcess(StringView NamespaceURI, StringView URL, StringView Name) {
  if (_OnProcess) _OnProcess(this, NamespaceURI, URL, Name);
}
