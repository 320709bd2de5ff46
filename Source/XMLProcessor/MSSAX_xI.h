// The SAX reader wrapper's contract: what ParseURL reads, the declaration
// and lexical handler options, the 27 events and the wrapper's interface.
//
// Every event receives the wrapper first. Texts are a pointer into the
// reader's buffer and a count, not terminated and valid only while the
// event runs. Quit is false on entry; setting it stops the parse.
#pragma once

#include <functional>

#include "XML/MSXML6_y.h"

// The mode decides how ParseURL uses its URL and which final code counts as success. dtExternalDTD
// puts the URL into a generated DOCTYPE and dtInternalDTD reads the document at the URL; both
// expect SAX_E_ABORT at the end. dtXML reads the document to its end and expects 0.
enum TxMSSAXDocType : uint8_t { dtExternalDTD, dtInternalDTD, dtXML };

// The enumerators are bit positions, not masks, so they go through OptionBit before they are
// combined or tested. Reordering them changes the meaning of the option bytes that callers pass.
enum TxDeclarationHandlerOption : uint8_t { AttributeDecl, ElementDecl };
// Bit 0 AttributeDecl, bit 1 ElementDecl.
using TxDeclarationHandlerOptions = uint8_t;
enum TxLexicalHandlerOption : uint8_t { DTD };
// Bit 0 DTD.
using TxLexicalHandlerOptions = uint8_t;
// Turns a bit position into a mask: AttributeDecl (0) gives 1, ElementDecl (1) gives 2, and both
// together make the option byte 3. An Option from 8 to 31 loses its bit in the cast to uint8_t and
// yields 0.
constexpr uint8_t OptionBit(uint8_t Option) { return static_cast<uint8_t>(1u << Option); }

// Returned by a handler after a Quit and then recorded as the error code of the stopped parse,
// which is why the DTD modes of ParseURL compare against it.
constexpr HRESULT SAX_E_ABORT = static_cast<HRESULT>(0x80004004u);
// Stands for a failure without a code of its own: an exception inside an event, or a parse
// exception that is no EXMLEngineError.
constexpr HRESULT SAX_E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT INET_E_INVALID_URL = static_cast<HRESULT>(0x800C0002u);
constexpr HRESULT INET_E_OBJECT_NOT_FOUND = static_cast<HRESULT>(0x800C0006u);

struct IxMSSAX;
struct IxMSSAXAttributes;

using PChar = const Char*;
using TxStartDocumentEvent =
    std::function<void(IxMSSAX* MSSAX, PChar Version, Integer VersionCount, PChar Encoding, Integer EncodingCount,
                       PChar Standalone, Integer StandaloneCount, bool& Quit)>;
using TxEndDocumentEvent = std::function<void(IxMSSAX* MSSAX, bool& Quit)>;
using TxStartPrefixMappingEvent =
    std::function<void(IxMSSAX* MSSAX, PChar Prefix, Integer PrefixCount, PChar URI, Integer URICount, bool& Quit)>;
using TxEndPrefixMappingEvent = std::function<void(IxMSSAX* MSSAX, PChar Prefix, Integer PrefixCount, bool& Quit)>;
using TxStartElementEvent = std::function<void(IxMSSAX* MSSAX, PChar NamespaceURI, Integer NamespaceURICount,
                                               PChar LocalName, Integer LocalNameCount, PChar QName, Integer QNameCount,
                                               IxMSSAXAttributes* MSSAXAttributes, bool& Quit)>;
using TxEndElementEvent =
    std::function<void(IxMSSAX* MSSAX, PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName,
                       Integer LocalNameCount, PChar QName, Integer QNameCount, bool& Quit)>;
using TxCharactersEvent = std::function<void(IxMSSAX* MSSAX, PChar Chars, Integer CharsCount, bool& Quit)>;
using TxIgnorableWhitespaceEvent = TxCharactersEvent;
using TxProcessingInstructionEvent =
    std::function<void(IxMSSAX* MSSAX, PChar Target, Integer TargetCount, PChar Data, Integer DataCount, bool& Quit)>;
