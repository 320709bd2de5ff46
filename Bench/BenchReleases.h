// Releases that benchmark rounds leave behind. A dropped document goes to
// the object crusher, whose thread frees it after a quiet period of a few
// seconds: in the middle of a later round, taking the allocator's lock
// beside that round's timed loop. ReleaseDroppedDocuments frees what waits
// now; a round calls it in its set-up or with the timer paused.
#pragma once

#include "System/ObjectCrusher_y.h"

inline void ReleaseDroppedDocuments() {
  StopObjectCrusher();
  StartObjectCrusher();
}
