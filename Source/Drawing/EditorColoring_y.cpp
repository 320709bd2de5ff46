/*
 * Turns the scheme's editor items into a complete set of colours and shares one such set across
 * the process. The items are read from the registered source, the constructor of the scheme set
 * fills its fields from them, and the fades of the base class derive the unfocused variants from
 * the normal text item. One locked holder keeps the source and the set, which is built on first
 * request and dropped by a reset or a new source. Both then raise a generation counter, by which
 * each thread judges whether the set it kept is still current.
 */
#include "Drawing/EditorColoring_y.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "Drawing/Colors_y.h"
#include "Platform/Gui/Theme_y.h"

StringView EditorItemName(TyEditorItem Item) {
  // The enumerator itself is the index, so the order must follow TyEditorItem: eiLine is 4 and
  // yields "Line". A name too few would still compile and leave an empty one at the end.
  static constexpr StringView Names[EditorItemCount] = {u"Text",
                                                        u"Caret",
                                                        u"Indent guide",
                                                        u"Indent guide active",
                                                        u"Line",
                                                        u"Line number",
                                                        u"Line number active",
                                                        u"Selection inactive",
                                                        u"Selection",
                                                        u"Validation Error",
                                                        u"Validation Info",
                                                        u"Validation Warning"};
  return Names[Item];
}

TyEditorColoringItems ReadEditorColoringItems(const Ref<IyEditorColoringSource>& Source) {
  TyEditorColoringItems Items;
  if (Source)
    for (int I = 0; I < EditorItemCount; ++I) Items[I] = Source->getEditorItem(EditorItemName(TyEditorItem(I)));
  return Items;
}

// ---------------------------------------------------------------------------
// The shared part

TColor CyEditorColoringBase::FadeForegroundAgainstBackground(Integer Factor) {
  return BlendColors(_TextNormal->getForegroundColor(), _TextNormal->getBackgroundColor(), Factor);
}

// The scale runs against that of the percent version: there a larger Factor keeps more of the text
// colour, here 0 leaves the text colour and 255 gives the background. A Factor of 55 weighs the
// text 200 of 255.
TColor CyEditorColoringBase::FadeForegroundAgainstBackground255(Integer Factor) {
  return BlendColors255(_TextNormal->getForegroundColor(), _TextNormal->getBackgroundColor(), 255 - Factor);
}

// Percent is the share of Item's own background that stays: with a channel of 200 over a normal
// 100, 50 gives about 150 and 25 about 125. _TextNormal must be set before the first call.
Ref<IyColoringManagerItemMarkup> CyEditorColoringBase::Fade(const Ref<IyColoringManagerItemMarkup>& Item,
                                                            Integer Percent) {
  const TColor Background = Item->getBackgroundColor();
  return NewFixedColoringItem(u"",
                              Background == NoneColorValue
                                  ? NoneColorValue
                                  : BlendColors(Background, _TextNormal->getBackgroundColor(), Percent),
                              Item->getForegroundColor());
}

Ref<IyColoringManagerItemMarkup> CyEditorColoringBase::FadeToUnfocused(const Ref<IyColoringManagerItemMarkup>& Item) {
  return Fade(Item, 50);
}

Ref<IyColoringManagerItemMarkup> CyEditorColoringBase::FadeToVisualStudioCode(
    const Ref<IyColoringManagerItemMarkup>& Item) {
  return Fade(Item, 25);
}

// ---------------------------------------------------------------------------
// The scheme set

