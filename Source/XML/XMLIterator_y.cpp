/*
 * Turns the tokens of a line-based XML scanner into nodes, one at a time: declarations,
 * instructions, the document type and element tags, while text, comments and CDATA are passed
 * over. The constructor already gathers the first node, and Next() moves on from there. Take()
 * feeds tokens to BeginNode(), SetName(), the Value methods and FinishNode(), which share
 * _CurrentNode and the attribute in progress. FinishNode() resolves names through the namespace
 * stack, so nodes have to be finished in document order. Entities collected from the document type
 * stay in _GeneralEntityRefs and are expanded in later attribute values.
 */
#include "XML/XMLIterator_y.h"

#include <algorithm>
#include <set>

#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "XML/XMLParser_xT.h"

namespace G = XMLParserGroup;

// ---- Namespace stack -----------------------------------------------------------

CyXMLIteratorPNA::CyXMLIteratorPNA() {
  // Room for a few declarations: a head rarely has more, and a large
  // reserve costs every small document an allocation of its own.
  _Current.reserve(8);
  _Stack.reserve(8);
  // This bottom entry lets Add work before the first Push, since Add and Pop do nothing on an
  // empty stack.
  _Stack.push_back(0);
  // Binds the empty prefix to the empty namespace, so that looking up an unprefixed name before
  // any default namespace is declared gives an empty string and not null.
  _Current.emplace_back();
}

// The binding is appended even when the prefix is already listed, since Lookup takes the newest.
// The URI is trimmed, so " urn:a " and "urn:a" name one namespace.
void CyXMLIteratorPNA::Add(StringView Prefix, StringView NamespaceURI) {
  if (_Stack.empty()) return;
  _Current.push_back({String(Prefix), yString::Trim(NamespaceURI)});
}

// Leaves NamespaceURI as it was when the prefix is unknown. A prefix bound to the empty URI still
// counts as found.
bool CyXMLIteratorPNA::Find(StringView Prefix, String& NamespaceURI) {
  const String* URI = Lookup(Prefix);
  if (URI) NamespaceURI = *URI;
  return URI;
}

// Searches from the newest binding back, so a redeclared prefix hides the older one. The result
// points into _Current: use it before the next Add or Pop, which may move or remove the entry.
const String* CyXMLIteratorPNA::Lookup(StringView Prefix) const {
  for (auto It = _Current.rbegin(); It != _Current.rend(); ++It)
    if (It->Prefix == Prefix) return &It->NamespaceURI;
  return nullptr;
}

// Saves the present head and moves it to the end of the list: with 3 bindings held, the head
// becomes 3, and later ones lie behind it.
void CyXMLIteratorPNA::Push() {
  _Stack.push_back(_CurrentHead);
  _CurrentHead = _Current.size();
}

// Drops the bindings added since the matching Push, then restores the head saved there: with the
// head at 3 and 5 bindings held, the last 2 go.
void CyXMLIteratorPNA::Pop() {
  if (_Stack.empty()) return;
  _Current.resize(_CurrentHead);
  _CurrentHead = _Stack.back();
  _Stack.pop_back();
}

// Hands over the bindings oldest first. Entries with an empty URI, such as the one the constructor
// makes, are left out.
Ref<IyXMLPrefixMappings> CyXMLIteratorPNA::CreateXMLPrefixMappings() {
  const Ref<IyXMLPrefixMappings> M = New<CyXMLPrefixMappings>();
  for (const TyXMLIteratorPNA& E : _Current)
    if (!E.NamespaceURI.empty()) M->setNamespaceURIByPrefix(E.Prefix, E.NamespaceURI);
  return M;
}

// ---- Reference expansion ---------------------------------------------------------

namespace {

bool IsXMLWhitespace(Char C) { return C == 0x09 || C == 0x0A || C == 0x0D || C == 0x20; }

// Null for any other name. Expand asks here before it looks at the declared entities, so a
// document that declares "lt" itself does not change what the reference yields.
const Char* Predefined(StringView Name) {
  if (Name == u"amp") return u"&";
  if (Name == u"apos") return u"'";
  if (Name == u"gt") return u">";
  if (Name == u"lt") return u"<";
  if (Name == u"quot") return u"\"";
  return nullptr;
}

// State of one ExpandReferences call, shared by its nested Expand calls: the names now open and
// the length produced so far. After an exception Open may still hold names, so an expander is not
// to be used again.
struct TyExpander {
  // Null when only character references and the five predefined names are to be expanded.
  const std::map<String, String>* Entities;
  std::set<String> Open;  // entities being expanded: a self-reference stays as written
  size_t Produced = 0;

