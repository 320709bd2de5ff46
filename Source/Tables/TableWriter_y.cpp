/*
 * Expands a text template over a table. WriteToTextOutputStream drops comment lines, cuts the
 * template at its repeat markers and writes the pieces in order, even ones once and odd ones once
 * per data row. Within a piece, scripts run first, then header variables are replaced, then column
 * variables and the index, so a later step also sees text that an earlier one inserted. Repeated
 * pieces without scripts are cut up once and written directly, with step-by-step replacement for
 * rows where the result could differ. A separate creator builds a starting template for a given
 * table.
 */
#include "Tables/TableWriter_y.h"

#include <algorithm>
#include <limits>

#include "System/CaseTables_y.h"
#include "System/Format_y.h"
#include "Tables/JavaScript_y.h"
#include "Text/Streams_y.h"

namespace {

constexpr StringView CRLF = u"\r\n";
constexpr StringView ScriptOpen = u"{script}";
constexpr StringView ScriptClose = u"{endscript}";

// Every occurrence of Separator ends one piece: n occurrences, n + 1 pieces.
std::vector<String> Cut(StringView Text, StringView Separator) {
  std::vector<String> Pieces;
  size_t Head = 0;
  for (;;) {
    const size_t At = Text.find(Separator, Head);
    if (At == StringView::npos) break;
    Pieces.emplace_back(Text.substr(Head, At - Head));
    Head = At + Separator.size();
  }
  Pieces.emplace_back(Text.substr(Head));
  return Pieces;
}

bool EndsWith(StringView S, StringView Tail) {
  return S.size() >= Tail.size() && S.substr(S.size() - Tail.size()) == Tail;
}

bool TableWriterIsBlank(StringView S) {
  return std::all_of(S.begin(), S.end(), [](Char C) { return C == u' ' || C == u'\t'; });
}

size_t CountOf(StringView S, StringView Sub) {
  size_t N = 0;
  for (size_t At = S.find(Sub); At != StringView::npos; At = S.find(Sub, At + Sub.size())) ++N;
  return N;
}

// A marker standing alone between blanks becomes the bare marker.
String TidyMarker(const String& Line, StringView Marker) {
  // A line with the marker twice is left as it is. Otherwise each side is dropped only if it is
  // wholly blank, so "a {repeat}" followed by spaces loses the spaces but keeps "a ".
  if (CountOf(Line, Marker) != 1) return Line;
  const size_t At = Line.find(Marker);
  StringView Before = StringView(Line).substr(0, At);
  StringView After = StringView(Line).substr(At + Marker.size());
  if (TableWriterIsBlank(Before)) Before = StringView();
  if (TableWriterIsBlank(After)) After = StringView();
  String R(Before);
  R += Marker;
  R += After;
  return R;
}

// Whether Text at P begins with Name (lower case), ignoring case.
bool MatchesAt(StringView Text, size_t P, StringView Name) {
  // P must not exceed the text's length, or the unsigned subtraction would wrap and the loop would
  // read past the end.
  if (Text.size() - P < Name.size()) return false;
  for (size_t I = 0; I < Name.size(); ++I)
    if (CaseLower(Text[P + I]) != Name[I]) return false;
  return true;
}

// Every occurrence of Name (lower case, beginning with "$"), ignoring
// case, replaced by Value, left to right without overlap.
void ReplaceAllIgnoringCase(String& Text, StringView Name, StringView Value) {
  size_t At = Text.find(u'$');
  if (At == String::npos) return;
  String R;
  size_t Done = 0;
  bool Replaced = false;
  while (At != String::npos) {
    if (MatchesAt(Text, At, Name)) {
      if (!Replaced) R.reserve(Text.size() + Value.size());
      R.append(Text, Done, At - Done);
      R += Value;
      Done = At + Name.size();
      Replaced = true;
      // The search goes on in the old text behind the replaced name, so an inserted value is not
      // scanned in this call. A "$" inside it is seen by the next call, which makes the order of
      // calls matter.
      At = Text.find(u'$', Done);
    } else {
      At = Text.find(u'$', At + 1);
    }
  }
  if (!Replaced) return;
  R.append(Text, Done, String::npos);
  Text = std::move(R);
}

bool HasCompleteScript(StringView Text) {
  const size_t Open = Text.find(ScriptOpen);
  // The closing marker counts only behind the opening one, so "{endscript}{script}" holds no
  // complete script.
  return Open != StringView::npos && Text.find(ScriptClose, Open + ScriptOpen.size()) != StringView::npos;
}

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }
bool IsNameChar(Char C) {
  return IsDigit(C) || (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || C == u'_' || C == u'(' || C == u')';
}

String DecimalText(Integer N) { return FormatText(u"%d", {N}); }

// The names of the variables of one write.
struct TyNames {
  std::vector<String> HeaderRaw, HeaderEscaped, ColumnRaw, ColumnEscaped;
  explicit TyNames(Integer ColumnCount) {
    // Slot N - 1 holds the names of column N. The names are in lower case because MatchesAt folds
    // only the text, not the name.
    for (Integer N = 1; N <= ColumnCount; ++N) {
      HeaderRaw.push_back(FormatText(u"$%s_%d_%s", {u"header", N, u"unescaped"}));
      HeaderEscaped.push_back(FormatText(u"$%s_%d", {u"header", N}));
      ColumnRaw.push_back(FormatText(u"$%s_%d_%s", {u"column", N, u"unescaped"}));
      ColumnEscaped.push_back(FormatText(u"$%s_%d", {u"column", N}));
    }
  }
};

// Step 2 and 3 of the replacements on one text, one after the other.
void SubstituteRow(String& Text, const TyNames& Names, const Ref<IyTableRow>& Row, Integer ColumnCount, Integer Index) {
  // Columns go from the highest down so that "$column_12" is replaced before "$column_1" could
  // take its beginning. For the same reason the unescaped name goes before the shorter plain one.
  for (Integer N = ColumnCount; N >= 1; --N) {
    const size_t I = static_cast<size_t>(N - 1);
    if (Text.find(u'$') == String::npos) return;
    ReplaceAllIgnoringCase(Text, Names.ColumnRaw[I], Row->getCells(N - 1));
    ReplaceAllIgnoringCase(Text, Names.ColumnEscaped[I], Row->getCellsXMLValueEscaped(N - 1));
  }
  const String IndexText = DecimalText(Index);
  ReplaceAllIgnoringCase(Text, u"$(index)", IndexText);
  ReplaceAllIgnoringCase(Text, u"$index", IndexText);
}

// A repeated section without scripts, with its header variables replaced,
// cut into literal runs and the variables of a row.
struct TyPrepared {
  enum TyKind { tkLiteral, tkRaw, tkEscaped, tkIndex };
  struct TyPiece {
    TyKind Kind;
    size_t Head, Count;  // the literal's run in Text
    // Counted from 0, and -1 for literals and the index.
    Integer Column;
  };
  String Text;
  std::vector<TyPiece> Pieces;
  // False when some replacement could make another variable out of the
  // text around it: the rows are then replaced step by step.
  bool Direct = true;

  // With at least one column, "a$column_1b$index" becomes the literal "a", column 0 escaped, the
  // literal "b" and the index. Literals are kept as offsets into Text, so Text must stay unchanged
  // once the pieces exist.
  TyPrepared(String T, Integer ColumnCount) : Text(std::move(T)) {
    size_t Literal = 0;
    size_t At = Text.find(u'$');
    while (At != String::npos) {
      size_t Length = 0;
      TyKind Kind = tkLiteral;
      Integer Column = -1;
      if (MatchesAt(Text, At, u"$column_")) {
        const size_t Digits = At + 8;
        size_t End = Digits;
        while (End < Text.size() && IsDigit(Text[End]) && End - Digits < 10) ++End;
        // The longest number that names a column wins, as the columns are
        // replaced from the highest down.
        if (End > Digits && Text[Digits] != u'0') {
          // With 12 columns, "$column_123" tries 123, which is too high, then 12, and so yields
          // column 12 followed by a literal "3".
          for (size_t Last = End; Last > Digits; --Last) {
            Int64 N = 0;
            for (size_t K = Digits; K < Last; ++K) N = N * 10 + (Text[K] - u'0');
            if (N > ColumnCount) continue;
            Column = static_cast<Integer>(N - 1);
            // The suffix can follow only the whole run of digits; after a shortened number the
            // next character is a digit.
            if (Last == End && MatchesAt(Text, Last, u"_unescaped")) {
              Kind = tkRaw;
              Length = Last + 10 - At;
            } else {
              Kind = tkEscaped;
              Length = Last - At;
              const size_t After = At + Length;
              // Characters like these could join with the inserted value into another name, so
              // such a template is left to step-by-step replacement.
              if (After < Text.size() && (IsDigit(Text[After]) || Text[After] == u'_' || Text[After] == u'$'))
                Direct = false;
            }
            break;
          }
        }
      } else if (MatchesAt(Text, At, u"$(index)")) {
        Kind = tkIndex;
        Length = 8;
      } else if (MatchesAt(Text, At, u"$index")) {
        Kind = tkIndex;
        Length = 6;
      }
      if (Kind == tkLiteral) {
        size_t P = At + 1;
        while (P < Text.size() && IsNameChar(Text[P])) ++P;
        // An unfinished name running into another variable can be completed by its value. In
        // "$column_$column_2", a "1" in column 2 gives "$column_1", which the step for column 1
        // then replaces. Direct writing would miss that.
        if (P < Text.size() && Text[P] == u'$') Direct = false;
        At = Text.find(u'$', At + 1);
        continue;
      }
      if (At > Literal) Pieces.push_back({tkLiteral, Literal, At - Literal, -1});
      Pieces.push_back({Kind, 0, 0, Column});
      Literal = At + Length;
      At = Text.find(u'$', Literal);
    }
    if (Literal < Text.size()) Pieces.push_back({tkLiteral, Literal, Text.size() - Literal, -1});
  }
};

}  // namespace

