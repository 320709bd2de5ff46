// The theme palette, colour items, the editor colour sets and the UI colour
// groups that answer from them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "Drawing/ColorManager_y.h"
#include "Drawing/EditorColoring_y.h"
#include "Drawing/ThemePalette_y.h"
#include "Platform/Gui/Theme_y.h"
#include "System/Exceptions_y.h"

namespace {

// An empty text gives NoneColorValue, the transparent colour, which the schemes below rely on.
TColor C(StringView Text) { return TextToColor(Text); }

// The argument order is background first, then foreground, as in the tables of expected colours.
Ref<IyColoringManagerItemMarkup> Item(StringView Name, StringView Background, StringView Foreground) {
  return NewFixedColoringItem(Name, C(Background), C(Foreground));
}

// The items of a scheme's category "Editor"; a name it lacks is missing.
class TyScheme : public CyObject, public virtual IyEditorColoringSource {
 public:
  // Adding a name again stores a new item in place of the old one. Items already handed out keep
  // their colours, which the tests of a changed scheme depend on.
  void Add(StringView Name, StringView Background, StringView Foreground) {
    _Items[String(Name)] = Item(Name, Background, Foreground);
  }
  // Null stands for a missing item, which the colour set turns into red on lime. That differs from
  // an item that is present with empty colours.
  Ref<IyColoringManagerItemMarkup> getEditorItem(StringView Name) override {
    auto It = _Items.find(String(Name));
    return It == _Items.end() ? nullptr : It->second;
  }

