// The table of commands run by name: a later command of a name replaces the
// earlier one (a window's own form of a shared command), the names come out
// sorted, an unknown name runs nothing, and the shared commands answer
// "not done" when no application command object is there to act on; a
// listed key command joins the shortcuts' action list with its key.
#include <gtest/gtest.h>

#include "App/Commands/DocumentActions_y.h"
#include "App/Commands/NamedCommands_y.h"
#include "App/Commands/PreferencesCommands_y.h"
#include "Commands/Command_xI.h"
#include "System/Utf_y.h"

namespace {

TEST(NamedCommands, ALaterCommandReplacesTheEarlierAndTheNamesComeSorted) {
  TyNamedCommands Table;
  int First = 0, Second = 0;
  Table.Add(u"Zeta", [&] { return ++First > 0; });
  Table.Add(u"Alpha", [] { return false; });
  Table.Add(u"Zeta", [&] { return ++Second < 0; });
  EXPECT_EQ(Table.Names(), (std::vector<String>{u"Alpha", u"Zeta"}));
  bool Result = true;
  EXPECT_TRUE(Table.Run(u"Zeta", &Result));
  EXPECT_EQ(First, 0);
  EXPECT_EQ(Second, 1);
  EXPECT_FALSE(Result) << "the command's own answer";
  EXPECT_FALSE(Table.Run(u"zeta")) << "names are matched exactly";
  EXPECT_FALSE(Table.Run(u""));
  EXPECT_EQ(Second, 1);
}

TEST(NamedCommands, TheSharedCommandsDoNothingWithoutTheApplicationCommandObject) {
  ASSERT_EQ(FilesInstance(), nullptr);
  TyNamedCommands Table;
  AddProgramCommands(Table);
  for (const String& Name : Table.Names()) {
    bool Result = true;
    EXPECT_TRUE(Table.Run(Name, &Result));
    EXPECT_FALSE(Result) << CharToUTF8Lenient(Name);
  }
  EXPECT_TRUE(Table.Has(u"SaveAll"));
  EXPECT_TRUE(Table.Has(u"Print"));
}

// The shortcuts dialog lists the table's key commands through an action
// list: each listed command is an action with its hint and key, and the
// action runs the command.
TEST(NamedCommands, AListedCommandJoinsTheShortcutsActionListWithItsKey) {
  TyNamedCommands Table;
  TyPreferencesCommands Commands(Table, {});
  int Ran = 0;
  Table.AddListed(u"&Open...", u"Open File", ShortCut('O', ssCtrl), [&] { ++Ran; });
  TActionManagerW* Manager = Commands.DocumentActions().getActionManagerW();
  TCustomAction* Open = nullptr;
  for (Integer I = 0; I < Manager->ActionCount(); ++I)
    if (Manager->Actions(I)->Hint() == u"Open File") Open = Manager->Actions(I);
  ASSERT_NE(Open, nullptr);
  EXPECT_EQ(Open->ShortCut(), ShortCut('O', ssCtrl));
  Open->Execute();
  EXPECT_EQ(Ran, 1);
}

}  // namespace
