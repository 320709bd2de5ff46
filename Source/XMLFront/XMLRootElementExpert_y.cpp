/*
 * Reads the prolog and the root start tag of an XML text token by token into a list of nodes with
 * their places, and turns requests such as associating a grammar into range replacements in an
 * editor. Parse fills _Nodes, DeriveReferences then takes the pointers and strings out of them,
 * and SplitSchemaLocation cuts the schema-location value into pairs. The editing methods work out
 * a range from stored places and hand it to setText, which changes the editor's text and runs
 * Parse again. That rebuild destroys the old nodes, so an operation of several steps has to copy
 * the places it needs or fetch its pointers anew in between. Such operations run inside InBlock,
 * whose calls nest.
 */
#include "XMLFront/XMLRootElementExpert_y.h"

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "XML/XMLParser_xT.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

namespace {

// The unit name and the codes go to yAssert, for preconditions the caller has broken. Trouble in
// the text itself is raised as QuillException instead.
constexpr StringView XMLRootElementExpertUnit = u"Source\\XML\\XMLRootElementExpert_y";
constexpr Integer AssertNoEditor = 100;
constexpr Integer AssertAttributeExists = 200;
constexpr Integer AssertAttributeMissing = 210;
constexpr Integer AssertNodeIndex = 300;
constexpr Integer AssertCannotAssociate = 400;
constexpr Integer AssertNoFiletype = 410;

// AssociateXMLSchema binds this to the prefix xsi, the prefix that the lookups in this unit spell
// out literally.
constexpr StringView XSINamespaceURI = u"http://www.w3.org/2001/XMLSchema-instance";

// A place the edit needs that the text does not have yet (a start tag or
// value still being typed): an error the user sees, not a failed check.
void NeedPlace(Integer Line, Integer Linepos) {
  // Places start at 1 and unseen ones hold -1, so this one test catches a node or attribute that
  // was not closed. It has to run before the editor is called.
  if (Line < 1 || Linepos < 1) throw QuillException(u"The start tag is not complete.");
}

// The four white space characters of XML. CR and LF must be among them because TextBetween joins
// the lines of a value with them, and SplitSchemaLocation relies on no token containing a line
// break.
bool IsSeparator(Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; }

// The MISSING form counts like the plain symbol, so either one gives a node its tail in Parse.
bool IsClose(Integer Symbol) { return Symbol == S::CLOSE || Symbol == S::CLOSE + S::MISSING; }

// Either kind of string opening starts a value, plain or in its MISSING form; Parse takes the
// value's head from the end of this token.
bool IsValueOpen(Integer Symbol) {
  return Symbol == S::STRING1_V_OPEN || Symbol == S::STRING2_V_OPEN || Symbol == S::STRING1_V_OPEN + S::MISSING ||
         Symbol == S::STRING2_V_OPEN + S::MISSING;
}

// Counterpart of IsValueOpen: the start of this token is the value's tail, its end the attribute's
// tail.
bool IsValueClose(Integer Symbol) {
  return Symbol == S::STRING1_V_CLOSE || Symbol == S::STRING2_V_CLOSE || Symbol == S::STRING1_V_CLOSE + S::MISSING ||
         Symbol == S::STRING2_V_CLOSE + S::MISSING;
}

// Groups whose attributes Parse collects. A plain PI is not among them: it gets a node and a Tag,
// but its Attributes stay empty.
bool HasAttributes(Integer Group) {
  return Group == G::XML || Group == G::XMLModel || Group == G::XMLStylesheet || Group == G::ELEMENT_OPEN;
}

}  // namespace

// Leaves _Editor nil; InBlock then fails its assertion, which is what makes such an expert
// read-only.
CyXMLRootElementExpert::CyXMLRootElementExpert(const Ref<IxTextItems>& EditorTextItems)
    : _EditorTextItems(EditorTextItems) {
  Parse();
}

// The line items are fetched from the editor once and read again by each later Parse, so this list
// must show the changes made through the editor's setText.
CyXMLRootElementExpert::CyXMLRootElementExpert(const Ref<IyXMLRootElementEditor>& Editor)
    : _Editor(Editor), _EditorTextItems(Editor->getTextItems()) {
  Parse();
}

