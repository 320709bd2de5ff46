#include "Sync/SyncControl_y.h"

void CySyncControlNIL::SelectCurrentElement() { ShouldNeverHappen(); }
Ref<IyJSONAddress> CySyncControlNIL::getJSONAddress() { ShouldNeverHappen(); }
Ref<IyJSONRoute> CySyncControlNIL::getJSONRoute() { ShouldNeverHappen(); }
Ref<IyXMLSyntax> CySyncControlNIL::getXMLSyntaxOfRootElement() { ShouldNeverHappen(); }
Ref<IyElement> CySyncControlNIL::getXMLSyntaxElement() { ShouldNeverHappen(); }
