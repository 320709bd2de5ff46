// The template menus and the processor buttons over a menu bar and toolbar
// of the main window's shape: lists built once with separators and nested
// folders, the items' loads, the position checks, and the Validate and Run
// XSLT Transformation buttons changed only when what they show changes.
#include "App/MainWindow/TemplateMenus_y.h"

#include "MenusFixture.h"
#include "Settings/SettingsTestSupport.h"
#include "XMLProcessor/ProcessorManagers_y.h"
#include "XMLProcessor/ProcessorOptions_y.h"

namespace {

using namespace mwtest;

// A fixed list of templates.
class TyListTemplateGroup : public CyTemplate, public virtual IyTemplateGroup {
 public:
  TyListTemplateGroup(StringView Name, std::vector<Ref<IyTemplate>> Items) : Name(Name), Items(std::move(Items)) {}
  String getName() override { return Name; }
  void Refresh() override {}
  Integer getCount() override { return static_cast<Integer>(Items.size()); }
  Ref<IyTemplate> getTemplates(Integer Index) override { return Items[static_cast<size_t>(Index)]; }
  String Name;
  std::vector<Ref<IyTemplate>> Items;
};

Ref<IyTemplate> TemplateFile(StringView Name, Integer Filetype) {
  return New<CyTemplateFile>(Name, Name.empty() ? String() : u"/t/" + String(Name) + u".xml", Filetype);
}
Ref<IyTemplateGroup> TemplateGroup(StringView Name, std::vector<Ref<IyTemplate>> Items) {
  return New<TyListTemplateGroup>(Name, std::move(Items));
}

class TemplateMenus : public MenusFixture {
 protected:
  TySettingsFolders Folders;
  std::unique_ptr<TyTemplateMenus> Menus;
  void SetUp() override {
    MenusFixture::SetUp();
    Menus = std::make_unique<TyTemplateMenus>(Files, Bar, Toolbar, &Manager, nullptr);
  }
  TActionClientItem* Button(Integer Index) { return Toolbar->ActionClient()->Items(Index); }
  void UpdateNewFile() { Menus->File_NewFileUpdate(Action(u"File_NewFile")); }
  void UpdateValidate() { Menus->XML_ValidateUpdate(Action(u"XML_Validate")); }
  void UpdateXSLT() { Menus->XSLT_RunXSLTTransformationUpdate(Action(u"XSLT_RunXSLTTransformation")); }
  // The sub-items' actions.
  static std::vector<TCustomAction*> Actions(TActionClientItem* Item) {
    std::vector<TCustomAction*> R;
    for (Integer I = 0; I < Item->ItemCount(); ++I) R.push_back(Item->Items(I)->Action());
    return R;
  }
};

TEST_F(TemplateMenus, ListsAreBuiltOnceWithSeparatorsAndNestedFolders) {
  Files->FiletypeTemplates =
      TemplateGroup(u"", {TemplateFile(u"XML", 5), TemplateFile(u"", -1), TemplateFile(u"Plain", -1)});
  Files->UserTemplates =
      TemplateGroup(u"User", {TemplateFile(u"Mine", 1), TemplateGroup(u"Sub", {TemplateFile(u"Deep", 2)})});
  Files->FixedTemplates = TemplateGroup(u"Fixed", {TemplateFile(u"Book", 0)});
  UpdateNewFile();
  EXPECT_TRUE(Action(u"File_NewFile")->Enabled());
  TActionClientItem* NewFile = ItemOf(u"File_NewFile");
  TActionClientItem* FromTemplates = ItemOf(u"File_NewFromTemplates");
  EXPECT_EQ(Captions(NewFile), (Texts{u"XML", u"-", u"Plain"}));
  EXPECT_EQ(NewFile->Items(0)->ImageIndex(), 34);
  EXPECT_EQ(NewFile->Items(2)->ImageIndex(), -1);
  EXPECT_EQ(Captions(FromTemplates), (Texts{u"Mine", u"Sub", u"-", u"Book"}));
  EXPECT_EQ(Captions(FromTemplates->Items(1)), (Texts{u"Deep"}));
  EXPECT_EQ(Captions(Button(0)), (Texts{u"XML", u"-", u"Plain"})) << "the designed placeholder went";
  // Later updates build nothing more.
  const Integer Count = Manager.ActionCount();
  UpdateNewFile();
  UpdateNewFile();
  EXPECT_EQ(Manager.ActionCount(), Count);
  EXPECT_EQ(FromTemplates->ItemCount(), 4);
  EXPECT_EQ(Button(0)->ItemCount(), 3);
  // A file item loads its template; a folder item and the menu's own
  // action do nothing.
  FromTemplates->Items(1)->Items(0)->Action()->Update();
  EXPECT_TRUE(FromTemplates->Items(1)->Items(0)->Action()->Enabled());
  FromTemplates->Items(1)->Items(0)->Action()->Execute();
  FromTemplates->Items(1)->Action()->Execute();
  Menus->File_NewFromTemplatesExecute(Action(u"File_NewFromTemplates"));
  Button(0)->Items(0)->Action()->Execute();
  EXPECT_EQ(Files->Loaded, (Texts{u"file:///t/Deep.xml", u"file:///t/XML.xml"}));
  // Fired from the menu or a key, "New File" opens nothing.
  Menus->File_NewFileExecute(Action(u"File_NewFile"));
}

TEST_F(TemplateMenus, NoSeparatorWhenUserOrFixedTemplatesAreMissing) {
  struct Case {
    std::vector<Ref<IyTemplate>> User, Fixed;
    Texts Shown;
  };
  for (const Case& C :
       {Case{{}, {TemplateFile(u"Book", 0)}, {u"Book"}}, Case{{TemplateFile(u"Mine", 0)}, {}, {u"Mine"}}}) {
    TearDown();
    SetUp();
    Files->UserTemplates = TemplateGroup(u"User", C.User);
    Files->FixedTemplates = TemplateGroup(u"Fixed", C.Fixed);
    UpdateNewFile();
    EXPECT_EQ(Captions(ItemOf(u"File_NewFromTemplates")), C.Shown);
  }
}

TEST_F(TemplateMenus, AnotherActionAtAPlaceFailsTheCheckAndBuildsNothing) {
  Files->FiletypeTemplates = TemplateGroup(u"", {TemplateFile(u"XML", 5)});
  Button(0)->SetAction(Action(u"Button1"));
  EXPECT_THROW(UpdateNewFile(), EAssertionFailed);
  EXPECT_EQ(ItemOf(u"File_NewFile")->ItemCount(), 0);
  Button(0)->SetAction(Action(u"File_NewFile"));
  Button(12)->SetAction(Action(u"Button1"));
  try {
    UpdateValidate();
    ADD_FAILURE() << "no assertion failure";
  } catch (const EAssertionFailed& E) {
    EXPECT_EQ(E.Message(), u"Assertion failure (TemplateMenus_y, line 40)");
  }
}

TEST_F(TemplateMenus, AnActionKnowsTheBarControlThatFiredIt) {
  TWinControl* Seen = &Form;
  TCustomAction* A = Action(u"Button1");
  A->OnExecute = [&](TBasicAction* S) { Seen = S->ActionComponent(); };
  TActionLink Link(A);
  Link.Client = Toolbar;
  Link.Execute();
  EXPECT_EQ(Seen, Toolbar);
  EXPECT_EQ(A->ActionComponent(), nullptr) << "only while it runs";
  A->Execute();
  EXPECT_EQ(Seen, nullptr);
}

TEST_F(TemplateMenus, ValidateButtonNamesTheProcessorAndChangesOnlyWhenNeeded) {
  TCustomAction* Validate = Action(u"XML_Validate");
  const Integer Designed = Manager.ActionCount();
  // No document: disabled, no caption, one empty item.
  UpdateValidate();
  EXPECT_FALSE(Validate->Enabled());
  EXPECT_EQ(Button(12)->Caption(), u"");
  EXPECT_EQ(Button(12)->ItemCount(), 1);
  EXPECT_EQ(Button(12)->Items(0)->Action(), nullptr);

  Files->Active = Document(u"file:///tmp/a.xml", u"<a/>");
  UpdateValidate();
  const Integer Changes = Menus->ButtonChanges();
  const Ref<IyXMLProcessorManager> M = XMLProcessorManagerInstance();
  EXPECT_TRUE(Validate->Enabled());
  // The XML engine's processors are captioned by what runs them.
  EXPECT_EQ(Button(12)->Caption(), u"libxml2");
  EXPECT_EQ(GetXMLProcessorName(nullptr), u"libxml2");
  ASSERT_EQ(Button(12)->ItemCount(), M->getCount());
  EXPECT_EQ(M->getProcessors(0)->getProcessorInfo()->getName(), u"MSXML");
  EXPECT_EQ(Button(12)->Items(0)->Caption(), u"libxml2");
  const std::vector<TCustomAction*> Kept = Actions(Button(12));
  const Integer Count = Manager.ActionCount();
  for (int I = 0; I < 3; ++I) UpdateValidate();
  EXPECT_EQ(Menus->ButtonChanges(), Changes) << "an idle update with nothing changed touches nothing";
  EXPECT_EQ(Actions(Button(12)), Kept);
  EXPECT_EQ(Manager.ActionCount(), Count);

  // Choosing stores the processor and validates nothing; the caption
  // follows at the next update.
  XMLValidationOptionsInstance()->setXMLProcessorName(u"No Such Processor");
  Button(12)->Items(0)->Action()->Update();
  EXPECT_TRUE(Button(12)->Items(0)->Action()->Enabled());
  Button(12)->Items(0)->Action()->Execute();
  // The stored name is the processor's, not its caption.
  EXPECT_EQ(XMLValidationOptionsInstance()->getXMLProcessorName(), u"MSXML");

  // A JSON document names the JSON processor; a stylesheet the XSLT
  // processor of its version.
  Files->Active = Document(u"file:///tmp/a.json", u"{\"a\": 1}");
  UpdateValidate();
  EXPECT_EQ(Button(12)->Caption(), GetJSONProcessorName());
  Files->Active = Document(u"file:///tmp/s.xsl",
                           u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  UpdateValidate();
  EXPECT_EQ(Button(12)->Caption(), GetXSLTProcessorName(Files->Active->Editor->getMarkupDocument()->getFiletype()));
  EXPECT_EQ(Button(12)->ItemCount(), XSLT10ProcessorManagerInstance()->getCount());

  // Plain text: disabled, captionless, one empty item, the made actions
  // freed.
  Files->Active = Document(u"file:///tmp/a.txt", u"plain");
  UpdateValidate();
  EXPECT_FALSE(Validate->Enabled());
  EXPECT_EQ(Button(12)->Caption(), u"");
  EXPECT_EQ(Button(12)->ItemCount(), 1);
  EXPECT_EQ(Manager.ActionCount(), Designed);
}

TEST_F(TemplateMenus, XSLTButtonOffersNoChoiceForADocumentThatIsNoStylesheet) {
  TCustomAction* Run = Action(u"XSLT_RunXSLTTransformation");
  UpdateXSLT();
  EXPECT_FALSE(Run->Enabled());
  EXPECT_EQ(Button(13)->Caption(), u"");
  EXPECT_EQ(Button(13)->ItemCount(), 1);

  // An XML document a scenario transforms: the processor in use, shown as
  // one disabled item; choosing it stores nothing and does not fail.
  Files->XSLTransform = true;
  Files->Active = Document(u"file:///tmp/a.xml", u"<a/>");
  const Ref<IyFiletype> F = Files->Active->Editor->getMarkupDocument()->getFiletype();
  const String Before = XSLTTransformationOptionsInstance()->getXSLT10ProcessorName();
  UpdateXSLT();
  EXPECT_TRUE(Run->Enabled());
  EXPECT_EQ(Button(13)->Caption(), GetXSLTProcessorName(F));
  ASSERT_EQ(Button(13)->ItemCount(), 1);
  TCustomAction* Item = Button(13)->Items(0)->Action();
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Caption(), GetXSLTProcessorName(F));
  Item->Update();
  EXPECT_FALSE(Item->Enabled());
  EXPECT_NO_THROW(Menus->XSLT_RunXSLTTransformation_ChooseProcessorExtraExecute(Item));
  EXPECT_EQ(XSLTTransformationOptionsInstance()->getXSLT10ProcessorName(), Before);

  // A stylesheet: its version's processors, each enabled and chosen for
  // that version.
  Files->Active = Document(u"file:///tmp/s.xsl",
                           u"<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  UpdateXSLT();
  ASSERT_EQ(Button(13)->ItemCount(), XSLT10ProcessorManagerInstance()->getCount());
  Item = Button(13)->Items(0)->Action();
  Item->Update();
  EXPECT_TRUE(Item->Enabled());
  XSLTTransformationOptionsInstance()->setXSLT10ProcessorName(u"No Such Processor");
  Item->Execute();
  EXPECT_EQ(Item->Caption(), u"libxml2");
  EXPECT_EQ(XSLTTransformationOptionsInstance()->getXSLT10ProcessorName(), u"MSXML");
}

}  // namespace