  // Called before the text is appended, so an expansion over the limit fails before it grows the
  // result. Replacement text is counted once, at the depth where it is produced, and not again
  // when the outer levels take it over.
  void Count(size_t Length) {
    Produced += Length;
    if (Produced > CyXMLIterator::MaxExpandedLength)
      throw QuillException(u"The entity expansion exceeds %d characters.", {Integer(CyXMLIterator::MaxExpandedLength)});
  }
  // Each character of Text gets the span of the whole reference. In "a&lt;b" the "<" spans 1 to 5,
  // while "a" spans 0 to 1 and "b" 5 to 6.
  void Emit(CyXMLIterator::TyExpansion& X, StringView Text, Integer Start, Integer End) {
    Count(Text.size());
    X.Text += Text;
    X.Start.insert(X.Start.end(), Text.size(), Start);
    X.End.insert(X.End.end(), Text.size(), End);
  }
  // Raw[From, To) as it stands: each character spans itself.
  void EmitRun(CyXMLIterator::TyExpansion& X, StringView Raw, size_t From, size_t To) {
    Count(To - From);
    X.Text.append(Raw.substr(From, To - From));
    for (size_t I = From; I < To; ++I) {
      X.Start.push_back(Integer(I));
      X.End.push_back(Integer(I + 1));
    }
  }

  // Appends the expansion of Raw to X; Depth counts the replacement texts
  // being expanded around it.
  void Expand(CyXMLIterator::TyExpansion& X, StringView Raw, Integer Depth) {
    const size_t N = Raw.size();
    size_t I = 0;
    while (I < N) {
      const Integer Amp = Integer(I);
      if (Raw[I] != u'&') {
        // The run reaches to the next "&", or to the end when find gives npos.
        const size_t Next = std::min(Raw.find(u'&', I), N);
        EmitRun(X, Raw, I, Next);
        I = Next;
        continue;
      }
      if (I + 1 < N && Raw[I + 1] == u'#') {
        // Just a lowercase "x" selects hexadecimal. "&#X41;" is read as decimal, finds no digit
        // and throws.
        const bool Hex = I + 2 < N && Raw[I + 2] == u'x';
        size_t J = I + (Hex ? 3 : 2);
        uint32_t Value = 0;
        bool TooLarge = false;
        const size_t DigitsStart = J;
        for (; J < N; ++J) {
          const Char C = Raw[J];
          int D = -1;
          if (C >= u'0' && C <= u'9') D = C - u'0';
          else if (Hex && C >= u'a' && C <= u'f') D = C - u'a' + 10;
          else if (Hex && C >= u'A' && C <= u'F') D = C - u'A' + 10;
          if (D < 0) break;
          Value = Value * (Hex ? 16 : 10) + uint32_t(D);
          // Holding the value at 0x110000 keeps the next multiplication within 32 bits, however
          // many digits follow: 0x110000 * 16 + 15 still fits, and is again above the limit.
          if (Value > 0x10FFFF) TooLarge = true, Value = 0x110000;
        }
        const StringView NoDigits = Hex ? StringView(
                                              u"A hexadecimal representation must immediately follow the "
                                              u"\"&#x\" in a character reference.")
                                        : StringView(
                                              u"A decimal representation must immediately follow the \"&#\" "
                                              u"in a character reference.");
        // Missing digits are reported before a missing ";", so "&#" gives the first message and
        // "&#65" the second.
        if (J == DigitsStart) throw QuillException(NoDigits);
        if (J >= N || Raw[J] != u';') throw QuillException(u"The character reference must end with ';'.");
        if (TooLarge) throw QuillException(NoDigits);
        Char Units[2];
        size_t Count = 1;
        if (Value > 0xFFFF) {
          // Values above 0xFFFF take a surrogate pair. For "&#x1F600;" the rest is 0xF600, which
          // gives 0xD83D and 0xDE00, and both units span the 9 characters of the reference.
          Units[0] = Char(0xD800 + ((Value - 0x10000) >> 10));
          Units[1] = Char(0xDC00 + ((Value - 0x10000) & 0x3FF));
          Count = 2;
        } else {
          Units[0] = Char(Value);
        }
        Emit(X, StringView(Units, Count), Amp, Integer(J + 1));
        I = J + 1;
        continue;
      }
      // Whatever lies before the next ";" is taken as the name, blanks included. In "a & b; c" the
      // name is " b", which normally matches nothing and stays as written; "a & b" has no ";" and
      // throws.
      const size_t Semi = Raw.find(u';', I + 1);
      if (Semi == StringView::npos) throw QuillException(u"The entity reference must end with ';'.");
      const String Name(Raw.substr(I + 1, Semi - I - 1));
      const Integer After = Integer(Semi + 1);
      if (const Char* P = Predefined(Name)) {
        Emit(X, P, Amp, After);
      } else if (auto It = Entities ? Entities->find(Name) : decltype(Entities->end())();
                 Entities && It != Entities->end() && !Open.count(Name)) {
        // Depth is 0 for the text given to ExpandReferences and grows by one for each replacement
        // text entered, which bounds the recursion.
        if (Depth >= CyXMLIterator::MaxEntityDepth)
          throw QuillException(u"Entity references are nested more than %d deep.", {CyXMLIterator::MaxEntityDepth});
        CyXMLIterator::TyExpansion Inner;
        // The name is open just while its own replacement text is expanded. If "a" stands for
        // "x&a;y", then "&a;" becomes "x&a;y" and goes no further, yet a second "&a;" beside the
        // first is expanded again.
        Open.insert(Name);
        Expand(Inner, It->second, Depth + 1);
        Open.erase(Name);
        // Everything the reference produced comes from the reference.
        X.Text += Inner.Text;
        // The spans in Inner count from the start of the replacement text and mean nothing in Raw,
        // so each character takes the span of the reference instead.
        X.Start.insert(X.Start.end(), Inner.Text.size(), Amp);
        X.End.insert(X.End.end(), Inner.Text.size(), After);
      } else {
        // An undeclared name, or one already open, is no error: the reference is copied as
        // written.
        Emit(X, Raw.substr(I, Semi + 1 - I), Amp, After);
      }
      I = Semi + 1;
    }
  }
};

}  // namespace

