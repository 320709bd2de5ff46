/*
 * Decodes a delimited text file whole into one string and serves its cells by offset. Both
 * constructors drop zero characters and then call Split, which records where cells and rows begin
 * and end; the text must not change after that. CellText trims and unquotes a cell on each
 * request, and row objects forward to the table they refer to. A process-wide delimiter list maps
 * separator characters to names.
 */
#include "Tables/TableCSV_y.h"

#include <limits>
#include <mutex>

#include "IO/FileSystem_y.h"
#include "IO/URLGUI_y.h"
#include "System/Exceptions_y.h"
#include "Text/Codecs_y.h"
#include "Text/DeclParser_y.h"
#include "Text/InputStreamDecoders_y.h"
#include "XMLSyntax/XMLEscaper_y.h"

namespace {

std::mutex DelimitersLock;
Ref<IyDelimiters> Delimiters;

constexpr Char Quote = u'"';

bool IsBlank(Char C) { return C == u' ' || C == u'\t'; }

}  // namespace

CyDelimiters::CyDelimiters() {
  _Delimiters = {New<CyDelimiter>(u"Comma", u','), New<CyDelimiter>(u"Pipe", u'|'),
                 New<CyDelimiter>(u"Semicolon", u';'), New<CyDelimiter>(u"Space", u' '),
                 New<CyDelimiter>(u"Tab", u'\t')};
}

String CyDelimiters::Value2Name(Char Value) {
  for (const Ref<IyDelimiter>& D : _Delimiters)
    if (D->getValue() == Value) return D->getName();
  return String();
}

Ref<IyDelimiters> GetDelimiters() {
  // The lock covers both the test and the creation, so concurrent first calls get the same list.
  std::lock_guard<std::mutex> Guard(DelimitersLock);
  if (!Delimiters) Delimiters = New<CyDelimiters>();
  return Delimiters;
}

CyDecodeInputStream::CyDecodeInputStream(const Ref<IyEncoding>& Encoding,
                                         const Ref<IyBufferedInputStream>& BufferedInputStream) {
  // This has to come before the decoder is made, because the decoder reads on from where the
  // stream then stands.
  CyBOMDetector::RewindAndSkipBOM(BufferedInputStream);
  _InputStream =
      New<CyInputStreamDecoder>(Encoding, BufferedInputStream, sLarge, New<CyUTF8ToCharErrorHandler>(dbDontAsk));
}

CyTableCSV::CyTableCSV(const Ref<IyURL>& URL, Char Delimiter, const Ref<IyEncoding>& Encoding, bool MustBeValid) {
  try {
    const Ref<IyBufferedInputStream> Input = FileSystems()->OpenBufferedInputStream(URL);
    auto Decoded = New<CyDecodeInputStream>(Encoding, Input);
    // No encoding makes more code units than the file has bytes, so the
    // text is decoded straight into its place, in one block.
    String Text;
    // The two spare units leave room for the read that reports the end: a 10-byte ASCII file gets
    // 12 units, fills 10 and still offers 2, so no doubling happens.
    Text.resize(static_cast<size_t>(std::max<Int64>(Input->getCount(), 0)) + 2);
    size_t Length = 0;
    for (;;) {
      if (Text.size() - Length < 2) Text.resize(Text.size() * 2);
      const Int64 N = Decoded->Read(Text.data() + Length, Int64(Text.size() - Length) * 2);
      if (N <= 0) break;
      Length += static_cast<size_t>(N) / 2;
    }
    Text.resize(Length);
    // Split stores offsets as uint32_t, and the end offset of the last cell equals the text's
    // length, so the length itself has to fit.
    if (Text.size() >= std::numeric_limits<uint32_t>::max()) throw QuillException(u"The file is too large.");
    std::erase(Text, Char(0));
    _Text = std::move(Text);
  } catch (const std::exception& E) {
    if (MustBeValid)
      throw QuillException(u"%s\r\n\r\nCannot open the file.", {CyURLGUI::DisplayAbsoluteURL__NO_INPUT__(URL)}, E);
    _Text.clear();
  }
  Split(Delimiter);
}

CyTableCSV::CyTableCSV(String Text, Char Delimiter) : _Text(std::move(Text)) {
  std::erase(_Text, Char(0));
  Split(Delimiter);
}