// Nodes and everything derived from them go together: the pointers refer into _Nodes, and a string
// left over would outlive the node it came from if the next parse finds no such node or raises.
void CyXMLRootElementExpert::Clear() {
  _Nodes.clear();
  _XMLDeclaration = _XMLModel = _XMLStylesheet = _RootElement = nullptr;
  _XMLDeclarationEncoding.clear();
  _XMLDeclarationVersion.clear();
  _XMLModelHRef.clear();
  _XMLModelSchemaTypeNS.clear();
  _XMLStylesheetHRef.clear();
  _RootElementPrefix.clear();
  _RootElementNamespace.clear();
  _SchemaLocation = nullptr;
  _SchemaLocations.clear();
}

String CyXMLRootElementExpert::TextBetween(Integer HeadLine, Integer HeadLinepos, Integer TailLine,
                                           Integer TailLinepos) {
  auto Line = [&](Integer L) { return _EditorTextItems->getItems(L)->TextUTF16.getAsView(); };
  auto Part = [](StringView T, Integer From, Integer To) {  // 1-based, To exclusive, clamped
    // Turns 1-based places into a 0-based range. For the text a="x" the value lies from 4 to 5, so
    // B = 3, E = 4 and one character, x, is taken. A place past the end of the line yields a
    // shorter or empty part rather than an error.
    const size_t B = static_cast<size_t>(std::max(From, 1) - 1), E = static_cast<size_t>(std::max(To, 1) - 1);
    return B >= T.size() || E <= B ? StringView() : T.substr(B, std::min(E, T.size()) - B);
  };
  if (HeadLine == TailLine) return String(Part(Line(HeadLine), HeadLinepos, TailLinepos));
  // Over several lines: the rest of the head line, the whole lines between, then the tail line up
  // to TailLinepos. The line break is written before each further line, so none follows the last.
  String R(Part(Line(HeadLine), HeadLinepos, static_cast<Integer>(Line(HeadLine).size()) + 1));
  for (Integer L = HeadLine + 1; L < TailLine; ++L) R.append(u"\r\n").append(Line(L));
  R.append(u"\r\n").append(Part(Line(TailLine), 1, TailLinepos));
  return R;
}

