/*
 * Translates a DTD into XML syntax nodes by turning a SAX reader's declaration events into calls
 * on a syntax writer. TranslateURL makes the writer; Parse installs the handlers and runs the
 * reader. Elements, internal general entities and marked comments are written as they are
 * reported, while attribute declarations are only stored, then replayed once the reader is done.
 * The handlers use _XMLSyntaxWriter and _MSSAX, so they must run inside a TranslateURL call, which
 * empties the gathered lists at its start and on every exit.
 */
#include "Grammars/DTD2Syntax_xT.h"

#include "Grammars/GrammarSources_y.h"
#include "IO/URLGUI_y.h"
#include "System/String_y.h"
#include "XML/MSXMLDOMDocumentLoader_y.h"
#include "XML/MSXMLErrs_y.h"
#include "XML/Resolver_y.h"
#include "XMLProcessor/MS6Processors_y.h"
#include "XMLProcessor/MSSAX_xT.h"
#include "XMLSyntax/XMLDatatypes_y.h"

namespace {
using TySyntaxNode = IxXMLSyntaxWriter::TyNode;

StringView View(PChar P, Integer Count) { return StringView(P, static_cast<size_t>(Count)); }

bool EndsName(Char C) { return C == u')' || C == u'*' || C == u'+' || C == u',' || C == u'?' || C == u'|'; }

// One level of parentheses; the cursor ends on the ")" that closes it, or
// at the end of the text.
TySyntaxNode ParseLevel(IxXMLSyntaxWriter& Writer, StringView M, size_t& P, bool& TextAllowed) {
  // Group is made at the first separator, which also decides its kind; Last is the item not yet
  // attached to it. So "(a)" gives the bare reference to a, and "(a,b*)" a sequence of a and a
  // repetition of b.
  TySyntaxNode Group, Last;
  while (P < M.size()) {
    TySyntaxNode Item;
    if (M[P] == u'(') {
      ++P;
      Item = ParseLevel(Writer, M, P, TextAllowed);
      // Stepping over the ")" lets the suffix test below see what follows it, so in "(a|b)*" the
      // repetition wraps the whole choice.
      if (P < M.size()) ++P;
    } else {
      const size_t Start = P;
      while (P < M.size() && !EndsName(M[P])) ++P;
      const StringView Name = M.substr(Start, P - Start);
      // Text makes no node, only the flag: "(#PCDATA|a)*" gives a repetition of a with TextAllowed
      // set. The flag is never reset here, so the caller must start it at false.
      if (Name == u"#PCDATA") TextAllowed = true;
      else if (!Name.empty()) Item = Writer.CreateElementRef(nullptr, Name);
    }
    if (Item) {
      if (P < M.size() && (M[P] == u'*' || M[P] == u'+' || M[P] == u'?')) {
        TySyntaxNode Wrap = M[P] == u'?' ? Writer.CreateGroup(nullptr, u"optional")
                                         : Writer.CreateRepetition(nullptr, M[P] == u'*' ? 0 : 1, -1);
        Writer.AddChild(Wrap, Item);
        Item = Wrap;
        ++P;
      }
      Last = Item;
      if (P >= M.size()) continue;
      const Char C = M[P];
      if (C == u')') break;
      if (C == u',' || C == u'|') {
        if (!Group) Group = Writer.CreateGroup(nullptr, C == u',' ? u"sequence" : u"choice");
        Writer.AddChild(Group, Item);
        Last = nullptr;
      } else {
        continue;
      }
    } else if (P < M.size() && M[P] == u')') {
      break;
    }
    // Passes the separator, or a suffix that has no node to wrap, as the "*" of "(#PCDATA)*". An
    // empty name does not move the cursor, so without this step the loop would not end.
    if (P < M.size()) ++P;
  }
  if (!Group) return Last;
  if (Last) Writer.AddChild(Group, Last);
  return Group;
}

// The values of an enumeration's inner text split at every vertical bar,
// sorted, each once (the values are not trimmed).
Ref<IyFastStringDictionary> Enumeration(StringView Inner) {
  Ref<CyFastStringDictionary> Values = New<CyFastStringDictionary>();
  size_t Start = 0;
  for (;;) {
    const size_t Bar = Inner.find(u'|', Start);
    const StringView Value = Inner.substr(Start, Bar == StringView::npos ? StringView::npos : Bar - Start);
    Values->Insert(Value.data(), static_cast<Integer>(Value.size()));
    // The test stands after the insertion so that the text behind the last bar counts too:
    // "yes|no" inserts "yes" from 0, then "no" from 4.
    if (Bar == StringView::npos) break;
    Start = Bar + 1;
  }
  return Values;
}
}  // namespace

