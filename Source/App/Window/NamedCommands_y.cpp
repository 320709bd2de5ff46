/*
 * Keeps a table of commands by name, asks the user for a name and runs the matching entry, and
 * fills the table with the program's own commands. The shortcut leads through CommandKey to
 * AskAndRun, which looks the name up with Run. The program's entries fetch the application command
 * object when they run, not when they are added, so they can be registered before it exists.
 * Whether a name is known and whether its command achieved something are kept as two separate
 * answers.
 */
#include "App/Window/NamedCommands_y.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "App/Commands/DialogCommands_y.h"
#include "App/Commands/Facades_y.h"
#include "App/Commands/FileSchema_y.h"
#include "IO/Folders_y.h"
#include "IO/PathSyntax_y.h"
#include "Settings/Settings_y.h"
#include "System/Exceptions_y.h"
#include "System/ResourceStrings_y.h"
#include "Windows/Command_xI.h"
#include "Windows/Dialogs/Dialog_y.h"
#include "Windows/Editor/Editor_xT.h"
#include "Windows/MessageBoxes_y.h"

namespace {

constexpr TGUID RunCommandDialogGUID = MakeGUID("{4B7E2C91-5D3A-4F60-8E17-A2C9D05B63F8}");

// Runs Command on the application command object; false without one.
bool WithFiles(const std::function<bool(IxFiles&)>& Command) {
  const Ref<IxFiles> Files = FilesInstance();
  return Files && Command(*Files);
}

}  // namespace

// A name already in the table gets its command replaced in place, so each name occurs once and the
// first match in Run is the only one.
void TyNamedCommands::Add(StringView Name, TyCommand Command) {
  for (auto& [Own, Existing] : _Commands)
    if (Own == Name) {
      Existing = std::move(Command);
      return;
    }
  _Commands.emplace_back(String(Name), std::move(Command));
}

// Unlike Add, this appends without looking for an earlier entry, so the same caption given twice
// is listed twice. Run does not search this list.
void TyNamedCommands::AddListed(StringView Caption, StringView Hint, TShortCut ShortCut,
                                std::function<void()> Execute) {
  _Listed.push_back({Caption, Hint, ShortCut, std::move(Execute)});
}

bool TyNamedCommands::Has(StringView Name) const {
  return std::any_of(_Commands.begin(), _Commands.end(), [Name](const auto& C) { return C.first == Name; });
}

// The return value tells only whether the name is known. The command's own answer goes to Result,
// which stays untouched for an unknown name, and an exception from the command passes through to
// the caller.
bool TyNamedCommands::Run(StringView Name, bool* Result) {
  for (const auto& [Own, Command] : _Commands)
    if (Own == Name) {
      // A copy: the command may add to the table while it runs.
      const TyCommand Run = Command;
      // Neither Own nor the table's Command may be read after this call: an Add inside the command
      // can move the entries. Returning straight away also keeps the loop from going on with stale
      // iterators.
      const bool Done = Run();
      if (Result) *Result = Done;
      return true;
    }
  return false;
}

std::vector<String> TyNamedCommands::Names() const {
  std::vector<String> Names;
  for (const auto& Entry : _Commands) Names.push_back(Entry.first);
  std::sort(Names.begin(), Names.end());
  return Names;
}

// True means that the key was taken, even if the user then cancels the box.
bool TyNamedCommands::CommandKey(WORD Key, TShiftState Shift) {
  if (Key != 'P' || Shift != (ssCtrl | ssShift)) return false;
  AskAndRun();
  return true;
}

void TyNamedCommands::AskAndRun() {
  if (BeforeAsking) BeforeAsking();
  // The three %s are the label and the two button captions, in the order of the list passed to
  // CreateDialog. The edit's name "Command" is also the key that getValue reads below, so the two
  // must change together.
  const String Layout =
      u"<Dialog Width=\"413\" Height=\"128\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">"
      u"<LabelW Left=\"8\" Top=\"8\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>"
      u"<EditW Left=\"8\" Top=\"24\" Width=\"389\" Height=\"21\" Name=\"Command\" Text=\"\"/>"
      u"<PushButtonW Left=\"212\" Top=\"64\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" "
      u"OnClick=\"OK\"/>"
      u"<PushButtonW Left=\"310\" Top=\"64\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" "
      u"OnClick=\"Cancel\"/></Dialog>";
  const Ref<IyDialog> Dialog =
      CreateDialog(RunCommandDialogGUID, RunCommandCaption, Layout, {u"Command", u"OK", u"Cancel"});
  if (!Dialog->Execute()) return;
  const String Name = Dialog->getValue(u"Command");
  try {
    // Only an unknown name is reported here. Run gets no Result, so a command that answers false
    // has to tell the user why by itself.
    if (!Run(Name)) MessageBoxFormatOK(NoSuchCommandMessage, {Name}, tmbWarning);
  } catch (const std::exception& E) {
    // A command on a document closed meanwhile, or one that failed: said
    // in a box, the program and its documents stay.
    ShowExceptionBox(E);
  }
  // The keys go to the document again once the dialogs are gone.
  if (AfterRunning) AfterRunning();
}