 private:
  std::map<String, Ref<IyColoringManagerItemMarkup>> _Items;
};

// A light scheme with transparent colours in several items and without
// "Validation Info".
Ref<TyScheme> LightScheme() {
  // "Selection inactive" is present but empty, so its colours are derived from "Selection".
  // Leaving it out would give the red on lime of a missing item instead.
  Ref<TyScheme> S = New<TyScheme>();
  S->Add(u"Text", u"#FFFFFF", u"#000000");
  S->Add(u"Caret", u"", u"#1E90FF");
  S->Add(u"Indent guide", u"", u"#C0C0C0");
  S->Add(u"Indent guide active", u"#808080", u"");
  S->Add(u"Line", u"#E8F2FE", u"");
  S->Add(u"Line number", u"#F0F0F0", u"#2B91AF");
  S->Add(u"Line number active", u"#F0F0F0", u"#000000");
  S->Add(u"Selection inactive", u"", u"");
  S->Add(u"Selection", u"#3399FF", u"");
  S->Add(u"Validation Error", u"#FFC0C0", u"#FF0000");
  S->Add(u"Validation Warning", u"#FFFF00", u"");
  return S;
}

// "Selection inactive" has a background here, so it is used directly and not derived.
Ref<TyScheme> DarkScheme() {
  Ref<TyScheme> S = New<TyScheme>();
  S->Add(u"Text", u"#2B2B2B", u"#A9B7C6");
  S->Add(u"Selection", u"#214283", u"#FFFFFF");
  S->Add(u"Selection inactive", u"#3A3A3A", u"#A9B7C6");
  return S;
}

// Every test starts light and without a scheme, and leaves it so.
class ColorGroups : public ::testing::Test {
 protected:
  void SetUp() override { Restore(); }
  void TearDown() override { Restore(); }
  // Dark mode and the colouring source are process-wide, so they are reset on both sides of a
  // test. System colour overrides are not covered: a test that sets them has to clear them itself.
  static void Restore() {
    SetThemeDarkMode(false);
    SetEditorColoringSource(nullptr);
  }
};

using TyItemGetter = Ref<IyColoringManagerItemMarkup> (IyEditorColoring::*)();
// One expected row: the getter's name for the failure trace, the member pointer that is called,
// and the two colours it must answer.
struct TyItemCase {
  const char* Getter;
  TyItemGetter Get;
  TColor Background, Foreground;
};

// The getter is called through the raw pointer with ->*, so one loop can check getters chosen by
// the table. The trace names the getter, since the failing line is the same for every row.
void ExpectItems(const Ref<IyEditorColoring>& Set, std::initializer_list<TyItemCase> Cases) {
  for (const TyItemCase& Case : Cases) {
    SCOPED_TRACE(Case.Getter);
    const Ref<IyColoringManagerItemMarkup> I = (Set.get()->*Case.Get)();
    EXPECT_EQ(I->getBackgroundColor(), Case.Background);
    EXPECT_EQ(I->getForegroundColor(), Case.Foreground);
  }
}

// Expands to two initialisers, the name as a string and the member pointer, which fill the first
// two fields of a TyItemCase.
#define GETTER(Name) #Name, &IyEditorColoring::Name

TEST_F(ColorGroups, PaletteEditions) {
  struct {
    int Entry;
    TColor Dark, Light;
  } const Cases[] = {
      {0, C(u"#383838"), C(u"#F8F8F8")},
      {8, C(u"#2C2C2C"), C(u"#FFFFFF")},
      {12, SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNFACE)},
      {13, SystemColor(COLOR_WINDOWTEXT), SystemColor(COLOR_WINDOWTEXT)},
      {14, SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNFACE)},
      {15, SystemColor(COLOR_WINDOWTEXT), SystemColor(COLOR_WINDOWTEXT)},
      {35, C(u"#D9282D"), C(u"#AA1F23")},
      {72, C(u"#FBB061"), C(u"#F7921E")},  // the two editions swap these two
      {74, C(u"#F7921E"), C(u"#FBB061")},
      {92, C(u"#2C2C2C"), C(u"#FFFFFF")},
  };
  // Dark comes before Light in the rows. Entries 12 to 15 are system colours in both editions, and
  // are compared as such rather than as fixed RGB values.
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Entry);
    EXPECT_EQ(ThemePaletteDark()[Case.Entry], Case.Dark);
    EXPECT_EQ(ThemePaletteLight()[Case.Entry], Case.Light);
  }
  // Red sits in the lowest byte: #0078D7 has red 00, green 78 and blue D7, which gives D7, 78, 00
  // from the high end down.
  EXPECT_EQ(C(u"#0078D7"), 0x00D77800);  // the layout is 0x00BBGGRR
  EXPECT_EQ(ThemePaletteLight()[5], 0x00D77800);
  // The active edition follows the dark-mode flag, light by default.
  EXPECT_FALSE(GetThemeDarkMode());
  // The addresses are compared, so ThemePalette must return a reference to one of the two tables
  // and not a copy.
  EXPECT_EQ(&ThemePalette(), &ThemePaletteLight());
  SetThemeDarkMode(true);
  EXPECT_EQ(&ThemePalette(), &ThemePaletteDark());
  EXPECT_EQ(ThemePalette()[8], C(u"#2C2C2C"));
}

TEST_F(ColorGroups, ItemsAndTransparentColors) {
  const Ref<IyColoringManagerItemMarkup> I = Item(u"Attribute", u"", u"#123456");
  EXPECT_EQ(I->getName(), u"Attribute");
  EXPECT_EQ(I->getBackgroundColor(), NoneColorValue);
  EXPECT_EQ(I->getBackground(), u"");
  EXPECT_EQ(I->getForegroundColor(), 0x563412);
  EXPECT_EQ(I->getForeground(), u"#123456");
  const Ref<IyColoringManagerItemMarkup> R = ReplaceTransparentColors(I, SystemColor(COLOR_WINDOW));
  // Replacing makes a new item, because items are shared by reference and other holders must not
  // see the change.
  EXPECT_FALSE(R == I);
  EXPECT_EQ(R->getName(), u"Attribute");
  // The system colour is stored unresolved, as the marker byte FF with the index 5 of
  // COLOR_WINDOW, so it is not yet a plain RGB value.
  EXPECT_EQ(R->getBackgroundColor(), static_cast<TColor>(0xFF000005u));
  EXPECT_EQ(R->getForegroundColor(), 0x563412);
  EXPECT_EQ(I->getBackgroundColor(), NoneColorValue);  // the item itself is left alone
  // Both colours transparent; the no-colour value is not transparent.
  const Ref<IyColoringManagerItemMarkup> Both = ReplaceTransparentColors(Item(u"X", u"", u""), 0x0000FF);
  EXPECT_EQ(Both->getBackgroundColor(), 0x0000FF);
  EXPECT_EQ(Both->getForegroundColor(), 0x0000FF);
  // "NO COLOR" is a value of its own. Only the empty text counts as transparent and is replaced.
  EXPECT_EQ(ReplaceTransparentColors(Item(u"X", u"NO COLOR", u""), 0)->getBackground(), u"NO COLOR");
  const Ref<IyColoringManagerItemMarkup> M = NewMissingColoringItem(u"Keyword");
  EXPECT_EQ(M->getName(), u"Keyword");
  EXPECT_EQ(M->getBackground(), u"#FF0000");
  EXPECT_EQ(M->getForeground(), u"#00FF00");
}