IxXMLSyntaxWriter::TyNode TxDTD2Syntax::ParseContentModel(IxXMLSyntaxWriter& Writer, StringView Model,
                                                          bool& TextAllowed) {
  size_t P = 0;
  TySyntaxNode Result;
  // A ")" that closes nothing (the reader never writes one) ends the text.
  while (P < Model.size()) {
    TySyntaxNode Item = ParseLevel(Writer, Model, P, TextAllowed);
    // A later round that yields nothing, such as one that meets only a stray ")", must not wipe
    // out the model already found.
    if (Item) Result = Item;
    if (P < Model.size()) ++P;
  }
  return Result;
}

bool TxDTD2Syntax::TranslateURL(StringView Version, StringView SystemID, bool IsExternal,
                                const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                                Ref<IyXMLError>& XMLError) {
  // A guard object, so that the lists are emptied on the early return and on exceptions as well;
  // the map holds nodes of this run's writer.
  struct TyForget {
    TxDTD2Syntax& Self;
    ~TyForget() { Self.Forget(); }
  } Cleanup{*this};
  Forget();
  try {
    _XMLSyntaxWriter = New<TxXMLSyntaxWriter>(XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, Version, StringView(),
                                              StringView(), SystemID, swDTD);
    if (!Parse(SystemID, IsExternal)) {
      // Position, message and code come from the reader, where ResolveEntityEvent also puts its
      // own code and message.
      XMLError = CyXMLError::Create_CCC(SystemID, _MSSAX->getLine(), _MSSAX->getChar(), _MSSAX->getErrorMessage(),
                                        _MSSAX->getErrorCode());
      _XMLSyntaxWriter = nullptr;
      return false;
    }
    // The attribute lists once every element is declared, so that a list
    // may stand before its element; the external entities are reported
    // open a second time for them.
    for (const String& URL : std::vector<String>(std::move(_Opened))) DoOpen(URL);
    for (const TyAttributeDecl& D : _AttributeDecls) {
      std::array<StringView, 5> Texts;
      // The five texts lie end to end from Start. Sizes 1, 2, 2, 9, 0 ("a", "id", "ID",
      // "#REQUIRED", "") at Start 0 give pieces at 0, 1, 3, 5 and 14. The views stay valid because
      // nothing is appended to _AttributeTexts during the replay.
      size_t At = D.Start;
      for (size_t I = 0; I < Texts.size(); At += D.Sizes[I++])
        Texts[I] = StringView(_AttributeTexts).substr(At, D.Sizes[I]);
      AttributeDeclEvent(Texts[0], Texts[1], Texts[2], Texts[3], Texts[4]);
    }
    DoClose(SystemID);
    _XMLSyntaxWriter->Flush();
    _XMLSyntaxWriter = nullptr;
    XMLError = nullptr;
    return true;
  } catch (const std::exception& E) {
    _XMLSyntaxWriter = nullptr;
    XMLError = CyXMLError::Create_DDD(SystemID, u"Unspecified DTD2Syntax error.\r\n%s.", {ExceptionMessageW(E)});
    return false;
  }
}

bool TxDTD2Syntax::TranslateURL(StringView Version, StringView SystemID, bool IsExternal,
                                const Ref<IyBlob>& XMLSyntaxBlob, const Ref<IyLocalURL>& XMLSyntaxSynFileLocalURL,
                                Ref<IyXMLErr>& XMLErr) {
  Ref<IyXMLError> XMLError;
  if (TranslateURL(Version, SystemID, IsExternal, XMLSyntaxBlob, XMLSyntaxSynFileLocalURL, XMLError)) {
    XMLErr = nullptr;
    return true;
  }
  XMLErr = New<CyMSXMLErrByXMLError>(New<CyMS6XMLProcessor>()->getProcessorInfo(), XMLError);
  return false;
}

void TxDTD2Syntax::Forget() noexcept {
  _AttributeListsByName.clear();
  _AttributeDecls.clear();
  _AttributeTexts.clear();
  _Opened.clear();
}

