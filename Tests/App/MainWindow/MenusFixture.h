// A main menu bar and toolbar of the main window's shape (the designed
// anchors and buttons at their places) over one action manager, real
// editors for the documents and application commands that serve only what
// the menus ask.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Commands/FilesNil_y.h"
#include "Controls/Form_y.h"
#include "Controls/Menus/MenuBars_y.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Platform/Gui/TaskDialog_y.h"
#include "System/Values_y.h"

namespace mwtest {

// A document over a real editor.
class TyMenusFile : public TxFileNil {
 public:
  explicit TyMenusFile(TxEditor* Editor) : Editor(Editor) {}
  TxEditor* getEditor() override { return Editor; }
  String getCaptionShortUSER() override { return Editor->getCaptionShortUSER(); }
  bool CanSnippet() override { return Editor != nullptr; }
  void Snippet(StringView Text) override { Snippets.emplace_back(Text); }
  TxEditor* Editor;
  std::vector<String> Snippets;
};

// The application commands the menus use: the documents, opening by URL
// (a URL holding "missing" fails), the templates and the processor
// buttons' queries.
class TyMenusFiles : public TxFilesNil {
 public:
  Ref<IxFile> getActive() override { return Active ? Ref<IxFile>(Active) : FileNil(); }
  Integer getCount() override { return static_cast<Integer>(Documents.size()); }
  Ref<IxFile> getFiles(Integer Index) override {
    return Index >= 1 && Index <= getCount() ? Ref<IxFile>(Documents[static_cast<size_t>(Index - 1)]) : FileNil();
  }
  bool OpenURL(StringView URL, String& Error, const Ref<IyUTF8ToCharErrorHandler>&) override {
    Opened.emplace_back(URL);
    if (URL.find(u"missing") == StringView::npos) return true;
    Error = u"Cannot open the file.";
    return false;
  }
  bool CanValidate() override { return Active != nullptr; }
  bool CanXSLTransform() override { return XSLTransform; }
  bool CanLoadTemplate() override { return true; }
  bool LoadTemplate(StringView URL, TyModel*, String&) override {
    Loaded.emplace_back(URL);
    return true;
  }
  Ref<IyTemplateGroup> getFiletypeTemplates() override { return FiletypeTemplates; }
  Ref<IyTemplateGroup> getFixedTemplates() override { return FixedTemplates; }
  Ref<IyTemplateGroup> getUserTemplates() override { return UserTemplates; }
  TxWorkspaceOptions getWorkspaceOptions() override { return WorkspaceOptions; }
  TxTextOptions getTextOptions() override { return TextOptions; }
  void setIsXMLElementNavigatorVisible(bool Value) override { NavigatorVisible = Value; }
  void setIsXMLErrorBarVisible(bool Value) override { ErrorBarVisible = Value; }