TEST_F(ColorGroups, SchemeSetFromItsItems) {
  SetEditorColoringSource(LightScheme());
  const Ref<IyEditorColoring> Set = GetEditorColoring();
  EXPECT_EQ(Set->getCaretColor(), C(u"#1E90FF"));
  // Fades work per channel and drop the fraction. For the unfocused line number, (240 + 255) / 2 =
  // 247.5 gives F7. For the unfocused selection, red is (51 * 127 + 255 * 128) / 255 = 153.4,
  // which gives 99. For the hot text, it is (51 + 3 * 255) / 4 = 204, which gives CC.
  ExpectItems(Set, {
                       {GETTER(getTextNormal), C(u"#FFFFFF"), C(u"#000000")},
                       // Transparent colours take the normal background.
                       {GETTER(getIndentGuide), C(u"#FFFFFF"), C(u"#C0C0C0")},
                       {GETTER(getIndentGuideActive), C(u"#808080"), C(u"#FFFFFF")},
                       {GETTER(getIndentGuideActiveUnfocused), C(u"#BFBFBF"), C(u"#FFFFFF")},
                       {GETTER(getLineHighlight), C(u"#E8F2FE"), C(u"#FFFFFF")},
                       {GETTER(getLineNumber), C(u"#F0F0F0"), C(u"#2B91AF")},
                       // Unfocused: halfway toward the normal background, truncated.
                       {GETTER(getLineNumberUnfocused), C(u"#F7F7F7"), C(u"#2B91AF")},
                       {GETTER(getLineNumberActiveUnfocused), C(u"#F7F7F7"), C(u"#000000")},
                       // The selection's transparent text takes the normal text colour.
                       {GETTER(getSelection), C(u"#3399FF"), C(u"#000000")},
                       // An empty "Selection inactive": 127/255 selection, 128/255 text background.
                       {GETTER(getSelectionUnfocused), C(u"#99CCFF"), C(u"#000000")},
                       // Hot: a quarter of the selection.
                       {GETTER(getTextHot), C(u"#CCE5FF"), C(u"#000000")},
                       {GETTER(getTextDisabled), SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNSHADOW)},
                       {GETTER(getValidationError), C(u"#FFC0C0"), C(u"#FF0000")},
                       {GETTER(getValidationErrorUnfocused), C(u"#FFDFDF"), C(u"#FF0000")},
                       {GETTER(getValidationWarning), C(u"#FFFF00"), C(u"#FFFFFF")},
                       // "Validation Info" is missing: red on lime, then faded like any item.
                       {GETTER(getValidationInfo), C(u"#FF0000"), C(u"#00FF00")},
                       {GETTER(getValidationInfoUnfocused), C(u"#FF7F7F"), C(u"#00FF00")},
                   });
  // An item keeps its scheme name even when a transparent colour was filled in, as here for the
  // text of "Selection". Blended items are new and have an empty name.
  EXPECT_EQ(Set->getSelection()->getName(), u"Selection");
  EXPECT_EQ(Set->getValidationInfo()->getName(), u"Validation Info");
  EXPECT_EQ(Set->getTextHot()->getName(), u"");
  EXPECT_EQ(Set->getLineNumberUnfocused()->getName(), u"");
}