// Start and End of the result run parallel to Text and hold, for each character, the offsets in
// Raw that it came from. Throws on a malformed character reference, a reference without ";", too
// deep nesting or too much output.
CyXMLIterator::TyExpansion CyXMLIterator::ExpandReferences(StringView Raw, const std::map<String, String>* Entities) {
  TyExpander E{Entities, {}, 0};
  TyExpansion X;
  E.Expand(X, Raw, 0);
  return X;
}

// ---- Reading tokens ----------------------------------------------------------------

CyXMLIterator::CyXMLIterator(const Ref<IyLineIterator>& LineIterator)
    : _LineIterator(LineIterator), _XMLIteratorPNA(New<CyXMLIteratorPNA>()), _XMLParser(New<TxXMLParser>()) {
  if (_LineIterator->getIsDone()) {
    Release();
    return;
  }
  StartLine(XMLParserStartStackG, XMLParserStartStackS);
  while (!IsDone()) {
    // Set again for each token, so it ends up as the line of the first one that is neither neutral
    // nor blank text.
    _DataStartsAtLine = Line();
    const Integer Group = _XMLParser->getGroup0();
    if (Group == G::NEUTRAL) {
      Skip();
    } else if (Group == G::TEXT) {
      const StringView T(_XMLParser->getText(), static_cast<size_t>(_XMLParser->getCount()));
      // Text other than blanks and tabs ahead of the first markup ends the iteration before any
      // node is made. _DataStartsAtLine then tells where that text stands.
      if (T.find_first_not_of(u" \t") != StringView::npos) {
        Release();
        return;
      }
      Skip();
    } else {
      _DataStartsWithXMLBracket = true;
      break;
    }
  }
  // The first node is gathered here, so a caller reads the current node first and calls Next()
  // afterwards.
  if (!IsDone()) Collect();
}

// Line() with the precondition checked: there is no current line once the iterator is done.
Integer CyXMLIterator::CurrentLine() {
  constexpr Integer AssertNotDone = 1;
  yAssert(!IsDone(), u"Source\\XML\\XMLIterator_y", AssertNotDone);
  return Line();
}

String CyXMLIterator::TokenText() { return String(_XMLParser->getText(), static_cast<size_t>(_XMLParser->getCount())); }

void CyXMLIterator::StartLine(NativeUInt StackG, NativeUInt StackS) {
  _XMLParser->First(_LineIterator->getCurrentText(), _LineIterator->getIsLastLine(), StackG, StackS);
  SettleOnToken();
}

