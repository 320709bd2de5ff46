/*
 * Keeps a table of named commands and fills it with the ones the program windows share. Filling
 * the table runs nothing: each entry is a closure that looks up the application command object
 * when it is run, asks whether the work is possible, does it and answers true or false. Most
 * entries come from small local builders that pair a query with a command, so a new one usually
 * takes a single line. Adding a name twice replaces the earlier command, so the order of the Add
 * calls decides which form stays. The key commands for the shortcuts list are kept apart from the
 * named ones.
 */
#include "App/Commands/NamedCommands_y.h"

#include <algorithm>
#include <utility>

#include "App/Commands/DialogCommands_y.h"
#include "App/Commands/Facades_y.h"
#include "App/Commands/FileSchema_y.h"
#include "Commands/Command_xI.h"
#include "Controls/MessageBoxes_y.h"
#include "Editor/Editor_xT.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "System/ResourceStrings_y.h"
#include "ToolWindows/Files/ArchiveSnippetsWindows_y.h"
#include "ToolWindows/Files/ArchiveToolWindow_y.h"
#include "ToolWindows/Files/FilesToolWindow_y.h"
#include "ToolWindows/Files/SnippetsToolWindow_y.h"
#include "XMLProcessor/TransformationScenarios_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

// Runs Command on the application command object; false without one.
bool WithFiles(const std::function<bool(IxFiles&)>& Command) {
  // The object is looked up on each run and not kept, so the table can be filled before it exists.
  // The reference held here keeps it alive until Command returns.
  const Ref<IxFiles> Files = FilesInstance();
  return Files && Command(*Files);
}

}  // namespace

// Replacing in place keeps the names distinct, which lets Run stop at its first match.
void TyNamedCommands::Add(StringView Name, TyCommand Command) {
  for (auto& [Own, Existing] : _Commands)
    if (Own == Name) {
      Existing = std::move(Command);
      return;
    }
  // The name is copied into a String, so the caller's text may be temporary, unlike the texts
  // given to AddListed.
  _Commands.emplace_back(String(Name), std::move(Command));
}

// Caption and Hint are stored as views without a copy. Nothing is checked for duplicates, and the
// entry does not become known to Has, Run or Names, which read the other table.
void TyNamedCommands::AddListed(StringView Caption, StringView Hint, TShortCut ShortCut,
                                std::function<void()> Execute) {
  _Listed.push_back({Caption, Hint, ShortCut, std::move(Execute)});
}

bool TyNamedCommands::Has(StringView Name) const {
  return std::any_of(_Commands.begin(), _Commands.end(), [Name](const auto& C) { return C.first == Name; });
}

// Result is written only when the command was found, so a caller that passes it for an unknown
// name gets its old value back. The return value tells whether the name exists, and Result whether
// the work was done.
bool TyNamedCommands::Run(StringView Name, bool* Result) {
  for (const auto& [Own, Command] : _Commands)
    if (Own == Name) {
      // A copy: the command may add to the table while it runs.
      const TyCommand Run = Command;
      // The loop is left right after the call and the table is not touched again. An Add made by
      // the command can move the entries in memory, which would leave the loop's references
      // dangling.
      const bool Done = Run();
      if (Result) *Result = Done;
      return true;
    }
  return false;
}

// The names are copied and then sorted, so the table keeps its own order and the result stays
// valid after a later Add.
std::vector<String> TyNamedCommands::Names() const {
  std::vector<String> Names;
  for (const auto& Entry : _Commands) Names.push_back(Entry.first);
  std::sort(Names.begin(), Names.end());
  return Names;
}

