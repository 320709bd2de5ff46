// The XProc 3 step ports: the installed step libraries (the program's
// frameworks folder beside the tests), and small libraries that are
// missing, damaged or hold a step without xml:id, which are left out while
// the others answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Completion/XProc30Ports_y.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"

namespace {

std::string PortsOf(const Ref<IyXProc30Ports>& Ports, StringView Step) {
  return CharToUTF8Lenient(Ports->Find(Step)->getText(u" "));
}

TEST(XProc30PortsTest, TheInstalledLibrariesAnswerEachStepsPortsSorted) {
  const Ref<CyXProc30Ports> Ports = New<CyXProc30Ports>();
  EXPECT_TRUE(Ports->getSkipped().empty()) << CharToUTF8Lenient(Ports->getSkipped().front());
  const struct {
    const char16_t* Step;
    const char* Ports;
  } Cases[] = {
      {u"xslt", "result secondary "},                 // the first library
      {u"split-sequence", "matched not-matched "},    // ordinal order, not declaration order
      {u"os-exec", "error exit-status result "},      // a middle library
      {u"validate-with-relax-ng", "report result "},  // the last library
      {u"sink", ""},                                  // a step without output
      {u"XSLT", ""},                                  // names are case-sensitive
      {u"my-step", ""},                               // a step no library declares
      {u"", ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(PortsOf(Ports, C.Step), C.Ports) << CharToUTF8Lenient(C.Step);
  // Every step without ports answers the one shared empty set.
  EXPECT_EQ(Ports->Find(u"sink").get(), Ports->Find(u"nothing").get());
  // The process-wide instance reads the same libraries once.
  EXPECT_EQ(GetXProc30Ports().get(), GetXProc30Ports().get());
  EXPECT_EQ(PortsOf(GetXProc30Ports(), u"xslt"), "result secondary ");
}

TEST(XProc30PortsTest, UnreadableLibrariesAndUnnamedStepsAreLeftOutTheRestAnswers) {
  TyTempFolder Dir;
  const auto Put = [&](const std::string& Name, const std::string& Text) {
    std::filesystem::create_directories((Dir / Name).parent_path());
    std::ofstream(Dir / Name, std::ios::binary) << Text;
  };
  const std::string Head = R"(<p:library xmlns:p="http://www.w3.org/ns/xproc">)";
  Put("a/library.xml", Head + R"(
  <p:declare-step type="p:x" xml:id="x"><p:output port="result"/><p:output port="b"/></p:declare-step>
  <p:declare-step type="p:anonymous"><p:output port="lost"/></p:declare-step>
  <p:declare-step type="p:y" xml:id="y"><p:output port="out"/></p:declare-step>
</p:library>)");
  // Well-formed up to a step that would otherwise count, then broken.
  Put("damaged/library.xml", Head + R"(
  <p:declare-step xml:id="z"><p:output port="half"/></p:declare-step>
  <p:declare-step xml:id="x"><p:output port="c"></p:declare-step>)");
  Put("b/library.xml", Head + R"(
  <p:declare-step xml:id="x"><p:output port="a"/><p:output port="result"/></p:declare-step>
</p:library>)");
  Put("other/library.xml", R"(<library><declare-step xml:id="w"><output port="q"/></declare-step></library>)");

  const Ref<CyXProc30Ports> Ports =
      New<CyXProc30Ports>(UTF8ToCharLenient("file://" + Dir.String() + "/"),
                          std::vector<String>{u"a/library.xml", u"missing/library.xml", u"damaged/library.xml",
                                              u"b/library.xml", u"other/library.xml"});
  // A step in two libraries answers the union of its ports once each; the
  // damaged library adds nothing, not even what came before its error.
  EXPECT_EQ(PortsOf(Ports, u"x"), "a b result ");
  EXPECT_EQ(PortsOf(Ports, u"y"), "out ");
  EXPECT_EQ(PortsOf(Ports, u"z"), "");
  EXPECT_EQ(PortsOf(Ports, u"w"), "");  // not an XProc library
  EXPECT_EQ(PortsOf(Ports, u"anonymous"), "");

  const std::vector<String>& Skipped = Ports->getSkipped();
  ASSERT_EQ(Skipped.size(), 4U);
  EXPECT_EQ(CharToUTF8Lenient(Skipped[0]), "a/library.xml: a p:declare-step without xml:id at line 3");
  EXPECT_EQ(CharToUTF8Lenient(Skipped[1]).rfind("missing/library.xml: ", 0), 0U);
  EXPECT_EQ(CharToUTF8Lenient(Skipped[2]).rfind("damaged/library.xml: ", 0), 0U);
  EXPECT_EQ(CharToUTF8Lenient(Skipped[3]), "other/library.xml: no p:library root element");
}

}  // namespace