// Moves on to later lines while the scanner has no token on this one.
void CyXMLIterator::SettleOnToken() {
  while (_XMLParser->getIsDone()) {
    // First() starts the scanner afresh on a new line, so the state that carries an open construct
    // over the line end has to be taken before the call.
    const NativeUInt StackG = _XMLParser->getStackG1(), StackS = _XMLParser->getStackS1();
    // When the line ended in CDATA, a comment or text, following lines are passed over unscanned
    // until the line iterator says one must be parsed. After any other group the very next line is
    // scanned, as it may continue a tag or a declaration.
    const bool Inside = _LastGroup == G::CDATA || _LastGroup == G::COMMENT || _LastGroup == G::TEXT;
    do {
      _LineIterator->Next();
    } while (!_LineIterator->getIsDone() && !_LineIterator->getMustParseCurrent() && Inside);
    if (_LineIterator->getIsDone()) {
      Release();
      return;
    }
    _XMLParser->First(_LineIterator->getCurrentText(), _LineIterator->getIsLastLine(), StackG, StackS);
  }
}

void CyXMLIterator::Skip() {
  // The group has to be noted before the scanner moves, because SettleOnToken needs it once the
  // line has no more tokens.
  _LastGroup = _XMLParser->getGroup0();
  _XMLParser->Next();
  SettleOnToken();
}

// Take() leaves the scanner on the token that completed the node. That token is skipped first, or
// it would be taken a second time.
void CyXMLIterator::Next() {
  if (IsDone()) return;
  Skip();
  Collect();
}

// Stops at the token that completes a node. If the input ends first, the node in progress is never
// finished and the iterator is done.
void CyXMLIterator::Collect() {
  while (!IsDone()) {
    if (Take()) return;
    Skip();
  }
}

