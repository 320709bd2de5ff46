// The PO catalogue reader (CyPO::setText on a translation file's text):
// reading either fills the catalogue or raises a message, keeping the rows
// stored before the failure; the rows are unique and in ordinal msgid
// order; a catalogue that was read writes a text that reads back to the
// same rows.
#include "FuzzSupport.h"
#include "Localization/PO_y.h"

TAVRIX_FUZZ_STARTUP(Settings RemoteFS XMLEngine MIMETypes StackTrace Random RegistryHive)

namespace {

struct TyRow {
  String ID, Properties, Str;
  bool operator==(const TyRow&) const = default;
};

std::vector<TyRow> Rows(const Ref<CyPO>& PO) {
  std::vector<TyRow> R;
  for (Integer I = 0; I < PO->getCount(); ++I)
    R.push_back({PO->getMsgIDByIndex(I), PO->getMsgPropertiesByIndex(I), PO->getMsgStrByIndex(I)});
  return R;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const String Text = FuzzTextOrUnits(Data, Size);
  const Ref<CyPO> PO = New<CyPO>();
  const bool Read = FuzzRun([&] { PO->setText(Text); });
  const std::vector<TyRow> Got = Rows(PO);
  for (size_t I = 1; I < Got.size(); ++I) FUZZ_CHECK(Got[I - 1].ID < Got[I].ID);
  for (const TyRow& R : Got) {
    String Found;
    FUZZ_CHECK(PO->FindMsgStr(R.ID, Found) && Found == R.Str);
  }
  if (!Read) return 0;
  const Ref<CyPO> Again = New<CyPO>();
  FUZZ_CHECK(FuzzRun([&] { Again->setText(PO->getText()); }));
  FUZZ_CHECK(Rows(Again) == Got);
  return 0;
}
