// Text drag and drop of editors on a form: scripted drags (the platform's
// drag loop replaced by pointer steps) that start with a press inside the
// selection and a move past the drag threshold; drops from another editor
// and from other programs (the platform's drag events and the text
// exchange formats); automatic scrolling near the edges on the event loop's
// clock; the drop caret.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

#include "Controls/Form_y.h"
#include "Editor/LineMapper_y.h"
#include "Editor/TextDragDrop_xT.h"
#include "Editor/WrapValues_y.h"
#include "EditorSupport.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiApplication_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ClipTestSupport.h"
#include "Support/ScriptedDrag.h"
#include "System/Wrappers64_y.h"

namespace {

struct TyDragPos {
  Int64 C, L;
  friend bool operator==(const TyDragPos&, const TyDragPos&) = default;
  friend std::ostream& operator<<(std::ostream& O, const TyDragPos& P) { return O << "(" << P.C << ", " << P.L << ")"; }
};

struct TextDragDrop : ::testing::Test {
  TyForm Form{nullptr};
  TxEditor* A = nullptr;
  TxEditor* B = nullptr;
  Integer Drags = 0;

  TyWindowFunctions32 Saved;

  // The clock is virtual: presses are spaced apart on it, so none makes a
  // double click, and the scroll steps follow it. The editors' scroll bars
  // are the windows' (as the window layer's start-up sets them).
  void SetUp() override {
    UseVirtualClock(true);
    Saved = SetWindowFunctions32(TyWindowFunctions32{});
    RegisterGuiWindowFunctions();
    Form.SetBounds(50, 50, 700, 300);
    A = MakeEditor(0);
    B = MakeEditor(350);
    Form.Show();
  }
  void TearDown() override {
    SetWindowFunctions32(Saved);
    UseVirtualClock(false);
  }

  TxEditor* MakeEditor(Integer Left) {
    auto* E = new TxEditor(&Form);
    E->SetParent(&Form);
    E->SetBounds(Left, 0, 300, 200);
    E->setCharMetrics(20, 8);
    return E;
  }

  static void Load(TxEditor* E, StringView Text) {
    E->getMarkupDocument()->LoadText__PARALLEL__(PlaceholderFileURL(), false, Text);
    E->getCanvas();
    // Loading through the document bypasses Exec: the scroll ranges follow
    // the new text with the next command.
    E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveCaretToBeginOfDocument, {false}));
  }
  static String Text(TxEditor* E) { return E->getFullText(); }
  static void Select(TxEditor* E, TyDragPos Caret, TyDragPos Other) {
    E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Caret.C, Caret.L, Other.C, Other.L}));
  }
  static TyDragPos Caret(TxEditor* E) { return {E->getCharOffset(), E->getLine()}; }
  static TyDragPos Sidekick(TxEditor* E) { return {E->getCharOffset2(), E->getLine2()}; }
  static void Undo(TxEditor* E) { E->Exec(NewEditorCMD(TxEditorCommand::cmdUndo)); }

  // The client point just right of the boundary before column C of line L,
  // half a row down: it rounds to that position.
  static TPoint ClientAt(TxEditor* E, Int64 C, Int64 L) {
    const Ref<IyLineRowOffset> O = E->getLineMapper()->MarkupPoint2LineRowOffset(
        E->getMarkupDocument()->CreateMarkupPoint(static_cast<Integer>(C), static_cast<Integer>(L)));
    const TPoint W = E->getCanvas()->Canvas2Window(E->getLineRowOffsetExtent(O)->getLT()->getPoint());
    return TPoint{W.X + 1, W.Y + E->getCharHeight() / 2};
  }
  static TPoint ScreenAt(TxEditor* E, Int64 C, Int64 L) { return E->TWinControl::ClientToScreen(ClientAt(E, C, L)); }
  static TPoint Screen(TxEditor* E, TPoint Client) { return E->TWinControl::ClientToScreen(Client); }
  static QPoint Local(QWidget* W, TPoint Screen) { return W->mapFromGlobal(QPoint(Screen.X, Screen.Y)); }

  // Presses inside the selection of From at (C, L) and moves past the drag
  // threshold: the scripted drag runs; then the button comes up.
  void Drag(TxEditor* From, TyDragPos At) {
    const TPoint P = ClientAt(From, At.C, At.L);
    ++Drags;
    AdvanceVirtualClock(10000);
    InjectMouse(From, 0, 1, P);
    InjectMouse(From, 2, 0, TPoint{P.X + DragThreshold() + Drags, P.Y});
    InjectMouse(From, 1, 1, P);
  }
};

