// The schema commands of a document over real editor pages on the offscreen
// platform, the dialogs answered from posted routines and the boxes by a
// script: which document kinds enable which command, associating a chosen
// grammar, generating a sample (the save question first, the first
// validation error of a broken grammar, the new page), the build modes of
// learning with the fixed schemas served from the program's copies, and the
// referenced documents of the "Go To" menus.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "App/Commands/Files_y.h"
#include "App/Commands/FileSchema_y.h"
#include "App/Commands/FiletypeExternalURLs_y.h"
#include "App/Commands/QuietSyncManager.h"
#include "Controls/Widgets/PageControlW_y.h"
#include "Dialogs/ChooseSchemaDialog_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/GenerateSampleXMLDialog_y.h"
#include "Editor/Editor_xT.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Utf_y.h"
#include "ToolWindows/Editor/EditorGroups_y.h"
#include "ToolWindows/Editor/EditorToolWindow_y.h"
#include "Workbench/WindowManager_y.h"
#include "XMLProcessor/Redirector_y.h"

namespace {

// The boxes shown (their texts), answered in turn; OK past the script.
struct TySchemaBoxes {
  std::vector<Integer> Answers;
  std::vector<String> Texts;
  TyTaskDialogAnswerer Previous;
  TySchemaBoxes() {
    Previous = SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Texts.push_back(C.Content);
      return Texts.size() <= Answers.size() ? Answers[Texts.size() - 1] : IDOK;
    });
  }
  ~TySchemaBoxes() { SetTaskDialogAnswerer(Previous); }
};

// Once Form is shown: Steps, then the form ends with Result (also after a
// failure inside Steps).
void AnswerWhenShown(TForm* Form, std::function<void()> Steps, TModalResult Result) {
  PostToMainThread([=] {
    if (!Form->Visible()) {
      AnswerWhenShown(Form, Steps, Result);
      return;
    }
    try {
      Steps();
    } catch (const std::exception& E) {
      ADD_FAILURE() << E.what();
    }
    Form->SetModalResult(Result);
  });
}

String SchemaURLText(const std::filesystem::path& P) { return UTF8ToCharStrict("file://" + P.string()); }
String SchemaPathText(const std::filesystem::path& P) { return UTF8ToCharStrict(P.string()); }

std::vector<String> Entries(const Ref<IyFastStringDictionary>& Set) {
  std::vector<String> V;
  for (Integer I = 0; I < Set->getCount(); ++I) V.push_back(Set->getValues(I));
  return V;
}

// The syntax manager with every open recorded (URL and build mode) before
// it is passed on.
class TyRecordingSyntaxManager final : public CyObject, public virtual IyXMLSyntaxManager {
 public:
  std::vector<std::pair<String, TyXMLSyntaxManagerBuild>> Opens;
  Ref<IyXMLSyntaxManager> Real = GetXMLSyntaxManager();
  bool ClearXMLSyntax(const Ref<IyFiletype>& F, StringView URL) override { return Real->ClearXMLSyntax(F, URL); }
  bool CanOpenXMLSyntax(const Ref<IyFiletype>& F) override { return Real->CanOpenXMLSyntax(F); }
  Ref<IxXMLSyntax> OpenXMLSyntax(const Ref<IyFiletype>& F, TyXMLSyntaxManagerBuild B, bool M) override {
    Opens.emplace_back(u"document", B);
    return Real->OpenXMLSyntax(F, B, M);
  }
  Ref<IxXMLSyntax> OpenSchema(StringView URL, TyXMLSyntaxManagerBuild B, bool M,
                              TyXMLSyntaxManagerSchemaType& T) override {
    Opens.emplace_back(String(URL), B);
    return Real->OpenSchema(URL, B, M, T);
  }
  Ref<IxXMLSyntax> OpenDocument(StringView URL, StringView NS, TyXMLSyntaxManagerBuild B, bool M) override {
    Opens.emplace_back(String(URL), B);
    return Real->OpenDocument(URL, NS, B, M);
  }
  Ref<IxXMLSyntax> OpenDTD(StringView ID, bool External, TyXMLSyntaxManagerBuild B, bool M) override {
    Opens.emplace_back(String(ID), B);
    return Real->OpenDTD(ID, External, B, M);
  }
  Ref<IxXMLSyntax> OpenRelaxNGSchema(StringView NS, StringView URL, TyXMLSyntaxManagerBuild B, bool M) override {
    Opens.emplace_back(String(URL), B);
    return Real->OpenRelaxNGSchema(NS, URL, B, M);
  }
  Ref<IxXMLSyntax> OpenXMLSchema(StringView URL, TyXMLSyntaxManagerBuild B, bool M) override {
    Opens.emplace_back(String(URL), B);
    return Real->OpenXMLSchema(URL, B, M);
  }
  TyXMLSyntaxManagerBuildingEvent getOnBuilding() override { return Real->getOnBuilding(); }
  void setOnBuilding(const TyXMLSyntaxManagerBuildingEvent& E) override { Real->setOnBuilding(E); }
};