CyTableWriter::CyTableWriter(const Ref<IyTable>& Table) : _Table(Table) {}

void CyTableWriter::setRowContainingHeaders(Integer RowContainingHeaders) {
  // Any negative number means that there is no header row and is stored as -1. A number past the
  // table is kept, but the row stays null and generated names are used.
  _RowContainingHeaders = RowContainingHeaders < 0 ? -1 : RowContainingHeaders;
  if (_RowContainingHeaders >= 0 && _RowContainingHeaders < _Table->getRowCount())
    _RowContainingHeadersRow = _Table->getRows(_RowContainingHeaders);
  else _RowContainingHeadersRow = nullptr;
}

void CyTableWriter::setRowDataStarts(Integer RowDataStarts) {
  // A start equal to the row count is allowed and leaves no data rows.
  _RowDataStarts = std::min(std::max(RowDataStarts, 0), _Table->getRowCount());
}

void CyTableWriter::setRowDataEnds(Integer RowDataEnds) {
  // The value -1 means up to the last row. Since the clamp depends on the table's row count, an
  // end past the table does no more than reach its last row.
  _RowDataEnds = std::min(std::max(RowDataEnds, -1), _Table->getRowCount());
}

Integer CyTableWriter::getActualRowCount() {
  // The end row is inclusive. With 10 rows, start 2 and end 5, N is 8, then 5 - 2 + 1 = 4; a
  // maximum of 3 cuts it to 3. An end before the start gives 0.
  Int64 N = Int64(_Table->getRowCount()) - _RowDataStarts;
  if (_RowDataEnds != -1) N = std::min<Int64>(N, std::max<Int64>(0, Int64(_RowDataEnds) - _RowDataStarts + 1));
  if (_MaxRowCount != -1) N = std::min<Int64>(N, _MaxRowCount);
  return static_cast<Integer>(std::max<Int64>(N, 0));
}