void AddProgramCommands(TyNamedCommands& Commands) {
  // File
  Commands.Add(u"SaveAll",
               [] { return WithFiles([](IxFiles& F) { return F.CanSaveAll() && F.SaveAllWithAsking(true); }); });
  Commands.Add(u"Print", [] {
    return WithFiles([](IxFiles& F) {
      const Ref<IxFile> Active = F.getActive();
      return Active->CanPrint() && Active->Print();
    });
  });
  Commands.Add(u"ConvertCSVFileToXML", [] {
    return WithFiles([](IxFiles& F) {
      // The conversion hands back no result here, so the document count stands in for it: going
      // from 2 to 3 gives true, staying at 2 gives false.
      const Integer Before = F.getCount();
      F.ConvertCSVToXML(nullptr);
      return F.getCount() > Before;
    });
  });
  Commands.Add(u"ConvertExcelFileToXML", [] {
    return WithFiles([](IxFiles& F) {
      const Integer Before = F.getCount();
      // When the query refuses, the count stays as it was and the command answers false without a
      // message.
      if (F.CanConvertExcelToXML()) F.ConvertExcelToXML(nullptr);
      return F.getCount() > Before;
    });
  });

  // Tools
  Commands.Add(u"CustomizeXMLCatalogs",
               [] { return WithFiles([](IxFiles& F) { return F.CustomizeXMLCatalogs(nullptr, nullptr); }); });
  Commands.Add(u"SetupXSLTransformation", [] {
    return WithFiles([](IxFiles& F) {
      // A refusal is explained in a box, since AskAndRun would pass over a plain false in silence.
      if (!F.CanSetupXSLTransformation()) {
        MessageBoxOK(LoadResText(SetupNeedsSavedXMLMessage), tmbInformation);
        return false;
      }
      F.SetupXSLTransformation();
      // "Scenarios.xml" belongs to the project: the project's files are
      // written at once.
      GetSettings()->SaveAll(true);
      return true;
    });
  });
  Commands.Add(u"OpenSchemaViewer", [] {
    return WithFiles([](IxFiles& F) {
      // The active document is asked for only when at least one is open; without an editor the
      // command ends quietly with false.
      TxEditor* Editor = F.getCount() > 0 ? F.getActive()->getEditor() : nullptr;
      if (Editor == nullptr) return false;
      // Asked for by name, the command has no enabled state to keep cheap:
      // a syntax that is not built yet is built now.
      if (ShowSchemaViewer(Editor->getMarkupDocument()->getFiletype(), true)) return true;
      MessageBoxOK(LoadResText(NoSchemaToViewMessage), tmbInformation);
      return false;
    });
  });

  // Edit and Refactor

  // Schema
  // A command of the active document, run when its query allows it.
  const auto OnActive = [](bool (IxFile::*Can)(), void (IxFile::*Command)()) {
    // The member pointers are captured by value because this closure is stored in the table and
    // runs long after OnActive has returned. The inner one may capture by reference, as it is
    // called before WithFiles returns.
    return [Can, Command] {
      return WithFiles([&](IxFiles& F) {
        const Ref<IxFile> Active = F.getActive();
        // The query and the command go to the same Active object. The true below says that the
        // command was started, not how it ended.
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
    // Each OnActive call builds a command and runs it at once, and || stops at the first whose
    // query allows it. For an XML Schema document the first two queries should refuse and the
    // third command runs.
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
      // A failure that leaves Error empty is passed on as false without a box.
      if (F.LoadTemplate(Template, MainWindowModels().Servers, Error)) return true;
      if (!Error.empty()) MessageBoxOK(Error, tmbWarning);
      return false;
    });
  });
  // The command object itself is not used; going through WithFiles makes the command answer false
  // while there is none.
  Commands.Add(u"CustomizeFrameworks",
               [] { return WithFiles([](IxFiles&) { return CustomizeFrameworksOfOpenDocuments(); }); });

  // Preferences and Help
}
