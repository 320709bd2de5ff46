// Drag and drop: scripted drags between controls (the drag loop replaced by
// a script of pointer steps), the drop target's events and effects, the
// drop source, and drags of another program delivered through the
// platform's drag events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>

#include "Controls/Form_y.h"
#include "Controls/WinControlW_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/Input_y.h"
#include "Platform/Gui/WindowInternal_y.h"
#include "Support/ClipTestSupport.h"
#include "Support/ScriptedDrag.h"

namespace {

// Turns an event into one line for the expectations: type name, action number, the position for a
// text enter, and the text or first URL for a drop. The names are indexed by getEventType(), so
// their order must follow that enumeration. A text drag entering at client point 5,6 as a move
// reads "EnterText 2 @5,6".
std::string Describe(IyDragDropEvent* E) {
  static const char* Types[] = {"EnterText", "EnterURLs", "LeaveText", "LeaveURLs",
                                "OverText",  "OverURLs",  "DropText",  "DropURLs"};
  std::string S = std::string(Types[E->getEventType()]) + " " + std::to_string(E->getActionType());
  auto Add = [&](Integer X, Integer Y) { S += " @" + std::to_string(X) + "," + std::to_string(Y); };
  // Each query yields nothing for an event without that interface, so over and leave events end
  // after the action number.
  if (auto T = Query<IyDragEnterTextEvent>(Ref<IyDragDropEvent>(E))) Add(T->getX(), T->getY());
  if (auto T = Query<IyDropTextEvent>(Ref<IyDragDropEvent>(E))) {
    // Each UTF-16 unit is narrowed to one char, so payloads in these tests have to stay within
    // ASCII to be compared.
    const String Text = T->getText();
    S += " " + std::string(Text.begin(), Text.end());
  }
  if (auto U = Query<IyDropURLsEvent>(Ref<IyDragDropEvent>(E))) {
    // front() needs a list with at least one entry, and further URLs would not show in the line.
    const String URL = U->getURLs().front();
    S += " " + std::string(URL.begin(), URL.end());
  }
  return S;
}

// A form with a source at the left and a target 200 pixels to the right. The handlers read Accept,
// Payload and AsPath when a drag runs, so a test can change them between drags without installing
// new handlers.
struct DragDrop : ::testing::Test {
  TyForm Form{nullptr};
  TWinControlW* Source = nullptr;
  TWinControlW* Target = nullptr;
  std::vector<std::string> Events;
  std::vector<TyDragDropActionType> Ends;
  bool Accept = true;
  String Payload = u"payload";
  // Chooses how the source fills its clip data: as a path, which reaches the target as a file URL,
  // or as plain text.
  bool AsPath = false;
  // Presses far apart in time, also across tests, so none is a double click.
  static inline uint64_t Time = 1000000;

  void SetUp() override {
    Form.SetBounds(50, 50, 400, 300);
    Source = new TWinControlW(&Form);
    Source->SetParent(&Form);
    Source->SetBounds(0, 0, 100, 100);
    Target = new TWinControlW(&Form);
    Target->SetParent(&Form);
    Target->SetBounds(200, 0, 100, 100);
    Source->OnDragOLECollectClipData = [this](TWinControlW*, Integer, Integer, IyClipData* D) {
      if (AsPath) D->Add(Payload);
      else D->AddText(Payload);
    };
    Source->OnDragOLEEnd = [this](TWinControlW*, Integer, Integer, IyClipData*, TyDragDropActionType A) {
      Ends.push_back(A);
    };
    // The event is logged before the answer is given, so a refused drag still leaves its enter
    // event in the list.
    Target->setOnDragDropEvent([this](TWinControlW*, IyDragDropEvent* E, bool& A) {
      Events.push_back(Describe(E));
      A = Accept;
    });
    Form.Show();
  }

  // Script steps take screen points while the events report client points. A step at OnTarget(5,
  // 6) therefore comes back as "@5,6" wherever the form stands.
  TPoint OnTarget(Integer X, Integer Y) { return static_cast<TWinControl*>(Target)->ClientToScreen(TPoint{X, Y}); }