String CyTableWriter::getHeaders(Integer Column) {
  if (_RowContainingHeadersRow) {
    String Text = _RowContainingHeadersRow->getCells(Column);
    // An empty header cell falls through to the generated name, "header_1" for column 0, just as a
    // missing header row does.
    if (!Text.empty()) return Text;
  }
  return FormatText(u"%s_%d", {u"header", Column + 1});
}

String CyTableWriter::getHeadersXMLValueEscaped(Integer Column) {
  if (_RowContainingHeadersRow) {
    String Text = _RowContainingHeadersRow->getCellsXMLValueEscaped(Column);
    // The test is on the escaped text, so a header made up only of characters XML cannot carry
    // gets the generated name too.
    if (!Text.empty()) return Text;
  }
  return FormatText(u"%s_%d", {u"header", Column + 1});
}

String CyTableWriter::WorkingText() const {
  String Working;
  for (const String& Line : Cut(_Template, CRLF)) {
    // Only a line whose first two characters are slashes is dropped; an indented one stays in the
    // output.
    if (Line.size() >= 2 && Line[0] == u'/' && Line[1] == u'/') continue;
    Working += Line;
    // Each kept piece gets a line break, the last one too, so "a" becomes "a" and CR LF.
    // SplitTemplate takes the surplus off again.
    Working += CRLF;
  }
  return Working;
}