CyEditorColoring::CyEditorColoring(const TyEditorColoringItems& Items) {
  // A nil entry becomes a missing item under the entry's own name, so the code below can
  // dereference whatever this returns.
  auto Item = [&Items](TyEditorItem I) { return Items[I] ? Items[I] : NewMissingColoringItem(EditorItemName(I)); };
  // Comes before the other fields because the fades read _TextNormal; a Pair call ahead of this
  // line would meet a nil item.
  _TextNormal = ReplaceTransparentColors(Item(eiText), SystemColor(COLOR_WINDOW));
  const TColor NormalBackground = _TextNormal->getBackgroundColor();
  const TColor NormalText = _TextNormal->getForegroundColor();
  _CaretColor = Item(eiCaret)->getForegroundColor();
  // An item on the normal background and its faded unfocused variant.
  auto Pair = [&](TyEditorItem I, Ref<IyColoringManagerItemMarkup>& Focused,
                  Ref<IyColoringManagerItemMarkup>& Unfocused) {
    // Transparency is resolved before the fade, so that the unfocused variant blends a real colour
    // instead of passing NoneColorValue on.
    Focused = ReplaceTransparentColors(Item(I), NormalBackground);
    Unfocused = FadeToUnfocused(Focused);
  };
  Pair(eiIndentGuide, _IndentGuide, _IndentGuideUnfocused);
  Pair(eiIndentGuideActive, _IndentGuideActive, _IndentGuideActiveUnfocused);
  Pair(eiLine, _LineHighlight, _LineHighlightUnfocused);
  Pair(eiLineNumber, _LineNumber, _LineNumberUnfocused);
  Pair(eiLineNumberActive, _LineNumberActive, _LineNumberActiveUnfocused);
  // Replaced by the text colour and not by NormalBackground as in Pair: a selection without a
  // background of its own would otherwise vanish into the page.
  _Selection = ReplaceTransparentColors(Item(eiSelection), NormalText);
  const Ref<IyColoringManagerItemMarkup> Inactive = Item(eiSelectionInactive);
  // An inactive selection that names a background is taken as it is. Otherwise one is derived at
  // 127 of 255, about half the selection's background and half the normal one, with the
  // selection's text colour.
  _SelectionUnfocused =
      !Inactive->getBackground().empty()
          ? Inactive
          : NewFixedColoringItem(u"", BlendColorsRGB255(_Selection->getBackgroundColor(), NormalBackground, 127),
                                 _Selection->getForegroundColor());
  // The scheme has no item for disabled text, so these are system colours whatever the scheme.
  _TextDisabled = NewFixedColoringItem(u"", SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNSHADOW));
  // Needs _Selection, so it must stay below that assignment.
  _TextHot = FadeToVisualStudioCode(_Selection);
  Pair(eiValidationError, _ValidationError, _ValidationErrorUnfocused);
  Pair(eiValidationInfo, _ValidationInfo, _ValidationInfoUnfocused);
  Pair(eiValidationWarning, _ValidationWarning, _ValidationWarningUnfocused);
}

// ---------------------------------------------------------------------------
// The set of the system colours

CyEditorColoringWindows::CyEditorColoringWindows() {
  // A TColor holds red in its lowest byte, so 0x000000FF is full red without green or blue.
  constexpr TColor Red = 0x000000FF;
  auto Fixed = [](TColor Background, TColor Foreground) { return NewFixedColoringItem(u"", Background, Foreground); };
  const TColor Window = SystemColor(COLOR_WINDOW), WindowText = SystemColor(COLOR_WINDOWTEXT);
  _CaretColor = WindowText;
  // Pure red marks what plain text never shows.
  for (Ref<IyColoringManagerItemMarkup>* Field :
       {&_IndentGuide, &_IndentGuideUnfocused, &_IndentGuideActive, &_IndentGuideActiveUnfocused,
        &_LineHighlightUnfocused, &_LineNumber, &_LineNumberUnfocused, &_LineNumberActive, &_LineNumberActiveUnfocused,
        &_ValidationError, &_ValidationErrorUnfocused, &_ValidationInfo, &_ValidationInfoUnfocused, &_ValidationWarning,
        &_ValidationWarningUnfocused})
    *Field = Fixed(Red, Red);
  // The same background as plain text, so the current line does not stand out.
  _LineHighlight = Fixed(Window, Window);
  _Selection = Fixed(SystemColor(COLOR_HIGHLIGHT), SystemColor(COLOR_HIGHLIGHTTEXT));
  // Equal to the focused selection, so the selection looks the same when the editor loses the
  // focus.
  _SelectionUnfocused = Fixed(SystemColor(COLOR_HIGHLIGHT), SystemColor(COLOR_HIGHLIGHTTEXT));
  _TextDisabled = Fixed(SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNSHADOW));
  _TextHot = Fixed(Window, WindowText);
  _TextNormal = Fixed(Window, WindowText);
}