TEST_F(ColorGroups, SchemeSetEdgeCases) {
  {
    // An empty "Text" background is the window colour, and so is an empty
    // "Indent guide" background that takes it; an empty "Selection"
    // background is the normal text colour.
    Ref<TyScheme> S = New<TyScheme>();
    S->Add(u"Text", u"", u"#102030");
    S->Add(u"Indent guide", u"", u"#C0C0C0");
    S->Add(u"Selection", u"", u"#FFFFFF");
    // The set is built straight from the items, without registering a source, so the process-wide
    // set plays no part in this block.
    const Ref<IyEditorColoring> Set = New<CyEditorColoring>(ReadEditorColoringItems(S));
    EXPECT_EQ(Set->getTextNormal()->getBackgroundColor(), SystemColor(COLOR_WINDOW));
    EXPECT_EQ(Set->getIndentGuide()->getBackgroundColor(), SystemColor(COLOR_WINDOW));
    // Other items with an empty background take the normal background. The selection takes the
    // normal text colour, as it would otherwise be invisible against the text area.
    EXPECT_EQ(Set->getSelection()->getBackgroundColor(), C(u"#102030"));
  }
  {
    // A "Selection inactive" with a background is used as it stands, and a
    // missing one (red on lime) too; the caret keeps a transparent colour.
    Ref<TyScheme> S = DarkScheme();
    S->Add(u"Caret", u"#000000", u"");
    const Ref<IyColoringManagerItemMarkup> Inactive = S->getEditorItem(u"Selection inactive");
    const Ref<IyEditorColoring> Set = New<CyEditorColoring>(ReadEditorColoringItems(S));
    // The comparison is of identity: the scheme's own item is handed out, neither copied nor
    // faded.
    EXPECT_TRUE(Set->getSelectionUnfocused() == Inactive);
    // The caret colour is the item's foreground, and it is the one colour here that stays
    // transparent instead of being filled in.
    EXPECT_EQ(Set->getCaretColor(), NoneColorValue);
    // Default items count as missing, so the inactive selection is red on lime under its own name
    // and is not derived from the selection.
    const Ref<IyEditorColoring> NoInactive = New<CyEditorColoring>(TyEditorColoringItems{});
    EXPECT_EQ(NoInactive->getSelectionUnfocused()->getBackground(), u"#FF0000");
    EXPECT_EQ(NoInactive->getSelectionUnfocused()->getName(), u"Selection inactive");
  }
  {
    // Without a source every item is missing: red on lime throughout.
    const Ref<IyEditorColoring> Set = GetEditorColoring();
    EXPECT_EQ(Set->getTextNormal()->getBackgroundColor(), MissingItemBackground);
    EXPECT_EQ(Set->getTextNormal()->getForegroundColor(), MissingItemForeground);
    EXPECT_EQ(Set->getCaretColor(), MissingItemForeground);
    // The normal background is the same red as the line number's, so blending the two halfway
    // leaves it unchanged.
    EXPECT_EQ(Set->getLineNumberUnfocused()->getBackgroundColor(), MissingItemBackground);
  }
}