// Runs the scanner line by line and builds _Nodes from its tokens: an opening token appends a
// node, and later tokens fill in the last node or its last attribute. Raises when DeriveReferences
// cannot make sense of the result, with _Nodes already filled by then.
void CyXMLRootElementExpert::Parse() {
  Clear();
  Ref<IxXMLParser> Parser = New<TxXMLParser>();
  // The scanner's state is carried in these two values; a comment or a quoted value that runs over
  // a line end is continued correctly only because they are passed to the next First.
  NativeUInt StackG = XMLParserStartStackG, StackS = XMLParserStartStackS;
  const auto Count = static_cast<Integer>(_EditorTextItems->getCount());
  bool Stop = false;
  for (Integer L = 1; L <= Count && !Stop; ++L) {
    const PxItem Item = _EditorTextItems->getItems(L);
    // An empty line may have a null text pointer, for which an empty string is passed. The second
    // argument tells the scanner whether this is the last line of the text.
    Parser->First(Item->TextUTF16.P ? Item->TextUTF16.P : u"", L == Count, StackG, StackS);
    for (; !Parser->getIsDone() && !Stop; Parser->Next()) {
      const Integer Group = Parser->getGroup0(), Symbol = Parser->getSymbol0();
      const Integer Head = Parser->getOffset0(), Tail = Parser->getOffset1();
      auto Token = [&] { return String(Parser->getText(), static_cast<size_t>(Parser->getCount())); };
      // Fetched anew for each token, because push_back on the vector can move the nodes and leave
      // an older pointer dangling.
      TyNode* Last = _Nodes.empty() ? nullptr : &_Nodes.back();
      TyAttribute* LastAttribute = Last && !Last->Attributes.empty() ? &Last->Attributes.back() : nullptr;
      // A run of character data begins with its first body token (the
      // scanner gives no token for the opening of a run).
      const bool TextBegins =
          Group == G::TEXT && Symbol == S::BODY && !(Last && Last->Type_ == ntText && Last->Tail0Line < 0);
      // While the last node is a text node without a tail, further body tokens belong to the same
      // run and open nothing.
      if (Symbol == S::OPEN || TextBegins) {
        TyNodeType Type;
        switch (Group) {
          case G::COMMENT:
            Type = ntComment;
            break;
          case G::DOCTYPE:
            Type = ntDocType;
            break;
          case G::PI:
            Type = ntPI;
            break;
          case G::TEXT:
            Type = ntText;
            break;
          case G::XML:
            Type = ntXMLDeclaration;
            break;
          case G::XMLModel:
            Type = ntXMLModel;
            break;
          case G::XMLStylesheet:
            Type = ntXMLStylesheet;
            break;
          case G::ELEMENT_OPEN:
            Type = ntRootElement;
            break;
          default:
            // Continues the token loop, not the switch: an opening token of another group makes no
            // node.
            continue;
        }
        TyNode N;
        N.Index = static_cast<Integer>(_Nodes.size());
        // Only the head is known here. The tail places keep their -1 until the closing token
        // arrives, which is how NeedPlace recognises an unfinished node.
        N.Head0Line = N.Head1Line = L;
        N.Head0Linepos = Head;
        N.Head1Linepos = Tail;
        N.Type_ = Type;
        _Nodes.push_back(std::move(N));
      } else if ((IsClose(Symbol) || (Group == G::ELEMENT_OPEN && Symbol == S::CLOSE_SLASH)) &&
                 (Group == G::COMMENT || Group == G::DOCTYPE || Group == G::PI || Group == G::TEXT ||
                  HasAttributes(Group))) {
        if (Last) {
          Last->Tail0Line = Last->Tail1Line = L;
          Last->Tail0Linepos = Head;
          Last->Tail1Linepos = Tail;
        }
        // The root element's start tag is the last thing of interest, so its closing token, a
        // slash included, ends both loops. For that reason _Nodes holds no content of the root
        // element.
        if (Group == G::ELEMENT_OPEN) Stop = true;
      } else if (Symbol == S::TAG && (Group == G::PI || Group == G::ELEMENT_OPEN)) {
        // The name of the element or the target of the instruction, with its place;
        // RemoveAttribute cuts from the end of it when the sole attribute goes.
        if (Last) Last->Tag = TyItem{L, Head, L, Tail, Token()};
      } else if (HasAttributes(Group) && Symbol == S::ATTRIBUTE_NAME) {
        if (Last) {
          // The attribute is entered as soon as its name is seen. If no value follows, it can be
          // found by name but has an empty value and the tail -1.
          TyAttribute A;
          A.Index = static_cast<Integer>(Last->Attributes.size());
          A.Head0Line = L;
          A.Head0Linepos = Head;
          A.Name = TyItem{L, Head, L, Tail, Token()};
          Last->Attributes.push_back(std::move(A));
        }
      } else if (HasAttributes(Group) && IsValueOpen(Symbol)) {
        if (LastAttribute) {
          LastAttribute->Value.HeadLine = L;
          // The value starts just after the opening token. In a="x" that token covers 3 to 4, so
          // the value's head is 4.
          LastAttribute->Value.HeadLinepos = Tail;
        }
      } else if (HasAttributes(Group) && IsValueClose(Symbol)) {
        // The head check skips a closing token for which no opening was recorded; TextBetween
        // needs a valid line to start from.
        if (LastAttribute && LastAttribute->Value.HeadLine >= 1) {
          TyItem& V = LastAttribute->Value;
          V.TailLine = L;
          V.TailLinepos = Head;
          // The text is cut from the line items between the two places, since a value may span
          // several tokens and several lines.
          V.Text = TextBetween(V.HeadLine, V.HeadLinepos, V.TailLine, V.TailLinepos);
          LastAttribute->Tail1Line = L;
          LastAttribute->Tail1Linepos = Tail;
        }
      }
    }
    StackG = Parser->getStackG1();
    StackS = Parser->getStackS1();
  }
  // Must wait until the list is complete: the pointers it stores refer into _Nodes, and another
  // push_back could invalidate them.
  DeriveReferences();
}