// Applies the current token to the node being built and returns true when the token completes it.
// It does not move the scanner; that is left to Collect() and Next(). Groups without a case of
// their own change nothing.
bool CyXMLIterator::Take() {
  const Integer Group = _XMLParser->getGroup0();
  const Integer Symbol = _XMLParser->getSymbol0();
  switch (Group) {
    case G::DOCTYPE:
      switch (Symbol) {
        case 1:
          BeginNode();
          break;
        case 7: {
          // One token serves as both name and value here. ValueText fills the value parts and
          // ValueClose ends the attribute, which resets _CurrentNodeAttribute; that is why the
          // entry is then reached through back().
          AttributeName();
          ValueOpen(aqUnquoted);
          ValueText(nullptr);
          ValueClose();
          // The root element's name is its own value, and spans as it.
          TyAttribute& A = _CurrentNode.Attributes.back();
          A.Value = A.Name.QName;
          A.ValueLocation = A.NameLocation;
          break;
        }
        case 16:
        case 19: {
          // A literal in the document type has no name of its own, so it is stored under the name
          // "ATTRIBUTE" with the location of its first character.
          TyAttribute& A = EnsureAttribute();
          A.NameLocation = {Line(), _XMLParser->getOffset0(), -1, -1};
          A.Name = TyName{true, String(), u"ATTRIBUTE", u"ATTRIBUTE", u"ATTRIBUTE"};
          A.Value.clear();
          // The span leaves out one column at each end of the token. A token from 10 to 12 would
          // give the empty span 11 to 11, which is widened back to 10 to 12. Where a ValueClose
          // follows, it replaces the end set here.
          A.ValueLocation = {Line(), _XMLParser->getOffset0() + 1, Line(), _XMLParser->getOffset1() - 1};
          if (A.ValueLocation.Linepos == A.ValueLocation.Linepos2)
            --A.ValueLocation.Linepos, ++A.ValueLocation.Linepos2;
          A.ValueParts.clear();
          A.Quotes = aqQuoted;
          break;
        }
        case 18:
        case 21:
          ValueText(nullptr);
          break;
        case 17:
        case 20:
        case 49:
        case 52:
          ValueClose();
          break;
        case 3:
        case 35:
          FinishNode(ntDoctype);
          return true;
        default:
          break;
      }
      return false;
    case G::DT_DECL:
      if (Symbol == 1) AttributeName();
      // The name stands as an entry without a value. Dropping the pointer makes the next name or
      // literal start an entry of its own.
      if (Symbol == 1) _CurrentNodeAttribute = nullptr;
      return false;
    case G::DT_DECL_ENTITY:
      if (Symbol == 7) {
        _EntityName = TokenText();
        // A name whose Extra0 is set is remembered as not general, which keeps its value out of
        // the map below.
        _EntityIsGeneral = !_XMLParser->getExtra0();
      } else if ((Symbol == 18 || Symbol == 21) && _EntityIsGeneral && !_EntityName.empty()) {
        // The text is stored unexpanded. References in it are resolved when the entity is used, so
        // it may mention an entity declared further down.
        _GeneralEntityRefs[_EntityName] = TokenText();
      }
      return false;
    case G::ELEMENT_OPEN:
    case G::XMLModel:
    case G::XMLStylesheet:
      switch (Symbol) {
        case 1:
          BeginNode();
          break;
        case 6:
          SetName(_CurrentNode.Name, _CurrentNode.NameLocation);
          break;
        case 7:
          AttributeName();
          break;
        case 22:
        case 25:
        case 54:
        case 57:
          ValueOpen(aqQuoted);
          break;
        case 24:
        case 27:
        case 56:
        case 59:
          // Just the tags and instructions of this case expand the document's own entities. The
          // document type and the XML declaration pass null, so declared names stay as written
          // there.
          ValueText(&_GeneralEntityRefs);
          break;
        case 23:
        case 26:
        case 55:
        case 58:
          ValueClose();
          break;
        case 3:
        case 35:
          FinishNode(Group == G::ELEMENT_OPEN ? ntElementStart : Group == G::XMLModel ? ntXMLModel : ntXMLStylesheet);
          return true;
        case 4:
          // Of the three groups that share this case, only an element tag can end this way; for
          // the other two the token is ignored.
          if (Group != G::ELEMENT_OPEN) break;
          FinishNode(ntElement);
          return true;
        default:
          break;
      }
      return false;
    case G::ELEMENT_CLOSE:
      switch (Symbol) {
        case 2:
          BeginNode();
          break;
        case 6:
          SetName(_CurrentNode.Name, _CurrentNode.NameLocation);
          break;
        case 3:
        case 35:
          FinishNode(ntElementEnd);
          return true;
        default:
          break;
      }
      return false;
    case G::PI:
      switch (Symbol) {
        case 1:
          BeginNode();
          break;
        case 6:
          SetName(_CurrentNode.Name, _CurrentNode.NameLocation);
          break;
        case 5:
        case 28:
          if (_XMLParser->getCount() > 0) {
            const size_t Entry = size_t(std::max(0, Line() - _CurrentNode.Location.Line));
            if (_CurrentNode.Value.size() <= Entry) _CurrentNode.Value.resize(Entry + 1);
            _CurrentNode.Value[Entry] += TokenText();
          }
          break;
        case 3:
        case 35:
          FinishNode(ntPI);
          return true;
        default:
          break;
      }
      return false;
    case G::XML:
      switch (Symbol) {
        case 1:
          BeginNode();
          break;
        case 7:
          AttributeName();
          break;
        case 22:
        case 25:
        case 54:
        case 57:
          ValueOpen(aqQuoted);
          break;
        case 24:
        case 27:
        case 56:
        case 59:
          ValueText(nullptr);
          break;
        case 23:
        case 26:
        case 55:
        case 58:
          ValueClose();
          break;
        case 3:
        case 35:
          FinishNode(ntXMLDeclaration);
          return true;
        default:
          break;
      }
      return false;
    default:
      return false;
  }
}

// ---- Building nodes ------------------------------------------------------------------

// The node is emptied in place: its texts and lists keep their room for the
// next node. The name's local and universal forms are filled when the node
// is finished.
void CyXMLIterator::BeginNode() {
  TyNode& N = _CurrentNode;
  N.Location = {Line(), _XMLParser->getOffset0(), -1, -1};
  N.Name.IsValid = false;
  N.Name.Prefix.clear();
  N.Name.LocalName.clear();
  N.Name.QName.clear();
  N.Name.UName.clear();
  N.NameLocation = TyLocation();
  N.NamespaceURI.clear();
  N.Type_ = ntInvalid;
  N.Value.clear();
  // Attributes was just cleared, so a pointer kept from the previous node would dangle.
  N.Attributes.clear();
  _CurrentNodeAttribute = nullptr;
}

// The QName alone: the prefix, local name and universal name follow from it
// when the node is finished (FinishNode), so a prefixed name is not
// copied three times only to be cut or replaced.
void CyXMLIterator::SetName(TyName& Name, TyLocation& Location) {
  const StringView T(_XMLParser->getText(), static_cast<size_t>(_XMLParser->getCount()));
  // An invalid name is kept all the same, marked by IsValid, so that its text and location remain
  // available.
  Name.IsValid = CyXMLNames::IsName(T);
  Name.Prefix.clear();
  Name.LocalName.clear();
  Name.QName.assign(T);
  Name.UName.clear();
  Location = {Line(), _XMLParser->getOffset0(), Line(), _XMLParser->getOffset1()};
}

