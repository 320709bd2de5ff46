// The colouring manager over real scheme files read through the settings
// blocks: item lookups and their fallbacks, categories, activation, reloads
// and dark mode.
#include "ColoringTestSupport.h"
#include "Drawing/Colors_y.h"
#include "Settings/SettingsLoader_y.h"

namespace {

using ColoringManager = ColoringFixture;

// Each row of Cases looks up one item by name and checks both the decoded colour and the text the
// item reports. The colour is held as 0xBBGGRR, so "#102030" reads as 0x302010. A short hex text
// keeps its pairs from the left: "#12345" splits into 12, 34 and 5, giving 0x053412.
TEST_F(ColoringManager, ItemsReadTheirColourTextsAndFallBackToRedOnLime) {
  // The file has to exist before MakeManager, which builds its registry from the schemes written
  // so far. "Twice" is listed two times with different colours so that the lookup has to choose,
  // and the first entry wins.
  WriteScheme("Test", SchemeText({{"XML",
                                   {{"Plain", "#102030", "#0000FF"},
                                    {"Empty", "", "#000000"},
                                    {"Escaped", "NO~0020COLOR", "#000000"},
                                    {"Five digits", "#12345", "#000000"},
                                    {"System", "$FF00000F", "#000000"},
                                    {"Word", "red", "#000000"},
                                    {"Four digits", "#1234", "#000000"},
                                    {"Not hex", "#12345G", "#000000"},
                                    {"Twice", "#111111", "#000000"},
                                    {"Twice", "#222222", "#000000"},
                                    {"Say \"x\"", "#333333", "#000000"}}}}));
  // The returned reference may be dropped because MakeManager also registers the manager
  // process-wide, and Item reaches it through GetColoringManager.
  MakeManager()->Activate(u"Test");
  struct Case {
    StringView Name;
    TColor Background;
    // A usable text comes back exactly as the scheme spells it, escapes and short forms included.
    // When the fallback steps in, the item answers the fallback's own text and the rejected one is
    // gone.
    StringView BackgroundText;
  } Cases[] = {
      {u"Plain", 0x302010, u"#102030"},
      {u"Empty", NoneColorValue, u""},
      {u"Escaped", NoColorValue, u"NO~0020COLOR"},
      {u"Five digits", 0x053412, u"#12345"},
      {u"System", SystemColor(15), u"$FF00000F"},
      {u"Word", 0x0000FF, u"red"},  // any other text is pure red, not the fallback
      {u"Four digits", MissingItemBackground, u"#FF0000"},
      {u"Not hex", MissingItemBackground, u"#FF0000"},
      {u"Twice", 0x111111, u"#111111"},
      {u"Say \"x\"", 0x333333, u"#333333"},  // a name is compared, never put into a query
      {u"Absent", MissingItemBackground, u"#FF0000"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Name));
    auto I = Item(u"XML", C.Name);
    // Even an absent item carries the name that was asked for, so the name alone cannot tell a
    // caller that the fallback answered.
    EXPECT_EQ(I->getName(), C.Name);
    EXPECT_EQ(I->getBackgroundColor(), C.Background);
    EXPECT_EQ(I->getBackground(), C.BackgroundText);
    EXPECT_EQ(I, Item(u"XML", C.Name)) << "a second lookup answers the cached item";
  }
  EXPECT_EQ(Item(u"XML", u"Plain")->getForegroundColor(), 0xFF0000);
  EXPECT_EQ(Item(u"XML", u"Absent")->getForeground(), u"#00FF00");
  // A system colour is written back from its low bytes.
  EXPECT_EQ(NewFixedColoringItem(u"", SystemColor(15), 0)->getBackground(), u"#0F0000");
}

TEST_F(ColoringManager, ACategoryTheSchemeLacksAnswersRedOnLimeForEveryItem) {
  WriteScheme("Test", SchemeText({{"XML", {{"Text", "", "#000000"}}}}));
  MakeManager()->Activate(u"Test");
  auto Category = GetColoringManager()->getCategories()->getCategories(u"JSON");
  EXPECT_EQ(Category->getName(), u"JSON");
  for (StringView Name : {u"String", u"Number"}) {
    auto I = Category->getItemMarkups()->getItemMarkups(Name);
    EXPECT_EQ(I->getName(), Name);
    EXPECT_EQ(I->getBackgroundColor(), MissingItemBackground);
    EXPECT_EQ(I->getForegroundColor(), MissingItemForeground);
  }
  EXPECT_EQ(Category, GetColoringManager()->getCategories()->getCategories(u"JSON"));
}

