// Grammar converter tests: a temporary folder of grammar files addressed
// by file URLs, and the syntax a converter wrote, loaded as the editor
// loads it, with its parts as compact XML.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "XMLSyntax/XMLSyntax_xT.h"

class GrammarTest : public ::testing::Test {
 protected:
  String Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return URL(Name);
  }
  String URL(const std::string& Name) { return UTF8ToCharStrict("file://" + (Dir / Name).string()); }
  TyTempFolder Dir;
};

// A syntax document as the converter stored it in a blob.
class TySyntaxResult {
 public:
  explicit TySyntaxResult(const Ref<CyBlobByMemory>& Blob) : _Blob(Blob) {}
  const std::string& Bytes() const { return _Blob->Data(); }
  // Loads the bytes as the syntax manager does; nil when not valid.
  Ref<TxXMLSyntax> Syntax() const {
    const Ref<TxXMLSyntax> S = New<TxXMLSyntax>(Ref<IyBlob>(_Blob));
    return S->getIsValid() ? S : nullptr;
  }
  // The XML of the first node the XPath selects below /syntax, or
  // "(none)".
  std::string Xml(StringView XPath) const {
    const Ref<TxXMLSyntax> S = Syntax();
    if (!S) return "(invalid syntax)";
    const Ref<IXMLDOMNode> Node = S->getGlobalElements()->Get_parentNode()->selectSingleNode(XPath);
    return Node ? CharToUTF8Lenient(Node->Get_xml()) : "(none)";
  }
  // The content of the element declaration's complex model.
  std::string Complex(const std::string& Element) const {
    return Xml(UTF8ToCharStrict("elements/element[@name='" + Element + "']/complexType/model/complex"));
  }
  std::string Attributes(const std::string& Element) const {
    return Xml(UTF8ToCharStrict("elements/element[@name='" + Element + "']/complexType/attributes"));
  }

 private:
  Ref<CyBlobByMemory> _Blob;
};