// Gives the attribute in progress or starts a new one. Name, opening, text and closing all go
// through here, so they work on the same entry until ValueClose or FinishNode resets the pointer.
// The pointer goes into the vector, so nothing else may add attributes while it is set.
TyAttribute& CyXMLIterator::EnsureAttribute() {
  if (!_CurrentNodeAttribute) {
    // Room for the few attributes a head's tags have, so the list does not
    // move its attributes while it grows.
    if (_CurrentNode.Attributes.capacity() == 0) _CurrentNode.Attributes.reserve(4);
    _CurrentNode.Attributes.emplace_back();
    _CurrentNodeAttribute = &_CurrentNode.Attributes.back();
  }
  return *_CurrentNodeAttribute;
}

void CyXMLIterator::AttributeName() {
  TyAttribute& A = EnsureAttribute();
  SetName(A.Name, A.NameLocation);
}

void CyXMLIterator::ValueOpen(TyAttributeQuotes Quotes) {
  TyAttribute& A = EnsureAttribute();
  A.Value.clear();
  A.ValueLocation.Line = Line();
  // The value starts after its opening quote; a quote the scanner only
  // supplied (a half-typed "b=>") takes no column.
  A.ValueLocation.Linepos = _XMLParser->getOffset0() + (_XMLParser->getTextIsMissing() ? 0 : 1);
  A.ValueParts.clear();
  A.Quotes = Quotes;
}

// Called for each token of a value, so a value written over several lines is collected piece by
// piece. Value receives the joined text, while ValueParts receives its words, each with its place
// in the source.
void CyXMLIterator::ValueText(const TyEntities* Entities) {
  TyAttribute& A = EnsureAttribute();
  if (_XMLParser->getCount() == 0) return;
  const StringView Raw(_XMLParser->getText(), static_cast<size_t>(_XMLParser->getCount()));
  // A value without references (most are) is its own expansion, each
  // character spanning itself: no expansion is made for it.
  const bool Plain = Raw.find(u'&') == StringView::npos;
  TyExpansion X;
  if (!Plain) {
    // A reference that can't be expanded does not stop the iteration: the piece is then used as
    // written, with each character spanning itself.
    try {
      X = ExpandReferences(Raw, Entities);
    } catch (const Exception&) {
      X.Text = String(Raw);
      X.Start.clear();
      X.End.clear();
      for (Integer I = 0; I < Integer(Raw.size()); ++I) X.Start.push_back(I), X.End.push_back(I + 1);
    }
  }
  const StringView Text = Plain ? Raw : StringView(X.Text);
  // The value is the pieces trimmed, joined by one blank.
  size_t B = 0, E = Text.size();
  while (B < E && IsXMLWhitespace(Text[B])) ++B;
  while (E > B && IsXMLWhitespace(Text[E - 1])) --E;
  // Pieces "a  b " and " c" give "a  b c": blanks inside a piece are kept, and a piece of nothing
  // but whitespace adds no separator.
  if (B < E) {
    if (!A.Value.empty()) A.Value += u' ';
    A.Value.append(Text.substr(B, E - B));
  }
  const Integer Line_ = Line(), Offset0 = _XMLParser->getOffset0();
  // Words are split in the expanded text, so whitespace that came from a reference separates them
  // too: "a&#x20;b" gives "a" at 0 to 1 and "b" at 7 to 8.
  for (size_t I = 0; I < Text.size();) {
    if (IsXMLWhitespace(Text[I])) {
      ++I;
      continue;
    }
    size_t J = I;
    while (J < Text.size() && !IsXMLWhitespace(Text[J])) ++J;
    // The end comes from the word's last character, not from the start of the next one. With the
    // token at offset 10, "x&lt;y" is the word "x<y" at 10 to 16. Words from one entity reference
    // all span that whole reference.
    const Integer Start = Plain ? Integer(I) : X.Start[I], End = Plain ? Integer(J) : X.End[J - 1];
    A.ValueParts.push_back({String(Text.substr(I, J - I)), {Line_, Offset0 + Start, Line_, Offset0 + End}});
    I = J;
  }
}

