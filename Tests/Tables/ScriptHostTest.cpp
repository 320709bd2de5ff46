// The script host, its output object and the name-based bridge, and script
// blocks in templates.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "Tables/JavaScript_y.h"
#include "Tables/TableCSV_y.h"
#include "Tables/TableWriter_y.h"

namespace {

String Eval(const Ref<IyJavaScript>& Host, StringView Script) { return Host->Eval(Script, nullptr); }

bool StartsWith(const String& S, StringView Head) { return S.compare(0, Head.size(), Head) == 0; }

// Shorter limits for the tests that run into them; the old ones come back.
class TyScopedScriptLimits {
 public:
  TyScopedScriptLimits(Int64 Milliseconds, Int64 Bytes) : _Old(GetScriptLimits()) {
    SetScriptLimits({Milliseconds, Bytes});
  }
  ~TyScopedScriptLimits() { SetScriptLimits(_Old); }

 private:
  TyScriptLimits _Old;
};

TEST(ScriptHost, OutputAndValue) {
  const Ref<IyJavaScript> Host = New<CyJavaScript>();
  struct {
    StringView Script, Expected;
  } Cases[] = {
      {u"1+2", u"3"},
      {u"write(\"a\")", u"a"},
      {u"(write(\"a\"), output.clear(), write(\"b\"))", u"b"},
      {u"(write(\"a\"), 7)", u"a7"},
      {u"output.Write(\"x\"); OUTPUT_IS_NOT = 1; output.WRITE(\"y\")", u"xy"},
      {u"var nothing", u""},
      {u"null", u""},
      {u"0.5 + true", u"1.5"},
      {u"'\\u00e9\\ud83d\\ude00'", u"\u00e9\U0001F600"},
      {u"write(1/3)", u"0.3333333333333333"},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Eval(Host, C.Script), C.Expected) << std::string(C.Script.begin(), C.Script.end());
}

TEST(ScriptHost, BlocksShareTheScopeButNotTheOutput) {
  const Ref<IyJavaScript> Host = New<CyJavaScript>();
  EXPECT_EQ(Eval(Host, u"function twice(s){return s+s}; write('first')"), u"first");
  EXPECT_EQ(Eval(Host, u"twice('b')"), u"bb");
  const String Error = Eval(Host, u"noSuchName + 1");
  EXPECT_TRUE(StartsWith(Error, u"ERROR: ")) << std::string(Error.begin(), Error.end());
  EXPECT_NE(Error.find(u"noSuchName"), String::npos);
  EXPECT_EQ(Eval(Host, u"twice('c')"), u"cc");
  EXPECT_TRUE(StartsWith(Eval(Host, u"throw new Error('mine')"), u"ERROR: Error: mine"));
  EXPECT_TRUE(StartsWith(Eval(Host, u"output.print('x')"), u"ERROR: "));
}

TEST(ScriptHost, VariableValuesStayLiterals) {
  const Ref<IyJavaScript> Host = New<CyJavaScript>();
  const String LoneSurrogate(1, Char(0xD800));
  const StringView Values[] = {u"C:\\temp",
                               u"say \"hi\"\r\nbye",
                               u"\u2028\u2029",
                               u"\"); write('injected'); (\"",
                               u"'; throw 1; '",
                               u"</script>{endscript}",
                               u""};
  for (StringView V : Values) {
    auto Variables = New<CyFastStringAssoc>();
    Variables->setValuesByID(u"$column_1", String(V));
    EXPECT_EQ(Host->Eval(u"$column_1", Variables), V) << std::string(V.begin(), V.end());
  }
  auto Variables = New<CyFastStringAssoc>();
  Variables->setValuesByID(u"$column_1", LoneSurrogate + u"x");
  EXPECT_EQ(Host->Eval(u"$column_1.length + ':' + $column_1.charCodeAt(0)", Variables), u"2:55296");
  EXPECT_EQ(Host->Eval(u"$column_1", Variables), LoneSurrogate + u"x");
  Variables->setValuesByID(u"$index", u"1");
  EXPECT_EQ(Host->Eval(u"$index + 1", Variables), u"11");
}

TEST(ScriptHost, EveryEvaluationIsBounded) {
  const TyScopedScriptLimits Limits(300, Int64(16) << 20);
  const Ref<IyJavaScript> Host = New<CyJavaScript>();
  const String Loop = Eval(Host, u"while(true){}");
  EXPECT_TRUE(StartsWith(Loop, u"ERROR: The script ran longer than 300 ms.")) << std::string(Loop.begin(), Loop.end());
  // Catching the timeout does not keep the script alive.
  EXPECT_TRUE(StartsWith(Eval(Host, u"for(;;){try{while(true){}}catch(e){}}"), u"ERROR: The script ran longer"));
  const String Memory = Eval(Host, u"var a=[]; for(;;) a.push(new Array(100000).join('x'+a.length))");
  EXPECT_TRUE(StartsWith(Memory, u"ERROR: ")) << std::string(Memory.begin(), Memory.end());
  EXPECT_TRUE(StartsWith(Eval(Host, u"a = null; for(;;) write('0123456789')"), u"ERROR: "));
  // The host goes on after each of them.
  EXPECT_EQ(Eval(Host, u"a = null; 40+2"), u"42");
}

// Runs one block on a thread of its own and waits at most Seconds for it:
// a block that outlives them ends the test process with the script named,
// so a deadline that does not hold fails here, not at ctest's time-out.
String EvalWithin(IyJavaScript* Host, StringView Script, int Seconds) {
  auto Done = std::make_shared<std::promise<String>>();
  std::future<String> Answer = Done->get_future();
  std::thread([Host, Text = String(Script), Done] {
    try {
      Done->set_value(Host->Eval(Text, nullptr));
    } catch (...) {
      Done->set_exception(std::current_exception());
    }
  }).detach();
  if (Answer.wait_for(std::chrono::seconds(Seconds)) != std::future_status::ready) {
    const std::string Narrow(Script.begin(), Script.end());
    std::fprintf(stderr, "\n[  FAILED  ] the script \"%s\" did not end within %d s\n", Narrow.c_str(), Seconds);
    std::fflush(stderr);
    std::_Exit(1);
  }
  return Answer.get();
}

// The deadline holds where no instruction of the script runs: the value's
// and a thrown value's conversion to text, the C loops of the built-ins and
// the regular-expression matcher. Each ends with the time-out's message.
TEST(ScriptHost, DeadlineHoldsInsideBuiltIns) {
  const TyScopedScriptLimits Limits(300, Int64(16) << 20);
  const Ref<IyJavaScript> Host = New<CyJavaScript>();
  const StringView Scripts[] = {
      u"({toString: function () { for (;;); }})",
      u"throw {toString: function () { for (;;); }}",
      u"new Array(4294967295).join('')",
      u"Array.prototype.indexOf.call({length: 2147483647}, 1)",
      u"/(a+)+$/.test(new Array(40).join('a') + '!')",
      u"try { /(x+x+)+y/.exec(new Array(60).join('x')) } catch (e) {} 'caught'",
  };
  for (StringView Script : Scripts) {
    const String R = EvalWithin(Host.get(), Script, 60);
    EXPECT_EQ(R, u"ERROR: The script ran longer than 300 ms.")
        << std::string(Script.begin(), Script.end()) << " -> " << std::string(R.begin(), R.end());
  }
  EXPECT_EQ(Eval(Host, u"40+2"), u"42");
  // Below the deadline the same built-ins work as ever.
  EXPECT_EQ(Eval(Host, u"new Array(4).join('ab') + /(a+)+$/.test('aaa') + [5, 6].indexOf(6)"), u"abababtrue1");
}

// The output limit ends a block on its own, long before the time limit
// would: the block answers which limit it reached and the output is gone.
TEST(ScriptHost, OutputLimitApartFromTheTimeLimit) {
  const TyScopedScriptLimits Limits(600000, Int64(16) << 20);
  const Ref<IyJavaScript> Host = New<CyJavaScript>();
  const String R = EvalWithin(Host.get(), u"var s = new Array(1 << 20).join('x'); for (;;) write(s)", 60);
  EXPECT_TRUE(StartsWith(R, u"ERROR: ")) << std::string(R.begin(), R.end());
  EXPECT_NE(R.find(u"The script wrote more than 16 MB."), String::npos) << std::string(R.begin(), R.end());
  EXPECT_EQ(Eval(Host, u"s = null; write('a'); 1"), u"a1");
  // The block's value counts as output: 7 MB written and 10 MB of value.
  EXPECT_EQ(Eval(Host, u"write('x'.repeat(3500000)); 'y'.repeat(5000000)"),
            u"ERROR: The script wrote more than 16 MB.");
  EXPECT_EQ(Eval(Host, u"write('b'); new Array(4).join('x')"), u"bxxx");
}

TEST(ScriptHost, ScriptBlocksInTemplates) {
  const Ref<IyTable> T = New<CyTableCSV>(String(u"n|v\n1|a&b\n2|c\\d"), u'|');
  auto W = New<CyTableWriter>(T);
  W->setRowContainingHeaders(0);
  W->setRowDataStarts(1);
  W->setTemplate(
      u"{script}write(\"x\"){endscript}{script}1+2{endscript}{script}typeof $column_1{endscript}\r\n"
      u"{repeat}"
      u"{script}var seen = typeof kept; kept = 1; seen{endscript}:"
      u"{script}$index * 10{endscript}:{script}$column_2_unescaped.length{endscript}:"
      u"{script}write($header_1 + $column_1){endscript}:{script}bad({endscript}|"
      u"{endrepeat}"
      u"{script}unclosed");
  String XML;
  W->WriteToXML(XML);
  const std::string Text(XML.begin(), XML.end());
  EXPECT_EQ(XML.substr(0, 15), u"x3undefined\r\nun") << Text;
  // Globals of one row are gone in the next; each row sees its own values.
  EXPECT_NE(XML.find(u"undefined:10:3:n1:ERROR: "), String::npos) << Text;
  EXPECT_NE(XML.find(u"undefined:20:3:n2:ERROR: "), String::npos) << Text;
  EXPECT_EQ(XML.substr(XML.size() - 17), u"|{script}unclosed") << Text;
}

// A class of the bridge with a method, a property and a failing member.
class CyDispatchSample : public CyDispatch {
 public:
  CyDispatchSample() {
    DeclareMember(u"Get_Count", [this](const TyDispatchArgs&) { return TyDispatchValue(double(_Count)); });
    DeclareMember(u"Set_Count", [this](const TyDispatchArgs& A) {
      _Count = Integer(std::get<double>(A.at(0)));
      return TyDispatchValue();
    });
    DeclareMember(u"Join", [](const TyDispatchArgs& A) {
      String R;
      for (const TyDispatchValue& V : A) R += DispatchValueToText(V);
      return TyDispatchValue(R);
    });
    DeclareMember(u"Fail", [](const TyDispatchArgs&) -> TyDispatchValue { throw QuillException(u"It failed."); });
  }
  Integer _Count = 0;
};

TEST(DispatchBridge, MembersByName) {
  auto D = New<CyDispatchSample>();
  std::vector<Integer> IDs;
  EXPECT_EQ(D->GetIDsOfNames({u"print", u"JOIN", u"join", u"count"}, IDs), DISP_E_UNKNOWNNAME);
  ASSERT_EQ(IDs.size(), 4u);
  EXPECT_EQ(IDs[0], DISPID_UNKNOWN);
  EXPECT_EQ(IDs[1], IDs[2]);
  EXPECT_NE(IDs[1], DISPID_UNKNOWN);
  EXPECT_EQ(D->GetIDsOfNames({u"Fail"}, IDs), S_OK);
  EXPECT_EQ(D->getMemberCount(), 3);  // the two accessors make one property
  ASSERT_EQ(D->GetIDsOfNames({u"Count", u"join", u"fail"}, IDs), S_OK);
  TyDispatchValue Result;
  EXPECT_EQ(D->Invoke(IDs[0], {TyDispatchValue(5.0), TyDispatchValue(9.0)}, &Result, nullptr), S_OK);
  EXPECT_EQ(D->_Count, 5);
  EXPECT_EQ(D->Invoke(IDs[0], {}, &Result, nullptr), S_OK);
  EXPECT_EQ(std::get<double>(Result), 5.0);
  EXPECT_EQ(
      D->Invoke(IDs[1], {TyDispatchValue(String(u"a")), TyDispatchValue(true), TyDispatchValue(2.5)}, &Result, nullptr),
      S_OK);
  EXPECT_EQ(std::get<String>(Result), u"atrue2.5");
  EXPECT_EQ(D->Invoke(IDs[1], {}, nullptr, nullptr), S_OK);
  TyDispatchExcepInfo Info;
  EXPECT_EQ(D->Invoke(IDs[2], {}, &Result, &Info), DISP_E_EXCEPTION);
  EXPECT_EQ(Info.Status, E_FAIL);
  EXPECT_EQ(Info.Description, u"It failed.");
  EXPECT_FALSE(Info.Source.empty());
  EXPECT_EQ(D->Invoke(DISPID_NEWENUM, {}, &Result, &Info), DISP_E_MEMBERNOTFOUND);
}

}  // namespace