// Works out the named nodes, their attribute values and the root element's namespace. Where is set
// by a successful Find and read only after one. The declarations before the root are optional; a
// missing root element raises.
void CyXMLRootElementExpert::DeriveReferences() {
  Integer Where;
  if (FindFirstNode(ntXMLDeclaration, Where)) {
    _XMLDeclaration = &_Nodes[static_cast<size_t>(Where)];
    _XMLDeclarationEncoding = getAttributeValue(_XMLDeclaration, u"encoding");
    _XMLDeclarationVersion = getAttributeValue(_XMLDeclaration, u"version");
  }
  if (FindFirstNode(ntXMLModel, Where)) {
    _XMLModel = &_Nodes[static_cast<size_t>(Where)];
    _XMLModelHRef = getAttributeValue(_XMLModel, u"href");
    _XMLModelSchemaTypeNS = getAttributeValue(_XMLModel, u"schematypens");
  }
  if (FindFirstNode(ntXMLStylesheet, Where)) {
    _XMLStylesheet = &_Nodes[static_cast<size_t>(Where)];
    _XMLStylesheetHRef = getAttributeValue(_XMLStylesheet, u"href");
  }
  if (!FindFirstNode(ntRootElement, Where)) throw QuillException(u"No root element.");
  _RootElement = &_Nodes[static_cast<size_t>(Where)];
  // For x:root the colon is at 1, so the prefix is x and the start tag must carry xmlns:x. A name
  // such as a:b:c is refused before anything is derived from it.
  const String& Name = _RootElement->Tag.Text;
  const size_t Colon = Name.find(u':');
  if (Colon != String::npos && Name.find(u':', Colon + 1) != String::npos)
    throw QuillException(u"Illegal qualified name \"%s\".", {Name});
  if (Colon != String::npos) {
    _RootElementPrefix = Name.substr(0, Colon);
    const String Declaration = u"xmlns:" + _RootElementPrefix;
    if (!FindAttribute(_RootElement, Declaration, Where)) throw QuillException(u"Prefix, but not Namespace.");
    _RootElementNamespace = getAttributeValue(_RootElement, Declaration);
  } else {
    // Without a prefix the default namespace applies; when xmlns is absent the namespace is empty,
    // which AssociateXMLSchema takes as no namespace.
    _RootElementNamespace = getAttributeValue(_RootElement, u"xmlns");
  }
  if (FindAttribute(_RootElement, u"xsi:schemaLocation", Where)) {
    // Points into the root node's attribute list and so expires with _Nodes at the next Parse.
    _SchemaLocation = &_RootElement->Attributes[static_cast<size_t>(Where)];
    SplitSchemaLocation();
  }
}

// Walks through the value once, keeping line and linepos in step with the index so that each
// namespace and location gets its place in the editor. A value urn:a a.xsd starting at linepos 30
// gives the namespace 30 to 35 and the URL 36 to 41.
void CyXMLRootElementExpert::SplitSchemaLocation() {
  const TyItem& Value = _SchemaLocation->Value;
  const String& T = Value.Text;
  size_t I = 0;
  Integer Line = Value.HeadLine, Linepos = Value.HeadLinepos;
  auto Advance = [&] {
    // The CR of a joined line end moves Linepos by one first, but the LF after it sets Linepos
    // back to 1. Tokens therefore start at the right column, as neither character can be part of
    // one.
    if (T[I] == u'\n') {
      ++Line;
      Linepos = 1;
    } else {
      ++Linepos;
    }
    ++I;
  };
  auto SkipSeparators = [&] {
    while (I < T.size() && IsSeparator(T[I])) Advance();
  };
  auto ReadToken = [&](TyItem& Item) {
    // Head and tail share the line, because a line break would have ended the token.
    Item.HeadLine = Item.TailLine = Line;
    Item.HeadLinepos = Linepos;
    const size_t B = I;
    while (I < T.size() && !IsSeparator(T[I])) Advance();
    Item.Text = T.substr(B, I - B);
    Item.TailLinepos = Linepos;
  };
  while (I < T.size()) {
    TySchemaLocation Pair;
    Pair.Index = static_cast<Integer>(_SchemaLocations.size());
    // The pair is appended before it is known whether a token follows. Blanks at the end of the
    // value thus leave one empty pair behind, which is dropped after the loop.
    _SchemaLocations.push_back(Pair);
    SkipSeparators();
    if (I >= T.size()) break;
    ReadToken(_SchemaLocations.back().Namespace);
    SkipSeparators();
    if (I >= T.size()) break;
    ReadToken(_SchemaLocations.back().URL);
  }
  if (!_SchemaLocations.empty()) {
    const TySchemaLocation& Last = _SchemaLocations.back();
    // Only the last pair can be incomplete. No namespace means that just blanks were left; a
    // namespace alone means an odd number of tokens, which is an error.
    if (Last.Namespace.Text.empty()) _SchemaLocations.pop_back();
    else if (Last.URL.Text.empty()) throw QuillException(u"Namespace without a URL.");
  }
}

