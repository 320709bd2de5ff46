// Dialogs from XML layouts on a real display (an Xvfb of its own, Qt's xcb
// platform), each beside a reference that builds the same form by hand in
// the same run.
//
// 1. The "new file" layout (one field) and a four-field layout: from
//    expanding and parsing the layout to the end of the first paint of the
//    shown form, beside making the same form and controls with new and their
//    setters, with the same property values, scaled and placed the same way
//    and shown.
// 2. A dialog of 40 views bound to "Preferences.xml" (check boxes for the
//    Boolean values, edits for the others, the models made by the layout),
//    beside the same form with 40 plain check boxes and edits into which the
//    same values, read from the same settings nodes, are set directly.
//
// Both sides of a pair are timed from their first step to the end of the
// paint of the exposed window (a 1 ms timer on each side looks for the
// exposure and then paints at once), real time; closing and freeing the
// form happen with the timer stopped. Memory: both sides make their form
// and controls in fresh memory in each round.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include "../Tests/Support/TempFolder.h"
#include "BenchDisplay.h"
#include "BenchMain.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/WindowServices_y.h"
#include "Editor/ModelView_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "XML/MSXML6_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"
#include "XMLViews/Dialogs/Views_y.h"

namespace {

using TyWallClock = std::chrono::steady_clock;

using BenchDisplay::Exposed;
using BenchDisplay::RunUntil;

// Shows Form and answers the time its first paint ended: a 1 ms timer looks
// for the exposed window and paints it and its children at once.
bool ShowAndPaint(TForm* Form, TyWallClock::time_point& Painted) {
  bool Done = false;
  const UINT ID = SetTimer(nullptr, 0, 1, [&](UINT) {
    if (Done || !Exposed(Form)) return;
    Form->Update();
    for (Integer I = 0; I < Form->ControlCount(); ++I) Form->Controls(I)->Update();
    Painted = TyWallClock::now();
    Done = true;
  });
  Form->Show();
  const bool Shown = RunUntil([&] { return Done; });
  KillTimer(nullptr, ID);
  return Shown;
}

// Shows the form made since T0 and takes the time to its first paint as
// the round's; then hides it and lets the server forget the window before
// the next round. False (the benchmark skipped) when it did not show.
bool TimeToPaintAndClose(benchmark::State& State, TForm* Form, TyWallClock::time_point T0) {
  TyWallClock::time_point Painted;
  if (!ShowAndPaint(Form, Painted)) {
    State.SkipWithError("the form did not show");
    return false;
  }
  State.SetIterationTime(std::chrono::duration<double>(Painted - T0).count());
  Form->Hide();
  const auto Settle = TyWallClock::now() + std::chrono::milliseconds(20);
  RunUntil([&] { return TyWallClock::now() > Settle; });
  return true;
}

// --- Layout dialogs and their hand-made twins ---------------------------------------

// The "new file" pattern with Fields labelled edits: each further field 40
// pixels lower, the dialog 40 pixels higher.
String FieldsLayout(Integer Fields) {
  auto N = [](Integer V) { return PropertyIntText(V); };
  String L = u"<Dialog Width=\"413\" Height=\"" + N(88 + 40 * Fields) +
             u"\" BorderStyle=\"bsDialog\" Position=\"poScreenCenter\">";
  for (Integer F = 0; F < Fields; ++F) {
    L += u"<LabelW Left=\"8\" Top=\"" + N(8 + 40 * F) + u"\" Width=\"389\" Color=\"clBtnFace\" CaptionW=\"%s:\"/>";
    L += u"<EditW Left=\"8\" Top=\"" + N(24 + 40 * F) + u"\" Width=\"389\" Height=\"21\" Name=\"Field" + N(F) +
         u"\" Text=\"%s\"/>";
  }
  const String Top = N(24 + 40 * Fields);
  L += u"<PushButtonW Left=\"212\" Top=\"" + Top +
       u"\" Width=\"89\" Height=\"23\" CaptionW=\"%s\" Default=\"True\" OnClick=\"OK\"/>";
  L += u"<PushButtonW Left=\"310\" Top=\"" + Top +
       u"\" Width=\"89\" Height=\"23\" Cancel=\"True\" CaptionW=\"%s\" OnClick=\"Cancel\"/>";
  return L + u"</Dialog>";
}

std::vector<String> FieldsArgs(Integer Fields) {
  std::vector<String> A;
  for (Integer F = 0; F < Fields; ++F) {
    A.push_back(u"Name of the new file");
    A.push_back(u"untitled.xml");
  }
  A.push_back(u"OK");
  A.push_back(u"Cancel");
  return A;
}

const TGUID BenchDialogId = MakeGUID("{9D3E6A21-5B7C-4F80-A2D9-61C4E0B8F317}");

void BM_LayoutDialogToPaint(benchmark::State& State) {
  const Integer Fields = State.range(0);
  const String Layout = FieldsLayout(Fields);
  const std::vector<String> Args = FieldsArgs(Fields);
  for (auto _ : State) {
    const auto T0 = TyWallClock::now();
    Ref<IyDialog> D = CreateDialog(BenchDialogId, u"New File", Layout, Args);
    DialogLocations()->Position(BenchDialogId, D->getForm());
    if (!TimeToPaintAndClose(State, D->getForm(), T0)) break;
  }
  State.counters["fields"] = static_cast<double>(Fields);
}
BENCHMARK(BM_LayoutDialogToPaint)->Arg(1)->Arg(4)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HandMadeDialogToPaint(benchmark::State& State) {
  const Integer Fields = State.range(0);
  const std::vector<String> Args = FieldsArgs(Fields);
  for (auto _ : State) {
    const auto T0 = TyWallClock::now();
    auto Form = std::make_unique<TyDialogForm>(nullptr);
    Form->SetBounds(Form->Left(), Form->Top(), 413, 88 + 40 * Fields);
    Form->SetBorderStyle(bsDialog);
    Form->setPosition(poScreenCenter);
    for (Integer F = 0; F < Fields; ++F) {
      auto* Label = new TLabelW(Form.get());
      Label->SetParent(Form.get());
      Label->SetBounds(8, 8 + 40 * F, 389, Label->Height());
      Label->SetColor(SystemColor(15));
      Label->setCaptionW(Args[static_cast<size_t>(2 * F)] + u":");
      auto* Edit = new TEditW(Form.get());
      Edit->SetParent(Form.get());
      Edit->SetBounds(8, 24 + 40 * F, 389, 21);
      Edit->Name = u"Field" + PropertyIntText(F);
      Edit->setText(Args[static_cast<size_t>(2 * F + 1)]);
    }
    for (Integer B = 0; B < 2; ++B) {
      auto* Button = new TPushButtonW(Form.get());
      Button->SetParent(Form.get());
      Button->SetBounds(B == 0 ? 212 : 310, 24 + 40 * Fields, 89, 23);
      Button->setCaptionW(Args[static_cast<size_t>(2 * Fields + B)]);
      if (B == 0) Button->setDefault(true);
      else Button->setCancel(true);
      TyDialogForm* F = Form.get();
      Button->OnClick = [F, B](TWinControl*) { F->SetModalResult(B == 0 ? mrOk : mrCancel); };
    }
    SetFormCaptionW(Form.get(), u"New File");
    ScaleControlTree(Form.get(), PrimaryMonitorPixelsPerInch());
    DialogLocations()->Position(BenchDialogId, Form.get());
    if (!TimeToPaintAndClose(State, Form.get(), T0)) break;
  }
  State.counters["fields"] = static_cast<double>(Fields);
}
BENCHMARK(BM_HandMadeDialogToPaint)->Arg(1)->Arg(4)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- 40 views on "Preferences.xml" and their direct twin ----------------------------

struct TyBoundValue {
  String XPath;  // below the document element, with the settings prefix
  bool Boolean = false;
};

// The first 40 leaf values of "Preferences.xml" in document order.
const std::vector<TyBoundValue>& BoundValues() {
  static std::vector<TyBoundValue> Values;
  if (!Values.empty()) return Values;
  std::function<void(const Ref<IXMLDOMNode>&, const String&)> Walk = [&](const Ref<IXMLDOMNode>& N,
                                                                         const String& Path) {
    for (Ref<IXMLDOMNode> C = N->Get_firstChild(); C && Values.size() < 40; C = C->Get_nextSibling()) {
      if (C->Get_nodeType() != NODE_ELEMENT) continue;
      const String P = (Path.empty() ? String() : Path + u"/") + u"VX:" + C->Get_baseName();
      bool Leaf = true;
      for (Ref<IXMLDOMNode> G = C->Get_firstChild(); G; G = G->Get_nextSibling())
        if (G->Get_nodeType() == NODE_ELEMENT) Leaf = false;
      if (!Leaf) {
        Walk(C, P);
        continue;
      }
      const String T = C->Get_text();
      Values.push_back(TyBoundValue{P, T == u"true" || T == u"false"});
    }
  };
  Walk(GetSettings()->Open(u"Preferences.xml", false)->Open(u"/VX:preferences"), u"");
  return Values;
}

TRect SlotOf(size_t I) {
  const Integer X = 8 + static_cast<Integer>(I / 20) * 300, Y = 8 + static_cast<Integer>(I % 20) * 24;
  return TRect{X, Y, X + 290, Y + 22};
}

String ViewsLayout() {
  String L =
      u"<Dialog Width=\"612\" Height=\"540\" BorderStyle=\"bsDialog\">"
      u"<yModelD Name=\"Prefs\" FileName=\"Preferences.xml\" XPath=\"VX:preferences\"/>";
  const auto& V = BoundValues();
  for (size_t I = 0; I < V.size(); ++I) {
    const TRect R = SlotOf(I);
    L += String(V[I].Boolean ? u"<yCheckBoxView CaptionW=\"" + V[I].XPath + u"\"" : String(u"<yEditView")) +
         u" Model=\"Prefs\" XPath=\"" + V[I].XPath + u"\" Left=\"" + PropertyIntText(R.Left) + u"\" Top=\"" +
         PropertyIntText(R.Top) + u"\" Width=\"290\" Height=\"22\"/>";
  }
  return L + u"</Dialog>";
}

// The value the direct side sets for the I-th bound value.
String DirectValue(size_t I) {
  const Ref<IXMLDOMNode> Root = GetSettings()->Open(u"Preferences.xml", false)->Open(u"/VX:preferences");
  return CyMSXMLHexDecoder::Decode(SelectBelow(Root, BoundValues()[I].XPath)->Get_text());
}

void BM_ViewsDialogToPaint(benchmark::State& State) {
  const String Layout = ViewsLayout();
  {
    // Checked once: every view shows what the direct side sets.
    Ref<IyDialog> D = CreateDialog(BenchDialogId, u"Preferences", Layout, {});
    for (size_t I = 0; I < BoundValues().size(); ++I) {
      auto* V = dynamic_cast<TyView*>(D->getForm()->Controls(static_cast<Integer>(I)));
      const bool Same = BoundValues()[I].Boolean
                            ? dynamic_cast<TyCheckBoxView*>(V)->getChecked() == (DirectValue(I) == u"true")
                            : V->getCurrentText() == DirectValue(I);
      if (!Same) return State.SkipWithError("a view shows another value");
    }
  }
  for (auto _ : State) {
    const auto T0 = TyWallClock::now();
    Ref<IyDialog> D = CreateDialog(BenchDialogId, u"Preferences", Layout, {});
    DialogLocations()->Position(BenchDialogId, D->getForm());
    if (!TimeToPaintAndClose(State, D->getForm(), T0)) break;
  }
  State.counters["views"] = static_cast<double>(BoundValues().size());
}
BENCHMARK(BM_ViewsDialogToPaint)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DirectValuesDialogToPaint(benchmark::State& State) {
  const auto& V = BoundValues();
  for (auto _ : State) {
    const auto T0 = TyWallClock::now();
    auto Form = std::make_unique<TyDialogForm>(nullptr);
    Form->SetBounds(Form->Left(), Form->Top(), 612, 540);
    Form->SetBorderStyle(bsDialog);
    const Ref<IXMLDOMNode> Root = GetSettings()->Open(u"Preferences.xml", false)->Open(u"/VX:preferences");
    for (size_t I = 0; I < V.size(); ++I) {
      const TRect R = SlotOf(I);
      // The same values as the views show: the decoded node texts.
      const String Text = CyMSXMLHexDecoder::Decode(SelectBelow(Root, V[I].XPath)->Get_text());
      if (V[I].Boolean) {
        auto* Box = new TCheckBoxW(Form.get());
        Box->SetParent(Form.get());
        Box->SetBounds(R.Left, R.Top, 290, 22);
        Box->setCaptionW(V[I].XPath);
        Box->setChecked(Text == u"true");
      } else {
        auto* Edit = new TEditW(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(R.Left, R.Top, 290, 22);
        Edit->setText(Text);
      }
    }
    SetFormCaptionW(Form.get(), u"Preferences");
    ScaleControlTree(Form.get(), PrimaryMonitorPixelsPerInch());
    DialogLocations()->Position(BenchDialogId, Form.get());
    if (!TimeToPaintAndClose(State, Form.get(), T0)) break;
  }
  State.counters["views"] = static_cast<double>(V.size());
}
BENCHMARK(BM_DirectValuesDialogToPaint)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A settings folder of the run's own: the shipped defaults, nothing saved.
  TyTempFolder Config;
  setenv("XDG_CONFIG_HOME", Config.String().c_str(), 1);
  return BenchDisplay::Run(argc, argv, "bench_DialogsBench");
}