// Records offsets only and copies no text. For "a,b", LF, "c" the heads are 0, 2, 4, the tails 1,
// 3, 5 and the row heads 0, 2, 3: row 0 owns cells 0 and 1, row 1 owns cell 2.
void CyTableCSV::Split(Char Delimiter) {
  const Char* const P = _Text.data();
  const uint32_t N = static_cast<uint32_t>(_Text.size());
  _Heads.clear();
  _Tails.clear();
  _RowHeads.assign(1, 0);
  _Heads.push_back(0);
  uint32_t I = 0;
  auto OpenRow = [this](uint32_t At) {
    _RowHeads.push_back(static_cast<uint32_t>(_Tails.size()));
    _Heads.push_back(At);
  };
  while (I < N) {
    const Char C = P[I];
    if (C == Delimiter) {
      _Tails.push_back(I);
      ++I;
      _Heads.push_back(I);
    } else if (C == u'\n') {
      _Tails.push_back(I);
      ++I;
      OpenRow(I);
    } else if (C == u'\r') {
      _Tails.push_back(I);
      ++I;
      if (I < N && P[I] == u'\n') ++I;
      OpenRow(I);
    } else if (C == Quote) {
      ++I;
      while (I < N) {
        if (P[I] == Quote) {
          // Both marks of a pair are stepped over, so the section stays open and delimiters and
          // line ends inside it remain cell text.
          if (I + 1 < N && P[I + 1] == Quote) {
            I += 2;
            continue;
          }
          ++I;
          break;
        }
        ++I;
      }
    } else {
      ++I;
    }
  }
  _Tails.push_back(N);
  _RowHeads.push_back(static_cast<uint32_t>(_Tails.size()));
  // Trailing rows of one empty cell go.
  while (_RowHeads.size() > 1) {
    const uint32_t First = _RowHeads[_RowHeads.size() - 2];
    const uint32_t End = _RowHeads.back();
    // A text ending in LF opens one more row whose only cell has equal head and tail; it is
    // dropped here. A row of blanks or of a lone delimiter stays. An empty text ends with no rows.
    if (End - First != 1 || _Heads[First] != _Tails[First]) break;
    _RowHeads.pop_back();
    _Heads.pop_back();
    _Tails.pop_back();
    _RowHeads.back() = First;
  }
  _ColumnCount = 0;
  for (size_t R = 0; R + 1 < _RowHeads.size(); ++R)
    _ColumnCount = std::max(_ColumnCount, static_cast<Integer>(_RowHeads[R + 1] - _RowHeads[R]));
}

// Does no range check: Row must be at least 0 and below the row count. CellText tests the row
// first for that reason.
Integer CyTableCSV::CellCount(Integer Row) const {
  return static_cast<Integer>(_RowHeads[static_cast<size_t>(Row) + 1] - _RowHeads[static_cast<size_t>(Row)]);
}

String CyTableCSV::CellText(Integer Row, Integer Column) const {
  if (Row < 0 || Row >= static_cast<Integer>(_RowHeads.size()) - 1 || Column < 0 || Column >= CellCount(Row))
    return String();
  const size_t Cell = _RowHeads[static_cast<size_t>(Row)] + static_cast<size_t>(Column);
  const Char* Head = _Text.data() + _Heads[Cell];
  const Char* Tail = _Text.data() + _Tails[Cell];
  while (Head < Tail && IsBlank(*Head)) ++Head;
  while (Tail > Head && IsBlank(Tail[-1])) --Tail;
  if (Head == Tail) return String();
  // The outer marks go before pairs are folded: a cell of "a""b" with its quotes becomes a""b and
  // then a"b. A cell that is one lone mark loses it here and gives the empty string.
  if (*Head == Quote) ++Head;
  if (Tail > Head && Tail[-1] == Quote) --Tail;
  String R;
  R.reserve(static_cast<size_t>(Tail - Head));
  while (Head < Tail) {
    R += *Head;
    if (*Head == Quote && Head + 1 < Tail && Head[1] == Quote) ++Head;
    ++Head;
  }
  return R;
}

Ref<IyTableRow> CyTableCSV::getRows(Integer Row) { return New<CyTableRowCSV>(Ref<CyTableCSV>(this), Row); }

String CyTableRowCSV::getCellsXMLValueEscaped(Integer Column) {
  return CyXMLEscaper::EscapeAttributeValue(XMLTextOnly(getCells(Column)));
}
