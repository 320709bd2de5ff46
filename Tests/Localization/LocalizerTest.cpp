// The resource store, the localizer's validity rule, the rebuild of the
// translated copy from the program's own "Languages" folders (the German
// catalogue the program ships), and the look-ups the copy feeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Controls/Form_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Localization/Localizer_y.h"
#include "Localization/ResourceRedirection_y.h"
#include "Localization/Resources_y.h"
#include "Localization/TranslatorListeners_y.h"
#include "Support/RecordingUIHost.h"
#include "Support/TempFolder.h"
#include "System/Registry_y.h"
#include "System/Utf_y.h"
#include "Text/Streams_y.h"

namespace {

constexpr TyResourceString LocalizerTestSave{1001, u"%s\r\n\r\nDo you want to save changes?"};
constexpr TyResourceString LocalizerTestStrings[] = {
    {1000, u"\"%s\" is read-only: it cannot be changed."},
    LocalizerTestSave,
    {1002, u"&Stay"},
    {1003, u"-"},
    {1040, u"Far away"},
};

std::string ReadText(const std::filesystem::path& P) {
  std::ifstream In(P, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

}  // namespace

// A user of the program's own: configuration folder and registry hive in a
// temporary folder, the test's resource strings registered.
class LocalizerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRegistryHiveFiles(UTF8ToCharStrict((Dir / "Registry.hive").string()), u"");
    RegisterResourceStrings(LocalizerTestStrings, std::size(LocalizerTestStrings));
  }
  void TearDown() override {
    StopResourceRedirection();
    UnregisterAllResourceStrings();
    SetRegistryHiveFiles(u"", u"");
  }
  std::filesystem::path CopyPath() const { return std::filesystem::path(CharToUTF8Lenient(Localizer->getResPath())); }

  TyTempFolder Dir;
  TyScopedEnv Config{"XDG_CONFIG_HOME", (Dir / "config").string()};
  RecordingUIHost Host;
  Ref<IyLocalizer> Localizer = New<CyLocalizer>();
};

TEST(LocalizerValidity, VersionsCopyAndProgramTimes) {
  struct {
    const char16_t *Stored, *Product;
    std::optional<uint64_t> Program, Copy;
    bool Valid;
  } Cases[] = {
      {u"22.1", u"22.1", 100, 200, true},            // same version, copy newer
      {u"22.1", u"22.1", 300, 200, false},           // a newer program file
      {u"22.1", u"22.1", 200, 200, false},           // as old as the copy
      {u"---", u"22.1", 100, 200, false},            // invalidated
      {u"22.0", u"22.1", 100, 200, false},           // another version
      {u"22.1", u"22.1", 100, std::nullopt, false},  // no copy
      {u"22.1", u"22.1", std::nullopt, 200, true},   // the program's time unknown
  };
  for (const auto& C : Cases)
    EXPECT_EQ(IsCopyValid(C.Stored, C.Product, C.Program, C.Copy), C.Valid) << String(C.Stored).size();
}

TEST(LocalizerLanguages, TheNameBeforeTheFirstPO) {
  struct {
    const char16_t *File, *Language;
  } Cases[] = {{u"German.po", u"German"}, {u"German.pot", u"German"}, {u"readme.txt", u""}, {u".po", u""},
               {u"Pt.po.po", u"Pt"},      {u"French.PO", u""}};
  for (const auto& C : Cases) EXPECT_EQ(LanguageOfFileName(C.File), C.Language) << String(C.File).size();
}

TEST_F(LocalizerFixture, OffersTheShippedLanguagesSorted) {
  ASSERT_GE(Localizer->getCount(), 1);
  bool German = false;
  for (Integer I = 0; I < Localizer->getCount(); ++I) {
    German = German || Localizer->getLanguages(I) == u"German";
    if (I > 0) {
      EXPECT_LT(Localizer->getLanguages(I - 1), Localizer->getLanguages(I));
    }
  }
  EXPECT_TRUE(German);
  EXPECT_EQ(Localizer->getLanguage(), u"");
}