// The closures stored here outlive this function, so they capture member pointers and other values
// by copy. Commands is captured by reference only in the local builders, which are used before the
// function returns.
void AddProgramCommands(TyNamedCommands& Commands) {
  // File
  Commands.Add(u"SaveAll",
               [] { return WithFiles([](IxFiles& F) { return F.CanSaveAll() && F.SaveAllWithAsking(true); }); });
  // Print is reached only when CanPrint agrees, and its answer becomes the command's answer.
  Commands.Add(u"Print", [] {
    return WithFiles([](IxFiles& F) {
      const Ref<IxFile> Active = F.getActive();
      return Active->CanPrint() && Active->Print();
    });
  });
  Commands.Add(u"ConvertCSVFileToXML", [] {
    return WithFiles([](IxFiles& F) {
      // The conversion's success is read from the number of open documents. Going from 2 to 3
      // answers true, while staying at 2, as when nothing was converted, answers false.
      const Integer Before = F.getCount();
      F.ConvertCSVToXML(nullptr);
      return F.getCount() > Before;
    });
  });
  Commands.Add(u"ConvertExcelFileToXML", [] {
    return WithFiles([](IxFiles& F) {
      const Integer Before = F.getCount();
      // When the query refuses, the count cannot have grown, so the comparison below answers false
      // without a separate branch.
      if (F.CanConvertExcelToXML()) F.ConvertExcelToXML(nullptr);
      return F.getCount() > Before;
    });
  });

  // Tools
  Commands.Add(u"CustomizeXMLCatalogs",
               [] { return WithFiles([](IxFiles& F) { return F.CustomizeXMLCatalogs(nullptr, nullptr); }); });
  Commands.Add(u"SetupXSLTransformation", [] {
    return WithFiles([](IxFiles& F) {
      // Asked for by name, the command tells the user why it cannot run instead of failing
      // silently.
      if (!F.CanSetupXSLTransformation()) {
        MessageBoxOK(LoadResText(SetupNeedsSavedXMLMessage), tmbInformation);
        return false;
      }
      F.SetupXSLTransformation();
      return true;
    });
  });
  Commands.Add(u"OpenSchemaViewer", [] {
    return WithFiles([](IxFiles& F) {
      // The count is tested first, so the active document is asked for its editor only when one is
      // open. A document without an editor ends the same way, with false and no message.
      TxEditor* Editor = F.getCount() > 0 ? F.getActive()->getEditor() : nullptr;
      if (Editor == nullptr) return false;
      // Asked for by name, the command has no enabled state to keep cheap:
      // a syntax that is not built yet is built now.
      if (ShowSchemaViewer(Editor->getMarkupDocument()->getFiletype(), true)) return true;
      MessageBoxOK(LoadResText(NoSchemaToViewMessage), tmbInformation);
      return false;
    });
  });

  // View: the Files tool window (it opens files through the command
  // object), where the layout places it, else floating.
  Commands.Add(u"ShowFilesWindow",
               [] { return WithFiles([](IxFiles&) { return ShowFilesToolWindow(true) != nullptr; }); });

  // Edit and Refactor: the active document's commands run as from its
  // menu, with the keyboard focus back in its editor (the Run Command box
  // had it), each only when its query agrees; the clipboard, undo and redo
  // act on the focused control.
  const auto OnDocument = [&Commands](StringView Name, bool (IxFile::*Can)(), void (IxFile::*Command)()) {
    // Can and Command are copied into the stored closure because OnDocument's parameters are gone
    // by the time it runs.
    Commands.Add(Name, [Can, Command] {
      return WithFiles([Can, Command](IxFiles& F) {
        const Ref<IxFile> Active = F.getActive();
        // The focus moves before the query is asked, so the editor has it back even when the
        // command is then refused.
        if (TxEditor* Editor = Active->getEditor(); Editor != nullptr && Editor->CanFocus()) Editor->SetFocus();
        if (!((*Active).*Can)()) return false;
        ((*Active).*Command)();
        return true;
      });
    });
  };
  // Each line pairs a query with its own command. A pair fits here when the query takes nothing
  // and returns bool, and the command takes nothing and returns void.
  OnDocument(u"CommentSelection", &IxFile::CanCommentSelection, &IxFile::CommentSelection);
  OnDocument(u"UncommentSelection", &IxFile::CanUncommentSelection, &IxFile::UncommentSelection);
  OnDocument(u"SurroundWithElementTags", &IxFile::CanSurroundWithElementTags, &IxFile::SurroundWithElementTags);
  OnDocument(u"RemoveElementTags", &IxFile::CanRemoveElementTags, &IxFile::RemoveElementTags);
  OnDocument(u"JoinElements", &IxFile::CanJoinElements, &IxFile::JoinElements);
  OnDocument(u"SplitElement", &IxFile::CanSplitElement, &IxFile::SplitElement);
  OnDocument(u"DeleteAttributes", &IxFile::CanDeleteAttributes, &IxFile::DeleteAttributes);
  OnDocument(u"DeleteAttribute", &IxFile::CanDeleteAttribute, &IxFile::DeleteAttribute);
  OnDocument(u"RenameElements", &IxFile::CanRenameElements, &IxFile::RenameElements);
  OnDocument(u"RenameNamespacePrefix", &IxFile::CanRenameNamespacePrefix, &IxFile::RenameNamespacePrefix);
  OnDocument(u"CopyTextInSelection", &IxFile::CanCopyTextInSelection, &IxFile::CopyTextInSelection);
  OnDocument(u"DeleteTextInSelection", &IxFile::CanDeleteTextInSelection, &IxFile::DeleteTextInSelection);
  OnDocument(u"LowercaseTextInSelection", &IxFile::CanLowercaseTextInSelection, &IxFile::LowercaseTextInSelection);
  OnDocument(u"UppercaseTextInSelection", &IxFile::CanUppercaseTextInSelection, &IxFile::UppercaseTextInSelection);
  OnDocument(u"FormatDocument", &IxFile::CanFormatDocument, &IxFile::FormatDocument);
  OnDocument(u"SmartIndentDocument", &IxFile::CanSmartIndentDocument, &IxFile::SmartIndentDocument);
  OnDocument(u"SmartIndentSelectedLines", &IxFile::CanSmartIndentSelectedLines, &IxFile::SmartIndentSelectedLines);
  OnDocument(u"ZoomIn", &IxFile::CanZoomIn, &IxFile::ZoomIn);
  OnDocument(u"ZoomOut", &IxFile::CanZoomOut, &IxFile::ZoomOut);
  OnDocument(u"ResetZoom", &IxFile::CanResetZoom, &IxFile::ResetZoom);
  // Folding needs its own builder because the query and the command take two arguments. Both must
  // get the same operation and selection, or the query would answer for a different action than
  // the one carried out.
  const auto Fold = [&Commands](StringView Name, TyFoldingOperation Operation, TyFoldingSelection Selection) {
    Commands.Add(Name, [Operation, Selection] {
      return WithFiles([Operation, Selection](IxFiles& F) {
        const Ref<IxFile> Active = F.getActive();
        if (!Active->CanExecuteFoldingService(Operation, Selection)) return false;
        Active->ExecuteFoldingService(Operation, Selection);
        return true;
      });
    });
  };
  // The four names combine two operations with two selections. FoldCurrent, for example, is
  // foFoldDeep on fsCurrent, so it uses the deep operation just as FoldAll does.
  Fold(u"FoldAll", TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsAll);
  Fold(u"UnfoldAll", TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsAll);
  Fold(u"FoldCurrent", TyFoldingOperation::foFoldDeep, TyFoldingSelection::fsCurrent);
  Fold(u"UnfoldCurrent", TyFoldingOperation::foUnfoldDeep, TyFoldingSelection::fsCurrent);
  // These pairs belong to the command object and not to a document. The focus is left where it is,
  // because moving it to the editor would change which control is acted on.
  const auto ByFocus = [&Commands](StringView Name, bool (IxFiles::*Can)(), void (IxFiles::*Command)()) {
    Commands.Add(Name, [Can, Command] {
      return WithFiles([Can, Command](IxFiles& F) {
        if (!(F.*Can)()) return false;
        (F.*Command)();
        return true;
      });
    });
  };
  ByFocus(u"CopyToClipboard", &IxFiles::CanCopyToClipboard, &IxFiles::CopyToClipboard);
  ByFocus(u"CutToClipboard", &IxFiles::CanCutToClipboard, &IxFiles::CutToClipboard);
  ByFocus(u"PasteFromClipboard", &IxFiles::CanPasteFromClipboard, &IxFiles::PasteFromClipboard);
  ByFocus(u"Undo", &IxFiles::CanUndo, &IxFiles::Undo);
  ByFocus(u"Redo", &IxFiles::CanRedo, &IxFiles::Redo);

  // Schema
  // A command of the active document, run when its query allows it.
  const auto OnActive = [](bool (IxFile::*Can)(), void (IxFile::*Command)()) {
    // Returns the command instead of adding it, so that it can also be called directly, as
    // GenerateSampleXML does. Unlike OnDocument it leaves the focus alone. The inner closure may
    // capture by reference because WithFiles calls it before returning.
    return [Can, Command] {
      return WithFiles([&](IxFiles& F) {
        const Ref<IxFile> Active = F.getActive();
        if (!(*Active.*Can)()) return false;
        (*Active.*Command)();
        return true;
      });
    };
  };
  Commands.Add(u"AssociateDTDOrSchema", OnActive(&IxFile::CanAssociateDTDOrSchema, &IxFile::AssociateDTDOrSchema));
  Commands.Add(u"GenerateSampleXMLFromDTD",
               OnActive(&IxFile::CanGenerateSampleXMLFromDTD, &IxFile::GenerateSampleXMLFromDTD));
  Commands.Add(u"GenerateSampleXMLFromRelaxNGSchema",
               OnActive(&IxFile::CanGenerateSampleXMLFromRelaxNGSchema, &IxFile::GenerateSampleXMLFromRelaxNGSchema));
  Commands.Add(u"GenerateSampleXMLFromXMLSchema",
               OnActive(&IxFile::CanGenerateSampleXMLFromXMLSchema, &IxFile::GenerateSampleXMLFromXMLSchema));
  // The sample of whichever grammar the active document is.
  Commands.Add(u"GenerateSampleXML", [OnActive] {
    // Each OnActive call builds a command and the trailing parentheses run it at once. The or
    // stops at the first one that answers true, so at most one sample is generated. For an XML
    // Schema the first two queries refuse and the third pair runs; when all three refuse, the
    // answer is false.
    return OnActive(&IxFile::CanGenerateSampleXMLFromDTD, &IxFile::GenerateSampleXMLFromDTD)() ||
           OnActive(&IxFile::CanGenerateSampleXMLFromRelaxNGSchema, &IxFile::GenerateSampleXMLFromRelaxNGSchema)() ||
           OnActive(&IxFile::CanGenerateSampleXMLFromXMLSchema, &IxFile::GenerateSampleXMLFromXMLSchema)();
  });
  Commands.Add(u"GenerateDTDFromSampleXML", OnActive(&IxFile::CanGenerateDTD, &IxFile::GenerateDTD));
  Commands.Add(u"GenerateRelaxNGSchemaFromSampleXML",
               OnActive(&IxFile::CanGenerateRelaxNGSchema, &IxFile::GenerateRelaxNGSchema));
  Commands.Add(u"GenerateXMLSchemaFromSampleXML", OnActive(&IxFile::CanGenerateXMLSchema, &IxFile::GenerateXMLSchema));
  Commands.Add(u"LearnXMLStructure", OnActive(&IxFile::CanLearnXMLStructure, &IxFile::LearnXMLStructure));
  // The wizard's template: its dialog first, then the new document.
  Commands.Add(u"NewXMLFileWithDTDOrSchema", [] {
    return WithFiles([](IxFiles& F) {
      String Error;
      const String Template =
          CyPathSyntax::ToURLSyntax(AppFiletypesPath() + u"XML File/XML File with DTD or Schema.xml");
      // Error is filled by the call. A false answer that leaves it empty shows no message.
      if (F.LoadTemplate(Template, MainWindowModels().Servers, Error)) return true;
      if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
      return false;
    });
  });
  Commands.Add(u"CustomizeFrameworks",
               [] { return WithFiles([](IxFiles&) { return CustomizeFrameworksOfOpenDocuments(); }); });

  // Preferences and Help
  AddPreferencesCommands(Commands);

  // Archive and Snippets windows: shown for the documents of the command
  // object, which their double-clicks open and insert into.
  auto ShowWindow = [](StringView WindowID) {
    // WindowID is kept as a view inside the stored command, so it has to name text that lives as
    // long as the table, such as the constants passed below.
    return [WindowID] {
      return WithFiles([&](IxFiles&) { return ShowArchiveOrSnippetsWindow(WindowID, true) != nullptr; });
    };
  };
  Commands.Add(u"ShowArchiveWindow", ShowWindow(ArchiveToolWindowID));
  Commands.Add(u"ShowSnippetsWindow", ShowWindow(SnippetsToolWindowID));
}