bool CyXMLRootElementExpert::FindFirstNode(TyNodeType Type_, Integer& Where) {
  for (const TyNode& N : _Nodes) {
    if (N.Type_ == Type_) {
      // Index equals the position in _Nodes, so callers use Where directly as a subscript.
      Where = N.Index;
      return true;
    }
  }
  return false;
}

bool CyXMLRootElementExpert::FindLastNode(TyNodeType Type_, Integer& Where) {
  for (auto N = _Nodes.rbegin(); N != _Nodes.rend(); ++N) {
    if (N->Type_ == Type_) {
      Where = N->Index;
      return true;
    }
  }
  return false;
}

bool CyXMLRootElementExpert::FindAttribute(PyNode Node, StringView Name, Integer& Where) {
  // A null node counts as one without attributes, so getAttributeValue answers an empty text for
  // it and RemoveAttribute does nothing.
  if (!Node) return false;
  for (const TyAttribute& A : Node->Attributes) {
    if (A.Name.Text == Name) {
      Where = A.Index;
      return true;
    }
  }
  return false;
}

bool CyXMLRootElementExpert::FindXMLSchema(StringView Namespace, Integer& Where) {
  for (const TySchemaLocation& P : _SchemaLocations) {
    if (P.Namespace.Text == Namespace) {
      Where = P.Index;
      return true;
    }
  }
  return false;
}

String CyXMLRootElementExpert::getAttributeValue(PyNode Node, StringView Name) {
  Integer Where;
  return FindAttribute(Node, Name, Where) ? Node->Attributes[static_cast<size_t>(Where)].Value.Text : String();
}

String CyXMLRootElementExpert::getNoNamespaceSchemaLocation() {
  return getAttributeValue(_RootElement, u"xsi:noNamespaceSchemaLocation");
}

String CyXMLRootElementExpert::getSchemaLocations(StringView Namespace) {
  Integer Where;
  return FindXMLSchema(Namespace, Where) ? _SchemaLocations[static_cast<size_t>(Where)].URL.Text : String();
}

// --- Editing ---------------------------------------------------------------------

template <class TyWork>
void CyXMLRootElementExpert::InBlock(TyWork Work) {
  // Checked before the block is opened, so a failed assertion leaves no block to close.
  yAssert(_Editor != nullptr, XMLRootElementExpertUnit, AssertNoEditor);
  _Editor->BeginBlockUpdate();
  try {
    Work();
  } catch (...) {
    // The end is called on the failure path too, then the exception goes on to the caller. Blocks
    // nest, and one missing end would leave the outer counts unbalanced.
    _Editor->EndBlockUpdate();
    throw;
  }
  _Editor->EndBlockUpdate();
}

void CyXMLRootElementExpert::setText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos,
                                     StringView Text) {
  // Both places are tested before the editor is touched, so an unfinished tag raises with the text
  // unchanged.
  NeedPlace(HeadLine, HeadLinepos);
  NeedPlace(TailLine, TailLinepos);
  InBlock([&] { _Editor->setText(HeadLine, HeadLinepos, TailLine, TailLinepos, Text); });
  // Brings the nodes in line with the new text and invalidates the caller's node and attribute
  // pointers. The replacement is already done at this point, so an exception from Parse leaves the
  // new text in place.
  Parse();
}

String CyXMLRootElementExpert::getText(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) {
  NeedPlace(HeadLine, HeadLinepos);
  NeedPlace(TailLine, TailLinepos);
  String R;
  InBlock([&] { R = _Editor->getText(HeadLine, HeadLinepos, TailLine, TailLinepos); });
  // Reading rebuilds the node list as well, so pointers into it do not survive getText either.
  Parse();
  return R;
}

void CyXMLRootElementExpert::AddAttribute(PyNode Node, StringView Name, StringView Value) {
  Integer Where;
  // Appending a name that is already there would make the start tag ill-formed, so the caller must
  // have ruled that out.
  yAssert(!FindAttribute(Node, Name, Where), XMLRootElementExpertUnit, AssertAttributeExists);
  const String Text = FormatText(u" %s=\"%s\"", {String(Name), String(Value)});
  const Integer L2 = Node->Tail0Line, P2 = Node->Tail0Linepos;
  if (!Node->Attributes.empty()) {
    const TyAttribute& Last = Node->Attributes.back();
    // Replaces the blanks between the last attribute and the closing token. In <a b="1"  > these
    // lie from 9 to 11, and adding c with the value 2 gives <a b="1" c="2">.
    setText(Last.Tail1Line, Last.Tail1Linepos, L2, P2, Text);
  } else {
    // Without attributes there is an empty range at the closing token, so this is a pure
    // insertion: <a> becomes <a c="2">.
    setText(L2, P2, L2, P2, Text);
  }
}

