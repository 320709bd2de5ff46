// The command line of another instance: the display text in name order, and
// a real child started from the argument vector that reads its options
// back with the program's own command-line parser. The child is this test
// program again, told through the environment to run only the helper case.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "IO/CommandPrompt_y.h"
#include "IO/Processes_y.h"
#include "Support/TempFolder.h"
#include "Support/WriteBytes.h"
#include "Sync/CommandPromptBuilder_y.h"
#include "System/Utf_y.h"

namespace {

TEST(CommandPromptBuilder, CommandPromptText) {
  struct TyCase {
    const char* Name;
    std::function<void(IyCommandPromptBuilder&)> Build;
    String Expected;
  };
  const TyCase Cases[] = {
      {"module only, no trailing blank", [](IyCommandPromptBuilder&) {}, u"/opt/t/tavrix"},
      {"name order, not adding order",
       [](IyCommandPromptBuilder& B) {
         B.AddOptionURL(u"project", New<CyURL>(u"file:///w/P.vxprj"));
         B.AddOption(u"new-project");
       },
       u"/opt/t/tavrix -new-project -project:file:///w/P.vxprj"},
      {"a name again replaces its value",
       [](IyCommandPromptBuilder& B) {
         B.AddOptionBoolean(u"b", true);
         B.AddOptionBoolean(u"b", false);
       },
       u"/opt/t/tavrix -b:no"},
      {"zero is a value, a path keeps its blanks unquoted",
       [](IyCommandPromptBuilder& B) {
         B.AddOptionNativeUInt(u"#", 0);
         B.AddOptionPath(u"p", New<CyPath>(u"/w/a b.vxprj"));
         B.AddOptionNativeUInt(u"n", 18446744073709551615ull);
       },
       u"/opt/t/tavrix -#:0 -n:18446744073709551615 -p:/w/a b.vxprj"},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IyCommandPromptBuilder> B = New<CyCommandPromptBuilder>();
    B->AddModuleFileName(u"/opt/t/tavrix");
    C.Build(*B);
    EXPECT_EQ(B->getCommandPrompt(), C.Expected);
  }
}

TEST(CommandPromptBuilder, ArgumentsAreOnePerOption) {
  const Ref<IyCommandPromptBuilder> B = New<CyCommandPromptBuilder>();
  B->AddModuleFileName(u"/opt/my tools/tavrix");
  B->AddOptionPath(u"project", New<CyPath>(u"/w/a b -help.vxprj"));
  B->AddOption(u"new-project");
  EXPECT_EQ(B->getArguments(),
            (std::vector<String>{u"/opt/my tools/tavrix", u"-new-project", u"-project:/w/a b -help.vxprj"}));
}

// The started child: scans its own arguments with the start-up options and
// writes what it read, one item a line.
TEST(CommandPromptBuilderChild, ReadOptions) {
  const char* Out = getenv("TAVRIX_BUILDER_CHILD_OUT");
  if (!Out) GTEST_SKIP() << "started by CommandPromptBuilder tests only";
  const Ref<IyCommandPrompt> Prompt = New<CyCommandPrompt>(ProcessParameters(), u"/");
  RegisterStartUpOptions(Prompt);
  Ref<IyFastStringList> Errors;
  Prompt->ScanActualOptions(Errors);
  std::string Text = "parameters " + std::to_string(Prompt->getParameters()->getCount()) + "\n";
  Text += "errors " + std::to_string(Errors->getCount()) + "\n";
  Text += std::string("new-project ") + (Prompt->getNamedValues(u"new-project") ? "yes" : "no") + "\n";
  if (const Ref<IyCommandPromptValue> P = Prompt->getNamedValues(u"project"))
    Text += "project " + CharToUTF8Lenient(P->getAsURL()->getToStr()) + "\n";
  WriteBytes(std::string(Out) + ".part", Text);
  std::filesystem::rename(std::string(Out) + ".part", Out);
}

TEST(CommandPromptBuilder, StartedChildReadsAValueWithBlanksAsOneOption) {
  TyTempFolder Dir;
  const std::filesystem::path Out = Dir / "child.txt";
  TyScopedEnv O("TAVRIX_BUILDER_CHILD_OUT", Out.string()), F("GTEST_FILTER", "CommandPromptBuilderChild.ReadOptions");
  const Ref<IyCommandPromptBuilder> B = New<CyCommandPromptBuilder>();
  B->AddModuleFileName(UTF8ToCharLenient(std::filesystem::read_symlink("/proc/self/exe").string()));
  const String Project = UTF8ToCharLenient((Dir / "my project -new-project.vxprj").string());
  B->AddOptionPath(u"project", New<CyPath>(Project));
  B->Start();
  bool Done = false;
  for (auto End = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       !Done && std::chrono::steady_clock::now() < End; std::this_thread::sleep_for(std::chrono::milliseconds(10)))
    Done = std::filesystem::exists(Out);
  ASSERT_TRUE(Done);
  std::ifstream In(Out);
  std::stringstream Read;
  Read << In.rdbuf();
  EXPECT_EQ(Read.str(), "parameters 1\nerrors 0\nnew-project no\nproject " +
                            CharToUTF8Lenient(CommandLineFileToURL(Project, u"/")->getToStr()) + "\n");
}

// A child gets the standard three descriptors and none of the program's
// others: a pipe made without close-on-exec (as a library's pipe to a helper
// it forked) stays the program's, so its reader sees the end once the
// program closes its write end, whatever the child does meanwhile.
TEST(CommandPromptBuilder, AChildInheritsNoDescriptorBeyondTheStandardThree) {
  int Pipe[2];
  ASSERT_EQ(0, pipe(Pipe));
  // The child tells which of the pipe's two descriptors it has.
  const std::string Ask = "for F in " + std::to_string(Pipe[0]) + " " + std::to_string(Pipe[1]) +
                          "; do if [ -e /proc/$$/fd/$F ]; then echo held; else echo free; fi; done";
  std::string Listed;
  ASSERT_TRUE(ReadProcessOutput({u"sh", u"-c", UTF8ToCharStrict(Ask)}, Listed));
  EXPECT_EQ("free\nfree\n", Listed);
  // A child left running (a browser, a second instance) does not hold the
  // write end either: the reader sees the end at once.
  TyTempFolder Dir;
  const std::filesystem::path Out = Dir / "fds";
  StartProcess({u"sh", u"-c",
                UTF8ToCharStrict("{ " + Ask + "; } > '" + Out.string() + ".part'; mv '" + Out.string() + ".part' '" +
                                 Out.string() + "'; sleep 3")});
  for (auto End = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < End && !std::filesystem::exists(Out);)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(std::filesystem::exists(Out));
  std::ifstream In(Out);
  std::stringstream Seen;
  Seen << In.rdbuf();
  EXPECT_EQ("free\nfree\n", Seen.str());
  close(Pipe[1]);
  pollfd Read{Pipe[0], POLLIN, 0};
  ASSERT_EQ(1, poll(&Read, 1, 2000)) << "the child holds the pipe's write end";
  char Byte = 0;
  EXPECT_EQ(0, read(Pipe[0], &Byte, 1));
  close(Pipe[0]);
}

TEST(CommandPromptBuilder, StartFailureIsReported) {
  // The process creation's own failure reaches the caller.
  EXPECT_THROW(StartProcessFile(u"/nonexistent/tavrix", {u"x"}), QuillException);
}

}  // namespace
