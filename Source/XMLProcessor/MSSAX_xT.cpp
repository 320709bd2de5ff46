/*
 * Connects a SAX reader to plain listener functions. The constructor creates the reader, gives it
 * handler objects that point back to the wrapper, and sets its features. Each parse method hands
 * its work to Run, which clears the error state, starts the reader and compares the final code
 * with the expected one. Meanwhile the reader calls the handlers, they call the wrapper's Do
 * methods, and those call the listeners; a Quit or an exception travels back and ends the parse.
 * Handlers and Run share the recorded error code, entity and message.
 */
#include "XMLProcessor/MSSAX_xT.h"

#include "IO/URL_y.h"
#include "IO/URLGUI_y.h"
#include "System/NoPeekMessageW_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLFactory_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer MSSAXAssertLine1 = 422;

namespace {

constexpr HRESULT SAX_S_OK = 0;

// Drops each CR LF pair without putting a blank in its place: "a\r\nb" gives "ab". A single CR or
// LF is kept, also a CR that ends the text.
String WithoutCRLF(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] == u'\r' && I + 1 < Text.size() && Text[I + 1] == u'\n') {
      ++I;
      continue;
    }
    R += Text[I];
  }
  return R;
}

// P and N split a view into the pointer and count that the events take. The pointer of an empty
// view may be null, so a listener has to go by the count.
PChar P(StringView S) { return S.data(); }
Integer N(StringView S) { return static_cast<Integer>(S.size()); }

// The forwarding rule of every handler: S_OK, E_ABORT after a Quit, E_FAIL
// after an exception.
template <class F>
HRESULT Forward(F&& Call) noexcept {
  // The function is noexcept, so an exception leaving it would end the program; every kind is
  // caught and just a code goes back to the reader. Quit starts false for each call, hence a
  // listener that ignores it lets the parse continue.
  try {
    bool Quit = false;
    Call(Quit);
    return Quit ? SAX_E_ABORT : SAX_S_OK;
  } catch (...) {
    return SAX_E_FAIL;
  }
}

// The handlers reach the wrapper through a plain back pointer: the
// wrapper owns the reader, which owns them. The pointer has the wrapper's
// own (final) class, so each event reaches its Do method by a direct call.
class TxSAXHandler : public TyComObject {
 public:
  explicit TxSAXHandler(TxMSSAX* MSSAX) : _MSSAX(MSSAX) {}

 protected:
  TxMSSAX* _MSSAX;
};

class TxSAXContentHandler final : public TxSAXHandler, public virtual ISAXContentHandler {
 public:
  explicit TxSAXContentHandler(TxMSSAX* MSSAX) : TxSAXHandler(MSSAX), _MSSAXAttributes(New<TxMSSAXAttributes>()) {}
  HRESULT putDocumentLocator(const Ref<ISAXLocator>& Locator) override {
    return Forward([&](bool& Q) { _MSSAX->DoPutDocumentLocator(Locator, Q); });
  }
  HRESULT startDocument() override {
    return Forward([&](bool& Q) {
      // The callback has no arguments for the XML declaration, so its parts are read from the
      // reader's properties. They are kept in local strings because the pointers handed to the
      // listener point into them and must stay valid until it returns.
      String V = _MSSAX->getAttribute(u"xmldecl-version");
      String E = _MSSAX->getAttribute(u"xmldecl-encoding");
      String S = _MSSAX->getAttribute(u"xmldecl-standalone");
      _MSSAX->DoStartDocument(P(V), N(V), P(E), N(E), P(S), N(S), Q);
    });
  }
  HRESULT endDocument() override {
    return Forward([&](bool& Q) { _MSSAX->DoEndDocument(Q); });
  }
  HRESULT startPrefixMapping(StringView Prefix, StringView URI) override {
    return Forward([&](bool& Q) { _MSSAX->DoStartPrefixMapping(P(Prefix), N(Prefix), P(URI), N(URI), Q); });
  }
  HRESULT endPrefixMapping(StringView Prefix) override {
    return Forward([&](bool& Q) { _MSSAX->DoEndPrefixMapping(P(Prefix), N(Prefix), Q); });
  }
  HRESULT startElement(StringView NamespaceURI, StringView LocalName, StringView QName,
                       const Ref<ISAXAttributes>& Attributes) override {
    return Forward([&](bool& Q) {
      // Clears the view on every way out, a throwing listener included. It stands before the list
      // is attached, so the view cannot be left pointing at a list whose event is over.
      struct TyDetach {
        TxMSSAXAttributes* View;
        ~TyDetach() { View->setSAXAttributes(nullptr); }
      } Detach{_MSSAXAttributes.get()};
      _MSSAXAttributes->setSAXAttributes(Attributes.get());
      _MSSAX->DoStartElement(P(NamespaceURI), N(NamespaceURI), P(LocalName), N(LocalName), P(QName), N(QName),
                             _MSSAXAttributes.get(), Q);
    });
  }
  HRESULT endElement(StringView NamespaceURI, StringView LocalName, StringView QName) override {
    return Forward([&](bool& Q) {
      _MSSAX->DoEndElement(P(NamespaceURI), N(NamespaceURI), P(LocalName), N(LocalName), P(QName), N(QName), Q);
    });
  }
  HRESULT characters(StringView Chars) override {
    return Forward([&](bool& Q) { _MSSAX->DoCharacters(P(Chars), N(Chars), Q); });
  }
  HRESULT ignorableWhitespace(StringView Chars) override {
    return Forward([&](bool& Q) { _MSSAX->DoIgnorableWhitespace(P(Chars), N(Chars), Q); });
  }
  HRESULT processingInstruction(StringView Target, StringView Data) override {
    return Forward([&](bool& Q) { _MSSAX->DoProcessingInstruction(P(Target), N(Target), P(Data), N(Data), Q); });
  }
  HRESULT skippedEntity(StringView Name) override {
    return Forward([&](bool& Q) { _MSSAX->DoSkippedEntity(P(Name), N(Name), Q); });
  }

