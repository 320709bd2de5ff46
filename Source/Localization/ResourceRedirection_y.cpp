/*
 * Puts a translated catalogue behind the program's string look-ups and newly made forms, and takes
 * it away again. Both hooks hold their own reference to the one catalogue, which therefore lives
 * until both are replaced or cleared.
 */
#include "Localization/ResourceRedirection_y.h"

#include "Controls/Form_y.h"
#include "IO/FileSystem_y.h"
#include "Localization/FormTranslator_y.h"
#include "Localization/Localizer_y.h"
#include "Localization/TranslatorListeners_y.h"
#include "System/ResourceStrings_y.h"

namespace {

// Answers from the copy; the catalogue is only read from here on, so any
// thread may ask.
class TyCopyLookup final : public IResourceTextLookup {
 public:
  explicit TyCopyLookup(const Ref<IyPO>& Copy) : _Copy(Copy) {}
  bool FindTranslation(StringView Text, String& Translation) override { return _Copy->FindMsgStr(Text, Translation); }

 private:
  Ref<IyPO> _Copy;
};

}  // namespace

void InstallResourceRedirections(const Ref<IyPO>& Copy) {
  SetResourceTextLookup(std::make_shared<TyCopyLookup>(Copy));
  Ref<IyDFMTranslatorListener> Listener = New<CyDFMTranslatorListenerTranslator>(Copy);
  SetFormMadeHook([Listener](TyForm* Form) { TranslateFormAndActions(Form, Listener); });
}

bool StartResourceRedirection() {
  try {
    Ref<IyLocalizer> Localizer = GetLocalizer();
    if (!FileSystems()->FileExists(Localizer->getResURL())) return false;
    auto Copy = New<CyPO>();
    // Reading comes before installing: a syntax or validation error raised here goes to the catch
    // below while neither hook is set, so a broken copy never leaves the program half translated.
    Copy->Insert(Localizer->getResURL());
    InstallResourceRedirections(Copy);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void StopResourceRedirection() {
  SetResourceTextLookup(nullptr);
  SetFormMadeHook(nullptr);
}