bool TxDTD2Syntax::Parse(StringView SystemID, bool IsExternal) {
  _MSSAX = CreateMSSAX(false, true, false, OptionBit(AttributeDecl) | OptionBit(ElementDecl), OptionBit(DTD));
  _MSSAX->setOnAttributeDecl([this](IxMSSAX*, PChar E, Integer EN, PChar A, Integer AN, PChar T, Integer TN, PChar D,
                                    Integer DN, PChar V, Integer VN, bool&) {
    // Start is taken before the texts are appended. Offsets are kept instead of views, since the
    // string may move in memory as it grows.
    TyAttributeDecl& Decl = _AttributeDecls.emplace_back(TyAttributeDecl{_AttributeTexts.size(), {}});
    const std::array<StringView, 5> Texts = {View(E, EN), View(A, AN), View(T, TN), View(D, DN), View(V, VN)};
    for (size_t I = 0; I < Texts.size(); ++I) {
      _AttributeTexts += Texts[I];
      Decl.Sizes[I] = Texts[I].size();
    }
  });
  _MSSAX->setOnElementDecl([this](IxMSSAX* S, PChar N, Integer NN, PChar M, Integer MN, bool&) {
    ElementDeclEvent(S, View(N, NN), View(M, MN));
  });
  _MSSAX->setOnInternalEntityDecl([this](IxMSSAX*, PChar N, Integer NN, PChar V, Integer VN, bool&) {
    InternalEntityDeclEvent(View(N, NN), View(V, VN));
  });
  _MSSAX->setOnResolveEntity([this](IxMSSAX*, PChar P, Integer PN, PChar S, Integer SN, TyDOMVariant& Input, bool&) {
    ResolveEntityEvent(View(P, PN), View(S, SN), Input);
  });
  // Asks the reader to stop where the DTD ends; the content of a document with an internal DTD is
  // of no use here.
  _MSSAX->setOnEndDTD([](IxMSSAX*, bool& Quit) { Quit = true; });
  _MSSAX->setOnComment([this](IxMSSAX*, PChar C, Integer CN, bool&) { CommentEvent(View(C, CN)); });
  return _MSSAX->ParseURL(SystemID, IsExternal ? dtExternalDTD : dtInternalDTD);
}

void TxDTD2Syntax::DoOpen(StringView SystemID) {
  _XMLSyntaxWriter->CreateSchema(SystemID);
  if (_OnOpen) _OnOpen(this, SystemID);
}

void TxDTD2Syntax::DoProcess(StringView, StringView) {}

void TxDTD2Syntax::DoClose(StringView SystemID) {
  if (_OnClose) _OnClose(this, SystemID);
}

void TxDTD2Syntax::ElementDeclEvent(IxMSSAX* MSSAX, StringView Name, StringView Model) {
  DoProcess(MSSAX->getSystemID(), Name);
  IxXMLSyntaxWriter& W = *_XMLSyntaxWriter;
  bool TextAllowed = false, IsEmpty = false;
  TySyntaxNode Item;
  if (Model == u"ANY") Item = W.CreateAny(nullptr, {}, {u"##any"});
  else if (Model == u"EMPTY") IsEmpty = true;
  else if (Model == u"(#PCDATA)") TextAllowed = true;
  else Item = ParseContentModel(W, Model, TextAllowed);
  const TySyntaxNode Element = W.CreateElement(W.getElements(), Name, StringView(), StringView());
  const TySyntaxNode ComplexType = W.CreateComplexType(Element, IsEmpty, TextAllowed, StringView(), false);
  // The type's first child is its attribute list.
  if (!_AttributeListsByName.contains(Name)) _AttributeListsByName.emplace(String(Name), ComplexType->Get_firstChild());
  // Item is null for EMPTY and for text-only models, "(#PCDATA)*" included; the content container
  // then gets no child.
  if (Item) W.AddChild(ComplexType->Get_lastChild()->Get_firstChild(), Item);
}

