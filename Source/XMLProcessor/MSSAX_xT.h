// TxMSSAX: the one place that drives the engine's SAX reader. It installs
// its own handler objects in the reader, turns every callback into one of
// its events, records the first fatal error with its code and message and
// answers whether a parse succeeded.
//
// Ownership: the wrapper holds the reader and the declaration and lexical
// handlers; the reader holds the handlers. Each handler reaches the wrapper
// through a plain back pointer, so the wrapper and its handlers never keep
// each other alive; the handlers live no longer than the reader, which
// lives no longer than the wrapper.
//
// A parse stops at the first error, warning or fatal error; a Quit in an
// event stops it with E_ABORT (not reported through OnFatalError); an
// exception in an event stops it with E_FAIL. Nothing unwinds through the
// reader.
//
// The reader reports 27 events, texts as pointer and count. A failure the
// reader raises without reporting is recorded too, so it never reads as
// success.
#pragma once

#include "XMLProcessor/MSSAX_xI.h"

// The base of the handler objects: a counted object made directly.
class TyComObject : public CyObject {};

class TxMSSAXAttributes final : public TxObject, public virtual IxMSSAXAttributes {
 public:
  Ref<ISAXAttributes> getSAXAttributes() override { return Ref<ISAXAttributes>(_SAXAttributesPtr); }
  void setSAXAttributes(ISAXAttributes* SAXAttributes) override { _SAXAttributesPtr = SAXAttributes; }
  Integer getCount() override;
  String getLocalName(Integer Index) override;
  String getQName(Integer Index) override;
  String getURI(Integer Index) override;
  String getValueByIndex(Integer Index) override;
  String getValueByName(StringView URI, StringView LocalName) override;
  String getValueByQName(StringView QName) override;
  String getXML() override;
  // The reader's list while an element's event runs, without a reference
  // taken for it (nil outside the event).
  ISAXAttributes* SAXAttributes() const { return _SAXAttributesPtr; }

 private:
  ISAXAttributes* _SAXAttributesPtr = nullptr;
};

class TxMSSAX final : public TxObject, public virtual IxMSSAX {
 public:
  TxMSSAX(bool ExternalGeneralEntities, bool ExternalParameterEntities, bool ParameterEntities,
          TxDeclarationHandlerOptions DeclarationHandlerOptions, TxLexicalHandlerOptions LexicalHandlerOptions);

  bool ParseInputStream(StringView URL, const Ref<IyInputStream>& InputStream) override;
  bool ParseURL(StringView URL, TxMSSAXDocType DocType) override;
  bool ParseXML(StringView URL, StringView XML) override;

