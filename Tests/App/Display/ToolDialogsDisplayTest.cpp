// The XML catalogs dialog, the XSLT transformation set-up and the schema
// viewer in the running program, each run from its menu by keys:
// the catalogs dialog cancelled leaves every settings file as it was and
// confirmed with a catalog picked in the file dialog writes
// "XMLCatalogs.xml", through which the schema viewer then finds a DTD the
// document names only by its public identifier; the set-up confirmed with
// a stylesheet typed writes the scenario row. Without Xvfb, xdotool or the
// program the tests skip.
//
// TAVRIX_APP_SCREENSHOTS=<folder> keeps the grabs (PPM).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "App/Display/ProgramFixture.h"

namespace {

using namespace TavrixDisplay;

// Every file below Folder with its bytes.
std::map<std::string, std::string> ToolDialogsFilesBelow(const std::filesystem::path& Folder) {
  std::map<std::string, std::string> Files;
  if (!std::filesystem::exists(Folder)) return Files;
  for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
    if (E.is_regular_file()) Files[std::filesystem::relative(E.path(), Folder).string()] = ReadFile(E.path());
  return Files;
}

class ToolDialogsDisplay : public TyProgramFixture {
 protected:
  std::filesystem::path UserFolder() const { return Root / "config" / "Tavrix 22"; }
  xcb_window_t Titled(const std::string& Title) {
    return Screen->WaitWindow([&](const std::string& T) { return T == Title; }, 30s, [this] { return ChildEnded(); });
  }
  void Key(const std::string& K) { Xdotool({"key", "--delay", "80", K}); }
  void Type(const std::string& Text) { Xdotool({"type", "--delay", "30", Text}); }
  // The menu item of the keys (Alt and the menu's letter, the item's
  // letter); the dialog titled DialogTitle, focused.
  xcb_window_t RunCommand(xcb_window_t Document, const std::string& Menu, const std::string& Item,
                          const std::string& DialogTitle) {
    MenuKeys(Document, Menu, {Item});
    const xcb_window_t Dialog = Titled(DialogTitle);
    if (Dialog != 0) {
      Focus(Dialog);
      std::this_thread::sleep_for(400ms);
    }
    return Dialog;
  }
  // Keeps W's picture once two grabs in a row agree and it has been
  // painted: a dialog uncovered by one that closed is black until the
  // program repaints it, which under load comes late.
  void KeepSteady(xcb_window_t W, const std::string& Name) { Keep(PaintedGrab(W), Name); }
  // The text Read answers once it holds each of Parts, or the last one
  // when the time is up: the program writes its settings files after its
  // dialog has gone, so a file read as the dialog goes may not be there
  // yet.
  std::string AwaitText(const std::function<std::string()>& Read, const std::vector<std::string>& Parts) {
    std::string Text;
    const auto End = TyClock::now() + 20s;
    do {
      Text = Read();
      if (std::all_of(Parts.begin(), Parts.end(),
                      [&](const std::string& P) { return Text.find(P) != std::string::npos; }))
        break;
      std::this_thread::sleep_for(100ms);
    } while (TyClock::now() < End && !ChildEnded());
    return Text;
  }
  void Quit(xcb_window_t Document) {
    Screen->SendDeleteWindow(Document);
    const auto Status = WaitChild(60s);
    ASSERT_TRUE(Status.has_value()) << "the program did not end";
    EXPECT_EQ(*Status, 0);
  }
};

TEST_F(ToolDialogsDisplay, CatalogsCancelledChangeNothingAndConfirmedResolveADTD) {
  // The DTD lies only where the catalog says; the document names a
  // system identifier that does not exist.
  const std::filesystem::path DTD = WriteDocument("dtds/note.dtd",
                                                  "<!ELEMENT note (to, body)>\n<!ELEMENT to (#PCDATA)>\n"
                                                  "<!ELEMENT body (#PCDATA)>\n");
  const std::filesystem::path Catalog =
      WriteDocument("catalog.xml",
                    "<catalog xmlns='urn:oasis:names:tc:entity:xmlns:xml:catalog'>\n"
                    "<public publicId='-//Tavrix Test//DTD Note//EN' uri='dtds/note.dtd'/>\n"
                    "<systemSuffix systemIdSuffix='nowhere/note.dtd' uri='dtds/note.dtd'/>\n</catalog>\n");
  const std::filesystem::path Doc = WriteDocument(
      "note.xml", "<!DOCTYPE note PUBLIC \"-//Tavrix Test//DTD Note//EN\" \"nowhere/note.dtd\">\n<note/>\n");
  // The document with the DTD is opened once the catalog applies: its
  // identifiers are resolved when it is read.
  const std::filesystem::path Other = WriteDocument("other.xml", "<other/>\n");
  Start(Other);
  const xcb_window_t W = DocumentWindow(Other);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const auto Before = ToolDialogsFilesBelow(UserFolder());

  xcb_window_t D = RunCommand(W, "alt+n", "l", "Manage XML Catalogs");
  ASSERT_NE(D, 0u) << "the catalogs dialog did not open";
  KeepSteady(D, "xml-catalogs-empty");
  Key("Escape");
  WaitGone(D, 5s);
  EXPECT_EQ(ToolDialogsFilesBelow(UserFolder()), Before) << "Cancel changed a settings file";

  D = RunCommand(W, "alt+n", "l", "Manage XML Catalogs");
  ASSERT_NE(D, 0u);
  // Browse is pressed once the Add menu is open: a key sent before would
  // go to the dialog and the menu would wait with nothing chosen.
  MenuKeys(D, "alt+a", {});
  Keep(SettledGrab(Screen->Root()), "xml-catalogs-add-menu");
  Key("b");
  const xcb_window_t Pick = Titled("Select XML Catalog");
  ASSERT_NE(Pick, 0u) << "Browse opened no file dialog";
  PaintedGrab(Pick);
  Focus(Pick);
  Type(Catalog.string());
  Key("Return");
  ASSERT_TRUE(WaitGone(Pick, 30s)) << "the file dialog did not close";
  Focus(D);
  KeepSteady(D, "xml-catalogs-one");
  Key("Return");
  ASSERT_TRUE(WaitGone(D, 30s)) << "OK did not close the catalogs dialog";
  const std::string Catalogs =
      AwaitText([&] { return ReadFile(UserFolder() / "Settings" / "XMLCatalogs.xml"); }, {Catalog.string()});
  EXPECT_NE(Catalogs.find(Catalog.string()), std::string::npos) << Catalogs;

  // The schema viewer finds the DTD through the catalog.
  Focus(W);
  Key("ctrl+o");
  const xcb_window_t Open = Titled("Open File");
  ASSERT_NE(Open, 0u);
  PaintedGrab(Open);
  Focus(Open);
  Type(Doc.string());
  Key("Return");
  const xcb_window_t N = DocumentWindow(Doc);
  ASSERT_NE(N, 0u) << "the document did not open";
  SteadyGrab(N);
  const xcb_window_t V = RunCommand(N, "alt+c", "v", "Schema Viewer");
  if (V == 0) Keep(Screen->Grab(Screen->Root()), "schema-viewer-missing");
  ASSERT_NE(V, 0u) << "no schema viewer: the DTD was not found through the catalog";
  KeepSteady(V, "schema-viewer");
  Key("Escape");
  WaitGone(V, 5s);
  Screen->SendDeleteWindow(N);
  WaitGone(N, 10s);
  Quit(W);
}

TEST_F(ToolDialogsDisplay, SetupConfirmedStoresTheScenarioRow) {
  const std::filesystem::path XSL =
      WriteDocument("t.xsl",
                    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                    "<xsl:param name='p' select='1'/></xsl:stylesheet>\n");
  const std::filesystem::path Doc = WriteDocument("in.xml", "<in/>\n");
  Start(Doc);
  const xcb_window_t W = DocumentWindow(Doc);
  ASSERT_NE(W, 0u);
  SteadyGrab(W);
  const xcb_window_t D = RunCommand(W, "alt+l", "s", "Setup XSLT Transformation");
  ASSERT_NE(D, 0u) << "the set-up dialog did not open";
  // The stylesheet box has the focus in the XML role.
  Type(XSL.string());
  std::this_thread::sleep_for(300ms);
  KeepSteady(D, "setup-xslt");
  Key("Return");
  WaitGone(D, 5s);
  // The program writes the project's files after the dialog has gone: the
  // row is waited for.
  const std::string Scenarios = AwaitText(
      [&] {
        std::string Bytes;
        for (const auto& [Name, Text] : ToolDialogsFilesBelow(Root / "config"))
          if (Name.ends_with("Scenarios.xml")) Bytes = Text;
        return Bytes;
      },
      {"t.xsl", "in.xml"});
  EXPECT_NE(Scenarios.find("t.xsl"), std::string::npos) << Scenarios;
  EXPECT_NE(Scenarios.find("in.xml"), std::string::npos) << Scenarios;
  Quit(W);
}

}  // namespace