TEST_F(LocalizerFixture, NoLanguageIsEnglishWithoutAnError) {
  Localizer->Localize();
  EXPECT_TRUE(Host.Messages.empty());
  EXPECT_FALSE(std::filesystem::exists(CopyPath()));
  EXPECT_FALSE(StartResourceRedirection());
  EXPECT_EQ(LoadResString(LocalizerTestSave), LocalizerTestSave.Text);
}

TEST_F(LocalizerFixture, BuildsTheCopyForALanguageAndRunsTranslated) {
  Localizer->setLanguage(u"German");
  EXPECT_EQ(Localizer->getVersionID(), u"---");
  EXPECT_FALSE(Localizer->getIsValid());
  Localizer->Localize();
  ASSERT_TRUE(Host.Messages.empty()) << CharToUTF8Lenient(Host.Messages.front());
  ASSERT_TRUE(std::filesystem::exists(CopyPath()));
  EXPECT_FALSE(std::filesystem::exists(CopyPath().string() + ".tmp"));
  EXPECT_EQ(Localizer->getVersionID(), Localizer->getTavrixVersionID());
  EXPECT_FALSE(Localizer->getTavrixVersionID().empty());
  EXPECT_TRUE(Localizer->getIsValid());
  // The copy holds the translated rows only, in UTF-8.
  std::string Copy = ReadText(CopyPath());
  EXPECT_NE(Copy.find("M\xC3\xB6"
                      "chten Sie die \xC3\x84nderungen speichern?"),
            std::string::npos);
  EXPECT_EQ(Copy.find("msgid \"Tavrix\""), std::string::npos);

  ASSERT_TRUE(StartResourceRedirection());
  EXPECT_EQ(LoadResString(LocalizerTestSave), u"%s\r\n\r\nMöchten Sie die Änderungen speichern?");
  EXPECT_EQ(LoadResString(LocalizerTestStrings[2]), u"&Stay");  // none: the program's own, "&" kept
  EXPECT_EQ(LoadResText(u"-"), u"-");
  // A form shown now is translated by the hook.
  {
    auto PO = New<CyPO>();
    TyForm Form(nullptr);
    Form.setCaptionW(u"\"%s\" is read-only: it cannot be changed.");
    Form.Show();
    Form.Hide();
    EXPECT_EQ(Form.getCaptionW(), u"„%s“ ist schreibgeschützt und kann nicht geändert werden.");
  }

  // A valid copy is left alone.
  auto Before = std::filesystem::last_write_time(CopyPath());
  New<CyLocalizer>()->Localize();
  EXPECT_EQ(std::filesystem::last_write_time(CopyPath()), Before);

  // Switching to English invalidates; the next start deletes the copy and
  // builds nothing.
  StopResourceRedirection();
  Localizer->setLanguage(u"English");
  Localizer->Localize();
  EXPECT_FALSE(std::filesystem::exists(CopyPath()));
  EXPECT_FALSE(StartResourceRedirection());
  EXPECT_EQ(LoadResString(LocalizerTestSave), LocalizerTestSave.Text);
  EXPECT_TRUE(Host.Messages.empty());
}

TEST_F(LocalizerFixture, AFailedRebuildLeavesNoCopyAndTriesAgain) {
  // A half-made copy of an earlier run lies beside it.
  std::filesystem::create_directories(CopyPath().parent_path());
  std::ofstream(CopyPath().string() + ".tmp") << "msgid \"half";
  Localizer->setLanguage(u"Klingon");  // no such file in the program's "Languages" folder
  Localizer->Localize();
  ASSERT_EQ(Host.Messages.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(CopyPath()));
  EXPECT_EQ(Localizer->getVersionID(), u"---");
  EXPECT_FALSE(StartResourceRedirection());
  // The next start shows it again: nothing was taken as done.
  Localizer->Localize();
  EXPECT_EQ(Host.Messages.size(), 2u);
}

