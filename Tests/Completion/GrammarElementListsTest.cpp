// The element-name list over real grammars (DocBook 4.5's DTD, DocBook 5's
// Relax NG schema, a small DTD of a catalog), opened through the syntax
// manager as the editor's preload opens them: at each position of a table
// the list's rows (caption, annotation, colour, use, in the shown order)
// are the same however often and in whichever order the positions are
// asked, so nothing remembered from one key leaks into another's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Completion/Popup_y.h"
#include "Completion/SyntaxPreloader_y.h"
#include "Completion/XMLCodeCompletionElementName_xT.h"
#include "CompletionSupport.h"
#include "Editor/SyntaxPreload_y.h"
#include "Grammars/XMLSyntaxManager_y.h"
#include "Grammars/XMLSyntaxOfElementFinder_y.h"
#include "IO/PathSyntax_y.h"
#include "System/MainThreadDispatcher_y.h"

namespace {

const char* const DocBook45DTD = "/usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd";
const char* const DocBook5RNG = "/usr/share/xml/docbook/schema/rng/5.0/docbook.rng";

// The shown list as one line per row, or "-" when nothing shows.
std::string ShownRows(bool Shown) {
  if (!Shown) return "-";
  const Ref<IyPopupItems> Items = GetCompletionPopup()->getPopupItems();
  std::string R;
  for (Integer I = 0; I < Items->getCount(); ++I) {
    const Ref<IyPopupItem> Item = Items->getItems(I);
    R += CharToUTF8Lenient(Item->getCaptionW(0)) + "|" + CharToUTF8Lenient(Item->getCaptionW(2)) + "|" +
         std::to_string(Item->getColors(0)) + "|" + std::to_string(int(Item->getUse())) + "\n";
  }
  return R;
}

struct TyPosition {
  Integer Line, Column;
  const char16_t* Typed;  // typed at the position before the list is asked
  Integer LeastRows;      // the list holds at least this many rows
  const char* Holds;      // a row the content model admits here
  const char* Lacks;      // a row it does not (empty: none checked)
};

bool HasRow(const std::string& Rows, const std::string& Caption) {
  return Rows.starts_with(Caption + "|") || Rows.find("\n" + Caption + "|") != std::string::npos;
}

class GrammarElementLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // The start-up's lookup of declarations through the syntax manager and
    // its element-name variant (other suites of this binary install their
    // own and remove them).
    SetXMLSyntaxOfElementFinder(New<CyXMLSyntaxOfElementFinder>());
    SetXMLCodeCompletionVariant(TxCC::ccElementName, [](TxEditor& E) -> Ref<IxXMLCodeCompletion> {
      return New<TxXMLCodeCompletionElementName>(E);
    });
    std::string T = (std::filesystem::temp_directory_path() / "tavrix-grammar-lists-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(T.data()));
    _Folder = T;
    // The syntax cache of this test, not the user's.
    const char* Cache = getenv("XDG_CACHE_HOME");
    if (Cache) _Cache = Cache;
    _HadCache = Cache != nullptr;
    setenv("XDG_CACHE_HOME", _Folder.c_str(), 1);
  }
  void TearDown() override {
    if (TyPopup* P = FindCompletionPopup()) P->Hide();
    ClearXMLCodeCompletionVariants();
    SetXMLSyntaxOfElementFinder(nullptr);
    if (_HadCache) setenv("XDG_CACHE_HOME", _Cache.c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
    std::error_code E;
    std::filesystem::remove_all(_Folder, E);
  }

  // The list at each position, asked in Order; the typed letters are taken
  // back after each.
  std::vector<std::string> Lists(const Ref<TxEditor>& E, const std::vector<TyPosition>& Positions,
                                 const std::vector<size_t>& Order) {
    std::vector<std::string> R(Positions.size());
    for (size_t I : Order) {
      const TyPosition& P = Positions[I];
      MoveCompletionCaret(E, P.Column, P.Line);
      const std::u16string Typed = P.Typed;
      for (Char Ch : Typed) E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(1, Ch), false}));
      const Ref<TxXMLCodeCompletion> D = New<TxXMLCodeCompletion>(*E);
      String Error;
      R[I] = ShownRows(D->Show(TxCC::ccElementName, 0, false, Error));
      D->Hide();
      const Int64 C = P.Column, L = P.Line, End = C + Int64(Typed.size());
      E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {C, L, End, L}));
      E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(), false}));
    }
    return R;
  }

  // Opens Text as the file Name of this test's folder, its grammar
  // preloaded.
  Ref<TxEditor> Open(const std::string& Name, const std::string& Text) {
    const std::filesystem::path Path = _Folder / Name;
    std::ofstream(Path) << Text;
    const Ref<TxEditor> E = MakeCompletionEditor(
        UTF8ToCharLenient(Text), New<CyURL>(CyPathSyntax::ToURLSyntax(UTF8ToCharLenient(Path.string()))));
    PreloadXMLSyntax(*NewSyntaxPreloader(), E->getMarkupDocument()->getFiletype(), false,
                     E->getMarkupDocument()->getTextList()->getCount());
    // The preload builds aside: its grammars join the memory cache on this
    // thread once built.
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (GrammarBuildsAside() > 0 && std::chrono::steady_clock::now() < Deadline) {
      DrainMainThreadQueue();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(GrammarBuildsAside(), 0) << "the preload's builds did not end";
    return E;
  }

  // Opens Text as Check does and checks the lists at Positions in three
  // orders.
  void Check(const std::string& Name, const std::string& Text, const std::vector<TyPosition>& Positions) {
    const Ref<TxEditor> E = Open(Name, Text);
    std::vector<size_t> Forward, Backward, Twice;
    for (size_t I = 0; I < Positions.size(); ++I) {
      Forward.push_back(I);
      Backward.insert(Backward.begin(), I);
    }
    const std::vector<std::string> First = Lists(E, Positions, Forward);
    for (size_t I = 0; I < Positions.size(); ++I) {
      const std::string& L = First[I];
      const TyPosition& P = Positions[I];
      EXPECT_GE(Integer(std::count(L.begin(), L.end(), '\n')), P.LeastRows) << Name << " position " << I << ":\n" << L;
      EXPECT_TRUE(HasRow(L, P.Holds)) << Name << " position " << I << " lacks " << P.Holds;
      EXPECT_TRUE(!*P.Lacks || !HasRow(L, P.Lacks)) << Name << " position " << I << " holds " << P.Lacks;
    }
    EXPECT_EQ(Lists(E, Positions, Backward), First) << Name << ", backwards";
    // Each position twice in a row, then the next.
    for (size_t I = 0; I < Positions.size(); ++I) {
      const std::vector<std::string> Again = Lists(E, Positions, {I, I});
      EXPECT_EQ(Again[I], First[I]) << Name << " position " << I << " asked twice";
    }
  }

  std::filesystem::path _Folder;
  std::string _Cache;
  bool _HadCache = false;
};