// ---------------------------------------------------------------------------
// The process-wide sets

namespace {

// Lock guards both references. Set is nil until the first request and again after each reset.
struct TyEditorColoringHolder {
  std::mutex Lock;
  Ref<IyEditorColoringSource> Source;
  Ref<IyEditorColoring> Set;
};

TyEditorColoringHolder& Holder() {
  static TyEditorColoringHolder H;
  return H;
}

}  // namespace

namespace {

Ref<IyEditorColoring> HeldEditorColoring() {
  TyEditorColoringHolder& H = Holder();
  Ref<IyEditorColoringSource> Source;
  {
    std::lock_guard<std::mutex> Guard(H.Lock);
    if (H.Set) return H.Set;
    Source = H.Source;
  }
  // Built outside the lock: the source may read settings, raise, or ask
  // for colours of its own.
  Ref<IyEditorColoring> Built = New<CyEditorColoring>(ReadEditorColoringItems(Source));
  // Guard is declared after Built and so released first: a set that lost the race is destroyed
  // outside the lock.
  std::lock_guard<std::mutex> Guard(H.Lock);
  // Another thread may have stored a set meanwhile. The first one stored wins, so that callers
  // share it.
  if (!H.Set) H.Set = Built;
  return H.Set;
}

}  // namespace

Ref<IyEditorColoring> GetEditorColoring() {
  // Each thread keeps the set it was last given with the generation read
  // before it: a reset or a new source raises the generation after it
  // replaced the set, so a kept set is never older than its generation.
  // A paint asks several times per line; this spares it the lock.
  thread_local Ref<IyEditorColoring> Kept;
  // The counter starts at 0, so -1 matches no early generation.
  thread_local Integer KeptGeneration = -1;
  // Must be read before the set is fetched. If 5 is read and a reset raises it to 6 before the
  // fetch, the set is kept under 5, and the next call sees 6 and asks again. Read afterwards, an
  // old set could be kept under 6.
  const Integer Generation = ColoringGeneration();
  if (Kept && KeptGeneration == Generation) return Kept;
  Ref<IyEditorColoring> Set = HeldEditorColoring();
  Kept = Set;
  KeptGeneration = Generation;
  return Set;
}

namespace {

std::atomic<Integer>& GenerationCounter() {
  static std::atomic<Integer> Counter{0};
  return Counter;
}

}  // namespace

Integer ColoringGeneration() { return GenerationCounter().load(std::memory_order_acquire); }

// Raising it without replacing the editor's set is harmless here: each thread asks the holder once
// more and gets the same set back.
void RaiseColoringGeneration() { GenerationCounter().fetch_add(1, std::memory_order_acq_rel); }

// The generation rises once the set is replaced: whoever read the new
// generation finds the new set, and whoever read the old one asks again.
void ResetEditorColoring() {
  TyEditorColoringHolder& H = Holder();
  // Declared outside the locked block so that the last release of the old set, and whatever its
  // destruction runs, happens after the lock is given up.
  Ref<IyEditorColoring> Old;
  {
    std::lock_guard<std::mutex> Guard(H.Lock);
    Old = std::move(H.Set);
  }
  RaiseColoringGeneration();
}

void SetEditorColoringSource(const Ref<IyEditorColoringSource>& Source) {
  TyEditorColoringHolder& H = Holder();
  Ref<IyEditorColoringSource> OldSource;
  Ref<IyEditorColoring> OldSet;
  {
    // Source and set change under one lock, so no thread can find the new source beside the set of
    // the old one.
    std::lock_guard<std::mutex> Guard(H.Lock);
    OldSource = std::exchange(H.Source, Source);
    OldSet = std::move(H.Set);
  }
  RaiseColoringGeneration();
}

Ref<IyEditorColoring> GetEditorColoringWindows() {
  // Built once, so the system colours are those of the first call.
  static const Ref<IyEditorColoring> Set = New<CyEditorColoringWindows>();
  return Set;
}
