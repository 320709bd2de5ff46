/*
 * Dialog captions, resource strings and property values share one routine per listener.
 */
#include "Localization/TranslatorListeners_y.h"

bool CyDFMTranslatorListenerCollector::Collect(StringView Old, String& New) {
  New = String(Old);
  if (!IsRunTimeText(Old)) _PO->Insert(Old, u"", u"");
  return false;
}

bool CyDFMTranslatorListenerTranslator::Translate(StringView Old, String& New) {
  String MsgStr;
  // An untranslated row is found too, with an empty msgstr.
  if (!_PO->FindMsgStr(Old, MsgStr) || MsgStr.empty()) return false;
  New = std::move(MsgStr);
  return true;
}
