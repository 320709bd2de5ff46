// The command line: splitting a text into words, scanning options, files and
// folders, and the texts the start-up shows.
#include <gtest/gtest.h>

#include "IO/CommandPrompt_y.h"
#include "System/Utf_y.h"

namespace {

// Copies the list in index order, so that gtest can compare it as a whole and print both sides
// when they differ.
std::vector<String> Words(const Ref<IyFastStringList>& L) {
  std::vector<String> R;
  for (Integer I = 0; I < L->getCount(); ++I) R.push_back(L->getValues(I));
  return R;
}

// Parse drops the first word, which is the program's name. Runs of blanks count as one separator,
// except at the very start: in " prog a" the text before the first blank is empty, so that empty
// word is dropped and "prog" stays in the result. Quotes stay part of the word, and an unclosed
// one carries it to the end of the text.
TEST(CommandPromptTest, ParseSplitsAtBlanksAndKeepsQuotedRuns) {
  const struct {
    String Text;
    std::vector<String> Expected;
  } Cases[] = {
      {u"prog", {}},
      {u"prog a b", {u"a", u"b"}},
      {u"prog   a    b   ", {u"a", u"b"}},
      {u" prog a", {u"prog", u"a"}},  // a leading blank makes an empty first word
      {u"prog \"a b\" c", {u"\"a b\"", u"c"}},
      {u"prog -project:\"/x y/p\" z", {u"-project:\"/x y/p\"", u"z"}},
      {u"prog x\"open to the end", {u"x\"open to the end"}},
      {u"prog a\tb", {u"a\tb"}},  // tabs do not separate
      {u"", {}},
  };
  // A new parser for each case, so nothing can carry over from the text before.
  for (const auto& C : Cases) EXPECT_EQ(Words(New<CyCommandPromptParser>()->Parse(C.Text)), C.Expected);
}

// A prompt with the start-up's options over Parameters, scanned.
struct TyScan {
  Ref<IyCommandPrompt> Prompt;
  std::vector<String> Errors;
};
// Takes parameters that are already split, with their quotes left in, just as Parse leaves them.
// The options are registered before the scan, so that it has something to match the parameters
// against.
TyScan Scan(std::vector<String> Parameters, StringView CurrentFolder = u"/home/u/work") {
  auto List = New<CyFastStringList>();
  for (const auto& P : Parameters) List->InsertAtEnd(P);
  TyScan R{New<CyCommandPrompt>(List, CurrentFolder), {}};
  RegisterStartUpOptions(R.Prompt);
  // Starts out nil and is filled by the scan. Words reads it right afterwards, so the scan has to
  // hand back a list even when it found no errors or was skipped.
  Ref<IyFastStringList> Errors;
  R.Prompt->ScanActualOptions(Errors);
  R.Errors = Words(Errors);
  return R;
}

TEST(CommandPromptTest, ProjectOptionAndQuotedFileWithSpaces) {
  // The quotes go and the blanks are escaped as %20, both in an option's value and in a plain
  // parameter.
  auto S = Scan({u"-project:\"/tmp/my projects/p.vxprj\"", u"\"/tmp/a b.xml\""});
  EXPECT_TRUE(S.Errors.empty());
  EXPECT_EQ(S.Prompt->getNamedValues(u"project")->getAsURL()->getToStr(), u"file:///tmp/my%20projects/p.vxprj");
  ASSERT_EQ(S.Prompt->getURLs()->getCount(), 1);
  EXPECT_EQ(S.Prompt->getURLs()->getItems(0)->getToStr(), u"file:///tmp/a%20b.xml");
}

// Whole vectors are compared, so a missing, extra or swapped message fails the case. In the last
// one -x is reported, -help passes silently and -#:0 is still reported. The number has to be
// positive, a flag takes no value, names are matched with case, and -Embedding next to another
// parameter is an unknown option.
TEST(CommandPromptTest, OptionErrorsAreReportedInOrderAndTheScanGoesOn) {
  const struct {
    std::vector<String> Parameters;
    std::vector<String> Errors;
  } Cases[] = {
      {{u"-project:"}, {u"Option is invalid: -project:."}},
      {{u"-help:yes"}, {u"Option value is invalid: -help:yes."}},
      {{u"-#:0"}, {u"Option value is invalid: -#:0."}},
      {{u"-#:-3"}, {u"Option value is invalid: -#:-3."}},
      {{u"-#:many"}, {u"Option value is invalid: -#:many."}},
      {{u"-help", u"-help"}, {u"Option appears more than once: -help."}},
      {{u"-Help"}, {u"Option is invalid: -Help."}},
      {{u"-"}, {u"Option is invalid: -."}},
      {{u"-Embedding", u"-help"}, {u"Option is invalid: -Embedding."}},
      {{u"-x", u"-help", u"-#:0"}, {u"Option is invalid: -x.", u"Option value is invalid: -#:0."}},
  };
  for (const auto& C : Cases) EXPECT_EQ(Scan(C.Parameters).Errors, C.Errors);
}

TEST(CommandPromptTest, NumberOptionAndFlagValues) {
  // The repeated -help is an error of its own, yet it neither removes the first one nor disturbs
  // the number.
  auto S = Scan({u"-#:12", u"-help", u"-help"});
  EXPECT_EQ(S.Prompt->getNamedValues(u"#")->getAsPositiveInt64(), 12);
  EXPECT_TRUE(S.Prompt->getNamedValues(u"help"));  // the first one counts
  // An option that is permitted but was not given yields nil.
  EXPECT_FALSE(S.Prompt->getNamedValues(u"new-project"));
  // Each name comes with a blank and a dash before it, in ascending order, so a newly registered
  // option changes this text.
  EXPECT_EQ(S.Prompt->getPermittedOptions(), u" -# -help -new-project -project");
}

TEST(CommandPromptTest, EmbeddingAloneSkipsTheScan) {
  auto S = Scan({u"-Embedding"});
  EXPECT_TRUE(S.Prompt->getIsEmbedding());
  EXPECT_TRUE(S.Errors.empty());
  // One more parameter is enough to switch the embedding mode off.
  EXPECT_FALSE(Scan({u"-Embedding", u"/tmp"}).Prompt->getIsEmbedding());
}

TEST(CommandPromptTest, PiecesOfAnUnquotedPathAreTriedOneByOne) {
  // An unquoted "/tmp/a b.xml" arrives as two parameters, and each becomes a URL of its own. The
  // second piece has no folder, so it lands in Scan's default one.
  auto S = Scan({u"/tmp/a", u"b.xml", u"http://example.org/x.xml"});
  EXPECT_TRUE(S.Errors.empty());
  ASSERT_EQ(S.Prompt->getURLs()->getCount(), 3);
  EXPECT_EQ(S.Prompt->getURLs()->getItems(1)->getToStr(), u"file:///home/u/work/b.xml");
  EXPECT_EQ(S.Prompt->getURLs()->getItems(2)->getToStr(), u"http://example.org/x.xml");
}

// A parameter that is no URL is a path below the current folder.
TEST(CommandPromptTest, RelativePathsAreBelowTheCurrentFolder) {
  // In "a/./b/../c y.xml" the "." vanishes and ".." cancels b, which leaves "a/c y.xml" below
  // /home/u. A slash at the end of the folder is not doubled, and an absolute path ignores the
  // folder.
  const struct {
    String Text, Folder, URL;
  } Cases[] = {
      {u"x.xml", u"/home/u/work", u"file:///home/u/work/x.xml"},
      {u"./x.xml", u"/home/u/work/", u"file:///home/u/work/x.xml"},
      {u"../d/x.xml", u"/home/u/work", u"file:///home/u/d/x.xml"},
      {u"a/./b/../c y.xml", u"/home/u", u"file:///home/u/a/c%20y.xml"},
      {u"\"q r.xml\"", u"/", u"file:///q%20r.xml"},
      {u"/abs/x.xml", u"/home/u", u"file:///abs/x.xml"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(CharToUTF8Lenient(C.Text));
    auto S = Scan({C.Text}, C.Folder);
    EXPECT_TRUE(S.Errors.empty());
    // Stops the test here when the count is wrong, because the next line reads item 0.
    ASSERT_EQ(S.Prompt->getURLs()->getCount(), 1);
    EXPECT_EQ(S.Prompt->getURLs()->getItems(0)->getToStr(), C.URL);
  }
  // A broken URL stays an error; so does a relative path when the current
  // folder is no absolute path.
  EXPECT_EQ(Scan({u"http://"}).Errors, std::vector<String>{u"The URL is not valid (http://)."});
  // The message quotes the parameter as it was typed, not joined to the folder.
  EXPECT_EQ(Scan({u"x.xml"}, u"rel").Errors, std::vector<String>{u"The URL is not valid (x.xml)."});
  // The project option resolves the same way, below the process's folder.
  EXPECT_EQ(CommandLineFileToURL(u"p.vxprj", u"/srv")->getToStr(), u"file:///srv/p.vxprj");
  // Scan's folder plays no part here. The expected URL is computed instead of written out, since
  // it depends on where the test is run.
  EXPECT_EQ(Scan({u"-project:p.vxprj"}).Prompt->getNamedValues(u"project")->getAsURL()->getToStr(),
            CommandLineFileToURL(u"p.vxprj", ProcessCurrentFolder())->getToStr());
}

TEST(CommandPromptTest, StartUpTexts) {
  auto Errors = New<CyFastStringList>();
  Errors->InsertAtEnd(u"Option is invalid: -x.");
  Errors->InsertAtEnd(u"The URL is not valid (b.xml).");
  // Each error gets a line of its own, in list order, between the heading and the hint about help.
  EXPECT_EQ(CommandLineErrorsMessage(Errors),
            u"Cannot start Tavrix.\r\nOption is invalid: -x.\r\nThe URL is not valid (b.xml).\r\n"
            u"Tavrix -help for help.");
  EXPECT_EQ(String(CommandLineUsageText),
            u"Tavrix  [options]  file-1 .. file-N  folder-1 .. folder-N\r\noptions:\r\n  -new-project\r\n"
            u"  -project:{path or url}\r\n  -#:{number of tasks}");
}

TEST(CommandPromptTest, ProcessArgumentsAndProgramFile) {
  // The test runner's own arguments, as the kernel keeps them.
  auto Prompt = GetCommandPrompt();
  // Takes what follows the last slash. The name is fixed, so the test fails when its executable is
  // renamed.
  EXPECT_EQ(Prompt->getModuleFileName().substr(Prompt->getModuleFileName().rfind(u'/') + 1), u"test_IO");
  // Only the counts are compared, so the test passes with whatever arguments the runner was given.
  EXPECT_EQ(Prompt->getParameters()->getCount(), ProcessParameters()->getCount());
}

}  // namespace
