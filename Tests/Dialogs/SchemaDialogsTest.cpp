// The schema dialogs on the offscreen screens, over grammars written into
// a temporary folder (DTDs and Relax NG schemas: their syntaxes are built
// without the Java host): the schema chooser's list and captions, the
// framework icon rule and the one row per key of "Manage Frameworks", the
// output proposals and OK checks of the generate-schema dialog, and the
// parameters of the generate-sample dialog and the new-document wizard
// with a fixed random seed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "Controls/DragDrop_y.h"
#include "Dialogs/AssignSchemaDialog_xT.h"
#include "Dialogs/ChooseSchemaDialog_y.h"
#include "Dialogs/Dialogs_xT.h"
#include "Dialogs/FrameworkDialogs_y.h"
#include "Dialogs/GenerateSampleXMLDialog_y.h"
#include "Dialogs/GenerateXYZDialog_y.h"
#include "Dialogs/OpenURLDialog_y.h"
#include "Dialogs/SchemaChooser_y.h"
#include "Dialogs/SchemaSample_y.h"
#include "Dialogs/SchemaType_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "IO/Folders_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "Settings/Settings_y.h"
#include "Settings/SettingsTestSupport.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/Random_y.h"
#include "XML/Frameworks_y.h"

namespace {

std::string SchemaText(StringView S) { return std::string(S.begin(), S.end()); }

// Repeated choices among three elements, an optional one and a text value.
constexpr const char* ChoiceDTD =
    "<!ELEMENT doc (item+, note?)>\n"
    "<!ELEMENT item (a | b | c)>\n"
    "<!ELEMENT a EMPTY>\n<!ELEMENT b EMPTY>\n<!ELEMENT c EMPTY>\n"
    "<!ELEMENT note (#PCDATA)>\n";

// Two global elements in urn:x:y; "book" refers to "title", so "book" is
// the preferred root even though "title" sorts first.
constexpr const char* NamespaceRNG =
    "<grammar xmlns='http://relaxng.org/ns/structure/1.0' ns='urn:x:y'>\n"
    "  <start><choice><ref name='book'/><ref name='title'/></choice></start>\n"
    "  <define name='book'><element name='book'><ref name='title'/></element></define>\n"
    "  <define name='title'><element name='title'><text/></element></define>\n"
    "</grammar>\n";

class SchemaDialogs : public ::testing::Test {
 protected:
  ~SchemaDialogs() override {
    SetTaskDialogAnswerer(nullptr);
    SetSchemaChooserDocuments(nullptr);
    ReleaseDialogs();
    ReleaseXMLSyntaxManager();
    ReleaseSettings();
  }
  std::filesystem::path Put(const std::string& Name, const std::string& Text) {
    const std::filesystem::path P = Folders / Name;
    std::ofstream(P, std::ios::binary | std::ios::trunc) << Text;
    return P;
  }
  static String FileURL(const std::filesystem::path& P) {
    const std::string U = "file://" + P.string();
    return String(U.begin(), U.end());
  }
  static String PathText(const std::filesystem::path& P) {
    const std::string S = P.string();
    return String(S.begin(), S.end());
  }
  static String Parameter(const Ref<IyParameters>& P, StringView Name) {
    for (Integer I = 0; I < P->getCount(); ++I)
      if (P->getNames(I) == Name) {
        // The values are UTF-16LE bytes.
        const Ref<IyInputStream> In = P->getValues(I)->CreateInputStream();
        std::string Bytes;
        char Buffer[4096];
        for (Int64 N; (N = In->Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, static_cast<size_t>(N));
        String Value(Bytes.size() / 2, u'\0');
        std::memcpy(Value.data(), Bytes.data(), Value.size() * 2);
        return Value;
      }
    return u"<missing>";
  }
  TySettingsFolders Folders;
};

// --- Schema chooser ----------------------------------------------------------------

TEST_F(SchemaDialogs, TheChooserListsSavedSchemasOfTheAllowedKindsWithLiteralAmpersands) {
  const auto Doc = [](StringView Caption, TyFiletypeID ID, TyFiletypeIDNamespace NS, bool Untitled) {
    TySchemaChooserDocument D;
    D.Caption = String(Caption);
    D.URL = New<CyURL>(u"file:///tmp/" + String(Caption == u"a&b.dtd" ? u"ab.dtd" : Caption));
    D.ID = ID;
    D.NamespaceKind = NS;
    D.ImageIndex = 4;
    D.Untitled = Untitled;
    return D;
  };
  SetSchemaChooserDocuments([&] {
    return std::vector<TySchemaChooserDocument>{
        Doc(u"a&b.dtd", idDTD, idnXMLFile, false),        Doc(u"c.rnc", idRelaxNCSchema, idnXMLFile, false),
        Doc(u"d.xsd", idXML, idnXMLSchema, false),        Doc(u"new.xsd", idXML, idnXMLSchema, true),
        Doc(u"e.sch", idXML, idnSchematronSchema, false), Doc(u"f.xml", idXML, idnXMLFile, false),
        Doc(u"g.xsl", idXML, idnXSLTStylesheet, false),   Doc(u"h.rng", idXML, idnRelaxNGSchema, false)};
  });
  TEditW Path(nullptr);
  const auto Captions = [](const CySchemaChooser& C) {
    std::vector<String> R;
    for (const TySchemaChooserDocument& D : C.getSchemas()) R.push_back(D.Caption);
    return R;
  };
  // The choose-schema dialog allows all five kinds, the wizard no compact
  // Relax NG, the framework dialog no DTD; untitled and other documents never.
  EXPECT_EQ(Captions(CySchemaChooser(true, true, &Path)),
            (std::vector<String>{u"a&b.dtd", u"c.rnc", u"d.xsd", u"e.sch", u"h.rng"}));
  EXPECT_EQ(Captions(CySchemaChooser(true, false, &Path)),
            (std::vector<String>{u"a&b.dtd", u"d.xsd", u"e.sch", u"h.rng"}));
  EXPECT_EQ(Captions(CySchemaChooser(false, true, &Path)),
            (std::vector<String>{u"c.rnc", u"d.xsd", u"e.sch", u"h.rng"}));

  TySchemaChooserMenu Menu(nullptr);
  TEditW Namespace(nullptr), Version(nullptr), Root(nullptr);
  Version.setText(u"1.0");
  Root.setText(u"r");
  CySchemaChooser Chooser(true, true, &Namespace, &Version, &Root, &Path);
  Chooser.FillMenu(&Menu);
  ASSERT_EQ(Menu.getCount(), 5);
  EXPECT_EQ(Menu.getItem(0)->Caption(), u"a&&b.dtd") << "every & is doubled, none is an accelerator";
  EXPECT_EQ(Menu.getItem(0)->ImageIndex(), 4 + SchemaChooserFiletypeImageOffset);
  Menu.getItem(2)->Execute();
  EXPECT_EQ(Path.getText(), u"/tmp/d.xsd");
  EXPECT_EQ(Version.getText(), u"") << "a chosen schema empties version and element name";
  EXPECT_EQ(Root.getText(), u"");
  // A second fill replaces the items.
  Chooser.FillMenu(&Menu);
  EXPECT_EQ(Menu.getCount(), 5);
  SetSchemaChooserDocuments(nullptr);
  EXPECT_TRUE(CySchemaChooser(true, true, &Path).getSchemas().empty());
}

// --- Frameworks --------------------------------------------------------------------------

TEST_F(SchemaDialogs, TheIconRuleKeepsOnlyTheThreeFrameworkSchemaKinds) {
  const std::pair<Integer, const char16_t*> Cases[] = {{4, u"4"},  {6, u"6"},  {8, u"8"},   {-1, u"-1"}, {0, u"-1"},
                                                       {5, u"-1"}, {7, u"-1"}, {15, u"-1"}, {16, u"-1"}, {36, u"-1"}};
  for (const auto& [Index, Icon] : Cases) EXPECT_EQ(FrameworkIconOfImageIndex(Index), Icon) << Index;
  // Detected from the files' roots.
  const std::pair<std::string, const char16_t*> Files[] = {
      {"s.xsd", u"4"}, {"s.rng", u"6"}, {"s.rnc", u"8"}, {"s.dtd", u"-1"}, {"s.xml", u"-1"}};
  const std::map<std::string, std::string> Texts = {
      {"s.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>"},
      {"s.rng", NamespaceRNG},
      {"s.rnc", "element r { text }\n"},
      {"s.dtd", ChoiceDTD},
      {"s.xml", "<r/>"}};
  for (const auto& [Name, Icon] : Files)
    EXPECT_EQ(FrameworkIconOfURL(New<CyURL>(FileURL(Put(Name, Texts.at(Name))))), Icon) << Name;
}

TEST_F(SchemaDialogs, ManageFrameworksKeepsOneSortedRowPerKeyAndCancelRestoresAll) {
  const String XSD = FileURL(Put("s.xsd", "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>"));
  const String RNG = FileURL(Put("s.rng", NamespaceRNG));
  TyFrameworksDialog* D = GetFrameworksDialog(nullptr, nullptr);
  EXPECT_EQ(D->BorderStyle(), bsSizeable);
  const auto Keys = [&] {
    std::vector<String> K;
    for (Integer I = 0; I < D->Rows()->getCount0(); ++I) K.push_back(D->Rows()->getValueByName(I, u"key"));
    return K;
  };
  // Three adds, two of them with the same key, then a fourth after OK.
  const auto AddVia = [&](StringView NS, StringView Root, StringView URL) { D->AddFramework(NS, u"", Root, URL); };
  // Runs Steps once the dialog is shown, then closes it with Result (also
  // after a failure inside).
  std::function<void(std::function<void()>, TModalResult)> Guarded = [&](std::function<void()> Steps,
                                                                         TModalResult Result) {
    PostToMainThread([=, &Guarded] {
      if (!D->Visible()) {
        Guarded(Steps, Result);
        return;
      }
      try {
        Steps();
      } catch (const std::exception& E) {
        ADD_FAILURE() << E.what();
      }
      D->SetModalResult(Result);
    });
  };
  Guarded(
      [&] {
        AddVia(u"urn:b", u"", XSD);
        AddVia(u"urn:b", u"", RNG);
        AddVia(u"urn:a", u"doc", XSD);
        EXPECT_EQ(Keys(), (std::vector<String>{EncodeFrameworkKey(u"urn:a", u"", u"doc"),
                                               EncodeFrameworkKey(u"urn:b", u"", u"")}));
        EXPECT_EQ(D->Rows()->getValueByName(1, u"kind"), u"6") << "the same key replaced schema and icon";
        EXPECT_EQ(D->Rows()->getValueByName(1, u"schema_url"), RNG);
        EXPECT_EQ(D->FrameworksListView->getItemIndex(), 0) << "the added row has the focus";
      },
      mrOk);
  EXPECT_EQ(D->ShowModal(), mrOk);
  const std::vector<String> Kept = Keys();
  // Remove the last row (the new last gets the focus), add another; Cancel.
  Guarded(
      [&] {
        D->FrameworksListView->setItemIndex(1);
        D->RemoveActionExecute();
        EXPECT_EQ(D->FrameworksListView->getItemIndex(), 0);
        AddVia(u"urn:c", u"", XSD);
        EXPECT_EQ(Keys().size(), 2u);
      },
      mrCancel);
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(Keys(), Kept);
}

TEST_F(SchemaDialogs, AFrameworkNeedsANamespaceOrAnElementNameAndASchema) {
  TyFrameworkDialog* F = GetFrameworkDialog(nullptr);
  struct TyCase {
    const char16_t *NS, *Root, *Schema;
    bool OK;
  } const Cases[] = {{u"urn:a", u"", u"/tmp/s.xsd", true},
                     {u"", u"doc", u"/tmp/s.xsd", true},
                     {u"", u"", u"/tmp/s.xsd", false},
                     {u"urn:a", u"doc", u"", false},
                     {u"urn:a", u"", u"no path or url", false}};
  for (const TyCase& C : Cases) {
    F->setNamespace(C.NS);
    F->setRootLocalName(C.Root);
    F->SchemaPathOrURLEditW->setText(C.Schema);
    F->UpdateControls();
    EXPECT_EQ(F->OKButton->GetEnabled(), C.OK)
        << SchemaText(C.NS) << "|" << SchemaText(C.Root) << "|" << SchemaText(C.Schema);
  }
}

// --- Generate schema from samples ----------------------------------------------------------

TEST_F(SchemaDialogs, TheOutputIsProposedFromTheFirstSample) {
  TyGenerateXYZDialog* D = GetGenerateXYZDialog();
  D->setOutputFormat(u"xsd");
  const String Desktop = DesktopPath(false);
  struct TyCase {
    String First, Proposed;
  } const Cases[] = {
      {u"/data/a.xml", u"/data/a.xsd"},
      {u"ftps://user@host.example/dir/b.xml", Desktop + u"b.xsd"},
      {u"https://host.example/", Desktop + u"host.example.xsd"},
      {u"", u""},
  };
  for (const TyCase& C : Cases) {
    D->ClearInputs();
    if (!C.First.empty()) D->AddInput(C.First);
    D->FormShow();
    EXPECT_EQ(D->OutputPathEdit->getText(), C.Proposed) << SchemaText(C.First);
  }
  EXPECT_FALSE(D->CanOK()) << "no sample, no output";
  // A typed output stays while the first sample stays; removing the first
  // row makes the next one propose at the next tick.
  D->ClearInputs();
  D->AddInput(u"/data/a.xml");
  D->FormShow();
  D->OutputPathEdit->setText(u"/out/mine.xsd");
  D->AddInput(u"/data/z.xml");
  D->UpdateTimerStep();
  EXPECT_EQ(D->OutputPathEdit->getText(), u"/out/mine.xsd");
  EXPECT_TRUE(D->CanOK());
  D->XMLFilesListView->setItemIndex(0);
  D->XMLFilesListView->getItem(0)->setSelected(true);
  D->RemoveActionExecute();
  D->UpdateTimerStep();
  EXPECT_EQ(D->OutputPathEdit->getText(), u"/data/z.xsd");
  D->OutputPathEdit->setText(u"/out/");
  EXPECT_FALSE(D->CanOK()) << "a folder is no output";
}

TEST_F(SchemaDialogs, OKRefusesASampleAsOutputAndAsksBeforeReplacingAFile) {
  const std::filesystem::path A = Put("a.xsd", "<a/>");
  const std::filesystem::path B = Put("b.xml", "<b/>");
  TyGenerateXYZDialog* D = GetGenerateXYZDialog();
  D->setOutputFormat(u"xsd");
  D->ClearInputs();
  D->AddInput(PathText(A));
  D->AddInput(PathText(B));
  D->FormShow();
  // The first sample "a.xsd" proposes itself.
  EXPECT_EQ(D->OutputPathEdit->getText(), PathText(A));
  std::vector<String> Asked;
  Integer Answer = IDNO;
  SetTaskDialogAnswerer([&](const TyTaskDialogConfig& C) {
    Asked.push_back(C.Content);
    return Answer;
  });
  EXPECT_FALSE(D->ConfirmOutput());
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_NE(Asked[0].find(u"one of the sample XML files"), String::npos);
  // An existing file that is no sample: the replace question, Yes alone goes on.
  const std::filesystem::path Other = Put("other.xsd", "<old/>");
  D->OutputPathEdit->setText(PathText(Other));
  EXPECT_FALSE(D->ConfirmOutput());
  Answer = IDYES;
  EXPECT_TRUE(D->ConfirmOutput());
  ASSERT_EQ(Asked.size(), 3u);
  EXPECT_NE(Asked[1].find(u"Do you want to replace it?"), String::npos);
  // A new file is not asked about.
  D->OutputPathEdit->setText(PathText(Folders / "new.xsd"));
  EXPECT_TRUE(D->ConfirmOutput());
  EXPECT_EQ(Asked.size(), 3u);
  std::ifstream In(A);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(In), {}), "<a/>");
}