void CyXMLRootElementExpert::setAttributeValue(PyNode Node, StringView Name, StringView Value) {
  Integer Where;
  yAssert(FindAttribute(Node, Name, Where), XMLRootElementExpertUnit, AssertAttributeMissing);
  const TyAttribute& A = Node->Attributes[static_cast<size_t>(Where)];
  // Covers name, equals sign and value, so blanks around the sign disappear and the quotes become
  // double ones. An attribute whose value is not closed has the tail -1, and setText raises.
  setText(A.Head0Line, A.Head0Linepos, A.Tail1Line, A.Tail1Linepos,
          FormatText(u"%s=\"%s\"", {String(Name), String(Value)}));
}

void CyXMLRootElementExpert::AddAttributeOrChangeAttributeValue(PyNode Node, StringView Name, StringView Value) {
  Integer Where;
  if (FindAttribute(Node, Name, Where)) setAttributeValue(Node, Name, Value);
  else AddAttribute(Node, Name, Value);
}

void CyXMLRootElementExpert::RemoveAttribute(PyNode Node, StringView Name) {
  Integer Where;
  if (!FindAttribute(Node, Name, Where)) return;
  const size_t K = static_cast<size_t>(Where);
  const TyAttribute& A = Node->Attributes[K];
  // The last attribute is cut from the end of what precedes it, the tag or the attribute before,
  // up to the closing token. Removing c from <a b="1" c="2" > leaves <a b="1"> without stray
  // blanks.
  if (K + 1 == Node->Attributes.size()) {
    if (K == 0) setText(Node->Tag.TailLine, Node->Tag.TailLinepos, Node->Tail0Line, Node->Tail0Linepos, u"");
    else
      setText(Node->Attributes[K - 1].Tail1Line, Node->Attributes[K - 1].Tail1Linepos, Node->Tail0Line,
              Node->Tail0Linepos, u"");
  } else {
    const TyAttribute& Next = Node->Attributes[K + 1];
    // An attribute with a successor is cut up to the start of that one, so the blanks before it
    // stay and now separate the next: <a b="1" c="2"> without b is <a c="2">.
    setText(A.Head0Line, A.Head0Linepos, Next.Head0Line, Next.Head0Linepos, u"");
  }
}

void CyXMLRootElementExpert::InsertBeforeRootElement(StringView XML) {
  const TyNode& Root = *_RootElement;
  if (Root.Index != 0) {
    const TyNode& Before = _Nodes[static_cast<size_t>(Root.Index - 1)];
    // The stretch between the previous node and the root element is replaced, not added to:
    // however many blank lines stood there, the new text ends up with one line break on either
    // side.
    setText(Before.Tail1Line, Before.Tail1Linepos, Root.Head0Line, Root.Head0Linepos, u"\r\n" + String(XML) + u"\r\n");
  } else {
    // With no node before the root element the range starts at the beginning of the text, and no
    // line break is needed in front.
    setText(1, 1, Root.Head0Line, Root.Head0Linepos, String(XML) + u"\r\n");
  }
}

void CyXMLRootElementExpert::ReplaceNode(Integer Index, StringView XML) {
  yAssert(Index >= 0 && static_cast<size_t>(Index) < _Nodes.size(), XMLRootElementExpertUnit, AssertNodeIndex);
  const TyNode& N = _Nodes[static_cast<size_t>(Index)];
  // An index in range is not enough: a node without a closing token has the tail -1, and setText
  // raises for it.
  setText(N.Head0Line, N.Head0Linepos, N.Tail1Line, N.Tail1Linepos, XML);
}

void CyXMLRootElementExpert::setNoNamespaceSchemaLocation(StringView URL) {
  AddAttributeOrChangeAttributeValue(_RootElement, u"xsi:noNamespaceSchemaLocation", URL);
}