  Ref<TyMenusFile> Active;
  std::vector<Ref<TyMenusFile>> Documents;
  std::vector<String> Opened, Loaded;
  bool XSLTransform = false;
  TxWorkspaceOptions WorkspaceOptions = 0;
  TxTextOptions TextOptions = 0;
  bool NavigatorVisible = false, ErrorBarVisible = false;
  Ref<IyTemplateGroup> FiletypeTemplates, FixedTemplates, UserTemplates;
};

class MenusFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBounds(0, 0, 900, 400);
    Bar = new TActionMainMenuBarW(&Form);
    Bar->SetParent(&Form);
    Bar->SetActionManager(&Manager);
    Toolbar = new TActionToolBarW(&Form);
    Toolbar->SetParent(&Form);
    Toolbar->SetActionManager(&Manager);
    // The menus, in the main window's order; the places the handlers check.
    Menu(u"&File", {u"File_New", u"File_NewFile", u"File_NewFromTemplates", u"File_OpenRecentPlaceholder"});
    Menu(u"&Edit", {u"Edit_Undo", u"Edit_SnippetsPlaceholder", u"Edit_FoldingPlaceholder"});
    Menu(u"F&ind", {u"Find_Find", u"Find_BookmarksPlaceholder", u"-"});
    Menu(u"&View", {u"View_ZoomPlaceholder"});
    Menu(u"&Schema", {u"Schema_GoToDTDPlaceholder", u"Schema_GoToRelaxNGSchemaPlaceholder",
                      u"Schema_GoToSchematronSchemaPlaceholder", u"Schema_GoToXMLSchemaPlaceholder"});
    Menu(u"&XML", {u"XML_Validate"});
    Menu(u"&Preferences", {u"Options_ColorSchemesPlaceHolder"});
    Menu(u"XSL&T", {u"XSLT_RunXSLTTransformation"});
    Menu(u"&Project",
         {u"Project_New", u"-", u"Project_Open", u"Project_OpenRecentProjectPlaceHolder", u"-", u"Project_SaveAs"});
    Menu(u"&Window", {u"Window_Cascade", u"-", u"Window_WindowsAnchor"});
    Action(u"Find_CreateBookmark");
    Action(u"Find_GoToBookmark");
    Action(u"Find_ClearAllBookmarks");
    // The toolbar: New File with its designed placeholder item, Validate at
    // 12, Run XSLT Transformation at 13.
    TActionClientItem* Buttons = Toolbar->ActionClient();
    for (Integer I = 0; I < 14; ++I) {
      const String Name = I == 0    ? u"File_NewFile"
                          : I == 12 ? u"XML_Validate"
                          : I == 13 ? u"XSLT_RunXSLTTransformation"
                                    : u"Button" + yInteger::ToStr(I);
      Buttons->Add()->SetAction(Action(Name));
    }
    Buttons->Items(0)->Add();
    // Shown, so that the bars make their controls and editors can edit.
    Form.Show();
    Files = New<TyMenusFiles>();
    Previous = SetTaskDialogAnswerer([this](const TyTaskDialogConfig& C) {
      Boxes.push_back(C.Content.empty() ? C.MainInstruction : C.Content);
      return 1;
    });
  }
  void TearDown() override { SetTaskDialogAnswerer(Previous); }

  // The action named Name (made when the manager has none).
  TCustomAction* Action(StringView Name) {
    if (TCustomAction* A = Manager.FindAction(Name)) return A;
    auto A = std::make_unique<TActionW>();
    A->Name = String(Name);
    A->SetCaption(Name);
    return Manager.AddAction(std::move(A));
  }
  TActionClientItem* Menu(StringView Caption, std::initializer_list<const char16_t*> Items) {
    TActionClientItem* M = Bar->ActionClient()->Add();
    M->SetCaption(Caption);
    for (const char16_t* I : Items)
      if (String(I) == u"-") M->Add()->SetCaption(u"-");
      else M->Add()->SetAction(Action(I));
    return M;
  }
  // The menu bar's item of the action Name.
  TActionClientItem* ItemOf(StringView Name) {
    TActionClientItem* B = Bar->ActionClient();
    for (Integer M = 0; M < B->ItemCount(); ++M)
      for (Integer I = 0; I < B->Items(M)->ItemCount(); ++I)
        if (B->Items(M)->Items(I)->Action() && B->Items(M)->Items(I)->Action()->Name == Name)
          return B->Items(M)->Items(I);
    return nullptr;
  }
  static std::vector<String> Captions(TActionClientItem* Items, Integer From = 0, Integer To = -1) {
    std::vector<String> R;
    for (Integer I = From; I < (To < 0 ? Items->ItemCount() : To); ++I) R.push_back(Items->Items(I)->Caption());
    return R;
  }
  // A document over a new editor with Text at URL.
  Ref<TyMenusFile> Document(StringView URL, StringView Text) {
    auto* E = new TxEditor(&Form);
    E->SetParent(&Form);
    E->SetBounds(0, 60, 300, 100);
    E->LoadText(New<CyURL>(URL), true, Text);
    return New<TyMenusFile>(E);
  }

  TyForm Form{nullptr};
  TActionManagerW Manager{&Form};
  TActionMainMenuBarW* Bar = nullptr;
  TActionToolBarW* Toolbar = nullptr;
  Ref<TyMenusFiles> Files;
  std::vector<String> Boxes;
  TyTaskDialogAnswerer Previous;
};

using Texts = std::vector<String>;

}  // namespace mwtest