// --- Sample parameters -----------------------------------------------------------------------

TEST_F(SchemaDialogs, GenerateSampleRepeatsTheLastPreviewsRandomChoices) {
  const Ref<IyURL> DTD = New<CyURL>(FileURL(Put("choice.dtd", ChoiceDTD)));
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(DTD);
  D->FormShow();
  ASSERT_GE(D->RootElementCB->getItemsCount(), 1);
  EXPECT_FALSE(D->PrefixEditW->Visible()) << "a DTD has no prefix";
  D->RootElementCB->setItemIndex(D->RootElementCB->ItemsIndexOf(u"doc"));
  D->AddElementInChoiceCB->setItemIndex(2);  // random
  D->PreferredNumberOfRepeatingElementsE->setText(u"12");
  setRandSeed(12345);
  const String Preview = Parameter(D->getParameters(true), u"ROOT-CHILDNODES");
  const String Other = Parameter(D->getParameters(true), u"ROOT-CHILDNODES");
  EXPECT_NE(Preview, Other) << "twelve random choices differ between two runs";
  // Back to the seed of the last run: the same twelve choices.
  D->RepeatRandomSeed();
  const Ref<IyParameters> Final = D->getParameters(false);
  EXPECT_EQ(Parameter(Final, u"ROOT-CHILDNODES"), Other);
  EXPECT_EQ(Parameter(Final, u"ROOT"), u"doc");
  EXPECT_EQ(Parameter(Final, u"PREFIX"), u"");
  EXPECT_EQ(Parameter(Final, u"URL"), DTD->getToStr());
  EXPECT_EQ(Parameter(Final, u"TAB").size(), 2u) << "one indentation step";
  EXPECT_EQ(D->getTemplateURL()->getFileNameExt(), u"XML File with DTD.xml");
  // Empty number fields: 0 repetitions, recursion depth 1.
  D->PreferredNumberOfRepeatingElementsE->setText(u"");
  D->MaxRecursionDepthE->setText(u"");
  EXPECT_EQ(D->getOptions(false).PreferredNumberOfRepeatingElements, 0);
  EXPECT_EQ(D->getOptions(false).MaxRecursionDepth, 1);
  // The same schema keeps the options; another one clears them.
  D->MaxRecursionDepthE->setText(u"3");
  GetGenerateSampleXMLDialog(DTD);
  EXPECT_EQ(D->MaxRecursionDepthE->getText(), u"3");
  GetGenerateSampleXMLDialog(New<CyURL>(FileURL(Put("other.dtd", ChoiceDTD))));
  EXPECT_EQ(D->MaxRecursionDepthE->getText(), u"1");
  EXPECT_EQ(D->AddElementInChoiceCB->getItemIndex(), 0);
}

