// The user's frameworks list, "Frameworks.xml" under VX:frameworks, as the
// XML layer's frameworks read it (IyFrameworksSource). The rows are read
// through the settings list view at every call and answered as a copy.
//
// The settings service is used on the main thread only: there the block is
// opened (so a project opened later is followed) and kept; another thread
// reads the kept block under its lock. Before the main thread has bound a
// block, another thread sees an empty list.
#pragma once

#include <mutex>

#include "Settings/SettingsBlock_y.h"
#include "XML/Frameworks_y.h"

inline constexpr StringView FrameworksSettingsFile = u"Frameworks.xml";

class CyFrameworksSettingsSource final : public CyObject, public virtual IyFrameworksSource {
 public:
  std::vector<TyFrameworkRow> getRows() override;

 private:
  std::mutex _Lock;
  Ref<IySettingsBlock> _Block;
};

// Registers the source with the frameworks (the settings session's start)
// and binds its block on the calling, main thread; Unregister... restores
// the empty list.
void RegisterFrameworksSettingsSource();
void UnregisterFrameworksSettingsSource();
