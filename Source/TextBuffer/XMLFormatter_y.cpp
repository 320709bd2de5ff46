/*
 * Rewrites an XML text in a new layout. The formatter has the reader turn the lines into a tree,
 * restarting the parser on each line from that line's stored state, and then has the writer walk
 * the tree into the output stream and flush it. Names, values and text in the tree are mostly
 * pointers into the lines' own text, so the lines must stay unchanged until the writing is done.
 * The whole tree is built before the first character is written, so a text that is not well-formed
 * raises its exception, with the line number, ahead of all output.
 */
#include "TextBuffer/XMLFormatter_y.h"

#include <algorithm>
#include <new>

#include "System/Format_y.h"

namespace G = XMLParserGroup;
namespace S = XMLParserSymbol;

namespace {

constexpr const Char* CRLF = u"\r\n";

bool IsBlank(Char C) { return C == u' ' || C == u'\t'; }

// A piece to which its line added nothing still has a null pointer and reads as an empty view.
StringView View(const TyText& T) { return StringView(T.P ? T.P : u"", static_cast<size_t>(T.Count)); }

[[noreturn]] void NotWellFormed(Integer Line) {
  throw CyXMLFormatterException(u"The text is not well-formed XML and cannot be formatted (line %d).", {Line});
}

bool IsWordOf(StringView Name, const TyArrayOfString& Words) {
  return std::find(Words.begin(), Words.end(), Name) != Words.end();
}

// Adds to Names every element that an attribute-list declaration of the
// DOCTYPE's internal subset gives the default xml:space "preserve"
// (<!ATTLIST pre xml:space (preserve) #FIXED "preserve">).
void AddDTDPreserved(const TyXMLDOMNode& Doctype, TyArrayOfString& Names) {
  String Subset;
  // The line feed put after each piece keeps words on neighbouring lines apart and lets a
  // declaration spread over several lines be found whole.
  for (const TyText& Piece : Doctype.Pieces) (Subset += View(Piece)) += u'\n';
  const auto IsSpace = [](Char C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r'; };
  size_t At = 0;
  while ((At = Subset.find(u"<!ATTLIST", At)) != String::npos) {
    size_t P = At + 9;
    while (P < Subset.size() && IsSpace(Subset[P])) ++P;
    const size_t NameStart = P;
    while (P < Subset.size() && !IsSpace(Subset[P]) && Subset[P] != u'>') ++P;
    const String Name = Subset.substr(NameStart, P - NameStart);
    // The declaration ends at the first ">" outside a quoted value.
    size_t End = P;
    // Quote holds the open quote character, or 0 outside a value. In "it's > x" the apostrophe
    // leaves the double quote open, so the ">" is passed over. An unclosed value runs to the end
    // of the subset.
    for (Char Quote = 0; End < Subset.size() && (Quote || Subset[End] != u'>'); ++End)
      if (Subset[End] == u'"' || Subset[End] == u'\'') Quote = Quote == Subset[End] ? 0 : (Quote ? Quote : Subset[End]);
    const StringView Declaration = StringView(Subset).substr(P, End - P);
    // Moving on before the checks lets the continue below go straight to the next declaration.
    At = End;
    size_t Q = Declaration.find(u"xml:space");
    if (Name.empty() || Q == StringView::npos) continue;
    Q += 9;
    const auto Skip = [&] {
      while (Q < Declaration.size() && IsSpace(Declaration[Q])) ++Q;
    };
    Skip();
    // Skips the list of allowed values. Without a ")" the find gives npos, the minimum takes the
    // last index instead, and Q lands exactly at the end of the declaration.
    if (Q < Declaration.size() && Declaration[Q] == u'(')
      Q = std::min(Declaration.find(u')', Q), Declaration.size() - 1) + 1;
    Skip();
    if (Declaration.substr(Q).starts_with(u"#FIXED")) Q += 6;
    Skip();
    // With Q at the opening quote, the word fills Q + 1 to Q + 8 and the same quote must stand at
    // Q + 9, so "preserved" does not match.
    if (Q < Declaration.size() && (Declaration[Q] == u'"' || Declaration[Q] == u'\'') &&
        Declaration.substr(Q + 1).starts_with(u"preserve") && Q + 9 < Declaration.size() &&
        Declaration[Q + 9] == Declaration[Q])
      Names.push_back(Name);
  }
}

// The reader's walk over the lines, one token at a time.
class TyReader {
 public:
  // The document node is the first parent: top-level nodes hang from it, and _Parent being that
  // node means that no element is open.
  TyReader(TyArrayOfXMLDOMBlock& Tree, const TyArrayOfString& WordsD, const TyArrayOfString& WordsP)
      : _Tree(Tree), _WordsD(WordsD), _WordsP(WordsP), _Parent(Tree.Document()) {}

  void Line(Integer L, const Char* Text, IxXMLParser& P, bool Last, NativeUInt StackG, NativeUInt StackS);
  void End(Integer LastLine) {
    if (_Parent != _Tree.Document()) NotWellFormed(LastLine);
  }

 private:
  TyArrayOfXMLDOMBlock& _Tree;
  const TyArrayOfString& _WordsD;
  const TyArrayOfString& _WordsP;
  // The innermost element whose start tag has ended with ">" and whose end tag has not been met
  // yet.
  PyXMLDOMNode _Parent;
  // The node now taking tokens, null between nodes. An element inside its start tag is _Current
  // but not yet _Parent.
  PyXMLDOMNode _Current = nullptr;
  // The line of the element's name or, once a value has been closed, of the last closing quote. An
  // attribute that begins on this line counts as OnTagLine.
  Integer _TagLine = 0;
  // Set by each attribute name, so that the value tokens that follow know whether they decide
  // Preserve.
  bool _IsXMLSpace = false;
  // The elements whose xml:space defaults to "preserve" in the internal
  // subset: preserved as if named in WordsP.
  TyArrayOfString _DTDPreserved;

  PyXMLDOMNode NewNode(TyXMLDOMNodeType Kind);
  void Append(const Char* Text, Integer Count);
  void Token(Integer L, const Char* LineText, IxXMLParser& P);
  void CloseStartTag(Integer L, PyXMLDOMNode E);
  // An element's attributes lie side by side in the tree's one attribute array, so first index
  // plus count finds the last. AttributeCount must not be 0 here.
  TyFormatterAttribute& LastAttribute(PyXMLDOMNode E) {
    return _Tree.Attributes[E->FirstAttribute + E->AttributeCount - 1];
  }
};

PyXMLDOMNode TyReader::NewNode(TyXMLDOMNodeType Kind) {
  PyXMLDOMNode N = _Tree.NewNode();
  N->NodeKind = Kind;
  N->Parent = _Parent;
  if (_Parent->LastChild) _Parent->LastChild->NextSibling = N;
  else _Parent->FirstChild = N;
  _Parent->LastChild = N;
  // Every node starts with one empty piece, so Pieces.back() and Pieces.front() are valid from the
  // start.
  N->Pieces.emplace_back();
  _Current = N;
  return N;
}

// Copies nothing: the first token of a line sets the pointer and later ones only add their length.
// This relies on a node's tokens lying next to each other in the line.
void TyReader::Append(const Char* Text, Integer Count) {
  TyText& Piece = _Current->Pieces.back();
  if (!Piece.P) Piece.P = Text;
  Piece.Count += Count;
}

// Runs when the start tag ends, so a name in WordsD overrules everything that may have set
// Preserve before: the parent, WordsP, the DOCTYPE and an xml:space attribute.
void TyReader::CloseStartTag(Integer, PyXMLDOMNode E) {
  if (E->Preserve && IsWordOf(View(E->NameText), _WordsD)) E->Preserve = false;
}

void TyReader::Token(Integer L, const Char* LineText, IxXMLParser& P) {
  const Integer Group = P.getGroup0();
  const Integer Symbol = P.getSymbol0();
  const Char* Text = P.getText();
  const Integer Count = P.getCount();
  switch (Group) {
    case G::CDATA:
    case G::COMMENT:
    case G::DOCTYPE:
    case G::PI:
    case G::XML:
    case G::XMLModel:
    case G::XMLStylesheet:
    case G::REF_ENTITY: {
      // Opening and closing tokens add no text to the node; WriteNode puts the delimiters back
      // from its table.
      if (Symbol == S::OPEN) {
        static constexpr TyXMLDOMNodeType Kinds[] = {ntCDATA, ntComment,  ntDoctype,       ntPI,
                                                     ntXML,   ntXMLModel, ntXMLStylesheet, ntRefEntity};
        static constexpr Integer Groups[] = {G::CDATA, G::COMMENT,  G::DOCTYPE,       G::PI,
                                             G::XML,   G::XMLModel, G::XMLStylesheet, G::REF_ENTITY};
        // The group's position in Groups picks the entry of Kinds, so the two arrays must stay in
        // step. Each case label above must also be in Groups, or the index would run past the end
        // of Kinds.
        NewNode(Kinds[std::find(std::begin(Groups), std::end(Groups), Group) - std::begin(Groups)]);
      } else if (Symbol == S::CLOSE) {
        // All pieces of the DOCTYPE are present at its close, and the root element comes after it,
        // so the names are known before the first element name is compared with them.
        if (Group == G::DOCTYPE && _Current && _Current->NodeKind == ntDoctype)
          AddDTDPreserved(*_Current, _DTDPreserved);
        _Current = nullptr;
      } else if (Group != G::REF_ENTITY || Symbol == S::BODY) {
        if (!_Current) NotWellFormed(L);
        Append(Text, Count);
      }
      return;
    }
    case G::DT_DECL:
    case G::DT_DECL_ATTLIST:
    case G::DT_DECL_COMMENT:
    case G::DT_DECL_CONDITIONAL:
    case G::DT_DECL_ELEMENT:
    case G::DT_DECL_ENTITY:
    case G::DT_DECL_NOTATION:
      // Declarations of the internal subset get no nodes of their own; their text joins the
      // DOCTYPE node and is written back as it stood.
      if (!_Current || _Current->NodeKind != ntDoctype) NotWellFormed(L);
      Append(Text, Count);
      return;
    case G::ELEMENT_OPEN: {
      if (Symbol == S::OPEN) {
        // Preserve is inherited: the element starts with its parent's value, which its name,
        // xml:space and WordsD may then change.
        const bool Preserve = _Parent->Preserve;
        NewNode(ntElement)->Preserve = Preserve;
        return;
      }
      PyXMLDOMNode E = _Current;
      if (!E || E->NodeKind != ntElement) NotWellFormed(L);
      switch (Symbol) {
        case S::TAG:
          E->NameText = {Text, Count};
          if (!E->Preserve && (IsWordOf(StringView(Text, static_cast<size_t>(Count)), _WordsP) ||
                               IsWordOf(StringView(Text, static_cast<size_t>(Count)), _DTDPreserved)))
            E->Preserve = true;
          _TagLine = L;
          break;
        case S::ATTRIBUTE_NAME: {
          TyFormatterAttribute& A = _Tree.Attributes.Add();
          // The attribute just added is the last of the array: if the tree held 5 before,
          // FirstAttribute becomes 5.
          if (E->AttributeCount++ == 0) E->FirstAttribute = static_cast<uint32_t>(_Tree.Attributes.Count - 1);
          A.OnTagLine = _TagLine == L;
          A.Name = {Text, Count};
          // The blanks before an attribute are kept only when it is the first thing on its line;
          // WriteAttributes repeats them where the element is written as it stands.
          if (!A.OnTagLine && std::all_of(LineText, Text, IsBlank))
            A.Lead = {LineText, static_cast<Integer>(Text - LineText)};
          const StringView Name(Text, static_cast<size_t>(Count));
          A.IsSchemaLocation = Name == u"xsi:schemaLocation";
          _IsXMLSpace = Name == u"xml:space";
          break;
        }
        case S::STRING1_V_OPEN:
        case S::STRING1_V_CLOSE:
        case S::STRING2_V_OPEN:
        case S::STRING2_V_CLOSE: {
          if (E->AttributeCount == 0) NotWellFormed(L);
          const Char Quote = (Symbol == S::STRING1_V_OPEN || Symbol == S::STRING1_V_CLOSE) ? u'\'' : u'"';
          TyFormatterAttribute& A = LastAttribute(E);
          if (Symbol == S::STRING1_V_CLOSE || Symbol == S::STRING2_V_CLOSE) {
            A.Close(Quote);
            // The tag now continues on this line. With x="1" on the name's line and y="2" z="3" on
            // the next, y is not OnTagLine but z is.
            _TagLine = L;
          } else {
            A.OpenQuote = Quote;
          }
          break;
        }
        case S::STRING1_V:
        case S::STRING2_V:
          if (E->AttributeCount == 0) NotWellFormed(L);
          LastAttribute(E).AppendValue(Text, Count);
          // A value other than "preserve", such as "default", also ends a Preserve that came from
          // the parent or from the name.
          if (_IsXMLSpace) E->Preserve = StringView(Text, static_cast<size_t>(Count)) == u"preserve";
          break;
        case S::CLOSE:
          CloseStartTag(L, E);
          // Only ">" makes the element the parent of what follows; after "/>" the parent stays,
          // and the next node becomes a sibling.
          _Parent = E;
          _Current = nullptr;
          break;
        case S::CLOSE_SLASH: {
          CloseStartTag(L, E);
          const Integer Column = P.getOffset0();  // 1-based
          // Column - 2 is the 0-based index of the character before the slash. In "<a />" the
          // slash is at column 4 and LineText[2] is the space, giving " />"; in "<a/>" it is at
          // column 3, after the "a", giving "/>". A slash at the start of a line gets the space
          // too.
          E->EmptyTagEnd = (Column <= 1 || LineText[Column - 2] == u' ') ? u" />" : u"/>";
          _Current = nullptr;
          break;
        }
        default:
          break;
      }
      return;
    }
    case G::ELEMENT_CLOSE:
      if (Symbol == S::CLOSE) {
        // An end tag while no element is open; without this check _Parent would climb above the
        // document node.
        if (_Parent == _Tree.Document()) NotWellFormed(L);
        _Parent = _Parent->Parent;
        _Current = nullptr;
      }
      return;
    case G::TEXT:
      if (Symbol == S::BODY) {
        if (!_Current) NewNode(ntText);
        // The piece is replaced, not extended, so this counts on one body token for each line of a
        // text node.
        _Current->Pieces.back() = {Text, Count};
      } else if (Symbol == S::CLOSE + S::MISSING) {
        // HasText is the parser's answer, and the writer relies on it alone to tell words from
        // mere whitespace between tags.
        if (_Current) _Current->HasText = P.getExtra0();
        _Current = nullptr;
      }
      return;
    default:
      // NONE, NEUTRAL, DOCUMENT, STRUCTURE: never the group of a token in
      // well-formed text.
      NotWellFormed(L);
  }
}

void TyReader::Line(Integer L, const Char* Text, IxXMLParser& P, bool Last, NativeUInt StackG, NativeUInt StackS) {
  P.First(Text, Last, StackG, StackS);
  Integer LastSymbol = S::NONE;
  while (!P.getIsDone()) {
    Token(L, Text, P);
    LastSymbol = P.getSymbol0();
    P.Next();
  }
  // A line that ends outside any node still has a line break to record, so it opens a text node.
  // Below, each line end adds a piece for the next line, so the pieces less one are the line
  // breaks passed: "<a>" at a line's end gives two pieces, and a blank line after it a third. The
  // writer's loops that start at piece 2 rest on this.
  if (!_Current) NewNode(ntText);
  if (_Current->NodeKind == ntElement) {
    // Within a start tag only a break inside a quoted value is text. Breaks between attributes are
    // kept through OnTagLine and Lead instead.
    if ((LastSymbol == S::STRING1_V || LastSymbol == S::STRING2_V) && _Current->AttributeCount > 0)
      LastAttribute(_Current).AppendLineEnd();
  } else {
    _Current->Pieces.emplace_back();
  }
}

// The words of a text node, and whether it starts or ends with whitespace.
bool StartsWithWhitespace(const TyXMLDOMNode& N) {
  // An empty first piece means that the text began with a line break, which counts as whitespace.
  const StringView First = View(N.Pieces.front());
  return First.empty() || IsBlank(First.front());
}

bool EndsWithWhitespace(const TyXMLDOMNode& N) {
  // An empty last piece means that the text ended just after a line break.
  const StringView Last = View(N.Pieces.back());
  return Last.empty() || IsBlank(Last.back());
}

}  // namespace

// --- Attributes ---------------------------------------------------------------

void TyFormatterAttribute::AppendValue(const Char* P, Integer Count) {
  // As long as the parts of the value touch in memory, the view just grows. The first part that
  // does not touch it, or a line end, moves the attribute to Spilled.
  if (Spilled.empty() && (!Value.P || Value.P + Value.Count == P)) {
    if (!Value.P) Value.P = P;
    Value.Count += Count;
    return;
  }
  // Spilled takes the whole attribute so far: name, "=", opening quote and value. It always holds
  // at least the "=", so Spilled being empty is a sure sign that the views are still in use.
  if (Spilled.empty()) Spilled = Text();
  Spilled.append(P, static_cast<size_t>(Count));
}

void TyFormatterAttribute::AppendLineEnd() {
  if (Spilled.empty()) Spilled = Text();
  Spilled += CRLF;
}

void TyFormatterAttribute::Close(Char Quote) {
  // Once spilled, the closing quote goes into the string itself and CloseQuote stays unset.
  if (Spilled.empty()) CloseQuote = Quote;
  else Spilled.push_back(Quote);
}

String TyFormatterAttribute::Text() const {
  if (!Spilled.empty()) return Spilled;
  String T;
  // The 3 are the "=" and the two quotes.
  T.reserve(static_cast<size_t>(Name.Count + Value.Count) + 3);
  T.append(View(Name)).push_back(u'=');
  if (OpenQuote) T.push_back(OpenQuote);
  T.append(View(Value));
  if (CloseQuote) T.push_back(CloseQuote);
  return T;
}

// --- Tree ---------------------------------------------------------------------

namespace {

// The most records of one block: below 64 KB, under the allocator's
// threshold for blocks taken straight from the system.
constexpr size_t MaxBlockNodes = 65536 / sizeof(TyXMLDOMNode);

// Gives raw memory only. NewNode and Document construct records in it one by one, so the
// destructor must destroy exactly those and free the block with the same alignment.
TyXMLDOMNode* NewRawBlock(size_t Size) {
  return static_cast<TyXMLDOMNode*>(
      ::operator new(Size * sizeof(TyXMLDOMNode), std::align_val_t(alignof(TyXMLDOMNode))));
}

}  // namespace

TyArrayOfXMLDOMBlock::~TyArrayOfXMLDOMBlock() {
  for (size_t B = 0; B < Blocks.size(); ++B) {
    // Every block but the last is full; the first block's record 0 is never
    // made.
    const size_t Used = B + 1 == Blocks.size() ? UsedInLast : Sizes[B];
    for (size_t I = B == 0 ? 1 : 0; I < Used; ++I) Blocks[B][I].~TyXMLDOMNode();
    ::operator delete(Blocks[B], std::align_val_t(alignof(TyXMLDOMNode)));
  }
}

PyXMLDOMNode TyArrayOfXMLDOMBlock::Document() {
  // Made on first use. The first block has two records, of which only record 1 is constructed, as
  // the document. It counts as full at once, so the next node opens a block of 4, then 8, and so
  // on up to MaxBlockNodes. Blocks never move, so node pointers stay valid while the tree lives.
  if (Blocks.empty()) {
    Blocks.reserve(64);
    Sizes.reserve(64);
    Blocks.push_back(NewRawBlock(2));
    Sizes.push_back(2);
    new (&Blocks.front()[1]) TyXMLDOMNode();
    UsedInLast = 2;
  }
  return &Blocks.front()[1];
}

PyXMLDOMNode TyArrayOfXMLDOMBlock::NewNode() {
  // Makes sure that there is a first block; Sizes.back() would otherwise be read from an empty
  // vector.
  Document();
  if (UsedInLast == Sizes.back()) {
    // Doubling up to blocks of the allocator's small-block sizes: larger ones
    // would be fresh pages from the system on every run (zeroed by the
    // kernel on first touch), where small ones reuse the freed heap.
    const size_t Size = std::min(Sizes.back() * 2, MaxBlockNodes);
    Blocks.push_back(NewRawBlock(Size));
    Sizes.push_back(Size);
    UsedInLast = 0;
  }
  return new (&Blocks.back()[UsedInLast++]) TyXMLDOMNode();
}

// --- Output stream ---------------------------------------------------------------

void CyXMLWriterOutputStream::Write(StringView Format, TyFormatArgs Args) { Write(FormatText(Format, Args)); }

// Counts are in 16-bit units, and the FIFO is asked in bytes, hence the factors of 2. With 40000
// units claimed so far, a write of 10 claims at least 10000.
void CyXMLWriterOutputStream::Claim(Int64 Count) {
  if (Count <= 0) return;
  // Steps that grow with the output: a large document claims (and the block
  // moves) a few dozen times, not once per write.
  const Int64 Units = std::max({Count, Step, _Claimed / 4});
  // The pending units are written but not yet skipped, so they still lie in the claimed room and
  // must be part of the new claim. The pointer is fetched again afterwards because the block may
  // have moved.
  _FIFO->ClaimForWriter((_Pending + Units) * 2);
  _P = _FIFO->getWriterP() + _Pending * 2;
  _Room = Units;
  _Claimed += Units;
}

void CyXMLWriterOutputStream::Reserve(Int64 Count) {
  if (Count > _Room) Claim(Count);
}

void CyXMLWriterOutputStream::Flush() {
  if (_Pending == 0) return;
  _FIFO->SkipWriter(_Pending * 2);
  _Pending = 0;
  // The room left is still the FIFO's writable room, now at its start.
}

// --- Reader --------------------------------------------------------------------------

void CyXMLReader::Read(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser, TyXMLFormattingOptions,
                       TyXMLLayoutOptions, const TyArrayOfString& WordsD, const TyArrayOfString& WordsP,
                       TyArrayOfXMLDOMBlock& XMLDOMTree) {
  TyReader Reader(XMLDOMTree, WordsD, WordsP);
  const Integer Count = static_cast<Integer>(TextList->getCount());
  // Each line is parsed from its own StackG and StackS, so the states of all lines must be up to
  // date before the loop starts.
  TextList->ScanStatesUpTo(Count, XMLParser);
  for (Integer L = 1; L <= Count; ++L) {
    const PxItem Item = TextList->getItems(L);
    const Char* Text = Item->TextUTF16.P ? Item->TextUTF16.P : u"";
    // The 2 stand for the CR and LF of each line end; Format sizes its output reserve by this sum.
    XMLDOMTree.TextUnits += Item->TextUTF16.Count + 2;
    try {
      Reader.Line(L, Text, *XMLParser, L == Count, static_cast<NativeUInt>(Item->StackG),
                  static_cast<NativeUInt>(Item->StackS));
    } catch (const CyXMLFormatterException&) {
      // These already name their line and pass unchanged. This handler must stay before the
      // general one, which would otherwise replace them.
      throw;
    } catch (const Exception&) {
      // A stored state that no rule accepts: the line was never scanned as
      // part of a well-formed text.
      NotWellFormed(L);
    }
  }
  Reader.End(Count);
}

// --- Writer --------------------------------------------------------------------------

CyXMLWriter::CyXMLWriter(TyArrayOfXMLDOMBlock& XMLDOMTree, StringView ExtraIndent,
                         const Ref<IyXMLWriterOutputStream>& OutputStream, TyXMLFormattingOptions XMLFormattingOptions,
                         TyXMLLayoutOptions XMLLayoutOptions)
    : _ExtraIndent(ExtraIndent),
      _OutputStream(OutputStream),
      _Direct(dynamic_cast<CyXMLWriterOutputStream*>(OutputStream.get())),
      _XMLDOMTree(&XMLDOMTree),
      _XMLFormattingOptions(XMLFormattingOptions),
      _XMLLayoutOptions(XMLLayoutOptions) {
  // One run of IndentLevels indents. With an indent of two spaces, the first 6 characters serve as
  // the indent of level 3, so most elements need no string of their own.
  for (int I = 0; I < IndentLevels; ++I) _Indents += _ExtraIndent;
}

void CyXMLWriter::Newline(StringView Indent) {
  Put(CRLF);
  Put(Indent);
}

void CyXMLWriter::WriteDocument() {
  const bool RemoveBlank = _XMLFormattingOptions.Contains(xfoRemoveWhitespaceOnlyLines);
  PyXMLDOMNode K = _XMLDOMTree->Document()->FirstChild;
  // Leading blank text is left out entirely, so the output starts with the first real node.
  if (RemoveBlank)
    while (K && K->NodeKind == ntText) K = K->NextSibling;
  bool First = true;
  PyXMLDOMNode Last = nullptr;
  for (; K; K = K->NextSibling) {
    if (K->NodeKind == ntText) {
      // Two pieces are one line break, which the CRLF before the next node stands for, so only
      // pieces from the third on are blank lines to keep. One blank line between two nodes gives
      // three pieces: one CRLF here and one below.
      if (!RemoveBlank)
        for (size_t I = 2; I < K->Pieces.size(); ++I) Put(CRLF);
    } else {
      if (!First) Put(CRLF);
      WriteNode(K, u"");
    }
    First = false;
    Last = K;
  }
  // A text that ended with a line break keeps one where blank lines are
  // dropped: its last node is a text over more lines than the one it
  // starts on.
  if (RemoveBlank && Last && Last->NodeKind == ntText && Last->Pieces.size() > 2) Put(CRLF);
}

void CyXMLWriter::WritePieces(const TyXMLDOMNode& N) {
  for (size_t I = 0; I < N.Pieces.size(); ++I) {
    // Each piece is the node's share of one line, so the breaks belong between pieces and not
    // after the last.
    if (I > 0) Put(CRLF);
    Put(N.Pieces[I].P, N.Pieces[I].Count);
  }
}

void CyXMLWriter::WriteNode(PyXMLDOMNode N, StringView Indent) {
  // Indexed by NodeKind, so the order must follow the enumeration. Elements return before the
  // lookup, and kinds after ntXMLStylesheet raise an exception instead of reading past the table.
  static constexpr struct {
    const Char* Open;
    const Char* Close;
  } Delimiters[] = {
      {u"<![CDATA[", u"]]>"}, {u"<!--", u"-->"}, {u"<!DOCTYPE", u">"}, {nullptr, nullptr},
      {u"<?", u"?>"},         {u"&#", u";"},     {u"&", u";"},         {u"", u""},
      {u"<?", u"?>"},         {u"<?", u"?>"},    {u"<?", u"?>"},
  };
  if (N->NodeKind == ntElement) {
    WriteElement(N, Indent);
    return;
  }
  if (N->NodeKind > ntXMLStylesheet) throw CyXMLFormatterException(u"The node cannot be formatted.");
  Put(Delimiters[N->NodeKind].Open);
  WritePieces(*N);
  Put(Delimiters[N->NodeKind].Close);
}

// Splits the attribute at its line breaks, trims each line and indents it anew: the first at
// ChildIndent, the others one ExtraIndent deeper. The caller has already written the line break
// before it.
void CyXMLWriter::WriteSchemaLocation(const TyFormatterAttribute& A, StringView ChildIndent) {
  size_t Start = 0;
  bool FirstLine = true;
  const String AllText = A.Text();
  const StringView Text = AllText;
  while (Start <= Text.size()) {
    size_t End = Text.find(CRLF, Start);
    if (End == StringView::npos) End = Text.size();
    StringView Line = Text.substr(Start, End - Start);
    auto Trimmed = [](Char C) { return C == u'\t' || C == u'\n' || C == u'\r' || C == u' '; };
    while (!Line.empty() && Trimmed(Line.front())) Line.remove_prefix(1);
    while (!Line.empty() && Trimmed(Line.back())) Line.remove_suffix(1);
    if (FirstLine) {
      Put(ChildIndent);
    } else {
      Put(CRLF);
      Put(ChildIndent);
      Put(_ExtraIndent);
    }
    Put(Line);
    FirstLine = false;
    if (End == Text.size()) break;
    Start = End + 2;
  }
}

void CyXMLWriter::WriteAttribute(const TyFormatterAttribute& A) {
  // A spilled attribute is complete, quotes included; the views would give only its first part.
  if (!A.Spilled.empty()) {
    Put(A.Spilled);
    return;
  }
  Put(A.Name.P, A.Name.Count);
  Put(u"=");
  if (A.OpenQuote) Put(&A.OpenQuote, 1);
  Put(A.Value.P, A.Value.Count);
  if (A.CloseQuote) Put(&A.CloseQuote, 1);
}

void CyXMLWriter::WriteAttributes(const TyXMLDOMNode& N, StringView ChildIndent, bool Stands) {
  // Stands overrules the option to format attributes. An attribute left alone stays on the tag's
  // line if it was there; otherwise it gets a line of its own, with its old lead when the element
  // stands, or else with ChildIndent.
  const bool Format = !Stands && _XMLFormattingOptions.Contains(xfoFormatAttributes);
  const bool Inline = _XMLLayoutOptions.Contains(xloAttributesInline);
  for (uint32_t I = 0; I < N.AttributeCount; ++I) {
    const TyFormatterAttribute& A = _XMLDOMTree->Attributes[N.FirstAttribute + I];
    if ((Format && Inline) || (!Format && A.OnTagLine)) {
      Put(u" ");
      WriteAttribute(A);
    } else if (Stands) {
      Put(CRLF);
      Put(A.Lead.P, A.Lead.Count);
      WriteAttribute(A);
    } else {
      Put(CRLF);
      if (A.IsSchemaLocation) {
        WriteSchemaLocation(A, ChildIndent);
      } else {
        Put(ChildIndent);
        WriteAttribute(A);
      }
    }
  }
}

void CyXMLWriter::WriteStartTag(const TyXMLDOMNode& N, StringView ChildIndent, StringView TagEnd, bool Stands) {
  Put(u"<");
  Put(N.NameText.P, N.NameText.Count);
  WriteAttributes(N, ChildIndent, Stands);
  Put(TagEnd);
}

void CyXMLWriter::WriteWords(const TyXMLDOMNode& N) {
  // Runs of non-blank characters, one space between them, none at either
  // end; each run is written as it lies in the line text.
  bool Any = false;
  // Any carries over from piece to piece, so a line break between two words also becomes one
  // space: "a  b" followed by " c" gives "a b c".
  for (const TyText& Piece : N.Pieces) {
    const Char* P = Piece.P;
    const Char* const End = P ? P + Piece.Count : P;
    while (P != End) {
      while (P != End && IsBlank(*P)) ++P;
      const Char* Word = P;
      while (P != End && !IsBlank(*P)) ++P;
      // Only blanks were left in the piece; stopping here keeps a trailing space from being
      // written.
      if (Word == P) break;
      if (Any) Put(u" ");
      Put(Word, P - Word);
      Any = true;
    }
  }
}

void CyXMLWriter::WriteElement(PyXMLDOMNode N, StringView Indent) {
  // Indents are runs of the extra indent from the left margin: a view into
  // the prepared run unless the element is nested deeper than it reaches.
  String OwnC;
  const size_t CSize = Indent.size() + _ExtraIndent.size();
  // Only a view that starts at _Indents can be lengthened in place; any other indent, or one that
  // would pass its end, is built in OwnC. The children's indents may point into OwnC, which lives
  // until this element is done.
  if ((!Indent.empty() && Indent.data() != _Indents.data()) || CSize > _Indents.size())
    OwnC = String(Indent) + _ExtraIndent;
  const StringView C = OwnC.empty() ? StringView(_Indents.data(), CSize) : StringView(OwnC);
  const auto EndTag = [&] {
    Put(u"</");
    Put(N->NameText.P, N->NameText.Count);
    Put(u">");
  };
  PyXMLDOMNode First = N->FirstChild;
  const bool PreserveVerbatim = _XMLLayoutOptions.Contains(xloPreserveVerbatim);
  // Inside an element written verbatim everything stands as written (empty
  // elements in their form, attributes on their lines, content as it is),
  // but for an element that leaves a preserved parent (named among the
  // elements to format, or xml:space="default"): it is laid out again.
  const bool Outer = _AsItStands;
  const bool Stands = Outer && !(PreserveVerbatim && N->Parent && N->Parent->Preserve && !N->Preserve);
  // Puts the flag back on every way out, the early returns and exceptions included, so a change
  // made for the children never reaches the element's siblings.
  struct TyRestore {
    bool& Flag;
    bool Value;
    ~TyRestore() { Flag = Value; }
  } Restore{_AsItStands, Outer};
  if (Stands) {
    const StringView SourceEnd = N->EmptyTagEnd;
    // EmptyTagEnd is empty for an element written as a pair of tags, so a childless "<a></a>" goes
    // on below and keeps its pair.
    if (!First && !SourceEnd.empty()) {
      WriteStartTag(*N, C, SourceEnd, true);
      return;
    }
    WriteStartTag(*N, C, u">", true);
    for (PyXMLDOMNode K = First; K; K = K->NextSibling) WriteNode(K, C);
    EndTag();
    return;
  }
  _AsItStands = false;
  const bool OnlyBlankText = First && !First->NextSibling && First->NodeKind == ntText && !First->HasText;
  if (!First || (_XMLFormattingOptions.Contains(xfoClearWhitespaceOnlyElements) && OnlyBlankText)) {
    // An empty E means a pair of tags. With the formatting of empty elements off, a childless
    // element keeps its source form, while one just cleared of its blanks stays a pair.
    StringView E;
    if (_XMLFormattingOptions.Contains(xfoFormatEmptyElements))
      E = _XMLLayoutOptions.Contains(xloEmptyElementExpand)                ? u""
          : _XMLLayoutOptions.Contains(xloEmptyElementAddSpaceBeforeSlash) ? u" />"
                                                                           : u"/>";
    else E = First ? u"" : N->EmptyTagEnd;
    if (!E.empty()) {
      WriteStartTag(*N, C, E);
    } else {
      WriteStartTag(*N, C, u">");
      EndTag();
    }
    return;
  }

  // A CDATA section is character data as text is: an element holding one
  // has mixed content, kept as written unless text is formatted.
  bool Mixed = false;
  for (PyXMLDOMNode K = First; K && !Mixed; K = K->NextSibling)
    Mixed = K->NodeKind == ntRefChar || K->NodeKind == ntRefEntity || K->NodeKind == ntCDATA ||
            (K->NodeKind == ntText && K->HasText);
  // Blank text alone does not make content mixed, so an element holding only child elements and
  // the whitespace between them is laid out unless it is preserved.
  const bool Verbatim = (N->Preserve && PreserveVerbatim) || (Mixed && !_XMLFormattingOptions.Contains(xfoFormatText));
  WriteStartTag(*N, C, u">");
  // The elements of mixed content are part of its text: even where the
  // text is formatted, no line break is put inside them.
  _AsItStands = Verbatim || Mixed;

  if (Verbatim) {
    // Text nodes have empty delimiters in WriteNode's table, so their pieces, blanks and line
    // breaks come out as they were read.
    for (PyXMLDOMNode K = First; K; K = K->NextSibling) WriteNode(K, C);
  } else if (Mixed && _XMLLayoutOptions.Contains(xloTextInline)) {
    // Whitespace next to an element shrinks to one space but never disappears, as that would join
    // words: "<p> a  <b>x</b> c</p>" becomes "<p> a <b>x</b> c</p>".
    for (PyXMLDOMNode K = First; K; K = K->NextSibling) {
      if (K->NodeKind == ntText && K->HasText) {
        if (StartsWithWhitespace(*K)) Put(u" ");
        WriteWords(*K);
        if (EndsWithWhitespace(*K)) Put(u" ");
      } else if (K->NodeKind == ntText) {
        Put(u" ");
      } else {
        WriteNode(K, C);
      }
    }
  } else {
    const bool RemoveBlank = _XMLFormattingOptions.Contains(xfoRemoveWhitespaceOnlyLines);
    // References and CDATA sections stay where they touch the text.
    const auto IsInline = [](PyXMLDOMNode K) {
      return K->NodeKind == ntRefChar || K->NodeKind == ntRefEntity || K->NodeKind == ntCDATA;
    };
    // Text places its own breaks, and a comment, reference or CDATA section stays right behind the
    // start tag. Other first children begin on a new line.
    if (First->NodeKind != ntComment && !IsInline(First) && First->NodeKind != ntText) Newline(C);
    for (PyXMLDOMNode K = First; K; K = K->NextSibling) {
      PyXMLDOMNode Next = K->NextSibling;
      const bool NextIsRefOrText = Next && (IsInline(Next) || Next->NodeKind == ntText);
      if (IsInline(K)) {
        WriteNode(K, C);
      } else if (K->NodeKind == ntText && K->HasText) {
        if (StartsWithWhitespace(*K)) Newline(C);
        WriteWords(*K);
        // After the last child the break leads to the end tag, so it takes the element's own
        // Indent and not that of its children.
        if (EndsWithWhitespace(*K)) Newline(Next ? C : Indent);
      } else if (K->NodeKind == ntText) {
        if (!RemoveBlank)
          for (size_t I = 2; I < K->Pieces.size(); ++I) Put(CRLF);
        // The end tag lines up with the start tag. A comment after blanks on the same line has a
        // text of one piece before it, and those blanks are kept so that it stays on that line.
        if (!Next) Newline(Indent);
        else if (Next->NodeKind == ntComment && K->Pieces.size() == 1) Put(K->Pieces[0].P, K->Pieces[0].Count);
        else Newline(C);
      } else {
        // No break is put here when text follows, as the text writes its own and there would be
        // two. "<a><b/><c/></a>" gets a break at C before b and before c, and one at Indent before
        // "</a>".
        WriteNode(K, C);
        if (!Next) Newline(Indent);
        else if (Next->NodeKind == ntComment) {
          // A comment that directly follows an element stays attached to it; after other nodes it
          // moves to a new line.
          if (K->NodeKind != ntElement) Newline(C);
        } else if (!NextIsRefOrText) {
          Newline(C);
        }
      }
    }
  }
  EndTag();
}

// --- Formatter ------------------------------------------------------------------------

void CyXMLFormatter::Format(const Ref<IxTextListRD>& TextList, const Ref<IxXMLParser>& XMLParser,
                            StringView ExtraIndent, const Ref<IyXMLWriterOutputStream>& OutputStream,
                            TyXMLFormattingOptions XMLFormattingOptions, TyXMLLayoutOptions XMLLayoutOptions,
                            const TyArrayOfString& WordsD, const TyArrayOfString& WordsP) {
  // The tree owns the nodes and attributes that the writer reads, so it must outlive the
  // WriteDocument call.
  TyArrayOfXMLDOMBlock Tree;
  New<CyXMLReader>()->Read(TextList, XMLParser, XMLFormattingOptions, XMLLayoutOptions, WordsD, WordsP, Tree);
  // The output is about as long as the input plus the indentation it gains:
  // room for that at once keeps the FIFO's block from moving as it grows.
  OutputStream->Reserve(Tree.TextUnits + Tree.TextUnits / 2);
  New<CyXMLWriter>(Tree, ExtraIndent, OutputStream, XMLFormattingOptions, XMLLayoutOptions)->WriteDocument();
  // Hands over the units that the stream still holds as pending; skipping it could leave the end
  // of the document out of the FIFO.
  OutputStream->Flush();
}