  void DoPutDocumentLocator(const Ref<ISAXLocator>& Locator, bool& Quit) override;
  void DoStartDocument(PChar Version, Integer VersionCount, PChar Encoding, Integer EncodingCount, PChar Standalone,
                       Integer StandaloneCount, bool& Quit) override;
  void DoEndDocument(bool& Quit) override;
  void DoStartPrefixMapping(PChar Prefix, Integer PrefixCount, PChar URI, Integer URICount, bool& Quit) override;
  void DoEndPrefixMapping(PChar Prefix, Integer PrefixCount, bool& Quit) override;
  void DoStartElement(PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName, Integer LocalNameCount,
                      PChar QName, Integer QNameCount, IxMSSAXAttributes* MSSAXAttributes, bool& Quit) override;
  void DoEndElement(PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName, Integer LocalNameCount, PChar QName,
                    Integer QNameCount, bool& Quit) override;
  void DoCharacters(PChar Chars, Integer CharsCount, bool& Quit) override;
  void DoIgnorableWhitespace(PChar Chars, Integer CharsCount, bool& Quit) override;
  void DoProcessingInstruction(PChar Target, Integer TargetCount, PChar Data, Integer DataCount, bool& Quit) override;
  void DoSkippedEntity(PChar Name, Integer NameCount, bool& Quit) override;
  void DoElementDecl(PChar Name, Integer NameCount, PChar Model, Integer ModelCount, bool& Quit) override;
  void DoAttributeDecl(PChar ElementName, Integer ElementNameCount, PChar AttributeName, Integer AttributeNameCount,
                       PChar Type_, Integer TypeCount, PChar ValueDefault, Integer ValueDefaultCount, PChar Value,
                       Integer ValueCount, bool& Quit) override;
  void DoInternalEntityDecl(PChar Name, Integer NameCount, PChar Value, Integer ValueCount, bool& Quit) override;
  void DoExternalEntityDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                            Integer SystemIDCount, bool& Quit) override;
  void DoNotationDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                      Integer SystemIDCount, bool& Quit) override;
  void DoUnparsedEntityDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                            Integer SystemIDCount, PChar NotationName, Integer NotationNameCount, bool& Quit) override;
  // Records the system identifier in its file form as the error entity; a
  // text that is no URL records INET_E_INVALID_URL and raises.
  void DoResolveEntity(PChar PublicID, Integer PublicIDCount, PChar SystemID, Integer SystemIDCount,
                       TyDOMVariant& Input, bool& Quit) override;
  void DoError(const Ref<ISAXLocator>& Locator, Integer ErrorCode, const String& ErrorMessage) override;
  void DoFatalError(const Ref<ISAXLocator>& Locator, Integer ErrorCode, const String& ErrorMessage) override;
  void DoIgnorableWarning(const Ref<ISAXLocator>& Locator, Integer ErrorCode, const String& ErrorMessage) override;
  void DoStartDTD(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                  Integer SystemIDCount, bool& Quit) override;
  void DoEndDTD(bool& Quit) override;
  void DoStartEntity(PChar Name, Integer NameCount, bool& Quit) override;
  void DoEndEntity(PChar Name, Integer NameCount, bool& Quit) override;
  void DoStartCDATA(bool& Quit) override;
  void DoEndCDATA(bool& Quit) override;
  void DoComment(PChar Chars, Integer CharsCount, bool& Quit) override;

  String getAttribute(StringView Name) override;
  void setAttribute(StringView Name, StringView Value) override;
  String getBaseURL() override { return _SAXXMLReader->getBaseURL(); }
  String getPublicID() override;
  String getSystemID() override;
  Integer getChar() override;
  Integer getLine() override;
  Integer getLinepos() override { return getChar(); }
  Integer getErrorCode() override { return _ErrorCode; }
  void setErrorCode(Integer ErrorCode) override { _ErrorCode = ErrorCode; }
  String getErrorEntity() override { return _ErrorEntity; }
  void setErrorEntity(StringView ErrorEntity) override { _ErrorEntity = ErrorEntity; }
  String getErrorMessage() override { return _ErrorMessage; }
  void setErrorMessage(StringView ErrorMessage) override { _ErrorMessage = ErrorMessage; }

#define TX_MSSAX_EVENT_IMPL(Name)                              \
  Tx##Name##Event getOn##Name() override { return _On##Name; } \
  void setOn##Name(const Tx##Name##Event& Event) override { _On##Name = Event; }
  TX_MSSAX_EVENTS(TX_MSSAX_EVENT_IMPL)
#undef TX_MSSAX_EVENT_IMPL

 private:
  // Runs one parse: clears the error, suppresses message peeking, calls
  // the reader and answers whether the recorded code is SuccessCode.
  bool Run(const std::function<void()>& Parse, HRESULT SuccessCode);

  Integer _ErrorCode = 0;
  String _ErrorEntity;
  String _ErrorMessage;
  Ref<ISAXLocator> _Locator;
  Ref<ISAXDeclHandler> _SAXDeclHandler;
  Ref<ISAXLexicalHandler> _SAXLexicalHandler;
  Ref<ISAXXMLReader> _SAXXMLReader;
#define TX_MSSAX_EVENT_FIELD(Name) Tx##Name##Event _On##Name;
  TX_MSSAX_EVENTS(TX_MSSAX_EVENT_FIELD)
#undef TX_MSSAX_EVENT_FIELD
};

// Creates a wrapper (options as TxMSSAX's constructor takes them).
Ref<IxMSSAX> CreateMSSAX(bool ExternalGeneralEntities, bool ExternalParameterEntities, bool ParameterEntities,
                         TxDeclarationHandlerOptions DeclarationHandlerOptions,
                         TxLexicalHandlerOptions LexicalHandlerOptions);