void CyXMLIterator::ValueClose() {
  TyAttribute& A = EnsureAttribute();
  A.ValueLocation.Line2 = Line();
  // The value ends at its closing quote. A supplied quote takes no column,
  // so a value whose quotes are both missing is the empty span where it
  // belongs; an empty quoted value spans its two quotes.
  const bool Missing = _XMLParser->getTextIsMissing();
  A.ValueLocation.Linepos2 = _XMLParser->getOffset1() - (Missing ? 0 : 1);
  // The lines are compared too, since equal columns on different lines do not make an empty value.
  // For quotes at 10 and 11 both ends come out as 11, and the span becomes 10 to 12.
  if (!Missing && A.ValueLocation.Line == A.ValueLocation.Line2 &&
      A.ValueLocation.Linepos == A.ValueLocation.Linepos2) {
    --A.ValueLocation.Linepos;
    ++A.ValueLocation.Linepos2;
  }
  _CurrentNodeAttribute = nullptr;
}

namespace {
// The name that declares namespaces; its length rules out nearly all others
// before the text is compared.
bool IsXmlns(const String& Name) { return Name.size() == 5 && Name == u"xmlns"; }

// The prefix and local name from the QName: split at its colon where
// namespaces apply, else the QName whole.
void SplitQName(TyName& Name, bool Namespaces) {
  // The first colon decides: "a:b:c" has the prefix "a" and the local name "b:c".
  const size_t Colon = Namespaces ? Name.QName.find(u':') : String::npos;
  if (Colon == String::npos) {
    Name.Prefix.clear();
    Name.LocalName.assign(Name.QName);
  } else {
    Name.Prefix.assign(Name.QName, 0, Colon);
    Name.LocalName.assign(Name.QName, Colon + 1);
  }
}
}  // namespace

// Completes the names and closes the node. For a document type, entries with neither name nor
// value are dropped first, such as one left by a missing root name.
void CyXMLIterator::FinishNode(TyNodeType Type) {
  _CurrentNode.Type_ = Type;
  _CurrentNodeAttribute = nullptr;
  auto& Attributes = _CurrentNode.Attributes;
  if (Type == ntDoctype)
    std::erase_if(Attributes, [](const TyAttribute& A) { return A.Name.QName.empty() && A.Value.empty(); });
  // Names of declarations, instructions and the document type stand as
  // written.
  if (Type != ntElement && Type != ntElementStart && Type != ntElementEnd) {
    auto AsWritten = [](TyName& Name) {
      SplitQName(Name, false);
      Name.UName.assign(Name.QName);
    };
    AsWritten(_CurrentNode.Name);
    for (TyAttribute& A : Attributes) AsWritten(A.Name);
    return;
  }
  SplitQName(_CurrentNode.Name, true);
  // All declarations of the tag are added before any name is resolved, because a tag may use a
  // prefix ahead of its declaration, as in <p:a p:b="1" xmlns:p="urn:x">. Here p:a becomes
  // "{urn:x}a".
  for (TyAttribute& A : Attributes) {
    SplitQName(A.Name, true);
    if (IsXmlns(A.Name.QName)) _XMLIteratorPNA->Add(String(), A.Value);
    else if (IsXmlns(A.Name.Prefix)) _XMLIteratorPNA->Add(A.Name.LocalName, A.Value);
  }
  // A name bound to a namespace is "{namespace}local"; any other stands as
  // its QName.
  auto Resolve = [&](TyName& Name, String& NamespaceURI) {
    // An unbound prefix and an empty URI are treated alike: NamespaceURI stays empty and no error
    // is raised. The pointer stays good because nothing is added to the stack while names are
    // resolved.
    const String* URI = _XMLIteratorPNA->Lookup(Name.Prefix);
    if (!URI || URI->empty()) {
      Name.UName.assign(Name.QName);
      return;
    }
    Name.UName.clear();
    Name.UName.reserve(URI->size() + Name.LocalName.size() + 2);
    Name.UName.append(u"{").append(*URI).append(u"}").append(Name.LocalName);
    NamespaceURI.assign(*URI);
  };
  // Resolving comes before Push and Pop, so the name of an end tag is looked up while the bindings
  // from inside the element are still listed.
  Resolve(_CurrentNode.Name, _CurrentNode.NamespaceURI);
  // The default namespace covers elements but not attributes, so an unprefixed attribute is not
  // looked up and keeps an empty NamespaceURI.
  for (TyAttribute& A : Attributes)
    if (!A.Name.Prefix.empty()) Resolve(A.Name, A.NamespaceURI);
    else A.Name.UName.assign(A.Name.QName);
  if (Type == ntElementStart) _XMLIteratorPNA->Push();
  if (Type == ntElementEnd) _XMLIteratorPNA->Pop();
}