constexpr const char* SchemaTestDTD = "<!ELEMENT r (a*)>\n<!ELEMENT a EMPTY>\n";
constexpr const char* SchemaTestXSD =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'><xs:element name='r'/></xs:schema>";
constexpr const char* SchemaTestRNG =
    "<grammar xmlns='http://relaxng.org/ns/structure/1.0'><start><element name='r'><empty/></element></start>"
    "</grammar>";

class SchemaCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    StartWindowManager();
    Sync = New<TyQuietSyncManager>();
    TyEditorToolWindow::setSyncManagers(Sync, Sync);
    EditorGroups()->setSyncManager(Sync);
    InstallFilesInstance();
    Window = MakeManagedWindow<TyEditorToolWindow>();
    Window->setWindowID(MakeWindowID(EditorWindow1GUID));
    Window->SetBounds(0, 0, 600, 400);
    Window->Show();
  }
  void TearDown() override {
    Window = nullptr;
    ReleaseEditorGroups();
    UninstallFilesInstance();
    TyEditorToolWindow::setSyncManagers(nullptr, nullptr);
    ReleaseDialogs();
    ReleaseXMLSyntaxManager();
    ReleaseSettings();
    StopWindowManager();
  }
  std::filesystem::path Put(const std::string& Name, const std::string& Text) {
    const std::filesystem::path P = Folders / "docs" / Name;
    std::filesystem::create_directories(P.parent_path());
    std::ofstream(P, std::ios::binary | std::ios::trunc) << Text;
    return P;
  }
  Ref<IxFile> Open(const std::string& Name, const std::string& Text) {
    String Error;
    EXPECT_TRUE(Window->LoadURL(-1, SchemaURLText(Put(Name, Text)), TyEditorPageOptions(), Error, nullptr))
        << CharToUTF8Lenient(Error);
    return FilesInstance()->getActive();
  }
  Ref<IxFile> OpenUntitled(const std::string& Text) {
    EXPECT_TRUE(Window->LoadText(-1, UTF8ToCharStrict(Text), TyEditorPageOptions()));
    return FilesInstance()->getActive();
  }
  Integer Pages() { return Window->PageControlW->getPageCount(); }
  static String TextOf(const Ref<IxFile>& F) { return F->getEditor()->getMarkupDocument()->getTextList()->getText(); }
  Ref<IyFiletype> Detected(const std::filesystem::path& P) {
    return CyFiletypeDetector::DetectInEncodedFull(Ref<IyURL>(New<CyURL>(SchemaURLText(P))));
  }

  TySettingsFolders Folders;
  std::shared_ptr<TyEditorToolWindow> Window;
  Ref<TyQuietSyncManager> Sync;
};

// --- Enabling -----------------------------------------------------------------------------

