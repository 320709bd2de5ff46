// The command object, its parameters and the do-nothing interpreter.
#include <gtest/gtest.h>

#include "Editor/EditorCMD_xT.h"
#include "System/Exceptions_y.h"

namespace {

// The preset false and error text make a command that no interpreter handles read as failed;
// whoever executes it has to set both.
TEST(EditorCMD, NewCommandCarriesFalseAndTheDefaultError) {
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdSave);
  EXPECT_EQ(C->getCommand(), TxEditorCommand::cmdSave);
  EXPECT_FALSE(C->getResult());
  EXPECT_EQ(C->getError(), u"Cannot execute the command at this moment, please try again later.");
  C->setError(u"");
  C->setResult(true);
  EXPECT_EQ(C->getError(), u"");
  EXPECT_TRUE(C->getResult());
}

TEST(EditorCMD, ParametersByPositionAndMissingOnesReadAsZero) {
  Ref<IxEditorCMD> None = NewEditorCMD(TxEditorCommand::cmdText);
  // Positions start at 1. std::get throws on another type, so this also proves that a missing
  // parameter holds an Int64.
  EXPECT_EQ(std::get<Int64>(None->getParams(1)), 0);
  Ref<IxEditorCMD> Two = NewEditorCMD(TxEditorCommand::cmdText, {String(u"ab"), true});
  EXPECT_EQ(VariantToString(Two->getParams(1)), u"ab");
  EXPECT_TRUE(VariantToBoolean(Two->getParams(2)));
  // Past the last: the integer 0, read as false, 0, "0" and nil.
  const TyVariant Missing = Two->getParams(3);
  EXPECT_FALSE(VariantToBoolean(Missing));
  EXPECT_EQ(VariantToInt64(Missing), 0);
  EXPECT_EQ(VariantToString(Missing), u"0");
  EXPECT_FALSE(VariantToObject(Missing));
}

TEST(EditorCMD, VariantConversions) {
  EXPECT_EQ(VariantToInt64(TyVariant(String(u"-42"))), -42);
  // True converts to -1, not 1, so code must not compare the number with 1. In the other direction
  // 7 reads as true.
  EXPECT_EQ(VariantToInt64(TyVariant(true)), -1);
  EXPECT_TRUE(VariantToBoolean(TyVariant(Int64(7))));
  // 3000000000 is above the 32-bit signed maximum of 2147483647, so a narrower step on the way
  // would show.
  EXPECT_EQ(VariantToString(TyVariant(Int64(3000000000))), u"3000000000");
  // Trailing characters fail the whole conversion; it does not stop at 12.
  EXPECT_THROW(VariantToInt64(TyVariant(String(u"12x"))), EConvertError);
  EXPECT_THROW(VariantToObject(TyVariant(String(u"x"))), EConvertError);
  Ref<IxEditorCMD> Inner = NewEditorCMD(TxEditorCommand::cmdNone);
  Ref<IxEditorCMD> Back = VariantToInterface<IxEditorCMD>(TyVariant(Ref<IxObject>(Inner)));
  EXPECT_TRUE(Back == Inner);
}

// Mapping returns a cmdNone command rather than null, so a caller can ask for getCommand at once.
// Exec and ExecAfter hand back the very object they got, with its error unchanged.
TEST(EditorCMD, NilInterpreterMapsNothingAndPassesCommandsOn) {
  Ref<IxEditorCMDInterpreter> Nil = New<TxEditorCMDInterpreterNIL>();
  for (uint16_t Key : {uint16_t(0), uint16_t(13), uint16_t(0x41), uint16_t(0xFFFF)})
    for (TxShiftState Keys : {TxShiftState(0), TxShiftState(1), TxShiftState(7)}) {
      EXPECT_EQ(Nil->MapKeyDown(Key, Keys)->getCommand(), TxEditorCommand::cmdNone);
      EXPECT_EQ(Nil->MapKeyUp(Key, Keys)->getCommand(), TxEditorCommand::cmdNone);
      EXPECT_EQ(Nil->MapKeyPress(static_cast<Char>(Key), Keys)->getCommand(), TxEditorCommand::cmdNone);
    }
  Ref<IxEditorCMD> C = NewEditorCMD(TxEditorCommand::cmdUndo);
  EXPECT_TRUE(Nil->Exec(C) == C);
  EXPECT_TRUE(Nil->ExecAfter(C) == C);
  EXPECT_EQ(C->getError(), EditorCMDDefaultError);
}

// Inserting an enumerator in the middle would shift the later values; these samples along the
// range catch that.
TEST(EditorCMD, CommandValuesKeepTheirNumbers) {
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdLoadBinary), 2);
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdMoveCaretTo), 9);
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdScrollPageLeft), 32);
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdCopyToClipboard), 42);
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdText), 52);
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdAutoCompleteSmartBeginTag), 62);
  EXPECT_EQ(static_cast<int>(TxEditorCommand::cmdShowCodeCompletion), 68);
  EXPECT_EQ(EditorCommandCount, 81);
  // Each enumerator becomes one bit of the mask, and the two together give 16 + 1 = 17.
  EXPECT_EQ(BlockUpdates({TxEditorBlockUpdate::BlockUpdateCanvas, TxEditorBlockUpdate::BlockUpdateUndoRedo}), 17);
}

}  // namespace