bool CyTableWriter::SplitTemplate(Ref<IyFastStringList>& Parts) {
  String Text;
  for (const String& Line : Cut(WorkingText(), CRLF)) {
    const String Tidy = TidyMarker(TidyMarker(Line, u"{repeat}"), u"{endrepeat}");
    Text += Tidy;
    // A marker alone on its line is ended by a bare LF, while other lines get CR LF. The loop
    // below recognises such lines by this and removes the LF, so marker lines leave no empty lines
    // behind.
    if (Tidy != u"{repeat}" && Tidy != u"{endrepeat}") Text += u'\r';
    Text += u'\n';
  }
  String Joined;
  for (size_t At = 0;;) {
    const size_t Found = Text.find(u"repeat}\n", At);
    if (Found == String::npos) {
      Joined.append(Text, At, String::npos);
      break;
    }
    // The seven characters of "repeat}" are kept and the LF behind them is skipped.
    Joined.append(Text, At, Found + 7 - At);
    At = Found + 8;
  }
  std::vector<String> Pieces = Cut(Joined, u"repeat}");
  // An odd number of markers gives an even number of pieces. Parts is then left unset, and the
  // caller writes the text without repeating anything. A template without markers is one piece and
  // passes.
  if (Pieces.size() % 2 == 0) return false;
  for (String& Piece : Pieces) {
    // Cutting at "repeat}", which ends both markers, leaves their beginnings at the end of the
    // piece before; these two tests remove them.
    if (EndsWith(Piece, u"{")) Piece.pop_back();
    if (EndsWith(Piece, u"{end")) Piece.resize(Piece.size() - 4);
  }
  String& Last = Pieces.back();
  // WorkingText and the loop above each added one line break at the end. The first goes here and
  // the second on the next line, so a break that the template itself ends with survives.
  Last.resize(Last.size() >= 2 ? Last.size() - 2 : 0);
  if (EndsWith(Last, CRLF)) Last.resize(Last.size() - 2);
  Parts = New<CyFastStringList>();
  for (const String& Piece : Pieces) Parts->InsertAtEnd(Piece);
  return true;
}

String CyTableWriter::EvalJavaScript(StringView Expression, const Ref<IyFastStringAssoc>& Variables) {
  Ref<IyJavaScript> Host;
  String Result;
  size_t At = 0;
  for (;;) {
    const size_t Open = Expression.find(ScriptOpen, At);
    if (Open == StringView::npos) break;
    const size_t Body = Open + ScriptOpen.size();
    const size_t Close = Expression.find(ScriptClose, Body);
    // A block that is never closed is not run; the append after the loop copies it with its
    // marker.
    if (Close == StringView::npos) break;
    // The host is made at the first complete block, so text without one needs no engine. Later
    // blocks of the same call share it and see its functions and globals; the next call starts
    // with a new host.
    if (!Host) Host = New<CyJavaScript>();
    Result += Expression.substr(At, Open - At);
    Result += Host->Eval(Expression.substr(Body, Close - Body), Variables);
    At = Close + ScriptClose.size();
  }
  Result += Expression.substr(At);
  return Result;
}

Ref<IyFastStringAssoc> CyTableWriter::HeaderVariables() {
  auto Variables = New<CyFastStringAssoc>();
  for (Integer N = _Table->getColumnCount(); N >= 1; --N) {
    Variables->setValuesByID(FormatText(u"$%s_%d_%s", {u"header", N, u"unescaped"}), getHeaders(N - 1));
    Variables->setValuesByID(FormatText(u"$%s_%d", {u"header", N}), getHeadersXMLValueEscaped(N - 1));
  }
  return Variables;
}

void CyTableWriter::AddRowVariables(const Ref<IyFastStringAssoc>& Variables, const Ref<IyTableRow>& Row,
                                    Integer Index) {
  for (Integer N = _Table->getColumnCount(); N >= 1; --N) {
    Variables->setValuesByID(FormatText(u"$%s_%d_%s", {u"column", N, u"unescaped"}), Row->getCells(N - 1));
    Variables->setValuesByID(FormatText(u"$%s_%d", {u"column", N}), Row->getCellsXMLValueEscaped(N - 1));
  }
  // Scripts get the index under this name only; the form with parentheses is known to text
  // replacement alone.
  Variables->setValuesByID(u"$index", DecimalText(Index));
}

