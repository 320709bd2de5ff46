// The JSON writer and formatter (layout, newlines, source text kept as
// written, invalid input, any depth) and JSON addresses.
#include <gtest/gtest.h>

#include "Editor/JSONAddress_y.h"
#include "Editor/JSONFormatter_y.h"
#include "JSONTreeSupport.h"
#include "XMLProcessor/JSONTreeBuilder_y.h"

namespace {

String Formatted(StringView JSON, StringView NL = u"\n") {
  String Out = u"<unchanged>";
  EXPECT_TRUE(FormatJSONText(JSON, NL, Out)) << std::string(JSON.begin(), JSON.end());
  return Out;
}

TEST(JSONWriter, LayoutOfArraysObjectsAndScalars) {
  struct Case {
    const char16_t* JSON;
    const char16_t* Out;
  };
  const Case Cases[] = {
      // The example of seven lines: nested array, empty object, no final newline.
      {u"{\"a\":[1,2],\"b\":{}}", u"{\n    \"a\": [\n        1,\n        2\n    ],\n    \"b\": {}\n}"},
      {u" [ ] ", u"[]"},
      {u"{ }", u"{}"},
      // Empty containers stay on one line at every depth.
      {u"[[],{},[[]],{\"x\":[]}]",
       u"[\n    [],\n    {},\n    [\n        []\n    ],\n    {\n        \"x\": []\n    }\n]"},
      // Top-level scalars: unchanged, no line end.
      {u"  \"x\\u0041\"  ", u"\"x\\u0041\""},
      {u"-1.50E+3", u"-1.50E+3"},
      {u"true", u"true"},
      {u"[false,null,true]", u"[\n    false,\n    null,\n    true\n]"},
      // Names and strings keep quotes, escapes, case and non-ASCII text.
      {u"{\"K\\\"\u00c4\":\"\u00e9\\n\\u00E9\\/\",\"\U0001F600\":\"\\\\\"}",
       u"{\n    \"K\\\"\u00c4\": \"\u00e9\\n\\u00E9\\/\",\n    \"\U0001F600\": \"\\\\\"\n}"},
      // Duplicate names are kept, in order.
      {u"{\"a\":1,\"a\":[{}]}", u"{\n    \"a\": 1,\n    \"a\": [\n        {}\n    ]\n}"},
  };
  for (const Case& C : Cases) EXPECT_EQ(Formatted(C.JSON), String(C.Out)) << std::string(C.JSON, C.JSON + 8);
}

TEST(JSONWriter, LinesEndWithTheNewlineGiven) {
  EXPECT_EQ(Formatted(u"[1,{\"a\":2}]", u"\r\n"), u"[\r\n    1,\r\n    {\r\n        \"a\": 2\r\n    }\r\n]");
  EXPECT_EQ(Formatted(u"[1]", u"\r"), u"[\r    1\r]");
}

// Counts the bytes written and keeps the last few, so that output far too
// large for memory can still be checked.
class TyCountingStream : public CyObject, public virtual IyOutputStream {
 public:
  void Write(const void* P, Int64 Count) override {
    Bytes += Count;
    if (Count == 2) Last = *static_cast<const char16_t*>(P);
  }
  Int64 Bytes = 0;
  char16_t Last = 0;
};

TEST(JSONWriter, InvalidTextGivesFalseAndWritesNothing) {
  for (StringView Bad :
       {StringView(u""), StringView(u"{\"a\":}"), StringView(u"[1,]"), StringView(u"[1] 2"), StringView(u"[[[[[[")}) {
    const Ref<TyCountingStream> Stream = New<TyCountingStream>();
    EXPECT_FALSE(GetJSONFormatter()->Format(Bad, u"\n", Stream));
    EXPECT_EQ(Stream->Bytes, 0);
    String Out = u"kept";
    EXPECT_FALSE(FormatJSONText(Bad, u"\n", Out));
    EXPECT_EQ(Out, u"kept");
  }
}

// The deepest nesting the tree takes (the innermost empty container one
// level below Depth): every level written, counted rather than kept.
TEST(JSONWriter, DeepNestingIsWrittenWithoutRecursion) {
  constexpr Int64 Depth = Int64(JSONTreeMaxDepth) - 1;
  struct Case {
    const char16_t* Open;
    const char16_t* Close;
    const char16_t* Empty;
    Int64 OpenLineExtra;  // characters of an opening line beyond indent and bracket
  };
  for (const Case& C : {Case{u"[", u"]", u"[]", 0}, Case{u"{\"a\":", u"}", u"{}", 5}}) {
    String JSON;
    for (Int64 I = 0; I < Depth; ++I) JSON += C.Open;
    JSON += C.Empty;
    for (Int64 I = 0; I < Depth; ++I) JSON += C.Close;
    const Ref<TyCountingStream> Stream = New<TyCountingStream>();
    ASSERT_TRUE(GetJSONFormatter()->Format(JSON, u"\n", Stream));
    // Level 0 opens on an unindented line; each level k >= 1 is one line of
    // 4k spaces, its name (objects) and its opening bracket, the innermost
    // holds the empty container; closing lines of levels Depth-1 .. 0.
    Int64 Chars = 1;
    for (Int64 K = 1; K < Depth; ++K) Chars += 4 * K + C.OpenLineExtra + 1 + 1;  // line + "\n"
    Chars += 1 + 4 * Depth + C.OpenLineExtra + 2;                                // "\n", innermost
    for (Int64 K = Depth - 1; K >= 0; --K) Chars += 1 + 4 * K + 1;               // "\n", closing line
    EXPECT_EQ(Stream->Bytes, 2 * Chars) << std::string(C.Open, C.Open + 1);
    EXPECT_EQ(Stream->Last, C.Close[0]);
  }
}

// Work past the formatter's bounds is refused with its reason before the
// output grows: nesting past the tree's depth (10,000 and 100,000 levels,
// whose output would grow with the square of the depth), and a shallow
// document whose indentation would pass the output bound. The text given
// to FormatJSONText stays as it was.
TEST(JSONWriter, FormattingPastTheBoundsIsRefused) {
  String Wide(JSONTreeMaxDepth - 1, u'[');
  for (int I = 0; I < 20000; ++I) Wide += I ? u",1" : u"1";
  Wide.append(JSONTreeMaxDepth - 1, u']');
  const struct {
    String JSON;
    String Reason;
  } Cases[] = {
      {String(10000, u'[') + String(10000, u']'), String(JSONTreeTooDeepMessage)},
      {String(100000, u'[') + String(100000, u']'), String(JSONTreeTooDeepMessage)},
      {Wide, FormatText(JSONFormattedTooLongMessage, {JSONFormattedMaxChars(Int64(Wide.size()))})},
  };
  for (const auto& C : Cases) {
    String Out = u"kept";
    try {
      FormatJSONText(C.JSON, u"\n", Out);
      ADD_FAILURE() << "formatted " << C.JSON.size() << " characters";
    } catch (const QuillException& E) {
      EXPECT_EQ(E.Message(), C.Reason);
    }
    EXPECT_EQ(Out, u"kept");
  }
  // The same depth with one value: formatted.
  String Out;
  EXPECT_TRUE(
      FormatJSONText(Wide.substr(0, JSONTreeMaxDepth - 1) + u"1" + String(JSONTreeMaxDepth - 1, u']'), u"\n", Out));
}

TEST(JSONAddress, TextFormAndAddressesOfParsedValues) {
  EXPECT_EQ(New<CyJSONAddress>(3, 5, 7, 2)->getToStr(), u"3:5:7:2");
  TyParsedJSON T = ParseJSONTree(u"{\n  \"k\u00e9\": [1,\n    \"\u00e4b\"],\n\"n\": null}");
  const Ref<IyJSONObject> Doc = T.Object();
  const Ref<IyJSONArray> Array = QueryOrRaise<IyJSONArray>(Doc->getMembers(0)->getValue());
  EXPECT_EQ(JSONAddressOfValue(Doc)->getToStr(), u"1:1:4:11");
  EXPECT_EQ(JSONAddressOfValue(Array)->getToStr(), u"2:9:3:10");
  EXPECT_EQ(JSONAddressOfValue(Array->getMembers(1))->getToStr(), u"3:5:3:9");
  EXPECT_EQ(JSONAddressOfValue(Doc->getMembers(1)->getValue())->getToStr(), u"4:6:4:10");
  EXPECT_FALSE(JSONAddressOfValue(New<CyJSONStringFixed>(u"\"x\"")));
}

}  // namespace
