/*
 * Runs one parser over one text and turns a thrown parse failure into an error record with columns
 * counted within that text. Improve repeats the check and shifts the record into document lines
 * and columns, with Wrap carrying columns past a line's end on to later lines.
 */
#include "XPath31/XPath31Checker_y.h"

#include "IO/URL_y.h"

bool IsXPath31Blank(StringView XPath31) { return XPath31.find_first_not_of(u" \t\r\n") == StringView::npos; }

// The parser is built from the member, not the argument, so _XPath31 must stay declared before
// _XPath31Parser.
CyXPath31Checker::CyXPath31Checker(StringView XPath31, TyXPath31ParserRule XPath31ParserRule)
    : _XPath31(XPath31), _XPath31Parser(New<CyXPath31Parser>(_XPath31, XPath31ParserRule)) {}

bool CyXPath31Checker::Check(StringView ReasonDoc, StringView ReasonID, Ref<IyXMLErr>& XPath31Err) {
  XPath31Err = nullptr;
  if (IsXPath31Blank(_XPath31)) return true;
  try {
    _XPath31Parser->Parse();
    return true;
  } catch (const Exception& E) {
    TyXPath31Step Step = _XPath31Parser->getXPath31ErrorStep();
    // An unexpected end is reported at the last token.
    if (Step.XPath31Token == X_EOF) Step = _XPath31Parser->getXPath31LastStepBeforeError();
    // The end column is exclusive: a token of 3 characters at index 5 gives columns 5 and 8.
    const Integer Length = Step.PTail - Step.PHead;
    Ref<IyXMLLocation> Location =
        New<CyXMLLocation>(PlaceholderFileURL(), -1, Step.XPath31TokenIndex, -1, Step.XPath31TokenIndex + Length);
    XPath31Err = New<CyXMLErr>(nullptr, Location, E.Message(), ReasonDoc, ReasonID, nullptr, errError);
    return false;
  }
}

namespace {
// Moves a column that runs past the end of its line on to the following
// lines; the text's own line breaks are CR LF, two characters.
void Wrap(IxTextItems& Lines, Integer& Line, Integer& Column) {
  // Lines past the last have length 0, yet each round still takes 2 off the column; Guard bounds
  // the number of rounds.
  for (Integer Guard = 0; Guard < 1000000; ++Guard) {
    const Integer Length = Line >= 1 && Line <= Lines.getCount() ? Lines.getItems(Line)->TextUTF16.Count : 0;
    if (Column <= Length + 1) return;
    // For a line of 10 characters, column 13 becomes 13 - 12 = 1 on the next line, as CR and LF
    // held columns 11 and 12.
    Column -= Length + 2;
    ++Line;
  }
}
}  // namespace

Ref<IyXMLErr> CyXPath31Checker::Improve(StringView ReasonDoc, StringView ReasonID, const Ref<IxTextItems>& TextItems,
                                        const Ref<IyXMLErr>& XMLErr) {
  Ref<IyXMLErr> E;
  if (Check(ReasonDoc, ReasonID, E)) return XMLErr;
  Ref<IyXMLLocation> At = XMLErr->getLocation();
  // Both positions are 1-based, hence the - 1: a text starting at column 8 with the error at its
  // column 3 gives column 10.
  Integer Line = At->getLine(), Column = At->getLinepos() + E->getLocation()->getLinepos() - 1;
  Integer Line2 = At->getLine(), Column2 = At->getLinepos() + E->getLocation()->getLinepos2() - 1;
  if (TextItems) {
    Wrap(*TextItems, Line, Column);
    Wrap(*TextItems, Line2, Column2);
  }
  Ref<IyXMLLocation> Location = New<CyXMLLocation>(At->getURL(), Line, Column, Line2, Column2);
  return New<CyXMLErr>(XMLErr->getProcessorInfo(), Location, E->getReason(), E->getReasonDoc(), E->getReasonID(),
                       nullptr, XMLErr->getSeverity());
}

TyXPath31Steps CyXPath31Checker::getXPath31Steps() { return _XPath31Parser->getXPath31Steps(); }