TEST_F(ColoringManager, AnItemWithoutAChildElementFallsBack) {
  // Such a file fails the scheme schema, so it is read here from a document.
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  // An assertion is used because the lines below work on the document element, which a failed
  // parse would not provide.
  ASSERT_TRUE(
      D->loadXML(u"<categories><category><name>XML</name><items>"
                 u"<item><name>Short</name><background>#FFFFFF</background></item>"
                 u"<item><name>Whole</name><background>#FFFFFF</background><foreground/></item>"
                 u"</items></category></categories>"));
  auto Items = NewColoringManagerCategories(D->Get_documentElement())->getCategories(u"XML")->getItemMarkups();
  // One missing child discards the whole item: "Short" has a valid white background, yet that is
  // replaced by the fallback too. An empty child counts as present, so "Whole" keeps its white and
  // gets a transparent foreground.
  EXPECT_EQ(Items->getItemMarkups(u"Short")->getBackgroundColor(), MissingItemBackground);
  EXPECT_EQ(Items->getItemMarkups(u"Whole")->getBackgroundColor(), 0xFFFFFF);
  EXPECT_EQ(Items->getItemMarkups(u"Whole")->getForegroundColor(), NoneColorValue);
}

// Activation by an unknown name does not fail and does not keep the current scheme. It moves to
// the default and also overwrites the name in the preferences, so the earlier choice "Other" is
// lost there.
TEST_F(ColoringManager, ANameThatNamesNoSchemeActivatesTheDefault) {
  WriteScheme("Other", EditorScheme("#2B2B2B"));
  auto M = MakeManager();
  M->Activate(u"Other");
  EXPECT_EQ(M->getScheme()->getName(), u"Other");
  EXPECT_EQ(ActiveInPreferences(), u"Other");
  M->Activate(u"other");  // names are compared exactly
  EXPECT_EQ(M->getScheme()->getName(), u"Tavrix Light");
  EXPECT_EQ(ActiveInPreferences(), u"Tavrix Light");
  EXPECT_EQ(Item(u"Editor", u"Text")->getBackgroundColor(), 0xFFFFFF);
}

TEST_F(ColoringManager, StartUpActivatesTheSchemeOfThePreferences) {
  WriteScheme("Other", EditorScheme("#2B2B2B"));
  // The name is put straight into the open preferences before a manager exists, which imitates a
  // choice left by an earlier session.
  GetSettings()->Open(PreferencesFileName, false)->Open(ActiveSchemeXPath)->Set_text(u"Other");
  auto M = MakeManager();
  M->Activate(ActiveInPreferences());
  EXPECT_EQ(GetColoringManager()->getScheme()->getName(), u"Other");
  EXPECT_TRUE(GetColoringManager()->getDarkMode());
}

// The cases pin the limit between dark and light: grey 0x77 still counts as dark and grey 0x80 no
// longer does. An empty background is transparent and has no brightness of its own, so it counts
// as light.
TEST_F(ColoringManager, DarkModeFollowsTheEditorTextBackground) {
  struct Case {
    const char* Background;
    bool Dark;
  } Cases[] = {{"#2B2B2B", true}, {"#FFFFFF", false}, {"", false}, {"#777777", true}, {"#808080", false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Background);
    WriteScheme("Test", EditorScheme(C.Background));
    auto M = MakeManager();
    M->Activate(u"Test");
    // Each pass rewrites the same file name, while the settings can still hold the document of the
    // pass before. Without this reload the "#FFFFFF" case could be judged by the "#2B2B2B" text of
    // the first one.
    M->Invalidate(true);  // the program's copy again, as written now
    EXPECT_EQ(M->getDarkMode(), C.Dark);
  }
}