TEST_F(SchemaCommands, EachCommandIsEnabledOnlyForItsDocumentKind) {
  struct Case {
    const char* Name;
    std::string Text;
    bool Untitled;
    // Associate, sample from DTD, Relax NG, XML Schema, generate, learn.
    std::array<bool, 6> Enabled;
  };
  const Case Cases[] = {
      {"plain.xml", "<r/>", false, {true, false, false, false, true, true}},
      {"untitled plain", "<r/>", true, {true, false, false, false, false, false}},
      {"s.xsd", SchemaTestXSD, false, {false, false, false, true, false, true}},
      {"s.dtd", SchemaTestDTD, false, {false, true, false, false, false, true}},
      {"s.rng", SchemaTestRNG, false, {false, false, true, false, false, true}},
      {"t.txt", "just text", false, {false, false, false, false, false, false}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IxFile> F = C.Untitled ? OpenUntitled(C.Text) : Open(C.Name, C.Text);
    const std::array<bool, 6> Got = {F->CanAssociateDTDOrSchema(),
                                     F->CanGenerateSampleXMLFromDTD(),
                                     F->CanGenerateSampleXMLFromRelaxNGSchema(),
                                     F->CanGenerateSampleXMLFromXMLSchema(),
                                     F->CanGenerate(),
                                     F->CanLearnXMLStructure()};
    EXPECT_EQ(Got, C.Enabled);
    // The compact Relax NG members are never enabled; the generate
    // commands follow CanGenerate.
    EXPECT_FALSE(F->CanGenerateSampleXMLFromRelaxNCSchema());
    EXPECT_EQ(F->CanGenerateDTD(), C.Enabled[4]);
    EXPECT_EQ(F->CanGenerateRelaxNGSchema(), C.Enabled[4]);
    EXPECT_EQ(F->CanGenerateXMLSchema(), C.Enabled[4]);
    F->CloseWithoutAsking();
  }
  // A read-only plain document cannot take an association.
  const Ref<IxFile> F = Open("ro.xml", "<r/>");
  F->getEditor()->setIsReadOnly(true);
  EXPECT_FALSE(F->CanAssociateDTDOrSchema());
  EXPECT_TRUE(F->CanGenerate());
}

TEST_F(SchemaCommands, TheNullDocumentEnablesNothingAndRefusesEveryCommand) {
  const Ref<IxFile> F = FileNil();
  EXPECT_FALSE(F->CanAssociateDTDOrSchema() || F->CanGenerateSampleXMLFromDTD() || F->CanGenerate() ||
               F->CanLearnXMLStructure());
  const std::function<void()> Commands[] = {[&] { F->AssociateDTDOrSchema(); },
                                            [&] { F->GenerateSampleXMLFromXMLSchema(); },
                                            [&] { F->GenerateXMLSchema(); }, [&] { F->LearnXMLStructure(); }};
  for (const auto& Command : Commands) EXPECT_THROW(Command(), CyNoDocumentException);
}

// --- Association --------------------------------------------------------------------------

TEST_F(SchemaCommands, AssociateWritesTheGrammarByItsKindAndRefusesADocumentThatIsNone) {
  const std::filesystem::path DTD = Put("g.dtd", SchemaTestDTD);
  const std::filesystem::path XSD = Put("g.xsd", SchemaTestXSD);
  const std::filesystem::path Plain = Put("plain.xml", "<x/>");
  TyChooseSchemaDialog* D = GetChooseSchemaDialog(nullptr, u"Associate DTD or Schema");
  const auto Choose = [&](const std::filesystem::path& P, bool Relative, TModalResult Result) {
    AnswerWhenShown(
        D,
        [=] {
          D->PathOrURLEditW->setText(SchemaPathText(P));
          D->UseRelativePathCB->setChecked(Relative);
        },
        Result);
  };
  {
    // A DTD: a document type declaration, the path relative when asked.
    const Ref<IxFile> F = Open("a.xml", "<r/>");
    Choose(DTD, true, mrOk);
    F->AssociateDTDOrSchema();
    EXPECT_NE(TextOf(F).find(u"<!DOCTYPE r SYSTEM \"g.dtd\">"), String::npos) << CharToUTF8Lenient(TextOf(F));
    F->CloseWithoutAsking();
  }
  {
    // An XML Schema: the schema location on the root, absolute.
    const Ref<IxFile> F = Open("b.xml", "<r/>");
    Choose(XSD, false, mrOk);
    F->AssociateDTDOrSchema();
    EXPECT_NE(TextOf(F).find(u"noNamespaceSchemaLocation=\"" + SchemaURLText(XSD) + u"\""), String::npos)
        << CharToUTF8Lenient(TextOf(F));
    EXPECT_EQ(TextOf(F).find(u"DOCTYPE"), String::npos);
    F->CloseWithoutAsking();
  }
  {
    // Cancel changes nothing; a plain XML file is no grammar: the error
    // names it and the text stays.
    const Ref<IxFile> F = Open("c.xml", "<r/>");
    Choose(DTD, false, mrCancel);
    F->AssociateDTDOrSchema();
    EXPECT_EQ(TextOf(F), u"<r/>");
    TySchemaBoxes Boxes;
    Choose(Plain, false, mrOk);
    F->AssociateDTDOrSchema();
    EXPECT_EQ(TextOf(F), u"<r/>");
    ASSERT_EQ(Boxes.Texts.size(), 1u);
    EXPECT_EQ(Boxes.Texts[0].find(u"Cannot associate \""), 0u) << CharToUTF8Lenient(Boxes.Texts[0]);
    EXPECT_NE(Boxes.Texts[0].find(u"plain.xml\" with this file."), String::npos);
  }
}

// --- Samples ------------------------------------------------------------------------------

TEST_F(SchemaCommands, AnUntitledGrammarIsSavedFirstAndCancelEndsTheCommand) {
  const Ref<IxFile> F = OpenUntitled(SchemaTestXSD);
  ASSERT_TRUE(F->CanGenerateSampleXMLFromXMLSchema());
  TySchemaBoxes Boxes;
  Boxes.Answers = {IDCANCEL};
  F->GenerateSampleXMLFromXMLSchema();
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_EQ(Boxes.Texts[0], F->getCaptionLong() +
                                u"\r\n\r\nTo generate sample XML, the file must first be saved.\r\n"
                                u"Do you want to save the file?");
  EXPECT_EQ(Pages(), 1) << "no sample page";
}

TEST_F(SchemaCommands, ABrokenDTDWarnsWithItsFirstValidationError) {
  const Ref<IxFile> F = Open("broken.dtd", "<!ELEMENT r (a*)>\n<!ELEMENT a EMPTY\n");
  TySchemaBoxes Boxes;
  F->GenerateSampleXMLFromDTD();
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  const String& Text = Boxes.Texts[0];
  const String Head = u"Cannot generate sample XML from DTD.\r\n\r\n";
  ASSERT_EQ(Text.substr(0, Head.size()), Head) << CharToUTF8Lenient(Text);
  EXPECT_GT(Text.size(), Head.size()) << "the reason follows the blank line";
  EXPECT_EQ(Pages(), 1);
}

// The sample page itself is formatted by the Java host's parser: the
// program's display tests open it; here Cancel opens nothing.
TEST_F(SchemaCommands, CancellingTheSampleDialogOfAValidDTDOpensNothing) {
  const Ref<IxFile> F = Open("s.dtd", SchemaTestDTD);
  bool Raised = false;
  FilesInstance()->setOnOpenWithTemplate([&](IxFiles*, const Ref<IyFiletype>&) { Raised = true; });
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(F->getEditor()->getURL());
  TySchemaBoxes Boxes;
  AnswerWhenShown(
      D, [] {}, mrCancel);
  F->GenerateSampleXMLFromDTD();
  EXPECT_TRUE(Boxes.Texts.empty()) << "a valid grammar warns nothing";
  EXPECT_EQ(Pages(), 1);
  EXPECT_FALSE(Raised);
  FilesInstance()->setOnOpenWithTemplate(nullptr);
}

// --- The output of a generation ------------------------------------------------------

// What a generated grammar does to its open, edited document: opening it
// brings the page to the front, which asks once whether to take the
// changed file; Yes puts the file's text in a new page in its place.
TEST_F(SchemaCommands, AnEditedOpenOutputAsksOnceWhenShownAndYesTakesTheFile) {
  const Ref<IxFile> Target = Open("out.xsd", SchemaTestXSD);
  Target->getEditor()->setSelectedText(u"<!-- edited -->");
  Open("sample.xml", "<r/>");
  const std::filesystem::path P = Folders / "docs" / "out.xsd";
  Put("out.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>");
  std::filesystem::last_write_time(P, std::filesystem::last_write_time(P) + std::chrono::seconds(5));
  TySchemaBoxes Boxes;
  Boxes.Answers = {IDYES};
  String Error;
  ASSERT_TRUE(FilesInstance()->OpenURL(SchemaURLText(P), Error, nullptr)) << CharToUTF8Lenient(Error);
  ASSERT_EQ(Boxes.Texts.size(), 1u);
  EXPECT_NE(Boxes.Texts[0].find(u"The file has been modified outside of"), String::npos)
      << CharToUTF8Lenient(Boxes.Texts[0]);
  const Ref<IxFile> Now = FilesInstance()->getActive();
  EXPECT_EQ(TextOf(Now), u"<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>");
  EXPECT_FALSE(Now->getEditor()->getIsDirty());
  EXPECT_EQ(Pages(), 2);
}

// --- Learning -----------------------------------------------------------------------------

// The build mode each schema of a learned document was opened with, by the
// end of its URL.
TyXMLSyntaxManagerBuild LearnedMode(const TyRecordingSyntaxManager& M, StringView URLEnd, bool& Found) {
  Found = false;
  for (const auto& [URL, Mode] : M.Opens)
    if (URL.size() >= URLEnd.size() && URL.substr(URL.size() - URLEnd.size()) == URLEnd) {
      Found = true;
      return Mode;
    }
  return smBuildNever;
}

TEST_F(SchemaCommands, LearningBuildsTheFixedSchemasOnlyIfNeededAndLearnsTheOthers) {
  Put("own.xsd", SchemaTestXSD);
  Put("other.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:other'/>");
  struct Case {
    const char* Name;
    std::string Text;
    std::vector<std::pair<StringView, TyXMLSyntaxManagerBuild>> Opened;
    std::vector<StringView> Skipped;
  };
  const Case Cases[] = {
      // The root's own schema is the document's; the schemas of the xml:
      // namespace and of XML Schema by their published addresses are built
      // only if needed.
      {"instance.xml",
       "<r xmlns='urn:doc' xmlns:o='urn:other' xmlns:xs='http://www.w3.org/2001/XMLSchema'"
       " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'"
       " xsi:schemaLocation='urn:doc own.xsd urn:other other.xsd"
       " http://www.w3.org/XML/1998/namespace http://www.w3.org/2001/xml.xsd"
       " http://www.w3.org/2001/XMLSchema http://www.w3.org/2001/XMLSchema.xsd'/>",
       {{u"document", smBuildLearn},
        {u"/other.xsd", smBuildLearn},
        {u"www.w3.org/2001/xml.xsd", smBuildIfNeeded},
        {u"www.w3.org/2001/XMLSchema.xsd", smBuildIfNeeded}},
       {u"/own.xsd"}},
  };
  TySchemaBoxes Boxes;  // the service's own messages
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IxFile> F = Open(C.Name, C.Text);
    ASSERT_TRUE(F->CanLearnXMLStructure());
    const Ref<TyRecordingSyntaxManager> M = New<TyRecordingSyntaxManager>();
    LearnXMLStructureWith(*M, F->getEditor()->getMarkupDocument()->getFiletype());
    for (const auto& [End, Mode] : C.Opened) {
      bool Found = false;
      EXPECT_EQ(LearnedMode(*M, End, Found), Mode) << CharToUTF8Lenient(End);
      EXPECT_TRUE(Found) << CharToUTF8Lenient(End) << " was not opened";
    }
    for (StringView End : C.Skipped) {
      bool Found = false;
      LearnedMode(*M, End, Found);
      EXPECT_FALSE(Found) << CharToUTF8Lenient(End) << " is the root's own schema";
    }
    F->CloseWithoutAsking();
  }
}