String CyTableWriter::SubstituteHeaders(String Text) {
  for (Integer N = _Table->getColumnCount(); N >= 1; --N) {
    if (Text.find(u'$') == String::npos) break;
    ReplaceAllIgnoringCase(Text, FormatText(u"$%s_%d_%s", {u"header", N, u"unescaped"}), getHeaders(N - 1));
    ReplaceAllIgnoringCase(Text, FormatText(u"$%s_%d", {u"header", N}), getHeadersXMLValueEscaped(N - 1));
  }
  return Text;
}

void CyTableWriter::ExpandStatic(const String& Text, const Ref<IyTextOutputStream>& Out) {
  // Scripts run on the unreplaced text and get headers as variables, so header text never becomes
  // part of script source. Variable names that a script writes are replaced afterwards.
  String T = HasCompleteScript(Text) ? EvalJavaScript(Text, HeaderVariables()) : Text;
  T = SubstituteHeaders(std::move(T));
  Out->Write(T.data(), Int64(T.size()));
}

void CyTableWriter::ExpandRepeated(const String& Text, const Ref<IyTextOutputStream>& Out) {
  const Integer Count = getActualRowCount();
  // Without data rows the section writes nothing, and its scripts do not run.
  if (Count <= 0) return;
  const Integer ColumnCount = _Table->getColumnCount();
  const TyNames Names(ColumnCount);
  if (HasCompleteScript(Text)) {
    const Ref<IyFastStringAssoc> Headers = HeaderVariables();
    for (Integer I = 0; I < Count; ++I) {
      const Ref<IyTableRow> Row = _Table->getRows(_RowDataStarts + I);
      // Each row gets a new association filled from the header values worked out once above, so no
      // column value carries over from the row before.
      auto Variables = New<CyFastStringAssoc>();
      for (Integer K = 0; K < Headers->getCount(); ++K)
        Variables->setValuesByID(Headers->getIDs(K), Headers->getValuesByIndex(K));
      AddRowVariables(Variables, Row, I + 1);
      String T = SubstituteHeaders(EvalJavaScript(Text, Variables));
      SubstituteRow(T, Names, Row, ColumnCount, I + 1);
      Out->Write(T.data(), Int64(T.size()));
    }
    return;
  }
  // Headers are replaced before the text is cut, so a header cell reading "$column_1" is still
  // found as a variable, as in the path with scripts.
  const TyPrepared Prepared(SubstituteHeaders(Text), ColumnCount);
  // The values of one row, fetched once per column used.
  std::vector<String> Values(Prepared.Pieces.size());
  for (Integer I = 0; I < Count; ++I) {
    const Ref<IyTableRow> Row = _Table->getRows(_RowDataStarts + I);
    bool Direct = Prepared.Direct;
    for (size_t P = 0; Direct && P < Prepared.Pieces.size(); ++P) {
      const TyPrepared::TyPiece& Piece = Prepared.Pieces[P];
      if (Piece.Kind == TyPrepared::tkRaw) Values[P] = Row->getCells(Piece.Column);
      else if (Piece.Kind == TyPrepared::tkEscaped) Values[P] = Row->getCellsXMLValueEscaped(Piece.Column);
      else continue;
      // A cell text with "$" may itself name a variable: if column 2 holds "$column_1",
      // step-by-step replacement turns it into column 1's text. Only the rows concerned take the
      // slower path.
      if (Values[P].find(u'$') != String::npos) Direct = false;
    }
    if (!Direct) {
      // A copy is needed because the replacements change the text, and the prepared one serves
      // every row.
      String T = Prepared.Text;
      SubstituteRow(T, Names, Row, ColumnCount, I + 1);
      Out->Write(T.data(), Int64(T.size()));
      continue;
    }
    const String IndexText = DecimalText(I + 1);
    for (size_t P = 0; P < Prepared.Pieces.size(); ++P) {
      const TyPrepared::TyPiece& Piece = Prepared.Pieces[P];
      switch (Piece.Kind) {
        case TyPrepared::tkLiteral:
          Out->Write(Prepared.Text.data() + Piece.Head, Int64(Piece.Count));
          break;
        case TyPrepared::tkIndex:
          Out->Write(IndexText.data(), Int64(IndexText.size()));
          break;
        // Raw and escaped columns both land here, as the loop above has already fetched the right
        // form into Values.
        default:
          Out->Write(Values[P].data(), Int64(Values[P].size()));
      }
    }
  }
}

