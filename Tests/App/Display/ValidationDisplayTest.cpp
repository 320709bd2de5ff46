// The program validating the document it shows while the user types: a
// document bound to an XML Schema by xml-model shows the success icon in the
// error bar once validated; an invalid attribute value typed into it is
// marked in red (underline, the gutter's bar, the error icon) after the
// quiet period, and the marks go once the value is fixed; a document
// bound to a Schematron schema likewise; a text file starts no validation.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs as validation-*.ppm.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <string>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

// Strongly red pixels above the error bar (the bottom 40 pixels): the
// underline and the gutter's bar.
int RedMarks(const TyGrab& G) {
  int N = 0;
  for (int Y = 0; Y < G.Height - 40; ++Y)
    for (int X = 0; X < G.Width; ++X) {
      const uint32_t P = G.At(X, Y);
      const int R = (P >> 16) & 0xFF, Gr = (P >> 8) & 0xFF, B = P & 0xFF;
      N += R > 180 && Gr < 100 && B < 100;
    }
  return N;
}

class ValidationDisplay : public TyProgramFixture {};

TEST_F(ValidationDisplay, AnInvalidValueIsMarkedAfterTheQuietPeriodAndClearedWhenFixed) {
  WriteDocument("v.xsd",
                "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n"
                "  <xs:element name='r'><xs:complexType>\n"
                "    <xs:attribute name='n' type='xs:integer'/>\n"
                "  </xs:complexType></xs:element>\n"
                "</xs:schema>\n");
  const auto File = WriteDocument(
      "bound.xml", "<?xml-model href='v.xsd' schematypens='http://www.w3.org/2001/XMLSchema'?>\n<r n='12'/>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);

  const TyGrab Valid = GrabUntil(W, 30s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(Valid, "validation-valid");
  ASSERT_GT(IconPixels(Valid, ValidIconColor), 20) << "no success icon in the error bar";
  EXPECT_EQ(IconPixels(Valid, ErrorIconColor), 0);
  const int RedBefore = RedMarks(Valid);

  // After "12" on line 2: "12x" is no integer.
  Xdotool({"key", "--delay", "30", "ctrl+Home", "Down", "Home", "Right", "Right", "Right", "Right", "Right", "Right",
           "Right", "Right", "x"});
  const TyGrab Invalid = GrabUntil(
      W, 30s, [&](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20 && RedMarks(G) > RedBefore + 20; });
  Keep(Invalid, "validation-invalid");
  EXPECT_GT(IconPixels(Invalid, ErrorIconColor), 20) << "no error icon in the error bar";
  EXPECT_GT(RedMarks(Invalid), RedBefore + 20) << "no red underline or gutter mark";
  EXPECT_EQ(IconPixels(Invalid, ValidIconColor), 0);

  Xdotool({"key", "BackSpace"});
  const TyGrab Fixed = GrabUntil(
      W, 30s, [&](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20 && RedMarks(G) <= RedBefore; });
  Keep(Fixed, "validation-fixed");
  EXPECT_GT(IconPixels(Fixed, ValidIconColor), 20) << "the success icon did not come back";
  EXPECT_LE(RedMarks(Fixed), RedBefore) << "red marks stayed after the fix";
  EXPECT_EQ(IconPixels(Fixed, ErrorIconColor), 0);
}

TEST_F(ValidationDisplay, ASchematronBoundDocumentIsMarkedAndClearedLikewise) {
  WriteDocument("r.sch",
                "<schema xmlns='http://purl.oclc.org/dsdl/schematron'><pattern><rule context='r'>"
                "<assert test='@n'>r needs an n.</assert></rule></pattern></schema>\n");
  const auto File = WriteDocument(
      "rule.xml", "<?xml-model href='r.sch' schematypens='http://purl.oclc.org/dsdl/schematron'?>\n<r n='1'/>\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  const TyGrab Valid = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(Valid, "validation-schematron-valid");
  ASSERT_GT(IconPixels(Valid, ValidIconColor), 20) << "no success icon in the error bar";

  // "<r n='1'/>" becomes "<r/>": the rule's assertion fails.
  Xdotool({"key", "--delay", "30", "ctrl+Home", "Down", "Home", "Right", "Right", "shift+Right", "shift+Right",
           "shift+Right", "shift+Right", "shift+Right", "shift+Right", "BackSpace"});
  const TyGrab Invalid = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ErrorIconColor) > 20; });
  Keep(Invalid, "validation-schematron-invalid");
  EXPECT_GT(IconPixels(Invalid, ErrorIconColor), 20) << "no error icon in the error bar";

  Xdotool({"key", "ctrl+z"});
  const TyGrab Fixed = GrabUntil(W, 60s, [](const TyGrab& G) { return IconPixels(G, ValidIconColor) > 20; });
  Keep(Fixed, "validation-schematron-fixed");
  EXPECT_GT(IconPixels(Fixed, ValidIconColor), 20) << "the success icon did not come back";
  EXPECT_EQ(IconPixels(Fixed, ErrorIconColor), 0);
}

TEST_F(ValidationDisplay, ATextFileStartsNoValidation) {
  const auto File = WriteDocument("notes.txt", "plain <text & no markup\n");
  Start(File);
  const xcb_window_t W = DocumentWindow(File);
  ASSERT_NE(W, 0u) << "the document window did not appear";
  Focus(W);
  Xdotool({"key", "--delay", "30", "ctrl+End", "x"});
  // Well past the quiet period: no icon of either kind.
  std::this_thread::sleep_for(2s);
  const TyGrab G = SteadyGrab(W);
  Keep(G, "validation-text");
  EXPECT_EQ(IconPixels(G, ErrorIconColor), 0);
  EXPECT_EQ(IconPixels(G, ValidIconColor), 0);
}

}  // namespace