// Within one editor: a plain drop moves the text, Ctrl copies it, Escape
// cancels; each is one undo step, and the undo group is closed afterwards
// (the next typing is a step of its own).
TEST_F(TextDragDrop, MoveCopyAndCancelWithinOneEditorAreOneUndoStepEach) {
  struct TyCase {
    const char* Name;
    DWORD Keys;
    bool Escape;
    const char16_t* After;
  };
  const TyCase Cases[] = {
      {"move", 0, false, u"one three two four"},
      {"copy", MK_CONTROL, false, u"one two three two four"},
      {"cancel", 0, true, u"one two three four"},
  };
  for (const TyCase& K : Cases) {
    Load(A, u"one two three four");
    Select(A, {9, 1}, {5, 1});  // "two " with the caret at its end
    TyScriptedDrag Script;
    const DWORD Keys = MK_LBUTTON | K.Keys;
    Script.Steps = {{A->Handle(), ScreenAt(A, 15, 1), Keys},
                    {A->Handle(), ScreenAt(A, 15, 1), Keys, K.Escape},
                    {A->Handle(), ScreenAt(A, 15, 1), Keys & ~DWORD(MK_LBUTTON)}};
    Drag(A, {6, 1});
    EXPECT_EQ(Text(A), K.After) << K.Name;
    EXPECT_EQ(A->getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateUndoRedo), 0) << K.Name;
    EXPECT_EQ(A->getOLEActiveTextDragDropListener(), nullptr) << K.Name;
    EXPECT_EQ(A->getOLEPassiveTextDragDropListener(), nullptr) << K.Name;
    if (K.Escape) continue;
    // The dropped text is selected, keeping the caret at its end.
    const Int64 At = K.Keys ? 15 : 11;
    EXPECT_EQ(Sidekick(A), (TyDragPos{At, 1})) << K.Name;
    EXPECT_EQ(Caret(A), (TyDragPos{At + 4, 1})) << K.Name;
    A->Exec(NewEditorCMD(TxEditorCommand::cmdText, {String(u"X")}));
    Undo(A);
    EXPECT_EQ(Text(A), K.After) << K.Name << ": typing after the drag is its own step";
    Undo(A);
    EXPECT_EQ(Text(A), u"one two three four") << K.Name << ": one undo takes the whole drag back";
  }
}

// A backward selection (caret at its start) keeps its direction when moved;
// a drop into the dragged selection itself is refused and changes nothing;
// just after it, the move succeeds.
TEST_F(TextDragDrop, DirectionIsKeptAndTheSelectionItselfRefusesTheDrop) {
  Load(A, u"abc def ghi");
  Select(A, {5, 1}, {8, 1});  // "def", caret at its start
  {
    TyScriptedDrag Script;
    Script.Steps = {{A->Handle(), ScreenAt(A, 1, 1)}, {A->Handle(), ScreenAt(A, 1, 1), 0}};
    Drag(A, {6, 1});
    EXPECT_EQ(Text(A), u"defabc  ghi");
    EXPECT_EQ(Caret(A), (TyDragPos{1, 1}));
    EXPECT_EQ(Sidekick(A), (TyDragPos{4, 1}));
  }
  Load(A, u"abc def ghi");
  Select(A, {8, 1}, {5, 1});
  {
    TyScriptedDrag Script;
    Script.Steps = {
        {A->Handle(), ScreenAt(A, 6, 1)}, {A->Handle(), ScreenAt(A, 7, 1)}, {A->Handle(), ScreenAt(A, 7, 1), 0}};
    Drag(A, {6, 1});
    EXPECT_EQ(Script.Effects, (std::vector<DWORD>{DROPEFFECT_MOVE, DROPEFFECT_NONE}))
        << "entering accepts, the drag-over refuses";
    EXPECT_EQ(Text(A), u"abc def ghi");
    EXPECT_EQ(A->getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateUndoRedo), 0);
  }
}