 private:
  // Its own (final) class: the list is set and cleared for every element
  // by direct calls.
  Ref<TxMSSAXAttributes> _MSSAXAttributes;
};

class TxSAXDTDHandler final : public TxSAXHandler, public virtual ISAXDTDHandler {
 public:
  using TxSAXHandler::TxSAXHandler;
  HRESULT notationDecl(StringView Name, StringView PublicId, StringView SystemId) override {
    return Forward([&](bool& Q) {
      _MSSAX->DoNotationDecl(P(Name), N(Name), P(PublicId), N(PublicId), P(SystemId), N(SystemId), Q);
    });
  }
  HRESULT unparsedEntityDecl(StringView Name, StringView PublicId, StringView SystemId,
                             StringView NotationName) override {
    return Forward([&](bool& Q) {
      _MSSAX->DoUnparsedEntityDecl(P(Name), N(Name), P(PublicId), N(PublicId), P(SystemId), N(SystemId),
                                   P(NotationName), N(NotationName), Q);
    });
  }
};

// The declaration handler; the two reduced forms answer S_OK without
// forwarding for the declarations they leave out.
class TxSAXDeclHandlerBase : public TxSAXHandler, public virtual ISAXDeclHandler {
 public:
  // With (true, true) all four declarations are forwarded; (false, true) leaves out elements and
  // external entities; (true, false) leaves out attributes and external entities. A filtered call
  // answers SAX_S_OK, since a failure code would stop the reader.
  TxSAXDeclHandlerBase(TxMSSAX* MSSAX, bool Elements, bool Attributes)
      : TxSAXHandler(MSSAX), _Elements(Elements), _Attributes(Attributes) {}
  HRESULT elementDecl(StringView Name, StringView Model) override {
    if (!_Elements) return SAX_S_OK;
    return Forward([&](bool& Q) { _MSSAX->DoElementDecl(P(Name), N(Name), P(Model), N(Model), Q); });
  }
  HRESULT attributeDecl(StringView ElementName, StringView AttributeName, StringView Type, StringView ValueDefault,
                        StringView Value) override {
    if (!_Attributes) return SAX_S_OK;
    return Forward([&](bool& Q) {
      _MSSAX->DoAttributeDecl(P(ElementName), N(ElementName), P(AttributeName), N(AttributeName), P(Type), N(Type),
                              P(ValueDefault), N(ValueDefault), P(Value), N(Value), Q);
    });
  }
  // No flag is tested here, so both reduced forms forward internal entity declarations too.
  HRESULT internalEntityDecl(StringView Name, StringView Value) override {
    return Forward([&](bool& Q) { _MSSAX->DoInternalEntityDecl(P(Name), N(Name), P(Value), N(Value), Q); });
  }
  HRESULT externalEntityDecl(StringView Name, StringView PublicId, StringView SystemId) override {
    if (!(_Elements && _Attributes)) return SAX_S_OK;
    return Forward([&](bool& Q) {
      _MSSAX->DoExternalEntityDecl(P(Name), N(Name), P(PublicId), N(PublicId), P(SystemId), N(SystemId), Q);
    });
  }

 private:
  bool _Elements, _Attributes;
};