TEST_F(SchemaDialogs, ANamespacedSchemaProposesItsPrefixAndThePreferredRoot) {
  const Ref<IyURL> RNG = New<CyURL>(FileURL(Put("ns.rng", NamespaceRNG)));
  TyGenerateSampleXMLDialog* D = GetGenerateSampleXMLDialog(RNG);
  D->FormShow();
  EXPECT_EQ(D->getSample().SchemaType, smRelaxNGSchema);
  EXPECT_EQ(D->getSample().Namespace, u"urn:x:y");
  EXPECT_TRUE(D->PrefixEditW->Visible());
  EXPECT_EQ(D->PrefixEditW->getText(), u"y") << "the last segment after \":\"";
  EXPECT_EQ(D->RootElementCB->getText(), u"book") << "the preferred root, not the first in the list";
  D->PrefixEditW->setText(u"p:");
  const Ref<IyParameters> P = D->getParameters(false);
  EXPECT_EQ(Parameter(P, u"ROOT"), u"p:book");
  EXPECT_EQ(Parameter(P, u"PREFIX"), u"p");
  EXPECT_EQ(Parameter(P, u"NAMESPACE"), u"urn:x:y");
  EXPECT_EQ(Parameter(P, u"ROOT-CHILDNODES").substr(0, 2), u"\r\n") << "element content starts a line";
  EXPECT_NE(Parameter(P, u"RELAXNGSCHEMA-ASSOCIATIONS").find(u"urn:x:y"), String::npos);
  EXPECT_EQ(Parameter(P, u"XMLSCHEMA-ASSOCIATIONS"), u"");
  EXPECT_EQ(D->getTemplateURL()->getFileNameExt(), u"XML File with Relax NG Schema namespace-prefix.xml");
  // Simple content: the bare value.
  D->RootElementCB->setItemIndex(D->RootElementCB->ItemsIndexOf(u"title"));
  D->AddElementValuesCB->setItemIndex(0);
  const String Value = Parameter(D->getParameters(false), u"ROOT-CHILDNODES");
  EXPECT_TRUE(Value.empty() || Value.substr(0, 2) != u"\r\n") << SchemaText(Value);
  // A prefix of colons alone counts as none.
  D->PrefixEditW->setText(u"::");
  EXPECT_EQ(Parameter(D->getParameters(false), u"ROOT"), u"title");
}