// A move that ends at the end of the dragged text itself: the inserted copy
// joins the remembered selection, which then no longer holds the dragged
// text alone. Deleting it would lose the text; the deletion is skipped and
// both copies stay, the dropped one selected, all in one undo step.
TEST_F(TextDragDrop, AMoveWhoseTextCannotBeFoundAgainDeletesNothing) {
  Load(A, u"abcd");
  Select(A, {4, 1}, {2, 1});  // "bc"
  TyScriptedDrag Script;
  Script.Steps = {{A->Handle(), ScreenAt(A, 4, 1)}, {A->Handle(), ScreenAt(A, 4, 1), 0}};
  Drag(A, {3, 1});
  EXPECT_EQ(Script.Effects.back(), DROPEFFECT_MOVE);
  EXPECT_EQ(Text(A), u"abcbcd");
  EXPECT_EQ(Sidekick(A), (TyDragPos{4, 1}));
  EXPECT_EQ(Caret(A), (TyDragPos{6, 1}));
  Undo(A);
  EXPECT_EQ(Text(A), u"abcd");
}

// Between two editors: the target gets the text selected with the caret at
// its start, the source loses it on a move; each document undoes its own
// part. A read-only target refuses, and the source keeps its text.
TEST_F(TextDragDrop, ADropFromAnotherEditorAndAReadOnlyTarget) {
  Load(A, u"alpha beta");
  Load(B, u"one two");
  Select(A, {11, 1}, {7, 1});  // "beta"
  {
    TyScriptedDrag Script;
    Script.Steps = {{B->Handle(), ScreenAt(B, 5, 1)}, {B->Handle(), ScreenAt(B, 5, 1), 0}};
    Drag(A, {8, 1});
    EXPECT_EQ(Text(A), u"alpha ");
    EXPECT_EQ(Text(B), u"one betatwo");
    EXPECT_EQ(Caret(B), (TyDragPos{5, 1}));
    EXPECT_EQ(Sidekick(B), (TyDragPos{9, 1}));
    Undo(B);
    EXPECT_EQ(Text(B), u"one two");
    Undo(A);
    EXPECT_EQ(Text(A), u"alpha beta");
  }
  Select(A, {11, 1}, {7, 1});
  B->setIsReadOnly(true);
  {
    TyScriptedDrag Script;
    Script.Steps = {
        {B->Handle(), ScreenAt(B, 5, 1)}, {B->Handle(), ScreenAt(B, 5, 1)}, {B->Handle(), ScreenAt(B, 5, 1), 0}};
    Drag(A, {8, 1});
    EXPECT_EQ(Script.Effects, (std::vector<DWORD>{DROPEFFECT_MOVE, DROPEFFECT_NONE}))
        << "entering accepts, the drag-over refuses";
    EXPECT_EQ(Text(A), u"alpha beta");
    EXPECT_EQ(Text(B), u"one two");
    EXPECT_EQ(B->getOLEPassiveTextDragDropListener(), nullptr);
  }
  // A source made read-only during a move still closes its undo group, and
  // deletes nothing.
  B->setIsReadOnly(false);
  Select(A, {11, 1}, {7, 1});
  {
    TyScriptedDrag Script;
    Script.Steps = {{B->Handle(), ScreenAt(B, 1, 1)}, {B->Handle(), ScreenAt(B, 1, 1), 0}};
    Script.AfterFirstStep = [&] { A->setIsReadOnly(true); };
    Drag(A, {8, 1});
    EXPECT_EQ(Text(B), u"betaone two");
    EXPECT_EQ(Text(A), u"alpha beta");
    EXPECT_EQ(A->getBlockUpdateDepth(TxEditorBlockUpdate::BlockUpdateUndoRedo), 0);
    EXPECT_EQ(A->getOLEActiveTextDragDropListener(), nullptr);
  }
  A->setIsReadOnly(false);
  Undo(B);
  B->setIsReadOnly(true);
  // A drop delivered all the same inserts nothing into a read-only editor.
  TyBlockData Data;
  Data.Blocks[CF_UNICODETEXT] = Wide(String(u"x") + u'\0');
  DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  B->getDropTarget()->DragEnter(&Data, MK_LBUTTON, ScreenAt(B, 1, 1), Effect);
  Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  B->getDropTarget()->Drop(&Data, 0, ScreenAt(B, 1, 1), Effect);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
  EXPECT_EQ(Text(B), u"one two");
}