TEST_F(SchemaCommands, TheFourFixedAddressesAreServedFromTheProgramsCopies) {
  for (StringView URL :
       {RelaxNGSchemaForRelaxNGURL, RelaxNGAnnotationsSchemaURL, XMLNamespaceSchemaURL, XMLSchemaForXMLSchemasURL}) {
    SCOPED_TRACE(CharToUTF8Lenient(URL));
    const Ref<IyFiletype> T = CyFiletypeDetector::DetectInEncodedRootOnly(
        RedirectorInstance()->OpenAsRewindableInputSource(Ref<IyURL>(New<CyURL>(URL))));
    EXPECT_EQ(T->getID(), idXML);
    EXPECT_TRUE(T->getIDNamespace() == idnRelaxNGSchema || T->getIDNamespace() == idnXMLSchema);
  }
}

// --- Referenced documents -----------------------------------------------------------------

TEST_F(SchemaCommands, TheReferencedDocumentsAreListedOncePerKind) {
  const Ref<IyFiletypeExternalURLs> X = FiletypeExternalURLs();
  // No DOCTYPE: one empty DTD entry.
  EXPECT_EQ(Entries(X->GetDTDs(Detected(Put("n.xml", "<r/>")))), std::vector<String>{u""});
  // The same schema by its location and by an instruction: listed once.
  const std::filesystem::path S = Put("s.xsd", SchemaTestXSD);
  const Ref<IyFiletype> Twice =
      Detected(Put("t.xml",
                   "<?xml-model href='s.xsd'?>\n<r xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'"
                   " xsi:noNamespaceSchemaLocation='s.xsd'/>"));
  EXPECT_EQ(Entries(X->GetXMLSchemas(Twice)), std::vector<String>{SchemaURLText(S)});
  EXPECT_TRUE(Entries(X->GetRelaxNGSchemas(Twice)).empty());
  EXPECT_TRUE(Entries(X->GetDTDs(Twice)) == std::vector<String>{u""});
  // A stylesheet's imports and includes are offered among the XML Schemas.
  const Ref<IyFiletype> XSLT =
      Detected(Put("x.xsl",
                   "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                   "<xsl:import href='i.xsl'/><xsl:include href='j.xsl'/></xsl:stylesheet>"));
  const std::vector<String> Refs = Entries(X->GetXMLSchemas(XSLT));
  ASSERT_EQ(Refs.size(), 2u);
  EXPECT_NE(Refs[0].find(u"i.xsl"), String::npos);
  EXPECT_NE(Refs[1].find(u"j.xsl"), String::npos);
  // Non-XML documents list nothing beyond the DTD kind.
  EXPECT_TRUE(Entries(X->GetXMLSchemas(Detected(Put("p.txt", "text")))).empty());
}

TEST_F(SchemaCommands, ADTDListsItsModulesOnlyOnceItsModelIsCachedAndNeverItself) {
  // "A.ent" differs from the DTD's own "a.dtd" only by case and extension;
  // "a.DTD" only by case: both are other files and listed.
  Put("A.ent", "<!ELEMENT m EMPTY>\n");
  Put("a.DTD", "<!ELEMENT n EMPTY>\n");
  const std::filesystem::path DTD =
      Put("a.dtd", "<!ENTITY % m SYSTEM 'A.ent'>\n%m;\n<!ENTITY % n SYSTEM 'a.DTD'>\n%n;\n<!ELEMENT r (m, n)>\n");
  const Ref<IyFiletype> T = Detected(DTD);
  ASSERT_EQ(T->getID(), idDTD);
  EXPECT_TRUE(Entries(FiletypeExternalURLs()->GetDTDs(T)).empty()) << "never built";
  ASSERT_TRUE(GetXMLSyntaxManager()->OpenDTD(SchemaURLText(DTD), true, smBuildIfNeeded, false)->getIsValid());
  const std::vector<String> Modules = Entries(FiletypeExternalURLs()->GetDTDs(T));
  EXPECT_EQ(Modules, (std::vector<String>{SchemaURLText(Folders / "docs" / "A.ent"),
                                          SchemaURLText(Folders / "docs" / "a.DTD")}));
}

}  // namespace
