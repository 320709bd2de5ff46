#include "Settings/SettingsLoader_y.h"

#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/Folders_y.h"
#include "Settings/SettingsMerger_y.h"
#include "System/Format_y.h"
#include "System/NoPeekMessageW_y.h"
#include "Text/Blob_y.h"
#include "Text/Codecs_y.h"
#include "XML/MSXMLCreator_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XMLSyntax/XMLEscaper_y.h"

namespace {

std::mutex DefaultsMutex;
String DefaultsOverride;

[[noreturn]] void RaiseParseError(const Ref<IXMLDOMParseError>& Error) {
  String Reason = Error->Get_reason();
  for (size_t P; (P = Reason.find(u"\r\n")) != String::npos;) Reason.erase(P, 2);
  throw QuillException(u"Line: %d\r\nLinepos: %d\r\nReason: %s", {Error->Get_line(), Error->Get_linepos(), Reason});
}

Ref<IyInputStream> OpenURL(StringView URL) { return FileSystems()->OpenInputStream(New<CyURL>(URL)); }

}  // namespace

String SettingsDefaultsURL() {
  {
    std::lock_guard Lock(DefaultsMutex);
    if (!DefaultsOverride.empty()) return DefaultsOverride;
  }
  return AppSettingsURL(false);
}

void SetSettingsDefaultsURL(StringView FolderURL) {
  std::lock_guard Lock(DefaultsMutex);
  DefaultsOverride = FolderURL.empty() ? String() : IncludeURLDelimiter(FolderURL, false);
}

Ref<IXMLDOMDocument2> CySettingsLoader::LoadSettings(StringView FolderURL, StringView RelativeURL) {
  const String SettingURL = String(FolderURL) + String(RelativeURL);
  Ref<IyInputStream> In;
  try {
    In = OpenURL(SettingURL);
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot open settings \"%s\".", {SettingURL}, E);
  }
  return LoadSettings(FolderURL, RelativeURL, In);
}

Ref<IXMLDOMDocument2> CySettingsLoader::LoadSettings(StringView FolderURL, StringView RelativeURL,
                                                     const Ref<IyInputStream>& InputStream) {
  const String SettingURL = String(FolderURL) + String(RelativeURL);
  try {
    const Ref<IXMLDOMDocument2> Document = LoadXMLDOMDocument(SettingURL, InputStream);
    Document->_Set_schemas(TyDOMVariant(
        Ref<IyObject>(LoadXMLDOMSchemaCache(GetXMLSchemaURL(RelativeURL, Document), DocumentNamespace(Document)))));
    const Ref<IXMLDOMParseError> Error = Document->validate();
    if (Error->Get_errorCode() != 0) RaiseParseError(Error);
    return Document;
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot open settings \"%s\".", {SettingURL}, E);
  }
}

Ref<IXMLDOMDocument2> CySettingsLoader::LoadXMLDOMDocument(StringView SettingURL) {
  return LoadXMLDOMDocument(SettingURL, OpenURL(SettingURL));
}

Ref<IXMLDOMDocument2> CySettingsLoader::LoadXMLDOMDocument(StringView SettingURL,
                                                           const Ref<IyInputStream>& InputStream) {
  const Ref<IXMLDOMDocument2> Document = GetMSXMLCreator()->CreateXMLDOMDocument(true, false, false, false, true);
  // The whole file is read first: the parse works on the bytes in memory.
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>(InputStream);
  if (!CyMSXMLDOMDocumentLoader::Load_SYNCHRONOUS_(Document, URLToPathOrURL(SettingURL), Blob->CreateInputStream()))
    RaiseParseError(Document->Get_parseError());
  Document->setProperty(u"SelectionLanguage", TyDOMVariant(String(u"XPath")));
  Document->setProperty(u"SelectionNamespaces",
                        TyDOMVariant(FormatText(u"xmlns:VX=\"%s\"", {DocumentNamespace(Document)})));
  return Document;
}