TEST_F(ColoringManager, InvalidateRereadsTheSchemeAndResetDropsEdits) {
  WriteScheme("Test", SchemeText({{"XML", {{"Text", "#101010", "#000000"}}}}));
  auto M = MakeManager();
  M->Activate(u"Test");
  // The object is kept to compare identities: repeated calls return the same one until an
  // invalidation replaces it.
  auto Before = GetXMLColoring();
  EXPECT_EQ(Before, GetXMLColoring());
  // The colours dialog edits the open document through the escaped views.
  auto Node = GetSettings()->Open(u"Themes/Test.xml", false)->Open(u"/VX:colors/VX:categories");
  Node->selectSingleNode(u"VX:category/VX:items/VX:item/VX:background")->Set_text(u"#202020");
  EXPECT_EQ(GetXMLColoring()->getText()->getBackgroundColor(), 0x101010) << "items are snapshots until a reload";
  // With false the colours are rebuilt from the document as it stands in memory, so the unsaved
  // edit to #202020 shows up.
  M->Invalidate(false);
  EXPECT_NE(GetXMLColoring(), Before);
  EXPECT_EQ(GetXMLColoring()->getText()->getBackgroundColor(), 0x202020);
  // With true the document itself is read again. The edit was never saved, so the file's #101010
  // returns.
  M->Invalidate(true);
  EXPECT_EQ(GetXMLColoring()->getText()->getBackgroundColor(), 0x101010);
}

TEST_F(ColoringManager, TheEditorColoursComeFromTheActiveScheme) {
  WriteScheme("Test", SchemeText({{"Editor", {{"Text", "", "#000000"}, {"Selection", "#3060C0", ""}}}}));
  MakeManager()->Activate(u"Test");
  auto Editor = GetEditorColoring();
  // The editor view replaces a transparent background with system colour 5, the window colour,
  // whereas a plain item lookup would report NoneColorValue.
  EXPECT_EQ(Editor->getTextNormal()->getBackgroundColor(), SystemColor(5));
  EXPECT_EQ(Editor->getSelection()->getBackgroundColor(), 0xC06030);
  EXPECT_EQ(Editor->getSelection()->getForegroundColor(), 0x000000);
  EXPECT_EQ(Editor->getLineNumber()->getBackgroundColor(), MissingItemBackground);
}

// The replacement is a new item with the same name, in which only a transparent colour is
// exchanged. The item passed in may be a cached one that others share, so it must keep its own
// value.
TEST_F(ColoringManager, ReplaceTransparentColorsLeavesTheItemAlone) {
  auto M = MakeManager();
  auto Item = NewFixedColoringItem(u"Keyword", NoneColorValue, 0x123456);
  auto Replaced = M->ReplaceTransparentColors(Item, SystemColor(5));
  EXPECT_EQ(Replaced->getName(), u"Keyword");
  EXPECT_EQ(Replaced->getBackgroundColor(), SystemColor(5));
  EXPECT_EQ(Replaced->getForegroundColor(), 0x123456);
  EXPECT_EQ(Item->getBackgroundColor(), NoneColorValue);
}

// Both shipped schemes validate and hold every category and item the
// program asks for, each converting without the fallback.
TEST(ShippedSchemes, HoldEveryCategoryAndItemAndValidate) {
  const String ThemesURL = SettingsDefaultsURL();
  // The names are put into a URL, so their blanks are written as %20. The comparison with Name at
  // the end of the loop uses the same escaped spelling.
  for (StringView Name : {u"Tavrix%20Light", u"Tavrix%20Dark"}) {
    SCOPED_TRACE(CharToUTF8Lenient(Name));
    const Ref<IXMLDOMDocument2> D = CySettingsLoader::LoadSettings(ThemesURL, u"Themes/" + String(Name) + u".xml");
    ASSERT_TRUE(D);
    EXPECT_EQ(D->validate()->Get_errorCode(), 0);
    auto Categories = NewColoringManagerCategories(D->selectSingleNode(u"/VX:colors/VX:categories"));
    for (const auto& C : ColorCategoryNames()) {
      auto Items = Categories->getCategories(C.Category)->getItemMarkups();
      for (StringView I : C.Items) {
        auto Found = Items->getItemMarkups(I);
        // Only the pair of red and lime marks a fallback. A shipped item may use one of the two
        // colours by itself, for example a red background with black text, and still pass.
        EXPECT_FALSE(Found->getBackground() == u"#FF0000" && Found->getForeground() == u"#00FF00")
            << CharToUTF8Lenient(C.Category) << " / " << CharToUTF8Lenient(I);
      }
    }
    auto Text = Categories->getCategories(u"Editor")->getItemMarkups()->getItemMarkups(u"Text");
    EXPECT_EQ(IsDarkColor(Text->getBackgroundColor()), Name == u"Tavrix%20Dark");
  }
}

}  // namespace
