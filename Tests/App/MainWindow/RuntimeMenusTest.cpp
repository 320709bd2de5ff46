// The menus built at run time over a menu bar of the main window's shape:
// the rows and captions, recent documents, snippets, the go-to menus, the
// colour themes, the Window menu with more than 100 documents, recent
// projects, the bookmark commands and the placeholders.
#include "App/MainWindow/RuntimeMenus_y.h"

#include <algorithm>
#include <fstream>

#include "Collections/Fast/FastDictionary_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "MenusFixture.h"
#include "Support/TempFolder.h"
#include "Text/Codecs_y.h"

namespace {

using namespace mwtest;

// These are checks of the text helpers alone and of the ordering of window rows, so they need no
// form, menu bar or documents.
TEST(RuntimeMenuTexts, CaptionsImagesAndRows) {
  struct Case {
    const char16_t* URL;
    const char16_t* Caption;
  };
  for (const Case& C : {Case{u"file:///tmp/a%26b.xml", u"a&&b.xml - /tmp/a&&b.xml"},
                        Case{u"https://h.example/p/doc.xml#top", u"doc.xml#top - https://h.example/p/doc.xml#top"},
                        Case{u"https://h.example/p/", u"https://h.example/p/ - https://h.example/p/"},
                        Case{u"no url at all", u"???"}, Case{u"", u"???"}})
    EXPECT_EQ(RecentDocumentCaption(C.URL), C.Caption) << String(C.URL).size();
  // An ampersand written plainly in the URL is doubled just like a decoded one.
  EXPECT_EQ(GoToCaption(0, u"file:///s/a&b.dtd"), u"0  /s/a&&b.dtd") << "numbered from 0, two blanks";
  EXPECT_EQ(GoToCaption(11, u"file:///s/x.xsd"), u"11  /s/x.xsd");
  // The column's number is added to the base, 29 + 3 = 32. A negative number is added too, 29 - 1
  // = 28, so the result -1 below stands for text that is not a usable number.
  EXPECT_EQ(ImageColumnIndex(u"3", 29), 32);
  EXPECT_EQ(ImageColumnIndex(u"-1", 29), 28);
  // The whole text must be a number: "3a" is refused and not read as 3, and 12345678901 is refused
  // as well, being beyond the 32-bit range.
  for (const char16_t* NoNumber : {u"", u"x", u"3a", u"-", u"12345678901"})
    EXPECT_EQ(ImageColumnIndex(NoNumber, 29), -1) << String(NoNumber).size();

  // Window rows stay ordered by the caption as shown, a modified one marked.
  TyModelA Model;
  // The arguments are the caption, the URL, the image index and whether the document is modified.
  // The rows are inserted out of order so that the place of each one comes from InsertWindowItem
  // and not from the order of the calls.
  Model.setOnCreateXMLData([](TyModelA*, const Ref<IXMLDOMNode>& Root) {
    InsertWindowItem(Root, u"b.xml", u"file:///b.xml", 3, false);
    InsertWindowItem(Root, u"a.xml", u"file:///a.xml", 2, true);
    InsertWindowItem(Root, u"c.xml", u"", 2, true);  // no URL: no row
    InsertWindowItem(Root, u"B.xml", u"file:///B.xml", -1, false);
    AppendURLItem(Root, u"");  // nothing
  });
  Model.getAsMV()->Update(true);
  const Ref<IyStringList> L = Model.getAsMV()->getAsList();
  // Five calls leave three rows, since the two without a URL add nothing.
  ASSERT_EQ(L->getCount0(), 3);
  // The order is by character code, not by alphabet: the capital B (66) comes before a (97) and b
  // (98). Column 0 holds the URL, column 1 the caption and column 2 the image index as text.
  EXPECT_EQ(L->getValueByIndex(0, 1), u"B.xml");
  EXPECT_EQ(L->getValueByIndex(1, 1), u"a.xml \u2022");
  EXPECT_EQ(L->getValueByIndex(1, 0), u"file:///a.xml");
  EXPECT_EQ(L->getValueByIndex(1, 2), u"2");
  EXPECT_EQ(L->getValueByIndex(2, 1), u"b.xml");
}

// Adds the data sources of the runtime menus to the bars. A test fills the row vectors or the DTD
// set, builds TyRuntimeMenus from Sources() and then refreshes a model or updates a placeholder
// action to make the menu follow.
class RuntimeMenus : public MenusFixture {
 protected:
  // Rows of four columns ("scrollbar", "selection", URL, image index).
  TyModelA History;
  // The model reads this vector again at each refresh, so a test changes the menu by changing the
  // rows and calling Refresh. Snippet rows work the same way but have three columns: name,
  // shortcut and text.
  std::vector<std::vector<String>> HistoryRows;
  TyModelA Snippets;
  std::vector<std::vector<String>> SnippetRows;
  Ref<IyFastStringDictionary> DTDs = New<CyFastStringDictionary>();