Ref<IXMLDOMSchemaCollection2> CySettingsLoader::LoadXMLDOMSchemaCache(StringView XMLSchemaURL,
                                                                      StringView NamespaceURI) {
  const Ref<IXMLDOMSchemaCollection2> Cache = GetMSXMLCreator()->CreateXMLDOMSchemaCache();
  {
    // The schema is read and compiled synchronously: no input is dispatched
    // meanwhile, so nothing re-enters the settings in the middle of it.
    CyNoPeekMessageWGuard NoPeek;
    Cache->add(NamespaceURI, TyDOMVariant(String(XMLSchemaURL)));
  }
  return Cache;
}

Ref<IXMLDOMDocument2> CySettingsLoader::MergeSettings(StringView FolderURL, StringView RelativeURL) {
  const String SettingURL = String(FolderURL) + String(RelativeURL);
  try {
    const Ref<IXMLDOMDocument2> User = LoadXMLDOMDocument(SettingURL);
    const Ref<IXMLDOMDocument2> Factory = LoadXMLDOMDocument(SettingsDefaultsURL() + String(RelativeURL));
    const String Merged = MergeSettingsDocuments(User, Factory, GetXMLSchemaURL(RelativeURL, User));
    // The merged text declares UTF-16: its bytes are the code units in
    // little-endian order.
    const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
    for (Char C : Merged) {
      const char Bytes[2] = {static_cast<char>(C & 0xFF), static_cast<char>(C >> 8)};
      Blob->Append(Bytes, 2);
    }
    return LoadSettings(FolderURL, RelativeURL, Blob->CreateInputStream());
  } catch (const std::exception& E) {
    throw QuillException(u"Cannot open settings \"%s\".", {SettingURL}, E);
  }
}

String CySettingsLoader::DocumentNamespace(const Ref<IXMLDOMDocument2>& XMLDOMDocument) {
  const Ref<IXMLDOMElement> Root = XMLDOMDocument->Get_documentElement();
  return Root ? Root->Get_namespaceURI() : String();
}

String CySettingsLoader::GetXMLSchemaURL(StringView RelativeURL, const Ref<IXMLDOMDocument2>& XMLDOMDocument) {
  const String Namespace = DocumentNamespace(XMLDOMDocument);
  if (Namespace.size() <= SettingsNamespaceBase.size() || !Namespace.starts_with(SettingsNamespaceBase) ||
      Namespace.find(u'/', SettingsNamespaceBase.size()) != String::npos)
    throw QuillException(u"The namespace \"%s\" is not a settings namespace.", {Namespace});
  const size_t Slash = RelativeURL.find(u'/');
  const StringView Folder = Slash == StringView::npos ? StringView() : RelativeURL.substr(0, Slash + 1);
  return SettingsDefaultsURL() + String(Folder) + Namespace.substr(SettingsNamespaceBase.size()) + u".xsd";
}

// ---------------------------------------------------------------- writer