using TxSkippedEntityEvent = std::function<void(IxMSSAX* MSSAX, PChar Name, Integer NameCount, bool& Quit)>;
using TxElementDeclEvent =
    std::function<void(IxMSSAX* MSSAX, PChar Name, Integer NameCount, PChar Model, Integer ModelCount, bool& Quit)>;
using TxAttributeDeclEvent =
    std::function<void(IxMSSAX* MSSAX, PChar ElementName, Integer ElementNameCount, PChar AttributeName,
                       Integer AttributeNameCount, PChar Type_, Integer TypeCount, PChar ValueDefault,
                       Integer ValueDefaultCount, PChar Value, Integer ValueCount, bool& Quit)>;
using TxInternalEntityDeclEvent =
    std::function<void(IxMSSAX* MSSAX, PChar Name, Integer NameCount, PChar Value, Integer ValueCount, bool& Quit)>;
using TxExternalEntityDeclEvent =
    std::function<void(IxMSSAX* MSSAX, PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount,
                       PChar SystemID, Integer SystemIDCount, bool& Quit)>;
using TxNotationDeclEvent = TxExternalEntityDeclEvent;
using TxUnparsedEntityDeclEvent = std::function<void(IxMSSAX* MSSAX, PChar Name, Integer NameCount, PChar PublicID,
                                                     Integer PublicIDCount, PChar SystemID, Integer SystemIDCount,
                                                     PChar NotationName, Integer NotationNameCount, bool& Quit)>;
// Input may receive the entity's content (a text: another system
// identifier; an IyInputStream object: the bytes); left null, the reader
// resolves the system identifier itself.
using TxResolveEntityEvent = std::function<void(IxMSSAX* MSSAX, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                                                Integer SystemIDCount, TyDOMVariant& Input, bool& Quit)>;
using TxErrorEvent = std::function<void(IxMSSAX* MSSAX, Integer ErrorCode, const String& ErrorMessage)>;
using TxFatalErrorEvent = TxErrorEvent;
using TxIgnorableWarningEvent = TxErrorEvent;
using TxStartDTDEvent = TxExternalEntityDeclEvent;
using TxEndDTDEvent = TxEndDocumentEvent;
using TxStartEntityEvent = TxSkippedEntityEvent;
using TxEndEntityEvent = TxSkippedEntityEvent;
using TxStartCDATAEvent = TxEndDocumentEvent;
using TxEndCDATAEvent = TxEndDocumentEvent;
using TxCommentEvent = TxCharactersEvent;

// The attributes of the start tag being reported; 0-based. A view over
// the reader's list, attached only while the start-element event runs.
struct IxMSSAXAttributes : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{0F4C7A2B-9D16-4E83-A5B0-C71E28D39F64}");
  virtual Ref<ISAXAttributes> getSAXAttributes() = 0;
  // Takes a plain pointer: the content handler passes the reader's list before the event and
  // nullptr after it, even when the event throws.
  virtual void setSAXAttributes(ISAXAttributes* SAXAttributes) = 0;
  virtual Integer getCount() = 0;
  // Like the other indexed getters, it answers with an empty text when no list is attached or the
  // reader raises an exception for the index.
  virtual String getLocalName(Integer Index) = 0;
  virtual String getQName(Integer Index) = 0;
  virtual String getURI(Integer Index) = 0;
  virtual String getValueByIndex(Integer Index) = 0;
  // Both parts must match exactly, and URI is the namespace, not the prefix. An empty result means
  // either no such attribute or one with an empty value; the two cannot be told apart here.
  virtual String getValueByName(StringView URI, StringView LocalName) = 0;
  // Compares the name as written in the tag, prefix included, so x:id and y:id differ even when
  // both prefixes stand for the same namespace.
  virtual String getValueByQName(StringView QName) = 0;
  // QName="value" followed by one blank for each attribute, values as
  // they are (not escaped).
  virtual String getXML() = 0;
};
Y_REGISTER_INTERFACE(IxMSSAXAttributes);