// An article's body after its start tag (line 3); both DocBook documents
// hold it from line 3 on.
const char* const DocBookBody =
    "<article>\n"
    "  <title>Lists</title>\n"
    "  <para>Words </para>\n"
    "  \n"
    "  <section><title>S</title>\n"
    "    \n"
    "    <itemizedlist><listitem>\n"
    "      \n"
    "      <para/></listitem>\n"
    "    \n"
    "    </itemizedlist>\n"
    "  </section>\n"
    "</article>\n";
const std::vector<TyPosition> DocBookPositions = {
    // In a para (mixed content), with and without a typed prefix.
    {5, 15, u"<", 100, "emphasis", "section"},
    {5, 15, u"<e", 2, "emphasis", "link"},
    // In the article after a para (a later position of a sequence).
    {6, 3, u"<", 20, "section", "emphasis"},
    // In a section after its title.
    {8, 5, u"<", 20, "para", "emphasis"},
    // In an itemized list after an item: items again, no blocks.
    {12, 5, u"<", 3, "listitem", "para"},
    // In the list item before its para: blocks, no inline elements.
    {10, 7, u"<", 20, "para", "emphasis"},
};

TEST_F(GrammarElementLists, DocBook45) {
  if (!std::filesystem::exists(DocBook45DTD)) GTEST_SKIP() << "docbook-xml is not installed";
  Check("book45.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
        "\"file:///usr/share/xml/docbook/schema/dtd/4.5/docbookx.dtd\">\n" +
            std::string(DocBookBody),
        DocBookPositions);
}