TEST_F(ColorGroups, Fades) {
  // The set has black text on a white background, so the expected greys show the weights directly.
  const Ref<IyEditorColoring> Set = New<CyEditorColoring>(ReadEditorColoringItems(LightScheme()));
  // Black on white.
  EXPECT_EQ(Set->FadeForegroundAgainstBackground(40), C(u"#999999"));
  EXPECT_EQ(Set->FadeForegroundAgainstBackground(100), C(u"#000000"));
  // In this form the argument weighs the background, the reverse of the percentage above. So 200
  // leaves a grey of 200, which is C8, while 0 gives pure text and 255 pure background.
  EXPECT_EQ(Set->FadeForegroundAgainstBackground255(200), C(u"#C8C8C8"));  // black weighs 55
  EXPECT_EQ(Set->FadeForegroundAgainstBackground255(0), C(u"#000000"));
  EXPECT_EQ(Set->FadeForegroundAgainstBackground255(255), C(u"#FFFFFF"));
  // A transparent background stays transparent; the foreground is kept.
  const Ref<IyColoringManagerItemMarkup> Clear = Item(u"Comment", u"", u"#008000");
  // A transparent background has no channels to blend, so both fades must pass it through instead
  // of mixing it as if it were a number.
  for (const Ref<IyColoringManagerItemMarkup>& F : {Set->FadeToUnfocused(Clear), Set->FadeToVisualStudioCode(Clear)}) {
    EXPECT_EQ(F->getName(), u"");
    EXPECT_EQ(F->getBackgroundColor(), NoneColorValue);
    EXPECT_EQ(F->getForegroundColor(), C(u"#008000"));
  }
  const Ref<IyColoringManagerItemMarkup> Blue = Item(u"Blue", u"#0000FF", u"");
  // Blue on white: the unfocused fade goes halfway, so 0 becomes 127, or 7F. The other fade keeps
  // only a quarter of the item, so 0 becomes 255 * 3 / 4 = 191, or BF.
  EXPECT_EQ(Set->FadeToUnfocused(Blue)->getBackgroundColor(), C(u"#7F7FFF"));
  EXPECT_EQ(Set->FadeToVisualStudioCode(Blue)->getBackgroundColor(), C(u"#BFBFFF"));
  EXPECT_EQ(Set->FadeToUnfocused(Blue)->getForegroundColor(), NoneColorValue);
  // A system colour is resolved before it is blended.
  SetSysColorOverride(COLOR_HIGHLIGHT, C(u"#204060"));
  // Blending the marker value itself would give nonsense. Resolved to #204060, the red channel is
  // (32 + 255) / 2 = 143, which is 8F.
  EXPECT_EQ(Set->FadeToUnfocused(NewFixedColoringItem(u"", SystemColor(COLOR_HIGHLIGHT), 0))->getBackgroundColor(),
            C(u"#8F9FAF"));
  // The fixture does not undo overrides, and the next check needs a clean start.
  ClearSysColorOverrides();
  // The Windows set fades the window text against the window colour.
  SetSysColorOverride(COLOR_WINDOW, C(u"#000000"));
  SetSysColorOverride(COLOR_WINDOWTEXT, C(u"#FFFFFF"));
  // White text at 40 percent on black gives 255 * 0.4 = 102, which is 66. The overrides are set
  // just before the call, so the colours have to be looked up when the fade is asked for.
  EXPECT_EQ(GetEditorColoringWindows()->FadeForegroundAgainstBackground(40), C(u"#666666"));
  ClearSysColorOverrides();
}

TEST_F(ColorGroups, WindowsSet) {
  const Ref<IyEditorColoring> Set = GetEditorColoringWindows();
  // Repeated calls return the same object, so callers may compare sets by identity.
  EXPECT_TRUE(GetEditorColoringWindows() == Set);
  // The expected values are system colour references, not resolved RGB, so the set must hand them
  // on unresolved.
  const TColor Red = 0x000000FF, Window = SystemColor(COLOR_WINDOW), WindowText = SystemColor(COLOR_WINDOWTEXT),
               Highlight = SystemColor(COLOR_HIGHLIGHT), HighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
  EXPECT_EQ(Set->getCaretColor(), WindowText);
  // Slots without a Windows colour of their own answer red for both parts. The selection looks the
  // same with and without focus, while the line highlight has window colours only when focused.
  ExpectItems(Set, {
                       {GETTER(getIndentGuide), Red, Red},
                       {GETTER(getIndentGuideUnfocused), Red, Red},
                       {GETTER(getIndentGuideActive), Red, Red},
                       {GETTER(getIndentGuideActiveUnfocused), Red, Red},
                       {GETTER(getLineHighlight), Window, Window},
                       {GETTER(getLineHighlightUnfocused), Red, Red},
                       {GETTER(getLineNumber), Red, Red},
                       {GETTER(getLineNumberUnfocused), Red, Red},
                       {GETTER(getLineNumberActive), Red, Red},
                       {GETTER(getLineNumberActiveUnfocused), Red, Red},
                       {GETTER(getSelection), Highlight, HighlightText},
                       {GETTER(getSelectionUnfocused), Highlight, HighlightText},
                       {GETTER(getTextDisabled), SystemColor(COLOR_BTNFACE), SystemColor(COLOR_BTNSHADOW)},
                       {GETTER(getTextHot), Window, WindowText},
                       {GETTER(getTextNormal), Window, WindowText},
                       {GETTER(getValidationError), Red, Red},
                       {GETTER(getValidationErrorUnfocused), Red, Red},
                       {GETTER(getValidationInfo), Red, Red},
                       {GETTER(getValidationInfoUnfocused), Red, Red},
                       {GETTER(getValidationWarning), Red, Red},
                       {GETTER(getValidationWarningUnfocused), Red, Red},
                   });
  EXPECT_EQ(Set->getTextNormal()->getName(), u"");
}