void CyXMLRootElementExpert::setSchemaLocations(StringView Namespace, StringView URL) {
  InBlock([&] {
    // Adds an empty attribute first. AddAttribute parses again, so _SchemaLocation is set
    // afterwards and its value gives the place to insert at.
    if (!_SchemaLocation) AddAttribute(_RootElement, u"xsi:schemaLocation", u"");
    Integer Where;
    if (FindXMLSchema(Namespace, Where)) {
      const TyItem U = _SchemaLocations[static_cast<size_t>(Where)].URL;
      setText(U.HeadLine, U.HeadLinepos, U.TailLine, U.TailLinepos, URL);
      return;
    }
    // All places first: reading a separator parses again.
    const TyItem Value = _SchemaLocation->Value;
    // Taken before the reads below, which rebuild _SchemaLocations. Reading does not alter the
    // text, so this count and the copied places stay right.
    const size_t N = _SchemaLocations.size();
    Integer AtLine = Value.HeadLine, AtLinepos = Value.HeadLinepos;
    // These defaults serve a value without pairs: nothing before the namespace and one blank
    // between it and the URL.
    String Separator1, Separator2 = u" ";
    if (N >= 1) {
      // Copies, not references, since the first getText empties the vector they come from.
      const TyItem Namespace1 = _SchemaLocations[N - 1].Namespace, URL1 = _SchemaLocations[N - 1].URL;
      const TyItem From = N == 1 ? Value : _SchemaLocations[N - 2].URL;
      AtLine = URL1.TailLine;
      AtLinepos = URL1.TailLinepos;
      // A single pair has no predecessor to imitate, so the blanks before its namespace are taken,
      // such as a line break with indentation. From the second pair on, the separator between the
      // last two pairs is used.
      if (N == 1) Separator1 = getText(From.HeadLine, From.HeadLinepos, Namespace1.HeadLine, Namespace1.HeadLinepos);
      else Separator1 = getText(From.TailLine, From.TailLinepos, Namespace1.HeadLine, Namespace1.HeadLinepos);
      // A value that starts directly with its namespace yields no separator, and without this
      // blank the new namespace would be glued to the last URL.
      if (N == 1 && Separator1.empty()) Separator1 = u" ";
      Separator2 = getText(Namespace1.TailLine, Namespace1.TailLinepos, URL1.HeadLine, URL1.HeadLinepos);
    }
    setText(AtLine, AtLinepos, AtLine, AtLinepos, Separator1 + String(Namespace) + Separator2 + String(URL));
  });
}

void CyXMLRootElementExpert::AssociateDTD(StringView PublicID, StringView SystemID) {
  yAssert(CanAssociateDTD(PublicID, SystemID), XMLRootElementExpertUnit, AssertCannotAssociate);
  // Name refers into the node list, so Text is built before the first edit destroys the node.
  const String& Name = _RootElement->Tag.Text;
  const String Text =
      PublicID.empty() ? FormatText(u"<!DOCTYPE %s SYSTEM \"%s\">", {Name, String(SystemID)})
                       : FormatText(u"<!DOCTYPE %s PUBLIC \"%s\" \"%s\">", {Name, String(PublicID), String(SystemID)});
  InBlock([&] {
    Integer Where;
    // An existing declaration is replaced as a whole, since a document may have just one;
    // otherwise the new one goes in front of the root element.
    if (FindDTD(Where)) ReplaceNode(Where, Text);
    else InsertBeforeRootElement(Text);
  });
}

void CyXMLRootElementExpert::AssociateXMLModel(StringView Instruction, StringView URL) {
  // Instruction is a format with one place for the URL. An instruction already present is kept,
  // and the new one comes after it, next to the root element.
  const String Text = FormatText(Instruction, {String(URL)});
  InBlock([&] { InsertBeforeRootElement(Text); });
}

void CyXMLRootElementExpert::AssociateRelaxNCSchema(StringView URL) {
  yAssert(CanAssociateRelaxNCSchema(URL), XMLRootElementExpertUnit, AssertCannotAssociate);
  AssociateXMLModel(u"<?xml-model href=\"%s\" type=\"application/relax-ng-compact-syntax\"?>", URL);
}

void CyXMLRootElementExpert::AssociateRelaxNGSchema(StringView URL) {
  yAssert(CanAssociateRelaxNGSchema(URL), XMLRootElementExpertUnit, AssertCannotAssociate);
  AssociateXMLModel(u"<?xml-model href=\"%s\" schematypens=\"http://relaxng.org/ns/structure/1.0\"?>", URL);
}

