/*
 * Runs JSON texts through the memory, scanner and parser chain and compares the outcome as plain
 * strings. ParseJSON returns "ok" or the error as "line:column reason", and Events puts in front
 * of it the listener calls made during the same parse, so one string shows both the order of
 * events and where they stopped. Columns count from 1, and the end of a token is the column after
 * its last character. Further tests cover very deep nesting and a listener that throws.
 */
#include <gtest/gtest.h>

#include "JSONTestSupport.h"
#include "System/Utf_y.h"

// Turns one parse into a string. On success it also checks that Parse has reset all three outputs.
// A null Listener is allowed and is replaced by one that ignores the events.
std::string ParseJSON(StringView Text, Ref<IyJSONParserListener> Listener) {
  if (!Listener) Listener = New<CyJSONParserListenerNIL>();
  Ref<IyJSONParser> P = New<CyJSONParser>(New<CyJSONScanner>(New<CyJSONMemory>(Text)), Listener);
  // Start values that a successful parse must overwrite with -1, -1 and an empty text; outputs
  // left untouched would fail the checks.
  Integer Line = 0, Linepos = 0;
  String Reason = u"unchanged";
  if (P->Parse(Line, Linepos, Reason)) {
    EXPECT_EQ(Line, -1);
    EXPECT_EQ(Linepos, -1);
    EXPECT_EQ(Reason, u"");
    return "ok";
  }
  return std::to_string(Line) + ":" + std::to_string(Linepos) + " " + CharToUTF8Lenient(Reason);
}

// NestedArrays(2, true) gives "[[]]" and NestedArrays(2, false) gives "[[", which ends where a
// value is expected.
String NestedArrays(size_t Depth, bool Closed) {
  String S(Depth, u'[');
  if (Closed) S.append(Depth, u']');
  return S;
}

namespace {

// Writes each event with the columns of its locations.
class CyRecordingListener : public CyObject, public virtual IyJSONParserListener {
 public:
  std::string Log;
  void BOF() override { Log += "BOF "; }
  void EOF_() override { Log += "EOF "; }
  void StartArray(PyJSONLocation H) override { Add("[", H); }
  void EndArray(PyJSONLocation T) override { Add("]", T); }
  void StartObject(PyJSONLocation H) override { Add("{", H); }
  void EndObject(PyJSONLocation T) override { Add("}", T); }
  void StartObjectMember(PyJSONLocation H, PyJSONLocation T) override { Add("M", H, T); }
  void EndObjectMember() override { Log += "/M "; }
  void WriteLiteralFalse(PyJSONLocation H, PyJSONLocation T) override { Add("false", H, T); }
  void WriteLiteralNull(PyJSONLocation H, PyJSONLocation T) override { Add("null", H, T); }
  void WriteLiteralTrue(PyJSONLocation H, PyJSONLocation T) override { Add("true", H, T); }
  void WriteNumber(PyJSONLocation H, PyJSONLocation T) override { Add("num", H, T); }
  void WriteString(PyJSONLocation H, PyJSONLocation T) override { Add("str", H, T); }