class TxSAXDeclHandler final : public TxSAXDeclHandlerBase {
 public:
  explicit TxSAXDeclHandler(TxMSSAX* MSSAX) : TxSAXDeclHandlerBase(MSSAX, true, true) {}
};
class TxSAXDeclHandler_AttributeDeclOnly final : public TxSAXDeclHandlerBase {
 public:
  explicit TxSAXDeclHandler_AttributeDeclOnly(TxMSSAX* MSSAX) : TxSAXDeclHandlerBase(MSSAX, false, true) {}
};
class TxSAXDeclHandler_ElementDeclOnly final : public TxSAXDeclHandlerBase {
 public:
  explicit TxSAXDeclHandler_ElementDeclOnly(TxMSSAX* MSSAX) : TxSAXDeclHandlerBase(MSSAX, true, false) {}
};

// The lexical handler; the DTD-only form answers S_OK without forwarding
// for entity and CDATA boundaries.
class TxSAXLexicalHandlerBase : public TxSAXHandler, public virtual ISAXLexicalHandler {
 public:
  // Boundaries governs the entity and CDATA events alone; DTD start, DTD end and comments are
  // forwarded in either case.
  TxSAXLexicalHandlerBase(TxMSSAX* MSSAX, bool Boundaries) : TxSAXHandler(MSSAX), _Boundaries(Boundaries) {}
  HRESULT startDTD(StringView Name, StringView PublicId, StringView SystemId) override {
    return Forward(
        [&](bool& Q) { _MSSAX->DoStartDTD(P(Name), N(Name), P(PublicId), N(PublicId), P(SystemId), N(SystemId), Q); });
  }
  // A Quit set by the listener here becomes SAX_E_ABORT, the code that the DTD modes of ParseURL
  // take as success: the parse ends once the DTD is read and before the root element.
  HRESULT endDTD() override {
    return Forward([&](bool& Q) { _MSSAX->DoEndDTD(Q); });
  }
  HRESULT startEntity(StringView Name) override {
    if (!_Boundaries) return SAX_S_OK;
    return Forward([&](bool& Q) { _MSSAX->DoStartEntity(P(Name), N(Name), Q); });
  }
  HRESULT endEntity(StringView Name) override {
    if (!_Boundaries) return SAX_S_OK;
    return Forward([&](bool& Q) { _MSSAX->DoEndEntity(P(Name), N(Name), Q); });
  }
  HRESULT startCDATA() override {
    if (!_Boundaries) return SAX_S_OK;
    return Forward([&](bool& Q) { _MSSAX->DoStartCDATA(Q); });
  }
  HRESULT endCDATA() override {
    if (!_Boundaries) return SAX_S_OK;
    return Forward([&](bool& Q) { _MSSAX->DoEndCDATA(Q); });
  }
  HRESULT comment(StringView Chars) override {
    return Forward([&](bool& Q) { _MSSAX->DoComment(P(Chars), N(Chars), Q); });
  }

 private:
  bool _Boundaries;
};

class TxSAXLexicalHandler final : public TxSAXLexicalHandlerBase {
 public:
  explicit TxSAXLexicalHandler(TxMSSAX* MSSAX) : TxSAXLexicalHandlerBase(MSSAX, true) {}
};
class TxSAXLexicalHandler_DTDOnly final : public TxSAXLexicalHandlerBase {
 public:
  explicit TxSAXLexicalHandler_DTDOnly(TxMSSAX* MSSAX) : TxSAXLexicalHandlerBase(MSSAX, false) {}
};

// Unlike the other handlers, this one answers with a value instead of a result code, so Forward
// does not fit; a Quit and a failure both leave as exceptions.
class TxSAXEntityResolver final : public TxSAXHandler, public virtual ISAXEntityResolver {
 public:
  using TxSAXHandler::TxSAXHandler;
  // An exception (the wrapper's invalid URL included) reaches the reader,
  // which stops with a fatal error.
  TyDOMVariant resolveEntity(StringView PublicId, StringView SystemId) override {
    TyDOMVariant Input;
    bool Quit = false;
    _MSSAX->DoResolveEntity(P(PublicId), N(PublicId), P(SystemId), N(SystemId), Input, Quit);
    // The exception carries SAX_E_ABORT so that a Quit here can be recognised as a requested stop,
    // like one that went through Forward. Whatever the listener put into Input is dropped.
    if (Quit) throw EXMLEngineError(u"The parse was stopped.", SAX_E_ABORT);
    return Input;
  }
};

