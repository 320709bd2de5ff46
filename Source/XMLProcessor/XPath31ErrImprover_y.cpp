/*
 * Narrows an XPath error to a smaller span by checking or parsing the expression a second time.
 * Both improvers first test the parser rule, then look for a faulty span, and hand back the very
 * error object they were given when they find none. Otherwise they build a new error and leave the
 * old one untouched. They differ in how they count a line break: two characters for the checker,
 * one for the parser of the Saxon variant, so their column arithmetic must not be mixed.
 */
#include "XMLProcessor/XPath31ErrImprover_y.h"

#include "XMLProcessor/XMLErrImprover_y.h"
#include "XPath31/XPath31CheckerWithCache_y.h"
#include "XPath31/XPath31Parser_y.h"

namespace {

// Moves a column that runs past the end of its line on to the following
// lines, a line break of the XPath text counting two characters; a walk
// past the last line fails.
void WalkOntoLines(const Ref<IxTextItems>& TextItems, Integer& Line, Integer& Column) {
  for (;;) {
    const Integer Length = static_cast<Integer>(ErrLineText(TextItems, Line).size());
    // Column Length + 1 stays on the line, since a span's end may lie just past the last
    // character. With a line of 10 characters, column 11 stays, while 13 becomes 13 - 12 = 1 on
    // the next line.
    if (Column <= Length + 1) return;
    Column -= Length + 2;
    ++Line;
  }
}

// Gates both improvers, so a rule missing here leaves its errors unimproved.
bool ParserTakesRule(TyXPath31ParserRule Rule) {
  return Rule == xprExpr || Rule == xprSequenceType || Rule == xprItemType || Rule == xprPattern30 ||
         Rule == xprUnionExprP || Rule == xprAVT;
}

}  // namespace

String XPath31TextWithCRLF(StringView Text) {
  String R;
  R.reserve(Text.size());
  for (size_t I = 0; I < Text.size(); ++I) {
    const Char C = Text[I];
    if (C == u'\r') {
      R += u"\r\n";
      // Skips the LF of a pair, which would otherwise give a second break.
      if (I + 1 < Text.size() && Text[I + 1] == u'\n') ++I;
    } else if (C == u'\n') {
      R += u"\r\n";
    } else {
      R.push_back(C);
    }
  }
  return R;
}

Ref<IyXMLErr> CyXPath31ErrImprover::Improve(StringView ReasonDoc, StringView ReasonID, StringView XPath31,
                                            TyXPath31ParserRule XPath31ParserRule, const Ref<IxTextItems>& TextItems,
                                            const Ref<IyXMLErr>& XPath31Err) {
  if (!ParserTakesRule(XPath31ParserRule)) return XPath31Err;
  Ref<IyXMLErr> CheckErr;
  // True means the checker has no complaint, so CheckErr is read only after false.
  if (GetXPath31CheckerWithCache()->Check(ReasonDoc, ReasonID, XPath31, XPath31ParserRule, CheckErr)) return XPath31Err;
  Ref<IyXMLLocation> At = XPath31Err->getLocation(), In = CheckErr->getLocation();
  // Both positions count from 1, hence the - 1: text starting at column 20 with an error at 5
  // gives 24.
  Integer Line = At->getLine(), Column = At->getLinepos() + In->getLinepos() - 1;
  Integer Line2 = At->getLine(), Column2 = At->getLinepos() + In->getLinepos2() - 1;
  WalkOntoLines(TextItems, Line, Column);
  // The end is walked separately, because a span may close on a later line than it opens.
  WalkOntoLines(TextItems, Line2, Column2);
  Ref<IyXMLLocation> Location = New<CyXMLLocation>(At->getURL(), Line, Column, Line2, Column2, -1);
  return New<CyXMLErr>(XPath31Err->getProcessorInfo(), Location, CheckErr->getReason(), CheckErr->getReasonDoc(),
                       CheckErr->getReasonID(), nullptr, XPath31Err->getSeverity());
}