// The preferred root is kept per syntax file: the same schema shown again
// gives the same answer, and once its syntax file is rewritten (here with
// the syntax of another schema) the answer of the new file.
TEST_F(SchemaDialogs, ThePreferredRootFollowsARewrittenSyntaxFile) {
  const String A = FileURL(Put("pref.rng", NamespaceRNG));
  const String B = FileURL(Put("other.rng",
                               "<grammar xmlns='http://relaxng.org/ns/structure/1.0' ns='urn:x:y'>\n"
                               "  <start><element name='title'><text/></element></start>\n"
                               "</grammar>\n"));
  EXPECT_EQ(OpenSchemaSample(A, true).PreferredRootElement, u"book");
  EXPECT_EQ(OpenSchemaSample(B, true).PreferredRootElement, u"title");
  EXPECT_EQ(OpenSchemaSample(A, true).PreferredRootElement, u"book");
  TyXMLSyntaxManagerSchemaType Type = smInvalid;
  const auto SynFile = [&](const String& URL) {
    const String File = GetXMLSyntaxManager()->OpenSchema(URL, smBuildIfNeeded, false, Type)->getSynFileLocalURL();
    return std::filesystem::path(SchemaText(URLToPathOrURL(File)));
  };
  const std::filesystem::path SynA = SynFile(A), SynB = SynFile(B);
  ASSERT_NE(SynA, SynB);
  std::filesystem::copy_file(SynB, SynA, std::filesystem::copy_options::overwrite_existing);
  ReleaseXMLSyntaxManager();
  const TySchemaSample Rewritten = OpenSchemaSample(A, true);
  ASSERT_EQ(Rewritten.RootElements, std::vector<String>{u"title"}) << "the syntax was read from the rewritten file";
  EXPECT_EQ(Rewritten.PreferredRootElement, u"title");
}