// ---- Attribute queries -------------------------------------------------------------------

PyAttribute CyXMLIterator::FindAttributeBy(StringView NamespaceURI, StringView LocalName, bool WithValue) {
  // The first match decides. With WithValue set, an empty first match gives null even if a
  // duplicate further on has a value.
  for (TyAttribute& A : _CurrentNode.Attributes)
    if (A.NamespaceURI == NamespaceURI && A.Name.LocalName == LocalName)
      return WithValue && A.Value.empty() ? nullptr : &A;
  return nullptr;
}

// Compares the name as written, prefix included, so the result depends on the prefix the document
// chose. The pointer leads into the current node and is good until Next() builds another.
PyAttribute CyXMLIterator::FindAttributeBy(StringView QName, bool WithValue) {
  for (TyAttribute& A : _CurrentNode.Attributes)
    if (A.Name.QName == QName) return WithValue && A.Value.empty() ? nullptr : &A;
  return nullptr;
}

// Attribute is overwritten in either case and is null when nothing matches. An empty NamespaceURI
// matches unprefixed attributes and those whose prefix is unbound.
bool CyXMLIterator::FindAttribute(StringView NamespaceURI, StringView LocalName, PyAttribute& Attribute) {
  Attribute = FindAttributeBy(NamespaceURI, LocalName, false);
  return Attribute;
}
bool CyXMLIterator::FindAttribute(StringView QName, PyAttribute& Attribute) {
  Attribute = FindAttributeBy(QName, false);
  return Attribute;
}
bool CyXMLIterator::FindAttributeWithValue(StringView NamespaceURI, StringView LocalName, PyAttribute& Attribute) {
  Attribute = FindAttributeBy(NamespaceURI, LocalName, true);
  return Attribute;
}
bool CyXMLIterator::FindAttributeWithValue(StringView QName, PyAttribute& Attribute) {
  Attribute = FindAttributeBy(QName, true);
  return Attribute;
}
bool CyXMLIterator::FindAttribute(StringView NamespaceURI, StringView LocalName) {
  return FindAttributeBy(NamespaceURI, LocalName, false);
}
bool CyXMLIterator::FindAttribute(StringView QName) { return FindAttributeBy(QName, false); }
bool CyXMLIterator::FindAttributeWithValue(StringView NamespaceURI, StringView LocalName) {
  return FindAttributeBy(NamespaceURI, LocalName, true);
}
bool CyXMLIterator::FindAttributeWithValue(StringView QName) { return FindAttributeBy(QName, true); }

// An absent attribute and one with an empty value both give the empty string; FindAttribute tells
// them apart.
String CyXMLIterator::GetAttributeValue(StringView NamespaceURI, StringView LocalName) {
  const PyAttribute A = FindAttributeBy(NamespaceURI, LocalName, false);
  return A ? A->Value : String();
}
String CyXMLIterator::GetAttributeValue(StringView QName) {
  const PyAttribute A = FindAttributeBy(QName, false);
  return A ? A->Value : String();
}
// An absent attribute gives a default TyLocation, as in the other location queries below.
TyLocation CyXMLIterator::GetAttributeNameLocation(StringView NamespaceURI, StringView LocalName) {
  const PyAttribute A = FindAttributeBy(NamespaceURI, LocalName, false);
  return A ? A->NameLocation : TyLocation();
}
TyLocation CyXMLIterator::GetAttributeNameLocation(StringView QName) {
  const PyAttribute A = FindAttributeBy(QName, false);
  return A ? A->NameLocation : TyLocation();
}
TyLocation CyXMLIterator::GetAttributeValueLocation(StringView NamespaceURI, StringView LocalName) {
  const PyAttribute A = FindAttributeBy(NamespaceURI, LocalName, false);
  return A ? A->ValueLocation : TyLocation();
}
TyLocation CyXMLIterator::GetAttributeValueLocation(StringView QName) {
  const PyAttribute A = FindAttributeBy(QName, false);
  return A ? A->ValueLocation : TyLocation();
}

// Collects copies, which outlast the current node, unlike the pointers from FindAttribute. With an
// empty NamespaceURI the list normally includes the xmlns declarations too, since their names are
// bound to no namespace.
bool CyXMLIterator::FindAttributes(StringView NamespaceURI, TyArrayOfAttribute& Attributes) {
  Attributes.clear();
  for (const TyAttribute& A : _CurrentNode.Attributes)
    if (A.NamespaceURI == NamespaceURI) Attributes.push_back(A);
  return !Attributes.empty();
}