TEST_F(ColorGroups, ProcessWideSchemeSet) {
  Ref<TyScheme> Scheme = LightScheme();
  SetEditorColoringSource(Scheme);
  const Ref<IyEditorColoring> First = GetEditorColoring();
  // The set is built once and then shared. Without a reset or a new source, each call returns the
  // same object.
  EXPECT_TRUE(GetEditorColoring() == First);
  // A change of the scheme shows after the reset, not before; holders of
  // older items keep the older colours.
  const Ref<IyColoringManagerItemMarkup> OldText = First->getTextNormal();
  // This replaces the item in the scheme only. The set has already read its items, so it goes on
  // answering the old colours until it is rebuilt.
  Scheme->Add(u"Text", u"#2B2B2B", u"#A9B7C6");
  EXPECT_TRUE(GetEditorColoring() == First);
  ResetEditorColoring();
  const Ref<IyEditorColoring> Second = GetEditorColoring();
  EXPECT_FALSE(Second == First);
  EXPECT_EQ(Second->getTextNormal()->getBackgroundColor(), C(u"#2B2B2B"));
  // The reference keeps the old item alive after its set was dropped, and the item itself was not
  // changed.
  EXPECT_EQ(OldText->getBackgroundColor(), C(u"#FFFFFF"));
  // Registering another source drops the set built from the one before.
  SetEditorColoringSource(DarkScheme());
  // No ResetEditorColoring is needed here, since registering a source does that work as well.
  EXPECT_EQ(GetEditorColoring()->getSelection()->getBackgroundColor(), C(u"#214283"));
}

TEST_F(ColorGroups, AnotherThreadSeesTheSetAReplaced) {
  SetEditorColoringSource(LightScheme());
  const Ref<IyEditorColoring> Light = GetEditorColoring();
  // A worker that asked before and after a change on this thread: it is
  // given the new set, not the one it was given first.
  std::mutex Lock;
  std::condition_variable Wake;
  // Step orders the two threads: 1 means the worker has its first set, 2 means this thread has
  // replaced the source.
  int Step = 0;
  Ref<IyEditorColoring> Before, After;
  std::thread Worker([&] {
    // Asked before Step becomes 1, so the worker certainly sees the light set, which must be the
    // same object this thread got.
    Before = GetEditorColoring();
    std::unique_lock<std::mutex> Hold(Lock);
    Step = 1;
    Wake.notify_all();
    // Waiting releases the mutex so the other thread can go on. The condition on Step covers a
    // spurious wakeup and a notification sent before the wait began.
    Wake.wait(Hold, [&] { return Step == 2; });
    After = GetEditorColoring();
  });
  {
    std::unique_lock<std::mutex> Hold(Lock);
    Wake.wait(Hold, [&] { return Step == 1; });
    // The source is replaced before Step becomes 2, under the same mutex, so the worker cannot ask
    // again too early.
    SetEditorColoringSource(DarkScheme());
    Step = 2;
    Wake.notify_all();
  }
  // The lock is released by the end of the block above. Joining while holding it would deadlock,
  // as the worker must take it again to leave its wait. After the join, Before and After can be
  // read without the lock.
  Worker.join();
  EXPECT_TRUE(Before == Light);
  EXPECT_FALSE(After == Light);
  EXPECT_TRUE(After == GetEditorColoring());
  EXPECT_EQ(After->getSelection()->getBackgroundColor(), C(u"#214283"));
}