TEST_F(SchemaDialogs, TheWizardBuildsItsParametersFromTheChosenSchema) {
  const std::filesystem::path RNG = Put("ns.rng", NamespaceRNG);
  TxAssignSchemaDialog* D = GetAssignSchemaDialog(nullptr);
  D->FormShow();
  EXPECT_FALSE(D->NextOrFinishButton->GetEnabled()) << "no schema yet";
  D->PathOrURLEditW->setText(PathText(RNG));
  D->NextActionExecute();
  ASSERT_EQ(D->getStep(), 1);
  EXPECT_EQ(D->PrefixEditW->getText(), u"y");
  EXPECT_EQ(D->RootElementCB->getText(), u"book") << "item 0 of the sorted list";
  EXPECT_TRUE(D->NextOrFinishButton->GetEnabled());
  D->UseRelativePathCB->setChecked(true);
  Ref<IyParameters> P = D->getParameters();
  EXPECT_EQ(Parameter(P, u"URL"), u"ns.rng");
  EXPECT_EQ(Parameter(P, u"ROOT"), u"y:book");
  EXPECT_EQ(Parameter(P, u"TAB"), u"<missing>") << "the wizard has no TAB";
  D->UseRelativePathCB->setChecked(false);
  EXPECT_EQ(Parameter(D->getParameters(), u"URL"), FileURL(RNG));
  // A DTD: no prefix or namespace, the start point in an empty root.
  D->BackActionExecute();
  EXPECT_EQ(D->getStep(), 0);
  D->PathOrURLEditW->setText(PathText(Put("e.dtd", "<!ELEMENT e EMPTY>\n")));
  D->NextActionExecute();
  P = D->getParameters();
  EXPECT_FALSE(D->PrefixEditW->Visible());
  EXPECT_EQ(Parameter(P, u"PREFIX"), u"");
  EXPECT_EQ(Parameter(P, u"NAMESPACE"), u"");
  EXPECT_EQ(Parameter(P, u"RELAXNGSCHEMA-ASSOCIATIONS"), u"");
  EXPECT_EQ(Parameter(P, u"ROOT-CHILDNODES"), u"\r\n|\r\n");
  // Anything else: an editable root box with ROOT-ELEMENT, no URL.
  D->BackActionExecute();
  D->PathOrURLEditW->setText(PathText(Put("plain.xml", "<r/>")));
  D->NextActionExecute();
  EXPECT_EQ(D->getSample().SchemaType, smInvalid);
  EXPECT_EQ(D->RootElementCB->getText(), u"ROOT-ELEMENT");
  EXPECT_EQ(Parameter(D->getParameters(), u"URL"), u"");
  EXPECT_EQ(D->getTemplateURL()->getFileNameExt(), u"XML File without schema.xml");
  // Each show starts again at step 1 with an empty path.
  D->FormShow();
  EXPECT_EQ(D->getStep(), 0);
  EXPECT_EQ(D->PathOrURLEditW->getText(), u"");
}

