/*
 * Measures characters in the font selected in a device context and adds the widths up into
 * positions along a run. The constructor fetches the font's shared table, getCharWidths fills it
 * one code unit at a time on demand, and TextExtent walks the text from left to right over both.
 * Surrogate pairs do not fit that table and go to a map in each object. The same font must stay
 * selected while an object is in use, because a missing width is measured with whatever font is
 * then current.
 */
#include "Drawing/CharWidths_y.h"

#include <map>
#include <mutex>
#include <tuple>

#include "Drawing/Uniscribe_y.h"
#include "Platform/Gui/Recording_y.h"
#include "System/Exceptions_y.h"

// The lines named in this unit's assertion texts, fixed so that the
// texts users report stay the same when the file changes.
constexpr Integer AssertLine1 = 72;
constexpr Integer AssertLine2 = 93;

static constexpr StringView Unit = u"Source\\Drawing\\CharWidths_y";

namespace {
using TyFontKey = std::tuple<String, Integer, Integer, int, int, bool>;

struct TyCaches {
  std::mutex Lock;
  std::map<TyFontKey, std::shared_ptr<std::vector<Integer>>> ByFont;
};

TyCaches& Caches() {
  static TyCaches C;
  return C;
}

// The shared width table of the font selected in DC: one entry per code unit.
std::shared_ptr<std::vector<Integer>> CacheFor(HDC DC) {
  TLogFont L;
  GetFontLogFont(GetCurrentObject(DC, OBJ_FONT), L);
  // Weights fall into two classes: 500 counts as normal, 600 and 700 as bold.
  const TyFontKey Key{ResolveFontFace(L.lfFaceName),
                      L.lfHeight,
                      L.lfWeight >= 600 ? FW_BOLD : FW_NORMAL,
                      L.lfItalic ? 1 : 0,
                      L.lfQuality,
                      IsRecordingDC(DC)};
  TyCaches& C = Caches();
  std::lock_guard<std::mutex> Guard(C.Lock);
  auto& Slot = C.ByFont[Key];
  // 0x10000 entries let any 16-bit unit serve as an index; 0 marks a width not yet measured.
  if (!Slot) Slot = std::make_shared<std::vector<Integer>>(0x10000, 0);
  return Slot;
}
}  // namespace

void CyCharWidths::ResetCaches() {
  TyCaches& C = Caches();
  std::lock_guard<std::mutex> Guard(C.Lock);
  // Objects already made keep their tables through their shared pointers; only those made later
  // measure afresh.
  C.ByFont.clear();
}

CyCharWidths::CyCharWidths(const Ref<IxDC>& DC) : _DC(DC) {
  HDC H = _DC->getDC();
  if (H) {
    TTextMetric M;
    CheckWin32Bool(GetTextMetricsW(H, &M));
    TSize S;
    CheckWin32Bool(GetTextExtentPoint32W(H, &M.tmDefaultChar, 1, &S));
    _DefaultCharHeight = M.tmAscent + M.tmDescent;
    _DefaultCharHeightAscent = M.tmExternalLeading + M.tmAscent;
    _DefaultCharHeightDescent = M.tmDescent;
    _DefaultCharWidth = S.cx;
    // The Win32 flag reads backwards: TMPF_FIXED_PITCH is set for a proportional font.
    _DefaultCharWidthFixed = (M.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    _CharWidths = CacheFor(H);
  } else {
    _CharWidths = std::make_shared<std::vector<Integer>>(0x10000, 0);
  }
}

Integer CyCharWidths::getCharWidths(Char Offset) {
  Integer& Width = (*_CharWidths)[Offset];
  if (Width == 0) {
    HDC H = _DC->getDC();
    yAssert(H != nullptr, Unit, AssertLine1);
    TSize S;
    CheckWin32Bool(GetTextExtentPoint32W(H, &Offset, 1, &S));
    Width = S.cx;
  }
  return Width;
}

void CyCharWidths::setCharWidths(Char Offset, Integer CharWidth) { (*_CharWidths)[Offset] = CharWidth; }

Integer CyCharWidths::PairWidth(Char High, Char Low) {
  // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Other units than a high and a low
  // surrogate would yield a wrong key.
  const char32_t Code = 0x10000 + ((char32_t(High) - 0xD800) << 10) + (char32_t(Low) - 0xDC00);
  auto It = _PairWidths.find(Code);
  if (It != _PairWidths.end()) return It->second;
  HDC H = _DC->getDC();
  yAssert(H != nullptr, Unit, AssertLine1);
  const Char Pair[2] = {High, Low};
  TSize S;
  CheckWin32Bool(GetTextExtentPoint32W(H, Pair, 2, &S));
  _PairWidths.emplace(Code, S.cx);
  return S.cx;
}

void FillPositionTail(Integer Count, Integer NewlineWidth, Integer WindowWidth, std::vector<Integer>& dXs,
                      std::vector<Integer>& Xs) {
  Xs[Count + 1] = Xs[Count] + NewlineWidth;
  dXs[Count + 1] = NewlineWidth;
  Xs[Count + 2] = WindowWidth;
  // With the text ending at 20, a newline of 6 and a window of 100, this is 74; it turns negative
  // when the line is wider than the window.
  dXs[Count + 2] = WindowWidth - Xs[Count + 1];
}

void CyCharWidths::TextExtent(const Char* Text, Integer Count, Integer NewlineWidth, Integer TabWidth,
                              Integer WhitespaceWidth, Integer WindowWidth, std::vector<Integer>& dXs,
                              std::vector<Integer>& Xs) {
  yAssert(Text != nullptr, Unit, AssertLine2);
  Xs.assign(Count + 3, 0);
  dXs.assign(Count + 3, 0);
  for (Integer I = 1; I <= Count; ++I) {
    const Char C = Text[I - 1];
    if (C == u'\t') {
      // Goes to the next tab stop: with TabWidth 40, a tab at 50 ends at 80, and one exactly at 80
      // ends at 120. TabWidth must not be 0.
      Xs[I] = TabWidth * (Xs[I - 1] / TabWidth + 1);
      dXs[I] = Xs[I] - Xs[I - 1];
      continue;
    }
    if (C >= 0xD800 && C <= 0xDBFF && I < Count && Text[I] >= 0xDC00 && Text[I] <= 0xDFFF) {
      // One glyph for the pair: the high unit carries the width, the low
      // unit adds nothing, so the caret never lands inside the glyph's cell.
      const Integer Width = PairWidth(C, Text[I]);
      Xs[I] = Xs[I - 1] + Width;
      dXs[I] = Width;
      ++I;
      Xs[I] = Xs[I - 1];
      dXs[I] = 0;
      continue;
    }
    const Integer Width = C == u' ' ? WhitespaceWidth : getCharWidths(C);
    Xs[I] = Xs[I - 1] + Width;
    dXs[I] = Width;
  }
  FillPositionTail(Count, NewlineWidth, WindowWidth, dXs, Xs);
}

void CyCharWidths::TextExtent__Uniscribe__(const Char* Text, Integer Count, Integer NewlineWidth, Integer, Integer,
                                           Integer WindowWidth, std::vector<Integer>& dXs, std::vector<Integer>& Xs) {
  UniscribeTextExtent(_DC->getDC(), Text, Count, NewlineWidth, WindowWidth, dXs, Xs);
}