using TyColorGetter = TColor (IyColorManagerGroup::*)();
// Ties a group getter to the index of the palette entry it must answer. The tables hold indexes
// and not colours, so the same rows serve both editions.
struct TySlotCase {
  const char* Slot;
  TyColorGetter Get;
  int Entry;
};
// Fills the first two fields of a row, the slot's name and its getter, in the same way as GETTER.
#define SLOT(Name) #Name, &IyColorManagerGroup::Name

// The slots that answer a palette entry in both groups.
constexpr TySlotCase SharedPaletteSlots[] = {
    {SLOT(getNotificationErrorBackgroundColor), 35},
    {SLOT(getNotificationErrorTextColor), 36},
    {SLOT(getNotificationSuccessBackgroundColor), 37},
    {SLOT(getNotificationSuccessTextColor), 38},
    {SLOT(getBtnFaceColor), 0},
    {SLOT(getBtnHighlightColor), 1},
    {SLOT(getBtnShadowColor), 2},
    {SLOT(getBtnTextColor), 3},
    {SLOT(getGrayTextColor), 4},
    {SLOT(getWindowFrameColor), 9},
    {SLOT(getWindowExplorerHotBackgroundColor), 88},
    {SLOT(getWindowExplorerHotTextColor), 90},
    {SLOT(getWindowExplorerPressedBackgroundColor), 89},
    {SLOT(getWindowExplorerPressedTextColor), 91},
};

// The slots that answer a palette entry in group A only.
constexpr TySlotCase GroupAPaletteSlots[] = {
    {SLOT(getCaretColor), 10},
    {SLOT(getDisabledBackgroundColor), 0},
    {SLOT(getDisabledTextColor), 2},
    {SLOT(getHotTextColor), 10},
    {SLOT(getNormalBackgroundColor), 8},
    {SLOT(getNormalTextColor), 10},
    {SLOT(getFocusedSelectionBackgroundColor), 5},
    {SLOT(getFocusedSelectionTextColor), 6},
    {SLOT(getUnfocusedSelectionBackgroundColor), 0},
    {SLOT(getUnfocusedSelectionTextColor), 10},
    {SLOT(getXXXBackgroundColor), 11},
};

// Takes a pointer range because the two slot tables have different lengths. The palette is passed
// in, so the expected colour does not depend on the edition that is active.
void ExpectPaletteSlots(const Ref<IyColorManagerGroup>& Group, const TySlotCase* Begin, const TySlotCase* End,
                        const TyThemePalette& Palette) {
  for (const TySlotCase* Case = Begin; Case != End; ++Case) {
    SCOPED_TRACE(Case->Slot);
    EXPECT_EQ((Group.get()->*Case->Get)(), Palette[Case->Entry]);
  }
}

TEST_F(ColorGroups, GroupAFollowsThePalette) {
  // The group is fetched once, before the loop, so a colour stored in it at creation would fail on
  // the second look.
  const Ref<IyColorManagerGroup> A = GetColorManager()->getGroups(colGroupA);
  EXPECT_TRUE(A->getUseSelectionTextColor());
  struct {
    bool Dark;
    const TyThemePalette& Palette;
    TColor Hot, Fade40, Fade255;
  } const Looks[] = {
      {false, ThemePaletteLight(), C(u"#7FBBEB"), C(u"#999999"), C(u"#C8C8C8")},
      {true, ThemePaletteDark(), C(u"#165281"), C(u"#6D6D6D"), C(u"#4F4F4F")},
      {false, ThemePaletteLight(), C(u"#7FBBEB"), C(u"#999999"), C(u"#C8C8C8")},
  };
  // The same group answers the new edition as soon as dark mode switches.
  for (const auto& Look : Looks) {
    SCOPED_TRACE(Look.Dark ? "dark" : "light");
    SetThemeDarkMode(Look.Dark);
    ExpectPaletteSlots(A, std::begin(SharedPaletteSlots), std::end(SharedPaletteSlots), Look.Palette);
    ExpectPaletteSlots(A, std::begin(GroupAPaletteSlots), std::end(GroupAPaletteSlots), Look.Palette);
    // Hot: the selection halfway toward the normal background.
    EXPECT_EQ(A->getHotBackgroundColor(), Look.Hot);
    EXPECT_EQ(A->FadeForegroundAgainstBackground(40), Look.Fade40);
    EXPECT_EQ(A->FadeForegroundAgainstBackground255(200), Look.Fade255);
  }
}