 private:
  // T is null for events with a single location, which are written as "[1"; with both, the result
  // is "num1-3".
  void Add(const char* What, PyJSONLocation H, PyJSONLocation T = nullptr) {
    Log += What + std::to_string(JSONLinepos(*H));
    if (T) Log += "-" + std::to_string(JSONLinepos(*T));
    Log += " ";
  }
};

std::string Events(StringView Text) {
  // Kept in a variable so that Log can be read after the parse.
  auto L = New<CyRecordingListener>();
  const std::string Result = ParseJSON(Text, L);
  return L->Log + "=> " + Result;
}

// "/M" follows the member's name and comes before its value, so it does not mark the end of the
// whole member. Duplicate names such as "k" are both reported.
TEST(JSONParserTest, EventsOfWellFormedTexts) {
  EXPECT_EQ(Events(u"42"), "BOF num1-3 EOF => ok");
  EXPECT_EQ(Events(u" \"s\" "), "BOF str2-5 EOF => ok");
  EXPECT_EQ(Events(u"[]"), "BOF [1 ]3 EOF => ok");
  EXPECT_EQ(Events(u"{}"), "BOF {1 }3 EOF => ok");
  EXPECT_EQ(Events(u"{\"a\":[]}"), "BOF {1 M2-5 /M [6 ]8 }9 EOF => ok");
  EXPECT_EQ(Events(u"[true,false,null,{\"k\":1,\"k\":2}]"),
            "BOF [1 true2-6 false7-12 null13-17 {18 M19-22 /M num23-24 M25-28 /M num29-30 }31 ]32 EOF => ok");
}

// Events sent before the error stay sent, and "EOF" is missing. In the second text the member
// event for the number even precedes the complaint about it, so a listener must not rely on a name
// being a string until the parse succeeds.
TEST(JSONParserTest, EventsStopAtTheError) {
  EXPECT_EQ(Events(u"1 2"), "BOF num1-2 EOF => 1:3 Unexpected number.");
  EXPECT_EQ(Events(u"{1:2}"), "BOF {1 M2-3 => 1:2 Expected string, found number.");
}

TEST(JSONParserTest, ErrorMessagesAndPositions) {
  const std::string Value = "value (array, object, number, string, true, false or null)";
  // CR LF counts as one line end, hence 2:2 for the second text. At the end of the input only the
  // messages that expect a value add "found end-of-input".
  const std::pair<StringView, std::string> Cases[] = {
      {u"", "1:1 Expected " + Value + ", found end-of-input."},
      {u" \r\n ", "2:2 Expected " + Value + ", found end-of-input."},
      {u"[", "1:2 Expected " + Value + ", found end-of-input."},
      {u"[1,", "1:4 Expected " + Value + ", found end-of-input."},
      {u"[1,]", "1:4 Expected " + Value + ", found ']'."},
      {u"]", "1:1 Expected " + Value + ", found ']'."},
      {u"[1 2]", "1:4 Expected ',' or ']', found number."},
      {u"[1", "1:3 Expected ',' or ']'."},
      {u"[1\n", "2:1 Expected ',' or ']'."},
      {u"{\"a\":1 \"b\":2}", "1:8 Expected ',' or '}', found string."},
      {u"{\"a\":1", "1:7 Expected ',' or '}'."},
      {u"{a:1}", "1:2 Unexpected character 'a' (Unicode character \\u0061)."},
      {u"{\"a\":1,}", "1:8 Expected string, found '}'."},
      {u"{", "1:2 Expected string."},
      {u"{\"a\" 1}", "1:6 Expected ':', found number."},
      {u"{\"a\"", "1:5 Expected ':'."},
      {u"[] x", "1:4 Unexpected character 'x' (Unicode character \\u0078)."},
      {u"{} {}", "1:4 Unexpected '{'."},
      {u"['a']", "1:2 Unexpected character ''' (Unicode character \\u0027)."},
  };
  for (const auto& [Text, Expected] : Cases) EXPECT_EQ(ParseJSON(Text), Expected);
}

TEST(JSONParserTest, AnyDepthParsesWithoutExhaustingTheStack) {
  // Deep enough that one nested call per level would overflow a usual stack, so the parser has to
  // keep its open arrays and objects elsewhere.
  constexpr size_t Depth = 2'000'000;
  EXPECT_EQ(ParseJSON(NestedArrays(Depth, true)), "ok");
  EXPECT_EQ(ParseJSON(NestedArrays(Depth, false)), "1:" + std::to_string(Depth + 1) + " Expected " +
                                                       "value (array, object, number, string, true, false or "
                                                       "null), found end-of-input.");
  String Objects;
  for (int I = 0; I < 100000; ++I) Objects += u"{\"a\":";
  Objects += u"1";
  Objects.append(100000, u'}');
  EXPECT_EQ(ParseJSON(Objects), "ok");
  // Swaps the outermost "}" for "]". The error must be at the last of the 600001 characters, after
  // all inner objects were closed properly.
  Objects.back() = u']';
  EXPECT_EQ(ParseJSON(Objects), "1:" + std::to_string(Objects.size()) + " Expected ',' or '}', found ']'.");
}

class CyFailingListener : public CyJSONParserListenerNIL {
 public:
  void WriteNumber(PyJSONLocation, PyJSONLocation) override { throw QuillException(u"listener failed"); }
};

// An exception from a listener does not leave Parse but becomes its reason. The position -1:-1 is
// the same as on success, so only the return value tells the two apart.
TEST(JSONParserTest, AListenerFailureIsReportedWithoutPosition) {
  EXPECT_EQ(ParseJSON(u"[1]", New<CyFailingListener>()), "-1:-1 listener failed");
}

}  // namespace