// Stores the report in the wrapper first and then calls the listener, which can therefore ask the
// wrapper for code and message during the event. All three methods answer SAX_E_ABORT, so even a
// warning ends the parse. error and ignorableWarning overwrite what is recorded, while fatalError
// keeps an earlier code.
class TxSAXErrorHandler final : public TxSAXHandler, public virtual ISAXErrorHandler {
 public:
  using TxSAXHandler::TxSAXHandler;
  HRESULT error(const Ref<ISAXLocator>& Locator, StringView Message, HRESULT ErrorCode) override {
    try {
      _MSSAX->setErrorCode(ErrorCode);
      _MSSAX->setErrorMessage(WithoutCRLF(Message));
      _MSSAX->DoError(Locator, _MSSAX->getErrorCode(), _MSSAX->getErrorMessage());
    } catch (...) {
      // The reader is told to stop whatever the listener raised.
    }
    return SAX_E_ABORT;
  }
  // For a resource that cannot be opened, the message is the reader's text, an empty line and the
  // quoted URL. The line breaks between them survive because WithoutCRLF is applied to the
  // reader's text alone.
  HRESULT fatalError(const Ref<ISAXLocator>& Locator, StringView Message, HRESULT ErrorCode) override {
    try {
      // The first cause wins. When DoResolveEntity has stored INET_E_INVALID_URL and the reader
      // then reports the exception under another code, the listener still gets INET_E_INVALID_URL
      // with its message. The same holds for a code stored by error.
      if (_MSSAX->getErrorCode() == 0) {
        _MSSAX->setErrorCode(ErrorCode);
        // A resource that cannot be read names the entity last resolved.
        if (ErrorCode == INET_E_OBJECT_NOT_FOUND || ErrorCode == XML_E_RESOURCE)
          _MSSAX->setErrorMessage(WithoutCRLF(Message) + u"\r\n\r\n" +
                                  FormatText(u"Cannot open \"%s\".", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(
                                                                         StringView(_MSSAX->getErrorEntity()))}));
        else _MSSAX->setErrorMessage(WithoutCRLF(Message));
      }
      _MSSAX->DoFatalError(Locator, _MSSAX->getErrorCode(), _MSSAX->getErrorMessage());
    } catch (...) {
      // The reader is told to stop whatever the listener raised.
    }
    return SAX_E_ABORT;
  }
  HRESULT ignorableWarning(const Ref<ISAXLocator>& Locator, StringView Message, HRESULT ErrorCode) override {
    try {
      _MSSAX->setErrorCode(ErrorCode);
      _MSSAX->setErrorMessage(WithoutCRLF(Message));
      _MSSAX->DoIgnorableWarning(Locator, _MSSAX->getErrorCode(), _MSSAX->getErrorMessage());
    } catch (...) {
      // The reader is told to stop whatever the listener raised.
    }
    return SAX_E_ABORT;
  }
};

}  // namespace

// ------------------------------------------------------------ attributes

namespace {
// Turns a failed read into an empty text, for example when the reader rejects an index outside 0
// to getCount() - 1. Exceptions not derived from std::exception pass through.
template <class F>
String AttributeText(F&& Read) {
  try {
    return Read();
  } catch (const std::exception&) {
    return String();
  }
}
}  // namespace