TEST_F(ColorGroups, GroupBFollowsTheEditorColours) {
  Ref<TyScheme> Scheme = LightScheme();
  SetEditorColoringSource(Scheme);
  const Ref<IyColorManagerGroup> B = GetColorManager()->getGroups(colGroupB);
  // Unlike group A, this group reports that selected text does not use the selection's text
  // colour.
  EXPECT_FALSE(B->getUseSelectionTextColor());
  struct {
    const char* Slot;
    TyColorGetter Get;
    TColor Expected;
  } const Cases[] = {
      {SLOT(getCaretColor), C(u"#1E90FF")},
      {SLOT(getDisabledBackgroundColor), SystemColor(COLOR_BTNFACE)},
      {SLOT(getDisabledTextColor), SystemColor(COLOR_BTNSHADOW)},
      {SLOT(getHotBackgroundColor), C(u"#CCE5FF")},
      {SLOT(getHotTextColor), C(u"#000000")},
      {SLOT(getNormalBackgroundColor), C(u"#FFFFFF")},
      {SLOT(getNormalTextColor), C(u"#000000")},
      {SLOT(getFocusedSelectionBackgroundColor), C(u"#3399FF")},
      {SLOT(getFocusedSelectionTextColor), C(u"#000000")},
      {SLOT(getUnfocusedSelectionBackgroundColor), C(u"#99CCFF")},
      {SLOT(getUnfocusedSelectionTextColor), C(u"#000000")},
      {SLOT(getXXXBackgroundColor), C(u"#FFFFFF")},
  };
  // Dark mode switches the palette answers and leaves the editor's alone.
  for (bool Dark : {false, true}) {
    SCOPED_TRACE(Dark ? "dark" : "light");
    SetThemeDarkMode(Dark);
    // The shared slots ignore the scheme and follow the palette, so this group draws on two
    // sources, and only one of them reacts to dark mode.
    ExpectPaletteSlots(B, std::begin(SharedPaletteSlots), std::end(SharedPaletteSlots),
                       Dark ? ThemePaletteDark() : ThemePaletteLight());
    for (const auto& Case : Cases) {
      SCOPED_TRACE(Case.Slot);
      // The expected colours are those the light scheme's set gives for its disabled, hot, normal
      // and selected items, and they must be equal in both passes.
      EXPECT_EQ((B.get()->*Case.Get)(), Case.Expected);
    }
    EXPECT_EQ(B->FadeForegroundAgainstBackground(40), C(u"#999999"));
    EXPECT_EQ(B->FadeForegroundAgainstBackground255(200), C(u"#C8C8C8"));
  }
  // A scheme change answers the new "Text" once the set is reset.
  Scheme->Add(u"Text", u"#2B2B2B", u"#A9B7C6");
  // The group still answers white, as the shared set was built before the change. After the reset
  // the same group object answers the new colour, so it must ask for the current set and not keep
  // one.
  EXPECT_EQ(B->getNormalBackgroundColor(), C(u"#FFFFFF"));
  ResetEditorColoring();
  EXPECT_EQ(B->getNormalBackgroundColor(), C(u"#2B2B2B"));
  EXPECT_EQ(B->getXXXBackgroundColor(), C(u"#2B2B2B"));
  EXPECT_EQ(B->getNormalTextColor(), C(u"#A9B7C6"));
}

TEST_F(ColorGroups, Manager) {
  const Ref<IyColorManager> M = GetColorManager();
  EXPECT_TRUE(GetColorManager() == M);
  EXPECT_TRUE(M->getGroups(colGroupA) == M->getGroups(colGroupA));
  EXPECT_FALSE(M->getGroups(colGroupA) == M->getGroups(colGroupB));
  // A value that names neither group is refused with an exception, so callers never receive a null
  // group for it.
  EXPECT_THROW(M->getGroups(static_cast<TyColorGroup>(2)), EAssertionFailed);
}

}  // namespace
