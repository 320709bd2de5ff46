// The language categories: items read once per scheme, the XPath error
// item, the JSON wrapper, the grammar map, and new objects after a change.
#include "Coloring/XMLLineColoring_y.h"
#include "ColoringTestSupport.h"
#include "TextBuffer/TextList_xT.h"

namespace {

// Activates a scheme that is incomplete on purpose: it lacks the PI tag item and has no XPath or
// CSS category, so missing items can be tested beside present ones. Entries give a name, a
// background and a foreground, with an empty string for no background. The second scheme defines
// DTD alone, which makes a change of scheme visible in the other categories too.
class ColorCategories : public ColoringFixture {
 protected:
  void SetUp() override {
    WriteScheme("Test", SchemeText({{"XML",
                                     {{"Text", "", "#010101"},
                                      {"PI marker", "#020202", "#030303"},
                                      {"Start-tag name with prefix", "", "#040404"},
                                      {"Start-tag name without prefix", "", "#050505"}}},
                                    {"JSON",
                                     {{"Array", "", "#0A0A0A"},
                                      {"Literal", "", "#0B0B0B"},
                                      {"Number", "", "#0C0C0C"},
                                      {"Object", "", "#0D0D0D"},
                                      {"String", "", "#0E0E0E"}}},
                                    {"DTD", {{"Text", "", "#111111"}}},
                                    {"Java", {{"Keyword", "", "#121212"}}}}));
    WriteScheme("Second", SchemeText({{"DTD", {{"Text", "", "#222222"}}}}));
    MakeManager()->Activate(u"Test");
  }
  // Both colours have to match, since a real item might share one of them.
  static bool IsMissing(const TyColorItem& I) {
    return I->getBackgroundColor() == MissingItemBackground && I->getForegroundColor() == MissingItemForeground;
  }
};

TEST_F(ColorCategories, AMissingItemIsRedOnLimeAndTheOthersAreUnaffected) {
  auto XML = GetXMLColoring();
  EXPECT_TRUE(IsMissing(XML->getPITag()));
  // The substitute item still carries the name that was asked for.
  EXPECT_EQ(XML->getPITag()->getName(), u"PI tag");
  EXPECT_EQ(XML->getPIMarker()->getBackgroundColor(), 0x020202);
  EXPECT_EQ(XML->getText()->getBackgroundColor(), NoneColorValue) << "transparent colours stay transparent";
  for (int I = 0; I < XMLColorItemCount; ++I)
    EXPECT_EQ(XML->getItem(TyXMLColorItem(I))->getName(), XMLColorItemName(TyXMLColorItem(I)));
}

TEST_F(ColorCategories, XPathErrorsUseTheXMLText) {
  auto Error = GetXPathColoring()->getError();
  // The scheme has no XPath category at all. The error item borrows the XML Text colours, 0x010101
  // on no background, while the keyword falls back to the missing colours.
  EXPECT_EQ(Error->getForegroundColor(), 0x010101);
  EXPECT_EQ(Error->getBackgroundColor(), NoneColorValue);
  EXPECT_TRUE(IsMissing(GetXPathColoring()->getKeyword()));
}

TEST_F(ColorCategories, TheJSONWrapperAnswersJSONItems) {
  auto Wrapper = GetXMLColoringJSONWrapper();
  // The wrapper answers the name without prefix with the JSON String item. The name with prefix
  // still comes from XML, as the next check shows.
  EXPECT_EQ(Wrapper->getStartTagNameWithoutPrefix()->getForegroundColor(), 0x0E0E0E);
  EXPECT_EQ(Wrapper->getStartTagNameWithPrefix()->getForegroundColor(), 0x040404);
  // Kinds 0 to 4 are Array, Literal, Number, Object and String in that order. The values 7 and -1
  // lie outside that range and get the Array colour.
  const TColor Expected[] = {0x0A0A0A, 0x0B0B0B, 0x0C0C0C, 0x0D0D0D, 0x0E0E0E, 0x0A0A0A, 0x0A0A0A};
  const Integer Kinds[] = {0, 1, 2, 3, 4, 7, -1};
  for (size_t I = 0; I < std::size(Kinds); ++I)
    EXPECT_EQ(Wrapper->getJSONColor(Kinds[I])->getForegroundColor(), Expected[I]) << Kinds[I];
}

TEST_F(ColorCategories, GrammarCategoriesAreOnePerName) {
  auto Java = GrammarColoringByName(u"Java");
  EXPECT_EQ(Java, GrammarColoringByName(u"Java"));
  EXPECT_EQ(Java->getKeyword()->getForegroundColor(), 0x121212);
  EXPECT_TRUE(IsMissing(GrammarColoringByName(u"CSS")->getKeyword()));
  // Java was asked for twice and counts once. CSS is counted too, although the scheme has no entry
  // for it: asking for a name is enough to create its category.
  EXPECT_EQ(GrammarColorings().size(), 2u);
  ResetGrammarColorings();
  EXPECT_TRUE(GrammarColorings().empty());
  // The local Java keeps the old object alive, so a new one cannot happen to get the same address.
  EXPECT_NE(Java, GrammarColoringByName(u"Java"));
}

TEST_F(ColorCategories, ASchemeChangeMakesNewObjects) {
  auto DTD = GetDTDColoring();
  auto JSON = GetJSONColoring();
  EXPECT_EQ(DTD, GetDTDColoring());
  GetColoringManager()->Activate(u"Second");
  // The old objects are still held here, so different pointers really mean new objects. JSON is
  // replaced as well, though the second scheme does not mention it.
  EXPECT_NE(DTD, GetDTDColoring());
  EXPECT_NE(JSON, GetJSONColoring());
  EXPECT_EQ(GetDTDColoring()->getText()->getForegroundColor(), 0x222222);
  EXPECT_EQ(DTD->getText()->getForegroundColor(), 0x111111) << "an older object keeps the older colours";
}

TEST_F(ColorCategories, ALineColouringPaintsTheNewSchemeFromTheNextLineOn) {
  const Ref<TxTextList> Document = New<TxTextList>();
  String NL;
  // Both lines have the same text, so a difference in their colours can come only from the scheme.
  Document->LoadFromText__PARALLEL__(u"<a:b/>\n<a:b/>", NL);
  const Ref<IxTextItems> Items = Document->getTextItems();
  const Ref<IyLineColoring> Coloring = New<CyXMLLineColoring>(Items, nullptr);
  Int64 Total = 0;
  Coloring->UpdateAllLines__PARALLEL__(Total);
  TyArrayOfColor BG, FG;
  TyArrayOfFontStyles Styles;
  // Column 2 is the prefixed start-tag name.
  PaintLineColumns(Coloring, Items, 1, 0, 0, BG, FG, Styles);
  // The colour arrays are indexed by column, and 0x040404 is the first scheme's colour for a
  // start-tag name with prefix.
  EXPECT_EQ(FG[2], 0x040404);
  // The second scheme has no XML items: the missing item's colours.
  GetColoringManager()->Activate(u"Second");
  // The same colouring object is used without being updated again, so it must fetch its items anew
  // when painting. Items kept from construction would still give 0x040404.
  PaintLineColumns(Coloring, Items, 2, 0, 0, BG, FG, Styles);
  EXPECT_EQ(FG[2], MissingItemForeground);
  EXPECT_EQ(BG[2], MissingItemBackground);
}

}  // namespace