TEST_F(SchemaDialogs, TheSchemaURLReachesADocumentWithoutPassword) {
  TySchemaSample S;
  S.SchemaType = smDTD;
  S.SchemaURL = u"ftps://user:secret@host.example/g/a.dtd";
  TySchemaSampleRequest R;
  R.RootElement = u"r";
  EXPECT_EQ(Parameter(SchemaSampleParameters(S, R, nullptr), u"URL"), u"ftps://user@host.example/g/a.dtd");
  R.RelativeURL = true;
  EXPECT_EQ(Parameter(SchemaSampleParameters(S, R, nullptr), u"URL"), u"a.dtd");
}

// Files dropped on the schema fields and on the sample list arrive through
// each control's own drag-and-drop handler, as the drop target calls it.
TEST_F(SchemaDialogs, DroppedFilesReachTheSchemaFieldsAndTheSampleList) {
  const std::filesystem::path RNG = Put("ns.rng", NamespaceRNG);
  const std::filesystem::path Sample = Put("s.xml", "<s/>");
  const TyArrayOfString URLs{FileURL(RNG), FileURL(Sample)};
  // Answers whether the control accepted the event.
  auto Send = [](TWinControlW* Target, const Ref<IyDragDropEvent>& Event) {
    const TWinControlWDragDropEvent Handler = Target->getOnDragDropEvent();
    EXPECT_TRUE(Handler) << "no drop handler on " << SchemaText(Target->Name);
    bool Accept = false;
    if (Handler) Handler(Target, Event.get(), Accept);
    return Accept;
  };
  TyChooseSchemaDialog* Choose = GetChooseSchemaDialog(nullptr, u"Choose");
  TxAssignSchemaDialog* Assign = GetAssignSchemaDialog(nullptr);
  TyFrameworkDialog* Framework = GetFrameworkDialog(nullptr);
  TyGenerateXYZDialog* Generate = GetGenerateXYZDialog();
  Generate->ClearInputs();
  Framework->RootLocalNameEditW->setText(u"kept");
  for (TWinControlW* Target :
       std::initializer_list<TWinControlW*>{Choose->PathOrURLEditW, Assign->PathOrURLEditW,
                                            Framework->SchemaPathOrURLEditW, Generate->XMLFilesListView}) {
    SCOPED_TRACE(SchemaText(Target->Name));
    EXPECT_FALSE(Send(Target, New<CyDragOverTextEvent>(daCopy, 1, 1, u"text"))) << "text is refused";
    EXPECT_FALSE(Send(Target, New<CyDragOverURLsEvent>(daMove, 1, 1, URLs))) << "a move is refused";
    EXPECT_TRUE(Send(Target, New<CyDragOverURLsEvent>(daCopy, 1, 1, URLs)));
    EXPECT_TRUE(Send(Target, New<CyDropURLsEvent>(daCopy, 1, 1, URLs)));
  }
  // The path fields take the first file as a path.
  EXPECT_EQ(Choose->PathOrURLEditW->getText(), PathText(RNG));
  EXPECT_EQ(Assign->PathOrURLEditW->getText(), PathText(RNG));
  EXPECT_EQ(Framework->SchemaPathOrURLEditW->getText(), PathText(RNG));
  EXPECT_EQ(Framework->NamespaceEditW->getText(), u"urn:x:y") << "the dropped schema's namespace";
  EXPECT_EQ(Framework->RootLocalNameEditW->getText(), u"kept");
  // The sample list takes every file, in the order dropped.
  ASSERT_EQ(Generate->getInputCount(), 2);
  EXPECT_EQ(Generate->getInput(0), PathText(RNG));
  EXPECT_EQ(Generate->getInput(1), PathText(Sample));
}