  void SetUp() override {
    // The base set-up comes first because it makes the bar and the files that Sources() hands on.
    MenusFixture::SetUp();
    auto Rows = [](const std::vector<std::vector<String>>& From) {
      // The callback keeps a reference to the vector and no copy. That lets later changes of the
      // rows show, and it requires a vector that outlives the callback, which the members passed
      // below do.
      return [&From](TyModelA*, const Ref<IXMLDOMNode>& Root) {
        for (const auto& Row : From) {
          // A row becomes one item element with a child per column. The children are told apart by
          // their position, so the order of the strings in a row matters.
          const Ref<IXMLDOMElement> Item = Root->Get_ownerDocument()->createElement(u"item");
          for (const String& Column : Row) {
            const Ref<IXMLDOMElement> C = Root->Get_ownerDocument()->createElement(u"c");
            C->Set_text(Column);
            Item->appendChild(C);
          }
          Root->appendChild(Item);
        }
      };
    };
    History.setOnCreateXMLData(Rows(HistoryRows));
    Snippets.setOnCreateXMLData(Rows(SnippetRows));
  }
  // Gives the common sources. Schemes and ColoringManager stay unset, and the colour theme test
  // fills them in its own copy before it builds the menus.
  TyRuntimeMenusSources Sources() {
    TyRuntimeMenusSources S;
    S.MenuBar = Bar;
    S.ActionManager = &Manager;
    S.Files = Files;
    S.FileHistoryModel = &History;
    S.SnippetsModel = &Snippets;
    S.ExternalURLs = New<TyFakeExternalURLs>(DTDs);
    // Warnings go to the same list as the task dialogs, so a test finds a message in Boxes
    // whichever way it was shown.
    S.ShowWarning = [this](StringView Text) { Boxes.emplace_back(Text); };
    return S;
  }
  void Refresh(TyModelA& Model) { Model.getAsMV()->Update(true); }

  // The DTD set is given; the other kinds hold one fixed schema each.
  class TyFakeExternalURLs : public CyObject, public virtual IyFiletypeExternalURLs {
   public:
    explicit TyFakeExternalURLs(Ref<IyFastStringDictionary> DTDs) : _DTDs(std::move(DTDs)) {}
    Ref<IyFastStringDictionary> GetDTDs(const Ref<IyFiletype>&) override { return _DTDs; }
    Ref<IyFastStringDictionary> GetRelaxNCSchemas(const Ref<IyFiletype>&) override { return One(u"file:///s/a.rnc"); }
    Ref<IyFastStringDictionary> GetRelaxNGSchemas(const Ref<IyFiletype>&) override { return One(u"file:///s/a.rng"); }
    Ref<IyFastStringDictionary> GetSchematronSchemas(const Ref<IyFiletype>&) override {
      return One(u"file:///s/a.sch");
    }
    Ref<IyFastStringDictionary> GetXMLSchemas(const Ref<IyFiletype>&) override { return One(u"file:///s/a.xsd"); }

