// The two listeners of a translation pass over a catalogue.
//
// The collector inserts every offered text into the catalogue untranslated
// (empty properties, empty msgstr), except "[...]" texts (captions set at run
// time), and declines every text: nothing is replaced.
//
// The translator answers each offered text with its non-empty msgstr in the
// catalogue and takes it; a text the catalogue has no translation of is
// declined and stays as it was, "&" included (forms are made in code, so a
// caption or edit text may hold the user's own data, such as a file name with
// an "&", which a pass must not change). A fuzzy translation is used like any
// other.
#pragma once

#include "Localization/FormTranslator_y.h"
#include "Localization/PO_y.h"

class CyDFMTranslatorListenerCollector : public CyObject, public virtual IyDFMTranslatorListener {
 public:
  explicit CyDFMTranslatorListenerCollector(const Ref<IyPO>& PO) : _PO(PO) {}
  bool TranslateDialogCaption(StringView Old, String& New) override { return Collect(Old, New); }
  bool TranslateResource(StringView Old, String& New) override { return Collect(Old, New); }
  bool TranslatePropertyValue(StringView Old, String& New) override { return Collect(Old, New); }

 private:
  bool Collect(StringView Old, String& New);
  Ref<IyPO> _PO;
};

class CyDFMTranslatorListenerTranslator : public CyObject, public virtual IyDFMTranslatorListener {
 public:
  explicit CyDFMTranslatorListenerTranslator(const Ref<IyPO>& PO) : _PO(PO) {}
  bool TranslateDialogCaption(StringView Old, String& New) override { return Translate(Old, New); }
  bool TranslateResource(StringView Old, String& New) override { return Translate(Old, New); }
  bool TranslatePropertyValue(StringView Old, String& New) override { return Translate(Old, New); }

 private:
  bool Translate(StringView Old, String& New);
  Ref<IyPO> _PO;
};