// clang-format off
#define TX_MSSAX_EVENTS(X)                                                                                            \
  X(StartDocument)                                                                                                    \
  X(EndDocument) X(StartPrefixMapping) X(EndPrefixMapping) X(StartElement) X(EndElement) X(Characters)                \
      X(IgnorableWhitespace) X(ProcessingInstruction) X(SkippedEntity) X(ElementDecl) X(AttributeDecl)                \
          X(InternalEntityDecl) X(ExternalEntityDecl) X(NotationDecl) X(UnparsedEntityDecl) X(ResolveEntity) X(Error) \
              X(FatalError) X(IgnorableWarning) X(StartDTD) X(EndDTD) X(StartEntity) X(EndEntity) X(StartCDATA)       \
                  X(EndCDATA) X(Comment)
// clang-format on

struct IxMSSAX : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{8E2D5B19-4A70-4C3F-9B68-D1F037A4E25C}");
  // Reads the document from InputStream, with URL as its base URL. The result is true when no
  // error code was recorded, so a Quit from an event gives false here.
  virtual bool ParseInputStream(StringView URL, const Ref<IyInputStream>& InputStream) = 0;
  // The two DTD modes succeed only when an event stopped the parse (Quit
  // in OnEndDTD); another DocType raises EAssertionFailed.
  virtual bool ParseURL(StringView URL, TxMSSAXDocType DocType) = 0;
  virtual bool ParseXML(StringView URL, StringView XML) = 0;

  // The Do methods are the entry points for the reader's handlers, which turn Quit into the answer
  // the reader gets. This one has no On event: it keeps the locator for the position getters
  // below.
  virtual void DoPutDocumentLocator(const Ref<ISAXLocator>& Locator, bool& Quit) = 0;
  virtual void DoStartDocument(PChar Version, Integer VersionCount, PChar Encoding, Integer EncodingCount,
                               PChar Standalone, Integer StandaloneCount, bool& Quit) = 0;
  virtual void DoEndDocument(bool& Quit) = 0;
  virtual void DoStartPrefixMapping(PChar Prefix, Integer PrefixCount, PChar URI, Integer URICount, bool& Quit) = 0;
  virtual void DoEndPrefixMapping(PChar Prefix, Integer PrefixCount, bool& Quit) = 0;
  // MSSAXAttributes is one object reused for every start tag, so a listener copies what it needs
  // instead of keeping the pointer.
  virtual void DoStartElement(PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName, Integer LocalNameCount,
                              PChar QName, Integer QNameCount, IxMSSAXAttributes* MSSAXAttributes, bool& Quit) = 0;
  virtual void DoEndElement(PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName, Integer LocalNameCount,
                            PChar QName, Integer QNameCount, bool& Quit) = 0;
  // A SAX reader may deliver one run of text in several calls, so a listener that needs the whole
  // text has to collect the pieces.
  virtual void DoCharacters(PChar Chars, Integer CharsCount, bool& Quit) = 0;
  virtual void DoIgnorableWhitespace(PChar Chars, Integer CharsCount, bool& Quit) = 0;
  virtual void DoProcessingInstruction(PChar Target, Integer TargetCount, PChar Data, Integer DataCount,
                                       bool& Quit) = 0;
  virtual void DoSkippedEntity(PChar Name, Integer NameCount, bool& Quit) = 0;
  virtual void DoElementDecl(PChar Name, Integer NameCount, PChar Model, Integer ModelCount, bool& Quit) = 0;
  virtual void DoAttributeDecl(PChar ElementName, Integer ElementNameCount, PChar AttributeName,
                               Integer AttributeNameCount, PChar Type_, Integer TypeCount, PChar ValueDefault,
                               Integer ValueDefaultCount, PChar Value, Integer ValueCount, bool& Quit) = 0;
  virtual void DoInternalEntityDecl(PChar Name, Integer NameCount, PChar Value, Integer ValueCount, bool& Quit) = 0;
  virtual void DoExternalEntityDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount,
                                    PChar SystemID, Integer SystemIDCount, bool& Quit) = 0;
  virtual void DoNotationDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                              Integer SystemIDCount, bool& Quit) = 0;
  virtual void DoUnparsedEntityDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount,
                                    PChar SystemID, Integer SystemIDCount, PChar NotationName,
                                    Integer NotationNameCount, bool& Quit) = 0;
  // Records the entity and checks its URL before the listener is asked. An identifier that is no
  // valid URL raises an exception, and the listener is not called.
  virtual void DoResolveEntity(PChar PublicID, Integer PublicIDCount, PChar SystemID, Integer SystemIDCount,
                               TyDOMVariant& Input, bool& Quit) = 0;
  // The three error methods have no Quit, because the error handler tells the reader to stop after
  // each of them, warnings included.
  virtual void DoError(const Ref<ISAXLocator>& Locator, Integer ErrorCode, const String& ErrorMessage) = 0;
  virtual void DoFatalError(const Ref<ISAXLocator>& Locator, Integer ErrorCode, const String& ErrorMessage) = 0;
  virtual void DoIgnorableWarning(const Ref<ISAXLocator>& Locator, Integer ErrorCode, const String& ErrorMessage) = 0;
  virtual void DoStartDTD(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                          Integer SystemIDCount, bool& Quit) = 0;
  // Arrives through the lexical handler, which is installed only with the DTD option; without that
  // option, the Quit that the DTD modes of ParseURL wait for cannot come from here.
  virtual void DoEndDTD(bool& Quit) = 0;
  virtual void DoStartEntity(PChar Name, Integer NameCount, bool& Quit) = 0;
  virtual void DoEndEntity(PChar Name, Integer NameCount, bool& Quit) = 0;
  virtual void DoStartCDATA(bool& Quit) = 0;
  virtual void DoEndCDATA(bool& Quit) = 0;
  virtual void DoComment(PChar Chars, Integer CharsCount, bool& Quit) = 0;

  // Reader properties as text (empty when absent or refused).
  virtual String getAttribute(StringView Name) = 0;
  // A name or value the reader refuses is dropped without notice; getAttribute shows what is in
  // force.
  virtual void setAttribute(StringView Name, StringView Value) = 0;
  virtual String getBaseURL() = 0;
  // The locator's answers: the last position after a parse.
  virtual String getPublicID() = 0;
  virtual String getSystemID() = 0;
  virtual Integer getChar() = 0;
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  // Is 0 after a parse without a failure; each parse resets it together with the entity and the
  // message.
  virtual Integer getErrorCode() = 0;
  virtual void setErrorCode(Integer ErrorCode) = 0;
  // The URL of the entity last resolved, kept even when the parse succeeds; empty when the latest
  // parse resolved none.
  virtual String getErrorEntity() = 0;
  virtual void setErrorEntity(StringView ErrorEntity) = 0;
  virtual String getErrorMessage() = 0;
  virtual void setErrorMessage(StringView ErrorMessage) = 0;

// Builds the accessor pair of an event from its bare name: Characters yields getOnCharacters and
// setOnCharacters with TxCharactersEvent. A name added to the list therefore needs a matching
// event type, and every implementing class needs both accessors.
#define TX_MSSAX_EVENT_ACCESSORS(Name)       \
  virtual Tx##Name##Event getOn##Name() = 0; \
  virtual void setOn##Name(const Tx##Name##Event& Event) = 0;
  TX_MSSAX_EVENTS(TX_MSSAX_EVENT_ACCESSORS)
#undef TX_MSSAX_EVENT_ACCESSORS
};
Y_REGISTER_INTERFACE(IxMSSAX);