Integer TxMSSAXAttributes::getCount() {
  try {
    return _SAXAttributesPtr ? _SAXAttributesPtr->getLength() : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
String TxMSSAXAttributes::getLocalName(Integer Index) {
  return AttributeText([&] { return _SAXAttributesPtr ? _SAXAttributesPtr->getLocalName(Index) : String(); });
}
String TxMSSAXAttributes::getQName(Integer Index) {
  return AttributeText([&] { return _SAXAttributesPtr ? _SAXAttributesPtr->getQName(Index) : String(); });
}
String TxMSSAXAttributes::getURI(Integer Index) {
  return AttributeText([&] { return _SAXAttributesPtr ? _SAXAttributesPtr->getURI(Index) : String(); });
}
String TxMSSAXAttributes::getValueByIndex(Integer Index) {
  return AttributeText([&] { return _SAXAttributesPtr ? _SAXAttributesPtr->getValue(Index) : String(); });
}
// Searches by index, and the first attribute whose namespace and local name both match decides. An
// attribute without a namespace is found with an empty URI. Without an attached list the count is
// 0 and the result is empty.
String TxMSSAXAttributes::getValueByName(StringView URI, StringView LocalName) {
  for (Integer I = 0, Count = getCount(); I < Count; ++I)
    if (getURI(I) == URI && getLocalName(I) == LocalName) return getValueByIndex(I);
  return String();
}
String TxMSSAXAttributes::getValueByQName(StringView QName) {
  for (Integer I = 0, Count = getCount(); I < Count; ++I)
    if (getQName(I) == QName) return getValueByIndex(I);
  return String();
}
// Attributes a and b with the values 1 and 2 give a="1" b="2" with a blank after the last quote
// too, which a caller joining texts has to expect.
String TxMSSAXAttributes::getXML() {
  String R;
  for (Integer I = 0, Count = getCount(); I < Count; ++I) R += getQName(I) + u"=\"" + getValueByIndex(I) + u"\" ";
  return R;
}

// --------------------------------------------------------------- wrapper

TxMSSAX::TxMSSAX(bool ExternalGeneralEntities, bool ExternalParameterEntities, bool ParameterEntities,
                 TxDeclarationHandlerOptions DeclarationHandlerOptions, TxLexicalHandlerOptions LexicalHandlerOptions) {
  // Each bit is tested on its own: an option byte of 3 selects the full handler, 1 the attribute
  // form and 2 the element form. With 0, _SAXDeclHandler stays empty and no declaration handler is
  // registered below.
  bool Attributes = DeclarationHandlerOptions & OptionBit(AttributeDecl);
  bool Elements = DeclarationHandlerOptions & OptionBit(ElementDecl);
  if (Attributes && Elements) _SAXDeclHandler = New<TxSAXDeclHandler>(this);
  else if (Attributes) _SAXDeclHandler = New<TxSAXDeclHandler_AttributeDeclOnly>(this);
  else if (Elements) _SAXDeclHandler = New<TxSAXDeclHandler_ElementDeclOnly>(this);
  if (LexicalHandlerOptions & OptionBit(DTD)) _SAXLexicalHandler = New<TxSAXLexicalHandler_DTDOnly>(this);

  _SAXXMLReader = GetMSXMLFactories()->getCurrent()->CreateSAXXMLReader();
  // The handlers receive this while the constructor is still running. That works because they just
  // store the pointer; the events that use it begin with a parse.
  _SAXXMLReader->putContentHandler(New<TxSAXContentHandler>(this));
  _SAXXMLReader->putDTDHandler(New<TxSAXDTDHandler>(this));
  _SAXXMLReader->putEntityResolver(New<TxSAXEntityResolver>(this));
  _SAXXMLReader->putErrorHandler(New<TxSAXErrorHandler>(this));

  // With namespaces and namespace-prefixes both on, SAX2 reports namespace, local name and
  // qualified name for an element, and xmlns attributes appear in the attribute list besides the
  // prefix mapping events. Three entries follow the constructor's arguments; the others are fixed.
  const std::pair<const char16_t*, bool> Features[] = {
      {u"exhaustive-errors", false},
      {u"http://xml.org/sax/features/external-general-entities", ExternalGeneralEntities},
      {u"http://xml.org/sax/features/external-parameter-entities", ExternalParameterEntities},
      {u"http://xml.org/sax/features/lexical-handler/parameter-entities", ParameterEntities},
      {u"http://xml.org/sax/features/namespaces", true},
      {u"http://xml.org/sax/features/namespace-prefixes", true},
      {u"preserve-system-identifiers", false},
      {u"schema-validation", false},
      {u"server-http-request", false},
  };
  // A feature the reader refuses keeps its default.
  for (const auto& [Name, Value] : Features) {
    try {
      _SAXXMLReader->putFeature(Name, Value);
    } catch (const std::exception&) {
      // Refused: the feature keeps its default.
    }
  }
  // SAX2 registers these two extension handlers by property name. No try surrounds the calls,
  // unlike the features above: a reader that refuses a requested handler makes the construction
  // fail.
  if (_SAXDeclHandler)
    _SAXXMLReader->putProperty(u"http://xml.org/sax/properties/declaration-handler",
                               TyDOMVariant(Ref<IyObject>(_SAXDeclHandler)));
  if (_SAXLexicalHandler)
    _SAXXMLReader->putProperty(u"http://xml.org/sax/properties/lexical-handler",
                               TyDOMVariant(Ref<IyObject>(_SAXLexicalHandler)));
}

// SuccessCode is the value the error code must have at the end. With 0, a document read to its end
// gives true and a Quit, recorded as SAX_E_ABORT, gives false. With SAX_E_ABORT it is the reverse:
// the Quit gives true and the undisturbed parse false.
bool TxMSSAX::Run(const std::function<void()>& Parse, HRESULT SuccessCode) {
  // Must be cleared before the parse, because fatalError and the catch below keep a nonzero code,
  // and a leftover would hide the new failure. _Locator is not cleared, so the position getters
  // may answer from an earlier parse until a new locator arrives.
  _ErrorCode = 0;
  _ErrorEntity.clear();
  _ErrorMessage.clear();
  // Without a listener the reader need not decode character data (a
  // reader that does not know the feature decodes it anyway).
  try {
    // Decided afresh for each parse from the listener present at this moment, so OnCharacters has
    // to be set before the parse method is called.
    _SAXXMLReader->putFeature(u"ignore-character-data", !_OnCharacters);
  } catch (const std::exception&) {
    // Refused: the reader decodes character data anyway.
  }
  {
    CyNoPeekMessageWGuard NoPeek;
    try {
      Parse();
    } catch (const std::exception& E) {
      // The reader raises after its error handler heard of the failure; a
      // failure it could not report (no error recorded) is recorded here
      // so that it never reads as success.
      if (_ErrorCode == 0) {
        // The pointer form of the cast gives null for other exception types instead of throwing.
        // An engine error brings its own code, SAX_E_ABORT after a Quit included; any other
        // std::exception counts as SAX_E_FAIL.
        auto* Engine = dynamic_cast<const EXMLEngineError*>(&E);
        _ErrorCode = Engine ? Engine->ErrorCode() : SAX_E_FAIL;
        _ErrorMessage = WithoutCRLF(ExceptionMessageW(E));
      }
    }
  }
  return _ErrorCode == SuccessCode;
}

bool TxMSSAX::ParseInputStream(StringView URL, const Ref<IyInputStream>& InputStream) {
  return Run(
      [&] {
        // Comes before parse because relative system identifiers are resolved against it while
        // parsing. Inside the lambda, an exception from it is recorded by Run like a failed parse.
        _SAXXMLReader->putBaseURL(URL);
        _SAXXMLReader->parse(TyDOMVariant(Ref<IyObject>(InputStream)));
      },
      0);
}

bool TxMSSAX::ParseXML(StringView URL, StringView XML) {
  return Run(
      [&] {
        _SAXXMLReader->putBaseURL(URL);
        _SAXXMLReader->parse(TyDOMVariant(String(XML)));
      },
      0);
}

bool TxMSSAX::ParseURL(StringView URL, TxMSSAXDocType DocType) {
  switch (DocType) {
    // The generated document is a DOCTYPE alone, which makes the reader load the DTD at URL as the
    // external subset. It has no root element, so reading on past the DTD would be an error; an
    // event has to stop the parse first.
    case dtExternalDTD: {
      // The engine reads documents by their real URLs; a quote in the URL
      // is escaped so that it cannot end the system literal.
      String Escaped;
      // Just the quote is replaced: x"y becomes x%22y, and other characters are copied unchanged.
      for (Char C : URL) Escaped += C == u'"' ? String(u"%22") : String(1, C);
      String Text = FormatText(u"<!DOCTYPE WHATEVER SYSTEM \"%s\">", {Escaped});
      return Run(
          [&] {
            _SAXXMLReader->putBaseURL(URL);
            _SAXXMLReader->parse(TyDOMVariant(Text));
          },
          SAX_E_ABORT);
    }
    case dtInternalDTD:
      return Run([&] { _SAXXMLReader->parseURL(URL); }, SAX_E_ABORT);
    case dtXML:
      return Run([&] { _SAXXMLReader->parseURL(URL); }, 0);
  }
  // Each named mode has returned by now, so this is reached by a value cast into the enum from
  // outside. Run has not been called, and the error state of the previous parse stays as it was.
  RaiseAssertion(u"MSSAX_xT", MSSAXAssertLine1);
}

// Keeping the reference lets the identifiers, line and column be read after the parse has ended.
void TxMSSAX::DoPutDocumentLocator(const Ref<ISAXLocator>& Locator, bool&) { _Locator = Locator; }

void TxMSSAX::DoStartDocument(PChar Version, Integer VersionCount, PChar Encoding, Integer EncodingCount,
                              PChar Standalone, Integer StandaloneCount, bool& Quit) {
  // The test is needed: calling an empty std::function throws, which Forward would turn into
  // SAX_E_FAIL and so end the parse. Without a listener the event is skipped and Quit stays false.
  // The other Do methods test their listeners for the same reason.
  if (_OnStartDocument)
    _OnStartDocument(this, Version, VersionCount, Encoding, EncodingCount, Standalone, StandaloneCount, Quit);
}
void TxMSSAX::DoEndDocument(bool& Quit) {
  if (_OnEndDocument) _OnEndDocument(this, Quit);
}
void TxMSSAX::DoStartPrefixMapping(PChar Prefix, Integer PrefixCount, PChar URI, Integer URICount, bool& Quit) {
  if (_OnStartPrefixMapping) _OnStartPrefixMapping(this, Prefix, PrefixCount, URI, URICount, Quit);
}
void TxMSSAX::DoEndPrefixMapping(PChar Prefix, Integer PrefixCount, bool& Quit) {
  if (_OnEndPrefixMapping) _OnEndPrefixMapping(this, Prefix, PrefixCount, Quit);
}
void TxMSSAX::DoStartElement(PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName, Integer LocalNameCount,
                             PChar QName, Integer QNameCount, IxMSSAXAttributes* MSSAXAttributes, bool& Quit) {
  // The list belongs to the content handler, which outlives the event: no
  // reference is taken for it.
  if (!_OnStartElement) return;
  _OnStartElement(this, NamespaceURI, NamespaceURICount, LocalName, LocalNameCount, QName, QNameCount, MSSAXAttributes,
                  Quit);
}
void TxMSSAX::DoEndElement(PChar NamespaceURI, Integer NamespaceURICount, PChar LocalName, Integer LocalNameCount,
                           PChar QName, Integer QNameCount, bool& Quit) {
  if (_OnEndElement)
    _OnEndElement(this, NamespaceURI, NamespaceURICount, LocalName, LocalNameCount, QName, QNameCount, Quit);
}
void TxMSSAX::DoCharacters(PChar Chars, Integer CharsCount, bool& Quit) {
  if (_OnCharacters) _OnCharacters(this, Chars, CharsCount, Quit);
}
void TxMSSAX::DoIgnorableWhitespace(PChar Chars, Integer CharsCount, bool& Quit) {
  if (_OnIgnorableWhitespace) _OnIgnorableWhitespace(this, Chars, CharsCount, Quit);
}
void TxMSSAX::DoProcessingInstruction(PChar Target, Integer TargetCount, PChar Data, Integer DataCount, bool& Quit) {
  if (_OnProcessingInstruction) _OnProcessingInstruction(this, Target, TargetCount, Data, DataCount, Quit);
}
void TxMSSAX::DoSkippedEntity(PChar Name, Integer NameCount, bool& Quit) {
  if (_OnSkippedEntity) _OnSkippedEntity(this, Name, NameCount, Quit);
}
void TxMSSAX::DoElementDecl(PChar Name, Integer NameCount, PChar Model, Integer ModelCount, bool& Quit) {
  if (_OnElementDecl) _OnElementDecl(this, Name, NameCount, Model, ModelCount, Quit);
}
void TxMSSAX::DoAttributeDecl(PChar ElementName, Integer ElementNameCount, PChar AttributeName,
                              Integer AttributeNameCount, PChar Type_, Integer TypeCount, PChar ValueDefault,
                              Integer ValueDefaultCount, PChar Value, Integer ValueCount, bool& Quit) {
  if (_OnAttributeDecl)
    _OnAttributeDecl(this, ElementName, ElementNameCount, AttributeName, AttributeNameCount, Type_, TypeCount,
                     ValueDefault, ValueDefaultCount, Value, ValueCount, Quit);
}
void TxMSSAX::DoInternalEntityDecl(PChar Name, Integer NameCount, PChar Value, Integer ValueCount, bool& Quit) {
  if (_OnInternalEntityDecl) _OnInternalEntityDecl(this, Name, NameCount, Value, ValueCount, Quit);
}
void TxMSSAX::DoExternalEntityDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                                   Integer SystemIDCount, bool& Quit) {
  if (_OnExternalEntityDecl)
    _OnExternalEntityDecl(this, Name, NameCount, PublicID, PublicIDCount, SystemID, SystemIDCount, Quit);
}
void TxMSSAX::DoNotationDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                             Integer SystemIDCount, bool& Quit) {
  if (_OnNotationDecl) _OnNotationDecl(this, Name, NameCount, PublicID, PublicIDCount, SystemID, SystemIDCount, Quit);
}
void TxMSSAX::DoUnparsedEntityDecl(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                                   Integer SystemIDCount, PChar NotationName, Integer NotationNameCount, bool& Quit) {
  if (_OnUnparsedEntityDecl)
    _OnUnparsedEntityDecl(this, Name, NameCount, PublicID, PublicIDCount, SystemID, SystemIDCount, NotationName,
                          NotationNameCount, Quit);
}
void TxMSSAX::DoResolveEntity(PChar PublicID, Integer PublicIDCount, PChar SystemID, Integer SystemIDCount,
                              TyDOMVariant& Input, bool& Quit) {
  // Stored before the check, so an invalid URL can still be asked for afterwards, and fatalError
  // can name the entity. The converted URL stays in the wrapper; the listener gets the system
  // identifier as the reader passed it.
  _ErrorEntity = InternalProtocolURLToFileURL(StringView(SystemID, static_cast<size_t>(SystemIDCount)));
  try {
    // The object is made for its constructor alone, which throws when the text is no valid URL;
    // the object itself is discarded.
    New<CyURL>(StringView(_ErrorEntity), true);
  } catch (const std::exception& E) {
    _ErrorCode = INET_E_INVALID_URL;
    _ErrorMessage = ExceptionMessageW(E);
    throw;
  }
  if (_OnResolveEntity) _OnResolveEntity(this, PublicID, PublicIDCount, SystemID, SystemIDCount, Input, Quit);
}
void TxMSSAX::DoError(const Ref<ISAXLocator>&, Integer ErrorCode, const String& ErrorMessage) {
  if (_OnError) _OnError(this, ErrorCode, ErrorMessage);
}
// ErrorCode is the recorded code, not necessarily the latest one. After a Quit it is SAX_E_ABORT
// and the listener hears nothing; if the reader reports the abort that follows error, the earlier
// code is passed instead and OnFatalError is called with it.
void TxMSSAX::DoFatalError(const Ref<ISAXLocator>&, Integer ErrorCode, const String& ErrorMessage) {
  // A stop an event asked for is no error to report.
  if (ErrorCode == SAX_E_ABORT) return;
  if (_OnFatalError) _OnFatalError(this, ErrorCode, ErrorMessage);
}
void TxMSSAX::DoIgnorableWarning(const Ref<ISAXLocator>&, Integer ErrorCode, const String& ErrorMessage) {
  if (_OnIgnorableWarning) _OnIgnorableWarning(this, ErrorCode, ErrorMessage);
}
void TxMSSAX::DoStartDTD(PChar Name, Integer NameCount, PChar PublicID, Integer PublicIDCount, PChar SystemID,
                         Integer SystemIDCount, bool& Quit) {
  if (_OnStartDTD) _OnStartDTD(this, Name, NameCount, PublicID, PublicIDCount, SystemID, SystemIDCount, Quit);
}
void TxMSSAX::DoEndDTD(bool& Quit) {
  if (_OnEndDTD) _OnEndDTD(this, Quit);
}
void TxMSSAX::DoStartEntity(PChar Name, Integer NameCount, bool& Quit) {
  if (_OnStartEntity) _OnStartEntity(this, Name, NameCount, Quit);
}
void TxMSSAX::DoEndEntity(PChar Name, Integer NameCount, bool& Quit) {
  if (_OnEndEntity) _OnEndEntity(this, Name, NameCount, Quit);
}
void TxMSSAX::DoStartCDATA(bool& Quit) {
  if (_OnStartCDATA) _OnStartCDATA(this, Quit);
}
void TxMSSAX::DoEndCDATA(bool& Quit) {
  if (_OnEndCDATA) _OnEndCDATA(this, Quit);
}
void TxMSSAX::DoComment(PChar Chars, Integer CharsCount, bool& Quit) {
  if (_OnComment) _OnComment(this, Chars, CharsCount, Quit);
}