Ref<IyXMLErr> CyXPath31ErrImproverSaxon::Improve(StringView XPath31, TyXPath31ParserRule XPath31ParserRule,
                                                 const Ref<IyXMLErr>& XPath31Err) {
  if (!ParserTakesRule(XPath31ParserRule)) return XPath31Err;
  String Text;
  for (size_t I = 0; I < XPath31.size(); ++I) {
    if (XPath31[I] == u'\r' && I + 1 < XPath31.size() && XPath31[I + 1] == u'\n') {
      // One space per pair keeps the parser's offsets in step with Target; a lone CR or LF is
      // copied as it is.
      Text.push_back(u' ');
      ++I;
    } else {
      Text.push_back(XPath31[I]);
    }
  }
  Ref<CyXPath31Parser> Parser = New<CyXPath31Parser>(Text, XPath31ParserRule);
  try {
    Parser->Parse();
  } catch (const Exception&) {
    // The parse stops at the error: the steps up to it are what is looked at.
  }
  const Integer Target = XPath31Err->getLocation()->getOffset();
  const TyXPath31Step* Found = nullptr;
  for (const TyXPath31Step& S : Parser->getXPath31Steps()) {
    if (S.XPath31Token == X_BOF || S.XPath31Token == X_EOF) continue;
    // PTail is exclusive, so an offset on the border of two adjoining tokens belongs to the later
    // one.
    if (S.PHead <= Target && S.PTail > Target) {
      Found = &S;
      break;
    }
  }
  if (!Found || Found->XPath31Token == X_ERROR || Found->XPath31TokenType == xtError) return XPath31Err;
  Integer K = Found->PHead;
  Integer Line = XPath31Err->getLocation()->getLine(), Column = XPath31Err->getLocation()->getLinepos();
  size_t From = 0;
  for (;;) {
    const size_t Break = XPath31.find(u"\r\n", From);
    const Integer Piece = static_cast<Integer>((Break == StringView::npos ? XPath31.size() : Break) - From);
    if (K < Piece || Break == StringView::npos) break;
    ++Line;
    Column = 1;
    // K counts a break as one character, while From skips two in the raw text. For "a +", CR LF,
    // "b", the token b has PHead 4; the piece is 3 long, so K becomes 0 and b lands in column 1 of
    // the next line.
    K -= Piece + 1;
    From = Break + 2;
  }
  const Integer Start = Column + K, End = Start + (Found->PTail - Found->PHead);
  Ref<IyXMLLocation> Location = New<CyXMLLocation>(XPath31Err->getLocation()->getURL(), Line, Start, Line, End, -1);
  return New<CyXMLErr>(XPath31Err->getProcessorInfo(), Location, XPath31Err->getReason(), XPath31Err->getReasonDoc(),
                       XPath31Err->getReasonID(), nullptr, XPath31Err->getSeverity());
}

void ImproveXPath31ErrSaxon(StringView XPath31, const Ref<IyXMLLocation>& Location) {
  const Integer P = Location->getLinepos();
  // Poses as an error in a document whose text starts at column P, with the offset counted from 0.
  Ref<IyXMLLocation> Temporary = New<CyXMLLocation>(u"", -1, P, -1, Location->getLinepos2(), P - 1);
  Ref<IyXMLErr> Improved = New<CyXPath31ErrImproverSaxon>()->Improve(XPath31, xprExpr, New<CyXMLErr>(Temporary));
  const Integer Linepos2 = Improved->getLocation()->getLinepos2();
  // Takes off the P that Improve added. With P = 5 and a token from offset 2 to 6, Improve answers
  // 7 and 11, which become 3 and 7 within the expression.
  Location->setLinepos(Improved->getLocation()->getLinepos() - P + 1);
  Location->setLinepos2(Linepos2 - P + 1);
}