// Another program's text: through the platform's drag events (MIME text)
// and as the exchange formats' blocks (Unicode and ANSI). The drop is
// selected with the caret at its start; over the gutter it is refused.
TEST_F(TextDragDrop, TextFromOtherProgramsAndTheGutter) {
  Load(B, u"one two");
  QWidget* W = B->Handle()->Widget;
  ASSERT_TRUE(W->acceptDrops());
  QMimeData Mime;
  Mime.setText("six");
  const QPoint P = Local(W, ScreenAt(B, 5, 1));
  QDragEnterEvent Enter(P, Qt::CopyAction | Qt::MoveAction, &Mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &Enter);
  EXPECT_TRUE(Enter.isAccepted());
  QDropEvent Drop(QPointF(P), Qt::CopyAction | Qt::MoveAction, &Mime, Qt::NoButton, Qt::ControlModifier);
  QCoreApplication::sendEvent(W, &Drop);
  EXPECT_EQ(Drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(Text(B), u"one sixtwo");
  EXPECT_EQ(Caret(B), (TyDragPos{5, 1}));
  EXPECT_EQ(Sidekick(B), (TyDragPos{8, 1}));

  // Dragged files are no text: they go to the editor's handler.
  std::vector<TyDragDropEventType> URLEvents;
  B->OnDragDrop = [&](TxEditor*, IyDragDropEvent* E, bool& Accept) {
    URLEvents.push_back(E->getEventType());
    Accept = true;
  };
  QMimeData Files;
  Files.setData("text/uri-list", "file:///tmp/dropped.xml\r\n");
  QDragEnterEvent EnterFiles(P, Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &EnterFiles);
  QDropEvent DropFiles(QPointF(P), Qt::CopyAction, &Files, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &DropFiles);
  EXPECT_EQ(URLEvents, (std::vector<TyDragDropEventType>{ddDragEnterURLs, ddDropURLs}));
  EXPECT_EQ(Text(B), u"one sixtwo");
  B->OnDragDrop = nullptr;

  struct TyCase {
    const char* Name;
    UINT Format;
    std::string Block;
    const char16_t* After;
  };
  const TyCase Cases[] = {
      {"Unicode", CF_UNICODETEXT, Wide(String(u"\u00e9t\u00e9") + u'\0'), u"\u00e9t\u00e9ab"},
      {"ANSI", CF_TEXT, std::string("old\0", 4), u"oldab"},
  };
  // In overwrite mode too the drop inserts (it types over nothing).
  B->setOverwrite(true);
  for (const TyCase& K : Cases) {
    Load(B, u"ab");
    TyBlockData Data;
    Data.Blocks[K.Format] = K.Block;
    DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    B->getDropTarget()->DragEnter(&Data, MK_LBUTTON, ScreenAt(B, 1, 1), Effect);
    Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    B->getDropTarget()->Drop(&Data, 0, ScreenAt(B, 1, 1), Effect);
    EXPECT_EQ(Effect, DROPEFFECT_MOVE) << K.Name;
    EXPECT_EQ(Text(B), K.After) << K.Name;
  }
  EXPECT_TRUE(B->getOverwrite());
  B->setOverwrite(false);

  // Over the gutter: refused, no drop caret, nothing inserted.
  Load(B, u"ab");
  B->setXGutter(40);
  TyBlockData Data;
  Data.Blocks[CF_UNICODETEXT] = Wide(String(u"x") + u'\0');
  DWORD Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  B->getDropTarget()->DragEnter(&Data, MK_LBUTTON, Screen(B, TPoint{10, 5}), Effect);
  Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  B->getDropTarget()->DragOver(MK_LBUTTON, Screen(B, TPoint{10, 5}), Effect);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
  ASSERT_NE(B->getOLEPassiveTextDragDropListener(), nullptr);
  auto* Passive = dynamic_cast<TxOLEPassiveTextDragDropListener*>(B->getOLEPassiveTextDragDropListener().get());
  EXPECT_EQ(Passive->getCaretInfo(), nullptr);
  // Over the text the drop caret stands at the position's left edge.
  Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  B->getDropTarget()->DragOver(MK_LBUTTON, ScreenAt(B, 2, 1), Effect);
  EXPECT_EQ(Effect, DROPEFFECT_MOVE);
  ASSERT_NE(Passive->getCaretInfo(), nullptr);
  EXPECT_EQ(Passive->getCaretInfo()->getPos().X, ClientAt(B, 2, 1).X - 1);
  Effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  B->getDropTarget()->Drop(&Data, 0, Screen(B, TPoint{10, 5}), Effect);
  EXPECT_EQ(Effect, DROPEFFECT_NONE);
  EXPECT_EQ(Text(B), u"ab");
}

// While the pointer rests near an edge the platform repeats the drag-over:
// the first one in a zone arms the timer, then each one at least 20 ms after
// the last step scrolls one line. A corner scrolls both ways at once, and a
// read-only editor scrolls as well though it refuses the drop.
TEST_F(TextDragDrop, RestingNearAnEdgeScrolls) {
  String Long;
  for (Integer L = 1; L <= 60; ++L)
    Long += u"line " + String(size_t(L % 10 + 1), u'y') + u" " + String(80, u'x') + u"\n";
  for (const bool ReadOnly : {false, true}) {
    Load(A, Long);
    Load(B, u"drag me");
    A->setIsReadOnly(ReadOnly);
    A->Exec(NewEditorCMD(TxEditorCommand::cmdScrollLineDown, {Int64(20)}));
    A->ScrollHorzBy(80);
    const Int64 Top0 = A->getFirstFullyVisibleLineRow()->getLine()->getLine();
    const Int64 Left0 = A->getWindowLeft();
    Select(B, {8, 1}, {1, 1});
    std::vector<Int64> Tops, Lefts;
    auto Rest = [&](uint64_t Ms) {
      return [&, Ms] {
        Tops.push_back(A->getFirstFullyVisibleLineRow()->getLine()->getLine() - Top0);
        Lefts.push_back(A->getWindowLeft() - Left0);
        AdvanceVirtualClock(Ms);
      };
    };
    const TPoint TopZone = Screen(A, TPoint{150, A->getYGutter() + 10});
    const TPoint Corner = Screen(A, TPoint{A->getXGutter() + 5, A->getYGutter() + 5});
    const TPoint Middle = Screen(A, TPoint{150, 100});
    TyScriptedDrag Script;
    Script.Steps = {
        {A->Handle(), TopZone},                     // enter: no scrolling
        {A->Handle(), TopZone, MK_LBUTTON, false},  // the first over arms the timer
        {A->Handle(), TopZone, MK_LBUTTON, false, Rest(10)},
        {A->Handle(), TopZone, MK_LBUTTON, false, Rest(10)},  // 20 ms: one line
        {A->Handle(), TopZone, MK_LBUTTON, false, Rest(50)},  // one line, however long the rest
        {A->Handle(), Middle, MK_LBUTTON, false, Rest(50)},   // out of the zones: disarmed
        {A->Handle(), Corner, MK_LBUTTON, false, Rest(50)},   // armed again
        {A->Handle(), Corner, MK_LBUTTON, false, Rest(50)},   // left and up
        {A->Handle(), Corner, MK_LBUTTON, true, Rest(0)},
    };
    Drag(B, {3, 1});
    const auto Name = ReadOnly ? "read-only" : "writable";
    EXPECT_EQ(Tops, (std::vector<Int64>{0, 0, -1, -2, -2, -2, -3})) << Name;
    EXPECT_EQ(Lefts[Lefts.size() - 2], 0) << Name;
    EXPECT_LT(Lefts.back(), 0) << Name;
    EXPECT_EQ(Script.Effects.back(), ReadOnly ? DROPEFFECT_NONE : DROPEFFECT_MOVE) << Name;
    EXPECT_EQ(Text(B), u"drag me") << Name;
    A->setIsReadOnly(false);
  }
}

// The platform itself repeats the drag-over while the pointer rests over
// an editor: another program's drag held still in the bottom zone keeps
// scrolling down.
TEST_F(TextDragDrop, ThePlatformRepeatsTheDragOverWhileThePointerRests) {
  UseVirtualClock(false);
  String Long;
  for (Integer L = 1; L <= 60; ++L) Long += u"line\n";
  Load(A, Long);
  QWidget* W = A->Handle()->Widget;
  QMimeData Mime;
  Mime.setText("resting");
  const QPoint P = Local(W, Screen(A, TPoint{150, A->ClientRect().Bottom - 5}));
  QDragEnterEvent Enter(P, Qt::CopyAction | Qt::MoveAction, &Mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &Enter);
  QDragMoveEvent Move(P, Qt::CopyAction | Qt::MoveAction, &Mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &Move);
  const Int64 Top0 = A->getFirstFullyVisibleLineRow()->getLine()->getLine();
  const uint64_t Deadline = GetTickCount64() + 10000;
  RunLoopUntil([&] {
    return A->getFirstFullyVisibleLineRow()->getLine()->getLine() >= Top0 + 2 || GetTickCount64() > Deadline;
  });
  EXPECT_GE(A->getFirstFullyVisibleLineRow()->getLine()->getLine(), Top0 + 2);
  QDragLeaveEvent Leave;
  QCoreApplication::sendEvent(W, &Leave);
  EXPECT_EQ(A->getOLEPassiveTextDragDropListener(), nullptr);
}

}  // namespace
