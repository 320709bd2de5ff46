// Making a large layout dialog with a language installed beside making it in
// English: 60 labels, 30 edits and 30 buttons built from an XML layout, its
// window made and shown once (the form-made hook translates it then) and
// freed. Ours runs with the translated copy's look-ups installed over a
// catalogue of 12,500 rows that translates every caption; the reference is
// the same dialog without them. Both sides make everything fresh each call,
// timed in turn on the thread's processor time (TimeInTurn, counter
// "language/english"; aim: at most 1.2).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchInputs.h"
#include "Controls/Widgets/Labels_y.h"
#include "GuiBenchMain.h"
#include "Localization/ResourceRedirection_y.h"
#include "XMLViews/Dialogs/Dialog_y.h"

namespace {

constexpr TGUID LocalizedDialogID = MakeGUID("{5D0B8E21-3A6C-4F97-B1E2-7C49A05D3E68}");

String Text(const std::string& S) { return String(S.begin(), S.end()); }

String Layout() {
  std::string L = "<Dialog Width=\"900\" Height=\"700\" BorderStyle=\"bsDialog\">\n";
  for (int I = 0; I < 60; ++I)
    L += "<LabelW Left=\"8\" Top=\"" + std::to_string(8 + I * 11) + "\" Width=\"200\" CaptionW=\"&amp;Option number " +
         std::to_string(I) + "\"/>\n";
  for (int I = 0; I < 30; ++I)
    L += "<EditW Left=\"220\" Top=\"" + std::to_string(8 + I * 22) + "\" Width=\"200\" Height=\"21\" Text=\"value " +
         std::to_string(I) + "\"/>\n";
  for (int I = 0; I < 30; ++I)
    L += "<PushButtonW Left=\"440\" Top=\"" + std::to_string(8 + I * 22) +
         "\" Width=\"120\" Height=\"21\" CaptionW=\"Button number " + std::to_string(I) + "\"/>\n";
  return Text(L + "</Dialog>");
}

Ref<IyPO> Catalogue() {
  auto PO = New<CyPO>();
  for (int I = 0; I < 12500; ++I) {
    const std::string N = std::to_string(I);
    PO->Insert(Text("Option number " + N), u"", Text("Einstellung Nummer " + N));
    if (I < 5000) PO->Insert(Text("Button number " + N), u"", Text("Knopf Nummer " + N));
  }
  return PO;
}

void MakeAndShow(const String& L) {
  Ref<IyDialog> D = CreateDialog(LocalizedDialogID, u"Large dialog", L, {});
  D->getForm()->Show();
  D->getForm()->Hide();
}

void BM_LargeDialogWithLanguage(benchmark::State& State) {
  const String L = Layout();
  const Ref<IyPO> Copy = Catalogue();
  {
    // The translation is made, once, before the timing.
    InstallResourceRedirections(Copy);
    Ref<IyDialog> D = CreateDialog(LocalizedDialogID, u"Large dialog", L, {});
    D->getForm()->Show();
    auto* First = dynamic_cast<TLabelW*>(D->getForm()->Controls(0));
    const bool Translated = First && First->getCaptionW() == u"Einstellung Nummer 0";
    D->getForm()->Hide();
    StopResourceRedirection();
    if (!Translated) {
      State.SkipWithError("the dialog was not translated");
      return;
    }
  }
  BenchInputs::TimeInTurn(
      State, "language/english", 5,
      [&] {
        InstallResourceRedirections(Copy);
        MakeAndShow(L);
        StopResourceRedirection();
      },
      [&] { MakeAndShow(L); });
}
BENCHMARK(BM_LargeDialogWithLanguage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