void TxDTD2Syntax::AttributeDeclEvent(StringView ElementName, StringView AttributeName, StringView Type_,
                                      StringView ValueDefault, StringView Value) {
  IxXMLSyntaxWriter& W = *_XMLSyntaxWriter;
  const auto Found = _AttributeListsByName.find(ElementName);
  // Attributes of an element that was never declared are dropped.
  if (Found == _AttributeListsByName.end()) return;
  const TySyntaxNode& Container = Found->second;
  if (AttributeName == u"xmlns" || AttributeName.starts_with(u"xmlns:") || AttributeName.starts_with(u"xsi:")) return;
  const String V = yString::Normalize(Value);
  StringView Use = u"optional";
  String AttributeType;
  Ref<IyFastStringDictionary> Values;
  // A fixed attribute becomes an enumeration of its one normalized value; its declared type is not
  // looked at, and AttributeType stays empty.
  if (ValueDefault == u"#FIXED") {
    Use = u"fixed";
    Ref<CyFastStringDictionary> Fixed = New<CyFastStringDictionary>();
    Fixed->Insert(V.data(), static_cast<Integer>(V.size()));
    Values = Fixed;
  } else {
    if (ValueDefault == u"#REQUIRED") Use = u"mandatory";
    // Only the text inside the parentheses is split: "(a|b)" passes "a|b". In "NOTATION (a|b)", 14
    // characters long, the inner text starts at 10 and is 14 - 11 = 3 long.
    if (Type_.starts_with(u"(") && Type_.size() >= 2) Values = Enumeration(Type_.substr(1, Type_.size() - 2));
    else if (Type_.starts_with(u"NOTATION ") && Type_.size() >= 11)
      Values = Enumeration(Type_.substr(10, Type_.size() - 11));
    else DTDDatatypeToUniversalName(Type_, AttributeType);
  }
  const TySyntaxNode Attribute = W.CreateAttribute(Container, AttributeName, Use, AttributeType, V);
  W.CreateSimpleTypeEnumerated(Attribute, StringView(), Values);
}

void TxDTD2Syntax::InternalEntityDeclEvent(StringView Name, StringView Value) {
  // SAX reports a parameter entity with a leading "%"; only general entities are written.
  if (!Name.starts_with(u"%")) _XMLSyntaxWriter->CreateEntity(Name, Value);
}

void TxDTD2Syntax::ResolveEntityEvent(StringView PublicID, StringView SystemID, TyDOMVariant& Input) {
  const String URL = InternalProtocolURLToFileURL(SystemID);
  // The reader has refused what the engine refuses for the whole reading
  // (a URL built from an entity's text, a server's document reaching a
  // local file); the entity's own referrer (the DTD or entity the
  // reference stands in) decides the rest, unless the catalogs chose it.
  const String Referrer = InternalProtocolURLToFileURL(_MSSAX->getSystemID());
  // By the public identifier too: a module that the catalogs know only by
  // it (the entity sets of XHTML) is read from where they map it.
  const String Resolved = ResolverInstance()->ResolveDTDToURL(PublicID, URL);
  try {
    if (Resolved == URL && !Referrer.empty()) CheckGrammarPart(Referrer, URL);
  } catch (const std::exception& E) {
    _MSSAX->setErrorCode(INET_E_OBJECT_NOT_FOUND);
    _MSSAX->setErrorMessage(ExceptionMessageW(E));
    throw;
  }
  // Comes after the check, so a refused entity is not reported as opened. The URL before catalog
  // mapping is the one reported and kept for the second round.
  DoOpen(URL);
  _Opened.push_back(URL);
  try {
    Input = TyDOMVariant(Ref<IyObject>(OpenGrammarSource(New<CyURL>(StringView(Resolved), true))));
  } catch (const std::exception& E) {
    // The reader's error names the entity that could not be read.
    _MSSAX->setErrorCode(INET_E_OBJECT_NOT_FOUND);
    // Names the resolved address, the one actually tried, which differs from URL when a catalog
    // mapped it.
    _MSSAX->setErrorMessage(
        ExceptionMessageW(E) + u"\r\n\r\n" +
        FormatText(u"Cannot open \"%s\".", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(StringView(Resolved))}));
    throw;
  }
}

void TxDTD2Syntax::CommentEvent(StringView Chars) {
  // "doc:Title" writes "Title"; a bare "doc:" or a blank before the mark leaves the comment
  // ignored.
  if (Chars.size() > 4 && Chars.starts_with(u"doc:")) _XMLSyntaxWriter->WriteElementAnnotation(Chars.substr(4));
}