// The wizard's document: the generated children one indentation step of
// the workbench in, their content one more.
TEST_F(SchemaDialogs, TheWizardIndentsTheGeneratedChildren) {
  const std::filesystem::path DTD = Put("book.dtd",
                                        "<!ELEMENT book (title, chapter)>\n<!ELEMENT title (#PCDATA)>\n"
                                        "<!ELEMENT chapter (#PCDATA)>\n");
  const std::filesystem::path RNG = Put("ns.rng", NamespaceRNG);
  TxAssignSchemaDialog* D = GetAssignSchemaDialog(nullptr);
  auto ChildNodes = [&](const std::filesystem::path& Schema, bool Spaces) {
    D->IndentUsingSpaces = Spaces;
    D->IndentWidth = 2;
    D->FormShow();
    D->PathOrURLEditW->setText(PathText(Schema));
    D->NextActionExecute();
    return Parameter(D->getParameters(), u"ROOT-CHILDNODES");
  };
  EXPECT_EQ(ChildNodes(DTD, true), u"\r\n  <title>\r\n    |\r\n  </title>\r\n  <chapter>\r\n  </chapter>\r\n");
  EXPECT_EQ(ChildNodes(DTD, false), u"\r\n\t<title>\r\n\t\t|\r\n\t</title>\r\n\t<chapter>\r\n\t</chapter>\r\n");
  EXPECT_EQ(ChildNodes(RNG, true), u"\r\n  <y:title></y:title>\r\n");
}

