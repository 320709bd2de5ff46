// The table of commands run by name: a later command of a name replaces the
// earlier one (a window's own form of a shared command), the names come out
// sorted, an unknown name runs nothing, the key takes only Ctrl+Shift+P, and
// the shared commands answer "not done" when no application command object
// is there to act on.
#include <gtest/gtest.h>

#include "App/Commands/NamedCommands_y.h"
#include "System/Utf_y.h"
#include "Windows/Command_xI.h"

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

TEST(NamedCommands, OnlyControlShiftPIsTheirKey) {
  TyNamedCommands Table;
  for (const auto& [Key, Shift] : std::vector<std::pair<WORD, TShiftState>>{
           {'P', ssCtrl}, {'P', ssShift}, {'P', ssCtrl | ssShift | ssAlt}, {'O', ssCtrl | ssShift}})
    EXPECT_FALSE(Table.CommandKey(Key, Shift)) << Key << " " << Shift;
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

}  // namespace