// Changed is copied into each command that uses it, so whatever it refers to must live as long as
// the table. It may be empty, and is tested before each call because calling an empty
// std::function throws.
void AddPreferencesCommands(TyNamedCommands& Commands, std::function<void()> Changed) {
  // A dialog of the command object: it acts on OK only; the window follows
  // whatever the answer (a cancelled dialog changed nothing).
  auto Dialog = [&Commands, Changed](StringView Name, void (IxFiles::*Command)()) {
    // The dialog methods return nothing, so the answer is true whenever the command object exists.
    // False means only that there was none, and then Changed is not called either.
    Commands.Add(Name, [Command, Changed] {
      const bool Done = WithFiles([Command](IxFiles& F) {
        (F.*Command)();
        return true;
      });
      if (Done && Changed) Changed();
      return Done;
    });
  };
  Dialog(u"OpenGeneralOptionsDialog", &IxFiles::OpenGeneralOptionsDialog);
  Dialog(u"CustomizeColors", &IxFiles::CustomizeColors);
  Dialog(u"OpenEditorOptionsDialog", &IxFiles::OpenEditorOptionsDialog);
  Dialog(u"OpenWorkspaceOptionsDialog", &IxFiles::OpenWorkspaceOptionsDialog);
  Dialog(u"CustomizeLanguage", &IxFiles::CustomizeLanguage);
  Dialog(u"OpenXMLCompletionOptionsDialog", &IxFiles::OpenXMLCompletionOptionsDialog);
  Dialog(u"OpenXMLFormattingOptionsDialog", &IxFiles::OpenXMLFormattingOptionsDialog);
  Dialog(u"OpenXMLValidationOptionsDialog", &IxFiles::OpenXMLValidationOptionsDialog);
  Dialog(u"OpenXPathEvaluationOptionsDialog", &IxFiles::OpenXPathEvaluationOptionsDialog);
  Dialog(u"OpenXSLTTransformationOptionsDialog", &IxFiles::OpenXSLTTransformationOptionsDialog);
  Dialog(u"ShowHelpContents", &IxFiles::ShowHelpContents);
  Dialog(u"ShowHelpSearch", &IxFiles::ShowHelpSearch);
  Dialog(u"ShowOnlineContactUs", &IxFiles::ShowOnlineContactUs);
  Dialog(u"ShowOnlineFAQ", &IxFiles::ShowOnlineFAQ);
  Dialog(u"ShowAbout", &IxFiles::ShowAbout);
  // A second name for the same method as ShowAbout, so both names show the same thing.
  Dialog(u"OpenAboutDialog", &IxFiles::ShowAbout);
  // CustomizeFonts reports an answer of its own, so it is added without Dialog. Changed runs only
  // when that answer is true, whereas Dialog's commands call it after every run.
  Commands.Add(u"CustomizeFonts", [Changed] {
    const bool Done = WithFiles([](IxFiles& F) { return F.CustomizeFonts(); });
    if (Done && Changed) Changed();
    return Done;
  });
  // Follows the same pattern as the fonts command: a false answer skips Changed and is passed on
  // to the caller.
  Commands.Add(u"CustomizeIndentation", [Changed] {
    const bool Done = WithFiles([](IxFiles& F) { return F.CustomizeIndentation(); });
    if (Done && Changed) Changed();
    return Done;
  });
  // This command and those below it do not call Changed. Here the dialog's own answer is returned.
  Commands.Add(u"CustomizeShortcuts", [] { return WithFiles([](IxFiles& F) { return F.CustomizeShortcuts(); }); });
  Commands.Add(u"CustomizeFrameworks", [] {
    return WithFiles([](IxFiles& F) {
      F.CustomizeFrameworks(nullptr, MainWindowModels().Servers);
      return true;
    });
  });
  // The server list is fetched from the main window's models at each run, so the dialog works on
  // the list of that moment. The method's result is not used, and the command answers true once it
  // returns.
  Commands.Add(u"CustomizeServers", [] {
    return WithFiles([](IxFiles& F) {
      F.CustomizeServers(MainWindowModels().Servers);
      return true;
    });
  });
  Commands.Add(u"CustomizeSnippets", [] {
    return WithFiles([](IxFiles& F) {
      F.CustomizeSnippets(MainWindowModels().Snippets);
      return true;
    });
  });
}
