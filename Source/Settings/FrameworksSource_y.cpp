#include "Settings/FrameworksSource_y.h"

#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/UserInterfaceHost_y.h"

std::vector<TyFrameworkRow> CyFrameworksSettingsSource::getRows() {
  Ref<IySettingsBlock> Block;
  if (UserInterfaceHost().IsMainThread()) {
    Block = GetSettings()->Open(FrameworksSettingsFile, false);
    std::lock_guard Guard(_Lock);
    _Block = Block;
  } else {
    std::lock_guard Guard(_Lock);
    Block = _Block;
  }
  std::vector<TyFrameworkRow> Rows;
  if (!Block) return Rows;
  TySettingsBlockLock Reading(Block);
  const Ref<CySettingsNodeList> List = New<CySettingsNodeList>(Block->Open(u"VX:frameworks"));
  for (Integer I = 0; I < List->getCount0(); ++I)
    Rows.push_back(TyFrameworkRow{List->getValueByName(I, u"key"), List->getValueByName(I, u"kind"),
                                  List->getValueByName(I, u"schema_url")});
  return Rows;
}

void RegisterFrameworksSettingsSource() {
  const Ref<CyFrameworksSettingsSource> Source = New<CyFrameworksSettingsSource>();
  SetFrameworksSource(Source);
  // Binds the block for other threads; a file that cannot be read is the
  // settings service's to report, and is tried again at the next lookup.
  try {
    Source->getRows();
  } catch (const Exception&) {
    // Unreadable: the settings service reports it, and the next lookup tries again.
  }
}

void UnregisterFrameworksSettingsSource() { SetFrameworksSource(nullptr); }