TEST_F(LocalizerFixture, StoreListsBlocksOfSixteenAndCommitsTogether) {
  auto Resources = New<CyResources>();
  ASSERT_EQ(Resources->getCount(), 2);  // identifiers 1000..1003 in block 63, 1040 in block 66
  Ref<IyResource> First = Resources->getResources(0);
  EXPECT_EQ(First->getName(), u"63");
  EXPECT_EQ(First->getType_(), TyResourceType::rtString);
  EXPECT_EQ(Resources->getResources(1)->getName(), u"66");
  Ref<IyResourceBlock> Block = First->getAsResourceBlock();
  EXPECT_EQ(Block->getIdentifier(8), 1000);
  EXPECT_EQ(Block->getValues(10), u"&Stay");
  EXPECT_EQ(Block->getValues(0), u"");
  EXPECT_THROW(Block->getValues(16), QuillException);

  // The translator offers "&Stay" as "Stay", never "-" or an empty entry.
  struct TyOffers : public CyObject, public virtual IyDFMTranslatorListener {
    std::vector<String> Offered;
    bool TranslateDialogCaption(StringView, String&) override { return false; }
    bool TranslateResource(StringView Old, String& New) override {
      Offered.emplace_back(Old);
      New = u"<" + String(Old) + u">";
      return true;
    }
    bool TranslatePropertyValue(StringView, String&) override { return false; }
  };
  auto Offers = New<TyOffers>();
  New<CyResourcesTranslator>()->Translate(Resources, Offers);
  EXPECT_EQ(Offers->Offered, (std::vector<String>{u"\"%s\" is read-only: it cannot be changed.",
                                                  u"%s\r\n\r\nDo you want to save changes?", u"Stay", u"Far away"}));
  EXPECT_EQ(Block->getValues(10), u"<Stay>");  // the store reads its pending replacement
  std::map<Integer, String> Done = Resources->Commit();
  EXPECT_EQ(Done.size(), 4u);
  EXPECT_EQ(Done[1002], u"<Stay>");
  EXPECT_TRUE(Resources->Commit().empty());

  // Collect: the template with the header and without the do-not-localize
  // texts, written in UTF-8.
  RegisterResourceForm(u"TestForm", [] {
    auto Form = std::make_unique<TyForm>(nullptr);
    Form->setCaptionW(u"&Files");
    auto* Label = new TLabelW(Form.get());
    Label->SetParent(Form.get());
    Label->setCaptionW(u"Tavrix");
    return std::unique_ptr<TWinControl>(std::move(Form));
  });
  auto Template = New<CyPO>();
  Localizer->Collect(New<CyResources>(), Template);
  UnregisterAllResourceForms();
  String S;
  EXPECT_TRUE(Template->FindMsgStr(u"Stay", S));
  EXPECT_TRUE(Template->FindMsgStr(u"Files", S));
  EXPECT_FALSE(Template->FindMsgStr(u"Tavrix", S));
  EXPECT_EQ(Template->getMsgStrByIndex(0), POTemplateHeader);

  // Written in UTF-8, the template is a file gettext's checker accepts.
  if (std::system("command -v msgfmt >/dev/null") != 0) return;
  const std::filesystem::path File = Dir / "Tavrix.pot";
  {
    void* Block = nullptr;
    Int64 Count = 0, Size = 0;
    {
      auto Out = New<CyMemoryOutputStream>(Block, Count, Size);
      Template->WriteToOutputStream(Out, 65001, opEmpty | opText);
    }
    std::ofstream(File, std::ios::binary).write(static_cast<const char*>(Block), Count);
    free(Block);
  }
  EXPECT_EQ(std::system(("msgfmt -c -o /dev/null '" + File.string() + "'").c_str()), 0);
}