namespace {

void WriteNode(String& Out, const Ref<IXMLDOMNode>& Node, const String& Indent);

// True when an ancestor of Element declares the namespace declaration A
// already, with the same URI: elements made in the document's namespace
// carry such a repeat, which the file does not need.
bool RepeatsDeclaration(const Ref<IXMLDOMNode>& Element, const Ref<IXMLDOMNode>& A) {
  const String Name = A->Get_nodeName();
  if (Name != u"xmlns" && !Name.starts_with(u"xmlns:")) return false;
  for (Ref<IXMLDOMNode> P = Element->Get_parentNode(); P && P->Get_nodeType() == NODE_ELEMENT; P = P->Get_parentNode())
    if (const Ref<IXMLDOMNamedNodeMap> M = P->Get_attributes())
      if (const Ref<IXMLDOMNode> D = M->getNamedItem(Name))
        return DOMVariantToStr(D->Get_nodeValue()) == DOMVariantToStr(A->Get_nodeValue());
  return false;
}

void WriteAttributes(String& Out, const Ref<IXMLDOMNode>& Element) {
  const Ref<IXMLDOMNamedNodeMap> Attributes = Element->Get_attributes();
  if (!Attributes) return;
  for (Integer I = 0, N = Attributes->Get_length(); I < N; ++I) {
    const Ref<IXMLDOMNode> A = Attributes->Get_item(I);
    if (RepeatsDeclaration(Element, A)) continue;
    Out += FormatText(u" %s=\"%s\"",
                      {A->Get_nodeName(), CyXMLEscaper::EscapeAttributeValue(DOMVariantToStr(A->Get_nodeValue()))});
  }
}

[[noreturn]] void RaiseUnwritable(const Ref<IXMLDOMNode>& Node) {
  throw ESettingsUnwritable(FormatText(u"A settings file cannot hold the %s node here.", {Node->Get_nodeTypeString()}));
}

// Checks every node before anything is written, so a document the writer
// cannot write never produces a part of a file.
void CheckNode(const Ref<IXMLDOMNode>& Node) {
  switch (Node->Get_nodeType()) {
    case NODE_DOCUMENT:
    case NODE_PROCESSING_INSTRUCTION:
    case NODE_COMMENT:
      break;
    case NODE_ELEMENT: {
      const Ref<IXMLDOMNode> First = Node->Get_firstChild();
      if (First && First->Get_nodeType() == NODE_TEXT && !First->Get_nextSibling()) return;
      for (Ref<IXMLDOMNode> C = First; C; C = C->Get_nextSibling()) {
        const TyDOMNodeType T = C->Get_nodeType();
        if (T != NODE_ELEMENT && T != NODE_COMMENT && T != NODE_PROCESSING_INSTRUCTION) RaiseUnwritable(C);
        CheckNode(C);
      }
      return;
    }
    default:
      RaiseUnwritable(Node);
  }
  for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) CheckNode(C);
}

void WriteNode(String& Out, const Ref<IXMLDOMNode>& Node, const String& Indent) {
  switch (Node->Get_nodeType()) {
    case NODE_DOCUMENT:
      Out += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
      for (Ref<IXMLDOMNode> C = Node->Get_firstChild(); C; C = C->Get_nextSibling()) WriteNode(Out, C, u"");
      return;
    case NODE_PROCESSING_INSTRUCTION:
      Out += Indent + u"<?" + Node->Get_nodeName() + u" " + DOMVariantToStr(Node->Get_nodeValue()) + u"?>\r\n";
      return;
    case NODE_COMMENT:
      Out += Indent + u"<!--" + DOMVariantToStr(Node->Get_nodeValue()) + u"-->\r\n";
      return;
    case NODE_ELEMENT: {
      const String Name = Node->Get_nodeName();
      Out += Indent + FormatText(u"<%s", {Name});
      WriteAttributes(Out, Node);
      const Ref<IXMLDOMNode> First = Node->Get_firstChild();
      if (!First) {
        Out += u"/>\r\n";
      } else if (First->Get_nodeType() == NODE_TEXT && !First->Get_nextSibling()) {
        Out += u">" + CyXMLEscaper::EscapeText(DOMVariantToStr(First->Get_nodeValue())) + FormatText(u"</%s>", {Name}) +
               u"\r\n";
      } else {
        Out += u">\r\n";
        for (Ref<IXMLDOMNode> C = First; C; C = C->Get_nextSibling()) WriteNode(Out, C, Indent + u"\t");
        Out += Indent + FormatText(u"</%s>", {Name}) + u"\r\n";
      }
      return;
    }
    default:
      RaiseUnwritable(Node);
  }
}

}  // namespace

AnsiString CySettingsXMLWriter::SaveToBytes(const Ref<IXMLDOMDocument2>& XMLDOMDocument) {
  CheckNode(XMLDOMDocument);
  String Text;
  WriteNode(Text, XMLDOMDocument, u"");
  return CharToUTF8(Text);
}

void CySettingsXMLWriter::Save(const Ref<IXMLDOMDocument2>& XMLDOMDocument, const Ref<IyOutputStream>& OutputStream) {
  const AnsiString Bytes = SaveToBytes(XMLDOMDocument);
  OutputStream->Write(Bytes.data(), static_cast<Int64>(Bytes.size()));
}