// The namespace of a compact Relax NG schema is the default namespace its
// declarations name (as written by a conversion from namespaced samples).
TEST_F(SchemaDialogs, ACompactSchemasNamespaceIsItsDefaultNamespace) {
  const std::pair<const char*, const char16_t*> Cases[] = {
      {"default namespace = \"urn:l\"\n\nstart = element list { text }\n", u"urn:l"},
      {"# made from samples\ndatatypes d = \"http://example.org/d\"\n"
       "default namespace a = 'urn:a' # the root's\nstart = element list { text }\n",
       u"urn:a"},
      {"namespace p = \"urn:p\"\ndefault namespace = \"\"\"urn:\"\"\" ~ \"x\\x{41}\"\nstart = p:r\n", u"urn:xA"},
      // Only a prefixed namespace, or none at all: no default namespace.
      {"namespace p = \"urn:p\"\nstart = element p:list { text }\n", u""},
      {"start = element list { text }\n# default namespace = \"urn:late\"\n", u""},
      {"default namespace = \"urn:unclosed\nstart = element r { text }\n", u""},
  };
  int N = 0;
  for (const auto& [Text, Namespace] : Cases) {
    const std::filesystem::path File = Put("c" + std::to_string(++N) + ".rnc", Text);
    EXPECT_EQ(SchemaNamespaceOfURL(PathText(File)), Namespace) << Text;
  }
}

}  // namespace