  // Presses in the source and moves past the drag threshold: the drag runs.
  // (Each drag ends at another point: a move to where the mouse is already
  // is no move.)
  void StartDrag() {
    // Counted before the move so that the end point differs from the last one: the first drag ends
    // at x = 11 plus the threshold, the second at 12 plus the threshold.
    ++Drags;
    InjectMouse(Source, 0, 1, TPoint{10, 10}, Time += 10000);
    // The whole scripted drag runs inside this call. A test must have its TyScriptedDrag alive and
    // its steps filled in before it calls StartDrag().
    InjectMouse(Source, 2, 0, TPoint{10 + DragThreshold() + Drags, 10}, Time += 10000);
    // The script may have destroyed the source by now, so the button is released over it only if
    // the pointer is still set.
    if (Source) InjectMouse(Source, 1, 1, TPoint{10, 10}, Time += 10000);
  }
  Integer Drags = 0;
};

TEST_F(DragDrop, PlainDragMovesTextAndCtrlCopiesIt) {
  struct Case {
    const char* Name;
    DWORD Keys;
    TyDragDropActionType Action;
  };
  // The same script runs with two key states: the button alone asks for a move (2), the button
  // with Ctrl for a copy (1).
  for (const Case& C : {Case{"plain", MK_LBUTTON, daMove}, Case{"Ctrl", MK_LBUTTON | MK_CONTROL, daCopy}}) {
    Events.clear(), Ends.clear();
    TyScriptedDrag Drag;
    // The last step repeats the point and clears only the button bit. It gives the drop and no
    // second over event, and Ctrl is still held at the drop in the copy case.
    Drag.Steps = {{Target->Handle(), OnTarget(5, 6), C.Keys},
                  {Target->Handle(), OnTarget(7, 8), C.Keys},
                  {Target->Handle(), OnTarget(7, 8), static_cast<DWORD>(C.Keys & ~MK_LBUTTON)}};
    StartDrag();
    const std::string A = std::to_string(C.Action);
    EXPECT_EQ(Events,
              (std::vector<std::string>{"EnterText " + A + " @5,6", "OverText " + A, "DropText " + A + " payload"}))
        << C.Name;
    EXPECT_EQ(Ends, std::vector<TyDragDropActionType>{C.Action}) << C.Name;
    // The source offers both effects in both cases; the choice between them is made from the keys
    // at the target.
    EXPECT_EQ(Drag.OkEffects, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // Three steps give two feedback answers, matching the two steps in which the button is still
    // down.
    EXPECT_EQ(Drag.Feedback, (std::vector<DWORD>{DRAGDROP_S_USEDEFAULTCURSORS, DRAGDROP_S_USEDEFAULTCURSORS}));
    // Neither the pending flag nor the mouse capture may outlast the drag, or the next press would
    // start from a leftover state.
    EXPECT_FALSE(Source->getIsPendingOLEActiveDragDrop());
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(DragDrop, URLsAreAlwaysCopied) {
  Payload = u"/tmp/dragged.xml";
  AsPath = true;
  TyScriptedDrag Drag;
  // No Ctrl is held, and text would be moved here, yet the action is 1. The drop directly follows
  // the enter, so no over event is expected between them.
  Drag.Steps = {{Target->Handle(), OnTarget(1, 1)}, {Target->Handle(), OnTarget(1, 1), 0}};
  StartDrag();
  EXPECT_EQ(Events, (std::vector<std::string>{"EnterURLs 1", "DropURLs 1 file:///tmp/dragged.xml"}));
  EXPECT_EQ(Ends, std::vector<TyDragDropActionType>{daCopy});
}

TEST_F(DragDrop, RefusalEscapeAndLeaving) {
  Accept = false;
  {
    TyScriptedDrag Drag;
    // The enter event still carries the action the keys ask for, 2. The refusal shows only
    // afterwards: releasing the button gives a leave instead of a drop, and the source is told of
    // a cancel.
    Drag.Steps = {{Target->Handle(), OnTarget(1, 1)}, {Target->Handle(), OnTarget(1, 1), 0}};
    StartDrag();
    EXPECT_EQ(Events, (std::vector<std::string>{"EnterText 2 @1,1", "LeaveText 0"})) << "refused: no drop";
    EXPECT_EQ(Ends, std::vector<TyDragDropActionType>{daCancel});
  }
  Accept = true;
  Events.clear(), Ends.clear();
  {
    TyScriptedDrag Drag;
    // The last field of the second step is Escape. The button is still down, so the cancel comes
    // from the key and not from a release.
    Drag.Steps = {{Target->Handle(), OnTarget(1, 1)}, {Target->Handle(), OnTarget(2, 2), MK_LBUTTON, true}};
    StartDrag();
    EXPECT_EQ(Events, (std::vector<std::string>{"EnterText 2 @1,1", "LeaveText 0"})) << "Escape";
    EXPECT_EQ(Ends, std::vector<TyDragDropActionType>{daCancel});
  }
  Events.clear(), Ends.clear();
  Payload = u"/tmp/a.xml";
  AsPath = true;
  {
    TyScriptedDrag Drag;
    // A null window puts the pointer over no target. The leave is reported once, at that step, and
    // the later release outside adds no event.
    Drag.Steps = {{Target->Handle(), OnTarget(1, 1)}, {nullptr, TPoint{0, 0}}, {nullptr, TPoint{0, 0}, 0}};
    StartDrag();
    EXPECT_EQ(Events, (std::vector<std::string>{"EnterURLs 1", "LeaveURLs 0"})) << "left the target";
    EXPECT_EQ(Ends, std::vector<TyDragDropActionType>{daCancel});
  }
}

// The source may be destroyed while the nested drag loop runs: nothing of
// it is touched afterwards.
TEST_F(DragDrop, SourceDestroyedDuringTheDrag) {
  TyScriptedDrag Drag;
  Drag.Steps = {{Target->Handle(), OnTarget(1, 1)}, {Target->Handle(), OnTarget(1, 1), 0}};
  // Runs inside the nested loop, after the target has been entered. The fixture's pointer is
  // cleared as well, because the checks below and the fixture must not use the deleted control.
  Drag.AfterFirstStep = [this] {
    delete Source;
    Source = nullptr;
  };
  InjectMouse(Source, 0, 1, TPoint{10, 10}, Time += 10000);
  // A copy of the address for the call below; it dangles once the script has deleted the control
  // and must not be used after that.
  TWinControlW* S = Source;
  InjectMouse(S, 2, 0, TPoint{10 + DragThreshold() + 1, 10}, Time += 10000);
  EXPECT_EQ(Source, nullptr);
  EXPECT_TRUE(Ends.empty()) << "the end event of a destroyed source is not run";
  // The drop still delivers its text although the source and its collecting handler are gone, so
  // the data has to be gathered before the loop starts and held apart from the control.
  EXPECT_EQ(Events.back(), "DropText 2 payload");
  EXPECT_EQ(GetCapture(), nullptr);
}

// The effect table of the drop target for the effects a source allows.
TEST(DropTarget, EffectsForKeysAndAllowedEffects) {
  TyForm Form{nullptr};
  auto* C = new TWinControlW(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 10, 50, 50);
  Form.HandleNeeded();
  Ref<CyDropTarget> T = New<CyDropTarget>(C);
  std::vector<TyDragDropActionType> Actions;
  // This handler accepts everything, so a DROPEFFECT_NONE in the table below comes from the effect
  // rules and not from a refusal.
  T->setOnDragDrop([&](IyDropTarget*, IyDragDropEvent* E, bool& A) {
    Actions.push_back(E->getActionType());
    A = true;
  });
  TyBlockData Text, Files;
  Text.Blocks[CF_UNICODETEXT] = Wide(String(u"t") + u'\0');
  Files.Blocks[CF_HDROP] = MakeDropFilesBlock({u"/tmp/f"});
  // Text wants a move, or a copy with Ctrl; files want a copy. If the source does not allow the
  // wanted effect, the result is none and no other effect is put in its place: plain text with
  // only copy allowed gives none, as do files with only move allowed.
  const struct {
    const char* Name;
    TyBlockData* Data;
    DWORD Keys, Allowed, Effect;
  } Cases[] = {
      {"text, copy only, plain", &Text, MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_NONE},
      {"text, copy only, Ctrl", &Text, MK_LBUTTON | MK_CONTROL, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"text, all, Shift", &Text, MK_LBUTTON | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
       DROPEFFECT_MOVE},
      {"text, link only, Ctrl", &Text, MK_CONTROL, DROPEFFECT_LINK, DROPEFFECT_NONE},
      {"files, copy only, plain", &Files, MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"files, move only", &Files, MK_LBUTTON, DROPEFFECT_MOVE, DROPEFFECT_NONE},
  };
  for (const auto& Case : Cases) {
    DWORD E = Case.Allowed;
    EXPECT_EQ(T->DragEnter(Case.Data, Case.Keys, TPoint{0, 0}, E), S_OK);
    EXPECT_EQ(E, Case.Effect) << Case.Name;
    // The effect is passed in as what is allowed and comes back as what was chosen, so it must be
    // set again before the second call.
    E = Case.Allowed;
    T->Drop(Case.Data, Case.Keys, TPoint{0, 0}, E);
    EXPECT_EQ(E, Case.Effect) << Case.Name;
  }
  // The first row asks for a move where only a copy is allowed. The handler is still called, with
  // cancel, and its acceptance does not bring the effect back.
  EXPECT_EQ(Actions.front(), daCancel) << "a refused effect is reported as cancel";

  // Without a callback every drag is refused.
  Ref<CyDropTarget> Bare = New<CyDropTarget>(C);
  DWORD E = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  // Ctrl is held and a copy is allowed, so only the missing callback can be the reason for the
  // refusal.
  Bare->DragEnter(&Text, MK_LBUTTON | MK_CONTROL, TPoint{0, 0}, E);
  EXPECT_EQ(E, DROPEFFECT_NONE);
}

// Data that no format reads refuses the drag quietly: no event, no error.
TEST(DropTarget, UnreadableDataIsRefusedQuietly) {
  TyForm Form{nullptr};
  Form.HandleNeeded();
  Ref<CyDropTarget> T = New<CyDropTarget>(&Form);
  Integer Calls = 0;
  // The handler would accept if it were called, so an effect of none together with a count of zero
  // shows that it was never asked.
  T->setOnDragDrop([&](IyDropTarget*, IyDragDropEvent*, bool& A) { ++Calls, A = true; });
  TyBlockData Bitmap;
  Bitmap.Blocks[CF_DIB] = "pixels";
  DWORD E = DROPEFFECT_COPY;
  EXPECT_EQ(T->DragEnter(&Bitmap, MK_LBUTTON, TPoint{0, 0}, E), S_OK);
  EXPECT_EQ(E, DROPEFFECT_NONE);
  E = DROPEFFECT_COPY;
  EXPECT_EQ(T->DragOver(MK_LBUTTON, TPoint{0, 0}, E), S_OK);
  EXPECT_EQ(E, DROPEFFECT_NONE);
  EXPECT_EQ(T->DragLeave(), S_OK);
  E = DROPEFFECT_COPY;
  // A drop that follows a leave, without a new enter, must read the data again and refuse it in
  // the same way.
  EXPECT_EQ(T->Drop(&Bitmap, 0, TPoint{0, 0}, E), S_OK);
  EXPECT_EQ(E, DROPEFFECT_NONE);
  EXPECT_EQ(Calls, 0);
  // The target still holds a clip data object after the refusals; it is empty rather than null.
  ASSERT_TRUE(T->getClipData());
  EXPECT_TRUE(T->getClipData()->getIsEmpty());
}

TEST(DropSource, OffersWhatItsClipDataCanWrite) {
  Ref<IyClipData> D = New<CyClipData>();
  D->AddText(u"only text");
  Ref<CyDropSource> S = New<CyDropSource>(D);
  tagFORMATETC F;
  for (const UINT Format : {CF_UNICODETEXT, CF_TEXT}) {
    F.cfFormat = Format;
    EXPECT_EQ(S->QueryGetData(F), S_OK);
  }
  F.cfFormat = CF_HDROP;
  EXPECT_EQ(S->QueryGetData(F), DV_E_FORMATETC);
  tagSTGMEDIUM M;
  EXPECT_EQ(S->GetData(F, M), DV_E_FORMATETC);
  F.cfFormat = CF_UNICODETEXT;
  // The format is one the source has just offered, so the refusal can come only from the storage
  // medium.
  F.tymed = TYMED_ISTREAM;
  EXPECT_EQ(S->QueryGetData(F), DV_E_FORMATETC) << "only global memory";
  // Escape wins over a held button. Without Escape the left button alone decides: once it is up
  // the answer is drop, even with Ctrl down, and while it is held the drag goes on.
  EXPECT_EQ(S->QueryContinueDrag(true, MK_LBUTTON), DRAGDROP_S_CANCEL);
  EXPECT_EQ(S->QueryContinueDrag(false, MK_CONTROL), DRAGDROP_S_DROP);
  EXPECT_EQ(S->QueryContinueDrag(false, MK_LBUTTON | MK_CONTROL), S_OK);
  EXPECT_EQ(S->EnumFormatEtc().size(), 7u);
}

// Another program's drag arrives as the platform's drag events with MIME
// data; the control's target reads it through the format bridge.
TEST(DropTarget, PlatformDragEventsReachTheTarget) {
  TyForm Form{nullptr};
  Form.SetBounds(0, 0, 200, 200);
  auto* C = new TWinControlW(&Form);
  C->SetParent(&Form);
  C->SetBounds(10, 10, 100, 100);
  std::vector<std::string> Events;
  C->setOnDragDropEvent([&](TWinControlW*, IyDragDropEvent* E, bool& A) {
    Events.push_back(Describe(E));
    A = true;
  });
  Form.Show();
  QWidget* W = C->Handle()->Widget;
  ASSERT_TRUE(W->acceptDrops());
  // The drag events only point to the MIME data and do not own it, so it has to outlive each event
  // sent with it.
  QMimeData Mime;
  Mime.setData("text/uri-list", "file:///tmp/other%20program.xml\r\n");
  QDragEnterEvent Enter(QPoint(3, 4), Qt::CopyAction | Qt::MoveAction, &Mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &Enter);
  EXPECT_TRUE(Enter.isAccepted());
  EXPECT_EQ(Enter.dropAction(), Qt::CopyAction) << "URLs are copied";
  QDropEvent Drop(QPointF(3, 4), Qt::CopyAction | Qt::MoveAction, &Mime, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &Drop);
  // The URL reaches the handler still percent-encoded: "%20" is not turned into a space.
  EXPECT_EQ(Events, (std::vector<std::string>{"EnterURLs 1", "DropURLs 1 file:///tmp/other%20program.xml"}));

  // Text that another program drags is moved unless Ctrl is held.
  Events.clear();
  QMimeData Text;
  Text.setText("moved");
  QDragEnterEvent Enter2(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &Text, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(W, &Enter2);
  EXPECT_EQ(Enter2.dropAction(), Qt::MoveAction);
  // The platform's leave event carries no data, so the target must remember from the enter that
  // text was being dragged to report LeaveText.
  QDragLeaveEvent Leave;
  QCoreApplication::sendEvent(W, &Leave);
  EXPECT_EQ(Events, (std::vector<std::string>{"EnterText 2 @1,1", "LeaveText 0"}));
}

}  // namespace