String TxMSSAX::getAttribute(StringView Name) {
  try {
    TyDOMVariant V = _SAXXMLReader->getProperty(Name);
    // Some properties hold objects, such as the handlers registered in the constructor. They count
    // as empty here and are kept away from DOMVariantToStr.
    if (std::holds_alternative<Ref<IyObject>>(V)) return String();
    return DOMVariantToStr(V);
  } catch (const std::exception&) {
    return String();
  }
}

void TxMSSAX::setAttribute(StringView Name, StringView Value) {
  try {
    _SAXXMLReader->putProperty(Name, TyDOMVariant(String(Value)));
  } catch (const std::exception&) {
    // A property the reader refuses keeps its default.
  }
}

// These getters ask the stored locator at each call, so during an event they give the reader's
// current place. Before the first locator arrives, the texts are empty and the numbers 0.
String TxMSSAX::getPublicID() { return _Locator ? _Locator->getPublicId() : String(); }
String TxMSSAX::getSystemID() { return _Locator ? _Locator->getSystemId() : String(); }
Integer TxMSSAX::getChar() { return _Locator ? _Locator->getColumnNumber() : 0; }
Integer TxMSSAX::getLine() { return _Locator ? _Locator->getLineNumber() : 0; }

// The options take effect in the constructor alone, so a caller that needs other handlers or
// entity settings creates another wrapper.
Ref<IxMSSAX> CreateMSSAX(bool ExternalGeneralEntities, bool ExternalParameterEntities, bool ParameterEntities,
                         TxDeclarationHandlerOptions DeclarationHandlerOptions,
                         TxLexicalHandlerOptions LexicalHandlerOptions) {
  return New<TxMSSAX>(ExternalGeneralEntities, ExternalParameterEntities, ParameterEntities, DeclarationHandlerOptions,
                      LexicalHandlerOptions);
}
