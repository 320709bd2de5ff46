#include "Grammars/XSD2Syntax_xT.h"

#include "Grammars/GrammarSources_y.h"
#include "Grammars/XSD2SyntaxPrefixCollector_y.h"
#include "IO/URLGUI_y.h"
#include "System/Utf_y.h"
#include "XMLSyntax/XMLSchemaSubset_y.h"

namespace {

String MessageOf(const std::exception& E) {
  if (const auto* X = dynamic_cast<const Exception*>(&E)) return X->Message();
  return UTF8ToCharLenient(E.what());
}

}  // namespace

bool TxXSD2Syntax::TranslateURL(StringView Version, StringView URL, const Ref<IyBlob>& XMLSyntaxBlob,
                                const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL, Ref<IyXMLError>& XMLError) {
  XMLError = nullptr;
  const String Display = CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL);
  Ref<IyRewindableInputStream> In;
  try {
    In = OpenGrammarSource(New<CyURL>(URL));
  } catch (const QuillFileNotFoundException&) {
    XMLError = CyXMLError::Create_DDD(URL, u"Cannot find XML Schema \"%s\".\r\nPlease make sure the URL is correct.",
                                      {Display});
    return false;
  } catch (const std::exception&) {
    XMLError = CyXMLError::Create_DDD(
        URL, u"Cannot load XML Schema \"%s\".\r\nPlease make sure the computer is connected to the Internet.",
        {Display});
    return false;
  }
  try {
    bool Opened = false;
    WriteXMLSchemaSubset(
        URL, Version, XMLSyntaxBlob, XMLSyntaxSynFileLocalURL,
        [&](const Ref<IyURL>&) -> Ref<IyInputStream> {
          DoOpen(u"", URL);
          Opened = true;
          return In;
        },
        [&](IxXMLSyntaxWriter& Writer) {
          // The prefixes the schema's author declared, for completion.
          const Ref<CyXSD2SyntaxPrefixCollector> Prefixes = New<CyXSD2SyntaxPrefixCollector>(URL);
          for (Integer I = 0; I < Prefixes->getCount(); ++I)
            Writer.CreateNamespacePrefix(Prefixes->getNamespaceURIs(I), Prefixes->getPrefixes(I));
        });
    if (Opened) DoClose(u"", URL);
    return true;
  } catch (const std::exception& E) {
    XMLError = CyXMLError::Create_DDD(URL, u"Unspecified XSD2Syntax error.\r\n%s", {MessageOf(E)});
    return false;
  }
}

void TxXSD2Syntax::DoOpen(StringView NamespaceURI, StringView URL) {
  if (_OnOpen) _OnOpen(this, NamespaceURI, URL);
}

void TxXSD2Syntax::DoClose(StringView NamespaceURI, StringView URL) {
  if (_OnClose) _OnClose(this, NamespaceURI, URL);
}