void CyTableWriter::WriteToTextOutputStream(const Ref<IyTextOutputStream>& TextOutputStream) {
  Ref<IyFastStringList> Parts;
  if (!SplitTemplate(Parts)) {
    // With unbalanced markers the whole text is written once, the repeat markers included, so the
    // mistake shows in the output.
    ExpandStatic(WorkingText(), TextOutputStream);
    return;
  }
  for (Integer I = 0; I < Parts->getCount(); ++I) {
    if (I % 2 == 0) ExpandStatic(Parts->getValues(I), TextOutputStream);
    else ExpandRepeated(Parts->getValues(I), TextOutputStream);
  }
}

namespace {

// A text stream that appends to a string: the expansion is built in its
// place, without a byte buffer between.
class CyAppendingTextStream : public CyObject, public virtual IyTextOutputStream {
 public:
  explicit CyAppendingTextStream(String& Text) : _Text(Text) {}
  void WriteLine(StringView FormatStr, TyFormatArgs Args) override { WriteLine(FormatText(FormatStr, Args)); }
  void WriteLine(StringView Text) override { WriteLine(Text.data(), Int64(Text.size())); }
  void WriteLine(const Char* P, Int64 Count) override {
    Write(P, Count);
    _Text += CRLF;
  }
  void WriteLine() override { _Text += CRLF; }
  void WriteLineEnter(StringView FormatStr, TyFormatArgs Args) override { WriteLine(FormatStr, Args); }
  void WriteLineEnter(StringView Text) override { WriteLine(Text); }
  void WriteLineEnter(const Char* P, Int64 Count) override { WriteLine(P, Count); }
  void WriteLineEnter() override { WriteLine(); }
  void WriteLineLeave(StringView FormatStr, TyFormatArgs Args) override { WriteLine(FormatStr, Args); }
  void WriteLineLeave(StringView Text) override { WriteLine(Text); }
  void WriteLineLeave(const Char* P, Int64 Count) override { WriteLine(P, Count); }
  void WriteLineLeave() override { WriteLine(); }
  void Write(StringView FormatStr, TyFormatArgs Args) override { Write(FormatText(FormatStr, Args)); }
  void Write(StringView Text) override { _Text += Text; }
  void Write(const Char* P, Int64 Count) override {
    // A count of zero or less adds nothing; a negative one cast to size_t would become a huge
    // length.
    if (Count > 0) _Text.append(P, static_cast<size_t>(Count));
  }
  Int64 getCount() override { return Int64(_Text.size()); }

 private:
  // The stream does not own the string, which has to outlive it.
  String& _Text;
};

}  // namespace

void CyTableWriter::WriteToXML(String& XML) {
  // The expansion goes into a local string, so XML keeps its old content if a script or a write
  // raises. On success the old content is replaced, not added to.
  String Result;
  WriteToTextOutputStream(New<CyAppendingTextStream>(Result));
  XML = std::move(Result);
}

String CyTableTemplateCreator::CreateTableTemplate(const Ref<IyTable>& Table) {
  const Integer C = Table->getColumnCount();
  String T;
  auto Line = [&T](StringView S) {
    T += S;
    T += CRLF;
  };
  Line(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // Lines that begin with slashes are removed before markers are looked for. That is why the help
  // text may name the repeat and script markers without starting a section.
  Line(u"// Edit this template and see what happens in the Preview.");
  Line(u"// - The text between {repeat} and {endrepeat} is repeated as many times as the number of rows.");
  Line(u"// - The text between {script} and {endscript} is executed as JavaScript.");
  Line(u"// - Use these variables: $header_1, $header_2, etc. and $column_1, $column_2, etc. and $index.");
  Line(u"// These comments are removed in the output.");
  Line(u"<root>");
  Line(u"{repeat}");
  String Item = u"\t<item";
  // Each column adds one attribute, so with two columns the item has $header_1 set to $column_1
  // and $header_2 set to $column_2. A table without columns gives an item with no attributes or
  // child elements.
  for (Integer N = 1; N <= C; ++N) Item += FormatText(u" $header_%d=\"$column_%d\"", {N, N});
  Item += u">";
  Line(Item);
  for (Integer N = 1; N <= C; ++N) Line(FormatText(u"\t\t<$header_%d>$column_%d</$header_%d>", {N, N, N}));
  Line(u"\t</item>");
  Line(u"{endrepeat}");
  Line(u"</root>");
  return T;
}