   private:
    // Makes a new set with a single URL at each call, so the four fixed kinds share no state.
    static Ref<IyFastStringDictionary> One(StringView URL) {
      const Ref<IyFastStringDictionary> D = New<CyFastStringDictionary>();
      D->Insert(String(URL));
      return D;
    }
    Ref<IyFastStringDictionary> _DTDs;
  };
};

TEST_F(RuntimeMenus, RecentDocumentsShowTheURLWithAmpersandsAndOpenIt) {
  // The third column is the URL and the fourth the image index. The three rows stand for a good
  // entry, one that fails to open and has no usable image, and one whose URL cannot be read.
  HistoryRows = {{u"0", u"0", u"file:///tmp/R%26D.xml", u"3"},
                 {u"0", u"0", u"file:///tmp/missing.xml", u"none"},
                 {u"0", u"0", u"not a url", u"1"}};
  TyRuntimeMenus Menus(Sources());
  // The rows reach the menu through the model's update, after the menus object was built. The
  // refresh further down empties the menu in the same way.
  Refresh(History);
  TActionClientItem* Recent = ItemOf(u"File_OpenRecentPlaceholder");
  EXPECT_EQ(Captions(Recent), (Texts{u"R&&D.xml - /tmp/R&&D.xml", u"missing.xml - /tmp/missing.xml", u"???"}));
  // The image column "3" is an offset into the icons that start at 29, which gives 32.
  EXPECT_EQ(Recent->Items(0)->ImageIndex(), 32);
  EXPECT_EQ(Recent->Items(1)->ImageIndex(), -1) << "an image column that is no number gives no icon";
  Recent->Items(0)->Action()->Execute();
  // The stored URL is opened with its %26 as it stands, not the decoded and doubled text of the
  // caption.
  EXPECT_EQ(Files->Opened, (Texts{u"file:///tmp/R%26D.xml"}));
  EXPECT_TRUE(Boxes.empty());
  // A failed open shows its error and leaves the menu as it was.
  Recent->Items(1)->Action()->Execute();
  EXPECT_EQ(Boxes, (Texts{u"Cannot open the file."}));
  EXPECT_EQ(Recent->ItemCount(), 3);
  TCustomAction* Anchor = Action(u"File_OpenRecentPlaceholder");
  // Whether the placeholder is enabled is decided in its update, so it must run before each check.
  // After the rows are cleared, Enabled changes only with the second Update.
  Anchor->Update();
  EXPECT_TRUE(Anchor->Enabled());
  HistoryRows.clear();
  Refresh(History);
  Anchor->Update();
  EXPECT_FALSE(Anchor->Enabled());
  EXPECT_EQ(Recent->ItemCount(), 0);
}

TEST_F(RuntimeMenus, SnippetsNeedAnEditorAndInsertTheirText) {
  // The second snippet has no shortcut, and its empty column must still be there to keep the text
  // in third place.
  SnippetRows = {{u"Comment", u"Ctrl+Alt+C", u"<!-- -->"}, {u"Table", u"", u"<table/>"}};
  TyRuntimeMenus Menus(Sources());
  Refresh(Snippets);
  TActionClientItem* Item = ItemOf(u"Edit_SnippetsPlaceholder");
  ASSERT_EQ(Captions(Item), (Texts{u"Comment", u"Table"}));
  EXPECT_EQ(Item->Items(0)->Action()->Hint(), u"Comment");
  EXPECT_EQ(ShortcutOfActionToText(Item->Items(0)->Action()), u"Ctrl+Alt+C");
  TCustomAction* Anchor = Action(u"Edit_SnippetsPlaceholder");
  Anchor->Update();
  EXPECT_FALSE(Anchor->Enabled()) << "entries but no active editor";
  // The entries are unchanged here. Only the active document is new, so the placeholder needs both
  // the entries and an editor.
  Files->Active = Document(u"file:///tmp/a.xml", u"<a/>");
  Anchor->Update();
  EXPECT_TRUE(Anchor->Enabled());
  Item->Items(1)->Action()->Update();
  EXPECT_TRUE(Item->Items(1)->Action()->Enabled());
  // The text goes to the active document's Snippet, which records it. The caption "Table" is not
  // what is inserted.
  Item->Items(1)->Action()->Execute();
  EXPECT_EQ(Files->Active->Snippets, (Texts{u"<table/>"}));
}

TEST_F(RuntimeMenus, GoToMenusNumberFromZeroAndStayEmptyWithoutATextDocument) {
  DTDs->Insert(String(u"file:///s/b&c.dtd"));
  // The empty entry must use up no number: the DTD after it is numbered 1 and not 2.
  DTDs->Insert(String(u""));  // a document without DOCTYPE: no entry
  DTDs->Insert(String(u"file:///s/missing.dtd"));
  TyRuntimeMenus Menus(Sources());
  TCustomAction* DTD = Action(u"Schema_GoToDTDPlaceholder");
  TCustomAction* XSD = Action(u"Schema_GoToXMLSchemaPlaceholder");
  TActionClientItem* DTDItem = ItemOf(u"Schema_GoToDTDPlaceholder");
  // No document, then a binary one: empty and disabled.
  for (bool Binary : {false, true}) {
    // The first pass leaves Active null, so the menus see the nil file. The second has an editor,
    // but with binary content, which shows that an editor alone is not enough.
    if (Binary) {
      auto* E = new TxEditor(&Form);
      E->LoadBinary(New<CyURL>(u"file:///tmp/a.bin"), u"\x01\x02");
      Files->Active = New<TyMenusFile>(E);
    }
    // Updating the placeholder also builds its items, so the checks of enabled state and item
    // count both depend on this call.
    DTD->Update();
    XSD->Update();
    EXPECT_FALSE(DTD->Enabled());
    EXPECT_FALSE(XSD->Enabled());
    EXPECT_EQ(DTDItem->ItemCount(), 0);
  }
  Files->Active = Document(u"file:///tmp/a.xml", u"<a/>");
  DTD->Update();
  XSD->Update();
  EXPECT_TRUE(DTD->Enabled());
  EXPECT_EQ(Captions(DTDItem), (Texts{u"0  /s/b&&c.dtd", u"1  /s/missing.dtd"}));
  // Each kind of schema has its own icon, the same for all its items.
  EXPECT_EQ(DTDItem->Items(1)->ImageIndex(), DTDImageIndex);
  EXPECT_EQ(Captions(ItemOf(u"Schema_GoToXMLSchemaPlaceholder")), (Texts{u"0  /s/a.xsd"}));
  EXPECT_EQ(ItemOf(u"Schema_GoToXMLSchemaPlaceholder")->Items(0)->ImageIndex(), XMLSchemaImageIndex);
  DTDItem->Items(0)->Action()->Execute();
  DTDItem->Items(1)->Action()->Execute();
  // Both URLs are listed because the fake notes a URL before it decides on failure. Only the
  // second, which holds "missing", adds a message.
  EXPECT_EQ(Files->Opened, (Texts{u"file:///s/b&c.dtd", u"file:///s/missing.dtd"}));
  EXPECT_EQ(Boxes, (Texts{u"Cannot open the file."}));
}

// Colour schemes of a folder of their own; the manager records what it is
// asked to activate.
class TyRecordingColoringManager : public CyObject, public virtual IyColoringManager {
 public:
  // Only notes the name and leaves Active alone, so choosing a theme in the test does not move the
  // check mark.
  void Activate(StringView Name) override { Activated.emplace_back(Name); }
  void Invalidate(bool) override {}
  Ref<IyColoringManagerItemMarkup> ReplaceTransparentColors(const Ref<IyColoringManagerItemMarkup>& I,
                                                            TColor) override {
    return I;
  }
  Ref<IyColoringManagerCategories> getCategories() override { return nullptr; }
  bool getDarkMode() override { return false; }
  Ref<IyScheme> getScheme() override { return Active; }
  Ref<IyScheme> Active;
  std::vector<String> Activated;
};

TEST_F(RuntimeMenus, ColourThemesCheckTheActiveSchemeAndTakeAKeyName) {
  TyTempFolder Themes;
  for (const char* Name : {"Dark.xml", "F2.xml", "Light.xml"}) std::ofstream(Themes.Path() / Name) << "<colors/>";
  // The slash at the end makes the URL name the folder itself, so that the scheme files are looked
  // up inside it.
  const Ref<IySchemes> Schemes = New<CySchemes>(New<CyURL>(UTF8ToChar("file://" + Themes.String() + "/")));
  const Ref<TyRecordingColoringManager> M = New<TyRecordingColoringManager>();
  // Index 2 is Light, as the schemes are ordered by name, and so the check mark is expected at
  // item 2.
  M->Active = Schemes->getSchemes(2);
  TyRuntimeMenusSources S = Sources();
  S.Schemes = Schemes;
  S.ColoringManager = M;
  // Held by pointer so that the test can put a second object with other schemes in its place.
  auto Menus = std::make_unique<TyRuntimeMenus>(S);
  TCustomAction* Anchor = Action(u"Options_ColorSchemesPlaceHolder");
  Anchor->Update();
  TActionClientItem* Item = ItemOf(u"Options_ColorSchemesPlaceHolder");
  EXPECT_EQ(Captions(Item), (Texts{u"Dark", u"F2", u"Light"}));
  EXPECT_EQ(Item->Items(2)->ImageIndex(), CheckMarkImageIndex);
  EXPECT_EQ(Item->Items(0)->ImageIndex(), -1);
  // A scheme whose name reads as a key gets that key as its shortcut. "Dark" is no key name, so
  // its shortcut stays 0.
  EXPECT_EQ(Item->Items(1)->Action()->ShortCut(), TextToShortCut(u"F2"));
  EXPECT_EQ(Item->Items(0)->Action()->ShortCut(), 0);
  Item->Items(0)->Action()->Execute();
  EXPECT_EQ(M->Activated, (Texts{u"Dark"}));
  // No scheme at all: the menu stays enabled.
  TyTempFolder Empty;
  S.Schemes = New<CySchemes>(New<CyURL>(UTF8ToChar("file://" + Empty.String() + "/")));
  // The new object is built before the assignment destroys the old one, so for a moment both work
  // on the same action manager and placeholder.
  Menus = std::make_unique<TyRuntimeMenus>(S);
  Anchor->Update();
  // This differs from the recent documents, whose placeholder is disabled when the list is empty.
  EXPECT_TRUE(Anchor->Enabled());
  EXPECT_EQ(Item->ItemCount(), 0);
}

TEST_F(RuntimeMenus, WindowMenuListsTheFirstHundredDocumentsByCaption) {
  // 101 documents; the last one (never listed) would sort first.
  for (Integer I = 0; I < 101; ++I) {
    // The names run from d1000.xml at index 0 down to d901.xml at index 99. Compared as text,
    // d1000 comes before d901 because 1 is less than 9, so the shown order is neither that of the
    // documents nor that of the numbers.
    const String Name = I == 100 ? String(u"aaa.xml") : u"d" + yInteger::ToStr(1000 - I) + u".xml";
    Files->Documents.push_back(Document(u"file:///w/" + Name, u"<a/>"));
  }
  // Replacing the selection modifies the document at index 5, named d995.xml, which must then
  // carry the mark.
  Files->Documents[5]->Editor->setSelectedText(u"<b/>");
  // This document's caption is read through its editor, so the menu has to check the editor before
  // it asks for the caption. The form still owns the editor itself.
  Files->Documents[7]->Editor = nullptr;
  TyRuntimeMenus Menus(Sources());
  TCustomAction* Anchor = Action(u"Window_WindowsAnchor");
  Anchor->Update();
  // The documents are added to the Window menu after the anchor and not below it. The items 0 to 2
  // are Cascade, the separator and the anchor, so the documents start at 3.
  TActionClientItem* Window = ItemOf(u"Window_WindowsAnchor")->ParentItem();
  EXPECT_FALSE(ItemOf(u"Window_WindowsAnchor")->Visible) << "the anchor is hidden";
  const Texts Shown = Captions(Window, 3);
  ASSERT_EQ(Shown.size(), 99u) << "the first 100, the one without an editor left out";
  EXPECT_EQ(Shown.front(), u"d1000.xml");
  EXPECT_EQ(Shown.back(), u"d999.xml");
  EXPECT_TRUE(std::is_sorted(Shown.begin(), Shown.end()));
  EXPECT_EQ(std::count(Shown.begin(), Shown.end(), u"d995.xml \u2022"), 1);
  Window->Items(3)->Action()->Execute();
  EXPECT_EQ(Files->Opened, (Texts{u"file:///w/d1000.xml"}));
  // Fewer documents: the run shrinks, the items before the separator stay.
  Files->Documents.resize(2);
  // The run goes from 99 items to 2, and the items of documents that are gone must go with them.
  Anchor->Update();
  EXPECT_EQ(Captions(Window), (Texts{u"Window_Cascade", u"-", u"Window_WindowsAnchor", u"d1000.xml", u"d999.xml"}));
  // The same documents, one of them modified since: the mark follows.
  Files->Documents[1]->Editor->setSelectedText(u"<c/>");
  // The list of documents is the same as before, so comparing only names or counts would miss this
  // change. The modified state must count as well.
  Anchor->Update();
  EXPECT_EQ(Captions(Window, 3), (Texts{u"d1000.xml", u"d999.xml \u2022"}));
}

// The recent projects as a plain list.
class TyListProjects : public CyObject, public virtual IyProjects {
 public:
  // Enter and Leave are counted so that the test can tell whether each update closes the access it
  // opened.
  void Enter() override { ++Entered; }
  void Leave() override { ++Left; }
  void AddRecentProjectURL(const Ref<IyURL>& URL) override { URLs.push_back(URL); }
  void Clear() override { URLs.clear(); }
  Ref<IyURL> getActiveProjectURL() override { return nullptr; }
  void setActiveProjectURL(const Ref<IyURL>&) override {}
  Ref<IyPath> getMostRecentProjectPath() override { return nullptr; }
  Ref<IyURL> getMostRecentProjectURL() override { return nullptr; }
  Integer getCount() override { return static_cast<Integer>(URLs.size()); }
  // Counts from 0 and checks no range, so the caller must stay below getCount().
  Ref<IyURL> getProjects(Integer Index) override { return URLs[static_cast<size_t>(Index)]; }
  std::vector<Ref<IyURL>> URLs;
  Integer Entered = 0, Left = 0;
};

TEST_F(RuntimeMenus, RecentProjectsAreRebuiltInPlaceAndTheClearItemComesLast) {
  const Ref<TyListProjects> P = New<TyListProjects>();
  P->URLs = {New<CyURL>(u"file:///p/One%26Two.tvxproj"), New<CyURL>(u"sftp://host/p/b.tvxproj")};
  TCustomAction* Placeholder = Action(u"Project_OpenRecentProjectPlaceHolder");
  TActionClientItem* Item = ItemOf(u"Project_OpenRecentProjectPlaceHolder");
  std::vector<String> Opened;
  Integer Cleared = 0;
  // One idle update of the menu. The callbacks are passed anew each time, while the actions
  // already made are expected to be kept.
  auto Update = [&] {
    UpdateRecentProjectsMenu(
        Bar, Placeholder, P, [&](const Ref<IyURL>& URL) { Opened.push_back(URL->getToStr()); },
        [&] {
          ++Cleared;
          // Only the list is emptied here. The menu keeps its items until the next update reads
          // the list again.
          P->Clear();
        });
  };
  Update();
  EXPECT_TRUE(Placeholder->Enabled());
  EXPECT_EQ(Captions(Item), (Texts{u"/p/One&&Two.tvxproj", u"sftp://host/p/b.tvxproj", u"-", u"Clear History"}));
  const Integer Actions = Manager.ActionCount();
  TCustomAction* First = Item->Items(0)->Action();
  Update();
  EXPECT_EQ(Manager.ActionCount(), Actions) << "an idle update makes nothing new";
  // The first item keeps the very same action object, so nothing was made again under an open
  // menu.
  EXPECT_EQ(Item->Items(0)->Action(), First);
  Item->Items(1)->Action()->Execute();
  EXPECT_EQ(Opened, (Texts{u"sftp://host/p/b.tvxproj"}));
  Item->Items(3)->Action()->Execute();
  EXPECT_EQ(Cleared, 1);
  Update();
  // The separator and the clear item remain, so it is the number of projects and not of items that
  // decides whether the placeholder is enabled.
  EXPECT_FALSE(Placeholder->Enabled());
  EXPECT_EQ(Captions(Item), (Texts{u"-", u"Clear History"}));
  EXPECT_EQ(Manager.ActionCount(), Actions - 2) << "the projects' actions went with their items";
  // Three updates so far, each with one Enter and one Leave.
  EXPECT_EQ(P->Entered, 3);
  EXPECT_EQ(P->Left, 3);
  // A placeholder in another place is an internal error; the lists are
  // still written back.
  TActionClientItem* Project = Item->ParentItem();
  // Removing Project_Open moves the placeholder from position 3 to 2, which its position check
  // must notice.
  Project->Delete(2);
  try {
    Update();
    ADD_FAILURE() << "no assertion failure";
  } catch (const EAssertionFailed& E) {
    // The unit and line in the message are a fixed text that the test looks for, so changing it
    // breaks this check.
    EXPECT_NE(String(E.Message()).find(u"MainToolWindow_y, line 2728"), String::npos);
  }
  EXPECT_EQ(P->Left, 4);
}

TEST_F(RuntimeMenus, BookmarksGetNineNumberedCommandsEachAndOneSetPerShow) {
  std::vector<int64_t> Created, Gone;
  // The numbered commands run the handler of the designed action and pass themselves as the
  // sender. The handler learns the bookmark's number from the sender's Tag.
  Action(u"Find_CreateBookmark")->OnExecute = [&](TBasicAction* S) {
    Created.push_back(static_cast<TCustomAction*>(S)->Tag);
  };
  Action(u"Find_GoToBookmark")->OnExecute = [&](TBasicAction* S) {
    Gone.push_back(static_cast<TCustomAction*>(S)->Tag);
  };
  TActionClientItem* Item = ItemOf(u"Find_BookmarksPlaceholder");
  // An item that was there before the first call, used to see that the rebuild removes only the
  // items it made itself.
  Item->Add()->SetAction(Action(u"Find_Designed"));
  ASSERT_TRUE(UpdateBookmarks(Bar, &Manager));
  const Integer Actions = Manager.ActionCount();
  ASSERT_TRUE(UpdateBookmarks(Bar, &Manager));
  EXPECT_EQ(Manager.ActionCount(), Actions) << "a second show leaves one set";
  // One designed item, nine to create, a separator, nine to go to, a separator and the clear
  // command: 1 + 9 + 1 + 9 + 1 + 1 = 22.
  ASSERT_EQ(Item->ItemCount(), 22);
  EXPECT_EQ(Item->Items(0)->Action(), Action(u"Find_Designed")) << "a designed item stays";
  // With the designed item gone the positions are plain: 0 to 8 create, 9 is a separator, 10 to 18
  // go to, 19 is a separator and 20 clears. Item 14 is therefore bookmark 14 - 10 + 1 = 5.
  Item->Delete(0);
  ASSERT_EQ(Item->ItemCount(), 21);
  EXPECT_EQ(Item->Items(0)->Caption(), u"Create Bookmark 1");
  EXPECT_EQ(Item->Items(8)->Caption(), u"Create Bookmark 9");
  EXPECT_EQ(Item->Items(9)->Caption(), u"-");
  EXPECT_EQ(Item->Items(14)->Caption(), u"Go To Bookmark 5");
  EXPECT_EQ(Item->Items(19)->Caption(), u"-");
  EXPECT_EQ(Item->Items(20)->Action(), Action(u"Find_ClearAllBookmarks"));
  EXPECT_EQ(ShortCutToText(Item->Items(0)->Action()->ShortCut()), u"Shift+Ctrl+1");
  EXPECT_EQ(ShortCutToText(Item->Items(18)->Action()->ShortCut()), u"Ctrl+9");
  // Item 2 creates bookmark 3, and item 13 goes to bookmark 13 - 10 + 1 = 4.
  Item->Items(2)->Action()->Execute();
  Item->Items(13)->Action()->Execute();
  EXPECT_EQ(Created, (std::vector<int64_t>{3}));
  EXPECT_EQ(Gone, (std::vector<int64_t>{4}));
  // The keys reach the numbered commands through the manager.
  EXPECT_TRUE(Manager.IsShortCut(TextToShortCut(u"Ctrl+7")));
  // IsShortCut does not just look the key up, it also runs the action it finds, and so 7 joins the
  // list.
  EXPECT_EQ(Gone, (std::vector<int64_t>{4, 7}));
}

TEST_F(RuntimeMenus, PlaceholdersFollowTheActiveDocumentsKind) {
  // Without an active document the nil file answers, and the functions must cope with its having
  // no editor.
  EXPECT_FALSE(FoldingPlaceholderEnabled(*Files));
  EXPECT_FALSE(BookmarksPlaceholderEnabled(*Files));
  Files->Active = Document(u"file:///tmp/a.txt", u"plain text");
  // Folding needs a markup document, while zooming works for plain text too.
  EXPECT_FALSE(FoldingPlaceholderEnabled(*Files));
  EXPECT_TRUE(ZoomPlaceholderEnabled(*Files));
  Files->Active = Document(u"file:///tmp/a.xml", u"<a/>");
  EXPECT_TRUE(FoldingPlaceholderEnabled(*Files));
  EXPECT_TRUE(BookmarksPlaceholderEnabled(*Files));
}

TEST_F(RuntimeMenus, ToolbarsFollowTheWorkspaceAndTextOptions) {
  auto* Status = new TWinControl(&Form);
  Status->SetParent(&Form);
  // This list is local and ends before the manager does. The last case has large icons off, so the
  // manager no longer points to it when the test ends. A case with large icons should not come
  // last.
  TySVGImageList Large;
  struct Case {
    TxWorkspaceOptions Workspace;
    TxTextOptions Text;
  };
  const auto W = [](TxWorkspaceOption O) { return WorkspaceOptionBit(O); };
  const auto T = [](TxTextOption O) { return TextOptionBit(O); };
  // Each option checked below is set in one case and clear in another, and the last case switches
  // off what the second switched on. Text wrap is set only as a bit that must not affect the
  // result.
  for (const Case& C : {Case{0, 0},
                        Case{static_cast<TxWorkspaceOptions>(W(TxWorkspaceOption::woToolbarVisible) |
                                                             W(TxWorkspaceOption::woLargeToolbarIcons)),
                             T(TxTextOption::toXMLErrorBarVisible)},
                        Case{W(TxWorkspaceOption::woStatusBarVisible),
                             static_cast<TxTextOptions>(T(TxTextOption::toXMLElementNavigatorVisible) |
                                                        T(TxTextOption::toTextWrap))}}) {
    Files->WorkspaceOptions = C.Workspace;
    Files->TextOptions = C.Text;
    UpdateToolbars(*Files, &Manager, &Large, Toolbar, Bar, Status);
    EXPECT_EQ(Toolbar->Visible(), (C.Workspace & W(TxWorkspaceOption::woToolbarVisible)) != 0);
    EXPECT_EQ(Status->Visible(), (C.Workspace & W(TxWorkspaceOption::woStatusBarVisible)) != 0);
    EXPECT_EQ(Manager.getLargeImages() == &Large, (C.Workspace & W(TxWorkspaceOption::woLargeToolbarIcons)) != 0);
    // The two XML bars are not controls of this form. Their state is passed to the files object,
    // whose setters record it.
    EXPECT_EQ(Files->NavigatorVisible, (C.Text & T(TxTextOption::toXMLElementNavigatorVisible)) != 0);
    EXPECT_EQ(Files->ErrorBarVisible, (C.Text & T(TxTextOption::toXMLErrorBarVisible)) != 0);
  }
}

}  // namespace