void CyXMLRootElementExpert::AssociateSchematronSchema(StringView URL) {
  yAssert(CanAssociateSchematronSchema(URL), XMLRootElementExpertUnit, AssertCannotAssociate);
  AssociateXMLModel(u"<?xml-model href=\"%s\" schematypens=\"http://purl.oclc.org/dsdl/schematron\"?>", URL);
}

void CyXMLRootElementExpert::AssociateXMLSchema(StringView Namespace, StringView URL) {
  yAssert(CanAssociateXMLSchema(Namespace, URL), XMLRootElementExpertUnit, AssertCannotAssociate);
  InBlock([&] {
    // The declaration is settled first: the edit parses again, and the choice between the two
    // schema attributes depends on _RootElementNamespace as found then. For a prefixed root
    // element the test above has made sure that Namespace is not empty.
    if (!_RootElementPrefix.empty())
      AddAttributeOrChangeAttributeValue(_RootElement, u"xmlns:" + _RootElementPrefix, Namespace);
    else if (!Namespace.empty()) AddAttributeOrChangeAttributeValue(_RootElement, u"xmlns", Namespace);
    else RemoveAttribute(_RootElement, u"xmlns");
    // The attributes written below use the prefix xsi, so it must be declared; a different binding
    // of it is overwritten.
    AddAttributeOrChangeAttributeValue(_RootElement, u"xmlns:xsi", XSINamespaceURI);
    if (!_RootElementNamespace.empty()) setSchemaLocations(_RootElementNamespace, URL);
    else setNoNamespaceSchemaLocation(URL);
  });
}

// One switch serves both the test and the action, so the kinds CanAssociate accepts and those
// Associate carries out cannot drift apart. With Run the result is computed after the edit, and
// Associate ignores it.
bool CyXMLRootElementExpert::DispatchAssociation(const Ref<IyFiletype>& Filetype, StringView Location, bool Run) {
  switch (Filetype->getID()) {
    case idDTD:
      if (Run) AssociateDTD(u"", Location);
      return CanAssociateDTD(u"", Location);
    case idRelaxNCSchema:
      if (Run) AssociateRelaxNCSchema(Location);
      return CanAssociateRelaxNCSchema(Location);
    case idXML:
      switch (Filetype->getIDNamespace()) {
        case idnRelaxNGSchema:
          if (Run) AssociateRelaxNGSchema(Location);
          return CanAssociateRelaxNGSchema(Location);
        case idnSchematronSchema:
          if (Run) AssociateSchematronSchema(Location);
          return CanAssociateSchematronSchema(Location);
        case idnXMLSchema: {
          const Ref<IyXMLFootprintAsXMLSchema> Schema = Filetype->getAsXMLAsXMLSchema();
          // A schema without this information counts as one without a target namespace, which the
          // test refuses for a prefixed root element.
          const String Namespace = Schema ? Schema->getTargetNamespaceURI() : String();
          if (Run) AssociateXMLSchema(Namespace, Location);
          return CanAssociateXMLSchema(Namespace, Location);
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  // Reached for kinds without an association: the action raises, the test answers false.
  if (Run) throw QuillException(u"Not supported.");
  return false;
}

bool CyXMLRootElementExpert::CanAssociate(const Ref<IyFiletype>& Filetype) {
  yAssert(Filetype != nullptr, XMLRootElementExpertUnit, AssertNoFiletype);
  const Ref<IyURL> URL = Filetype->getURL();
  // A file type without a URL gives an empty location, which each of the tests refuses.
  return DispatchAssociation(Filetype, URL ? URL->getToStr() : String(), false);
}

void CyXMLRootElementExpert::Associate(const Ref<IyFiletype>& Filetype, bool UseRelativePath) {
  yAssert(Filetype != nullptr, XMLRootElementExpertUnit, AssertNoFiletype);
  yAssert(_Editor != nullptr, XMLRootElementExpertUnit, AssertNoEditor);
  const Ref<IyURL> URL = Filetype->getURL();
  String Location = URL ? URL->getToStr() : String();
  if (UseRelativePath && URL) {
    const Ref<IyURL> DocumentURL = _Editor->getURL();
    // An untitled document has no place of its own to be relative to, so the bare file name is
    // written.
    if (_Editor->getIsUntitled() || !DocumentURL) Location = URL->getFileNameExt();
    else Location = CyURLSyntax::MakeRelative(DocumentURL->getToStr(), Location);
  }
  // An empty location is not caught here but by the assertion in the association itself.
  DispatchAssociation(Filetype, Location, true);
}
