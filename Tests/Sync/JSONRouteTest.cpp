// JSON routes and addresses of the edited document: both ways over a real
// JSON text in a headless editor, keys compared as written, a route that no
// longer fits the text raising a catchable error, and the tree parsed once
// per state of the text.
#include <gtest/gtest.h>

#include <fstream>

#include "../Completion/CompletionSupport.h"
#include "Support/TempFolder.h"
#include "Sync/EditorJSONExpert_y.h"

namespace {

// Line 3's key is written with an escape sequence ("kA" once decoded).
const char16_t* const RouteDocument =
    u"{\r\n"
    u"  \"a\": [1, {\"b\": true}],\r\n"
    u"  \"k\\u0041\": \"x\",\r\n"
    u"  \"o\": {}\r\n"
    u"}\r\n";

struct TyJSONRouteEditor {
  TyTempFolder Dir;
  Ref<TxEditor> Editor;
  explicit TyJSONRouteEditor(StringView Text) {
    const std::string Path = (Dir / "a.json").string();
    std::ofstream(Path, std::ios::binary) << CharToUTF8Lenient(Text);
    Editor = MakeCompletionEditor(Text, New<CyURL>(UTF8ToCharStrict("file://" + Path)));
  }
};

String RouteAt(IyEditorJSONExpert& Expert, Integer Line, Integer Linepos) {
  Ref<IyJSONRoute> Route;
  EXPECT_TRUE(Expert.JSONAddressToJSONRoute(New<CyJSONAddress>(Line, Linepos, -1, -1), Route));
  return Route->getJSONRoute();
}

String AddressOf(IyEditorJSONExpert& Expert, StringView Route) {
  Ref<IyJSONAddress> Address;
  EXPECT_TRUE(Expert.JSONRouteToJSONAddress(New<CyJSONRoute>(Route), Address));
  return Address->getToStr();
}

TEST(EditorJSONExpert, RoutesAndAddressesBothWays) {
  TyJSONRouteEditor E(RouteDocument);
  ASSERT_EQ(E.Editor->getFiletypeID(), idJSON);
  CyEditorJSONExpert Expert(E.Editor.get());
  struct {
    Integer Line, Linepos;
    const char16_t* Route;
    const char16_t* Address;
  } Cases[] = {
      {1, 1, u"", u"1:1:5:2"},              // the top value
      {2, 8, u"?a", u"2:8:2:24"},           // a container before its members
      {2, 9, u"?a?1", u"2:9:2:10"},         // an array item, counted from 1
      {2, 12, u"?a?2", u"2:12:2:23"},       // an object inside an array
      {2, 18, u"?a?2?b", u"2:18:2:22"},     // between the two ends
      {3, 14, u"?k\\u0041", u"3:14:3:17"},  // the key as written
      {4, 8, u"?o", u"4:8:4:10"},           // an empty object
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Route));
    EXPECT_EQ(RouteAt(Expert, C.Line, C.Linepos), C.Route);
    EXPECT_EQ(AddressOf(Expert, C.Route), C.Address);
  }
  // No value begins inside a key or between values: the top value's route.
  EXPECT_EQ(RouteAt(Expert, 2, 4), u"");
  EXPECT_EQ(RouteAt(Expert, 9, 1), u"");
  // Three conversions per case and two more, all over one parse.
  EXPECT_EQ(Expert.getParseCount(), 1);
}

TEST(EditorJSONExpert, RouteThatNoLongerFitsRaisesCatchably) {
  TyJSONRouteEditor E(RouteDocument);
  CyEditorJSONExpert Expert(E.Editor.get());
  for (const char16_t* Route : {u"?kA",      // the decoded key is not how it is written
                                u"?gone",    // a key that is not there
                                u"?a?3",     // past the end of the array
                                u"?a?0",     // positions count from 1
                                u"?a?x",     // not a position
                                u"?a?1?b",   // steps left at a scalar
                                u"?o?b"}) {  // an empty object
    SCOPED_TRACE(CharToUTF8Lenient(Route));
    Ref<IyJSONAddress> Address;
    EXPECT_THROW(Expert.JSONRouteToJSONAddress(New<CyJSONRoute>(Route), Address), EJSONRouteMismatch);
    EXPECT_FALSE(Address);
  }
}

TEST(EditorJSONExpert, ParsesAgainOnlyAfterTheTextChanged) {
  TyJSONRouteEditor E(u"[10, 20]");
  CyEditorJSONExpert Expert(E.Editor.get());
  EXPECT_EQ(AddressOf(Expert, u"?2"), u"1:6:1:8");
  EXPECT_EQ(RouteAt(Expert, 1, 6), u"?2");
  EXPECT_EQ(Expert.getParseCount(), 1);
  MoveCompletionCaret(E.Editor, 2, 1);
  E.Editor->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"5, ")}));
  ASSERT_EQ(E.Editor->getFullText(), u"[5, 10, 20]");
  EXPECT_EQ(RouteAt(Expert, 1, 5), u"?2");
  EXPECT_EQ(AddressOf(Expert, u"?3"), u"1:9:1:11");
  EXPECT_EQ(Expert.getParseCount(), 2);
}

TEST(EditorJSONExpert, SearchesADocumentWithASyntaxErrorAsFarAsItWasParsed) {
  TyJSONRouteEditor E(u"{\"a\": [1, 2 x");
  CyEditorJSONExpert Expert(E.Editor.get());
  EXPECT_EQ(RouteAt(Expert, 1, 11), u"?a?2");
  EXPECT_EQ(AddressOf(Expert, u"?a?2").substr(0, 4), u"1:11");
  Ref<IyJSONAddress> Address;
  EXPECT_THROW(Expert.JSONRouteToJSONAddress(New<CyJSONRoute>(u"?a?3"), Address), EJSONRouteMismatch);
  // An empty document has no top value.
  TyJSONRouteEditor Empty(u"");
  CyEditorJSONExpert EmptyExpert(Empty.Editor.get());
  EXPECT_EQ(RouteAt(EmptyExpert, 1, 1), u"");
  EXPECT_THROW(EmptyExpert.JSONRouteToJSONAddress(New<CyJSONRoute>(u""), Address), EJSONRouteMismatch);
}

}  // namespace