TEST_F(GrammarElementLists, DocBook5) {
  if (!std::filesystem::exists(DocBook5RNG)) GTEST_SKIP() << "docbook5-xml is not installed";
  Check("book5.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<?xml-model href=\"/usr/share/xml/docbook/schema/rng/5.0/docbook.rng\" type=\"application/xml\" "
        "schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
        "<article xmlns=\"http://docbook.org/ns/docbook\" version=\"5.0\">\n" +
            std::string(DocBookBody).substr(std::string(DocBookBody).find('\n') + 1),
        DocBookPositions);
}

const char* const CatalogDTD =
    "<!ELEMENT catalog (entry*)>\n"
    "<!ELEMENT entry (title, body, code?, meta?)>\n"
    "<!ATTLIST entry id ID #REQUIRED>\n"
    "<!ELEMENT title (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n"
    "<!ELEMENT code (#PCDATA)>\n<!ELEMENT meta (note)>\n"
    "<!ELEMENT note (#PCDATA)>\n";
const char* const Catalog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE catalog SYSTEM \"catalog.dtd\">\n"
    "<catalog>\n"
    "  <entry id=\"e1\"><title>T</title><body>B</body></entry>\n"
    "  \n"
    "  <entry id=\"e2\"><title>T</title></entry>\n"
    "  <entry id=\"e3\"></entry>\n"
    "</catalog>\n";

TEST_F(GrammarElementLists, DTDBoundCatalog) {
  std::ofstream(_Folder / "catalog.dtd") << CatalogDTD;
  Check("catalog.xml", Catalog,
        {
            // After a body: code or meta; after a title: body; in an empty
            // entry: title; before and after an entry: entry.
            {4, 48, u"<", 5, "code", "title"},
            {6, 34, u"<", 4, "body", "code"},
            {7, 18, u"<", 4, "title", "body"},
            {5, 3, u"<", 4, "entry", "title"},
            {7, 26, u"<", 4, "entry", "title"},
        });
}

// The list at one caret follows an edit above it that changes the element
// around the caret, and the undo of that edit: the caret's line and column
// stay, the path to it does not.
TEST_F(GrammarElementLists, TheListAtACaretFollowsAnEditAboveItAndItsUndo) {
  std::ofstream(_Folder / "catalog.dtd") << CatalogDTD;
  const Ref<TxEditor> E = Open("catalog.xml", Catalog);
  const std::vector<TyPosition> Blank = {{5, 3, u"<", 0, "", ""}};
  const std::string Before = Lists(E, Blank, {0})[0];
  EXPECT_TRUE(HasRow(Before, "entry") && !HasRow(Before, "code")) << Before;
  // The first entry's end tag deleted: the blank line now lies in it, after
  // its body.
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(48), Int64(4), Int64(56), Int64(4)}));
  E->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(), true}));
  ASSERT_EQ(CompletionLineText(E, 4), u"  <entry id=\"e1\"><title>T</title><body>B</body>");
  const std::string Edited = Lists(E, Blank, {0})[0];
  EXPECT_TRUE(HasRow(Edited, "code") && !HasRow(Edited, "entry")) << Edited;
  // Undone, with the "<" the list was asked with before it.
  for (int I = 0; I < 3; ++I) E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo));
  ASSERT_EQ(CompletionLineText(E, 4), u"  <entry id=\"e1\"><title>T</title><body>B</body></entry>");
  ASSERT_EQ(CompletionLineText(E, 5), u"  ");
  EXPECT_EQ(Lists(E, Blank, {0})[0], Before);
}

}  // namespace
